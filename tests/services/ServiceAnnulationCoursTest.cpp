// The course cancellations service on the tiny generated planning in service: deletion
// around locked weeks and between user groups, the course made again from a cancellation,
// and the change of reason over an array.
#include <gtest/gtest.h>

#include <vector>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/planning/AnnulationCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/users/CopieUtilisateur.h"
#include "services/courses/ServiceAnnulationCours.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

using test::SemainesRC;

// Shares two user groups and three user copies, two of them in group A and one in group B, with
// user 101 connected at the start of each test. Rows are prepared directly in the tables and the
// service is called only for the operation under test.
class ServiceAnnulationCoursTest : public testing::Test {
protected:
    ServiceAnnulationCoursTest() {
        // The groups come first because each copy stores its group's number.
        GroupeA = CopieGroupe(u"A"_qs);
        GroupeB = CopieGroupe(u"B"_qs);
        Auteur = Copie(101, GroupeA);
        Collegue = Copie(102, GroupeA);
        Etranger = Copie(103, GroupeB);
        Connecter(101);
        TypeMotifAnnulation m;
        Motifs->InitialiserArticle(&m);
        m.Libelle = u"Grève"_qs;
        Motif1 = Motifs->AjouterArticle(m);
        // The same record is reused with another label; the second insertion makes a separate row
        // with its own number.
        m.Libelle = u"Travaux"_qs;
        Motif2 = Motifs->AjouterArticle(m);
    }
    // Puts the connected number back to 0. The body runs before the members are destroyed, so Pl
    // can still be used here.
    ~ServiceAnnulationCoursTest() override { Connecter(0); }
    uint32_t CopieGroupe(const QString& ANom) {
        TypeCopieGroupeUtilisateur g;
        g.Nom = ANom;
        return Pl.B.ObjetRequis<TXiCopieGroupeUtilisateur>()->AjouterArticle(g);
    }
    // Returns the number of the copy's row, which is not the original user number passed in:
    // Auteur holds the first, while 101 is the second.
    uint32_t Copie(uint32_t AOriginal, uint32_t AGroupe) {
        TypeCopieUtilisateur c;
        c.Nom = QString::number(AOriginal);
        c.NoOriginal = AOriginal;
        c.NoCopieGroupe = AGroupe;
        return Copies->AjouterArticle(c);
    }
    // Expects the original user number, such as 101, not the number of a copy.
    void Connecter(uint32_t AUtilisateur) { Pl.P.Connecte->Numero = AUtilisateur; }
    // A cancellation of the weeks by the author, with one teacher over them.
    uint32_t Annulation(TypeDomaine ASemaines, uint32_t ACours = 0) {
        TypeAnnulationCours a;
        Annulations->InitialiserArticle(&a);
        a.NumeroCours = ACours;
        a.DomaineAnnulation = ASemaines;
        a.Duree = 2;
        // The qualifications of a generated course, which the table requires.
        const TypeCours& modele = Pl.Article(Pl.P.CoursPose);
        a.NumeroMatiere = modele.NumeroMatiere;
        a.NumeroTypologie = modele.NumeroTypologie;
        a.NumeroPonderation = modele.NumeroPonderation;
        // The author is recorded as a copy, whose group is what the deletion cases turn on.
        a.Modifiant = Auteur;
        const uint32_t n = Annulations->AjouterArticle(a);
        TypeRelationAnnulationCoursRessource r;
        Relations->InitialiserArticle(&r);
        // The relation needs the cancellation's number, so the cancellation is inserted first.
        // Both carry the same weeks, which lets a test check that they are reduced together.
        r.NumeroAnnulationCours = n;
        r.NumeroRessource = Pl.P.Professeurs.at(0);
        r.DomaineRelation = ASemaines;
        Relations->AjouterArticle(r);
        return n;
    }
    std::vector<uint32_t> RelationsDe(uint32_t AAnnulation) {
        std::vector<uint32_t> r;
        Relations->ListerRessourcesDeAnnulation(AAnnulation, r);
        return r;
    }

    // Declared first because the tables and the service below are obtained from it as the members
    // are initialised.
    test::TPlanningServiceCours Pl;
    TXiAnnulationCours* Annulations = Pl.B.ObjetRequis<TXiAnnulationCours>();
    TXiRelationAnnulationCoursRessource* Relations = Pl.B.ObjetRequis<TXiRelationAnnulationCoursRessource>();
    TXiCopieUtilisateur* Copies = Pl.B.ObjetRequis<TXiCopieUtilisateur>();
    TXiMotifAnnulation* Motifs = Pl.B.ObjetRequis<TXiMotifAnnulation>();
    Ref<IServiceAnnulationCours> Service = ServiceDeLaBaseRequis<IServiceAnnulationCours>(*Pl.Liste());
    uint32_t GroupeA = 0, GroupeB = 0, Auteur = 0, Collegue = 0, Etranger = 0, Motif1 = 0, Motif2 = 0;
};

// Each case starts from a new cancellation of weeks 10 to 12 made by user 101. With week 11
// locked, weeks 10 and 12 go and 11 stays, on the cancellation and its resource alike; a refusal
// leaves all three weeks on both.
TEST_F(ServiceAnnulationCoursTest, DeletionKeepsOnlyTheLockedWeeksAndNeedsTheAuthorsGroup) {
    struct Cas {
        const char* Nom;
        uint32_t Connecte;
        TypeDomaine Verrouillees;
        QString Refus;
        TypeDomaine Reste;  // empty: deleted
    };
    const std::vector<Cas> cas = {
        {"unlocked: deleted with its resources", 101, {}, {}, {}},
        {"a colleague of the author's group deletes", 102, {}, {}, {}},
        {"week 11 locked: only week 11 stays", 101, SemainesRC(11, 11), {}, SemainesRC(11, 11)},
        {"another group's user is refused", 103, {}, u"Droits insuffisants"_qs, SemainesRC(10, 12)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Pl.Temps->SetDomaineVerrouillage(c.Verrouillees);
        const uint32_t n = Annulation(SemainesRC(10, 12));
        // Taken before the deletion, so that the relation's row can still be checked by number
        // once its cancellation is gone.
        const uint32_t relation = RelationsDe(n).at(0);
        Connecter(c.Connecte);
        // An empty expected message means the deletion must go through without a refusal.
        EXPECT_EQ(test::MessageRefus([&] { Service->Supprimer(n); }), c.Refus);
        Connecter(101);
        if (c.Reste.EstVide()) {
            EXPECT_FALSE(Annulations->ArticleExiste(n));
            EXPECT_FALSE(Relations->ArticleExiste(relation));
            continue;
        }
        ASSERT_TRUE(Annulations->ArticleExiste(n));
        EXPECT_EQ(Annulations->GetPointeurArticleExistant(n)->DomaineAnnulation, c.Reste);
        EXPECT_EQ(Relations->GetPointeurArticleExistant(relation)->DomaineRelation, c.Reste);
    }
    // Leaves the planning with no locked week.
    Pl.Temps->SetDomaineVerrouillage({});
}

TEST_F(ServiceAnnulationCoursTest, ACourseIsMadeOnlyOverACommonUnlockedWeek) {
    const uint32_t n = Annulation(SemainesRC(10, 12));
    Pl.Temps->SetDomaineVerrouillage(SemainesRC(11, 11));
    const int32_t avant = Pl.Cours->NombreArticles();
    // Starts from a number other than 0, so that the 0 expected after the first refusal shows the
    // call has reset it.
    TNumero<TXiCours> cours = 77;
    // Both requests leave no week to use, for different reasons: week 11 belongs to the
    // cancellation but is locked, while weeks 20 to 30 are unlocked but outside the cancelled 10
    // to 12.
    for (const TypeDomaine creation : {SemainesRC(11, 11), SemainesRC(20, 30)}) {
        EXPECT_EQ(test::MessageRefus([&] { Service->CreerCours(n, creation, cours); }),
                  u"Erreur sur traitement comptabilisée dans les Echecs");
        EXPECT_EQ(cours, 0u);
        EXPECT_EQ(Pl.Cours->NombreArticles(), avant);
    }

    // Weeks 10 to 12 asked: the course has the unlocked ones, with the cancelled teacher.
    EXPECT_FALSE(Service->CreerCours(n, SemainesRC(10, 12), cours));
    // Stops here if no course was made, since the number is used just below to read the row.
    ASSERT_NE(cours, 0u);
    const TypeCours& c = Pl.Article(cours);
    // Weeks 10 to 12 without the locked 11 leave 10 and 12, hence the count of 2 weeks. The
    // duration of 2 is the one Annulation gives the cancellation.
    TypeDomaine attendu = SemainesRC(10, 12);
    attendu.EnleverSemaine(11);
    EXPECT_EQ(c.DomaineCours, attendu);
    EXPECT_EQ(c.NombreSemaines, 2);
    EXPECT_EQ(c.Duree, 2);
    Pl.Temps->SetDomaineVerrouillage({});
}

TEST_F(ServiceAnnulationCoursTest, ChangingTheReasonOverAnArrayAnswersWhatFailed) {
    const uint32_t a = Annulation(SemainesRC(3, 4)), b = Annulation(SemainesRC(5, 6));
    // The unknown number sits between two real ones, so finding the new reason on b proves that
    // the work went on after the failure.
    const Ref<IResultat> r = Service->ModifierMotifTableau({a, 999999, b}, Motif2,
                                                           TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_EQ(Annulations->GetPointeurArticleExistant(a)->NumeroMotifAnnulation, Motif2);
    EXPECT_EQ(Annulations->GetPointeurArticleExistant(b)->NumeroMotifAnnulation, Motif2);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->EstErreur());

    // Everything went: nothing to answer but under the option that asks for the success.
    EXPECT_FALSE(
        Service->ModifierMotifTableau({a, b}, Motif1, TypeOptionOperationTableau::OOT_ContinuerSiErreur));
    // The same array succeeds again, but this option returns a result even when nothing failed,
    // where the previous one returns none.
    EXPECT_TRUE(Service->ModifierMotifTableau({a, b}, Motif1,
                                              TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces));
    // Stopping at the first failure raises the array result.
    EXPECT_THROW(
        Service->ModifierMotifTableau({999999, a}, Motif2, TypeOptionOperationTableau::OOT_AnnulerSiErreur),
        EResultat);

    Service->SupprimerLienCours(a);
    EXPECT_EQ(Annulations->GetPointeurArticleExistant(a)->NumeroCours, 0u);
    // Here an unknown number raises an exception of its own type, as this method handles one
    // cancellation and returns no array result.
    EXPECT_THROW(Service->SupprimerLienCours(999999), EExceptionArticleInexistant);
}

}  // namespace
}  // namespace orv
