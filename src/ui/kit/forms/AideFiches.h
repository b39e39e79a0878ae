// Help sheets: a frame showing a rich-text document (HTML) with its own scroll bars, a frame
// that hosts one of five kinds of rich-text dialogs and reads its whole state from a text
// form stored in the program's resources, and the process-wide help service that shows a
// sheet or reads its title.
#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <array>

#include "foundation/runtime/ObjetInterfacable.h"
#include "ui/kit/controls/MonsieurFiche.h"
#include "ui/kit/forms/BoiteDeDialogue.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/forms/Cadre.h"

class QScrollBar;
class QTextBrowser;

namespace orv {

class TKXbsSkinData;

enum TKXModeEditeur : uint8_t { KXMVisualisation, KXMConception };
enum TKXTypeEditeur : uint8_t { KXAucun, KXBoite, KXInformation, KXConfirmation, KXAide };

// A document frame: read-only (visualisation) or editable (design); the bars show only when
// the document is taller than the frame.
class TKXSkinCadreEditeur : public TKXFrame {
    ORV_CLASSE(TKXSkinCadreEditeur, TKXFrame)

public:
    explicit TKXSkinCadreEditeur(QWidget* AOwner = nullptr);

    TKXModeEditeur Mode() const { return FMode; }
    void SetMode(TKXModeEditeur AMode);
    TKXTypeEditeur TypeEditeur = KXAucun;
    // The page size in pixels: a frame alone takes it, a frame in a dialog box gives it to
    // the box's content.
    QSize Header() const { return FPage; }
    void SetHeader(const QSize& APage);
    QString RTFText() const;
    void SetRTFText(const QString& AHtml);

    QTextBrowser* Editeur;
    QScrollBar* FScrollBarHor;
    QScrollBar* FScrollBarVert;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void RafraichirBarres();
    void Disposer();
    TKXModeEditeur FMode = KXMVisualisation;
    QSize FPage;
    bool FRetourVert = false, FRetourHor = false;  // a bar moved by code
};

struct TEditeurPossible {
    bool Possible = false;
    TKXBDBoutons Boutons = 0;
};

class TKXTraductionEditeur : public TKXFrame {
    ORV_CLASSE(TKXTraductionEditeur, TKXFrame)

public:
    explicit TKXTraductionEditeur(QWidget* AOwner = nullptr, TKXbsSkinData* ASkinData = nullptr,
                                  bool ASansParent = false);
    ~TKXTraductionEditeur() override;

    TKXTypeEditeur TypeCourant() const { return FTypeCourant; }
    void SetTypeCourant(TKXTypeEditeur AType);
    const TEditeurPossible& Possibilite(TKXTypeEditeur AType) const { return FPossibles[AType]; }
    void SetPossibilite(TKXTypeEditeur AType, const TEditeurPossible& AValeur);
    QString Titre() const { return FTitre; }
    void SetTitre(const QString& ATitre);
    QString TexteRiche() const { return FTexte; }
    void SetTexteRiche(const QString& AHtml);
    QSize Header() const { return FPage; }
    void SetHeader(const QSize& APage);

    // Reads kind, page, contents, title and possibilities from a help sheet of the program's
    // resources; false when there is none or it cannot be read.
    bool ChargerDepuisRessource(const QString& ANomRessource);

    TKXSkinCadreEditeur* CadreHeberge() const { return FCadre; }
    TKXCustomBoiteDeDialogue* DialogueHeberge() const { return FDialogue; }

private:
    void VerifierPossibilites();
    void Heberger();

    std::array<TEditeurPossible, 5> FPossibles;
    TKXTypeEditeur FTypeCourant = KXAucun;
    bool FPremier = true;  // no host yet
    bool FChargement = false;
    bool FSansParent;
    TKXbsSkinData* FSkinData;
    QString FTitre, FTexte;
    QSize FPage;
    QPointer<TKXSkinCadreEditeur> FCadre;
    QPointer<TKXCustomBoiteDeDialogue> FDialogue;
};

// The text of a help sheet stored under that name; empty when there is none.
QString TexteFicheAide(const QString& ANomRessource);

class TMonsieurFiche : public TObjetInterfacable, public IMonsieurFiche {
    ORV_INTERFACES(TObjetInterfacable, IMonsieurFiche)
public:
    TMonsieurFiche() : TObjetInterfacable(true) {}
    // Shows the sheet and answers the modal result of the button that closed it; 0 for an
    // empty name or any failure.
    int AfficherAide(const QString& ANomRessource) override;
    void TitreAide(const QString& ANomRessource, QString& ATitre) override;
    // The title line's value: quoted runs and #codes; a doubled quote or a bad code gives "".
    static QString DecoderTitre(const QString& ATexte);
};

}  // namespace orv
