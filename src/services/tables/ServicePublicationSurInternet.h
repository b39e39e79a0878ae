// The web-publication service: creates, changes and deletes the nodes of the settings
// tree of the web spaces. It touches nothing but the publication table and opens no
// transaction of its own.
//
// Those settings decide what web users may do and how long their passwords are, so a
// caller of the consultation profile is refused every change ("Droits insuffisants");
// the server's own work (the initial-rows pass) runs as the supervisor and passes.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiPublicationSurInternet;

class TServicePublicationSurInternet : public TServiceOV, public virtual IServicePublicationSurInternet {
    ORV_INTERFACES(TServiceOV, IServicePublicationSurInternet)
public:
    // The base must hold TXiPublicationSurInternet.
    TServicePublicationSurInternet(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                   TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    // Value and default value both AValeur.
    void Creer(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, const QString& AValeur,
               TypeHttpVariable ATypeVariable, TNumero<TXiPublicationSurInternet>& ANumeroCree, bool APublie,
               bool AModifie) override;
    // Nothing when the value and the flag are already those; a value stored unchanged by
    // the user (AModifie false) becomes the default value as well.
    void ModifierValeur(TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet,
                        const QString& AValeur, bool AModifie) override;
    void ModifierIndice(TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet,
                        uint32_t AIndice) override;
    // Only a change of the published flag writes, AModifie with it.
    void ModifierPublie(TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet, bool APublie,
                        bool AModifie) override;
    // The node alone, never its children: a node that is still the parent of others is
    // refused by the table ("Tentative de suppression d'un article référencé"), which keeps
    // the tree whole.
    void Supprimer(TNumero<TXiPublicationSurInternet> ANumeroPublicationSurInternet) override;

private:
    TXiPublicationSurInternet* FPublications;  // not owned
};

}  // namespace orv
