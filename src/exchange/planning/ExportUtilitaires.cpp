/*
 * Fills compound export fields: an integer holding a count, with one list sub-field per property
 * (name, identifier, code and so on) of the teachers, rooms, degree groups, subjects or students
 * being exported. A constructor picks the sub-fields through AjouterSousChamp; a setter then
 * empties their lists and appends the values object by object, so that equal positions in the
 * lists describe the same object. The setters for a course first query its resources on the given
 * weeks and pass the numbers found to SetValeurs. Display settings such as FFormatPerso,
 * FNomPromoComplet and FAvecNomGroupeSalle are read while filling, so they must be set before. The
 * Remplacer functions build the matching lists of view entries, whose names carry the same suffix
 * as the sub-fields.
 */
#include "exchange/planning/ExportUtilitaires.h"

#include <algorithm>
#include <set>

#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesEleves.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisu.h"
#include "model/visu/RequetesVisuPersonnes.h"

namespace orv {

// The placeholder receives the name of the root entry that Remplacer did not find.
ORV_RESOURCESTRING(ExportUtilitaires_RS_RacineAbsente,
                   u"Le champ \"%s\" est absent de la liste des champs à afficher");

namespace {

using enum TypeParametreAffichage;
using TGenre = TypeGenreRessource;

// Passed to the label queries of resources and subjects; those of students are called without a
// separator.
const QString cSeparateur = QStringLiteral(" - ");

// The display queries of the resource kinds, looked up once per list.
struct TVisuRessources {
    explicit TVisuRessources(TBaseXiOV& ABase)
        : Ressources(ABase.ObjetRequis<TXiRessource>()),
          Professeur(ABase.ObjetRequis<TRequetesVisuProfesseur>()),
          Groupe(ABase.ObjetRequis<TRequetesVisuGroupe>()),
          Classe(ABase.ObjetRequis<TRequetesVisuClasse>()),
          Salle(ABase.ObjetRequis<TRequetesVisuSalle>()) {}

    // TD groups and options go through the same query as classes, and the options alone decide
    // which parts of the text appear. The switch has no default: a kind outside the listed ones
    // gives an empty text.
    QString Libelle(TGenre AGenre, uint32_t ARessource, const TypeParametresAffichage& AOptions) const {
        QString t;
        switch (AGenre) {
            case TGenre::Professeur:
                Professeur->GetLibelle(ARessource, AOptions, cSeparateur, t);
                break;
            case TGenre::Groupe:
                Groupe->GetLibelle(ARessource, AOptions, cSeparateur, t);
                break;
            case TGenre::Classe:
            case TGenre::TD:
            case TGenre::Option:
                Classe->GetLibelle(ARessource, AOptions, cSeparateur, t);
                break;
            case TGenre::Salle:
                Salle->GetLibelle(ARessource, AOptions, cSeparateur, t);
                break;
        }
        return t;
    }

    TXiRessource* Ressources;
    TRequetesVisuProfesseur* Professeur;
    TRequetesVisuGroupe* Groupe;
    TRequetesVisuClasse* Classe;
    TRequetesVisuSalle* Salle;
};

bool EstPartie(TGenre AGenre) {
    return AGenre == TGenre::TD || AGenre == TGenre::Option;
}

// AOptions is a copy, so the caller's set is unchanged. With ASi false it comes back as given:
// Avec({PAI_Nom}, PAI_GroupeSalle, false) is just {PAI_Nom}.
TypeParametresAffichage Avec(TypeParametresAffichage AOptions, TypeParametreAffichage AOption, bool ASi) {
    if (ASi) AOptions.Inclure(AOption);
    return AOptions;
}

std::vector<uint32_t> EnVecteur(const TCardinalDynArray& ANumeros) {
    return std::vector<uint32_t>(ANumeros.begin(), ANumeros.end());
}

}  // namespace

// Built at the first call and then shared. An entry holds the address of its title, which
// Remplacer loads at each use. NOM and NOMO are both listed although a field creates only one of
// them, so the catalogue is wider than the sub-fields of a given kind.
const std::vector<TypeViewImportExportPRS>& CatalogueViewRessources() {
    static const std::vector<TypeViewImportExportPRS> catalogue = {
        {u"Civ"_qs, &ExportUtilitaires_RS_Civilite, 25},
        {u"NOM"_qs, &ExportUtilitaires_RS_Nom, 255},
        {u"NOMO"_qs, &ExportUtilitaires_RS_Nom, 255},
        {u"PRENOM"_qs, &ExportUtilitaires_RS_Prenom, 255},
        {u"Couleur"_qs, &ExportUtilitaires_RS_Couleur, 8},
        {u"NomPerso"_qs, &ExportUtilitaires_RS_NomPerso, 255},
        {u"UID"_qs, &ExportUtilitaires_RS_UID, 30},
        {u"CAS"_qs, &ExportUtilitaires_RS_CAS, 30},
        {u"Code"_qs, &ExportUtilitaires_RS_Code, 30},
        {u"DtDeb"_qs, &ExportUtilitaires_RS_DateEntree, 10},
        {u"DtFin"_qs, &ExportUtilitaires_RS_DateSortie, 10},
    };
    return catalogue;
}

// Subjects have their own catalogue of five entries, with the title of NOM taken from the label
// string instead of the name string. Its short names are those of the sub-fields that
// TChampExportMatieres creates.
const std::vector<TypeViewImportExportPRS>& CatalogueViewMatieres() {
    static const std::vector<TypeViewImportExportPRS> catalogue = {
        {u"NOM"_qs, &ExportUtilitaires_RS_Libelle, 255},
        {u"UID"_qs, &ExportUtilitaires_RS_UID, 30},
        {u"Couleur"_qs, &ExportUtilitaires_RS_Couleur, 8},
        {u"NomPerso"_qs, &ExportUtilitaires_RS_NomPerso, 255},
        {u"Code"_qs, &ExportUtilitaires_RS_Code, 30},
    };
    return catalogue;
}

// --- TChampExportRessources ---

TChampExportRessources::TChampExportRessources(const QString& ANom, TypeSetChampsRessources ASousChamps,
                                               const QString& ASuffixe)
    : TChampExportInteger(ANom, ANom, false), FSuffixe(ASuffixe) {
    using enum TypeChampsRessource;
    // The order of these calls is the order of FListe, hence that of the paths returned by
    // GetListePathSousChamp. tresNom and tresLibelle share the short name NOM and differ only by
    // their column title.
    if (ASousChamps.Contient(tresCivilite)) AjouterSousChamp(u"Civ"_qs, ExportUtilitaires_RS_ColCivilite);
    // One name column at most: the first asked of the three.
    if (ASousChamps.Contient(tresNom))
        AjouterSousChamp(u"NOM"_qs, ExportUtilitaires_RS_ColNom);
    else if (ASousChamps.Contient(tresNomObjet))
        AjouterSousChamp(u"NOMO"_qs, ExportUtilitaires_RS_ColNomChose);
    else if (ASousChamps.Contient(tresLibelle))
        AjouterSousChamp(u"NOM"_qs, ExportUtilitaires_RS_ColLibelle);
    if (ASousChamps.Contient(tresPrenom)) AjouterSousChamp(u"PRENOM"_qs, ExportUtilitaires_RS_ColPrenom);
    if (ASousChamps.Contient(tresNomParamListe))
        AjouterSousChamp(u"NomPerso"_qs, ExportUtilitaires_RS_ColNomPerso);
    if (ASousChamps.Contient(tresCouleur)) AjouterSousChamp(u"Couleur"_qs, ExportUtilitaires_RS_ColCouleur);
    if (ASousChamps.Contient(tresUID)) AjouterSousChamp(u"UID"_qs, ExportUtilitaires_RS_ColUID);
    if (ASousChamps.Contient(tresCAS)) AjouterSousChamp(u"CAS"_qs, ExportUtilitaires_RS_ColCAS);
    if (ASousChamps.Contient(tresCode)) AjouterSousChamp(u"Code"_qs, ExportUtilitaires_RS_ColCode);
}

// Creates one list sub-field and records its kind, which the setters switch on. ANomCourt must be
// one of the names in the table below, because the result of the search is used without a test. A
// new property therefore needs a line in this table, a value of TypeSousChamp and a case in the
// setters that fill it.
void TChampExportRessources::AjouterSousChamp(const QString& ANomCourt, const TResourceString& AColonne,
                                              bool ASimple) {
    static const std::pair<QString, TypeSousChamp> genres[] = {
        {u"Civ"_qs, TypeSousChamp::Civ},           {u"NOM"_qs, TypeSousChamp::Nom},
        {u"NOMO"_qs, TypeSousChamp::Nom},          {u"PRENOM"_qs, TypeSousChamp::Prenom},
        {u"NomPerso"_qs, TypeSousChamp::NomPerso}, {u"Couleur"_qs, TypeSousChamp::Couleur},
        {u"UID"_qs, TypeSousChamp::UID},           {u"CAS"_qs, TypeSousChamp::CAS},
        {u"Code"_qs, TypeSousChamp::Code},         {u"DtDeb"_qs, TypeSousChamp::DtDeb},
        {u"DtFin"_qs, TypeSousChamp::DtFin},
    };
    const auto* g = std::find_if(std::begin(genres), std::end(genres),
                                 [&](const auto& AGenre) { return AGenre.first == ANomCourt; });
    // The suffix goes on both the internal name and the column title, which keeps several resource
    // fields apart in one export: UID gives UID_ENS for teachers and UID_SAL for rooms.
    const QString nom = ANomCourt + FSuffixe;
    const QString colonne = LoadResString(AColonne) + FSuffixe;
    std::unique_ptr<TChampExportListe> champ;
    if (ASimple)
        champ = std::make_unique<TChampExportListeSimple>(nom, colonne, false);
    else
        champ = std::make_unique<TChampExportListeComplexe>(nom, colonne, false);
    // The raw pointer must be taken before the move, which leaves champ null. AddSousChamp
    // receives the ownership; FListe only refers to the sub-field, so an entry is valid as long as
    // that sub-field lives.
    FListe.push_back({g->second, champ.get()});
    AddSousChamp(std::move(champ));
}

// Empties each list and puts its reading position back to 0, so that values of the preceding tuple
// are not written again. FVal is not touched; the setters assign it themselves.
void TChampExportRessources::Effacer() {
    for (TSousChamp& s : FListe) {
        s.Champ->FVal.clear();
        s.Champ->SetCurrentIndex(0);
    }
}

// Only sub-fields that are complex lists have this setting; the cast gives null for the others,
// which are passed over.
void TChampExportRessources::SetUneValeurparLigne(bool AValeur) {
    for (TSousChamp& s : FListe)
        if (auto* c = dynamic_cast<TChampExportListeComplexe*>(s.Champ)) c->SetAvecUneValeurParLigne(AValeur);
}

void TChampExportRessources::SetUneValeur(TBaseXiOV* ABase, uint32_t ARessource) {
    SetValeurs(ABase, {ARessource});
}

// Tries the main kinds first and the fallback kinds only when the first query finds nothing, so
// the two are never mixed. For degree groups, a course with one group and two classes exports the
// group alone. An empty set of kinds skips its query, and when neither finds a resource the lists
// are emptied.
void TChampExportRessources::SetValeursPourLeCours(TBaseXiOV* ABase, uint32_t ACours, TypeDomaine ASemaines) {
    if (!FGenresCours.EstVide() && ValeursDuCoursDeGenres(ABase, ACours, ASemaines, FGenresCours)) return;
    if (!FGenresRepli.EstVide() && ValeursDuCoursDeGenres(ABase, ACours, ASemaines, FGenresRepli)) return;
    Effacer();
}

// Replaces the whole content of the field. FVal takes the count of the numbers received; a number
// without an article is then skipped in every list at once, which keeps the lists in step. A
// repeated number is written as often as it is given.
void TChampExportRessources::SetValeurs(TBaseXiOV* ABase, const std::vector<uint32_t>& ARessources) {
    FVal = int(ARessources.size());
    Effacer();
    if (ARessources.empty()) return;
    const TVisuRessources visu(*ABase);
    for (uint32_t n : ARessources) {
        const TypeRessource* r = visu.Ressources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!r) continue;
        const TGenre genre = r->Genre;
        const bool professeur = genre == TGenre::Professeur;
        for (TSousChamp& s : FListe) {
            QStringList& valeurs = s.Champ->FVal;
            switch (s.Genre) {
                case TypeSousChamp::Civ:
                    // Title, first name and CAS are appended for teachers only. In a list mixing
                    // kinds these three would be shorter than the others, so their positions match
                    // the other lists only when all the resources are teachers.
                    if (professeur) valeurs.append(visu.Professeur->GetCivilite(n));
                    break;
                case TypeSousChamp::Nom: {
                    TypeParametresAffichage options;
                    switch (genre) {
                        case TGenre::Professeur:
                            options = {PAI_Nom};
                            break;
                        case TGenre::Groupe:
                            options = Avec({PAI_Nom}, PAI_SansChevrons, !FNomPromoComplet);
                            break;
                        case TGenre::Classe:
                            options = {PAI_NomDiplome};
                            break;
                        case TGenre::TD:
                        case TGenre::Option:
                            // The complete form asks for the class and the partition in addition
                            // to the part's own name; the short form asks for the name alone,
                            // without chevrons. FNomPromoComplet makes the same choice for the
                            // code further down.
                            options = FNomPromoComplet
                                          ? TypeParametresAffichage{PAI_Partition, PAI_Diplome, PAI_NomTDOpt,
                                                                    PAI_NomDiplome}
                                          : TypeParametresAffichage{PAI_NomTDOpt, PAI_SansChevrons};
                            break;
                        case TGenre::Salle:
                            options = Avec({PAI_Nom}, PAI_GroupeSalle, FAvecNomGroupeSalle);
                            break;
                    }
                    valeurs.append(visu.Libelle(genre, n, options));
                    break;
                }
                case TypeSousChamp::Prenom:
                    if (professeur)
                        valeurs.append(visu.Libelle(genre, n, {PAI_Prenom, PAI_SansValeurParDefaut}));
                    break;
                case TypeSousChamp::NomPerso: {
                    TypeParametresAffichage options = FFormatPerso;
                    // Without a chosen format the default depends on the kind of this resource,
                    // which is why it is settled inside the loop: a list holding a class and a
                    // group uses the degree options for the first and the plain name for the
                    // second.
                    if (options.EstVide()) {
                        if (professeur)
                            options = {PAI_Nom, PAI_Prenom};
                        else if (genre == TGenre::Classe || EstPartie(genre))
                            options = {PAI_Partition, PAI_Diplome, PAI_NomTDOpt, PAI_NomDiplome};
                        else
                            options = {PAI_Nom};
                    }
                    valeurs.append(visu.Libelle(genre, n, options));
                    break;
                }
                case TypeSousChamp::UID:
                    valeurs.append(r->Identifiant);
                    break;
                case TypeSousChamp::CAS:
                    if (professeur) valeurs.append(r->IdentifiantCAS);
                    break;
                case TypeSousChamp::Code:
                    // TD groups, options and rooms go through the display query because their code
                    // may be preceded by their class and partition, or by their group of rooms.
                    // For the other kinds the stored code is enough.
                    if (EstPartie(genre))
                        valeurs.append(visu.Libelle(
                            genre, n,
                            FNomPromoComplet
                                ? TypeParametresAffichage{PAI_Partition, PAI_Diplome, PAI_CodeTDOpt,
                                                          PAI_CodeDiplome, PAI_SansValeurParDefaut}
                                : TypeParametresAffichage{PAI_CodeTDOpt, PAI_SansChevrons,
                                                          PAI_SansValeurParDefaut}));
                    else if (genre == TGenre::Salle)
                        valeurs.append(visu.Libelle(
                            genre, n,
                            Avec({PAI_Code, PAI_SansValeurParDefaut}, PAI_GroupeSalle, FAvecNomGroupeSalle)));
                    else
                        valeurs.append(r->Code);
                    break;
                // Nothing is appended for these here: the dates depend on a student and are added
                // by TChampExportPromotionsDEleve, and the colour is written by
                // TChampExportMatieres.
                case TypeSousChamp::Couleur:
                case TypeSousChamp::DtDeb:
                case TypeSousChamp::DtFin:
                    break;
            }
        }
    }
}

TypeListeString TChampExportRessources::ListePathSousChampSelonAffichage() const {
    TypeListeString r;
    r.Append(GetPathUnSousChamp(u"NomPerso"_qs));
    return r;
}

// Takes the short name without suffix and adds that of the field before comparing. A sub-field
// that was not created gives an empty path.
QString TChampExportRessources::GetPathUnSousChamp(const QString& ANomCourt) const {
    const QString nom = ANomCourt + FSuffixe;
    for (const TSousChamp& s : FListe)
        if (s.Champ->Nom() == nom) return s.Champ->GetPath();
    return {};
}

TypeListeString TChampExportRessources::GetListePathSousChamp() const {
    TypeListeString r;
    for (const TSousChamp& s : FListe) r.Append(s.Champ->GetPath());
    return r;
}

// Returns false without touching the field when the course has no resource of these kinds on these
// weeks, which lets the caller try other kinds; otherwise the field is filled and the result is
// true.
bool TChampExportRessources::ValeursDuCoursDeGenres(TBaseXiOV* ABase, uint32_t ACours, TypeDomaine ASemaines,
                                                    TypeListeGenreRessource AGenres) {
    TCardinalDynArray ressources;
    ABase->ObjetRequis<TRequetesCours>()->GetRessourcesDansDomaineCours(ACours, AGenres, ASemaines,
                                                                        ressources);
    if (ressources.isEmpty()) return false;
    SetValeurs(ABase, EnVecteur(ressources));
    return true;
}

// Keeps the root entry and inserts the suffixed catalogue entries just after it; AEntrees itself
// is not modified. With entries A, R, B, root R and the subject catalogue of five, the result has
// eight entries: A, R, the five, then B. A root that is absent raises an exception, and if it
// appears twice only the first is expanded.
TListeViewImportExportChamps TChampExportRessources::Remplacer(
    const QString& ARacine, const QString& ASuffixe, const TListeViewImportExportChamps& AEntrees,
    const std::vector<TypeViewImportExportPRS>& ACatalogue) {
    const auto racine = std::find_if(AEntrees.begin(), AEntrees.end(),
                                     [&](const TypeViewImportExportChamp& e) { return e.NomRef == ARacine; });
    if (racine == AEntrees.end()) throw EExceptionImportExport(ExportUtilitaires_RS_RacineAbsente, {ARacine});
    TListeViewImportExportChamps r(AEntrees.begin(), racine + 1);
    for (const TypeViewImportExportPRS& c : ACatalogue)
        r.push_back(
            {c.NomRef + ASuffixe, c.NomAffichage ? LoadResString(*c.NomAffichage) : QString(), c.TailleFixe});
    r.insert(r.end(), racine + 1, AEntrees.end());
    return r;
}

TListeViewImportExportChamps TChampExportRessources::RemplacerRacineListeViewChamps(
    const QString& ARacine, const QString& ASuffixe, const TListeViewImportExportChamps& AEntrees) {
    return Remplacer(ARacine, ASuffixe, AEntrees, CatalogueViewRessources());
}

// --- The kinds ---

namespace {
using enum TypeChampsRessource;
// Each suffix serves both the constructor of its kind and its RemplacerRacineListeViewChamps. The
// two must agree, otherwise the view entries would name sub-fields that do not exist.
const QString cSuffixeEnseignants = QStringLiteral("_ENS");
const QString cSuffixeSalles = QStringLiteral("_SAL");
const QString cSuffixePromotions = QStringLiteral("_DIP");
}  // namespace

TChampExportEnseignants::TChampExportEnseignants(const QString& ANom)
    : TChampExportRessources(
          ANom, {tresCivilite, tresNom, tresPrenom, tresNomParamListe, tresUID, tresCAS, tresCode},
          cSuffixeEnseignants) {
    FFormatPerso = {PAI_Nom, PAI_Prenom};
    FGenresCours = {TGenre::Professeur};
}

TListeViewImportExportChamps TChampExportEnseignants::RemplacerRacineListeViewChamps(
    const QString& ARacine, const TListeViewImportExportChamps& AEntrees) {
    return TChampExportRessources::RemplacerRacineListeViewChamps(ARacine, cSuffixeEnseignants, AEntrees);
}

TChampExportSalles::TChampExportSalles(const QString& ANom)
    : TChampExportRessources(ANom, {tresNomObjet, tresNomParamListe, tresUID, tresCode}, cSuffixeSalles) {
    FFormatPerso = {PAI_Nom};
    FGenresCours = {TGenre::Salle};
}

TListeViewImportExportChamps TChampExportSalles::RemplacerRacineListeViewChamps(
    const QString& ARacine, const TListeViewImportExportChamps& AEntrees) {
    return TChampExportRessources::RemplacerRacineListeViewChamps(ARacine, cSuffixeSalles, AEntrees);
}

// FFormatPerso is not set here, unlike for teachers and rooms: one fixed format would not suit
// both groups and classes, and an empty one lets SetValeurs choose by kind.
TChampExportPromotions::TChampExportPromotions(const QString& ANom)
    : TChampExportRessources(ANom, {tresNomObjet, tresNomParamListe, tresUID, tresCode}, cSuffixePromotions) {
    FGenresCours = {TGenre::Groupe};
    FGenresRepli = {TGenre::Classe, TGenre::TD, TGenre::Option};
}

TListeViewImportExportChamps TChampExportPromotions::RemplacerRacineListeViewChamps(
    const QString& ARacine, const TListeViewImportExportChamps& AEntrees) {
    return TChampExportRessources::RemplacerRacineListeViewChamps(ARacine, cSuffixePromotions, AEntrees);
}

TChampExportPromotionsDEleve::TChampExportPromotionsDEleve(const QString& ANom)
    : TChampExportRessources(ANom, {tresNomObjet, tresNomParamListe, tresUID, tresCode}, cSuffixePromotions) {
    // The dates are simple lists and are created after those of the base, so they come last in the
    // sub-field paths.
    AjouterSousChamp(u"DtDeb"_qs, ExportUtilitaires_RS_ColDateEntree, true);
    AjouterSousChamp(u"DtFin"_qs, ExportUtilitaires_RS_ColDateSortie, true);
}

// Fills the ordinary columns through SetValeurs, then adds the entry and exit dates of the student
// in each resource. The order matters: SetValeurs reads FNomPromoComplet, and it empties all the
// lists, so dates appended earlier would be lost. ANomsComplets stays in force for later calls on
// this field.
void TChampExportPromotionsDEleve::SetPromoEleve(TBaseXiOV* ABase, uint32_t AEleve, bool AQueLesPromotions,
                                                 bool ANomsComplets) {
    TypeListeGenreRessource genres{TGenre::Classe};
    if (!AQueLesPromotions) {
        genres.Inclure(TGenre::Option);
        genres.Inclure(TGenre::TD);
    }
    TypeEnsembleCardinal ressources;
    ABase->ObjetRequis<TRequetesEleves>()->GetRessourcesDeEleve(AEleve, genres, ressources);
    FNomPromoComplet = ANomsComplets;
    std::vector<uint32_t> numeros;
    for (int32_t i = 0; i < ressources.Count(); ++i) numeros.push_back(ressources[i]);
    SetValeurs(ABase, numeros);
    auto* ressourcesTable = ABase->ObjetRequis<TXiRessource>();
    auto* visu = ABase->ObjetRequis<TRequetesVisuEleve>();
    for (uint32_t n : numeros) {
        // The same test as in SetValeurs, on the same numbers in the same order, keeps the dates
        // level with the names. For 5, 9 and 12 where 9 has no article, both the name list and the
        // date lists hold two values.
        if (!ressourcesTable->GetPointeurArticle(n, TModeArticleAbsent::Nul)) continue;
        for (TSousChamp& s : FListe) {
            QString date;
            if (s.Genre == TypeSousChamp::DtDeb)
                visu->GetDateEntree(AEleve, n, date);
            else if (s.Genre == TypeSousChamp::DtFin)
                visu->GetDateSortie(AEleve, n, date);
            else
                continue;
            s.Champ->FVal.append(date);
        }
    }
}

TChampExportMatieres::TChampExportMatieres(const QString& ANom, const QString& ASuffixe)
    : TChampExportRessources(ANom, {tresLibelle, tresUID, tresCouleur, tresNomParamListe, tresCode},
                             ASuffixe) {
    FFormatPerso = {PAI_Nom};
}

// The counterpart of the base's filling for subjects, which are read from their own table. The
// format of NomPerso is settled once before the loop, since there is a single kind of object and
// so a single default.
void TChampExportMatieres::SetValeurs(TBaseXiOV* ABase, const std::vector<uint32_t>& AMatieres) {
    FVal = int(AMatieres.size());
    Effacer();
    if (AMatieres.empty()) return;
    auto* matieres = ABase->ObjetRequis<TXiMatiere>();
    auto* visu = ABase->ObjetRequis<TRequetesVisuMatiere>();
    const TypeParametresAffichage perso =
        FFormatPerso.EstVide() ? TypeParametresAffichage{PAI_Nom} : FFormatPerso;
    for (uint32_t n : AMatieres) {
        const TypeMatiere* m = matieres->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!m) continue;
        for (TSousChamp& s : FListe) {
            QStringList& valeurs = s.Champ->FVal;
            switch (s.Genre) {
                case TypeSousChamp::Nom:
                    valeurs.append(m->Libelle);
                    break;
                case TypeSousChamp::UID:
                    valeurs.append(m->Identifiant);
                    break;
                case TypeSousChamp::Code:
                    valeurs.append(m->CodeMatiere);
                    break;
                case TypeSousChamp::NomPerso: {
                    QString t;
                    visu->GetLibelle(n, perso, cSeparateur, t);
                    valeurs.append(t);
                    break;
                }
                case TypeSousChamp::Couleur:
                    // The colour is written as a decimal integer.
                    valeurs.append(QString::number(m->CouleurMatiere));
                    break;
                default:
                    break;
            }
        }
    }
}

// The colour column accompanies the personalised name only when the chosen format asks for colour.
TypeListeString TChampExportMatieres::ListePathSousChampSelonAffichage() const {
    TypeListeString r = TChampExportRessources::ListePathSousChampSelonAffichage();
    if (FFormatPerso.Contient(PAI_Couleur)) r.Append(GetPathUnSousChamp(u"Couleur"_qs));
    return r;
}

// For a text that has no subject behind it: the field counts one value, the name column receives
// it and the other columns stay empty.
void TChampExportMatieres::SetLibelleSeul(const QString& ALibelle) {
    FVal = 1;
    Effacer();
    for (TSousChamp& s : FListe)
        if (s.Genre == TypeSousChamp::Nom) s.Champ->FVal.append(ALibelle);
}

TListeViewImportExportChamps TChampExportMatieres::RemplacerRacineListeViewChamps(
    const QString& ARacine, const QString& ASuffixe, const TListeViewImportExportChamps& AEntrees) {
    return Remplacer(ARacine, ASuffixe, AEntrees, CatalogueViewMatieres());
}

// Collects the students of all the degree groups of the course, with the same weeks limiting both
// the resources and their members. Unlike the degree-group field, it queries the four kinds
// together, with no fallback.
void TChampExportEtudiants::SetValeursPourLeCours(TBaseXiOV* ABase, uint32_t ACours, TypeDomaine ASemaines) {
    TCardinalDynArray ressources;
    ABase->ObjetRequis<TRequetesCours>()->GetRessourcesDansDomaineCours(
        ACours, {TGenre::Groupe, TGenre::Classe, TGenre::TD, TGenre::Option}, ASemaines, ressources);
    auto* requetes = ABase->ObjetRequis<TRequetesEleves>();
    // The set removes duplicates, since a student may belong to both a class and one of its TD
    // groups: members 7, 3 and then 7 again give 3, 7. The export order is therefore that of the
    // numbers, not of the names.
    std::set<uint32_t> eleves;
    for (uint32_t r : ressources) {
        TypeEnsembleCardinal membres;
        requetes->GetElevesDeRessourceSurDomaine(r, ASemaines, membres);
        for (int32_t i = 0; i < membres.Count(); ++i) eleves.insert(membres[i]);
    }
    if (eleves.empty())
        Effacer();
    else
        SetValeurs(ABase, std::vector<uint32_t>(eleves.begin(), eleves.end()));
}

void TChampExportEtudiants::SetValeurs(TBaseXiOV* ABase, const std::vector<uint32_t>& AEleves) {
    FVal = int(AEleves.size());
    Effacer();
    if (AEleves.empty()) return;
    auto* eleves = ABase->ObjetRequis<TXiEleve>();
    auto* visu = ABase->ObjetRequis<TRequetesVisuEleve>();
    const TypeParametresAffichage perso =
        FFormatPerso.EstVide() ? TypeParametresAffichage{PAI_Nom, PAI_Prenom} : FFormatPerso;
    for (uint32_t n : AEleves) {
        const TypeEleve* e = eleves->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!e) continue;
        for (TSousChamp& s : FListe) {
            QString t;
            switch (s.Genre) {
                case TypeSousChamp::Civ:
                    t = visu->GetCivilite(n);
                    break;
                case TypeSousChamp::Nom:
                    visu->GetLibelle(n, {PAI_Nom}, t);
                    break;
                case TypeSousChamp::Prenom:
                    visu->GetLibelle(n, {PAI_Prenom, PAI_SansValeurParDefaut}, t);
                    break;
                case TypeSousChamp::NomPerso:
                    visu->GetLibelle(n, perso, t);
                    break;
                case TypeSousChamp::UID:
                    t = e->Identifiant;
                    break;
                case TypeSousChamp::CAS:
                    t = e->IdentifiantCAS;
                    break;
                default:
                    // This leaves the switch and goes on to the next sub-field, skipping the
                    // append below. The kinds handled above each append one text per student, even
                    // an empty one, which keeps their lists level.
                    continue;
            }
            s.Champ->FVal.append(t);
        }
    }
}

}  // namespace orv
