/*
 * Makes the server's orders, commands and results known by class name before any peer or file can
 * name one, and handles the order that suspends the following of the bases.
 * InitialiserUnitesServeur first runs the declarations that do more than name a class, then goes
 * through the whole list of ClassesDeclareesServeur. The suspension order checks its caller
 * against the users base, then passes its Boolean to one process-wide callback set by
 * DefinirSuspensionSuiviBases. The translation check is independent of both.
 */
#include "server/InitialisationUnites.h"

#include "basefiles/FluxNetBase.h"
#include "basefiles/TransfertFlux.h"
#include "foundation/application/DictionnaireTraductions.h"
#include "messaging/CommandeFichierProfils.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/invocation/OrdresAutoTest.h"
#include "network/invocation/OrdresComparaisonBases.h"
#include "network/services/GestionModeExclusif.h"
#include "network/tables/OrdresModification.h"
#include "network/tcp/CommunicationTcp.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "server/ServicesAdministrationServeur.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

namespace {

// Held in a function so that it exists on first use, whichever of the setter and the order comes
// first. The setter replaces the former callback; there is room for one.
std::function<void(bool)>& Suspension() {
    static std::function<void(bool)> suspension;
    return suspension;
}

// The user is looked up again at each call, so a change of kind in the users base counts from the
// next order on. Number 0 means no identified user and is refused without a lookup, as is a number
// with no record.
bool SuperviseurConnecte(const TypeAppelant& AAppelant) {
    const uint32_t n = NumeroUtilisateur(AAppelant);
    TypeUtilisateur u;
    return n != 0 && GetBaseXiUtilisateurs()->Utilisateurs()->EssayerLireArticle(n, &u) &&
           u.GenreUtilisateur == GU_SuperUtilisateur;
}

// The cast is not checked at run time: a class put in the list must have a TClasseSerialisable as
// its class object, or the behaviour is undefined.
void Declarer(const TClasse& AClasse) {
    static_cast<const TClasseSerialisable&>(AClasse).DeclarerMetaInfoClasse();
}

}  // namespace

void DefinirSuspensionSuiviBases(std::function<void(bool)> ASuspension) {
    Suspension() = std::move(ASuspension);
}

Ref<IResultat> TOrdreMiseContexteTestsUnitaires::TraiterPour(const TExecutionOrdre& AExecution) {
    // It stops the server following its bases: nobody but the supervisor may ask that.
    if (!SuperviseurConnecte(AExecution.ContexteRequis().Appelant))
        LeverRefus<TResultatBaseDroitsInsuffisants>();
    // Reached only once the caller has been accepted, so a refused order leaves the following of
    // the bases as it was. Without a registered callback the order is accepted and changes
    // nothing.
    if (const auto& suspension = Suspension()) suspension(Suspendre);
    // The order is built with AttendReponse false, so there is no result to give back.
    return {};
}

void TOrdreMiseContexteTestsUnitaires::EcrireRequete(IFormatter* AFormatter,
                                                     TypeClasseFormatSerialisation AFormat) {
    // The parent's fields go first and Suspendre last. LireRequete reads in the same order; a
    // field added to one must be added at the same place in the other, or the two ends lose step
    // in the stream.
    TRequeteReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteBoolean(Suspendre);
}

void TOrdreMiseContexteTestsUnitaires::LireRequete(IFormatter* AFormatter,
                                                   TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadBoolean(Suspendre);
}

void VerifierTraductionsAuDemarrage() {
    // Raising here stops a start-up that would have no text at all to show, instead of letting it
    // fail later at some message.
    if (!TSingletonDictionnaireTraductions::GetDictionnaire())
        throw Exception(LoadResString(DictionnaireTraductions_RS_InstallationIncorrecte));
}

void InitialiserUnitesServeur() {
    // The declarations that also register serialisers and aliases, each once per process;
    // then every class of the list, which finds an entry already made.
    DeclarerClassesInvocation();
    TCommandeRecupererBaseUtilisateurs::Declarer();
    TOrdreDeclencherException::Declarer();
    TOrdreModificationBaseUtilisateurs::Declarer();
    DeclarerOrdresModeExclusif();
    DeclarerOrdresAutoTest();
    DeclarerOrdresComparaisonBases();
    DeclarerCommandesTransfertFlux();
    DeclarerInfosFluxNetBase();
    // A base file's journal names these: read at the planning's load, before any change.
    DeclarerCommandesModification();
    // This loop comes after the calls above because several classes are in both: the specialised
    // declaration must be the one that makes the entry. A class present only in the list gets its
    // plain declaration here.
    for (const TClasse* c : ClassesDeclareesServeur()) Declarer(*c);
}

const std::vector<const TClasse*>& ClassesDeclareesServeur() {
    // The lambda runs once, on the first call, and the vector then lives until the process ends,
    // so callers may keep the reference. An order that a peer must be able to rebuild has to be in
    // this list or be declared by one of the calls in InitialiserUnitesServeur.
    static const std::vector<const TClasse*> classes = [] {
        std::vector<const TClasse*> r{&TOrdreInvocationService::ClassType(),
                                      &TOrdreIdentifiantConnexion::ClassType(),
                                      &TProxyAutoServiceInvocable::ClassType(),
                                      &TCommandeRecupererBaseUtilisateurs::ClassType(),
                                      &TOrdreDeclencherException::ClassType(),
                                      &TOrdreModificationUtilisateur::ClassType(),
                                      &TOrdreModificationGroupeUtilisateurs::ClassType(),
                                      &TOrdreModificationAffectationUtilisateur::ClassType(),
                                      &TOrdreModificationProfilServeur::ClassType(),
                                      &TCommandeSignalerDechargementBase::ClassType(),
                                      &TDemanderModeExclusif::ClassType(),
                                      &TLibererModeExclusif::ClassType(),
                                      &TNotifierChangementModeExclusif::ClassType(),
                                      &TNotifierChangementVerrouModeExclusif::ClassType(),
                                      &TPremierOrdre::ClassType(),
                                      &TDeuxiemeOrdre::ClassType(),
                                      &TTroisiemeOrdre::ClassType(),
                                      &TOrdreMiseContexteTestsUnitaires::ClassType(),
                                      &TCommandeModificationArticle::ClassType(),
                                      &TCommandeModificationParametreBase::ClassType(),
                                      &TCommandeFichierProfils::ClassType()};
        // Results and refusals come from lists kept beside their classes, so one added there is
        // declared here without a change to this function.
        for (const TClasse* c : ClassesResultatBaseDeclarees()) r.push_back(c);
        for (const TClasse* c : ClassesRefusPlanningDeclarees()) r.push_back(c);
        return r;
    }();
    return classes;
}

}  // namespace orv
