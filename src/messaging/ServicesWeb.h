// The maker's web service of information and updates, as the program calls it: one SOAP
// operation taking a request document as text and answering a document as text. The
// service's addresses and the request tokens are settings ("Session" values), with the
// defaults below; the tokens only identify the program to the service, they are no
// secret. Answers are read through LireDocumentXml (no DTD, no entity, its size cap).
#pragma once

#include <QString>

#include "foundation/application/ClientHttp.h"
#include "foundation/runtime/Exception.h"

namespace orv {

ORV_RESOURCESTRING(ServicesWeb_RS_ReponseInvalide,
                   u"La réponse du service web n'est pas valide (statut %s).");

// The server's SOAP fault; its message is the fault's text.
ORV_DECLARE_EXCEPTION(ESoapFault, Exception);

class TServicesWeb {
public:
    TServicesWeb() = delete;
    // The feed's endpoint ("URL Infos Dynamiques") and the update's ("URL Mise A Jour").
    static QString UrlInfosDynamiques();
    static QString UrlMiseAJour();
    // The tokens the service expects ("Jeton Infos Dynamiques", "Jeton Mise A Jour").
    static QString JetonInfosDynamiques();
    static QString JetonMiseAJour();
    // The maker's web host, named in the texts and resolved by the connection check.
    static QString HoteEditeur();
    // The maker's site the connection diagnosis reaches ("Site Editeur"), and the PEM
    // bundle of authorities its https answers are verified with ("Autorites Editeur";
    // empty: the system's store).
    static QString SiteEditeur();
    static QString AutoritesEditeur();

    // Posts the operation with ADemande as its request text to AUrl and answers the
    // answer's Reponse text (empty when it holds none). With a wait object the request
    // runs while the caller's loop goes on. Raises EExceptionWinhttp for the transport,
    // ESoapFault for a fault of the service, Exception for an answer that is no SOAP answer.
    static QString Appeler(const QString& AUrl, const QString& AOperation, const QString& ADemande,
                           const Ref<IAttenteRetourAsynchrone>& AAttente = {});
    // The SOAP request of an operation, and the Reponse text of its answer (as Appeler).
    static QByteArray Enveloppe(const QString& AOperation, const QString& ADemande);
    static QString LireReponse(const QByteArray& AEnveloppe, const QString& AStatut);
};

}  // namespace orv
