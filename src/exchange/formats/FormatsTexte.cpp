/*
 * Reads delimited text into import fields and writes export records as delimited text, fixed-width
 * columns or XML, to a stream or the clipboard. A source decodes its stream through a reader,
 * skips the ignored lines, then cuts one line per record and passes the values to the
 * correspondence. A target is initialised first, which prepares the field tree and writes what
 * comes before the records; each record then becomes text handed to a TEcrivainTexte, which
 * encodes it. The XML target also needs FinaliserCible after the last record. The clipboard
 * variants run the same code over a memory buffer.
 */
#include "exchange/formats/FormatsTexte.h"

#include "exchange/formats/PressePapiers.h"
#include "exchange/text/TexteDelimite.h"
#include "foundation/runtime/FonctionsChaines.h"

namespace orv {

TEncoding* EncodageDeFichier(TypeEncodageFichier AEncodage) {
    switch (AEncodage) {
        case TypeEncodageFichier::TEF_Utf8:
            return TEncoding::UTF8();
        case TypeEncodageFichier::TEF_Unicode:
            return TEncoding::Unicode();
        case TypeEncodageFichier::TEF_ANSI:
            return TEncoding::ANSI();
    }
    return TEncoding::Unicode();
}

// --- TEcrivainTexte ---

TEcrivainTexte::TEcrivainTexte(QIODevice* AStream, TEncoding* AEncoding)
    : FStream(AStream), FEncoding(AEncoding ? AEncoding : TEncoding::ANSI()) {
    // The encoding's mark goes only at the very start of the stream: a writer opened further on,
    // to append, must not put one in the middle of the text.
    if (FStream->pos() == 0) Ecrire(FEncoding->GetPreamble());
}

// An encoding without a mark gives empty bytes here, which is not an error. A partial write is
// one, so a full disk cannot pass for a finished file.
void TEcrivainTexte::Ecrire(const QByteArray& AOctets) {
    if (AOctets.isEmpty()) return;
    if (FStream->write(AOctets) != AOctets.size()) throw EWriteError(FormatsTexte_RS_EcritureImpossible);
}

void TEcrivainTexte::WriteLine(QStringView ALigne) {
    // The line and its end are encoded together from a buffer kept between lines, so that
    // a line costs one encoding and no copy of its own.
    FLigne.resize(0);
    FLigne.append(ALigne);
    FLigne.append(u"\r\n");
    Ecrire(FEncoding->GetBytes(FLigne));
}

void TEcrivainTexte::Write(QStringView ATexte) {
    Ecrire(FEncoding->GetBytes(ATexte));
}

// --- TSourceImportTxt ---

std::shared_ptr<const TTexteDecoupe> DecouperTexte(QIODevice& AStream, TEncoding* AEncodingSiPasBOM,
                                                   QChar ASeparateurChamps) {
    // The encoding and separator are stored with the result so that a source can tell how much of
    // it fits its own settings. Valeurs runs parallel to Lignes: entry n holds the values of line
    // n.
    auto r = std::make_shared<TTexteDecoupe>();
    TTextStreamReader lecteur(&AStream, AEncodingSiPasBOM);
    r->RaisonNonTexte = lecteur.RaisonNonTexte();
    r->Lignes = lecteur.AllLines();
    r->Octets = lecteur.OctetsDecodes();
    r->Encodage = AEncodingSiPasBOM;
    r->Separateur = ASeparateurChamps;
    r->Valeurs.reserve(size_t(r->Lignes.size()));
    for (const QString& l : std::as_const(r->Lignes))
        r->Valeurs.push_back(DecouperLigneDelimitee(l, ASeparateurChamps));
    return r;
}

TSourceImportTxt::TSourceImportTxt(QIODevice* AStream, QChar ASeparateurChamps, int ANbLignesIgnorees,
                                   TOptionsFormatImportExport* AOptionsFormat, TEncoding* AEncodingSiPasBOM,
                                   std::shared_ptr<const TTexteDecoupe> ADecoupe)
    : FReader(AStream, AEncodingSiPasBOM), FSeparateurChamps(ASeparateurChamps) {
    FOptionsFormat = AOptionsFormat;
    // The decoded lines depend on the fallback encoding alone, the cut values on the separator
    // too. Text cut ahead with ";" and imported with "," thus keeps its lines, but each is cut
    // again when imported.
    if (ADecoupe && ADecoupe->Encodage == AEncodingSiPasBOM) {
        FReader.AdopterDecodage(ADecoupe->Octets, ADecoupe->Lignes, ADecoupe->RaisonNonTexte);
        if (ADecoupe->Separateur == ASeparateurChamps) FDecoupe = std::move(ADecoupe);
    }
    // At least one line remains to read; an empty text skips nothing.
    FNbLignesIgnorees = std::max(0, std::min(ANbLignesIgnorees, FReader.GetNbLignes() - 1));
}

// Skips from where the reader stands, so callers rewind first. The constructor's limit keeps this
// inside the text: 5 ignored lines asked of a 3-line text become 2.
void TSourceImportTxt::SauterLignesIgnorees() {
    for (int i = 0; i < FNbLignesIgnorees; ++i) FReader.ReadLine();
}

void TSourceImportTxt::InitialiserSource() {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FReader.Rembobiner();
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FReader.GetNbLignes()));
        FProgression->SetValeur(0);
    }
    SauterLignesIgnorees();
    // Counts records, not lines: the ignored lines just skipped are left out.
    FCompteur = 0;
}

// Takes the column count from the first line not ignored and names the columns by position: three
// values give "1", "2" and "3". That line is consumed here, so InitialiserSource has to rewind
// before the import. Without a line or a value, the caller's correspondence is left as it was.
void TSourceImportTxt::InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorrespondance) {
    FReader.Rembobiner();
    SauterLignesIgnorees();
    if (FReader.Eof()) return;
    const QStringList valeurs = DecouperLigneDelimitee(FReader.ReadLine(), FSeparateurChamps);
    if (valeurs.isEmpty()) return;
    // An existing correspondence is emptied in place, so pointers to it held elsewhere stay valid.
    if (ACorrespondance)
        ACorrespondance->Vider();
    else
        ACorrespondance = std::make_unique<TCorrespondanceImport>(true);
    FChampSource.clear();
    FChampSource.reserve(valeurs.size());
    for (int i = 1; i <= valeurs.size(); ++i) FChampSource.append(QString::number(i));
    ACorrespondance->DefinirChampsSources(FChampSource);
}

bool TSourceImportTxt::ProchainTupleImport() {
    // -1 means no limit: only the end of the text then stops the import.
    if (FNombreTuple != -1 && FCompteur > FNombreTuple) return false;
    return !FReader.Eof();
}

void TSourceImportTxt::ImporterTuple(TCorrespondanceImport& ACorresp) {
    if (!ProchainTupleImport()) throw EExceptionImportExport(FormatsTexte_RS_ImportApresFin);
    // The destructor runs on every way out, an exception from a field included, so the counter and
    // the progress move on with the line.
    struct Suite {
        TSourceImportTxt& S;
        ~Suite() {
            // Whatever the fields said, the line is consumed.
            if (S.FProgression) S.FProgression->SetValeur(uint32_t(S.FReader.NumeroLigne()));
            ++S.FCompteur;
        }
    } suite{*this};
    // The values cut ahead hold only while the stream gives the bytes they were cut from.
    const int n = FReader.NumeroLigne();
    // n was read before this call moves the reader on, so it is the index, from 0, of this line.
    // The line is read even when its values were cut ahead, since the reader must advance.
    const QString ligne = FReader.ReadLine();
    // Addresses are compared, not contents: both arrays share one buffer as long as the reader
    // keeps the adopted bytes. FDecoupe holds that buffer, so its address cannot be reused for
    // other data.
    if (FDecoupe && FReader.OctetsDecodes().constData() == FDecoupe->Octets.constData() &&
        size_t(n) < FDecoupe->Valeurs.size())
        FValeurs = FDecoupe->Valeurs[size_t(n)];
    else
        FValeurs = DecouperLigneDelimitee(ligne, FSeparateurChamps);
    FStrLigneAJour = false;
    TOptionsFormatImportExport defaut;
    TOptionsFormatImportExport& options = FOptionsFormat ? *FOptionsFormat : defaut;
    // The columns found by InitialiserCorrespondance rule, not this line's length. With three
    // columns, a line of two values gives the third an empty text, and a fourth value is ignored.
    for (int i = 0; i < FChampSource.size() && i < ACorresp.NbChampsSources(); ++i)
        ACorresp.NotifierDonneeImport(FChampSource[i], options,
                                      i < FValeurs.size() ? FValeurs[i] : QString());
}

// Joined again from the cut values on first request after each record, so its quoting may differ
// from the file's own. The reference shows the next record's text once this is called again.
const QString& TSourceImportTxt::StrLigne() const {
    if (!FStrLigneAJour) {
        FStrLigne = JoindreLigneDelimitee(FValeurs, FSeparateurChamps);
        FStrLigneAJour = true;
    }
    return FStrLigne;
}

// Looks at the line the next ImporterTuple would read, without moving the reader; nullptr at the
// end of the text.
std::unique_ptr<QStringList> TSourceImportTxt::GetEntreeCourante() {
    const int n = FReader.NumeroLigne();
    if (n >= FReader.GetNbLignes()) return nullptr;
    return std::make_unique<QStringList>(DecouperLigneDelimitee(FReader.AllLines()[n], FSeparateurChamps));
}

// Moves the shared reader: it ends just after the ignored lines, wherever it stood before. The
// lines are copied uncut, in the destination's encoding and with its line ends.
void TSourceImportTxt::CopierLignesIgnorees(TEcrivainTexte& ADestStream) {
    FReader.Rembobiner();
    for (int i = 0; i < FNbLignesIgnorees; ++i) ADestStream.WriteLine(FReader.ReadLine());
}

TMemoireTexte::TMemoireTexte(const QByteArray& AOctets) : FMemory(std::make_unique<QBuffer>()) {
    // QBuffer ignores setData once it is open, so the bytes go in first. Opening leaves the
    // position at 0, where an export's writer puts its mark.
    FMemory->setData(AOctets);
    FMemory->open(QIODevice::ReadWrite);
}

namespace {

// Without a clipboard the text is empty. The bytes carry no added mark, which is why the source is
// given Unicode as its fallback encoding.
QByteArray TextePressePapiers() {
    Ref<IPressePapiers> pp = PressePapiers();
    const QString texte = pp ? pp->GetTexte() : QString();
    return TEncoding::Unicode()->GetBytes(texte);
}

}  // namespace

// Relies on TMemoireTexte being built before TSourceImportTxt, which receives its buffer. The
// clipboard is read once, here; later changes to it are not seen.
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

void TCibleExportTxt::InitialiserCible(TCorrespondanceExport& ACorresp) {
    // Needed even without a header line, as the records are read from this tree. FOptionsFormat
    // must not be null: unlike the source, the target has no default options.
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
    ExporterValeurs(ValeursTuple(ACorresp, *FOptionsFormat));
}

void TCibleExportTxt::ExporterValeurs(const TValeursTupleExport& AValeurs) {
    QStringList valeurs;
    valeurs.reserve(qsizetype(AValeurs.size()));
    for (const auto& v : AValeurs) valeurs.append(v.second);
    // A value holding a line break is quoted, so that reading the file back keeps the
    // record on one line (the reader never spans lines).
    FWriter->WriteLine(JoindreLigneDelimitee(valeurs, FSeparateurChamps, true));
}

// The buffer is empty and at position 0, so the writer begins it with the encoding's mark, which
// the destructor drops.
TCibleExportClipBoard::TCibleExportClipBoard(TOptionsFormatImportExport* AOptionsFormat)
    : TMemoireTexte(QByteArray()),
      TCibleExportTxt(FMemory.get(), TEncoding::Unicode(), u'\t', AOptionsFormat) {
    FAvecEntete = true;
}

// The clipboard receives the text only when the target is destroyed. FMemory is still alive then,
// since bases are destroyed after this body. The limit on the 2 bytes dropped keeps the slice
// inside a shorter buffer.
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

// Cutting comes first, so a long value cannot push the following columns: "Dupont" at width 4
// becomes "Dupo". A width of 0 or less removes the column.
QString TCibleExportTxtColonnesFixes::Cellule(const QString& ATexte, int ALargeur) {
    if (ALargeur <= 0) return {};
    return CompleterAvecEspaces(QStringView(ATexte).left(ALargeur), ALargeur);
}

int TCibleExportTxtColonnesFixes::Largeur(const TListeViewImportExportChampsComplet& ATable,
                                          const TChampImportExport* AChamp) {
    // A field outside the width table and without a listed composite gets no column.
    for (const TChampImportExport* c = AChamp; c; c = c->PereComposite()) {
        const QString path = c->GetPath();
        for (const auto& d : ATable)
            if (d.NomRef == path) return d.TailleFixe;
        // Only the field and its direct composite are tried. A sub-field missing from the table
        // takes the width of its parent, never that of a composite further up.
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
    // Widths come from the same lookup as in ExporterValeurs, which keeps titles above their
    // values. A column name without a field gets width 0 and is left out.
    while (ACorresp.GetNextNomColonne(champ, nom))
        ligne += Cellule(nom, champ ? Largeur(FTableLongueur, champ) : 0);
    FWriter->WriteLine(ligne);
}

void TCibleExportTxtColonnesFixes::ExporterTuple(TCorrespondanceExport& ACorresp) {
    ExporterValeurs(ValeursTuple(ACorresp, *FOptionsFormat));
}

void TCibleExportTxtColonnesFixes::ExporterValeurs(const TValeursTupleExport& AValeurs) {
    QString ligne;
    // Cells follow each other with no separator, so the reader of the file finds a column by its
    // offset alone.
    for (const auto& [champ, valeur] : AValeurs) ligne += Cellule(valeur, Largeur(FTableLongueur, champ));
    FWriter->WriteLine(ligne);
}

// --- TCibleExportTxtXML ---

TCibleExportTxtXML::TCibleExportTxtXML(QIODevice* AStream, TEncoding* AEncoding,
                                       TOptionsFormatImportExport* AOptionsFormat)
    : FWriter(std::make_unique<TEcrivainTexte>(AStream, AEncoding)), FOptionsFormat(AOptionsFormat) {}

// "Tel (1)" gives "Tel_1", "2e nom" gives "_2e_nom" and "a/b" gives "a_b". Different names may end
// up the same, as "a b" also gives "a_b"; an empty name stays empty.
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
    QString r;
    AjouterEchappe(r, ATexte);
    return r;
}

void TCibleExportTxtXML::AjouterEchappe(QString& ADest, QStringView ATexte) {
    // debut marks the start of the text not yet copied, so plain runs are appended whole: "a<b" is
    // added as "a", "&lt;" and "b". Quotes stay as they are, which element text allows.
    qsizetype debut = 0;
    for (qsizetype i = 0; i < ATexte.size(); ++i) {
        const char16_t c = ATexte[i].unicode();
        if (c != u'&' && c != u'<' && c != u'>') continue;
        ADest.append(ATexte.mid(debut, i - debut));
        ADest.append(c == u'&' ? u"&amp;" : c == u'<' ? u"&lt;" : u"&gt;");
        debut = i + 1;
    }
    ADest.append(ATexte.mid(debut));
}

void TCibleExportTxtXML::Ecrire(QStringView AEnregistrement) {
    if (!FAnsiLatin1) {
        FWriter->Write(AEnregistrement);
        return;
    }
    // The declaration says ISO-8859-1: a character that code page lacks is written as a
    // character reference, so that a reader trusting the declaration reads it back.
    qsizetype i = 0;
    while (i < AEnregistrement.size() && AEnregistrement[i].unicode() <= 0xFF) ++i;
    // Usual case: every character fits, and the text is written without a copy.
    if (i == AEnregistrement.size()) {
        FWriter->Write(AEnregistrement);
        return;
    }
    FAnsi.resize(0);
    FAnsi.append(AEnregistrement.left(i));
    for (; i < AEnregistrement.size(); ++i) {
        const QChar c = AEnregistrement[i];
        if (c.unicode() <= 0xFF) {
            FAnsi += c;
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair is one character and must give one reference: D83D DE00 becomes
        // "&#128512;". The increment consumes the second half.
        if (c.isHighSurrogate() && i + 1 < AEnregistrement.size() && AEnregistrement[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, AEnregistrement[++i]);
        // Added after the values were escaped; done earlier, this "&" would itself have become
        // "&amp;".
        FAnsi += u"&#";
        FAnsi += QString::number(uint32_t(code));
        FAnsi += u';';
    }
    FWriter->Write(FAnsi);
}

void TCibleExportTxtXML::InitialiserCible(TCorrespondanceExport& ACorresp) {
    ACorresp.InitialiserArbre(*FOptionsFormat);
    const int cp = FWriter->Encoding()->CodePage();
    const QString encodage = cp == CP_UTF16LE        ? QStringLiteral("UTF-16")
                             : cp == CP_WINDOWS_1252 ? QStringLiteral("ISO-8859-1")
                                                     : QStringLiteral("UTF-8");
    // Set before the first Ecrire below, which reads it to decide whether characters need
    // references.
    FAnsiLatin1 = cp == CP_WINDOWS_1252;
    FNomRacine = ACorresp.NomRacine();
    FElementRacine = NomElement(FNomRacine);
    // The names are kept by field address, so those of an earlier export must not survive into
    // this one.
    FNomsElements.clear();
    FProchainNom = 0;
    QString racine = FNomRacine;
    racine.replace(u' ', u'_');
    Ecrire(QStringLiteral("<?xml version=\"1.0\" encoding=\"") + encodage +
           QStringLiteral("\" standalone=\"yes\"?>") + QStringLiteral("<TABLE nom=\"") + racine +
           QStringLiteral("\">\r\n"));
}

const QString& TCibleExportTxtXML::NomElementChamp(const TChampExport* AChamp) {
    const size_t n = FNomsElements.size();
    for (size_t k = 0; k < n; ++k) {
        // The search starts just after the last field found. Fields come in the same order for
        // each record, so the first try usually succeeds: with 3 names, after index 2 the start is
        // 3 % 3 = 0. An empty list never reaches the modulo.
        const size_t i = (FProchainNom + k) % n;
        if (FNomsElements[i].first == AChamp) {
            FProchainNom = i + 1;
            return FNomsElements[i].second;
        }
    }
    FNomsElements.emplace_back(AChamp, NomElement(AChamp->GetNomColonne()));
    FProchainNom = n + 1;
    return FNomsElements.back().second;
}

// Appends one element to the record. A composite ignores AValeur and calls this method again for
// each sub-field, to any depth; a simple field gives its escaped text, or a self-closing tag when
// empty.
void TCibleExportTxtXML::EcrireChamp(TChampExport* AChamp, const QString& AValeur, QString& AEnregistrement) {
    // The name is copied (shared, no allocation): looking the sub-fields up may grow the
    // list the reference points into.
    const QString n = NomElementChamp(AChamp);
    if (AChamp->EstComposite()) {
        AEnregistrement += u'<';
        AEnregistrement += n;
        AEnregistrement += u">\r\n";
        QString v;
        for (TChampImportExport* s : AChamp->GetListeSousChamps()) {
            // Unchecked cast: the sub-fields of an export field must themselves be export fields.
            auto* sous = static_cast<TChampExport*>(s);
            v.clear();
            sous->GetAs(v, *FOptionsFormat);
            EcrireChamp(sous, v, AEnregistrement);
        }
        AEnregistrement += u"</";
        AEnregistrement += n;
        AEnregistrement += u">\r\n";
    } else if (!AValeur.isEmpty()) {
        AEnregistrement += u'<';
        AEnregistrement += n;
        AEnregistrement += u'>';
        AjouterEchappe(AEnregistrement, AValeur);
        AEnregistrement += u"</";
        AEnregistrement += n;
        AEnregistrement += u">\r\n";
    } else {
        AEnregistrement += u'<';
        AEnregistrement += n;
        AEnregistrement += u"/>\r\n";
    }
}

// The whole record is built in a buffer kept between records, then written in one call. An
// exception while a field is read therefore leaves no half record in the output, and the number is
// not used up.
void TCibleExportTxtXML::ExporterTuple(TCorrespondanceExport& ACorresp) {
    QString& e = FEnregistrement;
    e.resize(0);
    e += u'<';
    e += FElementRacine;
    e += u" numero=\"";
    e += QString::number(FNumeroData);
    e += u"\">\r\n";
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString valeur;
    while (ACorresp.GetNextDonneeExport(*FOptionsFormat, champ, valeur)) {
        EcrireChamp(champ, valeur, e);
        valeur.clear();
    }
    // The record's end tag, then the empty line that parts records.
    e += u"</";
    e += FElementRacine;
    e += u">\r\n\r\n";
    Ecrire(e);
    ++FNumeroData;
}

// Closes the TABLE element opened by InitialiserCible, so it is called once, after the last
// record.
void TCibleExportTxtXML::FinaliserCible() {
    Ecrire(u"</TABLE>\r\n");
}

TSourceImportTxt* TViewSourceImportTxt::SourceTxt() const {
    if (!FSource) return nullptr;
    // No source gives nullptr, but a source of another kind raises EInvalidCast, so callers can
    // tell the two cases apart.
    auto* s = dynamic_cast<TSourceImportTxt*>(FSource);
    if (!s) throw EInvalidCast(SysConst_SInvalidCast);
    return s;
}

}  // namespace orv
