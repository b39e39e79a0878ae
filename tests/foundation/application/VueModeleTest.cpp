#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>
#include <thread>

#include "foundation/application/VueModele.h"

namespace orv {
namespace {

// A window's view that answers what it is told and records what it was asked.
class TVueEnregistreuse : public TObjetInterfacable, public virtual IVueModele {
    ORV_INTERFACES(TObjetInterfacable, IVueModele)
public:
    TVueEnregistreuse() : TObjetInterfacable(true) {}
    bool Interactive() override { return true; }
    TypeReponseVue Demander(const QString&, const QString& AQuestion, bool, TypeReponseVue) override {
        Vu << AQuestion;
        return TypeReponseVue::Non;
    }
    void Informer(const QString&, const QString& ATexte, bool) override { Vu << ATexte; }
    void Patienter(const QString& ATexte, const std::function<void(IProgression&)>& AAction) override {
        Vu << ATexte;
        const Ref<IProgression> progression(Creer<TProgressionNulle>());
        AAction(*progression);
    }
    QStringList Vu;
};

TEST(VueModele, TheHeadlessViewAnswersItsCallersChoiceAndJournalsTheQuestionWithIt) {
    QStringList journal;
    const Ref<IVueModele> vue(Creer<TVueModeleSansPersonne>([&](const QString& l) { journal << l; }));
    EXPECT_FALSE(vue->Interactive());
    EXPECT_EQ(
        vue->Demander(QStringLiteral("Titre"), QStringLiteral("Continuer ?"), true, TypeReponseVue::Annuler),
        TypeReponseVue::Annuler);
    vue->Informer({}, QStringLiteral("Fait."), false);
    bool lance = false;
    vue->Patienter(QStringLiteral("Export en cours ..."),
                   [&](IProgression& p) { lance = !p.EstInterrompu(); });
    EXPECT_TRUE(lance);
    EXPECT_EQ(journal,
              QStringList({QStringLiteral("Titre : Continuer ? -> Annuler"), QStringLiteral("Fait.")}));
}

TEST(VueModele, TheInstalledViewServesTheMainThreadOnlyAndAThrowingActionLeavesItInstalled) {
    auto* fenetre = Creer<TVueEnregistreuse>();
    const Ref<IVueModele> tenue(fenetre);
    InstallerVueModele(tenue);
    EXPECT_TRUE(VueModele().Interactive());
    EXPECT_EQ(VueModele().Demander({}, QStringLiteral("Remplacer ?"), false, TypeReponseVue::Oui),
              TypeReponseVue::Non);
    EXPECT_THROW(VueModele().Patienter(QStringLiteral("Attente"),
                                       [](IProgression&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    bool interactiveAilleurs = true;
    std::thread([&] { interactiveAilleurs = VueModele().Interactive(); }).join();
    EXPECT_FALSE(interactiveAilleurs);
    InstallerVueModele({});
    EXPECT_FALSE(VueModele().Interactive());
    EXPECT_EQ(fenetre->Vu, QStringList({QStringLiteral("Remplacer ?"), QStringLiteral("Attente")}));
}

}  // namespace
}  // namespace orv
