/*
 * Exports the teachers' service data, one line per teacher, and reads such lines back as updates
 * of teachers already in the base. Both directions declare their fields from one column table, so
 * identifiers, labels and widths stay the same. The export lists the teachers' numbers once, then
 * refills the bound fields on each call until the list is used up. The import finds a teacher by
 * name and first name, compares the columns given with the stored record, and writes through the
 * resource service when something differs. The record holds quantities in whole hundredths of an
 * hour.
 */
#include "exchange/tables/ImportExportBaseStatutaire.h"

#include <cmath>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Numero, u"N° d'enseignant");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Profs, u"Enseignant");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Civilite, u"Civilité");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Apport, u"Total");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_NbMois, u"Nombre de mois");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_ApportMois, u"Apport mensuel");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Mode, u"Mode");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_T1, u"T1");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Statut, u"Statut");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_Coeff, u"Coefficient");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_T2, u"T2");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_T3, u"T3");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_MaxHebdo, u"Maximum hebdomadaire");
ORV_RESOURCESTRING(ExportBaseStatutaire_RS_MaxCycle, u"Maximum cyclique");

namespace {

using TGenre = TypeGenreRessource;

// Built once, on first use, and shared by export and import. After the width come the type
// declared for the export, then the one for the import: COEFF has no import type, so the import
// never reads it. NOM and NBMOIS have none either, because the import adds those two itself, one
// as mandatory and the other with bounds.
const TColonnesTable& ColonnesBaseStatutaire() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportBaseStatutaire_RS_Numero, 10, Chaine},
        {u"Profs", &ExportBaseStatutaire_RS_Profs, 0},
        {u"CIVILITE", &ExportBaseStatutaire_RS_Civilite, 25, Aucun, Chaine},
        {u"NOM", &ExportBaseStatutaire_RS_Nom, 30},
        {u"PRENOM", &ExportBaseStatutaire_RS_Prenom, 30, Aucun, Chaine},
        {u"APPORT", &ExportBaseStatutaire_RS_Apport, 8, Duree, Duree},
        {u"NBMOIS", &ExportBaseStatutaire_RS_NbMois, 8, Entier},
        {u"APPORTMOI", &ExportBaseStatutaire_RS_ApportMois, 8, Duree, Duree, u"APPMENSUEL"},
        {u"MODE", &ExportBaseStatutaire_RS_Mode, 255, Chaine, Chaine},
        {u"T1", &ExportBaseStatutaire_RS_T1, 8, Aucun, Duree},
        {u"STATUT", &ExportBaseStatutaire_RS_Statut, 255, Chaine, Chaine},
        {u"COEFF", &ExportBaseStatutaire_RS_Coeff, 8, Double},
        {u"T2", &ExportBaseStatutaire_RS_T2, 8},
        {u"T3", &ExportBaseStatutaire_RS_T3, 8, Aucun, Duree},
        {u"T1HEBDO", &ExportBaseStatutaire_RS_MaxHebdo, 8, Duree, Duree, u"MAXHEBDO"},
        {u"T1CYCLE", &ExportBaseStatutaire_RS_MaxCycle, 8, Duree, Duree, u"MAXCYCLE"},
    };
    return c;
}

// The duration counts in days, so 24 hours times 100 gives the factor: 0.75 day, or 18 hours,
// becomes 1800. Rounding to the nearest keeps one hour, 1/24 of a day, at 100 even when the
// floating-point product falls just below it.
int32_t CentiemesHeureStatut(TypeDuree ADuree) {
    return int32_t(std::lround(double(ADuree) * 2400.0));
}

// The coefficient of a status; 0 for none.
double CoefficientStatut(TXiStatutProfesseur& AStatuts, uint32_t AStatut) {
    return AStatuts.GetPointeurArticle(AStatut, TModeArticleAbsent::Nul) ? AStatuts.Coefficient(AStatut)
                                                                         : 0.0;
}

}  // namespace

// --- Export ---

TListeViewImportExportChamps TExportBaseStatutaire::ConstruireListeViewChamps(bool) {
    // The table holds a single Profs row; the field class supplies the teacher's own rows that go
    // with it.
    return TChampExportEnseignants::RemplacerRacineListeViewChamps(u"Profs"_qs,
                                                                   ColonnesBaseStatutaire().Vue());
}

void TExportBaseStatutaire::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesBaseStatutaire();
    // The fields must be declared before Champ and Lier can look them up by column identifier.
    // ProchainTupleExport then uses the bound pointers without testing them.
    c.DeclarerExport(*this);
    FNumero = c.Champ<TChampExportString>(*this, u"NUMERO");
    // The teachers' root: its members are the teacher's own columns.
    FProf = AjouterChamp(std::make_unique<TChampExportEnseignants>(u"Profs"_qs));
    c.Lier(*this, u"APPORT", FApport, u"NBMOIS", FNbMois, u"APPORTMOI", FApportMensuel, u"MODE", FMode,
           u"STATUT", FStatut, u"COEFF", FCoeff, u"T1HEBDO", FMaxHebdo, u"T1CYCLE", FMaxCycle);
}

// Puts the export back at its start: the counter at 0, because ProchainTupleExport raises it
// before reading, and the list emptied, so that a second run does not keep the teachers of the
// first.
void TExportBaseStatutaire::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FActualisee = false;
    FListeProfs.clear();
    // The extraction is a client's; the server's runs take every teacher.
    FXiBase->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TGenre::Professeur, FListeProfs);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeProfs.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportBaseStatutaire::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    // The counter runs from 1 and the list from 0. With 3 teachers, calls 1 to 3 read indexes 0 to
    // 2, and the fourth raises the counter to 4 and ends the export.
    if (++FCptData > int(FListeProfs.size())) return false;
    const uint32_t n = FListeProfs[size_t(FCptData - 1)];
    // The number dates from the start of the export and the pointer is dereferenced at once, so
    // teachers must not be removed while the export runs.
    const TypeRessource& r = *FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(n);
    // The number written is the teacher's rank in the list, from 1, not the number the base knows
    // the teacher by.
    FNumero->FVal = QString::number(FCptData);
    FProf->SetUneValeur(FXiBase, n);
    FApport->SetEnCentiemeHeure(r.QuotiteService);
    FNbMois->FVal = r.NombreMoisDeTravail;
    FApportMensuel->SetEnCentiemeHeure(r.QuotiteMensuelle);
    // The field keeps its text from one line to the next, so it is emptied before the call that
    // writes into it.
    FMode->FVal.clear();
    ModeCalculHSEnChaine(r.ModeCalculHS, FMode->FVal);
    FStatut->FVal = GetNomStatutProfesseur(FXiBase, r.NumeroStatut);
    // The coefficient goes out as a percentage: a status with 0.5 gives 50, and a teacher without
    // a known status gives 0.
    FCoeff->FVal = 100.0 * CoefficientStatut(*FXiBase->ObjetRequis<TXiStatutProfesseur>(), r.NumeroStatut);
    FMaxHebdo->SetEnCentiemeHeure(r.QuotiteT1MaxHebdo);
    FMaxCycle->SetEnCentiemeHeure(r.QuotiteT1MaxCycle);
    return true;
}

TypeListeString TExportBaseStatutaire::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

TImportBaseStatutaire::~TImportBaseStatutaire() = default;

const std::vector<TypeViewImportExportPRS>& TImportBaseStatutaire::ListeViewChamps() {
    return ColonnesBaseStatutaire().Lignes();
}

void TImportBaseStatutaire::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesBaseStatutaire();
    // The name is the one mandatory column here. It is added by hand since its row in the table
    // carries no import type.
    FNom = c.AjouterImportAvecLargeur<TChampImportString>(*this, u"NOM", true);
    c.DeclarerImport(*this);
    c.Lier(*this, u"CIVILITE", FCivil, u"PRENOM", FPrenom, u"MODE", FMode, u"STATUT", FStatut);
    // The number of months is held between 1 and 12, bounds that the table has no place for.
    FNbMois = c.AjouterImport<TChampImportInteger>(*this, u"NBMOIS", false, 1, 12);
    c.Lier(*this, u"APPORT", FApport, u"T1", FT1, u"T3", FT3, u"T1HEBDO", FMaxHebdo, u"T1CYCLE", FMaxCycle,
           u"APPORTMOI", FAMensuel);
}

void TImportBaseStatutaire::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    // The search helper needs the base and is kept from one import to the next, so it is made at
    // the first start that has a base.
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

// Goes through the teachers in the order the base lists them and returns the first whose name and
// first name both match exactly, case included. With two teachers of the same name and first name,
// the first listed gets the update. The result 0 means that none was found.
uint32_t TImportBaseStatutaire::ChercherProfesseur(const TCorrespondanceImport& ACorresp) const {
    const QString nom = ValeurRenseignee(FNom, ACorresp), prenom = ValeurRenseignee(FPrenom, ACorresp);
    auto& ressources = *FXiBase->ObjetRequis<TXiRessource>();
    std::vector<uint32_t> profs;
    ressources.ListerRessourcesDeGenre(TGenre::Professeur, profs);
    for (const uint32_t n : profs) {
        const TypeRessource& r = *ressources.GetPointeurArticleExistant(n);
        if (r.Nom == nom && r.Prenom == prenom) return n;
    }
    return 0;
}

bool TImportBaseStatutaire::ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                                         const TypeHandlerImportExport& AHandlerErreur) {
    // A dry run stops before any look-up, so a teacher missing from the base comes to light only
    // in the real run.
    if (FEnSimulation) return true;
    // Tells the handler, when there is one, and gives false, so that a refusal is reported and
    // returned in one statement.
    const auto signaler = [&](TypeCodeValidationImportExport ACode) {
        if (AHandlerErreur) AHandlerErreur(ACode, this, nullptr, ANumeroLigne, {});
        return false;
    };
    const uint32_t prof = ChercherProfesseur(ACorresp);
    if (prof == 0) return signaler(CVIE_ProfesseurIntrouvable);
    // Set by MettreAJour, and read only after it has succeeded, so a refused write is never
    // counted as a modification.
    bool modifie = false;
    if (!MettreAJour(prof, ACorresp, modifie)) return signaler(CVIE_StatutaireRefuse);
    // A line equal to the stored values is taken as it is: refusing it would count an
    // error for a file exported and imported again unchanged.
    if (modifie) AjouterModificationEntite(u"Professeur"_qs, true);
    return true;
}

// Works in three steps: read the columns given, stop if none differs from the stored record, then
// build a full record and hand it to the service. Columns left out take no part in the comparison,
// but several of them are filled from the status once a write is due.
bool TImportBaseStatutaire::MettreAJour(uint32_t AProf, const TCorrespondanceImport& ACorresp,
                                        bool& AModifie) {
    const TypeRessource& actuel = *FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(AProf);
    auto& statuts = *FXiBase->ObjetRequis<TXiStatutProfesseur>();
    // Presence is noted apart from the value because the mode is computed even without its column.
    // Any text other than the two real-T3 spellings gives the minimum-T3 mode, which counts only
    // when the column is filled.
    const bool avecMode = ChampRenseigne(FMode, ACorresp), avecStatut = ChampRenseigne(FStatut, ACorresp);
    // The exported "CalculReel" reads as real-T3 mode too, so that a round trip keeps it.
    const TypeModeCalculHS mode = FMode->Val() == u"T3 réel" || FMode->Val() == u"CalculReel"
                                      ? TypeModeCalculHS::CalculReel
                                      : TypeModeCalculHS::AvecT3Min;
    // Found by name, the last match winning. A name that no status bears leaves 0, which the
    // default status then replaces.
    uint32_t statut = 0;
    if (avecStatut)
        for (const uint32_t s : statuts.ListeNumeros())
            if (QString(statuts.GetPointeurArticleExistant(s)->Nom) == FStatut->Val()) statut = s;
    if (statut == 0) statut = statuts.GetStatutParDefaut();
    TypeStatutProfesseur s;
    if (const TypeStatutProfesseur* p = statuts.GetPointeurArticle(statut, TModeArticleAbsent::Nul)) s = *p;

    // Says whether the column is filled and, if so, gives its value in hundredths of an hour.
    // Otherwise the target is left alone, so the zeros set below stay and must not be read without
    // their flag.
    const auto duree = [&](const TChampImportDuree* AChamp, int32_t& AValeur) {
        if (!ChampRenseigne(AChamp, ACorresp)) return false;
        AValeur = CentiemesHeureStatut(AChamp->Val());
        return true;
    };
    int32_t apport = 0, mensuel = 0, t1 = 0, t3 = 0, hebdo = 0, cycle = 0;
    const bool avecApport = duree(FApport, apport), avecMensuel = duree(FAMensuel, mensuel),
               avecT1 = duree(FT1, t1), avecT3 = duree(FT3, t3), avecHebdo = duree(FMaxHebdo, hebdo),
               avecCycle = duree(FMaxCycle, cycle);
    const bool avecMois = ChampRenseigne(FNbMois, ACorresp);
    // The file gives the title as text and the record as a number, so the stored number is turned
    // into its name for the comparison.
    QString civilite;
    if (const TypeCivilite* c = FXiBase->ObjetRequis<TXiCivilite>()->GetPointeurArticle(
            actuel.NumeroCivilite, TModeArticleAbsent::Nul))
        civilite = c->Nom;
    const bool avecCivilite = ChampRenseigne(FCivil, ACorresp);
    // A column counts when it is filled and differs. A line giving 18h00 for a stored 1800 asks
    // for nothing, whereas 18h30 gives 1850 and leads to a write.
    const bool aEcrire =
        (avecCivilite && FCivil->Val() != civilite) || (avecApport && apport != actuel.QuotiteService) ||
        (avecMois && FNbMois->Val() != actuel.NombreMoisDeTravail) ||
        (avecMensuel && mensuel != actuel.QuotiteMensuelle) || (avecMode && mode != actuel.ModeCalculHS) ||
        (avecStatut && statut != actuel.NumeroStatut) || (avecT1 && t1 != actuel.QuotiteT1) ||
        (avecT3 && t3 != actuel.QuotiteT3) || (avecHebdo && hebdo != actuel.QuotiteT1MaxHebdo) ||
        (avecCycle && cycle != actuel.QuotiteT1MaxCycle);
    if (!aEcrire) return true;

    // The changes go into a copy, so the stored record stays as it was if the service refuses
    // them.
    TypeRessource r = actuel;
    if (avecCivilite) {
        bool cree = false;
        r.NumeroCivilite = FRecherche->TrouverOuCreerCivilite(FCivil->Val(), cree);
        if (cree) AjouterCreationEntite(u"Civilite"_qs, false);
    }
    if (avecMode) r.ModeCalculHS = mode;
    if (avecStatut) r.NumeroStatut = statut;
    // Without its own column the yearly service comes from the status, as do T1 and the two maxima
    // below, while the monthly service keeps its stored value.
    r.QuotiteService = avecApport ? apport : s.Quotite;
    r.NombreMoisDeTravail =
        avecMois ? FNbMois->Val() : FXiBase->ObjetRequis<TParametresStatutProfesseur>()->NbMoisParDefaut();
    if (avecMensuel) r.QuotiteMensuelle = mensuel;
    r.QuotiteT1 = avecT1 ? t1 : s.T1;
    // The order matters: T2 is computed from T1, and T3 is what remains of the service after both.
    // With a service of 20000, a T1 of 12000 and a coefficient of 0.5, T2 is 6000 and T3 is 2000
    // unless its column gives another value.
    r.QuotiteT2 = int32_t(std::lround(CoefficientStatut(statuts, statut) * r.QuotiteT1));
    r.QuotiteT3 = avecT3 ? t3 : r.QuotiteService - r.QuotiteT1 - r.QuotiteT2;
    r.QuotiteT1MaxHebdo = avecHebdo ? hebdo : s.MaxT1ParSemaine;
    r.QuotiteT1MaxCycle = avecCycle ? cycle : s.MaxT1ParCycle;
    AModifie = true;
    return AppelerServiceDeLaBase<IServiceRessource>(
        FXiBase, [&](IServiceRessource& AService) { AService.Modifier(AProf, r); });
}

}  // namespace orv
