// The students table: uniqueness on names and birth date, the login key that holds only
// students with a login, the making of a free login, the defaults of a new student and
// the references that keep the people lists in use.
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "model/planning/Eleve.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// Google Test builds a new fixture object for every test, so records added in one test are not
// seen by the next. Eleve only prepares a record in memory, Ajouter stores one and returns its
// number, and ChangerLogin rewrites a stored one.
class Eleves : public ::testing::Test {
protected:
    TypeEleve Eleve(const QString& nom, const QString& prenom, TDateTime naissance,
                    const QString& login = {}) {
        // InitialiserArticle has to come first: it resets the record to the defaults of a new
        // student, so names or a login set before it would be lost.
        TypeEleve e;
        eleves->InitialiserArticle(&e);
        e.Nom = nom;
        e.Prenom = prenom;
        e.InfoNaissance.Date = naissance;
        e.IdentifiantConnexion = login;
        return e;
    }
    uint32_t Ajouter(const QString& nom, const QString& prenom, TDateTime naissance,
                     const QString& login = {}) {
        TypeEleve e = Eleve(nom, prenom, naissance, login);
        return eleves->AjouterArticle(e);
    }
    // The stored record is read first because ModifierArticle takes a whole record; starting from
    // an empty one would also change the names and the birth date.
    void ChangerLogin(uint32_t n, const QString& login) {
        TypeEleve e;
        eleves->LireArticle(n, e);
        e.IdentifiantConnexion = login;
        eleves->ModifierArticle(n, e);
    }

    // Members are built in the order of their declaration, so b must stay above eleves, which is
    // fetched from it.
    test::TBaseReferences b{{"TXiEleve"}};
    TXiEleve* eleves = b.Table<TXiEleve>();
    const TDateTime le3Mai2008 = EncodeDate(2008, 5, 3);
    const TDateTime le4Mai2008 = EncodeDate(2008, 5, 4);
};

}  // namespace

// The case table runs against one growing table: accepted rows stay, and the second one is the
// student looked up again after the loop.
TEST_F(Eleves, AreUniqueOnSurnameFirstNameAndBirthDateWhateverTheCase) {
    const uint32_t martin = Ajouter("Martin", "Léa", le3Mai2008);
    struct Cas {
        const char* quoi;
        const char* nom;
        const char* prenom;
        TDateTime naissance;
        bool accepte;
    };
    // Case is ignored but accents count: "léa" meets the stored "Léa" and is refused, while "Lea"
    // is a different first name.
    const Cas cas[] = {
        {"same three, other case", "MARTIN", "léa", le3Mai2008, false},
        {"same names, other birth date", "Martin", "Léa", le4Mai2008, true},
        {"same surname and date, other first name", "Martin", "Lucie", le3Mai2008, true},
        {"an accent makes another name", "Martin", "Lea", le3Mai2008, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const int32_t avant = eleves->NombreArticles();
        if (c.accepte) {
            EXPECT_NE(Ajouter(QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom), c.naissance), 0u);
        } else {
            // The exception alone would not show that nothing was written, so the number of
            // records is compared with the one taken before the attempt.
            EXPECT_THROW(Ajouter(QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom), c.naissance),
                         EExceptionCreationImpossible);
            EXPECT_EQ(eleves->NombreArticles(), avant);
        }
    }
    // The search ignores case like the uniqueness rule does, and answers 0 when no student has the
    // three values.
    EXPECT_EQ(eleves->ChercherParNomPrenomDate("martin", "LÉA", le3Mai2008), martin);
    EXPECT_EQ(eleves->ChercherParNomPrenomDate("Martin", "Léa", EncodeDate(2008, 5, 5)), 0u);

    // A change that would make two students equal is refused and leaves the first as it was.
    const uint32_t autre = eleves->ChercherParNomPrenomDate("Martin", "Léa", le4Mai2008);
    TypeEleve e;
    eleves->LireArticle(autre, e);
    // With 3 May as birth date this record has the same three values as martin. Only the local
    // copy e is changed here; finding autre under 4 May afterwards shows that the stored one kept
    // its date.
    e.InfoNaissance.Date = le3Mai2008;
    EXPECT_THROW(eleves->ModifierArticle(autre, e), EExceptionModificationImpossible);
    EXPECT_EQ(eleves->ChercherParNomPrenomDate("Martin", "Léa", le4Mai2008), autre);
}

TEST_F(Eleves, TheLoginKeyHoldsOnlyStudentsWithALoginAndRefusesADuplicateWhateverTheCase) {
    const uint32_t a = Ajouter("Petit", "Paul", le3Mai2008);
    const uint32_t c = Ajouter("Roux", "Anne", le3Mai2008);  // two without a login
    const uint32_t d = Ajouter("Durand", "Marc", le3Mai2008, "mdurand");
    EXPECT_THROW(Ajouter("Moreau", "Luc", le3Mai2008, "MDurand"), EExceptionCreationImpossible);
    // The duplicate check applies to a change as well as to an addition: d holds "mdurand", so a
    // may not take it in another case.
    EXPECT_THROW(ChangerLogin(a, "mDURAND"), EExceptionModificationImpossible);
    ChangerLogin(a, "ppetit");
    // c is absent since it has no login. d comes before a, as "mdurand" does before "ppetit",
    // although a was added to the table first.
    EXPECT_EQ(eleves->CleIdentifiantConnexion()->ListeNumeros(), (std::vector<uint32_t>{d, a}));

    // Emptying a login frees it for another student.
    ChangerLogin(d, QString());
    EXPECT_EQ(eleves->CleIdentifiantConnexion()->ListeNumeros(), (std::vector<uint32_t>{a}));
    // The same login in another case was refused twice while d held it, so success here depends on
    // d having left the key.
    EXPECT_NO_THROW(ChangerLogin(c, "MDURAND"));
}

TEST_F(Eleves, AFreeLoginIsTheProposalWithoutBlanksThenNumberedFromTwo) {
    EXPECT_EQ(eleves->IdentifiantConnexionLibre("lea martin"), "leamartin");
    Ajouter("Martin", "Léa", le3Mai2008, "LeaMartin");
    // "lea martin" loses its blank and becomes "leamartin", which "LeaMartin" already holds when
    // case is ignored, so the first number tried is 2.
    EXPECT_EQ(eleves->IdentifiantConnexionLibre("lea martin"), "leamartin2");
    // The other birth date lets a second Léa Martin in; with her login both "leamartin" and
    // "leamartin2" are held and the next answer ends in 3.
    Ajouter("Martin", "Léa", le4Mai2008, "leamartin2");
    EXPECT_EQ(eleves->IdentifiantConnexionLibre(" lea  martin "), "leamartin3");
    EXPECT_EQ(eleves->NombreArticles(), 2);  // proposing writes nothing

    // Nobody holds the empty login, and students without one do not count.
    Ajouter("Roux", "Anne", le3Mai2008);
    // An empty proposal comes back empty instead of being numbered, even though Anne Roux is
    // stored without a login. Blanks alone are reduced to the same case.
    EXPECT_EQ(eleves->IdentifiantConnexionLibre(QString()), QString());
    EXPECT_EQ(eleves->IdentifiantConnexionLibre("   "), QString());
}

TEST_F(Eleves, ANewStudentIsPublishedOwnedByTheConnectedUserAndTakesTheConfiguredSmsPrefix) {
    TXiCopieUtilisateur* copies = b.Table<TXiCopieUtilisateur>();
    TypeCopieUtilisateur u;
    // The copy ties the connected user's number, 7, to a record of its own. The owner expected
    // below is that record's number, copie, and not 7 itself.
    u.NoOriginal = 7;
    const uint32_t copie = copies->AjouterArticle(u);
    b.Connecte->Numero = 7;
    b.Base->Objet<TParametresConfiguration>()->SetIndicatifSMSDefaut("+41");

    // The record is filled with leftovers before the call, so the checks show that
    // InitialiserArticle clears old values and does not merely add defaults.
    TypeEleve e;
    e.Nom = "reste";
    e.NumeroCivilite = 3;
    e.MotDePasse = "secret";
    eleves->InitialiserArticle(&e);
    EXPECT_TRUE(e.Nom.isEmpty());
    EXPECT_TRUE(e.MotDePasse.isEmpty());
    EXPECT_EQ(e.NumeroCivilite, 0u);
    EXPECT_TRUE(e.EstPublie);
    EXPECT_TRUE(e.DestinataireEnvoiInfo);
    EXPECT_FALSE(e.AvecReceptionSMS);
    EXPECT_EQ(e.Proprietaire, copie);
    EXPECT_EQ(e.Telephone.Portable.Indicatif,
              b.Base->Objet<TParametresConfiguration>()->IndicatifSMSDefaut());
    // The prefix was configured as "+41" and is read back without the plus sign. The check above
    // only proves that both sides agree; this one fixes the text.
    EXPECT_EQ(e.Telephone.Portable.Indicatif, "41");

    const uint32_t n = eleves->AjouterArticle(e);
    EXPECT_EQ(eleves->ElevesDuProprietaire(copie), (std::vector<uint32_t>{n}));
    // Without a copy for the connected user, nobody owns it, which is allowed.
    b.Connecte->Numero = 8;
    // e still carries copie as its owner from the first part, so reading 0 proves that the field
    // is reset when no copy matches user 8.
    eleves->InitialiserArticle(&e);
    EXPECT_EQ(e.Proprietaire, 0u);
}

TEST_F(Eleves, AReferenceListEntryStaysWhileAStudentNamesItAndTheListsFindThem) {
    TypePays p;
    p.Nom = "France";
    p.Nationalite = "française";
    const uint32_t france = b.Table<TXiPays>()->AjouterArticle(p);
    p.Nom = "Suisse";
    p.Nationalite = "suisse";
    const uint32_t suisse = b.Table<TXiPays>()->AjouterArticle(p);
    TypeLieu l;
    l.Libelle = "Lyon";
    const uint32_t lyon = b.Table<TXiLieu>()->AjouterArticle(l);
    l.Libelle = "Genève";
    const uint32_t geneve = b.Table<TXiLieu>()->AjouterArticle(l);
    TypeProvince pr;
    const uint32_t province = b.Table<TXiProvince>()->AjouterArticle(pr);
    TypeModaliteAdmission ma;
    const uint32_t modalite = b.Table<TXiModaliteAdmission>()->AjouterArticle(ma);
    TypeCivilite ci;
    const uint32_t civilite = b.Table<TXiCivilite>()->AjouterArticle(ci);

    // One student names all seven entries. Lyon and Genève share a table, as do France and Suisse,
    // but each is used through a different field, so a list that read the wrong field would be
    // noticed.
    TypeEleve e = Eleve("Martin", "Léa", le3Mai2008);
    e.NumeroCivilite = civilite;
    e.Adresse.Ville = lyon;
    e.Adresse.NumeroPays = france;
    e.Adresse.NumeroProvince = province;
    e.InfoNaissance.NumeroLieu = geneve;
    e.InfoNaissance.Nationalite = suisse;
    e.InfoAnnee.NumeroModaliteAdmission = modalite;
    const uint32_t n = eleves->AjouterArticle(e);
    // This second student names none of the entries: each list must leave him out, and a search
    // for civility 0 must find him alone.
    const uint32_t m = Ajouter("Petit", "Paul", le3Mai2008);

    const std::vector<uint32_t> seul{n};
    EXPECT_EQ(eleves->ElevesDeCivilite(civilite), seul);
    EXPECT_EQ(eleves->ElevesDeVille(lyon), seul);
    EXPECT_TRUE(eleves->ElevesDeVille(geneve).empty());
    EXPECT_EQ(eleves->ElevesNesALieu(geneve), seul);
    EXPECT_EQ(eleves->ElevesDuPaysAdresse(france), seul);
    EXPECT_EQ(eleves->ElevesDeNationalite(suisse), seul);
    EXPECT_TRUE(eleves->ElevesDeNationalite(france).empty());
    EXPECT_EQ(eleves->ElevesDeProvince(province), seul);
    EXPECT_EQ(eleves->ElevesDeModaliteAdmission(modalite), seul);
    EXPECT_EQ(eleves->ElevesDeCivilite(0), (std::vector<uint32_t>{m}));

    struct Cas {
        const char* quoi;
        // The base class pointer lets one loop call SupprimerArticle on five different tables.
        TXiClientServeur_* table;
        uint32_t numero;
    };
    const Cas cas[] = {
        {"civility", b.Table<TXiCivilite>(), civilite},
        {"town", b.Table<TXiLieu>(), lyon},
        {"birth place", b.Table<TXiLieu>(), geneve},
        {"country", b.Table<TXiPays>(), france},
        {"nationality", b.Table<TXiPays>(), suisse},
        {"province", b.Table<TXiProvince>(), province},
        {"admission", b.Table<TXiModaliteAdmission>(), modalite},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_THROW(c.table->SupprimerArticle(c.numero), EExceptionReferencementArticleSurSuppression);
    }
    // Removing the student ends the references to the entries, so the same deletions that were
    // refused above must now go through.
    eleves->SupprimerArticle(n);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        if (c.table->ArticleExiste(c.numero)) {
            EXPECT_NO_THROW(c.table->SupprimerArticle(c.numero));
        }
    }
    // A reference to nothing is refused.
    TypeEleve faux = Eleve("Roux", "Anne", le3Mai2008);
    // Only two countries were ever added, so 99 names none. The names are new to the table, which
    // keeps the uniqueness rule out of this refusal.
    faux.Adresse.NumeroPays = 99;
    EXPECT_THROW(eleves->AjouterArticle(faux), EExceptionReferencementInvalide);
}
