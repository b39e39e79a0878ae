// The web-entry service: one call per entry a user makes in a web space, forwarded by the
// web front end as an XML document ("_Signature_" names the kind of entry, the user and the
// web space; the rest is the entry's data) with the files that come with it as named
// streams. The service checks the signing user, finds the handler of the kind of entry and
// runs it inside a transaction, with the connected user the signature asks for.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "model/interfaces/IServicePointNet.h"
#include "model/values/TypesHttp.h"
#include "services/frame/ServiceOV.h"
#include "services/web/SaisieHttp.h"

namespace orv {

class TServicePointNet : public TServiceOV, public virtual IServicePointNet {
    ORV_INTERFACES(TServiceOV, IServicePointNet)
public:
    TServicePointNet(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    ~TServicePointNet() override;

    // IServicePointNet under client mask 4, which only filters the listing: any logged-in
    // link may call it.
    void DeclarerProxies() override;

    Ref<IResultat> TraiterSaisiesNet(const QString& AXMSaisies,
                                     TDictionnaireFlux* ADictionnaireFlux) override;

    // Appends the handler to the owned list and files it for its kind, replacing the one
    // filed before.
    void AjouterSaisie(TypeHttpSaisieClientLeger AGenre, std::unique_ptr<THttpSaisie> ASaisie);
    // Nil when the kind has none.
    THttpSaisie* GetSaisie(TypeHttpSaisieClientLeger AGenre) const;
    TXmlDonnee& XmlDonnee() { return FXmlDonnee; }

private:
    // One handler per kind of entry; each handler comes with its own kind.
    void RecenserSaisies();

    TXmlDonnee FXmlDonnee;
    std::vector<std::unique_ptr<THttpSaisie>> FSaisies;
    std::map<TypeHttpSaisieClientLeger, THttpSaisie*> FSaisiesParGenre;  // not owning
};

}  // namespace orv
