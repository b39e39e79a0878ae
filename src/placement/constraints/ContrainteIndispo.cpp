/*
 * Finds the starts at which a course would meet an unavailability, a wish, a public holiday or a
 * break. For unavailabilities and wishes, AjouterIndispo stores an entry once and leaves its index
 * at the starts it affects; the diagnostic and the value both follow those indexes back. Holidays
 * become a set of weeks per day and breaks a list of slots, which their diagnostics test directly.
 * Appliquer gathers the data and answers false when there is none, so it has to run before a start
 * is questioned.
 */
#include "placement/constraints/ContrainteIndispo.h"

#include <algorithm>
#include <cmath>

#include "foundation/runtime/MethodesCalendrier.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesCours.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"

namespace orv {

namespace {

// FIndispos grows by this many entries at a time, and Appliquer cuts the unused tail once
// everything is declared.
constexpr size_t cCroissanceIndispos = 100;

TBaseXiOV* BaseContexteIndispo(TContexteEval* AContexte) {
    auto* master = dynamic_cast<TContexteMasterOV*>(AContexte->ContexteMaster());
    return master ? master->Base() : nullptr;
}

// The default branch serves DVoeuRessource. A new symptom would be valued as a resource wish until
// it has its own case.
TypeGenreValPlace GenreValeurIndispo(TypeSymptome ASymptome) {
    switch (ASymptome) {
        case DIndispoCours:
            return GVP_IndisposDuresCours;
        case DIndispoRessource:
            return GVP_IndisposDuresRessource;
        case DVoeuCours:
            return GVP_VoeuxCours;
        default:
            return GVP_VoeuxRessource;
    }
}

}  // namespace

TMetaContrainteClass MetaContrainteIndispo() {
    static const TMetaContrainteIndispo cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteJourFerie() {
    static const TMetaContrainteJourFerie cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteRecreation() {
    static const TMetaContrainteRecreation cMeta;
    return &cMeta;
}

// ---------------------------------------------------------------------------
// TContrainteIndispo

TContrainteIndispo::~TContrainteIndispo() = default;

// The table and the list are renewed together because the table holds indexes into FIndispos;
// keeping one without the other would leave marks pointing at the wrong entries.
bool TContrainteIndispo::Appliquer() {
    FIndisposParPlace = std::make_unique<TInfosParPlace>(FContexte->FGrilleEval);
    FIndispos.clear();
    FNbIndispos = 0;
    DeclarerIndispos();
    FIndispos.resize(size_t(FNbIndispos));
    return FNbIndispos > 0;
}

// Converts busy slots into the starts that run into them. With a course of 3 slots, a range
// beginning at slot 6 is first met from start 4, which covers 4, 5 and 6. The shift stops at the
// first hour of the grid and does not go back into the previous day.
void TContrainteIndispo::AjouterIndispo(const TypeIndispo& AIndispo) {
    const TypeGrille& grille = FContexte->FGrilleEval;
    if (grille.EstVide()) return;
    if (AIndispo.CoordFin.Jour < grille.FCoordDebut.Jour || AIndispo.CoordDebut.Jour > grille.FCoordFin.Jour)
        return;

    // Every start whose run of the evaluated duration reaches the first slot is covered.
    TypeCoordGrille debut = TypeCoordGrille::Creer(
        AIndispo.CoordDebut.Jour,
        std::max(AIndispo.CoordDebut.Horaire + 1 - FContexte->FDureeEvaluee, grille.FCoordDebut.Horaire));
    TypeCoordGrille fin = AIndispo.CoordFin;
    if (debut.Comparer(grille.FCoordDebut) < 0) debut = grille.FCoordDebut;
    if (fin.Comparer(grille.FCoordFin) > 0) fin = grille.FCoordFin;

    // This is the index the entry will get if it is stored. It is written into the places before
    // the entry itself exists, so FNbIndispos must not change until the last line.
    const intptr_t reference = FNbIndispos;
    bool enregistre = false;
    TypeCoordGrille c = debut;
    while (c.Comparer(fin) <= 0) {
        // Past the last hour the walk resumes on the next day at the first hour, so a range may
        // span nights. With hours 0 to 9 and a course of 1 slot, a range from day 1 slot 8 to day
        // 2 slot 1 visits 8 and 9, then 0 and 1.
        if (c.Horaire > grille.FCoordFin.Horaire) {
            c = TypeCoordGrille::Creer(c.Jour + 1, grille.FCoordDebut.Horaire);
            continue;
        }
        if (grille.Contient(c)) {
            FIndisposParPlace->AjouterReferenceSurDomaine(c, reference, AIndispo.Diag.Domaine);
            enregistre = true;
        }
        ++c.Horaire;
    }
    // A range that touches no place uses up no index, so a count above 0 means that some start is
    // marked.
    if (!enregistre) return;
    if (FIndispos.size() <= size_t(FNbIndispos)) FIndispos.resize(size_t(FNbIndispos) + cCroissanceIndispos);
    FIndispos[size_t(FNbIndispos++)] = AIndispo;
}

void TContrainteIndispo::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    if (ADiagCible->DomaineDiag().EstVide() || !FIndisposParPlace) return;
    // Several entries can hang on one start. Those that share a week with the diagnostic are added
    // with their own full set of weeks, not just the shared ones.
    for (TInfoPlace* info = FIndisposParPlace->GetInfo(ACoord); info; info = info->FInfoSuivante)
        if (info->Concerne(ADiagCible->DomaineDiag()))
            ADiagCible->Ajouter(FIndispos[size_t(info->Reference)].Diag);
}

// ---------------------------------------------------------------------------
// TContrainteIndispoOV

TContrainteIndispoOV::TContrainteIndispoOV(TContexteEval* AContexte, TRessourceEvalueeOV* ARessource)
    : TContrainteIndispo(AContexte, ARessource) {}

TRessourceEvalueeOV* TContrainteIndispoOV::RessourceOV() const {
    return static_cast<TRessourceEvalueeOV*>(FRessource);
}

TContexteEvalCours* TContrainteIndispoOV::ContexteCours() const {
    return static_cast<TContexteEvalCours*>(FContexte);
}

// A null resource means that the constraint speaks for the course itself. A part of a class goes
// through its classes, and other genres are read directly, without the weeks in
// FDomainePresenceParEcho.
void TContrainteIndispoOV::DeclarerIndispos() {
    TRessourceEvalueeOV* ressource = RessourceOV();
    if (!ressource) {
        DeclarerIndisposCours();
        return;
    }
    const TypeGenreRessource genre = ressource->FContenu.Genre;
    if (genre != TypeGenreRessource::TD && genre != TypeGenreRessource::Option) {
        DeclarerIndisposRessource(ressource->FNumero,
                                  FContexte->FDomaineEvalue - ressource->FDomainePresenceParEcho);
        return;
    }
    // A part is unavailable when its classes are.
    TBaseXiOV* base = ContexteCours()->Base();
    auto* relations = base ? base->Objet<TXiRelationRessources>() : nullptr;
    if (!relations) return;
    for (uint32_t n : relations->ListerRelationsVersRessource(ressource->FNumero)) {
        const TypeRelationRessources* rel = relations->GetPointeurArticleExistant(n);
        // The part must be on the second side of the relation and a class on the first. The
        // class's records are read, but the entries name FRessource, so the diagnostic shows the
        // part.
        if (rel->NumeroRessource2 == ressource->FNumero && rel->GenreRessource1 == TypeGenreRessource::Classe)
            DeclarerIndisposRessource(rel->NumeroRessource1, FContexte->FDomaineEvalue);
    }
}

void TContrainteIndispoOV::DeclarerIndisposCours() {
    TContexteEvalCours* contexte = ContexteCours();
    TBaseXiOV* base = contexte->Base();
    auto* disponibilites = base ? base->Objet<TXiDisponibiliteCours>() : nullptr;
    if (!disponibilites) return;
    // base cannot be null here, since disponibilites came from it. Records are looked up under the
    // parent course when there is one; without TRequetesCours the evaluated number is used as it
    // is.
    auto* requetes = base->Objet<TRequetesCours>();
    const uint32_t cours =
        requetes ? requetes->GetCoursPereOuLuiMeme(FContexte->FCoursEvalue) : FContexte->FCoursEvalue;
    std::vector<uint32_t> liste;
    disponibilites->ListerDisponibilitesDuCours(cours, liste);
    TContexteMaster* master = FContexte->ContexteMaster();
    for (uint32_t n : liste) {
        const TypeDisponibiliteCours* d = disponibilites->GetPointeurArticleExistant(n);
        const TypeDomaine domaine = d->DomaineDisponibilite * FContexte->FDomaineEvalue;
        if (domaine.EstVide()) continue;
        TypeIndispo indispo;
        indispo.CoordDebut = master->PlaceEnCoord(uint32_t(d->PlaceDebut));
        indispo.CoordFin = master->PlaceEnCoord(uint32_t(d->PlaceFin));
        // A GRVoeu record is a wish; any other genre is taken as a hard unavailability.
        indispo.Diag.InitPourCours(d->Genre == TypeGenreDisponibilite::GRVoeu ? DVoeuCours : DIndispoCours,
                                   domaine);
        AjouterIndispo(indispo);
    }
}

// ANumeroRessource may differ from FRessource, as it does for the class of a part. FRessource must
// not be null, because its presence limits the weeks in both cases.
void TContrainteIndispoOV::DeclarerIndisposRessource(uint32_t ANumeroRessource, const TypeDomaine& ADomaine) {
    TContexteEvalCours* contexte = ContexteCours();
    TBaseXiOV* base = contexte->Base();
    auto* disponibilites = base ? base->Objet<TXiDisponibiliteRessource>() : nullptr;
    if (!disponibilites) return;
    std::vector<uint32_t> liste;
    disponibilites->ListerDisponibilitesSurDomaine(ANumeroRessource, ADomaine, liste);
    // Weeks in which the course may be held but the resource is away are not its concern.
    const TypeDomaine absente = contexte->FContenuCoursEvalue.DomainePotentiel - FRessource->DomainePresence;
    TContexteMaster* master = FContexte->ContexteMaster();
    for (uint32_t n : liste) {
        const TypeDisponibiliteRessource* d = disponibilites->GetPointeurArticleExistant(n);
        TypeDomaine domaine = d->DomaineDisponibilite * FContexte->FDomaineEvalue;
        if (domaine.EstVide()) continue;
        // If the course may be held in weeks 1 to 10 and the resource is present in 1 to 5,
        // absente is 6 to 10, and a record over weeks 4 to 8 keeps 4 and 5.
        domaine = domaine - absente;
        if (domaine.EstVide()) continue;
        TypeIndispo indispo;
        indispo.CoordDebut = master->PlaceEnCoord(uint32_t(d->PlaceDebut));
        indispo.CoordFin = master->PlaceEnCoord(uint32_t(d->PlaceFin));
        indispo.Diag.InitPourRessource(
            d->Genre == TypeGenreDisponibilite::GRVoeu ? DVoeuRessource : DIndispoRessource, FRessource,
            domaine);
        AjouterIndispo(indispo);
    }
}

void TContrainteIndispoOV::CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace* ACibleValeur) {
    auto* valeur = dynamic_cast<TValeurPlaceCours*>(ACibleValeur);
    if (!valeur || !FIndisposParPlace) return;
    // Slots numbered across consecutive days, so that a run and a range spanning a night
    // compare as the rows of the grid follow each other.
    const int32_t parJour = FContexte->GrilleMaster().FNbHoraires;
    const int32_t debutCours = ACoord.Jour * parJour + ACoord.Horaire;
    const int32_t finCours = debutCours + FContexte->FDureeEvaluee - 1;
    for (TInfoPlace* info = FIndisposParPlace->GetInfo(ACoord); info; info = info->FInfoSuivante) {
        const TypeIndispo& indispo = FIndispos[size_t(info->Reference)];
        const int32_t debut = indispo.CoordDebut.Jour * parJour + indispo.CoordDebut.Horaire;
        const int32_t fin = indispo.CoordFin.Jour * parJour + indispo.CoordFin.Horaire;
        // Both ends are included, hence the + 1. With 10 slots a day, a course of 2 slots at day 1
        // slot 3 runs from 13 to 14 and an entry on slots 4 to 6 runs from 14 to 16, which gives
        // 14 - 14 + 1 = 1 slot in common.
        const int32_t communs = std::min(fin, finCours) - std::max(debut, debutCours) + 1;
        if (communs > 0)
            valeur->AjouterValeur(communs, GenreValeurIndispo(indispo.Diag.Symptome), indispo.Diag.Domaine);
    }
}

TypeListeContraintes TMetaContrainteIndispo::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    int32_t nombre = 0;
    // The constraint without a resource carries the course's own records. Resources are not
    // filtered by genre here; Appliquer finds out whether they have anything to declare.
    AjouterALaListe(std::make_unique<TContrainteIndispoOV>(AContexte, nullptr), liste, nombre);
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees)
        AjouterALaListe(
            std::make_unique<TContrainteIndispoOV>(AContexte, static_cast<TRessourceEvalueeOV*>(r)), liste,
            nombre);
    liste.resize(size_t(nombre));
    return liste;
}

// ---------------------------------------------------------------------------
// Public holidays

bool TContrainteJourFerie::Appliquer() {
    FDomaineOuFerie.fill(cDomaineVide);
    TBaseXiOV* base = BaseContexteIndispo(FContexte);
    auto* feries = base ? base->Objet<TXiJourFerie>() : nullptr;
    auto* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    if (!feries || !temps) return false;
    const int32_t nbJoursOuvres = temps->JoursOuvres() ? temps->JoursOuvres()->CompterJoursOuvres()
                                                       : FContexte->GrilleMaster().FNbJours;
    bool ajoute = false;
    for (uint32_t n : feries->ListeNumeros()) {
        const TypeJourFerie* ferie = feries->GetPointeurArticleExistant(n);
        // Dates are day numbers that may carry a fraction, so both ends are floored and the last
        // day is included: 10.0 to 12.75 marks days 10, 11 and 12.
        for (double jour = std::floor(ferie->DateDebut); jour <= std::floor(ferie->DateFin); jour += 1) {
            int semaine = 0, indiceJour = 0;
            TMethodesCalendrier::DateEnSemaineEtJour(jour, temps->PremiereDate(), semaine, indiceJour);
            // A holiday can fall outside the 52 weeks counted from PremiereDate, so the range is
            // tested before the week is looked up in the domain.
            if (semaine < 1 || semaine > 52 || !FContexte->FDomaineEvalue.Contient(unsigned(semaine)))
                continue;
            // Day indexes start at 0, so one equal to the number of working days is already
            // outside the week.
            if (indiceJour >= nbJoursOuvres) continue;
            FDomaineOuFerie[size_t(indiceJour)].AjouterSemaine(unsigned(semaine));
            ajoute = true;
        }
    }
    return ajoute;
}

// The hour plays no part, as a holiday takes the whole day. The day of the coordinate and
// indiceJour in Appliquer index the same array, so both must count days alike.
void TContrainteJourFerie::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    if (ACoord.Jour < 0 || ACoord.Jour >= int32_t(FDomaineOuFerie.size())) return;
    const TypeDomaine domaine =
        FContexte->FDomaineEvalue * FDomaineOuFerie[size_t(ACoord.Jour)] * ADiagCible->DomaineDiag();
    if (!domaine.EstVide()) ADiagCible->Ajouter(TypeElementDiagnostic::PourCours(DJourFerie, domaine));
}

TypeListeContraintes TMetaContrainteJourFerie::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    // Holidays do not depend on a resource, so one constraint serves the whole course.
    liste.push_back(std::make_unique<TContrainteJourFerie>(AContexte));
    return liste;
}

// ---------------------------------------------------------------------------
// Breaks

bool TContrainteRecreation::Appliquer() {
    FRecres.clear();
    TBaseXiOV* base = BaseContexteIndispo(FContexte);
    auto* dp = base ? base->Objet<TParametresDemiPension>() : nullptr;
    if (!dp) return false;
    // Pauses are numbered from 1, so the upper bound is included.
    for (TypePause p = 1; p <= TParametresDemiPension::cNombrePauses; ++p)
        if (dp->GetPauseActive(p)) FRecres.push_back(dp->GetPausePlace(p));
    return !FRecres.empty();
}

void TContrainteRecreation::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    if (ADiagCible->DomaineDiag().EstVide()) return;
    const TypeHoraire dernier = ACoord.Horaire + FContexte->FDureeEvaluee - 1;
    // A break at p falls between slots p - 1 and p. With p at 4, a course of 2 slots at 2 ends on
    // slot 3 and a course at 4 starts after the break, so both pass; 3 slots at 2 also cover slot
    // 4 and are reported.
    for (TypeHoraire p : FRecres)
        if (ACoord.Horaire < p && p <= dernier) {
            // The entry already takes all the weeks of the diagnostic, so a course that crosses
            // two breaks is reported once.
            ADiagCible->Ajouter(TypeElementDiagnostic::PourCours(DPauses, ADiagCible->DomaineDiag()));
            return;
        }
}

TypeListeContraintes TMetaContrainteRecreation::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    auto* contexte = dynamic_cast<TContexteEvalCours*>(AContexte);
    if (contexte && contexte->FContenuCoursEvalue.RespecterPauses)
        liste.push_back(std::make_unique<TContrainteRecreation>(AContexte));
    return liste;
}

}  // namespace orv
