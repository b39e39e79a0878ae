#include "services/web/SaisieHttp.h"

#include "foundation/runtime/Exception.h"
#include "foundation/settings/DocumentXml.h"

namespace orv {

namespace {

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

QString NoeudSignatureSaisieHttp() {
    return QStringLiteral("_Signature_");
}

void LeverCritiqueSaisieHttp(const QString& AMessage) {
    LeverResultatSaisieHttp<TErreurCritiqueSaisieHttp>(AMessage);
}

// ---- the document

TXmlUtilitaireDonnee::TXmlUtilitaireDonnee(const QString& AChaine) {
    if (AChaine.isEmpty()) return;
    const QByteArray octets = AChaine.toUtf8();
    // The cap stands well above any entry the web front end sends (attached files travel
    // as named streams); a larger text is refused before it is parsed.
    if (octets.size() > cTailleMaximaleDocumentXml)
        throw Exception(QStringLiteral("Document XML trop volumineux"));
    if (const QString raison = DepassementDocumentXml(octets); !raison.isEmpty()) throw Exception(raison);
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

Ref<IResultat> THttpSaisie::LancerSaisie(TNoeudXml ANoeudParametres, TDictionnaireFlux* ADictionnaireFlux,
                                         const TContexteAppel& AAppel) {
    const TAppelDeLaSaisie appel(*this, AAppel);
    TParametresHttpSaisie p;
    p.NoeudParametres = ANoeudParametres;
    p.DictionnaireFlux = ADictionnaireFlux;
    TNoeudXml signature = nullptr;
    if (!TXmlUtilitaire::GetNoeud(signature, ANoeudParametres, NoeudSignatureSaisieHttp()) ||
        !ANoeudParametres)
        LeverResultatSaisieHttp<TErreurCritiqueXmlSaisieHttp>(
            QStringLiteral("Noeud signature de saisie inexistant"));
    if (!TXmlUtilitaireOv::GetGenreEspace(p.GenreEspace, signature, QStringLiteral("Espace")))
        LeverCritiqueSaisieHttp(QStringLiteral("Genre Espace de saisie non renseigné !"));
    FXmlDonnee->FRessourceInternet->GetNumeroEtGenre(p.NumeroUtilisateur, p.GenreUtilisateur, signature,
                                                     QStringLiteral("Utilisateur"));
    if (THttpRessourceInternet::GenreRessourceInternetDEspace(p.GenreEspace) != p.GenreUtilisateur)
        LeverCritiqueSaisieHttp(QStringLiteral("GenreUtilisateur incorrect !"));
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

}  // namespace orv
