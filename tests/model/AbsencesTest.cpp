// Absence motives, student absences and roll calls: defaults, unique keys, the motives
// found by their labels, what the references keep, and the lists the services walk.
#include <gtest/gtest.h>

#include "model/planning/Absences.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "model/reference/EspacePointNet.h"
#include "support/GenerateurPlanning.h"

using namespace orv;

namespace {

// A new base is generated for each test, and the three table pointers are borrowed from it, so
// they stay valid as long as p does. The base still holds its generated students, courses and
// initial motives, which the tests use without creating them.
class Absences : public ::testing::Test {
protected:
    // Starts from the defaults of InitialiserArticle and changes just the label and the default
    // flag, so a motive made here is justified whatever its label says. Returns the number of the
    // new motive; a label already taken makes AjouterArticle throw.
    uint32_t Motif(const QString& libelle, bool parDefaut = false) {
        TypeMotifAbsence m;
        motifs->InitialiserArticle(&m);
        m.Libelle = libelle;
        m.EstParDefaut = parDefaut;
        return motifs->AjouterArticle(m);
    }
    // Prepares a record without adding it, so that a test can still set a motive or a template
    // before passing it to Ajouter. An absence runs from a week and place to another week and
    // place, and the fields not given keep the values of InitialiserArticle.
    TypeAbsenceEleve Absence(uint32_t eleve, uint32_t semaineDebut, int32_t placeDebut, uint32_t semaineFin,
                             int32_t placeFin) {
        TypeAbsenceEleve a;
        absences->InitialiserArticle(&a);
        a.NumeroEleve = eleve;
        a.SemaineDebut = semaineDebut;
        a.PlaceDebut = placeDebut;
        a.SemaineFin = semaineFin;
        a.PlaceFin = placeFin;
        return a;
    }
    uint32_t Ajouter(TypeAbsenceEleve a) { return absences->AjouterArticle(a); }

    // Without the generated absences, so that each test sees only its own.
    test::TPlanningGenere p = [] {
        auto d = test::TDescriptionPlanning::Minuscule();
        d.Tailles.Absences = 0;
        d.Tailles.Appels = 0;
        return test::GenererPlanning(d);
    }();
    // These initialisers read p.Base, and members are initialised in the order of their
    // declaration: the three pointers must stay below p.
    TXiMotifAbsence* motifs = p.Base->ObjetRequis<TXiMotifAbsence>();
    TXiAbsenceEleve* absences = p.Base->ObjetRequis<TXiAbsenceEleve>();
    TXiAppel* appels = p.Base->ObjetRequis<TXiAppel>();
};

}  // namespace

TEST_F(Absences, ANewMotiveIsLightGreenJustifiedAndNotTheDefault) {
    TypeMotifAbsence m;
    motifs->InitialiserArticle(&m);
    // 8454016 is 0x80FF80: the low byte 0x80 is 128, the middle byte 0xFF is 255 and the high byte
    // is 128 again.
    EXPECT_EQ(m.Couleur, 8454016);
    EXPECT_EQ(m.Couleur & 0xFF, 128);  // red in the low byte
    EXPECT_EQ((m.Couleur >> 8) & 0xFF, 255);
    EXPECT_TRUE(m.EstJustifie);
    EXPECT_FALSE(m.EstParDefaut);
    EXPECT_EQ(m.Libelle, QString());
}

TEST_F(Absences, MotivesAreFoundByTheirTranslatedLabelsAndTheDefaultIsTheLowestNumbered) {
    // The generated base holds the initial motives, "Justifié" being the default one.
    const uint32_t justifie = motifs->GetMotifJustifie();
    const uint32_t injustifie = motifs->GetMotifInjustifie();
    ASSERT_NE(justifie, 0u);
    ASSERT_NE(injustifie, 0u);
    EXPECT_EQ(motifs->GetMotifParDefaut(), justifie);
    // Justified is a property read from the motive, and number 0, which names no motive, answers
    // false instead of throwing.
    EXPECT_TRUE(motifs->MotifEstJustifie(justifie));
    EXPECT_FALSE(motifs->MotifEstJustifie(injustifie));
    EXPECT_FALSE(motifs->MotifEstJustifie(0));

    // The label is a unique key compared without case, accented letters included, so "JUSTIFIÉ"
    // collides with the initial "Justifié".
    EXPECT_THROW(Motif("JUSTIFIÉ"), EExceptionCreationImpossible);
    // Relabelled, the initial motive is no longer found; a motive of that label is, case aside.
    TypeMotifAbsence m;
    // The record is read before it is changed so that its other fields are written back as they
    // were; the default flag in particular survives and still counts further down.
    motifs->LireArticle(justifie, m);
    m.Libelle = "Excusé";
    motifs->ModifierArticle(justifie, m);
    EXPECT_EQ(motifs->GetMotifJustifie(), 0u);
    // The search goes by the label and not by the number or the flag: this new motive takes the
    // role the relabelled one has lost.
    const uint32_t minuscule = Motif("justifié");
    EXPECT_EQ(motifs->GetMotifJustifie(), minuscule);

    // Several defaults: the lowest number wins, whatever the order they were flagged in.
    const uint32_t autre = Motif("Maladie", true);
    EXPECT_EQ(motifs->GetMotifParDefaut(), justifie);
    motifs->SupprimerArticle(justifie);
    EXPECT_EQ(motifs->GetMotifParDefaut(), autre);
    // A deleted number is answered like 0, with false.
    EXPECT_FALSE(motifs->MotifEstJustifie(justifie));
    m.EstParDefaut = false;
    motifs->LireArticle(autre, m);
    m.EstParDefaut = false;
    motifs->ModifierArticle(autre, m);
    // With no flag left the answer is 0. The motive "justifié" still exists, but it was added
    // without the flag and is not taken as a fallback.
    EXPECT_EQ(motifs->GetMotifParDefaut(), 0u);
}

// The unique key is the student with the end week and end place; the start takes no part in it.
// The lists of a student follow that same end, not the order of creation.
TEST_F(Absences, AStudentsAbsencesNeverEndAtTheSameWeekAndPlace) {
    const uint32_t e1 = p.Eleves[0], e2 = p.Eleves[1];
    const uint32_t a = Ajouter(Absence(e1, 3, 0, 3, 5));
    // It starts at week 2, place 4 instead of week 3, place 0, yet ends at week 3, place 5 like
    // the first one, which is enough to refuse it.
    EXPECT_THROW(Ajouter(Absence(e1, 2, 4, 3, 5)), EExceptionCreationImpossible);
    // The same end is accepted for another student.
    const uint32_t b = Ajouter(Absence(e2, 3, 0, 3, 5));
    const uint32_t c = Ajouter(Absence(e1, 1, 0, 3, 2));
    const uint32_t d = Ajouter(Absence(e1, 1, 0, 2, 9));
    // Sorted by end: d at (2, 9), c at (3, 2), a at (3, 5), the reverse of their creation. The
    // shared start (1, 0) of c and d causes no conflict.
    EXPECT_EQ(absences->AbsencesDEleve(e1), (std::vector<uint32_t>{d, c, a}));
    EXPECT_EQ(absences->AbsencesDEleve(e2), std::vector<uint32_t>{b});

    // A student with absences stays; a missing student or motive is refused.
    EXPECT_THROW(p.Base->ObjetRequis<TXiEleve>()->SupprimerArticle(e2),
                 EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(Ajouter(Absence(0, 1, 0, 1, 1)), EExceptionReferencementInvalide);
    TypeAbsenceEleve sansMotif = Absence(e2, 4, 0, 4, 1);
    // A number that no motive has; the rest of the record is valid, so the motive alone causes the
    // refusal.
    sansMotif.NumeroMotifAbsence = 0xFFFF;
    EXPECT_THROW(Ajouter(sansMotif), EExceptionReferencementInvalide);

    // A motive named by an absence stays until the absence leaves it.
    TypeAbsenceEleve avecMotif = Absence(e2, 5, 0, 5, 1);
    avecMotif.NumeroMotifAbsence = motifs->GetMotifInjustifie();
    const uint32_t x = Ajouter(avecMotif);
    EXPECT_THROW(motifs->SupprimerArticle(avecMotif.NumeroMotifAbsence),
                 EExceptionReferencementArticleSurSuppression);
    // Deleting the absence releases its motive, so the same deletion that has just been refused
    // goes through.
    absences->SupprimerArticle(x);
    EXPECT_NO_THROW(motifs->SupprimerArticle(avecMotif.NumeroMotifAbsence));
}

// The key is the course together with the week: the same course may have roll calls in several
// weeks, and two courses may have one in the same week.
TEST_F(Absences, ARollCallIsUniquePerCourseAndWeek) {
    const uint32_t cours = p.CoursPose;
    TypeAppel s5{0, cours, 5}, s2{0, cours, 2};
    const uint32_t a5 = appels->AjouterArticle(s5);
    const uint32_t a2 = appels->AjouterArticle(s2);
    EXPECT_THROW(appels->AjouterArticle(s5), EExceptionCreationImpossible);
    TypeAppel autre{0, p.CoursNonPose, 5};
    EXPECT_NE(appels->AjouterArticle(autre), 0u);

    EXPECT_EQ(appels->AppelDuCoursEnSemaine(cours, 5), a5);
    // 0 says that the course has no roll call in that week; it is not an error.
    EXPECT_EQ(appels->AppelDuCoursEnSemaine(cours, 6), 0u);
    // Listed by week: a2 comes first although a5 was added before it.
    EXPECT_EQ(appels->AppelsDuCours(cours), (std::vector<uint32_t>{a2, a5}));
    EXPECT_THROW(p.Base->ObjetRequis<TXiCours>()->SupprimerArticle(cours),
                 EExceptionReferencementArticleSurSuppression);
    TypeAppel sansCours{0, 0, 1};
    EXPECT_THROW(appels->AjouterArticle(sansCours), EExceptionReferencementInvalide);
}

TEST_F(Absences, ATemplateNamedByAnAbsenceOrAMotiveStaysAndIsListed) {
    // The letter refers to an external file by number, so the file has to be added first.
    TypeFichierExterne f;
    f.Genre = GFEX_LettreType;
    f.CheminRelatif = "Relance.rtf";
    TypeLettreTypeCP l;
    l.Libelle = "Relance";
    l.NumeroFichierExterne = p.Base->ObjetRequis<TXiFichierExterne>()->AjouterArticle(f);
    auto* lettres = p.Base->ObjetRequis<TXiLettreType>();
    const uint32_t lettre = lettres->AjouterArticle(l);
    TypeSMSTypeCP s;
    s.Libelle = "Absence";
    auto* sms = p.Base->ObjetRequis<TXiSMSType>();
    const uint32_t modeleSMS = sms->AjouterArticle(s);

    TypeAbsenceEleve a = Absence(p.Eleves[0], 2, 0, 2, 3);
    a.NumeroLettreTypeResponsable = lettre;
    a.NumeroSMSTypeEleve = modeleSMS;
    const uint32_t absence = Ajouter(a);
    // Each role has its own field and its own list: the letter was set for the responsible person,
    // so the student's list for the same letter stays empty. The SMS is set the other way round.
    EXPECT_EQ(absences->AbsencesDeLettreTypeResponsable(lettre), std::vector<uint32_t>{absence});
    EXPECT_TRUE(absences->AbsencesDeLettreTypeEleve(lettre).empty());
    EXPECT_EQ(absences->AbsencesDeSMSTypeEleve(modeleSMS), std::vector<uint32_t>{absence});
    EXPECT_TRUE(absences->AbsencesDeSMSTypeResponsable(modeleSMS).empty());
    EXPECT_THROW(lettres->SupprimerArticle(lettre), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(sms->SupprimerArticle(modeleSMS), EExceptionReferencementArticleSurSuppression);

    // Clearing this field removes the absence's hold on the letter, so the next refusal can come
    // only from the motive that names it.
    absences->LireArticle(absence, a);
    a.NumeroLettreTypeResponsable = 0;
    absences->ModifierArticle(absence, a);
    TypeMotifAbsence m;
    motifs->InitialiserArticle(&m);
    m.Libelle = "Retard";
    m.LettreTypeEleve = lettre;
    const uint32_t motif = motifs->AjouterArticle(m);
    EXPECT_THROW(lettres->SupprimerArticle(lettre), EExceptionReferencementArticleSurSuppression);
    motifs->SupprimerArticle(motif);
    EXPECT_NO_THROW(lettres->SupprimerArticle(lettre));
    // The letter was deleted just above, so its field goes back to 0; otherwise it would be a
    // second invalid reference and the throw would not prove that the unknown SMS number is
    // refused.
    m.SMSTypeResponsable = 0xFFFF;
    m.LettreTypeEleve = 0;
    EXPECT_THROW(motifs->AjouterArticle(m), EExceptionReferencementInvalide);
}

TEST(EspacePointNet, EachSpaceHasItsLabel) {
    const std::pair<TypeEspacePointNet, QString> cas[] = {
        {TypeEspacePointNet::EPN_Aucun, ""},
        {TypeEspacePointNet::EPN_Secretariat, "Secrétariat"},
        {TypeEspacePointNet::EPN_Appariteur, "Appariteur"},
    };
    for (const auto& [espace, libelle] : cas) {
        // A text that is not empty beforehand shows that the function overwrites it, even when the
        // label of the space is empty.
        QString texte = "avant";
        LibelleEspacePointNet(espace, texte);
        EXPECT_EQ(texte, libelle);
    }
}
