/*
 * Changes the teacher rows of the resource table and the rows hanging on them: weekly quotas,
 * preferred diplomas, subjects taught and hourly costs by promotion. A single setter checks the
 * caller's right, reads a copy of the row, alters the copy and writes it back; the array forms run
 * a single-teacher operation for each number given. The annual service is split into T1, T2 and T3
 * with the figures of the teacher's statute, either from a given T1 or from a given T3. Changes
 * that touch the row and its dependants together run in one transaction, where the teacher's row
 * is written first because the weekly spread reads it again from the table.
 */
#include "services/resources/ServiceProfesseur.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/ops/Parcours.h"
#include "platform/MulDiv.h"
#include "services/frame/MotDePasseGenere.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/resources/RelationProfesseurDiplome.h"

namespace orv {

namespace {

using G = TypeGenreRessource;

// The largest quota a teacher's service or one of its parts may take.
constexpr int32_t cQuotiteMaximale = 50000000;
// The bound is inclusive: 364 is accepted and 365 refused.
constexpr int32_t cJoursParAnMaximum = 364;

// Weeks 1 to 52, the same range as the loop of ModifierQuotiteHebdomadaire; the two must stay in
// step, or some weeks would be filled by one path and ignored by the other.
TypeDomaine AnneeComplete() {
    TypeDomaine d;
    d.AjouterIntervalle(1, 52);
    return d;
}

// The test decides both which resources of a course are collected as promotions and which ones may
// become a preferred diploma. If the two differed, a collected resource could be refused when its
// link is added.
bool EstPromotion(G AGenre) {
    return AGenre == G::Classe || AGenre == G::TD || AGenre == G::Option;
}

// a × b / c as the service split needs it. The platform's division answers −1 for a zero
// divisor (a statute whose Quotite, or R(S) + T1, is 0) and for a result beyond 32 bits (a
// statute of odd values): a quota would then hold −1. A zero divisor gives 0 instead, and a
// result beyond the bounds the nearest bound.
int32_t PartDeService(int32_t a, int32_t b, int32_t c) {
    // This must come before the division below, since an integer division by zero is undefined.
    if (c == 0) return 0;
    // The product of two 32-bit values fits in 64 bits: 50000000 × 50000000 is 2500000000000000,
    // far beyond 32 bits. This quotient only tests the range; the value returned in the normal
    // case comes from platform::MulDiv.
    const int64_t quotient = int64_t(a) * int64_t(b) / int64_t(c);
    // Equality is caught as well, so MulDiv is reached only with a quotient strictly inside the
    // 32-bit range.
    if (quotient >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (quotient <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return platform::MulDiv(a, b, c);
}

// The variable part R(S) of a statute.
int32_t PartVariable(const TypeStatutProfesseur& S) {
    // What remains of the statute's quota once T1, T3 and the flat part of T2 are taken out. With
    // Quotite 1000, T1 600, T3 100 and T2Forfait 100, it is 200.
    return S.Quotite - S.T1 - S.T3 - S.T2Forfait;
}

// Takes the outcome of the comparison rather than the value, so a setter can work out its own
// limit and leave the refusal to ModifierChamp.
void ExigerDansLaBorne(bool ADepassee) {
    if (ADepassee) LeverRefus<TResultatBaseContexteIncorrect>();
}

}  // namespace

// A list that already knows the interface is left as it is, so a second call registers nothing.
void TServiceProfesseur::DeclarerProxies() {
    if (Liste()->ProxyRecense(IServiceProfesseur::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceProfesseur>();
    EnregistrerProxy(IServiceProfesseur::IID, proxy, 4);
}

// ---------------------------------------------------------------------------
// The frame of the setters

void TServiceProfesseur::ExigerDroitProfesseurs() const {
    ExigerDroit(DroitModifierDesEnseignants(Appelant()));
}

// Returns a copy: what a caller changes in it reaches the table only through ModifierArticle, so a
// refusal raised in between leaves the stored row untouched. A number that belongs to another kind
// of resource, such as a class, is refused here.
TypeRessource TServiceProfesseur::LireProfesseur(uint32_t ANumeroRessource) {
    VerifierArticleModifiable(Ressources(), ANumeroRessource);
    TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
    if (r.Genre != G::Professeur) LeverRefus<TResultatBaseContexteIncorrect>();
    return r;
}

// The common path of the setters: right, bound, row, change, write, in that order. AChanger alters
// the local copy and answers whether the value differs; the answer counts only when ASiChange is
// set. If AChanger raises, nothing has been written yet.
template <class C>
void TServiceProfesseur::ModifierChamp(uint32_t ANumeroRessource, C&& AChanger, bool ABorneDepassee,
                                       bool ASiChange) {
    ExigerDroitProfesseurs();
    ExigerDansLaBorne(ABorneDepassee);
    TypeRessource r = LireProfesseur(ANumeroRessource);
    const bool change = AChanger(r);
    // An unchanged value ends the call without a write, but only after the right, the bound and
    // the row have been checked.
    if (ASiChange && !change) return;
    Ressources()->ModifierArticle(ANumeroRessource, r);
}

// Fixes the kind of operation to a modification and runs AElement once per number handled.
// AElement may return nothing, or a result that tells of a refusal without raising.
template <class F>
Ref<IResultat> TServiceProfesseur::Tableau(const TTableau& AArticles, TOption AOption, F&& AElement) {
    return OperationTableau(TypeOperationTableau::Modification, AArticles, AOption,
                            std::forward<F>(AElement));
}

// A setter of one field whose change is always written.
#define ORV_SETTER_PROFESSEUR(Methode, Type, Champ)                                          \
    void TServiceProfesseur::Methode(TNumero<TXiRessource> ANumeroRessource, Type AValeur) { \
        ModifierChamp(ANumeroRessource, [&](TypeRessource& r) {                              \
            r.Champ = AValeur;                                                               \
            return true;                                                                     \
        });                                                                                  \
    }
// The field is pasted after "r.", so a dotted name such as Adresse.Adresse1 reaches into a nested
// structure. No bound is passed, and the row is written even when the value is the one already
// stored.
ORV_SETTER_PROFESSEUR(ModifierEmail, const QString&, Email)
ORV_SETTER_PROFESSEUR(ModifierNomJF, const QString&, NomJF)
ORV_SETTER_PROFESSEUR(ModifierDate, TDateTime, InfoNaissance.Date)
ORV_SETTER_PROFESSEUR(ModifierAdresse1, const QString&, Adresse.Adresse1)
ORV_SETTER_PROFESSEUR(ModifierAdresse2, const QString&, Adresse.Adresse2)
ORV_SETTER_PROFESSEUR(ModifierAdresse3, const QString&, Adresse.Adresse3)
ORV_SETTER_PROFESSEUR(ModifierAdresse4, const QString&, Adresse.Adresse4)
ORV_SETTER_PROFESSEUR(ModifierCodePostal, const QString&, Adresse.CodePostal)
ORV_SETTER_PROFESSEUR(ModifierTelephonePortable, const QString&, Telephone.Portable.Numero)
ORV_SETTER_PROFESSEUR(ModifierTelephonePortableIndicatif, const QString&, Telephone.Portable.Indicatif)
ORV_SETTER_PROFESSEUR(ModifierTelephoneFixe, const QString&, Telephone.Fixe)
ORV_SETTER_PROFESSEUR(ModifierNombreMoisDeTravail, int32_t, NombreMoisDeTravail)
ORV_SETTER_PROFESSEUR(ModifierModeCalculHS, TypeModeCalculHS, ModeCalculHS)
#undef ORV_SETTER_PROFESSEUR

// ---------------------------------------------------------------------------
// Creation, personal details, password

void TServiceProfesseur::Creer(const QString& ACode, const QString& ANom, const QString& APrenom,
                               int32_t AApportAnnuel, TNumero<TXiRessource>& ANumeroCree) {
    // Cleared first, so a creation that raises before giving a number leaves 0 and not a value
    // from an earlier call.
    ANumeroCree = 0;
    CreerRessource(G::Professeur, ACode, ANom, APrenom, 0, true, 0, AApportAnnuel, ANumeroCree);
}

void TServiceProfesseur::ModifierCivilite(TNumero<TXiRessource> ANumeroRessource,
                                          TNumero<TXiCivilite> ANumeroCivilite) {
    // std::exchange stores the new number and hands back the old one, so the comparison tells
    // whether anything changed: 2 replaced by 2 gives false and no write, 1 replaced by 2 gives
    // true. The last two arguments mean no bound and write only on change.
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) { return std::exchange(r.NumeroCivilite, ANumeroCivilite) != ANumeroCivilite; },
        false, true);
}

Ref<IResultat> TServiceProfesseur::ModifierCiviliteDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, TNumero<TXiCivilite> ANumeroCivilite,
    TOption AOption) {
    return Tableau(ATableauRessources, AOption, [&](uint32_t n) { ModifierCivilite(n, ANumeroCivilite); });
}

void TServiceProfesseur::ModifierMotDePasse(TNumero<TXiRessource> ANumeroRessource,
                                            const QString& AMotDePasse) {
    // The right and the teacher are checked before the length, so a number that is no teacher is
    // refused as such whatever the password.
    ExigerDroitProfesseurs();
    TypeRessource r = LireProfesseur(ANumeroRessource);
    // The publication's length, 8 when it sets none: the same floor as a generated one.
    if (AMotDePasse.size() < LongueurMotDePasseGenere(*BaseOV()))
        LeverRefus<TResultatBaseModificationElementImpossible>();
    r.MotDePasse = AMotDePasse;
    Ressources()->ModifierArticle(ANumeroRessource, r);
}

Ref<IResultat> TServiceProfesseur::ModifierMotDePasseDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, const QString& AMotDePasse, TOption AOption) {
    return Tableau(ATableauRessources, AOption, [&](uint32_t n) { ModifierMotDePasse(n, AMotDePasse); });
}

Ref<IResultat> TServiceProfesseur::GenererAutomatiquementMotDePasseTableau(
    const TTableauNumeros<TXiRessource>& ATableau, int32_t ANbCaracteres, TOption AOption) {
    return Tableau(ATableau, AOption, [&](uint32_t n) {
        ModifierChamp(n, [&](TypeRessource& r) {
            // Generated inside the element's function, so the generator is called anew for each
            // teacher; moved outside, one password would be shared by the whole array.
            r.MotDePasse = MotDePasseGenere(ANbCaracteres);
            return true;
        });
    });
}

void TServiceProfesseur::ModifierPrenom(TNumero<TXiRessource> ANumeroRessource, const QString& APrenom) {
    ExigerDroitProfesseurs();
    VerifierArticleModifiable(Ressources(), ANumeroRessource);
    // The comparison comes before the homonym search, so giving the same first name again ends
    // here and cannot be refused as a duplicate.
    if (Ressources()->GetPointeurArticleExistant(ANumeroRessource)->Prenom == APrenom) return;
    TypeRessource r = LireProfesseur(ANumeroRessource);
    // The search combines the stored name and code with the new first name, within the teacher's
    // partition. Any number other than 0 means the combination is taken, and the row is not
    // written.
    if (RessourceHomonyme(r.Genre, r.Nom, APrenom, r.Code, PartitionDeRessource(ANumeroRessource),
                          ANumeroRessource) != 0)
        LeverRefus<TResultatBaseCreationImpossible>();
    r.Prenom = APrenom;
    Ressources()->ModifierArticle(ANumeroRessource, r);
}

void TServiceProfesseur::ModifierVille(TNumero<TXiRessource> ANumeroRessource,
                                       TNumero<TXiLieu> ANumeroVille) {
    ModifierChamp(ANumeroRessource, [&](TypeRessource& r) {
        // The row found is not used: the lookup is there to check that the town exists before its
        // number is stored. 0 skips it and clears the town. Country and province below follow the
        // same rule.
        if (ANumeroVille != 0) BaseOV()->ObjetRequis<TXiLieu>()->GetPointeurArticleExistant(ANumeroVille);
        r.Adresse.Ville = ANumeroVille;
        return true;
    });
}

void TServiceProfesseur::ModifierPays(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiPays> ANumeroPays) {
    ModifierChamp(ANumeroRessource, [&](TypeRessource& r) {
        if (ANumeroPays != 0) BaseOV()->ObjetRequis<TXiPays>()->GetPointeurArticleExistant(ANumeroPays);
        r.Adresse.NumeroPays = ANumeroPays;
        return true;
    });
}

void TServiceProfesseur::ModifierProvince(TNumero<TXiRessource> ANumeroRessource,
                                          TNumero<TXiProvince> ANumeroProvince) {
    ModifierChamp(ANumeroRessource, [&](TypeRessource& r) {
        if (ANumeroProvince != 0)
            BaseOV()->ObjetRequis<TXiProvince>()->GetPointeurArticleExistant(ANumeroProvince);
        r.Adresse.NumeroProvince = ANumeroProvince;
        return true;
    });
}

Ref<IResultat> TServiceProfesseur::ModifierTelephonePortableIndicatifTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, const QString& AIndicatif, TOption AOption) {
    return Tableau(ATableauRessources, AOption,
                   [&](uint32_t n) { ModifierTelephonePortableIndicatif(n, AIndicatif); });
}

// ---------------------------------------------------------------------------
// The annual service and its parts

bool TServiceProfesseur::ActivationCFA() const {
    // The parameters may be absent from the base, in which case the activation counts as off. The
    // answer decides whether a statute imposes its annual quota and how the service is spread over
    // the weeks.
    const auto* configuration = BaseOV()->Objet<TParametresConfiguration>();
    return configuration && configuration->ActivationCFA();
}

// Starts from a T3 already set in the row. What is left of the service after T3 and the flat T2 is
// shared in the statute's ratio T1 / (R(S) + T1). With a service of 1000, T3 200, a statute of T1
// 600, R(S) 200 and T2Forfait 100: 700 × 600 / 800 gives a T1 of 525.
void TServiceProfesseur::RepartirDepuisT3(TypeRessource& AProfesseur,
                                          const TypeStatutProfesseur& AStatut) const {
    AProfesseur.QuotiteT1 =
        PartDeService(AProfesseur.QuotiteService - AProfesseur.QuotiteT3 - AStatut.T2Forfait, AStatut.T1,
                      PartVariable(AStatut) + AStatut.T1);
    // T2 follows from the T1 just computed, so this must stay after it.
    AProfesseur.QuotiteT2 = BaseOV()->ObjetRequis<TXiStatutProfesseur>()->AppliquerCoefficient(
        AStatut.Ident, AProfesseur.QuotiteT1);
}

// Starts from a T1 already set in the row: T2 comes from the statute's coefficient and T3 takes
// the rest, so the parts and the flat T2 add up to the service. With a service of 1000, T1 600, T2
// 200 and T2Forfait 100, T3 is 100.
void TServiceProfesseur::RepartirDepuisT1(TypeRessource& AProfesseur,
                                          const TypeStatutProfesseur& AStatut) const {
    AProfesseur.QuotiteT2 = BaseOV()->ObjetRequis<TXiStatutProfesseur>()->AppliquerCoefficient(
        AStatut.Ident, AProfesseur.QuotiteT1);
    AProfesseur.QuotiteT3 =
        AProfesseur.QuotiteService - AProfesseur.QuotiteT1 - AProfesseur.QuotiteT2 - AStatut.T2Forfait;
}

void TServiceProfesseur::ModifierQuotiteService(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotite) {
    // The teacher's row and the weekly quotas change together, so a failure while spreading the
    // weeks also undoes the new service.
    DansTransaction([&] {
        ExigerDroitProfesseurs();
        TypeRessource r = LireProfesseur(ANumeroRessource);
        ExigerDansLaBorne(AQuotite > cQuotiteMaximale);
        // The old service is kept because the choice at the end depends on whether there was one.
        const int32_t ancien = std::exchange(r.QuotiteService, AQuotite);
        const TypeStatutProfesseur S =
            *BaseOV()->ObjetRequis<TXiStatutProfesseur>()->GetPointeurArticleExistant(r.NumeroStatut);
        // T3 takes the parameters' minimum in proportion to the service: with T3Min 100 and a
        // statute quota of 1000, a service of 500 gives 50. It must be set before
        // RepartirDepuisT3, which derives T1 and T2 from it.
        r.QuotiteT3 =
            PartDeService(AQuotite, BaseOV()->ObjetRequis<TParametresStatutProfesseur>()->T3Min(), S.Quotite);
        RepartirDepuisT3(r, S);
        // Written before the weeks are spread, because AffecterQuotites reads the service from the
        // table and not from its argument.
        Ressources()->ModifierArticle(ANumeroRessource, r);
        // Without the CFA activation, each change of service spreads the weeks again. With it,
        // only a teacher whose service was 0 gets the spread; a later change leaves the weekly
        // quotas as they are.
        if (!ActivationCFA() || ancien == 0) AffecterQuotites(ANumeroRessource, uint32_t(AQuotite));
    });
}

Ref<IResultat> TServiceProfesseur::ModifierApportAnnuelDuTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, int32_t AQuotite, TOption AOption) {
    return Tableau(ATableauRessources, AOption, [&](uint32_t n) { ModifierQuotiteService(n, AQuotite); });
}

void TServiceProfesseur::ModifierQuotiteMensuelle(TNumero<TXiRessource> ANumeroRessource,
                                                  int32_t AQuotiteMensuelle) {
    // The bound is worked out before the call and checked before the row is read. 50000000 itself
    // is accepted.
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) {
            r.QuotiteMensuelle = AQuotiteMensuelle;
            return true;
        },
        AQuotiteMensuelle > cQuotiteMaximale);
}

void TServiceProfesseur::ModifierQuotiteT1MaxHebdo(TNumero<TXiRessource> ANumeroRessource,
                                                   int32_t AQuotiteT1MaxHebdo) {
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) {
            r.QuotiteT1MaxHebdo = AQuotiteT1MaxHebdo;
            return true;
        },
        AQuotiteT1MaxHebdo > cQuotiteMaximale);
}

void TServiceProfesseur::ModifierQuotiteT1MaxCycle(TNumero<TXiRessource> ANumeroRessource,
                                                   int32_t AQuotiteT1MaxCycle) {
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) {
            r.QuotiteT1MaxCycle = AQuotiteT1MaxCycle;
            return true;
        },
        AQuotiteT1MaxCycle > cQuotiteMaximale);
}

void TServiceProfesseur::ModifierQuotiteT1(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotiteT1) {
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) {
            // T1 is imposed and the service stays as stored, so T3 absorbs the difference. The
            // field must be set before RepartirDepuisT1 reads it. The weekly quotas are not
            // touched.
            r.QuotiteT1 = AQuotiteT1;
            RepartirDepuisT1(
                r, *BaseOV()->ObjetRequis<TXiStatutProfesseur>()->GetPointeurArticleExistant(r.NumeroStatut));
            return true;
        },
        AQuotiteT1 > cQuotiteMaximale);
}

void TServiceProfesseur::ModifierQuotiteT3(TNumero<TXiRessource> ANumeroRessource, int32_t AQuotiteT3) {
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) {
            // Here T3 is the fixed part: T1 and T2 are computed again around it, while the service
            // stays as stored.
            r.QuotiteT3 = AQuotiteT3;
            RepartirDepuisT3(
                r, *BaseOV()->ObjetRequis<TXiStatutProfesseur>()->GetPointeurArticleExistant(r.NumeroStatut));
            return true;
        },
        AQuotiteT3 > cQuotiteMaximale);
}

// Moves the teacher to another statute and recomputes the split from the statute's T1.
// AAvecApportHebdo adds the weekly quotas to the change.
void TServiceProfesseur::ModifierStatut(TNumero<TXiRessource> ANumeroRessource,
                                        TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                        bool AAvecApportHebdo) {
    DansTransaction([&] {
        ExigerDroitProfesseurs();
        TypeRessource r = LireProfesseur(ANumeroRessource);
        const TypeStatutProfesseur S =
            *BaseOV()->ObjetRequis<TXiStatutProfesseur>()->GetPointeurArticleExistant(
                ANumeroStatutProfesseur);
        r.NumeroStatut = ANumeroStatutProfesseur;
        // With the CFA activation the statute imposes its own service; otherwise the teacher keeps
        // the stored one. This must come before RepartirDepuisT1, which works out T3 from the
        // service.
        if (ActivationCFA()) r.QuotiteService = S.Quotite;
        r.QuotiteT1 = S.T1;
        RepartirDepuisT1(r, S);
        r.QuotiteT1MaxHebdo = S.MaxT1ParSemaine;
        r.QuotiteT1MaxCycle = S.MaxT1ParCycle;
        Ressources()->ModifierArticle(ANumeroRessource, r);
        if (AAvecApportHebdo) {
            // The two calls cover separate sets of weeks. For a statute applied to weeks 1 to 36,
            // weeks 37 to 52 get 0 here and weeks 1 to 36 get the statute's weekly quota next, so
            // no value of the former statute remains.
            ModifierQuotiteHebdomadaire(ANumeroRessource, 0, AnneeComplete() - S.DomaineApplication);
            ModifierQuotiteHebdomadaire(ANumeroRessource, uint32_t(S.QuotiteHebdomadaire),
                                        S.DomaineApplication);
        }
    });
}

// ---------------------------------------------------------------------------
// Weekly quotas

void TServiceProfesseur::AjouterQuotites(TNumero<TXiRessource> ANumeroProfesseur,
                                         TNumero<TXiQuotitesProfesseur>& ANumeroCree) {
    // Checks that the teacher exists before a quota row is created for it; the row found is not
    // used.
    Ressources()->GetPointeurArticleExistant(ANumeroProfesseur);
    auto* quotites = BaseOV()->ObjetRequis<TXiQuotitesProfesseur>();
    TypeQuotitesProfesseur q;
    quotites->InitialiserQuotitesDeProfesseur(ANumeroProfesseur, q);
    ANumeroCree = quotites->AjouterArticle(q);
}

// Finds the teacher's quota row or creates it on first need, so callers can read the row without a
// test for 0.
uint32_t TServiceProfesseur::QuotitesDe(uint32_t AProfesseur) {
    TNumero<TXiQuotitesProfesseur> n =
        BaseOV()->ObjetRequis<TXiQuotitesProfesseur>()->NumeroQuotitesProfesseur(AProfesseur);
    if (n == 0) AjouterQuotites(AProfesseur, n);
    return n;
}

void TServiceProfesseur::ModifierQuotiteHebdomadaire(TNumero<TXiRessource> ANumeroRessource,
                                                     uint32_t AQuotite, const TypeDomaine& ADomaineFiltre) {
    DansTransaction([&] {
        auto* quotites = BaseOV()->ObjetRequis<TXiQuotitesProfesseur>();
        // May create the row before the bound is tested. Both steps are inside the transaction, so
        // a refused quota leaves no new row behind.
        const uint32_t n = QuotitesDe(ANumeroRessource);
        // The comparison is unsigned, so a negative quota converted by a caller is refused too: −1
        // arrives as 4294967295.
        ExigerDansLaBorne(AQuotite > uint32_t(cQuotiteMaximale));
        TypeQuotitesProfesseur q = *quotites->GetPointeurArticleExistant(n);
        // Weeks outside the filter keep their stored value; an empty filter changes none.
        for (int32_t semaine = 1; semaine <= 52; ++semaine)
            if (ADomaineFiltre.Contient(semaine)) q.Quotites.SetValeur(semaine, int32_t(AQuotite));
        quotites->ModifierArticle(n, q);
    });
}

// The quota passed is ignored: the service comes from the stored row, so a caller must write a new
// service before calling.
void TServiceProfesseur::AffecterQuotites(TNumero<TXiRessource> ANumeroRessource,
                                          uint32_t /*AQuotiteService*/) {
    DansTransaction([&] {
        const int32_t service = Ressources()->GetPointeurArticleExistant(ANumeroRessource)->QuotiteService;
        auto* quotites = BaseOV()->ObjetRequis<TXiQuotitesProfesseur>();
        const uint32_t n = QuotitesDe(ANumeroRessource);
        TypeQuotitesProfesseur q = *quotites->GetPointeurArticleExistant(n);
        // Weeks that already hold a positive quota are the ones filled again, which keeps the
        // teacher's pattern of weeks. When there are none, as in a row full of zeros, all 52 weeks
        // are filled.
        TypeDomaine semaines = q.Quotites.DomaineValeursPositives(AnneeComplete());
        if (semaines.EstVide()) semaines = AnneeComplete();
        // The divisor is fixed and does not follow the number of weeks filled. The division drops
        // the remainder: without the CFA activation a service of 5250 gives 100 a week, and with
        // it 4100 over 41 also gives 100.
        q.Quotites.Remplir(service / (ActivationCFA() ? 41 : 52), semaines);
        quotites->ModifierArticle(n, q);
    });
}

void TServiceProfesseur::EnleverQuotites(TNumero<TXiRessource> ANumeroRessource) {
    auto* quotites = BaseOV()->ObjetRequis<TXiQuotitesProfesseur>();
    // A teacher without a quota row is left alone, so a repeated call does nothing.
    if (const uint32_t n = quotites->NumeroQuotitesProfesseur(ANumeroRessource)) {
        quotites->GetPointeurArticleExistant(n);
        quotites->SupprimerArticle(n);
    }
}

// ---------------------------------------------------------------------------
// Days worked

void TServiceProfesseur::ModifierJoursParAnMaximum(TNumero<TXiRessource> ANumeroRessource, int32_t AValeur) {
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) { return std::exchange(r.JoursParAnMaximum, AValeur) != AValeur; },
        AValeur > cJoursParAnMaximum, true);
}

Ref<IResultat> TServiceProfesseur::ModifierJoursParAnMaximumTableau(
    const TTableauNumeros<TXiRessource>& ATableau, int32_t AValeur, TOption AOption) {
    return Tableau(ATableau, AOption, [&](uint32_t n) { ModifierJoursParAnMaximum(n, AValeur); });
}

void TServiceProfesseur::ModifierJoursParSemaineMaximum(TNumero<TXiRessource> ANumeroRessource,
                                                        int32_t AValeur) {
    // The limit is the number of working days in the time parameters, read at each call: with 5 of
    // them, 5 is accepted and 6 refused. Lowering that number later does not touch the values
    // already stored.
    const int32_t jours = BaseOV()->ObjetRequis<TParametresTemps>()->JoursOuvres()->CompterJoursOuvres();
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) { return std::exchange(r.JoursParSemaineMaximum, AValeur) != AValeur; },
        AValeur > jours, true);
}

Ref<IResultat> TServiceProfesseur::ModifierJoursParSemaineMaximumTableau(
    const TTableauNumeros<TXiRessource>& ATableau, int32_t AValeur, TOption AOption) {
    return Tableau(ATableau, AOption, [&](uint32_t n) { ModifierJoursParSemaineMaximum(n, AValeur); });
}

void TServiceProfesseur::ModifierDemiJoursParSemaineMaximum(TNumero<TXiRessource> ANumeroRessource,
                                                            int32_t AValeur) {
    // Each working day counts for two half-days: with 5 working days, 10 is accepted and 11
    // refused.
    const int32_t jours = BaseOV()->ObjetRequis<TParametresTemps>()->JoursOuvres()->CompterJoursOuvres();
    ModifierChamp(
        ANumeroRessource,
        [&](TypeRessource& r) { return std::exchange(r.DemiJoursParSemaineMaximum, AValeur) != AValeur; },
        AValeur > 2 * jours, true);
}

Ref<IResultat> TServiceProfesseur::ModifierDemiJoursParSemaineMaximumTableau(
    const TTableauNumeros<TXiRessource>& ATableau, int32_t AValeur, TOption AOption) {
    return Tableau(ATableau, AOption, [&](uint32_t n) { ModifierDemiJoursParSemaineMaximum(n, AValeur); });
}

// ---------------------------------------------------------------------------
// Preferred diplomas and subjects taught

std::vector<uint32_t> TServiceProfesseur::CoursDuProfesseur(uint32_t AProfesseur) {
    TParcoursPlanning parcours(*BaseOV(), Appel());
    std::vector<uint32_t> cours = parcours.ListerCoursDeRessource(AProfesseur, AnneeComplete(), true);
    // The sort must come first, because std::unique removes only neighbouring duplicates: 7, 3, 7
    // becomes 3, 7, 7 and then 3, 7.
    std::sort(cours.begin(), cours.end());
    cours.erase(std::unique(cours.begin(), cours.end()), cours.end());
    return cours;
}

// Refusals are raised; the null result means the link exists at the end, whether it was added now
// or was already there. Repeating the call therefore adds no second link.
Ref<IResultat> TServiceProfesseur::AjouterDiplomePreferentiel(uint32_t AProfesseur, uint32_t ADiplome) {
    ExigerDroitProfesseurs();
    // Called for its checks alone; the copy it returns is dropped.
    LireProfesseur(AProfesseur);
    VerifierArticleModifiable(Ressources(), ADiplome);
    if (!EstPromotion(Ressources()->GetPointeurArticleExistant(ADiplome)->Genre))
        LeverRefus<TResultatBaseContexteIncorrect>();
    if (TRelationProfesseurDiplome::GetNumeroRelationProfesseurDiplome(*BaseOV(), AProfesseur, ADiplome) != 0)
        return nullptr;
    auto* relations = BaseOV()->ObjetRequis<TXiRelationProfesseurDiplome>();
    TypeRelationProfesseurDiplome relation;
    // The defaults are set first, since they could overwrite the two numbers if the order were
    // reversed.
    relations->InitialiserArticle(&relation);
    relation.NumeroProfesseur = AProfesseur;
    relation.NumeroDiplome = ADiplome;
    relations->AjouterArticle(relation);
    return nullptr;
}

Ref<IResultat> TServiceProfesseur::AjouterDiplomePreferentielTableau(
    const TTableauNumeros<TXiRessource>& ATableau, TNumero<TXiRessource> ANumeroDiplome, TOption AOption) {
    // Calls OperationTableau directly because the table of links, which this operation changes, is
    // passed as well; Tableau has no place for it.
    return OperationTableau(
        TypeOperationTableau::Modification, ATableau, AOption,
        [&](uint32_t n) { return AjouterDiplomePreferentiel(n, ANumeroDiplome); },
        BaseOV()->ObjetRequis<TXiRelationProfesseurDiplome>());
}

Ref<IResultat> TServiceProfesseur::SupprimerDiplomePreferentielTableau(
    const TTableauNumeros<TXiRessource>& ATableau, TNumero<TXiRessource> ANumeroDiplome, TOption AOption) {
    return Tableau(ATableau, AOption, [&](uint32_t n) {
        SupprimerRelationProfesseurDiplome(*BaseOV(), Appelant(), n, ANumeroDiplome);
    });
}

Ref<IResultat> TServiceProfesseur::AffecterPromotionsEnseigneesPourTableau(
    const TTableauNumeros<TXiRessource>& ATableauProfesseurs, TOption AOption) {
    return Tableau(ATableauProfesseurs, AOption, [&](uint32_t n) -> Ref<IResultat> {
        // A set, since the same class may appear in many of the teacher's courses: each promotion
        // is then linked once, in ascending order of number.
        std::set<uint32_t> promotions;
        TParcoursPlanning parcours(*BaseOV(), Appel());
        for (const uint32_t c : CoursDuProfesseur(n)) {
            parcours.PositionnerCours(c);
            parcours.ParcourirRessourcesDuCours(
                [&](TParcoursPlanning& p, void*) {
                    // A course also carries resources that are no promotion, such as the teacher
                    // itself; without this filter AjouterDiplomePreferentiel would refuse them.
                    if (EstPromotion(Ressources()->GetGenre(p.RessourceCourante())))
                        promotions.insert(p.RessourceCourante());
                    return false;
                },
                nullptr, AnneeComplete(), true);
        }
        // The first refusal ends the teacher's element: the promotions after it wait.
        for (const uint32_t d : promotions)
            if (Ref<IResultat> resultat = AjouterDiplomePreferentiel(n, d)) return resultat;
        return nullptr;
    });
}

Ref<IResultat> TServiceProfesseur::AffecterMatieresEnseignees(uint32_t AProfesseur,
                                                              const std::vector<uint32_t>& AMatieres,
                                                              TOption AOption) {
    ExigerDroitProfesseurs();
    // Existence is tested first, so the kind is asked only of a row that is there.
    if (!Ressources()->ArticleExiste(AProfesseur) || Ressources()->GetGenre(AProfesseur) != G::Professeur)
        LeverRefus<TResultatBaseContexteIncorrect>();
    TCardinalDynArray matieres;
    for (const uint32_t m : AMatieres) matieres.append(m);
    // The elements here are the subjects, with the teacher fixed, so AOption governs what happens
    // from one subject to the next. The number of the link created is not kept.
    return OperationTableau(TypeOperationTableau::Modification, matieres, AOption, [&](uint32_t m) {
        TNumero<TXiRelationRessourceMatiere> relation;
        AjouterMatiere(AProfesseur, m, G::Professeur, relation, 0);
    });
}

Ref<IResultat> TServiceProfesseur::AffecterMatieresEnseigneesPourTableau(
    const TTableauNumeros<TXiRessource>& ATableauProfesseurs, TOption AOption) {
    auto* cours = BaseOV()->ObjetRequis<TXiCours>();
    return Tableau(ATableauProfesseurs, AOption, [&](uint32_t n) {
        std::set<uint32_t> matieres;
        // Courses absent from the table are passed over. The set brings several courses of one
        // subject down to a single entry.
        for (const uint32_t c : CoursDuProfesseur(n))
            if (cours->ArticleExiste(c)) matieres.insert(cours->GetPointeurArticleExistant(c)->NumeroMatiere);
        // An array operation inside another: the result over the subjects becomes the outcome of
        // this teacher's element, and the same AOption applies at both levels.
        return AffecterMatieresEnseignees(n, {matieres.begin(), matieres.end()}, AOption);
    });
}

// ---------------------------------------------------------------------------
// SMS and e-mail reception

Ref<IResultat> TServiceProfesseur::ModifierReceptionSMS(TNumero<TXiRessource> ANumeroRessource,
                                                        bool AAvecReceptionSMS) {
    ExigerDroitProfesseurs();
    VerifierArticleModifiable(Ressources(), ANumeroRessource);
    TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
    // Tested before the telephone, so asking for the state already stored succeeds without a
    // write, even when no number is recorded.
    if (r.AvecReceptionSMS == AAvecReceptionSMS) return nullptr;
    // A missing number is answered by a result and not raised, unlike the refusals above.
    // Switching reception off needs no number.
    if (AAvecReceptionSMS && r.Telephone.Portable.Numero.isEmpty())
        return NouveauResultat<TResultatBaseSMSimpossibleSansNoTelephone>();
    r.AvecReceptionSMS = AAvecReceptionSMS;
    Ressources()->ModifierArticle(ANumeroRessource, r);
    return nullptr;
}

Ref<IResultat> TServiceProfesseur::ModifierReceptionSMSTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, bool AAvecReceptionSMS, TOption AOption) {
    return Tableau(ATableauRessources, AOption,
                   [&](uint32_t n) { return ModifierReceptionSMS(n, AAvecReceptionSMS); });
}

Ref<IResultat> TServiceProfesseur::ModifierReceptionEMAIL(TNumero<TXiRessource> ANumeroRessource,
                                                          bool AAvecReceptionEMAIL) {
    ExigerDroitProfesseurs();
    VerifierArticleModifiable(Ressources(), ANumeroRessource);
    TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
    if (r.AvecReceptionEMAIL == AAvecReceptionEMAIL) return nullptr;
    // The same rule as for SMS, with the e-mail address in place of the mobile number.
    if (AAvecReceptionEMAIL && r.Email.isEmpty())
        return NouveauResultat<TResultatBaseReceptionEmailimpossibleSansEmail>();
    r.AvecReceptionEMAIL = AAvecReceptionEMAIL;
    Ressources()->ModifierArticle(ANumeroRessource, r);
    return nullptr;
}

Ref<IResultat> TServiceProfesseur::ModifierReceptionEMAILTableau(
    const TTableauNumeros<TXiRessource>& ATableauRessources, bool AAvecReceptionEMAIL, TOption AOption) {
    return Tableau(ATableauRessources, AOption,
                   [&](uint32_t n) { return ModifierReceptionEMAIL(n, AAvecReceptionEMAIL); });
}

// ---------------------------------------------------------------------------
// Hourly costs

Ref<IResultat> TServiceProfesseur::ModifierCoutParDefaut(TNumero<TXiRessource> ANumeroRessource,
                                                         TNumero<TXiCoutHoraire> ANumeroCout) {
    DansTransaction([&] {
        ExigerDroitProfesseurs();
        TypeRessource r = LireProfesseur(ANumeroRessource);
        r.CoutHoraireDefaut = ANumeroCout;
        Ressources()->ModifierArticle(ANumeroRessource, r);
        auto* relations = BaseOV()->ObjetRequis<TXiRelationCoutProfesseur>();
        // A link whose cost equals the new default no longer says anything, so it is removed, in
        // line with AffecterCoutPromo, which stores no such link. If the default goes from 3 to 5,
        // a promotion linked to cost 5 loses its link and one linked to 7 keeps it.
        for (const uint32_t n : relations->ListerRelationsDeProfesseur(ANumeroRessource))
            if (relations->GetPointeurArticleExistant(n)->NumeroCout == ANumeroCout)
                relations->SupprimerArticle(n);
    });
    return nullptr;
}

Ref<IResultat> TServiceProfesseur::ModifierCoutParDefautTableau(const TTableauNumeros<TXiRessource>& ATableau,
                                                                TNumero<TXiCoutHoraire> ANumeroCout,
                                                                TOption AOption) {
    return Tableau(ATableau, AOption, [&](uint32_t n) { return ModifierCoutParDefaut(n, ANumeroCout); });
}

// The two arrays are read in pairs: the promotion at position i gets the cost at position i. A
// link is stored only for a cost that differs from the teacher's default.
Ref<IResultat> TServiceProfesseur::AffecterCoutPromo(TNumero<TXiRessource> ANumeroRessource,
                                                     const TTableauNumeros<TXiRessource>& ATableauPromo,
                                                     const TTableauNumeros<TXiCoutHoraire>& ATableauCout) {
    DansTransaction([&] {
        ExigerDroitProfesseurs();
        if (!Ressources()->ArticleExiste(ANumeroRessource) ||
            Ressources()->GetGenre(ANumeroRessource) != G::Professeur)
            LeverRefus<TResultatBaseContexteIncorrect>();
        // The loop indexes both arrays with one counter, so their lengths must match.
        if (ATableauPromo.size() != ATableauCout.size()) LeverRefus<TResultatBaseModificationImpossible>();
        const TypeRessource r = *Ressources()->GetPointeurArticleExistant(ANumeroRessource);
        auto* relations = BaseOV()->ObjetRequis<TXiRelationCoutProfesseur>();
        auto* couts = BaseOV()->ObjetRequis<TXiCoutHoraire>();
        TypeEnsembleCardinal admises;
        BaseOV()->ObjetRequis<TRequetesProfesseurs>()->GetPromotionsDuProfesseur(ANumeroRessource, admises);
        // Besides the teacher's promotions, 0 is admitted, and so are the promotions that already
        // have a link: the cost of a promotion the teacher no longer has can still be changed or
        // removed.
        admises.Add(0);
        for (const uint32_t p : relations->ListerPromotionsDeProfesseur(ANumeroRessource)) admises.Add(p);
        for (qsizetype i = 0; i < ATableauPromo.size(); ++i) {
            const uint32_t p = ATableauPromo[i];
            const uint32_t c = ATableauCout[i];
            // A promotion that is not admitted is skipped without a refusal, and the other pairs
            // are still handled.
            if (!admises.Contains(p)) continue;
            // Searched again at each turn, so a promotion given twice finds the link just added
            // and the last pair wins: (12, 5) then (12, 7), with a default of 3, leaves one link
            // with cost 7.
            const uint32_t relation = relations->ChercherRelation(ANumeroRessource, p);
            // 0 passes as a cost without a lookup. A number that matches no cost is handled like
            // the default: no link is created, and an existing one is deleted.
            const bool coutValable = c == 0 || couts->ArticleExiste(c);
            if (relation == 0) {
                if (!coutValable || c == r.CoutHoraireDefaut) continue;
                TypeRelationCoutProfesseur nouvelle;
                relations->InitialiserArticle(&nouvelle);
                nouvelle.NumeroProfesseur = ANumeroRessource;
                nouvelle.NumeroPromotion = p;
                nouvelle.NumeroCout = c;
                relations->AjouterArticle(nouvelle);
            } else if (!coutValable || c == r.CoutHoraireDefaut) {
                // With a default of 3, the pair (12, 3) deletes the link of promotion 12, which
                // then falls back on the default cost.
                relations->SupprimerArticle(relation);
            } else {
                TypeRelationCoutProfesseur modifiee = *relations->GetPointeurArticleExistant(relation);
                modifiee.NumeroCout = c;
                relations->ModifierArticle(relation, modifiee);
            }
        }
    });
    return nullptr;
}

Ref<IResultat> TServiceProfesseur::AffecterCoutPromoTableau(
    const TTableauNumeros<TXiRessource>& ATableauProfs, const TTableauNumeros<TXiRessource>& ATableauPromo,
    const TTableauNumeros<TXiCoutHoraire>& ATableauCout, TOption AOption) {
    return Tableau(ATableauProfs, AOption,
                   [&](uint32_t n) { return AffecterCoutPromo(n, ATableauPromo, ATableauCout); });
}

Ref<IResultat> TServiceProfesseur::SupprimerAffectationsCoutPromo(TNumero<TXiRessource> ANumeroRessource) {
    // All the links go together or none does. The default cost in the teacher's row is not
    // changed.
    DansTransaction([&] {
        auto* relations = BaseOV()->ObjetRequis<TXiRelationCoutProfesseur>();
        for (const uint32_t n : relations->ListerRelationsDeProfesseur(ANumeroRessource))
            relations->SupprimerArticle(n);
    });
    return nullptr;
}

}  // namespace orv
