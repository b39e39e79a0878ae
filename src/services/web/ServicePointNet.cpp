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
#include "services/web/SaisiesHttpAppel.h"
#include "services/web/SaisiesHttpCours.h"
#include "services/web/SaisiesHttpIndisponibilites.h"
#include "services/web/SaisiesHttpInfosPerso.h"
#include "services/web/SaisiesHttpProgramme.h"
#include "services/web/SaisiesHttpReservationDeSalle.h"

namespace orv {

namespace {

// The messages the web front end knows these refusals by.
const QString cSignature = QStringLiteral("_Signature_");

[[noreturn]] void LeverCritique(const QString& AMessage) {
    LeverResultatSaisieHttp<TErreurCritiqueSaisieHttp>(AMessage);
}

// Text nodes made only of white space between elements go: the web side indents.
void RetirerBlancs(TNoeudXml ANoeud) {
    TNoeudXml c = ANoeud ? ANoeud->children : nullptr;
    while (c) {
        TNoeudXml suivant = c->next;
        if (c->type == XML_TEXT_NODE && xmlIsBlankNode(c)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        } else if (c->type == XML_ELEMENT_NODE) {
            RetirerBlancs(c);
        }
        c = suivant;
    }
}

}  // namespace

// ---- the document

TXmlUtilitaireDonnee::TXmlUtilitaireDonnee(const QString& AChaine) {
    if (AChaine.isEmpty()) return;
    const QByteArray octets = AChaine.toUtf8();
    // The cap stands well above any entry the web front end sends (attached files travel
    // as named streams); a larger text is refused before it is parsed.
    if (octets.size() > cTailleMaximaleDocumentXml)
        throw Exception(QStringLiteral("Document XML trop volumineux"));
    FDocument = LireDocumentXml(octets);
    if (!FDocument) throw Exception(QStringLiteral("Document XML mal formé"));
    // The web front end never declares a document type. One that does is refused whole, so
    // that the entities it declares are never read back through a text (a reading of an
    // element's text would otherwise give their replacement).
    if (FDocument->intSubset || FDocument->extSubset) {
        xmlFreeDoc(FDocument);
        FDocument = nullptr;
        throw Exception(QStringLiteral("Document XML refusé : déclaration de type de document"));
    }
    FRacine = xmlDocGetRootElement(FDocument);
    RetirerBlancs(FRacine);
}

TXmlUtilitaireDonnee::~TXmlUtilitaireDonnee() {
    if (FDocument) xmlFreeDoc(FDocument);
}

// ---- handlers

void THttpSaisie::Verifier(bool AOk, const QString& AMessage) {
    if (AOk) return;
    LeverResultatSaisieHttp<TErreurCritiqueXmlSaisieHttp>(AMessage.isEmpty() ? QStringLiteral("Erreur xml")
                                                                             : AMessage);
}

Ref<IResultat> THttpSaisie::LancerSaisie(TNoeudXml ANoeudParametres, TDictionnaireFlux* ADictionnaireFlux) {
    TParametresHttpSaisie p;
    p.NoeudParametres = ANoeudParametres;
    p.DictionnaireFlux = ADictionnaireFlux;
    TNoeudXml signature = nullptr;
    if (!TXmlUtilitaire::GetNoeud(signature, ANoeudParametres, cSignature) || !ANoeudParametres)
        LeverResultatSaisieHttp<TErreurCritiqueXmlSaisieHttp>(
            QStringLiteral("Noeud signature de saisie inexistant"));
    if (!TXmlUtilitaireOv::GetGenreEspace(p.GenreEspace, signature, QStringLiteral("Espace")))
        LeverCritique(QStringLiteral("Genre Espace de saisie non renseigné !"));
    FXmlDonnee->FRessourceInternet->GetNumeroEtGenre(p.NumeroUtilisateur, p.GenreUtilisateur, signature,
                                                     QStringLiteral("Utilisateur"));
    if (THttpRessourceInternet::GenreRessourceInternetDEspace(p.GenreEspace) != p.GenreUtilisateur)
        LeverCritique(QStringLiteral("GenreUtilisateur incorrect !"));
    TXmlUtilitaireProduit::GetDateTime(p.DateSaisieServeurHttp, signature,
                                       QStringLiteral("DateSaisieServeurHttp"), true);
    constexpr auto dernierOnglet = TypeHttpOngletInternet::OngletInternetSallesLibresMaintenant;
    TXmlUtilitaireProduit::GetGenreEnum(p.Onglet, signature, QStringLiteral("Onglet"), dernierOnglet);
    TXmlUtilitaireProduit::GetGenreEnum(p.SousOnglet, signature, QStringLiteral("SousOnglet"), dernierOnglet);
    if (TXmlUtilitaire::Existe(signature, QStringLiteral("Recherche"))) {
        FXmlDonnee->FRessourceInternet->GetNumeroEtGenre(p.NumeroRecherche, p.GenreRecherche, signature,
                                                         QStringLiteral("Recherche"));
        TXmlUtilitaireProduit::GetGenreEnum(p.GenreAffichageTarquo, signature,
                                            QStringLiteral("GenreAffichageTarquo"),
                                            TypeHttpAffichageTarquo::HttpAffichageTarquo_EnListeDeroulante);
    }
    return Traiter(p);
}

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
    // The handlers of the kinds of entry file themselves here as they are built, in the
    // order 7, 4, 0, 2, 5, 6, 3, 1, 8; kind 9 has none.
    using G = TypeHttpSaisieClientLeger;
    AjouterSaisie(G::HttpSaisieClientLeger_InfosPerso,
                  std::make_unique<THttpSaisieInfosPerso>(FBaseOV, &FXmlDonnee));
    AjouterSaisie(G::HttpSaisieClientLeger_IdentifiantCAS,
                  std::make_unique<THttpSaisieIdentifiantCAS>(FBaseOV, &FXmlDonnee));
    AjouterSaisie(G::HttpSaisieClientLeger_MotDePasse,
                  std::make_unique<THttpSaisieMotDePasse>(FBaseOV, &FXmlDonnee));
    AjouterSaisie(G::HttpSaisieClientLeger_ReservationDeSalle,
                  std::make_unique<THttpSaisiesReservationDeSalle>(FBaseOV, &FXmlDonnee));
    AjouterSaisie(G::HttpSaisieClientLeger_Absence,
                  std::make_unique<THttpSaisieAbsence>(FBaseOV, &FXmlDonnee));
    AjouterSaisie(G::HttpSaisieClientLeger_Cours, std::make_unique<THttpSaisieCours>(FBaseOV, &FXmlDonnee));
    AjouterSaisie(G::HttpSaisieClientLeger_Indisponibilite,
                  std::make_unique<THttpSaisieIndisponibilite>(FBaseOV, &FXmlDonnee));
    AjouterSaisie(G::HttpSaisieClientLeger_IndisponibiliteEnGrille,
                  std::make_unique<THttpSaisieIndisponibilitesEnGrille>(FBaseOV, &FXmlDonnee));
    AjouterSaisie(G::HttpSaisieClientLeger_Programme,
                  std::make_unique<THttpSaisieProgramme>(FBaseOV, &FXmlDonnee));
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

// The kind of program at the other end of connection AConnexion of the running server;
// GP_Inconnu when no server runs or the connection is not among its clients.
uint8_t GenreClientDuLien(int32_t AConnexion) {
    const Ref<IInterface> serveur = TSingletonDictionnaireExtensions::GetExtension(IServeur::IID);
    const auto* kx = dynamic_cast<const TKxServeur*>(serveur.get());
    return kx ? kx->CommunicationTcpServeur().GenreClient(AConnexion) : uint8_t(GP_Inconnu);
}

// The users-base ident the signature names; for an administrative signer, checked against
// the link AService's call came on, the user the rest of the call runs for (AContexte, put
// on the base by APortee until the call ends, for the entries and the tables' steps).
void VerifierUtilisateur(TBaseXiOV* ABase, const TServicesBase& AService, TNoeudXml ASignature,
                         std::optional<TContexteAppel>& AContexte,
                         std::unique_ptr<TPorteeContexteAppel>& APortee) {
    using R = TypeHttpRessourceInternet;
    R genre{};
    // A failed reading gives 0: a node without "G" counts as a teacher.
    TXmlUtilitaireProduit::GetGenreEnum(genre, ASignature, QStringLiteral("Utilisateur"),
                                        R::RessourceInternetAucune);
    if (genre != R::RessourceInternetEnseignants && genre != R::RessourceInternetEtudiants &&
        genre != R::RessourceInternetAdministratifs && genre != R::RessourceInternetPersonnel)
        LeverCritique(QStringLiteral("Genre utilisateur non reconnu"));
    uint32_t numero = 0;
    TXmlUtilitaire::GetCardinalAttribut(numero, ASignature, QStringLiteral("Utilisateur"),
                                        QStringLiteral("N"));
    if (numero == 0) LeverCritique(QStringLiteral("ident utilisateur non trouvé"));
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
            if (numero == 0) LeverCritique(QStringLiteral("ident utilisateur non trouvé"));
        }

    const TContexteAppel& appel = AService.Appel();
    // A desktop client's orders run under the link's own user: the switch may not lend it
    // another user's rights. The web front end signs for its users and keeps the whole rule.
    // A link the server does not know as the web front end's counts as a desktop client's.
    if (appel.Connexion != 0 && GenreClientDuLien(appel.Connexion) != GP_ServiceWeb &&
        appel.Appelant.Ident != numero)
        LeverCritique(QStringLiteral("ident utilisateur non trouvé"));

    AContexte.emplace(TContexteAppel{ABase, appel.Transaction, TypeAppelant(numero, TypeStatutConnection(0)),
                                     appel.Connexion});
    if (utilisateurs)
        if (const uint32_t n = utilisateurs->Utilisateurs()->NumeroParIdent(numero))
            AContexte->Appelant.Login = utilisateurs->Utilisateurs()->LireLogin(n);
    APortee = std::make_unique<TPorteeContexteAppel>(ABase, &*AContexte);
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
    // outcome; the one before is back when APortee goes.
    std::optional<TContexteAppel> contexte;
    std::unique_ptr<TPorteeContexteAppel> portee;
    try {
        TNoeudXml signature = nullptr;
        if (!TXmlUtilitaire::GetNoeud(signature, racine, cSignature) || !racine)
            LeverCritique(QStringLiteral("Noeud _Signature_ non trouvé"));
        VerifierUtilisateur(FBaseOV, *this, signature, contexte, portee);
        TypeHttpSaisieClientLeger genre{};
        if (!TXmlUtilitaireProduit::GetGenreEnum(
                genre, signature, QStringLiteral("Saisie"),
                TypeHttpSaisieClientLeger::HttpSaisieClientLeger_DemandeParametreUtilisateur))
            LeverCritique(QStringLiteral("genre de saisie non connue"));
        THttpSaisie* saisie = GetSaisie(genre);
        if (!saisie) LeverCritique(QStringLiteral("Type de saisie non connue !"));
        // Committed whenever the handler returns, even with a result reporting errors it
        // gathered; rolled back when it raises.
        resultat = DansTransaction([&] { return saisie->LancerSaisie(racine, ADictionnaireFlux); });
    } catch (const EResultatSaisieHttp& e) {
        resultat = e.GetResultat();
        if (EstErreurCritiqueSaisieHttp(resultat.get())) throw;
    }
    return resultat;
}

}  // namespace orv
