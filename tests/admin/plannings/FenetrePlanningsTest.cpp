// The list of plannings in the real administration window against the controller's stand-in:
// every change made from the list reaches the stand-in's users base, then comes back to the
// server's copy through the change orders, and the list shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

#include "admin/plannings/ListeProfilsServeur.h"
#include "admin/selection/EcranSelection.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"
#include "peers/BancFenetreServeur.h"
#include "support/ModalesEssai.h"
#include "support/SaisiesEnPlaceEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/lists/SaisieDynamique.h"
#include "ui/kit/lists/SkinListe.h"

using namespace orv;
using namespace orv::test;

namespace {

// Returns 0 when no planning has the name. The base is a parameter because the tests compare the
// controller's base with the server's copy, and a number is looked up in the base where it is
// used.
uint32_t ProfilNomme(TBaseXiUtilisateurs& ABase, const QString& ANom) {
    return ABase.ProfilsServeur()->ChercherParNom(ANom);
}

uint32_t UtilisateurNomme(TBaseXiUtilisateurs& ABase, const QString& ALogin) {
    TypeLoginCrypte login;
    login.DepuisChaine(ALogin);
    return ABase.Utilisateurs()->ChercherParLogin(login);
}

// The user administers the planning in that base (through the administrators' group).
bool AdministreDans(TBaseXiUtilisateurs& ABase, const QString& ALogin, const QString& APlanning) {
    // The conditions run in order: both numbers must be non-zero before the assignment is
    // searched, and the search fills the record whose group is then compared. The administrators'
    // group is taken from the same base as the assignment.
    const uint32_t u = UtilisateurNomme(ABase, ALogin), p = ProfilNomme(ABase, APlanning);
    TypeAffectationUtilisateur a;
    return u && p && ABase.Affectations()->ChercherAffectation(u, p, a) != 0 &&
           a.NumeroGroupeUtilisateurs == ABase.Groupes()->NumeroGroupeAdministration();
}

}  // namespace

// One planning goes through its whole life here, and each step needs the one before. The pattern
// repeats: act on the list, wait until the server's copy shows the change, then read the
// controller's base, which had it first.
TEST(FenetrePlannings, EveryChangeFromTheListReachesTheControllerAndComesBack) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    // The tab must be displayed before the search below can find its frame.
    t.Fenetre->AfficherOnglet(QStringLiteral("PLANGS"), QStringLiteral("LISTE"), true);
    // The kit's widgets carry no meta-object: the screen is found by its C++ type.
    const auto fiche = [&]() -> TFrameListeProfilsServeur* {
        // The frame is looked up again at each use, so no pointer to it is kept across the
        // refreshes that the incoming changes set off.
        for (QWidget* w : t.Fenetre->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<TFrameListeProfilsServeur*>(w)) return f;
        return nullptr;
    };
    ASSERT_NE(fiche(), nullptr);
    TBaseXiUtilisateurs& controleur = t.b.Controleur->Base();
    TBaseXiUtilisateurs& serveur = *GetBaseXiUtilisateurs();
    const QString essai = t.b.ProfilControleur().Nom;

    // Created from the creation row, on the next free port.
    const QString port = QString::number(PortTcpLibre(*serveur.ProfilsServeur(), 49500));
    // The text is prepared before the input is opened by the next call. Each entry typed in this
    // test keeps that order.
    TaperDansSaisieEnPlace(u"Second planning"_qs);
    fiche()->EditerNom(fiche()->ListeProfils->Liste()->LigneCreation());
    ASSERT_TRUE(AttendreQue([&] { return ProfilNomme(serveur, u"Second planning"_qs) != 0; }));
    TypeProfilServeur p;
    ASSERT_TRUE(
        controleur.ProfilsServeur()->EssayerLireArticle(ProfilNomme(controleur, u"Second planning"_qs), p));
    // The expected port was computed from the server's base before the creation. Computed now, it
    // would skip the port the new planning has just taken.
    EXPECT_EQ(p.PortTcpEcoute, port);
    EXPECT_GE(fiche()->LigneDeProfil(ProfilNomme(serveur, u"Second planning"_qs)), 0);

    // Renamed in its cell.
    TaperDansSaisieEnPlace(u"Planning renommé"_qs);
    fiche()->EditerNom(fiche()->LigneDeProfil(ProfilNomme(serveur, u"Second planning"_qs)));
    ASSERT_TRUE(AttendreQue([&] { return ProfilNomme(serveur, u"Planning renommé"_qs) != 0; }));
    EXPECT_NE(ProfilNomme(controleur, u"Planning renommé"_qs), 0u);
    // The old name must be gone as well: this shows that the record was renamed and not copied
    // under a second name.
    EXPECT_EQ(ProfilNomme(controleur, u"Second planning"_qs), 0u);

    // Its port changed.
    TaperDansSaisieEnPlace(u"50123"_qs);
    fiche()->EditerPort(fiche()->LigneDeProfil(ProfilNomme(serveur, u"Planning renommé"_qs)));
    // The planning's name does not change in this step, so its presence proves nothing and the
    // wait has to look at the port itself.
    ASSERT_TRUE(AttendreQue([&] {
        TypeProfilServeur s;
        return serveur.ProfilsServeur()->EssayerLireArticle(ProfilNomme(serveur, u"Planning renommé"_qs),
                                                            s) &&
               s.PortTcpEcoute == u"50123"_qs;
    }));
    // p still holds the record read after the creation, so it is read again before its port is
    // compared.
    controleur.ProfilsServeur()->EssayerLireArticle(ProfilNomme(controleur, u"Planning renommé"_qs), p);
    EXPECT_EQ(p.PortTcpEcoute, u"50123"_qs);
    // The planning in service keeps its port.
    t.Messages->Messages.clear();
    // No text is prepared this time because no input should open. The refusal shows itself as this
    // one message, and the list was cleared beforehand so that nothing older is counted.
    fiche()->EditerPort(fiche()->LigneDeProfil(ProfilNomme(serveur, essai)));
    EXPECT_EQ(t.Messages->Messages, QStringList{u"Ce planning est en service."_qs});

    // Its administrators chosen: MODIF becomes a potential administrator at the controller, then
    // is ticked in the chooser.
    t.b.Controleur->AppliquerChangements([&](TChangementsBaseUtilisateursEssai& c) {
        // The chooser of administrators offers only users with this flag. It is set at the
        // controller, and the test waits for it in the server's copy because the chooser reads
        // that copy.
        c.Modifier(*c.Base.Utilisateurs(), t.b.Controleur->UtilisateurModification,
                   [](TypeUtilisateur& u) { u.AdminPotentiel = true; });
    });
    ASSERT_TRUE(AttendreQue(
        [&] { return serveur.Utilisateurs()->EstAdminPotentiel(UtilisateurNomme(serveur, u"MODIF"_qs)); }));
    // The handler is installed before the window opens, as the window needs its answer while the
    // call that opened it is running. The same sorted position serves to read a row and to tick
    // it.
    test::ReponsesAuxFenetresDe<TEcranSelec> choix({[&](TEcranSelec& fenetre) {
        TEcranSelec* f = &fenetre;
        for (int i = 0; i < f->Selection().Nombre(); ++i)
            if (f->Selection().ParTri(i).NoElement == UtilisateurNomme(serveur, u"MODIF"_qs))
                f->ModifierLigne(i);
        f->BoutonValider->OnClick();
    }});
    fiche()->EditerAdministrateurs(fiche()->LigneDeProfil(ProfilNomme(serveur, u"Planning renommé"_qs)));
    ASSERT_TRUE(AttendreQue([&] { return AdministreDans(serveur, u"MODIF"_qs, u"Planning renommé"_qs); }));
    EXPECT_TRUE(AdministreDans(controleur, u"MODIF"_qs, u"Planning renommé"_qs));
    EXPECT_EQ(fiche()->Modele().TexteCellule(ProfilNomme(serveur, u"Planning renommé"_qs),
                                             TypeColonneProfil::Administrateurs),
              u"MODIF"_qs);

    // The open planning is not deleted; the new one is, once confirmed.
    fiche()->SelectionnerProfil(ProfilNomme(serveur, essai));
    // Selecting a row is enough to update the button. The planning in service is open, so its
    // deletion is not offered.
    EXPECT_FALSE(fiche()->BtnSupprimerPlanning->isEnabled());
    fiche()->SelectionnerProfil(ProfilNomme(serveur, u"Planning renommé"_qs));
    // The window's commands hold the planning's identifier and not its number in the base, hence
    // the conversion before comparing.
    EXPECT_EQ(t.Commandes->PlanningSelectionne(),
              serveur.ProfilsServeur()->IdentParNumero(ProfilNomme(serveur, u"Planning renommé"_qs)));
    ASSERT_TRUE(fiche()->BtnSupprimerPlanning->isEnabled());
    t.Messages->Messages.clear();
    // The reply must be set before the deletion is asked for, since the question is answered
    // during that call.
    t.Messages->Reponse = MS_ReponseOui;
    fiche()->SupprimerPlanningSelectionne();
    EXPECT_EQ(t.Messages->Messages,
              QStringList{u"Voulez-vous vraiment supprimer le planning sélectionné ?"_qs});
    ASSERT_TRUE(AttendreQue([&] { return ProfilNomme(serveur, u"Planning renommé"_qs) == 0; }));
    EXPECT_EQ(ProfilNomme(controleur, u"Planning renommé"_qs), 0u);
    EXPECT_FALSE(AdministreDans(controleur, u"MODIF"_qs, u"Planning renommé"_qs));
}

// The command is run from the window, and its effect is followed through the hook that would
// create the shortcut, so no file is written.
TEST(FenetrePlannings, TheWindowsShortcutCommandGoesThroughTheList) {
    TBancFenetre t;
    ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif));
    t.Fenetre->ActualiserAffichage(true);
    uint32_t numero = 0;
    // The hook replaces the real operation. It notes the number it receives and returns 0, the
    // result for which the list announces "Raccourci créé.".
    ContexteAdministration().CreerRaccourciVersPlanning = [&](uint32_t ANumero) {
        numero = ANumero;
        return 0;
    };
    ASSERT_TRUE(t.Commandes->Etat(TypeCommandeServeur::CreerRaccourci).Actif);
    t.Messages->Messages.clear();
    t.Commandes->Executer(TypeCommandeServeur::CreerRaccourci);
    // The command passes the profile's number in the base, while the model gives the identifier of
    // the planning in service, so the two are brought to the same form.
    EXPECT_EQ(numero, GetXiProfilServeur()->NumeroParIdent(t.b.Modele->IdentProfilServeurEnService()));
    EXPECT_TRUE(t.Messages->Messages.contains(u"Raccourci créé."_qs));
    // The menu of the planning in service: its own commands (the application's), then the
    // deletion, disabled while it is open; never "Ouvrir".
    t.Fenetre->AfficherOnglet(QStringLiteral("PLANGS"), QStringLiteral("LISTE"), true);
    TFrameListeProfilsServeur* fiche = nullptr;
    for (QWidget* w : t.Fenetre->findChildren<QWidget*>())
        if (auto* f = dynamic_cast<TFrameListeProfilsServeur*>(w)) fiche = f;
    ASSERT_NE(fiche, nullptr);
    const uint32_t essai = GetXiProfilServeur()->NumeroParIdent(t.b.Modele->IdentProfilServeurEnService());
    fiche->ConstruireMenuContextuel(fiche->LigneDeProfil(essai));
    const QList<QAction*> actions = fiche->MenuListe->actions();
    ASSERT_FALSE(actions.isEmpty());
    // The deletion is the last entry of the menu, whatever commands come before it. It stays
    // visible but disabled for an open planning.
    EXPECT_EQ(actions.last()->text(), u"Supprimer le planning"_qs);
    EXPECT_FALSE(actions.last()->isEnabled());
    for (QAction* a : actions) EXPECT_NE(a->text(), u"Ouvrir"_qs);
    // In the window the planning in service stands out from the list's other rows.
    fiche->ListeProfils->Liste()->ViderSelection();
    // Clearing the selection calls for a repaint. The pending events are processed before the grab
    // so that the picture shows the row's own colours and not those of a selection.
    QCoreApplication::processEvents();
    const QImage ecran = t.Grab();
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(ecran.save(dossier + u"FenetrePlannings.png"_qs));
    TTarquoStringList* liste = fiche->ListeProfils->Liste();
    // RectCellule answers in the viewport's coordinates, while the picture covers the whole
    // window, so the rectangle is moved by the viewport's place in it. One pixel is taken off each
    // side to leave out the cell's borders.
    const QRect nom = liste->RectCellule(1, fiche->LigneDeProfil(essai))
                          .translated(t.Dans(liste->viewport()).topLeft())
                          .adjusted(1, 1, -1, -1);
    const QRect creation = liste->RectCellule(1, liste->LigneCreation())
                               .translated(t.Dans(liste->viewport()).topLeft())
                               .adjusted(1, 1, -1, -1);
    // Both samples are taken near the right end of the name cell at mid-height, so they compare
    // the backgrounds of the two rows.
    EXPECT_NE(ecran.pixel(nom.right() - 1, nom.center().y()),
              ecran.pixel(creation.right() - 1, creation.center().y()));
    bool blanc = false;
    // The whole cell is searched because the place of the letters depends on the font. One fully
    // white pixel is enough to show that the name is drawn in white.
    for (int y = nom.top(); y <= nom.bottom(); ++y)
        for (int x = nom.left(); x <= nom.right(); ++x)
            blanc = blanc || ecran.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(blanc);
}
