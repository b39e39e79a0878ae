/*
 * Checks the parameter services of a small generated planning by calling setters through their
 * interfaces, then reading the result from the base's own parameter blocks and tables. Both sides
 * reach the same planning held by the fixture: services come from its list, blocks and tables from
 * its base. Expected refusals are caught as message text, where an empty string means the call
 * went through. After a refusal, several tests read the block again to show that no value was
 * stored. Where a caller without rights is needed, a call context for user 99 is declared before
 * the calls it must affect.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Chemins.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/NomFichierComplet.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/Partition.h"
#include "model/planning/Responsable.h"
#include "model/queries/RequetesRessources.h"
#include "services/tables/ServiceParametres.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// The generated small planning in service, its parameter services found as any caller
// finds them.
class ServicesParametresTest : public testing::Test {
protected:
    // Looks the service up by its interface type on the planning's list, so a test names only the
    // interface and never a concrete class.
    template <class I>
    Ref<I> Service() {
        return ServiceDeLaBaseRequis<I>(*S.Liste());
    }
    // Gives the base's own object, not a copy, so a pointer taken before a service call shows what
    // that call changed.
    template <class T>
    T* Objet() {
        return S.Base().ObjetRequis<T>();
    }

    // GoogleTest builds a new fixture for each test, so links deleted or codes rewritten in one
    // test cannot affect another.
    test::TPlanningServicesCours S;
};

TEST_F(ServicesParametresTest, SettersReachTheirBlocksAndOutOfRangeKindsChangeNothing) {
    auto* site = Objet<TParametresSite>();
    const Ref<IServiceParametresSites> sites = Service<IServiceParametresSites>();
    sites->ModifierActivationPause(2, !site->PauseActive(2));
    sites->ModifierPositionPause(3, 4);
    EXPECT_EQ(site->PositionPause(3), 4);
    // Taken after the valid changes, so the comparison below isolates the effect of the
    // out-of-range calls.
    const std::array<bool, 3> actives{site->PauseActive(1), site->PauseActive(2), site->PauseActive(3)};
    const std::array<int32_t, 3> positions{site->PositionPause(1), site->PositionPause(2),
                                           site->PositionPause(3)};
    // Break 4 (and 0) is none of the three: nothing changes, nothing is raised.
    for (uint32_t pause : {0u, 4u}) {
        sites->ModifierActivationPause(pause, true);
        sites->ModifierPositionPause(pause, 7);
    }
    EXPECT_EQ((std::array<bool, 3>{site->PauseActive(1), site->PauseActive(2), site->PauseActive(3)}),
              actives);
    EXPECT_EQ(
        (std::array<int32_t, 3>{site->PositionPause(1), site->PositionPause(2), site->PositionPause(3)}),
        positions);

    Service<IServiceParametresStatutProfesseur>()->ModifierMaxHSA(17);
    EXPECT_EQ(Objet<TParametresStatutProfesseur>()->MaxHSA(), 17);

    auto* indispo = Objet<TParametresIndispoParDefaut>();
    const Ref<IServiceParametresIndispoParDefaut> defaut = Service<IServiceParametresIndispoParDefaut>();
    // The first list goes to the unavailabilities and the second to the wishes. Teachers get {3,
    // 1} and {5}, counts 2 and 1; classes get {8} and an empty list, counts 1 and 0. Together they
    // give the expected {2, 1, 1, 0}.
    defaut->ModifierIndispoParDefaut(TypeGenreRessourceEx::ProfesseurEx, {3, 1}, {5});
    defaut->ModifierIndispoParDefaut(TypeGenreRessourceEx::ClasseEx, {8}, {});
    const auto avant = std::array{indispo->EnseignantIndispo().Count(), indispo->EnseignantVoeu().Count(),
                                  indispo->PromotionIndispo().Count(), indispo->PromotionVoeu().Count()};
    EXPECT_EQ(avant, (std::array{2, 1, 1, 0}));
    // The counts alone would not tell which slots were stored.
    EXPECT_TRUE(indispo->EnseignantIndispo().Contains(1) && indispo->EnseignantIndispo().Contains(3));
    // A room's default unavailabilities are no parameter of the base.
    defaut->ModifierIndispoParDefaut(TypeGenreRessourceEx::SalleEx, {1, 2, 3}, {4});
    // The room call carries 3 and 1 entries. Stored by mistake under teachers it would turn 2 into
    // 3, and under classes 1 and 0 into 3 and 1, so either slip changes a count.
    EXPECT_EQ((std::array{indispo->EnseignantIndispo().Count(), indispo->EnseignantVoeu().Count(),
                          indispo->PromotionIndispo().Count(), indispo->PromotionVoeu().Count()}),
              avant);
}

TEST_F(ServicesParametresTest, ConsultantsAreRefusedEverySetterAndTheBlocksStay) {
    auto* configuration = Objet<TParametresConfiguration>();
    // Read first so that the refused setter is handed the opposite value; a write that slipped
    // through would then show.
    const bool lien = configuration->LienSelonAutresClasses();
    const test::TAppelEssai consultant(&S.Base(), 99u);
    // Each entry looks up its service only when run, so both the lookup and the setter happen
    // under the consultant's context.
    const std::vector<std::function<void()>> appels = {
        [&] { Service<IServiceParametresConfiguration>()->ModifierLienSelonAutresClasses(!lien); },
        [&] { Service<IServiceParametresConfiguration>()->ModifierIndicatifSMSDefaut(u"41"_qs); },
        [&] { Service<IServiceParametresSites>()->ModifierMaxChangementsProf(9); },
        [&] { Service<IServiceParametresStatutProfesseur>()->ModifierCycleT1(9); },
        [&] {
            Service<IServiceParametresIndispoParDefaut>()->ModifierIndispoParDefaut(
                TypeGenreRessourceEx::ProfesseurEx, {1}, {});
        },
        [&] { Service<IServiceParametresTaches>()->ModifierParametresSauvegardeServeur(true, 2, {}, 0); },
    };
    // The index is printed on failure, since the refusal text is the same for each setter and
    // would not tell them apart.
    for (size_t i = 0; i < appels.size(); ++i)
        EXPECT_EQ(test::MessageRefus(appels[i]), u"Droits insuffisants"_qs) << i;
    EXPECT_EQ(configuration->LienSelonAutresClasses(), lien);
    // Holds only while the generated planning does not itself start with 9 here.
    EXPECT_NE(Objet<TParametresSite>()->MaxChangementProf(), 9);
}

TEST_F(ServicesParametresTest, FoldersAndFilesOfTheTasksStayInsideTheBaseAndDataFolders) {
    auto* taches = Objet<TParametresTaches>();
    const Ref<IServiceParametresTaches> service = Service<IServiceParametresTaches>();
    // Only the folder and the file name vary; the remaining export settings stay fixed, so a
    // refusal can be put down to the place.
    const auto sql = [&](const QString& ARepertoire, const QString& AFichier) {
        return test::MessageRefus([&] {
            service->ModifierParametresExportAutoSQL(
                ARepertoire, true, TypeFrequenceImportExport::FE_HeureFixe, 0.5, 0,
                TypeFormatSpecifiqueSQL::FSSQL_MySQL, AFichier, TypeEncodageFichier::TEF_Utf8);
        });
    };
    // The refusal names the place and the folders the server writes to.
    const QString donnees = RepertoireDonneesCourant();
    // Empty when the base has no file folder; the expected message then names the data folder
    // alone.
    const QString dossierBase = TPath::Dossier(taches->CheminFichierBase());
    const auto refus = [&](const QString& AEmplacement) {
        return dossierBase.isEmpty()
                   ? u"Emplacement non autorisé : %1. Le serveur n'écrit que dans son dossier de données (%2)."_qs
                         .arg(AEmplacement, donnees)
                   : u"Emplacement non autorisé : %1. Le serveur n'écrit que dans son dossier de données "
                     u"(%2) "
                     u"ou dans le dossier de la base (%3)."_qs.arg(AEmplacement, donnees, dossierBase);
    };
    // Three ways out are tried: an absolute folder, a relative folder that climbs, and a file name
    // that climbs from an empty folder. In the last case the message names the file, as no folder
    // was given.
    EXPECT_EQ(sql(u"/etc"_qs, u"x.sql"_qs), refus(u"/etc"_qs));
    EXPECT_EQ(sql(u"../../.."_qs, u"x.sql"_qs), refus(u"../../.."_qs));
    EXPECT_EQ(sql({}, u"../x.sql"_qs), refus(u"../x.sql"_qs));
    EXPECT_FALSE(taches->ExportAutoSQL().Actif);
    const auto sauvegarde = [&](const QString& ARepertoire) {
        return test::MessageRefus(
            [&] { service->ModifierParametresSauvegardeServeur(true, 4, ARepertoire, 46000.0); });
    };
    // The leading space is trimmed before the check, so the message shows the path without it.
    EXPECT_EQ(sauvegarde(u" /tmp/ailleurs"_qs), refus(u"/tmp/ailleurs"_qs));
    EXPECT_FALSE(taches->SauvegardeServeur().SauvegardeActive);
    // An empty folder names nothing to write to: the settings are stored.
    EXPECT_EQ(sauvegarde(u"  "_qs), QString());
    EXPECT_TRUE(taches->SauvegardeServeur().SauvegardeActive);
    EXPECT_EQ(taches->SauvegardeServeur().RepertoireSauvegarde, QString());
    // This setter is refused for the calling context, not for the place, hence the different
    // message.
    EXPECT_EQ(test::MessageRefus([&] {
                  Service<IServiceParametresConfiguration>()->ModifierFichierRacineHTML(u"/etc/index.htm"_qs);
              }),
              u"Contexte d'appel incorrect"_qs);
    // A user of the planning who is no administrator names none of them.
    const test::TAppelEssai consultant(&S.Base(), 99u);
    // The empty folder was accepted just above, so only the caller's rights can explain this
    // refusal.
    EXPECT_EQ(sauvegarde({}), u"Droits insuffisants"_qs);
}

TEST_F(ServicesParametresTest, ManagementByStudentsOffRemovesOnlyLinksBetweenClasses) {
    auto* liens = Objet<TXiLiensPartie>();
    auto* requetes = Objet<TRequetesRessources>();
    // Two parts of one class and one of another.
    std::map<uint32_t, std::vector<uint32_t>> parClasse;
    // Groups the parts by the class they refer to, because a link counts as internal when both
    // ends share that class.
    for (uint32_t td : S.P.TD) parClasse[requetes->RessourceDeReference(td)].push_back(td);
    std::vector<uint32_t> memeClasse, autreClasse;
    // The first class with at least two parts is kept, and each other class overwrites the second
    // choice. With classes of 1, 3 and 2 parts, the 3 are kept as the same class and the 2 as the
    // other.
    for (const auto& [classe, parties] : parClasse)
        if (parties.size() >= 2 && memeClasse.empty())
            memeClasse = parties;
        else
            autreClasse = parties;
    ASSERT_GE(memeClasse.size(), 2u);
    ASSERT_FALSE(autreClasse.empty());
    // Generated links are removed first so that the counts below cover only the three added here.
    for (uint32_t n : liens->ListeNumeros()) liens->SupprimerArticle(n);
    const auto lier = [&](uint32_t a, uint32_t b) {
        TypeLiensPartie l;
        l.NumeroRessource1 = a;
        l.NumeroRessource2 = b;
        return liens->AjouterArticle(l);
    };
    const uint32_t interne = lier(memeClasse[0], memeClasse[1]);
    // The two cross-class links name the classes in opposite orders, so removal must not depend on
    // which end comes first.
    lier(memeClasse[0], autreClasse[0]);
    lier(autreClasse[0], memeClasse[1]);
    const Ref<IServiceParametresConfiguration> service = Service<IServiceParametresConfiguration>();
    // Switching on first guarantees that the next call is a real change from on to off; on its own
    // it removes no link.
    service->ModifierGestionParEleves(true);
    EXPECT_EQ(liens->NombreArticles(), 3);
    service->ModifierGestionParEleves(false);
    EXPECT_FALSE(Objet<TParametresConfiguration>()->GestionParEleves());
    EXPECT_EQ(liens->ListeNumeros(), std::vector<uint32_t>{interne});
}

TEST_F(ServicesParametresTest, DefaultSMSCodeRewritesOnlyTheNumbersOfTheOldCode) {
    auto* configuration = Objet<TParametresConfiguration>();
    auto* eleves = Objet<TXiEleve>();
    auto* ressources = Objet<TXiRessource>();
    configuration->SetIndicatifSMSDefaut(u"33"_qs);
    ASSERT_GE(S.P.Eleves.size(), 3u);
    ASSERT_FALSE(S.P.Professeurs.empty());
    const auto indicatifEleve = [&](size_t i) -> QString {
        return eleves->GetPointeurArticleExistant(S.P.Eleves[i])->Telephone.Portable.Indicatif;
    };
    // Changes a copy of the article and writes it back through the table, leaving the student's
    // other fields as they were.
    const auto poserEleve = [&](size_t i, const QString& AIndicatif) {
        TypeEleve e = *eleves->GetPointeurArticleExistant(S.P.Eleves[i]);
        e.Telephone.Portable.Indicatif = AIndicatif;
        eleves->ModifierArticle(S.P.Eleves[i], e);
    };
    // Gives every student a foreign code first, so only those set below can match the old default.
    for (uint32_t n : eleves->ListeNumeros()) {
        TypeEleve e = *eleves->GetPointeurArticleExistant(n);
        e.Telephone.Portable.Indicatif = u"44"_qs;
        eleves->ModifierArticle(n, e);
    }
    poserEleve(0, u"33"_qs);
    poserEleve(1, u"+33"_qs);
    // Teachers live in the resource table, not the student table, so this one shows that the
    // rewrite covers both.
    TypeRessource prof = *ressources->GetPointeurArticleExistant(S.P.Professeurs[0]);
    prof.Telephone.Portable.Indicatif = u"33"_qs;
    ressources->ModifierArticle(S.P.Professeurs[0], prof);

    const Ref<IServiceParametresConfiguration> service = Service<IServiceParametresConfiguration>();
    // The same code again: nothing is rewritten.
    service->ModifierIndicatifSMSDefaut(u"33"_qs);
    EXPECT_EQ(indicatifEleve(0), u"33"_qs);
    // The default is stored without the plus sign, while rewritten numbers receive it: student 0
    // goes from 33 to +41 and the setting reads 41.
    service->ModifierIndicatifSMSDefaut(u"+41"_qs);
    EXPECT_EQ(configuration->IndicatifSMSDefaut(), u"41"_qs);
    EXPECT_EQ(indicatifEleve(0), u"+41"_qs);
    // Another code, even the same country written otherwise, is no default's.
    EXPECT_EQ(indicatifEleve(1), u"+33"_qs);
    EXPECT_EQ(indicatifEleve(2), u"44"_qs);
    EXPECT_EQ(ressources->GetPointeurArticleExistant(S.P.Professeurs[0])->Telephone.Portable.Indicatif,
              u"+41"_qs);
}

TEST_F(ServicesParametresTest, CFAOnKeepsTheFamiliesAndSetsTheFlag) {
    auto* familles = Objet<TXiFamille>();
    Service<IServiceParametresConfiguration>()->ModifierActivationCFA(true);
    EXPECT_TRUE(Objet<TParametresConfiguration>()->ActivationCFA());
    // Needs the generated planning to hold at least one family.
    EXPECT_GT(familles->NombreArticles(), 0);
    Service<IServiceParametresConfiguration>()->ModifierActivationCFA(false);
    EXPECT_FALSE(Objet<TParametresConfiguration>()->ActivationCFA());
}

}  // namespace
}  // namespace orv
