// The export to the marks product in the server as the program wires it: the print
// definitions given the engine, the server's timers on a virtual clock, a generated planning
// served on loopback with its services. The timer's tick writes the 25 exchange tables into
// the folder (read back with Debian's dBASE reader): a course over three weeks as three
// rows, a course over two classes with its group, while the saved base keeps one course and
// no new group; a client's move shows in the next tick's files; a folder gone journals a
// failure. Without a folder, the tick uploads the zip to the hosted service's stand-in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <set>

#include "e2e/ExportsAutomatiquesServis.h"
#include "exchange/auto/ExportAutoSemravel.h"
#include "exchange/auto/ExportSemravel.h"
#include "exchange/definitions/DefinitionImpression.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/IServiceCours.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTaches.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/semravel/PairSemravel.h"
#include "platform/Zip.h"
#include "server/TachesAutomatiquesServeur.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"
#include "support/VueModeleEssai.h"

namespace orv {
namespace {

constexpr int64_t cHeureSemravelMs = 3600000;
const QString cSuccesSemravel = u"Export|Informations|Export automatique Semravel|Succès de l'opération|1"_qs;
const QString cEchecSemravel = u"Export|Anomalie|Export automatique Semravel|Echec de l'opération|1"_qs;

// The rows of one file as Debian's reader reads them, each as field name -> value.
std::vector<QJsonObject> LignesDbf(const QString& AFichier) {
    QProcess lecteur;
    lecteur.start(u"/usr/bin/python3"_qs, {QStringLiteral(ORV_LECTEUR_DBF), AFichier});
    if (!lecteur.waitForFinished(60000) || lecteur.exitCode() != 0) {
        ADD_FAILURE() << lecteur.readAllStandardError().toStdString();
        return {};
    }
    const QJsonObject t = QJsonDocument::fromJson(lecteur.readAllStandardOutput())
                              .object()[TPath::NomFichier(AFichier)]
                              .toObject();
    QStringList champs;
    for (const QJsonValue& c : t[u"champs"_qs].toArray()) champs << c.toArray()[0].toString();
    std::vector<QJsonObject> r;
    for (const QJsonValue& l : t[u"lignes"_qs].toArray()) {
        QJsonObject o;
        for (int i = 0; i < champs.size(); ++i) o[champs[i]] = l.toArray()[i];
        r.push_back(o);
    }
    return r;
}

class ExportSemravelServiTest : public test::TExportsAutomatiquesServis {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Servir());
        ASSERT_TRUE(Donnees.isValid());
        Banc.BaseServie()->ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
        auto moteur = std::make_unique<TExportSemravelAutomatiqueOV>(
            [this](QString&) -> TBaseXiOV* { return Banc.BaseServie(); }, Donnees.path());
        Moteur = moteur.get();
        auto* definitions = Creer<TDefinitionImpression>();
        definitions->DefinirExportSemravel(std::move(moteur));
        Installer(definitions);
    }
    TBaseXiOV* Base() const { return Banc.BaseServie(); }
    QString Dossier() const { return TPath::Dossier(Bloc()->CheminFichierBase()) + u"Semravel"_qs; }
    QString Fichier(const char* ANom) const {
        return Dossier() + u"/Tarquo_"_qs + QString::fromLatin1(ANom) + u".dbf"_qs;
    }
    void Programmer(const QString& ARepertoire, TypeGestionGroupeExportVersSemravel AGroupes) {
        TParametresExportAutoSemravel p = Bloc()->ExportAutoSemravel();
        p.Actif = true;
        p.Frequence = TypeFrequenceImportExport::FE_IntervalleRegulier;
        p.Intervalle = 1;
        p.Repertoire = ARepertoire;
        p.GestionGroupe = AGroupes;
        Bloc()->SetExportAutoSemravel(p);
        Taches->ProgrammerTachesAutomatiques();
    }
    // A placed simple course with a teacher and one class, its weeks and theirs set to
    // ASemaines: the fixture's own data, written as a load would. AExclus: courses not to take.
    uint32_t PreparerCours(TypeDomaine ASemaines, const std::set<uint32_t>& AExclus = {}) {
        auto* cours = Base()->ObjetRequis<TXiCours>();
        auto* relations = Base()->ObjetRequis<TXiRelationCours>();
        for (uint32_t n : cours->Numeros()) {
            const TypeCours* k = cours->GetPointeurArticleExistant(n);
            if (k->ParenteCours != TypeParenteCours::CoursSimple || !EtatCoursPlace(k->Etat) ||
                k->CoursMobile || AExclus.count(n))
                continue;
            std::vector<uint32_t> profs, classes, toutes;
            relations->ListerRelationsDuCoursParGenre(n, TypeGenreRessource::Professeur, profs);
            relations->ListerRelationsDuCoursParGenre(n, TypeGenreRessource::Classe, classes);
            relations->ListerRelationsDuCours(n, toutes);
            if (profs.empty() || classes.size() != 1) continue;
            TypeCours c = *k;
            c.DomaineCours = c.DomainePotentiel = ASemaines;
            c.NombreSemaines = ASemaines.NombreSemaines();
            c.StatusExportationSemravel = TypeStatusExportationSemravel::SSM_ExporterNotation;
            cours->ModifierArticleSansControle(n, &c);
            for (uint32_t r : toutes) {
                TypeRelationCours rel = *relations->GetPointeurArticleExistant(r);
                rel.DomaineRelation = ASemaines;
                relations->ModifierArticleSansControle(r, &rel);
            }
            return n;
        }
        return 0;
    }
    // The COURS rows of the course's subject at that place, by the one week each has.
    std::set<int> SemainesDesLignes(uint32_t ACours, int32_t APlace) {
        const TypeCours& c = *Base()->ObjetRequis<TXiCours>()->GetPointeurArticleExistant(ACours);
        const int matiere = int(Base()->ObjetRequis<TXiMatiere>()->IdentParNumero(c.NumeroMatiere));
        std::set<int> r;
        for (const QJsonObject& l : LignesDbf(Fichier("COURS"))) {
            if (l[u"MATIERE"_qs].toInt() != matiere || l[u"PLACE"_qs].toInt() != APlace) continue;
            int n = 0, semaine = 0;
            for (int s = 1; s <= 52; ++s)
                if (l[u"D_"_qs + QString::number(s)].toInt()) ++n, semaine = s;
            if (n == 1) r.insert(semaine);
        }
        return r;
    }
    // The hosted service's stand-in as the address, the installation's identity (cli7 /
    // secret) in the data folder and a hosting number on the main establishment; no folder.
    QString PreparerHebergement(const test::PairSemravel& APair) {
        Moteur->AdresseServiceWeb = APair.Adresse();
        Moteur->FichierAutorites = test::PairSemravel::Autorites();
        const QString identite = Donnees.filePath(cFichierIdentiteSemravel);
        QFile f(identite);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write("CodeClient=cli7\nMotDePasse=secret\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto* etablissements = Base()->ObjetRequis<TXiEtablissement>();
        const uint32_t principal = etablissements->NumeroEtablissementPrincipal();
        if (!principal) return {};
        TypeEtablissement e = *etablissements->GetPointeurArticleExistant(principal);
        e.NumeroHebergement = u"H42"_qs;
        etablissements->ModifierArticleSansControle(principal, &e);
        Programmer({}, TypeGestionGroupeExportVersSemravel::GGEP_Suppression);
        return identite;
    }
    std::vector<uint32_t> Groupes() const {
        std::vector<uint32_t> g;
        Base()->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::Groupe, g);
        return g;
    }

    QTemporaryDir Donnees;
    TExportSemravelAutomatiqueOV* Moteur = nullptr;
};

TEST_F(ExportSemravelServiTest, TheTickWritesTheTablesWithOneRowAWeekAndTheNextFollowsAClientsMove) {
    TypeDomaine semaines;
    for (int s : {3, 4, 9}) semaines.AjouterSemaine(unsigned(s));
    const uint32_t c = PreparerCours(semaines);
    ASSERT_NE(c, 0u);
    auto* cours = Base()->ObjetRequis<TXiCours>();
    const int nombreCours = cours->NombreArticles();
    const TypeCours avant = *cours->GetPointeurArticleExistant(c);
    ASSERT_TRUE(QDir().mkpath(Dossier()));
    Programmer(Dossier(), TypeGestionGroupeExportVersSemravel::GGEP_Suppression);

    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(Journaux->Evenements, QStringList{cSuccesSemravel});
    EXPECT_EQ(QDir(Dossier()).entryList({u"Tarquo_*.dbf"_qs}, QDir::Files).size(), 25);
    EXPECT_EQ(SemainesDesLignes(c, avant.Place), (std::set<int>{3, 4, 9}));
    // The splits lived in the simulation: the base still holds the one course over three weeks.
    EXPECT_EQ(int(cours->NombreArticles()), nombreCours);
    EXPECT_EQ(cours->GetPointeurArticleExistant(c)->DomaineCours, semaines);

    // A client moves the course one place on, over loopback.
    auto client = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                              QString::fromUtf16(test::MotDePasseModificationEssai));
    ASSERT_TRUE(client);
    const int32_t place = avant.Place + 1;
    const QString refus = client->MessageRefus<IServiceCours>([&](TProxyServiceInvocable& s) {
        uint32_t dest = 0, hors = 0;
        AppelerDistant<&IServiceCours::ModifierPlaceSurDomaine>(s, c, dest, hors, place, Pose, semaines, true,
                                                                true, true, false, cDomainePlein,
                                                                TypeDomaine(), false);
    });
    ASSERT_EQ(refus, QString()) << refus.toStdString();
    ASSERT_EQ(cours->GetPointeurArticleExistant(c)->Place, place);

    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(Journaux->Evenements, (QStringList{cSuccesSemravel, cSuccesSemravel}));
    EXPECT_EQ(SemainesDesLignes(c, place), (std::set<int>{3, 4, 9}));
    EXPECT_TRUE(SemainesDesLignes(c, avant.Place).empty());
    // The former files are kept beside the new ones.
    EXPECT_EQ(QDir(Dossier()).entryList({u"Tarquo_*.bak"_qs}, QDir::Files).size(), 25);

    // The folder removed since it was set: a failure, nothing written.
    QDir(Dossier()).removeRecursively();
    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(Journaux->Evenements, (QStringList{cSuccesSemravel, cSuccesSemravel, cEchecSemravel}));
    EXPECT_FALSE(QDir(Dossier()).exists());
}

// A subject's name too long for its field, with "Œ", is written cut and with "OE", and the
// tick journals the cut once with its table and field beside its success.
TEST_F(ExportSemravelServiTest, ACutTextIsJournaledWithItsTableAndFieldOnTheTick) {
    auto* matieres = Base()->ObjetRequis<TXiMatiere>();
    const std::vector<uint32_t> numeros = matieres->ListeNumeros();
    ASSERT_FALSE(numeros.empty());
    TypeMatiere m = *matieres->GetPointeurArticleExistant(numeros.front());
    m.Libelle = u"Œnologie des vins de Loire, cours approfondi"_qs;
    ASSERT_TRUE(matieres->Modifier(numeros.front(), m));
    ASSERT_TRUE(QDir().mkpath(Dossier()));
    Programmer(Dossier(), TypeGestionGroupeExportVersSemravel::GGEP_Suppression);

    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(Journaux->Evenements,
              (QStringList{u"Export|Avertissement|Export vers Semravel|Tarquo_MATIERE.dbf, champ LIBELLE : 1 "
                           u"texte(s) coupé(s) à 30 caractères|1"_qs,
                           cSuccesSemravel}));
    int lus = 0;
    for (const QJsonObject& l : LignesDbf(QDir(Dossier()).filePath(u"Tarquo_MATIERE.dbf"_qs)))
        lus += l[u"LIBELLE"_qs].toString() == u"OEnologie des vins de Loire, c"_qs;
    EXPECT_EQ(lus, 1);
}

TEST_F(ExportSemravelServiTest, ACourseOverTwoClassesGetsAGroupKeptOnceAndReused) {
    const uint32_t c = PreparerCours(cDomainePlein * TypeDomaine::DepuisImage(int64_t(1) << 5));
    ASSERT_NE(c, 0u);
    auto* relations = Base()->ObjetRequis<TXiRelationCours>();
    std::vector<uint32_t> classes, toutes;
    relations->ListerRelationsDuCoursParGenre(c, TypeGenreRessource::Classe, classes);
    Base()->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::Classe, toutes);
    ASSERT_GE(toutes.size(), 2u);
    const uint32_t premiere = relations->GetPointeurArticleExistant(classes.at(0))->NumeroRessource;
    const uint32_t autre = toutes[0] == premiere ? toutes[1] : toutes[0];
    TypeRelationCours rel = *relations->GetPointeurArticleExistant(classes.at(0));
    rel.NumeroRessource = autre;
    relations->AjouterArticle(&rel);
    const size_t groupesAvant = Groupes().size();
    ASSERT_TRUE(QDir().mkpath(Dossier()));

    // Dropped after the run: the base has no new group, the file has it.
    Programmer(Dossier(), TypeGestionGroupeExportVersSemravel::GGEP_Suppression);
    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(Groupes().size(), groupesAvant);
    QStringList noms;
    for (const QJsonObject& l : LignesDbf(Fichier("GROUPE"))) noms << l[u"NOM"_qs].toString();
    // The two classes' group is named by the counter; a part's alone takes the part's name.
    EXPECT_TRUE(noms.filter(u"_GR_0000"_qs).size() == 1) << noms.join(u", "_qs).toStdString();
    const size_t faits = size_t(noms.size()) - groupesAvant;
    ASSERT_GE(faits, 1u);
    const std::vector<QJsonObject> eleves = LignesDbf(Fichier("ELEVE"));
    ASSERT_FALSE(eleves.empty());
    EXPECT_TRUE(eleves[0].contains(u"IG1"_qs));

    // Kept: made for real once, then found by its composition on the next run.
    Programmer(Dossier(), TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe);
    Horloge->Avancer(cHeureSemravelMs);
    ASSERT_EQ(Groupes().size(), groupesAvant + faits);
    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(Groupes().size(), groupesAvant + faits);
    EXPECT_EQ(Journaux->Evenements, (QStringList{cSuccesSemravel, cSuccesSemravel, cSuccesSemravel}));
}

// Asked from the window, a run that makes groupings asks whether to keep them and shows its
// wait; the answer decides, a closed box keeps them; nobody there keeps them and journals the
// question; a folder that cannot be written is said. The scheduled tick asks nothing.
TEST_F(ExportSemravelServiTest, FromTheWindowTheRunWaitsAndAsksWhetherToKeepItsGroupings) {
    const uint32_t c = PreparerCours(cDomainePlein * TypeDomaine::DepuisImage(int64_t(1) << 5));
    ASSERT_NE(c, 0u);
    auto* relations = Base()->ObjetRequis<TXiRelationCours>();
    std::vector<uint32_t> classes, toutes;
    relations->ListerRelationsDuCoursParGenre(c, TypeGenreRessource::Classe, classes);
    Base()->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::Classe, toutes);
    ASSERT_GE(toutes.size(), 2u);
    const uint32_t premiere = relations->GetPointeurArticleExistant(classes.at(0))->NumeroRessource;
    TypeRelationCours rel = *relations->GetPointeurArticleExistant(classes.at(0));
    rel.NumeroRessource = toutes[0] == premiere ? toutes[1] : toutes[0];
    relations->AjouterArticle(&rel);
    ASSERT_TRUE(QDir().mkpath(Dossier()));

    const QString question =
        u"question, annulable: L'export vers Semravel a entraîné la création de regroupements nécessaires "
        u"aux "
        u"services de notation\r\n\r\nSouhaitez-vous :\r\nOui : conserver ces regroupements dans "
        u"Orvelane (recommandé pour faciliter les prochains exports)\r\nNon : supprimer ces "
        u"regroupements"_qs;
    const QStringList attente = {u"attente: Préparation de l'export ..."_qs,
                                 u"attente: Export vers Semravel en cours ..."_qs, u"fin d'attente"_qs};
    test::TVueModeleInstallee fenetre;
    fenetre->Reponse = TypeReponseVue::Oui;
    // As the window's command runs it: in the server's own name.
    const auto exporter = [&](const QString& ADossier, bool& AReussi) {
        const TAppelAuNomDe serveur(Base(), AppelantServeur());
        TListeGroupesEtCompositions groupes;
        TExportTablesSemravel e(*Base());
        const auto* temps = Base()->ObjetRequis<TParametresTemps>();
        const bool garder = e.ExporterVersDossier(ADossier, cDomainePlein, 0, groupes, temps->DerniereDate(),
                                                  temps->PremiereDate(), AReussi);
        EXPECT_FALSE(groupes.empty());
        return garder;
    };
    const struct {
        const char* nom;
        QList<TypeReponseVue> reponses;
        bool garder;
    } cas[] = {{"deleted", {TypeReponseVue::Non}, false},
               {"kept", {TypeReponseVue::Oui}, true},
               {"the box closed", {TypeReponseVue::Annuler}, true}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        fenetre->Deroulement.clear();
        fenetre->Reponses = k.reponses;
        bool reussi = false;
        EXPECT_EQ(exporter(Dossier(), reussi), k.garder);
        EXPECT_TRUE(reussi);
        EXPECT_EQ(fenetre->Deroulement.join(u'|').toStdString(),
                  (attente + QStringList{question}).join(u'|').toStdString());
    }

    // A folder that cannot be written: the wait, the question, then the message.
    fenetre->Deroulement.clear();
    bool reussi = true;
    exporter(Dossier() + u"/absent"_qs, reussi);
    EXPECT_FALSE(reussi);
    const QStringList echec = attente + QStringList{question,
                                                    u"erreur: Erreur lors de la génération des fichiers "
                                                    u"Semravel."_qs};
    EXPECT_EQ(fenetre->Deroulement.join(u'|').toStdString(), echec.join(u'|').toStdString());

    // The scheduled tick keeps or drops as set: a wait, no question.
    fenetre->Deroulement.clear();
    Programmer(Dossier(), TypeGestionGroupeExportVersSemravel::GGEP_Suppression);
    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(Journaux->Evenements.filter(u"Export automatique Semravel"_qs), QStringList{cSuccesSemravel});
    EXPECT_EQ(fenetre->Deroulement.join(u'|').toStdString(), attente.join(u'|').toStdString());

    // Nobody there: the first choice stands, and the question is journaled with it.
    QStringList journal;
    InstallerVueModele(Creer<TVueModeleSansPersonne>([&](const QString& ALigne) { journal << ALigne; }));
    EXPECT_TRUE(exporter(Dossier(), reussi));
    ASSERT_EQ(journal.size(), 1);
    EXPECT_TRUE(journal[0].startsWith(u"Export vers Semravel : L'export vers Semravel a entraîné"_qs));
    EXPECT_TRUE(journal[0].endsWith(u" -> Oui"_qs));
}

// The export reads the splits and group relations from an overlay computed without making
// them: on each tricky course, its 25 files hold the same bytes as those of a run whose splits
// the course service makes in the simulation, for the whole year and for a folder run over
// some weeks from an afternoon.
TEST_F(ExportSemravelServiTest, TheComputedSplitsWriteTheBytesOfTheServicesSplits) {
    auto* cours = Base()->ObjetRequis<TXiCours>();
    auto* relations = Base()->ObjetRequis<TXiRelationCours>();
    const auto semaines = [](std::initializer_list<int> AListe) {
        TypeDomaine d;
        for (int s : AListe) d.AjouterSemaine(unsigned(s));
        return d;
    };
    const auto modifierCours = [&](uint32_t n, const auto& AChangement) {
        TypeCours c = *cours->GetPointeurArticleExistant(n);
        AChangement(c);
        cours->ModifierArticleSansControle(n, &c);
    };
    std::set<uint32_t> pris;
    const auto prendre = [&](TypeDomaine ASemaines) {
        const uint32_t n = PreparerCours(ASemaines, pris);
        pris.insert(n);
        return n;
    };
    const auto relationDeGenre = [&](uint32_t n, TypeGenreRessource AGenre) {
        std::vector<uint32_t> l;
        relations->ListerRelationsDuCoursParGenre(n, AGenre, l);
        return l.empty() ? 0u : l[0];
    };
    // Each case changes the base further; false when the planning has no course for it.
    const struct {
        const char* nom;
        std::function<bool()> preparer;
    } cas[] = {
        {"weeks 3, 4 and 9 with the class on 3 and 9 only",
         [&] {
             const uint32_t n = prendre(semaines({3, 4, 9}));
             const uint32_t r = n ? relationDeGenre(n, TypeGenreRessource::Classe) : 0;
             if (!r) return false;
             TypeRelationCours rel = *relations->GetPointeurArticleExistant(r);
             rel.DomaineRelation = semaines({3, 9});
             relations->ModifierArticleSansControle(r, &rel);
             return true;
         }},
        {"two classes over four weeks, grouped",
         [&] {
             const uint32_t n = prendre(semaines({5, 6, 7, 8}));
             const uint32_t r = n ? relationDeGenre(n, TypeGenreRessource::Classe) : 0;
             std::vector<uint32_t> classes;
             Base()->ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::Classe,
                                                                          classes);
             if (!r || classes.size() < 2) return false;
             TypeRelationCours rel = *relations->GetPointeurArticleExistant(r);
             rel.NumeroRessource = classes[0] == rel.NumeroRessource ? classes[1] : classes[0];
             relations->AjouterArticle(&rel);
             return true;
         }},
        {"placed mobile children of a parent, over their weeks",
         [&] {
             int fils = 0;
             for (uint32_t n : cours->Numeros()) {
                 const TypeCours& c = *cours->GetPointeurArticleExistant(n);
                 fils += c.CoursMobile && c.ParenteCours == TypeParenteCours::CoursFils &&
                         EtatCoursPlace(c.Etat) && c.DomaineCours.NombreSemaines() > 1;
             }
             return fils > 0;
         }},
        {"a superposable course over weeks 10 to 13",
         [&] {
             const uint32_t n = prendre(semaines({10, 11, 12, 13}));
             if (n)
                 modifierCours(
                     n, [](TypeCours& c) { c.Fractionnement = TypeGenreFractionnement::Superposable; });
             return n != 0;
         }},
        {"a count of weeks below its weeks, which the service refuses to split",
         [&] {
             const uint32_t n = prendre(semaines({20, 21, 30}));
             if (n) modifierCours(n, [](TypeCours& c) { c.NombreSemaines = 1; });
             return n != 0;
         }},
    };
    const TAppelAuNomDe serveur(Base(), AppelantServeur());
    const auto exporter = [&](bool AParService, TypeDomaine ASemaines, TDateTime ADebut,
                              const QString& ADossier) {
        TListeGroupesEtCompositions groupes;
        TExportTablesSemravel e(*Base());
        e.FractionnerParService(AParService);
        std::vector<QByteArray> r;
        if (ADossier.isEmpty()) {
            const Ref<ICollectionFluxImportExport> c = e.ExporterVersFlux(groupes, ADebut);
            for (int i = 0; c && i < c->GetNombre(); ++i) r.push_back(c->GetFlux(i)->GetFlux()->data());
        } else {
            bool reussi = false;
            e.ExporterVersDossier(ADossier, ASemaines, 1, groupes, ADebut + 60, ADebut, reussi);
            for (const QString& n : NomsFichiersSemravel()) {
                QFile f(ADossier + u"/"_qs + n);
                r.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
            }
        }
        QStringList noms;
        for (const TGroupeEtComposition& g : groupes) noms << g.FNomGroupe;
        r.push_back(noms.join(u","_qs).toUtf8());
        return r;
    };
    const TDateTime premiere = Base()->ObjetRequis<TParametresTemps>()->PremiereDate();
    const QString calcule = Donnees.filePath(u"calcule"_qs), service = Donnees.filePath(u"service"_qs);
    ASSERT_TRUE(QDir().mkpath(calcule) && QDir().mkpath(service));
    const int nombreCours = cours->NombreArticles();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(c.preparer());
        const std::vector<QByteArray> annee = exporter(false, cDomainePlein, premiere, {});
        ASSERT_EQ(annee.size(), 26u);
        EXPECT_EQ(annee, exporter(true, cDomainePlein, premiere, {}));
        // Weeks 1 to 12 of a run that starts on an afternoon, a week in.
        TypeDomaine douze;
        douze.AjouterIntervalle(1, 12);
        EXPECT_EQ(exporter(false, douze, premiere + 7.6, calcule),
                  exporter(true, douze, premiere + 7.6, service));
    }
    EXPECT_EQ(int(cours->NombreArticles()), nombreCours);
}

TEST_F(ExportSemravelServiTest, WithoutAFolderTheTickUploadsTheZipToTheHostedService) {
    test::PairSemravel pair({u"--identite"_qs, u"CLI7$H42:SECRET"_qs});
    ASSERT_TRUE(pair.Pret());
    QFile identite(PreparerHebergement(pair));
    ASSERT_TRUE(identite.exists());

    // Readable by others: refused, nothing sent.
    identite.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    Horloge->Avancer(cHeureSemravelMs);
    ASSERT_EQ(Journaux->Evenements.size(), 1);
    EXPECT_TRUE(Journaux->Evenements[0].startsWith(u"Export|Anomalie|Export automatique Semravel|"_qs));
    EXPECT_TRUE(pair.Requetes().isEmpty());

    identite.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(Journaux->Evenements.last(), cSuccesSemravel);
    const QJsonObject envoi = pair.Envoi(u"cli7.zip"_qs);
    EXPECT_EQ(envoi[u"NbFichiersDsZip"_qs].toString(), u"25"_qs);
    EXPECT_EQ(envoi[u"CheminCompletBaseTravail"_qs].toString(), Bloc()->CheminFichierBase());
    platform::TLectureZip zip;
    QString erreur;
    ASSERT_TRUE(zip.Ouvrir(pair.Zip(u"cli7.zip"_qs), erreur)) << erreur.toStdString();
    QStringList noms;
    for (const platform::TElementZip& el : zip.Elements()) noms << el.Nom;
    QStringList attendus;
    for (const QString& n : NomsFichiersSemravel()) attendus << n;
    EXPECT_EQ(noms, attendus);
    // The base prepared is recorded for the next run's check.
    QSettings ini(Donnees.filePath(cFichierIniSemravel), QSettings::IniFormat);
    EXPECT_EQ(ini.value(u"SectionSemravel/NomCompletBase"_qs).toString(), Bloc()->CheminFichierBase());
}

TEST_F(ExportSemravelServiTest, AnotherBaseLastReceivedCancelsTheUploadAndSaysSo) {
    test::PairSemravel pair({u"--base-courante"_qs, u"/ailleurs/Autre.orv"_qs, u"--different"_qs});
    ASSERT_TRUE(pair.Pret());
    ASSERT_FALSE(PreparerHebergement(pair).isEmpty());

    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_EQ(
        Journaux->Evenements,
        QStringList{u"Export|Anomalie|Export automatique Semravel|L'export vers un serveur hébergé a été "
                    u"annulé|1"_qs});
    const QStringList requetes = pair.Requetes();
    EXPECT_FALSE(requetes.contains(u"Upload"_qs));

    // From the window: asked; "Non" cancels and says so, "Oui" uploads and says it went well.
    test::TVueModeleInstallee fenetre;
    fenetre->Reponse = TypeReponseVue::Oui;
    const QString question =
        u"question: Le dernier export automatisé vers Semravel concernait la base : "
        u"/ailleurs/Autre.orv. Confirmez-vous l'export vers Semravel de la base ouverte : "_qs;
    fenetre->Reponses = {TypeReponseVue::Non};
    Horloge->Avancer(cHeureSemravelMs);
    ASSERT_EQ(fenetre->Deroulement.size(), 2) << fenetre->Deroulement.join(u'|').toStdString();
    EXPECT_TRUE(fenetre->Deroulement[0].startsWith(question)) << fenetre->Deroulement[0].toStdString();
    EXPECT_EQ(fenetre->Deroulement[1], u"message: L'export vers un serveur hébergé a été annulé"_qs);
    EXPECT_FALSE(pair.Requetes().contains(u"Upload"_qs));
    fenetre->Deroulement.clear();
    fenetre->Reponses = {TypeReponseVue::Oui};
    Horloge->Avancer(cHeureSemravelMs);
    EXPECT_TRUE(pair.Requetes().contains(u"Upload"_qs));
    ASSERT_FALSE(fenetre->Deroulement.isEmpty());
    EXPECT_TRUE(fenetre->Deroulement[0].startsWith(question)) << fenetre->Deroulement[0].toStdString();
    EXPECT_EQ(
        fenetre->Deroulement.back(),
        u"message: Export réussi\r\n\r\nL'export des fichiers vers Semravel s'est déroulé avec succès"_qs)
        << fenetre->Deroulement.join(u'|').toStdString();
    EXPECT_EQ(Journaux->Evenements.back(), cSuccesSemravel);
}

}  // namespace
}  // namespace orv
