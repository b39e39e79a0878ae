// The iCal export on a small generated planning: the calendar's bytes (a golden file,
// written with a fixed clock; ORV_GOLDENS=ecrire rewrites it), its holidays, empty
// calendars and file names, the event texts of the renderings, and every file read back by
// Debian's icalendar parser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "exchange/auto/ExportIcal.h"
#include "exchange/auto/FuseauHoraire.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

const TDateTime cMaintenant = EncodeDate(2025, 1, 6) + EncodeTime(10, 20, 30, 0);

::testing::AssertionResult ConformeAuGolden(const QByteArray& AOctets, const QString& ANom) {
    const QString chemin = QStringLiteral(ORV_GOLDENS_DIR) + u'/' + ANom;
    if (qgetenv("ORV_GOLDENS") == "ecrire") {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly) || f.write(AOctets) != AOctets.size())
            return ::testing::AssertionFailure() << "cannot write " << chemin.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no file " << chemin.toStdString();
    if (f.readAll() == AOctets) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ANom.toStdString() << " differs (ORV_GOLDENS=ecrire rewrites):\n"
                                         << AOctets.toStdString();
}

TEST(ValeurHeureIcal, LabelsBecomeFourDigitsAfterTheDate) {
    const TDateTime mars = EncodeDate(2014, 3, 3);
    const struct {
        const char16_t* libelle;
        const char16_t* valeur;
    } cas[] = {
        {u"8h30", u"20140303T083000"},
        {u"8h00", u"20140303T080000"},
        {u"17h45", u"20140303T174500"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ValeurHeureIcal(mars, QString::fromUtf16(c.libelle)), QString::fromUtf16(c.valeur));
    EXPECT_TRUE(EstHeureMinuit(u"00h00"_qs));
    EXPECT_TRUE(EstHeureMinuit(u"0h00"_qs));
    EXPECT_FALSE(EstHeureMinuit(u"0h30"_qs));
}

TEST(FuseauHoraire, ParisTimesConvertToUtcAndTheSkippedSpringHourIsRefused) {
    const QTimeZone paris("Europe/Paris");
    ASSERT_TRUE(paris.isValid());
    const struct {
        const char* nom;
        const char16_t* local;
        const char16_t* utc;  // nullptr: refused
    } cas[] = {
        {"winter", u"20140115T080000", u"20140115T070000Z"},
        {"summer", u"20140701T080000", u"20140701T060000Z"},
        {"skipped spring hour", u"20140330T023000", nullptr},
        // Either instant is right for the repeated hour: the zone data give the later one.
        {"repeated autumn hour", u"20141026T023000", u"20141026T013000Z"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString local = QString::fromUtf16(c.local);
        if (c.utc) {
            EXPECT_EQ(TMethodesFuseauHoraire::HeureEnUtc(local, paris), QString::fromUtf16(c.utc));
        } else {
            try {
                TMethodesFuseauHoraire::HeureEnUtc(local, paris);
                ADD_FAILURE() << "accepted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(),
                          u"L'heure 30/03/2014 02:30:00 n'est pas valide ou est ambigüe dans le "
                          u"fuseau horaire \"Europe/Paris\"."_qs);
            }
        }
    }
    // The repeated hour comes back as the same local time.
    const TDateTime automne = EncodeDate(2014, 10, 26) + EncodeTime(2, 30, 0, 0);
    TDateTime utc = 0, retour = 0;
    ASSERT_TRUE(TMethodesFuseauHoraire::TryTempsEnTempsUtc(automne, paris, utc));
    ASSERT_TRUE(TMethodesFuseauHoraire::TryTempsUtcEnTemps(utc, paris, retour));
    EXPECT_EQ(TexteDateHeureIcal(retour, false), u"20141026T023000"_qs);
    // A zone without daylight saving moves by its offset only; no zone leaves a floating time.
    EXPECT_EQ(TMethodesFuseauHoraire::HeureEnUtc(u"20140330T023000"_qs, QTimeZone(9 * 3600)),
              u"20140329T173000Z"_qs);
    EXPECT_EQ(TMethodesFuseauHoraire::HeureEnUtc(u"20140330T023000"_qs, QTimeZone()), u"20140330T023000"_qs);
}

class ExportIcal : public testing::Test {
protected:
    void SetUp() override {
        Planning = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
        // The generator leaves the hour labels empty: a day from 8 o'clock, as a new base has.
        Base().ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
        ASSERT_TRUE(Dossier.isValid());
    }
    TBaseXiOV& Base() { return *Planning.Base; }
    std::unique_ptr<TExportIcalOV> Exportateur(bool AIgnorerVide = false) {
        auto e = std::make_unique<TExportIcalOV>(Base(), cMasqueDomaine, RenduEvenement, RenduCours,
                                                 Dossier.path(), false, false, AIgnorerVide);
        e->Horloge = [] { return cMaintenant; };
        return e;
    }
    uint32_t NouveauProfesseur(const QString& ANom) {
        auto* ressources = Base().ObjetRequis<TXiRessource>();
        TypeRessource r;
        ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Professeur);
        r.Nom = ANom;
        return ressources->AjouterArticle(r);
    }
    static QStringList Lignes(const QString& ATexte) { return ATexte.split(u"\r\n"_qs); }

    test::TPlanningGenere Planning;
    QTemporaryDir Dossier;
    TRenduCoursOV RenduEvenement, RenduCours;
};

TEST_F(ExportIcal, TheBusiestTeachersCalendarKeepsItsBytesLineOrderAndLineEnds) {
    const uint32_t prof = Planning.ProfesseurCharge;
    ASSERT_NE(prof, 0u);
    auto e = Exportateur();
    ASSERT_TRUE(e->GenererICALTableauRessource({prof}, FiltreDe(impAvecClassePourClasse), false, true));
    ASSERT_EQ(e->FichiersEcrits.size(), 1);
    QFile f(e->FichiersEcrits[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_TRUE(ConformeAuGolden(octets, u"professeur_charge.ics"_qs));

    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(octets.endsWith("END:VCALENDAR\r\n"));
    EXPECT_EQ(octets.count("\n"), octets.count("\r\n"));
    const QStringList lignes = Lignes(QString::fromUtf8(octets));
    ASSERT_GT(lignes.size(), 10);
    EXPECT_EQ(lignes.mid(0, 4),
              (QStringList{u"BEGIN:VCALENDAR"_qs, u"PRODID;LANGUAGE=fr:©Orvelane - ORV2025"_qs,
                           u"VERSION:2.0"_qs, u"METHOD:PUBLISH"_qs}));
    const char16_t* prefixes[] = {u"X-CALSTART:", u"X-CALEND:", u"X-WR-CALNAME;LANGUAGE=fr:ORV - ",
                                  u"X-WR-CALDESC;LANGUAGE=fr:Emploi du temps de ", u"BEGIN:VEVENT"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lignes[4 + i].startsWith(QString::fromUtf16(prefixes[i]))) << lignes[4 + i].toStdString();
    EXPECT_TRUE(lignes[4].endsWith(u"T000000Z"_qs));
    // Every course event: a UID starting with a blank, local start and end times.
    const QRegularExpression local(u"^DT(START|END):\\d{8}T\\d{6}$"_qs);
    int cours = 0;
    for (const QString& l : lignes) {
        if (l.startsWith(u"UID:"_qs)) EXPECT_TRUE(l.startsWith(u"UID: ©Orvelane "_qs));
        if (l.startsWith(u"DTSTART:"_qs) || l.startsWith(u"DTEND:"_qs))
            EXPECT_TRUE(local.match(l).hasMatch()) << l.toStdString();
        if (l.contains(u" - Cours - "_qs)) ++cours;
        if (l.startsWith(u"DTSTAMP"_qs)) EXPECT_EQ(l, u"DTSTAMP:20250106T102030Z"_qs);
    }
    EXPECT_GT(cours, 0);
    // The same resource listed twice among the useful ones gives each event once.
    EXPECT_EQ(e->ConstruireCalendrier(prof, {prof, prof}), e->ConstruireCalendrier(prof, {prof}));
}

// A student's calendar shows the courses of the resources the student belongs to, names them
// after the student, carries the student's identifier, and keeps only the days one of the
// student's relations covers.
TEST_F(ExportIcal, AStudentsCalendarShowsItsResourcesCoursesOnTheDaysItBelongsToThem) {
    auto* eleves = Base().ObjetRequis<TXiEleve>();
    auto* relations = Base().ObjetRequis<TXiRelationRessourceEleve>();
    // A student in a resource with courses.
    uint32_t eleve = 0;
    for (uint32_t n : eleves->Numeros())
        if (auto e = Exportateur(); !e->RessourcesDeLEleve(n).empty()) {
            eleve = n;
            break;
        }
    ASSERT_NE(eleve, 0u);
    TypeEleve fiche = *eleves->GetPointeurArticleExistant(eleve);
    fiche.Identifiant = u"E-42"_qs;
    ASSERT_TRUE(eleves->Modifier(eleve, fiche));
    const auto calendrier = [&] {
        auto e = Exportateur();
        e->FEstEleve = true;
        EXPECT_TRUE(e->GenererICALTableauRessource({eleve}, 0, false, true));
        EXPECT_EQ(e->FichiersEcrits.size(), 1);
        QFile f(e->FichiersEcrits.value(0));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return Lignes(QString::fromUtf8(f.readAll()));
    };
    const auto cours = [](const QStringList& ALignes) {
        return std::count_if(ALignes.begin(), ALignes.end(), [](const QString& l) {
            return l.startsWith(u"UID: ©Orvelane E-42 - Cours - "_qs);
        });
    };
    QStringList lignes = calendrier();
    EXPECT_GT(cours(lignes), 0);
    const QString nom = lignes.filter(u"X-WR-CALNAME"_qs).value(0);
    EXPECT_TRUE(nom.contains(u" ("_qs) && nom.contains(u") - "_qs)) << nom.toStdString();
    // The student's relations end before the planning starts: no course is left, the
    // holidays stay.
    for (uint32_t n : relations->RelationsDEleve(eleve)) {
        TypeRelationRessourceEleve r = *relations->GetPointeurArticleExistant(n);
        r.DateEntree = 1;
        r.DateSortie = 2;
        ASSERT_TRUE(relations->Modifier(n, r));
    }
    lignes = calendrier();
    EXPECT_EQ(cours(lignes), 0);
    EXPECT_EQ(lignes.first(), u"BEGIN:VCALENDAR"_qs);
}

TEST_F(ExportIcal, HolidaysAreClippedToTheWindowWithAnExclusiveEnd) {
    auto* feries = Base().ObjetRequis<TXiJourFerie>();
    for (uint32_t n : feries->ListeNumeros()) feries->Supprimer(n);
    const TDateTime premiere = Base().ObjetRequis<TParametresTemps>()->PremiereDate();
    TypeJourFerie periode;
    feries->InitialiserArticle(&periode);
    periode.DateDebut = premiere - 20;  // before the first exported week
    periode.DateFin = premiere + 2;
    feries->AjouterArticle(periode);
    TypeJourFerie jour;
    feries->InitialiserArticle(&jour);
    jour.DateDebut = jour.DateFin = premiere + 30;
    feries->AjouterArticle(jour);

    const QStringList lignes =
        Lignes(Exportateur()->ConstruireCalendrier(NouveauProfesseur(u"Sans Cours"_qs), {}));
    const QString debut = lignes[4].mid(11, 8);  // the window's first date, from X-CALSTART
    const auto date = [](TDateTime d) { return TexteDateHeureIcal(d, false).left(8); };
    const qsizetype i = lignes.indexOf(u"DTSTART;VALUE=DATE:"_qs + debut);
    ASSERT_GE(i, 0) << lignes.join(u'\n').toStdString();
    EXPECT_EQ(lignes[i + 1], u"DTEND;VALUE=DATE:"_qs + date(premiere + 3));
    EXPECT_EQ(lignes[i + 2], u"SUMMARY;LANGUAGE=fr:Vacances"_qs);
    const qsizetype j = lignes.indexOf(u"DTSTART;VALUE=DATE:"_qs + date(premiere + 30));
    ASSERT_GE(j, 0);
    EXPECT_EQ(lignes[j + 1], u"DTEND;VALUE=DATE:"_qs + date(premiere + 31));
    EXPECT_EQ(lignes[j + 2], u"SUMMARY;LANGUAGE=fr:Férié"_qs);
    EXPECT_EQ(lignes.filter(u"LAST-MODIFIED"_qs).size(), 0);
}

TEST_F(ExportIcal, EmptyCalendarsFollowTheOptionAndNamesStayInTheFolder) {
    const uint32_t vide = NouveauProfesseur(u"Dupont/Durand: A"_qs);
    {
        auto e = Exportateur(true);
        ASSERT_TRUE(e->GenererICALTableauRessource({vide}, 0, false, true));
        EXPECT_TRUE(e->FichiersEcrits.isEmpty());
    }
    auto e = Exportateur(false);
    ASSERT_TRUE(e->GenererICALTableauRessource({vide, 999999, vide}, 0, false, true));
    // The number that is no resource is skipped; the same resource twice rewrites its file.
    ASSERT_EQ(e->FichiersEcrits.size(), 2);
    EXPECT_EQ(e->FichiersEcrits[0], e->FichiersEcrits[1]);
    const QString nom = QFileInfo(e->FichiersEcrits[0]).fileName();
    EXPECT_TRUE(nom.endsWith(u".ics"_qs));
    EXPECT_FALSE(nom.contains(u'/') || nom.contains(u':')) << nom.toStdString();
    EXPECT_TRUE(nom.startsWith(u"DupontDurand A"_qs)) << nom.toStdString();
    EXPECT_EQ(QFileInfo(e->FichiersEcrits[0]).absolutePath(), QDir(Dossier.path()).absolutePath());
    QFile f(e->FichiersEcrits[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(texte.contains(u" - Cours - "_qs));
    EXPECT_TRUE(texte.endsWith(u"END:VCALENDAR\r\n"_qs));
    // By identifier without key: a resource without identifier is named by its key.
    auto parUid = Exportateur();
    ASSERT_TRUE(parUid->GenererICALTableauRessource({vide}, 0, true, false));
    EXPECT_EQ(parUid->FichiersEcrits, e->FichiersEcrits.mid(0, 1));
    // A folder that cannot be made: false and nothing written.
    TExportIcalOV impossible(Base(), cMasqueDomaine, RenduEvenement, RenduCours, u"/proc/interdit"_qs, false,
                             false, false);
    EXPECT_FALSE(impossible.GenererICALTableauRessource({vide}, 0, false, true));
}

TEST_F(ExportIcal, EventTextsNameTeachersSubjectsAndHeadCountsByTheirCounts) {
    auto* cours = Base().ObjetRequis<TXiCours>();
    auto* requetes = Base().ObjetRequis<TRequetesCours>();
    const auto professeurs = [&](uint32_t ACours) {
        TCardinalDynArray p;
        requetes->GetRessourcesTrieesSurDomaine(ACours, cMasqueDomaine,
                                                TypeListeGenreRessource{TypeGenreRessource::Professeur}, p);
        return p;
    };
    // A second teacher joins a placed course.
    const uint32_t c2 = Planning.CoursPose;
    ASSERT_NE(c2, 0u);
    TCardinalDynArray profs = professeurs(c2);
    for (uint32_t p : Planning.Professeurs)
        if (!profs.contains(p)) {
            auto* relations = Base().ObjetRequis<TXiRelationCours>();
            TypeRelationCours r;
            relations->InitialiserArticle(&r);
            r.NumeroCours = c2;
            r.NumeroRessource = p;
            r.Genre = TypeGenreRessource::Professeur;
            r.DomaineRelation = cours->GetPointeurArticleExistant(c2)->DomaineCours;
            relations->AjouterArticle(r);
            break;
        }
    profs = professeurs(c2);
    ASSERT_GE(profs.size(), 2);
    auto e = Exportateur();
    TRenduCoursOV rendu;
    rendu.FDiplome.Actif = false;
    rendu.FSalle.Actif = false;
    rendu.FEffectif.Actif = true;
    TypeCours c = *cours->GetPointeurArticleExistant(c2);
    c.EffectifCours = 25;
    cours->Modifier(c2, c);
    const QString detail = e->TexteCours(rendu, c2, false, cMasqueDomaine);
    EXPECT_TRUE(detail.contains(u"\\nEnseignants : "_qs)) << detail.toStdString();
    EXPECT_EQ(detail.count(u", "_qs), int(profs.size()) - 1) << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(u"Étudiants : 25\\n"_qs)) << detail.toStdString();
    c.EffectifCours = 1;
    cours->Modifier(c2, c);
    EXPECT_TRUE(e->TexteCours(rendu, c2, false, cMasqueDomaine).endsWith(u"Étudiant : 1\\n"_qs));

    // An empty subject still writes its label in detail mode.
    auto* matieres = Base().ObjetRequis<TXiMatiere>();
    TypeMatiere m = *matieres->GetPointeurArticleExistant(c.NumeroMatiere);
    m.Libelle.clear();
    m.CodeMatiere.clear();
    m.NomComplet.clear();
    matieres->Modifier(c.NumeroMatiere, m);
    EXPECT_TRUE(e->TexteCours(rendu, c2, false, cMasqueDomaine).startsWith(u"Matière : \\n"_qs));

    // In a teacher's own titles his name is absent; his detail keeps it.
    const TImpChoixRendu choix(Base());
    const QString premier = choix.StrEnseignantSelonRendu(profs.at(0), rendu.FRenduProf);
    const QString second = choix.StrEnseignantSelonRendu(profs.at(1), rendu.FRenduProf);
    e->ConstruireCalendrier(profs.at(0), {});
    const QString titre = e->TexteCours(rendu, c2, true, cMasqueDomaine);
    EXPECT_FALSE(titre.contains(premier)) << titre.toStdString();
    EXPECT_TRUE(titre.contains(second)) << titre.toStdString();
    EXPECT_TRUE(e->TexteCours(rendu, c2, false, cMasqueDomaine).contains(premier));
}

// A run makes each course's texts once for all its calendars: each file must still be the
// calendar made alone, with the teacher's own name out of his titles and a teacher who
// comes on one week only named in that week's event only.
TEST_F(ExportIcal, ARunsFilesAreTheCalendarsMadeOneByOne) {
    auto* cours = Base().ObjetRequis<TXiCours>();
    auto* ressources = Base().ObjetRequis<TXiRessource>();
    auto* requetes = Base().ObjetRequis<TRequetesCours>();
    const uint32_t c = Planning.CoursPose;
    ASSERT_NE(c, 0u);
    const TypeCours* fiche = cours->GetPointeurArticleExistant(c);
    ASSERT_GT((fiche->DomaineCours * cMasqueDomaine).NombreSemaines(), 1);
    const uint32_t semaine = (fiche->DomaineCours * cMasqueDomaine).PremiereSemaine();
    TCardinalDynArray siens;
    requetes->GetRessourcesTrieesSurDomaine(c, cMasqueDomaine,
                                            TypeListeGenreRessource{TypeGenreRessource::Professeur}, siens);
    ASSERT_FALSE(siens.isEmpty());
    const uint32_t titulaire = siens.first();
    const uint32_t venu = NouveauProfesseur(u"Venu Une Semaine"_qs);
    TypeRelationCours r;
    Base().ObjetRequis<TXiRelationCours>()->InitialiserArticle(&r);
    r.NumeroCours = c;
    r.NumeroRessource = venu;
    r.Genre = TypeGenreRessource::Professeur;
    r.DomaineRelation.AjouterSemaine(semaine);
    Base().ObjetRequis<TXiRelationCours>()->AjouterArticle(r);

    std::vector<uint32_t> profs;
    for (uint32_t n : ressources->Numeros())
        if (ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur)
            profs.push_back(n);
    const TypeOptionsFiltreCours filtre = FiltreDe(impAvecClassePourClasse);
    auto serie = Exportateur();
    ASSERT_TRUE(serie->GenererICALTableauRessource(profs, filtre, false, true));
    ASSERT_EQ(serie->FichiersEcrits.size(), qsizetype(profs.size()));
    const auto fichier = [&](size_t i) {
        QFile f(serie->FichiersEcrits[qsizetype(i)]);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    };
    QString duTitulaire, duVenu;
    for (size_t i = 0; i < profs.size(); ++i) {
        auto seul = Exportateur();
        const QString attendu =
            seul->ConstruireCalendrier(profs[i], seul->ListerRessourcesUtiles(profs[i], filtre));
        const QString lu = fichier(i);
        EXPECT_EQ(lu, attendu) << "teacher " << profs[i];
        if (profs[i] == titulaire) duTitulaire = lu;
        if (profs[i] == venu) duVenu = lu;
    }

    // The SUMMARY of the course's event on a week, in a teacher's file.
    const QString marque = u" - Cours - "_qs + QString::number(fiche->Ident) + u" - "_qs;
    const auto titre = [&](const QString& ATexte, uint32_t ASemaine) {
        for (const QString& evenement : ATexte.split(u"BEGIN:VEVENT"_qs)) {
            const QStringList lignes = Lignes(evenement);
            if (lignes.filter(marque + QString::number(ASemaine)).isEmpty()) continue;
            return lignes.filter(u"SUMMARY"_qs).value(0);
        }
        return QString();
    };
    const uint32_t autre = (fiche->DomaineCours * cMasqueDomaine).DerniereSemaine();
    const TImpChoixRendu choix(Base());
    const QString nomVenu = choix.StrEnseignantSelonRendu(venu, RenduEvenement.FRenduProf);
    const QString nomTitulaire = choix.StrEnseignantSelonRendu(titulaire, RenduEvenement.FRenduProf);
    EXPECT_TRUE(titre(duTitulaire, semaine).contains(nomVenu)) << titre(duTitulaire, semaine).toStdString();
    EXPECT_FALSE(titre(duTitulaire, autre).contains(nomVenu)) << titre(duTitulaire, autre).toStdString();
    EXPECT_FALSE(titre(duTitulaire, semaine).contains(nomTitulaire));
    EXPECT_TRUE(titre(duVenu, semaine).contains(nomTitulaire)) << titre(duVenu, semaine).toStdString();
    EXPECT_FALSE(titre(duVenu, semaine).contains(nomVenu));
    EXPECT_TRUE(titre(duVenu, autre).isEmpty());
}

// A run of students makes each course's event once for all the calendars that show it: each
// file must still be the student's calendar made alone, for a student who leaves during the
// period and for one whose number a teacher of his courses also bears: a student's number
// names no teacher, so that teacher stays in every title, the student's own included.
TEST_F(ExportIcal, ARunOfStudentsFilesAreTheCalendarsMadeOneByOne) {
    auto* eleves = Base().ObjetRequis<TXiEleve>();
    auto* relations = Base().ObjetRequis<TXiRelationRessourceEleve>();
    std::vector<uint32_t> avecCours;
    for (uint32_t n : eleves->Numeros())
        if (!Exportateur()->RessourcesDeLEleve(n).empty()) avecCours.push_back(n);
    ASSERT_GE(avecCours.size(), 3u);
    const uint32_t partant = avecCours[0];
    for (uint32_t n : relations->RelationsDEleve(partant)) {
        TypeRelationRessourceEleve r = *relations->GetPointeurArticleExistant(n);
        r.DateSortie = Base().ObjetRequis<TParametresTemps>()->PremiereDate() + 16;
        ASSERT_TRUE(relations->Modifier(n, r));
    }
    // A teacher numbered as one of the students, on every course of that student's first resource.
    auto* ressources = Base().ObjetRequis<TXiRessource>();
    uint32_t homonyme = 0;
    for (uint32_t n : avecCours) {
        const TypeRessource* r = nullptr;
        if (n != partant && ressources->TrouverPointeurArticle(n, r) &&
            r->Genre == TypeGenreRessource::Professeur) {
            homonyme = n;
            break;
        }
    }
    ASSERT_NE(homonyme, 0u);
    TypeEnsembleCardinalDomaine siens;
    Base().ObjetRequis<TRequetesCours>()->GetCoursEtDomainesDeRessource(
        Exportateur()->RessourcesDeLEleve(homonyme).front(), siens);
    for (int32_t i = 0; i < siens.Count(); ++i) {
        TypeRelationCours r;
        Base().ObjetRequis<TXiRelationCours>()->InitialiserArticle(&r);
        r.NumeroCours = siens[i].Numero;
        r.NumeroRessource = homonyme;
        r.Genre = TypeGenreRessource::Professeur;
        r.DomaineRelation = siens[i].Domaine;
        Base().ObjetRequis<TXiRelationCours>()->AjouterArticle(r);
    }

    auto serie = Exportateur();
    serie->FEstEleve = true;
    ASSERT_TRUE(serie->GenererICALTableauRessource(avecCours, 0, false, true));
    ASSERT_EQ(serie->FichiersEcrits.size(), qsizetype(avecCours.size()));
    int comparés = 0;
    for (size_t i = 0; i < avecCours.size(); ++i) {
        const QString chemin = serie->FichiersEcrits[qsizetype(i)];
        // Two students of the same name and birth date share a file: the later one stays.
        if (serie->FichiersEcrits.count(chemin) > 1) continue;
        auto seul = Exportateur();
        seul->FEstEleve = true;
        const QString attendu =
            seul->ConstruireCalendrier(avecCours[i], seul->RessourcesDeLEleve(avecCours[i]));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), attendu) << "student " << avecCours[i];
        ++comparés;
    }
    EXPECT_GE(comparés, 3);

    auto seul = Exportateur();
    seul->FEstEleve = true;
    const QStringList titres =
        Lignes(seul->ConstruireCalendrier(homonyme, seul->RessourcesDeLEleve(homonyme)))
            .filter(u"SUMMARY"_qs);
    const QString nom = TImpChoixRendu(Base()).StrEnseignantSelonRendu(homonyme, RenduEvenement.FRenduProf);
    ASSERT_FALSE(titres.isEmpty());
    for (const QString& t : titres) EXPECT_TRUE(t.contains(nom)) << t.toStdString();
}

TEST_F(ExportIcal, EveryTeachersFileReadsBackInARealParserWithItsTexts) {
    auto* ressources = Base().ObjetRequis<TXiRessource>();
    std::vector<uint32_t> profs;
    for (uint32_t n : ressources->Numeros())
        if (ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur)
            profs.push_back(n);
    auto e = Exportateur();
    ASSERT_TRUE(e->GenererICALTableauRessource(profs, FiltreDe(impAvecClassePourClasse), false, true));
    ASSERT_FALSE(e->FichiersEcrits.isEmpty());
    QProcess lecteur;
    // Debian's interpreter, which has the parser, whatever comes first on the path.
    lecteur.start(u"/usr/bin/python3"_qs, QStringList{QStringLiteral(ORV_LECTEUR_ICAL)} + e->FichiersEcrits);
    ASSERT_TRUE(lecteur.waitForFinished(60000));
    ASSERT_EQ(lecteur.exitCode(), 0) << lecteur.readAllStandardError().toStdString();
    const QList<QByteArray> sorties = lecteur.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(sorties.size(), e->FichiersEcrits.size());
    int evenements = 0;
    for (const QByteArray& s : sorties) {
        const QJsonObject o = QJsonDocument::fromJson(s).object();
        QFile f(o[u"fichier"_qs].toString());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lignes = Lignes(QString::fromUtf8(f.readAll()));
        EXPECT_EQ(u"X-WR-CALNAME;LANGUAGE=fr:"_qs + o[u"nom"_qs].toString(),
                  lignes.filter(u"X-WR-CALNAME"_qs).value(0));
        const QJsonArray liste = o[u"evenements"_qs].toArray();
        EXPECT_EQ(liste.size(), lignes.count(u"BEGIN:VEVENT"_qs));
        for (const QJsonValue& v : liste) {
            const QJsonObject ev = v.toObject();
            ++evenements;
            // The parser finds each summary, place and detail as written, accents and commas
            // included; the detail's backslash-n reads as a line break.
            if (!ev[u"resume"_qs].toString().isEmpty())
                EXPECT_TRUE(lignes.contains(u"SUMMARY;LANGUAGE=fr:"_qs + ev[u"resume"_qs].toString()));
            if (!ev[u"lieu"_qs].toString().isEmpty())
                EXPECT_TRUE(lignes.contains(u"LOCATION;LANGUAGE=fr:"_qs + ev[u"lieu"_qs].toString()));
            if (!ev[u"detail"_qs].toString().isEmpty())
                EXPECT_TRUE(lignes.contains(u"DESCRIPTION;LANGUAGE=fr:"_qs +
                                            ev[u"detail"_qs].toString().replace(u'\n', u"\\n"_qs)));
            const QString debut = ev[u"debut"_qs].toString();
            if (debut.size() > 10) {
                // "2014-03-03T08:30:00" against "DTSTART:20140303T083000".
                QString brut = debut;
                brut.remove(u'-').remove(u':');
                EXPECT_TRUE(lignes.contains(u"DTSTART:"_qs + brut)) << debut.toStdString();
            }
        }
    }
    EXPECT_GT(evenements, 0);
}

}  // namespace
}  // namespace orv
