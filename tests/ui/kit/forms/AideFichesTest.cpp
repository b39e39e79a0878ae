/*
 * Checks the help sheets from the stored title to the closed window. A title is decoded from its
 * quoted source form, then a sheet loaded by name from the resources becomes a hosted dialog whose
 * kind follows the possibilities left enabled. The frame inside that dialog is also tested alone,
 * for its scroll bars and its links. The last test runs the whole path modally, with the answer
 * prepared before the blocking call.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBrowser>

#include "platform/Shell.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/AideFiches.h"
#include "ui/kit/forms/BoiteDeDialogue.h"

namespace orv {
namespace {

// A title decodes when it is one complete literal that begins with a quote; otherwise the result
// is empty, not partial. Character codes between the quoted parts are joined in, so #233 gives é.
TEST(AideFiches, TitleLines) {
    const struct {
        const char* ligne;
        const char16_t* titre;
    } cas[] = {
        {" 'Aide '#233't'#233\n", u"Aide été"},
        {" 'Plannings'\n", u"Plannings"},
        {" #65'ide'\n", u""},                // the value starts with a quote
        {" 'l''aide'\n", u""},               // a doubled quote
        {" 'Aide' +\n    ' suite'\n", u""},  // a continuation
        {" 'Aide '#2x'\n", u""},             // a bad code
        {" 'Aide '#33#34\n", u"Aide !\""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TMonsieurFiche::DecoderTitre(QString::fromUtf8(c.ligne)), QString::fromUtf16(c.titre))
            << c.ligne;
    TMonsieurFiche service;
    // The starting value shows that TitreAide overwrites its argument even when the sheet does not
    // exist, leaving it empty.
    QString titre = "avant";
    service.TitreAide("AideExemple", titre);
    EXPECT_EQ(titre, u"Aide été");
    service.TitreAide("Absente", titre);
    EXPECT_EQ(titre, "");
    // An empty or unknown name returns 0 without opening a window; nothing here is ready to close
    // one.
    EXPECT_EQ(service.AfficherAide(""), 0);
    EXPECT_EQ(service.AfficherAide("Absente"), 0);
}

TEST(AideFiches, ASheetFromTheResourcesIsAHelpWindow) {
    TKXTraductionEditeur editeur;
    ASSERT_TRUE(editeur.ChargerDepuisRessource("AideExemple"));
    EXPECT_EQ(editeur.TypeCourant(), KXAide);
    EXPECT_EQ(editeur.Titre(), u"Aide été");
    ASSERT_NE(editeur.DialogueHeberge(), nullptr);
    EXPECT_EQ(editeur.DialogueHeberge()->GetCaption(), u"Aide été");
    EXPECT_TRUE(editeur.CadreHeberge()->Editeur->toPlainText().contains(
        u"Un planning réunit les cours d'une période"));
    EXPECT_EQ(editeur.DialogueHeberge()->ClientWidth(), 420);
    // Without help, the first possible kind: a dialog box with its own buttons.
    editeur.SetPossibilite(KXBoite, {true, Boutons({KXBOK})});
    // Enabling the dialog kind was not enough to switch, as help was still possible; withdrawing
    // help makes the editor move to it. The text is kept across the change.
    editeur.SetPossibilite(KXAide, {false, Boutons({KXBFermer})});
    EXPECT_EQ(editeur.TypeCourant(), KXBoite);
    ASSERT_NE(editeur.DialogueHeberge(), nullptr);
    EXPECT_EQ(editeur.DialogueHeberge()->Boutons(), Boutons({KXBOK}));
    EXPECT_TRUE(editeur.CadreHeberge()->Editeur->toPlainText().contains(u"Plannings"));
    // Once no kind is possible there is no hosted dialog at all, so callers must test
    // DialogueHeberge for null.
    editeur.SetPossibilite(KXBoite, {false, Boutons({KXBOK})});
    EXPECT_EQ(editeur.TypeCourant(), KXAucun);
    EXPECT_EQ(editeur.DialogueHeberge(), nullptr);
}

TEST(AideFiches, BarsShowOnlyForATallerDocument) {
    TKXSkinCadreEditeur cadre;
    cadre.resize(300, 120);
    // The frame is shown first because a child of a hidden window reports itself invisible
    // whatever its own state.
    cadre.show();
    cadre.SetRTFText("<p>Court.</p>");
    EXPECT_FALSE(cadre.FScrollBarVert->isVisible());
    EXPECT_FALSE(cadre.FScrollBarHor->isVisible());
    // Forty paragraphs exceed the 120 pixels of height. Both bars then appear together, and the
    // editor gives up 18 pixels of width: 300 - 18 = 282.
    cadre.SetRTFText(QString("<p>Ligne</p>").repeated(40));
    EXPECT_TRUE(cadre.FScrollBarVert->isVisible());
    EXPECT_TRUE(cadre.FScrollBarHor->isVisible());
    EXPECT_EQ(cadre.Editeur->width(), 300 - 18);
    // The frame's own bar drives the editor's inner one, value for value.
    cadre.FScrollBarVert->setValue(50);
    EXPECT_EQ(cadre.Editeur->verticalScrollBar()->value(), 50);
}

TEST(AideFiches, WebLinksOpenThroughTheDesktop) {
    QStringList ouverts;
    // SetOpener returns the opener it replaces. It has to be put back before the test ends, as
    // this lambda refers to a local list.
    const auto avant = platform::Shell::SetOpener([&](const QString& c) {
        ouverts << c;
        return true;
    });
    TKXSkinCadreEditeur cadre;
    cadre.Editeur->anchorClicked(QUrl("http://exemple.invalid/aide"));
    // A link with the fiche scheme is not passed to the desktop, so the list keeps the web address
    // alone.
    cadre.Editeur->anchorClicked(QUrl("fiche:autre"));
    platform::Shell::SetOpener(avant);
    EXPECT_EQ(ouverts, QStringList{"http://exemple.invalid/aide"});
}

TEST(AideFiches, ShowingASheetAnswersTheClosingButtonsResult) {
    TMonsieurFiche service;
    // The action is set up before AfficherAide, which blocks until the window closes; it then
    // clicks the closing button from inside the modal loop.
    test::ActionSurModale action([](QWidget* m) {
        EXPECT_EQ(m->objectName(), "BoiteDialogue");
        static_cast<TKXCustomBoiteDeDialogue*>(m)->BoutonDialogue(KXBFermer)->DeclencherClic();
    });
    EXPECT_EQ(service.AfficherAide("AideExemple"), ResultatModal(KXBFermer));
}

}  // namespace
}  // namespace orv
