/*
 * Exchanges two tables: the subjects themselves, and the personalised subjects that stand in for a
 * subject within one promotion or part of it. Each table has its own column catalogue, read by its
 * export and its import. The subject export can spread one subject over several numbered lines,
 * one for each family. The personalised export first builds its list of resource and subject pairs
 * from the courses, then writes it line by line. Both imports find or create what a line names,
 * apply changes through services, and report a refusal through an error code and the caller's
 * handler.
 */
#include "exchange/tables/ImportExportMatiere.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ImportExportPromotion.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/application/VueModele.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/Parcours.h"
#include "platform/Locale.h"
#include "services/tables/SupMatiere.h"

namespace orv {

ORV_RESOURCESTRING(ExportMatiere_RS_Numero, u"N° de matière");
ORV_RESOURCESTRING(ExportMatiere_RS_Code, u"Code");
ORV_RESOURCESTRING(ExportMatiere_RS_UID, u"UID-Identifiant");
ORV_RESOURCESTRING(ExportMatiere_RS_NewUID, u"Nouvel UID-Identifiant");
ORV_RESOURCESTRING(ExportMatiere_RS_Libelle, u"Libellé");
ORV_RESOURCESTRING(ExportMatiere_RS_LibLong, u"Libellé long");
ORV_RESOURCESTRING(ExportMatiere_RS_Famille, u"Famille");
ORV_RESOURCESTRING(ExportMatiere_RS_MHJ, u"Maxi Heures par jour");
ORV_RESOURCESTRING(ExportMatiere_RS_MHH, u"Maxi Heures Hebdomadaire");
ORV_RESOURCESTRING(ExportMatiere_RS_Coeff, u"Coefficient");
ORV_RESOURCESTRING(ExportMatierePerso_RS_Promotion, u"Promotion");
ORV_RESOURCESTRING(ExportMatierePerso_RS_ClaId, u"Promotion - UID-Identifiant");
ORV_RESOURCESTRING(ExportMatierePerso_RS_ClaCode, u"Promotion - Code");
ORV_RESOURCESTRING(ExportMatierePerso_RS_ClaNom, u"Promotion - Nom");
ORV_RESOURCESTRING(ExportMatierePerso_RS_Matiere, u"Matière");
ORV_RESOURCESTRING(ExportMatierePerso_RS_MatId, u"Matière - UID-Identifiant");
ORV_RESOURCESTRING(ExportMatierePerso_RS_MatCode, u"Matière - Code");
ORV_RESOURCESTRING(ExportMatierePerso_RS_MatLibelle, u"Matière - Libellé");
ORV_RESOURCESTRING(ExportMatierePerso_RS_MatPerso, u"Mat. personnalisée");
ORV_RESOURCESTRING(ExportMatierePerso_RS_Libelle, u"Libellé personnalisé");
ORV_RESOURCESTRING(ExportMatierePerso_RS_Recherche, u"Recherche des matières personnalisées à exporter...");

namespace {

using TGenre = TypeGenreRessource;

// MATIERE has no title and no width: it is a root, replaced in the list view by the columns of the
// subject field. Rows without a kind for one direction are declared by hand there, such as the
// durations on import, which need the base for their limits.
const TColonnesTable& ColonnesMatieres() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportMatiere_RS_Numero, 10, Chaine},
        {u"MATIERE", nullptr, 0},
        {u"CODE", &ExportMatiere_RS_Code, 16, Aucun, Chaine},
        {u"ID_EXT", &ExportMatiere_RS_UID, 80},
        {u"NOUVEL_ID", &ExportMatiere_RS_NewUID, 80, Aucun, Chaine},
        {u"LIBELLE", &ExportMatiere_RS_Libelle, 30},
        {u"LIBLONG", &ExportMatiere_RS_LibLong, 80, Chaine, Chaine},
        {u"FAMILLES", &ExportMatiere_RS_Famille, 62, Aucun, Aucun, u"FAMILLE"},
        {u"MHJ", &ExportMatiere_RS_MHJ, 8, Duree},
        {u"MHH", &ExportMatiere_RS_MHH, 8, Duree},
        {u"COEFF", &ExportMatiere_RS_Coeff, 8},
    };
    return c;
}

// Only LIBELLE has a kind, for the import. The Promos, Matiere and MatPerso rows are roots to be
// replaced in the list view, and the identifying columns are placed in composites by the import.
const TColonnesTable& ColonnesPerso() {
    static const TColonnesTable c = {
        {u"NUMERO", &ExportMatiere_RS_Numero, 10},
        {u"Promos", &ExportMatierePerso_RS_Promotion, 0},
        {u"CLAID_EXT", &ExportMatierePerso_RS_ClaId, 80},
        {u"CLACODE", &ExportMatierePerso_RS_ClaCode, 16},
        {u"CLANOM", &ExportMatierePerso_RS_ClaNom, 30},
        {u"Matiere", &ExportMatierePerso_RS_Matiere, 0},
        {u"MATID_EXT", &ExportMatierePerso_RS_MatId, 80},
        {u"MATCODE", &ExportMatierePerso_RS_MatCode, 16},
        {u"MATLIBELLE", &ExportMatierePerso_RS_MatLibelle, 30},
        {u"MatPerso", &ExportMatierePerso_RS_MatPerso, 0},
        {u"LIBELLE", &ExportMatierePerso_RS_Libelle, 30, TypeGenreColonne::Aucun, TypeGenreColonne::Chaine},
    };
    return c;
}

// Every subject, by label then code, as the lists sort them: case and accents aside.
std::vector<uint32_t> MatieresTriees(TBaseXiOV& ABase) {
    auto& matieres = *ABase.ObjetRequis<TXiMatiere>();
    std::vector<uint32_t> l = matieres.ListeNumeros();
    // The sort is stable, so subjects equal in both label and code keep the order in which the
    // table listed them.
    std::stable_sort(l.begin(), l.end(), [&](uint32_t a, uint32_t b) {
        const TypeMatiere& x = *matieres.GetPointeurArticleExistant(a);
        const TypeMatiere& y = *matieres.GetPointeurArticleExistant(b);
        // A non-zero comparison settles the order at once. Labels such as "Éco" and "eco" compare
        // equal here, and the code then decides.
        if (const int c = ComparerSansCasseNiAccentsLocale(x.Libelle, y.Libelle)) return c < 0;
        return ComparerSansCasseNiAccentsLocale(x.CodeMatiere, y.CodeMatiere) < 0;
    });
    return l;
}

}  // namespace

// Rounds instead of truncating: 1.15 * 100.0 is slightly under 115 in floating point, and a plain
// cast would store 114. Negative input becomes 0, since converting a negative double to an
// unsigned integer is undefined.
uint32_t CoefficientEnCentiemes(double ACoefficient) {
    // std::nearbyint follows the default rounding, to the nearest with halves to even.
    return uint32_t(std::max(0.0, std::nearbyint(ACoefficient * 100.0)));
}

// --- Subject export ---

TListeViewImportExportChamps TExportMatiere::ConstruireListeViewChamps(bool) {
    return TChampExportMatieres::RemplacerRacineListeViewChamps(u"MATIERE"_qs, u"_MAT"_qs,
                                                                ColonnesMatieres().Vue());
}

void TExportMatiere::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesMatieres();
    c.DeclarerExport(*this);
    c.Lier(*this, u"NUMERO", FNumero, u"LIBLONG", FLibLong, u"MHJ", FMHJ, u"MHH", FMHH);
    // The subject's root: its members are the subject's own columns.
    FMatiere = AjouterChamp(std::make_unique<TChampExportMatieres>(u"MATIERE"_qs));
    FFamilles =
        c.Exporter<TChampExportFamillesOV>(*this, u"FAMILLES", TypeGenreFamilles::GF_Matieres, true, FXiBase);
    const auto* config = FXiBase ? FXiBase->ObjetRequis<TParametresConfiguration>() : nullptr;
    // The coefficient column exists only when the CFA option is active. FCoeff can therefore be
    // null, and the line-by-line export tests it before each use.
    if (config && config->ActivationCFA()) FCoeff = c.Exporter<TChampExportDouble>(*this, u"COEFF", false);
}

void TExportMatiere::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    // One line, already used up: the first call thus goes straight to the first subject instead of
    // looking for a continuation line.
    FNumSousLigne = 1;
    FNbLignes = 1;
    FListeMatiere = MatieresTriees(*FXiBase);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeMatiere.size()));
        FProgression->SetValeur(0);
    }
}

// Writes either the head line of a subject or, in the one-per-line mode, a continuation line for
// its next family. For the fourth subject with three families, the calls give 4.001, 4.002 and
// 4.003, then the sub-line counter reaches 4, passes the limit and the fifth subject begins.
bool TExportMatiere::ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport&) {
    TOptionsFormatImportExport& format = *ACible.GetOptionsFormat();
    const bool uneParLigne = format.FOptionListe == tfelUneParLigne;
    // The order of the tests matters: the sub-line counter advances only when a subject is already
    // open and the mode asks for several lines.
    if (FCptData >= 1 && uneParLigne && ++FNumSousLigne <= FNbLignes) {
        // A continuation line repeats none of the subject's own columns. The family field is not
        // reset here: it was given the whole subject on the head line.
        FMatiere->Effacer();
        FLibLong->InitialiserValeur();
        FMHJ->InitialiserValeur();
        FMHH->InitialiserValeur();
        if (FCoeff) FCoeff->InitialiserValeur();
        // The sub-line is padded to three digits, so 2 gives "002" and matches the ".001" of the
        // head line.
        FNumero->FVal = u"%1.%2"_qs.arg(FCptData).arg(FNumSousLigne, 3, 10, QChar(u'0'));
        return true;
    }
    FNumSousLigne = 1;
    if (++FCptData > int(FListeMatiere.size())) return false;
    const uint32_t n = FListeMatiere[size_t(FCptData - 1)];
    const TypeMatiere& m = *FXiBase->ObjetRequis<TXiMatiere>()->GetPointeurArticleExistant(n);
    FMatiere->SetValeurs(FXiBase, {n});
    FLibLong->FVal = m.NomComplet;
    FFamilles->SetValeur(format, n, -1);
    // A negative maximum is brought to 0 before the cast, which would otherwise turn it into a
    // huge unsigned number of places.
    FMHJ->SetEnNombreDePlaces(uint32_t(std::max(m.MaxHeuresJour, 0)));
    FMHH->SetEnNombreDePlaces(uint32_t(std::max(m.MaxHeuresHebdo, 0)));
    // The base keeps hundredths: 115 goes out as 1.15, and the import turns it back with
    // CoefficientEnCentiemes.
    if (FCoeff) FCoeff->FVal = m.CoeffCCCA / 100.0;
    // Whether or not the families are exported, each of them gives its line.
    FNbLignes = uneParLigne ? NombreLignesFamilles(*FFamilles, n) : 1;
    FNumero->FVal = uneParLigne ? u"%1.001"_qs.arg(FCptData) : QString::number(FCptData);
    return true;
}

TypeListeString TExportMatiere::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Subject import ---

const std::vector<TypeViewImportExportPRS>& TImportMatiere::ListeViewChamps() {
    return ColonnesMatieres().Lignes();
}

void TImportMatiere::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesMatieres();
    auto id = c.ImporterAvecLargeur<TChampImportString>(u"ID_EXT", false);
    auto libelle = c.ImporterAvecLargeur<TChampImportString>(u"LIBELLE", false);
    // Pointers are kept before the two fields are moved into the NOM composite, which owns them
    // from then on.
    FIdent = id.get();
    FLibelle = libelle.get();
    AjouterChamp(CompositeImport(u"NOM"_qs, true, std::move(id), std::move(libelle)));
    c.DeclarerImport(*this);
    c.Lier(*this, u"NOUVEL_ID", FNewIdent, u"CODE", FCode, u"LIBLONG", FLibLong);
    FFamille = c.AjouterImport<TChampImportFamillesOV>(*this, u"FAMILLES", false,
                                                       TypeGenreFamilles::GF_Matieres, FXiBase);
    FMHJ = c.AjouterImport<TChampImportDureeOV>(*this, u"MHJ", false, FXiBase);
    FMHH = c.AjouterImport<TChampImportDureeOV>(*this, u"MHH", false, FXiBase);
    if (FXiBase)
        if (const TParametresTemps* t = FXiBase->ObjetRequis<TParametresTemps>()) {
            // The limits come from the base's own time grid: the places of one day for the daily
            // maximum, those of a week for the weekly one. Without a base, no limit is set here.
            FMHJ->SetMaxEnNombreDePlaces(t->PlacesParJour());
            FMHH->SetMaxEnNombreDePlaces(t->NombrePlacesSemaine());
        }
    FCoeff = c.AjouterImport<TChampImportDouble>(*this, u"COEFF", false, 100.0, 0.0);
}

// Keeps the code, tells the handler if there is one, and returns false, so that a caller can
// refuse a line in one statement.
bool TImportMatiere::Refuser(TypeCodeValidationImportExport ACode, int ANumeroLigne,
                             const TypeHandlerImportExport& AHandler) {
    FCodeErreur = ACode;
    if (AHandler) AHandler(ACode, this, nullptr, ANumeroLigne, {});
    return false;
}

// Finds or creates the subject, then writes the values that differ one by one. A refusal does not
// make this method undo the changes already accepted: it is reported at the end, after the
// families and the tallies.
bool TImportMatiere::ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                                  const TypeHandlerImportExport& AHandlerErreur) {
    if (FEnSimulation) return true;
    bool cree = false;
    const QString libelle = Valeur(FLibelle, ACorresp), code = Valeur(FCode, ACorresp);
    const uint32_t n =
        FRecherche->TrouverOuCreerMatiereParIdentifiant(libelle, code, Valeur(FIdent, ACorresp), cree);
    if (!n) return Refuser(cCodeMatiereIntrouvable, ANumeroLigne, AHandlerErreur);
    if (cree) AjouterCreationEntite(u"Matiere"_qs, true);
    auto& matieres = *FXiBase->ObjetRequis<TXiMatiere>();
    // A copy, not a reference: all the comparisons below are made with the values the subject had
    // before this line's service calls.
    const TypeMatiere m = *matieres.GetPointeurArticleExistant(n);
    bool modifie = false, echec = false;
    TBaseXiOV& base = *FXiBase;
    // The service call is the argument, so it has run by the time this is entered. "modifie"
    // records that a change was attempted, "echec" that at least one was refused.
    const auto changer = [&](bool AFait) {
        if (!AFait) echec = true;
        modifie = true;
    };
    const QString newId = Valeur(FNewIdent, ACorresp), id = Valeur(FIdent, ACorresp);
    // A new identifier wins over the plain one, which is written only to a subject that has none.
    // With M1 stored and M2 as the new one, M2 is written. With nothing stored and only M1 in the
    // line, M1 is written.
    if ((!newId.isEmpty() && newId != m.Identifiant) || (!id.isEmpty() && m.Identifiant.isEmpty())) {
        const QString valeur = newId.isEmpty() ? id : newId;
        changer(ModifierIdentifiantMatiereParService(base, n, valeur));
    }
    // A subject found by its identifier can bear another label in the line, and is then renamed.
    if (!libelle.isEmpty() && libelle != m.Libelle)
        changer(ModifierLibelleMatiereParService(base, n, libelle));
    if (Renseigne(FLibLong, ACorresp) && FLibLong->Val() != m.NomComplet)
        changer(ModifierNomCompletMatiereParService(base, n, FLibLong->Val()));
    if (!code.isEmpty() && code != m.CodeMatiere) changer(ModifierCodeMatiereParService(base, n, code));
    // Compared in places, the unit in which the base stores it, so no conversion can produce a
    // false difference.
    if (Renseigne(FMHJ, ACorresp) && FMHJ->GetEnNombreDePlaces() != m.MaxHeuresJour)
        changer(ModifierMaxHeuresJourMatiereParService(base, n, FMHJ->GetEnNombreDePlaces()));
    if (Renseigne(FMHH, ACorresp) && FMHH->GetEnNombreDePlaces() != m.MaxHeuresHebdo)
        changer(ModifierMaxHeuresHebdoMatiereParService(base, n, FMHH->GetEnNombreDePlaces()));
    TypeCodeValidationImportExport erreur = echec ? cCodeMatiereRefusee : 0;
    // The coefficient is tried only when nothing was refused before it, so its own error code
    // cannot hide an earlier refusal.
    if (!echec && Renseigne(FCoeff, ACorresp)) {
        // Converted before the comparison: 1.15 becomes 115 and equals a stored 115, where
        // comparing doubles could see a difference.
        const uint32_t coeff = CoefficientEnCentiemes(FCoeff->Val());
        if (coeff != m.CoeffCCCA) {
            changer(ModifierCoeffMatiereParService(base, n, coeff));
            if (echec) erreur = cCodeCoefficientRefuse;
        }
    }
    if (Renseigne(FFamille, ACorresp)) FFamille->CreerEtAssocierFamilles(n);
    // A subject created by this line is not counted a second time as modified.
    if (!cree && modifie) AjouterModificationEntite(u"Matiere"_qs, true);
    if (erreur) return Refuser(erreur, ANumeroLigne, AHandlerErreur);
    return true;
}

// --- Personalised subjects' export ---

TListeViewImportExportChamps TExportMatierePerso::ConstruireListeViewChamps(bool) {
    // The three roots are replaced one after the other, each on the result of the previous step.
    // The _MAT and _Map suffixes keep the columns of the ordinary subject apart from those of the
    // personalised one.
    TListeViewImportExportChamps l =
        TChampExportPromotions::RemplacerRacineListeViewChamps(u"Promos"_qs, ColonnesPerso().Vue());
    l = TChampExportMatieres::RemplacerRacineListeViewChamps(u"Matiere"_qs, u"_MAT"_qs, l);
    return TChampExportMatieres::RemplacerRacineListeViewChamps(u"MatPerso"_qs, u"_Map"_qs, l);
}

void TExportMatierePerso::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    FNumero = ColonnesPerso().Exporter<TChampExportString>(*this, u"NUMERO", false);
    FPromos = AjouterChamp(std::make_unique<TChampExportPromotions>(u"Promos"_qs));
    FPromos->SetNomPromoComplet(true);
    // The same suffixes as in the list view, so the fields declared here answer to the columns
    // shown there.
    FMatiere = AjouterChamp(std::make_unique<TChampExportMatieres>(u"Matiere"_qs, u"_MAT"_qs));
    FMatPerso = AjouterChamp(std::make_unique<TChampExportMatieres>(u"MatPerso"_qs, u"_Map"_qs));
}

void TExportMatierePerso::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    // A list already built is reused by a later run of the same object. An empty one is searched
    // again.
    if (FListeRessources.empty()) {
        // The list is the long part: a wait of its own, the run's progress hidden meanwhile.
        if (FProgression) FProgression->Masquer();
        VueModele().Patienter(LoadResString(ExportMatierePerso_RS_Recherche),
                              [this](IProgression&) { ListerMatieresPersonnalisees(); });
        if (FProgression) FProgression->Afficher();
    }
    if (FProgression) {
        // Read after the search, since the number of lines is known only once the list is filled.
        FProgression->SetValeurMax(uint32_t(FListeRessources.size()));
        FProgression->SetValeur(0);
    }
}

// Builds one entry for each resource and subject it follows, with the number of their relation or
// 0. If group 12 has courses in subjects 5 and 9 and relation 31 covers subject 9, the entries are
// {12, 0, 5} and {12, 31, 9}, placed in the order of the subjects' labels.
void TExportMatierePerso::ListerMatieresPersonnalisees() {
    std::vector<uint32_t> ressources, classes;
    FXiBase->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TGenre::Classe, classes);
    auto& requetes = *FXiBase->ObjetRequis<TRequetesRessources>();
    for (const uint32_t c : classes) {
        ressources.push_back(c);
        // Outside an automatic export only the classes are listed. In an automatic one, the
        // components of each class come right after it.
        if (!SurExportAutomatique()) continue;
        TCardinalDynArray composantes;
        requetes.ListerComposantes(c, false, composantes);
        ressources.insert(ressources.end(), composantes.begin(), composantes.end());
    }
    const std::vector<uint32_t> matieres = MatieresTriees(*FXiBase);
    auto& cours = *FXiBase->ObjetRequis<TXiCours>();
    auto& requetesCours = *FXiBase->ObjetRequis<TRequetesCours>();
    auto& relations = *FXiBase->ObjetRequis<TXiRelationRessourceMatiere>();
    auto& table = *FXiBase->ObjetRequis<TXiRessource>();
    TParcoursPlanning parcours(*FXiBase);
    for (const uint32_t r : ressources) {
        // The subjects of the courses the resource takes part in; a family's parent
        // counts only when its children share its subject.
        std::set<uint32_t> suivies;
        for (const uint32_t k : parcours.ListerCoursDeRessource(r, cDomainePlein, true, true)) {
            const TypeCours& c = *cours.GetPointeurArticleExistant(k);
            if (c.ParenteCours == TypeParenteCours::CoursPere && !requetesCours.FamilleDeMemeMatiere(k))
                continue;
            // The set keeps a subject once, however many courses the resource has in it.
            suivies.insert(c.NumeroMatiere);
        }
        if (suivies.empty()) continue;
        const TGenre genre = table.GetGenre(r);
        // Walks the sorted subjects and not the set, whose order is by number. This gives the
        // lines of a resource their order by label.
        for (const uint32_t m : matieres) {
            if (!suivies.count(m)) continue;
            uint32_t relation = 0;
            for (const uint32_t l : relations.ListerRelationsDeRessource(r)) {
                const TypeRelationRessourceMatiere& x = *relations.GetPointeurArticleExistant(l);
                // The kind must match as well as the subject. The loop has no early exit, so the
                // last matching relation is the one kept.
                if (x.GenreRessource == genre && x.NumeroMatiere == m) relation = l;
            }
            // A relation of 0 is kept on purpose in the list: the line goes out with its
            // personalised columns empty, ready to be filled in.
            FListeRessources.push_back({r, relation, m});
        }
    }
}

bool TExportMatierePerso::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    if (++FCptData > int(FListeRessources.size())) return false;
    const TExpMatPerso& e = FListeRessources[size_t(FCptData - 1)];
    FNumero->FVal = QString::number(FCptData);
    FPromos->SetUneValeur(FXiBase, e.NumeroRessource);
    FMatiere->SetValeurs(FXiBase, {e.NumeroMatiere});
    const TypeRelationRessourceMatiere* relation = nullptr;
    // Three conditions must hold: a relation was noted, it can still be read, and it names a
    // personalised subject. Otherwise the field is given an empty list, which keeps the previous
    // line's subject from showing.
    if (e.NumeroRelResMat &&
        FXiBase->ObjetRequis<TXiRelationRessourceMatiere>()->TrouverPointeurArticle(e.NumeroRelResMat,
                                                                                    relation) &&
        relation->NumeroMatierePerso)
        FMatPerso->SetValeurs(FXiBase, {relation->NumeroMatierePerso});
    else
        FMatPerso->SetValeurs(FXiBase, {});
    return true;
}

TypeListeString TExportMatierePerso::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Personalised subjects' import ---

const std::vector<TypeViewImportExportPRS>& TImportMatierePerso::ListeViewChamps() {
    return ColonnesPerso().Lignes();
}

void TImportMatierePerso::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesPerso();
    // Creates a string field, stores its pointer in the member passed by reference, and returns
    // the ownership to the composite being built.
    const auto chaine = [&](const char16_t* ANom, TChampImportString*& AChamp) {
        auto r = c.ImporterAvecLargeur<TChampImportString>(ANom, false);
        AChamp = r.get();
        return r;
    };
    // The subject may be named by its identifier, its label or its code. The promotion below is
    // nested in the same way.
    AjouterChamp(CompositeImport(
        u"MAT"_qs, true,
        CompositeImport(u"MATIDNOM"_qs, true, chaine(u"MATID_EXT", FIdMat), chaine(u"MATLIBELLE", FNomMat)),
        chaine(u"MATCODE", FCodeMat)));
    auto nom = c.ImporterAvecLargeur<TChampImportDiplomeOV>(u"CLANOM", false);
    auto code = c.ImporterAvecLargeur<TChampImportDiplomeOV>(u"CLACODE", false);
    // Taken before the fields are moved into the CLA composite, while the local owners still hold
    // them.
    FNomClasse = nom.get();
    FCodeClasse = code.get();
    AjouterChamp(CompositeImport(
        u"CLA"_qs, true,
        CompositeImport(u"CLAIDNOM"_qs, true, chaine(u"CLAID_EXT", FIdClasse), std::move(nom)),
        std::move(code)));
    c.DeclarerImport(*this);
    // Fetched by name from the fields that DeclarerImport has just added, so it must come after
    // that call.
    FMatPerso = c.Champ<TChampImportString>(*this, u"LIBELLE");
}

bool TImportMatierePerso::Refuser(TypeCodeValidationImportExport ACode, int ANumeroLigne,
                                  const TypeHandlerImportExport& AHandler) {
    FCodeErreur = ACode;
    if (AHandler) AHandler(ACode, this, nullptr, ANumeroLigne, {});
    return false;
}

// Goes through three stages: the resource, the subject, then the personalised subject linking
// them. Each stage needs the one before, and a failure in any refuses the line with the code of
// what could not be found. What earlier stages created is not undone here.
bool TImportMatierePerso::ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                                       const TypeHandlerImportExport& AHandlerErreur) {
    if (FEnSimulation) return true;
    // The degree group, TD or Option.
    const QString idClasse = Valeur(FIdClasse, ACorresp);
    const bool avecNom = Renseigne(FNomClasse, ACorresp);
    // Null when the code cell is not filled, so the helpers can tell a missing code from a given
    // one.
    TChampImportDiplomeOV* codeClasse = Renseigne(FCodeClasse, ACorresp) ? FCodeClasse : nullptr;
    uint32_t ressource = 0;
    if (!idClasse.isEmpty()) {
        TypeRessource r;
        ressource = FRecherche->ChercherPromotionParIdentifiant(idClasse, r);
        if (ressource && avecNom) {
            QString nom, code;
            NomCodePourGenre(*FNomClasse, codeClasse, r.Genre, nom, code);
            // The resource found by identifier is rejected only when both its name and its code
            // disagree with the line. If the name matches and the code does not, it is kept.
            if (nom != r.Nom && code != r.Code) ressource = 0;
        } else if (!ressource && avecNom) {
            TypeCreationsPromotion crees;
            // The identifier is unknown but a name is given, so the name decides and the missing
            // promotion or part may be created.
            ressource =
                TrouverOuCreerPromotionOuPartie(*FXiBase, *FRecherche, *FNomClasse, codeClasse, crees);
            // An empty entity name means there is nothing to count, for instance when the resource
            // already existed.
            if (const QString e = EntiteCreee(crees, FNomClasse->Genre()); !e.isEmpty())
                AjouterCreationEntite(e, false);
        }
    } else if (avecNom) {
        TypeCreationsPromotion crees;
        ressource = TrouverOuCreerPromotionOuPartie(*FXiBase, *FRecherche, *FNomClasse, codeClasse, crees);
        if (const QString e = EntiteCreee(crees, FNomClasse->Genre()); !e.isEmpty())
            AjouterCreationEntite(e, false);
    }
    if (!ressource) return Refuser(cCodePromotionIntrouvable, ANumeroLigne, AHandlerErreur);
    // The subject.
    bool cree = false;
    const uint32_t matiere = FRecherche->TrouverOuCreerMatiereParIdentifiant(
        Valeur(FNomMat, ACorresp), Valeur(FCodeMat, ACorresp), Valeur(FIdMat, ACorresp), cree);
    if (!matiere) return Refuser(cCodeMatiereIntrouvable, ANumeroLigne, AHandlerErreur);
    if (cree) AjouterCreationEntite(u"Matiere"_qs, true);
    // Without a personalised label the line is complete: any subject created above stays, and no
    // relation is touched.
    if (!Renseigne(FMatPerso, ACorresp)) return true;
    // The personalised subject is itself an ordinary subject, found or created from its label, and
    // is counted as one when made.
    const uint32_t perso = FRecherche->TrouverOuCreerMatiere(FMatPerso->Val(), {}, cree);
    if (!perso) return Refuser(cCodeMatiereIntrouvable, ANumeroLigne, AHandlerErreur);
    if (cree) AjouterCreationEntite(u"Matiere"_qs, true);
    TypeRessource r;
    // A resource that cannot be read keeps its relations: the line is still accepted.
    if (!FXiBase->ObjetRequis<TXiRessource>()->EssayerLireArticle(ressource, r)) return true;
    auto& relations = *FXiBase->ObjetRequis<TXiRelationRessourceMatiere>();
    const TypeRelationRessourceMatiere* relation = nullptr;
    // Same rule as in the export: kind and subject must both match, and the last match is kept.
    for (const uint32_t l : relations.ListerRelationsDeRessource(ressource)) {
        const TypeRelationRessourceMatiere* x = relations.GetPointeurArticleExistant(l);
        if (x->GenreRessource == r.Genre && x->NumeroMatiere == matiere) relation = x;
    }
    if (relation) {
        // A relation that already names this personalised subject needs no call, so importing the
        // line again counts nothing.
        if (relation->NumeroMatierePerso != perso &&
            AppelerServiceDeLaBase<IServiceRessource>(FXiBase, [&](IServiceRessource& s) {
                TCardinalDynArray tableau;
                // The service works on a table of resources, here holding this one alone.
                tableau.append(ressource);
                s.ModifierMatierePersoDuTableau(tableau, matiere, perso, true,
                                                TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            }))
            AjouterModificationEntite(u"MatierePerso"_qs, true);
    } else if (AppelerServiceDeLaBase<IServiceRessource>(FXiBase, [&](IServiceRessource& s) {
                   // This local hides the outer flag of the same name: it receives the number of
                   // the new relation, which is not used further.
                   TNumero<TXiRelationRessourceMatiere> cree;
                   s.AjouterMatiere(ressource, matiere, r.Genre, cree, perso);
               })) {
        AjouterCreationEntite(u"MatierePerso"_qs, true);
    }
    // A refusal by the service in either branch only leaves the tally unchanged. The line is still
    // accepted.
    return true;
}

}  // namespace orv
