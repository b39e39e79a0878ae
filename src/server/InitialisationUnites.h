// What the server's modules declare before the main routine: every order, command,
// result and proxy class a peer or a file may name, so that it can be rebuilt from its
// class name, and the order that brackets a peer's unit tests.
#pragma once

#include <functional>
#include <vector>

#include "network/invocation/InvocationServices.h"

namespace orv {

// A peer's unit tests ask the server to stop, then resume, following the bases while
// they work. Executed for the supervisor only; anyone else is refused.
class TOrdreMiseContexteTestsUnitaires : public TRequeteReseau {
    ORV_CLASSE(TOrdreMiseContexteTestsUnitaires, TRequeteReseau)
public:
    explicit TOrdreMiseContexteTestsUnitaires(bool ALibererAZero = false) : TRequeteReseau(ALibererAZero) {
        AttendReponse = false;
    }
    explicit TOrdreMiseContexteTestsUnitaires(IInterlocuteur* AInterlocuteur, bool ASuspendre)
        : TRequeteReseau(AInterlocuteur), Suspendre(ASuspendre) {
        AttendReponse = false;
    }

    // For the caller the end hands it.
    Ref<IResultat> TraiterPour(const TExecutionOrdre& AExecution) override;
    Ref<IResultat> Traiter() override { return TraiterPour(TExecutionOrdre{}); }
    // The common part, then Suspendre.
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    bool Suspendre = false;
};

// Where the order's Boolean goes: the application stops (true) or resumes following the
// bases. Unset: nothing.
void DefinirSuspensionSuiviBases(std::function<void(bool ASuspendre)> ASuspension);

// The start-up check of the translations: raises "Installation incorrecte : impossible de
// charger le module de ressources." only when there is no dictionary at all. The built-in
// French is a language module of its own: a server without any other module starts.
void VerifierTraductionsAuDemarrage();

// Declares every class of the list below; each runs once, a second call finds them.
void InitialiserUnitesServeur();
// The classes InitialiserUnitesServeur makes buildable by name.
const std::vector<const TClasse*>& ClassesDeclareesServeur();

}  // namespace orv
