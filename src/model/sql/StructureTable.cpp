#include "model/sql/StructureTable.h"

#include <array>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "platform/Locale.h"

namespace orv {

namespace {

QString EntreApostrophes(const QString& ATexte) {
    return u'\'' + ATexte + u'\'';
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

QString TStructureChamp::GetDeclaration() const {
    QString d = DeclarationType();
    if (FNullInterdit) d += QStringLiteral(" NOT NULL");
    return d;
}

// --- Text

QString TStructureChampChaine::DeclarationType() const {
    return Format(u"VARCHAR (%d)", {FTaille});
}

void TStructureChampChaine::ValeurChaine(const QString& AValeur) {
    FValeurChaine = AValeur;
    // Oracle's loaders take a line break inside a literal as the end of the statement.
    if (FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle)
        FValeurChaine.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
}

QString TStructureChampChaine::GetValeur() const {
    QString v = FValeurChaine;
    // MySQL reads a backslash as an escape inside a literal.
    if (FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_MySQL) v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'\'', QStringLiteral("''"));
    return EntreApostrophes(v);
}

// --- Numbers

QString TStructureChampCardinal::DeclarationType() const {
    return FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_MySQL ? QStringLiteral("INTEGER UNSIGNED")
                                                                : QStringLiteral("INTEGER");
}

QString TStructureChampCardinal::GetValeur() const {
    return QString::number(FValeur);
}

QString TStructureChampReference::GetValeur() const {
    return FValeur == 0 ? QStringLiteral("NULL") : QString::number(FValeur);
}

QString TStructureChampInteger::DeclarationType() const {
    return QStringLiteral("INTEGER");
}

QString TStructureChampInteger::GetValeur() const {
    return QString::number(FValeur);
}

QString TStructureChampDouble::DeclarationType() const {
    return QStringLiteral("DOUBLE PRECISION");
}

QString TStructureChampDouble::GetValeur() const {
    QString v = Format(u"%g", {FValeur});
    if (FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_MySQL) v.replace(SeparateurDecimal, u'.');
    return EntreApostrophes(v);
}

// --- Dates

QString TStructureChampDate::DeclarationType() const {
    return FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle ? QStringLiteral("DATE")
                                                                 : QStringLiteral("DATETIME");
}

QString TStructureChampDate::GetValeur() const {
    // 'yyyy-mm-dd hh:nn:ss' by hand: the script writes one per dated column of every row,
    // where the general formatter's pattern parsing dominated the export.
    int annee = 0, mois = 0, jour = 0, heures = 0, minutes = 0, secondes = 0, ms = 0;
    DecodeDate(FValeurDate, annee, mois, jour);
    DecodeTime(FValeurDate, heures, minutes, secondes, ms);
    char16_t c[19];
    const auto chiffres = [&c](int ADebut, int ALongueur, int AValeur) {
        for (int i = ADebut + ALongueur - 1; i >= ADebut; --i, AValeur /= 10)
            c[i] = char16_t(u'0' + AValeur % 10);
    };
    chiffres(0, 4, annee);
    chiffres(5, 2, mois);
    chiffres(8, 2, jour);
    chiffres(11, 2, heures);
    chiffres(14, 2, minutes);
    chiffres(17, 2, secondes);
    c[4] = c[7] = u'-';
    c[10] = u' ';
    c[13] = c[16] = u':';
    const QString texte = QString::fromUtf16(c, 19);
    if (FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle)
        return QStringLiteral("To_Date('") + texte + QStringLiteral("', 'YYYY-MM-DD HH24:MI:SS')");
    return EntreApostrophes(texte);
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

QString TStructureChampBoolean::GetValeur() const {
    return EntreApostrophes(FValeur ? FChaineTrue : FChaineFalse);
}

// --- Sets

QString TStructureChampDomaine::DeclarationType() const {
    return QStringLiteral("VARCHAR (160)");
}

QString TStructureChampDomaine::GetValeur() const {
    QString v;
    for (unsigned semaine = 1; semaine <= 53; ++semaine) {
        if (!FValeur.Contient(semaine)) continue;
        if (!v.isEmpty()) v += u',';
        v += QChar(u'0' + semaine / 10);
        v += QChar(u'0' + semaine % 10);
    }
    return EntreApostrophes(v);
}

QString TStructureChampEnsembleInteger::DeclarationType() const {
    return QStringLiteral("VARCHAR (4000)");
}

QString TStructureChampEnsembleInteger::GetValeur() const {
    QString v;
    for (int32_t x : FValeur) {
        if (!v.isEmpty()) v += u',';
        v += QString::number(x);
    }
    return EntreApostrophes(v);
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

QString TStructureChampCouleur::GetValeur() const {
    return QString::number(CouleurEnRGB(FValeur));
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

void TDictionnaireStructureChamp::AjouterColonnes(const TStructureTable& ATable) {
    for (int32_t i = 0; i < ATable.NombreChamps(); ++i) Add(ATable.GetChampDepuisIndex(i));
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
