/*
 * Guards and applies changes to four parameter blocks of a base. Each service fetches its block
 * once, in its constructor, through ObjetRequis and keeps the pointer; a call then checks the
 * caller and passes the values to the block's setters. Three services refuse a consultation
 * profile, while the scheduled tasks go through ExigerEmplacement, which asks for the
 * administrator and confines the place named. The checks come before the setters, so a refused
 * call leaves the block as it was. The two Exiger functions sit outside the unnamed namespace
 * because the header declares them for other services too.
 */
#include "services/tables/ServiceParametres.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/NomFichierComplet.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTaches.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

// The three %s are filled in this order: the place refused, the data folder, the base file's
// folder. A translation must keep that order.
ORV_RESOURCESTRING(ServiceParametres_RS_EmplacementNonAutorise,
                   u"Emplacement non autorisé : %s. Le serveur n'écrit que dans son dossier de données (%s) "
                   u"ou dans le dossier de la base (%s).");
// Used when the block knows no base file path, so there is no second folder to name; it takes two
// arguments instead of three.
ORV_RESOURCESTRING(
    ServiceParametres_RS_EmplacementNonAutoriseSansBase,
    u"Emplacement non autorisé : %s. Le serveur n'écrit que dans son dossier de données (%s).");

namespace {

// The refusal of a place outside the folders the server writes to: the place and those
// folders, so that the administrator can choose one (the administrator alone gets here).
[[noreturn]] void LeverEmplacementNonAutorise(TParametresTaches& ABloc, const QString& AChemin) {
    // An empty path selects the shorter message. Otherwise the folder shown is derived from the
    // base file's path, since the block gives the file and not its folder.
    const QString base = ABloc.CheminFichierBase();
    const QString message = base.isEmpty()
                                ? Format(LoadResString(ServiceParametres_RS_EmplacementNonAutoriseSansBase),
                                         {AChemin, RepertoireDonneesCourant()})
                                : Format(LoadResString(ServiceParametres_RS_EmplacementNonAutorise),
                                         {AChemin, RepertoireDonneesCourant(), TPath::Dossier(base)});
    throw ERefusService(NouveauResultat<TErreur>(message));
}

// Turns the places received from the client into the set type the block's setters take. The values
// are added as they come, with no range check here, and an empty array gives an empty set.
TypeEnsembleInteger EnsemblePlaces(const TIntegerDynArray& APlaces) {
    TypeEnsembleInteger ensemble;
    for (int32_t place : APlaces) ensemble.Add(place);
    return ensemble;
}

}  // namespace

// Ident 0 is tested first, so the authorisation level is not looked up for such a call. With ident
// 7, say, the call passes when AutorisationAppelant answers GA_Admin and is refused for another
// level.
void ExigerAdministrateur(const TypeAppelant& AAppelant) {
    ExigerDroit(AAppelant.Ident == 0 || AutorisationAppelant(AAppelant) == GA_Admin);
}

// ---- Default unavailabilities

TServiceParametresIndispoParDefaut::TServiceParametresIndispoParDefaut(
    TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FBloc(ABaseOV->ObjetRequis<TParametresIndispoParDefaut>()) {}

void TServiceParametresIndispoParDefaut::DeclarerProxies() {
    EnregistrerProxy(IServiceParametresIndispoParDefaut::IID,
                     NouveauProxyAuto<IServiceParametresIndispoParDefaut>(), 4);
}

// Replaces both sets of the kind named, the unavailable places and the wished ones. An empty array
// therefore hands the setter an empty set; it does not mean "leave unchanged".
void TServiceParametresIndispoParDefaut::ModifierIndispoParDefaut(
    TypeGenreRessourceEx AGenreRessourceEx, const TIntegerDynArray& ATableauPlacesIndispo,
    const TIntegerDynArray& ATableauPlacesVoeu) {
    // Safe form: a consultation profile is refused, as in the other services.
    ExigerAppelantNonConsultant(Appelant());
    // Two kinds have defaults: ProfesseurEx goes to the Enseignant setters and ClasseEx to the
    // Promotion setters. Another kind matches neither branch, so the call ends normally without
    // changing anything or telling the caller.
    if (AGenreRessourceEx == TypeGenreRessourceEx::ProfesseurEx) {
        FBloc->SetEnseignantIndispo(EnsemblePlaces(ATableauPlacesIndispo));
        FBloc->SetEnseignantVoeu(EnsemblePlaces(ATableauPlacesVoeu));
    } else if (AGenreRessourceEx == TypeGenreRessourceEx::ClasseEx) {
        FBloc->SetPromotionIndispo(EnsemblePlaces(ATableauPlacesIndispo));
        FBloc->SetPromotionVoeu(EnsemblePlaces(ATableauPlacesVoeu));
    }
}

// ---- Sites

TServiceParametresSites::TServiceParametresSites(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FBloc(ABaseOV->ObjetRequis<TParametresSite>()) {}

void TServiceParametresSites::DeclarerProxies() {
    EnregistrerProxy(IServiceParametresSites::IID, NouveauProxyAuto<IServiceParametresSites>(), 4);
}

void TServiceParametresSites::ModifierActivation(TypeGenreActivation AGenreActivation) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetActivation(AGenreActivation);
}

// Breaks are numbered from 1 to 3, each with a setter of its own. The right is checked before the
// number, so a consultant is refused even for break 0 or 4, which would have changed nothing.
void TServiceParametresSites::ModifierActivationPause(uint32_t ANumeroPause, bool AActivation) {
    ExigerAppelantNonConsultant(Appelant());
    switch (ANumeroPause) {
        case 1:
            FBloc->SetPause1Active(AActivation);
            break;
        case 2:
            FBloc->SetPause2Active(AActivation);
            break;
        case 3:
            FBloc->SetPause3Active(AActivation);
            break;
        default:
            break;  // no such break: nothing changes
    }
}

// Numbered as in ModifierActivationPause. The position arrives unsigned and is cast to int32_t for
// the setter: values up to 2147483647 keep their value, and no bound tied to the day's grid is
// applied here. Moving a break does not switch it on or off.
void TServiceParametresSites::ModifierPositionPause(uint32_t ANumeroPause, uint32_t APosition) {
    ExigerAppelantNonConsultant(Appelant());
    switch (ANumeroPause) {
        case 1:
            FBloc->SetPause1Position(int32_t(APosition));
            break;
        case 2:
            FBloc->SetPause2Position(int32_t(APosition));
            break;
        case 3:
            FBloc->SetPause3Position(int32_t(APosition));
            break;
        default:
            break;  // no such break: nothing changes
    }
}

// The teachers' limit is separate from the students' one below; changing one leaves the other
// alone. Both are cast to int32_t like the break positions.
void TServiceParametresSites::ModifierMaxChangementsProf(uint32_t AMaxChangement) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetMaxChangementProf(int32_t(AMaxChangement));
}

void TServiceParametresSites::ModifierMaxChangementsEleves(uint32_t AMaxChangement) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetMaxChangementEleves(int32_t(AMaxChangement));
}

// ---- Teacher statutes

TServiceParametresStatutProfesseur::TServiceParametresStatutProfesseur(
    TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FBloc(ABaseOV->ObjetRequis<TParametresStatutProfesseur>()) {}

void TServiceParametresStatutProfesseur::DeclarerProxies() {
    EnregistrerProxy(IServiceParametresStatutProfesseur::IID,
                     NouveauProxyAuto<IServiceParametresStatutProfesseur>(), 4);
}

// As in the other setters of this service, the value is passed on as given: no range is checked
// here, and a negative number is not stopped before it reaches the block.
void TServiceParametresStatutProfesseur::ModifierNbMoisParDefaut(int32_t ANbMois) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetNbMoisParDefaut(ANbMois);
}

void TServiceParametresStatutProfesseur::ModifierT3MinParDefaut(int32_t AT3Min) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetT3Min(AT3Min);
}

void TServiceParametresStatutProfesseur::ModifierCycleT1(int32_t ACycleT1) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetCycleT1(ACycleT1);
}

// The HSS threshold and maximum are written by separate calls and are not compared with each other
// here, so a client changing both makes two calls, in either order.
void TServiceParametresStatutProfesseur::ModifierSeuilHSS(int32_t ASeuil) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetSeuilHSS(ASeuil);
}

void TServiceParametresStatutProfesseur::ModifierMaxHSS(int32_t ASeuil) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetMaxHSS(ASeuil);
}

// The HSA pair works like the HSS pair, with its own two fields in the block.
void TServiceParametresStatutProfesseur::ModifierSeuilHSA(int32_t ASeuil) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetSeuilHSA(ASeuil);
}

void TServiceParametresStatutProfesseur::ModifierMaxHSA(int32_t ASeuil) {
    ExigerAppelantNonConsultant(Appelant());
    FBloc->SetMaxHSA(ASeuil);
}

// ---- Scheduled tasks

TServiceParametresTaches::TServiceParametresTaches(TListeProxiesServicesInvocables* AListe,
                                                   TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FBloc(ABaseOV->ObjetRequis<TParametresTaches>()) {}

void TServiceParametresTaches::DeclarerProxies() {
    EnregistrerProxy(IServiceParametresTaches::IID, NouveauProxyAuto<IServiceParametresTaches>(), 4);
}

// Safe form: the server writes there on its own (exports, backups, archives), so a client
// may only name places inside the data folder or the base file's folder, and only the
// administrator names them. An empty name configures nothing to write and passes.
void ExigerEmplacementEcriture(const TypeAppelant& AAppelant, TParametresTaches* ABloc,
                               const QString& ARepertoire, const QString& ANomFichier) {
    // Rights come before the place, so that a caller who is not an administrator gets the plain
    // refusal and not the message that names the server's folders.
    ExigerAdministrateur(AAppelant);
    // A folder made of spaces counts as empty. The file name must then be a bare one: "export.txt"
    // passes, while "../export.txt" and "a\b" are refused, because a separator would let the name
    // carry a folder that was never checked.
    if (ARepertoire.trimmed().isEmpty()) {
        if (!ANomFichier.isEmpty() && (ANomFichier.contains(u'/') || ANomFichier.contains(u'\\')))
            LeverEmplacementNonAutorise(*ABloc, ANomFichier);
        return;
    }
    // RepertoireConfine answers an empty string for a folder it does not accept. The trimmed text
    // is what gets examined and what the message shows.
    if (ABloc->RepertoireConfine(ARepertoire.trimmed()).isEmpty())
        LeverEmplacementNonAutorise(*ABloc, ARepertoire.trimmed());
    // An accepted folder is not enough, since the name could still climb out of it, as "../../x"
    // would; folder and name are therefore examined together, and the refusal shows the joined
    // path. Without a name the folder check suffices.
    if (!ANomFichier.isEmpty() && ABloc->FichierConfine(ARepertoire.trimmed(), ANomFichier).isEmpty())
        LeverEmplacementNonAutorise(*ABloc, TPath::Make(ARepertoire.trimmed(), ANomFichier));
}

// The place is checked even when AActif is false, because the settings are stored whole and the
// place is kept with them. The braces fill the record by position, so their order must follow its
// fields.
void TServiceParametresTaches::ModifierParametresExportAutoSQL(const QString& ARepertoire, bool AActif,
                                                               TypeFrequenceImportExport AFrequence,
                                                               TDateTime AHeure, int32_t AIntervalle,
                                                               TypeFormatSpecifiqueSQL AFormat,
                                                               const QString& ANomFichier,
                                                               TypeEncodageFichier AEncodage) {
    ExigerEmplacement(ARepertoire, ANomFichier);
    FBloc->SetExportAutoSQL(
        {ARepertoire, AActif, AFrequence, AHeure, AIntervalle, AFormat, ANomFichier, AEncodage});
}

// These settings hold no file name, so the folder alone is checked.
void TServiceParametresTaches::ModifierParametresExportationSemravel(
    const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure,
    int32_t AIntervalle, TypeGestionGroupeExportVersSemravel AGestionGroupe) {
    ExigerEmplacement(ARepertoire);
    FBloc->SetExportAutoSemravel({ARepertoire, AActif, AFrequence, AHeure, AIntervalle, AGestionGroupe});
}

// Name and extension are stored apart but checked joined, so a separator placed in the extension
// is seen as well. Nothing is inserted between them: "edt" and ".ics" are examined as "edt.ics".
void TServiceParametresTaches::ModifierParametresExportICAL(
    TypeGenreRessourceGrilleImp ATypeExport, const QString& ARepertoire, const QString& ANomFichier,
    const QString& AExtension, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure,
    int32_t AIntervalle, bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique) {
    ExigerEmplacement(ARepertoire, ANomFichier + AExtension);
    FBloc->SetExportAutoICAL(ATypeExport, {ARepertoire, ANomFichier, AExtension, AActif, AFrequence, AHeure,
                                           AIntervalle, ANomFichierAvecUID, ANomFichierAvecCleUnique});
}

// ATypeExport is passed beside the record, not inside it, and tells the setter which export the
// settings belong to. Name and extension are checked joined, as for ICAL.
void TServiceParametresTaches::ModifierParametresExportASCII(
    TypeExportAsciiAutomatique ATypeExport, const QString& AFormat, const QString& ARepertoire,
    const QString& ANomFichier, const QString& AExtension, bool AActif, TypeFrequenceImportExport AFrequence,
    TDateTime AHeure, int32_t AIntervalle) {
    ExigerEmplacement(ARepertoire, ANomFichier + AExtension);
    FBloc->SetExportAutoASCII(ATypeExport, {AFormat, ARepertoire, ANomFichier, AExtension, AActif, AFrequence,
                                            AHeure, AIntervalle});
}

// An import folder is held to the same confinement as an export folder. There is no file name to
// examine.
void TServiceParametresTaches::ModifierParametresImportASCII(TypeImportAsciiAutomatique ATypeImport,
                                                             const QString& AFormat,
                                                             const QString& ARepertoire, bool AActif,
                                                             TypeFrequenceImportExport AFrequence,
                                                             TDateTime AHeure, int32_t AIntervalle) {
    ExigerEmplacement(ARepertoire);
    FBloc->SetImportAutoASCII(ATypeImport, {AFormat, ARepertoire, AActif, AFrequence, AHeure, AIntervalle});
}

// The folder is stored trimmed, so the block keeps the very text that was checked; a folder of
// spaces is stored as an empty one.
void TServiceParametresTaches::ModifierParametresSauvegardeServeur(bool AActive, uint32_t AFrequence,
                                                                   const QString& ARepertoire,
                                                                   TDateTime ADateProchaine) {
    ExigerEmplacement(ARepertoire);
    FBloc->SetSauvegardeServeur({AActive, AFrequence, ARepertoire.trimmed(), ADateProchaine});
}

// The record's order differs from the parameters': AAvecFichierExterne comes last in the call but
// second in the braces. Both it and AActive are bool, so swapping them would still compile.
void TServiceParametresTaches::ModifierParametresArchivageServeur(bool AActive, TDateTime AHeure,
                                                                  uint32_t ANombreArchives,
                                                                  const QString& ARepertoire,
                                                                  TDateTime ADateProchaine,
                                                                  bool AAvecFichierExterne) {
    ExigerEmplacement(ARepertoire);
    FBloc->SetArchivageServeur(
        {AActive, AAvecFichierExterne, AHeure, ANombreArchives, ARepertoire.trimmed(), ADateProchaine});
}

}  // namespace orv
