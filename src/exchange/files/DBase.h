// dBASE III tables (".dbf"), written byte for byte: a 32-byte header, one 32-byte
// descriptor per field, the terminator 0D 00, fixed-length records each led by a space
// (no record is ever deleted) and the end-of-file byte 1A. The header's date is always
// 1995-04-28 so that two runs over the same data give the same file.
//
// Two front ends share the file model: IExportTable, a typed writer that declares
// fields, fills records one by one and hands the finished table out as a named
// in-memory file; and the export engine's target (ImportExportDBase.h).
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/files/FluxImportExport.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"
#include "platform/CodePage.h"

namespace orv {

// Raised when a table is used after it was handed out, or cannot be described by its
// header; the exchange files give up their whole set on it.
ORV_DECLARE_EXCEPTION(EDBError, Exception);

enum TypeGenreChampDBase : uint8_t { gcdDate, gcdBool, gcdMemo, gcdChaine, gcdNum };

using TypeOctetsDBase32 = std::array<uint8_t, 32>;

// Code page 850, the text of the exchange files.
class TEncodageDBase {
public:
    TEncodageDBase();
    // Each answers the count produced, at most the room given.
    int CharToBytes(const QChar* AChars, int ACharCount, char* ABytes, int AByteCount) const;
    int BytesToChars(const char* ABytes, int AByteCount, QChar* AChars, int ACharCount) const;
    const TEncoding& Encodage() const { return *FEncodage; }

private:
    std::unique_ptr<TEncoding> FEncodage;
};

// The writers of one field's value into the current record of its table.
struct IChampExportDate : virtual IInterface {
    virtual void SetDate(TDateTime AValeur) = 0;       // yyyymmdd; blanks for 0 or less
    virtual void SetDateHeure(TDateTime AValeur) = 0;  // yyyymmddhhnnsszzz, cut to the width
};
struct IChampExportBool : virtual IInterface {
    virtual void SetValeur(bool AValeur) = 0;
};
struct IChampExportChaine : virtual IInterface {
    // ACp850: code page 850 rather than the ANSI code page.
    virtual void SetValeur(const QString& AValeur, bool ACp850) = 0;
};
struct IChampExportNum : virtual IInterface {
    virtual void SetValeur(double AValeur) = 0;
};

class TFichierDBase_;

// One declared field; its table owns it.
class TInfoChampDBase : public TObjetInterfacable {
public:
    // From 32 stored descriptor bytes: the name is their first 10 bytes.
    TInfoChampDBase(const TypeOctetsDBase32& ADescripteur, uint32_t APosition);
    virtual TypeGenreChampDBase GetGenre() const = 0;

    uint8_t Largeur() const { return Descripteur[16]; }
    uint8_t Decimales() const { return Descripteur[17]; }

    uint32_t Position = 0;  // byte offset inside the record
    TypeOctetsDBase32 Descripteur{};
    // Texts written into the field that lost something: cut to its width (beyond trailing
    // blanks), or holding a character the code page lacks (written "?"). The writer's
    // caller tells a person what the reader of the file will show.
    uint32_t TextesCoupes = 0;
    uint32_t TextesHorsCodePage = 0;
    QString Nom;  // as declared, not cut
    QString Description;
    TFichierDBase_* Fichier = nullptr;

protected:
    TInfoChampDBase(const QString& ANom, const QString& ADescription, uint32_t APosition, uint8_t ADecimales,
                    uint8_t ALargeur, TypeGenreChampDBase AGenre);
};

class TChampDBaseDate : public TInfoChampDBase, public IChampExportDate {
public:
    TChampDBaseDate(const QString& ANom, const QString& ADescription, uint32_t APosition, uint8_t ALargeur)
        : TInfoChampDBase(ANom, ADescription, APosition, 0, ALargeur, gcdDate) {}
    TypeGenreChampDBase GetGenre() const override { return gcdDate; }
    void SetDate(TDateTime AValeur) override;
    void SetDateHeure(TDateTime AValeur) override;
};

class TChampDBaseBool : public TInfoChampDBase, public IChampExportBool {
public:
    TChampDBaseBool(const QString& ANom, const QString& ADescription, uint32_t APosition, uint8_t ALargeur)
        : TInfoChampDBase(ANom, ADescription, APosition, 0, ALargeur, gcdBool) {}
    TypeGenreChampDBase GetGenre() const override { return gcdBool; }
    void SetValeur(bool AValeur) override;
};

// A kind only: no value is ever written and no memo file exists.
class TChampDBaseMemo : public TInfoChampDBase {
public:
    TChampDBaseMemo(const QString& ANom, const QString& ADescription, uint32_t APosition, uint8_t ALargeur)
        : TInfoChampDBase(ANom, ADescription, APosition, 0, ALargeur, gcdMemo) {}
    TypeGenreChampDBase GetGenre() const override { return gcdMemo; }
};

class TChampDBaseChaine : public TInfoChampDBase, public IChampExportChaine {
public:
    TChampDBaseChaine(const QString& ANom, const QString& ADescription, uint32_t APosition, uint8_t ALargeur)
        : TInfoChampDBase(ANom, ADescription, APosition, 0, ALargeur, gcdChaine) {}
    TypeGenreChampDBase GetGenre() const override { return gcdChaine; }
    void SetValeur(const QString& AValeur, bool ACp850) override;
};

class TChampDBaseNum : public TInfoChampDBase, public IChampExportNum {
public:
    TChampDBaseNum(const QString& ANom, const QString& ADescription, uint32_t APosition, uint8_t ADecimales,
                   uint8_t ALargeur)
        : TInfoChampDBase(ANom, ADescription, APosition, ADecimales, ALargeur, gcdNum) {}
    TypeGenreChampDBase GetGenre() const override { return gcdNum; }
    void SetValeur(double AValeur) override;

    // Room for the longest text: a sign, 16 digits before the point (a carry past 15),
    // the point and 18 decimals.
    static constexpr int kTailleNombreMax = 40;
    // Fixed-point with 15 significant digits and ADecimales decimals, "." as separator;
    // beyond 15 digits before the point, exponent notation. Writes into ATexte and
    // answers the length; allocates nothing.
    static int FormaterNombre(double AValeur, int ADecimales, char (&ATexte)[kTailleNombreMax]);
};

// The file model: header, fields and the current record.
class TFichierDBase_ : public TObjetInterfacable {
public:
    explicit TFichierDBase_(const QString& ANom);

    // Appends a field of the kind's class at the end of the record. Widths above 255 are
    // cut to 255 (one byte holds them); a record or header too long for their 16 bits
    // raises EDBError rather than writing lengths that lie.
    TInfoChampDBase* CreerChamp(const QString& ANom, TypeGenreChampDBase AGenre, int ALargeur, int ADecimales,
                                const QString& ADescription);
    void AjouterChamp(Possede<TInfoChampDBase> AChamp);
    // Header, descriptors and terminator.
    void EcrireEntete(QIODevice& AStream);
    // Spaces everywhere, the deletion flag included.
    void ViderEnregistrement();
    void EcrireEnregistrement(QIODevice& AStream);
    // The end-of-file byte, then the header again with the final record count; the
    // stream is left just after the header.
    void TerminerFichier(QIODevice& AStream);

    // Writes (AEcrire) or reads back the field's text in the current record.
    void AccederValeur(TInfoChampDBase& AChamp, bool AEcrire, QString& ATexte, bool ACp850);
    // Padded with spaces to the width, cut to it. In code page 850, which lacks them, "Œ"
    // and "œ" are written "OE" and "oe" rather than "?". Counts the field's losses.
    void EcrireValeur(TInfoChampDBase& AChamp, QStringView ATexte, bool ACp850);
    // Bytes already in code page 850 and in the ANSI code page (digits, "T", "F").
    void EcrireOctets(TInfoChampDBase& AChamp, const char* AOctets, qsizetype ATaille);
    // The same right-aligned, spaces in front; longer than the width, its left is kept.
    void EcrireOctetsADroite(TInfoChampDBase& AChamp, const char* AOctets, qsizetype ATaille);
    QString LireValeur(const TInfoChampDBase& AChamp, bool ACp850) const;

    int NbChamps() const { return int(Champs.size()); }
    TInfoChampDBase* Champ(int N) const { return Champs[size_t(N)].get(); }
    uint32_t NombreEnregistrements() const;
    uint16_t LongueurEnregistrement() const;
    const QString& Nom() const { return FNom; }

    // Trailing characters below 33 are removed from every kind when reading back.
    static inline bool SupprimerEspacesEnLecture = true;

protected:
    TypeOctetsDBase32 Entete{};
    std::array<uint8_t, 2> Terminateur{0x0D, 0x00};
    std::vector<Possede<TInfoChampDBase>> Champs;
    TEncodageDBase Encodage;
    QByteArray Enregistrement;
    QString FNom;
};

// A file model that writes into its own memory stream and is handed out as a named file.
class TFichierDBase : public TFichierDBase_, public IFluxImportExport {
    ORV_INTERFACES(TFichierDBase_, IFluxImportExport)
public:
    using TFichierDBase_::TFichierDBase_;

    // A new stream with the header written.
    void Commencer();
    bool EstCommence() const { return Flux != nullptr; }

    // The table's name and one line per field: name, kind and description.
    QString GetDescription() override;
    QString GetNom() override { return FNom; }
    QBuffer* GetFlux() override { return Flux.get(); }
    double GetReel() override { return 0; }

private:
    std::unique_ptr<QBuffer> Flux;
};

struct IExportTable : virtual IInterface {
    ORV_INTERFACE_ID("{92AFCB3D-1D22-4AF8-BC57-28A2F1BB63EF}");
    virtual Ref<IChampExportDate> AjouterChampDate(const QString& ANom, uint8_t ALargeur,
                                                   const QString& ADescription) = 0;
    virtual Ref<IChampExportBool> AjouterChampBool(const QString& ANom, uint8_t ALargeur,
                                                   const QString& ADescription) = 0;
    virtual Ref<IChampExportChaine> AjouterChampChaine(const QString& ANom, uint8_t ALargeur,
                                                       const QString& ADescription) = 0;
    virtual Ref<IChampExportNum> AjouterChampNum(const QString& ANom, uint8_t ALargeur, uint8_t ADecimales,
                                                 const QString& ADescription) = 0;
    virtual bool Commencer() = 0;
    // These three start the output first when it has not started.
    virtual void NouvelEnregistrement() = 0;
    virtual void EcrireEnregistrement() = 0;
    virtual void Terminer(Ref<IFluxImportExport>& AFlux) = 0;
};

// The typed writer. Once Terminer has handed the file out it holds nothing, and any
// further call raises EDBError.
class TExportDBase : public TObjetInterfacable, public IExportTable {
    ORV_INTERFACES(TObjetInterfacable, IExportTable)
public:
    explicit TExportDBase(const QString& ANomFichier);

    Ref<IChampExportDate> AjouterChampDate(const QString& ANom, uint8_t ALargeur,
                                           const QString& ADescription) override;
    Ref<IChampExportBool> AjouterChampBool(const QString& ANom, uint8_t ALargeur,
                                           const QString& ADescription) override;
    Ref<IChampExportChaine> AjouterChampChaine(const QString& ANom, uint8_t ALargeur,
                                               const QString& ADescription) override;
    Ref<IChampExportNum> AjouterChampNum(const QString& ANom, uint8_t ALargeur, uint8_t ADecimales,
                                         const QString& ADescription) override;
    bool Commencer() override;
    void NouvelEnregistrement() override;
    void EcrireEnregistrement() override;
    void Terminer(Ref<IFluxImportExport>& AFlux) override;

private:
    TFichierDBase& Fichier();
    TFichierDBase& FichierCommence();

    Ref<TFichierDBase> FFichier;
};

// A writer whose table carries that file name (only carried, never opened on disk).
Ref<IExportTable> CreerExportDBase(const QString& ANomFichier);

}  // namespace orv
