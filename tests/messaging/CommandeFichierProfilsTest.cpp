// The profiles file's command: run at this end it refuses, and its answer carries the file
// name and the content back, the content readable from its start.
#include <gtest/gtest.h>

#include "messaging/CommandeFichierProfils.h"

using namespace orv;

TEST(CommandeFichierProfils, TheAnswerCarriesTheNameAndARewoundContentAndThisEndRefuses) {
    TCommandeFichierProfils::Declarer();
    TCommandeFichierProfils envoyee;
    EXPECT_TRUE(envoyee.AttendReponse) << "a command that always waits for its answer";
    const Ref<IResultat> refus = envoyee.Traiter();
    ASSERT_TRUE(refus);
    EXPECT_TRUE(refus->EstErreur());
    EXPECT_EQ(refus->GetMessage(), u"Pas supporté"_qs);

    // The controller's side fills the answer; the server reads it into the order it sent.
    const QByteArray requete = EcrireRequeteOrdre(envoyee);
    Possede<TOrdreReseau> lue =
        LireRequeteOrdre(reinterpret_cast<const uint8_t*>(requete.constData()), uint32_t(requete.size()));
    auto* chezControleur = dynamic_cast<TCommandeFichierProfils*>(lue.get());
    ASSERT_NE(chezControleur, nullptr);
    chezControleur->NomFichier = u"controleur.uti"_qs;
    const QByteArray contenu("profils\0et utilisateurs", 23);
    chezControleur->Contenu().Write(contenu.constData(), contenu.size());
    const QByteArray reponse = EcrireReponseOrdre(*chezControleur);
    ASSERT_TRUE(LireReponseOrdre(reinterpret_cast<const uint8_t*>(reponse.constData()),
                                 uint32_t(reponse.size()), envoyee));
    EXPECT_EQ(envoyee.NomFichier, u"controleur.uti"_qs);
    ASSERT_EQ(envoyee.Contenu().Size(), contenu.size());
    EXPECT_EQ(envoyee.Contenu().Position(), 0);
    QByteArray lu(contenu.size(), '\0');
    EXPECT_EQ(envoyee.Contenu().Read(lu.data(), lu.size()), contenu.size());
    EXPECT_EQ(lu, contenu);
}
