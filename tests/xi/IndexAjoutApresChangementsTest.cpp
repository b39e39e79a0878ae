// A creation whose key comes after the last entry is appended after one comparison, on
// one 32-bit integer inline. Whatever changed the records or the entries before it, the
// index must decide as the same key searched through the comparator's routine.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "xi/XiClientServeur.h"

using namespace orv;

namespace {

struct TypeAjoutChangements {
    uint32_t Ident = 0;
    int32_t Code = 0;
    int32_t Nom = 0;  // a second unique key: the hook after Code may refuse a creation
};
ORV_RECORD(TypeAjoutChangements, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Nom));

// Code by name (compared inline) beside Code through the routine alone.
class TXiAjoutChangements : public TXiClientServeur<TypeAjoutChangements> {
    ORV_CLASSE(TXiAjoutChangements, TXiClientServeur<TypeAjoutChangements>)
public:
    TXiAjoutChangements() {
        ParCode = CreerIndex(true, {"Code"});
        FComparateur = TIndexComparaisonChamps::Comparateur(this, {u"Code"_qs});
        ParRoutine = CreerHook<TIndexComparaisonChamps>(
            nullptr, DeclIndexSansFiltre(true),
            TComparaisonRoutine{&TComparateurChamps::Comparer, FComparateur.get()},
            FComparateur->GetChamps());
        ParNom = CreerIndex(true, {"Nom"});
    }
    TIndexComparaison_* ParCode;
    TIndexComparaison_* ParRoutine;
    TIndexComparaison_* ParNom;

private:
    std::unique_ptr<TComparateurChamps> FComparateur;
};

// One step of a case: creations (names are the codes, unless given), or a change.
struct TEtapeAjoutChangements {
    enum TypeEtape {
        eCreer,
        eCreerNomPris,
        eModifierDernier,
        eSupprimerDernier,
        eVider,
        eDebuter,
        eValider,
        eAnnuler
    };
    TypeEtape Type;
    std::vector<int32_t> Codes;
};

struct TCasAjoutChangements {
    const char* Nom;
    std::vector<TEtapeAjoutChangements> Etapes;
};

class TModeleAjoutChangements {
public:
    explicit TModeleAjoutChangements(TXiAjoutChangements& AXi) : FXi(AXi) {}
    void Creer(int32_t ACode, int32_t ANom) {
        TypeAjoutChangements a;
        a.Ident = ++FIdent;
        a.Code = ACode;
        a.Nom = ANom;
        const bool attendu = !FCodes.count(ACode) && !FNoms.count(ANom);
        const uint32_t n = FXi.Inserer(a);
        EXPECT_EQ(n != 0, attendu) << "code " << ACode;
        if (n == 0) return;
        FCodes[ACode] = n;
        FNoms.insert(ANom);
    }
    // The article of the highest code gets ACode (refused when taken).
    void ModifierDernier(int32_t ACode) {
        ASSERT_FALSE(FCodes.empty());
        const auto dernier = std::prev(FCodes.end());
        const uint32_t n = dernier->second;
        TypeAjoutChangements a;
        ASSERT_TRUE(FXi.EssayerLireArticle(n, a));
        a.Code = ACode;
        const bool attendu = !FCodes.count(ACode);
        EXPECT_EQ(FXi.ModifierArticleSansControle(n, &a), attendu) << "code " << ACode;
        if (!attendu) return;
        FCodes.erase(dernier);
        FCodes[ACode] = n;
    }
    void SupprimerDernier() {
        ASSERT_FALSE(FCodes.empty());
        const auto dernier = std::prev(FCodes.end());
        TypeAjoutChangements a;
        ASSERT_TRUE(FXi.EssayerLireArticle(dernier->second, a));
        ASSERT_TRUE(FXi.Supprimer(dernier->second));
        FNoms.erase(a.Nom);
        FCodes.erase(dernier);
    }
    void Vider() {
        FXi.Vider();
        FCodes.clear();
        FNoms.clear();
    }
    void Debuter() {
        FXi.DebuterTransaction();
        FAvant = {FCodes, FNoms};
    }
    void Valider() { FXi.ValiderTransaction(); }
    void Annuler() {
        FXi.AnnulerTransaction();
        FCodes = FAvant.first;
        FNoms = FAvant.second;
    }
    void Verifier() {
        std::vector<uint32_t> ordre;
        for (const auto& [code, n] : FCodes) ordre.push_back(n);
        for (TIndexComparaison_* index : {FXi.ParCode, FXi.ParRoutine}) {
            std::vector<uint32_t> numeros;
            index->ListeNumeros(numeros);
            EXPECT_EQ(numeros, ordre) << index->ToString().toStdString();
            EXPECT_NO_THROW(index->VerifierTri());
        }
    }

private:
    TXiAjoutChangements& FXi;
    uint32_t FIdent = 0;
    std::map<int32_t, uint32_t> FCodes;  // code -> article
    std::set<int32_t> FNoms;
    std::pair<std::map<int32_t, uint32_t>, std::set<int32_t>> FAvant;
};

}  // namespace

TEST(IndexAjoutChangements, AppendsAfterEveryChangeDecideAsASearch) {
    using E = TEtapeAjoutChangements;
    const std::vector<int32_t> debut{-20, -10, 10, 20, 30};
    // Each case ends with creations between and after the keys its changes leave, each
    // checked (a key below the last waits beside the entries until a query places it).
    const std::vector<int32_t> fin{35, 45, 55, 65, 75, -15, 15, 25, 85};
    const std::vector<TCasAjoutChangements> cas{
        {"the last raised, staying last", {{E::eModifierDernier, {50}}}},
        {"the last lowered below others", {{E::eModifierDernier, {0}}}},
        {"the last given a taken key", {{E::eModifierDernier, {10}}}},
        {"the last deleted, its number given to a key below", {{E::eSupprimerDernier, {}}, {E::eCreer, {5}}}},
        {"the last deleted, its number given to a key above",
         {{E::eSupprimerDernier, {}}, {E::eCreer, {50}}}},
        {"emptied, then keys below", {{E::eVider, {}}, {E::eCreer, {1, 2, -5}}}},
        // Numbers start again at 1, and the last entry's article is another one.
        {"emptied, then created again in a transaction",
         {{E::eVider, {}}, {E::eDebuter, {}}, {E::eCreer, {1, 2, 3, 4, 100}}, {E::eValider, {}}}},
        {"a creation refused by a later index",
         {{E::eCreerNomPris, {50}}, {E::eCreer, {40}}, {E::eCreerNomPris, {65}}}},
        {"a rollback of a raised last", {{E::eDebuter, {}}, {E::eModifierDernier, {80}}, {E::eAnnuler, {}}}},
        {"a rollback of a deleted last and a creation",
         {{E::eDebuter, {}}, {E::eSupprimerDernier, {}}, {E::eCreer, {28, 90}}, {E::eAnnuler, {}}}},
        {"a rollback of appends", {{E::eDebuter, {}}, {E::eCreer, {40, 50}}, {E::eAnnuler, {}}}},
    };
    for (const TCasAjoutChangements& c : cas) {
        SCOPED_TRACE(c.Nom);
        TXiAjoutChangements xi;
        TModeleAjoutChangements modele(xi);
        for (int32_t code : debut) modele.Creer(code, code);
        for (const E& e : c.Etapes) {
            switch (e.Type) {
                case E::eCreer:
                    for (int32_t code : e.Codes) modele.Creer(code, code);
                    break;
                case E::eCreerNomPris:
                    for (int32_t code : e.Codes) modele.Creer(code, debut.front());
                    break;
                case E::eModifierDernier:
                    modele.ModifierDernier(e.Codes.front());
                    break;
                case E::eSupprimerDernier:
                    modele.SupprimerDernier();
                    break;
                case E::eVider:
                    modele.Vider();
                    break;
                case E::eDebuter:
                    modele.Debuter();
                    break;
                case E::eValider:
                    modele.Valider();
                    break;
                case E::eAnnuler:
                    modele.Annuler();
                    break;
            }
            modele.Verifier();
        }
        for (int32_t code : fin) {
            modele.Creer(code, code);
            modele.Verifier();
        }
    }
}
