// The common base of the services whose objects carry availabilities (resources, and
// through them classes, groups, options, teachers, rooms): the normalised storage of a
// resource's availabilities and wishes in TXiDisponibiliteRessource, and the colours of
// a class's partitions. It offers no interface of its own.
#pragma once

#include <memory>

#include "model/planning/ProtectionRessource.h"
#include "services/ServiceOV.h"
#include "services/StockageDisponibilites.h"

namespace orv {

class TXiRessource;
class TXiPartition;
class TXiRelationRessourcePartition;

// The entries of TXiDisponibiliteRessource, owners being rows of TXiRessource.
class TStockageDisponibilitesRessource : public IStockageDisponibilites {
public:
    TStockageDisponibilitesRessource(TXiRessource* ARessources, TXiDisponibiliteRessource* ADisponibilites)
        : FRessources(ARessources), FDisponibilites(ADisponibilites) {}

    bool ProprietaireExiste(uint32_t AProprietaire) override;
    void ListerPlages(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                      std::vector<TypePlageDisponibilite>& APlages) override;
    void ListerPlagesAutourDe(uint32_t AProprietaire, TypeGenreDisponibilite AGenre, int32_t ADebut,
                              int32_t AFin, std::vector<TypePlageDisponibilite>& APlages) override;
    void InsererPlage(uint32_t AProprietaire, TypeGenreDisponibilite AGenre, int32_t APlaceDebut,
                      int32_t APlaceFin, TypeDomaine ADomaine) override;
    void ModifierPlage(uint32_t ANumero, int32_t APlaceDebut, int32_t APlaceFin,
                       TypeDomaine ADomaine) override;
    void SupprimerPlage(uint32_t ANumero) override;

private:
    TXiRessource* FRessources;                   // not owned
    TXiDisponibiliteRessource* FDisponibilites;  // not owned
    std::vector<uint32_t> FNumeros;              // reused by ListerPlages
};

class TServiceDonnee : public TServiceOV {
public:
    // The base must hold TXiRessource and TXiDisponibiliteRessource; partitions are optional.
    TServiceDonnee(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    // Reachable only through the services derived from it.
    void DeclarerProxies() override {}

    // Adds with merging, in a transaction of its own: rolled back, and the error raised
    // again, when any step fails. AResultat always comes back nil.
    void AjouterDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut, Ref<IResultat>& AResultat,
                                       TypeGenreDisponibilite AGenre, TypeDomaine ADomaine,
                                       int32_t APlaceFin);
    // Removes within the caller's transaction; an error of a write-back or re-insertion
    // propagates so that the caller rolls back rather than lose coverage.
    void EnleverDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut, Ref<IResultat>& AResultat,
                                       TypeGenreDisponibilite AGenre, TypeDomaine ADomaine,
                                       int32_t APlaceFin);
    // Copies every entry of the source onto the target, as they are (the target has none).
    void DupliquerDisponibilitesRessource(uint32_t ASource, uint32_t ACible, Ref<IResultat>& AResultat);
    // Deletes every entry of the resource; nothing when it does not exist.
    void SupprimerDisponibilitesRessource(uint32_t ARessource, Ref<IResultat>& AResultat);
    // Inserts the record as a new entry; the table's refusal propagates.
    uint32_t CreerDisponibiliteRessource(TypeDisponibiliteRessource ADisponibilite);
    // Recolours the partitions of class AClasse; a failed write leaves that one as it was.
    void MettreAJourCouleursPartitions(uint32_t AClasse);

private:
    TXiRessource* FRessources;
    TXiDisponibiliteRessource* FDisponibilites;
    TStockageDisponibilitesRessource FStockage;
};

}  // namespace orv
