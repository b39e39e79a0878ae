#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "services/ResultatBaseOV.h"
#include "services/ServiceCours.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServiceCours.h"
#include "support/RecensementServiceLocal.h"

namespace orv {
namespace {

using test::SemainesRC;

// The booking service as the deletion reaches it: records the refusals asked for and
// answers an error when told to.
class TDemandesReservationTemoin : public TObjetInterfacable, public virtual IServiceDemandeReservation {
    ORV_INTERFACES(TObjetInterfacable, IServiceDemandeReservation)
public:
    TDemandesReservationTemoin() : TObjetInterfacable(false) {}
    void CreerHistoriqueCours(int32_t, uint32_t, uint32_t, int32_t, uint32_t& ANumeroCree) override {
        ANumeroCree = 0;
    }
    void CreerRelationReservationHistoriqueCoursRessource(uint32_t, uint32_t, TypeDomaine,
                                                          uint32_t& ANumeroCree) override {
        ANumeroCree = 0;
    }
    Ref<IResultat> ModifierEtatDemandeTableau(const TCardinalDynArray& ATableau,
                                              TypeEtatDemandeReservation AEtat, uint32_t, bool ASuppression,
                                              int32_t& ANombreCoursProbleme, bool,
                                              TypeOptionOperationTableau AOption) override {
        ANombreCoursProbleme = 0;
        Demandes = ATableau;
        Etat = AEtat;
        Suppression = ASuppression;
        Option = AOption;
        return Refuser ? NouveauResultat<TResultatBaseSuppressionImpossible>() : Ref<IResultat>();
    }

    TCardinalDynArray Demandes;
    TypeEtatDemandeReservation Etat = TypeEtatDemandeReservation::tdrDemandeAttente;
    bool Suppression = true;
    TypeOptionOperationTableau Option = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    bool Refuser = false;
};

class SuppressionCoursTest : public testing::Test {
protected:
    uint32_t Motif() {
        auto* motifs = P.B.ObjetRequis<TXiMotifAnnulation>();
        TypeMotifAnnulation m;
        motifs->InitialiserArticle(&m);
        // Reasons are known by their label: each one gets its own.
        m.Libelle = u"Grève %1"_qs.arg(++FMotifs);
        return motifs->AjouterArticle(m);
    }
    const TypeCours& C(uint32_t n) const { return P.Article(n); }

    test::TPlanningServiceCours P;
    uint32_t Prof = P.P.Professeurs.at(0);
    int FMotifs = 0;
};

TEST_F(SuppressionCoursTest, ACourseGoesWithWhatHangsOnItWhileCopiesAndCancellationsStay) {
    const uint32_t n = P.CoursPlace(3, SemainesRC(1, 4));
    const uint32_t relation = P.Relier(n, Prof, SemainesRC(1, 4));
    const uint32_t copie = P.CoursPlace(5, SemainesRC(1, 4), [&](TypeCours& c) { c.NumeroCoursCopie = n; });
    auto* memos = P.B.ObjetRequis<TXiMemoCours>();
    TypeMemoCours m;
    m.Texte = u"salle info"_qs;
    const uint32_t memo = memos->AjouterArticle(m);
    P.Modifier(n, [&](TypeCours& c) { c.NumeroMemo = memo; });
    auto* appels = P.B.ObjetRequis<TXiAppel>();
    TypeAppel appel;
    appel.NumeroCours = n;
    appel.Semaine = 2;
    const uint32_t a = appels->AjouterArticle(appel);
    auto* cursus = P.B.ObjetRequis<TXiRelationCoursCursus>();
    TypeRelationCoursCursus rc;
    rc.NumeroCours = n;
    rc.NumeroCursus = P.P.Cursus.at(0);
    const uint32_t lienCursus = cursus->AjouterArticle(rc);
    const uint32_t annulation = P.Service->CreerAnnulationCours(n, SemainesRC(2, 2), Motif());
    auto* protections = P.B.ObjetRequis<TXiProtectionCours>();
    TypeProtectionCours pr;
    pr.NumeroCours = n;
    pr.Administre = TypeAdministre{TypeGenreAdministre::User, P.P.Utilisateurs.back()};
    const uint32_t protection = protections->AjouterArticle(pr);
    Ref<IResultat> r;
    P.Service->AjouterDisponibiliteCours(n, 0, r, TypeGenreDisponibilite::GRDisponibilite, cDomainePlein, 3);

    P.Service->DansTransaction([&] { P.Service->SupprimerCoursEtDependances(n, true); });
    EXPECT_FALSE(P.Cours->ArticleExiste(n));
    EXPECT_FALSE(P.Relations->ArticleExiste(relation));
    EXPECT_FALSE(memos->ArticleExiste(memo));
    EXPECT_FALSE(appels->ArticleExiste(a));
    EXPECT_FALSE(cursus->ArticleExiste(lienCursus));
    EXPECT_FALSE(protections->ArticleExiste(protection));
    ASSERT_TRUE(P.Cours->ArticleExiste(copie));
    EXPECT_EQ(C(copie).NumeroCoursCopie, 0u);
    auto* annulations = P.B.ObjetRequis<TXiAnnulationCours>();
    ASSERT_TRUE(annulations->ArticleExiste(annulation));
    EXPECT_EQ(annulations->GetPointeurArticleExistant(annulation)->NumeroCours, 0u);
}

TEST_F(SuppressionCoursTest, BookingRequestsAreRefusedOrLetGoOfTheDeletedCourse) {
    auto* demandes = P.B.ObjetRequis<TXiDemandeReservation>();
    const uint32_t n = P.CoursPlace(3, SemainesRC(1, 4));
    TypeDemandeReservation d;
    demandes->InitialiserArticle(&d);
    d.NumeroDemandeur = Prof;
    d.NumeroCours = n;
    const uint32_t demande = demandes->AjouterArticle(d);
    P.Service->DansTransaction([&] { P.Service->SupprimerCoursEtDependances(n, true); });
    EXPECT_FALSE(P.Cours->ArticleExiste(n));
    ASSERT_TRUE(demandes->ArticleExiste(demande));
    EXPECT_EQ(demandes->GetPointeurArticleExistant(demande)->NumeroCours, 0u);

    // With the booking service, they are refused; a refusal that fails keeps the course.
    const uint32_t m = P.CoursPlace(3, SemainesRC(1, 4));
    d.NumeroCours = m;
    const uint32_t autre = demandes->AjouterArticle(d);
    TDemandesReservationTemoin temoin;
    test::TRecensementServiceLocal<IServiceDemandeReservation> recensement(P.B, &temoin);
    temoin.Refuser = true;
    EXPECT_EQ(test::MessageRefus([&] {
                  P.Service->DansTransaction([&] { P.Service->SupprimerCoursEtDependances(m, true); });
              }),
              u"Suppression impossible"_qs);
    EXPECT_TRUE(P.Cours->ArticleExiste(m));
    EXPECT_EQ(temoin.Demandes, TCardinalDynArray{autre});
    EXPECT_EQ(temoin.Etat, TypeEtatDemandeReservation::tdrDemandeRefusee);
    EXPECT_FALSE(temoin.Suppression);
    EXPECT_EQ(temoin.Option, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    temoin.Refuser = false;
    P.Service->DansTransaction([&] { P.Service->SupprimerCoursEtDependances(m, true); });
    EXPECT_FALSE(P.Cours->ArticleExiste(m));
}

TEST_F(SuppressionCoursTest, ACancellationRecordsEachResourceOnItsOwnPart) {
    // A group over weeks 1-4 and one of its classes over 1-6; the teacher over 1-6.
    const uint32_t groupe = P.Ressource(TypeGenreRessource::Groupe, u"G1"_qs);
    const uint32_t classe = P.P.Classes.at(0);
    uint32_t lien = 0;
    ServiceLocalRequis<IServiceRessource>(*P.Liste())->CreerRelationRessources(groupe, classe, lien);
    const uint32_t n = P.CoursPlace(3, SemainesRC(1, 6));
    P.Relier(n, groupe, SemainesRC(1, 4));
    P.Relier(n, classe, SemainesRC(1, 6));
    P.Relier(n, Prof, SemainesRC(1, 6));

    const uint32_t a = P.Service->CreerAnnulationCours(n, SemainesRC(3, 8), Motif());
    const TypeAnnulationCours x = *P.B.ObjetRequis<TXiAnnulationCours>()->GetPointeurArticleExistant(a);
    EXPECT_EQ(x.NumeroCours, n);
    EXPECT_EQ(x.DomaineAnnulation, SemainesRC(3, 6));
    EXPECT_EQ(x.Place, 3);
    auto* liens = P.B.ObjetRequis<TXiRelationAnnulationCoursRessource>();
    std::vector<uint32_t> relations;
    liens->ListerRessourcesDeAnnulation(a, relations);
    std::map<uint32_t, TypeDomaine> parRessource;
    for (uint32_t r : relations) {
        const auto* rel = liens->GetPointeurArticleExistant(r);
        parRessource[rel->NumeroRessource] = rel->DomaineRelation;
    }
    EXPECT_EQ(parRessource,
              (std::map<uint32_t, TypeDomaine>{
                  {groupe, SemainesRC(3, 4)}, {classe, SemainesRC(5, 6)}, {Prof, SemainesRC(3, 6)}}));

    // Without a right on courses, or with no reason, nothing is recorded.
    const int32_t avant = P.B.ObjetRequis<TXiAnnulationCours>()->NombreArticles();
    EXPECT_FALSE(
        test::MessageRefus([&] { P.Service->CreerAnnulationCours(n, SemainesRC(3, 8), 0); }).isEmpty());
    const uint32_t motif = Motif();
    {
        const test::TAppelEssai sansDroit(&P.B, 99u);
        EXPECT_EQ(test::MessageRefus([&] { P.Service->CreerAnnulationCours(n, SemainesRC(3, 8), motif); }),
                  u"Droits insuffisants"_qs);
    }
    EXPECT_EQ(P.B.ObjetRequis<TXiAnnulationCours>()->NombreArticles(), avant);
}

}  // namespace
}  // namespace orv
