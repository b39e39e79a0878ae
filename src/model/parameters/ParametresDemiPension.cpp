/*
 * Holds the lunch settings of a planning base and keeps its places in step with the day grid. The
 * setters announce a change, write the field and record a numbered command; AppliquerParametre
 * goes the other way and replays a command through those same setters. AjusterValeurs and
 * ConvertirPlaces write the fields directly instead. AjusterValeurs reads the grid from the time
 * block when called, so that block must already describe the wanted day, while ConvertirPlaces is
 * given both day sizes.
 */
#include "model/parameters/ParametresDemiPension.h"

#include <algorithm>

#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/sql/StructureTable.h"

namespace orv {

namespace {

// Recording and replay share these names: a changed one would no longer match the commands already
// recorded.
const QString cArgumentPause = QStringLiteral("APause");
const QString cArgumentActive = QStringLiteral("AActive");
const QString cArgumentPlace = QStringLiteral("APlace");

// Teachers, groups, classes, parts and students.
const TypeGenresRessourcesEx cGenresParDefaut = {
    TypeGenreRessourceEx::ProfesseurEx, TypeGenreRessourceEx::GroupeEx, TypeGenreRessourceEx::ClasseEx,
    TypeGenreRessourceEx::PartieEx, TypeGenreRessourceEx::EleveEx};

// Breaks count from 1 in column names: "PAUSEPLACE" with break 3 gives "PAUSEPLACE3".
QString NomColonneNumerotee(const char* APrefixe, TypePause APause) {
    return QString::fromLatin1(APrefixe) + QString::number(APause);
}

}  // namespace

// Either block may be null: without the time block the grid counts 0 places, and without the
// labels PlaceDeMidi falls back to half the day. Both are read again at later calls, so they must
// outlive this object.
TParametresDemiPension::TParametresDemiPension(const TParametresLibelleHeure* AParametresLibelleHeure,
                                               const TParametresTemps* AParametresTemps)
    : FParametresLibelleHeure(AParametresLibelleHeure), FParametresTemps(AParametresTemps) {}

int32_t TParametresDemiPension::PlacesParJour() const {
    return FParametresTemps ? FParametresTemps->PlacesParJour() : 0;
}

int32_t TParametresDemiPension::PlacesParHeure() const {
    return FParametresTemps ? FParametresTemps->PlacesParHeure() : 0;
}

void TParametresDemiPension::InitialiserValeurs() {
    FRegroupementAutourDP = true;
    // Derived from the present grid, so the time block needs its values first. A day of 0 places
    // gives start 0, end 1 and length 1.
    AjusterValeurs(false);
    FEspacementMinimumClasse = 0;
    FEspacementMinimumProfesseur = 0;
    for (TypePause p = 0; p < cNombrePauses; ++p) {
        FPauseActive[p] = false;
        FPausePlace[p] = 0;
    }
}

void TParametresDemiPension::AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) {
    const QString valeur;  // single-value commands: the empty name
    // Evaluated only by the cases that call it, so a Boolean or break command is never read as a
    // Cardinal here.
    const auto entier = [&] { return int32_t(AParametres.GetCardinal(valeur)); };
    switch (ANumero) {
        case cCmdActivation:
            SetActivation(AParametres.GetBoolean(valeur));
            break;
        case cCmdDebut:
            SetDebut(entier());
            break;
        case cCmdFin:
            SetFin(entier());
            break;
        case cCmdDuree:
            SetDuree(entier());
            break;
        case cCmdGenresRessources:
            SetGenresRessources(
                TMethodesGenresRessources::CardinalEnGenresRessourcesEx(AParametres.GetCardinal(valeur)));
            break;
        case cCmdRegroupementAutourDP:
            SetRegroupementAutourDP(AParametres.GetBoolean(valeur));
            break;
        case cCmdEspacementMinimumClasse:
            SetEspacementMinimumClasse(entier());
            break;
        case cCmdEspacementMinimumProfesseur:
            SetEspacementMinimumProfesseur(entier());
            break;
        case cCmdPlaceDemiJournee:
            SetPlaceDemiJournee(entier());
            break;
        case cCmdPauseActive:
            // Both values are read before the setter runs. A break number too large for the signed
            // type turns negative in the cast and is refused by VerifierPause like any other
            // outside 1 to 4.
            SetPauseActive(TypePause(AParametres.GetCardinal(cArgumentPause)),
                           AParametres.GetBoolean(cArgumentActive));
            break;
        case cCmdPausePlace:
            SetPausePlace(TypePause(AParametres.GetCardinal(cArgumentPause)),
                          int32_t(AParametres.GetCardinal(cArgumentPlace)));
            break;
        // An unknown command number is passed over and leaves the block unchanged.
        default:
            break;
    }
}

// Integers travel as Cardinals: a negative value comes back whole through the cast.
void TParametresDemiPension::SetCardinal(int32_t& AChamp, int32_t AValeur, uint32_t ANumero) {
    // The field is captured by reference, so the parameter takes the value the field holds when
    // the function is called, not the one it had when the function was created.
    ModifierParametre(AChamp, AValeur, int32_t(ANumero), [&AChamp] {
        return ICustomParametres{CreerParametreCardinal(uint32_t(AChamp), QString())};
    });
}

void TParametresDemiPension::SetBooleen(bool& AChamp, bool AValeur, uint32_t ANumero) {
    ModifierParametre(AChamp, AValeur, int32_t(ANumero),
                      [&AChamp] { return ICustomParametres{CreerParametreBooleen(AChamp, QString())}; });
}

void TParametresDemiPension::SetActivation(bool AValeur) {
    SetBooleen(FActivation, AValeur, cCmdActivation);
}
void TParametresDemiPension::SetDebut(int32_t AValeur) {
    SetCardinal(FDebut, AValeur, cCmdDebut);
}
void TParametresDemiPension::SetFin(int32_t AValeur) {
    SetCardinal(FFin, AValeur, cCmdFin);
}
void TParametresDemiPension::SetDuree(int32_t AValeur) {
    SetCardinal(FDuree, AValeur, cCmdDuree);
}
void TParametresDemiPension::SetRegroupementAutourDP(bool AValeur) {
    SetBooleen(FRegroupementAutourDP, AValeur, cCmdRegroupementAutourDP);
}
void TParametresDemiPension::SetEspacementMinimumClasse(int32_t AValeur) {
    SetCardinal(FEspacementMinimumClasse, AValeur, cCmdEspacementMinimumClasse);
}
void TParametresDemiPension::SetEspacementMinimumProfesseur(int32_t AValeur) {
    SetCardinal(FEspacementMinimumProfesseur, AValeur, cCmdEspacementMinimumProfesseur);
}
void TParametresDemiPension::SetPlaceDemiJournee(int32_t AValeur) {
    SetCardinal(FPlaceDemiJournee, AValeur, cCmdPlaceDemiJournee);
}

// The set of kinds travels as one Cardinal; AppliquerParametre applies the reverse conversion, and
// the two must stay a matching pair.
void TParametresDemiPension::SetGenresRessources(TypeGenresRessourcesEx AValeur) {
    ModifierParametre(FGenresRessources, AValeur, cCmdGenresRessources, [this] {
        return ICustomParametres{CreerParametreCardinal(
            TMethodesGenresRessources::GenresRessourcesExEnCardinal(FGenresRessources), QString())};
    });
}

// Must run before any access to the break arrays, which are indexed by APause - 1: break 0 would
// otherwise read before their start.
void TParametresDemiPension::VerifierPause(TypePause APause) const {
    if (APause < 1 || APause > cNombrePauses)
        throw ERangeError(ParametresDemiPension_RS_PauseInconnue, {APause});
}

bool TParametresDemiPension::GetPauseActive(TypePause APause) const {
    VerifierPause(APause);
    return FPauseActive[APause - 1];
}

void TParametresDemiPension::SetPauseActive(TypePause APause, bool AActive) {
    VerifierPause(APause);
    bool& active = FPauseActive[APause - 1];
    // An unchanged value stops here, with neither an announcement nor a command.
    if (active == AActive) return;
    // Called while the field still holds its old value; the write must stay after it.
    AvantModification();
    active = AActive;
    // The new value is already in place: this exit skips only the command.
    if (SansEnregistrement()) return;
    EnregistrerCommande(cCmdPauseActive,
                        {CreerParametreCardinal(uint32_t(APause), cArgumentPause),
                         CreerParametreBooleen(AActive, cArgumentActive)},
                        false);
}

int32_t TParametresDemiPension::GetPausePlace(TypePause APause) const {
    VerifierPause(APause);
    return FPausePlace[APause - 1];
}

void TParametresDemiPension::SetPausePlace(TypePause APause, int32_t APlace) {
    VerifierPause(APause);
    uint8_t& place = FPausePlace[APause - 1];
    // Compared after narrowing to 8 bits, as the field is stored; the command below also carries
    // the stored value, so a replay ends with the same place.
    if (place == uint8_t(APlace)) return;
    AvantModification();
    place = uint8_t(APlace);
    if (SansEnregistrement()) return;
    EnregistrerCommande(cCmdPausePlace,
                        {CreerParametreCardinal(uint32_t(APause), cArgumentPause),
                         CreerParametreCardinal(place, cArgumentPlace)},
                        false);
}

// The order matters: the end is checked against the corrected start, and the length against both.
// With 20 places, 2 an hour and AConserver false, the start is 10 - 2 = 8, the end 2 + 10 = 12 and
// the length 2.
void TParametresDemiPension::AjusterValeurs(bool AConserver) {
    const int32_t places = PlacesParJour();
    const int32_t parHeure = PlacesParHeure();
    if (!AConserver) FActivation = false;
    // A start of 0 counts as not set. The upper limit of places - 2 leaves room for an end that is
    // after the start and still inside the day.
    if (!AConserver || FDebut == 0 || FDebut > places - 2) {
        FDebut = places / 2;
        // Lunch opens an hour before the middle of the day, unless that would bring the start to 0
        // or below.
        if (FDebut > parHeure) FDebut -= parHeure;
    }
    if (!AConserver || FFin <= FDebut || FFin >= places) {
        FFin = parHeure + places / 2;
        // A kept start may lie after the default end: with 20 places, 2 an hour and a start of 15,
        // the end 12 becomes 17.
        if (FFin <= FDebut) FFin = FDebut + parHeure;
        // Near the end of the day an hour no longer fits: with 20 places and a start of 18, the
        // end 20 becomes 19, a period of one place.
        if (FFin >= places) FFin = FDebut + 1;
    }
    if (!AConserver || FDuree == 0 || FDuree > FFin - FDebut) {
        // The break lasts an hour, or half the period when the period is shorter than an hour.
        FDuree = parHeure > FFin - FDebut ? (FFin - FDebut) / 2 : parHeure;
        // Half of a one-place period rounds down to 0, and a grid without a time block also gives
        // 0, so the length is raised to one place.
        if (FDuree == 0) FDuree = 1;
    }
    if (!AConserver) FGenresRessources = cGenresParDefaut;
    // Applies in both modes. A half-day place equal to the number of places is kept; only one
    // beyond it returns to the middle.
    if (FPlaceDemiJournee > places) FPlaceDemiJournee = places / 2;
}

void TParametresDemiPension::ConvertirPlaces(int32_t ANouveau, int32_t AAncien) {
    // Without an old day size there is no ratio, and the division below would be by 0.
    if (AAncien == 0) return;
    // The product is formed in 64 bits so that it cannot overflow before the division, which
    // rounds toward 0. From 20 to 40 places a start of 8 becomes 16; from 20 to 10 a length of 1
    // becomes 0, which AjusterValeurs with AConserver then replaces.
    for (int32_t* valeur : {&FDebut, &FFin, &FDuree, &FPlaceDemiJournee})
        *valeur = int32_t(int64_t(ANouveau) * *valeur / AAncien);
}

int32_t TParametresDemiPension::PlaceDeMidi() const {
    const int32_t places = PlacesParJour();
    if (FParametresLibelleHeure) {
        // The scan includes the entry just after the day's last place but stays inside the label
        // table, as GetHoraire raises ERangeError beyond it. A "12" found on that extra entry is
        // not a place of the day, so half the day is returned: with 8 places and "12" first met at
        // entry 8, the result is 4.
        const int32_t derniere = std::min(places, TParametresLibelleHeure::cNombreEntrees - 1);
        for (int32_t p = 0; p <= derniere; ++p)
            if (FParametresLibelleHeure->GetHoraire(H_Debut, p).startsWith(QStringLiteral("12")))
                return p < places ? p : places / 2;
    }
    // Reached without a label block or when no label scanned begins with "12".
    return places / 2;
}

bool TParametresDemiPension::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable& ATable) {
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_DEMIPENS"));
    ATable.AjouterChamp<TStructureChampBoolean>(QStringLiteral("ACTIVATION"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("DEBUT"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("FIN"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("DUREE"));
    ATable.AjouterChamp<TStructureChampChaine>(QStringLiteral("GENRESRESSOURCES"), 100);
    ATable.AjouterChamp<TStructureChampBoolean>(QStringLiteral("REGROUPEMENTAUTOURDP"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("ESPACEMENTMINIMUMCLASSE"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("ESPACEMENTMINIMUMPROFESSEUR"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("PLACEDEMIJOURNEE"));
    // These names must stay the ones RemplirLigneSQL asks for, since it passes over a column it
    // does not find.
    for (TypePause p = 1; p <= cNombrePauses; ++p) {
        ATable.AjouterChamp<TStructureChampBoolean>(NomColonneNumerotee("PAUSEACTIVE", p));
        ATable.AjouterChamp<TStructureChampInteger>(NomColonneNumerotee("PAUSEPLACE", p));
    }
    return true;
}

void TParametresDemiPension::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t) {
    // Generic so that each value reaches SetValeur with its own type; a column absent from the
    // dictionary is skipped.
    const auto remplir = [&AChamps](const QString& ANom, const auto& AValeur) {
        if (TStructureChamp* champ = AChamps.GetItem(ANom)) champ->SetValeur(AValeur);
    };
    remplir(QStringLiteral("ACTIVATION"), FActivation);
    remplir(QStringLiteral("DEBUT"), FDebut);
    remplir(QStringLiteral("FIN"), FFin);
    remplir(QStringLiteral("DUREE"), FDuree);
    remplir(QStringLiteral("GENRESRESSOURCES"), GenresRessourcesExEnString(FGenresRessources));
    remplir(QStringLiteral("REGROUPEMENTAUTOURDP"), FRegroupementAutourDP);
    remplir(QStringLiteral("ESPACEMENTMINIMUMCLASSE"), FEspacementMinimumClasse);
    remplir(QStringLiteral("ESPACEMENTMINIMUMPROFESSEUR"), FEspacementMinimumProfesseur);
    remplir(QStringLiteral("PLACEDEMIJOURNEE"), FPlaceDemiJournee);
    for (TypePause p = 1; p <= cNombrePauses; ++p) {
        remplir(NomColonneNumerotee("PAUSEACTIVE", p), FPauseActive[p - 1]);
        // Widened from 8 bits so that SetValeur gets the same integer type as for the other
        // places. Column number p reads array entry p - 1.
        remplir(NomColonneNumerotee("PAUSEPLACE", p), int32_t(FPausePlace[p - 1]));
    }
}

}  // namespace orv
