// The resource service: teachers, groups, classes, TD groups, options and rooms, all rows of
// the resources' table told apart by their kind. The services of the particular kinds
// derive from it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "model/interfaces/services/ServicesRessources.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/resources/ServiceDonnee.h"

namespace orv {

class TXiRessource;
class TServiceRessource;

// A step of the creation or deletion of a resource that reaches beyond the resources' own
// rows. The steps of a cascade run in the order of their table, each on the kinds it
// names; a service built later adds its own row where its place is.
struct TypeEtapeRessource {
    const char* Nom;
    TypeListeGenreRessource Genres;
    // AReference: on creation, 1 when a new TD is to be linked to its class's other TDs;
    // on duplication, the source; on deletion, the class of a TD or option, else 0.
    std::function<void(TServiceRessource& AService, uint32_t ARessource, const TypeRessource& ARecord,
                       uint32_t AReference)>
        Executer;
};
using TTableEtapesRessource = std::vector<TypeEtapeRessource>;

class TServiceRessource : public TServiceDonnee, public virtual IServiceRessource {
    ORV_INTERFACES(TServiceDonnee, IServiceRessource)
public:
    // The base must hold the resources' table.
    TServiceRessource(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    ~TServiceRessource() override;

    // ---- Kinds, rights, creation and deletion

    // Registers IServiceRessource (client mask 4) unless a proxy already stands under it.
    void DeclarerProxies() override;

    // In a transaction of its own. "Cet article existe déjà" for an empty name, a TD or
    // option without partition, or a resource of the same kind, name, first name and code
    // in the same partition (0 outside partitions).
    void CreerRessource(TypeGenreRessource AGenre, const QString& ACode, const QString& ANom,
                        const QString& APrenom, TNumero<TXiPartition> ANumeroPartition,
                        bool ACreerRelationsTDs, uint32_t AEffectif, int32_t AApportAnnuel,
                        TNumero<TXiRessource>& ANumeroCree) override;
    // A class, TD or option only ("Contexte d'appel incorrect"), under the first free copy
    // name; the whole copy is rolled back when no name is free.
    void Dupliquer(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiPartition> ANumeroPartition,
                   TNumero<TXiRessource>& ANumeroCree) override;
    Ref<IResultat> CreationAutomatiqueTDOptions(
        bool AAvecCodePromo, bool AAvecNomPromo, bool AAvecNomPartition, bool AHorsDecomptesHoraires,
        const QString& AModeLeCode, const QString& AModeLeNom, uint32_t ANombreACreer,
        const TTableauNumeros<TXiPartition>& ATableauPartitions, bool ACreerTD, int32_t ATailleMaxDiplEtPart,
        TypeOptionOperationTableau AOption, TTableauNumeros<TXiRessource>& ATableauResultat) override;
    // Nothing for a missing resource. "Suppression impossible" while a course or a booking
    // request's initial room uses it, before any change; otherwise the whole cascade in one
    // transaction, a refusal on the way wrapped in "Suppression impossible".
    void Supprimer(TNumero<TXiRessource> ANumeroRessource) override;
    Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                    TypeOptionOperationTableau AOption) override;

    // The steps that follow the insertion of a new resource, of a copy, and those of a
    // deletion between its checks and the removal of the row.
    virtual const TTableEtapesRessource& EtapesCreation() const;
    virtual const TTableEtapesRessource& EtapesDuplication() const;
    virtual const TTableEtapesRessource& EtapesSuppression() const;
    // Deletes those resource relations, each in a transaction of its own, the first
    // failure raising the deletion's partial result.
    void SupprimerLignesRelationsRessources(const TCardinalDynArray& ALignes);

    // ---- Names, identifiers and properties
    void Modifier(TNumero<TXiRessource> ANumeroRessource, TypeRessource& ARessource) override;
    void ModifierNom(TNumero<TXiRessource> ANumeroRessource, const QString& ANom) override;
    Ref<IResultat> ModifierNomTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                      const QString& ANom, TypeOptionOperationTableau AOption) override;
    void ModifierCode(TNumero<TXiRessource> ANumeroRessource, const QString& ACode) override;
    Ref<IResultat> ModifierCodeTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                       const QString& ACode, TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierCouleurTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                          TColor ACouleur, TypeOptionOperationTableau AOption) override;
    void ModifierMaxHeuresJour(TNumero<TXiRessource> ANumeroRessource, int32_t AMaxHeuresJour) override;
    Ref<IResultat> ModifierMHJDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                        int32_t AMaxHeuresJour, TypeOptionOperationTableau AOption) override;
    Ref<IResultat> ModifierMHHDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                        int32_t AMaxHeuresHebdo, TypeOptionOperationTableau AOption) override;
    void ModifierMaxHeuresHebdo(TNumero<TXiRessource> ANumeroRessource, int32_t AMaxHeuresHebdo) override;
    Ref<IResultat> ModifierEffectifDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                             int32_t AEffectif, TypeOptionOperationTableau AOption) override;
    void ModifierEffectifSaisi(TNumero<TXiRessource> ANumeroRessource, int32_t AEffectif) override;
    void ModifierPublication(TNumero<TXiRessource> ANumeroRessource, bool AEstPublie) override;
    Ref<IResultat> ModifierPublicationTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                              bool AEstPublie, TypeOptionOperationTableau AOption) override;
    void ModifierAccesLimite(TNumero<TXiRessource> ANumeroRessource, TypeProtectionAcces AProtection,
                             TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) override;
    Ref<IResultat> ModifierAccesLimiteTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                              TypeProtectionAcces AProtection,
                                              TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                              TypeOptionOperationTableau AOption) override;
    void ModifierCalendrier(TNumero<TXiRessource> ANumeroRessource,
                            TNumero<TXiCalendrier> ANumeroCalendrier) override;
    Ref<IResultat> ModifierCalendrierDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                               TNumero<TXiCalendrier> ANumeroCalendrier,
                                               TypeOptionOperationTableau AOption) override;
    void ModifierProprio(TNumero<TXiRessource> ANumeroRessource,
                         TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) override;
    Ref<IResultat> ModifierProprioTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                          TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur,
                                          TypeOptionOperationTableau AOption) override;
    void ModifierIdentifiant(TNumero<TXiRessource> ANumeroRessource, const QString& AIdentifiant) override;
    void ModifierIdentifiantConnexion(TNumero<TXiRessource> ANumeroRessource,
                                      const QString& AIdentifiant) override;
    void MettreAJourDomaineModifie(TNumero<TXiRessource> ANumeroRessource, bool AAjout,
                                   TypeDomaine ADomaine) override;
    Ref<IResultat> EffacerIdentifiantTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                             TypeOptionOperationTableau AOption) override;
    void ModifierIdentifiantCAS(TNumero<TXiRessource> ANumeroRessource,
                                const QString& AIdentifiantCAS) override;
    Ref<IResultat> EffacerIdentifiantCASTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EffacerIdentifiantConnexionTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                      TypeOptionOperationTableau AOption) override;

    // ---- Relations, links, labels, subjects, partitions and protections
    void CreerRelationRessources(TNumero<TXiRessource> ANumeroRessource1,
                                 TNumero<TXiRessource> ANumeroRessource2,
                                 TNumero<TXiRelationRessources>& ANumeroCree) override;
    void AjouterLien(TNumero<TXiRessource> ANumeroRessource1, TNumero<TXiRessource> ANumeroRessource2,
                     TNumero<TXiLiensPartie>& ANumeroCree) override;
    Ref<IResultat> AjouterLiensAvecTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                           TNumero<TXiRessource> ANumeroRessource, int32_t& ANbLiensCrees,
                                           TypeOptionOperationTableau AOption) override;
    void AjouterLibelleClasse(TNumero<TXiRessource> ANumeroRessource, const QString& ALibelle,
                              bool APourCreation, TNumero<TXiLibelleClasse>& ANumeroCree) override;
    void AjouterMatiere(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiMatiere> ANumeroMatiere,
                        TypeGenreRessource AGenreRessource,
                        TNumero<TXiRelationRessourceMatiere>& ANumeroRelationCreee,
                        TNumero<TXiMatiere> ANumeroMatierePerso) override;
    Ref<IResultat> AjouterMatiereAuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                           TNumero<TXiMatiere> ANumeroMatiere,
                                           TypeGenreRessource AGenreRessource,
                                           TNumero<TXiMatiere> ANumeroMatierePerso,
                                           TypeOptionOperationTableau AOption) override;
    Ref<IResultat> AjouterProtectionsAuTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources,
        const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauGroupes,
        const TTableauNumeros<TXiCopieUtilisateur>& ATableauUsers,
        TypeOptionOperationTableau AOption) override;
    void ModifierMatierePerso(TNumero<TXiRessource> ANumeroRessource, TNumero<TXiMatiere> ANumeroMatiere,
                              TNumero<TXiMatiere> ANumeroMatierePerso, bool AUniquement) override;
    Ref<IResultat> ModifierMatierePersoDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                 TNumero<TXiMatiere> ANumeroMatiere,
                                                 TNumero<TXiMatiere> ANumeroMatierePerso, bool AUniquement,
                                                 TypeOptionOperationTableau AOption) override;
    Ref<IResultat> AjouterPartitionsAuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                              const TTableauNumeros<TXiPartition>& ATableauPartition,
                                              TypeOptionOperationTableau AOption) override;
    void SupprimerRelationsEntreLesRessources(TNumero<TXiRessource> ANumeroRessource1,
                                              TNumero<TXiRessource> ANumeroRessource2) override;
    void SupprimerLien(TNumero<TXiRessource> ANumeroRessource1, TNumero<TXiRessource> ANumeroRessource2,
                       bool AMemeObligatoire) override;
    Ref<IResultat> SupprimerLiensAvecTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                             TNumero<TXiRessource> ANumeroRessource, bool AMemeObligatoire,
                                             TypeOptionOperationTableau AOption) override;
    Ref<IResultat> SupprimerTousLesLiens(TNumero<TXiRessource> ANumeroRessource, bool AMemeObligatoire,
                                         TypeOptionOperationTableau AOption) override;
    void EffacerLibelleClasse(TNumero<TXiRessource> ANumeroRessource) override;
    void EnleverMatiere(TNumero<TXiRessource> ANumeroRessource, TypeGenreRessource AGenreRessource,
                        TNumero<TXiMatiere> ANumeroMatiere) override;
    Ref<IResultat> EnleverToutesLesMatieres(TNumero<TXiRessource> ANumeroRessource,
                                            TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EnleverMatieresAuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                            const TTableauNumeros<TXiMatiere>& ATableauMatieres,
                                            TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EnleverProtections(TNumero<TXiRessource> ANumeroRessource,
                                      const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauGroupes,
                                      const TTableauNumeros<TXiCopieUtilisateur>& ATableauUsers,
                                      TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EnleverProtectionsAuTableau(
        const TTableauNumeros<TXiRessource>& ATableauRessources,
        const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauGroupes,
        const TTableauNumeros<TXiCopieUtilisateur>& ATableauUsers,
        TypeOptionOperationTableau AOption) override;
    Ref<IResultat> EnleverToutesLesProtections(TNumero<TXiRessource> ANumeroRessource,
                                               TypeOptionOperationTableau AOption) override;
    void SupprimerProtection(TNumero<TXiProtectionRessource> ANumeroProtectionRessource) override;

    // ---- Availabilities
    Ref<IResultat> AjouterUneDisponibilite(TNumero<TXiRessource> ANumeroRessource,
                                           TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                           int32_t APremierJour, int32_t ADernierJour,
                                           int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                           TypeResultatModificationDisponibilite& AResultat) override;
    Ref<IResultat> AjouterUneDisponibiliteAuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                    TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                                    int32_t APremierJour, int32_t ADernierJour,
                                                    int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                    int32_t& ANbTotalementTraites,
                                                    int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
                                                    TypeOptionOperationTableau AOption) override;
    void AjouterDisponibilite(TNumero<TXiRessource> ANumeroRessource, int32_t ADebut, int32_t AFin,
                              TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) override;
    void SupprimerDisponibilites(TNumero<TXiRessource> ANumeroRessource) override;
    Ref<IResultat> EnleverUneDisponibilite(TNumero<TXiRessource> ANumeroRessource,
                                           TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                           int32_t APremierJour, int32_t ADernierJour,
                                           int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                           TypeResultatModificationDisponibilite& AResultat) override;
    Ref<IResultat> EnleverUneDisponibiliteDuTableau(const TTableauNumeros<TXiRessource>& ATableauRessources,
                                                    TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                                    int32_t APremierJour, int32_t ADernierJour,
                                                    int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                                    int32_t& ANbTotalementTraites,
                                                    int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
                                                    TypeOptionOperationTableau AOption) override;

protected:
    TXiRessource* Ressources() const { return FRessources; }

    // ---- Kinds, rights, creation and deletion: shared by every method

    // "Droits insuffisants" unless the caller holds the right of AAction on kind AGenre.
    void ExigerDroitGenre(TypeGenreRessource AGenre, TypeActionRessource AAction) const {
        ExigerDroitRessource(Appelant(), AGenre, AAction);
    }
    // The first steps of every single method: the resource must be modifiable (a missing
    // article is the table's refusal, a default one TResultatBaseArticleParDefaut), then
    // its record is read and the modification right of its kind asked for.
    TypeRessource LireRessourceModifiable(uint32_t ANumeroRessource);
    // Whether the caller may not change the resource (its protections; never in a simulation).
    bool RessourceProtegee(uint32_t ANumeroRessource) const;
    // The modify right of the resource's genre and its protection, for the methods that
    // would otherwise change a resource unchecked; the resource must exist.
    void VerifierRessourceModifiablePar(uint32_t ANumeroRessource) const;

    enum class TypeOperationTableau : uint8_t { Modification, Suppression, Creation };
    // The array pattern over resources (or over ATable's articles): AElement(n), returning
    // void or a Ref<IResultat>, runs on each article in order, with the partial result of
    // the operation's family.
    template <class F>
    Ref<IResultat> OperationTableau(TypeOperationTableau AOperation, const TCardinalDynArray& AArticles,
                                    TypeOptionOperationTableau AOption, F&& AElement,
                                    TXiClientServeur_* ATable = nullptr) {
        Ref<IEditionResultatOperationTableau> collecteur;
        switch (AOperation) {
            case TypeOperationTableau::Modification:
                CreerResultatModificationTableauPartielle(false, collecteur);
                break;
            case TypeOperationTableau::Suppression:
                CreerResultatSuppressionTableauPartielle(false, collecteur);
                break;
            case TypeOperationTableau::Creation:
                CreerResultatCreationTableauPartielle(false, collecteur);
                break;
        }
        return ExecuterOperationTableau(collecteur, ATable ? ATable : RessourcesXi(), AArticles, AOption,
                                        std::forward<F>(AElement));
    }

    // The partition a TD or option is in; 0 for any other resource.
    uint32_t PartitionDeRessource(uint32_t ANumeroRessource) const;
    // Another resource than AExclue of that genre, name, first name and code in partition
    // APartition; 0 when none.
    uint32_t RessourceHomonyme(TypeGenreRessource AGenre, const QString& ANom, const QString& APrenom,
                               const QString& ACode, uint32_t APartition, uint32_t AExclue);

private:
    TXiRessource* FRessources;

    // ---- Kinds, rights, creation and deletion: helpers

    TXiClientServeur_* RessourcesXi() const;
    // The resource with that kind, name, first name and code in that partition (0 outside
    // partitions); 0 when none.
    uint32_t ChercherIdentite(TypeGenreRessource AGenre, const QString& ANom, const QString& APrenom,
                              const QString& ACode, uint32_t APartition) const;
    void InsererRessource(TypeGenreRessource AGenre, const QString& ACode, const QString& ANom,
                          const QString& APrenom, uint32_t ANumeroPartition, bool ACreerRelationsTDs,
                          uint32_t AEffectif, int32_t AApportAnnuel, uint32_t& ANumeroCree);
    void SupprimerRessource(uint32_t ANumeroRessource);
    void ExecuterEtapes(const TTableEtapesRessource& AEtapes, uint32_t ARessource, uint32_t AReference);
    // The TD and option names of the partition.
    bool NomPrisDansPartition(uint32_t APartition, const QString& ANom) const;

    // ---- Names, identifiers and properties: helpers
    // Name or code in a transaction, copied into the resource relations.
    void ModifierNomOuCode(uint32_t ANumeroRessource, const QString& AValeur, bool ANom);

    // ---- Relations, links, labels, subjects, partitions and protections: helpers
    // Member 1 contains member 2; the relation of a resource with itself when both are one.
    uint32_t CreerRelationEntre(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, bool AEstExtrait);
    // 0 when two parts may be linked; else 1 (not parts), 2 (affiliation), 3 (timetables),
    // 4 (missing or the same).
    int32_t VerdictLien(uint32_t APartie1, uint32_t APartie2);
    // Class, TD or option, else TResultatBaseContexteIncorrect.
    static void VerifierGenrePromotion(TypeGenreRessource AGenre);
    // The subject relation (genre, resource, subject); 0 when none.
    uint32_t RelationMatiere(TypeGenreRessource AGenre, uint32_t ANumeroRessource, uint32_t ANumeroMatiere);
    // One element of AjouterProtectionsAuTableau.
    Ref<IResultat> ProtegerRessource(uint32_t ANumeroRessource, const TCardinalDynArray& ATableauGroupes,
                                     const TCardinalDynArray& ATableauUsers);

    // ---- Availabilities: helpers
    // What the two single methods share before their change: checks, rights, protection;
    // the resource read, or a returned refusal (the resource protected) with AResultat set.
    Ref<IResultat> PreparerModificationDisponibilite(uint32_t ANumeroRessource, TypeRessource& ARessource,
                                                     TypeResultatModificationDisponibilite& AResultat);
    // The week's place intervals of a request of days and places of the day.
    std::vector<std::pair<int32_t, int32_t>> IntervallesDemande(int32_t APremierJour, int32_t ADernierJour,
                                                                int32_t APlaceJourDebut,
                                                                int32_t APlaceJourFin) const;
    // ADomaine without the locked weeks.
    TypeDomaine SansSemainesVerrouillees(TypeDomaine ADomaine) const;
    // A room of a group gets only what its group has.
    TypeResultatModificationDisponibilite AjouterDisponibiliteSalleDeGroupe(
        uint32_t ASalle, uint32_t AGroupe, TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour,
        int32_t APlaceJourDebut, int32_t APlaceJourFin);
    // A group of rooms keeps what one of its rooms has.
    TypeResultatModificationDisponibilite EnleverDisponibiliteGroupeDeSalles(
        uint32_t AGroupe, TypeDomaine ADomaine, int32_t APremierJour, int32_t ADernierJour,
        int32_t APlaceJourDebut, int32_t APlaceJourFin);
    // The array forms: the single method on each, in the order given but with the resources
    // AEnSecond says last, and the three counters.
    template <class F, class G>
    Ref<IResultat> DisponibiliteSurTableau(const TCardinalDynArray& ATableauRessources, G&& AEnSecond,
                                           int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement,
                                           int32_t& ANbProteges, TypeOptionOperationTableau AOption,
                                           F&& AElement);
};

}  // namespace orv
