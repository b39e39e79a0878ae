/*
 * Exports courses as lines that can be split by family, session and resource, and imports lines
 * that create new courses. The export keeps its position in four counters; each call moves the
 * innermost one that has something left, then refills just the fields that depend on it. The
 * import checks the subject, works out the weeks, finds or makes the teachers, promotions and
 * rooms, creates the course, and then applies the remaining columns to it one by one. A dry run
 * goes no further than the check of the subject.
 */
#include "exchange/tables/ImportExportCours.h"

#include <algorithm>
#include <cmath>

#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ImportExportCalendrier.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/runtime/Format.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/model/AffichagePonderation.h"
#include "placement/model/SupCours.h"
#include "placement/ops/Parcours.h"

namespace orv {

ORV_RESOURCESTRING(ExportCours_RS_Numero, u"N° cours");
ORV_RESOURCESTRING(ExportCours_RS_Duree, u"Durée");
ORV_RESOURCESTRING(ExportCours_RS_Cumul, u"Durée cumul.");
ORV_RESOURCESTRING(ExportCours_RS_DtDebut, u"Date début");
ORV_RESOURCESTRING(ExportCours_RS_DtFin, u"Date fin");
ORV_RESOURCESTRING(ExportCours_RS_Domaine, u"Période - Semaines");
ORV_RESOURCESTRING(ExportCours_RS_Periode, u"Période - Calendrier");
ORV_RESOURCESTRING(ExportCours_RS_NbSeances, u"Nombre de séances");
ORV_RESOURCESTRING(ExportCours_RS_Jour, u"Jour");
ORV_RESOURCESTRING(ExportCours_RS_HrDebut, u"Heure début");
ORV_RESOURCESTRING(ExportCours_RS_HrFin, u"Heure fin");
ORV_RESOURCESTRING(ExportCours_RS_Type, u"Type");
ORV_RESOURCESTRING(ExportCours_RS_Matiere, u"Matière");
ORV_RESOURCESTRING(ExportCours_RS_Code, u"Code");
ORV_RESOURCESTRING(ExportCours_RS_Libelle, u"Libellé");
ORV_RESOURCESTRING(ExportCours_RS_UID, u"UID-Identifiant");
ORV_RESOURCESTRING(ExportCours_RS_Enseignant, u"Enseignant");
ORV_RESOURCESTRING(ExportCours_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportCours_RS_Prenom, u"Prénom");
ORV_RESOURCESTRING(ExportCours_RS_ProfPerso, u"Enseignants - Personnalisé");
ORV_RESOURCESTRING(ExportCours_RS_CAS, u"Identifiant CAS");
ORV_RESOURCESTRING(ExportCours_RS_Etudiant, u"Etudiant");
ORV_RESOURCESTRING(ExportCours_RS_EleveUID, u"Etudiants - UID-Identifiant");
ORV_RESOURCESTRING(ExportCours_RS_ElevePerso, u"Etudiants - Nom et Prénom");
ORV_RESOURCESTRING(ExportCours_RS_Promotion, u"Promotion");
ORV_RESOURCESTRING(ExportCours_RS_DipPerso, u"Promotions - Code & Nom");
ORV_RESOURCESTRING(ExportCours_RS_Salle, u"Salle");
ORV_RESOURCESTRING(ExportCours_RS_Pond, u"Pondération");
ORV_RESOURCESTRING(ExportCours_RS_PondT2, u"Pondération T2");
ORV_RESOURCESTRING(ExportCours_RS_Famille, u"Famille");
ORV_RESOURCESTRING(ExportCours_RS_Proprio, u"Propriétaire");
ORV_RESOURCESTRING(ExportCours_RS_Memo, u"Mémo");
ORV_RESOURCESTRING(ExportCours_RS_EffSaisi, u"Effectif saisi");
ORV_RESOURCESTRING(ExportCours_RS_EffCalc, u"Effectif calculé");
ORV_RESOURCESTRING(ExportCours_RS_Site, u"Site");
ORV_RESOURCESTRING(ExportCours_RS_DateModif, u"Date de dernière modification");
ORV_RESOURCESTRING(ExportCours_RS_NewUID, u"Nouvel UID-Identifiant");
ORV_RESOURCESTRING(ExportCours_RS_AvecAppel, u"Présence obligatoire");
ORV_RESOURCESTRING(ExportCours_RS_Cursus, u"Cursus associés");
ORV_RESOURCESTRING(ImportCours_RS_MatiereAutreLibelle,
                   u"L'Uid de matière existe avec un autre libellé ou un autre code");
ORV_RESOURCESTRING(ImportCours_RS_MatiereSansLibelle, u"Impossible de créer une matière sans son libellé");

namespace {

using TGenre = TypeGenreRessource;

// Shared by export and import. The rows of width 0 are the roots of the subject, teachers,
// students, promotions and rooms, whose columns come from field classes. Labels such as "Code" or
// "Nom" serve several rows, so identifiers, not labels, tell the columns apart.
const TColonnesTable& ColonnesCours() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportCours_RS_Numero, 10, Chaine},
        {u"DUREE", &ExportCours_RS_Duree, 8, Duree},
        {u"CUMUL", &ExportCours_RS_Cumul, 8, Duree},
        {u"DTDEBUT", &ExportCours_RS_DtDebut, 10, Date, Aucun, u"DDEBUT"},
        {u"DTFIN", &ExportCours_RS_DtFin, 10, Date, Aucun, u"DFIN"},
        {u"CAL_DOMAINE", &ExportCours_RS_Domaine, 120, Chaine, Aucun, u"PERIODE"},
        {u"CAL_PERIODE", &ExportCours_RS_Periode, 46, Chaine, Chaine, u"PERIODECAL"},
        {u"NBSEANCES", &ExportCours_RS_NbSeances, 8, Entier, Aucun, u"NBSEM"},
        {u"JOUR", &ExportCours_RS_Jour, 30, Chaine},
        {u"HRDEBUT", &ExportCours_RS_HrDebut, 8, Chaine, Aucun, u"HDEBUT"},
        {u"HRFIN", &ExportCours_RS_HrFin, 8, Chaine, Aucun, u"HFIN"},
        {u"TYPOLOGIE", &ExportCours_RS_Type, 30, Chaine, Chaine, u"TYPE"},
        {u"Matiere", &ExportCours_RS_Matiere, 0},
        {u"MAT_CODE", &ExportCours_RS_Code, 16},
        {u"MAT_NOM", &ExportCours_RS_Libelle, 30},
        {u"MAT_ID", &ExportCours_RS_UID, 80},
        {u"Profs", &ExportCours_RS_Enseignant, 0},
        {u"PROF_CODE", &ExportCours_RS_Code, 255},
        {u"PROF_NOM", &ExportCours_RS_Nom, 255},
        {u"PROF_PRENOM", &ExportCours_RS_Prenom, 255},
        {u"PROF_PERSO", &ExportCours_RS_ProfPerso, 255},
        {u"PROF_CAS", &ExportCours_RS_CAS, 255},
        {u"PROF_ID", &ExportCours_RS_UID, 255},
        {u"Eleves", &ExportCours_RS_Etudiant, 0},
        {u"ELEV_ID", &ExportCours_RS_EleveUID, 255},
        {u"ELEV_PERSO", &ExportCours_RS_ElevePerso, 255},
        {u"Promos", &ExportCours_RS_Promotion, 0},
        {u"DIP_CODE", &ExportCours_RS_Code, 255},
        {u"DIP_NOM", &ExportCours_RS_Nom, 255},
        {u"DIP_ID", &ExportCours_RS_UID, 255},
        {u"DIP_PERSO", &ExportCours_RS_DipPerso, 255},
        {u"Salles", &ExportCours_RS_Salle, 0},
        {u"SAL_CODE", &ExportCours_RS_Code, 255},
        {u"SAL_NOM", &ExportCours_RS_Nom, 255},
        {u"SAL_ID", &ExportCours_RS_UID, 255},
        {u"POND", &ExportCours_RS_Pond, 8, Chaine},
        {u"PONDT2", &ExportCours_RS_PondT2, 8},
        {u"Famille", &ExportCours_RS_Famille, 255, Aucun, Aucun, u"FAMILLE"},
        {u"PROPRIO", &ExportCours_RS_Proprio, 30, Chaine, Aucun, u"PROP"},
        {u"MEMO", &ExportCours_RS_Memo, 255, Chaine, Chaine},
        {u"EFFSAISI", &ExportCours_RS_EffSaisi, 8, Entier},
        {u"EFFCALC", &ExportCours_RS_EffCalc, 8, Entier, Aucun, u"EFFCALCU"},
        {u"SITE", &ExportCours_RS_Site, 30, Aucun, Chaine},
        {u"DATE_MODIF", &ExportCours_RS_DateModif, 10, Date},
        {u"ID_EXT", &ExportCours_RS_UID, 80},
        {u"NEW_ID", &ExportCours_RS_NewUID, 80},
        {u"AVECAPPEL", &ExportCours_RS_AvecAppel, 8, Booleen, Booleen, u"PRES_OBLIG"},
        {u"CURSUS", &ExportCours_RS_Cursus, 255},
    };
    return c;
}

// Three states count as placed. The choice between a course's actual weeks and its potential ones
// rests on this test, and so does the filter on days.
bool EstPlace(TypeEtatCours AEtat) {
    return AEtat == Impose || AEtat == TjsPose || AEtat == Pose;
}

// A weighting that is no longer in the base gives an empty text.
QString TextePonderationCours(TBaseXiOV& ABase, uint32_t APonderation) {
    QString t;
    if (const TypePonderation* p =
            ABase.ObjetRequis<TXiPonderation>()->GetPointeurArticle(APonderation, TModeArticleAbsent::Nul))
        TextePonderation(*p, 0, t);
    return t;
}

// An hour label with its blanks as zeros: " 8h00" reads 08h00.
QString Horaire(const TParametresLibelleHeure& ALibelles, TypePositionPlage APosition, int32_t APlace) {
    QString h = ALibelles.GetHoraire(APosition, APlace);
    h.replace(u' ', u'0');
    return h;
}

}  // namespace

QString TexteSemainesCours(TypeDomaine ASemaines) {
    return TMethodesDomaine::ToStrDomaine(ASemaines, false, 0);
}

QString NumeroLigneCours(int ACours, int AFamille, int ASeance, int ARessource, bool AParFamille,
                         bool AParSeance, bool AParRessource) {
    QString n = QString::number(ACours);
    if (AParFamille) n += u'.' + QString::number(AFamille).rightJustified(3, u'0');
    if (AParSeance) n += u'.' + QString::number(ASeance).rightJustified(2, u'0');
    if (AParRessource) n += u'.' + QString::number(ARessource);
    return n;
}

// --- Export ---

TExportCours::TExportCours(TBaseXiOV* ABase) : TExportOV(ABase) {}
TExportCours::~TExportCours() = default;

TListeViewImportExportChamps TExportCours::ConstruireListeViewChamps(bool) {
    TListeViewImportExportChamps l = ColonnesCours().Vue();
    // Each call takes the list given by the one before and treats another root, so the result must
    // be passed along; going back to the table's own rows would lose the earlier replacements.
    l = TChampExportMatieres::RemplacerRacineListeViewChamps(u"Matiere"_qs, u"_MAT"_qs, l);
    l = TChampExportEnseignants::RemplacerRacineListeViewChamps(u"Profs"_qs, l);
    l = TChampExportPromotions::RemplacerRacineListeViewChamps(u"Promos"_qs, l);
    l = TChampExportSalles::RemplacerRacineListeViewChamps(u"Salles"_qs, l);
    return TChampExportRessources::RemplacerRacineListeViewChamps(u"Eleves"_qs, u"_ELE"_qs, l);
}

void TExportCours::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesCours();
    c.DeclarerExport(*this);
    // Fields may be declared without a base. The configuration and the sites are then null, and
    // the fields that depend on them are left out.
    const TParametresConfiguration* config = FXiBase ? FXiBase->Objet<TParametresConfiguration>() : nullptr;
    const TParametresSite* sites = FXiBase ? FXiBase->Objet<TParametresSite>() : nullptr;
    c.Lier(*this, u"NUMERO", FNumero, u"DUREE", FDuree, u"CUMUL", FCumul, u"DTDEBUT", FDtDebut, u"DTFIN",
           FDtFin, u"CAL_DOMAINE", FDomaine, u"CAL_PERIODE", FPeriode, u"NBSEANCES", FNbSeances, u"JOUR",
           FJour, u"HRDEBUT", FHrDebut, u"HRFIN", FHrFin, u"TYPOLOGIE", FTypologie, u"POND", FPond,
           u"PROPRIO", FProprio, u"MEMO", FMemo, u"EFFSAISI", FEffSaisi, u"EFFCALC", FEffCalc, u"DATE_MODIF",
           FDateModif, u"AVECAPPEL", FAvecAppel);
    // The roots of the subject's, teachers', students', promotions' and rooms' own columns.
    FMatiere = AjouterChamp(std::make_unique<TChampExportMatieres>(u"Matiere"_qs));
    FProfs = AjouterChamp(std::make_unique<TChampExportEnseignants>(u"Profs"_qs));
    // Without management by students this pointer stays null, as do those of the T2 weighting and
    // the site when they are not in use. The code that fills the lines must test them first,
    // directly or through Exporte.
    FEleves = nullptr;
    if (config && config->GestionParEleves())
        FEleves = AjouterChamp(std::make_unique<TChampExportEtudiants>(
            u"Eleves"_qs,
            TypeSetChampsRessources{TypeChampsRessource::tresNomParamListe, TypeChampsRessource::tresUID},
            u"_ELE"_qs));
    FPromos = AjouterChamp(std::make_unique<TChampExportPromotions>(u"Promos"_qs));
    FSalles = AjouterChamp(std::make_unique<TChampExportSalles>(u"Salles"_qs));
    // Columns of the third-party export only: no row of the dialogs shows them.
    FXtDipCode = AjouterChamp(
        std::make_unique<TChampExportRessourcesCoursOV>(u"XT_DIP_CODE"_qs, u"CODEPROMXT"_qs, false, FXiBase));
    // Marks the field for the third-party export, which also reads the promotion codes kept apart
    // from the ordinary promotion columns.
    FXtDipCode->SetExportTiers(true);
    FXtTdOptCode = AjouterChamp(std::make_unique<TChampExportRessourcesCoursOV>(
        u"XT_TDOPT_CODE"_qs, u"CODETDOPXT"_qs, false, FXiBase));
    FCursus = c.Exporter<TChampExportCursusCoursOV>(*this, u"CURSUS", false, FXiBase);
    FPondT2 =
        config && config->ActivationCFA() ? c.Exporter<TChampExportString>(*this, u"PONDT2", false) : nullptr;
    FSite = sites && sites->EstActive() ? c.Exporter<TChampExportSiteOV>(*this, u"SITE", false, FXiBase)
                                        : nullptr;
    FFamille =
        c.Exporter<TChampExportFamillesOV>(*this, u"Famille", TypeGenreFamilles::GF_Cours, true, FXiBase);
}

// A placed course is written with the weeks it is set on, any other with the weeks it could take.
TypeDomaine TExportCours::DomaineDuCours(const TypeCours& ACours) {
    return EstPlace(ACours.Etat) ? ACours.DomaineCours : ACours.DomainePotentiel;
}

// Sets the starting state for ProchainTupleExport: the courses to write, the options in force, the
// calendars' periods as ready-made texts, and the counters. Nothing is filled yet, as the fields
// to write are known only from the correspondence passed with the first line.
void TExportCours::InitialiserExport(TCibleExport& ACible) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    // Zero means that no course has begun, and ProchainTupleExport uses it to recognise the first
    // call. The other counters start at 1 because a course's first line is at once its first
    // family, session and resource line.
    FCptData = 0;
    FCptFamLigne = FCptSsLigne = FCptSeances = 1;
    FDomaineRef = cDomainePlein;
    FListeCours.clear();
    auto& cours = *FXiBase->ObjetRequis<TXiCours>();
    for (const uint32_t n : cours.ListeNumeros()) {
        const TypeCours& c = *cours.GetPointeurArticleExistant(n);
        // A parent is never written: its children are, each on its own lines.
        if (c.ParenteCours == TypeParenteCours::CoursPere) continue;
        // A course without any week meets the reference set nowhere and is therefore left out of
        // the list.
        if (!(DomaineDuCours(c) * FDomaineRef).EstVide()) FListeCours.push_back(n);
    }
    // The target may carry options of another kind, or none: the cast then gives null and the
    // options tested through it count as off.
    const auto* options = dynamic_cast<const TOptionsFormatExportOV*>(ACible.GetOptionsFormat());
    FDeployer = options && options->FDeployerLesRessources;
    FParSeance = options && options->FDetailParSeance;
    for (TChampExportRessources* r :
         {static_cast<TChampExportRessources*>(FProfs), static_cast<TChampExportRessources*>(FPromos),
          static_cast<TChampExportRessources*>(FSalles)}) {
        r->SetUneValeurparLigne(FDeployer);
    }
    FPromos->SetNomPromoComplet(options && options->FNomCompletTDOptions);
    FSalles->SetNomSalleAvecGroupe(options && options->FAvecNomGroupeSalle);
    // Prepared once so that naming a course's period does not read the calendars again for each
    // line. The text has the same "<calendar>period" form that the import splits.
    FPeriodes.clear();
    auto& calendriers = *FXiBase->ObjetRequis<TXiCalendrier>();
    for (const uint32_t n : calendriers.ListeNumeros()) {
        const TypeCalendrier& c = *calendriers.GetPointeurArticleExistant(n);
        for (int p = 0; p < 5; ++p)
            FPeriodes.emplace_back(c.Calendrier[TypeGenreCalendrier(p)],
                                   u'<' + c.Libelle + u'>' + c.LibPeriodes[TypeGenreCalendrier(p)]);
    }
    // Kept between exports and made at the first one; the calculated number of students needs it.
    if (!FParcours) FParcours = std::make_unique<TParcoursPlanning>(*FXiBase);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeCours.size()));
        FProgression->SetValeur(0);
    }
}

// The weeks must be exactly those of a period: a course on 9 of its 10 weeks gets an empty text.
// When several periods have the same weeks, the first in calendar order gives its name.
QString TExportCours::PeriodeDeCalendrier(TypeDomaine ASemaines) const {
    for (const auto& [semaines, texte] : FPeriodes)
        if (semaines == ASemaines) return texte;
    return {};
}

// Loads the state that belongs to the current course: its weeks, the weeks of its resource
// relations, and the weeks the first line covers. It is also called again for the same course when
// a further family line begins, because the session lines have used up its weeks by then.
void TExportCours::PreparerCours(const TOptionsFormatExportOV* AOptions) {
    const TypeCours& c =
        *FXiBase->ObjetRequis<TXiCours>()->GetPointeurArticleExistant(FListeCours[size_t(FCptData - 1)]);
    FDomaineExportCours = DomaineDuCours(c) * FDomaineRef;
    FDomainesRelations.clear();
    // The key's bits stand for positions in the list of relations just emptied, so a key from the
    // previous course would mean something else here.
    FCleRessourcesValide = false;
    TypeEnsembleRessourceExDomaine relations;
    // The relations are asked for over the full set of weeks; RemplirRessources then tests which
    // of them meet the weeks of a line.
    FXiBase->ObjetRequis<TRequetesCours>()->GetRessourcesExSurDomaine(
        FListeCours[size_t(FCptData - 1)], cDomainePlein,
        {TGenre::Professeur, TGenre::Salle, TGenre::Groupe, TGenre::Classe, TGenre::TD, TGenre::Option},
        relations);
    for (int32_t i = 0; i < relations.Count(); ++i) FDomainesRelations.push_back(relations[i].Domaine);
    // The filter on dates does not apply to an automatic export, nor to a course that is not
    // placed, as its day is not settled. A limit of 0 stands for no limit.
    if (!FSurExportAutomatique && AOptions && EstPlace(c.Etat) &&
        (AOptions->FJourDebut > 0 || AOptions->FJourFin > 0)) {
        // Every week whose course date lies outside the days asked for goes, not only the
        // first and the last: a week in between outside them would be written otherwise.
        auto* temps = FXiBase->ObjetRequis<TParametresTemps>();
        const int jour = TRequetesParametresTemps(temps).PlaceDansLaGrilleEnJourOV(c.Place);
        // The loop runs over a separate list of the weeks, so taking weeks out of the set does not
        // disturb it. Both limits are included: with a start on the 10th, a session of the 10th
        // stays and one of the 9th goes.
        for (const int s : FDomaineExportCours.ToDynArray()) {
            const TDateTime d = TJourOV::DateDuJourOVEtDeLaSemaineNumero(jour, s, temps->PremiereDate());
            if ((AOptions->FJourDebut > 0 && AOptions->FJourDebut > d) ||
                (AOptions->FJourFin > 0 && AOptions->FJourFin < d))
                FDomaineExportCours.EnleverSemaine(unsigned(s));
        }
    }
    if (FParSeance) {
        // The sessions are counted before the first week is taken out. For weeks 3, 5 and 8 the
        // count is 3, the first line covers week 3, and weeks 5 and 8 wait for the lines that
        // follow.
        FNbSemainesDuCours = FDomaineExportCours.NombreSemaines();
        FDomaineTraitementExport.Vider();
        // Week 0 means that the set is empty. Such a course still gets one line, with no week to
        // date it.
        if (const uint32_t premiere = FDomaineExportCours.PremiereSemaine()) {
            FDomaineTraitementExport.AjouterSemaine(premiere);
            FDomaineExportCours.EnleverSemaine(premiere);
        }
    } else {
        FDomaineTraitementExport = FDomaineExportCours;
    }
}

// A null pointer counts as not exported, which is how optional fields can be tested without a
// check of their own.
bool TExportCours::Exporte(const TChampImportExport* AChamp) const {
    return AChamp && std::find(FExportes.begin(), FExportes.end(), AChamp) != FExportes.end();
}

// The longest resource list sets how many lines are needed: 2 teachers, 3 promotions and 1 room
// take 3 lines. At least one line is written even without resources. Fields that are not exported
// do not count, since they would add lines with nothing new on them.
int TExportCours::NombreLignesRessources() const {
    int n = 1;
    for (const TChampExportRessources* r : {static_cast<const TChampExportRessources*>(FProfs),
                                            static_cast<const TChampExportRessources*>(FPromos),
                                            static_cast<const TChampExportRessources*>(FSalles)})
        if (Exporte(r)) n = std::max(n, r->FVal);
    for (const TChampExportRessourcesCoursOV* r : {FXtDipCode, FXtTdOptCode})
        if (Exporte(r)) n = std::max(n, r->NombreDeValeurs());
    return n;
}

// Decides what the next line is by trying the levels from the inside out: another resource, then
// another session, another family, and last another course. A level that has run out goes back to
// 1 and hands over to the next one. A course with 2 sessions and 2 teachers, split both ways,
// gives 1.01.1, 1.01.2, 1.02.1 and 1.02.2.
bool TExportCours::ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) {
    const auto* options = dynamic_cast<const TOptionsFormatExportOV*>(ACible.GetOptionsFormat());
    // Both conditions are needed to go through the families: the option for one per line, and a
    // family column that is really written. The options are read without a null test, so the
    // target must have some.
    const bool parFamille =
        ACible.GetOptionsFormat()->FOptionListe == tfelUneParLigne && ACorresp.ConcerneChamp(FFamille);
    bool ligneRessource = false, ligneSeance = false, ligneFamille = false;
    if (FCptData == 0) {
        // Only the fields written are filled: the others cost their look-ups on every line.
        FExportes.clear();
        for (int i = 0; i < GetNbChamps(); ++i)
            if (ACorresp.ConcerneChamp(GetChamp(i))) FExportes.push_back(GetChamp(i));
    }
    // Skipped on the first call, where no course is loaded and the tests below would have nothing
    // to count.
    if (FCptData > 0) {
        if (FDeployer) {
            if (++FCptSsLigne <= NombreLignesRessources())
                ligneRessource = true;
            else
                FCptSsLigne = 1;
        }
        if (!ligneRessource && FParSeance) {
            if (++FCptSeances <= FNbSemainesDuCours) {
                ligneSeance = true;
                // Moves the next week from the weeks still waiting to the line's own set, which so
                // holds one week at a time.
                FDomaineTraitementExport.Vider();
                if (const uint32_t premiere = FDomaineExportCours.PremiereSemaine()) {
                    FDomaineTraitementExport.AjouterSemaine(premiere);
                    FDomaineExportCours.EnleverSemaine(premiere);
                }
            } else {
                FCptSeances = 1;
            }
        }
        if (!ligneRessource && !ligneSeance && parFamille) {
            if (++FCptFamLigne <= FFamille->GetNombreLignes())
                ligneFamille = true;
            else
                FCptFamLigne = 1;
        }
    }
    // Reached for a new course and for a new family of the same one. The counter moves in the
    // first case only, but the course is prepared again in both, which gives the family its full
    // weeks back.
    if (!ligneRessource && !ligneSeance) {
        if (!ligneFamille) ++FCptData;
        if (FCptData > int(FListeCours.size())) return false;
        PreparerCours(options);
    }
    if (ligneFamille) {
        // The resource lines start again for the next family line.
        if (FDeployer) RemplirRessources();
    } else if (!ligneRessource) {
        // A session line asks for just the part that depends on the week. Resource lines do not
        // come here at all: their lists are already loaded.
        RemplirLigne(ACible, !ligneSeance);
        if (FProgression) FProgression->SetValeur(uint32_t(FCptData));
    }
    // Comes after the filling, which has loaded the course's families; the counter runs from 1 and
    // the index from 0.
    if (parFamille) FFamille->SetCurrentFamille(FCptFamLigne - 1);
    // The family part follows the option alone, not the presence of the family column. Without
    // that column the number still shows family 001.
    FNumero->FVal =
        NumeroLigneCours(FCptData, FCptFamLigne, FCptSeances, FCptSsLigne,
                         ACible.GetOptionsFormat()->FOptionListe == tfelUneParLigne, FParSeance, FDeployer);
    return true;
}

// Loads the resources for the weeks of the line, or just rewinds them when they cannot have
// changed. It relies on PreparerCours having listed the relations and on the line's weeks being
// set.
void TExportCours::RemplirRessources() {
    // The resource fields hold what the relations meeting the line's weeks give: when the
    // same relations meet them as on the line before, the values stand and only start again.
    uint64_t cle = 0;
    // The key has one bit for each relation and so holds 64 of them. Beyond that the shortcut is
    // off and the values are read again each time.
    const bool avecCle = FDomainesRelations.size() <= 64;
    // With one relation on weeks 1 to 10 and another on weeks 5 to 20, week 3 gives key 1, and
    // weeks 7 and 8 both give key 3. The line for week 8 therefore reuses what week 7 loaded.
    for (size_t i = 0; avecCle && i < FDomainesRelations.size(); ++i)
        if (!(FDomainesRelations[i] * FDomaineTraitementExport).EstVide()) cle |= uint64_t(1) << i;
    if (avecCle && FCleRessourcesValide && cle == FCleRessources) {
        // The resource lines have moved through these lists, so the sub-fields must go back to
        // their first value before a new series begins.
        for (TChampExportRessources* r :
             {static_cast<TChampExportRessources*>(FProfs), static_cast<TChampExportRessources*>(FPromos),
              static_cast<TChampExportRessources*>(FSalles)})
            for (TChampImportExport* c : r->GetListeSousChamps())
                static_cast<TChampExportListe*>(c)->SetCurrentIndex(0);
        FXtDipCode->SetCurrentIndex(0);
        FXtTdOptCode->SetCurrentIndex(0);
        return;
    }
    FCleRessources = cle;
    // With too many relations the key stays 0, which could match by accident; the flag prevents it
    // from being used.
    FCleRessourcesValide = avecCle;
    const uint32_t n = FListeCours[size_t(FCptData - 1)];
    for (TChampExportRessources* r :
         {static_cast<TChampExportRessources*>(FProfs), static_cast<TChampExportRessources*>(FPromos),
          static_cast<TChampExportRessources*>(FSalles)})
        if (Exporte(r)) r->SetValeursPourLeCours(FXiBase, n, FDomaineTraitementExport);
    // Both third-party fields read the same promotions and differ in the codes they ask for: three
    // kinds here, a single one for the field below.
    if (Exporte(FXtDipCode))
        FXtDipCode->SetValeurs(n, FDomaineTraitementExport, TypeCategorieRessource::CR_Diplomes,
                               {TypeParametreAffichage::PAI_Code, TypeParametreAffichage::PAI_CodeTDOpt,
                                TypeParametreAffichage::PAI_CodeDiplome});
    if (Exporte(FXtTdOptCode))
        FXtTdOptCode->SetValeurs(n, FDomaineTraitementExport, TypeCategorieRessource::CR_Diplomes,
                                 {TypeParametreAffichage::PAI_CodeTDOpt});
}

// Fills a whole line for a new course, or just its week-dependent part when ADuCours is false.
// Values that need a look-up of their own are mostly guarded by Exporte, so columns that nobody
// asked for cost little.
void TExportCours::RemplirLigne(TCibleExport& ACible, bool ADuCours) {
    const uint32_t n = FListeCours[size_t(FCptData - 1)];
    const TypeCours& c = *FXiBase->ObjetRequis<TXiCours>()->GetPointeurArticleExistant(n);
    auto* temps = FXiBase->ObjetRequis<TParametresTemps>();
    // These are the course's own weeks, before any filter on days or split by session. The weeks,
    // the period and the number of sessions thus describe the whole course, even on a line that
    // covers one week.
    const TypeDomaine semaines = DomaineDuCours(c);
    if (!ADuCours) {
        // An occurrence line: the values of the course stand, those of its week change.
        RemplirSemaine(c);
        return;
    }
    // The field takes an unsigned number, in which a negative duration would turn into a huge one,
    // hence the floor at 0.
    FDuree->SetEnNombreDePlaces(uint32_t(std::max(c.Duree, 0)));
    FCumul->SetEnNombreDePlaces(uint32_t(std::max(c.Duree * c.NombreSemaines, 0)));
    FDomaine->FVal = TexteSemainesCours(semaines);
    FPeriode->FVal = Exporte(FPeriode) ? PeriodeDeCalendrier(semaines) : QString();
    FNbSeances->FVal = c.NombreSemaines;
    // A place outside the week's grid means that the course has no position, so its day and hours
    // are emptied rather than left over from the course before.
    if (c.Place >= 0 && c.Place < temps->NombrePlacesSemaine()) {
        const int jour = TRequetesParametresTemps(temps).PlaceDansLaGrilleEnJourOV(c.Place);
        // Kept at 1 or more because it divides the place below.
        const int32_t parJour = std::max<int32_t>(1, temps->PlacesParJour());
        const auto& libelles = *FXiBase->ObjetRequis<TParametresLibelleHeure>();
        FJour->FVal = TJourOV::JourToStr(jour, true, false, true);
        FHrDebut->FVal = Horaire(libelles, H_Debut, c.Place % parJour);
        // The end is the last place the course covers. With 20 places a day, a course at place 45
        // lasting 4 starts at place 5 of its day and ends at place 8. A course running past the
        // day is cut at the last place, here 19.
        FHrFin->FVal =
            Horaire(libelles, H_Fin, std::min<int32_t>(c.Place % parJour + c.Duree - 1, parJour - 1));
    } else {
        FJour->FVal.clear();
        FHrDebut->FVal.clear();
        FHrFin->FVal.clear();
    }
    const TypeTypologieCours* type = FXiBase->ObjetRequis<TXiTypologieCours>()->GetPointeurArticle(
        c.NumeroTypologie, TModeArticleAbsent::Nul);
    FTypologie->FVal = type ? type->Nom : QString();
    // A subject missing from the base is passed as an empty list, which clears the previous
    // course's subject instead of keeping it.
    if (Exporte(FMatiere))
        FMatiere->SetValeurs(FXiBase, FXiBase->ObjetRequis<TXiMatiere>()->GetPointeurArticle(
                                          c.NumeroMatiere, TModeArticleAbsent::Nul)
                                          ? std::vector<uint32_t>{c.NumeroMatiere}
                                          : std::vector<uint32_t>{});
    // Also loads the resources and the dates, so a new course and a new session go through the
    // same code for them.
    RemplirSemaine(c);
    FPond->FVal = c.NumeroPonderation ? TextePonderationCours(*FXiBase, c.NumeroPonderation) : QString();
    // Tested by pointer because the field exists only when the configuration asks for it.
    if (FPondT2)
        FPondT2->FVal =
            c.NumeroPonderationT2 ? TextePonderationCours(*FXiBase, c.NumeroPonderationT2) : QString();
    const TypeCopieUtilisateur* proprio =
        c.Proprietaire ? FXiBase->ObjetRequis<TXiCopieUtilisateur>()->GetPointeurArticle(
                             c.Proprietaire, TModeArticleAbsent::Nul)
                       : nullptr;
    FProprio->FVal = proprio ? proprio->Nom : QString();
    if (Exporte(FMemo)) {
        QString memo = FXiBase->ObjetRequis<TXiCours>()->LireTexteMemoCours(n);
        // A line break would split the exported line, so each becomes a single sign. The
        // two-character break is replaced first; otherwise it would give two signs.
        memo.replace(u"\r\n"_qs, u"§"_qs).replace(u'\n', u'§').replace(u'\r', u'§');
        FMemo->FVal = memo;
    }
    FEffSaisi->FVal = int(c.EffectifCours);
    FDateModif->FVal = c.DateModif;
    FAvecAppel->SetVal(c.AppelOblig);
    if (Exporte(FCursus)) FCursus->SetValeurs(n);
    if (Exporte(FFamille)) FFamille->SetValeur(*ACible.GetOptionsFormat(), n, -1);
}

// Fills what changes with the line's weeks: dates, resources, students, calculated number of
// students and site. The weeks come from FDomaineTraitementExport, which must be set before the
// call.
void TExportCours::RemplirSemaine(const TypeCours& ACours) {
    const uint32_t n = FListeCours[size_t(FCptData - 1)];
    auto* temps = FXiBase->ObjetRequis<TParametresTemps>();
    const int premiere = int(FDomaineTraitementExport.PremiereSemaine()),
              derniere = int(FDomaineTraitementExport.DerniereSemaine());
    const TDateTime premiereDate = temps->PremiereDate();
    // Week 0 stands for an empty set and gives the zero date instead of a day counted from a week
    // that does not exist.
    const auto dateDe = [&](int AJour, int ASemaine) {
        return ASemaine > 0 ? TJourOV::DateDuJourOVEtDeLaSemaineNumero(AJour, ASemaine, premiereDate)
                            : TDateTime(0);
    };
    // A placed course on its day; another from the first to the last working day.
    int debut = cLundi, fin = cLundi;
    if (ACours.Place >= 0 && ACours.Place < temps->NombrePlacesSemaine()) {
        debut = fin = TRequetesParametresTemps(temps).PlaceDansLaGrilleEnJourOV(ACours.Place);
    } else if (const TJoursOuvres* ouvres = temps->JoursOuvres()) {
        debut = ouvres->RecupererLePremierJourOuvre();
        fin = ouvres->RecupererLeDernierJourOuvre();
    }
    // The start uses the first week and the end the last. A course placed on a Tuesday over weeks
    // 3 to 8 runs from the Tuesday of week 3 to that of week 8; with one session per line both
    // fall on the same day.
    FDtDebut->FVal = dateDe(debut, premiere);
    FDtFin->FVal = dateDe(fin, derniere);
    RemplirRessources();
    if (Exporte(FEleves)) FEleves->SetValeursPourLeCours(FXiBase, n, FDomaineTraitementExport);
    if (Exporte(FEffCalc))
        FEffCalc->FVal = int(EffectifCalculeCours(*FParcours, n, FDomaineTraitementExport));
    if (Exporte(FSite)) FSite->SetValeur(n, FDomaineTraitementExport);
}

TypeListeString TExportCours::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

TImportCours::~TImportCours() = default;

const std::vector<TypeViewImportExportPRS>& TImportCours::ListeViewChamps() {
    return ColonnesCours().Lignes();
}

// Gives the heading under which a column belongs, since labels such as "Code" are shared by the
// subject, teacher, promotion and room columns and say too little on their own.
const std::vector<TypeViewImportExportChampCategorie>& TImportCours::Categories() {
    static const std::vector<TypeViewImportExportChampCategorie> c = {
        {u"MAT_CODE"_qs, &ExportCours_RS_Matiere},    {u"MAT_NOM"_qs, &ExportCours_RS_Matiere},
        {u"MAT_ID"_qs, &ExportCours_RS_Matiere},      {u"PROF_CODE"_qs, &ExportCours_RS_Enseignant},
        {u"PROF_NOM"_qs, &ExportCours_RS_Enseignant}, {u"PROF_PRENOM"_qs, &ExportCours_RS_Enseignant},
        {u"PROF_CAS"_qs, &ExportCours_RS_Enseignant}, {u"PROF_ID"_qs, &ExportCours_RS_Enseignant},
        {u"DIP_CODE"_qs, &ExportCours_RS_Promotion},  {u"DIP_NOM"_qs, &ExportCours_RS_Promotion},
        {u"DIP_ID"_qs, &ExportCours_RS_Promotion},    {u"SAL_CODE"_qs, &ExportCours_RS_Salle},
        {u"SAL_NOM"_qs, &ExportCours_RS_Salle},       {u"SAL_ID"_qs, &ExportCours_RS_Salle},
    };
    return c;
}

namespace {

using TListeChamps = std::vector<std::unique_ptr<TChampImportExport>>;

// The composite takes over the fields of the list. Callers that need them later must have kept a
// plain pointer beforehand.
std::unique_ptr<TChampImportExport> Grouper(const char16_t* ANom, bool AObligatoire, TListeChamps AChamps) {
    return TChampImportExport::CreateComposite<TChampImportComposite>(std::move(AChamps),
                                                                      QString::fromUtf16(ANom), AObligatoire);
}

// Built by hand because a braced list would copy its elements, and these owning pointers can only
// be moved. The third field is optional.
TListeChamps Liste(std::unique_ptr<TChampImportExport> a, std::unique_ptr<TChampImportExport> b,
                   std::unique_ptr<TChampImportExport> c = nullptr) {
    TListeChamps l;
    l.push_back(std::move(a));
    l.push_back(std::move(b));
    if (c) l.push_back(std::move(c));
    return l;
}

}  // namespace

// Declares the grouped columns first, as nested composites, then the simple ones of the table, and
// last those needing bounds or the base. The grouping states which combinations a line must
// supply: the subject is mandatory, and so is the group that holds teacher, promotion and room,
// though none of these three is mandatory by itself.
void TImportCours::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesCours();
    // The field of the column, its width from it (large) or not (libre), kept in ARef.
    const auto large = [&](auto*& ARef, const char16_t* ANom) -> std::unique_ptr<TChampImportExport> {
        // The type of the field follows from the member pointer passed in, so the member's
        // declaration decides which class is made. The pointer is kept before ownership moves to
        // the composite, and it stays valid as long as the composite lives.
        auto r = c.ImporterAvecLargeur<std::remove_reference_t<decltype(*ARef)>>(ANom, false);
        ARef = r.get();
        return r;
    };
    const auto libre = [&](auto*& ARef, const char16_t* ANom) -> std::unique_ptr<TChampImportExport> {
        auto r = c.Importer<std::remove_reference_t<decltype(*ARef)>>(ANom, false);
        ARef = r.get();
        return r;
    };
    // The order in which the fields of one list are made is not fixed by the language. It does not
    // matter here, because each call sets a different member.
    AjouterChamp(Grouper(u"COMPMAT", true,
                         Liste(Grouper(u"MATIDOUNOM", true,
                                       Liste(large(FMatiereID, u"MAT_ID"), large(FMatiereNom, u"MAT_NOM"))),
                               large(FMatiereCode, u"MAT_CODE"))));
    AjouterChamp(Grouper(
        u"Ressource", true,
        Liste(Grouper(u"Enseignant", false,
                      Liste(Grouper(u"PROF_IDOUNOM", true,
                                    Liste(large(FProfCAS, u"PROF_CAS"), large(FProfId, u"PROF_ID"),
                                          large(FProfNom, u"PROF_NOM"))),
                            large(FProfCode, u"PROF_CODE"), large(FProfPrenom, u"PROF_PRENOM"))),
              Grouper(u"Diplome", false,
                      Liste(Grouper(u"DIP_IDOUNOM", true,
                                    Liste(large(FDiplomeID, u"DIP_ID"), libre(FDiplomeNom, u"DIP_NOM"))),
                            libre(FDiplomeCode, u"DIP_CODE"))),
              Grouper(u"Salle", false,
                      Liste(Grouper(u"SAL_IDOUNOM", true,
                                    Liste(large(FSalleId, u"SAL_ID"), large(FSalleNom, u"SAL_NOM"))),
                            large(FSalleCode, u"SAL_CODE"))))));
    c.DeclarerImport(*this);
    c.Lier(*this, u"CAL_PERIODE", FPeriode, u"TYPOLOGIE", FType, u"SITE", FSite, u"MEMO", FMemo, u"AVECAPPEL",
           FAvecAppel);
    FFamille = c.AjouterImport<TChampImportFamillesOV>(*this, u"Famille", false, TypeGenreFamilles::GF_Cours,
                                                       FXiBase);
    FDuree = c.AjouterImport<TChampImportDureeOV>(*this, u"DUREE", false, FXiBase);
    // Without a base there is no grid to measure against, and the duration gets no upper limit.
    // With one, a course may last a day at most.
    if (FXiBase)
        if (const TParametresTemps* t = FXiBase->Objet<TParametresTemps>())
            FDuree->SetMaxEnNombreDePlaces(t->PlacesParJour());
    FSemaines = c.AjouterImport<TChampImportDomaineOV>(*this, u"CAL_DOMAINE", false, FXiBase);
    FProprietaire = c.AjouterImport<TChampImportProprietaireOV>(*this, u"PROPRIO", false, FXiBase);
    // The owner's name as the users base holds it, longer than the column shows.
    FProprietaire->SetLongueurMax(32);
    FPonderation = c.AjouterImport<TChampImportPonderationOV>(*this, u"POND", false, 10, 0);
    FPonderationT2 = c.AjouterImport<TChampImportPonderationOV>(*this, u"PONDT2", false, 10, 0);
    FNbSeances = c.AjouterImport<TChampImportInteger>(*this, u"NBSEANCES", false, 0, 999);
    FEffectifSaisi = c.AjouterImport<TChampImportInteger>(*this, u"EFFSAISI", false, 0, 99999);
    FCursus = c.AjouterImportAvecLargeur<TChampImportListe>(*this, u"CURSUS", false);
}

void TImportCours::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    FNbLigneIgnoree = 0;
    // The family field keeps counts of what it creates, read at the end of the import, so it has
    // its own start besides the common one.
    FFamille->InitialiserImport(ACorresp);
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

// Returns the message to show, or null when the line's subject can be used. It changes nothing in
// the base, which is why both the dry run and the real run can call it.
const TResourceString* TImportCours::ControlerMatiere(const TCorrespondanceImport& ACorresp) const {
    const QString id = ValeurRenseignee(FMatiereID, ACorresp);
    // Without an identifier there is nothing that could contradict the base; the name and the code
    // then serve to find or make the subject.
    if (id.isEmpty()) return nullptr;
    const QString nom = ValeurRenseignee(FMatiereNom, ACorresp),
                  code = ValeurRenseignee(FMatiereCode, ACorresp);
    auto& matieres = *FXiBase->ObjetRequis<TXiMatiere>();
    for (const uint32_t n : matieres.ListeNumeros()) {
        const TypeMatiere& m = *matieres.GetPointeurArticleExistant(n);
        // The first subject bearing the identifier decides. Only values given are compared: for a
        // subject stored as "Maths", a line with its identifier and no name passes, while one
        // naming it "Physique" is refused.
        if (m.Identifiant != id) continue;
        return (!nom.isEmpty() && nom != m.Libelle) || (!code.isEmpty() && code != m.CodeMatiere)
                   ? &ImportCours_RS_MatiereAutreLibelle
                   : nullptr;
    }
    // No subject bears the identifier, so one would have to be made, and that takes a name.
    return nom.isEmpty() ? &ImportCours_RS_MatiereSansLibelle : nullptr;
}

// Finds or makes the line's subject; 0 tells the caller to refuse the line. The check is repeated
// here because the real run does not go through the dry run's branch.
uint32_t TImportCours::Matiere(const TCorrespondanceImport& ACorresp) {
    if (ControlerMatiere(ACorresp)) return 0;
    const QString nom = ValeurRenseignee(FMatiereNom, ACorresp),
                  code = ValeurRenseignee(FMatiereCode, ACorresp),
                  id = ValeurRenseignee(FMatiereID, ACorresp);
    bool cree = false;
    uint32_t m = 0;
    // Three ways to the subject: by name and code, by identifier alone, or by all three values.
    // The second never creates anything, and the other two may.
    if (id.isEmpty()) {
        m = FRecherche->TrouverOuCreerMatiere(nom, code, cree);
    } else if (nom.isEmpty()) {
        // The identifier alone designates the subject that bears it (the check above found one).
        auto& matieres = *FXiBase->ObjetRequis<TXiMatiere>();
        for (const uint32_t n : matieres.ListeNumeros())
            if (matieres.GetPointeurArticleExistant(n)->Identifiant == id) m = n;
    } else {
        m = FRecherche->TrouverOuCreerMatiereParIdentifiant(nom, code, id, cree);
    }
    if (cree) AjouterCreationEntite(u"Matiere"_qs, true);
    return m;
}

// Never gives an empty set: whatever cannot be read as weeks becomes the full year, so a course
// always has weeks to be created on.
TypeDomaine TImportCours::SemainesDeLaLigne(const TCorrespondanceImport& ACorresp) const {
    if (ChampRenseigne(FPeriode, ACorresp)) {
        // The named period wins over the weeks; an unknown one gives the whole year.
        QString calendrier, periode;
        TypeDomaine d;
        // The three tests share one outcome: a text without the expected form, an unknown calendar
        // or period, and a period without weeks all lead to the full year. The weeks column is not
        // consulted in these cases.
        if (DecouperPeriodeDeCalendrier(FPeriode->Val(), calendrier, periode) &&
            DomaineDePeriodeDeCalendrier(*FXiBase, calendrier, periode, d) && !d.EstVide())
            return d;
        return cDomainePlein;
    }
    if (ChampRenseigne(FSemaines, ACorresp)) {
        const TypeDomaine d = FSemaines->GetDomaine();
        return d.EstVide() ? cDomainePlein : d;
    }
    return cDomainePlein;
}

// The handler is not used here. A dry run reports a bad subject by an exception carrying the
// message and the identifier, while the real run simply refuses the line by returning false.
bool TImportCours::ValiderTuple(int, TCorrespondanceImport& ACorresp, const TypeHandlerImportExport&) {
    if (FEnSimulation) {
        if (const TResourceString* message = ControlerMatiere(ACorresp))
            throw EExceptionImportStatut(SEI_PasDeSolution, LoadResString(*message),
                                         ValeurRenseignee(FMatiereID, ACorresp));
        return true;
    }
    const uint32_t matiere = Matiere(ACorresp);
    if (matiere == 0) return false;
    const TypeDomaine semaines = SemainesDeLaLigne(ACorresp);
    const int nbSemaines = semaines.NombreSemaines();
    // Without its column the number of sessions equals the number of weeks, which leads to a fixed
    // course below.
    const int seances = ChampRenseigne(FNbSeances, ACorresp) ? FNbSeances->Val() : nbSemaines;
    TypeRessourcesEtSemaines ressources;
    // The resources are gathered before the course because its creation takes them along. A list
    // that is left out for a mismatch does not refuse the line: the course is made without those
    // resources.
    AjouterProfesseurs(ACorresp, semaines, ressources);
    AjouterPromotions(ACorresp, semaines, ressources);
    AjouterSalles(ACorresp, semaines, ressources);
    // The default type's duration applies unless the line gives one, in places of the grid like
    // the column's value.
    int32_t duree = FXiBase->ObjetRequis<TXiTypologieCours>()->DureeTypologieParDefaut();
    if (ChampRenseigne(FDuree, ACorresp)) duree = FDuree->GetEnNombreDePlaces();
    const TContexteAppel& appel = ContexteEnCours();
    uint32_t cours = 0;
    // As many sessions as weeks make a fixed course, anything else a variable one. For 10 weeks,
    // 10 sessions give the first kind and 4 the second; 12 also give the second, with the two
    // flags set because there are more sessions than weeks.
    const bool cree =
        seances == nbSemaines
            ? CreerCoursFixeParService(appel, matiere, duree, ressources, false, semaines, cours)
            : CreerCoursMobileParService(appel, matiere, duree, ressources, nbSemaines < seances, semaines,
                                         seances, nbSemaines < seances, cours);
    if (!cree) return false;
    AjouterCreationEntite(u"Cours"_qs, true);
    AppliquerColonnes(cours, semaines, ACorresp);
    return true;
}

// Applies the columns that the creation does not take. Several services return a course number,
// which replaces ACours, so the steps after them act on the course that bears the change; a call
// whose result were dropped would leave the next ones on the old number.
void TImportCours::AppliquerColonnes(uint32_t ACours, TypeDomaine ASemaines,
                                     const TCorrespondanceImport& ACorresp) {
    const TContexteAppel& appel = ContexteEnCours();
    bool cree = false;
    // Each change is its own call: a refused one leaves the others and the line.
    if (ChampRenseigne(FFamille, ACorresp)) FFamille->CreerEtAssocierFamilles(ACours);
    if (ChampRenseigne(FType, ACorresp)) {
        const uint32_t t = FRecherche->TrouverOuCreerTypologieCours(FType->Val(), cree);
        if (cree) AjouterCreationEntite(u"TypologieCours"_qs, false);
        // A number of 0 means that the type could be neither found nor made, and the course keeps
        // the one it has. The weightings and the site follow the same rule.
        if (t) ACours = ModifierTypologieParService(appel, ACours, t, ASemaines);
    }
    if (ChampRenseigne(FPonderation, ACorresp)) {
        const uint32_t p = FRecherche->TrouverOuCreerPonderation(FPonderation->Val(), cree);
        if (cree) AjouterCreationEntite(u"Ponderation"_qs, false);
        if (p) ACours = ModifierPonderationParService(appel, ACours, p, ASemaines);
    }
    if (ChampRenseigne(FPonderationT2, ACorresp)) {
        const uint32_t p = FRecherche->TrouverOuCreerPonderation(FPonderationT2->Val(), cree);
        if (cree) AjouterCreationEntite(u"Ponderation"_qs, false);
        if (p)
            AppelerServiceDeLaBase<IServiceCours>(FXiBase, [&](IServiceCours& s) {
                TTableauNumeros<TXiCours> resultat;
                // The service works on lists, so the course goes in as a list of one. An empty
                // result keeps the current number.
                s.ModifierPonderationT2Tableau({ACours}, p, ASemaines, resultat,
                                               TypeOptionOperationTableau::OOT_ContinuerSiErreur);
                if (!resultat.isEmpty()) ACours = resultat.first();
            });
    }
    // An owner unknown to the base has no user number and is passed over, leaving the course with
    // the owner it got at creation.
    if (ACorresp.ConcerneChamp(FProprietaire) && !FProprietaire->Val().isEmpty() &&
        FProprietaire->RefUser()) {
        // Read again at this point because the steps above may have changed the number. The
        // course's own protection is handed back unchanged, so that only the owner differs.
        const TypeCours* c =
            FXiBase->ObjetRequis<TXiCours>()->GetPointeurArticle(ACours, TModeArticleAbsent::Nul);
        if (c && c->Proprietaire != FProprietaire->RefUser())
            ModifierProtectionParService(appel, ACours, c->Protection, FProprietaire->RefUser());
    }
    // The memo goes to the full set of weeks, unlike the type, the weightings and the site, which
    // are applied to the weeks of the line.
    if (ChampRenseigne(FMemo, ACorresp)) ModifierMemoParService(appel, ACours, FMemo->Val(), cDomainePlein);
    if (ChampRenseigne(FEffectifSaisi, ACorresp))
        ModifierEffectifParService(appel, ACours, uint32_t(FEffectifSaisi->Val()));
    if (ChampRenseigne(FSite, ACorresp)) {
        const uint32_t s = FRecherche->TrouverOuCreerSite(FSite->Val(), cree);
        if (cree) AjouterCreationEntite(u"Site"_qs, false);
        if (s) ACours = ModifierSiteParService(appel, ACours, s, ASemaines);
    }
    // Each value is matched by the exact label. The test for an existing link is part of the
    // match, so a value given twice does not link the same cursus twice, and a label that no
    // cursus bears is passed over without creating one.
    if (ChampRenseigne(FCursus, ACorresp)) {
        auto& cursus = *FXiBase->ObjetRequis<TXiCursus>();
        auto& liens = *FXiBase->ObjetRequis<TXiRelationCoursCursus>();
        for (int i = 0; i < FCursus->NbValeurs(); ++i)
            for (const uint32_t n : cursus.ListeNumeros())
                if (cursus.GetPointeurArticleExistant(n)->Libelle == FCursus->GetValeur(i) &&
                    liens.ChercherRelation(ACours, n) == 0) {
                    AffecterCursusParService(appel, ACours, n);
                    break;
                }
    }
    // Applied as soon as the column is part of the import, even if the line leaves it empty,
    // unlike the columns above that must be filled.
    if (ACorresp.ConcerneChamp(FAvecAppel))
        AppelerServiceDeLaBase<IServiceCours>(
            FXiBase, [&](IServiceCours& s) { s.ModifierAppelOblig(ACours, FAvecAppel->Val()); });
}

// Turns the teacher columns, each a list of values, into resources on the line's weeks. Value i of
// one list goes with value i of the others.
void TImportCours::AjouterProfesseurs(const TCorrespondanceImport& ACorresp, TypeDomaine ASemaines,
                                      TypeRessourcesEtSemaines& ARessources) {
    // Gives null for a column that is absent or empty, so that the code below tests a single
    // thing.
    const auto liste = [&](const TChampImportListe* AChamp) {
        return ChampRenseigne(AChamp, ACorresp) ? AChamp : nullptr;
    };
    const TChampImportListe *cas = liste(FProfCAS), *id = liste(FProfId), *nom = liste(FProfNom),
                            *code = liste(FProfCode), *prenom = liste(FProfPrenom);
    // Lists paired by position must have as many values; otherwise no teacher at all.
    for (const TChampImportListe* autre : {cas, id, code})
        if (autre && nom && autre->NbValeurs() != nom->NbValeurs()) return;
    const auto valeur = [](const TChampImportListe* AListe, int i) {
        return AListe ? AListe->GetValeur(i) : QString();
    };
    // The strongest list given leads the loop: the CAS identifier, then the other identifier, then
    // the name. A line with codes or first names alone adds nobody.
    const TChampImportListe* cle = cas ? cas : id ? id : nom;
    if (!cle) return;
    for (int i = 0; i < cle->NbValeurs(); ++i) {
        bool cree = false, homonyme = false;
        // An identifier, when there is one, decides who the teacher is, and the name, first name
        // and code go along with it. Without one, those three must do.
        const uint32_t p =
            cas || id ? FRecherche->TrouverOuCreerProfesseurParIdentifiant(valeur(cas, i), valeur(id, i),
                                                                           valeur(nom, i), valeur(prenom, i),
                                                                           valeur(code, i), 0, cree, homonyme)
                      : FRecherche->TrouverOuCreerProfesseur(valeur(nom, i), valeur(code, i),
                                                             valeur(prenom, i), 0, cree, homonyme);
        // A teacher made although another has the same name is counted under its own heading.
        if (cree) AjouterCreationEntite(homonyme ? u"ProfHomonyme"_qs : u"Professeur"_qs, false);
        if (p) ARessources.emplace_back(p, ASemaines);
    }
}

// One call can make up to three things: the promotion, a partition of it, and a part of that
// partition. Each is counted under its own name, the last one by its kind.
uint32_t TImportCours::PromotionParNom(TGenre AGenre, const QString& ANom, const QString& ACode,
                                       const QString& APartition, const QString& APartie,
                                       const QString& ACodePartie) {
    TypeCreationsPromotion crees;
    const uint32_t r =
        FRecherche->TrouverOuCreerPromotion(AGenre, ANom, ACode, APartition, APartie, ACodePartie, crees);
    if (crees.Classe) AjouterCreationEntite(u"Diplome"_qs, false);
    if (crees.Partition) AjouterCreationEntite(u"Partition"_qs, false);
    if (crees.Partie) AjouterCreationEntite(AGenre == TGenre::TD ? u"TD"_qs : u"Option"_qs, false);
    return r;
}

// Adds the promotions, groups and parts named on the line. The identifier leads when it is given,
// with the name as a check on what it finds or as a fallback when it finds nothing; otherwise the
// names alone are used.
void TImportCours::AjouterPromotions(const TCorrespondanceImport& ACorresp, TypeDomaine ASemaines,
                                     TypeRessourcesEtSemaines& ARessources) {
    const bool avecId = ChampRenseigne(FDiplomeID, ACorresp), avecNom = ChampRenseigne(FDiplomeNom, ACorresp),
               avecCode = ChampRenseigne(FDiplomeCode, ACorresp);
    // Lists of different lengths cannot be paired, and the whole set of promotions is then left
    // out, not just the values in excess.
    if (avecId && avecNom && FDiplomeID->NbValeurs() != FDiplomeNom->NbValeurs()) return;
    if (avecNom && avecCode && FDiplomeNom->NbValeurs() != FDiplomeCode->NbValeurs()) return;
    auto* requetes = FXiBase->ObjetRequis<TRequetesRessources>();
    const auto parNom = [&](int i) {
        // The kind, group, promotion and part read below are those of the value prepared last, so
        // this call must come first for each i. The codes need the kind as well, and are prepared
        // after it is known.
        FDiplomeNom->PreparerValeurs(i);
        const TGenre genre = FDiplomeNom->Genre();
        QString codeDiplome, codePartie;
        if (avecCode) {
            FDiplomeCode->PreparerValeurCode(i, genre);
            // For a group the code belongs to the group itself, for any other kind to the
            // promotion; a code for the part exists beside it.
            codeDiplome = genre == TGenre::Groupe ? FDiplomeCode->Groupe() : FDiplomeCode->Diplome();
            codePartie = FDiplomeCode->Partie();
        }
        if (genre == TGenre::Groupe) {
            bool cree = false;
            const uint32_t g = FRecherche->TrouverOuCreerGroupe(FDiplomeNom->Groupe(), codeDiplome, cree);
            if (cree) AjouterCreationEntite(u"Groupe"_qs, false);
            const TypeEnsembleCardinal liees = g ? requetes->RessourcesLiees(g) : TypeEnsembleCardinal();
            // An empty group would carry no student: it is left out.
            if (!g || liees.Count() == 0) return;
            ARessources.emplace_back(g, ASemaines);
            // The course receives the group and also the resources linked to it, all on the same
            // weeks.
            for (int k = 0; k < liees.Count(); ++k) ARessources.emplace_back(liees[k], ASemaines);
            return;
        }
        if (const uint32_t r = PromotionParNom(genre, FDiplomeNom->Diplome(), codeDiplome,
                                               FDiplomeNom->Partition(), FDiplomeNom->Partie(), codePartie))
            ARessources.emplace_back(r, ASemaines);
    };
    if (!avecId) {
        if (avecNom)
            for (int i = 0; i < FDiplomeNom->NbValeurs(); ++i) parNom(i);
        return;
    }
    for (int i = 0; i < FDiplomeID->NbValeurs(); ++i) {
        const QString id = FDiplomeID->GetValeur(i);
        TypeRessource r;
        // Tried in this order: group, class, then part of a class. An identifier borne at two
        // levels therefore gives the wider one. The record found comes back in r and serves for
        // the checks below.
        uint32_t n = FRecherche->ChercherGroupeParIdentifiant(id, r);
        if (!n) n = FRecherche->ChercherClasseParIdentifiant(id, r);
        if (!n) n = FRecherche->ChercherTDOuOptionParIdentifiant(id, r);
        if (n) {
            // A resource found by identifier is kept unless the name or the code given contradicts
            // it. On a contradiction the value is dropped, and nothing is made in its place.
            bool pris = true;
            if (avecNom) {
                FDiplomeNom->PreparerValeurs(i);
                // The name to compare depends on the level found: the group's, the promotion's or
                // the part's. The code below follows the same choice.
                const QString attendu = r.Genre == TGenre::Groupe   ? FDiplomeNom->Groupe()
                                        : r.Genre == TGenre::Classe ? FDiplomeNom->Diplome()
                                                                    : FDiplomeNom->Partie();
                pris = r.Nom == attendu;
                if (pris && avecCode) {
                    FDiplomeCode->PreparerValeurCode(i, r.Genre);
                    const QString code = r.Genre == TGenre::Groupe   ? FDiplomeCode->Groupe()
                                         : r.Genre == TGenre::Classe ? FDiplomeCode->Diplome()
                                                                     : FDiplomeCode->Partie();
                    pris = r.Code == code;
                }
                // A group without linked resources is left out, as it is when found by name.
                if (pris && r.Genre == TGenre::Groupe) pris = requetes->RessourcesLiees(n).Count() > 0;
            }
            if (pris) ARessources.emplace_back(n, ASemaines);
        } else if (avecNom) {
            // An identifier unknown to the base is not kept: the resource is found or made from
            // its name, and a line without names adds nothing.
            parNom(i);
        }
    }
}

// Adds the rooms and, where a name carries one, the group each belongs to. As for the promotions,
// lists of different lengths leave out the whole set.
void TImportCours::AjouterSalles(const TCorrespondanceImport& ACorresp, TypeDomaine ASemaines,
                                 TypeRessourcesEtSemaines& ARessources) {
    const bool avecId = ChampRenseigne(FSalleId, ACorresp), avecNom = ChampRenseigne(FSalleNom, ACorresp),
               avecCode = ChampRenseigne(FSalleCode, ACorresp);
    if (avecId && avecNom && FSalleId->NbValeurs() != FSalleNom->NbValeurs()) return;
    if (avecNom && avecCode && FSalleNom->NbValeurs() != FSalleCode->NbValeurs()) return;
    // The identifiers set the number of rooms when they are given, the names otherwise. Codes
    // alone give 0, and so no room.
    const int n = avecId ? FSalleId->NbValeurs() : avecNom ? FSalleNom->NbValeurs() : 0;
    for (int i = 0; i < n; ++i) {
        const QString nom = avecNom ? FSalleNom->GetSalle(i) : QString(),
                      code = avecCode ? FSalleCode->GetSalle(i) : QString();
        bool cree = false;
        const uint32_t s =
            avecId ? FRecherche->TrouverOuCreerSalleParIdentifiant(nom, code, FSalleId->GetValeur(i), cree)
                   : FRecherche->TrouverOuCreerSalle(nom, code, cree);
        if (cree) AjouterCreationEntite(u"Salle"_qs, false);
        // Without a room there is nothing to attach a group to, so the rest is skipped and the
        // next value is tried.
        if (!s) continue;
        ARessources.emplace_back(s, ASemaines);
        // The group comes from the name column only; its code is looked at once a group name
        // exists. A line without names therefore never makes a group.
        const QString groupe = avecNom ? FSalleNom->GetGroupe(i) : QString();
        if (groupe.isEmpty()) continue;
        const QString codeGroupe = avecCode ? FSalleCode->GetGroupe(i) : QString();
        bool groupeCree = false;
        FRecherche->TrouverOuCreerGroupeDeLaSalle(s, groupe, codeGroupe, groupeCree);
        if (groupeCree) AjouterCreationEntite(u"GroupeSalle"_qs, false);
    }
}

// Runs no transfer, since ValiderTuple has already written each line. It adds the families and
// sub-families made along the way, which the family field counted over the whole import.
void TImportCours::ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) {
    if (FFamille->NbCreationFamille() > 0)
        AjouterCreationEntite(u"Famille"_qs, false, FFamille->NbCreationFamille());
    if (FFamille->NbCreationSousFamille() > 0)
        AjouterCreationEntite(u"SousFamille"_qs, false, FFamille->NbCreationSousFamille());
}

}  // namespace orv
