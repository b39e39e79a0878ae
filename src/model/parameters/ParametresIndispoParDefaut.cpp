/*
 * Keeps four sets of places, indexed by command number, and turns them into recorded commands and
 * table rows. The public setters and AppliquerParametre both end in Modifier, which replaces a
 * whole set at once. For the table, the union of the four sets fixes the rows, and each row tells
 * which sets hold its place. NombreLignesSQL and RemplirLigneSQL compute that union afresh, so the
 * sets must not change between counting the rows and filling them.
 */
#include "model/parameters/ParametresIndispoParDefaut.h"

#include "foundation/runtime/Format.h"
#include "model/sql/StructureTable.h"

namespace orv {

namespace {

const QString cNombrePlaces = QStringLiteral("NombrePlaces");
// In the order of the command numbers: RemplirLigneSQL pairs column k with set k.
const char* const cColonnesIndisponibilites[4] = {"ENSEIGNANT_INDISPO", "ENSEIGNANT_VOEU",
                                                  "PROMOTION_INDISPO", "PROMOTION_VOEU"};

// Numbered from 0, both when a command is recorded and when it is replayed.
QString NomPlace(int32_t AIndice) {
    return Format(u"Place%d", {AIndice});
}

}  // namespace

void TParametresIndispoParDefaut::InitialiserValeurs() {
    for (auto& e : FEnsembles) e = TypeEnsembleInteger();
}

void TParametresIndispoParDefaut::AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) {
    // The number indexes the four sets in Modifier, so a larger one must stop here.
    if (ANumero > cCmdPromotionVoeu) return;
    // A count of 0 or less reads no place, and the set becomes empty.
    const int32_t n = AParametres.GetInteger(cNombrePlaces);
    TypeEnsembleInteger places;
    for (int32_t i = 0; i < n; ++i) places.Add(AParametres.GetInteger(NomPlace(i)));
    Modifier(ANumero, places);
}

// ANumero must be 0 to 3; it is not checked here.
void TParametresIndispoParDefaut::Modifier(uint32_t ANumero, const TypeEnsembleInteger& AValeur) {
    AvantModification();
    TypeEnsembleInteger& ensemble = FEnsembles[ANumero];
    ensemble = AValeur;
    if (SansEnregistrement()) return;
    // The count goes first and tells a replay how many places to read: the set {3, 7} gives
    // NombrePlaces 2, Place0 3 and Place1 7.
    ICustomParametres parametres{CreerParametreInteger(ensemble.Count(), cNombrePlaces)};
    int32_t i = 0;
    for (int32_t place : ensemble) parametres.append(CreerParametreInteger(place, NomPlace(i++)));
    EnregistrerCommande(int32_t(ANumero), parametres, false);
}

void TParametresIndispoParDefaut::IndisposParDefautDuGenre(TypeGenreRessource AGenre,
                                                           TypeEnsembleInteger& AEnsemble) const {
    // The caller's set is replaced, not added to, so another kind empties whatever it held.
    AEnsemble = AGenre == TypeGenreRessource::Professeur ? EnseignantIndispo()
                : AGenre == TypeGenreRessource::Classe   ? PromotionIndispo()
                                                         : TypeEnsembleInteger();
}

void TParametresIndispoParDefaut::VoeuxParDefautDuGenre(TypeGenreRessource AGenre,
                                                        TypeEnsembleInteger& AEnsemble) const {
    AEnsemble = AGenre == TypeGenreRessource::Professeur ? EnseignantVoeu()
                : AGenre == TypeGenreRessource::Classe   ? PromotionVoeu()
                                                         : TypeEnsembleInteger();
}

// A place held by several sets counts once: {2, 5} and {5, 9} with two empty sets give {2, 5, 9},
// hence three rows.
TypeEnsembleInteger TParametresIndispoParDefaut::PlacesExportees() const {
    return FEnsembles[0] + FEnsembles[1] + FEnsembles[2] + FEnsembles[3];
}

bool TParametresIndispoParDefaut::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable& ATable) {
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_INDISPODEFAUT"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("PLACE"));
    for (const char* nom : cColonnesIndisponibilites)
        ATable.AjouterChamp<TStructureChampBoolean>(QString::fromLatin1(nom));
    return true;
}

int32_t TParametresIndispoParDefaut::NombreLignesSQL() {
    return PlacesExportees().Count();
}

void TParametresIndispoParDefaut::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) {
    const TypeEnsembleInteger places = PlacesExportees();
    // Rows count from 1 and the set from 0; a row outside the union leaves the fields untouched.
    if (ALigne < 1 || ALigne > places.Count()) return;
    const int32_t place = places[ALigne - 1];
    if (TStructureChamp* champ = AChamps.GetItem(QStringLiteral("PLACE"))) champ->SetValeur(place);
    for (int k = 0; k < 4; ++k)
        if (TStructureChamp* champ = AChamps.GetItem(QString::fromLatin1(cColonnesIndisponibilites[k])))
            champ->SetValeur(FEnsembles[k].Contains(place));
}

}  // namespace orv
