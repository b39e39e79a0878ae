/*
 * Checks that a row written by TPlanLigneSQL straight from a record's memory is, byte for byte,
 * the INSERT text that the table's columns give when each is filled and read by itself. A test
 * builds a table for one dialect, adds and configures its columns, makes the plan from that table,
 * and tells it with Lire which column is read at which offset; only then does Ajouter append rows.
 * The filler functions given to the plan are mostly those that fill the columns for the expected
 * text, so both sides start from one value. Expected text is put together as QString and encoded
 * to UTF-8 last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "model/sql/StructureTable.h"
#include "platform/CodePage.h"

using namespace orv;

namespace {

// The expected bytes come from the library's own encoding, so a lone surrogate, which has no valid
// UTF-8 form, is expected to be written exactly as that encoding writes it. The size is passed
// explicitly, so a null byte would not end the copy.
std::string OctetsUtf8(QStringView ATexte) {
    const QByteArray b = TEncoding::UTF8()->GetBytes(ATexte);
    return std::string(b.constData(), size_t(b.size()));
}

// The record the plan reads by address and offsetof. A field's type must agree with both the
// TypeValeur and the filler given for it in lus, since nothing checks the match. Fields a test
// leaves alone keep zero, false or empty, which makes them the empty cases of that row.
struct TLigneEssai {
    uint32_t Ident = 0;
    uint32_t Ref = 0;
    int32_t Entier = 0;
    int32_t Couleur = 0;
    double Date = 0;
    bool Oui = false;
    QString Texte;
    TypeDomaine Semaines;
    TypeEnsembleInteger Ensemble;
    double Reel = 0;
    uint32_t Ignore = 0;
};

// The cast from the untyped address is unchecked, so T must be the exact type stored there. The
// unnamed function pointer completes the signature a plan's filler needs; it is not used here, and
// the tests pass nullptr for it.
template <class T>
void RemplirEssai(TStructureChamp& AChamp, const void* AValeur, void (*)()) {
    AChamp.SetValeur(*static_cast<const T*>(AValeur));
}

}  // namespace

TEST(PlanLigneSQL, Utf8BytesAreThoseOfTheUtf8Encoding) {
    // The last case is 552 UTF-16 units but 1153 bytes: 251 one-byte letters, 300 euro signs of
    // three bytes and an é of two. Text and bytes therefore run at different lengths well before
    // the end. The surrogate cases cover a high half at the end, before a letter, and after a low
    // half.
    const struct {
        const char* nom;
        QString texte;
    } cas[] = {
        {"vide", QString()},
        {"ASCII", u"O'Neil"_qs},
        {"accents et euro", u"Élève à 5 €"_qs},
        {"paire de substitution", QString::fromUtf16(u"a\U0001F600b")},
        {"haute seule en fin", QString(QChar(0xD83D))},
        {"haute seule avant ASCII", QString(QChar(0xD83D)) + u"x"_qs},
        {"basse seule", u"x"_qs + QChar(0xDE00)},
        {"basse puis haute", QString(QChar(0xDE00)) + QChar(0xD83D)},
        {"longue, au bord du tampon", QString(251, u'a') + QString(300, QChar(0x20AC)) + u"é"_qs},
    };
    for (const auto& c : cas) {
        // The prefix proves that the text is appended and that what the string already held stays
        // untouched.
        std::string octets = "avant:";
        AjouterTexte(octets, c.texte);
        EXPECT_EQ(octets, "avant:" + OctetsUtf8(c.texte)) << c.nom;
    }
}

// Each pair of a field type and a column kind the plan writes itself, one it hands to the
// column's filler, one the column ignores and a column never read: the bytes of the
// columns filled one by one, in each dialect.
TEST(PlanLigneSQL, RowsAreTheColumnsOwnBytesInEachDialect) {
    using FS = TypeFormatSpecifiqueSQL;
    using V = TPlanLigneSQL::TypeValeur;
    TLigneEssai premiere;
    // Above INT32_MAX (2147483647), so writing it through a signed integer would show as a
    // negative number.
    premiere.Ident = 4000000000u;
    premiere.Ref = 0;
    premiere.Entier = -12;
    premiere.Couleur = -16;  // a system colour
    premiere.Date = EncodeDate(2013, 2, 7) + EncodeTime(8, 30, 5, 0);
    premiere.Oui = true;
    // Holds apostrophes, a backslash, a line break and an accent, the characters for which quoting
    // or encoding does more than copy.
    premiere.Texte = u"l'un\\\r\nl'autre é"_qs;
    premiere.Semaines.AjouterSemaine(40);
    premiere.Semaines.AjouterSemaine(2);
    premiere.Ensemble = TypeEnsembleInteger{-3, 7};
    premiere.Reel = 2.5;
    premiere.Ignore = 9;
    // Entier, Date, Oui, Semaines and Ensemble keep their defaults, so this row covers a zero
    // date, the false literal and empty sets.
    TLigneEssai seconde;
    seconde.Ident = 1;
    seconde.Ref = 17;
    seconde.Couleur = 0x123456;
    seconde.Texte = u"simple"_qs;
    // Each value at the most bytes its kind writes: the room a row asks must hold them.
    TLigneEssai longue;
    longue.Ident = UINT32_MAX;
    longue.Ref = UINT32_MAX;
    longue.Entier = INT32_MIN;
    longue.Couleur = INT32_MAX;
    longue.Date = EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 0);
    // These 443 units far exceed the TEXTE column's width of 40, and the first 40 of them are all
    // apostrophes, so what is left after a cut is made of nothing but characters that need
    // quoting.
    longue.Texte = QString(70, u'\'') + QString(70, u'\\') + QString(300, QChar(0x20AC)) +
                   QString::fromUtf16(u"\U0001F600") + QChar(0xD83D);
    for (unsigned semaine = 1; semaine <= 52; ++semaine) longue.Semaines.AjouterSemaine(semaine);
    // From -2147483648 to -2147483609 each number takes eleven characters, the longest an int32_t
    // can be.
    for (int32_t i = 0; i < 40; ++i) longue.Ensemble.Add({INT32_MIN + i});
    longue.Reel = -1.25e-300;

    for (const FS dialecte : {FS::FSSQL_Aucun, FS::FSSQL_MySQL, FS::FSSQL_Oracle}) {
        TStructureTable table(dialecte);
        table.SetNomTable(u"T"_qs);
        TStructureChamp* ident = table.AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
        TStructureChamp* ref = table.AjouterChamp<TStructureChampReference>(u"REF"_qs);
        TStructureChamp* entier = table.AjouterChamp<TStructureChampInteger>(u"ENTIER"_qs);
        TStructureChamp* couleur = table.AjouterChamp<TStructureChampCouleur>(u"COULEUR"_qs);
        TStructureChamp* date = table.AjouterChamp<TStructureChampDate>(u"DATE"_qs);
        TStructureChamp* oui = table.AjouterChamp<TStructureChampBoolean>(u"OUI"_qs);
        TStructureChamp* texte = table.AjouterChamp<TStructureChampChaine>(u"TEXTE"_qs, 40);
        TStructureChamp* semaines = table.AjouterChamp<TStructureChampDomaine>(u"SEMAINES"_qs);
        TStructureChamp* ensemble = table.AjouterChamp<TStructureChampEnsembleInteger>(u"ENSEMBLE"_qs);
        TStructureChamp* reel = table.AjouterChamp<TStructureChampDouble>(u"REEL"_qs);
        TStructureChamp* ignore = table.AjouterChamp<TStructureChampInteger>(u"IGNORE"_qs);
        // Literals past the short ones the plan copies as a block.
        TStructureChamp* longs = table.AjouterChamp<TStructureChampBoolean>(
            u"OUI_LONG"_qs, 30, u"pas du tout, non merci é"_qs, u"oui, tout à fait, volontiers"_qs);
        TStructureChamp* fixe = table.AjouterChamp<TStructureChampChaine>(u"FIXE"_qs, 10);
        // FIXE has no entry in lus, so every row must repeat this text, set before the plan is
        // built.
        fixe->SetValeur(u"fixe"_qs);
        // The column holds an integer but is read below through a uint32_t filler. Giving it 5
        // beforehand makes it visible whether a row carries this value or the 9 of premiere.
        ignore->SetValeur(int32_t(5));

        // One list drives both the plan's Lire calls and the filling of the columns for the
        // expected text, so the two sides cannot disagree on an offset or a filler.
        struct TLu {
            TStructureChamp* Champ;
            size_t Decalage;
            V Type;
            TPlanLigneSQL::TypeRemplir Remplir;
        };
        // OUI and OUI_LONG read the same Oui field: two columns may share an offset and still
        // write different literals.
        const TLu lus[] = {
            {ident, offsetof(TLigneEssai, Ident), V::Cardinal, &RemplirEssai<uint32_t>},
            {ref, offsetof(TLigneEssai, Ref), V::Cardinal, &RemplirEssai<uint32_t>},
            {entier, offsetof(TLigneEssai, Entier), V::Integer, &RemplirEssai<int32_t>},
            {couleur, offsetof(TLigneEssai, Couleur), V::Integer, &RemplirEssai<int32_t>},
            {date, offsetof(TLigneEssai, Date), V::Double, &RemplirEssai<double>},
            {oui, offsetof(TLigneEssai, Oui), V::Booleen, &RemplirEssai<bool>},
            {texte, offsetof(TLigneEssai, Texte), V::Chaine, &RemplirEssai<QString>},
            {semaines, offsetof(TLigneEssai, Semaines), V::Domaine, &RemplirEssai<TypeDomaine>},
            {ensemble, offsetof(TLigneEssai, Ensemble), V::EnsembleInteger,
             &RemplirEssai<TypeEnsembleInteger>},
            {reel, offsetof(TLigneEssai, Reel), V::Double, &RemplirEssai<double>},
            {ignore, offsetof(TLigneEssai, Ignore), V::Cardinal, &RemplirEssai<uint32_t>},
            {longs, offsetof(TLigneEssai, Oui), V::Booleen, &RemplirEssai<bool>},
        };
        // Made once the table has all its columns, and told of each read column before the first
        // row is asked for.
        TPlanLigneSQL plan(table);
        for (const TLu& l : lus) plan.Lire(l.Champ, uint32_t(l.Decalage), l.Type, l.Remplir, nullptr);

        // The rows one after the other in one buffer, which grows under them.
        TOctetsSQL octets;
        std::string attendus;
        // premiere comes back after longue, so anything left over from the longest row would show
        // in a shorter one.
        for (const TLigneEssai* ligne : {&premiere, &seconde, &longue, &premiere}) {
            // The plan writes before the columns are filled with this row, while they still hold
            // the previous row's values; a column the plan failed to refresh would give itself
            // away.
            plan.Ajouter(octets, ligne);
            for (const TLu& l : lus)
                l.Remplir(*l.Champ, reinterpret_cast<const char*>(ligne) + l.Decalage, nullptr);
            // Joins the text of every column in index order, FIXE and IGNORE included. Only the
            // closing parenthesis is added by hand, as the header already ends with the opening
            // one.
            QString attendu = table.EnteteInsert();
            for (int32_t i = 0; i < table.NombreChamps(); ++i)
                attendu += (i > 0 ? u", "_qs : QString()) + table.GetChampDepuisIndex(i)->GetValeur();
            attendus += OctetsUtf8(attendu + u')');
            // The whole buffer is compared after each row, not just the new part, so growth that
            // damaged earlier rows is caught too.
            EXPECT_EQ(octets.Vue(), attendus) << int(dialecte) << " " << ligne->Ident;
        }
    }
}

// A real's text is Format("%g")'s with a decimal point, unquoted, in the plan and the
// column alike and in every dialect: both ends of each notation, the rounding to 15
// digits, both zeros; NULL for the values without digits.
TEST(PlanLigneSQL, RealsAreWrittenAsTheGeneralFormatWritesThem) {
    using FS = TypeFormatSpecifiqueSQL;
    // Neighbours such as 1e-5 and 9.99999e-6, or 999999999999999.0 and 1e15, sit on either side of
    // a possible change of notation. 9999999999999995.0 cannot be held exactly: above 2^53 doubles
    // are two apart, so it is stored as 9999999999999996, which rounds at 15 digits up to 1e16.
    const double valeurs[] = {0.0,
                              -0.0,
                              1e-5,
                              9.99999e-6,
                              -1e-6,
                              0.1,
                              2.5,
                              -0.015625,
                              1.0 / 3,
                              -2.0 / 3,
                              123456,
                              1234567,
                              99999999999999.9,
                              999999999999999.0,
                              9999999999999995.0,
                              1e15,
                              1000000000000000.5,
                              123456789012345678.0,
                              1e300,
                              -1.25e-300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (const FS dialecte : {FS::FSSQL_Aucun, FS::FSSQL_MySQL, FS::FSSQL_Oracle}) {
        TStructureTable table(dialecte);
        table.SetNomTable(u"T"_qs);
        TStructureChamp* reel = table.AjouterChamp<TStructureChampDouble>(u"REEL"_qs);
        TPlanLigneSQL plan(table);
        // Offset 0, because the record is the double itself: Ajouter is given the address of v.
        plan.Lire(reel, 0, TPlanLigneSQL::TypeValeur::Double, &RemplirEssai<double>, nullptr);
        for (const double v : valeurs) {
            // Format may use a comma as decimal mark, and a %g text has no other comma, so the
            // replacement touches that mark alone. NaN and both infinities have no digits and are
            // expected as NULL.
            QString attendu = std::isfinite(v) ? Format(u"%g", {v}).replace(u',', u'.') : u"NULL"_qs;
            reel->SetValeur(v);
            EXPECT_EQ(reel->GetValeur(), attendu) << int(dialecte) << " " << v;
            TOctetsSQL octets;
            plan.Ajouter(octets, &v);
            EXPECT_EQ(octets.Vue(), OctetsUtf8(u"INSERT INTO T (REEL) VALUES ("_qs + attendu + u')'))
                << int(dialecte) << " " << v;
        }
    }
}

namespace {
// A text of the value alone, as an enumeration's: non-ASCII, and wider than its column.
void RemplirTexteDeValeur(TStructureChamp& AChamp, const void* AValeur, void (*)()) {
    // For 7 this gives é'7-xxxxxxxx, 12 units, of which a column of 8 keeps é'7-xxxx. For
    // UINT32_MAX it keeps é'429496, so even the digits are cut.
    AChamp.SetValeur(u"é'"_qs + QString::number(*static_cast<const uint32_t*>(AValeur)) + u"-xxxxxxxx"_qs);
}
}  // namespace

// A text kept by its field's bytes is the column's own for every value, in each dialect,
// with more values than the kept slots and values that differ past the bytes kept by.
TEST(PlanLigneSQL, ATextKeptByItsFieldsBytesIsTheColumnsOwnForEveryValue) {
    using FS = TypeFormatSpecifiqueSQL;
    std::vector<uint32_t> valeurs;
    for (uint32_t v = 0; v < 40; ++v) valeurs.push_back(v);
    // Runs from 39 down to 0, the test coming before the decrement takes effect. The product
    // repeats the byte four times: 39 becomes 0x27272727, which has the same low byte as the 39 of
    // the first loop but differs in the other three.
    for (uint32_t v = 40; v-- > 0;) valeurs.push_back(v * 0x01010101u);
    // 0x80000000 shares its low byte with 0 and returns after another value, so a text kept for
    // one must not be handed out for the other.
    valeurs.insert(valeurs.end(), {0x80000000u, 7, 0x80000000u, UINT32_MAX});
    for (const FS dialecte : {FS::FSSQL_Aucun, FS::FSSQL_MySQL, FS::FSSQL_Oracle})
        for (const uint8_t octets : {uint8_t(4), uint8_t(1)}) {
            TStructureTable table(dialecte);
            table.SetNomTable(u"T"_qs);
            TStructureChamp* texte = table.AjouterChamp<TStructureChampChaine>(u"TEXTE"_qs, 8);
            TPlanLigneSQL plan(table);
            // The last argument says how many of the field's bytes identify a kept text. The
            // filler's result must depend on those bytes alone, or a text kept for one value would
            // be written for another.
            plan.Lire(texte, 0, TPlanLigneSQL::TypeValeur::Autre, &RemplirTexteDeValeur, nullptr, octets);
            for (const uint32_t v : valeurs) {
                // Kept by its first byte only, a field's value is that byte.
                const uint32_t lue = octets == 1 ? (v & 0xFF) : v;
                // The column is filled from the same lue the plan reads. With one byte, 0x27272727
                // is reduced to 39, so the second loop repeats the values of the first.
                RemplirTexteDeValeur(*texte, &lue, nullptr);
                TOctetsSQL ligne;
                plan.Ajouter(ligne, &lue);
                EXPECT_EQ(ligne.Vue(),
                          OctetsUtf8(u"INSERT INTO T (TEXTE) VALUES ("_qs + texte->GetValeur() + u')'))
                    << int(dialecte) << " " << int(octets) << " " << v;
            }
        }
}

// A text column in each dialect: bounded, it keeps its width and cuts a longer value
// (never inside a surrogate pair), counting each cut, in the plan and the column alike;
// unbounded, it holds any length unless an index needs its width; an optional identifier
// is NULL when empty and never NOT NULL. Absent dates are NULL where the column allows.
TEST(PlanLigneSQL, TextsFitTheirColumnAndAbsentValuesAreNull) {
    using FS = TypeFormatSpecifiqueSQL;
    // One character in two units. After "abcd" a width of 5 has room for the first half only, so
    // the cut falls back to four units and 'abcd' is written.
    const QString pair = QString::fromUtf16(u"\U0001F600");
    const struct {
        const char* Nom;
        // Applied in turn as the column's third argument, through an index on the column, and
        // through SetVideEnNull.
        bool SansBorne, Index, VideEnNull;
        QString Valeur;
        const char16_t* Declarations[3];  // generic, MySQL, Oracle
        QString Ecrit;
        // Cuts expected for a single writing of the value.
        int Coupes;
    } cas[] = {
        {"fits",
         false,
         false,
         false,
         u"abcde"_qs,
         {u"VARCHAR (5)", u"VARCHAR (5)", u"VARCHAR (5)"},
         u"'abcde'"_qs,
         0},
        {"cut",
         false,
         false,
         false,
         u"Vacances d'automne"_qs,
         {u"VARCHAR (5)", u"VARCHAR (5)", u"VARCHAR (5)"},
         u"'Vacan'"_qs,
         1},
        {"cut before a pair",
         false,
         false,
         false,
         u"abcd"_qs + pair,
         {u"VARCHAR (5)", u"VARCHAR (5)", u"VARCHAR (5)"},
         u"'abcd'"_qs,
         1},
        {"unbounded",
         true,
         false,
         false,
         QString(300, u'x'),
         {u"TEXT", u"LONGTEXT", u"CLOB"},
         u"'"_qs + QString(300, u'x') + u"'"_qs,
         0},
        {"unbounded in an index",
         true,
         true,
         false,
         u"abcdefg"_qs,
         {u"VARCHAR (5)", u"VARCHAR (5)", u"VARCHAR (5)"},
         u"'abcde'"_qs,
         1},
        {"empty", true, false, false, QString(), {u"TEXT", u"LONGTEXT", u"CLOB"}, u"''"_qs, 0},
        {"absent identifier",
         true,
         true,
         true,
         QString(),
         {u"VARCHAR (5)", u"VARCHAR (5)", u"VARCHAR (5)"},
         u"NULL"_qs,
         0},
        {"identifier",
         true,
         true,
         true,
         u"M1"_qs,
         {u"VARCHAR (5)", u"VARCHAR (5)", u"VARCHAR (5)"},
         u"'M1'"_qs,
         0},
    };
    for (const FS dialecte : {FS::FSSQL_Aucun, FS::FSSQL_MySQL, FS::FSSQL_Oracle})
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.Nom) + " " + std::to_string(int(dialecte)));
            TStructureTable table(dialecte);
            table.SetNomTable(u"T"_qs);
            auto* texte = table.AjouterChamp<TStructureChampChaine>(u"TEXTE"_qs, 5, c.SansBorne);
            // Set for every case, so the absence of NOT NULL in the declaration of an optional
            // identifier shows that VideEnNull wins over it.
            texte->SetNullInterdit(true);
            if (c.VideEnNull) texte->SetVideEnNull();
            // The index has to be in place before the declaration is read and the plan is made: it
            // turns an unbounded TEXT back into VARCHAR (5) and brings the cut back with it.
            if (c.Index)
                table.AjouterIndex(
                    std::make_unique<TStructureIndex>(u"IX"_qs, true, std::vector<TStructureChamp*>{texte}));
            // The dialect's numeric value indexes Declarations, so the strings must keep the
            // enumeration's order.
            EXPECT_EQ(texte->GetDeclaration(), QString::fromUtf16(c.Declarations[int(dialecte)]) +
                                                   (c.VideEnNull ? u""_qs : u" NOT NULL"_qs));
            TPlanLigneSQL plan(table);
            plan.Lire(texte, 0, TPlanLigneSQL::TypeValeur::Chaine, &RemplirEssai<QString>, nullptr);
            // The plan's row twice, then the column's own.
            TOctetsSQL octets;
            plan.Ajouter(octets, &c.Valeur);
            plan.Ajouter(octets, &c.Valeur);
            texte->SetValeur(c.Valeur);
            EXPECT_EQ(texte->GetValeur(), c.Ecrit);
            EXPECT_EQ(octets.Vue(), OctetsUtf8(u"INSERT INTO T (TEXTE) VALUES ("_qs + c.Ecrit +
                                               u")INSERT INTO T (TEXTE) VALUES ("_qs + c.Ecrit + u')'));
            // Two rows by the plan and one filling of the column make three writings, each adding
            // its own cut.
            EXPECT_EQ(texte->Coupes(), 3 * c.Coupes);
        }

    for (const FS dialecte : {FS::FSSQL_Aucun, FS::FSSQL_MySQL, FS::FSSQL_Oracle}) {
        TStructureTable table(dialecte);
        table.SetNomTable(u"T"_qs);
        TStructureChamp* facultative = table.AjouterChamp<TStructureChampDate>(u"D"_qs);
        TStructureChamp* requise = table.AjouterChamp<TStructureChampDate>(u"R"_qs);
        requise->SetNullInterdit(true);
        TPlanLigneSQL plan(table);
        // Both columns read the same double, so the two texts in the row differ only through
        // SetNullInterdit.
        plan.Lire(facultative, 0, TPlanLigneSQL::TypeValeur::Double, &RemplirEssai<double>, nullptr);
        plan.Lire(requise, 0, TPlanLigneSQL::TypeValeur::Double, &RemplirEssai<double>, nullptr);
        // Zero is the day 1899-12-30 at midnight. The column that allows NULL takes it as no date,
        // while the required one has to write the day itself.
        const double absente = 0;
        TOctetsSQL octets;
        plan.Ajouter(octets, &absente);
        // Oracle gets the literal inside To_Date with its pattern; the other two dialects get the
        // bare quoted text.
        const QString zero = dialecte == FS::FSSQL_Oracle
                                 ? u"To_Date('1899-12-30 00:00:00', 'YYYY-MM-DD HH24:MI:SS')"_qs
                                 : u"'1899-12-30 00:00:00'"_qs;
        EXPECT_EQ(octets.Vue(), OctetsUtf8(u"INSERT INTO T (D, R) VALUES (NULL, "_qs + zero + u')'))
            << int(dialecte);
        facultative->SetValeur(absente);
        EXPECT_EQ(facultative->GetValeur(), u"NULL"_qs);
    }
}
