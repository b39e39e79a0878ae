// The standard buttons of a dialog box: the result each kind closes the box with, and the
// captions read through the language module.
#include <gtest/gtest.h>

#include "ui/kit/forms/BoutonsDialogue.h"

namespace orv {
namespace {

// Several kinds share a result: Valider, Fermer and Exporter all close with 1, so a caller cannot
// tell them apart by the result alone. Kinds with 0 carry no modal result.
TEST(BoutonsDialogue, ResultatsEtLibellesDeChaqueGenre) {
    const struct {
        TKXBDBouton genre;
        TModalResult resultat;
        const char16_t* libelle;
    } cas[] = {
        {KXBAucun, 0, u""},
        {KXBYes, 6, u"&Oui"},
        {KXBYesToAll, 14, u"Oui pour tous"},
        {KXBNo, 7, u"&Non"},
        {KXBNoToAll, 13, u"Non pour tous"},
        {KXBCancel, 2, u"&Annuler"},
        {KXBOK, 1, u"&Valider"},
        {KXBRetry, 4, u"&Réessayer"},
        {KXBFermer, 1, u"&Fermer"},
        {KXBCreer, 0, u"&Créer"},
        {KXBInterrompre, 0, u"&Interrompre"},
        {KXBExporter, 1, u"&Exporter"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ResultatModal(c.genre), c.resultat) << int(c.genre);
        EXPECT_EQ(LibelleBouton(c.genre), QString::fromUtf16(c.libelle)) << int(c.genre);
    }
}

TEST(BoutonsDialogue, UnEnsembleTientSurSeizeBits) {
    constexpr TKXBDBoutons b = Boutons({KXBYes, KXBNo});
    // Each kind is one bit at its own rank: Yes is bit 1 and No is bit 3, which gives 2 + 8 = 10.
    static_assert(b == 0b1010);
    EXPECT_TRUE(Contient(b, KXBNo));
    EXPECT_FALSE(Contient(b, KXBAucun));
    // The translator receives the resource name and returns an empty string for the ones it does
    // not know.
    DefinirTraducteurRessources([](const char* nom) {
        return QString::fromLatin1(nom) == u"ChainesStd_RS_Annuler" ? QStringLiteral("&Cancel") : QString();
    });
    EXPECT_EQ(LibelleBouton(KXBCancel), u"&Cancel");
    // The translator is global to the process; left in place, it would change the captions other
    // tests read.
    DefinirTraducteurRessources(nullptr);
}

}  // namespace
}  // namespace orv
