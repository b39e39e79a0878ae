// The window's view of the model: questions and messages in the skinned boxes of the message
// stack, waits in the kit's skinned wait form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <stdexcept>

#include "server/fenetre/VueModeleFenetre.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/forms/Patience.h"

using namespace orv;

TEST(VueModeleFenetre, TheBoxAnswersAndNobodyMeansTheCallersAnswer) {
    const Ref<IVueModele> vue(Creer<TVueModeleFenetre>());
    {
        test::MessagesSimplesTemoin personne;
        EXPECT_TRUE(vue->Interactive());
        // Button 7 is a no in both forms of the question. Button 2 depends on the form: it means
        // cancelling when the question offered that, and counts as a no when it did not.
        const struct {
            int bouton;
            bool annuler;
            TypeReponseVue attendue;
        } cas[] = {{MS_ReponseOui, false, TypeReponseVue::Oui},
                   {7, false, TypeReponseVue::Non},
                   {2, false, TypeReponseVue::Non},
                   {2, true, TypeReponseVue::Annuler},
                   {7, true, TypeReponseVue::Non},
                   {MS_ReponseOui, true, TypeReponseVue::Oui}};
        for (const auto& c : cas) {
            personne->Reponse = c.bouton;
            // The caller's own answer is Oui, so a Non or an Annuler can only come from the
            // button.
            EXPECT_EQ(vue->Demander(u"Titre"_qs, u"Question ?"_qs, c.annuler, TypeReponseVue::Oui),
                      c.attendue)
                << c.bouton << ' ' << c.annuler;
            EXPECT_EQ(personne->Genres.last(), MS_Question);
            // This 7 is the set of buttons shown, not the answer 7 of the table above.
            EXPECT_EQ(personne->Boutons.last(), c.annuler ? 7 : MS_BoutonsOuiNon);
        }
        EXPECT_EQ(personne->Titres.last(), u"Titre"_qs);
        EXPECT_EQ(personne->Messages.last(), u"Question ?"_qs);
        vue->Informer(u"T"_qs, u"Refusé"_qs, true);
        vue->Informer(u"T"_qs, u"Fait"_qs, false);
        // Only the last two entries are compared, as the questions asked before were recorded in
        // the same list.
        EXPECT_EQ(personne->Genres.mid(personne->Genres.size() - 2), (QList<int>{MS_Erreur, MS_Information}));
        EXPECT_EQ(personne->Boutons.last(), MS_BoutonsOK);
    }
    // A stack whose top waits for nobody: nothing shows, the caller's answer stands.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        static_cast<IPileGestionMessageSimple*>(
            Creer<TPileGestionMessageSimple>(Creer<TGestionMessageSimpleNonInteractif>())));
    // The same view answered true above, so it looks at the current stack on each call and keeps
    // no earlier answer.
    EXPECT_FALSE(vue->Interactive());
    // Asked twice with different answers from the caller, Oui then Annuler, to show that the view
    // returns what it was given and not a fixed value.
    EXPECT_EQ(vue->Demander(u"Titre"_qs, u"Question ?"_qs, false, TypeReponseVue::Oui), TypeReponseVue::Oui);
    EXPECT_EQ(vue->Demander(u"Titre"_qs, u"Question ?"_qs, true, TypeReponseVue::Annuler),
              TypeReponseVue::Annuler);
    // The dictionary is shared by the whole process; a stack left in it would silence the
    // questions of later tests.
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}

TEST(VueModeleFenetre, TheWaitIsTheSkinnedFormShownWhileTheActionRunsAndGoneAfterAlsoOnAFailure) {
    const Ref<IVueModele> vue(Creer<TVueModeleFenetre>());
    for (const bool echoue : {false, true}) {
        // Becomes null by itself when the form is destroyed, where a plain pointer would dangle.
        QPointer<QWidget> forme;
        const auto action = [&](IProgression& AProgression) {
            auto* patience = dynamic_cast<TKXSkinPatience*>(&AProgression);
            // Leaves the lambda only, not the test, and is allowed there because the lambda
            // returns nothing.
            ASSERT_NE(patience, nullptr);
            forme = patience;
            EXPECT_TRUE(patience->isVisible());
            EXPECT_EQ(patience->Caption(), u"Connexion au Contrôleur Orvelane en cours ..."_qs);
            AProgression.SetTexteInfoProgression(u"détail"_qs);
            if (echoue) throw std::runtime_error("échec");
        };
        if (echoue)
            EXPECT_THROW(vue->Patienter(u"Connexion au Contrôleur Orvelane en cours ..."_qs, action),
                         std::runtime_error);
        else
            vue->Patienter(u"Connexion au Contrôleur Orvelane en cours ..."_qs, action);
        // No event loop runs here, so a deletion asked for with deleteLater would stay pending;
        // this carries it out before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(forme.isNull()) << "the form goes with the wait";
    }
}
