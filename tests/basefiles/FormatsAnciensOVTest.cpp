/*
 * Checks how planning bases in older formats are recognised, versioned and opened. The first tests
 * feed hand-made bytes to the formatters through a memory stream: recognition by the opening
 * words, the version number, the class the list picks, and the renaming of two data. Another goes
 * through the rule that allows or refuses opening a file of another version. The last one writes
 * real files, changes their signature and reads them back, so the choice of format and the
 * renaming work together; it needs the application information registered first and removed at the
 * end.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "basefiles/FormatsAnciensOV.h"
#include "foundation/types/BinaryFormatter.h"
#include "support/DonneesTexteEssai.h"
#include "support/NetBaseFactice.h"

using namespace orv;

namespace {

// A stream holding AOctets, positioned at APosition.
struct TFluxAncienEssai {
    // F is built before this body runs, so its stream is there to be loaded. The position is set
    // last, once the bytes are in.
    TFluxAncienEssai(const QByteArray& AOctets, int64_t APosition = 0) {
        F.GetStream()->Memoire()->Charger(AOctets);
        F.GetStream()->SetPosition(APosition);
    }
    TBinaryFormatter F{TEncoding::ANSI(), true};
};

// A multi-file header of those four version words, ATaille bytes long.
QByteArray EnteteMultiFichier(uint16_t A, uint16_t B, uint16_t C, uint16_t D, int ATaille = 24) {
    // Only the four version words are given; the tests vary nothing else in the header.
    const QByteArray o = EncoderDisposition(
        DispositionEnteteMultiFichier(),
        {{u"VERSION1"_qs, A}, {u"VERSION2"_qs, B}, {u"VERSION3"_qs, C}, {u"VERSION4"_qs, D}});
    // Zeros fill the file beyond the 24 bytes of the header, and left() cuts it when ATaille is
    // smaller: 4000 adds 3976 zeros, 23 adds none and drops the last byte.
    return (o + QByteArray(std::max(0, ATaille - 24), '\0')).left(ATaille);
}

}  // namespace

// The accepted limits are 7, 1, 99 and 99. Each refused header exceeds one of them by one, or is
// one byte short of 24.
TEST(FormatsAnciensOV, MultiFileHeaderIsRecognisedByItsWordsOnly) {
    const struct {
        const char* Nom;
        QByteArray Octets;
        bool Reconnu;
    } cas[] = {
        {"bounds", EnteteMultiFichier(7, 1, 99, 99), true},
        {"longer file", EnteteMultiFichier(3, 0, 0, 0, 4000), true},
        {"23 bytes", EnteteMultiFichier(7, 1, 0, 0, 23), false},
        {"first word 8", EnteteMultiFichier(8, 0, 0, 0), false},
        {"second word 2", EnteteMultiFichier(7, 2, 0, 0), false},
        {"third word 100", EnteteMultiFichier(7, 1, 100, 0), false},
        {"last word 100", EnteteMultiFichier(7, 1, 0, 100), false},
        {"single-file signature", QByteArray::fromHex("4808") + QByteArray(300, '\0'), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Starting at 5 rather than 0 shows that the words are taken from the start of the stream
        // and that the caller's position is put back, whether the file is recognised or not.
        TFluxAncienEssai flux(c.Octets, 5);
        EXPECT_EQ(TSupFormatterSMPMultiFichier::ReconnaitFichier(flux.F.GetStream()), c.Reconnu);
        EXPECT_EQ(flux.F.GetStream()->Position(), 5);
    }
}

TEST(FormatsAnciensOV, MultiFileVersionTakesItsFourthNumberFrom311On) {
    const struct {
        QByteArray Octets;
        int32_t Code;
        const char* Version;
    } cas[] = {
        {EnteteMultiFichier(3, 1, 1, 5), 1, "3.1.1.5"},
        {EnteteMultiFichier(3, 1, 0, 5), 1, "3.1.0.0"},
        {EnteteMultiFichier(6, 0, 2, 9), 1, "6.0.2.9"},
        {EnteteMultiFichier(6, 0, 2, 9, 20), -1, ""},
    };
    for (const auto& c : cas) {
        TFluxAncienEssai flux(c.Octets);
        // Declared after flux, so the formatter is destroyed before the stream it works on.
        Possede<TSupFormatterSMPMultiFichier> f(Creer<TSupFormatterSMPMultiFichier>(&flux.F));
        // Starts as 1.2 so that the truncated header, 20 bytes, shows the version being emptied on
        // failure and not left as it was.
        TypeVersion v{1, 2};
        int32_t genre = 0;
        EXPECT_EQ(f->LireVersion(v, genre), c.Code);
        EXPECT_EQ(v.EnChaine(), QString::fromLatin1(c.Version));
        EXPECT_EQ(genre, PKX_OV);
    }
}

// The file name is the same throughout, so the bytes alone decide. The two signature bytes are
// enough for version 7, and a header that no class recognises gives a null class.
TEST(FormatsAnciensOV, TheListTriesMultiFileThenSingleFileThenVersion7) {
    Ref<TListeNetFormatterClassOV> liste = Creer<TListeNetFormatterClassOV>();
    EXPECT_EQ(liste->ClasseEcriture(), ClasseNetFormatter<TSupFormatterOrvMonoFichier>());
    const struct {
        QByteArray Octets;
        TNetFormatterClass Classe;
    } cas[] = {
        {EnteteMultiFichier(6, 1, 2, 0), ClasseNetFormatter<TSupFormatterSMPMultiFichier>()},
        {QByteArray::fromHex("4808") + QByteArray(300, '\0'),
         ClasseNetFormatter<TSupFormatterOrvMonoFichier>()},
        {QByteArray::fromHex("0E0D") + QByteArray(300, '\0'), ClasseNetFormatter<TNetDataBaseFormatterOV7>()},
        {QByteArray::fromHex("0E0D"), ClasseNetFormatter<TNetDataBaseFormatterOV7>()},
        {EnteteMultiFichier(8, 0, 0, 0), nullptr},
    };
    for (const auto& c : cas) {
        TFluxAncienEssai flux(c.Octets);
        EXPECT_EQ(liste->ChercherClasse(&flux.F, u"base.orv"_qs), c.Classe);
    }
}

TEST(FormatsAnciensOV, Version7RenamesTwoDataBelow800IgnoringCase) {
    // The stream is empty: the translation depends on the name and the version passed in, not on
    // file contents.
    TFluxAncienEssai flux({});
    Possede<TNetDataBaseFormatterOV7> f(Creer<TNetDataBaseFormatterOV7>(&flux.F));
    // The whole name must match, so SMSX is left alone. From 8.0.0 on, the names come back as they
    // were given.
    const struct {
        const char* Nom;
        TypeVersion Version;
        const char* Traduit;
    } cas[] = {
        {"courrierenvoye", {7, 2, 0}, "LETTREENVOYEE"},
        {"COURRIERENVOYE", {7, 9, 9, 9}, "LETTREENVOYEE"},
        {"Sms", {7, 0}, "SMSENVOYE"},
        {"SMSX", {7, 0}, "SMSX"},
        {"COURRIERENVOYE", {8, 0, 0}, "COURRIERENVOYE"},
        {"SMS", {8, 0, 1}, "SMS"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(f->TraduireNomNetDonnee(QString::fromLatin1(c.Nom), c.Version),
                  QString::fromLatin1(c.Traduit))
            << c.Nom;
    EXPECT_EQ(f->GetEncoding(), TEncoding::ANSI());
}

TEST(FormatsAnciensOV, OpeningAnotherVersionFollowsFormatAndUser) {
    TypeDemandeLectureVersion d;
    d.NomProgramme = u"Essai"_qs;
    d.VersionProgramme = {10, 0, 5, 1};
    d.Classe = ClasseNetFormatter<TSupFormatterSMPMultiFichier>();
    d.VersionFichier = {6, 3, 0, 2};
    // Even an administrator in modification is refused here: the multi-file format cannot be
    // opened at all, and the message gives both versions by their first two numbers.
    d.AdministrateurEnModification = true;
    Ref<IErreur> erreur;
    EXPECT_EQ(VerifierVersionLisibleOV(d, erreur), -1);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(),
              u"Essai 10.0 ne permet pas de relire les bases enregistrées avec la version 6.3. Vous devez "
              u"d'abord télécharger Essai 7.0 puis ouvrir et enregistrer votre base. "_qs);

    const QString refus =
        u"Après une mise à jour, seul un administrateur en modification peut convertir une base."_qs;
    const struct {
        TNetFormatterClass Classe;
        TypeVersion Fichier;
        bool Admin;
        int32_t Reponse;
    } cas[] = {
        {ClasseNetFormatter<TNetDataBaseFormatterOV7>(), {7, 2, 0}, false, -1},
        {ClasseNetFormatter<TNetDataBaseFormatterOV7>(), {7, 2, 0}, true, 1},
        {ClasseNetFormatter<TSupFormatterOrvMonoFichier>(), {10, 0, 4}, false, -1},
        {ClasseNetFormatter<TSupFormatterOrvMonoFichier>(), {10, 0, 5}, false, 1},
        {ClasseNetFormatter<TSupFormatterOrvMonoFichier>(), {10, 0, 5, 9}, false, 1},
    };
    for (const auto& c : cas) {
        d.Classe = c.Classe;
        d.VersionFichier = c.Fichier;
        d.AdministrateurEnModification = c.Admin;
        EXPECT_EQ(VerifierVersionLisibleOV(d, erreur), c.Reponse) << c.Fichier.EnChaine().toStdString();
        if (c.Reponse < 0) {
            ASSERT_TRUE(erreur);
            EXPECT_EQ(erreur->GetMessage(), refus);
        } else {
            // The same erreur serves every case, so a success has to clear what the refusal before
            // it left there.
            EXPECT_FALSE(erreur);
        }
    }
}

namespace {

using TNetBaseAncienneEssai = test::TNetBaseTextesEssai;

// Makes the test base use the list of planning formats, built for 8.0.0, the version the test also
// declares for the application.
class TPersonnalisationAncienne : public test::TPersonnalisationFactice {
public:
    Ref<IListeNetFormatterClass> GetListeFormats() override {
        return Ref<IListeNetFormatterClass>(
            static_cast<IListeNetFormatterClass*>(Creer<TListeNetFormatterClassOV>(TypeVersion{8, 0, 0})));
    }
};

// ANoms decides which data the base has, so the reader can be given other names than the writer.
std::unique_ptr<TNetBaseAncienneEssai> BaseAncienne(const QStringList& ANoms, const TypeVersion& AVersion) {
    auto base = std::make_unique<TNetBaseAncienneEssai>(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationAncienne>()), 0, nullptr);
    base->Noms = ANoms;
    base->SetVersion(AVersion, true);
    return base;
}

}  // namespace

TEST(FormatsAnciensOV, AVersion7FileReadsItsRenamedDataUnderTheirNewNames) {
    QTemporaryDir dossier;
    test::DefinirInformationApplication(TypeVersion{8, 0, 0});
    // Both files get the version-7 signature; only the version they were written with differs, and
    // it alone decides whether the names are translated.
    for (const TypeVersion& version : {TypeVersion{7, 1, 0}, TypeVersion{8, 0, 0}}) {
        SCOPED_TRACE(version.EnChaine().toStdString());
        const QString chemin = dossier.filePath(u"v7-"_qs + version.EnChaine() + u".orv"_qs);
        {
            auto ecrite = BaseAncienne({u"ALPHA"_qs, u"courrierEnvoye"_qs, u"SMS"_qs}, version);
            ecrite->Donnee(u"ALPHA"_qs)->Texte = u"a"_qs;
            ecrite->Donnee(u"courrierEnvoye"_qs)->Texte = u"lettre"_qs;
            ecrite->Donnee(u"SMS"_qs)->Texte = u"sms"_qs;
            ASSERT_TRUE(ecrite->ChangerChemin(chemin, false));
            auto* fichier = dynamic_cast<TFichierNetBase*>(ecrite->Fichier());
            // Ouvrir and EcrireBase return an error, so a false value means success.
            ASSERT_FALSE(fichier->Ouvrir(GOF_LectureEcriture, true));
            ASSERT_FALSE(fichier->EcrireBase(ecrite.get(), nullptr));
        }
        {
            // The same layout under the version-7 signature.
            QFile f(chemin);
            // ReadWrite keeps the contents, where WriteOnly alone would empty the file. The two
            // bytes then replace the signature at offset 0 and nothing else.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(QByteArray::fromHex("0E0D"));
        }
        // The reader has both the old and the new names, so a text that lands under the wrong one
        // is seen and not lost.
        auto lue = BaseAncienne(
            {u"ALPHA"_qs, u"LETTREENVOYEE"_qs, u"SMSENVOYE"_qs, u"SMS"_qs, u"courrierEnvoye"_qs}, version);
        ASSERT_TRUE(lue->ChangerChemin(chemin, false));
        auto* fichier = dynamic_cast<TFichierNetBase*>(lue->Fichier());
        ASSERT_FALSE(fichier->Ouvrir(GOF_LectureEcriture, false));
        TypeListeString classes;
        fichier->LireBase(lue.get(), classes);
        // True for 7.1.0, false for 8.0.0. The checks below go in pairs: one name holds the text
        // and its counterpart must stay empty.
        const bool renomme = version < TypeVersion{8, 0, 0};
        EXPECT_EQ(lue->Donnee(u"ALPHA"_qs)->Texte, u"a"_qs);
        EXPECT_EQ(lue->Donnee(u"LETTREENVOYEE"_qs)->Texte, renomme ? u"lettre"_qs : QString());
        EXPECT_EQ(lue->Donnee(u"courrierEnvoye"_qs)->Texte, renomme ? QString() : u"lettre"_qs);
        EXPECT_EQ(lue->Donnee(u"SMSENVOYE"_qs)->Texte, renomme ? u"sms"_qs : QString());
        EXPECT_EQ(lue->Donnee(u"SMS"_qs)->Texte, renomme ? QString() : u"sms"_qs);
    }
    // The registration outlives this function, so it is withdrawn before other tests run.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}
