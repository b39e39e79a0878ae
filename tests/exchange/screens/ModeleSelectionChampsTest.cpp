// The mapping grid's rules on a small delimited source: the missing mandatory fields and the
// refused lines, the header texts, "Champ ignoré" in both mappings, hidden unmapped columns,
// the field menu by category, the selection after a deletion; and the column-choice rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTest>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/screens/FicheImportSelectionChamps.h"
#include "exchange/screens/FrameImportSelectionChamps.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/lists/SkinListe.h"

namespace orv {
namespace {

// Drives the import mapping from a small source with two data lines, first through its models
// alone, then through the widgets that draw them. Grille links the source, the catalogue and a
// saved mapping; a test fills that mapping, then calls Initialiser, and a later choice of no field
// is removed from both the saved and the working mapping. The column choice is a separate model of
// headings and columns, shown by the dialog that ChoisirColonnes opens. The widget tests send
// mouse and key events and read the models back to see what they did.
ORV_RESOURCESTRING(SelectionEssai_RS_Identite, u"Identité");

// Three mandatory fields and an optional one.
class ImportTroisObligatoires : public TImport {
public:
    // The second argument makes a field mandatory: NOM, PRENOM and CODE have to be mapped before a
    // line passes, and Pwd may stay out.
    void DeclarerChamps() override {
        for (const char16_t* n : {u"NOM", u"PRENOM", u"CODE"})
            AjouterChamp(std::make_unique<TChampImportString>(QString::fromUtf16(n), true));
        AjouterChamp(std::make_unique<TChampImportString>(QStringLiteral("Pwd"), false));
    }
    // Accepts what it is given, so a refused line in these tests comes from the mapping and not
    // from the data.
    bool ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) override { return true; }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
    void InitialiserImport(TCorrespondanceImport&) override {}
};

class CatalogueSelection : public TViewImportBase {
public:
    void DeclarerTables() override {
        // NOM and PRENOM share a category and so meet in one submenu; CODE and Pwd have none and
        // stay at the menu's top level.
        DeclarerTable(
            QStringLiteral("T"), QStringLiteral("Table"), QString(),
            std::vector<TypeViewImportExportChamp>{
                {QStringLiteral("NOM"), QStringLiteral("Nom"), 10},
                {QStringLiteral("PRENOM"), QStringLiteral("Prénom"), 10},
                {QStringLiteral("CODE"), QStringLiteral("Code"), 10},
                {QStringLiteral("Pwd"), QStringLiteral("Mot de passe"), 10}},
            [] { return std::unique_ptr<TImportExport>(TImportExport::Creer<ImportTroisObligatoires>()); },
            {{QStringLiteral("NOM"), &SelectionEssai_RS_Identite},
             {QStringLiteral("PRENOM"), &SelectionEssai_RS_Identite}});
    }
};

// Modele is handed pointers to members above it, and Vue reads Flux. Members are destroyed in
// reverse order, so Modele goes first and Flux last.
struct Grille {
    QBuffer Flux;
    std::unique_ptr<CatalogueSelection> Base = TViewImportExportBase::Creer<CatalogueSelection>();
    TViewImportSimulation Vue{tsiTexteAvecSeparateur};
    TCorrespondanceImport Sauvegardee{true};
    TModeleSelectionChamps Modele;

    Grille() {
        Flux.setData("a;b;c\nDupont;Anne;secret\nMartin;Luc;motdepasse\n");
        Flux.open(QIODevice::ReadOnly);
        Vue.ViewSourceTxt()->FSeparateurChamps = u';';
        Vue.SetFichier(&Flux, QStringLiteral("essai.txt"));
        Base->SetTableActive(0);
    }
    // The cast holds because the catalogue's one table makes an ImportTroisObligatoires;
    // SetTableActive has to come before it.
    TImport* Import() const { return static_cast<TImport*>(Base->Table()); }
    TChampImport* Champ(const char* APath) const {
        return Import()->GetChampParPath(QString::fromLatin1(APath));
    }
    // Kept out of the constructor so that a test can first put associations into Sauvegardee.
    void Initialiser() {
        Modele.Initialiser(&Vue, Base->ViewTable(), Import(), &Sauvegardee, {u"1"_qs, u"2"_qs, u"3"_qs});
    }
};

TEST(ModeleSelectionChamps, TwoOfThreeMandatoryFieldsMappedRefuseEveryLineInBoldRed) {
    Grille g;
    g.Sauvegardee.Associer(u"1"_qs, g.Champ("NOM"));
    g.Sauvegardee.Associer(u"2"_qs, g.Champ("PRENOM"));
    g.Initialiser();
    // The message counts fields, not lines: CODE alone is missing, though both lines are refused
    // for it.
    EXPECT_EQ(g.Modele.MessageErreur(), u"1 champ(s) manquant(s)."_qs);
    ASSERT_EQ(g.Modele.NombreLignes(), 2);
    for (int ligne = 1; ligne <= 2; ++ligne)
        for (const QString& c : {u"1"_qs, u"2"_qs}) {
            const TCelluleSelectionChamps cellule = g.Modele.Cellule(c, ligne);
            EXPECT_TRUE(cellule.Rouge && cellule.Gras && !cellule.Italique) << ligne;
            EXPECT_TRUE(cellule.Hint.startsWith(u"Import impossible"_qs)) << cellule.Hint.toStdString();
        }
    EXPECT_EQ(g.Modele.TexteEntete(u"1"_qs), u"* Nom"_qs);
    EXPECT_EQ(g.Modele.TexteEntete(u"3"_qs), u"Champ ignoré"_qs);
    EXPECT_TRUE(g.Modele.Cellule(u"3"_qs, 1).Ignoree);
    EXPECT_TRUE(g.Modele.Manquant(u"CODE"_qs));

    // The third field mapped: the lines pass, the password shows masked.
    g.Modele.Choisir(u"3"_qs, u"CODE"_qs);
    EXPECT_EQ(g.Modele.MessageErreur(), QString());
    EXPECT_FALSE(g.Modele.Cellule(u"1"_qs, 1).Rouge);
    EXPECT_EQ(g.Modele.Cellule(u"1"_qs, 2).Texte, u"Martin"_qs);
    // This takes column 3 away from CODE again. The value secret has 6 letters and shows 8 stars,
    // so the mask is not cut to the value's length.
    g.Modele.Choisir(u"3"_qs, u"Pwd"_qs);
    EXPECT_EQ(g.Modele.Cellule(u"3"_qs, 1).Texte, u"********"_qs);
}

TEST(ModeleSelectionChamps, IgnoredFieldLeavesBothMappingsAndHiddenColumnsComeBackWhenMapped) {
    Grille g;
    g.Sauvegardee.Associer(u"1"_qs, g.Champ("NOM"));
    g.Initialiser();
    // An empty path means no field, the same value the menu's first entry carries.
    g.Modele.Choisir(u"1"_qs, {});
    EXPECT_EQ(g.Modele.Travail()->GetAssocie(u"1"_qs), nullptr);
    EXPECT_EQ(g.Sauvegardee.GetAssocie(u"1"_qs), nullptr);
    EXPECT_EQ(g.Modele.TexteEntete(u"1"_qs), u"Champ ignoré"_qs);

    g.Modele.MasquerIgnores = true;
    g.Sauvegardee.Associer(u"2"_qs, g.Champ("PRENOM"));
    // The association went straight into Sauvegardee, and the model has not taken it up yet, so
    // column 2 is still hidden.
    EXPECT_TRUE(g.Modele.ColonnesAffichees().isEmpty());
    // Giving the same columns again makes the model take over the saved mapping, and column 2
    // appears.
    g.Modele.SetColonnes(g.Modele.Colonnes());
    EXPECT_EQ(g.Modele.ColonnesAffichees(), QStringList{u"2"_qs});
}

TEST(ModeleSelectionChamps, MenuGroupsFieldsByCategoryAndDeletingTheLastColumnSelectsTheNewLast) {
    Grille g;
    g.Initialiser();
    const std::vector<TEntreeMenuChamps> menu = g.Modele.Menu();
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].Libelle, u"Champ ignoré"_qs);
    EXPECT_TRUE(menu[0].Path.isEmpty());
    EXPECT_TRUE(menu[1].Separateur);
    EXPECT_TRUE(menu[2].SousMenu);
    EXPECT_EQ(menu[2].Libelle, u"Identité"_qs);
    ASSERT_EQ(menu[2].Entrees.size(), 2u);
    EXPECT_EQ(menu[2].Entrees[1].Path, u"PRENOM"_qs);
    EXPECT_EQ(menu[3].Path, u"CODE"_qs);

    g.Modele.ColonneSelectionnee = 2;
    // Index 2 is column 3. Without it the last index is 1, where the selection goes.
    EXPECT_EQ(g.Modele.SupprimerColonneSelectionnee(), (QStringList{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(g.Modele.ColonneSelectionnee, 1);
}

TEST(ModeleChoixColonnes, UntickingOneColumnUnticksItsHeadingAndGreysTheHeader) {
    TModeleChoixColonnes m;
    TCorrespondanceImport corresp(true);
    m.InitialiserSelection(
        {{u"person"_qs, u"cn"_qs}, {u"person"_qs, u"sn"_qs}, {u"posixAccount"_qs, u"uid"_qs}},
        {u"cn"_qs, u"sn"_qs, u"uid"_qs}, nullptr);
    // Three columns and two headings, each heading ahead of its columns: person, cn, sn,
    // posixAccount, uid.
    ASSERT_EQ(m.Lignes().size(), 5u);
    EXPECT_TRUE(m.Lignes()[0].EstGroupe);
    EXPECT_EQ(m.EtatEntete(), TEtatCocheEntete::Cochee);
    m.Basculer(2);  // sn
    // A heading is ticked while all its columns are, so it goes off with sn and comes back with it
    // below.
    EXPECT_FALSE(m.Lignes()[0].Selectionne);
    EXPECT_EQ(m.EtatEntete(), TEtatCocheEntete::Grise);
    m.Basculer(2);
    EXPECT_TRUE(m.Lignes()[0].Selectionne);
    m.Basculer(0);  // the heading: its columns follow
    EXPECT_EQ(m.Resultat(), QStringList{u"uid"_qs});
    // Row -1 stands for the header. From grey it ticks everything, and from ticked it clears
    // everything.
    m.Basculer(-1);
    EXPECT_EQ(m.EtatEntete(), TEtatCocheEntete::Cochee);
    m.Basculer(-1);
    EXPECT_EQ(m.EtatEntete(), TEtatCocheEntete::Vide);
}

TEST(FrameImportSelectionChamps, DrawsTheRefusedLinesOfTheGrid) {
    Grille g;
    g.Sauvegardee.Associer(u"1"_qs, g.Champ("NOM"));
    g.Sauvegardee.Associer(u"2"_qs, g.Champ("PRENOM"));
    TFrameImportSelectionChamps frame;
    frame.resize(420, 160);
    frame.Initialiser(&g.Vue, g.Base->ViewTable(), g.Import(), &g.Sauvegardee, {u"1"_qs, u"2"_qs, u"3"_qs});
    EXPECT_EQ(frame.LabelMessageErreur->text(), u"1 champ(s) manquant(s)."_qs);
    EXPECT_EQ(frame.AffListe->NombreColonnes(), 3);
    const QImage image = frame.grab().toImage();
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(image.save(dossier + u"GrilleImportLigneRefusee.png"_qs));
    int rouges = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strong red with little green or blue: black, white and grey fail it, as do the paler
            // edges of smoothed letters.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++rouges;
        }
    EXPECT_GT(rouges, 20) << "the refused lines' text in red";

    // The last column selected and deleted from the keyboard: the new last one is selected.
    int changements = 0;
    frame.SurModification = [&] { ++changements; };
    frame.SuppressionColonnes = true;
    frame.Modele().ColonneSelectionnee = 1;
    QTest::keyClick(frame.AffListe->Liste(), Qt::Key_Right);
    EXPECT_EQ(frame.Modele().ColonneSelectionnee, 2);
    QTest::keyClick(frame.AffListe->Liste(), Qt::Key_Delete);
    EXPECT_EQ(frame.Modele().Colonnes(), (QStringList{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(frame.Modele().ColonneSelectionnee, 1);
    EXPECT_EQ(frame.AffListe->NombreColonnes(), 2);
    // One call for two keys: moving the selection is not a modification.
    EXPECT_EQ(changements, 1);
}

// The centre of the tick cell of a list row (0: the header).
QPoint CocheDeLigne(const TTarquoStringList* AListe, int ARow) {
    // Adds the heights of the rows above, plus 1 for the line under each. With rows of 20, row 2
    // gives 21 + 21 + 10 = 52.
    int y = 0;
    for (int r = 0; r < ARow; ++r) y += AListe->RowHeights(r) + 1;
    return {8, y + AListe->RowHeights(ARow) / 2};
}

TEST(FicheImportSelectionChamps, ClickingOneTickOfAGroupUnticksItsHeadingAndGreysTheHeader) {
    TFicheImportSelectionChamps fiche;
    fiche.InitialiserSelection(
        {{u"person"_qs, u"cn"_qs}, {u"person"_qs, u"sn"_qs}, {u"posixAccount"_qs, u"uid"_qs}},
        {u"cn"_qs, u"sn"_qs, u"uid"_qs}, nullptr);
    fiche.show();
    TTarquoStringList* liste = fiche.ListeSelection->Liste();
    const QImage avant = fiche.grab().toImage();
    // The list counts its header as row 0, so row 3 is the model's row 2.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, CocheDeLigne(liste, 3));  // sn
    EXPECT_FALSE(fiche.Modele().Lignes()[0].Selectionne) << "the heading person";
    EXPECT_TRUE(fiche.Modele().Lignes()[3].Selectionne) << "the other group keeps its heading";
    EXPECT_EQ(fiche.Modele().EtatEntete(), TEtatCocheEntete::Grise);
    const QImage apres = fiche.grab().toImage();
    EXPECT_NE(avant, apres);
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    QDir().mkpath(dossier);
    EXPECT_TRUE(apres.save(dossier + u"ChoixColonnesGroupeDecoche.png"_qs));
    // The header's tick toggles every row; a name cell does not toggle.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, CocheDeLigne(liste, 0));
    EXPECT_EQ(fiche.Modele().EtatEntete(), TEtatCocheEntete::Cochee);
    // 60 to the right of the tick is x = 68, in the name cell of cn; the result below stays
    // complete.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, CocheDeLigne(liste, 2) + QPoint(60, 0));
    EXPECT_EQ(fiche.Resultat(), (QStringList{u"cn"_qs, u"sn"_qs, u"uid"_qs}));
}

TEST(FrameImportSelectionChamps, TheKeyButtonsChoiceReplacesTheColumnsOnValider) {
    Grille g;
    g.Sauvegardee.Associer(u"1"_qs, g.Champ("NOM"));
    TFrameImportSelectionChamps frame;
    frame.resize(420, 160);
    frame.Initialiser(&g.Vue, g.Base->ViewTable(), g.Import(), &g.Sauvegardee, {u"1"_qs, u"2"_qs, u"3"_qs});
    frame.ActiverChoixColonnes({{u"G"_qs, u"1"_qs}, {u"G"_qs, u"2"_qs}, {u"G"_qs, u"3"_qs}});
    ASSERT_TRUE(frame.AffListe->AvecBouton(boCle));
    int changements = 0;
    frame.SurModification = [&] { ++changements; };
    // Cancel first: nothing changes; then "2" unticked and Valider.
    for (const bool valider : {false, true}) {
        // The answer is set up before ChoisirColonnes, which runs the dialog and comes back only
        // when it is closed.
        test::ReponsesAux<TFicheImportSelectionChamps> reponseModale(
            {[valider](TFicheImportSelectionChamps& modale) {
                auto* choix = &modale;
                // Row 0 is the heading G, so columns 1 and 2 are the model's rows 1 and 2.
                EXPECT_TRUE(choix->Modele().Lignes()[1].EstImporte) << "\"1\" is mapped";
                EXPECT_FALSE(choix->Modele().Lignes()[2].EstImporte) << "\"2\" is not";
                QTest::mouseClick(choix->ListeSelection->Liste()->viewport(), Qt::LeftButton, {},
                                  CocheDeLigne(choix->ListeSelection->Liste(), 3));
                (valider ? choix->ButtonOK : choix->ButtonAnnuler)->DeclencherClic();
            }});
        frame.ChoisirColonnes();
    }
    EXPECT_EQ(frame.Modele().Colonnes(), (QStringList{u"1"_qs, u"3"_qs}));
    EXPECT_EQ(frame.AffListe->NombreColonnes(), 2);
    EXPECT_EQ(changements, 1);
}

}  // namespace
}  // namespace orv
