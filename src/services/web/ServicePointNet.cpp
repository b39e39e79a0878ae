#include "services/web/ServicePointNet.h"

#include <optional>

#include "foundation/application/ApplicationDB.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/settings/DocumentXml.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/TablesUtilisateurs.h"
#include "network/ends/KxExtremites.h"
#include "network/tcp/CommunicationTcpServeur.h"

namespace orv {

// ---- the service

TServicePointNet::TServicePointNet(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                   TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FXmlDonnee(ABaseOV) {
    RecenserSaisies();
}

TServicePointNet::~TServicePointNet() = default;

void TServicePointNet::DeclarerProxies() {
    EnregistrerProxy(IServicePointNet::IID, NouveauProxyAuto<IServicePointNet>(), 4);
}

void TServicePointNet::RecenserSaisies() {
    for (const TypeSaisieHttpRecensee& s : SaisiesHttpRecensees())
        AjouterSaisie(s.Genre, s.Creer(FBaseOV, &FXmlDonnee));
}

void TServicePointNet::AjouterSaisie(TypeHttpSaisieClientLeger AGenre, std::unique_ptr<THttpSaisie> ASaisie) {
    THttpSaisie* saisie = ASaisie.get();
    FSaisies.push_back(std::move(ASaisie));
    FSaisiesParGenre[AGenre] = saisie;
}

THttpSaisie* TServicePointNet::GetSaisie(TypeHttpSaisieClientLeger AGenre) const {
    const auto i = FSaisiesParGenre.find(AGenre);
    return i == FSaisiesParGenre.end() ? nullptr : i->second;
}

namespace {

// Whether connection AConnexion of the running server is a web front end's that its login
// admitted as one (TKxServeur::AdmettreGenre); false when no server runs or the connection
// is not among its clients. The kind a peer declares is only its word.
bool LienServiceWebAdmis(int32_t AConnexion) {
    const Ref<IInterface> serveur = TSingletonDictionnaireExtensions::GetExtension(IServeur::IID);
    const auto* kx = dynamic_cast<const TKxServeur*>(serveur.get());
    TypeClientIP client;
    return kx && kx->CommunicationTcpServeur().ChercherClient(AConnexion, client) &&
           client.GenreClient == GP_ServiceWeb && client.GenreAdmis;
}

// The users-base ident the signature names; for an administrative signer, checked against
// the link AService's call came on, the user the rest of the call runs for (AContexte, named
// on the call's transaction by ANomme until the call ends, for the entries and the tables'
// steps).
void VerifierUtilisateur(TBaseXiOV* ABase, const TServicesBase& AService, TNoeudXml ASignature,
                         std::optional<TContexteAppel>& AContexte, std::optional<TAppelOuvert>& ANomme) {
    using R = TypeHttpRessourceInternet;
    R genre{};
    // A failed reading gives 0: a node without "G" counts as a teacher.
    TXmlUtilitaireProduit::GetGenreEnum(genre, ASignature, QStringLiteral("Utilisateur"),
                                        R::RessourceInternetAucune);
    if (genre != R::RessourceInternetEnseignants && genre != R::RessourceInternetEtudiants &&
        genre != R::RessourceInternetAdministratifs && genre != R::RessourceInternetPersonnel)
        LeverCritiqueSaisieHttp(QStringLiteral("Genre utilisateur non reconnu"));
    uint32_t numero = 0;
    TXmlUtilitaire::GetCardinalAttribut(numero, ASignature, QStringLiteral("Utilisateur"),
                                        QStringLiteral("N"));
    if (numero == 0) LeverCritiqueSaisieHttp(QStringLiteral("ident utilisateur non trouvé"));
    if (genre != R::RessourceInternetAdministratifs) return;

    // The number is the ident of a copy of a users-base user; without such a copy it is
    // taken as a users-base ident itself.
    TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
    if (TXiCopieUtilisateur* copies = ABase->Objet<TXiCopieUtilisateur>())
        if (const uint32_t n = copies->NumeroParIdent(numero); n && copies->ArticleExiste(n)) {
            const uint32_t original = copies->GetPointeurArticleExistant(n)->NoOriginal;
            // Decision: a copy whose user the users base no longer holds names nobody, and the
            // entry is refused as an unknown user. Running it for no user, or for the copy's
            // number taken as an ident, would act with rights nobody holds any more.
            numero = utilisateurs ? utilisateurs->Utilisateurs()->IdentParNumero(original) : 0;
            if (numero == 0) LeverCritiqueSaisieHttp(QStringLiteral("ident utilisateur non trouvé"));
        }

    const TContexteAppel& appel = AService.Appel();
    // A desktop client's orders run under the link's own user: the switch may not lend it
    // another user's rights. The web front end signs for its users and keeps the whole rule.
    // A link not admitted as the web front end's (its address and account checked at its
    // login) counts as a desktop client's, whatever kind it declared.
    if (appel.Connexion != 0 && !LienServiceWebAdmis(appel.Connexion) && appel.Appelant.Ident != numero)
        LeverCritiqueSaisieHttp(QStringLiteral("ident utilisateur non trouvé"));

    AContexte.emplace(TContexteAppel{ABase, appel.Transaction, TypeAppelant(numero, TypeStatutConnection(0)),
                                     appel.Connexion});
    if (utilisateurs)
        if (const uint32_t n = utilisateurs->Utilisateurs()->NumeroParIdent(numero))
            AContexte->Appelant.Login = utilisateurs->Utilisateurs()->LireLogin(n);
    ANomme.emplace(ABase, *AContexte);
}

}  // namespace

Ref<IResultat> TServicePointNet::TraiterSaisiesNet(const QString& AXMSaisies,
                                                   TDictionnaireFlux* ADictionnaireFlux) {
    Ref<IResultat> resultat;
    // A text that is not well-formed leaves the call here, before any transaction.
    const TXmlUtilitaireDonnee document(AXMSaisies);
    TNoeudXml racine = nullptr;
    document.GetRacine(racine);
    // The connected user the signature may ask for holds until the call ends, whatever the
    // outcome; the one before is back when nomme goes.
    std::optional<TContexteAppel> contexte;
    std::optional<TAppelOuvert> nomme;
    try {
        TNoeudXml signature = nullptr;
        if (!TXmlUtilitaire::GetNoeud(signature, racine, NoeudSignatureSaisieHttp()) || !racine)
            LeverCritiqueSaisieHttp(QStringLiteral("Noeud _Signature_ non trouvé"));
        VerifierUtilisateur(FBaseOV, *this, signature, contexte, nomme);
        TypeHttpSaisieClientLeger genre{};
        if (!TXmlUtilitaireProduit::GetGenreEnum(
                genre, signature, QStringLiteral("Saisie"),
                TypeHttpSaisieClientLeger::HttpSaisieClientLeger_DemandeParametreUtilisateur))
            LeverCritiqueSaisieHttp(QStringLiteral("genre de saisie non connue"));
        THttpSaisie* saisie = GetSaisie(genre);
        if (!saisie) LeverCritiqueSaisieHttp(QStringLiteral("Type de saisie non connue !"));
        // Committed whenever the handler returns, even with a result reporting errors it
        // gathered; rolled back when it raises.
        const TContexteAppel& appel = contexte ? *contexte : Appel();
        resultat = DansTransaction([&] { return saisie->LancerSaisie(racine, ADictionnaireFlux, appel); });
    } catch (const EResultatSaisieHttp& e) {
        resultat = e.GetResultat();
        if (EstErreurCritiqueSaisieHttp(resultat.get())) throw;
    }
    return resultat;
}

}  // namespace orv
