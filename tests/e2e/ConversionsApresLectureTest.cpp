// A base file of an earlier version, opened by the server program in service mode: the
// conversions after its read run, the server saves it (its file of that version kept
// aside) and puts it in service; read back, it holds what the conversions did and reads
// with no error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <map>

#include "e2e/BaseServie75.h"
#include "e2e/LancementServeur.h"
#include "foundation/types/Formatter.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/schema/BaseXiOV.h"
#include "xi/net/NetBase.h"

namespace orv {
namespace {

QByteArray OctetsFichierConversion(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

uint32_t DroitsFichierConversion(const QString& AChemin) {
    struct stat st {};
    return ::stat(QFile::encodeName(AChemin).constData(), &st) == 0 ? uint32_t(st.st_mode & 0777) : 07777u;
}

}  // namespace

TEST(ConversionsApresLecture, ABaseOfAnEarlierVersionIsConvertedSavedAndPutInService) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    // The demo writer leaves its files to their owner alone: they hold passwords.
    EXPECT_EQ(DroitsFichierConversion(l.Base), 0600u);
    EXPECT_EQ(DroitsFichierConversion(l.Dossier.filePath(u"Demo.profils"_qs)), 0600u);

    // A course without duration, as older versions could leave one.
    uint32_t identCours = 0;
    QByteArray ancien;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
        TXiCours& cours = *lue.Base->ObjetRequis<TXiCours>();
        for (uint32_t n : cours.Numeros()) {
            TypeCours c = *cours.GetPointeurArticleExistant(n);
            if (c.Duree == 0 || EtatCoursPlace(c.Etat)) continue;
            c.Duree = 0;
            ASSERT_TRUE(cours.ModifierArticleSansControle(n, c));
            identCours = c.Ident;
            break;
        }
        ASSERT_NE(identCours, 0u);
        ancien = test::ImageBaseLancement(lue);
    }
    ASSERT_NO_FATAL_FAILURE(test::VieillirBaseLancement(ancien));

    // No one is there to save it: the server does, then serves it.
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    EXPECT_EQ(OctetsFichierConversion(l.Dossier.filePath(u"Demo_V_10_0_4.orv"_qs)), ancien)
        << QDir(l.Dossier.path()).entryList().join(u' ').toStdString();
    EXPECT_EQ(DroitsFichierConversion(l.Base), 0600u);
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();

    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(l.Base, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    EXPECT_EQ(lue.NetBase->GetVersionOrigine().EnChaine(), test::VersionPlanningDemo().EnChaine());
    TXiCours& cours = *lue.Base->ObjetRequis<TXiCours>();
    const uint32_t n = cours.NumeroParIdent(identCours);
    ASSERT_NE(n, 0u);
    const TypeCours& c = *cours.GetPointeurArticleExistant(n);
    EXPECT_EQ(c.Duree, lue.Base->ObjetRequis<TParametresTemps>()->PlacesParHeure());
    EXPECT_EQ(c.Etat, EnEchec);
}

namespace {

// The labels of the subjects of the base file at AChemin, by ident.
std::map<uint32_t, QString> MatieresConverties(const QString& AChemin) {
    Ref<IErreur> erreurs;
    test::TBaseDemoLue lue = test::LireBaseDemo(AChemin, erreurs);
    EXPECT_FALSE(erreurs) << (erreurs ? erreurs->GetMessage().toStdString() : std::string());
    std::map<uint32_t, QString> m;
    TXiMatiere& matieres = *lue.Base->ObjetRequis<TXiMatiere>();
    for (uint32_t n : matieres.ListeNumeros()) {
        const TypeMatiere& a = *matieres.GetPointeurArticleExistant(n);
        m[a.Ident] = a.Libelle;
    }
    return m;
}

}  // namespace

TEST(ConversionsApresLecture, ABaseOfNineFiveLosesItsSubjectsWithoutLabel) {
    test::TLancementServeur l(true);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    // The demo's subjects and one without label, as a base of 9.5 holding only them (the
    // subjects' form has not changed since).
    std::map<uint32_t, QString> attendues;
    uint32_t sansLibelle = 0;
    QByteArray ancien;
    {
        test::TBaseDemoLue lue = test::LireBaseDemo(l.Base);
        TXiMatiere& matieres = *lue.Base->ObjetRequis<TXiMatiere>();
        TypeMatiere m;
        matieres.InitialiserArticle(&m);
        m.Libelle = u"Sans libellé"_qs;
        const uint32_t n = matieres.AjouterArticle(m);
        ASSERT_NE(n, 0u);
        m = *matieres.GetPointeurArticleExistant(n);
        m.Libelle.clear();
        ASSERT_TRUE(matieres.ModifierArticleSansControle(n, m));
        sansLibelle = m.Ident;
        for (uint32_t k : matieres.ListeNumeros()) {
            const TypeMatiere& a = *matieres.GetPointeurArticleExistant(k);
            if (a.Ident != sansLibelle) attendues[a.Ident] = a.Libelle;
        }
        const QByteArray section = test::SectionBaseServie(test::ImageBaseLancement(lue), u"MATIERE"_qs);
        ASSERT_FALSE(section.isEmpty());
        ancien = test::BaseServieAncienne(l.Base, TypeVersion{9, 5, 0, 0}, {{u"MATIERE"_qs, section}});
    }
    ASSERT_GT(attendues.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(l.ServirBase(ancien));
    l.VerifierServieEtEnregistree(MatieresConverties, attendues);
    EXPECT_EQ(OctetsFichierConversion(l.Dossier.filePath(u"Demo_V_9_5_0.orv"_qs)), ancien);
}

}  // namespace orv
