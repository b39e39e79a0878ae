/*
 * Tests the pass that builds and maintains the tree of publication variables, then the service
 * that writes its nodes. The fixture puts a call-counting service on the base's proxy list, so a
 * pass that is given only the base reaches that service. Tests usually run one pass, alter the
 * table directly, run another pass and compare. Nodes link to their parent by Ident, while the
 * table and the service address them by number, so the helpers convert between the two. The last
 * tests call the service without a pass and check defaults, flags, deletion order and refusal for
 * a user without rights.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Etablissement.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/values/HttpChaine.h"
#include "netforms/NetPublicationSurInternet.h"
#include "persistance/NetBaseTrans.h"
#include "services/tables/ServicePublicationSurInternet.h"
#include "support/BaseReferences.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/NetBaseFactice.h"

namespace orv {
namespace {

using V = TypeHttpVariable;

// The real service, counting its calls; a node of name Refuse is never created.
class TServicePublicationCompte : public TServicePublicationSurInternet {
public:
    using TServicePublicationSurInternet::TServicePublicationSurInternet;
    void Creer(uint32_t AIdentPere, const QString& ANom, uint32_t AIndice, const QString& AValeur,
               TypeHttpVariable ATypeVariable, TNumero<TXiPublicationSurInternet>& ANumeroCree, bool APublie,
               bool AModifie) override {
        // Counted before the refusal, so a refused creation still shows in Appels.
        ++Appels;
        // Thrown before the real service runs: nothing is stored and ANumeroCree keeps the value
        // the caller gave it.
        if (ANom == Refuse) throw Exception(u"refusé"_qs);
        TServicePublicationSurInternet::Creer(AIdentPere, ANom, AIndice, AValeur, ATypeVariable, ANumeroCree,
                                              APublie, AModifie);
    }
    void ModifierValeur(TNumero<TXiPublicationSurInternet> n, const QString& AValeur,
                        bool AModifie) override {
        ++Appels;
        TServicePublicationSurInternet::ModifierValeur(n, AValeur, AModifie);
    }
    void ModifierPublie(TNumero<TXiPublicationSurInternet> n, bool APublie, bool AModifie) override {
        ++Appels;
        TServicePublicationSurInternet::ModifierPublie(n, APublie, AModifie);
    }
    void Supprimer(TNumero<TXiPublicationSurInternet> n) override {
        ++Appels;
        TServicePublicationSurInternet::Supprimer(n);
    }
    // Counts attempts through the four overrides above, successful or not. ModifierIndice is not
    // overridden, so calls to it leave the count alone.
    int Appels = 0;
    QString Refuse;
};

// The publication table and what the tree reads, with the service on the base's list.
class ArbrePublicationTest : public testing::Test {
protected:
    ArbrePublicationTest() {
        // The service must be on Liste before a pass runs, since the pass receives only the base
        // and finds the service through the list attached on the next line.
        Service = CreerServiceInvocable<TServicePublicationCompte>(&Liste, nullptr, b.Base.get());
        TSetupBaseXi::SetProxiesServices(*b.Base, &Liste);
    }
    ~ArbrePublicationTest() override {
        // Detached first, so the base no longer refers to the list while it is emptied. Both
        // happen in the destructor body, while b and Liste still exist.
        TSetupBaseXi::SetProxiesServices(*b.Base, nullptr);
        Liste.Vider();
    }
    // One pass of the manager of a base file of AVersion (empty: a new base).
    void Passe(const TypeVersion& AVersion = {}, bool ASansCreation = false) {
        // Each pass gets a fresh manager, so nothing kept in the manager carries over; what a
        // second pass knows comes from the table and AVersion.
        const Ref<TGestionnaireArticlesInitiauxPublicationSurInternet> g(
            Creer<TGestionnaireArticlesInitiauxPublicationSurInternet>(b.Base.get(), AVersion));
        g->CreerArticlesInitiaux(ASansCreation);
    }
    // The number of the node at the end of APath, each step (name, index); 0 when missing.
    uint32_t Noeud(std::initializer_list<std::pair<const char16_t*, uint32_t>> AChemin) {
        // pere is an Ident and n a number, and mixing them up would search under the wrong parent.
        // For Espace[0], Theme[0]: look up Espace under 0, the top level, turn its number into its
        // Ident, then look up Theme under that Ident.
        uint32_t pere = 0, n = 0;
        for (const auto& [nom, indice] : AChemin) {
            n = T->ChercherVariable(pere, QString::fromUtf16(nom), indice);
            if (!n) return 0;
            pere = T->IdentParNumero(n);
        }
        return n;
    }
    // n must be the number of an existing node, as the pointer is dereferenced unchecked. Check a
    // result of Noeud against 0 first when the node may be missing.
    const TypePublicationSurInternet& P(uint32_t n) { return *T->GetPointeurArticleExistant(n); }
    void Changer(uint32_t n, const std::function<void(TypePublicationSurInternet&)>& AChangement) {
        // Works on a copy and hands it back through ModifierArticle, so the stored node changes
        // only by way of the table. The service is bypassed and Appels does not move.
        TypePublicationSurInternet p = P(n);
        AChangement(p);
        T->ModifierArticle(n, p);
    }
    uint32_t Ajouter(uint32_t AIdentPere, const QString& ANom, V AType, const QString& AValeur = {},
                     bool AModifie = false) {
        // Also writes straight to the table. Indice, Publie and ValeurParDefaut keep what
        // InitialiserArticle gives them, so AValeur does not become the default as it does in the
        // service's Creer.
        TypePublicationSurInternet p;
        T->InitialiserArticle(&p);
        p.IdentPere = AIdentPere;
        p.Nom = ANom;
        p.TypeVariable = AType;
        p.Valeur = AValeur;
        p.Modifie = AModifie;
        return T->AjouterArticle(p);
    }
    // Every node by its path key, what a pass may change.
    std::map<std::tuple<uint32_t, QString, uint32_t>, std::tuple<uint32_t, int, QString, QString, bool, bool>>
    Image() {
        std::map<std::tuple<uint32_t, QString, uint32_t>,
                 std::tuple<uint32_t, int, QString, QString, bool, bool>>
            r;
        for (const uint32_t n : T->ListeNumeros()) {
            const auto& p = P(n);
            // Ident is part of the compared value, so a node deleted and made again under a new
            // Ident would show as a change even with the same content. Two nodes with the same
            // parent, name and index would share one entry, the later replacing the earlier.
            r[{p.IdentPere, p.Nom, p.Indice}] = {
                p.Ident, int(p.TypeVariable), p.Valeur, p.ValeurParDefaut, p.Publie, p.Modifie};
        }
        return r;
    }

    // Declared first because NetBase and T are initialised from it; members are built in
    // declaration order and destroyed in reverse, so it also outlives them.
    test::TBaseReferences b{
        {"TXiPublicationSurInternet", "TXiEtablissement", "TParametresTemps", "TParametresLibelleHeure"}};
    TMulticastEventsManager Application;
    std::unique_ptr<TNetBaseTrans> NetBase{std::make_unique<TNetBaseTrans>(
        0, &Application, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0,
        b.Base.get())};
    TXiPublicationSurInternet* T = b.Table<TXiPublicationSurInternet>();
    TListeProxiesServicesInvocables Liste;
    // Plain pointer set in the constructor body and not deleted by the fixture; tests use it to
    // read Appels and to set Refuse.
    TServicePublicationCompte* Service = nullptr;
};

TEST_F(ArbrePublicationTest, ANewBaseGetsTheTreeUnchangedByTheUserAndPublishedAsMarked) {
    Passe();
    const int nombre = T->NombreArticles();
    EXPECT_GT(nombre, 1000);
    for (const uint32_t n : T->ListeNumeros()) {
        const auto& p = P(n);
        EXPECT_FALSE(p.Modifie) << p.Nom.toStdString();
        EXPECT_EQ(p.Valeur, p.ValeurParDefaut);
        // Every parent is a category of the table.
        if (p.IdentPere != 0) {
            // IdentPere is an Ident, so it goes through NumeroParIdent before P can read the
            // parent.
            EXPECT_EQ(P(T->NumeroParIdent(p.IdentPere)).TypeVariable, V::TypeHttpCategorie)
                << p.Nom.toStdString();
        }
    }
    // A null Valeur means the value is not compared, while an empty one demands an empty value.
    // Cas has to stay an aggregate: that is what keeps the arrays behind the Chemin lists alive as
    // long as cas, and a constructor taking the list would leave them dangling.
    struct Cas {
        std::initializer_list<std::pair<const char16_t*, uint32_t>> Chemin;
        V Type;
        const char16_t* Valeur;
        bool Publie;
    } cas[] = {
        {{{u"Divers", 0}, {u"NomEtablissement", 0}}, V::TypeHttpString, nullptr, true},
        {{{u"PageAccueil", 0}, {u"Entete.CouleurFond", 0}}, V::TypeHttpColor, u"#990000", true},
        {{{u"PageAccueil", 0}, {u"AccesEspace", 7}, {u"NomEspace", 0}},
         V::TypeHttpString,
         u"Espace Secrétariat",
         true},
        {{{u"Espace", 0}, {u"LongueurMotDePasse", 0}}, V::TypeHttpCardinal, u"8", true},
        {{{u"Espace", 0}, {u"PublierAide", 0}}, V::TypeHttpBoolean, u"true", false},
        {{{u"Espace", 0}, {u"CouleurPersonnalisee", 0}}, V::TypeHttpColor, u"#98D9A5", true},
        {{{u"Espace", 0}, {u"PeriodeConsultationIndispos", 0}},
         V::TypeHttpDomaine,
         u"1111111111111111111111111111111111111111111111111111",
         true},
        {{{u"Espace", 0}, {u"ReservationDeSalle", 0}}, V::TypeHttpCategorie, u"", false},
        {{{u"Espace", 0}, {u"Onglet", 3}, {u"FiltreEditable", 0}}, V::TypeHttpBoolean, u"true", false},
        {{{u"Espace", 0}, {u"Onglet", 0}, {u"Onglet", 19}, {u"Position", 0}},
         V::TypeHttpCardinal,
         u"7",
         true},
        {{{u"Espace", 0}, {u"Onglet", 25}}, V::TypeHttpCategorie, u"", false},
        {{{u"Espace", 5}, {u"Onglet", 27}, {u"Libelle", 0}},
         V::TypeHttpString,
         u"Salles libres maintenant",
         true},
        {{{u"Espace", 2}, {u"Onglet", 2}, {u"MotDePasse", 0}}, V::TypeHttpString, u"", false},
        {{{u"Espace", 2}, {u"Onglet", 2}, {u"AvecMotDePasse", 0}}, V::TypeHttpBoolean, u"false", true},
        {{{u"Espace", 2}, {u"Onglet", 2}, {u"Onglet", 11}, {u"ActifEditable", 0}},
         V::TypeHttpBoolean,
         u"false",
         false},
        {{{u"Espace", 4}, {u"Onglet", 5}, {u"CouleurPersonnalisee", 0}}, V::TypeHttpColor, u"#B8CC8C", true},
        {{{u"Espace", 9}, {u"NumeroGenreRessource", 0}}, V::TypeHttpCardinal, u"8", true},
        {{{u"PlanningGeneral", 0}, {u"HorairesGrille", 0}}, V::TypeHttpEnsembleCardinal, nullptr, false},
        {{{u"Ressource", 3}, {u"AvecLibelleLongSurBandeau", 0}}, V::TypeHttpBoolean, u"true", false},
        {{{u"Ressource", 1}, {u"Recherche", 2}, {u"IntituleRecherche", 0}},
         V::TypeHttpString,
         u"Saisie du libellé long",
         true},
        {{{u"Ressource", 0}, {u"Contenus", 0}, {u"Genre", 11}, {u"Position", 0}},
         V::TypeHttpCardinal,
         u"13",
         true},
        {{{u"Ressource", 3}, {u"Affichage", 3}, {u"NombreGenresEditable", 0}},
         V::TypeHttpCardinal,
         u"8",
         false},
        {{{u"Ressource", 7}, {u"Affichage", 2}, {u"Genre", 0}}, V::TypeHttpCategorie, u"", false},
        {{{u"Ressource", 0}, {u"Affichage", 0}, {u"Genre", 16}, {u"ParametreAffichage", 0}},
         V::TypeHttpEnsembleCardinal,
         u"[4]",
         true},
        {{{u"OngletGeneral", 21}, {u"NumeroGenreRessource", 0}}, V::TypeHttpCardinal, u"7", true},
    };
    for (const Cas& c : cas) {
        const uint32_t n = Noeud(c.Chemin);
        // Names the failing case by its last step only; std::prev needs a path of at least one
        // step.
        SCOPED_TRACE(QString::fromUtf16(std::prev(c.Chemin.end())->first).toStdString());
        // Must be an ASSERT: with n at 0 the next line would read a node that does not exist.
        ASSERT_NE(n, 0u);
        EXPECT_EQ(P(n).TypeVariable, c.Type);
        if (c.Valeur) {
            EXPECT_EQ(P(n).Valeur, QString::fromUtf16(c.Valeur));
        }
        EXPECT_EQ(P(n).Publie, c.Publie);
    }
    EXPECT_EQ(P(Noeud({{u"Divers", 0}, {u"NomEtablissement", 0}})).Valeur, GetNomEtablissementParDefaut());
    // Espace[2] has no search setting; Espace[4] tabs have no label.
    EXPECT_EQ(Noeud({{u"Espace", 2}, {u"NumeroGenreRecherche", 0}}), 0u);
    EXPECT_EQ(Noeud({{u"Espace", 4}, {u"Onglet", 2}, {u"Libelle", 0}}), 0u);
    // The spaces and the top tabs are made in their order.
    EXPECT_LT(P(Noeud({{u"Espace", 5}})).Ident, P(Noeud({{u"Espace", 1}})).Ident);

    // A second pass changes and calls nothing.
    const auto avant = Image();
    // The first pass has counted its creations, so the count restarts here. Staying at 0 shows
    // that a pass compares before it writes, rather than rewriting equal values.
    Service->Appels = 0;
    Passe();
    EXPECT_EQ(Service->Appels, 0);
    EXPECT_EQ(Image(), avant);
    // Outside the creation mode nothing runs.
    T->Vider();
    Passe({}, true);
    EXPECT_EQ(T->NombreArticles(), 0);
}

TEST_F(ArbrePublicationTest, AUserChangeStaysAndAnUnchangedNodeGoesBackToItsDefault) {
    Passe();
    const uint32_t theme0 = Noeud({{u"Espace", 0}, {u"Theme", 0}});
    const uint32_t theme1 = Noeud({{u"Espace", 1}, {u"Theme", 0}});
    // Modifie set to true is what protects this node: value and published flag both survive the
    // next pass.
    Changer(theme0, [](auto& p) {
        p.Valeur = u"9"_qs;
        p.Publie = false;
        p.Modifie = true;
    });
    // Modifie stays false here, and the stored default is changed too. The 11 expected below can
    // therefore come only from the pass itself, not from ValeurParDefaut, which also has to go
    // from 2 back to 11.
    Changer(theme1, [](auto& p) {
        p.Valeur = u"2"_qs;
        p.ValeurParDefaut = u"2"_qs;
        p.Publie = false;
    });
    // The main establishment's name follows it.
    TypeEtablissement e;
    auto* etablissements = b.Table<TXiEtablissement>();
    etablissements->InitialiserArticle(&e);
    e.Nom = u"Université du Nord"_qs;
    // Set between the two passes. The name node was not modified by the user, so the second pass
    // replaces the default name with this one.
    etablissements->SetNumeroEtablissementPrincipal(etablissements->AjouterArticle(e));
    Passe();
    EXPECT_EQ(P(theme0).Valeur, u"9"_qs);
    EXPECT_FALSE(P(theme0).Publie);
    EXPECT_TRUE(P(theme0).Modifie);
    EXPECT_EQ(P(theme1).Valeur, u"11"_qs);
    EXPECT_EQ(P(theme1).ValeurParDefaut, u"11"_qs);
    EXPECT_TRUE(P(theme1).Publie);
    EXPECT_EQ(P(Noeud({{u"Divers", 0}, {u"NomEtablissement", 0}})).Valeur, u"Université du Nord"_qs);
}

TEST_F(ArbrePublicationTest, ANodeOfAnotherKindAndStaleBranchesGoInTheCleanUp) {
    Passe();
    const uint32_t nom = Noeud({{u"Divers", 0}, {u"NomEtablissement", 0}});
    // Same path but another type, so the pass cannot keep it as the string node it expects there.
    Changer(nom, [](auto& p) {
        p.TypeVariable = V::TypeHttpCardinal;
        p.Valeur = u"3"_qs;
    });
    // A stale branch two levels deep, and a stale leaf under a live category.
    const uint32_t ancien = Ajouter(0, u"Ancien"_qs, V::TypeHttpCategorie);
    const uint32_t groupe = Ajouter(T->IdentParNumero(ancien), u"Groupe"_qs, V::TypeHttpCategorie);
    const uint32_t a = Ajouter(T->IdentParNumero(groupe), u"A"_qs, V::TypeHttpBoolean, u"true"_qs);
    // Marked as modified by the user, yet it must go as well: Modifie protects a value in the
    // tree, not a node the tree no longer has.
    const uint32_t bb = Ajouter(T->IdentParNumero(groupe), u"B"_qs, V::TypeHttpString, u"x"_qs, true);
    const uint32_t feuille = Ajouter(P(Noeud({{u"Personnel", 0}})).Ident, u"Vieux"_qs, V::TypeHttpBoolean);
    Passe();
    // The service refuses to delete a node that its children still name, so a branch has to go
    // from the leaves up: a and bb, then groupe, then ancien.
    for (const uint32_t n : {nom, ancien, groupe, a, bb, feuille}) EXPECT_FALSE(T->ArticleExiste(n)) << n;
    // Gone from this pass, the node of the right kind comes with the next.
    EXPECT_EQ(Noeud({{u"Divers", 0}, {u"NomEtablissement", 0}}), 0u);
    Passe();
    EXPECT_EQ(P(Noeud({{u"Divers", 0}, {u"NomEtablissement", 0}})).TypeVariable, V::TypeHttpString);
}

TEST_F(ArbrePublicationTest, OlderBasesCarryTheirDisplayModesAndPasswordLength) {
    Passe();
    const uint32_t genre1 = Noeud({{u"Ressource", 0}, {u"Affichage", 0}, {u"Genre", 1}});
    const uint32_t genre2 = Noeud({{u"Ressource", 0}, {u"Affichage", 0}, {u"Genre", 2}});
    // Adds a ModeAffichage node under a genre, as an older base would hold it. The clean-up
    // removes it during a pass, so it is added again before the next version is tried.
    const auto mode = [&](uint32_t AGenre, bool AModifie) {
        return Ajouter(P(AGenre).Ident, u"ModeAffichage"_qs, V::TypeHttpEnsemble, u"[0,2]"_qs, AModifie);
    };
    const auto parametre = [&](uint32_t AGenre) {
        return P(T->ChercherVariable(P(AGenre).Ident, u"ParametreAffichage"_qs, 0)).Valeur;
    };
    // A 10.0 base is not converted.
    const uint32_t m1 = mode(genre1, true);
    Passe({10, 0, 0});
    EXPECT_EQ(parametre(genre1), u"[4]"_qs);
    EXPECT_FALSE(T->ArticleExiste(m1));

    mode(genre1, true);
    const uint32_t m2 = mode(genre2, false);
    Passe({9, 5, 0});
    // The same [0,2] gives [2..3] for genre1, whose mode the user had modified, while genre2 keeps
    // its default [4] because its mode was not.
    EXPECT_EQ(parametre(genre1), u"[2..3]"_qs);
    EXPECT_EQ(parametre(genre2), u"[4]"_qs);
    EXPECT_FALSE(T->ArticleExiste(m2));

    const uint32_t longueur = Noeud({{u"Espace", 0}, {u"LongueurMotDePasse", 0}});
    // A new base gets 8 for this length; a pass for version 6.5 turns it into 0.
    Passe({6, 5, 0});
    EXPECT_EQ(P(longueur).Valeur, u"0"_qs);
}

TEST_F(ArbrePublicationTest, ACategoryThatCannotBeMadeLeavesItsSubtreeForTheNextPass) {
    // The refusal is an exception inside the pass, and Passe must still return normally. The
    // children are the risk: parent 0 is the top level, so a failed category whose Ident was taken
    // as 0 would drop them there.
    Service->Refuse = u"PlanningGeneral"_qs;
    Passe();
    EXPECT_EQ(Noeud({{u"PlanningGeneral", 0}}), 0u);
    // Nothing of it was made at the top in its place.
    EXPECT_EQ(Noeud({{u"HorairesGrille", 0}}), 0u);
    EXPECT_EQ(Noeud({{u"ConserverNumerosCalendaires", 0}}), 0u);
    // Other branches are still built in the same pass.
    EXPECT_NE(Noeud({{u"Personnel", 0}, {u"AvecExportICAL", 0}}), 0u);
    Service->Refuse.clear();
    Passe();
    EXPECT_EQ(P(Noeud({{u"PlanningGeneral", 0}, {u"ConserverNumerosCalendaires", 0}})).Valeur, u"true"_qs);
}

// --- the service on its own ---

class ServicePublicationTest : public ArbrePublicationTest {
protected:
    uint32_t Creer(uint32_t APere, const QString& ANom, V AType, const QString& AValeur) {
        TNumero<TXiPublicationSurInternet> n;
        // Creates at index 0, published and not modified by the user. The number comes back
        // through n, which converts to the uint32_t the tests use.
        Service->Creer(APere, ANom, 0, AValeur, AType, n, true, false);
        return n;
    }
    template <class F>
    static QString MessageRefus(F&& AAppel) {
        // Gives the message of the refusal, or an empty string when the call went through. Only
        // Exception is caught; anything else fails the test.
        try {
            AAppel();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
    test::TBaseUtilisateursEssai Utilisateurs;
};

TEST_F(ServicePublicationTest, ValuesFlagsAndDeletionsFollowTheCallersWords) {
    const uint32_t cat = Creer(0, u"Espace"_qs, V::TypeHttpCategorie, {});
    const uint32_t v = Creer(P(cat).Ident, u"Theme"_qs, V::TypeHttpCardinal, u"7"_qs);
    EXPECT_EQ(P(v).ValeurParDefaut, u"7"_qs);
    EXPECT_TRUE(P(v).Publie);
    // The stored value with another flag writes the flag; the default stays.
    Service->ModifierValeur(v, u"7"_qs, true);
    EXPECT_TRUE(P(v).Modifie);
    Service->ModifierValeur(v, u"9"_qs, true);
    EXPECT_EQ(P(v).ValeurParDefaut, u"7"_qs);
    // Stored as not changed by the user, the value becomes the default as well.
    Service->ModifierValeur(v, u"8"_qs, false);
    EXPECT_EQ(P(v).Valeur, u"8"_qs);
    EXPECT_EQ(P(v).ValeurParDefaut, u"8"_qs);
    EXPECT_FALSE(P(v).Modifie);
    // The same published flag with another user flag changes nothing.
    Service->ModifierPublie(v, true, true);
    EXPECT_FALSE(P(v).Modifie);
    Service->ModifierPublie(v, false, true);
    EXPECT_FALSE(P(v).Publie);
    EXPECT_TRUE(P(v).Modifie);
    Service->ModifierIndice(v, 3);
    EXPECT_EQ(P(v).Indice, 3u);
    // A category's deletion never takes its variables: the table keeps a parent its
    // children name, and the service deletes nothing else.
    EXPECT_EQ(MessageRefus([&] { Service->Supprimer(cat); }),
              u"Tentative de suppression d'un article référencé"_qs);
    EXPECT_TRUE(T->ArticleExiste(cat));
    EXPECT_TRUE(T->ArticleExiste(v));
    // Child first: once nothing names cat as its parent, its deletion is accepted.
    Service->Supprimer(v);
    Service->Supprimer(cat);
    EXPECT_FALSE(T->ArticleExiste(cat));
    EXPECT_FALSE(MessageRefus([&] { Service->Supprimer(0); }).isEmpty());
}

TEST_F(ServicePublicationTest, AConsultantChangesNothing) {
    // Made before Connecter, because once the reader is connected even a creation is refused.
    const uint32_t v = Creer(0, u"Theme"_qs, V::TypeHttpCardinal, u"7"_qs);
    const uint32_t profil = Utilisateurs.Profil(u"Planning"_qs, u"4000"_qs);
    Utilisateurs.Enregistrer(profil);
    const QByteArray aucun(32, '\0');
    const uint32_t lecteur = Utilisateurs.Utilisateur(u"lecteur"_qs);
    Utilisateurs.Affecter(lecteur, profil, Utilisateurs.Groupe(u"Lecteurs"_qs, GA_Consult, &aucun));
    Utilisateurs.Connecter(lecteur, b.Base.get());
    TNumero<TXiPublicationSurInternet> n;
    // All five calls run while the list is being built, before the first comparison, so the checks
    // after the loop see the table after every attempt.
    for (const QString& m :
         {MessageRefus([&] { Service->ModifierValeur(v, u"1"_qs, true); }),
          MessageRefus([&] { Service->ModifierPublie(v, false, true); }),
          MessageRefus([&] { Service->ModifierIndice(v, 2); }), MessageRefus([&] { Service->Supprimer(v); }),
          MessageRefus([&] { Service->Creer(0, u"X"_qs, 0, {}, V::TypeHttpCategorie, n, true, false); })})
        EXPECT_EQ(m, u"Droits insuffisants"_qs);
    EXPECT_EQ(P(v).Valeur, u"7"_qs);
    EXPECT_TRUE(P(v).Publie);
    // Only v is left, so the refused creation added nothing and the refused deletion removed
    // nothing.
    EXPECT_EQ(T->NombreArticles(), 1);
}

}  // namespace
}  // namespace orv
