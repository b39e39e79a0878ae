// Duplicating the planning in service against the controller's stand-in: the new profile,
// its port, the copied base file associated with it and the copied assignments.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"
#include "peers/controller/ControleurEssai.h"
#include "persistance/NetBase.h"
#include "server/DuplicationPlanning.h"
#include "server/GestionnaireFichier.h"
#include "support/BaseServieVide.h"
#include "support/VueModeleEssai.h"

using namespace orv;

namespace {

using TPaires = std::set<std::pair<uint32_t, uint32_t>>;  // (user, group)

// Fixture that duplicates the controller's test profile with the confirmation window replaced by a
// lambda. The lambda records what the window would have shown and answers with m_choix and m_oui,
// so a test sets those two before calling Dupliquer and reads m_texte, m_enMemeTemps, m_baseActive
// and m_propose after it.
class DuplicationPlanningTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dossier.isValid());
        m_base.Creer();
        // AChoix goes both ways: it arrives holding the boxes proposed and leaves holding the
        // user's choice. The proposal must therefore be saved in m_propose before m_choix
        // overwrites it.
        DefinirConfirmationDuplication([this](const QString& ATexte, const QString& AEnMemeTemps,
                                              bool ABaseActive, TChoixDuplication& AChoix) {
            m_texte = ATexte;
            m_enMemeTemps = AEnMemeTemps;
            m_baseActive = ABaseActive;
            m_propose = AChoix;
            AChoix = m_choix;
            return m_oui;
        });
    }
    // The installed lambda captures this fixture, so it has to be withdrawn before the fixture is
    // destroyed; a later duplication would otherwise call into a dead object.
    void TearDown() override { DefinirConfirmationDuplication({}); }

    TBaseXiUtilisateurs& Utilisateurs() const { return m_controleur.Base(); }
    // An unknown number fails the expectation but still returns a default record, so the calling
    // test carries on with empty fields.
    TypeProfilServeur Profil(uint32_t ANumero) const {
        TypeProfilServeur p;
        EXPECT_TRUE(Utilisateurs().ProfilsServeur()->EssayerLireArticle(ANumero, &p));
        return p;
    }
    // Reduces a profile's assignments to a set of user and group pairs. The record numbers and the
    // profile number differ between a planning and its duplicate, so leaving them out lets the two
    // be compared directly.
    TPaires Affectations(uint32_t AProfil) const {
        TPaires r;
        TXiAffectationUtilisateur& t = *Utilisateurs().Affectations();
        TypeAffectationUtilisateur a;
        for (uint32_t n : t.ListeNumeros())
            if (t.EssayerLireArticle(n, &a) && a.NumeroProfilServeur == AProfil)
                r.insert({a.NumeroUtilisateur, a.NumeroGroupeUtilisateurs});
        return r;
    }
    uint32_t Dupliquer(TNetBase* ABase) {
        return DupliquerPlanning(m_controleur.IdentProfilEssai, Utilisateurs(), ABase, AppelantServeur(), 0,
                                 {}, &m_controleur.ServicesBase());
    }

    QTemporaryDir m_dossier;
    test::TControleurEssai m_controleur{m_dossier.path()};
    test::TBaseServieVide m_base;
    TChoixDuplication m_choix{true, true};
    bool m_oui = true;
    QString m_texte, m_enMemeTemps;
    bool m_baseActive = false;
    TChoixDuplication m_propose;
};

}  // namespace

TEST_F(DuplicationPlanningTest, MakesANewProfileOnTheNextPortWithACopyOfTheBaseAndTheSameUsers) {
    const uint32_t autre = m_controleur.AjouterUtilisateur(u"AUTRE"_qs, u"mdp"_qs);
    ASSERT_NE(autre, 0u);
    const TypeProfilServeur source = Profil(m_controleur.ProfilEssai);
    const TPaires affectationsSource = Affectations(m_controleur.ProfilEssai);
    // With the added user the source profile must hold two assignments, so the later comparison
    // covers more than a single copied row.
    ASSERT_EQ(affectationsSource.size(), 2u);
    // The expected port is computed before duplicating, because the new profile then takes it and
    // the same call would give another answer.
    const int32_t portAttendu = PortTcpLibre(*Utilisateurs().ProfilsServeur(), 49500);

    const uint32_t nouveau = Dupliquer(m_base.Net());
    ASSERT_NE(nouveau, 0u);
    EXPECT_EQ(
        m_texte,
        u"La duplication du planning consiste à créer un nouveau planning à partir du planning ouvert.\r\n"
        u"Confirmez-vous la duplication ?"_qs);
    EXPECT_EQ(m_enMemeTemps, u"Vous pouvez en même temps :"_qs);
    EXPECT_TRUE(m_baseActive);
    EXPECT_TRUE(m_propose.Utilisateurs);
    EXPECT_TRUE(m_propose.Base);

    const TypeProfilServeur p = Profil(nouveau);
    EXPECT_EQ(p.Nom, source.Nom + u" - Copie"_qs);
    EXPECT_EQ(p.PortTcpEcoute, QString::number(portAttendu));
    const QString copie = m_base.Dossier.filePath(u"Planning - Copie.orv"_qs);
    EXPECT_EQ(p.BaseAssociee, copie);
    EXPECT_TRUE(QFile::exists(copie));
    EXPECT_EQ(m_base.Net()->GetChemin(),
              m_base.Dossier.filePath(u"Planning.orv"_qs));  // the base stays on its file
    // The duplicate gets the same pairs and the source keeps its own: the assignments are copied,
    // not moved.
    EXPECT_EQ(Affectations(nouveau), affectationsSource);
    EXPECT_EQ(Affectations(m_controleur.ProfilEssai), affectationsSource);

    // Again: the next free names, the next port.
    const uint32_t second = Dupliquer(m_base.Net());
    ASSERT_NE(second, 0u);
    EXPECT_EQ(Profil(second).Nom, source.Nom + u" - Copie  (2)"_qs);
    // The first copy now holds portAttendu, so the search moves on by one: had the first copy
    // received 49500, this one would listen on 49501.
    EXPECT_EQ(Profil(second).PortTcpEcoute, QString::number(portAttendu + 1));
    EXPECT_EQ(Profil(second).BaseAssociee, m_base.Dossier.filePath(u"Planning - Copie  (2).orv"_qs));
}

// Without the window's confirmation the model's view is asked the bare question: nobody in
// front of it answers no and nothing is duplicated; a yes duplicates the planning with its
// users and, having a file, its base.
TEST_F(DuplicationPlanningTest, WithoutTheWindowTheViewIsAskedAndNobodyMeansNo) {
    // Removes the lambda set by SetUp, which would otherwise answer before the view is consulted.
    DefinirConfirmationDuplication({});
    Ref<test::TVueModeleEssai> vue(Creer<test::TVueModeleEssai>());
    InstallerVueModele(vue);
    const int32_t profils = Utilisateurs().ProfilsServeur()->NombreArticles();
    EXPECT_EQ(Dupliquer(m_base.Net()), 0u);
    EXPECT_EQ(Utilisateurs().ProfilsServeur()->NombreArticles(), profils);
    ASSERT_EQ(vue->Questions.size(), 1);
    EXPECT_TRUE(vue->Questions[0].endsWith(u"Confirmez-vous la duplication ?"_qs))
        << vue->Questions[0].toStdString();
    // The same call now gets a yes. No boxes can be ticked in a bare question, so the users and
    // the base file are both expected in the copy.
    vue->Reponse = TypeReponseVue::Oui;
    const uint32_t nouveau = Dupliquer(m_base.Net());
    ASSERT_NE(nouveau, 0u);
    EXPECT_FALSE(Affectations(nouveau).empty());
    EXPECT_TRUE(QFile::exists(m_base.Dossier.filePath(u"Planning - Copie.orv"_qs)));
    InstallerVueModele(nullptr);
}

TEST_F(DuplicationPlanningTest, TheUnchosenPartsAreLeftAndNoMeansNothing) {
    const int32_t profils = Utilisateurs().ProfilsServeur()->NombreArticles();
    // A no given in the window leaves the profile count unchanged, although m_choix still asks for
    // both parts.
    m_oui = false;
    EXPECT_EQ(Dupliquer(m_base.Net()), 0u);
    EXPECT_EQ(Utilisateurs().ProfilsServeur()->NombreArticles(), profils);

    m_oui = true;
    // Confirmed with both boxes cleared: a profile is created, but it has no associated file and
    // no assignments. The file check holds because the refused attempt above copied nothing
    // either.
    m_choix = {false, false};
    const uint32_t nouveau = Dupliquer(m_base.Net());
    ASSERT_NE(nouveau, 0u);
    EXPECT_TRUE(Profil(nouveau).BaseAssociee.isEmpty());
    EXPECT_FALSE(QFile::exists(m_base.Dossier.filePath(u"Planning - Copie.orv"_qs)));
    EXPECT_TRUE(Affectations(nouveau).empty());

    // Without a base the base's box is offered unchecked and off, and nothing is copied.
    m_choix = {true, true};
    // The answer still asks for the base, but with a null base there is nothing to copy, so the
    // new profile's associated file stays empty.
    const uint32_t sansBase = Dupliquer(nullptr);
    ASSERT_NE(sansBase, 0u);
    EXPECT_FALSE(m_baseActive);
    EXPECT_FALSE(m_propose.Base);
    EXPECT_TRUE(Profil(sansBase).BaseAssociee.isEmpty());

    // An unknown planning duplicates nothing and asks nothing.
    m_texte.clear();
    // The lambda writes m_texte each time it is asked, so the text cleared just above stays empty
    // only if no question was put.
    EXPECT_EQ(DupliquerPlanning(987654, Utilisateurs(), m_base.Net(), AppelantServeur(), 0, {},
                                &m_controleur.ServicesBase()),
              0u);
    EXPECT_TRUE(m_texte.isEmpty());
}

// The name is found by looking at the disk: the function creates nothing, so the second name
// appears only after a file has really been put under the first. The source file itself need not
// exist.
TEST(DuplicationPlanningNoms, CopyNamesSkipThoseTaken) {
    QTemporaryDir dossier;
    const QString base = dossier.filePath(u"Ecole.orv"_qs);
    EXPECT_EQ(NomFichierCopieBase(base), dossier.filePath(u"Ecole - Copie.orv"_qs));
    QFile f(dossier.filePath(u"Ecole - Copie.orv"_qs));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(NomFichierCopieBase(base), dossier.filePath(u"Ecole - Copie  (2).orv"_qs));
}
