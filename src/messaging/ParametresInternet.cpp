/*
 * Turns SMTP settings into values a form can edit and back again, tests the SMTP server and the
 * SMS gateway, and makes sure settings are complete before use. The model keeps the port as text,
 * the delay in whole seconds and the two TLS flags as one choice; Valider checks the entries and
 * Lire rebuilds the settings from them. Valider should run before Lire, as it fills in a blank
 * port that Lire would refuse with an exception. Both tests report through a string that is empty
 * on success. ObtenirParametresSmtp loads the settings and, when they are incomplete, goes through
 * an editor registered at run time, so this code needs no window of its own.
 */
#include "messaging/ParametresInternet.h"

#include <QCoreApplication>
#include <algorithm>

#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "messaging/ClientSmtp.h"
#include "messaging/GestionnaireSMS.h"

using namespace Qt::StringLiterals;

namespace orv {

// --- the model

TModeleParametresInternet::TModeleParametresInternet(const TypeParametresSmtp& AParametres)
    : Parametres(AParametres),
      Port(QString::number(AParametres.PortIpServeur)),
      Reglette(std::clamp(int(AParametres.TimeOut / 1000), 10, 60)),
      Confirme(AParametres.Confirmes) {
    // Both flags set: the channel stays clear, as the last choice says.
    Tls = AParametres.IgnorerStartTls ? Chiffrement::NonChiffre
          : AParametres.TLSImplicite  ? Chiffrement::Implicite
                                      : Chiffrement::Explicite;
}

QString TModeleParametresInternet::LibelleDelai() const {
    return Format(LoadResString(ParametresMessagerie_RS_Secondes), {Reglette});
}

// Stops at the first failure and returns the field at fault with its message; Champ::Aucun with an
// empty text means that the entries passed.
std::pair<TModeleParametresInternet::Champ, QString> TModeleParametresInternet::Valider() {
    const auto echec = [](Champ AChamp, const TResourceString& ATexte) {
        return std::pair{AChamp, LoadResString(ATexte)};
    };
    if (Parametres.NomExpediteur.isEmpty()) return echec(Champ::Nom, ParametresInternet_RS_SansNom);
    if (Parametres.AdresseExpediteur.isEmpty())
        return echec(Champ::Adresse, ParametresInternet_RS_SansAdresse);
    if (Parametres.ConserverUneCopie && Parametres.AdresseDesCopies.isEmpty())
        return echec(Champ::AdresseCopies, ParametresInternet_RS_SansAdresseCopies);
    // Changes the model itself: a blank port becomes 25 and stays so even when a later check
    // fails.
    if (Port.trimmed().isEmpty()) Port = u"25"_s;
    if (Parametres.NomServeur.trimmed().isEmpty())
        return echec(Champ::Serveur, ParametresInternet_RS_SansServeur);
    if (!LirePort(Port)) return {Champ::Port, MessagePortInvalide(Port)};
    if (Parametres.AvecAuthentification && Parametres.Identifiant.isEmpty())
        return echec(Champ::Identifiant, ParametresInternet_RS_SansIdentifiant);
    return {Champ::Aucun, {}};
}

// Works on a copy, so the model is left as it was. The delay comes back within the slider's range:
// a loaded TimeOut of 90000 ms was clamped to 60 and returns as 60000.
TypeParametresSmtp TModeleParametresInternet::Lire() const {
    TypeParametresSmtp p = Parametres;
    p.NomServeur = p.NomServeur.trimmed();
    const std::optional<uint16_t> port = LirePort(Port);
    if (!port) throw EConvertError(MessagePortInvalide(Port));
    p.PortIpServeur = *port;
    p.TimeOut = uint32_t(Reglette) * 1000;
    // At most one of the two flags comes out true, and Explicite leaves both false. Settings
    // loaded with both set therefore return with IgnorerStartTls alone.
    p.TLSImplicite = Tls == Chiffrement::Implicite;
    p.IgnorerStartTls = Tls == Chiffrement::NonChiffre;
    p.Confirmes = Confirme;
    return p;
}

std::optional<uint16_t> TModeleParametresInternet::LirePort(const QString& ATexte) {
    const QString t = ATexte.trimmed();
    // Digits only: toUInt alone would take a sign or blanks inside.
    if (t.isEmpty() || t.size() > 5 ||
        !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // Five digits at most, so the conversion cannot overflow. The range is checked before
    // narrowing: 65536 is refused here, where a cast to 16 bits would make it 0. Leading zeros
    // pass, "00025" giving 25.
    const uint port = t.toUInt();
    if (port == 0 || port > 65535) return std::nullopt;
    return uint16_t(port);
}

QString TModeleParametresInternet::MessagePortInvalide(const QString& ATexte) {
    return Format(LoadResString(ParametresInternet_RS_PortInvalide), {ATexte.trimmed()});
}

QString TesterServeurSMS() {
    TypeEnteteSMS entete;
    entete.NoClient = QString::fromUtf16(TypeConfigurationPasserelleSMS::cNumeroClient);
    entete.NoEtablissement = u"1234567A"_s;
    entete.Produit = u"Tarquo"_s;
    try {
        const std::unique_ptr<TGestionnaireSMS> gestionnaire = CreerGestionnaireSMS();
        CodeRetourServeurSMS code = CodeRetourServeurSMS::CRSS_Erreur;
        QString texte, titre;
        // A gateway that answers but refuses (an unknown establishment, an answer without
        // its message) has not been reached as it must: the test fails with its reason.
        if (gestionnaire->GetDateEcheance(entete, code, texte, titre)) return {};
        // An empty result would read as success, so a refusal without a text gets the general
        // incident message.
        return texte.isEmpty() ? LoadResString(GestionnaireSMS_RS_Incident) : texte;
    } catch (const Exception& e) {
        // The outcome is the answer: the caller shows or journals it.
        return e.Message();
    }
}

QString ConseilsEchecSMS() {
    return Format(LoadResString(ParametresInternet_RS_SMSConseils),
                  {TPath::NomFichier(QCoreApplication::applicationFilePath())});
}

QString TesterParametresSmtp(const TypeParametresSmtp& AParametres, TCustomTraceur* ATraceur) {
    try {
        TClientSmtp client(AParametres, CreerAttenteRetourAsynchrone(), ATraceur);
        client.Tester();
        return {};
    } catch (const Exception& e) {
        // The outcome is the answer: the caller shows or journals it.
        return e.Message();
    }
}

namespace {
// Null until a window layer registers its editor; EditerParametresSmtp then informs the user and
// returns false.
TEditeurParametresSmtp g_editeur = nullptr;  // the window layer's
}  // namespace

void DefinirEditeurParametresSmtp(TEditeurParametresSmtp AEditeur) {
    g_editeur = AEditeur;
}

bool EditerParametresSmtp(TypeParametresSmtp& AParametres, TCustomTraceur* ATraceur) {
    if (g_editeur) return g_editeur(AParametres, ATraceur);
    VueModele().Informer(LoadResString(ParametresInternet_RS_Titre),
                         LoadResString(ClientSmtp_RS_ParametresIncomplets), true);
    return false;
}

// Settings are saved only after the editor returns true; a refusal raises EAbort and leaves the
// stored ones untouched. The editor's true is taken as final, since SontIncomplets is not asked
// again.
void ObtenirParametresSmtp(TypeParametresSmtp& AParametres) {
    ChargerParametresSmtp(AParametres);
    if (!AParametres.SontIncomplets()) return;
    if (!EditerParametresSmtp(AParametres, nullptr)) throw EAbort(ClientSmtp_RS_ParametresIncomplets);
    EnregistrerParametresSmtp(AParametres);
}

}  // namespace orv
