// The text ends of the engine: a delimited-text import source over a stream and its
// variant over the clipboard, and four export targets (delimited text, the same sent to
// the clipboard, fixed-width columns, XML). Their bytes are files users open in
// spreadsheets or hand to other software, so each byte is deliberate: a byte-order mark
// when the stream starts empty, CR LF after every line.
#pragma once

#include <QBuffer>
#include <QIODevice>
#include <memory>
#include <utility>
#include <vector>

#include "exchange/engine/ImportExport.h"
#include "exchange/engine/ViewsImportExport.h"
#include "exchange/text/StreamReader.h"
#include "foundation/runtime/EncodageFichier.h"
#include "platform/CodePage.h"

namespace orv {

// The shared encoding a file is written in after its settings' code (UTF-16 for a code
// out of range).
TEncoding* EncodageDeFichier(TypeEncodageFichier AEncodage);

ORV_RESOURCESTRING(FormatsTexte_RS_ImportApresFin, u"Import demandé après fin des données");
ORV_RESOURCESTRING(FormatsTexte_RS_EcritureImpossible, u"Écriture impossible dans le flux");

// Writes lines of text in an encoding; the encoding's byte-order mark first when the
// stream is at position 0. Each line goes to the stream at once; a failed write raises
// EWriteError.
class TEcrivainTexte {
public:
    TEcrivainTexte(QIODevice* AStream, TEncoding* AEncoding);
    void WriteLine(QStringView ALigne);
    // The text as it stands, without a line end.
    void Write(QStringView ATexte);
    TEncoding* Encoding() const { return FEncoding; }

private:
    void Ecrire(const QByteArray& AOctets);
    QIODevice* FStream;  // not owned
    TEncoding* FEncoding;
    QString FLigne;  // the line being encoded, kept for its capacity
};

enum TypeSourceImport : uint8_t { tsiTexteAvecSeparateur, tsiClipboard, tsiLDAP, tsiSQL, tsiBaseKestrany };

// A delimited text read, decoded and cut into lines and values ahead of its import: the
// part of an import whose time grows with the file, which touches no planning and so may
// run on the process's pool.
struct TTexteDecoupe {
    QByteArray Octets;
    QStringList Lignes;
    QString RaisonNonTexte;
    TEncoding* Encodage = nullptr;  // without a byte-order mark
    QChar Separateur;
    std::vector<QStringList> Valeurs;  // of each line
};

// Reads AStream whole and cuts it as a text source with that encoding and separator would.
std::shared_ptr<const TTexteDecoupe> DecouperTexte(QIODevice& AStream, TEncoding* AEncodingSiPasBOM,
                                                   QChar ASeparateurChamps);

class TSourceImportTxt : public TSourceImport {
public:
    // The stream is not owned; no encoding means the ANSI code page. At least one line is
    // left to read whatever number of lines is to be skipped. ADecoupe: the stream's bytes
    // already cut (DecouperTexte), taken when cut with the same encoding and separator.
    TSourceImportTxt(QIODevice* AStream, QChar ASeparateurChamps, int ANbLignesIgnorees,
                     TOptionsFormatImportExport* AOptionsFormat, TEncoding* AEncodingSiPasBOM,
                     std::shared_ptr<const TTexteDecoupe> ADecoupe = {});

    void InitialiserSource() override;
    bool ProchainTupleImport() override;
    void ImporterTuple(TCorrespondanceImport& ACorresp) override;
    // Columns are named "1", "2"... after the first line that is not skipped.
    void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorrespondance) override;
    std::unique_ptr<QStringList> GetEntreeCourante() override;
    int GetNumeroEntreeCourante() override { return FReader.NumeroLigne(); }

    int GetNbLignes() { return FReader.GetNbLignes(); }
    // Why the source is not text in its encoding; empty when it is (see TTextStreamReader).
    const QString& RaisonNonTexte() { return FReader.RaisonNonTexte(); }
    // Writes the skipped lines as read.
    void CopierLignesIgnorees(TEcrivainTexte& ADestStream);

    int NombreTuplesAImporter() const { return FNombreTuple; }
    void SetNombreTuplesAImporter(int AValeur) { FNombreTuple = AValeur; }
    // The last line read, its values joined again; joined on demand, since only reports of
    // refused lines ask for it.
    const QString& StrLigne() const;
    int NbLignesIgnorees() const { return FNbLignesIgnorees; }

protected:
    void SauterLignesIgnorees();

    TTextStreamReader FReader;
    QChar FSeparateurChamps;
    int FNombreTuple = -1;  // -1: no limit; a limit of N lets N + 1 lines through
    int FCompteur = 0;      // lines imported since InitialiserSource
    QStringList FValeurs;   // of the last line read
    mutable QString FStrLigne;
    mutable bool FStrLigneAJour = true;
    int FNbLignesIgnorees;
    std::shared_ptr<const TTexteDecoupe> FDecoupe;
};

// An owned memory stream made before the text source or target built on it (a base
// class listed first is built first).
struct TMemoireTexte {
    explicit TMemoireTexte(const QByteArray& AOctets);
    std::unique_ptr<QBuffer> FMemory;
};

// The clipboard's text as a delimited source: UTF-16 without mark.
class TSourceImportClipboard : private TMemoireTexte, public TSourceImportTxt {
public:
    TSourceImportClipboard(QChar ASeparateurChamps, int ANbLignesIgnorees,
                           TOptionsFormatImportExport* AOptionsFormat);
};

class TCibleExportTxt : public TCibleExport {
public:
    TCibleExportTxt(QIODevice* AStream, TEncoding* AEncoding, QChar ASeparateurChamps,
                    TOptionsFormatImportExport* AOptionsFormat);
    void InitialiserCible(TCorrespondanceExport& ACorresp) override;
    void ExporterTuple(TCorrespondanceExport& ACorresp) override;
    TOptionsFormatImportExport* GetOptionsFormat() const override { return FOptionsFormat; }
    bool FormateDepuisValeurs() const override { return true; }
    void ExporterValeurs(const TValeursTupleExport& AValeurs) override;

    QChar SeparateurChamps() const { return FSeparateurChamps; }
    bool AvecEntete() const { return FAvecEntete; }
    void SetAvecEntete(bool AValeur) { FAvecEntete = AValeur; }

protected:
    std::unique_ptr<TEcrivainTexte> FWriter;
    QChar FSeparateurChamps;
    bool FAvecEntete = false;
    TOptionsFormatImportExport* FOptionsFormat;  // not owned
};

// Tab-separated UTF-16 with a header, placed on the clipboard (without byte-order mark)
// when the target is destroyed.
class TCibleExportClipBoard : private TMemoireTexte, public TCibleExportTxt {
public:
    explicit TCibleExportClipBoard(TOptionsFormatImportExport* AOptionsFormat);
    ~TCibleExportClipBoard() override;
};

class TCibleExportTxtColonnesFixes : public TCibleExport {
public:
    TCibleExportTxtColonnesFixes(QIODevice* AStream, TEncoding* AEncoding,
                                 TOptionsFormatImportExport* AOptionsFormat);
    void InitialiserCible(TCorrespondanceExport& ACorresp) override;
    void ExporterTuple(TCorrespondanceExport& ACorresp) override;
    TOptionsFormatImportExport* GetOptionsFormat() const override { return FOptionsFormat; }
    bool FormateDepuisValeurs() const override { return true; }
    void ExporterValeurs(const TValeursTupleExport& AValeurs) override;

    bool AvecEntete() const { return FAvecEntete; }
    void SetAvecEntete(bool AValeur) { FAvecEntete = AValeur; }
    const TListeViewImportExportChampsComplet& TableLongueur() const { return FTableLongueur; }
    void SetTableLongueur(TListeViewImportExportChampsComplet AValeur) {
        FTableLongueur = std::move(AValeur);
    }

    // The first w code units, padded with spaces to w; empty for w <= 0.
    static QString Cellule(const QString& ATexte, int ALargeur);
    // The width the table gives the field's path, else its composite's; 0 when neither
    // is listed.
    static int Largeur(const TListeViewImportExportChampsComplet& ATable, const TChampImportExport* AChamp);

private:
    std::unique_ptr<TEcrivainTexte> FWriter;
    bool FAvecEntete = false;
    TOptionsFormatImportExport* FOptionsFormat;
    TListeViewImportExportChampsComplet FTableLongueur;
};

class TCibleExportTxtXML : public TCibleExport {
public:
    TCibleExportTxtXML(QIODevice* AStream, TEncoding* AEncoding, TOptionsFormatImportExport* AOptionsFormat);
    void InitialiserCible(TCorrespondanceExport& ACorresp) override;
    void ExporterTuple(TCorrespondanceExport& ACorresp) override;
    void FinaliserCible() override;
    TOptionsFormatImportExport* GetOptionsFormat() const override { return FOptionsFormat; }

    // An element name made of a column name: accents dropped, blanks to "_", brackets
    // removed, then whatever else a name may not hold to "_".
    static QString NomElement(const QString& ATexte);
    static QString Echapper(const QString& ATexte);
    // Appends ATexte escaped as Echapper does.
    static void AjouterEchappe(QString& ADest, QStringView ATexte);

private:
    void EcrireChamp(TChampExport* AChamp, const QString& AValeur, QString& AEnregistrement);
    // Writes AEnregistrement, which ends with its own line end(s).
    void Ecrire(QStringView AEnregistrement);
    // The element name of a field's column, made once per field.
    const QString& NomElementChamp(const TChampExport* AChamp);

    std::unique_ptr<TEcrivainTexte> FWriter;
    // Field to element name, in the order the fields were first written: every record
    // writes them in that order again, so the search starts after the last one found.
    std::vector<std::pair<const TChampExport*, QString>> FNomsElements;
    size_t FProchainNom = 0;
    QString FEnregistrement;   // the record being written, kept for its capacity
    QString FAnsi;             // the same with references, in ANSI
    bool FAnsiLatin1 = false;  // the encoding is the ANSI code page, declared ISO-8859-1
    QString FElementRacine;
    TOptionsFormatImportExport* FOptionsFormat;
    int FNumeroData = 1;
    QString FNomRacine;
};

// The settings of a text source, saved with the import settings.
class TViewSourceImportTxt : public TViewImportSource {
public:
    // Raises EInvalidCast when the current source is of another kind.
    TSourceImportTxt* SourceTxt() const;
    // The lines a source built from these settings skips.
    int NbLignesAIgnorer() const { return FAvecEntete ? FNePasImporterXPremieresLignes : 0; }

    QChar FSeparateurChamps = u',';
    bool FAvecEntete = true;
    int FNePasImporterXPremieresLignes = 1;
    // How a text without a byte-order mark is read; a mark in the text wins.
    TypeEncodageFichier FEncodage = TypeEncodageFichier::TEF_ANSI;
};

}  // namespace orv
