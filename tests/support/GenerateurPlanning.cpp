/*
 * Builds a complete planning base in memory from a short description: a time grid, row counts, a
 * few names and a seed. A description starts from a preset or from JSON laid over an existing one,
 * and it is checked as a whole before anything is built. The generator then fills the base table
 * by table. Its steps share one random sequence and one result record holding the numbers of the
 * rows already made, so their order decides both which rows can be referred to and which values
 * are drawn. Equal descriptions are meant to give equal bases, and the last function finds the
 * first difference between two of them.
 */
#include "support/GenerateurPlanning.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/runtime/Assertions.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/Eleve.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/planning/SatellitesCours.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "model/values/HttpChaine.h"
#include "support/Planning.h"

namespace orv::test {

// --- presets ---

TDescriptionPlanning TDescriptionPlanning::Minuscule() {
    // Sizes and grid stay at the defaults of the structure; this preset sets the name, the seed
    // and the known occupation.
    TDescriptionPlanning d;
    d.Nom = QStringLiteral("Minuscule");
    d.Graine = 1;
    // Teacher of rank 2 counted from 1, place 4 of the week counted from 0, weeks 3 to 4
    // inclusive.
    d.Occupation = {2, 4, 3, 4};
    return d;
}

TDescriptionPlanning TDescriptionPlanning::Demo() {
    TDescriptionPlanning d;
    d.Nom = QStringLiteral("Démonstration");
    d.Graine = 2024;
    // The 30 courses split as follows: 3 known ones, 1 for the occupation, 6 for the busiest
    // teacher and 1 busiest course leave 19. Three parents with two children each take 9 of them,
    // and 10 plain courses remain.
    auto& t = d.Tailles;
    t.Utilisateurs = 3;
    t.Groupes = 2;
    t.Sites = 2;
    t.Calendriers = 2;
    t.Statuts = 3;
    t.Professeurs = 8;
    t.Classes = 4;
    t.TD = 8;
    t.Salles = 6;
    t.GroupesSalles = 1;
    t.Matieres = 10;
    t.Familles = 2;
    t.Eleves = 24;
    t.Typologies = 3;
    t.Ponderations = 2;
    t.Regroupements = 2;
    t.Cursus = 2;
    t.Modules = 4;
    t.Cours = 30;
    t.CoursProfesseurCharge = 6;
    t.ElevesGrandeClasse = 8;
    t.TDGrandeClasse = 2;
    t.ParentsPourMille = 100;
    t.EnfantsParParent = 2;
    t.PlacesPourCent = 70;
    // Tuesday, third place of the day, weeks 3 to 4.
    d.Occupation = {2, 1 * d.Grille.PlacesParJour + 2, 3, 4};
    // Names are given to rows by rank. The lists of this preset are as long as the matching
    // counts, so no row falls back to a numbered name; raising a count without adding names would
    // bring in names such as "Site 3".
    d.Noms.Sites = {QStringLiteral("Campus central"), QStringLiteral("Annexe")};
    d.Noms.Matieres = {QStringLiteral("Mathématiques"), QStringLiteral("Physique"),
                       QStringLiteral("Chimie"),        QStringLiteral("Informatique"),
                       QStringLiteral("Anglais"),       QStringLiteral("Histoire"),
                       QStringLiteral("Économie"),      QStringLiteral("Biologie"),
                       QStringLiteral("Philosophie"),   QStringLiteral("Sport")};
    d.Noms.Classes = {QStringLiteral("L1 Sciences"), QStringLiteral("L2 Sciences"),
                      QStringLiteral("L1 Lettres"), QStringLiteral("M1 Gestion")};
    // With six rooms of which one is a group, the last name falls on the room group, since groups
    // take the last ranks.
    d.Noms.Salles = {QStringLiteral("Amphi A"), QStringLiteral("Salle 101"), QStringLiteral("Salle 102"),
                     QStringLiteral("Labo 1"),  QStringLiteral("Salle 201"), QStringLiteral("Gymnase")};
    return d;
}

TDescriptionPlanning TDescriptionPlanning::Universite() {
    TDescriptionPlanning d;
    d.Nom = QStringLiteral("Université");
    d.Graine = 19;
    // Of the 20000 courses, 45 are special ones and 2000 parents with three children take 8000,
    // which leaves 11955 plain courses.
    auto& t = d.Tailles;
    t.Utilisateurs = 40;
    t.Groupes = 4;
    t.Sites = 6;
    t.Calendriers = 4;
    t.Statuts = 5;
    t.Professeurs = 4000;
    t.Classes = 1000;
    t.TD = 3000;
    t.Salles = 1600;
    t.GroupesSalles = 120;
    t.Matieres = 2500;
    t.Familles = 10;
    t.Eleves = 80000;
    t.Typologies = 8;
    t.Ponderations = 4;
    t.Regroupements = 50;
    t.Cursus = 200;
    t.Modules = 600;
    t.Cours = 20000;
    t.CoursProfesseurCharge = 40;
    // The 400 students are dealt over the 12 TD groups by rank: 400 = 12 * 33 + 4, so the first
    // four groups get 34 students and the others 33.
    t.ElevesGrandeClasse = 400;
    t.TDGrandeClasse = 12;
    t.ParentsPourMille = 100;
    t.EnfantsParParent = 3;
    t.PlacesPourCent = 80;
    t.Etablissements = 5;
    t.Entetes = 8;
    t.FormatsImpression = 60;
    t.ModelesLettres = 40;
    t.ModelesSMS = 20;
    t.ModelesMail = 10;
    t.LettresEnvoyees = 12000;
    t.SMSEnvoyes = 8000;
    t.MotifsAbsence = 8;
    t.Absences = 200000;
    t.Appels = 200000;
    t.Programmes = 3000;
    t.ContenusParProgramme = 8;
    t.DocumentsJoints = 4000;
    t.RapportsImport = 50;
    t.ImportsAuto = 400;
    t.ListesPersonnes = 40;
    t.Responsables = 120000;
    t.MotifsAnnulation = 10;
    t.Entreprises = 1500;
    t.Stages = 5000;
    t.JoursFeries = 12;
    t.CoutsHoraires = 10;
    t.QuotitesProfesseurs = 1000;
    t.MemosCours = 2000;
    t.Personnels = 200;
    t.Photos = 20000;
    t.Annulations = 1000;
    t.ComptesEnLigne = 40;
    t.ModelesCours = 300;
    t.DemandesReservation = 5000;
    d.Occupation = {2, 1 * d.Grille.PlacesParJour + 2, 3, 4};
    return d;
}

// Two of each kind at least, so that a reference may name another row than its own, and
// the last step's references on top: every table of the planning base holds rows, and
// every reference a table declares names an article in every table it may name. Two of
// them live in a session only and a base file does not carry them: the course a copy was
// made from, the resource blamed for a failed placement.
TDescriptionPlanning TDescriptionPlanning::ToutesReferences() {
    TDescriptionPlanning d = Minuscule();
    d.Nom = QStringLiteral("Toutes références");
    d.Graine = 7;
    auto& t = d.Tailles;
    t.Groupes = 2;
    t.Sites = 2;
    t.Calendriers = 2;
    t.Familles = 2;
    t.Cursus = 2;
    t.Cours = 12;
    // Turns on the last step of Generer. That step is not handed the random sequence and runs
    // after the others, so the rows made earlier are the same with or without it.
    d.ReferencesCompletes = true;
    return d;
}

// --- checking a description ---

namespace {

// Marked noreturn because callers go on as if the refused case were gone: the readers below
// dereference a search result right after this call, with no other guard.
[[noreturn]] void RefuserDescriptionGen(const QString& AQuoi, const QString& APourquoi) {
    throw EDescriptionPlanning(u"Description du planning : %s : %s", {AQuoi, APourquoi});
}

// Both bounds are accepted. The values are widened to 64 bits, so 32-bit counts and computed
// limits pass through unchanged.
void VerifierBornesGen(const QString& AQuoi, int64_t AValeur, int64_t AMin, int64_t AMax) {
    if (AValeur < AMin || AValeur > AMax)
        RefuserDescriptionGen(AQuoi,
                              QStringLiteral("%1 n'est pas entre %2 et %3").arg(AValeur).arg(AMin).arg(AMax));
}

// The counts of the sizes, with their JSON names and bounds.
struct TChampTailleGen {
    // The JSON member name, compared exactly as written, case included. It also appears in the
    // messages of the check, after "Tailles.".
    const char* Nom;
    // A pointer to member rather than an offset or a switch: the same entry lets the reader write
    // the field, the check test it and the reduction divide it, on whichever description is at
    // hand.
    int32_t TTaillesPlanning::*Champ;
    // Largest accepted value, inclusive; the smallest is 0 for the whole table.
    int32_t Max;
};

constexpr int32_t cMaxCompteGen = 10'000'000;

// A size has to be listed here to be usable from JSON: a name absent from the table is refused as
// unknown, and its field would be neither bounded nor reduced. Limits that depend on another size
// are not here but in VerifierDescriptionPlanning.
const TChampTailleGen cChampsTaillesGen[] = {
    {"Utilisateurs", &TTaillesPlanning::Utilisateurs, 100000},
    {"Groupes", &TTaillesPlanning::Groupes, 100000},
    {"Sites", &TTaillesPlanning::Sites, 10000},
    {"Calendriers", &TTaillesPlanning::Calendriers, 10000},
    {"Statuts", &TTaillesPlanning::Statuts, 10000},
    {"Professeurs", &TTaillesPlanning::Professeurs, cMaxCompteGen},
    {"Classes", &TTaillesPlanning::Classes, cMaxCompteGen},
    {"TD", &TTaillesPlanning::TD, cMaxCompteGen},
    {"Salles", &TTaillesPlanning::Salles, cMaxCompteGen},
    {"GroupesSalles", &TTaillesPlanning::GroupesSalles, cMaxCompteGen},
    {"Matieres", &TTaillesPlanning::Matieres, cMaxCompteGen},
    {"Familles", &TTaillesPlanning::Familles, 10000},
    {"Eleves", &TTaillesPlanning::Eleves, cMaxCompteGen},
    {"Typologies", &TTaillesPlanning::Typologies, 10000},
    {"Ponderations", &TTaillesPlanning::Ponderations, 10000},
    {"Regroupements", &TTaillesPlanning::Regroupements, 100000},
    {"Cursus", &TTaillesPlanning::Cursus, cMaxCompteGen},
    {"Modules", &TTaillesPlanning::Modules, cMaxCompteGen},
    {"Cours", &TTaillesPlanning::Cours, cMaxCompteGen},
    {"CoursProfesseurCharge", &TTaillesPlanning::CoursProfesseurCharge, 10000},
    {"ElevesGrandeClasse", &TTaillesPlanning::ElevesGrandeClasse, cMaxCompteGen},
    {"TDGrandeClasse", &TTaillesPlanning::TDGrandeClasse, cMaxCompteGen},
    {"ParentsPourMille", &TTaillesPlanning::ParentsPourMille, 1000},
    {"EnfantsParParent", &TTaillesPlanning::EnfantsParParent, 100},
    {"PlacesPourCent", &TTaillesPlanning::PlacesPourCent, 100},
    {"Etablissements", &TTaillesPlanning::Etablissements, 10000},
    {"Entetes", &TTaillesPlanning::Entetes, 10000},
    {"FormatsImpression", &TTaillesPlanning::FormatsImpression, 100000},
    {"ModelesLettres", &TTaillesPlanning::ModelesLettres, 100000},
    {"ModelesSMS", &TTaillesPlanning::ModelesSMS, 100000},
    {"ModelesMail", &TTaillesPlanning::ModelesMail, 100000},
    {"LettresEnvoyees", &TTaillesPlanning::LettresEnvoyees, cMaxCompteGen},
    {"SMSEnvoyes", &TTaillesPlanning::SMSEnvoyes, cMaxCompteGen},
    {"MotifsAbsence", &TTaillesPlanning::MotifsAbsence, 10000},
    {"Absences", &TTaillesPlanning::Absences, cMaxCompteGen},
    {"Appels", &TTaillesPlanning::Appels, cMaxCompteGen},
    {"Programmes", &TTaillesPlanning::Programmes, cMaxCompteGen},
    {"ContenusParProgramme", &TTaillesPlanning::ContenusParProgramme, 1000},
    {"DocumentsJoints", &TTaillesPlanning::DocumentsJoints, cMaxCompteGen},
    {"RapportsImport", &TTaillesPlanning::RapportsImport, 100000},
    {"ImportsAuto", &TTaillesPlanning::ImportsAuto, 100000},
    {"ListesPersonnes", &TTaillesPlanning::ListesPersonnes, 100000},
    {"Responsables", &TTaillesPlanning::Responsables, cMaxCompteGen},
    {"MotifsAnnulation", &TTaillesPlanning::MotifsAnnulation, 10000},
    {"Entreprises", &TTaillesPlanning::Entreprises, cMaxCompteGen},
    {"Stages", &TTaillesPlanning::Stages, cMaxCompteGen},
    {"JoursFeries", &TTaillesPlanning::JoursFeries, 366},
    {"CoutsHoraires", &TTaillesPlanning::CoutsHoraires, 10000},
    {"QuotitesProfesseurs", &TTaillesPlanning::QuotitesProfesseurs, cMaxCompteGen},
    {"MemosCours", &TTaillesPlanning::MemosCours, cMaxCompteGen},
    {"Personnels", &TTaillesPlanning::Personnels, cMaxCompteGen},
    {"Photos", &TTaillesPlanning::Photos, cMaxCompteGen},
    {"Annulations", &TTaillesPlanning::Annulations, cMaxCompteGen},
    {"ComptesEnLigne", &TTaillesPlanning::ComptesEnLigne, 100000},
    {"ModelesCours", &TTaillesPlanning::ModelesCours, 100000},
    {"DemandesReservation", &TTaillesPlanning::DemandesReservation, cMaxCompteGen},
};

// A reduced planning keeps its short lists whole (sites, calendars, statuses, motives...)
// and at least this many rows of the others.
constexpr int32_t cPlancherReductionGen = 10;

// Not counts of rows: what a reduced planning keeps as it is.
bool EstProportionGen(int32_t TTaillesPlanning::*AChamp) {
    // Fields are recognised by comparing member pointers. CoursProfesseurCharge is in the list, so
    // the busiest teacher keeps a full load in a reduced planning, while the share of students and
    // TD groups of the large class is divided like other counts.
    return AChamp == &TTaillesPlanning::CoursProfesseurCharge ||
           AChamp == &TTaillesPlanning::ParentsPourMille || AChamp == &TTaillesPlanning::EnfantsParParent ||
           AChamp == &TTaillesPlanning::PlacesPourCent || AChamp == &TTaillesPlanning::ContenusParProgramme;
}

// Ties a JSON name to the variable that receives it. The pointer is borrowed, so the variable has
// to live until the reading call returns.
struct TChampEntierGen {
    const char* Nom;
    int32_t* Valeur;
};

}  // namespace

// Divides the counts and copies the grid, names, seed and occupation unchanged. The occupation
// still has to fit the smaller planning: with 4000 teachers divided by 100, a rank above 40 is
// refused when the result is checked.
TDescriptionPlanning ReduireDescriptionPlanning(const TDescriptionPlanning& ADescription, int32_t ADiviseur) {
    // Precondition that also keeps the division below from dividing by zero. A divisor of 1 gives
    // the sizes back unchanged.
    ORV_REQUIRE(ADiviseur >= 1);
    TDescriptionPlanning d = ADescription;
    for (const TChampTailleGen& c : cChampsTaillesGen) {
        // Divided by 100, 4000 teachers become 40, 40 users become 10 and 6 sites stay 6. The
        // formula never reverses the order of two counts, so room groups still do not exceed rooms
        // and the TD groups of the large class still do not exceed the TD groups.
        int32_t& n = d.Tailles.*c.Champ;
        if (!EstProportionGen(c.Champ)) n = std::max(std::min(n, cPlancherReductionGen), n / ADiviseur);
    }
    return d;
}

// Throws at the first value refused and changes nothing. Later tests lean on earlier ones: the
// grid is bounded before it is divided, and the sizes before they serve as limits for one another.
// The generator indexes its lists on the strength of these tests.
void VerifierDescriptionPlanning(const TDescriptionPlanning& ADescription) {
    const auto& g = ADescription.Grille;
    VerifierBornesGen(QStringLiteral("Grille.Jours"), g.Jours, 1, 7);
    VerifierBornesGen(QStringLiteral("Grille.PlacesParJour"), g.PlacesParJour, 1, 288);
    VerifierBornesGen(QStringLiteral("Grille.HeuresParJour"), g.HeuresParJour, 1, 24);
    VerifierBornesGen(QStringLiteral("Grille.Semaines"), g.Semaines, 1, 52);
    // PlacesHeure divides one by the other and needs an exact result: 24 places over 8 hours make
    // 3 places an hour. HeuresParJour is known to be at least 1 here, so the remainder is defined.
    if (g.PlacesParJour % g.HeuresParJour != 0)
        RefuserDescriptionGen(QStringLiteral("Grille.PlacesParJour"),
                              QStringLiteral("%1 n'est pas un multiple de Grille.HeuresParJour (%2)")
                                  .arg(g.PlacesParJour)
                                  .arg(g.HeuresParJour));
    const auto& t = ADescription.Tailles;
    // Fixed bounds come first, so the counts used as upper limits just below are already known not
    // to be negative.
    for (const TChampTailleGen& c : cChampsTaillesGen)
        VerifierBornesGen(QStringLiteral("Tailles.") + QLatin1String(c.Nom), t.*c.Champ, 0, c.Max);
    // Room groups are counted among the rooms, not added to them: 6 rooms with 1 group make 6
    // rows.
    VerifierBornesGen(QStringLiteral("Tailles.GroupesSalles"), t.GroupesSalles, 0, t.Salles);
    // Without a class there is no large class to hold them, so both shares must then be 0.
    VerifierBornesGen(QStringLiteral("Tailles.TDGrandeClasse"), t.TDGrandeClasse, 0, t.Classes ? t.TD : 0);
    VerifierBornesGen(QStringLiteral("Tailles.ElevesGrandeClasse"), t.ElevesGrandeClasse, 0,
                      t.Classes ? t.Eleves : 0);
    // NouveauCours picks a subject and ProfesseurTire a teacher without testing for empty lists.
    // This refusal is what keeps them from indexing an empty vector.
    if (t.Cours && (t.Professeurs == 0 || t.Matieres == 0))
        RefuserDescriptionGen(QStringLiteral("Tailles.Cours"),
                              QStringLiteral("des cours demandent au moins un professeur et une matière"));
    const auto& o = ADescription.Occupation;
    // A teacher of 0 means no known occupation, and the other three members are then left
    // unchecked. A negative rank does enter this block and is refused by the next line.
    if (o.Professeur != 0) {
        VerifierBornesGen(QStringLiteral("Occupation.Professeur"), o.Professeur, 0, t.Professeurs);
        // Places run through the week from 0: five days of 24 places allow 0 to 119, and place 26
        // is the third one of the second day.
        VerifierBornesGen(QStringLiteral("Occupation.Place"), o.Place, 0, g.Jours * g.PlacesParJour - 1);
        VerifierBornesGen(QStringLiteral("Occupation.SemaineDebut"), o.SemaineDebut, 1, g.Semaines);
        VerifierBornesGen(QStringLiteral("Occupation.SemaineFin"), o.SemaineFin, o.SemaineDebut, g.Semaines);
        // Needed on top of the rule on courses, which asks for a subject only when there are
        // courses: an occupation described with no course at all still comes through here.
        if (t.Matieres == 0)
            RefuserDescriptionGen(QStringLiteral("Occupation.Professeur"),
                                  QStringLiteral("l'occupation demande au moins une matière"));
    }
}

// --- reading JSON ---

namespace {

// Each name carries its French article because it is put straight into "%1 attendu, %2 trouvé".
// The default branch covers an undefined value.
QString TypeJsonGen(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Bool:
            return QStringLiteral("un booléen");
        case QJsonValue::Double:
            return QStringLiteral("un nombre");
        case QJsonValue::String:
            return QStringLiteral("un texte");
        case QJsonValue::Array:
            return QStringLiteral("un tableau");
        case QJsonValue::Object:
            return QStringLiteral("un objet");
        default:
            return QStringLiteral("une valeur indéfinie");
    }
}

// Also noreturn, so the readers convert the value right after it, with its type settled.
[[noreturn]] void RefuserTypeGen(const QString& AQuoi, const QJsonValue& v, const QString& AAttendu) {
    RefuserDescriptionGen(AQuoi, QStringLiteral("%1 attendu, %2 trouvé").arg(AAttendu, TypeJsonGen(v)));
}

// A JSON number is read as a double: 12 and 12.0 are both accepted, 12.5 is refused. Only the
// 32-bit range is tested here; the limits of each field come later, in
// VerifierDescriptionPlanning.
int32_t EntierJsonGen(const QString& AQuoi, const QJsonValue& v) {
    if (!v.isDouble()) RefuserTypeGen(AQuoi, v, QStringLiteral("un entier"));
    const double d = v.toDouble();
    // The range is tested before the cast, since converting a double that does not fit an int32_t
    // is undefined behaviour in C++.
    if (d != std::floor(d) || d < double(std::numeric_limits<int32_t>::min()) ||
        d > double(std::numeric_limits<int32_t>::max()))
        RefuserDescriptionGen(AQuoi, QStringLiteral("%1 n'est pas un entier de 32 bits").arg(d));
    return int32_t(d);
}

QString TexteJsonGen(const QString& AQuoi, const QJsonValue& v) {
    if (!v.isString()) RefuserTypeGen(AQuoi, v, QStringLiteral("un texte"));
    return v.toString();
}

// Takes a JSON number or a decimal text. The text form gives access to the whole 64-bit range,
// which a double cannot hold exactly.
uint64_t GraineJsonGen(const QJsonValue& v) {
    const QString quoi = QStringLiteral("Graine");
    if (v.isString()) {
        bool ok = false;
        // The base is fixed at 10, so a prefix such as 0x is not understood and the text is
        // refused instead of being read in another base.
        const uint64_t r = v.toString().toULongLong(&ok, 10);
        if (!ok)
            RefuserDescriptionGen(quoi,
                                  QStringLiteral("« %1 » n'est pas un entier positif").arg(v.toString()));
        return r;
    }
    if (!v.isDouble()) RefuserTypeGen(quoi, v, QStringLiteral("un entier ou un texte décimal"));
    // Beyond 2^53 a JSON number loses digits: such seeds come as text.
    const double d = v.toDouble();
    // 2^53 itself is accepted. As for other integers, fractions and out-of-range values are turned
    // away before the cast.
    if (d != std::floor(d) || d < 0 || d > 9007199254740992.0)
        RefuserDescriptionGen(
            quoi, QStringLiteral("%1 n'est pas un entier entre 0 et 2^53 (en texte au-delà)").arg(d));
    return uint64_t(d);
}

QJsonObject ObjetJsonGen(const QString& AQuoi, const QJsonValue& v) {
    if (!v.isObject()) RefuserTypeGen(AQuoi, v, QStringLiteral("un objet"));
    return v.toObject();
}

// Reads members named in AEntiers; any other member is refused, so that a misspelt name
// is not silently ignored.
void LireEntiersJsonGen(const QString& AObjet, const QJsonObject& o,
                        std::initializer_list<TChampEntierGen> AEntiers) {
    // Members absent from the JSON are not visited, so their variables keep the value they came
    // with. This is what lets a JSON text change one member of a preset.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString quoi = AObjet + u'.' + it.key();
        auto c = std::find_if(AEntiers.begin(), AEntiers.end(),
                              [&](const TChampEntierGen& e) { return it.key() == QLatin1String(e.Nom); });
        // The refusal does not return, so the iterator is known to point at an entry on the next
        // line.
        if (c == AEntiers.end()) RefuserDescriptionGen(quoi, QStringLiteral("membre inconnu"));
        *c->Valeur = EntierJsonGen(quoi, it.value());
    }
}

// Errors name the element by its index from 0, for example Noms.Sites[2] for the third one. An
// empty array is valid and gives an empty list.
QStringList ListeTextesJsonGen(const QString& AQuoi, const QJsonValue& v) {
    if (!v.isArray()) RefuserTypeGen(AQuoi, v, QStringLiteral("un tableau de textes"));
    QStringList r;
    const QJsonArray a = v.toArray();
    for (qsizetype i = 0; i < a.size(); ++i)
        r << TexteJsonGen(QStringLiteral("%1[%2]").arg(AQuoi).arg(i), a[i]);
    return r;
}

// Follows the same rules as LireEntiersJsonGen, with the table of sizes in place of a list given
// by the caller. Values are stored before their limits are tested, so t has to be a working copy
// until the whole description is checked.
void LireTaillesJsonGen(const QJsonObject& o, TTaillesPlanning& t) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString quoi = QStringLiteral("Tailles.") + it.key();
        auto c = std::find_if(std::begin(cChampsTaillesGen), std::end(cChampsTaillesGen),
                              [&](const TChampTailleGen& e) { return it.key() == QLatin1String(e.Nom); });
        if (c == std::end(cChampsTaillesGen)) RefuserDescriptionGen(quoi, QStringLiteral("membre inconnu"));
        t.*c->Champ = EntierJsonGen(quoi, it.value());
    }
}

void LireNomsJsonGen(const QJsonObject& o, TNomsPlanning& n) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString quoi = QStringLiteral("Noms.") + it.key();
        // Picks the list to fill, or null for an unknown name. The array read replaces the list as
        // a whole and is not appended to the names of the preset.
        QStringList* liste = it.key() == u"Sites"      ? &n.Sites
                             : it.key() == u"Matieres" ? &n.Matieres
                             : it.key() == u"Classes"  ? &n.Classes
                             : it.key() == u"Salles"   ? &n.Salles
                                                       : nullptr;
        if (!liste) RefuserDescriptionGen(quoi, QStringLiteral("membre inconnu"));
        *liste = ListeTextesJsonGen(quoi, it.value());
    }
}

}  // namespace

// Lays the JSON over the description received: {"Tailles":{"Cours":50}} applied to a preset
// changes that count and nothing else. A member unknown at any level is refused, as is a value of
// the wrong type.
void LireDescriptionPlanningJson(const QByteArray& AJson, TDescriptionPlanning& ADescription) {
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(AJson, &erreur);
    if (erreur.error != QJsonParseError::NoError)
        throw EDescriptionPlanning(u"Description du planning : JSON illisible à l'octet %d : %s",
                                   {int(erreur.offset), erreur.errorString()});
    // Well-formed JSON may also be an array at the top level, and an array names no members to
    // read.
    if (!doc.isObject())
        throw EDescriptionPlanning(
            QStringLiteral("Description du planning : un objet JSON est attendu au premier niveau"));
    // Filled aside, so that a refusal leaves the caller's description as it was.
    TDescriptionPlanning d = ADescription;
    const QJsonObject racine = doc.object();
    for (auto it = racine.begin(); it != racine.end(); ++it) {
        const QString& cle = it.key();
        if (cle == u"Nom") {
            d.Nom = TexteJsonGen(cle, it.value());
        } else if (cle == u"Graine") {
            d.Graine = GraineJsonGen(it.value());
        } else if (cle == u"Grille") {
            auto& g = d.Grille;
            // The grid values are stored here without being compared, because members may come in
            // any order and one of them may be left to the preset.
            LireEntiersJsonGen(cle, ObjetJsonGen(cle, it.value()),
                               {{"Jours", &g.Jours},
                                {"PlacesParJour", &g.PlacesParJour},
                                {"HeuresParJour", &g.HeuresParJour},
                                {"Semaines", &g.Semaines}});
        } else if (cle == u"Tailles") {
            LireTaillesJsonGen(ObjetJsonGen(cle, it.value()), d.Tailles);
        } else if (cle == u"Occupation") {
            auto& o = d.Occupation;
            LireEntiersJsonGen(cle, ObjetJsonGen(cle, it.value()),
                               {{"Professeur", &o.Professeur},
                                {"Place", &o.Place},
                                {"SemaineDebut", &o.SemaineDebut},
                                {"SemaineFin", &o.SemaineFin}});
        } else if (cle == u"Noms") {
            LireNomsJsonGen(ObjetJsonGen(cle, it.value()), d.Noms);
        } else if (cle == u"ReferencesCompletes") {
            // Strict on the type: 0, 1 and the text "true" are refused rather than converted.
            if (!it.value().isBool()) RefuserTypeGen(cle, it.value(), QStringLiteral("un booléen"));
            d.ReferencesCompletes = it.value().toBool();
        } else {
            RefuserDescriptionGen(cle, QStringLiteral("membre inconnu"));
        }
    }
    // Checked once everything is read, since limits depend on other members: a PlacesParJour from
    // the JSON may be valid only with the HeuresParJour of the preset.
    VerifierDescriptionPlanning(d);
    // Reached only when nothing above has thrown, so the caller sees either the whole change or
    // none of it.
    ADescription = std::move(d);
}

// Adds the reading of the file and nothing more: errors in the content are the ones of
// LireDescriptionPlanningJson, which do not carry the path.
void LireDescriptionPlanningFichierJson(const QString& AChemin, TDescriptionPlanning& ADescription) {
    QFile f(AChemin);
    if (!f.open(QIODevice::ReadOnly))
        throw EDescriptionPlanning(u"Description du planning : impossible de lire %s : %s",
                                   {AChemin, f.errorString()});
    LireDescriptionPlanningJson(f.readAll(), ADescription);
}

// --- generation ---

namespace {

// Holds the state the steps share: the random sequence, the table pointers and the numbers of the
// rows already added. Lists are kept in order of creation, so a rank in the description, less one,
// is an index into the matching list of the result.
class TGenerateurPlanningGen {
public:
    // Keeps references to the description and to the result, so both have to outlive the
    // generator. The sequence starts from the seed, and what has been drawn before a row decides
    // the values of that row.
    TGenerateurPlanningGen(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat)
        : D(ADescription), T(ADescription.Tailles), R(AResultat), Hasard{ADescription.Graine} {}

    // Meant to be called once for each object: the steps append to the lists and would mix the
    // numbers of two bases if run again.
    void Generer(int32_t ANumeroBase) {
        // The first user copy stands for the connected user: owners default to it.
        R.Connecte = Creer<TGestionUtilisateurConnecteFactice>(1u, 1u);
        // The base is given the bare pointer of the connected user while the result keeps the
        // owner, so the user has to be created first and kept with the base.
        R.Base = TBaseXi::Creer<TBaseXiOV>(ANumeroBase, R.Connecte.get(), TSchemaBaseXiOV::Planning());
        B = R.Base.get();
        R.Appel = std::make_unique<TAppelEssai>(B, AppelantServeur());
        // As for a new base: the predefined rows (default typology, weighting, statuses...)
        // exist before anything is generated, and the tables know their numbers.
        B->CreerArticlesInitiaux(nullptr, false);
        // From here on the order is part of the result. Rows are referred to by the number
        // AjouterArticle returned, so a table comes after those it names; and moving a step that
        // draws changes the rows that follow for the same seed.
        Grille();
        Utilisateurs();
        ListesPersonnes();
        Sites();
        Calendriers();
        Statuts();
        Professeurs();
        ClassesEtTD();
        Salles();
        ListesCours();
        Matieres();
        Familles();
        Eleves();
        CursusEtModules();
        Cours();
        // What hangs on the rows above, drawn after them so that adding it left the
        // earlier rows as they were for a given seed.
        IncompatibilitesMatieres();
        ProtectionsRessources();
        DisponibilitesProfesseurs();
        SatellitesDesCours();
        CoursDesCursus();
        CursusDesClasses();
        PublicationInternet();
        // Receives the seed itself rather than the running sequence, so whatever it draws does not
        // shift the steps after it.
        GenererEtablissementsEtMessages(*B, T, R, D.Graine);
        GenererAbsencesEtProgrammes(D, R, Hasard);
        GenererComplementPlanning(D, R, Hasard);
        ParentManquant();
        GenererModelesEtDemandes(D, R, Hasard);
        if (D.ReferencesCompletes) GenererReferencesCompletes(D, R);
    }

private:
    // Draws a value from 0 to n - 1. With n at 0 it returns 0 and draws nothing, which is no valid
    // index into an empty list: callers test for emptiness first. With n at 1 the result is known
    // but one draw is still used up.
    uint32_t Tirer(uint32_t n) { return n ? Hasard() % n : 0; }
    // The rank starts at 0 and the number shown at 1: with two names in the list, rank 2 gives
    // "Site 3". Names beyond the count of rows are left unused.
    static QString Numerote(const QStringList& ANoms, const QString& APrefixe, int32_t i) {
        return i < ANoms.size() ? ANoms[i] : QStringLiteral("%1 %2").arg(APrefixe).arg(i + 1);
    }

    // Distinct names of people in an order drawn from the seed, as people are entered.
    std::vector<NomPersonne> Noms(int32_t ANombre) {
        // Shuffles from the end: position i - 1 is swapped with one drawn from 0 to i - 1. Four
        // names take three draws, so changing a count of people shifts every later draw.
        auto r = GenererNomsPersonnes(size_t(ANombre));
        for (size_t i = r.size(); i > 1; --i) std::swap(r[i - 1], r[Tirer(uint32_t(i))]);
        return r;
    }

    // Skipped as a whole when the base has no time parameters. Five worked days give the mask ((1
    // << 5) - 1) << 1 = 62, that is bits 1 to 5 with bit 0 clear. The first date is a number of
    // days counted from 30 December 1899. Nothing is drawn here.
    void Grille() {
        if (auto* temps = B->Objet<TParametresTemps>()) {
            temps->SetPlacesParJour(D.Grille.PlacesParJour);
            temps->SetHeuresParJour(D.Grille.HeuresParJour);
            // Monday is day 1: days 1 to Jours are worked.
            temps->JoursOuvres()->SetValeur(TypeEnsembleJoursOV(((1u << D.Grille.Jours) - 1) << 1));
            // Monday 2 September 2024: a fixed year, whatever today is.
            temps->SetPremiereDate(45537.0);
        }
    }

    void Utilisateurs() {
        auto* groupes = B->ObjetRequis<TXiCopieGroupeUtilisateur>();
        auto* copies = B->ObjetRequis<TXiCopieUtilisateur>();
        std::vector<uint32_t> numerosGroupes;
        for (int32_t i = 0; i < T.Groupes; ++i) {
            TypeCopieGroupeUtilisateur g;
            groupes->InitialiserArticle(&g);
            // Number of the original group. Other rows refer to the copy instead, by the number
            // AjouterArticle returns.
            g.NoOriginal = uint32_t(i + 1);
            g.Nom = QStringLiteral("Groupe %1").arg(i + 1);
            numerosGroupes.push_back(groupes->AjouterArticle(g));
        }
        // Kept for the protections of classes and of the locked course, which name a group copy.
        CopiesGroupes = numerosGroupes;
        const auto noms = Noms(T.Utilisateurs);
        for (int32_t i = 0; i < T.Utilisateurs; ++i) {
            TypeCopieUtilisateur c;
            copies->InitialiserArticle(&c);
            c.NoOriginal = uint32_t(i + 1);
            c.Nom = noms[size_t(i)].Nom;
            c.Prenom = noms[size_t(i)].Prenom;
            // Users are dealt to the groups in turn: three users and two groups give groups 1, 2
            // and 1. Testing for an empty list first avoids a remainder by zero, and 0 then stands
            // for no group.
            c.NoCopieGroupe = numerosGroupes.empty() ? 0 : numerosGroupes[size_t(i) % numerosGroupes.size()];
            R.Utilisateurs.push_back(copies->AjouterArticle(c));
        }
    }

    // Writes fixed rows and draws nothing. It leaves Civilites and Lieux filled whatever the
    // sizes, which is why teachers and students draw from them without a test; it therefore has to
    // run before both.
    void ListesPersonnes() {
        auto* civilites = B->ObjetRequis<TXiCivilite>();
        for (const char16_t* nom : {u"M.", u"Mme"}) {
            TypeCivilite c;
            civilites->InitialiserArticle(&c);
            c.Nom = QString::fromUtf16(nom);
            Civilites.push_back(civilites->AjouterArticle(c));
        }
        auto* pays = B->ObjetRequis<TXiPays>();
        TypePays p;
        pays->InitialiserArticle(&p);
        p.Code = QStringLiteral("FR");
        p.Nom = QStringLiteral("France");
        p.Nationalite = QStringLiteral("Française");
        // The country is added before the towns because each of them carries its number.
        Pays = pays->AjouterArticle(p);
        auto* lieux = B->ObjetRequis<TXiLieu>();
        for (const char16_t* nom : {u"Paris", u"Lyon", u"Lille", u"Nantes"}) {
            TypeLieu l;
            lieux->InitialiserArticle(&l);
            l.NumeroPays = Pays;
            l.Libelle = QString::fromUtf16(nom);
            Lieux.push_back(lieux->AjouterArticle(l));
        }
    }

    void Sites() {
        auto* sites = B->ObjetRequis<TXiSite>();
        for (int32_t i = 0; i < T.Sites; ++i) {
            TypeSite s;
            sites->InitialiserArticle(&s);
            s.Nom = Numerote(D.Noms.Sites, QStringLiteral("Site"), i);
            // One default site at most: the first, when there is one.
            s.EstParDefaut = i == 0;
            // Six shades in rotation, the seventh site taking the first one again. The largest,
            // 0x404040 + 5 * 0x203010 = 0xE13090, still fits in 24 bits.
            s.Couleur = TColor(0x404040 + 0x203010 * uint32_t(i % 6));
            R.Sites.push_back(sites->AjouterArticle(s));
        }
    }

    void Calendriers() {
        auto* calendriers = B->ObjetRequis<TXiCalendrier>();
        for (int32_t i = 0; i < T.Calendriers; ++i) {
            TypeCalendrier c;
            calendriers->InitialiserArticle(&c);
            c.Libelle = QStringLiteral("Calendrier %1").arg(i + 1);
            c.EstParDefaut = i == 0;
            // The first calendar keeps the periods it got from InitialiserArticle and uses no
            // draw.
            if (i > 0) {
                // Others shift the two semesters by a week or two.
                const int decalage = int(1 + Tirer(2));
                // Emptied first, or the new interval would be added to the weeks already there. A
                // shift of 1 gives weeks 2 to 16 for P1 and 20 to 34 for P2; P3 is then their
                // union.
                c.Calendrier[TypeGenreCalendrier::P1].Vider();
                c.Calendrier[TypeGenreCalendrier::P1].AjouterIntervalle(1 + decalage, 15 + decalage);
                c.Calendrier[TypeGenreCalendrier::P2].Vider();
                c.Calendrier[TypeGenreCalendrier::P2].AjouterIntervalle(19 + decalage, 33 + decalage);
                c.Calendrier[TypeGenreCalendrier::P3] =
                    c.Calendrier[TypeGenreCalendrier::P1] + c.Calendrier[TypeGenreCalendrier::P2];
            }
            R.Calendriers.push_back(calendriers->AjouterArticle(c));
        }
    }

    // The quota falls by 3200 at each rank and starts over after five: 19200, 16000, 12800, 9600,
    // 6400, then 19200 again. These statuses come on top of the predefined ones, and their numbers
    // go to the result.
    void Statuts() {
        auto* statuts = B->ObjetRequis<TXiStatutProfesseur>();
        static const char16_t* const noms[] = {u"Titulaire", u"Contractuel", u"Vacataire", u"Associé",
                                               u"Doctorant"};
        for (int32_t i = 0; i < T.Statuts; ++i) {
            TypeStatutProfesseur s;
            statuts->InitialiserArticle(&s);
            s.Nom = i < int32_t(std::size(noms)) ? QString::fromUtf16(noms[i])
                                                 : QStringLiteral("Statut %1").arg(i + 1);
            // 192 hours a year, then less; the first is the default unless the base has one.
            s.Quotite = 19200 - 3200 * (i % 5);
            s.T1 = s.Quotite / 2;
            s.T3 = s.Quotite / 4;
            // The predefined rows already exist at this point and may hold a default status.
            // Asking the table first keeps the generated status from becoming a second one.
            s.Defaut = i == 0 && statuts->GetStatutParDefaut() == 0;
            R.Statuts.push_back(statuts->AjouterArticle(s));
        }
    }

    // A resource of that genre filled with the table's defaults for it.
    TypeRessource NouvelleRessource(TypeGenreRessource AGenre) {
        // Relies on Ressources, which Professeurs() sets; the steps for classes, TD groups and
        // rooms therefore have to come after it.
        TypeRessource r;
        Ressources->InitialiserArticleDeGenre(r, AGenre);
        return r;
    }

    void Professeurs() {
        // Set here for the steps that follow as well, so this step has to run even when the
        // description asks for no teacher.
        Ressources = B->ObjetRequis<TXiRessource>();
        const auto noms = Noms(T.Professeurs);
        for (int32_t i = 0; i < T.Professeurs; ++i) {
            TypeRessource r = NouvelleRessource(TypeGenreRessource::Professeur);
            r.Nom = noms[size_t(i)].Nom;
            r.Prenom = noms[size_t(i)].Prenom;
            r.Code = QStringLiteral("P%1").arg(i + 1);
            r.NumeroCivilite = Civilites[Tirer(uint32_t(Civilites.size()))];
            // The login asked for is the first letter of the first name followed by the name, in
            // lower case: Anne Martin gives "amartin". The final choice is left to the table.
            r.IdentifiantConnexion = Ressources->ProposerNomLibre((r.Prenom.left(1) + r.Nom).toLower());
            r.Adresse.NumeroPays = Pays;
            r.Adresse.Ville = Lieux[Tirer(uint32_t(Lieux.size()))];
            R.Professeurs.push_back(Ressources->AjouterArticle(r));
        }
        // The busiest teacher is the one at rank 0. ProfesseurTire leaves that rank out of its
        // draws when there are others, so the load given to it later stays under control.
        if (!R.Professeurs.empty()) R.ProfesseurCharge = R.Professeurs[0];
    }

    // The first class takes its share of TD groups; the others share the rest in turn.
    void ClassesEtTD() {
        for (int32_t i = 0; i < T.Classes; ++i) {
            TypeRessource r = NouvelleRessource(TypeGenreRessource::Classe);
            r.Nom = Numerote(D.Noms.Classes, QStringLiteral("Classe"), i);
            r.Code = QStringLiteral("C%1").arg(i + 1);
            // Classes take the calendars in turn, and their TD groups copy the calendar of the
            // class.
            if (!R.Calendriers.empty()) r.NumeroCalendrier = R.Calendriers[size_t(i) % R.Calendriers.size()];
            R.Classes.push_back(Ressources->AjouterArticle(r));
        }
        // Without a class no TD group is written, whatever the count asked for, and TDDeClasse
        // stays empty. Later steps test R.Classes before indexing it.
        if (R.Classes.empty()) return;
        R.GrandeClasse = R.Classes[0];
        TDDeClasse.assign(R.Classes.size(), {});
        for (int32_t i = 0; i < T.TD; ++i) {
            // With 8 groups, 2 of them for the large class, and 4 classes, ranks 0 and 1 go to
            // class 0, then ranks 2 to 7 go to classes 1, 2, 3, 1, 2, 3. A lone class takes every
            // group, which also avoids a remainder by zero.
            const size_t classe = i < T.TDGrandeClasse || R.Classes.size() == 1
                                      ? 0
                                      : 1 + size_t(i - T.TDGrandeClasse) % (R.Classes.size() - 1);
            TypeRessource c;
            // The class is read back because the group takes its name and calendar from it.
            Ressources->LireArticle(R.Classes[classe], c);
            TypeRessource r = NouvelleRessource(TypeGenreRessource::TD);
            // Numbered from 1 within the class, from the groups already listed for it: the second
            // group of "L1 Sciences" is "L1 Sciences TD2".
            r.Nom = QStringLiteral("%1 TD%2").arg(c.Nom).arg(TDDeClasse[classe].size() + 1);
            r.Code = QStringLiteral("T%1").arg(i + 1);
            r.NumeroCalendrier = c.NumeroCalendrier;
            const uint32_t n = Ressources->AjouterArticle(r);
            R.TD.push_back(n);
            TDDeClasse[classe].push_back(n);
        }
    }

    // Room groups come last; the first of them stands for two rooms.
    void Salles() {
        for (int32_t i = 0; i < T.Salles; ++i) {
            TypeRessource r = NouvelleRessource(TypeGenreRessource::Salle);
            r.Nom = Numerote(D.Noms.Salles, QStringLiteral("Salle"), i);
            r.Code = QStringLiteral("S%1").arg(i + 1);
            // Negative for a plain room, otherwise the rank among the groups: with 6 rooms and 1
            // group, rank 5 gives 0 and ranks 0 to 4 give less.
            const int32_t groupe = i - (T.Salles - T.GroupesSalles);
            // Groups stand for 2, 3, then 4 rooms in rotation. Plain rooms keep the number that
            // came with the defaults of the table.
            if (groupe >= 0) r.NombreSalles = 2 + groupe % 3;
            // From 20 to 210 seats by steps of 10, multiplied by the number of rooms, so it has to
            // follow the line that sets that number.
            r.EffectifSaisi = int32_t(20 + 10 * Tirer(20)) * r.NombreSalles;
            if (!R.Sites.empty()) r.NumeroSite = R.Sites[Tirer(uint32_t(R.Sites.size()))];
            const uint32_t n = Ressources->AjouterArticle(r);
            R.Salles.push_back(n);
            // Room groups are in both lists, so a course drawing from R.Salles may get a group.
            if (groupe >= 0) R.GroupesSalles.push_back(n);
        }
    }

    // Typologies, weightings and groupings. Without an initial-articles step for them, the
    // generator plays its part: "Aucun" and 60/60 become the tables' defaults.
    void ListesCours() {
        auto* typologies = B->ObjetRequis<TXiTypologieCours>();
        // The default is created only when the table has none, before the drawn typologies. It is
        // not added to Typologies, from which courses draw.
        if (typologies->TypologieParDefaut() == 0) {
            TypeTypologieCours t;
            typologies->InitialiserArticle(&t);
            t.Nom = QString::fromUtf16(TXiTypologieCours::cNomTypologieAucune);
            const uint32_t n = typologies->AjouterArticle(t);
            typologies->SetTypologieParDefaut(n);
            typologies->AjouterTypologieInitiale(n);
        }
        static const char16_t* const nomsTypologies[] = {u"CM",     u"TD",     u"TP",
                                                         u"Examen", u"Projet", u"Soutien"};
        for (int32_t i = 0; i < T.Typologies; ++i) {
            TypeTypologieCours t;
            typologies->InitialiserArticle(&t);
            t.Nom = i < int32_t(std::size(nomsTypologies)) ? QString::fromUtf16(nomsTypologies[i])
                                                           : QStringLiteral("Typologie %1").arg(i + 1);
            // One to three hours expressed in places. Multiplying first loses nothing, as the
            // places of a day are a multiple of its hours: with 24 places and 8 hours the result
            // is 3, 6 or 9.
            t.Duree = int32_t(1 + Tirer(3)) * D.Grille.PlacesParJour / D.Grille.HeuresParJour;
            Typologies.push_back(typologies->AjouterArticle(t));
        }
        auto* ponderations = B->ObjetRequis<TXiPonderation>();
        if (ponderations->PonderationParDefaut() == 0) {
            TypePonderation p;
            ponderations->InitialiserArticle(&p);
            p.Numerateur = 60;
            p.Denominateur = 60;
            ponderations->SetPonderationParDefaut(ponderations->AjouterArticle(p));
        }
        // Ranks 0 to 5 give 3/2, 2/3, 4/3, 3/4, 5/4 and 4/5. Numerator and denominator differ by
        // one, so none of them equals the default ratio of 1.
        for (int32_t i = 0; i < T.Ponderations; ++i) {
            TypePonderation p;
            ponderations->InitialiserArticle(&p);
            // 3/2, 2/3, 5/4, 4/5...: distinct fractions.
            p.Numerateur = i % 2 ? i / 2 + 2 : i / 2 + 3;
            p.Denominateur = i % 2 ? i / 2 + 3 : i / 2 + 2;
            Ponderations.push_back(ponderations->AjouterArticle(p));
        }
        auto* regroupements = B->ObjetRequis<TXiRegroupementCours>();
        for (int32_t i = 0; i < T.Regroupements; ++i) {
            TypeRegroupementCours g;
            regroupements->InitialiserArticle(&g);
            g.Nom = QStringLiteral("G%1").arg(i + 1);
            Regroupements.push_back(regroupements->AjouterArticle(g));
        }
    }

    void Matieres() {
        auto* matieres = B->ObjetRequis<TXiMatiere>();
        for (int32_t i = 0; i < T.Matieres; ++i) {
            TypeMatiere m;
            matieres->InitialiserArticle(&m);
            m.Libelle = Numerote(D.Noms.Matieres, QStringLiteral("Matière"), i);
            m.CodeMatiere = QStringLiteral("M%1").arg(i + 1);
            m.NomComplet = m.Libelle;
            // Keeps the low 24 bits, one byte for each colour component. One draw is used for each
            // subject.
            m.CouleurMatiere = TColor(Hasard() & 0xFFFFFF);
            R.Matieres.push_back(matieres->AjouterArticle(m));
        }
    }

    void Familles() {
        auto* familles = B->ObjetRequis<TXiFamille>();
        auto* sousFamilles = B->ObjetRequis<TXiSousFamille>();
        for (int32_t i = 0; i < T.Familles; ++i) {
            TypeFamille f;
            familles->InitialiserArticle(&f);
            f.Nom = QStringLiteral("Famille %1").arg(i + 1);
            const uint32_t famille = familles->AjouterArticle(f);
            // Two sub-families under each family, named for instance "Famille 1.1" and "Famille
            // 1.2". The family is added first because they carry its number.
            for (int32_t k = 0; k < 2; ++k) {
                TypeSousFamille sf;
                sousFamilles->InitialiserArticle(&sf);
                sf.NumeroFamille = famille;
                sf.Nom = QStringLiteral("%1.%2").arg(f.Nom).arg(k + 1);
                sousFamilles->AjouterArticle(sf);
            }
        }
    }

    // The first students fill the large class, split evenly over its TD groups; the others
    // go to a class drawn among the rest, and to one of its TD groups when it has some.
    void Eleves() {
        auto* eleves = B->ObjetRequis<TXiEleve>();
        // May be null, unlike the table of students: the students are then still created, without
        // a class or a group.
        auto* membres = B->Objet<TXiRelationRessourceEleve>();
        const auto noms = Noms(T.Eleves);
        for (int32_t i = 0; i < T.Eleves; ++i) {
            TypeEleve e;
            eleves->InitialiserArticle(&e);
            e.Nom = noms[size_t(i)].Nom;
            e.Prenom = noms[size_t(i)].Prenom;
            e.NumeroCivilite = Civilites[Tirer(uint32_t(Civilites.size()))];
            // Born between 1998 and 2006.
            e.InfoNaissance.Date = 35796.0 + Tirer(9 * 365);
            e.InfoNaissance.Nationalite = Pays;
            e.Adresse.NumeroPays = Pays;
            e.Adresse.Ville = Lieux[Tirer(uint32_t(Lieux.size()))];
            e.IdentifiantConnexion = eleves->IdentifiantConnexionLibre((e.Prenom + u'.' + e.Nom).toLower());
            // Nine digits, unique by rank; even at the largest accepted count of students the
            // number does not gain a tenth digit.
            e.NumeroNational = QStringLiteral("%1").arg(100000000 + i);
            const uint32_t n = eleves->AjouterArticle(e);
            R.Eleves.push_back(n);
            if (!membres || R.Classes.empty()) continue;
            size_t classe = 0;
            // Ranks below ElevesGrandeClasse stay in class 0 and draw nothing here. The others
            // draw from rank 1 up, which keeps the large class at its exact size unless it is the
            // only class.
            if (i >= T.ElevesGrandeClasse)
                classe = R.Classes.size() == 1 ? 0 : 1 + Tirer(uint32_t(R.Classes.size() - 1));
            Membre(membres, n, TypeGenreRessource::Classe, R.Classes[classe]);
            const auto& td = TDDeClasse[classe];
            // Membership of a TD group comes on top of that of its class. In the large class, 8
            // students over 2 groups make 4 in each; elsewhere the group is drawn, and only the
            // branch taken uses up a draw.
            if (!td.empty())
                Membre(membres, n, TypeGenreRessource::TD,
                       classe == 0 && i < T.ElevesGrandeClasse ? td[size_t(i) % td.size()]
                                                               : td[Tirer(uint32_t(td.size()))]);
        }
    }

    void Membre(TXiRelationRessourceEleve* AMembres, uint32_t AEleve, TypeGenreRessource AGenre,
                uint32_t ARessource) {
        // Adds one membership row. The table has to be non-null, which Eleves() tests before
        // calling.
        TypeRelationRessourceEleve r;
        AMembres->InitialiserArticle(&r);
        r.NumeroEleve = AEleve;
        r.GenreRessource = AGenre;
        r.NumeroRessource = ARessource;
        AMembres->AjouterArticle(r);
    }

    void CursusEtModules() {
        auto* cursus = B->ObjetRequis<TXiCursus>();
        auto* modules = B->ObjetRequis<TXiModule>();
        auto* liens = B->Objet<TXiRelationCursusModule>();
        std::vector<uint32_t> numerosModules;
        for (int32_t i = 0; i < T.Modules; ++i) {
            TypeModule m;
            modules->InitialiserArticle(&m);
            m.Libelle = QStringLiteral("Module %1").arg(i + 1);
            m.Code = QStringLiteral("MOD%1").arg(i + 1);
            numerosModules.push_back(modules->AjouterArticle(m));
        }
        for (int32_t i = 0; i < T.Cursus; ++i) {
            TypeCursus c;
            cursus->InitialiserArticle(&c);
            c.Libelle = QStringLiteral("Cursus %1").arg(i + 1);
            c.Code = QStringLiteral("CUR%1").arg(i + 1);
            const uint32_t n = cursus->AjouterArticle(c);
            NumerosCursus.push_back(n);
            R.Cursus.push_back(n);
            // The curriculum is already recorded at this point, so it exists even when there is no
            // module to attach to it.
            if (!liens || numerosModules.empty()) continue;
            // Two or three modules each, in turn.
            const int32_t nombre = std::min<int32_t>(2 + i % 2, int32_t(numerosModules.size()));
            // Modules are taken in a row from rank 2 * i, wrapping round: with four modules,
            // curriculum 0 takes 0 and 1, and curriculum 1 takes 2, 3 and 0. The number being
            // capped at the count of modules, a curriculum does not get the same one twice.
            for (int32_t k = 0; k < nombre; ++k) {
                TypeRelationCursusModule l;
                liens->InitialiserArticle(&l);
                l.NumeroCursus = n;
                l.NumeroModule = numerosModules[(size_t(i) * 2 + size_t(k)) % numerosModules.size()];
                liens->AjouterArticle(l);
            }
        }
    }

    // --- courses ---

    int32_t PlacesSemaine() const { return D.Grille.Jours * D.Grille.PlacesParJour; }
    // Exact, since the check refuses a day whose places are not a multiple of its hours.
    int32_t PlacesHeure() const { return D.Grille.PlacesParJour / D.Grille.HeuresParJour; }
    TypeDomaine Semaines(int32_t ADebut, int32_t AFin) const {
        TypeDomaine d;
        // Clips the interval to the weeks of the grid: weeks 49 to 52 on a grid of 50 weeks give
        // 49 to 50.
        d.AjouterIntervalle(std::max(1, ADebut), std::min(D.Grille.Semaines, AFin));
        return d;
    }
    // A semester, the other one or the whole year.
    TypeDomaine SemainesTirees() {
        switch (Tirer(3)) {
            case 0:
                return Semaines(1, 15);
            case 1:
                return Semaines(19, 33);
            default:
                return Semaines(1, D.Grille.Semaines);
        }
    }
    // A start place from which ADuree places fit in the day.
    int32_t PlaceTiree(int32_t ADuree) {
        const int32_t jour = int32_t(Tirer(uint32_t(D.Grille.Jours)));
        // With 24 places a day and a duration of 3, starts go from 0 to 21, so the course ends at
        // place 23 at the latest. Day and start are drawn in two statements, which fixes their
        // order.
        const int32_t debut = int32_t(Tirer(uint32_t(std::max(1, D.Grille.PlacesParJour - ADuree + 1))));
        return jour * D.Grille.PlacesParJour + debut;
    }

    // A course with the table's defaults, then a subject, typology and duration of its own.
    TypeCours NouveauCours() {
        // Needs CoursTable and at least one subject. The course is returned neither placed nor
        // added: callers adjust it, then call Placer and AjouterCours.
        TypeCours c;
        CoursTable->InitialiserArticle(&c);
        c.NumeroMatiere = R.Matieres[Tirer(uint32_t(R.Matieres.size()))];
        // The test for an empty list comes first, so no draw is spent on an absent typology. Half
        // the courses get one; a weighting goes to one in eight and a grouping to one in ten, by
        // the same pattern.
        if (!Typologies.empty() && Tirer(2))
            c.NumeroTypologie = Typologies[Tirer(uint32_t(Typologies.size()))];
        if (!Ponderations.empty() && Tirer(8) == 0)
            c.NumeroPonderation = Ponderations[Tirer(uint32_t(Ponderations.size()))];
        if (!Regroupements.empty() && Tirer(10) == 0)
            c.NumeroRegroupement = Regroupements[Tirer(uint32_t(Regroupements.size()))];
        // One to three hours, cut to the length of a day so that PlaceTiree can fit it in.
        c.Duree = std::min(D.Grille.PlacesParJour, PlacesHeure() * int32_t(1 + Tirer(3)));
        c.DomainePotentiel = SemainesTirees();
        c.DansDomaine = true;
        // A course names its author: the first user made it (a course of nobody is not
        // written without error).
        if (!R.Utilisateurs.empty()) {
            c.GenreCreateur = TypeGenreModifiant::dmUtilisateur;
            c.Createur = R.Utilisateurs.front();
            c.GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;
            c.DernierModifiant = R.Utilisateurs.front();
        }
        return c;
    }
    // Places the course over the whole of its potential weeks. DomainePotentiel therefore has to
    // be final before the call: changing it afterwards would leave the placed weeks and their
    // count behind.
    void Placer(TypeCours& ACours, int32_t APlace, TypeEtatCours AEtat) {
        ACours.Place = APlace;
        ACours.Etat = AEtat;
        ACours.DomaineCours = ACours.DomainePotentiel;
        ACours.NombreSemaines = ACours.DomaineCours.NombreSemaines();
    }
    uint32_t AjouterCours(TypeCours& ACours) {
        // Courses go through here so that R.Cours lists them in order of creation; later steps
        // select courses by their rank in that list.
        const uint32_t n = CoursTable->AjouterArticle(ACours);
        R.Cours.push_back(n);
        return n;
    }
    // Ties a resource to a course for the weeks given, which may be fewer than those of the
    // course. Relations has to be non-null, as Cours() makes sure before its first course.
    void Relier(uint32_t ACours, uint32_t ARessource, TypeGenreRessource AGenre, TypeDomaine ADomaine) {
        TypeRelationCours r;
        Relations->InitialiserArticle(&r);
        r.NumeroCours = ACours;
        r.NumeroRessource = ARessource;
        r.Genre = AGenre;
        r.DomaineRelation = ADomaine;
        Relations->AjouterArticle(r);
    }
    // A teacher other than the busiest one, below its load; any teacher when alone.
    uint32_t ProfesseurTire() {
        if (R.Professeurs.size() == 1) return R.Professeurs[0];
        size_t k = 1 + Tirer(uint32_t(R.Professeurs.size() - 1));
        for (size_t essais = 0; essais < R.Professeurs.size(); ++essais) {
            // With a limit of 6, a teacher stops being chosen at 5 courses and the next rank is
            // tried, wrapping to 1 so that the busiest one stays out. If everybody is full the
            // loop ends after one try per teacher and the last candidate is taken anyway: the
            // limit is a preference. A limit of 0 means none.
            if (ChargeProfesseur[k] + 1 < T.CoursProfesseurCharge || T.CoursProfesseurCharge == 0) break;
            k = k + 1 < R.Professeurs.size() ? k + 1 : 1;
        }
        // Counts draws, not courses: a teacher drawn twice for the busiest course is counted
        // twice.
        ++ChargeProfesseur[k];
        return R.Professeurs[k];
    }
    // The class or one of its TD groups, and a room when placed.
    void RessourcesCours(uint32_t ACours, const TypeCours& c, uint32_t AProfesseur) {
        // For a placed course these weeks are also the placed ones, since Placer copies them.
        const TypeDomaine d = c.DomainePotentiel;
        Relier(ACours, AProfesseur, TypeGenreRessource::Professeur, d);
        if (!R.Classes.empty()) {
            const size_t classe = Tirer(uint32_t(R.Classes.size()));
            const auto& td = TDDeClasse[classe];
            // A class without TD groups is taken whole without spending a draw; otherwise it is an
            // even choice between the class and one of its groups.
            if (!td.empty() && Tirer(2))
                Relier(ACours, td[Tirer(uint32_t(td.size()))], TypeGenreRessource::TD, d);
            else
                Relier(ACours, R.Classes[classe], TypeGenreRessource::Classe, d);
        }
        // An unplaced course gets no room, and no draw is made for one.
        if (!R.Salles.empty() && EtatCoursPlace(c.Etat))
            Relier(ACours, R.Salles[Tirer(uint32_t(R.Salles.size()))], TypeGenreRessource::Salle, d);
    }

    // In order: the locked course, the unplaced one, the teacher's known occupation, the
    // busiest teacher's week, the busiest course, the parents with their mobile children,
    // then plain courses, placed or not, until the count is reached.
    void Cours() {
        // The table pointers are set before the early return, because the later steps test them
        // even when no course is generated.
        CoursTable = B->Objet<TXiCours>();
        Relations = B->Objet<TXiRelationCours>();
        Parentes = B->Objet<TXiRelationParenteCours>();
        auto* memos = B->Objet<TXiMemoCours>();
        if (!CoursTable || !Relations || T.Cours == 0) return;
        ChargeProfesseur.assign(R.Professeurs.size(), 0);
        // The known occupation counts in its teacher's load from the start.
        if (D.Occupation.Professeur > 0) ChargeProfesseur[size_t(D.Occupation.Professeur - 1)] = 1;
        int32_t reste = T.Cours;

        // Makes one ordinary course from start to end and counts it. The teacher comes as an
        // argument, so it is drawn before the other values of the course.
        auto simple = [&](TypeEtatCours AEtat, uint32_t AProfesseur) {
            TypeCours c = NouveauCours();
            if (EtatCoursPlace(AEtat)) Placer(c, PlaceTiree(c.Duree), AEtat);
            const uint32_t n = AjouterCours(c);
            RessourcesCours(n, c, AProfesseur);
            --reste;
            return n;
        };
        // No test on the remainder here: a count of 0 has already returned. With a count of 2, the
        // locked and the unplaced courses exist and the other known numbers are left unset.
        R.CoursVerrouille = simple(TjsPose, ProfesseurTire());
        if (reste > 0) R.CoursNonPose = simple(APoser, ProfesseurTire());
        if (reste > 0) R.CoursPose = simple(Pose, ProfesseurTire());

        // Comes after the three known courses, so the occupation needs a count of at least four
        // courses to exist.
        if (reste > 0 && D.Occupation.Professeur > 0) {
            R.ProfesseurOccupe = R.Professeurs[size_t(D.Occupation.Professeur - 1)];
            R.PlaceOccupee = D.Occupation.Place;
            R.SemainesOccupees = Semaines(D.Occupation.SemaineDebut, D.Occupation.SemaineFin);
            TypeCours c = NouveauCours();
            // Shortens the course so that it ends within its day: with 24 places a day, place 26
            // is the third of the second day and leaves 22.
            c.Duree = std::min(c.Duree, D.Grille.PlacesParJour - D.Occupation.Place % D.Grille.PlacesParJour);
            c.DomainePotentiel = R.SemainesOccupees;
            Placer(c, D.Occupation.Place, Pose);
            R.CoursOccupation = AjouterCours(c);
            // This course is tied to its teacher alone, without class or room.
            Relier(R.CoursOccupation, R.ProfesseurOccupe, TypeGenreRessource::Professeur, c.DomaineCours);
            --reste;
        }

        // The busiest teacher: one course per place in turn, over the whole year.
        const int32_t places = PlacesSemaine();
        for (int32_t k = 0; k < T.CoursProfesseurCharge && reste > 0; ++k) {
            TypeCours c = NouveauCours();
            // One place long, so courses on neighbouring places do not overlap even when the load
            // is as large as the week.
            c.Duree = 1;
            c.DomainePotentiel = Semaines(1, D.Grille.Semaines);
            // Spreads the load evenly: 6 courses over a week of 120 places start at 0, 20, 40, 60,
            // 80 and 100. With more courses than places, several share the same one.
            Placer(c, int32_t((int64_t(k) * places) / std::max(1, T.CoursProfesseurCharge)), Pose);
            const uint32_t n = AjouterCours(c);
            RessourcesCours(n, c, R.ProfesseurCharge);
            --reste;
        }

        // The busiest course: the large class with all its TD groups, a teacher changing
        // every four weeks, and two rooms.
        if (reste > 0 && R.GrandeClasse) {
            TypeCours c = NouveauCours();
            c.DomainePotentiel = Semaines(1, D.Grille.Semaines);
            Placer(c, PlaceTiree(c.Duree), Pose);
            R.CoursCharge = AjouterCours(c);
            Relier(R.CoursCharge, R.GrandeClasse, TypeGenreRessource::Classe, c.DomaineCours);
            // The large class is at rank 0, so its groups are the first list.
            for (uint32_t td : TDDeClasse[0])
                Relier(R.CoursCharge, td, TypeGenreRessource::TD, c.DomaineCours);
            // Weeks 1 to 4, 5 to 8 and so on: the stretches do not overlap and together cover the
            // year, the last one being cut by Semaines. A grid of 52 weeks draws 13 teachers, in
            // which one may come back.
            for (int32_t s = 1; s <= D.Grille.Semaines; s += 4)
                Relier(R.CoursCharge, ProfesseurTire(), TypeGenreRessource::Professeur, Semaines(s, s + 3));
            for (size_t k = 0; k < std::min<size_t>(2, R.Salles.size()); ++k)
                Relier(R.CoursCharge, R.Salles[k], TypeGenreRessource::Salle, c.DomaineCours);
            --reste;
        }

        // Rows taken by one family: the parent and its children, 3 rows for 2 children.
        const int32_t famille = 1 + T.EnfantsParParent;
        // Widened to 64 bits before multiplying, as the largest accepted count times 1000 exceeds
        // 32 bits. For example, 30 courses at 100 per thousand give 3 parents.
        int32_t parents = int32_t(int64_t(T.Cours) * T.ParentsPourMille / 1000);
        if (T.ParentsPourMille > 0 && T.EnfantsParParent > 0) parents = std::max(parents, 1);
        // A family is made only if it fits entirely in what remains, so the count of courses is
        // not exceeded. Nothing is made when the table of parent links is absent.
        for (int32_t p = 0; p < parents && Parentes && reste >= famille && T.EnfantsParParent > 0; ++p) {
            ParentEtEnfants();
            reste -= famille;
        }

        while (reste > 0) {
            // Its state, then its teacher: one draw a statement, since a call's arguments are
            // evaluated in no fixed order.
            const auto etat = int32_t(Tirer(100)) < T.PlacesPourCent ? Pose : APoser;
            const uint32_t n = simple(etat, ProfesseurTire());
            // One course in twenty carries a memo.
            if (memos && n % 20 == 0) {
                // Chosen by the number of the row, not by a draw, so memos do not disturb the
                // sequence. The course is already written by then: it is read back, given the memo
                // number and saved again.
                TypeMemoCours m;
                memos->InitialiserArticle(&m);
                m.Texte = QStringLiteral("Apporter le support du cours %1\nSalle à confirmer").arg(n);
                TypeCours c;
                CoursTable->LireArticle(n, c);
                c.NumeroMemo = memos->AjouterArticle(m);
                CoursTable->ModifierArticle(n, c);
            }
        }
    }

    // Parents hold the class; each mobile child a teacher, a TD group or the class, and
    // a room, over a share of the parent's weeks. The first parent is the one tests look for.
    void ParentEtEnfants() {
        TypeCours pere = NouveauCours();
        pere.ParenteCours = TypeParenteCours::CoursPere;
        Placer(pere, PlaceTiree(pere.Duree), Pose);
        const uint32_t numeroPere = AjouterCours(pere);
        // Decided before R.CoursParent is set below. It also makes this family the one whose
        // children are listed in the result.
        const bool premier = R.CoursParent == 0;
        const size_t classe = R.Classes.empty() ? 0 : Tirer(uint32_t(R.Classes.size()));
        if (!R.Classes.empty())
            Relier(numeroPere, R.Classes[classe], TypeGenreRessource::Classe, pere.DomaineCours);
        if (premier) R.CoursParent = numeroPere;
        const auto semaines = pere.DomaineCours.ToDynArray();
        for (int32_t k = 0; k < T.EnfantsParParent; ++k) {
            // The child starts as a copy of its parent, so it shares subject, duration, typology
            // and author; then the identifier is cleared, as the copied one belongs to the parent,
            // and the weeks are dealt afresh.
            TypeCours fils = pere;
            fils.Ident = 0;
            fils.ParenteCours = TypeParenteCours::CoursFils;
            fils.CoursMobile = true;
            fils.DomainePotentiel.Vider();
            // Deals the parent's weeks in turn: weeks 1 to 15 with two children give 1, 3 up to 15
            // to the first and 2, 4 up to 14 to the second. No week goes to two children and none
            // is lost. With more children than weeks, the last ones get none.
            for (size_t w = size_t(k); w < semaines.size(); w += size_t(T.EnfantsParParent))
                fils.DomainePotentiel.AjouterSemaine(unsigned(semaines[w]));
            // Called once the child's weeks are complete, since it copies them; the child keeps
            // the place of its parent.
            Placer(fils, pere.Place, Pose);
            const uint32_t numeroFils = AjouterCours(fils);
            TypeRelationParenteCours lien;
            Parentes->InitialiserArticle(&lien);
            lien.NumeroCoursPere = numeroPere;
            lien.NumeroCoursFils = numeroFils;
            Parentes->AjouterArticle(lien);
            if (premier) R.CoursEnfants.push_back(numeroFils);
            Relier(numeroFils, ProfesseurTire(), TypeGenreRessource::Professeur, fils.DomaineCours);
            // One branch is a temporary, so the expression yields a new vector, a copy of the list
            // when there are classes. Binding it to a const reference keeps it alive until the end
            // of the loop body.
            const auto& td = R.Classes.empty() ? std::vector<uint32_t>{} : TDDeClasse[classe];
            if (!td.empty())
                Relier(numeroFils, td[size_t(k) % td.size()], TypeGenreRessource::TD, fils.DomaineCours);
            if (!R.Salles.empty())
                Relier(numeroFils, R.Salles[Tirer(uint32_t(R.Salles.size()))], TypeGenreRessource::Salle,
                       fils.DomaineCours);
        }
    }

    // A planning too small for the share of parents still gets one, beyond its count of
    // courses: drawn last, so the rows before keep their values.
    void ParentManquant() {
        // R.CoursParent at 0 means that no family was made in Cours(). A share or a number of
        // children of 0 is a request for none and is respected.
        if (R.CoursParent || !Parentes || !CoursTable || T.Cours == 0 || T.ParentsPourMille == 0 ||
            T.EnfantsParParent == 0)
            return;
        // Adds one parent and its children past T.Cours. They are created after the steps on
        // availabilities, protections and curricula, which have already gone through the courses.
        ParentEtEnfants();
    }

    // --- what hangs on subjects, resources and courses ---

    static TypeAdministre AdministreGen(TypeGenreAdministre AGenre, uint32_t ANumero) {
        TypeAdministre a;
        a.Genre = AGenre;
        a.NumeroAdministre = ANumero;
        return a;
    }

    // Pairs of subjects taught at different times, both ways round: one pair for every
    // ten subjects, at least one when there are two.
    void IncompatibilitesMatieres() {
        auto* incompatibilites = B->Objet<TXiRelationMatieres>();
        if (!incompatibilites || R.Matieres.size() < 2) return;
        // 10 subjects give 1 pair, 25 give 2, and a pair uses two consecutive ranks, so no subject
        // is in two pairs.
        const size_t paires = std::min(std::max<size_t>(1, R.Matieres.size() / 10), R.Matieres.size() / 2);
        for (size_t k = 0; k < paires; ++k) {
            const uint32_t a = R.Matieres[2 * k], b = R.Matieres[2 * k + 1];
            // Two rows for a pair, one in each direction, so that looking up either subject first
            // finds the other.
            for (const auto& [m1, m2] : {std::pair{a, b}, std::pair{b, a}}) {
                TypeRelationMatieres r;
                incompatibilites->InitialiserArticle(&r);
                r.NumeroMatiere1 = m1;
                r.NumeroMatiere2 = m2;
                incompatibilites->AjouterArticle(r);
            }
        }
    }

    // One teacher and one room in four, from the first, protected by a user copy in turn;
    // every class by a group copy in turn.
    void ProtectionsRessources() {
        auto* protections = B->Objet<TXiProtectionRessource>();
        if (!protections) return;
        auto proteger = [&](uint32_t ARessource, TypeGenreRessource AGenre,
                            const TypeAdministre& AAdministre) {
            TypeProtectionRessource p;
            protections->InitialiserArticle(&p);
            p.GenreRessource = AGenre;
            p.NumeroRessource = ARessource;
            p.Administre = AAdministre;
            protections->AjouterArticle(p);
        };
        const auto parUtilisateur = [&](const std::vector<uint32_t>& ARessources, TypeGenreRessource AGenre) {
            if (R.Utilisateurs.empty()) return;
            // Ranks 0, 4, 8 and so on, with i / 4 as the turn: among 8 teachers, ranks 0 and 4 go
            // to the first two users. The turn starts again from the first user for the rooms.
            for (size_t i = 0; i < ARessources.size(); i += 4)
                proteger(ARessources[i], AGenre,
                         AdministreGen(TypeGenreAdministre::User,
                                       R.Utilisateurs[(i / 4) % R.Utilisateurs.size()]));
        };
        parUtilisateur(R.Professeurs, TypeGenreRessource::Professeur);
        parUtilisateur(R.Salles, TypeGenreRessource::Salle);
        if (CopiesGroupes.empty()) return;
        for (size_t i = 0; i < R.Classes.size(); ++i)
            proteger(R.Classes[i], TypeGenreRessource::Classe,
                     AdministreGen(TypeGenreAdministre::Grp, CopiesGroupes[i % CopiesGroupes.size()]));
    }

    // One teacher in three, from the second, and the teacher of the known occupation: an
    // availability for each day on which they teach, over the weeks of their placed
    // courses that day, so that no placed course of theirs falls outside it; and a wish
    // for the morning of the first of those days. Teachers without a placed course get
    // none.
    void DisponibilitesProfesseurs() {
        auto* disponibilites = B->Objet<TXiDisponibiliteRessource>();
        if (!disponibilites || !CoursTable || !Relations) return;
        const int32_t parJour = D.Grille.PlacesParJour;
        // Both end places are included in the span.
        auto ajouter = [&](uint32_t AProfesseur, TypeGenreDisponibilite AGenre, int32_t ADebut, int32_t AFin,
                           TypeDomaine ADomaine) {
            TypeDisponibiliteRessource d;
            disponibilites->InitialiserArticle(&d);
            d.Genre = AGenre;
            d.NumeroRessource = AProfesseur;
            d.PlaceDebut = ADebut;
            d.PlaceFin = AFin;
            d.DomaineDisponibilite = ADomaine;
            disponibilites->AjouterArticle(d);
        };
        std::vector<uint32_t> liens;
        for (size_t i = 0; i < R.Professeurs.size(); ++i) {
            const uint32_t professeur = R.Professeurs[i];
            // Ranks 1, 4, 7 and so on. The teacher of the known occupation is added whatever its
            // rank.
            if (i % 3 != 1 && professeur != R.ProfesseurOccupe) continue;
            std::vector<TypeDomaine> jours(size_t(D.Grille.Jours));
            Relations->ListerRelationsDeRessource(professeur, liens);
            for (uint32_t l : liens) {
                TypeRelationCours rel;
                Relations->LireArticle(l, rel);
                TypeCours c;
                CoursTable->LireArticle(rel.NumeroCours, c);
                // An unplaced course has no place yet from which to tell its day.
                if (!EtatCoursPlace(c.Etat)) continue;
                // Uses the weeks of the relation, not those of the course: a teacher holding the
                // busiest course for four weeks gets those four only. The day comes from the
                // division, so place 26 with 24 places a day is day 1.
                jours[size_t(c.Place / parJour)].AjouterDomaine(rel.DomaineRelation);
            }
            int32_t premier = -1;
            for (int32_t j = 0; j < D.Grille.Jours; ++j) {
                if (jours[size_t(j)].EstVide()) continue;
                // Covers the whole day: with 24 places, day 1 goes from place 24 to place 47.
                ajouter(professeur, TypeGenreDisponibilite::GRDisponibilite, j * parJour,
                        (j + 1) * parJour - 1, jours[size_t(j)]);
                if (premier < 0) premier = j;
            }
            // Half a day from the start of the first day taught, one place at least: places 24 to
            // 35 for day 1 with 24 places a day. Unlike the availabilities, the wish holds for the
            // whole year.
            if (premier >= 0)
                ajouter(professeur, TypeGenreDisponibilite::GRVoeu, premier * parJour,
                        premier * parJour + std::max(1, parJour / 2) - 1, Semaines(1, D.Grille.Semaines));
        }
    }

    // Unplaced courses: one in four, and the known unplaced one, wish for a half-day
    // drawn over their weeks. The locked course is protected by the connected user and
    // the first group; one placed course in ten by a user copy in turn.
    void SatellitesDesCours() {
        auto* disponibilites = B->Objet<TXiDisponibiliteCours>();
        auto* protections = B->Objet<TXiProtectionCours>();
        if (!CoursTable) return;
        const int32_t parJour = D.Grille.PlacesParJour;
        const int32_t demiJournee = std::max(1, parJour / 2);
        size_t nonPoses = 0, poses = 0;
        for (uint32_t n : R.Cours) {
            TypeCours c;
            CoursTable->LireArticle(n, c);
            // Children are passed over before either counter moves, so the one in four and the one
            // in ten are counted without them.
            if (c.ParenteCours == TypeParenteCours::CoursFils) continue;
            if (!EtatCoursPlace(c.Etat)) {
                // The counter moves for each unplaced course seen, kept or not. Courses passed
                // over draw nothing.
                if (!disponibilites || (nonPoses++ % 4 != 0 && n != R.CoursNonPose)) continue;
                // One draw a statement: the operands of one expression are evaluated in no
                // fixed order, and another compiler would draw another planning.
                const int32_t jour = int32_t(Tirer(uint32_t(D.Grille.Jours)));
                // Morning or afternoon of the day drawn. The afternoon is measured back from the
                // end of the day: with 9 places, half a day is 4 and it starts at place 5. A day
                // of one place has just one choice, though the draw is still made.
                const int32_t debut = jour * parJour + (Tirer(2) && parJour > 1 ? parJour - demiJournee : 0);
                TypeDisponibiliteCours d;
                disponibilites->InitialiserArticle(&d);
                d.Genre = TypeGenreDisponibilite::GRVoeu;
                d.NumeroCours = n;
                d.PlaceDebut = debut;
                d.PlaceFin = debut + demiJournee - 1;
                d.DomaineDisponibilite = c.DomainePotentiel;
                disponibilites->AjouterArticle(d);
            } else if (protections && !R.Utilisateurs.empty()) {
                auto proteger = [&](const TypeAdministre& AAdministre) {
                    TypeProtectionCours p;
                    protections->InitialiserArticle(&p);
                    p.NumeroCours = n;
                    p.Administre = AAdministre;
                    protections->AjouterArticle(p);
                };
                // Handled before the other placed courses and left out of their counter.
                if (n == R.CoursVerrouille) {
                    proteger(AdministreGen(TypeGenreAdministre::User, R.Utilisateurs[0]));
                    if (!CopiesGroupes.empty())
                        proteger(AdministreGen(TypeGenreAdministre::Grp, CopiesGroupes[0]));
                } else if (poses++ % 10 == 0) {
                    // The counter has already moved on: the first course kept sees 1 and the
                    // eleventh sees 11, which the division turns into 0 and 1, the ranks of the
                    // first two users.
                    proteger(AdministreGen(TypeGenreAdministre::User,
                                           R.Utilisateurs[(poses / 10) % R.Utilisateurs.size()]));
                }
            }
        }
    }

    // One course in three, children aside, belongs to a curriculum drawn among them.
    void CoursDesCursus() {
        auto* liens = B->Objet<TXiRelationCoursCursus>();
        if (!liens || !CoursTable || NumerosCursus.empty()) return;
        for (size_t i = 0; i < R.Cours.size(); i += 3) {
            // A child falling on a chosen rank is not replaced by its neighbour, so the real share
            // may be under a third. The test comes before the draw.
            if (CoursTable->EstCoursFils(R.Cours[i])) continue;
            TypeRelationCoursCursus l;
            liens->InitialiserArticle(&l);
            l.NumeroCours = R.Cours[i];
            l.NumeroCursus = NumerosCursus[Tirer(uint32_t(NumerosCursus.size()))];
            liens->AjouterArticle(l);
        }
    }

    // Each class follows a curriculum in turn over its whole calendar; one class in two
    // also another one in the first period, when there is another.
    void CursusDesClasses() {
        auto* suivis = B->Objet<TXiRessourceCursus>();
        if (!suivis || NumerosCursus.empty()) return;
        for (size_t i = 0; i < R.Classes.size(); ++i) {
            TypeRessource classe;
            // Read back for its calendar number, which the rows below carry.
            Ressources->LireArticle(R.Classes[i], classe);
            auto suivre = [&](uint32_t ACursus, uint32_t APeriode) {
                TypeRessourceCursus s;
                suivis->InitialiserArticle(&s);
                s.NumeroRessource = R.Classes[i];
                s.NumeroCursus = ACursus;
                s.NumeroCalendrier = classe.NumeroCalendrier;
                s.PeriodeCalendrier = APeriode;
                suivis->AjouterArticle(s);
            };
            suivre(NumerosCursus[i % NumerosCursus.size()], 0);
            // With two curricula or more, the next rank in the circle differs from the one already
            // followed, so a class does not get the same curriculum twice.
            if (i % 2 == 0 && NumerosCursus.size() > 1)
                suivre(NumerosCursus[(i + 1) % NumerosCursus.size()], 1);
        }
    }

    // The teachers' web space with a few typed settings and its room-booking category.
    void PublicationInternet() {
        auto* publication = B->Objet<TXiPublicationSurInternet>();
        if (!publication) return;
        using V = TypeHttpVariable;
        // Adds one node and returns its identifier, which is not the number of its row. Children
        // name their parent by that identifier, so a category has to be added before what it
        // contains; 0 marks the root.
        auto noeud = [&](uint32_t APere, const QString& ANom, V AType, uint32_t AIndice,
                         const QString& AValeur) {
            TypePublicationSurInternet p;
            publication->InitialiserArticle(&p);
            p.IdentPere = APere;
            p.Nom = ANom;
            p.TypeVariable = AType;
            p.Indice = AIndice;
            // The value is text whatever the type, hence the THttpChaine conversions in the calls
            // below. It is stored as both the current and the default value.
            p.Valeur = AValeur;
            p.ValeurParDefaut = AValeur;
            p.Publie = AType == V::TypeHttpCategorie;
            return publication->IdentParNumero(publication->AjouterArticle(p));
        };
        // A category carries no value of its own; here Indice tells which space it stands for.
        const uint32_t espace = noeud(0, QStringLiteral("Espace"), V::TypeHttpCategorie,
                                      uint32_t(TypeHttpEspace::HttpEspace_Enseignants), {});
        noeud(espace, QStringLiteral("LongueurMotDePasse"), V::TypeHttpCardinal, 0,
              THttpChaine::CardinalToString(8));
        noeud(espace, QStringLiteral("AutoriserCreationCours"), V::TypeHttpBoolean, 0,
              THttpChaine::BooleanToString(true));
        noeud(espace, QStringLiteral("AutoriserSuppressionCours"), V::TypeHttpBoolean, 0,
              THttpChaine::BooleanToString(false));
        noeud(espace, QStringLiteral("SemainesPubliees"), V::TypeHttpDomaine, 0,
              THttpChaine::TypeDomaineToString(Semaines(1, D.Grille.Semaines)));
        const uint32_t reservation =
            noeud(espace, QStringLiteral("ReservationDeSalle"), V::TypeHttpCategorie, 0, {});
        noeud(reservation, QStringLiteral("AutoriserSaisieInvalide"), V::TypeHttpBoolean, 0,
              THttpChaine::BooleanToString(true));
    }

    const TDescriptionPlanning& D;
    // Shortcut to D.Tailles, not a copy.
    const TTaillesPlanning& T;
    TPlanningGenere& R;
    // The single running sequence of the generator. Giving a step a copy of it would make that
    // step and the next ones draw the same values.
    Lcg Hasard;
    // This pointer and the table pointers below own nothing: the base belongs to the result and
    // outlives the generator.
    TBaseXiOV* B = nullptr;
    TXiRessource* Ressources = nullptr;
    TXiCours* CoursTable = nullptr;
    TXiRelationCours* Relations = nullptr;
    TXiRelationParenteCours* Parentes = nullptr;
    std::vector<int32_t> ChargeProfesseur;  // courses drawn for each teacher, by rank
    std::vector<uint32_t> Civilites, Lieux, Typologies, Ponderations, Regroupements;
    std::vector<uint32_t> CopiesGroupes, NumerosCursus;
    std::vector<std::vector<uint32_t>> TDDeClasse;  // by rank of class
    uint32_t Pays = 0;
};

}  // namespace

// The check comes first, so a refused description throws before any base is created. The generator
// is a temporary that lives for this one call; what remains is held by the result returned.
TPlanningGenere GenererPlanning(const TDescriptionPlanning& ADescription, int32_t ANumeroBase) {
    VerifierDescriptionPlanning(ADescription);
    TPlanningGenere r;
    TGenerateurPlanningGen(ADescription, r).Generer(ANumeroBase);
    return r;
}

// Returns an empty text when the bases match, otherwise a short description of the first
// difference. Tables are compared by position and then by class name, so the same tables in
// another order count as different.
QString PremiereDifferencePlanning(const TBaseXiOV& A, const TBaseXiOV& B) {
    if (A.NombreTables() != B.NombreTables())
        return QStringLiteral("%1 tables contre %2").arg(A.NombreTables()).arg(B.NombreTables());
    for (int32_t i = 0; i < A.NombreTables(); ++i) {
        const TXiClientServeur_* a = A.GetTableFromIndex(i);
        const TXiClientServeur_* b = B.GetTableFromIndex(i);
        const QString nom = a->ClassName();
        if (nom != b->ClassName())
            return QStringLiteral("table %1 : %2 contre %3").arg(i).arg(nom, b->ClassName());
        // Equal counts are not enough: rows may have been removed at different places. The highest
        // number is compared too, and this also lets the loop below cover both tables.
        if (a->NumeroMax() != b->NumeroMax() || a->NombreArticles() != b->NombreArticles())
            return QStringLiteral("%1 : %2 articles contre %3")
                .arg(nom)
                .arg(a->NombreArticles())
                .arg(b->NombreArticles());
        const TypeDesc* desc = a->Description().TypeInfo;
        // Rows are compared number by number, from 1, so the same contents under other numbers are
        // reported as a difference.
        for (uint32_t n = 1; n <= a->NumeroMax(); ++n) {
            const TArticleXi_* x = a->Article(n);
            const TArticleXi_* y = b->Article(n);
            // A number missing from both sides is a match; missing from one side is a difference.
            if (!x || !y) {
                if (bool(x) != bool(y))
                    return QStringLiteral("%1 %2 : présent d'un seul côté").arg(nom).arg(n);
                continue;
            }
            // A table without a type description is compared by the presence of its rows alone,
            // not by their contents.
            if (desc && ComparerValeurs(*desc, a->ContenuArticle(x), b->ContenuArticle(y)) != 0)
                return QStringLiteral("%1 %2").arg(nom).arg(n);
        }
    }
    return {};
}

}  // namespace orv::test
