/*
 * Builds an automatic proxy for the resource service, has the typed-number serialisers declared on
 * it from a planning's base, then inspects the proxy's parameter descriptions. No service method
 * is called: a table of method and parameter names says for which of them an article serialiser is
 * expected. Each pair is looked up by name through the generic proxy. The declaration has to come
 * before the lookups, since it decides what they find.
 */
#include <gtest/gtest.h>

#include "foundation/types/Proxies.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "services/frame/SerialisateursArticle.h"
#include "support/PlanningServicesCours.h"

using namespace orv;

namespace {

TInfoParametreServiceInvocable* ParametreRessource(IProxyServiceInvocable* AProxy, const QString& AMethode,
                                                   const QString& AParametre) {
    // Methods are reached by index in the generic proxy, not in the service's own interface, so
    // the name is first turned into an index and the parameter is then sought by name in that
    // method's list.
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(AProxy);
    return generique->Methode(generique->IndiceMethode(AMethode))->Parametres.GetParametre(AParametre);
}

}  // namespace

// The resource service's typed numbers travel as articles of their tables and the other
// arguments stay plain.
TEST(SerialisateursRessource, ArticleNumbersTravelAsArticlesAndNothingElseDoes) {
    // a served planning: the article serialisers need the tables' net images
    test::TPlanningServicesCours planning;
    auto proxy = NouveauProxyAuto<IServiceRessource>();
    ASSERT_NO_THROW(DeclarerSerialisateursNumerosTypes(proxy.get(), planning.Base()));

    struct Cas {
        const char16_t* Methode;
        const char16_t* Parametre;
        bool Article;
    };
    for (const Cas& c : {Cas{u"Supprimer", u"ANumeroRessource", true},
                         {u"CreerRessource", u"ANumeroCree", true},
                         {u"CreerRessource", u"ANumeroPartition", true},
                         {u"CreerRessource", u"AEffectif", false},
                         {u"AjouterLien", u"ANumeroCree", true},
                         {u"AjouterMatiere", u"ANumeroRelationCreee", true},
                         {u"AjouterMatiere", u"ANumeroMatierePerso", true},
                         {u"ModifierProprio", u"ANumeroCopieUtilisateur", true},
                         {u"ModifierCalendrier", u"ANumeroCalendrier", true},
                         {u"SupprimerProtection", u"ANumeroProtectionRessource", true},
                         {u"ModifierIdentifiant", u"AIdentifiant", false},
                         {u"AjouterDisponibilite", u"ADebut", false}}) {
        TInfoParametreServiceInvocable* p =
            ParametreRessource(proxy.get(), QString::fromUtf16(c.Methode), QString::fromUtf16(c.Parametre));
        ASSERT_NE(p, nullptr) << QString::fromUtf16(c.Methode).toStdString();
        // The cast gives null both for a parameter with no serialiser and for one with a
        // serialiser of another kind, so either counts as plain in the rows marked false.
        EXPECT_EQ(dynamic_cast<TSerialisateurNumeroArticle*>(p->Serialisateur.get()) != nullptr, c.Article)
            << QString::fromUtf16(c.Methode).toStdString() << "."
            << QString::fromUtf16(c.Parametre).toStdString();
    }
}
