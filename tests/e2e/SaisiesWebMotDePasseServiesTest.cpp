// The web entries of a password over loopback, on a generated planning served as the
// program serves it: sent by the client stand-in as the web front end, an administrative
// user's new password reaches the controller's users service and a teacher's is stored,
// and neither password shows in the server's traces or journal.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "services/web/ResultatSaisieHttp.h"
#include "support/BoucleEvenements.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Sends one password change for an administrative user and one for a teacher through the web
// client, then looks for each new password where it belongs: the controller's users base for the
// first, the served planning for the second. From the end of the set-up, Qt's messages are
// diverted into a list and the default tracer starts empty. The last step searches that list, the
// tracer's buffer and the journal files together for the old and the new passwords.
QStringList gMessagesQt;

// Qt takes a plain function pointer with no context, hence the global list. While this handler is
// installed, messages come here instead of going to Qt's usual output.
void RetenirMessage(QtMsgType, const QMessageLogContext&, const QString& AMessage) {
    gMessagesQt << AMessage;
}

class SaisiesWebMotDePasseServiesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        ASSERT_TRUE(Banc.RelierServicesBaseUtilisateurs());
        gMessagesQt.clear();
        // Installed once the bench is up, so the list holds the messages of the test and not those
        // of the set-up.
        FAvant = qInstallMessageHandler(RetenirMessage);
        TraceurParDefaut()->Effacer();
    }
    // Also runs when SetUp stops early; FAvant is then still null, and Qt takes a null handler as
    // a return to its default one.
    void TearDown() override { qInstallMessageHandler(FAvant); }

    static QString Entree(int AGenreUtilisateur, uint32_t AIdent, int AEspace, const QString& AAncien,
                          const QString& ANouveau) {
        // Both passwords go in through one two-argument call, which replaces them in a single
        // pass: a percent sequence in the old one is not taken for the place of the new one. They
        // are not escaped for XML.
        return u"<Racine><_Signature_><Saisie G=\"0\"/><Utilisateur G=\"%1\" N=\"%2\"/><Espace G=\"%3\"/>"
               u"</_Signature_><MotDePasseAncien T=\"3\">%4</MotDePasseAncien>"
               u"<MotDePasseNouveau T=\"3\">%5</MotDePasseNouveau></Racine>"_qs.arg(AGenreUtilisateur)
                   .arg(AIdent)
                   .arg(AEspace)
                   .arg(AAncien, ANouveau);
    }
    // Everything the server traced or journalled since the test began.
    QString TracesEtJournal() const {
        QString tout = gMessagesQt.join(u'\n');
        if (QIODevice* flux = TraceurParDefaut()->Stream())
            if (auto* f = dynamic_cast<QBuffer*>(flux)) tout += QString::fromUtf8(f->data());
        QDirIterator i(Banc.Dossier.path(), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString chemin = i.next();
            // The whole path is tested, so a file counts as journal when its folder bears the word
            // too.
            if (!chemin.contains(u"Journal"_qs, Qt::CaseInsensitive)) continue;
            QFile f(chemin);
            if (f.open(QIODevice::ReadOnly)) tout += QString::fromUtf8(f.readAll());
        }
        return tout;
    }

    test::TBancServeurDonnees Banc;
    QtMessageHandler FAvant = nullptr;
};

TEST_F(SaisiesWebMotDePasseServiesTest, NewPasswordsReachTheUsersBaseAndTheTeacherAndAreNeverTraced) {
    test::TControleurEssai& controleur = *Banc.Controleur;
    const uint32_t admin = Banc.AjouterUtilisateur(u"WEBADM"_qs, u"Ancien-Adm1"_qs, GA_Modif);
    ASSERT_NE(admin, 0u);
    ServiceDeLaBaseRequis<IServiceUtilisateur>(controleur.ServicesBase())->ModifierMDPModifiable(admin, true);
    TBaseXiUtilisateurs* copieUtilisateurs = Banc.BaseServeur->GetBaseXi();
    const uint32_t identAdmin = controleur.Base().Utilisateurs()->IdentParNumero(admin);
    uint32_t numeroServeur = 0;
    // The change made on the controller reaches the server's copy through events, so the wait
    // serves them until the user is there with the flag set. The ident links the two bases; the
    // number is looked up again on the server's side and kept for the planning's copy of the user.
    ASSERT_TRUE(test::AttendreQue([&] {
        numeroServeur = copieUtilisateurs->Utilisateurs()->NumeroParIdent(identAdmin);
        const TypeUtilisateur* u =
            copieUtilisateurs->Utilisateurs()->GetPointeurArticle(numeroServeur, TModeArticleAbsent::Nul);
        return u && u->MDPModifiable;
    }));
    TBaseXiOV& base = *Banc.BaseServie();
    auto* copies = base.ObjetRequis<TXiCopieUtilisateur>();
    TypeCopieUtilisateur c;
    copies->InitialiserArticle(&c);
    // Points to the user by its number in the server's copy, not by admin, its number on the
    // controller.
    c.NoOriginal = numeroServeur;
    c.Nom = u"WEBADM"_qs;
    const uint32_t identCopie = copies->IdentParNumero(copies->AjouterArticle(c));
    auto* ressources = base.ObjetRequis<TXiRessource>();
    uint32_t prof = 0;
    for (const uint32_t n : ressources->Numeros())
        if (ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur) prof = n;
    ASSERT_NE(prof, 0u);
    TypeRessource r = *ressources->GetPointeurArticleExistant(prof);
    r.MotDePasse = u"Ancien-Prof-1"_qs;
    ressources->ModifierArticle(prof, r);

    auto web = Banc.ClientWeb();
    ASSERT_TRUE(web);
    const int appelsAvant = controleur.Appels.size();
    // The users base compares its passwords without regard to case.
    EXPECT_EQ(web->TraiterSaisiesNet(Entree(6, identCopie, 7, u"ancien-adm1"_qs, u"Nouveau-Adm7"_qs)),
              nullptr);
    // The stored password is encrypted, so the expected one is built from the same text and the
    // two are compared by value.
    TypeMotDePasseCrypte attendu;
    attendu.SetValeur(u"Nouveau-Adm7"_qs);
    EXPECT_TRUE(controleur.Base().Utilisateurs()->GetPointeurArticleExistant(admin)->MotDePasse.MemeValeurQue(
        attendu));
    // More calls than before the entry: the change went through the controller's services and was
    // not just made in the server's copy.
    EXPECT_GT(controleur.Appels.size(), appelsAvant);

    EXPECT_EQ(web->TraiterSaisiesNet(
                  Entree(0, ressources->IdentParNumero(prof), 0, u"Ancien-Prof-1"_qs, u"Nouveau-Prof-7"_qs)),
              nullptr);
    // The teacher's password is compared as text, with its capitals kept.
    EXPECT_EQ(ressources->GetPointeurArticleExistant(prof)->MotDePasse, u"Nouveau-Prof-7");

    const QString traces = TracesEtJournal();
    // Ignoring case also finds a password that was traced after being put in capitals or small
    // letters.
    for (const QString& secret : {u"Nouveau-Adm7"_qs, u"NOUVEAU-ADM7"_qs, u"Nouveau-Prof-7"_qs,
                                  u"ancien-adm1"_qs, u"Ancien-Prof-1"_qs})
        EXPECT_FALSE(traces.contains(secret, Qt::CaseInsensitive)) << secret.toStdString();
}

}  // namespace
}  // namespace orv
