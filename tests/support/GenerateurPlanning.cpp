#include "support/GenerateurPlanning.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Site.h"
#include "model/users/CopieUtilisateur.h"
#include "support/Planning.h"

namespace orv::test {

// --- presets ---

TDescriptionPlanning TDescriptionPlanning::Minuscule() {
    TDescriptionPlanning d;
    d.Nom = QStringLiteral("Minuscule");
    d.Graine = 1;
    d.Occupation = {2, 4, 3, 4};
    return d;
}

TDescriptionPlanning TDescriptionPlanning::Demo() {
    TDescriptionPlanning d;
    d.Nom = QStringLiteral("Démonstration");
    d.Graine = 2024;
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
    d.Noms.Sites = {QStringLiteral("Campus central"), QStringLiteral("Annexe")};
    d.Noms.Matieres = {QStringLiteral("Mathématiques"), QStringLiteral("Physique"),  QStringLiteral("Chimie"),
                       QStringLiteral("Informatique"),  QStringLiteral("Anglais"),   QStringLiteral("Histoire"),
                       QStringLiteral("Économie"),      QStringLiteral("Biologie"),  QStringLiteral("Philosophie"),
                       QStringLiteral("Sport")};
    d.Noms.Classes = {QStringLiteral("L1 Sciences"), QStringLiteral("L2 Sciences"), QStringLiteral("L1 Lettres"),
                      QStringLiteral("M1 Gestion")};
    d.Noms.Salles = {QStringLiteral("Amphi A"),   QStringLiteral("Salle 101"), QStringLiteral("Salle 102"),
                     QStringLiteral("Labo 1"),    QStringLiteral("Salle 201"), QStringLiteral("Gymnase")};
    return d;
}

TDescriptionPlanning TDescriptionPlanning::Universite() {
    TDescriptionPlanning d;
    d.Nom = QStringLiteral("Université");
    d.Graine = 19;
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
    t.ElevesGrandeClasse = 400;
    t.TDGrandeClasse = 12;
    t.ParentsPourMille = 100;
    t.EnfantsParParent = 3;
    t.PlacesPourCent = 80;
    d.Occupation = {2, 1 * d.Grille.PlacesParJour + 2, 3, 4};
    return d;
}

// --- checking a description ---

namespace {

[[noreturn]] void RefuserDescriptionGen(const QString& AQuoi, const QString& APourquoi) {
    throw EDescriptionPlanning(u"Description du planning : %s : %s", {AQuoi, APourquoi});
}

void VerifierBornesGen(const QString& AQuoi, int64_t AValeur, int64_t AMin, int64_t AMax) {
    if (AValeur < AMin || AValeur > AMax)
        RefuserDescriptionGen(AQuoi, QStringLiteral("%1 n'est pas entre %2 et %3").arg(AValeur).arg(AMin).arg(AMax));
}

// The counts of the sizes, with their JSON names and bounds.
struct TChampTailleGen {
    const char* Nom;
    int32_t TTaillesPlanning::*Champ;
    int32_t Max;
};

constexpr int32_t cMaxCompteGen = 10'000'000;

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
};

struct TChampEntierGen {
    const char* Nom;
    int32_t* Valeur;
};

}  // namespace

void VerifierDescriptionPlanning(const TDescriptionPlanning& ADescription) {
    const auto& g = ADescription.Grille;
    VerifierBornesGen(QStringLiteral("Grille.Jours"), g.Jours, 1, 7);
    VerifierBornesGen(QStringLiteral("Grille.PlacesParJour"), g.PlacesParJour, 1, 288);
    VerifierBornesGen(QStringLiteral("Grille.HeuresParJour"), g.HeuresParJour, 1, 24);
    VerifierBornesGen(QStringLiteral("Grille.Semaines"), g.Semaines, 1, 52);
    if (g.PlacesParJour % g.HeuresParJour != 0)
        RefuserDescriptionGen(QStringLiteral("Grille.PlacesParJour"),
                              QStringLiteral("%1 n'est pas un multiple de Grille.HeuresParJour (%2)")
                                  .arg(g.PlacesParJour)
                                  .arg(g.HeuresParJour));
    const auto& t = ADescription.Tailles;
    for (const TChampTailleGen& c : cChampsTaillesGen)
        VerifierBornesGen(QStringLiteral("Tailles.") + QLatin1String(c.Nom), t.*c.Champ, 0, c.Max);
    VerifierBornesGen(QStringLiteral("Tailles.GroupesSalles"), t.GroupesSalles, 0, t.Salles);
    VerifierBornesGen(QStringLiteral("Tailles.TDGrandeClasse"), t.TDGrandeClasse, 0, t.Classes ? t.TD : 0);
    VerifierBornesGen(QStringLiteral("Tailles.ElevesGrandeClasse"), t.ElevesGrandeClasse, 0,
                      t.Classes ? t.Eleves : 0);
    if (t.Cours && (t.Professeurs == 0 || t.Matieres == 0))
        RefuserDescriptionGen(QStringLiteral("Tailles.Cours"),
                              QStringLiteral("des cours demandent au moins un professeur et une matière"));
    const auto& o = ADescription.Occupation;
    if (o.Professeur != 0) {
        VerifierBornesGen(QStringLiteral("Occupation.Professeur"), o.Professeur, 0, t.Professeurs);
        VerifierBornesGen(QStringLiteral("Occupation.Place"), o.Place, 0, g.Jours * g.PlacesParJour - 1);
        VerifierBornesGen(QStringLiteral("Occupation.SemaineDebut"), o.SemaineDebut, 1, g.Semaines);
        VerifierBornesGen(QStringLiteral("Occupation.SemaineFin"), o.SemaineFin, o.SemaineDebut, g.Semaines);
        if (t.Matieres == 0)
            RefuserDescriptionGen(QStringLiteral("Occupation.Professeur"),
                                  QStringLiteral("l'occupation demande au moins une matière"));
    }
}

// --- reading JSON ---

namespace {

QString TypeJsonGen(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Null: return QStringLiteral("null");
        case QJsonValue::Bool: return QStringLiteral("un booléen");
        case QJsonValue::Double: return QStringLiteral("un nombre");
        case QJsonValue::String: return QStringLiteral("un texte");
        case QJsonValue::Array: return QStringLiteral("un tableau");
        case QJsonValue::Object: return QStringLiteral("un objet");
        default: return QStringLiteral("une valeur indéfinie");
    }
}

[[noreturn]] void RefuserTypeGen(const QString& AQuoi, const QJsonValue& v, const QString& AAttendu) {
    RefuserDescriptionGen(AQuoi, QStringLiteral("%1 attendu, %2 trouvé").arg(AAttendu, TypeJsonGen(v)));
}

int32_t EntierJsonGen(const QString& AQuoi, const QJsonValue& v) {
    if (!v.isDouble()) RefuserTypeGen(AQuoi, v, QStringLiteral("un entier"));
    const double d = v.toDouble();
    if (d != std::floor(d) || d < double(std::numeric_limits<int32_t>::min()) ||
        d > double(std::numeric_limits<int32_t>::max()))
        RefuserDescriptionGen(AQuoi, QStringLiteral("%1 n'est pas un entier de 32 bits").arg(d));
    return int32_t(d);
}

QString TexteJsonGen(const QString& AQuoi, const QJsonValue& v) {
    if (!v.isString()) RefuserTypeGen(AQuoi, v, QStringLiteral("un texte"));
    return v.toString();
}

uint64_t GraineJsonGen(const QJsonValue& v) {
    const QString quoi = QStringLiteral("Graine");
    if (v.isString()) {
        bool ok = false;
        const uint64_t r = v.toString().toULongLong(&ok, 10);
        if (!ok) RefuserDescriptionGen(quoi, QStringLiteral("« %1 » n'est pas un entier positif").arg(v.toString()));
        return r;
    }
    if (!v.isDouble()) RefuserTypeGen(quoi, v, QStringLiteral("un entier ou un texte décimal"));
    // Beyond 2^53 a JSON number loses digits: such seeds come as text.
    const double d = v.toDouble();
    if (d != std::floor(d) || d < 0 || d > 9007199254740992.0)
        RefuserDescriptionGen(quoi, QStringLiteral("%1 n'est pas un entier entre 0 et 2^53 (en texte au-delà)").arg(d));
    return uint64_t(d);
}

QJsonObject ObjetJsonGen(const QString& AQuoi, const QJsonValue& v) {
    if (!v.isObject()) RefuserTypeGen(AQuoi, v, QStringLiteral("un objet"));
    return v.toObject();
}

// Reads members named in AEntiers; any other member is refused, so that a misspelt name
// is not silently ignored.
void LireEntiersJsonGen(const QString& AObjet, const QJsonObject& o, std::initializer_list<TChampEntierGen> AEntiers) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString quoi = AObjet + u'.' + it.key();
        auto c = std::find_if(AEntiers.begin(), AEntiers.end(),
                              [&](const TChampEntierGen& e) { return it.key() == QLatin1String(e.Nom); });
        if (c == AEntiers.end()) RefuserDescriptionGen(quoi, QStringLiteral("membre inconnu"));
        *c->Valeur = EntierJsonGen(quoi, it.value());
    }
}

QStringList ListeTextesJsonGen(const QString& AQuoi, const QJsonValue& v) {
    if (!v.isArray()) RefuserTypeGen(AQuoi, v, QStringLiteral("un tableau de textes"));
    QStringList r;
    const QJsonArray a = v.toArray();
    for (qsizetype i = 0; i < a.size(); ++i) r << TexteJsonGen(QStringLiteral("%1[%2]").arg(AQuoi).arg(i), a[i]);
    return r;
}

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

void LireDescriptionPlanningJson(const QByteArray& AJson, TDescriptionPlanning& ADescription) {
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(AJson, &erreur);
    if (erreur.error != QJsonParseError::NoError)
        throw EDescriptionPlanning(u"Description du planning : JSON illisible à l'octet %d : %s",
                                   {int(erreur.offset), erreur.errorString()});
    if (!doc.isObject())
        throw EDescriptionPlanning(QStringLiteral("Description du planning : un objet JSON est attendu au premier niveau"));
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
        } else {
            RefuserDescriptionGen(cle, QStringLiteral("membre inconnu"));
        }
    }
    VerifierDescriptionPlanning(d);
    ADescription = std::move(d);
}

void LireDescriptionPlanningFichierJson(const QString& AChemin, TDescriptionPlanning& ADescription) {
    QFile f(AChemin);
    if (!f.open(QIODevice::ReadOnly))
        throw EDescriptionPlanning(u"Description du planning : impossible de lire %s : %s",
                                   {AChemin, f.errorString()});
    LireDescriptionPlanningJson(f.readAll(), ADescription);
}

// --- generation ---

namespace {

class TGenerateurPlanningGen {
public:
    TGenerateurPlanningGen(const TDescriptionPlanning& ADescription, TPlanningGenere& AResultat)
        : D(ADescription), T(ADescription.Tailles), R(AResultat), Hasard{ADescription.Graine} {}

    void Generer(int32_t ANumeroBase) {
        // The first user copy stands for the connected user: owners default to it.
        R.Connecte = Creer<TGestionUtilisateurConnecteFactice>(1u, 1u);
        R.Base = TBaseXi::Creer<TBaseXiOV>(ANumeroBase, R.Connecte.get(), TSchemaBaseXiOV::Planning());
        B = R.Base.get();
        // As for a new base: the predefined rows (default typology, weighting, statuses...)
        // exist before anything is generated, and the tables know their numbers.
        B->CreerArticlesInitiaux(nullptr, false);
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
    }

private:
    uint32_t Tirer(uint32_t n) { return n ? Hasard() % n : 0; }
    static QString Numerote(const QStringList& ANoms, const QString& APrefixe, int32_t i) {
        return i < ANoms.size() ? ANoms[i] : QStringLiteral("%1 %2").arg(APrefixe).arg(i + 1);
    }

    // Distinct names of people in an order drawn from the seed, as people are entered.
    std::vector<NomPersonne> Noms(int32_t ANombre) {
        auto r = GenererNomsPersonnes(size_t(ANombre));
        for (size_t i = r.size(); i > 1; --i) std::swap(r[i - 1], r[Tirer(uint32_t(i))]);
        return r;
    }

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
            g.NoOriginal = uint32_t(i + 1);
            g.Nom = QStringLiteral("Groupe %1").arg(i + 1);
            numerosGroupes.push_back(groupes->AjouterArticle(g));
        }
        const auto noms = Noms(T.Utilisateurs);
        for (int32_t i = 0; i < T.Utilisateurs; ++i) {
            TypeCopieUtilisateur c;
            copies->InitialiserArticle(&c);
            c.NoOriginal = uint32_t(i + 1);
            c.Nom = noms[size_t(i)].Nom;
            c.Prenom = noms[size_t(i)].Prenom;
            c.NoCopieGroupe = numerosGroupes.empty() ? 0 : numerosGroupes[size_t(i) % numerosGroupes.size()];
            R.Utilisateurs.push_back(copies->AjouterArticle(c));
        }
    }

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
            s.EstParDefaut = i == 0;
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
            if (i > 0) {
                // Others shift the two semesters by a week or two.
                const int decalage = int(1 + Tirer(2));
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

    void Statuts() {
        auto* statuts = B->ObjetRequis<TXiStatutProfesseur>();
        static const char16_t* const noms[] = {u"Titulaire", u"Contractuel", u"Vacataire", u"Associé",
                                               u"Doctorant"};
        for (int32_t i = 0; i < T.Statuts; ++i) {
            TypeStatutProfesseur s;
            statuts->InitialiserArticle(&s);
            s.Nom = i < int32_t(std::size(noms)) ? QString::fromUtf16(noms[i]) : QStringLiteral("Statut %1").arg(i + 1);
            // 192 hours a year, then less; the first is the default unless the base has one.
            s.Quotite = 19200 - 3200 * (i % 5);
            s.T1 = s.Quotite / 2;
            s.T3 = s.Quotite / 4;
            s.Defaut = i == 0 && statuts->GetStatutParDefaut() == 0;
            R.Statuts.push_back(statuts->AjouterArticle(s));
        }
    }

    // A resource of that genre filled with the table's defaults for it.
    TypeRessource NouvelleRessource(TypeGenreRessource AGenre) {
        TypeRessource r;
        Ressources->InitialiserArticleDeGenre(r, AGenre);
        return r;
    }

    void Professeurs() {
        Ressources = B->ObjetRequis<TXiRessource>();
        const auto noms = Noms(T.Professeurs);
        for (int32_t i = 0; i < T.Professeurs; ++i) {
            TypeRessource r = NouvelleRessource(TypeGenreRessource::Professeur);
            r.Nom = noms[size_t(i)].Nom;
            r.Prenom = noms[size_t(i)].Prenom;
            r.Code = QStringLiteral("P%1").arg(i + 1);
            r.NumeroCivilite = Civilites[Tirer(uint32_t(Civilites.size()))];
            r.IdentifiantConnexion = Ressources->ProposerNomLibre((r.Prenom.left(1) + r.Nom).toLower());
            r.Adresse.NumeroPays = Pays;
            r.Adresse.Ville = Lieux[Tirer(uint32_t(Lieux.size()))];
            R.Professeurs.push_back(Ressources->AjouterArticle(r));
        }
        if (!R.Professeurs.empty()) R.ProfesseurCharge = R.Professeurs[0];
    }

    // The first class takes its share of TD groups; the others share the rest in turn.
    void ClassesEtTD() {
        for (int32_t i = 0; i < T.Classes; ++i) {
            TypeRessource r = NouvelleRessource(TypeGenreRessource::Classe);
            r.Nom = Numerote(D.Noms.Classes, QStringLiteral("Classe"), i);
            r.Code = QStringLiteral("C%1").arg(i + 1);
            if (!R.Calendriers.empty()) r.NumeroCalendrier = R.Calendriers[size_t(i) % R.Calendriers.size()];
            R.Classes.push_back(Ressources->AjouterArticle(r));
        }
        if (R.Classes.empty()) return;
        R.GrandeClasse = R.Classes[0];
        TDDeClasse.assign(R.Classes.size(), {});
        for (int32_t i = 0; i < T.TD; ++i) {
            const size_t classe = i < T.TDGrandeClasse || R.Classes.size() == 1
                                      ? 0
                                      : 1 + size_t(i - T.TDGrandeClasse) % (R.Classes.size() - 1);
            TypeRessource c;
            Ressources->LireArticle(R.Classes[classe], c);
            TypeRessource r = NouvelleRessource(TypeGenreRessource::TD);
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
            const int32_t groupe = i - (T.Salles - T.GroupesSalles);
            if (groupe >= 0) r.NombreSalles = 2 + groupe % 3;
            r.EffectifSaisi = int32_t(20 + 10 * Tirer(20)) * r.NombreSalles;
            if (!R.Sites.empty()) r.NumeroSite = R.Sites[Tirer(uint32_t(R.Sites.size()))];
            const uint32_t n = Ressources->AjouterArticle(r);
            R.Salles.push_back(n);
            if (groupe >= 0) R.GroupesSalles.push_back(n);
        }
    }

    // Typologies, weightings and groupings. Without an initial-articles step for them, the
    // generator plays its part: "Aucun" and 60/60 become the tables' defaults.
    void ListesCours() {
        auto* typologies = B->ObjetRequis<TXiTypologieCours>();
        if (typologies->TypologieParDefaut() == 0) {
            TypeTypologieCours t;
            typologies->InitialiserArticle(&t);
            t.Nom = QString::fromUtf16(TXiTypologieCours::cNomTypologieAucune);
            const uint32_t n = typologies->AjouterArticle(t);
            typologies->SetTypologieParDefaut(n);
            typologies->AjouterTypologieInitiale(n);
        }
        static const char16_t* const nomsTypologies[] = {u"CM", u"TD", u"TP", u"Examen", u"Projet", u"Soutien"};
        for (int32_t i = 0; i < T.Typologies; ++i) {
            TypeTypologieCours t;
            typologies->InitialiserArticle(&t);
            t.Nom = i < int32_t(std::size(nomsTypologies)) ? QString::fromUtf16(nomsTypologies[i])
                                                           : QStringLiteral("Typologie %1").arg(i + 1);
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

    const TDescriptionPlanning& D;
    const TTaillesPlanning& T;
    TPlanningGenere& R;
    Lcg Hasard;
    TBaseXiOV* B = nullptr;
    TXiRessource* Ressources = nullptr;
    std::vector<uint32_t> Civilites, Lieux, Typologies, Ponderations, Regroupements;
    std::vector<std::vector<uint32_t>> TDDeClasse;  // by rank of class
    uint32_t Pays = 0;
};

}  // namespace

TPlanningGenere GenererPlanning(const TDescriptionPlanning& ADescription, int32_t ANumeroBase) {
    VerifierDescriptionPlanning(ADescription);
    TPlanningGenere r;
    TGenerateurPlanningGen(ADescription, r).Generer(ANumeroBase);
    return r;
}

QString PremiereDifferencePlanning(const TBaseXiOV& A, const TBaseXiOV& B) {
    if (A.NombreTables() != B.NombreTables())
        return QStringLiteral("%1 tables contre %2").arg(A.NombreTables()).arg(B.NombreTables());
    for (int32_t i = 0; i < A.NombreTables(); ++i) {
        const TXiClientServeur_* a = A.GetTableFromIndex(i);
        const TXiClientServeur_* b = B.GetTableFromIndex(i);
        const QString nom = a->ClassName();
        if (nom != b->ClassName()) return QStringLiteral("table %1 : %2 contre %3").arg(i).arg(nom, b->ClassName());
        if (a->NumeroMax() != b->NumeroMax() || a->NombreArticles() != b->NombreArticles())
            return QStringLiteral("%1 : %2 articles contre %3").arg(nom).arg(a->NombreArticles()).arg(b->NombreArticles());
        const TypeDesc* desc = a->Description().TypeInfo;
        for (uint32_t n = 1; n <= a->NumeroMax(); ++n) {
            const TArticleXi_* x = a->Article(n);
            const TArticleXi_* y = b->Article(n);
            if (!x || !y) {
                if (bool(x) != bool(y)) return QStringLiteral("%1 %2 : présent d'un seul côté").arg(nom).arg(n);
                continue;
            }
            if (desc && ComparerValeurs(*desc, a->ContenuArticle(x), b->ContenuArticle(y)) != 0)
                return QStringLiteral("%1 %2").arg(nom).arg(n);
        }
    }
    return {};
}

}  // namespace orv::test
