// The window of connected users: its texts as a table of rows, then the window offscreen
// over the administration window's data server, which clients reach over loopback (a web
// server as the guest, a user at work, a client still choosing its base): the disconnection
// and the message reach the active connection only; and the message entry's keys.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "admin/connected/ListeUtilisateursConnectes.h"
#include "admin/entries/FicheMemo.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Extensions.h"
#include "peers/BancFenetreServeur.h"
#include "peers/client/ClientEssai.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/ServicesAdministrationServeur.h"
#include "support/BoucleEvenements.h"
#include "support/JournauxTemoin.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/SkinMemo.h"
#include "ui/kit/lists/SkinListe.h"

using namespace orv;
using namespace orv::test;

namespace {

// Checks the connected users at three levels: rows built by hand and read as texts, the window
// over a running data server with clients logged in, and the message entry on its own. The window
// tests follow a fixed order: the server becomes active, clients log in and may have a base
// recorded, then the window opens and is searched by connection number. Network effects arrive
// later, so they are awaited, whereas button states are checked at once. Dialogs are answered by
// actions installed before the call that opens them.
TypeAffUtilisateurConnecte LigneConnexion(uint8_t AGenre, const QString& ALogin, uint8_t AStatut,
                                          bool ABase) {
    TypeAffUtilisateurConnecte l;
    l.IdentConnexion = 7;
    l.IdentConnexionParent = 7;
    l.Protocole = DP_TCP;
    l.GenreClient = AGenre;
    l.Statut = AStatut;
    l.Poste = u"poste : 4000"_qs;
    l.StrIdentite = ALogin;
    // Without a base the connection is still choosing one, which changes its state and puts dashes
    // in its code, user and duration cells, even though its login is known.
    l.GenreBaseDemandee = ABase ? GBD_BasePubliee : GBD_Nul;
    // Two hours before the moment the first test passes as now, hence its 02:00:00 durations.
    l.HeureConnexion = 46000.0;
    return l;
}

TEST(ListeUtilisateursConnectes, EachKindOfConnectionReadsAsTheAdministratorExpects) {
    TModeleListeUtilisateursConnectes m;
    // Knows DEMO only. The empty answer for X makes the user cell a dash, while the code cell
    // still shows the login.
    m.LibelleUtilisateur = [](const QString& ALogin) {
        return ALogin == u"DEMO" ? u"M. Demo"_qs : QString();
    };
    const TDateTime maintenant = 46000.0 + 2.0 / 24.0;
    const struct {
        const char* Nom;
        TypeAffUtilisateurConnecte Ligne;
        const char16_t* Code;
        const char16_t* Utilisateur;
        const char16_t* Etat;
        const char16_t* Duree;
        const char16_t* Image;
    } cas[] = {
        {"a web server as the guest", LigneConnexion(GP_ServeurHttp, u"INV"_qs, AutoriseConsult, true), u"",
         u"Orvelane.net", u"Connecté", u"02:00:00", u"IdentificationApplicationNet"},
        {"a client choosing a base", LigneConnexion(GP_Client, u"DEMO"_qs, AutoriseModif, false), u"-", u"-",
         u"Choix d'une base", u"-", u"IdentificationApplicationClient"},
        {"a user at work", LigneConnexion(GP_Client, u"DEMO"_qs, AutoriseModif, true), u"DEMO", u"M. Demo",
         u"Connecté en modification", u"02:00:00", u"IdentificationApplicationClient"},
        {"a login the users table lacks", LigneConnexion(GP_ServiceWeb, u"X"_qs, AutoriseConsult, true), u"X",
         u"-", u"Connecté en consultation", u"02:00:00", u"IdentificationApplicationServiceWeb"},
        {"a login under way", LigneConnexion(GP_Client, QString(), DemandeModif, true), u"-", u"-",
         u"Connexion en cours", u"", u"IdentificationApplicationClient"},
    };
    // The cases differ in kind, login, status and base; number and workstation are the same in all
    // of them. A login still under way has an empty duration, not the dash of a client choosing
    // its base.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(m.TexteCellule(ccCode, c.Ligne, maintenant), QString::fromUtf16(c.Code));
        EXPECT_EQ(m.TexteCellule(ccUtilisateur, c.Ligne, maintenant), QString::fromUtf16(c.Utilisateur));
        EXPECT_EQ(m.TexteCellule(ccEtat, c.Ligne, maintenant), QString::fromUtf16(c.Etat));
        EXPECT_EQ(m.TexteCellule(ccDuree, c.Ligne, maintenant), QString::fromUtf16(c.Duree));
        EXPECT_EQ(m.TexteCellule(ccNumero, c.Ligne, maintenant), u"7"_qs);
        EXPECT_EQ(m.TexteCellule(ccPoste, c.Ligne, maintenant), u"poste : 4000"_qs);
        EXPECT_EQ(TModeleListeUtilisateursConnectes::NomImage(c.Ligne), QString::fromUtf16(c.Image));
    }
}

TEST(ListeUtilisateursConnectes, ADurationOfADayOrMoreStartsWithItsDays) {
    // Times count in days, so an hour is 1/24 and 30 minutes are 30/1440. 1/24 has no exact binary
    // form: cutting off the fraction instead of rounding could turn 05:00:00 into 04:59:59.
    const TDateTime heure = 1.0 / 24.0;
    const struct {
        TDateTime Ecoule;
        const char16_t* Texte;
    } cas[] = {
        {5 * heure, u"05:00:00"},
        {1 + 3 * heure, u"1 jour 03:00:00"},
        {2 + 30.0 / 1440.0, u"2 jours 00:30:00"},
        {0, u"00:00:00"},
    };
    // The day part is absent below one day, singular at 1 and plural at 2; the hours then count
    // only what is left, so 1 + 3/24 gives "1 jour 03:00:00".
    for (const auto& c : cas)
        EXPECT_EQ(TModeleListeUtilisateursConnectes::TexteDuree(c.Ecoule), QString::fromUtf16(c.Texte))
            << c.Ecoule;
}

// The window over the bench's data server, and clients logged in to it.
struct UtilisateursConnectesFenetre : ::testing::Test {
    // Clients connect to the data server's port, so no test body starts before the server is
    // active.
    void SetUp() override { ASSERT_TRUE(t.b.AttendreEtat(TEtatModele::ServeurActif)); }
    uint16_t Port() { return t.b.Modele->ServeurDonnees().PortEcoute(); }
    // Logs a client in; with ABase its base is recorded, as once its copy was sent.
    void Loguer(TClientEssai& AClient, const QString& ALogin, const QString& AMotDePasse, uint8_t AStatut,
                bool ABase) {
        // A failed ASSERT only returns from this method, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(AClient.Connecter());
        // The guest logs in as a web server does: with the supervisor's pair behind it.
        const auto r = ALogin == u"INV"
                           ? AClient.Loguer(ALogin, AMotDePasse, QString::fromUtf16(LoginServeurDonneesEssai),
                                            QString::fromUtf16(MotDePasseSuperviseurEssai), AStatut, AStatut)
                           : AClient.Loguer(ALogin, AMotDePasse, AStatut);
        // The result is tested before its second member is read, so a missing answer fails the
        // test rather than being dereferenced.
        ASSERT_TRUE(r && r->second == LoginOk);
        // The base is recorded under the connection's number, so this comes after the login.
        // Skipping it leaves the client at "Choix d'une base".
        if (ABase)
            t.b.Modele->ServeurDonnees().DefinirBaseDemandee(AClient.Kx().IdentConnexion(), GBD_BasePubliee,
                                                             u"Essai.orv"_qs);
    }
    // The grid row of a connection; -1 when not shown.
    int Ligne(TFormListeUtilisateursConnectes& AFiche, int32_t AIdent) {
        // The result counts from the top of the grid, fixed rows included; a selection counts
        // without them, so callers subtract FixedRows() there.
        TTarquoStringList* l = AFiche.ListeConnexions->Liste();
        for (int r = l->FixedRows(); r < l->RowCount(); ++r)
            if (const TypeAffUtilisateurConnecte* c = AFiche.ConnexionDeLigne(r);
                c && int32_t(c->IdentConnexion) == AIdent)
                return r;
        return -1;
    }
    TBancFenetre t;
};

TEST_F(UtilisateursConnectesFenetre, TheWindowListsTheClientsAndReachesOnlyTheActiveOneOfTheSelection) {
    EXPECT_TRUE(t.Commandes->Etat(TypeCommandeServeur::AfficherConnectes).Actif);
    TClientEssai web(Port(), GP_ServeurHttp), modif(Port()), choix(Port());
    ASSERT_NO_FATAL_FAILURE(Loguer(web, u"INV"_qs, QString(), DemandeInvite, true));
    ASSERT_NO_FATAL_FAILURE(Loguer(modif, QString::fromUtf16(LoginModificationEssai),
                                   QString::fromUtf16(MotDePasseModificationEssai), DemandeModif, true));
    // Same login as the previous client, so only the connection number tells the two rows apart.
    ASSERT_NO_FATAL_FAILURE(Loguer(choix, QString::fromUtf16(LoginModificationEssai),
                                   QString::fromUtf16(MotDePasseModificationEssai), DemandeModif, false));
    const Ref<IServeur> serveur(&t.b.Modele->ServeurDonnees());
    TFormListeUtilisateursConnectes fiche(
        Ref<IActionAffichageUtilisateurConnecte>(Creer<TActionUtilisateursConnectesServeur>(serveur, true)),
        serveur);
    fiche.resize(820, 300);
    fiche.show();
    // The last client to log in is the one awaited; the list fills while events are processed, not
    // when show() returns.
    ASSERT_TRUE(AttendreQue([&] { return Ligne(fiche, choix.Kx().IdentConnexion()) >= 0; }));
    const int ligneWeb = Ligne(fiche, web.Kx().IdentConnexion());
    ASSERT_GE(ligneWeb, 0);
    const TypeAffUtilisateurConnecte& w = *fiche.ConnexionDeLigne(ligneWeb);
    EXPECT_EQ(fiche.Modele().TexteCellule(ccCode, w, Now()), QString());
    EXPECT_EQ(fiche.Modele().TexteCellule(ccUtilisateur, w, Now()), u"Orvelane.net"_qs);
    EXPECT_EQ(fiche.Modele().TexteCellule(ccEtat, w, Now()), u"Connecté"_qs);
    const TypeAffUtilisateurConnecte& c = *fiche.ConnexionDeLigne(Ligne(fiche, choix.Kx().IdentConnexion()));
    EXPECT_EQ(fiche.Modele().TexteCellule(ccEtat, c, Now()), u"Choix d'une base"_qs);
    // Nothing is selected yet.
    EXPECT_FALSE(fiche.BtnDeconnecter->isEnabled());

    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(fiche.grab().toImage().save(dossier + u"UtilisateursConnectes.png"_qs));

    // MODIF at work and the client choosing its base, selected together.
    TTarquoStringList* liste = fiche.ListeConnexions->Liste();
    // Selection indexes start at the first data row: with one fixed row, grid row 3 would be index
    // 2.
    liste->DefinirSelection({uint32_t(Ligne(fiche, modif.Kx().IdentConnexion()) - liste->FixedRows()),
                             uint32_t(Ligne(fiche, choix.Kx().IdentConnexion()) - liste->FixedRows())});
    // Called directly so that the buttons follow the selection just set from code.
    fiche.ListeConnexionsSurSelection();
    // One reachable connection in the selection is enough to enable the button.
    EXPECT_TRUE(fiche.BtnEnvoyerMessage->isEnabled());
    // The reference held here keeps the witness readable after its extension is removed. The
    // registry is shared by the whole process, so a witness left in it would also receive the
    // events of later tests.
    const Ref<TJournauxTemoin> journaux = Creer<TJournauxTemoin>();
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    {
        MessagesSimplesTemoin confirmation;
        // Installed before the click, because the click returns only once the memo dialog has
        // closed.
        ActionSurModale saisie([](QWidget* AModale) {
            auto* memo = dynamic_cast<TFicheMemo*>(AModale);
            ASSERT_NE(memo, nullptr);
            memo->MemoTexte->setPlainText(u"Fin de séance"_qs);
            memo->BtnValider->DeclencherClic();
        });
        fiche.BtnEnvoyerMessageClick();
        // Said and journaled: the client choosing its base has no session to send to.
        EXPECT_EQ(confirmation->Messages, QStringList{u"Le message a été envoyé à 1 utilisateur(s)."_qs});
    }
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    // Two rows were selected, but the journal counts the one connection reached, as the
    // confirmation does.
    EXPECT_EQ(journaux->Evenements,
              QStringList{u"Application|Informations|Message envoyé à 1 utilisateur(s) : Fin de séance|"
                          u"Envoyer un message aux utilisateurs sélectionnés|0"_qs});
    ASSERT_TRUE(AttendreQue([&] { return !modif.MessagesRecus.isEmpty(); }));
    EXPECT_EQ(modif.MessagesRecus, QStringList{u"Fin de séance"_qs});

    // A new witness, the earlier one having ended with its block, so entry 0 is the disconnection
    // question.
    MessagesSimplesTemoin messages;
    fiche.BtnDeconnecterClick();
    EXPECT_EQ(messages->Messages.value(0),
              u"Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?"_qs);
    // The disconnection goes ahead after the question, so the witness's answer counts as a yes.
    ASSERT_TRUE(AttendreQue([&] { return !modif.CausesDeconnexion.empty(); }));
    EXPECT_EQ(modif.CausesDeconnexion, std::vector<uint8_t>{cCauseDeconnexionAdministrateur});
    // The refresh after the client left shows it no more; the others stay.
    ASSERT_TRUE(AttendreQue([&] { return Ligne(fiche, modif.Kx().IdentConnexion()) < 0; }));
    EXPECT_GE(Ligne(fiche, choix.Kx().IdentConnexion()), 0);
    // This client was in the selection too, yet it gets neither the message nor the disconnection.
    EXPECT_TRUE(choix.CausesDeconnexion.empty());
    EXPECT_TRUE(choix.MessagesRecus.isEmpty());
    EXPECT_TRUE(web.MessagesRecus.isEmpty());
}

TEST_F(UtilisateursConnectesFenetre, AnEmptyListOffersNoActionAndTheDurationsAreRedrawnWhileShown) {
    const Ref<IServeur> serveur(&t.b.Modele->ServeurDonnees());
    TFormListeUtilisateursConnectes fiche(
        Ref<IActionAffichageUtilisateurConnecte>(Creer<TActionUtilisateursConnectesServeur>(serveur, true)),
        serveur);
    fiche.show();
    // With no client logged in the table must be empty, or index 0 below would name a real row.
    ASSERT_EQ(fiche.Modele().Table.Nombre(), 0u);
    // A selection left from rows gone (the client that left was selected).
    TTarquoStringList* liste = fiche.ListeConnexions->Liste();
    // Index 0 points at no row. LignesSelectionnees must drop it, otherwise the buttons would be
    // enabled for a connection that doesn't exist.
    liste->DefinirSelection({0});
    fiche.ListeConnexionsSurSelection();
    EXPECT_TRUE(fiche.LignesSelectionnees().empty());
    EXPECT_FALSE(fiche.BtnDeconnecter->isEnabled());
    EXPECT_FALSE(fiche.BtnEnvoyerMessage->isEnabled());
    EXPECT_TRUE(fiche.MinuterieDuree->isActive());
    // One tick a second, matching durations shown to the second; hiding the window stops the
    // timer.
    EXPECT_EQ(fiche.MinuterieDuree->interval(), 1000);
    fiche.hide();
    EXPECT_FALSE(fiche.MinuterieDuree->isActive());
}

TEST(FicheMemo, EnterValidatesShiftEnterBreaksTheLineAndTheTextStopsAt255) {
    // Goes in as the initial text and comes back as the validated one.
    QString texte = u"x"_qs;
    ActionSurModale action([](QWidget* AModale) {
        auto* memo = dynamic_cast<TFicheMemo*>(AModale);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->GetCaption(), u"Titre"_qs);
        // The grip's fuchsia ground never shows.
        const QImage grip = memo->ImageResize->grab().toImage();
        int fuchsia = 0;
        // The mask drops the alpha byte, so an opaque 0xFFFF00FF compares equal to 0xFF00FF.
        for (int y = 0; y < grip.height(); ++y)
            for (int x = 0; x < grip.width(); ++x) fuchsia += (grip.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
        EXPECT_EQ(fuchsia, 0);
        // Without this the caret could stand before the x, and the break and the y would land in
        // front of it.
        memo->MemoTexte->moveCursor(QTextCursor::End);
        QTest::keyClick(memo->MemoTexte, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(memo->MemoTexte, u"y"_qs);
        EXPECT_EQ(memo->MemoTexte->toPlainText(), u"x\ny"_qs);
        // Set from code rather than typed: the limit of 255 passed to SaisirMemo cuts this text
        // too.
        memo->MemoTexte->setPlainText(QString(300, u'z'));
        EXPECT_EQ(memo->MemoTexte->toPlainText().size(), 255);
        // Puts a short text back, so that the value returned below is not the 255 letters.
        memo->MemoTexte->setPlainText(u"x\ny"_qs);
        memo->MemoTexte->moveCursor(QTextCursor::End);
        // Plain Enter closes the dialog and adds no line break, so the result is still "x\ny".
        QTest::keyClick(memo->MemoTexte, Qt::Key_Return);
    });
    EXPECT_TRUE(SaisirMemo(u"Titre"_qs, u"Message :"_qs, 0, 0, 255, texte, true));
    EXPECT_EQ(texte, u"x\ny"_qs);

    // Read-only: nothing to validate, and cancelling gives nothing back.
    texte = u"lu"_qs;
    // The last argument of SaisirMemo is false this time, which disables both the text and the
    // validation button. Cancelling is what ends the dialog, so the call returns false and the
    // variable keeps "lu".
    ActionSurModale lecture([](QWidget* AModale) {
        auto* memo = dynamic_cast<TFicheMemo*>(AModale);
        ASSERT_NE(memo, nullptr);
        EXPECT_FALSE(memo->MemoTexte->isEnabled());
        EXPECT_FALSE(memo->BtnValider->isEnabled());
        memo->BtnAnnule->DeclencherClic();
    });
    EXPECT_FALSE(SaisirMemo(u"Titre"_qs, u"Texte :"_qs, 10, 10, 255, texte, false));
    EXPECT_EQ(texte, u"lu"_qs);
}

}  // namespace
