// The contents of a programme on a generated planning in service: the walk of the contents'
// cursor, the rank operations on its current content, and the closing of the gap a deleted
// content leaves, which goes through them.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Programmes.h"
#include "placement/model/Programme.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

class ProgrammeContenusTest : public testing::Test {
protected:
    ProgrammeContenusTest() {
        ServiceDeLaBaseRequis<IServiceProgramme>(*S.Liste())
            ->Creer(S.P.Professeurs.front(), u"Algèbre"_qs, P);
        Service->CreerXNouveaux(P, 4, u"Séance"_qs, Contenus);
    }
    // The rank of each content made, in the order made.
    std::vector<int32_t> Rangs() {
        std::vector<int32_t> r;
        for (const uint32_t c : Contenus)
            if (Table->ArticleExiste(c)) r.push_back(RangDuContenu(S.Base(), c));
        return r;
    }

    test::TPlanningServicesCours S;
    Ref<IServiceProgrammeContenu> Service = ServiceDeLaBaseRequis<IServiceProgrammeContenu>(*S.Liste());
    TXiProgrammeContenu* Table = S.Base().ObjetRequis<TXiProgrammeContenu>();
    TGestionCourant_* Curseur = Table->GestionCourant();
    TNumero<TXiProgramme> P;
    TTableauNumeros<TXiProgrammeContenu> Contenus;
};

TEST_F(ProgrammeContenusTest, TheWalkVisitsByNumberStopsWhenAskedAndPutsTheCursorBack) {
    ASSERT_EQ(Rangs(), (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_TRUE(Curseur->Acceder(Contenus[1]));
    TCardinalDynArray attendus = Contenus;
    std::sort(attendus.begin(), attendus.end());
    struct Cas {
        const char* Nom;
        int32_t RangMax;
        size_t Arret;  // the visit that answers True
        std::vector<int32_t> Vus;
    };
    const Cas cas[] = {
        {"every content", 0, 99, {1, 2, 3, 4}},
        {"ranked below 3", 3, 99, {1, 2}},
        {"until the second", 0, 2, {1, 2}},
    };
    for (const Cas& c : cas) {
        std::vector<int32_t> vus;
        ParcourirContenusDeProgramme(S.Base(), P, c.RangMax, [&] {
            vus.push_back(RangDuContenuCourant(S.Base()));
            return vus.size() == c.Arret;
        });
        EXPECT_EQ(vus, c.Vus) << c.Nom;
        EXPECT_EQ(Curseur->NumeroArticleCourant(), Contenus[1]) << c.Nom;
    }
    std::vector<uint32_t> ordre;
    ParcourirContenusDeProgramme(S.Base(), P, 0, [&] {
        ordre.push_back(Curseur->NumeroArticleCourant());
        return false;
    });
    EXPECT_EQ(ordre, std::vector<uint32_t>(attendus.begin(), attendus.end()));
}

TEST_F(ProgrammeContenusTest, TheCurrentContentChangesRankAndADeletionClosesTheGap) {
    // Without a current content there is nothing to move.
    Curseur->Acceder(0);
    EXPECT_EQ(RangDuContenuCourant(S.Base()), 0);
    EXPECT_FALSE(ModifierNoOrdreContenuCourant(ContexteEnCours(), S.Base(), 1, true));

    ASSERT_TRUE(Curseur->Acceder(Contenus[3]));
    EXPECT_TRUE(ModifierNoOrdreContenuCourant(ContexteEnCours(), S.Base(), 1, true));
    EXPECT_EQ(RangDuContenuCourant(S.Base()), 1);
    EXPECT_EQ(Rangs(), (std::vector<int32_t>{4, 2, 3, 1}));

    // Rank 2 goes: 3 and 4 move down, the cursor stays where it was.
    EXPECT_FALSE(Service->SupprimerTableau({Contenus[1]}, TypeOptionOperationTableau::OOT_AnnulerSiErreur));
    EXPECT_EQ(Rangs(), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(Curseur->NumeroArticleCourant(), Contenus[3]);
}

}  // namespace
}  // namespace orv
