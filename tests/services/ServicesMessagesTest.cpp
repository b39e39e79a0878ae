// The letter and SMS services on a served base made empty in a temporary folder: the rows
// a new base is given through them, templates and their documents, the logs of what was
// sent and what a person's deletion leaves in them.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <map>

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Messages.h"
#include "model/planning/MessagesEnvoyes.h"
#include "model/planning/Ressource.h"
#include "services/frame/ResultatOperationTableau.h"
#include "support/BaseServieVide.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/ContexteCourriers.h"
#include "support/PlanningServicesCours.h"
#include "support/SystemeFichiersPasAPas.h"

namespace orv {
namespace {

// Every file under the folder (its path inside it), with its bytes.
std::map<std::string, std::string> Arborescence(const QString& ADossier) {
    std::map<std::string, std::string> fichiers;
    for (QDirIterator i(ADossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); i.hasNext();) {
        QFile f(i.next());
        fichiers[f.fileName().mid(ADossier.size()).toStdString()] =
            f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<illisible>";
    }
    return fichiers;
}

using GIM = TypeGenreIndividuMessage;
using test::MessageRefus;
constexpr auto cContinuer = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

class ServicesMessagesTest : public testing::Test {
protected:
    void SetUp() override {
        Courriers.CreerCourriers();
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        Modeles = B.Service<IServiceLettreType>();
        Lettres = B.Service<IServiceLettreEnvoyee>();
        ModelesSMS = B.Service<IServiceSMSType>();
        SMS = B.Service<IServiceSMSEnvoye>();
    }
    static Possede<TFluxSerialisable> Flux(const QByteArray& AOctets) {
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        return flux;
    }
    // The bytes of the external file n on disk.
    QByteArray Document(uint32_t AFichier) {
        QFile f(B.Table<TXiFichierExterne>().CheminComplet(AFichier));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    uint32_t NouveauModele(const QString& ANom) {
        TNumero<TXiLettreType> n;
        // Labels are unique by recipient kind: the file name serves as one.
        Modeles->Creer(ANom, Flux("modele").get(), TypeOrigineCreationLettreType::OCLT_Utilisateur, ANom,
                       TypeCategorieMessage::CM_Divers, 46000, GIM::GIM_Enseignant, GIM::GIM_Enseignant, {},
                       n);
        return n;
    }
    uint32_t Professeur(const QString& ANom) {
        TypeRessource r;
        B.Table<TXiRessource>().InitialiserArticle(&r);
        r.Nom = ANom;
        r.Genre = TypeGenreRessource::Professeur;
        return B.Table<TXiRessource>().AjouterArticle(r);
    }
    uint32_t Lettre(const QString& ANomFichier, TDateTime ADate, uint32_t AModele, uint32_t AProfesseur = 0) {
        TNumero<TXiLettreEnvoyee> n;
        Lettres->Creer(ANomFichier, Flux("lettre").get(), GIM::GIM_Enseignant, u"DUPONT"_qs, AProfesseur,
                       GIM::GIM_Enseignant, u"DUPONT"_qs, {}, AProfesseur, TypeCategorieMessage::CM_Divers,
                       ADate, u"Modele"_qs, AModele, 0, {}, n);
        return n;
    }
    uint32_t Sms(uint32_t AModele, uint32_t AProfesseur) {
        TNumero<TXiSMSEnvoye> n;
        SMS->Creer(u"id1"_qs, 46000, GIM::GIM_Enseignant, u"DUPONT"_qs, {}, AProfesseur, GIM::GIM_Enseignant,
                   u"DUPONT"_qs, u"0600000000"_qs, AProfesseur, u"Bonne rentrée"_qs, AModele, u"Bonjour"_qs,
                   n);
        return n;
    }

    test::TContexteCourriers Courriers;
    test::TBaseServieVide B;
    Ref<IServiceLettreType> Modeles;
    Ref<IServiceLettreEnvoyee> Lettres;
    Ref<IServiceSMSType> ModelesSMS;
    Ref<IServiceSMSEnvoye> SMS;
};

TEST_F(ServicesMessagesTest, ANewBaseGetsItsPrincipalHeaderTemplatesAndSmsThroughTheServices) {
    auto& entetes = B.Table<TXiEntete>();
    ASSERT_NE(entetes.NumeroEntetePrincipale(), 0u);
    EXPECT_EQ(entetes.GetPointeurArticleExistant(entetes.NumeroEntetePrincipale())->OrigineCreation,
              TypeOrigineCreationEntete::OCE_Pre_Principal);
    // The nine predefined templates, protected, each document stored as a file of kind 2.
    auto& modeles = B.Table<TXiLettreType>();
    ASSERT_EQ(modeles.NombreArticles(), 9);
    for (const uint32_t n : modeles.ListeNumeros()) {
        const TypeLettreTypeCP& l = *modeles.GetPointeurArticleExistant(n);
        EXPECT_TRUE(modeles.EstProtegee(n)) << l.Libelle.toStdString();
        EXPECT_TRUE(l.FichierPresent);
        EXPECT_TRUE(Document(l.NumeroFichierExterne).startsWith("\x01\x02")) << l.Libelle.toStdString();
    }
    const uint32_t premier = modeles.ChercherParLibelle(u"Mot de passe"_qs, GIM::GIM_Enseignant);
    ASSERT_NE(premier, 0u);
    EXPECT_EQ(Document(modeles.GetPointeurArticleExistant(premier)->NumeroFichierExterne),
              QByteArray("\x01\x02"
                         "ENS_MOTDEPASSE.COU"));
    auto& sms = B.Table<TXiSMSType>();
    ASSERT_EQ(sms.NombreArticles(), 1);
    const TypeSMSTypeCP& rentree = *sms.GetPointeurArticleExistant(sms.ListeNumeros().front());
    EXPECT_EQ(rentree.Libelle, u"Bonne rentrée"_qs);
    EXPECT_EQ(rentree.Texte, u"«CivNomEns. »\r\nJe vous souhaite une bonne rentrée ! "_qs);
    EXPECT_TRUE(rentree.ProduitsUtilisateurs.Contient(int64_t(TypeProduitMessage::PKX_OV)));
}

TEST_F(ServicesMessagesTest, AClientFileNameKeepsItsLastPartAndAnUnsafeOneIsRefused) {
    const uint32_t n = NouveauModele(u"C:\\Documents\\convocation.doc"_qs);
    const uint32_t fichier = B.Table<TXiLettreType>().GetPointeurArticleExistant(n)->NumeroFichierExterne;
    EXPECT_EQ(B.Table<TXiFichierExterne>().NomFichierPhysique(fichier), u"convocation.doc"_qs);
    EXPECT_EQ(Document(fichier), QByteArray("modele"));
    // Renaming to a name with an extension names the template after it.
    Modeles->ModifierNomFichier(n, u"../x.doc"_qs);
    EXPECT_EQ(B.Table<TXiLettreType>().GetPointeurArticleExistant(n)->Libelle, u"x"_qs);
    EXPECT_EQ(B.Table<TXiFichierExterne>().NomFichierPhysique(fichier), u"x.doc"_qs);
    EXPECT_EQ(Document(fichier), QByteArray("modele"));
    const int fichiers = B.Table<TXiFichierExterne>().NombreArticles();
    for (const QString& nom : {u""_qs, u"dossier/.."_qs, u"a\u0001b.doc"_qs, QString(u"nul\0.doc"_qs)}) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_EQ(MessageRefus([&] { NouveauModele(nom); }), u"Contexte d'appel incorrect"_qs);
        EXPECT_EQ(MessageRefus([&] { Modeles->ModifierNomFichier(n, nom); }),
                  u"Contexte d'appel incorrect"_qs);
    }
    EXPECT_EQ(B.Table<TXiFichierExterne>().NombreArticles(), fichiers);
    EXPECT_EQ(B.Table<TXiLettreType>().GetPointeurArticleExistant(n)->Libelle, u"x"_qs);
}

// Two templates given the same file name each keep a stored file of their own: editing,
// renaming or deleting one leaves the other's document as it was.
TEST_F(ServicesMessagesTest, TemplatesOfTheSameFileNameEachKeepTheirOwnFile) {
    const auto creer = [&](const QString& ALibelle, const QByteArray& AContenu) {
        TNumero<TXiLettreType> n;
        Modeles->Creer(u"convocation.doc"_qs, Flux(AContenu).get(),
                       TypeOrigineCreationLettreType::OCLT_Utilisateur, ALibelle,
                       TypeCategorieMessage::CM_Divers, 46000, GIM::GIM_Enseignant, GIM::GIM_Enseignant, {},
                       n);
        return n;
    };
    const uint32_t a = creer(u"Convocation A"_qs, "premier"), b = creer(u"Convocation B"_qs, "second");
    auto& modeles = B.Table<TXiLettreType>();
    auto& fichiers = B.Table<TXiFichierExterne>();
    const auto fichier = [&](uint32_t n) {
        return modeles.GetPointeurArticleExistant(n)->NumeroFichierExterne;
    };
    ASSERT_NE(fichier(a), fichier(b));
    EXPECT_NE(fichiers.CheminComplet(fichier(a)), fichiers.CheminComplet(fichier(b)));
    // The name a person sees, and the original looked for, stay the file name.
    EXPECT_EQ(fichiers.NomFichierPhysique(fichier(b)), u"convocation.doc"_qs);
    EXPECT_EQ(Document(fichier(a)), QByteArray("premier"));
    EXPECT_EQ(Document(fichier(b)), QByteArray("second"));

    Modeles->ModifierStreamFichier(b, Flux("second modifié").get(), false);
    EXPECT_EQ(Document(fichier(a)), QByteArray("premier"));
    EXPECT_EQ(Document(fichier(b)), QByteArray("second modifié"));
    // A third, renamed to the first's name, takes a file of its own as well.
    const uint32_t c = NouveauModele(u"autre.doc"_qs);
    Modeles->ModifierNomFichier(c, u"convocation.doc"_qs);
    EXPECT_EQ(fichiers.NomFichierPhysique(fichier(c)), u"convocation.doc"_qs);
    EXPECT_EQ(Document(fichier(a)), QByteArray("premier"));
    EXPECT_EQ(Document(fichier(c)), QByteArray("modele"));
    Modeles->Supprimer(a);
    EXPECT_EQ(Document(fichier(b)), QByteArray("second modifié"));
    EXPECT_EQ(Document(fichier(c)), QByteArray("modele"));
}

TEST_F(ServicesMessagesTest, ADeletedTemplateLeavesWhatNamedItWithNumberZeroAndThePredefinedOnesStay) {
    auto& modeles = B.Table<TXiLettreType>();
    const uint32_t n = NouveauModele(u"suivi.doc"_qs);
    const uint32_t precedent = NouveauModele(u"relance.doc"_qs);
    Modeles->ModifierIdentLettreTypeSuivante(precedent, modeles.IdentParNumero(n));
    const uint32_t lettre = Lettre(u"envoi.doc"_qs, 46000, n);
    const uint32_t fichier = modeles.GetPointeurArticleExistant(n)->NumeroFichierExterne;
    const QString chemin = B.Table<TXiFichierExterne>().CheminComplet(fichier);
    Modeles->Supprimer(n);
    EXPECT_FALSE(modeles.ArticleExiste(n));
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_EQ(modeles.GetPointeurArticleExistant(precedent)->IdentLettreTypeSuivante, 0u);
    const TypeLettreEnvoyeeCP& envoyee = *B.Table<TXiLettreEnvoyee>().GetPointeurArticleExistant(lettre);
    EXPECT_EQ(envoyee.NumeroLettreType, 0u);
    EXPECT_EQ(envoyee.LibelleLettreType, u"Modele"_qs);
    // Every template but the nine predefined ones.
    Modeles->SupprimerToutes(cContinuer);
    EXPECT_EQ(modeles.NombreArticles(), 9);
}

TEST_F(ServicesMessagesTest, LettersBeforeTheDateGoAndWithTheModeOffTheirDocumentStays) {
    auto& lettres = B.Table<TXiLettreEnvoyee>();
    const uint32_t ancienne = Lettre(u"a.doc"_qs, 45000, 0);
    const uint32_t limite = Lettre(u"b.doc"_qs, 45100, 0);
    const QString cheminAncienne = B.Table<TXiFichierExterne>().CheminComplet(
        lettres.GetPointeurArticleExistant(ancienne)->NumeroFichierExterne);
    bool precedent = false;
    Lettres->ChangeModeSuppressionFichierExterne(false, precedent);
    EXPECT_TRUE(precedent);
    Lettres->SupprimerToutesAvant(45100, cContinuer);
    EXPECT_FALSE(lettres.ArticleExiste(ancienne));
    EXPECT_TRUE(lettres.ArticleExiste(limite));
    EXPECT_TRUE(QFile::exists(cheminAncienne));
    Lettres->ChangeModeSuppressionFichierExterne(true, precedent);
    const QString cheminLimite = B.Table<TXiFichierExterne>().CheminComplet(
        lettres.GetPointeurArticleExistant(limite)->NumeroFichierExterne);
    Lettres->Supprimer(limite);
    EXPECT_FALSE(QFile::exists(cheminLimite));
}

TEST_F(ServicesMessagesTest, ADeletedTeacherKeepsTheNamesOfItsLettersAndSmsWithNumberZero) {
    const uint32_t prof = Professeur(u"DUPONT"_qs);
    const uint32_t autre = Professeur(u"MARTIN"_qs);
    const uint32_t lettre = Lettre(u"a.doc"_qs, 45000, 0, prof);
    const uint32_t lettreAutre = Lettre(u"b.doc"_qs, 45000, 0, autre);
    const uint32_t sms = Sms(0, prof);
    B.Service<IServiceRessource>()->Supprimer(prof);
    ASSERT_FALSE(B.Table<TXiRessource>().ArticleExiste(prof));
    const TypeLettreEnvoyeeCP& l = *B.Table<TXiLettreEnvoyee>().GetPointeurArticleExistant(lettre);
    EXPECT_EQ(l.NumeroDestinataire, 0u);
    EXPECT_EQ(l.NumeroCible, 0u);
    EXPECT_EQ(l.NomDestinataire, u"DUPONT"_qs);
    EXPECT_EQ(B.Table<TXiLettreEnvoyee>().GetPointeurArticleExistant(lettreAutre)->NumeroCible, autre);
    const TypeSMSEnvoyeCP& s = *B.Table<TXiSMSEnvoye>().GetPointeurArticleExistant(sms);
    EXPECT_EQ(s.NumeroDestinataire, 0u);
    EXPECT_EQ(s.NumeroCible, 0u);
    EXPECT_EQ(s.NomCible, u"DUPONT"_qs);
    EXPECT_EQ(s.TelDestinataire, u"0600000000"_qs);
}

TEST_F(ServicesMessagesTest, AProtectedSmsTemplateTakesANewTextOnlyAndItsDeletionLeavesTheLogWithZero) {
    auto& modeles = B.Table<TXiSMSType>();
    const uint32_t rentree = modeles.ListeNumeros().front();
    modeles.ProtegerSMSType(rentree);
    ModelesSMS->ModifierTexte(rentree, u"Bienvenue"_qs);
    EXPECT_EQ(modeles.GetPointeurArticleExistant(rentree)->Texte, u"Bienvenue"_qs);
    const QString refus = u"Le traitement n'est pas autorisé sur un article par défaut"_qs;
    EXPECT_EQ(MessageRefus([&] { ModelesSMS->ModifierLibelle(rentree, u"x"_qs); }), refus);
    EXPECT_EQ(MessageRefus([&] { ModelesSMS->Supprimer(rentree); }), refus);

    TNumero<TXiSMSType> n;
    ModelesSMS->Creer(TypeOrigineCreationSMSType::OCSMST_Utilisateur, GIM::GIM_Enseignant,
                      TypeCategorieMessage::CM_Divers, u"Rappel"_qs, u"N'oubliez pas"_qs, {}, n);
    const uint32_t envoye = Sms(n, 0);
    ModelesSMS->Supprimer(n);
    EXPECT_FALSE(modeles.ArticleExiste(n));
    const TypeSMSEnvoyeCP& s = *B.Table<TXiSMSEnvoye>().GetPointeurArticleExistant(envoye);
    EXPECT_EQ(s.NumeroSMSType, 0u);
    EXPECT_EQ(s.LibelleSMSType, u"Bonne rentrée"_qs);
    // No phone number, no SMS; an empty log gives no result unless success is asked for.
    TNumero<TXiSMSEnvoye> sans;
    EXPECT_EQ(MessageRefus([&] {
                  SMS->Creer({}, 46000, GIM::GIM_Enseignant, {}, {}, 0, GIM::GIM_Enseignant, {}, {}, 0, {}, 0,
                             {}, sans);
              }),
              u"Contexte d'appel incorrect"_qs);
    SMS->SupprimerTous(cContinuer);
    EXPECT_FALSE(SMS->SupprimerTous(cContinuer));
    EXPECT_TRUE(SMS->SupprimerTous(TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces));
}

TEST_F(ServicesMessagesTest, AConsultantChangesNoTemplateNorLog) {
    const uint32_t lettre = Lettre(u"a.doc"_qs, 45000, 0);
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.ConnecterConsultation(&B.Base());
    const QString refus = u"Droits insuffisants"_qs;
    EXPECT_EQ(MessageRefus([&] { NouveauModele(u"x.doc"_qs); }), refus);
    EXPECT_EQ(
        MessageRefus([&] { ModelesSMS->ModifierTexte(B.Table<TXiSMSType>().ListeNumeros().front(), {}); }),
        refus);
    EXPECT_EQ(MessageRefus([&] { Lettres->Supprimer(lettre); }), refus);
    EXPECT_EQ(MessageRefus([&] { Sms(0, 0); }), refus);
    EXPECT_TRUE(B.Table<TXiLettreEnvoyee>().ArticleExiste(lettre));
}

// Every file under the folders (its path inside its folder), with its bytes.
std::map<std::string, std::string> Arborescences(const QStringList& ADossiers) {
    std::map<std::string, std::string> fichiers;
    for (const QString& d : ADossiers) fichiers.merge(Arborescence(d));
    return fichiers;
}

// A template's file written, replaced, restored from its original or read, with the k-th call
// on that file failing, for k = 1, 2, ... until a call goes through with no step failing: each
// time the call raises and leaves the files as they were, or it goes through whole (a step it
// tried again, as a read of the file in place that it then reads the plain way).
TEST_F(ServicesMessagesTest, EveryFailingStepOfATemplatesFileRaisesOrGoesThroughWhole) {
    auto& modeles = B.Table<TXiLettreType>();
    auto& fichiers = B.Table<TXiFichierExterne>();
    const QString originaux = fichiers.RepertoireRacine(GFEX_OriginalLettreType);
    ASSERT_FALSE(originaux.isEmpty());
    ASSERT_TRUE(QDir().mkpath(originaux));
    const QStringList dossiers = {fichiers.RepertoireRacine(GFEX_LettreType), originaux};
    struct TCas {
        const char* Nom;
        bool Cree;  // the call makes the template
        std::function<Ref<IResultat>(const QString& ANom, uint32_t)> Action;
        QByteArray Apres;  // the template's document once the call went through
    };
    const std::vector<TCas> cas = {
        {"creer", true,
         [&](const QString& ANom, uint32_t) {
             TNumero<TXiLettreType> n;
             return Modeles->Creer(ANom, Flux("cree").get(), TypeOrigineCreationLettreType::OCLT_Utilisateur,
                                   ANom, TypeCategorieMessage::CM_Divers, 46000, GIM::GIM_Enseignant,
                                   GIM::GIM_Enseignant, {}, n);
         },
         "cree"},
        {"remplacer", false,
         [&](const QString&, uint32_t n) {
             return Modeles->ModifierStreamFichier(n, Flux("nouveau").get(), false);
         },
         "nouveau"},
        {"restaurer", false, [&](const QString&, uint32_t n) { return Modeles->RestaurerLettreOriginale(n); },
         "original"},
        {"lire", false,
         [&](const QString&, uint32_t n) {
             TFluxSerialisable* flux = nullptr;
             Ref<IResultat> r = B.Service<IServiceLettreTypeServeur>()->RecupererStreamFichier(n, flux);
             const Possede<TFluxSerialisable> lu(flux);
             if (!r && (!lu || lu->Flux().Donnees() != "modele"))
                 throw Exception(u"document lu incomplet"_qs);
             return r;
         },
         "modele"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        for (int k = 1;; ++k) {
            SCOPED_TRACE(k);
            // A template of its own each time, so that a call that went through changes no later run.
            const QString nom = QString::fromLatin1(c.Nom) + u'-' + QString::number(k) + u".doc"_qs;
            const uint32_t n = c.Cree ? 0 : NouveauModele(nom);
            ASSERT_TRUE(c.Cree || n);
            QFile original(originaux + u'/' + nom);
            ASSERT_TRUE(original.open(QIODevice::WriteOnly));
            original.write("original");
            original.close();
            const std::map<std::string, std::string> avant = Arborescences(dossiers);
            bool refuse = false, echoue = false;
            QString etape;
            {
                test::SystemeFichiersPasAPas fs(nom, k);
                platform::SystemeFichiersRemplace remplace(fs);
                try {
                    refuse = c.Action(nom, n) != nullptr;
                } catch (const Exception&) {
                    refuse = true;
                }
                echoue = fs.EchecAtteint();
                etape = fs.Echec();
            }
            SCOPED_TRACE(etape.toStdString());
            const uint32_t modele = c.Cree ? modeles.ChercherParLibelle(nom, GIM::GIM_Enseignant) : n;
            if (refuse) {
                EXPECT_TRUE(echoue);
                EXPECT_EQ(Arborescences(dossiers), avant);
                if (c.Cree) {
                    EXPECT_EQ(modele, 0u);
                }
            } else {
                ASSERT_NE(modele, 0u);
                EXPECT_EQ(Document(modeles.GetPointeurArticleExistant(modele)->NumeroFichierExterne),
                          c.Apres);
            }
            if (!echoue) {
                EXPECT_GT(k, 2);  // the filter found the file's calls
                break;
            }
        }
    }
}

// The predefined templates' files are read and stored by the letter service as a new base is
// made, with the k-th call on one of them failing. A step the service tries again (a read of
// the file in place) leaves the template as it would be; any other leaves it out of the pass
// of initial rows that met it, with a line in the journal and nothing of it left in the base's
// folder (a later pass makes it). Its file in the "Courrier" folder stays as it was.
TEST(ServicesMessagesPredefinis, EveryFailingStepOfAPredefinedFileIsJournalledOrGoesThroughWhole) {
    const QString nom = u"ETU_RELEVEABS.COU"_qs;
    // The template's number, its journal lines and whether a step failed, for a base made with
    // the k-th call on the file failing (0: none).
    struct TIssue {
        uint32_t Numero = 0;
        int Lignes = 0;
        bool Echoue = false;
    };
    const auto creer = [&](int k) {
        TIssue issue;
        test::TContexteCourriers courriers;
        courriers.CreerCourriers();
        const std::map<std::string, std::string> courrier = Arborescence(courriers.RepertoireDonnees());
        test::TBaseServieVide b;
        QStringList journal;
        TraceurParDefaut()->SetOnTraceChangeEvent(
            [&journal](TCustomTraceur*, const QString& s) { journal << s; });
        // The journal is this call's: a creation that throws must not leave it to the next test.
        const auto sansJournal = qScopeGuard([] { TraceurParDefaut()->SetOnTraceChangeEvent({}); });
        QString etape;
        {
            test::SystemeFichiersPasAPas fs(nom, k);
            platform::SystemeFichiersRemplace remplace(fs);
            try {
                b.Creer();
            } catch (const Exception& e) {
                ADD_FAILURE() << "step " << fs.Echec().toStdString() << ": " << e.Message().toStdString();
            }
            issue.Echoue = fs.EchecAtteint();
            etape = fs.Echec();
        }
        TraceurParDefaut()->SetOnTraceChangeEvent({});
        SCOPED_TRACE(etape.toStdString());
        if (testing::Test::HasFatalFailure()) return issue;
        EXPECT_EQ(Arborescence(courriers.RepertoireDonnees()), courrier);
        auto& modeles = b.Table<TXiLettreType>();
        auto& fichiers = b.Table<TXiFichierExterne>();
        for (const uint32_t n : modeles.ListeNumeros())
            if (fichiers.NomFichierPhysique(modeles.GetPointeurArticleExistant(n)->NumeroFichierExterne) ==
                nom)
                issue.Numero = n;
        issue.Lignes = int(journal.filter(nom).size());
        if (issue.Numero) {
            EXPECT_EQ(modeles.NombreArticles(), 9);
            QFile f(fichiers.CheminComplet(
                modeles.GetPointeurArticleExistant(issue.Numero)->NumeroFichierExterne));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("\x01\x02") + nom.toLatin1());
        } else {
            EXPECT_EQ(modeles.NombreArticles(), 8);
            for (const auto& [chemin, octets] : Arborescence(b.Dossier.path()))
                EXPECT_EQ(chemin.find(nom.toStdString()), std::string::npos) << chemin;
        }
        return issue;
    };
    const TIssue normale = creer(0);
    ASSERT_NE(normale.Numero, 0u);
    EXPECT_EQ(normale.Lignes, 0);
    int reportes = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        const TIssue issue = creer(k);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        if (!issue.Echoue) {
            EXPECT_GT(k, 2);
            break;
        }
        // Made as it would be (a step tried again), or left out of its pass and said once.
        const bool reporte = issue.Numero != normale.Numero;
        EXPECT_EQ(issue.Lignes, reporte ? 1 : 0);
        reportes += reporte;
    }
    EXPECT_GT(reportes, 0);
}

}  // namespace
}  // namespace orv
