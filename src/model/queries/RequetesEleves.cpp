/*
 * Works out which students belong to which classes, parts, options and groups, and when; the
 * answers then serve to pick a shared colour and to decide whether a link between two parts counts
 * through students. Memberships are rows joining a student to a resource with entry and exit
 * dates, 0 meaning an open end. A student may have several rows in one resource, so the tests look
 * for one row that fits. DomaineDates turns the dates into weeks for the week-based tests.
 * GetCouleurCommune draws on GetRessourcesDeEleve, and LienSelonElevesActif on ExisteEleveCommun.
 */
#include "model/queries/RequetesEleves.h"

#include <cmath>

#include "foundation/runtime/MethodesCalendrier.h"
#include "model/parameters/JourOV.h"

namespace orv {

namespace {

// Two memberships overlap unless one ends before the other begins; an open end never
// does.
bool PeriodesSeChevauchentRequetesEleves(const TypeRelationRessourceEleve& A,
                                         const TypeRelationRessourceEleve& B) {
    if (A.DateEntree == 0 && B.DateEntree == 0) return true;
    // Both bounds are inclusive: an exit on day 10 overlaps an entry on day 10, but not one on day
    // 11.
    return (A.DateEntree == 0 || B.DateSortie == 0 || A.DateEntree <= B.DateSortie) &&
           (B.DateEntree == 0 || A.DateSortie == 0 || B.DateEntree <= A.DateSortie);
}

}  // namespace

// --- students ---

TypeDomaine TRequetesEleves::DomaineDates(TDateTime AEntree, TDateTime ASortie) const {
    if (AEntree == 0 && ASortie == 0) return cDomainePlein;
    // The first date has two uses: it replaces an open entry, and it is the origin from which the
    // weeks are counted. An exit alone thus gives the weeks from the start of the year up to that
    // exit.
    const TDateTime premiere = FParametresTemps->PremiereDate();
    const TDateTime debut = AEntree != 0 ? AEntree : premiere;
    const TDateTime fin = ASortie != 0 ? ASortie : FParametresTemps->DerniereDate();
    return TMethodesDomaine::CreerDepuisDates(debut, fin, premiere);
}

void TRequetesEleves::GetRessourcesDeEleve(uint32_t AEleve, TypeListeGenreRessource AGenres,
                                           TypeEnsembleCardinal& ARessources, TDateTime ADate) {
    ARessources.Clear();
    TypeEnsembleCardinal groupes;
    for (uint32_t r : FRelationsEleve->RessourcesDEleve(AEleve)) {
        const TypeRessource* ressource = FRessources->GetPointeurArticle(r, TModeArticleAbsent::Nul);
        // A membership may name a resource that cannot be found; it is skipped rather than raising
        // an error.
        if (!ressource) continue;
        const TypeGenreRessource g = ressource->Genre;
        if (g != TypeGenreRessource::Classe && g != TypeGenreRessource::TD && g != TypeGenreRessource::Option)
            continue;
        // This filter runs before the groups are gathered, so groups come only through a resource
        // whose own genre was asked for. Classe with Groupe gives the classes and their groups;
        // Groupe alone gives an empty set.
        if (!AGenres.Contient(g)) continue;
        if (ADate != 0 && !EleveDansRessourceALaDate(AEleve, r, ADate)) continue;
        ARessources.Add(r);
        if (AGenres.Contient(TypeGenreRessource::Groupe))
            groupes.Add(FRequetesClasses->GroupesDeRessource(r));
    }
    ARessources.Add(groupes);
}

// Adds to AEleves without emptying it, so the callers clear it first. AGarder receives the student
// and the resource whose memberships are being read, which for a group is one of its linked
// resources and not the group itself.
template <class F>
void TRequetesEleves::AjouterElevesDeRessource(uint32_t ARessource, TypeEnsembleCardinal& AEleves,
                                               F AGarder) {
    const TypeRessource* ressource = FRessources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    if (!ressource) return;
    auto ajouter = [&](uint32_t r) {
        const TypeEnsembleCardinal eleves = FRelationsEleve->ElevesDeRessource(r);
        for (uint32_t e : eleves)
            if (AGarder(e, r)) AEleves.Add(e);
    };
    // A group is resolved through its linked resources. A student refused for one of them is still
    // added if another one keeps him.
    if (ressource->Genre == TypeGenreRessource::Groupe)
        for (uint32_t r : FRequetesRessources->RessourcesLiees(ARessource)) ajouter(r);
    else
        ajouter(ARessource);
}

void TRequetesEleves::GetElevesDeRessourceALaDate(uint32_t ARessource, TypeEnsembleCardinal& AEleves,
                                                  TDateTime ADate) {
    AEleves.Clear();
    AjouterElevesDeRessource(ARessource, AEleves, [&](uint32_t e, uint32_t r) {
        // The date is tested against r, not ARessource, because for a group the membership rows
        // looked up are those of the linked resource.
        return ADate == 0 || EleveDansRessourceALaDate(e, r, ADate);
    });
}

void TRequetesEleves::GetElevesDeRessourceSurDomaine(uint32_t ARessource, TypeDomaine ADomaine,
                                                     TypeEnsembleCardinal& AEleves,
                                                     bool AAvecEmailSeulement) {
    AEleves.Clear();
    AjouterElevesDeRessource(ARessource, AEleves, [&](uint32_t e, uint32_t r) {
        return EleveDansRessourceSurDomaine(e, r, ADomaine) && (!AAvecEmailSeulement || EleveAvecEmail(e));
    });
}

bool TRequetesEleves::EleveDansRessourceALaDate(uint32_t AEleve, uint32_t ARessource, TDateTime ADate) {
    // Dropping the time of day keeps the exit day whole: with an exit at 45000, a date of 45000.75
    // becomes 45000 and still counts. A date of 0 has no special meaning here, so callers that
    // take it as any date test it beforehand.
    const double jour = std::trunc(ADate);
    for (uint32_t n : FRelationsEleve->RelationsDEleveDansRessource(AEleve, ARessource)) {
        const TypeRelationRessourceEleve* m = FRelationsEleve->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (m && (m->DateEntree == 0 || jour >= m->DateEntree) &&
            (m->DateSortie == 0 || jour <= m->DateSortie))
            return true;
    }
    return false;
}

bool TRequetesEleves::EleveDansRessourceSurDomaine(uint32_t AEleve, uint32_t ARessource,
                                                   TypeDomaine ADomaine) {
    for (uint32_t n : FRelationsEleve->RelationsDEleveDansRessource(AEleve, ARessource)) {
        const TypeRelationRessourceEleve* m = FRelationsEleve->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        // The comparison is by whole weeks: a student who leaves on the Tuesday of week 8 still
        // counts for week 8. EleveDansRessourceEntreOccurrences is the finer test.
        if (m && !DomaineDates(m->DateEntree, m->DateSortie).EstDisjoint(ADomaine)) return true;
    }
    return false;
}

// Narrows the week test to days. For week 5 with Monday as both grid days, a student entering on
// the Wednesday of week 5 shares the week, but his entry is later than the last occurrence, so
// that membership is refused.
bool TRequetesEleves::EleveDansRessourceEntreOccurrences(uint32_t AEleve, uint32_t ARessource,
                                                         TypeDomaine ADomaine, int AJourPremier,
                                                         int AJourDernier) {
    const TDateTime premiere = FParametresTemps->PremiereDate();
    const TJoursOuvres& jours = *FParametresTemps->JoursOuvres();
    for (uint32_t n : FRelationsEleve->RelationsDEleveDansRessource(AEleve, ARessource)) {
        const TypeRelationRessourceEleve* m = FRelationsEleve->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!m) continue;
        const TypeDomaine semaines = DomaineDates(m->DateEntree, m->DateSortie) * ADomaine;
        // Tested before the first and last weeks are asked for, since an empty set of weeks has
        // neither.
        if (semaines.EstVide()) continue;
        // Grid days are converted to JourOV days before dating. The origin is the same first date
        // that DomaineDates counts weeks from, so the week numbers agree.
        const TDateTime premiereOccurrence = TJourOV::DateDuJourOVEtDeLaSemaineNumero(
            jours.IJourDansLaGrilleEnIJourOV(AJourPremier), int(DomainePremiereSemaine(semaines)), premiere);
        const TDateTime derniereOccurrence = TJourOV::DateDuJourOVEtDeLaSemaineNumero(
            jours.IJourDansLaGrilleEnIJourOV(AJourDernier), int(DomaineDerniereSemaine(semaines)), premiere);
        if (m->DateEntree != 0 && m->DateEntree > derniereOccurrence) continue;
        if (m->DateSortie == 0 || m->DateSortie >= premiereOccurrence) return true;
    }
    return false;
}

// Serves two callers. With a null AEleves it stops at the first shared student; with a set it
// collects them all. It starts from the memberships of resource 1 and looks up the same student in
// resource 2.
bool TRequetesEleves::ParcourirElevesCommuns(uint32_t ARessource1, uint32_t ARessource2, uint32_t AEleveExclu,
                                             TypeEnsembleCardinal* AEleves) {
    TypeRelationRessourceEleve m1, m2;
    for (uint32_t n1 : FRelationsEleve->RelationsDeRessource(ARessource1)) {
        FRelationsEleve->LireArticle(n1, m1);
        const uint32_t eleve = m1.NumeroEleve;
        if (AEleveExclu != 0 && eleve == AEleveExclu) continue;
        // A student already collected through another membership needs no second search. This also
        // means that a set not emptied beforehand would hide students and distort the final count.
        if (AEleves && AEleves->Contains(eleve)) continue;
        for (uint32_t n2 : FRelationsEleve->RelationsDEleveDansRessource(eleve, ARessource2)) {
            FRelationsEleve->LireArticle(n2, m2);
            if (!PeriodesSeChevauchentRequetesEleves(m1, m2)) continue;
            if (!AEleves) return true;
            AEleves->Add(eleve);
            // One overlapping period is enough for this student.
            break;
        }
    }
    // Reaching this point with a null set means no shared student was found, so the answer is
    // false.
    return AEleves && AEleves->Count() > 0;
}

bool TRequetesEleves::ExisteEleveCommun(uint32_t ARessource1, uint32_t ARessource2, uint32_t AEleveExclu) {
    return ParcourirElevesCommuns(ARessource1, ARessource2, AEleveExclu, nullptr);
}

void TRequetesEleves::ElevesCommuns(uint32_t ARessource1, uint32_t ARessource2,
                                    TypeEnsembleCardinal& AEleves) {
    AEleves.Clear();
    ParcourirElevesCommuns(ARessource1, ARessource2, 0, &AEleves);
}

bool TRequetesEleves::EleveAvecEmail(uint32_t AEleve) {
    const TypeEleve* e = FEleves->GetPointeurArticle(AEleve, TModeArticleAbsent::Nul);
    return e && !e->Email.isEmpty();
}

// --- common colour ---

TColor TRequetesRessourcesEleves::GetCouleurCommune(std::span<const uint32_t> ARessources,
                                                    TypeRessourceEx ARessourceEx) {
    TypeEnsembleCardinal s;
    s.AddNotSorted(ARessources);
    if (s.Count() == 0) return cCouleurCommuneGrise;
    // Leaves ACouleur untouched when the resource is missing, so a caller that starts from grey
    // keeps grey.
    auto couleur = [this](uint32_t r, TColor& ACouleur) {
        const TypeRessource* ressource = FRessources->GetPointeurArticle(r, TModeArticleAbsent::Nul);
        if (ressource) ACouleur = ressource->Couleur;
        return ressource != nullptr;
    };
    // A class or part that is itself in the list imposes its own colour, whatever the others have.
    // If it is not in the list, the general comparison below applies.
    if ((ARessourceEx.Genre == TypeGenreRessourceEx::ClasseEx ||
         ARessourceEx.Genre == TypeGenreRessourceEx::PartieEx) &&
        s.Contains(ARessourceEx.Numero)) {
        TColor c = cCouleurCommuneGrise;
        couleur(ARessourceEx.Numero, c);
        return c;
    }
    if (ARessourceEx.Genre == TypeGenreRessourceEx::EleveEx) {
        TypeEnsembleCardinal ressourcesEleve;
        FRequetesEleves->GetRessourcesDeEleve(
            ARessourceEx.Numero,
            {TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option},
            ressourcesEleve);
        // Only the student's own resources are compared from here on, at any date since none is
        // passed. Groups are not among the genres asked, so a group in the list drops out. The set
        // may end up empty.
        s.Intersect(ressourcesEleve);
    }
    if (s.Count() >= 2) {
        // A flag marks the first colour found, because the starting value 0 is itself a valid
        // colour, black.
        bool premiere = true;
        TColor commune = 0;
        for (uint32_t r : s) {
            TColor c;
            if (!couleur(r, c)) continue;
            if (premiere) {
                commune = c;
                premiere = false;
            } else if (c != commune) {
                return cCouleurCommuneGrise;
            }
        }
    }
    // Grey stands when the student has none of the listed resources. A single remaining resource
    // gives its colour without any comparison.
    TColor c = cCouleurCommuneGrise;
    if (s.Count() > 0) couleur(s[0], c);
    return c;
}

// --- links between parts ---

bool TRequetesLiensPartie::ExisteLien(uint32_t APartie1, uint32_t APartie2, bool& ASelonEleves) {
    // Set before the early return, so the caller does not read a stale value when there is no
    // link.
    ASelonEleves = false;
    if (FLiensPartie->ChercherLien(APartie1, APartie2) == 0) return false;
    ASelonEleves = LienSelonElevesActif(APartie1, APartie2);
    return true;
}

bool TRequetesLiensPartie::SontLiees(uint32_t APartie1, uint32_t APartie2) {
    return FLiensPartie->ChercherLien(APartie1, APartie2) != 0;
}

// A link that cannot be found answers false, so the lists built with this test leave it out.
bool TRequetesLiensPartie::LienEntreClasses(uint32_t ALien) {
    const TypeLiensPartie* lien = FLiensPartie->GetPointeurArticle(ALien, TModeArticleAbsent::Nul);
    return lien && FRequetesRessources->RessourceDeReference(lien->NumeroRessource1) !=
                       FRequetesRessources->RessourceDeReference(lien->NumeroRessource2);
}

// The conditions run from simple lookups to the walk through memberships: a link must exist,
// neither part may be an option, the setting that governs the link must be on, and at least one
// student must be shared over overlapping periods.
bool TRequetesLiensPartie::LienSelonElevesActif(uint32_t APartie1, uint32_t APartie2) {
    const uint32_t lien = FLiensPartie->ChercherLien(APartie1, APartie2);
    if (lien == 0) return false;
    auto estOption = [this](uint32_t p) {
        const TypeRessource* r = FRessources->GetPointeurArticle(p, TModeArticleAbsent::Nul);
        return r && r->Genre == TypeGenreRessource::Option;
    };
    if (estOption(APartie1) || estOption(APartie2)) return false;
    if (LienEntreClasses(lien)) {
        // Links between classes obey one general setting, while links inside a class obey that
        // class's own LiensSelonEleves.
        if (!FParametresConfiguration->LienSelonAutresClasses()) return false;
    } else {
        // Reading the class of the first part is enough, as both parts have the same reference
        // resource in this branch.
        const TypeRessource* classe = FRessources->GetPointeurArticle(
            FRequetesRessources->RessourceDeReference(APartie1), TModeArticleAbsent::Nul);
        if (!classe || !classe->LiensSelonEleves) return false;
    }
    return FRequetesEleves->ExisteEleveCommun(APartie1, APartie2, 0);
}

int32_t TRequetesLiensPartie::GetLiensDeRessource(uint32_t APartie, bool AEntreClassesSeulement,
                                                  TArrayOfCardinal& ALiens) {
    ALiens.Vider();
    for (const auto& liste :
         {FLiensPartie->ListerLiensOuPremiere(APartie), FLiensPartie->ListerLiensOuSeconde(APartie)})
        for (uint32_t lien : liste)
            if (!AEntreClassesSeulement || LienEntreClasses(lien)) ALiens.Ajouter(lien);
    return ALiens.GetNombreElements();
}

int32_t TRequetesLiensPartie::GetLiensEntreClasses(TArrayOfCardinal& ALiens) {
    ALiens.Vider();
    for (uint32_t lien : FLiensPartie->ListerLiens())
        if (LienEntreClasses(lien)) ALiens.Ajouter(lien);
    return ALiens.GetNombreElements();
}

int32_t TRequetesLiensPartie::GetRessourcesLiees(uint32_t APartie, bool AMemeClasseSeulement,
                                                 bool AAutresClassesSeulement,
                                                 TArrayOfCardinal& APartenaires) {
    APartenaires.Vider();
    const uint32_t reference = FRequetesRessources->RessourceDeReference(APartie);
    auto ajouter = [&](uint32_t APartenaire) {
        if (AMemeClasseSeulement || AAutresClassesSeulement) {
            const bool meme = FRequetesRessources->RessourceDeReference(APartenaire) == reference;
            // With both flags set, each partner fails one of the two conditions and the result is
            // empty; with neither, all partners are kept.
            if ((AMemeClasseSeulement && !meme) || (AAutresClassesSeulement && meme)) return;
        }
        APartenaires.Ajouter(APartenaire);
    };
    // The partner is the opposite end of the link: resource 2 where the part comes first, resource
    // 1 where it comes second.
    for (uint32_t lien : FLiensPartie->ListerLiensOuPremiere(APartie))
        ajouter(FLiensPartie->GetPointeurArticleExistant(lien)->NumeroRessource2);
    for (uint32_t lien : FLiensPartie->ListerLiensOuSeconde(APartie))
        ajouter(FLiensPartie->GetPointeurArticleExistant(lien)->NumeroRessource1);
    return APartenaires.GetNombreElements();
}

// --- photos ---

bool TRequetesPhoto::EleveAPhoto(uint32_t AEleve) {
    return GetPhotoDeEleve(AEleve) != 0;
}

uint32_t TRequetesPhoto::GetPhotoDeEleve(uint32_t AEleve) {
    return FPhotos->ChercherPhotoDeEleve(AEleve);
}

uint32_t TRequetesPhoto::GetEleveDePhoto(uint32_t APhoto) {
    const TypePhoto* photo = FPhotos->GetPointeurArticle(APhoto, TModeArticleAbsent::Nul);
    // A photo whose student no longer exists is answered as 0, so a nonzero result names a student
    // found in the table.
    if (!photo || !FEleves->ArticleExiste(photo->NumeroEleve)) return 0;
    return photo->NumeroEleve;
}

}  // namespace orv
