/*
 * Fills the debugging switches at start and binds them to their option set. Start values are
 * chosen from the library's debug flag and assigned first, then the set's file may replace some of
 * them. The binding walks a table of boolean switches through member pointers and treats the one
 * integer apart.
 */
#include "foundation/settings/OptionsDebug.h"

#include "foundation/runtime/OptionsLibrairies.h"

namespace orv {

TypeOptionsDebug OptionsDebug{};

// SauvegardeEnMinutes, NumeroMemoCours and EspaceMobileAppariteur stay off in both columns.
TypeOptionsDebug OptionsDebugDeDemarrage(bool ADebug) {
    TypeOptionsDebug r{};
    if (ADebug) {
        r.NumeroCoursDansColonne = true;
        r.NumeroCoursDansBloc = true;
        r.NumeroCoursDansFicheCours = true;
        r.LimiteNbMessagesNouveauCalculateur = 2;
        r.AvecDemandeReservation = true;
        r.AncienneGrilleVisible = true;
        r.PageDebogageServiceWeb = true;
    }
    return r;
}

void InitialiserOptionsDebug(const QString& ADossier) {
    // Must come before the load: assigned afterwards, the start values would overwrite what the
    // file gave.
    OptionsDebug = OptionsDebugDeDemarrage(OptionsLibrairies.debug);
    TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperDebug>(ADossier);
}

void TOptionsWrapperDebug::BindOptions(TypeModeLiaison AMode) {
    struct Interrupteur {
        const char16_t* path;
        bool TypeOptionsDebug::*champ;
        const TResourceString& description;
    };
    // Each path is the key of the saved value and need not match the field's name, as the last row
    // shows. The table keeps references to the texts, so these must be static objects.
    static const Interrupteur interrupteurs[] = {
        {u"NumeroCoursDansColonne", &TypeOptionsDebug::NumeroCoursDansColonne,
         OptionsDebug_RS_NumeroCoursDansColonne},
        {u"NumeroCoursDansBloc", &TypeOptionsDebug::NumeroCoursDansBloc, OptionsDebug_RS_NumeroCoursDansBloc},
        {u"NumeroCoursDansFicheCours", &TypeOptionsDebug::NumeroCoursDansFicheCours,
         OptionsDebug_RS_NumeroCoursDansFicheCours},
        {u"SauvegardeEnMinutes", &TypeOptionsDebug::SauvegardeEnMinutes, OptionsDebug_RS_SauvegardeEnMinutes},
        {u"NumeroMemoCours", &TypeOptionsDebug::NumeroMemoCours, OptionsDebug_RS_NumeroMemoCours},
        {u"AvecDemandeReservation", &TypeOptionsDebug::AvecDemandeReservation,
         OptionsDebug_RS_AvecDemandeReservation},
        {u"AncienneGrilleVisible", &TypeOptionsDebug::AncienneGrilleVisible,
         OptionsDebug_RS_AncienneGrilleVisible},
        {u"PageDebogageServiceWeb", &TypeOptionsDebug::PageDebogageServiceWeb,
         OptionsDebug_RS_PageDebogageServiceWeb},
        {u"Espace mobile appariteur", &TypeOptionsDebug::EspaceMobileAppariteur,
         OptionsDebug_RS_EspaceMobileAppariteur},
    };
    // Defaults come from FDefauts, all off, so a switch turned on by the debug column shows as
    // changed in the editor.
    for (const Interrupteur& i : interrupteurs)
        Bind(i.path, OptionsDebug.*i.champ, FDefauts.*i.champ, LoadResString(i.description), AMode);
    Bind(u"LimiteNbMessagesNouveauCalculateur", OptionsDebug.LimiteNbMessagesNouveauCalculateur,
         FDefauts.LimiteNbMessagesNouveauCalculateur, LoadResString(OptionsDebug_RS_LimiteNbMessages), AMode);
}

}  // namespace orv
