/*
 * Imports and exports records as text (delimited lines, fixed-width columns, XML) on a stream or
 * through the clipboard. Sources read through TTextStreamReader, cut the next line into values and
 * hand them to the correspondence under field names "1", "2" and so on. Targets walk the
 * correspondence's field tree for each record, build the text in memory and pass it to
 * TEcrivainTexte, which encodes it. A source takes its field names from InitialiserCorrespondance
 * and needs InitialiserSource before ImporterTuple. A target needs InitialiserCible before
 * ExporterTuple, and the XML one FinaliserCible at the end.
 */
#include "exchange/FormatsTexte.h"

#include "exchange/PressePapiers.h"
#include "exchange/TexteDelimite.h"
#include "foundation/runtime/FonctionsChaines.h"

namespace orv {

// --- TEcrivainTexte ---

TEcrivainTexte::TEcrivainTexte(QIODevice* AStream, TEncoding* AEncoding)
    : FStream(AStream), FEncoding(AEncoding ? AEncoding : TEncoding::ANSI()) {
    // The mark goes out only at the start of the stream, so text appended after existing content
    // gets none in its middle. An encoding without a mark gives empty bytes, which Ecrire ignores.
    if (FStream->pos() == 0) Ecrire(FEncoding->GetPreamble());
}

void TEcrivainTexte::Ecrire(const QByteArray& AOctets) {
    if (AOctets.isEmpty()) return;
    // A partial write counts as a failure just as an error does: the text would be cut.
    if (FStream->write(AOctets) != AOctets.size()) throw EWriteError(FormatsTexte_RS_EcritureImpossible);
}

void TEcrivainTexte::WriteLine(QStringView ALigne) {
    QString l = ALigne.toString();
    l += FinLigneCRLF();
    Ecrire(FEncoding->GetBytes(l));
}

// --- TSourceImportTxt ---

TSourceImportTxt::TSourceImportTxt(QIODevice* AStream, QChar ASeparateurChamps, int ANbLignesIgnorees,
                                   TOptionsFormatImportExport* AOptionsFormat, TEncoding* AEncodingSiPasBOM)
    : FReader(AStream, AEncodingSiPasBOM), FSeparateurChamps(ASeparateurChamps) {
    // May be null: ImporterTuple then uses default options.
    FOptionsFormat = AOptionsFormat;
    // At least one line remains to read; an empty text skips nothing.
    FNbLignesIgnorees = std::max(0, std::min(ANbLignesIgnorees, FReader.GetNbLignes() - 1));
}

// The constructor capped the count so that a line is left to read: 5 asked for in a text of 3
// lines skips 2. The reader must have been rewound first, as the skip starts from its current
// line.
void TSourceImportTxt::SauterLignesIgnorees() {
    for (int i = 0; i < FNbLignesIgnorees; ++i) FReader.ReadLine();
}

// Starts an import from the top, whatever was read before, by InitialiserCorrespondance for
// instance. The locale mode is set through a static call, so it is not a setting of this source
// alone.
void TSourceImportTxt::InitialiserSource() {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FReader.Rembobiner();
    if (FProgression) {
        // The maximum counts the ignored lines too, because ImporterTuple reports the reader's
        // line number, which includes them: with 10 lines and 2 ignored, the first record reports
        // 3 of 10.
        FProgression->SetValeurMax(uint32_t(FReader.GetNbLignes()));
        FProgression->SetValeur(0);
    }
    SauterLignesIgnorees();
    FCompteur = 0;
}

// Builds one source field for each value of the first line kept, each without a target yet. A text
// with no line to read leaves the correspondence and the field names as they were. The line read
// here is consumed, so InitialiserSource has to rewind before the import.
void TSourceImportTxt::InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorrespondance) {
    FReader.Rembobiner();
    SauterLignesIgnorees();
    if (FReader.Eof()) return;
    const QStringList valeurs = DecouperLigneDelimitee(FReader.ReadLine(), FSeparateurChamps);
    if (valeurs.isEmpty()) return;
    if (ACorrespondance)
        ACorrespondance->Vider();
    else
        ACorrespondance = std::make_unique<TCorrespondanceImport>(true);
    FChampSource.clear();
    for (int i = 1; i <= valeurs.size(); ++i) {
        const QString nom = QString::number(i);
        FChampSource.append(nom);
        ACorrespondance->Associer(nom, nullptr);
    }
}

// A count of -1 means no limit: the end of the text alone then stops the import.
bool TSourceImportTxt::ProchainTupleImport() {
    if (FNombreTuple != -1 && FCompteur > FNombreTuple) return false;
    return !FReader.Eof();
}

void TSourceImportTxt::ImporterTuple(TCorrespondanceImport& ACorresp) {
    if (!ProchainTupleImport()) throw EExceptionImportExport(FormatsTexte_RS_ImportApresFin);
    // The destructor does the bookkeeping, so that it also runs when a field's notification
    // throws: the caller can go on with the next line instead of meeting the same one again. It is
    // set up after the end check, so a call past the end counts nothing.
    struct Suite {
        TSourceImportTxt& S;
        ~Suite() {
            // Whatever the fields said, the line is consumed.
            if (S.FProgression) S.FProgression->SetValeur(uint32_t(S.FReader.NumeroLigne()));
            ++S.FCompteur;
        }
    } suite{*this};
    const QStringList valeurs = DecouperLigneDelimitee(FReader.ReadLine(), FSeparateurChamps);
    // Kept before the fields are notified, so that the line at hand is already known if one of
    // them fails.
    FStrLigne = JoindreLigneDelimitee(valeurs, FSeparateurChamps);
    TOptionsFormatImportExport defaut;
    TOptionsFormatImportExport& options = FOptionsFormat ? *FOptionsFormat : defaut;
    // The field names lead, not the line: with 4 fields, a line of 2 values gives two empty texts
    // for the last two, and values beyond the fourth are dropped.
    for (int i = 0; i < FChampSource.size() && i < ACorresp.NbChampsSources(); ++i)
        ACorresp.NotifierDonneeImport(FChampSource[i], options, i < valeurs.size() ? valeurs[i] : QString());
}

// Looks at the next line without consuming it. The number of lines read is also the index of the
// next one: after 2 lines, index 2 is the third. Null once every line was read.
std::unique_ptr<QStringList> TSourceImportTxt::GetEntreeCourante() {
    const int n = FReader.NumeroLigne();
    if (n >= FReader.GetNbLignes()) return nullptr;
    return std::make_unique<QStringList>(DecouperLigneDelimitee(FReader.AllLines()[n], FSeparateurChamps));
}

// Copies the lines the import leaves out, for instance to head another file. The reader is left
// just after them, where the first record starts.
void TSourceImportTxt::CopierLignesIgnorees(TEcrivainTexte& ADestStream) {
    FReader.Rembobiner();
    for (int i = 0; i < FNbLignesIgnorees; ++i) ADestStream.WriteLine(FReader.ReadLine());
}

// The buffer is opened for both uses: a source reads the bytes given, a target writes into an
// empty one.
TMemoireTexte::TMemoireTexte(const QByteArray& AOctets) : FMemory(std::make_unique<QBuffer>()) {
    FMemory->setData(AOctets);
    FMemory->open(QIODevice::ReadWrite);
}

namespace {

// No clipboard gives an empty text. The bytes carry no mark, which is why the source below names
// Unicode as its fallback encoding.
QByteArray TextePressePapiers() {
    Ref<IPressePapiers> pp = PressePapiers();
    const QString texte = pp ? pp->GetTexte() : QString();
    return TEncoding::Unicode()->GetBytes(texte);
}

}  // namespace

// The base that owns the buffer has to be built before the one that reads it, since FMemory.get()
// is passed on; the order of the bases in the class decides this.
TSourceImportClipboard::TSourceImportClipboard(QChar ASeparateurChamps, int ANbLignesIgnorees,
                                               TOptionsFormatImportExport* AOptionsFormat)
    : TMemoireTexte(TextePressePapiers()),
      TSourceImportTxt(FMemory.get(), ASeparateurChamps, ANbLignesIgnorees, AOptionsFormat,
                       TEncoding::Unicode()) {}

// --- TCibleExportTxt ---

TCibleExportTxt::TCibleExportTxt(QIODevice* AStream, TEncoding* AEncoding, QChar ASeparateurChamps,
                                 TOptionsFormatImportExport* AOptionsFormat)
    : FWriter(std::make_unique<TEcrivainTexte>(AStream, AEncoding)),
      FSeparateurChamps(ASeparateurChamps),
      FOptionsFormat(AOptionsFormat) {}

// The options are dereferenced without a test, so a target needs real ones, unlike an import
// source. The header walks the same tree as the records, which keeps names and values in the same
// order.
void TCibleExportTxt::InitialiserCible(TCorrespondanceExport& ACorresp) {
    ACorresp.InitialiserArbre(*FOptionsFormat);
    if (!FAvecEntete) return;
    QStringList noms;
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString nom;
    while (ACorresp.GetNextNomColonne(champ, nom)) noms.append(nom);
    FWriter->WriteLine(JoindreLigneDelimitee(noms, FSeparateurChamps));
}

void TCibleExportTxt::ExporterTuple(TCorrespondanceExport& ACorresp) {
    QStringList valeurs;
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString valeur;
    while (ACorresp.GetNextDonneeExport(*FOptionsFormat, champ, valeur)) {
        valeurs.append(valeur);
        // Emptied so that no value can carry over into the next column.
        valeur.clear();
    }
    // A value holding a line break is quoted, so that reading the file back keeps the
    // record on one line (the reader never spans lines).
    FWriter->WriteLine(JoindreLigneDelimitee(valeurs, FSeparateurChamps, true));
}

TCibleExportClipBoard::TCibleExportClipBoard(TOptionsFormatImportExport* AOptionsFormat)
    : TMemoireTexte(QByteArray()),
      TCibleExportTxt(FMemory.get(), TEncoding::Unicode(), u'\t', AOptionsFormat) {
    FAvecEntete = true;
}

// The clipboard is filled only here, in one go, so the text appears there once the target is
// destroyed. The buffer belongs to a base class and is still alive at this point.
TCibleExportClipBoard::~TCibleExportClipBoard() {
    Ref<IPressePapiers> pp = PressePapiers();
    if (!pp) return;
    // The lines written, after the 2-byte mark.
    pp->SetTexte(TEncoding::Unicode()->GetString(
        QByteArrayView(FMemory->data()).sliced(std::min<qsizetype>(2, FMemory->data().size()))));
}

// --- TCibleExportTxtColonnesFixes ---

TCibleExportTxtColonnesFixes::TCibleExportTxtColonnesFixes(QIODevice* AStream, TEncoding* AEncoding,
                                                           TOptionsFormatImportExport* AOptionsFormat)
    : FWriter(std::make_unique<TEcrivainTexte>(AStream, AEncoding)), FOptionsFormat(AOptionsFormat) {}

// Cuts, then pads, so that a column keeps its width: at width 4, "Dupont" gives "Dupo" and "Al"
// gives "Al" and two spaces. A width of zero or less gives no column at all.
QString TCibleExportTxtColonnesFixes::Cellule(const QString& ATexte, int ALargeur) {
    if (ALargeur <= 0) return {};
    return CompleterAvecEspaces(QStringView(ATexte).left(ALargeur), ALargeur);
}

int TCibleExportTxtColonnesFixes::Largeur(const TChampImportExport* AChamp) const {
    // A field outside the width table and without a listed composite gets no column.
    for (const TChampImportExport* c = AChamp; c; c = c->PereComposite()) {
        const QString path = c->GetPath();
        for (const auto& d : FTableLongueur)
            if (d.NomRef == path) return d.TailleFixe;
        // The search stops after the direct parent: the field's own entry wins, then its
        // composite's, and composites further up are not consulted.
        if (c != AChamp) break;
    }
    return 0;
}

void TCibleExportTxtColonnesFixes::InitialiserCible(TCorrespondanceExport& ACorresp) {
    ACorresp.InitialiserArbre(*FOptionsFormat);
    if (!FAvecEntete) return;
    QString ligne;
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString nom;
    while (ACorresp.GetNextNomColonne(champ, nom)) ligne += Cellule(nom, champ ? Largeur(champ) : 0);
    FWriter->WriteLine(ligne);
}

void TCibleExportTxtColonnesFixes::ExporterTuple(TCorrespondanceExport& ACorresp) {
    QString ligne;
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString valeur;
    while (ACorresp.GetNextDonneeExport(*FOptionsFormat, champ, valeur)) {
        // Header and records take their widths from the same table, which is what lines them up.
        ligne += Cellule(valeur, Largeur(champ));
        valeur.clear();
    }
    FWriter->WriteLine(ligne);
}

// --- TCibleExportTxtXML ---

TCibleExportTxtXML::TCibleExportTxtXML(QIODevice* AStream, TEncoding* AEncoding,
                                       TOptionsFormatImportExport* AOptionsFormat)
    : FWriter(std::make_unique<TEcrivainTexte>(AStream, AEncoding)), FOptionsFormat(AOptionsFormat) {}

// Makes an element name from a column name: "Total (h)" gives "Total_h" and "2e choix" gives
// "_2e_choix". Two columns may end up with the same name, and an empty one stays empty.
QString TCibleExportTxtXML::NomElement(const QString& ATexte) {
    QString n = ConvertirParEncodage(ATexte, TEncoding::ASCII());
    n.replace(u' ', u'_');
    n.remove(u'(');
    n.remove(u')');
    // Column names may come from user data: whatever else a name may not hold becomes
    // "_", and a name may not start with a digit, a hyphen or a point.
    for (QChar& c : n) {
        const char16_t u = c.unicode();
        const bool permis = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                            (u >= u'0' && u <= u'9') || u == u'_' || u == u'-' || u == u'.';
        if (!permis) c = u'_';
    }
    if (!n.isEmpty() && (n[0].isDigit() || n[0] == u'-' || n[0] == u'.')) n.prepend(u'_');
    return n;
}

QString TCibleExportTxtXML::Echapper(const QString& ATexte) {
    QString r = ATexte;
    // The ampersand goes first: later, it would escape again the ones that the other two
    // replacements bring in.
    r.replace(u'&', QStringLiteral("&amp;"));
    r.replace(u'<', QStringLiteral("&lt;"));
    r.replace(u'>', QStringLiteral("&gt;"));
    return r;
}

void TCibleExportTxtXML::WriteLine(const QString& ALigne) {
    if (FWriter->Encoding()->CodePage() != CP_WINDOWS_1252) {
        FWriter->WriteLine(ALigne);
        return;
    }
    // The declaration says ISO-8859-1: a character that code page lacks is written as a
    // character reference, so that a reader trusting the declaration reads it back.
    QString l;
    l.reserve(ALigne.size());
    for (qsizetype i = 0; i < ALigne.size(); ++i) {
        const QChar c = ALigne[i];
        if (c.unicode() <= 0xFF) {
            l += c;
            continue;
        }
        // A surrogate pair must become one reference with the full code point, hence the extra
        // step of the index. The euro sign, U+20AC, is written as reference 8364.
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < ALigne.size() && ALigne[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, ALigne[++i]);
        l += QStringLiteral("&#") + QString::number(uint32_t(code)) + u';';
    }
    FWriter->WriteLine(l);
}

void TCibleExportTxtXML::InitialiserCible(TCorrespondanceExport& ACorresp) {
    ACorresp.InitialiserArbre(*FOptionsFormat);
    const int cp = FWriter->Encoding()->CodePage();
    const QString encodage = cp == CP_UTF16LE        ? QStringLiteral("UTF-16")
                             : cp == CP_WINDOWS_1252 ? QStringLiteral("ISO-8859-1")
                                                     : QStringLiteral("UTF-8");
    FNomRacine = ACorresp.NomRacine();
    FElementRacine = NomElement(FNomRacine);
    // The names are kept by field address, so those of an earlier tree must not be found for a new
    // one.
    FNomsElements.clear();
    QString racine = FNomRacine;
    racine.replace(u' ', u'_');
    // The TABLE element stays open for the records; FinaliserCible closes it.
    WriteLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"") + encodage +
              QStringLiteral("\" standalone=\"yes\"?>") + QStringLiteral("<TABLE nom=\"") + racine +
              QStringLiteral("\">"));
}

const QString& TCibleExportTxtXML::NomElementChamp(const TChampExport* AChamp) {
    auto it = FNomsElements.find(AChamp);
    if (it == FNomsElements.end()) it = FNomsElements.insert(AChamp, NomElement(AChamp->GetNomColonne()));
    return *it;
}

// Appends one field, recursively. A composite's own value is ignored: its sub-fields are asked for
// theirs. An empty value still leaves an empty element, so the record shows the field.
void TCibleExportTxtXML::EcrireChamp(TChampExport* AChamp, const QString& AValeur, QString& AEnregistrement) {
    const QString& n = NomElementChamp(AChamp);
    if (AChamp->EstComposite()) {
        AEnregistrement += u'<' + n + u'>' + FinLigneCRLF();
        for (TChampImportExport* s : AChamp->GetListeSousChamps()) {
            auto* sous = static_cast<TChampExport*>(s);
            QString v;
            sous->GetAs(v, *FOptionsFormat);
            EcrireChamp(sous, v, AEnregistrement);
        }
        AEnregistrement += QStringLiteral("</") + n + u'>' + FinLigneCRLF();
    } else if (!AValeur.isEmpty()) {
        AEnregistrement +=
            u'<' + n + u'>' + Echapper(AValeur) + QStringLiteral("</") + n + u'>' + FinLigneCRLF();
    } else {
        AEnregistrement += u'<' + n + QStringLiteral("/>") + FinLigneCRLF();
    }
}

void TCibleExportTxtXML::ExporterTuple(TCorrespondanceExport& ACorresp) {
    const QString& racine = FElementRacine;
    // The record is built whole before it is written, so a field that throws leaves no half record
    // in the stream.
    QString enregistrement = u'<' + racine + QStringLiteral(" numero=\"") + QString::number(FNumeroData) +
                             QStringLiteral("\">") + FinLigneCRLF();
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString valeur;
    while (ACorresp.GetNextDonneeExport(*FOptionsFormat, champ, valeur)) {
        EcrireChamp(champ, valeur, enregistrement);
        valeur.clear();
    }
    enregistrement += QStringLiteral("</") + racine + u'>' + FinLigneCRLF();
    WriteLine(enregistrement);
    ++FNumeroData;
}

void TCibleExportTxtXML::FinaliserCible() {
    WriteLine(QStringLiteral("</TABLE>"));
}

// No source gives null, but a source of another kind is an error and throws.
TSourceImportTxt* TViewSourceImportTxt::SourceTxt() const {
    if (!FSource) return nullptr;
    auto* s = dynamic_cast<TSourceImportTxt*>(FSource);
    if (!s) throw EInvalidCast(SysConst_SInvalidCast);
    return s;
}

}  // namespace orv
