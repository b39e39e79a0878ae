// The served base's backup settings changed over loopback, by the call the settings dialog
// makes: the server's backup timer follows the commit, and the backup runs at the new time
// on a virtual clock, its next date stored back through the tasks service.
#include <gtest/gtest.h>

#include <cmath>

#include "admin/scheduled/ArchivageEtSauvegarde.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

constexpr TDateTime cHeure = 1.0 / 24.0;

bool MemeInstantServi(TDateTime A, TDateTime B) {
    return std::abs(A - B) < 1.0 / 86400.0;
}

TEST(ParametresSauvegardeServis, ABackupSettingSentOverLoopbackMovesTheServersNextBackup) {
    test::TBancServeurDonnees banc;
    ASSERT_TRUE(banc.Pret());
    ASSERT_TRUE(banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    ASSERT_NE(banc.AjouterUtilisateur(u"ADMIN"_qs, u"admin"_qs, GA_Admin), 0u);
    const auto admin = banc.Client(u"ADMIN"_qs, u"admin"_qs);
    ASSERT_TRUE(admin);
    auto* base = dynamic_cast<TNetBase*>(NetBaseDeNumero(0));
    ASSERT_NE(base, nullptr);
    // Under the base's folder: a place the server writes to.
    const QString dossier = TPath::Make(TPath::Dossier(base->GetCheminFichier()), u"Sauvegardes"_qs);
    TParametresTaches* bloc = banc.BaseServie()->ObjetRequis<TParametresTaches>();

    // The server's timers over the served base, as the program arms them, on a virtual clock.
    const TDateTime debut = 46000.0 + 10 * cHeure;
    TMinuteriesVirtuelles horloge(debut);
    std::vector<TDateTime> sauvegardes;
    const Ref<TTachesAutomatiquesServeur> taches(Creer<TTachesAutomatiquesServeur>(&horloge));
    taches->PlanningEnService = [] { return true; };
    taches->EffectuerSauvegardeOuArchivage = [&](bool ASauvegarde) {
        if (ASauvegarde) sauvegardes.push_back(horloge.Maintenant());
        return true;
    };
    taches->SuivreBase(base);
    // Armed as after the read of the base (its backup still off).
    taches->ReplanifierSauvegarde(true);

    const auto envoyer = [&](const TypeParametresSauvegarde& S) {
        return admin->MessageRefus<IServiceParametresTaches>([&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceParametresTaches::ModifierParametresSauvegardeServeur>(
                s, S.SauvegardeActive, S.FrequenceSauvegarde, S.RepertoireSauvegarde,
                S.DateProchaineSauvegarde);
        });
    };
    // Every 24 hours, the next one in 2 hours.
    TModeleArchivageEtSauvegarde dialogue;
    dialogue.Sauvegarde = {true, 24, dossier, debut + 2 * cHeure};
    ASSERT_EQ(envoyer(dialogue.Sauvegarde), QString());
    horloge.Avancer(1);  // the commit's refresh, once the commit is over
    EXPECT_TRUE(MemeInstantServi(taches->EcheanceSauvegarde(), debut + 2 * cHeure));

    // The operator picks every hour: the dialog brings the next backup to now + 1 h.
    dialogue.ChoisirFrequence(0, horloge.Maintenant(), false);
    ASSERT_EQ(envoyer(dialogue.Sauvegarde), QString());
    horloge.Avancer(1);
    const TDateTime prevue = dialogue.Sauvegarde.DateProchaineSauvegarde;
    EXPECT_TRUE(MemeInstantServi(prevue, debut + cHeure));
    EXPECT_TRUE(MemeInstantServi(taches->EcheanceSauvegarde(), prevue));
    EXPECT_TRUE(sauvegardes.empty());

    horloge.Avancer(int64_t(std::round((prevue - horloge.Maintenant()) * 86400000.0)) + 5);
    ASSERT_EQ(sauvegardes.size(), 1u);
    EXPECT_TRUE(MemeInstantServi(sauvegardes[0], prevue));
    // The timer's new due date went through the tasks service into the served base.
    EXPECT_TRUE(MemeInstantServi(bloc->SauvegardeServeur().DateProchaineSauvegarde, prevue + cHeure));
    EXPECT_TRUE(MemeInstantServi(taches->EcheanceSauvegarde(), prevue + cHeure));

    // Safe form: a folder outside the places the server writes to is refused, whoever sends it.
    dialogue.Sauvegarde.RepertoireSauvegarde = u"/etc/orv-ailleurs"_qs;
    EXPECT_NE(envoyer(dialogue.Sauvegarde), QString());
    EXPECT_EQ(bloc->SauvegardeServeur().RepertoireSauvegarde, dossier);
    taches->SuivreBase(nullptr);
}

}  // namespace
}  // namespace orv
