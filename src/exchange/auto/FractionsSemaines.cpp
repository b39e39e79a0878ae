/*
 * Computes splits of courses in memory, as changed and new records laid over the course and
 * relation tables, which are read but not written. Cours and Relation look in the overlay before
 * the table, so each split starts from what the earlier ones left. Fractionner makes its refusals
 * first, then builds children with CreerCopieFils and, when the course is already a child, narrows
 * it with ReduireCours. Copied relations and those of CreerRelationCours are both stored by
 * AjouterRelation. Splits must come before relations are added to a course of the table.
 */
#include "exchange/auto/FractionsSemaines.h"

#include <algorithm>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/FractionCours.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// The merge needs the table's numbers in ascending order. New numbers come from free ones or from
// past the end, so the two runs share none.
std::vector<uint32_t> NumerosAvecNouveaux(const TXi& ATable, const std::vector<uint32_t>& ANouveaux) {
    std::vector<uint32_t> r;
    r.reserve(size_t(ATable.NombreArticles()) + ANouveaux.size());
    for (uint32_t n : ATable.Numeros()) r.push_back(n);
    const size_t anciens = r.size();
    r.insert(r.end(), ANouveaux.begin(), ANouveaux.end());
    std::sort(r.begin() + ptrdiff_t(anciens), r.end());
    std::inplace_merge(r.begin(), r.begin() + ptrdiff_t(anciens), r.end());
    return r;
}

}  // namespace

// With records 1, 2, 4 and 5 live and 3 free, the first call gives 3 and raises Nombre to 5, the
// next gives 6. Nombre + 1 is unused only once the gaps are filled, hence the free numbers first.
uint32_t TFractionsSemaines::TNumerotation::Numero() {
    const uint32_t n = Pris < Libres.size() ? Libres[Pris++] : Nombre + 1;
    ++Nombre;
    Nouveaux.push_back(n);
    return n;
}

TFractionsSemaines::TFractionsSemaines(TBaseXiOV& ABase)
    : FTableCours(ABase.ObjetRequis<TXiCours>()),
      FTableRelations(ABase.ObjetRequis<TXiRelationCours>()),
      FParentes(ABase.ObjetRequis<TXiRelationParenteCours>()),
      FTemps(ABase.ObjetRequis<TParametresTemps>()) {
    const auto initialiser = [](TNumerotation& ANumeros, const TXiClientServeur_& ATable) {
        ANumeros.Libres.assign(ATable.NumerosLibres().begin(), ATable.NumerosLibres().end());
        ANumeros.Nombre = uint32_t(ATable.NombreArticles());
        ANumeros.DernierIdent = ATable.DernierIdent();
    };
    initialiser(FNumerosCours, *FTableCours);
    initialiser(FNumerosRelations, *FTableRelations);
}

// The pointer may lead into the overlay, where a later split overwrites the record in place; the
// split methods therefore copy it before changing anything.
const TypeCours* TFractionsSemaines::Cours(uint32_t ANumero) const {
    const auto it = FCours.find(ANumero);
    if (it != FCours.end()) return &it->second;
    return FTableCours->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
}

const TypeRelationCours* TFractionsSemaines::Relation(uint32_t ANumero) const {
    const auto it = FRelations.find(ANumero);
    if (it != FRelations.end()) return &it->second;
    return FTableRelations->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul);
}

std::vector<uint32_t> TFractionsSemaines::NumerosCours() const {
    return NumerosAvecNouveaux(*FTableCours, FNumerosCours.Nouveaux);
}

std::vector<uint32_t> TFractionsSemaines::NumerosRelations() const {
    return NumerosAvecNouveaux(*FTableRelations, FNumerosRelations.Nouveaux);
}

// A new child is unknown to the table's index, so its list comes from the overlay. For a course of
// the table, a relation added by CreerRelationCours is not listed here, and a later split would
// not copy it.
std::vector<uint32_t> TFractionsSemaines::RelationsDuCours(uint32_t ACours) const {
    // Relations are only added to existing courses after the splits, which alone read this.
    if (FPeres.count(ACours)) {
        const auto it = FRelationsNouveaux.find(ACours);
        return it != FRelationsNouveaux.end() ? it->second : std::vector<uint32_t>{};
    }
    std::vector<uint32_t> r;
    FTableRelations->ListerRelationsDuCours(ACours, r);
    return r;
}

uint32_t TFractionsSemaines::CoursPere(uint32_t ACours) const {
    const auto it = FPeres.find(ACours);
    return it != FPeres.end() ? it->second : FParentes->GetCoursPere(ACours);
}

std::vector<uint32_t> TFractionsSemaines::CoursFils(uint32_t APere) const {
    std::vector<uint32_t> r;
    if (APere) FParentes->ListerCoursFils(APere, r);
    if (const auto it = FFilsNouveaux.find(APere); it != FFilsNouveaux.end())
        r.insert(r.end(), it->second.begin(), it->second.end());
    return r;
}

TypeDomaine TFractionsSemaines::DomaineCoursFreresPlaces(uint32_t ACours) const {
    const TypeCours* c = Cours(ACours);
    if (!c || c->ParenteCours != TypeParenteCours::CoursFils) return {};
    TypeDomaine d;
    for (uint32_t f : CoursFils(CoursPere(ACours)))
        if (const TypeCours* frere = Cours(f); f != ACours && frere && EtatCoursPlace(frere->Etat))
            d = d + frere->DomaineCours;
    return d;
}

// At least one week must stay outside the fraction, so a course of 4 weeks refuses N = 4. Unless
// superposable, S must also meet the course's weeks, and a course that is not mobile must keep a
// week outside: over weeks 3 to 5, S = 4 passes, S = 3 to 5 does not.
bool TFractionsSemaines::FractionnementPossible(const TypeCours& C, TypeDomaine S, int32_t N) const {
    const TypeDomaine x = C.CoursMobile && !EtatCoursPlace(C.Etat) ? C.DomainePotentiel : C.DomaineCours;
    bool possible = N >= 1 && N < C.NombreSemaines;
    if (possible && C.Fractionnement != TypeGenreFractionnement::Superposable) {
        possible = !(S * x).EstVide();
        if (possible && !C.CoursMobile) possible = !(x - S).EstVide();
    }
    return possible;
}

bool TFractionsSemaines::Fractionner(uint32_t ACours, TypeDomaine ADomaine, int32_t ANbSemaines,
                                     uint32_t& ADansFraction, uint32_t& AHorsFraction) {
    ADansFraction = AHorsFraction = 0;
    const TypeCours* lu = Cours(ACours);
    if (!lu || lu->ParenteCours == TypeParenteCours::CoursPere) return false;
    TypeCours c = *lu;
    const TypeDomaine s = ADomaine * c.DomainePotentiel;
    const int32_t n = NombreSemainesFraction(c, ADomaine, ANbSemaines);
    if (s.EstVide() || !FractionnementPossible(c, s, n)) return false;
    const TypeDomaine x = s * (c.CoursMobile ? c.DomainePotentiel : c.DomaineCours);
    // FractionnementPossible does not look at the weeks of a superposable course, so one that is
    // not mobile can still arrive here with none in the fraction.
    if (x.EstVide()) return false;
    int32_t m = n;
    if (c.Fractionnement != TypeGenreFractionnement::Superposable) m = std::min(x.NombreSemaines(), n);
    if (m > c.NombreSemaines) return false;
    // The course becomes the parent and keeps its weeks; two children share them. For weeks 3 to 5
    // with x = week 3 and m = 1, the first copy loses week 3 and keeps 2 weeks, the second loses
    // the rest and keeps 3 - (3 - 1) = 1. Swapping the calls would swap their numbers and idents.
    if (c.ParenteCours == TypeParenteCours::CoursSimple) {
        const TypeCours avant = c;
        c.ParenteCours = TypeParenteCours::CoursPere;
        FCours[ACours] = c;
        AHorsFraction = CreerCopieFils(ACours, ACours, avant, x, m);
        ADansFraction =
            CreerCopieFils(ACours, ACours, avant, avant.DomainePotentiel - x, avant.NombreSemaines - m);
    } else {
        const uint32_t pere = CoursPere(ACours);
        const TypeCours* p = pere ? Cours(pere) : nullptr;
        if (!p) return false;
        const TypeCours avant = *p;
        // The copy must precede the reduction, because it reads the course from the overlay and
        // would otherwise start from weeks already removed.
        AHorsFraction = CreerCopieFils(ACours, pere, avant, x, m);
        ReduireCours(ACours, c.NombreSemaines - m, c.DomainePotentiel - x);
        ADansFraction = ACours;
    }
    return true;
}

// D and m are the weeks and the week count the copy loses, not those it keeps.
uint32_t TFractionsSemaines::CreerCopieFils(uint32_t AModele, uint32_t APere, const TypeCours& APereAvant,
                                            TypeDomaine D, int32_t m) {
    const TypeCours modele = *Cours(AModele);
    TypeCours r = modele;
    r.ParenteCours = TypeParenteCours::CoursFils;
    r.NombreSemaines = modele.NombreSemaines - m;
    r.DomaineCours = modele.DomaineCours - D;
    // The weeks the parent held go to its children, so the copy gets back just its own. With
    // potential weeks 1 to 10, a parent on 3 to 5 and a copy on 4 and 5, week 3 drops out.
    if (r.Fractionnement != TypeGenreFractionnement::Superposable)
        r.DomainePotentiel = (modele.DomainePotentiel - APereAvant.DomaineCours) + r.DomaineCours;
    // A copy left without weeks cannot keep its model's placing.
    if (r.DomaineCours.EstVide() && EtatCoursPlace(r.Etat)) {
        r.Etat = APoser;
        r.Place = FTemps->PlaceIndefinie();
    }
    const uint32_t c = FNumerosCours.Numero();
    r.Ident = ++FNumerosCours.DernierIdent;
    FCours[c] = r;
    FPeres[c] = APere;
    FFilsNouveaux[APere].push_back(c);
    for (uint32_t n : RelationsDuCours(AModele)) {
        TypeRelationCours rel = *Relation(n);
        rel.NumeroCours = c;
        // Limited to the parent's potential weeks, not the copy's own, so a relation can cover
        // weeks the copy lacks.
        rel.DomaineRelation = rel.DomaineRelation * APereAvant.DomainePotentiel;
        AjouterRelation(rel);
    }
    return c;
}

// Here too, m and D are what is taken away. The sibling just created by CreerCopieFils already
// counts among the placed ones if it has a placing.
void TFractionsSemaines::ReduireCours(uint32_t ACours, int32_t m, TypeDomaine D) {
    TypeCours c = *Cours(ACours);
    if (c.Fractionnement != TypeGenreFractionnement::Superposable)
        c.DomainePotentiel = c.DomainePotentiel - DomaineCoursFreresPlaces(ACours);
    c.NombreSemaines -= m;
    c.DomaineCours = c.DomaineCours - D;
    if (!c.CoursMobile) c.DomainePotentiel = c.DomaineCours;
    FCours[ACours] = c;
    if (c.CoursMobile) return;
    // Its resources lose the weeks the course no longer has.
    for (uint32_t n : RelationsDuCours(ACours)) {
        TypeRelationCours r = *Relation(n);
        const TypeDomaine restreint = r.DomaineRelation * c.DomaineCours;
        // An unchanged relation stays out of the overlay; one reduced to no week stays listed with
        // an empty domain.
        if (restreint == r.DomaineRelation) continue;
        r.DomaineRelation = restreint;
        FRelations[n] = r;
    }
}

uint32_t TFractionsSemaines::AjouterRelation(TypeRelationCours ARelation) {
    const uint32_t n = FNumerosRelations.Numero();
    ARelation.Ident = ++FNumerosRelations.DernierIdent;
    // NumeroCours must be set by the caller, and is read before the record is moved.
    FRelationsNouveaux[ARelation.NumeroCours].push_back(n);
    FRelations[n] = std::move(ARelation);
    return n;
}

uint32_t TFractionsSemaines::CreerRelationCours(uint32_t ACours, uint32_t ARessource, TypeDomaine ADomaine,
                                                TypeGenreRessource AGenre) {
    const TypeCours* c = Cours(ACours);
    if (!c) return 0;
    TypeRelationCours relation;
    FTableRelations->InitialiserArticle(&relation);
    relation.NumeroCours = ACours;
    relation.NumeroRessource = ARessource;
    relation.Genre = AGenre;
    if (!c->CoursMobile) {
        relation.DomaineRelation = ADomaine * c->DomaineCours;
    } else {
        // The parent's weeks for a child, its own otherwise.
        TypeDomaine reference = c->DomainePotentiel;
        if (c->ParenteCours == TypeParenteCours::CoursFils)
            if (const uint32_t pere = CoursPere(ACours); pere && pere != ACours)
                if (const TypeCours* p = Cours(pere)) reference = p->DomainePotentiel;
        relation.DomaineRelation = ADomaine * reference;
    }
    // Leaving before AjouterRelation uses up no number or ident, so the following relations are
    // numbered as if this call had not happened.
    if (relation.DomaineRelation.EstVide()) return 0;
    return AjouterRelation(std::move(relation));
}

}  // namespace orv
