// How the server's runs meet the person in front of it: the questions a run must ask, the
// wait windows of long operations and the messages that end them. The administration
// window implements this view; without a window (service mode, a run nobody watches, code
// on another thread than the main one) the headless view stands in: a question takes the
// answer its caller gives for that case, a wait shows nothing, and what was asked, answered
// and said is journaled.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Progression.h"

namespace orv {

enum class TypeReponseVue : uint8_t { Oui, Non, Annuler };

struct IVueModele : virtual IInterface {
    ORV_INTERFACE_ID("{3B8E2C51-6F0A-4D7B-9C1E-7A25D4E9B640}");
    // A person is there to answer.
    virtual bool Interactive() = 0;
    // Asks AQuestion with "Oui" and "Non" (and "Annuler" when AAvecAnnuler). The headless
    // view answers ASansPersonne and journals the question with that answer.
    virtual TypeReponseVue Demander(const QString& ATitre, const QString& AQuestion, bool AAvecAnnuler,
                                    TypeReponseVue ASansPersonne) = 0;
    // Says ATexte, an error when AErreur; journaled by the headless view.
    virtual void Informer(const QString& ATitre, const QString& ATexte, bool AErreur) = 0;
    // Runs AAction with a wait window showing ATexte and gives it the window's progress;
    // the window goes afterwards, also when AAction throws. The headless view runs AAction
    // with a progress that reports nothing.
    virtual void Patienter(const QString& ATexte, const std::function<void(IProgression&)>& AAction) = 0;
};

// The headless view; ASurTrace receives each journal line (default: the application's log).
class TVueModeleSansPersonne : public TObjetInterfacable, public virtual IVueModele {
    ORV_INTERFACES(TObjetInterfacable, IVueModele)
public:
    explicit TVueModeleSansPersonne(std::function<void(const QString&)> ASurTrace = {});
    bool Interactive() override { return false; }
    TypeReponseVue Demander(const QString& ATitre, const QString& AQuestion, bool AAvecAnnuler,
                            TypeReponseVue ASansPersonne) override;
    void Informer(const QString& ATitre, const QString& ATexte, bool AErreur) override;
    void Patienter(const QString& ATexte, const std::function<void(IProgression&)>& AAction) override;

private:
    void Tracer(const QString& ALigne, bool AErreur);
    std::function<void(const QString&)> FSurTrace;
};

// The view of the process: the one installed, on the main thread; the headless view
// elsewhere or when none is installed.
IVueModele& VueModele();
// Installs AVue for the main thread (nil: the headless view again).
void InstallerVueModele(const Ref<IVueModele>& AVue);
// The view installed; nil when none is.
Ref<IVueModele> VueModeleInstallee();

}  // namespace orv
