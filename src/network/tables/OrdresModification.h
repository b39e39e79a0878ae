// The orders that carry a persisted base's modification commands (persistance/
// CommandesModification.h) to the clients, as asynchronous notifications. Request: the
// order's own head, then the command's body. Received, the order applies its command to the
// client's copy of the base.
#pragma once

#include <QByteArray>

#include "network/orders/OrdreReseau.h"
#include "persistance/CommandesModification.h"

namespace orv {

class TCommandeModification : public TNotificationReseau {
    ORV_CLASSE(TCommandeModification, TNotificationReseau)
public:
    // The reader of the wire makes orders with this form; the command comes with the request.
    explicit TCommandeModification(bool ALibererAZero = false);
    // Sent through the interlocutor the base's notifier gives it.
    explicit TCommandeModification(Possede<TDonneesCommande> ACommande);
    ~TCommandeModification() override;

    // The command applies itself; its error is the result. No command: an error too.
    Ref<IResultat> Traiter() override;

    // The order's request, then the command's body.
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // The order in request form, written on first demand and reused by every batch that
    // sends it. Requires: the command no longer changes (it is being committed).
    const QByteArray& OctetsRequete();
    const QByteArray* RequeteEcrite() const override {
        return FOctetsRequete.isNull() ? nullptr : &FOctetsRequete;
    }

    // Nil until the request is read, for an order made to be read.
    TDonneesCommande* Commande() const { return FCommande.get(); }

protected:
    // A command of the class this order carries, to read its body into.
    virtual Possede<TDonneesCommande> NouvelleCommande() = 0;

private:
    Possede<TDonneesCommande> FCommande;
    QByteArray FOctetsRequete;  // null until OctetsRequete
};

class TCommandeModificationArticle : public TCommandeModification {
    ORV_CLASSE(TCommandeModificationArticle, TCommandeModification)
public:
    using TCommandeModification::TCommandeModification;
    TDonneesCommandeArticle* Article() const { return static_cast<TDonneesCommandeArticle*>(Commande()); }

protected:
    Possede<TDonneesCommande> NouvelleCommande() override;
};

class TCommandeModificationParametreBase : public TCommandeModification {
    ORV_CLASSE(TCommandeModificationParametreBase, TCommandeModification)
public:
    using TCommandeModification::TCommandeModification;
    TDonneesCommandeParametreBase* Bloc() const {
        return static_cast<TDonneesCommandeParametreBase*>(Commande());
    }

protected:
    Possede<TDonneesCommande> NouvelleCommande() override;
};

// The order that carries ACommande to the clients, of its command's class.
Possede<TCommandeModification> OrdreDeCommande(Possede<TDonneesCommande> ACommande);

// Declares the commands' classes (DeclarerCommandesModification) and the orders that carry
// them, so that a process reads them from the wire before it has made any. Again is harmless.
void DeclarerOrdresModification();

}  // namespace orv
