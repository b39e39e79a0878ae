/*
 * Checks which server part VueServeurPrincipal() hands out: first that of an installed view, then
 * the headless one, reached through a view without a server part and with no view at all. A
 * headless part built directly then takes the three requests, and its refusals are compared with
 * the lines it journals.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "server/VueServeurPrincipal.h"
#include "support/VueModeleEssai.h"

using namespace orv;

namespace {

// The model reaches the installed view's server part; a view without one, or none, leaves
// the headless part, which asks nobody and journals that nobody was there.
TEST(VueServeurPrincipal, TheInstalledViewsPartServesTheModelAndWithoutOneNobodyIsAskedAndItIsJournaled) {
    {
        test::TVueModeleInstallee vue;
        // Both arguments show in the result: mode 1 and ident 7 give 1 * 100 + 7 = 107.
        vue->LoginAdministrateur = [](uint8_t AMode, uint32_t AIdent) { return AMode * 100u + AIdent; };
        EXPECT_EQ(VueServeurPrincipal().SaisirLoginAdministrateur(1, 7), 107u);
        VueServeurPrincipal().RafraichirAffichageCourant();
        EXPECT_EQ(vue->Rafraichissements, 1);
    }
    QStringList journal;
    InstallerVueModele(Creer<TVueModeleSansPersonne>([&](const QString& l) { journal << l; }));
    // Held across the next installation: the same address afterwards means the headless part does
    // not belong to the view being replaced.
    IVueServeurPrincipal& sansFenetre = VueServeurPrincipal();
    InstallerVueModele({});
    EXPECT_EQ(&sansFenetre, &VueServeurPrincipal());
    EXPECT_FALSE(sansFenetre.Interactive());

    QStringList lignes;
    const Ref<IVueServeurPrincipal> vue(
        Creer<TVueServeurSansFenetre>([&](const QString& l) { lignes << l; }));
    // Filled beforehand, so that a refused identification that overwrote the login would show.
    QString login = QStringLiteral("avant"), motDePasse;
    EXPECT_FALSE(vue->SaisirIdentification(login, motDePasse));
    EXPECT_EQ(login, QStringLiteral("avant"));
    EXPECT_EQ(vue->SaisirLoginAdministrateur(0, 0), 0u);
    EXPECT_EQ(vue->Demander(QStringLiteral("Titre"), QStringLiteral("Fermer ?"), false, TypeReponseVue::Non),
              TypeReponseVue::Non);
    // The whole list is compared, so each of the three calls journals exactly one line, in call
    // order.
    EXPECT_EQ(lignes,
              QStringList({QStringLiteral("Identification du superviseur : Personne pour saisir "
                                          "l'identifiant et le mot de passe : identification abandonnée"),
                           QStringLiteral("Connexion d'un administrateur : Personne pour se connecter : "
                                          "aucun administrateur"),
                           QStringLiteral("Titre : Fermer ? -> Non")}));
    EXPECT_TRUE(journal.isEmpty());
}

}  // namespace
