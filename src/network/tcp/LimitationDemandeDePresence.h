// How many presence datagrams the server's discovery side accepts per second. A burst
// beyond the maximum of one calendar second starts a refusal of a few seconds, and is
// recorded for the security reports. Main thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>

#include "network/tcp/BlackListageClientServeur.h"

namespace orv {

ORV_RESOURCESTRING(LimitationPresence_RS_Saturation, u"Saturation du serveur sur le réseau local");

class TClassLimitationDemandeDePresence {
public:
    static constexpr int cNombreEvenementsGardes = 20;

    // Asked for every datagram received. In the same calendar second, the datagram
    // that starts it and NombreSignalerPresenceParSecondeMaximum more are accepted;
    // the next one is accepted too but starts a refusal of
    // DelaiLimitationPourLesDemandesDePresenceEnSecondes seconds.
    bool AutoriserSignalerPresence();

    // Each recorded start of a refusal, newest first: text "date time;" each; HTML a
    // small table, empty when there was none.
    QString ProduireChainePourAffichageEvenementLimitationDemandeDePresence() const;
    QString ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence() const;

    // The starts of the refusals, newest first, the 20 newest at most.
    const std::deque<TDateTime>& Evenements() const { return FEvenements; }
    bool EnLimitation() const { return FSignalerPresenceEnLimitation; }

    // Now() unless another clock is put in place; an empty function restores Now().
    void SetHorloge(TypeHorlogeBlackListage AHorloge) { FHorloge = std::move(AHorloge); }

    uint32_t NombreSignalerPresenceParSecondeMaximum = 5;
    uint32_t DelaiLimitationPourLesDemandesDePresenceEnSecondes = 10;

private:
    TDateTime Maintenant() const;

    uint32_t FNombreSignalerPresenceDansSecondeCourante = 0;
    // The whole calendar second (seconds since the date origin), so that the same
    // second of another minute is not taken for the current one.
    int64_t FSecondeCourantePourSignalerPresence = 0;
    bool FSignalerPresenceEnLimitation = false;
    TDateTime FDateSortieLimitationSignalerPresence = 0;  // when the refusal began
    std::deque<TDateTime> FEvenements;
    TypeHorlogeBlackListage FHorloge;
};

}  // namespace orv
