// The print definitions: one object for the whole server, registered under
// IDefinitionImpression, that keeps the named property trees the printing and export
// screens keep their settings in between uses, and says whether a printer is there. It
// also answers the automatic exports (IExecutionExportsAutomatiques): the iCal, SQL and
// marks-product runs go to the engines the program gives it; the others are not available
// yet.
//
// It links no printing and no window, so that a server without a display runs its scheduled
// exports: the printers, the common print options and the printing forms come from the
// printing side (IImpressionDefinitions) that the layer able to print gives it. Without one
// there is no printer and no common options, and no form opens.
//
// Main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/settings/Proprietes.h"
#include "services/registry/ExecutionTachesAutomatiques.h"

QT_BEGIN_NAMESPACE
class QWidget;  // a printing form's owner, by name only
QT_END_NAMESPACE

namespace orv {

ORV_RESOURCESTRING(DefinitionImpression_RS_ImpressionImpossible, u"Impression impossible !");
ORV_RESOURCESTRING(DefinitionImpression_RS_AucuneImprimante, u"Aucune imprimante n'est disponible");
ORV_RESOURCESTRING(DefinitionImpression_RS_NonDisponible,
                   u"%s automatique : cette exportation n'est pas disponible sur ce serveur.");

// The key that names no property tree.
inline const QString cImpAucunePropriete = QStringLiteral("ImpAucunePropriete");

// Known here by name only: the printing side defines them.
class TKXSkinFormImpression;
class TOptionsImpressionCommun;

// A printing form's class: makes a new form of it.
using TClasseFicheImpression = std::unique_ptr<TKXSkinFormImpression> (*)(QWidget* AOwner);

struct IDefinitionImpression : virtual IInterface {
    ORV_INTERFACE_ID("{21DC3C27-800B-4C83-B8F7-6B8CA58AEEC0}");
    // Each value trimmed, joined by "."; empty for no value.
    virtual QString FabriquerCle(const QStringList& AValeurs) = 0;
    // The key cut at each ".", each part trimmed, empty parts dropped.
    virtual QStringList DecomposerCle(const QString& ACle) = 0;
    // Lists the key without a tree; false for the empty key, "ImpAucunePropriete" or a
    // key already listed.
    virtual bool AjouterClePropriete(const QString& ACle) = 0;
    // A listed key's tree, made empty on the first request and kept (owned here); nil
    // for an unlisted key or "ImpAucunePropriete". The empty key is not answered here:
    // see CopierProprietes.
    virtual TProprietes* GetProprietes(const QString& ACle) = 0;
    // A new tree, the caller's, with a copy of each listed key's tree under its key.
    virtual std::unique_ptr<TProprietes> CopierProprietes() = 0;
    // New common options; every key's tree freed, the keys stay listed.
    virtual void Reinitialiser() = 0;
    // The settings all definitions share; owned by the definitions.
    virtual TOptionsImpressionCommun* GetOptionsCommunes() = 0;
    virtual void DeclarerCle(const QStringList& AValeurs) = 0;
    // True when the system lists a printer; otherwise the message "Aucune imprimante
    // n'est disponible" and false.
    virtual bool ImprimanteDisponible() = 0;
    // Opens, modally, the printing form declared under the values' key; false without a
    // printer (after the message) or without such a form.
    virtual bool ImprimerDefinition(const QStringList& AValeurs, int AParametre) = 0;
    // Lists a printing form under the key of its identifiers, and its property key; the
    // first form listed under a key wins.
    virtual void DeclarerFiche(TClasseFicheImpression AInstanceClass, const QStringList& AIDs,
                               const QString& AClePropriete) = 0;
};

// One printing definition: the form to open, its identifiers and its property key.
class TDefFormImpression {
public:
    TDefFormImpression(TClasseFicheImpression AInstanceClass, QStringList AIDs, QString AClePropriete)
        : FInstanceClass(AInstanceClass), FIDs(std::move(AIDs)), FClePropriete(std::move(AClePropriete)) {}
    TClasseFicheImpression InstanceClass() const { return FInstanceClass; }
    const QString& ClePropriete() const { return FClePropriete; }
    const QStringList& IDs() const { return FIDs; }
    bool EstDansIDs(const QString& AId) const { return FIDs.contains(AId); }
    int FOrdEnumereListe = -1;

private:
    TClasseFicheImpression FInstanceClass;
    QStringList FIDs;
    QString FClePropriete;
};

// The registered print definitions; nil when absent.
Ref<IDefinitionImpression> DefinitionImpression();

// The printing side of the definitions, given by the layer that may print and show forms.
struct IImpressionDefinitions {
    virtual ~IImpressionDefinitions() = default;
    // The system's printers.
    virtual QStringList Imprimantes() = 0;
    // New common options with their defaults. Shared so that the definitions free them
    // without knowing their type.
    virtual std::shared_ptr<TOptionsImpressionCommun> CreerOptionsCommunes() = 0;
    // Shows, modally, a new form of the definition's class given the identifiers, the tree
    // of its property key (nil for none) and the opener's integer; the form is freed on close.
    virtual void OuvrirFiche(const TDefFormImpression& ADefinition, const QStringList& AIDs,
                             TProprietes* AProprietes, int AParametre) = 0;
};

// The engine of the automatic iCal runs, given to the print definitions by the program.
struct IExportICALAutomatique {
    virtual ~IExportICALAutomatique() = default;
    // One run of that kind; AForcer skips the activation and frequency checks. Answers empty
    // when the run succeeded, else the failure's text as journaled; raises what the export
    // raised, journaled first.
    virtual QString ExporterICALAutomatique(TypeGenreRessourceGrilleImp AGenre,
                                            TypeFrequenceImportExport ADeclencheur, bool AForcer) = 0;
};

// The engine of the automatic exports to the marks product, given by the program.
struct IExportSemravelAutomatique {
    virtual ~IExportSemravelAutomatique() = default;
    // One run as the settings in the task parameters say, when they ask for ADeclencheur.
    virtual void ExporterSemravelAutomatique(TypeFrequenceImportExport ADeclencheur) = 0;
};

// The engine of the automatic SQL script, given to the print definitions by the program.
struct IExportSQLAutomatique {
    virtual ~IExportSQLAutomatique() = default;
    // One run with the served base's settings, ADeclencheur the timer's frequency.
    virtual void ExporterSQLAutomatique(TypeFrequenceImportExport ADeclencheur) = 0;
};

class TDefinitionImpression : public TObjetInterfacable,
                              public virtual IDefinitionImpression,
                              public virtual IExecutionExportsAutomatiques {
    ORV_INTERFACES(TObjetInterfacable, IDefinitionImpression, IExecutionExportsAutomatiques)
public:
    // AExportICAL may be nil: the iCal runs are then journaled as not available.
    explicit TDefinitionImpression(std::unique_ptr<IExportICALAutomatique> AExportICAL = nullptr);
    ~TDefinitionImpression() override;

    QString FabriquerCle(const QStringList& AValeurs) override;
    QStringList DecomposerCle(const QString& ACle) override;
    bool AjouterClePropriete(const QString& ACle) override;
    TProprietes* GetProprietes(const QString& ACle) override;
    std::unique_ptr<TProprietes> CopierProprietes() override;
    void Reinitialiser() override;
    void DeclarerCle(const QStringList& AValeurs) override;
    bool ImprimanteDisponible() override;
    // Nil until the printing side is given.
    TOptionsImpressionCommun* GetOptionsCommunes() override { return FOptionsCommunes.get(); }
    // The printing side's new options; nil without it.
    virtual std::shared_ptr<TOptionsImpressionCommun> CreerOptionsCommunes();
    // The printers, the common options (made anew here) and the forms; nil takes them away.
    void DefinirImpression(std::unique_ptr<IImpressionDefinitions> AImpression);
    bool ImprimerDefinition(const QStringList& AValeurs, int AParametre) override;
    void DeclarerFiche(TClasseFicheImpression AInstanceClass, const QStringList& AIDs,
                       const QString& AClePropriete) override {
        DeclarerFicheAvecOrdre(AInstanceClass, AIDs, -1, AClePropriete);
    }
    void DeclarerFicheAvecOrdre(TClasseFicheImpression AInstanceClass, const QStringList& AIDs,
                                int AOrdEnumereListe, const QString& AClePropriete);
    // The first definition listed under the identifier; none when absent.
    TDefFormImpression* ChercherDefinition(const QString& AIdentifiant);
    // Shows the definition's form modally, freed when it closes; false without a printer,
    // without such a definition or without the printing side.
    bool OuvrirFiche(const QString& AIdentifiant, int AParametre);

    // The keys in the order they were listed.
    QStringList Cles() const;
    const QStringList& ClesDeclarees() const { return FClesDeclarees; }

    // --- IExecutionExportsAutomatiques
    void ExporterAutoICAL(TypeGenreRessourceGrilleImp AType, TypeFrequenceImportExport AFrequence) override;
    void ExporterAutoSQL(const QString& ARepertoire, TypeFrequenceImportExport AFrequence) override;
    void ExporterAutoSemravel(const QString& ARepertoire, TypeFrequenceImportExport AFrequence) override;
    // The export dialog's "Tester": the kind's run whatever its activation and frequency.
    // Empty on success, else the failure's text; raises what the run raised.
    QString ExporterICALForce(TypeGenreRessourceGrilleImp AType);
    // Until given, the runs to the marks product are journaled as not available.
    void DefinirExportSemravel(std::unique_ptr<IExportSemravelAutomatique> AExport) {
        FExportSemravel = std::move(AExport);
    }

    // Nil: the SQL runs are journaled as not available.
    void DefinirExportSQL(std::unique_ptr<IExportSQLAutomatique> AExportSQL) {
        FExportSQL = std::move(AExportSQL);
    }

    // The printer list the check reads: the printing side's unless replaced, none without it.
    std::function<QStringList()> Imprimantes;

private:
    struct TCle {
        QString Cle;
        std::unique_ptr<TProprietes> Proprietes;  // nil until first asked for
    };
    TCle* Chercher(const QString& ACle);
    void JournaliserNonDisponible(const QString& AQuoi);

    std::vector<TCle> FCles;
    std::unique_ptr<IImpressionDefinitions> FImpression;
    std::shared_ptr<TOptionsImpressionCommun> FOptionsCommunes;
    std::vector<std::pair<QString, std::unique_ptr<TDefFormImpression>>> FDefinitions;
    QStringList FClesDeclarees;
    std::unique_ptr<IExportICALAutomatique> FExportICAL;
    std::unique_ptr<IExportSemravelAutomatique> FExportSemravel;
    std::unique_ptr<IExportSQLAutomatique> FExportSQL;
};

}  // namespace orv
