/*
 * Turns changes to courses and their relations into local calls of the course service, run in the
 * context the caller hands over. The wrappers find the service through the proxies of the
 * context's base, pass a lambda that makes the call, and give the fallback answer to use when the
 * service refuses or a row is gone. Several changes to one course go through the array methods
 * with a single number, then take back the first number returned or a success flag. Compaction can
 * be suspended by a counter kept on the base, which both CompacterCours and CompacterCoursTableau
 * check before they call.
 */
#include "model/interfaces/IServiceCours.h"

#include "model/interfaces/AppelLocal.h"
#include "model/planning/Cours.h"
#include "xi/BaseXi.h"

namespace orv {

namespace {

// A context on no base gives a nil list, which goes as it is to the local-call helper.
TListeProxiesServicesInvocables* ProxiesDe(const TBaseXi* ABase) {
    return ABase ? ABase->ProxiesServices() : nullptr;
}
}  // namespace

void ServiceCoursNonOffert(const char* AMethode) {
    throw ENotSupportedException(QString::fromLatin1(AMethode));
}

TServiceLocal<IServiceCours> GetServiceCours(const TContexteAppel& AContexte) {
    return ServiceLocal<IServiceCours>(ProxiesDe(AContexte.Base), AContexte);
}

// The event is looked up by its type among those of the base given, so subscribing and sending
// must name the same base.
TMulticastEvent<TEvenementBatchCours>& GetEvenementBatchCours(TBaseXi& ABase) {
    return ABase.Evenements().Event<TEvenementBatchCours>();
}

namespace {

// A local call of the course service answers its fallback when the service refuses, or when
// the course or relation it names is no longer a row (deleting a relation twice answers
// false); any other failure is a fault and goes on.
constexpr auto cRepliCours = TypeRepliAppelLocal::SurRefusOuArticleAbsent;

// A nil result counts as success: only a result that says it is in error makes this false.
bool ResultatReussi(const Ref<IResultat>& AResultat) {
    return !AResultat || !AResultat->EstErreur();
}

// ADefaut serves when the result is nil or is not an array result. Callers pass the number of
// courses they asked for, so 5 courses with no detailed result count as 5 successes.
int32_t NombreSuccesDe(const Ref<IResultat>& AResultat, int32_t ADefaut) {
    const Ref<IResultatOperationTableau> tableau = Supports<IResultatOperationTableau>(AResultat);
    return tableau ? tableau->NombreSucces() : ADefaut;
}

// Shared by the mobile and fixed creations. ANumeroCree is written only once the service has
// answered: on a refusal it keeps the caller's value, so the boolean must be tested before the
// number is used.
bool CreerCoursParService(const TContexteAppel& AContexte, uint32_t AMatiere, int32_t ADuree,
                          const TypeRessourcesEtSemaines& ARessources, bool AEstVariable,
                          TypeDomaine ADomaineCours, TypeDomaine ADomainePotentiel, int32_t ANombreSemaines,
                          bool AEstMobile, bool AEstCumulable, uint32_t& ANumeroCree) {
    TCardinalDynArray ressources;
    TDynArray<TypeDomaine> domaines;
    // The comma keeps both appends in the loop's single statement. The service receives two
    // parallel arrays: the resource at index i goes with the weeks at index i, so neither may be
    // filtered or sorted alone.
    for (const auto& [r, d] : ARessources) ressources.append(r), domaines.append(d);
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            TNumero<TXiCours> n;
            s.Creer(AMatiere, ADuree, ressources, domaines, AEstVariable, ADomaineCours, ADomainePotentiel,
                    ANombreSemaines, AEstMobile, AEstCumulable, {}, n);
            ANumeroCree = n;
            return n != 0;
        });
}

// A one-course change over the treated weeks, through an array method.
template <class F>
uint32_t ModifierSurDomaineParService(const TContexteAppel& AContexte, uint32_t ACours, F&& AAppel) {
    // Answers the number to go on with, which may differ from the one given: for course 12, a dest
    // of {40} gives 40. An empty dest, a refusal and an absent course all give 12 back, so an
    // unchanged number does not prove that the change was made.
    return AppelerServiceLocal<IServiceCours, cRepliCours>(ProxiesDe(AContexte.Base), AContexte, ACours,
                                                           [&](IServiceCours& s) {
                                                               TTableauNumeros<TXiCours> dest;
                                                               std::forward<F>(AAppel)(s, dest);
                                                               return dest.isEmpty() ? ACours : dest.first();
                                                           });
}

// The weighting, typology, site and memo changes pass the first option; the other array calls here
// pass the second.
constexpr auto cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;
constexpr auto cContinuerSucces = TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces;

}  // namespace

bool CreerCoursMobileParService(const TContexteAppel& AContexte, uint32_t AMatiere, int32_t ADuree,
                                const TypeRessourcesEtSemaines& ARessources, bool AEstVariable,
                                TypeDomaine ADomainePotentiel, int32_t ANombreSemaines, bool AEstCumulable,
                                uint32_t& ANumeroCree) {
    // The course domain is passed empty and only the potential domain is filled. The number of
    // weeks therefore has to come from the caller, as it cannot be counted from a placed domain.
    return CreerCoursParService(AContexte, AMatiere, ADuree, ARessources, AEstVariable, cDomaineVide,
                                ADomainePotentiel, ANombreSemaines, true, AEstCumulable, ANumeroCree);
}

bool CreerCoursFixeParService(const TContexteAppel& AContexte, uint32_t AMatiere, int32_t ADuree,
                              const TypeRessourcesEtSemaines& ARessources, bool AEstVariable,
                              TypeDomaine ASemaines, uint32_t& ANumeroCree) {
    // The same weeks serve as course domain and potential domain, and their count is derived from
    // them: a domain of 10 weeks asks for 10. Such a course is created neither mobile nor
    // cumulable.
    return CreerCoursParService(AContexte, AMatiere, ADuree, ARessources, AEstVariable, ASemaines, ASemaines,
                                ASemaines.NombreSemaines(), false, false, ANumeroCree);
}

// The comma in the lambda drops whatever the service method returns. True means that the call came
// back and false that the fallback was used; the other wrappers ending in ", true" answer the same
// way.
bool AffecterCursusParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t ACursus) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false,
        [&](IServiceCours& s) { return s.AffecterCursus(ACours, ACursus), true; });
}

// ADomaine goes to the service with the course, and the number returned is the one to use
// afterwards, as ModifierSurDomaineParService chooses it.
uint32_t ModifierPonderationParService(const TContexteAppel& AContexte, uint32_t ACours,
                                       uint32_t APonderation, TypeDomaine ADomaine) {
    return ModifierSurDomaineParService(
        AContexte, ACours, [&](IServiceCours& s, TTableauNumeros<TXiCours>& d) {
            s.ModifierPonderationTableau({ACours}, APonderation, ADomaine, d, cContinuer);
        });
}

uint32_t ModifierTypologieParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t ATypologie,
                                     TypeDomaine ADomaine) {
    return ModifierSurDomaineParService(
        AContexte, ACours, [&](IServiceCours& s, TTableauNumeros<TXiCours>& d) {
            s.ModifierTypologieTableau({ACours}, ATypologie, ADomaine, d, cContinuer);
        });
}

uint32_t ModifierSiteParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t ASite,
                                TypeDomaine ADomaine) {
    return ModifierSurDomaineParService(AContexte, ACours,
                                        [&](IServiceCours& s, TTableauNumeros<TXiCours>& d) {
                                            s.ModifierSiteTableau({ACours}, ASite, ADomaine, d, cContinuer);
                                        });
}

uint32_t ModifierMemoParService(const TContexteAppel& AContexte, uint32_t ACours, const QString& AMemo,
                                TypeDomaine ADomaine) {
    return ModifierSurDomaineParService(AContexte, ACours,
                                        [&](IServiceCours& s, TTableauNumeros<TXiCours>& d) {
                                            s.ModifierMemoTableau({ACours}, AMemo, ADomaine, d, cContinuer);
                                        });
}

uint32_t DepositionnerCoursParService(const TContexteAppel& AContexte, uint32_t ACours,
                                      bool ALeVerrouillageEstActif, TypeDomaine ADomaine,
                                      uint32_t AMotifAnnulation) {
    return ModifierSurDomaineParService(
        AContexte, ACours, [&](IServiceCours& s, TTableauNumeros<TXiCours>& d) {
            // The result object is dropped and only d is kept, so an error reported in it does not
            // reach the caller. DepositionnerCoursTableauParService is the form that also gives a
            // count.
            s.DepositionnerTableau({ACours}, ALeVerrouillageEstActif, ADomaine, AMotifAnnulation, d,
                                   cContinuerSucces);
        });
}

bool ModifierProtectionParService(const TContexteAppel& AContexte, uint32_t ACours,
                                  TypeProtectionAcces AProtection, uint32_t ACopieUtilisateur) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false,
        [&](IServiceCours& s) { return s.ModifierProtection(ACours, AProtection, ACopieUtilisateur), true; });
}

// Nothing tells the caller of a refusal or an absent course: the false fallback only gives the
// local call a value to return, and it is discarded.
void MAJRelationsCoursPourPereParService(const TContexteAppel& AContexte, uint32_t ACours) {
    AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false,
        [&](IServiceCours& s) { return s.MAJRelationsCoursPourPere(ACours), true; });
}

TCardinalDynArray DepositionnerCoursTableauParService(const TContexteAppel& AContexte,
                                                      const TCardinalDynArray& ACours,
                                                      bool ALeVerrouillageEstActif, TypeDomaine ADomaine,
                                                      uint32_t AMotifAnnulation, int32_t& ANombreTraites) {
    // Set to 0 before anything else, so that a refusal leaves it so. For courses 3 and 5 refused,
    // the answer is {3, 5} with a count of 0: the array alone does not show that nothing was
    // treated.
    ANombreTraites = 0;
    if (ACours.isEmpty()) return ACours;
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, ACours, [&](IServiceCours& s) {
            TTableauNumeros<TXiCours> dest;
            const Ref<IResultat> r = s.DepositionnerTableau(ACours, ALeVerrouillageEstActif, ADomaine,
                                                            AMotifAnnulation, dest, cContinuerSucces);
            // Without a detailed result the count is that of the courses asked for, not the size
            // of dest.
            ANombreTraites = NombreSuccesDe(r, int32_t(ACours.size()));
            return dest;
        });
}

bool DeverrouillerCoursTableauParService(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                                         int32_t& ANombreTraites) {
    ANombreTraites = 0;
    // Nothing to unlock is a success, answered without asking the service; a refusal answers
    // false.
    if (ACours.isEmpty()) return true;
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            const Ref<IResultat> r = s.DeverrouillerTableau(ACours, cContinuerSucces);
            ANombreTraites = NombreSuccesDe(r, int32_t(ACours.size()));
            // The flag and the count are read separately from the result, so false may come with a
            // count above 0 when part of the array was treated.
            return ResultatReussi(r);
        });
}

bool RemplacerRessourcesParService(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                                   uint32_t AAncienne, const TCardinalDynArray& ANouvelles,
                                   TypeDomaine ADomaine, bool APartielle, TCardinalDynArray& AResultat) {
    // Cleared before ACours is examined, so the two must be distinct arrays: passing the same one
    // for both would empty the request and answer true with nothing replaced.
    AResultat.clear();
    if (ACours.isEmpty()) return true;
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            TTableauNumeros<TXiCours> resultat;
            // The call must come before the copy below, since it fills resultat. The numbers are
            // handed over even when the result is in error, so the courses returned by a partial
            // replacement are not lost.
            const bool reussi = ResultatReussi(s.RemplacerRessourcesPourTableau(
                ACours, resultat, AAncienne, ANouvelles, ADomaine, APartielle, cContinuerSucces));
            AResultat = resultat;
            return reussi;
        });
}

bool ModifierEffectifParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t AEffectif) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            // Success is read from the result here, unlike in the wrappers that answer true as
            // soon as the call returns: an error reported without an exception gives false.
            return ResultatReussi(s.ModifierEffectifTableau({ACours}, AEffectif, cContinuerSucces));
        });
}

bool AjouterDisponibiliteParService(const TContexteAppel& AContexte, uint32_t ACours, int32_t ADebut,
                                    int32_t AFin, TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            // The bounds, weeks and kind are passed on unchanged; no range is checked on this
            // side.
            return s.AjouterDisponibilite(ACours, ADebut, AFin, ADomaine, AGenre), true;
        });
}

bool EnleverDisponibiliteParService(const TContexteAppel& AContexte, uint32_t ACours, int32_t ADebut,
                                    int32_t AFin, TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            return s.EnleverDisponibilite(ACours, ADebut, AFin, ADomaine, AGenre), true;
        });
}

bool SupprimerDisponibilitesDuGenreParService(const TContexteAppel& AContexte, uint32_t ACours,
                                              TypeGenreDisponibilite AGenre) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false,
        [&](IServiceCours& s) { return s.SupprimerDisponibilitesDuGenre(ACours, AGenre), true; });
}

bool SupprimerCoursParService(const TContexteAppel& AContexte, uint32_t ACours, TypeDomaine ADomaine,
                              bool ALeVerrouillageEstActif, bool AAvecHistorique, uint32_t AMotifAnnulation) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            // The false after the weeks is fixed here and in SupprimerCoursTableauParService, so
            // no caller of either can choose it.
            return ResultatReussi(s.SupprimerTableau({ACours}, ADomaine, false, ALeVerrouillageEstActif,
                                                     AAvecHistorique, AMotifAnnulation, cContinuerSucces));
        });
}

bool SupprimerCoursTableauParService(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                                     TypeDomaine ADomaine, bool ALeVerrouillageEstActif, bool AAvecHistorique,
                                     uint32_t AMotifAnnulation, int32_t& ANombreEnErreur) {
    // Stays 0 when the service refuses, so false with a count of 0 does not mean that every course
    // was deleted: the flag has to be read along with the count.
    ANombreEnErreur = 0;
    if (ACours.isEmpty()) return true;
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            const Ref<IResultat> r = s.SupprimerTableau(ACours, ADomaine, false, ALeVerrouillageEstActif,
                                                        AAvecHistorique, AMotifAnnulation, cContinuerSucces);
            // Only an array result carries a count of rows in error; with a nil or other result
            // the 0 set at the start remains.
            if (const Ref<IResultatOperationTableau> t = Supports<IResultatOperationTableau>(r))
                ANombreEnErreur = t->NombreArticlesEnErreur();
            return ResultatReussi(r);
        });
}

uint32_t CompacterCours(const TContexteAppel& AContexte, uint32_t ACours) {
    // The base is tested before it is dereferenced, as a context may have none. While compaction
    // is suspended the course comes back unchanged and the service is not called.
    if (AContexte.Base && CompactageCoursSuspendu(*AContexte.Base)) return ACours;
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, ACours, [&](IServiceCours& s) {
            TTableauNumeros<TXiCours> resultat;
            s.CompacterTableau(TCardinalDynArray{ACours}, resultat, cContinuerSucces);
            // An empty answer is replaced by the course given, so the caller still has a number to
            // go on with.
            return resultat.isEmpty() ? ACours : resultat.first();
        });
}

void CompacterCoursTableau(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                           TCardinalDynArray& AResultat) {
    // Set first so that the early return below hands the courses back as they were, whether the
    // array is empty or compaction is suspended. A refusal gives them back too, through the
    // fallback. Unlike in CompacterCours, an empty array answered by the service stays empty.
    AResultat = ACours;
    if (ACours.isEmpty() || (AContexte.Base && CompactageCoursSuspendu(*AContexte.Base))) return;
    AResultat = AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, ACours, [&](IServiceCours& s) {
            TTableauNumeros<TXiCours> resultat;
            s.CompacterTableau(ACours, resultat, cContinuerSucces);
            return resultat;
        });
}

void CompacterTousLesCoursPeres(const TContexteAppel& AContexte) {
    TBaseXi* ABase = AContexte.Base;
    if (!ABase) return;
    // Sent before the parents are listed, so that the list takes in what the subscribers change.
    // It goes out even while compaction is suspended, since that is checked only later, in
    // CompacterCoursTableau.
    GetEvenementBatchCours(*ABase).Diffuser();
    TCardinalDynArray peres;
    // The numbers are gathered in full before the service is called, so the table is not walked
    // while compaction changes its rows. Without a course table the list stays empty and the call
    // below ends at once.
    if (auto* cours = ABase->GetTableFromType<TXiCours>())
        for (const uint32_t n : cours->Numeros())
            if (cours->EstCoursPere(n)) peres.append(n);
    TCardinalDynArray resultat;
    CompacterCoursTableau(AContexte, peres, resultat);
}

bool FractionnerCoursParService(const TContexteAppel& AContexte, uint32_t ACours, TypeDomaine ADomaine,
                                int32_t ANombreSemaines, uint32_t& ADansFraction, uint32_t& AHorsFraction) {
    // Both numbers are reset so that a refusal leaves 0 in each and not a value from an earlier
    // call.
    ADansFraction = 0;
    AHorsFraction = 0;
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            TNumero<TXiCours> dans, hors;
            const bool reussi = ResultatReussi(s.Fractionner(ACours, ADomaine, ANombreSemaines, dans, hors));
            // Copied whatever the result says: the numbers may be set while the answer is false.
            ADansFraction = dans;
            AHorsFraction = hors;
            return reussi;
        });
}

TCardinalDynArray ModifierDomainesCoursParService(const TContexteAppel& AContexte,
                                                  const TCardinalDynArray& ACours,
                                                  const TypeParamModifExistenceCours& AParam,
                                                  bool AAvecHistorique, uint32_t AMotifAnnulation) {
    // There is a change to make as soon as one of the four domains is filled or a positive number
    // of sessions is given: with four empty domains, 0 sessions ends here and 4 goes on to the
    // service.
    const bool rien = AParam.DPAAjouter.EstVide() && AParam.DPAEnlever.EstVide() &&
                      AParam.DCAAjouter.EstVide() && AParam.DCAEnlever.EstVide() && AParam.NouvNbSeances <= 0;
    if (rien || ACours.isEmpty()) return {};
    // The fallback is an empty array, not the courses given as in
    // DepositionnerCoursTableauParService, so a refusal looks the same as no change.
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, TCardinalDynArray{}, [&](IServiceCours& s) {
            TTableauNumeros<TXiCours> dest;
            s.ModifierDomainesTableau(ACours, AParam, AAvecHistorique, AMotifAnnulation, dest,
                                      cContinuerSucces);
            return dest;
        });
}

int32_t ModifierDomaineRessourceParService(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                                           uint32_t ARessource,
                                           const TypeParamModifDomaineRessource& AParam) {
    if (ACours.isEmpty()) return 0;
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, int32_t(0), [&](IServiceCours& s) {
            // The service fills this count by reference. A 0 answered to the caller may mean an
            // empty array, a refusal or no course modified.
            int32_t modifies = 0;
            s.ModifierDomaineRessourceTableau(ACours, ARessource, AParam, modifies, cContinuerSucces);
            return modifies;
        });
}

bool CreerRelationCoursParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t ARessource,
                                  TypeDomaine ADomaine, uint32_t& ANumeroCree) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false, [&](IServiceCours& s) {
            TNumero<TXiRelationCours> n;
            s.CreerRelationCours(ACours, ARessource, ADomaine, true, n);
            // Reached only if the creation returns: on a refusal ANumeroCree keeps the caller's
            // value. A number of 0 counts as no relation created and answers false.
            ANumeroCree = n;
            return n != 0;
        });
}

bool ModifierRelationCoursParService(const TContexteAppel& AContexte, uint32_t ARelation,
                                     TypeDomaine ADomaine) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false,
        [&](IServiceCours& s) { return s.ModifierRelationCours(ARelation, ADomaine), true; });
}

bool SupprimerRelationCoursParService(const TContexteAppel& AContexte, uint32_t ARelation,
                                      bool AAussiLesFils) {
    // Deleting a relation already gone takes the fallback and answers false without raising, so
    // callers may repeat a deletion.
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false,
        [&](IServiceCours& s) { return s.SupprimerRelationCours(ARelation, AAussiLesFils), true; });
}

// Names the relation by its course and resource, for a caller that does not hold its number.
bool SupprimerRelationCoursPourRessourceParService(const TContexteAppel& AContexte, uint32_t ACours,
                                                   uint32_t ARessource) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false,
        [&](IServiceCours& s) { return s.SupprimerRelationCoursPourRessource(ACours, ARessource), true; });
}

bool ModifierAppelObligParService(const TContexteAppel& AContexte, uint32_t ACours, bool AAppelOblig) {
    return AppelerServiceLocal<IServiceCours, cRepliCours>(
        ProxiesDe(AContexte.Base), AContexte, false,
        [&](IServiceCours& s) { return s.ModifierAppelOblig(ACours, AAppelOblig), true; });
}

// Suspensions nest and each needs its own ReprendreCompactageCours: after two suspensions the
// level is 2, one resumption leaves 1 and compaction is still off, and the second brings it to 0.
// Reaching 0 compacts nothing by itself; courses passed over meanwhile stay as they are until
// compaction is asked for again.
void SuspendreCompactageCours(TBaseXi& ABase) {
    ++ABase.SuspensionCompactage;
}

void ReprendreCompactageCours(TBaseXi& ABase) {
    // A resumption too many is ignored. Were the level to fall to -1, the next suspension would
    // only bring it back to 0 and would suspend nothing.
    if (ABase.SuspensionCompactage > 0) --ABase.SuspensionCompactage;
}

bool CompactageCoursSuspendu(const TBaseXi& ABase) {
    return NiveauSuspensionCompactageCours(ABase) > 0;
}

// Gives the depth and not just whether compaction is off: at 2, two resumptions are still due.
int32_t NiveauSuspensionCompactageCours(const TBaseXi& ABase) {
    return ABase.SuspensionCompactage;
}

}  // namespace orv
