// A web entry: the kind of entry a web space sends, the document it comes in, what its
// handler is given, the base of the handlers, and the table of the handlers of every kind,
// which each entry's file fills (SaisiesHttpRecensees.cpp) and the web-entry service
// (ServicePointNet.h) reads: the entries and the service do not include each other.
#pragma once

#include <libxml/tree.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <span>

#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/DictionnaireFlux.h"
#include "model/values/TypesHttp.h"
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
    // and the user's kind against it, then runs Traiter for AAppel, the call the web point
    // runs the entry in (its signer's when the signer is an administrative user).
    Ref<IResultat> LancerSaisie(TNoeudXml ANoeudParametres, TDictionnaireFlux* ADictionnaireFlux,
                                const TContexteAppel& AAppel);
    // Nothing when AOk; else raises a TErreurCritiqueXmlSaisieHttp with AMessage ("Erreur xml"
    // when empty).
    static void Verifier(bool AOk, const QString& AMessage = {});

protected:
    virtual Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) = 0;
    // The call the entry under way was handed (LancerSaisie), which the services it reaches
    // judge; the handlers are shared, so it is held for the entry's length only.
    const TContexteAppel& Appel() const { return *FAppel; }

    // AAppel in place of the entry's call while this lives: an entry that acts in another's
    // name (the programme entry, in the server's) hands that call to what it runs.
    class TAppelDeLaSaisie {
    public:
        TAppelDeLaSaisie(THttpSaisie& ASaisie, const TContexteAppel& AAppel)
            : FSaisie(ASaisie), FPrecedent(ASaisie.FAppel) {
            FSaisie.FAppel = &AAppel;
        }
        ~TAppelDeLaSaisie() { FSaisie.FAppel = FPrecedent; }
        TAppelDeLaSaisie(const TAppelDeLaSaisie&) = delete;
        TAppelDeLaSaisie& operator=(const TAppelDeLaSaisie&) = delete;

    private:
        THttpSaisie& FSaisie;
        const TContexteAppel* FPrecedent;
    };

    TBaseXiOV* FBaseXi;      // not owned
    TXmlDonnee* FXmlDonnee;  // not owned

private:
    const TContexteAppel* FAppel = nullptr;  // not owned; nil between entries
};

// The node of a web document that signs it: the kind of entry, the user and the web space.
QString NoeudSignatureSaisieHttp();
// Refuses the entry with a critical refusal, as the web front end knows them.
[[noreturn]] void LeverCritiqueSaisieHttp(const QString& AMessage);

// One row of the table of entries: a kind of entry and how its handler is made.
struct TypeSaisieHttpRecensee {
    TypeHttpSaisieClientLeger Genre;
    std::unique_ptr<THttpSaisie> (*Creer)(TBaseXiOV* ABaseXi, TXmlDonnee* AXmlDonnee);
};

// The handlers of every kind of entry, in the order the service files them.
std::span<const TypeSaisieHttpRecensee> SaisiesHttpRecensees();

}  // namespace orv
