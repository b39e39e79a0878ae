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

#include "foundation/runtime/Interface.h"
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

// What a caller fills a box of the family with and reads back, whichever box it holds. Each
// operation means the facade's operation of the same name.
struct INCheckBoxable : virtual IInterface {
    ORV_INTERFACE_ID("{AD9A1CDA-A97F-4F4F-8E42-B47B917A2C1F}");
    using TEvenement = TKXCustomNCheckBox::TEvenement;

    virtual QString GetTexteMessage() = 0;
    virtual QString GetTexteQuestion() = 0;
    virtual QString GetTexteCheckBoxBas() = 0;
    virtual QString GetTitreMessage() = 0;
    virtual QString GetTitreQuestion() = 0;
    virtual void SetTexteMessage(const QString& A) = 0;
    virtual void SetTexteQuestion(const QString& A) = 0;
    virtual void SetTexteCheckBoxBas(const QString& A) = 0;
    virtual void SetTitreMessage(const QString& A) = 0;
    virtual void SetTitreQuestion(const QString& A) = 0;
    virtual bool GetCheckBoxBasChecked() = 0;
    virtual void SetCheckBoxBasChecked(bool A) = 0;
    virtual bool GetCheckBoxChecked(const QString& ANom) = 0;
    virtual bool GetCheckBoxEnabled(const QString& ANom) = 0;
    virtual int GetCheckBoxGroupe(const QString& ANom) = 0;
    virtual TEvenement GetCheckBoxOnClick(const QString& ANom) = 0;
    virtual void SetCheckBoxChecked(const QString& ANom, bool A) = 0;
    virtual void SetCheckBoxEnabled(const QString& ANom, bool A) = 0;
    virtual void SetCheckBoxGroupe(const QString& ANom, int A) = 0;
    virtual void SetCheckBoxOnClick(const QString& ANom, TEvenement A) = 0;
    virtual int GetNbCheckBox() = 0;
    virtual QString GetNomIemeCheckBoxVisible(int AIeme) = 0;
    virtual void SetHauteurMin(int A) = 0;
    virtual int GetHauteurMin() = 0;
    virtual void SetHauteurMax(int A) = 0;
    virtual int GetHauteurMax() = 0;
    virtual void SetLargeur(int A) = 0;
    virtual int GetLargeur() = 0;
    virtual void AjouterUneCheckBox(const QString& ATexte, int ANiveau, const QString& ANom, int APosition,
                                    bool AChecked, TEvenement AOnClick) = 0;
    virtual void AjouterUnRadioButton(const QString& ATexte, int ANiveau, const QString& ANom, int APosition,
                                      bool AChecked, TEvenement AOnClick) = 0;
    virtual void AjouterUnBouton(const QString& ATitre, const QString& ANom, int APosition,
                                 TEvenement AOnClick) = 0;
    virtual void SupprimerUneCkeckBox(const QString& ANom) = 0;
    virtual void SupprimerUnRadioButton(const QString& ANom) = 0;
};

// Every box of the family carries its facade and offers it as INCheckBoxable. The box's life
// belongs to its owner (or to its own closing), as for any window: references taken through the
// interface do not count, so that releasing one never frees a box still shown.
class TAvecNCheckBox : public INCheckBoxable {
public:
    TKXCustomNCheckBox& NCheckBox() { return *FNCheckBox; }

    HRESULT queryInterface(const TGUID& iid, void** obj) override;
    int32_t addRef() override { return -1; }
    int32_t release() override { return -1; }

    QString GetTexteMessage() override { return FNCheckBox->TexteMessage(); }
    QString GetTexteQuestion() override { return FNCheckBox->TexteQuestion(); }
    QString GetTexteCheckBoxBas() override { return FNCheckBox->TexteCheckBoxBas(); }
    QString GetTitreMessage() override { return FNCheckBox->TitreMessage(); }
    QString GetTitreQuestion() override { return FNCheckBox->TitreQuestion(); }
    void SetTexteMessage(const QString& A) override { FNCheckBox->SetTexteMessage(A); }
    void SetTexteQuestion(const QString& A) override { FNCheckBox->SetTexteQuestion(A); }
    void SetTexteCheckBoxBas(const QString& A) override { FNCheckBox->SetTexteCheckBoxBas(A); }
    void SetTitreMessage(const QString& A) override { FNCheckBox->SetTitreMessage(A); }
    void SetTitreQuestion(const QString& A) override { FNCheckBox->SetTitreQuestion(A); }
    bool GetCheckBoxBasChecked() override { return FNCheckBox->CheckBoxBasChecked(); }
    void SetCheckBoxBasChecked(bool A) override { FNCheckBox->SetCheckBoxBasChecked(A); }
    bool GetCheckBoxChecked(const QString& ANom) override { return FNCheckBox->CheckBoxChecked(ANom); }
    bool GetCheckBoxEnabled(const QString& ANom) override { return FNCheckBox->CheckBoxEnabled(ANom); }
    int GetCheckBoxGroupe(const QString& ANom) override { return FNCheckBox->CheckBoxGroupe(ANom); }
    TEvenement GetCheckBoxOnClick(const QString& ANom) override { return FNCheckBox->CheckBoxOnClick(ANom); }
    void SetCheckBoxChecked(const QString& ANom, bool A) override { FNCheckBox->SetCheckBoxChecked(ANom, A); }
    void SetCheckBoxEnabled(const QString& ANom, bool A) override { FNCheckBox->SetCheckBoxEnabled(ANom, A); }
    void SetCheckBoxGroupe(const QString& ANom, int A) override { FNCheckBox->SetCheckBoxGroupe(ANom, A); }
    void SetCheckBoxOnClick(const QString& ANom, TEvenement A) override {
        FNCheckBox->SetCheckBoxOnClick(ANom, std::move(A));
    }
    int GetNbCheckBox() override { return FNCheckBox->NbCheckBox(); }
    QString GetNomIemeCheckBoxVisible(int AIeme) override { return FNCheckBox->NomIemeCheckBox(AIeme); }
    void SetHauteurMin(int A) override { FNCheckBox->SetHauteurMin(A); }
    int GetHauteurMin() override { return FNCheckBox->HauteurMin(); }
    void SetHauteurMax(int A) override { FNCheckBox->SetHauteurMax(A); }
    int GetHauteurMax() override { return FNCheckBox->HauteurMax(); }
    void SetLargeur(int A) override { FNCheckBox->SetLargeur(A); }
    int GetLargeur() override { return FNCheckBox->Largeur(); }
    void AjouterUneCheckBox(const QString& ATexte, int ANiveau, const QString& ANom, int APosition,
                            bool AChecked, TEvenement AOnClick) override {
        FNCheckBox->AjouterUneCheckBox(ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
    }
    void AjouterUnRadioButton(const QString& ATexte, int ANiveau, const QString& ANom, int APosition,
                              bool AChecked, TEvenement AOnClick) override {
        FNCheckBox->AjouterUnRadioButton(ATexte, ANiveau, ANom, APosition, AChecked, std::move(AOnClick));
    }
    void AjouterUnBouton(const QString& ATitre, const QString& ANom, int APosition,
                         TEvenement AOnClick) override {
        FNCheckBox->AjouterUnBouton(ATitre, ANom, APosition, std::move(AOnClick));
    }
    void SupprimerUneCkeckBox(const QString& ANom) override { FNCheckBox->SupprimerUneCkeckBox(ANom); }
    void SupprimerUnRadioButton(const QString& ANom) override { FNCheckBox->SupprimerUnRadioButton(ANom); }

protected:
    explicit TAvecNCheckBox(TKXCustomBoiteDeDialogue* ABoite) : FNCheckBox(new TKXCustomNCheckBox(ABoite)) {}
    virtual ~TAvecNCheckBox() = default;
    std::unique_ptr<TKXCustomNCheckBox> FNCheckBox;
};

// The choices interface of a box of the family; null for any other widget.
INCheckBoxable* NCheckBoxable(QWidget* ABoite);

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
