/*
 * Builds a list of users from the users base, shows it in a modal window and writes the user's
 * choice back as group assignments in one planning. The two entry functions at the end run the
 * same sequence: construct the window, fill its rows, lay out the columns, then show it with a
 * validation callback. The rows must come before the layout, which takes the window's height from
 * their number, and the layout before the display, which places the window by its final size.
 * FSelection holds the rows throughout; the administrators' usage records the choice in their
 * ticks, the other usage in the list's selected rows. The fill and validation functions work on
 * plain data, without the window.
 */
#include "admin/selection/EcranSelection.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/TraitementsBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

constexpr int cHauteurLigneSelec = 17;
constexpr int cHauteurBoutonsSelec = 30;

// The users in the order of their logins: each number's rank (1-based).
std::vector<std::pair<uint32_t, uint32_t>> UtilisateursParLoginSelec(TXiUtilisateur& AUtilisateurs) {
    // Whole records are kept beside the numbers so that the sort can compare logins without
    // reading the base again. A user who cannot be read is dropped here.
    std::vector<std::pair<uint32_t, TypeUtilisateur>> lignes;
    for (uint32_t n : AUtilisateurs.ListeNumeros()) {
        TypeUtilisateur u;
        if (AUtilisateurs.EssayerLireArticle(n, u)) lignes.emplace_back(n, u);
    }
    // Stable, so users whose logins compare equal keep the order of ListeNumeros.
    std::stable_sort(lignes.begin(), lignes.end(), [](const auto& a, const auto& b) {
        return a.second.LoginUtilisateur.ComparerAvec(b.second.LoginUtilisateur) < 0;
    });
    std::vector<std::pair<uint32_t, uint32_t>> rangs;
    // Ranks are given before the callers filter, so the rows they keep can have gaps in NoTri; its
    // order is what counts. Users 7 "b", 3 "a" and 5 "c" give (3,1), (7,2), (5,3).
    uint32_t rang = 0;
    for (const auto& [n, u] : lignes) rangs.emplace_back(n, ++rang);
    return rangs;
}

// The supervisor and the guest never show: the first administers everything already, the
// second only consults.
bool EstUtilisateurInterneSelec(const TXiUtilisateur& AUtilisateurs, uint32_t ANumero,
                                const TypeUtilisateur& AU) {
    // Either sign is enough: the number the base reserves, or what the record itself says.
    return ANumero == AUtilisateurs.NumeroSuperviseur() || ANumero == AUtilisateurs.NumeroInvite() ||
           TXiUtilisateur::EstSuperUtilisateur(AU) || AU.GenreUtilisateur == GU_Invite;
}

QImage ImageCocheSelec() {
    std::unique_ptr<TGraphique> g =
        ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("COCHEVERTE"));
    // The transparent colour is set before the image is taken; the graphic is freed on return and
    // the image goes out by value.
    g->Transparent = true;
    g->CouleurTransparente = clFuchsia;
    return g->ImageAffichable();
}

}  // namespace

// --- the rows

void TXiSelec::Ajouter(const TypeSelec& ARow) {
    // Finds the first row with a greater NoTri, so the vector stays sorted and an equal rank goes
    // after those already there. With ranks 2 and 5, adding 4 inserts at index 1.
    const auto place =
        std::upper_bound(FLignes.begin(), FLignes.end(), ARow,
                         [](const TypeSelec& a, const TypeSelec& b) { return a.NoTri < b.NoTri; });
    FLignes.insert(place, ARow);
}

void TXiSelec::Basculer(int ARang) {
    // A rank outside the rows is ignored.
    if (ARang >= 0 && ARang < Nombre()) FLignes[size_t(ARang)].EstCoche = !FLignes[size_t(ARang)].EstCoche;
}

std::vector<TypeSelec> TXiSelec::ParElement() const {
    // Sorts a copy: FLignes has to stay in NoTri order, because ParTri indexes it directly.
    std::vector<TypeSelec> r = FLignes;
    std::sort(r.begin(), r.end(),
              [](const TypeSelec& a, const TypeSelec& b) { return a.NoElement < b.NoElement; });
    return r;
}

bool RemplirSelectionAdministrateurs(TXiSelec& ASelection, uint32_t AProfilServeur, QString& AMessage,
                                     QString& ATitre) {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    // Stays 0 when the groups' service is absent, so the test below returns before groupes is
    // dereferenced.
    const uint32_t groupeAdmin = groupes ? groupes->NumeroGroupeAdministration() : 0;
    AMessage = LoadResString(EcranSelection_RS_PasAdministrateur);
    // An empty title on the early return is what makes TEcranSelec::Remplir stay silent; the title
    // is set further down, when the group exists but no user qualifies.
    ATitre.clear();
    if (!utilisateurs || !affectations || groupeAdmin == 0 || !groupes->ArticleExiste(groupeAdmin))
        return false;
    for (const auto& [n, rang] : UtilisateursParLoginSelec(*utilisateurs)) {
        TypeUtilisateur u;
        utilisateurs->EssayerLireArticle(n, u);
        if (!u.AdminPotentiel || EstUtilisateurInterneSelec(*utilisateurs, n, u)) continue;
        TypeAffectationUtilisateur a;
        const uint32_t affectation = affectations->ChercherAffectation(n, AProfilServeur, a);
        // Someone who already has another group in this planning is left out, so ticking cannot
        // move him from it. Those who remain have no assignment (unticked) or the administrators'
        // group (ticked).
        if (affectation != 0 && a.NumeroGroupeUtilisateurs != groupeAdmin) continue;
        ASelection.Ajouter({n, rang, affectation != 0});
    }
    if (ASelection.Nombre() > 0) return true;
    ATitre = LoadResString(EcranSelection_RS_AffectationImpossible);
    return false;
}

bool RemplirSelectionUtilisateursGroupe(TXiSelec& ASelection, uint32_t AGroupe, uint32_t AProfilServeur,
                                        QString& AMessage, QString& ATitre) {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    TypeGroupeUtilisateurs groupe;
    // The tests run in this order so that groupe is filled before its rights are read. A group
    // that cannot be read counts as an ordinary one.
    const bool admin =
        groupes && groupes->EssayerLireArticle(AGroupe, groupe) && groupe.Autorisations == GA_Admin;
    AMessage = LoadResString(admin ? EcranSelection_RS_PasAdministrateur : EcranSelection_RS_PasUtilisateur);
    ATitre = LoadResString(EcranSelection_RS_AffectationImpossible);
    if (!utilisateurs || !affectations) return false;
    for (const auto& [n, rang] : UtilisateursParLoginSelec(*utilisateurs)) {
        TypeUtilisateur u;
        utilisateurs->EssayerLireArticle(n, u);
        if (EstUtilisateurInterneSelec(*utilisateurs, n, u) || (admin && !u.AdminPotentiel)) continue;
        TypeAffectationUtilisateur a;
        // An assignment to any group of this planning excludes the user, AGroupe included. The
        // rows stay unticked because this usage reads the list's selection instead.
        if (affectations->ChercherAffectation(n, AProfilServeur, a) != 0) continue;
        ASelection.Ajouter({n, rang, false});
    }
    return ASelection.Nombre() > 0;
}

void ValiderSelectionAdministrateurs(const TXiSelec& ASelection, uint32_t AProfilServeur) {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
    const uint32_t groupeAdmin = groupes ? groupes->NumeroGroupeAdministration() : 0;
    if (!utilisateurs || !affectations || groupeAdmin == 0) return;
    // A refused change is the services' to report: the window only asks.
    for (const TypeSelec& s : ASelection.ParElement()) {
        // The base is asked again, since the user may have gone after the rows were built.
        if (!utilisateurs->ArticleExiste(s.NoElement)) continue;
        // The tick is sent as it stands, also for a user who was already in the group when the
        // window opened.
        if (s.EstCoche) {
            TraitementAffecterGroupe(s.NoElement, groupeAdmin, AProfilServeur);
            continue;
        }
        // The assignment is looked up afresh instead of trusting the first tick: a user who has
        // meanwhile been given another group keeps it.
        TypeAffectationUtilisateur a;
        const uint32_t affectation = affectations->ChercherAffectation(s.NoElement, AProfilServeur, a);
        if (affectation != 0 && a.NumeroGroupeUtilisateurs == groupeAdmin)
            TraitementSupprimerAffectation(affectation);
    }
}

void ValiderSelectionUtilisateursGroupe(const std::vector<uint32_t>& AUtilisateurs, uint32_t AGroupe,
                                        uint32_t AProfilServeur) {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    if (!utilisateurs) return;
    for (uint32_t n : AUtilisateurs)
        if (utilisateurs->ArticleExiste(n)) TraitementAffecterGroupe(n, AGroupe, AProfilServeur);
}

QPoint PlacerEcranSelec(const QRect& AAncre, const QSize& ATaille, const QRect& AEcran,
                        const QPoint& ADepart) {
    // The axes are settled separately, and one whose anchor test fails keeps ADepart's coordinate.
    QPoint p = ADepart;
    // Computed from top plus height and left plus width, because QRect's bottom() and right() give
    // one less.
    const int basEcran = AEcran.top() + AEcran.height(), droiteEcran = AEcran.left() + AEcran.width();
    if (AAncre.top() > 0) {
        // On a screen 768 high, a window of 300 with the anchor's top at 100 opens at 88. With the
        // top at 600 it would end at 588 + 300 = 888, so it is centred at (768 - 300) / 2 = 234.
        p.setY(AAncre.top() - 12);
        if (p.y() + ATaille.height() > basEcran)
            p.setY(AEcran.top() + (AEcran.height() - ATaille.height()) / 2);
    }
    // A negative left, as on a monitor left of the main one, still counts as an anchor, unlike a
    // negative top. On a screen 1024 wide, with an anchor at 700 of width 200 and a window of 250,
    // the right side would reach 1150, so the window goes to 700 - 250 = 450.
    if (AAncre.left() != 0) {
        const int droiteAncre = AAncre.left() + AAncre.width();
        if (droiteAncre + ATaille.width() <= droiteEcran)
            p.setX(droiteAncre);
        else if (AAncre.left() - ATaille.width() > 0)
            p.setX(AAncre.left() - ATaille.width());
        else
            p.setX(AEcran.left() + (AEcran.width() - ATaille.width()) / 2);
    }
    return p;
}

// --- the window

TEcranSelec::TEcranSelec(TypeUsage AUsage, uint32_t AProfilServeur, uint32_t AGroupe)
    : TKXSkinFormArrondie(nullptr), FUsage(AUsage), FProfilServeur(AProfilServeur), FGroupe(AGroupe) {
    setObjectName(QStringLiteral("EcranSelec"));
    SetCaption(LoadResString(EcranSelection_RS_Utilisateurs));
    SetFermer(false);
    SetAide(false);
    FCocheVerte = ImageCocheSelec();
    ListeSelection = new TKXSkinListe(Client());
    ListeSelection->setObjectName(QStringLiteral("ListeSelection"));
    ListeSelection->SetEvenements(this);
    ListeSelection->SetScrollBars(false, true);
    TTarquoStringList* liste = ListeSelection->Liste();
    liste->SetDefaultRowHeight(cHauteurLigneSelec);
    liste->SetFixedCols(0);
    PanelBoutons = new QWidget(Client());
    PanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
    auto bouton = [this](const char* ANom, const TResourceString& ACaption) {
        auto* b = new TKXbsSkinButton(PanelBoutons);
        b->setObjectName(QString::fromLatin1(ANom));
        b->UseSkinSize = false;
        b->resize(75, 25);
        b->SetCaption(LoadResString(ACaption));
        return b;
    };
    BoutonAnnuler = bouton("BoutonAnnuler", EcranSelection_RS_Fermer);
    BoutonAnnuler->Cancel = true;
    // Closes directly, without going through FValidation, so nothing is written to the base.
    BoutonAnnuler->OnClick = [this] { done(mrCancel); };
    BoutonValider = bouton("BoutonValider", EcranSelection_RS_Valider);
    BoutonValider->OnClick = [this] { BoutonValiderClick(); };
    // Applied once the list and the buttons exist, so the skin is given the complete window.
    if (Ref<IGestionSkin> gestion = GestionSkin()) gestion->AppliquerSkin(this, 0);
    hide();
}

TEcranSelec::~TEcranSelec() {
    // The list may still paint while the window goes: it forgets its owner.
    ListeSelection->SetEvenements(nullptr);
}

bool TEcranSelec::Remplir() {
    // The fill functions add to FSelection without clearing it: a second call on the same window
    // would list the users twice.
    QString message, titre;
    const bool lignes =
        FUsage == TypeUsage::Administrateurs
            ? RemplirSelectionAdministrateurs(FSelection, FProfilServeur, message, titre)
            : RemplirSelectionUtilisateursGroupe(FSelection, FGroupe, FProfilServeur, message, titre);
    if (!lignes && (FUsage == TypeUsage::UtilisateursGroupe || !titre.isEmpty()))
        MessageSimple(true, message, titre, MS_Information, MS_BoutonsOK);
    return lignes;
}

void TEcranSelec::InitialiserColonnes() {
    TTarquoStringList* liste = ListeSelection->Liste();
    const bool admin = FUsage == TypeUsage::Administrateurs;
    // The administrators' list has one title row, the users' list none. FixedRows is therefore the
    // offset between a list row and a rank in FSelection, and the methods below add or subtract
    // it.
    liste->SetFixedRows(admin ? 1 : 0);
    // Multiple selection goes with the users' list, whose choice is the selected rows; the
    // administrators' list uses its ticks.
    liste->SetTarquoOptions(TTarquoOptions(OptT(AvecModification) | (admin ? 0 : OptT(AvecMultiSelec))));
    const auto titre = [this](TTarquoStringList* l, int c, int, QRect& r, TListTarquoDrawState) {
        DessinerTitre(l, c, r);
    };
    const auto cellule = [this](TTarquoStringList* l, int c, int r0, QRect& r, TListTarquoDrawState e) {
        DessinerCellule(l, c, r0, r, e);
    };
    const auto edition = [this](TTarquoStringList* l, int, int ARow, TypeToucheDeValidation&,
                                bool& AContinuer) {
        // The edit event serves as an action on the row: the edit is told not to go on and the
        // rank is passed along. With one title row, list row 3 is rank 2.
        AContinuer = false;
        ModifierLigne(ARow - l->FixedRows());
    };
    const std::vector<int> largeurs = admin ? std::vector<int>{45, 150, 150} : std::vector<int>{150, 150};
    for (size_t i = 0; i < largeurs.size(); ++i)
        ListeSelection->AjouterColonneAvecMethodes(QString::number(i + 1), largeurs[i], titre, {}, cellule,
                                                   edition, {});
    int largeur = 0;
    for (int l : largeurs) largeur += l;
    // Room for the vertical scroll bar is reserved even when the rows all fit.
    largeur += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // At most 20 rows set the height, title included; beyond that the list scrolls. Five
    // administrators give 6 rows, so 6 * 18 + 4 + 30 = 142; forty users give 20 * 18 + 34 = 394.
    const int lignes = std::min(FSelection.Nombre() + liste->FixedRows(), 20);
    SetClientWidth(largeur);
    SetClientHeight(lignes * (cHauteurLigneSelec + 1) + 4 + cHauteurBoutonsSelec);
    // Reads the client height just set above, so the list and the button strip share it exactly.
    ListeSelection->setGeometry(0, 0, largeur, Client()->height() - cHauteurBoutonsSelec);
    PanelBoutons->setGeometry(0, Client()->height() - cHauteurBoutonsSelec, largeur, cHauteurBoutonsSelec);
    // The buttons are 75 wide and placed 78 apart, which leaves 3 between them and 3 at the right
    // edge.
    BoutonValider->move(largeur - 2 * 78, 3);
    BoutonAnnuler->move(largeur - 78, 3);
}

void TEcranSelec::DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter& p = *AListe->Canvas();
    p.setBrush(AListe->FixedColor());
    p.fillRect(ARect, AListe->FixedColor());
    if (ACol == 0) {
        p.drawImage(ARect.left() + (ARect.width() - FCocheVerte.width()) / 2,
                    ARect.top() + (ARect.height() - FCocheVerte.height()) / 2, FCocheVerte);
        return;
    }
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    DessinerTexteDansRect(p, ARect, LoadResString(ACol == 1 ? EcranSelection_RS_Code : EcranSelection_RS_Nom),
                          ftCentre | ftCentreVertical);
    // The painter belongs to the list, so the bold is taken off again before other cells are drawn
    // with it.
    f.setBold(false);
    p.setFont(f);
}

void TEcranSelec::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect, uint8_t) {
    QPainter& p = *AListe->Canvas();
    const int rang = ARow - AListe->FixedRows();
    if (rang < 0 || rang >= FSelection.Nombre()) return;
    const TypeSelec& s = FSelection.ParTri(rang);
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    TypeUtilisateur u;
    // The user is read at each drawing instead of being stored in the row. One who has gone leaves
    // his text empty, and existe also guards the use of utilisateurs below.
    const bool existe = utilisateurs && utilisateurs->EssayerLireArticle(s.NoElement, u);
    // Shifts the administrators' columns so that -1 is the tick, 0 the login and 1 the name; the
    // users' list has no tick column and starts at 0.
    const int colonneTexte = FUsage == TypeUsage::Administrateurs ? ACol - 1 : ACol;
    if (colonneTexte < 0) {
        p.fillRect(ARect, p.brush());
        if (s.EstCoche)
            p.drawImage(ARect.left() + (ARect.width() - FCocheVerte.width()) / 2,
                        ARect.top() + (ARect.height() - FCocheVerte.height()) / 2, FCocheVerte);
        return;
    }
    QString texte;
    if (existe)
        texte = colonneTexte == 0                      ? u.LoginUtilisateur.VersChaine()
                : FUsage == TypeUsage::Administrateurs ? u.Nom
                                                       : utilisateurs->LibelleUtilisateur(s.NoElement);
    DessinerTexteCellule(p, ARect, 3, 2, texte, ftGauche);
}

int TEcranSelec::AfficherSelection(const QRect& AAncre, std::function<bool()> AValidation) {
    // Starts with no row selected, so validating the users' list without choosing anyone assigns
    // nobody.
    ListeSelection->Liste()->ViderSelection();
    ListeSelection->DefinirNombreLignes(FSelection.Nombre(), 0, 0);
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const QRect zone = ecran ? ecran->geometry() : QRect(0, 0, 1024, 768);
    // size() must already be final here, hence InitialiserColonnes first; pos() is the fallback
    // for an axis the anchor does not settle.
    move(PlacerEcranSelec(AAncre, size(), zone, pos()));
    // Stored before ShowModal, because BoutonValiderClick calls it while the window is running.
    FValidation = std::move(AValidation);
    return ShowModal();
}

void TEcranSelec::ModifierLigne(int ARang) {
    if (ARang < 0 || ARang >= FSelection.Nombre()) return;
    if (FUsage == TypeUsage::Administrateurs) {
        FSelection.Basculer(ARang);
        // Redraws just the row whose tick changed, going back from rank to list row.
        ListeSelection->Liste()->InvaliderLigne(ARang + ListeSelection->Liste()->FixedRows());
        return;
    }
    // In the users' list a modified cell validates the selection at once.
    BoutonValiderClick();
}

std::vector<uint32_t> TEcranSelec::UtilisateursSelectionnes() const {
    std::vector<uint32_t> r;
    const TTarquoStringList* liste = ListeSelection->Liste();
    for (int rang = 0; rang < FSelection.Nombre(); ++rang)
        if (liste->EstLigneSelectionnee(uint32_t(rang + liste->FixedRows())))
            r.push_back(FSelection.ParTri(rang).NoElement);
    return r;
}

void TEcranSelec::BoutonValiderClick() {
    // A callback that answers false keeps the window open; without a callback the validation is
    // accepted.
    if (FValidation && !FValidation()) return;
    done(mrOk);
}

namespace {

// The anchor: the control's size, at the screen point of (left, top) taken in the control's
// own coordinates, as the window has always placed itself.
QRect AncreSelec(QWidget* AControle) {
    // A null rectangle has top and left at 0, so PlacerEcranSelec leaves the window where it was.
    if (!AControle) return {};
    return QRect(AControle->mapToGlobal(AControle->pos()), AControle->size());
}

}  // namespace

bool ChoisirAdministrateurs(QWidget* AControle, uint32_t AProfilServeur, bool ADroite) {
    TEcranSelec fenetre(TEcranSelec::TypeUsage::Administrateurs, AProfilServeur, 0);
    if (!fenetre.Remplir()) return false;
    fenetre.InitialiserColonnes();
    QRect ancre = AncreSelec(AControle);
    // Moving the anchor by the window's width makes the window end level with the control's right
    // edge. For a control at 600 of width 100 and a window of 250, the anchor moves to 350, its
    // right side to 450, and the window covers 450 to 700. A null anchor is left alone, or its
    // left would no longer be 0 and would count as a position.
    if (!ADroite && !ancre.isNull()) ancre.moveLeft(ancre.left() - fenetre.width());
    // The callback may hold the local window by reference: it runs inside this modal call, before
    // the window is destroyed.
    return fenetre.AfficherSelection(ancre, [&fenetre, AProfilServeur] {
        ValiderSelectionAdministrateurs(fenetre.Selection(), AProfilServeur);
        return true;
    }) == mrOk;
}

bool ChoisirUtilisateursGroupe(QWidget* AListe, uint32_t AGroupe, uint32_t AProfilServeur) {
    TEcranSelec fenetre(TEcranSelec::TypeUsage::UtilisateursGroupe, AProfilServeur, AGroupe);
    if (!fenetre.Remplir()) {
        fenetre.setResult(mrCancel);
        return false;
    }
    fenetre.InitialiserColonnes();
    return fenetre.AfficherSelection(AncreSelec(AListe), [&fenetre, AGroupe, AProfilServeur] {
        // The selected rows are read at the moment of validation, while the list is still alive.
        ValiderSelectionUtilisateursGroupe(fenetre.UtilisateursSelectionnes(), AGroupe, AProfilServeur);
        return true;
    }) == mrOk;
}

}  // namespace orv
