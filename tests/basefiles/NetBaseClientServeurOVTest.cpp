/*
 * These tests build small base files and folders in temporary directories and check how the net
 * base treats them. The fixture tests write headers of various versions, try to open them, and
 * compare the refusal text with what an administrator and an ordinary user should get; another
 * checks the texts shown when a read is abandoned. The remaining tests work on real folders,
 * checking which external files survive a save under another name and which old per-user files are
 * moved. The application information is registered process-wide, so a test that sets it also
 * removes it when it finishes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "basefiles/FormatsAnciensOV.h"
#include "basefiles/NetBaseClientServeurOV.h"
#include "foundation/runtime/Chemins.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "support/ContexteAppelEssai.h"
#include "support/FichiersExternesFactices.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

class TPersonnalisationClientServeurOV : public TPersonnalisationFactice {
public:
    // Supplies the formats for 10.0.5, the same version the tests register for the application.
    Ref<IListeNetFormatterClass> GetListeFormats() override {
        return Ref<IListeNetFormatterClass>(
            static_cast<IListeNetFormatterClass*>(Creer<TListeNetFormatterClassOV>(TypeVersion{10, 0, 5})));
    }
};

// Replaces the administrator check with a plain flag. The override reads it on each call, so one
// instance can be tested in both roles; it starts as false, the refused case.
class TNetBaseClientServeurEssai : public TNetBaseClientServeurOV {
public:
    using TNetBaseClientServeurOV::TNetBaseClientServeurOV;
    bool Administrateur = false;

protected:
    bool AdministrateurEnModification() override { return Administrateur; }
};

// Creates missing parent folders, so a path such as A/docs/un.pdf needs no preparation. The ASSERT
// can only be used because the function returns void, and a failure leaves this helper, not the
// calling test.
void EcrireFichierCS(const QString& AChemin, const QByteArray& AOctets) {
    QDir().mkpath(QFileInfo(AChemin).path());
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AOctets);
}

// Builds a single-file base reduced to its header, followed by 100 zero bytes so that the file
// does not end where the header does.
QByteArray EnteteMonoFichier(uint16_t ASignature, const TypeVersion& AVersion) {
    TypeEnteteNetFichier e;
    e.Signature = ASignature;
    e.VersionBase = TypeNetVersion(AVersion);
    return e.Octets() + QByteArray(100, '\0');
}

class NetBaseClientServeurOV : public ::testing::Test {
protected:
    void SetUp() override {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5}, u"Essai"_qs);
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        Appel.emplace(Base.get(), AppelantServeur());
        NetBase = std::make_unique<TNetBaseClientServeurEssai>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationClientServeurOV>()), 0,
            Base.get());
    }
    void TearDown() override {
        // The net base holds a raw pointer to Base, so it goes first, while Base and the
        // application information still exist.
        NetBase.reset();
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    }
    // The refusal's text, empty when the file may be opened.
    QString Tester(const QString& AChemin) {
        // The three output values are required by the call but ignored here: only whether it
        // throws, and with what message, matters.
        int32_t code = 0;
        uint8_t format = 0;
        TypeVersion version;
        try {
            NetBase->TesterFichier(AChemin, code, format, version);
        } catch (const std::exception& e) {
            return MessageDe(e);
        }
        return {};
    }

    // Members are destroyed in reverse order, so Base must stay declared before Appel and NetBase,
    // which are both built from its raw pointer.
    QTemporaryDir Dossier;
    std::unique_ptr<TBaseXiOV> Base;
    std::optional<test::TAppelEssai> Appel;  // the server's own work, until a call names another
    std::unique_ptr<TNetBaseClientServeurEssai> NetBase;
};

}  // namespace

TEST_F(NetBaseClientServeurOV, OpeningAFileOfAnotherVersionFollowsItsFormatAndTheUser) {
    const QString multi = Dossier.filePath(u"multi.orv"_qs), v7 = Dossier.filePath(u"v7.orv"_qs),
                  ancien = Dossier.filePath(u"ancien.orv"_qs), courant = Dossier.filePath(u"courant.orv"_qs);
    // The two version fields, 6 and 1, come back as "version 6.1" in the refusal expected below.
    const QByteArray entete =
        EncoderDisposition(DispositionEnteteMultiFichier(), {{u"VERSION1"_qs, 6}, {u"VERSION2"_qs, 1}});
    EcrireFichierCS(multi, entete + QByteArray(500, '\x01'));
    EcrireFichierCS(v7, EnteteMonoFichier(0x0D0E, TypeVersion{7, 2, 0}));
    // Differs from the running 10.0.5 only in its last number, which is already enough to require
    // a conversion.
    EcrireFichierCS(ancien, EnteteMonoFichier(0x0848, TypeVersion{10, 0, 4}));
    EcrireFichierCS(courant, EnteteMonoFichier(0x0848, TypeVersion{10, 0, 5}));

    const QString conversion =
        u"Après une mise à jour, seul un administrateur en modification peut convertir une base."_qs;
    EXPECT_EQ(Tester(multi),
              u"Essai 10.0 ne permet pas de relire les bases enregistrées avec la version 6.1. Vous "
              u"devez d'abord télécharger Essai 7.0 puis ouvrir et enregistrer votre base. "_qs);
    EXPECT_EQ(Tester(v7), conversion);
    EXPECT_EQ(Tester(ancien), conversion);
    EXPECT_EQ(Tester(courant), QString());
    // Being an administrator lifts the conversion refusal for v7 and ancien, but not the one for
    // multi, whose format cannot be read at all.
    NetBase->Administrateur = true;
    EXPECT_EQ(Tester(v7), QString());
    EXPECT_EQ(Tester(ancien), QString());
    EXPECT_FALSE(Tester(multi).isEmpty());
}

TEST_F(NetBaseClientServeurOV, AbandonTextsAreSilentOnlyForResterSilencieux) {
    // Both strings start non-empty, so finding them empty proves that the call cleared them.
    QString texte = u"x"_qs, detail = u"y"_qs;
    EXPECT_FALSE(NetBase->TextesAbandonLecture(TypeCauseAbandonLecture::ResterSilencieux, {}, texte, detail));
    EXPECT_TRUE(texte.isEmpty() && detail.isEmpty());
    EXPECT_TRUE(NetBase->TextesAbandonLecture(TypeCauseAbandonLecture::VersionUlterieure, {}, texte, detail));
    EXPECT_TRUE(texte.isEmpty());
    EXPECT_EQ(detail, TNetBase::TexteCauseAbandon(TypeCauseAbandonLecture::VersionUlterieure));
}

TEST(NetBaseClientServeurOVFichiers, SavingUnderAnotherNameCopiesExternalFilesIntoAnyFolderOfThatName) {
    QTemporaryDir d;
    EcrireFichierCS(d.filePath(u"A/docs/un.pdf"_qs), "un");
    // Someone's folder that happens to bear the new name: kept, and merged into.
    EcrireFichierCS(d.filePath(u"B/personnel.txt"_qs), "à moi");
    test::DefinirInformationApplication(TypeVersion{10, 0, 5});
    auto base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    TNetBaseClientServeurOV netBase(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationClientServeurOV>()), 0, base.get());
    // The base takes its new path first; the next call then receives the old one. Without their
    // extensions, the two paths give the folders A (source) and B (destination).
    netBase.ChangerChemin(d.filePath(u"B.orv"_qs), false);
    netBase.ApresEnregistrementSous(d.filePath(u"A.orv"_qs), nullptr);
    EXPECT_TRUE(QFile::exists(d.filePath(u"B/personnel.txt"_qs)));
    EXPECT_TRUE(QFile::exists(d.filePath(u"B/docs/un.pdf"_qs)));
    // The source folder must remain, since the base saved under the old name still needs its
    // files.
    EXPECT_TRUE(QFile::exists(d.filePath(u"A/docs/un.pdf"_qs)));
    // Same path without extension: nothing at all.
    netBase.ApresEnregistrementSous(d.filePath(u"B.bak"_qs), nullptr);
    EXPECT_TRUE(QFile::exists(d.filePath(u"B/personnel.txt"_qs)));
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}

TEST(NetBaseClientServeurOVFichiers, TheNewNamesFolderIsEmptiedFirstOnlyWhenItIsTheBasesExternalFiles) {
    QTemporaryDir d;
    EcrireFichierCS(d.filePath(u"A/docs/un.pdf"_qs), "un");
    EcrireFichierCS(d.filePath(u"B/ancien.pdf"_qs), "ancien");
    test::DefinirInformationApplication(TypeVersion{10, 0, 5});
    auto base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    // This configuration names B as the external files folder, which is what separates this case
    // from the previous test, where B was merged into.
    Ref<test::TConfigurationFichierExterneFactice> config =
        Creer<test::TConfigurationFichierExterneFactice>(d.filePath(u"B"_qs));
    auto* fichiers = base->Objet<TXiFichierExterne>();
    ASSERT_TRUE(fichiers);
    // The factory has to be in place before InitialiserConfiguration, so that the fake
    // configuration is the one used.
    fichiers->SetInstanciateurConfiguration(Creer<test::TInstanciateurConfigurationFactice>(config.get()));
    fichiers->InitialiserConfiguration(d.filePath(u"B.orv"_qs));
    TNetBaseClientServeurOV netBase(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationClientServeurOV>()), 0, base.get());
    netBase.ChangerChemin(d.filePath(u"B.orv"_qs), false);
    netBase.ApresEnregistrementSous(d.filePath(u"A.orv"_qs), nullptr);
    EXPECT_FALSE(QFile::exists(d.filePath(u"B/ancien.pdf"_qs)));
    EXPECT_TRUE(QFile::exists(d.filePath(u"B/docs/un.pdf"_qs)));
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}

TEST(NetBaseClientServeurOVFichiers, OldPerUserFilesMoveOnlyWhenTheirLoginIsAUser) {
    QTemporaryDir d;
    const QString base = d.filePath(u"Planning.orv"_qs);
    // Each file contains its own name, so its content later shows where it came from. Autre.AB has
    // a known login but belongs to another base name.
    for (const char* f : {"Planning.orv", "Planning.AB", "Planning.spr", "Planning.ZZ", "Planning.ABC",
                          "Planning.CD", "Autre.AB"})
        EcrireFichierCS(d.filePath(QString::fromLatin1(f)), f);
    // CD's settings file already exists: the old one is neither copied over it nor lost.
    EcrireFichierCS(NomFichierUtilisateur(base, 1, 3), "déjà");
    // Stands in for the user lookup: AB and CD must match exactly, SPR in any case. AGenre is
    // written even for an unknown login, so only the return value tells whether the outputs mean
    // anything.
    const auto chercheur = [](const QString& ALogin, uint8_t& AGenre, uint32_t& AIdent) {
        AGenre = 1;
        if (ALogin == u"AB")
            AIdent = 26;
        else if (ALogin.toUpper() == u"SPR")
            AIdent = 1;
        else if (ALogin == u"CD")
            AIdent = 3;
        else
            return false;
        return true;
    };
    // Only AB (26) and spr (1) move. ZZ and ABC are unknown logins, and CD is known but its
    // destination is taken.
    EXPECT_EQ(DeplacerFichiersUtilisateursAnciens(base, chercheur), 2);
    QFile f(NomFichierUtilisateur(base, 1, 26));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Planning.AB");
    EXPECT_TRUE(QFile::exists(NomFichierUtilisateur(base, 1, 1)));
    QStringList restants = QDir(d.path()).entryList(QDir::Files);
    // Sorting compares character codes, so the capitals in ABC, CD and ZZ come before the
    // lowercase orv.
    restants.sort();
    EXPECT_EQ(restants, (QStringList{u"Autre.AB"_qs, u"Planning.ABC"_qs, u"Planning.CD"_qs, u"Planning.ZZ"_qs,
                                     u"Planning.orv"_qs}));
}
