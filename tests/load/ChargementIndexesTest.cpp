#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "load/ChargementIndexes.h"
#include "load/ChargeurTable.h"
#include "xi/IndexComparaison.h"
#include "xi/XiType.h"

using namespace orv;

namespace {

struct TypePersonneCharg {
    QString Nom;
    QString Prenom;
    double Naissance = 0;
    int32_t Rang = 0;
};
ORV_RECORD(TypePersonneCharg, ORV_CHAMP(Nom), ORV_CHAMP(Prenom), ORV_CHAMP(Naissance), ORV_CHAMP(Rang));

using TXiPersonnesCharg = TXiTypee<TypePersonneCharg>;

// Names that tie on their sort prefixes or differ only by case, accents, full stops
// and hyphens; every one with several birth dates, so that many entries tie on the
// text fields and the fields after them decide.
std::vector<TypePersonneCharg> PersonnesDifficiles(bool horsLatin) {
    const std::vector<QString> noms{u"Dupont-Durand"_qs, u"DUPONT DURAND"_qs,
                                    u"Dupont.Durand"_qs, u"Dupontdurand"_qs,
                                    u"Dupont-Durant"_qs, u"Lefèvre"_qs,
                                    u"Lefevre"_qs,       u"Le Fèvre"_qs,
                                    u"Lefébvre"_qs,      u"Ébrard"_qs,
                                    u"Ebrard"_qs,        u"O'Neil"_qs,
                                    u"Oneil"_qs,         u""_qs};
    const std::vector<QString> prenoms{u"Jean-Marie"_qs, u"jean marie"_qs, u"Jean.Marie"_qs, u"Élodie"_qs,
                                       u"Elodie"_qs};
    const std::vector<double> dates{-1.5, 0, 38000, 38000.5, 41234};
    std::vector<TypePersonneCharg> r;
    for (const QString& n : noms)
        for (const QString& p : prenoms)
            for (double d : dates) r.push_back({n, p, d, int32_t(r.size() % 7) - 3});
    if (horsLatin) {
        // Letters the collation expands or weighs outside Latin-1.
        for (const QString& n : {u"Æsir"_qs, u"Straße"_qs, u"Strasse"_qs, u"Ωmega"_qs})
            for (double d : dates) r.push_back({n, u"Øyvind"_qs, d, 0});
    }
    return r;
}

// The order, and whether every record went in, of the index built by a load and of the
// same index built by a search at each creation, from the same records in the same order.
struct TResultatCharg {
    std::vector<TypePersonneCharg> Ordre;
    bool SansDoublon = true;
};

std::vector<TypePersonneCharg> OrdreIndexCharg(TXiPersonnesCharg& xi,
                                               TIndexComparaison<TypePersonneCharg>* index) {
    std::vector<TypePersonneCharg> r;
    std::vector<uint32_t> numeros;
    index->ListeNumeros(numeros);
    for (uint32_t n : numeros) r.push_back(*xi.GetPointeurArticleExistant(n));
    return r;
}

TResultatCharg ParChargement(const std::vector<TypePersonneCharg>& personnes, const QStringList& cle) {
    TXiPersonnesCharg xi;
    auto* index = xi.CreerIndex(true, cle);
    TResultatCharg r;
    {
        TChargementIndexes chargement(&xi);
        for (const TypePersonneCharg& p : personnes) xi.Inserer(p);
        r.SansDoublon = chargement.Terminer();
    }
    r.Ordre = OrdreIndexCharg(xi, index);
    return r;
}

TResultatCharg ParRecherche(const std::vector<TypePersonneCharg>& personnes, const QStringList& cle) {
    TXiPersonnesCharg xi;
    auto* index = xi.CreerIndex(true, cle);
    TResultatCharg r;
    for (const TypePersonneCharg& p : personnes)
        if (xi.Inserer(p) == 0) r.SansDoublon = false;
    r.Ordre = OrdreIndexCharg(xi, index);
    return r;
}

QString TexteCharg(const std::vector<TypePersonneCharg>& ordre) {
    QStringList l;
    for (const TypePersonneCharg& p : ordre)
        l << p.Nom + u'|' + p.Prenom + u'|' + QString::number(p.Naissance) + u'|' + QString::number(p.Rang);
    return l.join(u'\n');
}

}  // namespace

// The sort at the end of a load gives the order and the repeated-key verdict of a search
// at each creation, whatever the key fields and texts.
TEST(ChargementIndexes, TheSortAtTheEndAgreesWithTheIndexComparison) {
    struct Cas {
        const char* nom;
        QStringList cle;
        bool horsLatin;
        std::vector<TypePersonneCharg> ajouts;
        bool doublon;  // two keys equal under the comparison
    } cas[] = {
        {"nom prénom date", {"Nom", "Prenom", "Naissance"}, false, {}, false},
        {"textes hors latin", {"Nom", "Prenom", "Naissance"}, true, {}, false},
        {"date descendante", {"Nom", "Prenom", "!Naissance"}, false, {}, false},
        {"entier signé", {"Nom", "Rang", "Naissance", "Prenom"}, false, {}, false},
        {"vrai doublon",
         {"Nom", "Prenom", "Naissance"},
         false,
         {{u"Oneil"_qs, u"Elodie"_qs, 38000.5, 9}},
         true},
        {"casse seule", {"Nom", "Prenom", "Naissance"}, true, {{u"LEFÈVRE"_qs, u"élodie"_qs, 0, 9}}, true},
        {"égaux sans la date", {"Nom", "Prenom"}, false, {}, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        std::vector<TypePersonneCharg> personnes = PersonnesDifficiles(k.horsLatin);
        personnes.insert(personnes.end(), k.ajouts.begin(), k.ajouts.end());
        std::mt19937 hasard(36);
        std::shuffle(personnes.begin(), personnes.end(), hasard);
        const TResultatCharg attendu = ParRecherche(personnes, k.cle);
        const TResultatCharg charge = ParChargement(personnes, k.cle);
        EXPECT_EQ(attendu.SansDoublon, !k.doublon);
        EXPECT_EQ(charge.SansDoublon, attendu.SansDoublon);
        if (attendu.SansDoublon) {
            EXPECT_EQ(TexteCharg(charge.Ordre), TexteCharg(attendu.Ordre));
        }
    }
}

// Long texts alike over their first ten characters, as generated logins are, under a key
// declared in code and one built from field names: the load gives the order and the
// repeated-key verdict of a search at each creation.
TEST(ChargementIndexes, LongTextsAlikeOverTheirPrefixSortAsASearchPlacesThem) {
    using TCleIdentite = TCle<Champ<&TypePersonneCharg::Nom>, Champ<&TypePersonneCharg::Rang>>;
    const std::vector<QString> noms{u"jean-marie.dupont"_qs,
                                    u"jean-marie.dupond"_qs,
                                    u"Jean-Marie.Dupont2"_qs,
                                    u"jean-marie.dupont-durand"_qs,
                                    u"jean-marie.dupont durand"_qs,
                                    u"jean-marie.dupönt"_qs,
                                    u"jean-marie.dupont'"_qs,
                                    u"jean-marie.d"_qs,
                                    u"jean-marie"_qs,
                                    u"jean-mari"_qs,
                                    u"jean-marie.dupœnt"_qs,
                                    u"jean-marie.dupont.α"_qs};
    struct Cas {
        const char* nom;
        bool doublon;
    } cas[] = {{"sans doublon", false}, {"doublon au-delà du préfixe", true}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        std::vector<TypePersonneCharg> personnes;
        for (const QString& n : noms)
            for (int32_t rang = 0; rang < 3; ++rang) personnes.push_back({n, {}, 0, rang});
        if (k.doublon) personnes.push_back({u"JEAN-MARIE.DUPONT-DURAND"_qs, {}, 0, 1});
        std::mt19937 hasard(37);
        std::shuffle(personnes.begin(), personnes.end(), hasard);
        for (const bool compilee : {true, false}) {
            SCOPED_TRACE(compilee ? "clé déclarée" : "clé par noms");
            auto construire = [&](bool charger) {
                TXiPersonnesCharg xi;
                TIndexComparaison_* index =
                    compilee ? static_cast<TIndexComparaison_*>(xi.CreerIndex<TCleIdentite>(true))
                             : xi.CreerIndex(true, {"Nom", "Rang"});
                TResultatCharg r;
                if (charger) {
                    TChargementIndexes chargement(&xi);
                    for (const TypePersonneCharg& p : personnes) xi.Inserer(p);
                    r.SansDoublon = chargement.Terminer();
                } else {
                    for (const TypePersonneCharg& p : personnes)
                        if (xi.Inserer(p) == 0) r.SansDoublon = false;
                }
                std::vector<uint32_t> numeros;
                index->ListeNumeros(numeros);
                for (uint32_t n : numeros) r.Ordre.push_back(*xi.GetPointeurArticleExistant(n));
                return r;
            };
            const TResultatCharg attendu = construire(false);
            const TResultatCharg charge = construire(true);
            EXPECT_EQ(attendu.SansDoublon, !k.doublon);
            EXPECT_EQ(charge.SansDoublon, attendu.SansDoublon);
            if (attendu.SansDoublon) {
                EXPECT_EQ(TexteCharg(charge.Ordre), TexteCharg(attendu.Ordre));
            }
        }
    }
}

namespace {

// A load's indexes built with the sorts at the end cut into parts on several threads, or
// all on the reading thread: the order of each index and the repeated-key verdict.
struct TResultatParallele {
    std::vector<QString> Ordres;
    bool SansDoublon = true;
};

TResultatParallele ChargerEnParallele(const std::vector<TypePersonneCharg>& personnes,
                                      const std::vector<QStringList>& cles,
                                      TParallelismeChargement parallelisme) {
    TXiPersonnesCharg xi;
    std::vector<TIndexComparaison<TypePersonneCharg>*> indexes;
    for (const QStringList& cle : cles) indexes.push_back(xi.CreerIndex(true, cle));
    TResultatParallele r;
    {
        TChargementIndexes chargement(&xi, parallelisme);
        for (const TypePersonneCharg& p : personnes) xi.Inserer(p);
        r.SansDoublon = chargement.Terminer();
    }
    for (auto* index : indexes) r.Ordres.push_back(TexteCharg(OrdreIndexCharg(xi, index)));
    return r;
}

// A comparison on the name that raises once armed, whichever thread it runs on.
struct TComparaisonPiegee {
    std::atomic<bool> Armee{false};
    static int32_t Comparer(const void* donnees, const void* r1, const void* r2, int32_t) {
        const auto& a = *static_cast<const TypePersonneCharg*>(r1);
        const auto& b = *static_cast<const TypePersonneCharg*>(r2);
        if (static_cast<const TComparaisonPiegee*>(donnees)->Armee &&
            (a.Nom == u"Piège" || b.Nom == u"Piège"))
            throw Exception(u"comparaison piégée"_qs);
        return AnsiCompareText(a.Nom, b.Nom);
    }
};

}  // namespace

// Sorted in parts on several threads and merged, the indexes of a table are those of a
// sort on the reading thread alone, and a repeated key is found wherever it falls: in a
// part, or between two parts, met by a merge.
TEST(ChargementIndexes, ThreadedSortsGiveTheIndexesOfASingleThread) {
    const TParallelismeChargement seul{1, 0, 1};
    const TParallelismeChargement fils{4, 0, 16};
    const std::vector<QStringList> cles{{"Nom", "Prenom", "Naissance"},
                                        {"Prenom", "Nom", "!Naissance", "Rang"}};
    // A copy of an early record, all but its rank, goes beside it (both in the first
    // part) or last (in the last part); keys out of order before them, the load has
    // appended them unchecked.
    enum class Doublon { Aucun, Voisin, Dernier };
    struct Cas {
        const char* nom;
        bool horsLatin;
        Doublon doublon;
    } cas[] = {
        {"sans doublon", true, Doublon::Aucun},
        {"doublon dans une partie", false, Doublon::Voisin},
        {"doublon entre deux parties", true, Doublon::Dernier},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        std::vector<TypePersonneCharg> personnes = PersonnesDifficiles(k.horsLatin);
        std::mt19937 hasard(38);
        std::shuffle(personnes.begin(), personnes.end(), hasard);
        TypePersonneCharg copie = personnes[10];
        copie.Rang += 100;
        if (k.doublon == Doublon::Voisin) personnes.insert(personnes.begin() + 11, copie);
        if (k.doublon == Doublon::Dernier) personnes.push_back(copie);
        const TResultatParallele attendu = ChargerEnParallele(personnes, cles, seul);
        const TResultatParallele obtenu = ChargerEnParallele(personnes, cles, fils);
        EXPECT_EQ(attendu.SansDoublon, k.doublon == Doublon::Aucun);
        EXPECT_EQ(obtenu.SansDoublon, attendu.SansDoublon);
        if (attendu.SansDoublon) {
            EXPECT_EQ(obtenu.Ordres, attendu.Ordres);
        }
    }
}

// What a comparison raises on a helper thread reaches the reading thread, which raises
// it from Terminer as a sort on the reading thread alone does, the index before the one
// that raised built alike.
TEST(ChargementIndexes, AnExceptionInAThreadedSortReachesTheReadingThread) {
    std::vector<QString> ordresAvant;
    for (const TParallelismeChargement parallelisme :
         {TParallelismeChargement{1, 0, 1}, TParallelismeChargement{4, 0, 16}}) {
        SCOPED_TRACE(parallelisme.Fils);
        std::vector<TypePersonneCharg> personnes = PersonnesDifficiles(false);
        std::mt19937 hasard(39);
        std::shuffle(personnes.begin(), personnes.end(), hasard);
        personnes.push_back({u"Piège"_qs, {}, 0, 0});
        TXiPersonnesCharg xi;
        TComparaisonPiegee piege;
        auto* avant = xi.CreerIndex(true, {"Nom", "Prenom", "Naissance"});
        xi.CreerHook<TIndexComparaison<TypePersonneCharg>>(
            nullptr, DeclIndexSansFiltre(true), TComparaisonRoutine{&TComparaisonPiegee::Comparer, &piege});
        TChargementIndexes chargement(&xi, parallelisme);
        for (const TypePersonneCharg& p : personnes) xi.Inserer(p);
        piege.Armee = true;
        try {
            chargement.Terminer();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"comparaison piégée"_qs);
        }
        piege.Armee = false;
        ordresAvant.push_back(TexteCharg(OrdreIndexCharg(xi, avant)));
    }
    EXPECT_EQ(ordresAvant[1], ordresAvant[0]);
}

// Names whose prefixes stop at a character without a known weight, among names that share
// what those prefixes know, come before, after or between them: sorted first by prefix,
// then compared where prefixes cannot tell, the load gives the order of a search at each
// creation.
TEST(ChargementIndexes, PrefixesThatStopAtAnUnknownCharacterSortAsASearchPlacesThem) {
    const std::vector<QString> noms{
        u"Straße"_qs, u"Strasbourg"_qs, u"Strauss"_qs, u"Strasse"_qs,
        u"Stra"_qs,   u"Strb"_qs,       u"Str"_qs,     u"Stræde"_qs,
        u"Œuvre"_qs,  u"Oeuvre"_qs,     u"Ode"_qs,     u"Ouvrier"_qs,
        u"Ωmega"_qs,  u"Zoé"_qs,        u"Aaron"_qs,   u"Straßenbahnhaltestelle"_qs};
    std::vector<TypePersonneCharg> personnes;
    for (const QString& n : noms)
        for (const QString& p : {u"Élodie"_qs, u"Elodie"_qs, u"Ærin"_qs})
            personnes.push_back({n, p, 0, int32_t(personnes.size())});
    std::mt19937 hasard(40);
    std::shuffle(personnes.begin(), personnes.end(), hasard);
    const QStringList cle{"Nom", "Prenom"};
    const TResultatCharg attendu = ParRecherche(personnes, cle);
    const TResultatCharg charge = ParChargement(personnes, cle);
    EXPECT_TRUE(attendu.SansDoublon);
    EXPECT_EQ(charge.SansDoublon, attendu.SansDoublon);
    EXPECT_EQ(TexteCharg(charge.Ordre), TexteCharg(attendu.Ordre));
}

namespace {

// A load into unique and non-unique indexes whose creations each index hears of as they
// come, or all at the end (deferred): the order of each index, the load's verdict, and
// whether the table took the creations deferred.
struct TResultatDiffere {
    std::vector<QString> Ordres;
    bool SansDoublon = true;
    bool Differees = false;
    bool operator==(const TResultatDiffere&) const = default;
};

TResultatDiffere ChargerDiffere(const std::vector<TypePersonneCharg>& personnes, bool differer) {
    TXiPersonnesCharg xi;
    std::vector<TIndexComparaison<TypePersonneCharg>*> indexes{
        xi.CreerIndex(true, {"Nom", "Prenom", "Naissance", "Rang"}),
        xi.CreerIndex(false, {"Prenom"}),
        xi.CreerIndex(true, {"Rang"}),
        xi.CreerIndex(false, {"Naissance", "Nom"}),
    };
    TResultatDiffere r;
    {
        TChargementIndexes chargement(&xi);
        TChargeurTable chargeur(&xi);
        if (differer) r.Differees = chargeur.DebuterCreationsDifferees();
        for (const TypePersonneCharg& p : personnes) EXPECT_NE(xi.Inserer(p), 0u);
        chargeur.TerminerCreationsDifferees();
        r.SansDoublon = chargement.Terminer();
    }
    for (auto* index : indexes) r.Ordres.push_back(TexteCharg(OrdreIndexCharg(xi, index)));
    return r;
}

}  // namespace

// Told of a load's creations all at once, at its end and side by side, the indexes are
// those of creations told one by one; a repeated unique key, which a search at its
// creation would have refused, leaves the load uncertain just the same.
TEST(ChargementIndexes, CreationsToldAtTheEndGiveTheIndexesOfCreationsToldOneByOne) {
    // Enough creations for the indexes to hear of them on several threads.
    std::vector<TypePersonneCharg> personnes;
    const std::vector<TypePersonneCharg> difficiles = PersonnesDifficiles(true);
    while (personnes.size() < 20000)
        for (TypePersonneCharg p : difficiles) {
            p.Rang = int32_t(personnes.size());
            personnes.push_back(p);
        }
    std::mt19937 hasard(41);
    std::shuffle(personnes.begin(), personnes.end(), hasard);
    for (const bool doublon : {false, true}) {
        SCOPED_TRACE(doublon ? "rang répété" : "sans doublon");
        std::vector<TypePersonneCharg> lus = personnes;
        if (doublon) lus[15000].Rang = lus[3].Rang;
        const TResultatDiffere unParUn = ChargerDiffere(lus, false);
        const TResultatDiffere differe = ChargerDiffere(lus, true);
        EXPECT_TRUE(differe.Differees);
        EXPECT_EQ(unParUn.SansDoublon, !doublon);
        EXPECT_EQ(differe.SansDoublon, unParUn.SansDoublon);
        if (!doublon) {
            EXPECT_EQ(differe.Ordres, unParUn.Ordres);
        }
    }
}

// Only loading indexes take deferred creations. Meanwhile the table's lookups find none
// of them, and the indexes then hear of the table as it stands at the end: a record
// changed meanwhile as changed, one deleted not at all.
TEST(ChargementIndexes, DeferredCreationsNeedALoadAndTellTheTableAsItStandsAtTheEnd) {
    TXiPersonnesCharg xi;
    auto* parNom = xi.CreerIndex(true, {"Nom", "Rang"});
    {
        TChargeurTable chargeur(&xi);
        EXPECT_FALSE(chargeur.DebuterCreationsDifferees());
    }
    TChargementIndexes chargement(&xi);
    {
        TChargeurTable chargeur(&xi);
        ASSERT_TRUE(chargeur.DebuterCreationsDifferees());
        const uint32_t a = xi.Inserer(TypePersonneCharg{u"Zoé"_qs, {}, 0, 1});
        xi.Inserer(TypePersonneCharg{u"Ada"_qs, {}, 0, 2});
        const uint32_t c = xi.Inserer(TypePersonneCharg{u"Cid"_qs, {}, 0, 3});
        xi.Inserer(TypePersonneCharg{u"Dan"_qs, {}, 0, 4});
        EXPECT_EQ(parNom->Nombre(), 0);
        EXPECT_EQ(xi.NombreHooks(), 0);
        EXPECT_TRUE(xi.Modifier(a, TypePersonneCharg{u"Bea"_qs, {}, 0, 1}));
        EXPECT_TRUE(xi.Supprimer(c));
    }
    EXPECT_EQ(xi.NombreHooks(), 1);
    EXPECT_EQ(parNom->Nombre(), 3);
    EXPECT_TRUE(chargement.Terminer());
    EXPECT_EQ(TexteCharg(OrdreIndexCharg(xi, parNom)), u"Ada||0|2\nBea||0|1\nDan||0|4"_qs);
}
