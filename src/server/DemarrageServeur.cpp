#include "server/DemarrageServeur.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "basefiles/FichierNetBase.h"
#include "basefiles/FluxParametresUtilisateur.h"
#include "basefiles/ReceptionNetBaseOV.h"
#include "basefiles/SauvegardeNetBaseOV.h"
#include "basefiles/TransfertFlux.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "foundation/settings/KxRegistre.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/FichierReseau.h"
#include "messaging/MajLogiciel.h"
#include "messaging/ParametresInternet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/GestionInfosDynamiques.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "netforms/NetBaseOV.h"
#include "network/ends/KxServeurDonnees.h"
#include "network/ends/Serveur.h"
#include "persistance/FichiersCompagnons.h"
#include "persistance/ListeBases.h"
#include "placement/model/JournalOperationsCours.h"
#include "server/ApplicationServeur.h"
#include "server/ConversionApresLecture.h"
#include "server/ExtensionFenetreServeur.h"
#include "server/GestionnaireFichier.h"
#include "server/GestionnaireFichierServeur.h"
#include "server/IdentificationService.h"
#include "server/InitialisationUnites.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/ParametresVerificationChargement.h"
#include "server/TachesAutomatiquesServeur.h"
#include "services/frame/FicheGlobales.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "services/tables/SynchronisationCopiesUtilisateurs.h"

namespace orv {

ORV_RESOURCESTRING(DemarrageServeur_RS_StatutInfosDynamiques, u"Informations dynamiques : statut %d");

namespace {

std::unique_ptr<TModeleServeurPrincipal> g_modeleDemarrage;
std::unique_ptr<TFicheGlobales> g_ficheGlobales;

// An action run once the loop turns, on a timer of the process's factory; it goes with
// the start-up's other parts when the program stops.
class TActionDifferee final : private IEcouteurMinuterie {
public:
    explicit TActionDifferee(std::function<void()> AAction)
        : FAction(std::move(AAction)), FMinuterie(MinuteriesSysteme().CreerMinuterie(0, *this)) {
        FMinuterie->SetActif(true);
    }

private:
    void Tick(IMinuterie& AMinuterie) override {
        AMinuterie.SetActif(false);
        if (FAction) std::exchange(FAction, {})();
    }
    std::function<void()> FAction;
    std::unique_ptr<IMinuterie> FMinuterie;
};
std::vector<std::unique_ptr<TActionDifferee>> g_actionsDifferees;

void Differer(std::function<void()> AAction) {
    g_actionsDifferees.push_back(std::make_unique<TActionDifferee>(std::move(AAction)));
}

TParametresTemps* ParametresTempsServis() {
    TNetBaseOV* base = GetNetBaseOV();
    TBaseXiOV* xi = base && base->EstChargee() ? base->BaseXiOV() : nullptr;
    return xi ? xi->Objet<TParametresTemps>() : nullptr;
}

// The closing itself belongs to the served base's time-parameters service; a base without
// one (or a closing refused) is journaled as skipped.
void CloturerSemainesEcoulees() {
    TNetBaseOV* base = GetNetBaseOV();
    TBaseXiOV* xi = base && base->EstChargee() ? base->BaseXiOV() : nullptr;
    QString detail = LoadResString(TachesAutomatiquesServeur_RS_Ignore);
    // The server's own work, on its timer: the supervisor closes the weeks.
    const TAppelAuNomDe serveur(xi, AppelantServeur());
    try {
        if (const Ref<IServiceParametresTemps> temps =
                xi ? ServiceDeLaBase<IServiceParametresTemps>(xi->ProxiesServices()) : nullptr) {
            temps->CloturerLesSemainesEcoulees();
            return;
        }
    } catch (const Exception& e) {
        // A timer has nobody to answer: the refusal goes to the events journal below.
        detail = e.Message();
    }
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(u"Base de données"_qs, LoadResString(PrioriteWarning),
                                   LoadResString(TachesAutomatiquesServeur_RS_ClotureAbsente), detail, 0);
}

// Folders under which backups and archives may go besides the data folder and the base
// file's folder, set on this server's command line alone:
// -racinessauvegarde "/srv/sauvegardes;/mnt/archives".
void LireRacinesSauvegarde() {
    QString valeur;
    if (TCmdLine::ValeurParam(QStringLiteral("racinessauvegarde"), valeur))
        DefinirRacinesSauvegarde(valeur.split(u';', Qt::SkipEmptyParts));
}

void EcrireLigneStderrDemarrage(const QString& ALigne) {
    QString ligne = ALigne;
    ligne.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
    std::fprintf(stderr, "%s\n", ligne.toUtf8().constData());
    std::fflush(stderr);
}

// The server's key: its network settings live in its subkey "\Connexion", those of the
// verification at load in "\Verification".
constexpr char16_t kClefRegistreServeurDemarrage[] = u"Software\\Kestrany\\Orvelane\\Serveur";

TRegistre& RegistreServeurDemarrage() {
    static TRegistre registre = [] {
        TRegistre r;
        r.SetRacine(QString::fromUtf16(kClefRegistreServeurDemarrage));
        return r;
    }();
    return registre;
}

// The base files can be locked: every companion file of the served base opens for
// reading while others may read and write. The base file itself is held by the base.
bool FichiersBaseAccessiblesDemarrage() {
    TNetBase* base = NetBaseCouranteFichier();
    if (!base) return false;
    try {
        const Ref<IFichierNetBase> fichier = base->GetFichierNetBase();
        const TypeListeString annexes = TFichiersAnnexesNetBase::ListerFichiersAnnexes(
            base->GetChemin(), TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase(), fichier.get(), false,
            true);
        for (const QString& chemin : annexes)
            CreerPossede<TFichierReseau>(chemin, GOF_LectureSeule, ClasseFormatter<TBinaryFormatter>(), false,
                                         false, false);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The contract answers false when the start cannot be prepared.
        return false;
    }
    return true;
}

// The served base's copies of users and groups follow the users base, as one change
// that is journaled and told to the clients like any other.
void SynchroniserUtilisateursDemarrage(const TypeVersion& AVersion,
                                       const std::function<void(const QString&)>& ATrace) {
    TNetBase* net = NetBaseCouranteFichier();
    auto* base = net ? dynamic_cast<TBaseXiOV*>(net->BaseXi()) : nullptr;
    TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
    if (!base || !utilisateurs) return;
    Ref<ITransactionBase> transaction;
    const bool modifiee = net->EstBaseModifiee();
    try {
        base->DebuterTransaction(false, transaction);
        SynchroniserCopiesUtilisateurs(*base, *utilisateurs, AVersion);
        transaction->Valider();
        // As at a load: copies made again from the users base are no change that must be
        // saved before the planning goes in service. Served, they are in the file already.
        if (!modifiee && !net->GetEcritureCommandes() && net->Session()) net->Session()->ApresEcriture();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // Journaled; the copies stay as they were and the next change tries again.
        if (transaction) {
            try {
                transaction->Annuler();
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // Nothing more can be undone; the first error is the one journaled.
            }
        }
        const QString texte = QString::fromUtf8(e.what());
        if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
            journaux->AjouterEvenement(QStringLiteral("Base"), LoadResString(PrioriteWarning), texte,
                                       QString(), 0);
        ATrace(texte);
    }
}

bool EnregistrerBaseCouranteDemarrage() {
    TNetBase* base = NetBaseCouranteFichier();
    if (!base) return false;
    // Only a change is written: an untouched base keeps its file and its _ancien copy. The
    // changes served are already in the file as command sections; they are folded into a
    // whole write all the same.
    auto* fichier = dynamic_cast<TFichierNetBase*>(base->Fichier());
    if (!base->EstBaseModifiee() && !(fichier && fichier->CommandesAjoutees())) return true;
    return CreerGestionnaireFichier(QString(), base, AppelantServeur())->Enregistrer();
}

// A base a client sends replaces the served one and is saved through the base-file
// manager, which keeps the file it replaces under _ancien.
TGestionExploitationFluxNetBaseOV* CreerExploitationBaseRecue() {
    auto* exploitation = Creer<TGestionExploitationFluxNetBaseOV>();
    exploitation->Enregistrer = [](TNetBase* ABase, int32_t AIdentClient) {
        try {
            // Saved on behalf of the client who sent it; one gone meanwhile names nobody.
            const TypeAppelant appelant =
                AppelantDeConnexion(AIdentClient).value_or(TypeAppelant(0, AutoriseConsult));
            CreerGestionnaireFichier(QString(), ABase, appelant)->Enregistrer();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The manager shows its own failures; the base stays modified.
        }
    };
    return exploitation;
}

// The program's operations on the served base, for the model in both modes.
class TOperationsBaseDemarrage final : public TOperationsBaseServeur {
public:
    TOperationsBaseDemarrage(TApplicationServeur& AApplication, std::function<void(const QString&)> ATrace)
        : FApplication(AApplication), FTrace(std::move(ATrace)) {}
    // The closing after a read is the post-read conversion's last step.
    bool Ouvrir(const QString& AChemin) override {
        // Read at each opening, so that a changed setting holds from the next one.
        OptionsVerificationChargement = LireOptionsVerificationChargement(RegistreServeurDemarrage());
        return OuvrirBase(AppelantServeur(), AChemin);
    }
    bool Enregistrer() override { return EnregistrerBaseCouranteDemarrage(); }
    void Fermer() override { FermerBaseCourante(AppelantServeur()); }
    bool FichiersAccessibles() override { return FichiersBaseAccessiblesDemarrage(); }
    void SynchroniserUtilisateursAdministres(const TypeVersion& AVersion) override {
        SynchroniserUtilisateursDemarrage(AVersion, FTrace);
    }
    // A newer controller of the same major version: the update check, its notice journaled.
    // Nothing is installed from here, so the program never ends for it.
    bool MiseAJourAutomatique(const TypeVersion& AVersionPair) override {
        QString avis;
        const bool fin = MiseAJourVersControleur(AVersionPair, &avis);
        if (!avis.isEmpty())
            FApplication.Journaliser(LoadResString(PrioriteInfo), LoadResString(MajAuto_RS_Titre), avis);
        return fin;
    }

private:
    TApplicationServeur& FApplication;
    std::function<void(const QString&)> FTrace;
};

void LancerDemarrageServeur(TApplicationServeur& AApplication, bool AEcho) {
    InitialiserUnitesServeur();
    InstallerGestionnaireFichierServeur();
    InstallerConversionApresLecture();
    TListeNetBases& bases = ListeNetBasesGlobale();
    if (!bases.InstanciateurBase())
        bases.SetInstanciateurBase(Creer<TInstanciateurBaseServeur>(&AApplication.GestionnaireEvenements()));
    if (auto* transferts = dynamic_cast<TGestionnaireTransfertFluxServeur*>(
            ExtensionEnregistree<IGestionnaireTransfertFluxServeur>().get())) {
        transferts->AjouterGestionFlux(Ref<IGestionFlux>(CreerExploitationBaseRecue()));
        transferts->AjouterGestionFlux(Ref<IGestionFlux>(Creer<TGestionFluxParametresUtilisateur>()));
    }

    auto trace = [AEcho](const QString& l) {
        // The rights of the connected users follow the planning in service: the model's
        // choice becomes the application's at each step it traces.
        if (g_modeleDemarrage)
            SetIdentProfilServeurEnService(g_modeleDemarrage->IdentProfilServeurEnService());
        if (AEcho) EcrireLigneStderrDemarrage(l);
    };
    g_modeleDemarrage = std::make_unique<TModeleServeurPrincipal>(AApplication.GestionnaireEvenements(),
                                                                  TParametresLienControleur{}, QString(),
                                                                  AApplication.EstLanceEnService(), trace);
    TModeleServeurPrincipal& modele = *g_modeleDemarrage;
    IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur();
    // The window's dialogs, for a person in front of the screen only: nobody else is asked.
    if (fenetre && TApplicationServeur::PersonneDevantLEcran()) fenetre->InstallerDialogues();
    // The registry's settings, unless the command line gives the controller.
    modele.CreerParametresReseau(RegistreServeurDemarrage());
    const TParametresLienControleur lien = modele.Parametres();
    // The globals data module comes with the main window.
    g_ficheGlobales = std::make_unique<TFicheGlobales>(CloturerSemainesEcoulees, [] {
        const TParametresTemps* temps = ParametresTempsServis();
        return temps ? temps->PremiereDate() : TDateTime(0);
    });
    LireRacinesSauvegarde();
    modele.DefinirOperationsBase(std::make_unique<TOperationsBaseDemarrage>(AApplication, trace));
    if (const Ref<IGestionInfosDynamiques> infos = GetGestionInfosDynamiques())
        trace(Format(LoadResString(DemarrageServeur_RS_StatutInfosDynamiques), {infos->GetStatut()}));
    modele.Installer();
    // The served bases publish on, and notify through, the data server's broadcast.
    if (auto* instanciateur = dynamic_cast<TInstanciateurBaseServeur*>(bases.InstanciateurBase()))
        instanciateur->DefinirInterlocuteurPublication(Ref<IInterlocuteur>(
            modele.ServeurDonnees().InterlocuteurTenu(cInterlocuteurPublicationServeur).get()));
    modele.BrancherSecurite(AApplication.ParametresSecurite());

    // The identification screen: the credentials file answers it, in both modes.
    TLoginService login = AApplication.LoginSuperviseur();
    if (login.Login.isEmpty()) {
        QString clair, erreur;
        if (LireIdentifiantsService(CheminIdentifiantsService(), clair, erreur))
            login = DecouperLoginService(clair);
        else
            trace(erreur);
    }
    // A controller named in the settings is the only one the credentials may go to.
    if (!login.Login.isEmpty())
        modele.DefinirLoginSuperviseur(login.Login, login.MotDePasse,
                                       lien.RechercheUdp ? QString() : lien.Adresse);
    // The administration window, for a person in front of the screen only.
    if (fenetre && TApplicationServeur::PersonneDevantLEcran())
        fenetre->InstallerFenetrePrincipale(modele, AApplication.Composition(), RegistreServeurDemarrage());
    // "-testermessagerie" and "-testersms": the connection dialog's tests from this machine
    // once the loop turns, their outcome journaled; no window opens, in service mode least
    // of all.
    const auto journaliser = [AEcho](const QString& AErreur, const QString& AReussi, const QString& AEchoue) {
        const QString texte = AErreur.isEmpty() ? AReussi : AEchoue + QStringLiteral(" : ") + AErreur;
        if (AEcho) EcrireLigneStderrDemarrage(texte);
        if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
            journaux->AjouterEvenement(QStringLiteral("Application"),
                                       LoadResString(AErreur.isEmpty() ? PrioriteInfo : PrioriteErreur),
                                       QStringLiteral("Messagerie"), texte, 1);
    };
    for (int i = 1; i <= TCmdLine::ParamCount(); ++i) {
        if (TCmdLine::IemeParametreEst(i, QStringLiteral("testermessagerie")))
            Differer([journaliser] {
                TypeParametresSmtp parametres;
                ChargerParametresSmtp(parametres);
                journaliser(TesterParametresSmtp(parametres, nullptr),
                            LoadResString(ParametresInternet_RS_TestReussi),
                            LoadResString(ParametresInternet_RS_TestEchoue));
            });
        if (TCmdLine::IemeParametreEst(i, QStringLiteral("testersms")))
            Differer([journaliser] {
                journaliser(TesterServeurSMS(), LoadResString(ParametresInternet_RS_SMSReussi),
                            LoadResString(ParametresInternet_RS_SMSImpossible));
            });
    }
}

void ArreterDemarrageServeur() {
    if (!g_modeleDemarrage) return;
    // Stops the data server and closes the planning, which writes a changed base once. The
    // program is stopping (a signal, the service's stop): nobody is asked anything.
    g_modeleDemarrage->FermerPlanning(true);
    g_modeleDemarrage->LienControleur().FermerCommunications(1, 0, true);
    SetIdentProfilServeurEnService(g_modeleDemarrage->IdentProfilServeurEnService());
}

}  // namespace

TModeleServeurPrincipal* ModeleServeurCourant() {
    return g_modeleDemarrage.get();
}

TFicheGlobales* FicheGlobalesServeur() {
    return g_ficheGlobales.get();
}

void ArmerClotureAutomatique() {
    const TParametresTemps* temps = ParametresTempsServis();
    if (g_ficheGlobales && temps && temps->ClotureAutomatique()) g_ficheGlobales->CloturerEtReprogrammer();
}

void InstallerDemarrageServeur(TApplicationServeur& AApplication) {
    bool echo = !EstLanceEnService();
    for (int i = 1; i <= TCmdLine::ParamCount() && !echo; ++i)
        echo = TCmdLine::IemeParametreEst(i, QStringLiteral("console"));
    TCompositionServeur& c = AApplication.Composition();
    if (echo) c.Echo = EcrireLigneStderrDemarrage;
    c.Lancer = [&AApplication, echo] { LancerDemarrageServeur(AApplication, echo); };
    c.Arreter = ArreterDemarrageServeur;
    c.SynchroniserParametresReseau = [] {
        if (g_modeleDemarrage) g_modeleDemarrage->SynchroniserParametresReseau();
    };
    c.FermerBaseCourante = [] {
        const TypeAppelant serveur = AppelantServeur();
        FermerBaseAvecConfirmation(serveur);
        FermerBaseCourante(serveur);
    };
    c.LibererFenetresPrincipales = [] {
        // The broadcast interlocutor goes with the model.
        if (auto* instanciateur =
                dynamic_cast<TInstanciateurBaseServeur*>(ListeNetBasesGlobale().InstanciateurBase()))
            instanciateur->DefinirInterlocuteurPublication(nullptr);
        if (IExtensionFenetreServeur* fenetre = ExtensionFenetreServeur())
            fenetre->LibererFenetrePrincipale();
        g_modeleDemarrage.reset();
        g_ficheGlobales.reset();
        g_actionsDifferees.clear();
    };
}

}  // namespace orv
