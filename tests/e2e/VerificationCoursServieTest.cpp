// The course check that the course service runs after copying a course, as a client meets
// it on a served planning: a sound course is copied, one with a defect is refused. And the
// verification order of a client, which answers the record rules' lines.
#include <gtest/gtest.h>

#include <optional>

#include "basefiles/OrdresNetBase.h"
#include "model/interfaces/IServiceCours.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/ContexteAppelEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Plants defects straight in the served base, then acts as a client of that same base and checks
// the outcome on both sides. The fixture's bench serves a tiny generated planning and also gives
// the tests direct access to its tables, so a client's call can be judged by the rows it left.
// Both tests plant under a server calling context held in an optional, end that context, and then
// log a client in. One reads refusal messages and row counts; the other searches the text answered
// by a verification order.
class VerificationCoursServieTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    // Looks the table up in the served base itself, not in a client's copy, so a count read after
    // a client's call shows what that call did.
    TXiCours* Cours() const { return Banc.BaseServie()->ObjetRequis<TXiCours>(); }
    // The simple courses of the served planning, in number order.
    std::vector<uint32_t> CoursSimples() const {
        std::vector<uint32_t> v;
        for (uint32_t n : Cours()->Numeros())
            if (Cours()->GetPointeurArticleExistant(n)->ParenteCours == TypeParenteCours::CoursSimple)
                v.push_back(n);
        return v;
    }
    // Returns the refusal's message, empty when the copy went through, so callers compare it with
    // an empty string. The numbers of the copies are dropped; the tests look at the row count
    // instead.
    static QString Dupliquer(test::TClientEssai& AClient, uint32_t ACours) {
        return AClient.MessageRefus<IServiceCours>([&](TProxyServiceInvocable& s) {
            TCardinalDynArray copies;
            AppelerDistant<&IServiceCours::DupliquerTableau>(s, TCardinalDynArray{ACours}, cDomainePlein,
                                                             copies,
                                                             TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        });
    }

    // GoogleTest builds a new fixture object for each test, so defects planted by one test do not
    // reach the other.
    test::TBancServeurDonnees Banc;
};

TEST_F(VerificationCoursServieTest, ACourseWithADefectIsNotCopied) {
    const auto simples = CoursSimples();
    // Two different courses are needed: one stays sound, the other loses its duration. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_GE(simples.size(), 2u);
    const uint32_t sain = simples[0];
    const uint32_t sansDuree = simples[1];
    // The optional lets the context end at a chosen point with reset() instead of at the end of
    // the test, where the client's calls would already have run.
    std::optional<test::TAppelEssai> serveur(std::in_place, Banc.BaseServie(),
                                             AppelantServeur());  // the setup
    // The record is changed in a local copy and written back through ModifierArticle, so the table
    // takes the change as a modification and not as a write through its own pointer.
    TypeCours c = *Cours()->GetPointeurArticleExistant(sansDuree);
    c.Duree = 0;
    Cours()->ModifierArticle(sansDuree, &c);
    serveur.reset();

    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    // Counted after the setup and before the first call, so the increase can come only from the
    // copy.
    const int32_t avant = Cours()->NombreArticles();
    EXPECT_EQ(Dupliquer(*client, sain), QString());
    EXPECT_GT(Cours()->NombreArticles(), avant);

    // A second starting count is needed because the sound copy has just added to the table. An
    // equal count at the end shows that the refused copy left no row behind.
    const int32_t apresSain = Cours()->NombreArticles();
    EXPECT_NE(Dupliquer(*client, sansDuree), QString());
    EXPECT_EQ(Cours()->NombreArticles(), apresSain);
}

// One defect of each kind the record rules added here look for, planted in the served
// base; a client's verification order answers each one's line.
TEST_F(VerificationCoursServieTest, AClientsVerificationOrderAnswersEachRecordRule) {
    TBaseXiOV& base = *Banc.BaseServie();
    std::optional<test::TAppelEssai> serveur(std::in_place, Banc.BaseServie(),
                                             AppelantServeur());  // the setup
    const uint32_t cours = CoursSimples().at(0);
    TypeCours c = *Cours()->GetPointeurArticleExistant(cours);
    // The cast puts in a state that the check must report as incorrect; the course's number is
    // kept because the expected line quotes it.
    c.Etat = TypeEtatCours(9);
    Cours()->ModifierArticle(cours, &c);
    auto* matieres = base.ObjetRequis<TXiMatiere>();
    TypeMatiere m;
    matieres->InitialiserArticle(&m);
    // The subject gets a code but no label, so the expected line is about the label alone.
    m.CodeMatiere = u"VIDE"_qs;
    const uint32_t matiere = matieres->AjouterArticle(m);
    auto* genres = base.ObjetRequis<TXiGenreEtablissement>();
    TypeGenreEtablissement g;
    genres->InitialiserArticle(&g);
    const uint32_t genre = genres->AjouterArticle(g);
    auto* copies = base.ObjetRequis<TXiCopieUtilisateur>();
    TypeCopieUtilisateur sansNom;
    const uint32_t copie = copies->AjouterArticle(sansNom);
    auto* historiques = base.ObjetRequis<TXiDemandeReservationHistoriqueCours>();
    TypeDemandeReservationHistoriqueCours h;
    historiques->InitialiserArticle(&h);
    // The expected line for this defect carries no row number, so the number returned by
    // AjouterArticle is not kept.
    h.Place = 100000;
    historiques->AjouterArticle(h);
    // A link between a teacher and a class, who share no student.
    auto* ressources = base.ObjetRequis<TXiRessource>();
    // The link needs one resource of each kind; the first teacher and the first class found are
    // used, and the two assertions guard the calls to front().
    std::vector<uint32_t> professeurs, classes;
    for (uint32_t r : ressources->Numeros()) {
        const TypeGenreRessource genreRessource = ressources->GetGenre(r);
        if (genreRessource == TypeGenreRessource::Professeur) professeurs.push_back(r);
        if (genreRessource == TypeGenreRessource::Classe) classes.push_back(r);
    }
    ASSERT_FALSE(professeurs.empty());
    ASSERT_FALSE(classes.empty());
    auto* liens = base.ObjetRequis<TXiLiensPartie>();
    TypeLiensPartie l;
    liens->InitialiserArticle(&l);
    l.NumeroRessource1 = professeurs.front();
    l.NumeroRessource2 = classes.front();
    liens->AjouterArticle(l);
    serveur.reset();

    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    TOrdreVerifierBase ordre;
    ordre.SetInterlocuteur(client->Interlocuteur());
    // Run with the synchronous behaviour, since ordre.Texte is read straight afterwards without
    // waiting.
    ordre.Executer(TComportementSynchrone::Classe(), 0);
    const QString premierProfesseur = ressources->GetPointeurArticleExistant(professeurs.front())->Nom;
    // Lines are searched for one by one, so their order and further lines in the answer do not
    // matter. The last one stops after "et": it pins the teacher's name but not the wording that
    // follows.
    for (const QString& ligne :
         {u"Etat du cours incorrect (Table TXiCours ArticleNumero %1)"_qs.arg(cours),
          u"La matière n°%1 a un libellé vide."_qs.arg(matiere),
          u"Le genre établissement n°%1 a un libellé vide."_qs.arg(genre),
          u"La copie utilisateur n°%1 a un champ nom non renseigné."_qs.arg(copie),
          u"Une place plus grande que NONPLACE"_qs, u"Le lien entre \""_qs + premierProfesseur + u"\" et"_qs})
        EXPECT_TRUE(ordre.Texte.contains(ligne)) << ligne.toStdString() << "\n" << ordre.Texte.toStdString();
}

}  // namespace
}  // namespace orv
