/*
 * Answers questions about resources mostly by walking the relations that tie a whole to a member,
 * such as a class to its parts or a room group to its rooms. One key sorts them by whole, the
 * other by member, and two helpers set a walk at its starting point. They set no end, so each loop
 * must break once the row no longer belongs to the resource asked about. TRequetesRessources
 * relies on TRequetesSalles to find the group of a room. The teacher queries use degree and course
 * relations instead.
 */
#include "model/queries/RequetesRessources.h"

#include <limits>

namespace orv {

namespace {

using TParcoursRelationsRessources = TypeParcoursIndexType<TypeRelationRessources>;

// Positions a walk of the relations by (whole, member) on the first relation of the
// whole (AGenre1, ARessource1) whose member genre is AGenre2 or above.
void PositionnerRelationsDuTout(TXiRelationRessources* ARelations, TParcoursRelationsRessources& AParcours,
                                TypeGenreRessource AGenre1, uint32_t ARessource1,
                                TypeGenreRessource AGenre2) {
    TypeRelationRessources cle;
    cle.GenreRessource1 = AGenre1;
    cle.NumeroRessource1 = ARessource1;
    cle.GenreRessource2 = AGenre2;
    // The 3 matches the key fields filled above; NumeroRessource2 is left unset because the walk
    // is to start at the first member, whatever its number.
    AParcours.InitSurCle(ARelations->CleRessource1Ressource2(), &cle, 3);
}

// The same over the relations by (member, whole), from the wholes of genre AGenre1.
void PositionnerRelationsDuMembre(TXiRelationRessources* ARelations, TParcoursRelationsRessources& AParcours,
                                  TypeGenreRessource AGenre2, uint32_t ARessource2,
                                  TypeGenreRessource AGenre1) {
    TypeRelationRessources cle;
    cle.GenreRessource2 = AGenre2;
    cle.NumeroRessource2 = ARessource2;
    cle.GenreRessource1 = AGenre1;
    // The fields follow the order of this key, member first; here it is NumeroRessource1 that
    // stays unset.
    AParcours.InitSurCle(ARelations->CleRessource2Ressource1(), &cle, 3);
}

bool EstPartieDeClasseRequetesRessources(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::TD || AGenre == TypeGenreRessource::Option;
}

}  // namespace

// --- classes ---

void TRequetesClasses::PartiesDeGenres(uint32_t AClasse, bool AAvecOptions, TypeEnsembleCardinal& AParties) {
    // Cleared first, so a number that is not a class gives an empty set and not what the caller
    // had in it.
    AParties.Clear();
    const TypeRessource* classe = FRessources->GetPointeurArticle(AClasse, TModeArticleAbsent::Nul);
    if (!classe || classe->Genre != TypeGenreRessource::Classe) return;
    TParcoursRelationsRessources p;
    PositionnerRelationsDuTout(FRelationsRessources, p, TypeGenreRessource::Classe, AClasse,
                               TypeGenreRessource::TD);
    while (p.Suivant()) {
        const TypeRelationRessources& r = p.Article();
        // Past the last relation of this class the walk runs on into those of the next whole.
        if (r.GenreRessource1 != TypeGenreRessource::Classe || r.NumeroRessource1 != AClasse) break;
        // Without AAvecOptions, an Option row matches neither branch and is passed over; only a
        // genre beyond Option ends the walk.
        if (r.GenreRessource2 == TypeGenreRessource::TD ||
            (AAvecOptions && r.GenreRessource2 == TypeGenreRessource::Option))
            AParties.Add(r.NumeroRessource2);
        else if (r.GenreRessource2 > TypeGenreRessource::Option)
            break;
    }
}

void TRequetesClasses::PartiesDeClasse(uint32_t AClasse, TypeEnsembleCardinal& AParties) {
    PartiesDeGenres(AClasse, true, AParties);
}

void TRequetesClasses::TDDeClasse(uint32_t AClasse, TypeEnsembleCardinal& ATD) {
    PartiesDeGenres(AClasse, false, ATD);
}

TypeEnsembleCardinal TRequetesClasses::GroupesDeRessource(uint32_t ARessource) {
    TypeEnsembleCardinal groupes;
    const TypeRessource* ressource = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    if (!ressource || (ressource->Genre != TypeGenreRessource::Classe &&
                       !EstPartieDeClasseRequetesRessources(ressource->Genre)))
        return groupes;
    TParcoursRelationsRessources p;
    // The resource is the member here, so the search runs on the key by member, starting from
    // wholes that are groups.
    PositionnerRelationsDuMembre(FRelationsRessources, p, ressource->Genre, ARessource,
                                 TypeGenreRessource::Groupe);
    while (p.Suivant()) {
        const TypeRelationRessources& r = p.Article();
        // The genre of the whole is part of the end test: a TD part also has its class as a whole,
        // and those rows sort after the groups.
        if (r.GenreRessource2 != ressource->Genre || r.NumeroRessource2 != ARessource ||
            r.GenreRessource1 != TypeGenreRessource::Groupe)
            break;
        groupes.Add(r.NumeroRessource1);
    }
    return groupes;
}

bool TRequetesClasses::NomPartieExisteDansPartition(const QString& ANom, uint32_t APartition) {
    for (uint32_t n : FRelationsPartition->ListerRessourcesDePartition(APartition)) {
        // A number listed in the partition that is not a resource row is skipped, not treated as
        // an error. The name test is exact, case included.
        const TypeRessource* partie = FRessources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (partie && partie->Nom == ANom) return true;
    }
    return false;
}

// --- rooms ---

bool TRequetesSalles::NumeroEstGroupeDeSalles(uint32_t ARessource) {
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    return r && EstGroupeDeSalles(*r);
}

// Both sides of the relation are of genre Salle, so only the key used tells group from room. The
// first whole other than the room itself is returned, and later ones are not looked at.
uint32_t TRequetesSalles::GroupeDeSalle(uint32_t ASalle) {
    const TypeRessource* salle = FRessources->GetPointeurArticle(ASalle, TModeArticleAbsent::Nul);
    if (!salle || salle->Genre != TypeGenreRessource::Salle) return 0;
    TParcoursRelationsRessources p;
    PositionnerRelationsDuMembre(FRelationsRessources, p, TypeGenreRessource::Salle, ASalle,
                                 TypeGenreRessource::Salle);
    while (p.Suivant()) {
        const TypeRelationRessources& r = p.Article();
        if (r.GenreRessource2 != TypeGenreRessource::Salle || r.NumeroRessource2 != ASalle ||
            r.GenreRessource1 != TypeGenreRessource::Salle)
            break;
        // A room related to itself belongs to no group by that relation.
        if (r.NumeroRessource1 != ASalle) return r.NumeroRessource1;
    }
    return 0;
}

// Works from the relations alone: AGroupe is not checked to be a row or a room group, and the
// rooms added are not checked to be rows. A number with no such relation gives an empty set.
void TRequetesSalles::SallesDuGroupe(uint32_t AGroupe, TypeEnsembleCardinal& ASalles) {
    ASalles.Clear();
    TParcoursRelationsRessources p;
    PositionnerRelationsDuTout(FRelationsRessources, p, TypeGenreRessource::Salle, AGroupe,
                               TypeGenreRessource::Salle);
    while (p.Suivant()) {
        const TypeRelationRessources& r = p.Article();
        if (r.GenreRessource1 != TypeGenreRessource::Salle || r.NumeroRessource1 != AGroupe ||
            r.GenreRessource2 != TypeGenreRessource::Salle)
            break;
        if (r.NumeroRessource2 != AGroupe) ASalles.Add(r.NumeroRessource2);
    }
}

int32_t TRequetesSalles::CapaciteSalle(uint32_t ASalle) {
    const TypeRessource* salle = FRessources->GetPointeurArticle(ASalle, TModeArticleAbsent::Nul);
    if (!salle) return 0;
    // The maximum lets a caller compare a head count with the capacity without a special case for
    // 0: an entry of 30 gives 30, an entry of 0 gives 2147483647.
    return salle->EffectifSaisi == 0 ? std::numeric_limits<int32_t>::max() : salle->EffectifSaisi;
}

// --- resources ---

void TRequetesRessources::RelationsDeRessourceEnPremier(uint32_t ARessource,
                                                        TypeEnsembleCardinal& ARelations) {
    // Cleared before the lookup that can raise, so the caller's set is already empty if it does.
    ARelations.Clear();
    const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ARessource)->Genre;
    TypeRelationRessources cle;
    cle.GenreRessource1 = genre;
    cle.NumeroRessource1 = ARessource;
    // Only the first two key fields are given, so members of every genre are included.
    ARelations.AddNotSorted(FRelationsRessources->CleRessource1Ressource2()->ListeNumerosCle(cle, 2));
}

TypeEnsembleCardinal TRequetesRessources::RelationsDeRessource(uint32_t ARessource) {
    TypeEnsembleCardinal relations;
    RelationsDeRessourceEnPremier(ARessource, relations);
    TypeRelationRessources cle;
    cle.GenreRessource2 = FRessources->GetPointeurArticleExistant(ARessource)->Genre;
    cle.NumeroRessource2 = ARessource;
    // A resource related to itself is found by both keys, but the set keeps that relation once.
    relations.AddNotSorted(FRelationsRessources->CleRessource2Ressource1()->ListeNumerosCle(cle, 2));
    return relations;
}

TypeEnsembleCardinal TRequetesRessources::RessourcesLiees(uint32_t ARessource) {
    const TypeGenreRessource genre = FRessources->GetPointeurArticleExistant(ARessource)->Genre;
    TypeEnsembleCardinal liees;
    TParcoursRelationsRessources p;
    // Professeur is only the starting genre. The loop has no test on the member's genre, so it
    // runs until the whole changes.
    PositionnerRelationsDuTout(FRelationsRessources, p, genre, ARessource, TypeGenreRessource::Professeur);
    while (p.Suivant()) {
        const TypeRelationRessources& r = p.Article();
        if (r.GenreRessource1 != genre || r.NumeroRessource1 != ARessource) break;
        if (r.NumeroRessource2 != ARessource) liees.Add(r.NumeroRessource2);
    }
    return liees;
}

uint32_t TRequetesRessources::RessourceDeReference(uint32_t ARessource) {
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    if (!r) return 0;
    if (EstPartieDeClasseRequetesRessources(r->Genre))
        return FRelationsPartition->GetClasseDePartie(ARessource);
    if (r->Genre == TypeGenreRessource::Salle) {
        // GroupeDeSalle gives 0 for a room in no group, and the room then stands for itself: room
        // 12 in group 40 gives 40, and outside any group gives 12.
        const uint32_t groupe = FRequetesSalles->GroupeDeSalle(ARessource);
        return groupe ? groupe : ARessource;
    }
    return ARessource;
}

TColor TRequetesRessources::CouleurRessource(uint32_t ARessource) {
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    // A resource whose stored colour is 0 gives the same answer as one without a colour.
    if (!r || r->Genre == TypeGenreRessource::Professeur || r->Genre == TypeGenreRessource::Salle) return 0;
    return r->Couleur;
}

// Works in two ways. A part yields itself, then the parts linked to it; a group, class or room
// group yields its members but not itself. A teacher or a number that is not a row yields nothing.
void TRequetesRessources::ListerComposantes(uint32_t ARessource, bool ATousLesLiens,
                                            TCardinalDynArray& AComposantes) {
    AComposantes.clear();
    const TypeRessource* r = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    if (!r || r->Genre == TypeGenreRessource::Professeur) return;
    const TypeGenreRessource genre = r->Genre;
    // Links and relations may name a resource that is not a row; this test keeps such numbers out
    // of the result.
    auto existe = [this](uint32_t n) { return FRessources->ArticleExiste(n); };

    if (EstPartieDeClasseRequetesRessources(genre)) {
        AComposantes.append(ARessource);
        const uint32_t reference = RessourceDeReference(ARessource);
        // Without ATousLesLiens a partner must share the part's class. If parts 5 and 6 are in
        // class 1 and part 9 in class 2, with 5 linked to both, the result for 5 is 5, 6, and with
        // ATousLesLiens also 9.
        auto ajouterPartenaire = [&](uint32_t APartenaire) {
            if (APartenaire != ARessource && existe(APartenaire) &&
                (ATousLesLiens || RessourceDeReference(APartenaire) == reference))
                AComposantes.append(APartenaire);
        };
        // A part can stand on either side of a link, so both sides are searched and the opposite
        // number is taken each time.
        for (uint32_t lien : FLiensPartie->ListerLiensOuPremiere(ARessource))
            ajouterPartenaire(FLiensPartie->GetPointeurArticleExistant(lien)->NumeroRessource2);
        for (uint32_t lien : FLiensPartie->ListerLiensOuSeconde(ARessource))
            ajouterPartenaire(FLiensPartie->GetPointeurArticleExistant(lien)->NumeroRessource1);
        return;
    }

    // A group's members come after it in the genre order, a class's parts after the
    // class, a room group's rooms are rooms.
    const TypeGenreRessource depuis =
        genre == TypeGenreRessource::Salle ? genre : TypeGenreRessource(uint8_t(genre) + 1);
    TParcoursRelationsRessources p;
    // Starting one genre above the resource's own leaves out members of the same genre. Room
    // groups are the exception, since their members share the genre Salle.
    PositionnerRelationsDuTout(FRelationsRessources, p, genre, ARessource, depuis);
    while (p.Suivant()) {
        const TypeRelationRessources& rel = p.Article();
        if (rel.GenreRessource1 != genre || rel.NumeroRessource1 != ARessource) break;
        if (rel.NumeroRessource2 == ARessource) continue;
        if (existe(rel.NumeroRessource2)) AComposantes.append(rel.NumeroRessource2);
    }

    // The walk above has already given the class's own parts, so partners whose reference is this
    // class are dropped here and only those from elsewhere are added.
    if (genre == TypeGenreRessource::Classe && ATousLesLiens)
        for (uint32_t partenaire : FLiensPartie->PartenairesDe(ARessource))
            if (partenaire != ARessource && existe(partenaire) &&
                RessourceDeReference(partenaire) != ARessource)
                AComposantes.append(partenaire);
}

// --- teachers ---

void TRequetesProfesseurs::GetRessourcesDuProfesseurParGenre(uint32_t AProfesseur, TypeGenreRessource AGenre,
                                                             TypeEnsembleCardinal& ARessources) {
    // Two sources feed the same set: the degree relations first, then the resources met in the
    // teacher's courses. A resource found in both appears once.
    ARessources.Clear();
    ARessources.AddNotSorted(FRelationsDiplome->RessourcesDuProfesseurParGenre(AProfesseur, AGenre));
    std::vector<uint32_t> cours, relations;
    FRelationsCours->ListerCoursNonPeresDeRessource(AProfesseur, cours);
    // Remembering one number is enough when repeats follow each other: 7, 7, 9 reads course 7
    // once. A repeat further on would only cost another reading, as the set ignores numbers it
    // already holds.
    uint32_t precedent = 0;
    for (uint32_t c : cours) {
        // A course comes once per relation of the teacher.
        if (c == precedent || !FCours->ArticleExiste(c)) continue;
        precedent = c;
        // Nothing here leaves the teacher out, so asking for the genre Professeur also brings back
        // their own number through their courses.
        FRelationsCours->ListerRelationsDuCoursParGenre(c, AGenre, relations);
        for (uint32_t n : relations)
            ARessources.Add(FRelationsCours->GetPointeurArticleExistant(n)->NumeroRessource);
    }
}

void TRequetesProfesseurs::GetPromotionsDuProfesseur(uint32_t AProfesseur,
                                                     TypeEnsembleCardinal& APromotions) {
    APromotions.Clear();
    TypeEnsembleCardinal r;
    for (TypeGenreRessource g :
         {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option}) {
        // The call clears r before filling it, so r holds one genre at a time while APromotions
        // gathers all three.
        GetRessourcesDuProfesseurParGenre(AProfesseur, g, r);
        APromotions.Add(r);
    }
}

}  // namespace orv
