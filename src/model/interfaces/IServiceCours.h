// The course service as the model and the placement engine call it: locally, through
// the base's list of service proxies, or the extension registry when the base's list
// holds none. The service itself lives in a library above; tests register a fake.
//
// Also here, because the local wrappers read it: the process-wide counter that suspends
// the compaction of courses (placing suspends it around its work, always in pairs).
#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Interface.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/ParametresServiceCours.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "model/planning/GenreDisponibilite.h"
#include "model/planning/Ressource.h"
#include "model/users/Administre.h"

namespace orv {

// Declares the operations on courses three times over: as an interface whose methods raise unless
// overridden, as a descriptor naming their parameters, and as free functions working on plain
// numbers. Such a function asks GetServiceCours for the service of the context's base, calls one
// method and hands the outcome back as a plain value where it has one. A base also carries a
// suspension level, which the compaction functions consult and the guard class at the end raises
// and lowers in pairs. An operation that compacts its courses when it finishes has to do so once
// that level is back to zero.
class TBaseXi;

// What a course service that does not offer a method does when it is called.
[[noreturn]] void ServiceCoursNonOffert(const char* AMethode);

// The 59 methods in slot order (the wire's order); a service overrides those it offers,
// the others raise ENotSupportedException.
struct IServiceCours : virtual IInterface {
    // The id is what identifies the interface to whoever looks it up by id, so it must stay
    // unchanged while other modules ask for it and must not be reused for another interface.
    ORV_INTERFACE_ID("{0B325C63-CA36-42AB-A33F-60A3514733AC}");
    // Has to match both the virtual methods below and the ORV_METHODE entries after the struct; a
    // method added means 60 in all three places. Since the order is the wire's, a new method
    // belongs at the end: put before AffecterCursus, the third, it would push that one and the 56
    // after it one slot further, and a peer still using the old order would reach the wrong
    // method.
    static constexpr int32_t NombreMethodes = 59;
    // The resources and the week sets arrive as two separate arrays, and nothing in the types
    // keeps them the same length, unlike the pairs of TypeRessourcesEtSemaines. ADomaineCours and
    // ADomainePotentiel are neighbours of one type, so swapping them compiles. The method returns
    // nothing: the new course is known only through ANumeroCree.
    virtual void Creer(TNumero<TXiMatiere> /*ANumeroMatiere*/, int32_t /*ADuree*/,
                       const TTableauNumeros<TXiRessource>& /*AListeRessource*/,
                       const TDynArray<TypeDomaine>& /*AListeDomaine*/, bool /*AEstVariable*/,
                       TypeDomaine /*ADomaineCours*/, TypeDomaine /*ADomainePotentiel*/,
                       int32_t /*ANombreSemaine*/, bool /*AEstMobile*/, bool /*AEstCumulable*/,
                       TypeOptionsOrdreCours /*AOptionOrdre*/, TNumero<TXiCours>& /*ANumeroCree*/) {
        // Raises before ANumeroCree is written, so the caller's variable keeps whatever it held
        // and must not be taken for the number of a new course.
        ServiceCoursNonOffert("Creer");
    }
    // Reports in two ways: the IResultat describes the outcome and ATableauCoursDupliques receives
    // the numbers. An absent result counts as success, so a caller has to test the Ref before
    // asking it about errors.
    virtual Ref<IResultat> DupliquerTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                            TypeDomaine /*ADomaineDeReference*/,
                                            TTableauNumeros<TXiCours>& /*ATableauCoursDupliques*/,
                                            TypeOptionOperationTableau /*AOption*/) {
        // No return is needed although the method promises a Ref, because ServiceCoursNonOffert is
        // [[noreturn]] and control never comes back here. If that function could return, this body
        // would run off its end, which is undefined behaviour in a method that returns a value.
        ServiceCoursNonOffert("DupliquerTableau");
    }
    // With neither a result nor an output parameter, an implementation can signal a refusal only
    // by raising; AffecterCursusParService is the form for callers that want a bool instead.
    virtual void AffecterCursus(TNumero<TXiCours> /*ANumeroCours*/, TNumero<TXiCursus> /*ANumeroCursus*/) {
        ServiceCoursNonOffert("AffecterCursus");
    }
    // The two flags at the end are both bool, so a call that exchanges them compiles and applies
    // the wrong half of the model. Spell them out with named variables rather than bare true and
    // false.
    virtual void AppliquerModeleCours(TNumero<TXiCours> /*ANumeroCours*/,
                                      TNumero<TXiModeleCours> /*ANumeroModeleCours*/,
                                      TypeDomaine /*ADomaine*/, bool /*AAppliquerType*/,
                                      bool /*AAppliquerProprietesPlacement*/) {
        ServiceCoursNonOffert("AppliquerModeleCours");
    }
    // The added and the removed cursus are two arrays of the same type, added first. Exchanging
    // them compiles and reverses the change. An override must repeat these parameter types exactly
    // and should say override: a slightly different signature would only hide this method, and
    // calls through the interface would still land in the body that raises.
    virtual void ModifierCursus(TNumero<TXiCours> /*ANumeroCours*/,
                                const TTableauNumeros<TXiCursus>& /*ACursusAjoutes*/,
                                const TTableauNumeros<TXiCursus>& /*ACursusEnleves*/) {
        ServiceCoursNonOffert("ModifierCursus");
    }
    // Keeps the order of ModifierCursus, added before removed, and applies one pair of lists to
    // the whole array of courses. No array of resulting courses is given back, so the caller goes
    // on with the numbers it passed.
    virtual Ref<IResultat> ModifierCursusTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                 const TTableauNumeros<TXiCursus>& /*ACursusAjoutes*/,
                                                 const TTableauNumeros<TXiCursus>& /*ACursusEnleves*/,
                                                 TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierCursusTableau");
    }
    // The change is limited to ADomaineTraitement, and the courses that result from it are listed
    // in ATableauCoursDest. They need not be the ones passed in, so later steps should use the
    // numbers received; this is why ModifierPonderationParService returns a course number and not
    // a bool.
    virtual Ref<IResultat> ModifierPonderationTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                      TNumero<TXiPonderation> /*ANumeroPonderation*/,
                                                      TypeDomaine /*ADomaineTraitement*/,
                                                      TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                                      TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierPonderationTableau");
    }
    // Its parameters are exactly those of ModifierPonderationTableau, so calling or overriding the
    // wrong one of the two compiles without a word. Check the name, as the types give no help.
    virtual Ref<IResultat> ModifierPonderationT2Tableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                        TNumero<TXiPonderation> /*ANumeroPonderation*/,
                                                        TypeDomaine /*ADomaineTraitement*/,
                                                        TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                                        TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierPonderationT2Tableau");
    }
    virtual Ref<IResultat> ModifierTypologieTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                    TNumero<TXiTypologieCours> /*ANumeroTypologie*/,
                                                    TypeDomaine /*ADomaineTraitement*/,
                                                    TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                                    TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierTypologieTableau");
    }
    virtual Ref<IResultat> ModifierSiteTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                               TNumero<TXiSite> /*ANumeroSite*/,
                                               TypeDomaine /*ADomaineTraitement*/,
                                               TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                               TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierSiteTableau");
    }
    // ANumeroAdministre is a plain uint32_t and not a TNumero because the kind of object is known
    // only at run time, from AGenreAdministre. The two must agree: the compiler cannot notice a
    // number that belongs to another kind.
    virtual void CreerProtection(TNumero<TXiCours> /*ANumeroCours*/, TypeGenreAdministre /*AGenreAdministre*/,
                                 uint32_t /*ANumeroAdministre*/) {
        ServiceCoursNonOffert("CreerProtection");
    }
    // Takes the number of the protection itself, while SupprimerLesProtections takes that of the
    // course. Where a plain integer is turned into a TNumero, make sure it is the right one of the
    // two.
    virtual void SupprimerProtection(TNumero<TXiProtectionCours> /*ANumeroProtectionCours*/) {
        ServiceCoursNonOffert("SupprimerProtection");
    }
    virtual void SupprimerLesProtections(TNumero<TXiCours> /*ANumeroCours*/) {
        ServiceCoursNonOffert("SupprimerLesProtections");
    }
    virtual void ModifierProtection(TNumero<TXiCours> /*ANumeroCours*/, TypeProtectionAcces /*AProtection*/,
                                    TNumero<TXiCopieUtilisateur> /*ANumeroCopieUtilisateur*/) {
        ServiceCoursNonOffert("ModifierProtection");
    }
    virtual void MAJRelationsCoursPourPere(TNumero<TXiCours> /*ANumeroCours*/) {
        ServiceCoursNonOffert("MAJRelationsCoursPourPere");
    }
    virtual Ref<IResultat> ModifierMemoTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                               const QString& /*AMemo*/, TypeDomaine /*ADomaineTraitement*/,
                                               TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                               TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierMemoTableau");
    }
    // Has neither a week set nor an array of resulting courses, unlike ModifierMatiere, so a
    // caller can neither restrict the change to some weeks nor learn of other course numbers from
    // it.
    virtual Ref<IResultat> ModifierMatiereTableauPere(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                      TNumero<TXiMatiere> /*ANumeroMatiere*/,
                                                      TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierMatiereTableauPere");
    }
    // Works on one course and returns nothing, so ANumeroCoursDest is the only way to learn which
    // course carries the change. When the method raises, that variable cannot be relied on.
    virtual void ModifierMatiere(TNumero<TXiCours> /*ANumeroCours*/, TNumero<TXiMatiere> /*ANumeroMatiere*/,
                                 TypeDomaine /*ADomaineTraitement*/,
                                 TNumero<TXiCours>& /*ANumeroCoursDest*/) {
        ServiceCoursNonOffert("ModifierMatiere");
    }
    // ADuree is followed by two bools, and C++ converts silently between int and bool. A call
    // passing true, 4, false in these three places compiles and gives ADuree 1, AParLeHaut true
    // and AAutoriseSurIndisp false, so the order needs care at each call.
    virtual Ref<IResultat> ModifierDureeTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                int32_t /*ADuree*/, bool /*AParLeHaut*/,
                                                bool /*AAutoriseSurIndisp*/,
                                                TypeDomaine /*ADomaineTraitement*/,
                                                TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                                TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierDureeTableau");
    }
    // The two output numbers come right after the course, ahead of the inputs, whereas many
    // methods here put outputs near the end. Four bools stand side by side, from AForcerSurBleu to
    // ALeVerrouillageEstActif, and three parameters are TypeDomaine, two of them adjacent:
    // exchanged arguments of one type compile. As nothing is returned, read ANumeroCoursDest and
    // ANumeroCoursHorsPlacement only after the call has come back without raising.
    virtual void ModifierPlaceSurDomaine(
        TNumero<TXiCours> /*ANumeroCours*/, TNumero<TXiCours>& /*ANumeroCoursDest*/,
        TNumero<TXiCours>& /*ANumeroCoursHorsPlacement*/, int32_t /*APlace*/, TypeEtatCours /*AEtat*/,
        TypeDomaine /*ADomaine*/, bool /*AForcerSurBleu*/, bool /*AForcerSurRouge*/,
        bool /*APlacementSurJourFerie*/, bool /*ALeVerrouillageEstActif*/, TypeDomaine /*ADomaineTraitement*/,
        TypeDomaine /*ADomaineSelfGenantFixe*/, bool /*ASupprimerCoursHorsFraction*/) {
        ServiceCoursNonOffert("ModifierPlaceSurDomaine");
    }
    // The lock flag precedes the week set here, while SupprimerTableau has the week set first and
    // its flags after it. Code copied from one call to the other has to be reordered.
    virtual Ref<IResultat> DepositionnerTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                bool /*ALeVerrouillageEstActif*/,
                                                TypeDomaine /*ADomaineTraitement*/,
                                                TNumero<TXiMotifAnnulation> /*ANumeroMotifAnnulation*/,
                                                TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                                TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("DepositionnerTableau");
    }
    virtual Ref<IResultat> RendreNonPlacableTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                    TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                                    TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("RendreNonPlacableTableau");
    }
    virtual Ref<IResultat> RendrePlacableTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                 TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                                 TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("RendrePlacableTableau");
    }
    // This method and the next two, for the yellow lock and for unlocking, give back no array of
    // courses. The IResultat is therefore their only report, and the numbers the caller holds
    // remain the ones to use.
    virtual Ref<IResultat> VerrouillerTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                              TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("VerrouillerTableau");
    }
    virtual Ref<IResultat> VerrouillerJauneTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                   TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("VerrouillerJauneTableau");
    }
    virtual Ref<IResultat> DeverrouillerTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("DeverrouillerTableau");
    }
    // One old resource is replaced by a list of new ones, hence the TNumero for the first and an
    // array for the second. The output array stands second, right after the source array; only the
    // const on the source tells the two types apart.
    virtual Ref<IResultat> RemplacerRessourcesPourTableau(
        const TTableauNumeros<TXiCours>& /*ATableauCoursSource*/,
        TTableauNumeros<TXiCours>& /*ATableauCoursDest*/, TNumero<TXiRessource> /*ANumeroAncienneRessource*/,
        const TTableauNumeros<TXiRessource>& /*ATableauNouvellesRessources*/,
        TypeDomaine /*ADomaineTraitement*/, bool /*AAffectationPartielle*/,
        TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("RemplacerRessourcesPourTableau");
    }
    // ANouvellesRessources is plural in name but is a single number, so replacing one resource by
    // several has to go through RemplacerRessourcesPourTableau. It handles one course, takes no
    // AOption, and still returns an IResultat that may be absent.
    virtual Ref<IResultat> RemplacerRessourcesEtModifierPlace(
        TNumero<TXiCours> /*ANumeroCours*/, TNumero<TXiCours>& /*ACoursDest*/,
        TNumero<TXiRessource> /*AAncienneRessource*/, TNumero<TXiRessource> /*ANouvellesRessources*/,
        TypeDomaine /*ADomaineTraitement*/, int32_t /*APlace*/, bool /*APlacementSurJourFerie*/,
        bool /*ALeVerrouillageEstActif*/) {
        ServiceCoursNonOffert("RemplacerRessourcesEtModifierPlace");
    }
    virtual void AjouterRessource(TNumero<TXiCours> /*ANumeroCours*/,
                                  TNumero<TXiRessource> /*ANumeroRessource*/,
                                  TypeDomaine /*ADomaineAAjouter*/, bool /*AAffectationPartielle*/) {
        ServiceCoursNonOffert("AjouterRessource");
    }
    // Two week sets of the same type follow each other: the weeks to take away, then the weeks of
    // the treatment. AjouterRessource has only one, so a call modelled on it lacks an argument
    // here and must not fill the gap by repeating a value without thought.
    virtual void SoustraireRessource(TNumero<TXiCours> /*ANumeroCours*/,
                                     TNumero<TXiRessource> /*ANumeroRessource*/,
                                     TypeDomaine /*ADomaineASoustraire*/, TypeDomaine /*ADomaineTraitement*/,
                                     bool /*ARemplacementRess*/) {
        ServiceCoursNonOffert("SoustraireRessource");
    }
    // AEffectif is unsigned, so a negative value does not stay negative: -1 converts to
    // 4294967295. A caller holding a signed number has to check it before the call.
    virtual Ref<IResultat> ModifierEffectifTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                   uint32_t /*AEffectif*/,
                                                   TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierEffectifTableau");
    }
    virtual Ref<IResultat> ModifierStatusExportSemravelTableau(
        const TTableauNumeros<TXiCours>& /*ATableauCours*/,
        TypeStatusExportationSemravel /*AStatusExportSemravel*/, TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierStatusExportSemravelTableau");
    }
    virtual Ref<IResultat> ModifierRegroupementTableau(
        const TTableauNumeros<TXiCours>& /*ATableauCours*/,
        TNumero<TXiRegroupementCours> /*ANumeroRegroupementCours*/, TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierRegroupementTableau");
    }
    virtual Ref<IResultat> ModifierRespecterPausesTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                          bool /*ARespecterPauses*/,
                                                          TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierRespecterPausesTableau");
    }
    // Days and places are four int32_t in a row, both days first and then both places, so a call
    // written as day, place, day, place compiles and describes another range. The outcome comes
    // through AResultat, which is left untouched when the method raises.
    virtual void AjouterUneDisponibilite(TNumero<TXiCours> /*ANumeroCours*/,
                                         TypeGenreDisponibilite /*AGenreDispo*/, TypeDomaine /*ADomaine*/,
                                         int32_t /*APremierJour*/, int32_t /*ADernierJour*/,
                                         int32_t /*APlaceJourDebut*/, int32_t /*APlaceJourFin*/,
                                         TypeResultatModificationDisponibilite& /*AResultat*/) {
        ServiceCoursNonOffert("AjouterUneDisponibilite");
    }
    // Besides the IResultat it fills three counters of the same type: fully treated, partly
    // treated, protected. Their order matters, and they should be initialised by the caller, since
    // a service that raises at once leaves them as they were.
    virtual Ref<IResultat> AjouterUneDisponibiliteTableau(
        const TTableauNumeros<TXiCours>& /*ATableauCours*/, TypeGenreDisponibilite /*AGenreDispo*/,
        TypeDomaine /*ADomaine*/, int32_t /*APremierJour*/, int32_t /*ADernierJour*/,
        int32_t /*APlaceJourDebut*/, int32_t /*APlaceJourFin*/, int32_t& /*ANbTotalementTraites*/,
        int32_t& /*ANbTraitesPartiellement*/, int32_t& /*ANbProteges*/,
        TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("AjouterUneDisponibiliteTableau");
    }
    // Describes the span by one start and one end, not by days and places as
    // AjouterUneDisponibilite does, so the arguments of one cannot be handed to the other as they
    // are. The kind comes last here and second there.
    virtual void AjouterDisponibilite(TNumero<TXiCours> /*ANumeroCours*/, int32_t /*ADebut*/,
                                      int32_t /*AFin*/, TypeDomaine /*ADomaine*/,
                                      TypeGenreDisponibilite /*AGenre*/) {
        ServiceCoursNonOffert("AjouterDisponibilite");
    }
    // Its parameter list is identical to that of AjouterUneDisponibilite, down to the type of
    // AResultat. Choosing the wrong name therefore compiles and does the opposite, and a change to
    // one signature should be carried over to the other.
    virtual void EnleverUneDisponibilite(TNumero<TXiCours> /*ANumeroCours*/,
                                         TypeGenreDisponibilite /*AGenreDispo*/, TypeDomaine /*ADomaine*/,
                                         int32_t /*APremierJour*/, int32_t /*ADernierJour*/,
                                         int32_t /*APlaceJourDebut*/, int32_t /*APlaceJourFin*/,
                                         TypeResultatModificationDisponibilite& /*AResultat*/) {
        ServiceCoursNonOffert("EnleverUneDisponibilite");
    }
    virtual Ref<IResultat> EnleverUneDisponibiliteTableau(
        const TTableauNumeros<TXiCours>& /*ATableauCours*/, TypeGenreDisponibilite /*AGenreDispo*/,
        TypeDomaine /*ADomaine*/, int32_t /*APremierJour*/, int32_t /*ADernierJour*/,
        int32_t /*APlaceJourDebut*/, int32_t /*APlaceJourFin*/, int32_t& /*ANbTotalementTraites*/,
        int32_t& /*ANbTraitesPartiellement*/, int32_t& /*ANbProteges*/,
        TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("EnleverUneDisponibiliteTableau");
    }
    // Mirrors AjouterDisponibilite with the same parameters in the same order. ADebut and AFin are
    // both int32_t, so reversed bounds are not caught by the compiler.
    virtual void EnleverDisponibilite(TNumero<TXiCours> /*ANumeroCours*/, int32_t /*ADebut*/,
                                      int32_t /*AFin*/, TypeDomaine /*ADomaine*/,
                                      TypeGenreDisponibilite /*AGenre*/) {
        ServiceCoursNonOffert("EnleverDisponibilite");
    }
    // Takes no week set and no span, so it cannot be limited to part of the year; for that, use
    // EnleverDisponibilite.
    virtual void SupprimerDisponibilitesDuGenre(TNumero<TXiCours> /*ANumeroCours*/,
                                                TypeGenreDisponibilite /*AGenre*/) {
        ServiceCoursNonOffert("SupprimerDisponibilitesDuGenre");
    }
    // Three bools follow each other: forcing the rights, the active lock, the history. With false,
    // true, true the rights are not forced; moving the first value to the end gives true, true,
    // false, which forces them and drops the history, and the compiler accepts both.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                            TypeDomaine /*ADomaineTraitement*/, bool /*AForcerLesDroits*/,
                                            bool /*ALeVerrouillageEstActif*/, bool /*AAvecHistorique*/,
                                            TNumero<TXiMotifAnnulation> /*ANumeroMotifAnnulation*/,
                                            TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("SupprimerTableau");
    }
    // Resulting courses come back in ATableauCoursDest, of which CompacterCours keeps the first
    // for a single course. Called directly, this bypasses the suspension test that CompacterCours
    // and CompacterCoursTableau make, so code running under a suspension should go through those.
    virtual Ref<IResultat> CompacterTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                            TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                            TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("CompacterTableau");
    }
    // Returns an IResultat although it takes a single course, so the rule for array calls applies:
    // test for an absent result before reading an error from it.
    virtual Ref<IResultat> MettreAJourCompactabilite(TNumero<TXiCours> /*ANumeroCours*/) {
        ServiceCoursNonOffert("MettreAJourCompactabilite");
    }
    // The two output numbers have one type: the course inside the fraction first, the one outside
    // it second. Exchanging them compiles and makes the caller continue with the wrong half of the
    // split. The returned result decides success, so consult it before using either number.
    virtual Ref<IResultat> Fractionner(TNumero<TXiCours> /*ANumeroCours*/, TypeDomaine /*ADomaineScission*/,
                                       int32_t /*ANbSemainesScission*/,
                                       TNumero<TXiCours>& /*ANumeroCoursDansFraction*/,
                                       TNumero<TXiCours>& /*ANumeroCoursHorsFraction*/) {
        ServiceCoursNonOffert("Fractionner");
    }
    virtual void AjouterGroupeDeSalles(TNumero<TXiCours> /*ANumeroCours*/,
                                       TNumero<TXiRessource> /*ANumeroGroupeDeSalles*/,
                                       TypeDomaine /*ADomaine*/) {
        ServiceCoursNonOffert("AjouterGroupeDeSalles");
    }
    virtual Ref<IResultat> ModifierProprietesPlacementTableau(
        const TTableauNumeros<TXiCours>& /*ATableauCours*/, bool /*AFractionnable*/,
        TypeMobiliteCours /*AMobilite*/, TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierProprietesPlacementTableau");
    }
    virtual Ref<IResultat> ModifierMobiliteTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                   bool /*AMobile*/, TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierMobiliteTableau");
    }
    // The whole change is described by AParamModif, and the resulting courses arrive in
    // ATableauCoursDest. ModifierDomainesCoursParService skips this call when the parameter asks
    // for nothing; a direct caller gets no such filter.
    virtual Ref<IResultat> ModifierDomainesTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                   const TypeParamModifExistenceCours& /*AParamModif*/,
                                                   bool /*AAvecHistorique*/,
                                                   TNumero<TXiMotifAnnulation> /*ANumeroMotifAnnulation*/,
                                                   TTableauNumeros<TXiCours>& /*ATableauCoursDest*/,
                                                   TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierDomainesTableau");
    }
    // Reports how many courses changed through ANbCoursModifies instead of listing them.
    // Initialise it to 0 before the call, as a service that raises at once never writes it.
    virtual Ref<IResultat> ModifierDomaineRessourceTableau(
        const TTableauNumeros<TXiCours>& /*ATableauCours*/, TNumero<TXiRessource> /*ANumeroRessource*/,
        const TypeParamModifDomaineRessource& /*AParamModif*/, int32_t& /*ANbCoursModifies*/,
        TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierDomaineRessourceTableau");
    }
    // The test for a protected resource is a choice of the caller here, whereas
    // CreerRelationCoursParService has no such parameter and asks for the test itself.
    virtual void CreerRelationCours(TNumero<TXiCours> /*ANumeroCours*/,
                                    TNumero<TXiRessource> /*ANumeroRessource*/, TypeDomaine /*ADomaine*/,
                                    bool /*ATesterSiRessourceProtegee*/,
                                    TNumero<TXiRelationCours>& /*ANumeroCree*/) {
        ServiceCoursNonOffert("CreerRelationCours");
    }
    virtual void ModifierRelationCours(TNumero<TXiRelationCours> /*ANumeroRelationCours*/,
                                       TypeDomaine /*ADomaine*/) {
        ServiceCoursNonOffert("ModifierRelationCours");
    }
    // Takes the number of the relation; SupprimerRelationCoursPourRessource finds it from a course
    // and a resource instead, but offers no AAussiLesFils flag.
    virtual void SupprimerRelationCours(TNumero<TXiRelationCours> /*ANumeroRelationCours*/,
                                        bool /*AAussiLesFils*/) {
        ServiceCoursNonOffert("SupprimerRelationCours");
    }
    virtual void SupprimerRelationCoursPourRessource(TNumero<TXiCours> /*ANumeroCours*/,
                                                     TNumero<TXiRessource> /*ANumeroRessource*/) {
        ServiceCoursNonOffert("SupprimerRelationCoursPourRessource");
    }
    // Makes a new parent course and gives its number in ANumeroCree, which is why it needs the
    // three flags describing that parent. RegrouperSimpleOuFilsDansPere takes none of them.
    virtual void RegrouperCoursSimpleDansCoursPere(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                   bool /*AEstVariable*/, bool /*AEstMobile*/,
                                                   bool /*AEstCumulable*/,
                                                   TNumero<TXiCours>& /*ANumeroCree*/) {
        ServiceCoursNonOffert("RegrouperCoursSimpleDansCoursPere");
    }
    virtual void RegrouperSimpleOuFilsDansPere(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                               TNumero<TXiCours>& /*ANumeroPere*/) {
        ServiceCoursNonOffert("RegrouperSimpleOuFilsDansPere");
    }
    // Single-course form without a result: a refusal can only be raised. The array form below
    // returns an IResultat instead, so the two need different error handling.
    virtual void ModifierAppelOblig(TNumero<TXiCours> /*ANumeroCours*/, bool /*AAppelOblig*/) {
        ServiceCoursNonOffert("ModifierAppelOblig");
    }
    virtual Ref<IResultat> ModifierAppelObligTableau(const TTableauNumeros<TXiCours>& /*ATableauCours*/,
                                                     bool /*AAppelOblig*/,
                                                     TypeOptionOperationTableau /*AOption*/) {
        ServiceCoursNonOffert("ModifierAppelObligTableau");
    }
    // Arguments are grouped by kind and not by course: both numbers, then both week sets.
    // ANumeroCours goes with ADomaine1 and ANumeroCours2 with ADomaine2, and the two outputs
    // follow the same order, so exchanging the courses means exchanging the week sets too.
    virtual void Permuter(TNumero<TXiCours> /*ANumeroCours*/, TNumero<TXiCours> /*ANumeroCours2*/,
                          TypeDomaine /*ADomaine1*/, TypeDomaine /*ADomaine2*/,
                          bool /*ALeVerrouillageEstActif*/, TNumero<TXiCours>& /*ANumeroCoursPermuter1*/,
                          TNumero<TXiCours>& /*ANumeroCoursPermuter2*/) {
        ServiceCoursNonOffert("Permuter");
    }
};
// Holds one entry per method, in the order of the virtual methods above, with the parameter names
// in the order of the signature. A parameter taken by non-const reference has "out " before its
// name: in Fractionner the first three names are bare and the last two carry it. The names in the
// struct are mere comments, so this list is where they exist for the program, and any change of
// signature has to be repeated here.
ORV_INTERFACE_HORS_LIGNE(
    IServiceCours, nullptr,
    ORV_METHODE(Creer, "ANumeroMatiere", "ADuree", "AListeRessource", "AListeDomaine", "AEstVariable",
                "ADomaineCours", "ADomainePotentiel", "ANombreSemaine", "AEstMobile", "AEstCumulable",
                "AOptionOrdre", "out ANumeroCree"),
    ORV_METHODE(DupliquerTableau, "ATableauCours", "ADomaineDeReference", "out ATableauCoursDupliques",
                "AOption"),
    ORV_METHODE(AffecterCursus, "ANumeroCours", "ANumeroCursus"),
    ORV_METHODE(AppliquerModeleCours, "ANumeroCours", "ANumeroModeleCours", "ADomaine", "AAppliquerType",
                "AAppliquerProprietesPlacement"),
    ORV_METHODE(ModifierCursus, "ANumeroCours", "ACursusAjoutes", "ACursusEnleves"),
    ORV_METHODE(ModifierCursusTableau, "ATableauCours", "ACursusAjoutes", "ACursusEnleves", "AOption"),
    ORV_METHODE(ModifierPonderationTableau, "ATableauCours", "ANumeroPonderation", "ADomaineTraitement",
                "out ATableauCoursDest", "AOption"),
    ORV_METHODE(ModifierPonderationT2Tableau, "ATableauCours", "ANumeroPonderation", "ADomaineTraitement",
                "out ATableauCoursDest", "AOption"),
    ORV_METHODE(ModifierTypologieTableau, "ATableauCours", "ANumeroTypologie", "ADomaineTraitement",
                "out ATableauCoursDest", "AOption"),
    ORV_METHODE(ModifierSiteTableau, "ATableauCours", "ANumeroSite", "ADomaineTraitement",
                "out ATableauCoursDest", "AOption"),
    ORV_METHODE(CreerProtection, "ANumeroCours", "AGenreAdministre", "ANumeroAdministre"),
    ORV_METHODE(SupprimerProtection, "ANumeroProtectionCours"),
    ORV_METHODE(SupprimerLesProtections, "ANumeroCours"),
    ORV_METHODE(ModifierProtection, "ANumeroCours", "AProtection", "ANumeroCopieUtilisateur"),
    ORV_METHODE(MAJRelationsCoursPourPere, "ANumeroCours"),
    ORV_METHODE(ModifierMemoTableau, "ATableauCours", "AMemo", "ADomaineTraitement", "out ATableauCoursDest",
                "AOption"),
    ORV_METHODE(ModifierMatiereTableauPere, "ATableauCours", "ANumeroMatiere", "AOption"),
    ORV_METHODE(ModifierMatiere, "ANumeroCours", "ANumeroMatiere", "ADomaineTraitement",
                "out ANumeroCoursDest"),
    ORV_METHODE(ModifierDureeTableau, "ATableauCours", "ADuree", "AParLeHaut", "AAutoriseSurIndisp",
                "ADomaineTraitement", "out ATableauCoursDest", "AOption"),
    ORV_METHODE(ModifierPlaceSurDomaine, "ANumeroCours", "out ANumeroCoursDest",
                "out ANumeroCoursHorsPlacement", "APlace", "AEtat", "ADomaine", "AForcerSurBleu",
                "AForcerSurRouge", "APlacementSurJourFerie", "ALeVerrouillageEstActif", "ADomaineTraitement",
                "ADomaineSelfGenantFixe", "ASupprimerCoursHorsFraction"),
    ORV_METHODE(DepositionnerTableau, "ATableauCours", "ALeVerrouillageEstActif", "ADomaineTraitement",
                "ANumeroMotifAnnulation", "out ATableauCoursDest", "AOption"),
    ORV_METHODE(RendreNonPlacableTableau, "ATableauCours", "out ATableauCoursDest", "AOption"),
    ORV_METHODE(RendrePlacableTableau, "ATableauCours", "out ATableauCoursDest", "AOption"),
    ORV_METHODE(VerrouillerTableau, "ATableauCours", "AOption"),
    ORV_METHODE(VerrouillerJauneTableau, "ATableauCours", "AOption"),
    ORV_METHODE(DeverrouillerTableau, "ATableauCours", "AOption"),
    ORV_METHODE(RemplacerRessourcesPourTableau, "ATableauCoursSource", "out ATableauCoursDest",
                "ANumeroAncienneRessource", "ATableauNouvellesRessources", "ADomaineTraitement",
                "AAffectationPartielle", "AOption"),
    ORV_METHODE(RemplacerRessourcesEtModifierPlace, "ANumeroCours", "out ACoursDest", "AAncienneRessource",
                "ANouvellesRessources", "ADomaineTraitement", "APlace", "APlacementSurJourFerie",
                "ALeVerrouillageEstActif"),
    ORV_METHODE(AjouterRessource, "ANumeroCours", "ANumeroRessource", "ADomaineAAjouter",
                "AAffectationPartielle"),
    ORV_METHODE(SoustraireRessource, "ANumeroCours", "ANumeroRessource", "ADomaineASoustraire",
                "ADomaineTraitement", "ARemplacementRess"),
    ORV_METHODE(ModifierEffectifTableau, "ATableauCours", "AEffectif", "AOption"),
    ORV_METHODE(ModifierStatusExportSemravelTableau, "ATableauCours", "AStatusExportSemravel", "AOption"),
    ORV_METHODE(ModifierRegroupementTableau, "ATableauCours", "ANumeroRegroupementCours", "AOption"),
    ORV_METHODE(ModifierRespecterPausesTableau, "ATableauCours", "ARespecterPauses", "AOption"),
    ORV_METHODE(AjouterUneDisponibilite, "ANumeroCours", "AGenreDispo", "ADomaine", "APremierJour",
                "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out AResultat"),
    ORV_METHODE(AjouterUneDisponibiliteTableau, "ATableauCours", "AGenreDispo", "ADomaine", "APremierJour",
                "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out ANbTotalementTraites",
                "out ANbTraitesPartiellement", "out ANbProteges", "AOption"),
    ORV_METHODE(AjouterDisponibilite, "ANumeroCours", "ADebut", "AFin", "ADomaine", "AGenre"),
    ORV_METHODE(EnleverUneDisponibilite, "ANumeroCours", "AGenreDispo", "ADomaine", "APremierJour",
                "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out AResultat"),
    ORV_METHODE(EnleverUneDisponibiliteTableau, "ATableauCours", "AGenreDispo", "ADomaine", "APremierJour",
                "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out ANbTotalementTraites",
                "out ANbTraitesPartiellement", "out ANbProteges", "AOption"),
    ORV_METHODE(EnleverDisponibilite, "ANumeroCours", "ADebut", "AFin", "ADomaine", "AGenre"),
    ORV_METHODE(SupprimerDisponibilitesDuGenre, "ANumeroCours", "AGenre"),
    ORV_METHODE(SupprimerTableau, "ATableauCours", "ADomaineTraitement", "AForcerLesDroits",
                "ALeVerrouillageEstActif", "AAvecHistorique", "ANumeroMotifAnnulation", "AOption"),
    ORV_METHODE(CompacterTableau, "ATableauCours", "out ATableauCoursDest", "AOption"),
    ORV_METHODE(MettreAJourCompactabilite, "ANumeroCours"),
    ORV_METHODE(Fractionner, "ANumeroCours", "ADomaineScission", "ANbSemainesScission",
                "out ANumeroCoursDansFraction", "out ANumeroCoursHorsFraction"),
    ORV_METHODE(AjouterGroupeDeSalles, "ANumeroCours", "ANumeroGroupeDeSalles", "ADomaine"),
    ORV_METHODE(ModifierProprietesPlacementTableau, "ATableauCours", "AFractionnable", "AMobilite",
                "AOption"),
    ORV_METHODE(ModifierMobiliteTableau, "ATableauCours", "AMobile", "AOption"),
    ORV_METHODE(ModifierDomainesTableau, "ATableauCours", "AParamModif", "AAvecHistorique",
                "ANumeroMotifAnnulation", "out ATableauCoursDest", "AOption"),
    ORV_METHODE(ModifierDomaineRessourceTableau, "ATableauCours", "ANumeroRessource", "AParamModif",
                "out ANbCoursModifies", "AOption"),
    ORV_METHODE(CreerRelationCours, "ANumeroCours", "ANumeroRessource", "ADomaine",
                "ATesterSiRessourceProtegee", "out ANumeroCree"),
    ORV_METHODE(ModifierRelationCours, "ANumeroRelationCours", "ADomaine"),
    ORV_METHODE(SupprimerRelationCours, "ANumeroRelationCours", "AAussiLesFils"),
    ORV_METHODE(SupprimerRelationCoursPourRessource, "ANumeroCours", "ANumeroRessource"),
    ORV_METHODE(RegrouperCoursSimpleDansCoursPere, "ATableauCours", "AEstVariable", "AEstMobile",
                "AEstCumulable", "out ANumeroCree"),
    ORV_METHODE(RegrouperSimpleOuFilsDansPere, "ATableauCours", "out ANumeroPere"),
    ORV_METHODE(ModifierAppelOblig, "ANumeroCours", "AAppelOblig"),
    ORV_METHODE(ModifierAppelObligTableau, "ATableauCours", "AAppelOblig", "AOption"),
    ORV_METHODE(Permuter, "ANumeroCours", "ANumeroCours2", "ADomaine1", "ADomaine2",
                "ALeVerrouillageEstActif", "out ANumeroCoursPermuter1", "out ANumeroCoursPermuter2"));

// The course service of the call's base (ServiceLocal), given the call's context; empty
// without a base, a list or the service.
TServiceLocal<IServiceCours> GetServiceCours(const TContexteAppel& AContexte);

// Told before a batch compaction of every parent course of a base.
struct TEvenementBatchCours : TMethode<void()> {
    using TMethode::TMethode;
};
// The base's batch event, made on first request.
TMulticastEvent<TEvenementBatchCours>& GetEvenementBatchCours(TBaseXi& ABase);

// The local calls of the course service, made on behalf of the call AContexte (on its
// base): each fetches the base's service, makes one call and turns its outcome into a plain
// value. None lets an exception escape: a refusal, a missing service or any error gives the
// fallback the comment names. An array call succeeds when its result is absent or not an
// error. Array methods get a one-element array unless their name ends in Tableau.

// The weeks of each resource, in order.
using TypeRessourcesEtSemaines = std::vector<std::pair<uint32_t, TypeDomaine>>;
// True with ANumeroCree set when the new course exists; False otherwise.
bool CreerCoursMobileParService(const TContexteAppel& AContexte, uint32_t AMatiere, int32_t ADuree,
                                const TypeRessourcesEtSemaines& ARessources, bool AEstVariable,
                                TypeDomaine ADomainePotentiel, int32_t ANombreSemaines, bool AEstCumulable,
                                uint32_t& ANumeroCree);
// Takes a single week set and neither a number of weeks nor a cumulable flag, which its mobile
// counterpart both requires. Each resource comes paired with its own weeks, so the lists cannot
// differ in length as the two arrays of Creer can. Read ANumeroCree only when the result is True.
bool CreerCoursFixeParService(const TContexteAppel& AContexte, uint32_t AMatiere, int32_t ADuree,
                              const TypeRessourcesEtSemaines& ARessources, bool AEstVariable,
                              TypeDomaine ASemaines, uint32_t& ANumeroCree);
// Course and cursus are both plain uint32_t here, so the compiler no longer tells them apart as
// the TNumero types of the interface can: the course comes first.
bool AffecterCursusParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t ACursus);
// The first resulting course; ACours when there is none or on failure.
uint32_t ModifierPonderationParService(const TContexteAppel& AContexte, uint32_t ACours,
                                       uint32_t APonderation, TypeDomaine ADomaine);
// The returned number does not prove success. For course 12, a result listing course 40 gives 40,
// but an empty result and a failure both give 12, just like a change made on course 12 itself.
uint32_t ModifierTypologieParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t ATypologie,
                                     TypeDomaine ADomaine);
// Continue with the returned course and not with ACours, since the change may have ended up on
// another one. As with the typology, getting ACours back leaves open whether the call failed.
uint32_t ModifierSiteParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t ASite,
                                TypeDomaine ADomaine);
// The course goes to the service as an array of one, so ModifierMemoTableau serves a single course
// too. Only the first resulting number is kept; a caller that needs the complete list has to call
// the service itself.
uint32_t ModifierMemoParService(const TContexteAppel& AContexte, uint32_t ACours, const QString& AMemo,
                                TypeDomaine ADomaine);
// For a single course, and without a count of successes: a failure returns ACours, exactly as an
// unchanged course would. The array form below tells more, through ANombreTraites.
uint32_t DepositionnerCoursParService(const TContexteAppel& AContexte, uint32_t ACours,
                                      bool ALeVerrouillageEstActif, TypeDomaine ADomaine,
                                      uint32_t AMotifAnnulation);
// ACopieUtilisateur and ACours have the same plain type but stand on either side of AProtection;
// keep that order, which is the one of ModifierProtection.
bool ModifierProtectionParService(const TContexteAppel& AContexte, uint32_t ACours,
                                  TypeProtectionAcces AProtection, uint32_t ACopieUtilisateur);
// Returns nothing and lets no exception out, so a failure here is invisible to the caller. Code
// that must know whether the relations were updated has to call the service obtained from
// GetServiceCours.
void MAJRelationsCoursPourPereParService(const TContexteAppel& AContexte, uint32_t ACours);
// The resulting courses (the courses given on failure); ANombreTraites: the successes.
TCardinalDynArray DepositionnerCoursTableauParService(const TContexteAppel& AContexte,
                                                      const TCardinalDynArray& ACours,
                                                      bool ALeVerrouillageEstActif, TypeDomaine ADomaine,
                                                      uint32_t AMotifAnnulation, int32_t& ANombreTraites);
// ANombreTraites counts successes, whereas the ANombreEnErreur of SupprimerCoursTableauParService
// counts failures. If 2 of 5 courses fail and the others succeed, the first way of counting gives
// 3 and the second 2, so the two must not be compared with the same test.
bool DeverrouillerCoursTableauParService(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                                         int32_t& ANombreTraites);
// Works on a whole array of courses although its name does not say Tableau. AResultat is an
// output, while ACours and ANouvelles are inputs of the same array type: one lists courses and the
// other resources, with the old resource between them.
bool RemplacerRessourcesParService(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                                   uint32_t AAncienne, const TCardinalDynArray& ANouvelles,
                                   TypeDomaine ADomaine, bool APartielle, TCardinalDynArray& AResultat);
// AEffectif is unsigned as in the interface, so a negative value would arrive as a very large one
// and has to be refused by the caller.
bool ModifierEffectifParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t AEffectif);
// Calls for the span form, with one start and one end, and not the form with days and places.
// There is no detailed outcome as AjouterUneDisponibilite has, only the bool.
bool AjouterDisponibiliteParService(const TContexteAppel& AContexte, uint32_t ACours, int32_t ADebut,
                                    int32_t AFin, TypeDomaine ADomaine, TypeGenreDisponibilite AGenre);
// Same parameters as the function that adds, so a mistaken name compiles. A False does not say
// whether the service refused, was missing or raised.
bool EnleverDisponibiliteParService(const TContexteAppel& AContexte, uint32_t ACours, int32_t ADebut,
                                    int32_t AFin, TypeDomaine ADomaine, TypeGenreDisponibilite AGenre);
// Removes by kind alone, without weeks or bounds. To clear only part of a kind, use
// EnleverDisponibiliteParService.
bool SupprimerDisponibilitesDuGenreParService(const TContexteAppel& AContexte, uint32_t ACours,
                                              TypeGenreDisponibilite AGenre);
// The interface's AForcerLesDroits is not among the parameters, so a caller cannot ask for it
// here. The week set comes before the lock flag, the reverse of DepositionnerCoursParService.
bool SupprimerCoursParService(const TContexteAppel& AContexte, uint32_t ACours, TypeDomaine ADomaine,
                              bool ALeVerrouillageEstActif, bool AAvecHistorique, uint32_t AMotifAnnulation);
// ANombreEnErreur: the courses the array result lists in error.
bool SupprimerCoursTableauParService(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                                     TypeDomaine ADomaine, bool ALeVerrouillageEstActif, bool AAvecHistorique,
                                     uint32_t AMotifAnnulation, int32_t& ANombreEnErreur);

// While compaction is suspended, or without a service, or when it raises: the course
// unchanged; otherwise the first number CompacterTableau gives for it.
uint32_t CompacterCours(const TContexteAppel& AContexte, uint32_t ACours);
// The same for an array: the input unchanged while suspended, without a service or when
// it raises; empty for an empty input.
void CompacterCoursTableau(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                           TCardinalDynArray& AResultat);
// Tells the batch event, then compacts every parent course of the base.
void CompacterTousLesCoursPeres(const TContexteAppel& AContexte);
// True when the split reported no error; False without a service or when it raises.
bool FractionnerCoursParService(const TContexteAppel& AContexte, uint32_t ACours, TypeDomaine ADomaine,
                                int32_t ANombreSemaines, uint32_t& ADansFraction, uint32_t& AHorsFraction);
// The resulting courses; empty on failure, and without a call when the parameter asks
// for nothing (its four week sets empty and no positive NouvNbSeances) or no course is given.
TCardinalDynArray ModifierDomainesCoursParService(const TContexteAppel& AContexte,
                                                  const TCardinalDynArray& ACours,
                                                  const TypeParamModifExistenceCours& AParam,
                                                  bool AAvecHistorique, uint32_t AMotifAnnulation);
// The number of courses changed; 0 on failure.
int32_t ModifierDomaineRessourceParService(const TContexteAppel& AContexte, const TCardinalDynArray& ACours,
                                           uint32_t ARessource, const TypeParamModifDomaineRessource& AParam);
// With the resource's protection tested; True with ANumeroCree set when the relation exists.
bool CreerRelationCoursParService(const TContexteAppel& AContexte, uint32_t ACours, uint32_t ARessource,
                                  TypeDomaine ADomaine, uint32_t& ANumeroCree);
// ARelation is the number CreerRelationCoursParService gave in ANumeroCree, not that of a course;
// both are uint32_t, so a mix-up compiles.
bool ModifierRelationCoursParService(const TContexteAppel& AContexte, uint32_t ARelation,
                                     TypeDomaine ADomaine);
// Needs the relation's number. A caller that knows only the course and the resource should use the
// next function, which has no flag for the children.
bool SupprimerRelationCoursParService(const TContexteAppel& AContexte, uint32_t ARelation,
                                      bool AAussiLesFils);
// ACours and ARessource are of one plain type, course first. Exchanged, they would designate an
// unrelated course and resource without any compile error.
bool SupprimerRelationCoursPourRessourceParService(const TContexteAppel& AContexte, uint32_t ACours,
                                                   uint32_t ARessource);
// For one course only; for many, ModifierAppelObligTableau on the service takes the array in one
// call instead of one call per course.
bool ModifierAppelObligParService(const TContexteAppel& AContexte, uint32_t ACours, bool AAppelOblig);

// The compaction of ABase's courses, suspended while an operation that moves many of them
// runs (it compacts them at its end); the suspensions nest. State of the base: another
// base's compaction goes on.
void SuspendreCompactageCours(TBaseXi& ABase);
// Never below zero.
void ReprendreCompactageCours(TBaseXi& ABase);
// Asks about one base only, so pass the base whose courses are about to be compacted. It stays
// True until the outermost suspension ends, not merely the latest one.
bool CompactageCoursSuspendu(const TBaseXi& ABase);
// Gives the depth where the function above gives only yes or no. From 0, two nested guards bring
// it to 2; the inner one ending leaves 1, still suspended, and the outer one ending brings 0.
int32_t NiveauSuspensionCompactageCours(const TBaseXi& ABase);

// Keeps the automatic compaction of courses suspended for a scope, on every way out.
class TSuspensionCompactageCours {
public:
    // Suspends in the body, once FBase is bound. If SuspendreCompactageCours raised, the object
    // would not count as constructed and its destructor would not run, so no resumption is made
    // without its suspension. Give the guard a name: an unnamed temporary is destroyed at the end
    // of its statement and would protect nothing after it.
    explicit TSuspensionCompactageCours(TBaseXi& ABase) : FBase(ABase) { SuspendreCompactageCours(FBase); }
    // Runs on a return and while an exception unwinds the stack, which keeps the pair complete.
    // ReprendreCompactageCours must not raise: a destructor is noexcept by default, so an
    // exception leaving it ends the program. A final compaction belongs after this point, because
    // CompacterCours called while the guard still lives gives the course back unchanged.
    ~TSuspensionCompactageCours() { ReprendreCompactageCours(FBase); }
    // A copy would resume a second time for a single suspension. With an outer and an inner guard
    // the level is 2; a copy of the inner one would take it to 0 when both end, and compaction
    // would start again while the outer operation is still running.
    TSuspensionCompactageCours(const TSuspensionCompactageCours&) = delete;
    // Assignment could not move the suspension to another base anyway, since a reference member
    // cannot be rebound. With both operations deleted no move is generated either, so the guard
    // stays tied to the scope that made it.
    TSuspensionCompactageCours& operator=(const TSuspensionCompactageCours&) = delete;

private:
    // A reference that owns nothing: the base must outlive the guard, whose destructor still uses
    // it.
    TBaseXi& FBase;
};

}  // namespace orv
