/*
 * Counts what an import run created, modified or refused, and turns the counts into a French
 * report. InitialiserImport clears the counters, the Ajouter methods and CompterRefus raise them
 * during the run, and RecupererRapportFinal reads them without changing them. The table of texts
 * is set apart from the run and survives InitialiserImport, so one table serves several runs.
 */
#include "exchange/import/ImportAvecRapport.h"

#include "exchange/text/TexteDelimite.h"
#include "foundation/runtime/Format.h"
#include "platform/Locale.h"

namespace orv {

void TImportAvecRapport::InitialiserTexteRapport(std::vector<TypeMessageRapportImport> ATextes) {
    FListeMessageRapportImport = std::move(ATextes);
}

void TImportAvecRapport::InitialiserImport(TCorrespondanceImport&) {
    FRapportFinal.clear();
    FNbLigneIgnoree = 0;
    FNbLignesErreurs = 0;
    FCodeErreur = -1;
}

// Finds the kind's counters or adds a zeroed entry at the end. The reference points into the
// vector, so use it at once: the next new kind may move the entries.
TEntitePourRapport& TImportAvecRapport::Entite(const QString& AEntite, bool AEstPrincipale) {
    for (TEntree& e : FRapportFinal)
        if (AnsiSameText(e.Nom, AEntite)) return e.Compteurs;
    FRapportFinal.push_back({AEntite, {AEstPrincipale, 0, 0}});
    return FRapportFinal.back().Compteurs;
}

void TImportAvecRapport::AjouterCreationEntite(const QString& AEntite, bool AEstPrincipale, int AIncrement) {
    Entite(AEntite, AEstPrincipale).FNbCreation += AIncrement;
}

void TImportAvecRapport::AjouterModificationEntite(const QString& AEntite, bool AEstPrincipale,
                                                   int AIncrement) {
    Entite(AEntite, AEstPrincipale).FNbModification += AIncrement;
}

void TImportAvecRapport::AjouterCreationAutresEntites(const TypeListeString& AEntites) {
    // A name listed twice counts as two creations.
    for (int i = 0; i < AEntites.Count(); ++i) AjouterCreationEntite(AEntites.GetVal(i), false);
}

void TImportAvecRapport::CompterRefus(TypeCodeValidationImportExport ACode) {
    if (ACode == CVIE_ExceptionImport || ACode == CVIE_ValeursManquantes)
        ++FNbLigneIgnoree;
    else if (ACode == CVIE_TupleRefuse)
        ++FNbLignesErreurs;
}

// Picks the wording by count: 1 gives the singular text as it is, 2 or more the plural with the
// number put in. A kind missing from the table, or without the text needed, gives an empty string.
QString TImportAvecRapport::Texte(const QString& AEntite, int ANombre, bool ACreation) const {
    for (const TypeMessageRapportImport& m : FListeMessageRapportImport) {
        if (m.Entite != AEntite) continue;
        const TResourceString* un = ACreation ? m.Cree : m.Modif;
        const TResourceString* plusieurs = ACreation ? m.Crees : m.Modifs;
        if (ANombre == 1) return un ? LoadResString(*un) : QString();
        if (ANombre >= 2 && plusieurs) return Format(LoadResString(*plusieurs), {ANombre});
        return {};
    }
    return {};
}

QString TImportAvecRapport::RecupererRapportFinal() const {
    const QString fin = FinLigneCRLF();
    QString rapport;
    if (FRapportFinal.empty()) {
        rapport = LoadResString(ImportAvecRapport_RS_AucuneDonnee);
    } else {
        QString autres;
        int nbAutres = 0;
        bool principale = false;
        for (const TEntree& e : FRapportFinal) {
            QString lignes;
            if (e.Compteurs.FNbCreation > 0)
                lignes += fin + QStringLiteral("- ") + Texte(e.Nom, e.Compteurs.FNbCreation, true);
            if (e.Compteurs.FNbModification > 0)
                lignes += fin + QStringLiteral("- ") + Texte(e.Nom, e.Compteurs.FNbModification, false);
            if (e.Compteurs.FEstEntitePrincipale) {
                // Set even when the main kind has no line to show, as the heading below depends on
                // its presence alone.
                principale = true;
                rapport += lignes;
            } else if (!lignes.isEmpty()) {
                ++nbAutres;
                autres += lignes;
            }
        }
        if (!autres.isEmpty()) {
            // Other kinds get a heading only when a main kind was reported; otherwise their lines
            // stand alone. The heading's number follows the kinds, not the objects: five creations
            // of one kind still take the singular.
            if (principale)
                rapport += fin + fin +
                           LoadResString(nbAutres == 1 ? ImportAvecRapport_RS_AutreDonnee
                                                       : ImportAvecRapport_RS_AutresDonnees);
            rapport += fin + autres;
        }
    }
    // Refusals are added in either case, so a run that imported nothing still tells how many lines
    // it ignored.
    if (FNbLigneIgnoree == 1)
        rapport += fin + fin + LoadResString(ImportAvecRapport_RS_UneLigneIgnoree);
    else if (FNbLigneIgnoree > 1)
        rapport += fin + fin + Format(LoadResString(ImportAvecRapport_RS_LignesIgnorees), {FNbLigneIgnoree});
    if (FNbLignesErreurs == 1)
        rapport += fin + fin + LoadResString(ImportAvecRapport_RS_UneLigneErreur);
    else if (FNbLignesErreurs > 1)
        rapport += fin + fin + Format(LoadResString(ImportAvecRapport_RS_LignesErreurs), {FNbLignesErreurs});
    return rapport;
}

}  // namespace orv
