// The course service's properties and availabilities as clients reach them: over
// loopback, on a generated planning served as the program serves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "model/planning/SatellitesCours.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Has a client add an availability to a course and set its head count, then has a consultant try
// to undo or repeat this and checks that the tables do not change. CoursSimple picks the course,
// AjouterJour2 makes one fixed request that both users send, and Disponibilites takes a sorted
// picture of the availabilities to compare at several moments. The consultant's part relies on the
// values left by the first client, so it must come second.
class ServiceCoursServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiCours* Cours() const { return Banc.BaseServie()->ObjetRequis<TXiCours>(); }
    // Gives the first simple course in the order of Numeros, or 0 when there is none, which the
    // test asserts against.
    uint32_t CoursSimple() const {
        for (uint32_t n : Cours()->Numeros())
            if (Cours()->GetPointeurArticleExistant(n)->ParenteCours == TypeParenteCours::CoursSimple)
                return n;
        return 0;
    }
    // (first, last) of the course's availabilities, sorted.
    std::vector<std::pair<int, int>> Disponibilites(uint32_t ACours) const {
        std::vector<std::pair<int, int>> v;
        auto* t = Banc.BaseServie()->ObjetRequis<TXiDisponibiliteCours>();
        for (uint32_t n : t->Numeros()) {
            const TypeDisponibiliteCours& d = *t->GetPointeurArticleExistant(n);
            // The table holds the records of other courses and may hold other kinds, so both the
            // course and the kind are matched.
            if (d.NumeroCours == ACours && d.Genre == TypeGenreDisponibilite::GRDisponibilite)
                v.emplace_back(d.PlaceDebut, d.PlaceFin);
        }
        // Sorting makes two pictures comparable with == whatever order the records are listed in.
        std::sort(v.begin(), v.end());
        return v;
    }
    // The refusal's message; empty when the call went through.
    template <class F>
    static QString Appeler(test::TClientEssai& AClient, F&& AAppel) {
        return AClient.template MessageRefus<IServiceCours>(std::forward<F>(AAppel));
    }
    static void AjouterJour2(TProxyServiceInvocable& AService, uint32_t ACours,
                             TypeResultatModificationDisponibilite& AResultat) {
        TypeDomaine semaines;
        semaines.AjouterIntervalle(1, 10);
        // The request 2, 2, 4, 6 is found again in the table as one availability from PlaceDebut
        // 44 to PlaceFin 46, the pair the test looks for.
        AppelerDistant<&IServiceCours::AjouterUneDisponibilite>(
            AService, ACours, TypeGenreDisponibilite::GRDisponibilite, semaines, 2, 2, 4, 6, AResultat);
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceCoursServiTest, AModifierSetsAHeadCountAndAnAvailabilityAndAConsultantIsRefused) {
    const uint32_t cours = CoursSimple();
    ASSERT_NE(cours, 0u);
    const auto avant = Disponibilites(cours);
    // The pair must be absent at the start, or finding it after the call would prove nothing.
    ASSERT_TRUE(std::find(avant.begin(), avant.end(), std::pair(44, 46)) == avant.end());

    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // Starts at the error value, so RMI_OK below can only have been brought back by the call.
    auto resultat = TypeResultatModificationDisponibilite::RMI_Erreur;
    EXPECT_EQ(Appeler(*client, [&](TProxyServiceInvocable& s) { AjouterJour2(s, cours, resultat); }),
              QString());
    EXPECT_EQ(resultat, TypeResultatModificationDisponibilite::RMI_OK);
    // Kept for the end of the test as the state that the refused calls must leave untouched.
    const auto apres = Disponibilites(cours);
    EXPECT_TRUE(std::find(apres.begin(), apres.end(), std::pair(44, 46)) != apres.end());
    EXPECT_EQ(Appeler(*client,
                      [&](TProxyServiceInvocable& s) {
                          AppelerDistant<&IServiceCours::ModifierEffectifTableau>(
                              s, TCardinalDynArray{cours}, 27u,
                              TypeOptionOperationTableau::OOT_AnnulerSiErreur);
                      }),
              QString());
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(cours)->EffectifCours, 27u);

    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    // Asks for 5 where 27 is stored, so a change that slipped through would show in the last
    // check. Being an array call, it is refused with the array's message, unlike the two calls
    // that follow.
    EXPECT_EQ(Appeler(*lecteur,
                      [&](TProxyServiceInvocable& s) {
                          AppelerDistant<&IServiceCours::ModifierEffectifTableau>(
                              s, TCardinalDynArray{cours}, 5u,
                              TypeOptionOperationTableau::OOT_AnnulerSiErreur);
                      }),
              u"Erreur(s) lors de la modification d'un tableau d'articles"_qs);
    // A refused call sends back its refusal alone, without the outcome.
    EXPECT_EQ(Appeler(*lecteur, [&](TProxyServiceInvocable& s) { AjouterJour2(s, cours, resultat); }),
              u"Droits insuffisants"_qs);
    EXPECT_EQ(Appeler(*lecteur,
                      [&](TProxyServiceInvocable& s) {
                          AppelerDistant<&IServiceCours::SupprimerDisponibilitesDuGenre>(
                              s, cours, TypeGenreDisponibilite::GRDisponibilite);
                      }),
              u"Droits insuffisants"_qs);
    // Compared with apres, not avant: the range 44 to 46 must survive both the repeated addition
    // and the attempt to delete the whole kind.
    EXPECT_EQ(Disponibilites(cours), apres);
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(cours)->EffectifCours, 27u);
}

}  // namespace
}  // namespace orv
