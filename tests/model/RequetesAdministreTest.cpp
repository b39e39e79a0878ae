// Whether a user copy or a group copy is still named, on the tiny generated planning:
// each kind of owner and each kind of citation alone keeps a fresh copy, and a group copy
// is kept by a member or by a request it receives.
#include <gtest/gtest.h>

#include <functional>

#include "model/queries/RequetesAdministre.h"
#include "support/GenerateurPlanning.h"

using namespace orv;

namespace {

// The tests work on a generated planning and share one pattern: add a fresh copy, check that it
// can be deleted, make one record name it, then ask the queries again. Since the copy is new,
// nothing else in the planning can account for the changed answer.
class RequetesAdministre : public ::testing::Test {
protected:
    template <class X>
    X* T() const {
        return p.Base->ObjetRequis<X>();
    }
    // Row n of table X, changed and written back.
    template <class X, class R>
    void Changer(uint32_t n, const std::function<void(R&)>& changer) {
        // The row is read in full before the change, so the fields that changer does not touch are
        // written back as they were.
        R r;
        T<X>()->LireArticle(n, r);
        changer(r);
        T<X>()->ModifierArticle(n, r);
    }
    // With groupe at 0 the copy belongs to no group; a group's number makes it a member of that
    // group.
    uint32_t CopieUtilisateur(uint32_t groupe = 0) {
        TypeCopieUtilisateur c{0, 0, "Neuf", "Utilisateur", groupe};
        return T<TXiCopieUtilisateur>()->AjouterArticle(c);
    }
    uint32_t CopieGroupe() {
        TypeCopieGroupeUtilisateur g{0, 0, "Nouveau groupe"};
        return T<TXiCopieGroupeUtilisateur>()->AjouterArticle(g);
    }
    // The request starts with a teacher as its requester. remplir runs afterwards, so a case can
    // add one citation or replace the requester before the record is stored.
    uint32_t Demande(const std::function<void(TypeDemandeReservation&)>& remplir) {
        TypeDemandeReservation d;
        T<TXiDemandeReservation>()->InitialiserArticle(&d);
        d.NumeroDemandeur = p.Professeurs[0];
        remplir(d);
        return T<TXiDemandeReservation>()->AjouterArticle(d);
    }

    // Declared before requetes, whose initialiser calls T and therefore needs the planning to
    // exist.
    test::TPlanningGenere p = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    TRequetesAdministre* requetes = T<TRequetesAdministre>();
};

}  // namespace

TEST_F(RequetesAdministre, EachKindOfOwnerKeepsAUserCopy) {
    // The template is created here so that the test has a row of that table whose owner can be
    // changed.
    TypeModeleCours m;
    T<TXiModeleCours>()->InitialiserArticle(&m);
    m.Nom = "Modèle";
    const uint32_t modele = T<TXiModeleCours>()->AjouterArticle(m);
    ASSERT_FALSE(p.Calendriers.empty());
    // Row 1 is taken when the table has any rows; 0 marks an empty one. The assertion below then
    // stops the test before any case tries to change row 0.
    const uint32_t cursus = T<TXiCursus>()->NombreArticles() > 0 ? 1 : 0;
    const uint32_t famille = T<TXiFamille>()->NombreArticles() > 0 ? 1 : 0;
    const uint32_t module = T<TXiModule>()->NombreArticles() > 0 ? 1 : 0;
    ASSERT_TRUE(cursus && famille && module);

    // Each entry pairs the name shown on failure with a function that makes the given copy the
    // owner of one record.
    const std::pair<const char*, std::function<void(uint32_t)>> cas[] = {
        {"subject",
         [&](uint32_t n) {
             Changer<TXiMatiere, TypeMatiere>(p.Matieres[0], [n](auto& r) { r.Proprietaire = n; });
         }},
        {"resource",
         [&](uint32_t n) {
             Changer<TXiRessource, TypeRessource>(p.Salles[0], [n](auto& r) { r.Proprietaire = n; });
         }},
        {"student",
         [&](uint32_t n) {
             Changer<TXiEleve, TypeEleve>(p.Eleves[0], [n](auto& r) { r.Proprietaire = n; });
         }},
        {"course",
         [&](uint32_t n) { Changer<TXiCours, TypeCours>(p.Cours[0], [n](auto& r) { r.Proprietaire = n; }); }},
        {"calendar",
         [&](uint32_t n) {
             Changer<TXiCalendrier, TypeCalendrier>(p.Calendriers[0], [n](auto& r) { r.Proprietaire = n; });
         }},
        {"curriculum",
         [&](uint32_t n) { Changer<TXiCursus, TypeCursus>(cursus, [n](auto& r) { r.Proprietaire = n; }); }},
        {"family",
         [&](uint32_t n) {
             Changer<TXiFamille, TypeFamille>(famille, [n](auto& r) { r.Proprietaire = n; });
         }},
        {"template",
         [&](uint32_t n) {
             Changer<TXiModeleCours, TypeModeleCours>(modele, [n](auto& r) { r.ProprietaireModele = n; });
         }},
        {"module",
         [&](uint32_t n) { Changer<TXiModule, TypeModule>(module, [n](auto& r) { r.Proprietaire = n; }); }},
    };
    for (const auto& [nom, posseder] : cas) {
        SCOPED_TRACE(nom);
        // A new copy on each turn: copies from earlier turns remain owners, while this one must
        // first prove deletable, so the change can only come from the case at hand.
        const uint32_t n = CopieUtilisateur();
        EXPECT_TRUE(requetes->UtilisateurSupprimable(n));
        posseder(n);
        EXPECT_TRUE(requetes->UtilisateurProprietaire(n));
        // Owning and being cited are separate answers. Either one counts as a reference, and a
        // referenced copy cannot be deleted.
        EXPECT_FALSE(requetes->UtilisateurCite(n));
        EXPECT_TRUE(requetes->UtilisateurReference(n));
        EXPECT_FALSE(requetes->UtilisateurSupprimable(n));
        // The query that takes a genre along with the number must agree with the one for users.
        EXPECT_FALSE(requetes->AdministreSupprimable({TypeGenreAdministre::User, n}));
    }
}

TEST_F(RequetesAdministre, EachKindOfCitationKeepsAUserCopy) {
    const auto parUtilisateur = TypeDemandeurDemandeReservation::ddrUtilisateur;
    const std::pair<const char*, std::function<void(uint32_t)>> cas[] = {
        {"course modified",
         [&](uint32_t n) {
             Changer<TXiCours, TypeCours>(p.Cours[1], [n](auto& r) {
                 // The genre is set along with the number, because the number alone does not say
                 // whether it belongs to a user or to a resource.
                 r.GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;
                 r.DernierModifiant = n;
             });
         }},
        {"course created",
         [&](uint32_t n) {
             Changer<TXiCours, TypeCours>(p.Cours[2], [n](auto& r) {
                 r.GenreCreateur = TypeGenreModifiant::dmUtilisateur;
                 r.Createur = n;
             });
         }},
        {"request processed", [&](uint32_t n) { Demande([n](auto& d) { d.TraiteePar = n; }); }},
        {"request made",
         [&](uint32_t n) {
             // Genre and number are replaced together: the teacher's number set by Demande gives
             // way to that of the copy.
             Demande([&](auto& d) {
                 d.GenreDemandeur = parUtilisateur;
                 d.NumeroDemandeur = n;
             });
         }},
        {"request forwarded", [&](uint32_t n) { Demande([n](auto& d) { d.TransfererPar = n; }); }},
        {"request received",
         [&](uint32_t n) {
             // The request is added while this record is being built, and its number goes straight
             // into it. The copy appears only as recipient, not in the request itself.
             TypeRelationDemandeReservationDestinataire r{
                 0, Demande([](auto&) {}), {TypeGenreAdministre::User, n}};
             T<TXiRelationDemandeReservationDestinataire>()->AjouterArticle(r);
         }},
    };
    for (const auto& [nom, citer] : cas) {
        SCOPED_TRACE(nom);
        const uint32_t n = CopieUtilisateur();
        EXPECT_TRUE(requetes->UtilisateurSupprimable(n));
        citer(n);
        EXPECT_TRUE(requetes->UtilisateurCite(n));
        // The mirror of the ownership test: a citation keeps the copy without making it an owner.
        EXPECT_FALSE(requetes->UtilisateurProprietaire(n));
        EXPECT_FALSE(requetes->UtilisateurSupprimable(n));
    }
    // A resource as modifier or creator does not cite the copy of the same number.
    const uint32_t n = CopieUtilisateur();
    // A course the cases above did not touch, so no earlier user citation is overwritten.
    Changer<TXiCours, TypeCours>(p.Cours[3], [n](auto& r) {
        r.GenreDernierModifiant = TypeGenreModifiant::dmRessource;
        r.DernierModifiant = n;
    });
    EXPECT_FALSE(requetes->UtilisateurCite(n));
}

TEST_F(RequetesAdministre, AGroupCopyIsKeptByAMemberOrByARequestItReceives) {
    const uint32_t g = CopieGroupe();
    EXPECT_TRUE(requetes->GroupeSupprimable(g));
    EXPECT_TRUE(requetes->AdministreSupprimable({TypeGenreAdministre::Grp, g}));

    // A member alone keeps it, though nothing names the group.
    const uint32_t membre = CopieUtilisateur(g);
    // The two queries part here: a member does not count as a reference to the group, but deletion
    // looks at members as well.
    EXPECT_FALSE(requetes->GroupeReference(g));
    EXPECT_FALSE(requetes->GroupeSupprimable(g));
    T<TXiCopieUtilisateur>()->SupprimerArticle(membre);
    // Removing the only member makes the group deletable again, so nothing else was keeping it.
    EXPECT_TRUE(requetes->GroupeSupprimable(g));

    // A request it receives; the same number as a user recipient does not count.
    TypeRelationDemandeReservationDestinataire commeUtilisateur{
        0, Demande([](auto&) {}), {TypeGenreAdministre::User, g}};
    T<TXiRelationDemandeReservationDestinataire>()->AjouterArticle(commeUtilisateur);
    // Recipients are matched on genre and number together; a user numbered g is not the group g.
    EXPECT_FALSE(requetes->GroupeDestinataire(g));
    TypeRelationDemandeReservationDestinataire r{0, Demande([](auto&) {}), {TypeGenreAdministre::Grp, g}};
    T<TXiRelationDemandeReservationDestinataire>()->AjouterArticle(r);
    EXPECT_TRUE(requetes->GroupeDestinataire(g));
    // Unlike a member, a received request does count as a reference to the group.
    EXPECT_TRUE(requetes->GroupeReference(g));
    EXPECT_FALSE(requetes->GroupeSupprimable(g));
    EXPECT_FALSE(requetes->AdministreSupprimable({TypeGenreAdministre::Grp, g}));
}
