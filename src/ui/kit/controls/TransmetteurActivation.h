// Enabling or disabling a container passes down to its descendants; a child container with
// its own transmitter does that for its own subtree. Enabling fires the activation event.
#pragma once

#include <QList>
#include <functional>

class QWidget;

namespace orv {

// {FA3FC292-502A-49F1-B424-7FA518C6347D}
struct ITransmetteurActivable {
    virtual ~ITransmetteurActivable() = default;
    virtual std::function<void(QWidget*)> GetSurActivation() = 0;
    virtual void SetSurActivation(std::function<void(QWidget*)> AEvent) = 0;
    virtual void MAJActivationDesDescandants(bool AActivation) = 0;
};

class TKXTransmetteurActivation {
public:
    explicit TKXTransmetteurActivation(QWidget* AParent) : FParent(AParent) {}
    ~TKXTransmetteurActivation() { FParent = nullptr; }
    std::function<void(QWidget*)> GetSurActivationB() const { return FSurActivation; }
    void SetSurActivationB(std::function<void(QWidget*)> AEvent) { FSurActivation = std::move(AEvent); }
    // Sets the descendants' Enabled, then fires the event when enabling; repaints.
    void MAJActivationDesDescandants(bool AActivation);
    // Each direct child but the excluded ones takes AActivation; those without their own
    // transmitter pass it to their children.
    static void TransmettreActivation(QWidget* AControl, bool AActivation,
                                      const QList<QWidget*>& AExclus = {});

private:
    std::function<void(QWidget*)> FSurActivation;
    QWidget* FParent;
};

// Forwards ITransmetteurActivable to the transmitter a container owns.
#define ORV_TRANSMETTEUR_DELEGUE(t)                                   \
    std::function<void(QWidget*)> GetSurActivation() override {       \
        return t.GetSurActivationB();                                 \
    }                                                                 \
    void SetSurActivation(std::function<void(QWidget*)> e) override { \
        t.SetSurActivationB(std::move(e));                            \
    }                                                                 \
    void MAJActivationDesDescandants(bool a) override {               \
        t.MAJActivationDesDescandants(a);                             \
    }

}  // namespace orv
