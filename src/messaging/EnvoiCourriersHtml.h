// How the server sends e-mail: a batch of HTML letters sent through one SMTP session, each
// kept as an archive copy when the settings ask for it, with one result that counts the
// letters sent and failed and names the recipients that could not be served.
#pragma once

#include <QString>
#include <memory>
#include <set>
#include <vector>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/runtime/Traces.h"
#include "foundation/types/Resultat.h"
#include "messaging/Mime.h"
#include "messaging/ParametresSmtp.h"

namespace orv {

ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_Reentrance, u"Erreur interne (réentrance)");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_AucunAEnvoyer, u"Il n'y a aucun courrier électronique à envoyer.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_AucunEnvoye, u"Aucun courrier électronique n'a été envoyé");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_UnEnvoye, u"Le courrier électronique a été envoyé avec succès.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_TousEnvoyes,
                   u"Les %d courriers électroniques ont été envoyés avec succès.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_UnSurEnvoye,
                   u"Un courrier électronique sur %d a été envoyé avec succès.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_PlusieursSurEnvoyes,
                   u"%0:d courriers électroniques sur %1:d ont été envoyés avec succès.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_UnSurEchoue,
                   u"Un courrier électronique sur %d n'a pas pu être envoyé.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_PlusieursSurEchoues,
                   u"%0:d courriers électroniques sur %1:d n'ont pas pu être envoyés.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_UnEchoue, u"Le courrier électronique n'a pas pu être envoyé.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_AucunSurEnvoye,
                   u"Aucun courrier électronique sur %d n'a pu être envoyé.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_DestinataireConcerne, u"Le destinataire concerné est %s.");
ORV_RESOURCESTRING(EnvoiCourriersHtml_RS_DestinatairesConcernes, u"Les destinataires concernés sont :");

class TClientSmtp;

// Letters sent and failed; an error as soon as one failed. Each failure is also a
// sub-result carrying its message.
class TResultatEnvoiCourriersHtml : public TResultat {
    ORV_CLASSE(TResultatEnvoiCourriersHtml, TResultat)
public:
    TResultatEnvoiCourriersHtml() = default;
    void AjouterEnvoi() { ++FNombreEnvoyes; }
    void AjouterEchec(const QString& AMessage, const QStringList& ADestinataires);
    int NombreEnvoyes() const { return FNombreEnvoyes; }
    int NombreEchecs() const { return FNombreEchecs; }
    QString GetMessage() override;
    bool EstErreur() override { return FNombreEchecs > 0; }

private:
    int FNombreEnvoyes = 0;
    int FNombreEchecs = 0;
    std::set<QString> FDestinatairesEnEchec;
};

class TEnvoiCourriersHtml {
public:
    TEnvoiCourriersHtml(const QString& ANomGeneriqueProduit, const QString& ANomProduitEtVersion);
    virtual ~TEnvoiCourriersHtml();
    TEnvoiCourriersHtml(const TEnvoiCourriersHtml&) = delete;
    TEnvoiCourriersHtml& operator=(const TEnvoiCourriersHtml&) = delete;

    // A new letter, owned by the batch until it is sent, for the caller to fill.
    TCourrierHtml* AjouterCourrierHtml();
    int NombreCourriersHtml() const { return int(FCourriers.size()); }
    // Raises ERangeError outside the batch.
    TCourrierHtml* CourriersHtml(int AIndice) const;

    // Sends every letter in one session; the batch is empty afterwards. Raises only for
    // re-entrance: every other failure is in the result. AAttente and ATraceur may be null.
    void EnvoyerTout(const TypeParametresSmtp& AParametres, Ref<IAttenteRetourAsynchrone> AAttente,
                     Ref<IResultat>& AResultat, TCustomTraceur* ATraceur);
    // With the settings a sender obtains (the dialog when they are incomplete; EAbort when
    // it is cancelled) and a new wait object.
    void EnvoyerTout(Ref<IResultat>& AResultat);
    // Stops the sending in progress at its next check; nothing otherwise.
    void Interrompre();

    // One letter of ACorps (plain text, its line breaks kept) to one address. True when
    // the sending's result is no error; never raises.
    static bool EnvoyerUnEMailIsole(const QString& ANomGeneriqueProduit, const QString& ANomProduitEtVersion,
                                    TCustomTraceur* ATraceur, Ref<IAttenteRetourAsynchrone> AAttente,
                                    const TypeParametresSmtp& AParametres, const QString& ACorps,
                                    const QString& AObjet, const QString& ADestinataire);

protected:
    virtual std::unique_ptr<TCourrierHtml> CreerCourrierHtml(const QString& ASeparateur);
    virtual void DaterCourriers();

private:
    std::vector<std::unique_ptr<TCourrierHtml>> FCourriers;
    QString FPartieVariable;
    QString FNomMailer;
    QString FSuffixeMessageId;
    TClientSmtp* FClientSmtp = nullptr;
};

}  // namespace orv
