// Course models on a generated planning in service: one protection row per user or group,
// a group taking the place of its users' rows, the profile's limit emptying the list, the
// rubrics each once, and no change by a caller who only consults.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/planning/Famille.h"
#include "model/planning/ModeleCours.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;
using GA = TypeGenreAdministre;

// Member initialisers run in declaration order, so S must stay first: the service and all four
// tables are taken from it. The constructor body runs once they are ready and has Creer write the
// new model's number into M, so a test starts with one model that has just been created.
class ServiceModeleCoursTest : public testing::Test {
protected:
    ServiceModeleCoursTest() { Service->Creer(u"Modèle essai"_qs, M); }
    // Reads the administered users and groups back from the protection table and not through the
    // service, so the tests check what was really stored.
    std::vector<TypeAdministre> Liste() const {
        std::vector<TypeAdministre> r;
        for (const uint32_t n : Protections->GetProtectionsDuModele(M))
            r.push_back(Protections->GetPointeurArticleExistant(n)->Administre);
        return r;
    }
    const TypeModeleCours& Modele() const { return *Modeles->GetPointeurArticleExistant(M); }

    test::TPlanningServicesCours S;
    Ref<IServiceModeleCours> Service = ServiceDeLaBaseRequis<IServiceModeleCours>(*S.Liste());
    TXiModeleCours* Modeles = S.Base().ObjetRequis<TXiModeleCours>();
    TXiProtectionModeleCours* Protections = S.Base().ObjetRequis<TXiProtectionModeleCours>();
    TXiRelationModeleCoursFamille* Rubriques = S.Base().ObjetRequis<TXiRelationModeleCoursFamille>();
    TXiCopieUtilisateur* Copies = S.Base().ObjetRequis<TXiCopieUtilisateur>();
    TNumero<TXiModeleCours> M;
};

TEST_F(ServiceModeleCoursTest, AGroupTakesThePlaceOfItsUsersAndEachIsListedOnce) {
    const uint32_t u = S.P.Utilisateurs.at(0);
    // The group is taken from the user's own copy, so u is known to belong to it. A zero would
    // mean a user without a group, and the replacement below would have nothing to show.
    const uint32_t groupe = Copies->GetPointeurArticleExistant(u)->NoCopieGroupe;
    ASSERT_NE(groupe, 0u);
    Service->AjouterAdministre(M, GA::User, u);
    Service->AjouterAdministre(M, GA::User, u);
    ASSERT_EQ(Liste().size(), 1u);
    // u's row is in the list at this point. The count staying at one, with a row of genre Grp,
    // shows that the group's row replaced it and did not join it.
    Service->AjouterAdministre(M, GA::Grp, groupe);
    Service->AjouterAdministre(M, GA::Grp, groupe);
    ASSERT_EQ(Liste().size(), 1u);
    EXPECT_EQ(Liste()[0].Genre, GA::Grp);
    EXPECT_EQ(Liste()[0].NumeroAdministre, groupe);

    // A user copy that does not exist is no silent no-op.
    EXPECT_FALSE(MessageRefus([&] { Service->AjouterAdministre(M, GA::User, 0xFFFF); }).isEmpty());
    // u's own row went when the group came in, so there is none to remove and the call is refused
    // with a message, although u still belongs to the listed group.
    EXPECT_FALSE(MessageRefus([&] { Service->EnleverAdministre(M, GA::User, u); }).isEmpty());
    Service->EnleverAdministre(M, GA::Grp, groupe);
    EXPECT_TRUE(Liste().empty());
}

TEST_F(ServiceModeleCoursTest, TheProfilesLimitEmptiesTheListAndProtectingSetsIt) {
    Service->AjouterAdministre(M, GA::User, S.P.Utilisateurs.at(0));
    // Setting the limit to false leaves the list alone; setting it to true is what empties it.
    Service->ModifierAccesLimiteUtilProfil(M, false);
    EXPECT_EQ(Liste().size(), 1u);
    Service->ModifierAccesLimiteUtilProfil(M, true);
    EXPECT_TRUE(Liste().empty());
    EXPECT_TRUE(Modele().AccesLimiteUtilProfil);

    Service->ModifierAccesLimiteUtilProfil(M, false);
    // The limit is put back to false just before, so finding it true comes from the protection.
    // Going back to free access does not undo it.
    Service->ModifierProtectionCours(M, TypeProtectionAcces::AccesProtege);
    EXPECT_TRUE(Modele().AccesLimiteUtilProfil);
    Service->ModifierProtectionCours(M, TypeProtectionAcces::AccesLibre);
    EXPECT_TRUE(Modele().AccesLimiteUtilProfil);
}

TEST_F(ServiceModeleCoursTest, RubricsAreTheListedSubFamiliesEachOnce) {
    const std::vector<uint32_t> sousFamilles = S.Base().ObjetRequis<TXiSousFamille>()->ListeNumeros();
    ASSERT_GE(sousFamilles.size(), 2u);
    const uint32_t a = sousFamilles[0], b = sousFamilles[1];
    Service->ModifierRubriques(M, {b}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    // b is already a rubric and a is given twice, yet two relations are expected: one for a and
    // one for b.
    Service->ModifierRubriques(M, {a, a, b}, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    std::vector<uint32_t> r;
    for (const uint32_t n : Rubriques->RelationsDuModele(M))
        r.push_back(Rubriques->GetPointeurArticleExistant(n)->NumeroSousFamille);
    // The order of the relations is not under test, so the result is sorted and compared with the
    // smaller number first.
    std::sort(r.begin(), r.end());
    EXPECT_EQ(r, (std::vector<uint32_t>{std::min(a, b), std::max(a, b)}));

    // A model goes with its rubrics and its list.
    Service->AjouterAdministre(M, GA::User, S.P.Utilisateurs.at(0));
    Service->Supprimer(M);
    EXPECT_FALSE(Modeles->ArticleExiste(M));
    EXPECT_TRUE(Rubriques->RelationsDuModele(M).empty());
    EXPECT_TRUE(Protections->GetProtectionsDuModele(M).empty());
}

TEST_F(ServiceModeleCoursTest, ACallerWhoOnlyConsultsChangesNoModel) {
    const test::TAppelEssai consultant(&S.Base(), 99u);
    const int32_t avant = Modeles->NombreArticles();
    for (const auto& appel : std::vector<std::function<void()>>{
             [&] { Service->ModifierNom(M, u"Autre"_qs); },
             [&] { Service->AjouterAdministre(M, GA::User, S.P.Utilisateurs.at(0)); },
             [&] { Service->Supprimer(M); },
             [&] {
                 TNumero<TXiModeleCours> n;
                 Service->Creer(u"Nouveau"_qs, n);
             }})
        EXPECT_EQ(MessageRefus(appel), u"Droits insuffisants"_qs);
    // An unchanged count covers both the refused creation and the refused deletion; the name and
    // the empty list cover the other two calls.
    EXPECT_EQ(Modeles->NombreArticles(), avant);
    EXPECT_EQ(Modele().Nom, u"Modèle essai"_qs);
    EXPECT_TRUE(Liste().empty());
}

}  // namespace
}  // namespace orv
