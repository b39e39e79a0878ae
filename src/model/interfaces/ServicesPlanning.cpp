/*
 * Builds the constant identity rows of the service interfaces declared in the header and hands
 * them out as two read-only spans. Each row is expanded from an interface's short name and an
 * in-process flag; its GUID, method count and descriptor function come from the interface itself,
 * so they follow the declaration without being typed again. The tables are constants with static
 * storage, so the spans need no set-up call, stay valid for the program's life and give the caller
 * nothing to free.
 */
#include "model/interfaces/ServicesPlanning.h"

#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"

namespace orv {

// From Calendrier and true this makes the row "IServiceCalendrier", its IID, 8, true and the
// descriptor function; the name is both quoted and pasted, so it must be the exact suffix of a
// declared type.
#define ORV_IDENTITE_SERVICE(Nom, Getter)                                               \
    {                                                                                   \
        "IService" #Nom, IService##Nom::IID, NombreMethodesDe<IService##Nom>(), Getter, \
            &DescInterface<IService##Nom>                                               \
    }

namespace {
// Reads the count at compile time, so a row cannot disagree with its interface.
template <class I>
constexpr int32_t NombreMethodesDe() {
    // Lookup also searches base interfaces: a derived service without its own constant would
    // report its parent's count, not -1.
    if constexpr (requires { I::NombreMethodes; })
        return I::NombreMethodes;
    else
        return -1;
}

// A row's second argument becomes AvecGetter; the five false rows are served to clients only.
const TypeIdentiteInterfaceService cInterfacesServicesPlanning[] = {
    ORV_IDENTITE_SERVICE(FichierExterne, true),
    ORV_IDENTITE_SERVICE(FichierExterneServeur, false),
    ORV_IDENTITE_SERVICE(FichierParametreUtilisateur, true),
    ORV_IDENTITE_SERVICE(RapportDImport, false),
    ORV_IDENTITE_SERVICE(SourceImportAuto, true),
    ORV_IDENTITE_SERVICE(ParametresConfiguration, false),
    ORV_IDENTITE_SERVICE(ParametresSites, false),
    ORV_IDENTITE_SERVICE(ParametresStatutProfesseur, false),
    ORV_IDENTITE_SERVICE(ParametresTaches, true),
    ORV_IDENTITE_SERVICE(AbsenceEleve, true),
    ORV_IDENTITE_SERVICE(Appel, true),
    ORV_IDENTITE_SERVICE(ActiviteEntreprise, true),
    ORV_IDENTITE_SERVICE(AdministreUtilisateur, true),
    ORV_IDENTITE_SERVICE(AnnulationCours, true),
    ORV_IDENTITE_SERVICE(Calendrier, true),
    ORV_IDENTITE_SERVICE(Civilite, true),
    ORV_IDENTITE_SERVICE(Ressource, true),
    ORV_IDENTITE_SERVICE(Entete, true),
    ORV_IDENTITE_SERVICE(DemandeReservation, true),
    ORV_IDENTITE_SERVICE(GenreEtablissement, true),
    ORV_IDENTITE_SERVICE(JourFerie, true),
    ORV_IDENTITE_SERVICE(LettreType, true),
    ORV_IDENTITE_SERVICE(MotifAbsence, true),
    ORV_IDENTITE_SERVICE(MotifAnnulation, true),
    ORV_IDENTITE_SERVICE(Ponderation, true),
    ORV_IDENTITE_SERVICE(PublicationSurInternet, true),
    ORV_IDENTITE_SERVICE(SMSType, true),
    ORV_IDENTITE_SERVICE(SousFamille, true),
    ORV_IDENTITE_SERVICE(StatutProfesseur, true),
    ORV_IDENTITE_SERVICE(TypologieCours, true),
    ORV_IDENTITE_SERVICE(ParametresIndispoParDefaut, true),
    ORV_IDENTITE_SERVICE(ParametresTemps, true),
};

// IServiceClasse and IServiceCoutHoraire come last with false.
const TypeIdentiteInterfaceService cInterfacesServicesRessources[] = {
    ORV_IDENTITE_SERVICE(LettreEnvoyee, true),    ORV_IDENTITE_SERVICE(Personnel, true),
    ORV_IDENTITE_SERVICE(SMSEnvoye, true),        ORV_IDENTITE_SERVICE(CopieGroupeUtilisateur, true),
    ORV_IDENTITE_SERVICE(CopieUtilisateur, true), ORV_IDENTITE_SERVICE(Cursus, true),
    ORV_IDENTITE_SERVICE(ModeleCours, true),      ORV_IDENTITE_SERVICE(Module, true),
    ORV_IDENTITE_SERVICE(Classe, false),          ORV_IDENTITE_SERVICE(CoutHoraire, false),
};
}  // namespace

// The array converts to a span carrying its own length, so adding a row needs no count here.
std::span<const TypeIdentiteInterfaceService> InterfacesServicesPlanning() {
    return cInterfacesServicesPlanning;
}
std::span<const TypeIdentiteInterfaceService> InterfacesServicesRessources() {
    return cInterfacesServicesRessources;
}

}  // namespace orv
