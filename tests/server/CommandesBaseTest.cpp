// The base commands of the administration window over real base files: a new base with the
// chosen time grid, and an old base converted to a new grid then saved under a new name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Extensions.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "persistance/NetBase.h"
#include "server/ArchivageZip.h"
#include "server/ConversionApresLecture.h"
#include "server/GestionnaireFichierServeur.h"
#include "server/fenetre/DialoguesServeur.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/FichierUniversite.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "support/NetBaseFactice.h"
#include "support/VueModeleEssai.h"

using namespace orv;

namespace {

// The served base whose save-name question answers NomChoisi (empty: cancelled), as the
// window's dialog would.
class TNetBaseServeurNommee : public TSupNetBaseServeur {
public:
    using TSupNetBaseServeur::TSupNetBaseServeur;
    bool DemanderNomEnregistrement(const QString&, QString& ANomFichier, bool& ASupprimer) override {
        ANomFichier = NomChoisi;
        ASupprimer = false;
        return !NomChoisi.isEmpty();
    }
    static inline QString NomChoisi;
};

class TInstanciateurNomme : public TInstanciateurBaseServeur {
public:
    TInstanciateurNomme() : TInstanciateurBaseServeur(nullptr) {}
    void InstancierBase(int32_t ANumero, std::unique_ptr<TBaseXi>& ABaseXi,
                        std::unique_ptr<INetBaseListe>& ANetBase) override {
        std::unique_ptr<TBaseXiOV> baseXi = TBaseXi::Creer<TBaseXiOV>(ANumero, nullptr);
        auto netBase = std::make_unique<TNetBaseServeurNommee>(
            uintptr_t(ANumero), nullptr,
            Ref<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(this)), 0, baseXi.get());
        netBase->SetSuiviModifications(true);
        ABaseXi = std::move(baseXi);
        ANetBase = std::move(netBase);
    }
};

QByteArray Contenu(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

class CommandesBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dossier.isValid());
        test::DefinirInformationApplication(TypeVersion{10, 0, 5});
        Liste().SetInstanciateurBase(m_instanciateur.get());
        InstallerConversionApresLecture();
        TNetBaseServeurNommee::NomChoisi.clear();
        DefinirChoixFichierBase([this](const TDemandeFichierBase& ADemande, QString& ANom) {
            m_demandes.push_back(ADemande);
            ANom = m_reponse;
            return !m_reponse.isEmpty();
        });
        TGestionnaireFichierServeur::DefinirEditeurParametresCreation(
            [this](bool, TSupParametrageCreationBase& AParametres) {
                ++m_grillesDemandees;
                if (!m_grilleAcceptee) return false;
                AParametres.JoursOuvres = m_grille.JoursOuvres;
                AParametres.PlacesParHeure = m_grille.PlacesParHeure;
                AParametres.HeuresParJour = m_grille.HeuresParJour;
                return true;
            });
    }
    void TearDown() override {
        Liste().FreeNetBase(0);
        Liste().SetInstanciateurBase(nullptr);
        DefinirChoixFichierBase({});
        TGestionnaireFichierServeur::DefinirEditeurParametresCreation({});
        TSingletonDictionnaireExtensions::SupprimerExtension(IConversionApresLectureBase::IID);
    }
    static TListeNetBases& Liste() { return TSingletonListeNetBases::GetListeNetBases(); }
    static TBaseXiOV* Base() {
        TNetBase* n = NetBaseCouranteFichier();
        return n && n->EstChargee() ? dynamic_cast<TBaseXiOV*>(n->BaseXi()) : nullptr;
    }
    QString Chemin(const QString& ANom) const { return m_dossier.filePath(ANom); }

    QTemporaryDir m_dossier;
    Ref<TInstanciateurNomme> m_instanciateur{Creer<TInstanciateurNomme>()};
    std::vector<TDemandeFichierBase> m_demandes;
    QString m_reponse;  // the file the dialog answers; empty: cancelled
    TSupParametrageCreationBase m_grille{false};
    bool m_grilleAcceptee = true;
    int m_grillesDemandees = 0;
};

}  // namespace

TEST_F(CommandesBaseTest, ANewBaseIsCreatedWithTheChosenGridUnderTheNameGivenAndLoaded) {
    test::MessagesSimplesTemoin messages;
    m_grille.JoursOuvres = 62;  // Monday to Friday
    m_grille.PlacesParHeure = 4;
    m_grille.HeuresParJour = 8;
    m_reponse = Chemin(u"Nouvelle"_qs);  // no extension: ".orv" is added
    ASSERT_TRUE(NouvelleBase<TGestionnaireFichierServeur>(AppelantServeur()))
        << messages->Messages.join(u'\n').toStdString();
    ASSERT_EQ(m_demandes.size(), 1u);
    EXPECT_TRUE(m_demandes[0].Enregistrement);
    EXPECT_EQ(m_demandes[0].Titre, u"Enregistrer la nouvelle base sous"_qs);
    EXPECT_EQ(m_demandes[0].Filtre, u"Bases (*.orv)|*.orv"_qs);
    EXPECT_EQ(m_demandes[0].NomInitial, QString());
    const QString chemin = Chemin(u"Nouvelle.orv"_qs);
    ASSERT_NE(Base(), nullptr);
    EXPECT_EQ(NetBaseCouranteFichier()->GetChemin(), chemin);

    // The grid is the file's: read back, it is still the one chosen.
    ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), chemin)) << messages->Messages.join(u'\n').toStdString();
    const TParametresTemps* temps = Base()->Objet<TParametresTemps>();
    EXPECT_EQ(temps->HeuresParJour(), 8);
    EXPECT_EQ(temps->PlacesParJour(), 32);
    EXPECT_EQ(temps->JoursOuvres()->Valeur(), 62);

    // With that base open, the next new base starts from its grid.
    TSupParametrageCreationBase initial(false);
    InitialiserParametrageCreation(initial);
    EXPECT_EQ(initial.PlacesParHeure, 4);
    EXPECT_EQ(initial.HeuresParJour, 8);
    EXPECT_EQ(initial.JoursOuvres, 62);
}

TEST_F(CommandesBaseTest, AnExistingBaseIsReplacedOnlyWhenTheUserSaysSoAndStaysUnderItsAncienName) {
    const QString chemin = Chemin(u"Ecole.orv"_qs);
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancienne base");
    }
    m_reponse = chemin;
    {
        test::MessagesSimplesTemoin messages;
        messages->Reponse = MS_ReponseNon;
        EXPECT_FALSE(NouvelleBase<TGestionnaireFichierServeur>(AppelantServeur()));
        EXPECT_EQ(messages->Messages, QStringList{u"Cette base existe déjà, voulez-vous l'écraser ?"_qs});
        EXPECT_EQ(Contenu(chemin), "ancienne base");
        EXPECT_EQ(Base(), nullptr);
    }
    test::MessagesSimplesTemoin messages;
    messages->Reponse = MS_ReponseOui;
    ASSERT_TRUE(NouvelleBase<TGestionnaireFichierServeur>(AppelantServeur()))
        << messages->Messages.join(u'\n').toStdString();
    EXPECT_EQ(Contenu(Chemin(u"Ecole_ancien.orv"_qs)), "ancienne base");
    EXPECT_NE(Contenu(chemin), "ancienne base");
    EXPECT_NE(Base(), nullptr);
}

TEST_F(CommandesBaseTest, ARefusedGridOrACancelledNameCreatesNothing) {
    test::MessagesSimplesTemoin messages;
    m_reponse = Chemin(u"Rien.orv"_qs);
    m_grilleAcceptee = false;
    EXPECT_FALSE(NouvelleBase<TGestionnaireFichierServeur>(AppelantServeur()));
    EXPECT_TRUE(m_demandes.empty());  // the name is asked after the grid
    m_grilleAcceptee = true;
    m_reponse.clear();
    EXPECT_FALSE(NouvelleBase<TGestionnaireFichierServeur>(AppelantServeur()));
    EXPECT_FALSE(QFile::exists(Chemin(u"Rien.orv"_qs)));
    EXPECT_EQ(Base(), nullptr);
    EXPECT_TRUE(messages->Messages.isEmpty());
    // A base that cannot be written is said, and leaves no empty base under number 0.
    m_reponse = Chemin(u"absent/Rien.orv"_qs);
    EXPECT_FALSE(NouvelleBase<TGestionnaireFichierServeur>(AppelantServeur()));
    EXPECT_EQ(messages->Titres, QStringList{u"Création base impossible"_qs});
    EXPECT_FALSE(Liste().NetBaseAssignee(0));
}

namespace {

struct CoursPlace {
    uint32_t Ident = 0;
    int32_t Place = 0;
    int32_t Duree = 0;
};

// A placed course that is not a parent, from the base loaded.
CoursPlace UnCoursPlace(TBaseXiOV& ABase) {
    TXiCours& cours = *ABase.Objet<TXiCours>();
    for (uint32_t n : cours.ListeNumeros()) {
        const TypeCours* c = cours.GetPointeurArticleExistant(n);
        if ((c->Etat == Pose || c->Etat == TjsPose || c->Etat == Impose) && c->Duree > 0 &&
            c->ParenteCours != TypeParenteCours::CoursPere)
            return {c->Ident, c->Place, c->Duree};
    }
    return {};
}

}  // namespace

TEST_F(CommandesBaseTest, AConvertedBaseIsSavedUnderItsNewNameWithItsCoursesInTheNewGrid) {
    test::TFichierUniversite fichier(test::TDescriptionPlanning::Minuscule());
    ASSERT_TRUE(fichier.Erreur.isEmpty()) << fichier.Erreur.toStdString();
    test::MessagesSimplesTemoin messages;
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), fichier.Chemin))
        << messages->Messages.join(u'\n').toStdString();
    const TGrilleHoraire ancienne = TGrilleHoraire::DepuisParametres(*Base()->Objet<TParametresTemps>());
    const int32_t heures = Base()->Objet<TParametresTemps>()->HeuresParJour();
    const CoursPlace avant = UnCoursPlace(*Base());
    ASSERT_NE(avant.Ident, 0u);
    ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    const QByteArray original = Contenu(fichier.Chemin);

    // Twice the places per hour over the same hours, Sunday added to the working days.
    m_grille.PlacesParHeure = ancienne.PlacesParHeure * 2;
    m_grille.HeuresParJour = heures;
    m_grille.JoursOuvres = uint8_t(ancienne.JoursOuvres | (1u << 7));
    m_reponse = fichier.Chemin;
    const QString convertie = Chemin(u"Convertie.orv"_qs);
    TNetBaseServeurNommee::NomChoisi = convertie;
    ASSERT_TRUE(ConvertirUneBase<TGestionnaireFichierServeur>(AppelantServeur()))
        << messages->Messages.join(u'\n').toStdString();
    ASSERT_EQ(m_demandes.size(), 1u);
    EXPECT_FALSE(m_demandes[0].Enregistrement);
    EXPECT_EQ(m_grillesDemandees, 1);
    EXPECT_EQ(NetBaseCouranteFichier()->GetChemin(), convertie);
    EXPECT_FALSE(NetBaseCouranteFichier()->Option(onb_ConversionGrilleHoraire));
    EXPECT_EQ(Contenu(fichier.Chemin), original);  // the old base is left as it was

    ASSERT_TRUE(FermerBaseCourante(AppelantServeur()));
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), convertie)) << messages->Messages.join(u'\n').toStdString();
    const TGrilleHoraire nouvelle = TGrilleHoraire::DepuisParametres(*Base()->Objet<TParametresTemps>());
    EXPECT_EQ(nouvelle.PlacesParJour, ancienne.PlacesParJour * 2);
    EXPECT_EQ(nouvelle.PlacesParHeure, ancienne.PlacesParHeure * 2);
    EXPECT_EQ(nouvelle.JoursOuvres, m_grille.JoursOuvres);
    TXiCours& cours = *Base()->Objet<TXiCours>();
    const TypeCours* apres =
        cours.GetPointeurArticle(cours.NumeroParIdent(avant.Ident), TModeArticleAbsent::Nul);
    ASSERT_NE(apres, nullptr);
    int32_t placeAttendue = 0;
    ASSERT_TRUE(ConvertirPlaceGrille(avant.Place, avant.Duree * 2, ancienne, nouvelle, placeAttendue));
    EXPECT_EQ(apres->Duree, avant.Duree * 2);
    EXPECT_EQ(apres->Place, placeAttendue);
    EXPECT_NE(apres->Etat, EnEchec);
}

TEST_F(CommandesBaseTest, AConversionNotSavedClosesTheBaseAndLeavesTheOldFile) {
    test::TFichierUniversite fichier(test::TDescriptionPlanning::Minuscule());
    ASSERT_TRUE(fichier.Erreur.isEmpty()) << fichier.Erreur.toStdString();
    const QByteArray original = Contenu(fichier.Chemin);
    test::MessagesSimplesTemoin messages;
    m_reponse = fichier.Chemin;
    // Even where a changed base is saved unasked, the converted one never goes over the
    // file it was read from.
    TCmdLine::DefinirParametres({u"orvelane-serveur"_qs, u"-autosavebase"_qs});
    EXPECT_FALSE(ConvertirUneBase<TGestionnaireFichierServeur>(AppelantServeur()));
    TCmdLine::DefinirParametres({});
    EXPECT_FALSE(QFile::exists(CheminSansExtension(fichier.Chemin) + u"_ancien.orv"_qs));
    EXPECT_EQ(Base(), nullptr);
    EXPECT_FALSE(Liste().NetBaseAssignee(0));
    EXPECT_EQ(Contenu(fichier.Chemin), original);
    // A refused grid opens nothing.
    m_grilleAcceptee = false;
    EXPECT_FALSE(ConvertirUneBase<TGestionnaireFichierServeur>(AppelantServeur()));
    EXPECT_FALSE(Liste().NetBaseAssignee(0));
}

namespace {

// The window's dialogs, the kit's own, answer the base commands' questions: the save dialog with its
// title, its filter and its folder, the name given without extension taking ".orv".
void DialogueDuKit() {
    static int argc = 1;
    static char nom[] = "test";
    static char* argv[] = {nom, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    QTemporaryDir dossier;
    QString titre, filtres, repertoire;
    test::ActionSurModale action([&](QWidget* AModale) {
        auto* d = qobject_cast<QFileDialog*>(AModale);
        if (!d) return;
        titre = d->windowTitle();
        filtres = d->nameFilters().join(u'|');
        repertoire = d->directory().absolutePath();
        d->selectFile(dossier.filePath(u"Nouvelle"_qs));
        QMetaObject::invokeMethod(d, "accept");  // as the dialog's own button does
    });
    InstallerChoixFichiersFenetre();  // the process ends with this test
    TDemandeFichierBase demande;
    demande.Enregistrement = true;
    demande.Titre = u"Enregistrer la nouvelle base sous"_qs;
    demande.Filtre = u"Bases (*.orv)|*.orv"_qs;
    demande.Extension = u"orv"_qs;
    demande.RepertoireInitial = dossier.path();
    QString choisi;
    const bool ok = ChoisirFichierBase(demande, choisi);
    const bool bon = ok && titre == demande.Titre && filtres.startsWith(u"Bases (*.orv)"_qs) &&
                     repertoire == QDir(dossier.path()).absolutePath() &&
                     choisi == dossier.filePath(u"Nouvelle.orv"_qs);
    if (!bon)
        std::fprintf(stderr, "%d \"%s\" \"%s\" \"%s\" \"%s\"\n", int(ok), qPrintable(titre),
                     qPrintable(filtres), qPrintable(repertoire), qPrintable(choisi));
    std::fflush(stderr);
    std::_Exit(bon ? 0 : 1);  // the application is left to the process's end
}

}  // namespace

TEST(CommandesBaseDialogues, TheKitsSaveDialogAsksTheNameWithTheCommandsTitleAndFilter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DialogueDuKit(), ::testing::ExitedWithCode(0), "");
}

// Without the window nobody chooses a file: the base commands and the archive's stop there,
// cancelled, and the model's view says which choice was left unanswered.
TEST(CommandesBaseSansFenetre, NobodyChoosesAFileAndTheCommandStops) {
    Ref<TVueModeleEssai> vue(Creer<TVueModeleEssai>());
    InstallerVueModele(vue);
    TDemandeFichierBase demande;
    demande.Titre = u"Ouvrir une base"_qs;
    demande.NomInitial = u"Ecole.orv"_qs;
    QString choisi;
    EXPECT_FALSE(ChoisirFichierBase(demande, choisi));
    EXPECT_EQ(choisi, u"Ecole.orv"_qs);
    QString base;
    EXPECT_FALSE(TModuleZip::ArchiverOuRecupererBase(true, base, AppelantServeur()));
    EXPECT_FALSE(TModuleZip::ArchiverOuRecupererBase(false, base, AppelantServeur()));
    EXPECT_TRUE(base.isEmpty());
    const QString sans = u"Aucun fichier choisi : personne n'est là pour le choisir."_qs;
    EXPECT_EQ(vue->Messages,
              (QStringList{u"Ouvrir une base | "_qs + sans, u"Choix de la base à archiver | "_qs + sans,
                           u"Choix d'une archive à récupérer | "_qs + sans}));
    InstallerVueModele(nullptr);
}
