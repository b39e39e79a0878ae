// The time service as clients reach it: over loopback, on a generated planning served as
// the program serves it.
#include <gtest/gtest.h>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/Eleve.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"
#include "support/RecensementServiceLocal.h"

namespace orv {
namespace {

// Stands for the served base's course service: its change of the courses' weeks breaks a
// requirement, a fault of the server's code.
class TServiceCoursEnFaute : public TObjetInterfacable, public virtual IServiceCours {
    ORV_INTERFACES(TObjetInterfacable, IServiceCours)
public:
    TServiceCoursEnFaute() : TObjetInterfacable(false) {}
    Ref<IResultat> ModifierDomainesTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                           const TypeParamModifExistenceCours&, bool,
                                           TNumero<TXiMotifAnnulation>, TTableauNumeros<TXiCours>&,
                                           TypeOptionOperationTableau) override {
        ++Appels;
        ORV_REQUIRE(ATableauCours.isEmpty());
        return {};
    }
    int32_t Appels = 0;
};

class ServiceParametresTempsServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TParametresTemps* Temps() const { return Banc.BaseServie()->ObjetRequis<TParametresTemps>(); }
    // The start weeks of the served absences, in number order.
    std::vector<uint32_t> DebutsAbsences() const {
        auto* absences = Banc.BaseServie()->ObjetRequis<TXiAbsenceEleve>();
        std::vector<uint32_t> v;
        for (uint32_t n : absences->Numeros())
            v.push_back(absences->GetPointeurArticleExistant(n)->SemaineDebut);
        return v;
    }
    // The refusal's message; empty when the call went through.
    static QString DeplacerAnnee(test::TClientEssai& AClient, TDateTime ADate, int32_t ADecalage) {
        TProxyServiceInvocable* service = AClient.Proxy<IServiceParametresTemps>();
        if (!service) return u"pas de service"_qs;
        try {
            AppelerDistant<&IServiceParametresTemps::ModifierPremiereDate>(*service, ADate, ADecalage);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    std::unique_ptr<test::TClientEssai> ClientModification() {
        return Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                           QString::fromUtf16(test::MotDePasseModificationEssai));
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceParametresTempsServiTest, AConsultantCannotMoveTheYear) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto client = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(client);
    const TDateTime premiere = Temps()->PremiereDate();
    const std::vector<uint32_t> absences = DebutsAbsences();
    EXPECT_EQ(DeplacerAnnee(*client, premiere + 14, 0), u"Droits insuffisants"_qs);
    EXPECT_EQ(Temps()->PremiereDate(), premiere);
    EXPECT_EQ(DebutsAbsences(), absences);
}

TEST_F(ServiceParametresTempsServiTest, AModifiersShiftMovesTheServedYear) {
    auto client = ClientModification();
    ASSERT_TRUE(client);
    const TDateTime premiere = Temps()->PremiereDate();
    std::vector<uint32_t> attendus;
    for (uint32_t debut : DebutsAbsences())
        if (debut + 1 <= 52) attendus.push_back(debut + 1);
    EXPECT_EQ(DeplacerAnnee(*client, premiere - 7, -1), QString());
    EXPECT_EQ(Temps()->PremiereDate(), premiere - 7);
    EXPECT_EQ(DebutsAbsences(), attendus);
}

// Two absences of one student that a shift one week earlier in the year makes end at the
// same week and place (week 52's, where both are capped): the shift is refused halfway,
// and the served year stays as it was, its first date included.
TEST_F(ServiceParametresTempsServiTest, ARefusedShiftLeavesTheServedYearAsItWas) {
    auto client = ClientModification();
    ASSERT_TRUE(client);
    TProxyServiceInvocable* service = client->Proxy<IServiceAbsenceEleve>();
    ASSERT_TRUE(service);
    auto* absences = Banc.BaseServie()->ObjetRequis<TXiAbsenceEleve>();
    auto* eleves = Banc.BaseServie()->ObjetRequis<TXiEleve>();
    auto* motifs = Banc.BaseServie()->ObjetRequis<TXiMotifAbsence>();
    const std::vector<uint32_t> lesEleves = eleves->ListeNumeros();
    const std::vector<uint32_t> lesMotifs = motifs->ListeNumeros();
    ASSERT_FALSE(lesEleves.empty());
    ASSERT_GE(lesMotifs.size(), 2u);
    const uint32_t eleve = lesEleves.front();  // the generated absences all end before week 50
    const size_t avant = absences->AbsencesDEleve(eleve).size();
    // Weeks 51 to 52 and, of another motive so that the two stay apart, weeks 50 to 51,
    // both ending at place 5: moved one week on, both end in week 52 at place 5.
    const auto ajouter = [&](uint32_t ADebut, int32_t APlaceDebut, uint32_t AFin, uint32_t AMotif) {
        AppelerDistant<&IServiceAbsenceEleve::AjouterPeriode>(*service, eleves->IdentParNumero(eleve), ADebut,
                                                              APlaceDebut, AFin, 5, false,
                                                              motifs->IdentParNumero(AMotif));
    };
    ajouter(51, 6, 52, lesMotifs[0]);
    ajouter(50, 0, 51, lesMotifs[1]);
    ASSERT_EQ(absences->AbsencesDEleve(eleve).size(), avant + 2);
    const TDateTime premiere = Temps()->PremiereDate();
    const std::vector<uint32_t> debuts = DebutsAbsences();

    EXPECT_EQ(DeplacerAnnee(*client, premiere - 7, -1), u"Modification impossible"_qs);

    EXPECT_EQ(Temps()->PremiereDate(), premiere);
    EXPECT_EQ(DebutsAbsences(), debuts);
    EXPECT_EQ(absences->AbsencesDEleve(eleve).size(), avant + 2);
}

// The shift moves the absences, then has the course service drop the weeks that leave the
// year: that local call breaks a requirement. The client's call is refused with the fault,
// none of its changes stays (the absences moved first included), the journal says which
// call failed and why, and the same shift goes through once the course service is whole.
TEST_F(ServiceParametresTempsServiTest, ABrokenRequirementInALocalCourseCallRefusesTheWholeShift) {
    auto client = ClientModification();
    ASSERT_TRUE(client);
    const Ref<test::TJournauxTemoin> journaux(Creer<test::TJournauxTemoin>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux.get());
    struct TRetrait {
        ~TRetrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
    } retrait;
    const TDateTime premiere = Temps()->PremiereDate();
    const std::vector<uint32_t> debuts = DebutsAbsences();
    ASSERT_FALSE(debuts.empty());
    {
        TServiceCoursEnFaute enFaute;
        const test::TRecensementServiceLocal<IServiceCours> recensement(*Banc.BaseServie(), &enFaute);
        const QString refus = DeplacerAnnee(*client, premiere - 7, -1);
        EXPECT_TRUE(refus.contains(u"ATableauCours.isEmpty()"_qs)) << qPrintable(refus);
        EXPECT_GT(enFaute.Appels, 0);
    }
    EXPECT_EQ(Temps()->PremiereDate(), premiere);
    EXPECT_EQ(DebutsAbsences(), debuts);
    const QStringList lignes =
        journaux->Evenements.filter(IServiceParametresTemps::IID.ToString(), Qt::CaseInsensitive);
    ASSERT_EQ(lignes.size(), 1) << qPrintable(journaux->Evenements.join(u'\n'));
    const QStringList evenement = lignes.first().split(u'|');
    EXPECT_EQ(evenement.value(1), LoadResString(PrioriteErreur));
    EXPECT_TRUE(evenement.value(3).contains(u"ATableauCours.isEmpty()"_qs)) << qPrintable(evenement.value(3));

    EXPECT_EQ(DeplacerAnnee(*client, premiere - 7, -1), QString());
    EXPECT_EQ(Temps()->PremiereDate(), premiere - 7);
}

}  // namespace
}  // namespace orv
