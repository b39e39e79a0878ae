/*
 * Builds the text of an e-mail as a tree of MIME sections and writes it into one string. A mail
 * starts as a mixed part holding a related part holding the HTML body, and attachments join the
 * outer part. Ecrire walks that tree, sends its header lines through EcrireEntete, which encodes
 * and folds them, and puts boundaries between sections; a part set to reduce vanishes when it
 * holds a single section. Recipients, title, date and identifier must be set before
 * EntetesEtContenu is called, and the backup copy is made last because it overwrites them.
 */
#include "messaging/Mime.h"

#include <QBuffer>
#include <QDateTime>
#include <QTimeZone>
#include <cstring>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "platform/CodePage.h"
#include "platform/Crypto.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

const QString cCrLf = QStringLiteral("\r\n");

// Header values come from users and peers: a line end inside one would add headers.
void VerifierEntete(const QString& ALigne) {
    // The exception carries the refused line. The test has to come before folding, since folding
    // itself puts CR LF inside a header; AjouterEntete and EntetesEtContenu both call it on the
    // unfolded text.
    for (QChar c : ALigne)
        if (c == u'\r' || c == u'\n' || c == u'\0') throw Exception(Mime_RS_EnteteInterdite, {ALigne});
}

bool EstBlanc(QChar c) {
    return c == u' ' || c == u'\t';
}

// The characters an encoded word may hold as they are, even within a display name. "=", "?", "_"
// and the blank are left out because they have a meaning of their own in the Q form, so
// EncoderMotQ writes them in hexadecimal.
bool EstSurDansMotQ(char c) {
    return c == '!' || c == '*' || c == '+' || c == '-' || c == '/' || (c >= '0' && c <= '9') ||
           (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Cuts every code unit below 33 at both ends, so line ends and control characters go with the
// blanks. The result is a view into the argument, whose text must outlive it.
QStringView SansBlancsAutour(QStringView s) {
    qsizetype debut = 0, fin = s.size();
    while (debut < fin && s[debut].unicode() < 33) ++debut;
    while (fin > debut && s[fin - 1].unicode() < 33) --fin;
    return s.mid(debut, fin - debut);
}

// With these three signs gone from the parts, the quotes and angle brackets that
// FormerAdresseEMail adds are the only ones in its result, and AdressesDestinataires can find the
// address between them.
QString NeutraliserCaracteresAdresse(QString s) {
    for (QChar& c : s)
        if (c == u'"' || c == u'<' || c == u'>') c = u'_';
    return s;
}

// "TO: a," then a tab and each further recipient, "," after all but the last.
void AjouterEnteteAdresses(QStringList& AEntetes, const QString& ANom, const QStringList& AAdresses) {
    // An empty list adds nothing, so no header without a value is written. For three recipients
    // the entries are "TO: a,", "\tb," and "\tc"; Ecrire recognises the leading tab as the
    // continuation of an address header.
    for (qsizetype i = 0; i < AAdresses.size(); ++i) {
        QString ligne = i == 0 ? ANom + u": "_s : QStringLiteral("\t");
        ligne += AAdresses[i];
        if (i + 1 < AAdresses.size()) ligne += u',';
        AEntetes << ligne;
    }
}

// Keys are lower case and have no dot. An extension that is not here gets the general binary type
// from TypeMimeDeExtension.
const std::pair<const char16_t*, const char16_t*> cTypesMime[] = {
    {u"txt", u"text/plain"},
    {u"htm", u"text/html"},
    {u"html", u"text/html"},
    {u"css", u"text/css"},
    {u"png", u"image/png"},
    {u"gif", u"image/gif"},
    {u"jpg", u"image/jpeg"},
    {u"jpeg", u"image/jpeg"},
    {u"bmp", u"image/bmp"},
    {u"tif", u"image/tiff"},
    {u"bz2", u"application/x-bzip"},
    {u"gz", u"application/x-gzip"},
    {u"tar", u"application/x-tar"},
    {u"zip", u"application/zip"},
    {u"aif", u"audio/aiff"},
    {u"aiff", u"audio/aiff"},
    {u"mid", u"audio/mid"},
    {u"midi", u"audio/mid"},
    {u"mp3", u"audio/mpeg"},
    {u"ogg", u"audio/ogg"},
    {u"wav", u"audio/wav"},
    {u"wma", u"audio/x-ms-wma"},
    {u"asf", u"video/x-ms-asf"},
    {u"asx", u"video/x-ms-asf"},
    {u"avi", u"video/avi"},
    {u"mpg", u"video/mpeg"},
    {u"mpeg", u"video/mpeg"},
    {u"wmv", u"video/x-ms-wmv"},
    {u"wmx", u"video/x-ms-wmx"},
    {u"xml", u"text/xml"},
    {u"xsl", u"text/xsl"},
    {u"doc", u"application/msword"},
    {u"rtf", u"application/msword"},
    {u"xls", u"application/excel"},
    {u"pps", u"application/vnd.ms-powerpoint"},
    {u"ppt", u"application/vnd.ms-powerpoint"},
    {u"pdf", u"application/pdf"},
    {u"ai", u"application/postscript"},
    {u"eps", u"application/postscript"},
    {u"psd", u"image/psd"},
    {u"swf", u"application/x-shockwave-flash"},
    {u"ra", u"audio/vnd.rn-realaudio"},
    {u"ram", u"audio/x-pn-realaudio"},
    {u"rm", u"application/vnd.rn-realmedia"},
    {u"rv", u"video/vnd.rn-realvideo"},
    {u"exe", u"application/x-msdownload"},
};

// HTML 4.01's character entities but the four the SGML set already holds.
const std::pair<uint32_t, const char16_t*> cEntitesHtml[] = {
    {160, u"nbsp"},    {161, u"iexcl"},   {162, u"cent"},     {163, u"pound"},    {164, u"curren"},
    {165, u"yen"},     {166, u"brvbar"},  {167, u"sect"},     {168, u"uml"},      {169, u"copy"},
    {170, u"ordf"},    {171, u"laquo"},   {172, u"not"},      {173, u"shy"},      {174, u"reg"},
    {175, u"macr"},    {176, u"deg"},     {177, u"plusmn"},   {178, u"sup2"},     {179, u"sup3"},
    {180, u"acute"},   {181, u"micro"},   {182, u"para"},     {183, u"middot"},   {184, u"cedil"},
    {185, u"sup1"},    {186, u"ordm"},    {187, u"raquo"},    {188, u"frac14"},   {189, u"frac12"},
    {190, u"frac34"},  {191, u"iquest"},  {192, u"Agrave"},   {193, u"Aacute"},   {194, u"Acirc"},
    {195, u"Atilde"},  {196, u"Auml"},    {197, u"Aring"},    {198, u"AElig"},    {199, u"Ccedil"},
    {200, u"Egrave"},  {201, u"Eacute"},  {202, u"Ecirc"},    {203, u"Euml"},     {204, u"Igrave"},
    {205, u"Iacute"},  {206, u"Icirc"},   {207, u"Iuml"},     {208, u"ETH"},      {209, u"Ntilde"},
    {210, u"Ograve"},  {211, u"Oacute"},  {212, u"Ocirc"},    {213, u"Otilde"},   {214, u"Ouml"},
    {215, u"times"},   {216, u"Oslash"},  {217, u"Ugrave"},   {218, u"Uacute"},   {219, u"Ucirc"},
    {220, u"Uuml"},    {221, u"Yacute"},  {222, u"THORN"},    {223, u"szlig"},    {224, u"agrave"},
    {225, u"aacute"},  {226, u"acirc"},   {227, u"atilde"},   {228, u"auml"},     {229, u"aring"},
    {230, u"aelig"},   {231, u"ccedil"},  {232, u"egrave"},   {233, u"eacute"},   {234, u"ecirc"},
    {235, u"euml"},    {236, u"igrave"},  {237, u"iacute"},   {238, u"icirc"},    {239, u"iuml"},
    {240, u"eth"},     {241, u"ntilde"},  {242, u"ograve"},   {243, u"oacute"},   {244, u"ocirc"},
    {245, u"otilde"},  {246, u"ouml"},    {247, u"divide"},   {248, u"oslash"},   {249, u"ugrave"},
    {250, u"uacute"},  {251, u"ucirc"},   {252, u"uuml"},     {253, u"yacute"},   {254, u"thorn"},
    {255, u"yuml"},    {338, u"OElig"},   {339, u"oelig"},    {352, u"Scaron"},   {353, u"scaron"},
    {376, u"Yuml"},    {402, u"fnof"},    {710, u"circ"},     {732, u"tilde"},    {913, u"Alpha"},
    {914, u"Beta"},    {915, u"Gamma"},   {916, u"Delta"},    {917, u"Epsilon"},  {918, u"Zeta"},
    {919, u"Eta"},     {920, u"Theta"},   {921, u"Iota"},     {922, u"Kappa"},    {923, u"Lambda"},
    {924, u"Mu"},      {925, u"Nu"},      {926, u"Xi"},       {927, u"Omicron"},  {928, u"Pi"},
    {929, u"Rho"},     {931, u"Sigma"},   {932, u"Tau"},      {933, u"Upsilon"},  {934, u"Phi"},
    {935, u"Chi"},     {936, u"Psi"},     {937, u"Omega"},    {945, u"alpha"},    {946, u"beta"},
    {947, u"gamma"},   {948, u"delta"},   {949, u"epsilon"},  {950, u"zeta"},     {951, u"eta"},
    {952, u"theta"},   {953, u"iota"},    {954, u"kappa"},    {955, u"lambda"},   {956, u"mu"},
    {957, u"nu"},      {958, u"xi"},      {959, u"omicron"},  {960, u"pi"},       {961, u"rho"},
    {962, u"sigmaf"},  {963, u"sigma"},   {964, u"tau"},      {965, u"upsilon"},  {966, u"phi"},
    {967, u"chi"},     {968, u"psi"},     {969, u"omega"},    {977, u"thetasym"}, {978, u"upsih"},
    {982, u"piv"},     {8194, u"ensp"},   {8195, u"emsp"},    {8201, u"thinsp"},  {8204, u"zwnj"},
    {8205, u"zwj"},    {8206, u"lrm"},    {8207, u"rlm"},     {8211, u"ndash"},   {8212, u"mdash"},
    {8216, u"lsquo"},  {8217, u"rsquo"},  {8218, u"sbquo"},   {8220, u"ldquo"},   {8221, u"rdquo"},
    {8222, u"bdquo"},  {8224, u"dagger"}, {8225, u"Dagger"},  {8226, u"bull"},    {8230, u"hellip"},
    {8240, u"permil"}, {8242, u"prime"},  {8243, u"Prime"},   {8249, u"lsaquo"},  {8250, u"rsaquo"},
    {8254, u"oline"},  {8260, u"frasl"},  {8364, u"euro"},    {8465, u"image"},   {8472, u"weierp"},
    {8476, u"real"},   {8482, u"trade"},  {8501, u"alefsym"}, {8592, u"larr"},    {8593, u"uarr"},
    {8594, u"rarr"},   {8595, u"darr"},   {8596, u"harr"},    {8629, u"crarr"},   {8656, u"lArr"},
    {8657, u"uArr"},   {8658, u"rArr"},   {8659, u"dArr"},    {8660, u"hArr"},    {8704, u"forall"},
    {8706, u"part"},   {8707, u"exist"},  {8709, u"empty"},   {8711, u"nabla"},   {8712, u"isin"},
    {8713, u"notin"},  {8715, u"ni"},     {8719, u"prod"},    {8721, u"sum"},     {8722, u"minus"},
    {8727, u"lowast"}, {8730, u"radic"},  {8733, u"prop"},    {8734, u"infin"},   {8736, u"ang"},
    {8743, u"and"},    {8744, u"or"},     {8745, u"cap"},     {8746, u"cup"},     {8747, u"int"},
    {8756, u"there4"}, {8764, u"sim"},    {8773, u"cong"},    {8776, u"asymp"},   {8800, u"ne"},
    {8801, u"equiv"},  {8804, u"le"},     {8805, u"ge"},      {8834, u"sub"},     {8835, u"sup"},
    {8836, u"nsub"},   {8838, u"sube"},   {8839, u"supe"},    {8853, u"oplus"},   {8855, u"otimes"},
    {8869, u"perp"},   {8901, u"sdot"},   {8968, u"lceil"},   {8969, u"rceil"},   {8970, u"lfloor"},
    {8971, u"rfloor"}, {9001, u"lang"},   {9002, u"rang"},    {9674, u"loz"},     {9824, u"spades"},
    {9827, u"clubs"},  {9829, u"hearts"}, {9830, u"diams"},
};

}  // namespace

// --- TObjetMime

TObjetMime::TObjetMime(const QString& ATypeMedia, const QString& ACodage) {
    // Both lines pass through AjouterEntete and so are checked for line ends. A multipart
    // container is created with an empty ACodage and then has no transfer encoding header.
    AjouterEntete(u"Content-Type: "_s + ATypeMedia);
    if (!ACodage.isEmpty()) AjouterEntete(u"Content-Transfer-Encoding: "_s + ACodage);
}

void TObjetMime::AjouterEntete(const QString& AEntete) {
    VerifierEntete(AEntete);
    FEntetes << AEntete;
}

TObjetMime* TObjetMime::AjouterSection(const QString& ATypeMedia, const QString& ACodage) {
    // The section belongs to this object. It is held through a pointer, so the address returned
    // stays good when more sections are added, and ends with the parent.
    FSections.push_back(std::make_unique<TObjetMime>(ATypeMedia, ACodage));
    return FSections.back().get();
}

TObjetMime* TObjetMime::Section(int AIndice) const {
    // The sign is tested first, so the conversion to size_t below never sees a negative index.
    if (AIndice < 0 || AIndice >= NombreSections()) throw ERangeError(SysConst_SRangeError);
    return FSections[size_t(AIndice)].get();
}

// The whole tree is written into this single string. Reserving first spares repeated regrowth,
// which matters with large attachments; AConteneur is true for the outermost message only.
QString TObjetMime::EnChaine(const QStringList& AEntetesSuplementaires, bool AConteneur) const {
    QString r;
    r.reserve(TailleEstimee(AEntetesSuplementaires));
    Ecrire(r, AEntetesSuplementaires, AConteneur);
    return r;
}

// The result only sizes a reservation: a figure that is too low costs a reallocation, not a wrong
// message. It must still follow what Ecrire writes if that changes.
qsizetype TObjetMime::TailleEstimee(const QStringList& AEntetesSuplementaires) const {
    // Encoded words make a header at most about four times longer, folding adds a little.
    qsizetype n = 128;
    for (const QStringList* liste : {&FEntetes, &AEntetesSuplementaires})
        for (const QString& entete : *liste) n += 4 * entete.size() + 16;
    if (FEnBase64) {
        // Three bytes give four characters, rounded up, and every 76 characters take a CR LF. 100
        // bytes give 136 characters and two line ends, 140 in all.
        const qsizetype b64 = (FOctets.size() + 2) / 3 * 4;
        n += b64 + 2 * (b64 / 76 + 1);
    } else {
        n += FContenu.size();
    }
    // A delimiter takes six characters around the separator; the closing one, with eight, comes
    // out of the fixed margin above.
    for (const auto& section : FSections) n += section->TailleEstimee({}) + FSeparateur.size() + 8;
    return n;
}

// For binary content this builds the full encoded text at every call, which is why Ecrire goes
// through AjouterBase64 instead.
QString TObjetMime::Contenu() const {
    return FEnBase64 ? QString::fromLatin1(EncoderEnBase64(FOctets)) : FContenu;
}

namespace {

// The bytes in base64 lines of 76 characters, each followed by CR LF, written straight
// into the text's own storage a block at a time: no whole encoded copy is ever made.
void AjouterBase64(QString& r, QByteArrayView AOctets) {
    // A block is a multiple of 57 bytes, hence of 3: no padding appears before the very last
    // block, and every block starts on a new line of 76 characters.
    constexpr qsizetype cOctetsParLigne = 57, cOctetsParBloc = cOctetsParLigne * 1024;
    const qsizetype lignes = (AOctets.size() + cOctetsParLigne - 1) / cOctetsParLigne;
    const qsizetype debut = r.size();
    // The size is exact, since the loop below writes through a bare pointer: 100 bytes need 136
    // characters plus two line ends, 140. A change to the line length or line ends must be made
    // here as well.
    r.resize(debut + (AOctets.size() + 2) / 3 * 4 + 2 * lignes);
    // Taken after the resize, which may move the text's storage.
    char16_t* o = reinterpret_cast<char16_t*>(r.data()) + debut;
    QByteArray bloc(cOctetsParBloc / 3 * 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < AOctets.size(); i += cOctetsParBloc) {
        const size_t n = platform::EncoderBase64(
            AOctets.data() + i, size_t(std::min(cOctetsParBloc, AOctets.size() - i)), bloc.data());
        const uchar* b = reinterpret_cast<const uchar*>(bloc.constData());
        for (size_t k = 0; k < n; k += 76) {
            // Only the last line of the last block can be shorter than 76; it gets its CR LF like
            // the others.
            const size_t m = std::min<size_t>(76, n - k);
            // Base64 is plain ASCII, so widening each byte gives the right UTF-16 unit without a
            // conversion.
            for (size_t j = 0; j < m; ++j) o[j] = b[k + j];
            o += m;
            *o++ = u'\r';
            *o++ = u'\n';
        }
    }
}

}  // namespace

void TObjetMime::Ecrire(QString& r, const QStringList& AEntetesSuplementaires, bool AConteneur) const {
    // The container disappears with its own headers and delimiters, and its only section takes
    // over the mail's headers and the AConteneur flag. A mail without attachments goes through
    // this twice, from mixed to related to HTML, and leaves as a simple text/html message.
    if (FSections.size() == 1 && FReduireSiUneSeuleSection) {
        FSections.front()->Ecrire(r, AEntetesSuplementaires, AConteneur);
        return;
    }
    if (AConteneur) r += u"MIME-Version: 1.0\r\n"_s;
    // A line that starts with a blank goes on the header before it (a further recipient).
    bool adresses = false;
    for (const QStringList* liste : {&FEntetes, &AEntetesSuplementaires})
        for (const QString& entete : *liste) {
            // The flag outlives the turn of the loop: "TO: a," sets it, "\tb" keeps it, and a
            // following "Subject:" clears it. The order of the header entries therefore matters.
            if (!entete.isEmpty() && !EstBlanc(entete[0])) adresses = EstEnteteAdresses(entete);
            r += EcrireEntete(entete, adresses) + cCrLf;
        }
    if (FSections.empty() && FEnBase64) {
        // As a text body would be: its lines between two line ends, none added after the last.
        r += cCrLf;
        AjouterBase64(r, FOctets);
        // AjouterBase64 writes nothing for no bytes, so the line end closing the body is added
        // here, as an empty text body has it.
        if (FOctets.isEmpty()) r += cCrLf;
        return;
    }
    if (FSections.empty()) {
        // Blank lines and blanks around the text are dropped, so the body starts right after the
        // empty line and ends with exactly one line end.
        const QStringView contenu = SansBlancsAutour(FContenu);
        r.reserve(r.size() + contenu.size() + 4);
        r += cCrLf;
        r += contenu;
        r += cCrLf;
        return;
    }
    // Text meant for readers that don't know MIME. A nested container writes none; the line end
    // that begins its first delimiter then makes the empty line after its headers.
    if (AConteneur) r += u"\r\nThis is a multi-part message in MIME format.\r\n"_s;
    for (const auto& section : FSections) {
        r += u"\r\n--"_s + FSeparateur + cCrLf;
        // The mail's headers and MIME-Version belong to the outermost level only, hence the empty
        // list and false.
        section->Ecrire(r, {}, false);
    }
    r += u"\r\n--"_s + FSeparateur + u"--\r\n"_s;
}

QByteArray TObjetMime::EncoderEnBase64(QByteArrayView AOctets) {
    // 57 bytes make one line of 76 characters.
    constexpr qsizetype cOctetsParLigne = 57;
    const qsizetype lignes = (AOctets.size() + cOctetsParLigne - 1) / cOctetsParLigne;
    // The raw-data wrapper avoids copying the bytes; it reads the caller's storage, which stays
    // alive during the call.
    const QByteArray b64 = QByteArray::fromRawData(AOctets.data(), AOctets.size()).toBase64();
    QByteArray r;
    r.reserve(b64.size() + 2 * lignes);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        r.append(b64.constData() + i, std::min<qsizetype>(76, b64.size() - i));
        // A full line gets its line end even when it is the last, a shorter last line gets none:
        // 57 bytes give 76 characters and CR LF, 58 bytes give that and 4 more characters.
        // AjouterBase64 ends every line instead.
        if (b64.size() - i >= 76) r.append("\r\n", 2);
    }
    return r;
}

QString TObjetMime::EncoderEnBase64(QIODevice& AFlux) {
    // Encoding covers the whole device whatever its position was, so it must support seeking; it
    // is left at its end.
    AFlux.seek(0);
    return QString::fromLatin1(EncoderEnBase64(AFlux.readAll()));
}

// --- header lines

QStringList PlierEntete(const QString& ALigne) {
    // Cuts after every ";" that ends a parameter and turns the blank that followed into a tab, the
    // mark of a continuation line. "Content-Type: a/b; x=1; y=2" gives "Content-Type: a/b;",
    // "\tx=1;" and "\ty=2".
    QStringList lignes;
    QString reste = ALigne;
    qsizetype depuis = 0;
    for (;;) {
        const qsizetype p = reste.indexOf(u"; ", depuis);
        if (p < 0) break;
        // "a ; b" keeps its blank before the ";": that ";" is text, not a parameter's end.
        if (p >= 2 && reste[p - 1] == u' ') {
            // Search resumes past this ";" without cutting, otherwise the same one would be found
            // forever.
            depuis = p + 2;
            continue;
        }
        lignes << reste.left(p + 1);
        reste = u'\t' + reste.mid(p + 2);
        depuis = 0;
    }
    lignes << reste;
    return lignes;
}

QString EncoderMotQ(QStringView ATexte) {
    static constexpr char cHexa[] = "0123456789ABCDEF";
    // The text is encoded byte by byte in UTF-8: "é" is the bytes C3 A9 and becomes "=C3=A9", a
    // blank becomes "=20". The reservation covers the worst case of three characters for each
    // byte.
    const QByteArray utf8 = ATexte.toUtf8();
    QString r;
    r.reserve(utf8.size() * 3);
    for (char c : utf8) {
        if (EstSurDansMotQ(c)) {
            r += QChar::fromLatin1(c);
        } else {
            // Plain char may be signed; a byte above 127 would then give a negative index into the
            // hexadecimal digits.
            const auto o = static_cast<unsigned char>(c);
            r += u'=';
            r += QChar::fromLatin1(cHexa[o >> 4]);
            r += QChar::fromLatin1(cHexa[o & 15]);
        }
    }
    return r;
}

namespace {

constexpr qsizetype cLongueurLigne = 78;      // a header line, its line end left out
constexpr qsizetype cLongueurMotEncode = 75;  // one encoded word, delimiters included
const QString cDebutMot = QStringLiteral("=?utf-8?Q?");
// Ten characters open the word and two close it, so at most 63 are left for the text of a word of
// 75.
constexpr qsizetype cCadreMot = 12;  // "=?utf-8?Q?" and "?="

// The two headers whose value is a list of parameters, which EcrireEntete may fold at "; ".
bool EstEnteteParametres(QStringView ANom) {
    return ANom.compare(u"Content-Type", Qt::CaseInsensitive) == 0 ||
           ANom.compare(u"Content-Disposition", Qt::CaseInsensitive) == 0;
}

QStringView NomEntete(QStringView ALigne) {
    // A line without a colon has an empty name, which matches no known header.
    const qsizetype p = ALigne.indexOf(u':');
    return p < 0 ? QStringView() : ALigne.left(p).trimmed();
}

// A word that may stand plain in a display name: letters, digits and the few signs an
// atom holds.
bool EstAtome(QStringView AMot) {
    // Letters of any script pass here, so callers test for non-ASCII text separately. A dot, a
    // comma or a quote makes the word no atom.
    for (QChar c : AMot)
        if (!c.isLetterOrNumber() && !QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(c)) return false;
    return true;
}

// The value in address form: a quoted display name that must be encoded loses its quotes,
// since a reader decodes no encoded word inside quotes and would show the quotes of one.
// AForce marks the characters of such names: their words that are no plain atom (a comma,
// a dot) are encoded too, so that the name stays one phrase.
QString NomsSansGuillemets(QStringView AValeur, std::vector<bool>& AForce) {
    QString r;
    // AForce keeps exactly one entry for every character put in the result; each branch below must
    // add to both together.
    AForce.clear();
    for (qsizetype i = 0; i < AValeur.size();) {
        if (AValeur[i] != u'"') {
            r += AValeur[i++];
            AForce.push_back(false);
            continue;
        }
        QString nom;
        qsizetype j = i + 1;
        for (; j < AValeur.size() && AValeur[j] != u'"'; ++j) {
            // A backslash is dropped and the character after it kept, so an escaped quote doesn't
            // end the name.
            if (AValeur[j] == u'\\' && j + 1 < AValeur.size()) ++j;
            nom += AValeur[j];
        }
        // Only a closed name with non-ASCII characters is unwrapped. In "Vente, Été" the word
        // "Vente," is ASCII, but its flag gets it encoded too; left plain and without quotes, its
        // comma would separate two addresses.
        if (j < AValeur.size() && ContientNonAscii(nom)) {
            r += nom;
            AForce.insert(AForce.end(), size_t(nom.size()), true);
        } else {
            // The name is copied with its quotes and escapes untouched. The bound covers a quote
            // that is never closed: the copy then runs to the end of the value.
            const qsizetype fin = std::min(j + 1, AValeur.size());
            r += AValeur.mid(i, fin - i);
            AForce.insert(AForce.end(), size_t(fin - i), false);
            j = fin - 1;
        }
        i = j + 1;
    }
    return r;
}

// The Q form of each character of ATexte, one entry per code point: an encoded word is
// cut only between them, never inside a character's bytes.
QStringList MorceauxQ(QStringView ATexte) {
    QStringList r;
    for (qsizetype i = 0; i < ATexte.size();) {
        // A surrogate pair is two units but one character, and is encoded as one entry of twelve Q
        // characters.
        const qsizetype n = ATexte[i].isHighSurrogate() && i + 1 < ATexte.size() ? 2 : 1;
        r << EncoderMotQ(ATexte.mid(i, n));
        i += n;
    }
    return r;
}

}  // namespace

QString EncoderEnteteRfc2047(const QString& ALigne, bool AAdresses) {
    // The header's name never changes; a line that starts with a blank has none.
    const qsizetype deuxPoints = !ALigne.isEmpty() && !EstBlanc(ALigne[0]) ? ALigne.indexOf(u':') : -1;
    // Includes the colon. On a continuation line the position is -1, which makes the prefix empty
    // and the value the whole line.
    const QString prefixe = ALigne.left(deuxPoints + 1);
    std::vector<bool> force;
    const QString valeur = AAdresses ? NomsSansGuillemets(QStringView(ALigne).mid(deuxPoints + 1), force)
                                     : ALigne.mid(deuxPoints + 1);
    // Outside address headers the flags are still empty here; this gives every character a false
    // one, so the loops below can index them.
    force.resize(size_t(valeur.size()), false);
    // The original line can be returned because NomsSansGuillemets changes a value only when it
    // holds non-ASCII text. A longer ASCII line goes on, to be folded at its blanks.
    if (!ContientNonAscii(valeur) && ALigne.size() <= cLongueurLigne) return ALigne;

    struct Morceau {
        QStringView Texte;
        bool Blanc;
        bool AEncoder;
        QString Encode;
    };
    // The value as alternating runs of blanks and of other characters. The runs are views into
    // valeur, which must not change as long as they are used.
    std::vector<Morceau> morceaux;
    for (qsizetype i = 0; i < valeur.size();) {
        const bool blanc = EstBlanc(valeur[i]);
        qsizetype j = i;
        bool force1 = false;
        while (j < valeur.size() && EstBlanc(valeur[j]) == blanc) force1 |= force[size_t(j++)];
        const QStringView t = QStringView(valeur).mid(i, j - i);
        // A run is encoded when it has non-ASCII text, or when it comes from an unwrapped name and
        // isn't an atom. No blank run is encoded at this stage.
        morceaux.push_back({t, blanc, (force1 && !blanc && !EstAtome(t)) || ContientNonAscii(t), {}});
        i = j;
    }
    // An encoded quote left beside a plain one would unbalance the text.
    bool guillemetEncode = false;
    for (const Morceau& m : morceaux) guillemetEncode |= m.AEncoder && m.Texte.contains(u'"');
    if (guillemetEncode)
        for (Morceau& m : morceaux) m.AEncoder |= m.Texte.contains(u'"');
    // Plain runs get their Q form too, since the step below compares its length with the plain
    // one.
    for (Morceau& m : morceaux) m.Encode = EncoderMotQ(m.Texte);
    // Short plain runs between two encoded ones join them rather than open a second word.
    std::vector<bool> initial;
    // Joining sets AEncoder while the loop runs; the copy keeps its decisions tied to the runs
    // that had to be encoded in the first place.
    for (const Morceau& m : morceaux) initial.push_back(m.AEncoder);
    qsizetype precedent = -1;
    for (qsizetype k = 0; k < qsizetype(morceaux.size()); ++k) {
        if (!initial[size_t(k)]) continue;
        if (precedent >= 0 && k - precedent > 1) {
            // The characters that encoding the runs in between would add, against the 12 that
            // opening a second word costs. In "Été du café" the two blanks add 2 each and "du"
            // nothing: 4 is below 12, so a subject gets one word, while an address keeps " du "
            // plain.
            qsizetype croissance = 0;
            for (qsizetype m = precedent + 1; m < k; ++m)
                croissance += morceaux[size_t(m)].Encode.size() - morceaux[size_t(m)].Texte.size();
            // Blanks alone between two encoded words are dropped by every reader: they go
            // inside, whatever their number.
            // In addresses plain words stay plain: a shorter encoded word is seldom cut, and
            // readers disagree on the blank where a display name's word is cut in two.
            if ((croissance < 12 && !AAdresses) ||
                (k - precedent == 2 && morceaux[size_t(precedent + 1)].Blanc))
                for (qsizetype m = precedent + 1; m < k; ++m) morceaux[size_t(m)].AEncoder = true;
        }
        precedent = k;
    }

    // Written run by run, a line folded before a blank that stays (the plain text) or
    // between two encoded words (whose blank readers drop), so that no line passes 78
    // characters where a blank allows it and no encoded word passes 75.
    QString r = prefixe;
    // Length of the line being written, without its line end; every branch below has to keep it up
    // to date.
    qsizetype longueur = prefixe.size();
    bool contenu = false;  // the line holds more than the header's name
    for (size_t k = 0; k < morceaux.size();) {
        const Morceau& m = morceaux[k];
        if (!m.AEncoder && m.Blanc) {
            // The room that what follows the blank needs at least, used to decide whether to fold
            // before it.
            qsizetype suivant = 0;
            if (k + 1 < morceaux.size() && morceaux[k + 1].AEncoder) {
                // Encoded words that fit one word start a line rather than be cut in two.
                qsizetype total = 0;
                for (size_t j = k + 1; j < morceaux.size() && morceaux[j].AEncoder; ++j)
                    total += morceaux[j].Encode.size();
                // When the encoded text needs several words anyway, room for its first character
                // is enough to stay on this line. Two code units always hold that character.
                suivant = cCadreMot + (cCadreMot + total <= cLongueurMotEncode
                                           ? total
                                           : MorceauxQ(morceaux[k + 1].Texte.left(2)).value(0).size());
            } else if (k + 1 < morceaux.size()) {
                suivant = morceaux[k + 1].Texte.size();
            }
            // Without the test on contenu, a long first word would leave the header's name alone
            // on its line. The blank written after the fold is what marks the continuation.
            if (contenu && longueur + m.Texte.size() + suivant > cLongueurLigne) {
                r += cCrLf;
                longueur = 0;
            }
            r += m.Texte;
            longueur += m.Texte.size();
            ++k;
            continue;
        }
        // A plain word is written whole, so one longer than the line passes the limit: there is no
        // blank to fold at.
        if (!m.AEncoder) {
            r += m.Texte;
            longueur += m.Texte.size();
            contenu = true;
            ++k;
            continue;
        }
        QString texte;
        // Neighbouring encoded runs, joined blanks included, become one text, which is then cut
        // wherever the room ends and not at the run borders.
        for (; k < morceaux.size() && morceaux[k].AEncoder; ++k) texte += morceaux[k].Texte;
        const QStringList pieces = MorceauxQ(texte);
        for (qsizetype p = 0; p < pieces.size();) {
            // Room left for Q characters, the word's frame deducted. After "Subject: ", 9
            // characters long, it is min(75, 69) - 12 = 57; it can be negative near the end of a
            // line, and then nothing fits.
            const qsizetype place = std::min(cLongueurMotEncode, cLongueurLigne - longueur) - cCadreMot;
            qsizetype n = 0, taille = 0;
            while (p + n < pieces.size() && taille + pieces[p + n].size() <= place)
                taille += pieces[p + n++].size();
            // Nothing fits on a line already in use: fold and try again. The new line offers 63
            // characters and one character takes at most 12, so the next turn moves on.
            if (n == 0 && contenu) {
                r += u"\r\n "_s;
                longueur = 1;
                continue;
            }
            // Only reached when the line holds just the header's name. Writing one character past
            // the limit guarantees that the loop ends.
            if (n == 0) taille = pieces[p + n++].size();  // a name too long for any word beside it
            r += cDebutMot;
            for (qsizetype q = p; q < p + n; ++q) r += pieces[q];
            r += u"?="_s;
            longueur += cCadreMot + taille;
            contenu = true;
            p += n;
            // The rest goes into another encoded word on a new line; readers drop the fold and its
            // blank between two such words.
            if (p < pieces.size()) {
                r += u"\r\n "_s;
                longueur = 1;
            }
        }
    }
    return r;
}

bool EstEnteteAdresses(QStringView AEntete) {
    // The comparison ignores case, so the "TO" and "CC" written by EntetesEtContenu are
    // recognised.
    const QStringView nom = NomEntete(AEntete);
    for (const char16_t* n : {u"From", u"To", u"Cc", u"Bcc", u"Reply-To", u"Sender"})
        if (nom.compare(QStringView(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString EcrireEntete(const QString& AEntete, bool AAdresses) {
    // Only parameters fold at "; ": elsewhere the blank after a ";" is text, and a line
    // folded there would lose it between two encoded words.
    if (!EstEnteteParametres(NomEntete(AEntete))) return EncoderEnteteRfc2047(AEntete, AAdresses);
    QString r;
    // The parameter lines after the first start with a tab, so they are encoded as lines without a
    // name. AAdresses plays no part for these two headers.
    for (const QString& ligne : PlierEntete(AEntete)) {
        if (!r.isEmpty()) r += cCrLf;
        r += EncoderEnteteRfc2047(ligne, false);
    }
    return r;
}

QString ParametreMime(const QString& AAttribut, const QString& AValeur) {
    bool imprimable = true;
    // The quoted form is kept for characters 32 to 126. It escapes nothing, so a value must hold
    // no quote or backslash; AjouterPieceJointe removes both from file names.
    for (QChar c : AValeur) imprimable &= c.unicode() >= 32 && c.unicode() < 127;
    const QString simple = AAttribut + u"=\""_s + AValeur + u'"';
    // The folded line: a tab, the parameter and its ";".
    // A "; " inside would be taken for the end of the parameter when the header is folded.
    if (imprimable && !AValeur.contains(u';') && 1 + simple.size() + 1 <= cLongueurLigne) return simple;
    static constexpr char cHexa[] = "0123456789ABCDEF";
    auto estAttributChar = [](uchar o) {
        return (o >= '0' && o <= '9') || (o >= 'A' && o <= 'Z') || (o >= 'a' && o <= 'z') ||
               std::strchr("!#$&+-.^_`|~", o) != nullptr;
    };
    // Sections are cut between characters: readers decode each one on its own.
    QStringList sections{u"utf-8''"_s};
    // For "filename" this leaves 78 - 2 - 14 = 62 characters in a section.
    const qsizetype place = cLongueurLigne - 2 - (AAttribut.size() + 6);  // tab, ";", "*NN*="
    for (qsizetype i = 0; i < AValeur.size();) {
        const qsizetype n = AValeur[i].isHighSurrogate() && i + 1 < AValeur.size() ? 2 : 1;
        QString code;
        for (char o : AValeur.mid(i, n).toUtf8()) {
            const auto u = uchar(o);
            // The test for zero is needed because strchr also finds the end of its string, and
            // would accept a null byte.
            if (estAttributChar(u) && u != 0) {
                code += QChar::fromLatin1(char(u));
            } else {
                code += u'%';
                code += QChar::fromLatin1(cHexa[u >> 4]);
                code += QChar::fromLatin1(cHexa[u & 15]);
            }
        }
        // The character moves whole to a new section when it doesn't fit, so its percent codes are
        // not split.
        if (sections.last().size() + code.size() > place) sections << QString();
        sections.last() += code;
        i += n;
    }
    // A value that fits one section needs no number: "é.txt" as name gives
    // name*=utf-8''%C3%A9.txt.
    if (sections.size() == 1) return AAttribut + u"*="_s + sections[0];
    QStringList r;
    for (qsizetype k = 0; k < sections.size(); ++k)
        r << AAttribut + u'*' + QString::number(k) + u"*="_s + sections[k];
    // Joined by "; " so that PlierEntete puts each numbered section on its own line.
    return r.join(u"; "_s);
}

QString ZoneRfc822(int ABiaisMinutes) {
    // The bias is what must be added to local time to get UTC, hence the reversed sign: -60 gives
    // " +0100", 210 gives " -0330", 0 gives " +0000". The leading blank is part of the result.
    const int v = ABiaisMinutes <= 0 ? -ABiaisMinutes : ABiaisMinutes;
    return (ABiaisMinutes <= 0 ? QStringLiteral(" +") : QStringLiteral(" -")) +
           QStringLiteral("%1%2").arg(v / 60, 2, 10, QLatin1Char('0')).arg(v % 60, 2, 10, QLatin1Char('0'));
}

QString TypeMimeDeExtension(const QString& AExtension) {
    for (const auto& [extension, type] : cTypesMime)
        if (AExtension == QStringView(extension)) return QString::fromUtf16(type);
    // Also the answer for an empty extension, that of a name without a dot.
    return QStringLiteral("application/octet-stream");
}

// --- entities

TEntitesHtml::TEntitesHtml() {
    // The stored text is the whole reference, "&" and ";" included: 233 gives "&eacute;".
    for (const auto& [code, nom] : cEntitesHtml) SetVal(code, u'&' + QString::fromUtf16(nom) + u';');
}

const TEntitesHtml& EntitesHtml() {
    // Built on first use and shared afterwards; the language makes this initialisation happen once
    // even with several threads.
    static const TEntitesHtml e;
    return e;
}

// --- TCourrierHtml

TCourrierHtml::TCourrierHtml(const QString& ASeparateur)
    : TObjetMime(QStringLiteral("multipart/mixed; boundary=\"%1\"").arg(ASeparateur), {}) {
    // The separator must be the one announced in the Content-Type boundary, here and for the inner
    // part, or readers won't find the sections.
    SetSeparateur(ASeparateur);
    // With the same setting on the inner part, neither container is written as long as only the
    // HTML section exists; a first attachment brings back the outer one.
    SetReduireSiUneSeuleSection(true);
    const QString separateurCorps = ASeparateur + u"_Corps"_s;
    TObjetMime* corps = AjouterSection(QStringLiteral("multipart/related; type=\"%1\"; boundary=\"%2\"")
                                           .arg(QStringLiteral("text/html"), separateurCorps),
                                       {});
    corps->SetSeparateur(separateurCorps);
    corps->SetReduireSiUneSeuleSection(true);
    // The us-ascii and 7bit announced here hold because SetContenuHtml turns other characters into
    // entities.
    corps->AjouterSection(QStringLiteral("text/html; charset=\"us-ascii\""), QStringLiteral("7bit"));
}

void TCourrierHtml::AjouterDestinataire(const QString& ADestinataire, TypeDestinataire AType) {
    // The type's value is the index of its list; CreerCopieDeSauvegarde relies on the same order
    // for its labels.
    FDestinataires[size_t(AType)] << ADestinataire;
}

void TCourrierHtml::AjouterDestinataire(const QStringList& ADestinataires, TypeDestinataire AType) {
    FDestinataires[size_t(AType)] << ADestinataires;
}

QString TCourrierHtml::ContenuHtml() const {
    // The reverse of SetContenuHtml: the section stores entities, callers get the characters back.
    return DecoderEntites(SectionHtml()->Contenu(), EntitesHtml(), true);
}

void TCourrierHtml::SetContenuHtml(const QString& AContenu) {
    // Characters that ASCII can't hold become entities, so "é" is stored as "&eacute;" and the
    // section keeps to its announced character set.
    SectionHtml()->SetContenu(RemplacerCaracteresNonEncodables(AContenu, TEncoding::ASCII(), EntitesHtml()));
}

QString TCourrierHtml::EntetesEtContenu(const TypeParametresSmtp& AParametres) const {
    QStringList entetes;
    // An address field with several addresses separated by ";" gives several entries; the sender
    // is the first.
    entetes << u"From: "_s +
                   FormerAdresseEMail({}, AParametres.NomExpediteur, AParametres.AdresseExpediteur)[0];
    if (!AParametres.AdresseReponse.isEmpty()) entetes << u"Reply-To: "_s + AParametres.AdresseReponse;
    if (!DeLaPartDe.isEmpty()) entetes << u"Sender: "_s + DeLaPartDe;
    // Only direct and copy recipients are written. Blind copies must stay out of the text that
    // everyone receives; AdressesDestinataires does return them.
    AjouterEnteteAdresses(entetes, QStringLiteral("TO"), Destinataires(TypeDestinataire::Direct));
    AjouterEnteteAdresses(entetes, QStringLiteral("CC"), Destinataires(TypeDestinataire::EnCopie));
    entetes << u"Subject: "_s + Titre << u"Date: "_s + DateRfc822 << u"X-Mailer: "_s + NomMailer
            << u"Message-ID: <"_s + Identifiant + u'>';
    // These lines don't go through AjouterEntete, so the title, the names and the recipients are
    // checked here, before any folding.
    for (const QString& e : entetes) VerifierEntete(e);
    return EnChaine(entetes, true);
}

QStringList TCourrierHtml::AdressesDestinataires() const {
    QStringList r;
    // Covers the three kinds of recipients, blind copies included, in the order of the lists.
    for (const QStringList& liste : FDestinataires)
        for (const QString& d : liste) {
            const qsizetype debut = d.indexOf(u'<');
            if (debut < 0) {
                r << d;
                continue;
            }
            const qsizetype fin = d.indexOf(u'>', debut + 1);
            // An opening bracket without a closing one gives an empty string, so the result keeps
            // one entry for each recipient.
            r << (fin < 0 ? QString() : d.mid(debut + 1, fin - debut - 1));
        }
    return r;
}

QStringList TCourrierHtml::FormerAdresseEMail(const QString& APrenom, const QString& ANom,
                                              const QString& AEmail) {
    // Both names are joined by a blank, otherwise the one that isn't empty is used; both may be
    // empty, and the address then stands alone in its brackets.
    const QString nom =
        NeutraliserCaracteresAdresse(!APrenom.isEmpty() && !ANom.isEmpty() ? APrenom + u' ' + ANom
                                     : APrenom.isEmpty()                   ? ANom
                                                                           : APrenom);
    QStringList r;
    // Several addresses may be given, separated by ";", and each gets the same name: "a;b" with
    // the name N gives "N" <a> and "N" <b>.
    for (const QString& adresse : NeutraliserCaracteresAdresse(AEmail).split(u';'))
        r << (nom.isEmpty() ? QString() : QString(u'"') + nom + u"\" "_s) + u'<' + adresse + u'>';
    return r;
}

QString TCourrierHtml::GetDateRfc822() {
    // Fixed English names, as the mail date format demands whatever the system's language.
    static constexpr const char* cJours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* cMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Read once, so that the date, the time and the offset come from the same instant.
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QDate d = maintenant.date();
    const QTime t = maintenant.time();
    // Qt numbers Monday 1 to Sunday 7, and the remainder by 7 brings Sunday to index 0. The offset
    // is in seconds east of UTC: 7200 becomes a bias of -120 and then " +0200", whose blank
    // separates it from the time.
    return QString::asprintf("%s, %02d %s %04d %02d:%02d:%02d", cJours[d.dayOfWeek() % 7], d.day(),
                             cMois[d.month() - 1], d.year(), t.hour(), t.minute(), t.second()) +
           ZoneRfc822(-maintenant.offsetFromUtc() / 60);
}

QString TCourrierHtml::ExtraireExtension(const QString& ANomCompletFichier) {
    const qsizetype p = ANomCompletFichier.indexOf(u'.');
    return p < 0 ? QString() : ANomCompletFichier.mid(p + 1);
}

QString TCourrierHtml::DebutHTML(const QString& ATitre) {
    // The title is escaped because it may hold markup characters. CreerCopieDeSauvegarde looks for
    // the bare "<body>" tag written here, so adding attributes to it would keep the notice out of
    // the copy.
    return QStringLiteral(
               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n  <head>\r\n"
               "    <meta http-equiv=\"Content-Type\"\r\n          content=\"text/html; "
               "charset=us-ascii\">\r\n"
               "    <title>%1</title>\r\n  </head>\r\n  <body>\r\n")
        .arg(EchapperCaracteresXml(ATitre, false));
}

QString TCourrierHtml::FinHTML() {
    // Closes what DebutHTML opened; the content goes between the two.
    return QStringLiteral("  </body>\r\n</html>");
}

TObjetMime* TCourrierHtml::AjouterPieceJointe(QIODevice* APieceJointe, const QString& ANomPieceJointe) {
    // The name keeps its accents and blanks, in the parameter form that carries them;
    // only what a reader's file system or the quoting would choke on is left out.
    QString nom;
    // Control characters go too, line ends among them, which AjouterEntete would refuse with an
    // exception. Dropping the quote and the backslash is what lets ParametreMime quote the name
    // without escaping.
    for (QChar c : ANomPieceJointe)
        if (c.unicode() >= 32 && c != u'\x7f' && !QStringView(u"?*,\"~/\\<>:|").contains(c)) nom += c;
    // The type comes from the name as given, before the characters are removed. The section joins
    // the outer container, beside the body.
    TObjetMime* section = AjouterSection(
        TypeMimeDeExtension(ExtraireExtension(ANomPieceJointe)) + u"; "_s + ParametreMime(u"name"_s, nom),
        QStringLiteral("base64"));
    section->AjouterEntete(QStringLiteral("Content-Description: %1").arg(nom));
    section->AjouterEntete(u"Content-Disposition: attachment; "_s + ParametreMime(u"filename"_s, nom));
    if (auto* tampon = qobject_cast<QBuffer*>(APieceJointe)) {
        // The buffer's bytes are shared, not copied.
        section->SetContenuBase64(tampon->data());
    } else if (APieceJointe) {
        // Any other device is rewound and read to its end. With a null device the section keeps
        // its headers and stays without content.
        APieceJointe->seek(0);
        section->SetContenuBase64(APieceJointe->readAll());
    }
    // The mail owns the section; the caller may add headers to it but must not delete it.
    return section;
}

void TCourrierHtml::CreerCopieDeSauvegarde(const QString& AAdresseCopie) {
    const QString barre(80, u'=');
    // The notice lists the recipients, so it has to be put together before their lists are emptied
    // below.
    QString avis = barre + cCrLf + LoadResString(Mime_RS_MailEnvoyeLe) +
                   FormatDateTime(LoadResString(Mime_RS_FormatDate), Now()) + u' ' +
                   LoadResString(Mime_RS_AuxDestinataires);
    // In the order of the recipient types, since k indexes both this table and the lists.
    const TResourceString* libelles[] = {&Mime_RS_A, &Mime_RS_Cc, &Mime_RS_Cci};
    for (size_t k = 0; k < 3; ++k)
        avis += cCrLf + LoadResString(*libelles[k]) + u' ' + FDestinataires[k].join(u"; "_s);
    avis += cCrLf + barre + cCrLf + cCrLf;
    // Escaping comes first; the other way round it would also escape the markup that stands for
    // the line ends.
    avis = SautsDeLigneEnHtml(EchapperCaracteresXml(avis, false));
    QString html = ContenuHtml();
    const qsizetype p = html.indexOf(u"<body>", 0, Qt::CaseInsensitive);
    if (p >= 0) {
        // 6 is the length of "<body>". Without that tag the content stays as it is, but the
        // identifier and the recipients still change.
        html.replace(p, 6, u"<body>"_s + avis);
        SetContenuHtml(html);
    }
    // A different Message-ID, so that the copy isn't taken for the mail already sent.
    Identifiant = u"Copy"_s + Identifiant;
    // This object becomes the copy: the original must be written out before the call, as its
    // recipients are lost here.
    for (QStringList& liste : FDestinataires) liste.clear();
    FDestinataires[size_t(TypeDestinataire::Direct)] = AAdresseCopie.split(u';');
}

}  // namespace orv
