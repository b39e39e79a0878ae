// The choice of an export's fields: the check list's title tick and arrows, the order of the
// ticked fields once validated, and the preview grid's widths, removal and moves over a small
// export of twelve lines.
#include <gtest/gtest.h>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/import/SimulationImport.h"
#include "exchange/screens/ModeleExportSelectionChamps.h"

namespace orv {
namespace {

// A four-field export of twelve generated lines feeds the two models under test: the check list,
// which picks fields and their order, and the preview grid, which shows the result in columns.
// Both act on the view table that the catalogue below makes active, and the check list hands its
// choice to that table when Valider is called. The preview also needs a target, so CibleSimulee
// gives it a simulated one on a null device. Each test builds its own fixture, so no choice of
// fields passes from one test to the next.
class ExportQuatreChamps : public TExport {
public:
    void DeclarerChamps() override {
        for (const char16_t* n : {u"NOM", u"PRENOM", u"CODE", u"MAIL"})
            Champs.push_back(AjouterChamp(
                std::make_unique<TChampExportString>(QString::fromUtf16(n), QString::fromUtf16(n), false)));
    }
    void InitialiserExport(TCibleExport&) override {
        // Without this reset a second run on the same object would find the count at 12 and give
        // no line.
        FCptData = 0;
        SetNombreTuple(-1);
    }
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        if (FCptData >= 12) return false;
        ++FCptData;
        for (size_t i = 0; i < Champs.size(); ++i)
            Champs[i]->FVal = QString(int(i + 1) * (FCptData == 3 && i == 3 ? 10 : 1), u'x');
        return true;
    }
    std::vector<TChampExportString*> Champs;
};

class CatalogueQuatreChamps : public TViewExportBase {
public:
    void DeclarerTables() override {
        DeclarerTable(
            u"T"_qs, u"Table"_qs, u"t.txt"_qs,
            std::vector<TypeViewImportExportChamp>{{u"NOM"_qs, u"Nom"_qs, 20},
                                                   {u"PRENOM"_qs, u"Prénom"_qs, 20},
                                                   {u"CODE"_qs, u"Code"_qs, 8},
                                                   {u"MAIL"_qs, u"Courriel"_qs, 30}},
            [] { return std::unique_ptr<TImportExport>(TImportExport::Creer<ExportQuatreChamps>()); });
    }
};

class CibleSimulee : public TViewExportCible {
public:
    // Gives a target for the simulation type alone, so a preview has to switch FTypeCible before
    // it asks for one.
    std::unique_ptr<TCibleExport> InitCibleExport(QIODevice*, TViewImportExportTable*, bool) override {
        if (FTypeCible != tceSimulation) return nullptr;
        return std::make_unique<TCibleExportSimul>(nullptr);
    }
};

struct ChoixChamps {
    std::unique_ptr<CatalogueQuatreChamps> Base = TViewImportExportBase::Creer<CatalogueQuatreChamps>();
    ChoixChamps() { Base->SetTableActive(0); }
    TViewImportExportTable& Table() { return *Base->ViewTable(); }
    QStringList Exportes() {
        QStringList l;
        for (int i = 0; i < Table().GetNombreChampsAExporter(); ++i)
            l << Table().GetNomChampParPositionExport(i);
        return l;
    }
};

TEST(ModeleFicheExportSelectionChamps, TheTitleTickAppendsTheOthersInListOrderThenUnticksAll) {
    ChoixChamps c;
    // Set in the reverse of list order: the model still starts with PRENOM before MAIL, so the
    // order of these calls does not count.
    c.Table().SetExportChampParNom(u"MAIL"_qs);
    c.Table().SetExportChampParNom(u"PRENOM"_qs);
    TModeleFicheExportSelectionChamps m;
    m.Initialiser(&c.Table());
    EXPECT_EQ(m.CocheTitre(), TypeCocheTitre::Certains);
    EXPECT_EQ(m.ChampsSelectionnes(), (QStringList{u"PRENOM"_qs, u"MAIL"_qs}));
    m.BasculerTous();
    EXPECT_EQ(m.ChampsSelectionnes(), (QStringList{u"PRENOM"_qs, u"MAIL"_qs, u"NOM"_qs, u"CODE"_qs}));
    EXPECT_EQ(m.CocheTitre(), TypeCocheTitre::Tous);
    m.BasculerTous();
    EXPECT_TRUE(m.ChampsSelectionnes().isEmpty());
    EXPECT_EQ(m.CocheTitre(), TypeCocheTitre::Aucun);
    EXPECT_FALSE(m.EstCoche(0));
    // Ticked one by one up to the last, the title shows all.
    for (int i = 0; i < 4; ++i) m.BasculerChamp(i);
    EXPECT_TRUE(m.TousSelectionnes());
    m.BasculerChamp(1);
    EXPECT_FALSE(m.TousSelectionnes());
}

TEST(ModeleFicheExportSelectionChamps, TheFieldTickedLastIsExportedLastWhateverTheListOrder) {
    ChoixChamps c;
    TModeleFicheExportSelectionChamps m;
    m.Initialiser(&c.Table());
    m.BasculerChamp(3);              // MAIL
    m.BasculerChamp(0);              // NOM
    EXPECT_EQ(m.Descendre({0}), 1);  // NOM below PRENOM in the list
    // The list is now PRENOM, NOM, CODE, MAIL. On validation MAIL goes up to just before NOM,
    // since it was ticked first, and PRENOM and CODE keep their order around them.
    m.Valider();
    EXPECT_EQ(c.Exportes(), (QStringList{u"MAIL"_qs, u"NOM"_qs}));
    // The list's order, but for the ticked fields, which keep the order they are exported in.
    EXPECT_EQ(c.Table().ListeChamps(), (QStringList{u"PRENOM"_qs, u"MAIL"_qs, u"NOM"_qs, u"CODE"_qs}));

    // With everything ticked, all fields at once in the table's order.
    m.Initialiser(&c.Table());
    m.BasculerTous();
    m.Valider();
    EXPECT_EQ(c.Exportes(), c.Table().ListeChamps());
}

TEST(ModeleFicheExportSelectionChamps, TheArrowsActOnOneSelectedRowAwayFromTheirEnd) {
    ChoixChamps c;
    TModeleFicheExportSelectionChamps m;
    m.Initialiser(&c.Table());
    const struct {
        std::vector<int> Selection;
        bool Monter, Descendre;
    } cas[] = {{{0}, false, true},
               {{3}, true, false},
               {{1}, true, true},
               {{1, 2}, false, false},
               {{}, false, false}};
    for (const auto& k : cas) {
        EXPECT_EQ(m.MonterPossible(k.Selection), k.Monter) << k.Selection.size();
        EXPECT_EQ(m.DescendrePossible(k.Selection), k.Descendre) << k.Selection.size();
    }
    // Minus one means that nothing moved; otherwise the result is the row's new place, so CODE
    // goes from 2 to 1.
    EXPECT_EQ(m.Monter({0}), -1);
    EXPECT_EQ(m.Monter({2}), 1);
    EXPECT_EQ(m.InfosChamps()[1].NomRef, u"CODE"_qs);
    EXPECT_EQ(m.InfosChamps()[1].Libelle, u"Code"_qs);
}

// Grille is given the addresses of Base and Cible, so both come before it and are destroyed after
// it.
struct Apercu : ChoixChamps {
    CibleSimulee Cible;
    TModeleFrameExportSelectionChamps Grille;
    Apercu() {
        Table().SetChoixTous(true);
        Grille.Initialiser(Base.get(), &Cible);
        Grille.Simuler();
    }
};

// A fixed 7 per character replaces font metrics, which makes the expected widths exact.
int LargeurEssai(const QString& ATexte) {
    return int(ATexte.size()) * 7;
}

TEST(ModeleFrameExportSelectionChamps, AWidthSetByHandStaysWhileTheOthersFollowTheirContents) {
    Apercu a;
    EXPECT_EQ(a.Cible.FTypeCible, tceTexteAvecSeparateur);  // restored after the run
    ASSERT_EQ(a.Grille.NombreColonnes(), 4);
    EXPECT_EQ(a.Grille.NombreLignes(), 12);
    EXPECT_EQ(a.Grille.Path(2), u"CODE"_qs);
    EXPECT_EQ(a.Grille.Titre(3), u"Courriel"_qs);
    // The widest value (line 3, 40 characters) + 15, or the title + 50, at most the grid - 100.
    EXPECT_EQ(a.Grille.Largeur(3, 1000, LargeurEssai), 40 * 7 + 15);
    // The contents need 1 * 7 + 15 = 22 and the title 3 * 7 + 50 = 71, so the title wins.
    EXPECT_EQ(a.Grille.Largeur(0, 1000, LargeurEssai), 3 * 7 + 50);
    EXPECT_EQ(a.Grille.Largeur(3, 200, LargeurEssai), 100);
    a.Grille.MemoriserTailleColonne(u"MAIL"_qs, 33);
    // The same field again replaces its width instead of adding a second entry, hence the size of
    // 1 at the end.
    a.Grille.MemoriserTailleColonne(u"MAIL"_qs, 44);
    a.Grille.ColonneSelectionnee = 0;
    ASSERT_TRUE(a.Grille.DeplacerSelection(1));  // a change reruns the preview
    EXPECT_EQ(a.Grille.ColonneSelectionnee, 1);
    // Columns are renumbered by a move, so the width is kept by name: MAIL still has 44, not the
    // 295 of its contents.
    EXPECT_EQ(a.Grille.Largeur(a.Grille.NumeroColonne(u"MAIL"_qs), 1000, LargeurEssai), 44);
    EXPECT_EQ(a.Grille.TaillesColonnes().size(), 1u);
}

TEST(ModeleFrameExportSelectionChamps, RemovingTheLastColumnSelectsTheNewLastOne) {
    Apercu a;
    a.Grille.ColonneSelectionnee = 3;
    ASSERT_TRUE(a.Grille.SupprimerSelection());
    EXPECT_EQ(a.Grille.NombreColonnes(), 3);
    EXPECT_EQ(a.Grille.ColonneSelectionnee, 2);
    EXPECT_EQ(a.Exportes(), (QStringList{u"NOM"_qs, u"PRENOM"_qs, u"CODE"_qs}));
    // A column in the middle: its right neighbour takes its place.
    a.Grille.ColonneSelectionnee = 0;
    ASSERT_TRUE(a.Grille.SupprimerSelection());
    EXPECT_EQ(a.Grille.Path(a.Grille.ColonneSelectionnee), u"PRENOM"_qs);
    // The keys do nothing at the ends or without a selection.
    EXPECT_FALSE(a.Grille.SelectionVoisine(-1));
    EXPECT_FALSE(a.Grille.DeplacerSelection(-1));
    a.Grille.ColonneSelectionnee = -1;
    EXPECT_FALSE(a.Grille.SupprimerSelection());
    EXPECT_FALSE(a.Grille.SelectionVoisine(1));
}

TEST(ModeleFrameExportSelectionChamps, ASubFieldColumnBelongsToTheFieldBeforeItsFirstTilde) {
    // The cut needs a tilde and a # number together: Profs~NOM#1 gives Profs. With the number
    // alone the name is empty, and without the number the path comes back whole, tilde included.
    const struct {
        const char16_t* Path;
        const char16_t* Champ;
    } cas[] = {{u"Profs~NOM#1", u"Profs"},
               {u"Profs~A~B#2", u"Profs"},
               {u"Profs#1", u""},
               {u"CODE", u"CODE"},
               {u"Profs~NOM", u"Profs~NOM"}};
    for (const auto& k : cas)
        EXPECT_EQ(NomColonneComplexeDe(QString::fromUtf16(k.Path)).NomRefExport, QString::fromUtf16(k.Champ))
            << QString::fromUtf16(k.Path).toStdString();
}

}  // namespace
}  // namespace orv
