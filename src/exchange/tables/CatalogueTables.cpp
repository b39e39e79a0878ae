/*
 * Keeps one static list of the tables that can be exported or imported and turns it into the table
 * lists of two views. For each entry, the view constructors check the conditions of the base, look
 * up the table's classes by key and declare the tables that pass, with their rows and a factory.
 * The automatic modes go from an enum value to a key, then to a position in the declared list. The
 * rest builds the chosen export target and, for delimited text imports, keeps a .log and an .err
 * trace fed by the error handler.
 */
#include "exchange/tables/CatalogueTables.h"

#include <QBuffer>

#include "exchange/formats/FormatsTexte.h"
#include "exchange/formats/ImportExportDBase.h"
#include "exchange/tables/ImportExportBaseStatutaire.h"
#include "exchange/tables/ImportExportCalendrier.h"
#include "exchange/tables/ImportExportCours.h"
#include "exchange/tables/ImportExportCursus.h"
#include "exchange/tables/ImportExportEleve.h"
#include "exchange/tables/ImportExportFamille.h"
#include "exchange/tables/ImportExportGroupe.h"
#include "exchange/tables/ImportExportLogisticien.h"
#include "exchange/tables/ImportExportMatiere.h"
#include "exchange/tables/ImportExportParent.h"
#include "exchange/tables/ImportExportProfesseur.h"
#include "exchange/tables/ImportExportPromotion.h"
#include "exchange/tables/ImportExportSalle.h"
#include "exchange/tables/ImportExportStage.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "exchange/text/TexteDelimite.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/schema/BaseXiOV.h"
#include "platform/CodePage.h"
#include "platform/Fichiers.h"
#include "platform/FluxFichier.h"

namespace orv {

// The labels are display text only: lookups go through the key of TEntree, so a label can be
// reworded without touching saved choices or the automatic kinds.
ORV_RESOURCESTRING(CatalogueTables_RS_Matieres, u"Matières");
ORV_RESOURCESTRING(CatalogueTables_RS_Cursus, u"Cursus et Modules");
ORV_RESOURCESTRING(CatalogueTables_RS_Enseignants, u"Enseignants");
ORV_RESOURCESTRING(CatalogueTables_RS_Promotions, u"Promotions");
ORV_RESOURCESTRING(CatalogueTables_RS_Etudiants, u"Etudiants");
ORV_RESOURCESTRING(CatalogueTables_RS_Parents, u"Parents");
ORV_RESOURCESTRING(CatalogueTables_RS_Groupes, u"Regroupements");
ORV_RESOURCESTRING(CatalogueTables_RS_Salles, u"Salles");
ORV_RESOURCESTRING(CatalogueTables_RS_Cours, u"Cours");
ORV_RESOURCESTRING(CatalogueTables_RS_LiensTDOptions, u"Liens entre TD/Options");
ORV_RESOURCESTRING(CatalogueTables_RS_Calendriers, u"Calendriers");
ORV_RESOURCESTRING(CatalogueTables_RS_BaseStatutaire, u"Base statutaire");
ORV_RESOURCESTRING(CatalogueTables_RS_MatieresPerso, u"Matières personnalisées");
ORV_RESOURCESTRING(CatalogueTables_RS_Familles, u"Définition des familles");
ORV_RESOURCESTRING(CatalogueTables_RS_Logisticiens, u"Appariteurs");
ORV_RESOURCESTRING(CatalogueTables_RS_Entreprises, u"Entreprises");
ORV_RESOURCESTRING(CatalogueTables_RS_MaitresDeStage, u"Maîtres de stage");
ORV_RESOURCESTRING(CatalogueTables_RS_Stages, u"Stages");
// Takes the field's label, or its reference name when no label is found.
ORV_RESOURCESTRING(CatalogueTables_RS_LogChampObligatoireVide, u"Le champ obligatoire \"%s\" est vide");
ORV_RESOURCESTRING(CatalogueTables_RS_LogChampVide,
                   u"Le champ est vide et sera remplacé par la valeur par défaut");
// Takes the tuple number, then the raw line: tuple 12 holding A;B is traced as "12 : A;B".
ORV_RESOURCESTRING(CatalogueTables_RS_LogLigne, u"%d : %s");

namespace {

// When a table is offered; Offerte gives each value its meaning, so a new value needs its case
// there, or the table is never offered.
enum class TypeCondition : uint8_t { Toujours, Cursus, Eleves, HorsItalie, ImportSeul };

// The classes of a table and the rows they give the dialogs.
struct TClasses {
    // The export's rows for the automatic mode flag, and both classes on a base.
    TListeViewImportExportChamps (*LignesExport)(bool);
    // Null for a table without export. DeclarerTables tests it before it touches the export rows,
    // which may then be null too.
    std::unique_ptr<TImportExport> (*Export)(TBaseXiOV*);
    std::unique_ptr<TImportExport> (*Import)(TBaseXiOV*);
    // Dereferenced by the import view whenever LignesImportDeLaBase is null, so one of the two
    // must be set for a table that has an Import.
    const std::vector<TypeViewImportExportPRS>* (*LignesImport)();
    // Null when the fields have no categories; the views then declare an empty list.
    const std::vector<TypeViewImportExportChampCategorie>* (*Categories)();
    // Rows that depend on the base (its course types): these replace the two above.
    TListeViewImportExportChamps (*LignesExportDeLaBase)(TBaseXiOV*) = nullptr;
    // Called while the view is being declared, with what BaseExportOV answers for the view's base.
    // When set, it wins over LignesImport, which may stay null.
    TListeViewImportExportChamps (*LignesImportDeLaBase)(TBaseXiOV*) = nullptr;
};

// A table of the catalogue.
struct TEntree {
    // The identity of the table. The same spelling, final dot of "MatieresPerso." included, must
    // stand here, in ClassesDe and in the lists of automatic keys: a mismatch raises no error, the
    // table is just not found.
    const char16_t* Cle;
    // A pointer to the resource, not its text: the label is loaded when a view is declared or a
    // caller asks for it.
    const TResourceString* Libelle;
    // Handed over by the export view only; the import view declares its tables with an empty name.
    const char16_t* NomFic;
    TypeCondition Condition;
    // The options that make sense for the table in an export. They are recorded in the view even
    // when the table itself is not offered.
    TSetOptionsExport OptionsExport;
    TSetOptionsImport OptionsImport;
};

// Gives every class the same plain function signature, so that TClasses can hold its creation as a
// pointer, and nothing is built until the view calls it.
template <class T>
std::unique_ptr<TImportExport> Creer(TBaseXiOV* ABase) {
    return TImportExport::Creer<T>(ABase);
}
// These small functions return the address of a list held by the import class, which must
// therefore outlive the call. Going through a function also delays the building of that list until
// a view asks for it.
const std::vector<TypeViewImportExportPRS>* LignesImportProfesseur() {
    return &TImportProfesseur::ListeViewChamps();
}
const std::vector<TypeViewImportExportChampCategorie>* CategoriesProfesseur() {
    return &TImportProfesseur::Categories();
}
const std::vector<TypeViewImportExportPRS>* LignesImportEleve() {
    return &TImportEleve::ListeViewChamps();
}
const std::vector<TypeViewImportExportChampCategorie>* CategoriesEleve() {
    return &TImportEleve::Categories();
}

const std::vector<TypeViewImportExportPRS>* LignesImportCalendrier() {
    return &TImportCalendrier::ListeViewChamps();
}
const std::vector<TypeViewImportExportPRS>* LignesImportStatutaire() {
    return &TImportBaseStatutaire::ListeViewChamps();
}
const std::vector<TypeViewImportExportPRS>* LignesImportCours() {
    return &TImportCours::ListeViewChamps();
}
const std::vector<TypeViewImportExportChampCategorie>* CategoriesCours() {
    return &TImportCours::Categories();
}
const std::vector<TypeViewImportExportPRS>* LignesImportSalle() {
    return &TImportSalle::ListeViewChamps();
}
const std::vector<TypeViewImportExportPRS>* LignesImportFamille() {
    return &TImportFamille::ListeViewChamps();
}
const std::vector<TypeViewImportExportPRS>* LignesImportLogisticien() {
    return &TImportLogisticien::ListeViewChamps();
}

const std::vector<TypeViewImportExportPRS>* LignesImportPromotion() {
    return &TImportPromotion::ListeViewChamps();
}
const std::vector<TypeViewImportExportPRS>* LignesImportGroupe() {
    return &TImportGroupe::ListeViewChamps();
}
const std::vector<TypeViewImportExportPRS>* LignesImportLiens() {
    return &TImportLienTdOptions::ListeViewChamps();
}
const std::vector<TypeViewImportExportPRS>* LignesImportMatiere() {
    return &TImportMatiere::ListeViewChamps();
}
const std::vector<TypeViewImportExportPRS>* LignesImportMatierePerso() {
    return &TImportMatierePerso::ListeViewChamps();
}

// Parents are exported with the rows of their import, converted to the export's form; the
// automatic mode flag changes nothing here.
TListeViewImportExportChamps LignesExportParent(bool) {
    return ListeViewDeLignes(TImportParent::ListeViewChamps());
}
const std::vector<TypeViewImportExportPRS>* LignesImportParent() {
    return &TImportParent::ListeViewChamps();
}
const std::vector<TypeViewImportExportChampCategorie>* CategoriesParent() {
    return &TImportParent::Categories();
}
// The rows of this table are computed from the base, so they are asked for again at each
// declaration and cannot be shared as a static list like the others.
TListeViewImportExportChamps LignesExportCursus(TBaseXiOV* ABase) {
    return TExportCursusEtModules::ConstruireListeViewChamps(ABase);
}
TListeViewImportExportChamps LignesImportCursus(TBaseXiOV* ABase) {
    return TImportCursusEtModules::ConstruireListeViewChamps(ABase);
}
// Shared by the companies and the internship supervisors. The flag is ignored, and the argument
// false is what sets these rows apart from those of LignesExportStagiaire.
TListeViewImportExportChamps LignesStage(bool) {
    return ListeViewStages(false);
}
TListeViewImportExportChamps LignesExportStagiaire(bool) {
    return ListeViewStages(true);
}
// One list serves the import of the three internship tables, whereas their exports use two
// different ones.
const std::vector<TypeViewImportExportPRS>* LignesImportStage() {
    return &LignesViewStages();
}

using E = TypeOptionsExport;
using I = TypeOptionsImport;
using C = TypeCondition;

// The tables built so far; the others are left out of the views until their pair is added here.
const TClasses* ClassesDe(QStringView ACle) {
    // Each set of classes is a local static, built the first time the search reaches it and kept
    // until the program ends, so the pointer returned stays valid. The fields are filled by
    // position: Export rows, Export, Import, Import rows, Categories, then the two functions that
    // depend on the base.
    static const TClasses professeurs{&TExportProfesseur::ConstruireListeViewChamps,
                                      &Creer<TExportProfesseur>, &Creer<TImportProfesseur>,
                                      &LignesImportProfesseur, &CategoriesProfesseur};
    if (ACle == u"Enseignants") return &professeurs;
    static const TClasses eleves{&TExportEleve::ConstruireListeViewChamps, &Creer<TExportEleve>,
                                 &Creer<TImportEleve>, &LignesImportEleve, &CategoriesEleve};
    if (ACle == u"Etudiants") return &eleves;
    static const TClasses calendriers{&TExportCalendrier::ConstruireListeViewChamps,
                                      &Creer<TExportCalendrier>, &Creer<TImportCalendrier>,
                                      &LignesImportCalendrier, nullptr};
    if (ACle == u"Calendrier") return &calendriers;
    static const TClasses statutaire{&TExportBaseStatutaire::ConstruireListeViewChamps,
                                     &Creer<TExportBaseStatutaire>, &Creer<TImportBaseStatutaire>,
                                     &LignesImportStatutaire, nullptr};
    if (ACle == u"BaseStatutaire") return &statutaire;
    static const TClasses cours{&TExportCours::ConstruireListeViewChamps, &Creer<TExportCours>,
                                &Creer<TImportCours>, &LignesImportCours, &CategoriesCours};
    if (ACle == u"Cours") return &cours;
    static const TClasses salles{&TExportSalle::ConstruireListeViewChamps, &Creer<TExportSalle>,
                                 &Creer<TImportSalle>, &LignesImportSalle, nullptr};
    if (ACle == u"Salles") return &salles;
    static const TClasses familles{&TExportFamille::ConstruireListeViewChamps, &Creer<TExportFamille>,
                                   &Creer<TImportFamille>, &LignesImportFamille, nullptr};
    if (ACle == u"Familles") return &familles;
    static const TClasses logisticiens{&TExportLogisticien::ConstruireListeViewChamps,
                                       &Creer<TExportLogisticien>, &Creer<TImportLogisticien>,
                                       &LignesImportLogisticien, nullptr};
    if (ACle == u"Logisticiens") return &logisticiens;
    static const TClasses promotions{&TExportPromotion::ConstruireListeViewChamps, &Creer<TExportPromotion>,
                                     &Creer<TImportPromotion>, &LignesImportPromotion, nullptr};
    if (ACle == u"Promotions") return &promotions;
    static const TClasses groupes{&TExportGroupe::ConstruireListeViewChamps, &Creer<TExportGroupe>,
                                  &Creer<TImportGroupe>, &LignesImportGroupe, nullptr};
    if (ACle == u"Groupes") return &groupes;
    // Import only: the two null export members are never called, since DeclarerTables leaves the
    // table out as soon as Export is null.
    static const TClasses liens{nullptr, nullptr, &Creer<TImportLienTdOptions>, &LignesImportLiens, nullptr};
    if (ACle == u"LiensTDOptions") return &liens;
    static const TClasses matieres{&TExportMatiere::ConstruireListeViewChamps, &Creer<TExportMatiere>,
                                   &Creer<TImportMatiere>, &LignesImportMatiere, nullptr};
    if (ACle == u"Matieres") return &matieres;
    static const TClasses matieresPerso{&TExportMatierePerso::ConstruireListeViewChamps,
                                        &Creer<TExportMatierePerso>, &Creer<TImportMatierePerso>,
                                        &LignesImportMatierePerso, nullptr};
    if (ACle == u"MatieresPerso.") return &matieresPerso;
    static const TClasses parents{&LignesExportParent, &Creer<TExportParent>, &Creer<TImportParent>,
                                  &LignesImportParent, &CategoriesParent};
    if (ACle == u"Parents") return &parents;
    // The two plain row functions are null because the last two members replace them. Setting only
    // one of the last two would make the other view call a null pointer.
    static const TClasses cursus{nullptr,
                                 &Creer<TExportCursusEtModules>,
                                 &Creer<TImportCursusEtModules>,
                                 nullptr,
                                 nullptr,
                                 &LignesExportCursus,
                                 &LignesImportCursus};
    if (ACle == u"Cursus") return &cursus;
    static const TClasses entreprises{&LignesStage, &Creer<TExportEntreprise>, &Creer<TImportEntreprise>,
                                      &LignesImportStage, nullptr};
    if (ACle == u"Entreprises") return &entreprises;
    // Same rows as the companies in both directions; only the classes created differ.
    static const TClasses maitres{&LignesStage, &Creer<TExportMaitreDeStage>, &Creer<TIMportMaitreDeStage>,
                                  &LignesImportStage, nullptr};
    if (ACle == u"MaitresDeStage") return &maitres;
    static const TClasses stages{&LignesExportStagiaire, &Creer<TExportStagiaire>, &Creer<TImportStagiaire>,
                                 &LignesImportStage, nullptr};
    if (ACle == u"Stages") return &stages;
    // An unknown key is not an error: the views skip the entry but still record its options.
    return nullptr;
}

// The order here is the order in which the views declare their tables and ClesCatalogue lists its
// keys. It has nothing to do with the order of the automatic kinds, which have their own lists, so
// an entry can be moved without changing what an automatic kind designates.
const std::vector<TEntree>& Entrees() {
    static const std::vector<TEntree> l = {
        {u"Matieres",
         &CatalogueTables_RS_Matieres,
         u"EXP_MATIERE",
         C::Toujours,
         {E::toeAvecListe, E::toeFamilles, E::toeDureeEnDecimal},
         {I::toiAvecListe, I::toiDureeEnDecimal}},
        {u"Cursus",
         &CatalogueTables_RS_Cursus,
         u"EXP_CURSUS",
         C::Cursus,
         {E::toeDureeEnDecimal},
         {I::toiAvecListe}},
        {u"Enseignants",
         &CatalogueTables_RS_Enseignants,
         u"EXP_ENSEIGNANT",
         C::Toujours,
         {E::toeAvecListe, E::toeFamilles, E::toeDureeEnDecimal},
         {I::toiAvecListe, I::toiDureeEnDecimal}},
        {u"Promotions",
         &CatalogueTables_RS_Promotions,
         u"EXP_PROMOTION",
         C::Toujours,
         {E::toeAvecListe, E::toeFamilles, E::toeDureeEnDecimal},
         {I::toiAvecListe, I::toiDureeEnDecimal}},
        {u"Etudiants",
         &CatalogueTables_RS_Etudiants,
         u"EXP_ETUDIANT",
         C::Eleves,
         {E::toeAvecListe, E::toeFamilles, E::toeNomCompletTDOptions, E::toeUniquementPromotion},
         {I::toiAvecListe, I::toiDureeEnDecimal, I::toiAffectationEtudiant}},
        {u"Parents", &CatalogueTables_RS_Parents, u"EXP_PARENT", C::Eleves, {}, {}},
        {u"Groupes",
         &CatalogueTables_RS_Groupes,
         u"EXP_GROUPE",
         C::Toujours,
         {E::toeAvecListe, E::toeDureeEnDecimal, E::toeDeployerRessource},
         {I::toiAvecListe, I::toiDureeEnDecimal}},
        {u"Salles",
         &CatalogueTables_RS_Salles,
         u"EXP_SALLE",
         C::Toujours,
         {E::toeAvecListe, E::toeFamilles, E::toeDureeEnDecimal},
         {I::toiAvecListe, I::toiDureeEnDecimal}},
        {u"Cours",
         &CatalogueTables_RS_Cours,
         u"EXP_COURS",
         C::Toujours,
         {E::toeAvecListe, E::toeFamilles, E::toeDureeEnDecimal, E::toeDeployerRessource,
          E::toeNomCompletTDOptions, E::toeDetailParSeance, E::toeChampsExportTiers, E::toeDomaine,
          E::toeAvecNomGroupeSalle},
         {I::toiAvecListe, I::toiDureeEnDecimal}},
        {u"LiensTDOptions", &CatalogueTables_RS_LiensTDOptions, u"", C::ImportSeul, {}, {I::toiModeCreation}},
        {u"Calendrier", &CatalogueTables_RS_Calendriers, u"EXP_CALENDRIER", C::Toujours, {}, {}},
        {u"BaseStatutaire",
         &CatalogueTables_RS_BaseStatutaire,
         u"EXP_BSTATUTAIRE",
         C::HorsItalie,
         {E::toeDureeEnDecimal},
         {I::toiDureeEnDecimal}},
        {u"MatieresPerso.", &CatalogueTables_RS_MatieresPerso, u"EXP_MATIEREPERSO", C::Toujours, {}, {}},
        {u"Familles",
         &CatalogueTables_RS_Familles,
         u"EXP_FAMILLE",
         C::Toujours,
         {E::toeAvecListe},
         {I::toiAvecListe}},
        {u"Logisticiens",
         &CatalogueTables_RS_Logisticiens,
         u"EXP_APPARITEUR",
         C::Toujours,
         {E::toeAvecListe},
         {I::toiAvecListe}},
        {u"Entreprises", &CatalogueTables_RS_Entreprises, u"EXP_ENTREPRISE", C::Toujours, {}, {}},
        {u"MaitresDeStage", &CatalogueTables_RS_MaitresDeStage, u"EXP_MAITREDESTAGE", C::Toujours, {}, {}},
        {u"Stages", &CatalogueTables_RS_Stages, u"EXP_STAGE", C::Toujours, {}, {}},
    };
    return l;
}

// The direction counts for ImportSeul alone; the other conditions give the same answer for export
// and import. Having classes is a separate test, made by DeclarerTables.
bool Offerte(const TEntree& AEntree, bool AExport, const TConditionsCatalogue& AConditions) {
    switch (AEntree.Condition) {
        case C::Toujours:
            return true;
        case C::Cursus:
            return AConditions.ModulesEtCursusActives;
        case C::Eleves:
            return AConditions.GestionParEleves;
        case C::HorsItalie:
            // Depends on the country of the distribution, not on anything stored in the base.
            return AConditions.Pays != ITALIE;
        case C::ImportSeul:
            return !AExport;
    }
    // Reached only by a value without a case above: the table stays hidden.
    return false;
}

// The keys of the automatic kinds, export and import; positions 11 to 16 differ.
const char16_t* const cClesExport[] = {u"Matieres",     u"Enseignants",    u"Groupes",        u"Promotions",
                                       u"Salles",       u"Etudiants",      u"Cursus",         u"Cours",
                                       u"Calendrier",   u"BaseStatutaire", u"MatieresPerso.", u"Parents",
                                       u"Logisticiens", u"Entreprises",    u"MaitresDeStage", u"Stages"};
// The enum value is the index in these lists, so inserting or moving a key changes the table of
// every kind after it. Index 11 is "Parents" in the export list and "LiensTDOptions" here, which
// pushes "Parents" to 12 and "Stages" from 15 to 16.
const char16_t* const cClesImport[] = {
    u"Matieres", u"Enseignants",  u"Groupes",     u"Promotions",     u"Salles",         u"Etudiants",
    u"Cursus",   u"Cours",        u"Calendrier",  u"BaseStatutaire", u"MatieresPerso.", u"LiensTDOptions",
    u"Parents",  u"Logisticiens", u"Entreprises", u"MaitresDeStage", u"Stages"};

// Points into the static list of Entrees, so the result stays valid; null for a key that is not
// there, the empty one included.
const TEntree* EntreeDeCle(const QString& ACle) {
    for (const TEntree& e : Entrees())
        if (ACle == QStringView(e.Cle)) return &e;
    return nullptr;
}

// Index among the tables the view has declared, not in Entrees: entries that were not offered are
// absent and shift those that follow. Answers -1 when the key was not declared, which is how an
// automatic kind learns that its table is unavailable.
template <class O>
int Position(const std::vector<TypeDescriptionTable>& AListe, const QString& ACle) {
    for (size_t i = 0; i < AListe.size(); ++i)
        if (AListe[i].NomRef == ACle) return int(i);
    return -1;
}

}  // namespace

// The country is known without a base. The two settings keep the defaults of TConditionsCatalogue
// when there is no base or no configuration object in it.
TConditionsCatalogue TConditionsCatalogue::DeLaBase(TBaseXiOV* ABase) {
    TConditionsCatalogue c;
    c.Pays = GetPaysDistribution();
    if (TBaseXiOV* base = BaseExportOV(ABase))
        if (const auto* config = base->ObjetRequis<TParametresConfiguration>()) {
            c.ModulesEtCursusActives = config->ModulesEtCursusActives();
            c.GestionParEleves = config->GestionParEleves();
        }
    return c;
}

// Filters on the conditions only, without asking for classes. With every condition met "Groupes"
// is at index 6; with GestionParEleves false, "Etudiants" and "Parents" drop out and it is at 4.
// Callers should therefore keep keys, not positions.
QStringList ClesCatalogue(bool AExport, const TConditionsCatalogue& AConditions) {
    QStringList l;
    for (const TEntree& e : Entrees())
        if (Offerte(e, AExport, AConditions)) l.append(QString::fromUtf16(e.Cle));
    return l;
}

// A value past the end of the list gives an empty string, which no table bears, so PositionTable
// then answers -1. The cast to size_t also sends a negative value past the end.
QString CleTableExportAutomatique(TypeExportAsciiAutomatique AType) {
    const size_t i = size_t(AType);
    return i < std::size(cClesExport) ? QString::fromUtf16(cClesExport[i]) : QString();
}

// Uses the import's own list: the same number can designate another table than in
// CleTableExportAutomatique from 11 on.
QString CleTableImportAutomatique(TypeImportAsciiAutomatique AType) {
    const size_t i = size_t(AType);
    return i < std::size(cClesImport) ? QString::fromUtf16(cClesImport[i]) : QString();
}

// Looks in the whole catalogue and ignores the conditions, so a kind has its label even when its
// table is not offered on the current base.
QString LibelleTableImportAutomatique(TypeImportAsciiAutomatique AType) {
    const TEntree* e = EntreeDeCle(CleTableImportAutomatique(AType));
    return e ? LoadResString(*e->Libelle) : QString();
}

// --- TViewExportBaseOV ---

TViewExportBaseOV::TViewExportBaseOV(bool ASurModeAutomatique, TBaseXiOV* ABase)
    : FSurModeAutomatique(ASurModeAutomatique), FBase(ABase) {
    // FBase and FSurModeAutomatique must be set by now, since the declaration reads both. The
    // conditions are read at that moment: a setting changed later in the base shows only after
    // another DeclarerTables.
    DeclarerTables();
}

void TViewExportBaseOV::DeclarerTables() {
    // Both lists are emptied first, so that the declaration can run again without doubling the
    // tables.
    FListeDescTable.clear();
    FViewOptions.clear();
    const TConditionsCatalogue conditions = TConditionsCatalogue::DeLaBase(FBase);
    for (const TEntree& e : Entrees()) {
        // Recorded before the test that may skip the entry: GetOptions answers for every key of
        // the catalogue, declared or not.
        FViewOptions[QString::fromUtf16(e.Cle)] = e.OptionsExport;
        const TClasses* classes = ClassesDe(e.Cle);
        // The null test on Export must precede the call below, which would otherwise read the null
        // row functions of an import-only table.
        if (!classes || !classes->Export || !Offerte(e, true, conditions)) continue;
        // Local copies for the factory: it captures the base pointer and the creation function by
        // value and does not hold the view. The base is not owned and has to be alive whenever the
        // factory runs.
        TBaseXiOV* base = FBase;
        const auto creer = classes->Export;
        DeclarerTable(
            QString::fromUtf16(e.Cle), LoadResString(*e.Libelle), QString::fromUtf16(e.NomFic),
            classes->LignesExportDeLaBase ? classes->LignesExportDeLaBase(BaseExportOV(FBase))
                                          : classes->LignesExport(FSurModeAutomatique),
            [base, creer] { return creer(base); },
            classes->Categories ? *classes->Categories() : std::vector<TypeViewImportExportChampCategorie>{});
    }
}

// An unknown key gives an empty set; find is used instead of the brackets, which would add the key
// and cannot be used in a const method.
TSetOptionsExport TViewExportBaseOV::GetOptions(const QString& ACle) const {
    const auto i = FViewOptions.find(ACle);
    return i == FViewOptions.end() ? TSetOptionsExport{} : i->second;
}

// No current table means no options. The test comes first so that the current table's name is not
// asked for when there is none.
TSetOptionsExport TViewExportBaseOV::GetOptionsActivesTableCourante() const {
    return ViewTable() ? GetOptions(GetNomRefTableCourante()) : TSetOptionsExport{};
}

int TViewExportBaseOV::PositionTable(const QString& ACle) const {
    return Position<TypeDescriptionTable>(FListeDescTable, ACle);
}

// Goes from the kind to the key, then to the position, and answers false when the table is not
// offered on this base. The table must be made active before Table() is read, as that is the
// object receiving the automatic flag. When the object is not a TExportOV the answer is false too,
// but the active table has already changed.
bool TViewExportBaseOV::SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique AType) {
    const int position = PositionTable(CleTableExportAutomatique(AType));
    if (position < 0) return false;
    SetTableActive(position);
    auto* table = dynamic_cast<TExportOV*>(Table());
    if (!table) return false;
    table->SetSurExportAutomatique(true);
    SetNombreDeLignes(true);
    return true;
}

// The reverse of CleTableExportAutomatique. A table with no automatic kind, such as "Familles",
// falls back to teaCours, so this answer alone does not prove that the current table is the
// courses.
TypeExportAsciiAutomatique TViewExportBaseOV::GetTypeExportAutoTableCourante() const {
    const QString cle = GetNomRefTableCourante();
    for (size_t i = 0; i < std::size(cClesExport); ++i)
        if (cle == QStringView(cClesExport[i])) return TypeExportAsciiAutomatique(i);
    return TypeExportAsciiAutomatique::teaCours;
}

// --- TViewImportBaseOV ---

TViewImportBaseOV::TViewImportBaseOV(bool ASurModeAutomatique, TBaseXiOV* ABase)
    : FSurModeAutomatique(ASurModeAutomatique), FBase(ABase) {
    DeclarerTables();
}

// Same steps as the export's declaration, with the import's options, classes and conditions. The
// rows come from the base when the table has such a function; otherwise the static list is
// converted by ListeViewDeLignes.
void TViewImportBaseOV::DeclarerTables() {
    FListeDescTable.clear();
    FViewOptions.clear();
    const TConditionsCatalogue conditions = TConditionsCatalogue::DeLaBase(FBase);
    for (const TEntree& e : Entrees()) {
        FViewOptions[QString::fromUtf16(e.Cle)] = e.OptionsImport;
        const TClasses* classes = ClassesDe(e.Cle);
        // This passes import-only tables: "LiensTDOptions" has an Import and Offerte accepts
        // ImportSeul when the direction is not export.
        if (!classes || !classes->Import || !Offerte(e, false, conditions)) continue;
        TBaseXiOV* base = FBase;
        const auto creer = classes->Import;
        DeclarerTable(
            QString::fromUtf16(e.Cle), LoadResString(*e.Libelle), QString(),
            classes->LignesImportDeLaBase
                ? classes->LignesImportDeLaBase(BaseExportOV(FBase))
                : TListeViewImportExportChamps(ListeViewDeLignes(*classes->LignesImport())),
            [base, creer] { return creer(base); },
            classes->Categories ? *classes->Categories() : std::vector<TypeViewImportExportChampCategorie>{});
    }
}

TSetOptionsImport TViewImportBaseOV::GetOptions(const QString& ACle) const {
    const auto i = FViewOptions.find(ACle);
    return i == FViewOptions.end() ? TSetOptionsImport{} : i->second;
}

TSetOptionsImport TViewImportBaseOV::GetOptionsActivesTableCourante() const {
    return ViewTable() ? GetOptions(GetNomRefTableCourante()) : TSetOptionsImport{};
}

int TViewImportBaseOV::PositionTable(const QString& ACle) const {
    return Position<TypeDescriptionTable>(FListeDescTable, ACle);
}

// Unlike the export, it sets no flag on the table object: success only means that a table view is
// current afterwards.
bool TViewImportBaseOV::SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique AType) {
    const int position = PositionTable(CleTableImportAutomatique(AType));
    if (position < 0) return false;
    SetTableActive(position);
    return ViewTable() != nullptr;
}

// Searches the import list, whose numbers differ from the export's from 11 on. "Familles" is not
// in it and gives the fallback tiaEnseignant, which is thus no proof that the teachers are
// current.
TypeImportAsciiAutomatique TViewImportBaseOV::GetTypeImportAutoTableCourante() const {
    const QString cle = GetNomRefTableCourante();
    for (size_t i = 0; i < std::size(cClesImport); ++i)
        if (cle == QStringView(cClesImport[i])) return TypeImportAsciiAutomatique(i);
    return TypeImportAsciiAutomatique::tiaEnseignant;
}

// --- TViewExportCibleOV ---

TViewExportCibleOV::TViewExportCibleOV() : FOptionsFormat(std::make_unique<TOptionsFormatExportOV>()) {}

// The order of the tests makes the choice: delimited text has its own preview and is settled
// first, then the fixed columns also take the previews of the other kinds up to tceSimulation.
// What reaches the tests below is mostly real output. Each target is given a plain pointer to the
// view's format options, which remain owned by the view. Null for a kind that no test accepts.
std::unique_ptr<TCibleExport> TViewExportCibleOV::InitCibleExport(QIODevice* AStream,
                                                                  TViewImportExportTable* AViewTable,
                                                                  bool APreview) {
    TEncoding* encodage = EncodageDeFichier(FEncodage);
    if (FTypeCible == tceTexteAvecSeparateur && !APreview) {
        auto c = std::make_unique<TCibleExportTxt>(AStream, encodage, FSeparateur, FOptionsFormat.get());
        c->SetAvecEntete(FAvecEntete);
        return c;
    }
    if (FTypeCible == tceTexteAvecSeparateur) {
        // The preview shows a TAB as "»"; the file keeps its TAB.
        auto c = std::make_unique<TCibleExportTxt>(
            AStream, encodage, FSeparateur == u'\t' ? QChar(u'»') : FSeparateur, FOptionsFormat.get());
        c->SetAvecEntete(FAvecEntete);
        return c;
    }
    if (FTypeCible == tceXML && !APreview) {
        // Set in the view's own options, not in a copy, so the value remains after this call.
        FOptionsFormat->FOptionListe = tfelUneParColonne;
        return std::make_unique<TCibleExportTxtXML>(AStream, encodage, FOptionsFormat.get());
    }
    // A preview of dBASE or another kind not beyond tceSimulation is laid out here as text in
    // fixed columns, whatever the real target would write.
    if (FTypeCible == tceTexteLongueurFixe || (APreview && FTypeCible <= tceSimulation)) {
        auto c = std::make_unique<TCibleExportTxtColonnesFixes>(AStream, encodage, FOptionsFormat.get());
        // The column widths come from the rows of the table; without a table the target keeps its
        // own settings.
        if (AViewTable) c->SetTableLongueur(AViewTable->ListeViewChamps());
        c->SetAvecEntete(FAvecEntete);
        return c;
    }
    if (FTypeCible == tceDBASE) {
        auto c = std::make_unique<TCibleExportDBase>(AStream, FOptionsFormat.get());
        if (AViewTable) c->SetTableLongueur(AViewTable->ListeViewChamps());
        return c;
    }
    // The clipboard and the simulation receive no stream: AStream is ignored for them.
    if (FTypeCible == tceClipboard) return std::make_unique<TCibleExportClipBoard>(FOptionsFormat.get());
    if (FTypeCible == tceSimulation) return std::make_unique<TCibleExportSimul>(FOptionsFormat.get());
    return nullptr;
}

// Empty for the kinds that write no file, and for any kind without a case here: a new file format
// has to be added both here and in GetFiltreCible.
QString TViewExportCibleOV::GetExtensionCible() const {
    switch (FTypeCible) {
        case tceTexteLongueurFixe:
        case tceTexteAvecSeparateur:
            return u"txt"_qs;
        case tceDBASE:
            return u"dbf"_qs;
        case tceXML:
            return u"xml"_qs;
        default:
            return {};
    }
}

QString TViewExportCibleOV::GetFiltreCible() const {
    switch (FTypeCible) {
        case tceTexteLongueurFixe:
        case tceTexteAvecSeparateur:
            // Only text offers a second filter after its own; the two strings are joined as they
            // are, so any separator between them must be in the resources.
            return LoadResString(CatalogueTables_RS_FiltreTexte) +
                   LoadResString(CatalogueTables_RS_FiltreAutre);
        case tceDBASE:
            return LoadResString(CatalogueTables_RS_FiltreDBase);
        case tceXML:
            return LoadResString(CatalogueTables_RS_FiltreXML);
        default:
            return {};
    }
}

// The base class and the format options read the same property set, so their property names must
// not collide. EcrireOptions writes both parts in the same order.
void TViewExportCibleOV::LireOptions(TProprietes& AProprietes) {
    TViewExportCible::LireOptions(AProprietes);
    FOptionsFormat->LireOptions(AProprietes);
}

void TViewExportCibleOV::EcrireOptions(TProprietes& AProprietes) {
    TViewExportCible::EcrireOptions(AProprietes);
    FOptionsFormat->EcrireOptions(AProprietes);
}

// --- TViewImportSimulationOV ---

TViewImportSimulationOV::TViewImportSimulationOV(TypeSourceImport ATypeSource)
    : TViewImportSimulation(ATypeSource) {
    // Installed at construction because GetOptionsFormatOV casts without checking: whoever
    // replaces these options must supply the same type or one derived from it.
    SetOptionsFormat(std::make_unique<TOptionsFormatImportOV>());
}

TViewImportSimulationOV::~TViewImportSimulationOV() {
    CloreFichiersLog();
}

TOptionsFormatImportOV* TViewImportSimulationOV::GetOptionsFormatOV() const {
    return static_cast<TOptionsFormatImportOV*>(OptionsFormat());
}

// The full path is kept to place the trace files beside the source; the base class gets the name
// alone. "/imports/liste.txt" gives "liste.txt", and a path without a slash is passed whole, since
// -1 + 1 starts at 0.
void TViewImportSimulationOV::SetFichierSource(QIODevice* AStream, const QString& ACheminComplet) {
    FCheminSource = ACheminComplet;
    SetFichier(AStream, ACheminComplet.mid(ACheminComplet.lastIndexOf(u'/') + 1));
}

// Dropping the streams ends the traces of a run. FSourceTxt is cleared with them because it points
// into a source that this view does not own.
void TViewImportSimulationOV::CloreFichiersLog() {
    FStreamLog.reset();
    FStreamErr.reset();
    FSourceTxt = nullptr;
}

std::unique_ptr<TSourceImport> TViewImportSimulationOV::InitSourceImport(bool AEnSimulation) {
    std::unique_ptr<TSourceImport> source = TViewImportSimulation::InitSourceImport(AEnSimulation);
    // Done before any test, so that a dry run also ends the traces of the previous run and no
    // error of the new source is written to old files.
    CloreFichiersLog();
    // Traces are kept only for a real import of delimited text, when the option is on and the path
    // is known. In every other case the source is returned alone and Tracer, finding no stream,
    // writes nothing.
    if (!source || TypeSource() != tsiTexteAvecSeparateur || AEnSimulation || !FAvecFichierDeLog ||
        FCheminSource.isEmpty())
        return source;
    // A borrowed pointer: the caller receives the ownership of the source and must keep it alive
    // as long as errors are being traced. Null if the source is of another class, and LigneBrute
    // is then empty.
    FSourceTxt = dynamic_cast<TSourceImportTxt*>(source.get());
    const int point = FCheminSource.lastIndexOf(u'.');
    // A dot counts as an extension only after the last slash. "/imports/liste.txt" gives the base
    // "/imports/liste", while "/data.d/liste" is kept whole instead of being cut at "/data".
    const QString base = point > FCheminSource.lastIndexOf(u'/') ? FCheminSource.left(point) : FCheminSource;
    const auto ouvrir = [](const QString& AChemin) {
        // The traces hold the rejected lines of the file: private to the server's user.
        auto f = std::make_unique<platform::FluxFichier>(AChemin);
        int erreur = 0;
        if (!f->Ouvrir(QIODevice::WriteOnly | QIODevice::Truncate, 0600))
            throw EFCreateError(f->TexteErreur() + u" : "_qs + AChemin);
        // A trace left by an earlier run keeps its mode when overwritten: narrowed again.
        if (!platform::SystemeFichiers::Courant().ChangerPermissionsChemin(AChemin, 0600, erreur))
            throw EFCreateError(platform::TexteErreurSysteme(erreur) + u" : "_qs + AChemin);
        return f;
    };
    // Opened with truncation: each real import starts both files afresh. A failure to open throws,
    // so the import does not start without the traces asked for.
    FStreamLog = ouvrir(base + u".log"_qs);
    FStreamErr = ouvrir(base + u".err"_qs);
    if (FSourceTxt) {
        // The skipped header first, so that the ".err" file imports again with the same settings.
        QBuffer tampon;
        tampon.open(QIODevice::WriteOnly);
        // CopierLignesIgnorees wants a text writer, whereas Tracer takes strings: the header
        // passes through memory in Unicode, then Tracer encodes it in UTF-8 like the rest of the
        // file.
        TEcrivainTexte ecrivain(&tampon, TEncoding::Unicode());
        FSourceTxt->CopierLignesIgnorees(ecrivain);
        // The writer began the buffer with its byte-order mark: decoded past it, or the mark
        // would reach the ".err" file, which is UTF-8 without one.
        const QString texte = DecoderTexte(tampon.data(), TEncoding::Unicode());
        for (const QString& l : texte.split(u"\r\n"_qs, Qt::SkipEmptyParts)) Tracer(FStreamErr.get(), l);
    }
    return source;
}

void TViewImportSimulationOV::LireOptions(TProprietes& AProprietes) {
    // Off when the property is absent, so settings saved without it create no trace files.
    FAvecFichierDeLog = AProprietes.Get(u"FICHIERLOG", false);
    TViewImportSimulation::LireOptions(AProprietes);
}

void TViewImportSimulationOV::EcrireOptions(TProprietes& AProprietes) {
    TViewImportSimulation::EcrireOptions(AProprietes);
    AProprietes.Affecter(u"FICHIERLOG", FAvecFichierDeLog);
}

void TViewImportSimulationOV::Tracer(platform::FluxFichier* AFichier, const QString& ALigne) {
    // Lets the error handler call without testing whether traces are on.
    if (!AFichier) return;
    const QByteArray octets = (ALigne + u"\r\n"_qs).toUtf8();
    // The length is compared in bytes after encoding, not in characters. A partial write throws as
    // well as a failed one, so that a rejected line is not lost silently.
    if (AFichier->write(octets) != octets.size())
        throw EWriteError(AFichier->TexteErreur() + u" : "_qs + AFichier->Chemin());
}

// The source's current line as it may be written to a trace. With no masked column the text is
// returned untouched; otherwise it is cut, masked and joined again, so its quoting may differ from
// the file's.
QString TViewImportSimulationOV::LigneBrute() const {
    if (!FSourceTxt) return {};
    if (FColonnesMasquees.empty()) return FSourceTxt->StrLigne();
    // The separator must be the one the source is read with, or the column numbers would designate
    // other values; a semicolon serves when there is no text source view.
    const QChar separateur = ViewSourceTxt() ? ViewSourceTxt()->FSeparateurChamps : QChar(u';');
    QStringList valeurs = DecouperLigneDelimitee(FSourceTxt->StrLigne(), separateur);
    // The columns count from 0, and those beyond a short line are skipped. Empty values stay
    // empty: with columns 1 and 2 masked, "A;;x" keeps its empty middle value and only x is
    // replaced, so the trace still shows which value was missing.
    for (const int c : FColonnesMasquees)
        if (c >= 0 && c < valeurs.size() && !valeurs[c].isEmpty())
            valeurs[c] = QString::fromUtf16(cTexteMasque);
    return JoindreLigneDelimitee(valeurs, separateur);
}

// Collects every source column mapped to the field, since several can be, in the order of the
// mapping. The numbers it returns count from 0, as LigneBrute expects for FColonnesMasquees.
std::vector<int> TViewImportSimulationOV::ColonnesDuChamp(const TCorrespondanceImport& AMapping,
                                                          const QString& ANomChamp) {
    std::vector<int> r;
    for (int i = 0; i < AMapping.NbChampsSources(); ++i)
        if (const TChampImport* c = AMapping.GetAssocie(i); c && c->Nom() == ANomChamp) {
            // The text source names its columns "1", "2"...
            bool ok = false;
            // Column "3" gives 2. A name that is not a positive number is left out, as it cannot
            // be turned into a position in the line.
            const int colonne = AMapping.GetChampSource(i).toInt(&ok);
            if (ok && colonne > 0) r.push_back(colonne - 1);
        }
    return r;
}

// Keeps the import's counters and, for an exception on a value, writes the traces. Missing values
// count as ignored and a refused tuple as an error, both without a trace; any other code does
// nothing. It must run while the source is still on the faulty line, because the line is read from
// there.
void TViewImportSimulationOV::HandlerErreurImportPourLog(TImport& AImport,
                                                         TypeCodeValidationImportExport ACode,
                                                         const EExceptionImportExport* AExcept,
                                                         int ANumeroTuple) {
    if (ACode == CVIE_ValeursManquantes) {
        AImport.SetNbLigneIgnoree(AImport.NbLigneIgnoree() + 1);
        return;
    }
    if (ACode == CVIE_TupleRefuse) {
        // Only an import with a report has this counter; for the others a refusal passes without
        // being counted.
        if (auto* rapport = dynamic_cast<TImportAvecRapport*>(&AImport))
            rapport->SetNbLignesErreurs(rapport->NbLignesErreurs() + 1);
        return;
    }
    if (ACode != CVIE_ExceptionImport || !AExcept) return;
    // Counted before the kind of exception is known, so one that is raised again below has also
    // been counted.
    AImport.SetNbLigneIgnoree(AImport.NbLigneIgnoree() + 1);
    QString message;
    if (const auto* vide = dynamic_cast<const EExceptionImportExportChaineObligatoireVide*>(AExcept)) {
        // For this exception the value carries the reference name of the empty field. The name
        // leads to a path, then to the label; if either step finds nothing, the name itself
        // appears in the message.
        const QString champ = vide->Valeur();
        const QString libelle =
            ViewTable() ? ViewTable()->GetLibelleChampParNom(AImport.GetPathChampParNomRef(champ), true)
                        : QString();
        message = Format(LoadResString(CatalogueTables_RS_LogChampObligatoireVide),
                         {libelle.isEmpty() ? champ : libelle});
    } else if (dynamic_cast<const EExceptionImportExportChaineVide*>(AExcept)) {
        message = LoadResString(CatalogueTables_RS_LogChampVide);
    } else if (dynamic_cast<const EExceptionImportStatut*>(AExcept)) {
        message = AExcept->Message();
    } else {
        // Not a value problem of the line: the run stops and the caller hears of it.
        AExcept->Raise();
    }
    const QString ligne = LigneBrute();
    // A masked value named in a message goes masked too.
    if (FSourceTxt && !FColonnesMasquees.empty()) {
        const QChar separateur = ViewSourceTxt() ? ViewSourceTxt()->FSeparateurChamps : QChar(u';');
        // Cut again from the source's line, because the variable above already holds the masked
        // text and no longer the values to look for in the message.
        const QStringList valeurs = DecouperLigneDelimitee(FSourceTxt->StrLigne(), separateur);
        // Values are trimmed before the search, since a message may quote them without their
        // surrounding spaces. The test on the trimmed text also avoids replacing an empty string,
        // which would insert the mask between all the characters.
        for (const int c : FColonnesMasquees)
            if (c >= 0 && c < valeurs.size() && !valeurs[c].trimmed().isEmpty())
                message.replace(valeurs[c].trimmed(), QString::fromUtf16(cTexteMasque));
    }
    // The .log gets two lines for each error, the reason and then the numbered line, whereas the
    // .err gets the line alone so that it keeps the layout of the source. Masked columns are
    // masked in both.
    Tracer(FStreamLog.get(), message);
    Tracer(FStreamLog.get(), Format(LoadResString(CatalogueTables_RS_LogLigne), {ANumeroTuple, ligne}));
    Tracer(FStreamErr.get(), ligne);
}

}  // namespace orv
