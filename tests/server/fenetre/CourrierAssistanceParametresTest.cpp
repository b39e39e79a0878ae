// The support request on a display: the mail settings it needs are asked for with their
// reason, in their own dialog.
#include <gtest/gtest.h>

#include "messaging/forms/FicheParametresInternet.h"
#include "messaging/forms/VuesMessagerie.h"
#include "server/fenetre/CourrierAssistance.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"

using namespace orv;

namespace {
// The request's steps, reached as its commands reach them.
struct TCourrierAssistanceOuvert : TCourrierAssistance {
    using TCourrierAssistance::VerificationConnectionInternet;
};
}  // namespace

// A question needs the mail settings: without them, the person is told why before the mail
// settings open, under their own title.
TEST(CourrierAssistanceParametres, MissingMailSettingsAreAskedForWithTheirReason) {
    test::MessagesSimplesTemoin messages;
    InstallerVuesMessagerie();
    QString titre;
    test::ReponsesAux<TFicheParametresInternet> reponse({[&](TFicheParametresInternet& AFiche) {
        titre = AFiche.GetCaption();
        AFiche.reject();
    }});
    TypeParametresSmtp parametres;
    EXPECT_FALSE(TCourrierAssistanceOuvert::VerificationConnectionInternet(parametres));
    EXPECT_EQ(messages->Messages,
              QStringList{u"Votre question part par e-mail vers le service d'assistance : complétez d'abord "
                          u"les paramètres d'envoi des e-mails du serveur."_qs});
    EXPECT_EQ(messages->Titres, QStringList{u"Poser une question au service d'assistance"_qs});
    EXPECT_EQ(titre, u"Paramètres de messagerie"_qs);
    RetirerVuesMessagerie();
}
