/*
 * Covers the two views behind VueModele(): the headless one, which answers with the caller's
 * default and journals the exchange, and one installed by a scoped guard for the main thread. The
 * guard's scope decides which view is current, so the checks on restoring the previous view come
 * after a guard has closed.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>
#include <thread>

#include "foundation/application/VueModele.h"
#include "support/VueModeleEssai.h"

namespace orv {
namespace {

TEST(VueModele, TheHeadlessViewAnswersItsCallersChoiceAndJournalsTheQuestionWithIt) {
    QStringList journal;
    const Ref<IVueModele> vue(Creer<TVueModeleSansPersonne>([&](const QString& l) { journal << l; }));
    EXPECT_FALSE(vue->Interactive());
    EXPECT_EQ(
        vue->Demander(QStringLiteral("Titre"), QStringLiteral("Continuer ?"), true, TypeReponseVue::Annuler),
        TypeReponseVue::Annuler);
    // An empty title drops the "title : " part, and a plain notice carries no answer, so the
    // journal holds the text alone.
    vue->Informer({}, QStringLiteral("Fait."), false);
    bool lance = false;
    vue->Patienter(QStringLiteral("Export en cours ..."),
                   [&](IProgression& p) { lance = !p.EstInterrompu(); });
    EXPECT_TRUE(lance);
    EXPECT_EQ(journal,
              QStringList({QStringLiteral("Titre : Continuer ? -> Annuler"), QStringLiteral("Fait.")}));
}

TEST(VueModele, TheInstalledViewServesTheMainThreadOnlyAndAThrowingActionLeavesItInstalled) {
    {
        test::TVueModeleInstallee fenetre;
        // Differs from the default Oui passed below, so getting Non shows that the installed view
        // answered.
        fenetre->Reponse = TypeReponseVue::Non;
        EXPECT_TRUE(VueModele().Interactive());
        EXPECT_EQ(VueModele().Demander({}, QStringLiteral("Remplacer ?"), false, TypeReponseVue::Oui),
                  TypeReponseVue::Non);
        EXPECT_THROW(VueModele().Patienter(QStringLiteral("Attente"),
                                           [](IProgression&) { throw std::runtime_error("x"); }),
                     std::runtime_error);
        EXPECT_EQ(VueModeleInstallee().get(), static_cast<IVueModele*>(fenetre.Vue));
        bool interactiveAilleurs = true;
        // Another thread gets a view that is not interactive, even while one is installed. The
        // join makes the result readable.
        std::thread([&] { interactiveAilleurs = VueModele().Interactive(); }).join();
        EXPECT_FALSE(interactiveAilleurs);
        EXPECT_EQ(fenetre->Questions, QStringList{QStringLiteral(" | Remplacer ?")});
        EXPECT_EQ(fenetre->Attentes, QStringList{QStringLiteral("Attente")});
        // A guard inside another gives the outer view back.
        { test::TVueModeleInstallee autre; }
        EXPECT_EQ(VueModeleInstallee().get(), static_cast<IVueModele*>(fenetre.Vue));
    }
    EXPECT_FALSE(VueModele().Interactive());
    EXPECT_FALSE(VueModeleInstallee());
}

}  // namespace
}  // namespace orv
