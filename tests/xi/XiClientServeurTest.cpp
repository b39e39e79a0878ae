/*
 * Checks the guarded operations of a table, its idents, its references to other tables and its
 * cursor. AjouterArticle, ModifierArticle and SupprimerArticle check and throw, while Inserer,
 * Modifier and Supprimer go straight to the table; tests use the latter to create situations the
 * former would refuse. PaysEtVilles ties two tables together, with references by number, by ident,
 * by genre and from an array. The cursor tests work on the record window Contenu and read
 * StatutDernierAccesXi after an access. That status and OptionsLibrairies are global, so a test
 * that switches an option on puts it back.
 */
#include <gtest/gtest.h>

#include "xi/XiClientServeur.h"

using namespace orv;

namespace {

// PaysEtVilles gives a table to the first two genres and none to gcAucun, so a Cible under gcAucun
// is not checked.
enum class TGenreCible : uint8_t { gcPays, gcVille, gcAucun };
// These names reach the error messages, as in Voisins[gcAucun].
ORV_ENUMERATION(TGenreCible, "gcPays", "gcVille", "gcAucun");

struct TypePays {
    uint32_t Ident;
    uint32_t Code;
};
ORV_RECORD(TypePays, ORV_CHAMP(Ident), ORV_CHAMP(Code));

struct TypeVille {
    uint32_t Ident;
    uint32_t Pays;       // number, mandatory
    uint32_t PaysIdent;  // ident, optional
    uint32_t Jumelle;    // this table, optional
    TGenreCible Genre;
    uint32_t Cible;  // by genre, optional
    // One number per genre, which makes three separate references from a single declaration.
    TTableauEnum<TGenreCible, uint32_t> Voisins;
    int32_t Population;
    QString Nom;  // the cursor's window and the reference checks work on records with texts
};
ORV_RECORD(TypeVille, ORV_CHAMP(Ident), ORV_CHAMP(Pays), ORV_CHAMP(PaysIdent), ORV_CHAMP(Jumelle),
           ORV_CHAMP(Genre), ORV_CHAMP(Cible), ORV_CHAMP(Voisins), ORV_CHAMP(Population), ORV_CHAMP(Nom));

struct TypeNote {
    int32_t Ident;  // not a Cardinal: no idents
    uint32_t Valeur;
};
ORV_RECORD(TypeNote, ORV_CHAMP(Ident), ORV_CHAMP(Valeur));

class TXiPays : public TXiClientServeur<TypePays> {
    ORV_CLASSE(TXiPays, TXiClientServeur<TypePays>)
public:
    // Unique on Code: this is what refuses a second country with the same code in the tests below.
    TXiPays() { ParCode = CreerIndex(true, {"Code"}); }
    TIndexComparaison<TypePays>* ParCode;
};

class TXiVille : public TXiClientServeur<TypeVille> {
    ORV_CLASSE(TXiVille, TXiClientServeur<TypeVille>)
public:
    // Pays comes first in this index, which lets the reference on Pays use it for its searches.
    // The country table is only pointed to, not owned.
    explicit TXiVille(TXiPays* pays) : FPays(pays) { ParPays = CreerIndex(false, {"Pays", "Population"}); }
    // The last argument of the declarations by field says whether zero is accepted: Pays refuses
    // it, and the others show null_ok in their text.
    void DeclarerReferences() override {
        DeclarerReferencesParChamp(u"Pays", FPays, false);
        DeclarerReferencesParIdentParChamp(u"PaysIdent", FPays, true);
        DeclarerReferencesParChamp(u"Jumelle", this, true);
        // The target table depends on the record: Genre picks it through the association given to
        // the table, and Cible holds the number in it.
        DeclarerReferencesParGenre<TGenreCible>(false, true, u"Genre", u"Cible");
        // The star stands for each element of the array, so this line makes three references.
        DeclarerReferencesParChamp(u"Voisins[*]", FPays, true);
        // No field has this name and nothing is declared: the list of seven references checked
        // further down has no entry for it.
        DeclarerReferencesParChamp(u"Inexistant", FPays, true);
    }
    TXiPays* FPays;
    TIndexComparaison<TypeVille>* ParPays;
};

// Two tables of one base, references declared once both exist.
struct PaysEtVilles {
    // The order matters. villes is built from the address of pays, and destruction runs backward:
    // villes, pays, then the association both were given. As villes points into this same object,
    // a copy would still refer to the first one's table.
    TAssocParGenreValeurEtTable assoc;
    TXiPays pays;
    TXiVille villes{&pays};
    PaysEtVilles() {
        assoc.Declarer(TGenreCible::gcPays, &pays);
        assoc.Declarer(TGenreCible::gcVille, &villes);
        pays.SetAssocGenres(&assoc);
        villes.SetAssocGenres(&assoc);
        // The association is filled and handed to both tables before the references are declared,
        // since the one by genre finds its target through it.
        pays.DeclarerReferences();
        villes.DeclarerReferences();
    }
    // Returns the number of the article, not its ident. The 0 given as Ident is replaced by the
    // table.
    uint32_t AjouterPays(uint32_t code) {
        TypePays p{0, code};
        return pays.AjouterArticle(p);
    }
    // Everything else is zero, which the optional references accept, so the record is valid as
    // soon as numeroPays exists.
    TypeVille Ville(uint32_t numeroPays) {
        TypeVille v{};
        v.Pays = numeroPays;
        return v;
    }
};

struct FausseTable : TXiClientServeur<TypeNote> {};

// A delegate that records what reaches it.
struct TPersistanceEssai : IPersistanceXi {
    // Starts at zero and release deletes nothing, as the object lives on the test's stack; the
    // count is there to be compared.
    int32_t refs = 0;
    QStringList appels;
    HRESULT queryInterface(const TGUID& iid, void** obj) override {
        return TrouverInterface<IPersistanceXi, IInterface>(this, iid, obj) ? S_OK : E_NOINTERFACE;
    }
    int32_t addRef() override { return ++refs; }
    int32_t release() override { return --refs; }
    uint32_t AjouterArticle(void*) override {
        appels << "ajouter";
        // Stores nothing and returns a number an empty table would not give, so the test can tell
        // that the answer came from here.
        return 42;
    }
    void ModifierArticle(uint32_t n, const void*) override { appels << QStringLiteral("modifier %1").arg(n); }
    void SupprimerArticle(uint32_t n) override { appels << QStringLiteral("supprimer %1").arg(n); }
    QString NomTable() override { return QStringLiteral("essai"); }
};

// Returns the text of the expected exception, or a marker when nothing was thrown, so that a
// comparison also fails then. An exception of another type goes through and fails the test.
template <class E, class F>
QString Message(F f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

}  // namespace

TEST(XiClientServeur, HandsOutIdentsAndGivesBackTheIdentOfARefusedCreation) {
    PaysEtVilles b;
    TypePays p{77, 10};
    EXPECT_EQ(b.pays.AjouterArticle(p), 1u);
    EXPECT_EQ(p.Ident, 1u);  // whatever the caller put there
    EXPECT_EQ(b.AjouterPays(20), 2u);
    // Code 10 is taken. The refused creation must not use up ident 3, which goes to the next
    // country accepted.
    TypePays doublon{0, 10};
    EXPECT_EQ(Message<EExceptionCreationImpossible>([&] { b.pays.AjouterArticle(doublon); }),
              u"Erreur : création de l'article impossible\n\rTXiPays");
    EXPECT_EQ(b.pays.DernierIdent(), 2u);
    EXPECT_EQ(b.AjouterPays(30), 3u);
    EXPECT_EQ(b.pays.IdentParNumero(3), 3u);
    b.pays.SupprimerArticle(1);
    EXPECT_EQ(b.AjouterPays(40), 1u);  // number reused, ident not
    EXPECT_EQ(b.pays.IdentParNumero(1), 4u);
    EXPECT_EQ(b.pays.NumeroParIdent(4), 1u);
    EXPECT_EQ(b.pays.NumeroParIdent(1), 0u);
    // Zero means no article and is let through as zero; it is a non-zero ident without article
    // that throws.
    EXPECT_EQ(b.pays.NumeroParIdentExistant(0), 0u);
    EXPECT_THROW(b.pays.NumeroParIdentExistant(1), EExceptionArticleInexistant);
    EXPECT_EQ(b.pays.IdentParNumeroExistant(0), 0u);
    EXPECT_THROW(b.pays.IdentParNumeroExistant(9), EExceptionArticleInexistant);
    std::vector<uint32_t> parIdent;
    b.pays.ListeNumerosParIdent(parIdent);
    // In the order of the idents: 2 and 3 sit in numbers 2 and 3, and ident 4 in the reused number
    // 1.
    EXPECT_EQ(parIdent, (std::vector<uint32_t>{2, 3, 1}));
    // Rolling back gives back the last ident.
    b.pays.DebuterTransaction();
    // Takes ident 5 inside the transaction; the rollback brings the last ident back to 4.
    b.AjouterPays(50);
    EXPECT_EQ(b.pays.DernierIdent(), 5u);
    b.pays.AnnulerTransaction();
    EXPECT_EQ(b.pays.DernierIdent(), 4u);
    EXPECT_EQ(b.pays.NombreArticles(), 3);
}

// Lookups remember the rank they found last: it must never answer for an article that
// moved, changed ident or went, nor survive a rollback.
TEST(XiClientServeur, IdentLookupsFollowEveryChange) {
    PaysEtVilles b;
    for (uint32_t code = 1; code <= 5; ++code) b.AjouterPays(code);  // idents 1..5 in numbers 1..5
    EXPECT_EQ(b.pays.NumeroParIdent(3), 3u);
    EXPECT_EQ(b.pays.NumeroParIdent(4), 4u);  // the next rank
    EXPECT_EQ(b.pays.NumeroParIdent(2), 2u);  // back
    // The idents left are 1, 3, 4 and 5, and those after the gap move down one rank. A remembered
    // rank 2 now holds ident 3 and must not answer for ident 2.
    b.pays.SupprimerArticle(2);
    EXPECT_EQ(b.pays.NumeroParIdent(2), 0u);
    EXPECT_EQ(b.pays.NumeroParIdent(3), 3u);
    TypePays p{9, 40};
    // Goes through the operation without checks because ModifierArticle refuses to change an
    // ident. The order becomes 1, 3, 5, 9.
    ASSERT_TRUE(b.pays.ModifierArticleSansControle(4, p));  // ident 4 becomes 9: the last rank
    EXPECT_EQ(b.pays.NumeroParIdent(4), 0u);
    EXPECT_EQ(b.pays.NumeroParIdent(5), 5u);
    EXPECT_EQ(b.pays.NumeroParIdent(9), 4u);
    b.pays.DebuterTransaction();
    // Ident 9 drops from rank 4 to rank 3, and the lookup below may remember that rank. The
    // rollback makes it stale, which the lookups after it check.
    b.pays.SupprimerArticle(5);
    EXPECT_EQ(b.pays.NumeroParIdent(9), 4u);
    EXPECT_EQ(b.pays.NumeroParIdent(5), 0u);
    b.pays.AnnulerTransaction();
    EXPECT_EQ(b.pays.NumeroParIdent(5), 5u);
    EXPECT_EQ(b.pays.NumeroParIdent(9), 4u);
    EXPECT_EQ(b.pays.NumeroParIdent(1), 1u);
    // Falls between 5 and 9, so a search stops beside another ident and must still answer zero.
    EXPECT_EQ(b.pays.NumeroParIdent(6), 0u);
}

TEST(XiClientServeur, ARecordWithoutCardinalIdentHasNoIdents) {
    FausseTable t;
    // Ident is signed in TypeNote, so no ident index is made, hence no hook, and the table leaves
    // the caller's value alone.
    EXPECT_EQ(t.IndexIdent(), nullptr);
    EXPECT_EQ(t.NombreHooks(), 0);
    TypeNote n{-5, 3};
    EXPECT_EQ(t.AjouterArticle(n), 1u);
    EXPECT_EQ(n.Ident, -5);
    EXPECT_EQ(t.NumeroParIdent(0), 0u);
    EXPECT_EQ(t.IdentParNumero(1), 0u);
}

TEST(XiClientServeur, ModificationKeepsTheIdentAndChecksOnlyChangedReferences) {
    PaysEtVilles b;
    const uint32_t p1 = b.AjouterPays(1), p2 = b.AjouterPays(2);
    TypeVille v = b.Ville(p1);
    const uint32_t n = b.villes.AjouterArticle(v);
    // The article holds ident 1, the first handed out, so 99 counts as an attempt to change it.
    v.Ident = 99;
    EXPECT_EQ(Message<EExceptionModificationIdent>([&] { b.villes.ModifierArticle(n, v); }),
              u"Tentative de modification d'un champ protégé (ident)");
    v.Ident = 1;
    // The target disappears behind the table's back: an unchanged reference is not
    // checked again, a changed one is.
    ASSERT_TRUE(b.pays.Supprimer(p1));
    v.Population = 1000;
    // Passes although Pays has no target any more, because the field has the same value as in the
    // stored record.
    EXPECT_NO_THROW(b.villes.ModifierArticle(n, v));
    EXPECT_EQ(b.villes.GetPointeurArticle(n, TModeArticleAbsent::Exception)->Population, 1000);
    v.PaysIdent = 77;
    EXPECT_EQ(Message<EExceptionReferencementInvalide>([&] { b.villes.ModifierArticle(n, v); }),
              u"Erreur de référencement : TXiVille : (par_ident, null_ok) PaysIdent -> TXiPays");
    // This field holds an ident while Pays holds a number. Both are 2 here, but they are separate
    // values.
    v.PaysIdent = b.pays.IdentParNumero(p2);
    v.Pays = p2;
    EXPECT_NO_THROW(b.villes.ModifierArticle(n, v));
    EXPECT_THROW(b.villes.ModifierArticle(9, v), EExceptionArticleInexistant);
}

TEST(XiClientServeur, InvalidReferencesRefuseTheCreationAndChangeNothing) {
    PaysEtVilles b;
    b.AjouterPays(1);
    struct Cas {
        const char* nom;
        // Each function spoils one valid city. Lambdas without capture convert to this pointer
        // type.
        void (*preparer)(TypeVille&);
        const char16_t* message;
    } cas[] = {
        {"mandatory zero", [](TypeVille& v) { v.Pays = 0; },
         u"Erreur de référencement : TXiVille : Pays -> TXiPays"},
        {"missing number", [](TypeVille& v) { v.Pays = 5; },
         u"Erreur de référencement : TXiVille : Pays -> TXiPays"},
        {"missing ident", [](TypeVille& v) { v.PaysIdent = 2; },
         u"Erreur de référencement : TXiVille : (par_ident, null_ok) PaysIdent -> TXiPays"},
        {"missing by genre",
         [](TypeVille& v) {
             // Sends Cible to the city table, which is still empty, so number 3 is missing there.
             v.Genre = TGenreCible::gcVille;
             v.Cible = 3;
         },
         u"Erreur de référencement : TXiVille : (null_ok) Cible -> Table du genre Genre"},
        {"two at once",
         [](TypeVille& v) {
             // Two faults give a single message that joins them in the order of declaration.
             // gcAucun is only a position in the array here: this element still refers to the
             // countries.
             v.Jumelle = 4;
             v.Voisins[TGenreCible::gcAucun] = 8;
         },
         u"Erreur de référencement : TXiVille : (null_ok) Jumelle -> TXiVille, TXiVille : (null_ok) "
         u"Voisins[gcAucun] -> TXiPays"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        TypeVille v = b.Ville(1);
        k.preparer(v);
        EXPECT_EQ(Message<EExceptionReferencementInvalide>([&] { b.villes.AjouterArticle(v); }),
                  QString::fromUtf16(k.message));
        // The check comes before anything is stored: neither an article nor an ident may be used
        // up by the refusal.
        EXPECT_EQ(b.villes.NombreArticles(), 0);
        EXPECT_EQ(b.villes.DernierIdent(), 0u);
    }
    // A genre without table accepts any number; a valid record goes in.
    TypeVille v = b.Ville(1);
    v.Genre = TGenreCible::gcAucun;
    // No table is tied to this genre, so no article 1234 is looked for.
    v.Cible = 1234;
    v.PaysIdent = 1;
    EXPECT_EQ(b.villes.AjouterArticle(v), 1u);
}

TEST(XiClientServeur, AReferencedArticleCannotBeDeletedUntilTheReferenceGoes) {
    PaysEtVilles b;
    const uint32_t p1 = b.AjouterPays(1), p2 = b.AjouterPays(2);
    TypeVille v = b.Ville(p2);
    const uint32_t v1 = b.villes.AjouterArticle(v);
    // The second city keeps Pays on p2 and adds a reference to p1 by genre. p1 is thus held by one
    // city, p2 by two.
    v.Genre = TGenreCible::gcPays;
    v.Cible = p1;
    const uint32_t v2 = b.villes.AjouterArticle(v);
    EXPECT_TRUE(b.pays.EstReference(p1));
    EXPECT_TRUE(b.pays.EstReferencePar(p2, &b.villes));
    EXPECT_FALSE(b.pays.EstReferencePar(p2, &b.pays));
    EXPECT_EQ(b.pays.NombreReferencants(p2), 2);
    EXPECT_EQ(Message<EExceptionReferencementArticleSurSuppression>([&] { b.pays.SupprimerArticle(p1); }),
              u"Tentative de suppression d'un article référencé");
    // With debug on, the message also names the reference and the numbers of the articles that
    // hold it, here cities 1 and 2.
    OptionsLibrairies.debug = true;
    EXPECT_EQ(Message<EExceptionReferencementArticleSurSuppression>([&] { b.pays.SupprimerArticle(p2); }),
              u"Tentative de suppression d'un article référencé : TXiVille : Pays -> TXiPays[1, 2]");
    // Global option: left on, it would change the messages expected by other tests.
    OptionsLibrairies.debug = false;
    EXPECT_EQ(b.pays.NombreArticles(), 2);
    // Clearing the reference frees the article.
    v.Genre = TGenreCible::gcAucun;
    // v still carries the ident given to v2 by its creation, so the ident check passes. Cible
    // keeps its number, but under gcAucun it no longer refers to a country.
    b.villes.ModifierArticle(v2, v);
    EXPECT_FALSE(b.pays.EstReference(p1));
    EXPECT_NO_THROW(b.pays.SupprimerArticle(p1));
    EXPECT_THROW(b.pays.SupprimerArticle(p1), EExceptionArticleInexistant);
    // An article referencing only itself can be deleted; one referenced by another cannot.
    TypeVille jumelle = b.villes.GetPointeurArticle(v1, TModeArticleAbsent::Exception)[0];
    jumelle.Jumelle = v1;
    b.villes.ModifierArticle(v1, jumelle);
    // The article's own reference is not counted, otherwise it could never be deleted.
    EXPECT_FALSE(b.villes.EstReference(v1));
    jumelle = b.villes.GetPointeurArticle(v2, TModeArticleAbsent::Exception)[0];
    jumelle.Jumelle = v1;
    b.villes.ModifierArticle(v2, jumelle);
    EXPECT_THROW(b.villes.SupprimerArticle(v1), EExceptionReferencementArticleSurSuppression);
    // The order matters: v2 refers to v1 and has to go first. After it v1 is held by nothing but
    // itself.
    EXPECT_NO_THROW(b.villes.SupprimerArticle(v2));
    EXPECT_NO_THROW(b.villes.SupprimerArticle(v1));
}

TEST(XiClientServeur, ReferencesReuseAnUnfilteredIndexOnTheirFieldAndNameEachArrayElement) {
    PaysEtVilles b;
    std::vector<QString> textes;
    for (const auto& r : b.villes.ReferencementsSortants()) textes.push_back(r->ToString());
    EXPECT_EQ(textes, (std::vector<QString>{"TXiVille : Pays -> TXiPays",
                                            "TXiVille : (par_ident, null_ok) PaysIdent -> TXiPays",
                                            "TXiVille : (null_ok) Jumelle -> TXiVille",
                                            "TXiVille : (null_ok) Cible -> Table du genre Genre",
                                            "TXiVille : (null_ok) Voisins[gcPays] -> TXiPays",
                                            "TXiVille : (null_ok) Voisins[gcVille] -> TXiPays",
                                            "TXiVille : (null_ok) Voisins[gcAucun] -> TXiPays"}));
    // Position 0 is the reference on Pays, the first one declared. ParPays starts with that field,
    // so no other index is made for it.
    auto* simple = static_cast<TImplReferencement*>(b.villes.ReferencementsSortants()[0].get());
    EXPECT_EQ(simple->IndexRecherche(), b.villes.ParPays);
    // Position 3 is the reference by genre. Its internal index takes the genre before the number,
    // since the same number can mean a country or a city.
    auto* parGenre = static_cast<TImplReferencement*>(b.villes.ReferencementsSortants()[3].get());
    EXPECT_EQ(parGenre->IndexRecherche()->ToString(),
              u"IndexReferencement : TIndexComparaisonInterne_ [Genre, Cible]");
    // Ident index, ParPays, then one internal index per other reference field.
    EXPECT_EQ(b.villes.NombreHooks(), 2 + 6);
    // Pays, PaysIdent, Cible and the three elements of Voisins. Cible counts for the cities as
    // well, where it joins Jumelle to make the two below.
    EXPECT_EQ(b.pays.ReferencementsEntrants().size(), 6u);
    EXPECT_EQ(b.villes.ReferencementsEntrants().size(), 2u);
}

TEST(XiClientServeur, TablesMayBeDestroyedInAnyOrder) {
    auto pays = std::make_unique<TXiPays>();
    auto villes = std::make_unique<TXiVille>(pays.get());
    villes->DeclarerReferences();
    TypePays p{0, 1};
    pays->AjouterArticle(p);
    // The target goes first: the cities must let go of their references to it, since the next
    // creation would otherwise look into a destroyed table.
    pays.reset();
    TypeVille v{};
    v.Pays = 1;
    EXPECT_EQ(villes->AjouterArticle(v), 1u);  // no target table: nothing to check
    auto pays2 = std::make_unique<TXiPays>();
    auto villes2 = std::make_unique<TXiVille>(pays2.get());
    villes2->DeclarerReferences();
    // The opposite order: the source goes first and must take its references off the countries'
    // list, which is then read.
    villes2.reset();
    EXPECT_TRUE(pays2->ReferencementsEntrants().empty());
    EXPECT_FALSE(pays2->EstReference(1));
}

TEST(XiClientServeur, GuardedWritesGoThroughTheDelegateOnceChecked) {
    PaysEtVilles b;
    b.AjouterPays(1);
    // Declared after the tables, so destroyed before them. The table must therefore drop it before
    // the end of the test, which SetPersistance(nullptr) does below.
    TPersistanceEssai delegue;
    b.villes.SetPersistance(Ref<IPersistanceXi>(&delegue));
    // The temporary reference is gone by now; the one that remains is the table's.
    EXPECT_EQ(delegue.refs, 1);
    Ref<IXiClientServeur> cs = Supports<IXiClientServeur>(static_cast<TXi*>(&b.villes));
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->GetPersistance().get(), &delegue);
    TypeVille v = b.Ville(1);
    EXPECT_EQ(b.villes.AjouterArticle(v), 42u);
    v.Pays = 0;
    // The check runs before the delegate is called: the list of calls below holds a single
    // ajouter.
    EXPECT_THROW(b.villes.AjouterArticle(v), EExceptionReferencementInvalide);
    // Goes straight into the table, past the delegate, so that article 1 exists for the two calls
    // that follow.
    b.villes.Inserer(b.Ville(1));
    b.villes.ModifierArticle(1, b.Ville(1));
    b.villes.SupprimerArticle(1);
    EXPECT_EQ(delegue.appels, (QStringList{"ajouter", "modifier 1", "supprimer 1"}));
    // The delegate only noted the deletion, so the article put in by Inserer is still there.
    EXPECT_EQ(b.villes.NombreArticles(), 1);
    // No ident was handed out by the table, as the creation that reached the delegate was not
    // stored here.
    EXPECT_EQ(b.villes.DernierIdent(), 0u);
    b.villes.SetPersistance(nullptr);
    EXPECT_EQ(delegue.refs, 0);
}

TEST(GestionCourant, WalksAnIndexForwardAndBackward) {
    PaysEtVilles b;
    for (uint32_t code : {30u, 10u, 20u}) b.AjouterPays(code);
    TGestionCourant<TypePays>* c = b.pays.Courant();
    std::vector<uint32_t> codes;
    // The cursor reads each article into Contenu as it moves and answers false past the end, which
    // stops the loop. Codes 30, 10, 20 in numbers 1, 2, 3 come out as 10, 20, 30.
    for (bool ok = c->AccederAuPremier(b.pays.ParCode); ok; ok = c->Avancer(b.pays.ParCode))
        codes.push_back(c->Contenu.Code);
    EXPECT_EQ(codes, (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_EQ(c->NumeroArticleCourant(), 0u);
    EXPECT_EQ(c->Contenu.Code, 0u);  // window reset past the end
    codes.clear();
    for (bool ok = c->AccederAuDernier(b.pays.ParCode); ok; ok = c->Reculer(b.pays.ParCode))
        codes.push_back(c->Contenu.Code);
    EXPECT_EQ(codes, (std::vector<uint32_t>{30, 20, 10}));
    EXPECT_TRUE(c->Acceder(3));
    // Access by number, not by rank: number 3 is the third country added, code 20, while the third
    // in key order is 30.
    EXPECT_EQ(c->Contenu.Code, 20u);
    EXPECT_EQ(StatutDernierAccesXi, 1);
    EXPECT_FALSE(c->Acceder(0));
    EXPECT_EQ(StatutDernierAccesXi, 0);
    EXPECT_EQ(GetGestionCourant(&b.pays), c);
    EXPECT_EQ(GetGestionCourant(nullptr), nullptr);
}

TEST(GestionCourant, SearchesTheWindowKeyAndTellsWhatItFound) {
    PaysEtVilles b;
    for (uint32_t code : {10u, 20u, 30u}) b.AjouterPays(code);
    auto* c = b.pays.Courant();
    struct Cas {
        uint32_t cle;
        int32_t rang;
        int32_t statut;
        // Ranks start at 1. 20 is found with status 1; 15 and 5 stop at the next larger key with
        // status 2; 31 is past the last key, so rank 4, status 0 and an empty window.
        uint32_t trouve;
    } cas[] = {{20, 2, 1, 20}, {15, 2, 2, 20}, {5, 1, 2, 10}, {31, 4, 0, 0}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.cle);
        // The window is both the key of the search and the place of its result: 15 goes in and 20
        // comes out.
        c->Contenu = TypePays{0, k.cle};
        EXPECT_EQ(c->Chercher(b.pays.ParCode), k.rang);
        EXPECT_EQ(StatutDernierAccesXi, k.statut);
        EXPECT_EQ(c->Contenu.Code, k.trouve);
    }
}

TEST(GestionCourant, FollowsTheTablesChangesAndSavedPositions) {
    PaysEtVilles b;
    for (uint32_t code : {10u, 20u, 30u}) b.AjouterPays(code);
    auto* c = b.pays.Courant();
    // Nothing has been saved yet, so there is no position to go back to.
    EXPECT_FALSE(c->Restaurer());
    c->Acceder(2);
    c->Sauver();
    c->Acceder(3);
    EXPECT_TRUE(c->Restaurer());
    EXPECT_EQ(c->NumeroArticleCourant(), 2u);
    // A modification of the current article reaches the window.
    b.pays.Modifier(2, TypePays{2, 25});
    EXPECT_EQ(c->Contenu.Code, 25u);
    // A rollback re-reads it.
    b.pays.DebuterTransaction();
    b.pays.Modifier(2, TypePays{2, 26});
    EXPECT_EQ(c->Contenu.Code, 26u);
    b.pays.AnnulerTransaction();
    EXPECT_EQ(c->Contenu.Code, 25u);
    // Editing the window is seen when the check is on.
    c->Contenu.Code = 99;
    // With the option off the window is not compared, so the answer is true in spite of the 99
    // just written.
    EXPECT_TRUE(c->NonModifie());
    OptionsLibrairies.xi.verifximodifie = true;
    EXPECT_FALSE(c->NonModifie());
    // Puts the stored record back in the window, with its code 25, and the comparison below agrees
    // again.
    EXPECT_TRUE(c->AnnulerModifications());
    EXPECT_TRUE(c->NonModifie());
    OptionsLibrairies.xi.verifximodifie = false;
    // Creation from the window, refused on a duplicate key.
    c->Contenu = TypePays{0, 40};
    // Stores the window as a new article and makes it the current one; numbers 1 to 3 are taken,
    // so it gets 4.
    const uint32_t n = c->CreerEtAcceder();
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(c->NumeroArticleCourant(), 4u);
    // Article 1 holds code 10 and ParCode is unique: the creation answers 0 and status -2, and
    // does not throw.
    c->Contenu.Code = 10;
    EXPECT_EQ(c->CreerEtAcceder(), 0u);
    EXPECT_EQ(StatutDernierAccesXi, -2);
    // Deleting the current article empties the window.
    b.pays.Supprimer(4);
    EXPECT_EQ(c->NumeroArticleCourant(), 0u);
    EXPECT_EQ(c->Contenu.Code, 0u);
    // Puts the cursor on an existing article first, otherwise the zero expected after Vider would
    // already have been there.
    c->Acceder(1);
    b.pays.Vider();
    EXPECT_EQ(c->NumeroArticleCourant(), 0u);
}
