/*
 * Moves packets between TCP sockets and the frame decoder for links that a descendant keeps, and
 * carries an exception back to a waiting caller as the answer to an order. Outgoing bytes are
 * encrypted, written directly while the link's queue is empty and queued otherwise; incoming bytes
 * pass through the link's input buffer to the decoder, which calls the order handlers registered
 * in the constructor. Handlers and listeners may close the very link being served, so the shared
 * paths hold its buffer and look the connection up again before touching the socket. Two timers of
 * the component run beside this, one between sends and one to resume a stopped reception.
 */
#include "network/tcp/CommunicationTcp.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>

#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/settings/KxRegistre.h"
#include "network/tcp/EnvoiHost.h"
#include "network/tcp/TraceSimple.h"
#include "platform/DossiersStandard.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// The buffer's view of a platform socket; it keeps the last error a call met.
class TSocketOctetsTcp : public ISocketOctets {
public:
    explicit TSocketOctetsTcp(platform::SocketTcp* aSocket) : FSocket(aSocket) {}
    int64_t OctetsEnAttente() override { return FSocket ? FSocket->OctetsEnAttente() : 0; }
    int64_t Recevoir(void* ABuf, int64_t ACount) override {
        // A null socket gives -1 but leaves Code at 0, so it does not count as a failed call.
        if (!FSocket) return -1;
        int code = 0;
        const int64_t n = FSocket->Recevoir(ABuf, ACount, code);
        // Code changes only on a negative return, and a later success does not reset it: one
        // non-zero value after a whole flush tells that some call in it failed.
        if (n < 0) Code = code;
        return n;
    }
    int64_t Envoyer(const void* ABuf, int64_t ACount) override {
        // A missing or unconnected socket takes 0 bytes without setting Code, so EcrireDonnees
        // does not close the link for it.
        if (!FSocket || !FSocket->EstConnecte()) return 0;
        int code = 0;
        const int64_t n = FSocket->Envoyer(ABuf, ACount, code);
        if (n < 0) Code = code;
        return n;
    }
    int Code = 0;  // 0 while no call failed

private:
    platform::SocketTcp* FSocket;
};

bool TraceTcpActive() {
    return TTraceSimple::EstActif_2(TCommunicationIp::cNomTraceDebug, 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// The exception answer

TOrdreDeclencherException::TOrdreDeclencherException(const std::exception& AException,
                                                     IInterlocuteur* AInterlocuteur)
    : TCommandeReseau(AInterlocuteur), FException(ExceptionTransportable(AException)) {}

// The empty result is set before the throw, since nothing after Raise would run. Without an
// exception the method simply returns an empty reference.
Ref<IResultat> TOrdreDeclencherException::Traiter() {
    SetResultatTraiter({});
    if (FException) {
        // Ownership moves to a local, which frees the object while the throw unwinds. The order
        // carries nothing afterwards: a second call returns normally and ExceptionPortee gives
        // null.
        const std::unique_ptr<Exception> e = std::move(FException);
        e->Raise();
    }
    return {};
}

namespace {
// An exception object is written even when none is carried, a default one then. The reading side
// calls LireException unconditionally, so leaving it out would shift whatever follows in the
// stream.
void EcrireExceptionPortee(IFormatter* AFormatter, const Exception* AException) {
    if (AException)
        EcrireException(AFormatter, *AException);
    else
        EcrireException(AFormatter, EExceptionSerialisable());
}
}  // namespace

void TOrdreDeclencherException::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireRequete(AFormatter, AFormat);
    EcrireExceptionPortee(AFormatter, FException.get());
}

// Mirrors EcrireRequete: the inherited part first, then the exception. The two orders must change
// together. Any exception held before is replaced.
void TOrdreDeclencherException::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireRequete(AFormatter, AFormat);
    FException = LireException(AFormatter);
}

// The answer has the same layout as the request, the inherited part and then the exception, and
// LireReponse relies on it.
void TOrdreDeclencherException::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::EcrireReponse(AFormatter, AFormat);
    EcrireExceptionPortee(AFormatter, FException.get());
}

void TOrdreDeclencherException::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TCommandeReseau::LireReponse(AFormatter, AFormat);
    FException = LireException(AFormatter);
}

void TOrdreDeclencherException::Declarer() {
    TSerializable::DeclarerMetaInfoClasse(
        static_cast<const TClasseSerialisable&>(TOrdreDeclencherException::ClassType()));
}

// ---------------------------------------------------------------------------
// The component

TCommunicationTcp::TCommunicationTcp(IFabriqueMinuteries* aMinuteries)
    : FMinuteries(aMinuteries ? aMinuteries : &MinuteriesSysteme()),
      FTimerMaintien(FMinuteries->CreerMinuterie(cDelaiMaintienConnexion, *this)) {
    Protocole = 1;
    // Interval 0 makes the timer due on the next turn of the event loop, so a stopped reception
    // resumes after the current handlers have returned instead of inside them.
    FTimerReprise = FMinuteries->CreerMinuterie(0, *this);
    // The handler is called through this and is virtual, so a descendant's override is the one
    // that runs although the registration happens in the base constructor. The lambda drops the
    // argument the handler has no use for.
    AjouterOrdre(CM_ENVOYER_OrdreReseau, QStringLiteral("CM_ENVOYER_OrdreReseau"),
                 cTailleFixeEnvoiOrdreReseau, 0xFFFFFFFF,
                 [this](const sockaddr_in& a, const TypeInfosEchange& i, uint32_t, const uint8_t* p,
                        uint32_t n) { return TraiterEnvoiOrdreReseau(a, i, p, n); });
    AjouterOrdre(CM_REPONDRE_OrdreReseau, QStringLiteral("CM_REPONDRE_OrdreReseau"),
                 cTailleFixeReponseOrdreReseau, 0xFFFFFFFF,
                 [this](const sockaddr_in& a, const TypeInfosEchange& i, uint32_t, const uint8_t* p,
                        uint32_t n) { return TraiterReponseOrdreReseau(a, i, p, n); });
    // A function-local static runs its initialiser once per process, so the class is declared by
    // the first component built and not again by later ones.
    static const bool declare = [] {
        TOrdreDeclencherException::Declarer();
        return true;
    }();
    (void)declare;
}

TCommunicationTcp::~TCommunicationTcp() {
    // A descendant is gone by now: only this class's part of the deactivation runs.
    if (FActif) TCommunicationTcp::DesactiverCommunication(0);
}

// --- activation

bool TCommunicationTcp::ActiverCommunication() {
    // Read once and kept: if the trace were switched on or off during the activation, testing it
    // again below could leave Indenter_2 and Desindenter_2 unpaired.
    const bool trace = TraceTcpActive();
    if (trace) {
        TTraceSimple::FormatterEtTracer_2(
            cNomTraceDebug,
            u"TCommunicationTcp(%x).ActiverCommunication (port local = \"%s\", adresse locale = \"%s\") --->",
            {Identifiant(), PortLocal, AdresseLocale});
        TTraceSimple::Indenter_2(cNomTraceDebug);
    }
    const bool r = TCommunicationIp::ActiverCommunication();
    if (trace) {
        TTraceSimple::Desindenter_2(cNomTraceDebug);
        TTraceSimple::FormatterEtTracer_2(
            cNomTraceDebug, u"TCommunicationTcp(%x).ActiverCommunication () <---", {Identifiant()});
    }
    return r;
}

bool TCommunicationTcp::DesactiverCommunication(uint8_t aMode) {
    TTraceSimple::FormatterEtTracer_2(cNomTraceDebug,
                                      u"TCommunicationTcp(%x).DesactiverCommunication (mode = %d) --->",
                                      {Identifiant(), int(aMode)});
    const bool r = TCommunicationIp::DesactiverCommunication(aMode);
    // Stopped after the inherited deactivation, not before: a send made during that call would
    // start the timer again through RelancerMaintien.
    FTimerMaintien->SetActif(false);
    TraitementLong = 0;
    TTraceSimple::FormatterEtTracer_2(
        cNomTraceDebug, u"TCommunicationTcp(%x).DesactiverCommunication () <---", {Identifiant()});
    return r;
}

// Here the socket is only a flag; a descendant adds its own. LibererSocket is virtual and called
// first, so a second creation releases what the first one set up.
void TCommunicationTcp::CreerSocket() {
    LibererSocket();
    FSocketCree = true;
}

void TCommunicationTcp::LibererSocket() {
    // From here on ErreurSocket discards errors, which keeps those raised by a closing socket from
    // reaching the listener.
    FSocketCree = false;
}

// --- emission

void TCommunicationTcp::EnvoyerMessageAttente(const TypeInfosEchange& aDestination, const uint8_t* aMessage) {
    EnvoyerOrdre(aDestination, CM_ENVOYER_MESSAGE, aMessage, cTailleMessageAttente);
}

void TCommunicationTcp::EnvoyerReponseOrdreUtil(int32_t aIdentConnexion, uint8_t aResultat,
                                                uint32_t aValeur) {
    // One result byte, then the value with its low byte first. Result 1 with value 0x01020304
    // leaves as 01 04 03 02 01.
    uint8_t p[5];
    p[0] = aResultat;
    qToLittleEndian(aValeur, p + 1);
    EnvoyerOrdre(DestinationConnexion(aIdentConnexion), CM_REPONDRE_ORDRE_UTIL, p, sizeof p);
}

// Any aGenre other than 2 or 3 is ignored. The state is changed first, and when the descendant
// reports no change neither the listener nor the peers are told, so repeating a state sends
// nothing.
void TCommunicationTcp::ChangerTraitementLong(uint8_t aEtat, uint8_t aGenre, int32_t aIdentConnexion) {
    bool change = false;
    TypeInfosEchange destination;
    if (aGenre == 2) {
        change = ChangerTraitementLongGlobal(aEtat);
        destination = DestinationTraitementLongGlobal(aIdentConnexion);
    } else if (aGenre == 3) {
        change = ChangerTraitementLongClient(aEtat, aIdentConnexion);
        // Number 0 names no particular connection, so the default destination is used.
        destination = aIdentConnexion ? DestinationConnexion(aIdentConnexion) : DestinationParDefaut();
    } else {
        return;
    }
    if (!change) return;
    // The listener gets the number held by the resolved destination, which may differ from the one
    // the caller passed, and hears of the change before it is sent out.
    SignalerTraitementLong(aEtat, aGenre, destination.IdentConnexion);
    DiffuserTraitementLong(destination, aEtat, aGenre);
}

void TCommunicationTcp::SignalerTraitementLong(uint8_t aEtat, uint8_t aGenre, int32_t aIdentConnexion) {
    if (FEcouteur) FEcouteur->OnChangementTraitementLong(*this, aEtat, aGenre, aIdentConnexion);
}

void TCommunicationTcp::EnvoyerPaquetConnexion(TConnexionTcp& aConnexion, const QByteArray& aPaquet) {
    // Encrypted before any queueing, so the queue holds bytes in their final form and a later
    // change of the link's mode does not affect packets already waiting.
    const QByteArray p = ChiffrerPaquet(aPaquet, aConnexion.InfosFluxDonnees.Format[SE_Emission]);
    EnvoyerDonnees(aConnexion.Socket.get(), p.constData(), p.size());
}

void TCommunicationTcp::RelancerMaintien() {
    // Stopped and started again: a whole interval from this send on.
    if (EnvoiMaintienConnexion) FTimerMaintien->SetActif(true);
}

// Suppose a 2500-byte packet, an empty queue and writes of 1024: if the socket takes 1024, then
// only 500, the loop stops at 1524 and the other 976 bytes are queued. A socket without a
// connection record sends nothing, but the keep-alive timer is still restarted.
void TCommunicationTcp::EnvoyerDonnees(platform::SocketTcp* aSocket, const void* aDonnees, int64_t aTaille) {
    FTimerMaintien->SetActif(false);
    TypeInfosConnexionTcp infos;
    if (GetInfosConnexion(aSocket, SE_Emission, infos) && infos.Buffer) {
        const std::shared_ptr<TBufferDynamique> file = infos.Buffer;  // held across the close below
        const char* octets = static_cast<const char*>(aDonnees);
        // Something queued goes first; the packet may then go straight out when the
        // queue emptied, else it waits behind it.
        if (!file->EstVide()) EcrireDonnees(aSocket);
        int64_t envoye = 0;
        int codeErreur = 0;
        // An empty queue alone does not prove the link is usable: EcrireDonnees also empties it
        // when a flush fails, then closes the link. The second lookup tells the two cases apart.
        if (file->EstVide() && ConnexionDuSocket(aSocket)) {
            while (envoye < aTaille) {
                const int64_t morceau =
                    std::min<int64_t>(aTaille - envoye, TBufferDynamique::cTailleMorceauEcriture);
                int64_t pris = 0;
                if (!aSocket || !aSocket->EstConnecte()) {
                    // pris stays 0, so the loop ends below. The packet is then queued only if the
                    // socket is connected by that time; otherwise it is dropped.
                    SocketNonConnecte(aSocket);
                } else {
                    int code = 0;
                    pris = aSocket->Envoyer(octets + envoye, morceau, code);
                    // Leaves before pris is added, so envoye still counts only bytes really taken.
                    // A negative return with code 0 is handled like a full socket: the rest is
                    // queued.
                    if (pris < 0) {
                        codeErreur = code;
                        break;
                    }
                }
                envoye += pris;
                // A short write means the socket takes no more for now; the remainder goes to the
                // queue and leaves when the socket is write-ready.
                if (pris < morceau) break;
            }
        }
        if (codeErreur != 0) {
            // A packet cut short would misframe every later packet at the peer: the
            // link is closed rather than kept.
            platform::EvenementErreurSocket evenement = platform::EvenementErreurSocket::Envoi;
            // The code is passed by reference and may be set to 0 by ErreurSocket or changed by
            // the listener. The close that follows does not depend on it.
            ErreurSocket(aSocket, evenement, codeErreur);
            FermerConnexion(aSocket, 0);
        } else if (envoye < aTaille && ConnexionDuSocket(aSocket) && aSocket->EstConnecte()) {
            // Looked up before the socket is touched: a failed flush may have removed it.
            file->Put(octets + envoye, aTaille - envoye);
            // A peer that does not read is dropped.
            if (file->GetSize() > TailleMaximaleFileEmission) FermerConnexion(aSocket, 0);
        }
    }
    RelancerMaintien();
}

// Runs on a write-ready event and also from EnvoyerDonnees, ahead of a new packet. It may close
// the link, so a caller must look the connection up again before using the socket.
void TCommunicationTcp::EcrireDonnees(platform::SocketTcp* aSocket) {
    FTimerMaintien->SetActif(false);
    TypeInfosConnexionTcp infos;
    if (GetInfosConnexion(aSocket, SE_Emission, infos) && infos.Buffer) {
        const std::shared_ptr<TBufferDynamique> file = infos.Buffer;
        TSocketOctetsTcp socket(aSocket);
        file->EcrireSocket(socket);
        if (socket.Code != 0) {
            // Part of a queued packet may have left: close, as for a direct send.
            file->Clear();
            // A copy, because ErreurSocket may alter the value it is given.
            int code = socket.Code;
            ErreurSocket(aSocket, platform::EvenementErreurSocket::Envoi, code);
            FermerConnexion(aSocket, 0);
        }
    }
    RelancerMaintien();
}

// --- reception

void TCommunicationTcp::LireDonnees(platform::SocketTcp* aSocket) {
    TraiterReception(aSocket, true);
}

// Shared by a socket event, which reads first, and by a resumption, which decodes only what the
// buffer already holds. Only failures of type Exception close the link here; others pass through
// to the caller, with the link number restored all the same.
void TCommunicationTcp::TraiterReception(platform::SocketTcp* aSocket, bool aLireSocket) {
    TypeInfosConnexionTcp infos;
    // The lookup must come before any use of the socket: a resumed pointer may belong to a link
    // closed since, and ConnexionDuSocket serves to find that out. It also restarts the link's
    // inactivity timer.
    if (!aSocket || !GetInfosConnexion(aSocket, SE_Reception, infos) || !infos.Buffer) return;
    const sockaddr_in adresse = aSocket->AdresseDistante();
    if (!AutoriserLecture(adresse.sin_addr.s_addr, infos.IdentMachine, infos.IdentConnexion)) return;
    // Held here because a handler may remove the connection while its bytes are still being
    // decoded.
    const std::shared_ptr<TBufferDynamique> entree = infos.Buffer;
    // Restored on the way out: a handler may run a nested loop that reads other links.
    const int32_t lienPrecedent = FIdentConnexionEnLecture;
    FIdentConnexionEnLecture = infos.IdentConnexion;
    // A destructor does the restoring, so it happens on the early return and on an exception as
    // well as at the normal end.
    struct TRestaurationLien {
        int32_t& Lien;
        int32_t Valeur;
        ~TRestaurationLien() { Lien = Valeur; }
    } restauration{FIdentConnexionEnLecture, lienPrecedent};
    bool arrete = false;
    try {
        if (aLireSocket) {
            TSocketOctetsTcp socket(aSocket);
            entree->LireSocket(socket);
        }
        arrete = TraiterDonneesRecues(*entree, adresse, infos.IdentMachine, infos.Format);
    } catch (const Exception& e) {
        // A failure of the link closes it, reported there.
        GestionExceptionErreurCommunication(aSocket, e);
        return;
    }
    // Everything read was whole frames: a link not logged in yet is given its delay again.
    // A handler may have closed the link meanwhile.
    if (entree->EstVide())
        if (TConnexionTcp* c = ConnexionDuSocket(aSocket);
            c && c->TimerAvantLogin && c->TimerAvantLogin->Actif())
            c->TimerAvantLogin->SetActif(true);
    // Stopped short (a disconnection order): the rest waits for the next turn, not for
    // the next bytes, which may never come.
    if (arrete && FActif && !entree->EstVide()) {
        // Kept as a plain pointer without ownership; ReprendreReceptions passes it through the
        // connection lookup before it is used.
        FReceptionsAReprendre.push_back(aSocket);
        FTimerReprise->SetActif(true);
    }
}

// With a disconnection order, packet B, another disconnection order and packet C in the buffer,
// the read stops after the first order, one tick takes B and the second order, and the next tick
// takes C.
void TCommunicationTcp::ReprendreReceptions() {
    // Stopped before the loop: TraiterReception may start it again for a link that stops short
    // once more, and stopping it afterwards would lose that turn.
    FTimerReprise->SetActif(false);
    std::vector<platform::SocketTcp*> sockets;
    // TraiterReception may add to the member list during the loop, which could invalidate the
    // iteration. Entries added meanwhile wait for the next tick.
    sockets.swap(FReceptionsAReprendre);
    // A socket closed meanwhile has no connection any more and is skipped.
    for (platform::SocketTcp* s : sockets) TraiterReception(s, false);
}

void TCommunicationTcp::ErreurSocket(platform::SocketTcp* aSocket, platform::EvenementErreurSocket aEvenement,
                                     int& aCode) {
    // With no socket created the error is neither recorded nor told, and the code is cleared for
    // the caller.
    if (!FSocketCree) {
        aCode = 0;
        return;
    }
    // Recorded before the listener runs, so CodeErreur keeps the original value even if the
    // listener changes aCode.
    FCodeErreur = aCode;
    FErreurEvenement = aEvenement;
    if (FEcouteur) FEcouteur->SurErreurSocket(*this, aSocket, aEvenement, aCode);
}

void TCommunicationTcp::GestionExceptionErreurCommunication(platform::SocketTcp* aSocket,
                                                            const std::exception&) {
    FermerConnexion(aSocket, 0);
}

void TCommunicationTcp::ConnexionSocket(platform::SocketTcp*) {
    FCodeErreur = 0;
    FErreurEvenement = platform::EvenementErreurSocket::General;
}

// With this default GetInfosConnexion fails, and the shared read and write paths do nothing. A
// descendant has to override it for data to flow.
TConnexionTcp* TCommunicationTcp::ConnexionDuSocket(platform::SocketTcp*) {
    return nullptr;
}

bool TCommunicationTcp::GetInfosConnexion(platform::SocketTcp* aSocket, TypeSensEchange aSens,
                                          TypeInfosConnexionTcp& aInfos) {
    // Reset first, so a false return leaves default values and a null buffer rather than those of
    // an earlier lookup.
    aInfos = TypeInfosConnexionTcp{};
    TConnexionTcp* c = aSocket ? ConnexionDuSocket(aSocket) : nullptr;
    if (!c) return false;
    aInfos.IdentMachine = c->IdentMachine;
    aInfos.IdentConnexion = c->IdentConnexion;
    aInfos.Format = c->InfosFluxDonnees.Format[aSens];
    aInfos.Buffer = aSens == SE_Emission ? c->BufferEmission : c->BufferReception;
    // Every reading proves the peer alive.
    if (aSens == SE_Reception && c->TimerInactivite) c->TimerInactivite->SetActif(true);
    return true;
}

// --- orders handled on TCP

bool TCommunicationTcp::TraiterEnvoiOrdreReseau(const sockaddr_in& aAdresse,
                                                const TypeInfosEchange& aInfosEchange,
                                                const uint8_t* aParametre, uint32_t aTaille) {
    TypeEnvoiOrdreReseau envoi;
    // An order that cannot be read is dropped and decoding goes on: true lets the following frames
    // through, whereas TraiterDeconnexion returns false to stop them.
    if (!LireEnvoiOrdreReseau(aParametre, aTaille, envoi)) return true;
    // The transport gates peers only on the blacklist (AutoriserLecture): what an order may
    // do is decided at the server's end, once per order (IAutorisationOrdres::Autoriser).
    if (FEcouteur)
        FEcouteur->OnReceptionOrdreReseau(*this, aAdresse, aInfosEchange, envoi.Classe.Vue().toString(),
                                          envoi.Valeur, envoi.IdentInterlocuteur, envoi.Donnees,
                                          envoi.Taille);
    return true;
}

bool TCommunicationTcp::TraiterReponseOrdreReseau(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                                  const uint8_t* aParametre, uint32_t aTaille) {
    TypeEnvoiOrdreReseau reponse;
    if (LireReponseOrdreReseau(aParametre, aTaille, reponse) && FEcouteur)
        FEcouteur->OnReceptionReponseOrdreReseau(*this, aInfosEchange, reponse.Classe.Vue().toString(),
                                                 reponse.Donnees, reponse.Taille);
    return true;
}

bool TCommunicationTcp::TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                           const uint8_t* aParametre, uint32_t aTaille) {
    // A record that cannot be read is not reported to the listener, but decoding stops after it
    // all the same.
    TypeDeconnexion deconnexion;
    if (deconnexion.LireOctets(QByteArrayView(aParametre, qsizetype(aTaille))) && FEcouteur)
        FEcouteur->OnDeconnexionApplicatif(*this, aInfosEchange.IdentConnexion, deconnexion.Mode,
                                           deconnexion.Parametre);
    // What follows a disconnection order waits for the next read.
    return false;
}

// --- helpers of the descendants

void TCommunicationTcp::BrancherSocket(platform::SocketTcp& aSocket) {
    platform::SocketTcp* s = &aSocket;
    aSocket.OnLecture = [this, s] { LireDonnees(s); };
    aSocket.OnEcriture = [this, s] { EcrireDonnees(s); };
    aSocket.OnErreur = [this, s](platform::EvenementErreurSocket e, int& code) { ErreurSocket(s, e, code); };
    aSocket.OnConnecte = [this, s] { ConnexionSocket(s); };
    aSocket.OnDeconnecte = [this, s] { DeconnexionSocket(s); };
}

// Fin is set before the timer starts, since a tick reaches the component only through it. Calling
// this again replaces the timer and begins a new full delay.
void TCommunicationTcp::SurveillerInactivite(TConnexionTcp& aConnexion) {
    aConnexion.Fin = this;
    aConnexion.TimerInactivite = FMinuteries->CreerMinuterie(cDelaiInactiviteConnexion, aConnexion);
    aConnexion.TimerInactivite->SetActif(true);
}

void TConnexionTcp::Tick(IMinuterie& aMinuterie) {
    if (Fin) Fin->TickConnexion(*this, aMinuterie);
}

// Timers are told apart by address. One that is neither of these two is ignored, so a descendant
// must deal with its own before calling here.
void TCommunicationTcp::Tick(IMinuterie& aMinuterie) {
    if (&aMinuterie == FTimerMaintien.get())
        MaintienConnexion();
    else if (&aMinuterie == FTimerReprise.get())
        ReprendreReceptions();
}

// Only the silence timer is recognised; a tick of TimerAvantLogin has no effect here and is left
// to the descendant that uses it.
void TCommunicationTcp::TickConnexion(TConnexionTcp& aConnexion, IMinuterie& aMinuterie) {
    if (&aMinuterie == aConnexion.TimerInactivite.get())
        SurTickInactivite(aConnexion.Socket.get(), aConnexion.IdentConnexion);
}

void TCommunicationTcp::SurTickInactivite(platform::SocketTcp* aSocket, int32_t aIdentConnexion) {
    // Read at the tick, not when the watch starts, so changing the setting also applies to links
    // already watched.
    if (!DeconnecterClientsInactifs) return;
    TTraceSimple::FormatterEtTracer_2(cNomTraceDeconnexionClientsMorts,
                                      LoadResString(CommunicationTcp_RS_ClientInactif), {aIdentConnexion});
    // Comes last: closing may destroy the connection together with the timer whose tick is
    // running, so nothing of it may be used afterwards.
    FermerConnexion(aSocket, 0);
}

// The folder and the program name come from the process context when there is one, else from the
// platform and Qt; only in the second case is the folder created here. Folder "/data", program
// "prog" and the default suffix give "/data/prog.DebugME.traces".
QString TCommunicationTcp::FichierTraceDebug(const QString& aSuffixe) {
    QString dossier;
    QString programme;
    if (IContexteProcessus* contexte = ContexteProcessus()) {
        dossier = contexte->RepertoireDonnees();
        programme = contexte->NomDuProgramme();
    } else {
        dossier = platform::DossierUtilisateur(platform::DossierStandard::DonneesLocalesApplication);
        programme = QCoreApplication::applicationName();
        // A trace is the program's user's alone, and so is its folder.
        int erreur = 0;
        platform::SystemeFichiers::Courant().CreerDossiers(dossier, platform::cDroitsDossierPrive, erreur);
    }
    // Added only when missing, so a folder that already ends in a slash does not get two.
    if (!dossier.endsWith(QLatin1Char('/'))) dossier += QLatin1Char('/');
    return dossier + programme + aSuffixe;
}

void TCommunicationTcp::CreerTraceDebug(const QString& aFichier) {
    FTraceDebug.reset();  // one trace of the name at a time
    FTraceDebug = std::make_unique<TTraceSimple>(
        cNomTraceDebug, aFichier.isEmpty() ? FichierTraceDebug() : aFichier, true, 1, false);
    TRegistre registre;
    registre.SetRacine(QStringLiteral("Software\\Kestrany\\Traces"));
    // An absent value reads as 0. The trace object then exists, but Activer is not called on it; a
    // negative level is treated the same way.
    const int32_t niveau = registre.LireMachineClefInt(QStringLiteral("DebugME"), 0);
    if (niveau > 0) FTraceDebug->Activer(niveau);
}

void TCommunicationTcp::LibererTraceDebug() {
    FTraceDebug.reset();
}

}  // namespace orv
