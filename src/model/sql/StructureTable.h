// The SQL description of a table: its typed columns, primary key, foreign keys and
// indexes, as a planning table or a parameter block describes its SQL table for the SQL
// export. Each column kind writes its declaration and the text of its current value in the
// export's dialect; the export fills the columns again for every row.
#pragma once

#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/runtime/EnsembleInteger.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

enum class TypeFormatSpecifiqueSQL : uint8_t { FSSQL_Aucun = 0, FSSQL_MySQL = 1, FSSQL_Oracle = 2 };

// One column. The base class ignores every value; each kind takes the value type that
// fits it and ignores the others, so a row filler may hand any column any value.
class TStructureChamp {
public:
    explicit TStructureChamp(const QString& ANom) : FNom(ANom) {}
    virtual ~TStructureChamp() = default;
    TStructureChamp(const TStructureChamp&) = delete;
    TStructureChamp& operator=(const TStructureChamp&) = delete;

    const QString& Nom() const { return FNom; }
    TypeFormatSpecifiqueSQL FormatSQL() const { return FFormatSQLST; }
    // Set by TStructureTable::AjouterChamp from the table's dialect.
    void SetFormatSQL(TypeFormatSpecifiqueSQL AFormat) { FFormatSQLST = AFormat; }
    bool NullInterdit() const { return FNullInterdit; }
    void SetNullInterdit(bool AValeur) { FNullInterdit = AValeur; }

    // The column's type in the dialect, then " NOT NULL" for a mandatory column.
    QString GetDeclaration() const;
    // The SQL literal of the current value, quoted where the kind quotes.
    QString GetValeur() const;
    // The same literal appended to ATexte: the export writes every value of a script into
    // one plain buffer, without a string of its own per value.
    virtual void AjouterValeur(std::u16string& ATexte) const = 0;

    void SetValeur(const QString& AValeur) { ValeurChaine(AValeur); }
    void SetValeur(const char16_t* AValeur) { ValeurChaine(QString::fromUtf16(AValeur)); }
    void SetValeur(uint32_t AValeur) { ValeurCardinal(AValeur); }
    void SetValeur(int32_t AValeur) { ValeurInteger(AValeur); }
    void SetValeur(double AValeur) { ValeurDouble(AValeur); }  // reals and date-times
    void SetValeur(bool AValeur) { ValeurBoolean(AValeur); }
    void SetValeur(TypeDomaine AValeur) { ValeurDomaine(AValeur); }
    void SetValeur(const TypeEnsembleInteger& AValeur) { ValeurEnsembleInteger(AValeur); }
    void SetValeur(const char*) = delete;  // would silently become a Boolean

protected:
    virtual QString DeclarationType() const = 0;
    virtual void ValeurChaine(const QString&) {}
    virtual void ValeurCardinal(uint32_t) {}
    virtual void ValeurInteger(int32_t) {}
    virtual void ValeurDouble(double) {}
    virtual void ValeurBoolean(bool) {}
    virtual void ValeurDomaine(TypeDomaine) {}
    virtual void ValeurEnsembleInteger(const TypeEnsembleInteger&) {}

    QString FNom;
    TypeFormatSpecifiqueSQL FFormatSQLST = TypeFormatSpecifiqueSQL::FSSQL_Aucun;
    bool FNullInterdit = false;
};

// VARCHAR of a given width; the value between single quotes, quotes doubled (and
// backslashes doubled first for MySQL). Oracle receives CR LF as the two characters \n.
// A value longer than the width is cut to it and counted, so that the export can tell
// it: a database in its strict mode refuses the row otherwise. A text the base puts no
// bound on (ASansBorne) is declared as a text of any length instead (TEXT; LONGTEXT for
// MySQL, whose TEXT stops at 64 KiB; CLOB for Oracle) and never cut, unless it is part
// of an index: a key needs a bounded length, so such a column keeps its width.
class TStructureChampChaine : public TStructureChamp {
public:
    TStructureChampChaine(const QString& ANom, int32_t ATaille, bool ASansBorne = false)
        : TStructureChamp(ANom), FTaille(ATaille), FSansBorne(ASansBorne) {}
    void AjouterValeur(std::u16string& ATexte) const override;
    const QString& Valeur() const { return FValeurChaine; }

    int32_t Taille() const { return FTaille; }
    // The width values are cut to; -1 for a column that holds any length.
    int32_t Largeur() const { return FSansBorne && !FCle ? -1 : FTaille; }
    // Set by TStructureTable::AjouterIndex.
    void SetCle() { FCle = true; }
    // An empty text is written NULL: for an optional identifier under a unique index,
    // where two empty ones would collide. The column is then never declared NOT NULL.
    void SetVideEnNull() {
        FVideEnNull = true;
        SetNullInterdit(false);
    }
    bool VideEnNull() const { return FVideEnNull; }
    // Values cut to the width since the column was made.
    int32_t Coupes() const { return FCoupes; }
    void CompterCoupe() { ++FCoupes; }

protected:
    QString DeclarationType() const override;
    void ValeurChaine(const QString& AValeur) override;

private:
    int32_t FTaille;  // in characters
    bool FSansBorne;
    bool FCle = false;
    bool FVideEnNull = false;
    int32_t FCoupes = 0;
    QString FValeurChaine;
};

// The UTF-16 length of AValeur cut to ALargeur characters (-1: no width), never inside a
// surrogate pair; the text's own length when it fits.
qsizetype LongueurDansLargeur(QStringView AValeur, int32_t ALargeur);

// INTEGER (UNSIGNED for MySQL), unsigned decimal.
class TStructureChampCardinal : public TStructureChamp {
public:
    using TStructureChamp::TStructureChamp;
    void AjouterValeur(std::u16string& ATexte) const override;
    uint32_t Valeur() const { return FValeur; }

protected:
    QString DeclarationType() const override;
    void ValeurCardinal(uint32_t AValeur) override { FValeur = AValeur; }

    uint32_t FValeur = 0;
};

// An article number of another table: 0 is written NULL.
class TStructureChampReference : public TStructureChampCardinal {
public:
    using TStructureChampCardinal::TStructureChampCardinal;
    void AjouterValeur(std::u16string& ATexte) const override;
};

class TStructureChampInteger : public TStructureChamp {
public:
    using TStructureChamp::TStructureChamp;
    void AjouterValeur(std::u16string& ATexte) const override;
    int32_t Valeur() const { return FValeur; }

protected:
    QString DeclarationType() const override;
    void ValeurInteger(int32_t AValeur) override { FValeur = AValeur; }

private:
    int32_t FValeur = 0;
};

// DOUBLE PRECISION; an SQL numeric literal (15 significant digits, a decimal point, an
// exponent form for the very small and large), NULL for NaN and the infinities, which
// no database takes as a number. Quoted text with a decimal comma, as the column used to
// write outside MySQL, is stored as text or refused, so every dialect writes the literal.
class TStructureChampDouble : public TStructureChamp {
public:
    using TStructureChamp::TStructureChamp;
    void AjouterValeur(std::u16string& ATexte) const override;

protected:
    QString DeclarationType() const override;
    void ValeurDouble(double AValeur) override { FValeur = AValeur; }

private:
    double FValeur = 0;
};

// DATETIME (DATE for Oracle): 'yyyy-mm-dd hh:nn:ss', through To_Date for Oracle. An absent
// date (0, the epoch's 1899-12-30) is NULL unless the column is mandatory.
class TStructureChampDate : public TStructureChamp {
public:
    using TStructureChamp::TStructureChamp;
    void AjouterValeur(std::u16string& ATexte) const override;

protected:
    QString DeclarationType() const override;
    void ValeurDouble(double AValeur) override { FValeurDate = AValeur; }

private:
    TDateTime FValeurDate = 0;
};

// VARCHAR holding one of two texts: by default 'oui' or 'non' in 3 characters.
class TStructureChampBoolean : public TStructureChamp {
public:
    explicit TStructureChampBoolean(const QString& ANom);
    TStructureChampBoolean(const QString& ANom, int32_t ATaille, const QString& AChaineFalse,
                           const QString& AChaineTrue);
    void AjouterValeur(std::u16string& ATexte) const override;
    // The literal of AValeur, in UTF-8.
    void AjouterValeur(std::string& AOctets, bool AValeur) const;

protected:
    QString DeclarationType() const override;
    void ValeurBoolean(bool AValeur) override { FValeur = AValeur; }

private:
    bool FValeur = false;
    int32_t FTaille;  // in characters
    QString FChaineFalse;
    QString FChaineTrue;
};

// A week set as its week numbers on two digits: '01,02,40'.
class TStructureChampDomaine : public TStructureChamp {
public:
    using TStructureChamp::TStructureChamp;
    void AjouterValeur(std::u16string& ATexte) const override;

protected:
    QString DeclarationType() const override;
    void ValeurDomaine(TypeDomaine AValeur) override { FValeur = AValeur; }

private:
    TypeDomaine FValeur;
};

// A set of integers in its own order: '-3,7,12'. A set has no bound, so neither has its
// column (declared as the unbounded texts are) nor its text.
class TStructureChampEnsembleInteger : public TStructureChamp {
public:
    using TStructureChamp::TStructureChamp;
    void AjouterValeur(std::u16string& ATexte) const override;

protected:
    QString DeclarationType() const override;
    void ValeurEnsembleInteger(const TypeEnsembleInteger& AValeur) override { FValeur = AValeur; }

private:
    TypeEnsembleInteger FValeur;
};

// A colour given as an Integer, written as its RGB value (system colours resolved).
class TStructureChampCouleur : public TStructureChamp {
public:
    using TStructureChamp::TStructureChamp;
    void AjouterValeur(std::u16string& ATexte) const override;

protected:
    QString DeclarationType() const override;
    void ValeurInteger(int32_t AValeur) override { FValeur = AValeur; }

private:
    TColor FValeur = 0;
};

// A negative colour names a system colour by its low byte and gets that colour's RGB from
// a fixed table of the usual desktop defaults (0 past the table); any other is its own RGB.
TColor CouleurEnRGB(TColor ACouleur);

// The decimal digits of AValeur appended to ATexte, as QString::number writes them.
void AjouterNombre(std::u16string& ATexte, int64_t AValeur);
void AjouterNombre(std::u16string& ATexte, uint64_t AValeur);

inline void AjouterTexte(std::u16string& ATexte, QStringView AValeur) {
    ATexte.append(AValeur.utf16(), size_t(AValeur.size()));
}
// Bytes of a script being made. A writer asks room for at most N bytes, writes through
// the pointer it gets and tells where it stopped: the pieces of a row then cost no
// capacity test each, as a string's appends do.
class TOctetsSQL {
public:
    // Room for AMax more bytes after the held ones; valid until the next Place or Reserver.
    char* Place(size_t AMax) {
        if (FCapacite - FTaille < AMax) Agrandir(AMax);
        return FDebut.get() + FTaille;
    }
    // The bytes held now end at AFin, inside the room Place gave.
    void Avancer(char* AFin) { FTaille = size_t(AFin - FDebut.get()); }
    void Ajouter(std::string_view AOctets) {
        char* o = Place(AOctets.size());
        std::memcpy(o, AOctets.data(), AOctets.size());
        Avancer(o + AOctets.size());
    }
    // Room for ATaille bytes in all, kept through clear().
    void Reserver(size_t ATaille) {
        if (ATaille > FTaille) Place(ATaille - FTaille);
    }

    const char* data() const { return FDebut.get(); }
    size_t size() const { return FTaille; }
    bool empty() const { return FTaille == 0; }
    void clear() { FTaille = 0; }
    // The first ATaille bytes dropped, the rest moved to the start.
    void Retirer(size_t ATaille) {
        std::memmove(FDebut.get(), FDebut.get() + ATaille, FTaille - ATaille);
        FTaille -= ATaille;
    }
    std::string_view Vue() const { return {FDebut.get(), FTaille}; }

private:
    void Agrandir(size_t AMax);

    std::unique_ptr<char[]> FDebut;
    size_t FTaille = 0;
    size_t FCapacite = 0;
};

// The same text appended as UTF-8, byte for byte as TEncoding::UTF8() writes it (a lone
// surrogate becomes EF BF BD).
void AjouterTexte(std::string& AOctets, QStringView AValeur);
void AjouterTexte(TOctetsSQL& AOctets, QStringView AValeur);
// The same written at ADestination, which has room for 3 bytes per UTF-16 unit; answers
// the end of what was written.
char* EcrireUtf8(char* ADestination, QStringView AValeur);

// The columns of an index, in order; not owned.
class TStructureIndex {
public:
    TStructureIndex(const QString& ANom, bool AUnique, std::vector<TStructureChamp*> AChamps)
        : FNom(ANom), FChamps(std::move(AChamps)), FUnique(AUnique) {}
    const QString& Nom() const { return FNom; }
    bool Unique() const { return FUnique; }
    int32_t NombreChamps() const { return int32_t(FChamps.size()); }
    // nullptr outside 0..NombreChamps()-1.
    TStructureChamp* GetChamp(int32_t AIndice) const;

private:
    QString FNom;
    std::vector<TStructureChamp*> FChamps;
    bool FUnique;
};

class TStructureContraintePK {
public:
    TStructureContraintePK(const QString& ANom, std::vector<TStructureChamp*> AChamps)
        : FNom(ANom), FChamps(std::move(AChamps)) {}
    const QString& Nom() const { return FNom; }
    int32_t NombreChamps() const { return int32_t(FChamps.size()); }
    // nullptr outside 0..NombreChamps()-1.
    TStructureChamp* GetChamp(int32_t AIndice) const;

private:
    QString FNom;
    std::vector<TStructureChamp*> FChamps;  // not owned
};

class TStructureTable;

// A column of this table referring to the "IDENT" column of another table.
class TStructureContrainteFK {
public:
    TStructureContrainteFK(const QString& ANom, TStructureChamp* AChampFK, TStructureTable* ATableFK,
                           TStructureChamp* AChamp)
        : FNom(ANom), FChamp(AChamp), FTableFK(ATableFK), FChampFK(AChampFK) {}
    const QString& Nom() const { return FNom; }
    TStructureChamp* Champ() const { return FChamp; }
    TStructureTable* TableFK() const { return FTableFK; }
    TStructureChamp* ChampFK() const { return FChampFK; }

private:
    QString FNom;
    TStructureChamp* FChamp;    // of this table
    TStructureTable* FTableFK;  // the referenced table
    TStructureChamp* FChampFK;  // its "IDENT" column
};

// One SQL table: owns its columns, indexes and constraints.
class TStructureTable {
public:
    explicit TStructureTable(TypeFormatSpecifiqueSQL AFormatSQL) : FFormatSQL(AFormatSQL) {}
    TStructureTable(const TStructureTable&) = delete;
    TStructureTable& operator=(const TStructureTable&) = delete;

    const QString& NomTable() const { return FNomTable; }
    void SetNomTable(const QString& ANom) { FNomTable = ANom; }
    TypeFormatSpecifiqueSQL FormatSQL() const { return FFormatSQL; }

    // Appends the column, which takes the table's dialect; answers it.
    TStructureChamp* AjouterChamp(std::unique_ptr<TStructureChamp> AChamp);
    template <class C, class... A>
    C* AjouterChamp(A&&... AArguments) {
        auto champ = std::make_unique<C>(std::forward<A>(AArguments)...);
        C* c = champ.get();
        AjouterChamp(std::move(champ));
        return c;
    }
    int32_t NombreChamps() const { return int32_t(FChamps.size()); }
    // nullptr outside 0..NombreChamps()-1.
    TStructureChamp* GetChampDepuisIndex(int32_t AIndice) const;
    // The first column of that name, case ignored under the French collation; nullptr when none.
    TStructureChamp* GetChampDepuisNom(QStringView ANom) const;
    // "INSERT INTO t (a, b) VALUES (": the head of every row's statement.
    QString EnteteInsert() const;

    // Its text columns keep their width (TStructureChampChaine::SetCle).
    void AjouterIndex(std::unique_ptr<TStructureIndex> AIndex);
    int32_t NombreIndex() const { return int32_t(FIndex.size()); }
    TStructureIndex* GetIndex(int32_t AIndice) const;

    // Replaces (and frees) the previous primary key.
    void SetContraintePK(std::unique_ptr<TStructureContraintePK> AContrainte) {
        FContraintePK = std::move(AContrainte);
    }
    TStructureContraintePK* ContraintePK() const { return FContraintePK.get(); }

    void AjouterContrainteFK(std::unique_ptr<TStructureContrainteFK> AContrainte) {
        FContraintesFK.push_back(std::move(AContrainte));
    }
    // Foreign keys the export adds once every table exists.
    void AjouterContrainteAlterFK(std::unique_ptr<TStructureContrainteFK> AContrainte) {
        FContraintesAlterFK.push_back(std::move(AContrainte));
    }
    int32_t NombreContraintesFK() const { return int32_t(FContraintesFK.size()); }
    TStructureContrainteFK* GetContrainteFK(int32_t AIndice) const;
    int32_t NombreContraintesAlterFK() const { return int32_t(FContraintesAlterFK.size()); }
    TStructureContrainteFK* GetContrainteAlterFK(int32_t AIndice) const;

private:
    QString FNomTable;
    std::vector<std::unique_ptr<TStructureChamp>> FChamps;  // in declaration order
    std::vector<std::unique_ptr<TStructureIndex>> FIndex;
    TypeFormatSpecifiqueSQL FFormatSQL;
    std::unique_ptr<TStructureContraintePK> FContraintePK;
    std::vector<std::unique_ptr<TStructureContrainteFK>> FContraintesFK;
    std::vector<std::unique_ptr<TStructureContrainteFK>> FContraintesAlterFK;
};

// The columns of a described table by exact name, for the row fillers; not owning.
class TDictionnaireStructureChamp {
public:
    // Keyed by the column's name; replaces a column of the same name.
    void Add(TStructureChamp* AChamp) {
        FAssoc.insert(AChamp->Nom(), AChamp);
        FSuite.clear();
        FPosition = 0;
    }
    // nullptr for a name no column has.
    TStructureChamp* GetItem(const QString& ANom) const {
        if (FPosition < FSuite.size()) {
            const TNomVu& vu = FSuite[FPosition];
            if ((vu.Nom.constData() == ANom.constData() && vu.Nom.size() == ANom.size()) || vu.Nom == ANom) {
                ++FPosition;
                return vu.Champ;
            }
        }
        return ChercherItem(ANom);
    }
    // Every column of the table.
    void AjouterColonnes(const TStructureTable& ATable);
    // A row filler names the same columns in the same order for every row: from here on
    // the names asked come from the first again, each tried against the name asked at its
    // place in the row before, which spares hashing it.
    void DebutLigne() { FPosition = 0; }

private:
    // The hash's answer, noted at its place in the row.
    TStructureChamp* ChercherItem(const QString& ANom) const;

    struct TNomVu {
        QString Nom;
        TStructureChamp* Champ;
    };
    QHash<QString, TStructureChamp*> FAssoc;
    mutable std::vector<TNomVu> FSuite;  // the names asked since DebutLigne, in order
    mutable size_t FPosition = 0;
};

// One table's INSERT written from a record straight into UTF-8 bytes, for a row filler
// that only copies record fields into columns: made once per table and export, it spares
// each row the columns' filling by name, a virtual call per value and a pass over UTF-16
// text. The bytes are those the columns write, in every dialect.
class TPlanLigneSQL {
public:
    // The C++ type of a record field a column reads.
    enum class TypeValeur : uint8_t {
        Autre,  // only the column's filler knows it
        Cardinal,
        Integer,
        Double,
        Booleen,
        Chaine,  // QString
        Domaine,
        EnsembleInteger
    };
    // The filler of a column from the field at its address (the declared forms' own).
    using TypeRemplir = void (*)(TStructureChamp& AChamp, const void* AValeur, void (*ATexte)());

    // ATable: its columns in order, not owned, outliving the plan.
    explicit TPlanLigneSQL(const TStructureTable& ATable) : FTable(ATable) {}

    // Column AChamp (of the table) takes the field of type AType at ADecalage of the
    // record, through ARemplir where the plan has no writer of its own for the pair; a
    // column named twice takes the last. A column never named keeps the value it holds.
    // AOctetsTexte, at most 8: a filler whose text depends on the field's first
    // AOctetsTexte bytes alone (an enumeration shown as text), each value's literal made
    // once by the column and kept; 0: filled again for every row.
    void Lire(TStructureChamp* AChamp, uint32_t ADecalage, TypeValeur AType, TypeRemplir ARemplir,
              void (*ATexte)(), uint8_t AOctetsTexte = 0);
    // The statement of the row at ARecord, without the final ";", appended to AOctets.
    void Ajouter(TOctetsSQL& AOctets, const void* ARecord);

private:
    // How one column's value gets written.
    enum class TypeEtape : uint8_t {
        Remplie,  // the filler, then the column's own text
        Connue,   // the literal kept for the field's bytes, made as Remplie makes it
        Cardinal,
        Reference,
        Integer,
        Couleur,
        Date,
        Reel,
        Booleen,
        Chaine,
        Domaine,
        EnsembleInteger
    };
    // Literal bytes. A short one (most are ", ") is copied as one block of fixed size,
    // a single move, from a copy padded to that size; a writer's room allows for it.
    struct TLitteral {
        static constexpr size_t cCourt = 16;
        std::string Octets;
        std::array<char, cCourt> Court{};

        void Fixer(std::string AOctets);
        // Room a writer asks for it.
        size_t Place() const { return std::max(Octets.size(), cCourt); }
        char* Ecrire(char* ADestination) const {
            const size_t taille = Octets.size();
            if (taille <= cCourt)
                std::memcpy(ADestination, Court.data(), cCourt);
            else
                std::memcpy(ADestination, Octets.data(), taille);
            return ADestination + taille;
        }
    };
    struct TEtape {
        TLitteral Avant;  // the literal bytes before the value
        TStructureChamp* Champ;
        uint32_t Decalage;
        TypeEtape Genre;
        uint8_t OctetsTexte;  // Connue: the bytes of the field its literal is kept by
        uint32_t Connus;      // Connue: its literals in FConnus
        int32_t Largeur;      // Chaine: the width its texts are cut to, -1 for none
        bool DateNulle;       // Date: an absent date is NULL
        TypeRemplir Remplir;
        void (*Texte)();
        size_t Place;  // room for Avant and a value of fixed size; a text's own size adds
        // Room for this step's fixed part and every later step's, and the end's: a row
        // asks for room where it starts and again at each value of its own size only.
        size_t PlaceSuite;
        TLitteral Faux, Vrai;  // a Boolean column's literals
    };
    struct TSource {
        TStructureChamp* Champ;
        uint32_t Decalage;
        TypeValeur Type;
        TypeRemplir Remplir;
        void (*Texte)();
        uint8_t OctetsTexte;
    };
    // A literal kept for a field's bytes; a few slots by those bytes, replaced on a miss.
    struct TConnu {
        uint64_t Cle = 0;
        bool Fait = false;
        bool Coupe = false;  // the column cut its text: counted again at each row
        std::string Octets;
    };
    static constexpr size_t cConnusParColonne = 16;
    using TypeConnus = std::array<TConnu, cConnusParColonne>;
    void Preparer();
    // The column's text of the value at AValeur, filled as a Remplie step fills it, in FTexte.
    void RemplirTexte(const TEtape& AEtape, const void* AValeur);
    const TConnu& Connu(const TEtape& AEtape, const void* AValeur);

    const TStructureTable& FTable;
    std::vector<TSource> FSources;  // as Lire gave them
    std::vector<TEtape> FEtapes;    // made on the first row
    std::vector<TypeConnus> FConnus;
    TLitteral FFin;  // the literal bytes after the last value
    bool FPrepare = false;
    std::u16string FTexte;  // a filled column's text, its room kept
};

ORV_RESOURCESTRING(StructureTable_RS_DeviseEuro, u"€");
ORV_RESOURCESTRING(StructureTable_RS_DeviseDollar, u"$");
ORV_RESOURCESTRING(StructureTable_RS_DeviseLivre, u"£");
ORV_RESOURCESTRING(StructureTable_RS_DeviseEuroTexte, u"euro");
ORV_RESOURCESTRING(StructureTable_RS_DeviseFranc, u"CHF");

// The text of a currency code of hourly costs, taken modulo 128: 0 "€", 1 "$", 2 "£",
// 3 "euro", 4 "CHF"; empty for any other code.
QString DeviseEnTexte(uint8_t ADevise);

}  // namespace orv
