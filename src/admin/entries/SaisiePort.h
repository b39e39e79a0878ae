// The message the user gets for a network port (its class is network/tcp/AnalysePort.h's), and
// the in-place entry of a port over a rectangle of a control or a list cell, checked once typed.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "network/tcp/AnalysePort.h"
#include "ui/kit/lists/SaisieDynamique.h"

class QRect;
class QWidget;

namespace orv {

class TTarquoCustomAbstractList;

ORV_RESOURCESTRING(VclSaisiePort_RS_ServiceNonTrouve,
                   u"Impossible de trouver le service %s. Vérifier l'orthographe ou définir le service.");
ORV_RESOURCESTRING(VclSaisiePort_RS_PortInvalide, u"%d n'est pas un numéro de port valide.");
ORV_RESOURCESTRING(VclSaisiePort_RS_PortReserve,
                   u"%d est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
                   u"compatibilité avec d'autres applications.");

// Analyses the text and shows its class's message as an information box (AAttendre: the
// box is waited for). True when the text may be used: every class but AP_Invalide.
bool VerifierPort(const QString& ATexte, uint8_t AProtocole, bool AAttendre);

// The port typed in place over ARect (AControle's client coordinates), ended by Enter only:
// as text (at most 30 characters, blanks removed) or as a number in 1..99999 (starting at
// 49500 when the text is no number). False when not validated, ATexte unchanged; otherwise
// VerifierPort of the new text, its message waited for. AFin: how the input ended.
bool SaisirPort(QString& ATexte, uint8_t AProtocole, QWidget* AControle, const QRect& ARect,
                TypeToucheDeValidation& AFin, bool AModeTexte);
bool SaisirPortDansRect(QString& ATexte, uint8_t AProtocole, QWidget* AControle, const QRect& ARect,
                        TypeToucheDeValidation& AFin, bool AModeTexte);
bool SaisirPortDansCellule(QString& ATexte, uint8_t AProtocole, TTarquoCustomAbstractList* AListe,
                           int32_t AColonne, int32_t ALigne, TypeToucheDeValidation& AFin, bool AModeTexte);

}  // namespace orv
