// The web-entry service: the signature check, the dispatch to the handler of the kind of
// entry inside a transaction, and the connected user the signature asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "model/interfaces/AppelLocal.h"
#include "model/planning/Ressource.h"
#include "model/users/CopieUtilisateur.h"
#include "services/web/ServicePointNet.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// Records what it was given and who it ran for, then does what the test asks.
class TSaisieTemoin : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;
    // When left empty, the handler answers null.
    std::function<Ref<IResultat>()> Action;
    int Appels = 0;
    // Kept as a copy so that a test can still read it once the service call has returned.
    TParametresHttpSaisie Parametres;
    // Taken while the handler runs, because the service puts the previous user back before the
    // call ends.
    uint32_t Appelant = 0;

protected:
    // Everything is recorded before Action runs, so the records are there even when Action throws.
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override {
        ++Appels;
        Parametres = AParametres;
        Appelant = AppelantDe(FBaseXi).Ident;
        return Action ? Action() : nullptr;
    }
};

// Puts a recording handler inside the real service. Tests send a signed document, then look at
// what the handler received, at the exception raised or at the rooms left in the planning. The
// kind it is registered under is the one G="1" selects, which is why the entry helpers use 1.
struct ServicePointNetTest : ::testing::Test {
    ServicePointNetTest() {
        Utilisateurs.Enregistrer(Utilisateurs.Profil(u"Demo"_qs, u"49500"_qs));
        Service = ServiceDeLaBase<IServicePointNet>(S.Liste());
        // The concrete class is needed for XmlDonnee and AjouterSaisie, which the fixture calls
        // through Objet.
        Objet = dynamic_cast<TServicePointNet*>(Service.get());
        auto temoin = std::make_unique<TSaisieTemoin>(&S.Base(), &Objet->XmlDonnee());
        // The raw pointer is taken before the move, which empties the unique_ptr. From then on the
        // service owns the handler, and Temoin only observes it.
        Temoin = temoin.get();
        Objet->AjouterSaisie(TypeHttpSaisieClientLeger::HttpSaisieClientLeger_Indisponibilite,
                             std::move(temoin));
        Professeur = S.P.Professeurs.front();
    }
    // Documents name people and rooms by ident, while the planning and the handler's parameters
    // use numbers.
    uint32_t IdentRessource(uint32_t n) { return S.Base().ObjetRequis<TXiRessource>()->IdentParNumero(n); }
    // A copy in the planning of users-base user AUtilisateur; its ident.
    uint32_t IdentCopie(uint32_t AUtilisateur) {
        TypeCopieUtilisateur c;
        c.Nom = u"Copie"_qs;
        c.NoOriginal = AUtilisateur;
        TXiCopieUtilisateur* copies = S.Base().ObjetRequis<TXiCopieUtilisateur>();
        return copies->IdentParNumero(copies->AjouterArticle(c));
    }
    // The line break and spaces before the signature are deliberate: the parser has to drop such
    // blank text for the signature to be found as usual. ADonnees follows the signature as its
    // sibling under the root.
    static QString Document(const QString& ASignature, const QString& ADonnees = {}) {
        return u"<Racine>\n  <_Signature_>"_qs + ASignature + u"</_Signature_>"_qs + ADonnees +
               u"</Racine>"_qs;
    }
    // A teacher's entry of kind AGenre in the teachers' space.
    QString EntreeProfesseur(int AGenre = 1) {
        return Document(
            u"<Saisie G=\"%1\"/><Utilisateur G=\"0\" N=\"%2\"/><Espace G=\"0\"/>"_qs.arg(AGenre).arg(
                IdentRessource(Professeur)));
    }
    // User kind 6 goes with space 7, the secretariat. AIdent may be the ident of a planning copy
    // or, when no copy has it, that of a users-base user.
    QString EntreeAdministratif(uint32_t AIdent) {
        return Document(u"<Saisie G=\"1\"/><Utilisateur G=\"6\" N=\"%1\"/><Espace G=\"7\"/>"_qs.arg(AIdent));
    }
    // The message of the critical error the call raised; empty when it raised none.
    QString Critique(const QString& AXml) {
        // Only the service's own exception type is caught; another type would leave this helper
        // and fail the test.
        try {
            Service->TraiterSaisiesNet(AXml, nullptr);
        } catch (const EResultatSaisieHttp& e) {
            EXPECT_TRUE(EstErreurCritiqueSaisieHttp(e.GetResultat().get()));
            return e.GetResultat()->GetMessage();
        }
        // An empty text matches no expected message, so a call that wrongly succeeds is noticed by
        // the comparison in the test.
        return {};
    }
    // A room added in the running transaction, to see whether it was kept.
    Ref<IResultat> AjouterSalle(Ref<IResultat> AResultat = nullptr) {
        TXiRessource* r = S.Base().ObjetRequis<TXiRessource>();
        TypeRessource salle;
        r->InitialiserArticleDeGenre(salle, TypeGenreRessource::Salle);
        salle.Nom = u"Salle web"_qs;
        r->AjouterArticle(salle);
        // Handing the result back lets an Action add the room and choose its answer in one
        // expression; the default gives a null answer.
        return AResultat;
    }
    // Rooms are recognised by the name AjouterSalle gives them. The count covers the whole
    // planning, so it adds up over several calls in one test.
    int SallesWeb() {
        int n = 0;
        TXiRessource* r = S.Base().ObjetRequis<TXiRessource>();
        for (const uint32_t i : r->Numeros()) n += r->GetPointeurArticleExistant(i)->Nom == u"Salle web"_qs;
        return n;
    }

    // Members are destroyed in reverse order, so the service reference is released before the
    // planning, and the planning before the users base.
    test::TBaseUtilisateursEssai Utilisateurs;
    test::TPlanningServicesCours S;
    Ref<IServicePointNet> Service;
    TServicePointNet* Objet = nullptr;
    TSaisieTemoin* Temoin = nullptr;
    uint32_t Professeur = 0;
};

// Each document has one flaw, and the expected text tells which check stopped it. An empty
// document and one without a signature end alike. Kinds 10 and 9 are both refused but with
// different messages, so they cover two separate checks; a missing Saisie is answered like 10.
TEST_F(ServicePointNetTest, EachBrokenSignatureIsItsOwnCriticalError) {
    const QString prof = u"<Utilisateur G=\"0\" N=\"%1\"/>"_qs.arg(IdentRessource(Professeur));
    struct Cas {
        QString Xml;
        const char16_t* Message;
    };
    for (const Cas& c : {
             Cas{QString(), u"Noeud _Signature_ non trouvé"},
             Cas{u"<Racine><Autre/></Racine>"_qs, u"Noeud _Signature_ non trouvé"},
             Cas{Document(u"<Saisie G=\"1\"/><Utilisateur G=\"1\" N=\"5\"/><Espace G=\"0\"/>"_qs),
                 u"Genre utilisateur non reconnu"},
             Cas{Document(u"<Saisie G=\"1\"/><Utilisateur G=\"0\"/><Espace G=\"0\"/>"_qs),
                 u"ident utilisateur non trouvé"},
             Cas{Document(u"<Saisie G=\"10\"/>"_qs + prof + u"<Espace G=\"0\"/>"_qs),
                 u"genre de saisie non connue"},
             Cas{Document(u"<Utilisateur G=\"0\" N=\"1\"/><Espace G=\"0\"/>"_qs),
                 u"genre de saisie non connue"},
             Cas{Document(u"<Saisie G=\"9\"/>"_qs + prof + u"<Espace G=\"0\"/>"_qs),
                 u"Type de saisie non connue !"},
             Cas{Document(u"<Saisie G=\"1\"/>"_qs + prof), u"Genre Espace de saisie non renseigné !"},
             Cas{Document(u"<Saisie G=\"1\"/>"_qs + prof + u"<Espace G=\"1\"/>"_qs),
                 u"GenreUtilisateur incorrect !"},
             // The guest's space expects no user at all: a signed entry there always ends so.
             Cas{Document(u"<Saisie G=\"1\"/>"_qs + prof + u"<Espace G=\"2\"/>"_qs),
                 u"GenreUtilisateur incorrect !"},
         }) {
        SCOPED_TRACE(c.Xml.toStdString());
        // The table holds only the end of each message; the prefix shows that the result is a
        // critical error.
        EXPECT_EQ(Critique(c.Xml),
                  u"ResultatSaisieHttp [Erreur Critique] "_qs + QString::fromUtf16(c.Message));
    }
    // Several of these entries ask for kind 1, the witness's own, so a count of 0 shows that the
    // signature is checked before the handler is called.
    EXPECT_EQ(Temoin->Appels, 0);
    // _Signature_ is never closed here, so the text is not well-formed XML and the call ends in an
    // exception, not in an answer.
    EXPECT_THROW(Service->TraiterSaisiesNet(u"<Racine><_Signature_></Racine>"_qs, nullptr), Exception);
}

TEST_F(ServicePointNetTest, TheHandlerGetsTheSignatureReadAndKindZeroWithoutANumber) {
    // A success is returned so that the test can also check that it reaches the caller, with its
    // prefix added.
    Temoin->Action = [] { return NouveauResultat<TSuccesSaisieHttp>(u"ok"_qs); };
    const QString xml = Document(
        u"<Saisie G=\"1\"/><Utilisateur G=\"0\" N=\"%1\"/><Espace G=\"0\"/><Onglet G=\"6\"/><SousOnglet "
        u"G=\"99\"/>"
        "<DateSaisieServeurHttp T=\"7\">02/03/2026 10:30:00</DateSaisieServeurHttp>"
        "<Recherche G=\"3\" N=\"%2\"/><GenreAffichageTarquo G=\"1\"/>"_qs.arg(IdentRessource(Professeur))
            .arg(IdentRessource(S.P.Salles.front())),
        u"<Donnees/>"_qs);
    // The dictionary is passed only to check that the handler receives the same pointer.
    Possede<TDictionnaireFlux> flux(Creer<TDictionnaireFlux>(false));
    const Ref<IResultat> r = Service->TraiterSaisiesNet(xml, flux.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetMessage(), u"ResultatSaisieHttp [Succes] ok"_qs);
    const TParametresHttpSaisie& p = Temoin->Parametres;
    EXPECT_EQ(p.GenreEspace, TypeHttpEspace::HttpEspace_Enseignants);
    // The signature held the teacher's ident; the handler gets the number it was translated to.
    // The room searched for is translated the same way below.
    EXPECT_EQ(p.NumeroUtilisateur, Professeur);
    EXPECT_EQ(p.GenreUtilisateur, TypeHttpRessourceInternet::RessourceInternetEnseignants);
    EXPECT_EQ(p.Onglet, TypeHttpOngletInternet::OngletInternetSaisieIndisponibilites);
    EXPECT_EQ(p.SousOnglet, TypeHttpOngletInternet::OngletInternetMesDonnees);  // out of range
    EXPECT_EQ(p.NumeroRecherche, S.P.Salles.front());
    EXPECT_EQ(p.GenreRecherche, TypeHttpRessourceInternet::RessourceInternetSalles);
    EXPECT_EQ(p.GenreAffichageTarquo, TypeHttpAffichageTarquo::HttpAffichageTarquo_EnListe);
    EXPECT_EQ(p.DictionnaireFlux, flux.get());
    // Checks only that the date text was read to a positive value, not which value it is.
    EXPECT_GT(p.DateSaisieServeurHttp, 0);

    // "Saisie" whose "G" is no number is the password kind.
    auto zero = std::make_unique<TSaisieTemoin>(&S.Base(), &Objet->XmlDonnee());
    // As in the fixture, the pointer is kept before ownership passes to the service.
    TSaisieTemoin* temoinZero = zero.get();
    Objet->AjouterSaisie(TypeHttpSaisieClientLeger::HttpSaisieClientLeger_MotDePasse, std::move(zero));
    Service->TraiterSaisiesNet(
        Document(u"<Saisie G=\"x\"/><Utilisateur G=\"0\" N=\"%1\"/><Espace G=\"0\"/>"_qs.arg(
            IdentRessource(Professeur))),
        nullptr);
    EXPECT_EQ(temoinZero->Appels, 1);
}

// What decides is whether the result is raised, not that it is an error. The same error keeps the
// room when returned and loses it when raised. Raised errors and cancellations still end in a
// normal return, while a critical error or a foreign exception rolls back and also reaches the
// caller.
TEST_F(ServicePointNetTest, WhatTheHandlerDoesDecidesCommitRollbackAndHowTheCallEnds) {
    enum class Fin { Retour, Exception };
    struct Cas {
        const char* Nom;
        std::function<Ref<IResultat>()> Action;
        Fin Issue;
        int SallesGardees;
    };
    // Raises the result as an exception. The declared return type lets the lambdas that call it
    // serve as an Action.
    const auto lever = [](Ref<IResultat> r) -> Ref<IResultat> {
        r->Lever();
        std::abort();  // not reached: GCC does not see a virtual call's [[noreturn]]
    };
    const Cas cas[] = {
        {"nil", [&] { return AjouterSalle(); }, Fin::Retour, 1},
        {"erreur rendue", [&] { return AjouterSalle(NouveauResultat<TErreurSaisieHttp>(u"e"_qs)); },
         Fin::Retour, 1},
        {"erreur levee", [&] { return lever(AjouterSalle(NouveauResultat<TErreurSaisieHttp>(u"e"_qs))); },
         Fin::Retour, 0},
        {"annulation levee",
         [&] { return lever(AjouterSalle(NouveauResultat<TAnnulationSaisieHttp>(u"a"_qs))); }, Fin::Retour,
         0},
        {"critique levee",
         [&] { return lever(AjouterSalle(NouveauResultat<TErreurCritiqueSaisieHttp>(u"c"_qs))); },
         Fin::Exception, 0},
        {"autre exception",
         [&]() -> Ref<IResultat> {
             // The room is added before the throw so that there is something to roll back.
             AjouterSalle();
             throw std::runtime_error("panne");
         },
         Fin::Exception, 0},
    };
    // Rooms kept by one case remain for the next, so the expected total runs 1, 2, then stays at 2
    // for the four cases that roll back. The two repeated entries at the end bring it to 4.
    int attendu = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Temoin->Action = c.Action;
        bool exception = false;
        try {
            Service->TraiterSaisiesNet(EntreeProfesseur(), nullptr);
        } catch (...) {
            // Catches everything because the two escaping cases throw different types.
            exception = true;
        }
        EXPECT_EQ(exception, c.Issue == Fin::Exception);
        attendu += c.SallesGardees;
        EXPECT_EQ(SallesWeb(), attendu);
    }
    // The same entry sent again is processed again.
    Temoin->Action = [&] { return AjouterSalle(); };
    Service->TraiterSaisiesNet(EntreeProfesseur(), nullptr);
    Service->TraiterSaisiesNet(EntreeProfesseur(), nullptr);
    EXPECT_EQ(SallesWeb(), attendu + 2);
}

// An administrative entry runs as the user behind the copy, and the earlier caller must be back
// afterwards. The loop checks this for a handler that returns and for one that throws.
TEST_F(ServicePointNetTest, AnAdministrativeSignerActsAsItsUserUntilTheCallEnds) {
    const uint32_t demo = Utilisateurs.Utilisateur(u"DEMO"_qs);
    const uint32_t copie = IdentCopie(demo);
    const uint32_t avant = AppelantDe(&S.Base()).Ident;
    // If the caller were already this user, the checks below could not tell whether the service
    // switched at all.
    ASSERT_NE(avant, Utilisateurs.Ident(demo));
    for (const bool echec : {false, true}) {
        SCOPED_TRACE(echec);
        Temoin->Action = [echec]() -> Ref<IResultat> {
            if (echec) throw std::runtime_error("panne");
            return nullptr;
        };
        try {
            Service->TraiterSaisiesNet(EntreeAdministratif(copie), nullptr);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(Temoin->Appelant, Utilisateurs.Ident(demo));
        EXPECT_EQ(AppelantDe(&S.Base()).Ident, avant);
    }
    // A number no copy has is taken as a users-base ident itself.
    TXiCopieUtilisateur* copies = S.Base().ObjetRequis<TXiCopieUtilisateur>();
    uint32_t autre = 0;
    // Creates users until one has an ident that no copy shares. If a copy had it, the entry would
    // be read as signed by that copy and the fallback would not be tried.
    do autre = Utilisateurs.Utilisateur(u"AUTRE"_qs);
    while (copies->NumeroParIdent(Utilisateurs.Ident(autre)) != 0);
    // The Action left by the loop throws, so it has to be cleared before the next call.
    Temoin->Action = nullptr;
    Service->TraiterSaisiesNet(EntreeAdministratif(Utilisateurs.Ident(autre)), nullptr);
    EXPECT_EQ(Temoin->Appelant, Utilisateurs.Ident(autre));
}

// A decision: the copy of a user the users base no longer holds signs for nobody, and its
// entry is refused as an unknown user before anything runs.
TEST_F(ServicePointNetTest, ACopyWhoseUserWasDeletedSignsForNobody) {
    const uint32_t parti = Utilisateurs.Utilisateur(u"PARTI"_qs);
    const uint32_t copie = IdentCopie(parti);
    // Deleted only after the copy was made, so the copy remains with a NoOriginal that leads to no
    // user. Its ident still belongs to a copy and is not accepted as a users-base ident instead.
    Utilisateurs.Utilisateurs().SupprimerArticle(parti);
    Temoin->Action = nullptr;
    EXPECT_EQ(Critique(EntreeAdministratif(copie)),
              u"ResultatSaisieHttp [Erreur Critique] ident utilisateur non trouvé"_qs);
    EXPECT_EQ(Temoin->Appels, 0);
}

// With a user connected on the base, the signature cannot switch to someone else: the other user's
// copy is refused as unknown before the handler runs, while the connected user's own copy goes
// through.
TEST_F(ServicePointNetTest, OnADesktopLinkAnAdministrativeSignerMustBeTheLinksOwnUser) {
    const uint32_t demo = Utilisateurs.Utilisateur(u"DEMO"_qs);
    const uint32_t autre = Utilisateurs.Utilisateur(u"AUTRE"_qs);
    const uint32_t copieDemo = IdentCopie(demo), copieAutre = IdentCopie(autre);
    Utilisateurs.Connecter(demo, &S.Base());
    EXPECT_EQ(Critique(EntreeAdministratif(copieAutre)),
              u"ResultatSaisieHttp [Erreur Critique] ident utilisateur non trouvé"_qs);
    EXPECT_EQ(Temoin->Appels, 0);
    Service->TraiterSaisiesNet(EntreeAdministratif(copieDemo), nullptr);
    EXPECT_EQ(Temoin->Appels, 1);
    EXPECT_EQ(Temoin->Appelant, Utilisateurs.Ident(demo));
    // The fixture has no destructor that does this, so the test closes the link itself while the
    // planning still exists.
    Utilisateurs.Deconnecter();
}

}  // namespace
}  // namespace orv
