/*
 * Keeps availabilities and wishes as table entries of an owner, behind one storage for resources
 * and another for courses, so that the same adding, removing, copying and deleting routines serve
 * both. Each public method clears its result, then passes its storage to the shared routine.
 * Additions open their own transaction, whereas removals, copies and bulk deletions of entries
 * open none here. The rest recolours a class's partitions and writes course records and relations.
 */
#include "services/resources/ServiceDonnee.h"

#include <algorithm>

#include "model/planning/DemandeReservation.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

void TStockageDisponibilitesRessource::ListerPlages(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                                                    std::vector<TypePlageDisponibilite>& APlages) {
    // The table fills FNumeros and PlagesDesNumeros then reads it, so the two calls must stay
    // together and in this order. FNumeros belongs to the storage and is overwritten by its next
    // listing; APlages is the caller's and is replaced whole.
    FDisponibilites->ListerDisponibilitesDuGenre(AProprietaire, AGenre, FNumeros);
    PlagesDesNumeros(APlages);
}

void TStockageDisponibilitesRessource::ListerPlagesAutourDe(uint32_t AProprietaire,
                                                            TypeGenreDisponibilite AGenre, int32_t ADebut,
                                                            int32_t AFin,
                                                            std::vector<TypePlageDisponibilite>& APlages) {
    // The visitor below only appends, so entries left from an earlier call must go first. This
    // listing builds the ranges directly and leaves FNumeros alone.
    APlages.clear();
    FDisponibilites->ParcourirDisponibilitesAutourDe(
        AProprietaire, AGenre, ADebut, AFin, [&](uint32_t n, const TypeDisponibiliteRessource& d) {
            APlages.push_back({n, d.PlaceDebut, d.PlaceFin, d.DomaineDisponibilite});
        });
}

bool TStockageDisponibilitesRessource::PeutAvoirVoeux(uint32_t AProprietaire) {
    return FDisponibilites->PossedeVoeux(AProprietaire);
}

// ---------------------------------------------------------------------------

void TStockageDisponibilitesCours::ListerPlages(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                                                std::vector<TypePlageDisponibilite>& APlages) {
    FDisponibilites->ListerDisponibilitesDuCoursParGenre(AProprietaire, AGenre, FNumeros);
    PlagesDesNumeros(APlages);
    // The numbers are not taken to arrive in order of place, so the ranges are sorted here: first
    // places 40, 8, 16 come back as 8, 16, 40. Entries with the same first place have no
    // guaranteed order between them.
    std::sort(APlages.begin(), APlages.end(),
              [](const TypePlageDisponibilite& a, const TypePlageDisponibilite& b) {
                  return a.PlaceDebut < b.PlaceDebut;
              });
}

// ---------------------------------------------------------------------------

TServiceDonnee::TServiceDonnee(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                               TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()),
      FDisponibilites(ABaseOV->ObjetRequis<TXiDisponibiliteRessource>()),
      FStockage(FRessources, FDisponibilites) {}

TServiceDonnee::~TServiceDonnee() = default;

void TServiceDonnee::AjouterDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut,
                                                   Ref<IResultat>& AResultat, TypeGenreDisponibilite AGenre,
                                                   TypeDomaine ADomaine, int32_t APlaceFin) {
    // Cleared before the transaction, so the caller holds nil even when the addition raises.
    AResultat = nullptr;
    DansTransaction(
        [&] { AjouterDisponibilite(FStockage, ARessource, AGenre, APlaceDebut, APlaceFin, ADomaine); });
}

void TServiceDonnee::EnleverDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut,
                                                   Ref<IResultat>& AResultat, TypeGenreDisponibilite AGenre,
                                                   TypeDomaine ADomaine, int32_t APlaceFin) {
    AResultat = nullptr;
    EnleverDisponibilite(FStockage, ARessource, AGenre, APlaceDebut, APlaceFin, ADomaine);
}

void TServiceDonnee::DupliquerDisponibilites(IStockageDisponibilites& AStockage, uint32_t ASource,
                                             uint32_t ACible) {
    // An absent or zero source copies nothing and raises nothing. Only the source is tested here;
    // the target number goes straight into the new entries.
    if (!AStockage.ProprietaireExiste(ASource)) return;
    std::vector<TypePlageDisponibilite> plages;
    for (const auto genre : {TypeGenreDisponibilite::GRVoeu, TypeGenreDisponibilite::GRDisponibilite}) {
        // The whole kind is read into the local vector before the first insertion, so the copy
        // does not walk a table it is adding to. Each listing replaces the vector, so wishes are
        // not copied again as availabilities: two wishes and one availability give exactly three
        // insertions. InsererPlage adds them without merging, which is why the target should start
        // empty.
        AStockage.ListerPlages(ASource, genre, plages);
        for (const TypePlageDisponibilite& p : plages)
            AStockage.InsererPlage(ACible, genre, p.PlaceDebut, p.PlaceFin, p.Domaine);
    }
}

void TServiceDonnee::SupprimerDisponibilites(IStockageDisponibilites& AStockage, uint32_t AProprietaire,
                                             std::initializer_list<TypeGenreDisponibilite> AGenres) {
    if (!AStockage.ProprietaireExiste(AProprietaire)) return;
    std::vector<TypePlageDisponibilite> plages;
    for (const auto genre : AGenres) {
        AStockage.ListerPlages(AProprietaire, genre, plages);
        // The loop runs over copied ranges, not over the table or its index, so deleting an entry
        // cannot disturb the walk. Only the kinds in AGenres are touched.
        for (const TypePlageDisponibilite& p : plages) AStockage.SupprimerPlage(p.Numero);
    }
}

void TServiceDonnee::DupliquerDisponibilitesRessource(uint32_t ASource, uint32_t ACible,
                                                      Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    DupliquerDisponibilites(FStockage, ASource, ACible);
}

void TServiceDonnee::SupprimerDisponibilitesRessource(uint32_t ARessource, Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    SupprimerDisponibilites(FStockage, ARessource,
                            {TypeGenreDisponibilite::GRVoeu, TypeGenreDisponibilite::GRDisponibilite});
}

uint32_t TServiceDonnee::CreerDisponibiliteRessource(TypeDisponibiliteRessource ADisponibilite) {
    return FDisponibilites->AjouterArticle(ADisponibilite);
}

// Works in two passes over the same numbers: the first describes each partition, ColorerPartitions
// then sets the colours for the whole class together, and the second writes the differences.
// Without a partitions table there is nothing to do.
void TServiceDonnee::MettreAJourCouleursPartitions(uint32_t AClasse) {
    auto* partitions = BaseOV()->Objet<TXiPartition>();
    auto* membres = BaseOV()->Objet<TXiRelationRessourcePartition>();
    if (!partitions) return;
    const std::vector<uint32_t> numeros = partitions->GetPartitionsDeClasse(AClasse);
    std::vector<TypePartitionAColorer> couleurs;
    couleurs.reserve(numeros.size());
    for (const uint32_t n : numeros) {
        const TypePartition& p = *partitions->GetPointeurArticleExistant(n);
        // Position i here must stay the partition numeros[i], since the second pass pairs them by
        // index; skipping an entry would shift the colours. Without the membership table every
        // partition counts as having no members.
        couleurs.push_back({!p.Nom.isEmpty(), membres && !membres->ListerRessourcesDePartition(n).empty(),
                            uint32_t(p.CouleurParties)});
    }
    ColorerPartitions(couleurs);
    for (size_t i = 0; i < numeros.size(); ++i) {
        TypePartition p = *partitions->GetPointeurArticleExistant(numeros[i]);
        // A partition that already has its colour is not written: if only the third of five
        // changed, there is one ModifierArticle call.
        if (uint32_t(p.CouleurParties) == couleurs[i].Couleur) continue;
        p.CouleurParties = TColor(couleurs[i].Couleur);
        try {
            partitions->ModifierArticle(numeros[i], p);
        } catch (const Exception&) {
            // A colour is only how the parts are drawn: the others still get theirs.
        }
    }
}

}  // namespace orv

namespace orv {

// The course tables are asked for on the first course operation and not in the constructor, so a
// service that handles only resources can be built on a base without them. The storage is then
// kept for the life of the service.
TStockageDisponibilitesCours& TServiceDonnee::StockageCours() {
    if (!FStockageCours)
        FStockageCours = std::make_unique<TStockageDisponibilitesCours>(
            BaseOV()->ObjetRequis<TXiCours>(), BaseOV()->ObjetRequis<TXiDisponibiliteCours>());
    return *FStockageCours;
}

void TServiceDonnee::AjouterDisponibiliteCours(uint32_t ACours, int32_t APlaceDebut,
                                               Ref<IResultat>& AResultat, TypeGenreDisponibilite AGenre,
                                               TypeDomaine ADomaine, int32_t APlaceFin) {
    AResultat = nullptr;
    DansTransaction(
        [&] { AjouterDisponibilite(StockageCours(), ACours, AGenre, APlaceDebut, APlaceFin, ADomaine); });
}

void TServiceDonnee::EnleverDisponibiliteCours(uint32_t ACours, int32_t APlaceDebut,
                                               Ref<IResultat>& AResultat, TypeGenreDisponibilite AGenre,
                                               TypeDomaine ADomaine, int32_t APlaceFin) {
    AResultat = nullptr;
    EnleverDisponibilite(StockageCours(), ACours, AGenre, APlaceDebut, APlaceFin, ADomaine);
}

void TServiceDonnee::DupliquerDisponibilitesCours(uint32_t ASource, uint32_t ACible,
                                                  Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    DupliquerDisponibilites(StockageCours(), ASource, ACible);
}

void TServiceDonnee::SupprimerDisponibilitesCours(uint32_t ACours, Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    SupprimerDisponibilites(StockageCours(), ACours,
                            {TypeGenreDisponibilite::GRVoeu, TypeGenreDisponibilite::GRDisponibilite});
}

void TServiceDonnee::SupprimerDisponibilitesCoursDuGenre(uint32_t ACours, TypeGenreDisponibilite AGenre,
                                                         Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    // Only the entries of AGenre go; those of the other kind stay on the course.
    SupprimerDisponibilites(StockageCours(), ACours, {AGenre});
}

void TServiceDonnee::CreerDisponibiliteCoursDepuisCourant() {
    EnregistrerCourantCommeNouveau(BaseOV()->GetTableFromType<TXiDisponibiliteCours>());
}

void TServiceDonnee::SupprimerRelationCoursAvecReservations(uint32_t ARelationCours) {
    DansTransaction([&] {
        // The links go before the relation they point at, so no step leaves a link to a deleted
        // relation. The links' table is optional, the relations' table is not.
        if (auto* liens = BaseOV()->Objet<TXiRelationDemandeReservationRelationCours>())
            for (const uint32_t l : liens->GetRelationsDeRelationCours(ARelationCours))
                liens->SupprimerArticle(l);
        BaseOV()->ObjetRequis<TXiRelationCours>()->SupprimerArticle(ARelationCours);
    });
}

int32_t TServiceDonnee::AffecterCompactabiliteCoursCourant(TypeEnsembleCompactabilite ACompactabilite) {
    auto* cours = BaseOV()->ObjetRequis<TXiCours>();
    // Both the cursor and its window may be absent; then nothing is written and 0 is still
    // returned. The cast relies on the window of the courses' cursor holding a TypeCours.
    if (auto* courant =
            static_cast<TypeCours*>(cours->GestionCourant() ? cours->GestionCourant()->Fenetre() : nullptr)) {
        // Changes the record under edition in place, so the assignment must come before
        // EnregistrerCoursCourant, which takes no argument and works from the current record.
        courant->Compactabilite = ACompactabilite;
        EnregistrerCoursCourant();
    }
    return 0;
}

}  // namespace orv
