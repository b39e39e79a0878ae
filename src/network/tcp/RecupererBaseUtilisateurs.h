// The users base fetched from the program that holds it, through interlocutor 8 of the
// end towards it: the command that carries it and the two forms of the fetch that the
// client end runs.
#pragma once

#include <memory>

#include "foundation/types/Formatter.h"
#include "network/orders/OrdreReseau.h"

namespace orv {

// The interlocutor over which the users base is exchanged.
inline constexpr int32_t cInterlocuteurBaseUtilisateurs = 8;

// A command of the users base; whoever sends it gives it the end's interlocutor 8.
class TCommandeReseauBaseUtilisateurs : public TCommandeReseau {
    ORV_CLASSE(TCommandeReseauBaseUtilisateurs, TCommandeReseau)
public:
    explicit TCommandeReseauBaseUtilisateurs(bool ALibererAZero = false);
};

// Request: the order's request, then SansUtilisateurs (1 byte). Answer: the order's
// answer, SansUtilisateurs, then the base as a sized stream. Although a command, it
// always expects its answer.
class TCommandeRecupererBaseUtilisateurs : public TCommandeReseauBaseUtilisateurs {
    ORV_CLASSE(TCommandeRecupererBaseUtilisateurs, TCommandeReseauBaseUtilisateurs)
public:
    explicit TCommandeRecupererBaseUtilisateurs(bool ALibererAZero = false);

    // At the holder of the base: the base written into Flux by the registered manager.
    Ref<IResultat> Traiter() override;
    // An answer received asynchronously: read by the registered manager.
    Ref<IResultat> TraiterReponse() override;
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // Declares the class so that a peer's request or answer can be read.
    static void Declarer();

    bool SansUtilisateurs = false;  // only the server profiles travel
    TMemoryStream& Flux();

private:
    std::unique_ptr<TMemoryStream> FFlux;
};

// The first fetch, before the login: the manager's pair freed and made again empty,
// then only the server profiles read into it. True when the base arrived. AVers: the
// end's interlocutor 8; nil sends nothing.
bool RecupererBaseUtilisateursInitiale(IInterlocuteur* AVers);
// After a login: the whole base, its tables' contents replaced in the live base.
void RecupererBaseUtilisateurs(IInterlocuteur* AVers);

}  // namespace orv
