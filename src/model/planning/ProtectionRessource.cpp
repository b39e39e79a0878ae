/*
 * Answers who protects a resource, and which weeks a resource wishes to work or is available at
 * given places. The constructors create the indexes, and the queries position themselves on a key
 * prefix and walk forward until the resource or kind changes. That works because rows of one
 * resource, and within it of one kind, are neighbours in the index. The placement unions are built
 * by adding one resource at a time into two sets that the caller shares across the calls.
 */
#include "model/planning/ProtectionRessource.h"

namespace orv {

// --- protections ---

TXiProtectionRessource_Base::TXiProtectionRessource_Base(TXiCopieGroupeUtilisateur* ACopiesGroupe,
                                                         TXiCopieUtilisateur* ACopiesUtilisateur,
                                                         TXiRessource* ARessources)
    : FCopiesGroupe(ACopiesGroupe), FCopiesUtilisateur(ACopiesUtilisateur), FRessources(ARessources) {
    FCleRessourceAdministre = CreerIndex<TCleRessourceAdministre>(true);
    // Keyed by field paths given as text, since both fields lie inside the nested Administre
    // record.
    FCleGenreNumeroAdministre = CreerIndex(false, {"Administre.Genre", "Administre.NumeroAdministre"});
    FCleNumeroRessource = CreerIndex<TCleNumeroRessource>(false);
    FCleRessource = CreerIndex<TCleRessource>(false);
    FCleAdministre = CreerIndex<TCleAdministre>(false);
}

void TXiProtectionRessource_Base::DeclarerReferences() {
    // The override adds to the inherited declarations, so the base call has to stay.
    TXiClientServeur<TypeProtectionRessource>::DeclarerReferences();
    // The copy table is the one the base's genre map gives for the administered genre.
    DeclarerReferencesParGenre<TypeGenreAdministre>(false, false, u"Administre.Genre",
                                                    u"Administre.NumeroAdministre");
}

void TXiProtectionRessource::ListerProtectionsDeAdministre(const TypeAdministre& AAdministre,
                                                           std::vector<uint32_t>& AListe) {
    TypeProtectionRessource cle;
    cle.Administre = AAdministre;
    AListe = FCleAdministre->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiProtectionRessource::ProtectionsDeRessource(uint32_t ARessource) {
    TypeProtectionRessource cle;
    cle.NumeroRessource = ARessource;
    // Matches on the number alone, whatever GenreRessource the row carries; the key that begins
    // with the genre could not be searched without knowing it.
    return FCleNumeroRessource->ListeNumerosCle(cle);
}

// --- availabilities ---

TXiDisponibiliteRessource_Base::TXiDisponibiliteRessource_Base(TXiRessource* ARessources)
    : FRessources(ARessources) {
    FCleNumeroRessource = CreerIndex<TCleNumeroRessource>(false);
    FCleRessourceGenre = CreerIndex<TCleRessourceGenre>(false);
    FCleRessourceGenrePlace = CreerIndex<TCleRessourceGenrePlace>(false);
}

void TXiDisponibiliteRessource::ListerDisponibilitesSurDomaine(uint32_t r, TypeDomaine ADomaine,
                                                               std::vector<uint32_t>& AListe) {
    AListe.clear();
    TypeDisponibiliteRessource cle;
    cle.NumeroRessource = r;
    TypeParcoursIndexType<TypeDisponibiliteRessource> parcours;
    // Key 2 read on its first field: every range of r, wishes first.
    parcours.InitSurCle(FCleRessourceGenre, &cle, 1);
    // The two tests differ in effect: another resource ends the walk, since the index groups the
    // rows of r, while a range with no week in common is just passed over.
    while (parcours.Suivant() && parcours.Article().NumeroRessource == r)
        if (!parcours.Article().DomaineDisponibilite.EstDisjoint(ADomaine)) AListe.push_back(parcours.Numero);
}

void TXiDisponibiliteRessource::ListerDisponibilitesDuGenre(uint32_t r, TypeGenreDisponibilite AGenre,
                                                            std::vector<uint32_t>& AListe) {
    AListe.clear();
    TypeDisponibiliteRessource cle;
    cle.NumeroRessource = r;
    cle.Genre = AGenre;
    TypeParcoursIndexType<TypeDisponibiliteRessource> parcours;
    // Both key fields are set and compared, so the walk starts at the first range of that kind and
    // the first row that differs in either field ends it.
    parcours.InitSurCle(FCleRessourceGenre, &cle, 2);
    while (parcours.Suivant() && parcours.Article().NumeroRessource == r &&
           parcours.Article().Genre == AGenre)
        AListe.push_back(parcours.Numero);
}

// Looks at the row just before the first availability of r. If r has wishes at ranks 4 and 5 and
// an availability at 6, Position gives 6 and rank 5 is a wish, so the answer is true. Without any
// availability, Position gives the place right after the wishes, and the same test holds.
bool TXiDisponibiliteRessource::PossedeVoeux(uint32_t r) {
    static_assert(TypeGenreDisponibilite::GRVoeu < TypeGenreDisponibilite::GRDisponibilite);
    TypeDisponibiliteRessource cle;
    cle.NumeroRessource = r;
    cle.Genre = TypeGenreDisponibilite::GRDisponibilite;
    bool egal = false;
    // The rank of the first availability of r, or where it would go.
    const int32_t rang = FCleRessourceGenre->Position(&cle, 2, egal);
    // Ranks start at 1, so at rank 1 there is no row before to look at.
    if (rang <= 1) return false;
    const TypeDisponibiliteRessource& d =
        *GetPointeurArticleExistant(FCleRessourceGenre->NumeroDeRangPlace(rang - 1));
    // The row before may belong to another resource, when r has no wish, so the owner is checked
    // as well as the kind.
    return d.NumeroRessource == r && d.Genre == TypeGenreDisponibilite::GRVoeu;
}

// Touching ranges count as well as overlapping ones. For places 10 to 12, a range ending at 9 and
// one starting at 13 are both listed, while one ending at 8 or starting at 14 is not.
void TXiDisponibiliteRessource::ListerDisponibilitesAutourDe(uint32_t r, TypeGenreDisponibilite AGenre,
                                                             int32_t ADebut, int32_t AFin,
                                                             std::vector<uint32_t>& AListe) {
    AListe.clear();
    ParcourirDisponibilitesAutourDe(
        r, AGenre, ADebut, AFin, [&](uint32_t n, const TypeDisponibiliteRessource&) { AListe.push_back(n); });
}

// Adds to the two sets without emptying them, so that calls for several resources accumulate; a
// caller wanting one resource alone must pass empty sets.
void TXiDisponibiliteRessource::DomainesEnPlace(uint32_t r, int32_t p, TypeDomaine ADomaine,
                                                TypeDomaine& ADomaineDisponibilite,
                                                TypeDomaine& ADomaineVoeu) {
    TypeDisponibiliteRessource cle;
    cle.NumeroRessource = r;
    TypeParcoursIndexType<TypeDisponibiliteRessource> parcours;
    parcours.InitSurCle(FCleNumeroRessource, &cle, 1);
    while (parcours.Suivant()) {
        const TypeDisponibiliteRessource& d = parcours.Article();
        if (d.NumeroRessource != r) break;
        // Both bounds are included: a range from 8 to 10 covers place 10. A range that misses is
        // skipped rather than ending the walk, because this index does not sort by place.
        if (d.PlaceDebut > p || p > d.PlaceFin || d.DomaineDisponibilite.EstDisjoint(ADomaine)) continue;
        if (d.Genre == TypeGenreDisponibilite::GRVoeu)
            ADomaineVoeu.AjouterDomaine(d.DomaineDisponibilite);
        else if (d.Genre == TypeGenreDisponibilite::GRDisponibilite)
            ADomaineDisponibilite.AjouterDomaine(d.DomaineDisponibilite);
    }
}

void TXiDisponibiliteRessource::DomainesEnPlaceDeRessources(const std::vector<uint32_t>& ARessources,
                                                            int32_t p, TypeDomaine ADomaine,
                                                            TypeDomaine& ADomaineDisponibilite,
                                                            TypeDomaine& ADomaineVoeu) {
    // Emptied once, before the loop: doing it for each resource would keep the last one's weeks
    // alone. An empty list therefore gives two empty sets.
    ADomaineDisponibilite.Vider();
    ADomaineVoeu.Vider();
    for (uint32_t r : ARessources) DomainesEnPlace(r, p, ADomaine, ADomaineDisponibilite, ADomaineVoeu);
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiDisponibiliteRessource::~TXiDisponibiliteRessource() = default;
TXiProtectionRessource::~TXiProtectionRessource() = default;

}  // namespace orv
