// The verification service on a generated planning in service: the modes, the repaired
// courses it lists, the consultant's refusal, and the report it writes to the log file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "basefiles/VerificateursTables.h"
#include "basefiles/VerificationCours.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Ressource.h"
#include "model/reference/ListesPersonnes.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/tables/ServiceTests.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ListeServicesFactices.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::ClasseEtMessageRefus;

class ServiceTestsTest : public testing::Test {
protected:
    ServiceTestsTest() {
        // The served base's table verifier, as the server gives it once the base is read.
        S.NetBase->SetVerificateur(
            Possede<TVerificateurBase>(TVerificateurBaseOV::CreerPourServeur(&S.Base()).release()));
    }
    ~ServiceTestsTest() override {
        EtatVerificationCours() = {};
        TCmdLine::DefinirParametres({});
    }

    // AResult and the listed courses of one call.
    std::pair<bool, std::vector<uint32_t>> Verifier(TypeGenreVerification AGenre) {
        bool resultat = false;
        TTableauNumeros<TXiCours> repares(TCardinalDynArray{999});
        Tests->VerifierBase(AGenre, repares, resultat);
        return {resultat, std::vector<uint32_t>(repares.begin(), repares.end())};
    }
    // The generated planning holds what the verification mends (courses over busy
    // resources, classes without option partition): mended first.
    bool RendreCoherente() {
        for (int i = 0; i < 4; ++i)
            if (!Verifier(TypeGenreVerification::AvecReparation).first) return true;
        return false;
    }
    const TypeCours& Lu(uint32_t n) { return *Cours->GetPointeurArticleExistant(n); }
    // A course left off the grid whose place still names a place of the grid.
    uint32_t PlaceFausse() {
        const uint32_t n = S.P.CoursNonPose;
        TypeCours c = Lu(n);
        c.Place = 0;
        Cours->ModifierArticle(n, c);
        return n;
    }

    test::TPlanningServicesCours S;
    Ref<IServiceTests> Tests = ServiceDeLaBaseRequis<IServiceTests>(*S.Liste());
    TXiCours* Cours = S.Base().ObjetRequis<TXiCours>();
    int32_t NombrePlaces = S.Base().ObjetRequis<TParametresTemps>()->NombrePlacesSemaine();
};

TEST_F(ServiceTestsTest, TheModesStopListAndRepair) {
    ASSERT_TRUE(RendreCoherente());
    // A consistent base: nothing in any mode.
    for (const TypeGenreVerification g :
         {TypeGenreVerification::AvecExtraction, TypeGenreVerification::AvecArret,
          TypeGenreVerification::AvecReparation})
        EXPECT_EQ(Verifier(g), std::make_pair(false, std::vector<uint32_t>{}))
            << NomsEnsembleEnumeration(EtatVerificationCours().CausesTrouvees).toStdString();

    const uint32_t n = PlaceFausse();
    // Stopping at the first finding: found, nothing repaired, nothing listed.
    EXPECT_EQ(Verifier(TypeGenreVerification::AvecArret), std::make_pair(true, std::vector<uint32_t>{}));
    EXPECT_EQ(Lu(n).Place, 0);
    EXPECT_TRUE(EtatVerificationCours().CausesTrouvees.Contient(TypeCauseReparation::PlaceInvalide));
    // Extraction lists what a repair would touch and touches nothing.
    EXPECT_EQ(Verifier(TypeGenreVerification::AvecExtraction),
              std::make_pair(true, std::vector<uint32_t>{n}));
    EXPECT_EQ(Lu(n).Place, 0);
    EXPECT_EQ(Verifier(TypeGenreVerification::AvecReparation),
              std::make_pair(true, std::vector<uint32_t>{n}));
    EXPECT_EQ(Lu(n).Place, NombrePlaces);
    EXPECT_EQ(Verifier(TypeGenreVerification::AvecReparation),
              std::make_pair(false, std::vector<uint32_t>{}));
}

TEST_F(ServiceTestsTest, ACourseTheRepairDeletedIsNotListed) {
    ASSERT_TRUE(RendreCoherente());
    // A course without weeks and without resources goes.
    TypeCours c = Lu(S.P.CoursNonPose);
    c.DomaineCours = cDomaineVide;
    c.DomainePotentiel = cDomaineVide;
    const uint32_t vide = Cours->AjouterArticle(c);
    const uint32_t place = PlaceFausse();
    const auto [resultat, repares] = Verifier(TypeGenreVerification::AvecReparation);
    EXPECT_TRUE(resultat);
    EXPECT_FALSE(Cours->ArticleExiste(vide));
    EXPECT_EQ(repares, std::vector<uint32_t>{place});
}

// A civility service that refuses every deletion.
class TServiceCiviliteRefus : public TObjetInterfacable, public virtual IServiceCivilite {
    ORV_INTERFACES(TObjetInterfacable, IServiceCivilite)
public:
    TServiceCiviliteRefus() : TObjetInterfacable(true) {}
    void Supprimer(TNumero<TXiCivilite>) override { LeverRefus<TResultatBaseSuppressionImpossible>(); }
    void Creer(const QString&, TNumero<TXiCivilite>&) override {}
    void ModifierNom(TNumero<TXiCivilite>, const QString&) override {}
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCivilite>&,
                                    TypeOptionOperationTableau) override {
        LeverRefus<TResultatBaseSuppressionImpossible>();
    }
};

// The whole base repaired while the civility service refuses to delete an empty civility:
// its student and teacher keep it (nobody is left with no civility while it stays), the
// refusal is reported, and the run goes on to mend the rest.
TEST_F(ServiceTestsTest, ARefusedCivilityDeletionLeavesItsPeopleAndTheRunGoesOn) {
    ASSERT_TRUE(RendreCoherente());
    auto* civilites = S.Base().ObjetRequis<TXiCivilite>();
    auto* eleves = S.Base().ObjetRequis<TXiEleve>();
    auto* ressources = S.Base().ObjetRequis<TXiRessource>();
    TypeCivilite c;
    civilites->InitialiserArticle(&c);
    const uint32_t vide = civilites->AjouterArticle(c);
    const uint32_t eleve = S.P.Eleves.at(0), professeur = S.P.Professeurs.at(0);
    TypeEleve e = *eleves->GetPointeurArticleExistant(eleve);
    e.NumeroCivilite = vide;
    eleves->ModifierArticle(eleve, e);
    TypeRessource p = *ressources->GetPointeurArticleExistant(professeur);
    p.NumeroCivilite = vide;
    ressources->ModifierArticle(professeur, p);
    const Ref<test::TProxyServiceFactice> proxy = Creer<test::TProxyServiceFactice>();
    const Ref<TServiceCiviliteRefus> refus = Creer<TServiceCiviliteRefus>();
    proxy->SetService(Ref<IInterface>(static_cast<IServiceCivilite*>(refus.get())));
    S.Liste()->SetProxy(IServiceCivilite::IID, Ref<IProxyServiceInvocable>(proxy.get()));
    const uint32_t place = PlaceFausse();

    const auto [resultat, repares] = Verifier(TypeGenreVerification::AvecReparation);
    EXPECT_TRUE(resultat);
    EXPECT_TRUE(civilites->ArticleExiste(vide));
    EXPECT_EQ(eleves->GetPointeurArticleExistant(eleve)->NumeroCivilite, vide);
    EXPECT_EQ(ressources->GetPointeurArticleExistant(professeur)->NumeroCivilite, vide);
    EXPECT_EQ(repares, std::vector<uint32_t>{place});
    EXPECT_EQ(Lu(place).Place, NombrePlaces);
}

TEST_F(ServiceTestsTest, AConsultantIsRefusedAndNothingIsRepaired) {
    const uint32_t n = PlaceFausse();
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(ClasseEtMessageRefus([&] { Verifier(TypeGenreVerification::AvecReparation); }),
              u"TResultatBaseDroitsInsuffisants: Droits insuffisants"_qs);
    EXPECT_EQ(Lu(n).Place, 0);
}

// The report is one string of the binary formatter at the start of the log file, and
// the whole of it.
class ServiceTestsRapportTest : public ServiceTestsTest {
protected:
    ServiceTestsRapportTest() {
        TCmdLine::DefinirParametres({Dossier.filePath(u"serveur"_qs)});
        test::DefinirInformationApplication(TypeVersion({10, 0, 5, 1}, u"Serveur"_qs));
        S.NetBase->SetVersion(TypeVersion({9, 5, 0, 2}, u"Client"_qs), false);
    }
    QString Journal() const { return Dossier.filePath(u"serveur.LOG"_qs); }
    QByteArray Octets() const {
        QFile f(Journal());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Lignes() const {
        const QByteArray octets = Octets();
        if (octets.size() < 4) return {};
        const uint32_t longueur = qFromLittleEndian<uint32_t>(octets.constData());
        EXPECT_EQ(octets.size(), qsizetype(longueur) + 4);
        QStringList l = QString::fromUtf8(octets.mid(4)).split(u"\r\n"_qs);
        EXPECT_EQ(l.takeLast(), QString());
        return l;
    }
    QTemporaryDir Dossier;
};

TEST_F(ServiceTestsRapportTest, BeforeAnyRunTheHeaderDashesAndAnEmptyCausesLine) {
    ASSERT_FALSE(QFile::exists(Journal()));
    Tests->EcrireInfosVerificationsBase();
    const QStringList l = Lignes();
    ASSERT_EQ(l.size(), 3);
    const QString entete =
        u"Réparation de la base \"\" (v.Client 9.5.0.2) par Serveur 10.0.5.1 effectuée le "_qs;
    EXPECT_TRUE(l[0].startsWith(entete)) << l[0].toStdString();
    EXPECT_TRUE(l[0].contains(u" à "_qs));
    EXPECT_TRUE(l[0].endsWith(u" :"_qs));
    EXPECT_EQ(l[1], QString(l[0].size(), u'-'));
    EXPECT_EQ(l[2], QString());
}

TEST_F(ServiceTestsRapportTest, TheCausesOfTheLastRunReplaceALongerLog) {
    {
        QFile f(Journal());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(RendreCoherente());
    PlaceFausse();
    Verifier(TypeGenreVerification::AvecExtraction);
    Tests->EcrireInfosVerificationsBase();
    const QStringList l = Lignes();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[2], u"\tPlaceInvalide\tEtatInvalide"_qs);
    EXPECT_FALSE(Octets().contains("xxxx"));
}

}  // namespace
}  // namespace orv
