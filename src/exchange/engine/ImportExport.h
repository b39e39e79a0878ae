// The import/export engine: typed fields (simple or grouped into composites), the
// mappings between source columns and fields, the abstract sources and targets, and the
// two runs that tie them together. It knows no planning table: every concrete import is a
// TImport subclass that declares its fields and transfers the validated tuples, every
// concrete export a TExport subclass that walks its objects and fills its fields.
//
// A run never stops on a value problem: each one is reported with a code and the tuple's
// number to the caller's handler (which may be absent), and the run goes on.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ListeString.h"
#include "foundation/runtime/Progression.h"
#include "foundation/settings/Proprietes.h"
#include "platform/Locale.h"

namespace orv {

class TChampImportExport;
class TChampImport;
class TChampExport;
class TCorrespondanceImport;
class TCorrespondanceExport;
class TImportExport;

using TListeChampsImportExport = std::vector<TChampImportExport*>;

// --- Exceptions ---

ORV_DECLARE_EXCEPTION(EExceptionImportExport, Exception);

// Another exception raised while converting a field's value, carried under the engine's
// class so that the runs report it like any value problem.
class EWrappeurExceptionChampImportExport : public EExceptionImportExport {
    ORV_CLASSE_EXCEPTION(EWrappeurExceptionChampImportExport, EExceptionImportExport)
public:
    EWrappeurExceptionChampImportExport(const QString& AChampSource, const QString& AMessage)
        : EExceptionImportExport(AMessage), FChampSource(AChampSource) {}
    const QString& ChampSource() const { return FChampSource; }

private:
    QString FChampSource;
};

ORV_RESOURCESTRING(ImportExport_RS_ChampExportVide, u"*DEBUG* Champ d'export vide : \"%s\"");

class EChampExportVide : public EExceptionImportExport {
    ORV_CLASSE_EXCEPTION(EChampExportVide, EExceptionImportExport)
public:
    explicit EChampExportVide(const QString& AChampSource)
        : EExceptionImportExport(ImportExport_RS_ChampExportVide, {AChampSource}),
          FChampSource(AChampSource) {}
    const QString& ChampSource() const { return FChampSource; }

private:
    QString FChampSource;
};

// --- Error reports ---

using TypeCodeValidationImportExport = int;
inline constexpr TypeCodeValidationImportExport CVIE_ChampObligatoire = 1;       // sender: the field
inline constexpr TypeCodeValidationImportExport CVIE_DependancesManquantes = 2;  // sender: the field
inline constexpr TypeCodeValidationImportExport CVIE_ObligatoireDansGroupe = 3;  // sender: the field
inline constexpr TypeCodeValidationImportExport CVIE_Correspondance = 11;        // sender: the mapping
inline constexpr TypeCodeValidationImportExport CVIE_ExceptionImport = 21;       // sender: the import
inline constexpr TypeCodeValidationImportExport CVIE_ExceptionExport = 22;       // sender: the export
inline constexpr TypeCodeValidationImportExport CVIE_ValeursManquantes = 31;     // sender: the source
inline constexpr TypeCodeValidationImportExport CVIE_TupleRefuse = 32;           // sender: the source

// The handler of a run's reports. AExcept lives only during the call; ASender is the
// object named beside each code above.
using TypeHandlerImportExport = std::function<void(TypeCodeValidationImportExport ACode, const void* ASender,
                                                   const EExceptionImportExport* AExcept, int ANumeroTuple,
                                                   const QStringList& AListeChamps)>;

// --- Format options ---

enum TypeFormatImportExport : uint8_t { ieFormatString, ieFormatDelphi, ieFormatXML };
enum TypeFormatExportListe : uint8_t { tfelValeurUnique, tfelUneParColonne, tfelUneParLigne, tfelEnListe };

class TOptionsFormatImportExport {
public:
    virtual ~TOptionsFormatImportExport() = default;
    // Both do nothing here; the product's options store theirs.
    virtual void LireOptions(TProprietes& AProps);
    virtual void EcrireOptions(TProprietes& AProps);

    TypeFormatImportExport FTypeFormat = ieFormatString;  // only the string kind gives values a meaning
    bool FDureeEnDecimal = false;                         // durations as decimal hours
    TypeFormatExportListe FOptionListe = tfelValeurUnique;
    QChar FSeparateurListe = QChar(0);  // between the values of a list field
    bool FFermerApresAction = false;    // read by the screens
};

// The number and date settings the field kinds read and write with: the fixed French ones
// whatever the locale asked for (the server never follows the process locale).
const TFormatSettings& FormatSettingsImportExport();

// --- Fields ---

class TIterateurSousChamps;

class TChampImportExport {
public:
    TChampImportExport(const QString& ANom, bool AObligatoire);
    virtual ~TChampImportExport();
    TChampImportExport(const TChampImportExport&) = delete;
    TChampImportExport& operator=(const TChampImportExport&) = delete;

    // A composite of kind T (built with AArgs) taking the given fields, in order.
    template <class T, class... A>
    static std::unique_ptr<T> CreateComposite(std::vector<std::unique_ptr<TChampImportExport>> ASousChamps,
                                              A&&... AArgs) {
        auto c = std::make_unique<T>(std::forward<A>(AArgs)...);
        for (auto& s : ASousChamps) c->AddSousChamp(std::move(s));
        return c;
    }

    const QString& Nom() const { return FNom; }
    TChampImportExport* PereComposite() const { return FPereComposite; }
    bool EstObligatoire() const { return FEstObligatoire; }
    void SetEstObligatoire(bool AValeur) { FEstObligatoire = AValeur; }

    virtual bool ValeurEstRenseignee() const { return true; }
    virtual void Initialiser(TOptionsFormatImportExport& AFormat);
    virtual void InitialiserValeur();
    virtual bool AutoriseAssociationMultiple() const { return false; }
    virtual bool EstCompositeRemplacable() const { return false; }

    bool EstComposite() const { return !FSousChamps.empty(); }
    QString GetPath() const;
    int GetNbChamps() const;  // leaf count
    bool AUnFilsDirectObligatoire() const;
    TListeChampsImportExport GetListeSousChamps() const;
    std::unique_ptr<TIterateurSousChamps> GetIterateur() const;
    // "A~B" looks A then B up level by level, the last match of each level; the field
    // itself for an empty path; nullptr when a level has no match.
    TChampImportExport* GetSousChamp(QStringView ASousNoms) const;
    // Takes the field as the last sub-field (it must have no composite yet).
    TChampImportExport* AddSousChamp(std::unique_ptr<TChampImportExport> ASousChamp);
    void DeleteTousLesSousChamps();

    // A simple mandatory field whose composite is absent or mandatory.
    bool ValeurEstObligatoire() const;

    bool ObligationsValeursValidees(const TypeHandlerImportExport& AHandlerErreur);
    bool VerificationDependances(const TypeHandlerImportExport& AHandlerErreur, int ANumTuple);

    // Kept for callers that name a locale: the settings stay the French ones.
    static void SetLocaleMode(uint32_t ALCID);

    // The obligation check against a predicate on simple fields (association with a
    // mapping's column, or holding a value).
    using TypePredicatChamp = std::function<bool(const TChampImportExport*)>;
    static bool ObligationsRespectees(TChampImportExport* F, const TypePredicatChamp& APredicat,
                                      const TypeHandlerImportExport* AHandler);

private:
    // Whether G's required values are there; the fields that are not are added to AManquants.
    static bool DependancesRenseignees(const TChampImportExport* G,
                                       std::vector<const TChampImportExport*>& AManquants);

protected:
    QString FNom;
    TChampImportExport* FPereComposite = nullptr;
    bool FEstObligatoire = false;
    std::vector<std::unique_ptr<TChampImportExport>> FSousChamps;
};

// Depth-first walk over the simple fields below a list of fields.
class TIterateurSousChamps {
public:
    explicit TIterateurSousChamps(TListeChampsImportExport ASousChamps);
    bool MoveNext();
    TChampImportExport* Current() const;

private:
    TListeChampsImportExport FSousChamps;
    std::unique_ptr<TIterateurSousChamps> FIterComposite;
    int FIdxCourant = -1;
};

class EExceptionImportStatut;

class TChampImport : public TChampImportExport {
public:
    using TChampImportExport::TChampImportExport;
    // Converts a source value into the field's value, or raises an EExceptionImportExport.
    virtual void SetFrom(const QString& AVal, TOptionsFormatImportExport& AFormat, bool AAutoCorrection) = 0;
    // SetFrom without correction, for the dry run: a value problem that a field can tell
    // without raising comes back instead (the field then keeps its value, as when SetFrom
    // raises it); any other failure raises as SetFrom does. Null when the value was taken.
    virtual std::unique_ptr<EExceptionImportStatut> SetFromSansCorrection(
        const QString& AVal, TOptionsFormatImportExport& AFormat);
    virtual QString StrValeur() const = 0;
    // A value never shown as it stands (a password): a dry run's grid shows it masked.
    bool ValeurMasquee() const { return FValeurMasquee; }
    void SetValeurMasquee(bool AValeur) { FValeurMasquee = AValeur; }

private:
    bool FValeurMasquee = false;
};

// A group of import fields: no value of its own.
class TChampImportComposite : public TChampImport {
public:
    using TChampImport::TChampImport;
    void SetFrom(const QString&, TOptionsFormatImportExport&, bool) override {}
    QString StrValeur() const override { return {}; }
};

class TChampExport : public TChampImportExport {
public:
    TChampExport(const QString& ANom, const QString& ANomColonne, bool AObligatoire)
        : TChampImportExport(ANom, AObligatoire), FNomColonne(ANomColonne) {}
    // The current value in the form the options ask for; leaves AVal alone here.
    virtual void GetAs(QString& AVal, TOptionsFormatImportExport& AFormat);
    virtual QString GetNomColonne() const { return FNomColonne; }

protected:
    QString FNomColonne;
};

// A group of export fields (written as a nested element in XML).
class TChampExportComposite : public TChampExport {
public:
    using TChampExport::TChampExport;
};

// --- Mappings ---

class TCorrespondanceImportExport {
public:
    virtual ~TCorrespondanceImportExport() = default;

    void Vider() {
        FListe.clear();
        FIndexAJour = false;
    }
    bool ConcerneChamp(const TChampImportExport* AChamp) const;
    bool RequiertChamp(const TChampImportExport* AChamp) const;
    bool ChampEstManquant(const TChampImportExport* AChamp) const;
    void Sauvegarder(TProprietes& AProprietes) const;
    void AjouterAssociation(const QString& AChampSource, TChampImportExport* AChamp);
    bool ChampEstAssocie(const TChampImportExport* AChamp) const;

    int NbEntrees() const { return int(FListe.size()); }

protected:
    struct TEntree {
        QString Nom;
        TChampImportExport* Champ = nullptr;  // not owned
        // Champ as an import field with a value (null for a group or an export field): cast
        // once when associated, since a dry run asks for it several times per line.
        TChampImport* Import = nullptr;
    };
    explicit TCorrespondanceImportExport(bool ATriee) : FTriee(ATriee) {}
    // Position of the name (case-insensitive in the sorted list, exact otherwise), -1.
    int IndexOf(const QString& ANom) const;
    int Ajouter(const QString& ANom, TChampImportExport* AChamp);
    // Every change of FListe but an append calls it.
    void IndexPerime() { FIndexAJour = false; }

    std::vector<TEntree> FListe;
    bool FTriee;

private:
    // The position of each name as stored (its first one), made again after a change: a
    // source of many columns hands each of them over on every line, and a scan per name
    // would cost the square of the columns.
    mutable QHash<QString, int> FIndex;
    mutable bool FIndexAJour = false;
};

class TCorrespondanceImport : public TCorrespondanceImportExport {
public:
    explicit TCorrespondanceImport(bool AAutoCorrection)
        : TCorrespondanceImportExport(true), FAutoCorrection(AAutoCorrection) {}

    bool AutoCorrection() const { return FAutoCorrection; }
    void SetAutoCorrection(bool AValeur) { FAutoCorrection = AValeur; }

    void Associer(const QString& AChampSource, TChampImport* AChamp) {
        AjouterAssociation(AChampSource, AChamp);
    }
    // Replaces the list by the source's columns, none associated: as Vider then Associer of
    // each, in one sort rather than one insertion each.
    void DefinirChampsSources(const QStringList& AChampsSources);
    // False when the column is unknown or has no field; otherwise the field converts the
    // value (its exceptions pass, others become EWrappeurExceptionChampImportExport).
    bool NotifierDonneeImport(const QString& AChampSource, TOptionsFormatImportExport& AFormat,
                              const QString& AData);
    TChampImport* GetAssocie(const QString& AChampSource) const;
    TChampImport* GetAssocie(int AIndex) const;
    QString GetChampSource(int AIndex) const;
    QString ChampSourceOf(const TChampImport* AChamp) const;
    int NbChampsSources() const { return int(FListe.size()); }
    int NbChampsAssocies() const;
    void ChangerChampSource(const QString& AOldChampSource, const QString& ANewChampSource);

private:
    bool FAutoCorrection;
};

class TCorrespondanceExport : public TCorrespondanceImportExport {
public:
    explicit TCorrespondanceExport(const QString& ANomRacine)
        : TCorrespondanceImportExport(false), FNomRacine(ANomRacine) {}

    const QString& NomRacine() const { return FNomRacine; }
    void AjouterChampAExporter(TChampExport* AChamp);
    void SupprimerChampAExporter(TChampExport* AChamp);
    int NbChampsExport() const { return int(FListe.size()); }

    // The export walk used by the targets.
    void InitialiserArbre(TOptionsFormatImportExport& AFormat);
    void InitialiserParcoursArbre() { FIdxSousChamp = 0; }
    bool GetNextNomColonne(TChampExport*& AChamp, QString& ANomColonne);
    bool GetNextDonneeExport(TOptionsFormatImportExport& AFormat, TChampExport*& AChamp, QString& AData);
    void FinaliserParcoursArbre() {}
    // The entry names in order (paths for entries made by InitialiserArbre).
    QStringList NomsEntrees() const;

private:
    QString FNomRacine;
    int FIdxSousChamp = 0;
};

// --- Sources and targets ---

class TSourceImport {
public:
    virtual ~TSourceImport() = default;
    virtual void InitialiserSource() = 0;
    virtual bool ProchainTupleImport() = 0;
    virtual void ImporterTuple(TCorrespondanceImport& ACorresp) = 0;
    virtual void FinaliserSource() {}
    // Fills the mapping (created when null) with the source's columns, unassociated.
    virtual void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorrespondance) = 0;
    virtual TOptionsFormatImportExport* GetOptionsFormat() const { return FOptionsFormat; }
    virtual QString GetChampSource(int AIndex) const;
    virtual int GetNbChampsSources() const { return FChampSource.size(); }
    // The raw values of the current tuple, owned by the caller; null when none.
    virtual std::unique_ptr<QStringList> GetEntreeCourante() = 0;
    virtual int GetNumeroEntreeCourante() = 0;

    const QStringList& ChampsSource() const { return FChampSource; }
    IProgression* Progression() const { return FProgression.get(); }
    void SetProgression(Ref<IProgression> AProgression) { FProgression = std::move(AProgression); }

protected:
    Ref<IProgression> FProgression;
    TOptionsFormatImportExport* FOptionsFormat = nullptr;  // not owned
    QStringList FChampSource;
};

// A tuple's values as the export walk gives them, each with its field: what a target
// formats.
using TValeursTupleExport = std::vector<std::pair<TChampExport*, QString>>;

class TCibleExport {
public:
    virtual ~TCibleExport() = default;
    virtual void InitialiserCible(TCorrespondanceExport& ACorresp) = 0;
    virtual void ExporterTuple(TCorrespondanceExport& ACorresp) = 0;
    virtual void FinaliserCible() {}
    virtual TOptionsFormatImportExport* GetOptionsFormat() const = 0;

    // True when ExporterValeurs formats and writes a tuple from its values alone, reading
    // neither the planning nor the mapping: it may then run on another thread than the
    // planning's, once the values were taken (ValeursTuple) on it.
    virtual bool FormateDepuisValeurs() const { return false; }
    virtual void ExporterValeurs(const TValeursTupleExport& AValeurs);
    // The current tuple's values, read from the planning through the mapping.
    static TValeursTupleExport ValeursTuple(TCorrespondanceExport& ACorresp,
                                            TOptionsFormatImportExport& AFormat);
};

// --- Imports and exports ---

class TImportExport {
public:
    virtual ~TImportExport();
    TImportExport(const TImportExport&) = delete;
    TImportExport& operator=(const TImportExport&) = delete;

    // Makes an import or export of class T and declares its fields.
    template <class T, class... A>
    static std::unique_ptr<T> Creer(A&&... AArgs) {
        auto r = std::make_unique<T>(std::forward<A>(AArgs)...);
        r->DeclarerChamps();
        return r;
    }

    virtual void DeclarerChamps() = 0;
    virtual bool ValiderCorrespondance(TCorrespondanceImport& ACorresp,
                                       const TypeHandlerImportExport& AHandlerErreur);

    bool AvecOrdreDesChampsIndifferent() const { return FAvecOrdreDesChampsIndifferent; }

    // Takes the field as the next top-level one and answers it.
    template <class T>
    T* AjouterChamp(std::unique_ptr<T> AChamp) {
        T* c = AChamp.get();
        FChamps.push_back(std::move(AChamp));
        return c;
    }
    int GetNbChamps() const { return int(FChamps.size()); }
    TChampImportExport* GetChamp(int N) const { return FChamps[size_t(N)].get(); }
    int GetNbChampsEtSousChamps() const;
    void InitialiserChamps();
    QString GetPathChampParNomRef(const QString& ANom) const;
    void ChargerCorrespondance(TCorrespondanceImportExport& ACorresp, const TProprietes& AProprietes) const;
    TChampImportExport* RechercherChampParNom(const QString& ANom) const;
    TChampImportExport* RechercherChampParPath(const QString& APath) const;

protected:
    TImportExport() = default;

    std::vector<std::unique_ptr<TChampImportExport>> FChamps;
    bool FAvecOrdreDesChampsIndifferent = true;
};

// The class of an import or export as the catalogues keep it: makes one with its fields.
using TImportExportClass = std::function<std::unique_ptr<TImportExport>()>;

class TImport : public TImportExport {
public:
    virtual void NotifierNouveauTuple(int ANumeroTuple, TSourceImport& ASource,
                                      TCorrespondanceImport& ACorresp);
    virtual void FinaliserImport() {}
    virtual void ValiderEtTransfererImport(const TypeHandlerImportExport& AHandlerErreur,
                                           TCorrespondanceImport& ACorresp) = 0;
    virtual void InitialiserImport(TCorrespondanceImport& ACorresp) = 0;
    virtual bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                              const TypeHandlerImportExport& AHandlerErreur);
    virtual void PreparerImport(TOptionsFormatImportExport& AOptions);

    // Raises EInvalidCast when the field found is not an import field.
    TChampImport* GetChampParPath(const QString& APath) const;
    bool ValiderChampsObligatoires(const TypeHandlerImportExport& AHandlerErreur, int ANumeroTuple);
    // Answers the number of tuples ValiderTuple accepted. AEntreLots, when given, is called
    // after every ALignesParLot lines, between two lines.
    int LancerImport(TSourceImport& ASource, TCorrespondanceImport& ACorresp,
                     const TypeHandlerImportExport& AHandlerErreur,
                     const std::function<void()>& AEntreLots = {}, int ALignesParLot = 0);

    bool EnSimulation() const { return FEnSimulation; }
    void SetEnSimulation(bool AValeur) { FEnSimulation = AValeur; }
    int NbLigneIgnoree() const { return FNbLigneIgnoree; }
    void SetNbLigneIgnoree(int AValeur) { FNbLigneIgnoree = AValeur; }

protected:
    bool FEnSimulation = false;
    int FNbLigneIgnoree = 0;
};

class TExport : public TImportExport {
public:
    virtual void InitialiserExport(TCibleExport& ACible) = 0;
    virtual void FinaliserExport() {}
    virtual bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) = 0;
    virtual TypeListeString ChampsANePasSelectionnerAutomatiquement() const { return {}; }

    // Raise EInvalidCast when the field found is not an export field.
    TChampExport* GetChampParPath(const QString& APath) const;
    TChampExport* GetChampParNomRef(const QString& ANomRef) const;
    TChampExport* GetChampExport(int N) const;
    // Answers the number of tuples written.
    int LancerExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp,
                     const TypeHandlerImportExport& AHandlerErreur, Ref<IProgression> AProgression);

    int NombreTuple() const { return FNombreTuple; }
    void SetNombreTuple(int AValeur) { FNombreTuple = AValeur; }

protected:
    int FCptData = 0;  // position of the walk, shown on the progress indicator
    Ref<IProgression> FProgression;
    int FNombreTuple = 0;  // the most tuples to export, -1 for all
};

}  // namespace orv
