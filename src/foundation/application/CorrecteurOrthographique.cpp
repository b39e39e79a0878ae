/*
 * Holds one process-wide language choice for the spelling checker, replaced whole by
 * ChoisirLangueCorrecteur and read through LangueCorrecteur.
 */
#include "foundation/application/CorrecteurOrthographique.h"

namespace orv {

namespace {

// Built on first use with the French values, so reading before any choice works whatever the
// start-up order.
TypeLangueCorrecteur& LangueChoisie() {
    static TypeLangueCorrecteur langue{0, QStringLiteral("FR"), QStringLiteral("Spell.cfg")};
    return langue;
}

}  // namespace

void ChoisirLangueCorrecteur(uint8_t ALangue) {
    // The languages without a settings file of their own share the French one.
    switch (ALangue) {
        case 1:
            LangueChoisie() = {1, QStringLiteral("IT"), QStringLiteral("SpellIt.cfg")};
            return;
        case 2:
            LangueChoisie() = {2, QStringLiteral("NL"), QStringLiteral("Spell.cfg")};
            return;
        case 3:
            LangueChoisie() = {3, QStringLiteral("DE"), QStringLiteral("Spell.cfg")};
            return;
        case 4:
            LangueChoisie() = {4, QStringLiteral("EN"), QStringLiteral("SpellEn.cfg")};
            return;
        default:
            LangueChoisie() = {0, QStringLiteral("FR"), QStringLiteral("Spell.cfg")};
            return;
    }
}

// Answers a copy: a caller that keeps it does not see a later choice.
TypeLangueCorrecteur LangueCorrecteur() {
    return LangueChoisie();
}

}  // namespace orv
