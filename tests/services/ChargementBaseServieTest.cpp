// What loading the served base sets up around it: its network notifier, the re-planned
// backup and archiving timers, and the per-user files older versions kept beside it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// Records the calls it receives instead of planning anything. Each entry joins a letter for the
// kind of re-planning to "+" or "-" for the loaded flag, so comparing one list checks both the
// order of the calls and their argument.
class TReplanificationTemoin : public TObjetInterfacable, public virtual IReplanificationSauvegardes {
    ORV_INTERFACES(TObjetInterfacable, IReplanificationSauvegardes)
public:
    TReplanificationTemoin() : TObjetInterfacable(true) {}
    // The pointer is kept for comparison only. A test may destroy a followed base and go on, so an
    // entry can outlive the object it points to and must not be dereferenced.
    void SuivreBaseChargee(TNetBase* ABase) override { Suivies.push_back(ABase); }
    void ReplanifierSauvegarde(bool ABaseChargee) override { Appels << (ABaseChargee ? u"S+"_qs : u"S-"_qs); }
    void ReplanifierArchivage(bool ABaseChargee) override { Appels << (ABaseChargee ? u"A+"_qs : u"A-"_qs); }
    QStringList Appels;
    std::vector<TNetBase*> Suivies;
};

class ChargementBaseServieTest : public ::testing::Test {
protected:
    // The application version is set before a base is built. The witness is then registered under
    // the interface's IID, because the instantiator is created with a null argument and nothing
    // else hands the witness to the bases.
    void SetUp() override {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5});
        TSingletonDictionnaireExtensions::AjouterExtension(IReplanificationSauvegardes::IID,
                                                           Replanification.get());
    }
    // The net bases are destroyed while the witness is still registered; removing the extension
    // first would leave a base without it during its own destruction.
    void TearDown() override {
        for (auto& b : Bases) b.second.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IReplanificationSauvegardes::IID);
    }
    // The instantiator fills both halves of a new pair, which the fixture owns. The returned
    // pointer lasts until that pair's second half is reset; a later call may move the pairs in the
    // vector, but not the objects they point to.
    TSupNetBaseServeur* Instancier(int32_t ANumero) {
        auto& b = Bases.emplace_back();
        Instanciateur->InstancierBase(ANumero, b.first, b.second);
        return dynamic_cast<TSupNetBaseServeur*>(b.second.get());
    }
    QString Chemin(const QString& ANom) const { return Dossier.filePath(ANom); }

    QTemporaryDir Dossier;
    Ref<TReplanificationTemoin> Replanification{Creer<TReplanificationTemoin>()};
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    std::vector<std::pair<std::unique_ptr<TBaseXi>, std::unique_ptr<INetBaseListe>>> Bases;
};

TEST_F(ChargementBaseServieTest, TheNotifierTakesTheCommonOptionsAndEachLoadReplansBackupThenArchive) {
    // The options are global, so they are put back as soon as the base exists. The values 40 and 7
    // checked below must therefore have been taken while the base was being built.
    const auto avant = OptionsCommunProduits.NotifiantReseau;
    OptionsCommunProduits.NotifiantReseau.Seuil = 40;
    OptionsCommunProduits.NotifiantReseau.NbNotifications = 7;
    TSupNetBaseServeur* base = Instancier(0);
    OptionsCommunProduits.NotifiantReseau = avant;
    ASSERT_NE(base->NotifiantReseau(), nullptr);
    EXPECT_EQ(base->NotifiantReseau()->Seuil(), 40);
    EXPECT_EQ(base->NotifiantReseau()->NbNotifications(), 7);
    EXPECT_EQ(base->NotifiantReseau()->AutorisationsSpeciales(), 129u);

    Ref<IErreur> resultat;
    base->CreerBaseVide(Chemin(u"Planning.orv"_qs), {}, resultat);
    ASSERT_TRUE(base->EstChargee());
    // Creating an empty base counts as a load: backup is re-planned first, then archiving, both
    // with the flag set.
    EXPECT_EQ(Replanification->Appels, (QStringList{u"S+"_qs, u"A+"_qs}));
    EXPECT_EQ(Replanification->Suivies, (std::vector<TNetBase*>{base}));
    Bases.back().second.reset();  // the file is free again
    TSupNetBaseServeur* relue = Instancier(0);
    relue->LireFichierBase(Chemin(u"Planning.orv"_qs), {}, resultat);
    // The journal was not cleared, so the second load adds its own two entries to the first two.
    EXPECT_EQ(Replanification->Appels, (QStringList{u"S+"_qs, u"A+"_qs, u"S+"_qs, u"A+"_qs}));
    EXPECT_EQ(Replanification->Suivies.back(), relue);  // the base read, whatever the list holds

    // A simulation copy plans nothing.
    Replanification->Appels.clear();
    Replanification->Suivies.clear();
    // Only the number given to the instantiator differs from the first base, 1 instead of 0; the
    // creation that follows is the same call.
    TSupNetBaseServeur* simulation = Instancier(1);
    simulation->CreerBaseVide(Chemin(u"Simulation.orv"_qs), {}, resultat);
    EXPECT_TRUE(Replanification->Appels.isEmpty());
    EXPECT_TRUE(Replanification->Suivies.empty());
}

TEST_F(ChargementBaseServieTest, AnOlderBaseTakesItsUsersFilesUnderTheirIdents) {
    test::TBaseUtilisateursEssai utilisateurs;
    utilisateurs.Enregistrer(utilisateurs.Profil(u"Planning"_qs, u"8080"_qs));
    const uint32_t ab = utilisateurs.Utilisateur(u"AB"_qs);
    TSupNetBaseServeur* base = Instancier(0);
    Ref<IErreur> resultat;
    const QString chemin = Chemin(u"Planning.orv"_qs);
    base->CreerBaseVide(chemin, {}, resultat);
    // The old files carry a login as their extension: AB is a user looked up above, SPR is
    // expected to reach the supervisor, and ZZ matches no user.
    for (const char* f : {"Planning.AB", "Planning.SPR", "Planning.ZZ"}) {
        QFile fichier(Chemin(QString::fromLatin1(f)));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(f);
    }
    // Looks again at each call for the files under their new names, which are built from a user's
    // ident and not from its number in the table. Each place in the list is fixed, so an empty
    // string shows which file has not moved.
    const auto deplaces = [&] {
        return QStringList{
            QFile::exists(NomFichierUtilisateur(chemin, 0, utilisateurs.Ident(ab))) ? u"AB"_qs : QString(),
            QFile::exists(NomFichierUtilisateur(
                chemin, 0, utilisateurs.Ident(utilisateurs.Utilisateurs().NumeroSuperviseur())))
                ? u"SPR"_qs
                : QString()};
    };
    // Version 8 and later keep nothing beside the base.
    base->ApresLectureVersion(nullptr, resultat);
    EXPECT_EQ(deplaces(), (QStringList{QString(), QString()}));
    // The same call is repeated with the base marked 7.2.0, so the version alone decides that the
    // files now move.
    base->SetVersion(TypeVersion{7, 2, 0}, true);
    base->ApresLectureVersion(nullptr, resultat);
    EXPECT_EQ(deplaces(), (QStringList{u"AB"_qs, u"SPR"_qs}));
    EXPECT_FALSE(QFile::exists(Chemin(u"Planning.AB"_qs)));
    EXPECT_TRUE(QFile::exists(Chemin(u"Planning.ZZ"_qs)));  // nobody's login
}

}  // namespace
