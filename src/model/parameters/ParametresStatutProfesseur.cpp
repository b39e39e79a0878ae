/*
 * Sets, replays and writes to SQL the seven integer settings of teacher statuses. A value's place
 * in FValeurs is its command number less 2, and the defaults and column names follow that order,
 * so the three lists must stay aligned.
 */
#include "model/parameters/ParametresStatutProfesseur.h"

#include "model/sql/StructureTable.h"

namespace orv {

namespace {

// Indexed like FValeurs: command 3 reaches entry 1, 18450, written to column T3MIN.
constexpr int32_t cDefauts[7] = {12, 18450, 3, 3500, 300, 143500, 13000};
const char* const cColonnes[7] = {"NBMOISPARDEFAUT", "T3MIN",    "CYCLET1", "SEUILHSS",
                                  "MAXHSS",          "SEUILHSA", "MAXHSA"};

}  // namespace

void TParametresStatutProfesseur::InitialiserValeurs() {
    for (int i = 0; i < 7; ++i) FValeurs[i] = cDefauts[i];
    FEnteteFichier = 0;
    FMontantsAnnuels = true;
}

void TParametresStatutProfesseur::AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) {
    // Commands 0 and 1 would wrap the unsigned index in Modifier, and 9 would pass the last entry.
    if (ANumero < cCmdNbMoisParDefaut || ANumero > cCmdMaxHSA) return;
    Modifier(ANumero, AParametres.GetInteger(QString()));
}

void TParametresStatutProfesseur::Modifier(uint32_t ANumero, int32_t AValeur) {
    int32_t& champ = FValeurs[ANumero - cCmdNbMoisParDefaut];
    // The lambda holds the field by reference, so the parameter takes the value the field has when
    // the lambda runs.
    ModifierParametre(champ, AValeur, int32_t(ANumero),
                      [&] { return ICustomParametres{CreerParametreInteger(champ, {})}; });
}

bool TParametresStatutProfesseur::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable& ATable) {
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_STATUTENS"));
    for (const char* nom : cColonnes) ATable.AjouterChamp<TStructureChampInteger>(QString::fromLatin1(nom));
    return true;
}

void TParametresStatutProfesseur::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t) {
    for (int i = 0; i < 7; ++i)
        if (TStructureChamp* champ = AChamps.GetItem(QString::fromLatin1(cColonnes[i])))
            champ->SetValeur(FValeurs[i]);
}

}  // namespace orv
