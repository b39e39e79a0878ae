// A planning table built the way every one is: a record beginning with Ident, a _Base
// class that keeps its inputs and declares its keys and references, and the final class
// that the planning base makes, with its defaults and protections.
#include <gtest/gtest.h>

#include "model/schema/BaseXiOV.h"

using namespace orv;

namespace orv::essai_table_planning {

// The directory's settings: the city new people live in.
class TParametresAnnuaire : public TParametresBase {
    ORV_CLASSE(TParametresAnnuaire, TParametresBase)
public:
    // InitialiserParametres on the base brings the city back here: the defaults test changes it to
    // Nantes and finds Paris again after that call.
    void InitialiserValeurs() override { VilleParDefaut = QStringLiteral("Paris"); }
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}
    QString VilleParDefaut = QStringLiteral("Paris");
};

struct TypePaysAnnuaire {
    uint32_t Ident;
    uint32_t Code;
};
ORV_RECORD(TypePaysAnnuaire, ORV_CHAMP(Ident), ORV_CHAMP(Code));

// Nested inside a person, so it has no Ident of its own; a key reaches its fields by path, as
// "Adresse.Ville" does.
struct TypeAdresseAnnuaire {
    QString Rue;
    QString Ville;
};
ORV_RECORD(TypeAdresseAnnuaire, ORV_CHAMP(Rue), ORV_CHAMP(Ville));

struct TypePersonneAnnuaire {
    uint32_t Ident;
    QString Nom;
    TypeAdresseAnnuaire Adresse;
    uint32_t Pays;     // mandatory
    uint32_t Parrain;  // this table, optional
};
ORV_RECORD(TypePersonneAnnuaire, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Adresse), ORV_CHAMP(Pays),
           ORV_CHAMP(Parrain));

class TXiPaysAnnuaire : public TXiClientServeur<TypePaysAnnuaire> {
    ORV_CLASSE(TXiPaysAnnuaire, TXiClientServeur<TypePaysAnnuaire>)
};

class TXiPersonneAnnuaire_Base : public TXiClientServeur<TypePersonneAnnuaire> {
    ORV_CLASSE(TXiPersonneAnnuaire_Base, TXiClientServeur<TypePersonneAnnuaire>)
public:
    // The first argument of CreerIndex makes a key unique: two people cannot share a name, but
    // many can share a city. Both pointers are only kept here, for the defaults and the reference
    // declarations to use later.
    TXiPersonneAnnuaire_Base(TParametresAnnuaire* AParametres, TXiPaysAnnuaire* APays)
        : FParametres(AParametres), FPays(APays) {
        FCleNom = CreerIndex(true, {"Nom"});
        FCleVille = CreerIndex(false, {"Adresse.Ville"});
    }
    // The last argument says whether a reference may be empty. A person with Pays at 0 is refused,
    // while Parrain may stay unset.
    void DeclarerReferences() override {
        TXiClientServeur<TypePersonneAnnuaire>::DeclarerReferences();
        DeclarerReferencesParChamp(u"Pays", FPays, false);
        // Sponsors are rows of this same table. A person may name their own row, and that
        // self-reference does not block the row's deletion.
        DeclarerReferencesParChamp(u"Parrain", this, true);
    }

protected:
    TParametresAnnuaire* FParametres;
    TXiPaysAnnuaire* FPays;
    TIndexComparaison<TypePersonneAnnuaire>* FCleNom;
    TIndexComparaison<TypePersonneAnnuaire>* FCleVille;
};

class TXiPersonneAnnuaire : public TXiPersonneAnnuaire_Base {
    ORV_CLASSE(TXiPersonneAnnuaire, TXiPersonneAnnuaire_Base)
public:
    using TXiPersonneAnnuaire_Base::TXiPersonneAnnuaire_Base;

    // The inherited defaults go in first so that the city set here wins. It is read from the
    // settings at each call, so a changed setting reaches the next record prepared and not those
    // already filled.
    void RemplirValeursParDefaut(TypePersonneAnnuaire& ARecord) override {
        TXiPersonneAnnuaire_Base::RemplirValeursParDefaut(ARecord);
        ARecord.Adresse.Ville = FParametres->VilleParDefaut;
    }
    // The directory's own entry stays.
    bool EstSupprimable(uint32_t n) override { return n != FNumeroProtege; }

    // Only Nom is filled in the search record because it is the key's only field. The result is
    // the row number, or 0 when no name matches.
    uint32_t ChercherParNom(const QString& ANom) {
        TypePersonneAnnuaire cle{};
        cle.Nom = ANom;
        return FCleNom->ChercherPremier(cle);
    }
    // Gives the numbers of the matching rows in ascending order, whatever order they entered the
    // city in, and an empty list when nobody lives there.
    std::vector<uint32_t> ParVille(const QString& AVille) {
        TypePersonneAnnuaire cle{};
        cle.Adresse.Ville = AVille;
        return FCleVille->ListeNumerosCle(cle);
    }
    // Row numbers start at 1, so at 0 no existing row is protected.
    uint32_t FNumeroProtege = 0;
};

// Names each class with the classes it depends on. The people table lists the settings, then the
// countries: the same order as its constructor's parameters and as the LigneTable arguments in the
// fixture. The static is built once, at the first call, so the returned reference stays valid.
const TOrdreBaseXiOV& OrdreAnnuaire() {
    static const TOrdreBaseXiOV ordre = [] {
        TOrdreBaseXiOV o;
        o.Parametres = {{"TParametresAnnuaire", {}}};
        o.Tables = {{"TXiPaysAnnuaire", {}},
                    {"TXiPersonneAnnuaire", {"TParametresAnnuaire", "TXiPaysAnnuaire"}}};
        return o;
    }();
    return ordre;
}

class TablePlanning : public ::testing::Test {
protected:
    // The country is added last, once the tables exist, because every person built by Personne
    // needs it for the mandatory reference.
    TablePlanning() {
        TSchemaBaseXiOV schema(OrdreAnnuaire());
        schema.Ajouter(LigneParametres<TParametresAnnuaire>());
        schema.Ajouter(LigneTable<TXiPaysAnnuaire>());
        schema.Ajouter(LigneTable<TXiPersonneAnnuaire, TParametresAnnuaire, TXiPaysAnnuaire>());
        base = TBaseXi::Creer<TBaseXiOV>(0, nullptr, schema);
        pays = base->Objet<TXiPaysAnnuaire>();
        personnes = base->Objet<TXiPersonneAnnuaire>();
        TypePaysAnnuaire p{0, 33};
        france = pays->AjouterArticle(p);
    }
    // InitialiserArticle must come first: it fills the record with defaults, and the name, city
    // and country are then laid over them. An empty city means "keep the default", so this helper
    // cannot produce a person without one.
    TypePersonneAnnuaire Personne(const QString& nom, const QString& ville = {}) {
        TypePersonneAnnuaire r;
        personnes->InitialiserArticle(&r);
        r.Nom = nom;
        if (!ville.isEmpty()) r.Adresse.Ville = ville;
        r.Pays = france;
        return r;
    }
    uint32_t Ajouter(const QString& nom, const QString& ville = {}) {
        // A named record is needed because AjouterArticle writes the ident it hands out back into
        // it.
        TypePersonneAnnuaire r = Personne(nom, ville);
        return personnes->AjouterArticle(r);
    }

    std::unique_ptr<TBaseXiOV> base;
    TXiPaysAnnuaire* pays;
    TXiPersonneAnnuaire* personnes;
    uint32_t france;
};

}  // namespace orv::essai_table_planning

using namespace orv::essai_table_planning;

TEST_F(TablePlanning, AUniqueNameKeyIgnoresCaseButNotAccents) {
    // Each test starts from a new base, so these two rows are numbers 1 and 2, which the lookups
    // below count on.
    ASSERT_EQ(Ajouter("Dupont"), 1u);
    ASSERT_EQ(Ajouter("Élodie"), 2u);
    struct Cas {
        const char* nom;
        bool accepte;
    };
    for (const Cas& c : {Cas{"DUPONT", false}, Cas{"dupont", false}, Cas{"ÉLODIE", false},
                         Cas{"élodie", false}, Cas{"Dupônt", true}, Cas{"Elodie", true}}) {
        SCOPED_TRACE(c.nom);
        // Read again for each case because accepted names stay in the table: the four refusals
        // leave 2 rows, then "Dupônt" makes 3 and "Elodie" 4.
        const int32_t avant = personnes->NombreArticles();
        const uint32_t identAvant = personnes->DernierIdent();
        if (c.accepte) {
            EXPECT_NO_THROW(Ajouter(QString::fromUtf8(c.nom)));
            EXPECT_EQ(personnes->NombreArticles(), avant + 1);
        } else {
            EXPECT_THROW(Ajouter(QString::fromUtf8(c.nom)), EExceptionCreationImpossible);
            EXPECT_EQ(personnes->NombreArticles(), avant);
            EXPECT_EQ(personnes->DernierIdent(), identAvant);  // the refused ident is given back
        }
    }
    // "Dupônt" and "Elodie" are in the table by now, so finding rows 1 and 2 also shows that a
    // search keeps accents apart.
    EXPECT_EQ(personnes->ChercherParNom("DUPONT"), 1u);
    EXPECT_EQ(personnes->ChercherParNom("élodie"), 2u);
    EXPECT_EQ(personnes->ChercherParNom("Durand"), 0u);

    // A rename onto another's name is refused and changes nothing.
    TypePersonneAnnuaire p;
    personnes->LireArticle(2, p);
    p.Nom = "dUpOnT";
    EXPECT_THROW(personnes->ModifierArticle(2, p), EExceptionModificationImpossible);
    // Read again because p still holds the refused name; the stored row is what counts.
    personnes->LireArticle(2, p);
    EXPECT_EQ(p.Nom, "Élodie");
    EXPECT_EQ(personnes->ChercherParNom("élodie"), 2u);
}

TEST_F(TablePlanning, AKeyOnTheAddressCityFindsPeopleByCityInNumberOrder) {
    Ajouter("Martin", "Lyon");
    Ajouter("Bernard");  // the default city
    Ajouter("Petit", "LYON");
    // Row 4 is there to show that the key compares the whole city: "lyon" finds rows 1 and 3, not
    // "Lyonnais".
    Ajouter("Robert", "Lyonnais");
    EXPECT_EQ(personnes->ParVille("lyon"), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(personnes->ParVille("Paris"), (std::vector<uint32_t>{2}));

    TypePersonneAnnuaire p;
    personnes->LireArticle(2, p);
    p.Adresse.Ville = "Lyon";
    // The change moves row 2 from the Paris entry to the Lyon one, where it falls between 1 and 3
    // by number although it arrived last.
    personnes->ModifierArticle(2, p);
    EXPECT_EQ(personnes->ParVille("Lyon"), (std::vector<uint32_t>{1, 2, 3}));
    personnes->SupprimerArticle(1);
    EXPECT_EQ(personnes->ParVille("Lyon"), (std::vector<uint32_t>{2, 3}));
    EXPECT_TRUE(personnes->ParVille("Paris").empty());
}

TEST_F(TablePlanning, NewArticlesTakeTheDefaultsOfTheFinalClassFromTheCurrentSettings) {
    TypePersonneAnnuaire p = Personne("Moreau");
    EXPECT_EQ(p.Adresse.Ville, "Paris");
    // p was prepared before this change and keeps Paris; only records prepared afterwards see
    // Nantes.
    base->Objet<TParametresAnnuaire>()->VilleParDefaut = "Nantes";
    EXPECT_EQ(Personne("Moreau").Adresse.Ville, "Nantes");
    base->InitialiserParametres();
    EXPECT_EQ(Personne("Moreau").Adresse.Ville, "Paris");

    // Whatever ident the caller puts, the table hands out the next one.
    p.Ident = 500;
    // Personne only prepares records, so the table is still empty here and the first ident, 1,
    // replaces the 500.
    const uint32_t n = personnes->AjouterArticle(p);
    EXPECT_EQ(p.Ident, 1u);
    EXPECT_EQ(personnes->IdentParNumero(n), 1u);

    // The protection is the services' question; the table's own deletion does not ask it.
    personnes->FNumeroProtege = n;
    EXPECT_FALSE(personnes->EstSupprimable(n));
    EXPECT_TRUE(personnes->EstModifiable(n));
    personnes->SupprimerArticle(n);
    EXPECT_FALSE(personnes->ArticleExiste(n));

    // Filled with values beforehand so that the checks below prove a failed read empties the
    // record instead of leaving it as it was.
    TypePersonneAnnuaire vide = Personne("x", "y");
    EXPECT_FALSE(personnes->EssayerLireArticle(0, vide));
    EXPECT_EQ(vide.Ident, 0u);
    EXPECT_TRUE(vide.Nom.isEmpty());
    EXPECT_TRUE(vide.Adresse.Ville.isEmpty());
    EXPECT_EQ(vide.Pays, 0u);
}

TEST_F(TablePlanning, ReferencesAreCheckedOnlyWhereAWriteChangesThem) {
    TypePersonneAnnuaire sansPays = Personne("Garnier");
    sansPays.Pays = 0;
    EXPECT_THROW(personnes->AjouterArticle(sansPays), EExceptionReferencementInvalide);
    EXPECT_EQ(personnes->NombreArticles(), 0);
    EXPECT_EQ(personnes->DernierIdent(), 0u);

    // A person who is their own sponsor can still be deleted; a country in use cannot.
    const uint32_t n = Ajouter("Garnier");
    TypePersonneAnnuaire p;
    personnes->LireArticle(n, p);
    p.Parrain = n;
    personnes->ModifierArticle(n, p);
    // Row n still names this country, so the deletion is refused.
    EXPECT_THROW(pays->SupprimerArticle(france), EExceptionReferencementArticleSurSuppression);

    // A stale reference written without checks does not block other changes...
    p.Pays = 77;
    ASSERT_TRUE(personnes->ModifierArticleSansControle(n, p));
    p.Adresse.Rue = "1 rue de la Paix";
    // p carries the same 77 as the stored row and only the street differs, so the missing country
    // is not looked at.
    EXPECT_NO_THROW(personnes->ModifierArticle(n, p));
    // ...but changing it to another missing one is refused.
    p.Pays = 78;
    EXPECT_THROW(personnes->ModifierArticle(n, p), EExceptionReferencementInvalide);
    personnes->LireArticle(n, p);
    EXPECT_EQ(p.Pays, 77u);

    EXPECT_NO_THROW(personnes->SupprimerArticle(n));
    // The only person is gone, so nothing names the country any more and the deletion refused
    // earlier now succeeds.
    EXPECT_NO_THROW(pays->SupprimerArticle(france));
}
