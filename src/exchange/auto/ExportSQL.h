// The SQL script of the whole planning base: the structure of every table the net tables
// and parameter blocks describe (drops, creates, indexes, foreign keys), then one INSERT
// per record, in the generic, MySQL or Oracle dialect, written in UTF-8, UTF-16 or the
// ANSI code page. The server's SQL timer runs it on the served base with the task
// parameters' settings; every run ends with one journal entry.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/definitions/DefinitionImpression.h"
#include "foundation/runtime/EncodageFichier.h"
#include "foundation/runtime/ResourceString.h"
#include "model/sql/GestionStructure.h"
#include "model/sql/StructureTable.h"

namespace orv {

class TNetBaseOV;
class TNetXiCommunProduits;
class TEncoding;
struct TypeDesc;

ORV_RESOURCESTRING(ExportSQL_RS_Titre, u"Export automatique SQL");
ORV_RESOURCESTRING(ExportSQL_RS_Attente, u"Export au format SQL");
ORV_RESOURCESTRING(ExportSQL_RS_Succes, u"Succès de l'opération");
ORV_RESOURCESTRING(ExportSQL_RS_Echec, u"Echec de l'opération");
ORV_RESOURCESTRING(ExportSQL_RS_CodesSansColonne, u"Codes de traduction sans colonne dans la table %s : %s");
ORV_RESOURCESTRING(ExportSQL_RS_TextesCoupes,
                   u"Textes coupés à la largeur de la colonne %s de la table %s (%d caractères) : %d");

// The structure statements, in the order the script writes them.
enum class TypeActionSQL : uint8_t { AS_DropAlterFK, AS_Drop, AS_CreateTable, AS_CreateIndex, AS_AlterFK };

// A table's description with the statement texts of its dialect.
class TStructureTableSQL : public TStructureTable {
public:
    using TStructureTable::TStructureTable;

    // The statements of AAction for this table, several joined by ";" and CR LF, without
    // the last ";"; empty when the action has none here (no added foreign key, no index).
    QString GetSQLStructure(TypeActionSQL AAction) const;
    // The INSERT of the values the columns hold now.
    QString GetSQLDonnees() const;
    // The same appended to ATexte.
    void AjouterSQLDonnees(std::u16string& ATexte) const;

private:
    mutable std::u16string FEnteteInsert;  // "INSERT INTO t (a, b) VALUES (", made on first use
};

// One script. Main thread only: it reads the base's tables as they stand.
class TExportSQL {
public:
    // ANetBase: the planning's net base, not owned, outliving the export.
    TExportSQL(TNetBaseOV* ANetBase, const QString& AFichierExport, TypeFormatSpecifiqueSQL AFormat,
               TypeEncodageFichier AEncodage);
    ~TExportSQL();

    // Writes the whole script, replacing the file; false when the file could not be
    // created or written (what was written stays) or the base could not be read.
    bool Executer();

    // The translation codes a block's SQL table left out, by the table's name; filled by
    // Executer.
    struct TCodesSansColonne {
        QString Table;
        QStringList Codes;
    };
    const std::vector<TCodesSansColonne>& CodesSansColonne() const { return FCodesSansColonne; }
    // The text columns whose values were cut to their width, with how many; filled by
    // Executer.
    struct TTextesCoupes {
        QString Table;
        QString Colonne;
        int32_t Largeur;
        int32_t Nombre;
    };
    const std::vector<TTextesCoupes>& TextesCoupes() const { return FTextesCoupes; }

private:
    struct TTableDecrite;
    struct TBlocDecrit;

    void Declarer();
    void EcrireEntete();
    void EcrireStructure();
    void EcrireContenu();
    void EcrireLignes(TTableDecrite& ATable, TNetXiCommunProduits& AForme, void* ANet);
    void NoterTextesCoupes();
    // One item: a statement, a comment or a line (CR LF added).
    void AjouterRequete(const QString& ATexte);
    // The INSERT of the row the columns of AStructure hold.
    void AjouterDonnees(const TStructureTableSQL& AStructure);
    void AjouterCommentaire(const QString& ATexte);
    void AjouterLigne(const QString& ATexte);
    // Ends an item: a blank line after every 101st, and the bytes to the file once
    // there are enough of them.
    void Compter();
    // UTF-8: the item's text moved to the bytes held.
    void Garder();
    // The bytes held to the file: all of them ALaFin, else UTF-8 in whole blocks.
    void Ecrire(bool ALaFin);

    TNetBaseOV* FNetBase;
    QString FFichierExport;
    TypeFormatSpecifiqueSQL FFormatSQL;
    TEncoding* FEncoding;     // shared, not owned
    bool FUtf8;               // FEncoding is UTF-8: items go to FOctets as they end
    std::u16string FSql;      // text of the item being made, or (not UTF-8) not yet written
    TOctetsSQL FOctets;       // UTF-8 bytes not yet written, their room kept from one write to the next
    int32_t FNbRequetes = 0;  // items appended since the last blank line
    int FFichier = -1;        // descriptor while Executer runs
    std::vector<TTableDecrite> FTables;
    std::vector<TBlocDecrit> FBlocs;
    std::vector<TCodesSansColonne> FCodesSansColonne;
    std::vector<TTextesCoupes> FTextesCoupes;
};

// The scheduled run on the served planning.
class TExportSQLAutomatiqueOV : public IExportSQLAutomatique {
public:
    // ANetBase gives the served planning's net base; nil when none is loaded.
    using TypeNetBase = std::function<TNetBaseOV*()>;
    explicit TExportSQLAutomatiqueOV(TypeNetBase ANetBase);

    // Runs when the settings are active, ADeclencheur is their frequency (a fixed hour or
    // a regular interval) and their folder exists and passes the folder check, with the
    // model's view waiting "Export au format SQL" while the script is written; journals
    // "Export automatique SQL" with success or failure in every case, naming the
    // translation codes left out and the columns whose texts were cut.
    void ExporterSQLAutomatique(TypeFrequenceImportExport ADeclencheur) override;

private:
    // True when the script was written; ADetail receives what the journal adds.
    bool Executer(TypeFrequenceImportExport ADeclencheur, QString& ADetail);

    TypeNetBase FNetBase;
};

}  // namespace orv
