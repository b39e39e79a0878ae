/*
 * Builds the usage profiles screen and carries user actions from a control to the model and back
 * to the display. Two small event classes and OnClick lambdas turn list and box events into
 * handler calls; the handlers ask FModele to act, then run Actualiser for the whole screen or
 * ChargerCases for the check boxes and the delay. Notices of changes in the base start a
 * zero-delay timer that ends in Actualiser. FProfils ties list rows to profile numbers, and
 * FChargement marks the moments when the code, not the user, is moving a selection or a box.
 */
#include "admin/users/FicheProfilsUtilisateurs.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "admin/users/ListesFichesUtilisateurs.h"
#include "foundation/runtime/MessageSimple.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"

namespace orv {

namespace {

constexpr int cLargeurGaucheProfils = 240;
constexpr int cEcartProfils = 10;
constexpr int cLargeurCategories = 160;
constexpr int cHauteurBoitesProfils = 280;
constexpr int cHauteurDeconnexion = 56;
constexpr int cPasCasesProfils = 20;

}  // namespace

// The profiles list's owner: its requests go to the frame.
class TFicheProfilsUtilisateurs::TEvenementsProfils : public TEvenementsListe {
public:
    explicit TEvenementsProfils(TFicheProfilsUtilisateurs& AFiche) : FFiche(AFiche) {}
    // c.Y counts the list's fixed rows, the frame's rows do not: with two fixed rows, grid row 5
    // is data row 3. The ghost text below makes the same shift.
    std::optional<bool> SurRequeteModification(TListCoord c) override {
        return FFiche.ListeProfilsUtilisateursSurRequeteModification(
            c.Y - FFiche.ListeProfilsUtilisateurs->Liste()->FixedRows());
    }
    // A deletion has to pass the same test as a change, with the same refusal message; the
    // question to the user comes later, in ListeProfilsUtilisateursSurSuppression.
    std::optional<bool> SurRequeteSuppression(TListCoord c) override { return SurRequeteModification(c); }
    void SurSuppression() override { FFiche.ListeProfilsUtilisateursSurSuppression(); }
    void SurSelection() override { FFiche.ListeProfilsUtilisateursSurSelection(); }
    std::optional<QString> SurAccederInfoFantome(int, int ARow) override {
        TypeGroupeUtilisateurs g;
        TModeleProfilsUtilisateurs::LireProfil(
            FFiche.GroupeDeLigne(ARow - FFiche.ListeProfilsUtilisateurs->Liste()->FixedRows()), g);
        return g.Nom;
    }

private:
    TFicheProfilsUtilisateurs& FFiche;
};

class TFicheProfilsUtilisateurs::TEvenementsCategories : public TEvenementsListe {
public:
    explicit TEvenementsCategories(TFicheProfilsUtilisateurs& AFiche) : FFiche(AFiche) {}
    void SurSelection() override { FFiche.ListeCategorieSurSelection(); }

private:
    TFicheProfilsUtilisateurs& FFiche;
};

TFicheProfilsUtilisateurs::TFicheProfilsUtilisateurs(QWidget* AOwner)
    : TKXFrame(AOwner), FModele(TModeleProfilsUtilisateurs::ConnecteEstSuperviseur()) {
    setObjectName(QStringLiteral("FicheProfilsUtilisateurs"));
    FActualisation.setSingleShot(true);
    // With a zero interval the timer fires once the event loop runs again, and each start() before
    // that restarts it: ten notices in a row give one Actualiser, not ten.
    FActualisation.setInterval(0);
    QObject::connect(&FActualisation, &QTimer::timeout, this, [this] { Actualiser(); });
    // The controls have to exist before the registration and the first Actualiser below, which
    // both lead to code that uses them without a null test.
    Construire();
    // Both lists get the same function and the same object pointer; the destructor has to give
    // back exactly this pair to each of them.
    for (auto* liste :
         {&TypeNotifierChangementGroupesUtilisateurs(), &TypeNotifierChangementAffectationsUtilisateurs()})
        liste->Ajouter(&SurChangementBase, this);
    Actualiser();
}

// The registrations go first, so that no notice reaches a frame being destroyed. The two lists are
// child widgets, which Qt deletes after the members of this class are gone; their pointers to the
// event objects are therefore cleared here, while those objects still exist.
TFicheProfilsUtilisateurs::~TFicheProfilsUtilisateurs() {
    for (auto* liste :
         {&TypeNotifierChangementGroupesUtilisateurs(), &TypeNotifierChangementAffectationsUtilisateurs()})
        liste->Retirer(&SurChangementBase, this);
    ListeProfilsUtilisateurs->SetEvenements(nullptr);
    ListeCategorie->SetEvenements(nullptr);
}

// AObjet has to be the TFicheProfilsUtilisateurs pointer given at registration, since the cast
// from void* makes no adjustment for the second base class. The kind, number and table of the
// change are ignored because the redisplay reads everything again.
void TFicheProfilsUtilisateurs::SurChangementBase(void* AObjet, uint8_t, uint32_t, TXiClientServeur_*) {
    static_cast<TFicheProfilsUtilisateurs*>(AObjet)->FActualisation.start();
}

TKXSkinGroupBox* TFicheProfilsUtilisateurs::Boite(TBoiteDroits ABoite) const {
    // Construire makes a single box for both general categories, stored under bdGeneralites;
    // without this replacement, asking for the modification one would find nothing.
    if (ABoite == bdGeneralitesModif) ABoite = bdGeneralites;
    const auto i = FBoites.find(ABoite);
    return i == FBoites.end() ? nullptr : i->second;
}

TKXSkinCheckBox* TFicheProfilsUtilisateurs::Case(const QString& ANom) const {
    const auto i = FCases.find(ANom);
    return i == FCases.end() ? nullptr : i->second;
}

void TFicheProfilsUtilisateurs::Construire() {
    using M = TModeleProfilsUtilisateurs;
    PanelGauche = CreerNomme<TKXCustomSkinPanel>(this, "PanelGauche");
    TitreListeProfils = CreerNomme<TKXSkinPanelTitre>(PanelGauche, "TitreListeProfils");
    TitreListeProfils->SetCaption(u' ' + LoadResString(EcrListeProfilsUtilisateurs_RS_ProfilsUtilisation));
    TitreListeProfils->SetIdentifiantAide(QStringLiteral("MFicheProfilsUtilisation"));
    FEvenementsProfils = std::make_unique<TEvenementsProfils>(*this);
    // The titles, then the creation row.
    ListeProfilsUtilisateurs = CreerListeFiche(
        PanelGauche, "ListeProfilsUtilisateurs", FEvenementsProfils.get(), 2,
        OptT(AvecCreation) | OptT(AvecSuppression) | OptT(AvecModification) | OptT(AvecMultiSelec));
    TTarquoStringList* liste = ListeProfilsUtilisateurs->Liste();
    liste->SetLibelleCreationCourt(LoadResString(EcrListeProfilsUtilisateurs_RS_Nouveau));
    liste->SetLibelleCreationLong(LoadResString(EcrListeProfilsUtilisateurs_RS_CliquezPourCreer));
    // One painter serves both columns: ANom true draws the name on the left, false the kind in the
    // centre. The profile is read again at each drawing, so a repaint is enough to show a change,
    // and a row whose profile cannot be read is drawn empty.
    const auto cellule = [this](bool ANom) {
        return [this, ANom](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState e) {
            TypeGroupeUtilisateurs g;
            const bool lu = M::LireProfil(GroupeDeLigne(ARow - l->FixedRows()), g);
            PoliceGrasse(*l->Canvas(), false);
            // The administration profile's cells are drawn in the list's light colour.
            if (lu && g.Autorisations == GA_Admin && !(e & gdSelected))
                l->Canvas()->setBrush(VersQColor(TKXSkinListe::CouleurLegereListe(l)));
            DessinerTexteCellule(*l->Canvas(), r, 3, 2,
                                 !lu    ? QString()
                                 : ANom ? g.Nom
                                        : M::LibelleGenre(g.Autorisations),
                                 ANom ? TFormatTexte(ftGauche) : TFormatTexte(ftCentre));
        };
    };
    const QString nom = LoadResString(EcrListeProfilsUtilisateurs_RS_Nom);
    const QString type = LoadResString(EcrListeProfilsUtilisateurs_RS_Type);
    ListeProfilsUtilisateurs->AjouterColonneAvecMethodes(
        nom, 150, PeintreTitreGras(nom), {}, cellule(true),
        [this](TTarquoStringList* l, int, int ARow, TypeToucheDeValidation& AFin, bool& AContinuer) {
            // The list is told that this input is over and that it should not go on to another
            // cell, because EditerNom does the whole job itself: input, storing and redisplay.
            AFin = tvRetour;
            AContinuer = false;
            EditerNom(ARow - l->FixedRows());
        },
        {});
    // The kind's column holds its longest word whole ("CONSULT"), in bold as a selection draws.
    QFont gras = ListeProfilsUtilisateurs->Liste()->font();
    gras.setBold(true);
    // The column is never narrower than 60 pixels. A widest word of 70 pixels gives 70 + 12 = 82,
    // while one of 40 gives 52 and leaves the 60 in place.
    int largeurType = 60;
    for (const TypeGenreAutorisation g : {GA_Admin, GA_Modif, GA_Consult})
        largeurType = std::max(largeurType, QFontMetrics(gras).horizontalAdvance(M::LibelleGenre(g)) + 12);
    ListeProfilsUtilisateurs->AjouterColonneAvecMethodes(
        type, largeurType, PeintreTitreGras(type), {}, cellule(false),
        [this](TTarquoStringList* l, int, int ARow, TypeToucheDeValidation& AFin, bool& AContinuer) {
            AFin = tvRetour;
            AContinuer = false;
            // The kind of an existing profile only.
            if (ARow != l->LigneCreation()) EditerGenre(ARow - l->FixedRows());
        },
        {});

    PanelDroit = CreerNomme<TKXCustomSkinPanel>(this, "PanelDroit");
    PanelTitreAutorisations = CreerNomme<TKXSkinPanelTitre>(PanelDroit, "PanelTitreAutorisations");
    PanelTitreAutorisations->SetIdentifiantAide(QStringLiteral("MFicheProfil"));
    DefilementDetails = CreerNomme<QScrollArea>(PanelDroit, "DefilementDetails");
    DefilementDetails->setFrameShape(QFrame::NoFrame);
    DefilementDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Disposer sizes the details panel itself, according to whether a scroll bar is needed; a
    // scroll area that resized its widget would work against it.
    DefilementDetails->setWidgetResizable(false);
    DefilementDetails->viewport()->setAutoFillBackground(false);
    PanelDetailsAutorisations = CreerNomme<TKXCustomSkinPanel>(PanelDroit, "PanelDetailsAutorisations");
    // From here on the panel belongs to the scroll area, which takes it out of PanelDroit, its
    // first parent, and deletes it with itself.
    DefilementDetails->setWidget(PanelDetailsAutorisations);
    FEvenementsCategories = std::make_unique<TEvenementsCategories>(*this);
    ListeCategorie =
        CreerListeFiche(PanelDetailsAutorisations, "ListeCategorie", FEvenementsCategories.get(), 1, 0);
    const QString categorie = LoadResString(EcrListeProfilsUtilisateurs_RS_Categorie);
    ListeCategorie->AjouterColonneAvecMethodes(
        categorie, 132, PeintreTitreGras(categorie), {},
        [this](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState) {
            // The categories are asked of the model at each drawing, whereas the row count dates
            // from the last Actualiser. The bounds test covers the moment when they differ: with
            // five rows and three categories left, rows 3 and 4 are drawn blank.
            const std::vector<TCategorieProfil> c = FModele.CategoriesProfil();
            const int n = ARow - l->FixedRows();
            PoliceGrasse(*l->Canvas(), false);
            DessinerTexteCellule(
                *l->Canvas(), r, 3, 2,
                n >= 0 && size_t(n) < c.size() ? LoadResString(*c[size_t(n)].Nom) : QString(), ftGauche);
        },
        {}, {});

    // One group box per box of the categories; the general one holds the panel of the
    // modification profiles' rights above the panel of the rights both families have.
    for (int b = bdGeneralites; b < NombreBoitesDroits; ++b) {
        auto* boite = new TKXSkinGroupBox(PanelDetailsAutorisations);
        boite->SetCaption(M::LibelleBoite(TBoiteDroits(b)));
        // Boxes start hidden because they share one place on the panel; AfficherBoite then shows
        // the one for the current category.
        boite->hide();
        FBoites[TBoiteDroits(b)] = boite;
    }
    // The table is indexed by the value of TBoiteDroits, so its order has to follow that
    // enumeration. A box type added there needs its name at the same position here; a table left
    // too short would end in null pointers.
    static const char* const cNomsBoites[NombreBoitesDroits] = {"GBAutorisationGeneraliteModif",
                                                                "GBAutorisationGeneraliteModif",
                                                                "GBAutorisationMatiere",
                                                                "GBAutorisationMatiereModif",
                                                                "GBAutorisationProf",
                                                                "GBAutorisationProfModif",
                                                                "GBAutorisationDiplome",
                                                                "GBAutorisationDiplomeModif",
                                                                "GBAutorisationEleveModif",
                                                                "GBAutorisationSalle",
                                                                "GBAutorisationSalleModif",
                                                                "GBAutorisationCours",
                                                                "GBAutorisationCoursModif",
                                                                "GBAutorisationCursusModif",
                                                                "GBAutorisationCalendriers",
                                                                "GBAutorisationAccesOnglets"};
    for (auto& [b, boite] : FBoites) boite->setObjectName(QString::fromLatin1(cNomsBoites[b]));
    TKXSkinGroupBox* generale = FBoites[bdGeneralites];
    FPanelModif = CreerNomme<TKXCustomSkinPanel>(generale, "PanelModif");
    FPanelModifEtConsult = CreerNomme<TKXCustomSkinPanel>(generale, "PanelModifEtConsult");
    // The next free height in each parent, so that the boxes of one category stack up
    // independently of the order in which CasesDroits() mixes the categories.
    std::map<QWidget*, int> suivante;
    for (const TCaseDroit& c : M::CasesDroits()) {
        QWidget* parent = c.Boite == bdGeneralitesModif ? FPanelModif
                          : c.Boite == bdGeneralites    ? FPanelModifEtConsult
                                                        : static_cast<QWidget*>(FBoites[c.Boite]);
        // The starting height counts for the first case of a parent and is ignored afterwards,
        // since try_emplace leaves an existing entry alone. In a group box with a title of 18
        // pixels, the cases stand at 26, 46, 66 and so on; in the two inner panels, which have no
        // title, they start at 2.
        int& y = suivante
                     .try_emplace(parent, parent == FPanelModif || parent == FPanelModifEtConsult
                                              ? 2
                                              : static_cast<TKXSkinGroupBox*>(parent)->HauteurTitre() + 8)
                     .first->second;
        // The room switches of the rooms and courses boxes stand under their sub-title.
        if (c.Droit == &TypeDroitGroupeUtilisateurs::ReserverDesSallesEnCreantDesCours) {
            auto* titre =
                new QLabel(LoadResString(EcrListeProfilsUtilisateurs_RS_GestionSallesCours), parent);
            titre->move(10, y);
            y += cPasCasesProfils;
        }
        auto* boite = CreerNomme<TKXSkinCheckBox>(parent, c.Nom);
        boite->SetCaption(M::LibelleCase(c));
        boite->move(c.Droit == &TypeDroitGroupeUtilisateurs::CreationDemandeSiOccupe ? 30 : 10, y);
        y += cPasCasesProfils;
        // The click handler keeps this pointer as long as the check box lives, so CasesDroits()
        // has to return a lasting table and not a temporary.
        const TCaseDroit* cas = &c;
        boite->OnClick = [this, cas, boite](QObject*) { CliquerCase(*cas, boite); };
        FCases[boite->objectName()] = boite;
    }
    for (auto& [b, boite] : FBoites) {
        // The notes go under the last case of the box. count() is tested first because operator[]
        // would add an entry for a box that has no case.
        int y = suivante.count(boite) ? suivante[boite] : 0;
        if (b == bdSalleModif || b == bdCoursModif) {
            auto* note = new QLabel(LoadResString(EcrListeProfilsUtilisateurs_RS_NoteSalles), boite);
            note->setWordWrap(true);
            note->setGeometry(10, y, 400, 30);
            y += 32;
        }
        // No position is given here: Disposer recognises this label by its text and puts it at the
        // bottom of the box, so both places have to use the same resource.
        if (M::BoiteAvecNote(b))
            new QLabel(LoadResString(EcrListeProfilsUtilisateurs_RS_NoteSecretariat), boite);
        (void)y;
    }
    // The height is the next free position plus a margin: five cases with no sub-title give 2 + 5
    // * 20 + 2 = 104. Disposer relies on it to place the second panel below the first.
    FPanelModif->resize(420, suivante[FPanelModif] + 2);
    FPanelModifEtConsult->resize(420, suivante[FPanelModifEtConsult] + 2);

    GBDeconnexionAutomatique =
        CreerNomme<TKXSkinGroupBox>(PanelDetailsAutorisations, "GBDeconnexionAutomatique");
    GBDeconnexionAutomatique->SetCaption(QStringLiteral("Déconnexion automatique"));
    CBDeconnexionAutomatique =
        CreerNomme<TKXSkinCheckBox>(GBDeconnexionAutomatique, "CBDeconnexionAutomatique");
    CBDeconnexionAutomatique->SetCaption(M::LibelleDeconnexion());
    CBDeconnexionAutomatique->OnClick = [this](QObject*) {
        if (!FChargement) CBDeconnexionAutomatiqueClick();
    };
    EditDelaiDeconnexion = CreerNomme<TKXbsSkinEdit>(GBDeconnexionAutomatique, "EditDelaiDeconnexion");
    // The field only displays the delay. A click on it is caught by eventFilter, which opens the
    // bounded number input over it.
    EditDelaiDeconnexion->setReadOnly(true);
    EditDelaiDeconnexion->installEventFilter(this);
    LabelFinDeconnexionAutomatique =
        CreerNomme<QLabel>(GBDeconnexionAutomatique, "LabelFinDeconnexionAutomatique");
    LabelFinDeconnexionAutomatique->setText(M::LibelleFinDeconnexion());
    LabelFinDeconnexionAutomatique->installEventFilter(this);
    // The size is set last because a resize leads to Disposer, which uses nearly all the controls
    // made above.
    resize(900, 560);
}

// Gives the delay field and the label after it a click, which they do not report by themselves. A
// handled release stops here; other events, and a click on the disabled field, go on to the base
// class.
bool TFicheProfilsUtilisateurs::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        if (AObjet == EditDelaiDeconnexion && EditDelaiDeconnexion->isEnabled()) {
            EditDelaiDeconnexionEdit();
            return true;
        }
        if (AObjet == LabelFinDeconnexionAutomatique) {
            LabelFinDeconnexionAutomatiqueClick();
            return true;
        }
    }
    return TKXFrame::eventFilter(AObjet, AEvent);
}

void TFicheProfilsUtilisateurs::resizeEvent(QResizeEvent* AEvent) {
    TKXFrame::resizeEvent(AEvent);
    Disposer();
}

// Places everything from the current size and from the hidden state of FPanelModif, so a change of
// that state has to be followed by a call, as AfficherBoite does.
void TFicheProfilsUtilisateurs::Disposer() {
    const int h = height();
    DisposerPanneauTitre(PanelGauche, TitreListeProfils, ListeProfilsUtilisateurs,
                         QRect(0, 0, cLargeurGaucheProfils, h));
    // The right side starts at 240 + 10 = 250. In a frame 200 pixels wide the remaining width
    // would be -50, hence the floor at 0 below.
    const int gaucheDroit = cLargeurGaucheProfils + cEcartProfils;
    DisposerPanneauTitre(PanelDroit, PanelTitreAutorisations, DefilementDetails,
                         QRect(gaucheDroit, 0, std::max(0, width() - gaucheDroit), h));
    // Shorter than the boxes and the disconnection group, the details scroll: nothing is cut.
    const int hauteurDetails = cHauteurBoitesProfils + cEcartProfils + cHauteurDeconnexion;
    // The details need 280 + 10 + 56 = 346 pixels. In an area of 300 they scroll, and the width of
    // the vertical bar is taken off, since the horizontal bar is switched off and could not reveal
    // what it covers. The area's height has to be set beforehand, by the call above.
    const bool defile = DefilementDetails->height() < hauteurDetails;
    const int largeurDroit =
        std::max(0, DefilementDetails->width() -
                        (defile ? DefilementDetails->verticalScrollBar()->sizeHint().width() : 0));
    PanelDetailsAutorisations->resize(largeurDroit, std::max(DefilementDetails->height(), hauteurDetails));
    ListeCategorie->setGeometry(0, 0, cLargeurCategories, cHauteurBoitesProfils);
    const int gaucheBoites = cLargeurCategories + cEcartProfils;
    const int largeurBoites = std::max(0, largeurDroit - gaucheBoites);
    for (auto& [b, boite] : FBoites) {
        boite->setGeometry(gaucheBoites, 0, largeurBoites, cHauteurBoitesProfils);
        // The secretariat's note at the bottom of its boxes.
        for (QLabel* l : boite->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == LoadResString(EcrListeProfilsUtilisateurs_RS_NoteSecretariat))
                l->setGeometry(10, cHauteurBoitesProfils - 24, largeurBoites - 20, 18);
    }
    const int hautGeneral = FBoites[bdGeneralites]->HauteurTitre() + 8;
    FPanelModif->move(4, hautGeneral);
    // isHidden() gives the panel's own state even while its box or the whole screen is not shown;
    // isVisible() would then be false for a panel that is due to appear, and the two panels would
    // overlap.
    FPanelModifEtConsult->move(4,
                               FPanelModif->isHidden() ? hautGeneral : hautGeneral + FPanelModif->height());
    GBDeconnexionAutomatique->setGeometry(0, cHauteurBoitesProfils + cEcartProfils, largeurDroit,
                                          cHauteurDeconnexion);
    const int yCase = GBDeconnexionAutomatique->HauteurTitre() + 10;
    CBDeconnexionAutomatique->move(10, yCase);
    // Field and label follow the check box's width: at x = 10 and 200 wide, the field starts at
    // 212 and the label at 260.
    const int xEdit = CBDeconnexionAutomatique->x() + CBDeconnexionAutomatique->width() + 2;
    EditDelaiDeconnexion->setGeometry(xEdit, yCase - 3, 44, 20);
    LabelFinDeconnexionAutomatique->move(xEdit + 48, yCase);
    LabelFinDeconnexionAutomatique->adjustSize();
}

// Zero stands for "no profile" throughout this class. The sign is tested before the conversion to
// size_t, which would turn -1 into a huge index.
uint32_t TFicheProfilsUtilisateurs::GroupeDeLigne(int ALigne) const {
    return ALigne >= 0 && size_t(ALigne) < FProfils.size() ? FProfils[size_t(ALigne)] : 0;
}

void TFicheProfilsUtilisateurs::Actualiser() {
    // This pass covers whatever a pending notice would have asked for, so the waiting redisplay is
    // dropped.
    FActualisation.stop();
    // The row table is replaced before the row count is given to the list, because the painters go
    // through it to find the profile of a row.
    FProfils = TModeleProfilsUtilisateurs::Profils();
    ListeProfilsUtilisateurs->DefinirNombreLignes(int(FProfils.size()), 0, 0);
    const bool details = FModele.DetailsVisibles();
    PanelDetailsAutorisations->setVisible(details);
    DefilementDetails->setVisible(details);
    PanelTitreAutorisations->SetCaption(FModele.TitreAutorisations());
    if (details) {
        FModele.Recharger();
        ListeCategorie->DefinirNombreLignes(int(FModele.CategoriesProfil().size()), 0, 0);
        // Setting the selection from code can call ListeCategorieSurSelection, which ends in
        // Actualiser; the flag makes that handler return at once and so prevents a loop. A
        // negative row clears the selection.
        FChargement = true;
        const int ligne = FModele.LigneCategorie();
        ListeCategorie->Liste()->DefinirSelection(ligne >= 0 ? std::vector<uint32_t>{uint32_t(ligne)}
                                                             : std::vector<uint32_t>{});
        FChargement = false;
        AfficherBoite();
        ChargerCases();
    }
    // The cells are read when drawn, so a renamed profile changes nothing in the list's own state,
    // such as its row count; the repaint has to be asked for.
    ListeProfilsUtilisateurs->Liste()->viewport()->update();
    ListeCategorie->Liste()->viewport()->update();
}

void TFicheProfilsUtilisateurs::AfficherBoite() {
    const TBoiteDroits courante = FModele.BoiteCourante();
    for (auto& [b, boite] : FBoites) boite->setVisible(b == courante);
    TypeGroupeUtilisateurs g;
    TModeleProfilsUtilisateurs::LireProfil(FModele.Profil(), g);
    // The upper panel holds rights that exist for modification profiles alone; for another kind it
    // disappears and Disposer moves the common panel up.
    FPanelModif->setVisible(TModeleProfilsUtilisateurs::EstProfilModification(g.Autorisations));
    Disposer();
}

// Case() is used without a null test because Construire made a box for each entry of the same
// table. The flag is lowered at the end, not restored, so this must not be called from within
// another loading section; Actualiser lowers its own first.
void TFicheProfilsUtilisateurs::ChargerCases() {
    FChargement = true;
    for (const TCaseDroit& c : TModeleProfilsUtilisateurs::CasesDroits()) {
        TKXSkinCheckBox* boite = Case(QString::fromLatin1(c.Nom));
        boite->SetCheckedSansClic(FModele.Cochee(c));
        boite->setEnabled(FModele.Active(c));
    }
    CBDeconnexionAutomatique->SetCheckedSansClic(FModele.DeconnexionAuto());
    EditDelaiDeconnexion->setText(QString::number(FModele.DelaiMinutes()));
    EditDelaiDeconnexion->setEnabled(FModele.DelaiActif());
    FChargement = false;
}

void TFicheProfilsUtilisateurs::CliquerCase(const TCaseDroit& ACase, TKXSkinCheckBox* ABoite) {
    if (FChargement) return;
    FModele.Cliquer(ACase, ABoite->Checked());
    // What the users base holds now, whether the change went through or not.
    ChargerCases();
}

void TFicheProfilsUtilisateurs::Refuser(const QString& AMessage) {
    // An empty message means a refusal without a box.
    if (!AMessage.isEmpty()) MessageSimple(true, AMessage, QString(), MS_Erreur, MS_BoutonsOK);
}

void TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurSelection() {
    std::vector<uint32_t> groupes;
    for (int l : LignesDonneesSelectionnees(ListeProfilsUtilisateurs->Liste()))
        groupes.push_back(GroupeDeLigne(l));
    FModele.SelectionnerProfils(groupes);
    Actualiser();
}

bool TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurRequeteModification(int ALigne) {
    QString message;
    const bool permis = FModele.PeutModifier(GroupeDeLigne(ALigne), message);
    if (!permis) Refuser(message);
    return permis;
}

// Acts on the model's current profile, not on the rows selected in the list. The selection is
// emptied after the deletion because rows move up: once row 2 is gone, the former row 3 stands
// there and would appear selected.
void TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurSuppression() {
    const uint32_t groupe = FModele.Profil();
    if (groupe == 0) return;
    if (MessageSimple(true, TModeleProfilsUtilisateurs::QuestionSuppression(groupe), QString(), MS_Question,
                      MS_BoutonsOuiNon) != MS_ReponseOui)
        return;
    FModele.Supprimer(groupe);
    ListeProfilsUtilisateurs->Liste()->ViderSelection();
    Actualiser();
}

void TFicheProfilsUtilisateurs::ListeCategorieSurSelection() {
    if (FChargement) return;
    for (auto& [b, boite] : FBoites) boite->hide();
    const std::vector<int> lignes = LignesDonneesSelectionnees(ListeCategorie->Liste());
    // With no row or several rows the model keeps its category, and Actualiser then selects that
    // category's row again and shows its box.
    if (lignes.size() == 1) FModele.ChoisirLigneCategorie(lignes.front());
    Actualiser();
}

void TFicheProfilsUtilisateurs::CBDeconnexionAutomatiqueClick() {
    // The model flips its own value instead of reading the check box, which lets a click on the
    // label take the same path although the box has not moved.
    FModele.BasculerDeconnexion();
    ChargerCases();
}

void TFicheProfilsUtilisateurs::LabelFinDeconnexionAutomatiqueClick() {
    if (CBDeconnexionAutomatique->isEnabled()) CBDeconnexionAutomatiqueClick();
}

void TFicheProfilsUtilisateurs::EditDelaiDeconnexionEdit() {
    int minutes = FModele.DelaiMinutes();
    TypeToucheDeValidation fin = tvAucune;
    // The rectangle is in the coordinates of the group box, the field's parent, so both have to go
    // together. On a cancelled input nothing is stored, and ChargerCases shows the former delay
    // again.
    if (SaisirEntierDansRect(GBDeconnexionAutomatique, EditDelaiDeconnexion->geometry(), false,
                             TModeleProfilsUtilisateurs::DelaiMinimum,
                             TModeleProfilsUtilisateurs::DelaiMaximum, true, true, ValidationParEntree, fin,
                             minutes))
        FModele.ModifierDelai(minutes);
    ChargerCases();
}

void TFicheProfilsUtilisateurs::EditerNom(int ALigne) {
    TTarquoStringList* liste = ListeProfilsUtilisateurs->Liste();
    // On the creation row there is no profile to read: group 0 goes to EnregistrerNom with the
    // text typed, starting from an empty one. On another row, a profile that can no longer be read
    // ends the edit before any input.
    const bool creation = ALigne + liste->FixedRows() == liste->LigneCreation();
    const uint32_t groupe = creation ? 0 : GroupeDeLigne(ALigne);
    TypeGroupeUtilisateurs g;
    if (!creation && !TModeleProfilsUtilisateurs::LireProfil(groupe, g)) return;
    QString texte = creation ? QString() : g.Nom;
    TypeToucheDeValidation fin = tvAucune;
    const int colonne = liste->GetRangAfficheColParNum(1) - 1;
    if (!SaisirTexteDansCellule(liste, colonne, ALigne + liste->FixedRows(),
                                TModeleProfilsUtilisateurs::LongueurNomMaximum, true, true,
                                ValidationParEntree, fin, texte))
        return;
    QString message;
    if (!FModele.EnregistrerNom(groupe, texte, message)) Refuser(message);
    // Runs after a refusal too, so that the list shows the stored name and not the rejected one.
    Actualiser();
}

void TFicheProfilsUtilisateurs::EditerGenre(int ALigne) {
    const uint32_t groupe = GroupeDeLigne(ALigne);
    // A kind that cannot be changed ends the click without a message or question.
    if (!TModeleProfilsUtilisateurs::GenreModifiable(groupe)) return;
    if (MessageSimple(true, LoadResString(EcrListeProfilsUtilisateurs_RS_ConfirmerModification), QString(),
                      MS_Question, MS_BoutonsOuiNon) != MS_ReponseOui)
        return;
    FModele.BasculerGenre(groupe);
    // The categories depend on the profile's kind, so the box on view may not exist for the new
    // one; Actualiser shows the right box again.
    for (auto& [b, boite] : FBoites) boite->hide();
    Actualiser();
}

}  // namespace orv
