/*
 * Keeps the availability ranges of resources and the colours of a class's partitions. The storage
 * class presents the availability table as ranges that can be listed, inserted, changed and
 * removed, and the service hands it to AjouterDisponibilite and EnleverDisponibilite, or walks it
 * itself to copy or clear a resource. Both listings go through the member FNumeros, which each
 * call reuses, so one store must not serve two listings at the same time.
 */
#include "services/ServiceDonnee.h"

#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

// Zero stands for no owner and is turned down before the table is asked.
bool TStockageDisponibilitesRessource::ProprietaireExiste(uint32_t AProprietaire) {
    return AProprietaire != 0 && FRessources->ArticleExiste(AProprietaire);
}

namespace {
// Turns article numbers into ranges, replacing what the caller's vector held so that it can be
// reused from one listing to the next. Each range keeps its article number, which ModifierPlage
// and SupprimerPlage need to find it again.
void PlagesDeNumerosDispo(TXiDisponibiliteRessource* ATable, const std::vector<uint32_t>& ANumeros,
                          std::vector<TypePlageDisponibilite>& APlages) {
    APlages.clear();
    APlages.reserve(ANumeros.size());
    for (const uint32_t n : ANumeros) {
        const TypeDisponibiliteRessource& d = *ATable->GetPointeurArticleExistant(n);
        APlages.push_back({n, d.PlaceDebut, d.PlaceFin, d.DomaineDisponibilite});
    }
}
}  // namespace

void TStockageDisponibilitesRessource::ListerPlages(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                                                    std::vector<TypePlageDisponibilite>& APlages) {
    FDisponibilites->ListerDisponibilitesDuGenre(AProprietaire, AGenre, FNumeros);
    PlagesDeNumerosDispo(FDisponibilites, FNumeros, APlages);
}

void TStockageDisponibilitesRessource::ListerPlagesAutourDe(uint32_t AProprietaire,
                                                            TypeGenreDisponibilite AGenre, int32_t ADebut,
                                                            int32_t AFin,
                                                            std::vector<TypePlageDisponibilite>& APlages) {
    // Same path as ListerPlages, with the search narrowed by the two bounds.
    FDisponibilites->ListerDisponibilitesAutourDe(AProprietaire, AGenre, ADebut, AFin, FNumeros);
    PlagesDeNumerosDispo(FDisponibilites, FNumeros, APlages);
}

void TStockageDisponibilitesRessource::InsererPlage(uint32_t AProprietaire, TypeGenreDisponibilite AGenre,
                                                    int32_t APlaceDebut, int32_t APlaceFin,
                                                    TypeDomaine ADomaine) {
    TypeDisponibiliteRessource d;
    // Initialised first, so that fields not assigned below do not hold leftover values.
    FDisponibilites->InitialiserArticle(&d);
    d.Genre = AGenre;
    d.NumeroRessource = AProprietaire;
    d.PlaceDebut = APlaceDebut;
    d.PlaceFin = APlaceFin;
    d.DomaineDisponibilite = ADomaine;
    FDisponibilites->AjouterArticle(d);
}

void TStockageDisponibilitesRessource::ModifierPlage(uint32_t ANumero, int32_t APlaceDebut, int32_t APlaceFin,
                                                     TypeDomaine ADomaine) {
    // Starting from a copy of the stored article keeps its owner and kind, which a change of range
    // must not alter.
    TypeDisponibiliteRessource d = *FDisponibilites->GetPointeurArticleExistant(ANumero);
    d.PlaceDebut = APlaceDebut;
    d.PlaceFin = APlaceFin;
    d.DomaineDisponibilite = ADomaine;
    FDisponibilites->ModifierArticle(ANumero, d);
}

void TStockageDisponibilitesRessource::SupprimerPlage(uint32_t ANumero) {
    FDisponibilites->SupprimerArticle(ANumero);
}

// ---------------------------------------------------------------------------

TServiceDonnee::TServiceDonnee(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                               TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()),
      FDisponibilites(ABaseOV->ObjetRequis<TXiDisponibiliteRessource>()),
      FStockage(FRessources, FDisponibilites) {}

void TServiceDonnee::AjouterDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut,
                                                   Ref<IResultat>& AResultat, TypeGenreDisponibilite AGenre,
                                                   TypeDomaine ADomaine, int32_t APlaceFin) {
    // Cleared so that the caller does not take an earlier result for this call's.
    AResultat = nullptr;
    // The writes made through the store stand or fall together.
    DansTransaction(
        [&] { AjouterDisponibilite(FStockage, ARessource, AGenre, APlaceDebut, APlaceFin, ADomaine); });
}

void TServiceDonnee::EnleverDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut,
                                                   Ref<IResultat>& AResultat, TypeGenreDisponibilite AGenre,
                                                   TypeDomaine ADomaine, int32_t APlaceFin) {
    AResultat = nullptr;
    EnleverDisponibilite(FStockage, ARessource, AGenre, APlaceDebut, APlaceFin, ADomaine);
}

void TServiceDonnee::DupliquerDisponibilitesRessource(uint32_t ASource, uint32_t ACible,
                                                      Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    // An unknown source, or 0, copies nothing and raises no error.
    if (!FStockage.ProprietaireExiste(ASource)) return;
    std::vector<TypePlageDisponibilite> plages;
    for (const auto genre : {TypeGenreDisponibilite::GRVoeu, TypeGenreDisponibilite::GRDisponibilite}) {
        // The listing is complete before the first insertion, so new ranges do not lengthen the
        // loop, even if source and target are the same resource. The target's existing ranges are
        // left in place.
        FStockage.ListerPlages(ASource, genre, plages);
        for (const TypePlageDisponibilite& p : plages)
            FStockage.InsererPlage(ACible, genre, p.PlaceDebut, p.PlaceFin, p.Domaine);
    }
}

void TServiceDonnee::SupprimerDisponibilitesRessource(uint32_t ARessource, Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    if (!FStockage.ProprietaireExiste(ARessource)) return;
    std::vector<TypePlageDisponibilite> plages;
    for (const auto genre : {TypeGenreDisponibilite::GRVoeu, TypeGenreDisponibilite::GRDisponibilite}) {
        // Ranges are collected before they are removed, one kind at a time; the vector is refilled
        // for the second kind.
        FStockage.ListerPlages(ARessource, genre, plages);
        for (const TypePlageDisponibilite& p : plages) FStockage.SupprimerPlage(p.Numero);
    }
}

uint32_t TServiceDonnee::CreerDisponibiliteRessource(TypeDisponibiliteRessource ADisponibilite) {
    return FDisponibilites->AjouterArticle(ADisponibilite);
}

void TServiceDonnee::MettreAJourCouleursPartitions(uint32_t AClasse) {
    auto* partitions = BaseOV()->Objet<TXiPartition>();
    auto* membres = BaseOV()->Objet<TXiRelationRessourcePartition>();
    if (!partitions) return;
    const std::vector<uint32_t> numeros = partitions->GetPartitionsDeClasse(AClasse);
    // Entry i describes partition numeros[i], and the write-back loop relies on that order. An
    // entry holds whether the partition has a name, whether it has resources, and its current
    // colour; without the membership table it counts as having none.
    std::vector<TypePartitionAColorer> couleurs;
    couleurs.reserve(numeros.size());
    for (const uint32_t n : numeros) {
        const TypePartition& p = *partitions->GetPointeurArticleExistant(n);
        couleurs.push_back({!p.Nom.isEmpty(), membres && !membres->ListerRessourcesDePartition(n).empty(),
                            uint32_t(p.CouleurParties)});
    }
    // Works on the whole class at once and leaves the chosen colours in the same entries.
    ColorerPartitions(couleurs);
    for (size_t i = 0; i < numeros.size(); ++i) {
        TypePartition p = *partitions->GetPointeurArticleExistant(numeros[i]);
        // A partition whose colour is unchanged is not written again.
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
