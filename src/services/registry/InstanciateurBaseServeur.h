// The served planning base: its instantiator (the base of tables, the persisted base
// and what it is given to be served), the persisted base itself, and its work sessions.
// Loading the base declares its registry of local services and publishes it on the
// server's broadcast interlocutor; the data server is told to serve it.
//
// Main thread only.
#pragma once

#include "basefiles/InstanciateurBase.h"
#include "basefiles/NetBaseClientServeurOV.h"
#include "basefiles/OrdresNetBase.h"
#include "persistance/SessionDeTravail.h"

namespace orv {

class TBaseXiOV;

// The number of the interlocutor the served base is published on: the server's broadcast.
inline constexpr int32_t cInterlocuteurPublicationServeur = 1;

class TInstanciateurBaseServeur : public TCustomInstanciateurBase {
public:
    // AEvenementsApplication: the application's events manager, given to every base
    // made; may be nil. The planning tables' net forms and the clients' orders on bases
    // are declared.
    explicit TInstanciateurBaseServeur(TMulticastEventsManager* AEvenementsApplication,
                                       bool ADeclarerServicesLocaux = true);

    // The planning base of tables over the registered connected-user manager (its
    // external files configured from the base file's folder), and the server's persisted
    // base over it with change tracking on, its compaction, lock-result and skeleton
    // managers (32768-byte blocks).
    void InstancierBase(int32_t ANumero, std::unique_ptr<TBaseXi>& ABaseXi,
                        std::unique_ptr<INetBaseListe>& ANetBase) override;
    // A simulation copy gets the plain planning registry; the served base the server's,
    // with the annex-data manager and the proxy-management service.
    void DeclarerServicesLocaux(TNetBase* ABase) override;
    Ref<IListeNetFormatterClass> CreerListeFormats() override;
    // The server's broadcast interlocutor, given by the server start-up once its model is
    // installed and taken back (nil) at teardown. The served bases made while it is set
    // send their notifications through it.
    void DefinirInterlocuteurPublication(Ref<IInterlocuteur> AInterlocuteur) {
        FInterlocuteurPublication = std::move(AInterlocuteur);
    }
    Ref<IInterlocuteur> GetInterlocuteurPublication() override { return FInterlocuteurPublication; }
    // A parameter file object, extension ".orv".
    Ref<IFichierNetBaseComplet> CreerFichierNetBase(TNetBase* ABase) override;
    Ref<ISessionDeTravail> CreerSessionDeTravail(TMulticastEventsManager* AGestionnaire, TNetBase* ANetBase,
                                                 IControleBase* AControle) override;

private:
    TMulticastEventsManager* FEvenementsApplication;  // not owned
    Ref<IInterlocuteur> FInterlocuteurPublication;
};

// The server's persisted planning base. It serves its external files to the clients.
// The main window's timers of the scheduled backup and archiving, re-planned from the
// scheduled-tasks parameters of a base just loaded. Registered by the main window; the
// served base calls it after each load.
struct IReplanificationSauvegardes : virtual IInterface {
    ORV_INTERFACE_ID("{8D2F6B13-4C7A-4E58-B1D9-3A6E0F52C7B4}");
    // The base just loaded, told first: its commits may change the tasks' parameters. Named
    // by the base itself, since a base a client sent is read on that client's order.
    virtual void SuivreBaseChargee(TNetBase* ABase) = 0;
    virtual void ReplanifierSauvegarde(bool ABaseChargee) = 0;
    virtual void ReplanifierArchivage(bool ABaseChargee) = 0;
};

// The after-read conversion of the served planning base. The server program holds it
// and registers it; the served base calls it after every read of a base file, from its
// file, a stream or a base a client sent. Unregistered: nothing runs.
struct IConversionApresLectureBase : virtual IInterface {
    ORV_INTERFACE_ID("{5E7A2C94-1B3D-4F60-8D27-C9A04E6B3F18}");
    // May change the base and mark it modified; raises nothing.
    virtual void ConvertirApresLecture(TNetBase& ANetBase) = 0;
};

// The notifier's special permissions of the served base.
inline constexpr uint32_t cAutorisationsSpecialesNotifiantServeur = 129;

ORV_RESOURCESTRING(SupNetBaseServeur_RS_ReparationNecessaire, u"Une réparation de la base a été nécessaire.");

class TSupNetBaseServeur : public TNetBaseClientServeurOV, public INetBaseFichiersExternes {
public:
    // Its provider of external files over the registered server component (a copy object
    // has none), and its network notifier with the threshold and count of the common
    // options. Unless a simulation copy, the registered data server is told to serve
    // this base.
    TSupNetBaseServeur(uintptr_t ANumero, TMulticastEventsManager* AGestionnaireEvenementsApplication,
                       Ref<IPersonnalisationNetBase> APersonnalisation, TypeOptionsNetBase AOptions,
                       TBaseXi* ABaseXi);
    // Withdraws its publication. Unless a simulation copy or a copy object, the data
    // server is told no base is served.
    ~TSupNetBaseServeur() override;

    // The single mode 3.
    TModeOuvertureFichierDynArray ModesOuvertureFichier() override;
    // The inherited step, then, for the served base, its local services declared before
    // its tables are read: reading them brings back the external files changed since the
    // base file was written, through the external-file service. The publication that
    // ends the read declares them again.
    void InitialiserApresChargement() override;
    // A read or a creation that ends publishes the base through its instantiator; the
    // served base then has the backup and archiving timers re-planned, in that order.
    void DeclencherEvenement(TypeEvenementNetBase AEvenement) override;
    // The inherited step, then, for a base older than 8.0.0, the per-user files kept
    // beside it move under "UTILISATEURS", matched by login in the users base.
    void ApresLectureVersion(IProgression* AProgression, Ref<IErreur>& AResultat) override;
    // The served base, published first so that the conversion reaches its services, is
    // converted through the registered conversion.
    void ApresLectureFichierBase(const TypeVersion& AVersion) override;
    // The served base unloaded, the working caches made for it (diagnostics, family
    // totals) are freed.
    void Decharger() override;
    IFournisseurFichiersExternes* FournisseurFichiersExternes() override { return FFournisseur.get(); }
    // Turned on, with user copies made at load and not written yet, the base is first
    // written whole: the commands appended next name those copies, and a file that did
    // not hold them could not replay them after a crash.
    void SetEcritureCommandes(bool AValeur) override;

protected:
    std::unique_ptr<TNetBase> NouvelleInstance(uintptr_t ANumero, TMulticastEventsManager* AGestionnaire,
                                               Ref<IPersonnalisationNetBase> APersonnalisation,
                                               TypeOptionsNetBase AOptions, TBaseXi* ABaseXi) override;

private:
    bool ServeurConcerne();

    Ref<TFournisseurFichiersExternes> FFournisseur;
    bool FCopiesAEcrire = false;  // the load made user copies the file does not hold
};

// A work session that never starts.
class TSupSessionDeTravail : public TNetSessionDeTravail {
public:
    using TNetSessionDeTravail::TNetSessionDeTravail;
    bool PeutOuvrir() override { return false; }
};

// The server's: may start while the base does not write its commands.
class TSupSessionDeTravailServeur : public TSupSessionDeTravail {
public:
    // AControle is not held: the base's net tables keep the session after the base goes.
    TSupSessionDeTravailServeur(TMulticastEventsManager* AGestionnaire, IControleBase* AControle)
        : TSupSessionDeTravail(AGestionnaire, nullptr), FControle(AControle) {}
    bool PeutOuvrir() override;

private:
    IControleBase* FControle;  // not owned
};

}  // namespace orv
