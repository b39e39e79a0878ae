/*
 * Displays a page of HTML in a skinned modal window, with a box the caller can show or hide and
 * read back. The caller works through IHTMLAffichable: it loads the page, sets the box's
 * visibility, runs the window, then asks for the box's state. The scroll-bar style is only
 * returned as text, for the caller to put in the page it builds.
 */
#include "messaging/forms/FicheSkinneeBrowser.h"

#include <QTextBrowser>

#include "foundation/runtime/Format.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {

using namespace Qt::StringLiterals;

namespace {

// For example 0x00302010 gives "#102030". Each channel is padded to two digits, and bits above the
// low 24 are dropped.
QString Hexa(TColor ACouleur) {
    // 0x00BBGGRR: red first in the text.
    return Format(u"#%.2x%.2x%.2x", {int64_t(ACouleur & 0xFF), int64_t((ACouleur >> 8) & 0xFF),
                                     int64_t((ACouleur >> 16) & 0xFF)});
}

// Feed HTML comes from outside: nothing it names is fetched.
class NavigateurLocal : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // An empty answer covers images and style sheets alike, including local files the base class
    // would otherwise read.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

QString StyleBarresDefilementCouleurs(const TJeuxCouleurs& AJeu) {
    // The colours fill the %s by position, so both lists must keep the same order. The closing
    // brace is added after the formatting.
    return Format(
               u"BODY {scrollbar-face-color:%s; scrollbar-track-color:%s; scrollbar-arrow-color:%s;"
               u"scrollbar-shadow-color:%s; scrollbar-highlight-color:%s; scrollbar-3dlight-color:%s; "
               u"scrollbar-darkshadow-color:%s;",
               {Hexa(AJeu.CouleurFoncee), Hexa(AJeu.CouleurLight), Hexa(AJeu.CouleurLight),
                Hexa(AJeu.CouleurFoncee), Hexa(AJeu.CouleurMoyen2), Hexa(AJeu.CouleurMoyen1), Hexa(0)}) +
           u"}"_s;
}

TFicheSkinneeBrowser::TFicheSkinneeBrowser(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(u"FicheSkinneeBrowser"_s);
    SetCaption(LoadResString(FicheBrowser_RS_Titre));
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    constexpr int cLargeur = 560, cHauteur = 420;
    SetClientWidth(cLargeur);
    SetClientHeight(cHauteur);
    QWidget* client = Client();
    WebBrowser = new NavigateurLocal(client);
    WebBrowser->setObjectName(u"WebBrowser"_s);
    // With links left open, a click would make the browser leave the page for the link's target.
    WebBrowser->setOpenLinks(false);
    WebBrowser->setOpenExternalLinks(false);
    // The page ends at y 4 + 376 = 380, four pixels above the button panel at 384.
    WebBrowser->setGeometry(4, 4, cLargeur - 8, cHauteur - 44);
    PanelBouton = new QWidget(client);
    PanelBouton->setObjectName(u"PanelBouton"_s);
    PanelBouton->setGeometry(0, cHauteur - 36, cLargeur, 36);
    CBMessageLus = new TKXSkinCheckBox(PanelBouton);
    CBMessageLus->setObjectName(u"CBMessageLus"_s);
    CBMessageLus->SetCaption(LoadResString(FicheBrowser_RS_MarquerLus));
    CBMessageLus->setGeometry(8, 8, 320, 21);
    BtnFermer = new TKXbsSkinButton(PanelBouton);
    BtnFermer->setObjectName(u"BtnFermer"_s);
    BtnFermer->SetCaption(LoadResString(FicheBrowser_RS_Fermer));
    BtnFermer->setGeometry(cLargeur - 90, 5, 82, 26);
    BtnFermer->ModalResult = mrOk;
    BtnFermer->Cancel = true;
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
}

int TFicheSkinneeBrowser::AfficherModal() {
    return ShowModal();
}

void TFicheSkinneeBrowser::ChargerContenuHTML(const QString& APage) {
    WebBrowser->setHtml(APage);
}

QString TFicheSkinneeBrowser::StyleBarresDefilement() {
    TKXbsSkinData* skin = GetKXSkinData();
    // Without skin data the rule is empty, and the page simply gets no scroll-bar colours.
    return skin ? StyleBarresDefilementCouleurs(skin->SkinJeuxCouleurs()) : QString();
}

void TFicheSkinneeBrowser::SetCaseMessagesLusVisible(bool AVisible) {
    CBMessageLus->setVisible(AVisible);
}

bool TFicheSkinneeBrowser::CaseMessagesLusCochee() {
    // Reads the box even when it is hidden; the state remains available after the window closes,
    // as long as the object lives.
    return CBMessageLus->Checked();
}

}  // namespace orv
