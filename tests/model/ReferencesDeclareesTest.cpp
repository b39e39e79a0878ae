// A table's schema row takes the tables its record declares it refers to, and its
// constructor receives each of them, whatever the order of its parameters; the base checks
// its rows against them.
#include <gtest/gtest.h>

#include <QStringList>
#include <type_traits>

#include "model/schema/BaseXiOV.h"
#include "xi/InfosChamps.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

using namespace orv;

namespace orv::essai_references {

class TXiPaysRef;
class TXiVilleRef;

class TParametresRef : public TParametresBase {
    ORV_CLASSE(TParametresRef, TParametresBase)
public:
    void InitialiserValeurs() override {}
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}
};

struct TypePaysRef {
    uint32_t Ident = 0;
};
ORV_RECORD(TypePaysRef, ORV_CHAMP(Ident));

struct TypeVilleRef {
    uint32_t Ident = 0;
    uint32_t Pays = 0;
};
ORV_RECORD(TypeVilleRef, ORV_CHAMP(Ident), ORV_CHAMP(Pays));
ORV_REFERENCES(TypeVilleRef, ORV_VERS(Pays, TXiPaysRef));

// A sub-record's references count for the record that holds it. A town may be left out.
struct TypeAdresseRef {
    uint32_t Ville = 0;
    uint32_t Pays = 0;
};
ORV_RECORD(TypeAdresseRef, ORV_CHAMP(Ville), ORV_CHAMP(Pays));
ORV_REFERENCES(TypeAdresseRef, ORV_VERS_OU_ZERO(Ville, TXiVilleRef), ORV_VERS(Pays, TXiPaysRef));

struct TypeSejourRef {
    uint32_t Ident = 0;
    uint32_t Pays = 0;
    TypeAdresseRef Adresse;
    uint8_t Genre = 0;
    uint32_t Lieu = 0;  // a country or a town, by Genre
};
ORV_RECORD(TypeSejourRef, ORV_CHAMP(Ident), ORV_CHAMP(Pays), ORV_CHAMP(Adresse), ORV_CHAMP(Genre),
           ORV_CHAMP(Lieu));
ORV_REFERENCES(TypeSejourRef, ORV_VERS(Pays, TXiPaysRef), ORV_DANS(Adresse),
               ORV_VERS_SELON(Lieu, TXiPaysRef, TXiVilleRef));

class TXiPaysRef : public TXiClientServeur<TypePaysRef> {
    ORV_CLASSE(TXiPaysRef, TXiClientServeur<TypePaysRef>)
};

class TXiVilleRef : public TXiClientServeur<TypeVilleRef> {
    ORV_CLASSE(TXiVilleRef, TXiClientServeur<TypeVilleRef>)
public:
    explicit TXiVilleRef(TXiPaysRef* APays) : FPays(APays) {}
    TXiPaysRef* FPays;
};

// Its parameters in another order than its row's inputs.
class TXiSejourRef : public TXiClientServeur<TypeSejourRef> {
    ORV_CLASSE(TXiSejourRef, TXiClientServeur<TypeSejourRef>)
public:
    TXiSejourRef(TXiVilleRef* AVilles, TParametresRef* AParametres, TXiPaysRef* APays)
        : FVilles(AVilles), FParametres(AParametres), FPays(APays) {}
    TXiVilleRef* FVilles;
    TParametresRef* FParametres;
    TXiPaysRef* FPays;
};

// Takes the countries twice and the towns not at all: it compiles, and the base refuses it.
class TXiSejourBancalRef : public TXiClientServeur<TypeSejourRef> {
    ORV_CLASSE(TXiSejourBancalRef, TXiClientServeur<TypeSejourRef>)
public:
    TXiSejourBancalRef(TXiPaysRef*, TParametresRef*, TXiPaysRef*) {}
};

static_assert(
    std::is_same_v<TTablesReferenceesPar<TypeSejourRef>, TTypesReferences<TXiPaysRef, TXiVilleRef>>);
static_assert(std::is_same_v<TTablesReferenceesPar<TypePaysRef>, TTypesReferences<>>);
static_assert(std::is_same_v<TTableReferenceePar<&TypeAdresseRef::Ville>, TXiVilleRef>);
static_assert(std::is_same_v<TTableReferenceePar<&TypeSejourRef::Pays>, TXiPaysRef>);
// A reference by genre names no one table; a field with no reference, none.
static_assert(std::is_void_v<TTableReferenceePar<&TypeSejourRef::Lieu>>);
static_assert(std::is_void_v<TTableReferenceePar<&TypeSejourRef::Ident>>);

template <class S>
const TOrdreBaseXiOV& OrdreReferences() {
    static const TOrdreBaseXiOV ordre = [] {
        TOrdreBaseXiOV o;
        o.Parametres = {{"TParametresRef", {}}};
        o.Tables = {{"TXiPaysRef", {}}, {"TXiVilleRef", {}}, {ClasseDe<S>().NomClasse(), {}}};
        o.EntreesDesTablesParLeursLignes = true;
        return o;
    }();
    return ordre;
}

template <class S>
TSchemaBaseXiOV SchemaReferences() {
    TSchemaBaseXiOV s(OrdreReferences<S>());
    s.Ajouter(LigneParametres<TParametresRef>());
    s.Ajouter(LigneTable<TXiPaysRef>());
    s.Ajouter(LigneTable<TXiVilleRef>());
    s.Ajouter(LigneTable<S, TParametresRef>());
    return s;
}

}  // namespace orv::essai_references

using namespace orv::essai_references;

TEST(ReferencesDeclarees, ARowTakesItsOwnInputsThenTheTablesItsRecordRefersToEachOnce) {
    const TSchemaBaseXiOV s = SchemaReferences<TXiSejourRef>();
    EXPECT_EQ(s.Ligne("TXiVilleRef")->Entrees, QStringList({"TXiPaysRef"}));
    EXPECT_EQ(s.Ligne("TXiSejourRef")->Entrees, QStringList({"TParametresRef", "TXiPaysRef", "TXiVilleRef"}));

    auto base = TBaseXi::Creer<TBaseXiOV>(0, nullptr, s);
    auto* sejours = base->ObjetRequis<TXiSejourRef>();
    EXPECT_EQ(sejours->FPays, base->Objet<TXiPaysRef>());
    EXPECT_EQ(sejours->FVilles, base->Objet<TXiVilleRef>());
    EXPECT_EQ(sejours->FParametres, base->Objet<TParametresRef>());
    EXPECT_EQ(base->ObjetRequis<TXiVilleRef>()->FPays, base->Objet<TXiPaysRef>());
}

// The base checks a row against what its record declares, through its sub-records (a field
// at the sub-record's position plus its own), 0 only where the declaration allows it; a
// reference by genre is left to the table, which names its genre field.
TEST(ReferencesDeclarees, TheBaseChecksARowAgainstTheReferencesItsRecordDeclares) {
    auto base = TBaseXi::Creer<TBaseXiOV>(0, nullptr, SchemaReferences<TXiSejourRef>());
    auto* sejours = base->ObjetRequis<TXiSejourRef>();
    QStringList registrees;
    for (const auto& r : sejours->ReferencementsSortants()) registrees << r->ToString();
    registrees.sort();
    EXPECT_EQ(registrees, QStringList({"TXiSejourRef : (null_ok) Adresse.Ville -> TXiVilleRef",
                                       "TXiSejourRef : Adresse.Pays -> TXiPaysRef",
                                       "TXiSejourRef : Pays -> TXiPaysRef"}));
    ASSERT_EQ(base->ObjetRequis<TXiPaysRef>()->ReferencementsEntrants().size(), 3u);

    const TypeSejourRef vide;
    QStringList invalides;
    for (const TReferencement* r : sejours->ListeReferencesInvalides(&vide))
        invalides << r->Champ()->FNomChamp;
    invalides.sort();
    EXPECT_EQ(invalides, QStringList({"Adresse.Pays", "Pays"}));
}

TEST(ReferencesDeclarees, AConstructorThatTakesAnInputTwiceFailsTheBaseNamingWhatItTook) {
    const TSchemaBaseXiOV s = SchemaReferences<TXiSejourBancalRef>();
    try {
        TBaseXi::Creer<TBaseXiOV>(0, nullptr, s);
        ADD_FAILURE() << "no exception";
    } catch (const ESchemaBaseXiOV& e) {
        EXPECT_EQ(e.Message(),
                  "Schéma de la base : TXiSejourBancalRef est construit avec (TParametresRef, TXiPaysRef) au "
                  "lieu de (TParametresRef, TXiPaysRef, TXiVilleRef)");
    }
}
