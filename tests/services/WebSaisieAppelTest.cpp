// Roll calls taken from the web: the roll call of a course and week made or undone, the
// students' absence periods, and what stops the entry or only one student.
#include <gtest/gtest.h>

#include "model/planning/Absences.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesElevesCours.h"
#include "support/SaisiesWebEssai.h"

namespace orv {
namespace {

// The constructor looks for a course, a week, a teacher and a student that fit together in the
// generated planning. When it finds none the four numbers stay 0, so the tests start by requiring
// a non-zero Cours.
struct SaisieAppelWebTest : ::testing::Test, test::TBancSaisiesWeb {
    SaisieAppelWebTest() {
        // A course with a teacher and students on one of its weeks.
        TXiRelationCours* relations = S.Base().ObjetRequis<TXiRelationCours>();
        for (const uint32_t c : S.P.Cours) {
            std::vector<uint32_t> profs;
            relations->ListerRelationsDuCoursParGenre(c, TypeGenreRessource::Professeur, profs);
            // An entry signed by a teacher needs one in the course, so courses without any are
            // passed over.
            if (profs.empty()) continue;
            const TypeRelationCours& r = *relations->GetPointeurArticleExistant(profs.front());
            // The test on Cours ends the loop at the first week that fits; without it later weeks
            // would overwrite the choice.
            for (uint32_t s = 1; s <= 52 && Cours == 0; ++s) {
                // The teacher's own relation must cover the week, not just the course: an entry is
                // refused when the signer is not in the course that week.
                if (!r.DomaineRelation.Contient(s)) continue;
                TCardinalDynArray eleves;
                // Students are asked for over this single week, since those of a course may differ
                // from one week to another.
                S.Base().ObjetRequis<TRequetesElevesCours>()->GetElevesDuCours(c, Semaines(int(s), int(s)),
                                                                               eleves);
                if (eleves.empty()) continue;
                Cours = c;
                Semaine = s;
                Enseignant = r.NumeroRessource;
                Eleve = eleves.front();
            }
            if (Cours) break;
        }
    }
    // Builds a whole entry for the chosen course and week. AFait makes the roll call or undoes it,
    // AEleves is ready-made student elements, and an AProfesseur of 0 stands for the course's own
    // teacher.
    QString Entree(bool AFait, const QString& AEleves = {}, uint32_t AProfesseur = 0) {
        return Document(5, SignatureProfesseur(AProfesseur ? AProfesseur : Enseignant),
                        Cardinal(u"Semaine", Semaine) +
                            u"<Cours N=\"%1\" L=\"%2\"/>"_qs.arg(Ident<TXiCours>(Cours))
                                .arg(AFait ? u"True"_qs : u"False"_qs) +
                            AEleves);
    }
    // An "Eleve" element with one "Absence" of state AEtat over places 2 to 3.
    QString Absence(uint32_t AIdentEleve, int AEtat) const {
        // AIdentEleve is the ident that travels in documents, not the table number kept in Eleve;
        // callers convert it with Ident.
        return u"<Eleve N=\"%1\"><Absence E=\"%2\">"_qs.arg(AIdentEleve).arg(AEtat) +
               Cardinal(u"PlaceDebut", 2) + Cardinal(u"PlaceFin", 3) + Booleen(u"Reglee", false) +
               u"<Motif N=\"0\"/></Absence></Eleve>"_qs;
    }
    // 0 when the course has no roll call that week.
    uint32_t Appel() { return S.Base().ObjetRequis<TXiAppel>()->AppelDuCoursEnSemaine(Cours, Semaine); }
    // Counts the student's periods whatever their course or week, so tests compare with a count
    // taken beforehand.
    size_t Absences() { return S.Base().ObjetRequis<TXiAbsenceEleve>()->AbsencesDEleve(Eleve).size(); }

    uint32_t Cours = 0, Semaine = 0, Enseignant = 0, Eleve = 0;
};

TEST_F(SaisieAppelWebTest, TheRollCallIsMadeOnceAndUndoneByFalse) {
    ASSERT_NE(Cours, 0u);
    ASSERT_EQ(Appel(), 0u);
    EXPECT_EQ(Envoyer(Entree(true)), nullptr);  // no student: nothing to report
    const uint32_t appel = Appel();
    EXPECT_NE(appel, 0u);
    // Sent twice, the same entry must find the existing roll call: the number stays the same and
    // the course still has one, not two.
    Envoyer(Entree(true));
    EXPECT_EQ(Appel(), appel);
    EXPECT_EQ(S.Base().ObjetRequis<TXiAppel>()->AppelsDuCours(Cours).size(), 1u);
    Envoyer(Entree(false));
    EXPECT_EQ(Appel(), 0u);
}

TEST_F(SaisieAppelWebTest, AnUnknownStudentIsReportedAndTheNextIsStillTaken) {
    ASSERT_NE(Cours, 0u);
    const size_t avant = Absences();
    // The unknown student comes first on purpose: the period added for the second shows that the
    // entry went on after the cancellation.
    const QStringList m = MessagesDe(Entree(true, Absence(999999, 1) + Absence(Ident<TXiEleve>(Eleve), 1)));
    EXPECT_EQ(m, QStringList{u"ResultatSaisieHttp [Annulation] L'eleve n'existe pas"_qs});
    EXPECT_EQ(Absences(), avant + 1);
    EXPECT_NE(Appel(), 0u);

    // A change state ("E" 2) does nothing; a deletion takes the period away.
    Envoyer(Entree(true, Absence(Ident<TXiEleve>(Eleve), 2)));
    EXPECT_EQ(Absences(), avant + 1);
    Envoyer(Entree(true, Absence(Ident<TXiEleve>(Eleve), 3)));
    EXPECT_EQ(Absences(), avant);
}

TEST_F(SaisieAppelWebTest, ATeacherOutsideTheCourseThatWeekChangesNothing) {
    ASSERT_NE(Cours, 0u);
    // Looks for a teacher with no relation to the course that week; one who teaches it in other
    // weeks would also do. The last match is kept.
    uint32_t autre = 0;
    for (const uint32_t p : S.P.Professeurs)
        if (S.Base().ObjetRequis<TXiRelationCours>()->DomaineRelationsRessourceCours(p, Cours).EstDisjoint(
                Semaines(int(Semaine), int(Semaine))))
            autre = p;
    ASSERT_NE(autre, 0u);
    EXPECT_EQ(
        MessagesDe(Entree(true, Absence(Ident<TXiEleve>(Eleve), 1), autre)),
        QStringList{
            u"ResultatSaisieHttp [Erreur] Le professeur n'est pas dans le cours sur le domaine, saisie impossible !"_qs});
    // The document asked for the roll call as well as an absence, and the refusal must stop it
    // before either is made.
    EXPECT_EQ(Appel(), 0u);
}

TEST_F(SaisieAppelWebTest, TheSpaceAndTheResourceSearchedDecideWhoseRollItIs) {
    ASSERT_NE(Cours, 0u);
    // This group is given no right at all, yet the last case is accepted: the refusals below come
    // from the resource searched, not from the group's rights.
    const uint32_t secretaire = Secretaire({});
    const QString donnees =
        Cardinal(u"Semaine", Semaine) + u"<Cours N=\"%1\" L=\"True\"/>"_qs.arg(Ident<TXiCours>(Cours));
    // The cases run on one base, in order, and the accepted one stands last, so refused entries
    // are sent while the course has no roll call.
    struct Cas {
        const char* Nom;
        QString Xml;
        const char16_t* Message;  // nil: accepted
    };
    const Cas cas[] = {
        {"sans semaine", Document(5, SignatureProfesseur(Enseignant), u"<Cours/>"_qs),
         u"Erreur deserialisation Xml Erreur xml"},
        {"secretariat sans ressource", Document(5, SignatureSecretaire(secretaire), donnees),
         u"ResultatSaisieHttp [Erreur Critique] Genre ressource internet incorrect !"},
        {"secretariat pour une salle",
         Document(5, SignatureSecretaire(secretaire),
                  donnees + u"<RessourceInternet G=\"3\" N=\"%1\"/>"_qs.arg(
                                Ident<TXiRessource>(S.P.Salles.front()))),
         u"ResultatSaisieHttp [Erreur Critique] Genre ressource internet incorrect !"},
        // A degree group is not checked against the course's resources.
        {"secretariat pour une promotion",
         Document(5, SignatureSecretaire(secretaire),
                  donnees + u"<RessourceInternet G=\"1\" N=\"%1\"/>"_qs.arg(
                                Ident<TXiRessource>(S.P.Classes.back()))),
         nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A refused entry must give exactly its one message, and an accepted one none, since no
        // student is in it.
        const QStringList m = MessagesDe(c.Xml);
        if (c.Message)
            EXPECT_EQ(m, QStringList{QString::fromUtf16(c.Message)});
        else
            EXPECT_TRUE(m.isEmpty()) << m.join(u'|').toStdString();
    }
    // The entry for the degree group asked for the roll call and was accepted, so it must be there
    // now.
    EXPECT_NE(Appel(), 0u);
}

}  // namespace
}  // namespace orv
