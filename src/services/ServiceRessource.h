// The resource service: teachers, groups, classes, TD groups, options and rooms, all rows of
// the resources' table told apart by their kind. The services of the particular kinds
// derive from it.
#pragma once

#include <functional>
#include <vector>

#include "model/interfaces/ServicesPlanning.h"
#include "services/DroitsRessource.h"
#include "services/ResultatOperationTableau.h"
#include "services/ServiceDonnee.h"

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
                        const QString& APrenom, uint32_t ANumeroPartition, bool ACreerRelationsTDs,
                        uint32_t AEffectif, int32_t AApportAnnuel, uint32_t& ANumeroCree) override;
    // A class, TD or option only ("Contexte d'appel incorrect"), under the first free copy
    // name; the whole copy is rolled back when no name is free.
    void Dupliquer(uint32_t ANumeroRessource, uint32_t ANumeroPartition, uint32_t& ANumeroCree) override;
    Ref<IResultat> CreationAutomatiqueTDOptions(
        bool AAvecCodePromo, bool AAvecNomPromo, bool AAvecNomPartition, bool AHorsDecomptesHoraires,
        const QString& AModeLeCode, const QString& AModeLeNom, uint32_t ANombreACreer,
        const TCardinalDynArray& ATableauPartitions, bool ACreerTD, int32_t ATailleMaxDiplEtPart,
        TypeOptionOperationTableau AOption, TCardinalDynArray& ATableauResultat) override;
    // Nothing for a missing resource. "Suppression impossible" while a course or a booking
    // request's initial room uses it, before any change; otherwise the whole cascade in one
    // transaction, a refusal on the way wrapped in "Suppression impossible".
    void Supprimer(uint32_t ANumeroRessource) override;
    Ref<IResultat> SupprimerTableau(const TCardinalDynArray& ATableauRessources,
                                    TypeOptionOperationTableau AOption) override;

    // The steps that follow the insertion of a new resource, of a copy, and those of a
    // deletion between its checks and the removal of the row.
    virtual const TTableEtapesRessource& EtapesCreation() const;
    virtual const TTableEtapesRessource& EtapesDuplication() const;
    virtual const TTableEtapesRessource& EtapesSuppression() const;
    // Deletes those resource relations, each in a transaction of its own, the first
    // failure raising the deletion's partial result.
    void SupprimerLignesRelationsRessources(const TCardinalDynArray& ALignes);

    // ---- PROVISIONAL, dropped when the other sections are merged: the methods the server
    // calls in process that those sections implement, refused until then.
    // clang-format off
    void AjouterLien(uint32_t, uint32_t, uint32_t&) override { ServiceRessourceNonOffert("AjouterLien"); }
    void AjouterLibelleClasse(uint32_t, const QString&, bool, uint32_t&) override { ServiceRessourceNonOffert("AjouterLibelleClasse"); }
    void Modifier(uint32_t, TypeRessource&) override { ServiceRessourceNonOffert("Modifier"); }
    void ModifierNom(uint32_t, const QString&) override { ServiceRessourceNonOffert("ModifierNom"); }
    void ModifierEffectifSaisi(uint32_t, int32_t) override { ServiceRessourceNonOffert("ModifierEffectifSaisi"); }
    void ModifierIdentifiant(uint32_t, const QString&) override { ServiceRessourceNonOffert("ModifierIdentifiant"); }
    void MettreAJourDomaineModifie(uint32_t, bool, TypeDomaine) override { ServiceRessourceNonOffert("MettreAJourDomaineModifie"); }
    Ref<IResultat> AjouterUneDisponibilite(uint32_t, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t, int32_t, int32_t, TypeResultatModificationDisponibilite&) override { ServiceRessourceNonOffert("AjouterUneDisponibilite"); }
    void SupprimerDisponibilites(uint32_t) override { ServiceRessourceNonOffert("SupprimerDisponibilites"); }
    void SupprimerLien(uint32_t, uint32_t, bool) override { ServiceRessourceNonOffert("SupprimerLien"); }
    Ref<IResultat> SupprimerTousLesLiens(uint32_t, bool, TypeOptionOperationTableau) override { ServiceRessourceNonOffert("SupprimerTousLesLiens"); }
    Ref<IResultat> EnleverProtectionsAuTableau(const TCardinalDynArray&, const TCardinalDynArray&, const TCardinalDynArray&, TypeOptionOperationTableau) override { ServiceRessourceNonOffert("EnleverProtectionsAuTableau"); }
    Ref<IResultat> EnleverUneDisponibilite(uint32_t, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t, int32_t, int32_t, TypeResultatModificationDisponibilite&) override { ServiceRessourceNonOffert("EnleverUneDisponibilite"); }
    void ModifierIdentifiantCAS(uint32_t, const QString&) override { ServiceRessourceNonOffert("ModifierIdentifiantCAS"); }
    // clang-format on
    // ---- END PROVISIONAL

    // ---- Names, identifiers and properties

    // ---- Relations, links, labels, subjects, partitions and protections

    // ---- Availabilities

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

    // ---- Relations, links, labels, subjects, partitions and protections: helpers

    // ---- Availabilities: helpers
};

}  // namespace orv
