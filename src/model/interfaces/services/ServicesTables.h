// The remote service interfaces of the plain tables of the planning: parameters, calendars and
// civilities, headers, establishments, public holidays, motives, weightings, web publication,
// sub-families, teacher statuses, course typologies, situations, user copies, curricula and
// modules, hourly costs, half-board, the small referentials, mail templates, subjects and their
// incompatibilities, programmes, tests, companies, internship tutors and internships, sites.
// Each is known by its GUID (model/interfaces/ServicesPlanning.h holds their identity table).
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
#include "model/parameters/ParametresTaches.h"
#include "model/planning/Absences.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Etablissement.h"
#include "model/planning/GenreVerification.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/values/TypesHttp.h"

namespace orv {

// Declares the contracts through which callers change or check the planning's tables and settings,
// each followed by a descriptor that lists the same methods and argument names in the same order.
// Callers identify rows by TNumero types specific to a table, receive the number of a created row
// through a reference argument, and get an IResultat back from the methods that return one. There
// are no bodies and no data here, just pure virtual methods and constants. In each pair the
// declarations, NombreMethodes and the ORV_METHODE entries agree in count and order, so a change
// to one has to be carried to the other two.
struct TypeMotifAbsence;
class TFluxSerialisable;

// No method here takes a row number or returns a value: a setter carries just the new value, and a
// refusal can reach the caller only as an exception. The virtual inheritance, used by all the
// interfaces below, leaves a single IInterface subobject in a class that implements several of
// them. It also means that static_cast cannot go from IInterface down to this type.
struct IServiceParametresConfiguration : virtual IInterface {
    // The GUID is the interface's identity, so it must differ from that of every other interface
    // and stay the same on both sides of a call. A new interface written by copying this block
    // needs a GUID of its own.
    ORV_INTERFACE_ID("{46F774AB-13AB-4AC8-BDFB-CC83F005BA1B}");
    // Counts the methods declared in this struct and leaves out those of IInterface: twelve here,
    // matched by twelve ORV_METHODE entries below. A new method means raising the number and
    // placing its entry at the same position in the descriptor.
    static constexpr int32_t NombreMethodes = 12;
    virtual void ModifierLienSelonAutresClasses(bool ALiensSelonAutresClasses) = 0;
    virtual void ModifierActivationModuleEtCursus(bool AModulesEtCursusActives) = 0;
    virtual void ModifierSuiviModificationPageHTML(bool ASuiviModificationPageHTML) = 0;
    virtual void ModifierActivationCFA(bool AActivationCFA) = 0;
    virtual void ModifierFichierRacineHTML(const QString& AFichierRacineHTML) = 0;
    virtual void ModifierGestionParEleves(bool AGestionParEleves) = 0;
    virtual void ModifierGestionDesStages(bool AGestionDesStages) = 0;
    virtual void ModifierGestionEffectif(bool AGestionEffectif) = 0;
    virtual void ModifierConserverTrace(bool AConserverTrace) = 0;
    // The day count is unsigned, so a negative duration cannot be expressed: -1 converted by a
    // careless caller would arrive as 4294967295.
    virtual void ModifierJoursConservationJournal(uint32_t ANbJoursConservations) = 0;
    // An action among setters. It takes no argument, so the choice of the journals to delete rests
    // wholly with the implementing side and not with the caller.
    virtual void SupprimerLesJournauxInutiles() = 0;
    // The prefix is text, which keeps a leading plus sign or leading zeros: "0033" stays as typed,
    // where an integer would become 33.
    virtual void ModifierIndicatifSMSDefaut(const QString& AIndicatifSMS) = 0;
};
// The second argument is the descriptor of the parent interface, and nullptr says there is none to
// chain to; IServiceEntete further down shows the other case. Each ORV_METHODE then gives a method
// followed by one string per parameter, in declaration order, and a method without parameters
// stands alone, as SupprimerLesJournauxInutiles does. The compiler cannot compare these strings
// with the C++ parameter names, so a renamed parameter does not carry over by itself.
ORV_INTERFACE_HORS_LIGNE(IServiceParametresConfiguration, nullptr,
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
struct IServiceParametresSites : virtual IInterface {
    ORV_INTERFACE_ID("{272C78B1-C2E1-415D-BADF-D8C4BB8E4FA3}");
    static constexpr int32_t NombreMethodes = 5;
    // The activation is a TypeGenreActivation here and not a bool as in ModifierActivationPause,
    // so a caller picks a kind of activation rather than on or off.
    virtual void ModifierActivation(TypeGenreActivation AGenreActivation) = 0;
    // Breaks 1 to 3; any other number changes nothing.
    virtual void ModifierActivationPause(uint32_t ANumeroPause, bool AActivation) = 0;
    // The place of a break and its switch travel separately: this call sends no flag and
    // ModifierActivationPause sends no position. Setting up break 2 therefore takes two calls, one
    // with (2, true) and one with 2 and its position.
    virtual void ModifierPositionPause(uint32_t ANumeroPause, uint32_t APosition) = 0;
    // Teachers and students have separate maxima, set by this method and the next. Both take a
    // bare uint32_t, so nothing in the types catches a value sent to the wrong one.
    virtual void ModifierMaxChangementsProf(uint32_t AMaxChangement) = 0;
    virtual void ModifierMaxChangementsEleves(uint32_t AMaxChangement) = 0;
};
// The two maxima share the argument name "AMaxChangement". That is no conflict, since an argument
// name belongs to its own method entry.
ORV_INTERFACE_HORS_LIGNE(IServiceParametresSites, nullptr,
                         ORV_METHODE(ModifierActivation, "AGenreActivation"),
                         ORV_METHODE(ModifierActivationPause, "ANumeroPause", "AActivation"),
                         ORV_METHODE(ModifierPositionPause, "ANumeroPause", "APosition"),
                         ORV_METHODE(ModifierMaxChangementsProf, "AMaxChangement"),
                         ORV_METHODE(ModifierMaxChangementsEleves, "AMaxChangement"));
// These are general values for teacher statuses, not the statuses themselves: no method takes a
// TNumero<TXiStatutProfesseur>. The fields of one given status are changed through
// IServiceStatutProfesseur. All seven arguments are signed 32-bit integers, so the type does not
// rule out negative values.
struct IServiceParametresStatutProfesseur : virtual IInterface {
    ORV_INTERFACE_ID("{6DD81806-F2E8-45B9-BFC3-2D39A2B212CE}");
    static constexpr int32_t NombreMethodes = 7;
    virtual void ModifierNbMoisParDefaut(int32_t ANbMois) = 0;
    virtual void ModifierT3MinParDefaut(int32_t AT3Min) = 0;
    virtual void ModifierCycleT1(int32_t ACycleT1) = 0;
    virtual void ModifierSeuilHSS(int32_t ASeuil) = 0;
    // The argument is called ASeuil although the method sets a maximum, and the three other HSS
    // and HSA setters use the same name. What tells the four values apart is the method called,
    // not the argument.
    virtual void ModifierMaxHSS(int32_t ASeuil) = 0;
    virtual void ModifierSeuilHSA(int32_t ASeuil) = 0;
    virtual void ModifierMaxHSA(int32_t ASeuil) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceParametresStatutProfesseur, nullptr,
                         ORV_METHODE(ModifierNbMoisParDefaut, "ANbMois"),
                         ORV_METHODE(ModifierT3MinParDefaut, "AT3Min"),
                         ORV_METHODE(ModifierCycleT1, "ACycleT1"), ORV_METHODE(ModifierSeuilHSS, "ASeuil"),
                         ORV_METHODE(ModifierMaxHSS, "ASeuil"), ORV_METHODE(ModifierSeuilHSA, "ASeuil"),
                         ORV_METHODE(ModifierMaxHSA, "ASeuil"));
// The kinds of the scheduled tasks' settings, as the wire names them.
ORV_ENUMERATION(TypeFrequenceImportExport, "FE_Fermeture", "FE_Enregistrement", "FE_HeureFixe",
                "FE_IntervalleRegulier");
// The strings come without values, so the position in the list is the one thing that ties a name
// to its enumerator. Names have to stay in the enumeration's order, and one inserted in the middle
// would shift the meaning of all that follow it.
ORV_ENUMERATION(TypeFormatSpecifiqueSQL, "FSSQL_Aucun", "FSSQL_MySQL", "FSSQL_Oracle");
ORV_ENUMERATION(TypeEncodageFichier, "TEF_Utf8", "TEF_Unicode", "TEF_ANSI");
ORV_ENUMERATION(TypeGestionGroupeExportVersSemravel, "GGEP_Suppression", "GGEP_ConservationDansListeGroupe");
// Eleven names, matched by position. ModifierParametresExportICAL takes this type as its first
// argument, so it names the kind of resource whose export settings are being changed.
ORV_ENUMERATION(TypeGenreRessourceGrilleImp, "ProfesseurImp", "GroupeImp", "ClasseImp", "TDImp", "OptionImp",
                "SalleImp", "EleveImp", "ParentImp", "PersonnelImp", "RespEntrepriseImp", "MaitreDeStageImp");
// Sixteen names for the export side. They match the import list below up to the eleventh,
// teaMatieresPerso, and part after it: teaParents is twelfth here, while tiaParents is thirteenth
// there.
ORV_ENUMERATION(TypeExportAsciiAutomatique, "teaMatiere", "teaEnseignant", "teaGroupe", "teaPromotion",
                "teaSalle", "teaEtudiant", "teaCursus", "teaCours", "teaCalendrier", "teaBaseStatutaire",
                "teaMatieresPerso", "teaParents", "teaLogisticien", "teaEntreprise", "teaMaitreDeStage",
                "teaStage");
// Seventeen names, one more than the export list, because tiaLienTDOptions stands in twelfth
// place. From there on, the same subject sits one position later than on the export side: tiaStage
// is seventeenth and teaStage sixteenth. Converting between the two enumerations by number would
// therefore give the wrong kind for the last five export entries.
ORV_ENUMERATION(TypeImportAsciiAutomatique, "tiaMatiere", "tiaEnseignant", "tiaGroupe", "tiaPromotion",
                "tiaSalle", "tiaEtudiant", "tiaCursus", "tiaCours", "tiaCalendrier", "tiaBaseStatutaire",
                "tiaMatieresPerso", "tiaLienTDOptions", "tiaParents", "tiaLogisticien", "tiaEntreprise",
                "tiaMaitreDeStage", "tiaStage");
// Each method here sends a whole group of settings in one call, and there is no setter for a
// single field. A caller who wants to turn a task off still has to send the folder, the frequency,
// the time and the rest, so it should start from the current values rather than from blanks.
struct IServiceParametresTaches : virtual IInterface {
    ORV_INTERFACE_ID("{EE6C9E3E-A405-45F4-8A54-FDC794D72136}");
    static constexpr int32_t NombreMethodes = 7;
    // clang-format off
    virtual void ModifierParametresExportAutoSQL(const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, TypeFormatSpecifiqueSQL AFormat, const QString& ANomFichier, TypeEncodageFichier AEncodage) = 0;
    // The five leading arguments, from folder to interval, are the same schedule block as in the
    // SQL export above. The last one differs: it says how groups are handled, with the choices
    // that TypeGestionGroupeExportVersSemravel names.
    virtual void ModifierParametresExportationSemravel(const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, TypeGestionGroupeExportVersSemravel AGestionGroupe) = 0;
    // ATypeExport comes first and selects the kind of resource the settings belong to, so the
    // kinds are set by separate calls. The last two arguments are neighbouring flags of the same
    // type about the file name; exchanging them compiles without a word, so check their order at
    // each call.
    virtual void ModifierParametresExportICAL(TypeGenreRessourceGrilleImp ATypeExport, const QString& ARepertoire, const QString& ANomFichier, const QString& AExtension, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique) = 0;
    // Four strings follow one another: format, folder, file name and extension. They share one
    // type, so a wrong order is not caught by the compiler. The schedule block from AActif to
    // AIntervalle keeps the order of the other exports.
    virtual void ModifierParametresExportASCII(TypeExportAsciiAutomatique ATypeExport, const QString& AFormat, const QString& ARepertoire, const QString& ANomFichier, const QString& AExtension, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle) = 0;
    // The import counterpart takes a format and a folder but neither a file name nor an extension,
    // unlike the ASCII export. Its kind comes from TypeImportAsciiAutomatique, whose positions do
    // not match those of the export enumeration.
    virtual void ModifierParametresImportASCII(TypeImportAsciiAutomatique ATypeImport, const QString& AFormat, const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle) = 0;
    // AFrequence is a plain unsigned number here, not the TypeFrequenceImportExport that bears the
    // same argument name in the import and export methods. The caller also sends the date of the
    // next save, so moving the schedule means giving a frequency and a next date that agree.
    virtual void ModifierParametresSauvegardeServeur(bool AActive, uint32_t AFrequence, const QString& ARepertoire, TDateTime ADateProchaine) = 0;
    // Two arguments are of type TDateTime and play different parts: AHeure, near the start, is the
    // time setting and ADateProchaine the next date. Swapping them would compile. ANombreArchives
    // is unsigned, like the frequency of the server save above.
    virtual void ModifierParametresArchivageServeur(bool AActive, TDateTime AHeure, uint32_t ANombreArchives, const QString& ARepertoire, TDateTime ADateProchaine, bool AAvecFichierExterne) = 0;
    // clang-format on
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceParametresTaches, nullptr,
    ORV_METHODE(ModifierParametresExportAutoSQL, "ARepertoire", "AActif", "AFrequence", "AHeure", "AIntervalle", "AFormat", "ANomFichier", "AEncodage"),
    ORV_METHODE(ModifierParametresExportationSemravel, "ARepertoire", "AActif", "AFrequence", "AHeure", "AIntervalle", "AGestionGroupe"),
    ORV_METHODE(ModifierParametresExportICAL, "ATypeExport", "ARepertoire", "ANomFichier", "AExtension", "AActif", "AFrequence", "AHeure", "AIntervalle", "ANomFichierAvecUID", "ANomFichierAvecCleUnique"),
    ORV_METHODE(ModifierParametresExportASCII, "ATypeExport", "AFormat", "ARepertoire", "ANomFichier", "AExtension", "AActif", "AFrequence", "AHeure", "AIntervalle"),
    ORV_METHODE(ModifierParametresImportASCII, "ATypeImport", "AFormat", "ARepertoire", "AActif", "AFrequence", "AHeure", "AIntervalle"),
    ORV_METHODE(ModifierParametresSauvegardeServeur, "AActive", "AFrequence", "ARepertoire", "ADateProchaine"),
    ORV_METHODE(ModifierParametresArchivageServeur, "AActive", "AHeure", "ANombreArchives", "ARepertoire", "ADateProchaine", "AAvecFichierExterne"));
// clang-format on
struct IServiceActiviteEntreprise : virtual IInterface {
    ORV_INTERFACE_ID("{95603289-C993-44F7-ABFC-9D696B61BADB}");
    // Three methods and no array form: several activities are deleted by as many calls to
    // Supprimer. The numbers obtained here are those that IServiceEntreprise::ModifierActivite
    // expects.
    static constexpr int32_t NombreMethodes = 3;
    // The new row's number comes back through the reference, since the method itself returns
    // nothing. ANumeroCree must be a TNumero of this very table: a number typed for another table
    // does not bind to the reference.
    virtual void Ajouter(const QString& ANom, TNumero<TXiActiviteEntreprise>& ANumeroCree) = 0;
    virtual void Modifier(TNumero<TXiActiviteEntreprise> ANumeroActiviteEntreprise, const QString& ANom) = 0;
    virtual void Supprimer(TNumero<TXiActiviteEntreprise> ANumeroActiviteEntreprise) = 0;
};
// The prefix "out " inside the string marks an argument that comes back to the caller. It has to
// go with a non-const reference in the declaration, as ANumeroCree does; the plain strings are the
// arguments that go in.
ORV_INTERFACE_HORS_LIGNE(IServiceActiviteEntreprise, nullptr, ORV_METHODE(Ajouter, "ANom", "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroActiviteEntreprise", "ANom"),
                         ORV_METHODE(Supprimer, "ANumeroActiviteEntreprise"));
// A version travels as its numbers (a byte array) then the producing program's name.
ORV_RECORD(TypeVersion, ORV_CHAMP(Numeros), ORV_CHAMP(NomApplication));
// The single method takes a TypeVersion, the record described just above, by const reference. The
// caller states a version and the signature returns nothing, neither a value nor an out argument,
// so whatever the synchronisation changes has to be read by other means.
struct IServiceAdministreUtilisateur : virtual IInterface {
    ORV_INTERFACE_ID("{D63E0EBC-3B26-4041-AE0C-B083254C80B9}");
    static constexpr int32_t NombreMethodes = 1;
    virtual void Synchroniser(const TypeVersion& AVersionLue) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceAdministreUtilisateur, nullptr, ORV_METHODE(Synchroniser, "AVersionLue"));
struct IServiceCalendrier : virtual IInterface {
    ORV_INTERFACE_ID("{62BE2A43-1FE8-4318-AA38-0DF373B03E58}");
    static constexpr int32_t NombreMethodes = 8;
    // ANumeroModele names an existing calendar that serves as the model for the new one, and has
    // the same type as the number that comes back. One is passed by value and the other by
    // reference, so the first is read and the second filled.
    virtual void Creer(const QString& ALibelle, TNumero<TXiCalendrier> ANumeroModele, bool AEstParDefaut,
                       TNumero<TXiCalendrier>& ANumeroCree) = 0;
    // The record is taken by non-const reference, yet the descriptor lists it without the "out "
    // prefix. An implementation may thus write into the caller's object, while nothing announces
    // the change as a result: do not count on the record being unchanged, nor on finding updated
    // values in it.
    virtual void Modifier(TNumero<TXiCalendrier> ANumeroCalendrier, TypeCalendrier& ACalendrier) = 0;
    virtual void ModifierLibelle(TNumero<TXiCalendrier> ANumeroCalendrier, const QString& ALibelle) = 0;
    // There is no flag to say on or off, so the default can be given to a calendar but not simply
    // taken away; to change it, designate another one. The outcome comes back as an IResultat,
    // where the label setter returns nothing.
    virtual Ref<IResultat> ModifierParDefaut(TNumero<TXiCalendrier> ANumeroCalendrier) = 0;
    virtual Ref<IResultat> ModifierProprietaire(TNumero<TXiCalendrier> ANumeroCalendrier,
                                                TNumero<TXiCopieUtilisateur> ANumeroProprietaire) = 0;
    // One owner is applied to all the calendars listed, so calendars meant for two different
    // owners need two calls. AOption goes with the array form and has no counterpart in the single
    // one.
    virtual Ref<IResultat> ModifierProprietaireTableau(
        const TTableauNumeros<TXiCalendrier>& ATableauCalendriers,
        TNumero<TXiCopieUtilisateur> ANumeroProprietaire, TypeOptionOperationTableau AOption) = 0;
    // The single deletion returns nothing while the array form below returns an IResultat. Code
    // that moves from one to the other has to change the way it learns of a refusal.
    virtual void Supprimer(TNumero<TXiCalendrier> ANumeroCalendrier) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCalendrier>& ATableauCalendriers,
                                            TypeOptionOperationTableau AOption) = 0;
};
// ACalendrier appears without "out " although its C++ parameter is a non-const reference; among
// Creer's four arguments, ANumeroCree alone has the prefix.
ORV_INTERFACE_HORS_LIGNE(IServiceCalendrier, nullptr,
                         ORV_METHODE(Creer, "ALibelle", "ANumeroModele", "AEstParDefaut", "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroCalendrier", "ACalendrier"),
                         ORV_METHODE(ModifierLibelle, "ANumeroCalendrier", "ALibelle"),
                         ORV_METHODE(ModifierParDefaut, "ANumeroCalendrier"),
                         ORV_METHODE(ModifierProprietaire, "ANumeroCalendrier", "ANumeroProprietaire"),
                         ORV_METHODE(ModifierProprietaireTableau, "ATableauCalendriers",
                                     "ANumeroProprietaire", "AOption"),
                         ORV_METHODE(Supprimer, "ANumeroCalendrier"),
                         ORV_METHODE(SupprimerTableau, "ATableauCalendriers", "AOption"));

struct IServiceCivilite : virtual IInterface {
    ORV_INTERFACE_ID("{2ED23631-3E7F-4261-ACFE-FDB56C96266A}");
    // Four methods. The civilities are used by number elsewhere: IServiceEntreprise and
    // IServiceMaitreDeStage both take a TNumero<TXiCivilite> for a person's title.
    static constexpr int32_t NombreMethodes = 4;
    virtual void Creer(const QString& ANom, TNumero<TXiCivilite>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiCivilite> ANumeroCivilite, const QString& ANom) = 0;
    virtual void Supprimer(TNumero<TXiCivilite> ANumeroCivilite) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCivilite>& ATableauCivilites,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceCivilite, nullptr, ORV_METHODE(Creer, "ANom", "out ANumeroCree"),
                         ORV_METHODE(ModifierNom, "ANumeroCivilite", "ANom"),
                         ORV_METHODE(Supprimer, "ANumeroCivilite"),
                         ORV_METHODE(SupprimerTableau, "ATableauCivilites", "AOption"));
// The letter-header service common to the maker's products. A setter refuses a header the
// table says may not change and raises EExceptionArticleInexistant for a number that is no
// live header; an index outside its range (1 to 5, 1 or 2 for the fonts) changes nothing.
struct IServiceEnteteCP : virtual IInterface {
    ORV_INTERFACE_ID("{A96F5354-8DD4-426F-B87C-6CF60A337002}");
    // Twenty-two methods, including the two whose names begin with an underscore. IServiceEntete
    // inherits them all but does not add them to its own count.
    static constexpr int32_t NombreMethodes = 22;
    virtual void Creer(const QString& ALibelle, TNumero<TXiEntete>& ANumeroCree) = 0;
    virtual void ModifierLibelle(TNumero<TXiEntete> ANumeroEntete, const QString& ALibelle) = 0;
    virtual void ModifierAfficherLeLogo(TNumero<TXiEntete> ANumeroEntete, bool AAfficherLeLogo) = 0;
    virtual void ModifierTailleR(TNumero<TXiEntete> ANumeroEntete, uint32_t ATailleR) = 0;
    virtual void ModifierTailleB(TNumero<TXiEntete> ANumeroEntete, uint32_t ATailleB) = 0;
    virtual void ModifierAfficherLeTexte(TNumero<TXiEntete> ANumeroEntete, bool AAfficherLeTexte) = 0;
    virtual void ModifierProportions(TNumero<TXiEntete> ANumeroEntete, bool AProportions) = 0;
    virtual void ModifierAffichageADroite(TNumero<TXiEntete> ANumeroEntete, bool AAffichageADroite) = 0;
    virtual void ModifierAffichageCadre(TNumero<TXiEntete> ANumeroEntete, bool AAffichageCadre) = 0;
    // The index counts from one, so 1 is the first text and 5 the last. A loop running from 0 to 4
    // would lose its first text without any error and would not reach the fifth.
    virtual void ModifierTexte(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, const QString& ATexte) = 0;
    // The permission is stored per text, under the same index as the text itself. It is sent by a
    // call of its own, so writing a text with ModifierTexte says nothing about its permission.
    virtual void ModifierAutorisationTexte(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex,
                                           bool AAutorisationTexte) = 0;
    // Only 1 and 2 are meaningful here, against 1 to 5 for the texts. An index taken from a loop
    // over the texts cannot be reused: 3, valid for ModifierTexte, changes nothing in this method.
    virtual void ModifierPolice(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex,
                                const QString& APolice) = 0;
    // The height is a 16-bit unsigned value, like the style in the next method. A wider integer is
    // reduced modulo 65536 on the way in: 65536 arrives as 0 and 65546 as 10.
    virtual void ModifierHeight(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, uint16_t AHeight) = 0;
    virtual void ModifierStyle(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, uint16_t AStyle) = 0;
    // The colour is a bare int32_t in this service, where the motives, the subjects and the sites
    // use TColor. Callers that share colour code between them meet a different parameter type
    // here.
    virtual void ModifierCouleur(TNumero<TXiEntete> ANumeroEntete, uint32_t AIndex, int32_t ACouleur) = 0;
    // No index: the alignment is set once for the header, unlike the text, font, height, style and
    // colour, which are addressed by AIndex.
    virtual void ModifierAlignementTexte(TNumero<TXiEntete> ANumeroEntete,
                                         TypeAlignementTexte AAlignementTexte) = 0;
    // The logo travels as raw bytes with no accompanying format argument. Taking it off has a
    // method of its own, SupprimerLogo, so an empty array need not be used for that purpose.
    virtual void ModifierLogo(TNumero<TXiEntete> ANumeroEntete, const QByteArray& ALogo) = 0;
    virtual void SupprimerLogo(TNumero<TXiEntete> ANumeroEntete) = 0;
    // The deletion in a transaction of its own.
    virtual void _Supprimer(TNumero<TXiEntete> ANumeroEntete) = 0;
    // The array counterpart of _Supprimer. The underscore keeps the name apart from the
    // SupprimerTableau that IServiceEntete adds, so an object of the derived interface offers both
    // without one hiding the other.
    virtual Ref<IResultat> _SupprimerTableau(const TTableauNumeros<TXiEntete>& ATableauEntetes,
                                             TypeOptionOperationTableau AOption) = 0;
    // A header from a whole record.
    virtual void CreerSurModele(TypeEnteteCP& AEntete, TNumero<TXiEntete>& ANumeroCree) = 0;
    // The record written whole over the header, keeping the header's stored Ident.
    virtual void ModifierSurModele(TNumero<TXiEntete> ANumeroEntete, TypeEnteteCP& AEntete) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceEnteteCP, nullptr,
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
    // The derived interface has its own GUID, distinct from its parent's: the two are separate
    // identities even when a single object implements both.
    ORV_INTERFACE_ID("{2B3E4AD7-6716-4BB4-910B-E07320A3D785}");
    // Counts the two methods added here and not the parent's, so 2 + 22 = 24 service methods can
    // be called on an IServiceEntete. The constant hides the inherited one of the same name; write
    // IServiceEnteteCP::NombreMethodes to read 22.
    static constexpr int32_t NombreMethodes = 2;
    // Choose this form when the deletion must stand or fall with the caller's other changes. The
    // inherited _Supprimer runs in a separate transaction, so its effect would not follow a
    // rollback of the caller's.
    virtual void Supprimer(TNumero<TXiEntete> ANumeroEntete) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiEntete>& ATableauEntetes,
                                            TypeOptionOperationTableau AOption) = 0;
};
// The second argument links the parent's descriptor, which is what makes the inherited methods
// reachable from this one without listing them again. The null pointer is never read: it carries
// the type IServiceEnteteCP so that the right orvDescInterface is chosen. The address of the
// returned descriptor is taken, so the parent has to be described before this line, as it is.
ORV_INTERFACE_HORS_LIGNE(IServiceEntete, &orvDescInterface(static_cast<IServiceEnteteCP*>(nullptr)),
                         ORV_METHODE(Supprimer, "ANumeroEntete"),
                         ORV_METHODE(SupprimerTableau, "ATableauEntetes", "AOption"));

// The kinds of establishment; a label is kept to its first 25 characters.
struct IServiceGenreEtablissement : virtual IInterface {
    ORV_INTERFACE_ID("{BDABB81C-79A7-4C2A-B9D7-EA5EA7173EA2}");
    // Four methods, with no array deletion: clearing out several kinds means calling Supprimer for
    // each and dealing with each refusal on its own.
    static constexpr int32_t NombreMethodes = 4;
    virtual void CreerSurModele(TypeGenreEtablissement& AGenreEtablissement,
                                TNumero<TXiGenreEtablissement>& ANumeroCree) = 0;
    // Because of the 25-character limit, a label of 30 characters loses its last 5, and two labels
    // that differ only from the 26th character on end up identical. Compare against the shortened
    // text when checking for an existing label.
    virtual void Creer(const QString& ALibelle, TNumero<TXiGenreEtablissement>& ANumeroCree) = 0;
    // The same limit holds when a label is changed, so what is read back may be shorter than what
    // was sent.
    virtual void ModifierLibelle(TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement,
                                 const QString& ALibelle) = 0;
    // A kind an establishment still has is refused.
    virtual void Supprimer(TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceGenreEtablissement, nullptr,
                         ORV_METHODE(CreerSurModele, "AGenreEtablissement", "out ANumeroCree"),
                         ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
                         ORV_METHODE(ModifierLibelle, "ANumeroGenreEtablissement", "ALibelle"),
                         ORV_METHODE(Supprimer, "ANumeroGenreEtablissement"));
// The public holidays: day ranges, both ends included. Adding a range merges it with the
// holidays it overlaps or touches; removing one cuts or splits them.
struct IServiceJourFerie : virtual IInterface {
    ORV_INTERFACE_ID("{3FBD2345-6E7B-4F1E-8220-54629E40AB6E}");
    static constexpr int32_t NombreMethodes = 4;
    // With a holiday from the 10th to the 12th, adding the 13th to the 15th touches it, since both
    // ends count, and yields one range from the 10th to the 15th. Adding the 14th to the 15th
    // leaves the 13th free between them, so the two stay apart.
    virtual void Ajouter(TDateTime ADebut, TDateTime AFin, TNumero<TXiJourFerie>& ANumeroCree) = 0;
    // Removes a holiday whole, by its number. After a merge that holiday may cover more days than
    // the range last added, so to take back particular days use SupprimerPeriode.
    virtual void Supprimer(TNumero<TXiJourFerie> ANumeroJourFerie) = 0;
    // Works on days and not on rows. Removing the 11th alone from a holiday that runs from the
    // 10th to the 12th splits it into two, the 10th and the 12th; removing the 12th would simply
    // shorten it.
    virtual void SupprimerPeriode(TDateTime ADebut, TDateTime AFin) = 0;
    // Only what lies within [ADebut, AFin] is kept.
    virtual void SupprimerHorsDates(TDateTime ADebut, TDateTime AFin) = 0;
};
// SupprimerPeriode and SupprimerHorsDates have identical argument lists and opposite effects: the
// first removes what lies inside the range, the second what lies outside. The method name is all
// that separates the two calls.
ORV_INTERFACE_HORS_LIGNE(IServiceJourFerie, nullptr,
                         ORV_METHODE(Ajouter, "ADebut", "AFin", "out ANumeroCree"),
                         ORV_METHODE(Supprimer, "ANumeroJourFerie"),
                         ORV_METHODE(SupprimerPeriode, "ADebut", "AFin"),
                         ORV_METHODE(SupprimerHorsDates, "ADebut", "AFin"));
// The motives of students' absences; one of them is the default.
struct IServiceMotifAbsence : virtual IInterface {
    ORV_INTERFACE_ID("{9FAE80E3-EA11-47D6-B5D5-2A6E2D9C4FEA}");
    // Fifteen methods. Two of them concern the default motive, and four tie a motive to message
    // templates: a letter and an SMS, for the student and for the guardian.
    static constexpr int32_t NombreMethodes = 15;
    // Creates the motive from a filled record, where Creer takes a label alone and leaves the
    // colour, the status and the templates to the setters. The descriptor calls this argument
    // "AMotifAbsence" while the declaration says AMotif: the string is what the descriptor knows,
    // whatever the C++ name.
    virtual void CreerSurModele(TypeMotifAbsence& AMotif, TNumero<TXiMotifAbsence>& ANumeroCree) = 0;
    virtual void Creer(const QString& ALibelle, TNumero<TXiMotifAbsence>& ANumeroCree) = 0;
    virtual void ModifierLibelle(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, const QString& ALibelle) = 0;
    virtual void ModifierCouleur(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, TColor ACouleur) = 0;
    // The array form returns nothing, unlike SupprimerTableau in the same interface, so a caller
    // gets no IResultat from which to learn how the listed motives fared. The same goes for
    // ModifierTableauStatut.
    virtual void ModifierTableauCouleur(const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence,
                                        TColor ACouleur, TypeOptionOperationTableau AOption) = 0;
    // The default moved to this motive; designating the current default answers a result.
    virtual Ref<IResultat> ModifierParDefaut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence) = 0;
    virtual void ModifierStatut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, bool AEstJustifie) = 0;
    virtual void ModifierTableauStatut(const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence,
                                       bool AEstJustifie, TypeOptionOperationTableau AOption) = 0;
    // Differs from ModifierParDefaut in two ways: the caller passes the flag explicitly, and no
    // IResultat comes back. Use the other method when the answer matters.
    virtual void ModifierEstParDefaut(TNumero<TXiMotifAbsence> ANumeroMotifAbsence, bool AEstParDefaut) = 0;
    // Student and guardian each have their own letter template, set here and in the next method.
    // The argument types are the same in both, so which recipient is meant depends on the method
    // name alone.
    virtual void ModifierLettreTypeEleve(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                         TNumero<TXiLettreType> ANumeroLettreType) = 0;
    virtual void ModifierLettreTypeResponsable(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                               TNumero<TXiLettreType> ANumeroLettreType) = 0;
    // SMS templates belong to another table than letters: the number is a TNumero<TXiSMSType>, not
    // a TNumero<TXiLettreType>, which keeps the two kinds of template apart in the signatures.
    virtual void ModifierSMSTypeEleve(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                      TNumero<TXiSMSType> ANumeroSMSType) = 0;
    virtual void ModifierSMSTypeResponsable(TNumero<TXiMotifAbsence> ANumeroMotifAbsence,
                                            TNumero<TXiSMSType> ANumeroSMSType) = 0;
    virtual void Supprimer(TNumero<TXiMotifAbsence> ANumeroMotifAbsence) = 0;
    // The default motive is left out of the array, without failure.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMotifAbsence>& ATableauMotifsAbsence,
                                            TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceMotifAbsence, nullptr,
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
    ORV_INTERFACE_ID("{097CB637-1EA2-4479-B010-3AF17C0C6BFF}");
    // Five methods. The default is handled here by Creer's flag and by ModifierEstDefaut, where
    // the absence motives have ModifierParDefaut and ModifierEstParDefaut.
    static constexpr int32_t NombreMethodes = 5;
    // The new motive can be made the default at the moment it is created, which saves a later call
    // to ModifierEstDefaut.
    virtual void Creer(const QString& ALibelle, bool AEstDefaut,
                       TNumero<TXiMotifAnnulation>& ANumeroCree) = 0;
    virtual void ModifierLibelle(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation,
                                 const QString& AMotif) = 0;
    // Despite a name that suggests a yes or no, the method takes no flag: the default can be moved
    // to this motive but not cleared through this call.
    virtual void ModifierEstDefaut(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation) = 0;
    virtual void Supprimer(TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation) = 0;
    virtual Ref<IResultat> SupprimerTableau(
        const TTableauNumeros<TXiMotifAnnulation>& ATableauMotifsAnnulation,
        TypeOptionOperationTableau AOption) = 0;
};
// Creer's first argument is described as "AMotif" although the declaration names it ALibelle;
// ModifierLibelle uses AMotif in both places. When looking an argument up by name, go by the
// strings in this list.
ORV_INTERFACE_HORS_LIGNE(IServiceMotifAnnulation, nullptr,
                         ORV_METHODE(Creer, "AMotif", "AEstDefaut", "out ANumeroCree"),
                         ORV_METHODE(ModifierLibelle, "ANumeroMotifAnnulation", "AMotif"),
                         ORV_METHODE(ModifierEstDefaut, "ANumeroMotifAnnulation"),
                         ORV_METHODE(Supprimer, "ANumeroMotifAnnulation"),
                         ORV_METHODE(SupprimerTableau, "ATableauMotifsAnnulation", "AOption"));
// The weightings of courses' hours: fractions of at most 999,999 over at most 999,999,
// worth at most 10.
struct IServicePonderation : virtual IInterface {
    ORV_INTERFACE_ID("{0BB5485B-A836-4E73-84C1-B1557F5E9B0A}");
    static constexpr int32_t NombreMethodes = 4;
    // Both limits apply together. 20 over 2 is worth exactly 10 and passes, 21 over 2 is worth
    // 10.5 and exceeds the value limit although both terms are small, and 999,999 over 999,999 is
    // worth 1 and passes.
    virtual void CreerPonderation(int32_t ANumerateur, int32_t ADenominateur,
                                  TNumero<TXiPonderation>& ANumeroCree) = 0;
    // Numerator and denominator are sent together, so the fraction can be judged as a whole. Going
    // from 9/1 to 30/4, worth 7.5, one term at a time would pass through 30/1, which is over the
    // limit of 10.
    virtual void ModifierPonderation(TNumero<TXiPonderation> ANumeroPonderation, int32_t ANumerateur,
                                     int32_t ADenominateur) = 0;
    virtual void SupprimerPonderation(TNumero<TXiPonderation> ANumeroPonderation) = 0;
    virtual Ref<IResultat> SupprimerTableauPonderations(
        const TTableauNumeros<TXiPonderation>& ATableauPonderations, TypeOptionOperationTableau AOption) = 0;
};
// The method names repeat the noun here, SupprimerPonderation rather than Supprimer, so code that
// picks methods by a common short name will not find them.
ORV_INTERFACE_HORS_LIGNE(IServicePonderation, nullptr,
                         ORV_METHODE(CreerPonderation, "ANumerateur", "ADenominateur", "out ANumeroCree"),
                         ORV_METHODE(ModifierPonderation, "ANumeroPonderation", "ANumerateur",
                                     "ADenominateur"),
                         ORV_METHODE(SupprimerPonderation, "ANumeroPonderation"),
                         ORV_METHODE(SupprimerTableauPonderations, "ATableauPonderations", "AOption"));
// The web-publication settings tree: nodes made, changed and deleted one by one.
struct IServicePublicationSurInternet : virtual IInterface {
    ORV_INTERFACE_ID("{5E91DA43-F4A4-4B48-8489-7E046B56EB0C}");
    static constexpr int32_t NombreMethodes = 5;
    // The parent is given as a plain uint32_t and not as the TNumero that comes back for the node
    // itself. A parent must exist before its children, as its identifier is needed here. The out
    // argument stands sixth, ahead of the two flags, and not last as in the other creation
    // methods.
    virtual void Creer(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, const QString& AValeur,
                       TypeHttpVariable ATypeVariable, TNumero<TXiPublicationSurInternet>& ANumeroCree,
                       bool APublie, bool AModifie) = 0;
    // AModifie goes along with the new value, so the caller decides in the same call how the node
    // is marked. ModifierPublie works the same way; ModifierIndice has no such flag.
    virtual void ModifierValeur(TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet,
                                const QString& AValeur, bool AModifie) = 0;
    virtual void ModifierIndice(TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet,
                                uint32_t AIndice) = 0;
    // Two neighbouring flags: the first is the publication itself, the second the modified mark.
    // Exchanging them compiles, so keep to this order, which is also the one Creer uses.
    virtual void ModifierPublie(TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet,
                                bool APublie, bool AModifie) = 0;
    virtual void Supprimer(TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet) = 0;
};
// In Creer's entry "out ANumeroCree" keeps its sixth place, before "APublie" and "AModifie". The
// strings follow the declaration by position, so moving it to the end would mislabel the three
// last arguments.
ORV_INTERFACE_HORS_LIGNE(IServicePublicationSurInternet, nullptr,
                         ORV_METHODE(Creer, "AIdentPere", "ANom", "AIndice", "AValeur", "ATypeVariable",
                                     "out ANumeroCree", "APublie", "AModifie"),
                         ORV_METHODE(ModifierValeur, "ANumeroPublicationSurInternet", "AValeur", "AModifie"),
                         ORV_METHODE(ModifierIndice, "ANumeroPublicationSurInternet", "AIndice"),
                         ORV_METHODE(ModifierPublie, "ANumeroPublicationSurInternet", "APublie", "AModifie"),
                         ORV_METHODE(Supprimer, "ANumeroPublicationSurInternet"));
struct IServiceSousFamille : virtual IInterface {
    ORV_INTERFACE_ID("{356D8E0B-A15E-4B5B-88DF-76707D440E9B}");
    static constexpr int32_t NombreMethodes = 4;
    // The family is given at creation, and no method of this interface changes it afterwards. To
    // put a sub-family under another family through this service, create it anew there.
    virtual void Creer(const QString& ANom, TNumero<TXiFamille> ANumeroFamille,
                       TNumero<TXiSousFamille>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiSousFamille> ANumeroSousFamille, const QString& ANom) = 0;
    virtual void Supprimer(TNumero<TXiSousFamille> ANumeroSousFamille) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiSousFamille>& ATableauSousFamilles,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceSousFamille, nullptr,
                         ORV_METHODE(Creer, "ANom", "ANumeroFamille", "out ANumeroCree"),
                         ORV_METHODE(ModifierNom, "ANumeroSousFamille", "ANom"),
                         ORV_METHODE(Supprimer, "ANumeroSousFamille"),
                         ORV_METHODE(SupprimerTableau, "ATableauSousFamilles", "AOption"));
struct IServiceStatutProfesseur : virtual IInterface {
    ORV_INTERFACE_ID("{00467D1A-B16F-4254-AB2C-D1D2388CB62A}");
    static constexpr int32_t NombreMethodes = 14;
    // Three integers of the same type follow one another, AQuotite, AT1 and AT3, and an exchange
    // would not be noticed by the compiler. AT2Forfait, the two maxima, the weekly quota and the
    // domain are not taken here and are set afterwards by their own methods.
    virtual void Creer(const QString& ANom, int32_t AQuotite, int32_t AT1, int32_t AT3,
                       TNumero<TXiStatutProfesseur>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, const QString& ANom) = 0;
    virtual void ModifierQuotite(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AQuotite) = 0;
    virtual void ModifierT1(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AT1) = 0;
    virtual void ModifierT2Forfait(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                   int32_t AT2Forfait) = 0;
    virtual void ModifierT3(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, int32_t AT3) = 0;
    // The flag is explicit here, so both true and false can be sent, whereas
    // IServiceSite::ModifierParDefaut takes just the row.
    virtual void ModifierDefaut(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur, bool ADefaut) = 0;
    // The maximum per week. The next method sets the maximum per cycle with an argument of the
    // same name, AMaxT1, and the same type, so the method name carries the difference.
    virtual void ModifierMaxT1ParSemaine(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                         int32_t AMaxT1) = 0;
    virtual void ModifierMaxT1ParCycle(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                       int32_t AMaxT1) = 0;
    // Takes the complete domain for one status. The array form below works differently: it takes
    // what to add and what to remove.
    virtual void ModifierDomaineApplication(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                            const TypeDomaine& ADomaine) = 0;
    // Sending two differences instead of one full domain lets the listed statuses keep what
    // distinguishes them: adding one week to a status on weeks 1 to 10 and to another on weeks 5
    // to 20 need not make them equal. Both arguments have the same type, with the part to add
    // first. The signature does not say which wins for an element in both, so keep them disjoint.
    virtual Ref<IResultat> ModifierDomaineApplicationTableau(
        const TTableauNumeros<TXiStatutProfesseur>& ATableauStatutsProf, const TypeDomaine& ADomAAjouter,
        const TypeDomaine& ADomAEnlever, TypeOptionOperationTableau AOption) = 0;
    // A second quota, weekly, separate from the one that Creer and ModifierQuotite receive under
    // the same argument name, AQuotite.
    virtual void ModifierQuotiteHebdo(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur,
                                      int32_t AQuotite) = 0;
    virtual void Supprimer(TNumero<TXiStatutProfesseur> ANumeroStatutProfesseur) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiStatutProfesseur>& ATableauStatuts,
                                            TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceStatutProfesseur, nullptr,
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
    ORV_INTERFACE_ID("{BDC05169-87FA-41E2-A393-8EBDA4D5FF31}");
    // Eight methods. The alias O declared next is merely a shorter spelling of
    // TypeOptionOperationTableau inside this struct; the type is the same one that the other
    // services use.
    static constexpr int32_t NombreMethodes = 8;
    using O = TypeOptionOperationTableau;
    virtual void Creer(const QString& ANom, TNumero<TXiTypologieCours>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiTypologieCours> ANumeroTypologieCours, const QString& ANom) = 0;
    virtual void ModifierDuree(TNumero<TXiTypologieCours> ANumeroTypologieCours, int32_t ADuree) = 0;
    virtual void ModifierCouleur(TNumero<TXiTypologieCours> ANumeroTypologieCours, TColor ACouleur) = 0;
    // The attendance rule is a TypeAppelObligTypologieCours and not a bool, so it may hold more
    // than two states. The exception made for "Aucun" bears on this method and on its array form.
    virtual void ModifierAppelObligatoire(TNumero<TXiTypologieCours> ANumeroTypologieCours,
                                          TypeAppelObligTypologieCours AAppelObligatoire) = 0;
    // One rule for all the typologies listed. An array taken from the whole table contains "Aucun"
    // as well, and that row keeps its rule, so the outcome may differ from what was asked for one
    // of the rows.
    virtual Ref<IResultat> ModifierAppelObligatoireTableau(
        const TTableauNumeros<TXiTypologieCours>& ATableauTypologieCours,
        TypeAppelObligTypologieCours AAppelObligatoire, O AOption) = 0;
    virtual void Supprimer(TNumero<TXiTypologieCours> ANumeroTypologieCours) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiTypologieCours>& ATableauTypologieCours,
                                            O AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceTypologieCours, nullptr,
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
    ORV_INTERFACE_ID("{134B882E-F4A9-4A64-899E-5A41E9AA1A12}");
    static constexpr int32_t NombreMethodes = 5;
    // Takes a filled record, while Creer below takes the label alone. The record is a non-const
    // reference that the descriptor does not mark as out, so treat its contents after the call as
    // unspecified.
    virtual void CreerSurModele(TypeSituation& ASituation, TNumero<TXiSituation>& ANumeroCree) = 0;
    virtual void Creer(const QString& ALibelle, TNumero<TXiSituation>& ANumeroCree) = 0;
    virtual void ModifierLibelle(TNumero<TXiSituation> ANumeroSituation, const QString& ALibelle) = 0;
    virtual void Supprimer(TNumero<TXiSituation> ANumeroSituation) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiSituation>& ATableauSituations,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceSituation, nullptr,
                         ORV_METHODE(CreerSurModele, "ASituation", "out ANumeroCree"),
                         ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
                         ORV_METHODE(ModifierLibelle, "ANumeroSituation", "ALibelle"),
                         ORV_METHODE(Supprimer, "ANumeroSituation"),
                         ORV_METHODE(SupprimerTableau, "ATableauSituations", "AOption"));
// One method carries both lists, the unavailable places and the wished ones. There is no way to
// send just one, so to change the wishes alone, resend the current unavailable places with them.
// The two arrays have the same type and the unavailable places come first.
struct IServiceParametresIndispoParDefaut : virtual IInterface {
    ORV_INTERFACE_ID("{7405C609-49C4-4F53-82E1-6B7FEF86CA6E}");
    static constexpr int32_t NombreMethodes = 1;
    // The default unavailable and wished places of the teachers (ProfesseurEx) or of the
    // classes (ClasseEx); any other kind changes nothing.
    virtual void ModifierIndispoParDefaut(TypeGenreRessourceEx AGenreRessourceEx,
                                          const TIntegerDynArray& ATableauPlacesIndispo,
                                          const TIntegerDynArray& ATableauPlacesVoeu) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceParametresIndispoParDefaut, nullptr,
                         ORV_METHODE(ModifierIndispoParDefaut, "AGenreRessourceEx", "ATableauPlacesIndispo",
                                     "ATableauPlacesVoeu"));
struct IServiceParametresTemps : virtual IInterface {
    ORV_INTERFACE_ID("{E0D90961-E1A0-41D0-9355-705986110B28}");
    static constexpr int32_t NombreMethodes = 4;
    // ADecalage: the weeks by which every datum moves back; 0 drops what is tied to
    // dated weeks.
    virtual void ModifierPremiereDate(TDateTime ADate, int32_t ADecalage) = 0;
    // Passes the locked weeks as a whole domain, with no add or remove form: to lock one more
    // week, send the existing domain with that week in it.
    virtual void ModifierDomaineVerrouillage(const TypeDomaine& ADomaine) = 0;
    // Turns the automatic closing on or off. CloturerLesSemainesEcoulees, next, is a single action
    // on request and takes no argument, so the caller does not choose which weeks it closes.
    virtual void ModifierClotureAutomatique(bool AClotureAutomatique) = 0;
    virtual void CloturerLesSemainesEcoulees() = 0;
};
// The order of ModifierPremiereDate's arguments matters for dated data: the new date alone does
// not shift anything back, and an ADecalage of 0 is a real choice with an effect, not a neutral
// default.
ORV_INTERFACE_HORS_LIGNE(IServiceParametresTemps, nullptr,
                         ORV_METHODE(ModifierPremiereDate, "ADate", "ADecalage"),
                         ORV_METHODE(ModifierDomaineVerrouillage, "ADomaine"),
                         ORV_METHODE(ModifierClotureAutomatique, "AClotureAutomatique"),
                         ORV_METHODE(CloturerLesSemainesEcoulees));
// The planning's copies of the users base's groups and users: made, renamed, deleted once
// nothing names them; a user copy's data handed over to another copy.
struct IServiceCopieGroupeUtilisateur : virtual IInterface {
    ORV_INTERFACE_ID("{118478B5-5B4F-4B01-9CC3-575A827A8975}");
    static constexpr int32_t NombreMethodes = 3;
    // Two numberings meet here. AOriginal identifies the group in the users base and is a plain
    // integer, while ANumeroCree is the number of the copy in the planning. The other methods of
    // this interface expect the latter.
    virtual void Creer(uint32_t AOriginal, const QString& ANom,
                       TNumero<TXiCopieGroupeUtilisateur>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiCopieGroupeUtilisateur> ANumeroCopieGroupeUtilisateur,
                             const QString& ANom) = 0;
    virtual void Supprimer(TNumero<TXiCopieGroupeUtilisateur> ANumeroCopieGroupeUtilisateur) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceCopieGroupeUtilisateur, nullptr,
                         ORV_METHODE(Creer, "AOriginal", "ANom", "out ANumeroCree"),
                         ORV_METHODE(ModifierNom, "ANumeroCopieGroupeUtilisateur", "ANom"),
                         ORV_METHODE(Supprimer, "ANumeroCopieGroupeUtilisateur"));
struct IServiceCopieUtilisateur : virtual IInterface {
    ORV_INTERFACE_ID("{0C3EA7A0-D00A-45BA-92CC-E4CEFE52C2F0}");
    static constexpr int32_t NombreMethodes = 4;
    // The copy is made with ANom alone. The first name has no place here and is given later
    // through ModifierIdentite.
    virtual void Creer(uint32_t AOriginal, const QString& ANom,
                       TNumero<TXiCopieUtilisateur>& ANumeroCree) = 0;
    // Surname and first name go together in one call, so changing one means resending the other.
    // Both are strings, surname first.
    virtual void ModifierIdentite(TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur, const QString& ANom,
                                  const QString& APrenom) = 0;
    // A copy that rows still name is not deleted. Hand its data over with
    // TransfererLesDonneesProprietairesA first, then call this.
    virtual void Supprimer(TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) = 0;
    // The source comes first and the replacement second. Both are TNumero<TXiCopieUtilisateur>, so
    // a swap compiles and would move the data the wrong way. The signature promises no deletion of
    // the source; that takes a call to Supprimer.
    virtual void TransfererLesDonneesProprietairesA(TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                    TNumero<TXiCopieUtilisateur> ANoRemplacant) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceCopieUtilisateur, nullptr,
                         ORV_METHODE(Creer, "AOriginal", "ANom", "out ANumeroCree"),
                         ORV_METHODE(ModifierIdentite, "ANumeroCopieUtilisateur", "ANom", "APrenom"),
                         ORV_METHODE(Supprimer, "ANumeroCopieUtilisateur"),
                         ORV_METHODE(TransfererLesDonneesProprietairesA, "ANumeroCopieUtilisateur",
                                     "ANoRemplacant"));
// The curricula: their modules, with no subject reaching a curriculum twice.
struct IServiceCursus : virtual IInterface {
    ORV_INTERFACE_ID("{97AA8C7A-A4E2-48E7-9FE9-8C117C86CCDF}");
    static constexpr int32_t NombreMethodes = 15;
    // Label first, then code. IServiceMatiere::Creer takes the code first and the label second; as
    // all are strings, copying a call from one service to the other would silently exchange the
    // two.
    virtual void Creer(const QString& ALibelle, const QString& ACode, TNumero<TXiCursus>& ANumeroCree) = 0;
    // The number that comes back is that of the link between the curriculum and the module, a
    // TNumero<TXiRelationCursusModule>, and not that of either end. EnleverModule does not need
    // it, since it takes the two ends.
    virtual void AjouterModule(TNumero<TXiCursus> ANumeroCursus, TNumero<TXiModule> ANumeroModule,
                               TNumero<TXiRelationCursusModule>& ANumeroCree) = 0;
    // The array forms return an IResultat and no link numbers, unlike AjouterModule. A module
    // whose subjects already reach the curriculum runs against the rule stated above the
    // interface, so read the result rather than assume that all were added.
    virtual Ref<IResultat> AjouterModules(TNumero<TXiCursus> ANumeroCursus,
                                          const TTableauNumeros<TXiModule>& ATableauModules,
                                          TypeOptionOperationTableau AOption) = 0;
    // Combines two lists: 3 curricula and 4 modules ask for up to 12 links. The rule on repeated
    // subjects is a matter for each curriculum, so the same module may suit one and not another.
    virtual Ref<IResultat> AjouterModulesPourTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                                     const TTableauNumeros<TXiModule>& ATableauModules,
                                                     TypeOptionOperationTableau AOption) = 0;
    virtual void Dupliquer(TNumero<TXiCursus> ANumeroCursusADupliquer, TNumero<TXiCursus>& ANumeroCree) = 0;
    // The numbers of the copies come back in ACursusCrees, whose type is the same as that of the
    // source list. One is const and goes in, the other is filled; with an option in play, do not
    // assume that both have the same length.
    virtual Ref<IResultat> DupliquerTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                            TTableauNumeros<TXiCursus>& ACursusCrees,
                                            TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierLibelle(TNumero<TXiCursus> ANumeroCursus, const QString& ALibelle) = 0;
    virtual void ModifierCode(TNumero<TXiCursus> ANumeroCursus, const QString& ACode) = 0;
    virtual void ModifierProprio(TNumero<TXiCursus> ANumeroCursus,
                                 TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) = 0;
    virtual Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                                  TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                  TypeOptionOperationTableau AOption) = 0;
    virtual void Supprimer(TNumero<TXiCursus> ANumeroCursus) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                            TypeOptionOperationTableau AOption) = 0;
    // Takes the module out of this curriculum by naming both ends. The module as such is deleted
    // by IServiceModule::Supprimer.
    virtual void EnleverModule(TNumero<TXiCursus> ANumeroCursus, TNumero<TXiModule> ANumeroModule) = 0;
    virtual Ref<IResultat> EnleverTableauModules(TNumero<TXiCursus> ANumeroCursus,
                                                 const TTableauNumeros<TXiModule>& ATableauModules,
                                                 TypeOptionOperationTableau AOption) = 0;
    // Accepts four selections of different kinds in one call: curricula, modules, subjects of
    // curricula and their labels. The element types differ, so the compiler catches lists passed
    // in the wrong places. One IResultat covers the whole request.
    virtual Ref<IResultat> Enlever(const TTableauNumeros<TXiCursus>& ATableauCursus,
                                   const TTableauNumeros<TXiModule>& ATableauModules,
                                   const TTableauNumeros<TXiMatiereCursus>& ATableauMatieresCursus,
                                   const TTableauNumeros<TXiLibelleMatiereCursus>& ATableauLibelles,
                                   TypeOptionOperationTableau AOption) = 0;
};
// In DupliquerTableau the out argument stands between the source list and the option, as in the
// declaration. Enlever has five strings, one for each of its four arrays and one for the option.
ORV_INTERFACE_HORS_LIGNE(
    IServiceCursus, nullptr, ORV_METHODE(Creer, "ALibelle", "ACode", "out ANumeroCree"),
    ORV_METHODE(AjouterModule, "ANumeroCursus", "ANumeroModule", "out ANumeroCree"),
    ORV_METHODE(AjouterModules, "ANumeroCursus", "ATableauModules", "AOption"),
    ORV_METHODE(AjouterModulesPourTableau, "ATableauCursus", "ATableauModules", "AOption"),
    ORV_METHODE(Dupliquer, "ANumeroCursusADupliquer", "out ANumeroCree"),
    ORV_METHODE(DupliquerTableau, "ATableauCursus", "out ACursusCrees", "AOption"),
    ORV_METHODE(ModifierLibelle, "ANumeroCursus", "ALibelle"),
    ORV_METHODE(ModifierCode, "ANumeroCursus", "ACode"),
    ORV_METHODE(ModifierProprio, "ANumeroCursus", "ANumeroCopieUtilisateur"),
    ORV_METHODE(ModifierProprioTableau, "ATableauCursus", "ANumeroCopieUtilisateur", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroCursus"), ORV_METHODE(SupprimerTableau, "ATableauCursus", "AOption"),
    ORV_METHODE(EnleverModule, "ANumeroCursus", "ANumeroModule"),
    ORV_METHODE(EnleverTableauModules, "ANumeroCursus", "ATableauModules", "AOption"),
    ORV_METHODE(Enlever, "ATableauCursus", "ATableauModules", "ATableauMatieresCursus", "ATableauLibelles",
                "AOption"));
// The teaching units that curricula hold, each with its subjects and sub-families.
struct IServiceModule : virtual IInterface {
    ORV_INTERFACE_ID("{F816C161-4206-45AA-9F49-C1C62EFB4BD5}");
    static constexpr int32_t NombreMethodes = 10;
    virtual void Creer(const QString& ALibelle, TNumero<TXiModule>& ANumeroCree) = 0;
    // A distinct name and not an overload of Creer, so the descriptor, which lists methods by
    // name, has one entry for each form. A module made with the short form can receive its code
    // later through ModifierCode.
    virtual void CreerAvecCode(const QString& ALibelle, const QString& ACode,
                               TNumero<TXiModule>& ANumeroCree) = 0;
    virtual void Dupliquer(TNumero<TXiModule> ANumeroModuleADupliquer, TNumero<TXiModule>& ANumeroCree) = 0;
    // Same arrangement as for the curricula: sources in, numbers of the copies out through
    // AModulesCrees, and the outcome of the operation in the returned IResultat.
    virtual Ref<IResultat> DupliquerTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                            TTableauNumeros<TXiModule>& AModulesCrees,
                                            TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierLibelle(TNumero<TXiModule> ANumeroModule, const QString& ALibelle) = 0;
    virtual void ModifierCode(TNumero<TXiModule> ANumeroModule, const QString& ACode) = 0;
    virtual void ModifierProprio(TNumero<TXiModule> ANumeroModule,
                                 TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) = 0;
    // One owner for all the modules listed. The owner is a user copy of the planning, numbered by
    // IServiceCopieUtilisateur::Creer, and not the user's identifier in the users base.
    virtual Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                                  TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                  TypeOptionOperationTableau AOption) = 0;
    virtual void Supprimer(TNumero<TXiModule> ANumeroModule) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiModule>& ATableauModules,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceModule, nullptr, ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
                         ORV_METHODE(CreerAvecCode, "ALibelle", "ACode", "out ANumeroCree"),
                         ORV_METHODE(Dupliquer, "ANumeroModuleADupliquer", "out ANumeroCree"),
                         ORV_METHODE(DupliquerTableau, "ATableauModules", "out AModulesCrees", "AOption"),
                         ORV_METHODE(ModifierLibelle, "ANumeroModule", "ALibelle"),
                         ORV_METHODE(ModifierCode, "ANumeroModule", "ACode"),
                         ORV_METHODE(ModifierProprio, "ANumeroModule", "ANumeroCopieUtilisateur"),
                         ORV_METHODE(ModifierProprioTableau, "ATableauModules", "ANumeroCopieUtilisateur",
                                     "AOption"),
                         ORV_METHODE(Supprimer, "ANumeroModule"),
                         ORV_METHODE(SupprimerTableau, "ATableauModules", "AOption"));
// The hourly costs teachers' costs refer to.
struct IServiceCoutHoraire : virtual IInterface {
    ORV_INTERFACE_ID("{135B17E9-9BFB-40AD-826B-4BAA1E41E567}");
    static constexpr int32_t NombreMethodes = 4;
    // The amount is a double, so a decimal such as 0.1 is held as the nearest binary value. Look
    // for an existing cost with a tolerance rather than by strict equality.
    virtual void Creer(double AValeur, TNumero<TXiCoutHoraire>& ANumeroCree) = 0;
    // The row keeps its number, so whatever refers to this cost takes on the new amount. To change
    // the cost of one teacher alone, use another row instead.
    virtual void Modifier(TNumero<TXiCoutHoraire> ANumeroCoutHoraire, double AValeur) = 0;
    // Refused while a teacher or a teacher's cost for a class refers to it.
    virtual void Supprimer(TNumero<TXiCoutHoraire> ANumeroCoutHoraire) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCoutHoraire>& ATableauCoutsHoraires,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceCoutHoraire, nullptr, ORV_METHODE(Creer, "AValeur", "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroCoutHoraire", "AValeur"),
                         ORV_METHODE(Supprimer, "ANumeroCoutHoraire"),
                         ORV_METHODE(SupprimerTableau, "ATableauCoutsHoraires", "AOption"));

// Services the server reaches by identifier only; their operations come with their callers.
// The lunch-break settings of the base, one setter per value; a break is 1 to 4.
struct IServiceDemiPension : virtual IInterface {
    ORV_INTERFACE_ID("{C2F123DC-D14F-4CBB-8F8C-38690E1C7882}");
    static constexpr int32_t NombreMethodes = 11;
    // This is not the only way to switch: ModifierGenresRessources does it too, according to
    // whether its set is empty. If true is sent here and an empty set there afterwards, the
    // half-board ends up off, so the order of the two calls counts.
    virtual void ModifierActivation(bool AActivation) = 0;
    // Start and end are set by two separate calls, this one and the next. Between them the
    // settings hold the new start with the old end, so when moving the window choose the order
    // that keeps the start before the end.
    virtual void ModifierDebut(uint32_t ADebut) = 0;
    virtual void ModifierFin(uint32_t AFin) = 0;
    virtual void ModifierDureeService(uint32_t ADureeService) = 0;
    // An empty set switches the half-board off, any other on.
    virtual void ModifierGenresRessources(TypeGenresRessourcesEx AGenresRessourcesDemiPension) = 0;
    virtual void ModifierRegroupementAutourDP(bool ARegroupement) = 0;
    // Classes and teachers have separate minimum spacings, set here and in the next method with
    // the same argument name and type.
    virtual void ModifierEspacementMinimumClasse(uint32_t AEspacementMinimum) = 0;
    virtual void ModifierEspacementMinimumProfesseur(uint32_t AEspacementMinimum) = 0;
    virtual void ModifierPlaceDemiJournee(int32_t APlaceDemiJournee) = 0;
    // Breaks run from 1 to 4 in this service but from 1 to 3 in IServiceParametresSites: break 4
    // is valid here and ignored there. The number is also signed here and unsigned there.
    virtual void ModifierPauseActive(int32_t APause, bool AActive) = 0;
    // Sets where the break stands and says nothing of whether it is active, which
    // ModifierPauseActive does. The two arguments are both int32_t, the break first and its place
    // second.
    virtual void ModifierPausePlace(int32_t APause, int32_t APlace) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceDemiPension, nullptr,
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
    ORV_INTERFACE_ID("{5D981312-A820-4519-BA00-D48C38EBEC75}");
    static constexpr int32_t NombreMethodes = 13;
    // The establishment is made from its rank and its RNE number alone; the remaining fields come
    // from the setters below, one call each.
    virtual void Creer(uint32_t ARangEtablissement, const QString& ANumeroRNE,
                       TNumero<TXiEtablissement>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& ANom) = 0;
    virtual void ModifierRang(TNumero<TXiEtablissement> ANumeroEtablissement,
                              uint32_t ARangEtablissement) = 0;
    virtual void ModifierAdresse(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& AAdresse) = 0;
    // 0 clears the kind.
    virtual void ModifierGenreEtablissement(TNumero<TXiEtablissement> ANumeroEtablissement,
                                            TNumero<TXiGenreEtablissement> ANumeroGenreEtablissement) = 0;
    // Two arguments whose names begin with ANumero and are unlike: the first is the row's number
    // in the table, the second a text that belongs to the establishment.
    virtual void ModifierNumeroRNE(TNumero<TXiEtablissement> ANumeroEtablissement,
                                   const QString& ANumeroRNE) = 0;
    // The postal code is text, which keeps a leading zero: "01000" would become 1000 as an
    // integer.
    virtual void ModifierCP(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& ACodePostal) = 0;
    // The town is free text here. A company's town, in IServiceEntreprise::ModifierVille, is
    // instead the number of a row of the places table, so a value cannot be carried straight from
    // one to the other.
    virtual void ModifierVille(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& AVille) = 0;
    virtual void ModifierTelSecretariat(TNumero<TXiEtablissement> ANumeroEtablissement,
                                        const QString& ATelSecretariat) = 0;
    virtual void ModifierFax(TNumero<TXiEtablissement> ANumeroEtablissement, const QString& AFax) = 0;
    virtual void ModifierOrigineConstruction(TNumero<TXiEtablissement> ANumeroEtablissement,
                                             TypeOrigineConstruction AOrigineConstruction) = 0;
    // The folder where the server writes the establishment's automatic export: the
    // administrator's, under the data folder or the base file's folder.
    virtual void ModifierCheminExportSemravel(TNumero<TXiEtablissement> ANumeroEtablissement,
                                              const QString& ACheminExportSemravel) = 0;
    virtual void ModifierNumeroHebergement(TNumero<TXiEtablissement> ANumeroEtablissement,
                                           const QString& ANumeroHebergement) = 0;
};
// In Creer's entry "ANumeroRNE" is the text and "out ANumeroCree" the row number that comes back;
// the later entries begin with "ANumeroEtablissement", which takes that number.
ORV_INTERFACE_HORS_LIGNE(
    IServiceEtablissement, nullptr, ORV_METHODE(Creer, "ARangEtablissement", "ANumeroRNE", "out ANumeroCree"),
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
// The two ends of a place travel by their names.
ORV_ENUMERATION(TypePositionPlage, "H_Debut", "H_Fin");
// The hour labels at the start and end of each place of the day and where they show.
struct IServiceLibelleHeure : virtual IInterface {
    ORV_INTERFACE_ID("{CD0B359F-5476-4F45-80D4-4CC031882542}");
    static constexpr int32_t NombreMethodes = 10;
    using B = TBooleanDynArray;
    using P = TypePositionPlage;
    // Changes the label at one end of one place. The end of a place and the start of the next are
    // addressed separately, so a time shared by both takes two calls.
    virtual void ModifierHoraire(P APosition, int32_t APlace, const QString& AHoraire) = 0;
    // Four flags exist for each end of a place: screen or print, for Tarquo or for Planning, one
    // method apiece. With two ends that makes eight flags for a place, and setting one says
    // nothing about the seven others.
    virtual void ModifierVisibleEcranTarquo(P APosition, int32_t APlace, bool AVisible) = 0;
    virtual void ModifierVisibleImpressionTarquo(P APosition, int32_t APlace, bool AVisible) = 0;
    virtual void ModifierVisibleEcranPlanning(P APosition, int32_t APlace, bool AVisible) = 0;
    virtual void ModifierVisibleImpressionPlanning(P APosition, int32_t APlace, bool AVisible) = 0;
    // Carries the places, the start labels and the end labels as separate arrays, not as records.
    // Nothing in the types ties their lengths together, so build the three in one pass from the
    // same list of places.
    virtual void ModifierTableauHoraire(const TIntegerDynArray& ATableauPlaces,
                                        const TDynArray<QString>& ATableauHorairesDebut,
                                        const TDynArray<QString>& ATableauHorairesFin) = 0;
    // The start flag of each listed place, and the end flag of the place before each
    // listed place after the first (see the service).
    virtual void ModifierTableauVisibleEcranTarquo(const TIntegerDynArray& ATableauPlaces,
                                                   const B& ATableauVisiblesDebut,
                                                   const B& ATableauVisiblesFin) = 0;
    // The same arrays as in the screen form above. Under the rule stated there, the places 3, 4, 5
    // give start flags to 3, 4 and 5 and end flags to 3 and 4. The places 3 and 6 give an end flag
    // to 5, which is not in the list, so gaps in the list have a visible effect.
    virtual void ModifierTableauVisibleImpressionTarquo(const TIntegerDynArray& ATableauPlaces,
                                                        const B& ATableauVisiblesDebut,
                                                        const B& ATableauVisiblesFin) = 0;
    virtual void ModifierTableauVisibleEcranPlanning(const TIntegerDynArray& ATableauPlaces,
                                                     const B& ATableauVisiblesDebut,
                                                     const B& ATableauVisiblesFin) = 0;
    virtual void ModifierTableauVisibleImpressionPlanning(const TIntegerDynArray& ATableauPlaces,
                                                          const B& ATableauVisiblesDebut,
                                                          const B& ATableauVisiblesFin) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceLibelleHeure, nullptr,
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
    ORV_INTERFACE_ID("{47AA8B82-B110-4DCE-BA9C-756445397080}");
    static constexpr int32_t NombreMethodes = 6;
    virtual void CreerSurModele(TypeLienParente& ALienParente, TNumero<TXiLienParente>& ANumeroCree) = 0;
    virtual void Creer(const QString& ALibelle, TNumero<TXiLienParente>& ANumeroCree) = 0;
    // Writes a whole record over the link, so start from the stored values if just one field is to
    // change. For the label alone, ModifierLibelle spares the caller that.
    virtual void Modifier(TNumero<TXiLienParente> ANumeroLienParente, TypeLienParente& ALienParente) = 0;
    virtual void ModifierLibelle(TNumero<TXiLienParente> ANumeroLienParente, const QString& ALibelle) = 0;
    // The relations that name it lose it first.
    virtual void Supprimer(TNumero<TXiLienParente> ANumeroLienParente) = 0;
    // Relations that name a deleted link remain and lose their qualifier, so what has to be
    // watched here is lost detail rather than lost relations.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiLienParente>& ATableauLiensParente,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceLienParente, nullptr,
                         ORV_METHODE(CreerSurModele, "ALienParente", "out ANumeroCree"),
                         ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroLienParente", "ALienParente"),
                         ORV_METHODE(ModifierLibelle, "ANumeroLienParente", "ALibelle"),
                         ORV_METHODE(Supprimer, "ANumeroLienParente"),
                         ORV_METHODE(SupprimerTableau, "ATableauLiensParente", "AOption"));
// The places (towns) of addresses and births, each in a country or none.
struct IServiceLieu : virtual IInterface {
    ORV_INTERFACE_ID("{0563B111-8A78-4063-97FD-7126BEBDF7D4}");
    static constexpr int32_t NombreMethodes = 5;
    // The country comes second, before the number that is returned. It has its own number type,
    // TNumero<TXiPays>, and has to exist beforehand, made by IServicePays::Creer, unless the place
    // is to have none.
    virtual void Creer(const QString& ALibelle, TNumero<TXiPays> ANumeroPays,
                       TNumero<TXiLieu>& ANumeroCree) = 0;
    virtual void ModifierLibelle(TNumero<TXiLieu> ANumeroLieu, const QString& ALibelle) = 0;
    virtual void ModifierPays(TNumero<TXiLieu> ANumeroLieu, TNumero<TXiPays> ANumeroPays) = 0;
    // The country is the one field with an array form. Labels are changed and places deleted one
    // at a time.
    virtual Ref<IResultat> ModifierPaysTableau(const TTableauNumeros<TXiLieu>& ATableauLieux,
                                               TNumero<TXiPays> ANumeroPays,
                                               TypeOptionOperationTableau AOption) = 0;
    // A place still used is refused.
    virtual void Supprimer(TNumero<TXiLieu> ANumeroLieu) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceLieu, nullptr,
                         ORV_METHODE(Creer, "ALibelle", "ANumeroPays", "out ANumeroCree"),
                         ORV_METHODE(ModifierLibelle, "ANumeroLieu", "ALibelle"),
                         ORV_METHODE(ModifierPays, "ANumeroLieu", "ANumeroPays"),
                         ORV_METHODE(ModifierPaysTableau, "ATableauLieux", "ANumeroPays", "AOption"),
                         ORV_METHODE(Supprimer, "ANumeroLieu"));
// The e-mail templates, common part: every template may be changed and deleted.
struct IServiceMailTypeCP : virtual IInterface {
    ORV_INTERFACE_ID("{154740FA-D5EC-432A-9C2C-03720BC61CDE}");
    static constexpr int32_t NombreMethodes = 4;
    // The three text setters and the deletion return an IResultat, where most setters of the other
    // services return nothing. A call that ignores the returned value may miss a refusal.
    virtual Ref<IResultat> ModifierLibelle(TNumero<TXiMailType> ANumeroMailType, const QString& ALibelle) = 0;
    virtual Ref<IResultat> ModifierObjet(TNumero<TXiMailType> ANumeroMailType, const QString& AObjet) = 0;
    virtual Ref<IResultat> ModifierTexte(TNumero<TXiMailType> ANumeroMailType, const QString& ATexte) = 0;
    virtual Ref<IResultat> Supprimer(TNumero<TXiMailType> ANumeroMailType) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceMailTypeCP, nullptr,
                         ORV_METHODE(ModifierLibelle, "ANumeroMailType", "ALibelle"),
                         ORV_METHODE(ModifierObjet, "ANumeroMailType", "AObjet"),
                         ORV_METHODE(ModifierTexte, "ANumeroMailType", "ATexte"),
                         ORV_METHODE(Supprimer, "ANumeroMailType"));
// The product's part: creation and the whole template; both make it this product's alone.
struct IServiceMailType : virtual IServiceMailTypeCP {
    ORV_INTERFACE_ID("{B39AD632-1A0F-48D9-BC6D-C7F1D9CF3F73}");
    // Two methods added to the four of the parent, so six can be called on an IServiceMailType.
    // The parent's deletion serves here as well, as this interface declares none of its own.
    static constexpr int32_t NombreMethodes = 2;
    // The number comes back by reference and the outcome by return value, so look at the result
    // before using ANumeroCree. Label, subject and text are three neighbouring strings that the
    // compiler cannot tell apart.
    virtual Ref<IResultat> Creer(TypeOrigineCreationMailType AOrigineCreation,
                                 TypeCategorieModeleMail ACategorie, const QString& ALibelle,
                                 const QString& AObjet, const QString& ATexte,
                                 TypeOptionsVisibiliteMessage AOptionsVisibilite,
                                 TNumero<TXiMailType>& ANumeroCree) = 0;
    // Takes the fields of Creer in the same order, after the template's number, and writes them
    // together. To change just the label, the subject or the text, the inherited setters avoid
    // resending the rest.
    virtual Ref<IResultat> Modifier(TNumero<TXiMailType> ANumeroMailType,
                                    TypeOrigineCreationMailType AOrigineCreation,
                                    TypeCategorieModeleMail ACategorie, const QString& ALibelle,
                                    const QString& AObjet, const QString& ATexte,
                                    TypeOptionsVisibiliteMessage AOptionsVisibilite) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceMailType, &orvDescInterface(static_cast<IServiceMailTypeCP*>(nullptr)),
    ORV_METHODE(Creer, "AOrigineCreation", "ACategorie", "ALibelle", "AObjet", "ATexte", "AOptionsVisibilite", "out ANumeroCree"),
    ORV_METHODE(Modifier, "ANumeroMailType", "AOrigineCreation", "ACategorie", "ALibelle", "AObjet", "ATexte", "AOptionsVisibilite"));
// clang-format on
// The admission modes of students; a label keeps its first 60 characters.
struct IServiceModaliteAdmission : virtual IInterface {
    ORV_INTERFACE_ID("{75F9AD60-E068-439A-9390-32176A29EC57}");
    static constexpr int32_t NombreMethodes = 3;
    // A label of 70 characters is kept as its first 60. Two long labels that share those 60 become
    // indistinguishable, so shorten before looking for duplicates.
    virtual void Creer(const QString& ALibelle, TNumero<TXiModaliteAdmission>& ANumeroCree) = 0;
    virtual void ModifierLibelle(TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission,
                                 const QString& ALibelleModalite) = 0;
    // The students who have it lose it first.
    virtual void Supprimer(TNumero<TXiModaliteAdmission> ANumeroModaliteAdmission) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceModaliteAdmission, nullptr,
                         ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
                         ORV_METHODE(ModifierLibelle, "ANumeroModaliteAdmission", "ALibelleModalite"),
                         ORV_METHODE(Supprimer, "ANumeroModaliteAdmission"));
// The users' own wording of labels and whether it replaces the standard one.
struct IServiceModificationTraduction : virtual IInterface {
    ORV_INTERFACE_ID("{4BF6ADD6-EA27-4D98-9172-424D0EB5368F}");
    static constexpr int32_t NombreMethodes = 2;
    // Switches the use of the wording without sending any. The pairs themselves are handled by the
    // other method, so the two settings can be changed independently.
    virtual void ModifierAvecRemplacement(bool AAvecRemplacement) = 0;
    // At most eight pairs; a key equal to the filler marker ends the list. An empty
    // translation removes its key.
    virtual void ModifierOuAjouterTraductions(const TDynArray<QString>& AClef,
                                              const TDynArray<QString>& AValeur) = 0;
};
// Keys and translations are two arrays matched by index. With the limit of eight pairs per call,
// twenty changes take three calls of 8, 8 and 4 pairs. A shorter batch can be ended by the filler
// marker.
ORV_INTERFACE_HORS_LIGNE(IServiceModificationTraduction, nullptr,
                         ORV_METHODE(ModifierAvecRemplacement, "AAvecRemplacement"),
                         ORV_METHODE(ModifierOuAjouterTraductions, "AClef", "AValeur"));
// The countries of addresses, nationalities and places.
struct IServicePays : virtual IInterface {
    ORV_INTERFACE_ID("{15B164AB-976E-43F3-A412-CD2221F87899}");
    static constexpr int32_t NombreMethodes = 5;
    // Name, nationality and code are three strings in a row, with no type to tell them apart. The
    // setters below change them one by one.
    virtual void Creer(const QString& ANom, const QString& ANationalite, const QString& ACode,
                       TNumero<TXiPays>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiPays> ANumeroPays, const QString& ANomPays) = 0;
    virtual void ModifierNationalite(TNumero<TXiPays> ANumeroPays, const QString& ANationalitePays) = 0;
    virtual void ModifierCode(TNumero<TXiPays> ANumeroPays, const QString& ACodePays) = 0;
    // A country still used is refused.
    virtual void Supprimer(TNumero<TXiPays> ANumeroPays) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServicePays, nullptr,
                         ORV_METHODE(Creer, "ANom", "ANationalite", "ACode", "out ANumeroCree"),
                         ORV_METHODE(ModifierNom, "ANumeroPays", "ANomPays"),
                         ORV_METHODE(ModifierNationalite, "ANumeroPays", "ANationalitePays"),
                         ORV_METHODE(ModifierCode, "ANumeroPays", "ACodePays"),
                         ORV_METHODE(Supprimer, "ANumeroPays"));
// The provinces of addresses.
struct IServiceProvince : virtual IInterface {
    ORV_INTERFACE_ID("{718E1DA2-3071-4B38-BEEA-DC3E90ADA3CF}");
    static constexpr int32_t NombreMethodes = 3;
    // Takes a name and no country: nothing in this interface ties a province to one.
    virtual void Creer(const QString& ANom, TNumero<TXiProvince>& ANumeroCree) = 0;
    virtual void Modifier(TNumero<TXiProvince> ANumeroProvince, const QString& ANomProvince) = 0;
    // A province still used is refused.
    virtual void Supprimer(TNumero<TXiProvince> ANumeroProvince) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceProvince, nullptr, ORV_METHODE(Creer, "ANom", "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroProvince", "ANomProvince"),
                         ORV_METHODE(Supprimer, "ANumeroProvince"));
// The guardians' professions.
struct IServiceProfession : virtual IInterface {
    ORV_INTERFACE_ID("{ECBA8CB8-65D7-4AE7-8FA6-DB45B9BC98E7}");
    static constexpr int32_t NombreMethodes = 5;
    virtual void CreerSurModele(TypeProfession& AProfession, TNumero<TXiProfession>& ANumeroCree) = 0;
    virtual void Creer(const QString& ALibelle, TNumero<TXiProfession>& ANumeroCree) = 0;
    virtual void ModifierLibelle(TNumero<TXiProfession> ANumeroProfession, const QString& ALibelle) = 0;
    // The guardians who have it lose it first.
    virtual void Supprimer(TNumero<TXiProfession> ANumeroProfession) = 0;
    // Guardians who have one of the listed professions are left without it. Save the assignments
    // first if the professions are deleted in order to be made again, because new rows come with
    // numbers of their own.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiProfession>& ATableauProfessions,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceProfession, nullptr,
                         ORV_METHODE(CreerSurModele, "AProfession", "out ANumeroCree"),
                         ORV_METHODE(Creer, "ALibelle", "out ANumeroCree"),
                         ORV_METHODE(ModifierLibelle, "ANumeroProfession", "ALibelle"),
                         ORV_METHODE(Supprimer, "ANumeroProfession"),
                         ORV_METHODE(SupprimerTableau, "ATableauProfessions", "AOption"));
// The subjects of the planning: their fields, their daily and weekly maxima, and their
// deletion with everything that names them.
struct IServiceMatiere : virtual IInterface {
    ORV_INTERFACE_ID("{732C38A1-BD26-4647-B21C-B8E4D4F44771}");
    static constexpr int32_t NombreMethodes = 21;
    // Code first, then label, the opposite of IServiceCursus::Creer. The colour is part of the
    // creation; the hour maxima, the coefficient and the publication flag are set afterwards.
    virtual void Creer(const QString& ACode, const QString& ALibelle, TColor ACouleur,
                       TNumero<TXiMatiere>& ANumeroCree) = 0;
    // Writes six fields in one call, those an import provides, so all six have to be supplied even
    // if one changes. The colour, the coefficient, the publication flag and the owner are not
    // among them and need their own setters. The two maxima are neighbouring integers, the day
    // before the week.
    virtual void ModifierChampsImportation(TNumero<TXiMatiere> ANumeroMatiere, const QString& ACode,
                                           const QString& ALibelle, const QString& ALibelleLong,
                                           int32_t AMaxHeuresJour, int32_t AMaxHeuresHebdo,
                                           const QString& AIdentifiant) = 0;
    virtual void ModifierCode(TNumero<TXiMatiere> ANumeroMatiere, const QString& ACode) = 0;
    virtual void ModifierLibelle(TNumero<TXiMatiere> ANumeroMatiere, const QString& ALibelle) = 0;
    virtual void ModifierNomComplet(TNumero<TXiMatiere> ANumeroMatiere, const QString& ANomComplet) = 0;
    virtual void ModifierIdentifiant(TNumero<TXiMatiere> ANumeroMatiere, const QString& AIdentifiant) = 0;
    virtual void ModifierCoeff(TNumero<TXiMatiere> ANumeroMatiere, uint32_t ACoeff) = 0;
    // The array form of ModifierMaxHeuresJour. The short name differs by a single letter from
    // ModifierMHHDuTableau, which sets the weekly maximum, and the signatures differ by the
    // argument's name alone, so check the letter.
    virtual Ref<IResultat> ModifierMHJDuTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                int32_t AMaxHeuresJour,
                                                TypeOptionOperationTableau AOption) = 0;
    virtual Ref<IResultat> ModifierMHHDuTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                int32_t AMaxHeuresHebdo,
                                                TypeOptionOperationTableau AOption) = 0;
    // The daily and the weekly maximum are sent by separate calls, so the pair may be out of step
    // between them. When raising both, send the week first; when lowering both, the day.
    virtual void ModifierMaxHeuresJour(TNumero<TXiMatiere> ANumeroMatiere, int32_t AMaxHeuresJour) = 0;
    virtual void ModifierMaxHeuresHebdo(TNumero<TXiMatiere> ANumeroMatiere, int32_t AMaxHeuresHebdo) = 0;
    virtual void ModifierCouleur(TNumero<TXiMatiere> ANumeroMatiere, TColor ACouleur) = 0;
    virtual Ref<IResultat> ModifierCouleurTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                  TColor ACouleur, TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierPublication(TNumero<TXiMatiere> ANumeroMatiere, bool AEstPublie) = 0;
    virtual Ref<IResultat> ModifierPublicationTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                      bool AEstPublie,
                                                      TypeOptionOperationTableau AOption) = 0;
    // The flag is negative: true means that the subject may not be printed. ModifierPublication
    // works the other way round, with true for published, so the two cannot share one value.
    virtual void ModifierNonImprimable(TNumero<TXiMatiere> ANumeroMatiere, bool ANonImprimable) = 0;
    virtual void ModifierProprio(TNumero<TXiMatiere> ANumeroMatiere,
                                 TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) = 0;
    virtual Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                  TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                                  TypeOptionOperationTableau AOption) = 0;
    // Clears the identifiers of the listed subjects, which is why no value is taken. There is no
    // single form, so for one subject pass an array of one.
    virtual Ref<IResultat> EffacerIdentifiantTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                                     TypeOptionOperationTableau AOption) = 0;
    // Even the single deletion returns an IResultat, unlike Supprimer in most of the services
    // here. As the deletion reaches whatever names the subject, confirm with the user before the
    // call rather than after.
    virtual Ref<IResultat> Supprimer(TNumero<TXiMatiere> ANumeroMatiere) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(
    IServiceMatiere, nullptr, ORV_METHODE(Creer, "ACode", "ALibelle", "ACouleur", "out ANumeroCree"),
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
    ORV_METHODE(Supprimer, "ANumeroMatiere"), ORV_METHODE(SupprimerTableau, "ATableauMatieres", "AOption"));
// Pairs of subjects that may not be taught at once, stored in both orders; a subject
// incompatible with itself has one row.
struct IServiceIncompatibiliteMatieres : virtual IInterface {
    ORV_INTERFACE_ID("{DAA6029B-94C2-4E98-9BAA-05CF80CC1E4A}");
    static constexpr int32_t NombreMethodes = 4;
    // Declaring subjects 3 and 7 incompatible gives two rows, 3 with 7 and 7 with 3, but a single
    // number comes back. For subject 5 with itself there is one row. A count of rows is therefore
    // not a count of pairs.
    virtual void Creer(TNumero<TXiMatiere> ANumeroMatiere1, TNumero<TXiMatiere> ANumeroMatiere2,
                       TNumero<TXiRelationMatieres>& ANumeroCree) = 0;
    // Works from the two subjects, so the caller needs no relation number. It suits code that
    // knows the pair; Supprimer below serves code that starts from a row.
    virtual void RendreCompatible(TNumero<TXiMatiere> ANumeroMatiere1,
                                  TNumero<TXiMatiere> ANumeroMatiere2) = 0;
    virtual void Supprimer(TNumero<TXiRelationMatieres> ANumeroRelationMatieres) = 0;
    virtual Ref<IResultat> SupprimerTableau(
        const TTableauNumeros<TXiRelationMatieres>& ATableauIncompatibiliteMatieres,
        TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceIncompatibiliteMatieres, nullptr,
                         ORV_METHODE(Creer, "ANumeroMatiere1", "ANumeroMatiere2", "out ANumeroCree"),
                         ORV_METHODE(RendreCompatible, "ANumeroMatiere1", "ANumeroMatiere2"),
                         ORV_METHODE(Supprimer, "ANumeroRelationMatieres"),
                         ORV_METHODE(SupprimerTableau, "ATableauIncompatibiliteMatieres", "AOption"));
// A resource's teaching programmes and the teaching services they are associated with.
struct IServiceProgramme : virtual IInterface {
    ORV_INTERFACE_ID("{37AC7B7E-5814-48FB-9FA4-05690717C132}");
    static constexpr int32_t NombreMethodes = 6;
    // A programme is made for one resource, and no method here moves it to another. ModifierNom
    // changes the name alone.
    virtual void Creer(TNumero<TXiRessource> ANumeroRessource, const QString& ANom,
                       TNumero<TXiProgramme>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiProgramme> ANumeroProgramme, const QString& ANomProgramme) = 0;
    // The only deletion offered: a single programme is deleted by passing an array of one.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiProgramme>& ATableauProgrammes,
                                            TypeOptionOperationTableau AOption) = 0;
    // The two arrays, resources then teachers, have the same type, since teachers are numbered as
    // resources too. Exchanging them compiles, so mind the order. The subject is a single number:
    // the call describes one service.
    virtual void AssocierUnService(TNumero<TXiProgramme> ANumeroProgramme,
                                   const TTableauNumeros<TXiRessource>& ATableauRessource,
                                   const TTableauNumeros<TXiRessource>& ATableauProf,
                                   TNumero<TXiMatiere> ANumeroMatiere) = 0;
    // Takes every subject and resource association off the programme.
    virtual void EnleverLeServiceAssocie(TNumero<TXiProgramme> ANumeroProgramme) = 0;
    virtual void EnleverLeServiceAssocieI(uint32_t AIdentRPR) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceProgramme, nullptr,
                         ORV_METHODE(Creer, "ANumeroRessource", "ANom", "out ANumeroCree"),
                         ORV_METHODE(ModifierNom, "ANumeroProgramme", "ANomProgramme"),
                         ORV_METHODE(SupprimerTableau, "ATableauProgrammes", "AOption"),
                         ORV_METHODE(AssocierUnService, "ANumeroProgramme", "ATableauRessource",
                                     "ATableauProf", "ANumeroMatiere"),
                         ORV_METHODE(EnleverLeServiceAssocie, "ANumeroProgramme"),
                         ORV_METHODE(EnleverLeServiceAssocieI, "AIdentRPR"));
// The ordered contents of a programme, ranked 1, 2, 3... as long as they are made and
// deleted here.
struct IServiceProgrammeContenu : virtual IInterface {
    ORV_INTERFACE_ID("{8F0611F7-7E3C-44F9-9874-52713F1D2D4E}");
    static constexpr int32_t NombreMethodes = 7;
    virtual void Creer(TNumero<TXiProgramme> ANumeroProgramme, const QString& ANom,
                       TNumero<TXiProgrammeContenu>& ANumeroCree) = 0;
    // Makes ANombre contents in one call from the same ATexte and returns their numbers together.
    // The ranks are not asked for: a programme with 3 contents that receives 2 more goes on to
    // rank 5.
    virtual void CreerXNouveaux(TNumero<TXiProgramme> ANumeroProgramme, uint32_t ANombre,
                                const QString& ATexte,
                                TTableauNumeros<TXiProgrammeContenu>& ANumerosCrees) = 0;
    virtual void ModifierNom(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                             const QString& ANomProgrammeContenu) = 0;
    virtual void ModifierDescription(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                                     const QString& ADescriptionProgrammeContenu) = 0;
    // The one method that takes a rank from the caller; creation and deletion look after the ranks
    // themselves. The sequence 1, 2, 3 is thus no longer assured once this has been called, and
    // code that reads the contents should sort by rank, not compute it.
    virtual void ModifierNoOrdre(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                                 int32_t ANoOrdreProgrammeContenu, bool AAvecInversion) = 0;
    virtual void ModifierNbSeance(TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                                  int32_t ANbSeanceProgrammeContenu) = 0;
    // No single form exists: pass an array of one. Deletion closes the gap, so after rank 2 of 4
    // is deleted the ranks are 1, 2, 3, and ranks remembered from before no longer point to the
    // same contents.
    virtual Ref<IResultat> SupprimerTableau(
        const TTableauNumeros<TXiProgrammeContenu>& ATableauProgrammeContenus,
        TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(
    IServiceProgrammeContenu, nullptr, ORV_METHODE(Creer, "ANumeroProgramme", "ANom", "out ANumeroCree"),
    ORV_METHODE(CreerXNouveaux, "ANumeroProgramme", "ANombre", "ATexte", "out ANumerosCrees"),
    ORV_METHODE(ModifierNom, "ANumeroProgrammeContenu", "ANomProgrammeContenu"),
    ORV_METHODE(ModifierDescription, "ANumeroProgrammeContenu", "ADescriptionProgrammeContenu"),
    ORV_METHODE(ModifierNoOrdre, "ANumeroProgrammeContenu", "ANoOrdreProgrammeContenu", "AAvecInversion"),
    ORV_METHODE(ModifierNbSeance, "ANumeroProgrammeContenu", "ANbSeanceProgrammeContenu"),
    ORV_METHODE(SupprimerTableau, "ATableauProgrammeContenus", "AOption"));
// The verification of the whole base on request: the table verifier, then the course
// checks; the repaired courses that still exist, ascending; the report of the last run
// written to the base's log file.
struct IServiceTests : virtual IInterface {
    ORV_INTERFACE_ID("{3C4B55D5-83D4-4CD4-953D-C3B6F196EA89}");
    static constexpr int32_t NombreMethodes = 2;
    // Everything comes back through references: the repaired courses and a bool, while the method
    // itself returns void. The list leaves out repaired courses that have since been deleted, so
    // an empty list does not prove that nothing was repaired.
    virtual void VerifierBase(TypeGenreVerification AGenreVerification,
                              TTableauNumeros<TXiCours>& ATableauCoursRepares, bool& AResult) = 0;
    // Takes no argument and writes about the last run, so call VerifierBase first. A second run in
    // between replaces the one reported on.
    virtual void EcrireInfosVerificationsBase() = 0;
};
// Two "out " entries for one method: the list and the bool. Despite its name, "AResult" is an
// ordinary argument in third place and not the return value.
ORV_INTERFACE_HORS_LIGNE(IServiceTests, nullptr,
                         ORV_METHODE(VerifierBase, "AGenreVerification", "out ATableauCoursRepares",
                                     "out AResult"),
                         ORV_METHODE(EcrireInfosVerificationsBase));

// Companies hosting internships and their contact person; the functions held there.
struct IServiceEntreprise : virtual IInterface {
    ORV_INTERFACE_ID("{3211DB19-9C77-4213-9246-52F2CF091A7B}");
    static constexpr int32_t NombreMethodes = 27;
    using N = TNumero<TXiEntreprise>;
    using T = TTableauNumeros<TXiEntreprise>;
    using S = const QString&;
    // A company starts with a name alone; the other fields have a setter each. N, T and S are
    // aliases local to this struct, for the company's number, an array of such numbers and a
    // constant string reference.
    virtual void Creer(S ANom, N& ANumeroCree) = 0;
    virtual void Supprimer(N ANumeroEntreprise) = 0;
    virtual Ref<IResultat> SupprimerTableau(const T& ATableauEntreprises,
                                            TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierNom(N ANumeroEntreprise, S ANom) = 0;
    // The address is four separate lines, each written by its own call. To replace a four-line
    // address with a shorter one, also send empty strings for the lines left over, or the old ones
    // remain.
    virtual void ModifierAdresse1(N ANumeroEntreprise, S AAdresse1) = 0;
    virtual void ModifierAdresse2(N ANumeroEntreprise, S AAdresse2) = 0;
    virtual void ModifierAdresse3(N ANumeroEntreprise, S AAdresse3) = 0;
    virtual void ModifierAdresse4(N ANumeroEntreprise, S AAdresse4) = 0;
    virtual void ModifierCodePostal(N ANumeroEntreprise, S ACodePostal) = 0;
    // Despite its name, AVille is the number of a row of the places table and not a text. The
    // place has to exist first, through IServiceLieu::Creer if need be.
    virtual void ModifierVille(N ANumeroEntreprise, TNumero<TXiLieu> AVille) = 0;
    virtual void ModifierPays(N ANumeroEntreprise, TNumero<TXiPays> ANumeroPays) = 0;
    virtual void ModifierProvince(N ANumeroEntreprise, TNumero<TXiProvince> ANumeroProvince) = 0;
    virtual void ModifierTelephoneFixe(N ANumeroEntreprise, S ATelephoneFixe) = 0;
    // A mobile number is stored in two parts, the prefix here and the rest in the next method,
    // whereas the landline is one string. Changing a number to one from another country takes both
    // calls.
    virtual void ModifierTelephonePortableIndicatif(N ANumeroEntreprise, S ATelephonePortableIndicatif) = 0;
    virtual void ModifierTelephonePortableNumero(N ANumeroEntreprise, S ATelephonePortableNumero) = 0;
    virtual void ModifierFax(N ANumeroEntreprise, S AFax) = 0;
    virtual void ModifierActivite(N ANumeroEntreprise, TNumero<TXiActiviteEntreprise> ANumeroActivite) = 0;
    virtual void ModifierAPE(N ANumeroEntreprise, S AAPE) = 0;
    // From here to the end the setters concern the company's contact person, whose details are
    // held on the company itself. They are not a row of IServiceMaitreDeStage, so a person who
    // plays both parts is updated in both places.
    virtual void ModifierCiviliteResponsable(N ANumeroEntreprise,
                                             TNumero<TXiCivilite> ANumeroCiviliteResponsable) = 0;
    virtual void ModifierNomResponsable(N ANumeroEntreprise, S ANomResponsable) = 0;
    virtual void ModifierPrenomsResponsable(N ANumeroEntreprise, S APrenomsResponsable) = 0;
    // Takes a number from the table of functions handled by IServiceFonctionDansEntreprise, the
    // same table that an internship tutor's function comes from.
    virtual void ModifierFonctionResponsable(
        N ANumeroEntreprise, TNumero<TXiFonctionDansEntreprise> ANumeroFonctionResponsable) = 0;
    virtual void ModifierEmailResponsable(N ANumeroEntreprise, S AEmailResponsable) = 0;
    virtual void ModifierTelephoneFixeResponsable(N ANumeroEntreprise, S ATelephoneFixeResponsable) = 0;
    virtual void ModifierTelephonePortableIndicatifResponsable(N ANumeroEntreprise,
                                                               S ATelephonePortableIndicatifResponsable) = 0;
    virtual void ModifierTelephonePortableNumeroResponsable(N ANumeroEntreprise,
                                                            S ATelephonePortableNumeroResponsable) = 0;
    virtual void ModifierFaxResponsable(N ANumeroEntreprise, S AFaxResponsable) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceEntreprise, nullptr,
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
    ORV_INTERFACE_ID("{2D28B893-1F44-4D9E-9A5F-F0B51AFE2C0E}");
    // Three methods. The functions made here serve both
    // IServiceEntreprise::ModifierFonctionResponsable and IServiceMaitreDeStage::ModifierFonction,
    // so renaming one shows for contacts and tutors alike.
    static constexpr int32_t NombreMethodes = 3;
    using N = TNumero<TXiFonctionDansEntreprise>;
    virtual void Ajouter(const QString& ANom, N& ANumeroCree) = 0;
    virtual void Modifier(N ANumeroFonctionDansEntreprise, const QString& ANom) = 0;
    virtual void Supprimer(N ANumeroFonctionDansEntreprise) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceFonctionDansEntreprise, nullptr,
                         ORV_METHODE(Ajouter, "ANom", "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroFonctionDansEntreprise", "ANom"),
                         ORV_METHODE(Supprimer, "ANumeroFonctionDansEntreprise"));
// The people of host companies who supervise internships.
struct IServiceMaitreDeStage : virtual IInterface {
    ORV_INTERFACE_ID("{68487AD3-7ECE-4BA3-A119-D017D65BB2B0}");
    static constexpr int32_t NombreMethodes = 13;
    using N = TNumero<TXiMaitreDeStage>;
    using S = const QString&;
    // A tutor is made with a company from the start, so the company has to be created first.
    // Surname and first names are neighbouring strings, surname first.
    virtual void Creer(S ANom, S APrenoms, TNumero<TXiEntreprise> ANumeroEntreprise, N& ANumeroCree) = 0;
    virtual void Supprimer(N ANumeroMaitreDeStage) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiMaitreDeStage>& ATableauMaitresDeStage,
                                            TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierCivilite(N ANumeroMaitreDeStage, TNumero<TXiCivilite> ANumeroCivilite) = 0;
    virtual void ModifierNom(N ANumeroMaitreDeStage, S ANom) = 0;
    virtual void ModifierPrenoms(N ANumeroMaitreDeStage, S APrenoms) = 0;
    virtual void ModifierEmail(N ANumeroMaitreDeStage, S AEmail) = 0;
    virtual void ModifierTelephoneFixe(N ANumeroMaitreDeStage, S ATelephoneFixe) = 0;
    virtual void ModifierTelephonePortableIndicatif(N ANumeroMaitreDeStage,
                                                    S ATelephonePortableIndicatif) = 0;
    virtual void ModifierTelephonePortableNumero(N ANumeroMaitreDeStage, S ATelephonePortableNumero) = 0;
    virtual void ModifierFax(N ANumeroMaitreDeStage, S AFax) = 0;
    // Moves the tutor to another company. An internship stores its own company and tutor, set by
    // two separate methods of IServiceStage, so check the internships of this tutor after a move.
    virtual void ModifierEntreprise(N ANumeroMaitreDeStage, TNumero<TXiEntreprise> ANumeroEntreprise) = 0;
    virtual void ModifierFonction(N ANumeroMaitreDeStage,
                                  TNumero<TXiFonctionDansEntreprise> ANumeroFonction) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceMaitreDeStage, nullptr,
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
    ORV_INTERFACE_ID("{5C34327E-E48D-42EB-8EB4-EB07081CCD27}");
    static constexpr int32_t NombreMethodes = 10;
    using N = TNumero<TXiStage>;
    // The fullest of three creation methods: student, company and tutor together. The three
    // numbers have distinct types, so the signature itself shows which is which. The dates and the
    // subject are still to be given by ModifierDates and ModifierSujet.
    virtual void CreerStage(TNumero<TXiEleve> ANumeroEtudiant, TNumero<TXiEntreprise> ANumeroEntreprise,
                            TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage, N& ANumeroCree) = 0;
    // For an internship known by its student alone. The company and the tutor are added later
    // through ModifierEntreprise and ModifierMaitreDeStage, when they are settled.
    virtual void CreerStageEtudiant(TNumero<TXiEleve> ANumeroEtudiant, N& ANumeroCree) = 0;
    virtual void CreerStageEtudiantEntreprise(TNumero<TXiEleve> ANumeroEtudiant,
                                              TNumero<TXiEntreprise> ANumeroEntreprise, N& ANumeroCree) = 0;
    virtual void Supprimer(N ANumeroStage) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiStage>& ATableauStage,
                                            TypeOptionOperationTableau AOption) = 0;
    virtual void ModifierEtudiant(N ANumeroStage, TNumero<TXiEleve> ANumeroEtudiant) = 0;
    // Takes a list, so an internship may be split into several periods. There is no method to add
    // or remove one: to change a range, send the complete list with the others in it.
    virtual void ModifierDates(N ANumeroStage, const TIntervalDatetimeDynArray& ADates) = 0;
    // Sets the company and says nothing of the tutor. When an internship moves to another company,
    // follow with ModifierMaitreDeStage so that the tutor matches.
    virtual void ModifierEntreprise(N ANumeroStage, TNumero<TXiEntreprise> ANumeroEntreprise) = 0;
    virtual void ModifierMaitreDeStage(N ANumeroStage, TNumero<TXiMaitreDeStage> ANumeroMaitreDeStage) = 0;
    virtual void ModifierSujet(N ANumeroStage, const QString& ASujet) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceStage, nullptr,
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
    ORV_INTERFACE_ID("{F8DB0E44-8DD3-4447-A494-87C2F3E0A4D6}");
    static constexpr int32_t NombreMethodes = 6;
    virtual void Creer(const QString& ANom, TColor ACouleur, TNumero<TXiSite>& ANumeroCree) = 0;
    virtual void ModifierNom(TNumero<TXiSite> ANumeroSite, const QString& ANom) = 0;
    // No flag: a site is made the default by designating it, and the default leaves it when
    // another is designated. The call offers no way to have none.
    virtual void ModifierParDefaut(TNumero<TXiSite> ANumeroSite) = 0;
    virtual void ModifierCouleur(TNumero<TXiSite> ANumeroSite, TColor ACouleur) = 0;
    // Takes the number of a travel-time row, a TNumero<TXiTrajetSite>, and not two sites. No
    // method here creates such a row or finds it for a pair of sites, so the caller must already
    // have its number.
    virtual void ModifierDureeTrajet(TNumero<TXiTrajetSite> ANumeroTrajetSite, int32_t ADureeTrajet) = 0;
    virtual void Supprimer(TNumero<TXiSite> ANumeroSite) = 0;
};
// Five entries act on a site and one, ModifierDureeTrajet, on a travel-time row, whose argument is
// therefore "ANumeroTrajetSite". As in the other descriptors, the six entries follow the
// declaration order and NombreMethodes.
ORV_INTERFACE_HORS_LIGNE(IServiceSite, nullptr, ORV_METHODE(Creer, "ANom", "ACouleur", "out ANumeroCree"),
                         ORV_METHODE(ModifierNom, "ANumeroSite", "ANom"),
                         ORV_METHODE(ModifierParDefaut, "ANumeroSite"),
                         ORV_METHODE(ModifierCouleur, "ANumeroSite", "ACouleur"),
                         ORV_METHODE(ModifierDureeTrajet, "ANumeroTrajetSite", "ADureeTrajet"),
                         ORV_METHODE(Supprimer, "ANumeroSite"));

}  // namespace orv
