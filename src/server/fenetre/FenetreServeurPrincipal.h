// The server's administration window: a view over the main-window model and its commands.
// Its title panel shows the planning, its base and the scheduled work; its menu and buttons
// run the commands; its tabs hold the administration screens; locked, it hides everything
// behind the logo. It exists only when a person is in front of the screen.
//
// Main thread only.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "server/CommandesServeurPrincipal.h"
#include "ui/kit/workspace/GroupesDeTravail.h"
#include "ui/kit/workspace/MenuPrincipal.h"

class QLabel;
class QTimer;
class QVBoxLayout;

namespace orv {

class TKXCustomPanelArrondi;
class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXControleOngletsEtAffichages;
class TModeleServeurPrincipal;

class TFormServeurPrincipalNouveau : public QWidget {
public:
    TFormServeurPrincipalNouveau(TModeleServeurPrincipal& AModele, TCommandesServeurPrincipal& ACommandes,
                                 QWidget* AParent = nullptr);
    ~TFormServeurPrincipalNouveau() override;
    // The window a screen shown in it belongs to; nil outside one.
    static TFormServeurPrincipalNouveau* FenetreDe(QWidget* AEcran);
    TModeleServeurPrincipal& Modele() const { return FModele; }
    TCommandesServeurPrincipal& Commandes() const { return FCommandes; }

    // With AImmediat false only the deferred refresh is armed (500 ms; a burst gives one).
    void ActualiserAffichage(bool AImmediat);
    // The menu's states, after each step of the model.
    void MettreAJourMenus();
    // Makes that tab's display current unless AForcer is false and neither is current.
    void AfficherOnglet(const QString& AOnglet, const QString& AAffichage, bool AForcer);
    void RafraichirAffichageCourant();

    // Each line the window traces: its captions when they change.
    std::function<void(const QString&)> SurTrace;

    // The named parts, for the screens' tests.
    TKXCustomPanelArrondi* PanelPrincipal;
    QLabel* LabelTitre;
    TKXbsSkinButton* BtnMettreEnServiceBase;
    TKXControleOngletsEtAffichages* ControleOnglets;
    TKXbsSkinButton* BoutonVerrou;
    TKXCustomPanelArrondi* PanelDelaiAvantVerrouillage;
    TKXCustomPanelArrondi* PanelTitre;
    QLabel* LabelTitrePlanning;
    QLabel* LabelNomPlanning;
    QLabel* LabelTitreBase;
    TKXbsSkinEdit* LabelNomBase;
    QLabel* LabelTitreSauvegarde;
    QLabel* LabelSauvegarde;
    TKXbsSkinEdit* EditSauvegarde;
    QLabel* LabelTitreArchivage;
    QLabel* LabelArchivage;
    TKXbsSkinEdit* EditArchivage;
    TKXbsSkinButton* BtnOuvrirPlanning;
    TKXbsSkinButton* BtnOuvrir;
    TKXbsSkinButton* BtnNouvelle;
    TKXbsSkinButton* BtnAfficherConnectes;
    TKXbsSkinButton* BtnSauvegarde;
    TKXbsSkinButton* BtnDupliquerPlanning;
    TKXCustomPanelArrondi* PanelContainer;
    TKXCustomPanelArrondi* SkinPanelArrondi;
    QLabel* Logo;
    TKXMainMenu MenuServeur;
    TGroupeDeTravailOV* Principal() const { return FPrincipal; }
    // The menu item of a command, and the action that shows it; nil when the menu has none.
    TMenuItem* Item(TypeCommandeServeur ACommande) const;
    QAction* Action(TypeCommandeServeur ACommande) const;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    QColor CouleurTitreHorsConnexion() const;
    class TGroupes;
    void ConstruireMenu();
    void ConstruireOnglets();
    // The bar anew over the menu's items (the remembered bases changed).
    void ConstruireBarre();
    // Lets the information feed add its items to the menu tree; true when they changed.
    bool ConstruireMenusInfos(bool ABaseChargee);
    void AppliquerMenus(const std::vector<TEtatCommande>& AEtats);
    void AppliquerBouton(TKXbsSkinButton* ABouton, TypeCommandeServeur ACommande);
    void Tracer(const QString& ALigne);
    void RemplirRouvrir(TMenuItem& AItem);

    TModeleServeurPrincipal& FModele;
    TCommandesServeurPrincipal& FCommandes;
    QVBoxLayout* FDisposition;
    QTimer* FDifferee;
    // A screen asked for while a dialog's loop runs, shown once no loop runs: checked again
    // every cDelaiAffichageApresBoucle ms, short enough that a person sees no lag.
    struct TAffichageDiffere {
        QString Onglet, Affichage;
        bool Forcer;
    };
    static constexpr int cDelaiAffichageApresBoucle = 100;
    std::optional<TAffichageDiffere> FAffichageDiffere;
    QTimer* FAffichageApresBoucle;
    bool FEnActualisation = false;
    bool FEnAffichage = false;  // a screen is being shown: the strip's activation waits
    bool FFermetureAcceptee = false;
    QString FDerniereTrace;
    std::map<TypeCommandeServeur, TMenuItem*> FItems;
    TMenuItem* FRouvrir = nullptr;
    TMenuItem* FMenuInterne = nullptr;
    TMenuItem* FAncreInfos = nullptr;  // the feed's items go before it
    QStringList FBasesRouvrir;
    QString FBaseVue;  // the base whose opening the remembered bases were last read after
    std::unique_ptr<TGroupes> FGroupes;
    TGroupeDeTravailOV* FPrincipal = nullptr;
    std::vector<std::unique_ptr<QImage>> FImages;
    QPointer<QWidget> FFicheCourante;
    // What the last refresh and menu update applied: an unchanged state changes no widget.
    std::optional<TAffichageServeur> FAffichageApplique;
    std::vector<TEtatCommande> FEtatsApplique, FEtatsMenus;
    QImage FImageVerrou, FImageDeverrou;
};

}  // namespace orv
