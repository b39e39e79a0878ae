// The history of automatic imports as the about-the-base window shows it: one row per kind
// with its last import, black when it went well and red otherwise, and the hint of a row.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "admin/scheduled/InformationImportAuto.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "support/BaseServieVide.h"
#include "ui/kit/lists/SkinListe.h"

namespace orv {
namespace {

// Seeds a fresh base with five import records over three kinds, then reads them back twice:
// through the model, cell by cell, and through the frame, as pixels. SetUp runs before each test,
// so both see the same records. Their expectations depend on the seeded dates and outcomes, so
// changing a record means changing the expected rows as well.
class HistoriqueImportsTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside Creer would only leave Creer itself; the macro makes it stop
        // SetUp too, before the service is asked for on a base that isn't there.
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        const auto s = ServiceLocalRequis<IServiceSourceImportAuto>(B.Liste(), ContexteEnCours());
        const auto creer = [&](const QString& ATable, TDateTime ADate, bool ASansErreur,
                               const QString& AFichier) {
            // The success flag decides the rest of the record: 3 and no error text when true, 0
            // and "Fichier absent" when false.
            TNumero<TXiSourceImportAuto> n;
            s->Creer(ATable, ADate, ASansErreur, ASansErreur ? 3 : 0,
                     ASansErreur ? QString() : u"Fichier absent"_qs, u"/srv/imports/"_qs, AFichier, ADate,
                     TypeProduitsMessage{int64_t(PKX_OV)}, n);
        };
        // 46000.5 is 9 December 2025 at noon.
        creer(u"Enseignants"_qs, 46000.5, true, u"profs.csv"_qs);
        creer(u"Enseignants"_qs, 46001.25, false, u"profs.csv"_qs);  // a later failure: the success shows
        // This kind has no success to fall back on, so its failure is the one shown.
        creer(u"Salles"_qs, 46001.75, false, u"salles.csv"_qs);
        creer(u"Matières"_qs, 45999.0, true, u"matieres.csv"_qs);
        creer(u"Matières"_qs, 46000.0, true, u"matieres2.csv"_qs);
    }
    test::TBaseServieVide B;
};

TEST_F(HistoriqueImportsTest, EachKindShowsItsLastImportInTheKindsOrder) {
    const TModeleInformationImportAuto m(&B.Base());
    ASSERT_EQ(m.NombreImportsAuto(), 3);
    EXPECT_EQ(m.HauteurPanneau(), 3 * 18 + 68);
    struct Ligne {
        QString Table, Date, Fichier;
        bool SansErreur;
    };
    // Creation began with Enseignants, so this order can't come from the order of insertion.
    const Ligne attendues[] = {
        {u"Matières"_qs, u"le 09/12/2025 à 00:00"_qs, u"/srv/imports/matieres2.csv"_qs, true},
        {u"Enseignants"_qs, u"le 09/12/2025 à 12:00"_qs, u"/srv/imports/profs.csv"_qs, true},
        {u"Salles"_qs, u"le 10/12/2025 à 18:00"_qs, u"/srv/imports/salles.csv"_qs, false},
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(m.TexteCellule(0, r), attendues[r].Table);
        EXPECT_EQ(m.TexteCellule(1, r), attendues[r].Date);
        EXPECT_EQ(m.TexteCellule(2, r), attendues[r].Fichier);
        EXPECT_EQ(m.SansErreur(r), attendues[r].SansErreur);
    }
    EXPECT_EQ(m.Bulle(1), u"Fichier /srv/imports/profs.csv importé le 09/12/2025 à 12:00"_qs);
    EXPECT_EQ(
        m.Bulle(2),
        u"Erreur(s) détectée(s) sur le fichier /srv/imports/salles.csv importé le 10/12/2025 à 18:00"_qs);
    // Row 3 is one past the last: hint and cell both come back empty instead of failing.
    EXPECT_EQ(m.Bulle(3), QString());
    EXPECT_EQ(m.TexteCellule(0, 3), QString());
    EXPECT_EQ(TModeleInformationImportAuto::LargeursColonnes(500), (std::vector<int>{80, 130, 300}));
}

TEST_F(HistoriqueImportsTest, TheFrameDrawsTheRowsInBlackAndRed) {
    TFrameInformationImportAuto frame(&B.Base());
    frame.resize(520, frame.Modele().HauteurPanneau());
    frame.show();
    EXPECT_EQ(frame.NombreImportsAuto(), 3);
    EXPECT_EQ(frame.ListeImportAuto->Liste()->FixedRows(), 0);
    const QImage image = frame.grab().toImage();
    int rouges = 0, noirs = 0;
    for (int y = frame.ListeImportAuto->y(); y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Loose thresholds rather than exact colours, since smoothed text edges blend with the
            // background.
            const QColor c = image.pixelColor(x, y);
            rouges += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            noirs += c.red() < 40 && c.green() < 40 && c.blue() < 40;
        }
    EXPECT_GT(rouges, 20);
    EXPECT_GT(noirs, 40);
    const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
    // QImage::save doesn't create missing folders, so the folder has to exist first.
    QDir().mkpath(dossier);
    EXPECT_TRUE(image.save(dossier + u"HistoriqueImportsAuto.png"_qs));
    frame.hide();
}

}  // namespace
}  // namespace orv
