// The standard buttons of a dialog box: twelve kinds, their captions and the modal result
// the box answers when one of them closed it.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

#include "foundation/runtime/ResourceString.h"

ORV_RESOURCESTRING(ChainesStd_RS_OuiTous, u"Oui pour tous");
ORV_RESOURCESTRING(ChainesStd_RS_NonTous, u"Non pour tous");
ORV_RESOURCESTRING(ChainesStd_RS_Annuler, u"&Annuler");
ORV_RESOURCESTRING(ChainesStd_RS_Valider, u"&Valider");
ORV_RESOURCESTRING(ChainesStd_RS_Reessayer, u"&Réessayer");
ORV_RESOURCESTRING(ChainesStd_RS_Creer, u"&Créer");
ORV_RESOURCESTRING(ChainesStd_RS_Interrompre, u"&Interrompre");
ORV_RESOURCESTRING(ChainesStd_RS_Exporter, u"&Exporter");
// The platform's own captions of its Yes, No and Close buttons.
ORV_RESOURCESTRING(Consts_SMsgDlgYes, u"&Oui");
ORV_RESOURCESTRING(Consts_SMsgDlgNo, u"&Non");
ORV_RESOURCESTRING(Consts_SCloseButton, u"&Fermer");

namespace orv {

// The modal results a form answers.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                              mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 13, mrYesToAll = 14;

enum TKXBDBouton : uint8_t {
    KXBAucun,
    KXBYes,
    KXBYesToAll,
    KXBNo,
    KXBNoToAll,
    KXBCancel,
    KXBOK,
    KXBRetry,
    KXBFermer,
    KXBCreer,
    KXBInterrompre,
    KXBExporter,
};
inline constexpr int NombreKXBDBoutons = 12;

// A set of kinds, bit n for ordinal n.
using TKXBDBoutons = uint16_t;
constexpr TKXBDBoutons Boutons(std::initializer_list<TKXBDBouton> AKinds) {
    TKXBDBoutons r = 0;
    for (TKXBDBouton k : AKinds) r = TKXBDBoutons(r | (1u << k));
    return r;
}
constexpr bool Contient(TKXBDBoutons ABoutons, TKXBDBouton AKind) {
    return (ABoutons >> AKind) & 1u;
}

// The caption of a kind in the current language; empty for KXBAucun.
QString LibelleBouton(TKXBDBouton AKind);
// The modal result of the box closed by that kind.
TModalResult ResultatModal(TKXBDBouton AKind);

}  // namespace orv
