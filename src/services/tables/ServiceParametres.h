// The services of four parameter blocks of a base: the sites, the teacher statutes, the
// default unavailabilities and the scheduled tasks. Each method forwards its values to
// the block's setter, which records the change and tells the block's subscribers. The
// configuration block's service and the time service have files of their own.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TParametresIndispoParDefaut;
class TParametresSite;
class TParametresStatutProfesseur;
class TParametresTaches;

// "Droits insuffisants" unless the caller is an administrator. A call made where no users
// base names anybody (ident 0) holds every right, as for the other rights.
void ExigerAdministrateur(const TypeAppelant& AAppelant);
// A folder (and the file in it, when named) where the server will write on its own: the
// administrator's, and inside the data folder or the base file's folder as ABloc confines
// them (otherwise refused with the place and those folders). An empty folder passes.
void ExigerEmplacementEcriture(const TypeAppelant& AAppelant, TParametresTaches* ABloc,
                               const QString& ARepertoire, const QString& ANomFichier = {});

// Every method of these services refuses a caller of the consultation profile ("Droits
// insuffisants"): a block is the whole base's and no finer right guards it.

class TServiceParametresIndispoParDefaut : public TServiceOV,
                                           public virtual IServiceParametresIndispoParDefaut {
    ORV_INTERFACES(TServiceOV, IServiceParametresIndispoParDefaut)
public:
    // The base must hold the block.
    TServiceParametresIndispoParDefaut(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                       TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;
    void ModifierIndispoParDefaut(TypeGenreRessourceEx AGenreRessourceEx,
                                  const TIntegerDynArray& ATableauPlacesIndispo,
                                  const TIntegerDynArray& ATableauPlacesVoeu) override;

private:
    TParametresIndispoParDefaut* FBloc;  // not owned
};

class TServiceParametresSites : public TServiceOV, public virtual IServiceParametresSites {
    ORV_INTERFACES(TServiceOV, IServiceParametresSites)
public:
    TServiceParametresSites(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;
    void ModifierActivation(TypeGenreActivation AGenreActivation) override;
    void ModifierActivationPause(uint32_t ANumeroPause, bool AActivation) override;
    void ModifierPositionPause(uint32_t ANumeroPause, uint32_t APosition) override;
    void ModifierMaxChangementsProf(uint32_t AMaxChangement) override;
    void ModifierMaxChangementsEleves(uint32_t AMaxChangement) override;

private:
    TParametresSite* FBloc;  // not owned
};

class TServiceParametresStatutProfesseur : public TServiceOV,
                                           public virtual IServiceParametresStatutProfesseur {
    ORV_INTERFACES(TServiceOV, IServiceParametresStatutProfesseur)
public:
    TServiceParametresStatutProfesseur(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                       TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;
    void ModifierNbMoisParDefaut(int32_t ANbMois) override;
    void ModifierT3MinParDefaut(int32_t AT3Min) override;
    void ModifierCycleT1(int32_t ACycleT1) override;
    void ModifierSeuilHSS(int32_t ASeuil) override;
    void ModifierMaxHSS(int32_t ASeuil) override;
    void ModifierSeuilHSA(int32_t ASeuil) override;
    void ModifierMaxHSA(int32_t ASeuil) override;

private:
    TParametresStatutProfesseur* FBloc;  // not owned
};

// The server writes into the folders and files these settings name: every method needs
// the administrator ("Droits insuffisants"), and a folder or file name that leads out of
// the data folder and the base file's folder is refused, saying so with those folders. Names
// are stored as given (the backup and archive folders trimmed).
class TServiceParametresTaches : public TServiceOV, public virtual IServiceParametresTaches {
    ORV_INTERFACES(TServiceOV, IServiceParametresTaches)
public:
    TServiceParametresTaches(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;
    // clang-format off
    void ModifierParametresExportAutoSQL(const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, TypeFormatSpecifiqueSQL AFormat, const QString& ANomFichier, TypeEncodageFichier AEncodage) override;
    void ModifierParametresExportationSemravel(const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, TypeGestionGroupeExportVersSemravel AGestionGroupe) override;
    void ModifierParametresExportICAL(TypeGenreRessourceGrilleImp ATypeExport, const QString& ARepertoire, const QString& ANomFichier, const QString& AExtension, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle, bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique) override;
    void ModifierParametresExportASCII(TypeExportAsciiAutomatique ATypeExport, const QString& AFormat, const QString& ARepertoire, const QString& ANomFichier, const QString& AExtension, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle) override;
    void ModifierParametresImportASCII(TypeImportAsciiAutomatique ATypeImport, const QString& AFormat, const QString& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle) override;
    void ModifierParametresSauvegardeServeur(bool AActive, uint32_t AFrequence, const QString& ARepertoire, TDateTime ADateProchaine) override;
    void ModifierParametresArchivageServeur(bool AActive, TDateTime AHeure, uint32_t ANombreArchives, const QString& ARepertoire, TDateTime ADateProchaine, bool AAvecFichierExterne) override;
    // clang-format on

private:
    void ExigerEmplacement(const QString& ARepertoire, const QString& ANomFichier = {}) {
        ExigerEmplacementEcriture(Appelant(), FBloc, ARepertoire, ANomFichier);
    }

    TParametresTaches* FBloc;  // not owned
};

}  // namespace orv
