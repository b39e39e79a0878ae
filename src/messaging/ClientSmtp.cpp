/*
 * Runs an SMTP dialogue as a blocking sequence of commands on top of an event-driven socket. Each
 * command goes through EnvoyerCommande, which encrypts it if a TLS session exists, writes it out
 * and reads the reply; the caller then compares the reply code. When the socket has nothing to
 * give or take, the loops call AttendreDonnees, which sleeps until an event, the timer or an
 * interruption wakes it, and then they try again. Socket events therefore only set flags or gather
 * error texts, and the waiting code raises them. A session runs DebutSessionSmtp, Envoyer once per
 * message, then FinSessionSmtp.
 */
#include "messaging/ClientSmtp.h"

#include "foundation/runtime/MessageSimple.h"
#include "messaging/Mime.h"
#include "platform/CodePage.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Limit of a single read, not of a reply: the reading loops append piece after piece until the
// reply is whole.
constexpr int64_t cTailleReception = 65536;
constexpr int cBoutonsOKAnnuler = 12;

// A reply is whole once its last line is a final one: three digits and a blank (or
// nothing). A last line that is no reply line at all ends it too, for the check to refuse.
bool ReponseComplete(QByteArrayView ATexte) {
    // A read can stop in the middle of a line, so nothing is judged before the closing CR LF has
    // come.
    if (ATexte.size() < 2 || !ATexte.endsWith("\r\n")) return false;
    const qsizetype debut = ATexte.size() > 2 ? ATexte.first(ATexte.size() - 2).lastIndexOf("\r\n") + 2 : 0;
    const QByteArrayView ligne = ATexte.sliced(debut, ATexte.size() - 2 - debut);
    const bool chiffres = ligne.size() >= 3 && std::isdigit(uchar(ligne[0])) &&
                          std::isdigit(uchar(ligne[1])) && std::isdigit(uchar(ligne[2]));
    return !chiffres || ligne.size() == 3 || ligne[3] == ' ';
}

// 7-bit ASCII, "?" for anything else.
QByteArray EnAscii(const QString& ATexte) {
    QByteArray r(ATexte.size(), Qt::Uninitialized);
    char* o = r.data();
    for (QChar c : ATexte) *o++ = c.unicode() < 128 ? char(c.unicode()) : '?';
    return r;
}

// The reply must begin with the expected code: "250 OK" passes for "250", while "550 No such user"
// raises with the server's own text in the message. An empty reply is refused too, as it does not
// begin with the code.
void Verifier(const QString& AReponse, const char* ACode, bool ANonVide = false) {
    if (!AReponse.startsWith(QLatin1String(ACode)) || (ANonVide && AReponse.isEmpty()))
        throw Exception(ClientSmtp_RS_EchecEchange, {AReponse});
}

QString Base64Ansi(const QString& ATexte) {
    QByteArray b64 = TObjetMime::EncoderEnBase64(TEncoding::ANSI()->GetBytes(ATexte));
    // EnvoyerCommande adds the line end itself; a second one left by the encoder would reach the
    // server as an extra, empty answer.
    if (b64.endsWith("\r\n")) b64.chop(2);
    return QString::fromLatin1(b64);
}

// An envelope address is one line of the dialogue: it must not carry another.
void VerifierAdresse(const QString& AAdresse) {
    for (QChar c : AAdresse)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            throw Exception(ClientSmtp_RS_AdresseInterdite, {AAdresse});
}

}  // namespace

bool EstAdresseInterne(const QString& AAdresse) {
    // A plain substring search without regard to case. One marker starts with the at sign and
    // matches the domain itself, the other starts with a dot and matches its subdomains; both end
    // with a dot, which leaves the top-level domain open.
    for (const char16_t* marqueur : cMarqueursDomainesInternes)
        if (AAdresse.contains(QStringView(marqueur), Qt::CaseInsensitive)) return true;
    return false;
}

Exception CreerExceptionTLS(const platform::ErreurTls& AErreur) {
    // A missing client certificate gets its own message, which names the authorities, because the
    // user can act on that; other failures show the code and the text of the TLS layer.
    if (AErreur.CertificatClientManquant)
        return Exception(LoadResString(SessionTLS_RS_CertificatClient) + AErreur.Autorites);
    return Exception(SessionTLS_RS_Echec, {int64_t(AErreur.Code), AErreur.Texte});
}

TClientSmtp::TClientSmtp(const TypeParametresSmtp& AParametres, Ref<IAttenteRetourAsynchrone> AAttente,
                         TCustomTraceur* ATraceur)
    : FTraceur(ATraceur),
      FParametres(AParametres),
      FSocket(std::make_unique<platform::SocketTcp>()),
      FAttente(AAttente ? std::move(AAttente) : CreerAttenteRetourAsynchrone()) {
    FSessionTLS.SetOptions({FParametres.FichierAutoriteTls, FParametres.FichierCertificatClient});
    IAttenteRetourAsynchrone* attente = FAttente.get();
    // The events carry no data to the waiting code. They only end the current wait, after which
    // the loops call the socket again to learn what changed.
    FSocket->OnConnecte = [attente] { attente->Reveiller(); };
    FSocket->OnLecture = [attente] { attente->Reveiller(); };
    FSocket->OnEcriture = [attente] { attente->Reveiller(); };
    FSocket->OnDeconnecte = [this, attente] {
        FFerme = true;
        attente->Reveiller();
    };
    // Errors are kept as text, one per line, instead of being thrown inside the event handler;
    // AttendreDonnees raises them from the method that is waiting.
    FSocket->OnErreur = [this](platform::EvenementErreurSocket, int& ACode) {
        if (!FErreursSocket.isEmpty()) FErreursSocket += u"\r\n"_s;
        FErreursSocket += Format(LoadResString(ClientSmtp_RS_ErreurSocket), {ACode});
        ACode = 0;
    };
    if (FParametres.SontIncomplets()) throw Exception(ClientSmtp_RS_ParametresIncomplets);
}

TClientSmtp::~TClientSmtp() = default;

void TClientSmtp::Tracer(const QString& ATexte) const {
    if (FTraceur) FTraceur->TracerChaine(ATexte);
}

// FInterrompu is never set back to false, so after an interruption each later command stops here
// before a byte is sent. Sending again takes a new client.
void TClientSmtp::VerifierInterruption() const {
    if (FInterrompu) throw EAbort(ClientSmtp_RS_EnvoiInterrompu);
}

// Checks both the result of a TLS call and the state of the session. Passing true checks the state
// alone, for calls that return data instead of a success flag.
void TClientSmtp::VerifierTls(bool AOk) {
    if (!AOk || FSessionTLS.Etat() == platform::EtatSessionTls::Erreur)
        throw CreerExceptionTLS(FSessionTLS.DerniereErreur());
}

// Fires once and raises nothing itself: the woken loop tries the socket one last time, and its
// next call to AttendreDonnees finds the time used up and throws.
void TClientSmtp::Tick(IMinuterie& AMinuterie) {
    AMinuterie.SetActif(false);
    FAttente->Reveiller();
}

// The flag is set before the wait is broken, so that the woken loop finds it at its next
// VerifierInterruption.
void TClientSmtp::Interrompre() {
    FInterrompu = true;
    FAttente->Interrompre();
}

// Performs one wait step and promises no data on return, so callers must loop. ADebut is started
// by the caller and shared by its successive steps: the time limit covers the whole reply or
// write, and a server that sends a few bytes now and then does not extend it.
void TClientSmtp::AttendreDonnees(const QElapsedTimer& ADebut) {
    const auto leverErreurs = [this] {
        if (FErreursSocket.isEmpty()) return;
        const QString erreurs = FErreursSocket;
        // Cleared before the throw, or the next wait would raise the same old error again.
        FErreursSocket.clear();
        throw Exception(erreurs);
    };
    // An error already reported would otherwise wait for an event that never comes.
    leverErreurs();
    // A TimeOut of zero means no limit: no timer is set and only an event or an interruption ends
    // the wait.
    if (FParametres.TimeOut != 0) {
        const int64_t reste = int64_t(FParametres.TimeOut) - ADebut.elapsed();
        if (reste < 0) throw Exception(ClientSmtp_RS_DelaiDepasse);
        // Precise: a wake-up before the time is up would only wait again.
        if (!FReveil) FReveil = MinuteriesSysteme().CreerMinuterie(0, *this, TPrecisionMinuterie::Precise);
        // The extra millisecond makes sure the limit is really passed on waking. With a TimeOut of
        // 30000 and 12000 elapsed, reste is 18000 and the timer runs 18001; the next step then
        // finds at least 30001 elapsed, a negative reste, and throws.
        FReveil->SetIntervalle(int32_t(reste) + 1);
        FReveil->SetActif(true);
    }
    FAttente->Attendre();
    if (FReveil) FReveil->SetActif(false);
    // Raises what OnErreur gathered during the wait itself.
    leverErreurs();
}

QByteArray TClientSmtp::Recevoir() {
    QByteArray tampon(cTailleReception, Qt::Uninitialized);
    int code = 0;
    const int64_t n = FSocket->Recevoir(tampon.data(), tampon.size(), code);
    // Data is looked at before FFerme, so bytes the peer sent just before closing are still
    // delivered; the closure is reported once a read brings nothing more.
    if (n > 0) {
        tampon.truncate(n);
        return tampon;
    }
    // Nothing now (the socket answers 0 when it would block); the end of the stream comes
    // as the socket's end-of-link event.
    if (FFerme) throw Exception(ClientSmtp_RS_BufferNul);
    if (n < 0) throw Exception(ClientSmtp_RS_ErreurSocket, {code});
    return {};
}

// Returns only when the whole buffer has been accepted by the socket. A partial write advances
// fait and tries again at once; a socket that would block leads to a wait, bounded by one time
// limit for the entire buffer.
void TClientSmtp::EnvoyerOctets(const QByteArray& AOctets) {
    QElapsedTimer debut;
    debut.start();
    for (qsizetype fait = 0; fait < AOctets.size();) {
        VerifierInterruption();
        int code = 0;
        const int64_t n = FSocket->Envoyer(AOctets.constData() + fait, AOctets.size() - fait, code);
        if (n < 0 && code != platform::cSocketErreurBloquerait)
            throw Exception(ClientSmtp_RS_ErreurSocket, {code});
        if (n > 0) {
            fait += n;
            continue;
        }
        if (FFerme) throw Exception(ClientSmtp_RS_BufferNul);
        AttendreDonnees(debut);
    }
    // Added once the whole buffer has gone. Over TLS the callers pass encrypted bytes, so those
    // are what is added.
    FOctetsEnvoyes += AOctets.size();
}

QString TClientSmtp::EnvoyerCommande(const QString& ALigne, bool AMasquer) {
    VerifierInterruption();
    const QString ligne = ALigne + u"\r\n"_s;
    // Credentials never reach the traces.
    Tracer(u">> "_s + (AMasquer ? u"********\r\n"_s : ligne));
    // Message bodies pass here as well as commands, so they must already be encoded in 7 bits: an
    // accented letter left in the text would arrive as "?".
    const QByteArray octets = EnAscii(ligne);
    if (FSessionTLS.Etat() == platform::EtatSessionTls::NonInitialisee) {
        EnvoyerOctets(octets);
    } else {
        QByteArray chiffre;
        VerifierTls(FSessionTLS.ChiffrerDonnees(octets, chiffre));
        Tracer(Format(u"  [TLS] >> %d octets", {int64_t(chiffre.size())}));
        EnvoyerOctets(chiffre);
        // EchangerTLS returns as soon as the session is outside an exchange. Without this
        // announcement it could come back with an empty text before the server has answered.
        FSessionTLS.UnMessageDoitArriver();
    }
    return RecevoirReponse();
}

QString TClientSmtp::RecevoirReponse() {
    if (FSessionTLS.Etat() == platform::EtatSessionTls::NonInitialisee) return RecevoirReponseEnClair();
    return EchangerTLS();
}

// Collects reads until ReponseComplete accepts the text. If the link ends in the middle of a
// reply, Recevoir throws and the partial text is dropped.
QString TClientSmtp::RecevoirReponseEnClair() {
    QElapsedTimer debut;
    debut.start();
    QByteArray reponse;
    while (!ReponseComplete(reponse)) {
        VerifierInterruption();
        const QByteArray recu = Recevoir();
        if (recu.isEmpty())
            AttendreDonnees(debut);
        else
            reponse += recu;
    }
    // Latin-1 maps each byte to one character, so decoding cannot fail whatever the server sends.
    const QString texte = QString::fromLatin1(reponse);
    Tracer(u"<< "_s + texte);
    return texte;
}

// Drives the TLS session until it reports that no exchange is under way; handshake, replies and
// closing all use this loop. The session's state picks the next step: send what it prepared, feed
// it what the socket received, or collect decrypted text. The result may be empty, for instance
// when a handshake brought no application data.
QString TClientSmtp::EchangerTLS() {
    using platform::EtatEchangeTls;
    QElapsedTimer debut;
    debut.start();
    QByteArray reponse;
    try {
        for (bool fini = false; !fini;) {
            VerifierInterruption();
            switch (FSessionTLS.EtatEchange()) {
                case EtatEchangeTls::HorsEchange:
                    fini = true;
                    break;
                case EtatEchangeTls::PreteAEnvoyer: {
                    const QByteArray octets = FSessionTLS.DonneesChiffreesAEnvoyer();
                    // The call above returns bytes and no success flag, so a failure shows only in
                    // the session's state.
                    VerifierTls(true);
                    Tracer(Format(u"  [TLS] >> %d octets", {int64_t(octets.size())}));
                    EnvoyerOctets(octets);
                    break;
                }
                case EtatEchangeTls::AttenteDonnees: {
                    const QByteArray recu = Recevoir();
                    if (recu.isEmpty()) {
                        AttendreDonnees(debut);
                        break;
                    }
                    Tracer(Format(u"  [TLS] << %d octets", {int64_t(recu.size())}));
                    VerifierTls(FSessionTLS.TraiterDonneesChiffreesRecues(recu));
                    break;
                }
                case EtatEchangeTls::DonneesRecues:
                    reponse += FSessionTLS.DonneesRecuesDechiffrees();
                    // A TLS record need not hold a whole reply; the session is told to expect
                    // another message, which keeps the loop running.
                    if (!ReponseComplete(reponse)) FSessionTLS.UnMessageDoitArriver();
                    break;
            }
        }
    } catch (const Exception&) {
        // The session cannot go on after a failed exchange; the caller hears why.
        FSessionTLS.Abandonner();
        throw;
    }
    const QString texte = QString::fromLatin1(reponse);
    if (!texte.isEmpty()) Tracer(u"<< "_s + texte);
    return texte;
}

// Returns any text that was decrypted along with the handshake. With implicit TLS this can already
// be the server's greeting, and Connecter uses it as such.
QString TClientSmtp::DebutTLS() {
    Tracer(u"(Négociation TLS)"_s);
    VerifierTls(FSessionTLS.Initialiser(FParametres.NomServeur));
    const QString r = EchangerTLS();
    Tracer(u"Info TLS : "_s + FSessionTLS.InfoTLS());
    return r;
}

// Finaliser starts the closing of the TLS session, and EchangerTLS then carries out the exchange
// it calls for.
QString TClientSmtp::FinTLS() {
    Tracer(u"(Fin TLS)"_s);
    VerifierTls(FSessionTLS.Finaliser());
    return EchangerTLS();
}

QString TClientSmtp::Connecter() {
    FFerme = false;
    int code = 0;
    if (!FSocket->Connecter(FParametres.NomServeur, FParametres.PortIpServeur, code))
        throw Exception(ClientSmtp_RS_ErreurSocket, {code});
    QElapsedTimer debut;
    debut.start();
    // The connection request returns before the link is up, so its completion is awaited here
    // under the same time limit as a reply.
    while (!FSocket->EstConnecte()) {
        VerifierInterruption();
        // If an error text exists, the throw is left to AttendreDonnees, whose message says more
        // than the bare closure.
        if (FFerme && FErreursSocket.isEmpty()) throw Exception(ClientSmtp_RS_BufferNul);
        AttendreDonnees(debut);
    }
    QString reponse;
    if (FParametres.TLSImplicite) {
        reponse = DebutTLS();
        // No greeting came with the handshake, so it is still to be read, and the session must be
        // told to expect it.
        if (reponse.isEmpty()) {
            FSessionTLS.UnMessageDoitArriver();
            reponse = RecevoirReponse();
        }
    } else {
        reponse = RecevoirReponse();
    }
    Verifier(reponse, "220");
    // A relay's banner comes before the server's.
    if (reponse.toLower().contains(u"proxy"_s)) {
        if (FSessionTLS.Etat() != platform::EtatSessionTls::NonInitialisee)
            FSessionTLS.UnMessageDoitArriver();
        reponse = RecevoirReponse();
        Verifier(reponse, "220");
    }
    // Taken from the last banner read, so behind a relay it describes the server and not the
    // relay. It decides between EHLO and HELO.
    FESmtp = reponse.contains(u"ESMTP"_s);
    return reponse;
}

QString TClientSmtp::EnvoyerEhlo() {
    QString hote = platform::NomMachineLocale();
    if (hote.isEmpty()) hote = u"localhost"_s;
    // HELO brings no list of extensions, so on this path STARTTLS is normally not found and
    // DebutSessionSmtp stays in clear, or refuses if TLS is required.
    if (!FESmtp) {
        const QString r = EnvoyerCommande(u"HELO "_s + hote);
        Verifier(r, "250");
        return r;
    }
    QString r = EnvoyerCommande(u"EHLO "_s + hote);
    Verifier(r, "250");
    // DebutSessionSmtp searches this text for STARTTLS, so lines are added until the closing "250
    // " is there. The code was checked before the loop: a refusal would never contain "250 " and
    // would keep it waiting.
    while (!r.contains(u"250 "_s)) {
        if (FSessionTLS.Etat() != platform::EtatSessionTls::NonInitialisee)
            FSessionTLS.UnMessageDoitArriver();
        r += RecevoirReponse();
    }
    return r;
}

// Once the server has answered "220" it expects a TLS handshake, so DebutTLS must come next,
// before any other command.
QString TClientSmtp::EnvoyerStartTls() {
    const QString r = EnvoyerCommande(u"STARTTLS"_s);
    Verifier(r, "220");
    return r;
}

QString TClientSmtp::EnvoyerAuthLogin() {
    // The password goes base64-encoded, which is clear text: only over TLS unless allowed.
    if (FSessionTLS.Etat() != platform::EtatSessionTls::Initialisee &&
        !FParametres.AuthentificationEnClairPermise)
        throw Exception(ClientSmtp_RS_AuthentificationEnClair);
    const QString r = EnvoyerCommande(u"AUTH LOGIN"_s);
    Verifier(r, "334", true);
    return r;
}

QString TClientSmtp::EnvoyerIdentifiantBase64() {
    const QString r = EnvoyerCommande(Base64Ansi(FParametres.Identifiant), true);
    Verifier(r, "334", true);
    return r;
}

QString TClientSmtp::EnvoyerMotDePasseBase64() {
    const QString r = EnvoyerCommande(Base64Ansi(FParametres.MotDePasse), true);
    Verifier(r, "235", true);
    return r;
}

QString TClientSmtp::EnvoyerMailFrom() {
    VerifierAdresse(FParametres.AdresseExpediteur);
    const QString r = EnvoyerCommande(u"MAIL FROM: <"_s + FParametres.AdresseExpediteur + u'>');
    Verifier(r, "250");
    return r;
}

QString TClientSmtp::EnvoyerRcptTo(const QString& ADestinataire) {
    VerifierAdresse(ADestinataire);
    const QString r = EnvoyerCommande(u"RCPT TO: <"_s + ADestinataire + u'>');
    // "251" (forwarded) is a success as much as "250".
    if (!r.startsWith(u"251"_s)) Verifier(r, "250");
    return r;
}

QString TClientSmtp::EnvoyerData() {
    const QString r = EnvoyerCommande(u"DATA"_s);
    Verifier(r, "354");
    return r;
}

// Doubles the dot at the start of a line, because a dot alone on a line ends the message.
// "A\r\n.B\r\n" becomes "A\r\n..B\r\n." and EnvoyerCommande adds the last "\r\n". ADonnees must
// end with CR LF, or the final dot would stick to the last line of text and the server would go on
// waiting.
QString TClientSmtp::EnvoyerDonnees(const QString& ADonnees) {
    QString donnees = ADonnees;
    donnees.replace(u"\r\n."_s, u"\r\n.."_s);
    donnees += u'.';
    const QString r = EnvoyerCommande(donnees);
    Verifier(r, "250");
    return r;
}

// The reply is returned without a check of its code, so only a failed exchange raises here.
QString TClientSmtp::EnvoyerRSet() {
    return EnvoyerCommande(u"RSET"_s);
}

QString TClientSmtp::EnvoyerQuit() {
    const QString r = EnvoyerCommande(u"QUIT"_s);
    Verifier(r, "221");
    return r;
}

void TClientSmtp::DebutSessionSmtp() {
    try {
        Connecter();
        QString texte = EnvoyerEhlo();
        if (!FParametres.IgnorerStartTls && texte.contains(u"STARTTLS"_s) &&
            FSessionTLS.Etat() == platform::EtatSessionTls::NonInitialisee) {
            EnvoyerStartTls();
            DebutTLS();
            // The greeting is repeated because the server forgets the earlier one when TLS starts,
            // and may offer other extensions, such as AUTH, on the encrypted link.
            texte = EnvoyerEhlo();
        }
        // Tested before authentication, so no credentials leave when TLS is required but was not
        // offered, or was skipped through IgnorerStartTls.
        if (FParametres.ExigerTls && FSessionTLS.Etat() != platform::EtatSessionTls::Initialisee)
            throw Exception(LoadResString(ClientSmtp_RS_TlsExige));
        if (FParametres.AvecAuthentification) {
            // The order is fixed by the dialogue: the first "334" asks for the identifier, the
            // second for the password, and "235" accepts both.
            EnvoyerAuthLogin();
            EnvoyerIdentifiantBase64();
            EnvoyerMotDePasseBase64();
        }
    } catch (const Exception& e) {
        // Traced for the dialogue's log, then the caller hears it.
        Tracer(u"Exception : "_s + e.Message());
        throw;
    }
}

void TClientSmtp::Envoyer(const QString& ADonnees, const QStringList& ADestinatairesDemandes) {
    QStringList ADestinataires;
    const bool interne = EstAdresseInterne(FParametres.AdresseExpediteur);
    for (const QString& d : ADestinatairesDemandes) {
        // Only OK keeps it; without a person to answer, the default drops it.
        if (interne && !EstAdresseInterne(d) &&
            MessageSimple(true, Format(LoadResString(ClientSmtp_RS_ConfirmerHorsDomaine), {d}),
                          LoadResString(ClientSmtp_RS_TitreMessageInterne), MS_Question,
                          cBoutonsOKAnnuler) != MS_ReponseOK)
            continue;
        ADestinataires << d;
    }
    // Reached also when each recipient was declined above. No command has been sent yet, so the
    // session is untouched.
    if (ADestinataires.isEmpty()) throw Exception(ClientSmtp_RS_SansDestinataire);
    try {
        const bool reinitialiser = FReinitialisationNecessaire;
        // Set before the first command, so a message that fails halfway still makes the next one
        // begin with RSET. The first message of a session finds false and sends none.
        FReinitialisationNecessaire = true;
        if (reinitialiser) EnvoyerRSet();
        EnvoyerMailFrom();
        // One refused recipient raises and gives up the message for all of them, which is why the
        // error below lists the whole set.
        for (const QString& d : ADestinataires) EnvoyerRcptTo(d);
        EnvoyerData();
        EnvoyerDonnees(ADonnees);
    } catch (Exception& e) {
        // The message names who did not get the letter; the session goes on.
        QString prefixe;
        if (ADestinataires.size() == 1) {
            prefixe = Format(LoadResString(ClientSmtp_RS_NonDelivre), {ADestinataires.first()});
        } else {
            prefixe = LoadResString(ClientSmtp_RS_NonDelivreListe);
            for (const QString& d : ADestinataires) prefixe += u"\r\n\t"_s + d;
        }
        // The caught object itself is changed, and the bare throw passes it on with its original
        // type.
        e.SetMessage(prefixe + u"\r\n"_s + e.Message());
        Tracer(u"Exception : "_s + e.Message());
        throw;
    }
}

void TClientSmtp::Deconnecter() {
    try {
        if (FSessionTLS.Etat() == platform::EtatSessionTls::Initialisee) FinTLS();
    } catch (const Exception& e) {
        // The link closes anyway: a failed close notification changes nothing for the caller.
        Tracer(u"Exception ignorée : "_s + e.Message());
    }
    // Outside the try block, so the socket is closed whether or not the TLS closing worked.
    FSocket->Fermer();
}

void TClientSmtp::FinSessionSmtp() {
    try {
        EnvoyerQuit();
    } catch (const Exception& e) {
        // Closing never fails: the letters were sent or refused already.
        Tracer(u"Exception ignorée : "_s + e.Message());
    }
    // Runs even if QUIT failed; Deconnecter deals with its own TLS errors.
    Deconnecter();
}

// Stops after MAIL FROM: that is enough to check the connection, the credentials and the sender's
// address, and no letter is sent.
void TClientSmtp::Tester() {
    DebutSessionSmtp();
    EnvoyerMailFrom();
    FinSessionSmtp();
}

}  // namespace orv
