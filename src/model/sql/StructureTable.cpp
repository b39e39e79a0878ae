#include "model/sql/StructureTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "platform/Locale.h"

namespace orv {

namespace {

// The literals of the column kinds, written into UTF-16 text (S a std::u16string) or UTF-8
// bytes (a std::string) alike: the columns write their own value with them, the row plans
// a value read straight from a record.

// Writes into room a TOctetsSQL gave, as the literals write into a string.
struct TCurseur {
    using value_type = char;
    char* Position = nullptr;

    void operator+=(char AOctet) { *Position++ = AOctet; }
    void append(const char* AOctets, size_t ATaille) {
        std::memcpy(Position, AOctets, ATaille);
        Position += ATaille;
    }
};

using orv::AjouterTexte;  // the strings' own, beside the cursor's
void AjouterTexte(TCurseur& ACurseur, QStringView AValeur) {
    ACurseur.Position = EcrireUtf8(ACurseur.Position, AValeur);
}

// Room a literal of the kinds below takes at most, past any text's own.
constexpr size_t cPlaceNombre = 21;                   // a sign and 20 digits
constexpr size_t cPlaceDate = 8 + 21 + 26;            // To_Date(, the quoted 19 characters, its pattern
constexpr size_t cPlaceDomaine = 2 + 53 * 3;          // every week, each with its comma
constexpr size_t cPlaceParEntier = cPlaceNombre + 1;  // with its comma
constexpr size_t cPlaceReel = 22;                     // a sign, 15 digits, "0.0000" or an exponent

// Bytes as they stand, widened for UTF-16 text.
template <class S>
void AjouterAscii(S& ATexte, std::string_view AAscii) {
    if constexpr (std::is_same_v<typename S::value_type, char>)
        ATexte.append(AAscii.data(), AAscii.size());
    else
        ATexte.append(AAscii.begin(), AAscii.end());
}

template <class S>
void AjouterEntreApostrophes(S& ATexte, QStringView AValeur) {
    ATexte += '\'';
    AjouterTexte(ATexte, AValeur);
    ATexte += '\'';
}

template <class S>
void AjouterChiffres(S& ATexte, uint64_t AValeur, bool ANegatif) {
    if constexpr (std::is_same_v<S, TCurseur>) {
        // Straight into the room: a copy from the stack costs a call for a few bytes. Most
        // values are numbers of 32 bits, whose digits come cheaper in 32-bit arithmetic.
        if (ANegatif) ATexte += '-';
        char* const fin = ATexte.Position + 20;
        ATexte.Position = AValeur <= UINT32_MAX ? std::to_chars(ATexte.Position, fin, uint32_t(AValeur)).ptr
                                                : std::to_chars(ATexte.Position, fin, AValeur).ptr;
        return;
    }
    char c[21];
    char* debut = c + 1;
    char* const fin = std::to_chars(debut, std::end(c), AValeur).ptr;
    if (ANegatif) *--debut = '-';
    AjouterAscii(ATexte, std::string_view(debut, size_t(fin - debut)));
}

template <class S>
void LitteralEntier(S& ATexte, int64_t AValeur) {
    AjouterChiffres(ATexte, AValeur < 0 ? 0 - uint64_t(AValeur) : uint64_t(AValeur), AValeur < 0);
}

template <class S>
void LitteralReference(S& ATexte, uint32_t AValeur) {
    if (AValeur == 0)
        AjouterAscii(ATexte, "NULL");
    else
        AjouterChiffres(ATexte, AValeur, false);
}

// Quotes doubled, and for MySQL, which reads a backslash as an escape inside a literal,
// backslashes doubled and line breaks written as its escapes \r and \n: its client,
// reading a script line by line, drops the CR of a CR LF inside a text otherwise. In one
// pass, each run without any of them copied whole.
template <class S>
void LitteralChaine(S& ATexte, QStringView AValeur, bool AMySQL) {
    const char16_t* c = AValeur.utf16();
    const qsizetype taille = AValeur.size();
    ATexte += '\'';
    // Most texts have none: tested in a loop without branches, which the compiler
    // vectorises, the text goes whole.
    bool aEchapper = false;
    if (AMySQL)
        for (qsizetype i = 0; i < taille; ++i)
            aEchapper |= (c[i] == u'\'') | (c[i] == u'\\') | (c[i] == u'\r') | (c[i] == u'\n');
    else
        for (qsizetype i = 0; i < taille; ++i) aEchapper |= c[i] == u'\'';
    if (!aEchapper) {
        AjouterTexte(ATexte, AValeur);
        ATexte += '\'';
        return;
    }
    qsizetype debut = 0;
    for (qsizetype i = 0; i < taille; ++i) {
        std::string_view echappee;  // 2 bytes, within the 3 a UTF-16 unit is given
        switch (c[i]) {
            case u'\'':
                echappee = "''";
                break;
            case u'\\':
                echappee = "\\\\";
                break;
            case u'\r':
                echappee = "\\r";
                break;
            case u'\n':
                echappee = "\\n";
                break;
            default:
                continue;
        }
        if (!AMySQL && c[i] != u'\'') continue;
        AjouterTexte(ATexte, AValeur.sliced(debut, i - debut));
        AjouterAscii(ATexte, echappee);
        debut = i + 1;
    }
    AjouterTexte(ATexte, AValeur.sliced(debut));
    ATexte += '\'';
}

// 'yyyy-mm-dd hh:nn:ss' by hand: the script writes one per dated column of every row,
// where the general formatter's pattern parsing dominated the export.
template <class S>
void LitteralDate(S& ATexte, TDateTime AValeur, bool AOracle, bool ANulle) {
    if (AValeur == 0 && ANulle) {
        AjouterAscii(ATexte, "NULL");
        return;
    }
    int annee = 0, mois = 0, jour = 0, heures = 0, minutes = 0, secondes = 0, ms = 0;
    DecodeDate(AValeur, annee, mois, jour);
    DecodeTime(AValeur, heures, minutes, secondes, ms);
    typename S::value_type c[19];
    const auto chiffres = [&c](int ADebut, int ALongueur, int AChiffres) {
        for (int i = ADebut + ALongueur - 1; i >= ADebut; --i, AChiffres /= 10)
            c[i] = typename S::value_type('0' + AChiffres % 10);
    };
    chiffres(0, 4, annee);
    chiffres(5, 2, mois);
    chiffres(8, 2, jour);
    chiffres(11, 2, heures);
    chiffres(14, 2, minutes);
    chiffres(17, 2, secondes);
    c[4] = c[7] = '-';
    c[10] = ' ';
    c[13] = c[16] = ':';
    if (AOracle) AjouterAscii(ATexte, "To_Date(");
    ATexte += '\'';
    ATexte.append(c, std::size(c));
    ATexte += '\'';
    if (AOracle) AjouterAscii(ATexte, ", 'YYYY-MM-DD HH24:MI:SS')");
}

// A number text without the zeros that end its decimals, nor a point left alone.
char* SansZerosFinaux(char* ADebut, char* AFin) {
    if (std::find(ADebut, AFin, '.') == AFin) return AFin;
    while (AFin[-1] == '0') --AFin;
    if (AFin[-1] == '.') --AFin;
    return AFin;
}

// Format("%g") of a real as an SQL numeric literal: 15 significant digits at most, in an
// exponent form below 1E-5 and from 1E15, "0" for either zero, a decimal point; NULL for
// NaN and the infinities. By to_chars, which rounds the exact value as the formatter's
// printf does, without a string per value.
template <class S>
void LitteralReel(S& ATexte, double AValeur) {
    constexpr int cChiffres = 15;
    char c[40];
    char* fin = c;
    if (AValeur == 0) {
        *fin++ = '0';
    } else if (!std::isfinite(AValeur)) {
        fin = std::copy_n("NULL", 4, c);
    } else {
        char* const finE =
            std::to_chars(c, std::end(c), AValeur, std::chars_format::scientific, cChiffres - 1).ptr;
        char* const e = std::find(c, finE, 'e');
        int exposant = 0;
        std::from_chars(e + 1 + (e[1] == '+'), finE, exposant);
        if (exposant >= cChiffres || exposant < -5) {
            fin = SansZerosFinaux(c, e);
            *fin++ = 'E';
            fin = std::to_chars(fin, std::end(c), exposant).ptr;
        } else {
            fin = SansZerosFinaux(
                c, std::to_chars(c, std::end(c), AValeur, std::chars_format::fixed, cChiffres - 1 - exposant)
                       .ptr);
        }
    }
    AjouterAscii(ATexte, std::string_view(c, size_t(fin - c)));
}

template <class S>
void LitteralDomaine(S& ATexte, const TypeDomaine& AValeur) {
    ATexte += '\'';
    bool premier = true;
    // Weeks 1 to 53 are bits 1 to 53 of the image, visited by the bits set.
    for (uint64_t bits = uint64_t(AValeur.Image()) & 0x003FFFFFFFFFFFFEull; bits != 0; bits &= bits - 1) {
        const unsigned semaine = unsigned(std::countr_zero(bits));
        if (!std::exchange(premier, false)) ATexte += ',';
        ATexte += typename S::value_type('0' + semaine / 10);
        ATexte += typename S::value_type('0' + semaine % 10);
    }
    ATexte += '\'';
}

template <class S>
void LitteralEnsembleInteger(S& ATexte, const TypeEnsembleInteger& AValeur) {
    ATexte += '\'';
    bool premier = true;
    for (int32_t x : AValeur) {
        if (!std::exchange(premier, false)) ATexte += ',';
        LitteralEntier(ATexte, x);
    }
    ATexte += '\'';
}

// RGB (red in the low byte) of the system colours 0 to 30, as a desktop shows them by default.
constexpr uint32_t RGB(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}
constexpr std::array<uint32_t, 31> cCouleursSysteme = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 0, 0),        // desktop
    RGB(153, 180, 209),  // active caption
    RGB(191, 205, 219),  // inactive caption
    RGB(240, 240, 240),  // menu
    RGB(255, 255, 255),  // window
    RGB(100, 100, 100),  // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(0, 0, 0),        // caption text
    RGB(180, 180, 180),  // active border
    RGB(244, 247, 252),  // inactive border
    RGB(171, 171, 171),  // application workspace
    RGB(0, 120, 215),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(240, 240, 240),  // button face
    RGB(160, 160, 160),  // button shadow
    RGB(109, 109, 109),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(105, 105, 105),  // 3D dark shadow
    RGB(227, 227, 227),  // 3D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(0, 0, 0),        // (unused)
    RGB(0, 102, 204),    // hot-tracked item
    RGB(185, 209, 234),  // active caption gradient
    RGB(215, 228, 242),  // inactive caption gradient
    RGB(51, 153, 255),   // menu highlight
    RGB(240, 240, 240),  // menu bar
};

}  // namespace

QString TStructureChamp::GetValeur() const {
    std::u16string r;
    AjouterValeur(r);
    return QString::fromStdU16String(r);
}

void AjouterNombre(std::u16string& ATexte, int64_t AValeur) {
    LitteralEntier(ATexte, AValeur);
}

void AjouterNombre(std::u16string& ATexte, uint64_t AValeur) {
    AjouterChiffres(ATexte, AValeur, false);
}

QString TStructureChamp::GetDeclaration() const {
    QString d = DeclarationType();
    if (FNullInterdit) d += QStringLiteral(" NOT NULL");
    return d;
}

// --- Text

namespace {

// The dialect's text of any length.
QString DeclarationTexteLibre(TypeFormatSpecifiqueSQL AFormat) {
    switch (AFormat) {
        case TypeFormatSpecifiqueSQL::FSSQL_MySQL:
            return QStringLiteral("LONGTEXT");
        case TypeFormatSpecifiqueSQL::FSSQL_Oracle:
            return QStringLiteral("CLOB");
        case TypeFormatSpecifiqueSQL::FSSQL_Aucun:
            break;
    }
    return QStringLiteral("TEXT");
}

}  // namespace

qsizetype LongueurDansLargeur(QStringView AValeur, int32_t ALargeur) {
    if (ALargeur < 0 || AValeur.size() <= ALargeur) return AValeur.size();
    qsizetype n = ALargeur;
    if (n > 0 && AValeur[n - 1].isHighSurrogate()) --n;
    return n;
}

QString TStructureChampChaine::DeclarationType() const {
    return Largeur() < 0 ? DeclarationTexteLibre(FFormatSQLST) : Format(u"VARCHAR (%d)", {FTaille});
}

void TStructureChampChaine::ValeurChaine(const QString& AValeur) {
    FValeurChaine = AValeur;
    // Oracle's loaders take a line break inside a literal as the end of the statement.
    if (FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle)
        FValeurChaine.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    if (const qsizetype n = LongueurDansLargeur(FValeurChaine, Largeur()); n < FValeurChaine.size()) {
        FValeurChaine.truncate(n);
        CompterCoupe();
    }
}

void TStructureChampChaine::AjouterValeur(std::u16string& ATexte) const {
    if (FVideEnNull && FValeurChaine.isEmpty())
        AjouterAscii(ATexte, "NULL");
    else
        LitteralChaine(ATexte, FValeurChaine, FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_MySQL);
}

// --- Numbers

QString TStructureChampCardinal::DeclarationType() const {
    return FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_MySQL ? QStringLiteral("INTEGER UNSIGNED")
                                                                : QStringLiteral("INTEGER");
}

void TStructureChampCardinal::AjouterValeur(std::u16string& ATexte) const {
    AjouterNombre(ATexte, uint64_t(FValeur));
}

void TStructureChampReference::AjouterValeur(std::u16string& ATexte) const {
    LitteralReference(ATexte, FValeur);
}

QString TStructureChampInteger::DeclarationType() const {
    return QStringLiteral("INTEGER");
}

void TStructureChampInteger::AjouterValeur(std::u16string& ATexte) const {
    AjouterNombre(ATexte, int64_t(FValeur));
}

QString TStructureChampDouble::DeclarationType() const {
    return QStringLiteral("DOUBLE PRECISION");
}

void TStructureChampDouble::AjouterValeur(std::u16string& ATexte) const {
    LitteralReel(ATexte, FValeur);
}

// --- Dates

QString TStructureChampDate::DeclarationType() const {
    return FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle ? QStringLiteral("DATE")
                                                                 : QStringLiteral("DATETIME");
}

void TStructureChampDate::AjouterValeur(std::u16string& ATexte) const {
    LitteralDate(ATexte, FValeurDate, FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle, !FNullInterdit);
}

// --- Booleans

TStructureChampBoolean::TStructureChampBoolean(const QString& ANom)
    : TStructureChampBoolean(ANom, 3, QStringLiteral("non"), QStringLiteral("oui")) {}

TStructureChampBoolean::TStructureChampBoolean(const QString& ANom, int32_t ATaille,
                                               const QString& AChaineFalse, const QString& AChaineTrue)
    : TStructureChamp(ANom), FTaille(ATaille), FChaineFalse(AChaineFalse), FChaineTrue(AChaineTrue) {}

QString TStructureChampBoolean::DeclarationType() const {
    return Format(u"VARCHAR (%d)", {FTaille});
}

void TStructureChampBoolean::AjouterValeur(std::u16string& ATexte) const {
    AjouterEntreApostrophes(ATexte, FValeur ? FChaineTrue : FChaineFalse);
}

void TStructureChampBoolean::AjouterValeur(std::string& AOctets, bool AValeur) const {
    AjouterEntreApostrophes(AOctets, AValeur ? FChaineTrue : FChaineFalse);
}

// --- Sets

QString TStructureChampDomaine::DeclarationType() const {
    return QStringLiteral("VARCHAR (160)");
}

void TStructureChampDomaine::AjouterValeur(std::u16string& ATexte) const {
    LitteralDomaine(ATexte, FValeur);
}

QString TStructureChampEnsembleInteger::DeclarationType() const {
    return DeclarationTexteLibre(FFormatSQLST);
}

void TStructureChampEnsembleInteger::AjouterValeur(std::u16string& ATexte) const {
    LitteralEnsembleInteger(ATexte, FValeur);
}

// --- Colours

TColor CouleurEnRGB(TColor ACouleur) {
    if (ACouleur >= 0) return ACouleur;
    const uint32_t indice = uint32_t(ACouleur) & 0xFF;
    return indice < cCouleursSysteme.size() ? TColor(cCouleursSysteme[indice]) : 0;
}

QString TStructureChampCouleur::DeclarationType() const {
    return QStringLiteral("INTEGER");
}

void TStructureChampCouleur::AjouterValeur(std::u16string& ATexte) const {
    AjouterNombre(ATexte, int64_t(CouleurEnRGB(FValeur)));
}

// --- Indexes and constraints

TStructureChamp* TStructureIndex::GetChamp(int32_t AIndice) const {
    return AIndice >= 0 && AIndice < NombreChamps() ? FChamps[size_t(AIndice)] : nullptr;
}

TStructureChamp* TStructureContraintePK::GetChamp(int32_t AIndice) const {
    return AIndice >= 0 && AIndice < NombreChamps() ? FChamps[size_t(AIndice)] : nullptr;
}

// --- Table

TStructureChamp* TStructureTable::AjouterChamp(std::unique_ptr<TStructureChamp> AChamp) {
    AChamp->SetFormatSQL(FFormatSQL);
    FChamps.push_back(std::move(AChamp));
    return FChamps.back().get();
}

TStructureChamp* TStructureTable::GetChampDepuisIndex(int32_t AIndice) const {
    return AIndice >= 0 && AIndice < NombreChamps() ? FChamps[size_t(AIndice)].get() : nullptr;
}

TStructureChamp* TStructureTable::GetChampDepuisNom(QStringView ANom) const {
    for (const auto& champ : FChamps)
        if (AnsiSameText(champ->Nom(), ANom)) return champ.get();
    return nullptr;
}

void TStructureTable::AjouterIndex(std::unique_ptr<TStructureIndex> AIndex) {
    for (int32_t i = 0; i < AIndex->NombreChamps(); ++i)
        if (auto* chaine = dynamic_cast<TStructureChampChaine*>(AIndex->GetChamp(i))) chaine->SetCle();
    FIndex.push_back(std::move(AIndex));
}

TStructureIndex* TStructureTable::GetIndex(int32_t AIndice) const {
    return AIndice >= 0 && AIndice < NombreIndex() ? FIndex[size_t(AIndice)].get() : nullptr;
}

TStructureContrainteFK* TStructureTable::GetContrainteFK(int32_t AIndice) const {
    return AIndice >= 0 && AIndice < NombreContraintesFK() ? FContraintesFK[size_t(AIndice)].get() : nullptr;
}

TStructureContrainteFK* TStructureTable::GetContrainteAlterFK(int32_t AIndice) const {
    return AIndice >= 0 && AIndice < NombreContraintesAlterFK() ? FContraintesAlterFK[size_t(AIndice)].get()
                                                                : nullptr;
}

TStructureChamp* TDictionnaireStructureChamp::ChercherItem(const QString& ANom) const {
    TStructureChamp* champ = FAssoc.value(ANom, nullptr);
    // Bounded, for a caller that never starts a row.
    if (FPosition <= 2 * size_t(FAssoc.size()) + 16) {
        // The name is kept as a text of its own: the one asked may lie in the caller's buffer.
        TNomVu vu{champ ? champ->Nom() : QString(ANom.constData(), ANom.size()), champ};
        if (FPosition < FSuite.size())
            FSuite[FPosition] = std::move(vu);
        else
            FSuite.push_back(std::move(vu));
        ++FPosition;
    }
    return champ;
}

void TDictionnaireStructureChamp::AjouterColonnes(const TStructureTable& ATable) {
    for (int32_t i = 0; i < ATable.NombreChamps(); ++i) Add(ATable.GetChampDepuisIndex(i));
}

// --- UTF-8

char* EcrireUtf8(char* ADestination, QStringView AValeur) {
    // By blocks: an ASCII block (most are) is tested and narrowed in loops the compiler
    // vectorises; another goes character by character.
    constexpr size_t cBloc = 64;
    char* o = ADestination;
    const char16_t* c = AValeur.utf16();
    const size_t taille = size_t(AValeur.size());
    for (size_t i = 0; i < taille;) {
        const size_t fin = std::min(taille, i + cBloc);
        char16_t ou = 0;
        for (size_t k = i; k < fin; ++k) ou |= c[k];
        if (ou < 0x80) {
            for (size_t k = i; k < fin; ++k) *o++ = char(c[k]);
            i = fin;
            continue;
        }
        // A pair that straddles the block's end is read whole.
        for (; i < fin; ++i) {
            char32_t point = c[i];
            if (point < 0x80) {
                *o++ = char(point);
                continue;
            }
            if (point >= 0xD800 && point <= 0xDFFF) {
                const bool paire =
                    point < 0xDC00 && i + 1 < taille && c[i + 1] >= 0xDC00 && c[i + 1] <= 0xDFFF;
                point = paire ? 0x10000 + ((point - 0xD800) << 10) + (c[++i] - 0xDC00) : 0xFFFD;
            }
            if (point < 0x800) {
                *o++ = char(0xC0 | (point >> 6));
            } else if (point < 0x10000) {
                *o++ = char(0xE0 | (point >> 12));
                *o++ = char(0x80 | ((point >> 6) & 0x3F));
            } else {
                *o++ = char(0xF0 | (point >> 18));
                *o++ = char(0x80 | ((point >> 12) & 0x3F));
                *o++ = char(0x80 | ((point >> 6) & 0x3F));
            }
            *o++ = char(0x80 | (point & 0x3F));
        }
    }
    return o;
}

void AjouterTexte(std::string& AOctets, QStringView AValeur) {
    const size_t avant = AOctets.size();
    AOctets.resize(avant + 3 * size_t(AValeur.size()));
    AOctets.resize(size_t(EcrireUtf8(AOctets.data() + avant, AValeur) - AOctets.data()));
}

void AjouterTexte(TOctetsSQL& AOctets, QStringView AValeur) {
    AOctets.Avancer(EcrireUtf8(AOctets.Place(3 * size_t(AValeur.size())), AValeur));
}

void TOctetsSQL::Agrandir(size_t AMax) {
    const size_t capacite = std::max(FTaille + AMax, 2 * FCapacite);
    auto nouveau = std::make_unique_for_overwrite<char[]>(capacite);
    if (FTaille > 0) std::memcpy(nouveau.get(), FDebut.get(), FTaille);
    FDebut = std::move(nouveau);
    FCapacite = capacite;
}

// --- Rows written from a record

QString TStructureTable::EnteteInsert() const {
    QString noms;
    for (int32_t i = 0; i < NombreChamps(); ++i) {
        if (i > 0) noms += QStringLiteral(", ");
        noms += GetChampDepuisIndex(i)->Nom();
    }
    return QStringLiteral("INSERT INTO ") + NomTable() + QStringLiteral(" (") + noms +
           QStringLiteral(") VALUES (");
}

void TPlanLigneSQL::Lire(TStructureChamp* AChamp, uint32_t ADecalage, TypeValeur AType, TypeRemplir ARemplir,
                         void (*ATexte)(), uint8_t AOctetsTexte) {
    FSources.push_back({AChamp, ADecalage, AType, ARemplir, ATexte, std::min<uint8_t>(AOctetsTexte, 8)});
    FPrepare = false;
}

void TPlanLigneSQL::TLitteral::Fixer(std::string AOctets) {
    Octets = std::move(AOctets);
    Court.fill(0);
    if (Octets.size() <= cCourt) std::copy(Octets.begin(), Octets.end(), Court.begin());
}

void TPlanLigneSQL::Preparer() {
    using V = TypeValeur;
    using E = TypeEtape;
    const TypeFormatSpecifiqueSQL format = FTable.FormatSQL();
    FEtapes.clear();
    FConnus.clear();
    std::string avant;
    AjouterTexte(avant, FTable.EnteteInsert());
    for (int32_t i = 0; i < FTable.NombreChamps(); ++i) {
        TStructureChamp* champ = FTable.GetChampDepuisIndex(i);
        if (i > 0) avant += ", ";
        const TSource* source = nullptr;
        for (const TSource& s : FSources)
            if (s.Champ == champ) source = &s;
        if (!source) {
            // Never filled: the same value in every row.
            FTexte.clear();
            champ->AjouterValeur(FTexte);
            AjouterTexte(avant, FTexte);
            continue;
        }
        // The pairs of a value type and a column kind that takes it get a writer of their
        // own; any other goes through the column (one that ignores the type writes what it holds).
        E genre = E::Remplie;
        const auto est = [champ]<class C>(C*) { return dynamic_cast<const C*>(champ) != nullptr; };
        switch (source->Type) {
            case V::Cardinal:
                if (est((TStructureChampReference*)nullptr))
                    genre = E::Reference;
                else if (est((TStructureChampCardinal*)nullptr))
                    genre = E::Cardinal;
                break;
            case V::Integer:
                if (est((TStructureChampInteger*)nullptr))
                    genre = E::Integer;
                else if (est((TStructureChampCouleur*)nullptr))
                    genre = E::Couleur;
                break;
            case V::Double:
                if (est((TStructureChampDate*)nullptr))
                    genre = E::Date;
                else if (est((TStructureChampDouble*)nullptr))
                    genre = E::Reel;
                break;
            case V::Booleen:
                if (est((TStructureChampBoolean*)nullptr)) genre = E::Booleen;
                break;
            case V::Chaine:
                // Oracle's line breaks are replaced as the column takes its value, and an
                // empty text written NULL is the column's own.
                if (est((TStructureChampChaine*)nullptr) && format != TypeFormatSpecifiqueSQL::FSSQL_Oracle &&
                    !static_cast<const TStructureChampChaine*>(champ)->VideEnNull())
                    genre = E::Chaine;
                break;
            case V::Domaine:
                if (est((TStructureChampDomaine*)nullptr)) genre = E::Domaine;
                break;
            case V::EnsembleInteger:
                if (est((TStructureChampEnsembleInteger*)nullptr)) genre = E::EnsembleInteger;
                break;
            case V::Autre:
                if (source->OctetsTexte > 0) genre = E::Connue;
                break;
        }
        TEtape& e = FEtapes.emplace_back();
        e.Avant.Fixer(std::move(avant));
        e.Champ = champ;
        e.Decalage = source->Decalage;
        e.Genre = genre;
        e.OctetsTexte = source->OctetsTexte;
        e.Connus = 0;
        e.Largeur = genre == E::Chaine ? static_cast<const TStructureChampChaine*>(champ)->Largeur() : -1;
        e.DateNulle = !champ->NullInterdit();
        e.Remplir = source->Remplir;
        e.Texte = source->Texte;
        size_t valeur = 0;  // a text's room is its own
        switch (genre) {
            case E::Cardinal:
            case E::Reference:
            case E::Integer:
            case E::Couleur:
                valeur = cPlaceNombre;
                break;
            case E::Date:
                valeur = cPlaceDate;
                break;
            case E::Reel:
                valeur = cPlaceReel;
                break;
            case E::Booleen: {
                // The column's two literals, made once.
                const auto* booleen = static_cast<const TStructureChampBoolean*>(champ);
                std::string faux, vrai;
                booleen->AjouterValeur(faux, false);
                booleen->AjouterValeur(vrai, true);
                e.Faux.Fixer(std::move(faux));
                e.Vrai.Fixer(std::move(vrai));
                valeur = std::max(e.Faux.Place(), e.Vrai.Place());
                break;
            }
            case E::Domaine:
                valeur = cPlaceDomaine;
                break;
            case E::Connue:
                e.Connus = uint32_t(FConnus.size());
                FConnus.emplace_back();
                break;
            case E::Remplie:
            case E::Chaine:
            case E::EnsembleInteger:
                valeur = 2;  // the quotes
                break;
        }
        e.Place = e.Avant.Place() + valeur;
        avant.clear();
    }
    AjouterTexte(avant, u")");
    FFin.Fixer(std::move(avant));
    size_t suite = FFin.Place();
    for (auto e = FEtapes.rbegin(); e != FEtapes.rend(); ++e) e->PlaceSuite = suite += e->Place;
    FPrepare = true;
}

void TPlanLigneSQL::RemplirTexte(const TEtape& AEtape, const void* AValeur) {
    AEtape.Remplir(*AEtape.Champ, AValeur, AEtape.Texte);
    FTexte.clear();
    AEtape.Champ->AjouterValeur(FTexte);
}

const TPlanLigneSQL::TConnu& TPlanLigneSQL::Connu(const TEtape& AEtape, const void* AValeur) {
    uint64_t cle = 0;
    std::memcpy(&cle, AValeur, AEtape.OctetsTexte);
    TConnu& c = FConnus[AEtape.Connus][size_t((cle * 0x9E3779B97F4A7C15ull) >> 60) % cConnusParColonne];
    if (!c.Fait || c.Cle != cle) [[unlikely]] {
        auto* chaine = dynamic_cast<TStructureChampChaine*>(AEtape.Champ);
        const int32_t coupes = chaine ? chaine->Coupes() : 0;
        RemplirTexte(AEtape, AValeur);
        c.Octets.clear();
        AjouterTexte(c.Octets, FTexte);
        c.Cle = cle;
        c.Fait = true;
        c.Coupe = chaine && chaine->Coupes() != coupes;
        if (c.Coupe) return c;  // counted once already
    } else if (c.Coupe) [[unlikely]] {
        static_cast<TStructureChampChaine*>(AEtape.Champ)->CompterCoupe();
    }
    return c;
}

void TPlanLigneSQL::Ajouter(TOctetsSQL& AOctets, const void* ARecord) {
    if (!FPrepare) Preparer();
    const char* record = static_cast<const char*>(ARecord);
    const bool mysql = FTable.FormatSQL() == TypeFormatSpecifiqueSQL::FSSQL_MySQL;
    const bool oracle = FTable.FormatSQL() == TypeFormatSpecifiqueSQL::FSSQL_Oracle;
    // Room for every value of a fixed size at once; a value of its own size asks again, for
    // itself (a text: 3 bytes per UTF-16 unit, a doubled quote 2) and what follows.
    TCurseur c{AOctets.Place(FEtapes.empty() ? FFin.Place() : FEtapes.front().PlaceSuite)};
    const auto reprendre = [&](const TEtape& AEtape, size_t AValeur) {
        AOctets.Avancer(c.Position);
        c.Position = AOctets.Place(AEtape.PlaceSuite + AValeur);
    };
    for (const TEtape& e : FEtapes) {
        const void* valeur = record + e.Decalage;
        // The room asked so far holds this step's literal; a value of its own size asks
        // again from past it.
        c.Position = e.Avant.Ecrire(c.Position);
        switch (e.Genre) {
            case TypeEtape::Remplie:
                RemplirTexte(e, valeur);
                reprendre(e, 3 * FTexte.size());
                AjouterTexte(c, FTexte);
                break;
            case TypeEtape::Connue: {
                const TConnu& connu = Connu(e, valeur);
                reprendre(e, connu.Octets.size());
                c.append(connu.Octets.data(), connu.Octets.size());
                break;
            }
            case TypeEtape::Cardinal:
                AjouterChiffres(c, *static_cast<const uint32_t*>(valeur), false);
                break;
            case TypeEtape::Reference:
                LitteralReference(c, *static_cast<const uint32_t*>(valeur));
                break;
            case TypeEtape::Integer:
                LitteralEntier(c, *static_cast<const int32_t*>(valeur));
                break;
            case TypeEtape::Couleur:
                LitteralEntier(c, CouleurEnRGB(*static_cast<const int32_t*>(valeur)));
                break;
            case TypeEtape::Date:
                LitteralDate(c, *static_cast<const double*>(valeur), oracle, e.DateNulle);
                break;
            case TypeEtape::Reel:
                LitteralReel(c, *static_cast<const double*>(valeur));
                break;
            case TypeEtape::Booleen:
                c.Position = (*static_cast<const bool*>(valeur) ? e.Vrai : e.Faux).Ecrire(c.Position);
                break;
            case TypeEtape::Chaine: {
                const QString& texte = *static_cast<const QString*>(valeur);
                const qsizetype longueur = LongueurDansLargeur(texte, e.Largeur);
                if (longueur < texte.size()) [[unlikely]]
                    static_cast<TStructureChampChaine*>(e.Champ)->CompterCoupe();
                reprendre(e, 3 * size_t(longueur));
                LitteralChaine(c, QStringView(texte).first(longueur), mysql);
                break;
            }
            case TypeEtape::Domaine:
                LitteralDomaine(c, *static_cast<const TypeDomaine*>(valeur));
                break;
            case TypeEtape::EnsembleInteger: {
                const auto& ensemble = *static_cast<const TypeEnsembleInteger*>(valeur);
                reprendre(e, cPlaceParEntier * size_t(ensemble.Count()));
                LitteralEnsembleInteger(c, ensemble);
                break;
            }
        }
    }
    AOctets.Avancer(FFin.Ecrire(c.Position));
}

QString DeviseEnTexte(uint8_t ADevise) {
    switch (ADevise % 128) {
        case 0:
            return LoadResString(StructureTable_RS_DeviseEuro);
        case 1:
            return LoadResString(StructureTable_RS_DeviseDollar);
        case 2:
            return LoadResString(StructureTable_RS_DeviseLivre);
        case 3:
            return LoadResString(StructureTable_RS_DeviseEuroTexte);
        case 4:
            return LoadResString(StructureTable_RS_DeviseFranc);
        default:
            return QString();
    }
}

}  // namespace orv
