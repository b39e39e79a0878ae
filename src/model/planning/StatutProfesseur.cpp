/*
 * Computes with teacher statuses and 52-week value tables, and sets up the indexes of the status
 * and hourly cost tables. The weekly operations store week s at position s - 1, and those given a
 * week set use it as a filter. Coefficient derives a ratio from a status row; AppliquerCoefficient
 * scales a value by it, and ChercherStatutParCoefficient goes the other way, from a ratio to a
 * row. The set of initial statuses follows the rows: it is emptied with them and travels in the
 * saved state created by CreerEtat.
 */
#include "model/planning/StatutProfesseur.h"

#include <cfenv>
#include <cmath>

namespace orv {

namespace {

// What a transaction level gives back at rollback besides the rows.
struct TEtatStatuts : TEtatXiClientServeur {
    TypeEnsembleCardinal StatutsInitiaux;
};

// Checked before the index is formed: for week 0, ASemaine - 1 turned into size_t would be a huge
// position.
constexpr bool SemaineValide(int32_t ASemaine) {
    return ASemaine >= 1 && ASemaine <= 52;
}

// Sums wrap around as 32-bit integers do, without overflow being undefined.
constexpr int32_t AjouterEnBoucle(int32_t a, int32_t b) {
    // For example 2147483647 + 1 gives -2147483648.
    return int32_t(uint32_t(a) + uint32_t(b));
}
constexpr int32_t SoustraireEnBoucle(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}

}  // namespace

void ModeCalculHSEnChaine(TypeModeCalculHS AMode, QString& ATexte) {
    switch (AMode) {
        case TypeModeCalculHS::AvecT3Min:
            ATexte = QStringLiteral("AvecT3Min");
            break;
        case TypeModeCalculHS::CalculReel:
            ATexte = QStringLiteral("CalculReel");
            break;
    }
}

// --- weekly values ---

int32_t TypeFixedArrayOfValeurHebdomadaire::GetValeur(int32_t ASemaine) const {
    return SemaineValide(ASemaine) ? FValeurs[size_t(ASemaine - 1)] : 0;
}

void TypeFixedArrayOfValeurHebdomadaire::SetValeur(int32_t ASemaine, int32_t AValeur) {
    if (SemaineValide(ASemaine)) FValeurs[size_t(ASemaine - 1)] = AValeur;
}

void TypeFixedArrayOfValeurHebdomadaire::Remplir(int32_t AValeur, TypeDomaine ADomaineFiltre) {
    // Weeks outside the filter are overwritten with 0, whereas Ajouter and Soustraire leave them
    // untouched.
    for (int32_t s = 1; s <= 52; ++s)
        FValeurs[size_t(s - 1)] = ADomaineFiltre.Contient(unsigned(s)) ? AValeur : 0;
}

void TypeFixedArrayOfValeurHebdomadaire::Ajouter(const TypeFixedArrayOfValeurHebdomadaire& ATableau,
                                                 TypeDomaine ADomaineFiltre) {
    for (int32_t s = 1; s <= 52; ++s)
        if (ADomaineFiltre.Contient(unsigned(s)))
            FValeurs[size_t(s - 1)] =
                AjouterEnBoucle(FValeurs[size_t(s - 1)], ATableau.FValeurs[size_t(s - 1)]);
}

void TypeFixedArrayOfValeurHebdomadaire::Soustraire(const TypeFixedArrayOfValeurHebdomadaire& ATableau,
                                                    TypeDomaine ADomaineFiltre) {
    for (int32_t s = 1; s <= 52; ++s)
        if (ADomaineFiltre.Contient(unsigned(s)))
            FValeurs[size_t(s - 1)] =
                SoustraireEnBoucle(FValeurs[size_t(s - 1)], ATableau.FValeurs[size_t(s - 1)]);
}

int32_t TypeFixedArrayOfValeurHebdomadaire::Cumuler(TypeDomaine ADomaineFiltre) const {
    int32_t somme = 0;
    for (int32_t s = 1; s <= 52; ++s)
        if (ADomaineFiltre.Contient(unsigned(s))) somme = AjouterEnBoucle(somme, FValeurs[size_t(s - 1)]);
    return somme;
}

TypeDomaine TypeFixedArrayOfValeurHebdomadaire::DomaineValeursPositives(TypeDomaine ADomaineFiltre) const {
    TypeDomaine r;
    for (int32_t s = 1; s <= 52; ++s)
        if (ADomaineFiltre.Contient(unsigned(s)) && FValeurs[size_t(s - 1)] > 0)
            r.AjouterSemaine(unsigned(s));
    return r;
}

int32_t TypeFixedArrayOfValeurHebdomadaire::ValeurMinimale() const {
    // Starts from week 1, not from 0, so a table whose values are all positive gives its true
    // minimum.
    int32_t r = FValeurs[0];
    for (int32_t v : FValeurs) r = std::min(r, v);
    return r;
}

int32_t TypeFixedArrayOfValeurHebdomadaire::ValeurMaximale() const {
    int32_t r = 0;
    for (int32_t v : FValeurs) r = std::max(r, v);
    return r;
}

// --- statuses ---

TXiStatutProfesseur_Base::TXiStatutProfesseur_Base() {
    FCleNom = CreerIndex<TCleNom>(true);
    // Cannot be unique: all the statuses that are not the default share the value false.
    FCleDefaut = CreerIndex<TCleDefaut>(false);
}

void TXiStatutProfesseur::RemplirValeursParDefaut(TypeStatutProfesseur& AStatut) {
    TXiStatutProfesseur_Base::RemplirValeursParDefaut(AStatut);
    AStatut.QuotiteHebdomadaire = 3500;
    AStatut.MaxT1ParSemaine = 0;
    AStatut.MaxT1ParCycle = 0;
    // Emptied first, so that the domain is exactly weeks 1 to 41 whatever the base call left in
    // it.
    AStatut.DomaineApplication.Vider();
    AStatut.DomaineApplication.AjouterIntervalle(1, 41);
}

uint32_t TXiStatutProfesseur::GetStatutParDefaut() {
    // Only Defaut needs a value, as it is the one field of this index's key.
    TypeStatutProfesseur cle;
    cle.Defaut = true;
    return FCleDefaut->ChercherPremier(cle);
}

uint32_t TXiStatutProfesseur::LireStatutParDefaut(TypeStatutProfesseur& AStatut) {
    const uint32_t n = GetStatutParDefaut();
    if (n == 0 || !EssayerLireArticle(n, AStatut)) {
        // Clears whatever the caller's record held before, so a failed read never passes for a
        // status.
        AStatut = TypeStatutProfesseur{};
        return 0;
    }
    return n;
}

double TXiStatutProfesseur::Coefficient(uint32_t n) const {
    if (n == 0) return 0;
    const TypeStatutProfesseur* s = GetPointeurArticleExistant(n);
    // Also keeps the division below away from zero.
    if (s->T1 <= 0) return 0;
    // In 64 bits: the four Integers may not fit their difference in 32.
    const int64_t reste = int64_t(s->Quotite) - s->T1 - s->T2Forfait - s->T3;
    // With Quotite 1000, T1 600, T2Forfait 100 and T3 100, reste is 200 and the result about
    // 0.333.
    return double(reste) / double(s->T1);
}

// With a coefficient of 0.5, 5 gives 2.5 and so 2, while 7 gives 3.5 and so 4.
int32_t TXiStatutProfesseur::AppliquerCoefficient(uint32_t n, int32_t AValeur) const {
    // Halves go to the even neighbour, whatever rounding mode the process was left in.
    const double produit = Coefficient(n) * double(AValeur);
    const int ancien = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(produit);
    // The rounding mode belongs to the whole thread, so it is put back before anything else
    // computes.
    std::fesetround(ancien);
    // A product past the Integers keeps its low 32 bits, as a 64-bit rounding stored in
    // an Integer does; converting it straight would be undefined.
    if (!(std::fabs(r) < 9.2e18)) return 0;
    // The bound above keeps r within 64 bits. A product of 4294967297 (2^32 + 1) comes out as 1.
    return int32_t(uint32_t(uint64_t(int64_t(r))));
}

// The numerator of Coefficient, but wrapped to 32 bits, and an absent row gives 0 here instead of
// raising.
int32_t TXiStatutProfesseur::GetT2Proportionnel(uint32_t n) const {
    const TypeStatutProfesseur* s = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!s) return 0;
    return int32_t(uint32_t(s->Quotite) - uint32_t(s->T1) - uint32_t(s->T3) - uint32_t(s->T2Forfait));
}

uint32_t TXiStatutProfesseur::ChercherStatutParCoefficient(double AValeur) const {
    // Starting from AValeur means a status wins only if its coefficient times 10000 lies strictly
    // between 0 and twice AValeur. For 3333, a coefficient of 1/3 is about 0.33 away and is taken;
    // a coefficient of 0 is 3333 away and is not.
    double meilleure = AValeur;
    uint32_t resultat = 0;
    for (uint32_t e : Numeros()) {
        const double d = std::fabs(Coefficient(e) * 10000.0 - AValeur);
        // Strict, so on a tie the status met first stays.
        if (d < meilleure) {
            meilleure = d;
            resultat = e;
            if (d == 0) break;
        }
    }
    return resultat;
}

void TXiStatutProfesseur::Vider() {
    TXiStatutProfesseur_Base::Vider();
    // Numbers left in the set would keep later rows bearing them from being changed or deleted.
    FStatutsInitiaux.Clear();
}

std::unique_ptr<TEtatXi> TXiStatutProfesseur::CreerEtat() const {
    // SauverEtat and CopierEtat cast to this type without a check, so the state they receive must
    // come from here.
    return std::make_unique<TEtatStatuts>();
}

void TXiStatutProfesseur::SauverEtat(TEtatXi& ADestination) const {
    TXiStatutProfesseur_Base::SauverEtat(ADestination);
    static_cast<TEtatStatuts&>(ADestination).StatutsInitiaux = FStatutsInitiaux;
}

void TXiStatutProfesseur::CopierEtat(const TEtatXi& ASource) {
    TXiStatutProfesseur_Base::CopierEtat(ASource);
    FStatutsInitiaux = static_cast<const TEtatStatuts&>(ASource).StatutsInitiaux;
}

// --- hourly costs ---

TXiCoutHoraire_Base::TXiCoutHoraire_Base() {
    FCleValeur = CreerIndex<TCleValeur>(true);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiCoutHoraire::~TXiCoutHoraire() = default;

}  // namespace orv
