#include "network/invocation/InvocationServices.h"

#include "foundation/application/JournauxEvenements.h"
#include "foundation/types/SerialisateursParametres.h"
#include "network/tcp/CommunicationTcp.h"
#include "xi/TraitementsBaseXi.h"

namespace orv {

// ---------------------------------------------------------------------------
// Orders

void TRequeteReseau::EcrireBloc(IFormatter* AFormatter, const QByteArray& AOctets) {
    AFormatter->WriteLongInt(int32_t(AOctets.size()));
    if (!AOctets.isEmpty()) AFormatter->WriteBuffer(AOctets.constData(), int32_t(AOctets.size()));
}

QByteArray TRequeteReseau::LireBloc(IFormatter* AFormatter) {
    int32_t n = 0;
    AFormatter->ReadLongInt(n);
    if (n < 0 || n > AFormatter->GetStream()->Reste()) ErreurLecture();
    QByteArray octets(n, Qt::Uninitialized);
    if (n > 0) AFormatter->ReadBuffer(octets.data(), n);
    return octets;
}

Ref<IResultat> TRequeteReseau::Executer(TypeClasseComportement AComportement, uint32_t ASelecteur) {
    if (!AComportement)
        if (const Ref<IBaseDeDonnees> base = GetBaseDeDonnees(); base && base->EstEnSimulation())
            return TOrdreReseau::Executer(TComportementLocal::Classe(), ASelecteur);
    return TOrdreReseau::Executer(AComportement, ASelecteur);
}

bool TOrdreIdentifiantConnexion::ParametreDansRequete(int32_t, TypeClasseFormatSerialisation&) {
    return false;
}

bool TOrdreIdentifiantConnexion::ParametreDansReponse(int32_t AIndex, TypeClasseFormatSerialisation&) {
    return AIndex == 0 || AIndex == 1;
}

Ref<IResultat> TOrdreIdentifiantConnexion::Traiter() {
    SetResultatTraiter(nullptr);
    SetIdentifiantConnexion(IdentConnexion);
    return {};
}

uint32_t DemanderIdentifiantConnexion(IInterlocuteur* AInterlocuteur) {
    DeclarerClassesInvocation();
    TOrdreIdentifiantConnexion ordre(AInterlocuteur);
    // An answered command gives no result: one here is the link refusing the send.
    if (const Ref<IResultat> refus = ordre.Executer(TComportementSynchrone::Classe(), 0))
        throw EResultat(refus);
    return ordre.IdentifiantConnexion();
}

void TOrdreInvocationService::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteGUID(IdentifiantListe);
    AFormatter->WriteGUID(Service);
    AFormatter->WriteLongInt(IndiceMethode);
    EcrireBloc(AFormatter, Parametres);
    EcrireBloc(AFormatter, DonneesAnnexes);
}

void TOrdreInvocationService::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadGUID(IdentifiantListe);
    AFormatter->ReadGUID(Service);
    AFormatter->ReadLongInt(IndiceMethode);
    Parametres = LireBloc(AFormatter);
    DonneesAnnexes = LireBloc(AFormatter);
}

void TOrdreInvocationService::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireReponse(AFormatter, AFormat);
    EcrireBloc(AFormatter, Resultat);
}

void TOrdreInvocationService::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireReponse(AFormatter, AFormat);
    Resultat = LireBloc(AFormatter);
}

Ref<IResultat> TOrdreInvocationService::TraiterPour(const TExecutionOrdre& AExecution) {
    SetResultatTraiter(nullptr);
    const Ref<IInterlocuteurComplet> interlocuteur = Supports<IInterlocuteurComplet>(Interlocuteur());
    TListeProxiesServicesInvocables* liste =
        interlocuteur ? interlocuteur->GetListeProxies(IdentifiantListe) : nullptr;
    // The null GUID of an interlocutor without a default list lands here too.
    if (!liste)
        throw Exception(
            Format(LoadResString(Interlocuteurs_RS_ListeProxiesNonRecensee), {IdentifiantListe.ToString()}));
    QByteArray sortie;
    if (AExecution.Pipeline) {
        // An order that lost its context names nobody: refused, never run as the server.
        if (!AExecution.Contexte) LeverContexteAppelAbsent("TOrdreInvocationService::Traiter");
        AExecution.Pipeline->Invoquer(*AExecution.Contexte, *this, *liste, sortie);
    } else if (BaseDesAppels(*liste)) {
        // A call on a base runs for someone: an end without a pipeline names nobody.
        LeverContexteAppelAbsent("TOrdreInvocationService::Traiter");
    } else {
        // A list without a base (a client's, a stand-in's) runs the call in its own
        // annex-data bracket; nothing there reads a caller.
        const Ref<IInterface> format = interlocuteur->GetContexte();
        liste->InvoquerViaProxy(Service, IndiceMethode, format.get(), Parametres, DonneesAnnexes, sortie);
    }
    Resultat = sortie;
    return {};
}

// ---------------------------------------------------------------------------
// The invocation step

namespace {

ORV_RESOURCESTRING(InvocationServices_RS_ExigenceEnEchec,
                   u"Appel de service annulé : exigence non satisfaite (service %s, méthode %d)");

// The processing steps of the base a list runs its calls on; nil for a list without one.
TTraitementsBaseXi* TraitementsDesAppels(const TListeProxiesServicesInvocables& AListe) {
    const auto* gestion =
        dynamic_cast<const TGestionDonneesAnnexesBaseXi*>(AListe.GestionDonneesAnnexes().get());
    if (!gestion || !gestion->AppelsParPipeline()) return nullptr;
    return dynamic_cast<TTraitementsBaseXi*>(gestion->Base().get());
}

}  // namespace

TBaseXi* BaseDesAppels(const TListeProxiesServicesInvocables& AListe) {
    TTraitementsBaseXi* traitements = TraitementsDesAppels(AListe);
    return traitements ? traitements->Base() : nullptr;
}

void ExecuterInvocation(TContexteAppel& AContexte, TListeProxiesServicesInvocables& AListe,
                        const TGUID& AService, int32_t AIndiceMethode, IInterface* AContexteFormat,
                        const QByteArray& AParametres, const QByteArray& ADonneesAnnexes,
                        QByteArray& AReponse) {
    TTraitementsBaseXi* traitements = TraitementsDesAppels(AListe);
    if (!traitements) {
        AListe.InvoquerViaProxy(AService, AIndiceMethode, AContexteFormat, AParametres, ADonneesAnnexes,
                                AReponse, PoigneeDe(AContexte));
        return;
    }
    const Ref<IInterface> garde(AContexteFormat);  // the formatter context outlives the call
    const Ref<IProxyServiceInvocable> proxy = AListe.GetProxy(AService);
    VerifierDonneesAnnexes(ADonneesAnnexes);
    // The call's transaction, a simulation for "SIMULATION", ended as the base's processing
    // steps end every call's: committed unless a simulation, rolled back on failure.
    const Ref<IInterface> transaction = traitements->CommencerTraitement(!ADonneesAnnexes.isEmpty());
    AContexte.Base = traitements->Base();
    AContexte.Transaction = Supports<ITransactionBase>(transaction);
    // Opened until the transaction ends, its commit included: the caller is the author of
    // the rows written on the transaction just opened, the innermost, where the tables'
    // hooks read it, and the call the services and steps it reaches run for.
    const TAppelOuvert ouvert(AContexte.Base, AContexte);
    QByteArray r;
    try {
        proxy->Invoquer(AIndiceMethode, AContexteFormat, AParametres, r, PoigneeDe(AContexte));
    } catch (const EAssertionFailed& e) {
        // Journaled before the rollback, which may raise in its turn; the caller still hears it.
        Ref<IJournauxEvenements> journaux;
        if (JournauxEvenementsDisponibles(journaux))
            journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur),
                                       Format(LoadResString(InvocationServices_RS_ExigenceEnEchec),
                                              {AService.ToString(), AIndiceMethode}),
                                       e.Message(), 1);
        traitements->TerminerTraitement(transaction.get(), false);
        throw;
    } catch (...) {
        traitements->TerminerTraitement(transaction.get(), false);
        throw;
    }
    AReponse = r;
    traitements->TerminerTraitement(transaction.get(), true);
}

// ---------------------------------------------------------------------------
// The invoker

TNetInvocateurService::TNetInvocateurService(IInterlocuteur* AInterlocuteur, const TGUID& AIdentifiantListe,
                                             uint32_t ATypeDeClient)
    : TObjetInterfacable(true),
      FInterlocuteur(AInterlocuteur),
      FIdentifiantListe(AIdentifiantListe),
      FTypeDeClient(ATypeDeClient) {
    // The interlocutor is counted, so that no call goes to a freed one; a server
    // interlocutor's own list of fetched proxies closes a cycle that its disconnection
    // breaks.
    DeclarerClassesInvocation();
}

Ref<IInterface> TNetInvocateurService::GetContexte() {
    const Ref<IInterlocuteurComplet> i = Supports<IInterlocuteurComplet>(FInterlocuteur);
    return i ? i->GetContexte() : nullptr;
}

void TNetInvocateurService::Invoquer(const TGUID& AService, int32_t AIndiceMethode,
                                     const QByteArray& ARequete, int32_t ADrapeaux, QByteArray& AReponse) {
    TOrdreInvocationService ordre(FInterlocuteur.get());
    ordre.IdentifiantListe = FIdentifiantListe;
    ordre.Service = AService;
    ordre.IndiceMethode = AIndiceMethode;
    ordre.Parametres = ARequete;
    if (FGestion) ordre.DonneesAnnexes = FGestion->DonneesAnnexes();
    const Ref<IResultat> refus =
        ordre.Executer(TComportementSynchrone::Classe(), uint32_t(FDrapeaux) | uint32_t(ADrapeaux));
    // An answered invocation gives no result: one here is the link refusing the send,
    // which the caller must see rather than read outputs from nothing.
    if (refus) throw EResultat(refus);
    AReponse = ordre.Resultat;
}

Ref<IInvocateurService> CreerInvocateurReseau(IInterlocuteur* AInterlocuteur, const TGUID& AIdentifiantListe,
                                              uint32_t ATypeDeClient) {
    return Ref<IInvocateurService>(static_cast<IInvocateurService*>(
        Creer<TNetInvocateurService>(AInterlocuteur, AIdentifiantListe, ATypeDeClient)));
}

Ref<IInvocateurService> CreerInvocateurReseauDefaut(IInterlocuteur* AInterlocuteur, uint32_t ATypeDeClient) {
    return CreerInvocateurReseau(AInterlocuteur, TGUID(), ATypeDeClient);
}

void ChargerProxiesDistants(TListeProxiesServicesInvocables& AListe,
                            const Ref<IInvocateurService>& AInvocateur) {
    DeclarerClassesInvocation();
    auto* gestion = Creer<TProxyAutoServiceInvocable>(DescInterface<IServiceGestionProxies>());
    const Ref<IProxyServiceInvocable> garde(static_cast<IProxyServiceInvocable*>(gestion));
    gestion->SetIdentifiantService(IServiceGestionProxies::IID);
    gestion->SetInvocateur(AInvocateur);
    TypeTableauProxies proxies;
    Ref<IGestionDonneesAnnexes> annexes;
    AppelerDistant<&IServiceGestionProxies::RecupererProxies>(*gestion, AInvocateur->GetTypeDeClient(),
                                                              proxies, annexes);
    for (const Ref<IProxyServiceInvocable>& p : proxies) {
        if (!p) continue;
        p->SetInvocateur(AInvocateur);
        AListe.SetProxy(p->GetIdentifiantService(), p);
    }
    AInvocateur->SetGestionDonneesAnnexes(annexes);
}

// ---------------------------------------------------------------------------
// Services

TServiceInvocable::TServiceInvocable(TListeProxiesServicesInvocables* AListe)
    : TObjetInterfacable(true), FListe(AListe) {
    DeclarerClassesInvocation();
}

const TypeAppelant& TServiceInvocable::AppelantRequis() const {
    return ContexteDuCadre("TServiceInvocable::AppelantRequis").Appelant;
}

void TServiceInvocable::EnregistrerProxy(const TGUID& AService, const Ref<IProxyServiceInvocable>& AProxy,
                                         uint32_t AMasque) {
    if (AProxy) {
        AProxy->SetIdentifiantService(AService);
        AProxy->SetService(Ref<IInterface>(static_cast<IInterface*>(this)));
        AProxy->SetTypeDeClient(AMasque);
    }
    FListe->SetProxy(AService, AProxy);
}

void TServiceGestionProxies::DeclarerProxies() {
    EnregistrerProxy(IServiceGestionProxies::IID, NouveauProxyAuto<IServiceGestionProxies>(),
                     cMasqueServiceGestionProxies);
}

void TServiceGestionProxies::RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                              Ref<IGestionDonneesAnnexes>& AGestion) {
    ATableauProxies.clear();
    AGestion = nullptr;
    ATableauProxies = Liste()->TableauProxies(ATypeDeClient);
    AGestion = Liste()->GestionDonneesAnnexes();
}

TListeProxiesServicesApplicatifServeur::TListeProxiesServicesApplicatifServeur() {
    CreerServiceInvocable<TServiceGestionProxies>(this);
}

// ---------------------------------------------------------------------------

void DeclarerClassesInvocation() {
    static const bool declarees = [] {
        TSerializable::DeclarerMetaInfoClasse(
            static_cast<const TClasseSerialisable&>(TOrdreInvocationService::ClassType()));
        TSerializable::DeclarerMetaInfoClasse(
            static_cast<const TClasseSerialisable&>(TOrdreIdentifiantConnexion::ClassType()));
        TOrdreDeclencherException::Declarer();
        static_cast<const TClasseSerialisable&>(TProxyGeneriqueServiceInvocable::ClassType())
            .DeclarerMetaInfoClasse();
        static_cast<const TClasseSerialisable&>(TProxyAutoServiceInvocable::ClassType())
            .DeclarerMetaInfoClasse();
        DeclarerMetaInfosSerialisateurs();
        return true;
    }();
    (void)declarees;
}

}  // namespace orv
