/*
 * Finds and describes sites and the journeys between them through indexes that each base
 * constructor creates. A search fills a temporary record with just the key fields and hands it to
 * an index, which answers with an article number. Reads by number go through a row pointer that is
 * null when the row is absent, and each method turns that null into its own neutral answer.
 */
#include "model/reference/Site.h"

#include <algorithm>

namespace orv {

TXiSite_Base::TXiSite_Base() {
    FCleNom = CreerIndex<TCleNom>(true);
    FCleEstParDefaut = CreerIndex<TCleEstParDefaut>(false);
}

// The flag starts false, so adding a site leaves the answer of GetSiteParDefaut unchanged.
void TXiSite::RemplirValeursParDefaut(TypeSite& ASite) {
    ASite.Nom = TypeChaineCourte30();
    ASite.Couleur = clBtnFace;
    ASite.EstParDefaut = false;
}

uint32_t TXiSite::ChercherSiteParNom(const TypeChaineCourte30& ANom) {
    TypeSite cle;
    cle.Nom = ANom;
    return FCleNom->ChercherPremier(cle);
}

bool TXiSite::EstSiteParDefaut(uint32_t n) const {
    const TypeSite* s = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return s && s->EstParDefaut;
}

uint32_t TXiSite::GetSiteParDefaut(uint8_t AGenre) {
    if (AGenre == cGenreDemandeSiteCours) return 0;
    TypeSite cle;
    cle.EstParDefaut = true;
    return FCleEstParDefaut->ChercherPremier(cle);
}

void TXiSite::TrierParNom(const std::vector<uint32_t>& ANumeros, std::vector<uint32_t>& ATries) {
    FCleNom->TrierNumeros(ANumeros, ATries, false);
}

QString TXiSite::GetNomSite(uint32_t n) const {
    const TypeSite* s = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return s ? s->Nom.Vue().toString() : QString();
}

TColor TXiSite::GetCouleurSite(uint32_t n) const {
    const TypeSite* s = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return s ? s->Couleur : clBtnFace;
}

TXiTrajetSite_Base::TXiTrajetSite_Base(TXiSite* ASites) : FSites(ASites) {
    FCleAB = CreerIndex<TCleAB>(true);
    FCleBA = CreerIndex<TCleBA>(false);
}

std::vector<uint32_t> TXiTrajetSite::ListerTrajetsDeSite(uint32_t s) {
    TypeTrajetSite cleA, cleB;
    cleA.NumeroSiteA = s;
    cleB.NumeroSiteB = s;
    // The 1 limits the comparison to the first key field, the other end being left open. With
    // journeys 1 (5 to 7), 2 (3 to 5) and 3 (5 to 5), site 5 gets 1 and 3 here, 2 and 3 from
    // FCleBA, and 1, 2, 3 in the end.
    std::vector<uint32_t> r = FCleAB->ListeNumerosCle(cleA, 1);
    const std::vector<uint32_t> versS = FCleBA->ListeNumerosCle(cleB, 1);
    r.insert(r.end(), versS.begin(), versS.end());
    // A journey from s to s is in both lists.
    std::sort(r.begin(), r.end());
    // std::unique drops only neighbouring equals, so it relies on the sort just before.
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

uint32_t TXiTrajetSite::ChercherTrajet(uint32_t a, uint32_t b) {
    TypeTrajetSite cle;
    cle.NumeroSiteA = a;
    cle.NumeroSiteB = b;
    return FCleAB->ChercherPremier(cle);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiTrajetSite::~TXiTrajetSite() = default;

}  // namespace orv
