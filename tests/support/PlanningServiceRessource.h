// The generator's tiny planning in service with a resource service of its own, made
// directly on the served base as the course-service tests make theirs: transactions, the
// registry of local services and the call context are the server's. Header only, over
// orv_services and orv_test_generateur.
#pragma once

#include <algorithm>
#include <vector>

#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/Ressource.h"
#include "services/resources/ServiceRessource.h"
#include "support/PlanningServicesCours.h"

namespace orv::test {

class TPlanningServiceRessource {
public:
    explicit TPlanningServiceRessource(
        const TDescriptionPlanning& ADescription = TDescriptionPlanning::Minuscule())
        : S(ADescription),
          Objet(Creer<TServiceRessource>(S.Liste(), S.NetBase.get(), &S.Base())),
          Service(static_cast<IServiceRessource*>(Objet)),
          Ressources(S.Base().ObjetRequis<TXiRessource>()) {}

    TBaseXiOV& Base() const { return S.Base(); }
    const TPlanningGenere& P() const { return S.P; }
    const TypeRessource& Lire(uint32_t ARessource) const {
        return *Ressources->GetPointeurArticleExistant(ARessource);
    }
    // A resource of that genre, made directly in the table.
    uint32_t Nouvelle(TypeGenreRessource AGenre, const QString& ANom, int32_t ANombreSalles = 0) {
        TypeRessource r;
        Ressources->InitialiserArticleDeGenre(r, AGenre);
        r.Nom = ANom;
        if (ANombreSalles) r.NombreSalles = ANombreSalles;
        return Ressources->AjouterArticle(r);
    }
    // (first place, last place, first week, last week, number of weeks) of every entry of
    // that kind of the resource, sorted.
    std::vector<std::vector<int>> Entrees(
        uint32_t ARessource, TypeGenreDisponibilite AGenre = TypeGenreDisponibilite::GRDisponibilite) {
        std::vector<std::vector<int>> v;
        auto* t = S.Base().ObjetRequis<TXiDisponibiliteRessource>();
        for (const uint32_t n : t->Numeros()) {
            const TypeDisponibiliteRessource& d = *t->GetPointeurArticleExistant(n);
            if (d.NumeroRessource == ARessource && d.Genre == AGenre)
                v.push_back({d.PlaceDebut, d.PlaceFin, int(d.DomaineDisponibilite.PremiereSemaine()),
                             int(d.DomaineDisponibilite.DerniereSemaine()),
                             d.DomaineDisponibilite.NombreSemaines()});
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    TPlanningServicesCours S;
    TServiceRessource* Objet;
    Ref<IServiceRessource> Service;
    TXiRessource* Ressources;
};

// Weeks from ADebut to AFin.
inline TypeDomaine SemainesRessource(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

}  // namespace orv::test
