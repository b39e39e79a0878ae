/*
 * Holds the site-change settings: an activation kind, three breaks each with a flag and a
 * position, and a daily maximum for teachers and for pupils. Breaks are numbered 1 to 3 in the
 * methods, commands and column names but stored from index 0, so each access subtracts 1. The
 * setters hand field, new value and command parameters to ModifierParametre, and
 * AppliquerParametre reads those parameters back and calls the same setters. The time block
 * supplies the number of places for the defaults and for the fallback answers.
 */
#include "model/parameters/ParametresSite.h"

#include <algorithm>

#include "foundation/runtime/Assertions.h"
#include "model/parameters/ParametresTemps.h"
#include "model/sql/StructureTable.h"

namespace orv {

namespace {

const QString cCodePause = QStringLiteral("PAU");
const QString cCodeActive = QStringLiteral("ACT");
const QString cCodePosition = QStringLiteral("POS");
const QString cGenre = QStringLiteral("GRES");
const QString cMax = QStringLiteral("MAX");

// Break 2 with "POSITION" gives PAUSE2POSITION. Declaration and filling both build their names
// here, which keeps them matching.
QString NomColonnePause(int32_t APause, const char* ASuffixe) {
    return QStringLiteral("PAUSE%1%2").arg(APause).arg(QString::fromLatin1(ASuffixe));
}

}  // namespace

int32_t TParametresSite::PlacesParJour() const {
    // Without a time block the day counts 0 places, and the callers have to cope with that value.
    return FParametresTemps ? FParametresTemps->PlacesParJour() : 0;
}

// The break positions depend on the place count at the moment of the call, so the time block
// should have its grid by then.
void TParametresSite::InitialiserValeurs() {
    const int32_t places = PlacesParJour();
    FActivation = TypeGenreActivation::Aucune;
    for (bool& active : FPauseActive) active = false;
    FPausePosition[0] = 1;
    // The lower bounds keep the three positions in ascending order even for a tiny day. With 20
    // places they are 1, 10 and max(13, 20) - 1 = 19; with 0 places they are 1, 3 and max(6, 0) -
    // 1 = 5.
    FPausePosition[1] = std::max(places / 2, 3);
    FPausePosition[2] = std::max(FPausePosition[1] + 3, places) - 1;
    FMaxChangementProf = 3;
    FMaxChangementEleves = 3;
}

void TParametresSite::AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) {
    switch (ANumero) {
        case cCmdActivation:
            SetActivation(TypeGenreActivation(AParametres.GetCardinal(QString())));
            break;
        case cCmdPauseActive: {
            const int32_t pause = AParametres.GetInteger(cCodePause);
            // A break number outside 1 to 3 is dropped here, before it reaches the setter's
            // ORV_REQUIRE.
            if (pause >= 1 && pause <= 3) SetPauseActive(pause, AParametres.GetBoolean(cCodeActive));
            break;
        }
        case cCmdPausePosition: {
            const int32_t pause = AParametres.GetInteger(cCodePause);
            const int32_t position = AParametres.GetInteger(cCodePosition);
            if (pause >= 1 && pause <= 3) SetPausePosition(pause, position);
            break;
        }
        case cCmdMaxChangement: {
            const uint32_t genre = AParametres.GetCardinal(cGenre);
            // The value is unsigned, so testing the upper bound is enough: 0 is teachers, 1 is
            // pupils.
            if (genre <= 1) SetMaxChangement(genre, AParametres.GetInteger(cMax));
            break;
        }
        default:
            break;
    }
}

bool TParametresSite::PauseActive(int32_t APause) const {
    // The range is tested before the array is read; an unknown break counts as inactive.
    return APause >= 1 && APause <= 3 && FPauseActive[APause - 1];
}

int32_t TParametresSite::PositionPause(int32_t APause) const {
    // An unknown break answers the last place of the day counted from 0: 19 for 20 places, and -1
    // when there is no time block.
    return APause >= 1 && APause <= 3 ? FPausePosition[APause - 1] : PlacesParJour() - 1;
}

int32_t TParametresSite::MaxChangements(TypeGenreRessource AGenre) const {
    switch (AGenre) {
        case TypeGenreRessource::Professeur:
            return FMaxChangementProf;
        // Groups, classes, TD and options share the pupils' maximum.
        case TypeGenreRessource::Groupe:
        case TypeGenreRessource::Classe:
        case TypeGenreRessource::TD:
        case TypeGenreRessource::Option:
            return FMaxChangementEleves;
        default:
            // Other kinds of resource have no setting of their own and get the number of places in
            // the day as their maximum.
            return PlacesParJour();
    }
}

void TParametresSite::SetActivation(TypeGenreActivation AValeur) {
    ModifierParametre(FActivation, AValeur, cCmdActivation,
                      [&] { return ICustomParametres{CreerParametreCardinal(uint32_t(FActivation), {})}; });
}

void TParametresSite::SetPauseActive(int32_t APause, bool AValeur) {
    // Guards the index APause - 1 used below, both for the field and inside the lambda.
    ORV_REQUIRE(1 <= APause && APause <= 3);
    ModifierParametre(FPauseActive[APause - 1], AValeur, cCmdPauseActive, [&] {
        return ICustomParametres{CreerParametreInteger(APause, cCodePause),
                                 CreerParametreBooleen(FPauseActive[APause - 1], cCodeActive)};
    });
}

void TParametresSite::SetPausePosition(int32_t APause, int32_t AValeur) {
    ORV_REQUIRE(1 <= APause && APause <= 3);
    ModifierParametre(FPausePosition[APause - 1], AValeur, cCmdPausePosition, [&] {
        return ICustomParametres{CreerParametreInteger(APause, cCodePause),
                                 CreerParametreInteger(FPausePosition[APause - 1], cCodePosition)};
    });
}

void TParametresSite::SetMaxChangement(uint32_t AGenre, int32_t AValeur) {
    ORV_REQUIRE(AGenre <= 1);
    // A reference, so that the comparison, the write and the recorded parameter all concern the
    // same field.
    int32_t& champ = AGenre == 0 ? FMaxChangementProf : FMaxChangementEleves;
    ModifierParametre(champ, AValeur, cCmdMaxChangement, [&] {
        return ICustomParametres{CreerParametreCardinal(AGenre, cGenre), CreerParametreInteger(champ, cMax)};
    });
}

// The column names here must match those RemplirLigneSQL asks for, since a name it does not find
// is skipped without notice.
bool TParametresSite::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable& ATable) {
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_SITE"));
    ATable.AjouterChamp<TStructureChampChaine>(QStringLiteral("ACTIVATION"), 50);
    for (int32_t pause = 1; pause <= 3; ++pause) {
        ATable.AjouterChamp<TStructureChampBoolean>(NomColonnePause(pause, "ACTIVATION"));
        ATable.AjouterChamp<TStructureChampInteger>(NomColonnePause(pause, "POSITION"));
    }
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("MAXCHANGEMENTPROF"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("MAXCHANGEMENTELEVES"));
    return true;
}

void TParametresSite::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t) {
    // The value's type is left open because text, Boolean and integer columns all go through this
    // helper.
    const auto remplir = [&](const QString& nom, const auto& valeur) {
        if (TStructureChamp* champ = AChamps.GetItem(nom)) champ->SetValeur(valeur);
    };
    // The activation is exported as text, whereas its command carries the number.
    remplir(QStringLiteral("ACTIVATION"), GenreActivationEnTexte(FActivation));
    for (int32_t pause = 1; pause <= 3; ++pause) {
        remplir(NomColonnePause(pause, "ACTIVATION"), FPauseActive[pause - 1]);
        remplir(NomColonnePause(pause, "POSITION"), FPausePosition[pause - 1]);
    }
    remplir(QStringLiteral("MAXCHANGEMENTPROF"), FMaxChangementProf);
    remplir(QStringLiteral("MAXCHANGEMENTELEVES"), FMaxChangementEleves);
}

}  // namespace orv
