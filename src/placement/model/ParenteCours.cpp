/*
 * Answers questions about courses linked as father and sons: who is related, which weeks they
 * hold, who may access them and how two courses differ. Most methods start from the current course
 * of the shared FParcours, so the caller positions that cursor first. The Positionner methods
 * leave a cursor on what they found, while the Parcourir walks and the protection tests by course
 * number hold a TSauvegarde while they move it. Other methods read the tables by number, and one
 * writes potential weeks back to the sons.
 */
#include "placement/model/ParenteCours.h"

#include <QString>
#include <algorithm>

#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/ops/AccesAdministre.h"

namespace orv {

namespace {

// Asks for nil when the number has no article, so callers test the pointer before reading a field.
const TypeCours* ParenteLireCours(TParcoursPlanning& AParcours, uint32_t ACours) {
    return AParcours.TableCours().GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
}

}  // namespace

std::vector<uint32_t> TRelationParenteCours::Liste(TParcoursPlanning& AParcours, uint32_t ANumeroCours) {
    std::vector<uint32_t> liste;
    AParcours.TableRelationsParente().ListerRelationsDuPere(ANumeroCours, liste);
    // The relation in which the course is itself a son comes after those in which it is the
    // father; 0 means there is none and is not added.
    if (const uint32_t n = AParcours.TableRelationsParente().RelationDuFils(ANumeroCours)) liste.push_back(n);
    return liste;
}

// The list is a separate copy of the numbers, which lets MettreAJourDomainesPotentielsDesFils
// write courses while it loops over one.
std::vector<uint32_t> TParenteCours::Fils(uint32_t APere) {
    std::vector<uint32_t> fils;
    FParcours.TableRelationsParente().ListerCoursFils(APere, fils);
    return fils;
}

// --- navigation ---

bool TParenteCours::PositionnerSurCoursPere() {
    const TypeCours* c = ParenteLireCours(FParcours, FParcours.CoursCourant());
    if (!c) return false;
    // A father is already in place, a son moves the cursor up to its father, and any other kind
    // returns false with the cursor unmoved.
    switch (c->ParenteCours) {
        case TypeParenteCours::CoursPere:
            return true;
        case TypeParenteCours::CoursFils: {
            const uint32_t pere = FParcours.TableRelationsParente().GetCoursPere(FParcours.CoursCourant());
            // Tested before moving, so a son without a father leaves the cursor where it was.
            if (pere == 0) return false;
            FParcours.PositionnerCours(pere);
            return true;
        }
        default:
            return false;
    }
}

bool TParenteCours::PositionnerSurPremierFils() {
    const std::vector<uint32_t> fils = Fils(FParcours.CoursCourant());
    // Without sons the cursor stays on the current course.
    if (fils.empty()) return false;
    FParcours.PositionnerCours(fils.front());
    return true;
}

uint32_t TParenteCours::NumeroCoursPereCourant() {
    const uint32_t courant = FParcours.CoursCourant();
    const TypeCours* c = ParenteLireCours(FParcours, courant);
    // Only a son is replaced by its father. A course with no family link gets its own number back,
    // which is why the DomaineCoursPere group checks the kind again after this call.
    if (c && c->ParenteCours == TypeParenteCours::CoursFils)
        return FParcours.TableRelationsParente().GetCoursPere(courant);
    return courant;
}

bool TParenteCours::ParcourirCoursFils(const TRappelParcours& AFonction, void* ADonnees, bool AvecPere) {
    // The callback steers the walk: true stops it and becomes the result, false goes on to the
    // next son. A walk that runs to its end, or finds no son, returns false.
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    const uint32_t pere = FParcours.CoursCourant();
    bool resultat = false;
    // The father is visited first, with the cursor still on it and the RelationParente cursor not
    // yet set by this walk. If the callback returns true here, no son is visited.
    if (AvecPere) {
        resultat = AFonction(FParcours, ADonnees);
        if (resultat) return true;
    }
    std::vector<uint32_t> relations;
    FParcours.TableRelationsParente().ListerRelationsDuPere(pere, relations);
    for (uint32_t r : relations) {
        const uint32_t fils =
            FParcours.TableRelationsParente().GetPointeurArticleExistant(r)->NumeroCoursFils;
        // A relation can name a course that has no article; it is passed over before the cursors
        // move.
        if (!FParcours.TableCours().ArticleExiste(fils)) continue;
        FParcours.PositionnerCours(fils);
        FParcours.Curseurs().RelationParente = r;
        resultat = AFonction(FParcours, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

bool TParenteCours::ParcourirCoursFreres(const TRappelParcours& AFonction, void* ADonnees, bool AvecLuiMeme) {
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    // Kept in a local because the loop moves the current course, while the test that excludes the
    // starting course still needs its number.
    const uint32_t depart = FParcours.CoursCourant();
    const TypeCours* c = ParenteLireCours(FParcours, depart);
    // Only a son has brothers. For any other kind the callback is not called at all, even with
    // AvecLuiMeme.
    if (!c || c->ParenteCours != TypeParenteCours::CoursFils) return false;
    const uint32_t pere = FParcours.TableRelationsParente().GetCoursPere(depart);
    if (pere == 0) return false;
    std::vector<uint32_t> relations;
    FParcours.TableRelationsParente().ListerRelationsDuPere(pere, relations);
    bool resultat = false;
    for (uint32_t r : relations) {
        FParcours.Curseurs().RelationParente = r;
        const uint32_t fils =
            FParcours.TableRelationsParente().GetPointeurArticleExistant(r)->NumeroCoursFils;
        if ((fils == depart && !AvecLuiMeme) || !FParcours.TableCours().ArticleExiste(fils)) continue;
        FParcours.PositionnerCours(fils);
        resultat = AFonction(FParcours, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

bool TParenteCours::ParcourirRelationsParente(const TRappelParcours& AFonction, void* ADonnees) {
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    bool resultat = false;
    // The list is built once, before the first callback, so a callback that moves the current
    // course does not change which relations are visited. Only the relation cursor is set here;
    // the course cursor is left alone.
    for (uint32_t r : TRelationParenteCours::Liste(FParcours, FParcours.CoursCourant())) {
        FParcours.Curseurs().RelationParente = r;
        resultat = AFonction(FParcours, ADonnees);
        if (resultat) break;
    }
    return resultat;
}

int32_t TParenteCours::NombreCoursFilsCourant() {
    return int32_t(Fils(FParcours.CoursCourant()).size());
}

// Sons whose article is missing are not counted, so this can be lower than NombreCoursFilsCourant,
// which counts the listed numbers.
int32_t TParenteCours::NombreCoursFilsPlaces() {
    int32_t n = 0;
    for (uint32_t f : Fils(FParcours.CoursCourant()))
        if (const TypeCours* c = ParenteLireCours(FParcours, f); c && EtatCoursPlace(c->Etat)) ++n;
    return n;
}

// The three states are named instead of negating EtatCoursPlace, so this count and
// NombreCoursFilsPlaces need not add up to the number of sons.
int32_t TParenteCours::NombreCoursFilsNonPlaces() {
    int32_t n = 0;
    for (uint32_t f : Fils(FParcours.CoursCourant()))
        if (const TypeCours* c = ParenteLireCours(FParcours, f);
            c && (c->Etat == EnEchec || c->Etat == APoser || c->Etat == NonPlacable))
            ++n;
    return n;
}

TypeDomaine TParenteCours::DomaineCoursFilsPlaces() {
    return DomaineCoursFilsPlaces(FParcours.CoursCourant());
}

// Union of the weeks of the placed sons: sons placed on weeks 1-3 and on week 5 give 1, 2, 3 and
// 5. A week held by two sons appears once.
TypeDomaine TParenteCours::DomaineCoursFilsPlaces(uint32_t ANumeroCours) {
    TypeDomaine d;
    for (uint32_t f : Fils(ANumeroCours))
        if (const TypeCours* c = ParenteLireCours(FParcours, f); c && EtatCoursPlace(c->Etat))
            d = d + c->DomaineCours;
    return d;
}

TypeDomaine TParenteCours::DomaineCoursFreresPlaces() {
    return DomaineCoursFreresPlaces(FParcours.CoursCourant());
}

// Goes up to the father and joins the weeks of its other placed sons. With sons placed on weeks 1,
// 2 and 3, asking for the one on week 2 gives 1 and 3. A course that is not a son has no brothers
// and gets the default set.
TypeDomaine TParenteCours::DomaineCoursFreresPlaces(uint32_t ANumeroCours) {
    const TypeCours* c = ParenteLireCours(FParcours, ANumeroCours);
    if (!c || c->ParenteCours != TypeParenteCours::CoursFils) return {};
    TypeDomaine d;
    for (uint32_t f : Fils(FParcours.TableRelationsParente().GetCoursPere(ANumeroCours)))
        if (const TypeCours* frere = ParenteLireCours(FParcours, f);
            f != ANumeroCours && frere && EtatCoursPlace(frere->Etat))
            d = d + frere->DomaineCours;
    return d;
}

TypeDomaine TParenteCours::DomaineCoursPere() {
    const TypeCours* c = ParenteLireCours(FParcours, NumeroCoursPereCourant());
    // The kind is tested because a course outside any family comes back as its own father. The
    // product with cDomainePlein keeps only the valid weeks.
    return c && c->ParenteCours == TypeParenteCours::CoursPere ? c->DomaineCours * cDomainePlein
                                                               : TypeDomaine{};
}

// Works as DomaineCoursPere does, on the weeks where the father could be placed instead of those
// it holds.
TypeDomaine TParenteCours::DomainePotentielCoursPere() {
    const TypeCours* c = ParenteLireCours(FParcours, NumeroCoursPereCourant());
    return c && c->ParenteCours == TypeParenteCours::CoursPere ? c->DomainePotentiel * cDomainePlein
                                                               : TypeDomaine{};
}

int32_t TParenteCours::NombreSemainesCoursPere() {
    const TypeCours* c = ParenteLireCours(FParcours, NumeroCoursPereCourant());
    // A course outside any family gives 0, not its own number of weeks.
    return c && c->ParenteCours == TypeParenteCours::CoursPere ? c->NombreSemaines : 0;
}

int32_t TParenteCours::NombreSemainesCoursFreres() {
    int32_t n = 0;
    // Adds up the counts, not the weeks: two brothers of 3 weeks each give 6 even when their weeks
    // overlap. The callback returns false throughout so that the walk reaches each brother.
    ParcourirCoursFreres(
        [&n](TParcoursPlanning& p, void*) {
            n += p.TableCours().GetPointeurArticleExistant(p.CoursCourant())->NombreSemaines;
            return false;
        },
        nullptr);
    return n;
}

void TParenteCours::MettreAJourDomainesPotentielsDesFils(uint32_t ANumeroCours) {
    const TypeCours* c = ParenteLireCours(FParcours, ANumeroCours);
    // Nothing is recomputed when the given course is not mobile, whatever its brothers are.
    if (!c || !c->CoursMobile) return;
    uint32_t pere = ANumeroCours;
    // The update covers the whole family, so it can be started from the father or from one of the
    // sons.
    if (c->ParenteCours == TypeParenteCours::CoursFils)
        pere = FParcours.TableRelationsParente().GetCoursPere(pere);
    const TypeCours* p = ParenteLireCours(FParcours, pere);
    if (!p) return;
    // Weeks of the father that no placed son occupies, computed once before the sons are written.
    // With a potential of weeks 1-10 and sons placed on 1-3 and 4-5, 6-10 remain; the first son
    // then gets 1-3 and 6-10, since its own weeks stay open to it.
    const TypeDomaine libres = p->DomainePotentiel - DomaineCoursFilsPlaces(pere);
    for (uint32_t f : Fils(pere)) {
        const TypeCours* fils = ParenteLireCours(FParcours, f);
        if (!fils) continue;
        const TypeDomaine nouveau = libres + fils->DomaineCours;
        // An unchanged son is not written, which avoids a needless modification of the table.
        if (nouveau == fils->DomainePotentiel) continue;
        // The table hands out a read-only pointer, so the change is made on a copy and goes
        // through ModifierArticle.
        TypeCours ecrit = *fils;
        ecrit.DomainePotentiel = nouveau;
        FParcours.TableCours().ModifierArticle(f, ecrit);
    }
}

// --- protection ---

bool TParenteCours::AccesAutorise(const TypeAdministre& AAdministre) {
    const TypeCours* c = ParenteLireCours(FParcours, FParcours.CoursCourant());
    // A missing course is treated like a free one: access is granted.
    if (!c || c->Protection == TypeProtectionAcces::AccesLibre) return true;
    uint32_t cours = FParcours.CoursCourant();
    // For a son, the protection records are looked up under its father's number, whereas the
    // protection mode and the owner tested are the son's own. If no father is found, the son's
    // number is kept.
    if (c->ParenteCours == TypeParenteCours::CoursFils)
        if (const uint32_t pere = FParcours.TableRelationsParente().GetCoursPere(cours)) cours = pere;
    TXiProtectionCours* protections = FParcours.Base().ObjetRequis<TXiProtectionCours>();
    // The callback tells, for the TypeAdministre it receives, whether one of its protection
    // records names the course.
    return AccesAdministreAutorise(
        FParcours.Base(), AAdministre, c->Proprietaire, [&](const TypeAdministre& A) {
            std::vector<uint32_t> liste;
            protections->ListerProtectionsDeAdministre(A, liste);
            for (uint32_t n : liste)
                if (protections->GetPointeurArticleExistant(n)->NumeroCours == cours) return true;
            return false;
        });
}

bool TParenteCours::CoursCourantEstProtege() {
    const TypeCours* c = ParenteLireCours(FParcours, FParcours.CoursCourant());
    // Answers before the connected user is looked up; AccesAutorise would grant access in both
    // cases anyway.
    if (!c || c->Protection == TypeProtectionAcces::AccesLibre) return false;
    const uint32_t copie =
        FParcours.Base().ObjetRequis<TXiCopieUtilisateur>()->NumeroCopieUtilisateurConnecte();
    return !AccesAutorise(TypeAdministre{TypeGenreAdministre::User, copie});
}

bool TParenteCours::CoursEstProtege(uint32_t ANumeroCours) {
    // An unknown number counts as not protected, and is tested before the cursor is moved.
    if (!FParcours.TableCours().ArticleExiste(ANumeroCours)) return false;
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    FParcours.PositionnerCours(ANumeroCours);
    return CoursCourantEstProtege();
}

bool TParenteCours::CoursCourantEstProtegePour(uint32_t ACopieUtilisateur) {
    return !AccesAutorise(TypeAdministre{TypeGenreAdministre::User, ACopieUtilisateur});
}

// Same path as CoursEstProtege, but for the user given instead of the connected one.
bool TParenteCours::CoursEstProtegePour(uint32_t ANumeroCours, uint32_t ACopieUtilisateur) {
    if (!FParcours.TableCours().ArticleExiste(ANumeroCours)) return false;
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    FParcours.PositionnerCours(ANumeroCours);
    return CoursCourantEstProtegePour(ACopieUtilisateur);
}

// --- comparison ---

uint32_t TParenteCours::ComparerCours(uint32_t ANumeroCours, uint32_t ANumeroAutre, uint16_t ACriteres) {
    TXiCours& table = FParcours.TableCours();
    const TypeCours* a = table.GetPointeurArticle(ANumeroCours, TModeArticleAbsent::Nul);
    const TypeCours* b = table.GetPointeurArticle(ANumeroAutre, TModeArticleAbsent::Nul);
    // A missing course gives 0, the same result as two courses without a difference, so a caller
    // that must tell them apart has to check existence itself.
    if (!a || !b) return 0;
    const bool bPlace = EtatCoursPlace(b->Etat);
    // EnEchec and APoser count as one state for the comparison, as do two placed states. APoser
    // against EnEchec is thus no difference, while APoser against a placed state is one.
    const auto nonPlace = [](TypeEtatCours e) { return e == EnEchec || e == APoser; };
    struct Critere {
        uint16_t Bit;
        uint32_t Niveau;
        bool Different;
    };
    const Critere criteres[] = {
        {cComparerDuree, cNiveauStructureDifferente, a->Duree != b->Duree},
        {cComparerMatiere, cNiveauStructureDifferente, a->NumeroMatiere != b->NumeroMatiere},
        {cComparerTypologie, cNiveauAttributsDifferents, a->NumeroTypologie != b->NumeroTypologie},
        {cComparerPonderation, cNiveauAttributsDifferents, a->NumeroPonderation != b->NumeroPonderation},
        {cComparerPonderationT2, cNiveauAttributsDifferents,
         a->NumeroPonderationT2 != b->NumeroPonderationT2},
        {cComparerProtection, cNiveauAttributsDifferents, a->Protection != b->Protection},
        {cComparerProprietaire, cNiveauAttributsDifferents, a->Proprietaire != b->Proprietaire},
        {cComparerMemo, cNiveauAttributsDifferents, false},  // read only when reached
        {cComparerSite, cNiveauAttributsDifferents, a->NumeroSite != b->NumeroSite},
        {cComparerMobilite, cNiveauAttributsDifferents, a->CoursMobile != b->CoursMobile},
        {cComparerFractionnement, cNiveauAttributsDifferents, a->Fractionnement != b->Fractionnement},
        {cComparerEtat, cNiveauPlacementDifferent,
         a->Etat != b->Etat && !(nonPlace(a->Etat) && nonPlace(b->Etat)) &&
             !(EtatCoursPlace(a->Etat) && EtatCoursPlace(b->Etat))},
        {cComparerPlace, cNiveauPlacementDifferent, bPlace && a->Place != b->Place},
        {cComparerDomaine, cNiveauPlacementDifferent,
         bPlace && !a->DomaineCours.EstDisjoint(b->DomaineCours)},
    };
    uint32_t niveaux = 0;
    for (const Critere& k : criteres) {
        // The first difference ends the comparison, so the order of the table decides which level
        // is reported. If duration and mobility are both requested and both differ, only the level
        // of the duration is set.
        if (niveaux != 0 || !(ACriteres & k.Bit)) continue;
        bool different = k.Different;
        // The memo texts are read here only, so they cost nothing when the criterion is not
        // requested or an earlier one already differs. Case is ignored.
        if (k.Bit == cComparerMemo)
            different = QString::compare(table.LireTexteMemoCours(ANumeroCours),
                                         table.LireTexteMemoCours(ANumeroAutre), Qt::CaseInsensitive) != 0;
        if (different) niveaux |= k.Niveau;
    }
    // Resources are compared only when the second course is mobile.
    if ((ACriteres & cComparerRessources) && !(niveaux & (1u << 4)) && b->CoursMobile) {
        // Different counts settle the matter without reading the relations one by one.
        if (FParcours.NombreRessourcesDuCours(ANumeroCours) !=
            FParcours.NombreRessourcesDuCours(ANumeroAutre)) {
            niveaux |= cNiveauStructureDifferente;
        } else {
            // Equal counts do not prove equal resources: A and B against A and C are two each.
            // Each relation of the first course therefore needs a counterpart for the same
            // resource, and the first one without a match ends the search.
            TXiRelationCours& relations = FParcours.TableRelationsCours();
            std::vector<uint32_t> liste;
            relations.ListerRelationsDuCours(ANumeroCours, liste);
            for (uint32_t r : liste) {
                const TypeRelationCours* ra = relations.GetPointeurArticleExistant(r);
                std::vector<uint32_t> homologues;
                relations.ListerRelationsRessourceCours(ra->NumeroRessource, ANumeroAutre, homologues);
                const uint32_t rang = RangRelationCours(r);
                if (rang == 0 || rang > homologues.size() ||
                    !(relations.GetPointeurArticleExistant(homologues[rang - 1])->DomaineRelation ==
                      ra->DomaineRelation)) {
                    niveaux |= cNiveauStructureDifferente;
                    break;
                }
            }
        }
    }
    return niveaux;
}

uint32_t TParenteCours::RangRelationCours(uint32_t ANumeroRelation) {
    TXiRelationCours& relations = FParcours.TableRelationsCours();
    const TypeRelationCours* r = relations.GetPointeurArticle(ANumeroRelation, TModeArticleAbsent::Nul);
    if (!r) return 0;
    std::vector<uint32_t> liste;
    relations.ListerRelationsRessourceCours(r->NumeroRessource, r->NumeroCours, liste);
    // Sorting by number makes the rank independent of the order in which the table lists the
    // relations. Among relations 40, 12 and 25 of one resource and course, 25 has rank 2. Ranks
    // start at 1, leaving 0 for a relation that is not found.
    std::sort(liste.begin(), liste.end());
    for (size_t i = 0; i < liste.size(); ++i)
        if (liste[i] == ANumeroRelation) return uint32_t(i + 1);
    return 0;
}

bool TParenteCours::PositionnerSurRelationDeRang(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                 uint32_t ARang) {
    std::vector<uint32_t> liste;
    FParcours.TableRelationsCours().ListerRelationsRessourceCours(ANumeroRessource, ANumeroCours, liste);
    // Must stay the same order as in RangRelationCours, otherwise a rank computed there would
    // select another relation here.
    std::sort(liste.begin(), liste.end());
    // Rejects the 0 that RangRelationCours gives on failure as well as a rank beyond the list,
    // before the index is used; the cursor is then unchanged.
    if (ARang == 0 || ARang > liste.size()) return false;
    FParcours.Curseurs().RelationCours = liste[ARang - 1];
    return true;
}

bool TParenteCours::PositionnerSurRelationHomologue(uint32_t ANumeroCours) {
    const TypeRelationCours* r = FParcours.TableRelationsCours().GetPointeurArticle(
        FParcours.RelationCoursCourante(), TModeArticleAbsent::Nul);
    if (!r) return false;
    // The counterpart is the relation of the other course with the same resource and the same
    // rank. If the current relation is the second for its resource and the other course has only
    // one, the result is false and the cursor stays.
    return PositionnerSurRelationDeRang(ANumeroCours, r->NumeroRessource,
                                        RangRelationCours(FParcours.RelationCoursCourante()));
}

}  // namespace orv
