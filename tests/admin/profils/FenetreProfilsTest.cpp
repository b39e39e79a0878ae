// The usage profiles and the assignments through the real administration window against the
// controller's stand-in: each change reaches the stand-in's users base, then this server's copy
// through the change orders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "admin/plannings/ListeProfilsServeur.h"
#include "admin/users/FicheListesAffectationUtilisateurs.h"
#include "admin/users/FicheProfilsUtilisateurs.h"
#include "model/interfaces/TraitementsBaseUtilisateurs.h"
#include "peers/BancFenetreServeur.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/SkinListe.h"

using namespace orv;
using namespace orv::test;

namespace {

// Only the press is sent, with no release. sendEvent delivers it synchronously to the given
// widget, whatever holds the focus, so its effect is in place when this returns, and the event can
// live on the stack.
void TaperToucheFenetre(QWidget* AEdit, int ATouche, const QString& ATexte = {}) {
    QKeyEvent pression(QEvent::KeyPress, ATouche, Qt::NoModifier, ATexte);
    QApplication::sendEvent(AEdit, &pression);
}

// The next in-place input gets ATexte over its selected start text, then Enter: looked for
// on the loop until it opens (its own loop runs the timer).
void SaisirEnPlace(const QString& ATexte) {
    // The timer has no parent and frees itself once it has typed. Until an input opens it goes on
    // polling every 10 ms, so each call must come just before the click that opens the input it is
    // meant for.
    auto* minuterie = new QTimer;
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, ATexte] {
        auto* e = dynamic_cast<QLineEdit*>(ControleDynamiqueEnregistre());
        if (!e || !e->isVisible()) return;
        // Stopped before the first key: a tick that ran while the keys are being handled would
        // otherwise type the text a second time.
        minuterie->stop();
        minuterie->deleteLater();
        e->selectAll();
        // Qt's key codes match the Latin-1 capitals, hence toUpper: 'é' gives U+00C9, which is
        // Qt::Key_Eacute, and '9' gives 0x39, which is Qt::Key_9. The text argument keeps the case
        // as written, and it is what the line edit inserts.
        for (QChar c : ATexte) TaperToucheFenetre(e, c.toUpper().unicode(), QString(c));
        TaperToucheFenetre(e, Qt::Key_Return, QStringLiteral("\r"));
    });
    minuterie->start();
}

// QTest takes points relative to the widget it is given, here the viewport, so the cell's screen
// rectangle is mapped back to it. ARow is a row of the whole grid: a caller holding a data row
// adds FixedRows() first.
QPoint CentreCellule(TTarquoStringList* AListe, int ACol, int ARow) {
    return AListe->viewport()->mapFromGlobal(AListe->RectCelluleEcran(ACol, ARow).center());
}

// The window's screen of that class (the screens carry no meta-object).
template <class F>
F* FicheDeLaFenetre(QWidget* AConteneur) {
    // Searches all depths and returns the first match. With no screen of that class it gives null,
    // which the callers assert against before using it.
    for (QWidget* w : AConteneur->findChildren<QWidget*>())
        if (auto* f = dynamic_cast<F*>(w)) return f;
    return nullptr;
}

// An unknown name gives a default-constructed record, so callers waiting for a creation test its
// Ident against 0.
TypeGroupeUtilisateurs GroupeNomme(TBaseXiUtilisateurs& ABase, const QString& ANom) {
    TypeGroupeUtilisateurs g;
    const uint32_t n = ABase.Groupes()->ChercherParNom(ANom);
    if (n) ABase.Groupes()->EssayerLireArticle(n, &g);
    return g;
}

// Takes and returns identifiers, and turns them into record numbers inside the base it is given.
// The same call can thus be made on the controller's base and on the server's copy, and the
// results compared, without their numbers having to agree. 0 means that the user, the planning or
// the assignment is absent.
uint32_t GroupeAffecteFenetre(TBaseXiUtilisateurs& ABase, uint32_t AIdentUtilisateur,
                              uint32_t AIdentPlanning) {
    const uint32_t u = ABase.Utilisateurs()->NumeroParIdent(AIdentUtilisateur);
    const uint32_t p = ABase.ProfilsServeur()->NumeroParIdent(AIdentPlanning);
    TypeAffectationUtilisateur a;
    if (!u || !p || !ABase.Affectations()->ChercherAffectation(u, p, a)) return 0;
    return ABase.Groupes()->IdentParNumero(a.NumeroGroupeUtilisateurs);
}

}  // namespace

TEST(FenetreProfils, AProfileMadeAndChangedThenAUserAssignedMovedAndRemovedThroughTheWindow) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    TControleurEssai& controleur = *t.b.Controleur;
    TBaseXiUtilisateurs& maitre = controleur.Base();
    // A fixture user of the stand-in's base, which the server's copy hears of.
    uint32_t identDupont = 0;
    // The change goes through the controller rather than straight into its base, so that it is
    // also passed on to the server's copy.
    controleur.AppliquerChangements([&](TChangementsBaseUtilisateursEssai& c) {
        TypeUtilisateur u;
        c.Base.Utilisateurs()->InitialiserArticle(&u);
        u.GenreUtilisateur = GU_Standard;
        u.Nom = u"Dupont"_qs;
        u.LoginUtilisateur.DepuisChaine(u"dupont"_qs);
        // Ajouter returns the new record's number. The identifier is what the test keeps, since it
        // has to find the same user in both bases.
        identDupont = c.Base.Utilisateurs()->IdentParNumero(c.Ajouter(*c.Base.Utilisateurs(), u));
    });
    ASSERT_TRUE(AttendreQue(
        [&] { return GetBaseXiUtilisateurs()->Utilisateurs()->NumeroParIdent(identDupont) != 0; }));

    // --- the profiles: created from the creation row ---
    ASSERT_TRUE(AttendreQue([&] { return t.Fenetre->SkinPanelArrondi->height() > 200; }));
    // The window must have its layout before a tab is shown and cells are clicked, hence the wait
    // on the panel's height just above.
    t.Fenetre->AfficherOnglet(u"UTLS"_qs, u"LST_PRF_UTIL"_qs, true);
    auto* profils = FicheDeLaFenetre<TFicheProfilsUtilisateurs>(t.Fenetre->SkinPanelArrondi);
    ASSERT_NE(profils, nullptr);
    TTarquoStringList* liste = profils->ListeProfilsUtilisateurs->Liste();
    // Armed before the click: the in-place input runs its own loop, so the text has to be waiting
    // already when the click opens it.
    SaisirEnPlace(u"Scolarité"_qs);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, CentreCellule(liste, 0, liste->LigneCreation()));
    // Waits for both bases, as the profile reaches the controller's first and the copy afterwards.
    ASSERT_TRUE(AttendreQue([&] {
        return GroupeNomme(maitre, u"Scolarité"_qs).Ident != 0 &&
               GroupeNomme(*GetBaseXiUtilisateurs(), u"Scolarité"_qs).Ident != 0;
    }));
    // A snapshot taken at creation. Its Ident serves to the end of the test, while the rights,
    // kind and delay changed below are read again from the bases.
    const TypeGroupeUtilisateurs cree = GroupeNomme(maitre, u"Scolarité"_qs);
    EXPECT_EQ(cree.Autorisations, GA_Modif);
    EXPECT_EQ(OctetsEnDroits(cree.Droits), DroitsParDefautModification);
    // The screen works on the server's copy, so the profile's number is looked up there, and
    // afresh at each call.
    const auto numeroCopie = [&] { return GetBaseXiUtilisateurs()->Groupes()->NumeroParIdent(cree.Ident); };
    // GroupeDeLigne gives 0 past the last profile, which ends the search; -1 means the profile is
    // not listed yet. The result leaves out the fixed rows, so FixedRows() is added wherever it
    // becomes a grid row.
    const auto ligneDuProfil = [&] {
        for (int l = 0; profils->GroupeDeLigne(l) != 0; ++l)
            if (profils->GroupeDeLigne(l) == numeroCopie()) return l;
        return -1;
    };
    ASSERT_TRUE(AttendreQue([&] { return ligneDuProfil() >= 0; }));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      CentreCellule(liste, 0, ligneDuProfil() + liste->FixedRows()));
    ASSERT_EQ(profils->Modele().Profil(), numeroCopie());

    // --- a right unticked, then ticked again ---
    const auto stocke = [&](TBaseXiUtilisateurs& ABase) {
        return OctetsEnDroits(GroupeNomme(ABase, u"Scolarité"_qs).Droits);
    };
    TKXSkinCheckBox* exclusif = profils->Case(u"SBActiverUsageExclusif1"_qs);
    // Right 1 is the one behind this box. The wait needs both the copy's right and the box to have
    // changed, which shows the new state going all the way round and staying on the screen.
    exclusif->SetChecked(false);
    ASSERT_TRUE(
        AttendreQue([&] { return !stocke(*GetBaseXiUtilisateurs()).Contient(1) && !exclusif->Checked(); }));
    EXPECT_FALSE(stocke(maitre).Contient(1));
    EXPECT_FALSE(stocke(maitre).Contient(27));  // the automatic placement went with it
    EXPECT_FALSE(profils->Case(u"SBPlacementAutomatique1"_qs)->isEnabled());
    // Ticking it again brings back right 1 and enables the placement box. Whether right 27 also
    // comes back is not checked here.
    exclusif->SetChecked(true);
    ASSERT_TRUE(
        AttendreQue([&] { return stocke(*GetBaseXiUtilisateurs()).Contient(1) && exclusif->Checked(); }));
    EXPECT_TRUE(stocke(maitre).Contient(1));
    EXPECT_TRUE(profils->Case(u"SBPlacementAutomatique1"_qs)->isEnabled());

    // --- the delay: automatic disconnection on, then 9999 minutes ---
    profils->CBDeconnexionAutomatique->SetChecked(true);
    // The delay's edit is enabled only once automatic disconnection is on, and a disabled widget
    // does not react to the click that should open its input.
    ASSERT_TRUE(AttendreQue([&] {
        return GroupeNomme(*GetBaseXiUtilisateurs(), u"Scolarité"_qs).DeconnexionAuto &&
               profils->EditDelaiDeconnexion->isEnabled();
    }));
    SaisirEnPlace(u"9999"_qs);
    QTest::mouseClick(profils->EditDelaiDeconnexion, Qt::LeftButton);
    // The delay is typed in minutes and stored in seconds: 9999 x 60 = 599940.
    ASSERT_TRUE(AttendreQue(
        [&] { return GroupeNomme(*GetBaseXiUtilisateurs(), u"Scolarité"_qs).DelaiDeconnexion == 599940u; }));
    EXPECT_EQ(GroupeNomme(maitre, u"Scolarité"_qs).DelaiDeconnexion, 599940u);
    EXPECT_TRUE(GroupeNomme(maitre, u"Scolarité"_qs).DeconnexionAuto);

    // --- the kind: a double click on it, and Yes ---
    t.Messages->Messages.clear();
    // Column 1 holds the profile's kind. The row is looked up again, as the list may have been
    // refreshed since the first click.
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {},
                       CentreCellule(liste, 1, ligneDuProfil() + liste->FixedRows()));
    ASSERT_TRUE(AttendreQue(
        [&] { return GroupeNomme(*GetBaseXiUtilisateurs(), u"Scolarité"_qs).Autorisations == GA_Consult; }));
    // value(0) gives an empty string when nothing was asked, so a missing question fails the
    // comparison instead of reading outside the list.
    EXPECT_EQ(t.Messages->Messages.value(0), u"Confirmez-vous cette modification ?"_qs);
    EXPECT_EQ(GroupeNomme(maitre, u"Scolarité"_qs).Autorisations, GA_Consult);
    // Exclusive use belongs to the modification profiles' boxes, so it must disappear once the
    // profile has become a consultation one.
    ASSERT_TRUE(AttendreQue([&] { return !profils->Case(u"SBActiverUsageExclusif1"_qs)->isVisible(); }));
    EXPECT_TRUE(profils->PanelTitreAutorisations->GetCaption().endsWith(u"Type CONSULT"_qs));

    // --- the assignments: the planning, then the chooser adds Dupont to "Scolarité" ---
    t.Fenetre->AfficherOnglet(u"UTLS"_qs, u"AFF_UTL"_qs, true);
    auto* affectations = FicheDeLaFenetre<TFicheListesAffectationUtilisateurs>(t.Fenetre->SkinPanelArrondi);
    ASSERT_NE(affectations, nullptr);
    // Tall enough for every row to be under the pointer without scrolling.
    affectations->resize(900, 1200);
    std::vector<uint32_t> choix;
    // Takes the place of the chooser's dialog: it notes the profile asked for, then assigns Dupont
    // through the same service call. The user's number is looked up in the server's copy, the base
    // that call is given its numbers from.
    affectations->ChoisirUtilisateurs = [&](QWidget*, uint32_t AGroupe, uint32_t AProfil) {
        choix.push_back(AGroupe);
        return TraitementAffecterGroupe(GetBaseXiUtilisateurs()->Utilisateurs()->NumeroParIdent(identDupont),
                                        AGroupe, AProfil);
    };
    TTarquoStringList* plannings = affectations->ListeProfilsServeur->Liste();
    ASSERT_GE(plannings->RowCount() - plannings->FixedRows(), 1);
    QTest::mouseClick(plannings->viewport(), Qt::LeftButton, {},
                      CentreCellule(plannings, 0, plannings->FixedRows()));
    // A reference to the screen's live model: its rows change with each refresh, so the functions
    // below search it again at each call rather than keep a row.
    const TModeleAffectationUtilisateurs& m = affectations->Modele();
    ASSERT_NE(m.IdentPlanning(), 0u);
    const uint32_t identPlanning = m.IdentPlanning();
    // Headings and users share one list of rows, and only the headings are compared by profile
    // name. The index returned is the model's, without the grid's fixed rows.
    const auto ligneEntete = [&](const QString& ANom) {
        for (size_t i = 0; i < m.Lignes().size(); ++i)
            if (m.EstEntete(int(i)) && m.NomProfil(int(i)) == ANom) return int(i);
        return -1;
    };
    // Headings are skipped because their IdentElement identifies a profile, and it could have the
    // same value as a user's.
    const auto ligneDupont = [&] {
        for (size_t i = 0; i < m.Lignes().size(); ++i)
            if (!m.EstEntete(int(i)) && m.Lignes()[i].IdentElement == identDupont) return int(i);
        return -1;
    };
    TTarquoStringList* droite = affectations->ListeProfilsUtilEtUtil->Liste();
    const int h = droite->DefaultRowHeight();
    // Gives the middle of a model row in the viewport: with rows 20 high and one fixed row, row 3
    // gives y = (3 + 1) x 20 + 10 = 90. It holds only while the list is not scrolled and its rows
    // keep the default height.
    const auto pointDeLigne = [&](int ALigne) {
        return QPoint(10, (ALigne + droite->FixedRows()) * h + h / 2);
    };
    const int scolarite = ligneEntete(u"Scolarité"_qs);
    ASSERT_GE(scolarite, 0);
    QTest::mouseClick(droite->viewport(), Qt::LeftButton, {}, pointDeLigne(scolarite));
    ASSERT_EQ(choix.size(), 1u);
    // Also waits for Dupont's row to be listed, since the drag below starts from it.
    ASSERT_TRUE(AttendreQue([&] {
        return GroupeAffecteFenetre(*GetBaseXiUtilisateurs(), identDupont, identPlanning) == cree.Ident &&
               ligneDupont() >= 0;
    }));
    EXPECT_EQ(GroupeAffecteFenetre(maitre, identDupont, identPlanning), cree.Ident);

    // --- dragged onto the modification profile's heading ---
    TypeGroupeUtilisateurs modification;
    // The controller's number for the profile is read in the controller's own base; the name then
    // finds its heading, and the identifier checks the result in both bases.
    maitre.Groupes()->EssayerLireArticle(controleur.GroupeModification, &modification);
    const int entete = ligneEntete(modification.Nom);
    ASSERT_GE(entete, 0);
    // A press on one row and a release on another make the drag. Both rows are read from the model
    // as it stands, before the move changes it.
    QTest::mousePress(droite->viewport(), Qt::LeftButton, {}, pointDeLigne(ligneDupont()));
    QTest::mouseRelease(droite->viewport(), Qt::LeftButton, {}, pointDeLigne(entete));
    ASSERT_TRUE(AttendreQue([&] {
        return GroupeAffecteFenetre(*GetBaseXiUtilisateurs(), identDupont, identPlanning) ==
               modification.Ident;
    }));
    EXPECT_EQ(GroupeAffecteFenetre(maitre, identDupont, identPlanning), modification.Ident);
    EXPECT_EQ(choix.size(), 1u);  // a drag opens no chooser

    // --- deleted: that assignment only ---
    const int assignationsAvant = maitre.Affectations()->NombreArticles();
    // The move changes the rows, so Dupont's must be listed again before its position is used.
    ASSERT_TRUE(AttendreQue([&] { return ligneDupont() >= 0; }));
    // A heading is refused, then the user's row goes with the Delete key.
    QTest::mouseClick(droite->viewport(), Qt::LeftButton, {}, pointDeLigne(ligneEntete(modification.Nom)));
    // Keys go to the list itself, whereas mouse events go to its viewport.
    QTest::keyClick(droite, Qt::Key_Delete);
    EXPECT_EQ(maitre.Affectations()->NombreArticles(), assignationsAvant);
    QTest::mouseClick(droite->viewport(), Qt::LeftButton, {}, pointDeLigne(ligneDupont()));
    QTest::keyClick(droite, Qt::Key_Delete);
    ASSERT_TRUE(AttendreQue(
        [&] { return GroupeAffecteFenetre(*GetBaseXiUtilisateurs(), identDupont, identPlanning) == 0; }));
    EXPECT_EQ(GroupeAffecteFenetre(maitre, identDupont, identPlanning), 0u);
    // One assignment fewer, with the user still in the base and another user still assigned to the
    // same planning: only the link was deleted.
    EXPECT_EQ(maitre.Affectations()->NombreArticles(), assignationsAvant - 1);
    EXPECT_NE(maitre.Utilisateurs()->NumeroParIdent(identDupont), 0u);
    EXPECT_NE(
        GroupeAffecteFenetre(
            maitre, maitre.Utilisateurs()->IdentParNumero(controleur.UtilisateurModification), identPlanning),
        0u);
}

// At the window's default size the screens' texts are whole: the profiles' automatic
// disconnection group within its panel, the longest kind in its column, and the plannings'
// buttons clear of their rounded frame with their captions.
TEST(FenetreProfils, AtTheDefaultSizeTheProfilesAndPlanningsScreensShowTheirTextsWhole) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    // The measurements below mean something only at this size, so the test stops here if the
    // default changes.
    ASSERT_EQ(t.Fenetre->size(), QSize(900, 620));
    ASSERT_TRUE(AttendreQue([&] { return t.Fenetre->SkinPanelArrondi->height() > 200; }));
    t.Fenetre->AfficherOnglet(u"UTLS"_qs, u"LST_PRF_UTIL"_qs, true);
    auto* profils = FicheDeLaFenetre<TFicheProfilsUtilisateurs>(t.Fenetre->SkinPanelArrondi);
    ASSERT_NE(profils, nullptr);
    QApplication::processEvents();
    // The group and everything in it is seen, once the details are scrolled to it when the
    // panel is shorter than they are: within the scrolled view, itself within the window's
    // area for screens.
    TTarquoStringList* liste = profils->ListeProfilsUtilisateurs->Liste();
    // The selection is set by code and the screen's handler called directly, so that the details
    // are filled in and laid out before they are measured.
    liste->DefinirSelection({uint32_t(liste->FixedRows())});
    profils->ListeProfilsUtilisateursSurSelection();
    QApplication::processEvents();
    ASSERT_TRUE(profils->GBDeconnexionAutomatique->isVisible());
    QScrollArea* defilement = profils->DefilementDetails;
    QWidget* zone = t.Fenetre->SkinPanelArrondi;
    // The scrolled view is checked first, in the coordinates of the window's area: a group that is
    // whole inside a view which is itself cut off would still not be seen.
    EXPECT_TRUE(zone->rect().contains(QRect(defilement->mapTo(zone, QPoint(0, 0)), defilement->size())));
    defilement->ensureWidgetVisible(profils->GBDeconnexionAutomatique, 0, 0);
    QApplication::processEvents();
    // Mapped to the scroll area's viewport after the scrolling, so the rectangle is where the
    // group is seen and not its place in the whole details panel.
    const QRect groupe(profils->GBDeconnexionAutomatique->mapTo(defilement->viewport(), QPoint(0, 0)),
                       profils->GBDeconnexionAutomatique->size());
    EXPECT_TRUE(defilement->viewport()->rect().contains(groupe))
        << groupe.bottom() << " in " << defilement->viewport()->height();
    const QString captures = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(captures);
    // The picture is there to be looked at: whether it could be saved is not checked.
    t.Grab().save(captures + u"fenetre_profils_defaut.png"_qs);
    QFont gras = liste->font();
    gras.setBold(true);
    // Measured in bold, which is wider than the list's plain font, with 8 pixels to spare around
    // the text.
    EXPECT_GE(liste->ColWidths(1), QFontMetrics(gras).horizontalAdvance(u"CONSULT"_qs) + 8);

    t.Fenetre->AfficherOnglet(u"PLANGS"_qs, u"LISTE"_qs, true);
    auto* plannings = FicheDeLaFenetre<TFrameListeProfilsServeur>(t.Fenetre->SkinPanelArrondi);
    ASSERT_NE(plannings, nullptr);
    QApplication::processEvents();
    for (TKXbsSkinButton* b : {plannings->BtnSupprimerPlanning, plannings->BtnCreerRaccourci}) {
        const QRect r = b->geometry();
        // QRect's right() is the last pixel inside the button. In a panel 200 wide it may be 195
        // at most, for example a button at x = 100 and 96 wide.
        EXPECT_LE(r.right(), plannings->PanelPrincipal->width() - 5) << b->Caption().toStdString();
        EXPECT_LE(r.bottom(), plannings->PanelPrincipal->height() - 5) << b->Caption().toStdString();
        // The caption is measured in the button's own font, with 30 pixels left for what surrounds
        // it.
        EXPECT_GE(r.width(), QFontMetrics(b->font()).horizontalAdvance(b->Caption()) + 30);
    }
    t.Grab().save(captures + u"fenetre_plannings_defaut.png"_qs);
}
