// A course's length changed by a client over loopback, on a generated planning served as
// the program serves it.
#include <gtest/gtest.h>

#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Shortens a placed course by one place through a logged-in client, then asks for a length beyond
// a day and checks that the course stays as it was. CoursPlaceLong picks the course from the
// generated planning; the remote call answers with a result and with dest, the list of courses it
// fills. The second call works on the course left by the first, so their order matters.
class ServiceCoursDureeServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiCours* Cours() const { return Banc.BaseServie()->ObjetRequis<TXiCours>(); }
    // A placed simple course at least two places long.
    uint32_t CoursPlaceLong() const {
        for (uint32_t n : Cours()->Numeros()) {
            const TypeCours& c = *Cours()->GetPointeurArticleExistant(n);
            // With a Duree of 2 the course can lose a place and keep 1; with 1 the test would ask
            // for a length of 0.
            if (c.ParenteCours == TypeParenteCours::CoursSimple && EtatCoursPlace(c.Etat) && c.Duree >= 2)
                return n;
        }
        return 0;
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceCoursDureeServiTest, AClientShortensACourseFromTheTopAndALengthAboveADayIsRefused) {
    const uint32_t cours = CoursPlaceLong();
    ASSERT_NE(cours, 0u);
    // A copy, not a reference: the call changes the stored record, and the expected values are
    // worked out from the old one.
    const TypeCours avant = *Cours()->GetPointeurArticleExistant(cours);
    const int32_t jour = Banc.BaseServie()->ObjetRequis<TParametresTemps>()->PlacesParJour();

    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    TProxyServiceInvocable* service = client->Proxy<IServiceCours>();
    ASSERT_NE(service, nullptr);

    TCardinalDynArray dest;
    Ref<IResultat> r = AppelerDistant<&IServiceCours::ModifierDureeTableau>(
        *service, TCardinalDynArray{cours}, avant.Duree - 1, true, false, avant.DomaineCours, dest,
        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // A null result counts as success, so r is tested before it is read.
    EXPECT_TRUE(!r || !r->EstErreur());
    ASSERT_EQ(dest.size(), 1);
    // Reached through dest, so the check does not assume that the changed course kept its number.
    const TypeCours& apres = *Cours()->GetPointeurArticleExistant(dest[0]);
    EXPECT_EQ(apres.Duree, avant.Duree - 1);
    // The start moves by one and the end stays: a course at place 10 with length 4 covers 10 to
    // 13, and at 11 with length 3 it still ends at 13.
    EXPECT_EQ(apres.Place, avant.Place + 1);

    // Above a day: the course counts as failed and keeps its length.
    const uint32_t change = dest[0];
    dest.clear();
    r = AppelerDistant<&IServiceCours::ModifierDureeTableau>(
        *service, TCardinalDynArray{change}, jour + 1, true, false, avant.DomaineCours, dest,
        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    // Under OOT_ContinuerSiErreur the failure is read from the returned result, which therefore
    // must not be null here.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());
    const TypeTableauResultats resultats = r->GetResultats();
    ASSERT_FALSE(resultats.empty());
    EXPECT_EQ(resultats.front()->GetMessage(), u"La modification demandée est inefficace sur le domaine"_qs);
    EXPECT_EQ(Cours()->GetPointeurArticleExistant(change)->Duree, avant.Duree - 1);
}

}  // namespace
}  // namespace orv
