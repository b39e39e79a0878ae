// The mail settings of the dialog "Paramètres de messagerie" without its window: its texts,
// its rules (what each field shows, the validation's order, what is read back) in
// TModeleParametresInternet, the tests from this machine, and the routine every sender of
// mail calls to obtain complete settings. The dialog is in messaging/forms.
#pragma once

#include <QString>
#include <optional>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Traces.h"
#include "messaging/ParametresSmtp.h"
#include "messaging/ProfilsMessagerie.h"

// Not "Paramètres de connexion": the controller's connection tab has that title already.
ORV_RESOURCESTRING(ParametresInternet_RS_Titre, u"Paramètres de messagerie");
ORV_RESOURCESTRING(ParametresInternet_RS_EnvoiEmails, u"Envoi d'e-mails");
ORV_RESOURCESTRING(ParametresInternet_RS_ParametresUtilisateurs, u"Paramètres utilisateurs");
ORV_RESOURCESTRING(ParametresInternet_RS_Nom, u"Nom :");
ORV_RESOURCESTRING(ParametresInternet_RS_Adresse, u"Adresse de messagerie :");
ORV_RESOURCESTRING(ParametresInternet_RS_AdresseReponse, u"Adresse de réponse :");
ORV_RESOURCESTRING(ParametresInternet_RS_ConserverCopie,
                   u"Conserver une copie des e-mails envoyés dans la boite mail :");
ORV_RESOURCESTRING(ParametresInternet_RS_CopieCachee,
                   u"Masquer les adresses des destinataires des e-mails (Copie Cachée)");
ORV_RESOURCESTRING(ParametresInternet_RS_ParametresServeur, u"Paramètres du serveur de messagerie");
ORV_RESOURCESTRING(ParametresInternet_RS_Tester, u"Tester les paramètres de messagerie");
ORV_RESOURCESTRING(ParametresInternet_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(ParametresInternet_RS_Valider, u"Valider");
ORV_RESOURCESTRING(ParametresInternet_RS_RecupererProfil, u"Récupérer un profil de messagerie");
ORV_RESOURCESTRING(ParametresInternet_RS_EnvoiSMS, u"Envoi de SMS");
ORV_RESOURCESTRING(ParametresInternet_RS_TesterSMS, u"Tester l'envoi de SMS");
ORV_RESOURCESTRING(ParametresInternet_RS_SMSReussi,
                   u"La communication avec le serveur de SMS a pu être établie à partir de ce poste");
ORV_RESOURCESTRING(ParametresInternet_RS_SMSRappelIdentite,
                   u"Pour envoyer des SMS, le numéro d'identification de votre établissement doit être "
                   u"renseigné dans Paramètres > Etablissement > Identité.");
ORV_RESOURCESTRING(ParametresInternet_RS_SMSImpossible, u"L'envoi de SMS est impossible");
ORV_RESOURCESTRING(
    ParametresInternet_RS_SMSConseils,
    u"- Si vous utilisez un proxy, vérifiez que ce dernier est bien déclaré dans les paramètres internet de "
    u"windows.\r\n  Allez dans « Panneau de configuration > Options internet > Connexion > Paramètres réseau "
    u"».\r\n\r\n- Vérifiez que votre anti-virus ne bloque pas le processus %0:s.\r\n\r\n- Vérifiez que le "
    u"pare-feu de votre ordinateur autorise le processus %0:s à utiliser le port http (80).\r\n\r\n- Le cas "
    u"échéant, vérifiez que le pare-feu de votre réseau ne filtre pas ce qui transite par le port http "
    u"(80).");
ORV_RESOURCESTRING(ParametresMessagerie_RS_Smtp, u"Courrier sortant (SMTP) :");
ORV_RESOURCESTRING(ParametresMessagerie_RS_Port, u"Numéro de port du courrier sortant (SMTP) :");
ORV_RESOURCESTRING(ParametresMessagerie_RS_Delai, u"Délai d'attente du serveur :");
ORV_RESOURCESTRING(ParametresMessagerie_RS_Secondes, u"%d secondes");
ORV_RESOURCESTRING(ParametresMessagerie_RS_Authentification, u"Mon serveur requiert une authentification");
ORV_RESOURCESTRING(ParametresMessagerie_RS_Compte, u"Nom de compte :");
ORV_RESOURCESTRING(ParametresMessagerie_RS_MotDePasse, u"Mot de passe :");
ORV_RESOURCESTRING(ParametresMessagerie_RS_Chiffrement, u"Chiffrement de la communication avec TLS (SSL)");
ORV_RESOURCESTRING(ParametresMessagerie_RS_TlsImplicite, u"Communication chiffrée dès la connexion");
ORV_RESOURCESTRING(ParametresMessagerie_RS_TlsExplicite,
                   u"Communication chiffrée sur demande du serveur (commande STARTTLS)");
ORV_RESOURCESTRING(ParametresMessagerie_RS_NonChiffre, u"Communication non chiffrée");
ORV_RESOURCESTRING(ParametresInternet_RS_SansNom, u"Vous devez spécifier le nom de l'expéditeur.");
ORV_RESOURCESTRING(ParametresInternet_RS_SansAdresse,
                   u"Vous devez spécifier l'adresse électronique de l'expéditeur.");
ORV_RESOURCESTRING(ParametresInternet_RS_SansAdresseCopies,
                   u"Vous devez spécifier l'adresse électronique de destination des copies.");
ORV_RESOURCESTRING(ParametresInternet_RS_SansServeur,
                   u"Vous devez spécifier le nom ou l'adresse IP du serveur de messagerie.");
ORV_RESOURCESTRING(ParametresInternet_RS_PortInvalide,
                   u"'%s' n'est pas un numéro de port valide : donnez un nombre de 1 à 65535.");
ORV_RESOURCESTRING(ParametresInternet_RS_SansIdentifiant,
                   u"Vous devez spécifier un identifiant pour la connexion au serveur de messagerie.");
ORV_RESOURCESTRING(ParametresInternet_RS_TestReussi,
                   u"La connexion avec le serveur de messagerie a pu être établie à partir de ce poste.");
ORV_RESOURCESTRING(ParametresInternet_RS_TestEchoue, u"La connexion avec le serveur de messagerie a échoué");

namespace orv {

// What the dialog holds, as its fields show it.
class TModeleParametresInternet {
public:
    enum class Chiffrement { Implicite, Explicite, NonChiffre };
    enum class Champ { Aucun, Nom, Adresse, AdresseCopies, Serveur, Port, Identifiant };

    TModeleParametresInternet() = default;
    explicit TModeleParametresInternet(const TypeParametresSmtp& AParametres);

    TypeParametresSmtp Parametres;  // the texts and boxes, as typed
    QString Port;                   // as typed
    int Reglette = 10;              // seconds, 10 to 60
    Chiffrement Tls = Chiffrement::Explicite;
    bool Confirme = false;

    QString LibelleDelai() const;
    // The first failure in the dialog's order, with the field to focus; an empty port
    // becomes 25 first. A port that the settings cannot hold (no number, 0, past 65535) is
    // refused here, so that reading the dialog never fails once validated.
    std::pair<Champ, QString> Valider();
    // The settings the dialog shows. Raises EConvertError with the port's message when the
    // port is no number from 1 to 65535.
    TypeParametresSmtp Lire() const;
    // The port's value when the text is a decimal number from 1 to 65535, blanks around.
    static std::optional<uint16_t> LirePort(const QString& ATexte);
    // The message for a port that LirePort refuses.
    static QString MessagePortInvalide(const QString& ATexte);
};

// Runs the settings' test (the session's opening and "MAIL FROM") and answers its outcome:
// empty on success, else the failure's message. Journals nothing.
QString TesterParametresSmtp(const TypeParametresSmtp& AParametres, TCustomTraceur* ATraceur);

// The SMS test: the due-date request to the gateway of the configured version, with the
// test establishment's header. Empty when the gateway accepted it; else the exception's
// message, or the reason the gateway's answer gives for refusing. Shows nothing.
QString TesterServeurSMS();
// The advice shown when the SMS test failed, naming this program.
QString ConseilsEchecSMS();

// The settings dialog, which the window layer installs once at start-up: shows AParametres
// and, on "Valider", replaces them with its content: true.
using TEditeurParametresSmtp = bool (*)(TypeParametresSmtp& AParametres, TCustomTraceur* ATraceur);
// Installs AEditeur (nil: none, as in service mode).
void DefinirEditeurParametresSmtp(TEditeurParametresSmtp AEditeur);
// The installed dialog over AParametres. Without one nobody can complete them: false, and
// the incomplete settings are told to the model's view (journaled without a window).
bool EditerParametresSmtp(TypeParametresSmtp& AParametres, TCustomTraceur* ATraceur);

// Complete settings for a sender: the stored ones, else the dialog's (saved once
// validated). A cancelled or missing dialog raises EAbort "Les paramètres d'envoi des
// e-mails sont incomplets.".
void ObtenirParametresSmtp(TypeParametresSmtp& AParametres);

}  // namespace orv
