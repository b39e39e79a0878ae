/*
 * Drives a client end against a server on the loopback address and keeps a record of what the
 * server sends. The constructor installs listeners that fill the record, and Connecter and Loguer
 * wait until those listeners or the end itself show an answer or a lost link. After login,
 * ChargerProxiesDistants fetches the lists of services, and RecupererCopieBase pulls the served
 * base and makes it the context the interlocutor reads against. Later calls go through the
 * proxies, with RattraperCopieBase first bringing that copy up to date.
 */
#include "peers/client/ClientEssai.h"

#include <QScopeGuard>
#include <algorithm>

#include "basefiles/FluxNetBase.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/OptionsLibrairies.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/interfaces/IServicePointNet.h"
#include "network/frames/ChainesReseau.h"
#include "network/invocation/InvocationServices.h"
#include "network/invocation/OrdresComparaisonBases.h"
#include "network/tables/OrdresModification.h"
#include "peers/demo/PlanningDemo.h"
#include "platform/CodePage.h"
#include "server/ServicesAdministrationServeur.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/BoucleEvenements.h"

namespace orv::test {

namespace {

// The copy's context, as a copy without the omitted tables would give it.
class TContexteCopieIncomplete : public TContexteNetBase {
public:
    TContexteCopieIncomplete(TNetBase* ANetBase, QStringList AOmises)
        : TContexteNetBase(ANetBase), FOmises(std::move(AOmises)) {}
    // An omitted table is answered with nullptr, as for a name the copy does not know; other names
    // go to the ordinary lookup. Case is ignored, so omitting "TXiStage" also hides "txistage".
    TCustomNetDonnee* NetDonneeParNom(const QString& ANom) override {
        return FOmises.contains(ANom, Qt::CaseInsensitive) ? nullptr
                                                           : TContexteNetBase::NetDonneeParNom(ANom);
    }

private:
    QStringList FOmises;
};

}  // namespace

// Sets everything up without opening the link, which is left to Connecter. The listeners capture
// this, which is one reason the class cannot be copied.
TClientEssai::TClientEssai(uint16_t APortServeur, uint8_t AGenreProcess) {
    AssurerApplication();
    TOrdreDeclencherException::Declarer();
    DeclarerOrdresComparaisonBases();
    FKx.DefinirGenreProcess(AGenreProcess);
    // The fetch after login goes through interlocutor 8, which in this process is the
    // data server's link to the controller.
    FKx.RecupererBaseApresLogin = false;
    FKx.CommunicationTcp()->AdresseServeur = QStringLiteral("127.0.0.1");
    FKx.DefinirPortTcpServeur(QString::number(APortServeur));
    FEcouteur.Poser(FKx);
    // Loguer waits for this value, which is the sole trace of the login's answer.
    FEcouteur.ReponseLogin = [this](TKxClient&, int32_t, uint8_t, uint32_t, uint32_t, uint8_t statut,
                                    uint8_t resultat) { FReponseLogin = std::make_pair(statut, resultat); };
    FEcouteur.DebutRequeteServeur = [this](TKxClient&) { ++DebutsRequete; };
    FEcouteur.FinRequeteServeur = [this](TKxClient&) { ++FinsRequete; };
    // Notes the cause alone. The waits watch Deconnecte, which is set when the TCP link itself
    // goes down.
    FEcouteur.DeconnexionApplicatif = [this](TKxClientServeur&, int32_t, uint8_t cause, TDateTime) {
        CausesDeconnexion.push_back(cause);
    };
    // Nothing in this class sets it back to false, so once the link is lost the waits end at once
    // and Connecter returns false.
    FEcouteur.DesactivationTcp = [this](TKxClientServeur&) { Deconnecte = true; };
    // A client program shows the server's message; the stand-in keeps its text.
    FEcouteur.ReceptionMessage = [this](TKxClientServeur&, const TypeMessageAttente& m) {
        MessagesRecus << TEncoding::ANSI()->GetString(m.Texte);
        return true;
    };
    TCommunicationTcp& c = *FKx.CommunicationTcp();
    FEcouteurTcp.Poser(c);
    // Takes the place of the end as the link's listener, so it must pass the order on to Suivant
    // or the end would never handle it. The class is noted first, and so is recorded even if
    // handling the order raises.
    FEcouteurTcp.ReceptionOrdreReseau =
        [this](TCommunicationTcp& s, const sockaddr_in& a, const TypeInfosEchange& o, const QString& classe,
               uint32_t valeur, uint32_t interlocuteur, const uint8_t* p, uint32_t n) {
            OrdresRecus.append(classe);
            FEcouteurTcp.Suivant->OnReceptionOrdreReseau(s, a, o, classe, valeur, interlocuteur, p, n);
        };
    FEcouteurTcp.ReceptionReponseOrdreReseau = [this](TCommunicationTcp& s, const TypeInfosEchange& d,
                                                      const QString& classe, const uint8_t* p, uint32_t n) {
        ReponsesRecues.append(classe);
        // Copies the bytes, since the buffer belongs to the caller. Name and data are stored
        // together, which lets MessageDerniereException take the last name as the class of these
        // bytes.
        DerniereReponse = QByteArray(reinterpret_cast<const char*>(p), qsizetype(n));
        FEcouteurTcp.Suivant->OnReceptionReponseOrdreReseau(s, d, classe, p, n);
    };
    // The interlocutor sends through FKx and FKx keeps the interlocutor for what arrives, so each
    // refers to the other; the destructor undoes both links.
    FInterlocuteur = CreerInterlocuteurServeur(cInterlocuteurServeurDonneesEssai,
                                               {Ref<ICommuniquantReseau>(&FKx)}, &FEvenements, 0);
    // What the server sends on interlocutor 1 is handed to it, as in a client program.
    FKx.TenirInterlocuteur(cInterlocuteurServeurDonneesEssai, FInterlocuteur);
}

// Takes things apart from the outside in: the comparison source, which captures this, then the
// link, then the interlocutor's context, which points into the copy. The interlocutor is released
// while FKx still exists, and the copy goes last, being the first member declared.
TClientEssai::~TClientEssai() {
    if (SourceBasesComparaison() && FCopieBase) SourceBasesComparaison() = {};
    FKx.FermerCommunications(0, 0, true);
    FKx.OublierInterlocuteurs();
    if (const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(FInterlocuteur))
        i->SetContexte(nullptr);
    FInterlocuteur = nullptr;
}

// A connection number of 0 means none was given yet. Deconnecte is tested again after the wait
// because a dropped link also ends it.
bool TClientEssai::Connecter() {
    if (!FKx.OuvrirCommunications(cCommunicationTcp)) return false;
    return AttendreQue([this] { return FKx.IdentConnexion() != 0 || Deconnecte; }) && !Deconnecte;
}

// The plain login uses the same value as starting flag and as status, with no extended pair.
std::optional<std::pair<uint8_t, uint8_t>> TClientEssai::Loguer(const QString& ALogin,
                                                                const QString& AMotDePasse, uint8_t AStatut) {
    return Loguer(ALogin, AMotDePasse, QString(), QString(), AStatut, AStatut);
}

std::optional<std::pair<uint8_t, uint8_t>> TClientEssai::Loguer(const QString& ALogin,
                                                                const QString& AMotDePasse,
                                                                const QString& ALoginEtendu,
                                                                const QString& AMotDePasseEtendu,
                                                                uint8_t ADrapeau, uint8_t AStatut) {
    // Clears the previous answer, which would otherwise end the wait at once and be returned for
    // this login.
    FReponseLogin.reset();
    TypeLoginCrypte login, loginEtendu;
    login.DepuisChaine(ALogin);
    // Without an extended login or password, the values are sent as their constructors left them.
    if (!ALoginEtendu.isEmpty()) loginEtendu.DepuisChaine(ALoginEtendu);
    TypeMotDePasseCrypte motDePasse, motDePasseEtendu;
    motDePasse.SetValeur(AMotDePasse);
    if (!AMotDePasseEtendu.isEmpty()) motDePasseEtendu.SetValeur(AMotDePasseEtendu);
    FKx.StatutLogin = AStatut;
    FKx.DemanderIdentification(0, ADrapeau, login, motDePasse, loginEtendu, motDePasseEtendu);
    // A lost link ends the wait too; FReponseLogin is then still empty, so the caller gets
    // nothing, as after a timeout.
    if (!AttendreQue([this] { return FReponseLogin.has_value() || Deconnecte; })) return std::nullopt;
    return FReponseLogin;
}

// No order object is built or checked on this side: class name and content go out as given, so a
// test can send bytes that do not match the class.
void TClientEssai::EnvoyerOrdreBrut(const QString& AClasse, const QByteArray& AOctets,
                                    int32_t AInterlocuteur) {
    FKx.CommunicationTcp()->EnvoyerOrdreReseau(
        {FKx.IdentConnexion(), GE_Unique}, TypeChaineCourte128::DepuisChaine(AClasse), 0,
        uint32_t(AInterlocuteur), AOctets.constData(), uint32_t(AOctets.size()));
}

// Rebuilds the exception from the recorded bytes of the last answer. An answer of another class,
// one without an exception and one that cannot be read all give an empty string.
QString TClientEssai::MessageDerniereException() const {
    if (ReponsesRecues.isEmpty() ||
        ReponsesRecues.last() != TOrdreDeclencherException::ClassType().NomClasse())
        return {};
    try {
        TMemoryStream flux;
        flux.Charger(DerniereReponse);
        TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
        Possede<TObjetInterfacable> o =
            f.ReadObjectInstance(TFSModeReponse::Format(), &TOrdreReseau::ClassType());
        const auto* e = dynamic_cast<TOrdreDeclencherException*>(o.get());
        return e && e->ExceptionPortee() ? e->ExceptionPortee()->Message() : QString();
    } catch (const std::exception&) {
        return {};
    }
}

// Both entries of the link's format must be in ciphered mode; false as well when the link has no
// information to give.
bool TClientEssai::Chiffre() const {
    TypeInfosFluxDonnees flux;
    if (!FKx.CommunicationTcpClient().GetInfosFluxDonnees(0, flux)) return false;
    return flux.Format[0].Mode == cModeFluxChiffre && flux.Format[1].Mode == cModeFluxChiffre;
}

// Works in two stages, because the server's own list tells whether a base is published, and that
// service gives the identifier needed to reach the base's list.
void TClientEssai::ChargerProxiesDistants(bool AAvecBasePubliee) {
    // The orv:: prefix is needed: inside the class, the bare name finds this method and hides the
    // free function.
    orv::ChargerProxiesDistants(
        FProxiesServeur, CreerInvocateurReseauDefaut(Interlocuteur(), cTypeClientInterlocuteurServeur));
    // A data server offers the planning's services in its published base's list, whose
    // identifier its own list gives.
    if (!AAvecBasePubliee || !FProxiesServeur.ProxyRecense(IServiceBasePubliee::IID)) return;
    auto* publiee =
        dynamic_cast<TProxyServiceInvocable*>(FProxiesServeur.GetProxy(IServiceBasePubliee::IID).get());
    if (!publiee) return;
    // The copy comes before the base's proxies, since the descriptions of those services are read
    // against it. A copy already fetched is kept.
    if (!FCopieBase) RecupererCopieBase();
    const TGUID base = AppelerDistant<&IServiceBasePubliee::IdentifiantReseauBasePubliee>(*publiee);
    orv::ChargerProxiesDistants(
        FProxiesBase, CreerInvocateurReseau(Interlocuteur(), base, cTypeClientInterlocuteurServeur));
}

// Fetches the base in three exchanges: a request that describes the stream, reads chunk by chunk,
// and a notice that the transfer is over. The bytes are then read into a new copy, which replaces
// the former one only if it loaded.
void TClientEssai::RecupererCopieBase() {
    DeclarerCommandesTransfertFlux();
    DeclarerInfosFluxNetBase();
    // The changes the server sends the copy: its notifications, each holding the commands
    // of one commit.
    DeclarerOrdresModification();
    DeclarerClassesSerialisables({&TCommandeReseauComposee::ClassType(), &TNotificationsReseau::ClassType()});
    // Runs a command synchronously: once it returns, the answer is in the command's own fields,
    // which the code below reads.
    const auto executer = [this](TCommandeReseau& ACommande) {
        ACommande.SetInterlocuteur(FInterlocuteur.get());
        ACommande.Executer(TComportementSynchrone::Classe(), 0);
    };
    // No digests: the whole base. Uncompressed, as the description allows.
    TCommandeDemanderInfosFlux demande;
    demande.Infos = Ref<TInfosFlux>(Creer<TInfosProductionFluxNetBase>(true, true));
    executer(demande);
    QByteArray octets;
    // The setting counts units of 1024 bytes. The minimum of 1 matters, as a chunk of 0 would
    // leave the loop below stuck at the same position.
    const uint32_t morceau = std::max(OptionsLibrairies.reseau.TaillePaquetsFlux, 1u) * 1024;
    // With a size of 2500 and chunks of 1024, the reads start at 0, 1024 and 2048, and 452 bytes
    // of the last one are kept.
    for (int64_t position = 0; position < demande.Taille; position += morceau) {
        TCommandeDemanderFlux lecture;
        lecture.IdentTransfert = demande.IdentTransfert;
        lecture.Position = uint32_t(position);
        lecture.Nombre = morceau;
        executer(lecture);
        // Past the end of the stream the chunk is padded with zeros.
        octets += lecture.Octets.left(qsizetype(std::min<int64_t>(morceau, demande.Taille - position)));
    }
    // Sent before the result is judged, so the server hears that the transfer is over even if the
    // stream is then refused.
    TCommandeSignalerTransfertFluxTermine fin;
    fin.IdentTransfert = demande.IdentTransfert;
    executer(fin);
    const auto* produit = dynamic_cast<const TInfosFluxNetBaseProduit*>(demande.InfosProduit.get());
    // The bytes are read below without decompression and as a whole base, so a minimal, compressed
    // or empty stream is refused here.
    if (!produit || produit->FluxMinimal || !produit->SansCompression || octets.isEmpty())
        throw Exception(QStringLiteral("Le serveur n'a pas envoyé sa base"));

    TMemoryStream flux;
    flux.Charger(octets);
    TBinaryFormatterWithSize f(TEncoding::UTF8(), true, &flux, false);
    QString chemin;
    // The stream starts with a string that is not used, but it must be read to reach the base
    // behind it.
    f.ReadString(chemin);
    // Reading a base declares the application's version; the peers speak as before.
    const Ref<IInformationApplication> application = ExtensionEnregistree<IInformationApplication>();
    // Set before the read so that it also runs when the read raises. The extension left by the
    // read is removed first, and the former one is put back if there was one.
    const auto retablir = qScopeGuard([&application] {
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        if (application)
            TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, application);
    });
    Ref<IErreur> erreurs;
    auto copie = std::make_unique<TBaseDemoLue>(LireBaseDemoDepuisFlux(&f, erreurs));
    if (!copie->NetBase->EstChargee()) throw Exception(QStringLiteral("La base reçue n'a pas pu être lue"));
    // Reached only with a loaded base: a failed read leaves the former copy in place.
    FCopieBase = std::move(copie);
    // The base comparison writes this copy's image, as a client program writes its own.
    SourceBasesComparaison() = [this](int32_t ANumero) -> TNetBase* {
        return ANumero == 0 && FCopieBase ? FCopieBase->NetBase.get() : nullptr;
    };
    // Must follow the replacement of the copy, because a context points into the net base it was
    // made with. The omitted names are copied at this moment, so a later change waits for the next
    // fetch.
    if (const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(FInterlocuteur))
        i->SetContexte(Ref<IInterface>(static_cast<IContexteNetDonnees*>(
            Creer<TContexteCopieIncomplete>(FCopieBase->NetBase.get(), FTablesOmises))));
}

// The identifier returned is ignored: the call is made for its round trip, during which the
// pending changes arrive. After a lost link it does nothing rather than wait for an answer.
void TClientEssai::RattraperCopieBase() {
    if (!FCopieBase || Deconnecte) return;
    auto* publiee =
        dynamic_cast<TProxyServiceInvocable*>(FProxiesServeur.GetProxy(IServiceBasePubliee::IID).get());
    if (publiee) AppelerDistant<&IServiceBasePubliee::IdentifiantReseauBasePubliee>(*publiee);
}

// The pointer stays owned by this object and is no longer valid once another fetch replaces the
// copy.
TBaseXiOV* TClientEssai::CopieBase() const {
    return FCopieBase ? FCopieBase->Base.get() : nullptr;
}

Ref<IResultat> TClientEssai::TraiterSaisiesNet(const QString& AXml,
                                               const std::map<QString, QByteArray>& AFlux) {
    TProxyServiceInvocable* service = Proxy<IServicePointNet>();
    if (!service) throw Exception(QStringLiteral("pas de service"));
    // Owned here and lent to the call, so it lives until the answer is back. Without files the
    // service gets an empty dictionary, not a null pointer.
    Possede<TDictionnaireFlux> flux(Creer<TDictionnaireFlux>(false));
    for (const auto& [nom, octets] : AFlux) flux->AjouterFlux(nom, octets);
    return AppelerDistant<&IServicePointNet::TraiterSaisiesNet>(*service, AXml, flux.get());
}

}  // namespace orv::test
