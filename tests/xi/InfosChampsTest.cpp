/*
 * Checks the run-time description of a record's fields and what is built on it. The ORV_RECORD
 * declarations feed the TInfosChamps that a TXiTypee table returns, and field names are resolved
 * there for printing, for comparator keys, for index creation, for boolean filters and for finding
 * an index by its fields. The expected number lists rely on insertion order, since articles are
 * numbered from 1 as they go in. Tables are local to a test, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "xi/ComparaisonsIndex.h"
#include "xi/IndexComparaison.h"
#include "xi/XiType.h"

using namespace orv;

namespace {

enum class TGenreEssai : uint8_t { V1, V2, V3 };
ORV_ENUMERATION(TGenreEssai, "V1", "V2", "V3");

struct TSousEssai {
    int32_t b;
    uint16_t c;
    auto operator<=>(const TSousEssai&) const = default;
};
ORV_RECORD(TSousEssai, ORV_CHAMP(b), ORV_CHAMP(c));

struct TypeEssaiChamps {
    uint32_t NumeroPays;
    TSousEssai a;
    TTableauEnum<TGenreEssai, int32_t> t;
    bool Actif;
    double Date;
    TGenreEssai Genre;
    // Gives the record a field that is described and listed like the others yet refused as a key,
    // which the creation error test relies on.
    const TClasse* Classe;  // no order
};
ORV_RECORD(TypeEssaiChamps, ORV_CHAMP(NumeroPays), ORV_CHAMP(a), ORV_CHAMP(t), ORV_CHAMP(Actif),
           ORV_CHAMP(Date), ORV_CHAMP(Genre), ORV_CHAMP(Classe));

using TXiEssaiChamps = TXiTypee<TypeEssaiChamps>;

TypeEssaiChamps Essai(uint32_t pays, double date = 0, bool actif = false, int32_t b = 0) {
    // Value initialization zeroes what the parameters leave out (a.c, t, Genre and Classe), so two
    // records built here differ only by the arguments.
    TypeEssaiChamps e{};
    e.NumeroPays = pays;
    e.Date = date;
    e.Actif = actif;
    e.a.b = b;
    return e;
}

std::vector<QString> Noms(const std::vector<const TInfoChamp*>& champs) {
    std::vector<QString> r;
    for (const TInfoChamp* c : champs) r.push_back(c ? c->FNomChamp : QStringLiteral("(nil)"));
    return r;
}

}  // namespace

TEST(InfosChamps, NestedRecordsAndEnumerationArraysGiveOneFieldEachAtTheirPositions) {
    TXiEssaiChamps xi;
    const TInfosChamps* infos = xi.GetInfosChamps();
    ASSERT_NE(infos, nullptr);
    // A parent comes right before its parts, which makes twelve entries for seven declared fields.
    // StrContenu follows the same positions, so t[V3] is entry 7 in both.
    EXPECT_EQ(Noms(infos->GetListeChamps()),
              (std::vector<QString>{"NumeroPays", "a", "a.b", "a.c", "t", "t[V1]", "t[V2]", "t[V3]", "Actif",
                                    "Date", "Genre", "Classe"}));
    const auto* t = infos->GetInfoChamp(u"t");
    EXPECT_EQ(t->FOffset, int32_t(offsetof(TypeEssaiChamps, t)));
    EXPECT_EQ(t->FValeursEnum, (QStringList{"V1", "V2", "V3"}));
    for (int j = 0; j < 3; ++j) {
        const auto* e = infos->GetInfoChamp(QStringLiteral("t[V%1]").arg(j + 1));
        EXPECT_EQ(e->FOffset, t->FOffset + 4 * j);
        EXPECT_EQ(e->FSize, 4);
        EXPECT_EQ(e->FParent, t);
    }
    // Offsets of nested fields count from the start of the outer record, not of their parent: with
    // a at 4 and c at 4 inside it, a.c is at 8.
    EXPECT_EQ(infos->GetInfoChamp(u"a.c")->FOffset,
              int32_t(offsetof(TypeEssaiChamps, a) + offsetof(TSousEssai, c)));
    EXPECT_EQ(infos->GetInfoChamp(u"a.c")->FParent, infos->GetInfoChamp(u"a"));
    EXPECT_EQ(infos->GetInfoChamp(u"Date")->ToString(),
              QStringLiteral("Date @%1 : tkFloat").arg(offsetof(TypeEssaiChamps, Date)));
    EXPECT_EQ(infos->GetInfoChamp(u"numeropays"), infos->GetInfoChamp(u"NumeroPays"));
    EXPECT_EQ(infos->GetInfoChamp(u"inconnu"), nullptr);
    EXPECT_EQ(TInfosChamps::GetInfoChamp(nullptr, u"a"), nullptr);
    EXPECT_EQ(Noms(infos->GetChamps(u"t[*]")), (std::vector<QString>{"t[V1]", "t[V2]", "t[V3]"}));
    // The [*] form expands arrays only: a record or an unknown name gives an empty list, while an
    // unknown plain name gives one null entry.
    EXPECT_TRUE(infos->GetChamps(u"a[*]").empty());
    EXPECT_TRUE(infos->GetChamps(u"x[*]").empty());
    EXPECT_EQ(Noms(infos->GetChamps(u"ACTIF")), (std::vector<QString>{"Actif"}));
    EXPECT_EQ(Noms(infos->GetChamps(u"x")), (std::vector<QString>{"(nil)"}));
}

TEST(InfosChamps, ContentsPrintAndCompareFieldByField) {
    TXiEssaiChamps xi;
    const TInfosChamps* infos = xi.GetInfosChamps();
    TypeEssaiChamps r1 = Essai(7, 2.5, true, -3), r2 = r1;
    r1.Genre = TGenreEssai::V2;
    r1.t[TGenreEssai::V3] = 9;
    r2.t[TGenreEssai::V3] = 8;
    const QStringList textes = infos->StrContenu(&r1, true);
    EXPECT_EQ(textes[0], u"NumeroPays:7");
    EXPECT_EQ(textes[2], u"a.b:-3");
    EXPECT_EQ(textes[7], u"t[V3]:9");
    EXPECT_EQ(textes[8], u"Actif:True");
    EXPECT_EQ(textes[10], u"Genre:V2");
    // r2 was copied before Genre and t changed, so only those differ. The array is reported along
    // with its differing element, 9 against 8, parent first.
    EXPECT_EQ(Noms(infos->CompareContenus(&r1, &r2)), (std::vector<QString>{"t", "t[V3]", "Genre"}));
}

TEST(ComparateurChamps, SortsByNameAscendingThenDateDescendingAndPrintsItsKey) {
    TXiEssaiChamps xi;
    TComparateurChamps c;
    c.CreerDepuisChamps({"NumeroPays", "!Date"}, xi.GetInfosChamps());
    EXPECT_EQ(c.ToString(), u"[NumeroPays, !Date]");
    const TypeEssaiChamps a = Essai(1, 5), b = Essai(1, 9), d = Essai(2, 1);
    // Level 0 compares the whole key and level n its first n fields. NumeroPays ties at 1, then
    // the descending date puts 5 after 9, hence 1.
    EXPECT_EQ(c.ComparerArticles(&a, &b, 0), 1);  // later date first
    EXPECT_EQ(c.ComparerArticles(&b, &a, 0), -1);
    EXPECT_EQ(c.ComparerArticles(&a, &d, 0), -1);
    EXPECT_EQ(c.ComparerArticles(&a, &b, 1), 0);  // level 1 ignores the date
    EXPECT_EQ(Noms(c.CompareContenus_(&a, &d)), (std::vector<QString>{"NumeroPays", "Date"}));

    auto* index = xi.CreerIndex(false, {"NumeroPays", "!Date"});
    EXPECT_EQ(index->ToString(), u"TIndexComparaison [NumeroPays, !Date]");
    xi.Inserer(a);
    xi.Inserer(d);
    xi.Inserer(b);
    // Articles are numbered 1 for a, 2 for d and 3 for b. Within NumeroPays 1, date 9 precedes
    // date 5, and NumeroPays 2 closes the list.
    EXPECT_EQ(index->ListeNumeros(), (std::vector<uint32_t>{3, 1, 2}));
}

TEST(ComparateurChamps, CreationErrorsNameTheFieldAndCreateNoIndex) {
    struct Cas {
        const char* nom;
        QString message;
    } cas[] = {
        {"Inconnu",
         u"Erreur lors de la création de l'index : Champ \"Inconnu\" inexistant ou infos RTTI non "
         u"renseignées ! : "_qs},
        {"!a.z",
         u"Erreur lors de la création de l'index : Champ \"a.z\" inexistant ou infos RTTI non "
         u"renseignées ! : "_qs},
        {"Classe", u"Erreur lors de la création de l'index : par de comparateur pour le champ \"Classe\""_qs},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        TXiEssaiChamps xi;
        try {
            // A valid field precedes the bad one, so the failure must be caught past the first
            // name. The message quotes the field without its !, as a.z for !a.z.
            xi.CreerIndex(true, {"NumeroPays", QString::fromLatin1(k.nom)});
            FAIL() << "no exception";
        } catch (const EExceptionErreurCreationIndex& e) {
            EXPECT_EQ(e.Message(), k.message);
        }
        EXPECT_EQ(xi.NombreHooks(), 0);
        TComparateurChamps c;
        EXPECT_THROW(c.CreerDepuisChamps({QString::fromLatin1(k.nom)}, xi.GetInfosChamps()),
                     EExceptionErreurCreationIndex);
        EXPECT_EQ(c.NbChamps(), 0);
    }
}

// A key from field names and the same key declared in code give the same order.
TEST(ComparateurChamps, AgreesWithTheKeyResolvedAtCompileTimeOnEveryOrder) {
    using CleCompilee = TCle<Desc<&TypeEssaiChamps::Actif>, Champ<&TypeEssaiChamps::t>,
                             Champ<&TypeEssaiChamps::a>, Desc<&TypeEssaiChamps::Date>,
                             Champ<&TypeEssaiChamps::Genre>, Champ<&TypeEssaiChamps::NumeroPays>>;
    const QStringList noms{"!Actif", "t", "a", "!Date", "Genre", "NumeroPays"};
    TXiEssaiChamps xi;
    auto* parNoms = xi.CreerIndex(false, noms);
    auto* compile = xi.CreerIndex<CleCompilee>(false);
    uint64_t g = 12345;
    auto hasard = [&g](uint32_t n) {
        // Linear congruential step modulo 2^64. The low bits of such a generator repeat quickly,
        // so the draw uses the top 31 bits. The fixed seed gives the same records at every run.
        g = g * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(g >> 33) % n;
    };
    std::vector<TypeEssaiChamps> records;
    // Few values per field create ties on the leading fields, so that later ones get to decide.
    // Negative numbers and both ends of uint16_t would expose a comparison with the wrong sign or
    // width.
    for (int i = 0; i < 600; ++i) {
        TypeEssaiChamps e{};
        e.Actif = hasard(2);
        for (int j = 0; j < 3; ++j) e.t.Valeurs[j] = int32_t(hasard(3)) - 1;
        e.a.b = int32_t(hasard(3)) - 1;
        e.a.c = uint16_t(hasard(2) * 65535);
        e.Date = (double(hasard(5)) - 2) / 4;
        e.Genre = TGenreEssai(hasard(3));
        e.NumeroPays = hasard(4);
        records.push_back(e);
        xi.Inserer(e);
    }
    EXPECT_EQ(parNoms->ListeNumeros(), compile->ListeNumeros());
    const TComparateurChamps* c = parNoms->ComparateurChamps();
    // Neighbouring records are compared at every level, from 0 for the whole key up to 6, its
    // number of fields. The key search further down uses level 3, so it matches on Actif, t and a
    // only.
    for (size_t i = 0; i + 1 < records.size(); ++i)
        for (int32_t niveau = 0; niveau <= 6; ++niveau)
            ASSERT_EQ(c->ComparerArticles(&records[i], &records[i + 1], niveau),
                      CleCompilee::Comparer(records[i], records[i + 1], niveau))
                << i << " niveau " << niveau;
    // Both indexes find the same keys.
    for (const TypeEssaiChamps& e : records)
        ASSERT_EQ(parNoms->ListeNumerosCle(e, 3), compile->ListeNumerosCle(e, 3));
}

TEST(ComparateurChamps, SubFieldsAndArrayElementsAreKeysOfTheirOwn) {
    TXiEssaiChamps xi;
    auto* index = xi.CreerIndex(false, {"!t[V2]", "a.b"});
    TypeEssaiChamps e1 = Essai(1, 0, false, 5), e2 = Essai(2, 0, false, 4), e3 = Essai(3, 0, false, 6);
    e1.t[TGenreEssai::V2] = 1;
    e2.t[TGenreEssai::V2] = 1;
    e3.t[TGenreEssai::V2] = 2;
    xi.Inserer(e1);
    xi.Inserer(e2);
    xi.Inserer(e3);
    EXPECT_EQ(index->ListeNumeros(), (std::vector<uint32_t>{3, 2, 1}));
}

TEST(DeclIndexParChampBooleen, ByNameKeepsTheArticlesWhoseFieldHasTheAcceptedValue) {
    TXiEssaiChamps xi;
    std::unique_ptr<TObjetIndex> filtre;
    // The call returns the declaration and fills filtre with the object that goes with it; both
    // must go to the same CreerIndex, which takes the filter over.
    const auto declVrai = DeclIndexParChampBooleen(&xi, u"actif", false, filtre);
    auto* vrais = xi.CreerIndex({"NumeroPays"}, declVrai, std::move(filtre));
    const auto declFaux = DeclIndexParChampBooleen(&xi, u"!Actif", true, filtre);
    auto* faux = xi.CreerIndex({"NumeroPays"}, declFaux, std::move(filtre));
    const auto sansFiltre = DeclIndexParChampBooleen(&xi, u"", true, filtre);
    EXPECT_EQ(filtre, nullptr);
    EXPECT_EQ(sansFiltre.Routine, &TAuxDeclIndex::DeclIndexUnique);
    xi.Inserer(Essai(3, 0, true));
    xi.Inserer(Essai(1, 0, false));
    xi.Inserer(Essai(2, 0, true));
    EXPECT_EQ(vrais->ListeNumeros(), (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(faux->ListeNumeros(), (std::vector<uint32_t>{2}));
    // The False side is unique.
    EXPECT_EQ(xi.Inserer(Essai(1, 0, false)), 0u);
    // Turning Actif off moves article 1 from one index to the other, where its NumeroPays 3 places
    // it after article 2.
    EXPECT_TRUE(xi.Modifier(1, Essai(3, 0, false)));
    EXPECT_EQ(vrais->ListeNumeros(), (std::vector<uint32_t>{3}));
    EXPECT_EQ(faux->ListeNumeros(), (std::vector<uint32_t>{2, 1}));
    for (const char16_t* nom : {u"Inconnu", u"Date"}) {
        try {
            DeclIndexParChampBooleen(&xi, nom, false, filtre);
            ADD_FAILURE() << "no exception";
        } catch (const EExceptionErreurCreationIndex& e) {
            EXPECT_TRUE(e.Message().contains(u'"' + QString::fromUtf16(nom) + u'"'))
                << e.Message().toStdString();
        }
    }
}

TEST(ChercherIndexSurChamps, PrefersAUniqueUnfilteredIndexOnTheLeadingFieldsInAnyOrder) {
    TXiEssaiChamps xi;
    std::unique_ptr<TObjetIndex> filtre;
    const auto decl = DeclIndexParChampBooleen(&xi, u"Actif", false, filtre);
    auto* filtre1 = xi.CreerIndex({"NumeroPays"}, decl, std::move(filtre));
    auto* nonUnique = xi.CreerIndex(false, {"Date", "NumeroPays", "Genre"});
    auto* unique = xi.CreerIndex(true, {"numeropays", "Date"});
    auto* compile = xi.CreerIndex<TCle<Champ<&TypeEssaiChamps::Genre>>>(false);
    const TInfosChamps* infos = xi.GetInfosChamps();
    const TInfoChamp* pays = infos->GetInfoChamp(u"NumeroPays");
    const TInfoChamp* date = infos->GetInfoChamp(u"Date");
    const TInfoChamp* genre = infos->GetInfoChamp(u"Genre");
    (void)filtre1;
    // Two unfiltered keys start with these fields, nonUnique having them in the reverse order; the
    // unique one wins.
    EXPECT_EQ(ChercherIndexSurChamps(&xi, {pays, date}), unique);
    EXPECT_EQ(ChercherIndexSurChamps(&xi, {date}), nonUnique);
    // The filtered index also starts with NumeroPays and was created first, but it holds only some
    // of the articles, so it is passed over.
    EXPECT_EQ(ChercherIndexSurChamps(&xi, {pays}), unique);
    EXPECT_EQ(ChercherIndexSurChamps(&xi, {genre}), compile);
    EXPECT_EQ(ChercherIndexSurChamps(&xi, {infos->GetInfoChamp(u"Actif")}), nullptr);
}

TEST(DbgXi, DumpsFieldNamesAndArticlesAsDecodableBlocks) {
    TXiEssaiChamps xi;
    xi.Inserer(Essai(4));
    xi.Inserer(Essai(5));
    xi.Supprimer(1);
    TDbgXi dbg;
    const QByteArray noms = dbg.NomsChamps(&xi);
    ASSERT_GE(noms.size(), 8);
    EXPECT_EQ(uint8_t(noms[0]), 0xEF);
    EXPECT_EQ(uint8_t(noms[3]), 0xDE);
    const QStringList n = TDebugStream::Decoder(noms.constData() + 8, int32_t(noms.size() - 8));
    EXPECT_EQ(n.first(), QStringLiteral("NumeroPays @0 : tkInteger"));
    EXPECT_FALSE(n.contains(QStringLiteral("a @4 : tkRecord")));  // shown through a.b and a.c
    // Article 1 is gone, so position 1 is article 2 with NumeroPays 5. The article's number comes
    // ahead of the field texts.
    const QByteArray contenu = dbg.ContenuArticles(&xi, nullptr, 1, 1);
    const QStringList c = TDebugStream::Decoder(contenu.constData() + 8, int32_t(contenu.size() - 8));
    EXPECT_EQ(c[0], u"2");
    EXPECT_EQ(c[1], u"5");
    EXPECT_EQ(c.size(), n.size() + 1);
    EXPECT_TRUE(dbg.ContenuArticles(&xi, nullptr, 0, 1).isEmpty());
    // A count running past the end stops the decoding.
    const char tronque[] = {3, 0, 0, 0, 'a', 'b', 'c', 9, 0, 0, 0, 'x'};
    // Each block is a four-byte length, low byte first, then its characters. The first gives abc;
    // the second announces 9 with one byte left, so nothing of it is returned.
    EXPECT_EQ(TDebugStream::Decoder(tronque, int32_t(sizeof tronque)), QStringList{"abc"});
}
