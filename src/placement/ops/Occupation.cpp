/*
 * Computes, for the resource under the walker's cursor, which places of the week grid are taken by
 * availability records and by courses, and derives from that the number of rooms a room group
 * needs. Results are packed cells, kept either in a table by week held in FTable or in one line
 * per place over a set of weeks. Availabilities go in first and courses are then merged into the
 * value bits, so both passes rely on flags and value staying apart in a cell. Room groups take a
 * separate path: their cells count courses instead of naming one, and their per-place line is the
 * table's summary row. Most methods read the current resource or course of the shared
 * TParcoursPlanning, so the caller positions it first. A course's own availabilities are read into
 * and written from a plain bit set of places.
 */
#include "placement/ops/Occupation.h"

#include <algorithm>

#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/RessourcesLiees.h"

namespace orv {

// Replaces the whole cell, so a caller that wants to keep earlier flags or the earlier value has
// to decode them and pass them back in. Value 5 with only ABloque gives 0x40000005.
void EncoderOccupation(bool ABloque, bool ABloqueSurToutLeDomaine, bool AVoeu, bool AVoeuSurToutLeDomaine,
                       uint32_t AValeur, uint32_t& ACellule) {
    // Bits above the 26 value bits are cut off, so a large number can't spill into the flags.
    ACellule = AValeur & cMasqueValeurOccupation;
    if (ABloque) {
        ACellule |= cBitBloque;
        if (ABloqueSurToutLeDomaine) ACellule |= cBitBloqueSurToutLeDomaine;
    }
    if (AVoeu) {
        ACellule |= cBitVoeu;
        if (AVoeuSurToutLeDomaine) ACellule |= cBitVoeuSurToutLeDomaine;
    }
}

// The "whole domain" flags are read only together with their main flag, which mirrors the encoder:
// decoding a cell and encoding it again keeps its value and its valid flags.
TypeDecodageOccupation DecoderOccupation(uint32_t ACellule) {
    TypeDecodageOccupation d;
    d.Valeur = ACellule & cMasqueValeurOccupation;
    d.Bloque = (ACellule & cBitBloque) != 0;
    d.BloqueSurToutLeDomaine = d.Bloque && (ACellule & cBitBloqueSurToutLeDomaine) != 0;
    d.Voeu = (ACellule & cBitVoeu) != 0;
    d.VoeuSurToutLeDomaine = d.Voeu && (ACellule & cBitVoeuSurToutLeDomaine) != 0;
    return d;
}

// A negative number of places is taken as 0 and gives 53 empty lines.
TypeTableOccupation::TypeTableOccupation(const TypeDomaine& ADomaine, int32_t ANombrePlaces)
    : Domaine(ADomaine) {
    for (TypeLigneOccupation& l : Lignes) l.assign(size_t(std::max(0, ANombrePlaces)), 0);
}

// Zeroes the cells but keeps the line sizes and Domaine, which lets CalculerOccupationRessource
// reuse the allocation.
void TypeTableOccupation::Vider() {
    for (TypeLigneOccupation& l : Lignes) std::fill(l.begin(), l.end(), 0);
}

void InitialiserTypeOccupation(TypeOccupation& AOccupation, int32_t ANombrePlaces) {
    // The extra word means there is at least one even for 0 places: 64 places give 3 words, 40
    // give 2.
    AOccupation.assign(size_t(std::max(0, ANombrePlaces) / 32 + 1), 0);
}

std::vector<TypePlageOccupation> PlagesDeOccupation(const TypeOccupation& AOccupation, int32_t ADernierePlace,
                                                    const TConvertisseurPlage& AConvertir) {
    std::vector<TypePlageOccupation> plages;
    // The inner loop moves p to the end of the run, so each run is met once. With places 2, 3 and
    // 5 set and ADernierePlace 5, the result is [2,3] then [5,5].
    for (int32_t p = 0; p <= ADernierePlace; ++p) {
        if (!PlaceOccupee(AOccupation, p)) continue;
        TypePlageOccupation plage{p, p};
        while (p + 1 <= ADernierePlace && PlaceOccupee(AOccupation, p + 1)) ++p;
        plage.Fin = p;
        // The converter changes the copy in plage and not p, so the scan goes on in the original
        // grid whatever the conversion returns.
        if (AConvertir && !AConvertir(plage.Debut, plage.Fin)) continue;
        plages.push_back(plage);
    }
    return plages;
}

namespace {

bool OccupationEstGroupeDeSalles(TParcoursPlanning& AParcours, uint32_t ARessource) {
    const TypeRessource* r =
        AParcours.TableRessources().GetPointeurArticle(ARessource, TModeArticleAbsent::Nul);
    // A resource number that is absent from the table counts as not being a group.
    return r && TRequetesSalles::EstGroupeDeSalles(*r);
}

}  // namespace

// Keeps a reference to the walker, which must outlive this object, and fetches the tables it needs
// from the walker's base once.
TOccupationRessource::TOccupationRessource(TParcoursPlanning& AParcours)
    : FParcours(AParcours),
      FTemps(AParcours.Base().ObjetRequis<TParametresTemps>()),
      FDisponibilites(AParcours.Base().ObjetRequis<TXiDisponibiliteRessource>()),
      FDisponibilitesCours(AParcours.Base().ObjetRequis<TXiDisponibiliteCours>()) {}

TOccupationRessource::~TOccupationRessource() = default;

int32_t TOccupationRessource::NombrePlaces() const {
    return FTemps->NombrePlacesSemaine();
}

// Works on a list of numbers taken before the walk, so the callback may change the table: a record
// that has gone by its turn is skipped. The previous availability cursor is saved and put back at
// the end, which lets walks be nested.
bool TOccupationRessource::ParcourirDisponibilitesRessource(const TRappelParcours& AFonction, void* ADonnees,
                                                            TypeGenreDisponibilite AGenre,
                                                            const TypeDomaine& ADomaine, bool ATout) {
    const uint32_t ressource = FParcours.RessourceCourante();
    const uint32_t sauvee = FDisponibilite;
    std::vector<uint32_t> liste;
    FDisponibilites->ListerDisponibilitesSurDomaine(ressource,
                                                    ATout ? TypeDomaine::DepuisImage(-1) : ADomaine, liste);
    bool resultat = false;
    for (uint32_t n : liste) {
        const TypeDisponibiliteRessource* d = FDisponibilites->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!d || d->Genre != AGenre) continue;
        FDisponibilite = n;
        resultat = AFonction(FParcours, ADonnees);
        // The callback may have moved the resource cursor, so it is set back before the next
        // record, and before leaving when the callback answered True.
        FParcours.PositionnerRessource(ressource);
        if (resultat) break;
    }
    FDisponibilite = sauvee;
    return resultat;
}

// Runs in a fixed order: clear the table, write the availabilities, add the courses, then sum up
// the weeks for a room group. The availability step overwrites whole week cells, so running it
// after the courses would wipe their values.
void TOccupationRessource::CalculerOccupationRessource(bool AAvecDisponibilites, const TypeDomaine& ADomaine,
                                                       const std::function<void()>& AProcedure,
                                                       const TypeEnsembleCardinal* ARelationsExclues) {
    const int32_t nombrePlaces = NombrePlaces();
    const int32_t dernierePlace = nombrePlaces - 1;
    // The table is reused in place when the grid size is unchanged. A pointer obtained earlier
    // from TableOccupation() then sees the new content, while a change of size frees the table it
    // pointed to.
    if (FTable && FTable->Lignes[0].size() == size_t(nombrePlaces))
        FTable->Vider();
    else
        FTable = std::make_unique<TypeTableOccupation>(cDomainePlein, nombrePlaces);
    TypeTableOccupation& table = *FTable;
    table.Domaine = ADomaine;
    // Limited to the weeks of cDomainePlein, so that the "whole domain" comparisons below are made
    // against weeks the table can hold.
    const TypeDomaine domaine = ADomaine * cDomainePlein;
    const uint32_t ressource = FParcours.RessourceCourante();
    const bool groupe = OccupationEstGroupeDeSalles(FParcours, ressource);

    if (AAvecDisponibilites) {
        for (TypeGenreDisponibilite genre :
             {TypeGenreDisponibilite::GRDisponibilite, TypeGenreDisponibilite::GRVoeu}) {
            ParcourirDisponibilitesRessource(
                [&](TParcoursPlanning&, void*) {
                    const TypeDisponibiliteRessource& d =
                        *FDisponibilites->GetPointeurArticleExistant(FDisponibilite);
                    const TypeDomaine semaines = d.DomaineDisponibilite * domaine;
                    // True only when this single record covers every requested week. Two records
                    // that cover the domain between them don't set it here, unlike in
                    // LigneParPlaceRessource, which joins the records first.
                    const bool surTout = semaines == domaine;
                    // Records may reach outside the current grid; the bounds are clamped so that
                    // the cell indexes stay valid.
                    const int32_t debut = std::max(0, d.PlaceDebut);
                    const int32_t fin = std::min(d.PlaceFin, dernierePlace);
                    for (int32_t p = debut; p <= fin; ++p) {
                        // Both genres mark the week cells as blocked; they are told apart only in
                        // the summary row of a room group.
                        for (int w = 1; w <= 52; ++w)
                            if (semaines.Contient(unsigned(w)))
                                EncoderOccupation(true, surTout, false, false, 0,
                                                  table.Lignes[size_t(w)][size_t(p)]);
                        if (!groupe) continue;
                        uint32_t& cellule = table.Lignes[0][size_t(p)];
                        // The summary cell is decoded and encoded again so that a block and a wish
                        // at the same place are both kept. Once one record has set a "whole
                        // domain" flag, later partial records leave it set.
                        TypeDecodageOccupation c = DecoderOccupation(cellule);
                        if (genre == TypeGenreDisponibilite::GRDisponibilite) {
                            c.BloqueSurToutLeDomaine = (c.Bloque && c.BloqueSurToutLeDomaine) || surTout;
                            c.Bloque = true;
                        } else {
                            c.VoeuSurToutLeDomaine = (c.Voeu && c.VoeuSurToutLeDomaine) || surTout;
                            c.Voeu = true;
                        }
                        EncoderOccupation(c, cellule);
                    }
                    return false;
                },
                nullptr, genre, domaine, false);
        }
    }

    // A given procedure fills the week cells itself, through TableOccupation(). ARelationsExclues
    // is not consulted in that case, but the summary of a room group is still computed from what
    // the procedure wrote.
    if (AProcedure) {
        AProcedure();
    } else {
        // Writes one visited course-resource relation into the table. Every exit returns false
        // because True would stop the walk over the remaining courses.
        const auto ecrire = [&](TParcoursPlanning& AParcours, void*) {
            if (ARelationsExclues && ARelationsExclues->Contains(AParcours.RelationCoursCourante()))
                return false;
            const TypeCours* c =
                AParcours.TableCours().GetPointeurArticle(AParcours.CoursCourant(), TModeArticleAbsent::Nul);
            const TypeRelationCours* r = AParcours.TableRelationsCours().GetPointeurArticle(
                AParcours.RelationCoursCourante(), TModeArticleAbsent::Nul);
            // Parent courses, courses without a length or a place in the grid, and courses whose
            // persistence is not epBase take up nothing.
            if (!c || !r || c->ParenteCours == TypeParenteCours::CoursPere || c->Duree <= 0 ||
                c->Place == FTemps->PlaceIndefinie() || c->Place < 0 ||
                c->Persistance != TypePersistance::epBase)
                return false;
            // A week counts only if it is requested, held by the relation and held by the course,
            // so a resource attached for part of a course's weeks is occupied in those weeks
            // alone.
            const TypeDomaine semaines = domaine * r->DomaineRelation * c->DomaineCours;
            if (semaines.EstVide()) return false;
            // The end is inclusive: a course at place 10 lasting 4 takes places 10 to 13, cut at
            // the last place of the week.
            const int32_t fin = std::min(c->Place + c->Duree - 1, dernierePlace);
            for (int w = 1; w <= 52; ++w) {
                if (!semaines.Contient(unsigned(w))) continue;
                TypeLigneOccupation& ligne = table.Lignes[size_t(w)];
                for (int32_t p = c->Place; p <= fin; ++p) {
                    const uint32_t cellule = ligne[size_t(p)];
                    // For a group each visited relation adds one to the cell. For another resource
                    // the course number replaces the value, so where two courses overlap the one
                    // visited last remains.
                    const uint32_t valeur = groupe ? (cellule & cMasqueValeurOccupation) + 1 : r->NumeroCours;
                    // Only the value bits change, which keeps the blocked flags set by the
                    // availability step.
                    ligne[size_t(p)] =
                        (cellule & ~cMasqueValeurOccupation) | (valeur & cMasqueValeurOccupation);
                }
            }
            return false;
        };
        // Puts the walker's cursors back when the block ends, since the walk moves them from
        // course to course.
        TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
        if (groupe)
            FParcours.ParcourirCoursDuGroupeDeSalles(ecrire, nullptr, domaine);
        else
            FParcours.ParcourirCoursDeRessource(ecrire, nullptr, domaine);
    }

    // The summary takes the largest weekly count and not the sum, because courses in different
    // weeks can share a room: counts of 2 in week 3 and 5 in week 4 give 5. The flags already in
    // the row are kept.
    if (groupe) {
        TypeLigneOccupation& resume = table.Lignes[0];
        for (int32_t p = 0; p < nombrePlaces; ++p) {
            uint32_t maximum = 0;
            for (int w = 1; w <= 52; ++w)
                if (domaine.Contient(unsigned(w)))
                    maximum = std::max(maximum, table.Lignes[size_t(w)][size_t(p)] & cMasqueValeurOccupation);
            resume[size_t(p)] = (resume[size_t(p)] & ~cMasqueValeurOccupation) | maximum;
        }
    }
}

// Adds the current resource to a line that may already hold others, when
// CalculerDisponibilitesParPlace walks linked resources. A room group instead copies its table's
// summary row into the line.
void TOccupationRessource::LigneParPlaceRessource(const TypeDomaine& ADomaine, TypeLigneOccupation& ALigne) {
    const int32_t nombrePlaces = int32_t(ALigne.size());
    const uint32_t ressource = FParcours.RessourceCourante();
    if (OccupationEstGroupeDeSalles(FParcours, ressource)) {
        // The shared table may be in use: computed aside and put back.
        std::unique_ptr<TypeTableOccupation> sauvee = std::move(FTable);
        try {
            // FTable is empty after the move, so this call allocates a table of its own, and the
            // one set aside keeps its address and content for whoever holds a pointer to it.
            CalculerOccupationRessource(true, ADomaine);
            const TypeLigneOccupation& resume = FTable->Lignes[0];
            std::copy_n(resume.begin(), std::min(resume.size(), ALigne.size()), ALigne.begin());
        } catch (...) {
            // The table set aside is put back on failure too; otherwise the caller's table would
            // be lost with the exception.
            FTable = std::move(sauvee);
            throw;
        }
        FTable = std::move(sauvee);
        return;
    }

    // For each place, u gathers the weeks of the GRDisponibilite records and v those of the other
    // genre. Joining them first lets several records together cover the domain: weeks 1 to 10 and
    // 11 to 20 fill a domain of weeks 1 to 20.
    std::vector<TypeDomaine> u(static_cast<size_t>(nombrePlaces)), v(static_cast<size_t>(nombrePlaces));
    std::vector<uint32_t> liste;
    FDisponibilites->ListerDisponibilitesSurDomaine(ressource, TypeDomaine::DepuisImage(-1), liste);
    for (uint32_t n : liste) {
        const TypeDisponibiliteRessource& d = *FDisponibilites->GetPointeurArticleExistant(n);
        std::vector<TypeDomaine>& cible = d.Genre == TypeGenreDisponibilite::GRDisponibilite ? u : v;
        const TypeDomaine semaines = d.DomaineDisponibilite * ADomaine;
        for (int32_t p = std::max(0, d.PlaceDebut); p <= std::min(d.PlaceFin, nombrePlaces - 1); ++p)
            cible[size_t(p)].AjouterDomaine(semaines);
    }
    for (int32_t p = 0; p < nombrePlaces; ++p) {
        TypeDecodageOccupation c = DecoderOccupation(ALigne[size_t(p)]);
        // Blocked weeks win over wishes, so a wish shows only for weeks that are not blocked as
        // well. A place blocked in some weeks and wished in others carries both flags.
        const TypeDomaine voeu = v[size_t(p)] - u[size_t(p)];
        const bool bloque = c.Bloque || !u[size_t(p)].EstVide();
        // The whole domain has to be covered by one resource: two linked resources each blocking
        // half of the weeks leave this false. With an empty domain the comparison holds, but the
        // encoder drops the flag because the main one is not set.
        const bool bloqueTout = (c.Bloque && c.BloqueSurToutLeDomaine) || u[size_t(p)] == ADomaine;
        const bool voeuPose = c.Voeu || !voeu.EstVide();
        const bool voeuTout = (c.Voeu && c.VoeuSurToutLeDomaine) || voeu == ADomaine;
        // The value stays: 0 for one resource, the courses of those walked before it else.
        EncoderOccupation(bloque, bloqueTout, voeuPose, voeuTout, c.Valeur, ALigne[size_t(p)]);
    }

    ParcourirCoursPlaces(ADomaine, [&](const TypeCours& c, const TypeRelationCours& r) {
        // The three sets of weeks must share at least one week; which week it is doesn't matter,
        // since the line has a single cell per place.
        if ((r.DomaineRelation * c.DomaineCours * ADomaine).EstVide()) return false;
        const int32_t fin = std::min(c.Place + c.Duree - 1, nombrePlaces - 1);
        for (int32_t p = c.Place; p <= fin; ++p) {
            uint32_t& cellule = ALigne[size_t(p)];
            const uint32_t valeur = cellule & cMasqueValeurOccupation;
            // An empty cell takes the course number, the same course met again changes nothing,
            // and a different one turns the cell into cOccupationPlusieursCours. Courses 12, 12
            // and 15 give 12, 12 and then that marker, which stays from there on.
            const uint32_t nouvelle = valeur == 0 ? r.NumeroCours
                                                  : (valeur == (r.NumeroCours & cMasqueValeurOccupation)
                                                         ? valeur
                                                         : cOccupationPlusieursCours);
            cellule = (cellule & ~cMasqueValeurOccupation) | (nouvelle & cMasqueValeurOccupation);
        }
        return false;
    });
}

// Selects courses by their state through EtatCoursPlace, whereas CalculerOccupationRessource tests
// place, length and persistence, so a change to one selection does not carry over to the other.
// The weeks of the relation and the course are not intersected here; the callback does that if it
// needs to.
bool TOccupationRessource::ParcourirCoursPlaces(const TypeDomaine& ADomaine,
                                                const TRappelCoursPlace& AFonction) {
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    return FParcours.ParcourirCoursDeRessource(
        [&](TParcoursPlanning& AParcours, void*) {
            const TypeCours* c =
                AParcours.TableCours().GetPointeurArticle(AParcours.CoursCourant(), TModeArticleAbsent::Nul);
            const TypeRelationCours* r = AParcours.TableRelationsCours().GetPointeurArticle(
                AParcours.RelationCoursCourante(), TModeArticleAbsent::Nul);
            if (!c || !r || c->ParenteCours == TypeParenteCours::CoursPere || !EtatCoursPlace(c->Etat) ||
                c->Place < 0)
                return false;
            return AFonction(*c, *r);
        },
        nullptr, ADomaine);
}

// Starts from a zeroed line, whatever ALigne held. With linked resources each one is merged into
// the same line, so a cell can end up with flags and courses from several of them.
void TOccupationRessource::CalculerDisponibilitesParPlace(const TypeDomaine& ADomaine,
                                                          TypeLigneOccupation& ALigne,
                                                          bool AParRessourcesLiees) {
    ALigne.assign(size_t(std::max(0, NombrePlaces())), 0);
    const TypeDomaine domaine = ADomaine * cDomainePlein;
    if (!AParRessourcesLiees) {
        LigneParPlaceRessource(domaine, ALigne);
        return;
    }
    TCardinalDynArray liees;
    ListeRessourcesLieesSelon(FParcours.RessourceCourante(), true, false, liees, &FParcours.Base());
    // The loop moves the resource cursor to each linked resource; this puts the caller's one back,
    // also when an exception leaves the loop.
    TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
    for (uint32_t r : liees) {
        FParcours.PositionnerRessource(r);
        LigneParPlaceRessource(domaine, ALigne);
    }
}

// Rebuilds the bit set from scratch and joins the ranges of the records. Their weeks are not
// looked at, so a place is set even if its record holds for one week only.
void TOccupationRessource::LirePlacesDisponibilitesCours(uint32_t ANumeroCours, TypeOccupation& AOccupation,
                                                         TypeGenreDisponibilite AGenre) {
    InitialiserTypeOccupation(AOccupation, NombrePlaces());
    std::vector<uint32_t> liste;
    FDisponibilitesCours->ListerDisponibilitesDuCoursParGenre(ANumeroCours, AGenre, liste);
    for (uint32_t n : liste) {
        const TypeDisponibiliteCours& d = *FDisponibilitesCours->GetPointeurArticleExistant(n);
        for (int32_t p = std::max(0, d.PlaceDebut); p <= d.PlaceFin && p < NombrePlaces(); ++p)
            OccuperPlace(AOccupation, p);
    }
}

// Removes the old availabilities before adding the new runs, so an empty bit set simply clears the
// genre over ADomaine. Nothing is changed when the course service can't be obtained.
void TOccupationRessource::EcrireDisponibilitesCours(uint32_t ANumeroCours, const TypeOccupation& AOccupation,
                                                     TypeGenreDisponibilite AGenre,
                                                     const TypeDomaine& ADomaine, int32_t ADernierePlace,
                                                     const TConvertisseurPlage& AConvertir) {
    const TServiceLocal<IServiceCours> service = GetServiceCours(FParcours.Appel());
    if (!service) return;
    const auto appeler = [](auto AAppel) {
        try {
            // Each service call is guarded separately. Running out of memory is passed on, and its
            // handler has to come first because std::bad_alloc is also a std::exception.
            AAppel();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // A refused change leaves that part as it was; the others still go through.
        }
    };
    const TypeDomaine domaine = ADomaine * cDomainePlein;
    if (domaine == cDomainePlein)
        appeler([&] { service->SupprimerDisponibilitesDuGenre(ANumeroCours, AGenre); });
    else
        appeler([&] {
            // For part of the weeks, only those weeks are taken out, over the whole current grid,
            // so the availabilities of the other weeks are left for the service to keep.
            service->EnleverDisponibilite(ANumeroCours, 0, FTemps->DernierePlaceSemaine(), domaine, AGenre);
        });
    // The removal above uses the current grid, while the runs are read up to the last place of the
    // grid the bit set was made for.
    const int32_t derniere = ADernierePlace >= 0 ? ADernierePlace : FTemps->DernierePlaceSemaine();
    for (const TypePlageOccupation& plage : PlagesDeOccupation(AOccupation, derniere, AConvertir))
        appeler(
            [&] { service->AjouterDisponibilite(ANumeroCours, plage.Debut, plage.Fin, domaine, AGenre); });
}

// --- room groups ---

int32_t TOccupationRessource::NombreMaxAffectationsSalle(uint32_t ASalle, const TypeDomaine& ADomaine) {
    std::vector<uint32_t> relations;
    FParcours.TableRelationsCours().ListerRelationsRessourceCours(ASalle, FParcours.CoursCourant(),
                                                                  relations);
    int32_t maximum = 0;
    for (int w = 1; w <= 52; ++w) {
        if (!ADomaine.Contient(unsigned(w))) continue;
        int32_t n = 0;
        for (uint32_t rel : relations)
            if (FParcours.TableRelationsCours().GetPointeurArticleExistant(rel)->DomaineRelation.Contient(
                    unsigned(w)))
                ++n;
        maximum = std::max(maximum, n);
    }
    return maximum;
}

void TOccupationRessource::CompterSallesDuGroupeParSemaine(uint32_t AGroupe, const TypeDomaine& ADomaine,
                                                           int32_t& AMaximum,
                                                           std::array<int32_t, 52>& ANombres) {
    // Both outputs are reset first, so weeks outside ADomaine read 0 and AMaximum is 0 when no
    // relation matches.
    ANombres.fill(0);
    AMaximum = 0;
    TypeEnsembleCardinal salles;
    FParcours.Base().ObjetRequis<TRequetesSalles>()->SallesDuGroupe(AGroupe, salles);
    std::vector<uint32_t> relations;
    FParcours.TableRelationsCours().ListerRelationsDuCoursParGenre(FParcours.CoursCourant(),
                                                                   TypeGenreRessource::Salle, relations);
    for (uint32_t n : relations) {
        const TypeRelationCours& r = *FParcours.TableRelationsCours().GetPointeurArticleExistant(n);
        // A relation may name the group itself or one of its rooms; both take up one room of the
        // group.
        if (r.NumeroRessource != AGroupe && !salles.Contains(r.NumeroRessource)) continue;
        for (int w = 1; w <= 52; ++w)
            if (ADomaine.Contient(unsigned(w)) && r.DomaineRelation.Contient(unsigned(w)))
                ++ANombres[size_t(w - 1)];
    }
    for (int32_t n : ANombres) AMaximum = std::max(AMaximum, n);
}

// Ignores weeks, unlike CompterSallesDuGroupeParSemaine: two relations that hold in separate weeks
// still count as 2.
int32_t TOccupationRessource::NombreAffectationsAuGroupe(uint32_t AGroupe) {
    TypeEnsembleCardinal salles;
    FParcours.Base().ObjetRequis<TRequetesSalles>()->SallesDuGroupe(AGroupe, salles);
    std::vector<uint32_t> relations;
    FParcours.TableRelationsCours().ListerRelationsDuCoursParGenre(FParcours.CoursCourant(),
                                                                   TypeGenreRessource::Salle, relations);
    int32_t n = 0;
    for (uint32_t rel : relations) {
        const uint32_t salle =
            FParcours.TableRelationsCours().GetPointeurArticleExistant(rel)->NumeroRessource;
        if (salle == AGroupe || salles.Contains(salle)) ++n;
    }
    return n;
}

int32_t TOccupationRessource::NombreSallesDuGroupe(uint32_t AGroupe) {
    return int32_t(FParcours.ListerSallesLiees(AGroupe).size());
}

// The result is a number of courses only when the current resource is a room group. For other
// resources the cells hold course numbers or the marker for several courses, so the maximum is not
// a count.
uint32_t TOccupationRessource::MaxOccupationSurPlaces(const TypeDomaine& ADomaine, int32_t APremiere,
                                                      int32_t ADerniere) {
    TypeLigneOccupation ligne;
    CalculerDisponibilitesParPlace(ADomaine, ligne, false);
    uint32_t maximum = 0;
    for (int32_t p = std::max(0, APremiere); p <= ADerniere && p < int32_t(ligne.size()); ++p)
        maximum = std::max(maximum, ligne[size_t(p)] & cMasqueValeurOccupation);
    return maximum;
}

// Takes the largest of three needs: a group with 3 linked rooms, a course with 4 assignments to it
// and 5 courses at one place gives 5.
int32_t TOccupationRessource::NombreSallesNecessaires() {
    const uint32_t groupe = FParcours.RessourceCourante();
    int32_t necessaires = NombreSallesDuGroupe(groupe);
    {
        // The inner block puts the cursors back before MaxOccupationSurPlaces runs, since that
        // call works on the current resource and needs it to be the group. Inside, the walk makes
        // each course current for NombreAffectationsAuGroupe.
        TParcoursPlanning::TSauvegarde sauvegarde(FParcours);
        FParcours.ParcourirCoursDeRessource(
            [&](TParcoursPlanning&, void*) {
                necessaires = std::max(necessaires, NombreAffectationsAuGroupe(groupe));
                return false;
            },
            nullptr, cDomainePlein);
    }
    return std::max(necessaires, int32_t(MaxOccupationSurPlaces(cDomainePlein, 0, NombrePlaces() - 1)));
}

}  // namespace orv
