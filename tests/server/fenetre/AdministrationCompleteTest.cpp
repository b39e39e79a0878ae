// The administration window as the program installs it, over the main-window model and the
// controller's stand-in: a planning, a usage profile, a user with a password and the user's
// assignment made through the screens, two logins swapped, then the new user logs in from a
// client with the rights the profile grants.
#include <gtest/gtest.h>

#include <QTest>

#include "admin/plannings/ListeProfilsServeur.h"
#include "admin/selection/EcranSelection.h"
#include "admin/users/FicheListeUtilisateurs.h"
#include "admin/users/FicheListesAffectationUtilisateurs.h"
#include "admin/users/FicheProfilsUtilisateurs.h"
#include "foundation/settings/KxRegistre.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "peers/BancModeleServeur.h"
#include "peers/client/ClientEssai.h"
#include "server/ApplicationServeur.h"
#include "server/fenetre/FenetreServeurPrincipal.h"
#include "server/fenetre/InstallationFenetreServeur.h"
#include "support/FenetreServeurEssai.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/lists/SkinListe.h"

using namespace orv;
using namespace orv::test;

namespace {

template <class F>
F* EcranDeLaFenetre(const QString& AOnglet, const QString& AAffichage) {
    TFormServeurPrincipalNouveau* f = FenetreServeurPrincipale();
    f->AfficherOnglet(AOnglet, AAffichage, true);
    for (QWidget* w : f->SkinPanelArrondi->findChildren<QWidget*>())
        if (auto* e = dynamic_cast<F*>(w)) return e;
    return nullptr;
}

uint32_t NumeroParLogin(TBaseXiUtilisateurs& ABase, const QString& ALogin) {
    TypeLoginCrypte l;
    l.DepuisChaine(ALogin);
    return ABase.Utilisateurs()->ChercherParLogin(l);
}

}  // namespace

TEST(AdministrationComplete, WhatTheScreensMakeReachesTheControllerAndLetsTheNewUserIn) {
    TBancModeleServeur b;
    b.Demarrer(false, QStringLiteral("Planning d'essai"));
    ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif)) << b.Traces.join(u'\n').toStdString();
    MessagesSimplesTemoin messages;
    TFenetreServeurEssai fenetre(*b.Modele);
    ASSERT_NE(FenetreServeurPrincipale(), nullptr);
    TBaseXiUtilisateurs& maitre = b.Controleur->Base();
    TBaseXiUtilisateurs& copie = *GetBaseXiUtilisateurs();

    // A planning, from the plannings' creation row.
    auto* plannings = EcranDeLaFenetre<TFrameListeProfilsServeur>(u"PLANGS"_qs, u"LISTE"_qs);
    ASSERT_NE(plannings, nullptr);
    EXPECT_TRUE(plannings->Modele().Renommer(0, u"Planning neuf"_qs).Accepte);
    ASSERT_TRUE(
        AttendreQue([&] { return copie.ProfilsServeur()->ChercherParNom(u"Planning neuf"_qs) != 0; }));
    EXPECT_NE(maitre.ProfilsServeur()->ChercherParNom(u"Planning neuf"_qs), 0u);

    // A usage profile, from the profiles' creation row: a modification profile.
    auto* profils = EcranDeLaFenetre<TFicheProfilsUtilisateurs>(u"UTLS"_qs, u"LST_PRF_UTIL"_qs);
    ASSERT_NE(profils, nullptr);
    QString message;
    EXPECT_TRUE(profils->Modele().EnregistrerNom(0, u"Tuteurs"_qs, message)) << message.toStdString();
    ASSERT_TRUE(AttendreQue([&] { return copie.Groupes()->ChercherParNom(u"Tuteurs"_qs) != 0; }));
    const uint32_t tuteurs = copie.Groupes()->ChercherParNom(u"Tuteurs"_qs);
    TypeGroupeUtilisateurs groupe;
    ASSERT_TRUE(copie.Groupes()->EssayerLireArticle(tuteurs, &groupe));
    EXPECT_EQ(groupe.Autorisations, GA_Modif);

    // A user with a password, from the users' creation row and the password cell.
    auto* utilisateurs = EcranDeLaFenetre<TFicheListeUtilisateurs>(u"UTLS"_qs, u"LST_UTIL"_qs);
    ASSERT_NE(utilisateurs, nullptr);
    TModeleListeUtilisateurs& liste = utilisateurs->Modele();
    EXPECT_FALSE(liste.CreerLogin(u"tuteur"_qs));
    liste.CreerNom(u"Tuteur"_qs);
    EXPECT_FALSE(liste.CreerPrenom(u"Anne"_qs));
    ASSERT_TRUE(AttendreQue([&] { return NumeroParLogin(copie, u"TUTEUR"_qs) != 0; }));
    const uint32_t tuteur = NumeroParLogin(copie, u"TUTEUR"_qs);
    EXPECT_FALSE(liste.Valider(tuteur, pcuMotDePasse, u"secret"_qs));
    TypeUtilisateur lu;
    ASSERT_TRUE(AttendreQue([&] {
        return b.UtilisateurFichier(u"TUTEUR"_qs, lu) != 0 && lu.MotDePasse.GetValeur() == u"SECRET"_qs;
    }));
    EXPECT_EQ(lu.GenreUtilisateur, GU_Standard);
    EXPECT_FALSE(lu.AdminPotentiel);

    // Its assignment to the profile in the planning in service, through the users chooser's
    // own validation under the profile's heading.
    auto* affectations = EcranDeLaFenetre<TFicheListesAffectationUtilisateurs>(u"UTLS"_qs, u"AFF_UTL"_qs);
    ASSERT_NE(affectations, nullptr);
    affectations->resize(900, 1200);
    affectations->ChoisirUtilisateurs = [&](QWidget*, uint32_t AGroupe, uint32_t AProfil) {
        ValiderSelectionUtilisateursGroupe({tuteur}, AGroupe, AProfil);
        return true;
    };
    TModeleAffectationUtilisateurs& m = affectations->Modele();
    const uint32_t profilEssai =
        copie.ProfilsServeur()->NumeroParIdent(b.Modele->IdentProfilServeurEnService());
    int lignePlanning = -1;
    for (size_t i = 0; i < m.Plannings().size(); ++i)
        if (m.Plannings()[i].IdentElement == b.Modele->IdentProfilServeurEnService()) lignePlanning = int(i);
    ASSERT_GE(lignePlanning, 0);
    m.SelectionnerPlannings({lignePlanning});
    affectations->Actualiser();
    int entete = -1;
    for (size_t i = 0; i < m.Lignes().size(); ++i)
        if (m.EstEntete(int(i)) && m.NomProfil(int(i)) == u"Tuteurs"_qs) entete = int(i);
    ASSERT_GE(entete, 0);
    TTarquoStringList* droite = affectations->ListeProfilsUtilEtUtil->Liste();
    const int h = droite->DefaultRowHeight();
    QTest::mouseClick(droite->viewport(), Qt::LeftButton, {},
                      QPoint(10, (entete + droite->FixedRows()) * h + h / 2));
    ASSERT_TRUE(
        AttendreQue([&] { return copie.Affectations()->GroupeUtilisateur(tuteur, profilEssai) == tuteurs; }));

    // Two logins swapped through the login cells: both users stay, each with the other's.
    const uint32_t modif = NumeroParLogin(copie, QString::fromUtf16(LoginModificationEssai));
    ASSERT_NE(modif, 0u);
    const auto renommer = [&](uint32_t AUtilisateur, const QString& ALogin) {
        EXPECT_FALSE(liste.Valider(AUtilisateur, pcuLogin, ALogin)) << ALogin.toStdString();
        ASSERT_TRUE(AttendreQue([&] { return NumeroParLogin(copie, ALogin) == AUtilisateur; }));
    };
    renommer(modif, u"ECHANGE"_qs);
    renommer(tuteur, QString::fromUtf16(LoginModificationEssai));
    renommer(modif, u"TUTEUR"_qs);
    ASSERT_NE(b.UtilisateurFichier(u"TUTEUR"_qs, lu), 0u);
    EXPECT_NE(lu.Nom, u"Tuteur"_qs);
    ASSERT_NE(b.UtilisateurFichier(QString::fromUtf16(LoginModificationEssai), lu), 0u);
    EXPECT_EQ(lu.Nom, u"Tuteur"_qs);

    // The new user, now under MODIF's old login, logs in with the profile's modification right.
    TClientEssai client(b.Modele->ServeurDonnees().PortEcoute());
    ASSERT_TRUE(client.Connecter());
    const auto login = client.Loguer(QString::fromUtf16(LoginModificationEssai), u"secret"_qs);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(*login, std::make_pair(uint8_t(AutoriseModif), uint8_t(LoginOk)));
}
