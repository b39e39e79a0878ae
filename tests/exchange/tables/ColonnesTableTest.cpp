// One declaration of a table's columns gives the dialogs' rows, the export's fields with
// their file columns and the import's fields with their widths; a name it does not declare,
// or a field asked as another kind, is the pair's fault and raises.
#include <gtest/gtest.h>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/tables/ColonnesTable.h"

namespace orv {
namespace {

ORV_RESOURCESTRING(ColonnesEssai_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ColonnesEssai_RS_Tel, u"Téléphone");

const TColonnesTable& ColonnesEssai() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = [] {
        TColonnesTable r = {
            {u"NUMERO", nullptr, 10, Chaine},
            {u"NOM", &ColonnesEssai_RS_Nom, 5, Chaine, Chaine, u"NOMFIC"},
            {u"TEL", &ColonnesEssai_RS_Tel, 20, Aucun, Telephone},
            {u"NB", nullptr, 8, Entier, Entier},
            {u"DUREE", nullptr, 8, Duree, Duree},
            {u"CODE", nullptr, 4},
        };
        r.Ajouter(u"R1_NOM"_qs, &ColonnesEssai_RS_Nom, 3, Chaine, Chaine, u"R1NOM"_qs, true);
        return r;
    }();
    return c;
}

class TExportEssai : public TExportOV {
public:
    void DeclarerChamps() override { ColonnesEssai().DeclarerExport(*this); }
    void InitialiserExport(TCibleExport&) override {}
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override { return false; }
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString&) override { return {}; }
};

class TImportEssai : public TImportOV {
public:
    void DeclarerChamps() override { ColonnesEssai().DeclarerImport(*this); }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

QStringList Noms(const TImportExport& ATable) {
    QStringList r;
    for (int i = 0; i < ATable.GetNbChamps(); ++i) r << ATable.GetChamp(i)->Nom();
    return r;
}

TEST(ColonnesTable, RowsFieldsAndFileColumnsComeFromTheOneDeclaration) {
    const TColonnesTable& c = ColonnesEssai();
    const TListeViewImportExportChamps vue = c.Vue();
    ASSERT_EQ(vue.size(), 7u);
    EXPECT_EQ(vue[1].NomRef, u"NOM"_qs);
    EXPECT_EQ(vue[1].NomAffichage, u"Nom"_qs);
    EXPECT_EQ(vue[1].TailleFixe, 5);
    EXPECT_EQ(vue[6].NomRef, u"R1_NOM"_qs);
    EXPECT_EQ(vue[6].TailleFixe, 3);

    TExportEssai exp;
    exp.DeclarerChamps();
    // The declaration's order; columns the pair makes (or none) and members are not there.
    EXPECT_EQ(Noms(exp), (QStringList{u"NUMERO"_qs, u"NOM"_qs, u"NB"_qs, u"DUREE"_qs, u"R1_NOM"_qs}));
    EXPECT_EQ(c.Champ<TChampExportString>(exp, u"NUMERO")->GetNomColonne(), u"NUMERO"_qs);
    EXPECT_EQ(c.Champ<TChampExportString>(exp, u"NOM")->GetNomColonne(), u"NOMFIC"_qs);
    EXPECT_EQ(c.Champ<TChampExportString>(exp, u"R1_NOM")->GetNomColonne(), u"R1NOM"_qs);
    EXPECT_NE(c.Champ<TChampExportDureeOV>(exp, u"DUREE"), nullptr);
    EXPECT_NE(c.Champ<TChampExportInteger>(exp, u"NB"), nullptr);
    TChampExportString *numero = nullptr, *nom = nullptr;
    TChampExportInteger* nb = nullptr;
    c.Lier(exp, u"NUMERO", numero, u"NOM", nom, u"NB", nb);
    EXPECT_EQ(numero, exp.GetChamp(0));
    EXPECT_EQ(nom, exp.GetChamp(1));
    EXPECT_EQ(nb, exp.GetChamp(2));

    TImportEssai imp;
    imp.DeclarerChamps();
    EXPECT_EQ(Noms(imp), (QStringList{u"NOM"_qs, u"TEL"_qs, u"NB"_qs, u"DUREE"_qs}));
    EXPECT_NE(c.Champ<TChampImportTelephone>(imp, u"TEL"), nullptr);
    EXPECT_NE(c.Champ<TChampImportDuree>(imp, u"DUREE"), nullptr);
    // A member's field is made for the pair's group, of its declared kind.
    const auto membre = c.ImportDeclare<TChampImportString>(u"R1_NOM");
    EXPECT_EQ(membre->Nom(), u"R1_NOM"_qs);
    const auto exporte = c.ExportDeclare<TChampExportString>(u"R1_NOM");
    EXPECT_EQ(exporte->GetNomColonne(), u"R1NOM"_qs);
}

// The import's text takes the column's width as its longest value, whether the loop, the
// pair or a group made the field.
TEST(ColonnesTable, ImportTextsAreAsWideAsTheirColumns) {
    const TColonnesTable& c = ColonnesEssai();
    TImportEssai imp;
    imp.DeclarerChamps();
    struct Cas {
        const char* Nom;
        TChampImportString* Champ;
        int Largeur;
    };
    auto code = c.ImporterAvecLargeur<TChampImportString>(u"CODE", false);
    auto membre = c.ImportDeclare<TChampImportString>(u"R1_NOM");
    const Cas cas[] = {
        {"declared", c.Champ<TChampImportString>(imp, u"NOM"), 5},
        {"made by the pair", code.get(), 4},
        {"member of a group", membre.get(), 3},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        TOptionsFormatImportExport format;
        k.Champ->SetFrom(QString(k.Largeur, u'a'), format, false);
        EXPECT_EQ(k.Champ->Val(), QString(k.Largeur, u'a'));
        EXPECT_THROW(k.Champ->SetFrom(QString(k.Largeur + 1, u'a'), format, false),
                     EExceptionImportExportChaineTropLongue);
    }
}

TEST(ColonnesTable, AnUndeclaredNameOrAnotherKindRaises) {
    const TColonnesTable& c = ColonnesEssai();
    TExportEssai exp;
    exp.DeclarerChamps();
    TImportEssai imp;
    imp.DeclarerChamps();
    try {
        c.Largeur(u"ABSENT");
        ADD_FAILURE() << "an undeclared column was found";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Colonne non déclarée : ABSENT"_qs);
    }
    EXPECT_THROW(c.Exporter<TChampExportString>(exp, u"ABSENT", false), Exception);
    EXPECT_THROW(c.Champ<TChampExportBoolean>(exp, u"NOM"), Exception);
    // Declared, but made by the pair: no field until it makes it.
    EXPECT_THROW(c.Champ<TChampImportString>(imp, u"CODE"), Exception);
    EXPECT_THROW(c.ImportDeclare<TChampImportString>(u"CODE"), Exception);
    EXPECT_THROW(c.ImportDeclare<TChampImportTelephone>(u"NOM"), Exception);
}

}  // namespace
}  // namespace orv
