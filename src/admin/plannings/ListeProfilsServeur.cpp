/*
 * Shows the server plannings as a grid with two buttons and a popup menu, and turns clicks on
 * cells into edits, openings or deletions. FModele decides what is allowed and what a cell says;
 * the frame paints the answer, asks the user through Montrer and then calls Actualiser. FProfils,
 * filled by Actualiser, maps grid rows to profile identifiers, with 0 standing for a row without
 * profile. Four change notifiers also lead to Actualiser, which carries the selection over to the
 * new rows. The selection in turn drives the buttons and the planning announced to the
 * administration context.
 */
#include "admin/plannings/ListeProfilsServeur.h"

#include <QPainter>

#include "admin/entries/SaisiePort.h"
#include "admin/selection/EcranSelection.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/CacheImages.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

using C = TypeColonneProfil;

// In pixels, both the gap between controls and the margin kept at the right and bottom edges.
constexpr int cEcartListeProfils = 5;
constexpr int cHauteurBoutonProfils = 25;

}  // namespace

// The order matters: the list and both buttons exist before the columns are set, and the columns
// before the first Actualiser. Each notifier receives the pair (ChangementBase, this), which the
// destructor must give back identically.
TFrameListeProfilsServeur::TFrameListeProfilsServeur(QWidget* AOwner) : TKXFrame(AOwner) {
    setObjectName(QStringLiteral("FrameListeProfilsServeur"));
    PanelPrincipal = new QWidget(this);
    PanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
    PanelTitreListe = new TKXSkinPanelTitre(PanelPrincipal);
    PanelTitreListe->setObjectName(QStringLiteral("PanelTitreListe"));
    PanelTitreListe->SetCaption(u' ' + LoadResString(EcrListeProfilsServeur_RS_Titre));
    ListeProfils = new TKXSkinListe(PanelPrincipal);
    ListeProfils->setObjectName(QStringLiteral("ListeProfils"));
    ListeProfils->SetEvenements(this);
    auto bouton = [this](const char* ANom, const TResourceString& ACaption) {
        auto* b = new TKXbsSkinButton(PanelPrincipal);
        b->setObjectName(QString::fromLatin1(ANom));
        b->SetCaption(LoadResString(ACaption));
        // Disabled until the Actualiser that ends the constructor has asked the model about the
        // selection.
        b->setEnabled(false);
        return b;
    };
    BtnCreerRaccourci = bouton("BtnCreerRaccourci", EcrListeProfilsServeur_RS_CreerRaccourci);
    BtnCreerRaccourci->OnClick = [this] { BtnCreerRaccourciClick(); };
    BtnSupprimerPlanning = bouton("BtnSupprimerPlanning", EcrListeProfilsServeur_RS_SupprimerPlanning);
    BtnSupprimerPlanning->OnClick = [this] { SupprimerPlanningSelectionne(); };
    MenuListe = new QMenu(this);
    MenuListe->setObjectName(QStringLiteral("MenuListe"));
    ListeProfils->SetPopupMenu(MenuListe);
    ListeProfils->SurAccederHint = [this](int ACol, int ARow, QString& ANom, int& ALargeurSup) {
        return BulleDeCellule(ACol, ARow, ANom, ALargeurSup);
    };
    // The answer depends on the column's name alone, so it holds wherever that column is
    // displayed.
    ListeProfils->SurAutoriserHint = [](int, const QString& ANom) {
        return ANom == QStringLiteral("Etat") || ANom == QStringLiteral("Base");
    };
    InitialiserColonnes();
    if (Ref<IGestionSkin> gestion = GestionSkin()) gestion->AppliquerSkin(this, 0);
    TypeNotifierChangementProfilsServeurs().Ajouter(&ChangementBase, this);
    TypeNotifierChangementUtilisateurs().Ajouter(&ChangementBase, this);
    TypeNotifierChangementAffectationsUtilisateurs().Ajouter(&ChangementBase, this);
    TypeNotifierChangementGroupesUtilisateurs().Ajouter(&ChangementBase, this);
    Actualiser();
}

// The notifiers hold a raw pointer to this frame, so each registration made in the constructor is
// withdrawn here. The list is a child widget that outlives this body and is destroyed by the
// QWidget base, hence its events are detached first.
TFrameListeProfilsServeur::~TFrameListeProfilsServeur() {
    TypeNotifierChangementGroupesUtilisateurs().Retirer(&ChangementBase, this);
    TypeNotifierChangementAffectationsUtilisateurs().Retirer(&ChangementBase, this);
    TypeNotifierChangementUtilisateurs().Retirer(&ChangementBase, this);
    TypeNotifierChangementProfilsServeurs().Retirer(&ChangementBase, this);
    ListeProfils->SetEvenements(nullptr);
}

// AObjet is the pointer registered in the constructor. What changed is ignored: any notification
// rebuilds all the rows.
void TFrameListeProfilsServeur::ChangementBase(void* AObjet, uint8_t, uint32_t, TXiClientServeur_*) {
    static_cast<TFrameListeProfilsServeur*>(AObjet)->Actualiser();
}

void TFrameListeProfilsServeur::InitialiserColonnes() {
    TTarquoStringList* liste = ListeProfils->Liste();
    liste->SetFixedCols(0);
    // Profiles therefore start at grid row 2. The other methods ask FixedRows() for this offset
    // instead of repeating the number.
    liste->SetFixedRows(2);
    liste->SetTarquoOptions(
        TTarquoOptions(OptT(AvecCreation) | OptT(AvecSuppression) | OptT(AvecModification)));
    liste->SetLibelleCreationCourt(LoadResString(EcrListeProfilsServeur_RS_CreationCourt));
    liste->SetLibelleCreationLong(LoadResString(EcrListeProfilsServeur_RS_CreationLong));
    liste->SetShowTarquoHint(true);
    const auto titre = [this](TTarquoStringList* l, int c, int, QRect& r, TListTarquoDrawState) {
        DessinerTitre(l, c, r);
    };
    const auto cellule = [this](TTarquoStringList* l, int c, int r0, QRect& r, TListTarquoDrawState e) {
        DessinerCellule(l, c, r0, r, e);
    };
    // One grid column per entry of ColonnesProfils(). The entry's Nom is the key by which
    // ColonneDe recognises the column later, so the two must stay in step.
    for (const TColonneProfil& col : ColonnesProfils()) {
        TTarquoEditCellProcObj edition;
        // Wraps a method taking a row into the callback form the list expects. AContinuer is
        // cleared before the method runs, so it is false whether the edit succeeds, is refused or
        // is cancelled.
        const auto action = [](void (TFrameListeProfilsServeur::*AAction)(int),
                               TFrameListeProfilsServeur* f) {
            return
                [f, AAction](TTarquoStringList*, int, int ARow, TypeToucheDeValidation&, bool& AContinuer) {
                    AContinuer = false;
                    (f->*AAction)(ARow);
                };
        };
        switch (col.Colonne) {
            // The edition callback stays empty: the state is displayed but has no edit action.
            case C::Etat:
                break;
            case C::Nom:
                edition = action(&TFrameListeProfilsServeur::EditerNom, this);
                break;
            case C::Base:
                edition = action(&TFrameListeProfilsServeur::EditerBase, this);
                break;
            case C::Poste:
                edition = action(&TFrameListeProfilsServeur::EditerPoste, this);
                break;
            case C::Administrateurs:
                edition = action(&TFrameListeProfilsServeur::EditerAdministrateurs, this);
                break;
            case C::PortTcp:
                edition = action(&TFrameListeProfilsServeur::EditerPort, this);
                break;
        }
        ListeProfils->AjouterColonneAvecMethodes(QString::fromUtf16(col.Nom), col.Largeur, titre, {}, cellule,
                                                 edition, col.BulleTitre);
    }
}

// Goes through the column's name, not its position, so a changed display order still gives the
// right column. ACol counts from 0 and the list's display ranks from 1: ACol 0 asks for rank 1. A
// name absent from the table gives Etat, the column without edit action.
TypeColonneProfil TFrameListeProfilsServeur::ColonneDe(int ACol) const {
    const QString nom = ListeProfils->Liste()->GetNomColParRangAffiche(ACol + 1);
    for (const TColonneProfil& c : ColonnesProfils())
        if (nom == QString::fromUtf16(c.Nom)) return c.Colonne;
    return C::Etat;
}

// With 2 fixed rows, row 2 gives FProfils[0] and row 1 gives index -1, hence 0. Rows past the last
// profile give 0 too, so callers test for 0 instead of checking bounds.
uint32_t TFrameListeProfilsServeur::ProfilDeLigne(int ARow) const {
    const int i = ARow - ListeProfils->Liste()->FixedRows();
    return i >= 0 && size_t(i) < FProfils.size() ? FProfils[size_t(i)] : 0;
}

// The inverse of ProfilDeLigne: the first profile is at row 2 with 2 fixed rows. Answers -1 for a
// profile no longer listed, which callers must test before converting to unsigned.
int TFrameListeProfilsServeur::LigneDeProfil(uint32_t AProfil) const {
    const auto i = std::find(FProfils.begin(), FProfils.end(), AProfil);
    return i == FProfils.end() ? -1 : int(i - FProfils.begin()) + ListeProfils->Liste()->FixedRows();
}

// The list numbers its selected rows from 1. Rows without profile are dropped, so the result can
// be shorter than the list's own count, and its order is the list's selection order.
std::vector<uint32_t> TFrameListeProfilsServeur::ProfilsSelectionnes() const {
    std::vector<uint32_t> r;
    const TTarquoStringList* liste = ListeProfils->Liste();
    for (uint32_t i = 1; i <= liste->NombreLignesSelectionnees(); ++i)
        if (const uint32_t p = ProfilDeLigne(int(liste->GetLigneSelectionnee(i)))) r.push_back(p);
    return r;
}

// Replaces the whole selection; an unlisted profile leaves it empty. SurSelection is called
// directly at the end so that the context and the buttons follow, which ConstruireMenuContextuel
// relies on.
void TFrameListeProfilsServeur::SelectionnerProfil(uint32_t AProfil) {
    const int ligne = LigneDeProfil(AProfil);
    TTarquoStringList* liste = ListeProfils->Liste();
    liste->ViderSelection();
    if (ligne >= 0) liste->AjouterLigneSelectionnee(uint32_t(ligne));
    liste->viewport()->update();
    SurSelection();
}

void TFrameListeProfilsServeur::Actualiser() {
    // The selection follows its plannings through the new order.
    const std::vector<uint32_t> selection = ProfilsSelectionnes();
    // The selection had to be read before this line: the list stores rows, and they are translated
    // through the old FProfils. If profile 7 moves from row 3 to row 2, its identifier finds it
    // again where its row number would not.
    FProfils = FModele.Profils();
    ListeProfils->DefinirNombreLignes(int(FProfils.size()), 0, 0);
    TTarquoStringList* liste = ListeProfils->Liste();
    liste->ViderSelection();
    // A profile that has disappeared has no row any more and silently leaves the selection.
    for (uint32_t p : selection)
        if (const int ligne = LigneDeProfil(p); ligne >= 0) liste->AjouterLigneSelectionnee(uint32_t(ligne));
    liste->viewport()->update();
    // The buttons are refreshed without going through SurSelection, so this method does not itself
    // announce a planning to the context.
    MettreAJourBoutons();
}

void TFrameListeProfilsServeur::DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter& p = *AListe->Canvas();
    p.fillRect(ARect, AListe->FixedColor());
    QFont f = p.font();
    const bool gras = f.bold();
    f.setBold(true);
    p.setFont(f);
    QString texte;
    const C colonne = ColonneDe(ACol);
    for (const TColonneProfil& col : ColonnesProfils())
        if (col.Colonne == colonne) texte = col.Titre;
    DessinerTexteDansRect(p, ARect, texte, ftCentre | ftCentreVertical | ftRetourLigne);
    // The painter is the list's own and serves for other cells, so the weight found on entry is
    // put back.
    f.setBold(gras);
    p.setFont(f);
}

void TFrameListeProfilsServeur::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect,
                                                uint8_t AEtat) {
    QPainter& p = *AListe->Canvas();
    const uint32_t profil = ProfilDeLigne(ARow);
    TypeProfilServeur pr;
    // A row without readable profile gets just the current background.
    if (!TModeleListeProfilsServeur::LireProfil(profil, pr)) {
        p.fillRect(ARect, p.brush());
        return;
    }
    const C colonne = ColonneDe(ACol);
    const TDessinCelluleProfil d = FModele.DessinCellule(profil, colonne);
    // Font, pen and brush are saved because the painter is shared with the list; the three are
    // restored at the end, and a new early return after this point would have to restore them as
    // well.
    const QFont police = p.font();
    const QPen crayon = p.pen();
    const QBrush pinceau = p.brush();
    QFont f = police;
    f.setItalic(d.Italique);
    f.setBold(d.Gras);
    p.setFont(f);
    const bool selectionnee = AEtat & gdSelected;
    // A selected row keeps the brush the list has set. Otherwise the in-service background wins
    // over the light one.
    if (!selectionnee) {
        if (d.FondEnService) {
            TJeuxCouleurs jeu;
            TKXSkinListe::JeuCouleursListe(AListe, jeu);
            p.setBrush(VersQColor(jeu.CouleurMoyen2));
            p.setPen(Qt::white);
        } else if (d.FondLeger) {
            p.setBrush(VersQColor(TKXSkinListe::CouleurLegereListe(AListe)));
        }
    }
    // Comes after the backgrounds so that red replaces the white pen of a planning in service; it
    // applies to selected rows too.
    if (d.TexteRouge) p.setPen(Qt::red);
    if (colonne == C::Etat) {
        p.fillRect(ARect, p.brush());
        const QString image = TModeleListeProfilsServeur::ImageEtat(pr);
        if (!image.isEmpty()) {
            // The cache's picture once the program made one; the resource itself otherwise.
            std::unique_ptr<TGraphique> ressource;
            // g either borrows the cache's picture or points into ressource, which is declared
            // outside the test so that the loaded picture lives until it is drawn.
            TGraphique* g = ImageDuCache(image);
            if (!g) {
                ressource = ChargerGraphiqueRessource(TClasseGraphique::Png, image);
                g = ressource.get();
            }
            // The pictures are drawn on fuchsia, their transparent colour.
            g->Transparent = true;
            g->CouleurTransparente = clFuchsia;
            const QImage i = g->ImageAffichable();
            // Centred across, 2 pixels from the top: a 16-pixel picture in a 40-pixel cell starts
            // 12 pixels from its left edge.
            p.drawImage(ARect.left() + (ARect.width() - i.width()) / 2, ARect.top() + 2, i);
        }
    } else {
        DessinerTexteCellule(p, ARect, 3, 2, FModele.TexteCellule(profil, colonne),
                             colonne == C::PortTcp ? ftDroite : ftGauche);
    }
    p.setFont(police);
    p.setPen(crayon);
    p.setBrush(pinceau);
}

// Here both coordinates count from 1 and ARow leaves out the fixed rows: ARow 1 becomes grid row 1
// + 2 - 1 = 2, the first profile, and ACol 1 becomes column 0. The flag filled by the model is not
// used.
QString TFrameListeProfilsServeur::BulleDeCellule(int ACol, int ARow, QString&, int&) {
    bool toujours = false;
    return FModele.BulleCellule(ProfilDeLigne(ARow + ListeProfils->Liste()->FixedRows() - 1),
                                ColonneDe(ACol - 1), toujours);
}

// Turns a decision into yes or no. Without message it is Accepte, silently; for a question it is
// the user's answer, whatever Accepte says; otherwise the message is shown and Accepte returned.
// True therefore does not prove that the user confirmed anything: callers about to delete also
// test Question.
bool TFrameListeProfilsServeur::Montrer(const TDecisionProfil& ADecision) {
    if (ADecision.Message.isEmpty()) return ADecision.Accepte;
    if (ADecision.Question)
        return MessageSimple(true, ADecision.Message, ADecision.Titre, MS_Question, MS_BoutonsOuiNon) ==
               MS_ReponseOui;
    // A refusal is an error; a remark on what was done is information.
    MessageSimple(true, ADecision.Message, ADecision.Titre, ADecision.Accepte ? MS_Information : MS_Erreur,
                  MS_BoutonsOK);
    return ADecision.Accepte;
}

// --- the list's requests

std::optional<bool> TFrameListeProfilsServeur::SurRequeteCreation(TListCoord) {
    return Montrer(FModele.RequeteCreation());
}

std::optional<bool> TFrameListeProfilsServeur::SurRequeteModification(TListCoord ACellule) {
    // A row without profile is passed on as 0, leaving the model to decide.
    return Montrer(FModele.RequeteModification(ProfilDeLigne(ACellule.Y), ColonneDe(ACellule.X)));
}

std::optional<bool> TFrameListeProfilsServeur::SurRequeteSuppression(TListCoord ACellule) {
    return Montrer(FModele.RequeteSuppression(ProfilDeLigne(ACellule.Y)));
}

void TFrameListeProfilsServeur::SurSuppression() {
    // Works on the first selected planning, not on the cell given to SurRequeteSuppression.
    SupprimerPlanningSelectionne();
}

void TFrameListeProfilsServeur::SurSelection() {
    const std::vector<uint32_t> selection = ProfilsSelectionnes();
    const TContexteAdministration& c = ContexteAdministration();
    if (c.SelectionnerPlanning) {
        TypeProfilServeur p;
        // A planning is announced when exactly one is selected and its profile can be read; none,
        // several or an unreadable one announce 0.
        const bool un = selection.size() == 1 && TModeleListeProfilsServeur::LireProfil(selection[0], p);
        c.SelectionnerPlanning(un ? p.Ident : 0);
    }
    MettreAJourBoutons();
}

std::optional<QString> TFrameListeProfilsServeur::SurAccederInfoFantome(int, int ARow) {
    TypeProfilServeur p;
    // An empty string, not an empty optional, is the answer for a row without profile.
    if (!TModeleListeProfilsServeur::LireProfil(ProfilDeLigne(ARow), p)) return QString();
    return p.Nom;
}

void TFrameListeProfilsServeur::OnMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers, int X, int Y) {
    if (AButton != Qt::RightButton) return;
    const TListCoord c = ListeProfils->Liste()->MouseCoord(X, Y);
    // c.Y is a grid row, fixed rows included, as ProfilDeLigne expects; titles and rows without
    // profile give 0 and build nothing.
    if (ProfilDeLigne(c.Y) != 0) ConstruireMenuContextuel(c.Y);
}

void TFrameListeProfilsServeur::MettreAJourBoutons() {
    const std::vector<uint32_t> selection = ProfilsSelectionnes();
    BtnCreerRaccourci->setEnabled(FModele.RaccourciActif(selection));
    BtnSupprimerPlanning->setEnabled(FModele.SuppressionActive(selection));
}

// --- the edit actions

void TFrameListeProfilsServeur::EditerNom(int ARow) {
    const uint32_t profil = ProfilDeLigne(ARow);
    TTarquoStringList* liste = ListeProfils->Liste();
    // The creation row is recognised by its position and tested first, because a missing profile
    // would otherwise end the edit.
    const bool creation = ARow == liste->LigneCreation();
    if (!creation && (profil == 0 || !FModele.PeutRenommer(profil))) return;
    TypeProfilServeur p;
    QString nom;
    if (!creation && TModeleListeProfilsServeur::LireProfil(profil, p)) nom = p.Nom;
    TypeToucheDeValidation fin = tvAucune;
    // From name to column number, then to display rank, less 1 because ranks count from 1 and
    // cells from 0. The input thus opens over the right cell even if the columns are displayed in
    // another order.
    const int col = liste->GetRangAfficheColParNum(liste->GetNumColParNom(QStringLiteral("Nom"))) - 1;
    if (!SaisirTexteDansCellule(liste, col, ARow, cLongueurNomPlanning, true, false, ValidationParEntree, fin,
                                nom))
        return;
    // Profile 0 asks the model for a creation. The rows are rebuilt even after a refusal, so the
    // cell shows the stored name again.
    Montrer(FModele.Renommer(creation ? 0 : profil, nom));
    Actualiser();
}

void TFrameListeProfilsServeur::EditerPort(int ARow) {
    const uint32_t profil = ProfilDeLigne(ARow);
    if (profil == 0) return;
    // Asked before the input opens, so the user does not type a port that would be refused on
    // principle; ChangerPort still judges the value typed.
    if (!Montrer(FModele.PeutChangerPort(profil))) return;
    TypeProfilServeur p;
    TModeleListeProfilsServeur::LireProfil(profil, p);
    QString port = p.PortTcpEcoute;
    TypeToucheDeValidation fin = tvAucune;
    TTarquoStringList* liste = ListeProfils->Liste();
    const int col = liste->GetRangAfficheColParNum(liste->GetNumColParNom(QStringLiteral("PortTcp"))) - 1;
    if (!SaisirPortDansCellule(port, cProtocolePortTcp, liste, col, ARow, fin, false)) return;
    Montrer(FModele.ChangerPort(profil, port));
    Actualiser();
}

void TFrameListeProfilsServeur::EditerBase(int ARow) {
    TypeProfilServeur p;
    if (!TModeleListeProfilsServeur::LireProfil(ProfilDeLigne(ARow), p)) return;
    const TContexteAdministration& c = ContexteAdministration();
    if (c.OuvrirPlanning) c.OuvrirPlanning(p.Ident, true);
}

void TFrameListeProfilsServeur::EditerPoste(int ARow) {
    const uint32_t profil = ProfilDeLigne(ARow);
    if (profil == 0) return;
    const TDecisionProfil d = FModele.DemandeSuppressionPoste(profil);
    // Both tests are needed: Montrer also answers true for an accepted decision that asked
    // nothing, and that must not remove the computer.
    if (Montrer(d) && d.Question) {
        FModele.SupprimerPoste(profil);
        Actualiser();
    }
}

void TFrameListeProfilsServeur::EditerAdministrateurs(int ARow) {
    const uint32_t profil = ProfilDeLigne(ARow);
    if (profil == 0) return;
    if (ChoisirAdministrateurs(ListeProfils, profil, true)) Actualiser();
}

// Deletes one planning per call, the first selected, even when several are. Nothing happens unless
// the model asked a question and the user said yes.
void TFrameListeProfilsServeur::SupprimerPlanningSelectionne() {
    const std::vector<uint32_t> selection = ProfilsSelectionnes();
    if (selection.empty()) return;
    const uint32_t profil = selection[0];
    const TDecisionProfil d = FModele.DemandeSuppression(profil);
    if (!Montrer(d) || !d.Question) return;
    FModele.Supprimer(profil);
    // Emptied before Actualiser, which would otherwise carry the other selected plannings over to
    // the new rows.
    ListeProfils->Liste()->ViderSelection();
    MettreAJourBoutons();
    Actualiser();
}

void TFrameListeProfilsServeur::BtnCreerRaccourciClick() {
    if (TerminerSaisieEnCours(false)) return;
    const std::vector<uint32_t> selection = ProfilsSelectionnes();
    TypeProfilServeur p;
    // The selection is checked again here since the context menu calls this method too.
    if (selection.size() == 1 && TModeleListeProfilsServeur::LireProfil(selection[0], p))
        CreerRaccourciPlanning(p.Ident);
}

void TFrameListeProfilsServeur::CreerRaccourciPlanning(uint32_t AIdent) {
    TXiProfilServeur* profils = GetXiProfilServeur();
    const TContexteAdministration& c = ContexteAdministration();
    // Numero stays 0 when there is no profile service, no identifier or no profile for it; the
    // method then ends without a message.
    const uint32_t numero = profils && AIdent != 0 ? profils->NumeroParIdent(AIdent) : 0;
    if (numero == 0 || !c.CreerRaccourciVersPlanning) return;
    Montrer(TModeleListeProfilsServeur::ResultatRaccourci(c.CreerRaccourciVersPlanning(numero)));
}

void TFrameListeProfilsServeur::ConstruireMenuContextuel(int ARow) {
    const uint32_t profil = ProfilDeLigne(ARow);
    if (profil == 0) return;
    // Must precede the copies below: it selects the clicked row and so refreshes the buttons,
    // whose enabled state the menu items take over.
    SelectionnerProfil(profil);
    MenuListe->clear();
    TypeProfilServeur p;
    TModeleListeProfilsServeur::LireProfil(profil, p);
    const TContexteAdministration& c = ContexteAdministration();
    // Makes a menu item from a button, with its caption, visibility and enabling as they are now;
    // later changes to the button do not reach the item. isVisibleTo tells whether the button
    // itself was hidden, even while the panel is not on screen.
    const auto copie = [this](TKXbsSkinButton* ABouton, std::function<void()> AAction) {
        QAction* a = MenuListe->addAction(ABouton->Caption());
        a->setVisible(ABouton->isVisibleTo(PanelPrincipal));
        a->setEnabled(ABouton->isEnabled());
        connect(a, &QAction::triggered, this, std::move(AAction));
    };
    if (TModeleListeProfilsServeur::EstEnServiceIci(p)) {
        if (c.MenuContextuelPlanning) c.MenuContextuelPlanning(*MenuListe);
    } else {
        // A context without this callback counts as no planning in service. Opening is offered
        // only in that case, so not while another planning is in service.
        const uint32_t enService = c.IdentProfilServeurEnService ? c.IdentProfilServeurEnService() : 0;
        if (enService == 0) {
            QAction* ouvrir = MenuListe->addAction(LoadResString(EcrListeProfilsServeur_RS_Ouvrir));
            // Copied by value because the action runs after this method has returned and p is
            // gone.
            const uint32_t ident = p.Ident;
            connect(ouvrir, &QAction::triggered, this, [ident] {
                TerminerSaisieEnCours(false);
                // The context is fetched anew when the item is triggered, so a callback changed
                // since the menu was built is respected.
                const TContexteAdministration& ctx = ContexteAdministration();
                if (ctx.OuvrirPlanning) ctx.OuvrirPlanning(ident, false);
            });
        }
        copie(BtnCreerRaccourci, [this] { BtnCreerRaccourciClick(); });
    }
    copie(BtnSupprimerPlanning, [this] { SupprimerPlanningSelectionne(); });
}

// --- layout

void TFrameListeProfilsServeur::resizeEvent(QResizeEvent*) {
    PanelPrincipal->setGeometry(rect());
    PanelPrincipalResize();
}

// Places the buttons from the bottom right, then gives the list what remains. For an 800 by 400
// panel with captions that fit the minimum widths, the buttons are at y 370, deletion at x 645 and
// shortcut at x 420; the list starts at y 27 and is 338 high.
void TFrameListeProfilsServeur::PanelPrincipalResize() {
    const int l = PanelPrincipal->width(), h = PanelPrincipal->height();
    PanelTitreListe->setGeometry(0, 0, l, 22);
    // The buttons keep clear of the panel's rounded frame, and as wide as their captions.
    const int hautBoutons = h - cHauteurBoutonProfils - cEcartListeProfils;
    const int droite = l - cEcartListeProfils;
    // The width grows with the caption but never falls below the minimum, so a longer text pushes
    // the shortcut button left.
    const int largeurSupprimer = std::max(BtnSupprimerPlanning->sizeHint().width(), 150);
    const int largeurRaccourci = std::max(BtnCreerRaccourci->sizeHint().width(), 220);
    BtnSupprimerPlanning->setGeometry(droite - largeurSupprimer, hautBoutons, largeurSupprimer,
                                      cHauteurBoutonProfils);
    BtnCreerRaccourci->setGeometry(droite - largeurSupprimer - cEcartListeProfils - largeurRaccourci,
                                   hautBoutons, largeurRaccourci, cHauteurBoutonProfils);
    const int hautListe = PanelTitreListe->height() + cEcartListeProfils;
    // Below a panel height of 62 the remainder is negative, so it is held at 0.
    ListeProfils->setGeometry(0, hautListe, l, std::max(0, hautBoutons - cEcartListeProfils - hautListe));
    const int largeurNom = ListeProfils->GetLargeurColIdealeParNom(QStringLiteral("Nom"));
    // An ideal width of 0 or less leaves the column as it is.
    if (largeurNom > 0) ListeProfils->Liste()->SetLargeurColParNom(QStringLiteral("Nom"), largeurNom);
}

}  // namespace orv
