/*
 * Keeps the settings of the planning grid and turns grid places into days. A stored command comes
 * in through AppliquerParametre, which reads its single value and calls the same setter a direct
 * change uses; each setter hands ModifierParametre the field, the new value and a way to build the
 * command's parameter. The working days have no command here: they are only read, for the SQL row,
 * the last date and the size of the week. TRequetesParametresTemps keeps no copy of the grid and
 * asks the block at each call.
 */
#include "model/parameters/ParametresTemps.h"

#include "model/parameters/HorlogeParametres.h"

namespace orv {

TParametresTemps::TParametresTemps() : FJoursOuvres(std::make_unique<TJoursOuvres>()) {}

TParametresTemps::~TParametresTemps() = default;

// Writes the fields directly instead of through the setters, so resetting the block does not go
// through ModifierParametre.
void TParametresTemps::InitialiserValeurs() {
    const TDateTime aujourdhui = AujourdhuiParametres();
    // DayOfWeek counts from Sunday = 1: back to the Monday of this week.
    const int jour = DayOfWeek(aujourdhui);
    // Monday is 2, so a Wednesday (4) goes back 2 days and a Saturday (7) goes back 5. Sunday
    // needs its own case: 1 - 2 would give -1 and move forward to the next day's Monday.
    FPremiereDate = aujourdhui - (jour == 1 ? 6 : jour - 2);
    FDomaineVerrouillage = TypeDomaine();
    FClotureAutomatique = false;
    FDateMajSMS = MaintenantParametres();
    FPlacesParJour = 20;
    FHeuresParJour = 10;
}

void TParametresTemps::AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) {
    const QString valeur;  // single-value commands: the empty name
    switch (ANumero) {
        case cCmdPremiereDate:
            SetPremiereDate(AParametres.GetDateTime(valeur));
            break;
        case cCmdDomaineVerrouillage:
            SetDomaineVerrouillage(AParametres.GetDomaine(valeur));
            break;
        case cCmdClotureAutomatique:
            SetClotureAutomatique(AParametres.GetBoolean(valeur));
            break;
        case cCmdDateMajSMS:
            SetDateMajSMS(AParametres.GetDateTime(valeur));
            break;
        case cCmdPlacesParJour:
            // Counts travel as unsigned numbers: the setter casts to uint32_t when it builds the
            // parameter, and this cast undoes it.
            SetPlacesParJour(int32_t(AParametres.GetCardinal(valeur)));
            break;
        case cCmdHeuresParJour:
            SetHeuresParJour(int32_t(AParametres.GetCardinal(valeur)));
            break;
        default:
            break;
    }
}

void TParametresTemps::SetPremiereDate(TDateTime AValeur) {
    // The lambda reads the field, not AValeur, so it has to run once the field holds the new
    // value; run earlier, it would record the old one. The other setters depend on the same order.
    ModifierParametre(
        FPremiereDate, AValeur, cCmdPremiereDate,
        [this] { return ICustomParametres{CreerParametreDateTime(FPremiereDate, QString())}; },
        cTagPremiereDate);
}

void TParametresTemps::SetDomaineVerrouillage(const TypeDomaine& AValeur) {
    ModifierParametre(FDomaineVerrouillage, AValeur, cCmdDomaineVerrouillage, [this] {
        return ICustomParametres{CreerParametreDomaine(FDomaineVerrouillage, QString())};
    });
}

void TParametresTemps::SetClotureAutomatique(bool AValeur) {
    ModifierParametre(FClotureAutomatique, AValeur, cCmdClotureAutomatique, [this] {
        return ICustomParametres{CreerParametreBooleen(FClotureAutomatique, QString())};
    });
}

void TParametresTemps::SetDateMajSMS(TDateTime AValeur) {
    ModifierParametre(FDateMajSMS, AValeur, cCmdDateMajSMS,
                      [this] { return ICustomParametres{CreerParametreDateTime(FDateMajSMS, QString())}; });
}

void TParametresTemps::SetPlacesParJour(int32_t AValeur) {
    ModifierParametre(FPlacesParJour, AValeur, cCmdPlacesParJour, [this] {
        return ICustomParametres{CreerParametreCardinal(uint32_t(FPlacesParJour), QString())};
    });
}

void TParametresTemps::SetHeuresParJour(int32_t AValeur) {
    ModifierParametre(FHeuresParJour, AValeur, cCmdHeuresParJour, [this] {
        return ICustomParametres{CreerParametreCardinal(uint32_t(FHeuresParJour), QString())};
    });
}

bool TParametresTemps::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable& ATable) {
    // The column names must match those of RemplirLigneSQL exactly: a name not found there is
    // skipped without an error, and its column would stay unfilled.
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_TEMPS"));
    ATable.AjouterChamp<TStructureChampDate>(QStringLiteral("PREMIEREDATE"));
    ATable.AjouterChamp<TStructureChampDomaine>(QStringLiteral("DOMAINEVERROUILLAGE"));
    ATable.AjouterChamp<TStructureChampBoolean>(QStringLiteral("CLOTUREAUTOMATIQUE"));
    ATable.AjouterChamp<TStructureChampChaine>(QStringLiteral("JOURSOUVRES"), 84);
    ATable.AjouterChamp<TStructureChampDate>(QStringLiteral("DATEMAJSMS"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("PLACESPARJOUR"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("HEURESPARJOUR"));
    return true;
}

void TParametresTemps::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t) {
    // A dictionary that lacks a column simply leaves it out.
    const auto remplir = [&AChamps](const QString& ANom, const auto& AValeur) {
        if (TStructureChamp* champ = AChamps.GetItem(ANom)) champ->SetValeur(AValeur);
    };
    remplir(QStringLiteral("PREMIEREDATE"), FPremiereDate);
    remplir(QStringLiteral("DOMAINEVERROUILLAGE"), FDomaineVerrouillage);
    remplir(QStringLiteral("CLOTUREAUTOMATIQUE"), FClotureAutomatique);
    remplir(QStringLiteral("JOURSOUVRES"), FJoursOuvres->JoursEnChaine());
    remplir(QStringLiteral("DATEMAJSMS"), FDateMajSMS);
    remplir(QStringLiteral("PLACESPARJOUR"), FPlacesParJour);
    remplir(QStringLiteral("HEURESPARJOUR"), FHeuresParJour);
}

TDateTime TParametresTemps::DerniereDate() const {
    // Worked out at each call, so it follows a change of the first date or of the working days.
    return TJourOV::DateDuJourOVEtDeLaSemaineNumero(FJoursOuvres->RecupererLeDernierJourOuvre(), 52,
                                                    FPremiereDate);
}

int32_t TParametresTemps::NombrePlacesSemaine() const {
    // With 5 working days of 20 places the week has 100 places, numbered 0 to 99, and 100 is the
    // unplaced value. Changing either factor therefore changes what a stored place number means.
    return FJoursOuvres ? FJoursOuvres->Count() * FPlacesParJour : 0;
}

int TRequetesParametresTemps::PlaceDansLaGrilleEnJourOV(int32_t APlace) const {
    const int32_t places = FParametresTemps->PlacesParJour();
    // A grid without places has no day: Monday, as for a place beyond the grid.
    if (places <= 0) return cLundi;
    // The integer division gives the day's rank from 0: with 20 places per day, places 40 to 59
    // all give rank 2, the third working day.
    return FParametresTemps->JoursOuvres()->IJourDansLaGrilleEnIJourOV(APlace / places);
}

}  // namespace orv
