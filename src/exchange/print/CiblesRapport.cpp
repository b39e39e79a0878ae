/*
 * Delivers a report's pages to the screen, to PDF files or to a printer, and keeps the set of
 * targets with their saved options. The PDF and printer runs share one path: pages are generated
 * if there are none yet, each recorded picture is replayed on the output document by document, and
 * the pages are released on the way out. The printer target must be configured before its run,
 * since that step fixes the sheet orientation and saves the settings that are restored afterwards.
 * Paper sizes travel as numeric codes in the options and as Qt sizes on the devices, with one
 * table translating both ways.
 */
#include "exchange/print/CiblesRapport.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "platform/ChiffrementPdf.h"
#include "platform/Crypto.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

// A new owner password for each protected file: 16 random bytes in hexadecimal.
QByteArray MotDePasseProprietaire() {
    uint8_t octets[16];
    // Without random bytes the file is given up rather than protected with a predictable password.
    if (!platform::OctetsAleatoires(octets, sizeof octets))
        throw EExceptionImpression(QStringLiteral("Aucun aléa pour protéger le fichier PDF"));
    return QByteArray(reinterpret_cast<const char*>(octets), sizeof octets).toHex();
}

}  // namespace

// Searched in both directions, so a code and a size must each appear once. A size absent from here
// cannot be offered or stored by the printer target.
const std::vector<TFormatPapier>& FormatsPapier() {
    static const std::vector<TFormatPapier> cTable = {
        {1, QPageSize::Letter},      {3, QPageSize::Tabloid},     {4, QPageSize::Ledger},
        {5, QPageSize::Legal},       {7, QPageSize::Executive},   {8, QPageSize::A3},
        {9, QPageSize::A4},          {11, QPageSize::A5},         {12, QPageSize::B4},
        {13, QPageSize::B5},         {20, QPageSize::Envelope10}, {27, QPageSize::EnvelopeDL},
        {28, QPageSize::EnvelopeC5}, {66, QPageSize::A2},         {70, QPageSize::A6},
    };
    return cTable;
}

std::optional<QPageSize::PageSizeId> TaillePourCodePapier(uint16_t ACode) {
    for (const TFormatPapier& f : FormatsPapier())
        if (f.Code == ACode) return f.Taille;
    // No value makes ConfigurerCible leave the printer's own size alone.
    return std::nullopt;
}

uint16_t CodePapierPourTaille(QPageSize::PageSizeId ATaille) {
    for (const TFormatPapier& f : FormatsPapier())
        if (f.Taille == ATaille) return f.Code;
    // 0 means a size the table does not know; LireConfigurationCible drops such sizes from its
    // list.
    return 0;
}

// ---------------------------------------------------------------- screen

TCibleRapportEcran::TCibleRapportEcran(TRapport* ARapport, int AResolution) : TCibleRapport(ARapport) {
    FResolution = AResolution;
    // A resolution of 0 or less asks for the default printer's, so that the preview is measured
    // like the print; 96 stands when there is no usable printer.
    if (FResolution <= 0) {
        const QPrinterInfo defaut = QPrinterInfo::defaultPrinter();
        FResolution = 96;
        if (!defaut.isNull()) {
            QPrinter p(defaut);
            if (p.isValid() && p.logicalDpiY() > 0) FResolution = p.logicalDpiY();
        }
    }
}

QSize TCibleRapportEcran::TaillePagePixels() {
    const TRenduImage& rendu = OptionsImage().FRenduImage;
    const TConvertisseurUnitesImp ecran(96, 96);
    QSize px;
    if (rendu.FFormatDocument == impPersonnalise) {
        // A custom size is already in pixels and is taken as entered, whatever the orientation;
        // only the sizes known in millimetres are turned below.
        px = rendu.FTailleDocumentPersonnalise;
    } else {
        const QSize mm = rendu.TailleDocumentMM(ecran);
        px = QSize(ecran.MillimetresEnPixelsEcranX(mm.width()), ecran.MillimetresEnPixelsEcranY(mm.height()));
        if (FRapport->Options().FOrientation != poPortrait) px.transpose();
    }
    // The size is worked out at 96 dots per inch, then scaled. Multiplying before dividing keeps
    // the precision: 794 pixels at 300 dpi give 238200 / 96 = 2481.
    return QSize(px.width() * FResolution / 96, px.height() * FResolution / 96);
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportEcran::CreerConvertisseur() {
    return std::make_unique<TConvertisseurUnitesImp>(FResolution, FResolution);
}

void TCibleRapportEcran::ConfigurerCible() {
    const QSize mm = OptionsImage().FRenduImage.TailleDocumentMM(TConvertisseurUnitesImp(96, 96));
    // The report holds its paper in tenths of a millimetre: 210 mm becomes 2100.
    FRapport->TaillePapier() = mm * 10;
}

// ---------------------------------------------------------------- PDF

bool TCibleRapportPDF::DemanderFichier(QString& ADossier, QString& ANom, bool AConfirmerEcrasement) {
    return TKXDialogueFichiers::EnregistrerLeFichierSous(ADossier, ANom, AConfirmerEcrasement,
                                                         QStringLiteral("pdf"), QStringLiteral(".pdf"));
}

// Answers false only when the person cancels the file dialogue. A file that cannot be written is
// reported by GenererUnDocumentPDF and does not change the result.
bool TCibleRapportPDF::Lancer() {
    TOptionsCiblePDF& o = OptionsPDF();
    FFichiersEcrits.clear();
    QString dossier = o.FRepertoire;
    // A copy: a name typed in the dialogue serves this run only, whereas the folder is written
    // back to the options below.
    QString nom = FRapport->Options().FNomDuJob;
    // Without a person to answer (service mode) nothing is asked: the folder as it stands.
    FRapport->MasquerProgression();
    if (o.FConfirmationRepertoire && PersonnePourRepondre()) {
        // Overwriting is confirmed only for a single document, where the chosen name is the
        // file's. With one file per resource it is just a prefix. Cancelling here leaves the
        // folder option and the pages untouched.
        if (!DemanderFichier(dossier, nom, !o.FUnDocumentParRessource)) return false;
    }
    FRapport->AfficherProgression();
    if (dossier.isEmpty())
        dossier = TKXDialogueFichiers::RepertoireFichierLocalParDefaut(QStringLiteral("pdf"));
    o.FRepertoire = dossier;
    // From here the pages are released on every exit, including an interruption thrown during
    // generation or writing.
    const auto liberer = qScopeGuard([this] { FRapport->LibererPages(); });
    // Pages that already exist are written as they are, without a second generation.
    if (FRapport->NumeroDernierePage() == 0) {
        FRapport->TitreInfoProgression(LoadResString(Impression_RS_GenerationEnCours));
        FRapport->GenererPages();
        FRapport->ValiderGenerationPage();
    }
    FRapport->InitProgression(uint32_t(FListeDocuments.NombrePagesTotal()));
    FRapport->TitreInfoProgression(LoadResString(Impression_RS_CreationFichiersPdf) + QStringLiteral(" ..."));
    TDirectory::CreateDirectory(dossier);
    // A blank job name leaves the documents' own names, as the printer's jobs do, so that a
    // file is not "DocumentSansNom.pdf" nor its title empty.
    const bool sansNom = Rogner(QStringView(nom)).isEmpty();
    if (!o.FUnDocumentParRessource) {
        const QString titre = sansNom ? NomDocumentUnique() : nom;
        GenererUnDocumentPDF(FListeDocuments.DocumentUnique(), dossier, titre, titre);
    } else {
        for (int i = 0; i < FListeDocuments.Count(); ++i) {
            // The file name takes the ASCII form and the title keeps the real one. With job "Mai"
            // and a document whose ASCII name is "Salle1", the name passed on is "Mai Salle1".
            const TDocument& d = *FListeDocuments.GetValeur(i);
            if (sansNom)
                GenererUnDocumentPDF(d, dossier, d.NomEnAscii(), d.Nom());
            else
                GenererUnDocumentPDF(d, dossier, nom + u' ' + d.NomEnAscii(), nom + u' ' + d.Nom());
        }
    }
    if (o.FOuvertureDossier && PersonnePourRepondre()) TKXDialogueFichiers::OuvertureExplorateur(dossier);
    return true;
}

QString TCibleRapportPDF::NomDocumentUnique() const {
    const QString sansNom = LoadResString(Impression_RS_DocumentSansNom);
    // The first document with a real name lends it to the whole file; the default label is
    // returned only when no document has one.
    for (int i = 0; i < FListeDocuments.Count(); ++i)
        if (const QString& n = FListeDocuments.GetValeur(i)->Nom(); n != sansNom) return n;
    return sansNom;
}

// Writes one document to its own file. Ordinary failures end in a message and a normal return, so
// the caller's loop goes on; an interruption or a lack of memory is thrown on and stops the run.
void TCibleRapportPDF::GenererUnDocumentPDF(const TDocument& ADocument, const QString& ADossier,
                                            const QString& ANom, const QString& ATitre) {
    // Nothing is written for an empty document, and the code below relies on a first page being
    // there.
    if (ADocument.Pages().Count() == 0) return;
    // The name is cleaned and kept inside the chosen folder whatever the document is called.
    QString propre = ChaineVersNomFichier(ANom);
    if (propre.isEmpty()) propre = LoadResString(Impression_RS_DocumentSansNom);
    const QString chemin = TPath::MakeConfine(ADossier, propre + QStringLiteral(".pdf"));
    const QString affiche = TPath::NomFichier(propre + QStringLiteral(".pdf"));
    try {
        // An empty path means the name would leave the folder. Testing it inside the try gives it
        // the same message as any other failure.
        if (chemin.isEmpty()) throw EExceptionImpression(QStringLiteral("Nom de fichier hors du dossier"));
        // The old file goes first; one that cannot be deleted, for instance because a reader holds
        // it open, ends in the message below.
        if (TFile::Exists(chemin) && !TFile::Delete(chemin))
            throw EExceptionImpression(QStringLiteral("Fichier non remplaçable"));
        const TOptionsCiblePDF& o = OptionsPDF();
        {
            // The writer lives in its own scope because the file must be complete and closed
            // before ProtegerPdf opens it.
            QPdfWriter ecrivain(chemin);
            ecrivain.setCreator(QStringLiteral("Kestrany"));
            ecrivain.setTitle(Rogner(QStringView(ATitre)).isEmpty() ? propre : ATitre);
            ecrivain.setResolution(Resolution());
            const auto mise = [this](int ANum) {
                const QSize f = FRapport->TailleFeuille(ANum);
                // Sheet pixels back to millimetres: 2480 pixels at 300 dpi make 2480 * 25.4 / 300
                // = 209.97 mm.
                const QSizeF mm(f.width() * 25.4 / Resolution(), f.height() * 25.4 / Resolution());
                // The size already has the sheet's real width and height, so the layout stays
                // portrait even for a wide page; landscape would swap them again. ExactMatch keeps
                // Qt from replacing the size with a close standard one.
                return QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                   QPageLayout::Portrait, QMarginsF());
            };
            const TypeArrayOfPages pages = ADocument.Pages().Items();
            // The painter opens the first page in begin, so its layout must be set before; later
            // pages set theirs just before newPage.
            ecrivain.setPageLayout(mise(pages.first().FNumeroPage));
            QPainter p;
            if (!p.begin(&ecrivain)) throw EExceptionImpression(QStringLiteral("Fichier non inscriptible"));
            bool premiere = true;
            for (const TPage& page : pages) {
                const QPicture* image = FRapport->GetPageApercu(page.FNumeroPage);
                // A page without a picture is skipped before newPage, so it leaves no blank sheet.
                if (!image) continue;
                if (!premiere) {
                    ecrivain.setPageLayout(mise(page.FNumeroPage));
                    ecrivain.newPage();
                }
                premiere = false;
                DessinerPage(p, *image);
                FRapport->Progresser(1);
            }
            p.end();
        }
        if (!o.FPDFModifiable) {
            QString erreur;
            if (!ProtegerPdf(chemin, MotDePasseProprietaire(), o.FPDFImprimable, &erreur)) {
                // A file that could not be protected is not left behind in its open form.
                TFile::Delete(chemin);
                throw EExceptionImpression(erreur);
            }
        }
        // Reached only once the file is written and, where asked, protected, so the list holds
        // finished files.
        FFichiersEcrits << chemin;
    } catch (const std::bad_alloc&) {
        // Must stand before the std::exception handler, which would otherwise turn a lack of
        // memory into a message about the file.
        throw;
    } catch (const EExceptionImpressionInterruption&) {
        // The user stopped the run: the file being written is incomplete and goes.
        TFile::Delete(chemin);
        throw;
    } catch (const std::exception&) {
        // Told to the user per file, as the other documents may still be written.
        MessageSimple(true, LoadResString(Impression_RS_PdfDejaOuvert),
                      LoadResString(Impression_RS_CreationDe) + QStringLiteral(" \"") + affiche +
                          QStringLiteral("\" ") + LoadResString(Impression_RS_Impossible) + u'!',
                      MS_Erreur, MS_BoutonsOK);
    }
}

// ---------------------------------------------------------------- printer

TCibleRapportImprimante::TCibleRapportImprimante(TRapport* ARapport, QPrinter* APrinter)
    : TCibleRapport(ARapport), FPrinter(APrinter) {
    // A printer passed in stays the caller's and must outlive this target; without one, the target
    // owns its own through FPrinterPropre.
    if (!FPrinter) {
        FPrinterPropre = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter = FPrinterPropre.get();
    }
    // The drawing origin becomes the corner of the paper, so the edge the device cannot print has
    // to reach the report as margins, through CalculerMargesNonImprimable.
    FPrinter->setFullPage(true);
}

TCibleRapportImprimante::~TCibleRapportImprimante() = default;

void TCibleRapportImprimante::CalculerMargesNonImprimable() {
    const QMarginsF m = FPrinter->pageLayout().minimumMargins();
    const QPageLayout::Unit u = FPrinter->pageLayout().units();
    // Factors to centimetres: a margin of 18 points gives 18 * 2.54 / 72 = 0.635 cm.
    const double versCm = u == QPageLayout::Millimeter ? 0.1 : u == QPageLayout::Inch ? 2.54 : 2.54 / 72;
    TMarges& n = FOptions->FMargesNonImprimable;
    n = TMarges(m.left() * versCm, m.top() * versCm, m.left() * versCm, m.top() * versCm, impCentimetre);
}

void TCibleRapportImprimante::CalculerTaillePage(QSize& ATaillePhysique) {
    // Two sizes in device pixels: the page area goes to the report, the whole sheet to the caller.
    FRapport->SetTaillePage(TaillePagePixels());
    ATaillePhysique = FPrinter->paperRect(QPrinter::DevicePixel).size().toSize();
}

QSize TCibleRapportImprimante::TaillePagePixels() {
    return FPrinter->pageRect(QPrinter::DevicePixel).size().toSize();
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImprimante::CreerConvertisseur() {
    return std::make_unique<TConvertisseurUnitesImp>(*FPrinter);
}

// Picks a code the printer really offers: the one asked for, else A4, else the first of the list,
// and 0 when the list is empty. Asking for A3 from a printer with A4 and A5 gives A4; with only A5
// and Letter, in that order, it gives A5.
uint16_t TCibleRapportImprimante::ControlerFormatPapier(
    uint16_t AFormat, const std::vector<std::pair<QString, uint16_t>>& AListe) {
    if (AListe.empty()) return 0;
    for (const auto& [nom, code] : AListe)
        if (code == AFormat) return AFormat;
    for (const auto& [nom, code] : AListe)
        if (code == cPapierA4) return cPapierA4;
    return AListe.front().second;
}

bool TCibleRapportImprimante::LireConfigurationCible() {
    TOptionsCibleImprimante& o = OptionsImprimante();
    o.FNbCopies = FPrinter->copyCount();
    o.FCopiesTriees = FPrinter->collateCopies();
    const uint16_t actuel = CodePapierPourTaille(FPrinter->pageLayout().pageSize().id());
    // Compared before the option is overwritten. The answer therefore tells whether the printer's
    // current format differs from the stored one, not whether ControlerFormatPapier replaced it
    // afterwards.
    const bool change = actuel != o.FFormatPapier;
    o.FFormatPapier = actuel;
    o.FFormatPapierDisponible.clear();
    const QPrinterInfo info(*FPrinter);
    QList<QPageSize> tailles = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
    if (tailles.isEmpty())  // a file output offers every size the table knows
        for (const TFormatPapier& f : FormatsPapier()) tailles << QPageSize(f.Taille);
    for (const QPageSize& t : tailles)
        if (const uint16_t code = CodePapierPourTaille(t.id()))
            o.FFormatPapierDisponible.emplace_back(t.name(), code);
    // Pairs sort by name first, so the fallback to the first entry means the first in name order.
    std::sort(o.FFormatPapierDisponible.begin(), o.FFormatPapierDisponible.end());
    o.FFormatPapier = ControlerFormatPapier(o.FFormatPapier, o.FFormatPapierDisponible);
    const QSizeF mm = FPrinter->pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Rounded to whole millimetres, then held in tenths: Letter, 215.9 by 279.4 mm, becomes 2160
    // by 2790.
    FRapport->TaillePapier() = QSize(int(std::lround(mm.width())) * 10, int(std::lround(mm.height())) * 10);
    return change;
}

void TCibleRapportImprimante::ConfigurerCible() {
    // Taken before any change. Configuring again before RestaurerConfigurationCible would save the
    // altered settings in place of the original ones.
    FSauvegarde = TSauvegarde{FPrinter->pageLayout(), FPrinter->copyCount(), FPrinter->collateCopies()};
    const TOptionsCibleImprimante& o = OptionsImprimante();
    // A count of 0 leaves the printer's own, just as a format of 0 or an unknown code leaves its
    // paper size.
    if (o.FNbCopies > 0) FPrinter->setCopyCount(o.FNbCopies);
    FPrinter->setCollateCopies(o.FCopiesTriees);
    if (o.FFormatPapier != 0)
        if (const auto taille = TaillePourCodePapier(o.FFormatPapier))
            FPrinter->setPageSize(QPageSize(*taille));
    FPrinter->setPageMargins(QMarginsF());
    const TPrinterOrientation orientation = FRapport->Options().FOrientation;
    // Kept apart from the printer's current orientation, which OrienterCible can change later;
    // Lancer puts the sheets back to this one.
    FOrientationFeuille = orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    OrienterCible(orientation);
}

void TCibleRapportImprimante::OrienterCible(TPrinterOrientation AOrientation) {
    const QPageLayout::Orientation o =
        AOrientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    if (FPrinter->pageLayout().orientation() != o) FPrinter->setPageOrientation(o);
    // Read after the turn, because the full rectangle follows the orientation. A4 in portrait is
    // 595 by 842 points, that is 209.9 by 297.04 mm, kept as 2090 by 2970 tenths; the margins are
    // read again for the same reason.
    const QSizeF mm = FPrinter->pageLayout().fullRectPoints().size() * (25.4 / 72);
    FRapport->TaillePapier() = QSize(int(std::floor(mm.width())) * 10, int(std::floor(mm.height())) * 10);
    CalculerMargesNonImprimable();
}

void TCibleRapportImprimante::RestaurerConfigurationCible() {
    // Does nothing without a saved state, and the state is dropped at the end, so a second call is
    // harmless.
    if (!FSauvegarde) return;
    // The layout carries paper size, orientation and margins together.
    FPrinter->setPageLayout(FSauvegarde->Mise);
    FPrinter->setCopyCount(FSauvegarde->Copies);
    FPrinter->setCollateCopies(FSauvegarde->Triees);
    FSauvegarde.reset();
}

// Answers true when at least one job was printed. Refusing the page count alert is not a false
// answer but an interruption, which the caller must expect.
bool TCibleRapportImprimante::Lancer() {
    FTravaux.clear();
    // Copied before generation, so nothing done while the pages are made can change the sheets of
    // this run.
    const QPageLayout::Orientation feuille = FOrientationFeuille;
    const auto liberer = qScopeGuard([this] { FRapport->LibererPages(); });
    if (FRapport->NumeroDernierePage() == 0) {
        FRapport->TitreInfoProgression(LoadResString(Impression_RS_GenerationEnCours));
        FRapport->GenererPages();
        FRapport->ValiderGenerationPage();
    }
    const TOptionsCibleImprimante& o = OptionsImprimante();
    const bool parRessource = o.FUnDocumentParRessource;
    // The page range chosen for the single document does not apply to one job per resource, which
    // goes through all the pages.
    const int premiere = parRessource ? 1 : FListeDocuments.NumeroPremierePage();
    const int derniere =
        parRessource ? FListeDocuments.NombrePagesTotal() : FListeDocuments.NumeroDernierePage();
    // Both ends count: pages 3 to 7 are 5 pages.
    const int nb = derniere - premiere + 1;
    // The limit itself passes: with a limit of 50, 50 pages print at once and 51 raise the
    // question. Any answer but yes stops the run, and the guard above still releases the pages.
    if (o.FDeclencherAlerteCible && o.FLimiteAlerteCible > 0 && nb > o.FLimiteAlerteCible &&
        MessageSimple(true, Format(LoadResString(Impression_RS_AlerteNbPages), {nb}),
                      LoadResString(Impression_RS_Attention), MS_Question, MS_BoutonsOuiNon) != MS_ReponseOui)
        throw EExceptionImpressionInterruption(LoadResString(Impression_RS_Interruption));
    // An empty range can give a negative count, which would become a huge total once unsigned.
    FRapport->InitProgression(uint32_t(std::max(0, nb)));
    // The sheets keep the orientation the run was configured with; pages of the other turn.
    FPrinter->setPageOrientation(feuille);
    const QString job = FRapport->Options().FNomDuJob;
    if (!parRessource) return ImprimerDocument(FListeDocuments.DocumentUnique(), premiere, derniere, job);
    bool imprime = false;
    for (int i = 0; i < FListeDocuments.Count(); ++i) {
        const TDocument& d = *FListeDocuments.GetValeur(i);
        const QString titre =
            Rogner(QStringView(job)).isEmpty() ? d.NomEnAscii() : job + u'_' + d.NomEnAscii();
        // The call stands before the "or": the other way round, one printed document would keep
        // all the following ones from being printed.
        imprime = ImprimerDocument(d, premiere, derniere, titre) || imprime;
    }
    return imprime;
}

// Prints the document's pages that lie within the two bounds, both included, as one job. False
// means no job was opened because the document has no page; failures are thrown.
bool TCibleRapportImprimante::ImprimerDocument(const TDocument& ADocument, int APremiere, int ADerniere,
                                               const QString& ATitre) {
    if (ADocument.Pages().Count() == 0) return false;
    // Set before begin, which opens the job under this name.
    FPrinter->setDocName(ATitre);
    QPainter p;
    if (!p.begin(FPrinter)) throw EExceptionImpression(LoadResString(Impression_RS_ImpressionImpossible));
    FTravaux << ATitre;
    try {
        // Read once: the sheets do not turn during a job, only the drawing does.
        const bool feuillePortrait = FPrinter->pageLayout().orientation() == QPageLayout::Portrait;
        const int hauteurFeuille = FPrinter->paperRect(QPrinter::DevicePixel).toRect().height();
        bool premiere = true;
        for (const TPage& page : ADocument.Pages()) {
            if (page.FNumeroPage < APremiere || page.FNumeroPage > ADerniere) continue;
            const QPicture* image = FRapport->GetPageApercu(page.FNumeroPage);
            if (!image) continue;
            // The painter's begin has already opened the first sheet, so a new one is asked for
            // only after a page has been drawn.
            if (!premiere) FPrinter->newPage();
            premiere = false;
            FRapport->TitreInfoProgression(LoadResString(Impression_RS_Impression) + u' ' +
                                           LoadResString(Impression_RS_EnCours));
            if ((page.FOrientation == poPortrait) != feuillePortrait) {
                // A quarter turn back, shifted down by the sheet's height, lays the page on the sheet.
                p.save();
                // A point (x, y) of the page lands on (y, height - x). On a sheet of 2000 by 3000,
                // the top left corner of a page 3000 wide goes to (0, 3000) and its top right
                // corner to (0, 0).
                p.translate(0, hauteurFeuille);
                p.rotate(-90);
                DessinerPage(p, *image);
                p.restore();
            } else {
                DessinerPage(p, *image);
            }
            FRapport->Progresser(1);
        }
        p.end();
    } catch (...) {
        // Every failure passes here, interruptions included: the job is cancelled before the
        // painter is closed, so that closing it does not send what was drawn so far.
        FPrinter->abort();
        if (p.isActive()) p.end();
        // A printer writing a file keeps no half-written job.
        if (FPrinter->outputFormat() == QPrinter::PdfFormat && !FPrinter->outputFileName().isEmpty())
            TFile::Delete(FPrinter->outputFileName());
        throw;
    }
    return true;
}

// ---------------------------------------------------------------- the set of targets

void TListeCibleRapport::Vider() {
    // Destroys the targets but keeps the slots, which are indexed by target type.
    for (auto& c : FListe) c.reset();
}

void TListeCibleRapport::AjouterCible(std::unique_ptr<TCibleRapport> ACible, TypeCibleRapport AType) {
    // A target already in the slot is destroyed, and pointers obtained from GetCibleRapport for it
    // die with it.
    FListe[size_t(AType)] = std::move(ACible);
}

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport AType) const {
    // Null also for a slot nobody filled, so callers must test the answer.
    return AType == impCibleAucune ? nullptr : FListe[size_t(AType)].get();
}

// These names are the keys of the stored options: reading and writing both go through them, and
// changing one would lose what was saved under it.
QString TListeCibleRapport::NomPropriete(TypeCibleRapport AType) {
    switch (AType) {
        case impCibleImprimante:
            return QStringLiteral("OptionsCibleImprimante");
        case impCibleMail:
            return QStringLiteral("OptionsCibleMailImprimante");
        case impCiblePDF:
            return QStringLiteral("OptionsCiblePDF");
        case impCibleICAL:
            return QStringLiteral("OptionsCibleICAL");
        case impCiblePublication:
            return QStringLiteral("OptionsCiblePublication");
        case impCibleAucune:
            break;
    }
    return {};
}

void TListeCibleRapport::LireOptions(TProprietes& AProprietes) {
    // Walks the enumeration by value, so each type from impCibleImprimante to impCiblePublication
    // needs a slot and a name above.
    for (int t = impCibleImprimante; t <= impCiblePublication; ++t) {
        TCibleRapport* c = FListe[size_t(t)].get();
        if (!c) continue;
        // A target whose key is absent keeps the options it has.
        if (TProprietes* sous =
                AProprietes.Get(NomPropriete(TypeCibleRapport(t)), static_cast<TProprietes*>(nullptr)))
            c->LireOptions(*sous);
    }
}

void TListeCibleRapport::EcrireOptions(TProprietes& AProprietes) {
    for (int t = impCibleImprimante; t <= impCiblePublication; ++t) {
        TCibleRapport* c = FListe[size_t(t)].get();
        if (!c) continue;
        // Each target writes into a fresh set, whose ownership then passes to AProprietes; absent
        // targets leave no key.
        auto sous = std::make_unique<TProprietes>();
        c->EcrireOptions(*sous);
        AProprietes.Ajouter(NomPropriete(TypeCibleRapport(t)), std::move(sous));
    }
}

}  // namespace orv
