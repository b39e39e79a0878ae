// Who and what is running: the home and "about" pictures that fit the kind of program, the
// about box (the program's picture, name, version and the maker's contact block) and the base
// information box (where the open base lies, its version, its last modification, the counts of
// its main data and the history of its automatic imports). Each box is made, shown modally and
// freed at each opening.
//
// Main thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

namespace orv {

class TBaseXiOV;
class TFrameInformationImportAuto;
class TKXSkinMemo;
class TKXbsSkinButton;
class TLabelCliquable;
class TNetBase;
struct TGraphique;

ORV_RESOURCESTRING(EcrPropo_RS_Caption, u"A propos");
ORV_RESOURCESTRING(EcrPropo_RS_Version, u"Version");
ORV_RESOURCESTRING(EcrPropo_RS_Reseau, u"réseau");
ORV_RESOURCESTRING(EcrPropo_RS_Francaise, u"française");
ORV_RESOURCESTRING(EcrPropo_RS_Anglaise, u"anglaise");
ORV_RESOURCESTRING(EcrPropo_RS_Italienne, u"italienne");
ORV_RESOURCESTRING(EcrPropo_RS_Contacter, u"Pour toute information, veuillez contacter :");
ORV_RESOURCESTRING(EcrPropo_RS_SiteWeb, u"Site web :");
ORV_RESOURCESTRING(EcrPropo_RS_EMail, u"E-mail :");
ORV_RESOURCESTRING(EcrPropo_RS_Fermer, u"Fermer");
// The maker's contact block: placeholders a distribution replaces in its language module.
ORV_RESOURCESTRING(EcrPropo_RS_NomEditeur, u"L'éditeur du logiciel");
ORV_RESOURCESTRING(EcrPropo_RS_AdresseEditeur, u"Adresse postale de l'éditeur");
ORV_RESOURCESTRING(EcrPropo_RS_TelephoneEditeur, u"Tél. : 00 00 00 00 00");
ORV_RESOURCESTRING(EcrPropo_RS_FaxEditeur, u"Fax : 00 00 00 00 00");
ORV_RESOURCESTRING(EcrPropo_RS_SiteEditeur, u"https://www.example.org");
ORV_RESOURCESTRING(EcrPropo_RS_EMailEditeur, u"contact@example.org");

ORV_RESOURCESTRING(EcrPropoBase_RS_Caption, u"Informations sur %s");
ORV_RESOURCESTRING(EcrPropoBase_RS_VersionBase, u"Version de la base :");
ORV_RESOURCESTRING(EcrPropoBase_RS_DerniereModification, u"Dernière modification :");
ORV_RESOURCESTRING(EcrPropoBase_RS_Emplacement, u"Emplacement :");
ORV_RESOURCESTRING(EcrPropoBase_RS_Recapitulatif, u"Récapitulatif des principales données :");
ORV_RESOURCESTRING(EcrPropoBase_RS_Fermer, u"&Fermer");

// The home and about pictures of a kind of program (its low 7 bits choose the picture).
class TGestionLogo {
public:
    TGestionLogo();
    ~TGestionLogo();
    // The home picture's name: the kind's, followed for the kinds 0 and 1 (whole byte below 2)
    // by the size suffix of a screen AHauteurEcran pixels high; empty for a kind without one.
    static QString NomGraphique(uint8_t AGenre, int AHauteurEcran);
    // The about picture's name, never with a suffix.
    static QString NomGraphiqueAPropos(uint8_t AGenre);
    // The pictures for this program, on the screen of the active window (owned by this object,
    // replaced at each call; an empty picture when the resource is missing).
    TGraphique* GetGraphic();
    TGraphique* GetGraphicAPropos();

private:
    std::unique_ptr<TGraphique> FGraphic;
};

// "Version réseau française": the version word and the language of the country version.
QString TexteVersionPays();

class TAboutBox : public TKXSkinFormArrondie {
public:
    explicit TAboutBox(QWidget* AOwner = nullptr);
    ~TAboutBox() override;

    void FormCreate();
    // The links open through the desktop: the site in the browser, the address in the mail
    // program.
    void LabelWebClick();
    void LabelEMailClick();

    QLabel* ImageLogo = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Contact = nullptr;
    TLabelCliquable* LabelWeb = nullptr;
    TLabelCliquable* LabelEMail = nullptr;
    TKXbsSkinButton* OkButton = nullptr;

private:
    std::unique_ptr<TGestionLogo> FLogo;
};

class TAProposBase : public TKXSkinFormArrondie {
public:
    // ABase: the open base; nil shows only the frame.
    explicit TAProposBase(TNetBase* ABase, QWidget* AOwner = nullptr);

    void FormCreate();
    // The memo's lines, as FormCreate writes them.
    static QStringList LignesCarteIdentite(TNetBase& ABase, TBaseXiOV& ABaseOV, uint8_t AGenreProgramme);
    // The imports' history: one line a report, newest first.
    static QStringList HistoriqueImports(TBaseXiOV& ABaseOV);

    TKXSkinMemo* MemoCarteIdentite = nullptr;
    QWidget* PanelHistoImport = nullptr;
    TKXSkinMemo* MemoHistoImport = nullptr;
    TFrameInformationImportAuto* FrameInformationImportAuto = nullptr;
    QWidget* PanelBoutons = nullptr;
    TKXbsSkinButton* BtnFermer = nullptr;

private:
    TNetBase* FBase;
};

// The two boxes the window's commands open.
void AfficherAPropos();
void AfficherAProposBase();

}  // namespace orv
