// The tab strips that draw a level of the workspace: TKXControleCollectionAffichage shows
// any display collection as rounded tabs, the current one in front filled with its colour;
// TKXControleOngletsEtAffichages shows the tabs of a work group, with one square per
// display on the other tabs, a row of display buttons on the current tab and two coloured
// bands under the strip. Layout and click rules live in TDispositionOnglets.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/kit/skin/Menus.h"
#include "ui/kit/workspace/DispositionOnglets.h"
#include "ui/kit/workspace/GroupesDeTravail.h"

class QMenu;
class QTimer;

namespace orv {

using TNotifyActionObjetAffichage = std::function<void(QObject* ASender, TObjetAffichage* AObjetAffichage)>;
using TNotifyQueryActionObjetAffichage =
    std::function<void(QObject* ASender, TObjetAffichage* AObjetAffichage, bool& AActiver)>;

class TKXControleCollectionAffichage;

// The hover timer every strip of the process shares: a TMinuterieOnglets ticked every 100 ms
// by a QTimer made at the first mouse entry into a tab. Time, cursor and the application's
// state can be replaced, and tests call Tick themselves.
class TMinuterieBandes {
public:
    static TMinuterieBandes& Instance();

    std::function<int64_t()> Maintenant;      // ms; a monotonic clock by default
    std::function<QPoint()> PositionCurseur;  // screen coordinates; QCursor::pos by default
    std::function<bool()> ApplicationActive;  // the application's state by default

    // The mouse entered a tab of a strip.
    void Entree(TKXControleCollectionAffichage* ABande, TObjetAffichage* AObjet);
    // One tick: opens, keeps or closes the tab's popup, or leaves the tab.
    void Tick();
    void Arreter();
    // The strip's popup closed.
    void MenuFerme(TKXControleCollectionAffichage* ABande);
    TMinuterieOnglets& Etat() { return FEtat; }
    TKXControleCollectionAffichage* Bande() const { return FBande; }
    bool EnMarche() const;
    int64_t Temps() const;

private:
    TMinuterieBandes() = default;
    TMinuterieOnglets FEtat;
    QPointer<TKXControleCollectionAffichage> FBande;
    QPointer<QTimer> FTimer;
};

class TKXControleCollectionAffichage : public QWidget {
public:
    explicit TKXControleCollectionAffichage(QWidget* AParent = nullptr, bool AOngletsGroupe = false);
    ~TKXControleCollectionAffichage() override;

    TColor CouleurNonSelectionne = 0xC0C0C0;  // clSilver
    TColor Color = 0xF0F0F0;
    TNotifyQueryActionObjetAffichage OnQueryPageActivate;
    TNotifyActionObjetAffichage OnPageActivate;
    TNotifyActionObjetAffichage OnPageEnter;  // the mouse entered a tab
    TNotifyActionObjetAffichage OnPageLeave;  // the mouse left a tab

    int HauteurOnglet() const { return FHauteurOnglet; }
    // Sets the strip's height to the tab height plus the room under the tabs.
    virtual void SetHauteurOnglet(int AHauteur);
    TDispositionOnglets& Disposition() { return FDispo; }

    // Shows a collection (not owned); nil empties the strip. The collection must outlive the
    // strip, or be replaced by nil before its objects are freed.
    void AffecterCollection(TCollectionAffichage* ACollection);
    // After the owner changed the model: the tabs are made again from the collection (rather
    // than moved one by one: the strip holds no state of its own that a tab would lose).
    void Rafraichir();
    // The rectangle of a tab in the strip; empty when the object has no tab.
    QRect RectangleOnglet(const TObjetAffichage* AObjet) const;
    // Fills a tab's popup: the object's colours, one item per visible object of its
    // sub-collection (a submenu for one with visible objects of its own); a click asks the
    // owner, then activates the item's object with its parents.
    void CreerMenu(TKXPopupMenu& AMenu, const TOngletDispose& AOnglet);
    bool CocheSurMenuObjetCourant = false;

    // Hover: whether a point of the strip lies in a tab's shape, or in the band just under it
    // that leads into its popup.
    virtual bool PointDansOnglet(int AIndex, const QPoint& APoint) const;
    virtual bool DansZonePassage(int AIndex, const QPoint& APoint) const;
    // Opens a tab's popup under it, unless a point is given outside its shape; the popup
    // stays open without holding the caller (the hover timer closes it).
    void OuvrirMenu(int AIndex);
    QMenu* MenuOuvert() const;
    // The mouse entered or left a tab.
    void EntreeOnglet(int AIndex);
    void SortieOnglet(int AIndex);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

    // A tab became current (ASansAnimation: placed at once).
    virtual void OngletActive(int AIndex, bool ASansAnimation);
    virtual QPainterPath Region(const TOngletDispose& AOnglet) const;
    virtual void PeindreOnglet(QPainter& APainter, int AIndex);
    virtual void PeindreTexte(QPainter& APainter, const TOngletDispose& AOnglet, bool ACourant);
    virtual int PositionTexteY(const TOngletDispose& AOnglet, bool ACourant, int AHauteurTexte) const;
    virtual int HauteurSousOnglets() const { return 3; }
    // How far below the tab its popup opens.
    virtual int DecalageMenu() const { return 0; }
    virtual TColor CouleurSurvol(const TOngletDispose& AOnglet) const {
        return AOnglet.ObjetAffichage->CouleurCourant();
    }
    // Answers whether a click lands on something of the subclass (and handled it).
    virtual bool ClicHorsOnglets(const QPoint&) { return false; }
    void Placer();
    bool AutoriserActivation(TObjetAffichage* AObjet);
    int OngletSous(const QPoint& APoint) const;

    TDispositionOnglets FDispo;
    int FHauteurOnglet = 20;
    QFont PoliceCourant, PoliceInactive, PoliceSurvol;
    TColor CouleurPoliceCourant = 0, CouleurPoliceInactive = 0x808080, CouleurPoliceSurvol = 0xFFFFFF;

private:
    friend class TMinuterieBandes;
    void Reconstruire(TCollectionAffichage* ACollection);
    // The popup of a tab closed.
    void ApresFermetureMenu();
    int IndexSurvole() const;
    // The hovered look goes and the owner hears of it.
    void QuitterOnglet(int AIndex);

    int FAppuye = -1;                     // the tab the left button went down on
    std::unique_ptr<TKXPopupMenu> FMenu;  // the open popup, freed after it closed
    bool FMenuActif = false;              // from its showing until it closed
};

class TKXControleOngletsEtAffichages : public TKXControleCollectionAffichage {
public:
    explicit TKXControleOngletsEtAffichages(QWidget* AParent = nullptr);

    TNotifyActionObjetAffichage OnAffichageActivate;

    // The group owning AOnglets gives the strip its colours.
    void AffecterOnglets(TOnglets* AOnglets);
    TOnglets* Onglets() const { return static_cast<TOnglets*>(FDispo.CollectionAffichee()); }
    TGroupeDeTravail* GroupeDeTravail() const { return FGroupe; }
    void SetHauteurOnglet(int AHauteur) override;
    // The display buttons of the current tab, in the tab's order of displays.
    struct TypeBoutonAffichage {
        TAffichage* Affichage;
        QRect Rect;
    };
    const std::vector<TypeBoutonAffichage>& BoutonsAffichage() const { return FBoutons; }

protected:
    void paintEvent(QPaintEvent*) override;
    void OngletActive(int AIndex, bool ASansAnimation) override;
    QPainterPath Region(const TOngletDispose& AOnglet) const override;
    void PeindreOnglet(QPainter& APainter, int AIndex) override;
    int PositionTexteY(const TOngletDispose& AOnglet, bool ACourant, int AHauteurTexte) const override;
    int HauteurSousOnglets() const override { return 18; }
    int DecalageMenu() const override { return 5; }
    TColor CouleurSurvol(const TOngletDispose&) const override { return CouleurNonSelectionne; }
    bool ClicHorsOnglets(const QPoint& APoint) override;
    bool PointDansOnglet(int AIndex, const QPoint& APoint) const override;

private:
    void PlacerBoutonsAffichage();
    TJeuxCouleurs Couleurs() const;

    TGroupeDeTravail* FGroupe = nullptr;
    std::vector<TypeBoutonAffichage> FBoutons;
};

}  // namespace orv
