/*
 * Looks up the labels of classes and rooms in two steps: the resource's number gives the label's
 * number, then that number gives the record whose full name is returned. A label number of 0
 * stands for no label throughout, and the name lookups turn it into an empty string. The last
 * function adds a missing room label.
 */
#include "services/resources/LibellesRessources.h"

#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "placement/model/AppelsLocauxServices.h"

namespace orv {

uint32_t NumeroLibelleClasse(TBaseXiOV& ABase, uint32_t ARessource) {
    auto* libelles = ABase.Objet<TXiLibelleClasse>();
    return libelles && ARessource != 0 ? libelles->ChercherLibelleDeClasse(ARessource) : 0;
}

QString LibelleClasse(TBaseXiOV& ABase, uint32_t ARessource) {
    const uint32_t n = NumeroLibelleClasse(ABase, ARessource);
    // A number other than 0 proves that the table exists, so it is used here without a second
    // test.
    return n ? ABase.Objet<TXiLibelleClasse>()->GetPointeurArticleExistant(n)->NomComplet : QString();
}

namespace {

uint32_t NumeroLibelleSalleRessources(TBaseXiOV& ABase, uint32_t ASalle) {
    auto* libelles = ABase.Objet<TXiLibelleSalle>();
    return libelles && ASalle != 0 ? libelles->ChercherLibelleDeSalle(ASalle) : 0;
}

}  // namespace

bool SalleALibelle(TBaseXiOV& ABase, uint32_t ASalle) {
    return NumeroLibelleSalleRessources(ABase, ASalle) != 0;
}

QString LibelleSalle(TBaseXiOV& ABase, uint32_t ASalle) {
    const uint32_t n = NumeroLibelleSalleRessources(ABase, ASalle);
    return n ? ABase.Objet<TXiLibelleSalle>()->GetPointeurArticleExistant(n)->NomComplet : QString();
}

int32_t CompleterLibelleSalle(TBaseXiOV& ABase, uint32_t ARessource) {
    auto* ressources = ABase.Objet<TXiRessource>();
    const TypeRessource* r =
        ressources ? ressources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul) : nullptr;
    // The test for an existing label makes a repeated call on the same room harmless.
    if (r && r->Genre == TypeGenreRessource::Salle && !SalleALibelle(ABase, ARessource))
        AjouterLibelleSalleParService(ContexteEnCours(), ABase, ARessource, QString());
    return 0;
}

}  // namespace orv
