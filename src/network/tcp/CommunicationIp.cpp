/*
 * Turns orders into packets on the way out and received bytes into handler calls on the way in,
 * for one UDP or TCP component. An outgoing order is built as a message, traced, packed, then
 * handed to the virtual EnvoyerPaquet, which does nothing here, so a transport must override it.
 * Incoming bytes go round one loop that decodes an order, corrects its sender, checks it against
 * the order table and runs its handler. Faults found on that path meet in
 * MauvaisFormatEchangeDonnees, which scores the peer and then tells the listener. FActif links the
 * two halves of the component's life: activation sets it, and the reception loop stops as soon as
 * it falls.
 */
#include "network/tcp/CommunicationIp.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/InformationApplication.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/EnvoiHost.h"
#include "network/tcp/TraceSimple.h"

namespace orv {

namespace {

// Each construction takes the next number, from 1 up, so traces of several live components can be
// told apart; the count wraps only after 2^32 constructions.
std::atomic<uint32_t> g_prochainIdentifiantCommunication{1};

}  // namespace

// --- the component

TCommunicationIp::TCommunicationIp()
    : FChiffreurAES(CreerChiffreurTramesAES()),
      FChiffreur(FChiffreurAES.get()),
      FIdentifiant(g_prochainIdentifiantCommunication.fetch_add(1)) {
    // The three handlers capture this, which stays valid because the component can't be copied.
    // They call virtual methods at the time an order arrives, so a descendant's override runs even
    // though the row is registered from this constructor. Bounds of 0 and 0 mean that a request
    // carrying even one byte is reported and doesn't reach its handler.
    AjouterOrdre(CM_DEMANDER_HOST, QStringLiteral("CM_DEMANDER_HOST"), 0, 0,
                 [this](const sockaddr_in& a, const TypeInfosEchange& i, uint32_t, const uint8_t* p,
                        uint32_t n) { return TraiterDemandeHost(a, i, p, n); });
    // A range, because host records come in several sizes: 52 bytes are refused before the
    // handler, 53 and 10240 are both let through.
    AjouterOrdre(CM_ENVOYER_HOST, QStringLiteral("CM_ENVOYER_HOST"), 53, 10240,
                 [this](const sockaddr_in& a, const TypeInfosEchange& i, uint32_t, const uint8_t* p,
                        uint32_t n) { return TraiterEnvoiHost(a, i, p, n); });
    // Equal bounds demand a parameter of exactly 16 bytes.
    AjouterOrdre(CM_DECONNEXION, QStringLiteral("CM_DECONNEXION"), 16, 16,
                 [this](const sockaddr_in& a, const TypeInfosEchange& i, uint32_t, const uint8_t* p,
                        uint32_t n) { return TraiterDeconnexion(a, i, p, n); });
}

// This destructor neither sends CM_DECONNEXION nor calls the listener; an owner that wants either
// must call Desactiver first.
TCommunicationIp::~TCommunicationIp() = default;

void TCommunicationIp::AjouterOrdre(uint32_t aOrdreId, const QString& aNom, uint32_t aTailleMin,
                                    uint32_t aTailleMax, TypeTraitementOrdre aTraitement) {
    FOrdres.AjouterOrdre(aOrdreId, aNom, aTailleMin, aTailleMax, std::move(aTraitement));
}

bool TCommunicationIp::ChercherOrdre(uint32_t aOrdreId, TypeOrdreReseau& aOrdre) const {
    return FOrdres.ChercherOrdre(aOrdreId, aOrdre);
}

QString TCommunicationIp::NomOrdre(uint32_t aOrdreId) const {
    if (const TypeOrdreReseau* o = FOrdres.TrouverOrdre(aOrdreId)) return o->Nom;
    return QString::number(aOrdreId, 16);
}

QString TCommunicationIp::NomProtocole() const {
    switch (Protocole) {
        case 0:
            return QStringLiteral("UDP");
        case 1:
            return QStringLiteral("TCP");
        // Also the answer for the initial value 3, before a descendant has chosen its protocol.
        default:
            return QStringLiteral("???");
    }
}

bool TCommunicationIp::VersionAcceptee(const QString& aVersion) const {
    if (aVersion.isEmpty() || aVersion == VersionAttendue) return true;
    // When no application information is available this test is skipped and VersionsAcceptees
    // alone decides.
    if (Ref<IInformationApplication> info = InformationApplication())
        if (aVersion == info->GetVersion().NomApplication) return true;
    return VersionsAcceptees.contains(aVersion);
}

bool TCommunicationIp::TracerActif() const {
    return TTraceSimple::EstActif_2(cNomTraceDebug, 1);
}

// --- activation

bool TCommunicationIp::Activer(bool aForcer) {
    // False here means that nothing was done, not that the component is inactive; Actif() gives
    // the state.
    if (FActif) return false;
    // Read once, so that the entry and exit lines and the indentation stay paired even if the
    // trace is switched on or off during the activation.
    const bool trace = TracerActif();
    if (trace) {
        TTraceSimple::FormatterEtTracer_2(cNomTraceDebug, u"TCommunicationIp(%x %s).Activer () --->",
                                          {FIdentifiant, NomProtocole()});
        TTraceSimple::Indenter_2(cNomTraceDebug);
    }
    // The tests stop at the first true one, so a forced activation doesn't even ask the listener.
    bool continuer = aForcer || !FEcouteurIp || FEcouteurIp->OnAvantActivation(*this);
    if (continuer) {
        // The result of the virtual call decides the state: a descendant that returns false leaves
        // the component inactive, and OnApresActivation isn't called.
        FActif = ActiverCommunication();
        if (FActif && FEcouteurIp) FEcouteurIp->OnApresActivation(*this);
    }
    if (trace) {
        TTraceSimple::Desindenter_2(cNomTraceDebug);
        TTraceSimple::FormatterEtTracer_2(cNomTraceDebug, u"TCommunicationIp(%x %s).Activer () <---",
                                          {FIdentifiant, NomProtocole()});
    }
    return FActif;
}

bool TCommunicationIp::Desactiver(uint8_t aMode, bool aForcer) {
    if (!FActif) return false;
    const bool trace = TracerActif();
    if (trace) {
        TTraceSimple::FormatterEtTracer_2(cNomTraceDebug, u"TCommunicationIp(%x %s).Desactiver () --->",
                                          {FIdentifiant, NomProtocole()});
        TTraceSimple::Indenter_2(cNomTraceDebug);
    }
    // The listener is asked while FActif is still true. If it refuses, the component stays active
    // and the method returns false.
    if (aForcer || !FEcouteurIp || FEcouteurIp->OnAvantDesactivation(*this)) {
        // DesactiverCommunication answers true on success, hence the negation: a false from a
        // descendant keeps the component active and skips OnApresDesactivation.
        FActif = !DesactiverCommunication(aMode);
        if (!FActif && FEcouteurIp) FEcouteurIp->OnApresDesactivation(*this);
    }
    if (trace) {
        TTraceSimple::Desindenter_2(cNomTraceDebug);
        TTraceSimple::FormatterEtTracer_2(cNomTraceDebug, u"TCommunicationIp(%x %s).Desactiver () <---",
                                          {FIdentifiant, NomProtocole()});
    }
    return !FActif;
}

bool TCommunicationIp::ActiverCommunication() {
    // Set here as well as in Activer, so an override that calls this method finds the component
    // already active when it returns.
    FActif = true;
    TTraceSimple::FormatterEtTracer_2(cNomTraceDebug, u"TCommunicationIp(%x %s).ActiverCommunication () !",
                                      {FIdentifiant, NomProtocole()});
    return true;
}

bool TCommunicationIp::DesactiverCommunication(uint8_t aMode) {
    // The order is handed over before FActif falls. It goes to DestinationParDefaut, which is
    // connection 0 with GE_TousConnectes unless a descendant overrides it.
    if (aMode != 0) {
        const QByteArray deconnexion = TypeDeconnexion{aMode}.Octets();
        EnvoyerOrdre(DestinationParDefaut(), CM_DECONNEXION, deconnexion.constData(),
                     uint32_t(deconnexion.size()));
    }
    FActif = false;
    TTraceSimple::FormatterEtTracer_2(cNomTraceDebug, u"TCommunicationIp(%x %s).DesactiverCommunication () !",
                                      {FIdentifiant, NomProtocole()});
    return true;
}

// --- handlers of the base orders

bool TCommunicationIp::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange&, const uint8_t*,
                                        uint32_t) {
    // True lets TraiterDonneesRecues go on to the next packet; an override that returns false
    // stops the decoding there. The same holds for the two handlers below.
    return true;
}
bool TCommunicationIp::TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, const uint8_t*,
                                          uint32_t) {
    return true;
}
bool TCommunicationIp::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, const uint8_t*,
                                          uint32_t) {
    return true;
}
void TCommunicationIp::AvantTraitementOrdre(const sockaddr_in&, const TypeInfosEchange&, uint32_t) {}
void TCommunicationIp::EnvoyerPaquet(const TypeInfosEchange&, const QByteArray&) {}

// The blacklist ignores an event it wasn't told of, so cEvenementEchangeDonnees must have been
// declared there for these reports to cost the peer any points.
void TCommunicationIp::MauvaisFormatEchangeDonnees(const sockaddr_in& aAdresse, const QString& aIdentMachine,
                                                   const QString& aRaison) {
    // Scored by the address whatever the peer's state, before its host record or its
    // login too: garbage sent right after connecting is the commonest abuse, and a
    // peer that keeps sending it ends up refused. Each report counts as one failure,
    // the event's whole malus.
    if (BlackListage)
        BlackListage->EnregistrerResultatEvenement(QString::fromUtf16(cEvenementEchangeDonnees),
                                                   aAdresse.sin_addr, aIdentMachine, true, aRaison);
    // Called after the scoring, so a listener that consults the blacklist sees this failure
    // already taken into account.
    if (FEcouteurIp) FEcouteurIp->OnMauvaisFormatEchangeDonnees(*this, aAdresse, aIdentMachine, aRaison);
}

// --- emission

void TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange& aDestination, uint32_t aOrdreId,
                                    uint8_t aVersion) {
    EnvoyerOrdre(aDestination, aOrdreId, nullptr, 0, aVersion);
}

void TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange& aDestination, uint32_t aOrdreId,
                                    const void* aParametre, uint32_t aTaille, uint8_t aVersion) {
    EnvoyerMessageOrdre(aDestination, aOrdreId,
                        ConstruireMessageOrdre(aDestination, aOrdreId,
                                               static_cast<const uint8_t*>(aParametre), aTaille, aVersion));
}

void TCommunicationIp::EnvoyerMessageOrdre(const TypeInfosEchange& aDestination, uint32_t aOrdreId,
                                           const QByteArray& aMessage) {
    // Tested first so that the name lookup and the argument list cost nothing when the trace is
    // off.
    if (TracerActif())
        TTraceSimple::FormatterEtTracer_2(
            cNomTraceDebug, u"TCommunicationIp(%x, %s/#%d).EnvoyerOrdre (Ordre : %s)",
            {FIdentifiant, NomProtocole(), aDestination.IdentConnexion, NomOrdre(aOrdreId)});
    EnvoyerMessage(aDestination, aMessage);
}

void TCommunicationIp::EnvoyerOrdreReseau(const TypeInfosEchange& aDestination,
                                          const TypeChaineCourte128& aClasse, uint32_t aValeur,
                                          uint32_t aIdentInterlocuteur, const void* aDonnees,
                                          uint32_t aTaille) {
    // Names the class, which the general trace in EnvoyerMessageOrdre can't show; with the trace
    // on, one call therefore gives two lines.
    if (TracerActif())
        TTraceSimple::FormatterEtTracer_2(
            cNomTraceDebug, u"TCommunicationIp(%x, %s/#%d).EnvoyerOrdreReseau (OrdreReseau : %s)",
            {FIdentifiant, NomProtocole(), aDestination.IdentConnexion, aClasse.Vue().toString()});
    EnvoyerMessageOrdre(aDestination, CM_ENVOYER_OrdreReseau,
                        ConstruireMessageEnvoiOrdreReseau(aDestination, aClasse, aValeur, aIdentInterlocuteur,
                                                          static_cast<const uint8_t*>(aDonnees), aTaille));
}

// Unlike EnvoyerOrdreReseau, the reply carries neither a value nor an interlocutor, only the class
// and the data.
void TCommunicationIp::RepondreOrdreReseau(const TypeInfosEchange& aDestination,
                                           const TypeChaineCourte128& aClasse, const void* aDonnees,
                                           uint32_t aTaille) {
    if (TracerActif())
        TTraceSimple::FormatterEtTracer_2(
            cNomTraceDebug, u"TCommunicationIp(%x, %s/#%d).RepondreOrdreReseau (OrdreReseau : %s)",
            {FIdentifiant, NomProtocole(), aDestination.IdentConnexion, aClasse.Vue().toString()});
    EnvoyerMessageOrdre(aDestination, CM_REPONDRE_OrdreReseau,
                        ConstruireMessageReponseOrdreReseau(aDestination, aClasse,
                                                            static_cast<const uint8_t*>(aDonnees), aTaille));
}

void TCommunicationIp::EnvoyerMessage(const TypeInfosEchange& aDestination, const QByteArray& aMessage) {
    QByteArray paquet;
    // A message that can't be packed is dropped here, and the void return gives the caller no sign
    // of it.
    if (!ConstruirePaquet(reinterpret_cast<const uint8_t*>(aMessage.constData()), aMessage.size(), paquet))
        return;
    EnvoyerPaquet(aDestination, paquet);
}

// --- reception

bool TCommunicationIp::DecoderOrdre(TBufferDynamique& aBuffer, const sockaddr_in& aAdresseDistant,
                                    const QString& aIdentMachine,
                                    const TypeFormatFluxDonnees& aFormatReception, TypeOrdreDecode& aOrdre) {
    QString raison;
    switch (FDecodeur.Decoder(aBuffer, aFormatReception, FChiffreur, aOrdre, raison)) {
        case TypeIssueDecodage::Ordre:
            return true;
        case TypeIssueDecodage::Mauvais:
            // Virtual, so a descendant's own reaction runs before the false below ends the
            // reception loop.
            MauvaisFormatEchangeDonnees(aAdresseDistant, aIdentMachine, raison);
            return false;
        // Not a fault: nothing is scored, and the bytes wait in the buffer for the rest of the
        // packet. The caller gets the same false as for a bad packet.
        case TypeIssueDecodage::Incomplet:
            break;
    }
    return false;
}

bool TCommunicationIp::TraiterOrdreReseau(const sockaddr_in& aAdresseDistant, const QString& aIdentMachine,
                                          const TypeInfosEchange& aInfosEchange, uint32_t aOrdreId,
                                          const uint8_t* aParametre, uint32_t aTaille) {
    // Runs before any check, so an override also sees identifier 0, unknown orders and orders of a
    // wrong size.
    AvantTraitementOrdre(aAdresseDistant, aInfosEchange, aOrdreId);
    // Identifier 0 stands for a packet the codec dropped. With no parameter it passes silently;
    // with one it is reported. Either way the loop goes on.
    if (aOrdreId == 0) {
        if (aTaille != 0)
            MauvaisFormatEchangeDonnees(aAdresseDistant, aIdentMachine,
                                        Format(LoadResString(CommunicationIp_RS_OrdreZeroNonTrouve), {0}));
        return true;
    }
    const TypeOrdreReseau* ordre = FOrdres.TrouverOrdre(aOrdreId);
    if (!ordre) {
        MauvaisFormatEchangeDonnees(aAdresseDistant, aIdentMachine,
                                    Format(LoadResString(CommunicationIp_RS_OrdreNonTrouve), {aOrdreId}));
        // True although the order was bad: one unknown order doesn't stop the packets behind it,
        // and each further one is reported in its turn.
        return true;
    }
    if (TracerActif())
        TTraceSimple::FormatterEtTracer_2(
            cNomTraceDebug, u"TCommunicationIp(%x, %s/#%d).TraiterOrdreReseau (Ordre : %s(%x)) !",
            {FIdentifiant, NomProtocole(), aInfosEchange.IdentConnexion, ordre->Nom, aOrdreId});
    // Both bounds are inclusive. Checking them here lets a handler rely on its row's minimum size
    // before it reads the parameter.
    if (aTaille < ordre->TailleMin || aTaille > ordre->TailleMax) {
        MauvaisFormatEchangeDonnees(
            aAdresseDistant, aIdentMachine,
            Format(LoadResString(CommunicationIp_RS_TailleHorsBornes),
                   {aTaille, ordre->TailleMin, ordre->TailleMax, ordre->Nom, aOrdreId}));
        return true;
    }
    return TXiOrdreReseau::ExecuterTraitement(*ordre, aAdresseDistant, aInfosEchange, aOrdreId, aParametre,
                                              aTaille);
}

bool TCommunicationIp::TraiterDonneesRecues(TBufferDynamique& aBuffer, const sockaddr_in& aAdresseDistant,
                                            const QString& aIdentMachine,
                                            const TypeFormatFluxDonnees& aFormatReception) {
    TypeOrdreDecode ordre;
    // FActif is tested again before each packet because a handler may deactivate the component;
    // the packets that remain are then neither decoded nor scored.
    while (FActif && DecoderOrdre(aBuffer, aAdresseDistant, aIdentMachine, aFormatReception, ordre)) {
        // Every handler, the end's included, sees the sender's true number.
        ordre.InfosEchange.IdentConnexion = ConnexionEmettrice(ordre.InfosEchange);
        // The meaning turns round here: a handler's false, which asks to stop, becomes true for
        // the caller, which says that packets may be left.
        if (!TraiterOrdreReseau(aAdresseDistant, aIdentMachine, ordre.InfosEchange, ordre.OrdreID,
                                ordre.Parametre(), ordre.TailleParametre))
            return true;
    }
    // Reached when the input is incomplete or bad, and also when the component is no longer
    // active, in which case bytes may still be in the buffer.
    return false;
}

}  // namespace orv
