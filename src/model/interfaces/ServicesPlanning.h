// Identity of the remote service interfaces of the planning tables: each is known by its
// GUID, by which any part of the server reaches the implementation registered in a base's
// proxy list (ServiceLocal, model/interfaces/AppelLocal.h). Each interface is declared here
// once, with the methods its service or its local callers need so far, in slot order.
// NombreMethodes is the count of its own methods (after the three of IInterface) that its
// descriptor will list, in slot order; each descriptor gains its methods with the service
// that implements them.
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
#include "model/parameters/GenreRessource.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Absences.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/GenreDisponibilite.h"
#include "model/planning/GenreVerification.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"
#include "model/reference/EspacePointNet.h"
#include "model/reference/ListesPersonnes.h"
#include "model/users/Administre.h"
#include "model/values/RessourceEx.h"
#include "model/values/TypesHttp.h"

namespace orv {

// A forward declaration is enough because IServiceMotifAbsence takes the record by reference; code
// that builds or reads one needs its full definition.
struct TypeMotifAbsence;
// Streams appear in these signatures as pointers or references to pointers, so the class need not
// be complete here. Implementations and callers that read, write or delete one do need its header.
class TFluxSerialisable;

// The descriptor of an interface whose methods its service has not declared yet; the
// service replaces it with ORV_INTERFACE and its methods.
#define ORV_INTERFACE_SANS_METHODES(I)                                 \
    inline const ::orv::TInterfaceDesc& orvDescInterface(I*) {         \
        static const ::orv::TInterfaceDesc d{#I, I::IID, nullptr, {}}; \
        return d;                                                      \
    }                                                                  \
    static_assert(true)

// One row of the identity table.
struct TypeIdentiteInterfaceService {
    // The identity rows fill this with a string literal, so the pointer stays valid for the whole
    // program and must not be freed.
    const char* Nom;  // "IServiceCalendrier"
    // Taken from the interface's own IID constant, not retyped in the table, so the row and the
    // declaration cannot drift apart.
    TGUID IID;
    // Methods inherited from another service interface are not included: the row of IServiceEntete
    // says 2 although its parent adds 22, and the row of IServiceClasse says 3 although its
    // descriptor places 60 resource methods before them.
    int32_t NombreMethodes;  // own methods; -1 where the implementing service fixes it
    // Whether the server itself reaches the service in process (ServiceLocal); the others
    // are called by clients only.
    bool AvecGetter;
    // A function instead of a reference, so the descriptor is obtained when it is asked for and
    // the row itself remains a plain constant. The reference it answers belongs to the descriptor;
    // the caller does not free it.
    const TInterfaceDesc& (*Descripteur)();  // empty until the implementing service declares its methods
};

// The interfaces declared with the planning tables.
// The base's documents kept as files beside it, each with its row of the external-files
// table. Streams given are read from their start; an out stream is a new object the
// caller owns.
struct IServiceFichierExterne : virtual IInterface {
    // The identity row copies this GUID and the proxy list is searched by it. Changing one digit
    // makes a different interface to any peer that still holds the old value, even if the methods
    // stay the same.
    ORV_INTERFACE_ID("{44463C4F-FEC3-44CD-BB37-4CEAABCFACB1}");
    // Fifteen virtual methods below and fifteen ORV_METHODE entries in the descriptor, in the same
    // order. Adding a method touches all three places: the declaration, this count and the
    // descriptor list. Inserting one in the middle would shift the slots of the methods after it.
    static constexpr int32_t NombreMethodes = 15;
    // The content comes from AStream and the number of the new row goes back through ANumeroCree.
    // The method is void, so a failure can reach the caller only as an exception, and ANumeroCree
    // should not be used after one.
    virtual void CreerFichier(const QString& ANomFichierRelatif, uint32_t AGenre, TFluxSerialisable* AStream,
                              uint32_t& ANumeroCree) = 0;
    // No stream here: the size and the checksum come from the caller, who must already know them.
    // ATaille is 64 bits wide, so a file larger than 4,294,967,295 bytes can still be described,
    // unlike the row numbers, which are 32 bits.
    virtual void CreerEnregistrement(const QString& ANomFichierRelatif, uint32_t AGenre, int64_t ATaille,
                                     const QString& ACheckSum, uint32_t& ANumeroCree) = 0;
    // Has exactly the parameter types of CreerFichier, so the compiler cannot tell a call meant
    // for the other one. Only the method's name and its slot separate the two.
    virtual void CreerEnregistrementFichier(const QString& ANomFichierRelatif, uint32_t AGenre,
                                            TFluxSerialisable* AStream, uint32_t& ANumeroCree) = 0;
    // Works from a row number and a new relative name; the old name is not asked for.
    // RenommerFichierPhysique is the counterpart that takes both names and no row.
    virtual void ModifierNomFichier(uint32_t ANumeroFichierExterne, const QString& ANomFichierRelatif) = 0;
    // AFichierPhysiqueSeulement has no default, so each caller must decide on the scope of the
    // replacement. IServiceLettreTypeCP::ModifierStreamFichier passes the same flag for a
    // template's document.
    virtual void ModifierFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream,
                                 bool AFichierPhysiqueSeulement) = 0;
    // Answers a bool where its neighbours return nothing, so there are two outcomes short of an
    // exception and the caller has to look at the value instead of assuming the change was made.
    virtual bool ModifierEnregistrement(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream) = 0;
    // Identifies the file by its old relative name and its kind, with no row number. A caller that
    // also wants the table to follow has ModifierNomFichier for the row.
    virtual bool RenommerFichierPhysique(const QString& AAncienFichierRelatif,
                                         const QString& ANouveauFichierRelatif, uint32_t AGenre) = 0;
    // Takes the row whose file is missing. Nothing comes back, so the caller learns what was done
    // by reading the table again.
    virtual void GestionFichierPhysiqueAbsent(uint32_t ANumeroFichierExterne) = 0;
    // AAccepteFichierPhysiqueAbsent lets the caller say beforehand whether a missing file is
    // acceptable. SupprimerFichierPhysique has no such flag and answers a bool instead.
    virtual void SupprimerFichier(uint32_t ANumeroFichierExterne, bool AAccepteFichierPhysiqueAbsent) = 0;
    // The bool is the only normal way to learn the outcome; ignoring it hides the difference
    // between the two cases the service distinguishes.
    virtual bool SupprimerFichierPhysique(uint32_t ANumeroFichierExterne) = 0;
    // Three deletions take a row number in this interface: this one, SupprimerFichier and
    // SupprimerFichierPhysique. They are separate slots with different signatures, so choose by
    // what must go, the row or the file.
    virtual void SupprimerArticle(uint32_t ANumeroFichierExterne) = 0;
    // No argument names the files, so the implementation itself must decide which ones are
    // obsolete; the caller cannot narrow the choice.
    virtual void SupprimerFichiersObsoletes() = 0;
    // Like RollBack it has no parameter: the information it drops is state kept by the
    // implementation between calls. Once it is gone, a later RollBack has nothing from before this
    // call to work with.
    virtual void SupprimerRollBackInformations() = 0;
    // What is undone comes from information the implementation has kept, not from the caller. Call
    // it before SupprimerRollBackInformations if the earlier operations are to be taken back.
    virtual void RollBack() = 0;
    // The pointer is passed by reference so that the service can set it. Any pointer the variable
    // held before the call is overwritten, so do not pass one that still owns a stream.
    virtual void GetStreamFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable*& AStream) = 0;
};
// The null second argument says that no parent service interface comes first; compare
// IServiceEntete, which gives one. The strings are the parameters' names in declaration order, and
// "out " marks those through which the service answers.
ORV_INTERFACE(IServiceFichierExterne, nullptr,
              ORV_METHODE(CreerFichier, "ANomFichierRelatif", "AGenre", "AStream", "out ANumeroCree"),
              ORV_METHODE(CreerEnregistrement, "ANomFichierRelatif", "AGenre", "ATaille", "ACheckSum",
                          "out ANumeroCree"),
              ORV_METHODE(CreerEnregistrementFichier, "ANomFichierRelatif", "AGenre", "AStream",
                          "out ANumeroCree"),
              ORV_METHODE(ModifierNomFichier, "ANumeroFichierExterne", "ANomFichierRelatif"),
              ORV_METHODE(ModifierFichier, "ANumeroFichierExterne", "AStream", "AFichierPhysiqueSeulement"),
              ORV_METHODE(ModifierEnregistrement, "ANumeroFichierExterne", "AStream"),
              ORV_METHODE(RenommerFichierPhysique, "AAncienFichierRelatif", "ANouveauFichierRelatif",
                          "AGenre"),
              ORV_METHODE(GestionFichierPhysiqueAbsent, "ANumeroFichierExterne"),
              ORV_METHODE(SupprimerFichier, "ANumeroFichierExterne", "AAccepteFichierPhysiqueAbsent"),
              ORV_METHODE(SupprimerFichierPhysique, "ANumeroFichierExterne"),
              ORV_METHODE(SupprimerArticle, "ANumeroFichierExterne"), ORV_METHODE(SupprimerFichiersObsoletes),
              ORV_METHODE(SupprimerRollBackInformations), ORV_METHODE(RollBack),
              ORV_METHODE(GetStreamFichier, "ANumeroFichierExterne", "out AStream"));
// Kept apart from IServiceFichierExterne with its own GUID, and its identity row has AvecGetter
// false: it is there for clients. The virtual base lets one class implement both interfaces while
// holding a single IInterface part.
struct IServiceFichierExterneServeur : virtual IInterface {
    // A different GUID from IServiceFichierExterne, so a caller holding one interface cannot
    // assume the other is registered in the same base.
    ORV_INTERFACE_ID("{586DBC57-E330-4A76-963C-0C97EF92B4DD}");
    // One method, which still needs its count: the identity row reads it from here.
    static constexpr int32_t NombreMethodes = 1;
    // Same parameters as IServiceFichierExterne::GetStreamFichier, and the same rule: the stream
    // is a new object that the caller owns and must release.
    virtual void GetStreamFichierServeur(uint32_t ANumeroFichierExterne, TFluxSerialisable*& AStream) = 0;
};
// The name in the descriptor ends in Serveur, as in the C++ method, so the two stream getters
// remain distinct by name as well as by interface.
ORV_INTERFACE(IServiceFichierExterneServeur, nullptr,
              ORV_METHODE(GetStreamFichierServeur, "ANumeroFichierExterne", "out AStream"));
// Two methods of identical shape, one for each kind of parameter file of a user. Each answers a
// result object and two flags, so a caller has three things to inspect after the call.
struct IServiceFichierParametreUtilisateur : virtual IInterface {
    ORV_INTERFACE_ID("{AB9BA197-755A-493D-8F91-BEEE1D5A671B}");
    // The two deletions below; nothing here reads or writes the files' content.
    static constexpr int32_t NombreMethodes = 2;
    // The two bool references are listed in the descriptor without the "out " mark that created
    // numbers carry elsewhere. Give both variables a defined value before calling, because a
    // caller cannot tell from the signature whether they are written on every path.
    virtual Ref<IResultat> SupprimerFichierParametreUtilisateur(uint32_t ANumeroUtilisateur,
                                                                bool& AUtilisateurConnecte,
                                                                bool& AFichierInexistant) = 0;
    // Parameter for parameter the same as the method above, so a wrong call compiles; check the
    // method name when editing callers.
    virtual Ref<IResultat> SupprimerFichierParametreImpression(uint32_t ANumeroUtilisateur,
                                                               bool& AUtilisateurConnecte,
                                                               bool& AFichierInexistant) = 0;
};
// The flags' names stand here without "out ", unlike the stream and number answers of the other
// interfaces. Adding or removing the mark would alter the descriptor for both ends.
ORV_INTERFACE(IServiceFichierParametreUtilisateur, nullptr,
              ORV_METHODE(SupprimerFichierParametreUtilisateur, "ANumeroUtilisateur", "AUtilisateurConnecte",
                          "AFichierInexistant"),
              ORV_METHODE(SupprimerFichierParametreImpression, "ANumeroUtilisateur", "AUtilisateurConnecte",
                          "AFichierInexistant"));
// Import reports, each with its file content. The identity row has AvecGetter false, so this
// service is meant for clients and not for calls made inside the server.
struct IServiceRapportDImport : virtual IInterface {
    ORV_INTERFACE_ID("{A6305D13-D851-4513-B915-07D0B56EDA45}");
    // Creation, change, deletion and reading back of the stream: four slots in that order.
    static constexpr int32_t NombreMethodes = 4;
    // The label and AProduitsUtilisateurs are given here and are absent from Modifier, so through
    // this interface they are fixed once the report exists. ANumeroCree has to be read together
    // with the returned result.
    virtual Ref<IResultat> Creer(const QString& ALibelle, TDateTime ADate, uint32_t ACreateur,
                                 TFluxSerialisable* AStreamFichier, TypeProduitsMessage AProduitsUtilisateurs,
                                 uint32_t& ANumeroCree) = 0;
    // Replaces the date, the creator and the file together; there is no way here to change one of
    // them alone, so the caller must pass the current values of those it wants to keep.
    virtual Ref<IResultat> Modifier(uint32_t ANumeroRapportDImport, TDateTime ADate, uint32_t ACreateur,
                                    TFluxSerialisable* AStreamFichier) = 0;
    // Takes one report; unlike many interfaces here, this one offers no array form, so deleting
    // several takes several calls.
    virtual Ref<IResultat> Supprimer(uint32_t ANumeroRapportDImport) = 0;
    // The only method of the four that returns no result object: a failure has to be raised. The
    // stream comes back through the pointer reference.
    virtual void RecupererStreamFichier(uint32_t ANumeroRapportDImport, TFluxSerialisable*& AStream) = 0;
};
// Creer and Modifier repeat the names ADate, ACreateur and AStreamFichier for the same roles, but
// a position counts as much as a name: they are the second to fourth parameters of both.
ORV_INTERFACE(IServiceRapportDImport, nullptr,
              ORV_METHODE(Creer, "ALibelle", "ADate", "ACreateur", "AStreamFichier", "AProduitsUtilisateurs",
                          "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroRapportDImport", "ADate", "ACreateur", "AStreamFichier"),
              ORV_METHODE(Supprimer, "ANumeroRapportDImport"),
              ORV_METHODE(RecupererStreamFichier, "ANumeroRapportDImport", "out AStream"));
// The journal of automatic imports: an entry is written once and there is no method to change it,
// only to delete it by number or by age.
struct IServiceSourceImportAuto : virtual IInterface {
    ORV_INTERFACE_ID("{7043D723-6B77-44BB-A771-99DF4D63C167}");
    // One creation and two deletions.
    static constexpr int32_t NombreMethodes = 3;
    // Two dates share the type TDateTime, the import's own and the file's modification date, and
    // four texts share QString. A swap compiles, so follow the descriptor's order when editing a
    // call.
    virtual Ref<IResultat> Creer(const QString& ATypeDonnees, TDateTime ADateDImport, bool ASansErreur,
                                 int32_t ALignesOK, const QString& ACauseErreur,
                                 const QString& ACheminFichier, const QString& ANomFichier,
                                 TDateTime ADateModifFichier, TypeProduitsMessage AProduitsUtilisateurs,
                                 uint32_t& ANumeroCree) = 0;
    // Works on one data type at a time. Clearing old entries of several types takes one call for
    // each type, with its own limit date.
    virtual Ref<IResultat> SupprimerAnciennes(const QString& ATypeDonnees, TDateTime ADateLimite) = 0;
    // Deletes by the entry's own number, with no data type needed, where SupprimerAnciennes
    // selects by type and date.
    virtual Ref<IResultat> Supprimer(uint32_t ANumeroSourceImportAuto) = 0;
};
// The descriptor puts SupprimerAnciennes before Supprimer, as the virtual methods do; this is slot
// order and must not be sorted.
ORV_INTERFACE(IServiceSourceImportAuto, nullptr,
              ORV_METHODE(Creer, "ATypeDonnees", "ADateDImport", "ASansErreur", "ALignesOK", "ACauseErreur",
                          "ACheminFichier", "ANomFichier", "ADateModifFichier", "AProduitsUtilisateurs",
                          "out ANumeroCree"),
              ORV_METHODE(SupprimerAnciennes, "ATypeDonnees", "ADateLimite"),
              ORV_METHODE(Supprimer, "ANumeroSourceImportAuto"));
// Settings with a single value for the whole base: no setter takes a row number. The identity row
// has AvecGetter false, so clients are its users.
struct IServiceParametresConfiguration : virtual IInterface {
    ORV_INTERFACE_ID("{46F774AB-13AB-4AC8-BDFB-CC83F005BA1B}");
    // Eleven setters and one maintenance action, SupprimerLesJournauxInutiles.
    static constexpr int32_t NombreMethodes = 12;
    // One bool per call is the pattern of most of this interface. Two settings that must change
    // together therefore take two calls, and a failure between them leaves only the first applied
    // unless the caller groups them.
    virtual void ModifierLienSelonAutresClasses(bool ALiensSelonAutresClasses) = 0;
    // Modules and curricula are switched by one flag; they cannot be activated separately through
    // this service.
    virtual void ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) = 0;
    virtual void ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) = 0;
    virtual void ModifierActivationCFA(bool AActivationCFA) = 0;
    // A text among the flags. An empty string is a valid QString and the signature does not refuse
    // it, so what it means is up to the implementation.
    virtual void ModifierFichierRacineHTML(const QString& AFichierRacineHTML) = 0;
    virtual void ModifierGestionParEleves(bool AGestionParEleves) = 0;
    virtual void ModifierGestionDesStages(bool AGestionDesStages) = 0;
    virtual void ModifierGestionEffectif(bool AGestionEffectif) = 0;
    virtual void ModifierConserverTrace(bool AConserverTrace) = 0;
    // The count of days is unsigned, so a negative number cannot be expressed: -1 passed by
    // mistake would arrive as 4,294,967,295.
    virtual void ModifierJoursConservationJournal(uint32_t ANbJoursConservations) = 0;
    // Not a setter. It takes no number of days, so the period kept cannot be chosen by this call;
    // set it first with ModifierJoursConservationJournal.
    virtual void SupprimerLesJournauxInutiles() = 0;
    // Comes after the journal clean-up in slot order, which is why the setters are not all
    // together.
    virtual void ModifierIndicatifSMSDefaut(const QString& AIndicatifSMS) = 0;
};
// The entry without any parameter string, SupprimerLesJournauxInutiles, matches the method that
// takes no argument. The other eleven carry one name each.
ORV_INTERFACE(IServiceParametresConfiguration, nullptr,
              ORV_METHODE(ModifierLienSelonAutresClasses, "ALiensSelonAutresClasses"),
              ORV_METHODE(ModifierActivationModuleEtCursus, "AModulesEtCursusActives"),
              ORV_METHODE(ModifierSuiviModificationPageHTML, "ASuiviModificationPageHTML"),
              ORV_METHODE(ModifierActivationCFA, "AActivationCFA"),
              ORV_METHODE(ModifierFichierRacineHTML, "AFichierRacineHTML"),
              ORV_METHODE(ModifierGestionParEleves, "AGestionParEleves"),
              ORV_METHODE(ModifierGestionDesStages, "AGestionDesStages"),
              ORV_METHODE(ModifierGestionEffectif, "AGestionEffectif"),
              ORV_METHODE(ModifierConserverTrace, "AConserverTrace"),
              ORV_METHODE(ModifierJoursConservationJournal, "ANbJoursConservations"),
              ORV_METHODE(SupprimerLesJournauxInutiles),
              ORV_METHODE(ModifierIndicatifSMSDefaut, "AIndicatifSMS"));
// Settings on sites shared by the whole base. They say how changes of site are governed; the sites
// themselves are handled by IServiceSite.
struct IServiceParametresSites : virtual IInterface {
    ORV_INTERFACE_ID("{272C78B1-C2E1-415D-BADF-D8C4BB8E4FA3}");
    // Five setters, two of them working on a numbered break.
    static constexpr int32_t NombreMethodes = 5;
    // The activation is a kind, not a bool, so it can have more than two states.
    virtual void ModifierActivation(TypeGenreActivation AGenreActivation) = 0;
    // Breaks 1 to 3; any other number changes nothing.
    virtual void ModifierActivationPause(uint32_t ANumeroPause, bool AActivation) = 0;
    // The position is a separate call from the activation, so preparing a break and switching it
    // on are two steps. Breaks are numbered from 1 here, so an index counted from 0 would be one
    // short.
    virtual void ModifierPositionPause(uint32_t ANumeroPause, uint32_t APosition) = 0;
    // Teachers and students have separate maxima; a change that should apply to both needs this
    // call and the next.
    virtual void ModifierMaxChangementsProf(uint32_t AMaxChangement) = 0;
    // Same type and parameter name as the teachers' setter, so only the method name says whose
    // limit is changed.
    virtual void ModifierMaxChangementsEleves(uint32_t AMaxChangement) = 0;
};
ORV_INTERFACE(IServiceParametresSites, nullptr, ORV_METHODE(ModifierActivation, "AGenreActivation"),
              ORV_METHODE(ModifierActivationPause, "ANumeroPause", "AActivation"),
              ORV_METHODE(ModifierPositionPause, "ANumeroPause", "APosition"),
              ORV_METHODE(ModifierMaxChangementsProf, "AMaxChangement"),
              ORV_METHODE(ModifierMaxChangementsEleves, "AMaxChangement"));
// Default values and limits used for teachers' statuses, common to the base. The values of one
// particular status are set through IServiceStatutProfesseur.
struct IServiceParametresStatutProfesseur : virtual IInterface {
    ORV_INTERFACE_ID("{6DD81806-F2E8-45B9-BFC3-2D39A2B212CE}");
    // Seven setters of one int32_t each.
    static constexpr int32_t NombreMethodes = 7;
    // All seven parameters of this interface have the same signed type, so a value passed to the
    // wrong setter compiles without complaint.
    virtual void ModifierNbMoisParDefaut(int32_t ANbMois) = 0;
    // The status's own T3 is set by IServiceStatutProfesseur::ModifierT3; this one takes no status
    // number and so concerns the base-wide default.
    virtual void ModifierT3MinParDefaut(int32_t AT3Min) = 0;
    virtual void ModifierCycleT1(int32_t ACycleT1) = 0;
    // This setter and the three after it all name their parameter ASeuil, in C++ and in the
    // descriptor alike, so the method name alone tells a threshold from a maximum and HSS from
    // HSA.
    virtual void ModifierSeuilHSS(int32_t ASeuil) = 0;
    // The service receives the maximum alone, without the threshold. If the two must stay in
    // order, the call order matters when both move: raise the maximum before the threshold, lower
    // the threshold first.
    virtual void ModifierMaxHSS(int32_t ASeuil) = 0;
    // The HSA pair is independent of the HSS pair: no call sets values of both.
    virtual void ModifierSeuilHSA(int32_t ASeuil) = 0;
    // Last slot of the interface; a new setting belongs after it so that the existing slots keep
    // their places.
    virtual void ModifierMaxHSA(int32_t ASeuil) = 0;
};
// Four entries carry the same string "ASeuil", which is allowed: a parameter name has to be told
// apart only inside its own method.
ORV_INTERFACE(IServiceParametresStatutProfesseur, nullptr, ORV_METHODE(ModifierNbMoisParDefaut, "ANbMois"),
              ORV_METHODE(ModifierT3MinParDefaut, "AT3Min"), ORV_METHODE(ModifierCycleT1, "ACycleT1"),
              ORV_METHODE(ModifierSeuilHSS, "ASeuil"), ORV_METHODE(ModifierMaxHSS, "ASeuil"),
              ORV_METHODE(ModifierSeuilHSA, "ASeuil"), ORV_METHODE(ModifierMaxHSA, "ASeuil"));
// The kinds of the scheduled tasks' settings, as the wire names them.
ORV_ENUMERATION(TypeFrequenceImportExport, "FE_Fermeture", "FE_Enregistrement", "FE_HeureFixe",
                "FE_IntervalleRegulier");
// Three names in a fixed order. Reordering them would pair the enumerators with other names.
ORV_ENUMERATION(TypeFormatSpecifiqueSQL, "FSSQL_Aucun", "FSSQL_MySQL", "FSSQL_Oracle");
// The text encodings an automatic SQL export can ask for; ModifierParametresExportAutoSQL is the
// method here that takes this kind.
ORV_ENUMERATION(TypeEncodageFichier, "TEF_Utf8", "TEF_Unicode", "TEF_ANSI");
// Used by the Semravel export settings alone; the two names are the two ways of treating groups
// there.
ORV_ENUMERATION(TypeGestionGroupeExportVersSemravel, "GGEP_Suppression", "GGEP_ConservationDansListeGroupe");
// Eleven names for the kinds of timetable that an iCalendar export can cover. The ending Imp keeps
// them distinct from the names of other kinds that speak of teachers or rooms.
ORV_ENUMERATION(TypeGenreRessourceGrilleImp, "ProfesseurImp", "GroupeImp", "ClasseImp", "TDImp", "OptionImp",
                "SalleImp", "EleveImp", "ParentImp", "PersonnelImp", "RespEntrepriseImp", "MaitreDeStageImp");
// Sixteen names. Counted from 0, teaMatieresPerso is at 10 and teaParents at 11. Do not convert a
// position here to one in the import list: the two agree only up to 10.
ORV_ENUMERATION(TypeExportAsciiAutomatique, "teaMatiere", "teaEnseignant", "teaGroupe", "teaPromotion",
                "teaSalle", "teaEtudiant", "teaCursus", "teaCours", "teaCalendrier", "teaBaseStatutaire",
                "teaMatieresPerso", "teaParents", "teaLogisticien", "teaEntreprise", "teaMaitreDeStage",
                "teaStage");
// Seventeen names, one more than the export list: tiaLienTDOptions stands at 11, counted from 0.
// What follows is shifted by one, so tiaParents is 12 while teaParents is 11, and tiaStage is 16
// while teaStage is 15.
ORV_ENUMERATION(TypeImportAsciiAutomatique, "tiaMatiere", "tiaEnseignant", "tiaGroupe", "tiaPromotion",
                "tiaSalle", "tiaEtudiant", "tiaCursus", "tiaCours", "tiaCalendrier", "tiaBaseStatutaire",
                "tiaMatieresPerso", "tiaLienTDOptions", "tiaParents", "tiaLogisticien", "tiaEntreprise",
                "tiaMaitreDeStage", "tiaStage");
// The settings of the server's scheduled tasks. A call carries a task's whole configuration and
// not one field, so a caller changing only the folder must send the current values of the others
// too.
struct IServiceParametresTaches : virtual IInterface {
    ORV_INTERFACE_ID("{EE6C9E3E-A405-45F4-8A54-FDC794D72136}");
    // Seven methods: three exports without ASCII, the ASCII export and import, then backup and
    // archiving.
    static constexpr int32_t NombreMethodes = 7;
    // clang-format off
    virtual void ModifierParametresExportAutoSQL(const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, TypeFormatSpecifiqueSQL AFormat, const QString& ANomFichier, TypeEncodageFichier AEncodage) = 0;
    // Shares the run of folder, active flag, frequency, hour and interval with the SQL export. The
    // hour and the interval both travel whatever the frequency, so the caller fills both even
    // where the frequency uses neither.
    virtual void ModifierParametresExportationSemravel(const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, TypeGestionGroupeExportVersSemravel AGestionGroupe) = 0;
    // ATypeExport selects which timetable kind is being configured, so each kind keeps its own
    // settings. The two trailing flags concern the file name and have the same type; keep their
    // order.
    virtual void ModifierParametresExportICAL(TypeGenreRessourceGrilleImp ATypeExport, const QString& ARepertoire, const QString& ANomFichier, const QString& AExtension, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique) = 0;
    // Starts with the data kind and its format, then folder, name and extension: five leading
    // values, four of them texts that can be swapped unnoticed.
    virtual void ModifierParametresExportASCII(TypeExportAsciiAutomatique ATypeExport, const QString& AFormat, const QString& ARepertoire, const QString& ANomFichier, const QString& AExtension, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle) = 0;
    // Unlike the ASCII export, there is no file name and no extension: an import is configured by
    // its folder and format.
    virtual void ModifierParametresImportASCII(TypeImportAsciiAutomatique ATypeImport, const QString& AFormat, const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle) = 0;
    // AFrequence is a plain uint32_t here, not the TypeFrequenceImportExport of the import and
    // export methods, so the two must not be passed for one another. The next date is given by the
    // caller.
    virtual void ModifierParametresSauvegardeServeur(bool AActive, uint32_t AFrequence, const QString& ARepertoire, TDateTime ADateProchaine) = 0;
    // Takes an hour and a number of archives where the backup takes a frequency.
    // AAvecFichierExterne decides whether external files are included, and comes last, after the
    // next date.
    virtual void ModifierParametresArchivageServeur(bool AActive, TDateTime AHeure, uint32_t ANombreArchives, const QString& ARepertoire, TDateTime ADateProchaine, bool AAvecFichierExterne) = 0;
    // clang-format on
};
// clang-format off
ORV_INTERFACE(IServiceParametresTaches, nullptr,
    ORV_METHODE(ModifierParametresExportAutoSQL, "ARepertoire", "AActif", "AFrequence", "AHeure", "AIntervalle", "AFormat", "ANomFichier", "AEncodage"),
    ORV_METHODE(ModifierParametresExportationSemravel, "ARepertoire", "AActif", "AFrequence", "AHeure", "AIntervalle", "AGestionGroupe"),
    ORV_METHODE(ModifierParametresExportICAL, "ATypeExport", "ARepertoire", "ANomFichier", "AExtension", "AActif", "AFrequence", "AHeure", "AIntervalle", "ANomFichierAvecUID", "ANomFichierAvecCleUnique"),
    ORV_METHODE(ModifierParametresExportASCII, "ATypeExport", "AFormat", "ARepertoire", "ANomFichier", "AExtension", "AActif", "AFrequence", "AHeure", "AIntervalle"),
    ORV_METHODE(ModifierParametresImportASCII, "ATypeImport", "AFormat", "ARepertoire", "AActif", "AFrequence", "AHeure", "AIntervalle"),
    ORV_METHODE(ModifierParametresSauvegardeServeur, "AActive", "AFrequence", "ARepertoire", "ADateProchaine"),
    ORV_METHODE(ModifierParametresArchivageServeur, "AActive", "AHeure", "ANombreArchives", "ARepertoire", "ADateProchaine", "AAvecFichierExterne"));
// clang-format on
struct IServiceAbsenceEleve : virtual IInterface {
    // The identity row marks this service as reached in process as well, so both server code and
    // clients depend on this GUID.
    ORV_INTERFACE_ID("{DA117C39-30F5-414F-BDFC-3EE0CA495D6E}");
    // Eighteen methods. Most changes come in pairs: one for a single absence, which returns
    // nothing, and one for an array, which takes an option and answers a result.
    static constexpr int32_t NombreMethodes = 18;
    // A period runs from a week and a place to another week and place; the week is unsigned, the
    // place signed. The parameters alternate week and place, so passing both weeks first compiles
    // after a conversion and gives a wrong range.
    virtual void AjouterPeriode(uint32_t ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut,
                                uint32_t ASemaineFin, int32_t APlaceFin, bool AReglee, uint32_t ANuMotif) = 0;
    // No absence number: the student and the range designate what goes, so one call may concern
    // several absences or part of one. Supprimer is the call for one known absence.
    virtual void SupprimerPeriode(uint32_t ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut,
                                  uint32_t ASemaineFin, int32_t APlaceFin) = 0;
    // Single form: void, so a refusal can only be raised. The array form reports through its
    // result instead.
    virtual void ModifierReglement(uint32_t ANumeroAbsenceEleve, bool AReglee) = 0;
    // AOption applies to the run over the whole array. Look at the returned result: some elements
    // may be refused while the call itself returns.
    virtual Ref<IResultat> ModifierReglementTableau(const TCardinalDynArray& ATableauAbsences, bool AReglee,
                                                    TypeOptionOperationTableau AOption) = 0;
    // Both parameters are uint32_t row numbers from different tables; the absence comes first, the
    // motive second.
    virtual void ModifierMotif(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroMotifAbsence) = 0;
    // The name says MotifAbsence while the single form says Motif; both give the absences the same
    // kind of row number, ANumeroMotifAbsence.
    virtual Ref<IResultat> ModifierMotifAbsenceTableau(const TCardinalDynArray& ATableauAbsences,
                                                       uint32_t ANumeroMotifAbsence,
                                                       TypeOptionOperationTableau AOption) = 0;
    // The template for the student. The guardian's template is a separate value with its own
    // methods, so changing one leaves the other to be set by its own call.
    virtual void ModifierLettreTypeEleve(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroLettreTypeEleve) = 0;
    // One template is given to the whole array; absences needing different templates must be split
    // over several calls.
    virtual Ref<IResultat> ModifierLettreTypeEleveTableau(const TCardinalDynArray& ATableauAbsences,
                                                          uint32_t ANumeroLettreTypeEleve,
                                                          TypeOptionOperationTableau AOption) = 0;
    // Same shape as the student's setter. IServiceMotifAbsence has the same four template values,
    // for students and guardians and for letters and SMS, on the motive instead of the absence.
    virtual void ModifierLettreTypeResponsable(uint32_t ANumeroAbsenceEleve,
                                               uint32_t ANumeroLettreTypeResponsable) = 0;
    // The array form for the guardians' letter; the option comes last as in the other array
    // methods here.
    virtual Ref<IResultat> ModifierLettreTypeResponsableTableau(const TCardinalDynArray& ATableauAbsences,
                                                                uint32_t ANumeroLettreTypeResponsable,
                                                                TypeOptionOperationTableau AOption) = 0;
    // The number is that of an SMS template, not of a letter template. Both are uint32_t, so a
    // mix-up is not caught by the compiler.
    virtual void ModifierSMSTypeEleve(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroSMSTypeEleve) = 0;
    // Pairs with ModifierSMSTypeEleve as the letter methods pair with each other.
    virtual Ref<IResultat> ModifierSMSTypeEleveTableau(const TCardinalDynArray& ATableauAbsences,
                                                       uint32_t ANumeroSMSTypeEleve,
                                                       TypeOptionOperationTableau AOption) = 0;
    // Fourth of the template setters: letter or SMS, student or guardian.
    virtual void ModifierSMSTypeResponsable(uint32_t ANumeroAbsenceEleve,
                                            uint32_t ANumeroSMSTypeResponsable) = 0;
    // The last of the paired template methods; the counters that follow have a single form only.
    virtual Ref<IResultat> ModifierSMSTypeResponsableTableau(const TCardinalDynArray& ATableauAbsences,
                                                             uint32_t ANumeroSMSTypeResponsable,
                                                             TypeOptionOperationTableau AOption) = 0;
    // No array form here: a run of sent letters that updates several absences makes one call for
    // each.
    virtual void ModifierCompteurLettresEnvoyees(uint32_t ANumeroAbsenceEleve,
                                                 int32_t ANombreLettresEnvoyees) = 0;
    // Letters and SMS are counted separately. The count is signed, unlike the row numbers beside
    // it.
    virtual void ModifierCompteurSMSEnvoyes(uint32_t ANumeroAbsenceEleve, int32_t ANombreSMSEnvoyes) = 0;
    // Deletes one absence by its own number, whatever its length, where SupprimerPeriode cuts by
    // range.
    virtual void Supprimer(uint32_t ANumeroAbsenceEleve) = 0;
    // Same option and result rules as the other array methods of this interface.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauAbsences,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Eighteen entries in the order of the virtual methods. The list alternates single and array forms
// because the slots do; grouping it by kind would break the correspondence.
ORV_INTERFACE(
    IServiceAbsenceEleve, nullptr,
    ORV_METHODE(AjouterPeriode, "ANumeroEleve", "ASemaineDebut", "APlaceDebut", "ASemaineFin", "APlaceFin",
                "AReglee", "ANuMotif"),
    ORV_METHODE(SupprimerPeriode, "ANumeroEleve", "ASemaineDebut", "APlaceDebut", "ASemaineFin", "APlaceFin"),
    ORV_METHODE(ModifierReglement, "ANumeroAbsenceEleve", "AReglee"),
    ORV_METHODE(ModifierReglementTableau, "ATableauAbsences", "AReglee", "AOption"),
    ORV_METHODE(ModifierMotif, "ANumeroAbsenceEleve", "ANumeroMotifAbsence"),
    ORV_METHODE(ModifierMotifAbsenceTableau, "ATableauAbsences", "ANumeroMotifAbsence", "AOption"),
    ORV_METHODE(ModifierLettreTypeEleve, "ANumeroAbsenceEleve", "ANumeroLettreTypeEleve"),
    ORV_METHODE(ModifierLettreTypeEleveTableau, "ATableauAbsences", "ANumeroLettreTypeEleve", "AOption"),
    ORV_METHODE(ModifierLettreTypeResponsable, "ANumeroAbsenceEleve", "ANumeroLettreTypeResponsable"),
    ORV_METHODE(ModifierLettreTypeResponsableTableau, "ATableauAbsences", "ANumeroLettreTypeResponsable",
                "AOption"),
    ORV_METHODE(ModifierSMSTypeEleve, "ANumeroAbsenceEleve", "ANumeroSMSTypeEleve"),
    ORV_METHODE(ModifierSMSTypeEleveTableau, "ATableauAbsences", "ANumeroSMSTypeEleve", "AOption"),
    ORV_METHODE(ModifierSMSTypeResponsable, "ANumeroAbsenceEleve", "ANumeroSMSTypeResponsable"),
    ORV_METHODE(ModifierSMSTypeResponsableTableau, "ATableauAbsences", "ANumeroSMSTypeResponsable",
                "AOption"),
    ORV_METHODE(ModifierCompteurLettresEnvoyees, "ANumeroAbsenceEleve", "ANombreLettresEnvoyees"),
    ORV_METHODE(ModifierCompteurSMSEnvoyes, "ANumeroAbsenceEleve", "ANombreSMSEnvoyes"),
    ORV_METHODE(Supprimer, "ANumeroAbsenceEleve"),
    ORV_METHODE(SupprimerTableau, "ATableauAbsences", "AOption"));
// Attendance calls. One can be made from a full record or from just a course and a week.
struct IServiceAppel : virtual IInterface {
    ORV_INTERFACE_ID("{D6BCE6A2-716C-4943-A2BA-90752AF622E5}");
    // Two creations and two deletions, and no change method: an existing call is not edited
    // through this interface.
    static constexpr int32_t NombreMethodes = 4;
    // The record is a non-const reference and the descriptor does not mark it "out ". The
    // implementation is free to write to it, so pass a copy if the original must stay as it was.
    virtual void CreerSurModele(TypeAppel& AAppel, uint32_t& ANumeroCree) = 0;
    // The course and the week are enough to designate the session here. Both are uint32_t; the
    // course number comes first.
    virtual void Creer(uint32_t ANumeroCours, uint32_t ASemaine, uint32_t& ANumeroCree) = 0;
    // Removes one call by its own number, not by course and week.
    virtual void Supprimer(uint32_t ANumeroAppel) = 0;
    // The array holds call numbers, as ANumeroCree gave them, not course numbers.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauAppels,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Creer and CreerSurModele each mark ANumeroCree as "out ", while AAppel has no mark although it
// is a non-const reference in C++.
ORV_INTERFACE(IServiceAppel, nullptr, ORV_METHODE(CreerSurModele, "AAppel", "out ANumeroCree"),
              ORV_METHODE(Creer, "ANumeroCours", "ASemaine", "out ANumeroCree"),
              ORV_METHODE(Supprimer, "ANumeroAppel"),
              ORV_METHODE(SupprimerTableau, "ATableauAppels", "AOption"));
// The business sectors that companies refer to; IServiceEntreprise::ModifierActivite takes the
// number of one.
struct IServiceActiviteEntreprise : virtual IInterface {
    ORV_INTERFACE_ID("{95603289-C993-44F7-ABFC-9D696B61BADB}");
    // Adding, renaming and deleting; no array form.
    static constexpr int32_t NombreMethodes = 3;
    // Named Ajouter and not Creer, as in IServiceFonctionDansEntreprise, but it also gives back
    // the new row's number.
    virtual void Ajouter(const QString& ANom, uint32_t& ANumeroCree) = 0;
    // Only the name can be changed: a sector has no other field in this interface.
    virtual void Modifier(uint32_t ANumeroActiviteEntreprise, const QString& ANom) = 0;
    // Void, so if a sector cannot be deleted the caller can hear of it only through an exception.
    virtual void Supprimer(uint32_t ANumeroActiviteEntreprise) = 0;
};
// The three entries mirror those of IServiceFonctionDansEntreprise except for the name of the row
// number.
ORV_INTERFACE(IServiceActiviteEntreprise, nullptr, ORV_METHODE(Ajouter, "ANom", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroActiviteEntreprise", "ANom"),
              ORV_METHODE(Supprimer, "ANumeroActiviteEntreprise"));
// A version travels as its numbers (a byte array) then the producing program's name.
ORV_RECORD(TypeVersion, ORV_CHAMP(Numeros), ORV_CHAMP(NomApplication));
// A single operation that takes the version the caller has read. The record registration just
// above is what lets TypeVersion be passed as a parameter.
struct IServiceAdministreUtilisateur : virtual IInterface {
    ORV_INTERFACE_ID("{D63E0EBC-3B26-4041-AE0C-B083254C80B9}");
    // One method, reached in process too according to its identity row.
    static constexpr int32_t NombreMethodes = 1;
    // AVersionLue is a const reference: the service compares or records it but cannot hand a new
    // version back through it.
    virtual void Synchroniser(const TypeVersion& AVersionLue) = 0;
};
// The parameter name carries no "out ", in keeping with the const reference.
ORV_INTERFACE(IServiceAdministreUtilisateur, nullptr, ORV_METHODE(Synchroniser, "AVersionLue"));
// Cancelled courses: their motive, their link to a course, their deletion, and the making of a
// course from one.
struct IServiceAnnulationCours : virtual IInterface {
    ORV_INTERFACE_ID("{AF93A5AB-E19B-4D96-BC15-DC98FAA87924}");
    // Six methods, with array forms for the motive and the deletion.
    static constexpr int32_t NombreMethodes = 6;
    // The cancellation first, the motive second; the motives are rows of IServiceMotifAnnulation,
    // not those of students' absences.
    virtual void ModifierMotif(uint32_t ANumeroAnnulationCours, uint32_t ANumeroMotif) = 0;
    // Takes the cancellation alone: the course whose link goes is the one recorded with it.
    virtual void SupprimerLienCours(uint32_t ANumeroAnnulationCours) = 0;
    // Answers the array result under its option, as the other array methods do.
    virtual Ref<IResultat> ModifierMotifTableau(const TCardinalDynArray& ATableauAnnulations,
                                                uint32_t ANumeroMotif,
                                                TypeOptionOperationTableau AOption) = 0;
    // The array form below reports through a result; this one can only raise.
    virtual void Supprimer(uint32_t ANumeroAnnulationCours) = 0;
    // The array holds cancellations, not courses, so deleting through it does not name a course
    // directly.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauAnnulations,
                                            TypeOptionOperationTableau AOption) = 0;
    // The new course's number is returned in ANumeroCours and not under the usual name
    // ANumeroCree. Check the returned result before using it. The domain is passed by value, so
    // the caller's own is left untouched.
    virtual Ref<IResultat> CreerCours(uint32_t ANumeroAnnulationCours, TypeDomaine ADomaineCreation,
                                      uint32_t& ANumeroCours) = 0;
};
// CreerCours stands last, after the deletions, because slots follow the order of the declarations
// and not a course of use.
ORV_INTERFACE(IServiceAnnulationCours, nullptr,
              ORV_METHODE(ModifierMotif, "ANumeroAnnulationCours", "ANumeroMotif"),
              ORV_METHODE(SupprimerLienCours, "ANumeroAnnulationCours"),
              ORV_METHODE(ModifierMotifTableau, "ATableauAnnulations", "ANumeroMotif", "AOption"),
              ORV_METHODE(Supprimer, "ANumeroAnnulationCours"),
              ORV_METHODE(SupprimerTableau, "ATableauAnnulations", "AOption"),
              ORV_METHODE(CreerCours, "ANumeroAnnulationCours", "ADomaineCreation", "out ANumeroCours"));
// The calendars: made from a model, changed whole or by field, with one default and an owner.
struct IServiceCalendrier : virtual IInterface {
    ORV_INTERFACE_ID("{62BE2A43-1FE8-4318-AA38-0DF373B03E58}");
    // Eight methods; the label, the default and the owner have their own setters beside the
    // whole-record Modifier.
    static constexpr int32_t NombreMethodes = 8;
    // ANumeroModele is a row number and AEstParDefaut a flag; the new calendar may be declared the
    // default at once instead of by a second call to ModifierParDefaut.
    virtual void Creer(const QString& ALibelle, uint32_t ANumeroModele, bool AEstParDefaut,
                       uint32_t& ANumeroCree) = 0;
    // The record is a non-const reference without an "out " mark in the descriptor, so do not rely
    // on it staying unchanged nor on its coming back updated.
    virtual void Modifier(uint32_t ANumeroCalendrier, TypeCalendrier& ACalendrier) = 0;
    // For a change of label alone this avoids building and sending the whole record.
    virtual void ModifierLibelle(uint32_t ANumeroCalendrier, const QString& ALibelle) = 0;
    // Takes no flag: a calendar is made the default, and nothing here simply removes the quality
    // from it. The result must be looked at, since the refusal may not be raised.
    virtual Ref<IResultat> ModifierParDefaut(uint32_t ANumeroCalendrier) = 0;
    // Answers a result even for a single calendar, unlike ModifierLibelle, so two single-row
    // setters of this interface report in different ways.
    virtual Ref<IResultat> ModifierProprietaire(uint32_t ANumeroCalendrier, uint32_t ANumeroProprietaire) = 0;
    // One owner for the whole array. The option sits last, after the owner's number.
    virtual Ref<IResultat> ModifierProprietaireTableau(const TCardinalDynArray& ATableauCalendriers,
                                                       uint32_t ANumeroProprietaire,
                                                       TypeOptionOperationTableau AOption) = 0;
    // Returns nothing; compare ModifierProprietaire, where a single-row change answers a result.
    virtual void Supprimer(uint32_t ANumeroCalendrier) = 0;
    // The numbers are those of calendars; the option governs how the run treats the elements.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauCalendriers,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Creer gives its three inputs before "out ANumeroCree", the layout most creations here follow.
ORV_INTERFACE(IServiceCalendrier, nullptr,
              ORV_METHODE(Creer, "ALibelle", "ANumeroModele", "AEstParDefaut", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroCalendrier", "ACalendrier"),
              ORV_METHODE(ModifierLibelle, "ANumeroCalendrier", "ALibelle"),
              ORV_METHODE(ModifierParDefaut, "ANumeroCalendrier"),
              ORV_METHODE(ModifierProprietaire, "ANumeroCalendrier", "ANumeroProprietaire"),
              ORV_METHODE(ModifierProprietaireTableau, "ATableauCalendriers", "ANumeroProprietaire",
                          "AOption"),
              ORV_METHODE(Supprimer, "ANumeroCalendrier"),
              ORV_METHODE(SupprimerTableau, "ATableauCalendriers", "AOption"));

// The forms of address. Teachers, students, staff, guardians and tutors refer to one by its number
// through their own ModifierCivilite.
struct IServiceCivilite : virtual IInterface {
    ORV_INTERFACE_ID("{2ED23631-3E7F-4261-ACFE-FDB56C96266A}");
    // The usual four of a simple list: create, rename, delete one, delete several.
    static constexpr int32_t NombreMethodes = 4;
    // A name is all that a new row needs; no parent or owner is passed.
    virtual void Creer(const QString& ANom, uint32_t& ANumeroCree) = 0;
    // The row keeps its number, so whatever refers to it follows the new name without being
    // changed.
    virtual void ModifierNom(uint32_t ANumeroCivilite, const QString& ANom) = 0;
    // The service is told only the row; whether people still refer to it is for the implementation
    // to settle.
    virtual void Supprimer(uint32_t ANumeroCivilite) = 0;
    // The result covers the whole array, where the single deletion can only raise.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauCivilites,
                                            TypeOptionOperationTableau AOption) = 0;
};
// SupprimerTableau is the only entry with an option, as it is the only one that works on an array.
ORV_INTERFACE(IServiceCivilite, nullptr, ORV_METHODE(Creer, "ANom", "out ANumeroCree"),
              ORV_METHODE(ModifierNom, "ANumeroCivilite", "ANom"), ORV_METHODE(Supprimer, "ANumeroCivilite"),
              ORV_METHODE(SupprimerTableau, "ATableauCivilites", "AOption"));

// The outcome of changing a resource's availability, given apart from the IResultat. The values
// run from 0 for RMI_OK to 3 for RMI_Erreur and fit in one byte, so adding a fifth belongs at the
// end.
enum class TypeResultatModificationDisponibilite : uint8_t { RMI_OK, RMI_Partielle, RMI_Protege, RMI_Erreur };
// The strings repeat the enumerators in their order: RMI_Protege, value 2, is the third string. A
// new enumerator needs its name at the same position.
ORV_ENUMERATION(TypeResultatModificationDisponibilite, "RMI_OK", "RMI_Partielle", "RMI_Protege",
                "RMI_Erreur");

// What a resource service that does not offer a method does when it is called: the kinds
// services and the stand-ins of tests override only what they serve.
[[noreturn]] inline void ServiceRessourceNonOffert(const char* AMethode) {
    // The message is just the method's name. Because the function is declared noreturn, the
    // default bodies below that should answer a Ref<IResultat> need no return statement after
    // calling it.
    throw ENotSupportedException(QString::fromLatin1(AMethode));
}

// The 60 methods in slot order (the wire's order). Those the server calls in process are
// abstract; the others raise ENotSupportedException until a service overrides them.
struct IServiceRessource : virtual IInterface {
    // Several descriptors use this interface as their parent: class, group, option, teacher, room
    // and TD. Their C++ types do not derive from it, so reaching the resource methods in process
    // takes this interface's own GUID.
    ORV_INTERFACE_ID("{32B01E50-A3AD-4153-90CA-120E403F01B4}");
    // Fifteen of the sixty are abstract and forty-five have a default body that raises. An
    // implementation compiles after overriding the fifteen alone; the rest are still listed in the
    // descriptor and raise when called.
    static constexpr int32_t NombreMethodes = 60;
    // clang-format off
    virtual void CreerRessource(TypeGenreRessource /*AGenre*/, const QString& /*ACode*/, const QString& /*ANom*/, const QString& /*APrenom*/, uint32_t /*ANumeroPartition*/, bool /*ACreerRelationsTDs*/, uint32_t /*AEffectif*/, int32_t /*AApportAnnuel*/, uint32_t& /*ANumeroCree*/) { ServiceRessourceNonOffert("CreerRessource"); }
    // The default raises before touching ANumeroCree, so the caller's variable keeps its earlier
    // value. The defaults of IServiceDemandeReservation behave differently: they set their numbers
    // to 0 first.
    virtual void Dupliquer(uint32_t /*ANumeroRessource*/, uint32_t /*ANumeroPartition*/, uint32_t& /*ANumeroCree*/) { ServiceRessourceNonOffert("Dupliquer"); }
    // Its out array comes after AOption, the reverse of AjouterLiensAvecTableau, where the out
    // count stands before it. The three first flags choose the parts of the names, and ACreerTD
    // chooses between the two kinds of resource to make.
    virtual Ref<IResultat> CreationAutomatiqueTDOptions(bool /*AAvecCodePromo*/, bool /*AAvecNomPromo*/, bool /*AAvecNomPartition*/, bool /*AHorsDecomptesHoraires*/, const QString& /*AModeLeCode*/, const QString& /*AModeLeNom*/, uint32_t /*ANombreACreer*/, const TCardinalDynArray& /*ATableauPartitions*/, bool /*ACreerTD*/, int32_t /*ATailleMaxDiplEtPart*/, TypeOptionOperationTableau /*AOption*/, TCardinalDynArray& /*ATableauResultat*/) { ServiceRessourceNonOffert("CreationAutomatiqueTDOptions"); }
    // Same parameter types as AjouterLien, and both concern two resources; this one has a default
    // that raises, while AjouterLien must be implemented.
    virtual void CreerRelationRessources(uint32_t /*ANumeroRessource1*/, uint32_t /*ANumeroRessource2*/, uint32_t& /*ANumeroCree*/) { ServiceRessourceNonOffert("CreerRelationRessources"); }
    // Abstract because the server calls it in process. The number given back is that of the link,
    // not of either resource.
    virtual void AjouterLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, uint32_t& ANumeroCree) = 0;
    // Links one resource to an array of others. ANbLiensCrees is an output placed before the
    // option, so the last argument is an input, contrary to the creation methods.
    virtual Ref<IResultat> AjouterLiensAvecTableau(const TCardinalDynArray& /*ATableauRessources*/, uint32_t /*ANumeroRessource*/, int32_t& /*ANbLiensCrees*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterLiensAvecTableau"); }
    // Abstract, and it hands back the label's number. EffacerLibelleClasse is its opposite and
    // needs only the resource.
    virtual void AjouterLibelleClasse(uint32_t ANumeroRessource, const QString& ALibelle, bool APourCreation, uint32_t& ANumeroCree) = 0;
    // The output ANumeroRelationCreee is fourth and an input follows it. Both are uint32_t, so
    // take care not to pass the personal subject's number in the output's place.
    virtual void AjouterMatiere(uint32_t /*ANumeroRessource*/, uint32_t /*ANumeroMatiere*/, TypeGenreRessource /*AGenreRessource*/, uint32_t& /*ANumeroRelationCreee*/, uint32_t /*ANumeroMatierePerso*/) { ServiceRessourceNonOffert("AjouterMatiere"); }
    // The array form gives back no relation numbers, only the result; a caller that needs them
    // must use AjouterMatiere resource by resource.
    virtual Ref<IResultat> AjouterMatiereAuTableau(const TCardinalDynArray& /*ATableauRessources*/, uint32_t /*ANumeroMatiere*/, TypeGenreRessource /*AGenreRessource*/, uint32_t /*ANumeroMatierePerso*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterMatiereAuTableau"); }
    // Users and user groups come in two arrays because their numbers belong to different tables
    // and could coincide. Keep groups before users, as EnleverProtections does.
    virtual Ref<IResultat> AjouterProtectionsAuTableau(const TCardinalDynArray& /*ATableauRessources*/, const TCardinalDynArray& /*ATableauGroupes*/, const TCardinalDynArray& /*ATableauUsers*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterProtectionsAuTableau"); }
    // Writes a whole record, received by non-const reference. A caller that wants to change one
    // field has to start from the resource's current record, or the other fields are replaced as
    // well.
    virtual void Modifier(uint32_t ANumeroRessource, TypeRessource& ARessource) = 0;
    // Abstract, while its array form just below is a default: in process the server renames
    // resources one at a time.
    virtual void ModifierNom(uint32_t ANumeroRessource, const QString& ANom) = 0;
    // Gives the same name to the whole array, which is of use when several resources share a
    // label.
    virtual Ref<IResultat> ModifierNomTableau(const TCardinalDynArray& /*ATableauRessources*/, const QString& /*ANom*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierNomTableau"); }
    // The code has the same pair of methods as the name, but neither is abstract.
    virtual void ModifierCode(uint32_t /*ANumeroRessource*/, const QString& /*ACode*/) { ServiceRessourceNonOffert("ModifierCode"); }
    // One code for several resources; whether duplicates are acceptable is for the implementation
    // to decide, not the signature.
    virtual Ref<IResultat> ModifierCodeTableau(const TCardinalDynArray& /*ATableauRessources*/, const QString& /*ACode*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierCodeTableau"); }
    // The colour has no single form in this interface: for one resource pass an array of one.
    virtual Ref<IResultat> ModifierCouleurTableau(const TCardinalDynArray& /*ATableauRessources*/, TColor /*ACouleur*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierCouleurTableau"); }
    // The daily maximum's single form comes first, followed by both array forms, and the weekly
    // single form after them. This is the slot order; regrouping the four would renumber them.
    virtual void ModifierMaxHeuresJour(uint32_t /*ANumeroRessource*/, int32_t /*AMaxHeuresJour*/) { ServiceRessourceNonOffert("ModifierMaxHeuresJour"); }
    // MHJ is the daily maximum, as the parameter AMaxHeuresJour shows; the single form spells the
    // name out.
    virtual Ref<IResultat> ModifierMHJDuTableau(const TCardinalDynArray& /*ATableauRessources*/, int32_t /*AMaxHeuresJour*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierMHJDuTableau"); }
    // MHH is the weekly maximum. It precedes its single form, contrary to the daily pair.
    virtual Ref<IResultat> ModifierMHHDuTableau(const TCardinalDynArray& /*ATableauRessources*/, int32_t /*AMaxHeuresHebdo*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierMHHDuTableau"); }
    // Both maxima are signed int32_t, so the daily and the weekly value can be exchanged by
    // mistake without a compiler message.
    virtual void ModifierMaxHeuresHebdo(uint32_t /*ANumeroRessource*/, int32_t /*AMaxHeuresHebdo*/) { ServiceRessourceNonOffert("ModifierMaxHeuresHebdo"); }
    // The size is signed here, while CreerRessource takes it as uint32_t; a negative value can
    // therefore reach an implementation through this method and not through the creation.
    virtual Ref<IResultat> ModifierEffectifDuTableau(const TCardinalDynArray& /*ATableauRessources*/, int32_t /*AEffectif*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierEffectifDuTableau"); }
    // The abstract one of the two size methods; its name marks the size as one entered by hand.
    virtual void ModifierEffectifSaisi(uint32_t ANumeroRessource, int32_t AEffectif) = 0;
    // A default, so a service that does not handle publication raises instead of silently ignoring
    // the flag.
    virtual void ModifierPublication(uint32_t /*ANumeroRessource*/, bool /*AEstPublie*/) { ServiceRessourceNonOffert("ModifierPublication"); }
    // One flag value for the whole array: resources to publish and resources to hide take two
    // calls.
    virtual Ref<IResultat> ModifierPublicationTableau(const TCardinalDynArray& /*ATableauRessources*/, bool /*AEstPublie*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierPublicationTableau"); }
    // The protection comes with the number of a user copy, that is, a row of the planning's own
    // table of users and not the users base's number.
    virtual void ModifierAccesLimite(uint32_t /*ANumeroRessource*/, TypeProtectionAcces /*AProtection*/, uint32_t /*ANumeroCopieUtilisateur*/) { ServiceRessourceNonOffert("ModifierAccesLimite"); }
    // All resources of the array receive the same protection and the same user copy.
    virtual Ref<IResultat> ModifierAccesLimiteTableau(const TCardinalDynArray& /*ATableauRessources*/, TypeProtectionAcces /*AProtection*/, uint32_t /*ANumeroCopieUtilisateur*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierAccesLimiteTableau"); }
    // Both parameters are row numbers of the same C++ type; the resource comes first.
    virtual void ModifierCalendrier(uint32_t /*ANumeroRessource*/, uint32_t /*ANumeroCalendrier*/) { ServiceRessourceNonOffert("ModifierCalendrier"); }
    // The array form for assigning one calendar to several resources.
    virtual Ref<IResultat> ModifierCalendrierDuTableau(const TCardinalDynArray& /*ATableauRessources*/, uint32_t /*ANumeroCalendrier*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierCalendrierDuTableau"); }
    // The owner is a user copy; see IServiceCopieUtilisateur for how such rows are made and how
    // their data passes to another.
    virtual void ModifierProprio(uint32_t /*ANumeroRessource*/, uint32_t /*ANumeroCopieUtilisateur*/) { ServiceRessourceNonOffert("ModifierProprio"); }
    // With the option and result of the array methods, like ModifierCalendrierDuTableau.
    virtual Ref<IResultat> ModifierProprioTableau(const TCardinalDynArray& /*ATableauRessources*/, uint32_t /*ANumeroCopieUtilisateur*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierProprioTableau"); }
    // Abstract, and distinct from the two other identifiers a resource has: the connection login
    // and the CAS identifier each have their own setter.
    virtual void ModifierIdentifiant(uint32_t ANumeroRessource, const QString& AIdentifiant) = 0;
    // The login is not abstract, whereas the plain identifier and the CAS identifier are; a kind
    // of resource that does not connect can leave it raising.
    virtual void ModifierIdentifiantConnexion(uint32_t /*ANumeroRessource*/, const QString& /*AIdentifiant*/) { ServiceRessourceNonOffert("ModifierIdentifiantConnexion"); }
    // AAjout gives the direction, so one method both adds to and takes from the modified domain.
    // The domain is a copy, and the caller's own does not change.
    virtual void MettreAJourDomaineModifie(uint32_t ANumeroRessource, bool AAjout, TypeDomaine ADomaine) = 0;
    // Names the resource, the subject and the personal subject, all uint32_t and in that order.
    // AUniquement limits the scope of the change.
    virtual void ModifierMatierePerso(uint32_t /*ANumeroRessource*/, uint32_t /*ANumeroMatiere*/, uint32_t /*ANumeroMatierePerso*/, bool /*AUniquement*/) { ServiceRessourceNonOffert("ModifierMatierePerso"); }
    // Same values as the single form with the array in place of the resource; AUniquement stays
    // before the option.
    virtual Ref<IResultat> ModifierMatierePersoDuTableau(const TCardinalDynArray& /*ATableauRessources*/, uint32_t /*ANumeroMatiere*/, uint32_t /*ANumeroMatierePerso*/, bool /*AUniquement*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("ModifierMatierePersoDuTableau"); }
    // The area is a set of weeks, a range of days and a range of places in the day. Two answers
    // come back: the IResultat and AResultat, whose RMI values say whether the area was treated
    // fully, partly or not because protected.
    virtual Ref<IResultat> AjouterUneDisponibilite(uint32_t ANumeroRessource, TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin, TypeResultatModificationDisponibilite& AResultat) = 0;
    // With several resources one RMI value cannot suffice, so three counts replace it: fully
    // treated, partly treated and protected. They are outputs in the middle of the list, before
    // the option.
    virtual Ref<IResultat> AjouterUneDisponibiliteAuTableau(const TCardinalDynArray& /*ATableauRessources*/, TypeGenreDisponibilite /*AGenreDispo*/, TypeDomaine /*ADomaine*/, int32_t /*APremierJour*/, int32_t /*ADernierJour*/, int32_t /*APlaceJourDebut*/, int32_t /*APlaceJourFin*/, int32_t& /*ANbTotalementTraites*/, int32_t& /*ANbTraitesPartiellement*/, int32_t& /*ANbProteges*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterUneDisponibiliteAuTableau"); }
    // Gives the area as one range ADebut to AFin, not as days and places separately like
    // AjouterUneDisponibilite, and returns neither result nor outcome.
    virtual void AjouterDisponibilite(uint32_t /*ANumeroRessource*/, int32_t /*ADebut*/, int32_t /*AFin*/, TypeDomaine /*ADomaine*/, TypeGenreDisponibilite /*AGenre*/) { ServiceRessourceNonOffert("AjouterDisponibilite"); }
    // Two arrays, resources and partitions: 3 of the first and 2 of the second name up to 6 pairs.
    virtual Ref<IResultat> AjouterPartitionsAuTableau(const TCardinalDynArray& /*ATableauRessources*/, const TCardinalDynArray& /*ATableauPartition*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("AjouterPartitionsAuTableau"); }
    // Takes away what the resource has as a whole: there is no kind, domain or range to restrict
    // it. Use EnleverUneDisponibilite to remove a part.
    virtual void SupprimerDisponibilites(uint32_t ANumeroRessource) = 0;
    // The single deletion is a default that raises, while the array deletion below is abstract.
    // In-process code deletes even one resource through SupprimerTableau.
    virtual void Supprimer(uint32_t /*ANumeroRessource*/) { ServiceRessourceNonOffert("Supprimer"); }
    // Abstract, and the form to rely on for any implementation; read its result, since refusals of
    // single elements are not seen otherwise.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauRessources, TypeOptionOperationTableau AOption) = 0;
    // Removes the relations between two resources without any word on mandatory ones, whereas
    // SupprimerLien makes the caller state it.
    virtual void SupprimerRelationsEntreLesRessources(uint32_t /*ANumeroRessource1*/, uint32_t /*ANumeroRessource2*/) { ServiceRessourceNonOffert("SupprimerRelationsEntreLesRessources"); }
    // AMemeObligatoire must be true for mandatory links to go as well; the choice is left to each
    // caller since there is no default.
    virtual void SupprimerLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, bool AMemeObligatoire) = 0;
    // The converse of AjouterLiensAvecTableau; it gives no count of links removed, only the
    // result.
    virtual Ref<IResultat> SupprimerLiensAvecTableau(const TCardinalDynArray& /*ATableauRessources*/, uint32_t /*ANumeroRessource*/, bool /*AMemeObligatoire*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("SupprimerLiensAvecTableau"); }
    // Works on one resource yet takes an option, because it goes through a series of links.
    virtual Ref<IResultat> SupprimerTousLesLiens(uint32_t ANumeroRessource, bool AMemeObligatoire, TypeOptionOperationTableau AOption) = 0;
    // Counterpart of AjouterLibelleClasse, which is abstract while this one is not.
    virtual void EffacerLibelleClasse(uint32_t /*ANumeroRessource*/) { ServiceRessourceNonOffert("EffacerLibelleClasse"); }
    // The resource's kind stands between the two numbers, while AjouterMatiere puts it after them.
    // The types differ, so an exchange of kind and number is caught only if the kind does not
    // convert.
    virtual void EnleverMatiere(uint32_t /*ANumeroRessource*/, TypeGenreRessource /*AGenreRessource*/, uint32_t /*ANumeroMatiere*/) { ServiceRessourceNonOffert("EnleverMatiere"); }
    // One resource and all its subjects; the option is there for the series of subjects.
    virtual Ref<IResultat> EnleverToutesLesMatieres(uint32_t /*ANumeroRessource*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverToutesLesMatieres"); }
    // Several subjects from several resources, unlike AjouterMatiereAuTableau, which adds one
    // subject at a time.
    virtual Ref<IResultat> EnleverMatieresAuTableau(const TCardinalDynArray& /*ATableauRessources*/, const TCardinalDynArray& /*ATableauMatieres*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverMatieresAuTableau"); }
    // One resource, with groups before users. It is a default although the array form just below
    // is abstract, so in-process code passes an array even for one resource.
    virtual Ref<IResultat> EnleverProtections(uint32_t /*ANumeroRessource*/, const TCardinalDynArray& /*ATableauGroupes*/, const TCardinalDynArray& /*ATableauUsers*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverProtections"); }
    // Three arrays of the same type: resources, groups, users. The compiler cannot catch a wrong
    // order.
    virtual Ref<IResultat> EnleverProtectionsAuTableau(const TCardinalDynArray& ATableauRessources, const TCardinalDynArray& ATableauGroupes, const TCardinalDynArray& ATableauUsers, TypeOptionOperationTableau AOption) = 0;
    // Mirrors AjouterUneDisponibilite parameter for parameter, including the two separate answers,
    // so the same area can be given back exactly as it was set.
    virtual Ref<IResultat> EnleverUneDisponibilite(uint32_t ANumeroRessource, TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin, TypeResultatModificationDisponibilite& AResultat) = 0;
    // Mirrors AjouterUneDisponibiliteAuTableau, with the three counts before the option.
    virtual Ref<IResultat> EnleverUneDisponibiliteDuTableau(const TCardinalDynArray& /*ATableauRessources*/, TypeGenreDisponibilite /*AGenreDispo*/, TypeDomaine /*ADomaine*/, int32_t /*APremierJour*/, int32_t /*ADernierJour*/, int32_t /*APlaceJourDebut*/, int32_t /*APlaceJourFin*/, int32_t& /*ANbTotalementTraites*/, int32_t& /*ANbTraitesPartiellement*/, int32_t& /*ANbProteges*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverUneDisponibiliteDuTableau"); }
    // No groups or users are passed: the whole protection list of the resource is concerned, which
    // differs from EnleverProtections with empty arrays.
    virtual Ref<IResultat> EnleverToutesLesProtections(uint32_t /*ANumeroRessource*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EnleverToutesLesProtections"); }
    // Concerns the plain identifier. The CAS identifier and the login have separate methods, so
    // clearing all three takes three calls.
    virtual Ref<IResultat> EffacerIdentifiantTableau(const TCardinalDynArray& /*ATableauRessources*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EffacerIdentifiantTableau"); }
    // Abstract, unlike the login setter, since the server sets it in process.
    virtual void ModifierIdentifiantCAS(uint32_t ANumeroRessource, const QString& AIdentifiantCAS) = 0;
    // Emptying has an array form of its own; setting has none, which fits an identifier meant for
    // a single person or resource.
    virtual Ref<IResultat> EffacerIdentifiantCASTableau(const TCardinalDynArray& /*ATableauRessources*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EffacerIdentifiantCASTableau"); }
    // Third of the clearing methods. The single setter it pairs with is
    // ModifierIdentifiantConnexion.
    virtual Ref<IResultat> EffacerIdentifiantConnexionTableau(const TCardinalDynArray& /*ATableauRessources*/, TypeOptionOperationTableau /*AOption*/) { ServiceRessourceNonOffert("EffacerIdentifiantConnexionTableau"); }
    // Takes the number of the protection row itself, not of a resource. Passing a resource number
    // compiles and designates an unrelated row.
    virtual void SupprimerProtection(uint32_t /*ANumeroProtectionRessource*/) { ServiceRessourceNonOffert("SupprimerProtection"); }
    // clang-format on
};
// clang-format off
ORV_INTERFACE(IServiceRessource, nullptr,
    ORV_METHODE(CreerRessource, "AGenre", "ACode", "ANom", "APrenom", "ANumeroPartition", "ACreerRelationsTDs", "AEffectif", "AApportAnnuel", "out ANumeroCree"),
    ORV_METHODE(Dupliquer, "ANumeroRessource", "ANumeroPartition", "out ANumeroCree"),
    ORV_METHODE(CreationAutomatiqueTDOptions, "AAvecCodePromo", "AAvecNomPromo", "AAvecNomPartition", "AHorsDecomptesHoraires", "AModeLeCode", "AModeLeNom", "ANombreACreer", "ATableauPartitions", "ACreerTD", "ATailleMaxDiplEtPart", "AOption", "out ATableauResultat"),
    ORV_METHODE(CreerRelationRessources, "ANumeroRessource1", "ANumeroRessource2", "out ANumeroCree"),
    ORV_METHODE(AjouterLien, "ANumeroRessource1", "ANumeroRessource2", "out ANumeroCree"),
    ORV_METHODE(AjouterLiensAvecTableau, "ATableauRessources", "ANumeroRessource", "out ANbLiensCrees", "AOption"),
    ORV_METHODE(AjouterLibelleClasse, "ANumeroRessource", "ALibelle", "APourCreation", "out ANumeroCree"),
    ORV_METHODE(AjouterMatiere, "ANumeroRessource", "ANumeroMatiere", "AGenreRessource", "out ANumeroRelationCreee", "ANumeroMatierePerso"),
    ORV_METHODE(AjouterMatiereAuTableau, "ATableauRessources", "ANumeroMatiere", "AGenreRessource", "ANumeroMatierePerso", "AOption"),
    ORV_METHODE(AjouterProtectionsAuTableau, "ATableauRessources", "ATableauGroupes", "ATableauUsers", "AOption"),
    ORV_METHODE(Modifier, "ANumeroRessource", "ARessource"),
    ORV_METHODE(ModifierNom, "ANumeroRessource", "ANom"),
    ORV_METHODE(ModifierNomTableau, "ATableauRessources", "ANom", "AOption"),
    ORV_METHODE(ModifierCode, "ANumeroRessource", "ACode"),
    ORV_METHODE(ModifierCodeTableau, "ATableauRessources", "ACode", "AOption"),
    ORV_METHODE(ModifierCouleurTableau, "ATableauRessources", "ACouleur", "AOption"),
    ORV_METHODE(ModifierMaxHeuresJour, "ANumeroRessource", "AMaxHeuresJour"),
    ORV_METHODE(ModifierMHJDuTableau, "ATableauRessources", "AMaxHeuresJour", "AOption"),
    ORV_METHODE(ModifierMHHDuTableau, "ATableauRessources", "AMaxHeuresHebdo", "AOption"),
    ORV_METHODE(ModifierMaxHeuresHebdo, "ANumeroRessource", "AMaxHeuresHebdo"),
    ORV_METHODE(ModifierEffectifDuTableau, "ATableauRessources", "AEffectif", "AOption"),
    ORV_METHODE(ModifierEffectifSaisi, "ANumeroRessource", "AEffectif"),
    ORV_METHODE(ModifierPublication, "ANumeroRessource", "AEstPublie"),
    ORV_METHODE(ModifierPublicationTableau, "ATableauRessources", "AEstPublie", "AOption"),
    ORV_METHODE(ModifierAccesLimite, "ANumeroRessource", "AProtection", "ANumeroCopieUtilisateur"),
    ORV_METHODE(ModifierAccesLimiteTableau, "ATableauRessources", "AProtection", "ANumeroCopieUtilisateur", "AOption"),
    ORV_METHODE(ModifierCalendrier, "ANumeroRessource", "ANumeroCalendrier"),
    ORV_METHODE(ModifierCalendrierDuTableau, "ATableauRessources", "ANumeroCalendrier", "AOption"),
    ORV_METHODE(ModifierProprio, "ANumeroRessource", "ANumeroCopieUtilisateur"),
    ORV_METHODE(ModifierProprioTableau, "ATableauRessources", "ANumeroCopieUtilisateur", "AOption"),
    ORV_METHODE(ModifierIdentifiant, "ANumeroRessource", "AIdentifiant"),
    ORV_METHODE(ModifierIdentifiantConnexion, "ANumeroRessource", "AIdentifiant"),
    ORV_METHODE(MettreAJourDomaineModifie, "ANumeroRessource", "AAjout", "ADomaine"),
    ORV_METHODE(ModifierMatierePerso, "ANumeroRessource", "ANumeroMatiere", "ANumeroMatierePerso", "AUniquement"),
    ORV_METHODE(ModifierMatierePersoDuTableau, "ATableauRessources", "ANumeroMatiere", "ANumeroMatierePerso", "AUniquement", "AOption"),
    ORV_METHODE(AjouterUneDisponibilite, "ANumeroRessource", "AGenreDispo", "ADomaine", "APremierJour", "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out AResultat"),
    ORV_METHODE(AjouterUneDisponibiliteAuTableau, "ATableauRessources", "AGenreDispo", "ADomaine", "APremierJour", "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out ANbTotalementTraites", "out ANbTraitesPartiellement", "out ANbProteges", "AOption"),
    ORV_METHODE(AjouterDisponibilite, "ANumeroRessource", "ADebut", "AFin", "ADomaine", "AGenre"),
    ORV_METHODE(AjouterPartitionsAuTableau, "ATableauRessources", "ATableauPartition", "AOption"),
    ORV_METHODE(SupprimerDisponibilites, "ANumeroRessource"),
    ORV_METHODE(Supprimer, "ANumeroRessource"),
    ORV_METHODE(SupprimerTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(SupprimerRelationsEntreLesRessources, "ANumeroRessource1", "ANumeroRessource2"),
    ORV_METHODE(SupprimerLien, "ANumeroRessource1", "ANumeroRessource2", "AMemeObligatoire"),
    ORV_METHODE(SupprimerLiensAvecTableau, "ATableauRessources", "ANumeroRessource", "AMemeObligatoire", "AOption"),
    ORV_METHODE(SupprimerTousLesLiens, "ANumeroRessource", "AMemeObligatoire", "AOption"),
    ORV_METHODE(EffacerLibelleClasse, "ANumeroRessource"),
    ORV_METHODE(EnleverMatiere, "ANumeroRessource", "AGenreRessource", "ANumeroMatiere"),
    ORV_METHODE(EnleverToutesLesMatieres, "ANumeroRessource", "AOption"),
    ORV_METHODE(EnleverMatieresAuTableau, "ATableauRessources", "ATableauMatieres", "AOption"),
    ORV_METHODE(EnleverProtections, "ANumeroRessource", "ATableauGroupes", "ATableauUsers", "AOption"),
    ORV_METHODE(EnleverProtectionsAuTableau, "ATableauRessources", "ATableauGroupes", "ATableauUsers", "AOption"),
    ORV_METHODE(EnleverUneDisponibilite, "ANumeroRessource", "AGenreDispo", "ADomaine", "APremierJour", "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out AResultat"),
    ORV_METHODE(EnleverUneDisponibiliteDuTableau, "ATableauRessources", "AGenreDispo", "ADomaine", "APremierJour", "ADernierJour", "APlaceJourDebut", "APlaceJourFin", "out ANbTotalementTraites", "out ANbTraitesPartiellement", "out ANbProteges", "AOption"),
    ORV_METHODE(EnleverToutesLesProtections, "ANumeroRessource", "AOption"),
    ORV_METHODE(EffacerIdentifiantTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(ModifierIdentifiantCAS, "ANumeroRessource", "AIdentifiantCAS"),
    ORV_METHODE(EffacerIdentifiantCASTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(EffacerIdentifiantConnexionTableau, "ATableauRessources", "AOption"),
    ORV_METHODE(SupprimerProtection, "ANumeroProtectionRessource"));
// clang-format on
// The letter-header service common to the maker's products. A setter refuses a header the
// table says may not change and raises EExceptionArticleInexistant for a number that is no
// live header; an index outside its range (1 to 5, 1 or 2 for the fonts) changes nothing.
struct IServiceEnteteCP : virtual IInterface {
    // The common part has its own GUID. IServiceEntete extends it under another one, so the two
    // are separate registrations to look up.
    ORV_INTERFACE_ID("{A96F5354-8DD4-426F-B87C-6CF60A337002}");
    // Twenty-two methods, which come before the two of IServiceEntete in the derived descriptor:
    // 24 in all there.
    static constexpr int32_t NombreMethodes = 22;
    // Takes only the label; the other fields of a new header are then set one by one, or given all
    // at once with CreerSurModele.
    virtual void Creer(const QString& ALibelle, uint32_t& ANumeroCree) = 0;
    // One field and one call, like the setters that follow; ModifierSurModele replaces the record
    // as a whole.
    virtual void ModifierLibelle(uint32_t ANumeroEntete, const QString& ALibelle) = 0;
    // Showing the logo and storing it are separate: this flag does not carry the image, which
    // ModifierLogo receives.
    virtual void ModifierAfficherLeLogo(uint32_t ANumeroEntete, bool AAfficherLeLogo) = 0;
    // R and B are two sizes with the same type and the same shape of setter; check the letter when
    // calling.
    virtual void ModifierTailleR(uint32_t ANumeroEntete, uint32_t ATailleR) = 0;
    // Unsigned like ModifierTailleR, so a negative size cannot be passed as such.
    virtual void ModifierTailleB(uint32_t ANumeroEntete, uint32_t ATailleB) = 0;
    // Applies to the header's text as a whole; ModifierAutorisationTexte works on one indexed
    // text.
    virtual void ModifierAfficherLeTexte(uint32_t ANumeroEntete, bool AAfficherLeTexte) = 0;
    // A bool, not a ratio: it switches a behaviour and carries no dimension.
    virtual void ModifierProportions(uint32_t ANumeroEntete, bool AProportions) = 0;
    // True or false gives the side, so no third placement can be expressed here.
    virtual void ModifierAffichageADroite(uint32_t ANumeroEntete, bool AAffichageADroite) = 0;
    // The frame is a flag of its own, independent of the text and logo flags.
    virtual void ModifierAffichageCadre(uint32_t ANumeroEntete, bool AAffichageCadre) = 0;
    // AIndex counts from 1. Index 5 reaches the last text, while 0 and 6 are outside the range and
    // leave the header as it was, with no error to warn the caller.
    virtual void ModifierTexte(uint32_t ANumeroEntete, uint32_t AIndex, const QString& ATexte) = 0;
    // Uses the same index as ModifierTexte, so text 3 is written by one call and allowed by
    // another with AIndex 3.
    virtual void ModifierAutorisationTexte(uint32_t ANumeroEntete, uint32_t AIndex,
                                           bool AAutorisationTexte) = 0;
    // The font index stops at 2. An index of 3, valid for ModifierTexte, changes nothing here.
    virtual void ModifierPolice(uint32_t ANumeroEntete, uint32_t AIndex, const QString& APolice) = 0;
    // Sixteen bits, so the largest height is 65,535; a larger uint32_t would be cut when
    // converted.
    virtual void ModifierHeight(uint32_t ANumeroEntete, uint32_t AIndex, uint16_t AHeight) = 0;
    // The style is a number and not an enumeration in this interface, so the compiler does not
    // check its value.
    virtual void ModifierStyle(uint32_t ANumeroEntete, uint32_t AIndex, uint16_t AStyle) = 0;
    // The colour is a raw int32_t, whereas the other services here take TColor.
    virtual void ModifierCouleur(uint32_t ANumeroEntete, uint32_t AIndex, int32_t ACouleur) = 0;
    // One alignment for the header, without an index, unlike the font setters above.
    virtual void ModifierAlignementTexte(uint32_t ANumeroEntete, TypeAlignementTexte AAlignementTexte) = 0;
    // The image travels as bytes in the call, not as a stream, so the caller keeps its own copy
    // and there is no stream to release.
    virtual void ModifierLogo(uint32_t ANumeroEntete, const QByteArray& ALogo) = 0;
    // Needed beside ModifierLogo so that removing the image does not depend on how empty bytes are
    // treated.
    virtual void SupprimerLogo(uint32_t ANumeroEntete) = 0;
    // The deletion in a transaction of its own.
    virtual void _Supprimer(uint32_t ANumeroEntete) = 0;
    // The leading underscore leaves the plain name SupprimerTableau free for IServiceEntete, whose
    // version runs inside the caller's transaction. Calling the wrong one changes the transaction
    // the deletion belongs to.
    virtual Ref<IResultat> _SupprimerTableau(const TCardinalDynArray& ATableauEntetes,
                                             TypeOptionOperationTableau AOption) = 0;
    // A header from a whole record.
    virtual void CreerSurModele(TypeEnteteCP& AEntete, uint32_t& ANumeroCree) = 0;
    // The record written whole over the header, keeping the header's stored Ident.
    virtual void ModifierSurModele(uint32_t ANumeroEntete, TypeEnteteCP& AEntete) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceEnteteCP, nullptr,
    ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
    ORV_METHODE(ModifierLibelle, "ANumeroEntete", "ALibelle"),
    ORV_METHODE(ModifierAfficherLeLogo, "ANumeroEntete", "AAfficherLeLogo"),
    ORV_METHODE(ModifierTailleR, "ANumeroEntete", "ATailleR"),
    ORV_METHODE(ModifierTailleB, "ANumeroEntete", "ATailleB"),
    ORV_METHODE(ModifierAfficherLeTexte, "ANumeroEntete", "AAfficherLeTexte"),
    ORV_METHODE(ModifierProportions, "ANumeroEntete", "AProportions"),
    ORV_METHODE(ModifierAffichageADroite, "ANumeroEntete", "AAffichageADroite"),
    ORV_METHODE(ModifierAffichageCadre, "ANumeroEntete", "AAffichageCadre"),
    ORV_METHODE(ModifierTexte, "ANumeroEntete", "AIndex", "ATexte"),
    ORV_METHODE(ModifierAutorisationTexte, "ANumeroEntete", "AIndex", "AAutorisationTexte"),
    ORV_METHODE(ModifierPolice, "ANumeroEntete", "AIndex", "APolice"),
    ORV_METHODE(ModifierHeight, "ANumeroEntete", "AIndex", "AHeight"),
    ORV_METHODE(ModifierStyle, "ANumeroEntete", "AIndex", "AStyle"),
    ORV_METHODE(ModifierCouleur, "ANumeroEntete", "AIndex", "ACouleur"),
    ORV_METHODE(ModifierAlignementTexte, "ANumeroEntete", "AAlignementTexte"),
    ORV_METHODE(ModifierLogo, "ANumeroEntete", "ALogo"),
    ORV_METHODE(SupprimerLogo, "ANumeroEntete"),
    ORV_METHODE(_Supprimer, "ANumeroEntete"),
    ORV_METHODE(_SupprimerTableau, "ATableauEntetes", "AOption"),
    ORV_METHODE(CreerSurModele, "AEntete", "out ANumeroCree"),
    ORV_METHODE(ModifierSurModele, "ANumeroEntete", "AEntete"));
// clang-format on
// The planning's header service: the common one and the deletion inside the caller's
// transaction.
struct IServiceEntete : virtual IServiceEnteteCP {
    // Registered under its own GUID, distinct from the common service's, although it derives from
    // it.
    ORV_INTERFACE_ID("{2B3E4AD7-6716-4BB4-910B-E07320A3D785}");
    // Its own two methods only; the inherited twenty-two are counted by the parent.
    static constexpr int32_t NombreMethodes = 2;
    // Belongs to the caller's transaction: the deletion takes effect or is undone with the rest of
    // it. Use _Supprimer when no transaction is open.
    virtual void Supprimer(uint32_t ANumeroEntete) = 0;
    // Same names of parameters as _SupprimerTableau, so only the underscore separates the two
    // variants.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauEntetes,
                                            TypeOptionOperationTableau AOption) = 0;
};
// The parent is obtained by calling orvDescInterface with a typed null pointer. The pointer serves
// only to choose the overload for IServiceEnteteCP. The parent's 22 methods then come before these
// two.
ORV_INTERFACE(IServiceEntete, &orvDescInterface(static_cast<IServiceEnteteCP*>(nullptr)),
              ORV_METHODE(Supprimer, "ANumeroEntete"),
              ORV_METHODE(SupprimerTableau, "ATableauEntetes", "AOption"));
// Room-booking requests: made by a teacher or a user for a course, answered by their
// recipients. Slot order is the wire's.
struct IServiceDemandeReservation : virtual IInterface {
    // The whole interface has default bodies, so an implementation can override just what it
    // offers and still compile.
    ORV_INTERFACE_ID("{37171724-D6A3-4923-8BB5-2DC4B572ABD8}");
    // Twelve methods, none abstract. A misspelt override would therefore go unnoticed without the
    // override keyword: the default would answer by raising.
    static constexpr int32_t NombreMethodes = 12;
    // Each method raises ENotSupportedException unless the implementation offers it.
    // One request per room asked for (rooms ascending), on one new course holding the other
    // resources; ANumeroCree is the lowest request made.
    virtual void CreerSansCourExistant(TypeDemandeurDemandeReservation /*AGenreDemandeur*/,
                                       uint32_t /*ANumeroDemandeur*/, int32_t /*ADureeDemande*/,
                                       TypeDomaine /*ADomaineDemande*/, uint32_t /*ANumeroMatiere*/,
                                       uint32_t /*ANumeroSite*/, uint32_t /*ANumeroCalendrier*/,
                                       TColor /*ACouleurMatiere*/, TypeGenreCalendrier /*APeriodeCalendrier*/,
                                       uint32_t /*ANumeroTypologie*/, int32_t /*AEffectif*/,
                                       int32_t /*APlace*/, TypeEtatLorsDemande /*AEtatLorsDemande*/,
                                       const TCardinalDynArray& /*ATableauRessource*/,
                                       const TCardinalDynArray& /*ATableauRessourceProbleme*/,
                                       const TCardinalDynArray& /*ATableauSousFamille*/,
                                       const QString& /*ACommentaireDemandeur*/, uint32_t& ANumeroCoursCree,
                                       uint32_t& ANumeroCree) {
        // Both numbers are set to 0 before the exception, so a caller that catches it does not
        // keep an old or uninitialised number as if a course had been made.
        ANumeroCoursCree = 0;
        // The request's number gets the same treatment as the course's, since the caller may read
        // either.
        ANumeroCree = 0;
        // The message is the method's bare name; the literal suffix makes a QString from UTF-16
        // text without a conversion.
        throw ENotSupportedException(u"CreerSansCourExistant"_qs);
    }
    // One request per room on the existing course; ANumeroCree is the last made.
    virtual void CreerAvecCoursExistant(TypeDemandeurDemandeReservation /*AGenreDemandeur*/,
                                        uint32_t /*ANumeroDemandeur*/, uint32_t /*ANumeroCours*/,
                                        TypeDomaine /*ADomaineDemande*/, uint32_t /*ANumeroSite*/,
                                        uint32_t /*ANumeroCalendrier*/,
                                        TypeGenreCalendrier /*APeriodeCalendrier*/, uint32_t /*AEffectif*/,
                                        TypeEtatLorsDemande /*AEtatLorsDemande*/,
                                        const TCardinalDynArray& /*ATableauSalle*/,
                                        const TCardinalDynArray& /*ATableauSousFamille*/,
                                        const QString& /*ACommentaireDemandeur*/, uint32_t& ANumeroCree) {
        // Only one number to reset here: the course exists already, so none is created.
        ANumeroCree = 0;
        // Raised after the reset, because nothing after a throw would run.
        throw ENotSupportedException(u"CreerAvecCoursExistant"_qs);
    }
    // A course picture of these four values, unchecked; answers nil.
    virtual Ref<IResultat> CreerHistoriqueCours(int32_t /*ADureeDemande*/, uint32_t /*ANumeroMatiere*/,
                                                uint32_t /*ANumeroTypologie*/, int32_t /*APlace*/,
                                                uint32_t& ANumeroCree) {
        // 0 stands for no picture made if the caller catches the exception.
        ANumeroCree = 0;
        // The declared IResultat is never built in this default; the throw ends the function.
        throw ENotSupportedException(u"CreerHistoriqueCours"_qs);
    }
    // Raises EExceptionArticleInexistant when the picture or the resource is not a row;
    // answers nil.
    virtual Ref<IResultat> CreerRelationReservationHistoriqueCoursRessource(
        uint32_t /*ANumeroDemandeReservationHistoriqueCours*/, uint32_t /*ANumeroRessource*/,
        TypeDomaine /*ADomaineRessource*/, uint32_t& ANumeroCree) {
        // Reset first, as in the other creations of this interface.
        ANumeroCree = 0;
        // The name in the message is the full method name, so the log tells which of the two
        // history methods was called.
        throw ENotSupportedException(u"CreerRelationReservationHistoriqueCoursRessource"_qs);
    }
    // Recipients are users and user groups, in two arrays because the two kinds of copy have
    // separate numbering. The same pair of arrays is given to each request of the first array.
    virtual Ref<IResultat> AjouterDestinatairesTableau(
        const TCardinalDynArray& /*ATableauDemandeReservation*/,
        const TCardinalDynArray& /*ATableauCopieUtilisateur*/,
        const TCardinalDynArray& /*ATableauCopieGroupeUtilisateur*/, TypeOptionOperationTableau /*AOption*/) {
        // No output to reset here, hence a body of one line.
        throw ENotSupportedException(u"AjouterDestinatairesTableau"_qs);
    }
    // Parameter for parameter the inverse of AjouterDestinatairesTableau, so the same arrays can
    // be passed to undo an addition.
    virtual Ref<IResultat> SupprimerDestinatairesTableau(
        const TCardinalDynArray& /*ATableauDemandeReservation*/,
        const TCardinalDynArray& /*ATableauCopieUtilisateur*/,
        const TCardinalDynArray& /*ATableauCopieGroupeUtilisateur*/, TypeOptionOperationTableau /*AOption*/) {
        // The message differs from the adding method's by its first word only; it is what tells
        // the two apart when caught.
        throw ENotSupportedException(u"SupprimerDestinatairesTableau"_qs);
    }
    // Each request's state set in turn; ANombreCoursProbleme counts the requests whose
    // course could not be deleted.
    virtual Ref<IResultat> ModifierEtatDemandeTableau(const TCardinalDynArray& /*ATableauDemandeReservation*/,
                                                      TypeEtatDemandeReservation /*AEtatDemande*/,
                                                      uint32_t /*ANumeroDemandeurProfesseur*/,
                                                      bool /*AAvecSupprDuCoursPourAnnulation*/,
                                                      int32_t& ANombreCoursProbleme, bool /*AOnForce*/,
                                                      TypeOptionOperationTableau /*AOption*/) {
        // The count starts at 0, so a caller that catches the exception does not report problem
        // courses from an earlier call.
        ANombreCoursProbleme = 0;
        // ANombreCoursProbleme is an output in fifth place; two inputs follow it in the parameter
        // list.
        throw ENotSupportedException(u"ModifierEtatDemandeTableau"_qs);
    }
    // Requests only: the rooms and the courses are found from each request, so the caller cannot
    // choose them. AjouterSalleDansCoursAssocie is the method for adding a chosen room.
    virtual Ref<IResultat> CopierSallesDansCoursAssociePourTableau(
        const TCardinalDynArray& /*ATableauDemandeReservation*/, TypeOptionOperationTableau /*AOption*/) {
        // Offers no partial behaviour: a service without this operation raises for the whole
        // array.
        throw ENotSupportedException(u"CopierSallesDansCoursAssociePourTableau"_qs);
    }
    // The flag is spelt AOnforce here and AOnForce in ModifierEtatDemandeTableau; the descriptor
    // repeats each spelling as it is, so keep both when editing.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& /*ATableauDemandeReservation*/,
                                            bool /*AOnforce*/, TypeOptionOperationTableau /*AOption*/) {
        // The same method name exists in many interfaces, and the message does not say which one
        // raised.
        throw ENotSupportedException(u"SupprimerTableau"_qs);
    }
    // Takes the number of the relation between a request and a recipient, not of the request or
    // the recipient. It removes one recipient of one request.
    virtual void SupprimerDemandeReservationDestinataire(
        uint32_t /*ANumeroRelationDemandeReservationDestinataire*/) {
        // Void, so the exception is the only sign a caller gets.
        throw ENotSupportedException(u"SupprimerDemandeReservationDestinataire"_qs);
    }
    // One transfer motive, as free text, for the whole array of requests.
    virtual Ref<IResultat> ModifierMotifTransfertTableau(
        const TCardinalDynArray& /*ATableauDemandeReservation*/, const QString& /*AMotifTransfert*/,
        TypeOptionOperationTableau /*AOption*/) {
        // Nothing to reset: the method has inputs only.
        throw ENotSupportedException(u"ModifierMotifTransfertTableau"_qs);
    }
    // Answers nil.
    virtual Ref<IResultat> AjouterSalleDansCoursAssocie(uint32_t /*ANumeroDemandeReservation*/,
                                                        uint32_t /*ANumeroSalle*/, TypeDomaine /*ADomaine*/,
                                                        bool /*AAffectationPartielle*/) {
        // An implementation that overrides this answers nil on success, so a null result must not
        // be taken for a failure.
        throw ENotSupportedException(u"AjouterSalleDansCoursAssocie"_qs);
    }
};
// clang-format off
ORV_INTERFACE(IServiceDemandeReservation, nullptr,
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
using TBooleanDynArray = TDynArray<bool>;
// The kinds of establishment; a label is kept to its first 25 characters.
struct IServiceGenreEtablissement : virtual IInterface {
    // The kinds an establishment refers to by number;
    // IServiceEtablissement::ModifierGenreEtablissement assigns one.
    ORV_INTERFACE_ID("{BDABB81C-79A7-4C2A-B9D7-EA5EA7173EA2}");
    // Four methods and no array deletion.
    static constexpr int32_t NombreMethodes = 4;
    // Creates from a record passed by non-const reference, without an "out " mark in the
    // descriptor; treat it as possibly altered after the call.
    virtual void CreerSurModele(TypeGenreEtablissement& AGenreEtablissement, uint32_t& ANumeroCree) = 0;
    // A label of 30 characters would be stored as its first 25, so read the row back if the exact
    // text matters, and expect two long labels to become equal if they differ only beyond that
    // point.
    virtual void Creer(const QString& ALibelle, uint32_t& ANumeroCree) = 0;
    // The same limit of 25 characters applies when renaming.
    virtual void ModifierLibelle(uint32_t ANumeroGenreEtablissement, const QString& ALibelle) = 0;
    // A kind an establishment still has is refused.
    virtual void Supprimer(uint32_t ANumeroGenreEtablissement) = 0;
};
// The descriptor names the record after its type, without "out ", and only the new number as an
// answer.
ORV_INTERFACE(IServiceGenreEtablissement, nullptr,
              ORV_METHODE(CreerSurModele, "AGenreEtablissement", "out ANumeroCree"),
              ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
              ORV_METHODE(ModifierLibelle, "ANumeroGenreEtablissement", "ALibelle"),
              ORV_METHODE(Supprimer, "ANumeroGenreEtablissement"));
// The public holidays: day ranges, both ends included. Adding a range merges it with the
// holidays it overlaps or touches; removing one cuts or splits them.
struct IServiceJourFerie : virtual IInterface {
    // The interface works on dates, not on week or place numbers.
    ORV_INTERFACE_ID("{3FBD2345-6E7B-4F1E-8220-54629E40AB6E}");
    // One addition and three deletions: by number, by range, and everything outside a range.
    static constexpr int32_t NombreMethodes = 4;
    // With 1 to 3 May already a holiday, adding 4 to 5 May touches it and leaves one holiday from
    // 1 to 5 May. So the number of rows does not always grow with a call, and earlier row numbers
    // may not survive.
    virtual void Ajouter(TDateTime ADebut, TDateTime AFin, uint32_t& ANumeroCree) = 0;
    // Removes the whole holiday of that number, whatever its length, where SupprimerPeriode can
    // leave part of it.
    virtual void Supprimer(uint32_t ANumeroJourFerie) = 0;
    // Both ends are included: removing 4 to 6 from a holiday of 1 to 10 leaves 1 to 3 and 7 to 10.
    // One row has then become two.
    virtual void SupprimerPeriode(TDateTime ADebut, TDateTime AFin) = 0;
    // Only what lies within [ADebut, AFin] is kept.
    virtual void SupprimerHorsDates(TDateTime ADebut, TDateTime AFin) = 0;
};
// Ajouter and the two range deletions use the same names for the ends, in the same order, so a
// range can be passed from one to the other unchanged.
ORV_INTERFACE(IServiceJourFerie, nullptr, ORV_METHODE(Ajouter, "ADebut", "AFin", "out ANumeroCree"),
              ORV_METHODE(Supprimer, "ANumeroJourFerie"), ORV_METHODE(SupprimerPeriode, "ADebut", "AFin"),
              ORV_METHODE(SupprimerHorsDates, "ADebut", "AFin"));
// The letter-template service common to the maker's products: each template's document is
// an external file of kind 2. Refusals raise; the methods answer nil.
struct IServiceLettreTypeCP : virtual IInterface {
    // The common part's GUID; IServiceLettreType, which derives from it, and
    // IServiceLettreTypeServeur have others.
    ORV_INTERFACE_ID("{2C50A92F-93AC-4DF1-B717-6E5118174560}");
    // Fourteen methods, placed before the two of IServiceLettreType in its descriptor: 16 in all.
    static constexpr int32_t NombreMethodes = 14;
    // The document renamed (its last component kept) and the label made the name without
    // its extension.
    virtual Ref<IResultat> ModifierNomFichier(uint32_t ANumeroLettreType, const QString& ANomFichier) = 0;
    // Takes the same stream and flag as IServiceFichierExterne::ModifierFichier, the document
    // being an external file. ModifierEnregistrementStreamFichier is the variant without the flag.
    virtual Ref<IResultat> ModifierStreamFichier(uint32_t ANumeroLettreType,
                                                 TFluxSerialisable* AStreamFichier,
                                                 bool AFichierPhysiqueSeulement) = 0;
    // Stores the template's file content again, its record brought up to date.
    virtual Ref<IResultat> ModifierEnregistrementStreamFichier(uint32_t ANumeroLettreType,
                                                               TFluxSerialisable* AStreamFichier) = 0;
    // Sets the label by itself. ModifierNomFichier also rewrites it from the file name, so a label
    // set here is lost if the document is renamed afterwards.
    virtual Ref<IResultat> ModifierLibelle(uint32_t ANumeroLettreType, const QString& ALibelle) = 0;
    // The following template is given by its Ident while the first parameter is a row number. Both
    // are uint32_t, so one can be passed for the other without a warning.
    virtual Ref<IResultat> ModifierIdentLettreTypeSuivante(uint32_t ANumeroLettreType,
                                                           uint32_t AIdentLettreTypeSuivante) = 0;
    // The delay goes with the following template but is set by its own call; a caller defining the
    // sequel of a template makes both.
    virtual Ref<IResultat> ModifierDelaiLettreTypeSuivante(uint32_t ANumeroLettreType,
                                                           uint32_t ADelaiLettreTypeSuivante) = 0;
    // A single-row setter that still answers a result, nil when all is well; a refusal arrives as
    // an exception.
    virtual Ref<IResultat> ModifierProposeeParDefaut(uint32_t ANumeroLettreType, bool AProposeeParDefaut) = 0;
    // The same flag for each template of the array; proposing some and withdrawing others takes
    // two calls.
    virtual Ref<IResultat> ModifierProposeeParDefautTableau(const TCardinalDynArray& ATableauLettresTypes,
                                                            bool AProposeeParDefaut,
                                                            TypeOptionOperationTableau AOption) = 0;
    // Records whether the file is there; it receives no stream and so cannot supply the document
    // itself.
    virtual Ref<IResultat> ModifierFichierPresent(uint32_t ANumeroLettreType, bool AFichierPresent) = 0;
    // The header is a row of the letter-header service, whose numbers come from its own Creer.
    virtual Ref<IResultat> ModifierEntete(uint32_t ANumeroLettreType, uint32_t ANumeroEntete) = 0;
    // The document given back its original, read from the folder of kind 11.
    virtual Ref<IResultat> RestaurerLettreOriginale(uint32_t ANumeroLettreType) = 0;
    // Nil on success, so callers must not read the returned reference without checking it.
    virtual Ref<IResultat> Supprimer(uint32_t ANumeroLettreType) = 0;
    // Deletes a chosen list, while SupprimerToutes below takes its list from the table.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauLettresTypes,
                                            TypeOptionOperationTableau AOption) = 0;
    // Every template the table lets delete.
    virtual Ref<IResultat> SupprimerToutes(TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceLettreTypeCP, nullptr,
    ORV_METHODE(ModifierNomFichier, "ANumeroLettreType", "ANomFichier"),
    ORV_METHODE(ModifierStreamFichier, "ANumeroLettreType", "AStreamFichier", "AFichierPhysiqueSeulement"),
    ORV_METHODE(ModifierEnregistrementStreamFichier, "ANumeroLettreType", "AStreamFichier"),
    ORV_METHODE(ModifierLibelle, "ANumeroLettreType", "ALibelle"),
    ORV_METHODE(ModifierIdentLettreTypeSuivante, "ANumeroLettreType", "AIdentLettreTypeSuivante"),
    ORV_METHODE(ModifierDelaiLettreTypeSuivante, "ANumeroLettreType", "ADelaiLettreTypeSuivante"),
    ORV_METHODE(ModifierProposeeParDefaut, "ANumeroLettreType", "AProposeeParDefaut"),
    ORV_METHODE(ModifierProposeeParDefautTableau, "ATableauLettresTypes", "AProposeeParDefaut", "AOption"),
    ORV_METHODE(ModifierFichierPresent, "ANumeroLettreType", "AFichierPresent"),
    ORV_METHODE(ModifierEntete, "ANumeroLettreType", "ANumeroEntete"),
    ORV_METHODE(RestaurerLettreOriginale, "ANumeroLettreType"),
    ORV_METHODE(Supprimer, "ANumeroLettreType"),
    ORV_METHODE(SupprimerTableau, "ATableauLettresTypes", "AOption"),
    ORV_METHODE(SupprimerToutes, "AOption"));
// clang-format on
// A template's document handed to a caller of the served base.
struct IServiceLettreTypeServeur : virtual IInterface {
    // A separate interface with its own GUID, so access to the documents can be registered apart
    // from the editing of templates.
    ORV_INTERFACE_ID("{52CD4C7E-7831-41D5-B553-BA9821D8BFC5}");
    // Reading back is its one operation.
    static constexpr int32_t NombreMethodes = 1;
    // Two answers: the result, and the stream set through the pointer reference. Look at the
    // result and at the pointer before reading.
    virtual Ref<IResultat> RecupererStreamFichier(uint32_t ANumeroLettreType,
                                                  TFluxSerialisable*& AStreamFichier) = 0;
};
// The stream is marked "out ", which distinguishes it from the AStreamFichier inputs of the
// editing service.
ORV_INTERFACE(IServiceLettreTypeServeur, nullptr,
              ORV_METHODE(RecupererStreamFichier, "ANumeroLettreType", "out AStreamFichier"));
// The product's own part: it inherits the common methods and adds creation and the category.
struct IServiceLettreType : virtual IServiceLettreTypeCP {
    // Look-ups for the complete template service use this GUID, not the one of the common part.
    ORV_INTERFACE_ID("{66DA0DB8-8604-4C1D-AA50-D805120F577A}");
    // Two counts the methods the descriptor lists, Creer and ModifierCategorie.
    // LireFichierLettreTypePredefinie is a third pure virtual method that implementations must
    // supply but which stays out of both count and descriptor. It is declared last, so the two
    // listed slots are not moved by it.
    static constexpr int32_t NombreMethodes = 2;
    // A template whose file, of that name and content, is stored as an external file.
    virtual Ref<IResultat> Creer(const QString& ANomFichier, TFluxSerialisable* AStreamFichier,
                                 TypeOrigineCreationLettreType AOrigineCreation, const QString& ALibelle,
                                 TypeCategorieMessage ACategorie, TDateTime ADateCreation,
                                 TypeGenreIndividuMessage AGenreDestinataire,
                                 TypeGenreIndividuMessage AGenreCible,
                                 TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) = 0;
    // The category can be changed after creation; the origin, the two kinds of person and the
    // visibility options given to Creer have no setter here.
    virtual Ref<IResultat> ModifierCategorie(uint32_t ANumeroLettreType, TypeCategorieMessage ACategorie) = 0;
    // In process only, for the initial rows (its descriptor leaves it out: no client reaches
    // it): the bytes of the predefined template file ANomFichier of the "Courrier" folder.
    // False when the folder or the file is not there; EFOpenError when it is and cannot be read.
    virtual bool LireFichierLettreTypePredefinie(const QString& ANomFichier, QByteArray& AContenu) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceLettreType, &orvDescInterface(static_cast<IServiceLettreTypeCP*>(nullptr)),
    ORV_METHODE(Creer, "ANomFichier", "AStreamFichier", "AOrigineCreation", "ALibelle", "ACategorie", "ADateCreation", "AGenreDestinataire", "AGenreCible", "AOptionsVisibilite", "out ANumeroCree"),
    ORV_METHODE(ModifierCategorie, "ANumeroLettreType", "ACategorie"));
// clang-format on
// The motives of students' absences; one of them is the default.
struct IServiceMotifAbsence : virtual IInterface {
    // The motives that IServiceAbsenceEleve assigns to absences by number.
    ORV_INTERFACE_ID("{9FAE80E3-EA11-47D6-B5D5-2A6E2D9C4FEA}");
    // Fifteen methods. Two of them touch the default in different ways: ModifierParDefaut and
    // ModifierEstParDefaut.
    static constexpr int32_t NombreMethodes = 15;
    // The record type is only forward declared above, so a caller must include its definition to
    // build one. The reference is non-const.
    virtual void CreerSurModele(TypeMotifAbsence& AMotif, uint32_t& ANumeroCree) = 0;
    // Only a label: the colour, the status and the templates of the new motive are set by later
    // calls, or all at once by CreerSurModele.
    virtual void Creer(const QString& ALibelle, uint32_t& ANumeroCree) = 0;
    // Absences refer to the motive by number, so they show the new label without being changed.
    virtual void ModifierLibelle(uint32_t ANumeroMotifAbsence, const QString& ALibelle) = 0;
    // The array form is ModifierTableauCouleur, with Tableau in the middle of the name and not at
    // the end as in most pairs.
    virtual void ModifierCouleur(uint32_t ANumeroMotifAbsence, TColor ACouleur) = 0;
    // Takes an option but returns nothing, so unlike SupprimerTableau it cannot report refused
    // elements in a result.
    virtual void ModifierTableauCouleur(const TCardinalDynArray& ATableauMotifsAbsence, TColor ACouleur,
                                        TypeOptionOperationTableau AOption) = 0;
    // The default moved to this motive; designating the current default answers a result.
    virtual Ref<IResultat> ModifierParDefaut(uint32_t ANumeroMotifAbsence) = 0;
    // The status is one flag: justified or not.
    virtual void ModifierStatut(uint32_t ANumeroMotifAbsence, bool AEstJustifie) = 0;
    // Void like ModifierTableauCouleur, so the caller gets no count or list of what was changed.
    virtual void ModifierTableauStatut(const TCardinalDynArray& ATableauMotifsAbsence, bool AEstJustifie,
                                       TypeOptionOperationTableau AOption) = 0;
    // Takes a flag, so it can also say that a motive is not the default, which ModifierParDefaut
    // cannot. Mind the rule that one motive is the default when passing false.
    virtual void ModifierEstParDefaut(uint32_t ANumeroMotifAbsence, bool AEstParDefaut) = 0;
    // The motive's own template for letters to the student; IServiceAbsenceEleve sets the one of a
    // particular absence.
    virtual void ModifierLettreTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) = 0;
    // Same number type and name as the student's setter; only the method name says who receives
    // the letter.
    virtual void ModifierLettreTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) = 0;
    // Takes an SMS template, not a letter template.
    virtual void ModifierSMSTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) = 0;
    // Fourth of the template setters; each of the four values is changed alone.
    virtual void ModifierSMSTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) = 0;
    // For a single motive a refusal has to be raised; the array form passes over the default
    // motive quietly instead.
    virtual void Supprimer(uint32_t ANumeroMotifAbsence) = 0;
    // The default motive is left out of the array, without failure.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauMotifsAbsence,
                                            TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceMotifAbsence, nullptr,
    ORV_METHODE(CreerSurModele, "AMotifAbsence", "out ANumeroCree"),
    ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
    ORV_METHODE(ModifierLibelle, "ANumeroMotifAbsence", "ALibelle"),
    ORV_METHODE(ModifierCouleur, "ANumeroMotifAbsence", "ACouleur"),
    ORV_METHODE(ModifierTableauCouleur, "ATableauMotifsAbsence", "ACouleur", "AOption"),
    ORV_METHODE(ModifierParDefaut, "ANumeroMotifAbsence"),
    ORV_METHODE(ModifierStatut, "ANumeroMotifAbsence", "AEstJustifie"),
    ORV_METHODE(ModifierTableauStatut, "ATableauMotifsAbsence", "AEstJustifie", "AOption"),
    ORV_METHODE(ModifierEstParDefaut, "ANumeroMotifAbsence", "AEstParDefaut"),
    ORV_METHODE(ModifierLettreTypeEleve, "ANumeroMotifAbsence", "ANumeroLettreType"),
    ORV_METHODE(ModifierLettreTypeResponsable, "ANumeroMotifAbsence", "ANumeroLettreType"),
    ORV_METHODE(ModifierSMSTypeEleve, "ANumeroMotifAbsence", "ANumeroSMSType"),
    ORV_METHODE(ModifierSMSTypeResponsable, "ANumeroMotifAbsence", "ANumeroSMSType"),
    ORV_METHODE(Supprimer, "ANumeroMotifAbsence"),
    ORV_METHODE(SupprimerTableau, "ATableauMotifsAbsence", "AOption"));
// clang-format on
// The motives of course cancellations; one of them is the default.
struct IServiceMotifAnnulation : virtual IInterface {
    // Separate from the motives of absences: the numbers of the two lists are not interchangeable,
    // though both are uint32_t.
    ORV_INTERFACE_ID("{097CB637-1EA2-4479-B010-3AF17C0C6BFF}");
    // Five methods, fewer than for absences: a cancellation motive has here just a label and the
    // default quality.
    static constexpr int32_t NombreMethodes = 5;
    // The default can be claimed at creation. Since one motive is the default, creating with true
    // has consequences for another row too.
    virtual void Creer(const QString& ALibelle, bool AEstDefaut, uint32_t& ANumeroCree) = 0;
    // The C++ parameter is AMotif, the same text that Creer calls ALibelle.
    virtual void ModifierLibelle(uint32_t ANumeroMotifAnnulation, const QString& AMotif) = 0;
    // No flag: a motive becomes the default, and the way to take it away is to designate another.
    virtual void ModifierEstDefaut(uint32_t ANumeroMotifAnnulation) = 0;
    // One motive by number; a refusal can come back only as an exception.
    virtual void Supprimer(uint32_t ANumeroMotifAnnulation) = 0;
    // The result tells about the elements that could not be deleted.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauMotifsAnnulation,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Creer's first parameter is called "AMotif" in the descriptor and ALibelle in C++. The strings
// are independent of the C++ names, so renaming the C++ parameter does not change the descriptor.
ORV_INTERFACE(IServiceMotifAnnulation, nullptr, ORV_METHODE(Creer, "AMotif", "AEstDefaut", "out ANumeroCree"),
              ORV_METHODE(ModifierLibelle, "ANumeroMotifAnnulation", "AMotif"),
              ORV_METHODE(ModifierEstDefaut, "ANumeroMotifAnnulation"),
              ORV_METHODE(Supprimer, "ANumeroMotifAnnulation"),
              ORV_METHODE(SupprimerTableau, "ATableauMotifsAnnulation", "AOption"));
// The weightings of courses' hours: fractions of at most 999,999 over at most 999,999,
// worth at most 10.
struct IServicePonderation : virtual IInterface {
    // A course model refers to a weighting by number through
    // IServiceModeleCours::ModifierPonderation.
    ORV_INTERFACE_ID("{0BB5485B-A836-4E73-84C1-B1557F5E9B0A}");
    // Creation, change and two deletions.
    static constexpr int32_t NombreMethodes = 4;
    // Numerator first. 3 over 2 is worth 1.5 and is within the limits; 21 over 2 is worth 10.5 and
    // is beyond the maximum of 10, although each part is far below 999,999.
    virtual void CreerPonderation(int32_t ANumerateur, int32_t ADenominateur, uint32_t& ANumeroCree) = 0;
    // The two parts are changed in one call, so the limit on the value can be judged on the final
    // fraction. Changing 1/2 to 20/4 part by part would pass through 20/2, exactly 10.
    virtual void ModifierPonderation(uint32_t ANumeroPonderation, int32_t ANumerateur,
                                     int32_t ADenominateur) = 0;
    // The method names repeat the word Ponderation, unlike the plain Supprimer of most services
    // here.
    virtual void SupprimerPonderation(uint32_t ANumeroPonderation) = 0;
    // The array holds weighting numbers, not fractions.
    virtual Ref<IResultat> SupprimerTableauPonderations(const TCardinalDynArray& ATableauPonderations,
                                                        TypeOptionOperationTableau AOption) = 0;
};
// The denominator follows the numerator in both methods; the two have one type, so the order is
// the only guard.
ORV_INTERFACE(IServicePonderation, nullptr,
              ORV_METHODE(CreerPonderation, "ANumerateur", "ADenominateur", "out ANumeroCree"),
              ORV_METHODE(ModifierPonderation, "ANumeroPonderation", "ANumerateur", "ADenominateur"),
              ORV_METHODE(SupprimerPonderation, "ANumeroPonderation"),
              ORV_METHODE(SupprimerTableauPonderations, "ATableauPonderations", "AOption"));
// The labels of course groupings, eight characters at most.
struct IServiceRegroupementCours : virtual IInterface {
    // Neither of the two identity tables has a row for this interface.
    ORV_INTERFACE_ID("{A9AA6288-26C4-43BF-BE7E-E79E042BC4C3}");
    // A grouping label is made or deleted, never renamed through this interface.
    static constexpr int32_t NombreMethodes = 2;
    // A label of nine characters is one over the limit, so callers should shorten it themselves if
    // they care how it reads.
    virtual void Creer(const QString& ANom, uint32_t& ANumeroCree) = 0;
    // Deletes by number; the label is not enough to designate a grouping.
    virtual void Supprimer(uint32_t ANumeroRegroupementCours) = 0;
};
// Two entries, matching the count above.
ORV_INTERFACE(IServiceRegroupementCours, nullptr, ORV_METHODE(Creer, "ANom", "out ANumeroCree"),
              ORV_METHODE(Supprimer, "ANumeroRegroupementCours"));
// The web-publication settings tree: nodes made, changed and deleted one by one.
struct IServicePublicationSurInternet : virtual IInterface {
    // The tree holds values as texts; ATypeVariable, given at creation, says how each is to be
    // read.
    ORV_INTERFACE_ID("{5E91DA43-F4A4-4B48-8489-7E046B56EB0C}");
    // Five methods. There is none to move a node under another parent or to change its name or
    // type, so that takes a deletion and a creation.
    static constexpr int32_t NombreMethodes = 5;
    // AIdentPere places the node in the tree, so parents are created before their children.
    // ANumeroCree is sixth and two flags follow it: keep the order, as a bool would convert
    // silently.
    virtual void Creer(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, const QString& AValeur,
                       TypeHttpVariable ATypeVariable, uint32_t& ANumeroCree, bool APublie,
                       bool AModifie) = 0;
    // AModifie travels with the value, so the caller states whether the node counts as modified;
    // it is not derived here.
    virtual void ModifierValeur(uint32_t ANumeroPublicationSurInternet, const QString& AValeur,
                                bool AModifie) = 0;
    // The only change method without the AModifie flag.
    virtual void ModifierIndice(uint32_t ANumeroPublicationSurInternet, uint32_t AIndice) = 0;
    // Two flags in a row with different roles, published then modified; an exchange compiles.
    virtual void ModifierPublie(uint32_t ANumeroPublicationSurInternet, bool APublie, bool AModifie) = 0;
    // Names one node. The header speaks of nodes deleted one by one, so remove a branch from its
    // leaves upwards.
    virtual void Supprimer(uint32_t ANumeroPublicationSurInternet) = 0;
};
// Creer's output stands between the variable type and the two flags, as in the C++ declaration;
// most other creations have it last.
ORV_INTERFACE(IServicePublicationSurInternet, nullptr,
              ORV_METHODE(Creer, "AIdentPere", "ANom", "AIndice", "AValeur", "ATypeVariable",
                          "out ANumeroCree", "APublie", "AModifie"),
              ORV_METHODE(ModifierValeur, "ANumeroPublicationSurInternet", "AValeur", "AModifie"),
              ORV_METHODE(ModifierIndice, "ANumeroPublicationSurInternet", "AIndice"),
              ORV_METHODE(ModifierPublie, "ANumeroPublicationSurInternet", "APublie", "AModifie"),
              ORV_METHODE(Supprimer, "ANumeroPublicationSurInternet"));
// The SMS-template service common to the maker's products. Refusals raise; the methods
// answer nil.
struct IServiceSMSTypeCP : virtual IInterface {
    // The GUID of the common part alone; the complete service is IServiceSMSType.
    ORV_INTERFACE_ID("{E82F4905-A394-42E7-B7E7-48BFAF99B5A8}");
    // Five methods, followed by four more in the derived descriptor.
    static constexpr int32_t NombreMethodes = 5;
    // The label only; unlike the text, nothing here says that it may be changed on a protected
    // template.
    virtual Ref<IResultat> ModifierLibelle(uint32_t ANumeroSMSType, const QString& ALibelle) = 0;
    // The text even of a protected template.
    virtual Ref<IResultat> ModifierTexte(uint32_t ANumeroSMSType, const QString& ATexte) = 0;
    // One flag on one template. Nil comes back when it went well.
    virtual Ref<IResultat> ModifierProposeParDefaut(uint32_t ANumeroSMSType, bool AProposeParDefaut) = 0;
    // The array form of the flag, here with a result worth reading, as single elements may be
    // refused.
    virtual Ref<IResultat> ModifierProposeParDefautTableau(const TCardinalDynArray& ATableauSMSTypes,
                                                           bool AProposeParDefaut,
                                                           TypeOptionOperationTableau AOption) = 0;
    // There is no array deletion in the common part nor in IServiceSMSType, so several templates
    // take several calls.
    virtual Ref<IResultat> Supprimer(uint32_t ANumeroSMSType) = 0;
};
// The null argument marks the root of this small family; IServiceSMSType names this descriptor as
// its parent.
ORV_INTERFACE(IServiceSMSTypeCP, nullptr, ORV_METHODE(ModifierLibelle, "ANumeroSMSType", "ALibelle"),
              ORV_METHODE(ModifierTexte, "ANumeroSMSType", "ATexte"),
              ORV_METHODE(ModifierProposeParDefaut, "ANumeroSMSType", "AProposeParDefaut"),
              ORV_METHODE(ModifierProposeParDefautTableau, "ATableauSMSTypes", "AProposeParDefaut",
                          "AOption"),
              ORV_METHODE(Supprimer, "ANumeroSMSType"));
// The product's part: it inherits the five common methods and adds creation and the fields the
// products do not share.
struct IServiceSMSType : virtual IServiceSMSTypeCP {
    // The identity table registers this GUID, not the common part's.
    ORV_INTERFACE_ID("{8ABABB66-A81E-4DA4-B1ED-1D1B0674318D}");
    // Own methods only: 5 inherited and 4 here make 9 in the descriptor.
    static constexpr int32_t NombreMethodes = 4;
    // Does not take AProposeParDefaut, while Modifier does; a template to be proposed by default
    // needs ModifierProposeParDefaut after its creation.
    virtual Ref<IResultat> Creer(TypeOrigineCreationSMSType AOrigineCreation,
                                 TypeGenreIndividuMessage AGenreDestinataire, TypeCategorieMessage ACategorie,
                                 const QString& ALibelle, const QString& ATexte,
                                 TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) = 0;
    // Writes eight values at once, so the caller must supply the current ones for whatever should
    // stay. The flag sits between the text and the options.
    virtual Ref<IResultat> Modifier(uint32_t ANumeroSMSType, TypeOrigineCreationSMSType AOrigineCreation,
                                    TypeGenreIndividuMessage AGenreDestinataire,
                                    TypeCategorieMessage ACategorie, const QString& ALibelle,
                                    const QString& ATexte, bool AProposeParDefaut,
                                    TypeOptionsVisibiliteMessage AOptionsVisibilite) = 0;
    // Changes the recipient's kind without sending the other fields again, unlike Modifier.
    virtual Ref<IResultat> ModifierGenreDestinataire(uint32_t ANumeroSMSType,
                                                     TypeGenreIndividuMessage AGenreDestinataire) = 0;
    // Same idea for the category.
    virtual Ref<IResultat> ModifierCategorie(uint32_t ANumeroSMSType, TypeCategorieMessage ACategorie) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceSMSType, &orvDescInterface(static_cast<IServiceSMSTypeCP*>(nullptr)),
    ORV_METHODE(Creer, "AOrigineCreation", "AGenreDestinataire", "ACategorie", "ALibelle", "ATexte", "AOptionsVisibilite", "out ANumeroCree"),
    ORV_METHODE(Modifier, "ANumeroSMSType", "AOrigineCreation", "AGenreDestinataire", "ACategorie", "ALibelle", "ATexte", "AProposeParDefaut", "AOptionsVisibilite"),
    ORV_METHODE(ModifierGenreDestinataire, "ANumeroSMSType", "AGenreDestinataire"),
    ORV_METHODE(ModifierCategorie, "ANumeroSMSType", "ACategorie"));
// clang-format on
struct IServiceSousFamille : virtual IInterface {
    // Sub-families belong to a family; course models and booking requests refer to them by number
    // in arrays.
    ORV_INTERFACE_ID("{356D8E0B-A15E-4B5B-88DF-76707D440E9B}");
    // Creation, renaming and two deletions.
    static constexpr int32_t NombreMethodes = 4;
    // The family is given here and has no setter, so a sub-family stays in its family for as long
    // as it exists in this interface.
    virtual void Creer(const QString& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) = 0;
    // Courses and models refer to the row, so its new name reaches them without further calls.
    virtual void ModifierNom(uint32_t ANumeroSousFamille, const QString& ANom) = 0;
    // One row; the family is not touched by the signature.
    virtual void Supprimer(uint32_t ANumeroSousFamille) = 0;
    // The array may mix sub-families of different families, as nothing here restricts it.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauSousFamilles,
                                            TypeOptionOperationTableau AOption) = 0;
};
// The family's number is an input, placed before the output of the same C++ type.
ORV_INTERFACE(IServiceSousFamille, nullptr, ORV_METHODE(Creer, "ANom", "ANumeroFamille", "out ANumeroCree"),
              ORV_METHODE(ModifierNom, "ANumeroSousFamille", "ANom"),
              ORV_METHODE(Supprimer, "ANumeroSousFamille"),
              ORV_METHODE(SupprimerTableau, "ATableauSousFamilles", "AOption"));
// The teachers' statuses with their hours: the values of one status, where
// IServiceParametresStatutProfesseur holds those common to the base.
struct IServiceStatutProfesseur : virtual IInterface {
    ORV_INTERFACE_ID("{00467D1A-B16F-4254-AB2C-D1D2388CB62A}");
    // Fourteen methods; only the application domain and the deletion have array forms.
    static constexpr int32_t NombreMethodes = 14;
    // Three quantities of the same type follow the name: quota, T1 and T3. T2Forfait is not among
    // them and is set afterwards.
    virtual void Creer(const QString& ANom, int32_t AQuotite, int32_t AT1, int32_t AT3,
                       uint32_t& ANumeroCree) = 0;
    // The only text field; the others are numbers, a flag or a domain.
    virtual void ModifierNom(uint32_t ANumeroStatutProfesseur, const QString& ANom) = 0;
    // This is the quota also given at creation. The weekly quota is a separate value, set by
    // ModifierQuotiteHebdo.
    virtual void ModifierQuotite(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) = 0;
    // T1, T2Forfait and T3 have one setter each with the same signature, so check the digit when
    // calling.
    virtual void ModifierT1(uint32_t ANumeroStatutProfesseur, int32_t AT1) = 0;
    // Not a parameter of Creer, so this call is needed for a new status to have it.
    virtual void ModifierT2Forfait(uint32_t ANumeroStatutProfesseur, int32_t AT2Forfait) = 0;
    // Closes the group of three; nothing here checks them against each other.
    virtual void ModifierT3(uint32_t ANumeroStatutProfesseur, int32_t AT3) = 0;
    // Takes a flag, unlike IServiceMotifAnnulation::ModifierEstDefaut, so the quality can be
    // removed as well as given.
    virtual void ModifierDefaut(uint32_t ANumeroStatutProfesseur, bool ADefaut) = 0;
    // The limit over a week; the one over a cycle is the next setter, and they share the parameter
    // name AMaxT1.
    virtual void ModifierMaxT1ParSemaine(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) = 0;
    // Cycle limit. The length of the cycle itself is a base-wide setting,
    // IServiceParametresStatutProfesseur::ModifierCycleT1.
    virtual void ModifierMaxT1ParCycle(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) = 0;
    // Receives the domain as a whole, by const reference, where the array form works by
    // difference.
    virtual void ModifierDomaineApplication(uint32_t ANumeroStatutProfesseur,
                                            const TypeDomaine& ADomaine) = 0;
    // Takes one domain to add and one to remove instead of a final one, so statuses with different
    // domains keep what is in neither. With weeks 1 to 4, adding 5 and removing 1 leaves 2 to 5.
    virtual Ref<IResultat> ModifierDomaineApplicationTableau(const TCardinalDynArray& ATableauStatutsProf,
                                                             const TypeDomaine& ADomAAjouter,
                                                             const TypeDomaine& ADomAEnlever,
                                                             TypeOptionOperationTableau AOption) = 0;
    // Declared far from ModifierQuotite because slots keep the order in which they stand here.
    virtual void ModifierQuotiteHebdo(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) = 0;
    // One status by number, with nothing returned.
    virtual void Supprimer(uint32_t ANumeroStatutProfesseur) = 0;
    // The parameter is ATableauStatuts while the domain method calls the same kind of list
    // ATableauStatutsProf; the descriptor keeps both names.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauStatuts,
                                            TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceStatutProfesseur, nullptr,
    ORV_METHODE(Creer, "ANom", "AQuotite", "AT1", "AT3", "out ANumeroCree"),
    ORV_METHODE(ModifierNom, "ANumeroStatutProfesseur", "ANom"),
    ORV_METHODE(ModifierQuotite, "ANumeroStatutProfesseur", "AQuotite"),
    ORV_METHODE(ModifierT1, "ANumeroStatutProfesseur", "AT1"),
    ORV_METHODE(ModifierT2Forfait, "ANumeroStatutProfesseur", "AT2Forfait"),
    ORV_METHODE(ModifierT3, "ANumeroStatutProfesseur", "AT3"),
    ORV_METHODE(ModifierDefaut, "ANumeroStatutProfesseur", "ADefaut"),
    ORV_METHODE(ModifierMaxT1ParSemaine, "ANumeroStatutProfesseur", "AMaxT1"),
    ORV_METHODE(ModifierMaxT1ParCycle, "ANumeroStatutProfesseur", "AMaxT1"),
    ORV_METHODE(ModifierDomaineApplication, "ANumeroStatutProfesseur", "ADomaine"),
    ORV_METHODE(ModifierDomaineApplicationTableau, "ATableauStatutsProf", "ADomAAjouter", "ADomAEnlever", "AOption"),
    ORV_METHODE(ModifierQuotiteHebdo, "ANumeroStatutProfesseur", "AQuotite"),
    ORV_METHODE(Supprimer, "ANumeroStatutProfesseur"),
    ORV_METHODE(SupprimerTableau, "ATableauStatuts", "AOption"));
// clang-format on
// The kinds of teaching; "Aucun" stands for none and keeps its attendance rule.
struct IServiceTypologieCours : virtual IInterface {
    // Courses and course models refer to a teaching kind by its number.
    ORV_INTERFACE_ID("{BDC05169-87FA-41E2-A393-8EBDA4D5FF31}");
    // Eight methods. The alias O below only shortens the two array signatures; it introduces no
    // new type.
    static constexpr int32_t NombreMethodes = 8;
    using O = TypeOptionOperationTableau;
    // Duration, colour and attendance rule are left to the setters that follow.
    virtual void Creer(const QString& ANom, uint32_t& ANumeroCree) = 0;
    // Concerns the name alone; the number and what refers to it are unchanged.
    virtual void ModifierNom(uint32_t ANumeroTypologieCours, const QString& ANom) = 0;
    // The duration is signed, and its unit is not visible in the type: take it from the
    // implementation or a caller, not from the name.
    virtual void ModifierDuree(uint32_t ANumeroTypologieCours, int32_t ADuree) = 0;
    // A TColor, as in the other planning tables with colours.
    virtual void ModifierCouleur(uint32_t ANumeroTypologieCours, TColor ACouleur) = 0;
    // The rule is a kind with its own type, so it may have more than the two states of a bool. For
    // "Aucun" it stays as it is.
    virtual void ModifierAppelObligatoire(uint32_t ANumeroTypologieCours,
                                          TypeAppelObligTypologieCours AAppelObligatoire) = 0;
    // Applies one rule to the array; if "Aucun" is among the elements, it keeps its own.
    virtual Ref<IResultat> ModifierAppelObligatoireTableau(const TCardinalDynArray& ATableauTypologieCours,
                                                           TypeAppelObligTypologieCours AAppelObligatoire,
                                                           O AOption) = 0;
    // Single deletion; refusals have to be raised.
    virtual void Supprimer(uint32_t ANumeroTypologieCours) = 0;
    // The option has the short alias as its type but is the same TypeOptionOperationTableau as
    // elsewhere.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauTypologieCours, O AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceTypologieCours, nullptr,
    ORV_METHODE(Creer, "ANom", "out ANumeroCree"),
    ORV_METHODE(ModifierNom, "ANumeroTypologieCours", "ANom"),
    ORV_METHODE(ModifierDuree, "ANumeroTypologieCours", "ADuree"),
    ORV_METHODE(ModifierCouleur, "ANumeroTypologieCours", "ACouleur"),
    ORV_METHODE(ModifierAppelObligatoire, "ANumeroTypologieCours", "AAppelObligatoire"),
    ORV_METHODE(ModifierAppelObligatoireTableau, "ATableauTypologieCours", "AAppelObligatoire", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroTypologieCours"),
    ORV_METHODE(SupprimerTableau, "ATableauTypologieCours", "AOption"));
// clang-format on
// The family situations of the guardians.
struct IServiceSituation : virtual IInterface {
    // Guardians refer to a situation through IServiceResponsable::ModifierSituation.
    ORV_INTERFACE_ID("{134B882E-F4A9-4A64-899E-5A41E9AA1A12}");
    // The same five operations as IServiceProfession, in the same order.
    static constexpr int32_t NombreMethodes = 5;
    // Creates from a whole record; the non-const reference means the implementation may write into
    // it.
    virtual void CreerSurModele(TypeSituation& ASituation, uint32_t& ANumeroCree) = 0;
    // The short way, when the label is all that is known.
    virtual void Creer(const QString& ALibelle, uint32_t& ANumeroCree) = 0;
    // The guardians keep the same number and see the new label.
    virtual void ModifierLibelle(uint32_t ANumeroSituation, const QString& ALibelle) = 0;
    // Nothing in the signature says what becomes of the guardians who refer to it, so look at the
    // service before deleting one in use.
    virtual void Supprimer(uint32_t ANumeroSituation) = 0;
    // The result is the place to look for elements that were not deleted.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauSituations,
                                            TypeOptionOperationTableau AOption) = 0;
};
// ASituation carries no "out " mark though it is a non-const reference, as for the other creations
// from a record.
ORV_INTERFACE(IServiceSituation, nullptr, ORV_METHODE(CreerSurModele, "ASituation", "out ANumeroCree"),
              ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
              ORV_METHODE(ModifierLibelle, "ANumeroSituation", "ALibelle"),
              ORV_METHODE(Supprimer, "ANumeroSituation"),
              ORV_METHODE(SupprimerTableau, "ATableauSituations", "AOption"));
// One setting in one call: the default places for a whole kind of resource, not for a given
// teacher or class.
struct IServiceParametresIndispoParDefaut : virtual IInterface {
    // Registered in process too, according to its identity row.
    ORV_INTERFACE_ID("{7405C609-49C4-4F53-82E1-6B7FEF86CA6E}");
    // The kind parameter makes this one method serve teachers and classes, so there is no second
    // slot.
    static constexpr int32_t NombreMethodes = 1;
    // The default unavailable and wished places of the teachers (ProfesseurEx) or of the
    // classes (ClasseEx); any other kind changes nothing.
    virtual void ModifierIndispoParDefaut(TypeGenreRessourceEx AGenreRessourceEx,
                                          const TIntegerDynArray& ATableauPlacesIndispo,
                                          const TIntegerDynArray& ATableauPlacesVoeu) = 0;
};
// Two integer arrays of one type follow the kind, unavailable places first and wished places
// second; exchanging them would compile.
ORV_INTERFACE(IServiceParametresIndispoParDefaut, nullptr,
              ORV_METHODE(ModifierIndispoParDefaut, "AGenreRessourceEx", "ATableauPlacesIndispo",
                          "ATableauPlacesVoeu"));
// The time settings of the base: the first date, the locked weeks and the closing of past weeks.
struct IServiceParametresTemps : virtual IInterface {
    // Reached in process as well as by clients.
    ORV_INTERFACE_ID("{E0D90961-E1A0-41D0-9355-705986110B28}");
    // Four methods; the first one affects data far beyond the setting itself.
    static constexpr int32_t NombreMethodes = 4;
    // ADecalage: the weeks by which every datum moves back; 0 drops what is tied to
    // dated weeks.
    virtual void ModifierPremiereDate(TDateTime ADate, int32_t ADecalage) = 0;
    // The domain is given whole, by const reference. To lock one more week, start from the present
    // domain and add to it.
    virtual void ModifierDomaineVerrouillage(const TypeDomaine& ADomaine) = 0;
    // Only switches the automatic closing; CloturerLesSemainesEcoulees is the call that closes
    // weeks at once.
    virtual void ModifierClotureAutomatique(bool AClotureAutomatique) = 0;
    // No date is passed, so which weeks have gone by is determined by the service and not by the
    // caller.
    virtual void CloturerLesSemainesEcoulees() = 0;
};
// The last entry has no parameter string, as its method takes no argument.
ORV_INTERFACE(IServiceParametresTemps, nullptr, ORV_METHODE(ModifierPremiereDate, "ADate", "ADecalage"),
              ORV_METHODE(ModifierDomaineVerrouillage, "ADomaine"),
              ORV_METHODE(ModifierClotureAutomatique, "AClotureAutomatique"),
              ORV_METHODE(CloturerLesSemainesEcoulees));

// The interfaces of the resource units and of the services around them.
// The log of letters sent, common to the maker's products: each letter's document is an
// external file of kind 3. Refusals raise; the methods answer nil unless over arrays.
struct IServiceLettreEnvoyeeCP : virtual IInterface {
    // The common part of the log. The product's service, IServiceLettreEnvoyee, adds creation,
    // which is absent here.
    ORV_INTERFACE_ID("{37557083-4338-4BE0-AAA0-AABC05773E2F}");
    // Ten methods, followed by two in the derived descriptor.
    static constexpr int32_t NombreMethodes = 10;
    // Points the logged letter at another template; it takes no stream, so the letter's own
    // document is not supplied again.
    virtual Ref<IResultat> ModifierLettreType(uint32_t ANumeroLettreEnvoyee, uint32_t ANumeroLettreType) = 0;
    // One template for the whole array.
    virtual Ref<IResultat> ModifierLettreTypeTableau(const TCardinalDynArray& ATableauLettresEnvoyees,
                                                     uint32_t ANumeroLettreType,
                                                     TypeOptionOperationTableau AOption) = 0;
    // No array form for the date, unlike the template and the medium around it.
    virtual Ref<IResultat> ModifierDateEnvoi(uint32_t ANumeroLettreEnvoyee, TDateTime ADateEnvoi) = 0;
    // The medium is a kind shared by all the products' logs, not a text.
    virtual Ref<IResultat> ModifierMedia(uint32_t ANumeroLettreEnvoyee, TypeMediaLettreEnvoyee AMedia) = 0;
    // Array form of the medium; its result should be read, while the single form answers nil.
    virtual Ref<IResultat> ModifierMediaTableau(const TCardinalDynArray& ATableauLettresEnvoyees,
                                                TypeMediaLettreEnvoyee AMedia,
                                                TypeOptionOperationTableau AOption) = 0;
    // Whether a deleted letter takes its document file with it, for this service object.
    virtual Ref<IResultat> ChangeModeSuppressionFichierExterne(bool AOn, bool& AOnPrecedent) = 0;
    // Every letter sent strictly before the date.
    virtual Ref<IResultat> SupprimerToutesAvant(TDateTime ADateLimite,
                                                TypeOptionOperationTableau AOption) = 0;
    // Whether the document file goes too depends on the mode last set on this service object by
    // ChangeModeSuppressionFichierExterne. Its AOnPrecedent gives the former mode, so a caller can
    // change it, delete and then put it back.
    virtual Ref<IResultat> Supprimer(uint32_t ANumeroLettreEnvoyee) = 0;
    // The deletion mode applies here as well, so set it before the call and not between elements.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauLettresEnvoyees,
                                            TypeOptionOperationTableau AOption) = 0;
    // Takes no list and no date: the whole log is concerned. Use SupprimerToutesAvant to keep the
    // recent letters.
    virtual Ref<IResultat> SupprimerToutes(TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceLettreEnvoyeeCP, nullptr,
    ORV_METHODE(ModifierLettreType, "ANumeroLettreEnvoyee", "ANumeroLettreType"),
    ORV_METHODE(ModifierLettreTypeTableau, "ATableauLettresEnvoyees", "ANumeroLettreType", "AOption"),
    ORV_METHODE(ModifierDateEnvoi, "ANumeroLettreEnvoyee", "ADateEnvoi"),
    ORV_METHODE(ModifierMedia, "ANumeroLettreEnvoyee", "AMedia"),
    ORV_METHODE(ModifierMediaTableau, "ATableauLettresEnvoyees", "AMedia", "AOption"),
    ORV_METHODE(ChangeModeSuppressionFichierExterne, "AOn", "out AOnPrecedent"),
    ORV_METHODE(SupprimerToutesAvant, "ADateLimite", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroLettreEnvoyee"),
    ORV_METHODE(SupprimerTableau, "ATableauLettresEnvoyees", "AOption"),
    ORV_METHODE(SupprimerToutes, "AOption"));
// clang-format on
struct IServiceLettreEnvoyeeServeur : virtual IInterface {
    // Own GUID and own interface for reading the documents back, as for letter templates.
    ORV_INTERFACE_ID("{D1555D58-98A6-4BD8-B06E-5C88F04C5DCF}");
    // A single method, whose count the identity machinery would read in the same way as the
    // others.
    static constexpr int32_t NombreMethodes = 1;
    // Check both the result and the pointer, which the service sets through the reference. The
    // parameter is a sent letter's number, not a template's.
    virtual Ref<IResultat> RecupererStreamFichier(uint32_t ANumeroLettreEnvoyee,
                                                  TFluxSerialisable*& AStreamFichier) = 0;
};
// Same name as the templates' reading method; the parameter name ANumeroLettreEnvoyee tells the
// two apart.
ORV_INTERFACE(IServiceLettreEnvoyeeServeur, nullptr,
              ORV_METHODE(RecupererStreamFichier, "ANumeroLettreEnvoyee", "out AStreamFichier"));
// The complete log service: the common ten methods and the two below.
struct IServiceLettreEnvoyee : virtual IServiceLettreEnvoyeeCP {
    // The identity table of the resource units registers this GUID.
    ORV_INTERFACE_ID("{38A4B43E-6D70-4341-9A53-C84DB226E520}");
    // Own methods: creation, and the treatment of a person who is being deleted.
    static constexpr int32_t NombreMethodes = 2;
    // Names and numbers of the recipient and of the person concerned are both recorded. That is
    // why GererSuppressionCibleOuDestinataire can drop a number later while the letter still shows
    // whom it was sent to. The same holds for the template's label and number.
    virtual Ref<IResultat> Creer(const QString& ANomFichier, TFluxSerialisable* AStreamFichier,
                                 TypeGenreIndividuMessage AGenreDestinataire, const QString& ANomDestinataire,
                                 uint32_t ANumeroDestinataire, TypeGenreIndividuMessage AGenreCible,
                                 const QString& ANomCible, const QString& ANomClasseCible,
                                 uint32_t ANumeroCible, TypeCategorieMessage ACategorie, TDateTime ADateEnvoi,
                                 const QString& ALibelleLettreType, uint32_t ANumeroLettreType,
                                 uint32_t ANumeroEntete, TypeMediaLettreEnvoyee AMedia,
                                 uint32_t& ANumeroCree) = 0;
    // The letters sent to or about that person keep their names and lose its number.
    virtual void GererSuppressionCibleOuDestinataire(TypeGenreIndividuMessage AGenreCibleOuDestinataire,
                                                     uint32_t ANumeroCibleOuDestinataire) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceLettreEnvoyee, &orvDescInterface(static_cast<IServiceLettreEnvoyeeCP*>(nullptr)),
    ORV_METHODE(Creer, "ANomFichier", "AStreamFichier", "AGenreDestinataire", "ANomDestinataire", "ANumeroDestinataire", "AGenreCible", "ANomCible", "ANomClasseCible", "ANumeroCible", "ACategorie", "ADateEnvoi", "ALibelleLettreType", "ANumeroLettreType", "ANumeroEntete", "AMedia", "out ANumeroCree"),
    ORV_METHODE(GererSuppressionCibleOuDestinataire, "AGenreCibleOuDestinataire", "ANumeroCibleOuDestinataire"));
// clang-format on
// The staff with a web space: ushers looking after rooms and the staff rows standing for
// users of the planning; their logins, passwords, CAS identifiers and the ushers' rooms.
struct IServicePersonnel : virtual IInterface {
    // The resource units' table marks this service as reached in process.
    ORV_INTERFACE_ID("{0EFB5631-7A9D-4D5D-A7D0-9B756F92D623}");
    // Twenty-two methods. The aliases O and T below stand for the option and the array of numbers
    // and serve to shorten the lines.
    static constexpr int32_t NombreMethodes = 22;
    using O = TypeOptionOperationTableau;
    using T = TCardinalDynArray;
    // Name and first names only; contact details, login and web space come from the setters.
    virtual void Creer(const QString& ANom, const QString& APrenoms, uint32_t& ANumeroCree) = 0;
    // Deletes one person; the rooms associated are not named by the call.
    virtual void Supprimer(uint32_t ANumeroPersonnel) = 0;
    // Result and option as in other array methods; T is the plain array of row numbers.
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauPersonnels, O AOption) = 0;
    // The form of address is a row number from IServiceCivilite.
    virtual void ModifierCivilite(uint32_t ANumeroPersonnel, uint32_t ANumeroCivilite) = 0;
    // The names are stored as given by two separate setters, so changing both takes two calls.
    virtual void ModifierNom(uint32_t ANumeroPersonnel, const QString& ANom) = 0;
    // Plural here and in the descriptor, APrenoms, whereas teachers and students have APrenom.
    virtual void ModifierPrenoms(uint32_t ANumeroPersonnel, const QString& APrenoms) = 0;
    // A plain text; the signature makes no check on the address's form.
    virtual void ModifierEmail(uint32_t ANumeroPersonnel, const QString& AEmail) = 0;
    // The landline is one text, while the mobile number is split between the two setters that
    // follow.
    virtual void ModifierTelephoneFixe(uint32_t ANumeroPersonnel, const QString& ATelephoneFixe) = 0;
    // The country prefix alone. Keep it out of the number passed to
    // ModifierTelephonePortableNumero, or it would be held twice.
    virtual void ModifierTelephonePortableIndicatif(uint32_t ANumeroPersonnel,
                                                    const QString& ATelephonePortableIndicatif) = 0;
    // The number without its prefix; together with the previous setter it makes up the full mobile
    // number.
    virtual void ModifierTelephonePortableNumero(uint32_t ANumeroPersonnel,
                                                 const QString& ATelephonePortableNumero) = 0;
    // The login used on the web space; the CAS identifier is a separate value with its own setter
    // at the end.
    virtual void ModifierIdentifiantConnexion(uint32_t ANumeroPersonnel, const QString& AIdentifiant) = 0;
    // The password arrives as a QString parameter, so callers and any tracing of arguments handle
    // its text directly.
    virtual void ModifierMotDePasse(uint32_t ANumeroPersonnel, const QString& AMotDePasse) = 0;
    // Gives the same password to the whole array. GenererAutomatiquementMotDePasseTableau is the
    // one to use when each person must have a different one.
    virtual Ref<IResultat> ModifierMotDePasseDuTableau(const T& ATableauPersonnels,
                                                       const QString& AMotDePasse, O AOption) = 0;
    // Chooses the web space by kind, not by a flag, so there may be more than two spaces.
    virtual void ModifierEspacePNet(uint32_t ANumeroPersonnel, TypeEspacePointNet AEspacePNet) = 0;
    // One space for the whole array.
    virtual Ref<IResultat> ModifierEspacePNetDuTableau(const T& ATableauPersonnels,
                                                       TypeEspacePointNet AEspacePNet, O AOption) = 0;
    // ANbCaracteres is the length wanted, signed, so an implementation can receive 0 or a negative
    // number. The passwords made are not outputs of this call.
    virtual Ref<IResultat> GenererAutomatiquementMotDePasseTableau(const T& ATableau, int32_t ANbCaracteres,
                                                                   O AOption) = 0;
    // Adds the rooms of the array to one person; those to be removed go through
    // EnleverLesSallesAssociees.
    virtual void AssocierLesSalles(uint32_t ANumeroPersonnel, const T& ATableauSalle) = 0;
    // Two arrays of the same type, people first and rooms second. It returns nothing despite its
    // option, so refusals are not listed.
    virtual void AssocierLesSallesPourTableau(const T& ATableauLogisticiens, const T& ATableauSalle,
                                              O AOption) = 0;
    // Exact counterpart of AssocierLesSalles: the same arguments undo it.
    virtual void EnleverLesSallesAssociees(uint32_t ANumeroPersonnel, const T& ATableauSalle) = 0;
    // Void like the adding form; 2 people and 5 rooms name up to 10 associations.
    virtual void EnleverLesSallesAssocieesPourTableau(const T& ATableauLogisticiens, const T& ATableauSalle,
                                                      O AOption) = 0;
    // One person at a time, as the identifier is personal.
    virtual void ModifierIdentifiantCAS(uint32_t ANumeroPersonnel, const QString& AIdentifiantCAS) = 0;
    // Clears the CAS identifier of several people; the logins and passwords are not concerned by
    // its name or its parameters.
    virtual Ref<IResultat> EffacerIdentifiantCASTableau(const T& ATableau, O AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServicePersonnel, nullptr,
    ORV_METHODE(Creer, "ANom", "APrenoms", "out ANumeroCree"),
    ORV_METHODE(Supprimer, "ANumeroPersonnel"),
    ORV_METHODE(SupprimerTableau, "ATableauPersonnels", "AOption"),
    ORV_METHODE(ModifierCivilite, "ANumeroPersonnel", "ANumeroCivilite"),
    ORV_METHODE(ModifierNom, "ANumeroPersonnel", "ANom"),
    ORV_METHODE(ModifierPrenoms, "ANumeroPersonnel", "APrenoms"),
    ORV_METHODE(ModifierEmail, "ANumeroPersonnel", "AEmail"),
    ORV_METHODE(ModifierTelephoneFixe, "ANumeroPersonnel", "ATelephoneFixe"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroPersonnel", "ATelephonePortableIndicatif"),
    ORV_METHODE(ModifierTelephonePortableNumero, "ANumeroPersonnel", "ATelephonePortableNumero"),
    ORV_METHODE(ModifierIdentifiantConnexion, "ANumeroPersonnel", "AIdentifiant"),
    ORV_METHODE(ModifierMotDePasse, "ANumeroPersonnel", "AMotDePasse"),
    ORV_METHODE(ModifierMotDePasseDuTableau, "ATableauPersonnels", "AMotDePasse", "AOption"),
    ORV_METHODE(ModifierEspacePNet, "ANumeroPersonnel", "AEspacePNet"),
    ORV_METHODE(ModifierEspacePNetDuTableau, "ATableauPersonnels", "AEspacePNet", "AOption"),
    ORV_METHODE(GenererAutomatiquementMotDePasseTableau, "ATableau", "ANbCaracteres", "AOption"),
    ORV_METHODE(AssocierLesSalles, "ANumeroPersonnel", "ATableauSalle"),
    ORV_METHODE(AssocierLesSallesPourTableau, "ATableauLogisticiens", "ATableauSalle", "AOption"),
    ORV_METHODE(EnleverLesSallesAssociees, "ANumeroPersonnel", "ATableauSalle"),
    ORV_METHODE(EnleverLesSallesAssocieesPourTableau, "ATableauLogisticiens", "ATableauSalle", "AOption"),
    ORV_METHODE(ModifierIdentifiantCAS, "ANumeroPersonnel", "AIdentifiantCAS"),
    ORV_METHODE(EffacerIdentifiantCASTableau, "ATableau", "AOption"));
// clang-format on
// The log of SMS sent, common to the maker's products. Refusals raise; the methods answer
// nil unless over arrays.
struct IServiceSMSEnvoyeCP : virtual IInterface {
    // Common part of the SMS log; IServiceSMSEnvoye derives from it and adds creation.
    ORV_INTERFACE_ID("{614FE79B-4A86-4EFB-B57A-1ECC3D7B26A8}");
    // Six methods, with two more in the derived descriptor.
    static constexpr int32_t NombreMethodes = 6;
    // First the sent SMS, then the template; both numbers have the same C++ type.
    virtual Ref<IResultat> ModifierSMSType(uint32_t ANumeroSMSEnvoye, uint32_t ANumeroSMSType) = 0;
    // The template's number is shared by the whole array.
    virtual Ref<IResultat> ModifierSMSTypeTableau(const TCardinalDynArray& ATableauSMSEnvoyes,
                                                  uint32_t ANumeroSMSType,
                                                  TypeOptionOperationTableau AOption) = 0;
    // Status code, error text and cost are written together, as one report on the sending. The
    // cost is a double, so compare it with a tolerance and not for equality.
    virtual Ref<IResultat> ModifierEtat(uint32_t ANumeroSMSEnvoye, int32_t ACodeStatut,
                                        const QString& AErreur, double ACout) = 0;
    // An SMS has no document file, so there is no deletion mode as in the log of letters.
    virtual Ref<IResultat> Supprimer(uint32_t ANumeroSMSEnvoye) = 0;
    // Works on chosen messages; SupprimerTous takes the whole log.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauSMSEnvoyes,
                                            TypeOptionOperationTableau AOption) = 0;
    // Named Tous here and Toutes for letters. There is no variant limited by a date, unlike the
    // log of letters.
    virtual Ref<IResultat> SupprimerTous(TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceSMSEnvoyeCP, nullptr,
    ORV_METHODE(ModifierSMSType, "ANumeroSMSEnvoye", "ANumeroSMSType"),
    ORV_METHODE(ModifierSMSTypeTableau, "ATableauSMSEnvoyes", "ANumeroSMSType", "AOption"),
    ORV_METHODE(ModifierEtat, "ANumeroSMSEnvoye", "ACodeStatut", "AErreur", "ACout"),
    ORV_METHODE(Supprimer, "ANumeroSMSEnvoye"),
    ORV_METHODE(SupprimerTableau, "ATableauSMSEnvoyes", "AOption"),
    ORV_METHODE(SupprimerTous, "AOption"));
// clang-format on
struct IServiceSMSEnvoye : virtual IServiceSMSEnvoyeCP {
    // The resource units' table registers this GUID.
    ORV_INTERFACE_ID("{F19FF407-D5F8-4630-9ACC-E574B1A8790F}");
    // Own methods only; with the 6 inherited ones the descriptor covers 8.
    static constexpr int32_t NombreMethodes = 2;
    // An empty phone number is refused with "Contexte d'appel incorrect".
    virtual Ref<IResultat> Creer(const QString& ASMSMID, TDateTime ADateEnvoi,
                                 TypeGenreIndividuMessage AGenreCible, const QString& ANomCible,
                                 const QString& ANomClasseCible, uint32_t ANumeroCible,
                                 TypeGenreIndividuMessage AGenreDestinataire, const QString& ANomDestinataire,
                                 const QString& ATelDestinataire, uint32_t ANumeroDestinataire,
                                 const QString& ALibelleSMSType, uint32_t ANumeroSMSType,
                                 const QString& ATexte, uint32_t& ANumeroCree) = 0;
    // The SMS sent to or about that person keep their names and lose its number.
    virtual void GererSuppressionCibleOuDestinataire(TypeGenreIndividuMessage AGenreCibleOuDestinataire,
                                                     uint32_t ANumeroCibleOuDestinataire) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceSMSEnvoye, &orvDescInterface(static_cast<IServiceSMSEnvoyeCP*>(nullptr)),
    ORV_METHODE(Creer, "ASMSMID", "ADateEnvoi", "AGenreCible", "ANomCible", "ANomClasseCible", "ANumeroCible", "AGenreDestinataire", "ANomDestinataire", "ATelDestinataire", "ANumeroDestinataire", "ALibelleSMSType", "ANumeroSMSType", "ATexte", "out ANumeroCree"),
    ORV_METHODE(GererSuppressionCibleOuDestinataire, "AGenreCibleOuDestinataire", "ANumeroCibleOuDestinataire"));
// clang-format on
// The planning's copies of the users base's groups and users: made, renamed, deleted once
// nothing names them; a user copy's data handed over to another copy.
struct IServiceCopieGroupeUtilisateur : virtual IInterface {
    // Groups and users have separate interfaces and separate rows, so a group copy's number means
    // nothing to the user service.
    ORV_INTERFACE_ID("{118478B5-5B4F-4B01-9CC3-575A827A8975}");
    // Creation, renaming and deletion.
    static constexpr int32_t NombreMethodes = 3;
    // AOriginal is the group's number in the users base; ANumeroCree is the copy's number in the
    // planning. Later calls take the second, never the first.
    virtual void Creer(uint32_t AOriginal, const QString& ANom, uint32_t& ANumeroCree) = 0;
    // Changes the copy. A new name in the users base has to be brought over by such a call.
    virtual void ModifierNom(uint32_t ANumeroCopieGroupeUtilisateur, const QString& ANom) = 0;
    // Takes the copy's number and is possible once nothing names the copy any more, so references
    // are to be removed first.
    virtual void Supprimer(uint32_t ANumeroCopieGroupeUtilisateur) = 0;
};
// Three entries; the copy's number has its full name in the last two, while the original's appears
// in Creer alone.
ORV_INTERFACE(IServiceCopieGroupeUtilisateur, nullptr,
              ORV_METHODE(Creer, "AOriginal", "ANom", "out ANumeroCree"),
              ORV_METHODE(ModifierNom, "ANumeroCopieGroupeUtilisateur", "ANom"),
              ORV_METHODE(Supprimer, "ANumeroCopieGroupeUtilisateur"));
// Copies of users, with one method more than the groups: the handing over of their data.
struct IServiceCopieUtilisateur : virtual IInterface {
    // A GUID of its own, although creation and deletion have the same shape as for groups.
    ORV_INTERFACE_ID("{0C3EA7A0-D00A-45BA-92CC-E4CEFE52C2F0}");
    // Four methods, the last being the usual step before a deletion.
    static constexpr int32_t NombreMethodes = 4;
    // Receives one name; the first name is not a parameter and comes with ModifierIdentite.
    virtual void Creer(uint32_t AOriginal, const QString& ANom, uint32_t& ANumeroCree) = 0;
    // Name and first name are written together, so pass the present value of the one that does not
    // change.
    virtual void ModifierIdentite(uint32_t ANumeroCopieUtilisateur, const QString& ANom,
                                  const QString& APrenom) = 0;
    // Refused while something still names the copy; TransfererLesDonneesProprietairesA moves what
    // the user owns to another copy first.
    virtual void Supprimer(uint32_t ANumeroCopieUtilisateur) = 0;
    // The second parameter is the copy that receives the data. Both are uint32_t, so exchanging
    // them would move the data the wrong way.
    virtual void TransfererLesDonneesProprietairesA(uint32_t ANumeroCopieUtilisateur,
                                                    uint32_t ANoRemplacant) = 0;
};
// The replacement is called "ANoRemplacant", a number like the others in spite of the shorter
// prefix.
ORV_INTERFACE(IServiceCopieUtilisateur, nullptr, ORV_METHODE(Creer, "AOriginal", "ANom", "out ANumeroCree"),
              ORV_METHODE(ModifierIdentite, "ANumeroCopieUtilisateur", "ANom", "APrenom"),
              ORV_METHODE(Supprimer, "ANumeroCopieUtilisateur"),
              ORV_METHODE(TransfererLesDonneesProprietairesA, "ANumeroCopieUtilisateur", "ANoRemplacant"));
// The curricula: their modules, with no subject reaching a curriculum twice.
struct IServiceCursus : virtual IInterface {
    // Curricula refer to modules made by IServiceModule; resources then follow curricula through
    // IServiceRessourceCursus.
    ORV_INTERFACE_ID("{97AA8C7A-A4E2-48E7-9FE9-8C117C86CCDF}");
    // Fifteen methods, with adding and removing of modules for one curriculum or for several.
    static constexpr int32_t NombreMethodes = 15;
    // Label first, then code: the reverse of IServiceClasse, where the code comes first. Both are
    // texts, so the compiler cannot help.
    virtual void Creer(const QString& ALibelle, const QString& ACode, uint32_t& ANumeroCree) = 0;
    // Gives back the number of the new link. A module whose subject the curriculum already reaches
    // goes against the rule that no subject is reached twice.
    virtual void AjouterModule(uint32_t ANumeroCursus, uint32_t ANumeroModule, uint32_t& ANumeroCree) = 0;
    // Several modules for one curriculum, without the link numbers that AjouterModule answers. Two
    // modules of the array that share a subject also conflict with each other.
    virtual Ref<IResultat> AjouterModules(uint32_t ANumeroCursus, const TCardinalDynArray& ATableauModules,
                                          TypeOptionOperationTableau AOption) = 0;
    // Both sides are arrays of one type, curricula first: 3 curricula and 4 modules name up to 12
    // links.
    virtual Ref<IResultat> AjouterModulesPourTableau(const TCardinalDynArray& ATableauCursus,
                                                     const TCardinalDynArray& ATableauModules,
                                                     TypeOptionOperationTableau AOption) = 0;
    // The source is only designated; the copy's number comes back so that its label or code can be
    // changed next.
    virtual void Dupliquer(uint32_t ANumeroCursusADupliquer, uint32_t& ANumeroCree) = 0;
    // The numbers of the copies come back in an array placed before the option. Read the result as
    // well, since the array may be shorter than the source if an element was refused.
    virtual Ref<IResultat> DupliquerTableau(const TCardinalDynArray& ATableauCursus,
                                            TCardinalDynArray& ACursusCrees,
                                            TypeOptionOperationTableau AOption) = 0;
    // Label and code each have a setter; Creer is the only call that takes both.
    virtual void ModifierLibelle(uint32_t ANumeroCursus, const QString& ALibelle) = 0;
    // The code of one curriculum; there is no array form, unlike the owner.
    virtual void ModifierCode(uint32_t ANumeroCursus, const QString& ACode) = 0;
    // The owner is a user copy of the planning, not a number from the users base.
    virtual void ModifierProprio(uint32_t ANumeroCursus, uint32_t ANumeroCopieUtilisateur) = 0;
    // One new owner for a list of curricula.
    virtual Ref<IResultat> ModifierProprioTableau(const TCardinalDynArray& ATableauCursus,
                                                  uint32_t ANumeroCopieUtilisateur,
                                                  TypeOptionOperationTableau AOption) = 0;
    // Deletes one curriculum by number; its modules are rows of their own, made by another
    // service.
    virtual void Supprimer(uint32_t ANumeroCursus) = 0;
    // The array form, with refusals in its result.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauCursus,
                                            TypeOptionOperationTableau AOption) = 0;
    // Designates the link by its two ends, so the link number given by AjouterModule need not be
    // kept.
    virtual void EnleverModule(uint32_t ANumeroCursus, uint32_t ANumeroModule) = 0;
    // Same as EnleverModule for several modules of one curriculum.
    virtual Ref<IResultat> EnleverTableauModules(uint32_t ANumeroCursus,
                                                 const TCardinalDynArray& ATableauModules,
                                                 TypeOptionOperationTableau AOption) = 0;
    // Four arrays of numbers from four different tables, all of the same C++ type: curricula,
    // modules, subjects of curricula and labels. An exchange of two arrays is not detected by the
    // compiler.
    virtual Ref<IResultat> Enlever(const TCardinalDynArray& ATableauCursus,
                                   const TCardinalDynArray& ATableauModules,
                                   const TCardinalDynArray& ATableauMatieresCursus,
                                   const TCardinalDynArray& ATableauLibelles,
                                   TypeOptionOperationTableau AOption) = 0;
};
// DupliquerTableau has its "out " array in the middle and its option last, matching the C++ order.
ORV_INTERFACE(IServiceCursus, nullptr, ORV_METHODE(Creer, "ALibelle", "ACode", "out ANumeroCree"),
              ORV_METHODE(AjouterModule, "ANumeroCursus", "ANumeroModule", "out ANumeroCree"),
              ORV_METHODE(AjouterModules, "ANumeroCursus", "ATableauModules", "AOption"),
              ORV_METHODE(AjouterModulesPourTableau, "ATableauCursus", "ATableauModules", "AOption"),
              ORV_METHODE(Dupliquer, "ANumeroCursusADupliquer", "out ANumeroCree"),
              ORV_METHODE(DupliquerTableau, "ATableauCursus", "out ACursusCrees", "AOption"),
              ORV_METHODE(ModifierLibelle, "ANumeroCursus", "ALibelle"),
              ORV_METHODE(ModifierCode, "ANumeroCursus", "ACode"),
              ORV_METHODE(ModifierProprio, "ANumeroCursus", "ANumeroCopieUtilisateur"),
              ORV_METHODE(ModifierProprioTableau, "ATableauCursus", "ANumeroCopieUtilisateur", "AOption"),
              ORV_METHODE(Supprimer, "ANumeroCursus"),
              ORV_METHODE(SupprimerTableau, "ATableauCursus", "AOption"),
              ORV_METHODE(EnleverModule, "ANumeroCursus", "ANumeroModule"),
              ORV_METHODE(EnleverTableauModules, "ANumeroCursus", "ATableauModules", "AOption"),
              ORV_METHODE(Enlever, "ATableauCursus", "ATableauModules", "ATableauMatieresCursus",
                          "ATableauLibelles", "AOption"));
// The course models: named sets of course settings, their sub-families, and the users
// and user groups a protected model is reserved to.
struct IServiceModeleCours : virtual IInterface {
    // Each field of a model has its own setter; a new model starts from its name alone.
    ORV_INTERFACE_ID("{B86A02F0-B0EA-4196-9C67-0BDAC9446542}");
    // Twenty-one methods.
    static constexpr int32_t NombreMethodes = 21;
    // Only the name is needed; the settings are then filled in by the calls below.
    virtual void Creer(const QString& ANomModele, uint32_t& ANumeroCree) = 0;
    // The name's parameter is ANomModele, in Creer as well.
    virtual void ModifierNom(uint32_t ANumeroModeleCours, const QString& ANomModele) = 0;
    // The owner is not the same as the users a model is reserved to, who are handled by
    // AjouterAdministre.
    virtual void ModifierProprietaire(uint32_t ANumeroModeleCours, uint32_t ANumeroProprietaire) = 0;
    // One owner for the array, with the option last.
    virtual Ref<IResultat> ModifierProprietaireTableau(const TCardinalDynArray& ATableauModelesCours,
                                                       uint32_t ANumeroProprietaire,
                                                       TypeOptionOperationTableau AOption) = 0;
    // A teaching kind from IServiceTypologieCours, by number.
    virtual void ModifierTypologieCours(uint32_t ANumeroModeleCours, uint32_t ANumeroTypologie) = 0;
    // A status kind, kept separate from the site and the other settings so that an export rule can
    // change alone.
    virtual void ModifierStatutExportSemravel(uint32_t ANumeroModeleCours,
                                              TypeStatusExportationSemravel AStatut) = 0;
    // A flag for the courses made from the model; the positions of the breaks themselves are
    // settings of the base.
    virtual void ModifierRespectDesPauses(uint32_t ANumeroModeleCours, bool ARespectDesPauses) = 0;
    // A bool, whereas the attendance rule of a teaching kind is an enumeration; the two are
    // different values.
    virtual void ModifierPresenceObligatoire(uint32_t ANumeroModeleCours, bool APresenceObligatoire) = 0;
    // The weighting is a row number from IServicePonderation, not a fraction.
    virtual void ModifierPonderation(uint32_t ANumeroModeleCours, uint32_t ANumeroPonderation) = 0;
    // The site's number, as IServiceSite::Creer gives it.
    virtual void ModifierSiteCours(uint32_t ANumeroModeleCours, uint32_t ANumeroSite) = 0;
    // Unsigned, so no negative size can be meant.
    virtual void ModifierEffectif(uint32_t ANumeroModeleCours, uint32_t AEffectif) = 0;
    // Takes the sub-families of the model as an array and an option, yet returns nothing, so
    // refused elements can be known only by an exception or by reading the model again.
    virtual void ModifierRubriques(uint32_t ANumeroModeleCours, const TCardinalDynArray& ASousFamilles,
                                   TypeOptionOperationTableau AOption) = 0;
    // Free text for the courses, of a single model.
    virtual void ModifierMemoCours(uint32_t ANumeroModeleCours, const QString& AMemo) = 0;
    // Unavailable and wished places are sent together; to change one list, send the other's
    // present content with it. Both arrays have the same type, unavailable first.
    virtual void ModifierIndisposEtVoeux(uint32_t ANumeroModeleCours, const TIntegerDynArray& APlacesIndispos,
                                         const TIntegerDynArray& APlacesVoeux) = 0;
    // The protection's kind. For a model reserved to some users, the list is filled by
    // AjouterAdministre.
    virtual void ModifierProtectionCours(uint32_t ANumeroModeleCours, TypeProtectionAcces AProtection) = 0;
    // The kind tells whether ANumeroAdministre is a user or a group; the same number may exist in
    // both lists, so the kind must be right.
    virtual void AjouterAdministre(uint32_t ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                                   uint32_t ANumeroAdministre) = 0;
    // Same three parameters as the addition, so it removes exactly what that call added.
    virtual void EnleverAdministre(uint32_t ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                                   uint32_t ANumeroAdministre) = 0;
    // A limit tied to the user's profile, held apart from the protection kind and the reserved
    // list.
    virtual void ModifierAccesLimiteUtilProfil(uint32_t ANumeroModeleCours, bool AAccesLimiteUtilProfil) = 0;
    // Mobility and splitting are written by one call; both must be supplied even if one does not
    // change.
    virtual void ModifierPlacement(uint32_t ANumeroModeleCours, bool ACoursMobile,
                                   TypeGenreFractionnement AFractionnement) = 0;
    // One model; refusals are raised.
    virtual void Supprimer(uint32_t ANumeroModeleCours) = 0;
    // Several models, with refusals reported in the result.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauModelesCours,
                                            TypeOptionOperationTableau AOption) = 0;
};
// The setters' entries start with the model's number, so the value to write comes in the second
// place.
ORV_INTERFACE(IServiceModeleCours, nullptr, ORV_METHODE(Creer, "ANomModele", "out ANumeroCree"),
              ORV_METHODE(ModifierNom, "ANumeroModeleCours", "ANomModele"),
              ORV_METHODE(ModifierProprietaire, "ANumeroModeleCours", "ANumeroProprietaire"),
              ORV_METHODE(ModifierProprietaireTableau, "ATableauModelesCours", "ANumeroProprietaire",
                          "AOption"),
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
// The teaching units that curricula hold, each with its subjects and sub-families.
struct IServiceModule : virtual IInterface {
    // Modules exist on their own and are shared: the same module can be held by several curricula.
    ORV_INTERFACE_ID("{F816C161-4206-45AA-9F49-C1C62EFB4BD5}");
    // Ten methods, close to those of the curricula but without links to manage.
    static constexpr int32_t NombreMethodes = 10;
    // For a module without a code; ModifierCode can give one later.
    virtual void Creer(const QString& ALibelle, uint32_t& ANumeroCree) = 0;
    // A separate name and not an overload of Creer: each ORV_METHODE entry designates its method
    // by the bare name, which must therefore be unique in the interface.
    virtual void CreerAvecCode(const QString& ALibelle, const QString& ACode, uint32_t& ANumeroCree) = 0;
    // One module copied, its new number handed back.
    virtual void Dupliquer(uint32_t ANumeroModuleADupliquer, uint32_t& ANumeroCree) = 0;
    // The output array comes before the option, as in IServiceCursus::DupliquerTableau.
    virtual Ref<IResultat> DupliquerTableau(const TCardinalDynArray& ATableauModules,
                                            TCardinalDynArray& AModulesCrees,
                                            TypeOptionOperationTableau AOption) = 0;
    // Changes the label for all the curricula that hold the module, since they refer to it by
    // number.
    virtual void ModifierLibelle(uint32_t ANumeroModule, const QString& ALibelle) = 0;
    // Likewise shared by the curricula that hold it.
    virtual void ModifierCode(uint32_t ANumeroModule, const QString& ACode) = 0;
    // Owner given as a user copy, as for curricula.
    virtual void ModifierProprio(uint32_t ANumeroModule, uint32_t ANumeroCopieUtilisateur) = 0;
    // Array form of the owner; the owner's number precedes the option.
    virtual Ref<IResultat> ModifierProprioTableau(const TCardinalDynArray& ATableauModules,
                                                  uint32_t ANumeroCopieUtilisateur,
                                                  TypeOptionOperationTableau AOption) = 0;
    // Before deleting, note that curricula may hold the module; the call names no curriculum.
    virtual void Supprimer(uint32_t ANumeroModule) = 0;
    // The result shows which modules could not go.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauModules,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Creer and CreerAvecCode differ by the "ACode" entry alone.
ORV_INTERFACE(IServiceModule, nullptr, ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
              ORV_METHODE(CreerAvecCode, "ALibelle", "ACode", "out ANumeroCree"),
              ORV_METHODE(Dupliquer, "ANumeroModuleADupliquer", "out ANumeroCree"),
              ORV_METHODE(DupliquerTableau, "ATableauModules", "out AModulesCrees", "AOption"),
              ORV_METHODE(ModifierLibelle, "ANumeroModule", "ALibelle"),
              ORV_METHODE(ModifierCode, "ANumeroModule", "ACode"),
              ORV_METHODE(ModifierProprio, "ANumeroModule", "ANumeroCopieUtilisateur"),
              ORV_METHODE(ModifierProprioTableau, "ATableauModules", "ANumeroCopieUtilisateur", "AOption"),
              ORV_METHODE(Supprimer, "ANumeroModule"),
              ORV_METHODE(SupprimerTableau, "ATableauModules", "AOption"));
// On the wire the class interface extends IServiceRessource: its descriptor's parent puts
// the 60 resource methods first, which the implementation answers as IServiceRessource. The
// C++ interface keeps only its own three, so that its in-process users need not offer 63.
struct IServiceClasse : virtual IInterface {
    // The GUID of the class service. A C++ caller that needs a resource method looks up
    // IServiceRessource instead, as this type does not offer it.
    ORV_INTERFACE_ID("{00FD83B8-2466-4365-9788-9B0026804D9A}");
    // The own three; with the parent's 60 the descriptor covers 63.
    static constexpr int32_t NombreMethodes = 3;
    // The only abstract method: in-process users must supply it, while the two others raise by
    // default. The code precedes the name.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) = 0;
    // A resource that is no class answers "Contexte d'appel incorrect" as a result, unraised.
    virtual Ref<IResultat> ModifierLiensSelonEleves(uint32_t /*ANumeroRessource*/,
                                                    bool /*ALiensSelonEleves*/) {
        // The helper does not return, so the function needs no return statement although it
        // declares a result.
        ServiceRessourceNonOffert("ModifierLiensSelonEleves");
    }
    // The array is named after classes while the option and result follow the usual pattern; other
    // kinds of resource do not belong in it.
    virtual Ref<IResultat> ModifierLiensSelonElevesDuTableau(const TCardinalDynArray& /*ATableauClasses*/,
                                                             bool /*ALiensSelonEleves*/,
                                                             TypeOptionOperationTableau /*AOption*/) {
        // The message is this method's name, so the array form can be told from the single one.
        ServiceRessourceNonOffert("ModifierLiensSelonElevesDuTableau");
    }
};
// The typed null pointer selects the descriptor of IServiceRessource as parent although the C++
// type does not derive from it. Creer therefore stands in the 61st place, after the 60 resource
// methods.
ORV_INTERFACE(IServiceClasse, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
              ORV_METHODE(Creer, "ACode", "ANom", "AEffectif", "out ANumeroCree"),
              ORV_METHODE(ModifierLiensSelonEleves, "ANumeroRessource", "ALiensSelonEleves"),
              ORV_METHODE(ModifierLiensSelonElevesDuTableau, "ATableauClasses", "ALiensSelonEleves",
                          "AOption"));
// The hourly costs teachers' costs refer to.
struct IServiceCoutHoraire : virtual IInterface {
    // Teachers refer to a cost through IServiceProfesseur::ModifierCoutParDefaut and
    // AffecterCoutPromo.
    ORV_INTERFACE_ID("{135B17E9-9BFB-40AD-826B-4BAA1E41E567}");
    // Four methods; a cost is nothing but a value.
    static constexpr int32_t NombreMethodes = 4;
    // The value is a double, so 0.1 is not held exactly; avoid looking for an existing cost by
    // equality.
    virtual void Creer(double AValeur, uint32_t& ANumeroCree) = 0;
    // Changes the amount for every teacher who refers to the row. To alter it for one teacher,
    // create another cost and assign it.
    virtual void Modifier(uint32_t ANumeroCoutHoraire, double AValeur) = 0;
    // Refused while a teacher or a teacher's cost for a class refers to it.
    virtual void Supprimer(uint32_t ANumeroCoutHoraire) = 0;
    // The costs still in use fall under the rule of Supprimer; the result tells about them.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauCoutsHoraires,
                                            TypeOptionOperationTableau AOption) = 0;
};
// No default bodies in this interface, so its four entries all correspond to abstract methods.
ORV_INTERFACE(IServiceCoutHoraire, nullptr, ORV_METHODE(Creer, "AValeur", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroCoutHoraire", "AValeur"),
              ORV_METHODE(Supprimer, "ANumeroCoutHoraire"),
              ORV_METHODE(SupprimerTableau, "ATableauCoutsHoraires", "AOption"));

// The interfaces of the other resource kinds and of the services that the server calls
// locally; their descriptors come with their services.
// On the wire the group interface extends IServiceRessource, as the class interface does.
struct IServiceGroupe : virtual IInterface {
    // Shares with the class service the split between a small C++ interface and a longer
    // descriptor.
    ORV_INTERFACE_ID("{49E4D733-8DBF-4F74-802A-9A08FB2734DD}");
    // Own methods; 60 resource methods come first in the descriptor, 64 in all.
    static constexpr int32_t NombreMethodes = 4;
    // Same signature as IServiceClasse::Creer, under another interface: the GUID decides what is
    // created.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) = 0;
    // The component comes first and the group second; both are resources with numbers of one type,
    // so an exchange would try to put the group into its component.
    virtual void AjouterComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) = 0;
    // Same order as AjouterComposante: component, then group.
    virtual void SoustraireComposante(uint32_t ANumeroRessource, uint32_t ANumeroGroupe) = 0;
    // Out of the origin and into the destination, both or neither.
    virtual void TransfererComposante(uint32_t /*ANumeroGroupeOrigine*/, uint32_t /*ANumeroComposante*/,
                                      uint32_t /*ANumeroGroupeDestinataire*/) {
        // Raised before anything is moved, so a service without this operation leaves both groups
        // as they were. Chaining SoustraireComposante and AjouterComposante is not equivalent,
        // since the second may fail alone.
        ServiceRessourceNonOffert("TransfererComposante");
    }
};
// The descriptor's parent is the resource interface, so TransfererComposante ends up in the 64th
// place.
ORV_INTERFACE(IServiceGroupe, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
              ORV_METHODE(Creer, "ACode", "ANom", "AEffectif", "out ANumeroCree"),
              ORV_METHODE(AjouterComposante, "ANumeroRessource", "ANumeroGroupe"),
              ORV_METHODE(SoustraireComposante, "ANumeroRessource", "ANumeroGroupe"),
              ORV_METHODE(TransfererComposante, "ANumeroGroupeOrigine", "ANumeroComposante",
                          "ANumeroGroupeDestinataire"));

// On the wire the option interface extends IServiceRessource, as the class interface does.
struct IServiceOption : virtual IInterface {
    // Options are resources of a partition, which is why both methods take one or several
    // partitions.
    ORV_INTERFACE_ID("{8C02A304-9C44-4C44-95C2-4A55D3D824A9}");
    // Creation only: the other operations on an option are those of IServiceRessource.
    static constexpr int32_t NombreMethodes = 2;
    // Two uint32_t inputs follow the names, the partition and then the size; the output is a third
    // of the same type.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t ANumeroPartition,
                       uint32_t AEffectif, uint32_t& ANumeroCree) = 0;
    // One option in each partition; ANumerosCrees lists those created, in order.
    virtual Ref<IResultat> CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                                     const TCardinalDynArray& ATableauPartition,
                                                     uint32_t AEffectif, TypeOptionOperationTableau AOption,
                                                     TCardinalDynArray& ANumerosCrees) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceOption, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
    ORV_METHODE(Creer, "ACode", "ANom", "ANumeroPartition", "AEffectif", "out ANumeroCree"),
    ORV_METHODE(CreerPourTableauPartition, "ACode", "ANom", "ATableauPartition", "AEffectif", "AOption", "out ANumerosCrees"));
// clang-format on

// On the wire the teacher interface extends IServiceRessource, as the class interface does:
// its own 55 methods, in slot order, come after the resource service's 60.
struct IServiceProfesseur : virtual IInterface {
    // Server code that holds only this interface cannot reach the 60 resource methods through it;
    // they belong to IServiceRessource.
    ORV_INTERFACE_ID("{C6CFAD7C-32E8-4F63-8633-0A638E9BA26C}");
    // Fifty-five own methods and the parent's 60 make 115 in the descriptor. The two aliases below
    // merely shorten the array signatures.
    static constexpr int32_t NombreMethodes = 55;
    using TTableau = TCardinalDynArray;
    using TOption = TypeOptionOperationTableau;
    // Code, name and first name are three texts in a row, followed by a signed annual
    // contribution.
    virtual void Creer(const QString& ACode, const QString& ANom, const QString& APrenom,
                       int32_t AApportAnnuel, uint32_t& ANumeroCree) = 0;
    // Hands back a number, unlike AffecterQuotites, which writes a service quota on the teacher
    // and returns nothing.
    virtual void AjouterQuotites(uint32_t ANumeroProfesseur, uint32_t& ANumeroCree) = 0;
    // No subject is passed: the service works out which subjects to assign for each teacher of the
    // array.
    virtual Ref<IResultat> AffecterMatieresEnseigneesPourTableau(const TTableau& ATableauProfesseurs,
                                                                 TOption AOption) = 0;
    // The number is that of a resource, since a teacher is one; the descriptor says
    // ANumeroRessource too.
    virtual void ModifierCivilite(uint32_t ANumeroRessource, uint32_t ANumeroCivilite) = 0;
    // Stands between the single and the array form of the civility setter. This is the slot order,
    // so do not move it to tidy the list.
    virtual Ref<IResultat> AffecterPromotionsEnseigneesPourTableau(const TTableau& ATableauProfesseurs,
                                                                   TOption AOption) = 0;
    // The array form of ModifierCivilite, two slots further.
    virtual Ref<IResultat> ModifierCiviliteDuTableau(const TTableau& ATableauRessources,
                                                     uint32_t ANumeroCivilite, TOption AOption) = 0;
    // The text of the password is a parameter, as for the staff.
    virtual void ModifierMotDePasse(uint32_t ANumeroRessource, const QString& AMotDePasse) = 0;
    // One password shared by the whole array; compare GenererAutomatiquementMotDePasseTableau
    // further down.
    virtual Ref<IResultat> ModifierMotDePasseDuTableau(const TTableau& ATableauRessources,
                                                       const QString& AMotDePasse, TOption AOption) = 0;
    // The first name belongs to this interface, whereas the name and the code are changed through
    // IServiceRessource.
    virtual void ModifierPrenom(uint32_t ANumeroRessource, const QString& APrenom) = 0;
    // A text, without any check in the signature.
    virtual void ModifierEmail(uint32_t ANumeroRessource, const QString& AEmail) = 0;
    // Its parameter is called ANom, like that of the ordinary name's setter in IServiceRessource;
    // the method name makes the difference.
    virtual void ModifierNomJF(uint32_t ANumeroRessource, const QString& ANom) = 0;
    // The parameter is just ADate; a teacher has one date that this interface can set.
    virtual void ModifierDate(uint32_t ANumeroRessource, TDateTime ADate) = 0;
    // The address has four lines, each with its own setter and the same parameter name AAdresse;
    // writing a full address takes several calls.
    virtual void ModifierAdresse1(uint32_t ANumeroRessource, const QString& AAdresse) = 0;
    // Second line; an unused line must be emptied explicitly if an earlier address filled it.
    virtual void ModifierAdresse2(uint32_t ANumeroRessource, const QString& AAdresse) = 0;
    // Third line, same form.
    virtual void ModifierAdresse3(uint32_t ANumeroRessource, const QString& AAdresse) = 0;
    // Fourth and last line.
    virtual void ModifierAdresse4(uint32_t ANumeroRessource, const QString& AAdresse) = 0;
    // The postal code is a text, so leading zeros such as in 01000 are kept.
    virtual void ModifierCodePostal(uint32_t ANumeroRessource, const QString& ACodePostal) = 0;
    // The town is a row number, not a name, so the town must exist before it can be assigned.
    virtual void ModifierVille(uint32_t ANumeroRessource, uint32_t ANumeroVille) = 0;
    // Also a row number, from the list of countries kept by IServicePays.
    virtual void ModifierPays(uint32_t ANumeroRessource, uint32_t ANumeroPays) = 0;
    // A row of IServiceProvince.
    virtual void ModifierProvince(uint32_t ANumeroRessource, uint32_t ANumeroProvince) = 0;
    // The mobile number; its prefix is a separate value set by the next method.
    virtual void ModifierTelephonePortable(uint32_t ANumeroRessource, const QString& ATelephonePortable) = 0;
    // The C++ parameter is AIndicatifPortable here and AIndicatif in the array form; the
    // descriptor keeps that difference.
    virtual void ModifierTelephonePortableIndicatif(uint32_t ANumeroRessource,
                                                    const QString& AIndicatifPortable) = 0;
    // Useful for giving one country prefix to many teachers; the numbers themselves remain
    // personal and have no array form.
    virtual Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const TTableau& ATableauRessources,
                                                                     const QString& AIndicatif,
                                                                     TOption AOption) = 0;
    // The landline has no separate prefix.
    virtual void ModifierTelephoneFixe(uint32_t ANumeroRessource, const QString& ATelephoneFixe) = 0;
    // The annual contribution has an array form only in this interface, and its parameter is named
    // AQuotite, not AApportAnnuel as in Creer.
    virtual Ref<IResultat> ModifierApportAnnuelDuTableau(const TTableau& ATableauRessources, int32_t AQuotite,
                                                         TOption AOption) = 0;
    // One of several signed quotas with the same signature; the method name is the only guard
    // against writing the wrong one.
    virtual void ModifierQuotiteService(uint32_t ANumeroRessource, int32_t AQuotite) = 0;
    // A signed count of months; the base-wide default is
    // IServiceParametresStatutProfesseur::ModifierNbMoisParDefaut.
    virtual void ModifierNombreMoisDeTravail(uint32_t ANumeroRessource, int32_t ANombreMois) = 0;
    // A kind, so the way of computing is chosen from a fixed list.
    virtual void ModifierModeCalculHS(uint32_t ANumeroRessource, TypeModeCalculHS AModeCalculHS) = 0;
    // Monthly quota, held apart from the service and weekly ones.
    virtual void ModifierQuotiteMensuelle(uint32_t ANumeroRessource, int32_t AQuotiteMensuelle) = 0;
    // The teacher's own T1; a status has one of the same name in IServiceStatutProfesseur.
    virtual void ModifierQuotiteT1(uint32_t ANumeroRessource, int32_t AQuotiteT1) = 0;
    // Assigns a status by number. AAvecApportHebdo lets the caller say whether the weekly
    // contribution is concerned too, so a change of status can leave it alone.
    virtual void ModifierStatut(uint32_t ANumeroRessource, uint32_t ANumeroStatutProfesseur,
                                bool AAvecApportHebdo) = 0;
    // Declared after ModifierStatut and not beside the T1 setter; keep it there for the slots.
    virtual void ModifierQuotiteT3(uint32_t ANumeroRessource, int32_t AQuotiteT3) = 0;
    // Weekly maximum of T1, as a status also has.
    virtual void ModifierQuotiteT1MaxHebdo(uint32_t ANumeroRessource, int32_t AQuotiteT1MaxHebdo) = 0;
    // Maximum over a cycle; the two maxima have the same form and must not be confused.
    virtual void ModifierQuotiteT1MaxCycle(uint32_t ANumeroRessource, int32_t AQuotiteT1MaxCycle) = 0;
    // The quota is unsigned here, unlike the other quotas, and applies within ADomaineFiltre, a
    // set passed by const reference. Weeks outside the filter are not the object of the call.
    virtual void ModifierQuotiteHebdomadaire(uint32_t ANumeroRessource, uint32_t AQuotite,
                                             const TypeDomaine& ADomaineFiltre) = 0;
    // The service quota is unsigned too. EnleverQuotites is the opposite operation.
    virtual void AffecterQuotites(uint32_t ANumeroRessource, uint32_t AQuotiteService) = 0;
    // Takes the teacher alone, so the quotas go as a whole and not one by one.
    virtual void EnleverQuotites(uint32_t ANumeroRessource) = 0;
    // The parameter is simply AValeur in the six maximum methods, so read the method name for the
    // unit: days a year here.
    virtual void ModifierJoursParAnMaximum(uint32_t ANumeroRessource, int32_t AValeur) = 0;
    // Same limit for the whole array.
    virtual Ref<IResultat> ModifierJoursParAnMaximumTableau(const TTableau& ATableau, int32_t AValeur,
                                                            TOption AOption) = 0;
    // Days a week, independent of the yearly limit.
    virtual void ModifierJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) = 0;
    // Array form of the weekly limit in days.
    virtual Ref<IResultat> ModifierJoursParSemaineMaximumTableau(const TTableau& ATableau, int32_t AValeur,
                                                                 TOption AOption) = 0;
    // Half-days, not days: a limit of 5 days corresponds to 10 half-days, so the two values must
    // not be copied from one to the other.
    virtual void ModifierDemiJoursParSemaineMaximum(uint32_t ANumeroRessource, int32_t AValeur) = 0;
    // Array form of the limit in half-days; last of the six maximum methods.
    virtual Ref<IResultat> ModifierDemiJoursParSemaineMaximumTableau(const TTableau& ATableau,
                                                                     int32_t AValeur, TOption AOption) = 0;
    // Adds one preferred degree to several teachers; removal is
    // SupprimerDiplomePreferentielTableau, six slots further.
    virtual Ref<IResultat> AjouterDiplomePreferentielTableau(const TTableau& ATableau,
                                                             uint32_t ANumeroDiplome, TOption AOption) = 0;
    // A length for the passwords and not a password, in contrast to ModifierMotDePasseDuTableau.
    // The generated ones are not returned.
    virtual Ref<IResultat> GenererAutomatiquementMotDePasseTableau(const TTableau& ATableau,
                                                                   int32_t ANbCaracteres,
                                                                   TOption AOption) = 0;
    // Answers a result even for one teacher, so look at it: a refusal need not be raised.
    virtual Ref<IResultat> ModifierReceptionSMS(uint32_t ANumeroRessource, bool AAvecReceptionSMS) = 0;
    // One choice for the whole array.
    virtual Ref<IResultat> ModifierReceptionSMSTableau(const TTableau& ATableauRessources,
                                                       bool AAvecReceptionSMS, TOption AOption) = 0;
    // The same pair for e-mail as for SMS; the two consents are independent.
    virtual Ref<IResultat> ModifierReceptionEMAIL(uint32_t ANumeroRessource, bool AAvecReceptionEMAIL) = 0;
    // Array form, with EMAIL in capitals as in the single one.
    virtual Ref<IResultat> ModifierReceptionEMAILTableau(const TTableau& ATableauRessources,
                                                         bool AAvecReceptionEMAIL, TOption AOption) = 0;
    // Takes the same parameters as AjouterDiplomePreferentielTableau and undoes it.
    virtual Ref<IResultat> SupprimerDiplomePreferentielTableau(const TTableau& ATableau,
                                                               uint32_t ANumeroDiplome, TOption AOption) = 0;
    // The cost is a row of IServiceCoutHoraire; while a teacher refers to it, that row cannot be
    // deleted.
    virtual Ref<IResultat> ModifierCoutParDefaut(uint32_t ANumeroRessource, uint32_t ANumeroCout) = 0;
    // One cost for several teachers, by number and not by amount.
    virtual Ref<IResultat> ModifierCoutParDefautTableau(const TTableau& ATableau, uint32_t ANumeroCout,
                                                        TOption AOption) = 0;
    // Classes and costs come in two arrays, not as pairs, so the order of the elements is the only
    // link between them. Build both in the same loop to keep them in step.
    virtual Ref<IResultat> AffecterCoutPromo(uint32_t ANumeroRessource, const TTableau& ATableauPromo,
                                             const TTableau& ATableauCout) = 0;
    // Three arrays of one type, teachers first, then classes and costs, followed by the option.
    // The same class and cost lists serve the whole array of teachers.
    virtual Ref<IResultat> AffecterCoutPromoTableau(const TTableau& ATableauProfs,
                                                    const TTableau& ATableauPromo,
                                                    const TTableau& ATableauCout, TOption AOption) = 0;
    // Takes away the costs by class of one teacher; the default cost has its own setter and is not
    // named here.
    virtual Ref<IResultat> SupprimerAffectationsCoutPromo(uint32_t ANumeroRessource) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceProfesseur, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
    ORV_METHODE(Creer, "ACode", "ANom", "APrenom", "AApportAnnuel", "out ANumeroCree"),
    ORV_METHODE(AjouterQuotites, "ANumeroProfesseur", "out ANumeroCree"),
    ORV_METHODE(AffecterMatieresEnseigneesPourTableau, "ATableauProfesseurs", "AOption"),
    ORV_METHODE(ModifierCivilite, "ANumeroRessource", "ANumeroCivilite"),
    ORV_METHODE(AffecterPromotionsEnseigneesPourTableau, "ATableauProfesseurs", "AOption"),
    ORV_METHODE(ModifierCiviliteDuTableau, "ATableauRessources", "ANumeroCivilite", "AOption"),
    ORV_METHODE(ModifierMotDePasse, "ANumeroRessource", "AMotDePasse"),
    ORV_METHODE(ModifierMotDePasseDuTableau, "ATableauRessources", "AMotDePasse", "AOption"),
    ORV_METHODE(ModifierPrenom, "ANumeroRessource", "APrenom"),
    ORV_METHODE(ModifierEmail, "ANumeroRessource", "AEmail"),
    ORV_METHODE(ModifierNomJF, "ANumeroRessource", "ANom"),
    ORV_METHODE(ModifierDate, "ANumeroRessource", "ADate"),
    ORV_METHODE(ModifierAdresse1, "ANumeroRessource", "AAdresse"),
    ORV_METHODE(ModifierAdresse2, "ANumeroRessource", "AAdresse"),
    ORV_METHODE(ModifierAdresse3, "ANumeroRessource", "AAdresse"),
    ORV_METHODE(ModifierAdresse4, "ANumeroRessource", "AAdresse"),
    ORV_METHODE(ModifierCodePostal, "ANumeroRessource", "ACodePostal"),
    ORV_METHODE(ModifierVille, "ANumeroRessource", "ANumeroVille"),
    ORV_METHODE(ModifierPays, "ANumeroRessource", "ANumeroPays"),
    ORV_METHODE(ModifierProvince, "ANumeroRessource", "ANumeroProvince"),
    ORV_METHODE(ModifierTelephonePortable, "ANumeroRessource", "ATelephonePortable"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroRessource", "AIndicatifPortable"),
    ORV_METHODE(ModifierTelephonePortableIndicatifTableau, "ATableauRessources", "AIndicatif", "AOption"),
    ORV_METHODE(ModifierTelephoneFixe, "ANumeroRessource", "ATelephoneFixe"),
    ORV_METHODE(ModifierApportAnnuelDuTableau, "ATableauRessources", "AQuotite", "AOption"),
    ORV_METHODE(ModifierQuotiteService, "ANumeroRessource", "AQuotite"),
    ORV_METHODE(ModifierNombreMoisDeTravail, "ANumeroRessource", "ANombreMois"),
    ORV_METHODE(ModifierModeCalculHS, "ANumeroRessource", "AModeCalculHS"),
    ORV_METHODE(ModifierQuotiteMensuelle, "ANumeroRessource", "AQuotiteMensuelle"),
    ORV_METHODE(ModifierQuotiteT1, "ANumeroRessource", "AQuotiteT1"),
    ORV_METHODE(ModifierStatut, "ANumeroRessource", "ANumeroStatutProfesseur", "AAvecApportHebdo"),
    ORV_METHODE(ModifierQuotiteT3, "ANumeroRessource", "AQuotiteT3"),
    ORV_METHODE(ModifierQuotiteT1MaxHebdo, "ANumeroRessource", "AQuotiteT1MaxHebdo"),
    ORV_METHODE(ModifierQuotiteT1MaxCycle, "ANumeroRessource", "AQuotiteT1MaxCycle"),
    ORV_METHODE(ModifierQuotiteHebdomadaire, "ANumeroRessource", "AQuotite", "ADomaineFiltre"),
    ORV_METHODE(AffecterQuotites, "ANumeroRessource", "AQuotiteService"),
    ORV_METHODE(EnleverQuotites, "ANumeroRessource"),
    ORV_METHODE(ModifierJoursParAnMaximum, "ANumeroRessource", "AValeur"),
    ORV_METHODE(ModifierJoursParAnMaximumTableau, "ATableau", "AValeur", "AOption"),
    ORV_METHODE(ModifierJoursParSemaineMaximum, "ANumeroRessource", "AValeur"),
    ORV_METHODE(ModifierJoursParSemaineMaximumTableau, "ATableau", "AValeur", "AOption"),
    ORV_METHODE(ModifierDemiJoursParSemaineMaximum, "ANumeroRessource", "AValeur"),
    ORV_METHODE(ModifierDemiJoursParSemaineMaximumTableau, "ATableau", "AValeur", "AOption"),
    ORV_METHODE(AjouterDiplomePreferentielTableau, "ATableau", "ANumeroDiplome", "AOption"),
    ORV_METHODE(GenererAutomatiquementMotDePasseTableau, "ATableau", "ANbCaracteres", "AOption"),
    ORV_METHODE(ModifierReceptionSMS, "ANumeroRessource", "AAvecReceptionSMS"),
    ORV_METHODE(ModifierReceptionSMSTableau, "ATableauRessources", "AAvecReceptionSMS", "AOption"),
    ORV_METHODE(ModifierReceptionEMAIL, "ANumeroRessource", "AAvecReceptionEMAIL"),
    ORV_METHODE(ModifierReceptionEMAILTableau, "ATableauRessources", "AAvecReceptionEMAIL", "AOption"),
    ORV_METHODE(SupprimerDiplomePreferentielTableau, "ATableau", "ANumeroDiplome", "AOption"),
    ORV_METHODE(ModifierCoutParDefaut, "ANumeroRessource", "ANumeroCout"),
    ORV_METHODE(ModifierCoutParDefautTableau, "ATableau", "ANumeroCout", "AOption"),
    ORV_METHODE(AffecterCoutPromo, "ANumeroRessource", "ATableauPromo", "ATableauCout"),
    ORV_METHODE(AffecterCoutPromoTableau, "ATableauProfs", "ATableauPromo", "ATableauCout", "AOption"),
    ORV_METHODE(SupprimerAffectationsCoutPromo, "ANumeroRessource"));
// clang-format on

// On the wire the room interface extends IServiceRessource, as the class interface does:
// its own ten methods come after the resource service's 60.
struct IServiceSalle : virtual IInterface {
    // A room is a resource, so its name, code or size are changed through IServiceRessource and
    // not here.
    ORV_INTERFACE_ID("{035F3226-642E-4B20-B07A-2A31A895EEFF}");
    // Own methods; the descriptor covers 70 with the parent's.
    static constexpr int32_t NombreMethodes = 10;
    // Same signature as the creation of a class or a group; the interface decides the kind.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t AEffectif,
                       uint32_t& ANumeroCree) = 0;
    // Sets the number of rooms for an array, under the shortened name NBSalle; the single form is
    // ModifierNombreSalles.
    virtual Ref<IResultat> ModifierNBSalleDuTableau(const TCardinalDynArray& ATableauRessources,
                                                    int32_t ANbSalle, TypeOptionOperationTableau AOption) = 0;
    // Same value as ModifierNBSalleDuTableau in spite of the different wording of the two names.
    // The count is signed.
    virtual void ModifierNombreSalles(uint32_t ANumeroRessource, int32_t ANombreSalles) = 0;
    // The site is a row of IServiceSite; travel times between sites depend on where the rooms
    // stand.
    virtual void ModifierSite(uint32_t ANumeroSalle, uint32_t ANumeroSite) = 0;
    // One site for several rooms, for example when a whole building changes.
    virtual Ref<IResultat> ModifierSiteDuTableau(const TCardinalDynArray& ATableauRessources,
                                                 uint32_t ANumeroSite,
                                                 TypeOptionOperationTableau AOption) = 0;
    // Puts rooms in a room group and returns nothing, although it takes an option: refusals are
    // not listed for the caller.
    virtual void ModifierGroupeDeSalleDuTableau(const TCardinalDynArray& ATableauSalles,
                                                uint32_t ANumeroGroupe,
                                                TypeOptionOperationTableau AOption) = 0;
    // Names only one resource, the group, so its rooms leave it together.
    virtual void DissocierLesSallesDuGroupe(uint32_t ANumeroRessource) = 0;
    // The counterpart for rooms of IServiceRessource::AjouterLibelleClasse, with the same
    // parameters and the same number handed back.
    virtual void AjouterLibelleSalle(uint32_t ANumeroSalle, const QString& ALibelle, bool APourCreation,
                                     uint32_t& ANumeroCree) = 0;
    // Needs the room alone, no label number.
    virtual void EffacerLibelleSalle(uint32_t ANumeroRessource) = 0;
    // One flag for the array; there is no single form, so one room is passed as an array of one.
    virtual Ref<IResultat> ModifierAccessibleALaReservationTableau(
        const TCardinalDynArray& ATableauRessources, bool AAccessible,
        TypeOptionOperationTableau AOption) = 0;
};
// ModifierSite and AjouterLibelleSalle call their first parameter "ANumeroRessource" here and
// ANumeroSalle in C++. Both are the room's number; the descriptor's spelling is independent of the
// C++ one.
ORV_INTERFACE(IServiceSalle, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
              ORV_METHODE(Creer, "ACode", "ANom", "AEffectif", "out ANumeroCree"),
              ORV_METHODE(ModifierNBSalleDuTableau, "ATableauRessources", "ANbSalle", "AOption"),
              ORV_METHODE(ModifierNombreSalles, "ANumeroRessource", "ANombreSalles"),
              ORV_METHODE(ModifierSite, "ANumeroRessource", "ANumeroSite"),
              ORV_METHODE(ModifierSiteDuTableau, "ATableauRessources", "ANumeroSite", "AOption"),
              ORV_METHODE(ModifierGroupeDeSalleDuTableau, "ATableauSalles", "ANumeroGroupe", "AOption"),
              ORV_METHODE(DissocierLesSallesDuGroupe, "ANumeroRessource"),
              ORV_METHODE(AjouterLibelleSalle, "ANumeroRessource", "ALibelle", "APourCreation",
                          "out ANumeroCree"),
              ORV_METHODE(EffacerLibelleSalle, "ANumeroRessource"),
              ORV_METHODE(ModifierAccessibleALaReservationTableau, "ATableauRessources", "AAccessible",
                          "AOption"));

// On the wire the TD interface extends IServiceRessource, as the class interface does.
struct IServiceTD : virtual IInterface {
    // TD groups are resources of a partition, as options are.
    ORV_INTERFACE_ID("{E059EF90-27A0-4B33-91CB-8AAC9449CBF5}");
    // Own methods; 64 in the descriptor with the parent's.
    static constexpr int32_t NombreMethodes = 4;
    using O = TypeOptionOperationTableau;
    // ACreerRelationsTDs stands between two unsigned numbers, the partition and the size. A bool
    // and an integer convert into each other, so a shift by one place could compile.
    virtual void Creer(const QString& ACode, const QString& ANom, uint32_t ANumeroPartition,
                       bool ACreerRelationsTDs, uint32_t AEffectif, uint32_t& ANumeroCree) = 0;
    // One TD group in each partition; ANumerosCrees lists those created, in order.
    virtual Ref<IResultat> CreerPourTableauPartition(const QString& ACode, const QString& ANom,
                                                     const TCardinalDynArray& ATableauPartitions,
                                                     bool ACreerRelationsTDs, uint32_t AEffectif, O AOption,
                                                     TCardinalDynArray& ANumerosCrees) = 0;
    // Marks one TD group as outside teaching; the flag is negative in sense, so true takes it out.
    virtual void ModifierHorsEnseignement(uint32_t ANumeroRessource, bool AHorsEnseignement) = 0;
    // The same flag for the whole array, with a result.
    virtual Ref<IResultat> ModifierHorsEnseignementTableau(const TCardinalDynArray& ATableauRessources,
                                                           bool AHorsEnseignement, O AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceTD, &orvDescInterface(static_cast<IServiceRessource*>(nullptr)),
    ORV_METHODE(Creer, "ACode", "ANom", "ANumeroPartition", "ACreerRelationsTDs", "AEffectif", "out ANumeroCree"),
    ORV_METHODE(CreerPourTableauPartition, "ACode", "ANom", "ATableauPartitions", "ACreerRelationsTDs", "AEffectif", "AOption", "out ANumerosCrees"),
    ORV_METHODE(ModifierHorsEnseignement, "ANumeroRessource", "AHorsEnseignement"),
    ORV_METHODE(ModifierHorsEnseignementTableau, "ATableauRessources", "AHorsEnseignement", "AOption"));
// clang-format on

// The student setters called locally, by the kind of their value: each is
// Modifier<Champ>(student, value).
// clang-format off
#define ORV_CHAMPS_ELEVE_TEXTE(X)                                                                      \
    X(Nom) X(NomJF) X(Prenom) X(Cursus) X(Email) X(MotDePasse) X(IdentifiantConnexion) X(Adresse1)    \
    X(Adresse2) X(Adresse3) X(Adresse4) X(CodePostal) X(TelephoneFixe) X(TelephonePortable)          \
    X(TelephonePortableIndicatif) X(Identifiant) X(IdentifiantCAS)
// clang-format on
#define ORV_CHAMPS_ELEVE_NUMERO(X) \
    X(Civilite) X(Lieu) X(Pays) X(ModaliteAdmission) X(Ville) X(ProvinceAdresse) X(PaysAdresse)
// The list applies the macro passed as X to each name: with Sexe it designates
// ModifierSexe(student, bool). It suits the void setters with one value; ModifierReceptionSMS is
// not in it, as it answers a result. The three lists hold 17 texts, 7 numbers and 2 flags.
#define ORV_CHAMPS_ELEVE_BOOLEEN(X) X(Sexe) X(Redoublant)

// The students: their fields, logins and passwords, their memberships of resources over
// dated periods of the year, and their deletion with every row that names them.
struct IServiceEleve : virtual IInterface {
    // Students are not resources: this interface has no resource parent, and students enter
    // resources through memberships.
    ORV_INTERFACE_ID("{C5C4A63A-79CB-4F2A-A4AC-56FDD62504F7}");
    // Sixty-six methods, the longest list here. The aliases O and T serve only to keep the lines
    // short.
    static constexpr int32_t NombreMethodes = 66;
    using O = TypeOptionOperationTableau;
    using T = TCardinalDynArray;
    // ASexe is a bool, the same encoding as ModifierSexe uses. The date follows the first name;
    // ANumeroCree is the student.
    virtual void Creer(const QString& ANom, const QString& APrenom, TDateTime ADate, bool ASexe,
                       uint32_t& ANumeroCree) = 0;
    // Makes one membership starting at ADateEntree. The resource's number comes after the
    // student's, and both have the same type.
    virtual void InsererDansLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                        TDateTime ADateEntree, uint32_t& ANumeroCree) = 0;
    // Several students into one resource, all with the same entry date. Students arriving on
    // different days need separate calls.
    virtual Ref<IResultat> InsererTableauDansLaRessource(const T& ATableauEleves, uint32_t ANumeroRessource,
                                                         TDateTime ADateEntree, O AOption) = 0;
    // Every listed student is matched with the listed resources: 20 students and 2 resources name
    // up to 40 memberships. The two arrays have the same type, students first.
    virtual Ref<IResultat> InsererTableauDansTableauRessource(const T& ATableauEleves,
                                                              const T& ATableauRessources,
                                                              TDateTime ADateEntree, O AOption) = 0;
    // One student and a row of IServiceCivilite; independent of the sex flag, which has its own
    // setter.
    virtual void ModifierCivilite(uint32_t ANumeroEleve, uint32_t ANumeroCivilite) = 0;
    // Of use after an import, when many students share a value.
    virtual Ref<IResultat> ModifierCiviliteTableau(const T& ATableauEleves, uint32_t ANumeroCivilite,
                                                   O AOption) = 0;
    // One of the setters covered by the text list above, which designates it by the word Nom.
    virtual void ModifierNom(uint32_t ANumeroEleve, const QString& ANom) = 0;
    // Its parameter is called ANom like the one before; only the method name marks the other
    // surname.
    virtual void ModifierNomJF(uint32_t ANumeroEleve, const QString& ANom) = 0;
    // Singular, as for teachers; the staff's method is ModifierPrenoms.
    virtual void ModifierPrenom(uint32_t ANumeroEleve, const QString& APrenom) = 0;
    // Unique among the students: a refusal comes back as an error result.
    virtual Ref<IResultat> ModifierNumeroNational(uint32_t ANumeroEleve, const QString& ANumeroNational) = 0;
    // One date belongs to the student, the same that Creer receives.
    virtual void ModifierDate(uint32_t ANumeroEleve, TDateTime ADate) = 0;
    // The place is a row of IServiceLieu, not a text.
    virtual void ModifierLieu(uint32_t ANumeroEleve, uint32_t ANumeroLieu) = 0;
    // One place for the whole array.
    virtual Ref<IResultat> ModifierLieuTableau(const T& ATableauEleves, uint32_t ANumeroLieu, O AOption) = 0;
    // Not the country of the address, which is ModifierPaysAdresse. Both take a row of the same
    // list.
    virtual void ModifierPays(uint32_t ANumeroEleve, uint32_t ANumeroPays) = 0;
    // Array form of ModifierPays only; the address's country has none.
    virtual Ref<IResultat> ModifierPaysTableau(const T& ATableauEleves, uint32_t ANumeroPays, O AOption) = 0;
    // Same bool as at creation. The signature does not say which value stands for which, so follow
    // the existing callers.
    virtual void ModifierSexe(uint32_t ANumeroEleve, bool ASexe) = 0;
    // One value for the array.
    virtual Ref<IResultat> ModifierSexeTableau(const T& ATableauEleves, bool ASexe, O AOption) = 0;
    // The curriculum is a free text here, not the number of a curriculum of IServiceCursus, so
    // renaming a curriculum does not alter it.
    virtual void ModifierCursus(uint32_t ANumeroEleve, const QString& ACursus) = 0;
    // The second of the two flags in the list of boolean fields, with ModifierSexe.
    virtual void ModifierRedoublant(uint32_t ANumeroEleve, bool ARedoublant) = 0;
    // One flag for several students, useful at the start of a year.
    virtual Ref<IResultat> ModifierRedoublantTableau(const T& ATableauEleves, bool ARedoublant,
                                                     O AOption) = 0;
    // A row of IServiceModaliteAdmission; when that row is deleted the students lose it.
    virtual void ModifierModaliteAdmission(uint32_t ANumeroEleve, uint32_t ANumeroModaliteAdmission) = 0;
    // Its parameter is ANumeroModalite, shorter than in the single form, and the descriptor keeps
    // it so.
    virtual Ref<IResultat> ModifierModaliteAdmissionTableau(const T& ATableauEleves, uint32_t ANumeroModalite,
                                                            O AOption) = 0;
    // The address is taken as a text, without a check visible here.
    virtual void ModifierEmail(uint32_t ANumeroEleve, const QString& AEmail) = 0;
    // The lines have their own parameter names here, AAdresse1 to AAdresse4, whereas the teachers'
    // are all called AAdresse.
    virtual void ModifierAdresse1(uint32_t ANumeroEleve, const QString& AAdresse1) = 0;
    // A line left over from an earlier address must be overwritten with an empty text.
    virtual void ModifierAdresse2(uint32_t ANumeroEleve, const QString& AAdresse2) = 0;
    // Third line; each line is a separate call and can fail on its own.
    virtual void ModifierAdresse3(uint32_t ANumeroEleve, const QString& AAdresse3) = 0;
    // Last of the address lines.
    virtual void ModifierAdresse4(uint32_t ANumeroEleve, const QString& AAdresse4) = 0;
    // Kept as a text, so that zeros in front are not lost.
    virtual void ModifierCodePostal(uint32_t ANumeroEleve, const QString& ACodePostal) = 0;
    // A row of the list of places, like the place set by ModifierLieu; both come from the same
    // kind of number.
    virtual void ModifierVille(uint32_t ANumeroEleve, uint32_t ANumeroVille) = 0;
    // One town for several students.
    virtual Ref<IResultat> ModifierVilleTableau(const T& ATableauEleves, uint32_t ANumeroVille,
                                                O AOption) = 0;
    // The country of the address. Its parameter is called ANumeroPays just as in ModifierPays, so
    // the method name must be checked.
    virtual void ModifierPaysAdresse(uint32_t ANumeroEleve, uint32_t ANumeroPays) = 0;
    // The province of the address; there is no other province for a student.
    virtual void ModifierProvinceAdresse(uint32_t ANumeroEleve, uint32_t ANumeroProvince) = 0;
    // One text for the landline, without a separate prefix.
    virtual void ModifierTelephoneFixe(uint32_t ANumeroEleve, const QString& ATelephone) = 0;
    // The mobile number without its prefix. Accepting SMS depends on its presence, so set it
    // before ModifierReceptionSMS.
    virtual void ModifierTelephonePortable(uint32_t ANumeroEleve, const QString& ATelephone) = 0;
    // The prefix alone, stored beside the number.
    virtual void ModifierTelephonePortableIndicatif(uint32_t ANumeroEleve, const QString& AIndicatif) = 0;
    // The prefix is the part that many students have in common, hence the array form that the
    // number lacks.
    virtual Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const T& ATableauEleves,
                                                                     const QString& AIndicatif,
                                                                     O AOption) = 0;
    // The owner is a user copy, as for resources.
    virtual void ModifierProprio(uint32_t ANumeroEleve, uint32_t ANumeroCopieUtilisateur) = 0;
    // One new owner for the array.
    virtual Ref<IResultat> ModifierProprioTableau(const T& ATableauEleves, uint32_t ANumeroCopieUtilisateur,
                                                  O AOption) = 0;
    // Without a mobile number, accepting SMS comes back as an error result.
    virtual Ref<IResultat> ModifierReceptionSMS(uint32_t ANumeroEleve, bool AAvecReceptionSMS) = 0;
    // Students without a mobile number fall under the same refusal as in the single form; look for
    // them in the result.
    virtual Ref<IResultat> ModifierReceptionSMSTableau(const T& ATableauEleves, bool AAvecReceptionSMS,
                                                       O AOption) = 0;
    // Void where ModifierReceptionSMS answers a result: this flag is a separate consent.
    virtual void ModifierDestinataireEnvoiInfo(uint32_t ANumeroEleve, bool ADestinataireEnvoiInfo) = 0;
    // The long name, including the spelling Tabeau, is the method's name in C++ and in the
    // descriptor. Correcting it on one side would part the two.
    virtual Ref<IResultat> ModifierDestinataireEnvoiInfoEleveTabeauPourTableau(const T& ATableauEleves,
                                                                               bool ADestinataireEnvoiInfo,
                                                                               O AOption) = 0;
    // The plain identifier; the login and the CAS identifier are separate values with their own
    // setters.
    virtual void ModifierIdentifiant(uint32_t ANumeroEleve, const QString& AIdentifiant) = 0;
    // The login. It has a clearing form for arrays, EffacerIdentifiantConnexionTableau.
    virtual void ModifierIdentifiantConnexion(uint32_t ANumeroEleve, const QString& AIdentifiant) = 0;
    // Receives the password as text, like the teachers' and the staff's.
    virtual void ModifierMotDePasse(uint32_t ANumeroEleve, const QString& AMotDePasse) = 0;
    // The same password for the whole array.
    virtual Ref<IResultat> ModifierMotDePasseDuTableau(const T& ATableauEleves, const QString& AMotDePasse,
                                                       O AOption) = 0;
    // Only the length is chosen. The array is called ATableau here and not ATableauEleves, though
    // it holds students.
    virtual Ref<IResultat> GenererAutomatiquementMotDePasseTableau(const T& ATableau, int32_t ANbCaracteres,
                                                                   O AOption) = 0;
    // The first number designates a membership, not a student: the same student can have several,
    // each with its dates.
    virtual void ModifierDateEntreeDansLaPromoEleve(uint32_t ANoRelationRessourceEleve, TDateTime ADate) = 0;
    // The array holds memberships too. Passing students' numbers would compile and reach other
    // rows.
    virtual Ref<IResultat> ModifierDateEntreeDansTableauPromoEleve(const T& ATableauRelRessourcesEleves,
                                                                   TDateTime ADate, O AOption) = 0;
    // The exit date of a membership; with the entry date it bounds the period spent in the
    // resource.
    virtual void ModifierDateSortieDansLaPromoEleve(uint32_t ANoRelationRessourceEleve, TDateTime ADate) = 0;
    // One exit date for several memberships, for example when a resource ends.
    virtual Ref<IResultat> ModifierDateSortieDansTableauPromoEleve(const T& ATableauRelRessourcesEleves,
                                                                   TDateTime ADate, O AOption) = 0;
    // Clears the plain identifier only.
    virtual Ref<IResultat> EffacerIdentifiantTableau(const T& ATableauEleves, O AOption) = 0;
    // The memberships outside the year [ADateDebut, ADateFin] go or are opened to its ends.
    virtual void SupprimerPromotionsAffecteesHorsDate(TDateTime ADateDebut, TDateTime ADateFin) = 0;
    // One student at a time, as the identifier is personal.
    virtual void ModifierIdentifiantCAS(uint32_t ANumeroEleve, const QString& AIdentifiantCAS) = 0;
    // Clearing can be done for many, unlike setting.
    virtual Ref<IResultat> EffacerIdentifiantCASTableau(const T& ATableauEleves, O AOption) = 0;
    // The third clearing method; the password is not part of it.
    virtual Ref<IResultat> EffacerIdentifiantConnexionTableau(const T& ATableauEleves, O AOption) = 0;
    // Governs whether one student is published, apart from the publication of resources.
    virtual void ModifierPublication(uint32_t ANumeroEleve, bool AEstPublie) = 0;
    // One flag value for the array.
    virtual Ref<IResultat> ModifierPublicationTableau(const T& ATableauEleves, bool AEstPublie,
                                                      O AOption) = 0;
    // Four lists of resources: two for the whole year, to add and to remove, and two that take
    // effect at ADateChangement, to enter and to leave. All have the same type, and each addition
    // precedes its removal, so keep that order.
    virtual Ref<IResultat> ModifierPromotionsTableau(const T& ATableauEleves, TDateTime ADateChangement,
                                                     const T& ATabPromosAAjouterSurAnnee,
                                                     const T& ATabPromosASupprimerSurAnnee,
                                                     const T& ATabPromosEntree, const T& ATabPromosSortie,
                                                     O AOption) = 0;
    // Deletes the student with every row that names it, so the memberships need not be removed
    // beforehand.
    virtual void Supprimer(uint32_t ANumeroEleve) = 0;
    // The same complete deletion for a list, with refusals in the result.
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauEleves, O AOption) = 0;
    // Takes no list: all the students are concerned. There is no further confirmation in the
    // signature.
    virtual Ref<IResultat> SupprimerTous(O AOption) = 0;
    // Designates the membership by student and resource. It takes an option though it is about one
    // student, and ASupprimerLiensAuto, which the array forms below do not have.
    virtual Ref<IResultat> RetirerDeLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                                bool ASupprimerLiensAuto, O AOption) = 0;
    // Several students out of one resource, the opposite of InsererTableauDansLaRessource but
    // without a date.
    virtual Ref<IResultat> RetirerTableauDeLaRessource(const T& ATableauEleves, uint32_t ANumeroRessource,
                                                       O AOption) = 0;
    // Students first, resources second, as in the insertion of a table into a table.
    virtual Ref<IResultat> RetirerTableauDuTableauRessources(const T& ATableauEleves,
                                                             const T& ATableauRessources, O AOption) = 0;
    // Takes the memberships' own numbers, so it can remove one period of a student and leave
    // another in the same resource.
    virtual Ref<IResultat> SupprimerTableauRelationsRessourceEleve(const T& ATableauRelationsRessourceEleve,
                                                                   O AOption) = 0;
};
// Sixty-six entries in the slot order of the declarations. The names of the array parameters vary
// between ATableauEleves, ATableau and the lists of relations; they tell which kind of number each
// method expects.
ORV_INTERFACE(
    IServiceEleve, nullptr, ORV_METHODE(Creer, "ANom", "APrenom", "ADate", "ASexe", "out ANumeroCree"),
    ORV_METHODE(InsererDansLaRessource, "ANumeroEleve", "ANumeroRessource", "ADateEntree", "out ANumeroCree"),
    ORV_METHODE(InsererTableauDansLaRessource, "ATableauEleves", "ANumeroRessource", "ADateEntree",
                "AOption"),
    ORV_METHODE(InsererTableauDansTableauRessource, "ATableauEleves", "ATableauRessources", "ADateEntree",
                "AOption"),
    ORV_METHODE(ModifierCivilite, "ANumeroEleve", "ANumeroCivilite"),
    ORV_METHODE(ModifierCiviliteTableau, "ATableauEleves", "ANumeroCivilite", "AOption"),
    ORV_METHODE(ModifierNom, "ANumeroEleve", "ANom"), ORV_METHODE(ModifierNomJF, "ANumeroEleve", "ANom"),
    ORV_METHODE(ModifierPrenom, "ANumeroEleve", "APrenom"),
    ORV_METHODE(ModifierNumeroNational, "ANumeroEleve", "ANumeroNational"),
    ORV_METHODE(ModifierDate, "ANumeroEleve", "ADate"),
    ORV_METHODE(ModifierLieu, "ANumeroEleve", "ANumeroLieu"),
    ORV_METHODE(ModifierLieuTableau, "ATableauEleves", "ANumeroLieu", "AOption"),
    ORV_METHODE(ModifierPays, "ANumeroEleve", "ANumeroPays"),
    ORV_METHODE(ModifierPaysTableau, "ATableauEleves", "ANumeroPays", "AOption"),
    ORV_METHODE(ModifierSexe, "ANumeroEleve", "ASexe"),
    ORV_METHODE(ModifierSexeTableau, "ATableauEleves", "ASexe", "AOption"),
    ORV_METHODE(ModifierCursus, "ANumeroEleve", "ACursus"),
    ORV_METHODE(ModifierRedoublant, "ANumeroEleve", "ARedoublant"),
    ORV_METHODE(ModifierRedoublantTableau, "ATableauEleves", "ARedoublant", "AOption"),
    ORV_METHODE(ModifierModaliteAdmission, "ANumeroEleve", "ANumeroModaliteAdmission"),
    ORV_METHODE(ModifierModaliteAdmissionTableau, "ATableauEleves", "ANumeroModalite", "AOption"),
    ORV_METHODE(ModifierEmail, "ANumeroEleve", "AEmail"),
    ORV_METHODE(ModifierAdresse1, "ANumeroEleve", "AAdresse1"),
    ORV_METHODE(ModifierAdresse2, "ANumeroEleve", "AAdresse2"),
    ORV_METHODE(ModifierAdresse3, "ANumeroEleve", "AAdresse3"),
    ORV_METHODE(ModifierAdresse4, "ANumeroEleve", "AAdresse4"),
    ORV_METHODE(ModifierCodePostal, "ANumeroEleve", "ACodePostal"),
    ORV_METHODE(ModifierVille, "ANumeroEleve", "ANumeroVille"),
    ORV_METHODE(ModifierVilleTableau, "ATableauEleves", "ANumeroVille", "AOption"),
    ORV_METHODE(ModifierPaysAdresse, "ANumeroEleve", "ANumeroPays"),
    ORV_METHODE(ModifierProvinceAdresse, "ANumeroEleve", "ANumeroProvince"),
    ORV_METHODE(ModifierTelephoneFixe, "ANumeroEleve", "ATelephone"),
    ORV_METHODE(ModifierTelephonePortable, "ANumeroEleve", "ATelephone"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroEleve", "AIndicatif"),
    ORV_METHODE(ModifierTelephonePortableIndicatifTableau, "ATableauEleves", "AIndicatif", "AOption"),
    ORV_METHODE(ModifierProprio, "ANumeroEleve", "ANumeroCopieUtilisateur"),
    ORV_METHODE(ModifierProprioTableau, "ATableauEleves", "ANumeroCopieUtilisateur", "AOption"),
    ORV_METHODE(ModifierReceptionSMS, "ANumeroEleve", "AAvecReceptionSMS"),
    ORV_METHODE(ModifierReceptionSMSTableau, "ATableauEleves", "AAvecReceptionSMS", "AOption"),
    ORV_METHODE(ModifierDestinataireEnvoiInfo, "ANumeroEleve", "ADestinataireEnvoiInfo"),
    ORV_METHODE(ModifierDestinataireEnvoiInfoEleveTabeauPourTableau, "ATableauEleves",
                "ADestinataireEnvoiInfo", "AOption"),
    ORV_METHODE(ModifierIdentifiant, "ANumeroEleve", "AIdentifiant"),
    ORV_METHODE(ModifierIdentifiantConnexion, "ANumeroEleve", "AIdentifiant"),
    ORV_METHODE(ModifierMotDePasse, "ANumeroEleve", "AMotDePasse"),
    ORV_METHODE(ModifierMotDePasseDuTableau, "ATableauEleves", "AMotDePasse", "AOption"),
    ORV_METHODE(GenererAutomatiquementMotDePasseTableau, "ATableau", "ANbCaracteres", "AOption"),
    ORV_METHODE(ModifierDateEntreeDansLaPromoEleve, "ANoRelationRessourceEleve", "ADate"),
    ORV_METHODE(ModifierDateEntreeDansTableauPromoEleve, "ATableauRelRessourcesEleves", "ADate", "AOption"),
    ORV_METHODE(ModifierDateSortieDansLaPromoEleve, "ANoRelationRessourceEleve", "ADate"),
    ORV_METHODE(ModifierDateSortieDansTableauPromoEleve, "ATableauRelRessourcesEleves", "ADate", "AOption"),
    ORV_METHODE(EffacerIdentifiantTableau, "ATableauEleves", "AOption"),
    ORV_METHODE(SupprimerPromotionsAffecteesHorsDate, "ADateDebut", "ADateFin"),
    ORV_METHODE(ModifierIdentifiantCAS, "ANumeroEleve", "AIdentifiantCAS"),
    ORV_METHODE(EffacerIdentifiantCASTableau, "ATableauEleves", "AOption"),
    ORV_METHODE(EffacerIdentifiantConnexionTableau, "ATableauEleves", "AOption"),
    ORV_METHODE(ModifierPublication, "ANumeroEleve", "AEstPublie"),
    ORV_METHODE(ModifierPublicationTableau, "ATableauEleves", "AEstPublie", "AOption"),
    ORV_METHODE(ModifierPromotionsTableau, "ATableauEleves", "ADateChangement", "ATabPromosAAjouterSurAnnee",
                "ATabPromosASupprimerSurAnnee", "ATabPromosEntree", "ATabPromosSortie", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroEleve"), ORV_METHODE(SupprimerTableau, "ATableauEleves", "AOption"),
    ORV_METHODE(SupprimerTous, "AOption"),
    ORV_METHODE(RetirerDeLaRessource, "ANumeroEleve", "ANumeroRessource", "ASupprimerLiensAuto", "AOption"),
    ORV_METHODE(RetirerTableauDeLaRessource, "ATableauEleves", "ANumeroRessource", "AOption"),
    ORV_METHODE(RetirerTableauDuTableauRessources, "ATableauEleves", "ATableauRessources", "AOption"),
    ORV_METHODE(SupprimerTableauRelationsRessourceEleve, "ATableauRelationsRessourceEleve", "AOption"));

// Services the server reaches by identifier only; their operations come with their callers.
// The lunch-break settings of the base, one setter per value; a break is 1 to 4.
struct IServiceDemiPension : virtual IInterface {
    // The base has one set of these values: no setter names a row.
    ORV_INTERFACE_ID("{C2F123DC-D14F-4CBB-8F8C-38690E1C7882}");
    // Eleven methods: nine single values and two that work on a numbered break.
    static constexpr int32_t NombreMethodes = 11;
    // The half-board is also switched by ModifierGenresRessources, so of two such calls the later
    // one decides.
    virtual void ModifierActivation(bool AActivation) = 0;
    // Start and end are set by separate calls. When both move, choose the order so that the start
    // does not pass the end in between.
    virtual void ModifierDebut(uint32_t ADebut) = 0;
    // Unsigned like the start, with the same kind of value.
    virtual void ModifierFin(uint32_t AFin) = 0;
    // The time needed for a service, distinct from the span between start and end.
    virtual void ModifierDureeService(uint32_t ADureeService) = 0;
    // An empty set switches the half-board off, any other on.
    virtual void ModifierGenresRessources(TypeGenresRessourcesEx AGenresRessourcesDemiPension) = 0;
    // A flag about grouping; the minimum gaps that follow are separate numbers.
    virtual void ModifierRegroupementAutourDP(bool ARegroupement) = 0;
    // Classes and teachers have their own minimum gap; the parameter has the same name in both
    // setters.
    virtual void ModifierEspacementMinimumClasse(uint32_t AEspacementMinimum) = 0;
    // The teachers' gap; changing the classes' does not touch it.
    virtual void ModifierEspacementMinimumProfesseur(uint32_t AEspacementMinimum) = 0;
    // Signed, as places are in the rest of these interfaces, while start and end above are
    // unsigned.
    virtual void ModifierPlaceDemiJournee(int32_t APlaceDemiJournee) = 0;
    // Breaks run from 1 to 4 here and are signed, while IServiceParametresSites numbers its breaks
    // from 1 to 3 and unsigned. The two lists are different settings.
    virtual void ModifierPauseActive(int32_t APause, bool AActive) = 0;
    // Placing a break and activating it are two calls, so a break can be placed before it is
    // switched on.
    virtual void ModifierPausePlace(int32_t APause, int32_t APlace) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceDemiPension, nullptr,
    ORV_METHODE(ModifierActivation, "AActivation"),
    ORV_METHODE(ModifierDebut, "ADebut"),
    ORV_METHODE(ModifierFin, "AFin"),
    ORV_METHODE(ModifierDureeService, "ADureeService"),
    ORV_METHODE(ModifierGenresRessources, "AGenresRessourcesDemiPension"),
    ORV_METHODE(ModifierRegroupementAutourDP, "ARegroupement"),
    ORV_METHODE(ModifierEspacementMinimumClasse, "AEspacementMinimum"),
    ORV_METHODE(ModifierEspacementMinimumProfesseur, "AEspacementMinimum"),
    ORV_METHODE(ModifierPlaceDemiJournee, "APlaceDemiJournee"),
    ORV_METHODE(ModifierPauseActive, "APause", "AActive"),
    ORV_METHODE(ModifierPausePlace, "APause", "APlace"));
// clang-format on
// The establishments the planning is made for, field by field.
struct IServiceEtablissement : virtual IInterface {
    // Addresses an establishment by its row number; the rank and the RNE number are fields of it
    // and can change.
    ORV_INTERFACE_ID("{5D981312-A820-4519-BA00-D48C38EBEC75}");
    // Thirteen methods, one for each field besides the creation. There is none for deleting an
    // establishment.
    static constexpr int32_t NombreMethodes = 13;
    // The rank and the RNE number are required at once; the name and the address follow by
    // setters.
    virtual void Creer(uint32_t ARangEtablissement, const QString& ANumeroRNE, uint32_t& ANumeroCree) = 0;
    // First of the single-field setters; changing several fields means several calls.
    virtual void ModifierNom(uint32_t ANumeroEtablissement, const QString& ANom) = 0;
    // Rank, not row number: both are uint32_t, and the row number is the first.
    virtual void ModifierRang(uint32_t ANumeroEtablissement, uint32_t ARangEtablissement) = 0;
    // The address is one text, unlike the numbered lines that people and companies have.
    virtual void ModifierAdresse(uint32_t ANumeroEtablissement, const QString& AAdresse) = 0;
    // 0 clears the kind.
    virtual void ModifierGenreEtablissement(uint32_t ANumeroEtablissement,
                                            uint32_t ANumeroGenreEtablissement) = 0;
    // The RNE is a text, so letters and leading zeros are kept.
    virtual void ModifierNumeroRNE(uint32_t ANumeroEtablissement, const QString& ANumeroRNE) = 0;
    // CP is the postal code, as the parameter ACodePostal shows.
    virtual void ModifierCP(uint32_t ANumeroEtablissement, const QString& ACodePostal) = 0;
    // The town is a free text here, whereas teachers, students, guardians and companies refer to a
    // row of the list of places.
    virtual void ModifierVille(uint32_t ANumeroEtablissement, const QString& AVille) = 0;
    // The secretariat's number, as a single text without a separate prefix.
    virtual void ModifierTelSecretariat(uint32_t ANumeroEtablissement, const QString& ATelSecretariat) = 0;
    // Same form as the telephone; both are texts and easily exchanged.
    virtual void ModifierFax(uint32_t ANumeroEtablissement, const QString& AFax) = 0;
    // The construction's origin is chosen from a fixed kind, not typed as text.
    virtual void ModifierOrigineConstruction(uint32_t ANumeroEtablissement,
                                             TypeOrigineConstruction AOrigineConstruction) = 0;
    // The folder where the server writes the establishment's automatic export: the
    // administrator's, under the data folder or the base file's folder.
    virtual void ModifierCheminExportSemravel(uint32_t ANumeroEtablissement,
                                              const QString& ACheminExportSemravel) = 0;
    // A text like the RNE number, from which it is distinct.
    virtual void ModifierNumeroHebergement(uint32_t ANumeroEtablissement,
                                           const QString& ANumeroHebergement) = 0;
};
// Thirteen entries, each setter having the establishment's number first and its value second.
ORV_INTERFACE(IServiceEtablissement, nullptr,
              ORV_METHODE(Creer, "ARangEtablissement", "ANumeroRNE", "out ANumeroCree"),
              ORV_METHODE(ModifierNom, "ANumeroEtablissement", "ANom"),
              ORV_METHODE(ModifierRang, "ANumeroEtablissement", "ARangEtablissement"),
              ORV_METHODE(ModifierAdresse, "ANumeroEtablissement", "AAdresse"),
              ORV_METHODE(ModifierGenreEtablissement, "ANumeroEtablissement", "ANumeroGenreEtablissement"),
              ORV_METHODE(ModifierNumeroRNE, "ANumeroEtablissement", "ANumeroRNE"),
              ORV_METHODE(ModifierCP, "ANumeroEtablissement", "ACodePostal"),
              ORV_METHODE(ModifierVille, "ANumeroEtablissement", "AVille"),
              ORV_METHODE(ModifierTelSecretariat, "ANumeroEtablissement", "ATelSecretariat"),
              ORV_METHODE(ModifierFax, "ANumeroEtablissement", "AFax"),
              ORV_METHODE(ModifierOrigineConstruction, "ANumeroEtablissement", "AOrigineConstruction"),
              ORV_METHODE(ModifierCheminExportSemravel, "ANumeroEtablissement", "ACheminExportSemravel"),
              ORV_METHODE(ModifierNumeroHebergement, "ANumeroEtablissement", "ANumeroHebergement"));
// The print formats: models and users' own formats, each kept as an external file.
struct IServiceFormatImpression : virtual IInterface {
    // The content of a format is a stream, and its list entry a row; several methods below
    // separate the two.
    ORV_INTERFACE_ID("{830BFEE8-D816-4037-960A-3CF8732547AD}");
    // Seven methods, among them two deletions and one check.
    static constexpr int32_t NombreMethodes = 7;
    // Gives back no number, unlike the other creations here, so the new format has to be found
    // again in the table.
    virtual void Creer(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat,
                       TFluxSerialisable* AStreamFichier) = 0;
    // Changes the format's name; no stream is needed.
    virtual void ModifierNom(uint32_t ANumeroFormatImpression, const QString& ANomDuFormat) = 0;
    // Void, so a format that cannot be read has to be signalled by an exception. The stream is set
    // through the pointer reference.
    virtual void RecupererStreamFichier(uint32_t ANumeroFormatImpression,
                                        TFluxSerialisable*& AStreamFichier) = 0;
    // Replaces the content of an existing format and leaves its name and kind to what they were
    // given before.
    virtual void ModifierStreamFichier(uint32_t ANumeroFormatImpression,
                                       TFluxSerialisable* AStreamFichier) = 0;
    // The complete deletion, in contrast to SupprimerArticle, which keeps the file.
    virtual void Supprimer(uint32_t ANumeroFormatImpression) = 0;
    // The format goes, its file stays on disk.
    virtual void SupprimerArticle(uint32_t ANumeroFormatImpression) = 0;
    // Never raises for a missing format: False.
    virtual void VerifierStreamFichier(uint32_t ANumeroFormatImpression, bool& AFichierSynchrone) = 0;
};
// Here "out " separates RecupererStreamFichier from ModifierStreamFichier, whose parameter has the
// same name but is an input.
ORV_INTERFACE(IServiceFormatImpression, nullptr,
              ORV_METHODE(Creer, "ANomDuFormat", "AGenreFormat", "AStreamFichier"),
              ORV_METHODE(ModifierNom, "ANumeroFormatImpression", "ANomDuFormat"),
              ORV_METHODE(RecupererStreamFichier, "ANumeroFormatImpression", "out AStreamFichier"),
              ORV_METHODE(ModifierStreamFichier, "ANumeroFormatImpression", "AStreamFichier"),
              ORV_METHODE(Supprimer, "ANumeroFormatImpression"),
              ORV_METHODE(SupprimerArticle, "ANumeroFormatImpression"),
              ORV_METHODE(VerifierStreamFichier, "ANumeroFormatImpression", "out AFichierSynchrone"));
// The two ends of a place travel by their names.
ORV_ENUMERATION(TypePositionPlage, "H_Debut", "H_Fin");
// The hour labels at the start and end of each place of the day and where they show.
struct IServiceLibelleHeure : virtual IInterface {
    // Works on the places of a day, common to the planning, not on courses.
    ORV_INTERFACE_ID("{CD0B359F-5476-4F45-80D4-4CC031882542}");
    // Ten methods: one label and four visibility flags, each for one place and for a table of
    // places.
    static constexpr int32_t NombreMethodes = 10;
    using B = TBooleanDynArray;
    using P = TypePositionPlage;
    // APosition chooses the start or the end of the place, so a place has two labels and filling
    // both takes two calls.
    virtual void ModifierHoraire(P APosition, int32_t APlace, const QString& AHoraire) = 0;
    // Four visibilities exist: screen or print, Tarquo or Planning. Each is a flag on its own, and
    // setting one does not set the others.
    virtual void ModifierVisibleEcranTarquo(P APosition, int32_t APlace, bool AVisible) = 0;
    // The printed counterpart of the previous flag.
    virtual void ModifierVisibleImpressionTarquo(P APosition, int32_t APlace, bool AVisible) = 0;
    // Same parameters again for the Planning side; the method name alone selects the flag.
    virtual void ModifierVisibleEcranPlanning(P APosition, int32_t APlace, bool AVisible) = 0;
    // Last of the four single flags.
    virtual void ModifierVisibleImpressionPlanning(P APosition, int32_t APlace, bool AVisible) = 0;
    // Sends the labels of both ends at once, in an array for each, so no position parameter is
    // needed.
    virtual void ModifierTableauHoraire(const TIntegerDynArray& ATableauPlaces,
                                        const TDynArray<QString>& ATableauHorairesDebut,
                                        const TDynArray<QString>& ATableauHorairesFin) = 0;
    // The start flag of each listed place, and the end flag of the place before each
    // listed place after the first (see the service).
    virtual void ModifierTableauVisibleEcranTarquo(const TIntegerDynArray& ATableauPlaces,
                                                   const B& ATableauVisiblesDebut,
                                                   const B& ATableauVisiblesFin) = 0;
    // Takes the same three arrays as the screen form just above. There, places 3, 4 and 5 write
    // the start flags of 3, 4 and 5 and the end flags of 3 and 4.
    virtual void ModifierTableauVisibleImpressionTarquo(const TIntegerDynArray& ATableauPlaces,
                                                        const B& ATableauVisiblesDebut,
                                                        const B& ATableauVisiblesFin) = 0;
    // The two flag arrays have one type, start before end, so an exchange is not detected.
    virtual void ModifierTableauVisibleEcranPlanning(const TIntegerDynArray& ATableauPlaces,
                                                     const B& ATableauVisiblesDebut,
                                                     const B& ATableauVisiblesFin) = 0;
    // Fourth of the table forms, in the same order as the single flags.
    virtual void ModifierTableauVisibleImpressionPlanning(const TIntegerDynArray& ATableauPlaces,
                                                          const B& ATableauVisiblesDebut,
                                                          const B& ATableauVisiblesFin) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceLibelleHeure, nullptr,
    ORV_METHODE(ModifierHoraire, "APosition", "APlace", "AHoraire"),
    ORV_METHODE(ModifierVisibleEcranTarquo, "APosition", "APlace", "AVisible"),
    ORV_METHODE(ModifierVisibleImpressionTarquo, "APosition", "APlace", "AVisible"),
    ORV_METHODE(ModifierVisibleEcranPlanning, "APosition", "APlace", "AVisible"),
    ORV_METHODE(ModifierVisibleImpressionPlanning, "APosition", "APlace", "AVisible"),
    ORV_METHODE(ModifierTableauHoraire, "ATableauPlaces", "ATableauHorairesDebut", "ATableauHorairesFin"),
    ORV_METHODE(ModifierTableauVisibleEcranTarquo, "ATableauPlaces", "ATableauVisiblesDebut", "ATableauVisiblesFin"),
    ORV_METHODE(ModifierTableauVisibleImpressionTarquo, "ATableauPlaces", "ATableauVisiblesDebut", "ATableauVisiblesFin"),
    ORV_METHODE(ModifierTableauVisibleEcranPlanning, "ATableauPlaces", "ATableauVisiblesDebut", "ATableauVisiblesFin"),
    ORV_METHODE(ModifierTableauVisibleImpressionPlanning, "ATableauPlaces", "ATableauVisiblesDebut", "ATableauVisiblesFin"));
// clang-format on
// The kinship links that qualify a student-guardian relation; guarded by the rights on
// parents.
struct IServiceLienParente : virtual IInterface {
    // A kinship row is named by the relations between students and guardians, not by the guardians
    // themselves.
    ORV_INTERFACE_ID("{47AA8B82-B110-4DCE-BA9C-756445397080}");
    // Six methods, with both a whole-record change and one for the label.
    static constexpr int32_t NombreMethodes = 6;
    // Creates from a record that the implementation may also write to, since the reference is
    // non-const.
    virtual void CreerSurModele(TypeLienParente& ALienParente, uint32_t& ANumeroCree) = 0;
    // The shorter creation, from the label.
    virtual void Creer(const QString& ALibelle, uint32_t& ANumeroCree) = 0;
    // Overwrites the record; for the label alone ModifierLibelle is less likely to replace
    // something by accident.
    virtual void Modifier(uint32_t ANumeroLienParente, TypeLienParente& ALienParente) = 0;
    // Relations refer to the row by number and follow the new label.
    virtual void ModifierLibelle(uint32_t ANumeroLienParente, const QString& ALibelle) = 0;
    // The relations that name it lose it first.
    virtual void Supprimer(uint32_t ANumeroLienParente) = 0;
    // The rule of Supprimer concerns these rows too: relations name them until they are cleared.
    // Refusals are read in the result.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauLiensParente,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Creation and change both call the record ALienParente, without an "out " mark.
ORV_INTERFACE(IServiceLienParente, nullptr, ORV_METHODE(CreerSurModele, "ALienParente", "out ANumeroCree"),
              ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroLienParente", "ALienParente"),
              ORV_METHODE(ModifierLibelle, "ANumeroLienParente", "ALibelle"),
              ORV_METHODE(Supprimer, "ANumeroLienParente"),
              ORV_METHODE(SupprimerTableau, "ATableauLiensParente", "AOption"));
// The places (towns) of addresses and births, each in a country or none.
struct IServiceLieu : virtual IInterface {
    // The towns of addresses and the places of birth are rows of this one list.
    ORV_INTERFACE_ID("{0563B111-8A78-4063-97FD-7126BEBDF7D4}");
    // Five methods; only the country has an array form.
    static constexpr int32_t NombreMethodes = 5;
    // The country is given with the label and can be changed later by ModifierPays.
    virtual void Creer(const QString& ALibelle, uint32_t ANumeroPays, uint32_t& ANumeroCree) = 0;
    // Everyone whose address or birth refers to the place sees the new label.
    virtual void ModifierLibelle(uint32_t ANumeroLieu, const QString& ALibelle) = 0;
    // Place first, country second: two row numbers of different tables.
    virtual void ModifierPays(uint32_t ANumeroLieu, uint32_t ANumeroPays) = 0;
    // Puts several places in one country with a single call.
    virtual Ref<IResultat> ModifierPaysTableau(const TCardinalDynArray& ATableauLieux, uint32_t ANumeroPays,
                                               TypeOptionOperationTableau AOption) = 0;
    // A place still used is refused.
    virtual void Supprimer(uint32_t ANumeroLieu) = 0;
};
// No array deletion is listed, so unused places are deleted one at a time.
ORV_INTERFACE(IServiceLieu, nullptr, ORV_METHODE(Creer, "ALibelle", "ANumeroPays", "out ANumeroCree"),
              ORV_METHODE(ModifierLibelle, "ANumeroLieu", "ALibelle"),
              ORV_METHODE(ModifierPays, "ANumeroLieu", "ANumeroPays"),
              ORV_METHODE(ModifierPaysTableau, "ATableauLieux", "ANumeroPays", "AOption"),
              ORV_METHODE(Supprimer, "ANumeroLieu"));
// The e-mail templates, common part: every template may be changed and deleted.
struct IServiceMailTypeCP : virtual IInterface {
    // The common part's GUID. IServiceMailType, with its own, adds creation.
    ORV_INTERFACE_ID("{154740FA-D5EC-432A-9C2C-03720BC61CDE}");
    // Four methods, followed by two in the derived descriptor.
    static constexpr int32_t NombreMethodes = 4;
    // Label, subject and text have a setter each; the derived Modifier writes them together.
    virtual Ref<IResultat> ModifierLibelle(uint32_t ANumeroMailType, const QString& ALibelle) = 0;
    // The subject line. An e-mail template has one, unlike an SMS template.
    virtual Ref<IResultat> ModifierObjet(uint32_t ANumeroMailType, const QString& AObjet) = 0;
    // The body, changed without the subject.
    virtual Ref<IResultat> ModifierTexte(uint32_t ANumeroMailType, const QString& ATexte) = 0;
    // One template at a time; there is no array deletion in the common or in the derived part.
    virtual Ref<IResultat> Supprimer(uint32_t ANumeroMailType) = 0;
};
// No parent, as the null argument shows; this descriptor is itself the parent of
// IServiceMailType's.
ORV_INTERFACE(IServiceMailTypeCP, nullptr, ORV_METHODE(ModifierLibelle, "ANumeroMailType", "ALibelle"),
              ORV_METHODE(ModifierObjet, "ANumeroMailType", "AObjet"),
              ORV_METHODE(ModifierTexte, "ANumeroMailType", "ATexte"),
              ORV_METHODE(Supprimer, "ANumeroMailType"));
// The product's part: creation and the whole template; both make it this product's alone.
struct IServiceMailType : virtual IServiceMailTypeCP {
    // The derived service is looked up by this GUID, not the common one.
    ORV_INTERFACE_ID("{B39AD632-1A0F-48D9-BC6D-C7F1D9CF3F73}");
    // Own methods; 6 in the descriptor with the inherited ones.
    static constexpr int32_t NombreMethodes = 2;
    // The label, the subject and the text are three texts in a row; keep their order, as the
    // compiler cannot check it.
    virtual Ref<IResultat> Creer(TypeOrigineCreationMailType AOrigineCreation,
                                 TypeCategorieModeleMail ACategorie, const QString& ALibelle,
                                 const QString& AObjet, const QString& ATexte,
                                 TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) = 0;
    // Replaces the template as a whole. Because it also makes the template this product's alone,
    // prefer the single setters of the common part for a small correction to a shared template.
    virtual Ref<IResultat> Modifier(uint32_t ANumeroMailType, TypeOrigineCreationMailType AOrigineCreation,
                                    TypeCategorieModeleMail ACategorie, const QString& ALibelle,
                                    const QString& AObjet, const QString& ATexte,
                                    TypeOptionsVisibiliteMessage AOptionsVisibilite) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceMailType, &orvDescInterface(static_cast<IServiceMailTypeCP*>(nullptr)),
    ORV_METHODE(Creer, "AOrigineCreation", "ACategorie", "ALibelle", "AObjet", "ATexte", "AOptionsVisibilite", "out ANumeroCree"),
    ORV_METHODE(Modifier, "ANumeroMailType", "AOrigineCreation", "ACategorie", "ALibelle", "AObjet", "ATexte", "AOptionsVisibilite"));
// clang-format on
// The admission modes of students; a label keeps its first 60 characters.
struct IServiceModaliteAdmission : virtual IInterface {
    // Students refer to a mode by number through IServiceEleve::ModifierModaliteAdmission.
    ORV_INTERFACE_ID("{75F9AD60-E068-439A-9390-32176A29EC57}");
    // Creation, renaming, deletion.
    static constexpr int32_t NombreMethodes = 3;
    // A label of 70 characters would be stored as 60, so two labels that differ only after the
    // 60th become the same.
    virtual void Creer(const QString& ALibelle, uint32_t& ANumeroCree) = 0;
    // The limit of 60 characters applies here too. The parameter has another name than in Creer,
    // and the descriptor repeats it.
    virtual void ModifierLibelle(uint32_t ANumeroModaliteAdmission, const QString& ALibelleModalite) = 0;
    // The students who have it lose it first.
    virtual void Supprimer(uint32_t ANumeroModaliteAdmission) = 0;
};
// "ALibelle" and "ALibelleModalite" are the same kind of text under two names; keep each as it is.
ORV_INTERFACE(IServiceModaliteAdmission, nullptr, ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
              ORV_METHODE(ModifierLibelle, "ANumeroModaliteAdmission", "ALibelleModalite"),
              ORV_METHODE(Supprimer, "ANumeroModaliteAdmission"));
// The users' own wording of labels and whether it replaces the standard one.
struct IServiceModificationTraduction : virtual IInterface {
    // Concerns the wording shown to users, not the planning's data.
    ORV_INTERFACE_ID("{4BF6ADD6-EA27-4D98-9172-424D0EB5368F}");
    // Two methods: the switch and the list of replacements.
    static constexpr int32_t NombreMethodes = 2;
    // Switches the use of the users' wording. The stored pairs are not passed, so it can be turned
    // off and on again.
    virtual void ModifierAvecRemplacement(bool AAvecRemplacement) = 0;
    // At most eight pairs; a key equal to the filler marker ends the list. An empty
    // translation removes its key.
    virtual void ModifierOuAjouterTraductions(const TDynArray<QString>& AClef,
                                              const TDynArray<QString>& AValeur) = 0;
};
// Keys and translations are two arrays and not pairs: element 0 of one goes with element 0 of the
// other, which calls for equal lengths.
ORV_INTERFACE(IServiceModificationTraduction, nullptr,
              ORV_METHODE(ModifierAvecRemplacement, "AAvecRemplacement"),
              ORV_METHODE(ModifierOuAjouterTraductions, "AClef", "AValeur"));
// The countries of addresses, nationalities and places.
struct IServicePays : virtual IInterface {
    // One list serves addresses, nationalities and places, so a country may be in use from several
    // sides.
    ORV_INTERFACE_ID("{15B164AB-976E-43F3-A412-CD2221F87899}");
    // Five methods, one for each of the three fields besides creation and deletion.
    static constexpr int32_t NombreMethodes = 5;
    // Three texts in a row: name, nationality, code. An exchange compiles, so follow the
    // descriptor's order.
    virtual void Creer(const QString& ANom, const QString& ANationalite, const QString& ACode,
                       uint32_t& ANumeroCree) = 0;
    // The name changes wherever the country is referred to, since references are by number.
    virtual void ModifierNom(uint32_t ANumeroPays, const QString& ANomPays) = 0;
    // The nationality is a wording of its own and is not derived from the name; correct both when
    // a country is renamed.
    virtual void ModifierNationalite(uint32_t ANumeroPays, const QString& ANationalitePays) = 0;
    // The code can be changed without the name or the nationality.
    virtual void ModifierCode(uint32_t ANumeroPays, const QString& ACodePays) = 0;
    // A country still used is refused.
    virtual void Supprimer(uint32_t ANumeroPays) = 0;
};
// The setters use ANomPays, ANationalitePays and ACodePays where Creer has the shorter names.
ORV_INTERFACE(IServicePays, nullptr, ORV_METHODE(Creer, "ANom", "ANationalite", "ACode", "out ANumeroCree"),
              ORV_METHODE(ModifierNom, "ANumeroPays", "ANomPays"),
              ORV_METHODE(ModifierNationalite, "ANumeroPays", "ANationalitePays"),
              ORV_METHODE(ModifierCode, "ANumeroPays", "ACodePays"), ORV_METHODE(Supprimer, "ANumeroPays"));
// The provinces of addresses.
struct IServiceProvince : virtual IInterface {
    // Teachers, students, guardians and companies refer to these rows in their addresses.
    ORV_INTERFACE_ID("{718E1DA2-3071-4B38-BEEA-DC3E90ADA3CF}");
    // The smallest set of operations for a list.
    static constexpr int32_t NombreMethodes = 3;
    // The name is the province's only field.
    virtual void Creer(const QString& ANom, uint32_t& ANumeroCree) = 0;
    // Called Modifier and not ModifierNom, although it changes nothing but the name.
    virtual void Modifier(uint32_t ANumeroProvince, const QString& ANomProvince) = 0;
    // A province still used is refused.
    virtual void Supprimer(uint32_t ANumeroProvince) = 0;
};
// The text is "ANom" at creation and "ANomProvince" in Modifier.
ORV_INTERFACE(IServiceProvince, nullptr, ORV_METHODE(Creer, "ANom", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroProvince", "ANomProvince"),
              ORV_METHODE(Supprimer, "ANumeroProvince"));
// The guardians' professions.
struct IServiceProfession : virtual IInterface {
    // Same set of operations as IServiceSituation and the same guardians as users.
    ORV_INTERFACE_ID("{ECBA8CB8-65D7-4AE7-8FA6-DB45B9BC98E7}");
    // Five methods.
    static constexpr int32_t NombreMethodes = 5;
    // Creates from a record given by non-const reference; do not count on it being untouched.
    virtual void CreerSurModele(TypeProfession& AProfession, uint32_t& ANumeroCree) = 0;
    // Creates from the label alone.
    virtual void Creer(const QString& ALibelle, uint32_t& ANumeroCree) = 0;
    // Guardians keep their reference and see the new wording.
    virtual void ModifierLibelle(uint32_t ANumeroProfession, const QString& ALibelle) = 0;
    // The guardians who have it lose it first.
    virtual void Supprimer(uint32_t ANumeroProfession) = 0;
    // Several professions at once; the result gives the refusals.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauProfessions,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Creer and CreerSurModele each give the new number under the same name.
ORV_INTERFACE(IServiceProfession, nullptr, ORV_METHODE(CreerSurModele, "AProfession", "out ANumeroCree"),
              ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
              ORV_METHODE(ModifierLibelle, "ANumeroProfession", "ALibelle"),
              ORV_METHODE(Supprimer, "ANumeroProfession"),
              ORV_METHODE(SupprimerTableau, "ATableauProfessions", "AOption"));
// The subjects of the planning: their fields, their daily and weekly maxima, and their
// deletion with everything that names them.
struct IServiceMatiere : virtual IInterface {
    // Subjects are rows of their own, not resources, though they share several methods' names with
    // IServiceRessource.
    ORV_INTERFACE_ID("{732C38A1-BD26-4647-B21C-B8E4D4F44771}");
    // Twenty-one methods. As in IServiceRessource, the array forms of the two maxima come before
    // their single forms.
    static constexpr int32_t NombreMethodes = 21;
    // Code before label, then the colour. The remaining fields are set afterwards.
    virtual void Creer(const QString& ACode, const QString& ALibelle, TColor ACouleur,
                       uint32_t& ANumeroCree) = 0;
    // Writes six fields with one call, for imports, so a subject is not left half updated between
    // setters. Pass the present value for each field the import does not provide.
    virtual void ModifierChampsImportation(uint32_t ANumeroMatiere, const QString& ACode,
                                           const QString& ALibelle, const QString& ALibelleLong,
                                           int32_t AMaxHeuresJour, int32_t AMaxHeuresHebdo,
                                           const QString& AIdentifiant) = 0;
    // One of the fields that ModifierChampsImportation also writes; a later import can replace it.
    virtual void ModifierCode(uint32_t ANumeroMatiere, const QString& ACode) = 0;
    // The short label; the long one is the next method's.
    virtual void ModifierLibelle(uint32_t ANumeroMatiere, const QString& ALibelle) = 0;
    // The full name, separate from the label.
    virtual void ModifierNomComplet(uint32_t ANumeroMatiere, const QString& ANomComplet) = 0;
    // The identifier used to recognise a subject; EffacerIdentifiantTableau empties it for
    // several.
    virtual void ModifierIdentifiant(uint32_t ANumeroMatiere, const QString& AIdentifiant) = 0;
    // The coefficient is an unsigned whole number, so a fraction passed here loses its decimals.
    virtual void ModifierCoeff(uint32_t ANumeroMatiere, uint32_t ACoeff) = 0;
    // Daily maximum for a list of subjects, MHJ being spelt out by the parameter AMaxHeuresJour.
    virtual Ref<IResultat> ModifierMHJDuTableau(const TCardinalDynArray& ATableauMatieres,
                                                int32_t AMaxHeuresJour,
                                                TypeOptionOperationTableau AOption) = 0;
    // Weekly maximum for a list, with the same types as the daily one; only the names differ.
    virtual Ref<IResultat> ModifierMHHDuTableau(const TCardinalDynArray& ATableauMatieres,
                                                int32_t AMaxHeuresHebdo,
                                                TypeOptionOperationTableau AOption) = 0;
    // Daily maximum of one subject. The service receives it without the weekly one, so each is
    // judged by itself or against what is stored.
    virtual void ModifierMaxHeuresJour(uint32_t ANumeroMatiere, int32_t AMaxHeuresJour) = 0;
    // Weekly maximum of one subject.
    virtual void ModifierMaxHeuresHebdo(uint32_t ANumeroMatiere, int32_t AMaxHeuresHebdo) = 0;
    // The same colour type as at creation.
    virtual void ModifierCouleur(uint32_t ANumeroMatiere, TColor ACouleur) = 0;
    // One colour for the whole array, for instance for related subjects.
    virtual Ref<IResultat> ModifierCouleurTableau(const TCardinalDynArray& ATableauMatieres, TColor ACouleur,
                                                  TypeOptionOperationTableau AOption) = 0;
    // Publication is independent of printing, which has its own flag below.
    virtual void ModifierPublication(uint32_t ANumeroMatiere, bool AEstPublie) = 0;
    // The same choice for several subjects.
    virtual Ref<IResultat> ModifierPublicationTableau(const TCardinalDynArray& ATableauMatieres,
                                                      bool AEstPublie,
                                                      TypeOptionOperationTableau AOption) = 0;
    // The flag is negative: true means that the subject is not printed. Invert a positive check
    // box before passing it.
    virtual void ModifierNonImprimable(uint32_t ANumeroMatiere, bool ANonImprimable) = 0;
    // The owner's number is that of a user copy.
    virtual void ModifierProprio(uint32_t ANumeroMatiere, uint32_t ANumeroCopieUtilisateur) = 0;
    // One owner for the whole list.
    virtual Ref<IResultat> ModifierProprioTableau(const TCardinalDynArray& ATableauMatieres,
                                                  uint32_t ANumeroCopieUtilisateur,
                                                  TypeOptionOperationTableau AOption) = 0;
    // Clears identifiers; there is no array form for setting them, since one value for several
    // subjects would no longer identify them.
    virtual Ref<IResultat> EffacerIdentifiantTableau(const TCardinalDynArray& ATableauMatieres,
                                                     TypeOptionOperationTableau AOption) = 0;
    // Answers a result for a single subject, unlike most single deletions here; a caller that
    // ignores it may take a refusal for a success.
    virtual Ref<IResultat> Supprimer(uint32_t ANumeroMatiere) = 0;
    // Same result type as the single deletion, so both can be handled by one piece of code.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauMatieres,
                                            TypeOptionOperationTableau AOption) = 0;
};
// In ModifierChampsImportation the long label is "ALibelleLong", while ModifierNomComplet calls
// its text "ANomComplet".
ORV_INTERFACE(IServiceMatiere, nullptr,
              ORV_METHODE(Creer, "ACode", "ALibelle", "ACouleur", "out ANumeroCree"),
              ORV_METHODE(ModifierChampsImportation, "ANumeroMatiere", "ACode", "ALibelle", "ALibelleLong",
                          "AMaxHeuresJour", "AMaxHeuresHebdo", "AIdentifiant"),
              ORV_METHODE(ModifierCode, "ANumeroMatiere", "ACode"),
              ORV_METHODE(ModifierLibelle, "ANumeroMatiere", "ALibelle"),
              ORV_METHODE(ModifierNomComplet, "ANumeroMatiere", "ANomComplet"),
              ORV_METHODE(ModifierIdentifiant, "ANumeroMatiere", "AIdentifiant"),
              ORV_METHODE(ModifierCoeff, "ANumeroMatiere", "ACoeff"),
              ORV_METHODE(ModifierMHJDuTableau, "ATableauMatieres", "AMaxHeuresJour", "AOption"),
              ORV_METHODE(ModifierMHHDuTableau, "ATableauMatieres", "AMaxHeuresHebdo", "AOption"),
              ORV_METHODE(ModifierMaxHeuresJour, "ANumeroMatiere", "AMaxHeuresJour"),
              ORV_METHODE(ModifierMaxHeuresHebdo, "ANumeroMatiere", "AMaxHeuresHebdo"),
              ORV_METHODE(ModifierCouleur, "ANumeroMatiere", "ACouleur"),
              ORV_METHODE(ModifierCouleurTableau, "ATableauMatieres", "ACouleur", "AOption"),
              ORV_METHODE(ModifierPublication, "ANumeroMatiere", "AEstPublie"),
              ORV_METHODE(ModifierPublicationTableau, "ATableauMatieres", "AEstPublie", "AOption"),
              ORV_METHODE(ModifierNonImprimable, "ANumeroMatiere", "ANonImprimable"),
              ORV_METHODE(ModifierProprio, "ANumeroMatiere", "ANumeroCopieUtilisateur"),
              ORV_METHODE(ModifierProprioTableau, "ATableauMatieres", "ANumeroCopieUtilisateur", "AOption"),
              ORV_METHODE(EffacerIdentifiantTableau, "ATableauMatieres", "AOption"),
              ORV_METHODE(Supprimer, "ANumeroMatiere"),
              ORV_METHODE(SupprimerTableau, "ATableauMatieres", "AOption"));
// Pairs of subjects that may not be taught at once, stored in both orders; a subject
// incompatible with itself has one row.
struct IServiceIncompatibiliteMatieres : virtual IInterface {
    // Concerns pairs of subjects; the row numbers here are those of relations, not of subjects.
    ORV_INTERFACE_ID("{DAA6029B-94C2-4E98-9BAA-05CF80CC1E4A}");
    // Creation, two ways of removing one pair, and an array deletion.
    static constexpr int32_t NombreMethodes = 4;
    // Subjects 4 and 7 give two rows, 4 with 7 and 7 with 4, while 4 with 4 gives one. ANumeroCree
    // is a single number, so it cannot name both rows.
    virtual void Creer(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2, uint32_t& ANumeroCree) = 0;
    // Designates the pair by its subjects, which avoids knowing either of its two row numbers.
    virtual void RendreCompatible(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2) = 0;
    // Designates a row by its number. Mind that the pair has a second row in the opposite order.
    virtual void Supprimer(uint32_t ANumeroRelationMatieres) = 0;
    // The array holds relation rows; the two rows of one pair may both be in it.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauIncompatibiliteMatieres,
                                            TypeOptionOperationTableau AOption) = 0;
};
// The deletion's parameter is "ANumeroRelationMatieres", a relation, unlike the two subject
// numbers of the entries above.
ORV_INTERFACE(IServiceIncompatibiliteMatieres, nullptr,
              ORV_METHODE(Creer, "ANumeroMatiere1", "ANumeroMatiere2", "out ANumeroCree"),
              ORV_METHODE(RendreCompatible, "ANumeroMatiere1", "ANumeroMatiere2"),
              ORV_METHODE(Supprimer, "ANumeroRelationMatieres"),
              ORV_METHODE(SupprimerTableau, "ATableauIncompatibiliteMatieres", "AOption"));
// The students' guardians: their own record, and their deletion with their links to
// students.
struct IServiceResponsable : virtual IInterface {
    // Guardians are linked to students by IServiceRelationEleveResponsable; this interface keeps
    // what belongs to the guardian alone.
    ORV_INTERFACE_ID("{B6BE6F80-F2FB-4A30-80D3-8EEB35339204}");
    // Twenty-two methods, with nine values set in pairs, for one and for several.
    static constexpr int32_t NombreMethodes = 22;
    using O = TypeOptionOperationTableau;
    using T = TCardinalDynArray;
    // The one way to create a guardian here: there is no short form from a name, so the record
    // must be filled first.
    virtual void CreerSurModele(TypeResponsable& AResponsable, uint32_t& ANumeroCree) = 0;
    // Names, address lines and other fields without a setter below are changed through this
    // whole-record call, so start from the present record.
    virtual void Modifier(uint32_t ANumeroResponsable, TypeResponsable& AResponsable) = 0;
    // A row of the list of places, given by number.
    virtual void ModifierVille(uint32_t ANumeroResponsable, uint32_t ANumeroVille) = 0;
    // One town for a list of guardians.
    virtual Ref<IResultat> ModifierVilleTableau(const T& ATableauResponsables, uint32_t ANumeroVille,
                                                O AOption) = 0;
    // A row of the list of countries.
    virtual void ModifierPays(uint32_t ANumeroResponsable, uint32_t ANumeroPays) = 0;
    // Array form, with the option last.
    virtual Ref<IResultat> ModifierPaysTableau(const T& ATableauResponsables, uint32_t ANumeroPays,
                                               O AOption) = 0;
    // A flag on the guardian; the mail and report flags of each link to a student belong to the
    // relation.
    virtual void ModifierDestinataireEnvoiInfo(uint32_t ANumeroResponsable, bool ADestinataireEnvoiInfo) = 0;
    // One choice for the whole list.
    virtual Ref<IResultat> ModifierDestinataireEnvoiInfoTableau(const T& ATableauResponsables,
                                                                bool ADestinataireEnvoiInfo, O AOption) = 0;
    // A row of IServiceSituation.
    virtual void ModifierSituation(uint32_t ANumeroResponsable, uint32_t ANumeroSituation) = 0;
    // One situation for several guardians.
    virtual Ref<IResultat> ModifierSituationTableau(const T& ATableauResponsables, uint32_t ANumeroSituation,
                                                    O AOption) = 0;
    // A row of IServiceProfession; if that row is deleted the guardian loses it.
    virtual void ModifierProfession(uint32_t ANumeroResponsable, uint32_t ANumeroProfession) = 0;
    // One profession for the list.
    virtual Ref<IResultat> ModifierProfessionTableau(const T& ATableauResponsables,
                                                     uint32_t ANumeroProfession, O AOption) = 0;
    // Without a mobile number, consenting comes back as an error result.
    virtual Ref<IResultat> ModifierAutorisationSMS(uint32_t ANumeroResponsable, bool AAutorisationSMS) = 0;
    // Guardians without a mobile number fall under the refusal of the single form when consent is
    // given; read the result for them.
    virtual Ref<IResultat> ModifierAutorisationSMSTableau(const T& ATableauResponsables,
                                                          bool AAutorisationSMS, O AOption) = 0;
    // A row of IServiceCivilite.
    virtual void ModifierCivilite(uint32_t ANumeroResponsable, uint32_t ANumeroCivilite) = 0;
    // Same values as the single form, for a list.
    virtual Ref<IResultat> ModifierCiviliteTableau(const T& ATableauResponsables, uint32_t ANumeroCivilite,
                                                   O AOption) = 0;
    // A row of IServiceProvince.
    virtual void ModifierProvince(uint32_t ANumeroResponsable, uint32_t ANumeroProvince) = 0;
    // One province for the list.
    virtual Ref<IResultat> ModifierProvinceTableau(const T& ATableauResponsables, uint32_t ANumeroProvince,
                                                   O AOption) = 0;
    // Takes the links to students along, so they need not be deleted first; the students
    // themselves are not named.
    virtual void Supprimer(uint32_t ANumeroResponsable) = 0;
    // The same for a list, with refusals in the result.
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauResponsables, O AOption) = 0;
    // The prefix has a setter while the number has none here: the number changes with the whole
    // record.
    virtual void ModifierTelephonePortableIndicatif(uint32_t ANumeroResponsable,
                                                    const QString& AIndicatif) = 0;
    // Last of the pairs, and declared after the deletions; the slot order keeps it there.
    virtual Ref<IResultat> ModifierTelephonePortableIndicatifTableau(const T& ATableauResponsables,
                                                                     const QString& AIndicatif,
                                                                     O AOption) = 0;
};
// The array entries share ATableauResponsables as their first name, so a list of relations must
// not be passed in its place.
ORV_INTERFACE(IServiceResponsable, nullptr, ORV_METHODE(CreerSurModele, "AResponsable", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroResponsable", "AResponsable"),
              ORV_METHODE(ModifierVille, "ANumeroResponsable", "ANumeroVille"),
              ORV_METHODE(ModifierVilleTableau, "ATableauResponsables", "ANumeroVille", "AOption"),
              ORV_METHODE(ModifierPays, "ANumeroResponsable", "ANumeroPays"),
              ORV_METHODE(ModifierPaysTableau, "ATableauResponsables", "ANumeroPays", "AOption"),
              ORV_METHODE(ModifierDestinataireEnvoiInfo, "ANumeroResponsable", "ADestinataireEnvoiInfo"),
              ORV_METHODE(ModifierDestinataireEnvoiInfoTableau, "ATableauResponsables",
                          "ADestinataireEnvoiInfo", "AOption"),
              ORV_METHODE(ModifierSituation, "ANumeroResponsable", "ANumeroSituation"),
              ORV_METHODE(ModifierSituationTableau, "ATableauResponsables", "ANumeroSituation", "AOption"),
              ORV_METHODE(ModifierProfession, "ANumeroResponsable", "ANumeroProfession"),
              ORV_METHODE(ModifierProfessionTableau, "ATableauResponsables", "ANumeroProfession", "AOption"),
              ORV_METHODE(ModifierAutorisationSMS, "ANumeroResponsable", "AAutorisationSMS"),
              ORV_METHODE(ModifierAutorisationSMSTableau, "ATableauResponsables", "AAutorisationSMS",
                          "AOption"),
              ORV_METHODE(ModifierCivilite, "ANumeroResponsable", "ANumeroCivilite"),
              ORV_METHODE(ModifierCiviliteTableau, "ATableauResponsables", "ANumeroCivilite", "AOption"),
              ORV_METHODE(ModifierProvince, "ANumeroResponsable", "ANumeroProvince"),
              ORV_METHODE(ModifierProvinceTableau, "ATableauResponsables", "ANumeroProvince", "AOption"),
              ORV_METHODE(Supprimer, "ANumeroResponsable"),
              ORV_METHODE(SupprimerTableau, "ATableauResponsables", "AOption"),
              ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroResponsable", "AIndicatif"),
              ORV_METHODE(ModifierTelephonePortableIndicatifTableau, "ATableauResponsables", "AIndicatif",
                          "AOption"));
// One link between a student and a guardian: rank, kinship, reports and mail.
struct IServiceRelationEleveResponsable : virtual IInterface {
    // Its rows are the numbers that the methods take, not those of the student or the guardian, so
    // the same guardian can have different settings for two students.
    ORV_INTERFACE_ID("{E8167A32-316E-418D-ACCE-6EFABF63E716}");
    // Ten methods; there is no setter for the rank, which changes through Modifier.
    static constexpr int32_t NombreMethodes = 10;
    using O = TypeOptionOperationTableau;
    using T = TCardinalDynArray;
    // The record names both ends of the link, so the student and the guardian must exist
    // beforehand.
    virtual void CreerSurModele(TypeRelationEleveResponsable& ARelationEleveResponsable,
                                uint32_t& ANumeroCree) = 0;
    // Replaces the record of the link as a whole, by a non-const reference.
    virtual void Modifier(uint32_t ANumeroRelationEleveResponsable,
                          TypeRelationEleveResponsable& ARelationEleveResponsable) = 0;
    // Whether this guardian receives this student's reports; the mail flag is separate.
    virtual void ModifierDestinataireBulletin(uint32_t ANumeroRelationEleveResponsable,
                                              bool ADestinataireBulletin) = 0;
    // One value for several links.
    virtual Ref<IResultat> ModifierDestinataireBulletinTableau(const T& ATableauRelationsEleveResponsable,
                                                               bool ADestinataireBulletin, O AOption) = 0;
    // Whether this link receives mail. Same signature as the report flag, so an exchange of
    // methods compiles.
    virtual void ModifierDestinataireCourrier(uint32_t ANumeroRelationEleveResponsable,
                                              bool ADestinataireCourrier) = 0;
    // Array form of the mail flag.
    virtual Ref<IResultat> ModifierDestinataireCourrierTableau(const T& ATableauRelationsEleveResponsable,
                                                               bool ADestinataireCourrier, O AOption) = 0;
    // A row of IServiceLienParente, which loses its place here if it is deleted.
    virtual void ModifierLienParente(uint32_t ANumeroRelationEleveResponsable,
                                     uint32_t ANumeroLienParente) = 0;
    // One kinship for several links, in the order list, value, option.
    virtual Ref<IResultat> ModifierLienParenteTableau(const T& ATableauRelationsEleveResponsable,
                                                      uint32_t ANumeroLienParente, O AOption) = 0;
    // Removes the link alone; deleting the guardian is the task of IServiceResponsable.
    virtual void Supprimer(uint32_t ANumeroRelationEleveResponsable) = 0;
    // A list of links, by their own numbers.
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauRelationsEleveResponsable, O AOption) = 0;
};
// The parameter names are long because they say which table the number belongs to; the C++ type
// does not.
ORV_INTERFACE(IServiceRelationEleveResponsable, nullptr,
              ORV_METHODE(CreerSurModele, "ARelationEleveResponsable", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroRelationEleveResponsable", "ARelationEleveResponsable"),
              ORV_METHODE(ModifierDestinataireBulletin, "ANumeroRelationEleveResponsable",
                          "ADestinataireBulletin"),
              ORV_METHODE(ModifierDestinataireBulletinTableau, "ATableauRelationsEleveResponsable",
                          "ADestinataireBulletin", "AOption"),
              ORV_METHODE(ModifierDestinataireCourrier, "ANumeroRelationEleveResponsable",
                          "ADestinataireCourrier"),
              ORV_METHODE(ModifierDestinataireCourrierTableau, "ATableauRelationsEleveResponsable",
                          "ADestinataireCourrier", "AOption"),
              ORV_METHODE(ModifierLienParente, "ANumeroRelationEleveResponsable", "ANumeroLienParente"),
              ORV_METHODE(ModifierLienParenteTableau, "ATableauRelationsEleveResponsable",
                          "ANumeroLienParente", "AOption"),
              ORV_METHODE(Supprimer, "ANumeroRelationEleveResponsable"),
              ORV_METHODE(SupprimerTableau, "ATableauRelationsEleveResponsable", "AOption"));
// The curricula that degree groups, TD groups and options follow, for the whole year or
// period by period of a calendar, and the contributions each assignment takes.
struct IServiceRessourceCursus : virtual IInterface {
    // Joins resources and curricula, and keeps what was chosen for each assignment apart from the
    // curriculum itself.
    ORV_INTERFACE_ID("{1BC92C1A-3174-41F4-9DBC-FF8425AB7DBC}");
    // Eleven methods: four that assign, three that personalise, four that remove.
    static constexpr int32_t NombreMethodes = 11;
    // Resource, curriculum, calendar and period are four uint32_t in a row, and the output is a
    // fifth, so the order deserves care.
    virtual void AffecterUnCursusALaRessource(uint32_t ANumeroRessource, uint32_t ANumeroCursus,
                                              uint32_t ANumeroCalendrier, uint32_t APeriodeCalendrier,
                                              uint32_t& ANumeroCree) = 0;
    // One curriculum and one period for several resources, without the numbers of the assignments
    // made.
    virtual Ref<IResultat> AffecterUnCursusAuxRessources(const TCardinalDynArray& ATableauRessources,
                                                         uint32_t ANumeroCursus, uint32_t ANumeroCalendrier,
                                                         uint32_t APeriodeCalendrier,
                                                         TypeOptionOperationTableau AOption) = 0;
    // Copies the assignments of one resource to another, source first. Exchanging the two would
    // write on the resource meant as the model.
    virtual Ref<IResultat> AffecterLesCursusDeLaRessource(uint32_t ANumeroRessourceInit,
                                                          uint32_t ANumeroRessourceDest,
                                                          TypeOptionOperationTableau AOption) = 0;
    // Has no period parameter: the array of curricula stands for the periods of the calendar, so
    // its order matters.
    virtual void AffecterLesNumerosCursusParPeriode(uint32_t ANumeroRessource, uint32_t ANumeroCalendrier,
                                                    const TCardinalDynArray& ANumerosCursus) = 0;
    // The first number is that of the assignment, not of the resource, and AEstCoche gives the
    // choice for one subject and one type.
    virtual void PersonnaliserLeCursus(uint32_t ANumeroRessourceCursus, uint32_t ANumeroMatiereCursus,
                                       uint32_t ANumeroType, bool AEstCoche) = 0;
    // The same subject and type for several assignments.
    virtual Ref<IResultat> PersonnaliserTableauCursus(const TCardinalDynArray& ATableauRessourceCursus,
                                                      uint32_t ANumeroMatiereCursus, uint32_t ANumeroType,
                                                      bool AEstCoche, TypeOptionOperationTableau AOption) = 0;
    // The list holds resources here, not assignments, and no subject is named, so the choice
    // reaches further than PersonnaliserTableauCursus.
    virtual Ref<IResultat> PersonnaliserCursusDeRessourcesEtTypeTableau(
        const TCardinalDynArray& ATableauRessources, uint32_t ANumeroType, bool AEstCoche,
        TypeOptionOperationTableau AOption) = 0;
    // Takes one curriculum away from several resources, whatever the period, since none is passed.
    virtual Ref<IResultat> EnleverCursusAuxRessourcesTableau(const TCardinalDynArray& ATableauRessources,
                                                             uint32_t ANumeroCursus,
                                                             TypeOptionOperationTableau AOption) = 0;
    // One resource loses its curricula; the option is for the series of assignments.
    virtual Ref<IResultat> EnleverTousLesCursusDeLaRessource(uint32_t ANumeroRessource,
                                                             TypeOptionOperationTableau AOption) = 0;
    // The same for a list of resources.
    virtual Ref<IResultat> EnleverTousLesCursusAuTableau(const TCardinalDynArray& ATableauRessources,
                                                         TypeOptionOperationTableau AOption) = 0;
    // Starts from a contribution of a curriculum and not from a resource, so it undoes the
    // personal choices of the resources that follow it.
    virtual Ref<IResultat> EnleverToutesLesPersonnalisationsDApportCursus(
        uint32_t ANumeroApportCursus, TypeOptionOperationTableau AOption) = 0;
};
// Watch the endings in the names: ANumeroRessourceCursus is an assignment, ANumeroRessource a
// resource, ANumeroMatiereCursus a subject within a curriculum.
ORV_INTERFACE(IServiceRessourceCursus, nullptr,
              ORV_METHODE(AffecterUnCursusALaRessource, "ANumeroRessource", "ANumeroCursus",
                          "ANumeroCalendrier", "APeriodeCalendrier", "out ANumeroCree"),
              ORV_METHODE(AffecterUnCursusAuxRessources, "ATableauRessources", "ANumeroCursus",
                          "ANumeroCalendrier", "APeriodeCalendrier", "AOption"),
              ORV_METHODE(AffecterLesCursusDeLaRessource, "ANumeroRessourceInit", "ANumeroRessourceDest",
                          "AOption"),
              ORV_METHODE(AffecterLesNumerosCursusParPeriode, "ANumeroRessource", "ANumeroCalendrier",
                          "ANumerosCursus"),
              ORV_METHODE(PersonnaliserLeCursus, "ANumeroRessourceCursus", "ANumeroMatiereCursus",
                          "ANumeroType", "AEstCoche"),
              ORV_METHODE(PersonnaliserTableauCursus, "ATableauRessourceCursus", "ANumeroMatiereCursus",
                          "ANumeroType", "AEstCoche", "AOption"),
              ORV_METHODE(PersonnaliserCursusDeRessourcesEtTypeTableau, "ATableauRessources", "ANumeroType",
                          "AEstCoche", "AOption"),
              ORV_METHODE(EnleverCursusAuxRessourcesTableau, "ATableauRessources", "ANumeroCursus",
                          "AOption"),
              ORV_METHODE(EnleverTousLesCursusDeLaRessource, "ANumeroRessource", "AOption"),
              ORV_METHODE(EnleverTousLesCursusAuTableau, "ATableauRessources", "AOption"),
              ORV_METHODE(EnleverToutesLesPersonnalisationsDApportCursus, "ANumeroApportCursus", "AOption"));
// Documents of a teacher's resource, each kept as an external file ("DocJoint") and
// optionally linked to programme contents; the server side hands a document's file back.
struct IServiceDocumentJoint : virtual IInterface {
    // Editing of the documents; reading the file back is IServiceDocumentJointServeur's part.
    ORV_INTERFACE_ID("{D93BCA04-F7F0-4779-B58A-1E748E038616}");
    // Six methods, deletion existing only for arrays.
    static constexpr int32_t NombreMethodes = 6;
    // The original path is a client-side text that comes along with the stream; the content itself
    // is read from AStream and not from that path.
    virtual void Creer(uint32_t ANumeroProfesseur, const QString& ANom, const QString& APathOriginalSurClient,
                       TFluxSerialisable* AStream, uint32_t ANumeroProgrammeContenu,
                       uint32_t& ANumeroCree) = 0;
    // Replaces the content and the recorded original path together; the document's name stays
    // until ModifierNom changes it.
    virtual void Modifier(uint32_t ANumeroDocumentJoint, const QString& APathOriginalSurClient,
                          TFluxSerialisable* AStream) = 0;
    // Changes the displayed name without sending the file again.
    virtual void ModifierNom(uint32_t ANumeroDocumentJoint, const QString& ANomDocumentJoint) = 0;
    // A document can be linked to programme contents after its creation, so the number passed to
    // Creer is not its only link.
    virtual void AjouterAuProgrammeContenu(uint32_t ANumeroDocumentJoint,
                                           uint32_t ANumeroProgrammeContenu) = 0;
    // Removes one link, named by both ends; the document remains.
    virtual void EnleverAuProgrammeContenu(uint32_t ANumeroDocumentJoint,
                                           uint32_t ANumeroProgrammeContenu) = 0;
    // Even a single document is deleted through an array.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauDocumentJoints,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Modifier lists the path before the stream, as Creer does.
ORV_INTERFACE(IServiceDocumentJoint, nullptr,
              ORV_METHODE(Creer, "ANumeroProfesseur", "ANom", "APathOriginalSurClient", "AStream",
                          "ANumeroProgrammeContenu", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroDocumentJoint", "APathOriginalSurClient", "AStream"),
              ORV_METHODE(ModifierNom, "ANumeroDocumentJoint", "ANomDocumentJoint"),
              ORV_METHODE(AjouterAuProgrammeContenu, "ANumeroDocumentJoint", "ANumeroProgrammeContenu"),
              ORV_METHODE(EnleverAuProgrammeContenu, "ANumeroDocumentJoint", "ANumeroProgrammeContenu"),
              ORV_METHODE(SupprimerTableau, "ATableauDocumentJoints", "AOption"));
// The server side of the documents, with its own GUID, so that the editing interface does not have
// to hand out files.
struct IServiceDocumentJointServeur : virtual IInterface {
    // Not the GUID of the editing service; each has to be looked up separately.
    ORV_INTERFACE_ID("{54F83237-FA3C-4E4B-9712-B3F12DD57F6C}");
    // One method.
    static constexpr int32_t NombreMethodes = 1;
    // Answers a bool besides the stream, so test it before touching the pointer.
    virtual bool RecupererDocumentJointClient(uint32_t ANumeroDocumentJoint, TFluxSerialisable*& AStream) = 0;
};
// The stream is marked "out " while the bool is the method's own return value and has no entry.
ORV_INTERFACE(IServiceDocumentJointServeur, nullptr,
              ORV_METHODE(RecupererDocumentJointClient, "ANumeroDocumentJoint", "out AStream"));
// Documents of an internship, kept as external files ("DocStage").
struct IServiceDocumentDeStage : virtual IInterface {
    // Same idea as the documents of teachers, for internships, and without links to programme
    // contents.
    ORV_INTERFACE_ID("{EAD4C607-D7FA-4D07-AF57-FDC9D6CCCEC3}");
    // Four methods.
    static constexpr int32_t NombreMethodes = 4;
    // Belongs to an internship from the start: its number comes first and has no setter later.
    virtual void Creer(uint32_t ANumeroStage, const QString& ANom, const QString& APathOriginalSurClient,
                       TFluxSerialisable* AStream, uint32_t& ANumeroCree) = 0;
    // New content and original path in one call.
    virtual void Modifier(uint32_t ANumeroDocumentDeStage, const QString& APathOriginalSurClient,
                          TFluxSerialisable* AStream) = 0;
    // Only the name; the stored file is not sent again.
    virtual void ModifierNom(uint32_t ANumeroDocumentDeStage, const QString& ANom) = 0;
    // The one deletion, for a list of documents.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauDocumentsDeStage,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Differs from the teachers' documents by the owner's number and by the absence of a programme
// content.
ORV_INTERFACE(IServiceDocumentDeStage, nullptr,
              ORV_METHODE(Creer, "ANumeroStage", "ANom", "APathOriginalSurClient", "AStream",
                          "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroDocumentDeStage", "APathOriginalSurClient", "AStream"),
              ORV_METHODE(ModifierNom, "ANumeroDocumentDeStage", "ANom"),
              ORV_METHODE(SupprimerTableau, "ATableauDocumentsDeStage", "AOption"));
// Hands the documents' files back, as IServiceDocumentJointServeur does for teachers' documents.
struct IServiceDocumentDeStageServeur : virtual IInterface {
    // Own GUID, apart from the editing service's.
    ORV_INTERFACE_ID("{6158A47C-EF3C-488A-B370-076C7FCFC113}");
    // One method.
    static constexpr int32_t NombreMethodes = 1;
    // Same convention as RecupererDocumentJointClient: the bool first, then the stream if it
    // allows.
    virtual bool RecupererDocumentDeStageClient(uint32_t ANumeroDocumentDeStage,
                                                TFluxSerialisable*& AStream) = 0;
};
// The long name marks the kind of document, so the two reading services cannot be mistaken in the
// descriptor.
ORV_INTERFACE(IServiceDocumentDeStageServeur, nullptr,
              ORV_METHODE(RecupererDocumentDeStageClient, "ANumeroDocumentDeStage", "out AStream"));
// A resource's teaching programmes and the teaching services they are associated with.
struct IServiceProgramme : virtual IInterface {
    // The contents of a programme are handled by IServiceProgrammeContenu; this interface deals
    // with the programme and its associations.
    ORV_INTERFACE_ID("{37AC7B7E-5814-48FB-9FA4-05690717C132}");
    // Six methods, two of which remove associations in different ways.
    static constexpr int32_t NombreMethodes = 6;
    // Belongs to a resource, given at creation.
    virtual void Creer(uint32_t ANumeroRessource, const QString& ANom, uint32_t& ANumeroCree) = 0;
    // The parameter is ANomProgramme here and ANom at creation; the descriptor follows.
    virtual void ModifierNom(uint32_t ANumeroProgramme, const QString& ANomProgramme) = 0;
    // Deletion exists for lists only; pass an array of one for a single programme.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauProgrammes,
                                            TypeOptionOperationTableau AOption) = 0;
    // A teaching service is described by its resources, its teachers and one subject. The two
    // arrays have the same type, resources first.
    virtual void AssocierUnService(uint32_t ANumeroProgramme, const TCardinalDynArray& ATableauRessource,
                                   const TCardinalDynArray& ATableauProf, uint32_t ANumeroMatiere) = 0;
    // Takes every subject and resource association off the programme.
    virtual void EnleverLeServiceAssocie(uint32_t ANumeroProgramme) = 0;
    // Takes an association's own identifier, AIdentRPR, and not the programme's number.
    // EnleverLeServiceAssocie is the wide form, this one the narrow.
    virtual void EnleverLeServiceAssocieI(uint32_t AIdentRPR) = 0;
};
ORV_INTERFACE(IServiceProgramme, nullptr, ORV_METHODE(Creer, "ANumeroRessource", "ANom", "out ANumeroCree"),
              ORV_METHODE(ModifierNom, "ANumeroProgramme", "ANomProgramme"),
              ORV_METHODE(SupprimerTableau, "ATableauProgrammes", "AOption"),
              ORV_METHODE(AssocierUnService, "ANumeroProgramme", "ATableauRessource", "ATableauProf",
                          "ANumeroMatiere"),
              ORV_METHODE(EnleverLeServiceAssocie, "ANumeroProgramme"),
              ORV_METHODE(EnleverLeServiceAssocieI, "AIdentRPR"));
// The ordered contents of a programme, ranked 1, 2, 3... as long as they are made and
// deleted here.
struct IServiceProgrammeContenu : virtual IInterface {
    // Contents belong to one programme and are ordered inside it by a rank.
    ORV_INTERFACE_ID("{8F0611F7-7E3C-44F9-9874-52713F1D2D4E}");
    // Seven methods; two creations keep the ranks in sequence, as does the deletion.
    static constexpr int32_t NombreMethodes = 7;
    // One content from its name; it takes its rank after the existing ones for the sequence 1, 2,
    // 3 to hold.
    virtual void Creer(uint32_t ANumeroProgramme, const QString& ANom, uint32_t& ANumeroCree) = 0;
    // Makes ANombre contents sharing the text ATexte and hands their numbers back in an array, so
    // 5 asks for five rows with one call.
    virtual void CreerXNouveaux(uint32_t ANumeroProgramme, uint32_t ANombre, const QString& ATexte,
                                TCardinalDynArray& ANumerosCrees) = 0;
    // Concerns the name; the description is separate.
    virtual void ModifierNom(uint32_t ANumeroProgrammeContenu, const QString& ANomProgrammeContenu) = 0;
    // The description of one content, as free text.
    virtual void ModifierDescription(uint32_t ANumeroProgrammeContenu,
                                     const QString& ADescriptionProgrammeContenu) = 0;
    // Can set a rank outside the sequence, which is why the guarantee of ranks covers only
    // creation and deletion. AAvecInversion is the caller's choice about exchanging ranks with
    // another content.
    virtual void ModifierNoOrdre(uint32_t ANumeroProgrammeContenu, int32_t ANoOrdreProgrammeContenu,
                                 bool AAvecInversion) = 0;
    // A number of sessions, signed like the rank; both follow the content's number, so check the
    // method when calling.
    virtual void ModifierNbSeance(uint32_t ANumeroProgrammeContenu, int32_t ANbSeanceProgrammeContenu) = 0;
    // Closes the ranks: deleting the second of contents 1, 2 and 3 leaves 1 and 2, so a rank kept
    // by a caller may be out of date after the call.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauProgrammeContenus,
                                            TypeOptionOperationTableau AOption) = 0;
};
// The output of CreerXNouveaux is an array, "out ANumerosCrees", where Creer gives a single
// number.
ORV_INTERFACE(IServiceProgrammeContenu, nullptr,
              ORV_METHODE(Creer, "ANumeroProgramme", "ANom", "out ANumeroCree"),
              ORV_METHODE(CreerXNouveaux, "ANumeroProgramme", "ANombre", "ATexte", "out ANumerosCrees"),
              ORV_METHODE(ModifierNom, "ANumeroProgrammeContenu", "ANomProgrammeContenu"),
              ORV_METHODE(ModifierDescription, "ANumeroProgrammeContenu", "ADescriptionProgrammeContenu"),
              ORV_METHODE(ModifierNoOrdre, "ANumeroProgrammeContenu", "ANoOrdreProgrammeContenu",
                          "AAvecInversion"),
              ORV_METHODE(ModifierNbSeance, "ANumeroProgrammeContenu", "ANbSeanceProgrammeContenu"),
              ORV_METHODE(SupprimerTableau, "ATableauProgrammeContenus", "AOption"));
// Students' photos, each a JPEG file of the external files ("Photos"); the server side
// reads them back, one by one or for every student of a resource.
struct IServicePhoto : virtual IInterface {
    // Keeps and replaces photos; reading them is the part of IServicePhotoServeur.
    ORV_INTERFACE_ID("{000E7230-D1D8-4135-A2E9-CD4B254143DB}");
    // Four methods.
    static constexpr int32_t NombreMethodes = 4;
    // The student comes first and the photo's own number is returned. Later changes take the
    // photo's number, not the student's.
    virtual void Creer(uint32_t ANumeroEleve, const QString& APathOriginalSurClient,
                       TFluxSerialisable* AStream, uint32_t& ANumeroCree) = 0;
    // Replaces the photo from a new original file, whose client path is recorded with it.
    virtual void Modifier(uint32_t ANumeroPhoto, const QString& APathOriginalSurClient,
                          TFluxSerialisable* AStream) = 0;
    // Unlike Modifier it has no path: the image changes while the recorded original stays the
    // same.
    virtual void Retoucher(uint32_t ANumeroPhoto, TFluxSerialisable* AStream) = 0;
    // Deletes photos by their own numbers; the students are not concerned.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauPhoto,
                                            TypeOptionOperationTableau AOption) = 0;
};
// Creer's entry starts with the student and the others with the photo, the two kinds of number to
// keep apart.
ORV_INTERFACE(IServicePhoto, nullptr,
              ORV_METHODE(Creer, "ANumeroEleve", "APathOriginalSurClient", "AStream", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroPhoto", "APathOriginalSurClient", "AStream"),
              ORV_METHODE(Retoucher, "ANumeroPhoto", "AStream"),
              ORV_METHODE(SupprimerTableau, "ATableauPhoto", "AOption"));
// Reading side of the photos, which starts from students or resources and not from photo numbers.
struct IServicePhotoServeur : virtual IInterface {
    // A GUID apart from the editing service's.
    ORV_INTERFACE_ID("{9F4CB6A0-A20A-423C-A8B3-844AEFA83390}");
    // Four methods, three of them answering one stream each.
    static constexpr int32_t NombreMethodes = 4;
    // Takes the student's number, so a caller needs no photo number to read.
    virtual void LirePhoto(uint32_t ANumeroEleve, TFluxSerialisable*& AStream) = 0;
    // The photos of a whole group come in a single stream and not as a list of streams; the caller
    // needs the service's layout to separate them.
    virtual void LireToutesPhotosEleveDeGroupe(uint32_t ANumeroGroupe, TFluxSerialisable*& AStream) = 0;
    // The same for a class. Group and class numbers have one type, so the method must match the
    // kind of resource.
    virtual void LireToutesPhotosEleveDeClasse(uint32_t ANumeroClasse, TFluxSerialisable*& AStream) = 0;
    // Despite its name it does not answer a shortened list of numbers but an array of booleans
    // about the students passed.
    virtual void FiltrerTableauRessourceAvecPhoto(const TCardinalDynArray& ANumerosEleves,
                                                  TBooleanDynArray& AResultat) = 0;
};
// The four answers are marked "out ", whether stream or array.
ORV_INTERFACE(IServicePhotoServeur, nullptr, ORV_METHODE(LirePhoto, "ANumeroEleve", "out AStream"),
              ORV_METHODE(LireToutesPhotosEleveDeGroupe, "ANumeroGroupe", "out AStream"),
              ORV_METHODE(LireToutesPhotosEleveDeClasse, "ANumeroClasse", "out AStream"),
              ORV_METHODE(FiltrerTableauRessourceAvecPhoto, "ANumerosEleves", "out AResultat"));
// The verification of the whole base on request: the table verifier, then the course
// checks; the repaired courses that still exist, ascending; the report of the last run
// written to the base's log file.
struct IServiceTests : virtual IInterface {
    // Meant for a verification on request of the whole base, so expect a long call compared with
    // the setters of the other services.
    ORV_INTERFACE_ID("{3C4B55D5-83D4-4CD4-953D-C3B6F196EA89}");
    // The check, then the writing of its report.
    static constexpr int32_t NombreMethodes = 2;
    // Three answers of different weight: the repaired courses and AResult are outputs, the kind of
    // verification is the input. A course repaired and then gone is not in the list, so an empty
    // array does not prove that nothing was repaired.
    virtual void VerifierBase(TypeGenreVerification AGenreVerification,
                              TCardinalDynArray& ATableauCoursRepares, bool& AResult) = 0;
    // Takes no argument: it writes about the last run, so call VerifierBase first.
    virtual void EcrireInfosVerificationsBase() = 0;
};
// Both outputs of VerifierBase are marked; the second entry has no parameter at all.
ORV_INTERFACE(IServiceTests, nullptr,
              ORV_METHODE(VerifierBase, "AGenreVerification", "out ATableauCoursRepares", "out AResult"),
              ORV_METHODE(EcrireInfosVerificationsBase));
// The partitions of the classes; a class's unnamed partition is kept when emptied.
struct IServicePartition : virtual IInterface {
    // Partitions belong to classes; TD groups and options are then created inside them.
    ORV_INTERFACE_ID("{8D5193C2-0D77-40F7-81B5-27C99611F202}");
    // Seven methods. The alias O shortens the option's type.
    static constexpr int32_t NombreMethodes = 7;
    using O = TypeOptionOperationTableau;
    // Name first, then the class. The class has no setter, so a partition stays with the class it
    // was made for.
    virtual void Creer(const QString& ANom, uint32_t ANumeroClasse, uint32_t& ANumeroCree) = 0;
    // One partition of that name in several classes; the numbers created are not returned, unlike
    // the single form.
    virtual Ref<IResultat> CreerPourTableauClasse(const QString& ANom,
                                                  const TCardinalDynArray& ATableauClasse, O AOption) = 0;
    // Copies a partition to a class, which may be another one; the first number is the source, the
    // second the target class.
    virtual void DupliquerPourLaClasse(uint32_t ANumeroPartition, uint32_t ANumeroClasse,
                                       uint32_t& ANumeroCree) = 0;
    // Renames one partition by its number.
    virtual void ModifierNom(uint32_t ANumeroPartition, const QString& ANom) = 0;
    // Finds the partitions by class and old name, not by number, so the same partition can be
    // renamed in several classes at once. The old name precedes the new one and both are texts.
    virtual Ref<IResultat> ModifierNomPourTableauClasses(const TCardinalDynArray& ATableauClasse,
                                                         const QString& AAncienNom,
                                                         const QString& ANouveauNom, O AOption) = 0;
    // ASurSuppressionPromotion: the class itself goes, and its unnamed partition with it.
    virtual void Supprimer(uint32_t ANumeroPartition, bool ASurSuppressionPromotion) = 0;
    // The flag is the same as in the single form and applies to the whole array, so do not mix
    // partitions of classes being deleted with others.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauPartitions,
                                            bool ASurSuppressionPromotion, O AOption) = 0;
};
// clang-format off
ORV_INTERFACE(IServicePartition, nullptr,
    ORV_METHODE(Creer, "ANom", "ANumeroClasse", "out ANumeroCree"),
    ORV_METHODE(CreerPourTableauClasse, "ANom", "ATableauClasse", "AOption"),
    ORV_METHODE(DupliquerPourLaClasse, "ANumeroPartition", "ANumeroClasse", "out ANumeroCree"),
    ORV_METHODE(ModifierNom, "ANumeroPartition", "ANom"),
    ORV_METHODE(ModifierNomPourTableauClasses, "ATableauClasse", "AAncienNom", "ANouveauNom", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroPartition", "ASurSuppressionPromotion"),
    ORV_METHODE(SupprimerTableau, "ATableauPartitions", "ASurSuppressionPromotion", "AOption"));
// clang-format on

// The 32 interfaces declared with the planning tables, in the order of their units.
std::span<const TypeIdentiteInterfaceService> InterfacesServicesPlanning();
// The interfaces of the resource units (the 8 reached in process), then IServiceClasse and
// IServiceCoutHoraire.
std::span<const TypeIdentiteInterfaceService> InterfacesServicesRessources();

// Companies hosting internships and their contact person; the functions held there.
struct IServiceEntreprise : virtual IInterface {
    // The company and its contact person form one row: the setters ending in Responsable concern
    // the person, the others the company.
    ORV_INTERFACE_ID("{3211DB19-9C77-4213-9246-52F2CF091A7B}");
    // Twenty-seven methods, without array forms except for deletion. The aliases T and S stand for
    // the array and for a const QString reference.
    static constexpr int32_t NombreMethodes = 27;
    using T = TCardinalDynArray;
    using S = const QString&;
    // S is a reference type, so the text is not copied by the call itself. The name is enough to
    // create a company.
    virtual void Creer(S ANom, uint32_t& ANumeroCree) = 0;
    // Internships and tutors refer to companies by number; consider them before a deletion.
    virtual void Supprimer(uint32_t ANumeroEntreprise) = 0;
    // The result tells which companies were refused.
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauEntreprises,
                                            TypeOptionOperationTableau AOption) = 0;
    // The company's name, not that of its contact, which is ModifierNomResponsable.
    virtual void ModifierNom(uint32_t ANumeroEntreprise, S ANom) = 0;
    // Four address lines again, each written on its own.
    virtual void ModifierAdresse1(uint32_t ANumeroEntreprise, S AAdresse1) = 0;
    // Clear a line that a shorter new address no longer uses.
    virtual void ModifierAdresse2(uint32_t ANumeroEntreprise, S AAdresse2) = 0;
    // Third line.
    virtual void ModifierAdresse3(uint32_t ANumeroEntreprise, S AAdresse3) = 0;
    // Fourth line.
    virtual void ModifierAdresse4(uint32_t ANumeroEntreprise, S AAdresse4) = 0;
    // A text, so a code beginning with 0 is kept whole.
    virtual void ModifierCodePostal(uint32_t ANumeroEntreprise, S ACodePostal) = 0;
    // The town is a row number although the parameter is called AVille and not ANumeroVille; the
    // type shows it.
    virtual void ModifierVille(uint32_t ANumeroEntreprise, uint32_t AVille) = 0;
    // A row of the list of countries.
    virtual void ModifierPays(uint32_t ANumeroEntreprise, uint32_t ANumeroPays) = 0;
    // A row of the list of provinces.
    virtual void ModifierProvince(uint32_t ANumeroEntreprise, uint32_t ANumeroProvince) = 0;
    // The company's landline; the contact's is ModifierTelephoneFixeResponsable.
    virtual void ModifierTelephoneFixe(uint32_t ANumeroEntreprise, S ATelephoneFixe) = 0;
    // Mobile prefix of the company, held apart from the number.
    virtual void ModifierTelephonePortableIndicatif(uint32_t ANumeroEntreprise,
                                                    S ATelephonePortableIndicatif) = 0;
    // Mobile number without the prefix.
    virtual void ModifierTelephonePortableNumero(uint32_t ANumeroEntreprise, S ATelephonePortableNumero) = 0;
    // The company's fax; the contact person has one too.
    virtual void ModifierFax(uint32_t ANumeroEntreprise, S AFax) = 0;
    // A row of IServiceActiviteEntreprise, by number.
    virtual void ModifierActivite(uint32_t ANumeroEntreprise, uint32_t ANumeroActivite) = 0;
    // The APE code is a text and is independent of the sector set just above.
    virtual void ModifierAPE(uint32_t ANumeroEntreprise, S AAPE) = 0;
    // First of the setters for the contact person, who has no number: the company's designates
    // both.
    virtual void ModifierCiviliteResponsable(uint32_t ANumeroEntreprise,
                                             uint32_t ANumeroCiviliteResponsable) = 0;
    // Since the person is part of the company's row, a new contact is entered by overwriting these
    // fields one after the other.
    virtual void ModifierNomResponsable(uint32_t ANumeroEntreprise, S ANomResponsable) = 0;
    // Written apart from the name, so replace both when the contact changes.
    virtual void ModifierPrenomsResponsable(uint32_t ANumeroEntreprise, S APrenomsResponsable) = 0;
    // A row of IServiceFonctionDansEntreprise, the list also used for tutors.
    virtual void ModifierFonctionResponsable(uint32_t ANumeroEntreprise,
                                             uint32_t ANumeroFonctionResponsable) = 0;
    // The only e-mail in this interface: the company itself has none.
    virtual void ModifierEmailResponsable(uint32_t ANumeroEntreprise, S AEmailResponsable) = 0;
    // The person's landline, with the company's number as key.
    virtual void ModifierTelephoneFixeResponsable(uint32_t ANumeroEntreprise,
                                                  S ATelephoneFixeResponsable) = 0;
    // Prefix of the person's mobile; remember to change it together with the number.
    virtual void ModifierTelephonePortableIndicatifResponsable(uint32_t ANumeroEntreprise,
                                                               S ATelephonePortableIndicatifResponsable) = 0;
    // The person's mobile number without the prefix.
    virtual void ModifierTelephonePortableNumeroResponsable(uint32_t ANumeroEntreprise,
                                                            S ATelephonePortableNumeroResponsable) = 0;
    // Last field of the contact and last slot of the interface.
    virtual void ModifierFaxResponsable(uint32_t ANumeroEntreprise, S AFaxResponsable) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceEntreprise, nullptr,
    ORV_METHODE(Creer, "ANom", "out ANumeroCree"),
    ORV_METHODE(Supprimer, "ANumeroEntreprise"),
    ORV_METHODE(SupprimerTableau, "ATableauEntreprises", "AOption"),
    ORV_METHODE(ModifierNom, "ANumeroEntreprise", "ANom"),
    ORV_METHODE(ModifierAdresse1, "ANumeroEntreprise", "AAdresse1"),
    ORV_METHODE(ModifierAdresse2, "ANumeroEntreprise", "AAdresse2"),
    ORV_METHODE(ModifierAdresse3, "ANumeroEntreprise", "AAdresse3"),
    ORV_METHODE(ModifierAdresse4, "ANumeroEntreprise", "AAdresse4"),
    ORV_METHODE(ModifierCodePostal, "ANumeroEntreprise", "ACodePostal"),
    ORV_METHODE(ModifierVille, "ANumeroEntreprise", "AVille"),
    ORV_METHODE(ModifierPays, "ANumeroEntreprise", "ANumeroPays"),
    ORV_METHODE(ModifierProvince, "ANumeroEntreprise", "ANumeroProvince"),
    ORV_METHODE(ModifierTelephoneFixe, "ANumeroEntreprise", "ATelephoneFixe"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroEntreprise", "ATelephonePortableIndicatif"),
    ORV_METHODE(ModifierTelephonePortableNumero, "ANumeroEntreprise", "ATelephonePortableNumero"),
    ORV_METHODE(ModifierFax, "ANumeroEntreprise", "AFax"),
    ORV_METHODE(ModifierActivite, "ANumeroEntreprise", "ANumeroActivite"),
    ORV_METHODE(ModifierAPE, "ANumeroEntreprise", "AAPE"),
    ORV_METHODE(ModifierCiviliteResponsable, "ANumeroEntreprise", "ANumeroCiviliteResponsable"),
    ORV_METHODE(ModifierNomResponsable, "ANumeroEntreprise", "ANomResponsable"),
    ORV_METHODE(ModifierPrenomsResponsable, "ANumeroEntreprise", "APrenomsResponsable"),
    ORV_METHODE(ModifierFonctionResponsable, "ANumeroEntreprise", "ANumeroFonctionResponsable"),
    ORV_METHODE(ModifierEmailResponsable, "ANumeroEntreprise", "AEmailResponsable"),
    ORV_METHODE(ModifierTelephoneFixeResponsable, "ANumeroEntreprise", "ATelephoneFixeResponsable"),
    ORV_METHODE(ModifierTelephonePortableIndicatifResponsable, "ANumeroEntreprise", "ATelephonePortableIndicatifResponsable"),
    ORV_METHODE(ModifierTelephonePortableNumeroResponsable, "ANumeroEntreprise", "ATelephonePortableNumeroResponsable"),
    ORV_METHODE(ModifierFaxResponsable, "ANumeroEntreprise", "AFaxResponsable"));
// clang-format on
struct IServiceFonctionDansEntreprise : virtual IInterface {
    // The functions held in companies, referred to by contacts and by tutors.
    ORV_INTERFACE_ID("{2D28B893-1F44-4D9E-9A5F-F0B51AFE2C0E}");
    // Same three operations as IServiceActiviteEntreprise.
    static constexpr int32_t NombreMethodes = 3;
    // Creates the function from its name and returns its number for ModifierFonction or
    // ModifierFonctionResponsable.
    virtual void Ajouter(const QString& ANom, uint32_t& ANumeroCree) = 0;
    // People holding the function follow the new name, as they refer to its number.
    virtual void Modifier(uint32_t ANumeroFonctionDansEntreprise, const QString& ANom) = 0;
    // One row; nothing is returned, so a refusal has to be raised.
    virtual void Supprimer(uint32_t ANumeroFonctionDansEntreprise) = 0;
};
// The three entries match those of the business sectors apart from the row number's name.
ORV_INTERFACE(IServiceFonctionDansEntreprise, nullptr, ORV_METHODE(Ajouter, "ANom", "out ANumeroCree"),
              ORV_METHODE(Modifier, "ANumeroFonctionDansEntreprise", "ANom"),
              ORV_METHODE(Supprimer, "ANumeroFonctionDansEntreprise"));
// The people of host companies who supervise internships.
struct IServiceMaitreDeStage : virtual IInterface {
    // Tutors are rows of their own, unlike a company's contact person, so one company can have
    // several.
    ORV_INTERFACE_ID("{68487AD3-7ECE-4BA3-A119-D017D65BB2B0}");
    // Thirteen methods. The alias S stands for a const reference to a QString.
    static constexpr int32_t NombreMethodes = 13;
    using S = const QString&;
    // The company is given at creation and can be changed later by ModifierEntreprise. Name and
    // first names precede it.
    virtual void Creer(S ANom, S APrenoms, uint32_t ANumeroEntreprise, uint32_t& ANumeroCree) = 0;
    // Internships may name the tutor; the call mentions none of them.
    virtual void Supprimer(uint32_t ANumeroMaitreDeStage) = 0;
    // Array form, with refusals in the result.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauMaitresDeStage,
                                            TypeOptionOperationTableau AOption) = 0;
    // A row of IServiceCivilite.
    virtual void ModifierCivilite(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroCivilite) = 0;
    // The name; first names are a separate call.
    virtual void ModifierNom(uint32_t ANumeroMaitreDeStage, S ANom) = 0;
    // Plural, as for the staff.
    virtual void ModifierPrenoms(uint32_t ANumeroMaitreDeStage, S APrenoms) = 0;
    // The tutor's own address, independent of the company's contact.
    virtual void ModifierEmail(uint32_t ANumeroMaitreDeStage, S AEmail) = 0;
    // One text without a separate prefix.
    virtual void ModifierTelephoneFixe(uint32_t ANumeroMaitreDeStage, S ATelephoneFixe) = 0;
    // The mobile prefix, apart from the number as for companies.
    virtual void ModifierTelephonePortableIndicatif(uint32_t ANumeroMaitreDeStage,
                                                    S ATelephonePortableIndicatif) = 0;
    // The number alone; change both parts when moving to a foreign number.
    virtual void ModifierTelephonePortableNumero(uint32_t ANumeroMaitreDeStage,
                                                 S ATelephonePortableNumero) = 0;
    // The tutor's fax, distinct from the company's.
    virtual void ModifierFax(uint32_t ANumeroMaitreDeStage, S AFax) = 0;
    // Moves the tutor to another company. Internships already recorded keep their own company
    // number, which is a separate field there.
    virtual void ModifierEntreprise(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroEntreprise) = 0;
    // A row of IServiceFonctionDansEntreprise.
    virtual void ModifierFonction(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroFonction) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceMaitreDeStage, nullptr,
    ORV_METHODE(Creer, "ANom", "APrenoms", "ANumeroEntreprise", "out ANumeroCree"),
    ORV_METHODE(Supprimer, "ANumeroMaitreDeStage"),
    ORV_METHODE(SupprimerTableau, "ATableauMaitresDeStage", "AOption"),
    ORV_METHODE(ModifierCivilite, "ANumeroMaitreDeStage", "ANumeroCivilite"),
    ORV_METHODE(ModifierNom, "ANumeroMaitreDeStage", "ANom"),
    ORV_METHODE(ModifierPrenoms, "ANumeroMaitreDeStage", "APrenoms"),
    ORV_METHODE(ModifierEmail, "ANumeroMaitreDeStage", "AEmail"),
    ORV_METHODE(ModifierTelephoneFixe, "ANumeroMaitreDeStage", "ATelephoneFixe"),
    ORV_METHODE(ModifierTelephonePortableIndicatif, "ANumeroMaitreDeStage", "ATelephonePortableIndicatif"),
    ORV_METHODE(ModifierTelephonePortableNumero, "ANumeroMaitreDeStage", "ATelephonePortableNumero"),
    ORV_METHODE(ModifierFax, "ANumeroMaitreDeStage", "AFax"),
    ORV_METHODE(ModifierEntreprise, "ANumeroMaitreDeStage", "ANumeroEntreprise"),
    ORV_METHODE(ModifierFonction, "ANumeroMaitreDeStage", "ANumeroFonction"));
// clang-format on
// The date ranges of an internship, as its service receives them.
using TIntervalDatetimeDynArray = TDynArray<TypeIntervalDateTime>;
// Students' internships: their company, tutor, subject and date ranges.
struct IServiceStage : virtual IInterface {
    // An internship refers to its student, company and tutor by number; its documents are kept by
    // IServiceDocumentDeStage.
    ORV_INTERFACE_ID("{5C34327E-E48D-42EB-8EB4-EB07081CCD27}");
    // Ten methods, three of them creations that differ by how much is known.
    static constexpr int32_t NombreMethodes = 10;
    // Student, company and tutor, three numbers of one type in that order. The company and the
    // tutor are passed separately, so the caller must see that they belong together.
    virtual void CreerStage(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise,
                            uint32_t ANumeroMaitreDeStage, uint32_t& ANumeroCree) = 0;
    // For a student whose company is not yet known; ModifierEntreprise and ModifierMaitreDeStage
    // complete it.
    virtual void CreerStageEtudiant(uint32_t ANumeroEtudiant, uint32_t& ANumeroCree) = 0;
    // Company known but not the tutor. The three creations have different names because the
    // descriptor designates methods by name.
    virtual void CreerStageEtudiantEntreprise(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise,
                                              uint32_t& ANumeroCree) = 0;
    // Deletes one internship by its number.
    virtual void Supprimer(uint32_t ANumeroStage) = 0;
    // Several internships, with a result.
    virtual Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauStage,
                                            TypeOptionOperationTableau AOption) = 0;
    // Gives the internship to another student; the rest of the row is not passed and so is not
    // replaced by this call.
    virtual void ModifierEtudiant(uint32_t ANumeroStage, uint32_t ANumeroEtudiant) = 0;
    // Receives the complete list of ranges, so an interrupted internship is expressed by several.
    // To add one, send the existing ranges with it.
    virtual void ModifierDates(uint32_t ANumeroStage, const TIntervalDatetimeDynArray& ADates) = 0;
    // Changes the company only; the tutor is a separate field, to be changed as well if he belongs
    // to the former company.
    virtual void ModifierEntreprise(uint32_t ANumeroStage, uint32_t ANumeroEntreprise) = 0;
    // The tutor only; the company is not deduced from him by this signature.
    virtual void ModifierMaitreDeStage(uint32_t ANumeroStage, uint32_t ANumeroMaitreDeStage) = 0;
    // Free text, absent from the three creations.
    virtual void ModifierSujet(uint32_t ANumeroStage, const QString& ASujet) = 0;
};
// clang-format off
ORV_INTERFACE(IServiceStage, nullptr,
    ORV_METHODE(CreerStage, "ANumeroEtudiant", "ANumeroEntreprise", "ANumeroMaitreDeStage", "out ANumeroCree"),
    ORV_METHODE(CreerStageEtudiant, "ANumeroEtudiant", "out ANumeroCree"),
    ORV_METHODE(CreerStageEtudiantEntreprise, "ANumeroEtudiant", "ANumeroEntreprise", "out ANumeroCree"),
    ORV_METHODE(Supprimer, "ANumeroStage"),
    ORV_METHODE(SupprimerTableau, "ATableauStage", "AOption"),
    ORV_METHODE(ModifierEtudiant, "ANumeroStage", "ANumeroEtudiant"),
    ORV_METHODE(ModifierDates, "ANumeroStage", "ADates"),
    ORV_METHODE(ModifierEntreprise, "ANumeroStage", "ANumeroEntreprise"),
    ORV_METHODE(ModifierMaitreDeStage, "ANumeroStage", "ANumeroMaitreDeStage"),
    ORV_METHODE(ModifierSujet, "ANumeroStage", "ASujet"));
// clang-format on
// The sites rooms stand on, the travel times between them and the default site.
struct IServiceSite : virtual IInterface {
    // Rooms are placed on a site by IServiceSalle::ModifierSite.
    ORV_INTERFACE_ID("{F8DB0E44-8DD3-4447-A494-87C2F3E0A4D6}");
    // Six methods, one of them about travel between two sites.
    static constexpr int32_t NombreMethodes = 6;
    // Name and colour are both needed; the default quality and the travel times come later.
    virtual void Creer(const QString& ANom, TColor ACouleur, uint32_t& ANumeroCree) = 0;
    // Rooms and course models refer to the site by number and follow the new name.
    virtual void ModifierNom(uint32_t ANumeroSite, const QString& ANom) = 0;
    // No flag: the site becomes the default, and designating another is the way to replace it.
    virtual void ModifierParDefaut(uint32_t ANumeroSite) = 0;
    // The colour given at creation can be changed alone.
    virtual void ModifierCouleur(uint32_t ANumeroSite, TColor ACouleur) = 0;
    // The first number is that of the journey between two sites, not of a site. Passing a site's
    // number compiles and designates another row. The duration is signed.
    virtual void ModifierDureeTrajet(uint32_t ANumeroTrajetSite, int32_t ADureeTrajet) = 0;
    // One site at a time; there is no array form in this interface.
    virtual void Supprimer(uint32_t ANumeroSite) = 0;
};
// The journey's parameter is "ANumeroTrajetSite", which sets it apart from "ANumeroSite" in the
// other entries.
ORV_INTERFACE(IServiceSite, nullptr, ORV_METHODE(Creer, "ANom", "ACouleur", "out ANumeroCree"),
              ORV_METHODE(ModifierNom, "ANumeroSite", "ANom"), ORV_METHODE(ModifierParDefaut, "ANumeroSite"),
              ORV_METHODE(ModifierCouleur, "ANumeroSite", "ACouleur"),
              ORV_METHODE(ModifierDureeTrajet, "ANumeroTrajetSite", "ADureeTrajet"),
              ORV_METHODE(Supprimer, "ANumeroSite"));

}  // namespace orv
