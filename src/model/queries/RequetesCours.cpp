/*
 * Answers questions about a course's resources, a resource's courses and the family of a parent
 * course and its children. Resource questions go through the course relations, either by walking
 * an index or from a filtered list, and the sorted variants pass the numbers through a set. Family
 * questions first climb to the parent with GetCoursPereOuLuiMeme or GetCoursPere, then list its
 * children; a parent number of 0 means the link is missing. Each result array is emptied or
 * replaced, so nothing of the caller's earlier content remains.
 */
#include "model/queries/RequetesCours.h"

#include <vector>

#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"

namespace orv {

namespace {

// Result arrays grow ten entries at a time and are trimmed at the end.
inline void AjouterNumero(TCardinalDynArray& AResultat, uint32_t ANumero) {
    if (AResultat.size() == AResultat.capacity()) AResultat.reserve(AResultat.size() + 10);
    AResultat.append(ANumero);
}

// The final size is known here, so a single reservation replaces the growth by steps.
inline void CopierListe(const std::vector<uint32_t>& AListe, TCardinalDynArray& AResultat) {
    AResultat.clear();
    AResultat.reserve(qsizetype(AListe.size()));
    for (uint32_t n : AListe) AResultat.append(n);
}

inline void CopierEnsemble(const TypeEnsembleCardinal& AEnsemble, TCardinalDynArray& AResultat) {
    AResultat = AEnsemble.GetItems();
}

}  // namespace

// Collects the resources of all the course's relations, whatever their weeks or kind. The set puts
// the numbers in order, since the index does not deliver them by resource alone.
void TRequetesCours::GetRessourcesDuCours(uint32_t ACours, TCardinalDynArray& AResultat) {
    TypeEnsembleCardinal ressources;
    TypeRelationCours cle;
    cle.NumeroCours = ACours;
    TypeParcoursIndexType<TypeRelationCours> parcours;
    parcours.InitSurCle(FRelationsCours->CleCoursGenreRessource(), &cle, 1);
    while (parcours.Suivant()) {
        const TypeRelationCours& r = parcours.Article();
        // The walk starts at the course but does not end with it. Leaving at the first other
        // course is enough, because the index keeps a course's relations together.
        if (r.NumeroCours != ACours) break;
        ressources.Add(r.NumeroRessource);
    }
    CopierEnsemble(ressources, AResultat);
}

// Gives one entry per relation, in the order listed: a resource held by two relations that both
// meet ADomaine appears twice. Callers that need an ordered set use GetRessourcesTrieesSurDomaine.
void TRequetesCours::GetRessourcesSurDomaine(uint32_t ACours, TypeDomaine ADomaine,
                                             TypeListeGenreRessource AGenres, TCardinalDynArray& AResultat) {
    AResultat.clear();
    // No week asked for means no resource, and the relations need not be read.
    if (ADomaine.EstDisjoint(cDomainePlein)) return;
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCoursParGenresEtDomaine(ACours, AGenres, ADomaine, relations);
    AResultat.reserve(qsizetype(relations.size()));
    for (uint32_t n : relations)
        AResultat.append(FRelationsCours->GetPointeurArticleExistant(n)->NumeroRessource);
}

void TRequetesCours::GetRessourcesTrieesSurDomaine(uint32_t ACours, TypeDomaine ADomaine,
                                                   TypeListeGenreRessource AGenres,
                                                   TCardinalDynArray& AResultat) {
    TCardinalDynArray ressources;
    GetRessourcesSurDomaine(ACours, ADomaine, AGenres, ressources);
    TypeEnsembleCardinal triees;
    triees.AddNotSorted(std::span<const uint32_t>(ressources.constData(), size_t(ressources.size())));
    CopierEnsemble(triees, AResultat);
}

void TRequetesCours::GetRessourcesDansDomaineCours(uint32_t ACours, TypeListeGenreRessource AGenres,
                                                   TypeDomaine ADomaine, TCardinalDynArray& AResultat) {
    const TypeCours* cours = FCours->GetPointeurArticleExistant(ACours);
    // A mobile course is asked about the weeks as given, any other only about those it occupies: a
    // fixed course on weeks 5 and 6, asked for 6 and 7, is searched on week 6. When nothing
    // remains, the result is empty.
    const TypeDomaine domaine = cours->CoursMobile ? ADomaine : ADomaine * cours->DomaineCours;
    GetRessourcesTrieesSurDomaine(ACours, domaine, AGenres, AResultat);
}

// Selects the same relations as GetRessourcesSurDomaine, but skips one that cannot be read where
// the other raises. Each entry keeps the relation's whole weeks: a relation on weeks 1 to 10,
// asked for week 3, comes back with 1 to 10, so a caller wanting only the common weeks must
// intersect them itself.
void TRequetesCours::GetRessourcesExSurDomaine(uint32_t ACours, TypeDomaine ADomaine,
                                               TypeListeGenreRessource AGenres,
                                               TypeEnsembleRessourceExDomaine& AResultat) {
    AResultat.Clear();
    if (ADomaine.EstDisjoint(cDomainePlein)) return;
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCoursParGenresEtDomaine(ACours, AGenres, ADomaine, relations);
    for (uint32_t n : relations) {
        const TypeRelationCours* r = FRelationsCours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!r) continue;
        TypeRessourceEx ressource;
        ressource.Init(GenreRessourceEnGenreRessourceEx(r->Genre), r->NumeroRessource);
        TypeRessourceExDomaine e;
        e.Init(ressource, r->DomaineRelation);
        AResultat.Add(e);
    }
}

void TRequetesCours::GetCoursDeRessource(uint32_t ARessource, TCardinalDynArray& AResultat) {
    // The key orders the resource's relations by course: equal courses are neighbours.
    AResultat.clear();
    TypeRelationCours cle;
    cle.NumeroRessource = ARessource;
    TypeParcoursIndexType<TypeRelationCours> parcours;
    parcours.InitSurCle(FRelationsCours->CleRessourceCours(), &cle, 1);
    while (parcours.Suivant()) {
        const TypeRelationCours& r = parcours.Article();
        if (r.NumeroRessource != ARessource) break;
        // Comparing with the last entry is enough to remove duplicates: relations on courses 4, 4,
        // 7 give 4, 7. This would fail with an index that did not group the courses.
        if (AResultat.isEmpty() || AResultat.constLast() != r.NumeroCours)
            AjouterNumero(AResultat, r.NumeroCours);
    }
    AResultat.squeeze();
}

void TRequetesCours::GetCoursEtDomainesDeRessource(uint32_t ARessource,
                                                   TypeEnsembleCardinalDomaine& AResultat) {
    AResultat.Clear();
    TypeRelationCours cle;
    cle.NumeroRessource = ARessource;
    TypeParcoursIndexType<TypeRelationCours> parcours;
    parcours.InitSurCle(FRelationsCours->CleRessourceCours(), &cle, 1);
    while (parcours.Suivant()) {
        const TypeRelationCours& r = parcours.Article();
        if (r.NumeroRessource != ARessource) break;
        const TypeCours* cours = FCours->GetPointeurArticle(r.NumeroCours, TModeArticleAbsent::Nul);
        if (!cours) continue;
        // Limits the relation to the weeks of the full set before any other cut.
        TypeDomaine domaine = r.DomaineRelation * cDomainePlein;
        // A placed course takes place only in its own weeks, so the relation is cut to them; for a
        // course not placed, the relation's weeks stand. A relation on weeks 1 to 4 of a course
        // placed on 3 to 6 gives 3 and 4.
        if (EtatCoursPlace(cours->Etat)) domaine = domaine * cours->DomaineCours;
        // A relation left without weeks gives no entry, so the courses returned here can be fewer
        // than those of GetCoursDeRessource.
        if (domaine.EstVide()) continue;
        TypeCardinalDomaine e;
        e.Init(r.NumeroCours, domaine);
        AResultat.Add(e);
    }
}

// Raises when ACours is not a row. A child whose parent link is missing gives 0, which callers
// must test; a simple course or a parent gives its own number.
uint32_t TRequetesCours::GetCoursPereOuLuiMeme(uint32_t ACours) {
    const TypeCours* cours = FCours->GetPointeurArticleExistant(ACours);
    if (cours->ParenteCours == TypeParenteCours::CoursFils) return FRelationsParente->GetCoursPere(ACours);
    return ACours;
}

void TRequetesCours::GetCoursFils(uint32_t ACoursPere, TCardinalDynArray& AResultat) {
    std::vector<uint32_t> fils;
    FRelationsParente->ListerCoursFils(ACoursPere, fils);
    CopierListe(fils, AResultat);
}

// Counts the parent links without reading the children's rows.
int32_t TRequetesCours::NombreCoursFils(uint32_t ACoursPere) {
    std::vector<uint32_t> fils;
    FRelationsParente->ListerCoursFils(ACoursPere, fils);
    return int32_t(fils.size());
}

// The parent is not part of the result. Called on a parent, this returns all its children, as none
// of them equals ACours.
void TRequetesCours::GetCoursFreres(uint32_t ACours, TCardinalDynArray& AResultat) {
    AResultat.clear();
    const uint32_t pere = GetCoursPereOuLuiMeme(ACours);
    if (!pere) return;
    std::vector<uint32_t> fils;
    FRelationsParente->ListerCoursFils(pere, fils);
    AResultat.reserve(qsizetype(fils.size()));
    for (uint32_t n : fils)
        if (n != ACours) AResultat.append(n);
}

void TRequetesCours::GetCoursFilsSelonEtatEtDomaine(uint32_t ACoursPere, TypeEnsembleEtatsCours AEtats,
                                                    TypeDomaine ADomaine, TCardinalDynArray& AResultat) {
    AResultat.clear();
    std::vector<uint32_t> fils;
    FRelationsParente->ListerCoursFils(ACoursPere, fils);
    for (uint32_t n : fils) {
        const TypeCours* cours = FCours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        // The weeks compared are the potential ones, not those of DomaineCours, and a child that
        // cannot be read is passed over.
        if (cours && AEtats.Contient(cours->Etat) && !cours->DomainePotentiel.EstDisjoint(ADomaine))
            AjouterNumero(AResultat, n);
    }
    AResultat.squeeze();
}

// Finds the teachers who share a course with the resource in at least one week of ADomaine, by
// taking the resource's courses with their weeks and asking each for its teachers.
void TRequetesCours::GetProfesseursDesCoursDeRessource(uint32_t ARessource, TypeDomaine ADomaine,
                                                       TCardinalDynArray& AResultat) {
    TypeEnsembleCardinalDomaine coursEtDomaines;
    GetCoursEtDomainesDeRessource(ARessource, coursEtDomaines);
    TypeEnsembleCardinal professeurs;
    TCardinalDynArray duCours;
    const TypeListeGenreRessource genres{TypeGenreRessource::Professeur};
    for (int32_t i = 0; i < coursEtDomaines.Count(); ++i) {
        const TypeCardinalDomaine e = coursEtDomaines[i];
        // The weeks are cut to those where the resource attends. If it attends weeks 1 and 2 and
        // ADomaine is 2 and 3, only week 2 is searched, and a teacher present in week 1 alone is
        // left out. The call empties duCours first, so nothing carries over from the previous
        // course.
        GetRessourcesSurDomaine(e.Numero, e.Domaine * ADomaine, genres, duCours);
        professeurs.AddNotSorted(std::span<const uint32_t>(duCours.constData(), size_t(duCours.size())));
    }
    CopierEnsemble(professeurs, AResultat);
}

void TRequetesCours::GetDisponibilitesDuCours(uint32_t ACours, TCardinalDynArray& AResultat) {
    uint32_t cours = ACours;
    const TypeCours* c = FCours->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    // The availabilities of a child are looked up under its parent. If the link is missing the
    // number becomes 0, the search is skipped and the result is empty.
    if (c && c->ParenteCours == TypeParenteCours::CoursFils) cours = FRelationsParente->GetCoursPere(ACours);
    std::vector<uint32_t> disponibilites;
    if (cours) FDisponibilitesCours->ListerDisponibilitesDuCours(cours, disponibilites);
    CopierListe(disponibilites, AResultat);
}

// --- family checks ---

namespace {

// Whether every child of the parent, read as a row, agrees with it on the field; stops at
// the first that does not. No parent (a child whose link is missing) is no family.
template <class F>
bool FilsConformesAuPere(TXiCours* ACours, TXiRelationParenteCours* ARelationsParente, uint32_t APere,
                         F&& AMemeValeur) {
    // Callers may pass the 0 that GetCoursPereOuLuiMeme returns, and it must be caught before the
    // parent is read.
    if (!APere) return true;
    TypeCours pere;
    // The parent is read into a local copy that stays put while the children's rows are fetched
    // one after another.
    ACours->LireArticle(APere, pere);
    std::vector<uint32_t> fils;
    ARelationsParente->ListerCoursFils(APere, fils);
    for (uint32_t n : fils)
        if (!AMemeValeur(*ACours->GetPointeurArticleExistant(n), pere)) return false;
    return true;
}

}  // namespace

// Compares the subjects only when ACours itself carries NonEvaluable; otherwise, or when it is not
// a row, the family passes. It has its own loop rather than FilsConformesAuPere because it skips
// children that cannot be read, where the helper raises.
bool TRequetesCours::FamilleDeMemeMatiere(uint32_t ACours) {
    const TypeCours* cours = FCours->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    if (!cours || !cours->Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable)) return true;
    uint32_t famille = 0, matiere = 0;
    switch (cours->ParenteCours) {
        case TypeParenteCours::CoursPere:
            famille = ACours;
            matiere = cours->NumeroMatiere;
            break;
        case TypeParenteCours::CoursFils:
            famille = FRelationsParente->GetCoursPere(ACours);
            // If the parent cannot be read, matiere stays 0, and a readable child with any other
            // subject number makes the answer false.
            if (const TypeCours* pere = FCours->GetPointeurArticle(famille, TModeArticleAbsent::Nul))
                matiere = pere->NumeroMatiere;
            break;
        default:
            return true;
    }
    if (!famille) return true;
    std::vector<uint32_t> fils;
    FRelationsParente->ListerCoursFils(famille, fils);
    for (uint32_t n : fils) {
        const TypeCours* f = FCours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (f && f->NumeroMatiere != matiere) return false;
    }
    return true;
}

// The flag is read on the course asked about, not on its parent, so two members of one family can
// get different answers if their flags differ.
bool TRequetesCours::FamilleDeMemeDuree(uint32_t ACours) {
    const TypeCours* cours = FCours->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
    if (!cours || cours->ParenteCours == TypeParenteCours::CoursSimple ||
        !cours->Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable))
        return true;
    return FilsConformesAuPere(FCours, FRelationsParente, GetCoursPereOuLuiMeme(ACours),
                               [](const TypeCours& f, const TypeCours& p) { return f.Duree == p.Duree; });
}

// Depends on NonCompactable, where the subject and duration checks depend on NonEvaluable, and
// raises for a course that is not a row instead of answering true.
bool TRequetesCours::FamilleDeMemeTypologie(uint32_t ACours) {
    const TypeCours* cours = FCours->GetPointeurArticleExistant(ACours);
    if (cours->ParenteCours == TypeParenteCours::CoursSimple ||
        !cours->Compactabilite.Contient(TypeGenreCompactabilite::NonCompactable))
        return true;
    return FilsConformesAuPere(
        FCours, FRelationsParente, GetCoursPereOuLuiMeme(ACours),
        [](const TypeCours& f, const TypeCours& p) { return f.NumeroTypologie == p.NumeroTypologie; });
}

// Applies to every course, with no flag tested. A course without children passes, as there is
// nothing to compare, and one that is not a row raises in GetCoursPereOuLuiMeme.
bool TRequetesCours::FamilleDeMemePlace(uint32_t ACours) {
    return FilsConformesAuPere(FCours, FRelationsParente, GetCoursPereOuLuiMeme(ACours),
                               [](const TypeCours& f, const TypeCours& p) { return f.Place == p.Place; });
}

}  // namespace orv
