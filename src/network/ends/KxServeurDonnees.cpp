#include "network/ends/KxServeurDonnees.h"

#include <QtEndian>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Format.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/invocation/InvocationServices.h"
#include "network/services/GestionModeExclusifServeur.h"
#include "network/tables/NotifiantReseau.h"
#include "network/tcp/EnvoiHost.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "persistance/NetBase.h"

namespace orv {

TypeAppelant AppelantDuClient(const TypeClientIP& AClient) {
    TypeAppelant a(AClient.IdentUtilisateur, TypeStatutConnection(AClient.Statut));
    a.Login.DepuisChaine(u"");
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base) return a;
    TXiUtilisateur& u = *base->Utilisateurs();
    // The web front end logs in as the guest with an administrator behind it and filters
    // what each of its users may do itself, so its guest runs as the super-user (the rule
    // of the server end for a guest's link). Only for a link admitted as a web service:
    // a declared kind proves nothing, and with a controller that named the guest this rule
    // would lend the supervisor's rights to anyone.
    if (AClient.GenreClient == GP_ServiceWeb && AClient.GenreAdmis) {
        const uint32_t invite = u.NumeroInvite();
        const uint32_t superviseur = u.NumeroSuperviseur();
        if (invite != 0 && u.IdentParNumero(invite) == AClient.IdentUtilisateur && superviseur)
            a.Ident = u.IdentParNumero(superviseur);
    }
    if (const uint32_t n = a.Ident ? u.NumeroParIdent(a.Ident) : 0) a.Login = u.LireLogin(n);
    return a;
}

std::optional<TypeClientIP> ClientDeConnexion(int32_t AIdentConnexion) {
    const Ref<IServeur> serveur =
        Supports<IServeur>(TSingletonDictionnaireExtensions::GetExtension(IServeur::IID));
    TypeClientIP client;
    if (!serveur || !serveur->LireClient(AIdentConnexion, client)) return std::nullopt;
    return client;
}

std::optional<TypeAppelant> AppelantDeConnexion(int32_t AIdentConnexion) {
    const std::optional<TypeClientIP> client = ClientDeConnexion(AIdentConnexion);
    if (!client) return std::nullopt;
    return AppelantDuClient(*client);
}

namespace {

// Whether the order in these bytes waits for an answer; bytes that do not read as an order
// may be waited on, and are answered.
bool AttendUneReponse(const uint8_t* ADonnees, uint32_t ATaille) {
    try {
        return LireRequeteOrdre(ADonnees, ATaille)->AvecReponse;
    } catch (const Exception&) {
        // An unreadable request is answered, which is the safe side.
        return true;
    }
}

}  // namespace

TKxServeurDonnees::TKxServeurDonnees(IFabriqueMinuteries* AMinuteries, IAutorisationOrdres& AAutorisation,
                                     Ref<IPipelineAppels> APipeline)
    : TKxServeur(AMinuteries, AAutorisation), FPipeline(std::move(APipeline)) {
    Role = 0;
    TCommunicationTcpServeur& c = CommunicationTcpServeur();
    c.AjouterOrdre(
        CM_DEMANDER_IDENTIFICATION, QStringLiteral("CM_DEMANDER_IDENTIFICATION"), 1, 501,
        [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
            RelayerEtapeLogin(CM_DEMANDER_IDENTIFICATION, i.IdentConnexion, p, n);
            return true;
        });
    c.AjouterOrdre(
        CM_DEMANDER_AUTHENTIFICATION, QStringLiteral("CM_DEMANDER_AUTHENTIFICATION"), 0, 800,
        [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
            RelayerEtapeLogin(CM_DEMANDER_AUTHENTIFICATION, i.IdentConnexion, p, n);
            return true;
        });
}

void TKxServeurDonnees::ReceptionHostClient(TCommunicationIp& ACommunication, int32_t AIdentConnexion,
                                            const TypeEnvoiHostClient& AHost) {
    if (&ACommunication == CommunicationTcp()) TraiterHostClient(AIdentConnexion, AHost);
}

TKxServeurDonnees::~TKxServeurDonnees() {
    BrancherSecurite(nullptr);
    BrancherModeExclusif(nullptr);
}

// --- exclusive mode and security settings

void TKxServeurDonnees::BrancherModeExclusif(TGestionEtatModeExclusifServeur* AEtat) {
    const QStringList sujet =
        TPublisherClientServeur::EvenementClientServeur(ECS_OnChangementClientsConnectes);
    const TypeEvenement evenement(sujet.constData(), size_t(sujet.size()));
    const TypeCallbackNotification rappel(this, &TKxServeurDonnees::ClientsConnectesPublies);
    if (FModeExclusif) Publisher().Desabonner(evenement, rappel);
    FInterlocuteursConnexion.clear();
    FModeExclusif = Ref<TGestionEtatModeExclusifServeur>(AEtat);
    if (!AEtat) return;
    // The mode learns of the clients through the published event only, once per change.
    Publisher().Abonner(evenement, rappel);
    DeclarerOrdresModeExclusif();
    // The clients already there.
    AEtat->ViderClients();
    for (int32_t n : CommunicationTcpServeur().ClientsConnectes().Numeros())
        ClientsConnectesChanges(GCCC_Creation, n);
}

IInterlocuteur* TKxServeurDonnees::InterlocuteurModeExclusif(TypeGenreProcess AGenre,
                                                             int32_t AIdentConnexion) {
    if (AIdentConnexion != 0) {
        if (!CommunicationTcpServeur().ClientsConnectes().Chercher(AIdentConnexion)) return nullptr;
        Ref<IInterlocuteur>& i = FInterlocuteursConnexion[AIdentConnexion];
        if (!i)
            i = Ref<IInterlocuteur>(::orv::Creer<TInterlocuteurConnexionUnique>(
                cInterlocuteurServeurDonnees, static_cast<ICommuniquantReseau*>(this), AIdentConnexion));
        return i.get();
    }
    if (AGenre != GP_Serveur) return nullptr;
    // Held by this end, so it outlives the call.
    return InterlocuteurTenu(cInterlocuteurServeurDonnees).get();
}

void TKxServeurDonnees::ClientsConnectesPublies(TPublisher*, TypeEvenement, void* AArgument) {
    if (const auto* c = static_cast<const TypeChangementClientsConnectes*>(AArgument))
        ClientsConnectesChanges(c->Genre, c->IdentConnexion);
}

void TKxServeurDonnees::ClientsConnectesChanges(TypeGenreChangementClientsConnectes AGenre,
                                                int32_t AIdentConnexion) {
    if (!FModeExclusif) return;
    switch (AGenre) {
        case GCCC_Initialisation:
        case GCCC_Finalisation:
            FInterlocuteursConnexion.clear();
            FModeExclusif->ViderClients();
            break;
        case GCCC_Creation:
        case GCCC_Modification: {
            TypeClientIP c;
            if (!CommunicationTcpServeur().ChercherClient(AIdentConnexion, c)) break;
            const auto statut = TypeStatutConnection(c.Statut);
            const auto genre = TypeGenreProcess(c.GenreClient);
            const auto base = TypeGenreBaseDemandee(c.GenreBaseDemandee);
            if (AGenre == GCCC_Creation || !FModeExclusif->Clients().count(AIdentConnexion))
                FModeExclusif->ClientCree(AIdentConnexion, statut, genre, base);
            else
                FModeExclusif->ClientModifie(AIdentConnexion, statut, genre, base);
            break;
        }
        case GCCC_Suppression:
            FModeExclusif->ClientSupprime(AIdentConnexion);
            FInterlocuteursConnexion.erase(AIdentConnexion);
            break;
    }
}

void TKxServeurDonnees::BrancherSecurite(TParametreSecuriteClientServeur* AParametres) {
    if (FSecurite) FSecurite->Brancher(nullptr, nullptr);
    FSecurite = Ref<TParametreSecuriteClientServeur>(AParametres);
    if (!AParametres) return;
    AParametres->Brancher(BlackListage(), &CommunicationUdpServeur().Limitation());
    AParametres->Charger();
}

// --- connections

void TKxServeurDonnees::TraiterDeconnexionApplicatif(int32_t AIdentConnexion, uint8_t ACause,
                                                     TDateTime AParametre) {
    // The sender is the connection the order came for on its own link, never another.
    CommunicationTcpServeur().DeconnecterClient(AIdentConnexion, 0);
    TKxServeur::TraiterDeconnexionApplicatif(AIdentConnexion, ACause, AParametre);
}

void TKxServeurDonnees::TraiterConnexion(int32_t AIdentConnexion) {
    if (AnnoncerAuControleur(AIdentConnexion)) TKxClientServeur::TraiterConnexion(AIdentConnexion);
}

// The carrier's token stays on the record until the controller's answer.
void TKxServeurDonnees::TraiterConnexionRelayee(uint32_t, int32_t AIdentConnexion) {
    AnnoncerAuControleur(AIdentConnexion);
}

bool TKxServeurDonnees::AnnoncerAuControleur(int32_t AIdentConnexion) {
    TypeClientIP client;
    if (!CommunicationTcpServeur().ChercherClient(AIdentConnexion, client)) return false;
    client.IdentProfilServeur = IdentProfilServeur();
    TKxClient* partenaire = PartenaireClient();
    if (!partenaire) {
        CommunicationTcpServeur().ModifierClient(AIdentConnexion, client);
        if (client.EstDirect())
            TKxServeur::TraiterConnexion(AIdentConnexion);
        else
            TKxServeur::TraiterConnexionRelayee(client.JetonRelais, AIdentConnexion);
        return false;
    }
    if (!partenaire->TcpActif() || partenaire->IdentConnexion() == 0) {
        // Nobody could decide its login.
        CommunicationTcpServeur().DeconnecterClient(AIdentConnexion, MDA_ArretFonctionServeur);
        return false;
    }
    // Not ready until the controller has numbered it; the partner then gives the client
    // its number, and only then may the client start its login.
    client.ConnexionPrete = false;
    CommunicationTcpServeur().ModifierClient(AIdentConnexion, client);
    partenaire->DemanderIdentConnexion(AIdentConnexion, client.Adresse);
    return true;
}

// The controller knows each client by what it said it is, as the data server does.
void TKxServeurDonnees::TraiterHostClient(int32_t AIdentConnexion, const TypeEnvoiHostClient& AHost) {
    TypeClientIP client;
    TKxClient* partenaire = PartenaireClient();
    if (partenaire && partenaire->TcpActif() &&
        CommunicationTcpServeur().ChercherClient(AIdentConnexion, client) &&
        client.IdentConnexionServeur != 0)
        partenaire->CommunicationTcp()->EnvoyerHostClient({client.IdentConnexionServeur, GE_Unique}, AHost);
    if (FEcouteur) FEcouteur->SurReceptionHostClient(*this, AIdentConnexion, AHost);
}

// --- login steps, all decided by the controller

void TKxServeurDonnees::RelayerEtapeLogin(uint32_t AOrdreId, int32_t AOrigine, const uint8_t* AOctets,
                                          uint32_t ATaille) {
    TypeClientIP client;
    TKxClient* partenaire = PartenaireClient();
    if (!partenaire || !CommunicationTcpServeur().ChercherClient(AOrigine, client)) return;
    partenaire->CommunicationTcp()->EnvoyerOrdre({client.IdentConnexionServeur, GE_Unique}, AOrdreId, AOctets,
                                                 ATaille);
}

void TKxServeurDonnees::TraiterDemandeLogin(int32_t AOrigine, const uint8_t* AOctets) {
    TypeClientIP client;
    if (!CommunicationTcpServeur().ChercherClient(AOrigine, client)) return;
    const uint8_t statut = AOctets[4];
    // A granted statut cannot be asked for: it is what the controller answers.
    if (statut < cStatutPremierNonLogue) {
        RepondreLogin(AOrigine, NonAutorise, UtilisateurDejaLogue);
        return;
    }
    TKxClient* partenaire = PartenaireClient();
    if (!partenaire || !partenaire->TcpActif()) {
        RepondreLogin(AOrigine, NonAutorise, ConnexionRefusee);
        return;
    }
    partenaire->DemanderLogin(client.IdentConnexionServeur, statut);
}

void TKxServeurDonnees::TraiterAnnulationLogin(int32_t AOrigine) {
    TKxServeur::TraiterAnnulationLogin(AOrigine);
    TypeClientIP client;
    if (!CommunicationTcpServeur().ChercherClient(AOrigine, client)) return;
    if (TKxClient* partenaire = PartenaireClient(); partenaire && partenaire->TcpActif())
        partenaire->AnnulerLogin(client.IdentConnexionServeur);
}

// --- orders of clients

void TKxServeurDonnees::RouterOrdreReseau(uint8_t, const QString& AClasse, uint32_t AValeur,
                                          uint32_t AIdentInterlocuteur, const uint8_t* ADonnees,
                                          uint32_t ATaille, int32_t AOrigine) {
    TypeClientIP client;
    TypeOrdreARouter ordre;
    ordre.IdentConnexion = AOrigine;
    ordre.Client = CommunicationTcpServeur().ChercherClient(AOrigine, client) ? &client : nullptr;
    ordre.Classe = AClasse;
    ordre.ClasseOrdre = TrouverClasseOrdre(AClasse);
    const Ref<IInterlocuteurComplet> interlocuteur = InterlocuteurTenu(int32_t(AIdentInterlocuteur));
    ordre.InterlocuteurLocal = interlocuteur && !Supports<IInterlocuteurServeur>(interlocuteur);
    const TypeDecisionOrdre decision = Autorisation().Router(ordre);
    switch (decision.Route) {
        case TypeRouteOrdre::Ignorer:
            return;
        case TypeRouteOrdre::Refuser:
            if (decision.Refus.isEmpty())
                RefuserAvantLogin(AOrigine, AIdentInterlocuteur, ADonnees, ATaille);
            else
                RepondreException(decision.Refus, AOrigine, AIdentInterlocuteur);
            return;
        case TypeRouteOrdre::Relayer:
            RelayerOrdre(client, AClasse, AValeur, AIdentInterlocuteur, ADonnees, ATaille);
            return;
        case TypeRouteOrdre::Executer:
            ExecuterOrdreClient(client, AClasse, AIdentInterlocuteur, ADonnees, ATaille);
            return;
    }
}

void TKxServeurDonnees::ExecuterOrdreClient(const TypeClientIP& AClient, const QString& AClasse,
                                            uint32_t AIdentInterlocuteur, const uint8_t* ADonnees,
                                            uint32_t ATaille) {
    try {
        // Without a pipeline nobody is named for the order: refused, never run as the server.
        if (!FPipeline) LeverContexteAppelAbsent("TKxServeurDonnees::ExecuterOrdreClient");
        const TContexteAppel contexte{nullptr, nullptr, AppelantDuClient(AClient), AClient.IdentConnexion};
        FPipeline->ExecuterOrdre(contexte, [&](const TContexteAppel& AContexte) {
            ExecuterOrdreRecu(cModeEnvoiTcp, AClasse, AIdentInterlocuteur, ADonnees, ATaille,
                              AClient.IdentConnexion, &AContexte);
        });
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // ExecuterOrdreRecu answers what the order raises and lets only a stop of the server
        // go on; anything else comes from around the order, which nobody answered yet.
        if (dynamic_cast<const IArretServeurNecessaire*>(&e)) {
            GestionExceptionArretServeur(e, QStringLiteral("DeserialiserEtGererOrdreReseauTcp"));
            return;
        }
        const QString message = QString::fromUtf8(e.what());
        // A call that names nobody was journaled where it was raised.
        if (Ref<IJournauxEvenements> journaux =
                dynamic_cast<const EContexteAppelAbsent*>(&e) ? nullptr : GetJournauxEvenements())
            journaux->AjouterEvenement(QStringLiteral("Base"), LoadResString(KxServeurDonnees_RS_Anomalie),
                                       Format(LoadResString(KxServeurDonnees_RS_OrdreInterdit), {AClasse}),
                                       message, 1);
        if (AttendUneReponse(ADonnees, ATaille))
            RepondreException(message, AClient.IdentConnexion, AIdentInterlocuteur);
    }
}

void TKxServeurDonnees::RefuserAvantLogin(int32_t AOrigine, uint32_t AIdentInterlocuteur,
                                          const uint8_t* ADonnees, uint32_t ATaille) {
    // Peers match answers to their orders by position: an order that expects none must
    // get none, or the peer would take this refusal for the answer of its next order.
    // Bytes that do not read as an order may be waited on, and are answered.
    bool avecReponse = true;
    try {
        avecReponse = LireRequeteOrdre(ADonnees, ATaille)->AvecReponse;
    } catch (const Exception&) {
        // An unreadable request is answered, which is the safe side.
        avecReponse = true;
    }
    if (avecReponse)
        RepondreException(LoadResString(CommunicationTcp_RS_ReponseForcee), AOrigine, AIdentInterlocuteur);
}

void TKxServeurDonnees::RelayerOrdre(const TypeClientIP& AClient, const QString& AClasse, uint32_t AValeur,
                                     uint32_t AIdentInterlocuteur, const uint8_t* ADonnees,
                                     uint32_t ATaille) {
    TKxClient* partenaire = PartenaireClient();
    // A link still connecting (no number yet) would drop the order and leave the client
    // waiting for an answer that never comes.
    if (!partenaire || !partenaire->TcpActif() || partenaire->IdentConnexion() == 0) {
        RepondreException(LoadResString(KxServeurDonnees_RS_RetransmissionImpossible), AClient.IdentConnexion,
                          AIdentInterlocuteur);
        return;
    }
    partenaire->CommunicationTcp()->EnvoyerOrdreReseau({AClient.IdentConnexionServeur, GE_Unique},
                                                       TypeChaineCourte128::DepuisChaine(AClasse), AValeur,
                                                       AIdentInterlocuteur, ADonnees, ATaille);
}

void TKxServeurDonnees::RepondreException(const QString& AMessage, int32_t AOrigine,
                                          uint32_t AIdentInterlocuteur) {
    const Ref<IInterlocuteurComplet> interlocuteur = InterlocuteurTenu(int32_t(AIdentInterlocuteur));
    TOrdreDeclencherException reponse(Exception(AMessage), interlocuteur.get());
    RepondreOrdreReseau(cModeEnvoiTcp, reponse, AOrigine);
}

// --- requests and the served base

void TKxServeurDonnees::AvantExecutionOrdre(TOrdreReseau& AOrdre, TExecutionOrdre& AExecution) {
    // An invocation runs through the pipeline this end was given.
    AExecution.Pipeline = FPipeline.get();
    if (!dynamic_cast<TRequeteReseau*>(&AOrdre)) return;
    const int32_t origine = int32_t(AOrdre.IdentConnexion);
    if (FEcouteur) FEcouteur->SurDebutRequete(*this, origine);
    if (FSupportBase) FSupportBase->CommencerTraitement();
    ++FProfondeurRequetes;
    // To the requesting client alone, not to every logged-in one: the start and end of a
    // request pace that client's wait for its answer and mean nothing to the others.
    CommunicationTcpServeur().EnvoyerOrdre({origine, GE_Unique}, CM_DEBUT_REQUETE);
}

void TKxServeurDonnees::ApresExecutionOrdre(TOrdreReseau& AOrdre) {
    // The answer follows: whatever the order journaled reaches the disk first. The end of
    // an outermost request's step syncs; an order outside a step, or a request nested in
    // another's wait, syncs here.
    auto* base = dynamic_cast<TNetBase*>(FSupportBase.get());
    if (!dynamic_cast<TRequeteReseau*>(&AOrdre)) {
        if (base) base->SynchroniserJournal();
        return;
    }
    const int32_t origine = int32_t(AOrdre.IdentConnexion);
    --FProfondeurRequetes;
    struct TFin {
        TKxServeurDonnees& Kx;
        int32_t Origine;
        ~TFin() {
            if (Kx.FEcouteur) Kx.FEcouteur->SurFinRequete(Kx, Origine);
            // The requesting client's alone, as its start was.
            if (Kx.TcpActif())
                Kx.CommunicationTcpServeur().EnvoyerOrdre({Origine, GE_Unique}, CM_FIN_REQUETE);
        }
    } fin{*this, origine};
    // Flushes the base file; a failed flush asks the server to stop.
    if (FSupportBase && FProfondeurRequetes == 0)
        FSupportBase->TerminerTraitement();
    else if (base)
        base->SynchroniserJournal();
}

// --- failures

void TKxServeurDonnees::GestionExceptionArretServeur(const std::exception& AException,
                                                     const QString& AContexte) {
    if (!dynamic_cast<const IArretServeurNecessaire*>(&AException)) return;
    FermerCommunications(MDA_ArretFonctionServeur, 0, true);
    if (Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(QStringLiteral("Base"), LoadResString(KxServeurDonnees_RS_Anomalie),
                                   QStringLiteral("GestionExceptionArretServeur"), AContexte, 1);
}

}  // namespace orv
