/*
 * Gives a network end its common behaviour over one UDP and one TCP transport that it owns. Orders
 * sent leave an entry in FOrdresEnAttente when they expect an answer, and answers are matched to
 * those entries by position alone, oldest first. A synchronous send waits in a nested event loop,
 * so timers, other orders and disconnections are handled meanwhile. An order received passes an
 * interception hook, a class check, the reading of its body, the authorisation object and then
 * execution, which sends the reply. Transport and users-base events go on to the listener and the
 * publisher.
 */
#include "network/ends/KxClientServeur.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QtEndian>
#include <cstring>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/MetaInfo.h"
#include "network/ends/AutorisationOrdres.h"
#include "network/services/Interlocuteurs.h"
#include "network/tcp/CommunicationUdp.h"
#include "network/tcp/TraceSimple.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "platform/CodePage.h"

namespace orv {

namespace {

// Byte offsets inside the message record, shared by Ecrire and Lire; the genre sits at byte 0.
// Both ends of a link must agree on them. The text is a length byte at 160 followed by up to 255
// bytes, 161 to 415, which is why the number starts at 416.
constexpr uint32_t cOffsetIdentConnexionMessageKx = 8;
constexpr uint32_t cOffsetLoginMessageKx = 12;
constexpr uint32_t cOffsetLoginEmetteurMessageKx = 80;
constexpr uint32_t cOffsetDateMessageKx = 152;
constexpr uint32_t cOffsetTexteMessageKx = 160;
constexpr uint32_t cOffsetNumeroMessageKx = 416;
// The largest length that the single length byte can hold.
constexpr int cLongueurMaxTexteMessageKx = 255;

// The order in one of its forms, with the interlocutor's formatter context.
QByteArray EcrireOrdreEchange(TOrdreReseau& AOrdre, TypeClasseFormatSerialisation AFormat) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    if (const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(AOrdre.Interlocuteur()))
        f.SetContext(i->GetContexte());
    f.WriteObjectInstance(&AOrdre, AFormat);
    // The formatter was given no stream, so the bytes are taken from the one it made; the cast
    // relies on that one being a TMemoryStream.
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

// Returns 0 for an order without interlocutor as well as for one whose interlocutor does not offer
// IInterlocuteurComplet.
uint32_t NumeroInterlocuteur(TOrdreReseau& AOrdre) {
    if (const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(AOrdre.Interlocuteur()))
        return uint32_t(i->GetNumero());
    return 0;
}

// A whole answer read as a new order of any registered order class.
Possede<TOrdreReseau> LireReponse(const QByteArray& AOctets, IInterface* AContexte) {
    TMemoryStream flux;
    flux.Charger(AOctets);
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    f.SetContext(Ref<IInterface>(AContexte));
    Possede<TObjetInterfacable> o =
        f.ReadObjectInstance(TFSModeReponse::Format(), &TOrdreReseau::ClassType());
    if (!o) ErreurLecture();
    // Ownership moves from the generic holder to the typed one. The cast relies on TOrdreReseau
    // having been given to ReadObjectInstance as the expected class.
    return Possede<TOrdreReseau>(static_cast<TOrdreReseau*>(o.release()));
}

// Reads just the leading string, which LireReponseSynchrone takes as the answer's class name to
// choose how to read the rest. It works on a stream of its own, so the same bytes can be read
// again from the start.
QString NomEnTete(const QByteArray& AOctets) {
    TMemoryStream flux;
    flux.Charger(AOctets);
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    QString nom;
    f.ReadString(nom);
    return nom;
}

void TracerDebug(QStringView AFormat, std::initializer_list<FormatArg> AArgs) {
    TTraceSimple::FormatterEtTracer_2(TCommunicationIp::cNomTraceDebug, AFormat, AArgs);
}

}  // namespace

// ---------------------------------------------------------------------------
// The message record

QByteArray TypeMessageAttente::Ecrire() const {
    // The record starts zeroed, so that bytes no field writes, such as 1 to 7 or the space after a
    // short text, go out as zeros.
    QByteArray r(cTailleMessageAttente, '\0');
    char* p = r.data();
    p[0] = char(Genre);
    qToLittleEndian(IdentConnexion, p + cOffsetIdentConnexionMessageKx);
    std::memcpy(p + cOffsetLoginMessageKx, Login.FValeurCryptee.data(), TypeLoginCrypte::Taille);
    std::memcpy(p + cOffsetLoginEmetteurMessageKx, LoginEmetteur.FValeurCryptee.data(),
                TypeLoginCrypte::Taille);
    qToLittleEndian(Date, p + cOffsetDateMessageKx);
    // A longer text is cut without error: 300 bytes are sent as the length byte 255 and the first
    // 255 bytes. The count is in encoded bytes, not characters.
    const QByteArray texte = Texte.left(cLongueurMaxTexteMessageKx);
    p[cOffsetTexteMessageKx] = char(uint8_t(texte.size()));
    std::memcpy(p + cOffsetTexteMessageKx + 1, texte.constData(), size_t(texte.size()));
    qToLittleEndian(Numero, p + cOffsetNumeroMessageKx);
    return r;
}

bool TypeMessageAttente::Lire(const uint8_t* AOctets, uint32_t ATaille) {
    // Any other size is refused before a field is written, so the constant offsets below are not
    // applied to a short buffer and the record keeps its former content.
    if (ATaille != uint32_t(cTailleMessageAttente)) return false;
    Genre = AOctets[0];
    IdentConnexion = qFromLittleEndian<int32_t>(AOctets + cOffsetIdentConnexionMessageKx);
    std::memcpy(Login.FValeurCryptee.data(), AOctets + cOffsetLoginMessageKx, TypeLoginCrypte::Taille);
    std::memcpy(LoginEmetteur.FValeurCryptee.data(), AOctets + cOffsetLoginEmetteurMessageKx,
                TypeLoginCrypte::Taille);
    Date = qFromLittleEndian<double>(AOctets + cOffsetDateMessageKx);
    const uint8_t longueur = AOctets[cOffsetTexteMessageKx];  // at most 255: always inside the field
    Texte = QByteArray(reinterpret_cast<const char*>(AOctets + cOffsetTexteMessageKx + 1), longueur);
    Numero = qFromLittleEndian<int32_t>(AOctets + cOffsetNumeroMessageKx);
    return true;
}

// ---------------------------------------------------------------------------
// TKxClientServeur

namespace {

// The end's four users-base change operations as entries of the process-wide lists.
void RelaisChangementProfilServeur(void* AEnd, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_*) {
    // A plain function, because the lists keep a code pointer and an untyped owner. AEnd is the
    // pointer the constructor registered, hence the cast straight back to the end.
    static_cast<TKxClientServeur*>(AEnd)->ChangementProfilServeur(AGenre, AIdent);
}
void RelaisChangementUtilisateur(void* AEnd, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_*) {
    static_cast<TKxClientServeur*>(AEnd)->ChangementUtilisateur(AGenre, AIdent);
}
void RelaisChangementGroupeUtilisateurs(void* AEnd, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_*) {
    static_cast<TKxClientServeur*>(AEnd)->ChangementGroupeUtilisateurs(AGenre, AIdent);
}
void RelaisChangementAffectationUtilisateur(void* AEnd, uint8_t AGenre, uint32_t AIdent, TXiClientServeur_*) {
    static_cast<TKxClientServeur*>(AEnd)->ChangementAffectationUtilisateur(AGenre, AIdent);
}

// One table drives both the constructor and the destructor, so a line added here is registered and
// withdrawn alike. Liste is a function called at the time of use, which gives access to the list
// itself.
const struct {
    TListeNotificationsBaseUtilisateurs& (*Liste)();
    TNotificationChangementBaseUtilisateurs::TCode Code;
} EcouteursBaseUtilisateurs[] = {
    {&TypeNotifierChangementProfilsServeurs, &RelaisChangementProfilServeur},
    {&TypeNotifierChangementUtilisateurs, &RelaisChangementUtilisateur},
    {&TypeNotifierChangementGroupesUtilisateurs, &RelaisChangementGroupeUtilisateurs},
    {&TypeNotifierChangementAffectationsUtilisateurs, &RelaisChangementAffectationUtilisateur},
};

}  // namespace

// A null factory is replaced by the system timers, so FMinuteries can be used without a test. The
// factory and the authorisation object are kept by address and not owned: both must outlive the
// end.
TKxClientServeur::TKxClientServeur(IFabriqueMinuteries* AMinuteries, IAutorisationOrdres& AAutorisation)
    : TObjetInterfacable(false),
      FMinuteries(AMinuteries ? AMinuteries : &MinuteriesSysteme()),
      FAutorisation(&AAutorisation) {
    for (const auto& e : EcouteursBaseUtilisateurs) e.Liste().Ajouter(e.Code, this);
}

TKxClientServeur::~TKxClientServeur() {
    // The process-wide lists outlast the end, so a registration left in them would call a
    // destroyed object at the next users-base change.
    for (const auto& e : EcouteursBaseUtilisateurs) e.Liste().Retirer(e.Code, this);
    if (FBoucleAttente) FBoucleAttente->quit();
    // Stopped first, so that no notification reaches a half-destroyed end.
    for (TCommunicationIp* c : {static_cast<TCommunicationIp*>(FCommunicationUdp.get()),
                                static_cast<TCommunicationIp*>(FCommunicationTcp.get())}) {
        if (!c) continue;
        // Detached before the stop, since stopping with the listener in place would run
        // TraiterDesactivationTcp, and the listener's own callbacks, on an end that is being
        // destroyed.
        c->DefinirEcouteurIp(nullptr);
        if (c->Actif()) c->Desactiver(0, true);
    }
    // Freed by hand while the other members still exist: the TCP transport holds a raw pointer to
    // the listener owned by FEcouteurTcp.
    FCommunicationTcp.reset();
    FCommunicationUdp.reset();
    FOrdresEnAttente.clear();
}

// --- binding

void TKxClientServeur::LierCommunicationUdp(std::unique_ptr<TCommunicationIp> ACommunication) {
    // Takes ownership and replaces the earlier transport; null just unbinds. Product, version and
    // process kind are copied from the end, so they may be set before or after the binding. Ports
    // are not kept that way: DefinirPortUdpLocal and DefinirPortUdpServeur write them to a bound
    // transport, so they must be called after this.
    FCommunicationUdp = std::move(ACommunication);
    if (!FCommunicationUdp) return;
    FCommunicationUdp->DefinirEcouteurIp(&FEcouteurIpUdp);
    FCommunicationUdp->GenreProduit = FGenreProduit;
    FCommunicationUdp->VersionAttendue = FVersionAttendue;
    if (auto* udp = dynamic_cast<TCommunicationUdp*>(FCommunicationUdp.get()))
        udp->GenreProcess = FGenreProcess;
}

void TKxClientServeur::DefinirEcouteurTcp(std::unique_ptr<TEcouteurTcpExtremite> AEcouteur) {
    // The transport is switched to the new listener before the assignment below frees the old one;
    // in the other order it would briefly point to a destroyed object.
    if (FCommunicationTcp) FCommunicationTcp->DefinirEcouteur(AEcouteur.get());
    FEcouteurTcp = std::move(AEcouteur);
}

void TKxClientServeur::TEcouteurTcpExtremite::OnConnexion(TCommunicationTcp&, int32_t AIdent, int32_t) {
    Fin.TraiterConnexion(AIdent);
}

void TKxClientServeur::TEcouteurTcpExtremite::OnDeconnexion(TCommunicationTcp&, int32_t AIdent, int32_t) {
    Fin.TraiterDeconnexion(AIdent);
}

void TKxClientServeur::TEcouteurTcpExtremite::OnAttributionIdentConnexion(TCommunicationTcp&, int32_t AJeton,
                                                                          int32_t AIdent) {
    // One callback covers two cases. A zero token reports this end's own link as ready; any other
    // value is the token of a relayed connection, so token 7 with number 12 becomes
    // TraiterConnexionRelayee(7, 12).
    if (AJeton == 0)
        Fin.TraiterCommunicationPrete(AIdent);
    else
        Fin.TraiterConnexionRelayee(uint32_t(AJeton), AIdent);
}

void TKxClientServeur::TEcouteurTcpExtremite::OnDeconnexionApplicatif(TCommunicationTcp&, int32_t AIdent,
                                                                      uint8_t ACause, TDateTime AParametre) {
    Fin.TraiterDeconnexionApplicatif(AIdent, ACause, AParametre);
}

void TKxClientServeur::TEcouteurTcpExtremite::SurErreurSocket(TCommunicationTcp&,
                                                              platform::SocketTcp* ASocket,
                                                              platform::EvenementErreurSocket AEvenement,
                                                              int& ACode) {
    Fin.TraiterErreurSocketTcp(ASocket, AEvenement, ACode);
}

void TKxClientServeur::TEcouteurTcpExtremite::OnReceptionOrdreReseau(
    TCommunicationTcp&, const sockaddr_in&, const TypeInfosEchange& AOrigine, const QString& AClasse,
    uint32_t AValeur, uint32_t AInterlocuteur, const uint8_t* ADonnees, uint32_t ATaille) {
    // The mode travels with the order so that its reply leaves by the transport it came from.
    Fin.RouterOrdreReseau(cModeEnvoiTcp, AClasse, AValeur, AInterlocuteur, ADonnees, ATaille,
                          AOrigine.IdentConnexion);
}

void TKxClientServeur::TEcouteurTcpExtremite::OnReceptionReponseOrdreReseau(TCommunicationTcp&,
                                                                            const TypeInfosEchange&,
                                                                            const QString& AClasse,
                                                                            const uint8_t* ADonnees,
                                                                            uint32_t ATaille) {
    Fin.RecevoirReponse(cModeEnvoiTcp, AClasse, ADonnees, ATaille);
}

void TKxClientServeur::TEcouteurTcpExtremite::OnClientDeconnecte(TCommunicationTcp&, int32_t,
                                                                 int32_t AIdentServeur) {
    // Zero means that no server-side number goes with this client, so there is nothing to pass on
    // to the partner.
    if (AIdentServeur != 0) Fin.TraiterSuppressionConnexion(AIdentServeur);
}

bool TKxClientServeur::TEcouteurIpExtremite::OnAvantActivation(TCommunicationIp&) {
    // With no listener nobody can object, so activation goes ahead. The same class serves both
    // transports, and Tcp selects the question asked.
    if (!Fin.FEcouteur) return true;
    return Tcp ? Fin.FEcouteur->SurRequeteActivationTcp(Fin) : Fin.FEcouteur->SurRequeteActivationUdp(Fin);
}

void TKxClientServeur::TEcouteurIpExtremite::OnApresActivation(TCommunicationIp&) {
    // A TCP activation is told to the listener and then published to the subscribers; a UDP one
    // reaches the listener alone.
    if (Tcp) {
        if (Fin.FEcouteur) Fin.FEcouteur->SurActivationTcp(Fin);
        Fin.Publier(ECS_OnChangementActivationTcp);
    } else if (Fin.FEcouteur) {
        Fin.FEcouteur->SurActivationUdp(Fin);
    }
}

bool TKxClientServeur::TEcouteurIpExtremite::OnAvantDesactivation(TCommunicationIp&) {
    if (!Fin.FEcouteur) return true;
    return Tcp ? Fin.FEcouteur->SurRequeteDesactivationTcp(Fin)
               : Fin.FEcouteur->SurRequeteDesactivationUdp(Fin);
}

void TKxClientServeur::TEcouteurIpExtremite::OnApresDesactivation(TCommunicationIp&) {
    // TCP takes the longer way because a synchronous wait may have to be ended before the listener
    // is told.
    if (Tcp)
        Fin.TraiterDesactivationTcp();
    else if (Fin.FEcouteur)
        Fin.FEcouteur->SurDesactivationUdp(Fin);
}

void TKxClientServeur::LierCommunicationTcp(std::unique_ptr<TCommunicationTcp> ACommunication) {
    // Same ownership rule as for UDP. The member is set before the rest because DefinirEcouteurTcp
    // hooks the new listener to FCommunicationTcp and would skip that step if it were still null.
    FCommunicationTcp = std::move(ACommunication);
    if (!FCommunicationTcp) return;
    TCommunicationTcp& c = *FCommunicationTcp;
    c.DefinirEcouteurIp(&FEcouteurIpTcp);
    DefinirEcouteurTcp(std::make_unique<TEcouteurTcpExtremite>(*this));
    // Both sizes are the same because the record has a single length, which Lire checks again. A
    // record that Lire refuses is dropped, and the handler returns true all the same. The lambda
    // captures the end, so the transport must not outlive it; the destructor sees to that.
    c.AjouterOrdre(
        CM_ENVOYER_MESSAGE, QStringLiteral("CM_ENVOYER_MESSAGE"), cTailleMessageAttente,
        cTailleMessageAttente,
        [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
            TypeMessageAttente message;
            if (message.Lire(p, n)) TraiterMessageRecu(message, i.IdentConnexion);
            return true;
        });
    c.GenreProduit = FGenreProduit;
    c.VersionAttendue = FVersionAttendue;
}

// --- state

bool TKxClientServeur::UdpActif() {
    return FCommunicationUdp && FCommunicationUdp->Actif();
}

bool TKxClientServeur::TcpActif() {
    return FCommunicationTcp && FCommunicationTcp->Actif();
}

void TKxClientServeur::Publier(TypeEvenementClientServeur AEvenement, void* AArgument) {
    FPublisher.NotifierEvenementClientServeur(AEvenement, AArgument);
}

// --- sends

void TKxClientServeur::Envoyer(uint8_t AMode, const TypeInfosEchange& ADestination, uint32_t AValeur,
                               TOrdreReseau& AOrdre, const QByteArray& AOctets) {
    // An unknown mode or an unbound transport makes the send do nothing, without error. A caller
    // that means to wait for an answer must therefore test the transport first, as
    // EnvoyerOrdreReseauSynchrone does.
    TCommunicationIp* c = AMode == cModeEnvoiUdp   ? FCommunicationUdp.get()
                          : AMode == cModeEnvoiTcp ? static_cast<TCommunicationIp*>(FCommunicationTcp.get())
                                                   : nullptr;
    if (!c) return;
    // The class name and the interlocutor's number travel beside the body, which lets the receiver
    // route or refuse the order before reading it.
    c->EnvoyerOrdreReseau(ADestination, TypeChaineCourte128::DepuisChaine(AOrdre.ClassName()), AValeur,
                          NumeroInterlocuteur(AOrdre), AOctets.constData(), uint32_t(AOctets.size()));
}

// Sends an order and returns once its answer has been handled. Failures come in two ways and
// callers must expect both: an end without pending list or a reentrant call gives an error in
// AResultat, while a time limit, a lost link or an exception from the peer is thrown. An order
// that expects no answer is not sent at all, and AResultat stays null.
void TKxClientServeur::EnvoyerOrdreReseauSynchrone(uint8_t AMode, const TypeInfosEchange& ADestination,
                                                   Ref<IResultat>& AResultat, uint32_t AValeur,
                                                   TOrdreReseau* AOrdre) {
    AResultat = nullptr;
    if (!AOrdre || !AOrdre->AvecReponse) return;
    // An end that keeps no pending orders (a server end) drops answer carriers: a
    // synchronous wait would last until the link drops.
    if (!AvecOrdresEnAttente()) {
        AResultat = Ref<IResultat>(NouvelleErreur(LoadResString(KxClientServeur_RS_SynchroneSansAttente)));
        return;
    }
    bool synchroneEnAttente = false;
    for (const TInfosOrdreEnAttente& e : FOrdresEnAttente)
        if (e.Mode == MEO_Synchrone) synchroneEnAttente = true;
    // The nested loop of a wait can run code that sends again, hence this test. The list is not
    // enough by itself: the entry is removed when the answer arrives, while the first send is
    // still reading it. The flag stays up until the guard below has finished.
    if (synchroneEnAttente || FEnvoiSynchroneEnCours) {
        AResultat = Ref<IResultat>(NouvelleErreur(LoadResString(KxClientServeur_RS_Reentrance)));
        return;
    }

    FEnvoiSynchroneEnCours = true;
    // A guard object, so that the clean-up runs on every way out, including the exceptions thrown
    // while writing, waiting or reading.
    struct TFinEnvoi {
        TKxClientServeur& Kx;
        TOrdreReseau* Ordre;
        ~TFinEnvoi() {
            // An entry left behind (the application ended the wait) must not outlive
            // the order it points to.
            // After a time limit the entry stays, emptied, to take the late answer.
            for (auto i = Kx.FOrdresEnAttente.begin(); i != Kx.FOrdresEnAttente.end(); ++i)
                if (i->Mode == MEO_Synchrone && i->Ordre == Ordre) {
                    if (Kx.FDelaiDepasse) {
                        // Answers are matched by position, so the slot must survive the time
                        // limit. With [abandoned, asynchronous] pending, the late answer uses up
                        // the first entry and the next one reaches the asynchronous order. Without
                        // the slot, the late answer would be given to the asynchronous order. The
                        // pointer is cleared because the order belongs to the caller and may be
                        // gone by then.
                        i->Mode = MEO_Abandonne;
                        i->Ordre = nullptr;
                    } else
                        Kx.FOrdresEnAttente.erase(i);
                    break;
                }
            // Lowered here and not earlier: both the loop above and the choice of the exception to
            // throw depend on it.
            Kx.FDelaiDepasse = false;
            Kx.FReponse.clear();
            Kx.ApresEnvoiSynchrone();
            // Lowered last, so that a synchronous send tried from ApresEnvoiSynchrone is still
            // refused as reentrant.
            Kx.FEnvoiSynchroneEnCours = false;
        }
    } fin{*this, AOrdre};

    // Queued before the send, so that an answer arriving while Envoyer runs finds its entry. The
    // order is held by raw pointer and must stay alive until this method returns.
    FOrdresEnAttente.push_back({MEO_Synchrone, AOrdre, {}});
    FReponse.clear();
    // Reset before the hook and the send, because a lost link raises this flag too: a loss during
    // either step is then still seen by AttendreReponse, which does not start to wait.
    FReponseRecue = false;
    AvantEnvoiSynchrone();
    // If writing throws, nothing has left yet and the guard removes the entry, which keeps the
    // list in step with the orders really sent.
    const QByteArray octets = EcrireOrdreEchange(*AOrdre, TFSModeRequete::Format());
    const bool transportActif =
        (AMode == cModeEnvoiUdp && UdpActif()) || (AMode == cModeEnvoiTcp && TcpActif());
    // Without a transport that can carry it, no answer can come: no wait.
    if (transportActif) {
        Envoyer(AMode, ADestination, AValeur, *AOrdre, octets);
        AttendreReponse();
    }

    // The flag alone does not prove an answer: TraiterDesactivationTcp and TraiterDeconnexion
    // raise it to end the wait and leave FReponse empty.
    if (FReponseRecue && !FReponse.isEmpty()) {
        LireReponseSynchrone(*AOrdre, AResultat);
        return;
    }
    if (FDelaiDepasse)
        throw Exception(Format(LoadResString(KxClientServeur_RS_DelaiDepasse), {DelaiAttenteSynchrone}));
    // Reached when no transport was active, when the link dropped or when the application's end
    // broke the wait; the caller gets the same lost-connection error for these cases.
    if (AOrdre->AvecReponse) throw Exception(LoadResString(KxClientServeur_RS_PerteConnexion));
}

void TKxClientServeur::LireReponseSynchrone(TOrdreReseau& AOrdre, Ref<IResultat>& AResultat) {
    const QByteArray reponse = FReponse;
    const QString nom = NomEnTete(reponse);
    // An answer of the order's own class is read back into the caller's object, which then
    // supplies the result. No new order is created in this case, and case differences in the name
    // do not matter.
    if (nom.compare(AOrdre.ClassName(), Qt::CaseInsensitive) == 0) {
        LireReponseOrdre(reinterpret_cast<const uint8_t*>(reponse.constData()), uint32_t(reponse.size()),
                         AOrdre);
        AResultat = AOrdre.GetResultatTraiter();
        return;
    }
    // Another class: the peer's exception (or an order standing for it), raised here.
    Possede<TOrdreReseau> autre;
    // Just the reading is covered: an answer that cannot be read becomes an error naming both
    // classes, the one received and the one sent. TraiterLocalement stays outside, so that the
    // exception it raises reaches the caller unchanged.
    try {
        Ref<IInterface> contexte;
        if (const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(AOrdre.Interlocuteur()))
            contexte = i->GetContexte();
        autre = LireReponse(reponse, contexte.get());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw Exception(
            Format(LoadResString(KxClientServeur_RS_ReponseInattendue), {nom, AOrdre.ClassName()}));
    }
    // The order was built from bytes alone, so it is given the sender's interlocutor before it
    // runs.
    autre->SetInterlocuteur(AOrdre.Interlocuteur());
    autre->TraiterLocalement();
}

void TKxClientServeur::AttendreReponse() {
    // The answer may have come while Envoyer was still running. Its request to quit found no loop
    // then, so starting one now would wait for something already received.
    if (FReponseRecue) return;
    QEventLoop boucle;
    // The earlier loop is put back at the end, so that FBoucleAttente designates the innermost
    // wait, the one an answer has to quit.
    QEventLoop* precedente = std::exchange(FBoucleAttente, &boucle);
    ActiverAutresFenetres(false);
    std::unique_ptr<QObject> progression;
    // Once the delay is over, the progress shows.
    struct TCibleProgression final : IEcouteurMinuterie {
        TKxClientServeur& Fin;
        std::unique_ptr<QObject>& Progression;
        TCibleProgression(TKxClientServeur& AFin, std::unique_ptr<QObject>& AProgression)
            : Fin(AFin), Progression(AProgression) {}
        void Tick(IMinuterie& AMinuterie) override {
            // The timer stops itself at its first tick, so the progress is asked for once per
            // wait.
            AMinuterie.SetActif(false);
            if (!Progression) Progression = Fin.DemanderProgression();
        }
    } cible(*this, progression);
    std::unique_ptr<IMinuterie> minuterie;
    if (AvecProgressionAttente()) {
        minuterie = FMinuteries->CreerMinuterie(cDelaiProgressionAttente, cible);
        minuterie->SetActif(true);
    }
    // A silent peer must not hold the program for ever.
    struct TCibleDelai final : IEcouteurMinuterie {
        bool& Depasse;
        QEventLoop& Boucle;
        TCibleDelai(bool& ADepasse, QEventLoop& ABoucle) : Depasse(ADepasse), Boucle(ABoucle) {}
        void Tick(IMinuterie& AMinuterie) override {
            AMinuterie.SetActif(false);
            // Recorded before the loop is left: the sender reads it to throw the time-limit error,
            // and the guard to keep the entry for the late answer.
            Depasse = true;
            Boucle.quit();
        }
    } cibleDelai(FDelaiDepasse, boucle);
    std::unique_ptr<IMinuterie> delai;
    // Zero or a negative value sets no limit; the wait then counts on an answer, a lost link or
    // the end of the application.
    if (DelaiAttenteSynchrone > 0) {
        delai = FMinuteries->CreerMinuterie(DelaiAttenteSynchrone, cibleDelai);
        delai->SetActif(true);
    }
    QMetaObject::Connection fin;
    // The application's end also leaves the loop. Neither the answer flag nor the time-limit flag
    // is set by it, so the sender throws the lost-connection error.
    if (QCoreApplication* app = QCoreApplication::instance())
        fin = QObject::connect(app, &QCoreApplication::aboutToQuit, &boucle, &QEventLoop::quit);
    // Tested again at the last moment, because QEventLoop forgets a quit received before exec: an
    // answer or a lost link noted since the first test would otherwise leave the loop running.
    if (!FReponseRecue && !QCoreApplication::closingDown()) boucle.exec();
    QObject::disconnect(fin);
    // The timers go first because they refer to the local targets, and the progress after them, so
    // that no tick can create it again once it has been removed.
    delai.reset();
    minuterie.reset();
    progression.reset();
    ActiverAutresFenetres(true);
    FBoucleAttente = precedente;
}

void TKxClientServeur::EnvoyerOrdreReseauAsynchrone(uint8_t AMode, const TypeInfosEchange& ADestination,
                                                    Ref<IResultat>& AResultat, uint32_t AValeur,
                                                    TOrdreReseau* AOrdre) {
    // The result stays null here: the answer is handled later, by RecevoirReponse, outside this
    // call.
    AResultat = nullptr;
    if (!AOrdre) return;
    // The entry keeps the interlocutor and not the order. The answer will be read as a new order,
    // so the caller may free AOrdre as soon as this returns.
    if (AvecOrdresEnAttente() && AOrdre->AvecReponse)
        FOrdresEnAttente.push_back({MEO_Asynchrone, nullptr, Ref<IInterlocuteur>(AOrdre->Interlocuteur())});
    const QByteArray octets = EcrireOrdreEchange(*AOrdre, TFSModeRequete::Format());
    Envoyer(AMode, ADestination, AValeur, *AOrdre, octets);
}

// --- answers

void TKxClientServeur::RecevoirReponse(uint8_t, const QString& AClasse, const uint8_t* ADonnees,
                                       uint32_t ATaille) {
    if (FOrdresEnAttente.empty()) {
        TracerDebug(u"TKxClientServeur(%x).RecevoirReponse : réponse \"%s\" sans ordre en attente, ignorée",
                    {int64_t(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFF), AClasse});
        return;
    }
    // The oldest entry owns this answer. With an asynchronous order sent first and a synchronous
    // one second, the first answer goes to TraiterReponse and the second ends the wait. The entry
    // is removed before anything is read, so an answer that cannot be read still uses up its place
    // and does not shift the following ones.
    const TInfosOrdreEnAttente entree = std::move(FOrdresEnAttente.front());
    FOrdresEnAttente.pop_front();
    if (entree.Mode == MEO_Abandonne) {
        TracerDebug(u"TKxClientServeur(%x).RecevoirReponse : réponse \"%s\" arrivée après le délai, ignorée",
                    {int64_t(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFF), AClasse});
        return;
    }
    // Copied, because a synchronous answer is read after this callback has returned, when the
    // transport's bytes may no longer be there.
    const QByteArray octets(reinterpret_cast<const char*>(ADonnees), qsizetype(ATaille));
    if (entree.Mode == MEO_Synchrone) {
        // The answer is stored and not read here. Reading it in the sender's own call makes the
        // peer's exception rise to whoever sent the order, and not through the transport's
        // callback.
        FReponse = octets;
        FReponseRecue = true;
        if (FBoucleAttente) FBoucleAttente->quit();
        return;
    }
    Ref<IInterface> contexte;
    if (const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(entree.Interlocuteur))
        contexte = i->GetContexte();
    Possede<TOrdreReseau> lu = LireReponse(octets, contexte.get());
    // The new order has no interlocutor of its own; it gets the one remembered when the question
    // was sent, before it handles the answer.
    lu->SetInterlocuteur(entree.Interlocuteur.get());
    lu->TraiterReponse();
}

// --- orders received

const TClasse* TKxClientServeur::TrouverClasseOrdre(const QString& ANomClasse) {
    // The name comes from a peer, so it must pass several tests: be registered, belong to a class
    // derived from TOrdreReseau and offer IInstanciateur. Failing one gives null. The lock covers
    // the whole lookup.
    TVerrouMetaInfo verrou;
    const Ref<IMetaInfoClasse> m =
        Supports<IMetaInfoClasse>(TSingletonMetaInfo::GetMetaInfoParNom(ANomClasse));
    if (!m || !m->GetClasse() || !m->GetClasse()->HeriteDe(&TOrdreReseau::ClassType())) return nullptr;
    if (!Supports<IInstanciateur>(m)) return nullptr;
    return m->GetClasse();
}

bool TKxClientServeur::AutoriserTraitementOrdreReseau(TOrdreReseau& AOrdre, int32_t AIdentConnexion) {
    // A connection without link is passed as a null pointer, which both authorisation classes of
    // this program's ends refuse. The modes live on this stack frame, so Autoriser must not keep
    // the pointer.
    TypeInfosFluxDonnees flux;
    const bool lien = FCommunicationTcp && FCommunicationTcp->GetInfosFluxDonnees(AIdentConnexion, flux);
    return FAutorisation->Autoriser({AOrdre, AIdentConnexion, lien ? &flux : nullptr});
}

bool TKxClientServeur::ExecuterOrdreReseau(TOrdreReseau& AOrdre, uint8_t AMode, TExecutionOrdre AExecution) {
    AvantExecutionOrdre(AOrdre, AExecution);
    // ApresExecutionOrdre must answer each AvantExecutionOrdre, also when the order fails. The
    // exception then goes on to the caller, which turns it into a reply.
    try {
        AOrdre.TraiterLocalement(AExecution);
    } catch (...) {
        ApresExecutionOrdre(AOrdre);
        throw;
    }
    ApresExecutionOrdre(AOrdre);
    // The reply is the order itself, written in its answer form now that it has run. It goes to
    // the connection number stored in the order, which must be set before this call, as
    // ExecuterOrdreRecu does.
    if (AOrdre.AvecReponse) RepondreOrdreReseau(AMode, AOrdre, int32_t(AOrdre.IdentConnexion));
    return true;
}

void TKxClientServeur::RepondreOrdreReseau(uint8_t AMode, TOrdreReseau& AOrdre, int32_t AOrigine) {
    QByteArray octets;
    QString classe = AOrdre.ClassName();
    try {
        octets = EcrireOrdreEchange(AOrdre, TFSModeReponse::Format());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // An order that cannot be written is answered with the exception instead.
        TOrdreDeclencherException exception(e, AOrdre.Interlocuteur());
        octets = EcrireOrdreEchange(exception, TFSModeReponse::Format());
        // Changed together with the bytes, since the carrier must name the class that the body
        // really contains.
        classe = exception.ClassName();
    }
    TCommunicationIp* c = AMode == cModeEnvoiUdp   ? FCommunicationUdp.get()
                          : AMode == cModeEnvoiTcp ? static_cast<TCommunicationIp*>(FCommunicationTcp.get())
                                                   : nullptr;
    if (!c) return;
    c->RepondreOrdreReseau({AOrigine, GE_Unique}, TypeChaineCourte128::DepuisChaine(classe),
                           octets.constData(), uint32_t(octets.size()));
}

Ref<IInterlocuteurComplet> TKxClientServeur::InterlocuteurOrdre(int32_t ANumero) {
    return InterlocuteurTenu(ANumero);
}

void TKxClientServeur::TenirInterlocuteur(int32_t ANumero, const Ref<IInterlocuteur>& AInterlocuteur) {
    if (!AInterlocuteur) return;
    // A number already held is an error and not a replacement, so an interlocutor in use cannot be
    // swapped by mistake. A null one is ignored above.
    if (FInterlocuteurs.contains(ANumero)) throw EListError(Extensions_RS_DoublonsNonAutorises);
    FInterlocuteurs.insert(ANumero, AInterlocuteur);
}

Ref<IInterlocuteurComplet> TKxClientServeur::InterlocuteurTenu(int32_t ANumero) const {
    // The end's own map has priority: a number found here is not looked up at the partner, even if
    // its object does not offer IInterlocuteurComplet.
    const auto it = FInterlocuteurs.constFind(ANumero);
    if (it != FInterlocuteurs.constEnd()) return Supports<IInterlocuteurComplet>(*it);
    if (Partenaire && Partenaire != this) {
        // The partner's map is read directly and not through its InterlocuteurTenu, otherwise two
        // ends that are each other's partner would call one another without end for an unknown
        // number.
        const auto p = Partenaire->FInterlocuteurs.constFind(ANumero);
        if (p != Partenaire->FInterlocuteurs.constEnd()) return Supports<IInterlocuteurComplet>(*p);
    }
    return {};
}

void TKxClientServeur::RouterOrdreReseau(uint8_t AMode, const QString& AClasse, uint32_t AValeur,
                                         uint32_t AIdentInterlocuteur, const uint8_t* ADonnees,
                                         uint32_t ATaille, int32_t AOrigine) {
    // The hook sees the order with its body still unread. When it returns true the order stops
    // here and this method sends no reply, so the hook must have done what was needed.
    if (IntercepterOrdreReseau(AClasse, AValeur, AIdentInterlocuteur, ADonnees, ATaille, AOrigine)) return;
    ExecuterOrdreRecu(AMode, AClasse, AIdentInterlocuteur, ADonnees, ATaille, AOrigine);
}

void TKxClientServeur::ExecuterOrdreRecu(uint8_t AMode, const QString& AClasse, uint32_t AIdentInterlocuteur,
                                         const uint8_t* ADonnees, uint32_t ATaille, int32_t AOrigine,
                                         const TContexteAppel* AContexte) {
    // The interlocutor supplies the context for reading the body. Without one of that number
    // nothing is read and no reply is sent.
    const Ref<IInterlocuteurComplet> interlocuteur = InterlocuteurOrdre(int32_t(AIdentInterlocuteur));
    if (!interlocuteur) return;

    // Tells whether a failure is answered. Before the body is read the order's own wish is
    // unknown, so an end without pending list, such as a server end, answers and the others stay
    // silent. Once the order is read, its AvecReponse replaces this first choice.
    bool reponseDue = !AvecOrdresEnAttente();
    Possede<TOrdreReseau> ordre;
    try {
        // The class the carrier names is checked before any byte of the body is read.
        if (!TrouverClasseOrdre(AClasse))
            throw EReadError(Formatter_RS_ClasseInattendue, {AClasse, TOrdreReseau::ClassType().NomClasse()});
        TMemoryStream flux;
        flux.Ecrire(ADonnees, ATaille);  // one copy, not two through a QByteArray
        flux.SetPosition(0);
        TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
        f.SetContext(interlocuteur->GetContexte());
        Possede<TObjetInterfacable> o =
            f.ReadObjectInstance(TFSModeRequete::Format(), &TOrdreReseau::ClassType());
        if (!o) ErreurLecture();
        ordre.reset(static_cast<TOrdreReseau*>(o.release()));
        ordre->SetInterlocuteur(interlocuteur.get());
        // Set before the authorisation and the run: the reply of ExecuterOrdreReseau is sent to
        // this number.
        ordre->IdentConnexion = uint32_t(AOrigine);
        reponseDue = ordre->AvecReponse;
        // A refusal is thrown, so it takes the same way as other failures: the order does not run,
        // and the exception is sent back if an answer is due.
        if (!AutoriserTraitementOrdreReseau(*ordre, AOrigine))
            throw Exception(LoadResString(CommunicationTcp_RS_ReponseForcee));
        ExecuterOrdreReseau(*ordre, AMode, TExecutionOrdre{AContexte, nullptr});
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The reply needs the interlocutor after the failed order is gone, so a reference is taken
        // before the order is destroyed.
        IInterlocuteur* i = ordre ? ordre->Interlocuteur() : interlocuteur.get();
        const Ref<IInterlocuteur> garde(i);
        ordre.reset();
        if (reponseDue) {
            TOrdreDeclencherException reponse(e, garde.get());
            RepondreOrdreReseau(AMode, reponse, AOrigine);
        }
        // An exception that also implements IArretServeurNecessaire goes on upwards, after its
        // reply has been sent. Other standard exceptions end here, so a failed order does not
        // unwind through the transport's reception.
        if (dynamic_cast<const IArretServeurNecessaire*>(&e)) throw;
    }
}

// --- communications

bool TKxClientServeur::OuvrirCommunications(uint8_t AQuelles) {
    const bool udp = (AQuelles & cCommunicationUdp) != 0;
    const bool tcp = (AQuelles & cCommunicationTcp) != 0;
    // The listener is asked about both channels before either is opened, so a refusal leaves them
    // as they were. A refusal for TCP is also published; one for UDP is not.
    if (udp && FEcouteur && !FEcouteur->SurRequeteActivationUdp(*this)) return false;
    if (tcp && FEcouteur && !FEcouteur->SurRequeteActivationTcp(*this)) {
        Publier(ECS_OnRefusActivation);
        return false;
    }
    try {
        // Starts true so that a call for TCP alone depends on TCP alone. A channel already open
        // counts as a success, and a transport that is not bound as a failure.
        bool udpOk = true;
        if (udp)
            udpOk = FCommunicationUdp && (FCommunicationUdp->Actif() || FCommunicationUdp->Activer(true));
        if (tcp && (!udp || udpOk)) {
            const bool tcpOk =
                FCommunicationTcp && (FCommunicationTcp->Actif() || FCommunicationTcp->Activer(true));
            if (!tcpOk) {
                // When both are asked for, it is both or neither: a TCP failure closes UDP as
                // well, even if UDP was open before this call.
                if (udp && FCommunicationUdp && FCommunicationUdp->Actif())
                    FCommunicationUdp->Desactiver(0, true);
                return false;
            }
        }
        return udpOk;
    } catch (...) {
        // Zero means both channels here, and forcing skips the listener's questions, so that it
        // cannot veto the clean-up.
        FermerCommunications(0, 0, true);
        throw;
    }
}

void TKxClientServeur::FermerCommunications(uint8_t AMode, uint8_t AQuelles, bool AForcer) {
    if (AQuelles == 0) AQuelles = cCommunicationUdp | cCommunicationTcp;
    const bool udp = (AQuelles & cCommunicationUdp) != 0;
    bool tcp = (AQuelles & cCommunicationTcp) != 0;
    // The questions are all asked before anything is closed, so one refusal keeps both channels
    // open. A forced closing skips them, and ECS_QueryDesactivation with them.
    if (!AForcer) {
        if (udp && FEcouteur && !FEcouteur->SurRequeteDesactivationUdp(*this)) return;
        if (tcp) {
            if (FEcouteur && !FEcouteur->SurRequeteDesactivationTcp(*this)) return;
            Publier(ECS_QueryDesactivation);
        }
    }
    if (udp && FCommunicationUdp && FCommunicationUdp->Actif()) FCommunicationUdp->Desactiver(AMode, true);
    // In a joint closing TCP follows UDP: if UDP is still active after its stop, TCP stays open
    // too. Asked for alone, TCP closes whatever the state of UDP.
    if (tcp && (!udp || !UdpActif()) && FCommunicationTcp && FCommunicationTcp->Actif())
        FCommunicationTcp->Desactiver(AMode, true);
}

// --- hooks

void TKxClientServeur::TraiterDesactivationTcp() {
    // An awaited answer will not come.
    FReponseRecue = true;
    if (FBoucleAttente) FBoucleAttente->quit();
    if (FEcouteur) FEcouteur->SurDesactivationTcp(*this);
    Publier(ECS_OnChangementActivationTcp);
}

void TKxClientServeur::TraiterConnexion(int32_t AIdentConnexion) {
    if (FEcouteur) FEcouteur->SurConnexionServeur(*this, AIdentConnexion);
}

void TKxClientServeur::TraiterDeconnexion(int32_t AIdentConnexion) {
    if (AvecOrdresEnAttente()) {
        const bool synchrone = FEnvoiSynchroneEnCours;
        // Their answers are lost with the link. Entries kept here would be matched with the
        // answers of the next connection, each of which would then go to the wrong order.
        FOrdresEnAttente.clear();
        // The link that would have carried the answer is gone: end the wait.
        if (synchrone) {
            FReponseRecue = true;
            if (FBoucleAttente) FBoucleAttente->quit();
        }
    }
    if (FEcouteur) FEcouteur->SurDeconnexionServeur(*this, AIdentConnexion);
}

void TKxClientServeur::TraiterDeconnexionApplicatif(int32_t AIdentConnexion, uint8_t ACause,
                                                    TDateTime AParametre) {
    if (FEcouteur) FEcouteur->SurDeconnexionApplicatif(*this, AIdentConnexion, ACause, AParametre);
}

void TKxClientServeur::TraiterCommunicationPrete(int32_t AIdentConnexion) {
    if (FEcouteur) FEcouteur->SurCommunicationPrete(*this, AIdentConnexion);
}

void TKxClientServeur::TraiterSuppressionConnexion(int32_t AIdentConnexion) {
    if (Role != 0 && Role != 2) return;
    // The departure is passed on through the partner's link, so the partner must exist and its TCP
    // channel be up; otherwise nothing is sent.
    if (!Partenaire || !Partenaire->TcpActif() || !FCommunicationTcp) return;
    Partenaire->CommunicationTcp()->EnvoyerDeconnexion({AIdentConnexion, GE_Unique}, MDA_Silencieux, 0);
}

QString TexteErreurSocketTcp(platform::EvenementErreurSocket AEvenement) {
    switch (AEvenement) {
        case platform::EvenementErreurSocket::General:
            return LoadResString(KxClientServeur_RS_ErreurGenerale);
        case platform::EvenementErreurSocket::Envoi:
            return LoadResString(KxClientServeur_RS_ErreurEnvoi);
        case platform::EvenementErreurSocket::Reception:
            return LoadResString(KxClientServeur_RS_ErreurLecture);
        case platform::EvenementErreurSocket::Connexion:
            return LoadResString(KxClientServeur_RS_ConnexionImpossible);
        case platform::EvenementErreurSocket::Deconnexion:
            return LoadResString(KxClientServeur_RS_ErreurDeconnexion);
        case platform::EvenementErreurSocket::Acceptation:
            return LoadResString(KxClientServeur_RS_ErreurAcceptation);
        // Events without a text of their own get the unknown-error text, so the message shown
        // still says something.
        default:
            return LoadResString(KxClientServeur_RS_ErreurInconnue);
    }
}

void TKxClientServeur::TraiterErreurSocketTcp(platform::SocketTcp* ASocket,
                                              platform::EvenementErreurSocket AEvenement, int& ACode) {
    TypeMsgErreurSocketTCP message;
    message.ErrorEvent = AEvenement;
    // The socket may be null; the address then stays empty in the message shown and in the
    // published event.
    if (ASocket) message.Adresse = ASocket->TexteAdresseDistante();
    // The listener receives the code by reference and may change it. Its true means the error has
    // been dealt with and suppresses the message below.
    const bool traitee = FEcouteur && FEcouteur->SurErreurSocketTcp(*this, ASocket, AEvenement, ACode);
    // A closing link is no news to anyone: every other error is shown.
    if (!traitee && AEvenement != platform::EvenementErreurSocket::Deconnexion)
        // The code is left to the transport, which closes the link its own way.
        MessageSimpleTemporise(Format(LoadResString(KxClientServeur_RS_ErreurReseau),
                                      {TexteErreurSocketTcp(AEvenement), message.Adresse}) +
                                   u'\n' + LoadResString(KxClientServeur_RS_VerifierParametres),
                               QString(), cDelaiMessageErreurSocket, MS_Erreur, MS_BoutonsOK);
    // Published in all cases, even when the listener dealt with the error or a closing link showed
    // nothing. The record is local to this call, so subscribers must not keep its address.
    Publier(ECS_OnErreurSocketTCP, &message);
}

void TKxClientServeur::TraiterMessage(const TypeMessageAttente& AMessage) {
    // The message is shown to the user when there is no listener or when it returns false. The
    // text is decoded as ANSI, the encoding ConstruireEtEnvoyerMessage uses.
    if (FEcouteur && FEcouteur->SurReceptionMessage(*this, AMessage)) return;
    MessageSimple(true, TEncoding::ANSI()->GetString(AMessage.Texte),
                  LoadResString(KxClientServeur_RS_MessageServeur), MS_Information, MS_BoutonsOK);
}

// --- messages

void TKxClientServeur::EnvoyerMessageBrut(const TypeInfosEchange& ADestination,
                                          const TypeMessageAttente& AMessage) {
    if (!FCommunicationTcp) return;
    const QByteArray octets = AMessage.Ecrire();
    // No size is passed, because Ecrire returns exactly cTailleMessageAttente bytes whatever the
    // text.
    FCommunicationTcp->EnvoyerMessageAttente(ADestination,
                                             reinterpret_cast<const uint8_t*>(octets.constData()));
}

void TKxClientServeur::ConstruireEtEnvoyerMessage(const TypeInfosEchange& ADestination, uint8_t AGenre,
                                                  int32_t ANumero, const QString& ATexte,
                                                  int32_t AIdentConnexion) {
    // The two logins keep their default values here; a caller that needs them fills its own record
    // and uses EnvoyerMessageBrut.
    TypeMessageAttente m;
    m.IdentConnexion = AIdentConnexion;
    m.Genre = AGenre;
    m.Numero = ANumero;
    m.Date = Now();
    // Encoded before the record is written, so the 255-byte limit of Ecrire applies to the ANSI
    // bytes.
    m.Texte = TEncoding::ANSI()->GetBytes(ATexte);
    EnvoyerMessageBrut(ADestination, m);
}

// --- settings

void TKxClientServeur::DefinirGenreProcess(uint8_t AGenre) {
    FGenreProcess = AGenre;
    // Presence requests carry it.
    if (auto* udp = dynamic_cast<TCommunicationUdp*>(FCommunicationUdp.get())) udp->GenreProcess = AGenre;
}

void TKxClientServeur::DefinirGenreProduit(uint8_t AGenre) {
    // Kept for transports bound later, which receive it from LierCommunicationUdp and
    // LierCommunicationTcp, then given to those already bound.
    FGenreProduit = AGenre;
    if (FCommunicationUdp) FCommunicationUdp->GenreProduit = AGenre;
    if (FCommunicationTcp) FCommunicationTcp->GenreProduit = AGenre;
}

void TKxClientServeur::DefinirVersionAttendue(const QString& AVersion) {
    // Only the first 10 characters are kept, and both transports receive this shortened value.
    FVersionAttendue = AVersion.left(10);
    if (FCommunicationUdp) FCommunicationUdp->VersionAttendue = FVersionAttendue;
    if (FCommunicationTcp) FCommunicationTcp->VersionAttendue = FVersionAttendue;
}

void TKxClientServeur::DefinirPortUdpLocal(const QString& APort) {
    if (FCommunicationUdp) FCommunicationUdp->PortLocal = APort;
    // Remembers the first real port and keeps it: calls with "0", "5000" and "6000" leave "5000"
    // here, while the transport follows each call.
    if (FPortUdpInitial.isEmpty() && APort != u"0") FPortUdpInitial = APort;
}

void TKxClientServeur::DefinirPortUdpServeur(const QString& APort) {
    if (FCommunicationUdp) FCommunicationUdp->PortServeur = APort;
}

void TKxClientServeur::DefinirPortTcpLocal(const QString& APort) {
    if (FCommunicationTcp) FCommunicationTcp->PortLocal = APort;
    // Same rule as for the UDP port, and it is noted even when no transport is bound.
    if (FPortTcpInitial.isEmpty() && APort != u"0") FPortTcpInitial = APort;
}

void TKxClientServeur::DefinirPortTcpServeur(const QString& APort) {
    if (FCommunicationTcp) FCommunicationTcp->PortServeur = APort;
}

void TKxClientServeur::DefinirOptionTcp(bool AMaintienConnexion) {
    if (FCommunicationTcp) FCommunicationTcp->EnvoiMaintienConnexion = AMaintienConnexion;
}

void TKxClientServeur::DefinirSecondeOptionTcp(uint8_t AModeConnexion) {
    if (FCommunicationTcp) FCommunicationTcp->ModeConnexion = AModeConnexion;
}

void TKxClientServeur::ReinitialiserPorts() {
    const QString zero = QStringLiteral("0");
    // Written straight to the transports, so FPortUdpInitial and FPortTcpInitial keep the ports
    // first configured.
    if (FCommunicationUdp) FCommunicationUdp->PortLocal = FCommunicationUdp->PortServeur = zero;
    if (FCommunicationTcp) FCommunicationTcp->PortLocal = FCommunicationTcp->PortServeur = zero;
}

void TKxClientServeur::SetIdentProfilServeur(uint32_t AIdent) {
    // Stored before the hook runs, so that the hook can read the new value. It is called even when
    // the value has not changed.
    FIdentProfilServeur = AIdent;
    IdentProfilServeurModifie();
}

// --- users-base changes

void TKxClientServeur::ChangementProfilServeur(uint8_t AGenre, uint32_t AIdent) {
    // The listener gets the kind of change and the identifier first; subscribers then learn just
    // that the users base changed, as the event carries no argument. The three methods that follow
    // work the same way.
    if (FEcouteur) FEcouteur->SurChangementProfilServeur(*this, AGenre, AIdent);
    Publier(ECS_OnChangementBaseUtilisateurs);
}

void TKxClientServeur::ChangementUtilisateur(uint8_t AGenre, uint32_t AIdent) {
    if (FEcouteur) FEcouteur->SurChangementUtilisateur(*this, AGenre, AIdent);
    Publier(ECS_OnChangementBaseUtilisateurs);
}

void TKxClientServeur::ChangementGroupeUtilisateurs(uint8_t AGenre, uint32_t AIdent) {
    if (FEcouteur) FEcouteur->SurChangementGroupeUtilisateurs(*this, AGenre, AIdent);
    Publier(ECS_OnChangementBaseUtilisateurs);
}

void TKxClientServeur::ChangementAffectationUtilisateur(uint8_t AGenre, uint32_t AIdent) {
    if (FEcouteur) FEcouteur->SurChangementAffectationUtilisateur(*this, AGenre, AIdent);
    Publier(ECS_OnChangementBaseUtilisateurs);
}

}  // namespace orv
