// The report of an import: counts of created and modified objects by kind, kinds made on
// the way apart, ignored and failed lines, every line ended by CR LF.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/import/ImportAvecRapport.h"

namespace orv {
namespace {

// Drives an import with reporting through scripted counts and compares the text it builds with the
// exact text expected. The constructor ties each kind name to the addresses of the strings
// declared here; the counting calls then fill the counters, and RecupererRapportFinal turns them
// into the report. InitialiserImport comes before the counting, because it starts a new run with
// fresh counters. Main kinds and kinds made on the way land in separate blocks, followed by the
// ignored and failed lines.
ORV_RESOURCESTRING(RapportEssai_RS_ProfCree, u"Un enseignant a été créé");
ORV_RESOURCESTRING(RapportEssai_RS_ProfsCrees, u"%d enseignants ont été créés");
ORV_RESOURCESTRING(RapportEssai_RS_ProfModifie, u"Un enseignant a été modifié");
ORV_RESOURCESTRING(RapportEssai_RS_ProfsModifies, u"%d enseignants ont été modifiés");
ORV_RESOURCESTRING(RapportEssai_RS_MatiereCreee, u"Une matière a été créée");
ORV_RESOURCESTRING(RapportEssai_RS_MatieresCreees, u"%d matières ont été créées");
ORV_RESOURCESTRING(RapportEssai_RS_SalleCreee, u"Une salle a été créée");
ORV_RESOURCESTRING(RapportEssai_RS_SallesCreees, u"%d salles ont été créées");

class ImportRapportEssai : public TImportAvecRapport {
public:
    ImportRapportEssai() {
        // Each row gives the kind name, then the singular and plural texts for creations, then the
        // pair for modifications. Matières and Salles leave out the second pair, which the table
        // below uses to get a bare "- " line for a modification without text.
        InitialiserTexteRapport({
            {u"Professeurs"_qs, &RapportEssai_RS_ProfCree, &RapportEssai_RS_ProfsCrees,
             &RapportEssai_RS_ProfModifie, &RapportEssai_RS_ProfsModifies},
            {u"Matières"_qs, &RapportEssai_RS_MatiereCreee, &RapportEssai_RS_MatieresCreees},
            {u"Salles"_qs, &RapportEssai_RS_SalleCreee, &RapportEssai_RS_SallesCreees},
        });
    }
    void DeclarerChamps() override {}
    // Nothing is transferred: the cases call the counting methods directly, as a real import would
    // while it handles its lines.
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

TEST(ImportAvecRapport, TheTwelveTeachersExampleIsReportedByteForByte) {
    ImportRapportEssai imp;
    TCorrespondanceImport corresp(false);
    imp.InitialiserImport(corresp);
    // A count above 1 selects the plural text and replaces its %d, here with 12. Later cases leave
    // the count out, which adds one.
    imp.AjouterCreationEntite(u"Professeurs"_qs, true, 12);
    imp.AjouterModificationEntite(u"Professeurs"_qs, true, 3);
    imp.AjouterCreationAutresEntites(TypeListeString{u"Matières"_qs});
    // Both of these codes count as ignored lines, so 1 + 1 gives the "2 lignes" at the end of the
    // report.
    imp.CompterRefus(CVIE_ExceptionImport);
    imp.CompterRefus(CVIE_ValeursManquantes);
    // The accents are spelled as UTF-8 bytes. The literal is cut after \xA9 wherever an "e"
    // follows, because "e" is a hexadecimal digit and would otherwise be read as part of the
    // escape.
    const QByteArray attendu =
        "\r\n- 12 enseignants ont \xC3\xA9t\xC3\xA9 cr\xC3\xA9\xC3\xA9s"
        "\r\n- 3 enseignants ont \xC3\xA9t\xC3\xA9 modifi\xC3\xA9s"
        "\r\n\r\nAutre donn\xC3\xA9"
        "e cr\xC3\xA9\xC3\xA9"
        "e ou modifi\xC3\xA9"
        "e"
        "\r\n\r\n- Une mati\xC3\xA8re a \xC3\xA9t\xC3\xA9 cr\xC3\xA9\xC3\xA9"
        "e"
        "\r\n\r\n2 lignes ont \xC3\xA9t\xC3\xA9 ignor\xC3\xA9"
        "es";
    EXPECT_EQ(imp.RecupererRapportFinal().toUtf8(), attendu);

    // A new run reports that run only.
    imp.InitialiserImport(corresp);
    EXPECT_EQ(imp.RecupererRapportFinal(), u"Aucune nouvelle donnée n'a été importée"_qs);
    // The previous run had counted 2 ignored lines; the second InitialiserImport brings them back
    // to 0.
    EXPECT_EQ(imp.NbLigneIgnoree(), 0);
    EXPECT_EQ(imp.CodeErreur(), -1);
}

TEST(ImportAvecRapport, EachRunGivesItsReport) {
    struct Cas {
        const char* Nom;
        std::function<void(ImportRapportEssai&)> Run;
        const char16_t* Rapport;
    };
    const Cas cas[] = {
        {"nothing done", [](ImportRapportEssai&) {}, u"Aucune nouvelle donnée n'a été importée"},
        {"three ignored lines", [](ImportRapportEssai& i) { i.SetNbLigneIgnoree(3); },
         u"Aucune nouvelle donnée n'a été importée\r\n\r\n3 lignes ont été ignorées"},
        {"one of each refusal",
         [](ImportRapportEssai& i) {
             // The two codes feed different counters: missing values give an ignored line, a
             // refused tuple gives a line not handled correctly. Each counter stands at 1, hence
             // the two singular sentences.
             i.CompterRefus(CVIE_ValeursManquantes);
             i.CompterRefus(CVIE_TupleRefuse);
             i.CompterRefus(CVIE_Correspondance);  // counts nothing
         },
         u"Aucune nouvelle donnée n'a été importée\r\n\r\nUne ligne a été ignorée\r\n\r\nUne ligne n'a pas "
         u"été "
         u"traitée correctement"},
        {"lines in error", [](ImportRapportEssai& i) { i.SetNbLignesErreurs(2); },
         u"Aucune nouvelle donnée n'a été importée\r\n\r\n2 lignes n'ont pas étés traitées correctement"},
        {"one creation, one modification",
         [](ImportRapportEssai& i) {
             i.AjouterCreationEntite(u"Professeurs"_qs, true);
             i.AjouterModificationEntite(u"Professeurs"_qs, true);
         },
         u"\r\n- Un enseignant a été créé\r\n- Un enseignant a été modifié"},
        {"a modification without its text",
         [](ImportRapportEssai& i) { i.AjouterModificationEntite(u"Matières"_qs, true); }, u"\r\n- "},
        {"a kind without texts", [](ImportRapportEssai& i) { i.AjouterCreationEntite(u"Cours"_qs, true, 4); },
         u"\r\n- "},
        {"other kinds only",
         [](ImportRapportEssai& i) {
             // With no main kind before it, the block of other kinds loses its "Autres données"
             // heading but keeps the blank line.
             i.AjouterCreationAutresEntites(TypeListeString{u"Matières"_qs, u"Salles"_qs});
         },
         u"\r\n\r\n- Une matière a été créée\r\n- Une salle a été créée"},
        {"several other kinds after a main one",
         [](ImportRapportEssai& i) {
             // Salles gets 1 here and 1 from the next call, whose false also means made on the
             // way, so the report says 2. Professeurs is counted last but printed first, since the
             // main block leads whatever the order of the calls.
             i.AjouterCreationAutresEntites(TypeListeString{u"Matières"_qs, u"Salles"_qs});
             i.AjouterCreationEntite(u"Salles"_qs, false);
             i.AjouterCreationEntite(u"Professeurs"_qs, true, 2);
         },
         u"\r\n- 2 enseignants ont été créés\r\n\r\nAutres données créées ou modifiées\r\n\r\n- Une matière "
         u"a "
         u"été créée\r\n- 2 salles ont été créées"},
        // Counted first as a kind made on the way, it stays one.
        {"a kind first made on the way",
         [](ImportRapportEssai& i) {
             i.AjouterCreationAutresEntites(TypeListeString{u"Matières"_qs});
             i.AjouterCreationEntite(u"Matières"_qs, true);
         },
         u"\r\n\r\n- 2 matières ont été créées"},
        // One kind whatever the case; its texts follow the first name, exactly.
        {"names differing by case",
         [](ImportRapportEssai& i) {
             i.AjouterCreationEntite(u"Professeurs"_qs, true);
             i.AjouterCreationEntite(u"PROFESSEURS"_qs, true);
         },
         u"\r\n- 2 enseignants ont été créés"},
        {"the first name in another case",
         [](ImportRapportEssai& i) {
             // Both calls add to one kind, so its count is 2, but the texts are looked up under
             // "PROFESSEURS", which has none. The line is therefore left bare.
             i.AjouterCreationEntite(u"PROFESSEURS"_qs, true);
             i.AjouterCreationEntite(u"Professeurs"_qs, true);
         },
         u"\r\n- "},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A fresh import for each row keeps the counters and the kinds already met from reaching
        // the next one.
        ImportRapportEssai imp;
        TCorrespondanceImport corresp(false);
        imp.InitialiserImport(corresp);
        c.Run(imp);
        EXPECT_EQ(imp.RecupererRapportFinal(), QString::fromUtf16(c.Rapport));
    }
}

}  // namespace
}  // namespace orv
