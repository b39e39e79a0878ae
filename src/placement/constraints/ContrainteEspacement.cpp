/*
 * Judges the starts of a course by where related courses already sit. The spacing constraint marks
 * the starts that leave too few free slots beside a fixed cousin, then turns the marks into
 * diagnostics. The other two add no diagnostic: they first gather counts or feed a calculator,
 * then add a value per week to the start being valued. Those two are generated when the master
 * context evaluates place values, whereas spacing depends on the minimums set for teachers and
 * classes.
 */
#include "placement/constraints/ContrainteEspacement.h"

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"

namespace orv {

namespace {

// The result may be nullptr, and callers test it before asking the base for a table.
TBaseXiOV* BaseContexteEspacement(const TContexteEval* AContexte) {
    auto* master = dynamic_cast<TContexteMasterOV*>(AContexte->ContexteMaster());
    return master ? master->Base() : nullptr;
}

// The cast is unchecked: the evaluated resources that reach these constraints must be
// TRessourceEvalueeOV.
TypeGenreRessource GenreEvalueEspacement(const TRessourceEvaluee* ARessource) {
    return static_cast<const TRessourceEvalueeOV*>(ARessource)->FContenu.Genre;
}

bool EstPromotionEspacement(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Classe || AGenre == TypeGenreRessource::TD ||
           AGenre == TypeGenreRessource::Option;
}

}  // namespace

TMetaContrainteClass MetaContrainteEspacementCours() {
    static const TMetaContrainteEspacementCours cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteSuperposerTD() {
    static const TMetaContrainteSuperposerTD cMeta;
    return &cMeta;
}

TMetaContrainteClass MetaContrainteValeurPlace() {
    static const TMetaContrainteValeurPlace cMeta;
    return &cMeta;
}

// ---------------------------------------------------------------------------
// Spacing

void TContrainteEspacementCours::Initialiser() {
    // With no parameters, or for a genre without a spacing, FEspacement stays 0. The contribution
    // loop then does nothing, FNbGenants stays 0 and Finaliser answers false.
    TContrainteCousins::Initialiser();
    FEspacement = 0;
    FNbGenants = 0;
    TBaseXiOV* base = BaseContexteEspacement(FContexte);
    auto* dp = base ? base->Objet<TParametresDemiPension>() : nullptr;
    if (!dp) return;
    const TypeGenreRessource genre = GenreEvalueEspacement(FRessource);
    if (genre == TypeGenreRessource::Professeur)
        FEspacement = dp->EspacementMinimumProfesseur();
    else if (EstPromotionEspacement(genre))
        FEspacement = dp->EspacementMinimumClasse();
}

bool TContrainteEspacementCours::AccepterCousinage(TCousinage* ACousinage,
                                                   TypeDependanceCousinage ADependance) {
    return TContrainteCousins::AccepterCousinage(ACousinage, ADependance) && CousinDansGrille(ACousinage);
}

void TContrainteEspacementCours::ContribuerCousinageFixe(TCousinage* ACousinage) {
    const TypeGrille& grille = FContexte->FGrilleEval;
    const int32_t j = ACousinage->CoordCousin.Jour;
    const TypeHoraire c = ACousinage->CoordCousin.Horaire;
    const int32_t d = FContexte->FDureeEvaluee;
    // k is the number of free slots left between the two courses, so 0 to FEspacement - 1 are too
    // few. With a spacing of 2, a course of 1 slot and a cousin of 2 slots at 6, starts 5 and 8
    // leave no gap and starts 4 and 9 leave one; starts 3 and 10 are not marked.
    for (TypeHoraire k = 0; k < FEspacement; ++k) {
        TypeDomaine semaines;
        // Ending k slots before the cousin, or starting k slots after it.
        const TypeHoraire avant = c - k - d;
        // A cousin early in the day would otherwise give a start before the first hour of the
        // grid; the test on apres does the same for the end of the day.
        if (avant >= grille.FCoordDebut.Horaire) {
            AjouterCousinGenant(TypeCoordGrille::Creer(j, avant), ACousinage, semaines);
            if (!semaines.EstVide()) ++FNbGenants;
        }
        const TypeHoraire apres = c + ACousinage->DureeCousin + k;
        if (apres <= grille.FCoordFin.Horaire) {
            AjouterCousinGenant(TypeCoordGrille::Creer(j, apres), ACousinage, semaines);
            if (!semaines.EstVide()) ++FNbGenants;
        }
    }
}

void TContrainteEspacementCours::CalculerDiagnostic(const TypeCoordGrille& ACoord,
                                                    TDiagnosticPlace* ADiagCible) {
    if (FNbGenants == 0 || ADiagCible->DomaineDiag().EstVide()) return;
    // Reference holds the address of a TCousinage as an integer, so recorded cousins must neither
    // move nor be destroyed while these marks are in use.
    for (TInfoPlace* info = FGenantsParPlace->GetInfo(ACoord); info; info = info->FInfoSuivante)
        if (info->Concerne(ADiagCible->DomaineDiag()))
            ADiagCible->AjouterCousinage(DEspacementCours, *reinterpret_cast<TCousinage*>(info->Reference));
}

TypeListeContraintes TMetaContrainteEspacementCours::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    TBaseXiOV* base = BaseContexteEspacement(AContexte);
    auto* dp = base ? base->Objet<TParametresDemiPension>() : nullptr;
    if (!dp) return liste;
    // A minimum of 0 turns spacing off for that kind of resource. The genre test in the loop
    // follows the same split as Initialiser, so a change to one needs the same change in the
    // other.
    const bool professeurs = dp->EspacementMinimumProfesseur() > 0;
    const bool classes = dp->EspacementMinimumClasse() > 0;
    if (!professeurs && !classes) return liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees) {
        const TypeGenreRessource genre = GenreEvalueEspacement(r);
        if ((professeurs && genre == TypeGenreRessource::Professeur) ||
            (classes && EstPromotionEspacement(genre)))
            AjouterALaListe(std::make_unique<TContrainteEspacementCours>(AContexte, r), liste, nombre);
    }
    liste.resize(size_t(nombre));
    return liste;
}

// ---------------------------------------------------------------------------
// Superposed tutorial groups

TContrainteSuperposerTD::TContrainteSuperposerTD(TContexteEval* AContexte, TRessourceEvalueeOV* ARessource)
    : TContrainte(AContexte),
      FRessource(ARessource),
      FNumeroRelation(ARessource->RelationsAssociees.isEmpty() ? 0u : ARessource->RelationsAssociees.first()),
      FCumulCousinsAttracteurs(std::make_unique<TIntegerParSemaineParPlace>(AContexte->FGrilleEval)) {}

TContrainteSuperposerTD::~TContrainteSuperposerTD() = default;

// Finds the partition of the group, walks the courses of its sister groups and adds 1 at the start
// of their placements, in the weeks both share. The answer is false when nothing was added, as for
// a group without a partition.
bool TContrainteSuperposerTD::Appliquer() {
    auto* contexte = static_cast<TContexteEvalCours*>(FContexte);
    TBaseXiOV* base = contexte->Base();
    auto* partitions = base ? base->Objet<TXiRelationRessourcePartition>() : nullptr;
    auto* relations = base ? base->Objet<TXiRelationCours>() : nullptr;
    auto* cours = base ? base->Objet<TXiCours>() : nullptr;
    if (!partitions || !relations || !cours) return false;
    const uint32_t partition = partitions->GetPartitionDeRessource(FRessource->FNumero);
    if (!partition) return false;
    TContexteMaster* master = FContexte->ContexteMaster();
    const TypeDomaine evaluees = FContexte->FDomaineEvalue;
    bool ajoute = false;
    for (uint32_t groupe : partitions->ListerRessourcesDePartition(partition)) {
        if (groupe == FRessource->FNumero) continue;
        std::vector<uint32_t> liste;
        relations->ListerRelationsDeRessourceDansDomaine(groupe, evaluees, liste);
        for (uint32_t n : liste) {
            if (n == FNumeroRelation) continue;
            const TypeRelationCours* rel = relations->GetPointeurArticleExistant(n);
            const uint32_t autre = rel->NumeroCours;
            // Leaving out the evaluated course keeps it from being drawn to the place it already
            // has.
            if (autre == FContexte->FCoursEvalue || !cours->ArticleExiste(autre) ||
                cours->EstCoursPere(autre))
                continue;
            // Courses that begin at the same slot also end together only if their durations are
            // equal.
            if (TypeHoraire(cours->GetPointeurArticleExistant(autre)->Duree) != FContexte->FDureeEvaluee)
                continue;
            // A relation over weeks 1 to 10, a group present in 5 to 20 and evaluated weeks 8 to
            // 30 leave weeks 8 to 10.
            const TypeDomaine domaine = rel->DomaineRelation * FRessource->DomainePresence * evaluees;
            if (domaine.EstVide()) continue;
            TypeDomaine nonPlace;
            // A course can sit at different places in different weeks, so the weeks of each
            // placement are cut down again. nonPlace is not read afterwards: weeks without a place
            // attract nothing.
            for (const TypeNumeroEtDomaine& p : master->GetPlacements(autre, domaine, nonPlace)) {
                const TypeDomaine semaines = p.Domaine * domaine;
                if (semaines.EstVide()) continue;
                // Counts add up: two sister groups with a matching course at the same start in
                // week 8 give that start 2 for the week.
                FCumulCousinsAttracteurs->Add(master->PlaceEnCoord(p.Numero), semaines, 1);
                ajoute = true;
            }
        }
    }
    return ajoute;
}

void TContrainteSuperposerTD::CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace* ACibleValeur) {
    // A value target of another type is left unchanged.
    auto* valeur = dynamic_cast<TValeurPlaceCours*>(ACibleValeur);
    if (!valeur) return;
    valeur->AjouterValeurs(FCumulCousinsAttracteurs->GetVals(ACoord), GVP_NbTDMemeDuree,
                           FContexte->FDomaineEvalue);
}

TypeListeContraintes TMetaContrainteSuperposerTD::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    // This constraint's diagnostic is empty, so without place values it would have nothing to
    // give.
    if (!AContexte->ContexteMaster()->EvaluerValeursPlaces()) return liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees)
        if (GenreEvalueEspacement(r) == TypeGenreRessource::TD)
            AjouterALaListe(
                std::make_unique<TContrainteSuperposerTD>(AContexte, static_cast<TRessourceEvalueeOV*>(r)),
                liste, nombre);
    liste.resize(size_t(nombre));
    return liste;
}

// ---------------------------------------------------------------------------
// Older place value

TContrainteValeurPlace::TContrainteValeurPlace(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource) {
    TBaseXiOV* base = BaseContexteEspacement(AContexte);
    auto* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    auto* dp = base ? base->Objet<TParametresDemiPension>() : nullptr;
    const TypeGrille& master = AContexte->GrilleMaster();
    // The calculator is built from the parameters when both sets exist, otherwise from the day and
    // slot counts of the master grid, so FEvalRess is never null after construction.
    FEvalRess = temps && dp ? std::make_unique<TEvalRess>(*temps, *dp)
                            : std::make_unique<TEvalRess>(master.FNbJours, master.FNbHoraires,
                                                          std::initializer_list<int32_t>{});
    const auto* ressource = static_cast<TRessourceEvalueeOV*>(ARessource);
    FEvalRess->Initialiser(ressource->FContenu.Genre);
    auto* disponibilites = base ? base->Objet<TXiDisponibiliteRessource>() : nullptr;
    if (!disponibilites) return;
    std::vector<uint32_t> liste;
    // Unavailabilities are loaded once, here, while cousins arrive later through
    // ContribuerCousinageFixe. A value asked for before the cousins are in would ignore them.
    disponibilites->ListerDisponibilitesSurDomaine(ressource->FNumero, AContexte->FDomaineEvalue, liste);
    for (uint32_t n : liste) {
        const TypeDisponibiliteRessource* d = disponibilites->GetPointeurArticleExistant(n);
        if (d->Genre != TypeGenreDisponibilite::GRDisponibilite) continue;  // wishes do not count here
        // The record's weeks are cut to the evaluated ones, since it may also cover others.
        FEvalRess->AjouterIndisponibilite(d->PlaceDebut, d->PlaceFin,
                                          d->DomaineDisponibilite * AContexte->FDomaineEvalue);
    }
}

TContrainteValeurPlace::~TContrainteValeurPlace() = default;

// The calculator works with place numbers instead of coordinates. CalculerValeur converts its
// start with the same CoordEnPlace, which keeps cousins and valued starts on one numbering.
void TContrainteValeurPlace::ContribuerCousinageFixe(TCousinage* ACousinage) {
    FEvalRess->AjouterCousin(int32_t(FContexte->ContexteMaster()->CoordEnPlace(ACousinage->CoordCousin)),
                             ACousinage->DureeCousin, ACousinage->DomaineCousinage);
}

void TContrainteValeurPlace::CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace* ACibleValeur) {
    auto* valeur = dynamic_cast<TValeurPlaceCours*>(ACibleValeur);
    // The weights passed to the calculator are read from TContexteMasterOV, so with another kind
    // of master no value is added.
    auto* master = dynamic_cast<TContexteMasterOV*>(FContexte->ContexteMaster());
    if (!valeur || !master) return;
    const int32_t place = int32_t(master->CoordEnPlace(ACoord));
    TypeIntegerParSemaine valeurs{};
    // The value is worked out week by week because cousins and unavailabilities are recorded with
    // their own weeks. Weeks not evaluated stay 0 and lie outside the domain given to
    // AjouterValeurs.
    for (int32_t w = 1; w <= 52; ++w)
        if (FContexte->FDomaineEvalue.Contient(unsigned(w)))
            valeurs[w] = FEvalRess->ValeurDeLaPlace(place, w, FContexte->FDureeEvaluee,
                                                    master->PonderationsCalculateur);
    valeur->AjouterValeurs(valeurs, GVP_AncienneValeurEvalRess, FContexte->FDomaineEvalue);
}

TypeListeContraintes TMetaContrainteValeurPlace::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    if (!AContexte->ContexteMaster()->EvaluerValeursPlaces()) return liste;
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees) {
        const TypeGenreRessource genre = GenreEvalueEspacement(r);
        // Rooms get no value of this kind; teachers, classes and parts of classes do.
        if (genre == TypeGenreRessource::Professeur || EstPromotionEspacement(genre))
            AjouterALaListe(std::make_unique<TContrainteValeurPlace>(AContexte, r), liste, nombre);
    }
    liste.resize(size_t(nombre));
    return liste;
}

}  // namespace orv
