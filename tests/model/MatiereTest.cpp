// Subjects (their unique label and code, their defaults) and the incompatibilities between
// subjects, with the rule that a subject with a daily maximum is never incompatible with
// itself.
#include <gtest/gtest.h>

#include "model/planning/Matiere.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// Fixture whose helpers add through AjouterArticle, so the tables' own checks run on the rows they
// add.
class Matieres : public ::testing::Test {
protected:
    // InitialiserArticle comes first because it resets the record: label, code and daily maximum
    // set before it would be lost. A maxJour of 0 stands for no daily maximum.
    uint32_t Ajouter(const QString& libelle, const QString& code, int32_t maxJour = 0) {
        TypeMatiere m;
        matieres->InitialiserArticle(&m);
        m.Libelle = libelle;
        m.CodeMatiere = code;
        m.MaxHeuresJour = maxJour;
        return matieres->AjouterArticle(m);
    }
    // One row holds one direction: a with b says nothing of b with a, so a test that wants both
    // adds two rows.
    uint32_t Incompatibles(uint32_t a, uint32_t b) {
        TypeRelationMatieres r;
        r.NumeroMatiere1 = a;
        r.NumeroMatiere2 = b;
        return relations->AjouterArticle(r);
    }

    // b must stay declared before the pointers: members are initialised in declaration order, and
    // the pointers are fetched from it.
    test::TBaseReferences b{{"TXiMatiere", "TXiRelationMatieres"}};
    TXiMatiere* matieres = b.Table<TXiMatiere>();
    TXiRelationMatieres* relations = b.Table<TXiRelationMatieres>();
    TXiCopieUtilisateur* copies = b.Table<TXiCopieUtilisateur>();
};

}  // namespace

TEST_F(Matieres, TwoSubjectsMayNotShareBothLabelAndCodeWhateverTheCase) {
    ASSERT_EQ(Ajouter("Mathématiques", "MATH"), 1u);
    struct Cas {
        const char* libelle;
        const char* code;
        bool accepte;
    };
    // The cases run in order on one table and build on each other. Case is ignored, accented
    // letters included, but é and e differ, so Mathematiques is new. Sharing the code alone, as
    // Physique does, is allowed. The empty pair is a key like another: taken once, then refused.
    for (const Cas& c : {Cas{"MATHÉMATIQUES", "math", false}, Cas{"mathématiques", "MATH", false},
                         Cas{"Mathématiques", "MATH2", true}, Cas{"Mathematiques", "MATH", true},
                         Cas{"Physique", "MATH", true}, Cas{"", "", true}, Cas{"", "", false}}) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(QString::fromUtf8(c.libelle), c.code).toStdString());
        const int32_t avant = matieres->NombreArticles();
        if (c.accepte) {
            EXPECT_NO_THROW(Ajouter(QString::fromUtf8(c.libelle), c.code));
            EXPECT_EQ(matieres->NombreArticles(), avant + 1);
        } else {
            EXPECT_THROW(Ajouter(QString::fromUtf8(c.libelle), c.code), EExceptionCreationImpossible);
            EXPECT_EQ(matieres->NombreArticles(), avant);
        }
    }
    // A change onto another's label and code is refused and leaves the subject as it was.
    TypeMatiere m;
    // Number 2 is Mathématiques / MATH2, the first accepted case after number 1; the two refusals
    // before it used up no number. Math would give it the pair of number 1.
    matieres->LireArticle(2, m);
    m.CodeMatiere = "Math";
    EXPECT_THROW(matieres->ModifierArticle(2, m), EExceptionModificationImpossible);
    matieres->LireArticle(2, m);
    EXPECT_EQ(m.CodeMatiere, "MATH2");
}

TEST_F(Matieres, ANewSubjectIsPublishedGreyAndBelongsToItsMaker) {
    TypeCopieUtilisateur u;
    u.NoOriginal = 4;
    const uint32_t copie = copies->AjouterArticle(u);
    b.Connecte->Numero = 4;

    TypeMatiere m;
    // The fields are filled before InitialiserArticle so that one it left untouched would show.
    m.Libelle = "reste";
    m.MaxHeuresHebdo = 3;
    m.NonImprimable = true;
    matieres->InitialiserArticle(&m);
    EXPECT_TRUE(m.Libelle.isEmpty());
    EXPECT_EQ(m.MaxHeuresHebdo, 0);
    EXPECT_FALSE(m.NonImprimable);
    EXPECT_TRUE(m.EstPublie);
    // Grey is 128 in the three colour bytes: 128 * 65536 + 128 * 256 + 128 = 8421504.
    EXPECT_EQ(m.CouleurMatiere, 8421504);
    // The owner is the number of the copy, found through the connected user 4, not the user number
    // itself.
    EXPECT_EQ(m.Proprietaire, copie);

    const uint32_t physique = Ajouter("Physique", "PH");
    const uint32_t chimie = Ajouter("Chimie", "CH");
    b.Connecte->Numero = 9;  // a user without a copy
    const uint32_t anglais = Ajouter("Anglais", "AN");
    matieres->LireArticle(anglais, m);
    EXPECT_EQ(m.Proprietaire, 0u);
    EXPECT_EQ(matieres->MatieresDuProprietaire(copie), (std::vector<uint32_t>{chimie, physique}));
    EXPECT_EQ(matieres->MatieresDuProprietaire(0), (std::vector<uint32_t>{anglais}));

    // The owner is an optional reference: a copy that owns subjects stays.
    EXPECT_THROW(copies->SupprimerArticle(copie), EExceptionReferencementArticleSurSuppression);
    m.Proprietaire = 77;
    EXPECT_THROW(matieres->ModifierArticle(anglais, m), EExceptionReferencementInvalide);
    EXPECT_TRUE(matieres->EstSupprimable(physique));
    EXPECT_TRUE(matieres->EstModifiable(physique));
}

TEST_F(Matieres, ASubjectIsIncompatibleWithItselfOnlyWithoutADailyMaximum) {
    const uint32_t a = Ajouter("Anglais", "AN");
    const uint32_t bio = Ajouter("Biologie", "BI");
    const uint32_t c = Ajouter("Chimie", "CH");
    const uint32_t d = Ajouter("Dessin", "DE", 2);
    // Each incompatibility both ways, a subject with itself once; rows added out of order.
    Incompatibles(c, a);
    Incompatibles(a, c);
    Incompatibles(a, a);
    Incompatibles(a, bio);
    Incompatibles(bio, a);
    Incompatibles(d, d);
    Incompatibles(d, c);
    Incompatibles(c, d);

    // With a to d numbered 1 to 4, the rows that start from a were added as c, a, bio; the answer
    // does not keep that order.
    EXPECT_EQ(relations->MatieresIncompatibles(a), (std::vector<uint32_t>{a, bio, c}));
    EXPECT_EQ(relations->MatieresIncompatibles(c), (std::vector<uint32_t>{a, d}));
    EXPECT_EQ(relations->MatieresIncompatibles(d), (std::vector<uint32_t>{c}));           // daily maximum 2
    // The raw rows keep the pair (d, d): row 7 names c, number 3, and row 6 names d, number 4. It
    // is MatieresIncompatibles that leaves d out.
    EXPECT_EQ(relations->RelationsParPremiereMatiere(d), (std::vector<uint32_t>{7, 6}));  // by second subject

    // The daily maximum is read at the time of the question.
    TypeMatiere m;
    matieres->LireArticle(a, m);
    m.MaxHeuresJour = 1;
    matieres->ModifierArticle(a, m);
    EXPECT_EQ(relations->MatieresIncompatibles(a), (std::vector<uint32_t>{bio, c}));
    m.MaxHeuresJour = 0;
    matieres->ModifierArticle(a, m);
    EXPECT_EQ(relations->MatieresIncompatibles(a), (std::vector<uint32_t>{a, bio, c}));

    // No subject, no incompatibility.
    EXPECT_TRUE(relations->MatieresIncompatibles(0).empty());
    EXPECT_TRUE(relations->MatieresIncompatibles(99).empty());
}

TEST_F(Matieres, AnIncompatibilityNamesTwoSubjectsOnceAndKeepsThemAlive) {
    const uint32_t a = Ajouter("Anglais", "AN");
    const uint32_t c = Ajouter("Chimie", "CH");
    const uint32_t r = Incompatibles(a, c);
    // The pair is already taken, then 0 and 42 name no subject: unlike the owner of a subject,
    // neither side is optional.
    EXPECT_THROW(Incompatibles(a, c), EExceptionCreationImpossible);
    EXPECT_THROW(Incompatibles(a, 0), EExceptionReferencementInvalide);
    EXPECT_THROW(Incompatibles(0, c), EExceptionReferencementInvalide);
    EXPECT_THROW(Incompatibles(a, 42), EExceptionReferencementInvalide);
    EXPECT_EQ(relations->NombreArticles(), 1);

    // c is just the second subject of the row, and that is enough to hold it; the row has to go
    // first.
    EXPECT_THROW(matieres->SupprimerArticle(c), EExceptionReferencementArticleSurSuppression);
    relations->SupprimerArticle(r);
    EXPECT_NO_THROW(matieres->SupprimerArticle(c));
}
