/*
 * Shows the users base as an editable grid and hands the rules and the changes to a model. The
 * grid calls back to draw, edit and delete; the callbacks turn the shown column into a fixed
 * column position and the grid row into a user number, then ask the model for a text, a permission
 * or the change itself. Announced changes of the users lead to Actualiser, which rebuilds the
 * model's rows before it gives the grid their count. While an entry runs, that rebuild is put off
 * until the entry ends.
 */
#include "admin/users/FicheListeUtilisateurs.h"

#include <QMouseEvent>

#include "admin/users/FichesImportUtilisateurs.h"
#include "foundation/runtime/MessageSimple.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/PanneauBiseaute.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

constexpr int cHauteurBandeUtilisateurs = 34;  // the bottom band of the import buttons
constexpr int cLargeurBoutonImportUtil = 100;
constexpr int cHauteurBoutonImportUtil = 26;

// The transparent colour is set before ImageAffichable is asked for the picture, so fuchsia pixels
// count as see-through in the image that the cells draw.
QImage ImageListeUtilisateurs(const QString& ANom) {
    std::unique_ptr<TGraphique> g = ChargerGraphiqueRessource(TClasseGraphique::Png, ANom);
    g->Transparent = true;
    g->CouleurTransparente = clFuchsia;
    return g->ImageAffichable();
}

// The position (0 to 10) of a column by its identifier; -1 for none.
int PositionColonneUtilisateur(const QString& AId) {
    const auto& colonnes = ColonnesUtilisateurs();
    for (int i = 0; i < cNombreColonnesUtilisateurs; ++i)
        if (AId == QString::fromUtf16(colonnes[size_t(i)].Id)) return i;
    return -1;
}

// The position of the column shown at grid column ACol.
int PositionDeColonneUtilisateur(const TTarquoStringList* AListe, int ACol) {
    // Grid columns count from 0 and shown ranks from 1, so grid column 0 asks for rank 1. The
    // column is then found again by its identifier, which gives its place in
    // ColonnesUtilisateurs() whatever rank it is shown at.
    const TInfoColonne* c = AListe->GetColParRangAffiche(ACol + 1);
    return c ? PositionColonneUtilisateur(c->Nom) : -1;
}

}  // namespace

// The list's events that the frame answers.
class TFicheListeUtilisateurs::TEvenements : public TEvenementsListe {
public:
    explicit TEvenements(TFicheListeUtilisateurs& AFiche) : FFiche(AFiche) {}
    void SurSuppression() override { FFiche.ListeUtilisateursSurSuppression(); }
    bool SurContinuerEdition(TListCoord ACellule, uint8_t, TListCoord& AOffset) override {
        TTarquoStringList* l = FFiche.ListeUtilisateurs->Liste();
        // A creation goes on as the list does by default.
        if (l->ModeListe() & cModeCreation) return false;
        const int position = PositionDeColonneUtilisateur(l, ACellule.X);
        // The model takes the row as a rank counted from 1: with two fixed rows, grid row 2 is
        // rank 1 and grid row 5 is rank 4. The first coordinate of the offset stays 0.
        AOffset = {0, FFiche.FModele.DecalageSuivant(ACellule.Y - l->FixedRows() + 1, position)};
        return true;
    }
    // A creation is one pass over its three cells.
    std::optional<bool> SurTerminerCreation() override { return false; }
    std::optional<QString> SurAccederInfoFantome(int, int ARow) override {
        return FFiche.FModele.TexteFantome(FFiche.NumeroUtilisateurDeLigne(ARow));
    }
    void SurTerminerEdition() override {
        // Runs the refresh that Actualiser put off. Actualiser handles the flag itself: it clears
        // it when it rebuilds, or sets it again if the grid still reports an entry, so a pending
        // change is not forgotten.
        if (FFiche.FActualisationDifferee) FFiche.Actualiser();
    }

private:
    TFicheListeUtilisateurs& FFiche;
};

TFicheListeUtilisateurs::TFicheListeUtilisateurs(QWidget* AOwner)
    : TKXFrame(AOwner), FEvenements(std::make_unique<TEvenements>(*this)) {
    setObjectName(QStringLiteral("FicheListeUtilisateurs"));
    const TContexteAdministration& contexte = ContexteAdministration();
    // Without a callback for the connected user the number falls back to 0. The flag is worked out
    // here once; a refresh of the rows does not compute it again.
    FModele.EstSuperviseurConnecte = TModeleListeUtilisateurs::SuperviseurConnecte(
        contexte.UtilisateurConnecte ? contexte.UtilisateurConnecte() : 0);
    ImageAdmin = ImageListeUtilisateurs(QStringLiteral("COCHEVERTE"));
    ImageVerrou = ImageListeUtilisateurs(QStringLiteral("VerrouRouge"));

    PanelPrincipal = new TTarquoPanel(this);
    PanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
    PanelTitre = new TKXSkinPanelTitre(PanelPrincipal);
    PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
    PanelTitre->SetCaption(LoadResString(ListeUtilisateurs_RS_Titre));
    PanelTitre->SetIdentifiantAide(QStringLiteral("MFicheUtilisateurs"));

    ListeUtilisateurs = new TKXSkinListe(PanelPrincipal);
    ListeUtilisateurs->setObjectName(QStringLiteral("ListeUtilisateurs"));
    ListeUtilisateurs->SetEvenements(FEvenements.get());
    TTarquoStringList* liste = ListeUtilisateurs->Liste();
    // The titles and the creation row are fixed; the grid needs a row beyond them first.
    liste->SetFixedCols(0);
    liste->SetRowCount(3);
    liste->SetFixedRows(2);
    liste->SetEditable(true);
    liste->SetTarquoOptions(OptT(AvecCreation) | OptT(AvecSuppression) | OptT(AvecModification));
    liste->SetLibelleCreationCourt(LoadResString(ListeUtilisateurs_RS_Creation));
    liste->SetLibelleCreationLong(LoadResString(ListeUtilisateurs_RS_Creation));
    // Mouse presses are delivered to the viewport, not to the grid widget around it, so
    // eventFilter has to be installed there to see the clicks on the flag columns.
    liste->viewport()->installEventFilter(this);

    PanelRecupererUtilisateurs = new TTarquoPanel(PanelPrincipal);
    PanelRecupererUtilisateurs->setObjectName(QStringLiteral("PanelRecupererUtilisateurs"));
    PanelRecupererUtilisateurs->hide();

    BtnImporter = new TKXbsSkinButton(PanelPrincipal);
    BtnImporter->setObjectName(QStringLiteral("BtnImporter"));
    BtnImporter->SetCaption(LoadResString(ListeUtilisateurs_RS_ImportLDAP));
    BtnImporter->resize(cLargeurBoutonImportUtil, cHauteurBoutonImportUtil);
    BtnImporter->OnClick = [this] { BtnImporterClick(); };
    BtnImportAscii = new TKXbsSkinButton(PanelPrincipal);
    BtnImportAscii->setObjectName(QStringLiteral("BtnImportAscii"));
    BtnImportAscii->SetCaption(LoadResString(ListeUtilisateurs_RS_ImportAscii));
    BtnImportAscii->resize(cLargeurBoutonImportUtil, cHauteurBoutonImportUtil);
    BtnImportAscii->OnClick = [this] { BtnImportAsciiClick(); };

    DefinirColonnes();
    // Registered only once the list and its columns are complete, because a notification calls
    // Actualiser directly and that works on the list. The first filling follows.
    TypeNotifierChangementUtilisateurs().Ajouter(&ChangementUtilisateurs, this);
    Actualiser();
}

TFicheListeUtilisateurs::~TFicheListeUtilisateurs() {
    // Must name the same handler and object as the registration in the constructor. A frame left
    // registered would be called through a dangling pointer at the next change.
    TypeNotifierChangementUtilisateurs().Retirer(&ChangementUtilisateurs, this);
    // The event object is a member, destroyed before the base class deletes the child widgets. The
    // list outlives it for that moment and so must let go of it here.
    ListeUtilisateurs->SetEvenements(nullptr);
}

// A plain function for the notification list, with the frame passed back as an untyped pointer.
// The kind, the ident and the table of the change are ignored: whatever changed, the rows are
// rebuilt as a whole.
void TFicheListeUtilisateurs::ChangementUtilisateurs(void* AObjet, uint8_t, uint32_t, TXiClientServeur_*) {
    static_cast<TFicheListeUtilisateurs*>(AObjet)->Actualiser();
}

void TFicheListeUtilisateurs::DefinirColonnes() {
    TTarquoStringList* liste = ListeUtilisateurs->Liste();
    const auto& colonnes = ColonnesUtilisateurs();
    for (int position = 0; position < cNombreColonnesUtilisateurs; ++position) {
        const TColonneUtilisateur& c = colonnes[size_t(position)];
        TTarquoEditCellProcObj edition;
        // The two picture columns toggle with a click and the directory ident is read-only:
        // they have no entry.
        if (c.LongueurMax > 0)
            edition = [this, position](TTarquoStringList* l, int ACol, int ARow, TypeToucheDeValidation& AFin,
                                       bool& AContinuer) {
                // The position is fixed at definition time here, whereas the three drawing
                // callbacks work theirs out from the grid column at each call.
                EditerCellule(l, position, ACol, ARow, AFin, AContinuer);
            };
        QString hint;
        if (position == pcuAdmin) hint = LoadResString(ListeUtilisateurs_RS_HintAdmin);
        if (position == pcuVerrou) hint = LoadResString(ListeUtilisateurs_RS_HintVerrou);
        const int numero = ListeUtilisateurs->AjouterColonneAvecMethodes(
            QString::fromUtf16(c.Id), c.Largeur,
            [this](TTarquoStringList* l, int ACol, int, QRect& r, TListTarquoDrawState) {
                DessinerTitre(l, ACol, r);
            },
            [this](TTarquoStringList* l, int ACol, int, QRect& r, TListTarquoDrawState) {
                DessinerCreation(l, ACol, r);
            },
            [this](TTarquoStringList* l, int ACol, int ARow, QRect& r, TListTarquoDrawState s) {
                DessinerCellule(l, ACol, ARow, r, s);
            },
            edition, hint);
        // The creation row visits the login, the name and the first name; no column
        // follows them in the edit order, which ends it.
        if (position <= pcuPrenom) liste->SetOrdreEdition(numero, position + 1);
    }
    // Gives the later ranks column 0, that is none. With the first name at position 2, ranks 1 to
    // 3 are filled above and this loop starts at rank 4. A creation that went on into a later
    // column would have its text taken for a first name by EditerCellule.
    for (int rang = pcuPrenom + 2; rang <= liste->NombreColonnes(); ++rang) liste->SetOrdreEdition(0, rang);
}

uint32_t TFicheListeUtilisateurs::NumeroUtilisateurDeLigne(int ARow) const {
    const TTarquoStringList* liste = ListeUtilisateurs->Liste();
    // Rows above the data, and a negative row, give 0, which the callers treat as "no user". With
    // two fixed rows, row 1 gives 0 and row 2 asks the model for rank 1.
    if (ARow < liste->FixedRows()) return 0;
    return FModele.NumeroUtilisateurDeRang(ARow - liste->FixedRows() + 1);
}

void TFicheListeUtilisateurs::Actualiser() {
    // A change order heard while an entry runs waits for its end: the rows the entry works
    // on stay as they were until then.
    if (ListeUtilisateurs->Liste()->EditionEnCours()) {
        FActualisationDifferee = true;
        return;
    }
    // The flag is cleared first, then the model is rebuilt, and only then is its line count read.
    // The final update asks for a repaint even when the count has not changed, as after a renamed
    // user.
    FActualisationDifferee = false;
    FModele.RemplirXiAffUtilisateur();
    ListeUtilisateurs->DefinirNombreLignes(FModele.NombreLignes(), 0, 0);
    ListeUtilisateurs->Liste()->viewport()->update();
}

void TFicheListeUtilisateurs::BtnImporterClick() {
    OuvrirImportLDAPUtilisateurs(this, window());
}

void TFicheListeUtilisateurs::BtnImportAsciiClick() {
    OuvrirImportAsciiUtilisateurs(this, window());
}

// An empty message opens no box, so callers can pass the result of a model call straight in
// without testing it.
void TFicheListeUtilisateurs::Montrer(const TMessageListe& AMessage) {
    // Every message of the list is a refusal: shown as an error.
    if (AMessage) MessageSimple(true, AMessage.Texte, AMessage.Titre, MS_Erreur, MS_BoutonsOK);
}

void TFicheListeUtilisateurs::resizeEvent(QResizeEvent* AEvent) {
    TKXFrame::resizeEvent(AEvent);
    // The panel takes its new size before the layout runs, since PanelPrincipalPostResize measures
    // the panel and not the frame.
    PanelPrincipal->setGeometry(rect());
    PanelPrincipalPostResize();
}

// Places the title on top, the list under it and the buttons in the bottom band. The list comes
// before the buttons because they are aligned on its right edge.
void TFicheListeUtilisateurs::PanelPrincipalPostResize() {
    const QRect zone = PanelPrincipal->rect();
    PanelTitre->setGeometry(0, 0, zone.width(), PanelTitre->height());
    PanelRecupererUtilisateurs->setGeometry(0, zone.height() - cHauteurBandeUtilisateurs, zone.width(),
                                            cHauteurBandeUtilisateurs);
    const int haut = PanelTitre->height() + 4;
    // isHidden() tells an explicit hide, unlike isVisible(), which is also false while the parent
    // is not yet shown. The band therefore keeps its height in a layout done before the first
    // display.
    const bool bande =
        !PanelRecupererUtilisateurs->isHidden() || !BtnImporter->isHidden() || !BtnImportAscii->isHidden();
    const int hauteur = zone.height() - haut - (bande ? cHauteurBandeUtilisateurs : 0);
    // The list is as wide as its columns ask, but leaves 5 pixels on each side: in a panel 800
    // wide it gets 790 at most. A very small panel would give negative sizes, which the next line
    // brings back to 0.
    const int largeur = std::min(ListeUtilisateurs->LargeurIdeale(), zone.width() - 10);
    ListeUtilisateurs->setGeometry(5, haut, std::max(largeur, 0), std::max(hauteur, 0));
    const int yBouton =
        zone.height() - cHauteurBandeUtilisateurs + (cHauteurBandeUtilisateurs - BtnImporter->height()) / 2;
    // QRect::right() is the last pixel inside, hence the + 1. A list 600 wide at x 5 ends at 605;
    // with buttons 100 wide, the first goes to 505 and the second to 399, 6 pixels apart.
    const int droite = ListeUtilisateurs->geometry().right() + 1;
    BtnImporter->move(droite - BtnImporter->width(), yBouton);
    BtnImportAscii->move(BtnImporter->x() - 6 - BtnImportAscii->width(), yBouton);
}

void TFicheListeUtilisateurs::DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter* p = AListe->Canvas();
    const int position = PositionDeColonneUtilisateur(AListe, ACol);
    if (!p || position < 0) return;
    QFont police = p->font();
    police.setBold(true);
    p->setFont(police);
    DessinerTexteCellule(*p, ARect, 2, 2, QString::fromUtf16(ColonnesUtilisateurs()[size_t(position)].Titre),
                         ftCentre);
}

void TFicheListeUtilisateurs::DessinerCreation(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter* p = AListe->Canvas();
    const int position = PositionDeColonneUtilisateur(AListe, ACol);
    // The pending login and name show while a creation runs; the prompt shows otherwise.
    if (!p || !(AListe->ModeListe() & cModeCreation)) return;
    // Just these two texts are pending in a creation: the first name is its last entry and is
    // passed to the model as soon as it is typed.
    if (position == pcuLogin)
        DessinerTexteCellule(*p, ARect, 3, 2, FModele.LoginEnCreation.VersChaine(), ftGauche);
    else if (position == pcuNom)
        DessinerTexteCellule(*p, ARect, 3, 2, FModele.NomEnCreation, ftGauche);
}

void TFicheListeUtilisateurs::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect,
                                              uint8_t AState) {
    QPainter* p = AListe->Canvas();
    const int position = PositionDeColonneUtilisateur(AListe, ACol);
    const uint32_t u = NumeroUtilisateurDeLigne(ARow);
    if (!p || position < 0) return;
    if (u == 0) {
        // A row whose user cannot be read is drawn empty.
        p->fillRect(ARect, p->brush());
        return;
    }
    // A cell that this user does not let be edited gets the light colour, unless it is selected.
    // Only the brush is set here, so this must come before the background is painted below.
    if (!(AState & gdSelected) && !FModele.CelluleEditable(u, position))
        p->setBrush(VersQColor(TKXSkinListe::CouleurLegereListe(AListe)));
    if (position == pcuAdmin || position == pcuVerrou) {
        p->fillRect(ARect, p->brush());
        const bool image = position == pcuAdmin ? FModele.AvecImageAdmin(u) : FModele.AvecImageVerrou(u);
        const QImage& dessin = position == pcuAdmin ? ImageAdmin : ImageVerrou;
        // The background is painted in any case, so a flag that has been taken off leaves no
        // picture behind. The picture is centred in height: 16 pixels in a row of 20 start 2 below
        // its top.
        if (image)
            p->drawImage(ARect.left() + (position == pcuAdmin ? 7 : 0),
                         ARect.top() + (ARect.height() - dessin.height()) / 2, dessin);
        return;
    }
    DessinerTexteCellule(*p, ARect, 3, 2, FModele.TexteCellule(u, position), ftGauche);
}

// Runs one entry in a cell, for the creation row or for an existing user, and tells through
// AContinuer whether the editing goes on to another cell. APosition picks the column's rules,
// while ACol and ARow only say where the entry is shown.
void TFicheListeUtilisateurs::EditerCellule(TTarquoStringList* AListe, int APosition, int ACol, int ARow,
                                            TypeToucheDeValidation& AToucheFinale, bool& AContinuer) {
    const TColonneUtilisateur& colonne = ColonnesUtilisateurs()[size_t(APosition)];
    if (AListe->ModeListe() & cModeCreation) {
        // Each entry of the creation row starts empty.
        QString texte;
        const bool saisi = SaisirTexteDansCellule(AListe, ACol, ARow, colonne.LongueurMax, true,
                                                  colonne.Obligatoire, {}, AToucheFinale, texte);
        AContinuer = saisi;
        if (saisi) {
            if (APosition == pcuLogin) {
                // A refused login stops the creation at its first cell, so no name is asked for a
                // login that the model did not take.
                const TMessageListe refus = FModele.CreerLogin(texte);
                Montrer(refus);
                AContinuer = !refus;
            } else if (APosition == pcuNom) {
                FModele.CreerNom(texte);
            } else {
                Montrer(FModele.CreerPrenom(texte));
            }
        }
        // A name entry that was given up must not leave its text behind: DessinerCreation shows
        // the pending name whenever a creation runs, so the next one could start with it.
        if (APosition == pcuNom && !AContinuer) FModele.NomEnCreation.clear();
        // If the grid still counts this entry as running, Actualiser only notes the request and
        // SurTerminerEdition carries it out.
        Actualiser();
        return;
    }
    // Set before the checks, so that each early return below ends the editing.
    AContinuer = false;
    const uint32_t u = NumeroUtilisateurDeLigne(ARow);
    if (u == 0) return;
    if (const TMessageListe refus = FModele.RefusEdition(u, APosition)) {
        Montrer(refus);
        return;
    }
    // Read before the entry, because Valider may change the text and the decision at the end
    // depends on what the cell held at the start.
    const bool vide = FModele.TexteCellule(u, APosition).isEmpty();
    QString texte = FModele.TexteInitial(u, APosition);
    const bool saisi = APosition == pcuMotDePasse
                           ? SaisirMotDePasseDansCellule(AListe, ACol, ARow, colonne.LongueurMax, true, {},
                                                         AToucheFinale, texte)
                           : SaisirTexteDansCellule(AListe, ACol, ARow, colonne.LongueurMax, true,
                                                    colonne.Obligatoire, {}, AToucheFinale, texte);
    const bool exterieure = EtatSaisie & cSaisieExterieure;
    if (saisi) {
        Montrer(FModele.Valider(u, APosition, texte));
        AListe->InvaliderCellule(ACol, ARow);
    }
    // Editing goes on only when a blank cell has been filled, which lets a column be completed in
    // one run. A blank cell given "abc" continues; one that already held text does not, nor does a
    // cancelled entry or one with the outside flag set.
    AContinuer = vide && saisi && !exterieure;
    if (APosition == pcuNom && !AContinuer) FModele.NomEnCreation.clear();
}

void TFicheListeUtilisateurs::CliquerCellule(int ACol, int ARow) {
    TTarquoStringList* liste = ListeUtilisateurs->Liste();
    const int position = PositionDeColonneUtilisateur(liste, ACol);
    if (position != pcuAdmin && position != pcuVerrou) return;
    const uint32_t u = NumeroUtilisateurDeLigne(ARow);
    if (u == 0) return;
    // No refresh is asked for here: the rows are redrawn when the change comes back through
    // ChangementUtilisateurs.
    Montrer(FModele.Basculer(u, position));
}

void TFicheListeUtilisateurs::ListeUtilisateursSurSuppression() {
    TTarquoStringList* liste = ListeUtilisateurs->Liste();
    // With no row selected, any result below the fixed rows becomes user 0 and nothing happens.
    const uint32_t u = NumeroUtilisateurDeLigne(int(liste->GetLigneSelectionnee(1)));
    if (u == 0) return;
    if (const TMessageListe refus = FModele.RefusSuppression(u)) {
        Montrer(refus);
        return;
    }
    // The refusal is tested before this question, so nobody confirms a deletion that cannot be
    // done. The user is held by number and not by row, so a refresh while the box is open does not
    // change who gets deleted.
    if (MessageSimple(true, FModele.QuestionSuppression(u), QString(), MS_Question, MS_BoutonsOuiNon) !=
        MS_ReponseOui)
        return;
    FModele.Supprimer(u);
    // The selection goes by row, and after the deletion the same row may show another user.
    liste->ViderSelection();
    Actualiser();
}

bool TFicheListeUtilisateurs::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // A single left press toggles the flag of the "Adm." and "V" cells; the press a double
    // click is made of counts once.
    TTarquoStringList* liste = ListeUtilisateurs ? ListeUtilisateurs->Liste() : nullptr;
    if (liste && AObjet == liste->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
        const auto* souris = static_cast<QMouseEvent*>(AEvent);
        // Qt sets this flag on the second press of a double click. Without the test that press
        // would toggle the flag back and the double click would seem to do nothing.
        if (souris->button() == Qt::LeftButton && !(souris->flags() & Qt::MouseEventCreatedDoubleClick)) {
            const QPoint point = souris->position().toPoint();
            const TListCoord cellule = liste->MouseCoord(point.x(), point.y());
            // Leaves out points beyond the columns, the titles and the creation row.
            if (cellule.X >= 0 && cellule.Y >= liste->FixedRows()) CliquerCellule(cellule.X, cellule.Y);
        }
    }
    // The press is not consumed here, so the list can still use it to select the row.
    return TKXFrame::eventFilter(AObjet, AEvent);
}

}  // namespace orv
