/*
 * Checks how the published properties of a class and its parents are gathered into one indexed
 * list, and how a recipe of names and instantiators produces parameters. The property classes
 * declare entries with a fixed index, with none, and with one already in use, so that the list has
 * to place, append and pad. The recipe test obtains its instantiators from class descriptors and
 * compares what two calls create.
 */
#include <gtest/gtest.h>

#include "foundation/types/ProprietesPubliees.h"
#include "foundation/types/ValeursTypees.h"

using namespace orv;

namespace {

class TBaseProprietes : public TObjetSerialisable {
    ORV_CLASSE(TBaseProprietes, TObjetSerialisable)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Zero, int32_t, 0))
public:
    using TObjetSerialisable::TObjetSerialisable;
};

// Indexes 1 and 3 after the parent's 0; then one without an index and one whose index
// is already taken.
class TDeriveeProprietes : public TBaseProprietes {
    // The last entry in the list below is declared by hand with index -1 and a false flag; the
    // test expects it at the end and not stored.
    ORV_CLASSE(TDeriveeProprietes, TBaseProprietes)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Un, QString, 1), ORV_PROPRIETE(Trois, TBaseProprietes*, 3),
                            ORV_PROPRIETE_SANS_INDEX(Libre, Ref<IInterface>),
                            ORV_PROPRIETE(Pris, TypeDuree, 1),
                            ::orv::DeclarerProprieteDesc(
                                "Date", [] { return &TypeInfoTDateTime(); }, -1, false))
public:
    using TBaseProprietes::TBaseProprietes;
};

// Declares nothing of its own: it lists its parent's.
class TSansProprietes : public TDeriveeProprietes {
    ORV_CLASSE(TSansProprietes, TDeriveeProprietes)
public:
    using TDeriveeProprietes::TDeriveeProprietes;
};

}  // namespace

TEST(ListeProprietesPubliees, EachEntrySitsAtItsIndexAndGapsAreEmpty) {
    TListeProprietesPubliees liste(&TDeriveeProprietes::ClassType());
    struct Attendu {
        const char* libelle;
        const char* type;
        TTypeKind kind;
    };
    // Indexes 0, 1 and 3 are honoured, and 2 is filled by an empty entry. Libre, without an index,
    // goes to 4; Pris asks for 1, which Un holds, and goes to 5; Date follows at 6. Type names are
    // in upper case.
    const Attendu attendu[] = {
        {"Zero", "INTEGER", TTypeKind::tkInteger},
        {"Un", "STRING", TTypeKind::tkUString},
        {"", "", TTypeKind::tkUnknown},
        {"Trois", "TBASEPROPRIETES", TTypeKind::tkClass},
        {"Libre", "IINTERFACE", TTypeKind::tkInterface},
        {"Pris", "TYPEDUREE", TTypeKind::tkRecord},
        {"Date", "TDATETIME", TTypeKind::tkFloat},
    };
    ASSERT_EQ(liste.Count(), int32_t(std::size(attendu)));
    for (int32_t i = 0; i < liste.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(liste[i]->Libelle(), QString::fromLatin1(attendu[i].libelle));
        EXPECT_EQ(liste[i]->NomDuType(), QString::fromLatin1(attendu[i].type));
        EXPECT_EQ(liste[i]->Type(), attendu[i].kind);
        // The parent class of an entry is the class the list was built for, even for Zero, which
        // TBaseProprietes declares, and for the gap at 2.
        EXPECT_EQ(liste[i]->ClasseParente(), &TDeriveeProprietes::ClassType());
    }
    EXPECT_EQ(liste[3]->Classe(), &TBaseProprietes::ClassType());
    // An entry whose type is not a class answers the TObject descriptor, not null.
    EXPECT_EQ(liste[1]->Classe(), &ClasseTObject());
    EXPECT_FALSE(liste[2]->Stocke());
    EXPECT_TRUE(liste[1]->Stocke());
    EXPECT_FALSE(liste[6]->Stocke());

    // A class with no declaration of its own gives its parent's seven entries, and TObject gives
    // an empty list.
    EXPECT_EQ(TListeProprietesPubliees(&TSansProprietes::ClassType()).Count(), liste.Count());
    EXPECT_EQ(TListeProprietesPubliees(&TBaseProprietes::ClassType()).Count(), 1);
    EXPECT_EQ(TListeProprietesPubliees(&ClasseTObject()).Count(), 0);
}

TEST(ListeProprietesPubliees, TraceNamesTheEntryAndItsClass) {
    TListeProprietesPubliees liste(&TDeriveeProprietes::ClassType());
    const QString trace = liste[3]->TracerParDefaut();
    // The check looks for fragments, so the order and layout of the trace may change without
    // breaking it.
    for (const char* morceau :
         {"TProprietePubliee", "Libelle", "Trois", "TBASEPROPRIETES", "tkClass", "Classe", "TBaseProprietes"})
        EXPECT_TRUE(trace.contains(QString::fromLatin1(morceau))) << morceau;
    EXPECT_EQ(TProprietePubliee::EnChaine(nullptr), QStringLiteral("NULL"));
    // Tracing is switched off on the entry itself, and its trace then becomes an empty string
    // instead of a bare heading.
    liste[3]->SetTraceActive(false);
    EXPECT_TRUE(liste[3]->TracerParDefaut().isEmpty());
}

TEST(InstanciateurParametres, MakesOneNamedParameterPerPairInOrder) {
    Ref<IInstanciateurParametres> recette(
        static_cast<IInstanciateurParametres*>(Creer<TInstanciateurParametres>()));
    // The class descriptor supplies the instantiator as an extension, so c must describe a
    // parameter class that can be created.
    auto instanciateur = [](const TClasse& c) {
        return Supports<IInstanciateurParametre>(
            static_cast<const TClasseParametre&>(c).DeclarerMetaInfoClasse());
    };
    recette->AjouterParametre(QStringLiteral("a"), instanciateur(TParametreDuree::ClassType()));
    recette->AjouterParametre(QStringLiteral("b"), instanciateur(TParametreSingle::ClassType()));
    const ICustomParametres p = recette->CreerParametres();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0]->GetNom(), QStringLiteral("a"));
    EXPECT_NE(dynamic_cast<TParametreDuree*>(p[0]->GetParametre()), nullptr);
    EXPECT_EQ(p[1]->GetNom(), QStringLiteral("b"));
    EXPECT_NE(dynamic_cast<TParametreSingle*>(p[1]->GetParametre()), nullptr);
    // Each call makes new parameters.
    EXPECT_NE(recette->CreerParametres()[0].get(), p[0].get());
}
