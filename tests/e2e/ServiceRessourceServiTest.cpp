// The resource and class services as clients reach them: over loopback, on a generated
// planning served as the program serves it, by users of each level.
#include <gtest/gtest.h>

#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Exercises the resource, class, group and student services from clients with modification or
// consultation rights, and checks the effect directly in the served tables. The search helpers
// pick articles with the links a test needs, such as a class held by a course or one with a
// member, and return 0 when there is none. Appeler runs a remote call and gives back the refusal's
// message, empty on success. Tests that involve a consultant create that user on the bench first,
// then connect with the same login and password.
class ServiceRessourceServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    TXiRessource* Ressources() const { return Banc.BaseServie()->ObjetRequis<TXiRessource>(); }
    // The served base's resources of that kind named so.
    uint32_t Chercher(TypeGenreRessource AGenre, const QString& ANom) const {
        // Kind and name must both match exactly, and the first match wins. Since 0 means not
        // found, the tests also use this search to prove that a refused creation left nothing.
        for (uint32_t n : Ressources()->Numeros()) {
            const TypeRessource& r = *Ressources()->GetPointeurArticleExistant(n);
            if (r.Genre == AGenre && r.Nom == ANom) return n;
        }
        return 0;
    }
    // A class of the served planning that some course holds, and one that holds a member.
    uint32_t ClasseAvecCours() const {
        // Starts from the course relations and not from the resources, so a class returned here is
        // certain to be held by a course.
        auto* relations = Banc.BaseServie()->ObjetRequis<TXiRelationCours>();
        for (uint32_t n : relations->Numeros()) {
            const TypeRelationCours& r = *relations->GetPointeurArticleExistant(n);
            if (r.Genre == TypeGenreRessource::Classe) return r.NumeroRessource;
        }
        return 0;
    }
    // Looks at the first side of the resource relations, the side of the whole, so the class
    // returned has at least one relation that a renaming must update.
    uint32_t ClasseAvecMembre() const {
        auto* relations = Banc.BaseServie()->ObjetRequis<TXiRelationRessources>();
        for (uint32_t n : relations->Numeros()) {
            const TypeRelationRessources& r = *relations->GetPointeurArticleExistant(n);
            if (r.GenreRessource1 == TypeGenreRessource::Classe) return r.NumeroRessource1;
        }
        return 0;
    }
    // Whether every resource relation naming the class as its whole carries ANom.
    bool RelationsNommees(uint32_t AClasse, const QString& ANom) const {
        auto* relations = Banc.BaseServie()->ObjetRequis<TXiRelationRessources>();
        // Remembers whether a relation of the class was seen. Without it, a class with no relation
        // would pass the name check although nothing had been compared.
        bool une = false;
        for (uint32_t n : relations->Numeros()) {
            const TypeRelationRessources& r = *relations->GetPointeurArticleExistant(n);
            if (r.NumeroRessource1 != AClasse) continue;
            une = true;
            // One relation still carrying another name is enough to fail; the remaining ones
            // needn't be read.
            if (r.NomRessource1 != ANom) return false;
        }
        return une;
    }
    // The refusal's message; empty when the call went through.
    template <class I, class F>
    static QString Appeler(test::TClientEssai& AClient, F&& AAppel) {
        return AClient.template MessageRefus<I>(std::forward<F>(AAppel));
    }
    std::unique_ptr<test::TClientEssai> Modificateur() {
        return Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                           QString::fromUtf16(test::MotDePasseModificationEssai));
    }

    test::TBancServeurDonnees Banc;
};

TEST_F(ServiceRessourceServiTest, AModifierCreatesAClassAndRenamesOneWhoseRelationsFollow) {
    auto client = Modificateur();
    ASSERT_TRUE(client);
    EXPECT_EQ(Appeler<IServiceClasse>(*client,
                                      [](TProxyServiceInvocable& s) {
                                          // The number is received but not used: the test finds
                                          // the new class by its kind and name in the served base.
                                          uint32_t cree = 0;
                                          AppelerDistant<&IServiceClasse::Creer>(
                                              s, u"L3X"_qs, u"Licence 3 X"_qs, 25u, cree);
                                      }),
              QString());
    EXPECT_NE(Chercher(TypeGenreRessource::Classe, u"Licence 3 X"_qs), 0u);

    // A class with a member is needed here, because RelationsNommees returns false for a class
    // without relations.
    const uint32_t classe = ClasseAvecMembre();
    ASSERT_NE(classe, 0u);
    EXPECT_EQ(Appeler<IServiceRessource>(*client,
                                         [&](TProxyServiceInvocable& s) {
                                             AppelerDistant<&IServiceRessource::ModifierNom>(
                                                 s, classe, u"Master renommé"_qs);
                                         }),
              QString());
    EXPECT_EQ(Ressources()->GetPointeurArticleExistant(classe)->Nom, u"Master renommé"_qs);
    // Relations hold their own copy of the resource's name in NomRessource1, so renaming the
    // resource alone would leave them with the old one.
    EXPECT_TRUE(RelationsNommees(classe, u"Master renommé"_qs));
}

TEST_F(ServiceRessourceServiTest, AConsultantIsRefusedAndTheBaseStaysAsItWas) {
    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto client = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(client);
    // Taken before the refused call; the count shows that nothing was added under any name, and
    // the search by name that the class itself is absent.
    const int32_t avant = Ressources()->NombreArticles();
    EXPECT_EQ(Appeler<IServiceClasse>(*client,
                                      [](TProxyServiceInvocable& s) {
                                          uint32_t cree = 0;
                                          AppelerDistant<&IServiceClasse::Creer>(
                                              s, u"L3Y"_qs, u"Licence 3 Y"_qs, 25u, cree);
                                      }),
              u"Droits insuffisants"_qs);
    EXPECT_EQ(Ressources()->NombreArticles(), avant);
    EXPECT_EQ(Chercher(TypeGenreRessource::Classe, u"Licence 3 Y"_qs), 0u);
}

TEST_F(ServiceRessourceServiTest, AClassThatACourseHoldsCannotBeDeleted) {
    auto client = Modificateur();
    ASSERT_TRUE(client);
    // The class comes from a course relation, so the refusal expected below is met on a class that
    // really is in use.
    const uint32_t classe = ClasseAvecCours();
    ASSERT_NE(classe, 0u);
    EXPECT_EQ(Appeler<IServiceRessource>(*client,
                                         [&](TProxyServiceInvocable& s) {
                                             AppelerDistant<&IServiceRessource::Supprimer>(s, classe);
                                         }),
              u"Suppression impossible"_qs);
    EXPECT_TRUE(Ressources()->ArticleExiste(classe));
}

TEST_F(ServiceRessourceServiTest, AGroupTakesATDOnceAndAConsultantChangesNoGroup) {
    auto client = Modificateur();
    ASSERT_TRUE(client);
    uint32_t groupe = 0;
    EXPECT_EQ(Appeler<IServiceGroupe>(*client,
                                      [&](TProxyServiceInvocable& s) {
                                          AppelerDistant<&IServiceGroupe::Creer>(s, u"GX"_qs, u"Groupe X"_qs,
                                                                                 10u, groupe);
                                      }),
              QString());
    // Compares the number handed to the client with the one found by kind and name in the served
    // base, so both must designate the same group.
    ASSERT_EQ(Chercher(TypeGenreRessource::Groupe, u"Groupe X"_qs), groupe);
    uint32_t td = 0;
    // The loop doesn't stop at the first match, so it keeps the last TD met; which one is used
    // doesn't matter to the test, only that there is one.
    for (uint32_t n : Ressources()->Numeros())
        if (Ressources()->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::TD) td = n;
    ASSERT_NE(td, 0u);
    // The client is a parameter while the TD and group are captured, so repeated calls send
    // exactly the same pair.
    const auto ajouter = [&](test::TClientEssai& AClient) {
        return Appeler<IServiceGroupe>(AClient, [&](TProxyServiceInvocable& s) {
            AppelerDistant<&IServiceGroupe::AjouterComposante>(s, td, groupe);
        });
    };
    EXPECT_EQ(ajouter(*client), QString());
    // The second identical call is refused as a duplicate, which also shows that the first one
    // really recorded the link.
    EXPECT_EQ(ajouter(*client), u"Cet article existe déjà"_qs);

    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    // The TD is in the group at this point, so the refusal concerns the consultant's rights and
    // not a missing component.
    EXPECT_EQ(Appeler<IServiceGroupe>(*lecteur,
                                      [&](TProxyServiceInvocable& s) {
                                          AppelerDistant<&IServiceGroupe::SoustraireComposante>(s, td,
                                                                                                groupe);
                                      }),
              u"Droits insuffisants"_qs);
}

// A student the client makes, places in a class for the year and deletes takes its
// membership with it; a consultant may do neither.
TEST_F(ServiceRessourceServiTest, AStudentTheClientDeletesTakesItsMembershipsWithIt) {
    auto client = Modificateur();
    ASSERT_TRUE(client);
    // Both numbers are filled by the server through references: the student's by the creation, the
    // membership's by the placing in a class. The deletion checks at the end rely on them.
    uint32_t eleve = 0, relation = 0;
    EXPECT_EQ(Appeler<IServiceEleve>(*client,
                                     [&](TProxyServiceInvocable& s) {
                                         AppelerDistant<&IServiceEleve::Creer>(s, u"Servi"_qs, u"Léa"_qs,
                                                                               TDateTime(0), false, eleve);
                                     }),
              QString());
    auto* eleves = Banc.BaseServie()->ObjetRequis<TXiEleve>();
    ASSERT_TRUE(eleves->ArticleExiste(eleve));
    // The creation call passes no login, yet the article has one: for the name "Servi" and first
    // name "Léa" it is the name alone.
    EXPECT_EQ(eleves->GetPointeurArticleExistant(eleve)->IdentifiantConnexion, u"Servi");
    const uint32_t classe = ClasseAvecMembre();
    EXPECT_EQ(Appeler<IServiceEleve>(*client,
                                     [&](TProxyServiceInvocable& s) {
                                         AppelerDistant<&IServiceEleve::InsererDansLaRessource>(
                                             s, eleve, classe, TDateTime(0), relation);
                                     }),
              QString());
    auto* relations = Banc.BaseServie()->ObjetRequis<TXiRelationRessourceEleve>();
    // Checked before the deletion so that its absence afterwards proves a removal and not a
    // membership that never existed.
    ASSERT_TRUE(relations->ArticleExiste(relation));
    EXPECT_EQ(relations->GetPointeurArticleExistant(relation)->NumeroEleve, eleve);

    ASSERT_NE(Banc.AjouterUtilisateur(u"LECTEUR"_qs, u"lecture"_qs, GA_Consult), 0u);
    auto lecteur = Banc.Client(u"LECTEUR"_qs, u"lecture"_qs);
    ASSERT_TRUE(lecteur);
    // Both users send the same deletion, so the difference in outcome comes from their rights
    // alone.
    const auto supprimer = [&](test::TClientEssai& AClient) {
        return Appeler<IServiceEleve>(
            AClient, [&](TProxyServiceInvocable& s) { AppelerDistant<&IServiceEleve::Supprimer>(s, eleve); });
    };
    // The consultant must try first, while the student still exists; after the modifier's deletion
    // there would be nothing left to protect.
    EXPECT_EQ(supprimer(*lecteur), u"Droits insuffisants"_qs);
    EXPECT_TRUE(eleves->ArticleExiste(eleve));
    EXPECT_EQ(supprimer(*client), QString());
    EXPECT_FALSE(eleves->ArticleExiste(eleve));
    EXPECT_FALSE(relations->ArticleExiste(relation));
    // The membership is looked up by its number and then through the student, so neither the
    // article nor the list by student may keep a trace of it.
    EXPECT_TRUE(relations->RelationsDEleve(eleve).empty());
}

}  // namespace
}  // namespace orv
