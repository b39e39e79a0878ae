#include <gtest/gtest.h>

#include "basefiles/FormatsAnciensOV.h"
#include "foundation/types/BinaryFormatter.h"

using namespace orv;

namespace {

// A stream holding AOctets, positioned at APosition.
struct TFluxAncienEssai {
    TFluxAncienEssai(const QByteArray& AOctets, int64_t APosition = 0) {
        F.GetStream()->Memoire()->Charger(AOctets);
        F.GetStream()->SetPosition(APosition);
    }
    TBinaryFormatter F{TEncoding::ANSI(), true};
};

// A multi-file header: words at 0, 2, 4, and 22.
QByteArray EnteteMultiFichier(uint16_t A, uint16_t B, uint16_t C, uint16_t D, int ATaille = 24) {
    QByteArray o(std::max(ATaille, 24), '\0');
    const auto mot = [&](int i, uint16_t v) {
        o[i] = char(v & 0xFF);
        o[i + 1] = char(v >> 8);
    };
    mot(0, A);
    mot(2, B);
    mot(4, C);
    mot(22, D);
    return o.left(ATaille);
}

}  // namespace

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
        Ref<TSupFormatterSMPMultiFichier> f = Creer<TSupFormatterSMPMultiFichier>(&flux.F);
        TypeVersion v{1, 2};
        int32_t genre = 0;
        EXPECT_EQ(f->LireVersion(v, genre), c.Code);
        EXPECT_EQ(v.EnChaine(), QString::fromLatin1(c.Version));
        EXPECT_EQ(genre, PKX_OV);
    }
}

TEST(FormatsAnciensOV, TheListTriesMultiFileThenSingleFileThenVersion7) {
    Ref<TListeNetFormatterClassOV> liste = Creer<TListeNetFormatterClassOV>();
    EXPECT_EQ(liste->ClasseEcriture(), ClasseNetFormatter<TSupFormatterOrvMonoFichier>());
    const struct {
        QByteArray Octets;
        TNetFormatterClass Classe;
    } cas[] = {
        {EnteteMultiFichier(6, 1, 2, 0), ClasseNetFormatter<TSupFormatterSMPMultiFichier>()},
        {QByteArray::fromHex("4808") + QByteArray(300, '\0'), ClasseNetFormatter<TSupFormatterOrvMonoFichier>()},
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
    TFluxAncienEssai flux({});
    Ref<TNetDataBaseFormatterOV7> f = Creer<TNetDataBaseFormatterOV7>(&flux.F);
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
        EXPECT_EQ(f->TraduireNomNetDonnee(QString::fromLatin1(c.Nom), c.Version), QString::fromLatin1(c.Traduit))
            << c.Nom;
    EXPECT_EQ(f->GetEncoding(), TEncoding::ANSI());
}

TEST(FormatsAnciensOV, OpeningAnotherVersionFollowsFormatAndUser) {
    TypeDemandeLectureVersion d;
    d.NomProgramme = u"Essai"_qs;
    d.VersionProgramme = {10, 0, 5, 1};
    d.Classe = ClasseNetFormatter<TSupFormatterSMPMultiFichier>();
    d.VersionFichier = {6, 3, 0, 2};
    d.AdministrateurEnModification = true;
    Ref<IErreur> erreur;
    EXPECT_EQ(VerifierVersionLisibleOV(d, erreur), -1);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(),
              u"Essai 10.0 ne permet pas de relire les bases enregistrées avec la version 6.3. Vous devez "
              u"d'abord télécharger Essai 7.0 puis ouvrir et enregistrer votre base. "_qs);

    const QString refus = u"Après une mise à jour, seul un administrateur en modification peut convertir une base."_qs;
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
            EXPECT_FALSE(erreur);
        }
    }
}
