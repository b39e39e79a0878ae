#include "server/InitialisationUnites.h"

#include "basefiles/FluxNetBase.h"
#include "basefiles/TransfertFlux.h"
#include "foundation/application/DictionnaireTraductions.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/services/GestionModeExclusif.h"
#include "network/services/OrdresAutoTest.h"
#include "network/tcp/CommunicationTcp.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/users/OrdresModificationBaseUtilisateurs.h"
#include "services/ResultatBase.h"
#include "services/ResultatBaseOV.h"
#include "server/ServicesAdministrationServeur.h"

namespace orv {

namespace initialisation_unites {

std::function<void(bool)>& Suspension() {
    static std::function<void(bool)> suspension;
    return suspension;
}

bool SuperviseurConnecte() {
    const uint32_t n = NumeroUtilisateurConnecteServeur();
    TypeUtilisateur u;
    return n != 0 && GetBaseXiUtilisateurs()->Utilisateurs()->EssayerLireArticle(n, &u) &&
           u.GenreUtilisateur == GU_SuperUtilisateur;
}

void Declarer(const TClasse& AClasse) {
    static_cast<const TClasseSerialisable&>(AClasse).DeclarerMetaInfoClasse();
}

}  // namespace initialisation_unites

void DefinirSuspensionSuiviBases(std::function<void(bool)> ASuspension) {
    initialisation_unites::Suspension() = std::move(ASuspension);
}

Ref<IResultat> TOrdreMiseContexteTestsUnitaires::Traiter() {
    // It stops the server following its bases: nobody but the supervisor may ask that.
    if (!initialisation_unites::SuperviseurConnecte()) LeverRefus<TResultatBaseDroitsInsuffisants>();
    if (const auto& suspension = initialisation_unites::Suspension()) suspension(Suspendre);
    return {};
}

void TOrdreMiseContexteTestsUnitaires::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteBoolean(Suspendre);
}

void TOrdreMiseContexteTestsUnitaires::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadBoolean(Suspendre);
}

void VerifierTraductionsAuDemarrage() {
    if (!TSingletonDictionnaireTraductions::GetDictionnaire())
        throw Exception(LoadResString(DictionnaireTraductions_RS_InstallationIncorrecte));
}

void InitialiserUnitesServeur() {
    using initialisation_unites::Declarer;
    DeclarerClassesInvocation();
    TCommandeRecupererBaseUtilisateurs::Declarer();
    TOrdreDeclencherException::Declarer();
    TOrdreModificationBaseUtilisateurs::Declarer();
    DeclarerOrdresModeExclusif();
    DeclarerOrdresAutoTest();
    DeclarerCommandesTransfertFlux();
    DeclarerInfosFluxNetBase();
    for (const TClasse* c : ClassesResultatBaseDeclarees()) Declarer(*c);
    for (const TClasse* c : ClassesRefusPlanningDeclarees()) Declarer(*c);
    Declarer(TOrdreMiseContexteTestsUnitaires::ClassType());
}

const QStringList& ClassesDeclareesServeur() {
    static const QStringList noms = [] {
        QStringList r{QStringLiteral("TOrdreInvocationService"), QStringLiteral("TOrdreIdentifiantConnexion"),
                      QStringLiteral("TProxyAutoServiceInvocable"),
                      QStringLiteral("TCommandeRecupererBaseUtilisateurs"),
                      QStringLiteral("TOrdreDeclencherException"), QStringLiteral("TOrdreModificationUtilisateur"),
                      QStringLiteral("TOrdreModificationGroupeUtilisateurs"),
                      QStringLiteral("TOrdreModificationAffectationUtilisateur"),
                      QStringLiteral("TOrdreModificationProfilServeur"), QStringLiteral("TDemanderModeExclusif"),
                      QStringLiteral("TLibererModeExclusif"), QStringLiteral("TNotifierChangementModeExclusif"),
                      QStringLiteral("TNotifierChangementVerrouModeExclusif"), QStringLiteral("TPremierOrdre"),
                      QStringLiteral("TDeuxiemeOrdre"), QStringLiteral("TTroisiemeOrdre"),
                      QStringLiteral("TOrdreMiseContexteTestsUnitaires")};
        for (const TClasse* c : ClassesResultatBaseDeclarees()) r << c->NomClasse();
        for (const TClasse* c : ClassesRefusPlanningDeclarees()) r << c->NomClasse();
        return r;
    }();
    return noms;
}

}  // namespace orv
