// The web-entry service: one call per entry a user makes in a web space, forwarded by the
// web front end as an XML document ("_Signature_" names the kind of entry, the user and the
// web space; the rest is the entry's data) with the files that come with it as named
// streams. The service checks the signing user, finds the handler of the kind of entry and
// runs it inside a transaction, with the connected user the signature asks for.
#pragma once

#include <libxml/tree.h>

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "model/interfaces/IServicePointNet.h"
#include "model/values/TypesHttp.h"
#include "services/frame/ServiceOV.h"
#include "services/web/ResultatSaisieHttp.h"
#include "services/web/XmlUtilitaireXi.h"

namespace orv {

enum class TypeHttpSaisieClientLeger : uint8_t {
    HttpSaisieClientLeger_MotDePasse = 0,
    HttpSaisieClientLeger_Indisponibilite = 1,
    HttpSaisieClientLeger_ReservationDeSalle = 2,
    HttpSaisieClientLeger_Programme = 3,
    HttpSaisieClientLeger_IdentifiantCAS = 4,
    HttpSaisieClientLeger_Absence = 5,
    HttpSaisieClientLeger_Cours = 6,
    HttpSaisieClientLeger_InfosPerso = 7,
    HttpSaisieClientLeger_IndisponibiliteEnGrille = 8,
    HttpSaisieClientLeger_DemandeParametreUtilisateur = 9,
};

// An XML document parsed from a text that comes from outside: no DTD, no entity expansion,
// no network, nothing above cTailleMaximaleDocumentXml parsed; text nodes made only of
// white space are dropped, as the web side writes its documents indented.
class TXmlUtilitaireDonnee {
public:
    // An empty text gives no document (and no root). Raises Exception for a text that is
    // not well-formed XML, is above the cap or declares a document type.
    explicit TXmlUtilitaireDonnee(const QString& AChaine);
    ~TXmlUtilitaireDonnee();
    TXmlUtilitaireDonnee(const TXmlUtilitaireDonnee&) = delete;
    TXmlUtilitaireDonnee& operator=(const TXmlUtilitaireDonnee&) = delete;

    // The document element; True when the document has none.
    bool GetRacine(TNoeudXml& ARacine) const {
        ARacine = FRacine;
        return FRacine == nullptr;
    }
    xmlDocPtr Document() const { return FDocument; }

private:
    xmlDocPtr FDocument = nullptr;
    TNoeudXml FRacine = nullptr;
};

// What a handler is given. Fields that are not read stay zero.
struct TParametresHttpSaisie {
    TNoeudXml NoeudParametres = nullptr;  // the document's root
    TypeHttpEspace GenreEspace{};
    TypeHttpOngletInternet Onglet{};
    TypeHttpOngletInternet SousOnglet{};
    uint32_t NumeroUtilisateur = 0;  // article number of the signing user in its kind's table
    TypeHttpRessourceInternet GenreUtilisateur{};
    uint32_t NumeroRecherche = 0;
    TypeHttpRessourceInternet GenreRecherche{};
    TypeHttpAffichageTarquo GenreAffichageTarquo{};
    TDictionnaireFlux* DictionnaireFlux = nullptr;  // not owned
    TDateTime DateSaisieServeurHttp = 0;
};

// The base of the handlers of one kind of entry. They keep no state between calls.
class THttpSaisie {
public:
    // Neither is owned; both outlive the handler.
    THttpSaisie(TBaseXiOV* ABaseXi, TXmlDonnee* AXmlDonnee) : FBaseXi(ABaseXi), FXmlDonnee(AXmlDonnee) {}
    virtual ~THttpSaisie() = default;

    // Reads the signature under ANoeudParametres into the parameters, checks the web space
    // and the user's kind against it, then runs Traiter.
    Ref<IResultat> LancerSaisie(TNoeudXml ANoeudParametres, TDictionnaireFlux* ADictionnaireFlux);
    // Nothing when AOk; else raises a TErreurCritiqueXmlSaisieHttp with AMessage ("Erreur xml"
    // when empty).
    static void Verifier(bool AOk, const QString& AMessage = {});

protected:
    virtual Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) = 0;

    TBaseXiOV* FBaseXi;      // not owned
    TXmlDonnee* FXmlDonnee;  // not owned
};

class TServicePointNet : public TServiceOV, public virtual IServicePointNet {
    ORV_INTERFACES(TServiceOV, IServicePointNet)
public:
    TServicePointNet(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    ~TServicePointNet() override;

    // IServicePointNet under client mask 4, which only filters the listing: any logged-in
    // link may call it.
    void DeclarerProxies() override;

    Ref<IResultat> TraiterSaisiesNet(const QString& AXMSaisies,
                                     TDictionnaireFlux* ADictionnaireFlux) override;

    // Appends the handler to the owned list and files it for its kind, replacing the one
    // filed before.
    void AjouterSaisie(TypeHttpSaisieClientLeger AGenre, std::unique_ptr<THttpSaisie> ASaisie);
    // Nil when the kind has none.
    THttpSaisie* GetSaisie(TypeHttpSaisieClientLeger AGenre) const;
    TXmlDonnee& XmlDonnee() { return FXmlDonnee; }

private:
    // One handler per kind of entry; each handler comes with its own kind.
    void RecenserSaisies();

    TXmlDonnee FXmlDonnee;
    std::vector<std::unique_ptr<THttpSaisie>> FSaisies;
    std::map<TypeHttpSaisieClientLeger, THttpSaisie*> FSaisiesParGenre;  // not owning
};

}  // namespace orv
