// Whether a place, a country or a province is still used: each kind of use alone makes
// it used, and nothing else does.
#include <gtest/gtest.h>

#include <functional>

#include "model/queries/RequetesLieux.h"
#include "support/BaseReferences.h"
#include "support/FabriqueRessources.h"

using namespace orv;

namespace {

// A base with one country, one place in another country and one province, none used.
struct BaseLieux {
    // The countries are added before the place, because the place stores the number of its
    // country. As a result Belgique is in use from the start, while the France row is not.
    BaseLieux() {
        TypePays fr{0, "FR", "France", "française"}, be{0, "BE", "Belgique", "belge"};
        france = b.Table<TXiPays>()->AjouterArticle(fr);
        belgique = b.Table<TXiPays>()->AjouterArticle(be);
        TypeLieu l{0, belgique, "Liège"};
        liege = b.Table<TXiLieu>()->AjouterArticle(l);
        TypeProvince p{0, "Wallonie"};
        province = b.Table<TXiProvince>()->AjouterArticle(p);
    }
    // Adds a student with the table's defaults and a name, and lets the callback fill in the one
    // field under test. Whatever else refers to a place or country must stay unset, or a case
    // would hold two uses at once.
    template <class F>
    void Eleve(F&& remplir) {
        TypeEleve e;
        b.Table<TXiEleve>()->InitialiserArticle(&e);
        e.Nom = "Dupont";
        remplir(e);
        b.Table<TXiEleve>()->AjouterArticle(e);
    }
    void AdresseEleve(const TypeAdresse& a) {
        Eleve([&](TypeEleve& e) { e.Adresse = a; });
    }
    void AdresseResponsable(const TypeAdresse& a) {
        TypeResponsable r;
        r.Nom = "Martin";
        r.Adresse = a;
        b.Table<TXiResponsable>()->AjouterArticle(r);
    }
    // A teacher stands for the resources here. The row is initialised for its kind before the
    // address is set.
    void AdresseRessource(const TypeAdresse& a) {
        TypeRessource r;
        b.Table<TXiRessource>()->InitialiserArticleDeGenre(r, TypeGenreRessource::Professeur);
        r.Nom = "Durand";
        r.Adresse = a;
        b.Table<TXiRessource>()->AjouterArticle(r);
    }
    // This and the next two helpers fill a single field of an otherwise default address, so a
    // town, a country and a province are each tested alone.
    TypeAdresse Ville(uint32_t lieu) const {
        TypeAdresse a;
        a.Ville = lieu;
        return a;
    }
    TypeAdresse Pays(uint32_t pays) const {
        TypeAdresse a;
        a.NumeroPays = pays;
        return a;
    }
    TypeAdresse Province(uint32_t p) const {
        TypeAdresse a;
        a.NumeroProvince = p;
        return a;
    }

    // Declared with its initialiser, so the base and the three named queries exist before the
    // constructor body adds the rows.
    test::TBaseReferences b{{"TRequetesLieu", "TRequetesPays", "TRequetesProvince"}};
    uint32_t france = 0, belgique = 0, liege = 0, province = 0;
};

// One way of using a row. The action receives the base when it is run, so the same table of cases
// can be applied to a new base each time. The label also tells the tests which case expects
// "unused".
struct Usage {
    const char* quoi;
    std::function<void(BaseLieux&)> utiliser;
};

}  // namespace

TEST(RequetesLieux, APlaceIsUnusedUntilAStudentIsBornOrLivesThereOrAGuardianOrResourceLivesThere) {
    const Usage usages[] = {
        {"nothing", [](BaseLieux&) {}},
        {"a student's birthplace",
         [](BaseLieux& x) { x.Eleve([&](TypeEleve& e) { e.InfoNaissance.NumeroLieu = x.liege; }); }},
        {"a student's town", [](BaseLieux& x) { x.AdresseEleve(x.Ville(x.liege)); }},
        {"a guardian's town", [](BaseLieux& x) { x.AdresseResponsable(x.Ville(x.liege)); }},
        {"a resource's town", [](BaseLieux& x) { x.AdresseRessource(x.Ville(x.liege)); }},
    };
    for (const Usage& u : usages) {
        SCOPED_TRACE(u.quoi);
        // A new base for each case: a use left over from the previous one would hide a kind of use
        // the query misses.
        BaseLieux x;
        u.utiliser(x);
        // The string_view makes this a comparison of the text. Two bare character pointers would
        // be compared by address.
        const bool inutilise = u.quoi == std::string_view("nothing");
        EXPECT_EQ(x.b.Base->ObjetRequis<TRequetesLieu>()->LieuInutilise(x.liege), inutilise);
        // The table keeps a used place whatever the query says.
        if (!inutilise) {
            // Deletion is tried only on used places, and each of the four uses must be enough to
            // block it.
            EXPECT_THROW(x.b.Table<TXiLieu>()->SupprimerArticle(x.liege),
                         EExceptionReferencementArticleSurSuppression);
        }
    }
}

// A country has one more kind of use than a place: a row of the place table can hold it, without
// any person involved.
TEST(RequetesLieux, ACountryIsUsedByANationalityAnAddressOrAPlace) {
    const Usage usages[] = {
        {"nothing", [](BaseLieux&) {}},
        {"a student's nationality",
         [](BaseLieux& x) { x.Eleve([&](TypeEleve& e) { e.InfoNaissance.Nationalite = x.france; }); }},
        {"a student's country", [](BaseLieux& x) { x.AdresseEleve(x.Pays(x.france)); }},
        {"a guardian's country", [](BaseLieux& x) { x.AdresseResponsable(x.Pays(x.france)); }},
        {"a resource's country", [](BaseLieux& x) { x.AdresseRessource(x.Pays(x.france)); }},
        {"a place in it",
         [](BaseLieux& x) {
             // Liège belongs to the other country, so a second place is needed to put France in
             // use.
             TypeLieu l{0, x.france, "Lyon"};
             x.b.Table<TXiLieu>()->AjouterArticle(l);
         }},
    };
    for (const Usage& u : usages) {
        SCOPED_TRACE(u.quoi);
        BaseLieux x;
        u.utiliser(x);
        // Only the case that does nothing may report the country as unused.
        EXPECT_EQ(x.b.Base->ObjetRequis<TRequetesPays>()->PaysInutilise(x.france),
                  u.quoi == std::string_view("nothing"));
        // Belgique holds Liège throughout.
        EXPECT_FALSE(x.b.Base->ObjetRequis<TRequetesPays>()->PaysInutilise(x.belgique));
    }
}

// A province is held by addresses alone, so there are three uses and none of them comes from birth
// details.
TEST(RequetesLieux, AProvinceIsUsedByAStudentsAGuardiansOrAResourcesAddress) {
    const Usage usages[] = {
        {"nothing", [](BaseLieux&) {}},
        {"a student's province", [](BaseLieux& x) { x.AdresseEleve(x.Province(x.province)); }},
        {"a guardian's province", [](BaseLieux& x) { x.AdresseResponsable(x.Province(x.province)); }},
        {"a resource's province", [](BaseLieux& x) { x.AdresseRessource(x.Province(x.province)); }},
    };
    for (const Usage& u : usages) {
        SCOPED_TRACE(u.quoi);
        // Again a new base for each case, so each address has to make the province used by itself.
        BaseLieux x;
        u.utiliser(x);
        EXPECT_EQ(x.b.Base->ObjetRequis<TRequetesProvince>()->ProvinceInutilisee(x.province),
                  u.quoi == std::string_view("nothing"));
    }
}
