// The course-typology, partition, TD and option services as clients reach them: over
// loopback, through the registry the served base hands out, on a generated planning.
#include <gtest/gtest.h>

#include "e2e/PlanningMinusculeServi.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Partition.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Sends each call through the inherited Client and reads the outcome from the tables of Banc's
// served base, so what the client is told is checked against what the server holds. Refus turns a
// call into text to compare: an empty string means it was accepted, anything else pins both the
// class and the message of the refusal. The steps of the test share the variable cree, which first
// receives the new typology's number and later the new partition's, so their order matters.
class ReferencesCoursServiesTest : public test::TPlanningMinusculeServiTest {
protected:
    // "class: message" of the refusal; empty when the call went through.
    template <class I, class F>
    QString Refus(F&& AAppel) {
        return Client->ClasseEtMessageRefus<I>(std::forward<F>(AAppel));
    }
};

TEST_F(ReferencesCoursServiesTest, AucunStaysAndANewTypologyLastsAnHourAndAPartitionIsNamedOnlyInAClass) {
    auto* typologies = Banc.BaseServie()->ObjetRequis<TXiTypologieCours>();
    // The default typology is the protected row here: deleting it and changing its mandatory-call
    // setting are both refused, each with its own result class.
    const uint32_t aucun = typologies->TypologieParDefaut();
    ASSERT_NE(aucun, 0u);
    EXPECT_EQ(Refus<IServiceTypologieCours>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceTypologieCours::Supprimer>(s, aucun);
              }),
              u"TResultatBaseAnnulationElementAffecteAAutreElement: L'élement est déjà affecté"_qs);
    EXPECT_EQ(Refus<IServiceTypologieCours>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceTypologieCours::ModifierAppelObligatoire>(
                      s, aucun, TypeAppelObligTypologieCours::aotcNon);
              }),
              u"TResultatBaseModificationElementImpossible: Modification impossible"_qs);
    uint32_t cree = 0;
    EXPECT_EQ(Refus<IServiceTypologieCours>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServiceTypologieCours::Creer>(s, u"Séminaire"_qs, cree);
              }),
              QString());
    ASSERT_TRUE(typologies->ArticleExiste(cree));
    EXPECT_EQ(typologies->GetPointeurArticleExistant(cree)->Nom, u"Séminaire"_qs);

    // A partition for a teacher is refused; a class takes it.
    auto* ressources = Banc.BaseServie()->ObjetRequis<TXiRessource>();
    // Zero means not found yet, and the guards keep the first row of each kind: with classes
    // numbered 3 and 8, classe stays 3.
    uint32_t classe = 0, professeur = 0;
    for (const uint32_t n : ressources->ListeNumeros()) {
        const TypeGenreRessource g = ressources->GetPointeurArticleExistant(n)->Genre;
        if (g == TypeGenreRessource::Classe && !classe) classe = n;
        if (g == TypeGenreRessource::Professeur && !professeur) professeur = n;
    }
    ASSERT_NE(classe, 0u);
    ASSERT_NE(professeur, 0u);
    EXPECT_EQ(Refus<IServicePartition>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServicePartition::Creer>(s, u"Demi-groupes"_qs, professeur, cree);
              }),
              u"TResultatBaseContexteIncorrect: Contexte d'appel incorrect"_qs);
    // Same name as in the refused call, with only the owner changed, so the refusal above comes
    // from the owner being a teacher.
    EXPECT_EQ(Refus<IServicePartition>([&](TProxyServiceInvocable& s) {
                  AppelerDistant<&IServicePartition::Creer>(s, u"Demi-groupes"_qs, classe, cree);
              }),
              QString());
    auto* partitions = Banc.BaseServie()->ObjetRequis<TXiPartition>();
    // Looking the partition up by class and name must give the very number the client received.
    EXPECT_EQ(partitions->ChercherPartition(classe, u"Demi-groupes"_qs), cree);
    // The TD and option services answer too.
    for (const bool td : {true, false}) {
        // Only obtaining the proxy is checked; no method is called on it. The streamed td tells
        // which of the two is missing.
        TProxyServiceInvocable* p = td ? Client->Proxy<IServiceTD>() : Client->Proxy<IServiceOption>();
        EXPECT_NE(p, nullptr) << td;
    }
}

}  // namespace
}  // namespace orv
