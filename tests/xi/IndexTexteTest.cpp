// Unique keys on texts over tables large enough to spread their indexes over many blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "xi/XiType.h"

using namespace orv;

namespace {

struct TypeInscrit {
    QString Nom;
    QString Prenom;
    int32_t Groupe = 0;
};
ORV_RECORD(TypeInscrit, ORV_CHAMP(Nom), ORV_CHAMP(Prenom), ORV_CHAMP(Groupe));
using CleInscrit = TCle<Champ<&TypeInscrit::Nom>, Champ<&TypeInscrit::Prenom>>;

// The same unique key twice: declared in code (its entries in blocks) and named at run
// time (its entries in one flat array); both keep sort prefixes beside their entries.
struct TXiInscrits : TXiTypee<TypeInscrit> {
    TXiInscrits() {
        ParNom = CreerIndex<CleInscrit>(true);
        ParNomNomme = CreerIndex(true, QStringList{QStringLiteral("Nom"), QStringLiteral("Prenom")});
    }
    TIndexComparaison<TypeInscrit, CleInscrit>* ParNom;
    TIndexComparaison<TypeInscrit>* ParNomNomme;
};

// Surnames that share long beginnings, differ by accents, case, blanks and punctuation,
// or hold characters a sort prefix must leave to the collator.
QString NomAuHasard(std::mt19937& gen) {
    static const char16_t* const debuts[] = {u"Lefèvre",    u"LEFEVRE",    u"Le Fèvre", u"Le-Fevre",
                                             u"L'Efèvre",   u"Lefebvre",   u"Œuvrard",  u"Oeuvrard",
                                             u"Müller",     u"Muller",     u"Zoé",      u"zoe",
                                             u"Abcdefghij", u"ABCDEFGHIJ", u"9 rue"};
    static const char16_t* const fins[] = {u"", u"", u"a", u"é", u"-Dupont", u"tte", u"\u0301", u"ß", u"x"};
    return QString::fromUtf16(debuts[gen() % std::size(debuts)]) +
           QString::fromUtf16(fins[gen() % std::size(fins)]) +
           (gen() % 2 ? QString::number(gen() % 40) : QString());
}

// Random insertions (some refused as duplicates), changes of key and deletions in random
// nested levels, over a few thousand people: both indexes keep one order, that order
// is the collator's, every article is found at its rank and by its key written in
// capitals, and every rollback gives back the order its level began with.
TEST(IndexTexte, UniqueTextKeysStayInCollatorOrderThroughChangesAndRollbacks) {
    std::mt19937 gen(77);
    TXiInscrits xi;
    auto nouveau = [&] {
        TypeInscrit p;
        p.Nom = NomAuHasard(gen);
        p.Prenom = NomAuHasard(gen);
        p.Groupe = int32_t(gen() % 9);
        return p;
    };
    auto verifier = [&](int pas) {
        const std::vector<uint32_t> ordre = xi.ParNom->ListeNumeros();
        ASSERT_EQ(ordre, xi.ParNomNomme->ListeNumeros()) << pas;
        ASSERT_EQ(int32_t(ordre.size()), xi.NombreArticles()) << pas;
        ASSERT_NO_THROW(xi.ParNom->VerifierTri()) << pas;
        for (size_t i = 0; i < ordre.size(); i += 1 + gen() % 50) {
            TypeInscrit cle = *xi.GetPointeurArticle(ordre[i], TModeArticleAbsent::Exception);
            ASSERT_EQ(xi.ParNom->RangDeNumero(ordre[i]), int32_t(i + 1)) << pas;
            ASSERT_EQ(xi.ParNom->NumeroDeRang(int32_t(i + 1)), ordre[i]) << pas;
            // Capitals are the same key, but for "ß" that becomes "SS".
            if (!cle.Nom.contains(u'ß')) cle.Nom = AnsiUpperCase(cle.Nom);
            ASSERT_EQ(xi.ParNom->ChercherPremier(&cle, 0), ordre[i]) << pas;
            ASSERT_EQ(xi.ParNom->NombreCle(&cle, 1), xi.ParNomNomme->NombreCle(&cle, 1)) << pas;
        }
    };
    for (int i = 0; i < 3000; ++i) xi.Inserer(nouveau());
    verifier(-1);
    std::vector<std::vector<uint32_t>> pile;
    for (int pas = 0; pas < 4000; ++pas) {
        const int choix = int(gen() % 100);
        if (choix < 3) {
            pile.push_back(xi.ParNom->ListeNumeros());
            xi.DebuterTransaction();
        } else if (choix < 5 && !pile.empty()) {
            xi.AnnulerTransaction();
            ASSERT_EQ(xi.ParNom->ListeNumeros(), pile.back()) << pas;
            ASSERT_EQ(xi.ParNomNomme->ListeNumeros(), pile.back()) << pas;
            pile.pop_back();
        } else if (choix < 7 && !pile.empty()) {
            xi.ValiderTransaction();
            pile.pop_back();
        } else if (choix < 45) {
            xi.Inserer(nouveau());
        } else if (choix < 75) {
            const uint32_t n = xi.ParNom->NumeroDeRang(1 + int32_t(gen() % uint32_t(xi.NombreArticles())));
            TypeInscrit p = *xi.GetPointeurArticle(n, TModeArticleAbsent::Exception);
            if (gen() % 2)
                p.Nom = NomAuHasard(gen);
            else
                p.Nom = p.Nom.toUpper();  // the same key
            xi.Modifier(n, p);
        } else {
            xi.Supprimer(xi.ParNom->NumeroDeRang(1 + int32_t(gen() % uint32_t(xi.NombreArticles()))));
        }
        if (pas % 400 == 0) verifier(pas);
    }
    while (!pile.empty()) {
        xi.AnnulerTransaction();
        ASSERT_EQ(xi.ParNom->ListeNumeros(), pile.back());
        pile.pop_back();
    }
    verifier(-2);
    // The order is the collator's.
    const std::vector<uint32_t> ordre = xi.ParNom->ListeNumeros();
    for (size_t i = 0; i + 1 < ordre.size(); ++i) {
        const TypeInscrit& a = *xi.GetPointeurArticle(ordre[i], TModeArticleAbsent::Exception);
        const TypeInscrit& b = *xi.GetPointeurArticle(ordre[i + 1], TModeArticleAbsent::Exception);
        const int c = AnsiCompareText(a.Nom, b.Nom);
        ASSERT_TRUE(c < 0 || (c == 0 && AnsiCompareText(a.Prenom, b.Prenom) < 0)) << i;
    }
}

// A key named at run time has the sort prefix of its first field when that field is a
// text in its ascending order, and none otherwise: a descending text would sort against it.
TEST(IndexTexte, OnlyAKeyLedByAnAscendingTextHasASortPrefix) {
    const auto infos = TInfosChamps::CreerInfosChamps(TypeInfo<TypeInscrit>());
    const struct {
        QStringList noms;
        bool prefixe;
    } cas[] = {
        {{u"Nom"_qs, u"Prenom"_qs}, true},
        {{u"prenom"_qs}, true},
        {{u"!Nom"_qs}, false},
        {{u"Groupe"_qs, u"Nom"_qs}, false},
    };
    TypeInscrit r;
    r.Nom = u"Lefèvre"_qs;
    r.Prenom = u"Zoé"_qs;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.noms.join(u',').toStdString());
        TComparateurChamps comparateur;
        comparateur.CreerDepuisChamps(c.noms, infos.get());
        ASSERT_EQ(comparateur.APrefixe(), c.prefixe);
        if (c.prefixe) {
            const QString& premier = c.noms[0] == u"Nom"_qs ? r.Nom : r.Prenom;
            EXPECT_EQ(TComparateurChamps::Prefixe(&comparateur, &r), PrefixeTri(premier));
        }
    }
}

}  // namespace
