/*
 * Pits a data server in this process against a controller whose name and version change with each
 * case, and checks whether the link between them holds. The server's own identity is registered
 * once, before the loop, as the process-wide application information. Each case then builds a
 * fresh bench, gives the controller its version and connects the partner link. A refused case goes
 * on to try an ordinary client.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/BoucleEvenements.h"

using namespace orv;
using namespace orv::test;

TEST(VersionControleur, TheDataServerRefusesAControllerOfItsOwnNameOrOfAnotherVersion) {
    AssurerApplication();
    // The data server itself, as the program registers it.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID, static_cast<IInformationApplication*>(Creer<TInformationApplication>(
                                          TypeVersion{{10, 0, 5, 3}, u"Serveur d'essai"_qs}, u"Serveur"_qs)));
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        bool Accepte;
    };
    const Cas cas[] = {
        {"the controller in 10.0.5", {{10, 0, 5, 1}, u"Contrôleur d'essai"_qs}, true},
        {"another release of 10.0.5", {{10, 0, 5, 200}, u"Contrôleur d'essai"_qs}, true},
        {"an older controller", {{10, 0, 4, 9}, u"Contrôleur d'essai"_qs}, false},
        {"a newer controller", {{10, 1, 5, 0}, u"Contrôleur d'essai"_qs}, false},
        {"another data server of the same program", {{10, 0, 5, 3}, u"Serveur d'essai"_qs}, false},
    };
    for (const Cas& k : cas) {
        TBancServeurDonnees banc(false);
        ASSERT_TRUE(banc.Serveur->TcpActif()) << k.Nom;
        // Must be set before the partner connects, since the connection is what puts this version
        // to the test.
        banc.Controleur->Version = k.Version;
        EXPECT_EQ(banc.ConnecterPartenaire(), k.Accepte) << k.Nom;
        // Checked for refused cases too: the partner has learnt the controller's name even when
        // the link is then dropped.
        EXPECT_EQ(banc.Partenaire->VersionServeur.NomApplication, k.Version.NomApplication) << k.Nom;
        EXPECT_EQ(banc.Partenaire->TcpActif(), k.Accepte) << k.Nom;
        if (k.Accepte) continue;
        // Without its controller the data server lets nobody in.
        TClientEssai client(banc.Serveur->PortEcoute());
        EXPECT_FALSE(client.Connecter()) << k.Nom;
        EXPECT_EQ(client.CausesDeconnexion, std::vector<uint8_t>{MDA_ArretFonctionServeur}) << k.Nom;
    }
    // The registry outlives the test, so the entry is taken out for whatever runs next in the
    // process.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}
