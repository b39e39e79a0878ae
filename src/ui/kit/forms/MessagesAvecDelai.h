// The message boxes of the choices family that close themselves once a delay has passed,
// silently (no countdown). Closed by the delay, a box reports no button.
#pragma once

#include <QPointer>
#include <QTimer>

#include "ui/kit/forms/MessagesNCheckBox.h"

namespace orv {

// The delay of one box; its timer belongs to the box, so freeing the box stops it.
class TKXCustomDelai {
public:
    explicit TKXCustomDelai(TKXCustomBoiteDeDialogue* AParent) : FParent(AParent) {}
    ~TKXCustomDelai();
    TKXCustomDelai(const TKXCustomDelai&) = delete;
    TKXCustomDelai& operator=(const TKXCustomDelai&) = delete;
    // Milliseconds; 0 never closes. Setting it, even to the same value, restarts the count.
    unsigned Delai() const;
    void SetDelai(unsigned AValeur);
    // The expiry: a box on screen closes without a button. The timer goes on; later ticks
    // find nothing to close.
    void FinDelai();

private:
    QPointer<TKXCustomBoiteDeDialogue> FParent;
    QPointer<QTimer> FTimer;
};

// What every timed box offers.
class IDelai {
public:
    virtual ~IDelai() = default;
    virtual unsigned Delai() const = 0;
    virtual void SetDelai(unsigned AValeur) = 0;
    virtual void FinDelai() = 0;
};

template <class Base>
class TAvecDelai : public Base, public IDelai {
public:
    template <class... Args>
    explicit TAvecDelai(Args&&... AArgs) : Base(std::forward<Args>(AArgs)...), FDelai(this) {}
    unsigned Delai() const override { return FDelai.Delai(); }
    void SetDelai(unsigned AValeur) override { FDelai.SetDelai(AValeur); }
    void FinDelai() override { FDelai.FinDelai(); }

private:
    TKXCustomDelai FDelai;
};

using TKXSkinBoiteDeDialogueNCheckBoxAvecDelai = TAvecDelai<TKXSkinBoiteDeDialogueNCheckBox>;
using TKXConfirmationNCheckBoxAvecDelai = TAvecDelai<TKXConfirmationNCheckBox>;
using TKXInformationNCheckBoxAvecDelai = TAvecDelai<TKXInformationNCheckBox>;
using TKXMrFicheNCheckBoxAvecDelai = TAvecDelai<TKXMrFicheNCheckBox>;

}  // namespace orv
