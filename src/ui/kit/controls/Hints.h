// The program's own hint windows and the hint manager that picks, for each control, which
// kind of window shows its hint: the one associated with the control itself, else with its
// exact class, else the default. The balloon points its tail at its control; the rounded
// hint is a plain rounded box. TFiltreHints routes the platform's hint requests (tooltip
// events) to the manager and hides the window when an event says so.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <memory>
#include <typeinfo>

#include "foundation/types/Association.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

class THintWindow;

// A hint window class: its virtual constructor.
class TClasseHint : public TClasse {
public:
    TClasseHint(const char* ANom, const TClasse* AParent) : TClasse(ANom, AParent) {}
    virtual std::unique_ptr<THintWindow> Creer() const = 0;
};
template <class C>
class TClasseHintDe : public TClasseHint {
public:
    TClasseHintDe(const char* ANom, const TClasse* AParent) : TClasseHint(ANom, AParent) {}
    std::unique_ptr<THintWindow> Creer() const override { return std::make_unique<C>(); }
};

struct TKXHintProprietes {
    bool SensibleClavier = true;  // keys hide the hint
};

// What travels with one hint, from the request to the window that shows it.
struct TKXHintData {
    const TKXHintProprietes* Proprietes = nullptr;  // not owned
    QPointer<QWidget> HintControl;
};

// The platform's hint request, as the manager may change it.
struct THintInfo {
    QPointer<QWidget> HintControl;
    const TClasseHint* HintWindowClass = nullptr;
    std::unique_ptr<TKXHintData> HintData;
    QPoint HintPos;  // screen point under the pointer
    int HintMaxWidth = 0;
};

// The plain hint window (a tooltip box); the base of the kit's.
class THintWindow : public QWidget {
public:
    template <class C>
    using Metaclasse = TClasseHintDe<C>;
    ORV_CLASSE_RACINE(THintWindow, TObject)

public:
    THintWindow();
    // The rectangle (at the origin) the text needs within that width.
    virtual QRect CalcHintRect(int AMaxWidth, const QString& AHint, const TKXHintData* AData);
    // Shows the hint over that screen rectangle; takes the data.
    virtual void ActivateHintData(const QRect& ARect, const QString& AHint,
                                  std::unique_ptr<TKXHintData> AData);
    // Whether the event, reaching any object of the application, hides the hint.
    virtual bool IsHintMsg(const QEvent* AEvent) const;
    const QString& Texte() const { return FTexte; }

protected:
    void paintEvent(QPaintEvent*) override;
    QString FTexte;
};

class TKXHint : public THintWindow {
    ORV_CLASSE(TKXHint, THintWindow)

public:
    void ActivateHintData(const QRect& ARect, const QString& AHint,
                          std::unique_ptr<TKXHintData> AData) override;
    // Without SensibleClavier, key presses leave the hint up; clicks, activation changes and
    // commands still hide it.
    bool IsHintMsg(const QEvent* AEvent) const override;
    const TKXHintProprietes* Proprietes() const { return FProprietes; }

private:
    const TKXHintProprietes* FProprietes = nullptr;
};

// Qt's hint windows have no system animation to switch off: this one only names the kind.
class TKXHintSansAnimation : public TKXHint {
    ORV_CLASSE(TKXHintSansAnimation, TKXHint)
};

class TKXHintBulle : public TKXHintSansAnimation {
    ORV_CLASSE(TKXHintBulle, TKXHintSansAnimation)

public:
    static constexpr int LargeurMaximale = 200;
    int CoinBulle = 0;  // 0 below, tail left; 1 below, right; 2 above, left; 3 above, right
    int RayonArrondi = 8;
    bool RegionAReconstruire = false;

    // Laid out 200 wide whatever is asked, then grown by the tail's margins.
    QRect CalcHintRect(int AMaxWidth, const QString& AHint, const TKXHintData* AData) override;
    void ActivateHintData(const QRect& ARect, const QString& AHint,
                          std::unique_ptr<TKXHintData> AData) override;
    // Moves R next to the control, inside the screen AEcran, and chooses the tail's corner.
    void PositionnerBulle(QWidget* AControl, QRect& ARect, const QRect& AEcran);
    // The body with its tail, for a window W × H.
    static QRegion RegionBulle(int ACoinBulle, int W, int H, int ARayon);
    // The smallest of half the width, half the height and 8.
    static int Rayon(const QRect& ARect);
    // Where the text goes in a client rectangle.
    QRect RectangleTexte(const QRect& AClient) const;
    // Installs the outline of the body and tail when it is to rebuild (size or tail changed);
    // resizes and shows call it, never a paint.
    void InstallerRegion();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
};

class TKXHintArrondi : public TKXHintSansAnimation {
    ORV_CLASSE(TKXHintArrondi, TKXHintSansAnimation)

public:
    int RayonArrondi = 8;
    bool RegionAReconstruire = false;
    QRect CalcHintRect(int AMaxWidth, const QString& AHint, const TKXHintData* AData) override;
    void ActivateHintData(const QRect& ARect, const QString& AHint,
                          std::unique_ptr<TKXHintData> AData) override;
    // Installs the rounded outline when it is to rebuild; resizes and shows call it.
    void InstallerRegion();

protected:
    virtual void DessinerTexte(QPainter& APainter, const QRect& ARect);
    virtual QColor Fond() const;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
};

class TKXHintArrondiBlanc : public TKXHintArrondi {
    ORV_CLASSE(TKXHintArrondiBlanc, TKXHintArrondi)

protected:
    QColor Fond() const override { return Qt::white; }
};

template <class C>
const TClasseHint& ClasseHint() {
    return static_cast<const TClasseHint&>(C::ClassType());
}

class THintManager {
public:
    THintManager();
    ~THintManager();
    // Control classes are their exact C++ classes; hint classes are class references.
    TAssociationClasseClasse<const void*>& AssociationClasseHint() { return *FAssociationClasse; }
    void AssocierClasse(const std::type_info& AClasseControle, const TClasseHint& AClasseHint);
    void AjouterAssociationObjetHint(const QObject* AObject, const TClasseHint& AClass);
    void SupprimerAssociationObjetHint(const QObject* AObject);
    const TClasseHint* DefautTypeHint = &ClasseHint<THintWindow>();
    TKXHintProprietes HintPropriete;

    // The application's show-hint event: nothing for an empty text; else the class and the
    // data of the hint. ACanShow is left as it is.
    void OnShowHint(QString& AHintStr, bool& ACanShow, THintInfo& AHintInfo);

private:
    std::unique_ptr<TAssociationClasseClasse<const void*>> FAssociationClasse;
    std::unique_ptr<TAssociationObjetClasse<const void*>> FAssociationObjet;
};

// Routes the application's tooltip events through the manager to the window it chooses,
// and hides that window when an event says so. Installed on the application.
class TFiltreHints : public QObject {
public:
    explicit TFiltreHints(THintManager& AManager) : FManager(AManager) {}
    ~TFiltreHints() override;
    THintWindow* FenetreCourante() const { return FFenetre.get(); }
    void Masquer();
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    THintManager& FManager;
    std::unique_ptr<THintWindow> FFenetre;
};

// The manager of the process and its filter, set up by the program's start.
THintManager* GestionnaireHints();
void InstallerGestionnaireHints();
void DesinstallerGestionnaireHints();

}  // namespace orv
