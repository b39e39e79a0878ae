// The support request's own rules: the telephone as typed, shown and mailed, and which
// missing field stops the sending first.
#include <gtest/gtest.h>

#include "server/fenetre/CourrierAssistance.h"

using namespace orv;

// Each row follows one number from typing to mailing. Ten digits make five complete pairs, each
// followed by a blank, so the mailed form ends with one; "01234" becomes "01 23 4" with no blank
// after the unfinished pair.
TEST(CourrierAssistance, TheTelephoneIsStoredWithoutBlanksShownPaddedAndMailedInPairs) {
    const struct {
        const char16_t* Tape;
        const char16_t* Stocke;
        const char16_t* Paires;
    } cas[] = {
        {u"01 23 45 67 89", u"0123456789", u"01 23 45 67 89 "},
        {u" 012 34", u"01234", u"01 23 4"},
        {u"", u"", u""},
    };
    for (const auto& c : cas) {
        TCourrierAssistance r;
        r.SetTelephone(QString::fromUtf16(c.Tape));
        EXPECT_EQ(r.Telephone, QString::fromUtf16(c.Stocke));
        EXPECT_EQ(r.TelephoneParPaires(), QString::fromUtf16(c.Paires));
    }
    // The display form fills up to twelve characters: "0123" gets eight blanks. Twelve blanks
    // alone come back as an empty string, not as padding.
    EXPECT_EQ(TCourrierAssistance::FormatageTelephonePourAffichage(u"0123"_qs), u"0123        "_qs);
    EXPECT_EQ(TCourrierAssistance::FormatageTelephonePourAffichage(QString(12, u' ')), QString());
}

TEST(CourrierAssistance, TheFirstMissingFieldInTheFormsOrderStopsTheSending) {
    using E = TCourrierAssistance::TypeErreurConformiteInfos;
    TCourrierAssistance r;
    // A named base must exist, and this is checked before the other fields. Once the name is
    // cleared the check moves on to the description, so a request without a base is accepted.
    r.NomBase = u"/nulle/part/Absente.orv"_qs;
    EXPECT_EQ(r.VerificationConformiteInfos(), E::TECIBase);
    r.NomBase.clear();
    EXPECT_EQ(r.VerificationConformiteInfos(), E::TECIDescription);
    r.Description = QStringList{u"Une question"_qs};
    EXPECT_EQ(r.VerificationConformiteInfos(), E::TECINomExpediteur);
    r.NomExpediteur = u"Jeanne"_qs;
    EXPECT_EQ(r.VerificationConformiteInfos(), E::TECITelephone);
    r.SetTelephone(u"0123"_qs);
    EXPECT_EQ(r.VerificationConformiteInfos(), E::TECIEmail);
    r.EMailContact = u"assistance@kestrany.invalid"_qs;
    EXPECT_EQ(r.VerificationConformiteInfos(), E::TECIAucun);
}
