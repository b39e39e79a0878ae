// The news window: the feed's messages as HTML in a skinned window, with a check box to
// mark them read. The HTML is shown by a QTextBrowser: no script runs and nothing remote
// is loaded (links and pictures from the network stay inert).
#pragma once

#include <QString>

#include "messaging/GestionInfosDynamiques.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QTextBrowser;

namespace orv {

ORV_RESOURCESTRING(FicheBrowser_RS_Titre, u"Messages");
ORV_RESOURCESTRING(FicheBrowser_RS_MarquerLus, u"Marquer les messages comme lus");
ORV_RESOURCESTRING(FicheBrowser_RS_Fermer, u"Fermer");

struct TJeuxCouleurs;
class TKXbsSkinButton;
class TKXSkinCheckBox;

// The scroll-bar rule of a colour set (face and shadow dark, track and arrow light,
// highlight Moyen2, 3D light Moyen1, dark shadow black).
QString StyleBarresDefilementCouleurs(const TJeuxCouleurs& AJeu);

class TFicheSkinneeBrowser : public TKXSkinFormArrondie, public IHTMLAffichable {
public:
    explicit TFicheSkinneeBrowser(QWidget* AOwner = nullptr);
    int AfficherModal() override;
    void ChargerContenuHTML(const QString& APage) override;
    QString StyleBarresDefilement() override;
    void SetCaseMessagesLusVisible(bool AVisible) override;
    bool CaseMessagesLusCochee() override;

    QTextBrowser* WebBrowser = nullptr;
    QWidget* PanelBouton = nullptr;
    TKXbsSkinButton* BtnFermer = nullptr;
    TKXSkinCheckBox* CBMessageLus = nullptr;
};

}  // namespace orv
