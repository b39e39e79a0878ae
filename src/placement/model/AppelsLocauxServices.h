// Local calls of the resource and student services: imports, conversions, web entries and
// the verification change resources and students through the same services as the
// clients, so that every change passes their checks. Each call finds its service in the
// base's list of service proxies, calls it, and turns the outcome into a plain answer:
// any Exception (a refusal included) raised by the lookup or the call gives 0 or false
// and nothing else; other exceptions go on. An absent service answers the same way.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"

namespace orv {

class TBaseXiOV;

// Creations: the new resource's number, the resources table's cursor on it; 0 on failure,
// the cursor left where it was.
uint32_t CreerClasseParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                               const QString& ANom, uint32_t AEffectif);
uint32_t CreerGroupeParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                               const QString& ANom, uint32_t AEffectif);
uint32_t CreerOptionParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                               const QString& ANom, uint32_t ANumeroPartition, uint32_t AEffectif);
uint32_t CreerProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                                   const QString& ANom, const QString& APrenom, int32_t AApportAnnuel);
uint32_t CreerSalleParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                              const QString& ANom, uint32_t AEffectif);
uint32_t CreerTDParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ACode,
                           const QString& ANom, uint32_t ANumeroPartition, bool ACreerRelationsTDs,
                           uint32_t AEffectif);

bool ModifierRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                 TypeRessource& ARessourceModifiee);
bool ModifierNomRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                    const QString& ANom);
bool ModifierEffectifSaisiParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                     int32_t AEffectif);
bool ModifierIdentifiantRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                            uint32_t ARessource, const QString& AIdentifiant);
// True when the service's result is nil or not an error; AMessage gets its message.
bool ModifierReceptionSMSProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                              uint32_t AProfesseur, bool AReception, QString& AMessage);
bool ModifierReceptionEMAILProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                                uint32_t AProfesseur, bool AReception, QString& AMessage);
bool ModifierEmailProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                       uint32_t AProfesseur, const QString& AEmail);
bool ModifierMotDePasseProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                            uint32_t AProfesseur, const QString& AMotDePasse);
bool ModifierTelephonePortableProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                                   uint32_t AProfesseur, const QString& ATelephone);
bool ModifierTelephonePortableIndicatifProfesseurParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                                            uint32_t AProfesseur, const QString& AIndicatif);
bool ModifierIdentifiantCASParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                      const QString& AIdentifiantCAS);
bool ModifierSiteSalleParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ASalle,
                                 uint32_t ASite);
bool AjouterComposanteParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                 uint32_t AGroupe);
bool SoustraireComposanteParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                    uint32_t AGroupe);
bool SupprimerTousLesLiensParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                     bool AMemeObligatoire);
// Labels and links: whether the table's cursor could be moved to the new row.
bool AjouterLibelleClasseParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource,
                                    const QString& ALibelle);
bool AjouterLibelleSalleParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ASalle,
                                   const QString& ALibelle);
bool AjouterLienParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t APartie1,
                           uint32_t APartie2);
bool SupprimerLienParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t APartie1,
                             uint32_t APartie2, bool AMemeObligatoire);
// Availabilities: the service's outcome, RMI_Erreur when it raises or is absent.
TypeResultatModificationDisponibilite AjouterUneDisponibiliteParService(
    const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource, TypeGenreDisponibilite AGenre,
    TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut,
    int32_t APlaceJourFin);
TypeResultatModificationDisponibilite EnleverUneDisponibiliteParService(
    const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t ARessource, TypeGenreDisponibilite AGenre,
    TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut,
    int32_t APlaceJourFin);
bool SupprimerDisponibilitesParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                       uint32_t ARessource);
// An addition is passed on only when the publication requires the tracking of modified
// weeks (the application's requirement, or the base's "SUIVIMODIFICATIONPAGEHTML"); a
// removal always is.
bool MettreAJourDomaineModifieParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                         uint32_t ARessource, bool AAjout, TypeDomaine ADomaine);
// Whether the application requires the tracking of modified weeks; False by default.
void DefinirObligationSuiviPublication(bool (*AObligation)());
// An empty array makes no call and answers True. The resources the service reports as
// failed are appended to AEchecs.
bool SupprimerRessourcesParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                   const TCardinalDynArray& ARessources, TCardinalDynArray& AEchecs);

// Students: the creations answer whether the table's cursor could be moved to the new row.
bool CreerEleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ANom,
                          const QString& APrenom, TDateTime ADate, bool ASexe);
bool InsererDansLaRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                      uint32_t ARessource, TDateTime ADateEntree);
bool RetirerDeLaRessourceParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                    uint32_t ARessource, bool ARetirerLiensAutomatiques);
// Modifier<Champ>EleveParService for each setter of the student service.
#define ORV_APPEL_ELEVE_TEXTE(Champ)                                                         \
    bool Modifier##Champ##EleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, \
                                          uint32_t AEleve, const QString& AValeur);
#define ORV_APPEL_ELEVE_NUMERO(Champ)                                                        \
    bool Modifier##Champ##EleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, \
                                          uint32_t AEleve, uint32_t AValeur);
#define ORV_APPEL_ELEVE_BOOLEEN(Champ)                                                       \
    bool Modifier##Champ##EleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, \
                                          uint32_t AEleve, bool AValeur);
ORV_CHAMPS_ELEVE_TEXTE(ORV_APPEL_ELEVE_TEXTE)
ORV_CHAMPS_ELEVE_NUMERO(ORV_APPEL_ELEVE_NUMERO)
ORV_CHAMPS_ELEVE_BOOLEEN(ORV_APPEL_ELEVE_BOOLEEN)
#undef ORV_APPEL_ELEVE_TEXTE
#undef ORV_APPEL_ELEVE_NUMERO
#undef ORV_APPEL_ELEVE_BOOLEEN
bool ModifierDateEleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                 TDateTime ADate);
// True when the national number was accepted.
bool ModifierNumeroNationalEleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                           const QString& ANumeroNational);
bool ModifierReceptionSMSEleveParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, uint32_t AEleve,
                                         bool AReception, QString& AMessage);

// Partitions and protections, for the verification passes.
bool CreerPartitionParService(const TContexteAppel& AContexte, TBaseXiOV& ABase, const QString& ANom,
                              uint32_t AClasse);
bool EnleverProtectionsParService(const TContexteAppel& AContexte, TBaseXiOV& ABase,
                                  const TCardinalDynArray& ARessources, const TCardinalDynArray& AGroupes,
                                  const TCardinalDynArray& AUtilisateurs);

// Empties the array and appends the members of the set in order.
void CopierEnsembleDansTableauNumeros(const TypeEnsembleCardinal& AEnsemble, TCardinalDynArray& ATableau);

}  // namespace orv
