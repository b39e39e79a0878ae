/*
 * Decides for each presence datagram whether it is accepted, by counting those of the current
 * second and refusing for a while once a second goes over its maximum. AutoriserSignalerPresence
 * holds the whole state machine, and the two Produire methods turn the starts of refusal it
 * records into text or HTML.
 */
#include "network/tcp/LimitationDemandeDePresence.h"

#include <cmath>

namespace orv {

namespace {

// Whole milliseconds keep the comparisons exact, where fractions of a day held in a double would
// not be.
int64_t MillisecondesLimitationPresence(TDateTime ADate) {
    return std::llround(ADate * MSecsParJour);
}

}  // namespace

TDateTime TClassLimitationDemandeDePresence::Maintenant() const {
    return FHorloge ? FHorloge() : Now();
}

bool TClassLimitationDemandeDePresence::AutoriserSignalerPresence() {
    const TDateTime maintenant = Maintenant();
    const int64_t ms = MillisecondesLimitationPresence(maintenant);
    if (FSignalerPresenceEnLimitation) {
        const int64_t ecoule = ms - MillisecondesLimitationPresence(FDateSortieLimitationSignalerPresence);
        // The end is exclusive: with a delay of 10, a datagram 10000 ms after the start is still
        // refused and one at 10001 ms ends the refusal.
        if (ecoule <= int64_t(DelaiLimitationPourLesDemandesDePresenceEnSecondes) * 1000) return false;
        FSignalerPresenceEnLimitation = false;
        FNombreSignalerPresenceDansSecondeCourante = 0;
        FSecondeCourantePourSignalerPresence = 0;
        return true;
    }
    // Floor, not truncation: dates before the origin are negative.
    const int64_t seconde = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    if (seconde != FSecondeCourantePourSignalerPresence) {
        FNombreSignalerPresenceDansSecondeCourante = 0;
        FSecondeCourantePourSignalerPresence = seconde;
        return true;
    }
    // The datagram that opened the second left the count at 0, so with a maximum of 5 the counts 1
    // to 5 pass and 6 starts the refusal.
    ++FNombreSignalerPresenceDansSecondeCourante;
    if (FNombreSignalerPresenceDansSecondeCourante <= NombreSignalerPresenceParSecondeMaximum) return true;
    FSignalerPresenceEnLimitation = true;
    FDateSortieLimitationSignalerPresence = maintenant;
    FEvenements.push_front(maintenant);
    while (FEvenements.size() > size_t(cNombreEvenementsGardes)) FEvenements.pop_back();
    return true;
}

QString TClassLimitationDemandeDePresence::ProduireChainePourAffichageEvenementLimitationDemandeDePresence()
    const {
    QString r;
    for (TDateTime e : FEvenements) r += FormatDateTime(u"dd/mm/yyyy hh:nn:ss", e) + u';';
    return r;
}

QString
TClassLimitationDemandeDePresence::ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence()
    const {
    if (FEvenements.empty()) return {};
    QString r = QStringLiteral(
                    "<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>"
                    "<TR><TD class=\"titre\" colspan=\"2\">") +
                LoadResString(LimitationPresence_RS_Saturation) + QStringLiteral("</TD></TR>");
    for (TDateTime e : FEvenements)
        r += QStringLiteral("<TR><TD class=\"contenubordgauche\">") + FormatDateTime(u"dd/mm/yyyy", e) +
             QStringLiteral("</TD><TD class=\"contenuborddroit\">") + FormatDateTime(u"hh:nn:ss", e) +
             QStringLiteral("</TD></TR>");
    r += QStringLiteral("</TABLE><BR>");
    return r;
}

}  // namespace orv
