// The views that the screens and the automatic runs keep around the engine: the catalogue
// of a base's tables for one direction, the fields of the active table with their labels,
// categories and fixed widths, the user's choice and order of exported fields, the
// settings of the export target and of the import source, and the saving of all this in
// property trees from one use to the next.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "exchange/engine/ImportExport.h"
#include "exchange/files/ModeFichiersExport.h"
#include "foundation/runtime/EncodageFichier.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

// A catalogue record: a field's name, its display label and its width in fixed columns.
struct TypeViewImportExportChamp {
    QString NomRef;
    QString NomAffichage;
    int TailleFixe = 0;
};
// The same with the label as a resource string (loaded when the table is declared).
struct TypeViewImportExportPRS {
    QString NomRef;
    const TResourceString* NomAffichage = nullptr;
    int TailleFixe = 0;
};
struct TypeViewImportExportChampCategorie {
    QString NomRef;
    const TResourceString* Categorie = nullptr;
};
// What a view keeps of a field; also the width table of the fixed-column target.
struct TypeViewImportExportChampComplet {
    QString NomRef;  // the field's path
    QStringList Categories;
    QString NomAffichage;
    int TailleFixe = 0;
};
using TListeViewImportExportChampsComplet = std::vector<TypeViewImportExportChampComplet>;

struct TypeDescriptionTable {
    QString NomRef;   // also the name of the table's saved settings node
    QString Libelle;  // also the root name of its export mapping
    TImportExportClass Classe;
    std::vector<TypeViewImportExportChamp> Champs;
    std::vector<TypeViewImportExportChampCategorie> Categories;
    QString NomFic;  // the default file name
};

class TViewImportExportTable {
public:
    TViewImportExportTable(const QString& ALibelle, const std::vector<TypeViewImportExportChamp>& AChamps,
                           const std::vector<TypeViewImportExportChampCategorie>& ACategories,
                           const TImportExportClass& ATable);
    virtual ~TViewImportExportTable() = default;

    // Records of unknown fields, without label or with a width of 0 are skipped.
    void AjouterChamps(const std::vector<TypeViewImportExportChamp>& AChamps);
    // Records with resource labels: no label or width condition.
    void AjouterChamps(const std::vector<TypeViewImportExportPRS>& AChamps);
    void SupprimerLesDerniersChamps(int ANbChamps);

    // Available fields (positions out of range give empty texts, -1 when absent).
    int GetNombreChamps() const { return FChampsDisponibles.size(); }
    QString GetNomChampParPosition(int APosition) const;
    int GetPositionChampParNom(const QString& ANomChamp) const {
        return int(FChampsDisponibles.indexOf(ANomChamp));
    }
    QString GetLibelleChampParPosition(int APosition, bool AAvecCategorie) const;
    QString GetLibelleChampParNom(const QString& ANomChamp, bool AAvecCategorie) const;
    QStringList GetCategoriesChampParPosition(int APosition) const;
    void Exchange(int AOrig, int ADestin);

    // Chosen fields.
    void SetExportChampParPosition(int APosition);
    void SetExportChampParNom(const QString& ANom);
    void SetChoixTous(bool AEstAExporter);
    void SetChoixTousSauf(const QStringList& ASauf);
    int GetNombreChampsAExporter() const { return FChampsAExporter.size(); }
    int GetPositionExportParNom(const QString& ANom) const { return int(FChampsAExporter.indexOf(ANom)); }
    QString GetNomChampParPositionExport(int APosition) const;
    void ExchangeExport(int AOrig, int ADestin);
    void SetNotExportChampParPositionExport(int APosition);

    // A new export mapping over the chosen fields in chosen order, owned by the caller.
    virtual std::unique_ptr<TCorrespondanceExport> CreerCorrespondanceExport();
    bool MemoriserOrdreDesChamps() const { return !FTable || FTable->AvecOrdreDesChampsIndifferent(); }

    const QString& NomFichier() const { return FNomFichier; }
    void SetNomFichier(const QString& AValeur) { FNomFichier = AValeur; }
    TImportExport* Table() const { return FTable.get(); }
    const QString& Libelle() const { return FLibelle; }
    const TListeViewImportExportChampsComplet& ListeViewChamps() const { return FListeViewChamps; }
    const QStringList& ListeChamps() const { return FChampsDisponibles; }

private:
    const TypeViewImportExportChampComplet* DescriptionParPath(const QString& APath) const;
    TypeViewImportExportChampComplet* DescriptionParPath(const QString& APath);
    void AjouterDescription(const QString& ANomRef, const QString& ALibelle, int ATaille);
    void PasserCategories(TChampImportExport* AChamp, QStringList& ACategories,
                          const std::vector<TypeViewImportExportChamp>& AChamps);

    QString FNomFichier;
    std::unique_ptr<TImportExport> FTable;
    QString FLibelle;
    TListeViewImportExportChampsComplet FListeViewChamps;
    QStringList FChampsDisponibles;  // paths, in the order shown
    QStringList FChampsAExporter;    // paths, in export order
};

// The catalogue of a base's tables for one direction.
class TViewImportExportBase {
public:
    virtual ~TViewImportExportBase() = default;

    // Makes a catalogue of class T and declares its tables.
    template <class T, class... A>
    static std::unique_ptr<T> Creer(A&&... AArgs) {
        auto r = std::make_unique<T>(std::forward<A>(AArgs)...);
        r->DeclarerTables();
        return r;
    }

    virtual void DeclarerTables() = 0;
    // A position outside the declared tables changes nothing.
    virtual void SetTableActive(int APosition);

    void DeclarerTable(const QString& ANomRef, const QString& ALibelle, const QString& ANomFic,
                       const std::vector<TypeViewImportExportChamp>& AChamps,
                       const TImportExportClass& ATable,
                       const std::vector<TypeViewImportExportChampCategorie>& ACategories = {});
    void DeclarerTable(const QString& ANomRef, const QString& ALibelle, const QString& ANomFic,
                       const std::vector<TypeViewImportExportPRS>& AChamps, const TImportExportClass& ATable,
                       const std::vector<TypeViewImportExportChampCategorie>& ACategories = {});
    int GetNombreTables() const { return int(FListeDescTable.size()); }
    QString GetLibelleTableParPosition(int APosition) const;
    // The first table of that reference name; 0 when none.
    int GetPositionParNomRefTable(const QString& ALibelle) const;
    QString GetNomFichierTableCourante() const;
    QString GetNomRefTableCourante() const;

    int PositionCourante() const { return FPositionCourante; }
    TViewImportExportTable* ViewTable() const { return FViewTable.get(); }
    TImportExport* Table() const { return FViewTable ? FViewTable->Table() : nullptr; }

protected:
    TViewImportExportBase() = default;
    // Requires an active table.
    TProprietes* NoeudTable(TProprietes& AProprietes, bool ACreer) const;

    int FPositionCourante = -1;
    std::vector<TypeDescriptionTable> FListeDescTable;
    std::unique_ptr<TViewImportExportTable> FViewTable;
};

class TViewExportBase : public TViewImportExportBase {
public:
    // -1 (all) or 10 (a preview) tuples for the active table.
    virtual void SetNombreDeLignes(bool AToutes);
    virtual std::unique_ptr<TCorrespondanceExport> CreerCorrespondanceExport();
    virtual void LireOptions(TProprietes& AProprietes);
    virtual void EcrireOptions(TProprietes& AProprietes);

    bool FormatTableVide() const { return FFormatTableVide; }
    void SetFormatTableVide(bool AValeur) { FFormatTableVide = AValeur; }

protected:
    bool FFormatTableVide = false;  // no saved choice existed: a default choice was made
};

class TViewImportBase : public TViewImportExportBase {
public:
    virtual void LireOptions(TProprietes& AProprietes, TCorrespondanceImport* ACorresp);
    virtual void EcrireOptions(TProprietes& AProprietes, TCorrespondanceImport* ACorresp);
};

enum TypeCibleExport : uint8_t {
    tceTexteLongueurFixe,
    tceTexteAvecSeparateur,
    tceDBASE,
    tceXML,
    tceClipboard,
    tceSimulation
};

// The settings of an export target.
class TViewExportCible {
public:
    virtual ~TViewExportCible() = default;
    // The target the settings describe, owned by the caller.
    virtual std::unique_ptr<TCibleExport> InitCibleExport(QIODevice* AStream,
                                                          TViewImportExportTable* AViewTable,
                                                          bool APreview) = 0;
    virtual QString GetExtensionCible() const { return {}; }
    virtual QString GetFiltreCible() const { return {}; }
    virtual void LireOptions(TProprietes& AProprietes);
    virtual void EcrireOptions(TProprietes& AProprietes);

    QChar FSeparateur = u';';
    bool FAvecEntete = true;
    TypeCibleExport FTypeCible = tceTexteAvecSeparateur;
    TypeEncodageFichier FEncodage = TypeEncodageFichier::TEF_Unicode;
    // The mode a new export file is made with (ModeFichiersExport), "MODEFICHIER" in the
    // settings as its octal text.
    uint32_t FModeFichier = cModeFichiersExport;
};

// The settings of an import source.
class TViewImportSource {
public:
    virtual ~TViewImportSource() = default;
    virtual int GetNbChampsSources() const { return FSource ? FSource->GetNbChampsSources() : 0; }
    virtual QString GetChampSource(int AIndex) const {
        return FSource ? FSource->GetChampSource(AIndex) : QString();
    }
    // Position among the source's columns, without case; -1 when absent.
    virtual int IndexDuChamp(const QString& AChampSource) const;
    // The source side's settings in the "GENERAL" group, and its entries for one table;
    // nothing here.
    virtual void LireOptions(TProprietes&) {}
    virtual void EcrireOptions(TProprietes&) {}
    virtual void LireOptionsTable(TProprietes&, const QString& /*ANomTable*/) {}
    virtual void EcrireOptionsTable(TProprietes&, const QString& /*ANomTable*/) {}

    int FNombreLignesASimuler = 10;
    bool FMasquerChampsIgnores = false;
    TSourceImport* FSource = nullptr;  // not owned
};

}  // namespace orv
