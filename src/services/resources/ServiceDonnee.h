// The common base of the services whose objects carry availabilities (resources, and
// through them classes, groups, options, teachers, rooms): the normalised storage of a
// resource's availabilities and wishes in TXiDisponibiliteRessource, and the colours of
// a class's partitions; the same storage for a course's availabilities, and the course
// callbacks of the course service. It offers no interface of its own.
#pragma once

#include <memory>

#include "model/planning/Cours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/SatellitesCours.h"
#include "services/frame/ServiceOV.h"
#include "services/resources/StockageDisponibilites.h"

namespace orv {

class TXiPartition;
class TXiRelationRessourcePartition;

// The entries of an availability table X of records D, owners being rows of table P
// named by D's field N. Errors of the table propagate.
template <class D, class X, class P, uint32_t D::*N>
class TStockageDisponibilitesTable : public IStockageDisponibilites {
public:
    TStockageDisponibilitesTable(P* AProprietaires, X* ADisponibilites)
        : FProprietaires(AProprietaires), FDisponibilites(ADisponibilites) {}

    bool ProprietaireExiste(uint32_t AProprietaire) override {
        return AProprietaire != 0 && FProprietaires->ArticleExiste(AProprietaire);
    }
    void InsererPlage(uint32_t AProprietaire, TypeGenreDisponibilite AGenre, int32_t APlaceDebut,
                      int32_t APlaceFin, TypeDomaine ADomaine) override {
        D d;
        FDisponibilites->InitialiserArticle(&d);
        d.Genre = AGenre;
        d.*N = AProprietaire;
        d.PlaceDebut = APlaceDebut;
        d.PlaceFin = APlaceFin;
        d.DomaineDisponibilite = ADomaine;
        FDisponibilites->AjouterArticle(d);
    }
    void ModifierPlage(uint32_t ANumero, int32_t APlaceDebut, int32_t APlaceFin,
                       TypeDomaine ADomaine) override {
        D d = *FDisponibilites->GetPointeurArticleExistant(ANumero);
        d.PlaceDebut = APlaceDebut;
        d.PlaceFin = APlaceFin;
        d.DomaineDisponibilite = ADomaine;
        FDisponibilites->ModifierArticle(ANumero, d);
    }
    void SupprimerPlage(uint32_t ANumero) override { FDisponibilites->SupprimerArticle(ANumero); }

protected:
    // APlages from the entry numbers in FNumeros, in that order.
    void PlagesDesNumeros(std::vector<TypePlageDisponibilite>& APlages) const {
        APlages.clear();
        APlages.reserve(FNumeros.size());
        for (const uint32_t n : FNumeros) {
            const D& d = *FDisponibilites->GetPointeurArticleExistant(n);
            APlages.push_back({n, d.PlaceDebut, d.PlaceFin, d.DomaineDisponibilite});
        }
    }

    P* FProprietaires;               // not owned
    X* FDisponibilites;              // not owned
    std::vector<uint32_t> FNumeros;  // reused by the listings
};

// The entries of TXiDisponibiliteRessource, owners being rows of TXiRessource.
class TStockageDisponibilitesRessource
    : public TStockageDisponibilitesTable<TypeDisponibiliteRessource, TXiDisponibiliteRessource, TXiRessource,
                                          &TypeDisponibiliteRessource::NumeroRessource> {
public:
    using TStockageDisponibilitesTable::TStockageDisponibilitesTable;
    void ListerPlages(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                      std::vector<TypePlageDisponibilite>& APlages) override;
    void ListerPlagesAutourDe(uint32_t AProprietaire, TypeGenreDisponibilite AGenre, int32_t ADebut,
                              int32_t AFin, std::vector<TypePlageDisponibilite>& APlages) override;
    bool PeutAvoirVoeux(uint32_t AProprietaire) override;
};

// The entries of TXiDisponibiliteCours, owners being rows of TXiCours.
class TStockageDisponibilitesCours
    : public TStockageDisponibilitesTable<TypeDisponibiliteCours, TXiDisponibiliteCours, TXiCours,
                                          &TypeDisponibiliteCours::NumeroCours> {
public:
    using TStockageDisponibilitesTable::TStockageDisponibilitesTable;
    // By first place, as the resources' index gives them.
    void ListerPlages(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                      std::vector<TypePlageDisponibilite>& APlages) override;
};

// Offers no method of its own; its helpers raise what the tables raise.
class TServiceDonnee : public TServiceOV {
public:
    // The base must hold TXiRessource and TXiDisponibiliteRessource; partitions are optional.
    TServiceDonnee(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    ~TServiceDonnee() override;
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

    // The same operations on a course's availabilities; they require the course tables.
    void AjouterDisponibiliteCours(uint32_t ACours, int32_t APlaceDebut, Ref<IResultat>& AResultat,
                                   TypeGenreDisponibilite AGenre, TypeDomaine ADomaine, int32_t APlaceFin);
    void EnleverDisponibiliteCours(uint32_t ACours, int32_t APlaceDebut, Ref<IResultat>& AResultat,
                                   TypeGenreDisponibilite AGenre, TypeDomaine ADomaine, int32_t APlaceFin);
    void DupliquerDisponibilitesCours(uint32_t ASource, uint32_t ACible, Ref<IResultat>& AResultat);
    void SupprimerDisponibilitesCours(uint32_t ACours, Ref<IResultat>& AResultat);
    void SupprimerDisponibilitesCoursDuGenre(uint32_t ACours, TypeGenreDisponibilite AGenre,
                                             Ref<IResultat>& AResultat);
    // Inserts the record under edition in the course availabilities' cursor as a new
    // article, the cursor then on it (or on none when refused). Never raises.
    void CreerDisponibiliteCoursDepuisCourant();
    // Deletes the course relation with the booking links that point at it, in a
    // transaction of its own.
    void SupprimerRelationCoursAvecReservations(uint32_t ARelationCours);
    // Sets the compactability of the course under edition in the courses' cursor and
    // writes it back; 0, so that an enumeration calling it goes on.
    int32_t AffecterCompactabiliteCoursCourant(TypeEnsembleCompactabilite ACompactabilite);

private:
    TStockageDisponibilitesCours& StockageCours();
    // Copies or deletes every entry of the owner (of one kind when AGenres says so).
    static void DupliquerDisponibilites(IStockageDisponibilites& AStockage, uint32_t ASource,
                                        uint32_t ACible);
    static void SupprimerDisponibilites(IStockageDisponibilites& AStockage, uint32_t AProprietaire,
                                        std::initializer_list<TypeGenreDisponibilite> AGenres);

    TXiRessource* FRessources;
    TXiDisponibiliteRessource* FDisponibilites;
    TStockageDisponibilitesRessource FStockage;
    std::unique_ptr<TStockageDisponibilitesCours> FStockageCours;  // made on first use
};

}  // namespace orv
