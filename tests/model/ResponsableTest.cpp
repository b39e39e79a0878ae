// Guardians of students, the kinds of kinship, the links between students and guardians,
// and student photos: unique keys, the lists each table gives, what the references keep,
// and where a photo sent from a client is stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Photo.h"
#include "model/planning/Responsable.h"
#include "support/BaseReferences.h"
#include "support/FabriqueRessources.h"
#include "support/FichiersExternesFactices.h"

using namespace orv;

namespace {

// Each test gets its own base b, and the helpers add one row to a table of it and return the
// number that AjouterArticle gave. They catch nothing, so a refused row throws straight through
// them and a test can wrap the helper call itself in EXPECT_THROW.
class Responsables : public ::testing::Test {
protected:
    // InitialiserArticle fills the record before the chosen fields are set, so what a test doesn't
    // name keeps its initial value. A civility of 0 means none and is accepted as such, whereas an
    // unknown number is refused.
    uint32_t Responsable(const QString& nom, const QString& prenoms, const QString& adresse1,
                         uint32_t civilite = 0) {
        TypeResponsable r;
        responsables->InitialiserArticle(&r);
        r.Nom = nom;
        r.Prenoms = prenoms;
        r.Adresse.Adresse1 = adresse1;
        r.NumeroCivilite = civilite;
        return responsables->AjouterArticle(r);
    }
    // Niveau is the guardian's rank for that student. The kinship may stay 0, but a student or
    // guardian of 0 is refused when the link is added.
    uint32_t Lien(uint32_t eleve, uint32_t responsable, uint32_t niveau, uint32_t parente = 0) {
        TypeRelationEleveResponsable l;
        liens->InitialiserArticle(&l);
        l.NumeroEleve = eleve;
        l.NumeroResponsable = responsable;
        l.Niveau = niveau;
        l.NumeroLienParente = parente;
        return liens->AjouterArticle(l);
    }
    uint32_t Parente(const QString& libelle) {
        TypeLienParente p{0, libelle};
        return parentes->AjouterArticle(p);
    }
    uint32_t Civilite(const QString& nom) {
        TypeCivilite c{0, nom};
        return b.Table<TXiCivilite>()->AjouterArticle(c);
    }

    // b has to stay declared above the table pointers: members are initialised in declaration
    // order, and each pointer is obtained from b.
    test::TBaseReferences b{{"TXiRelationEleveResponsable", "TXiPhoto"}};
    TXiResponsable* responsables = b.Table<TXiResponsable>();
    TXiLienParente* parentes = b.Table<TXiLienParente>();
    TXiRelationEleveResponsable* liens = b.Table<TXiRelationEleveResponsable>();
    TXiEleve* eleves = b.Table<TXiEleve>();
};

}  // namespace

TEST_F(Responsables, AGuardianIsUniqueOnNamesFirstAddressLineAndCivility) {
    const uint32_t madame = Civilite("Madame"), monsieur = Civilite("Monsieur");
    TypeResponsable neuf;
    responsables->InitialiserArticle(&neuf);
    // A newly initialised guardian has agreed to nothing: text messages and information mailings
    // both start switched off.
    EXPECT_FALSE(neuf.SMSAutorise);
    EXPECT_FALSE(neuf.DestinataireEnvoiInfo);

    const uint32_t premiere = Responsable("Martin", "Claire", "3 rue des Lilas", madame);
    // Differences of case alone don't make a new guardian: all three texts change case here and
    // the key still collides with the first row.
    EXPECT_THROW(Responsable("MARTIN", "claire", "3 RUE DES LILAS", madame), EExceptionCreationImpossible);
    // Each of these three rows differs from the first in a single part of the key, civility,
    // address or first names, and that is enough to be accepted.
    EXPECT_NE(Responsable("Martin", "Claire", "3 rue des Lilas", monsieur), 0u);
    EXPECT_NE(Responsable("Martin", "Claire", "5 rue des Lilas", madame), 0u);
    EXPECT_NE(Responsable("Martin", "Claire Anne", "3 rue des Lilas", madame), 0u);
    // No civility has the number 99, so the failure is that of a broken reference and not that of
    // a duplicate key.
    EXPECT_THROW(Responsable("Petit", "Paul", "", 99), EExceptionReferencementInvalide);

    EXPECT_EQ(responsables->ResponsablesDeCivilite(monsieur).size(), 1u);
    // Three guardians carry this civility by now, and the one added first heads the list. The
    // refused rows left nothing behind, which the count of one for the other civility also relies
    // on.
    EXPECT_EQ(responsables->ResponsablesDeCivilite(madame).front(), premiere);
    EXPECT_THROW(b.Table<TXiCivilite>()->SupprimerArticle(madame),
                 EExceptionReferencementArticleSurSuppression);
}

TEST_F(Responsables, AGuardianIsListedByEachReferenceListItNames) {
    TypePays pays{0, "FR", "France", "française"};
    // The country goes in first because the place records its number.
    const uint32_t france = b.Table<TXiPays>()->AjouterArticle(pays);
    TypeLieu lieu{0, france, "Lyon"};
    const uint32_t lyon = b.Table<TXiLieu>()->AjouterArticle(lieu);
    TypeProvince province{0, "Rhône"};
    const uint32_t rhone = b.Table<TXiProvince>()->AjouterArticle(province);
    TypeProfession profession{0, "Infirmier"};
    const uint32_t infirmier = b.Table<TXiProfession>()->AjouterArticle(profession);
    TypeSituation situation{0, "Marié"};
    const uint32_t marie = b.Table<TXiSituation>()->AjouterArticle(situation);

    // This guardian has none of the references below. Without it, a list that returned the whole
    // table would still pass the comparisons with a single number.
    Responsable("Autre", "", "");
    TypeResponsable r;
    responsables->InitialiserArticle(&r);
    r.Nom = "Martin";
    r.Adresse.Ville = lyon;
    r.Adresse.NumeroPays = france;
    r.Adresse.NumeroProvince = rhone;
    r.NumeroProfession = infirmier;
    r.NumeroSituation = marie;
    const uint32_t martin = responsables->AjouterArticle(r);

    const std::vector<uint32_t> seul{martin};
    EXPECT_EQ(responsables->ResponsablesDeVille(lyon), seul);
    EXPECT_EQ(responsables->ResponsablesDuPays(france), seul);
    EXPECT_EQ(responsables->ResponsablesDeProvince(rhone), seul);
    EXPECT_EQ(responsables->ResponsablesDeProfession(infirmier), seul);
    EXPECT_EQ(responsables->ResponsablesDeSituation(marie), seul);
    // No place has the number lyon + 1, and asking for it gives an empty list, not an exception.
    EXPECT_TRUE(responsables->ResponsablesDeVille(lyon + 1).empty());
    EXPECT_THROW(b.Table<TXiSituation>()->SupprimerArticle(marie),
                 EExceptionReferencementArticleSurSuppression);
}

TEST_F(Responsables, AStudentHasOneGuardianOfEachRankAndEachGuardianOnce) {
    const uint32_t eleve = test::AjouterEleve(eleves, "Dupont");
    const uint32_t frere = test::AjouterEleve(eleves, "Dupont Jr");
    const uint32_t mere = Responsable("Dupont", "Anne", ""), pere = Responsable("Dupont", "Marc", "");
    const uint32_t tuteur = Responsable("Bernard", "Luc", "");

    const uint32_t lienMere = Lien(eleve, mere, 1);
    // Two separate keys guard the links of a student: here the rank is already taken by another
    // guardian, and on the next line the same guardian comes back at a free rank.
    EXPECT_THROW(Lien(eleve, pere, 1), EExceptionCreationImpossible);
    EXPECT_THROW(Lien(eleve, mere, 2), EExceptionCreationImpossible);
    // Rank 3 is added before rank 2 on purpose, so that insertion order and rank order differ when
    // the lists are compared.
    const uint32_t lienTuteur = Lien(eleve, tuteur, 3);
    const uint32_t lienPere = Lien(eleve, pere, 2);
    // Both keys count per student: the same guardian at the same rank is accepted for another
    // student.
    const uint32_t lienFrere = Lien(frere, mere, 1);
    EXPECT_THROW(Lien(0, pere, 1), EExceptionReferencementInvalide);
    EXPECT_THROW(Lien(frere, 0, 2), EExceptionReferencementInvalide);

    // The lists follow the rank, not the order of insertion: ranks 1, 3, 2 went in and 1, 2, 3
    // come out. Both lists run in step, so the same position speaks of the same link.
    EXPECT_EQ(liens->RelationsDEleve(eleve), (std::vector<uint32_t>{lienMere, lienPere, lienTuteur}));
    EXPECT_EQ(liens->ResponsablesDEleve(eleve), (std::vector<uint32_t>{mere, pere, tuteur}));
    EXPECT_EQ(liens->RelationsDeResponsable(mere), (std::vector<uint32_t>{lienMere, lienFrere}));

    EXPECT_THROW(eleves->SupprimerArticle(frere), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(responsables->SupprimerArticle(tuteur), EExceptionReferencementArticleSurSuppression);
    // The link has to go first: it was the one thing that kept this student from being deleted.
    liens->SupprimerArticle(lienFrere);
    EXPECT_NO_THROW(eleves->SupprimerArticle(frere));
}

TEST_F(Responsables, AKinshipInUseCannotBeDeletedUntilItsLinksLeaveIt) {
    const uint32_t mere = Parente("Mère");
    const uint32_t tutrice = Parente("Tutrice");
    // Case is ignored for accented letters too, so È and è collide.
    EXPECT_THROW(Parente("MÈRE"), EExceptionCreationImpossible);
    const uint32_t eleve = test::AjouterEleve(eleves, "Dupont");
    const uint32_t lien = Lien(eleve, Responsable("Dupont", "Anne", ""), 1, mere);
    EXPECT_THROW(Lien(eleve, Responsable("Dupont", "Eve", ""), 2, 99), EExceptionReferencementInvalide);

    EXPECT_EQ(liens->RelationsDeLienParente(mere), std::vector<uint32_t>{lien});
    // EstSupprimable gives its answer without deleting, and must agree with what SupprimerArticle
    // then does: false goes with the exception, true with a deletion that succeeds.
    EXPECT_FALSE(parentes->EstSupprimable(mere));
    EXPECT_TRUE(parentes->EstSupprimable(tutrice));
    EXPECT_THROW(parentes->SupprimerArticle(mere), EExceptionReferencementArticleSurSuppression);

    TypeRelationEleveResponsable l;
    // The whole link is read back before the change, so its student, guardian and rank are written
    // again as they were. Setting the kinship to 0 releases the reference while the link itself
    // remains.
    liens->LireArticle(lien, l);
    l.NumeroLienParente = 0;
    liens->ModifierArticle(lien, &l);
    EXPECT_TRUE(parentes->EstSupprimable(mere));
    EXPECT_NO_THROW(parentes->SupprimerArticle(mere));
}

TEST_F(Responsables, APhotoLiesInItsStudentsFolderUnderTheLastPartOfTheClientName) {
    auto* photos = b.Table<TXiPhoto>();
    const uint32_t eleve = test::AjouterEleve(eleves, "Dupont");
    struct Cas {
        QString client;
        QString attendu;
    };
    const uint32_t autre = test::AjouterEleve(eleves, "Martin");
    // A slash, a backslash and the colon of a drive each end a folder part, whatever system the
    // client runs on. Spaces and accents in the name are kept, and ".." in the middle of a path
    // does no harm because those parts are dropped.
    const Cas cas[] = {
        {"portrait.jpg", "portrait.jpg"},
        {"C:\\Users\\marie\\Photos\\2025\\dupont.png", "dupont.png"},
        {"C:photo.jpg", "photo.jpg"},
        {"/home/marie/classe 6A/photo élève.jpeg", "photo élève.jpeg"},
        {"\\\\serveur\\partage\\..\\..\\x.jpg", "x.jpg"},
    };
    // The folder is named after the student's IdentParNumero value, not the row number, and the
    // stored path is written with backslashes.
    const auto dossier = [&](uint32_t e) {
        return "Etudiants\\" + QString::number(eleves->IdentParNumero(e)) + "\\";
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.client.toStdString());
        EXPECT_EQ(photos->CheminRelatifPhoto(eleve, c.client), dossier(eleve) + c.attendu);
        // Two students' files of one name stay apart.
        EXPECT_EQ(photos->CheminRelatifPhoto(autre, c.client), dossier(autre) + c.attendu);
    }
    // A number without a student is reported as a missing article, even though the file name is
    // fine.
    EXPECT_THROW(photos->CheminRelatifPhoto(autre + 41, u"x.jpg"), EExceptionArticleInexistant);
    // Refused are names whose last part is empty, "." or "..", and those with a control character.
    // For example, "D:." leaves "." once the drive is cut off, and U+0085 counts as a control
    // character just as the line feed does.
    for (const QString& refuse : {QString(), QString("C:\\photos\\"), QString("/tmp/.."), QString("D:."),
                                  QString("C:\\img\\a\nb.jpg"), QString::fromUtf16(u"photo\u0085.jpg")}) {
        SCOPED_TRACE(refuse.toStdString());
        EXPECT_THROW(photos->CheminRelatifPhoto(eleve, refuse), ENomFichierPhotoInvalide);
    }
}

TEST_F(Responsables, APhotoNeedsItsStudentAndFileAndKeepsThem) {
    auto* photos = b.Table<TXiPhoto>();
    auto* fichiers = b.Table<TXiFichierExterne>();
    const uint32_t eleve = test::AjouterEleve(eleves, "Dupont");
    TypeFichierExterne f;
    f.Genre = GFEX_Photo;
    // The file row must exist before the photo can refer to it, and its path is computed from the
    // student and the client's name.
    f.CheminRelatif = photos->CheminRelatifPhoto(eleve, u"C:\\img\\dupont.jpg");
    const uint32_t fichier = fichiers->AjouterArticle(f);

    TypePhoto p{0, eleve, fichier, "C:\\img\\dupont.jpg"};
    // Both references are compulsory: 0 is refused for the file and for the student alike.
    TypePhoto sansFichier{0, eleve, 0, ""};
    TypePhoto sansEleve{0, 0, fichier, ""};
    EXPECT_THROW(photos->AjouterArticle(sansFichier), EExceptionReferencementInvalide);
    EXPECT_THROW(photos->AjouterArticle(sansEleve), EExceptionReferencementInvalide);
    const uint32_t photo = photos->AjouterArticle(p);
    EXPECT_THROW(eleves->SupprimerArticle(eleve), EExceptionReferencementArticleSurSuppression);
    EXPECT_THROW(fichiers->SupprimerArticle(fichier), EExceptionReferencementArticleSurSuppression);
    // Removing the photo row releases the student, who can then be deleted.
    photos->SupprimerArticle(photo);
    EXPECT_NO_THROW(eleves->SupprimerArticle(eleve));
}

TEST_F(Responsables, APhotoNameLinkedOutOfTheStoreIsRefused) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    Ref<test::TConfigurationFichierExterneFactice> config =
        Creer<test::TConfigurationFichierExterneFactice>(dossier.filePath("base"));
    // Photos are kept in the "Photos" folder under the base folder, which is why the test builds
    // its directory at base/Photos/Etudiants followed by the student's identifier.
    config->Declarer(GFEX_Photo, "Photos");
    auto* fichiers = b.Table<TXiFichierExterne>();
    // The configuration has to be in place before CheminRelatifPhoto is called, since the check on
    // links needs to know where the store lies on disk.
    fichiers->SetInstanciateurConfiguration(Creer<test::TInstanciateurConfigurationFactice>(config.get()));
    const uint32_t eleve = test::AjouterEleve(eleves, "Dupont");
    const QString ident = QString::number(eleves->IdentParNumero(eleve));
    const QString etudiants = dossier.filePath("base/Photos/Etudiants/" + ident);
    ASSERT_TRUE(QDir().mkpath(etudiants));
    // The link's target lies beside the base folder and is never created, so the refusal can't
    // depend on the target existing.
    ASSERT_TRUE(QFile::link(dossier.filePath("dehors.jpg"), etudiants + "/piege.jpg"));

    auto* photos = b.Table<TXiPhoto>();
    // An ordinary name in the same folder is still accepted although no such file exists yet, so
    // the refusal below is due to the link alone.
    EXPECT_EQ(photos->CheminRelatifPhoto(eleve, u"C:\\img\\dupont.jpg"),
              "Etudiants\\" + ident + "\\dupont.jpg");
    EXPECT_THROW(photos->CheminRelatifPhoto(eleve, u"C:\\img\\piege.jpg"), ENomFichierPhotoInvalide);
}
