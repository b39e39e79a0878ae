// The wait form of long operations: what is going on, a progress gauge or an endless one,
// an optional detail line and an "&Interrompre" button. Operations see it only through
// IProgression. It paints itself when told (Afficher, the texts, an allowed refresh): the
// operation keeps the event loop busy, so nothing else would repaint it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "foundation/runtime/Progression.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/skin/SkinData.h"

class QLabel;
class QProgressBar;

namespace orv {

class TKXGaugeInfinie;
class TKXbsSkinButton;

class TKXMerePatience : public QWidget, public TObjetInterfacable, public virtual IProgression {
    ORV_INTERFACES(TObjetInterfacable, IProgression)
public:
    // Its reference count is its own: the last release destroys the form.
    explicit TKXMerePatience(QWidget* AOwner = nullptr);
    ~TKXMerePatience() override;

    // Milliseconds, for the refresh limit; a steady clock unless a test gives its own.
    std::function<qint64()> Horloge;
    static constexpr int DelaiRafraichissementMs = 500;
    static constexpr int LargeurTexte = 316;  // the main and detail texts wrap there

    bool EstInterrompu() override { return FInterrompu; }
    void ChangerTexte(const QString& ATexte) override;
    void SetTexteInfoProgression(const QString& ATexte) override;
    void SetValeur(uint32_t AValeur) override;
    void SetValeurMin(uint32_t AValeur) override;
    void SetValeurMax(uint32_t AValeur) override;
    void Avancer(uint32_t APas = 1) override;
    void SetOptions(TypeOptionsProgression AOptions) override;
    TypeOptionsProgression GetOptions() override { return FOptions; }
    void Afficher() override;
    void Masquer() override;

    uint32_t Valeur() const { return FValeur; }
    uint32_t ValeurMin() const { return FValeurMin; }
    uint32_t ValeurMax() const { return FValeurMax; }
    QString Caption() const;
    QString TexteInfoProgression() const;
    // Published for the form's sake, unused: they read "Inutilisé" and ignore writes.
    static QString Color() { return QStringLiteral("Inutilisé"); }
    static QString BorderWidth() { return QStringLiteral("Inutilisé"); }
    static QString BorderIcons() { return QStringLiteral("Inutilisé"); }
    static QString BorderStyle() { return QStringLiteral("Inutilisé"); }

    // The client area, inside the border.
    QWidget* Client() const { return FClient; }
    QProgressBar* Jauge() const { return FJauge; }
    TKXGaugeInfinie* JaugeInfinie() const { return FJaugeInfinie; }
    TKXbsSkinButton* BoutonInterrompre() const { return FBouton; }
    QLabel* LabelTexte() const { return FTexte; }
    QLabel* LabelInfo() const { return FInfo; }
    QLabel* LabelPatientez() const { return FPatientez; }

protected:
    void Initialiser(const QString& ATexte, TypeOptionsProgression AOptions);
    virtual QProgressBar* CreerJauge(TypeOptionsProgression AOptions) = 0;
    virtual TKXGaugeInfinie* CreerJaugeInfinie() = 0;
    virtual TKXbsSkinButton* CreerBoutonInterrompre() = 0;
    virtual void InitialiserApparence() = 0;
    virtual void AppliquerOptions();
    virtual void DemarrerProgression();
    virtual void DisposerControles() = 0;
    // Copies the values into the gauge.
    virtual void RafraichirJauge();
    void CalculerTaille();
    void Interrompre() { FInterrompu = true; }
    int BordureForm = 8;

    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;

    QWidget* FClient;
    QLabel* FTexte = nullptr;
    QLabel* FInfo = nullptr;
    QLabel* FPatientez = nullptr;
    QLabel* FLogo = nullptr;
    QProgressBar* FJauge = nullptr;
    TKXGaugeInfinie* FJaugeInfinie = nullptr;
    TKXbsSkinButton* FBouton = nullptr;

private:
    qint64 Maintenant() const;
    void RafraichirSiPermis();
    void Repeindre();

    TypeOptionsProgression FOptions = optJaugeInfinie;
    bool FInterrompu = false;
    uint32_t FValeurMin = 0;
    uint32_t FValeurMax = 100;
    uint32_t FValeur = 0;
    qint64 FDernierRafraichissement = 0;
    // The values of the plain gauge's thousandth last looked at: [FBasMillieme, FHautMillieme).
    uint32_t FBasMillieme = 1, FHautMillieme = 0;
    QList<QPointer<QWidget>> FDesactivees;
};

class TKXCustomPatienceSkinnable : public TKXMerePatience, public ISkinnable, public IArrondissable {
public:
    explicit TKXCustomPatienceSkinnable(QWidget* AOwner = nullptr);
    // "Traitement en cours ...", endless gauge, no skin data.
    static TKXCustomPatienceSkinnable* Create(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    ORV_ARRONDISSABLE_DELEGUE(FArrondi)

protected:
    virtual void InitialiserAvecSkin(const QString& ATexte, TypeOptionsProgression AOptions,
                                     TKXbsSkinData* ASkinData);
    QProgressBar* CreerJauge(TypeOptionsProgression AOptions) override;
    TKXGaugeInfinie* CreerJaugeInfinie() override;
    TKXbsSkinButton* CreerBoutonInterrompre() override;
    void InitialiserApparence() override;
    void AppliquerOptions() override;
    void RafraichirJauge() override;
    void DisposerControles() override;
    void paintEvent(QPaintEvent*) override;

    TKXCustomArrondi FArrondi;
    TKXCustomSkinnable FSkinnable;
    QRegion FRegion;
    TColor FCouleur = 0;
};

// The wait form used everywhere: skinned, coloured from its skin data when given.
class TKXSkinPatience : public TKXCustomPatienceSkinnable {
public:
    using TKXCustomPatienceSkinnable::TKXCustomPatienceSkinnable;
    static TKXSkinPatience* CreateAvecTexte(QWidget* AOwner, const QString& ATexte, TKXbsSkinData* ASkinData);
    static TKXSkinPatience* CreateAvecOptions(QWidget* AOwner, const QString& ATexte,
                                              TypeOptionsProgression AOptions, TKXbsSkinData* ASkinData);

protected:
    void InitialiserAvecSkin(const QString& ATexte, TypeOptionsProgression AOptions,
                             TKXbsSkinData* ASkinData) override;
};

}  // namespace orv

namespace orv {

// Shows a wait window with ATexte while AAction runs, and removes it afterwards, also when
// AAction throws. The plain window until something else is installed.
using TProcPatienter = std::function<void(const QString& ATexte, const std::function<void()>& AAction)>;
void Patienter(const QString& ATexte, const std::function<void()>& AAction);
// Installs AProc in place of the current one (empty: the plain window again).
void InstallerPatienter(TProcPatienter AProc);
// The plain window: "Patientez", its text in Arial 10 bold.
void PatienterSimple(const QString& ATexte, const std::function<void()>& AAction);
// The skinned wait form, with the skin manager's skin data number 1, endless gauge.
void PatienterSkinne(const QString& ATexte, const std::function<void()>& AAction);

}  // namespace orv
