// Grouped removals and modifications: the indexes note each removal and take the entries
// out together, and leave the entries of changed keys in place to re-sort them once.
// Whatever happens around the group (queries, creations that take a freed number back,
// transactions committed or rolled back, nested levels), every index must end as the
// same changes made one at a time leave it.
#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <vector>

#include "xi/XiClientServeur.h"

using namespace orv;

namespace {

struct TypeGroupe {
    uint32_t Ident = 0;
    int32_t Code = 0;  // unique
    int32_t Lot = 0;   // shared by several articles
    QString Nom;       // unique, a text key: its index keeps its entries in blocks
};
ORV_RECORD(TypeGroupe, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Lot), ORV_CHAMP(Nom));

class TXiGroupe : public TXiClientServeur<TypeGroupe> {
    ORV_CLASSE(TXiGroupe, TXiClientServeur<TypeGroupe>)
public:
    TXiGroupe() {
        ParCode = CreerIndex(true, {"Code"});
        ParLot = CreerIndex(false, {"Lot"});
        ParNom = CreerIndex(true, {"Nom"});
    }
    TIndexComparaison_* ParCode;
    TIndexComparaison_* ParLot;
    TIndexComparaison_* ParNom;
};

// Codes spread over the numbers, so that the removed entries sit anywhere in each index.
int32_t CodeGroupe(int32_t i) {
    return (i * 7919) % 1009;
}

void RemplirGroupe(TXiGroupe& AXi, int32_t ANombre) {
    for (int32_t i = 1; i <= ANombre; ++i) {
        TypeGroupe a;
        a.Ident = uint32_t(i);
        a.Code = CodeGroupe(i);
        a.Lot = i % 5;
        a.Nom = QStringLiteral("n%1").arg(CodeGroupe(i));
        ASSERT_NE(AXi.Inserer(&a), 0u);
    }
}

void CreerGroupe(TXiGroupe& AXi, int32_t ACode) {
    TypeGroupe a;
    a.Ident = uint32_t(100000 + ACode);
    a.Code = ACode;
    a.Lot = ACode % 3;
    a.Nom = QStringLiteral("c%1").arg(ACode);
    ASSERT_NE(AXi.Inserer(&a), 0u);
}

struct TEtatIndexGroupe {
    std::vector<uint32_t> Code, Lot, Nom;
    bool operator==(const TEtatIndexGroupe&) const = default;
};

TEtatIndexGroupe EtatGroupe(TXiGroupe& AXi) {
    TEtatIndexGroupe e;
    AXi.ParCode->ListeNumeros(e.Code);
    AXi.ParLot->ListeNumeros(e.Lot);
    AXi.ParNom->ListeNumeros(e.Nom);
    for (TIndexComparaison_* i : {AXi.ParCode, AXi.ParLot, AXi.ParNom}) EXPECT_NO_THROW(i->VerifierTri());
    return e;
}

// The articles removed: every third one, and the last.
std::vector<uint32_t> ARetirerGroupe(int32_t ANombre) {
    std::vector<uint32_t> r;
    for (int32_t i = 1; i <= ANombre; ++i)
        if (i % 3 == 0 || i == ANombre) r.push_back(uint32_t(i));
    return r;
}

enum class TypeAutour { Rien, Valider, Annuler, NiveauInterneAnnule, RequeteAuMilieu, CreationsAuMilieu };

struct TCasGroupe {
    const char* Nom;
    TypeAutour Autour;
};

// The same steps, grouped or not.
void DeroulerGroupe(TXiGroupe& AXi, TypeAutour AAutour, bool AGroupe) {
    const std::vector<uint32_t> retires = ARetirerGroupe(AXi.NombreArticles());
    const size_t moitie = retires.size() / 2;
    const auto retirer = [&](size_t debut, size_t fin) {
        for (size_t k = debut; k < fin; ++k) ASSERT_TRUE(AXi.Supprimer(retires[k]));
    };
    std::unique_ptr<TSuppressionsGroupees> groupe;
    if (AGroupe) groupe = std::make_unique<TSuppressionsGroupees>(AXi);
    switch (AAutour) {
        case TypeAutour::Rien:
            retirer(0, retires.size());
            break;
        case TypeAutour::Valider:
        case TypeAutour::Annuler:
            AXi.DebuterTransaction();
            retirer(0, retires.size());
            if (AAutour == TypeAutour::Valider)
                AXi.ValiderTransaction();
            else
                AXi.AnnulerTransaction();
            break;
        case TypeAutour::NiveauInterneAnnule:
            AXi.DebuterTransaction();
            retirer(0, moitie);
            AXi.DebuterTransaction();
            retirer(moitie, retires.size());
            AXi.AnnulerTransaction();
            AXi.ValiderTransaction();
            break;
        case TypeAutour::RequeteAuMilieu: {
            retirer(0, moitie);
            const int32_t restants = AXi.NombreArticles();
            EXPECT_EQ(AXi.ParCode->Nombre(), restants);
            EXPECT_EQ(AXi.ParLot->Nombre(), restants);
            // A removed article is found by no key.
            TypeGroupe cle;
            cle.Code = CodeGroupe(int32_t(retires.front()));
            EXPECT_EQ(AXi.ParCode->ChercherPremier(&cle, 1), 0u);
            retirer(moitie, retires.size());
            break;
        }
        case TypeAutour::CreationsAuMilieu:
            retirer(0, moitie);
            // The freed numbers come back to these articles.
            for (int32_t code : {2000, 2001, -5}) CreerGroupe(AXi, code);
            retirer(moitie + 3, retires.size());
            break;
    }
    if (groupe) groupe->Terminer();
}

}  // namespace

TEST(SuppressionsGroupees, LeaveEveryIndexAsRemovalsOneByOne) {
    const std::vector<TCasGroupe> cas{
        {"outside transactions", TypeAutour::Rien},
        {"in a committed transaction", TypeAutour::Valider},
        {"in a rolled-back transaction", TypeAutour::Annuler},
        {"half in an inner level rolled back", TypeAutour::NiveauInterneAnnule},
        {"queried halfway", TypeAutour::RequeteAuMilieu},
        {"freed numbers taken back halfway", TypeAutour::CreationsAuMilieu},
    };
    constexpr int32_t nombre = 300;
    for (const TCasGroupe& c : cas) {
        SCOPED_TRACE(c.Nom);
        TXiGroupe unParUn, groupe;
        RemplirGroupe(unParUn, nombre);
        RemplirGroupe(groupe, nombre);
        const TEtatIndexGroupe avant = EtatGroupe(groupe);
        DeroulerGroupe(unParUn, c.Autour, false);
        DeroulerGroupe(groupe, c.Autour, true);
        EXPECT_EQ(groupe.NombreArticles(), unParUn.NombreArticles());
        const TEtatIndexGroupe apres = EtatGroupe(groupe);
        EXPECT_TRUE(apres == EtatGroupe(unParUn));
        if (c.Autour == TypeAutour::Annuler) {
            EXPECT_TRUE(apres == avant);
        }
        // The table goes on as any other: a creation after the group is placed.
        CreerGroupe(groupe, 5000);
        CreerGroupe(unParUn, 5000);
        EXPECT_TRUE(EtatGroupe(groupe) == EtatGroupe(unParUn));
    }
}

// A group left open by an exception takes its noted removals out at the next use.
TEST(SuppressionsGroupees, NotedRemovalsGoAtTheNextUseWithoutTerminer) {
    TXiGroupe xi;
    RemplirGroupe(xi, 50);
    {
        TSuppressionsGroupees groupe(xi);
        for (uint32_t n : {3u, 10u, 50u}) ASSERT_TRUE(xi.Supprimer(n));
    }
    EXPECT_FALSE(xi.SuppressionsGroupees());
    std::vector<uint32_t> numeros;
    xi.ParCode->ListeNumeros(numeros);
    EXPECT_EQ(numeros.size(), 47u);
    for (uint32_t n : numeros) EXPECT_TRUE(n != 3 && n != 10 && n != 50);
}

// --- grouped modifications ---

namespace {

// How a group's modifications change the keys: all by the same amount (the entries stay
// in order, their records changed under them), or reversed (one sort puts them back).
enum class TypeChangementCles { Decalage, Inversion };

TypeGroupe Modifie(const TypeGroupe& AArticle, TypeChangementCles AChangement) {
    TypeGroupe a = AArticle;
    a.Code = AChangement == TypeChangementCles::Decalage ? a.Code + 2000 : 5000 - a.Code;
    a.Lot = (a.Lot + 1) % 5;
    a.Nom = QStringLiteral("m%1").arg(a.Code);
    return a;
}

enum class TypeAutourModifs {
    Rien,
    Valider,
    Annuler,
    NiveauInterneAnnule,
    AnnuleApresTerminer,
    RequeteAuMilieu,
    CreationsEtSuppressionsAuMilieu,
    SansTerminer,
};

// Modifies the articles, grouped or not, with the steps of the case around: every one when
// the keys shift, every other one (changed keys beside unchanged ones) when they reverse.
void DeroulerModifs(TXiGroupe& AXi, TypeAutourModifs AAutour, TypeChangementCles AChangement, bool AGroupe) {
    std::vector<uint32_t> modifies;
    for (uint32_t n : AXi.ListeNumeros())
        if (AChangement == TypeChangementCles::Decalage || n % 2 == 1) modifies.push_back(n);
    const size_t moitie = modifies.size() / 2;
    const auto modifier = [&](size_t debut, size_t fin) {
        for (size_t k = debut; k < fin; ++k) {
            const TypeGroupe a = Modifie(*AXi.GetPointeurArticleExistant(modifies[k]), AChangement);
            ASSERT_TRUE(AXi.Modifier(modifies[k], &a));
        }
    };
    std::optional<TModificationsGroupees> groupe;
    if (AGroupe) groupe.emplace(AXi);
    bool terminer = true;
    switch (AAutour) {
        case TypeAutourModifs::Rien:
            modifier(0, modifies.size());
            break;
        case TypeAutourModifs::Valider:
        case TypeAutourModifs::Annuler:
            AXi.DebuterTransaction();
            modifier(0, modifies.size());
            if (AAutour == TypeAutourModifs::Valider)
                AXi.ValiderTransaction();
            else
                AXi.AnnulerTransaction();
            break;
        case TypeAutourModifs::NiveauInterneAnnule:
            AXi.DebuterTransaction();
            modifier(0, moitie);
            AXi.DebuterTransaction();
            modifier(moitie, modifies.size());
            AXi.AnnulerTransaction();
            AXi.ValiderTransaction();
            break;
        case TypeAutourModifs::AnnuleApresTerminer:
            AXi.DebuterTransaction();
            modifier(0, modifies.size());
            if (groupe) {
                EXPECT_TRUE(groupe->Terminer());
            }
            AXi.AnnulerTransaction();
            break;
        case TypeAutourModifs::RequeteAuMilieu: {
            modifier(0, moitie);
            // A modified article is found by its new key, and no longer by its old one.
            const TypeGroupe& a = *AXi.GetPointeurArticleExistant(modifies.front());
            EXPECT_EQ(AXi.ParCode->ChercherPremier(&a, 1), modifies.front());
            EXPECT_EQ(AXi.ParNom->ChercherPremier(&a, 1), modifies.front());
            TypeGroupe ancien;
            ancien.Code = CodeGroupe(int32_t(modifies.front()));
            EXPECT_EQ(AXi.ParCode->ChercherPremier(&ancien, 1), 0u);
            modifier(moitie, modifies.size());
            break;
        }
        case TypeAutourModifs::CreationsEtSuppressionsAuMilieu:
            modifier(0, moitie);
            for (int32_t code : {9000, -7}) CreerGroupe(AXi, code);
            ASSERT_TRUE(AXi.Supprimer(modifies.front()));
            ASSERT_TRUE(AXi.Supprimer(2));
            modifier(moitie, modifies.size());
            break;
        case TypeAutourModifs::SansTerminer:
            modifier(0, modifies.size());
            terminer = false;
            break;
    }
    if (groupe && terminer) {
        EXPECT_TRUE(groupe->Terminer());
    }
}

}  // namespace

TEST(ModificationsGroupees, LeaveEveryIndexAsModificationsOneByOne) {
    struct TCasModifs {
        const char* Nom;
        TypeAutourModifs Autour;
    };
    const std::vector<TCasModifs> cas{
        {"outside transactions", TypeAutourModifs::Rien},
        {"in a committed transaction", TypeAutourModifs::Valider},
        {"in a rolled-back transaction", TypeAutourModifs::Annuler},
        {"half in an inner level rolled back", TypeAutourModifs::NiveauInterneAnnule},
        {"rolled back after the group's end", TypeAutourModifs::AnnuleApresTerminer},
        {"queried halfway", TypeAutourModifs::RequeteAuMilieu},
        {"articles created and removed halfway", TypeAutourModifs::CreationsEtSuppressionsAuMilieu},
        {"left open", TypeAutourModifs::SansTerminer},
    };
    constexpr int32_t nombre = 300;
    for (const TypeChangementCles changement : {TypeChangementCles::Decalage, TypeChangementCles::Inversion})
        for (const TCasModifs& c : cas) {
            SCOPED_TRACE(c.Nom);
            SCOPED_TRACE(changement == TypeChangementCles::Decalage ? "keys shifted" : "keys reversed");
            TXiGroupe unParUn, groupe;
            RemplirGroupe(unParUn, nombre);
            RemplirGroupe(groupe, nombre);
            const TEtatIndexGroupe avant = EtatGroupe(groupe);
            DeroulerModifs(unParUn, c.Autour, changement, false);
            DeroulerModifs(groupe, c.Autour, changement, true);
            EXPECT_FALSE(groupe.ModificationsGroupees());
            const TEtatIndexGroupe apres = EtatGroupe(groupe);
            EXPECT_TRUE(apres == EtatGroupe(unParUn));
            if (c.Autour == TypeAutourModifs::Annuler || c.Autour == TypeAutourModifs::AnnuleApresTerminer) {
                EXPECT_TRUE(apres == avant);
            }
            CreerGroupe(groupe, 7000);
            CreerGroupe(unParUn, 7000);
            EXPECT_TRUE(EtatGroupe(groupe) == EtatGroupe(unParUn));
        }
}

// Two articles exchange their unique keys: one by one, the first change meets the other's
// key and is refused; grouped, only the end counts. A key left twice refuses the group,
// even when a query in between had the entries re-sorted already; the rollback then gives
// back rows and entries.
TEST(ModificationsGroupees, CheckUniqueKeysAtTheEndOnly) {
    const auto codeDe = [](TXiGroupe& AXi, uint32_t n) { return AXi.GetPointeurArticleExistant(n)->Code; };
    const auto avecCode = [](TXiGroupe& AXi, uint32_t n, int32_t ACode) {
        TypeGroupe a = *AXi.GetPointeurArticleExistant(n);
        a.Code = ACode;
        return AXi.Modifier(n, &a);
    };
    {
        TXiGroupe xi;
        RemplirGroupe(xi, 20);
        const int32_t c3 = codeDe(xi, 3), c8 = codeDe(xi, 8);
        EXPECT_FALSE(avecCode(xi, 3, c8));
        TModificationsGroupees groupe(xi);
        EXPECT_TRUE(avecCode(xi, 3, c8));
        EXPECT_TRUE(avecCode(xi, 8, c3));
        EXPECT_TRUE(groupe.Terminer());
        TypeGroupe cle;
        cle.Code = c8;
        EXPECT_EQ(xi.ParCode->ChercherPremier(&cle, 1), 3u);
        EtatGroupe(xi);
    }
    for (const bool requete : {false, true}) {
        SCOPED_TRACE(requete ? "queried in between" : "not queried");
        TXiGroupe xi;
        RemplirGroupe(xi, 20);
        const TEtatIndexGroupe avant = EtatGroupe(xi);
        xi.DebuterTransaction();
        TModificationsGroupees groupe(xi);
        EXPECT_TRUE(avecCode(xi, 5, codeDe(xi, 9)));
        if (requete) {
            EXPECT_EQ(xi.ParCode->Nombre(), 20);
        }
        EXPECT_FALSE(groupe.Terminer());
        EXPECT_EQ(xi.HookRefus(), xi.ParCode);
        EXPECT_EQ(xi.Statut(), cStatutModificationRefusee);
        // In order all the same, the tie side by side.
        std::vector<uint32_t> numeros;
        xi.ParCode->ListeNumeros(numeros);
        EXPECT_EQ(numeros.size(), 20u);
        for (size_t i = 1; i < numeros.size(); ++i)
            EXPECT_LE(codeDe(xi, numeros[i - 1]), codeDe(xi, numeros[i]));
        xi.AnnulerTransaction();
        EXPECT_TRUE(EtatGroupe(xi) == avant);
    }
}
