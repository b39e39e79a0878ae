// The remote service interfaces of what the courses carry beside the course service:
// cancellations, room-booking requests, groupings, course models. Each is known by its GUID
// (model/interfaces/ServicesPlanning.h holds their identity table).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/TablesNumerotees.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"
#include "model/planning/DemandeReservation.h"

namespace orv {

struct TypeMotifAbsence;
class TFluxSerialisable;

// What can be done to a cancelled course's record: change its motif, cut its link to the course,
// delete it, or make a course from it. The methods are pure, so an implementation has to supply
// them all. The virtual base leaves a class that implements several services with a single
// IInterface part.
struct IServiceAnnulationCours : virtual IInterface {
    // The descriptor carries this identity, so an interface written by copying this one needs a
    // GUID of its own, or the two could not be told apart.
    ORV_INTERFACE_ID("{AF93A5AB-E19B-4D96-BC15-DC98FAA87924}");
    // Counts the virtual methods below, which are also the ORV_METHODE entries of the descriptor:
    // 6 in both places. Adding or removing a method means changing all three together.
    static constexpr int32_t NombreMethodes = 6;
    // The two numbers belong to different tables, the cancellation first and the motif second;
    // each type names the table its number is read in.
    virtual void ModifierMotif(TNumero<TXiAnnulationCours> ANumeroAnnulationCours,
                               TNumero<TXiMotifAnnulation> ANumeroMotif) = 0;
    // No course number is passed: the cancellation alone identifies the link to cut.
    virtual void SupprimerLienCours(TNumero<TXiAnnulationCours> ANumeroAnnulationCours) = 0;
    // Answers the array result under its option, as the other array methods do.
    virtual Ref<IResultat> ModifierMotifTableau(
        const TTableauNumeros<TXiAnnulationCours>& ATableauAnnulations,
        TNumero<TXiMotifAnnulation> ANumeroMotif, TypeOptionOperationTableau AOption) = 0;
    // With neither a result nor an output parameter, a refusal can reach the caller only as an
    // exception.
    virtual void Supprimer(TNumero<TXiAnnulationCours> ANumeroAnnulationCours) = 0;
    // The array form of Supprimer: one option governs the whole list, and the outcome comes back
    // as a result object instead of nothing.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiAnnulationCours>& ATableauAnnulations,
                                            TypeOptionOperationTableau AOption) = 0;
    // The new course's number comes back through ANumeroCours, apart from the returned result,
    // which is why the descriptor marks that name with "out".
    virtual Ref<IResultat> CreerCours(TNumero<TXiAnnulationCours> ANumeroAnnulationCours,
                                      TypeDomaine ADomaineCreation, TNumero<TXiCours>& ANumeroCours) = 0;
};
// One entry for each virtual method, in the order of declaration, with the parameter names in
// order too; "out " precedes those taken by non-const reference. Outside the defining sources the
// macro drops this whole list, so a mistake in an entry shows only when one of those sources is
// compiled.
ORV_INTERFACE_HORS_LIGNE(IServiceAnnulationCours, nullptr,
                         ORV_METHODE(ModifierMotif, "ANumeroAnnulationCours", "ANumeroMotif"),
                         ORV_METHODE(SupprimerLienCours, "ANumeroAnnulationCours"),
                         ORV_METHODE(ModifierMotifTableau, "ATableauAnnulations", "ANumeroMotif", "AOption"),
                         ORV_METHODE(Supprimer, "ANumeroAnnulationCours"),
                         ORV_METHODE(SupprimerTableau, "ATableauAnnulations", "AOption"),
                         ORV_METHODE(CreerCours, "ANumeroAnnulationCours", "ADomaineCreation",
                                     "out ANumeroCours"));
// Room-booking requests: made by a teacher or a user for a course, answered by their
// recipients. Slot order is the wire's.
struct IServiceDemandeReservation : virtual IInterface {
    // Unlike the neighbouring services, this one gives its methods default bodies, so an
    // implementation can override just the operations it offers and still be instantiated.
    // Parameter names are commented out where the default body does not use them, and the
    // descriptor's strings repeat those names.
    ORV_INTERFACE_ID("{37171724-D6A3-4923-8BB5-2DC4B572ABD8}");
    // Covers the default-bodied methods as well: an operation that an implementation does not
    // offer still keeps its slot, so the count stays 12 for every implementation.
    static constexpr int32_t NombreMethodes = 12;
    // Each method raises ENotSupportedException unless the implementation offers it.
    // One request per room asked for (rooms ascending), on one new course holding the other
    // resources; ANumeroCree is the lowest request made.
    virtual void CreerSansCourExistant(
        TypeDemandeurDemandeReservation /*AGenreDemandeur*/, uint32_t /*ANumeroDemandeur*/,
        int32_t /*ADureeDemande*/, TypeDomaine /*ADomaineDemande*/, TNumero<TXiMatiere> /*ANumeroMatiere*/,
        TNumero<TXiSite> /*ANumeroSite*/, TNumero<TXiCalendrier> /*ANumeroCalendrier*/,
        TColor /*ACouleurMatiere*/, TypeGenreCalendrier /*APeriodeCalendrier*/,
        TNumero<TXiTypologieCours> /*ANumeroTypologie*/, int32_t /*AEffectif*/, int32_t /*APlace*/,
        TypeEtatLorsDemande /*AEtatLorsDemande*/, const TTableauNumeros<TXiRessource>& /*ATableauRessource*/,
        const TTableauNumeros<TXiRessource>& /*ATableauRessourceProbleme*/,
        const TTableauNumeros<TXiSousFamille>& /*ATableauSousFamille*/,
        const QString& /*ACommentaireDemandeur*/, TNumero<TXiCours>& ANumeroCoursCree,
        TNumero<TXiDemandeReservation>& ANumeroCree) {
        // Both outputs are set to 0 before the throw, so a caller that catches the exception does
        // not read an old number as a new course or request.
        ANumeroCoursCree = 0;
        ANumeroCree = 0;
        // The exception carries the method's own name, which tells the caller which operation is
        // missing; a renamed method needs its string changed too.
        throw ENotSupportedException(u"CreerSansCourExistant"_qs);
    }
    // One request per room on the existing course; ANumeroCree is the last made.
    virtual void CreerAvecCoursExistant(TypeDemandeurDemandeReservation /*AGenreDemandeur*/,
                                        uint32_t /*ANumeroDemandeur*/, TNumero<TXiCours> /*ANumeroCours*/,
                                        TypeDomaine /*ADomaineDemande*/, TNumero<TXiSite> /*ANumeroSite*/,
                                        TNumero<TXiCalendrier> /*ANumeroCalendrier*/,
                                        TypeGenreCalendrier /*APeriodeCalendrier*/, uint32_t /*AEffectif*/,
                                        TypeEtatLorsDemande /*AEtatLorsDemande*/,
                                        const TTableauNumeros<TXiRessource>& /*ATableauSalle*/,
                                        const TTableauNumeros<TXiSousFamille>& /*ATableauSousFamille*/,
                                        const QString& /*ACommentaireDemandeur*/,
                                        TNumero<TXiDemandeReservation>& ANumeroCree) {
        // Cleared first for the same reason as in CreerSansCourExistant. There is a single output
        // here, since the course already exists and its number is an input.
        ANumeroCree = 0;
        throw ENotSupportedException(u"CreerAvecCoursExistant"_qs);
    }
    // A course picture of these four values, unchecked; answers nil.
    virtual Ref<IResultat> CreerHistoriqueCours(int32_t /*ADureeDemande*/,
                                                TNumero<TXiMatiere> /*ANumeroMatiere*/,
                                                TNumero<TXiTypologieCours> /*ANumeroTypologie*/,
                                                int32_t /*APlace*/,
                                                TNumero<TXiDemandeReservationHistoriqueCours>& ANumeroCree) {
        // This number is what CreerRelationReservationHistoriqueCoursRessource takes as its first
        // argument, so the picture has to be created before resources are attached to it.
        ANumeroCree = 0;
        throw ENotSupportedException(u"CreerHistoriqueCours"_qs);
    }
    // Raises EExceptionArticleInexistant when the picture or the resource is not a row;
    // answers nil.
    virtual Ref<IResultat> CreerRelationReservationHistoriqueCoursRessource(
        TNumero<TXiDemandeReservationHistoriqueCours> /*ANumeroDemandeReservationHistoriqueCours*/,
        TNumero<TXiRessource> /*ANumeroRessource*/, TypeDomaine /*ADomaineRessource*/,
        TNumero<TXiRelationDemandeReservationHistoriqueCoursRessource>& ANumeroCree) {
        // The new relation's number. The resource's domain is given with each relation, so two
        // resources of one picture can carry different domains.
        ANumeroCree = 0;
        throw ENotSupportedException(u"CreerRelationReservationHistoriqueCoursRessource"_qs);
    }
    // Users and groups come in two arrays because their numbers belong to two tables: 7 in the
    // first names a user's copy, 7 in the second a group's. The one option applies to the whole
    // call.
    virtual Ref<IResultat> AjouterDestinatairesTableau(
        const TTableauNumeros<TXiDemandeReservation>& /*ATableauDemandeReservation*/,
        const TTableauNumeros<TXiCopieUtilisateur>& /*ATableauCopieUtilisateur*/,
        const TTableauNumeros<TXiCopieGroupeUtilisateur>& /*ATableauCopieGroupeUtilisateur*/,
        TypeOptionOperationTableau /*AOption*/) {
        throw ENotSupportedException(u"AjouterDestinatairesTableau"_qs);
    }
    // Takes the same four arguments as AjouterDestinatairesTableau, so recipients are named by
    // user or group here, not by the number of their relation row.
    virtual Ref<IResultat> SupprimerDestinatairesTableau(
        const TTableauNumeros<TXiDemandeReservation>& /*ATableauDemandeReservation*/,
        const TTableauNumeros<TXiCopieUtilisateur>& /*ATableauCopieUtilisateur*/,
        const TTableauNumeros<TXiCopieGroupeUtilisateur>& /*ATableauCopieGroupeUtilisateur*/,
        TypeOptionOperationTableau /*AOption*/) {
        throw ENotSupportedException(u"SupprimerDestinatairesTableau"_qs);
    }
    // Each request's state set in turn; ANombreCoursProbleme counts the requests whose
    // course could not be deleted.
    virtual Ref<IResultat> ModifierEtatDemandeTableau(
        const TTableauNumeros<TXiDemandeReservation>& /*ATableauDemandeReservation*/,
        TypeEtatDemandeReservation /*AEtatDemande*/, TNumero<TXiRessource> /*ANumeroDemandeurProfesseur*/,
        bool /*AAvecSupprDuCoursPourAnnulation*/, int32_t& ANombreCoursProbleme, bool /*AOnForce*/,
        TypeOptionOperationTableau /*AOption*/) {
        // This output sits among the inputs, fifth of seven parameters, and the descriptor must
        // keep its "out" entry at that same place. Cleared to 0, it reports no problem course when
        // the operation is not offered.
        ANombreCoursProbleme = 0;
        throw ENotSupportedException(u"ModifierEtatDemandeTableau"_qs);
    }
    // No room is passed, so the rooms to copy have to come from the requests themselves.
    // AjouterSalleDansCoursAssocie is the form in which the caller names the room.
    virtual Ref<IResultat> CopierSallesDansCoursAssociePourTableau(
        const TTableauNumeros<TXiDemandeReservation>& /*ATableauDemandeReservation*/,
        TypeOptionOperationTableau /*AOption*/) {
        throw ENotSupportedException(u"CopierSallesDansCoursAssociePourTableau"_qs);
    }
    // The flag is spelled AOnforce here and AOnForce in ModifierEtatDemandeTableau; the
    // descriptor's strings follow each spelling, so a change to one has to be made in both places.
    virtual Ref<IResultat> SupprimerTableau(
        const TTableauNumeros<TXiDemandeReservation>& /*ATableauDemandeReservation*/, bool /*AOnforce*/,
        TypeOptionOperationTableau /*AOption*/) {
        throw ENotSupportedException(u"SupprimerTableau"_qs);
    }
    // Removes one recipient by the number of its relation row, where SupprimerDestinatairesTableau
    // works from requests, users and groups. It returns no result, so a failure shows only as an
    // exception.
    virtual void SupprimerDemandeReservationDestinataire(
        TNumero<
            TXiRelationDemandeReservationDestinataire> /*ANumeroRelationDemandeReservationDestinataire*/) {
        throw ENotSupportedException(u"SupprimerDemandeReservationDestinataire"_qs);
    }
    // One text serves every request of the list; giving different motifs to different requests
    // takes one call for each motif.
    virtual Ref<IResultat> ModifierMotifTransfertTableau(
        const TTableauNumeros<TXiDemandeReservation>& /*ATableauDemandeReservation*/,
        const QString& /*AMotifTransfert*/, TypeOptionOperationTableau /*AOption*/) {
        throw ENotSupportedException(u"ModifierMotifTransfertTableau"_qs);
    }
    // Answers nil.
    virtual Ref<IResultat> AjouterSalleDansCoursAssocie(
        TNumero<TXiDemandeReservation> /*ANumeroDemandeReservation*/, TNumero<TXiRessource> /*ANumeroSalle*/,
        TypeDomaine /*ADomaine*/, bool /*AAffectationPartielle*/) {
        // One request and one room for each call, with the domain stated by the caller; adding
        // three rooms therefore takes three calls.
        throw ENotSupportedException(u"AjouterSalleDansCoursAssocie"_qs);
    }
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceDemandeReservation, nullptr,
    ORV_METHODE(CreerSansCourExistant, "AGenreDemandeur", "ANumeroDemandeur", "ADureeDemande", "ADomaineDemande", "ANumeroMatiere", "ANumeroSite", "ANumeroCalendrier", "ACouleurMatiere", "APeriodeCalendrier", "ANumeroTypologie", "AEffectif", "APlace", "AEtatLorsDemande", "ATableauRessource", "ATableauRessourceProbleme", "ATableauSousFamille", "ACommentaireDemandeur", "out ANumeroCoursCree", "out ANumeroCree"),
    ORV_METHODE(CreerAvecCoursExistant, "AGenreDemandeur", "ANumeroDemandeur", "ANumeroCours", "ADomaineDemande", "ANumeroSite", "ANumeroCalendrier", "APeriodeCalendrier", "AEffectif", "AEtatLorsDemande", "ATableauSalle", "ATableauSousFamille", "ACommentaireDemandeur", "out ANumeroCree"),
    ORV_METHODE(CreerHistoriqueCours, "ADureeDemande", "ANumeroMatiere", "ANumeroTypologie", "APlace", "out ANumeroCree"),
    ORV_METHODE(CreerRelationReservationHistoriqueCoursRessource, "ANumeroDemandeReservationHistoriqueCours", "ANumeroRessource", "ADomaineRessource", "out ANumeroCree"),
    ORV_METHODE(AjouterDestinatairesTableau, "ATableauDemandeReservation", "ATableauCopieUtilisateur", "ATableauCopieGroupeUtilisateur", "AOption"),
    ORV_METHODE(SupprimerDestinatairesTableau, "ATableauDemandeReservation", "ATableauCopieUtilisateur", "ATableauCopieGroupeUtilisateur", "AOption"),
    ORV_METHODE(ModifierEtatDemandeTableau, "ATableauDemandeReservation", "AEtatDemande", "ANumeroDemandeurProfesseur", "AAvecSupprDuCoursPourAnnulation", "out ANombreCoursProbleme", "AOnForce", "AOption"),
    ORV_METHODE(CopierSallesDansCoursAssociePourTableau, "ATableauDemandeReservation", "AOption"),
    ORV_METHODE(SupprimerTableau, "ATableauDemandeReservation", "AOnforce", "AOption"),
    ORV_METHODE(SupprimerDemandeReservationDestinataire, "ANumeroRelationDemandeReservationDestinataire"),
    ORV_METHODE(ModifierMotifTransfertTableau, "ATableauDemandeReservation", "AMotifTransfert", "AOption"),
    ORV_METHODE(AjouterSalleDansCoursAssocie, "ANumeroDemandeReservation", "ANumeroSalle", "ADomaine", "AAffectationPartielle"));
// clang-format on
// The labels of course groupings, eight characters at most.
struct IServiceRegroupementCours : virtual IInterface {
    // A grouping can be created and deleted but not renamed through this interface: another label
    // means another row, with another number.
    ORV_INTERFACE_ID("{A9AA6288-26C4-43BF-BE7E-E79E042BC4C3}");
    static constexpr int32_t NombreMethodes = 2;
    // The parameter's type does not hold the eight-character limit: a ninth character can be
    // passed, and dealing with it falls to the implementation.
    virtual void Creer(const QString& ANom, TNumero<TXiRegroupementCours>& ANumeroCree) = 0;
    // Takes the number that Creer gave in ANumeroCree, not the label.
    virtual void Supprimer(TNumero<TXiRegroupementCours> ANumeroRegroupementCours) = 0;
};
// Two entries for two methods, in the order of the declarations; only the created number is an
// output.
ORV_INTERFACE_HORS_LIGNE(IServiceRegroupementCours, nullptr, ORV_METHODE(Creer, "ANom", "out ANumeroCree"),
                         ORV_METHODE(Supprimer, "ANumeroRegroupementCours"));
// The course models: named sets of course settings, their sub-families, and the users
// and user groups a protected model is reserved to.
struct IServiceModeleCours : virtual IInterface {
    // A model is built in steps: Creer gives its number, then each setting has its own method
    // taking that number first. A sequence that stops halfway therefore leaves a model with only
    // part of its settings changed.
    ORV_INTERFACE_ID("{B86A02F0-B0EA-4196-9C67-0BDAC9446542}");
    // With this many methods an omission is easy to miss: the 21 covers the creation, the 17
    // single-model changes, the array change of owner and the two deletions.
    static constexpr int32_t NombreMethodes = 21;
    // Only the name is given at creation; the other settings are reached through the methods
    // below, once ANumeroCree is known.
    virtual void Creer(const QString& ANomModele, TNumero<TXiModeleCours>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiModeleCours> ANumeroModeleCours, const QString& ANomModele) = 0;
    // The owner is a row of the planning's table of users' copies, so its number is to be read
    // there and not in the users base.
    virtual void ModifierProprietaire(TNumero<TXiModeleCours> ANumeroModeleCours,
                                      TNumero<TXiCopieUtilisateur> ANumeroProprietaire) = 0;
    // Gives the same owner to every model of the list, under one option; different owners need
    // separate calls.
    virtual Ref<IResultat> ModifierProprietaireTableau(
        const TTableauNumeros<TXiModeleCours>& ATableauModelesCours,
        TNumero<TXiCopieUtilisateur> ANumeroProprietaire, TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierTypologieCours(TNumero<TXiModeleCours> ANumeroModeleCours,
                                        TNumero<TXiTypologieCours> ANumeroTypologie) = 0;
    // The status is an enumerated value, not a yes or no like the two settings that follow.
    virtual void ModifierStatutExportSemravel(TNumero<TXiModeleCours> ANumeroModeleCours,
                                              TypeStatusExportationSemravel AStatut) = 0;
    virtual void ModifierRespectDesPauses(TNumero<TXiModeleCours> ANumeroModeleCours,
                                          bool ARespectDesPauses) = 0;
    virtual void ModifierPresenceObligatoire(TNumero<TXiModeleCours> ANumeroModeleCours,
                                             bool APresenceObligatoire) = 0;
    virtual void ModifierPonderation(TNumero<TXiModeleCours> ANumeroModeleCours,
                                     TNumero<TXiPonderation> ANumeroPonderation) = 0;
    virtual void ModifierSiteCours(TNumero<TXiModeleCours> ANumeroModeleCours,
                                   TNumero<TXiSite> ANumeroSite) = 0;
    // The count is unsigned: a caller holding -1 in a signed variable would send 4294967295, so a
    // negative value has to be dealt with before the call.
    virtual void ModifierEffectif(TNumero<TXiModeleCours> ANumeroModeleCours, uint32_t AEffectif) = 0;
    // The headings are passed as sub-family numbers. It takes an option as the array methods do,
    // but the array belongs to one model and nothing is returned, so the caller gets no result
    // object to examine.
    virtual void ModifierRubriques(TNumero<TXiModeleCours> ANumeroModeleCours,
                                   const TTableauNumeros<TXiSousFamille>& ASousFamilles,
                                   TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierMemoCours(TNumero<TXiModeleCours> ANumeroModeleCours, const QString& AMemo) = 0;
    // Both lists of places travel in the same call and no argument means "leave as it is", so a
    // caller changing only one list has to supply the other as well.
    virtual void ModifierIndisposEtVoeux(TNumero<TXiModeleCours> ANumeroModeleCours,
                                         const TIntegerDynArray& APlacesIndispos,
                                         const TIntegerDynArray& APlacesVoeux) = 0;
    virtual void ModifierProtectionCours(TNumero<TXiModeleCours> ANumeroModeleCours,
                                         TypeProtectionAcces AProtection) = 0;
    // The number is a plain integer because its table depends on AGenreAdministre: the same 7 can
    // name a user or a group. The two arguments must therefore be chosen together.
    virtual void AjouterAdministre(TNumero<TXiModeleCours> ANumeroModeleCours,
                                   TypeGenreAdministre AGenreAdministre, uint32_t ANumeroAdministre) = 0;
    // Needs the same kind and number as were given to AjouterAdministre; the number alone does not
    // say whom to remove.
    virtual void EnleverAdministre(TNumero<TXiModeleCours> ANumeroModeleCours,
                                   TypeGenreAdministre AGenreAdministre, uint32_t ANumeroAdministre) = 0;
    virtual void ModifierAccesLimiteUtilProfil(TNumero<TXiModeleCours> ANumeroModeleCours,
                                               bool AAccesLimiteUtilProfil) = 0;
    // Sets two things at once, whether the course is mobile and how it is split, so changing one
    // means passing the current value of the other.
    virtual void ModifierPlacement(TNumero<TXiModeleCours> ANumeroModeleCours, bool ACoursMobile,
                                   TypeGenreFractionnement AFractionnement) = 0;
    virtual void Supprimer(TNumero<TXiModeleCours> ANumeroModeleCours) = 0;
    // Takes a list and an option and answers a result object, where Supprimer takes one model and
    // can signal a refusal only by an exception.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiModeleCours>& ATableauModelesCours,
                                            TypeOptionOperationTableau AOption) = 0;
};
// The 21 entries keep the order of the declarations. Creer has the only output of this interface,
// so it alone carries an "out " name.
ORV_INTERFACE_HORS_LIGNE(
    IServiceModeleCours, nullptr, ORV_METHODE(Creer, "ANomModele", "out ANumeroCree"),
    ORV_METHODE(ModifierNom, "ANumeroModeleCours", "ANomModele"),
    ORV_METHODE(ModifierProprietaire, "ANumeroModeleCours", "ANumeroProprietaire"),
    ORV_METHODE(ModifierProprietaireTableau, "ATableauModelesCours", "ANumeroProprietaire", "AOption"),
    ORV_METHODE(ModifierTypologieCours, "ANumeroModeleCours", "ANumeroTypologie"),
    ORV_METHODE(ModifierStatutExportSemravel, "ANumeroModeleCours", "AStatut"),
    ORV_METHODE(ModifierRespectDesPauses, "ANumeroModeleCours", "ARespectDesPauses"),
    ORV_METHODE(ModifierPresenceObligatoire, "ANumeroModeleCours", "APresenceObligatoire"),
    ORV_METHODE(ModifierPonderation, "ANumeroModeleCours", "ANumeroPonderation"),
    ORV_METHODE(ModifierSiteCours, "ANumeroModeleCours", "ANumeroSite"),
    ORV_METHODE(ModifierEffectif, "ANumeroModeleCours", "AEffectif"),
    ORV_METHODE(ModifierRubriques, "ANumeroModeleCours", "ASousFamilles", "AOption"),
    ORV_METHODE(ModifierMemoCours, "ANumeroModeleCours", "AMemo"),
    ORV_METHODE(ModifierIndisposEtVoeux, "ANumeroModeleCours", "APlacesIndispos", "APlacesVoeux"),
    ORV_METHODE(ModifierProtectionCours, "ANumeroModeleCours", "AProtection"),
    ORV_METHODE(AjouterAdministre, "ANumeroModeleCours", "AGenreAdministre", "ANumeroAdministre"),
    ORV_METHODE(EnleverAdministre, "ANumeroModeleCours", "AGenreAdministre", "ANumeroAdministre"),
    ORV_METHODE(ModifierAccesLimiteUtilProfil, "ANumeroModeleCours", "AAccesLimiteUtilProfil"),
    ORV_METHODE(ModifierPlacement, "ANumeroModeleCours", "ACoursMobile", "AFractionnement"),
    ORV_METHODE(Supprimer, "ANumeroModeleCours"),
    ORV_METHODE(SupprimerTableau, "ATableauModelesCours", "AOption"));

}  // namespace orv
