// The letter and SMS services on a served base made empty in a temporary folder: the rows
// a new base is given through them, templates and their documents, the logs of what was
// sent and what a person's deletion leaves in them.
#include <gtest/gtest.h>

#include <QFile>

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

namespace orv {
namespace {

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
        uint32_t n = 0;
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
        uint32_t n = 0;
        Lettres->Creer(ANomFichier, Flux("lettre").get(), GIM::GIM_Enseignant, u"DUPONT"_qs, AProfesseur,
                       GIM::GIM_Enseignant, u"DUPONT"_qs, {}, AProfesseur, TypeCategorieMessage::CM_Divers,
                       ADate, u"Modele"_qs, AModele, 0, {}, n);
        return n;
    }
    uint32_t Sms(uint32_t AModele, uint32_t AProfesseur) {
        uint32_t n = 0;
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
        uint32_t n = 0;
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

    uint32_t n = 0;
    ModelesSMS->Creer(TypeOrigineCreationSMSType::OCSMST_Utilisateur, GIM::GIM_Enseignant,
                      TypeCategorieMessage::CM_Divers, u"Rappel"_qs, u"N'oubliez pas"_qs, {}, n);
    const uint32_t envoye = Sms(n, 0);
    ModelesSMS->Supprimer(n);
    EXPECT_FALSE(modeles.ArticleExiste(n));
    const TypeSMSEnvoyeCP& s = *B.Table<TXiSMSEnvoye>().GetPointeurArticleExistant(envoye);
    EXPECT_EQ(s.NumeroSMSType, 0u);
    EXPECT_EQ(s.LibelleSMSType, u"Bonne rentrée"_qs);
    // No phone number, no SMS; an empty log gives no result unless success is asked for.
    uint32_t sans = 0;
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

}  // namespace
}  // namespace orv
