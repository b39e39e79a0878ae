/*
 * Lays the report's printables out block by block on pages, each recorded by a painter into its
 * own picture. GenererPages configures the target, creates the unit converter and runs Generer,
 * which takes the printables for each source in turn. The placement methods share one cursor, made
 * of a free position and the bottom of the current row, and one reserved block, so a block must be
 * released before the next is asked for. A page gets its header, footer and copies for cutting
 * when it is finished, and its reserved page numbers at the very end, once the totals are known.
 * Pages and converter stay in place after a successful run, until LibererPages.
 */
#include "exchange/print/Rapport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

#include "foundation/runtime/Format.h"

namespace orv {

namespace {

// The maker's notice of the footer; the measuring copy has no blank after the sign.
QString TexteCopyright(bool APourMesure) {
    return (APourMesure ? QStringLiteral("©Kestrany ") : QStringLiteral("© Kestrany ")) +
           QString::number(QDate::currentDate().year());
}

// The colours of a traced layout (blue, lime, green).
constexpr TColor cCouleurTraceEntete = 0xFF0000;
constexpr TColor cCouleurTracePied = 0x00FF00;
constexpr TColor cCouleurTraceNumero = 0x008000;

}  // namespace

// ---------------------------------------------------------------- TImprimable

TImprimable::TImprimable(TRapport* ARapport) : FRapport(ARapport) {
    // Order of registration is the order of printing, and also gives the number under which the
    // options are saved.
    if (FRapport) FRapport->AjouterImprimable(this);
}

TImprimable::~TImprimable() {
    // The pointer is null when the report went first: its destructor clears it in each registered
    // printable, so either may be destroyed before the other.
    if (FRapport) FRapport->RetirerImprimable(this);
}

// Runs once for each source and each printable, so data loaded for the previous source is dropped
// before the new one is read.
void TImprimable::Initialiser() {
    if (FRapport) FRapport->InitProgression(0);
    LibererDonnees();
}

// Default for a printable that fills the page with one block. The fixed height keeps
// AppliquerBlocAdaptatif from being called on it. A report must be attached.
void TImprimable::TailleBlocSouhaitee(bool, bool, QSize& ATaille, TypeOptionsBloc& AOptions) {
    ATaille = FRapport->DecoupageRegulierDeLaPage(1, 1, FOptions ? &FOptions->FGouttieresBlocs : nullptr);
    AOptions = obHauteurFixe;
}

// Keeps the print loop going while data remains, or while notes wait that this printable must
// print itself. Delegated notes do not hold the loop.
bool TImprimable::ResteAImprimer() {
    return !EstEpuise() || (RenvoisEnAttente() && !(FOptions && FOptions->FRenvoisSontDelegues));
}

// Tells whether the next page starts with notes. Under the block or after the page, waiting notes
// are enough; accumulated to the end, the data must also be exhausted, so with rows left the
// answer is still false.
bool TImprimable::DoitImprimerRenvois() {
    if (!RenvoisEnAttente() || !FOptions || FOptions->FRenvoisSontDelegues) return false;
    const TypeGestionRenvoisImp g = FOptions->FGestionRenvois;
    if (g == impRenvoisSousBloc || g == impRenvoisApresPage) return true;
    return EstEpuise() && g != impRenvoisAucun;
}

void TImprimable::LireOptions(TProprietes& AProprietes) {
    // Options are created on the first read; until then a null pointer means no gutters and no
    // imposed font in the print loop.
    if (!FOptions) FOptions = std::make_unique<TOptionsImprimable>();
    FOptions->LireProps(*AProprietes.GetAvecException(u"OptionsImprimable").AsProprietes());
}

void TImprimable::EcrireOptions(TProprietes& AProprietes) {
    // The sub-tree is added even without options, so that the key LireOptions looks up is there.
    auto sous = std::make_unique<TProprietes>();
    if (FOptions) FOptions->EcrireProps(*sous);
    AProprietes.Ajouter(u"OptionsImprimable", std::move(sous));
}

TPrinterOrientation TImprimable::GetOrientationCourante() {
    return FRapport->OrientationGeneration();
}

// ---------------------------------------------------------------- TCibleRapport

void TCibleRapport::CalculerTaillePage(QSize& ATaillePhysique) {
    // The size goes to the caller and to the report as well: CalculerGeometriePage later takes the
    // smaller of the report's page size and the one it works out.
    ATaillePhysique = TaillePagePixels();
    FRapport->SetTaillePage(ATaillePhysique);
}

void TCibleRapport::EnregistrerPageDocument(int ANumeroPage) {
    QString nom;
    // The current printable names the document this page is filed under; without one the name
    // stays empty. The report must therefore still hold the printable that filled the page.
    if (TImprimable* i = FRapport->ImprimableCourant()) i->NouveauDocument(ANumeroPage, nom);
    FListeDocuments.AjouterPage(nom, ANumeroPage, FRapport->Options().FOrientation);
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseur() {
    return std::make_unique<TConvertisseurUnitesImp>(96, 96);
}

void TCibleRapport::CreerMetafileEtCanvas(std::unique_ptr<QPicture>& AMetafile,
                                          std::unique_ptr<QPainter>& ACanvas) {
    // A target that records nothing leaves both null. Blocks are still placed and pages still
    // counted, which is why GetBloc and FinaliserPage accept a null canvas.
    AMetafile.reset();
    ACanvas.reset();
}

void EnregistrerPage(std::unique_ptr<QPicture>& AMetafile, std::unique_ptr<QPainter>& ACanvas,
                     int AResolution) {
    // The old picture is replaced before the old painter, so the caller must not pass a recording
    // that is still open.
    AMetafile = std::make_unique<QPicture>();
    ACanvas = std::make_unique<QPainter>(AMetafile.get());
    QFont police = ACanvas->font();
    int resolution = AMetafile->logicalDpiY();
    // The font is set only when the resolution called for a change; it is the one blocks find on
    // the canvas at the start of the page.
    if (TDessinImp::AdapterResolutionFont(AResolution, police, resolution)) ACanvas->setFont(police);
}

void TCibleRapport::LancerApercu() {
    FRapport->GenererPages();
}

void TCibleRapport::LibererApercu() {
    FRapport->LibererPages();
}

// ---------------------------------------------------------------- TRapport

TRapport::TRapport()
    : FRepartiteurBloc(std::make_unique<TRepartiteurBloc>()), FOptions(std::make_unique<TOptionsRapport>()) {
    FSauvegardeOrientation = FOptions->FOrientation;
}

TRapport::~TRapport() {
    // Each printable leaves the list as it goes; they belong to their creators.
    for (TImprimable* i : std::vector<TImprimable*>(FImprimables)) i->FRapport = nullptr;
    // Painters end before the pictures they record into, whatever the order in which the members
    // are destroyed.
    FCanvasTampon.reset();
    FListeCanevasPages.clear();
}

void TRapport::AjouterImprimable(TImprimable* AImprimable) {
    // Registering twice keeps the first place, so a printable is printed once per source and its
    // options number does not move.
    if (std::find(FImprimables.begin(), FImprimables.end(), AImprimable) == FImprimables.end())
        FImprimables.push_back(AImprimable);
}

void TRapport::RetirerImprimable(TImprimable* AImprimable) {
    std::erase(FImprimables, AImprimable);
    // The current printable must not outlive its registration: NouvellePage and
    // EnregistrerPageDocument call it whenever it is not null.
    if (FImprimableCourant == AImprimable) FImprimableCourant = nullptr;
}

int TRapport::AjouterSourceImprimable(std::unique_ptr<TSourceImprimable> ASource) {
    // The report owns the source from here on; the answer is its index, counted from 0.
    FSourcesImprimable.push_back(std::move(ASource));
    return int(FSourcesImprimable.size()) - 1;
}

TImprimable* TRapport::GetImprimable(int ANum) const {
    // Counted from 0, unlike page numbers and the numbers in option keys, which start at 1.
    return ANum >= 0 && ANum < NombreImprimables() ? FImprimables[size_t(ANum)] : nullptr;
}

void TRapport::GenererPages() {
    // Refused before anything changes. The page list is not emptied here: ImprimerImprimables sets
    // up a first page only when it finds the list empty, so LibererPages must come between two
    // runs.
    if (!FCibleCourante) throw EExceptionImpression(QStringLiteral("Aucune cible d'impression"));
    FCibleCourante->ConfigurerCible();
    FConvertisseur = FCibleCourante->CreerConvertisseur();
    FGouttieresConverties = {};  // a new converter may take the place of the old one
    FGenerationEnCours = true;
    try {
        Generer(false);
    } catch (...) {
        FGenerationEnCours = false;
        // A block may still be reserved when the exception arrives; left so, the first GetBloc of
        // the next run would throw.
        FBlocEstReserve = false;
        // No partial result survives a failed run: pages, converter and document list go, and the
        // target gets its configuration back before the exception goes on.
        LibererPages();
        throw;
    }
    FGenerationEnCours = false;
}

void TRapport::LancerApercu() {
    FEstApercu = true;
    FCibleCourante->LancerApercu();
    ValiderGenerationPage();
}

void TRapport::LibererApercu() {
    FEstApercu = false;
    FCibleCourante->LibererApercu();
}

bool TRapport::Lancer() {
    // Without a target the answer is false, whereas LancerApercu needs one to be set.
    return FCibleCourante && FCibleCourante->Lancer();
}

void TRapport::LibererPagesEtCanevas(bool AGarderPages) {
    // The buffer's painter goes before the picture it records into. The same order holds below for
    // the pages, whose pictures may be kept for replay once their painters are gone.
    FCanvasTampon.reset();
    FMetafileTampon.reset();
    FListeCanevasPages.clear();  // ends each page's recording
    if (!AGarderPages) FListePages.clear();
}

void TRapport::LibererPages() {
    LibererPagesEtCanevas(false);
    // From here gutters convert to zero, since GouttieresEnPixels finds no converter.
    FConvertisseur.reset();
    FImprimableCourant = nullptr;
    if (FCibleCourante) {
        FCibleCourante->RestaurerConfigurationCible();
        FCibleCourante->ListeDocuments().Clear();
    }
}

void TRapport::SupprimerDernierePage() {
    FCanvasTampon.reset();
    FMetafileTampon.reset();
    // Page and canvas lists run in parallel during generation, so both lose their last entry; the
    // canvas goes first because it records into the page's picture.
    if (!FListeCanevasPages.empty()) FListeCanevasPages.pop_back();
    if (!FListePages.empty()) FListePages.pop_back();
}

void TRapport::SetRangePage(int APremierePage, int ADernierePage) {
    FCibleCourante->ListeDocuments().SetPremierePage(APremierePage);
    FCibleCourante->ListeDocuments().SetDernierePage(ADernierePage);
}

void TRapport::ConfigurerCible() {
    FCibleCourante->ConfigurerCible();
    // The two sides are sorted, then given out by orientation, so it does not matter which way
    // round the size was: 2100 by 2970 becomes 2970 by 2100 in landscape, and stays so if called
    // again.
    const int grand = std::max(FTaillePapier.width(), FTaillePapier.height());
    const int petit = std::min(FTaillePapier.width(), FTaillePapier.height());
    FTaillePapier = FOptions->FOrientation == poLandscape ? QSize(grand, petit) : QSize(petit, grand);
}

void TRapport::InitProgression(uint32_t AMax) {
    if (!FProgression) return;
    FProgression->SetValeurMin(0);
    // The value returns to 0 before the new maximum is set, so it never stands above it.
    FProgression->SetValeur(0);
    FProgression->SetValeurMax(AMax);
}

void TRapport::Progresser(uint32_t AVariation) {
    if (!FProgression) return;
    // An interruption leaves by an exception, so the guards of the callers release the block and
    // end the printable on the way out.
    if (FProgression->EstInterrompu())
        throw EExceptionImpressionInterruption(LoadResString(Impression_RS_Interruption));
    FProgression->Avancer(AVariation);
    // Lets the window repaint and take the user's click, which the next call then sees. Other
    // event handlers can run here, in the middle of a generation, and must not touch the pages.
    QCoreApplication::processEvents();
}

void TRapport::TextInfoProgression(const QString& ATexte) {
    if (FProgression) FProgression->SetTexteInfoProgression(ATexte);
}

void TRapport::TitreInfoProgression(const QString& ATexte) {
    if (FProgression) FProgression->ChangerTexte(ATexte);
}

void TRapport::MasquerProgression() {
    if (FProgression) FProgression->Masquer();
}

void TRapport::AfficherProgression() {
    if (FProgression) FProgression->Afficher();
}

bool TRapport::EstFormatA4() const {
    // Accepts 100 either side of each dimension, so 2000 to 2200 wide and 2870 to 3070 high. A
    // sheet 2970 wide and 2100 high answers false.
    return std::abs(FTaillePapier.height() - 2970) <= 100 && std::abs(FTaillePapier.width() - 2100) <= 100;
}

bool TRapport::EcrireOptions(TProprietes& AProprietes) {
    try {
        auto options = std::make_unique<TProprietes>();
        FOptions->EcrireProps(*options);
        AProprietes.Ajouter(u"OptionsRapport", std::move(options));
        // Keys are Imprimable1, Imprimable2 and so on in order of registration, so the report that
        // reads them back must register the same printables in the same order.
        for (int n = 1; n <= NombreImprimables(); ++n) {
            auto sous = std::make_unique<TProprietes>();
            FImprimables[size_t(n - 1)]->EcrireOptions(*sous);
            AProprietes.Ajouter(QStringLiteral("Imprimable") + QString::number(n), std::move(sous));
        }
        return true;
    } catch (const std::bad_alloc&) {
        // Lack of memory is not counted as a failed save and goes on to the caller.
        throw;
    } catch (const std::exception&) {
        // Saving settings is best effort: the settings in use are untouched and the caller
        // is told by the answer.
        return false;
    }
}

bool TRapport::LireOptions(TProprietes& AProprietes) {
    // Unlike EcrireOptions, nothing is caught here: an exception reaches the caller, and the
    // printables already read keep their new options.
    FOptions->LireProps(*AProprietes.GetAvecException(u"OptionsRapport").AsProprietes());
    for (int n = 1; n <= NombreImprimables(); ++n)
        FImprimables[size_t(n - 1)]->LireOptions(
            *AProprietes.GetAvecException(QStringLiteral("Imprimable") + QString::number(n)).AsProprietes());
    return true;
}

// ---------------------------------------------------------------- pages

QPicture* TRapport::GetPageApercu(int ANum) const {
    // Pages are numbered from 1; a number outside the list gives null.
    return ANum >= 1 && ANum <= NumeroDernierePage() ? FListePages[size_t(ANum - 1)].Image.get() : nullptr;
}

QPainter* TRapport::GetCanvasApercu(int ANum) const {
    // Checked against the canvas list's own size, since LibererPagesEtCanevas can drop the
    // canvases and keep the pages.
    return ANum >= 1 && ANum <= int(FListeCanevasPages.size()) ? FListeCanevasPages[size_t(ANum - 1)].get()
                                                               : nullptr;
}

QSize TRapport::TailleFeuille(int ANum) const {
    return ANum >= 1 && ANum <= NumeroDernierePage() ? FListePages[size_t(ANum - 1)].Feuille : QSize();
}

TPrinterOrientation TRapport::OrientationPage(int ANum) const {
    return ANum >= 1 && ANum <= NumeroDernierePage() ? FListePages[size_t(ANum - 1)].Orientation : poPortrait;
}

// Finds the page by its rank when the documents are read one after another. With a first document
// holding pages 1 and 3 and a second holding page 2, rank 2 gives page 3.
QPicture* TRapport::GetPageApercuParOrdre(int AOrdre) {
    if (!FCibleCourante || AOrdre < 1) return nullptr;
    const TListeDocuments& l = FCibleCourante->ListeDocuments();
    int k = 0;
    for (int d = 0; d < l.Count(); ++d)
        for (const TPage& p : l.GetValeur(d)->Pages())
            if (++k == AOrdre) return GetPageApercu(p.FNumeroPage);
    return nullptr;
}

QPainter* TRapport::CanevasCourant() const {
    // During a run with copies for cutting, the buffer takes the drawing in place of the real
    // page, until RepliquerPageMassicotage ends it.
    if (FCanvasTampon) return FCanvasTampon.get();
    return FListeCanevasPages.empty() ? nullptr : FListeCanevasPages.back().get();
}

void TRapport::NouvellePage(bool APremierePage) {
    // The finished page gets its header and footer before the orientation changes, because they
    // depend on the geometry it was laid out with. True as argument means that the caller has
    // nothing left to finish.
    if (!FListePages.empty() && !APremierePage) FinaliserPage();
    bool changement = false;
    if (FImprimableCourant) {
        const TPrinterOrientation o = FImprimableCourant->GetOrientationCourante();
        changement = o != FOptions->FOrientation;
        FOptions->FOrientation = o;
        FCibleCourante->OrienterCible(o);
    }
    std::unique_ptr<QPicture> page;
    std::unique_ptr<QPainter> canvas;
    FCibleCourante->CreerMetafileEtCanvas(page, canvas);
    // The size stored is that of the previous geometry; CalculerGeometriePage corrects it in the
    // last page of the list, so the page must be added before that call.
    FListePages.push_back({std::move(page), FTaillePhysique, FOptions->FOrientation});
    FListeCanevasPages.push_back(std::move(canvas));
    if (changement) CalculerGeometriePage();
    // For the first page the geometry is not known yet: the caller computes it, then calls
    // DebuterPage itself.
    if (FListePages.size() > 1) DebuterPage();
}

// ---------------------------------------------------------------- generation

void TRapport::Generer(bool APageVierge) {
    // A blank page: the first printable is current just long enough for DebuterPage to call its
    // PreparerPage. No data block, header or footer follows.
    if (APageVierge) {
        NouvellePage(true);
        CalculerGeometriePage();
        FImprimableCourant = GetImprimable(0);
        DebuterPage();
        FImprimableCourant = nullptr;
        return;
    }
    FReservations.Vider();
    FSauvegardeOrientation = FOptions->FOrientation;
    // NouvellePage writes each printable's orientation into the options; the user's own setting
    // comes back however the run ends.
    const auto remettre = qScopeGuard([this] { FOptions->FOrientation = FSauvegardeOrientation; });
    TEtatGeneration etat;
    bool imprime = false;
    {
        // Covers exceptions as well as the normal end: no block stays reserved once the sources
        // are done.
        const auto rendre = qScopeGuard([this, &etat] {
            if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
        });
        if (FSourcesImprimable.empty()) {
            imprime = ImprimerImprimables(nullptr, etat);
        } else {
            for (const auto& source : FSourcesImprimable) {
                try {
                    // The call stands before the test on purpose: the other way round, a first
                    // source that printed would keep the following ones from being printed at all.
                    imprime = ImprimerImprimables(source.get(), etat) || imprime;
                } catch (const EAbortImpressionSource&) {
                    // The printable gave this source up on purpose: the next source goes on.
                    if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
                }
            }
        }
    }
    if (!imprime) throw EExceptionImpressionAucuneDonnee();
    // Pages are otherwise finished when the next one begins, so the last needs it here. If the
    // last page was empty it has been removed, and the one now at the end was already finished: a
    // second pass would draw its header and footer twice.
    if (!FListePages.empty() && !etat.PageVide && (!etat.DebutPage || etat.BlocImprime)) FinaliserPage();
    // Comes last because the total of each document is known only once its pages are all
    // registered.
    ImprimerNumerosPages();
    FReservations.Vider();
}

void TRapport::SautDePage(TImprimable& AImprimable, TEtatGeneration& AEtat, QSize& ATaille,
                          TypeOptionsBloc& AOptions) {
    // Must come before the new page: DebuterPage reserves a block of its own, and GetBloc throws
    // while another is held.
    if (AEtat.Bloc) ReleaseBloc(AEtat.Bloc, true);
    NouvellePage(false);
    AEtat.DebutPage = true;
    AEtat.ModeRenvois = AImprimable.DoitImprimerRenvois();
    // The size is asked again because the wish may differ at the top of a page or for notes; the
    // size wanted on the old page no longer counts.
    AImprimable.TailleBlocSouhaitee(AEtat.DebutPage, AEtat.ModeRenvois, ATaille, AOptions);
    const TGouttieres* g = AImprimable.Options() ? &AImprimable.Options()->FGouttieresBlocs : nullptr;
    // May still be null when the wanted size exceeds the page; the callers then fall back on the
    // whole page.
    AEtat.Bloc = GetBloc(g, ATaille, AOptions & obForceAGauche);
}

bool TRapport::ImprimerImprimables(TSourceImprimable* ASource, TEtatGeneration& e) {
    bool resultat = false;
    // A copy, so that the list may change while blocks are printed; the printables in it must live
    // until their turn is over.
    const std::vector<TImprimable*> imprimables = FImprimables;
    for (size_t i = 0; i < imprimables.size(); ++i) {
        TImprimable& imp = *imprimables[i];
        if (!FListePages.empty() && !e.PageVide) FinaliserPage();
        // Changed only after the previous page is finished, since EnregistrerPageDocument asks the
        // current printable for the document's name.
        FImprimableCourant = &imp;
        imp.SetSourceImprimable(ASource);
        imp.Initialiser();
        // Terminer follows a successful Initialiser in every case, including when an exception
        // abandons the source.
        const auto terminer = qScopeGuard([&imp] { imp.Terminer(); });

        if (FListePages.empty()) {
            NouvellePage(true);
            CalculerGeometriePage();
            DebuterPage();
        } else if (!ASource || (ASource->FSautPageForcer && i == 0) ||
                   (!e.DebutPage && imp.GetOrientationCourante() != FOptions->FOrientation)) {
            // Without a source each printable starts its own page. With one, printables follow
            // each other on the page, unless the source forces a page for its first printable or
            // the orientation changes on a page already begun.
            if (e.Bloc) ReleaseBloc(e.Bloc, false);
            e.BlocImprime = false;
            e.DebutPage = true;
            e.ModeRenvois = false;
            // True because the page before was finished at the top of the loop, or earlier if an
            // empty page has just been removed.
            NouvellePage(true);
        }

        const TGouttieres* g = imp.Options() ? &imp.Options()->FGouttieresBlocs : nullptr;
        while (imp.ResteAImprimer()) {
            QSize taille;
            TypeOptionsBloc options = 0;
            imp.TailleBlocSouhaitee(e.DebutPage, e.ModeRenvois, taille, options);
            // A data element can ask to be skipped; nothing is reserved for it. The option does
            // not count for notes, which would otherwise stay waiting.
            if ((options & obIgnorer) && !e.ModeRenvois && !imp.EstEpuise()) {
                e.BlocImprime = false;
                imp.PasserALaSuite();
                continue;
            }
            e.Bloc = GetBloc(g, taille, options & obForceAGauche);
            // At the top of a page with only notes left, the block sized for data is given back
            // and the size asked again for notes.
            if (imp.EstEpuise() && e.DebutPage && imp.DoitImprimerRenvois()) {
                if (e.Bloc) ReleaseBloc(e.Bloc, true);
                e.ModeRenvois = true;
                imp.TailleBlocSouhaitee(e.DebutPage, e.ModeRenvois, taille, options);
                e.Bloc = GetBloc(g, taille, options & obForceAGauche);
            } else if (!e.DebutPage && (!e.Bloc || (options & obNouvellePage))) {
                // Only on a page already begun: at the top of a page another one would offer no
                // more room, and the loop would add pages without end.
                SautDePage(imp, e, taille, options);
            }
            // The wanted size does not fit even at the top of the page, so the block falls back to
            // the whole page area.
            if (!e.Bloc) e.Bloc = GetBloc(g, DecoupageRegulierDeLaPage(1, 1, g), false);
            // Not even the whole page: what the printable's own page top left is too small.
            if (!e.Bloc) throw EExceptionImpressionAnnoncee(LoadResString(Impression_RS_ZoneTropPetite));
            // Setting a font on a recording canvas costs a font match: only on a change.
            if (imp.Options() && e.Bloc->Canvas() &&
                e.Bloc->Canvas()->font().family() != imp.Options()->FPolice.FNom) {
                QFont f = e.Bloc->Canvas()->font();
                f.setFamily(imp.Options()->FPolice.FNom);
                e.Bloc->Canvas()->setFont(f);
            }
            // Applies when this is the only option set. A block 100 pixels high whose content
            // needs 140 moves to the next page; at the top of a page it stays where it is.
            if (options == obVerifierHauteur && !e.DebutPage &&
                imp.HauteurNecessaire(*e.Bloc) > e.Bloc->Rect().height()) {
                SautDePage(imp, e, taille, options);
                if (!e.Bloc) e.Bloc = GetBloc(g, DecoupageRegulierDeLaPage(1, 1, g), false);
                if (!e.Bloc) throw EExceptionImpressionAnnoncee(LoadResString(Impression_RS_ZoneTropPetite));
            }
            if (e.ModeRenvois) {
                // PasserALaSuite is not called for notes, so ImprimerRenvois must itself use up
                // the waiting ones, or ResteAImprimer never becomes false.
                imp.ImprimerRenvois(*e.Bloc, !(imp.Options() && imp.Options()->FEstRenvoisParBloc));
                e.BlocImprime = true;
            } else if (imp.EstEpuise()) {
                // Data is exhausted but notes wait for a new page. The block counts as used with
                // nothing drawn, so the turns of the loop fill the page until SautDePage switches
                // to notes.
                e.BlocImprime = true;
            } else {
                try {
                    e.BlocImprime = imp.ImprimerBloc(*e.Bloc, e.DebutPage);
                } catch (const EExceptionImpressionErreur&) {
                    // Already reported to the user: the block counts as empty and the
                    // printable moves on to its next element.
                    e.BlocImprime = false;
                }
                // Outside the try, so that an element in error is passed over too rather than
                // tried again for ever.
                imp.PasserALaSuite();
            }
            if (e.BlocImprime) {
                resultat = true;
                e.DebutPage = false;
                // Has to precede ReleaseBloc, which sets the pointer to null. Blocks of fixed
                // height keep the place they reserved.
                if (!(options & obHauteurFixe)) AppliquerBlocAdaptatif(*e.Bloc);
                ReleaseBloc(e.Bloc, false);
            } else {
                // An unused block gives its place back, and a page with nothing on it yet still
                // counts as being at its start.
                ReleaseBloc(e.Bloc, true);
            }
        }
        // True when the page was started and nothing was printed on it, for example when all its
        // elements came out empty.
        e.PageVide = !e.BlocImprime && e.DebutPage;
        if (e.PageVide) {
            SupprimerDernierePage();
            if (e.Bloc) ReleaseBloc(e.Bloc, false);
            // With the empty page gone, the state describes the previous page again: begun and
            // printed on.
            e.BlocImprime = true;
            e.DebutPage = false;
        }
    }
    return resultat;
}

// ---------------------------------------------------------------- blocks

TBlocImpression* TRapport::GetBloc(const TGouttieres* AGouttieres, const QSize& ATailleBloc,
                                   bool AForceAGauche) {
    // The report has a single block object, handed out again each time, so a second reservation
    // would overwrite the first.
    if (FBlocEstReserve) throw EExceptionImpression(LoadResString(Impression_RS_BlocVerrouille));
    FAnciennePosBlocLibre = FPosBlocLibre;
    FAnciennePosLigneLibreY = FPosLigneLibreY;
    const QPoint g = GouttieresEnPixels(AGouttieres);
    const int gh = g.x(), gv = g.y();
    const int maxDroite = FOriginePage.x() + FTaillePage.width();
    const int maxBas = FOriginePage.y() + FTaillePage.height();
    const auto deborde = [&](const QRect& r) { return Droite(r) > maxDroite || Bas(r) > maxBas; };

    // The gutter is added only away from the page's edge. With an origin of 40 and a gutter of 10,
    // a free position of 240 starts the block at 250, while 40 stays 40.
    QRect r(QPoint(FPosBlocLibre.x() + (FPosBlocLibre.x() > FOriginePage.x() ? gh : 0),
                   FPosBlocLibre.y() + (FPosBlocLibre.y() > FOriginePage.y() ? gv : 0)),
            ATailleBloc);
    if (AForceAGauche || deborde(r)) {
        // Starts a new row at the left edge, below the tallest block of the row before.
        r = QRect(QPoint(FOriginePage.x(), FPosLigneLibreY + (FPosLigneLibreY > FOriginePage.y() ? gv : 0)),
                  ATailleBloc);
        if (deborde(r)) {
            // The cursor has not moved, so there is nothing for ReleaseBloc to give back.
            FAnciennePosLigneLibreY = -1;
            return nullptr;
        }
        // The height kept is the row's top before its gutter: the next block adds the gutter again
        // and so lines up with this one.
        FPosBlocLibre = QPoint(Droite(r), FPosLigneLibreY);
        FPosLigneLibreY = Bas(r);
    } else {
        FPosBlocLibre.setX(Droite(r));
        // The row is as deep as its tallest block; a shorter one beside it does not bring the next
        // row up.
        FPosLigneLibreY = std::max(FPosLigneLibreY, Bas(r));
    }
    QPainter* canvas = CanevasCourant();
    // Lifts the clipping left by the previous block, which would cut this one off.
    if (canvas) canvas->setClipping(false);
    FBloc.Reset(canvas, r);
    FBlocEstReserve = true;
    return &FBloc;
}

void TRapport::ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge) {
    FBlocEstReserve = false;
    if (AEstResteVierge) {
        // The value -1 marks that no position is saved, either because GetBloc found no room or
        // because the last block was kept. Without this test a stale position would be restored
        // over printed blocks.
        if (FAnciennePosLigneLibreY != -1) {
            FPosBlocLibre = FAnciennePosBlocLibre;
            FPosLigneLibreY = FAnciennePosLigneLibreY;
        }
    } else {
        FAnciennePosLigneLibreY = -1;
    }
    ABloc = nullptr;
}

QPoint TRapport::GouttieresEnPixels(const TGouttieres* AGouttieres) const {
    // No gutters, or no converter outside a run, gives zero rather than an error.
    if (!AGouttieres || !FConvertisseur) return {};
    TGouttieresConverties& c = FGouttieresConverties;
    // Converted again only when something differs from the last call, as each block asks for its
    // gutters. Just the first two values are compared, because just those are converted.
    if (c.Convertisseur != FConvertisseur.get() || c.Valeurs.FUnite != AGouttieres->FUnite ||
        c.Valeurs.FVals[0] != AGouttieres->FVals[0] || c.Valeurs.FVals[1] != AGouttieres->FVals[1]) {
        c.Convertisseur = FConvertisseur.get();
        c.Valeurs = *AGouttieres;
        c.Pixels =
            QPoint(AGouttieres->EnPixels(0, *FConvertisseur), AGouttieres->EnPixels(1, *FConvertisseur));
    }
    return c.Pixels;
}

QSize TRapport::TailleLibrePage() const {
    // The strip below the current row, over the whole width. The gutter GetBloc would add above a
    // new row is not taken off.
    return {FTaillePage.width(), FOriginePage.y() + FTaillePage.height() - FPosLigneLibreY};
}

QSize TRapport::DecoupageRegulier(int ANbBlocsX, int ANbBlocsY, const TGouttieres* AGouttieres,
                                  const QSize& ATaille) const {
    const QPoint g = GouttieresEnPixels(AGouttieres);
    const int gh = g.x(), gv = g.y();
    // One gutter fewer than blocks: a width of 1001 in 3 blocks with gutters of 20 gives 961 / 3,
    // so 320. Rounding down keeps the row inside the width. Neither count may be 0.
    return {(ATaille.width() - gh * (ANbBlocsX - 1)) / ANbBlocsX,
            (ATaille.height() - gv * (ANbBlocsY - 1)) / ANbBlocsY};
}

// ---------------------------------------------------------------- page furniture

void TRapport::ReinitialiserPositions() {
    FPosBlocLibre = FOriginePage;
    FPosLigneLibreY = FOriginePage.y();
    FAnciennePosLigneLibreY = -1;
}

// Goes from the whole sheet to the zone left for content, in pixels, and stores the result for
// DebuterPage to restore on each page. Needs a converter and a target, and resets the cursor.
void TRapport::CalculerGeometriePage() {
    const TConvertisseurUnitesImp& conv = *FConvertisseur;
    const TOptionsRapport& o = *FOptions;
    FHauteurEntete = 0;
    if (o.EnTetePagePresente()) {
        // The header's zone holds its whole line: a font's pixel size is less than its line
        // (ascent and descent), and a zone of the pixel size alone let the descenders fall
        // onto the content's first row. A gap keeps them off it.
        QFont police;
        if (!o.FPoliceEntete.FNom.isEmpty()) police.setFamily(o.FPoliceEntete.FNom);
        const int px = o.FPoliceEntete.TailleSouhaiteeEnPixels(conv);
        if (px > 0) police.setPixelSize(px);
        const int ligne = QFontMetrics(police).height();
        // The gap is an eighth of the line, at least 1 pixel: a line of 16 gives a zone of 18, a
        // line of 5 a zone of 6.
        FHauteurEntete = ligne + std::max(1, ligne / 8);
    }
    // Serves both as the height of each footer line and as the least height of the whole footer.
    const int basMin = o.FPolicePied.TailleSouhaiteeEnPixels(conv);

    QSize phys;
    FCibleCourante->CalculerTaillePage(phys);
    FTaillePhysique = phys;
    if (!FListePages.empty()) FListePages.back().Feuille = phys;
    FTaillePapier = QSize(int(std::floor(double(conv.PixelsEnMillimetresX(phys.width())))),
                          int(std::floor(double(conv.PixelsEnMillimetresY(phys.height())))));

    // The grid has one cell per copy for cutting. Sheet and margins are divided alike: with 2
    // columns, a sheet 1000 wide gives cells of 500, and a left margin of 40 becomes 20.
    const QSize grille = FRepartiteurBloc->RepartirBlocs(o.FNbRepetitionsPourMassicotage, o.FOrientation);
    const int c = grille.width(), r = grille.height();
    const int a = phys.width() / c, b = phys.height() / r;
    const int mg = o.FMargesPage.GaucheEnPixels(conv) / c, md = o.FMargesPage.DroiteEnPixels(conv) / c;
    const int mh = o.FMargesPage.HautEnPixels(conv) / r, mb = o.FMargesPage.BasEnPixels(conv) / r;
    const TMarges& ni = FCibleCourante->Options()->FMargesNonImprimable;
    const int nl = ni.GaucheEnPixels(conv), nt = ni.HautEnPixels(conv);
    const int nr = ni.DroiteEnPixels(conv), nb = ni.BasEnPixels(conv);
    // The larger of margin and non-printable border counts on each side. In a cell of 500 with
    // margins of 20 and borders of 15, the origin is 5, as it is counted from the printable edge,
    // and the width is 500 - 20 - 15 - 5, so 460.
    int w = a - std::max(md, nr);
    int v = b - std::max(mb, nb);
    const int ox = std::max(0, mg - nl);
    int oy = std::max(0, mh - nt);
    w -= nl + ox;
    v -= nt + oy;
    FTaillePage = QSize(std::min(FTaillePage.width(), w), std::min(FTaillePage.height(), v));

    // A buffer opened for the old geometry is of no use; DebuterPage opens another if copies are
    // wanted.
    FCanvasTampon.reset();
    FMetafileTampon.reset();

    QFont f;
    f.setFamily(o.FPolicePied.FNom);
    // Must stay the same font as the one EcrireEnteteEtPied draws the notice with, or the height
    // reserved here will not match.
    f.setPixelSize(std::max({1, o.FPolicePied.TailleMinEnPixels(conv), conv.PicasEnPixelsY(1)}));
    // Adds up the space above, the lines and the notice: 10, two lines of 12 and a notice of 9
    // make 43. An empty footer still keeps one line's height.
    FHauteurReelPiedPage = o.FMargePiedPage.EnPixels(1, conv);
    if (o.FAvecPied) FHauteurReelPiedPage += basMin * int(o.FPied.size());
    if (o.FAvecCopyright) FHauteurReelPiedPage += QFontMetrics(f).boundingRect(TexteCopyright(true)).height();
    FHauteurReelPiedPage = std::max(FHauteurReelPiedPage, basMin);

    oy += FHauteurEntete;
    FTaillePage.setHeight(FTaillePage.height() - FHauteurEntete - FHauteurReelPiedPage);
    FOriginePage = QPoint(ox, oy);
    // Kept apart because the working origin and size change during a page, notably in
    // RepliquerPageMassicotage.
    FOriginePourNouvellePage = FOriginePage;
    FTaillePourNouvellePage = FTaillePage;
    ReinitialiserPositions();
}

void TRapport::DebuterPage() {
    // With copies for cutting, the content is recorded once into a buffer the size of one cell,
    // then replayed in each cell when the page is finished.
    if (FOptions->FNbRepetitionsPourMassicotage > 1)
        FCibleCourante->CreerMetafileEtCanvas(FMetafileTampon, FCanvasTampon);
    FOriginePage = FOriginePourNouvellePage;
    FTaillePage = FTaillePourNouvellePage;
    ReinitialiserPositions();
    if (FImprimableCourant) {
        // The printable prepares the page inside an ordinary block covering all of it, so the
        // clipping and canvas are set up as for any other.
        TBlocImpression* bloc = GetBloc(nullptr, FTaillePage, false);
        if (bloc) {
            const auto rendre = qScopeGuard([this, &bloc] {
                if (bloc) ReleaseBloc(bloc, false);
            });
            FImprimableCourant->PreparerPage(*bloc, FOriginePage, FTaillePage);
        }
        // The block just released still occupies the whole page; without this reset no data block
        // would find room.
        ReinitialiserPositions();
    }
}

void TRapport::FinaliserPage() {
    // Registered before the header is drawn, because the header's page number is the count of
    // registered pages, this one included.
    FCibleCourante->EnregistrerPageDocument(NumeroDernierePage());
    QPainter* c = CanevasCourant();
    if (!c) return;
    // The furniture goes on the current canvas, whose font comes back before the buffer
    // page (which that canvas may be) is laid out as copies.
    EcrireEnteteEtPied(*c);
    RepliquerPageMassicotage();
}

void TRapport::EcrireEnteteEtPied(QPainter& ACanvas) {
    QPainter* c = &ACanvas;
    const TOptionsRapport& o = *FOptions;
    const TConvertisseurUnitesImp& conv = *FConvertisseur;
    const QFont sauve = c->font();
    const auto remettre = qScopeGuard([c, &sauve] { c->setFont(sauve); });
    // The header and footer go by the geometry of the page, not by what the printable or the
    // blocks made of the origin and size.
    FOriginePage = FOriginePourNouvellePage;
    FTaillePage = FTaillePourNouvellePage;

    if (o.EnTetePagePresente()) {
        QFont f = c->font();
        if (!o.FPoliceEntete.FNom.isEmpty()) f.setFamily(o.FPoliceEntete.FNom);
        const int px = o.FPoliceEntete.TailleSouhaiteeEnPixels(conv);
        if (px > 0) f.setPixelSize(px);
        c->setFont(f);
        c->setPen(Qt::black);  // whatever the last block left on the canvas
        QStringList droite;
        if (o.FAvecDate) droite << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        if (o.FAvecPage) {
            const TListeDocuments& l = FCibleCourante->ListeDocuments();
            // The page has just been registered, so the count so far is its own number: the third
            // page shows 3. With one document per resource the count is that of the current
            // document.
            const int n = FCibleCourante->Options()->FUnDocumentParRessource
                              ? l.NombrePagesDocumentCourant()
                              : l.DocumentUnique().Pages().Count();
            droite << LoadResString(Impression_RS_Page) + QStringLiteral(" ") + QString::number(n);
        }
        if (o.FAvecBase && !o.FNomBase.isEmpty()) droite << o.FNomBase;
        // Empty parts go, or the join would leave a separator with nothing beside it.
        droite.removeAll(QString());
        const QString gauche = o.FAvecEtablissement ? o.FEnteteGauche : QString();
        const QRect zone(FOriginePage.x(), FOriginePage.y() - FHauteurEntete, FTaillePage.width(),
                         FHauteurEntete);
        if (o.FDebugTrace)
            TTraceDebug::TraceZone(*c, zone, cCouleurTraceEntete, QStringLiteral("debug entete"));
        // At the wanted pixel size at the zone's top, the text's line ends inside it.
        const QRect r(zone.topLeft(),
                      QSize(zone.width(), px > 0 ? std::min(px, zone.height()) : zone.height()));
        TDessinImp::EcrireTextesDroiteEtGaucheAjustes(*c, r, droite.join(QStringLiteral(" - ")), gauche,
                                                      o.FPoliceEntete.TailleMinEnPixels(conv), taLeftJustify);
    }

    QFont f;
    f.setFamily(o.FPolicePied.FNom);
    f.setPixelSize(std::max({1, o.FPolicePied.TailleMinEnPixels(conv), conv.PicasEnPixelsY(1)}));
    c->setFont(f);
    c->setPen(Qt::black);
    // The footer is built upwards from its lowest edge: the notice first, then the lines above it.
    int y = FOriginePage.y() + FTaillePage.height() + FHauteurReelPiedPage;
    if (o.FAvecCopyright) {
        const QString texte = TexteCopyright(false);
        // Measured on the same text as in CalculerGeometriePage, so the notice takes exactly the
        // height reserved for it.
        const int h = QFontMetrics(f).boundingRect(TexteCopyright(true)).height();
        TDessinImp::EcrireTexte(*c,
                                RectLTRB(FOriginePage.x(), y - h, FOriginePage.x() + FTaillePage.width(), y),
                                texte, taRightJustify, taRightJustify, false, QString());
        y -= h;
    }
    if (o.FDebugTrace)
        TTraceDebug::TracerCadrePointille(
            *c,
            RectLTRB(FOriginePage.x(),
                     FOriginePage.y() + FTaillePage.height() + o.FMargePiedPage.EnPixels(1, conv),
                     FOriginePage.x() + FTaillePage.width(), y),
            cCouleurTracePied);
    const int n = int(o.FPied.size());
    if (o.FVersionTemporaireOrigineClientServeur || (o.FAvecPied && n > 0)) {
        const int e = o.FPolicePied.TailleSouhaiteeEnPixels(conv);
        f.setPixelSize(std::max(1, e));
        c->setFont(f);
        // Lines stand one on another with the last at the bottom: for two lines of 12 and a lower
        // edge at 500, the first runs from 476 to 488 and the second from 488 to 500.
        for (int i = 0; i < n; ++i)
            TDessinImp::EcrireTexte(*c,
                                    RectLTRB(FOriginePage.x(), y - e * (n - i),
                                             FOriginePage.x() + FTaillePage.width(), y - e * (n - i - 1)),
                                    o.FPied.at(i), taLeftJustify, taCenter, true, QStringLiteral("."));
    }
}

void TRapport::RepliquerPageMassicotage() {
    if (!FMetafileTampon) return;
    const auto liberer = qScopeGuard([this] { FMetafileTampon.reset(); });
    // The copies are laid over the target's whole page area from its corner, since each already
    // holds its own margins. DebuterPage puts the content geometry back for the next page.
    FTaillePage = FCibleCourante->TaillePagePixels();
    const QSize grille =
        FRepartiteurBloc->RepartirBlocs(FOptions->FNbRepetitionsPourMassicotage, FOptions->FOrientation);
    const QSize cellule(FTaillePage.width() / grille.width(), FTaillePage.height() / grille.height());
    FOriginePage = QPoint(0, 0);
    ReinitialiserPositions();
    FCanvasTampon.reset();  // ends the buffer's recording: the real page is current again
    const QPicture& tampon = *FMetafileTampon;
    // Placed without gutters until GetBloc finds no room. Each released block keeps its place, so
    // the loop advances and ends; the pixels lost by rounding the cells down are too few for one
    // more.
    while (TBlocImpression* bloc = GetBloc(nullptr, cellule, false)) {
        DessinerPage(*bloc->Canvas(), tampon, bloc->Rect().topLeft());
        ReleaseBloc(bloc, false);
    }
}

void TRapport::ImprimerNumerosPages() {
    if (FReservations.Count() == 0) return;
    const TListeDocuments& l = FCibleCourante->ListeDocuments();
    const TConvertisseurUnitesImp& conv = *FConvertisseur;
    for (int d = 0; d < l.Count(); ++d) {
        const TypeEnsemblePages& pages = l.GetValeur(d)->Pages();
        const int n = pages.Count();
        int k = 0;
        for (const TPage& p : pages) {
            // Counts the rank within the document, not in the report: pages 4 and 5 forming a
            // document of two show 1/2 and 2/2. It moves on before the test below, so a page
            // without a reserved place still counts.
            ++k;
            const QRect r = FReservations.GetRectPageNumero(p.FNumeroPage);
            QPainter* c = GetCanvasApercu(p.FNumeroPage);
            // A document of one page gets no number unless the reservation asks for it.
            if (!(n > 1 || FReservations.FAvecPageDeDocumentUnique) || !c || r.isEmpty()) continue;
            const QFont sauve = c->font();
            QFont f = sauve;
            f.setFamily(FReservations.FPolice.FNom);
            f.setPixelSize(std::max(1, FReservations.FPolice.TailleSouhaiteeEnPixels(conv)));
            f.setBold(FReservations.FGras);
            c->setFont(f);
            QString texte = FReservations.FAvecPageTotale ? Format(u"%d/%d", {k, n}) : Format(u"%d", {k});
            if (FOptions->FDebugTrace)
                TTraceDebug::TraceZone(*c, r, cCouleurTraceNumero, QStringLiteral("debug no page"));
            if (FReservations.FLibellePage) texte = TReservationRectsNumeroPage::StrPage() + u' ' + texte;
            const TAlignment a = FReservations.FAlignement == Qt::AlignLeft      ? taLeftJustify
                                 : FReservations.FAlignement == Qt::AlignHCenter ? taCenter
                                                                                 : taRightJustify;
            TDessinImp::EcrireTexteAjuste(*c, r, texte, 1, a, taCenter, false, QString());
            // The canvas is still open and shared with later drawing, so it gets its own font
            // back.
            c->setFont(sauve);
        }
    }
}

void DessinerPage(QPainter& ACanvas, const QPicture& APage, const QPoint& AOrigine) {
    // A picture replays scaled by the device's resolution over its own: undone here, since
    // pages are recorded in the device pixels of their target.
    ACanvas.save();
    // Moved before scaling, so the origin stays in the device's pixels and is not scaled itself.
    ACanvas.translate(AOrigine);
    const QPaintDevice* d = ACanvas.device();
    // A picture at 96 dots per inch replayed on a device at 300 would be enlarged 3.125 times; the
    // factor 96 / 300, so 0.32, cancels that. A device that gives no resolution is left unscaled,
    // which avoids a division by zero.
    if (d && d->logicalDpiX() > 0 && d->logicalDpiY() > 0)
        ACanvas.scale(double(APage.logicalDpiX()) / d->logicalDpiX(),
                      double(APage.logicalDpiY()) / d->logicalDpiY());
    ACanvas.drawPicture(0, 0, APage);
    ACanvas.restore();
}

}  // namespace orv
