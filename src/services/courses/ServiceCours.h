// The course service: every change a client makes to a course (create, copy, place,
// lock, change its resources and relations, compact, split) arrives as one method of
// IServiceCours. Placing and locking, compaction and splitting live in their own files
// (ServiceCoursPlacement, ServiceCoursCompactage, ServiceCoursFractionnement) and are
// reached through the frame below.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Cours.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/resources/ServiceDonnee.h"

namespace orv {

class TXiCours;
class TXiRelationCours;
class TXiRelationParenteCours;
class TXiRessource;
class TParcoursPlanning;
struct INotifieurDebutFinOperationCours;

// The check of one course after a change: the base verification's course check, unless
// another is registered (tests register their own).
struct IVerificationCours : virtual IInterface {
    ORV_INTERFACE_ID("{6D3C1E55-2B7A-4E0F-9C51-8B2E7A4D9F10}");
    // True when the course is consistent.
    virtual bool VerifierCoursCoherent(TBaseXiOV& ABase, uint32_t ANumeroCours) = 0;
    // Checks the course's relations and mends what it can.
    virtual void VerifierRelationsCours(TBaseXiOV& ABase, uint32_t ANumeroCours) = 0;
};
// The registered check, else the base verification's.
Ref<IVerificationCours> GetVerificationCours();

// The mobilities a course may be switched to.
using TypeEnsembleMobilitesCours = TEnsemble<TypeMobiliteCours>;

// Failures as every service's (ServicesBase.h): a refusal raises EResultat and the call
// rolls back; the "...Tableau" methods answer each course's outcome in their Ref<IResultat>
// and raise only what refuses the whole call. The local-call helpers of IServiceCours.h
// answer their callers a default instead, whatever it raises save std::bad_alloc.
class TServiceCours : public TServiceDonnee, public virtual IServiceCours {
    ORV_INTERFACES(TServiceDonnee, IServiceCours)
public:
    // The base must hold the course, relation, resource and subject tables.
    TServiceCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    ~TServiceCours() override;
    // Registers the proxy with its serialisers once per base: a second service on a base
    // whose list already holds it registers nothing.
    void DeclarerProxies() override;

    void Creer(TNumero<TXiMatiere> ANumeroMatiere, int32_t ADuree,
               const TTableauNumeros<TXiRessource>& AListeRessource,
               const TDynArray<TypeDomaine>& AListeDomaine, bool AEstVariable, TypeDomaine ADomaineCours,
               TypeDomaine ADomainePotentiel, int32_t ANombreSemaine, bool AEstMobile, bool AEstCumulable,
               TypeOptionsOrdreCours AOptionOrdre, TNumero<TXiCours>& ANumeroCree) override;
    Ref<IResultat> DupliquerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                    TypeDomaine ADomaineDeReference,
                                    TTableauNumeros<TXiCours>& ATableauCoursDupliques,
                                    TypeOptionOperationTableau AOption) override;
    void AffecterCursus(TNumero<TXiCours> ANumeroCours, TNumero<TXiCursus> ANumeroCursus) override;
    void AppliquerModeleCours(TNumero<TXiCours> ANumeroCours, TNumero<TXiModeleCours> ANumeroModeleCours,
                              TypeDomaine ADomaine, bool AAppliquerType,
                              bool AAppliquerProprietesPlacement) override;
    void ModifierCursus(TNumero<TXiCours> ANumeroCours, const TTableauNumeros<TXiCursus>& ACursusAjoutes,
                        const TTableauNumeros<TXiCursus>& ACursusEnleves) override;
    Ref<IResultat> ModifierCursusTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                         const TTableauNumeros<TXiCursus>& ACursusAjoutes,
                                         const TTableauNumeros<TXiCursus>& ACursusEnleves,
                                         TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierPonderationTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                              TNumero<TXiPonderation> ANumeroPonderation,
                                              TypeDomaine ADomaineTraitement,
                                              TTableauNumeros<TXiCours>& ATableauCoursDest,
                                              TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierPonderationT2Tableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                TNumero<TXiPonderation> ANumeroPonderation,
                                                TypeDomaine ADomaineTraitement,
                                                TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierTypologieTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                            TNumero<TXiTypologieCours> ANumeroTypologie,
                                            TypeDomaine ADomaineTraitement,
                                            TTableauNumeros<TXiCours>& ATableauCoursDest,
                                            TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierSiteTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                       TNumero<TXiSite> ANumeroSite, TypeDomaine ADomaineTraitement,
                                       TTableauNumeros<TXiCours>& ATableauCoursDest,
                                       TypeOptionOperationTableau AOption) override;
    void CreerProtection(TNumero<TXiCours> ANumeroCours, TypeGenreAdministre AGenreAdministre,
                         uint32_t ANumeroAdministre) override;
    void SupprimerProtection(TNumero<TXiProtectionCours> ANumeroProtectionCours) override;
    void SupprimerLesProtections(TNumero<TXiCours> ANumeroCours) override;
    void ModifierProtection(TNumero<TXiCours> ANumeroCours, TypeProtectionAcces AProtection,
                            TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) override;
    void MAJRelationsCoursPourPere(TNumero<TXiCours> ANumeroCours) override;
    Ref<IResultat> ModifierMemoTableau(const TTableauNumeros<TXiCours>& ATableauCours, const QString& AMemo,
                                       TypeDomaine ADomaineTraitement,
                                       TTableauNumeros<TXiCours>& ATableauCoursDest,
                                       TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierMatiereTableauPere(const TTableauNumeros<TXiCours>& ATableauCours,
                                              TNumero<TXiMatiere> ANumeroMatiere,
                                              TypeOptionOperationTableau AOption) override;
    void ModifierMatiere(TNumero<TXiCours> ANumeroCours, TNumero<TXiMatiere> ANumeroMatiere,
                         TypeDomaine ADomaineTraitement, TNumero<TXiCours>& ANumeroCoursDest) override;
    Ref<IResultat> ModifierDureeTableau(const TTableauNumeros<TXiCours>& ATableauCours, int32_t ADuree,
                                        bool AParLeHaut, bool AAutoriseSurIndisp,
                                        TypeDomaine ADomaineTraitement,
                                        TTableauNumeros<TXiCours>& ATableauCoursDest,
                                        TypeOptionOperationTableau AOption) override;
    void ModifierPlaceSurDomaine(TNumero<TXiCours> ANumeroCours, TNumero<TXiCours>& ANumeroCoursDest,
                                 TNumero<TXiCours>& ANumeroCoursHorsPlacement, int32_t APlace,
                                 TypeEtatCours AEtat, TypeDomaine ADomaine, bool AForcerSurBleu,
                                 bool AForcerSurRouge, bool APlacementSurJourFerie,
                                 bool ALeVerrouillageEstActif, TypeDomaine ADomaineTraitement,
                                 TypeDomaine ADomaineSelfGenantFixe,
                                 bool ASupprimerCoursHorsFraction) override;
    Ref<IResultat> DepositionnerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                        bool ALeVerrouillageEstActif, TypeDomaine ADomaineTraitement,
                                        TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation,
                                        TTableauNumeros<TXiCours>& ATableauCoursDest,
                                        TypeOptionOperationTableau AOption) override;
    Ref<IResultat> RendreNonPlacableTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                            TTableauNumeros<TXiCours>& ATableauCoursDest,
                                            TypeOptionOperationTableau AOption) override;
    Ref<IResultat> RendrePlacableTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                         TTableauNumeros<TXiCours>& ATableauCoursDest,
                                         TypeOptionOperationTableau AOption) override;
    Ref<IResultat> VerrouillerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                      TypeOptionOperationTableau AOption) override;
    Ref<IResultat> VerrouillerJauneTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                           TypeOptionOperationTableau AOption) override;
    Ref<IResultat> DeverrouillerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                        TypeOptionOperationTableau AOption) override;
    Ref<IResultat> RemplacerRessourcesPourTableau(
        const TTableauNumeros<TXiCours>& ATableauCoursSource, TTableauNumeros<TXiCours>& ATableauCoursDest,
        TNumero<TXiRessource> ANumeroAncienneRessource,
        const TTableauNumeros<TXiRessource>& ATableauNouvellesRessources, TypeDomaine ADomaineTraitement,
        bool AAffectationPartielle, TypeOptionOperationTableau AOption) override;
    Ref<IResultat> RemplacerRessourcesEtModifierPlace(TNumero<TXiCours> ANumeroCours,
                                                      TNumero<TXiCours>& ACoursDest,
                                                      TNumero<TXiRessource> AAncienneRessource,
                                                      TNumero<TXiRessource> ANouvellesRessources,
                                                      TypeDomaine ADomaineTraitement, int32_t APlace,
                                                      bool APlacementSurJourFerie,
                                                      bool ALeVerrouillageEstActif) override;
    void AjouterRessource(TNumero<TXiCours> ANumeroCours, TNumero<TXiRessource> ANumeroRessource,
                          TypeDomaine ADomaineAAjouter, bool AAffectationPartielle) override;
    void SoustraireRessource(TNumero<TXiCours> ANumeroCours, TNumero<TXiRessource> ANumeroRessource,
                             TypeDomaine ADomaineASoustraire, TypeDomaine ADomaineTraitement,
                             bool ARemplacementRess) override;
    Ref<IResultat> ModifierEffectifTableau(const TTableauNumeros<TXiCours>& ATableauCours, uint32_t AEffectif,
                                           TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierStatusExportSemravelTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                       TypeStatusExportationSemravel AStatusExportSemravel,
                                                       TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierRegroupementTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                               TNumero<TXiRegroupementCours> ANumeroRegroupementCours,
                                               TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierRespecterPausesTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                  bool ARespecterPauses,
                                                  TypeOptionOperationTableau AOption) override;
    void AjouterUneDisponibilite(TNumero<TXiCours> ANumeroCours, TypeGenreDisponibilite AGenreDispo,
                                 TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour,
                                 int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                 TypeResultatModificationDisponibilite& AResultat) override;
    Ref<IResultat> AjouterUneDisponibiliteTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                  TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                                  int32_t APremierJour, int32_t ADernierJour,
                                                  int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                  int32_t& ANbTotalementTraites,
                                                  int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
                                                  TypeOptionOperationTableau AOption) override;
    void AjouterDisponibilite(TNumero<TXiCours> ANumeroCours, int32_t ADebut, int32_t AFin,
                              TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) override;
    void EnleverUneDisponibilite(TNumero<TXiCours> ANumeroCours, TypeGenreDisponibilite AGenreDispo,
                                 TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour,
                                 int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                 TypeResultatModificationDisponibilite& AResultat) override;
    Ref<IResultat> EnleverUneDisponibiliteTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                  TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                                  int32_t APremierJour, int32_t ADernierJour,
                                                  int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                  int32_t& ANbTotalementTraites,
                                                  int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
                                                  TypeOptionOperationTableau AOption) override;
    void EnleverDisponibilite(TNumero<TXiCours> ANumeroCours, int32_t ADebut, int32_t AFin,
                              TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) override;
    void SupprimerDisponibilitesDuGenre(TNumero<TXiCours> ANumeroCours,
                                        TypeGenreDisponibilite AGenre) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                    TypeDomaine ADomaineTraitement, bool AForcerLesDroits,
                                    bool ALeVerrouillageEstActif, bool AAvecHistorique,
                                    TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation,
                                    TypeOptionOperationTableau AOption) override;
    Ref<IResultat> CompacterTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                    TTableauNumeros<TXiCours>& ATableauCoursDest,
                                    TypeOptionOperationTableau AOption) override;
    Ref<IResultat> MettreAJourCompactabilite(TNumero<TXiCours> ANumeroCours) override;
    Ref<IResultat> Fractionner(TNumero<TXiCours> ANumeroCours, TypeDomaine ADomaineScission,
                               int32_t ANbSemainesScission, TNumero<TXiCours>& ANumeroCoursDansFraction,
                               TNumero<TXiCours>& ANumeroCoursHorsFraction) override;
    void AjouterGroupeDeSalles(TNumero<TXiCours> ANumeroCours, TNumero<TXiRessource> ANumeroGroupeDeSalles,
                               TypeDomaine ADomaine) override;
    Ref<IResultat> ModifierProprietesPlacementTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                      bool AFractionnable, TypeMobiliteCours AMobilite,
                                                      TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierMobiliteTableau(const TTableauNumeros<TXiCours>& ATableauCours, bool AMobile,
                                           TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierDomainesTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                           const TypeParamModifExistenceCours& AParamModif,
                                           bool AAvecHistorique,
                                           TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation,
                                           TTableauNumeros<TXiCours>& ATableauCoursDest,
                                           TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierDomaineRessourceTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                   TNumero<TXiRessource> ANumeroRessource,
                                                   const TypeParamModifDomaineRessource& AParamModif,
                                                   int32_t& ANbCoursModifies,
                                                   TypeOptionOperationTableau AOption) override;
    void CreerRelationCours(TNumero<TXiCours> ANumeroCours, TNumero<TXiRessource> ANumeroRessource,
                            TypeDomaine ADomaine, bool ATesterSiRessourceProtegee,
                            TNumero<TXiRelationCours>& ANumeroCree) override;
    void ModifierRelationCours(TNumero<TXiRelationCours> ANumeroRelationCours, TypeDomaine ADomaine) override;
    void SupprimerRelationCours(TNumero<TXiRelationCours> ANumeroRelationCours, bool AAussiLesFils) override;
    void SupprimerRelationCoursPourRessource(TNumero<TXiCours> ANumeroCours,
                                             TNumero<TXiRessource> ANumeroRessource) override;
    void RegrouperCoursSimpleDansCoursPere(const TTableauNumeros<TXiCours>& ATableauCours, bool AEstVariable,
                                           bool AEstMobile, bool AEstCumulable,
                                           TNumero<TXiCours>& ANumeroCree) override;
    void RegrouperSimpleOuFilsDansPere(const TTableauNumeros<TXiCours>& ATableauCours,
                                       TNumero<TXiCours>& ANumeroPere) override;
    void ModifierAppelOblig(TNumero<TXiCours> ANumeroCours, bool AAppelOblig) override;
    Ref<IResultat> ModifierAppelObligTableau(const TTableauNumeros<TXiCours>& ATableauCours, bool AAppelOblig,
                                             TypeOptionOperationTableau AOption) override;
    void Permuter(TNumero<TXiCours> ANumeroCours, TNumero<TXiCours> ANumeroCours2, TypeDomaine ADomaine1,
                  TypeDomaine ADomaine2, bool ALeVerrouillageEstActif,
                  TNumero<TXiCours>& ANumeroCoursPermuter1,
                  TNumero<TXiCours>& ANumeroCoursPermuter2) override;

    // --- the frame every course operation stands on ---

    TXiCours* TableCours() const { return FCours; }
    TXiRelationCours* TableRelationsCours() const { return FRelationsCours; }
    TParcoursPlanning& Parcours() const { return *FParcours; }

    // The user operation AType of the connected user's copy, recorded on the course table
    // for as long as the caller keeps the marker (an outer one stays in force).
    Ref<INotifieurDebutFinOperationCours> EnregistrerOperation(TypeOperationUtilisateur AType);
    // "Droits insuffisants" unless the connected user may create (modify) courses; a
    // simulation copy of the base may always.
    void ExigerDroitCreerCours();
    void ExigerDroitModifierCours();
    // "Droits insuffisants" when the course is protected against the connected user.
    void ExigerCoursNonProtege(uint32_t ANumeroCours);
    // Writes the day's journal entry of the course operation.
    static void Journaliser(TypeOperationUtilisateur AType, uint32_t ANumeroCours);

    // One-course frame: records AOperation, then in a nested transaction checks the right
    // to modify courses, runs AEtapes (which answer the resulting course), journals AJournal
    // (unless TO_OperationNulle) on that course and commits; rolls back and raises again
    // on any exception.
    template <class F>
    uint32_t OperationCours(TypeOperationUtilisateur AOperation, TypeOperationUtilisateur AJournal,
                            F&& AEtapes) {
        const Ref<INotifieurDebutFinOperationCours> operation = EnregistrerOperation(AOperation);
        return DansTransaction([&] {
            ExigerDroitModifierCours();
            const uint32_t resultat = std::forward<F>(AEtapes)();
            if (AJournal != TypeOperationUtilisateur::TO_OperationNulle) Journaliser(AJournal, resultat);
            return resultat;
        });
    }

    // Array frame: records AOperation; for each course runs AElement(n), which answers the
    // resulting course, or with AResultatParCours a pair (result, resulting course) whose
    // result counts as a success unless an error or a cancellation. A success appends the
    // resulting course to ADest and journals AJournal on it (unless TO_OperationNulle); a
    // failure is recorded against n and appends n. ADest keeps only live courses. Mode 1
    // (AIdentifiantsTolerants) writes courses that no longer exist with ident 0.
    using TElementTableauCours = std::function<std::pair<Ref<IResultat>, uint32_t>(uint32_t)>;
    Ref<IResultat> OperationTableauCours(const TCardinalDynArray& ACours, TypeOperationUtilisateur AOperation,
                                         TypeOperationUtilisateur AJournal, bool AIdentifiantsTolerants,
                                         bool AResultatParCours, TCardinalDynArray* ADest,
                                         TypeOptionOperationTableau AOption,
                                         const TElementTableauCours& AElement);

    // --- shared operations on courses and relations ---

    // The treated-domain split frame: the change AChanger is made on the part of the
    // course that lies in ADomaine, splitting it when needed; answers the changed course.
    // ASansTestParent and AModeMatiere give the variant of the subject change.
    uint32_t AppliquerSurDomaineTraite(uint32_t ANumeroCours, TypeDomaine ADomaine, bool AModeMatiere,
                                       const std::function<void(uint32_t)>& AChanger);
    // The recursive copy of ACours on ADomaine into parent APere (0 at the top); 0 when
    // nothing was copied.
    uint32_t CopierCoursRecursif(uint32_t ANumeroCours, TypeDomaine ADomaine, uint32_t APere);
    // The course's weeks as the engine sees them: DomaineCours when placed, else DomainePotentiel.
    static TypeDomaine DomaineDuCours(const TypeCours& ACours);
    static bool EstPlace(const TypeCours& ACours);
    // The weeks of DOMAINEVERROUILLAGE; empty without time parameters.
    TypeDomaine SemainesVerrouillees() const;
    // A child's parent (0 when its link is missing), any other course itself.
    uint32_t CoursPereOuLuiMeme(uint32_t ANumeroCours) const;
    // The course's potential weeks, its parent's for a child.
    TypeDomaine DomainePotentielDeReference(uint32_t ANumeroCours) const;
    // The children of a parent course, ascending.
    TCardinalDynArray CoursFils(uint32_t ANumeroPere) const;
    // Compacts the course's family unless compaction is suspended; the course that
    // carries it afterwards.
    uint32_t CompacterSiActif(uint32_t ANumeroCours);
    // The array frame of the methods that set one field of a course's family (mode 0, no
    // out array, journalled under AOperation); AModifier raises to refuse a course.
    Ref<IResultat> ModifierChampFamilleTableau(const TCardinalDynArray& ATableauCours,
                                               TypeOperationUtilisateur AOperation,
                                               TypeOptionOperationTableau AOption,
                                               const std::function<void(uint32_t)>& AModifier);
    // The array frame of the weighting, typology and site changes over a treated week
    // domain (mode 1, out array): AValeur must be an article of ATableValeur (0 allowed
    // when AZeroAdmis); a parent changes child by child, another course only when its
    // field differs, then the family is compacted. AApres runs on each course given,
    // after its success.
    Ref<IResultat> ModifierChampSurDomaineTableau(const TCardinalDynArray& ATableauCours,
                                                  TypeOperationUtilisateur AOperation, TXi* ATableValeur,
                                                  uint32_t AValeur, bool AZeroAdmis,
                                                  uint32_t TypeCours::*AChamp, TypeDomaine ADomaine,
                                                  TCardinalDynArray& ADest,
                                                  TypeOptionOperationTableau AOption,
                                                  const std::function<void(uint32_t)>& AApres);
    // Sets one course's memo text: its own article written, deleted for an empty text, or
    // a new one made.
    void EcrireMemoCours(uint32_t ANumeroCours, const QString& AMemo);
    // Reads the course, lets AChamp change it and writes it back.
    void EcrireChampCours(uint32_t ANumeroCours, const std::function<void(TypeCours&)>& AChamp);
    // Respect of breaks on a simple or parent course (and its children), in the caller's
    // transaction.
    void ModifierRespecterPauses(uint32_t ANumeroCours, bool ARespecterPauses);
    // One block of days and places added to (AAjout) or removed from a course's entries:
    // the grid places of each day, on the parent for a child. AResultat is written even
    // when the call raises.
    void ModifierUneDisponibilite(bool AAjout, uint32_t ANumeroCours, TypeGenreDisponibilite AGenre,
                                  TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour,
                                  int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                  TypeResultatModificationDisponibilite& AResultat);
    // The same over an array, counting each course's outcome, refused or not.
    Ref<IResultat> ModifierUneDisponibiliteTableau(bool AAjout, const TCardinalDynArray& ATableauCours,
                                                   TypeGenreDisponibilite AGenre, TypeDomaine ADomaine,
                                                   int32_t APremierJour, int32_t ADernierJour,
                                                   int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                   int32_t& ANbTotalementTraites,
                                                   int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
                                                   TypeOptionOperationTableau AOption);

    // The relations of the pair, by rank.
    std::vector<uint32_t> RelationsRessourceCours(uint32_t ANumeroRessource, uint32_t ANumeroCours) const;
    // The parent rule for one resource: the k-th relation of the parent with it carries
    // the union of the k-th relations of its children.
    void MAJRelationPereRessource(uint32_t ANumeroPere, uint32_t ANumeroRessource);
    // A change of one resource's weeks in one course (each child for a parent), then its
    // parent's relations, then the compaction of the course.
    void ModifierDomaineRessourceCours(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                       const TypeParamModifDomaineRessource& AParam);
    // The weeks of ADomaine in which the resource may attend the course at its place:
    // those where no other placed course of the resource overlaps it. Its relations with
    // AIgnoree are left out (the resource being replaced).
    TypeDomaine DomaineLibreRessource(uint32_t ANumeroRessource, uint32_t ANumeroCours,
                                      TypeDomaine ADomaine) const;
    // One course of a replacement (old resource AAncienne and/or new ANouvelle, 0 for
    // none), within the caller's transaction. The old resource is never taken away when
    // the new one cannot be added.
    void RemplacerRessourceCours(uint32_t ANumeroCours, uint32_t AAncienne, uint32_t ANouvelle,
                                 bool APartielle, TypeDomaine ADomaine, bool ARemplacement);
    // The replacement over a list of courses, each in its own transaction; a failure is
    // recorded in ACollecteur against its course. AResultat: the compacted courses.
    void RemplacerRessources(uint32_t AAncienne, uint32_t ANouvelle, bool APartielle, TypeDomaine ADomaine,
                             TCardinalDynArray& AResultat, const TCardinalDynArray& ACours,
                             IEditionResultatOperationTableau* ACollecteur,
                             TypeOptionOperationTableau AOption);

    // --- deletion, cancellation records, placement properties and grouping ---
    // (ServiceCoursSuppression.cpp, ServiceCoursProprietesPlacement.cpp,
    // ServiceCoursRegroupement.cpp)

    // Deletes the course with everything attached to it, in the caller's transaction:
    // family and curriculum links, resource relations (AAussiLesFils passed on), parent-
    // child links, availabilities, protections, memo; copies and cancellations let go of
    // it, its roll calls go and its booking requests are refused ("Suppression impossible"
    // when they cannot be). Raises what the tables and services raise.
    void SupprimerCoursEtDependances(uint32_t ANumeroCours, bool AAussiLesFils);
    // The cancellation of the course's placed occurrences in ASemaines recorded with the
    // reason (a reason that is not a row raises); a parent records nothing of its own, its
    // children record theirs. Within the caller's transaction.
    void HistoriserAnnulationCours(uint32_t ANumeroCours, TypeDomaine ASemaines, uint32_t ANumeroMotif);
    // The parent's weeks, occurrences and state folded again from its children, then its
    // relations.
    void MettreAJourPereDepuisFils(uint32_t APere);
    // Each relation of the course cut to the course's weeks, an emptied one deleted;
    // TResultatBaseContexteIncorrect for a mobile child.
    void RestreindreRelationsAuDomaineCours(uint32_t ANumeroCours);
    // Records the cancellation of the course on ADomaine (within its weeks) with the part
    // each resource had in it, in a transaction of its own; answers the record.
    // "Droits insuffisants" without a right on courses; a reason that is not a row is
    // refused by the table.
    uint32_t CreerAnnulationCours(uint32_t ANumeroCours, TypeDomaine ADomaine, uint32_t ANumeroMotif);
    // The same record within the caller's transaction, without the check of rights.
    uint32_t AjouterAnnulationCours(uint32_t ANumeroCours, TypeDomaine ADomaine, uint32_t ANumeroMotif);
    uint32_t CreerRelationAnnulationRessource(uint32_t ANumeroAnnulation, uint32_t ANumeroRessource,
                                              TypeDomaine ADomaine);
    // Fractionnable: its Fractionnement is not NonFractionnable.
    bool EstCoursVariable(uint32_t ANumeroCours) const;
    TypeMobiliteCours MobiliteCours(uint32_t ANumeroCours) const;
    // Whether the course may take these placement properties (False when nothing changes).
    bool ProprietesPlacementModifiables(uint32_t ANumeroCours, bool AVariable, TypeMobiliteCours AMobilite);
    // The mobilities the course may be switched to, never its own.
    TypeEnsembleMobilitesCours MobilitesPossibles(uint32_t ANumeroCours);

    // One course's placement properties, in a transaction of its own (refusals raised).
    void ModifierProprietesPlacementCours(uint32_t ANumeroCours, bool AFractionnable,
                                          TypeMobiliteCours AMobilite);
    // --- the weeks of courses and of their resources (ServiceCoursDomaines.cpp) ---

    // One course's week change in its own transaction: TResultatBaseModificationImpossible
    // when the parameter asks nothing or the user may not modify courses,
    // TResultatBaseAnnulationTraitementAvecErreur when the change has no effect or cannot
    // be made. Answers the course that carries the course afterwards.
    uint32_t ModifierDomainesCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParam,
                                   bool AAvecHistorique, uint32_t ANumeroMotifAnnulation);
    // The change on the course, within the caller's transaction; a placed course that gains
    // weeks or occurrences is lifted and placed again. False, with nothing changed, when the
    // change has no effect or cannot be made.
    bool ModifierExistenceCours(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParam,
                                uint32_t& ADest);
    // The parameter's week sets and occurrences written on the course, then, with
    // AAvecRelations, on each of its relations.
    void AppliquerParamModifExistence(uint32_t ANumeroCours, const TypeParamModifExistenceCours& AParam,
                                      bool AForce, bool AAvecRelations);
    // Potential weeks, weeks and occurrences of the course; an empty set or a zero count
    // leaves its field.
    void AppliquerDomainesCours(uint32_t ANumeroCours, TypeDomaine ADomainePotentiel,
                                TypeDomaine ADomaineCours, int32_t ANombreSemaines);
    // The relation follows the parameter: the weeks it gains and loses.
    void MettreAJourRelationSelonParam(uint32_t ANumeroRelation, const TypeParamModifExistenceCours& AParam,
                                       bool AForce);
    // Adds and removes weeks of one relation, telling its resource which weeks changed; a
    // relation emptied is deleted on a mobile or simple course, kept without weeks on a
    // fixed child or a parent. A class, TD or option takes the removed weeks from the
    // course's first relation with a group linked to it.
    void AppliquerDomainesRelation(uint32_t ANumeroRelation, TypeDomaine AAjout, TypeDomaine ARetrait,
                                   bool AForce);
    // True when the relation is with a group linked to the resource: it lost the weeks.
    bool RetirerSemainesRelationsLiees(uint32_t ANumeroRelation, uint32_t ANumeroRessource,
                                       TypeDomaine ARetrait);
    // Of AAjout, the weeks in which the resource can be added to the course.
    TypeDomaine DomaineAjoutRessourcePossible(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                              TypeDomaine AAjout);
    // One resource's weeks changed in one course (not a parent): False when nothing is left
    // to do or a relation that is needed may not be created.
    bool ModifierDomaineRessourceCourant(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                         TypeParamModifDomaineRessource AParam);
    // The parameter cut to what the user may change on the course; False when nothing is
    // left, or when not every asked week can be added and a partial addition is refused.
    bool PreparerParamModifDomaineRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                            TypeParamModifDomaineRessource& AParam);
    // The course's relations with a room group made nested: each within the one before.
    void EmboiterRelationsGroupeDeSalles(uint32_t ANumeroCours, uint32_t ANumeroGroupe);

private:
    // One course of a deletion, in a transaction of its own ended by its result: nil when
    // the course lost the treated weeks, TResultatBaseSuppressionElementImpossible when it
    // may not lose them. AAppelFils: a child of a parent being deleted wholly.
    Ref<IResultat> SupprimerCours(uint32_t ANumeroCours, TypeDomaine ADomaineTraitement,
                                  bool AForcerLesDroits, bool ALeVerrouillageEstActif, bool AAppelFils,
                                  bool AAvecHistorique, uint32_t ANumeroMotifAnnulation);

    // Placement-property steps (ServiceCoursProprietesPlacement.cpp); each answers the
    // course that carries the family afterwards.
    bool CoursSuperposableSansFreresCommuns(const TypeCours& ACours, uint32_t ANumeroCours);
    uint32_t ModifierMobiliteCours(uint32_t ANumeroCours, TypeMobiliteCours AMobilite);
    uint32_t ModifierFractionnableCours(uint32_t ANumeroCours, bool AFractionnable);
    void ChangerMobilite(uint32_t ANumeroCours, bool AMobile);
    void EgaliserRelationsFils(uint32_t APere);
    void RestreindreRelationsFils(uint32_t APere);

    void MarquerDomaineModifieRelation(uint32_t ANumeroRelation, bool AAjout, bool AForce);
    void SupprimerRelationFilsCorrespondante(uint32_t AFils, uint32_t ANumeroRelationPere);
    // The protections of ASource given to the copy (errors ignored), and its owner's access.
    void CopierProtections(uint32_t ASource, uint32_t ACopie);

    TXiCours* FCours;                   // not owned
    TXiRelationCours* FRelationsCours;  // not owned
    TXiRelationParenteCours* FParente;  // not owned; may be nil
    TXiRessource* FRessources;          // not owned
    std::unique_ptr<TParcoursPlanning> FParcours;
};

}  // namespace orv
