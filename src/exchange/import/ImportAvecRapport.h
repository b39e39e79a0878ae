// The import that reports what it did: the per-table imports tell it, while validating
// their lines, which objects they created or modified; the run's error handler counts the
// refused lines; at the end the screens ask for a short French report of the last run.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "exchange/engine/ImportExport.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(ImportAvecRapport_RS_AucuneDonnee, u"Aucune nouvelle donnée n'a été importée");
ORV_RESOURCESTRING(ImportAvecRapport_RS_AutreDonnee, u"Autre donnée créée ou modifiée");
ORV_RESOURCESTRING(ImportAvecRapport_RS_AutresDonnees, u"Autres données créées ou modifiées");
ORV_RESOURCESTRING(ImportAvecRapport_RS_UneLigneIgnoree, u"Une ligne a été ignorée");
ORV_RESOURCESTRING(ImportAvecRapport_RS_LignesIgnorees, u"%d lignes ont été ignorées");
ORV_RESOURCESTRING(ImportAvecRapport_RS_UneLigneErreur, u"Une ligne n'a pas été traitée correctement");
ORV_RESOURCESTRING(ImportAvecRapport_RS_LignesErreurs, u"%d lignes n'ont pas étés traitées correctement");

// The texts of one kind of object. Cree and Crees are required for a kind that can be
// created; Crees and Modifs hold one "%d" for the count. Absent texts are null.
struct TypeMessageRapportImport {
    QString Entite;  // the kind's name as the import reports it, compared exactly
    const TResourceString* Cree = nullptr;
    const TResourceString* Crees = nullptr;
    const TResourceString* Modif = nullptr;
    const TResourceString* Modifs = nullptr;
};

// The counters of one kind.
struct TEntitePourRapport {
    bool FEstEntitePrincipale = false;  // a kind the import is about, not one made on the way
    int FNbCreation = 0;
    int FNbModification = 0;
};

class TImportAvecRapport : public TImport {
public:
    // Copies the table of texts; called once by the derived import.
    void InitialiserTexteRapport(std::vector<TypeMessageRapportImport> ATextes);
    // Empties the counters: the report covers the last run only.
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;

    // A kind is found by name without case; a new one keeps the main flag of its first report.
    void AjouterCreationEntite(const QString& AEntite, bool AEstPrincipale, int AIncrement = 1);
    void AjouterModificationEntite(const QString& AEntite, bool AEstPrincipale, int AIncrement = 1);
    // One creation of each named kind, as kinds made on the way.
    void AjouterCreationAutresEntites(const TypeListeString& AEntites);
    // What the import dialog's error handler counts of a run's reports: one ignored line
    // for a line refused while read or missing mandatory values, one line in error for a
    // line its validation refused; other codes count nothing.
    void CompterRefus(TypeCodeValidationImportExport ACode);

    // The report of the last run, lines separated by CR LF.
    QString RecupererRapportFinal() const;

    int NbLignesErreurs() const { return FNbLignesErreurs; }
    void SetNbLignesErreurs(int AValeur) { FNbLignesErreurs = AValeur; }
    TypeCodeValidationImportExport CodeErreur() const { return FCodeErreur; }

protected:
    std::vector<TypeMessageRapportImport> FListeMessageRapportImport;
    TypeCodeValidationImportExport FCodeErreur = -1;
    int FNbLignesErreurs = 0;

private:
    struct TEntree {
        QString Nom;  // as first reported
        TEntitePourRapport Compteurs;
    };
    TEntitePourRapport& Entite(const QString& AEntite, bool AEstPrincipale);
    // The text of n creations or modifications of a kind; empty when it has none.
    QString Texte(const QString& AEntite, int ANombre, bool ACreation) const;

    std::vector<TEntree> FRapportFinal;  // in the order the kinds were first reported
};

}  // namespace orv
