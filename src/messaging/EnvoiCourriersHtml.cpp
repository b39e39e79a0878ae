/*
 * Builds a batch of HTML letters, sends them through one SMTP session and sums up the outcome in a
 * result object. AjouterCourrierHtml creates the letters, the caller fills them in, and
 * EnvoyerTout dates them, opens the session, sends them in turn and empties the batch. A refused
 * letter is recorded in the result and the next one follows, whereas a failed session turns the
 * whole outcome into an error. FClientSmtp points to the client while a sending runs; it lets
 * Interrompre reach it and blocks a second sending.
 */
#include "messaging/EnvoiCourriersHtml.h"

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/FluxTexte.h"
#include "foundation/runtime/Format.h"
#include "messaging/ClientSmtp.h"
#include "messaging/ParametresInternet.h"
#include "platform/Sockets.h"

using namespace Qt::StringLiterals;

namespace orv {

// --- the result

void TResultatEnvoiCourriersHtml::AjouterEchec(const QString& AMessage, const QStringList& ADestinataires) {
    // Counts letters, not addresses: one letter to three recipients is one failure with three
    // names.
    ++FNombreEchecs;
    for (const QString& d : ADestinataires) FDestinatairesEnEchec.insert(d);
    const Ref<IResultat> erreur(static_cast<IResultat*>(Creer<TErreur>(AMessage)));
    AjouterResultat(erreur.get());
}

// Builds the text from the counts of successes and failures. With one sent and two failed, t is 3:
// a line for 1 of 3 sent, a line for 2 of 3 failed, then the addresses concerned. Without failures
// a single sentence is returned and no address is listed.
QString TResultatEnvoiCourriersHtml::GetMessage() {
    const int s = FNombreEnvoyes, f = FNombreEchecs, t = s + f;
    if (t == 0) return LoadResString(EnvoiCourriersHtml_RS_AucunEnvoye);
    if (f == 0)
        return t == 1 ? LoadResString(EnvoiCourriersHtml_RS_UnEnvoye)
                      : Format(LoadResString(EnvoiCourriersHtml_RS_TousEnvoyes), {t});
    QString r;
    if (s > 0) {
        r = s == 1 ? Format(LoadResString(EnvoiCourriersHtml_RS_UnSurEnvoye), {t})
                   : Format(LoadResString(EnvoiCourriersHtml_RS_PlusieursSurEnvoyes), {s, t});
        r += u"\r\n"_s;
        r += f == 1 ? Format(LoadResString(EnvoiCourriersHtml_RS_UnSurEchoue), {t})
                    : Format(LoadResString(EnvoiCourriersHtml_RS_PlusieursSurEchoues), {f, t});
    } else {
        r = t == 1 ? LoadResString(EnvoiCourriersHtml_RS_UnEchoue)
                   : Format(LoadResString(EnvoiCourriersHtml_RS_AucunSurEnvoye), {t});
    }
    r += u"\r\n"_s;
    if (FDestinatairesEnEchec.size() == 1) {
        r += Format(LoadResString(EnvoiCourriersHtml_RS_DestinataireConcerne),
                    {*FDestinatairesEnEchec.begin()});
    } else {
        r += LoadResString(EnvoiCourriersHtml_RS_DestinatairesConcernes);
        for (const QString& d : FDestinatairesEnEchec) r += u"\r\n\t"_s + d;
    }
    return r;
}

// --- the batch

TEnvoiCourriersHtml::TEnvoiCourriersHtml(const QString& ANomGeneriqueProduit,
                                         const QString& ANomProduitEtVersion)
    : FPartieVariable(FormatDateTime(u"yyyymmddhhnnss", Now())),
      FNomMailer(ANomProduitEtVersion),
      FSuffixeMessageId(u'.' + QString(ANomGeneriqueProduit).replace(u' ', u'_') + u'@' +
                        platform::NomMachineLocale()) {}

TEnvoiCourriersHtml::~TEnvoiCourriersHtml() = default;

std::unique_ptr<TCourrierHtml> TEnvoiCourriersHtml::CreerCourrierHtml(const QString& ASeparateur) {
    return std::make_unique<TCourrierHtml>(ASeparateur);
}

// The time is read once, so the letters of a batch carry the same date, that of the sending and
// not of their creation.
void TEnvoiCourriersHtml::DaterCourriers() {
    const QString date = TCourrierHtml::GetDateRfc822();
    for (const auto& c : FCourriers) c->DateRfc822 = date;
}

// The number of letters already present makes the separator and the identifier differ within the
// batch: the second letter gets the time stamp, then "1", then a suffix such as
// ".My_Product@host". The batch keeps ownership; the returned pointer stays valid while letters
// are added, until EnvoyerTout empties the batch.
TCourrierHtml* TEnvoiCourriersHtml::AjouterCourrierHtml() {
    const QString n = QString::number(FCourriers.size());
    std::unique_ptr<TCourrierHtml> courrier = CreerCourrierHtml(u"NouvelleSection"_s + FPartieVariable + n);
    courrier->NomMailer = FNomMailer;
    courrier->Identifiant = FPartieVariable + n + FSuffixeMessageId;
    FCourriers.push_back(std::move(courrier));
    return FCourriers.back().get();
}

TCourrierHtml* TEnvoiCourriersHtml::CourriersHtml(int AIndice) const {
    if (AIndice < 0 || AIndice >= NombreCourriersHtml()) throw ERangeError(u"Range check error"_s);
    return FCourriers[size_t(AIndice)].get();
}

void TEnvoiCourriersHtml::Interrompre() {
    // Null outside a sending, when there is nothing to interrupt.
    if (FClientSmtp) FClientSmtp->Interrompre();
}

void TEnvoiCourriersHtml::EnvoyerTout(const TypeParametresSmtp& AParametres,
                                      Ref<IAttenteRetourAsynchrone> AAttente, Ref<IResultat>& AResultat,
                                      TCustomTraceur* ATraceur) {
    // Reached again from a window message handled while the first sending waits.
    if (FClientSmtp) throw Exception(EnvoiCourriersHtml_RS_Reentrance);
    if (FCourriers.empty()) {
        AResultat = Ref<IResultat>(
            static_cast<IResultat*>(Creer<TErreur>(LoadResString(EnvoiCourriersHtml_RS_AucunAEnvoyer))));
        return;
    }
    const Ref<TResultatEnvoiCourriersHtml> resultat(Creer<TResultatEnvoiCourriersHtml>());
    // The caller's reference and resultat share one object, so the counts added below show in
    // AResultat.
    AResultat = Ref<IResultat>(static_cast<IResultat*>(resultat.get()));
    std::unique_ptr<TClientSmtp> client;
    try {
        DaterCourriers();
        client = std::make_unique<TClientSmtp>(AParametres, std::move(AAttente), ATraceur);
        // Set only once the client is built: if its constructor refuses the settings, the pointer
        // stays null.
        FClientSmtp = client.get();
        client->DebutSessionSmtp();
        for (const auto& courrier : FCourriers) {
            // Read before the archive copy is made, because that step reworks this same letter and
            // a failure must still name the original recipients.
            const QStringList destinataires = courrier->AdressesDestinataires();
            try {
                client->Envoyer(courrier->EntetesEtContenu(AParametres), destinataires);
                resultat->AjouterEnvoi();
            } catch (const Exception& e) {
                // One letter's failure never stops the batch: it is counted and named.
                resultat->AjouterEchec(e.Message(), destinataires);
                continue;
            }
            if (!AParametres.ConserverUneCopie) continue;
            QString copie;
            try {
                // The letter itself is turned into the copy, so its text and its recipients are
                // asked for again afterwards.
                courrier->CreerCopieDeSauvegarde(AParametres.AdresseDesCopies);
                copie = courrier->EntetesEtContenu(AParametres);
            } catch (const Exception& e) {
                // The copy could not be made from the letter: the letter counts as failed too.
                resultat->AjouterEchec(e.Message(), destinataires);
                continue;
            }
            try {
                client->Envoyer(copie, courrier->AdressesDestinataires());
            } catch (const Exception&) {
                // A lost archive copy is not the recipients' concern: the letter went.
            }
        }
        client->FinSessionSmtp();
    } catch (const Exception& e) {
        // The session failed (settings, connection, greeting, TLS, authentication): its
        // message is the outcome, with what was gathered so far below it.
        const Ref<IResultat> erreur(static_cast<IResultat*>(Creer<TErreur>(e.Message())));
        erreur->AjouterResultat(resultat.get());
        AResultat = erreur;
    }
    // Reached after a success and after a failure caught above. Clearing the pointer allows the
    // next sending, and emptying the list ends the life of the letters, so pointers from
    // AjouterCourrierHtml must not be used any more.
    client.reset();
    FClientSmtp = nullptr;
    FCourriers.clear();
}

// Uses the settings supplied by ObtenirParametresSmtp, a wait object of its own and no traces.
void TEnvoiCourriersHtml::EnvoyerTout(Ref<IResultat>& AResultat) {
    TypeParametresSmtp parametres;
    ObtenirParametresSmtp(parametres);
    EnvoyerTout(parametres, CreerAttenteRetourAsynchrone(), AResultat, nullptr);
}

bool TEnvoiCourriersHtml::EnvoyerUnEMailIsole(const QString& ANomGeneriqueProduit,
                                              const QString& ANomProduitEtVersion, TCustomTraceur* ATraceur,
                                              Ref<IAttenteRetourAsynchrone> AAttente,
                                              const TypeParametresSmtp& AParametres, const QString& ACorps,
                                              const QString& AObjet, const QString& ADestinataire) {
    try {
        TEnvoiCourriersHtml envoi(ANomGeneriqueProduit, ANomProduitEtVersion);
        TCourrierHtml* courrier = envoi.AjouterCourrierHtml();
        courrier->AjouterDestinataire(u'<' + ADestinataire + u'>', TCourrierHtml::TypeDestinataire::Direct);
        courrier->Titre = AObjet;
        courrier->SetContenuHtml(TCourrierHtml::DebutHTML(AObjet) +
                                 SautsDeLigneEnHtml(EchapperCaracteresXml(ACorps, false)) + u"\r\n"_s +
                                 TCourrierHtml::FinHTML());
        Ref<IResultat> resultat;
        envoi.EnvoyerTout(AParametres, std::move(AAttente), resultat, ATraceur);
        // EnvoyerTout reports a failed session through the result and not by raising, so the
        // result has to be tested.
        return resultat && !resultat->EstErreur();
    } catch (const Exception&) {
        // "Never raises": the caller learns only whether the mail went.
        return false;
    }
}

}  // namespace orv
