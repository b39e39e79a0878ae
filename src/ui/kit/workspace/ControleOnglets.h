// The tab strips that draw a level of the workspace: TKXControleCollectionAffichage shows
// any display collection as rounded tabs, the current one in front filled with its colour;
// TKXControleOngletsEtAffichages shows the tabs of a work group, with one square per
// display on the other tabs, a row of display buttons on the current tab and two coloured
// bands under the strip. Layout and click rules live in TDispositionOnglets.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QWidget>
#include <functional>

#include "ui/kit/skin/Menus.h"
#include "ui/kit/workspace/DispositionOnglets.h"
#include "ui/kit/workspace/GroupesDeTravail.h"

namespace orv {

using TNotifyActionObjetAffichage = std::function<void(QObject* ASender, TObjetAffichage* AObjetAffichage)>;
using TNotifyQueryActionObjetAffichage =
    std::function<void(QObject* ASender, TObjetAffichage* AObjetAffichage, bool& AActiver)>;

class TKXControleCollectionAffichage : public QWidget {
public:
    explicit TKXControleCollectionAffichage(QWidget* AParent = nullptr, bool AOngletsGroupe = false);

    TColor CouleurNonSelectionne = 0xC0C0C0;  // clSilver
    TColor Color = 0xF0F0F0;
    TNotifyQueryActionObjetAffichage OnQueryPageActivate;
    TNotifyActionObjetAffichage OnPageActivate;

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

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* AEvent) override;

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
    int FAppuye = -1;  // the tab the left button went down on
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

private:
    void PlacerBoutonsAffichage();
    TJeuxCouleurs Couleurs() const;

    TGroupeDeTravail* FGroupe = nullptr;
    std::vector<TypeBoutonAffichage> FBoutons;
};

}  // namespace orv
