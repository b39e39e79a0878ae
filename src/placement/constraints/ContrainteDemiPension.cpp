/*
 * Reports the weeks in which a start would leave a resource no room for its half-board service,
 * either before or after the course. The lunch window and the service length come from the
 * parameters and fix the grid of starts to track. A table then holds, per start and week, the free
 * stretch on both sides: it begins as if no other course were there and shrinks as fixed cousins
 * are contributed. The diagnostic reads that table, so it stays silent until the table exists.
 */
#include "placement/constraints/ContrainteDemiPension.h"

#include <algorithm>

#include "model/parameters/ParametresDemiPension.h"
#include "model/schema/BaseXiOV.h"
#include "model/values/RessourceEx.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"

namespace orv {

namespace {

// A master context that is not a TContexteMasterOV, or that has no base, gives nullptr; both
// callers then act as if there were no half-board.
TParametresDemiPension* ParametresDemiPensionContexte(const TContexteEval* AContexte) {
    auto* master = dynamic_cast<TContexteMasterOV*>(AContexte->ContexteMaster());
    TBaseXiOV* base = master ? master->Base() : nullptr;
    return base ? base->Objet<TParametresDemiPension>() : nullptr;
}

TypeGenreRessourceEx GenreExDemiPension(TypeGenreRessource AGenre) {
    switch (AGenre) {
        case TypeGenreRessource::Professeur:
            return TypeGenreRessourceEx::ProfesseurEx;
        case TypeGenreRessource::Groupe:
            return TypeGenreRessourceEx::GroupeEx;
        case TypeGenreRessource::Classe:
            return TypeGenreRessourceEx::ClasseEx;
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option:
            return TypeGenreRessourceEx::PartieEx;
        case TypeGenreRessource::Salle:
            return TypeGenreRessourceEx::SalleEx;
    }
    return TypeGenreRessourceEx::InvalideEx;
}

}  // namespace

// The local static is built on the first call and lives until the program ends, so the pointer
// stays valid and must not be deleted.
TMetaContrainteClass MetaContrainteDemiPension() {
    static const TMetaContrainteDemiPension cMeta;
    return &cMeta;
}

// ---------------------------------------------------------------------------
// TOccupationDP

TOccupationDP::TOccupationDP(const TypeGrille& AGrille)
    : FGrille(AGrille), FOccupDP(size_t(AGrille.NbCases())) {}

// Weeks outside ADomaine keep their starting 0, which is why DomaineDP is stored next to the
// values.
void TOccupationDP::Initialiser(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine, int32_t AValAvant,
                                int32_t AValApres) {
    int32_t i = 0;
    if (!FGrille._Lineariser(ACoord, i)) return;
    TypeOccup& o = FOccupDP[size_t(i)];
    o.DomaineDP = ADomaine;
    for (int32_t w = 1; w <= 52; ++w)
        if (ADomaine.Contient(unsigned(w))) {
            o.OccupAvant[w] = AValAvant;
            o.OccupApres[w] = AValApres;
        }
}

TypeIntegerParSemaine TOccupationDP::GetDureeAvant(const TypeCoordGrille& ACoord) const {
    int32_t i = 0;
    return FGrille._Lineariser(ACoord, i) ? FOccupDP[size_t(i)].OccupAvant : TypeIntegerParSemaine{};
}

TypeIntegerParSemaine TOccupationDP::GetDureeApres(const TypeCoordGrille& ACoord) const {
    int32_t i = 0;
    return FGrille._Lineariser(ACoord, i) ? FOccupDP[size_t(i)].OccupApres : TypeIntegerParSemaine{};
}

void TOccupationDP::SetCumulMax(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine,
                                int32_t AValeurMax, const TypeIntegerParSemaine& AValeursMax, bool AAvant) {
    int32_t i = 0;
    if (!FGrille._Lineariser(ACoord, i)) return;
    TypeIntegerParSemaine& valeurs = AAvant ? FOccupDP[size_t(i)].OccupAvant : FOccupDP[size_t(i)].OccupApres;
    // A contribution can lower a stretch but not raise it. With a stored 6, an AValeurMax of 2 and
    // an AValeursMax of 4, the week ends at 4.
    for (int32_t w = 1; w <= 52; ++w)
        if (ADomaine.Contient(unsigned(w)))
            valeurs[w] = std::min(valeurs[w], std::max(AValeursMax[w], AValeurMax));
}

void TOccupationDP::GetDomainesDansSeuil(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine,
                                         int32_t ADureeService, bool ADebutBloque, bool AFinBloquee,
                                         TypeDomaine& ADomaineBloqueAvant,
                                         TypeDomaine& ADomaineBloqueApres) const {
    ADomaineBloqueAvant = ADebutBloque ? ADomaine : cDomaineVide;
    ADomaineBloqueApres = AFinBloquee ? ADomaine : cDomaineVide;
    int32_t i = 0;
    if (!FGrille._Lineariser(ACoord, i)) return;
    const TypeOccup& o = FOccupDP[size_t(i)];
    // Weeks outside DomaineDP hold 0 and would pass the threshold test below for want of a real
    // value, so they are removed first.
    const TypeDomaine semaines = ADomaine * o.DomaineDP;
    for (int32_t w = 1; w <= 52; ++w) {
        if (!semaines.Contient(unsigned(w))) continue;
        // Stored values are free slots plus one, hence >=. A service of 2 with 1 free slot
        // compares 2 >= 2 and is short; with 2 free slots it compares 2 >= 3 and fits.
        if (!ADebutBloque && ADureeService >= o.OccupAvant[w])
            ADomaineBloqueAvant.AjouterSemaine(unsigned(w));
        if (!AFinBloquee && ADureeService >= o.OccupApres[w]) ADomaineBloqueApres.AjouterSemaine(unsigned(w));
    }
}

// ---------------------------------------------------------------------------
// TContrainteDemiPension

TContrainteDemiPension::~TContrainteDemiPension() = default;

// Applicable has to come first: it sets FGrilleDP, from which Initialiser sizes the table.
bool TContrainteDemiPension::Appliquer() {
    return Applicable() && TContrainteCousins::Appliquer();
}

bool TContrainteDemiPension::Applicable() {
    const TParametresDemiPension* dp = ParametresDemiPensionContexte(FContexte);
    if (!dp) return false;
    FDebutDemiPension = dp->Debut();
    FFinDemiPension = dp->Fin();
    FDureeService = dp->Duree();
    const int32_t d = FContexte->FDureeEvaluee;
    const TypeGrille& master = FContexte->GrilleMaster();
    const TypeHoraire premier = master.FCoordDebut.Horaire, dernier = master.FCoordFin.Horaire;
    // The earliest start that matters has its last slot on DEBUT. With DEBUT 4 and a course of 3
    // slots it is start 2, which occupies 2, 3 and 4.
    const TypeHoraire debut = std::max(premier, FDebutDemiPension - d + 1);
    const TypeHoraire fin = std::min(dernier, FFinDemiPension);
    if (debut > fin) return false;
    const TypeGrille& eval = FContexte->FGrilleEval;
    FGrilleDP = TypeGrille::Creer(TypeCoordGrille::Creer(eval.FCoordDebut.Jour, debut),
                                  TypeCoordGrille::Creer(eval.FCoordFin.Jour, fin));
    if (FGrilleDP.EstVide()) return false;
    // The course and the service together cannot fit on either side of the window's edges.
    return !(d + FDureeService > FFinDemiPension && d + FDureeService > dernier - FDebutDemiPension);
}

// The cast is unchecked, so the context must be a TContexteEvalCours.
TypeDomaine TContrainteDemiPension::DomaineRessource() const {
    return static_cast<TContexteEvalCours*>(FContexte)->GetDomaineRessource(FRessource->DomainePresence);
}

void TContrainteDemiPension::Initialiser() {
    TContrainteCousins::Initialiser();
    FOccupationDP = std::make_unique<TOccupationDP>(FGrilleDP);
    const TypeDomaine semaines = DomaineRessource();
    const int32_t d = FContexte->FDureeEvaluee;
    TypeParcoursGrille parcours;
    parcours.Init(FGrilleDP);
    while (parcours.MoveNext()) {
        const TypeHoraire h = parcours.Courant().Horaire;
        // With DEBUT 4, FIN 8 and a course of 2 slots at 5, slot 4 is free before and slot 7
        // after, so both values are 2. The max stops a course that overhangs an edge from giving a
        // negative stretch.
        FOccupationDP->Initialiser(parcours.Courant(), semaines, std::max(0, h - FDebutDemiPension + 1),
                                   std::max(0, FFinDemiPension + 1 - h - d));
    }
}

bool TContrainteDemiPension::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
    if (!TContrainteCousins::AccepterCousinage(ACousinage, ADependance) || !CousinDansGrille(ACousinage))
        return false;
    // FIN is the first slot after the window. For a window from 4 to 8, a cousin of 2 slots at 2
    // ends as the window opens and is refused, while one of 3 slots takes slot 4 and is kept.
    const TypeHoraire c = ACousinage->CoordCousin.Horaire;
    return c < FFinDemiPension && c + ACousinage->DureeCousin > FDebutDemiPension &&
           FGrilleDP.ContientJour(ACousinage->CoordCousin.Jour);
}

void TContrainteDemiPension::ContribuerCousinageFixe(TCousinage* ACousinage) {
    const int32_t j = ACousinage->CoordCousin.Jour;
    const TypeHoraire c = ACousinage->CoordCousin.Horaire;
    const int32_t l = ACousinage->DureeCousin;
    const int32_t d = FContexte->FDureeEvaluee;
    // A start outside the grid reads as zeros here, and then the direct gap to the cousin decides
    // alone.
    const TypeIntegerParSemaine apres0 = FOccupationDP->GetDureeApres(TypeCoordGrille::Creer(j, c + l - d));
    const TypeIntegerParSemaine avant0 = FOccupationDP->GetDureeAvant(TypeCoordGrille::Creer(j, c));
    const TypeDomaine semaines = ACousinage->DomaineCousinage;
    // A course ending before the cousin keeps the free slots up to it, or, when longer,
    // the stretch that would follow a course ending where the cousin ends.
    for (TypeHoraire f = FGrilleDP.FCoordDebut.Horaire; f <= c - d; ++f) {
        // With a window from 4 to 10, a course of 1 slot and a cousin of 1 slot at 6, start 4 has
        // a gap worth 2 (slot 5) and a stretch beyond the cousin worth 4 (slots 7 to 9). Its value
        // after the course drops from 6 to 4.
        const TypeCoordGrille coord = TypeCoordGrille::Creer(j, f);
        if (FGrilleDP.Contient(coord))
            FOccupationDP->SetCumulMax(coord, semaines, c - f - d + 1, apres0, false);
    }
    // The mirror case, for starts after the cousin. In the same example start 8 has a gap worth 2
    // (slot 7) and a stretch before the cousin worth 3 (slots 4 and 5), so its value before the
    // course drops from 5 to 3.
    for (TypeHoraire g = c + l; g <= FFinDemiPension - 1; ++g)
        FOccupationDP->SetCumulMax(TypeCoordGrille::Creer(j, g), semaines, g - c - l + 1, avant0, true);
}

void TContrainteDemiPension::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) {
    if (!FOccupationDP || !FGrilleDP.Contient(ACoord)) return;
    TypeDomaine avant, apres;
    FOccupationDP->GetDomainesDansSeuil(ACoord, ADiagCible->DomaineDiag(), FDureeService,
                                        FDebutDemiPension >= ACoord.Horaire,
                                        ACoord.Horaire >= FFinDemiPension - 1, avant, apres);
    // One free side is enough for the service, so a week must be short on both to be reported. The
    // resource's weeks are applied again because a blocked side is filled without looking at
    // DomaineDP.
    const TypeDomaine bloquees = avant * apres * DomaineRessource();
    if (!bloquees.EstVide())
        ADiagCible->Ajouter(TypeElementDiagnostic::PourRessource(DDemiPension, FRessource, bloquees));
}

TypeListeContraintes TMetaContrainteDemiPension::GenererContraintes(TContexteEval* AContexte) const {
    TypeListeContraintes liste;
    const TParametresDemiPension* dp = ParametresDemiPensionContexte(AContexte);
    if (!dp || !dp->Activation() || dp->Debut() >= dp->Fin()) return liste;
    const TypeGenresRessourcesEx genres = dp->GenresRessources();
    int32_t nombre = 0;
    for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees)
        if (genres.Contient(GenreExDemiPension(static_cast<TRessourceEvalueeOV*>(r)->FContenu.Genre)))
            AjouterALaListe(std::make_unique<TContrainteDemiPension>(AContexte, r), liste, nombre);
    liste.resize(size_t(nombre));
    return liste;
}

}  // namespace orv
