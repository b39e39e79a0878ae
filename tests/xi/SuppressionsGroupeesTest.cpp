// Grouped removals: the indexes note each removal and take the entries out together.
// Whatever happens around the group (queries, creations that take a freed number back,
// transactions committed or rolled back, nested levels), every index must end as the
// same removals made one at a time leave it.
#include <gtest/gtest.h>

#include <QString>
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
        if (c.Autour == TypeAutour::Annuler) EXPECT_TRUE(apres == avant);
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
