// What the modules declare at start-up: every class a peer may name is built by name,
// the order of a peer's unit tests is the supervisor's alone, and the start never stops
// for want of a language module.
#include <gtest/gtest.h>

#include "foundation/application/DictionnaireTraductions.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/MetaInfo.h"
#include "server/InitialisationUnites.h"
#include "services/frame/ResultatBase.h"
#include "support/BaseUtilisateursFactice.h"

using namespace orv;
using namespace orv::test;

TEST(InitialisationUnites, EveryDeclaredClassIsBuiltByItsName) {
    InitialiserUnitesServeur();
    InitialiserUnitesServeur();  // a second time finds the same entries
    ASSERT_FALSE(ClassesDeclareesServeur().empty());
    for (const TClasse* classe : ClassesDeclareesServeur()) {
        const QString nom = classe->NomClasse();
        SCOPED_TRACE(nom.toStdString());
        const Ref<IMetaInfoClasse> m = Supports<IMetaInfoClasse>(TSingletonMetaInfo::GetMetaInfoParNom(nom));
        ASSERT_TRUE(m);
        const Ref<IInstanciateur> i = Supports<IInstanciateur>(m);
        ASSERT_TRUE(i);
        Possede<TObjetInterfacable> objet(i->CreerInstance());
        ASSERT_TRUE(objet);
        EXPECT_EQ(m->GetClasse()->NomClasse(), nom);
    }
}

TEST(InitialisationUnites, TheBuiltInFrenchIsEnoughToStart) {
    // No language module installed: the stricter check refuses, the start-up one does not.
    EXPECT_THROW(VerifierModuleDeRessources(), Exception);
    EXPECT_NO_THROW(VerifierTraductionsAuDemarrage());
    EXPECT_EQ(LoadResString(DictionnaireTraductions_RS_InstallationIncorrecte),
              QStringLiteral("Installation incorrecte : impossible de charger le module de ressources."));
}

TEST(InitialisationUnites, OnlyTheSupervisorSuspendsTheFollowingOfBases) {
    TBaseUtilisateursEssai e;
    const uint32_t profil = e.Profil(QStringLiteral("P"), QStringLiteral("1"));
    const uint32_t admin = e.Utilisateur(QStringLiteral("ADM"));
    e.Affecter(admin, profil, e.Groupe(QStringLiteral("Admin"), GA_Admin));
    e.Enregistrer(profil);
    QList<bool> recus;
    DefinirSuspensionSuiviBases([&](bool s) { recus << s; });
    TOrdreMiseContexteTestsUnitaires ordre(nullptr, true);
    const TExecutionOrdre execution{&e.Appel(), nullptr};
    EXPECT_THROW(ordre.Traiter(), EContexteAppelAbsent);  // run for nobody
    for (uint32_t refuse : {uint32_t(0), admin}) {
        e.Connecter(refuse);
        EXPECT_THROW(ordre.TraiterPour(execution), EResultat);
    }
    e.Connecter(e.Utilisateurs().NumeroSuperviseur());
    ordre.TraiterPour(execution);
    EXPECT_EQ(recus, QList<bool>{true});
    DefinirSuspensionSuiviBases({});

    // The Boolean travels after the common part.
    InitialiserUnitesServeur();
    const QByteArray octets = EcrireRequeteOrdre(ordre);
    Possede<TOrdreReseau> lu =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(octets.constData()), uint32_t(octets.size()));
    auto* relu = dynamic_cast<TOrdreMiseContexteTestsUnitaires*>(lu.get());
    ASSERT_TRUE(relu);
    EXPECT_TRUE(relu->Suspendre);
}
