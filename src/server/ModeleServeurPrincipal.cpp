/*
 * Drives a planning data server through a state machine: find the controller over UDP or at a
 * configured TCP address, log in, pick a planning, load its base, open the data server. Listeners
 * of the controller link and of the data server turn network events into state changes;
 * ChangerEtat then arms a timer, and the tick runs a single step, so that a step starts from the
 * event loop and not inside the listener. FEtat, FIdentProfilServeurEnService (0 when no planning
 * is served) and the login flags are shared by steps, listeners and commands. Installer has to
 * follow the constructor before the link can reach the users base services, and the destructor
 * takes down what both set up while the objects concerned still exist.
 */
#include "server/ModeleServeurPrincipal.h"

#include <arpa/inet.h>

#include <QCoreApplication>

#include "basefiles/OrdresNetBase.h"
#include "exchange/auto/ExportIcalAutomatique.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/ControleurActiviteUtilisateur.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/KxRegistre.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/interfaces/TraitementsBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/ends/ClientBaseUtilisateur.h"
#include "network/services/GestionModeExclusif.h"
#include "network/services/Interlocuteurs.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/ParametresReseau.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "persistance/ListeBases.h"
#include "persistance/NetBase.h"
#include "persistance/TachesPlanifiees.h"
#include "placement/model/JournalOperationsCours.h"
#include "platform/Fichiers.h"
#include "server/ApplicationServeur.h"
#include "server/GestionnaireFichier.h"
#include "server/ParametresReseauServeurOv.h"
#include "server/ServicesAdministrationServeur.h"
#include "server/TachesAutomatiquesServeur.h"
#include "server/VueServeurPrincipal.h"
#include "services/frame/PipelineAppels.h"

namespace orv {

namespace {

// The file can be opened to read.
bool FichierLisible(const QString& AChemin) {
    // An actual open followed by a close, so the answer covers rights and locks as well as
    // existence. An empty path skips the open and answers false.
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    int erreur = 0;
    const int fd = AChemin.isEmpty() ? -1 : fs.OuvrirLecture(TPath::VersDisque(AChemin), erreur);
    if (fd < 0) return false;
    fs.Fermer(fd);
    return true;
}

// The base a client's order that names none of its own runs on: the planning in service,
// else the users base, which the server always holds.
TBaseXi* BaseOrdresServeur() {
    // Both tests can fail: no current net base, or one that has no TBaseXi yet. The pipeline is
    // given this function's address and not a base pointer, so the choice can follow the base
    // loaded at the time of a call.
    if (TNetBase* servie = NetBaseCouranteFichier())
        if (TBaseXi* base = servie->BaseXi()) return base;
    return GetBaseXiUtilisateurs();
}

// Indexed by the numeric value of the state, so the order has to stay that of the enumeration: a
// state inserted there without its name here shifts the names after it in the traces. The 21 names
// cover 0 to 20.
constexpr const char16_t* NomsEtats[] = {
    u"SuspendreRecherche",
    u"RechercheSuspendue",
    u"DeconnecteDuControleur",
    u"EnRechercheDuControleur",
    u"ControleurTrouve",
    u"EnCoursDeConnexion",
    u"ConnecteAuControleur",
    u"ConnexionPrete",
    u"EnCoursDeSaisieDuLogin",
    u"LoginSaisi",
    u"EnCoursDeLogin",
    u"Logue",
    u"EnCoursDeSelectionDePlanning",
    u"PlanningSelectionne",
    u"EnCoursDeChargementBase",
    u"BaseChargee",
    u"ServeurInactif",
    u"ServeurAActiver",
    u"EnCoursDActivation",
    u"EnCoursDeReactivation",
    u"ServeurActif",
};

// The host record this server gives the controller.
const TypeVersion& VersionHost() {
    // Built at the first call and kept, so the application name is read from the resources once.
    // Callers that put another name in work on a copy.
    static const TypeVersion v({10, 0, 5, 3}, LoadResString(ModeleServeurPrincipal_RS_NomApplication));
    return v;
}

// Falls back to the resource name both when no application information is registered and when it
// carries an empty name. VerifierVersionControleur compares this name with the one a peer
// announces, to recognise another data server.
QString NomApplication() {
    const Ref<IInformationApplication> info = InformationApplication();
    const QString nom = info ? info->GetVersion().NomApplication : QString();
    return nom.isEmpty() ? LoadResString(ModeleServeurPrincipal_RS_NomApplication) : nom;
}

TypeVersion VersionApplication() {
    const Ref<IInformationApplication> info = InformationApplication();
    return info ? info->GetVersion() : VersionHost();
}

// Counts the message boxes the sequence has open, so that no step runs meanwhile.
class TGardeMessage {
public:
    // A count and not a flag, because boxes can nest: with two open, closing the inner one leaves
    // 1 and Idle still refuses to step. The destructor also runs when the dialog throws, so the
    // count cannot stay raised.
    explicit TGardeMessage(int& ACompteur) : FCompteur(ACompteur) { ++FCompteur; }
    ~TGardeMessage() { --FCompteur; }
    // A copy would decrement once more than was incremented and let steps run under an open box.
    TGardeMessage(const TGardeMessage&) = delete;
    TGardeMessage& operator=(const TGardeMessage&) = delete;

private:
    // Refers to the model's own counter, so a guard must not outlive the model.
    int& FCompteur;
};

// The activity controller, which locks the window after a while without activity, runs
// only under the automatic lock.
void AppliquerVerrouillageAutomatique(bool AActif) {
    // Looked up again at each call; with no controller registered the call does nothing. The
    // callers work out the full condition (setting on, not suspended, window not locked) and pass
    // the result.
    const Ref<IControleurActiviteUtilisateur> controleur =
        ExtensionEnregistree<IControleurActiviteUtilisateur>();
    if (!controleur) return;
    if (AActif)
        controleur->Activer();
    else
        controleur->Desactiver();
}

}  // namespace

// An empty answer means that nobody is concerned and no question needs asking. With 2 users, 1 net
// publication and 0 web service publications the text is the plural user line holding 2, the net
// line, then the confirmation, with CR LF after each line but the last. A publication count alone
// adds no user line.
QString QuestionArretServeur(int AUtilisateurs, int APublicationsNet, int APublicationsServiceWeb) {
    // Zero and negative counts are treated alike.
    if (AUtilisateurs <= 0 && APublicationsNet <= 0 && APublicationsServiceWeb <= 0) return {};
    const QString fin = QStringLiteral("\r\n");
    QString texte;
    if (AUtilisateurs == 1) texte += LoadResString(ModeleServeurPrincipal_RS_UnUtilisateur) + fin;
    if (AUtilisateurs > 1)
        texte += Format(LoadResString(ModeleServeurPrincipal_RS_NUtilisateurs), {AUtilisateurs}) + fin;
    if (APublicationsNet > 0) texte += LoadResString(ModeleServeurPrincipal_RS_PublieParNet) + fin;
    if (APublicationsServiceWeb > 0)
        texte += LoadResString(ModeleServeurPrincipal_RS_PublieParServiceWeb) + fin;
    return texte + LoadResString(ModeleServeurPrincipal_RS_ConfirmerArret);
}

// Builds from the inside out: the two network ends, the exclusive mode they share, the listeners,
// the subscription, the automatic tasks, the timers, and the first state last. ChangerEtat uses
// the link, the data server and the timers, so it cannot run before they exist.
TModeleServeurPrincipal::TModeleServeurPrincipal(TMulticastEventsManager& AEvenements,
                                                 const TParametresLienControleur& AParametres,
                                                 const QString& AParametre1, bool AModeService,
                                                 std::function<void(const QString&)> ASurTrace)
    : FSurTrace(std::move(ASurTrace)),
      FOperationsBase(std::make_unique<TOperationsBaseServeur>()),
      FEvenements(AEvenements),
      FParametres(AParametres),
      FModeService(AModeService),
      FLoginInvite(QString::fromUtf16(LoginInvite)) {
    FLien = std::make_unique<TKxClient>(nullptr, FAutorisationLien, &FEvenements);
    FServeurDonnees = std::make_unique<TKxServeurDonnees>(
        nullptr, FAutorisationOrdres,
        Ref<IPipelineAppels>(static_cast<IPipelineAppels*>(Creer<TPipelineAppels>(&BaseOrdresServeur))));
    FLien->ConfigurerLienControleur();
    // Inserted in front of the listener already there. Suivant must be stored before the
    // replacement, since OnMauvaisFormatEchangeDonnees passes the event on to it.
    if (TCommunicationTcp* tcp = FLien->CommunicationTcp()) {
        FEcouteurIpLien.Suivant = tcp->EcouteurIp();
        tcp->DefinirEcouteurIp(&FEcouteurIpLien);
    }
    FLien->Role = 1;
    // The controller found over UDP is joined here, so that the state follows each step.
    FLien->ConnexionTcpAutomatique = false;
    // The two ends hold plain pointers to one another; the destructor clears both before it frees
    // either end.
    FLien->Partenaire = FServeurDonnees.get();
    FServeurDonnees->Partenaire = FLien.get();
    FServeurDonnees->DefinirGenreProcess(GP_Serveur);
    FServeurDonnees->DefinirGenreProduit(cGenreProduitServeurDonnees);
    // The data server listens on TCP only.
    FServeurDonnees->SetAvecUdp(false);
    // One state object serves the data server, the authorisation of its orders and, after
    // Installer, the extension dictionary. The first two receive a plain pointer, which the
    // destructor takes back.
    FModeExclusif = Ref<TGestionEtatModeExclusifServeur>(Creer<TGestionEtatModeExclusifServeur>());
    FModeExclusif->DefinirEcouteur(this);
    FServeurDonnees->BrancherModeExclusif(FModeExclusif.get());
    FAutorisationOrdres.DefinirModeExclusif(FModeExclusif.get());
    Brancher();
    {
        // Kept as a named local because TypeEvenement is built from a pointer to its strings and
        // their count: a temporary would be gone before the subscription reads it. The destructor
        // rebuilds the same topic and callback to unsubscribe.
        const QStringList sujet =
            TPublisherClientServeur::EvenementClientServeur(ECS_OnChangementClientsConnectes);
        FServeurDonnees->Publisher().Abonner(
            TypeEvenement(sujet.constData(), size_t(sujet.size())),
            TypeCallbackNotification(this, &TModeleServeurPrincipal::ClientsConnectesChanges));
    }
    FTaches = Ref<TTachesAutomatiquesServeur>(Creer<TTachesAutomatiquesServeur>());
    // Both conditions are needed: ChargerPlanning sets the ident before it loads the base, so for
    // a while a planning is named with no base behind it.
    FTaches->PlanningEnService = [this] { return FIdentProfilServeurEnService != 0 && BaseEstChargee(); };
    FTaches->SuspendreRecherche = [this] { ChangerEtat(SuspendreRecherche); };
    FTaches->EcheancesStockees = [this] { VueServeurPrincipal().ActualiserAffichage(false); };

    // An interval of 0 makes the tick come from the event loop as soon as it can once a timer is
    // armed, outside the code that armed it. The retry timer gets its real delay in
    // ReessayerLogin.
    FTimerIdle = MinuteriesSysteme().CreerMinuterie(0, *this);
    FTimerNouvelEssai = MinuteriesSysteme().CreerMinuterie(0, *this);
    FTimerSynchronisation = MinuteriesSysteme().CreerMinuterie(0, *this);

    // This one value of the first parameter is not taken as a planning name. CreerParametresReseau
    // makes the same exception for the profile named on the command line.
    if (AParametre1 != QStringLiteral("DllConvBase")) FNomPlanningADemarrer = AParametre1;
    ChangerEtat(DeconnecteDuControleur);
}

// Serves the three timers as one-shots. The timer is stopped before the work: DemanderIdle does
// nothing on an active timer, so a step asked for during Idle would be lost if the stop came
// afterwards. The last branch is the login retry, whose end just asks for a step; ConnexionPrete
// then finds the timer idle and goes on.
void TModeleServeurPrincipal::Tick(IMinuterie& AMinuterie) {
    AMinuterie.SetActif(false);
    if (&AMinuterie == FTimerIdle.get()) {
        Idle();
    } else if (&AMinuterie == FTimerSynchronisation.get()) {
        // Lowered before the work, so that a change reported during the synchronisation arms the
        // timer again and gets its own pass.
        FSynchronisationDemandee = false;
        if (!FDestruction) SynchroniserUtilisateurs(VersionApplication());
    } else {
        DemanderIdle();
    }
}

// FDestruction is raised first: the closings below still fire listeners, which must no longer
// request steps, refresh the view or open messages. Users of an object are then unhooked before
// the object goes: subscription, proxies, interlocutors, extensions, exclusive mode, partners, and
// last the data server and the link.
TModeleServeurPrincipal::~TModeleServeurPrincipal() {
    FDestruction = true;
    FTimerIdle->SetActif(false);
    // The registry settings are written while the settings object and the link they were built on
    // still exist.
    EcrireParametresReseau();
    {
        const QStringList sujet =
            TPublisherClientServeur::EvenementClientServeur(ECS_OnChangementClientsConnectes);
        FServeurDonnees->Publisher().AbonnerOuDesabonner(
            false, TypeEvenement(sujet.constData(), size_t(sujet.size())),
            TypeCallbackNotification(this, &TModeleServeurPrincipal::ClientsConnectesChanges));
    }
    // The users base may point at interlocutor 8's list, which goes with it.
    if (TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs(); base && FInstalle)
        TSetupBaseXi::SetProxiesServices(*base, nullptr);
    FServeurDonnees->FermerCommunications(0, 0, true);
    FLien->FermerCommunications(0, 0, true);
    // Undoes what Installer registered. If Installer never ran, the interlocutors and extensions
    // were not set up and there is nothing to withdraw.
    if (FInstalle) {
        FServeurDonnees->OublierInterlocuteurs();
        FLien->OublierInterlocuteurs();
        for (Ref<IInterlocuteur>& i : FInterlocuteurs) {
            // A proxy held elsewhere may keep the interlocutor past the link it names.
            if (auto* s = dynamic_cast<TInterlocuteurServeur*>(i.get())) {
                s->OublierListeProxiesDefaut();
                s->Detacher();
            }
            i = nullptr;
        }
        // The dictionary hands out the data server, the exclusive mode state and the automatic
        // tasks under these four identifiers. They are withdrawn while the objects are alive, so
        // that a later lookup cannot find one that is gone.
        TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IManipulationEtatModeExclusif::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IReplanificationSauvegardes::IID);
    }
    FTaches->Desarmer();
    FServeurDonnees->BrancherModeExclusif(nullptr);
    // The state may outlive this model. Until here its changes were still told to the
    // clients, and ignored by this model (FDestruction).
    FModeExclusif->DefinirEcouteur(nullptr);
    FAutorisationOrdres.DefinirModeExclusif(nullptr);
    // Each end is freed below; the partner pointers are cut first so that neither destructor can
    // reach through to the other end.
    FServeurDonnees->Partenaire = nullptr;
    FLien->Partenaire = nullptr;
    if (FInstalle) ClientBaseUtilisateur::SetClientPrimaire(nullptr);
    FServeurDonnees.reset();
    FLien.reset();
}

// Can be called again: the primary client is set at each call, the rest is done once. FInstalle
// also tells the destructor which registrations to undo.
void TModeleServeurPrincipal::Installer() {
    // The link to the controller is the users base's primary client end.
    ClientBaseUtilisateur::SetClientPrimaire(FLien.get());
    if (FInstalle) return;
    FInstalle = true;
    // The settings the automatic iCal exports keep between uses, one tree per kind.
    if (const Ref<IDefinitionImpression> definitions = DefinitionImpression())
        for (TypeGenreRessourceGrilleImp genre :
             {TypeGenreRessourceGrilleImp::ProfesseurImp, TypeGenreRessourceGrilleImp::ClasseImp,
              TypeGenreRessourceGrilleImp::EleveImp, TypeGenreRessourceGrilleImp::SalleImp})
            definitions->AjouterClePropriete(CleExportAutoIcal(genre));
    TSingletonDictionnaireExtensions::AjouterExtension(IServeur::IID,
                                                       static_cast<IServeur*>(FServeurDonnees.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IConsultationEtatModeExclusif::IID, static_cast<IConsultationEtatModeExclusif*>(FModeExclusif.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IManipulationEtatModeExclusif::IID, static_cast<IManipulationEtatModeExclusif*>(FModeExclusif.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IReplanificationSauvegardes::IID, static_cast<IReplanificationSauvegardes*>(FTaches.get()));
    // The list is owned by interlocutor 1 after the move below. FServicesApplicatifs keeps a plain
    // pointer to it, which therefore has to be taken before the move and is good as long as that
    // interlocutor keeps the list.
    auto liste = std::make_unique<TListeProxiesServicesApplicatifServeur>();
    CreerServiceInvocable<TServiceBasePublieeDonnees>(liste.get());
    CreerServiceInvocable<TServiceInfosServeur>(liste.get(), Ref<IServeur>(FServeurDonnees.get()));
    FServicesApplicatifs = liste.get();
    FInterlocuteurs[0] = CreerInterlocuteurDiffusionTCP(1, FServeurDonnees.get(), std::move(liste));
    FServeurDonnees->TenirInterlocuteur(1, FInterlocuteurs[0]);
    // These three numbers are held on the controller link and fill slots 1 to 3 of
    // FInterlocuteurs; slot 0 is number 1, held on the data server. The slot is thus not the
    // interlocutor's number: for i = 2 the number is 4 and the slot is 3.
    const int32_t numeros[] = {2, cInterlocuteurBaseUtilisateurs, 4};
    for (size_t i = 0; i < 3; ++i) {
        FInterlocuteurs[i + 1] =
            CreerInterlocuteurServeur(numeros[i], {Ref<ICommuniquantReseau>(FLien.get())}, &FEvenements, 0);
        if (const Ref<IInterlocuteurComplet> c = Supports<IInterlocuteurComplet>(FInterlocuteurs[i + 1]))
            c->SetComportementDefaut(TComportementAsynchrone::Classe());
        FLien->TenirInterlocuteur(numeros[i], FInterlocuteurs[i + 1]);
    }
}

// --- traces and messages

void TModeleServeurPrincipal::Tracer(const QString& ALigne) {
    // The trace function is optional, and calling an empty std::function would throw.
    if (FSurTrace) FSurTrace(ALigne);
}

// A null argument restores the default operations, so FOperationsBase is never null and the other
// methods use it without a test.
void TModeleServeurPrincipal::DefinirOperationsBase(std::unique_ptr<TOperationsBaseServeur> AOperations) {
    FOperationsBase = AOperations ? std::move(AOperations) : std::make_unique<TOperationsBaseServeur>();
}

// Writes the trace before the box opens, so the text is recorded even while nobody has answered.
// The box runs under the guard: events are still served, but Idle refuses to step until the answer
// is there.
int TModeleServeurPrincipal::Message(const QString& ATitre, const QString& ATexte, int AGenre, int ABoutons) {
    Tracer(ATitre.isEmpty() ? ATexte : ATitre + QStringLiteral(" : ") + ATexte);
    int reponse;
    {
        TGardeMessage garde(FMessagesOuverts);
        reponse = MessageSimple(true, ATexte, ATitre, AGenre, ABoutons);
    }
    // The steps refused while the message was open are taken now.
    if (!FDestruction) DemanderIdle();
    return reponse;
}

// The trace comes after the answer, to carry " -> Oui" or " -> Non". Whatever is not an explicit
// yes is returned as false, so callers treat true as consent and the rest as refusal.
bool TModeleServeurPrincipal::Demander(const QString& ATitre, const QString& AQuestion) {
    TypeReponseVue reponse;
    {
        TGardeMessage garde(FMessagesOuverts);
        // Nobody to answer: the safe answer, which changes nothing.
        reponse = VueModele().Demander(ATitre, AQuestion, false, TypeReponseVue::Non);
    }
    Tracer(ATitre + QStringLiteral(" : ") + AQuestion +
           (reponse == TypeReponseVue::Oui ? QStringLiteral(" -> Oui") : QStringLiteral(" -> Non")));
    if (!FDestruction) DemanderIdle();
    return reponse == TypeReponseVue::Oui;
}

// Like Message, but through the view model and with nothing to answer. It too holds the steps back
// while it is open and asks for one afterwards.
void TModeleServeurPrincipal::Informer(const QString& ATitre, const QString& ATexte) {
    Tracer(ATitre.isEmpty() ? ATexte : ATitre + QStringLiteral(" : ") + ATexte);
    {
        TGardeMessage garde(FMessagesOuverts);
        VueModele().Informer(ATitre, ATexte, true);
    }
    if (!FDestruction) DemanderIdle();
}

// Opens no box: the text goes to the trace and, when there is one, to the events journal as a
// warning. Steps and network listeners can therefore call it without stopping for a person.
void TModeleServeurPrincipal::MessageTemporise(const QString& ATitre, const QString& ATexte, int) {
    Tracer(ATitre.isEmpty() ? ATexte : ATitre + QStringLiteral(" : ") + ATexte);
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(QStringLiteral("Application"), LoadResString(PrioriteWarning), ATexte,
                                   ATitre, 0);
}

// --- the sequence

QString TModeleServeurPrincipal::NomEtat(uint8_t AEtat) {
    if (AEtat >= std::size(NomsEtats)) return QStringLiteral("???");
    return QString::fromUtf16(NomsEtats[AEtat]);
}

// The usual way to change FEtat: trace the passage, refresh the security's planning name, request
// a step and repaint. The new state's step does not run in here but on a later tick, so a caller
// can still act after the change, as long as it remembers that listeners already see the new
// state.
void TModeleServeurPrincipal::ChangerEtat(TypeEtat AEtat) {
    // An inactive server means one that could be activated again, which needs the controller. When
    // the data server stops after the link was lost, the state becomes RechercheSuspendue instead.
    if (AEtat == ServeurInactif && !FLien->TcpActif()) AEtat = RechercheSuspendue;
    // A pending retry belongs to the ready connection it was made on.
    if (AEtat != ConnexionPrete) FTimerNouvelEssai->SetActif(false);
    Tracer(Format(LoadResString(ModeleServeurPrincipal_RS_ChangementEtat), {NomEtat(FEtat), NomEtat(AEtat)}));
    FEtat = AEtat;
    // Relies on the order of the states: from ConnecteAuControleur on, the reason for the last
    // disconnection no longer holds. During the search states before it, the reason stays for the
    // window to show.
    if (AEtat >= ConnecteAuControleur) FRaisonDeconnexion.clear();
    ActualiserNomPlanningSecurite();
    // During destruction a state may still change through a closing connection, but neither the
    // timer nor the view is to be woken.
    if (!FDestruction) DemanderIdle();
    if (!FDestruction) VueServeurPrincipal().ActualiserAffichage(false);
}

// The settings object just connected does not know the planning yet, so its name is filled in at
// once and not at the next state change.
void TModeleServeurPrincipal::BrancherSecurite(TParametreSecuriteClientServeur* AParametres) {
    FServeurDonnees->BrancherSecurite(AParametres);
    ActualiserNomPlanningSecurite();
}

// Runs at each ChangerEtat, so the name catches up with the profile as the sequence moves on. With
// no security settings, no planning in service or an unreadable profile it returns early and
// leaves the previous name in place.
void TModeleServeurPrincipal::ActualiserNomPlanningSecurite() {
    TParametreSecuriteClientServeur* securite = FServeurDonnees->Securite();
    TypeProfilServeur profil;
    if (!securite || FIdentProfilServeurEnService == 0 || !LireProfil(FIdentProfilServeurEnService, profil))
        return;
    // A folder name: without the characters no file system of the product accepts.
    QString nom = profil.Nom;
    // For example "2023/2024: A" becomes "20232024 A": the characters are dropped, not replaced,
    // so two names differing only by them end up the same.
    SupprimerCaracteres(nom, u"\\/:*?\"<>|");
    // Also drops control characters such as tab or line feed, which are below 0x20; the space,
    // 0x20 itself, stays.
    nom.removeIf([](QChar c) { return c.unicode() < 0x20; });
    securite->NomPlanning = nom;
}

// Several requests before the tick make one step, since an armed timer is left alone.
void TModeleServeurPrincipal::DemanderIdle() {
    if (!FTimerIdle->Actif()) FTimerIdle->SetActif(true);
}

void TModeleServeurPrincipal::ProposerMiseAJour() {
    const TypeVersion locale = VersionApplication();
    if (locale < FVersionControleur &&
        TypeVersion(locale, 2).Numeros == TypeVersion(FVersionControleur, 2).Numeros &&
        FOperationsBase->MiseAJourAutomatique(FVersionControleur))
        QCoreApplication::exit(0);
}

// Runs at most one step per tick. A tick that arrives under an open message, inside another step
// or during destruction is dropped; it is not lost for good, because the end of a message and a
// state changed by the step both ask for a new one.
void TModeleServeurPrincipal::Idle() {
    if (FMessagesOuverts > 0 || FEnCoursDIdle || FDestruction) return;
    FEnCoursDIdle = true;
    // The check waits on the loop: the steps hold still meanwhile, the clients are served.
    if (FMiseAJourAProposer && FUtilisateurAuthentifie) {
        // Lowered before the offer, so that one accepted login leads to one offer, however the
        // check ends.
        FMiseAJourAProposer = false;
        ProposerMiseAJour();
    }
    // Read after the update check, which may turn the event loop and let a listener change the
    // state. Etape then works on the state found at this point.
    const TypeEtat avant = FEtat;
    // An exception ends the step, not the sequence: it is traced and the state stays where the
    // step had brought it. Running out of memory is passed on instead of being treated as a failed
    // step.
    try {
        Etape();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        Tracer(QString::fromUtf8(e.what()));
    }
    FEnCoursDIdle = false;
    // A state changed by the step gets its own step at once; otherwise the next event.
    if (FEtat != avant) DemanderIdle();
    // Told to the view after each completed tick, whether or not the state moved.
    VueServeurPrincipal().ApresEtape();
}

// Does the work of the current state. Most actions change the state first and act afterwards,
// because opening, closing or waiting can call the listeners, and these judge an event by FEtat;
// setting the state after the action would overwrite what they decided.
void TModeleServeurPrincipal::Etape() {
    switch (FEtat) {
        case SuspendreRecherche:
            FLien->FermerCommunications(0, 0, true);
            ChangerEtat(RechercheSuspendue);
            // A search that was stopped asks for the login again at its next connection.
            FLoginDejaSaisi = false;
            break;
        case DeconnecteDuControleur:
            // Raised by refusals that a retry would not cure, such as an incompatible version or a
            // forbidden address. It stops the automatic reconnection until
            // ArreterOuRelancerConnexionControleur lowers it.
            if (FConnexionSuspendue)
                ChangerEtat(SuspendreRecherche);
            else if (FParametres.RechercheUdp) {
                // Entered before the UDP search opens: SurDesactivationUdp acts on this state
                // alone, and the search may end at any moment once open.
                ChangerEtat(EnRechercheDuControleur);
                FLien->DefinirPortUdpServeur(FParametres.PortUdp);
                FLien->OuvrirCommunications(cCommunicationUdp);
            } else
                ChangerEtat(ControleurTrouve);
            break;
        case ControleurTrouve:
            ChangerEtat(EnCoursDeConnexion);
            // Without a UDP search the address and port come from the settings. After a search,
            // ReceptionHost has already put those of the controller that answered on the link, and
            // they must not be overwritten.
            if (FParametres.RechercheUdp == false) {
                FLien->CommunicationTcp()->AdresseServeur = FParametres.Adresse;
                FLien->DefinirPortTcpServeur(FParametres.PortTcp);
            }
            // A failed opening may already have gone through ErreurSocket, which changes the state
            // itself; hence the second test. Otherwise a service starts over, while with a person
            // at the window the search is suspended.
            if (!FLien->OuvrirCommunications(cCommunicationTcp) && FEtat == EnCoursDeConnexion)
                ChangerEtat(FModeService ? DeconnecteDuControleur : SuspendreRecherche);
            break;
        case ConnexionPrete:
            // A login is waiting for its retry delay. The step does nothing until the timer's tick
            // asks for another one.
            if (FTimerNouvelEssai->Actif()) break;
            ChangerEtat(FLoginDejaSaisi ? LoginSaisi : EnCoursDeSaisieDuLogin);
            // The plannings first, without the users: enough to choose, nothing to log in with.
            try {
                // The synchronous command waits on the controller: a person sees why.
                TGardeMessage garde(FMessagesOuverts);
                // The first fetch of the users base runs under the message guard, so this step
                // cannot be entered again while it waits. If the fetch fails, the error is traced
                // and the login goes ahead without the list.
                VueModele().Patienter(LoadResString(ModeleServeurPrincipal_RS_ConnexionControleurEnCours),
                                      [this](IProgression&) {
                                          RecupererBaseUtilisateursInitiale(
                                              FLien->InterlocuteurTenu(cInterlocuteurBaseUtilisateurs).get());
                                      });
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& e) {
                Tracer(QString::fromUtf8(e.what()));
            }
            // Tested again because the wait served events: had the controller been lost meanwhile,
            // the state would have moved and no login should be asked for.
            if (FEtat == EnCoursDeSaisieDuLogin) {
                QString login, motDePasse;
                if (VueServeurPrincipal().SaisirIdentification(login, motDePasse)) {
                    // The login is normalised to upper case, without surrounding spaces and with
                    // at most 32 characters: " admin " becomes "ADMIN". The password is kept
                    // exactly as typed.
                    FLoginSuperviseur = login.trimmed().toUpper().left(32);
                    FMotDePasseSuperviseur = motDePasse;
                    ChangerEtat(LoginSaisi);
                } else
                    ChangerEtat(SuspendreRecherche);
            }
            break;
        case LoginSaisi: {
            ChangerEtat(EnCoursDeLogin);
            // Only the login: the password never reaches a trace.
            Tracer(Format(LoadResString(ModeleServeurPrincipal_RS_LoginSaisi), {FLoginSuperviseur}));
            // The address actually joined is compared as text with the one the credentials were
            // given for; a host name and its numeric address therefore count as two controllers.
            // When FControleurDesIdentifiants is empty there is no such restriction.
            const QString controleur = FLien->CommunicationTcp()->AdresseServeur;
            if (!FControleurDesIdentifiants.isEmpty() && controleur != FControleurDesIdentifiants) {
                // Credentials meant for one controller go to no other, wherever it was found.
                MessageTemporise(LoadResString(ModeleServeurPrincipal_RS_ConnexionImpossible),
                                 Format(LoadResString(ModeleServeurPrincipal_RS_ControleurAutreQue),
                                        {FControleurDesIdentifiants, controleur}));
                // Without this the next step would find the same controller again and repeat the
                // refusal.
                FConnexionSuspendue = true;
                ChangerEtat(SuspendreRecherche);
                break;
            }
            // The guest's pair as the login and the supervisor's as the extended one: the
            // controller lets a data server in as a guest with an administrator behind it.
            TypeLoginCrypte login, loginEtendu;
            login.DepuisChaine(FLoginInvite);
            loginEtendu.DepuisChaine(FLoginSuperviseur);
            TypeMotDePasseCrypte motDePasse, motDePasseEtendu;
            motDePasse.SetValeur(FMotDePasseInvite);
            motDePasseEtendu.SetValeur(FMotDePasseSuperviseur);
            // The answer comes later through SurReponseLogin; until then the state stays
            // EnCoursDeLogin, which has no step of its own.
            FLien->DemanderIdentification(0, FLien->StatutDemande, login, motDePasse, loginEtendu,
                                          motDePasseEtendu);
            break;
        }
        case Logue:
            ChangerEtat(EnCoursDeSelectionDePlanning);
            // A reconnection after a lost link can then log in again with the same pair, without
            // the dialog.
            FLoginDejaSaisi = true;
            RelierServicesBaseUtilisateurs();
            // A base already loaded here means that the controller came back while the planning
            // was served: its administered users are brought up to date from the controller's
            // users base and saved if that changed it.
            if (BaseEstChargee()) {
                SynchroniserUtilisateurs(FOperationsBase->VersionLue());
                if (BaseEstModifiee()) EnregistrerBase();
            }
            break;
        case EnCoursDeSelectionDePlanning:
            // The name comes from the start parameters or from DeconnexionControleur, which notes
            // the planning being served when the link is lost. Without a name the sequence waits
            // here until a person opens a planning.
            if (!FNomPlanningADemarrer.isEmpty()) {
                const QString nom = FNomPlanningADemarrer;
                TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
                const uint32_t n = base ? base->ProfilsServeur()->ChercherParNom(nom) : 0;
                // The search gives a record number, 0 when the name is unknown. The number is
                // turned into the profile's ident below, which is what the model keeps.
                if (n != 0) {
                    // Set before the loading, because ChargerBase moves the state on to
                    // BaseChargee when it succeeds; set afterwards, it would take that back.
                    ChangerEtat(PlanningSelectionne);
                    const uint32_t ident = base->ProfilsServeur()->IdentParNumero(n);
                    // A planning bound to another computer is taken over only when someone
                    // says so; refused, the loading fails and says so.
                    TypeProfilServeur p;
                    if (LireProfil(ident, p) && !ProfilSurCePoste(p)) RemplacerPosteHote(ident);
                    ChargerPlanning(ident, false);
                } else {
                    Message(QString(),
                            Format(LoadResString(ModeleServeurPrincipal_RS_PlanningIntrouvable), {nom}),
                            MS_Erreur, MS_BoutonsOK);
                    // The planning no longer exists at the controller, so one still being served
                    // here is closed as well.
                    FermerPlanning();
                }
                // Cleared after the attempt and not before: ChargerPlanning uses the name in its
                // messages.
                FNomPlanningADemarrer.clear();
            }
            break;
        case PlanningSelectionne:
            // The way back after a reconnection: the base stayed loaded, so the sequence goes on
            // to BaseChargee, ServeurAActiver and, the data server still being active,
            // ServeurActif, without reopening anything.
            if (BaseEstChargee()) ChangerEtat(BaseChargee);
            break;
        case BaseChargee:
            ChangerEtat(ServeurAActiver);
            break;
        case ServeurAActiver: {
            // The base file is tried again just before activation, since it may have gone out of
            // reach after the loading. If it has, the server stays inactive and the reason is
            // logged.
            const bool accessibles = FOperationsBase->FichiersAccessibles();
            if (!accessibles) {
                ChangerEtat(ServeurInactif);
                MessageTemporise(QString(), LoadResString(ModeleServeurPrincipal_RS_FichiersInaccessibles));
                break;
            }
            // The data server kept serving while the controller was away. It is not opened again:
            // the controller is told that the planning is in service, and numbers are asked for
            // the clients still connected.
            if (FServeurDonnees->Actif()) {
                TypeProfilServeur p;
                if (LireProfil(FIdentProfilServeurEnService, p))
                    ModifierPlanningEnService(FIdentProfilServeurEnService, true);
                ChangerEtat(ServeurActif);
                RedemanderIdentsConnexionsClients();
                break;
            }
            // Entered before Ouvrir, because the activation listener sets ServeurActif, possibly
            // before Ouvrir returns. Opening first asks RequeteActivationServeur, which can
            // refuse.
            ChangerEtat(EnCoursDActivation);
            try {
                FServeurDonnees->Ouvrir();
            } catch (const EExceptionReseau& e) {
                // Shown to the user; the server stays closed.
                Message(QString(), e.Message(), MS_Erreur, MS_BoutonsOK);
            }
            break;
        }
        // The remaining states wait for a listener or a command and have no work of their own.
        default:
            break;
    }
}

// Credentials given in advance. FLoginDejaSaisi makes ConnexionPrete go straight to LoginSaisi
// without the dialog, and AControleur binds the pair to one controller address; left empty, it
// binds to none.
void TModeleServeurPrincipal::DefinirLoginSuperviseur(const QString& ALogin, const QString& AMotDePasse,
                                                      const QString& AControleur) {
    FLoginSuperviseur = ALogin.trimmed().toUpper();
    FMotDePasseSuperviseur = AMotDePasse;
    FControleurDesIdentifiants = AControleur;
    FLoginDejaSaisi = true;
}

// A switch: an active search or link is suspended, otherwise the search starts again from the
// beginning. Restarting also lifts the block left by a refusal, which DeconnecteDuControleur would
// otherwise turn back into a suspension.
void TModeleServeurPrincipal::ArreterOuRelancerConnexionControleur() {
    if (FLien->UdpActif() || FLien->TcpActif())
        ChangerEtat(SuspendreRecherche);
    else {
        FConnexionSuspendue = false;
        ChangerEtat(DeconnecteDuControleur);
    }
}

// --- users base

bool TModeleServeurPrincipal::LireProfil(uint32_t AIdent, TypeProfilServeur& AProfil) const {
    // False for ident 0, for a missing users base, for an unknown ident and for a record that
    // cannot be read. In the first three cases AProfil is left untouched, so callers should pass a
    // freshly built one.
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    const uint32_t n = AIdent && base ? base->ProfilsServeur()->NumeroParIdent(AIdent) : 0;
    return n != 0 && base->ProfilsServeur()->EssayerLireArticle(n, &AProfil);
}

// The model holds profiles by ident, whereas the controller's treatments take the record number,
// so the translation is made anew for each call. 0 means that there is no such profile.
uint32_t TModeleServeurPrincipal::NumeroProfil(uint32_t AIdent) const {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    return AIdent && base ? base->ProfilsServeur()->NumeroParIdent(AIdent) : 0;
}

// A profile without a host computer fits any machine. Otherwise the names are compared without
// regard to case, so "SRV01" and "srv01" are the same host.
bool TModeleServeurPrincipal::ProfilSurCePoste(const TypeProfilServeur& AProfil) const {
    return AProfil.PosteHote.isEmpty() ||
           AProfil.PosteHote.compare(NomMachineLocale(), Qt::CaseInsensitive) == 0;
}

// Gives the users base the proxies of the controller link; the methods that change a planning at
// the controller call this first and stop when it answers false. If the list cannot be obtained,
// the base is set to no proxies instead of keeping an earlier list.
bool TModeleServeurPrincipal::RelierServicesBaseUtilisateurs() {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    const Ref<IInterlocuteurComplet> i = FLien->InterlocuteurTenu(cInterlocuteurBaseUtilisateurs);
    // Nothing is changed on the base in this case, whatever proxies it had.
    if (!base || !i) return false;
    TListeProxiesServicesInvocables* liste = nullptr;
    try {
        liste = i->GetListeProxies(TGUID());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // No proxies: the base runs without services.
        liste = nullptr;
    }
    TSetupBaseXi::SetProxiesServices(*base, liste);
    return liste != nullptr;
}

// Asks the controller for the number of this connection, which goes with the planning changes
// below. Every way of not having one, a missing interlocutor, a closed link or a failed question,
// gives 0.
int32_t TModeleServeurPrincipal::IdentConnexionControleur() {
    const Ref<IInterlocuteurComplet> i = FLien->InterlocuteurTenu(cInterlocuteurBaseUtilisateurs);
    // A link not yet numbered cannot carry the question: no wait for an answer.
    if (!i || !FLien->TcpActif() || FLien->IdentConnexion() == 0) return 0;
    try {
        return int32_t(DemanderIdentifiantConnexion(i.get()));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // 0 tells the caller no connection was given.
        return 0;
    }
}

bool TModeleServeurPrincipal::ModifierPlanningCharge(uint32_t AIdent, bool ACharge,
                                                     const QString& ANomPosteHote) {
    // Asked before the services are bound. A 0 does not stop the call here; a failed binding does,
    // because the treatment needs the proxies.
    const int32_t connexion = IdentConnexionControleur();
    return RelierServicesBaseUtilisateurs() &&
           TraitementModifierPlanningCharge(NumeroProfil(AIdent), connexion, ACharge, ANomPosteHote);
}

bool TModeleServeurPrincipal::ModifierPlanningEnService(uint32_t AIdent, bool AEnService) {
    // The same path as the loaded flag, for the planning's in-service flag: first the connection
    // number, then the proxies, then the treatment. True needs both the binding and the treatment
    // to succeed.
    const int32_t connexion = IdentConnexionControleur();
    return RelierServicesBaseUtilisateurs() &&
           TraitementModifierPlanningEnService(NumeroProfil(AIdent), connexion, AEnService);
}

bool TModeleServeurPrincipal::ModifierBaseAssociee(uint32_t AIdent, const QString& ANomBase,
                                                   bool APourCopiePlanning) {
    // An empty ANomBase removes the association, which ChargerPlanning uses when a person agrees
    // to open the planning without its base.
    const int32_t connexion = IdentConnexionControleur();
    if (!RelierServicesBaseUtilisateurs()) return false;
    try {
        return AppelerServiceBaseUtilisateurs<&IServiceProfilServeur::ModifierBaseAssociee>(
            GetBaseXiUtilisateurs()->ProxiesServices(), NumeroProfil(AIdent), connexion, ANomBase,
            APourCopiePlanning);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the copy cannot be made.
        return false;
    }
}

// --- bases

bool TOperationsBaseServeur::Chargee() {
    // The server works on slot 0 of the list of net bases. Assigned is tested first, so that the
    // loaded state is not asked of an empty slot.
    return ListeNetBasesGlobale().NetBaseAssignee(0) && ListeNetBasesGlobale().NetBaseChargee(0);
}

// Empty when slot 0 holds no loaded base; RemplirHost then announces empty names to the clients.
QString TOperationsBaseServeur::Chemin() {
    return ListeNetBasesGlobale().NetBaseChargee(0) ? ListeNetBasesGlobale().CheminNetBase(0) : QString();
}

bool TOperationsBaseServeur::Modifiee() {
    return ListeNetBasesGlobale().NetBaseModifiee(0);
}

bool TOperationsBaseServeur::FichiersAccessibles() {
    // Opens the path for reading and closes it again, so a file deleted or locked since the
    // loading is noticed.
    return FichierLisible(ListeNetBasesGlobale().CheminNetBase(0));
}

bool TOperationsBaseServeur::SurLecteurReseau(const QString& AChemin) {
    return EstSurLecteurReseau(AChemin);
}

TypeVersion TOperationsBaseServeur::VersionLue() {
    return VersionApplication();
}

bool TModeleServeurPrincipal::BaseEstChargee() {
    return FOperationsBase->Chargee();
}

QString TModeleServeurPrincipal::CheminBase() {
    return FOperationsBase->Chemin();
}

bool TModeleServeurPrincipal::BaseEstModifiee() {
    return FOperationsBase->Modifiee();
}

bool TModeleServeurPrincipal::EnregistrerBase() {
    return FOperationsBase->Enregistrer();
}

// True means that the base is open. Success also moves the sequence to BaseChargee, from where the
// following steps activate the data server without a further command.
bool TModeleServeurPrincipal::ChargerBase(const QString& AChemin) {
    TypeProfilServeur profil;
    // A service refuses a base on a network drive. The test needs a readable profile in service,
    // which is one reason why ChargerPlanning sets the ident before it calls this.
    if (FModeService && LireProfil(FIdentProfilServeurEnService, profil) &&
        FOperationsBase->SurLecteurReseau(AChemin)) {
        Informer(QString(), LoadResString(ModeleServeurPrincipal_RS_ServiceBaseReseau));
        return false;
    }
    if (!FOperationsBase->Ouvrir(AChemin)) return false;
    // What the end of a base's reading tells the window: the planning can be put in service.
    if (FEtat != ServeurActif && BaseEstChargee()) ChangerEtat(BaseChargee);
    return true;
}

// Does nothing on a closed server and gives no result: a caller that needs to know whether the
// stop took place tests Actif() afterwards, as FermerPlanning does.
void TModeleServeurPrincipal::ArreterServeurDonnees(uint8_t AMode, bool AForcer) {
    if (FServeurDonnees->Actif()) FServeurDonnees->FermerCommunications(AMode, 0, AForcer);
}

bool TModeleServeurPrincipal::RemplacerPosteHote(uint32_t AIdent) {
    if (!Demander(LoadResString(ModeleServeurPrincipal_RS_ProblemeChargement),
                  LoadResString(ModeleServeurPrincipal_RS_PosteDifferent)))
        return false;
    // Dropped whether or not the controller says it did: the loading that follows declares
    // this computer as the planning's host.
    if (RelierServicesBaseUtilisateurs()) TraitementSupprimerAssociationPosteHote(NumeroProfil(AIdent));
    // Records the consent for one loading. The profile read there may still name the old computer,
    // and this is what lets ChargerPlanning pass over it.
    FPosteHoteRemplace = AIdent;
    return true;
}

// The tests run in order: the profile exists, is not served here, is not loaded elsewhere, may run
// on this computer, and the user has the rights on it. The planning in service is closed last, so
// a refusal at any earlier point leaves it running.
bool TModeleServeurPrincipal::OuvrirPlanning(uint32_t AIdent, bool ADemanderBase) {
    TypeProfilServeur profil;
    if (!LireProfil(AIdent, profil)) return false;
    if (AIdent == FIdentProfilServeurEnService) {
        Informer(LoadResString(ModeleServeurPrincipal_RS_ChargementImpossible),
                 LoadResString(ModeleServeurPrincipal_RS_DejaOuvertParCeServeur));
        return false;
    }
    if (profil.Charge) {
        Informer(LoadResString(ModeleServeurPrincipal_RS_ChargementImpossible),
                 LoadResString(ModeleServeurPrincipal_RS_DejaOuvertAutreServeur));
        return false;
    }
    if (!ProfilSurCePoste(profil) && !RemplacerPosteHote(AIdent)) return false;
    // Allows the rights check to open its login dialog once; VerifierLoginAdministrateur uses the
    // permission up. A service gives none.
    if (!FModeService) DemandeInteractive = true;
    if (!VerifierLoginAdministrateur(false, AIdent, false, true)) return false;
    if (FIdentProfilServeurEnService == 0) return ChargerPlanning(AIdent, ADemanderBase);
    if (!Demander(LoadResString(ModeleServeurPrincipal_RS_ChargementPlanning),
                  LoadResString(ModeleServeurPrincipal_RS_QuitterPlanningEnCours)))
        return false;
    // A planning still declared at the controller is not replaced by another.
    return FermerPlanning() && FIdentProfilServeurEnService == 0 && ChargerPlanning(AIdent, ADemanderBase);
}

// Two cases. With a planning already in service, it is declared to the controller again and its
// base is left alone. Otherwise the planning is declared loaded, adopted by both network ends, and
// its associated base is opened. A planning bound to another computer without recorded consent
// reaches neither and answers false.
bool TModeleServeurPrincipal::ChargerPlanning(uint32_t AIdent, bool ADemanderBase) {
    (void)ADemanderBase;  // no base-choice dialog without a window
    // Taken and cleared before any return, so that consent given for one attempt cannot serve a
    // later one.
    const uint32_t posteRemplace = std::exchange(FPosteHoteRemplace, 0);
    if (AIdent == 0) return false;
    TypeProfilServeur profil;
    if (!LireProfil(AIdent, profil)) {
        MessageTemporise(QString(), Format(LoadResString(ModeleServeurPrincipal_RS_PlanningIntrouvable),
                                           {FNomPlanningADemarrer}));
        // The requested profile is gone while a planning is still marked as served: the data
        // server is stopped by force and the mark removed.
        if (FIdentProfilServeurEnService != 0) {
            ArreterServeurDonnees(0, true);
            FIdentProfilServeurEnService = 0;
        }
        return false;
    }
    bool resultat = false;
    if (FIdentProfilServeurEnService != 0) {
        // The controller came back while this planning was served: declare it again.
        if (!ModifierPlanningEnService(FIdentProfilServeurEnService, false)) {
            // The controller did not accept the planning that is being served, so serving it ends
            // here: forced stop, ident back to 0.
            MessageTemporise(QString(), LoadResString(ModeleServeurPrincipal_RS_PlanningOuvertInconnu));
            ArreterServeurDonnees(0, true);
            FIdentProfilServeurEnService = 0;
            return false;
        }
        // Marked out of service above and loaded here; ServeurAActiver marks it in service again
        // once it finds the data server still active.
        resultat = ModifierPlanningCharge(AIdent, true, NomMachineLocale());
    } else if (ProfilSurCePoste(profil) || posteRemplace == AIdent) {
        // The port belongs to the profile and has to be set before the data server opens.
        FServeurDonnees->SetPortTcpServeur(profil.PortTcpEcoute);
        resultat = ModifierPlanningCharge(AIdent, true, NomMachineLocale());
        if (resultat) {
            // Set before the base is loaded: ChargerBase reads the profile in service through it,
            // and so does the security's planning name when the state changes. A refused opening
            // puts it back to 0 below.
            FIdentProfilServeurEnService = AIdent;
            FServeurDonnees->SetIdentProfilServeur(AIdent);
            FLien->SetIdentProfilServeur(AIdent);
            // A planning without an associated base is opened all the same; the result stays true
            // and the sequence waits for a base.
            if (!profil.BaseAssociee.isEmpty() && !ChargerBase(profil.BaseAssociee)) {
                const QString titre =
                    Format(LoadResString(ModeleServeurPrincipal_RS_ChargementBaseImpossible),
                           {TPath::NomFichier(profil.BaseAssociee)});
                // Dropping the association is a person's decision. With nobody to answer
                // (a service, the offscreen desktop) the handler's default yes would make
                // the controller forget the base for good and the next start would not
                // even try it: the planning is not opened and keeps its base. Why the
                // base did not load is in the events journal, written by its reading.
                bool ouvrirSansBase = false;
                if (VueModele().Interactive())
                    ouvrirSansBase = Demander(
                        titre,
                        Format(LoadResString(ModeleServeurPrincipal_RS_AssociationPerdue), {profil.Nom}));
                else
                    MessageTemporise(
                        titre,
                        Format(LoadResString(ModeleServeurPrincipal_RS_AssociationConservee), {profil.Nom}));
                if (ouvrirSansBase)
                    ModifierBaseAssociee(AIdent, QString(), false);
                else {
                    // Takes back the declaration made above. Left in place, it would make the
                    // planning look open on a server and OuvrirPlanning would refuse it elsewhere.
                    ModifierPlanningCharge(AIdent, false, QString());
                    FIdentProfilServeurEnService = 0;
                    resultat = false;
                }
            }
        }
    }
    // Reported when a planning was named for automatic opening, at the start or after a
    // reconnection. One opened by a person leaves the name empty, and that person sees the result
    // directly.
    if (!resultat && !FNomPlanningADemarrer.isEmpty())
        MessageTemporise(QString(), Format(LoadResString(ModeleServeurPrincipal_RS_PlanningImpossible),
                                           {FNomPlanningADemarrer}));
    return resultat;
}

// True means that the data server is closed and the base released, not that the controller took
// note. The order matters: clients off first, then the save, so that no change arrives after it,
// then the tasks disarmed and the base closed, and the controller told at the end.
bool TModeleServeurPrincipal::FermerPlanning(bool AForcer) {
    if (FIdentProfilServeurEnService == 0) return true;
    // An automatic run serves the events between its batches, and one of them may ask this:
    // the run stops at its next batch, then the planning closes.
    if (ExecutionAutomatiqueEnCours()) {
        // Nothing is closed yet, hence false. The call is made again when the run has stopped,
        // with the same AForcer.
        ApresExecutionAutomatique([this, AForcer] { FermerPlanning(AForcer); });
        return false;
    }
    TypeProfilServeur profil;
    const bool existe = LireProfil(FIdentProfilServeurEnService, profil);
    // When the profile no longer exists the stop is forced, since there is no planning left to ask
    // about.
    ArreterServeurDonnees(4, AForcer || !existe);
    // The stop can be refused, for example by a person answering no. The planning then stays open
    // and in service.
    if (FServeurDonnees->Actif()) return false;
    if (BaseEstChargee()) EnregistrerBase();
    FTaches->Desarmer();
    FOperationsBase->Fermer();
    // With no profile there is nothing to declare, so the ident can be cleared at once. With one,
    // it is cleared only when the controller accepted; kept otherwise, it makes OuvrirPlanning
    // refuse to replace the planning.
    bool declare = !existe;
    if (existe) declare = ModifierPlanningCharge(FIdentProfilServeurEnService, false, QString());
    if (declare) FIdentProfilServeurEnService = 0;
    return true;
}

// --- rights

bool TModeleServeurPrincipal::VerifierLoginAdministrateur(bool ASuperUtilisateurSeul, uint32_t AIdentPlanning,
                                                          bool ASansRafraichir, bool ARafraichir) {
    // Finds a current user, then checks one of three rights. The user comes from the login the
    // controller accepted, unless the window is locked, else from the dialog when it is allowed.
    // Super user alone is required if ASuperUtilisateurSeul; with a planning, membership of its
    // administrator group; with ident 0, being an administrator of something is enough. Failure
    // shows a message, success unlocks the window.
    Tracer(QStringLiteral("TFormServeurPrincipalNouveau.VerifierLoginAdministrateur() --->"));
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    // Only a login the controller accepted makes a current user: a typed one proves nothing.
    if (!FVerrouille && base && FUtilisateurAuthentifie && !FLoginSuperviseur.isEmpty()) {
        TypeLoginCrypte login;
        login.DepuisChaine(FLoginSuperviseur);
        // A login absent from the users base gives 0 and leaves the current user as it was.
        if (const uint32_t n = base->Utilisateurs()->ChercherParLogin(login)) FUtilisateurCourant = n;
    }
    if (FUtilisateurCourant == 0 && DemandeInteractive && base &&
        base->Utilisateurs()->NombreArticles() > 0 && VueServeurPrincipal().Interactive()) {
        // The login dialog checks the password against the users base. Only the login stays:
        // the supervisor's pair is not given the user's password, which is never kept.
        const uint8_t mode = ASuperUtilisateurSeul ? 0 : AIdentPlanning != 0 ? 1 : 2;
        // Lowered before the dialog opens, so that a check made while it is open cannot start a
        // second one. The mode passed is 0 for the super user, 1 for a given planning and 2 for
        // neither: ident 12 without ASuperUtilisateurSeul gives 1.
        DemandeInteractive = false;
        if (const uint32_t n = VueServeurPrincipal().SaisirLoginAdministrateur(mode, AIdentPlanning))
            FUtilisateurCourant = n;
        else {
            // Giving up the dialog also forgets the supervisor's pair, so the next check cannot
            // quietly take the user from it.
            FLoginSuperviseur.clear();
            FMotDePasseSuperviseur.clear();
        }
    }
    // The permission lasts for one check, even when the dialog was not needed; a later check made
    // without a person cannot inherit it.
    DemandeInteractive = false;
    // Without a current user nothing is allowed, whatever the users table holds: every
    // administrative command needs someone who proved who they are.
    bool resultat = false;
    TypeUtilisateur u;
    if (base && FUtilisateurCourant && base->Utilisateurs()->EssayerLireArticle(FUtilisateurCourant, &u)) {
        if (ASuperUtilisateurSeul)
            resultat = u.GenreUtilisateur == GU_SuperUtilisateur;
        else if (AIdentPlanning != 0) {
            TypeGroupeUtilisateurs groupe;
            // A planning that cannot be found gives 0 and the right is refused without reading a
            // group.
            const uint32_t profil = NumeroProfil(AIdentPlanning);
            try {
                resultat =
                    profil != 0 &&
                    base->Affectations()->LireGroupeUtilisateur(FUtilisateurCourant, profil, groupe) != 0 &&
                    groupe.Autorisations == GA_Admin;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // A user whose group cannot be read is not an administrator.
                resultat = false;
            }
        } else
            resultat = base->Utilisateurs()->EstAdminPotentiel(FUtilisateurCourant);
    } else
        FUtilisateurCourant = 0;
    // Reached with a user lacking the right as well as with no user at all; in the second case the
    // current user has just been reset to 0.
    if (!resultat)
        Message(LoadResString(ModeleServeurPrincipal_RS_AccesImpossible),
                LoadResString(ModeleServeurPrincipal_RS_DroitsInsuffisants), MS_Erreur, MS_BoutonsOK);
    else {
        // Proving the right lifts the lock and starts the activity controller again if the setting
        // asks for it. The refresh can be prevented by either flag: ARafraichir false or
        // ASansRafraichir true.
        Verrouiller(false);
        if (ARafraichir && !ASansRafraichir) VueServeurPrincipal().RafraichirAffichageCourant();
    }
    Tracer(QStringLiteral("<--- TFormServeurPrincipalNouveau.VerifierLoginAdministrateur()"));
    return resultat;
}

// Locking drops the current user, and while the lock lasts the login accepted by the controller is
// not used to find one again: unlocking takes the dialog. The activity controller runs only when
// the window is unlocked, the setting is on and nothing suspends it.
void TModeleServeurPrincipal::Verrouiller(bool AVerrouiller) {
    FVerrouille = AVerrouiller;
    if (AVerrouiller) FUtilisateurCourant = 0;
    AppliquerVerrouillageAutomatique(!AVerrouiller && FVerrouillageAutomatique &&
                                     FSuspensionsVerrouillage == 0);
    VueServeurPrincipal().ActualiserAffichage(false);
}

bool TModeleServeurPrincipal::ModeExclusifTenu() const {
    return FModeExclusif && FModeExclusif->GetModeExclusif();
}

// --- events

void TModeleServeurPrincipal::Brancher() {
    FLien->DefinirEcouteur(&FEcouteurLien);
    FServeurDonnees->DefinirEcouteur(&FEcouteurServeur);
}

// Writes the field without ChangerEtat, so no step is requested. ReceptionHost passes through here
// when it closes the search to join the controller over TCP, and a step at that point would not
// belong to the sequence.
void TModeleServeurPrincipal::TEcouteurLien::SurDesactivationUdp(TKxClientServeur&) {
    // Straight back, untraced: the search ended by itself or was stopped.
    if (Modele.FEtat == EnRechercheDuControleur) Modele.FEtat = DeconnecteDuControleur;
}

// Always accepts. The state is set here for the connections ReceptionHost opens itself, which do
// not pass through ControleurTrouve.
bool TModeleServeurPrincipal::TEcouteurLien::SurRequeteActivationTcp(TKxClientServeur&) {
    if (Modele.FEtat != EnCoursDeConnexion) Modele.ChangerEtat(EnCoursDeConnexion);
    return true;
}

void TModeleServeurPrincipal::TEcouteurLien::SurConnexionServeur(TKxClientServeur&, int32_t) {
    Modele.ChangerEtat(ConnecteAuControleur);
}

// Another number than the link's own is one of the data server's clients.
void TModeleServeurPrincipal::TEcouteurLien::SurCommunicationPrete(TKxClientServeur&,
                                                                   int32_t AIdentConnexion) {
    // 0 and the link's own number both mean the link itself, whose readiness stops the search
    // timer of the tasks. A foreign number is the one the controller gave to a client, whose
    // identity is sent in return.
    if (AIdentConnexion != 0 && AIdentConnexion != Modele.FLien->IdentConnexion())
        Modele.EnvoyerIdentiteClient(AIdentConnexion);
    else if (Modele.FTaches)
        Modele.FTaches->ArreterTimerRecherche();
}

// Lost by the peer or closed here (a refused version): the same reaction, once.
void TModeleServeurPrincipal::TEcouteurLien::SurDeconnexionServeur(TKxClientServeur&, int32_t) {
    Modele.DeconnexionControleur();
}

void TModeleServeurPrincipal::TEcouteurLien::SurDesactivationTcp(TKxClientServeur&) {
    Modele.DeconnexionControleur();
}

bool TModeleServeurPrincipal::TEcouteurLien::OnVerifierVersionServeur(TKxClient&,
                                                                      const TypeVersion& AVersion) {
    return Modele.VerifierVersionControleur(AVersion);
}

bool TModeleServeurPrincipal::TEcouteurLien::SurReceptionHostServeur(TKxClient&, int32_t AIdentConnexion,
                                                                     const TypeEnvoiHostServeur& AHost) {
    return Modele.ReceptionHost(AIdentConnexion, AHost);
}

// Handled by the same method as the answer over TCP. ReceptionHost tells them apart by the link's
// TCP state, and here the number is the key of the server among those the search has found.
bool TModeleServeurPrincipal::TEcouteurLien::SurReceptionHostServeurUdp(TKxClient&, int32_t AIdentServeur,
                                                                        const TypeEnvoiHostServeur& AHost) {
    return Modele.ReceptionHost(AIdentServeur, AHost);
}

// This server's host record: its name and version 10.0.5.3.
void TModeleServeurPrincipal::TEcouteurLien::RemplirHostClient(TKxClient&, TypeEnvoiHostClient& AHost) {
    TypeVersion v = VersionHost();
    v.NomApplication = AHost.Version.VersTypeVersion().NomApplication;  // the application's, when it has one
    AHost.Version = TypeNetVersion(v);
}

void TModeleServeurPrincipal::TEcouteurLien::SurReponseLogin(TKxClient&, int32_t, uint8_t, uint32_t, uint32_t,
                                                             uint8_t, uint8_t AResultat) {
    Modele.ReponseLogin(AResultat);
}

void TModeleServeurPrincipal::TEcouteurLien::SurDeconnexionApplicatif(TKxClientServeur&, int32_t,
                                                                      uint8_t AMode, TDateTime ADuree) {
    Modele.DeconnexionApplicative(AMode, ADuree);
}

// ErreurSocket reports the error, moves the sequence and clears the code through the reference.
bool TModeleServeurPrincipal::TEcouteurLien::SurErreurSocketTcp(TKxClientServeur&, platform::SocketTcp*,
                                                                platform::EvenementErreurSocket AEvenement,
                                                                int& ACode) {
    Modele.ErreurSocket(int(AEvenement), ACode);
    return true;
}

void TModeleServeurPrincipal::TEcouteurLien::DeterminerIdentiteUtilisateur(TKxClient&, uint8_t,
                                                                           uint32_t AIdentUtilisateur,
                                                                           uint32_t, QString& AIdentite) {
    // The name is empty when there is no users base, the ident is unknown or the record cannot be
    // read.
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    const uint32_t n = base ? base->Utilisateurs()->NumeroParIdent(AIdentUtilisateur) : 0;
    TypeUtilisateur u;
    AIdentite = n && base->Utilisateurs()->EssayerLireArticle(n, &u) ? u.Nom : QString();
}

// What the data server tells its clients: the base it serves and this program's version.
void TModeleServeurPrincipal::TEcouteurServeur::RemplirHost(TKxServeur&, TypeEnvoiHostServeur& AHost) {
    // File name only, without its folders, cut to what the two short strings hold: a name of 45
    // characters is whole in NomFichier and keeps its first 40 in IdentifiantBase.
    const QString chemin = Modele.FOperationsBase->Chemin();
    const QString fichier = TPath::NomFichier(chemin);
    AHost.NomFichier = TypeChaineCourte50Ansi::DepuisChaine(fichier.left(50));
    AHost.IdentifiantBase = TypeChaineCourte40Ansi::DepuisChaine(fichier.left(40));
    TypeVersion v = VersionHost();
    if (const Ref<IInformationApplication> info = InformationApplication())
        v.NomApplication = info->GetVersion().NomApplication;
    AHost.VersionBase = TypeNetVersion(v);
}

bool TModeleServeurPrincipal::TEcouteurServeur::SurRequeteActivationTcp(TKxClientServeur&) {
    return Modele.RequeteActivationServeur();
}

bool TModeleServeurPrincipal::TEcouteurServeur::SurRequeteDesactivationTcp(TKxClientServeur&) {
    return Modele.RequeteDesactivationServeur();
}

// A change of the users base at the controller: the administered users follow, once the
// change has been taken in; a burst of changes makes one call.
void TModeleServeurPrincipal::TEcouteurServeur::ChangementUtilisateurs() {
    // The flag stays raised until the timer's tick, so five changes in a row arm the timer once
    // and lead to one synchronisation.
    if (std::exchange(Modele.FSynchronisationDemandee, true)) return;
    Modele.FTimerSynchronisation->SetActif(true);
}

void TModeleServeurPrincipal::TEcouteurServeur::SurActivationTcp(TKxClientServeur&) {
    Modele.ActivationServeurChangee(true);
}

void TModeleServeurPrincipal::TEcouteurServeur::SurDesactivationTcp(TKxClientServeur&) {
    Modele.ActivationServeurChangee(false);
}

// False refuses the connection. The checks go from identity to version: a peer with this program's
// own name is turned away before its version is looked at, and is not remembered as the
// controller's version.
bool TModeleServeurPrincipal::VerifierVersionControleur(const TypeVersion& AVersion) {
    const QString nom = NomApplication();
    if (AVersion.NomApplication == nom) {
        // Another data server answered, not a controller.
        MessageTemporise(Format(LoadResString(ModeleServeurPrincipal_RS_ConnexionInterdite), {nom}),
                         LoadResString(ModeleServeurPrincipal_RS_VerifierParametres));
        return false;
    }
    const bool accepte = TypeVersion(AVersion, 3).Numeros == QByteArray("\x0a\x00\x05", 3);
    const TypeVersion locale = VersionApplication();
    // An update is offered only to a logged-in server: a controller that nobody has
    // authenticated yet decides nothing until the login succeeds.
    FVersionControleur = AVersion;
    // Comes before the refusal on purpose of order: a controller whose third number has moved on
    // is refused below, yet it is the one an update would match.
    if (FUtilisateurAuthentifie) ProposerMiseAJour();
    if (!accepte) {
        MessageTemporise(LoadResString(ModeleServeurPrincipal_RS_ConnexionImpossible),
                         Format(LoadResString(ModeleServeurPrincipal_RS_VersionsIncompatibles),
                                {locale.EnChaine(), AVersion.EnChaine()}));
        // The same controller would be refused again, so automatic reconnection stops until a
        // person restarts it.
        FConnexionSuspendue = true;
    }
    return accepte;
}

void TModeleServeurPrincipal::TEcouteurIpLien::OnMauvaisFormatEchangeDonnees(TCommunicationIp& C,
                                                                             const sockaddr_in& A,
                                                                             const QString& I,
                                                                             const QString& R) {
    // The listener that was there first is served before the model reacts, as if nothing had been
    // inserted.
    if (Suivant) Suivant->OnMauvaisFormatEchangeDonnees(C, A, I, R);
    Modele.MauvaisFormatControleur();
}

// The search is suspended, not started over, since the peer found does not speak this program's
// format.
void TModeleServeurPrincipal::MauvaisFormatControleur() {
    if (FDestruction) return;
    MessageTemporise(
        LoadResString(ModeleServeurPrincipal_RS_ConnexionImpossible),
        Format(LoadResString(ModeleServeurPrincipal_RS_ControleurIncompatible), {NomApplication()}));
    ChangerEtat(SuspendreRecherche);
}

// Serves two moments. With TCP active, the record comes from the controller on the link and the
// login can begin. Otherwise it answers the UDP search, and the link is opened to the address the
// answer came from and the port it announces.
bool TModeleServeurPrincipal::ReceptionHost(int32_t AIdentConnexion, const TypeEnvoiHostServeur& AHost) {
    if (FLien->TcpActif()) {
        ChangerEtat(ConnexionPrete);
        return true;
    }
    // An answer to the search: join the controller where it said it listens.
    const auto& presents = FLien->CommunicationUdpClient().ServeursPresents();
    // An answer from a server not in the list of those present is ignored, and the search goes on.
    const auto serveur = presents.find(AIdentConnexion);
    if (serveur == presents.end()) return false;
    // The address is turned into text before the search is closed, because the iterator points
    // into the UDP client's own list, which may not survive the closing.
    char texte[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &serveur->second.Adresse.sin_addr, texte, sizeof texte);
    FLien->FermerCommunications(1, cCommunicationUdp, true);
    FLien->CommunicationTcp()->AdresseServeur = QString::fromLatin1(texte);
    // The port the controller says it listens on, in place of the configured one.
    FLien->DefinirPortTcpServeur(QString::number(AHost.PortTCP));
    FLien->OuvrirCommunications(cCommunicationTcp);
    return false;
}

// Success leads to Logue. A session already open, or an unlisted result, leads to a retry with the
// same credentials after a delay. A wrong login or password forgets that a login was entered and
// returns to ConnexionPrete without delay, so that the dialog is shown again.
void TModeleServeurPrincipal::ReponseLogin(uint8_t AResultat) {
    switch (AResultat) {
        case LoginOk:
            // Set before the step below is asked for: both the update offer and the use of the
            // supervisor's login as current user depend on it.
            FUtilisateurAuthentifie = true;
            // The check waits for the next idle step: it runs its own wait on the loop.
            FMiseAJourAProposer = true;
            DemanderIdle();
            SynchroniserUtilisateurs(VersionApplication());
            ChangerEtat(Logue);
            break;
        case UtilisateurDejaLogue:
            Message(QString(), LoadResString(ModeleServeurPrincipal_RS_SuperviseurDejaConnecte), MS_Erreur,
                    MS_BoutonsOK);
            ReessayerLogin();
            break;
        case MotDePasseIncorrect:
        case LoginInconnu:
            // Without this ConnexionPrete would skip the dialog and send the refused pair again.
            FLoginDejaSaisi = false;
            FUtilisateurAuthentifie = false;
            Message(LoadResString(ModeleServeurPrincipal_RS_EchecIdentification),
                    LoadResString(ModeleServeurPrincipal_RS_CausesEchec), MS_Erreur, MS_BoutonsOK);
            if (FModeService)
                Message(QString(), LoadResString(ModeleServeurPrincipal_RS_EchecService), MS_Erreur,
                        MS_BoutonsOK);
            ChangerEtat(ConnexionPrete);
            break;
        default:
            ReessayerLogin();
            break;
    }
}

// Without a loaded base there are no administered users to bring up to date; the login that
// follows a start passes here with nothing to do.
void TModeleServeurPrincipal::SynchroniserUtilisateurs(const TypeVersion& AVersion) {
    if (BaseEstChargee()) FOperationsBase->SynchroniserUtilisateursAdministres(AVersion);
}

// Used when the controller is back and the data server still has its clients. The link must have a
// number of its own first. The replies arrive through SurCommunicationPrete with a number other
// than the link's.
void TModeleServeurPrincipal::RedemanderIdentsConnexionsClients() {
    if (!FLien->TcpActif() || FLien->IdentConnexion() == 0) return;
    const TXiClientConnecte& clients = FServeurDonnees->ClientsConnectes();
    for (int32_t n : clients.Numeros())
        if (const auto* e = clients.Chercher(n)) FLien->DemanderIdentConnexion(n, e->Client.Adresse);
}

// Looks for the client that carries this controller number and sends the controller its host
// record, under that number and not the link's own. A number that matches no client sends nothing.
void TModeleServeurPrincipal::EnvoyerIdentiteClient(int32_t AIdentConnexionControleur) {
    const TXiClientConnecte& clients = FServeurDonnees->ClientsConnectes();
    for (int32_t n : clients.Numeros()) {
        const auto* e = clients.Chercher(n);
        if (!e || e->Client.IdentConnexionServeur != AIdentConnexionControleur) continue;
        // A client whose login is still the default value has not identified itself, so there is
        // no identity to send yet.
        if (e->Client.Login.MemeValeurQue(TypeLoginCrypte())) return;
        TypeEnvoiHostClient host;
        host.GenreProcess = e->Client.GenreClient;
        host.GenreProduit = e->Client.GenreProduit;
        // Cut to the 31 characters of the short string.
        host.Host = TypeChaineCourte31Ansi::DepuisChaine(e->Client.Host.left(31));
        host.Version = e->Client.Version;
        FLien->CommunicationTcp()->EnvoyerHostClient({AIdentConnexionControleur, GE_Unique}, host);
        return;
    }
}

// ChangerEtat requests a step, but the step comes from the event loop, after the timer below is
// armed; ConnexionPrete then sees the active timer and waits. The timer survives because
// ChangerEtat stops it for the other states only.
void TModeleServeurPrincipal::ReessayerLogin() {
    ChangerEtat(ConnexionPrete);
    // A negative delay counts as 0, that is a retry at the next turn of the loop.
    FTimerNouvelEssai->SetIntervalle(std::max(DelaiNouvelEssaiLogin, 0));
    FTimerNouvelEssai->SetActif(true);
}

void TModeleServeurPrincipal::DeconnexionControleur() {
    // Losing a connection can be reported twice, as a lost server and as a closed TCP. The first
    // report moves to one of these states, so the second finds nothing left to do; a link closed
    // on purpose is ignored for the same reason.
    if (FDestruction || FEtat == SuspendreRecherche || FEtat == RechercheSuspendue ||
        FEtat == DeconnecteDuControleur || FEtat == EnRechercheDuControleur)
        return;
    // What the controller vouched for ends with the link: the accepted login, the current user and
    // the proxies of the users base.
    FUtilisateurAuthentifie = false;
    FUtilisateurCourant = 0;
    if (TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs()) TSetupBaseXi::SetProxiesServices(*base, nullptr);
    TypeProfilServeur p;
    // Noted so that, once logged in again, EnCoursDeSelectionDePlanning finds this name and
    // declares the planning anew.
    if (FIdentProfilServeurEnService && LireProfil(FIdentProfilServeurEnService, p))
        FNomPlanningADemarrer = p.Nom;
    // The data server keeps serving.
    ChangerEtat(FParametres.RechercheUdp ? DeconnecteDuControleur : SuspendreRecherche);
}

// The controller ended the session and said why. A plain stop is just reported; the address
// refusals also raise FConnexionSuspendue, which keeps the sequence from reconnecting by itself.
void TModeleServeurPrincipal::DeconnexionApplicative(uint8_t AMode, TDateTime ADuree) {
    const TDateTime maintenant = Now();
    switch (AMode) {
        case MDA_DeconnexionParAdministrateur:
        case MDA_ArretFonctionServeur:
            MessageTemporise(QString(), LoadResString(ModeleServeurPrincipal_RS_InterrompuParAdministrateur));
            break;
        case MDA_AdresseIpInterdite:
            FConnexionSuspendue = true;
            // An address refused while an earlier suspension is still running is reported as
            // suspended, afterwards as forbidden.
            if (maintenant >= FFinSuspensionControleur)
                MessageTemporise(LoadResString(ModeleServeurPrincipal_RS_AccesInterdit),
                                 LoadResString(ModeleServeurPrincipal_RS_AdresseInterdite));
            else
                MessageTemporise(LoadResString(ModeleServeurPrincipal_RS_AccesSuspendu),
                                 LoadResString(ModeleServeurPrincipal_RS_AccesSuspenduTexte), 10000);
            break;
        case MDA_AdresseIpInterditeACeTypeDeClient:
            FConnexionSuspendue = true;
            MessageTemporise(QString(),
                             Format(LoadResString(ModeleServeurPrincipal_RS_NonAutoriseMachine),
                                    {LoadResString(ModeleServeurPrincipal_RS_NomApplication)}),
                             10000);
            break;
        case MDA_AdresseIpBlacklistee:
            FConnexionSuspendue = true;
            // The end of the suspension is kept for the test above, in case the address is refused
            // again before then.
            FFinSuspensionControleur = maintenant + ADuree;
            // Stopped by force first, so that FermerPlanning can find the data server closed and
            // go on to save and release the base.
            ArreterServeurDonnees(4, true);
            FermerPlanning();
            MessageTemporise(LoadResString(ModeleServeurPrincipal_RS_AccesSuspendu),
                             LoadResString(ModeleServeurPrincipal_RS_AccesSuspenduTexte), 10000);
            break;
        default:
            break;
    }
}

// Several codes share a text when they mean the same to the reader, such as a reset and an aborted
// connection. A code without a text of its own is shown as its number, so no error is reported
// without a reason.
QString TexteErreurSocketServeur(int ACode) {
    switch (ACode) {
        case platform::cSocketErreurConnexionRefusee:
            return LoadResString(ModeleServeurPrincipal_RS_SocketRefusee);
        case platform::cSocketErreurDelaiDepasse:
            return LoadResString(ModeleServeurPrincipal_RS_SocketDelai);
        case platform::cSocketErreurHoteInaccessible:
            return LoadResString(ModeleServeurPrincipal_RS_SocketHoteInaccessible);
        case platform::cSocketErreurReseauInaccessible:
            return LoadResString(ModeleServeurPrincipal_RS_SocketReseauInaccessible);
        case platform::cSocketErreurReseauHorsService:
            return LoadResString(ModeleServeurPrincipal_RS_SocketReseauHorsService);
        case platform::cSocketErreurConnexionReinitialisee:
        case platform::cSocketErreurConnexionAbandonnee:
            return LoadResString(ModeleServeurPrincipal_RS_SocketCoupee);
        case platform::cSocketErreurFerme:
        case platform::cSocketErreurNonConnecte:
            return LoadResString(ModeleServeurPrincipal_RS_SocketFermee);
        case platform::cSocketErreurHoteInconnu:
        case platform::cSocketErreurPasDeDonnees:
        case platform::cSocketErreurIrrecuperable:
            return LoadResString(ModeleServeurPrincipal_RS_SocketAdresseInconnue);
        case platform::cSocketErreurEssayerPlusTard:
            return LoadResString(ModeleServeurPrincipal_RS_SocketResolution);
        case platform::cSocketErreurAdresseIndisponible:
            return LoadResString(ModeleServeurPrincipal_RS_SocketAdresseIndisponible);
        case platform::cSocketErreurAcces:
            return LoadResString(ModeleServeurPrincipal_RS_SocketAcces);
        default:
            return Format(LoadResString(ModeleServeurPrincipal_RS_SocketAutre), {ACode});
    }
}

// The kind of event picks the title and a sentence with a place for the reason, which
// TexteErreurSocketServeur supplies from the code. The state then changes: a service searches
// again, otherwise the search is suspended.
void TModeleServeurPrincipal::ErreurSocket(int AGenre, int& ACode) {
    QString titre, texte;
    switch (AGenre) {
        case 1:
        case 2:
            titre = LoadResString(ModeleServeurPrincipal_RS_ConnexionInterrompue);
            texte = LoadResString(ModeleServeurPrincipal_RS_ServeurInaccessible);
            break;
        case 3:
            titre = LoadResString(ModeleServeurPrincipal_RS_ConnexionImpossible);
            texte = LoadResString(ModeleServeurPrincipal_RS_ServeurIntrouvable);
            break;
        // This kind gives no text: the state changes, but no message is written and an earlier
        // reason is kept.
        case 4:
            break;
        case 6:
            titre = LoadResString(ModeleServeurPrincipal_RS_ConnexionImpossible);
            texte = LoadResString(ModeleServeurPrincipal_RS_AdresseInconnue);
            break;
        default:
            titre = LoadResString(ModeleServeurPrincipal_RS_ErreurReseau);
            texte = LoadResString(ModeleServeurPrincipal_RS_ServeurInaccessible);
            break;
    }
    // Kept before the state changes, so that the window shows it with "Déconnecté".
    if (!texte.isEmpty()) FRaisonDeconnexion = TexteErreurSocketServeur(ACode);
    ChangerEtat(FModeService ? DeconnecteDuControleur : SuspendreRecherche);
    if (!texte.isEmpty()) MessageTemporise(titre, Format(texte, {TexteErreurSocketServeur(ACode)}));
    // Cleared last, because the texts above are made from the code and the caller receives the
    // change through the reference.
    ACode = 0;
}

// Asked before the data server opens; false keeps it closed. In order: a base is loaded, it has no
// unsaved changes, and the user has the rights on the planning.
bool TModeleServeurPrincipal::RequeteActivationServeur() {
    if (!BaseEstChargee()) {
        Message(QString(), LoadResString(ModeleServeurPrincipal_RS_ChargerBaseAvant), MS_Erreur,
                MS_BoutonsOK);
        return false;
    }
    // A modified base is refused, so that the served file and the base in memory agree when the
    // clients arrive.
    if (BaseEstModifiee()) {
        Message(QString(), LoadResString(ModeleServeurPrincipal_RS_EnregistrerBaseAvant), MS_Erreur,
                MS_BoutonsOK);
        return false;
    }
    if (!FModeService) DemandeInteractive = true;
    if (!VerifierLoginAdministrateur(false, FIdentProfilServeurEnService, false, true)) return false;
    TypeProfilServeur p;
    // Read again at the moment of opening, so a port changed in the profile since the loading is
    // the one used.
    if (LireProfil(FIdentProfilServeurEnService, p)) FServeurDonnees->SetPortTcpServeur(p.PortTcpEcoute);
    return true;
}

bool TModeleServeurPrincipal::RequeteDesactivationServeur() {
    // The client holding the exclusive mode would lose its work in progress, so the stop is
    // refused without a question.
    if (FModeExclusif && FModeExclusif->GetModeExclusif()) {
        Message(QString(), LoadResString(ModeleServeurPrincipal_RS_UsageExclusif), MS_Erreur, MS_BoutonsOK);
        return false;
    }
    // Every logged-in client counts as a user; the web product's and the web service's
    // links are also the planning's publications.
    int logues = 0, publicationsNet = 0, publicationsServiceWeb = 0;
    const TXiClientConnecte& clients = FServeurDonnees->ClientsConnectes();
    for (int32_t n : clients.Numeros()) {
        const auto* e = clients.Chercher(n);
        // A connection that has not logged in does not count and does not lead to a question by
        // itself.
        if (!e || !e->Client.EstLogue()) continue;
        // The counts overlap: two ordinary clients and one of kind GP_ServeurHttp give 3 users and
        // 1 net publication.
        ++logues;
        if (e->Client.GenreClient == GP_ServeurHttp) ++publicationsNet;
        if (e->Client.GenreClient == GP_ServiceWeb) ++publicationsServiceWeb;
    }
    // An empty text skips the question. The rights check at the end applies in both cases.
    const QString texte = QuestionArretServeur(logues, publicationsNet, publicationsServiceWeb);
    if (!texte.isEmpty()) {
        TypeProfilServeur p;
        LireProfil(FIdentProfilServeurEnService, p);
        if (Message(Format(LoadResString(ModeleServeurPrincipal_RS_ArretPlanning), {p.Nom}), texte,
                    MS_Question, MS_BoutonsOuiNon) != MS_ReponseOui)
            return false;
    }
    DemandeInteractive = true;
    return VerifierLoginAdministrateur(false, FIdentProfilServeurEnService, false, true);
}

// Brings what depends on the data server into line with it, in this order: compaction, the writing
// of commands, the in-service flag at the controller, and the state.
void TModeleServeurPrincipal::ActivationServeurChangee(bool AActif) {
    if (FDestruction) return;
    // Compaction runs only while the planning is served.
    try {
        if (TTacheCompactage* tache = GetApplicationServeur().TacheCompactage()) tache->SetActive(AActif);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // no server application in this process
    }
    // A served base appends each committed change to its file as a command section, so
    // that a crash loses nothing the clients were told; the data server stopped, it does not.
    if (BaseEstChargee())
        if (auto* controle = dynamic_cast<IControleBase*>(NetBaseCouranteFichier()))
            controle->SetEcritureCommandes(AActif);
    // The controller is called only when its flag differs, which spares the exchange when the flag
    // already agrees.
    TypeProfilServeur p;
    if (LireProfil(FIdentProfilServeurEnService, p) && p.EnService != AActif)
        ModifierPlanningEnService(FIdentProfilServeurEnService, AActif);
    if (AActif)
        ChangerEtat(ServeurActif);
    else {
        // Command writing has just been switched off, so the save puts the whole base in its file
        // before the server is shown as inactive.
        EnregistrerBase();
        ChangerEtat(ServeurInactif);
    }
}

IInterlocuteur* TModeleServeurPrincipal::InterlocuteurModeExclusif(TypeGenreProcess AGenreProcess,
                                                                   int32_t AIdentConnexion) {
    return FServeurDonnees->InterlocuteurModeExclusif(AGenreProcess, AIdentConnexion);
}

void TModeleServeurPrincipal::ChangementModeExclusif(bool AModeExclusif, TypeGenreProcess AGenreProcess,
                                                     int32_t AIdentConnexion, bool AModificationsValidees,
                                                     TypeActionExclusive, int32_t AIdentDemandeur) {
    // A client's own change is followed by the program's, which alone is handled here;
    // a client that joins while the mode is on is told at the program's level, with its
    // number, and changes nothing.
    if (FDestruction || AGenreProcess != GP_Serveur || AIdentConnexion != 0) return;
    // Commands are written again only while the planning is served: a mode left because
    // the data server stopped must not turn writing back on for a base nobody is served.
    if (BaseEstChargee())
        if (auto* controle = dynamic_cast<IControleBase*>(NetBaseCouranteFichier())) {
            // True when the mode is left and the data server is active. Entering the mode, or
            // leaving it because the server stopped, gives false.
            const bool ecrire = !AModeExclusif && FServeurDonnees->Actif();
            // The changes made under the mode are not in the file: it is written whole
            // first, so that the commands appended next replay on a file that holds them.
            if (ecrire && !controle->GetEcritureCommandes() && BaseEstModifiee()) EnregistrerBase();
            controle->SetEcritureCommandes(ecrire);
        }
    // Under the login of the client that asked for the mode, or left it; none when it is gone.
    if (const Ref<IJournalisationOperationCours> journal = GetJournalisationOperationCours()) {
        // An ident of 0 or a client no longer connected leaves the login empty in the journal.
        TypeClientIP demandeur;
        const QString login = AIdentDemandeur != 0 && FServeurDonnees->LireClient(AIdentDemandeur, demandeur)
                                  ? AppelantDuClient(demandeur).Login.VersChaine()
                                  : QString();
        journal->JournaliserModeExclusif(AModeExclusif, AModificationsValidees, login);
    }
}

void TModeleServeurPrincipal::ClientsConnectesChanges(TPublisher*, TypeEvenement, void* AArgument) {
    // The untyped argument belongs to the one topic subscribed in the constructor, whose
    // publications carry this type; subscribing this method to another topic would make the cast
    // wrong.
    const auto* c = static_cast<const TypeChangementClientsConnectes*>(AArgument);
    if (!c || c->Genre != GCCC_Suppression || FDestruction) return;
    // A departed client's connection is removed from the provider of external files. With no base
    // in service, or one without such files, the casts give null and nothing is done.
    if (auto* base = dynamic_cast<INetBaseFichiersExternes*>(NetBaseCouranteFichier()))
        if (IFournisseurFichiersExternes* fournisseur = base->FournisseurFichiersExternes())
            fournisseur->SupprimerConnexion(c->IdentConnexion);
}

// --- network parameters

void TModeleServeurPrincipal::CreerParametresReseau(TRegistre& ARegistre) {
    // Builds two sets of parameters. The registry is read first, the command line set starts as a
    // copy of it and then reads its own options over it, so what the command line leaves out keeps
    // the registry's value.
    auto multi = std::make_unique<TMultiParametresReseau>();
    auto registre = std::make_unique<TParametresReseauServeurOvRegistre>(FLien.get(), &ARegistre);
    registre->Initialiser();
    registre->Lire();
    auto ligne = std::make_unique<TParametresReseauServeurOvLigneDeCommande>(FLien.get());
    ligne->Initialiser();
    ligne->CopierDepuis(*registre);
    ligne->Lire();
    // Both answers are taken now because ligne is moved away below and can no longer be asked.
    const bool ligneCourante = ligne->PrmCnxPresent();
    const QString planning = ligne->NomProfil();
    std::unique_ptr<TParametresReseau> jeu = std::move(registre);
    multi->DefinirJeuParametres(QStringLiteral("Registre"), jeu);
    jeu = std::move(ligne);
    multi->DefinirJeuParametres(QStringLiteral("LigneDeCommande"), jeu);
    // The command line set becomes current when it carries connection parameters; otherwise the
    // registry set does.
    multi->SetNomJeuCourant(ligneCourante ? QStringLiteral("LigneDeCommande") : QStringLiteral("Registre"));
    FParametresReseau = std::move(multi);
    if (planning != QStringLiteral("DllConvBase")) FNomPlanningADemarrer = planning;
    SynchroniserParametresReseau();
    // The current set's switch applies; the registry keeps its own.
    FVerrouillageAutomatique = ParametresReseauCourants()->VerrouillageAutomatique();
    AppliquerVerrouillageAutomatique(FVerrouillageAutomatique && FSuspensionsVerrouillage == 0);
}

// Null before CreerParametresReseau has run, or if the current set is of another type, so callers
// outside that method have to test it.
TParametresReseauServeurOv* TModeleServeurPrincipal::ParametresReseauCourants() const {
    return FParametresReseau ? dynamic_cast<TParametresReseauServeurOv*>(FParametresReseau->GetCourants())
                             : nullptr;
}

// Copies the connection part of the current set into FParametres, which the steps and
// DeconnexionControleur read. The steps pick up new values the next time they search or connect.
void TModeleServeurPrincipal::SynchroniserParametresReseau() {
    TParametresReseauServeurOv* courants = ParametresReseauCourants();
    if (!courants) return;
    courants->Synchroniser();
    // The sequence joins the controller found by the search itself, so that the state
    // follows each step: the link's own automatic connection stays off.
    FLien->ConnexionTcpAutomatique = false;
    const TParametresConnexionClient& c = courants->ParametresConnexionAuControleur();
    FParametres.RechercheUdp = c.RechercheUdpActivee();
    FParametres.Adresse = c.AdresseIpServeur();
    FParametres.PortUdp = c.PortUdpServeur();
    FParametres.PortTcp = c.PortTcpServeur();
}

// Writes the registry set even when the command line set is current, so options given for one run
// are not stored by this call.
void TModeleServeurPrincipal::EcrireParametresReseau() {
    if (!FParametresReseau) return;
    if (TParametresReseau* registre = FParametresReseau->GetJeuParametres(QStringLiteral("Registre")))
        registre->Ecrire();
}

// Three places change: the setting in use, the copy in the registry set, which
// EcrireParametresReseau stores later, and the activity controller, at once.
void TModeleServeurPrincipal::SetVerrouillageAutomatique(bool AValeur) {
    FVerrouillageAutomatique = AValeur;
    // The setting kept is the registry's.
    if (auto* registre = FParametresReseau
                             ? dynamic_cast<TParametresReseauServeurOv*>(
                                   FParametresReseau->GetJeuParametres(QStringLiteral("Registre")))
                             : nullptr)
        registre->SetVerrouillageAutomatique(AValeur);
    // Locked, the controller waits for the unlocking.
    AppliquerVerrouillageAutomatique(AValeur && !FVerrouille && FSuspensionsVerrouillage == 0);
}

// Suspensions are counted: after two and one release the count is 1 and the lock stays off, and
// the second release brings it back. A release too many is ignored, so the count cannot go below
// 0.
void TModeleServeurPrincipal::SuspendreVerrouillageAutomatique(bool ASuspendre) {
    if (ASuspendre)
        ++FSuspensionsVerrouillage;
    else if (FSuspensionsVerrouillage > 0)
        --FSuspensionsVerrouillage;
    // Returning to 0 starts the controller again only if the setting is on and the window is not
    // locked.
    AppliquerVerrouillageAutomatique(FVerrouillageAutomatique && !FVerrouille &&
                                     FSuspensionsVerrouillage == 0);
}

}  // namespace orv
