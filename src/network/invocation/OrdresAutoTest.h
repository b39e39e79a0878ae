// Requests with which a peer tests the exchange of synchronous and asynchronous orders:
// the receiver waits the given time, or fails, and answers with the order's number.
// The wait blocks the main thread, so the server never declares these classes itself:
// only DeclarerOrdresAutoTest does, which test programs call.
#pragma once

#include <atomic>

#include "network/invocation/InvocationServices.h"

namespace orv {

ORV_RESOURCESTRING(OrdresAutoTest_RS_Reception, u"Réception de la réponse de l'ordre n° %d (%s)");

class TTestEnvoiOrdresReseauAsynchroneEtSynchrone : public TRequeteReseau {
    ORV_CLASSE(TTestEnvoiOrdresReseauAsynchroneEtSynchrone, TRequeteReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Identificateur, uint32_t, 1),
                            ORV_PROPRIETE(GenererException, bool, 2),
                            ORV_PROPRIETE(TempsExecutionServeur, uint32_t, 3))
public:
    using TRequeteReseau::TRequeteReseau;

    uint32_t Identificateur() { return GetParametreCardinal(1); }
    void SetIdentificateur(uint32_t AValeur) { SetParametreCardinal(1, AValeur); }
    bool GenererException() { return GetParametreBooleen(2); }
    void SetGenererException(bool AValeur) { SetParametreBooleen(2, AValeur); }
    uint32_t TempsExecutionServeur() { return GetParametreCardinal(3); }  // ms
    void SetTempsExecutionServeur(uint32_t AValeur) { SetParametreCardinal(3, AValeur); }

    // Only the result and the number come back.
    bool ParametreDansReponse(int32_t AIndex, TypeClasseFormatSerialisation& AFormat) override;
    // At the receiver: fails when asked to, else sleeps the given time.
    Ref<IResultat> Traiter() override;
    // At the sender of an asynchronous test: one awaited answer less, and its line.
    Ref<IResultat> TraiterReponse() override;

    // Answers still awaited by the sender; the test window's line of the last one.
    static std::atomic<int32_t>& ReponsesAttendues();
    static QString& DerniereLigne();
};

class TPremierOrdre : public TTestEnvoiOrdresReseauAsynchroneEtSynchrone {
    ORV_CLASSE(TPremierOrdre, TTestEnvoiOrdresReseauAsynchroneEtSynchrone)
public:
    using TTestEnvoiOrdresReseauAsynchroneEtSynchrone::TTestEnvoiOrdresReseauAsynchroneEtSynchrone;
};

class TDeuxiemeOrdre : public TTestEnvoiOrdresReseauAsynchroneEtSynchrone {
    ORV_CLASSE(TDeuxiemeOrdre, TTestEnvoiOrdresReseauAsynchroneEtSynchrone)
public:
    using TTestEnvoiOrdresReseauAsynchroneEtSynchrone::TTestEnvoiOrdresReseauAsynchroneEtSynchrone;
};

class TTroisiemeOrdre : public TTestEnvoiOrdresReseauAsynchroneEtSynchrone {
    ORV_CLASSE(TTroisiemeOrdre, TTestEnvoiOrdresReseauAsynchroneEtSynchrone)
public:
    using TTestEnvoiOrdresReseauAsynchroneEtSynchrone::TTestEnvoiOrdresReseauAsynchroneEtSynchrone;
};

// Declares the three classes so that they can be read and executed. Test programs only.
void DeclarerOrdresAutoTest();

}  // namespace orv
