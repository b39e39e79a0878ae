// The print engine in the server's composition: a printing form opened by its identifier
// through the registered print definitions prints the test printable to a PDF file and to
// a printer writing PDF, offscreen, where every question answers its default; a report
// without a job name is written under its document's name and title.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include "exchange/definitions/DefinitionImpression.h"
#include "exchange/print/CiblesRapport.h"
#include "exchange/print/FicheApercuImp.h"
#include "exchange/print/ImprimableEssai.h"
#include "exchange/print/SkinFormImpression.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/RegistreParametres.h"
#include "platform/Registry.h"
#include "server/ApplicationServeur.h"
#include "server/ExtensionFenetreServeur.h"
#include "server/fenetre/ExtensionFenetre.h"
#include "support/ModalesEssai.h"
#include "support/OutilsPdf.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/Patience.h"

namespace orv {
namespace {

// Prints, once shown, five pages of the test printable to the folder its settings name:
// to "essai.pdf" through the PDF target, and pages 2 to 3 to "imprimante.pdf" through a
// printer writing PDF, with the big-job question on.
class TFicheImpressionEssai : public TKXSkinFormImpression {
public:
    using TKXSkinFormImpression::TKXSkinFormImpression;
    static inline bool Imprime = false;
    static inline bool Interrompu = false;
    static inline bool ImagesOutils = false;  // the preview's tool buttons showed pictures

protected:
    void showEvent(QShowEvent* AEvent) override {
        TKXSkinFormImpression::showEvent(AEvent);
        QTimer::singleShot(0, this, [this] {
            Imprime = Imprimer();
            accept();
        });
    }

private:
    bool Imprimer() {
        const QString dossier = Proprietes()->Get(u"Dossier", QString());
        bool ok = true;
        {
            TRapport rapport;
            rapport.Options().FOrientation = poPortrait;
            rapport.Options().FNomDuJob = QStringLiteral("essai");
            TImprimableEssai imp(&rapport, TImprimableEssai::Blocs(5, QSize(5000, 5000)),
                                 QStringLiteral("Essai"));
            imp.FNumeroterPages = true;
            auto pdf = CreerCible<TCibleRapportPDF>(&rapport, 72);
            pdf->OptionsPDF().FRepertoire = dossier;
            rapport.SetCibleRapport(pdf.get(), impCiblePDF);
            ok = rapport.Lancer() && ok;
        }
        {
            TRapport rapport;
            rapport.Options().FOrientation = poPortrait;
            TImprimableEssai imp(&rapport, TImprimableEssai::Blocs(5, QSize(5000, 5000)),
                                 QStringLiteral("Essai"));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dossier + QStringLiteral("/imprimante.pdf"));
            printer.setResolution(72);
            auto cible = CreerCible<TCibleRapportImprimante>(&rapport, &printer);
            cible->OptionsImprimante().FDeclencherAlerteCible = true;
            cible->OptionsImprimante().FLimiteAlerteCible = 1;
            rapport.SetCibleRapport(cible.get(), impCibleImprimante);
            rapport.LancerApercu();
            rapport.SetRangePage(2, Parametre());
            ok = rapport.Lancer() && ok;
        }
        {
            // No job name: the file and its title are the printable's document.
            TRapport rapport;
            TImprimableEssai imp(&rapport, TImprimableEssai::Blocs(1, QSize(5000, 5000)),
                                 QStringLiteral("Emploi du temps élève"));
            auto pdf = CreerCible<TCibleRapportPDF>(&rapport, 72);
            pdf->OptionsPDF().FRepertoire = dossier;
            rapport.SetCibleRapport(pdf.get(), impCiblePDF);
            ok = rapport.Lancer() && ok;
        }
        {
            TRapport rapport;
            rapport.Options().FNomDuJob = QStringLiteral("interrompu");
            TImprimableEssai imp(&rapport, TImprimableEssai::Blocs(5, QSize(5000, 5000)));
            auto pdf = CreerCible<TCibleRapportPDF>(&rapport, 72);
            pdf->OptionsPDF().FRepertoire = dossier;
            rapport.SetCibleRapport(pdf.get(), impCiblePDF);
            auto* jauge = TKXSkinPatience::CreateAvecOptions(this, QString(), optBoutonInterrompre, nullptr);
            rapport.SetProgression(Ref<IProgression>(jauge));
            // Served by the events the run lets through after its first page.
            QTimer::singleShot(0, jauge, [jauge] { jauge->BoutonInterrompre()->DeclencherClic(); });
            try {
                rapport.Lancer();
            } catch (const EExceptionImpressionInterruption&) {
                Interrompu = true;
            }
        }
        {
            TRapport rapport;
            rapport.Options().FOrientation = poPortrait;
            TImprimableEssai imp(&rapport, TImprimableEssai::Blocs(5, QSize(5000, 5000)));
            auto ecran = CreerCible<TCibleRapportEcran>(&rapport, 96);
            ecran->OptionsImage().FRenduImage.FFormatDocument = impA4;
            rapport.SetCibleRapport(ecran.get(), impCibleImprimante);
            rapport.LancerApercu();
            TFicheApercuImp apercu(this);
            apercu.SetRapport(&rapport, impCibleImprimante);
            test::ActionSurModale fermeture([&apercu](QWidget*) {
                ImagesOutils =
                    !apercu.BoutonZoomPlus->Glyph().isNull() && !apercu.BoutonPageSuiv->Glyph().isNull();
                apercu.reject();
            });
            apercu.exec();
            rapport.LibererApercu();
        }
        return ok;
    }
};

// Ends the application as the program does: its forms, then its objects, then the window's
// extension the windowed program installs before the start-up.
struct ApplicationLiberee {
    ApplicationLiberee() { InstallerExtensionFenetre(); }
    TApplicationServeur* App = nullptr;
    ~ApplicationLiberee() {
        if (App) App->Finaliser();
        TInstanceApplicationKestrany::Liberer();
        InstallerExtensionFenetreServeur(nullptr);
    }
};

TEST(ImpressionServie, AFormOpenedByItsIdentifierPrintsToPdfAndToAPrinterWithoutAsking) {
    QTemporaryDir dossier;
    platform::Registry::SetFolder(dossier.filePath(QStringLiteral("registre")));
    ApplicationLiberee liberee;
    TApplicationServeur* app = liberee.App = CreerApplicationServeur();
    app->Initialiser();
    ASSERT_FALSE(PersonnePourRepondre());  // offscreen: questions answer their default

    auto* definitions = dynamic_cast<TDefinitionImpression*>(DefinitionImpression().get());
    ASSERT_TRUE(definitions);
    definitions->Imprimantes = [] { return QStringList{QStringLiteral("PDF")}; };
    definitions->DeclarerFiche(&CreerFicheImpression<TFicheImpressionEssai>,
                               {QStringLiteral("Essai"), QStringLiteral("Impression")},
                               QStringLiteral("ImpEssai"));
    definitions->GetProprietes(QStringLiteral("ImpEssai"))->Ajouter(u"Dossier", dossier.path());
    EXPECT_FALSE(DefinitionImpression()->ImprimerDefinition({QStringLiteral("Inconnue")}, 0));
    ASSERT_TRUE(DefinitionImpression()->ImprimerDefinition(
        {QStringLiteral(" Essai "), QStringLiteral("Impression")}, 3));
    EXPECT_TRUE(TFicheImpressionEssai::Imprime);
    EXPECT_TRUE(TFicheImpressionEssai::Interrompu);
    EXPECT_FALSE(QFile::exists(dossier.filePath(QStringLiteral("interrompu.pdf"))));
    EXPECT_TRUE(TFicheImpressionEssai::ImagesOutils);
    // The preview's placement is kept in the server's settings for the portrait pages.
    EXPECT_FALSE(RegistreParametres()
                     ->LireUserClef(RacineRegistre() + QStringLiteral("Windows\\Print"),
                                    QStringLiteral("TFicheApercuImppoPortrait"))
                     .isEmpty());

    const QString pdf = dossier.filePath(QStringLiteral("essai.pdf"));
    EXPECT_TRUE(test::SortieOutilPdf(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), pdf})
                    .contains(u"R = 6"));
    const QString texte = test::SortieOutilPdf(QStringLiteral("pdftotext"),
                                               {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(texte.contains(u"Page 3/5")) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u"Bloc 3")) << texte.toStdString();

    const QString document = dossier.filePath(QStringLiteral("Emploi_du_temps_eleve.pdf"));
    EXPECT_TRUE(test::SortieOutilPdf(QStringLiteral("pdfinfo"), {document})
                    .contains(QRegularExpression(u"Title:\\s+Emploi du temps élève\\n"_qs)));
    EXPECT_FALSE(QFile::exists(dossier.filePath(QStringLiteral("DocumentSansNom.pdf"))));

    const QString imprimante = dossier.filePath(QStringLiteral("imprimante.pdf"));
    EXPECT_TRUE(test::SortieOutilPdf(QStringLiteral("pdfinfo"), {imprimante})
                    .contains(QRegularExpression(u"Pages:\\s+2\\n"_qs)));
    test::SortieOutilPdf(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), imprimante,
                          dossier.filePath(QStringLiteral("feuille"))});
    const QImage premiere(dossier.filePath(QStringLiteral("feuille-1.png")));
    ASSERT_FALSE(premiere.isNull());
    // The second page's block (the palette's second colour) covers the sheet inside the margins.
    EXPECT_NE(premiere.pixel(premiere.width() / 2, premiere.height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(premiere.pixel(5, 5), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace orv
