#include "model/queries/RequetesSites.h"

namespace orv {

void TRequetesSites::GetSitesDuCours(uint32_t, TypeDomaine, uint32_t, uint32_t& ASiteCours, bool& AAvecSalles,
                                     std::vector<TypeCardinalDomaine>& ASites) {
    ASiteCours = 0;
    AAvecSalles = false;
    ASites.clear();
}
void TRequetesSites::GetSitesDuCoursAvecConflit(uint32_t ACours, TypeDomaine ADomaine, uint32_t& ASiteCours,
                                                bool& AConflit, bool& AAvecSalles,
                                                std::vector<TypeCardinalDomaine>& ASites) {
    AConflit = false;
    GetSitesDuCours(ACours, ADomaine, 0, ASiteCours, AAvecSalles, ASites);
}
void TRequetesSites::GetNumerosSitesDuCours(uint32_t, TypeDomaine, uint32_t& ASiteCours, bool& AConflit,
                                            bool& AAvecSalles, TypeEnsembleCardinal& ASites) {
    ASiteCours = 0;
    AConflit = AAvecSalles = false;
    ASites.Clear();
}
uint32_t TRequetesSites::SiteDeLaPremiereSemaine(std::span<const TypeCardinalDomaine>) { return 0; }
uint32_t TRequetesSites::SiteDeSalle(uint32_t) { return 0; }
void TRequetesSites::GetSitesPourSalle(uint32_t, uint32_t, TypeDomaine, bool, TypeEnsembleCardinal& ASites) {
    ASites.Clear();
}
TColor TRequetesSites::GetCouleurSiteDuCours(uint32_t, uint32_t, TypeDomaine, bool) { return cCouleurSiteIndefini; }
bool TRequetesSites::GetDomainesParSite(uint32_t, TypeDomaine, TAssociationCardinalDomaine& ADomaines, bool) {
    ADomaines.Vider();
    return false;
}
void TRequetesSites::GetTrajetEnPlaces(uint32_t, uint32_t, uint8_t& AGenre, int32_t& AValeur) {
    AGenre = cTrajetAucun;
    AValeur = 0;
}
bool TRequetesSites::ExisteTrajetSpecial() { return false; }

}  // namespace orv
