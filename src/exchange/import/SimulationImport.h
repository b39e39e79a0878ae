// The dry run of an import: every line of the source is read, converted and validated
// against the fields of the real import as a real run would, but nothing is transferred
// and every problem becomes a diagnostic cell instead of stopping the line. The import
// screens show the resulting grid (one row per line read, one cell for the whole line and
// one per source column) so that the user can mend the mapping before importing.
//
// Also here: the settings of an import's source side (kind, stream, options saved with
// the import settings) and an export target that keeps the exported values in memory for
// the export preview grid.
#pragma once

#include <QIODevice>
#include <QString>
#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/engine/ViewsImportExport.h"
#include "exchange/formats/FormatsTexte.h"
#include "foundation/types/Association.h"

namespace orv {

ORV_RESOURCESTRING(SimulationImport_RS_FiltreTexte, u"Fichier texte (*.txt) |*.txt|");
ORV_RESOURCESTRING(SimulationImport_RS_FiltreCSV, u"Fichier CSV (*.csv) |*.csv|");
ORV_RESOURCESTRING(SimulationImport_RS_FiltreAutre, u"Autre format texte |*.*|");
ORV_RESOURCESTRING(SimulationImport_RS_ChampObligatoireNonSpecifie,
                   u"Le champ obligatoire %s n'est pas spécifié");
ORV_RESOURCESTRING(SimulationImport_RS_ChampsObligatoiresNonSpecifies,
                   u"Les champs obligatoires %s ne sont pas spécifiés");
ORV_RESOURCESTRING(SimulationImport_RS_ChampObligatoireVide, u"Le champ obligatoire \"%s\" est vide");
ORV_RESOURCESTRING(SimulationImport_RS_ChampsComplementaires,
                   u"Champ(s) complémentaire(s) \"%s\" manquant(s) ou vide(s)");
ORV_RESOURCESTRING(SimulationImport_RS_ProblemeCorrespondance, u"Problème de correspondance");
ORV_RESOURCESTRING(SimulationImport_RS_ErreurNonRepertoriee,
                   u"Erreur non répertoriée. La ligne sera ignorée");
ORV_RESOURCESTRING(SimulationImport_RS_ChaineTropLongue,
                   u"La valeur \"%s\" est trop longue (%d caractères pour %d caractères maximum)");
ORV_RESOURCESTRING(SimulationImport_RS_ChaineTropCourte,
                   u"La valeur \"%s\" n'est pas assez longue (%d caractères pour %d caractères minimum)");
ORV_RESOURCESTRING(SimulationImport_RS_HorsBornes,
                   u"La valeur \"%s\" est hors bornes.%sElle doit être supérieure ou égale à %s et "
                   u"inférieure ou égale à %s.");
ORV_RESOURCESTRING(SimulationImport_RS_ChaineVide,
                   u"Le champ est vide et sera remplacé par la valeur par défaut");
ORV_RESOURCESTRING(SimulationImport_RS_Enumere,
                   u"La valeur doit appartenir à la liste de valeurs suivantes : %s %s");
ORV_RESOURCESTRING(SimulationImport_RS_DureeIncorrecte,
                   u"La valeur \"%s\" ne peut être convertie en durée.%sExemples corrects : 1%s15 pour 75 "
                   u"minutes ou 1%s25 pour 75 minutes.");
ORV_RESOURCESTRING(SimulationImport_RS_DureeMultiplePasHoraire,
                   u"La durée doit être un multiple du pas horaire %s");
ORV_RESOURCESTRING(SimulationImport_RS_FormatDate, u"Le format de date est incorrect.%sExemple correct : %s");
ORV_RESOURCESTRING(SimulationImport_RS_FormatEntier, u"La valeur \"%s\" n'est pas un nombre entier valide.");
ORV_RESOURCESTRING(SimulationImport_RS_FormatDouble, u"La valeur \"%s\" n'est pas un nombre réel valide.");
ORV_RESOURCESTRING(SimulationImport_RS_Trim, u"Les espaces présents au début ou à la fin seront supprimés.");
ORV_RESOURCESTRING(SimulationImport_RS_Devient, u" devient ");
// Lines refused by the engine itself: these codes do not arise from the dry run's own
// fields, but a line the real import's validation refuses is reported with the last one.
ORV_RESOURCESTRING(SimulationImport_RS_LigneIllisible, u"La ligne ne peut être lue. Elle sera ignorée");
ORV_RESOURCESTRING(SimulationImport_RS_ValeursManquantes,
                   u"Des valeurs obligatoires sont manquantes. La ligne sera ignorée");
ORV_RESOURCESTRING(SimulationImport_RS_LigneRefusee, u"La ligne est refusée. Elle sera ignorée");

// What stands for a masked value wherever a line is shown or traced.
inline constexpr char16_t cTexteMasque[] = u"********";

// One diagnostic cell.
struct TypeInfosVisualisationCellule {
    QString Valeur;  // the raw source value
    TypeSolutionErreurImportation Solution = SEI_OK;
    QString StrMessage;
};

// The diagnostics of one line read: cell 0 is the whole line, cell k + 1 the k-th source
// column of the mapping (in the mapping's order, that is by name).
class TInfosVisualisationLigne {
public:
    explicit TInfosVisualisationLigne(int ANbCol) : FTableau(size_t(std::max(ANbCol, 0)) + 1) {}

    // As new, with ANbCol columns.
    void Reinitialiser(int ANbCol);

    // Positions outside the line are ignored (setters) or read as an empty SEI_OK cell.
    void SetInfosAt(int AIndex, const TypeInfosVisualisationCellule& AInfos);
    // Keeps the value.
    void UpdateInfosAt(int AIndex, TypeSolutionErreurImportation ASolution, const QString& AMessage);
    // AValeur masked in every cell's value and message.
    void Masquer(const QString& AValeur);
    TypeSolutionErreurImportation GetSolutionAt(int AIndex) const { return Cellule(AIndex).Solution; }
    QString GetMessageAt(int AIndex) const { return Cellule(AIndex).StrMessage; }
    QString GetValeurAt(int AIndex) const { return Cellule(AIndex).Valeur; }
    int GetNbColonnes() const { return int(FTableau.size()) - 1; }

private:
    const TypeInfosVisualisationCellule& Cellule(int AIndex) const;
    std::vector<TypeInfosVisualisationCellule> FTableau;
};

// The source side of an import: what to read and how, and the grid of a dry run.
class TViewImportSimulation {
public:
    explicit TViewImportSimulation(TypeSourceImport ATypeSource);
    virtual ~TViewImportSimulation();
    TViewImportSimulation(const TViewImportSimulation&) = delete;
    TViewImportSimulation& operator=(const TViewImportSimulation&) = delete;

    // A new source over the view's stream, owned by the caller and made the text-source
    // view's current source. Null when the kind has no source here or no stream was given.
    // In a dry run it reads NombreLignesASimuler lines (the source lets one more through).
    virtual std::unique_ptr<TSourceImport> InitSourceImport(bool AEnSimulation);
    // Read from and written to the "GENERAL" group of the saved settings; an entry saved
    // with another type makes the read raise the settings' type error.
    virtual void LireOptions(TProprietes& AProprietes);
    virtual void EcrireOptions(TProprietes& AProprietes);
    // Nothing here; a directory source keeps options per table.
    virtual void LireOptionsTable(TProprietes& AProprietes, const QString& ANomTable);
    virtual void EcrireOptionsTable(TProprietes& AProprietes, const QString& ANomTable);
    // The handlers of a dry run's lines and of the mapping check that precedes it.
    virtual void HandlerErreurImportSimulation(TypeCodeValidationImportExport ACode, const void* ASender,
                                               const EExceptionImportExport* AExcept, int ANumeroTuple,
                                               const QStringList& AListeChamps);
    virtual void HandlerErreurImportCorrespondance(TypeCodeValidationImportExport ACode, const void* ASender,
                                                   const EExceptionImportExport* AExcept, int ANumeroTuple,
                                                   const QStringList& AListeChamps);

    // The stream is not owned.
    void SetFichier(QIODevice* AStream, const QString& ANomFichier);
    // The stream's text already cut (DecouperTexte), which the next text source takes.
    void SetTexteDecoupe(std::shared_ptr<const TTexteDecoupe> ATexte) { FTexteDecoupe = std::move(ATexte); }
    QString GetExtensionSource() const;
    QString GetFiltreSource() const;
    // Starts a new grid for that mapping (not owned).
    void InitSimulation(TCorrespondanceImport* ACorres);
    int GetNbLignes() const { return FNbLignes; }
    int GetNbColonnes() const;
    // ARow counts from 1. A failed line shows its own solution and message in every cell;
    // before any run, and for an unknown column or line, SEI_OK and no message.
    void GetInfosChamp(const QString& AChampSource, int ARow, QString& AValeur,
                       TypeSolutionErreurImportation& ASolution, QString* APtrMessage) const;
    // ARow counts from 0; an empty column names the line's cell. Keeps the value.
    void SetInfosChamp(const QString& AChampSource, int ARow, TypeSolutionErreurImportation ASolution,
                       const QString& AMessage);

    // A whole dry run of AImport with the mapping, in the order the mapping screen runs it:
    // a new source, a new grid, the mapping check, then every line with the import in its
    // simulation state. Answers the number of lines read; 0 without source.
    int LancerSimulation(TImport& AImport, TCorrespondanceImport& ACorresp);

    TypeSourceImport TypeSource() const { return FTypeSource; }
    TViewImportSource* ViewSource() const { return FViewSource.get(); }
    // The text-source view; null for the other kinds.
    TViewSourceImportTxt* ViewSourceTxt() const {
        return dynamic_cast<TViewSourceImportTxt*>(FViewSource.get());
    }
    TOptionsFormatImportExport* OptionsFormat() const { return FOptionsFormat.get(); }
    void SetOptionsFormat(std::unique_ptr<TOptionsFormatImportExport> AOptions) {
        FOptionsFormat = std::move(AOptions);
    }
    const QString& NomFichier() const { return FNomFichier; }
    TViewImportExportTable* ViewTable() const { return FViewTable; }
    void SetViewTable(TViewImportExportTable* AViewTable) { FViewTable = AViewTable; }
    int NbChampsObligatoiresManquants() const { return FNbChampsObligatoiresManquants; }
    bool ErreursCorrespondance() const { return FErreursCorrespondance; }
    const QString& MsgErreurCorrespondance() const { return FMsgErreurCorrespondance; }

    // The grid as the dry run fills it.
    TInfosVisualisationLigne& AjouterLigne(int ANbCol);
    TInfosVisualisationLigne* Ligne(int APosition) const;
    bool AOrdreInfos() const { return FOrdreInfos != nullptr; }
    void DefinirOrdreInfos(const TCorrespondanceImport& ACorresp);

    // The label of a field as messages give it: its label with categories in the table
    // view (its path when the view has none); a mandatory group whose members are
    // alternatives gives all their labels joined by " ou ".
    QString LibelleChamp(const TChampImportExport* AChamp) const;

protected:
    TypeSourceImport FTypeSource;
    std::unique_ptr<TViewImportSource> FViewSource;  // a text-source view for the text kinds
    std::unique_ptr<TOptionsFormatImportExport> FOptionsFormat;
    QIODevice* FStream = nullptr;  // not owned
    std::shared_ptr<const TTexteDecoupe> FTexteDecoupe;
    QString FNomFichier;
    TCorrespondanceImport* FCorrespondance = nullptr;  // the real mapping, not owned
    TViewImportExportTable* FViewTable = nullptr;      // not owned
    // A deque: the lines keep their place as more come, without an allocation each. The
    // first FNbLignes are the grid's; a new grid reuses the previous one's lines, so that a
    // rerun neither frees nor allocates them again.
    std::deque<TInfosVisualisationLigne> FListInfosVisualisation;
    int FNbLignes = 0;
    std::unique_ptr<TAssociationStringCardinal> FOrdreInfos;  // source column to 0-based index
    int FNbChampsObligatoiresManquants = 0;
    bool FErreursCorrespondance = false;
    QString FMsgErreurCorrespondance;                  // labels in double quotes, separated by ", "
    std::unique_ptr<TSourceImport> FSourceSimulation;  // of the last LancerSimulation, which the view names

private:
    // The cell of a column (0 for the line, or when the column is unknown).
    int IndexCellule(const QString& AChampSource) const;
    // Sets a cell of line ANumeroTuple: the column's when the field has one, else the line's.
    void Signaler(int ANumeroTuple, const TChampImportExport* AChamp, bool ALigne,
                  TypeSolutionErreurImportation ASolution, const QString& AMessage);
    void SignalerException(int ANumeroTuple, const TChampImportExport* AChamp,
                           const EExceptionImportExport& E);
};

// The dry-run import: one optional text field per source column of the real mapping,
// whose values go through the real import's fields and validation on every line.
class TImportSimulation : public TImport {
public:
    TImportSimulation(TImport* AImportASimuler, TCorrespondanceImport* ACorrespondance);

    // Answers the number of lines read.
    int LancerImportSimulation(TSourceImport& ASource, TViewImportSimulation& AViewSource,
                               const TypeHandlerImportExport& AHandlerErreur);

    void DeclarerChamps() override;
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport& AHandlerErreur,
                                   TCorrespondanceImport& ACorresp) override;

    TCorrespondanceImport& CorrespondanceSimu() { return FCorrespondanceSimu; }

private:
    // The real field column k feeds (null when none), looked up once per run.
    TChampImport* ChampReel(int k) const {
        return k < int(FChampsReels.size()) ? FChampsReels[size_t(k)] : nullptr;
    }

    TImport* FImportASimuler;                // not owned
    TCorrespondanceImport* FCorrespondance;  // the real mapping, not owned
    TCorrespondanceImport FCorrespondanceSimu{true};
    TViewImportSimulation* FViewSimulation = nullptr;  // not owned
    TOptionsFormatImportExport* FOptions = nullptr;    // not owned
    TOptionsFormatImportExport FOptionsDefaut;         // when the source has none
    std::vector<TChampImport*> FChampsReels;           // by column, see ChampReel
};

// An export target that keeps what it is given: row 0 holds each field's path, the
// following rows one exported record each.
class TCibleExportSimul : public TCibleExport {
public:
    explicit TCibleExportSimul(TOptionsFormatImportExport* AOptionsFormat) : FOptionsFormat(AOptionsFormat) {}

    void InitialiserCible(TCorrespondanceExport& ACorresp) override;
    void ExporterTuple(TCorrespondanceExport& ACorresp) override;
    TOptionsFormatImportExport* GetOptionsFormat() const override { return FOptionsFormat; }

    // Empty outside the rows or columns.
    QString GetValue(int ALigne, int AColonne) const;
    QString GetNomColonne(int AColonne) const;
    int GetNombreLigne() const { return int(FTableLignes.size()); }  // the path row included
    int GetNombreColonne() const { return FTableLignes.empty() ? 0 : FTableLignes[0].Count(); }

private:
    int FNombreChamps = 0;
    TypeListeString FNomColonne;
    std::vector<TypeListeString> FTableLignes;
    TOptionsFormatImportExport* FOptionsFormat;  // not owned
    TOptionsFormatImportExport FOptionsDefaut;   // when none was given
};

}  // namespace orv
