/*
 * Writes degree groups and their parts as numbered lines, and reads lines back to find, create or
 * update them. One column table serves both directions; each DeclarerChamps creates the fields
 * from it and keeps pointers to them, so it has to run before any line is handled. On export,
 * InitialiserExport fixes the list of relations, and successive ProchainTupleExport calls walk it,
 * with position, current class and counters kept between calls. On import, ValiderTuple resolves a
 * line to one resource, by identifier first and by name otherwise, then MettreAJour writes the
 * differences through the services.
 */
#include "exchange/tables/ImportExportPromotion.h"

#include <set>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cursus.h"
#include "model/planning/Eleve.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/queries/RequetesCours.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/EffectifCalcule.h"
#include "placement/ops/Parcours.h"

namespace orv {

// The column table holds the addresses of these titles, not their text: LoadResString fetches the
// text when the rows of the dialog are built.
ORV_RESOURCESTRING(ExportPromotion_RS_Numero, u"N° de la promotion");
ORV_RESOURCESTRING(ExportPromotion_RS_Code, u"Code");
ORV_RESOURCESTRING(ExportPromotion_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportPromotion_RS_Famille, u"Famille");
ORV_RESOURCESTRING(ExportPromotion_RS_EffSaisi, u"Effectif saisi");
ORV_RESOURCESTRING(ExportPromotion_RS_MHJ, u"Maxi Heures par jour");
ORV_RESOURCESTRING(ExportPromotion_RS_MHH, u"Maxi Heures Hebdomadaire");
ORV_RESOURCESTRING(ExportPromotion_RS_AnTaux, u"Occupation : Taux");
ORV_RESOURCESTRING(ExportPromotion_RS_AnDuree, u"Occupation : Durée de cours");
ORV_RESOURCESTRING(ExportPromotion_RS_AnVol, u"Occupation : Volume horaire");
ORV_RESOURCESTRING(ExportPromotion_RS_Calendrier, u"Calendrier");
ORV_RESOURCESTRING(ExportPromotion_RS_LibLong, u"Libellé long");
ORV_RESOURCESTRING(ExportPromotion_RS_UID, u"UID-Identifiant");
ORV_RESOURCESTRING(ExportPromotion_RS_NewUID, u"Nouvel UID-Identifiant");
ORV_RESOURCESTRING(ExportPromotion_RS_IdEleve, u"Etudiants - UID-Identifiant");
ORV_RESOURCESTRING(ExportPromotion_RS_PerTaux, u"Occ. période : Taux");
ORV_RESOURCESTRING(ExportPromotion_RS_PerDuree, u"Occ. période : Durée");
ORV_RESOURCESTRING(ExportPromotion_RS_PerVol, u"Occ. période : Volume");
ORV_RESOURCESTRING(ExportPromotion_RS_CodeCursus, u"Cursus - Code");
ORV_RESOURCESTRING(ExportPromotion_RS_NomCursus, u"Cursus - Nom");
ORV_RESOURCESTRING(ExportPromotion_RS_CalCursus, u"Cursus - Période");
ORV_RESOURCESTRING(ExportPromotion_RS_EffCalc, u"Effectif calculé");
ORV_RESOURCESTRING(ExportPromotion_RS_NbEns, u"Nombre d'enseignants");

namespace {

using TGenre = TypeGenreRessource;

// In a row, the value after the width is the field type DeclarerExport creates, and the next one
// the type DeclarerImport creates. A column without a type for a direction is declared by hand in
// that direction's DeclarerChamps, or is not offered there. CALENDRIER has both types and is
// simply bound by Lier on both sides; LIBLONG has only the import one, so the export creates its
// special field itself. The Promotion row has no title or width because it only marks the place of
// the promotion root.
const TColonnesTable& ColonnesPromotions() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportPromotion_RS_Numero, 10, Chaine},
        {u"Promotion", nullptr, 0},
        {u"CODE", &ExportPromotion_RS_Code, 255},
        {u"NOM", &ExportPromotion_RS_Nom, 255},
        {u"FAMILLES", &ExportPromotion_RS_Famille, 62, Aucun, Aucun, u"FAMILLE"},
        {u"EFF_SAISI", &ExportPromotion_RS_EffSaisi, 8, Entier, Aucun, u"EFFSAISI"},
        {u"MHJ", &ExportPromotion_RS_MHJ, 8, Duree},
        {u"MHH", &ExportPromotion_RS_MHH, 8, Duree},
        {u"AN_TAUX", &ExportPromotion_RS_AnTaux, 8, Aucun, Aucun, u"OCCTAUX"},
        {u"AN_DUREE", &ExportPromotion_RS_AnDuree, 8, Aucun, Aucun, u"OCCDUREE"},
        {u"AN_VOL", &ExportPromotion_RS_AnVol, 16, Aucun, Aucun, u"OCCVOL"},
        {u"CALENDRIER", &ExportPromotion_RS_Calendrier, 30, Chaine, Chaine},
        {u"LIBLONG", &ExportPromotion_RS_LibLong, 73, Aucun, Chaine},
        {u"ID_EXT", &ExportPromotion_RS_UID, 80},
        {u"NEW_ID", &ExportPromotion_RS_NewUID, 80, Aucun, Chaine},
        {u"ID_ELEVE", &ExportPromotion_RS_IdEleve, 80, Aucun, Aucun, u"UID_ETU"},
        {u"PER_TAUX", &ExportPromotion_RS_PerTaux, 8, Aucun, Aucun, u"OCCPETAUX"},
        {u"PER_DUREE", &ExportPromotion_RS_PerDuree, 8, Aucun, Aucun, u"OCCPEDUREE"},
        {u"PER_VOL", &ExportPromotion_RS_PerVol, 16, Aucun, Aucun, u"OCCPEVOL"},
        {u"CODECURSUS", &ExportPromotion_RS_CodeCursus, 20},
        {u"NOMCURSUS", &ExportPromotion_RS_NomCursus, 50},
        {u"CALCURSUS", &ExportPromotion_RS_CalCursus, 46, Aucun, Aucun, u"PERIODCURS"},
        {u"EFF_CALC", &ExportPromotion_RS_EffCalc, 8, Aucun, Aucun, u"EFFCALCU"},
        {u"NB_ENS", &ExportPromotion_RS_NbEns, 8, Entier},
    };
    return c;
}

// Null when there is no base, so that fields can still be declared without one; callers test the
// result before using it.
const TParametresConfiguration* Configuration(TBaseXiOV* ABase) {
    return ABase ? ABase->ObjetRequis<TParametresConfiguration>() : nullptr;
}

// The calendar of that exact label; 0 when none.
uint32_t CalendrierDeLibelle(TBaseXiOV& ABase, const QString& ALibelle) {
    auto& calendriers = *ABase.ObjetRequis<TXiCalendrier>();
    // The comparison is case-sensitive, and when two calendars share a label the first in the
    // order of ListeNumeros is returned.
    for (const uint32_t n : calendriers.ListeNumeros())
        if (calendriers.GetPointeurArticleExistant(n)->Libelle == ALibelle) return n;
    return 0;
}

// The distinct teachers of the resource's courses over the whole year.
int NombreEnseignants(TBaseXiOV& ABase, uint32_t ARessource) {
    TParcoursPlanning parcours(ABase);
    auto& requetes = *ABase.ObjetRequis<TRequetesCours>();
    // The set counts a teacher once however many courses they give: courses with teachers {4, 7},
    // {7} and {} give 2.
    std::set<uint32_t> profs;
    for (const uint32_t cours : parcours.ListerCoursDeRessource(ARessource, cDomainePlein)) {
        TCardinalDynArray r;
        requetes.GetRessourcesSurDomaine(cours, cDomainePlein, {TGenre::Professeur}, r);
        profs.insert(r.begin(), r.end());
    }
    return int(profs.size());
}

// Every field of the list and their sub-fields back to their empty value.
void Vider(const TListeChampsImportExport& AChamps) {
    for (TChampImportExport* c : AChamps) {
        // A list field is emptied through its FVal, the other fields through their own
        // InitialiserValeur.
        if (auto* liste = dynamic_cast<TChampExportListe*>(c))
            liste->FVal.clear();
        else
            c->InitialiserValeur();
        // The descent is needed for a root such as FPromotion, whose columns are sub-fields and do
        // not appear in the list received.
        Vider(c->GetListeSousChamps());
    }
}

}  // namespace

std::unique_ptr<TChampImportComposite> CompositeImport(
    std::vector<std::unique_ptr<TChampImportExport>> AChamps, const QString& ANom, bool AObligatoire) {
    return TChampImportExport::CreateComposite<TChampImportComposite>(std::move(AChamps), ANom, AObligatoire);
}

// An occupation column added to a table must be added here too, otherwise automatic mode will
// offer it.
bool EstColonneOccupation(const QString& ANom) {
    static const QStringList l = {u"AN_TAUX"_qs,  u"AN_DUREE"_qs,  u"AN_VOL"_qs,
                                  u"PER_TAUX"_qs, u"PER_DUREE"_qs, u"PER_VOL"_qs};
    return l.contains(ANom);
}

// With ATous the selection is made on the genre alone, so hidden entries are in the result and the
// caller has to pass over them. Otherwise the key also covers the visible and extracted flags.
std::vector<uint32_t> RelationsPourExport(TBaseXiOV& ABase, TypeGenreRessource AGenre, bool ATous) {
    auto& relations = *ABase.ObjetRequis<TXiRelationRessources>();
    TypeRelationRessources cle;
    cle.GenreRessource1 = AGenre;
    cle.EstVisualisable = true;
    cle.EstExtrait = true;
    return ATous ? relations.CleTri()->ListeNumerosCle(cle, 1)
                 : relations.CleVisuExtraitTri()->ListeNumerosCle(cle, 3);
}

// AGenre is the genre of the resource the values are meant for, which callers take from the stored
// record and not from the cell. A class takes the degree part of the name and code, any other
// genre the last part. The code comes back empty when there is no code field or its cell is blank,
// and callers read that as "no code given".
void NomCodePourGenre(TChampImportDiplomeOV& ANom, TChampImportDiplomeOV* ACode, TypeGenreRessource AGenre,
                      QString& ANomDonne, QString& ACodeDonne) {
    const bool classe = AGenre == TGenre::Classe;
    ANomDonne = classe ? ANom.Diplome() : ANom.Partie();
    ACodeDonne.clear();
    if (!ACode || !ACode->ValeurEstRenseignee()) return;
    // The code field must be told the genre before Diplome or Partie is read from it.
    ACode->PreparerValeurCode(AGenre);
    ACodeDonne = classe ? ACode->Diplome() : ACode->Partie();
}

// Returns 0 when nothing can be found or made. ACrees is reset first and then gathers what was
// created at each level, including by the preliminary step for an Option, so the caller can report
// it.
uint32_t TrouverOuCreerPromotionOuPartie(TBaseXiOV& ABase, TRechercheCreationOV& ARecherche,
                                         TChampImportDiplomeOV& ANom, TChampImportDiplomeOV* ACode,
                                         TypeCreationsPromotion& ACrees) {
    ACrees = {};
    const TGenre genre = ANom.Genre();
    // A Groupe is not handled by this import, and without a degree name there is no class to
    // attach anything to.
    if (genre == TGenre::Groupe || ANom.Diplome().isEmpty()) return 0;
    QString codeClasse, codePartie;
    if (ACode && ACode->ValeurEstRenseignee()) {
        ACode->PreparerValeurCode(genre);
        codeClasse = ACode->Diplome();
        codePartie = genre == TGenre::Classe ? QString() : ACode->Partie();
    }
    if (genre == TGenre::Option && !ANom.Partie().isEmpty()) {
        // The search puts an Option in an existing partition only: the unnamed one is made
        // here when the degree group lacks it (a base written without it).
        TypeCreationsPromotion classe;
        // The class is settled first because the partition below needs its number. Only the
        // degree's name and code are passed, so no part can be created at this stage.
        const uint32_t c = ARecherche.TrouverOuCreerPromotion(TGenre::Classe, ANom.Diplome(), codeClasse, {},
                                                              {}, {}, classe);
        if (!c) return 0;
        ACrees.Classe = classe.Classe;
        // Creating the partition only when the search returns 0 keeps a second import of the same
        // line from adding another one.
        if (ARecherche.ChercherPartition(ANom.Partition(), c) == 0) {
            if (!AppelerServiceDeLaBase<IServicePartition>(&ABase, [&](IServicePartition& s) {
                    TNumero<TXiPartition> n;
                    s.Creer(ANom.Partition(), c, n);
                }))
                return 0;
            ACrees.Partition = true;
        }
    }
    TypeCreationsPromotion crees;
    const uint32_t n = ARecherche.TrouverOuCreerPromotion(genre, ANom.Diplome(), codeClasse, ANom.Partition(),
                                                          ANom.Partie(), codePartie, crees);
    // The flags are merged, not copied: when the class was made in the step above, the last search
    // finds it already there and reports false for it. For a new class, partition and Option,
    // ACrees ends with all three set.
    ACrees.Classe = ACrees.Classe || crees.Classe;
    ACrees.Partition = ACrees.Partition || crees.Partition;
    ACrees.Partie = crees.Partie;
    return n;
}

// Names only the highest level created, so a line that makes a class, its partition and a part is
// reported once, as a "Diplome". An empty string means that nothing was created.
QString EntiteCreee(const TypeCreationsPromotion& ACrees, TypeGenreRessource AGenrePartie) {
    if (ACrees.Classe) return u"Diplome"_qs;
    if (ACrees.Partition) return u"Partition"_qs;
    if (ACrees.Partie) return AGenrePartie == TGenre::TD ? u"TD"_qs : u"Option"_qs;
    return {};
}

// --- Export ---

TListeViewImportExportChamps ListeViewSansOccupations(const std::vector<TypeViewImportExportPRS>& ALignes,
                                                      bool ASurModeAutomatique) {
    TListeViewImportExportChamps l;
    for (const TypeViewImportExportPRS& r : ALignes) {
        if (ASurModeAutomatique && EstColonneOccupation(r.NomRef)) {
            // An empty slot rather than a skipped row keeps each entry of the result at the same
            // index as its row in the table.
            l.push_back({});
            continue;
        }
        l.push_back({r.NomRef, r.NomAffichage ? LoadResString(*r.NomAffichage) : QString(), r.TailleFixe});
    }
    return l;
}

QStringList IdentifiantsElevesDeRessource(TBaseXiOV& ABase, uint32_t ARessource) {
    QStringList l;
    auto& eleves = *ABase.ObjetRequis<TXiEleve>();
    const TypeEnsembleCardinal membres =
        ABase.ObjetRequis<TXiRelationRessourceEleve>()->ElevesDeRessource(ARessource);
    // A student number without a record is skipped, so the list can be shorter than the set of
    // members.
    for (int32_t i = 0; i < membres.Count(); ++i)
        if (const TypeEleve* e = eleves.GetPointeurArticle(membres[i], TModeArticleAbsent::Nul))
            l.append(e->Identifiant);
    return l;
}

TListeViewImportExportChamps TExportPromotion::ConstruireListeViewChamps(bool ASurModeAutomatique) {
    // The occupation rows are blanked first, then the Promotion row gives way to the members of
    // the promotion field.
    return TChampExportPromotions::RemplacerRacineListeViewChamps(
        u"Promotion"_qs, ListeViewSansOccupations(ColonnesPromotions().Lignes(), ASurModeAutomatique));
}

// A class has partition 0 and shows its rank alone; a part shows class, partition and part. The
// sub-line is added on three digits when above 0: (3, 1, 2, 0) gives "3.1.2", (3, 0, 0, 2) gives
// "3.002".
QString TExportPromotion::Numero(int ADiplome, int APartition, int APartie, int ASousLigne) {
    QString t = APartition == 0 ? QString::number(ADiplome)
                                : u"%1.%2.%3"_qs.arg(ADiplome).arg(APartition).arg(APartie);
    if (ASousLigne > 0) t += u'.' + QString::number(ASousLigne).rightJustified(3, u'0');
    return t;
}

void TExportPromotion::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesPromotions();
    // The typed columns must exist before Lier can attach the members to them by name.
    c.DeclarerExport(*this);
    const TParametresConfiguration* config = Configuration(FXiBase);
    // Without a configuration the student columns are offered, whereas the curriculum columns
    // below need one that enables them. When a group is left out its pointers stay null, which is
    // why RemplirLigne tests them.
    const bool eleves = !config || config->GestionParEleves();
    c.Lier(*this, u"NUMERO", FNumero, u"EFF_SAISI", FEffSaisi, u"NB_ENS", FNbEns, u"MHJ", FMHJ, u"MHH", FMHH,
           u"CALENDRIER", FCalendrier);
    // The promotion's root: its members are the promotion's own columns.
    FPromotion = AjouterChamp(std::make_unique<TChampExportPromotions>(u"Promotion"_qs));
    FPromotion->SetNomPromoComplet(true);
    FLibLong = c.Exporter<TChampExportLibelleClasseOV>(*this, u"LIBLONG", false, FXiBase);
    if (eleves) FEffCalc = c.Exporter<TChampExportInteger>(*this, u"EFF_CALC", false);
    // The occupations stay empty: the engine computes none.
    for (const char16_t* nom : {u"AN_TAUX", u"AN_DUREE", u"AN_VOL"})
        c.Exporter<TChampExportOccAnnuelleOV>(*this, nom, false);
    for (const char16_t* nom : {u"PER_TAUX", u"PER_DUREE", u"PER_VOL"})
        c.Exporter<TChampExportOccPeriodeOV>(*this, nom, false);
    if (eleves) FIdEleve = c.Exporter<TChampExportListeSimple>(*this, u"ID_ELEVE", false);
    FFamilles =
        c.Exporter<TChampExportFamillesOV>(*this, u"FAMILLES", TypeGenreFamilles::GF_Classes, true, FXiBase);
    if (config && config->ModulesEtCursusActives()) {
        FCodeCursus = c.Exporter<TChampExportCursusOV>(*this, u"CODECURSUS", false, FXiBase);
        FNomCursus = c.Exporter<TChampExportCursusOV>(*this, u"NOMCURSUS", false, FXiBase);
        FCalCursus = c.Exporter<TChampExportCursusOV>(*this, u"CALCURSUS", false, FXiBase);
    }
}

// Resets the whole state of the walk, so that one object can export several times. The relation
// numbers are listed once here and read back later as existing records, so relations must not be
// deleted while the export runs.
void TExportPromotion::InitialiserExport(TCibleExport&) {
    // The locale mode is static, hence shared by all import and export fields and not limited to
    // this export.
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FCptData = 0;
    FCptSsLigne = 1;
    FNbLignes = 1;
    FPartition = 0;
    FCptPartition = 0;
    FCptTDOption = 1;
    // A zero FRessource tells the first ProchainTupleExport call that there is no current resource
    // whose families could need another line.
    FRessource = FClasse = 0;
    FRang = 0;
    // An automatic export walks every entry in the order it starts in, so that it covers
    // every visible entry whatever its extraction, rather than switching to the
    // visible-and-extracted order after its first line.
    FRelations = RelationsPourExport(*FXiBase, TGenre::Classe, SurExportAutomatique());
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FRelations.size()));
        FProgression->SetValeur(0);
    }
}

// Counts the family ranks in which the resource has at least one value. With three families and
// values in the first and third, the result is 2.
int NombreLignesFamilles(TChampExportFamillesOV& AFamilles, uint32_t ARessource) {
    int n = 0;
    const int familles = AFamilles.InitialiserNombreFamille();
    for (int rang = 1; rang <= familles; ++rang)
        n += AFamilles.GetValeurParRang(ARessource, rang).Count() > 0;
    // A resource without any family still needs its own line.
    return std::max(n, 1);
}

// Used for the follow-up lines of a resource, which repeat nothing but the families. The number is
// spared because the caller sets it just afterwards.
void TExportPromotion::ViderSaufNumeroEtFamilles() {
    TListeChampsImportExport champs;
    for (const auto& c : FChamps)
        if (c.get() != FNumero && c.get() != FFamilles) champs.push_back(c.get());
    Vider(champs);
}

// Each call produces one line: either a further family line of the current resource, or the first
// line of the next resource found in FRelations. False means that the export is over.
bool TExportPromotion::ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) {
    TOptionsFormatImportExport& format = *ACible.GetOptionsFormat();
    const bool uneParLigne = format.FOptionListe == tfelUneParLigne;
    if (FRessource != 0 && uneParLigne && ++FCptSsLigne <= FNbLignes) {
        ViderSaufNumeroEtFamilles();
        FNumero->FVal = Numero(FCptData, FCptPartition, FCptTDOption, FCptSsLigne);
        return true;
    }
    FCptSsLigne = 1;
    auto& relations = *FXiBase->ObjetRequis<TXiRelationRessources>();
    auto& ressources = *FXiBase->ObjetRequis<TXiRessource>();
    uint32_t ressource = 0;
    while (ressource == 0) {
        if (FRang >= FRelations.size()) return false;
        const TypeRelationRessources& e = *relations.GetPointeurArticleExistant(FRelations[FRang]);
        const TypeRessource* r = ressources.GetPointeurArticle(e.NumeroRessource2, TModeArticleAbsent::Nul);
        const bool genre = r && EstGenrePromotion(r->Genre);
        // A missing resource or one of another genre ends the export rather than being skipped.
        if (!genre) return false;
        if (!e.EstVisualisable || (!SurExportAutomatique() && !e.EstExtrait)) {
            // Hidden entries come first in the manual order, so there one ends the walk;
            // the automatic walk passes over it to reach the others.
            if (!SurExportAutomatique()) return false;
            ++FRang;
            continue;
        }
        // FClasse is the class whose parts are being written. Later entries are compared with it
        // to tell whether they belong to it.
        if (r->Genre == TGenre::Classe) {
            ressource = e.NumeroRessource2;
            FClasse = ressource;
            ++FRang;
        } else if (e.NumeroRessource1 != FClasse) {
            // A degree group whose own entry is missing (a base written without it) still
            // opens its parts' lines; the part comes at the next call.
            ressource = FClasse = e.NumeroRessource1;
        } else {
            ressource = e.NumeroRessource2;
            ++FRang;
        }
        // Counters restart under each class. If the third class has two parts in one partition and
        // one in another, its lines are numbered 3, 3.1.1, 3.1.2 and 3.2.1.
        if (ressource == FClasse) {
            ++FCptData;
            FCptTDOption = FCptPartition = 0;
            FPartition = 0;
        } else {
            const uint32_t partition =
                FXiBase->ObjetRequis<TXiRelationRessourcePartition>()->GetPartitionDeRessource(ressource);
            // A new partition is recognised only by a change from the previous part, so the
            // numbering relies on the parts of one partition following one another in the
            // relations.
            if (partition != FPartition) {
                FCptTDOption = 0;
                ++FCptPartition;
                FPartition = partition;
            }
            ++FCptTDOption;
        }
    }
    // Kept for the next call, which uses it with FNbLignes to decide whether family lines remain.
    FRessource = ressource;
    FNbLignes = uneParLigne ? NombreLignesFamilles(*FFamilles, ressource) : 1;
    RemplirLigne(ressource, ACible, ACorresp);
    // In one-per-line mode even a single line carries its sub-number, "3.001" for instance; 0
    // leaves the suffix out.
    FNumero->FVal = Numero(FCptData, FCptPartition, FCptTDOption, uneParLigne ? 1 : 0);
    return true;
}

// Fills every column except the number, which the caller owns. The calculated headcount, the
// teacher count and the student identifiers are worked out only when their column is part of the
// export, because they have to go through other tables.
void TExportPromotion::RemplirLigne(uint32_t ARessource, TCibleExport& ACible,
                                    TCorrespondanceExport& ACorresp) {
    const TypeRessource& r = *FXiBase->ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(ARessource);
    FPromotion->SetUneValeur(FXiBase, ARessource);
    FLibLong->SetValeur(ARessource);
    FEffSaisi->FVal = r.EffectifSaisi;
    if (FEffCalc && ACorresp.ConcerneChamp(FEffCalc))
        FEffCalc->FVal = int(TCacheEffectifCalcule::Get(ARessource, cDomainePlein));
    if (ACorresp.ConcerneChamp(FNbEns)) FNbEns->FVal = NombreEnseignants(*FXiBase, ARessource);
    // The stored maximum is signed and the field takes an unsigned number of places. Without the
    // clamp, -1 would become 4294967295.
    FMHJ->SetEnNombreDePlaces(uint32_t(std::max(r.MaxHeuresJour, 0)));
    FMHH->SetEnNombreDePlaces(uint32_t(std::max(r.MaxHeuresHebdo, 0)));
    if (FIdEleve && ACorresp.ConcerneChamp(FIdEleve))
        FIdEleve->FVal = IdentifiantsElevesDeRessource(*FXiBase, ARessource);
    FFamilles->SetValeur(*ACible.GetOptionsFormat(), ARessource, -1);
    const TypeCalendrier* calendrier = nullptr;
    // Both a resource without a calendar and a calendar number that is not found give an empty
    // cell.
    FCalendrier->FVal = r.NumeroCalendrier && FXiBase->ObjetRequis<TXiCalendrier>()->TrouverPointeurArticle(
                                                  r.NumeroCalendrier, calendrier)
                            ? calendrier->Libelle
                            : QString();
    // The three curriculum fields are created together, so testing the first one covers them all.
    if (FCodeCursus) {
        FCodeCursus->SetValeurCode(ARessource);
        FNomCursus->SetValeurNom(ARessource);
        FCalCursus->SetValeurPeriode(ARessource);
    }
}

TypeListeString TExportPromotion::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

const std::vector<TypeViewImportExportPRS>& TImportPromotion::ListeViewChamps() {
    return ColonnesPromotions().Lignes();
}

void TImportPromotion::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesPromotions();
    // The raw pointers are taken before the fields are moved into the composite. The composite
    // then owns them, and the pointers stay valid because the objects themselves do not move.
    auto id = c.ImporterAvecLargeur<TChampImportString>(u"ID_EXT", false);
    auto nom = c.ImporterAvecLargeur<TChampImportDiplomeOV>(u"NOM", false);
    FIdent = id.get();
    FNomPromo = nom.get();
    // The key as a whole is required while each of its two columns is optional, as a line may
    // identify its resource by either one.
    AjouterChamp(CompositeImport(u"CLE"_qs, true, std::move(id), std::move(nom)));
    c.DeclarerImport(*this);
    c.Lier(*this, u"NEW_ID", FNewId, u"LIBLONG", FLibLong, u"CALENDRIER", FCalend);
    FCodePromo = c.AjouterImportAvecLargeur<TChampImportDiplomeOV>(*this, u"CODE", false);
    FFamille = c.AjouterImport<TChampImportFamillesOV>(*this, u"FAMILLES", false,
                                                       TypeGenreFamilles::GF_Classes, FXiBase);
    FEffectif = c.AjouterImport<TChampImportInteger>(*this, u"EFF_SAISI", false, 0, 99999, 0);
    FMHJ = c.AjouterImport<TChampImportDureeOV>(*this, u"MHJ", false, FXiBase);
    FMHH = c.AjouterImport<TChampImportDureeOV>(*this, u"MHH", false, FXiBase);
    // The limits come from the time grid of the base, one day for FMHJ and one week for FMHH, so
    // they can be set only when there is a base.
    if (FXiBase)
        if (const TParametresTemps* t = FXiBase->ObjetRequis<TParametresTemps>()) {
            FMHJ->SetMaxEnNombreDePlaces(t->PlacesParJour());
            FMHH->SetMaxEnNombreDePlaces(t->NombrePlacesSemaine());
        }
    const TParametresConfiguration* config = Configuration(FXiBase);
    if (config && config->ModulesEtCursusActives()) {
        // A line may name several curricula: the lists take more than one column's width.
        auto code = c.Importer<TChampImportListe>(u"CODECURSUS", false, 255);
        // Within the group only the name is required; codes and periods are matched to the names
        // by position in AffecterCursus.
        auto nomCursus = c.Importer<TChampImportListe>(u"NOMCURSUS", true, 255);
        auto periode = c.Importer<TChampImportListe>(u"CALCURSUS", false, 255);
        FCursusCod = code.get();
        FCursusNom = nomCursus.get();
        FCursusPer = periode.get();
        AjouterChamp(
            CompositeImport(u"CURSUS"_qs, false, std::move(code), std::move(nomCursus), std::move(periode)));
    }
}

// Order of resolution: by identifier, then by name if the identifier is absent or unknown, with
// creation as the last resort. A line with no usable name therefore succeeds only if its
// identifier is already known.
bool TImportPromotion::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    if (FEnSimulation) return true;
    const QString id = Valeur(FIdent, ACorresp);
    const bool avecNom = Renseigne(FNomPromo, ACorresp);
    TChampImportDiplomeOV* code = Renseigne(FCodePromo, ACorresp) ? FCodePromo : nullptr;
    uint32_t ressource = 0;
    if (!id.isEmpty()) {
        TypeRessource r;
        ressource = FRecherche->ChercherPromotionParIdentifiant(id, r);
        if (ressource && avecNom) {
            QString nom, codeDonne;
            NomCodePourGenre(*FNomPromo, code, r.Genre, nom, codeDonne);
            // The line is refused only if both name and code differ from the resource found. If
            // one of them matches, the other is taken as a correction: for a resource named A with
            // code X, a line with B and X renames it, while B and Y is rejected. The test guards
            // against an identifier that points to another promotion.
            if (nom != r.Nom && codeDonne != r.Code) return false;
        }
        if (!ressource && !avecNom) return false;
    }
    TypeCreationsPromotion crees;
    if (!ressource) {
        if (!avecNom) return false;
        ressource = TrouverOuCreerPromotionOuPartie(*FXiBase, *FRecherche, *FNomPromo, code, crees);
        if (!ressource) return false;
        // The creation is recorded before the update, so it stays counted even if MettreAJour then
        // fails.
        const QString entite = EntiteCreee(crees, FNomPromo->Genre());
        if (!entite.isEmpty()) AjouterCreationEntite(entite, true);
    }
    // A resource that has just been created goes through here as well, since creation gave it only
    // its names and codes.
    bool modifie = false;
    if (!MettreAJour(ressource, ACorresp, modifie)) return false;
    // A line that found its resource by name and changed it counts too, so that the
    // report shows every change the run made.
    if (!crees.Classe && !crees.Partition && !crees.Partie && modifie) {
        // The genre is read from the stored resource, because the line may have been matched by
        // identifier without giving a name.
        const TGenre genre = FXiBase->ObjetRequis<TXiRessource>()->GetGenre(ressource);
        AjouterModificationEntite(genre == TGenre::Classe ? u"Diplome"_qs
                                  : genre == TGenre::TD   ? u"TD"_qs
                                                          : u"Option"_qs,
                                  false);
    }
    return true;
}

// Applies the line in steps: identifier, main record, curricula, long label, families. When the
// identifier, record or label is refused it returns false at once, and the steps already done are
// not undone here. AModifie is set to true but never reset, so the caller must initialise it.
bool TImportPromotion::MettreAJour(uint32_t ARessource, const TCorrespondanceImport& ACorresp,
                                   bool& AModifie) {
    TXiRessource& ressources = *FXiBase->ObjetRequis<TXiRessource>();
    // A working copy, so that the comparisons below see the stored values and nothing changes
    // until a service accepts it.
    TypeRessource r = *ressources.GetPointeurArticleExistant(ARessource);
    const QString newId = Valeur(FNewId, ACorresp), id = Valeur(FIdent, ACorresp);
    // A new identifier wins over the key. The key itself is written only to a resource that has
    // none, so a line matched by name never replaces an existing identifier with its key.
    if ((!newId.isEmpty() && newId != r.Identifiant) || (!id.isEmpty() && r.Identifiant.isEmpty())) {
        const QString valeur = newId.isEmpty() ? id : newId;
        if (!AppelerServiceDeLaBase<IServiceRessource>(
                FXiBase, [&](IServiceRessource& s) { s.ModifierIdentifiant(ARessource, valeur); }))
            return false;
        AModifie = true;
        // The copy is read again so that the record later passed to Modifier carries the new
        // identifier and not the old one.
        r = *ressources.GetPointeurArticleExistant(ARessource);
    }
    QString nom, code;
    // With a name, the code is split according to the resource's genre. A code on its own is taken
    // whole, trimmed. Whatever stays empty leaves the stored value alone.
    if (Renseigne(FNomPromo, ACorresp))
        NomCodePourGenre(*FNomPromo, Renseigne(FCodePromo, ACorresp) ? FCodePromo : nullptr, r.Genre, nom,
                         code);
    else if (Renseigne(FCodePromo, ACorresp))
        code = FCodePromo->Val().trimmed();
    // The line's calendar serves the curricula too, whatever the resource holds; one named
    // but not found is the default calendar.
    auto& calendriers = *FXiBase->ObjetRequis<TXiCalendrier>();
    // This flag decides whether the resource's own calendar may change. Without it, the default
    // calendar chosen below goes only to the curricula.
    const bool avecCalendrier = Renseigne(FCalend, ACorresp);
    uint32_t calendrier = avecCalendrier ? CalendrierDeLibelle(*FXiBase, FCalend->Val()) : 0;
    if (calendrier == 0) calendrier = calendriers.GetCalendrierParDefaut();
    const bool avecEffectif = Renseigne(FEffectif, ACorresp);
    const bool avecMHJ = ACorresp.ConcerneChamp(FMHJ), avecMHH = ACorresp.ConcerneChamp(FMHH);
    // The service is called only if at least one given value differs, so importing the same data
    // again does not count as a modification.
    if ((!code.isEmpty() && code != r.Code) || (!nom.isEmpty() && nom != r.Nom) ||
        (avecEffectif && FEffectif->Val() != r.EffectifSaisi) ||
        (avecMHJ && FMHJ->GetEnNombreDePlaces() != r.MaxHeuresJour) ||
        (avecMHH && FMHH->GetEnNombreDePlaces() != r.MaxHeuresHebdo) ||
        (avecCalendrier && calendrier != r.NumeroCalendrier)) {
        if (!code.isEmpty()) r.Code = code;
        if (!nom.isEmpty()) r.Nom = nom;
        if (avecEffectif) r.EffectifSaisi = FEffectif->Val();
        if (avecMHJ) r.MaxHeuresJour = FMHJ->GetEnNombreDePlaces();
        if (avecMHH) r.MaxHeuresHebdo = FMHH->GetEnNombreDePlaces();
        if (avecCalendrier) r.NumeroCalendrier = calendrier;
        if (!AppelerServiceDeLaBase<IServiceRessource>(
                FXiBase, [&](IServiceRessource& s) { s.Modifier(ARessource, r); }))
            return false;
        AModifie = true;
    }
    // FCursusNom is null when curricula are not enabled, so it must be tested first.
    if (FCursusNom && Renseigne(FCursusNom, ACorresp)) AffecterCursus(ARessource, calendrier, ACorresp);
    // The label is not compared with those already there, so a filled cell calls the service and
    // counts as a change each time.
    if (Renseigne(FLibLong, ACorresp)) {
        if (!AppelerServiceDeLaBase<IServiceRessource>(FXiBase, [&](IServiceRessource& s) {
                TNumero<TXiLibelleClasse> libelle;
                s.AjouterLibelleClasse(ARessource, FLibLong->Val(), false, libelle);
            }))
            return false;
        AModifie = true;
    }
    if (Renseigne(FFamille, ACorresp)) FFamille->CreerEtAssocierFamilles(ARessource);
    return true;
}

// Links the curricula named on the line one after the other, keeping the rule that a link over the
// whole calendar (period 0) does not coexist with the curriculum or period being added.
void TImportPromotion::AffecterCursus(uint32_t ARessource, uint32_t ACalendrier,
                                      const TCorrespondanceImport& ACorresp) {
    const TChampImportListe* codes = Renseigne(FCursusCod, ACorresp) ? FCursusCod : nullptr;
    const TChampImportListe* periodes = Renseigne(FCursusPer, ACorresp) ? FCursusPer : nullptr;
    const int n = FCursusNom->NbValeurs();
    // Lists that do not pair with the names: no curriculum for the line.
    if ((codes && codes->NbValeurs() != n) || (periodes && periodes->NbValeurs() != n)) return;
    const TypeCalendrier* calendrier = nullptr;
    FXiBase->ObjetRequis<TXiCalendrier>()->TrouverPointeurArticle(ACalendrier, calendrier);
    auto& liens = *FXiBase->ObjetRequis<TXiRessourceCursus>();
    const auto affecter = [&](uint32_t ACursus, uint32_t APeriode) {
        AppelerServiceDeLaBase<IServiceRessourceCursus>(FXiBase, [&](IServiceRessourceCursus& s) {
            TNumero<TXiRessourceCursus> cree;
            s.AffecterUnCursusALaRessource(ARessource, ACursus, ACalendrier, APeriode, cree);
        });
    };
    const auto toutEnlever = [&] {
        AppelerServiceDeLaBase<IServiceRessourceCursus>(FXiBase, [&](IServiceRessourceCursus& s) {
            s.EnleverTousLesCursusDeLaRessource(ARessource,
                                                TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        });
    };
    for (int i = 0; i < n; ++i) {
        const QString nom = FCursusNom->GetValeur(i);
        // An empty name is skipped without shifting the others, as codes and periods are read at
        // the same index.
        if (nom.isEmpty()) continue;
        bool cree = false;
        const uint32_t cursus =
            FRecherche->TrouverOuCreerCursus(nom, codes ? codes->GetValeur(i) : QString(), cree);
        if (cree) AjouterCreationEntite(u"Cursus"_qs, false);
        if (!cursus) continue;
        // Period 0 stands for the whole calendar, and a label matching the entry at index 2 gives
        // 3. A blank or unknown label stays at 0, so the curriculum is then linked for the whole
        // calendar.
        uint32_t periode = 0;
        if (periodes && !periodes->GetValeur(i).isEmpty() && calendrier)
            for (int p = 0; p < 5 && periode == 0; ++p)
                if (calendrier->LibPeriodes[TypeGenreCalendrier(p)] == periodes->GetValeur(i))
                    periode = uint32_t(p + 1);
        // The links are read again for each curriculum because the previous one may have removed
        // or added some. The first match of each kind is kept, and these pointers are not used
        // once toutEnlever has run.
        const TypeRessourceCursus* toutLeCalendrier = nullptr;
        const TypeRessourceCursus* deCeCursus = nullptr;
        for (const uint32_t l : liens.GetCursusDeRessource(ARessource)) {
            const TypeRessourceCursus* lien = liens.GetPointeurArticleExistant(l);
            if (lien->PeriodeCalendrier == 0 && !toutLeCalendrier) toutLeCalendrier = lien;
            if (lien->NumeroCursus == cursus && !deCeCursus) deCeCursus = lien;
        }
        if (toutLeCalendrier) {
            // Nothing is done if the same curriculum already covers the whole calendar and no
            // period is asked for. Any other request clears all links first. Two names without
            // periods on one line thus leave only the second linked.
            if (periode != 0 || toutLeCalendrier->NumeroCursus != cursus) {
                toutEnlever();
                affecter(cursus, periode);
            }
        } else if (deCeCursus) {
            // Going from one period to the whole calendar removes every link, including those of
            // other curricula. Changing only the period or the calendar calls the service without
            // removing anything first.
            if (periode == 0) {
                toutEnlever();
                affecter(cursus, 0);
            } else if (deCeCursus->PeriodeCalendrier != periode ||
                       deCeCursus->NumeroCalendrier != ACalendrier) {
                affecter(cursus, periode);
            }
        } else {
            affecter(cursus, periode);
        }
    }
}

}  // namespace orv
