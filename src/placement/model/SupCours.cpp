/*
 * Derives what is shown or counted about a course: its public, its colour, its matching sessions
 * with their dates and rank, its texts and its headcount. A session is one course in one week,
 * carried as two parallel lists where the same index gives the course and the week. Sessions match
 * when the public, and usually the teachers, of that single week equal those of a reference
 * session. Some functions take a course number, while the text functions read the walker's current
 * course, which the caller must set first. A separate counter holds the blocking of course
 * timestamps.
 */
#include "placement/model/SupCours.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesRessources.h"
#include "model/queries/RequetesSites.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisu.h"
#include "model/visu/RequetesVisuPersonnes.h"
#include "placement/ops/EffectifCalcule.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/ProtectionEleves.h"
#include "placement/ops/RelationRessourceMatiere.h"

namespace orv {

namespace {

// A depth rather than a flag, so that nested blocks can each be released in turn.
int32_t gBlocageHorodatageCours = 0;

// Null stands for number 0 as well as for a missing row, so each caller has to test the pointer
// before using it.
const TypeCours* LireCoursSupCours(TParcoursPlanning& AParcours, uint32_t ACours) {
    const TypeCours* c = nullptr;
    return ACours && AParcours.TableCours().TrouverPointeurArticle(ACours, c) ? c : nullptr;
}

// A week outside 1 to 52 gives an empty set, which meets no relation. A negative week converted to
// unsigned becomes very large and ends the same way.
TypeDomaine SemaineSeule(uint32_t ASemaine) {
    TypeDomaine d;
    if (ASemaine >= 1 && ASemaine <= 52) d.AjouterSemaine(ASemaine);
    return d;
}

// The resources of the course's relations of AGenres whose weeks meet ADomaine, by genre
// then number, once per relation.
TCardinalDynArray RessourcesDuCoursSupCours(TParcoursPlanning& AParcours, uint32_t ACours,
                                            TypeDomaine ADomaine, TypeListeGenreRessource AGenres) {
    TCardinalDynArray resultat;
    if (TRequetesCours* requetes = AParcours.Base().Objet<TRequetesCours>())
        requetes->GetRessourcesSurDomaine(ACours, ADomaine, AGenres, resultat);
    return resultat;
}

// The sorted query is needed because the callers compare two such lists element by element: the
// same teachers in another order would count as different.
TCardinalDynArray ProfesseursSemaine(TParcoursPlanning& AParcours, uint32_t ACours, uint32_t ASemaine) {
    TCardinalDynArray resultat;
    if (TRequetesCours* requetes = AParcours.Base().Objet<TRequetesCours>())
        requetes->GetRessourcesTrieesSurDomaine(ACours, SemaineSeule(ASemaine),
                                                TypeListeGenreRessource{TypeGenreRessource::Professeur},
                                                resultat);
    return resultat;
}

// What a session is compared against: the public as a set, where order does not matter, and the
// teachers as a sorted list.
struct TReferenceSeance {
    TypeEnsembleCardinal Public;
    TCardinalDynArray Professeurs;
};

// With PublicSeul the teachers are not looked at, so a session given by someone else still
// matches.
enum class TypeComparaisonSeances { PublicEtProfesseurs, PublicSeul };

// Appends one entry to both lists for each matching week, without clearing them first. Course 12
// matching in weeks 3 and 5 adds 12, 12 to the courses and 3, 5 to the weeks.
void AjouterSeancesConformes(TParcoursPlanning& AParcours, const TypeEnsembleCardinal& ACandidats,
                             const TReferenceSeance& AReference, TypeComparaisonSeances AComparaison,
                             bool AFiltrerPlaces, TypeListeCardinal& AListeCours,
                             TypeListeCardinal& AListeSemaines) {
    for (uint32_t c : ACandidats) {
        const TypeCours* cours = LireCoursSupCours(AParcours, c);
        if (!cours) continue;
        // Needed only when the candidates come from a query that does not already leave out parent
        // courses and courses that are not placed.
        if (AFiltrerPlaces &&
            (cours->ParenteCours == TypeParenteCours::CoursPere || !EtatCoursPlace(cours->Etat)))
            continue;
        const TypeDomaine semaines = cours->DomaineCours;
        for (uint32_t w = 1; w <= 52; ++w) {
            if (!semaines.Contient(w)) continue;
            // The comparison is made week by week because each relation has its own weeks: a
            // course can have one public in week 3 and another in week 4.
            if (!(TCours::ListePublic(AParcours, c, SemaineSeule(w)) == AReference.Public)) continue;
            if (AComparaison == TypeComparaisonSeances::PublicEtProfesseurs &&
                ProfesseursSemaine(AParcours, c, w) != AReference.Professeurs)
                continue;
            AListeCours.Append(c);
            AListeSemaines.Append(w);
        }
    }
}

// The week is the one the caller is interested in; outside 1 to 52 both the public and the
// teachers come out empty.
TReferenceSeance ReferenceSeance(TParcoursPlanning& AParcours, uint32_t ACours, int32_t ASemaine) {
    return {TCours::ListePublic(AParcours, ACours, SemaineSeule(uint32_t(ASemaine))),
            ProfesseursSemaine(AParcours, ACours, uint32_t(ASemaine))};
}

QString JoindreTextesCours(const QStringList& ATextes) {
    return ATextes.join(u", ");
}

// The occurrences of the placed courses of the course's subject that match its own.
void SeancesDeLaMatiere(TParcoursPlanning& AParcours, uint32_t ANumeroCours, int32_t ANumeroSemaine,
                        TypeComparaisonSeances AComparaison, TypeListeCardinal& AListeCours,
                        TypeListeCardinal& AListeSemaines) {
    // Clearing comes before the course is looked up, so an unknown course leaves empty lists and
    // not the results of an earlier call.
    AListeCours.Clear();
    AListeSemaines.Clear();
    const TypeCours* c0 = LireCoursSupCours(AParcours, ANumeroCours);
    if (!c0) return;
    // The filter is off because the list of courses of the subject already holds only placed
    // courses that are not parents. A reference course that is not placed can still be compared,
    // but will not appear in the result.
    AjouterSeancesConformes(AParcours, TCours::GetTableauCoursDeMatiere(AParcours, c0->NumeroMatiere),
                            ReferenceSeance(AParcours, ANumeroCours, ANumeroSemaine), AComparaison, false,
                            AListeCours, AListeSemaines);
}

}  // namespace

uint32_t TCours::GetNumeroTypologie(TParcoursPlanning& AParcours, uint32_t ANumeroCours) {
    TypeCours c;
    AParcours.TableCours().LireArticle(ANumeroCours, c);
    return c.NumeroTypologie;
}

// A class or other promotion genre is taken as itself, while a group is replaced by its members;
// relations of other genres are ignored. With class 7 and a group made of 7 and 9, the set is 7
// and 9, since a member met twice counts once.
TypeEnsembleCardinal TCours::ListePublic(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                         TypeDomaine ADomaine) {
    TypeEnsembleCardinal resultat;
    std::vector<uint32_t> relations;
    AParcours.TableRelationsCours().ListerRelationsDuCours(ANumeroCours, relations);
    for (uint32_t n : relations) {
        const TypeRelationCours* r = nullptr;
        if (!AParcours.TableRelationsCours().TrouverPointeurArticle(n, r)) continue;
        // One common week is enough for the relation to count, so over several weeks the result
        // gathers the publics of all of them.
        if ((r->DomaineRelation * ADomaine).EstVide()) continue;
        if (EstGenrePromotion(r->Genre))
            resultat.Add(r->NumeroRessource);
        else if (r->Genre == TypeGenreRessource::Groupe)
            AParcours.ParcourirMembresDeGroupe(
                r->NumeroRessource,
                [&resultat](TParcoursPlanning& p, void*) {
                    // The comma adds the member and then answers false, which lets the walk
                    // continue to the next member.
                    return resultat.Add(p.RessourceCourante()), false;
                },
                nullptr);
    }
    return resultat;
}

// Keeps only courses that are placed and are not parents, so that a family is represented by its
// children.
TypeEnsembleCardinal TCours::GetTableauCoursDeMatiere(TParcoursPlanning& AParcours, uint32_t ANumeroMatiere) {
    std::vector<uint32_t> cours;
    AParcours.TableCours().ListerCoursDeMatiere(ANumeroMatiere, cours);
    TypeEnsembleCardinal resultat;
    for (uint32_t n : cours)
        if (const TypeCours* c = LireCoursSupCours(AParcours, n);
            c && c->ParenteCours != TypeParenteCours::CoursPere && EtatCoursPlace(c->Etat))
            resultat.Add(n);
    return resultat;
}

// Each display mode looks up its own source of colour, and falls back to a constant when a table,
// a query object or a row is missing. Only the class and site modes use ADomaine.
TColor TCours::GetCouleur(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                          TypeGenreAffichageCouleurCours AAffichageCouleurDansPlanning,
                          TypeDomaine ADomaine) {
    TypeCours c;
    AParcours.TableCours().LireArticle(ANumeroCours, c);
    TBaseXiOV& base = AParcours.Base();
    switch (AAffichageCouleurDansPlanning) {
        case TypeGenreAffichageCouleurCours::ACP_Matiere: {
            TypeMatiere m;
            TXiMatiere* matieres = base.Objet<TXiMatiere>();
            return matieres && matieres->EssayerLireArticle(c.NumeroMatiere, m) ? m.CouleurMatiere
                                                                                : cCouleurCoursParDefaut;
        }
        case TypeGenreAffichageCouleurCours::ACP_Typologie: {
            TypeTypologieCours t;
            TXiTypologieCours* typologies = base.Objet<TXiTypologieCours>();
            return typologies && typologies->EssayerLireArticle(c.NumeroTypologie, t)
                       ? t.Couleur
                       : cCouleurCoursParDefaut;
        }
        // The colour comes from the reference resource of the first class after sorting, so with
        // several classes the sort order decides. Without any class, or without the object that
        // sorts them, the list stays empty and the colour for a course without class is used.
        case TypeGenreAffichageCouleurCours::ACP_Classe: {
            const TCardinalDynArray classes = RessourcesDuCoursSupCours(
                AParcours, ANumeroCours, ADomaine, TypeListeGenreRessource{TypeGenreRessource::Classe});
            TCardinalDynArray triees;
            if (TRequetesVisuClasse* visu = base.Objet<TRequetesVisuClasse>())
                visu->Trier(classes, triees, {});
            TRequetesRessources* requetes = base.Objet<TRequetesRessources>();
            TXiRessource* ressources = base.Objet<TXiRessource>();
            TypeRessource r;
            if (triees.isEmpty() || !requetes || !ressources ||
                !ressources->EssayerLireArticle(requetes->RessourceDeReference(triees.first()), r))
                return cCouleurCoursSansClasse;
            return r.Couleur;
        }
        // The site is looked for only in weeks that the course and ADomaine have in common.
        case TypeGenreAffichageCouleurCours::ACP_Site: {
            TRequetesSites* sites = base.Objet<TRequetesSites>();
            return sites ? sites->GetCouleurSiteDuCours(ANumeroCours, 0, c.DomaineCours * ADomaine, false)
                         : cCouleurCoursParDefaut;
        }
    }
    return cCouleurCoursParDefaut;
}

// Handles two cases itself, the subject mode with a valid resource and the class mode, and leaves
// the others to GetCouleur. A subject mode with an invalid resource therefore gives the plain
// subject colour.
TColor TCours::GetCouleurPersonnalisee(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                       TypeRessourceEx ARessourceEx,
                                       TypeGenreAffichageCouleurCours AAffichageCouleurDansPlanning,
                                       TypeDomaine ADomaine) {
    TypeCours c;
    AParcours.TableCours().LireArticle(ANumeroCours, c);
    TBaseXiOV& base = AParcours.Base();
    if (AAffichageCouleurDansPlanning == TypeGenreAffichageCouleurCours::ACP_Matiere &&
        !ARessourceEx.EstInvalide()) {
        TProtectionEleves eleves(AParcours);
        // The subject may be replaced by one particular to the resource, so its colour is read
        // from the number returned here and not from the course's own subject.
        const uint32_t matiere = TRelationRessourceMatiere(eleves).NumeroMatiereOuMatierePerso(
            ARessourceEx.Genre == TypeGenreRessourceEx::SalleEx, ARessourceEx.Numero, ADomaine, ANumeroCours);
        TypeMatiere m;
        TXiMatiere* matieres = base.Objet<TXiMatiere>();
        return matieres && matieres->EssayerLireArticle(matiere, m) ? m.CouleurMatiere
                                                                    : cCouleurCoursParDefaut;
    }
    if (AAffichageCouleurDansPlanning == TypeGenreAffichageCouleurCours::ACP_Classe) {
        // Unlike GetCouleur, which asks for classes only, this also gathers the TD and Option
        // genres before asking for a common colour.
        const TCardinalDynArray publics = RessourcesDuCoursSupCours(
            AParcours, ANumeroCours, ADomaine,
            TypeListeGenreRessource{TypeGenreRessource::Classe, TypeGenreRessource::TD,
                                    TypeGenreRessource::Option});
        TRequetesRessourcesEleves* requetes = base.Objet<TRequetesRessourcesEleves>();
        return requetes
                   ? requetes->GetCouleurCommune(
                         std::span<const uint32_t>(publics.constData(), size_t(publics.size())), ARessourceEx)
                   : cCouleurCoursSansClasse;
    }
    return GetCouleur(AParcours, ANumeroCours, AAffichageCouleurDansPlanning, ADomaine);
}

// Returns how many matching sessions fall in the publication weeks, with the earliest and latest
// dates and the rank of the reference session. It answers 0 at once for a missing course, a course
// without a defined place or a request without numbering.
int32_t TCours::GetDatesEtNbrSeances(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                     int32_t ANumeroSemaine, TypeNumeroOrdreSeance ANumeroOrdreSeance,
                                     TypeDomaine ADomainePublication, TDateTime& ADateDeb,
                                     TDateTime& ADateFin, int32_t& ANumSeance) {
    // These are starting values for the minimum and the maximum. They are left as they are when no
    // session is counted, so the dates mean something only if the returned count is above 0.
    ADateDeb = cDateDebutSeriesVide;
    ADateFin = 0;
    ANumSeance = 0;
    TBaseXiOV& base = AParcours.Base();
    TParametresTemps* temps = base.Objet<TParametresTemps>();
    const TypeCours* c0 = LireCoursSupCours(AParcours, ANumeroCours);
    if (!c0 || !temps || c0->Place == temps->PlaceIndefinie() ||
        ANumeroOrdreSeance == TypeNumeroOrdreSeance::TNOS_Sans)
        return 0;
    const int32_t place0 = c0->Place;
    const uint32_t ident0 = c0->Ident;
    TypeListeCardinal cours, semaines;
    // The mode chooses what makes two sessions belong to one series: subject, public and teachers;
    // subject and public; or public and teachers whatever the subject.
    switch (ANumeroOrdreSeance) {
        case TypeNumeroOrdreSeance::TNOS_FonctionDuService:
            GetListeSeancesDuMemeService(AParcours, ANumeroCours, ANumeroSemaine, cours, semaines);
            break;
        case TypeNumeroOrdreSeance::TNOS_FonctionDePublicMatiere:
            GetListeSeancesAvecMemeClassesEtMatiere(AParcours, ANumeroCours, ANumeroSemaine, cours, semaines);
            break;
        default:
            GetListeSeancesAvecMemeClassesEtProfs(AParcours, ANumeroCours, ANumeroSemaine, cours, semaines);
            break;
    }
    TRequetesParametresTemps requetesTemps(temps);
    int32_t nombre = 0;
    for (int32_t i = 0; i < cours.Count(); ++i) {
        const uint32_t w = semaines.GetVal(i);
        // A week outside the publication is left out of the count, the dates and the rank alike,
        // so the rank is a position among published sessions.
        if (!ADomainePublication.Contient(w)) continue;
        const TypeCours* c = LireCoursSupCours(AParcours, cours.GetVal(i));
        if (!c) continue;
        // The place is first turned into a day of the timetable, then combined with the week
        // number and the first date of the year.
        const TDateTime date = TJourOV::DateDuJourOVEtDeLaSemaineNumero(
            requetesTemps.PlaceDansLaGrilleEnJourOV(c->Place), int(w), temps->PremiereDate());
        ADateDeb = std::min(ADateDeb, date);
        ADateFin = std::max(ADateFin, date);
        ++nombre;
        // Sessions are ordered by week, then place, then Ident, and the last comparison includes
        // equality so that the reference counts itself. For a reference in week 10 at place 20,
        // sessions in week 9, in week 10 at place 15, the reference itself and one in week 12 give
        // rank 3 out of 4.
        if (int32_t(w) < ANumeroSemaine ||
            (int32_t(w) == ANumeroSemaine &&
             (c->Place < place0 || (c->Place == place0 && c->Ident <= ident0))))
            ++ANumSeance;
    }
    return nombre;
}

// Keeps only the rank, computed over weeks 1 to 52; the count and the dates are dropped. The
// answer is 0 when no session could be counted.
int32_t TCours::GetDatesEtNbrSeances(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                     int32_t ANumeroSemaine, TypeNumeroOrdreSeance ANumeroOrdreSeance) {
    TDateTime debut = 0, fin = 0;
    int32_t rang = 0;
    TypeDomaine annee;
    annee.AjouterIntervalle(1, 52);
    GetDatesEtNbrSeances(AParcours, ANumeroCours, ANumeroSemaine, ANumeroOrdreSeance, annee, debut, fin,
                         rang);
    return rang;
}

void TCours::GetListeSeancesDuCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                    TypeListeCardinal& AListeCours, TypeListeCardinal& AListeSemaines) {
    AListeCours.Clear();
    AListeSemaines.Clear();
    const TypeCours* c = LireCoursSupCours(AParcours, ANumeroCours);
    if (!c) return;
    // The course's own weeks are listed without any comparison of public or teachers, and without
    // checking that it is placed.
    for (int w : c->DomaineCours.ToDynArray()) {
        AListeCours.Append(ANumeroCours);
        AListeSemaines.Append(uint32_t(w));
    }
}

void TCours::GetListeSeancesDuMemeService(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                          int32_t ANumeroSemaine, TypeListeCardinal& AListeCours,
                                          TypeListeCardinal& AListeSemaines) {
    SeancesDeLaMatiere(AParcours, ANumeroCours, ANumeroSemaine, TypeComparaisonSeances::PublicEtProfesseurs,
                       AListeCours, AListeSemaines);
}

// Differs from the same-service list in that teachers are ignored: a session of the same subject
// and public given by a substitute still belongs to the series.
void TCours::GetListeSeancesAvecMemeClassesEtMatiere(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                                     int32_t ANumeroSemaine, TypeListeCardinal& AListeCours,
                                                     TypeListeCardinal& AListeSemaines) {
    SeancesDeLaMatiere(AParcours, ANumeroCours, ANumeroSemaine, TypeComparaisonSeances::PublicSeul,
                       AListeCours, AListeSemaines);
}

void TCours::GetListeSeancesAvecMemeClassesEtProfs(TParcoursPlanning& AParcours, uint32_t ANumeroCours,
                                                   int32_t ANumeroSemaine, TypeListeCardinal& AListeCours,
                                                   TypeListeCardinal& AListeSemaines) {
    AListeCours.Clear();
    AListeSemaines.Clear();
    if (!LireCoursSupCours(AParcours, ANumeroCours)) return;
    const TReferenceSeance reference = ReferenceSeance(AParcours, ANumeroCours, ANumeroSemaine);
    TypeEnsembleCardinal candidats;
    TCardinalDynArray coursRessource;
    TRequetesCours* requetes = AParcours.Base().Objet<TRequetesCours>();
    // The candidates are narrowed to the courses of one resource of the reference, the first of
    // its public or else its first teacher. The full list of courses is used when the reference
    // has neither, or when the query object is missing.
    if (requetes && reference.Public.Count() > 0)
        requetes->GetCoursDeRessource(reference.Public[0], coursRessource);
    else if (requetes && !reference.Professeurs.isEmpty())
        requetes->GetCoursDeRessource(reference.Professeurs.first(), coursRessource);
    else
        for (uint32_t n : AParcours.TableCours().ListeNumeros()) coursRessource.append(n);
    candidats.AddNotSorted(
        std::span<const uint32_t>(coursRessource.constData(), size_t(coursRessource.size())));
    // Here the filter is on, since these candidates may include parents and courses that are not
    // placed. The subject is not compared, so the series can span several subjects.
    AjouterSeancesConformes(AParcours, candidats, reference, TypeComparaisonSeances::PublicEtProfesseurs,
                            true, AListeCours, AListeSemaines);
}

// The first course of the list sets the subject, and its first week inside the domain sets the
// public and the teachers, which the rest must equal. An empty list, an empty domain or a first
// course with no week in the domain answers false.
bool TCours::ToutesLesSeancesSontDuMemeService(TParcoursPlanning& AParcours,
                                               const TCardinalDynArray& ATableauCours, TypeDomaine ADomaine) {
    const TypeDomaine domaine = ADomaine * cDomainePlein;
    if (ATableauCours.isEmpty() || domaine.EstVide()) return false;
    // A parent, a course that is not placed and a missing one all come back null, and a single one
    // of them anywhere in the list makes the whole answer false.
    auto seancePlacee = [&](uint32_t ACours) {
        const TypeCours* c = LireCoursSupCours(AParcours, ACours);
        return c && c->ParenteCours != TypeParenteCours::CoursPere && EtatCoursPlace(c->Etat) ? c : nullptr;
    };
    const TypeCours* c0 = seancePlacee(ATableauCours.first());
    if (!c0) return false;
    const uint32_t matiere = c0->NumeroMatiere;
    const uint32_t w0 = (domaine * c0->DomaineCours).PremiereSemaine();
    if (w0 == 0) return false;
    const TReferenceSeance reference = ReferenceSeance(AParcours, ATableauCours.first(), int32_t(w0));
    // The first course is checked again with the others, because it supplied the reference for one
    // week only and may differ in a later one.
    for (uint32_t n : ATableauCours) {
        const TypeCours* c = seancePlacee(n);
        if (!c || c->NumeroMatiere != matiere) return false;
        const TypeDomaine semaines = c->DomaineCours;
        for (uint32_t w = semaines.PremiereSemaine(); w != 0 && w <= semaines.DerniereSemaine(); ++w) {
            if (!domaine.Contient(w)) continue;
            if (!(ListePublic(AParcours, n, SemaineSeule(w)) == reference.Public) ||
                ProfesseursSemaine(AParcours, n, w) != reference.Professeurs)
                return false;
        }
    }
    return true;
}

// Gives positions in the resource table's name index rather than resource numbers, so that sorting
// the result follows the index order.
TCardinalDynArray TCours::ListeRangRessourcesDeCoursNumero(TParcoursPlanning& AParcours, uint32_t ANoCours,
                                                           TypeListeGenreRessource AListeGenre,
                                                           TypeDomaine ADomaineTraitement) {
    TCardinalDynArray ressources;
    if (TRequetesCours* requetes = AParcours.Base().Objet<TRequetesCours>())
        requetes->GetRessourcesDansDomaineCours(ANoCours, AListeGenre, ADomaineTraitement, ressources);
    // the table's index on (genre, name, first name, code)
    using TIndexNomsRessources = TIndexComparaison<TypeRessource, TXiRessource_Base::TCleGenreNomPrenomCode>;
    TIndexNomsRessources* index = nullptr;
    TXiRessource& table = AParcours.TableRessources();
    // The index is found by its type among the table's hooks, and the loop stops at the first
    // match. Without it the result is empty, even if the course has resources.
    for (int32_t i = 0; i < table.NombreHooks() && !index; ++i)
        index = dynamic_cast<TIndexNomsRessources*>(table.Hook(i));
    TCardinalDynArray rangs;
    if (!index) return rangs;
    for (uint32_t r : ressources)
        if (const int32_t rang = index->RangDeNumero(r); rang > 0) rangs.append(uint32_t(rang));
    // Sorting must come first because unique removes only neighbouring duplicates: 8, 3, 8 becomes
    // 3, 8, 8 and then 3, 8.
    std::sort(rangs.begin(), rangs.end());
    rangs.erase(std::unique(rangs.begin(), rangs.end()), rangs.end());
    return rangs;
}

// The resource is looked for over the whole year. A parent course must meet one more condition
// than the others, checked on its family, and counts as false when the query object is missing.
bool CoursDeMatiereAvecRessource(TParcoursPlanning& AParcours, uint32_t ACours, uint32_t AMatiere,
                                 uint32_t ARessource) {
    const TypeCours* c = LireCoursSupCours(AParcours, ACours);
    if (!c || c->NumeroMatiere != AMatiere) return false;
    if (!AParcours.RessourcePresenteDansCours(ARessource, ACours, cDomainePlein, false)) return false;
    if (c->ParenteCours != TypeParenteCours::CoursPere) return true;
    TRequetesCours* requetes = AParcours.Base().Objet<TRequetesCours>();
    return requetes && requetes->FamilleDeMemeMatiere(ACours);
}

int32_t NombreCoursDeMatiereDeRessource(TParcoursPlanning& AParcours, uint32_t AMatiere,
                                        uint32_t ARessource) {
    int32_t nombre = 0;
    // Tests every course of the table, so the cost grows with the base. A parent and its children
    // are separate rows and can each add one.
    for (uint32_t n : AParcours.TableCours().ListeNumeros())
        if (CoursDeMatiereAvecRessource(AParcours, n, AMatiere, ARessource)) ++nombre;
    return nombre;
}

// Looks at the walker's current course and accepts the single state Impose; a course placed in
// another state answers false.
bool EstCoursImposeNonPere(TParcoursPlanning& AParcours) {
    const TypeCours* c = LireCoursSupCours(AParcours, AParcours.CoursCourant());
    return c && c->ParenteCours != TypeParenteCours::CoursPere && c->Etat == Impose;
}

// A placed course answers with the weeks it really occupies, the others with the weeks they could
// take. With potential weeks 1 to 20, a course placed in weeks 5 to 8 gives 5 to 8, and the same
// course once unplaced gives 1 to 20.
TypeDomaine DomaineDuCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours) {
    const TypeCours* c = LireCoursSupCours(AParcours, ANumeroCours);
    if (!c) return {};
    return EtatCoursPlace(c->Etat) ? c->DomaineCours : c->DomainePotentiel;
}

TypeDomaine DomaineDuCoursCourant(TParcoursPlanning& AParcours) {
    return DomaineDuCours(AParcours, AParcours.CoursCourant());
}

// Without ASansDoublons the result keeps the length and order of the input, so the two lists can
// be read side by side. With it, the result is sorted and that match is lost: children 11 and 12
// of parent 10, followed by 20, give 10, 20 instead of 10, 10, 20.
TCardinalDynArray CoursPeresOuEuxMemes(TParcoursPlanning& AParcours, const TCardinalDynArray& ACours,
                                       bool ASansDoublons) {
    TCardinalDynArray resultat;
    for (uint32_t n : ACours) {
        const TypeCours* c = LireCoursSupCours(AParcours, n);
        uint32_t pere = 0;
        if (c && c->ParenteCours == TypeParenteCours::CoursFils)
            pere = AParcours.TableRelationsParente().GetCoursPere(n);
        // A child whose parent relation is missing keeps its own number, as does a number that
        // matches no course.
        resultat.append(pere ? pere : n);
    }
    if (ASansDoublons) {
        std::sort(resultat.begin(), resultat.end());
        resultat.erase(std::unique(resultat.begin(), resultat.end()), resultat.end());
    }
    return resultat;
}

QString TexteMatiereCours(TParcoursPlanning& AParcours) {
    const TypeCours* c = LireCoursSupCours(AParcours, AParcours.CoursCourant());
    TRequetesVisuMatiere* visu = AParcours.Base().Objet<TRequetesVisuMatiere>();
    QString texte;
    // Subject numbers 0 and 1 both give an empty text, as a course without a subject to show.
    if (!c || c->NumeroMatiere <= 1 || !visu) return texte;
    visu->GetLibelle(
        c->NumeroMatiere,
        TypeParametresAffichage{TypeParametreAffichage::PAI_Code, TypeParametreAffichage::PAI_Nom},
        QStringLiteral(" - "), texte);
    return texte;
}

QString TexteProfesseursCours(TParcoursPlanning& AParcours, TypeDomaine ADomaine,
                              const TypeParametresAffichage& AOptions, uint32_t AOptionsTri) {
    const uint32_t cours = AParcours.CoursCourant();
    const TypeCours* c = LireCoursSupCours(AParcours, cours);
    TRequetesVisuProfesseur* visu = AParcours.Base().Objet<TRequetesVisuProfesseur>();
    if (!c || !visu) return {};
    // A mobile course is asked about the caller's weeks as they are. For the others the weeks are
    // first cut down to those the course occupies, or could take when it is not placed.
    const TypeDomaine domaine = c->CoursMobile ? ADomaine : ADomaine * DomaineDuCours(AParcours, cours);
    TCardinalDynArray triees;
    visu->Trier(RessourcesDuCoursSupCours(AParcours, cours, domaine,
                                          TypeListeGenreRessource{TypeGenreRessource::Professeur}),
                triees, AOptionsTri);
    QStringList textes;
    for (uint32_t p : triees) {
        QString texte;
        visu->GetLibelle(p, AOptions, QStringLiteral(" - "), texte);
        textes << texte;
    }
    return JoindreTextesCours(textes);
}

// Shows the groups if the course has at least one in these weeks, and otherwise its classes, TD
// and options; the two are never mixed in one text. AGenres is emptied first, then receives the
// genres of the resources shown.
QString TextePublicCours(TParcoursPlanning& AParcours, TypeDomaine ADomaine,
                         const TypeParametresAffichage& AOptionsClasses,
                         const TypeParametresAffichage& AOptionsGroupes, TypeListeGenreRessource& AGenres,
                         uint32_t AOptionsTriGroupes) {
    AGenres = {};
    const uint32_t cours = AParcours.CoursCourant();
    const TypeCours* c = LireCoursSupCours(AParcours, cours);
    TBaseXiOV& base = AParcours.Base();
    TRequetesVisuGroupe* visuGroupes = base.Objet<TRequetesVisuGroupe>();
    TRequetesVisuClasse* visuClasses = base.Objet<TRequetesVisuClasse>();
    TXiRessource* ressources = base.Objet<TXiRessource>();
    if (!c || !visuGroupes || !visuClasses || !ressources) return {};
    // The potential weeks are used even when the course is placed, unlike the teachers' text.
    const TypeDomaine domaine = ADomaine * c->DomainePotentiel;
    TCardinalDynArray triees;
    TCardinalDynArray liste = RessourcesDuCoursSupCours(AParcours, cours, domaine,
                                                        TypeListeGenreRessource{TypeGenreRessource::Groupe});
    const bool groupes = !liste.isEmpty();
    if (groupes) {
        // Groups and classes have separate query objects for sorting and labels, and the sort
        // options passed by the caller apply to groups only.
        visuGroupes->Trier(liste, triees, AOptionsTriGroupes);
    } else {
        liste = RessourcesDuCoursSupCours(
            AParcours, cours, domaine,
            TypeListeGenreRessource{TypeGenreRessource::Classe, TypeGenreRessource::TD,
                                    TypeGenreRessource::Option});
        visuClasses->Trier(liste, triees, {});
    }
    QStringList textes;
    for (uint32_t r : triees) {
        QString texte;
        if (groupes)
            visuGroupes->GetLibelle(r, AOptionsGroupes, QStringLiteral(" - "), texte);
        else
            visuClasses->GetLibelle(r, AOptionsClasses, QStringLiteral(" - "), texte);
        AGenres.Inclure(ressources->GetGenre(r));
        textes << texte;
    }
    return JoindreTextesCours(textes);
}

// Joins the labels of the rooms used in ADomaine and reports through AProtege whether at least one
// of them is protected. With no current course, the text is empty and AProtege false.
QString TexteSallesCours(TParcoursPlanning& AParcours, TypeDomaine ADomaine,
                         const TypeParametresAffichage& AOptions, uint32_t AOptionsTri, bool AAvecTextesVides,
                         bool& AProtege) {
    AProtege = false;
    const uint32_t cours = AParcours.CoursCourant();
    TBaseXiOV& base = AParcours.Base();
    TRequetesVisuSalle* visu = base.Objet<TRequetesVisuSalle>();
    if (!LireCoursSupCours(AParcours, cours) || !visu) return {};
    // one relation per room held; a room group assigned n times has n relations
    std::map<uint32_t, int32_t> nombres;
    TCardinalDynArray salles;
    // The counter goes up for each relation, but the room is appended only the first time, so a
    // room met three times is sorted and shown once.
    for (uint32_t s : RessourcesDuCoursSupCours(AParcours, cours, ADomaine,
                                                TypeListeGenreRessource{TypeGenreRessource::Salle}))
        if (nombres[s]++ == 0) salles.append(s);
    TCardinalDynArray triees;
    visu->Trier(salles, triees, AOptionsTri);
    QString resultat;
    bool premier = true;
    TProtectionEleves protection(AParcours);
    for (uint32_t s : triees) {
        QString texte;
        visu->GetLibelle(s, AOptions, QStringLiteral(" - "), texte);
        // A room met three times gets (3) after its label. This comes before the test for empty
        // texts, so an unnamed room met several times still shows its number.
        if (nombres[s] > 1) texte += u'(' + QString::number(nombres[s]) + u')';
        // Protection is checked before empty texts are skipped, so a room that is not displayed
        // can still set AProtege.
        if (protection.RessourceEstProtegee(s)) AProtege = true;
        if (texte.isEmpty() && !AAvecTextesVides) continue;
        // A separate flag is needed because an empty text may be the first one accepted: the
        // result would still be empty, yet the next room needs a separator.
        if (!premier) resultat += QStringLiteral(", ");
        resultat += texte;
        premier = false;
    }
    return resultat;
}

// Adds up the headcounts week by week and keeps the largest sum, not the total. With 24 in week 3
// and 30 in week 4, the answer is 30; with no week in common it is 0.
uint32_t EffectifCalculeCoursCourant(TParcoursPlanning& AParcours, TypeDomaine ADomaine) {
    const uint32_t cours = AParcours.CoursCourant();
    const TypeCours* c = LireCoursSupCours(AParcours, cours);
    if (!c) return 0;
    const TypeDomaine semaines = DomaineDuCours(AParcours, cours) * ADomaine;
    TypeEnsembleCardinal groupes;  // remembered from one week to the next
    uint32_t plusGrand = 0;
    for (int w : semaines.ToDynArray()) {
        // Weeks above 52 have no single-week set, so the loop ends there.
        if (w > 52) break;
        const TypeDomaine semaine = SemaineSeule(uint32_t(w));
        uint32_t somme = 0;
        AParcours.ParcourirRessourcesDuCours(
            [&](TParcoursPlanning& p, void*) {
                const uint32_t r = p.RessourceCourante();
                const TypeGenreRessource genre = p.TableRessources().GetGenre(r);
                if (genre == TypeGenreRessource::Groupe) {
                    somme += TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(r, semaine);
                    groupes.Add(r);
                } else if (EstGenrePromotion(genre)) {
                    bool dansUnGroupe = false;
                    // A class or other promotion genre related to one of the remembered groups
                    // adds nothing, otherwise the group's members would be counted twice. With a
                    // group of 12 already met and its class of 30, the sum stays at 12.
                    for (uint32_t g : groupes)
                        dansUnGroupe = dansUnGroupe || p.RelationEntreRessources(g, genre, r);
                    if (!dansUnGroupe)
                        somme += TCacheEffectifCalcule::EffectifRessourceSelonGestionEffectif(r, semaine);
                }
                // Answering false keeps the walk going through all the resources of that week.
                return false;
            },
            nullptr, semaine);
        plusGrand = std::max(plusGrand, somme);
    }
    return plusGrand;
}

uint32_t EffectifCalculeCours(TParcoursPlanning& AParcours, uint32_t ANumeroCours, TypeDomaine ADomaine) {
    // The save has to precede the move to ANumeroCours; its destructor then puts the walker back
    // on the caller's course, after the headcount has been computed.
    TParcoursPlanning::TSauvegarde sauvegarde(AParcours);
    AParcours.PositionnerCours(ANumeroCours);
    return EffectifCalculeCoursCourant(AParcours, ADomaine);
}

QString TexteEffectifCours(TParcoursPlanning& AParcours, TypeDomaine ADomaine) {
    const TypeCours* c = LireCoursSupCours(AParcours, AParcours.CoursCourant());
    if (!c) return QStringLiteral("-");
    // A headcount stored on the course wins over the computed one, and a stored 0 means that none
    // was given. A final value of 0 is shown as a dash, like a missing course.
    const uint32_t effectif =
        c->EffectifCours != 0 ? uint32_t(c->EffectifCours) : EffectifCalculeCoursCourant(AParcours, ADomaine);
    return effectif == 0 ? QStringLiteral("-") : QString::number(effectif);
}

// With AReprendre false the depth goes up, with true it comes down. Two blocks need two releases
// before timestamps resume, and a release without a block is ignored, which keeps the depth from
// going below 0.
void BloquerHorodatageCours(bool AReprendre) {
    if (!AReprendre)
        ++gBlocageHorodatageCours;
    else if (gBlocageHorodatageCours > 0)
        --gBlocageHorodatageCours;
}

bool HorodatageCoursBloque() {
    return gBlocageHorodatageCours > 0;
}

}  // namespace orv
