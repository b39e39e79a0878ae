// The application frame: fixes the order of a program's life for every application of
// the family (command-line step, Initialiser, Lancer, message loop with idle services,
// Finaliser), gives the per-application folders, and offers the simple-message handlers
// through which code without a window shows a message or asks a question.
//
// The frame runs on whatever QCoreApplication the program made (a QApplication for the
// server) and makes a plain one itself when there is none.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <exception>
#include <memory>

#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/types/TypeDesc.h"

class QObject;
class QEvent;

namespace orv::platform {
class SignalPipe;
}

namespace orv {

ORV_RESOURCESTRING(KxAppli_RS_ServiceInstalle,
                   u"Au prochain démarrage de l'ordinateur %s sera exécuté comme un service système.");
ORV_RESOURCESTRING(
    KxAppli_RS_ServiceDesinstalle,
    u"Au prochain démarrage de l'ordinateur %s ne sera plus exécuté comme un service système.");
ORV_RESOURCESTRING(KxAppli_RS_Renouveler, u"Veuillez renouveler l'opération plus tard.");

// --- The application ---

class TApplicationKestrany;

// Fired by Finaliser before anything is torn down.
struct TNotifFermetureApplication : TMethode<void()> {
    using TMethode::TMethode;
};
// The platform's notify event: one argument, the sender.
struct TNotifyEvent : TMethode<void(TApplicationKestrany* sender)> {
    using TMethode::TMethode;
};

// Each application class names itself with ORV_CLASSE: its class name (ClassName) is
// part of the application's folder names.
class TApplicationKestrany : public TObjetInterfacable, public IContexteProcessus {
    ORV_CLASSE_RACINE(TApplicationKestrany, TObjetInterfacable)
public:
    TApplicationKestrany();
    ~TApplicationKestrany() override;

    // Sets the identity (service identifier, title...); called once right after
    // construction by CreerApplication.
    virtual void InitialiserIdentite() {}
    // Shows a message to the user; here it goes to the log, the title is ignored.
    virtual void AfficherMessage(const QString& titre, const QString& message);
    // The command-line step; a non-zero answer ends Executer at once, with the exit
    // status 0 unless the step reported a failure (SignalerEchecCommande).
    virtual int TraiterLigneDeCommande() { return 0; }
    // A command-line action failed: the process ends with a non-zero status, so that
    // a script or installer never takes a failed install for a success.
    void SignalerEchecCommande() { FEchecCommande = true; }
    // The run method: command-line step, Initialiser, Lancer, message loop, Finaliser.
    // Never raises. Answers the process's exit status: 0, or non-zero when the start
    // failed (or the run went wrong), so that a service manager sees it.
    int Executer();
    // First initialisation step. Nests: only the outermost call does the work.
    virtual void Initialiser();
    // Second initialisation step: descendants make their main objects there.
    virtual void Lancer() {}
    // Final step; nests like Initialiser.
    virtual void Finaliser();
    // Runs until Terminer. Errors met in the loop are reported and the loop goes on.
    virtual void BoucleMessages();

    // One pass of the loop: serves what is pending, runs the S_Defaut services, then,
    // when asked and not terminated, waits for the next activity (the S_OnIdle services
    // run right before it blocks) and serves it.
    void TraiterMessages(bool attendre);

    // Asks the loop to end after what it is doing; callable from any thread.
    void Terminer();
    bool Termine() const { return FTermine.load(); }

    // Makes this object the process's application, when none is registered yet.
    void EnregistrerCommeInstance();

    // Reports the exception being handled: an abort is silent, any other exception
    // with a message goes to MessageSimple (or the log when there is no handler).
    static void TraiterExceptionCourante();

    int NiveauInitialisation() const { return FNiveau; }
    TMulticastEventsManager& GestionnaireEvenements() { return *FGestionnaireEvenements; }
    TMulticastEvent<TNotifyEvent>& SurPremierMessage() { return *FSurPremierMessage; }

    // The process was started as a service (-svc, any letter case, anywhere).
    static bool EstLanceEnService() { return orv::EstLanceEnService(); }

    // The data folder (-datadir; otherwise /var/lib/<program> for the service, the
    // XDG data folder otherwise) and the temporary folder, ending with "/". Folders
    // are created when missing; failures are ignored.
    QString GetRepertoireDonnees();
    // The process context, once this application is the registered one.
    QString RepertoireDonnees() override { return GetRepertoireDonnees(); }
    QString NomDuProgramme() const override { return NomProgramme; }
    QString GetRepertoireTemporaire();

    // Service identity, kept by the process's service object.
    static QString IdentifiantServiceNT();
    static void SetIdentifiantServiceNT(const QString& v);
    static QString TitreServiceNT();
    static void SetTitreServiceNT(const QString& v);
    static QString DescriptionServiceNT();
    static void SetDescriptionServiceNT(const QString& v);
    static QString ParametresServiceNT();
    static void SetParametresServiceNT(const QString& v);
    static QString GroupeServiceNT();
    static void SetGroupeServiceNT(const QString& v);
    static bool ServiceNTEstInstalle();
    static int EtatServiceNT();

    // Install or uninstall the application's service and report it under the
    // application's display name (or the name given); the report is not shown when
    // the command line holds -install (resp. -uninstall).
    virtual void InstallerServiceNT();
    virtual void InstallerServiceNTNomme(const QString& nom);
    virtual void DesinstallerServiceNT();
    void DesinstallerServiceNTNomme(const QString& nom);

    QString NomProgramme;              // the executable's name without folder and extension
    bool EstSurDisqueDistant = false;  // the executable's folder is on a network file system

private:
    template <class T, class... Args>
    friend T* CreerApplication(Args&&... args);
    void TerminerCreation();
    void SurInactivite();
    // "<racine>/Kestrany/<program>-<major>-<class>/", its folders made with APermissions
    // when missing.
    QString SousDossierApplication(QString racine, uint32_t APermissions);

    int FNiveau = 0;  // Initialiser calls not yet matched by Finaliser
    bool FEchecCommande = false;
    std::atomic<bool> FTermine{false};
    std::unique_ptr<TMulticastEventsManager> FGestionnaireEvenements;
    std::unique_ptr<TMulticastEvent<TNotifyEvent>> FSurPremierMessage;
    std::unique_ptr<QCoreApplication> FApplicationPropre;  // made here when the program made none
    std::unique_ptr<QObject> FContexteInactivite;          // holds the idle connection
    std::unique_ptr<platform::SignalPipe> FSignaux;        // SIGTERM and SIGINT end the loop
};

// Builds an application object of class T and lets it set its identity.
template <class T, class... Args>
T* CreerApplication(Args&&... args) {
    T* app = Creer<T>(std::forward<Args>(args)...);
    app->TerminerCreation();
    return app;
}

// The holder of the process's registered application object.
class TInstanceApplicationKestrany : public TClasseNonInstanciable {
public:
    static TApplicationKestrany* Instance();
    // Frees the registered object (at program end).
    static void Liberer();

private:
    friend class TApplicationKestrany;
    static void Enregistrer(TApplicationKestrany* app);
};

// The registered application; raises "Kestrany : Application non initialisée" when
// none is registered.
TApplicationKestrany& ApplicationCourante();

// The platform application class with its exception handler: an exception escaping an
// event handler is reported and the loop goes on. Base is QCoreApplication or
// QApplication. std::bad_alloc is no handler's failure: it leaves the loop and ends the
// process through its terminate handler, as it does from every catch of this program.
template <class Base>
class TApplicationPlateforme : public Base {
public:
    TApplicationPlateforme(int& argc, char** argv) : Base(argc, argv) {}
    bool notify(QObject* o, QEvent* e) override {
        try {
            return Base::notify(o, e);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            TApplicationKestrany::TraiterExceptionCourante();
            return false;
        }
    }
};

}  // namespace orv
