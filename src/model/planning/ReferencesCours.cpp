/*
 * Finds and orders the reference rows of courses through indexes created in the constructors: a
 * lookup fills the key fields of a blank record and asks the index for its first match, 0 meaning
 * none. Typologies and weightings also keep state beside their rows, above all the number of the
 * default row. Their setters announce the change before making it, and CreerEtat, SauverEtat and
 * CopierEtat carry that state so that a rollback restores it with the rows. Groupings and
 * cancellation reasons have rows only.
 */
#include "model/planning/ReferencesCours.h"

#include "model/reference/Site.h"

namespace orv {

namespace {

// What a transaction level of these tables gives back at rollback, beside the rows.
struct TEtatTypologies : TEtatXiClientServeur {
    // These mirror the private members of TXiTypologieCours. A member added there must also be
    // added here, in SauverEtat and in CopierEtat, or a rollback leaves it changed.
    uint32_t TypologieParDefaut = 0;
    TypeEnsembleCardinal TypologiesInitiales;
    TypeEnsembleCardinal TypologiesFormatAnterieur;
};

struct TEtatPonderations : TEtatXiClientServeur {
    uint32_t PonderationParDefaut = 0;
};

}  // namespace

// --- typologies ---

TXiTypologieCours_Base::TXiTypologieCours_Base(TParametresTemps* AParametresTemps)
    : FParametresTemps(AParametresTemps) {
    FCleNom = CreerIndex<TCleNom>(true);
}

void TXiTypologieCours::RemplirValeursParDefaut(TypeTypologieCours& ATypologie) {
    TXiTypologieCours_Base::RemplirValeursParDefaut(ATypologie);
    ATypologie.Couleur = clBtnFace;
    ATypologie.Duree = FParametresTemps ? FParametresTemps->PlacesParHeure() : 0;
    ATypologie.AppelObligatoire = TypeAppelObligTypologieCours::aotcNonRenseignee;
}

bool TXiTypologieCours::EstTypologieAucune(uint32_t n) const {
    const TypeTypologieCours* t = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    // This comparison is exact, unlike the name index, which ignores case: a row named "AUCUN" is
    // found by ChercherParNom("Aucun") but is not the one meant here.
    return t && t->Nom == QStringView(cNomTypologieAucune);
}

int32_t TXiTypologieCours::DureeTypologieParDefaut() const {
    const TypeTypologieCours* t = GetPointeurArticle(FTypologieParDefaut, TModeArticleAbsent::Nul);
    // Also 0 when the default number no longer leads to a row.
    return t ? t->Duree : 0;
}

void TXiTypologieCours::NomTypologieAucune(QString& ANom) {
    ANom = LoadResString(TypologieCours_RS_Aucun);
}

std::vector<uint32_t> TXiTypologieCours::ListerTypologiesSaufDefaut() {
    std::vector<uint32_t> r = FCleNom->ListeNumeros();
    // Erasing keeps the name order of the rest. With no default set the number is 0, which no row
    // bears, so the list stays whole.
    std::erase(r, FTypologieParDefaut);
    return r;
}

namespace {
// The order of an index over rows a and b: its key, then the row number.
template <class Cle, class T>
bool RangeeAvant(const T* a, uint32_t A, const T* b, uint32_t B) {
    // Testing a first makes two missing rows compare false both ways, as a strict order requires.
    if (!a) return false;
    if (!b) return true;
    const int32_t c = Cle::Comparer(*a, *b, 0);
    // The row number settles equal keys: with the same key, row 3 comes before row 7 and never the
    // reverse.
    return c != 0 ? c < 0 : A < B;
}
}  // namespace

bool TXiTypologieCours::VientAvant(uint32_t A, uint32_t B) const {
    return RangeeAvant<TCleNom>(GetPointeurArticle(A, TModeArticleAbsent::Nul), A,
                                GetPointeurArticle(B, TModeArticleAbsent::Nul), B);
}

uint32_t TXiTypologieCours::ChercherParNom(const QString& ANom) {
    TypeTypologieCours cle;
    cle.Nom = ANom;
    return FCleNom->ChercherPremier(cle);
}

uint32_t TXiTypologieCours::ChercherParNom(const QString& ANom, TypeTypologieCours& ATypologie) {
    const uint32_t n = ChercherParNom(ANom);
    // When the name is not found, ATypologie is left as the caller passed it.
    if (n != 0) LireArticle(n, ATypologie);
    return n;
}

bool TXiTypologieCours::AppelObligEnBooleen(TypeAppelObligTypologieCours AValeur) {
    return AValeur != TypeAppelObligTypologieCours::aotcNon;
}

void TXiTypologieCours::SetTypologieParDefaut(uint32_t n) {
    // Must come before the assignment, so that the state kept for a rollback still holds the old
    // number.
    AvantChangementEtat();
    FTypologieParDefaut = n;
}

void TXiTypologieCours::AjouterTypologieInitiale(uint32_t n) {
    AvantChangementEtat();
    FTypologiesInitiales.Add(n);
}

void TXiTypologieCours::AjouterTypologieFormatAnterieur(uint32_t n) {
    AvantChangementEtat();
    FTypologiesFormatAnterieur.Add(n);
}

void TXiTypologieCours::Vider() {
    TXiTypologieCours_Base::Vider();
    // The set holds row numbers, which mean nothing once the rows are gone.
    FTypologiesInitiales.Clear();
}

std::unique_ptr<TEtatXi> TXiTypologieCours::CreerEtat() const {
    return std::make_unique<TEtatTypologies>();
}

void TXiTypologieCours::SauverEtat(TEtatXi& ADestination) const {
    TXiTypologieCours_Base::SauverEtat(ADestination);
    // The cast is unchecked: it relies on CreerEtat of this same class having made the object.
    auto& e = static_cast<TEtatTypologies&>(ADestination);
    e.TypologieParDefaut = FTypologieParDefaut;
    e.TypologiesInitiales = FTypologiesInitiales;
    e.TypologiesFormatAnterieur = FTypologiesFormatAnterieur;
}

void TXiTypologieCours::CopierEtat(const TEtatXi& ASource) {
    TXiTypologieCours_Base::CopierEtat(ASource);
    const auto& e = static_cast<const TEtatTypologies&>(ASource);
    FTypologieParDefaut = e.TypologieParDefaut;
    FTypologiesInitiales = e.TypologiesInitiales;
    FTypologiesFormatAnterieur = e.TypologiesFormatAnterieur;
}

// --- weightings ---

double ValeurPonderation(const TypePonderation& APonderation) {
    // A zero denominator counts as value 0, so 3/0 sorts beside 0/1.
    if (APonderation.Denominateur == 0) return 0;
    // Both terms are converted before dividing, so 1/2 gives 0.5 and not 0. Equal fractions such
    // as 1/3 and 20/60 round to the same double, which lets the value index compare exactly.
    return double(APonderation.Numerateur) / double(APonderation.Denominateur);
}

TXiPonderation_Base::TXiPonderation_Base() {
    FCleFraction = CreerIndex<TCleFraction>(true);
    FCleValeur = CreerIndex<TCleValeur>(false);
}

void TXiPonderation::RemplirValeursParDefaut(TypePonderation& APonderation) {
    TXiPonderation_Base::RemplirValeursParDefaut(APonderation);
    APonderation.Numerateur = 1;
    APonderation.Denominateur = 1;
}

double TXiPonderation::GetValeur(uint32_t n) const {
    const TypePonderation* p = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    // The caller cannot tell a missing row from a weighting whose value really is 0.
    return p ? ValeurPonderation(*p) : 0;
}

bool TXiPonderation::VientAvant(uint32_t A, uint32_t B) const {
    // Ordered by value, not by fraction: if 2/4 is row 3 and 1/2 is row 5, row 3 comes first.
    return RangeeAvant<TCleValeur>(GetPointeurArticle(A, TModeArticleAbsent::Nul), A,
                                   GetPointeurArticle(B, TModeArticleAbsent::Nul), B);
}

// The fraction need not be recorded as given: 30/60 finds a row holding 1/2, since both are worth
// 0.5.
uint32_t TXiPonderation::ChercherParValeur(int32_t ANumerateur, int32_t ADenominateur) {
    TypePonderation cle;
    cle.Numerateur = ANumerateur;
    cle.Denominateur = ADenominateur;
    return FCleValeur->ChercherPremier(cle);
}

// Here the two terms must match as written: 30/60 does not find a row holding 1/2.
uint32_t TXiPonderation::ChercherFraction(int32_t ANumerateur, int32_t ADenominateur) {
    TypePonderation cle;
    cle.Numerateur = ANumerateur;
    cle.Denominateur = ADenominateur;
    return FCleFraction->ChercherPremier(cle);
}

void TXiPonderation::SetPonderationParDefaut(uint32_t n) {
    AvantChangementEtat();
    FPonderationParDefaut = n;
}

void TXiPonderation::Vider() {
    TXiPonderation_Base::Vider();
    // EstModifiable and EstSupprimable compare with this number; if kept, it would go on locking
    // any row that came to bear it.
    FPonderationParDefaut = 0;
}

std::unique_ptr<TEtatXi> TXiPonderation::CreerEtat() const {
    return std::make_unique<TEtatPonderations>();
}

void TXiPonderation::SauverEtat(TEtatXi& ADestination) const {
    TXiPonderation_Base::SauverEtat(ADestination);
    static_cast<TEtatPonderations&>(ADestination).PonderationParDefaut = FPonderationParDefaut;
}

void TXiPonderation::CopierEtat(const TEtatXi& ASource) {
    TXiPonderation_Base::CopierEtat(ASource);
    FPonderationParDefaut = static_cast<const TEtatPonderations&>(ASource).PonderationParDefaut;
}

// --- groupings ---

TXiRegroupementCours_Base::TXiRegroupementCours_Base() {
    FCleNom = CreerIndex<TCleNom>(true);
}

// The key is already cut to 8 characters, so two longer names that begin with the same 8 find the
// same grouping.
uint32_t TXiRegroupementCours::ChercherParNom(const TypeChaineCourte8& ANom) {
    TypeRegroupementCours cle;
    cle.Nom = ANom;
    return FCleNom->ChercherPremier(cle);
}

// --- cancellation reasons ---

TXiMotifAnnulation_Base::TXiMotifAnnulation_Base() {
    FCleLibelle = CreerIndex<TCleLibelle>(true);
    FCleEstDefaut = CreerIndex<TCleEstDefaut>(false);
}

// The default is a flag in the row itself, so a rollback restores it with the rows and this table
// needs no extra state.
uint32_t TXiMotifAnnulation::GetMotifParDefaut() {
    TypeMotifAnnulation cle;
    cle.EstDefaut = true;
    return FCleEstDefaut->ChercherPremier(cle);
}

uint32_t TXiMotifAnnulation::ChercherParLibelle(const QString& ALibelle) {
    TypeMotifAnnulation cle;
    cle.Libelle = ALibelle;
    return FCleLibelle->ChercherPremier(cle);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiMotifAnnulation::~TXiMotifAnnulation() = default;
TXiRegroupementCours::~TXiRegroupementCours() = default;

}  // namespace orv
