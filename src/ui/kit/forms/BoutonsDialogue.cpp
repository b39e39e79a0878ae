/*
 * Answers a button kind's caption and modal result from one table indexed by the kind's ordinal;
 * an ordinal beyond the table gives an empty caption and mrNone.
 */
#include "ui/kit/forms/BoutonsDialogue.h"

namespace orv {

namespace {

struct TDescriptionBouton {
    const TResourceString* Libelle;
    TModalResult Resultat;
};

// Rows must keep the order of TKXBDBouton: KXBFermer, ordinal 8, reads the ninth row and so gives
// mrOk, like KXBOK.
constexpr TDescriptionBouton DescriptionsBoutons[NombreKXBDBoutons] = {
    {nullptr, mrNone},
    {&Consts_SMsgDlgYes, mrYes},
    {&ChainesStd_RS_OuiTous, mrYesToAll},
    {&Consts_SMsgDlgNo, mrNo},
    {&ChainesStd_RS_NonTous, mrNoToAll},
    {&ChainesStd_RS_Annuler, mrCancel},
    {&ChainesStd_RS_Valider, mrOk},
    {&ChainesStd_RS_Reessayer, mrRetry},
    {&Consts_SCloseButton, mrOk},
    {&ChainesStd_RS_Creer, mrNone},
    {&ChainesStd_RS_Interrompre, mrNone},
    {&ChainesStd_RS_Exporter, mrOk},
};

}  // namespace

QString LibelleBouton(TKXBDBouton AKind) {
    if (AKind >= NombreKXBDBoutons || !DescriptionsBoutons[AKind].Libelle) return {};
    return LoadResString(*DescriptionsBoutons[AKind].Libelle);
}

TModalResult ResultatModal(TKXBDBouton AKind) {
    return AKind < NombreKXBDBoutons ? DescriptionsBoutons[AKind].Resultat : mrNone;
}

}  // namespace orv
