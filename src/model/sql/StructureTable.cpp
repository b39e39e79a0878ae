#include "model/sql/StructureTable.h"

#include <array>
#include <iterator>
#include <utility>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "platform/Locale.h"

namespace orv {

namespace {

void AjouterEntreApostrophes(std::u16string& ATexte, QStringView AValeur) {
    ATexte += u'\'';
    AjouterTexte(ATexte, AValeur);
    ATexte += u'\'';
}

void AjouterChiffres(std::u16string& ATexte, uint64_t AValeur, bool ANegatif) {
    char16_t c[21];
    qsizetype i = std::size(c);
    do {
        c[--i] = char16_t(u'0' + AValeur % 10);
        AValeur /= 10;
    } while (AValeur != 0);
    if (ANegatif) c[--i] = u'-';
    ATexte.append(c + i, std::size(c) - size_t(i));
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
    AjouterChiffres(ATexte, AValeur < 0 ? 0 - uint64_t(AValeur) : uint64_t(AValeur), AValeur < 0);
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

QString TStructureChampChaine::DeclarationType() const {
    return Format(u"VARCHAR (%d)", {FTaille});
}

void TStructureChampChaine::ValeurChaine(const QString& AValeur) {
    FValeurChaine = AValeur;
    // Oracle's loaders take a line break inside a literal as the end of the statement.
    if (FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle)
        FValeurChaine.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
}

void TStructureChampChaine::AjouterValeur(std::u16string& ATexte) const {
    // Quotes doubled, and backslashes for MySQL, which reads one as an escape inside a
    // literal: in one pass, each run without either copied whole.
    const bool mysql = FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_MySQL;
    const char16_t* c = reinterpret_cast<const char16_t*>(FValeurChaine.constData());
    const size_t taille = size_t(FValeurChaine.size());
    ATexte += u'\'';
    size_t debut = 0;
    for (size_t i = 0; i < taille; ++i) {
        const char16_t x = c[i];
        if (x != u'\'' && (x != u'\\' || !mysql)) continue;
        ATexte.append(c + debut, i + 1 - debut);
        ATexte += x;
        debut = i + 1;
    }
    ATexte.append(c + debut, taille - debut);
    ATexte += u'\'';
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
    if (FValeur == 0)
        ATexte += u"NULL";
    else
        AjouterNombre(ATexte, uint64_t(FValeur));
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
    QString v = Format(u"%g", {FValeur});
    if (FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_MySQL) v.replace(SeparateurDecimal, u'.');
    AjouterEntreApostrophes(ATexte, v);
}

// --- Dates

QString TStructureChampDate::DeclarationType() const {
    return FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle ? QStringLiteral("DATE")
                                                                 : QStringLiteral("DATETIME");
}

void TStructureChampDate::AjouterValeur(std::u16string& ATexte) const {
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
    const QStringView texte(c, 19);
    if (FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle) {
        ATexte += u"To_Date('";
        AjouterTexte(ATexte, texte);
        ATexte += u"', 'YYYY-MM-DD HH24:MI:SS')";
    } else {
        AjouterEntreApostrophes(ATexte, texte);
    }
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

// --- Sets

QString TStructureChampDomaine::DeclarationType() const {
    return QStringLiteral("VARCHAR (160)");
}

void TStructureChampDomaine::AjouterValeur(std::u16string& ATexte) const {
    char16_t v[53 * 3];
    qsizetype n = 0;
    for (unsigned semaine = 1; semaine <= 53; ++semaine) {
        if (!FValeur.Contient(semaine)) continue;
        if (n > 0) v[n++] = u',';
        v[n++] = char16_t(u'0' + semaine / 10);
        v[n++] = char16_t(u'0' + semaine % 10);
    }
    AjouterEntreApostrophes(ATexte, QStringView(v, n));
}

QString TStructureChampEnsembleInteger::DeclarationType() const {
    return QStringLiteral("VARCHAR (4000)");
}

void TStructureChampEnsembleInteger::AjouterValeur(std::u16string& ATexte) const {
    ATexte += u'\'';
    bool premier = true;
    for (int32_t x : FValeur) {
        if (!std::exchange(premier, false)) ATexte += u',';
        AjouterNombre(ATexte, int64_t(x));
    }
    ATexte += u'\'';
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
