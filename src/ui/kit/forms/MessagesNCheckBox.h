// The richer message boxes most messages use: a content frame with up to four texts (bold
// message title, message, bold question title, question), named choices (check boxes, radio
// buttons, buttons, indented by level) and a bottom check box. The box grows with its content
// up to HauteurMax, then scrolls. The caller fills it and reads the choices back through the
// facade every box of the family carries.
#pragma once

#include <QLabel>
#include <QList>
#include <QPair>
#include <functional>
#include <memory>

#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/forms/Messages.h"

namespace orv {

class TFrameNCheckBox : public TKXFrame {
    ORV_CLASSE(TFrameNCheckBox, TKXFrame)

public:
    explicit TFrameNCheckBox(QWidget* AOwner = nullptr);
    ~TFrameNCheckBox() override;

    QString TitreMessage, TexteMessage, TitreQuestion, TexteQuestion, TexteCheckBoxBas;
    int Largeur = 418;
    int HauteurMin = 118;
    int HauteurMax = 418;
    // The choices in order: name and control (owned by the frame).
    QList<QPair<QString, QWidget*>> Choix;

    // The control of the first choice of that name, or null.
    QWidget* ChoixNomme(const QString& ANom) const;
    // The AIeme visible choice's name, from 1; empty past the end or for 0.
    QString NomChoixVisible(int AIeme) const;

    // Apply width, apply texts, lay out: after any change of texts, size or choices.
    void Reappliquer();
    void AjouterChoix(QWidget* AControle, const QString& ANom, int APosition);
    void SupprimerChoix(const QString& ANom);

    QLabel* LabelTitreMessage() const { return FLabelTitreMessage; }
    QLabel* LabelMessage() const { return FLabelMessage; }
    QWidget* PanelCheckBox() const { return FPanelCheckBox; }
    TKXSkinCheckBox* CheckBoxBas() const { return FCheckBoxBas; }
    TKXbsSkinScrollBar* ScrollBar() const { return FScrollBar; }
    QWidget* PanelMessages() const { return FPanelMessages; }

private:
    void AppliquerLargeur();
    void AppliquerTextes();
    void EmpilerChoix();
    void Disposer();

    QWidget* FPanelMessages;
    QLabel* FLabelTitreMessage;
    QLabel* FLabelMessage;
    QLabel* FLabelTitreQuestion;
    QLabel* FLabelMessageQuestion;
    QWidget* FPanelCheckBox;
    TKXSkinCheckBox* FCheckBoxBas;
    TKXbsSkinScrollBar* FScrollBar;
};

// Fills a box of the family and reads its choices back. Every operation acts only when the
// box's content is a TFrameNCheckBox; otherwise setters do nothing and getters answer empty.
class TKXCustomNCheckBox {
public:
    using TEvenement = std::function<void(QObject*)>;
    explicit TKXCustomNCheckBox(TKXCustomBoiteDeDialogue* AParent) : FParent(AParent) {}

    QString TitreMessage() const;
    void SetTitreMessage(const QString& A);
    QString TexteMessage() const;
    void SetTexteMessage(const QString& A);
    QString TitreQuestion() const;
    void SetTitreQuestion(const QString& A);
    QString TexteQuestion() const;
    void SetTexteQuestion(const QString& A);
    QString TexteCheckBoxBas() const;
    void SetTexteCheckBoxBas(const QString& A);
    bool CheckBoxBasChecked() const;
    void SetCheckBoxBasChecked(bool A);
    int HauteurMin() const;
    void SetHauteurMin(int A);
    int HauteurMax() const;
    void SetHauteurMax(int A);
    int Largeur() const;
    void SetLargeur(int A);
    // Visible choices, buttons included.
    int NbCheckBox() const;
    QString NomIemeCheckBox(int AIeme) const;

    void AjouterUneCheckBox(const QString& ATexte, int ANiveau, const QString& ANom, int APosition,
                            bool AChecked, TEvenement AOnClick = {});
    void AjouterUnRadioButton(const QString& ATexte, int ANiveau, const QString& ANom, int APosition,
                              bool AChecked, TEvenement AOnClick = {});
    void AjouterUnBouton(const QString& ATitre, const QString& ANom, int APosition, TEvenement AOnClick = {});
    // Either removes the first choice of that name, whatever its kind.
    void SupprimerUneCkeckBox(const QString& ANom);
    void SupprimerUnRadioButton(const QString& ANom) { SupprimerUneCkeckBox(ANom); }

    // By choice name, on check boxes and radio buttons only.
    bool CheckBoxVisible(const QString& ANom) const;
    void SetCheckBoxVisible(const QString& ANom, bool A);
    bool CheckBoxEnabled(const QString& ANom) const;
    void SetCheckBoxEnabled(const QString& ANom, bool A);
    bool CheckBoxAllowGrayed(const QString& ANom) const;
    void SetCheckBoxAllowGrayed(const QString& ANom, bool A);
    TCheckBoxState CheckBoxState(const QString& ANom) const;
    void SetCheckBoxState(const QString& ANom, TCheckBoxState A);
    bool CheckBoxChecked(const QString& ANom) const;
    // Through SetChecked: fires the choice's event and unchecks a radio's group.
    void SetCheckBoxChecked(const QString& ANom, bool A);
    // The group of a radio choice; 0 and no effect for others. The exclusion is not re-run.
    int CheckBoxGroupe(const QString& ANom) const;
    void SetCheckBoxGroupe(const QString& ANom, int A);
    TEvenement CheckBoxOnClick(const QString& ANom) const;
    void SetCheckBoxOnClick(const QString& ANom, TEvenement A);

    TFrameNCheckBox* Cadre() const;

private:
    TKXCustomCBRB* CaseNommee(const QString& ANom) const;
    void AjouterCase(TKXCustomCBRB* ACase, const QString& ATexte, int ANiveau, const QString& ANom,
                     int APosition, bool AChecked, TEvenement AOnClick);
    // The content size follows the frame's.
    void Retailler();
    TKXCustomBoiteDeDialogue* FParent;
};

// Every box of the family carries its facade.
class TAvecNCheckBox {
public:
    TKXCustomNCheckBox& NCheckBox() { return *FNCheckBox; }

protected:
    explicit TAvecNCheckBox(TKXCustomBoiteDeDialogue* ABoite) : FNCheckBox(new TKXCustomNCheckBox(ABoite)) {}
    std::unique_ptr<TKXCustomNCheckBox> FNCheckBox;
};

class TKXSkinBoiteDeDialogueNCheckBox : public TKXCustomSkinBoiteDeDialogue, public TAvecNCheckBox {
public:
    explicit TKXSkinBoiteDeDialogueNCheckBox(QWidget* AOwner = nullptr, TKXBDBoutons ABoutons = 0,
                                             const QString& ACaption = {},
                                             TKXbsSkinData* ASkinData = nullptr);
};

class TKXConfirmationNCheckBox : public TKXConfirmation, public TAvecNCheckBox {
public:
    explicit TKXConfirmationNCheckBox(QWidget* AOwner = nullptr,
                                      TKXBDBoutons ABoutons = ::orv::Boutons({KXBYes, KXBNo}),
                                      TKXbsSkinData* ASkinData = nullptr);
};

class TKXInformationNCheckBox : public TKXInformation, public TAvecNCheckBox {
public:
    explicit TKXInformationNCheckBox(QWidget* AOwner = nullptr, TKXbsSkinData* ASkinData = nullptr);
};

class TKXMrFicheNCheckBox : public TKXMrFiche, public TAvecNCheckBox {
public:
    explicit TKXMrFicheNCheckBox(QWidget* AOwner = nullptr, const QString& ACaption = {},
                                 TKXbsSkinData* ASkinData = nullptr);
};

// "Information" or "Confirmation", then " - " and the product's name and year when the
// application's information is registered.
QString CaptionNCheckBox(const QString& AGenre);

}  // namespace orv
