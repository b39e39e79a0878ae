/*
 * Runs whole reports against the PDF and printer targets, then checks the result from outside by
 * reading the files back with pdfinfo, pdftotext, pdftoppm and qpdf. A helper struct joins a
 * report to its target, a printable attaches itself to that report when constructed, and Lancer
 * lays out the pages, writes them and frees them. Options are therefore set before Lancer. A run
 * ends in one of three ways here: true once written, false when the save-as is cancelled, an
 * exception when the user refuses or interrupts. Two tests need no run: the paper fallback and the
 * list of targets.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "exchange/print/CiblesRapport.h"
#include "exchange/print/ImprimableEssai.h"
#include "foundation/runtime/Progression.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/OutilsPdf.h"

namespace orv {
namespace {

// Gives -1 when pdfinfo prints no Pages line, as for a file it can't read, so a comparison with an
// expected count fails.
int NombrePages(const QString& APdf) {
    const QString info = test::SortieOutilPdf(QStringLiteral("pdfinfo"), {APdf});
    for (const QString& l : info.split(u'\n'))
        if (l.startsWith(u"Pages:")) return l.mid(6).trimmed().toInt();
    return -1;
}

// The pages of a PDF rendered at 72 dpi, in order.
std::vector<QImage> Pages(const QString& APdf, const QString& ADossier) {
    const QString base = ADossier + QStringLiteral("/rendu");
    test::SortieOutilPdf(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), APdf, base});
    std::vector<QImage> r;
    QDir d(ADossier);
    // pdftoppm pads its page numbers with zeros, so the order by name is the page order. Any
    // rendu*.png already in the folder is picked up too, so render one document per folder.
    for (const QString& f : d.entryList({QStringLiteral("rendu*.png")}, QDir::Files, QDir::Name))
        r.push_back(QImage(d.filePath(f)));
    return r;
}

// The PDF target with the save-as answered by the test.
class TCiblePdfEssai : public TCibleRapportPDF {
public:
    using TCibleRapportPDF::TCibleRapportPDF;
    bool Annuler = false;
    int Demandes = 0;

protected:
    // Leaves both strings as they came, so the file gets the folder and name the target worked out
    // itself; only the answer is under the test's control.
    bool DemanderFichier(QString&, QString&, bool) override {
        ++Demandes;
        return !Annuler;
    }
};

// A report joined to a PDF target. The report receives a plain pointer while the unique_ptr here
// keeps ownership. Rapport is declared before Cible because the target is built with its address;
// destruction runs in reverse, so the target goes while its report still exists.
struct RapportPdf {
    explicit RapportPdf(const QString& ADossier) {
        Cible = CreerCible<TCiblePdfEssai>(&Rapport, 72);
        Cible->OptionsPDF().FRepertoire = ADossier;
        Rapport.SetCibleRapport(Cible.get(), impCiblePDF);
        Rapport.Options().FOrientation = poPortrait;
        Rapport.Options().FAvecDate = false;
    }
    TRapport Rapport;
    std::unique_ptr<TCiblePdfEssai> Cible;
    test::MessagesSimplesTemoin Messages;
};

class CiblesRapport : public ::testing::Test {
protected:
    QTemporaryDir Dossier;
};

TEST(CibleRapportImprimante, AStoredPaperMissingFromThePrinterFallsBack) {
    using L = std::vector<std::pair<QString, uint16_t>>;
    // The stored code is looked for first, and names count only on a miss. 11 is in none of these
    // lists: with A4 present it becomes 9, without it A3 sorts ahead of Letter and gives 8. An
    // empty list gives 0, even for the stored 9.
    const struct {
        const char* Nom;
        uint16_t Stocke;
        L Liste;
        uint16_t Attendu;
    } cas[] = {
        {"kept when offered", 1, {{"A4", 9}, {"Letter", 1}}, 1},
        {"first of the list kept", 8, {{"A3", 8}, {"A4", 9}}, 8},
        {"A4 when missing", 11, {{"A3", 8}, {"A4", 9}}, 9},
        {"the first by name without A4", 11, {{"A3", 8}, {"Letter", 1}}, 8},
        {"nothing offered", 9, {}, 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TCibleRapportImprimante::ControlerFormatPapier(c.Stocke, c.Liste), c.Attendu) << c.Nom;
}

TEST_F(CiblesRapport, PdfNamesAreCleanedAndAnExistingFileIsReplaced) {
    RapportPdf r(Dossier.path());
    TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(3, QSize(200, 200)));
    r.Rapport.Options().FNomDuJob = QStringLiteral("Emploi du temps été");
    const QString attendu = Dossier.filePath(QStringLiteral("Emploi_du_temps_ete.pdf"));
    {
        // The inner scope closes the old file, and so flushes it, before the run replaces it. Its
        // text isn't a PDF: had it stayed, the page count below would be -1 and not 1.
        QFile ancien(attendu);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("pas un PDF");
    }
    ASSERT_TRUE(r.Rapport.Lancer());
    EXPECT_EQ(r.Cible->Demandes, 1);
    EXPECT_EQ(r.Cible->FichiersEcrits(), QStringList{attendu});
    EXPECT_EQ(NombrePages(attendu), 1);
    EXPECT_EQ(r.Rapport.NumeroDernierePage(), 0);  // pages freed after the run
    EXPECT_TRUE(r.Messages->Messages.isEmpty());
}

TEST_F(CiblesRapport, ProtectionFollowsTheModifiableAndPrintableOptions) {
    // Encryption appears when the file may not be modified, and printing is then a permission
    // inside it. R = 6 is the security handler revision that qpdf prints for 256-bit AES. A null
    // Impression marks the case without encryption, where there are no permissions to look for.
    const struct {
        bool Modifiable, Imprimable;
        const char* Attendu;
        const char* Impression;
    } cas[] = {
        {true, true, "File is not encrypted", nullptr},
        {false, true, "R = 6", "print high resolution: allowed"},
        {false, false, "R = 6", "print high resolution: not allowed"},
    };
    int n = 0;
    for (const auto& c : cas) {
        RapportPdf r(Dossier.path());
        TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(1, QSize(200, 200)));
        r.Rapport.Options().FNomDuJob = QStringLiteral("protege%1").arg(++n);
        r.Cible->OptionsPDF().FPDFModifiable = c.Modifiable;
        r.Cible->OptionsPDF().FPDFImprimable = c.Imprimable;
        ASSERT_TRUE(r.Rapport.Lancer());
        const QString f = r.Cible->FichiersEcrits().value(0);
        const QString rapport =
            test::SortieOutilPdf(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), f});
        EXPECT_TRUE(rapport.contains(QString::fromLatin1(c.Attendu))) << rapport.toStdString();
        if (c.Impression) {
            EXPECT_TRUE(rapport.contains(QString::fromLatin1(c.Impression))) << rapport.toStdString();
            EXPECT_TRUE(rapport.contains(u"modify other: not allowed")) << rapport.toStdString();
        }
        // Still readable by anyone: no user password.
        EXPECT_EQ(NombrePages(f), 1) << n;
    }
}

TEST_F(CiblesRapport, OneFilePerDocumentCarriesItsPageNumbers) {
    RapportPdf r(Dossier.path());
    r.Cible->OptionsPDF().FUnDocumentParRessource = true;
    r.Cible->OptionsPDF().FPDFModifiable = true;
    r.Rapport.Options().FNomDuJob = QStringLiteral("EDT");
    TImprimableEssai imp(&r.Rapport);
    imp.FNumeroterPages = true;
    // Each block fills a page: five pages for one teacher, one for the other.
    const QSize page(2000, 2000);
    r.Rapport.AjouterSourceImprimable(
        std::make_unique<TSourceEssai>(QStringLiteral("Dupont"), TImprimableEssai::Blocs(5, page)));
    r.Rapport.AjouterSourceImprimable(
        std::make_unique<TSourceEssai>(QStringLiteral("Martin"), TImprimableEssai::Blocs(1, page)));
    ASSERT_TRUE(r.Rapport.Lancer());
    const QStringList f = r.Cible->FichiersEcrits();
    ASSERT_EQ(f.size(), 2);
    EXPECT_TRUE(f[0].endsWith(u"/EDT_Dupont.pdf")) << f[0].toStdString();
    EXPECT_EQ(NombrePages(f[0]), 5);
    const QString texte = test::SortieOutilPdf(QStringLiteral("pdftotext"),
                                               {QStringLiteral("-layout"), f[0], QStringLiteral("-")});
    // The total is the file's own 5 pages, not the 6 of the whole run.
    EXPECT_TRUE(texte.contains(u"Page 3/5")) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u"© Kestrany")) << texte.toStdString();
    const QString seul = test::SortieOutilPdf(QStringLiteral("pdftotext"),
                                              {QStringLiteral("-layout"), f[1], QStringLiteral("-")});
    EXPECT_FALSE(seul.contains(u"Page 1/1")) << seul.toStdString();  // one page: no number
}

// The PDF's title, accents and blanks kept, and its file name, made safe, come from the job
// name, or without one from the documents the printables name: never "DocumentSansNom" nor
// an empty title for a named document.
TEST_F(CiblesRapport, APdfIsTitledAndNamedAfterItsDocument) {
    const struct {
        const char* Nom;
        const char16_t* Job;
        bool ParRessource;
        QStringList Fichiers, Titres;
    } cas[] = {
        {"the printable's document",
         u"",
         false,
         {u"Emploi_du_temps_eleve.pdf"_qs},
         {u"Emploi du temps élève"_qs}},
        {"the job name", u"EDT 2025", false, {u"EDT_2025.pdf"_qs}, {u"EDT 2025"_qs}},
        {"one per resource, no job name",
         u"",
         true,
         {u"Dupont_Elodie.pdf"_qs, u"Martin.pdf"_qs},
         {u"Dupont Élodie"_qs, u"Martin"_qs}},
        {"one per resource after the job",
         u"EDT",
         true,
         {u"EDT_Dupont_Elodie.pdf"_qs},
         {u"EDT Dupont Élodie"_qs}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        QTemporaryDir dossier;
        RapportPdf r(dossier.path());
        r.Rapport.Options().FNomDuJob = QString::fromUtf16(c.Job);
        r.Cible->OptionsPDF().FUnDocumentParRessource = c.ParRessource;
        // The printable's document name is given in each case, but only the first one shows it: a
        // job name takes its place, and with one file per resource the source's name does.
        TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(1, QSize(200, 200)),
                             u"Emploi du temps élève"_qs);
        if (c.ParRessource) {
            r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceEssai>(
                u"Dupont Élodie"_qs, TImprimableEssai::Blocs(1, QSize(200, 200))));
            r.Rapport.AjouterSourceImprimable(
                std::make_unique<TSourceEssai>(u"Martin"_qs, TImprimableEssai::Blocs(1, QSize(200, 200))));
        }
        ASSERT_TRUE(r.Rapport.Lancer());
        const QStringList ecrits = r.Cible->FichiersEcrits();
        // At least, not exactly: the last case lists one file for its two sources. Files beyond
        // the list aren't compared, and those listed must come in the order in which the sources
        // were added.
        ASSERT_GE(ecrits.size(), c.Fichiers.size());
        for (qsizetype i = 0; i < c.Fichiers.size(); ++i) {
            EXPECT_EQ(QFileInfo(ecrits[i]).fileName(), c.Fichiers[i]);
            const QString info = test::SortieOutilPdf(QStringLiteral("pdfinfo"), {ecrits[i]});
            QString titre;
            for (const QString& l : info.split(u'\n'))
                if (l.startsWith(u"Title:")) titre = l.mid(6).trimmed();
            EXPECT_EQ(titre, c.Titres[i]) << info.toStdString();
        }
    }
}

TEST_F(CiblesRapport, CancellingTheSaveAsWritesNothing) {
    RapportPdf r(Dossier.path());
    TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(1, QSize(200, 200)));
    r.Cible->Annuler = true;
    EXPECT_FALSE(r.Rapport.Lancer());
    EXPECT_TRUE(QDir(Dossier.path()).isEmpty());
}

TEST(ListeCibleRapport, AddingATargetForAKindFreesTheOldOne) {
    struct TCibleTemoin : TCibleRapportEcran {
        TCibleTemoin(TRapport* R, bool* ALibere) : TCibleRapportEcran(R, 96), Libere(ALibere) {}
        ~TCibleTemoin() override { *Libere = true; }
        bool* Libere;
    };
    // The flags must outlive the list: at the end of the test the list frees the second target,
    // whose destructor still writes to secondeLiberee.
    bool premiereLiberee = false, secondeLiberee = false;
    TRapport rapport;
    TListeCibleRapport liste;
    liste.AjouterCible(CreerCible<TCibleTemoin>(&rapport, &premiereLiberee), impCiblePDF);
    liste.AjouterCible(CreerCible<TCibleTemoin>(&rapport, &secondeLiberee), impCiblePDF);
    EXPECT_TRUE(premiereLiberee);
    EXPECT_FALSE(secondeLiberee);
    EXPECT_EQ(liste.GetCibleRapport(impCibleAucune), nullptr);
    TProprietes arbre;
    // Options are written under the kind given to AjouterCible, not under the target's class: this
    // screen target, added as PDF, gives OptionsCiblePDF. The printer kind, which has no target,
    // leaves no entry.
    liste.EcrireOptions(arbre);
    EXPECT_TRUE(arbre.ProprieteExiste(u"OptionsCiblePDF.UnDocumentParRessource"));
    EXPECT_FALSE(arbre.ProprieteExiste(u"OptionsCibleImprimante"));
}

// The same pairing for a printer. QPrinter writes to a PDF file here, so the tests need no device
// and can count the sheets in the file. Printer and Rapport come before Cible, which is built with
// the address of both and destroyed before them.
struct RapportImprimante {
    explicit RapportImprimante(const QString& AFichier) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(AFichier);
        // Replaces the resolution that HighResolution set: at 72 dpi a dot is a point, so A4 is
        // 595 × 842 and block sizes can be read as points.
        Printer.setResolution(72);
        Printer.setPageSize(QPageSize(QPageSize::A4));
        Cible = CreerCible<TCibleRapportImprimante>(&Rapport, &Printer);
        Rapport.SetCibleRapport(Cible.get(), impCibleImprimante);
        Rapport.Options().FOrientation = poPortrait;
        Rapport.Options().FAvecDate = false;
    }
    QPrinter Printer{QPrinter::HighResolution};
    TRapport Rapport;
    std::unique_ptr<TCibleRapportImprimante> Cible;
    test::MessagesSimplesTemoin Messages;
};

TEST_F(CiblesRapport, PrintingARangeGivesItsSheetsOnly) {
    const QString f = Dossier.filePath(QStringLiteral("imprimante.pdf"));
    RapportImprimante r(f);
    TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(5, QSize(2000, 2000)));
    // The preview lays out the pages and keeps them, as the count of 5 shows, whereas Lancer frees
    // them at its end. The range is then given in these page numbers, both ends included: 1 to 2
    // makes two sheets.
    r.Rapport.LancerApercu();
    ASSERT_EQ(r.Rapport.NumeroDernierePage(), 5);
    r.Rapport.SetRangePage(1, 2);
    ASSERT_TRUE(r.Rapport.Lancer());
    EXPECT_EQ(NombrePages(f), 2);
}

TEST_F(CiblesRapport, ALandscapePageOnAPortraitPrinterIsTurnedOntoTheSheet) {
    const QString f = Dossier.filePath(QStringLiteral("tourne.pdf"));
    RapportImprimante r(f);
    r.Rapport.Options().FAvecCopyright = false;
    // A wide block against the landscape page's left edge lands at the sheet's bottom.
    TImprimableEssai imp(&r.Rapport, {{QSize(300, 100)}});
    // The printable's orientation wins over the portrait set in the report's options.
    imp.FOrientation = poLandscape;
    ASSERT_TRUE(r.Rapport.Lancer());
    const auto pages = Pages(f, Dossier.path());
    ASSERT_EQ(pages.size(), 1u);
    const QImage& feuille = pages[0];
    EXPECT_LT(feuille.width(), feuille.height());  // the sheet stays portrait
    // The block is 300 × 100 at (28, 28) of the 842 × 595 page: turned, it spans x 28..128
    // and y 842 − 328 .. 842 − 28.
    EXPECT_NE(feuille.pixel(78, 842 - 178), qRgb(255, 255, 255));
    // A quarter turn sends page point (x, y) to sheet point (y, 842 − x): the block's centre (178,
    // 78) is probed above at (78, 664). This pixel comes from (642, 400), well outside the block,
    // so it must be blank.
    EXPECT_EQ(feuille.pixel(400, 200), qRgb(255, 255, 255));
}

TEST_F(CiblesRapport, OneJobPerDocumentIsTitledAfterIt) {
    // Job titles are cleaned like file names, accent and blank included, unlike a PDF's title,
    // which keeps them. A job name goes in front with an underscore.
    for (const QString& job : {QString(), QStringLiteral("X")}) {
        RapportImprimante r(Dossier.filePath(QStringLiteral("travaux.pdf")));
        r.Cible->OptionsImprimante().FUnDocumentParRessource = true;
        r.Rapport.Options().FNomDuJob = job;
        TImprimableEssai imp(&r.Rapport);
        for (const char* nom : {"Dupont é", "Martin"})
            r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceEssai>(
                QString::fromUtf8(nom), TImprimableEssai::Blocs(1, QSize(100, 100))));
        ASSERT_TRUE(r.Rapport.Lancer());
        const QStringList attendus =
            job.isEmpty() ? QStringList{QStringLiteral("Dupont_e"), QStringLiteral("Martin")}
                          : QStringList{QStringLiteral("X_Dupont_e"), QStringLiteral("X_Martin")};
        EXPECT_EQ(r.Cible->TravauxImprimes(), attendus);
    }
}

TEST_F(CiblesRapport, TheAlertIsAskedAboveItsLimitOnlyAndAYesPrints) {
    const struct {
        int Limite;
        bool Demande;
    } cas[] = {{5, false}, {4, true}, {0, false}};  // five pages; 0: no alert
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Limite);
        const QString f = Dossier.filePath(QStringLiteral("limite.pdf"));
        RapportImprimante r(f);
        r.Cible->OptionsImprimante().FDeclencherAlerteCible = true;
        r.Cible->OptionsImprimante().FLimiteAlerteCible = c.Limite;
        TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(5, QSize(2000, 2000)));
        // The answer is ready in each case but only matters with a limit of 4, which 5 pages
        // exceed. A limit of 5 is reached and not passed, so nothing is asked.
        r.Messages->Reponse = MS_ReponseOui;
        ASSERT_TRUE(r.Rapport.Lancer());
        EXPECT_EQ(r.Messages->Messages.size(), c.Demande ? 1 : 0);
        EXPECT_EQ(NombrePages(f), 5);
    }
}

TEST_F(CiblesRapport, ABigJobAsksFirstAndARefusalStopsIt) {
    const QString f = Dossier.filePath(QStringLiteral("gros.pdf"));
    RapportImprimante r(f);
    r.Cible->OptionsImprimante().FDeclencherAlerteCible = true;
    r.Cible->OptionsImprimante().FLimiteAlerteCible = 4;
    TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(5, QSize(2000, 2000)));
    r.Messages->Reponse = 7;  // no
    // A refusal ends the run with the same exception as an interruption on the gauge, not with
    // false. The message can give the 5 pages because layout comes before the question, and those
    // pages are freed on this way out too.
    EXPECT_THROW(r.Rapport.Lancer(), EExceptionImpressionInterruption);
    ASSERT_EQ(r.Messages->Messages.size(), 1);
    EXPECT_EQ(r.Messages->Messages[0],
              u"Vous avez lancé une impression de 5 pages. Confirmez-vous cette impression ?");
    EXPECT_EQ(r.Messages->Titres[0], u"Attention !");
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_EQ(r.Rapport.NumeroDernierePage(), 0);
}

// A gauge whose user presses "interrupt" once it has advanced a given number of steps.
class ProgressionEssai : public TObjetInterfacable, public virtual IProgression {
    ORV_INTERFACES(TObjetInterfacable, IProgression)
public:
    ProgressionEssai() : TObjetInterfacable(true) {}
    int InterrompreApres = -1;  // steps; -1 = never
    uint32_t Max = 0, Valeur = 0;
    QStringList Titres;
    int Affichages = 0, Masquages = 0;

    // The run polls this, and the gauge answers from its own count. A negative InterrompreApres
    // turns it off; 0 would stop at the first poll, before any page is counted.
    bool EstInterrompu() override { return InterrompreApres >= 0 && int(Valeur) >= InterrompreApres; }
    void ChangerTexte(const QString& ATexte) override {
        // value(-1) on an empty list gives an empty string, so the first title is kept. A title
        // equal to the last one is dropped, so Titres holds the changes of text and not the number
        // of calls.
        if (Titres.value(Titres.size() - 1) != ATexte) Titres << ATexte;
    }
    void SetTexteInfoProgression(const QString&) override {}
    void SetValeur(uint32_t AValeur) override { Valeur = AValeur; }
    void SetValeurMin(uint32_t) override {}
    void SetValeurMax(uint32_t AValeur) override { Max = AValeur; }
    void Avancer(uint32_t APas) override { Valeur += APas; }
    void SetOptions(TypeOptionsProgression) override {}
    TypeOptionsProgression GetOptions() override { return 0; }
    void Afficher() override { ++Affichages; }
    void Masquer() override { ++Masquages; }
};

TEST_F(CiblesRapport, TheGaugeCountsThePagesWrittenAndAnInterruptionLeavesNoFile) {
    // Two documents of three pages make six steps. Stopping at 4 falls one page into the second
    // file, which is not left behind, while the first, complete at 3, stays. Stopping at 1 falls
    // inside the first file, so the folder ends up empty.
    const struct {
        const char* Nom;
        int InterrompreApres;
        QStringList Fichiers;  // left in the folder
    } cas[] = {
        {"not interrupted", -1, {QStringLiteral("EDT_Dupont.pdf"), QStringLiteral("EDT_Martin.pdf")}},
        // The first file is whole when the user stops inside the second.
        {"inside the second file", 4, {QStringLiteral("EDT_Dupont.pdf")}},
        {"after the first page", 1, {}},
    };
    for (const auto& c : cas) {
        QTemporaryDir dossier;
        RapportPdf r(dossier.path());
        Ref<ProgressionEssai> jauge(Creer<ProgressionEssai>());
        jauge->InterrompreApres = c.InterrompreApres;
        r.Rapport.SetProgression(jauge);
        r.Rapport.Options().FNomDuJob = QStringLiteral("EDT");
        r.Cible->OptionsPDF().FUnDocumentParRessource = true;
        r.Cible->OptionsPDF().FPDFModifiable = true;
        TImprimableEssai imp(&r.Rapport);
        for (const char* nom : {"Dupont", "Martin"})
            r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceEssai>(
                QString::fromLatin1(nom), TImprimableEssai::Blocs(3, QSize(2000, 2000))));
        if (c.InterrompreApres < 0) {
            ASSERT_TRUE(r.Rapport.Lancer()) << c.Nom;
            EXPECT_EQ(jauge->Valeur, 6u) << c.Nom;
        } else {
            try {
                r.Rapport.Lancer();
                // ADD_FAILURE and not FAIL: the latter returns from the test and would skip the
                // cases left.
                ADD_FAILURE() << c.Nom << ": not interrupted";
            } catch (const EExceptionImpressionInterruption& e) {
                EXPECT_EQ(e.Message(), u"Interruption impression utilisateur") << c.Nom;
            }
            // Stopped right after a whole page.
            EXPECT_EQ(int(jauge->Valeur), c.InterrompreApres) << c.Nom;
        }
        EXPECT_EQ(jauge->Max, 6u) << c.Nom;
        // Exactly these two titles in this order: layout, then writing. An interrupted run shows
        // both as well, since the stop comes during writing.
        EXPECT_EQ(jauge->Titres, (QStringList{QStringLiteral("Génération en cours..."),
                                              QStringLiteral("Création des fichiers PDF ...")}))
            << c.Nom;
        EXPECT_GE(jauge->Masquages, 1) << c.Nom;  // hidden around the save-as
        // QDir lists by name unless told otherwise, so the table must give the files in
        // alphabetical order.
        EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), c.Fichiers) << c.Nom;
        for (const QString& f : c.Fichiers) EXPECT_EQ(NombrePages(dossier.filePath(f)), 3) << c.Nom;
        EXPECT_EQ(r.Rapport.NumeroDernierePage(), 0) << c.Nom;  // pages freed either way
        EXPECT_TRUE(r.Messages->Messages.isEmpty()) << c.Nom;   // no "cannot write" message
    }
}

TEST_F(CiblesRapport, APrinterWritingAFileLeavesNoneWhenInterrupted) {
    const QString f = Dossier.filePath(QStringLiteral("interrompu.pdf"));
    RapportImprimante r(f);
    Ref<ProgressionEssai> jauge(Creer<ProgressionEssai>());
    // Two of the five pages are out when the printer run stops. The file begun by then must be
    // gone, and the laid-out pages are freed as with a PDF.
    jauge->InterrompreApres = 2;
    r.Rapport.SetProgression(jauge);
    TImprimableEssai imp(&r.Rapport, TImprimableEssai::Blocs(5, QSize(2000, 2000)));
    EXPECT_THROW(r.Rapport.Lancer(), EExceptionImpressionInterruption);
    EXPECT_EQ(jauge->Max, 5u);
    EXPECT_EQ(jauge->Valeur, 2u);
    EXPECT_TRUE(jauge->Titres.contains(u"Impression en cours..."));
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_EQ(r.Rapport.NumeroDernierePage(), 0);
}

}  // namespace
}  // namespace orv
