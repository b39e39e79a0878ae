// A whole base sent by a client, which replaces the served one, and the external files
// that may come with it. Only an administrator connected in modification may replace the
// served base; a base that cannot be read disconnects its sender and the served base is
// read again from its own file. Received paths are confined to their kind's folder.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "basefiles/FluxNetBase.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

class TBaseXi;
class TNetBase;
class TXiFichierExterne;

ORV_RESOURCESTRING(ReceptionNetBaseOV_RS_ErreurFichiersExternes,
                   u"ERR: Problème à la réception des fichiers externes du client ");
ORV_RESOURCESTRING(ReceptionNetBaseOV_RS_BaseEnErreur,
                   u"ERR: Base reçue du client en erreur => déconnexion ");
ORV_RESOURCESTRING(ReceptionNetBaseOV_RS_BaseRefusee,
                   u"ERR: Base reçue d'un client qui n'est pas administrateur en modification ");

inline constexpr uint8_t cCauseDeconnexionBaseRecue = 2;

// Applies a batch of external-file changes to the files on disk.
class TGestionTransactionnelFichierExterne {
public:
    TGestionTransactionnelFichierExterne(TBaseXi* ABase, TXiFichierExterne* AFichiersExternes)
        : FBase(ABase), FFichiersExternes(AFichiersExternes) {}
    virtual ~TGestionTransactionnelFichierExterne() = default;
    // The number of files handled.
    virtual int32_t Commit(TStream* AFlux) = 0;
    virtual void Rollback() {}

protected:
    TBaseXi* FBase;                        // not owned
    TXiFichierExterne* FFichiersExternes;  // not owned
};

// The batch a client sends, through a formatter that adds sizes, in UTF-8:
//   u32 deletions, each: u32 kind, string relative path
//   u32 creations, each: u32 kind, string relative path, u32 size, the bytes
// A path is taken only inside its kind's folder; an existing file is never replaced.
// Any error ends the commit with the count so far.
class TGestionTransactionnelFichierExterneServeur : public TGestionTransactionnelFichierExterne {
public:
    using TGestionTransactionnelFichierExterne::TGestionTransactionnelFichierExterne;
    int32_t Commit(TStream* AFlux) override;
    // The kind's folder; the table's by default. Empty: the kind is unknown.
    std::function<QString(uint32_t AGenre)> DossierDuGenre;
};

// Whether that connection is logged in by an administrator in modification (the
// registered server's record of it and the users base).
bool ConnexionAdministrateurEnModification(int32_t AIdentClient);

// Consumes a TInfosExploitationFluxNetBase pushed by a client. Never raises.
class TGestionExploitationFluxNetBase : public TGestionFlux {
public:
    TGestionExploitationFluxNetBase();
    bool EstGere(TInfosFlux* AInfos, bool AReception) override;
    void Exploiter(int32_t AIdentClient, TInfosFlux* AInfos, TStream* AFlux) override;
    // Switches partial sending on when its service is registered.
    void ApresExploitation(int32_t AIdentClient, TInfosFlux* AInfos) override;

    // What it works with; the defaults are the open planning base, the rule above and
    // the registered server's disconnection.
    std::function<TNetBase*()> BaseCourante;
    std::function<bool(int32_t AIdentClient)> Autorise;
    std::function<void(int32_t AIdentClient, uint8_t ACause)> Deconnecter;

protected:
    // The base was replaced by one read from client AIdentClient's connection.
    virtual void BaseRemplacee(TNetBase*, int32_t /*AIdentClient*/) {}
};

// Also saves the replaced base to its file and, when the base keeps a skeleton of its
// file, rebuilds it.
class TGestionExploitationFluxNetBaseOV : public TGestionExploitationFluxNetBase {
public:
    // Saves the replaced base on behalf of the client who sent it (its connection): the
    // server's base-file manager, which keeps the file it replaces aside. Unset: the base
    // is written whole over its file. Raises nothing.
    std::function<void(TNetBase*, int32_t AIdentClient)> Enregistrer;

protected:
    void BaseRemplacee(TNetBase* ABase, int32_t AIdentClient) override;
};

}  // namespace orv
