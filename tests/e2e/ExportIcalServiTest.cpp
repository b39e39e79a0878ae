// The automatic iCal export in the server as the program wires it: the print definitions
// registered as the automatic-export engine, the server's timers on a virtual clock, a
// generated planning served on loopback. The teachers' task due writes one file per
// teacher under the base's "ICAL" folder and one journal entry; a client moves a course
// and the next tick's file shows the new time; an inactive task writes nothing; the rooms'
// files read back in a strict calendar reader with a room name full of commas and semicolons.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "e2e/DeplacementCoursServi.h"
#include "e2e/ExportsAutomatiquesServis.h"
#include "exchange/auto/ExportIcal.h"
#include "exchange/auto/ExportIcalAutomatique.h"
#include "exchange/definitions/DefinitionImpression.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Minuterie.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTaches.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/schema/BaseXiOV.h"
#include "peers/controller/BancServeurDonnees.h"
#include "server/TachesAutomatiquesServeur.h"
#include "server/fenetre/FicheExportICALAuto.h"
#include "support/GenerateurPlanning.h"
#include "support/JournauxTemoin.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/ArbreCoches.h"
#include "ui/kit/controls/BoutonSkin.h"

namespace orv {
namespace {

class ExportIcalServiTest : public test::TExportsAutomatiquesServis {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Servir());
        // The generated planning has no hour labels: a day from 8 o'clock, as a new base.
        Banc.BaseServie()->ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
        // The print definitions run the iCal exports on the served base, as the program
        // registers them at start.
        Installer(Creer<TDefinitionImpression>(std::make_unique<TExportICALAutomatiqueOV>(
            [this](QString&) -> TBaseXiOV* { return Banc.BaseServie(); })));
    }
    QString DossierIcal() const { return TPath::Dossier(Bloc()->CheminFichierBase()) + u"ICAL"_qs; }
    void Programmer(bool AActif,
                    TypeGenreRessourceGrilleImp AGenre = TypeGenreRessourceGrilleImp::ProfesseurImp) {
        TParametresExportAutoICAL p = Bloc()->GetExportAutoICAL(AGenre);
        p.Actif = AActif;
        p.Frequence = TypeFrequenceImportExport::FE_IntervalleRegulier;
        p.Intervalle = 1;
        p.Repertoire = DossierIcal();
        p.NomFichierAvecCleUnique = true;
        Bloc()->SetExportAutoICAL(AGenre, p);
        Taches->ProgrammerTachesAutomatiques();
    }
    QStringList Fichiers() const { return QDir(DossierIcal()).entryList({u"*.ics"_qs}, QDir::Files); }
    // The DTSTART of the course's event in week ASemaine in the file; empty when absent.
    QString Debut(const QString& AFichier, uint32_t ACours, uint32_t ASemaine) const {
        QFile f(QDir(DossierIcal()).filePath(AFichier));
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Unfolded: a long line goes on after a line break and a blank.
        const QStringList lignes =
            QString::fromUtf8(f.readAll()).replace(u"\r\n "_qs, QString()).split(u"\r\n"_qs);
        const QString uid =
            u" - Cours - "_qs +
            QString::number(
                Banc.BaseServie()->ObjetRequis<TXiCours>()->GetPointeurArticleExistant(ACours)->Ident) +
            u" - "_qs + QString::number(ASemaine);
        for (qsizetype i = 0; i + 1 < lignes.size(); ++i)
            if (lignes[i].startsWith(u"UID:"_qs) && lignes[i].endsWith(uid)) return lignes[i + 1];
        return {};
    }
};

TEST_F(ExportIcalServiTest, TheTeachersTickWritesTheirFilesAndTheNextOneFollowsAClientsMove) {
    TBaseXiOV* base = Banc.BaseServie();
    // A placed simple course of one teacher, and a free place the next slot on.
    auto* cours = base->ObjetRequis<TXiCours>();
    uint32_t c = 0, prof = 0;
    for (uint32_t n : cours->Numeros()) {
        const TypeCours* k = cours->GetPointeurArticleExistant(n);
        if (k->ParenteCours != TypeParenteCours::CoursSimple || !EtatCoursPlace(k->Etat)) continue;
        TCardinalDynArray profs;
        base->ObjetRequis<TRequetesCours>()->GetRessourcesTrieesSurDomaine(
            n, k->DomaineCours, TypeListeGenreRessource{TypeGenreRessource::Professeur}, profs);
        if (profs.size() == 1) {
            c = n;
            prof = profs.at(0);
            break;
        }
    }
    ASSERT_NE(c, 0u);
    const TypeCours avant = *cours->GetPointeurArticleExistant(c);
    const uint32_t semaine = avant.DomaineCours.PremiereSemaine();

    Programmer(true);
    Horloge->Avancer(cHeureMs);
    int professeurs = 0;
    auto* ressources = base->ObjetRequis<TXiRessource>();
    for (uint32_t n : ressources->Numeros())
        professeurs += ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur;
    EXPECT_EQ(Fichiers().size(), professeurs);
    EXPECT_EQ(
        Journaux->Evenements,
        QStringList{
            u"Export|Informations|Export des emplois du temps au format ical|Succès de l'opération|1"_qs});
    // The file of the course's teacher.
    TRenduCoursOV rendu;
    TExportIcalOV nommage(*base, cMasqueDomaine, rendu, rendu, DossierIcal(), false, false, false);
    const QString fichier = nommage.NomFichierGenere(prof);
    const QString debutAvant = Debut(fichier, c, semaine);
    ASSERT_FALSE(debutAvant.isEmpty()) << fichier.toStdString();

    // A client moves the course one place on, over loopback.
    const int32_t place = avant.Place + 1;
    const QString refus = test::DeplacerCoursParClient(Banc, c, avant.DomaineCours, place);
    EXPECT_EQ(refus, QString()) << refus.toStdString();
    ASSERT_EQ(cours->GetPointeurArticleExistant(c)->Place, place);

    Horloge->Avancer(cHeureMs);
    EXPECT_EQ(Journaux->Evenements.size(), 2);
    const QString debutApres = Debut(fichier, c, semaine);
    const int32_t parJour = base->ObjetRequis<TParametresTemps>()->PlacesParJour();
    const QString libelle =
        base->ObjetRequis<TParametresLibelleHeure>()->GetHoraire(H_Debut, place % parJour);
    EXPECT_NE(debutApres, debutAvant);
    EXPECT_EQ(debutApres.mid(0, 17), debutAvant.mid(0, 17)) << "same date";
    EXPECT_EQ(debutApres.mid(17), ValeurHeureIcal(0, libelle).mid(9)) << debutApres.toStdString();

    // Inactive, the task writes nothing more.
    QDir(DossierIcal()).removeRecursively();
    Programmer(false);
    Horloge->Avancer(3 * cHeureMs);
    EXPECT_TRUE(Fichiers().isEmpty());
}

// The students' kind writes one calendar per student of the served planning on its tick.
TEST_F(ExportIcalServiTest, TheStudentsTickWritesOneCalendarPerStudent) {
    Programmer(true, TypeGenreRessourceGrilleImp::EleveImp);
    Horloge->Avancer(cHeureMs);
    qsizetype eleves = 0;
    for ([[maybe_unused]] uint32_t n : Banc.BaseServie()->ObjetRequis<TXiEleve>()->Numeros()) ++eleves;
    ASSERT_GT(eleves, 0);
    EXPECT_EQ(Fichiers().size(), eleves);
    EXPECT_EQ(
        Journaux->Evenements,
        QStringList{
            u"Export|Informations|Export des emplois du temps au format ical|Succès de l'opération|1"_qs});
}

// A room named with a comma and a semicolon keeps its whole name in every event of its file
// as a strict reader of the format reads it, and every file of the tick reads back.
TEST_F(ExportIcalServiTest, TheRoomsTickWritesFilesAStrictReaderReadsWithWholeNames) {
    TBaseXiOV* base = Banc.BaseServie();
    auto* cours = base->ObjetRequis<TXiCours>();
    auto* ressources = base->ObjetRequis<TXiRessource>();
    uint32_t salle = 0;
    for (uint32_t n : cours->Numeros()) {
        const TypeCours* k = cours->GetPointeurArticleExistant(n);
        if (!EtatCoursPlace(k->Etat)) continue;
        TCardinalDynArray salles;
        base->ObjetRequis<TRequetesCours>()->GetRessourcesTrieesSurDomaine(
            n, k->DomaineCours, TypeListeGenreRessource{TypeGenreRessource::Salle}, salles);
        if (!salles.isEmpty()) {
            salle = salles.at(0);
            break;
        }
    }
    ASSERT_NE(salle, 0u);
    const QString nom = u"Salle 1.02, bât. B; RDC"_qs;
    TypeRessource r = *ressources->GetPointeurArticleExistant(salle);
    r.Nom = nom;
    ASSERT_TRUE(ressources->Modifier(salle, r));

    Programmer(true, TypeGenreRessourceGrilleImp::SalleImp);
    Horloge->Avancer(cHeureMs);
    QStringList fichiers;
    for (const QString& f : Fichiers()) fichiers << QDir(DossierIcal()).filePath(f);
    ASSERT_FALSE(fichiers.isEmpty());
    TRenduCoursOV rendu;
    TExportIcalOV nommage(*base, cMasqueDomaine, rendu, rendu, DossierIcal(), false, false, false);
    const QString sien = QDir(DossierIcal()).filePath(nommage.NomFichierGenere(salle));
    ASSERT_TRUE(fichiers.contains(sien)) << sien.toStdString();

    QProcess lecteur;
    lecteur.start(u"/usr/bin/python3"_qs, QStringList{QStringLiteral(ORV_LECTEUR_ICAL_STRICT)} + fichiers);
    ASSERT_TRUE(lecteur.waitForFinished(120000));
    ASSERT_EQ(lecteur.exitCode(), 0) << lecteur.readAllStandardError().toStdString();
    const QList<QByteArray> sorties = lecteur.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(sorties.size(), fichiers.size());
    int entiers = 0;
    for (const QByteArray& s : sorties) {
        const QJsonObject o = QJsonDocument::fromJson(s).object();
        if (o[u"fichier"_qs].toString() != sien) continue;
        EXPECT_TRUE(o[u"nom"_qs].toString().contains(nom)) << o[u"nom"_qs].toString().toStdString();
        for (const QJsonValue& v : o[u"evenements"_qs].toArray())
            entiers += v.toObject()[u"lieu"_qs].toString() == nom;
    }
    EXPECT_GT(entiers, 0);
}

// Two students of a course's group get the course's event in their files; after a client
// moves it, the next tick's files of both show the new time, not the former run's event.
TEST_F(ExportIcalServiTest, AfterAClientsMoveTheNextTickMovesTheEventInEveryStudentsFile) {
    TBaseXiOV* base = Banc.BaseServie();
    auto* cours = base->ObjetRequis<TXiCours>();
    auto* relations = base->ObjetRequis<TXiRelationRessourceEleve>();
    // A placed simple course with a resource that two students belong to.
    uint32_t c = 0;
    std::vector<uint32_t> eleves;
    for (uint32_t n : cours->Numeros()) {
        const TypeCours* k = cours->GetPointeurArticleExistant(n);
        if (k->ParenteCours != TypeParenteCours::CoursSimple || !EtatCoursPlace(k->Etat)) continue;
        TCardinalDynArray groupes;
        base->ObjetRequis<TRequetesCours>()->GetRessourcesTrieesSurDomaine(
            n, k->DomaineCours,
            TypeListeGenreRessource{TypeGenreRessource::Classe, TypeGenreRessource::TD,
                                    TypeGenreRessource::Option, TypeGenreRessource::Groupe},
            groupes);
        for (uint32_t g : groupes) {
            eleves.clear();
            for (uint32_t r : relations->RelationsDeRessource(g)) {
                const uint32_t e = relations->GetPointeurArticleExistant(r)->NumeroEleve;
                if (std::find(eleves.begin(), eleves.end(), e) == eleves.end()) eleves.push_back(e);
            }
            if (eleves.size() >= 2) break;
        }
        if (eleves.size() >= 2) {
            c = n;
            break;
        }
    }
    ASSERT_NE(c, 0u);
    eleves.resize(2);
    const TypeCours avant = *cours->GetPointeurArticleExistant(c);

    Programmer(true, TypeGenreRessourceGrilleImp::EleveImp);
    Horloge->Avancer(cHeureMs);
    TRenduCoursOV rendu;
    TExportIcalOV nommage(*base, cMasqueDomaine, rendu, rendu, DossierIcal(), false, false, false);
    nommage.FEstEleve = true;
    const QString premier = nommage.NomFichierGenere(eleves[0]), second = nommage.NomFichierGenere(eleves[1]);
    ASSERT_NE(premier, second);
    // The first week of the course in the first student's file.
    uint32_t semaine = 0;
    for (uint32_t w = 1; w <= 55 && semaine == 0; ++w)
        if (avant.DomaineCours.Contient(w) && !Debut(premier, c, w).isEmpty()) semaine = w;
    ASSERT_NE(semaine, 0u) << premier.toStdString();
    const QString debutAvant = Debut(premier, c, semaine);
    EXPECT_EQ(Debut(second, c, semaine), debutAvant);

    // A client moves the course to a free place of the same day.
    const int32_t parJour = base->ObjetRequis<TParametresTemps>()->PlacesParJour();
    QString refus = u"-"_qs;
    int32_t place = avant.Place;
    while (!refus.isEmpty() && (place + 1) % parJour != 0) {
        ++place;
        refus = test::DeplacerCoursParClient(Banc, c, avant.DomaineCours, place);
    }
    ASSERT_EQ(refus, QString()) << refus.toStdString();
    ASSERT_EQ(cours->GetPointeurArticleExistant(c)->Place, place);

    Horloge->Avancer(cHeureMs);
    const QString libelle =
        base->ObjetRequis<TParametresLibelleHeure>()->GetHoraire(H_Debut, place % parJour);
    const QString debutApres = Debut(premier, c, semaine);
    EXPECT_EQ(debutApres.mid(0, 17), debutAvant.mid(0, 17)) << "same date";
    EXPECT_EQ(debutApres.mid(17), ValeurHeureIcal(0, libelle).mid(9)) << debutApres.toStdString();
    EXPECT_EQ(Debut(second, c, semaine), debutApres);
}

// A choice made in the dialog's content tree, the teachers' names in capitals, reaches the
// files the served planning's next tick writes.
TEST_F(ExportIcalServiTest, TheTeachersNamesInCapitalsChosenInTheDialogShowInTheTicksFiles) {
    TBaseXiOV* base = Banc.BaseServie();
    auto* cours = base->ObjetRequis<TXiCours>();
    auto* ressources = base->ObjetRequis<TXiRessource>();
    uint32_t c = 0, prof = 0;
    for (uint32_t n : cours->Numeros()) {
        const TypeCours* k = cours->GetPointeurArticleExistant(n);
        if (k->ParenteCours != TypeParenteCours::CoursSimple || !EtatCoursPlace(k->Etat)) continue;
        TCardinalDynArray profs;
        base->ObjetRequis<TRequetesCours>()->GetRessourcesTrieesSurDomaine(
            n, k->DomaineCours, TypeListeGenreRessource{TypeGenreRessource::Professeur}, profs);
        if (profs.size() == 1) {
            c = n;
            prof = profs.at(0);
            break;
        }
    }
    ASSERT_NE(c, 0u);
    TypeRessource r = *ressources->GetPointeurArticleExistant(prof);
    r.Nom = u"Lefèvre"_qs;
    ASSERT_TRUE(ressources->Modifier(prof, r));

    // The dialog on the served base, as the window's command opens it; a click on "En majuscule".
    TParametresTaches* bloc = Bloc();
    TModeleExportICALAuto modele(
        [bloc](TypeGenreRessourceGrilleImp AGenre) { return bloc->GetExportAutoICAL(AGenre); },
        NomFichierExportAutoIcal(bloc->CheminFichierBase(), false), false);
    {
        test::MessagesSimplesTemoin messages;
        TFicheExportICALAuto fiche(modele);
        fiche.resize(fiche.sizeHint().expandedTo(QSize(790, 660)));
        fiche.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
        TKXSkinDataNoeud* majuscule = fiche.Arbre->NoeudParIdent(fiche.Choix->FAffProfNomMajuscule);
        ASSERT_NE(majuscule, nullptr);
        fiche.Arbre->Arbre()->scrollToItem(static_cast<QTreeWidgetItem*>(majuscule->Vue));
        QCoreApplication::processEvents();
        const QRect rect = fiche.Arbre->RectangleNoeud(majuscule);
        QTest::mouseClick(fiche.Arbre->Arbre()->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 5, rect.center().y()));
        ASSERT_TRUE(Contient(modele.Options().FRenduCours.FRenduProf, impAffProfNomMajuscule));
        fiche.BtnValider->OnClick();
        EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u'\n').toStdString();
    }

    Programmer(true);
    Horloge->Avancer(cHeureMs);
    TRenduCoursOV rendu;
    TExportIcalOV nommage(*base, cMasqueDomaine, rendu, rendu, DossierIcal(), false, false, false);
    QFile f(QDir(DossierIcal()).filePath(nommage.NomFichierGenere(prof)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QStringList details = QString::fromUtf8(f.readAll())
                                    .replace(u"\r\n "_qs, QString())
                                    .split(u"\r\n"_qs)
                                    .filter(u"DESCRIPTION;"_qs);
    ASSERT_FALSE(details.isEmpty());
    for (const QString& d : details) {
        EXPECT_TRUE(d.contains(u"LEFÈVRE\\n"_qs)) << d.toStdString();
        EXPECT_FALSE(d.contains(u"Lefèvre"_qs)) << d.toStdString();
    }
}

}  // namespace
}  // namespace orv
