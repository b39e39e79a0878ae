/*
 * Tests tables whose records hold texts, arrays and sub-records, which must be built, copied and
 * destroyed as objects and not handled as bytes. The record macros describe the fields at run
 * time, so that keys can be made from names and contents compared or printed; TCle declares a key
 * in code. The tests hold both kinds of key to the same order. A member that counts its live
 * instances shows whether insertions, transactions, buffers or the end of the table leave a record
 * behind.
 */
#include <gtest/gtest.h>

#include <random>

#include "foundation/runtime/OptionsLibrairies.h"
#include "xi/XiClientServeur.h"

using namespace orv;

namespace {

enum class TGenreGere : uint8_t { V1, V2, V3 };
ORV_ENUMERATION(TGenreGere, "V1", "V2", "V3");

struct TAdresse {
    QString Ville;
    int32_t CodePostal = 0;
    bool operator==(const TAdresse&) const = default;
};
ORV_RECORD(TAdresse, ORV_CHAMP(Ville), ORV_CHAMP(CodePostal));

// Mixes the kinds of field a key or a copy must handle: numbers, text, sub-record, array indexed
// by an enumeration, bytes and a dynamic array.
struct TPersonne {
    uint32_t Ident = 0;
    QString Nom;
    TAdresse Adresse;
    TTableauEnum<TGenreGere, QString> t;
    QByteArray Droits;
    QList<int32_t> Notes;
    double Date = 0;
    bool operator==(const TPersonne&) const = default;
};
ORV_RECORD(TPersonne, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Adresse), ORV_CHAMP(t), ORV_CHAMP(Droits),
           ORV_CHAMP(Notes), ORV_CHAMP(Date));

TPersonne Personne(const QString& nom, const QString& ville = {}, const QByteArray& droits = {}) {
    TPersonne p;
    p.Nom = nom;
    p.Adresse.Ville = ville;
    p.Droits = droits;
    return p;
}

// Counts its live instances, so that a record holding one shows every construction and
// destruction the table makes.
struct TCompte {
    static inline int vivants = 0;
    TCompte() { ++vivants; }
    // A declared copy constructor suppresses the implicit move, so moves are counted here too.
    // Assignment creates nothing and leaves the count alone.
    TCompte(const TCompte&) { ++vivants; }
    TCompte& operator=(const TCompte&) = default;
    ~TCompte() { --vivants; }
};
struct TCompteur {
    QString Texte;
    int32_t Valeur = 0;
    TCompte Compte;
};
using CleTexte = TCle<Champ<&TCompteur::Texte>>;

struct TXiCompteur : TXiTypee<TCompteur> {
    TXiCompteur() { ParTexte = CreerIndex<CleTexte>(true); }
    TIndexComparaison<TCompteur, CleTexte>* ParTexte;
};

TCompteur Compteur(const QString& texte, int32_t valeur = 0) {
    TCompteur c;
    c.Texte = texte;
    c.Valeur = valeur;
    return c;
}

}  // namespace

TEST(ArticleGere, TheArticleDescribesAManagedCopyAndTheTrivialOneAByteCopy) {
    struct TFixe {
        int32_t a;
        double b;
    };
    const TypeDescriptionArticle fixe = TArticle<TFixe>::Description();
    const TypeDescriptionArticle gere = TArticle<TPersonne>::Description();
    EXPECT_FALSE(fixe.AFinaliser);
    EXPECT_EQ(fixe.Construire, nullptr);
    EXPECT_TRUE(gere.AFinaliser);
    EXPECT_FALSE(gere.DestructeurNecessaire);
    EXPECT_EQ(gere.TypeInfo, TypeInfo<TPersonne>());
    // A record built at a misaligned address would be undefined behaviour, so its offset in the
    // stored article must suit its alignment.
    EXPECT_EQ(gere.OffsetContenu % alignof(TPersonne), 0u);

    // Reinitialiser with "empty" leaves a record equal to a fresh one.
    alignas(TPersonne) char zone[sizeof(TPersonne)];
    gere.Construire(zone, nullptr);
    auto& r = *reinterpret_cast<TPersonne*>(zone);
    const TPersonne source = Personne(u"Lefèvre %1"_qs.arg(1), QStringLiteral("Nîmes"), "\x01\x02");
    gere.Copier(&source, zone);
    EXPECT_EQ(r, source);
    // The copy takes a counted share of the text; a byte copy would not raise the count.
    EXPECT_TRUE(r.Nom.isSharedWith(source.Nom));
    gere.Reinitialiser(zone, true);
    EXPECT_EQ(r, TPersonne{});
    gere.Reinitialiser(zone, false);
}

TEST(ArticleGere, EveryRecordTheTableBuildsItDestroys) {
    ASSERT_EQ(TCompte::vivants, 0);
    {
        TXiCompteur xi;
        EXPECT_EQ(TCompte::vivants, 1);  // the empty article
        for (int i = 0; i < 20; ++i) xi.Inserer(Compteur(QStringLiteral("t%1").arg(i)));
        // Twenty articles and the empty one; the temporaries are gone by the end of each
        // statement.
        EXPECT_EQ(TCompte::vivants, 21);
        EXPECT_EQ(xi.Inserer(Compteur(QStringLiteral("T3"))), 0u);  // refused: nothing built
        EXPECT_EQ(TCompte::vivants, 21);
        xi.Supprimer(5);
        EXPECT_EQ(TCompte::vivants, 20);

        xi.DebuterTransaction();
        xi.Modifier(1, Compteur(QStringLiteral("u1"), 1));  // one backup
        xi.Supprimer(2);                                    // stays for the rollback
        xi.Inserer(Compteur(QStringLiteral("neuf")));
        // 20, plus the backup of article 1, plus the new article; article 2 is deleted but still
        // held.
        EXPECT_EQ(TCompte::vivants, 22);
        xi.ValiderTransaction();
        EXPECT_EQ(TCompte::vivants, 20);  // the backup and the deleted article are gone

        xi.DebuterTransaction();
        xi.Vider();
        xi.AnnulerTransaction();
        EXPECT_EQ(TCompte::vivants, 20);
        // The rollback must bring back the index as well as the records. Article 1 became "u1" in
        // the committed level, and the key ignores case.
        EXPECT_EQ(xi.ParTexte->ChercherPremier(Compteur(QStringLiteral("U1"))), 1u);

        // Buffers are records too, whatever the caller asks.
        void* tampon = xi.AllouerTampon(false);
        EXPECT_EQ(TCompte::vivants, 21);
        EXPECT_TRUE(static_cast<TCompteur*>(tampon)->Texte.isNull());
        xi.EssayerLireArticle(3, tampon);
        EXPECT_EQ(static_cast<TCompteur*>(tampon)->Texte, u"t2");
        xi.LibererTampon(tampon, false);
        EXPECT_EQ(TCompte::vivants, 20);

        xi.Vider();
        EXPECT_EQ(TCompte::vivants, 1);
        xi.Inserer(Compteur(QStringLiteral("a")));
        xi.DebuterTransaction();
        // The level stays open with this backup and a new article in it; the table's destructor
        // must destroy both.
        xi.Modifier(1, Compteur(QStringLiteral("b")));
        xi.Inserer(Compteur(QStringLiteral("c")));
    }  // destroyed inside an open level
    EXPECT_EQ(TCompte::vivants, 0);
}

TEST(ArticleGere, TextKeysCompareInTheFrenchCollationIgnoringCase) {
    struct Cas {
        const char16_t* a;
        const char16_t* b;
        // Sign of the whole comparison. Accents count only when the letters are otherwise equal: M
        // before R puts "Émile" before "Eric", but "élan" comes after "Elan".
        int32_t attendu;
    } cas[] = {
        {u"Dupont", u"DUPONT", 0}, {u"dupont", u"Dupönt", -1}, {u"Émile", u"Eric", -1}, {u"élan", u"Elan", 1},
        {u"Zoé", u"zoe", 1},       {u"côte", u"Cote", 1},      {u"", u"a", -1},         {u"Ça", u"cb", -1},
    };
    TXiCompteur xi;
    TXiTypee<TPersonne> personnes;
    auto* parNom = personnes.CreerIndex(true, {"Nom"});
    for (const Cas& k : cas) {
        const QString a = QString::fromUtf16(k.a), b = QString::fromUtf16(k.b);
        SCOPED_TRACE(a.toStdString() + " / " + b.toStdString());
        EXPECT_EQ(CleTexte::Comparer(Compteur(a), Compteur(b), 0), k.attendu);
        const TPersonne pa = Personne(a), pb = Personne(b);
        // The key by name must agree with the one in code; the last argument, 0, takes the whole
        // key.
        EXPECT_EQ(parNom->ComparateurChamps()->ComparerArticles(&pa, &pb, 0), k.attendu);
    }
    // The unique key refuses a name that differs only by case, accepts one with an accent.
    EXPECT_EQ(xi.Inserer(Compteur(QStringLiteral("Dupont"))), 1u);
    EXPECT_EQ(xi.Inserer(Compteur(QStringLiteral("DUPONT"))), 0u);
    EXPECT_EQ(xi.HookRefus(), xi.ParTexte);
    EXPECT_EQ(xi.Inserer(Compteur(QStringLiteral("Dupönt"))), 2u);
    EXPECT_EQ(xi.Inserer(Compteur(QStringLiteral("Émile"))), 3u);
    EXPECT_EQ(xi.Inserer(Compteur(QStringLiteral("Eric"))), 4u);
    EXPECT_EQ(xi.ParTexte->ListeNumeros(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(xi.ParTexte->ChercherPremier(Compteur(QStringLiteral("émile"))), 3u);
    EXPECT_EQ(xi.ParTexte->ChercherPremier(Compteur(QStringLiteral("Emile"))), 0u);
    // A modification onto a name that collides is refused and keeps the stored text.
    EXPECT_FALSE(xi.Modifier(4, Compteur(QStringLiteral("dupont"))));
    EXPECT_EQ(xi.GetPointeurArticle(4, TModeArticleAbsent::Exception)->Texte, u"Eric");
}

// Keys on texts, sub-records with texts, arrays of texts, byte arrays and dynamic arrays:
// the key from field names and the one declared in code give the same order.
TEST(ArticleGere, KeysByNameAndInCodeAgreeOnEveryOrder) {
    using CleCompilee = TCle<Champ<&TPersonne::Nom>, Desc<&TPersonne::Adresse>, Champ<&TPersonne::t>,
                             Champ<&TPersonne::Droits>, Champ<&TPersonne::Notes>, Champ<&TPersonne::Date>>;
    // "!" before a name means descending, the counterpart of Desc in the type above.
    const QStringList noms{"Nom", "!Adresse", "t", "Droits", "Notes", "Date"};
    TXiTypee<TPersonne> xi;
    auto* parNoms = xi.CreerIndex(false, noms);
    auto* compile = xi.CreerIndex<CleCompilee>(false);
    // The same key on the leaves: the town, then each element of t named through "t[*]".
    const TInfosChamps* infos = xi.GetInfosChamps();
    std::vector<const TInfoChamp*> feuilles{infos->GetInfoChamp(u"Adresse.Ville")};
    for (const TInfoChamp* c : infos->GetChamps(u"t[*]")) feuilles.push_back(c);
    ASSERT_EQ(feuilles.size(), 4u);
    TComparateurChamps parFeuilles;
    parFeuilles.CreerDepuisInfosChamps(feuilles);
    using CleFeuilles = TCle<Champ<&TAdresse::Ville>>;

    // The seed is fixed so that a failure can be repeated. Values come from small sets to give
    // many ties, without which the later fields of the key would hardly be reached.
    std::mt19937 gen(2024);
    static const char16_t* const textes[] = {u"", u"a", u"A", u"à", u"b", u"É", u"e", u"ée", u"Ée", u"f"};
    auto texte = [&] { return QString::fromUtf16(textes[gen() % std::size(textes)]); };
    std::vector<TPersonne> records;
    for (int i = 0; i < 500; ++i) {
        TPersonne p;
        p.Nom = texte();
        p.Adresse.Ville = texte();
        p.Adresse.CodePostal = int32_t(gen() % 2);
        for (auto& e : p.t.Valeurs) e = texte();
        // Zero to two bytes, all 0 or all 1: length and embedded zeros both have to count.
        p.Droits = QByteArray(int(gen() % 3), char(gen() % 2));
        for (int j = int(gen() % 3); j > 0; --j) p.Notes.push_back(int32_t(gen() % 2));
        p.Date = double(gen() % 3);
        records.push_back(p);
        xi.Inserer(p);
    }
    // Whole lists are compared, so records with equal keys must also stand in the same order in
    // both indexes.
    EXPECT_EQ(parNoms->ListeNumeros(), compile->ListeNumeros());
    const TComparateurChamps* c = parNoms->ComparateurChamps();
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        const TPersonne &a = records[i], &b = records[i + 1];
        // Level 0 compares the whole key; the others go up to its six fields.
        for (int32_t niveau = 0; niveau <= 6; ++niveau)
            ASSERT_EQ(c->ComparerArticles(&a, &b, niveau), CleCompilee::Comparer(a, b, niveau))
                << i << " niveau " << niveau;
        // The expected answer is put together by hand: the town decides, and t only when the towns
        // are equal.
        int32_t attendu = CleFeuilles::Comparer(a.Adresse, b.Adresse, 0);
        if (attendu == 0) attendu = ComparerValeurs(a.t, b.t);
        ASSERT_EQ(parFeuilles.ComparerArticles(&a, &b, 0), attendu) << i;
    }
    for (const TPersonne& p : records)
        ASSERT_EQ(parNoms->ListeNumerosCle(p, 3), compile->ListeNumerosCle(p, 3));
}

TEST(ArticleGere, FieldDescriptionsCompareAndPrintTheTextsNotTheirHandles) {
    TXiTypee<TPersonne> xi;
    const TInfosChamps* infos = xi.GetInfosChamps();
    TPersonne a = Personne(QStringLiteral("Nom"), QStringLiteral("Ville"), "ab");
    a.t[TGenreGere::V2] = QStringLiteral("deux");
    a.Notes = {1, 2};
    // Equal texts held in other memory are no difference.
    TPersonne b = a;
    // The copy shares its buffers with a. Building from pointer and length, and detach below, give
    // b its own, so equal texts lie at different addresses.
    b.Nom = QString(a.Nom.constData(), a.Nom.size());
    b.Droits = QByteArray(a.Droits.constData(), a.Droits.size());
    b.t[TGenreGere::V2].detach();
    EXPECT_TRUE(infos->CompareContenus(&a, &b).empty());
    // A change of case is a difference here, although the keys ignore it.
    b.Adresse.Ville = QStringLiteral("ville");
    b.Notes.push_back(3);
    std::vector<QString> differents;
    for (const TInfoChamp* c : infos->CompareContenus(&a, &b)) differents.push_back(c->FNomChamp);
    // A changed leaf also reports the record around it, which comes first in the list.
    EXPECT_EQ(differents, (std::vector<QString>{"Adresse", "Adresse.Ville", "Notes"}));
    const QStringList textes = infos->StrContenu(&a, true);
    EXPECT_TRUE(textes.contains(u"Nom:Nom"_qs));
    EXPECT_TRUE(textes.contains(u"t[V2]:deux"_qs));
    EXPECT_EQ(infos->GetInfoChamp(u"Nom")->FTypeKind, TTypeKind::tkUString);
}

TEST(ArticleGere, ACursorWindowHoldsTextsAndSeesTheirChanges) {
    TXiC<TPersonne> xi;
    xi.Inserer(Personne(QStringLiteral("Martin"), QStringLiteral("Lyon")));
    auto* c = xi.Courant();
    ASSERT_TRUE(c->Acceder(1));
    EXPECT_EQ(c->Contenu.Adresse.Ville, u"Lyon");
    // A global option: it is on only for the checks of NonModifie and set to false before the test
    // ends.
    OptionsLibrairies.xi.verifximodifie = true;
    EXPECT_TRUE(c->NonModifie());
    c->Contenu.Nom = QStringLiteral("Mart") + QStringLiteral("in");  // same text, other memory
    EXPECT_TRUE(c->NonModifie());
    c->Contenu.Nom = QStringLiteral("Martine");
    EXPECT_FALSE(c->NonModifie());
    OptionsLibrairies.xi.verifximodifie = false;
    xi.Supprimer(1);
    // Deleting the article under the cursor empties the window with no new call to Acceder.
    EXPECT_EQ(c->Contenu, TPersonne{});
}
