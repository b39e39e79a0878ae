/*
 * Runs an import as a rehearsal and keeps its results in a grid of cells, and also collects
 * exported records in memory for a preview. LancerSimulation builds the source, empties the grid
 * and checks the mapping, then hands over to TImportSimulation, whose ValiderTuple adds one grid
 * line per source line and feeds the columns to the real import's fields. Problems come back to
 * the view through the two bound handlers, which turn codes and exceptions into a solution and a
 * message in a column's cell or in cell 0, the line's own. The view's grid, line count and mapping
 * error state are shared by both sides, so InitSimulation has to run before the mapping check and
 * the first line. Once the lines are done, ValiderEtTransfererImport writes mapping errors over
 * them instead of transferring anything.
 */
#include "exchange/import/SimulationImport.h"

#include <climits>
#include <typeinfo>

#include "exchange/text/TexteDelimite.h"
#include "foundation/runtime/FonctionsChaines.h"

namespace orv {

namespace {

// The arguments fill the placeholders of the resource text in order, so a reworded text must keep
// the same sequence. SimulationImport_RS_ChaineTropLongue, for instance, takes %s, %d, %d: the
// value, its length, the maximum.
QString MsgSimulation(const TResourceString& ARes, std::initializer_list<FormatArg> AArgs) {
    return Format(LoadResString(ARes), AArgs);
}

// Default answer of the column index for a name it does not hold. IndexCellule tests for it before
// converting to int.
constexpr Cardinal ColonneInconnue = UINT_MAX;

// The column field of a dry run: the value exactly as read, blanks included, so that the
// real field it is handed to sees (and reports) what the source holds.
class TChampImportSimulation : public TChampImportString {
public:
    explicit TChampImportSimulation(const QString& ANom) : TChampImportString(ANom, false) { FTrim = false; }
};

// The value a trim report was raised with is the source value between double quotes.
QString SansGuillemets(const QString& AValeur) {
    // The size test matters for a lone double quote, which both starts and ends with one: without
    // it that single character would be stripped to nothing. A value of six characters such as "
    // 12 " with its quotes gives mid(1, 4), the four inner characters with their blanks.
    if (AValeur.size() >= 2 && AValeur.startsWith(u'"') && AValeur.endsWith(u'"'))
        return AValeur.mid(1, AValeur.size() - 2);
    return AValeur;
}

}  // namespace

// --- TInfosVisualisationLigne ---

void TInfosVisualisationLigne::SetInfosAt(int AIndex, const TypeInfosVisualisationCellule& AInfos) {
    if (AIndex >= 0 && AIndex < int(FTableau.size())) FTableau[size_t(AIndex)] = AInfos;
}

// Replaces whatever solution and message the cell had, so the last report on a cell is the one
// shown. An index of -1, as IndexCellule gives for an unknown column, falls out at the range test.
void TInfosVisualisationLigne::UpdateInfosAt(int AIndex, TypeSolutionErreurImportation ASolution,
                                             const QString& AMessage) {
    if (AIndex < 0 || AIndex >= int(FTableau.size())) return;
    FTableau[size_t(AIndex)].Solution = ASolution;
    FTableau[size_t(AIndex)].StrMessage = AMessage;
}

void TInfosVisualisationLigne::Masquer(const QString& AValeur) {
    // QString::replace with an empty search text would insert the mask around every character of
    // each cell, so an empty value must stop here.
    if (AValeur.isEmpty()) return;
    const QString masque = QString::fromUtf16(cTexteMasque);
    for (TypeInfosVisualisationCellule& c : FTableau) {
        // The match is on any part of the text, not on whole cells: with a value of 12, a cell
        // holding 3124 becomes 3********4.
        c.Valeur.replace(AValeur, masque);
        c.StrMessage.replace(AValeur, masque);
    }
}

void TInfosVisualisationLigne::Reinitialiser(int ANbCol) {
    // One more cell than there are columns, for the line's own cell 0; a negative count is taken
    // as zero and still leaves that cell. Resizing keeps the old contents of a reused line, hence
    // the reset of the cells that follows.
    FTableau.resize(size_t(std::max(ANbCol, 0)) + 1);
    for (TypeInfosVisualisationCellule& c : FTableau) c = {};
}

const TypeInfosVisualisationCellule& TInfosVisualisationLigne::Cellule(int AIndex) const {
    // Static because the function returns a reference: a local cell would be gone by the time the
    // caller reads it.
    static const TypeInfosVisualisationCellule vide;
    return AIndex >= 0 && AIndex < int(FTableau.size()) ? FTableau[size_t(AIndex)] : vide;
}

// --- TViewImportSimulation ---

TViewImportSimulation::TViewImportSimulation(TypeSourceImport ATypeSource)
    : FTypeSource(ATypeSource), FOptionsFormat(std::make_unique<TOptionsFormatImportExport>()) {
    // For the other kinds FViewSource stays null. The rest of the class relies on that:
    // InitSourceImport then gives no source, and the option methods leave the settings alone.
    if (FTypeSource == tsiTexteAvecSeparateur || FTypeSource == tsiClipboard)
        FViewSource = std::make_unique<TViewSourceImportTxt>();
}

TViewImportSimulation::~TViewImportSimulation() = default;

void TViewImportSimulation::SetFichier(QIODevice* AStream, const QString& ANomFichier) {
    FStream = AStream;
    FNomFichier = ANomFichier;
}

QString TViewImportSimulation::GetExtensionSource() const {
    return FTypeSource == tsiTexteAvecSeparateur ? QStringLiteral("txt") : QString();
}

QString TViewImportSimulation::GetFiltreSource() const {
    if (FTypeSource != tsiTexteAvecSeparateur) return {};
    // The first two resources end with a "|", so the three can be joined without adding a
    // separator.
    return LoadResString(SimulationImport_RS_FiltreTexte) + LoadResString(SimulationImport_RS_FiltreCSV) +
           LoadResString(SimulationImport_RS_FiltreAutre);
}

std::unique_ptr<TSourceImport> TViewImportSimulation::InitSourceImport(bool AEnSimulation) {
    TViewSourceImportTxt* vue = ViewSourceTxt();
    if (!vue) return nullptr;
    std::unique_ptr<TSourceImportTxt> source;
    if (FTypeSource == tsiTexteAvecSeparateur) {
        // Only the file kind needs a stream; the clipboard source below is built without one.
        if (!FStream) return nullptr;
        source = std::make_unique<TSourceImportTxt>(FStream, vue->FSeparateurChamps, vue->NbLignesAIgnorer(),
                                                    FOptionsFormat.get(), EncodageDeFichier(vue->FEncodage),
                                                    FTexteDecoupe);
    } else {
        source = std::make_unique<TSourceImportClipboard>(vue->FSeparateurChamps, vue->NbLignesAIgnorer(),
                                                          FOptionsFormat.get());
    }
    // A text source names its columns after its first line when asked for a mapping: asked
    // here, so that the source can be run as it comes.
    std::unique_ptr<TCorrespondanceImport> colonnes;
    // Called for its effect on the source: whatever mapping it puts in colonnes is dropped on
    // return, since the run uses the mapping given to LancerSimulation.
    source->InitialiserCorrespondance(colonnes);
    // -1 stands for no limit, the same value LireOptions stores when the whole source is to be
    // shown.
    source->SetNombreTuplesAImporter(AEnSimulation ? vue->FNombreLignesASimuler : -1);
    // A plain pointer to an object the caller will own, so the caller has to keep the source alive
    // for as long as the view may use it. LancerSimulation does so by storing it in
    // FSourceSimulation.
    vue->FSource = source.get();
    return source;
}

void TViewImportSimulation::LireOptions(TProprietes& AProprietes) {
    if (TViewSourceImportTxt* vue = ViewSourceTxt()) {
        vue->FAvecEntete = AProprietes.Get(u"AVECENTETE", true);
        vue->FNePasImporterXPremieresLignes = AProprietes.Get(u"LIGNESENTETE", int32_t(1));
        // The separator is saved as its UTF-16 code; the default 9 is the tab.
        vue->FSeparateurChamps = QChar(char16_t(AProprietes.Get(u"SEPARATEUR", int32_t(9))));
        // Settings saved before the choice existed read their files in the ANSI code page.
        const int32_t encodage = AProprietes.Get(u"ENCODAGE", int32_t(TypeEncodageFichier::TEF_ANSI));
        // A number outside the known range falls back to ANSI instead of becoming an invalid
        // enumerator. TEF_ANSI serves as the upper bound, so an encoding numbered above it would
        // be read back as ANSI until this test is widened.
        vue->FEncodage = encodage >= 0 && encodage <= int32_t(TypeEncodageFichier::TEF_ANSI)
                             ? TypeEncodageFichier(encodage)
                             : TypeEncodageFichier::TEF_ANSI;
    }
    if (FViewSource) {
        FViewSource->FNombreLignesASimuler = AProprietes.Get(u"TOUTVOIR", false) ? -1 : 10;
        FViewSource->FMasquerChampsIgnores = AProprietes.Get(u"MASQUERIGNORE", false);
    }
}

void TViewImportSimulation::EcrireOptions(TProprietes& AProprietes) {
    if (TViewSourceImportTxt* vue = ViewSourceTxt()) {
        AProprietes.Affecter(u"AVECENTETE", vue->FAvecEntete);
        AProprietes.Affecter(u"LIGNESENTETE", int32_t(vue->FNePasImporterXPremieresLignes));
        AProprietes.Affecter(u"SEPARATEUR", int32_t(vue->FSeparateurChamps.unicode()));
        AProprietes.Affecter(u"ENCODAGE", int32_t(vue->FEncodage));
    }
    if (FViewSource) {
        // The setting is a yes or no, so a particular line count does not survive a save: 25 is
        // written as false and read back by LireOptions as 10.
        AProprietes.Affecter(u"TOUTVOIR", FViewSource->FNombreLignesASimuler == -1);
        AProprietes.Affecter(u"MASQUERIGNORE", FViewSource->FMasquerChampsIgnores);
    }
}

void TViewImportSimulation::LireOptionsTable(TProprietes&, const QString&) {}
void TViewImportSimulation::EcrireOptionsTable(TProprietes&, const QString&) {}

// Sets the line count to zero but leaves the old lines in the deque for AjouterLigne to reuse.
// Dropping FOrdreInfos makes the first line of the next run rebuild the column order from its own
// mapping.
void TViewImportSimulation::InitSimulation(TCorrespondanceImport* ACorres) {
    FCorrespondance = ACorres;
    FOrdreInfos.reset();
    FNbLignes = 0;
    FNbChampsObligatoiresManquants = 0;
    FErreursCorrespondance = false;
    FMsgErreurCorrespondance.clear();
}

int TViewImportSimulation::GetNbColonnes() const {
    // The count is tested rather than the deque, which after InitSimulation may still hold lines
    // of the previous run.
    return FNbLignes == 0 ? 0 : FListInfosVisualisation.front().GetNbColonnes();
}

// Gives 0 for an empty name (the line's cell), k + 1 for source column k, and -1 when the name is
// unknown or no line has set the column order yet. Callers differ on -1: the grid accessors ignore
// it or read an empty cell, while Signaler falls back to the line's cell.
int TViewImportSimulation::IndexCellule(const QString& AChampSource) const {
    if (AChampSource.isEmpty()) return 0;
    if (!FOrdreInfos) return -1;
    const Cardinal i = FOrdreInfos->GetValeur(AChampSource);
    // Without the test, UINT_MAX converted to int would be -1, and adding 1 would give 0: an
    // unknown column would pass for the line's cell.
    return i == ColonneInconnue ? -1 : int(i) + 1;
}

void TViewImportSimulation::GetInfosChamp(const QString& AChampSource, int ARow, QString& AValeur,
                                          TypeSolutionErreurImportation& ASolution,
                                          QString* APtrMessage) const {
    AValeur.clear();
    ASolution = SEI_OK;
    if (APtrMessage) APtrMessage->clear();
    const TInfosVisualisationLigne* ligne = Ligne(ARow - 1);
    if (!ligne) return;
    const int index = IndexCellule(AChampSource);
    // The value comes from the column's own cell even on a failed line; only the solution and the
    // message are taken from cell 0.
    AValeur = ligne->GetValeurAt(index);
    // A failed line speaks for every one of its cells.
    const int source = ligne->GetSolutionAt(0) != SEI_OK ? 0 : index;
    ASolution = ligne->GetSolutionAt(source);
    if (APtrMessage) *APtrMessage = ligne->GetMessageAt(source);
}

void TViewImportSimulation::SetInfosChamp(const QString& AChampSource, int ARow,
                                          TypeSolutionErreurImportation ASolution, const QString& AMessage) {
    if (TInfosVisualisationLigne* ligne = Ligne(ARow))
        ligne->UpdateInfosAt(IndexCellule(AChampSource), ASolution, AMessage);
}

// Takes the next leftover line of an earlier run if there is one, else appends. After a run of 10
// lines, a run of 3 reuses the first three, and LancerSimulation erases the other seven at its
// end. The reference stays valid while lines are added, because appending to a deque does not move
// its elements.
TInfosVisualisationLigne& TViewImportSimulation::AjouterLigne(int ANbCol) {
    if (size_t(FNbLignes) < FListInfosVisualisation.size()) {
        TInfosVisualisationLigne& ligne = FListInfosVisualisation[size_t(FNbLignes++)];
        ligne.Reinitialiser(ANbCol);
        return ligne;
    }
    ++FNbLignes;
    return FListInfosVisualisation.emplace_back(ANbCol);
}

TInfosVisualisationLigne* TViewImportSimulation::Ligne(int APosition) const {
    // Bounded by FNbLignes and not by the deque's size, so that leftover lines of an earlier run
    // cannot be reached.
    if (APosition < 0 || APosition >= FNbLignes) return nullptr;
    // A const view hands out its lines for amending, as it did when it held them by pointer.
    return const_cast<TInfosVisualisationLigne*>(&FListInfosVisualisation[size_t(APosition)]);
}

// Called by ValiderTuple on the first line of a run. It numbers the columns by their place in the
// mapping, and ValiderTuple writes its cells by field number: the two agree as long as the fields
// are declared in that same order, as DeclarerChamps does.
void TViewImportSimulation::DefinirOrdreInfos(const TCorrespondanceImport& ACorresp) {
    FOrdreInfos = std::make_unique<TAssociationStringCardinal>(ColonneInconnue, false);
    for (int k = 0; k < ACorresp.NbChampsSources(); ++k)
        FOrdreInfos->SetValeur(ACorresp.GetChampSource(k), Cardinal(k));
}

QString TViewImportSimulation::LibelleChamp(const TChampImportExport* AChamp) const {
    if (!AChamp) return {};
    // A mandatory group with no mandatory direct child is satisfied by one of its members, so the
    // message names the choices. The call recurses, so a nested group of this sort adds its own
    // alternatives to the same text.
    if (AChamp->EstComposite() && AChamp->EstObligatoire() && !AChamp->AUnFilsDirectObligatoire()) {
        QStringList libelles;
        for (const TChampImportExport* s : AChamp->GetListeSousChamps()) libelles.append(LibelleChamp(s));
        return libelles.join(QStringLiteral(" ou "));
    }
    const QString path = AChamp->GetPath();
    const QString libelle = FViewTable ? FViewTable->GetLibelleChampParNom(path, true) : QString();
    return libelle.isEmpty() ? path : libelle;
}

void TViewImportSimulation::HandlerErreurImportCorrespondance(TypeCodeValidationImportExport ACode,
                                                              const void* ASender,
                                                              const EExceptionImportExport*, int,
                                                              const QStringList&) {
    // Missing mandatory fields are counted and listed by label; any other code just raises the
    // error flag below. ValiderEtTransfererImport reads the count to choose between the singular
    // and plural messages.
    if (ACode == CVIE_ChampObligatoire) {
        ++FNbChampsObligatoiresManquants;
        if (!FMsgErreurCorrespondance.isEmpty()) FMsgErreurCorrespondance += QStringLiteral(", ");
        FMsgErreurCorrespondance +=
            u'"' + LibelleChamp(static_cast<const TChampImportExport*>(ASender)) + u'"';
    }
    FErreursCorrespondance = true;
}

// ANumeroTuple is the line's position in the grid, from 0, not its number in the source. The
// report goes to cell 0 when ALigne is set, when there is no field, or when the field has no known
// source column, so that a problem which cannot be placed still shows on the line.
void TViewImportSimulation::Signaler(int ANumeroTuple, const TChampImportExport* AChamp, bool ALigne,
                                     TypeSolutionErreurImportation ASolution, const QString& AMessage) {
    TInfosVisualisationLigne* ligne = Ligne(ANumeroTuple);
    if (!ligne) return;
    int index = 0;
    if (!ALigne && AChamp && FCorrespondance) {
        const auto* champ = dynamic_cast<const TChampImport*>(AChamp);
        index = std::max(0, IndexCellule(champ ? FCorrespondance->ChampSourceOf(champ) : QString()));
    }
    ligne->UpdateInfosAt(index, ASolution, AMessage);
}

void TViewImportSimulation::SignalerException(int N, const TChampImportExport* AChamp,
                                              const EExceptionImportExport& E) {
    const QString crlf = FinLigneCRLF();
    const auto* statut = dynamic_cast<const EExceptionImportStatut*>(&E);
    // An exception without a solution of its own condemns the whole line and keeps its message as
    // it is.
    if (!statut) {
        Signaler(N, AChamp, true, SEI_PasDeSolution, E.Message());
        return;
    }
    const TypeSolutionErreurImportation sol = statut->Solution();
    // A message of its own, and frequent (a phone's blanks on every line): no kind below
    // to look for.
    if (typeid(E) == typeid(EExceptionImportExportCaractereIncorrect)) {
        // The typeid test accepts this exact class, so classes derived from it still go through
        // the kinds below. The whole line is marked only when the solution means it cannot be
        // imported; a correctable value stays in its column's cell.
        Signaler(N, AChamp, sol == SEI_PasDeSolution || sol == SEI_ImportImpossible, sol, E.Message());
        return;
    }
    const QString& v = statut->Valeur();
    // The first matching kind wins in the chain below, and dynamic_cast also accepts derived
    // classes: a new kind has to be tested before any class it derives from. With a null AChamp,
    // as for a refusal of the line's validation, colonne writes to the line's cell.
    auto colonne = [&](const QString& AMessage) { Signaler(N, AChamp, false, sol, AMessage); };
    if (const auto* e = dynamic_cast<const EExceptionImportExportChaineTropLongue*>(&E))
        colonne(MsgSimulation(SimulationImport_RS_ChaineTropLongue, {v, int(v.size()), e->LongueurMax()}));
    else if (const auto* e = dynamic_cast<const EExceptionImportExportChaineTropCourte*>(&E))
        colonne(MsgSimulation(SimulationImport_RS_ChaineTropCourte, {v, int(v.size()), e->LongueurMin()}));
    else if (const auto* e = dynamic_cast<const EExceptionImportExportHorsBornes*>(&E))
        colonne(MsgSimulation(SimulationImport_RS_HorsBornes, {v, crlf, e->ValMin(), e->ValMax()}));
    else if (dynamic_cast<const EExceptionImportExportChaineObligatoireVide*>(&E))
        // A refusal of the line's validation names no field: the exception's value (the
        // field's name) stands in for its label.
        Signaler(
            N, AChamp, true, sol,
            MsgSimulation(SimulationImport_RS_ChampObligatoireVide, {AChamp ? LibelleChamp(AChamp) : v}));
    else if (dynamic_cast<const EExceptionImportExportChaineVide*>(&E))
        colonne(LoadResString(SimulationImport_RS_ChaineVide));
    else if (dynamic_cast<const EExceptionImportExportEnumere*>(&E))
        colonne(MsgSimulation(SimulationImport_RS_Enumere, {crlf, v}));
    else if (dynamic_cast<const EExceptionImportExportDureeIncorrecte*>(&E))
        colonne(MsgSimulation(
            SimulationImport_RS_DureeIncorrecte,
            {v, crlf, QStringLiteral("h"), QString(FormatSettingsImportExport().DecimalSeparator)}));
    else if (const auto* e = dynamic_cast<const EExceptionImportExportDureeMultiplePasHoraire*>(&E))
        colonne(MsgSimulation(SimulationImport_RS_DureeMultiplePasHoraire, {e->PasHoraire()}));
    else if (dynamic_cast<const EExceptionImportExportFormatDate*>(&E))
        colonne(MsgSimulation(SimulationImport_RS_FormatDate, {crlf, DateToStr(Today())}));
    else if (dynamic_cast<const EExceptionImportExportFormatEntier*>(&E))
        colonne(MsgSimulation(SimulationImport_RS_FormatEntier, {v}));
    else if (dynamic_cast<const EExceptionImportExportFormatDouble*>(&E))
        colonne(MsgSimulation(SimulationImport_RS_FormatDouble, {v}));
    else if (dynamic_cast<const EExceptionImportExportTrim*>(&E)) {
        // The value comes between double quotes; quoting it again would show them twice.
        const QString brute = SansGuillemets(v);
        colonne(LoadResString(SimulationImport_RS_Trim) + crlf + u'"' + brute + u'"' +
                LoadResString(SimulationImport_RS_Devient) + u'"' + Rogner(QStringView(brute)).toString() +
                u'"');
    } else
        Signaler(N, AChamp, sol == SEI_PasDeSolution || sol == SEI_ImportImpossible, sol, E.Message());
}

void TViewImportSimulation::HandlerErreurImportSimulation(TypeCodeValidationImportExport ACode,
                                                          const void* ASender,
                                                          const EExceptionImportExport* AExcept,
                                                          int ANumeroTuple, const QStringList& AListeChamps) {
    // The cast is right only for codes sent with a field. ValiderTuple raises CVIE_TupleRefuse
    // with the import itself as sender, so that case must not use champ and passes nullptr
    // instead.
    const auto* champ = static_cast<const TChampImportExport*>(ASender);
    switch (ACode) {
        case CVIE_ChampObligatoire:
            Signaler(ANumeroTuple, champ, true, SEI_PasDeSolution,
                     MsgSimulation(SimulationImport_RS_ChampObligatoireVide, {LibelleChamp(champ)}));
            return;
        case CVIE_DependancesManquantes: {
            QStringList libelles;
            for (const QString& path : AListeChamps) {
                const QString l = FViewTable ? FViewTable->GetLibelleChampParNom(path, true) : QString();
                libelles.append(l.isEmpty() ? path : l);
            }
            // Marks the column's cell and leaves the line's alone, so the rest of the line still
            // shows its own results. An empty mandatory field, above, fails the whole line
            // instead.
            Signaler(ANumeroTuple, champ, false, SEI_AIgnorer,
                     MsgSimulation(SimulationImport_RS_ChampsComplementaires,
                                   {libelles.join(QStringLiteral(", "))}));
            return;
        }
        case CVIE_ObligatoireDansGroupe:
            Signaler(ANumeroTuple, champ, false, SEI_AIgnorer,
                     MsgSimulation(SimulationImport_RS_ChampObligatoireVide, {LibelleChamp(champ)}));
            return;
        // The code ValiderTuple uses to pass on a value problem or a refusal, along with its
        // exception.
        case 4:
            if (AExcept)
                SignalerException(ANumeroTuple, champ, *AExcept);
            else
                Signaler(ANumeroTuple, nullptr, true, SEI_PasDeSolution,
                         LoadResString(SimulationImport_RS_ErreurNonRepertoriee));
            return;
        case CVIE_Correspondance:
            // This exception carries no solution, so SignalerException takes its first branch and
            // the line's cell gets SEI_PasDeSolution.
            SignalerException(
                ANumeroTuple, nullptr,
                EExceptionImportExport(LoadResString(SimulationImport_RS_ProblemeCorrespondance)));
            return;
        case CVIE_ExceptionImport:
            Signaler(ANumeroTuple, nullptr, true, SEI_PasDeSolution,
                     LoadResString(SimulationImport_RS_LigneIllisible));
            return;
        case CVIE_ValeursManquantes:
            Signaler(ANumeroTuple, nullptr, true, SEI_PasDeSolution,
                     LoadResString(SimulationImport_RS_ValeursManquantes));
            return;
        case CVIE_TupleRefuse:
            Signaler(ANumeroTuple, nullptr, true, SEI_PasDeSolution,
                     LoadResString(SimulationImport_RS_LigneRefusee));
            return;
        default:
            SignalerException(
                ANumeroTuple, nullptr,
                EExceptionImportExport(LoadResString(SimulationImport_RS_ErreurNonRepertoriee)));
    }
}

int TViewImportSimulation::LancerSimulation(TImport& AImport, TCorrespondanceImport& ACorresp) {
    FSourceSimulation = InitSourceImport(true);
    // Must come before the mapping check, whose handler adds to the counter and message this
    // resets. It comes before the source test too, so that a run without a source still ends with
    // an empty grid.
    InitSimulation(&ACorresp);
    if (!FSourceSimulation) {
        FListInfosVisualisation.clear();
        return 0;
    }
    using namespace std::placeholders;
    // Mapping errors do not stop the run: the lines are still read and checked, and the errors are
    // laid over them at the end. The bound member functions are virtual, so a derived view's own
    // handlers are the ones called.
    AImport.ValiderCorrespondance(
        ACorresp,
        std::bind(&TViewImportSimulation::HandlerErreurImportCorrespondance, this, _1, _2, _3, _4, _5));
    // A guard, so that the import gets its previous simulation state back and the surplus lines
    // are erased even when the run throws. The earlier state is read when the guard is built,
    // which has to be before SetEnSimulation(true).
    struct TRetablir {
        TViewImportSimulation& Vue;
        TImport& Import;
        bool Avant;
        ~TRetablir() {
            Import.SetEnSimulation(Avant);
            // The lines a longer previous run left past this one's are no longer kept.
            Vue.FListInfosVisualisation.erase(Vue.FListInfosVisualisation.begin() + Vue.FNbLignes,
                                              Vue.FListInfosVisualisation.end());
        }
    } retablir{*this, AImport, AImport.EnSimulation()};
    AImport.SetEnSimulation(true);
    auto simulation = TImportExport::Creer<TImportSimulation>(&AImport, &ACorresp);
    return simulation->LancerImportSimulation(
        *FSourceSimulation, *this,
        std::bind(&TViewImportSimulation::HandlerErreurImportSimulation, this, _1, _2, _3, _4, _5));
}

// --- TImportSimulation ---

TImportSimulation::TImportSimulation(TImport* AImportASimuler, TCorrespondanceImport* ACorrespondance)
    : FImportASimuler(AImportASimuler), FCorrespondance(ACorrespondance) {}

// Gives field k the name of source column k of the real mapping. Later code counts on this:
// InitialiserImport finds the real field by that name, and ValiderTuple writes field k to cell k +
// 1.
void TImportSimulation::DeclarerChamps() {
    for (int k = 0; k < FCorrespondance->NbChampsSources(); ++k) {
        const QString nom = FCorrespondance->GetChampSource(k);
        FCorrespondanceSimu.Associer(nom, AjouterChamp(std::make_unique<TChampImportSimulation>(nom)));
    }
}

int TImportSimulation::LancerImportSimulation(TSourceImport& ASource, TViewImportSimulation& AViewSource,
                                              const TypeHandlerImportExport& AHandlerErreur) {
    // The options and the view are set before LancerImport because the overrides use them;
    // ValiderTuple and ValiderEtTransfererImport dereference FViewSimulation without a test.
    FOptions = ASource.GetOptionsFormat();
    FViewSimulation = &AViewSource;
    return LancerImport(ASource, FCorrespondanceSimu, AHandlerErreur);
}

void TImportSimulation::InitialiserImport(TCorrespondanceImport&) {
    // The real import is prepared with the real mapping, not with the parameter, which belongs to
    // the dry run's text fields.
    FImportASimuler->InitialiserImport(*FCorrespondance);
    FChampsReels.clear();
    for (int k = 0; k < GetNbChamps(); ++k)
        FChampsReels.push_back(FCorrespondance->GetAssocie(GetChamp(k)->Nom()));
}

// Rehearses one line: stores the raw values, converts them through the real fields, checks
// dependencies, then runs the real import's own validation. The masking comes last because each
// earlier step may write a message that quotes a value.
bool TImportSimulation::ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                                     const TypeHandlerImportExport& AHandlerErreur) {
    TViewImportSimulation& vue = *FViewSimulation;
    if (!vue.AOrdreInfos()) vue.DefinirOrdreInfos(ACorresp);
    FImportASimuler->InitialiserChamps();
    // Read before the line is added, so it is the new line's index: with 3 lines in the grid, the
    // new one is at 3. The handlers are given this position instead of ANumeroLigne.
    const int position = vue.GetNbLignes();
    TInfosVisualisationLigne& ligne = vue.AjouterLigne(ACorresp.NbChampsSources());
    TOptionsFormatImportExport& options = FOptions ? *FOptions : FOptionsDefaut;
    auto signaler = [&](const void* AChamp, const EExceptionImportStatut& E) {
        if (AHandlerErreur) AHandlerErreur(4, AChamp, &E, position, {});
    };

    for (int k = 0; k < GetNbChamps(); ++k) {
        const auto* colonne = static_cast<const TChampImportString*>(GetChamp(k));
        // Stored before the conversion because later reports change just the solution and the
        // message. A column without a real field keeps this cell as SEI_OK.
        ligne.SetInfosAt(k + 1, {colonne->Val(), SEI_OK, {}});
        TChampImport* champ = ChampReel(k);
        if (!champ) continue;
        try {
            if (const std::unique_ptr<EExceptionImportStatut> probleme =
                    champ->SetFromSansCorrection(colonne->Val(), options))
                signaler(champ, *probleme);
        } catch (const EExceptionImportStatut& e) {
            // A value problem is what the dry run is for: it becomes the column's cell.
            signaler(champ, e);
        } catch (const Exception& e) {
            // Any other failure of the conversion: the line would not be imported.
            ligne.UpdateInfosAt(0, SEI_PasDeSolution, e.Message());
        }
    }
    // A separate pass after the loop above, since a field's dependencies can be judged only when
    // the other columns have been handed over too.
    for (int k = 0; k < FCorrespondance->NbChampsSources(); ++k)
        if (TChampImport* champ = FCorrespondance->GetAssocie(k))
            champ->VerificationDependances(AHandlerErreur, position);

    // Stays true when the validation throws: the catch blocks have then written the reason, and a
    // refusal reported as well would replace it with the general message.
    bool accepte = true;
    try {
        accepte = FImportASimuler->ValiderTuple(ANumeroLigne, *FCorrespondance, nullptr);
    } catch (const EExceptionImportStatut& e) {
        // The line's refusal becomes its cell, as a real run would refuse it.
        signaler(nullptr, e);
    } catch (const Exception& e) {
        // The line's own validation failed: the line would not be imported.
        ligne.UpdateInfosAt(0, SEI_PasDeSolution, e.Message());
    }
    // A line the real import refuses would not be imported: shown as such rather than as
    // a line without problem.
    if (!accepte && AHandlerErreur) AHandlerErreur(CVIE_TupleRefuse, this, nullptr, position, {});
    // The masked values leave the grid, whichever cell or message named them.
    for (int k = 0; k < GetNbChamps(); ++k) {
        const auto* colonne = static_cast<const TChampImportString*>(GetChamp(k));
        const TChampImport* champ = ChampReel(k);
        if (champ && champ->ValeurMasquee()) {
            // Both forms are masked because a message may quote the value with or without its
            // outer blanks. For a raw value of 12 with a blank on either side, the first call
            // hides the four-character form and the second any 12 left on its own.
            ligne.Masquer(colonne->Val());
            ligne.Masquer(colonne->Val().trimmed());
        }
    }
    // True even for a refused line: the refusal is recorded in the grid, not in the result.
    return true;
}

void TImportSimulation::ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) {
    TViewImportSimulation& vue = *FViewSimulation;
    if (!vue.ErreursCorrespondance() && vue.NbChampsObligatoiresManquants() == 0) return;
    const QString message = MsgSimulation(vue.NbChampsObligatoiresManquants() == 1
                                              ? SimulationImport_RS_ChampObligatoireNonSpecifie
                                              : SimulationImport_RS_ChampsObligatoiresNonSpecifies,
                                          {vue.MsgErreurCorrespondance()});
    // Replaces what cell 0 held, and GetInfosChamp then shows this message in every column: with a
    // faulty mapping no line can be imported, whatever its values.
    for (int i = 0; i < vue.GetNbLignes(); ++i) vue.Ligne(i)->UpdateInfosAt(0, SEI_ImportImpossible, message);
}

// --- TCibleExportSimul ---

void TCibleExportSimul::InitialiserCible(TCorrespondanceExport& ACorresp) {
    FNombreChamps = 0;
    FNomColonne.Clear();
    TOptionsFormatImportExport& options = FOptionsFormat ? *FOptionsFormat : FOptionsDefaut;
    ACorresp.InitialiserArbre(options);
    // Each walk through the tree is opened here and closed by FinaliserParcoursArbre;
    // ExporterTuple opens its own for every record.
    ACorresp.InitialiserParcoursArbre();
    TypeListeString chemins;
    TChampExport* champ = nullptr;
    QString nomColonne;
    while (ACorresp.GetNextNomColonne(champ, nomColonne)) {
        // A column without a field still adds an empty path, so that the paths and the column
        // names keep the same numbering.
        chemins.Append(champ ? champ->GetPath() : QString());
        FNomColonne.Append(nomColonne);
    }
    ACorresp.FinaliserParcoursArbre();
    FTableLignes.clear();
    // Counted before the list is moved into the table, as a moved-from list can no longer be
    // relied on for its count.
    FNombreChamps = chemins.Count();
    FTableLignes.push_back(std::move(chemins));
}

void TCibleExportSimul::ExporterTuple(TCorrespondanceExport& ACorresp) {
    TOptionsFormatImportExport& options = FOptionsFormat ? *FOptionsFormat : FOptionsDefaut;
    TypeListeString valeurs;
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString valeur;
    while (ACorresp.GetNextDonneeExport(options, champ, valeur)) {
        valeurs.Append(valeur);
        // Emptied between columns, so that a value left unset by the next call gives an empty cell
        // rather than a repeat of the previous column.
        valeur.clear();
    }
    ACorresp.FinaliserParcoursArbre();
    FTableLignes.push_back(std::move(valeurs));
}

// Row 0 holds the paths, so the first record is row 1. The column is checked against that row's
// own count, as nothing here forces a record to be as long as the path row.
QString TCibleExportSimul::GetValue(int ALigne, int AColonne) const {
    if (ALigne < 0 || ALigne >= int(FTableLignes.size())) return {};
    const TypeListeString& ligne = FTableLignes[size_t(ALigne)];
    return AColonne >= 0 && AColonne < ligne.Count() ? ligne.GetVal(AColonne) : QString();
}

QString TCibleExportSimul::GetNomColonne(int AColonne) const {
    return AColonne >= 0 && AColonne < FNomColonne.Count() ? FNomColonne.GetVal(AColonne) : QString();
}

}  // namespace orv
