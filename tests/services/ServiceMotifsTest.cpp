// The absence-motive and cancellation-motive services on a generated planning in service:
// the default motive of each table, the array operations, a motive in use; and the initial
// motives and unit weighting an empty base is given, made through the services.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetTablesMatieres.h"
#include "netforms/NetTablesSuivi.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "services/tables/ServiceMotifs.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/NetBaseFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

class ServiceMotifsTest : public testing::Test {
protected:
    // The service hands the new number back through its last argument; the helper returns it so
    // that a test can create a motive in one expression.
    uint32_t NouveauMotifAbsence(const QString& ALibelle) {
        TNumero<TXiMotifAbsence> n;
        Absences->Creer(ALibelle, n);
        return n;
    }
    uint32_t NouveauMotifAnnulation(const QString& ALibelle, bool AEstDefaut = false) {
        TNumero<TXiMotifAnnulation> n;
        Annulations->Creer(ALibelle, AEstDefaut, n);
        return n;
    }
    // Returns a reference to the stored article, looked up afresh at each call, so a check made
    // after a service call sees the current values.
    const TypeMotifAbsence& Absence(uint32_t n) const {
        return *TableAbsences->GetPointeurArticleExistant(n);
    }

    // S comes first because the tables and both services are taken from it while the members are
    // initialised.
    test::TPlanningServicesCours S;
    TXiMotifAbsence* TableAbsences = S.Base().ObjetRequis<TXiMotifAbsence>();
    TXiMotifAnnulation* TableAnnulations = S.Base().ObjetRequis<TXiMotifAnnulation>();
    Ref<IServiceMotifAbsence> Absences = ServiceDeLaBaseRequis<IServiceMotifAbsence>(*S.Liste());
    Ref<IServiceMotifAnnulation> Annulations = ServiceDeLaBaseRequis<IServiceMotifAnnulation>(*S.Liste());
};

TEST_F(ServiceMotifsTest, DesignatingTheDefaultAbsenceMotiveAgainAnswersAndChangesNothing) {
    const uint32_t autre = NouveauMotifAbsence(u"Grève"_qs);
    // The test does not assume that the generated planning has a default motive. With none, it
    // designates one first, so that the rest has a default to work on.
    uint32_t defaut = TableAbsences->GetMotifParDefaut();
    if (defaut == 0) {
        // No default at all: the designation sets one without clearing anything.
        EXPECT_FALSE(Absences->ModifierParDefaut(autre));
        EXPECT_EQ(TableAbsences->GetMotifParDefaut(), autre);
        defaut = autre;
    }
    // Designating the current default is not refused by an exception: the call returns a result
    // with a message. A change that is carried out returns an empty reference, which is why the
    // other calls are checked with EXPECT_FALSE.
    const Ref<IResultat> r = Absences->ModifierParDefaut(defaut);
    ASSERT_TRUE(r);
    // The class of the result is checked as well as its text, so a plain message with the same
    // words would not pass.
    EXPECT_TRUE(dynamic_cast<TResultatBaseAffectationMotifAbsenceParDefaut*>(r.get()));
    EXPECT_EQ(r->GetMessage(),
              u"Pour modifier le motif d'absence par défaut, vous devez désigner le nouveau."_qs);
    EXPECT_EQ(TableAbsences->GetMotifParDefaut(), defaut);

    const uint32_t suivant = NouveauMotifAbsence(u"Maladie longue"_qs);
    EXPECT_FALSE(Absences->ModifierParDefaut(suivant));
    // The designation has two effects to check: the table names the new default, and the old one
    // loses its flag, so that two motives are not marked at once.
    EXPECT_EQ(TableAbsences->GetMotifParDefaut(), suivant);
    EXPECT_FALSE(Absence(defaut).EstParDefaut);
}

TEST_F(ServiceMotifsTest, AnArrayOfAbsenceMotivesLeavesTheDefaultOutAndSkipsAMissingOne) {
    const uint32_t a = NouveauMotifAbsence(u"Retard train"_qs), b = NouveauMotifAbsence(u"Convocation"_qs);
    Absences->ModifierParDefaut(a);
    // The missing number stands between a and b, so b can be reached only if the operation goes on
    // after the failure.
    Absences->ModifierTableauStatut({a, 987654, b}, false, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_FALSE(Absence(a).EstJustifie);
    EXPECT_FALSE(Absence(b).EstJustifie);
    // The same kind of list with the option that cancels on error must throw, where the option
    // that continues passes over the missing number.
    EXPECT_ANY_THROW(Absences->ModifierTableauCouleur({987654, b}, 0x123456,
                                                      TypeOptionOperationTableau::OOT_AnnulerSiErreur));

    // a is the default motive and stays, while b goes. Leaving the default out is no error: the
    // call may return nothing or a result, provided that result is not an error.
    const Ref<IResultat> r =
        Absences->SupprimerTableau({a, b}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_FALSE(r && r->EstErreur());
    EXPECT_TRUE(TableAbsences->ArticleExiste(a));
    EXPECT_FALSE(TableAbsences->ArticleExiste(b));
}

TEST_F(ServiceMotifsTest, ACancellationMotiveInUseOrTheDefaultOneStays) {
    const uint32_t defaut = NouveauMotifAnnulation(u"Intempéries"_qs);
    // The creation may already have made this motive the default. Designating the default again is
    // refused, as the next check shows, so the call is made only when it is needed.
    if (TableAnnulations->GetMotifParDefaut() != defaut) Annulations->ModifierEstDefaut(defaut);
    ASSERT_EQ(TableAnnulations->GetMotifParDefaut(), defaut);
    EXPECT_EQ(MessageRefus([&] { Annulations->ModifierEstDefaut(defaut); }),
              u"C'est un article par défaut !!"_qs);
    EXPECT_EQ(MessageRefus([&] { Annulations->Supprimer(defaut); }),
              u"Le traitement n'est pas autorisé sur un article par défaut"_qs);

    const uint32_t utilise = NouveauMotifAnnulation(u"Salle inondée"_qs);
    // A cancellation row is written straight into its table, with the subject, typology and
    // weighting of a real course, to put the motive in use. The number is kept so that the row can
    // be removed further down.
    auto* annulations = S.Base().ObjetRequis<TXiAnnulationCours>();
    TypeAnnulationCours a;
    annulations->InitialiserArticle(&a);
    a.NumeroCours = S.P.Cours.at(0);
    const TypeCours& c = *S.Base().ObjetRequis<TXiCours>()->GetPointeurArticleExistant(a.NumeroCours);
    a.NumeroMatiere = c.NumeroMatiere;
    a.NumeroTypologie = c.NumeroTypologie;
    a.NumeroPonderation = c.NumeroPonderation;
    a.NumeroMotifAnnulation = utilise;
    const uint32_t annulation = annulations->AjouterArticle(a);
    EXPECT_EQ(MessageRefus([&] { Annulations->Supprimer(utilise); }),
              u"Erreur(s) lors de la suppression d'un article"_qs);
    const uint32_t libre = NouveauMotifAnnulation(u"Sans suite"_qs);
    // One refusal does not stop the array: the motive in use stays and the free one after it is
    // deleted.
    Annulations->SupprimerTableau({utilise, libre}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_TRUE(TableAnnulations->ArticleExiste(utilise));
    EXPECT_FALSE(TableAnnulations->ArticleExiste(libre));
    // Once the cancellation row is gone the same deletion succeeds, which shows that the use of
    // the motive was what held it back.
    annulations->SupprimerArticle(annulation);
    Annulations->Supprimer(utilise);
    EXPECT_FALSE(TableAnnulations->ArticleExiste(utilise));

    // Moving the default clears the old one.
    const uint32_t nouveau = NouveauMotifAnnulation(u"Examen"_qs);
    Annulations->ModifierEstDefaut(nouveau);
    EXPECT_EQ(TableAnnulations->GetMotifParDefaut(), nouveau);
    EXPECT_FALSE(TableAnnulations->GetPointeurArticleExistant(defaut)->EstDefaut);

    // Connecting the consulting user comes last because the changes tried from here on are
    // refused; every step that needs the right to modify must stand above it.
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&S.Base());
    EXPECT_EQ(MessageRefus([&] { Annulations->ModifierLibelle(nouveau, u"x"_qs); }),
              u"Droits insuffisants"_qs);
    EXPECT_EQ(MessageRefus([&] { Absences->ModifierParDefaut(TableAbsences->ListeNumeros().front()); }),
              u"Droits insuffisants"_qs);
}

// The initial rows of an empty base, once skipped for want of these services.
TEST(ServicesTablesReferenceInitiaux, TheInitialMotivesAndTheUnitWeightingAreMadeThroughTheServices) {
    // These forms are declared outside the base built below, so they outlive it and have to be
    // withdrawn by tag at the end of the test.
    DeclarerFormesNetSuivi();
    DeclarerFormesNetMatieres();
    std::unique_ptr<TBaseXiOV> base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    auto netBase = std::make_unique<TNetBaseOV>(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, base.get());
    netBase->SetVersion({10, 0, 0}, true);
    // The local services must be in place before the initial rows are asked for, since the rows
    // are created through them. The proxies hold plain pointers to both bases and own neither.
    netBase->SetProxiesLocaux(std::make_unique<TProxiesServicesLocauxServeurOV>(base.get(), netBase.get()));
    auto* absences = base->Objet<TXiMotifAbsence>();
    auto* annulations = base->Objet<TXiMotifAnnulation>();
    auto* ponderations = base->Objet<TXiPonderation>();
    // The list's type is written out because three pointers to different classes give the compiler
    // no common element type to deduce.
    for (TXiClientServeur_* t :
         std::initializer_list<TXiClientServeur_*>{absences, annulations, ponderations})
        base->CreerArticlesInitiaux(t->ClasseTable(), false);

    EXPECT_EQ(absences->NombreArticles(), int32_t(MotifsAbsenceInitiaux().size()));
    // The check above compares the table with the list it is filled from; this one fixes the
    // number itself, so a motive lost from that list is noticed too.
    EXPECT_EQ(absences->NombreArticles(), 11);
    EXPECT_NE(absences->GetMotifParDefaut(), 0u);
    const uint32_t annulation = annulations->GetMotifParDefaut();
    ASSERT_NE(annulation, 0u);
    EXPECT_EQ(annulations->GetPointeurArticleExistant(annulation)->Libelle, u"Annulation"_qs);
    // The unit weighting is looked up as the fraction 60/60, that is 1, and must also be the
    // default weighting.
    const uint32_t unite = ponderations->ChercherFraction(60, 60);
    EXPECT_NE(unite, 0u);
    EXPECT_EQ(ponderations->PonderationParDefaut(), unite);

    // The order matters: the proxies point to the network base and go before it, and the network
    // base points to the planning base, which is released last, at the end of the scope.
    netBase->SetProxiesLocaux(nullptr);
    netBase.reset();
    for (const char16_t* tag :
         {u"ANNULATIONCOURS", u"RELATIONANNULATIONCOURSRESSOURCE", u"MOTIFANNULATION", u"APPEL", u".ABE",
          u"MOTIFABSENCE", u"MATIERE", u"FAMILLE", u"SOUSFAMILLE", u"TYPOLOGIECOURS", u"PONDERATION"})
        RetirerFormeNetTableOV(QString::fromUtf16(tag));
}

}  // namespace
}  // namespace orv
