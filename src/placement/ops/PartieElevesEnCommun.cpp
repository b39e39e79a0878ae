#include "placement/ops/PartieElevesEnCommun.h"

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

bool ExisteElevesEnCommunSansLien(TBaseXiOV& ABase, std::span<const uint32_t> ARessources,
                                  bool ATousLesClasses) {
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    auto* classes = ABase.ObjetRequis<TRequetesClasses>();
    auto* eleves = ABase.ObjetRequis<TRequetesEleves>();
    auto* liens = ABase.ObjetRequis<TRequetesLiensPartie>();
    const auto sansLien = [&](uint32_t A, uint32_t B) {
        return !liens->SontLiees(A, B) && eleves->ExisteEleveCommun(A, B);
    };
    for (const uint32_t n : ARessources) {
        if (!ressources->ArticleExiste(n)) continue;
        const TypeRessource& r = *ressources->GetPointeurArticleExistant(n);
        if (r.Genre != TypeGenreRessource::Classe || !(ATousLesClasses || r.LiensSelonEleves)) continue;
        TypeEnsembleCardinal td;
        classes->TDDeClasse(n, td);
        for (int32_t i = 0; i < td.Count(); ++i)
            for (int32_t j = i + 1; j < td.Count(); ++j)
                if (sansLien(td[i], td[j])) return true;
    }
    const auto* configuration = ABase.Objet<TParametresConfiguration>();
    if (!configuration || !configuration->LienSelonAutresClasses()) return false;
    // Across classes: a TD stands for its class, so two of one class are not compared.
    auto* requetes = ABase.ObjetRequis<TRequetesRessources>();
    std::vector<uint32_t> parties;
    ressources->ListerRessourcesDeGenre(TypeGenreRessource::Classe, parties);
    std::vector<uint32_t> td;
    ressources->ListerRessourcesDeGenre(TypeGenreRessource::TD, td);
    parties.insert(parties.end(), td.begin(), td.end());
    std::vector<uint32_t> references;
    references.reserve(parties.size());
    for (const uint32_t p : parties) references.push_back(requetes->RessourceDeReference(p));
    for (size_t i = 0; i < parties.size(); ++i)
        for (size_t j = i + 1; j < parties.size(); ++j)
            if (references[i] != references[j] && sansLien(parties[i], parties[j])) return true;
    return false;
}

std::vector<uint32_t> ClassesDeLaBase(TBaseXiOV& ABase) {
    std::vector<uint32_t> classes;
    ABase.ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::Classe, classes);
    return classes;
}

bool VerifierConformiteGroupesEleves(TBaseXiOV& ABase, std::span<const uint32_t> AClasses) {
    return ExisteElevesEnCommunSansLien(ABase, AClasses);
}

bool MettreEnConformiteGroupesEleves(TBaseXiOV&, std::span<const uint32_t>, bool& AModifie) {
    AModifie = false;
    return true;
}

}  // namespace orv
