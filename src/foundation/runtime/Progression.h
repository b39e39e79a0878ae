// The progress interface of long operations (loading, saving, converting a base, imports,
// exports): what they report and how they learn that the user asked to stop. The wait
// forms implement it; an operation given none reports nothing. In service mode, where no
// window exists, the null object stands in.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

// Option bits of a progress indicator; they combine, 0 is a plain progress gauge.
inline constexpr uint8_t optBoutonInterrompre = 1;        // the interrupt button is shown
inline constexpr uint8_t optJaugeInfinie = 2;             // endless animated gauge in place of progress
inline constexpr uint8_t optDecompte = 4;                 // the value counts down
inline constexpr uint8_t optInfoProgression = 8;          // the detail line is shown
inline constexpr uint8_t optRafraichissementLimite = 16;  // gauge refreshed at most every 500 ms
inline constexpr uint8_t optPourcentage = 32;             // the gauge shows a percentage
inline constexpr uint8_t optTexteProgression = 64;        // the gauge shows a number
inline constexpr uint8_t optTexteRestant = 128;           // that number is what remains
using TypeOptionsProgression = uint8_t;

struct IProgression : virtual IInterface {
    ORV_INTERFACE_ID("{6690DAC9-3298-4B0B-85A8-3BD4688EC613}");
    // The user asked to interrupt.
    virtual bool EstInterrompu() = 0;
    // The main text; shown at once.
    virtual void ChangerTexte(const QString& ATexte) = 0;
    // The detail line; shown at once.
    virtual void SetTexteInfoProgression(const QString& ATexte) = 0;
    virtual void SetValeur(uint32_t AValeur) = 0;
    virtual void SetValeurMin(uint32_t AValeur) = 0;
    virtual void SetValeurMax(uint32_t AValeur) = 0;
    virtual void Avancer(uint32_t APas = 1) = 0;
    virtual void SetOptions(TypeOptionsProgression AOptions) = 0;
    virtual TypeOptionsProgression GetOptions() = 0;
    virtual void Afficher() = 0;
    virtual void Masquer() = 0;
};

// Reports nothing and is never interrupted; keeps its options so that a caller that saves
// and restores them finds what it set.
class TProgressionNulle : public TObjetInterfacable, public virtual IProgression {
    ORV_INTERFACES(TObjetInterfacable, IProgression)
public:
    TProgressionNulle() : TObjetInterfacable(true) {}
    bool EstInterrompu() override { return false; }
    void ChangerTexte(const QString&) override {}
    void SetTexteInfoProgression(const QString&) override {}
    void SetValeur(uint32_t) override {}
    void SetValeurMin(uint32_t) override {}
    void SetValeurMax(uint32_t) override {}
    void Avancer(uint32_t) override {}
    void SetOptions(TypeOptionsProgression AOptions) override { FOptions = AOptions; }
    TypeOptionsProgression GetOptions() override { return FOptions; }
    void Afficher() override {}
    void Masquer() override {}

private:
    TypeOptionsProgression FOptions = 0;
};

}  // namespace orv
