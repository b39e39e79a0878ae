/*
 * Creates the keys of the small lists used by the records of people, and reads labels and places
 * from them. Label reads go by article number through one shared helper, while the places of a
 * country come from a key. Labels are unique within their own list, so a second row with the same
 * label is a duplicate.
 */
#include "model/reference/ListesPersonnes.h"

namespace orv {

namespace {

// A text field of a row, empty when the number is not a row.
template <class T, class X>
QString TexteDeLigne(const X& AXi, uint32_t n, QString T::*AChamp) {
    // In this mode an absent number gives a null pointer, so a row's unset reference of 0 can be
    // passed without a test beforehand.
    const T* p = AXi.GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return p ? p->*AChamp : QString();
}

}  // namespace

TXiCivilite_Base::TXiCivilite_Base() {
    FCleNom = CreerIndex<TCleNom>(true);
}

QString TXiCivilite::NomCivilite(uint32_t n) const {
    return TexteDeLigne(*this, n, &TypeCivilite::Nom);
}

TXiPays_Base::TXiPays_Base() {
    FCleCode = CreerIndex<TCleCode>(false);
    FCleNom = CreerIndex<TCleNom>(true);
    FCleNationalite = CreerIndex<TCleNationalite>(true);
}

QString TXiPays::NomPays(uint32_t n) const {
    return TexteDeLigne(*this, n, &TypePays::Nom);
}

TXiLieu_Base::TXiLieu_Base(TXiPays* APays) : FPays(APays) {
    FClePays = CreerIndex<TClePays>(false);
    FCleLibelle = CreerIndex<TCleLibelle>(true);
}

std::vector<uint32_t> TXiLieu::LieuxDuPays(uint32_t APays) {
    // Passing 0 lists the places that have no country, since 0 is what such rows store.
    TypeLieu cle;
    cle.NumeroPays = APays;
    return FClePays->ListeNumerosCle(cle);
}

QString TXiLieu::LibelleLieu(uint32_t n) const {
    return TexteDeLigne(*this, n, &TypeLieu::Libelle);
}

TXiProvince_Base::TXiProvince_Base() {
    // A province row holds no country, so its name must be unique over the whole list.
    FCleNom = CreerIndex<TCle<Champ<&TypeProvince::Nom>>>(true);
}

TXiModaliteAdmission_Base::TXiModaliteAdmission_Base() {
    FCleLibelle = CreerIndex<TCle<Champ<&TypeModaliteAdmission::Libelle>>>(true);
}

TXiProfession_Base::TXiProfession_Base() {
    FCleLibelle = CreerIndex<TCle<Champ<&TypeProfession::Libelle>>>(true);
}

TXiSituation_Base::TXiSituation_Base() {
    FCleLibelle = CreerIndex<TCle<Champ<&TypeSituation::Libelle>>>(true);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiCivilite::~TXiCivilite() = default;
TXiLieu::~TXiLieu() = default;
TXiModaliteAdmission::~TXiModaliteAdmission() = default;
TXiPays::~TXiPays() = default;
TXiProfession::~TXiProfession() = default;
TXiProvince::~TXiProvince() = default;
TXiSituation::~TXiSituation() = default;

}  // namespace orv
