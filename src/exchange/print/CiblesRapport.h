// The concrete print targets: the screen (pages laid out for the preview, no output of
// their own), the PDF files (one per document, or one for the whole report, written by
// QPdfWriter and then protected through the platform layer), and the printer (QPrinter,
// whose output may itself be a PDF file); and the set of targets a print dialog offers.
#pragma once

#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/print/Rapport.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(Impression_RS_Attention, u"Attention !");
ORV_RESOURCESTRING(Impression_RS_AlerteNbPages,
                   u"Vous avez lancé une impression de %d pages. Confirmez-vous cette impression ?");
ORV_RESOURCESTRING(Impression_RS_PdfDejaOuvert,
                   u"Vérifiez qu'il n'est pas déjà ouvert par un autre programme.");
ORV_RESOURCESTRING(Impression_RS_CreationDe, u"Création de");
ORV_RESOURCESTRING(Impression_RS_Impossible, u"impossible");
ORV_RESOURCESTRING(Impression_RS_ImpressionImpossible, u"Impression impossible !");
ORV_RESOURCESTRING(Impression_RS_Impression, u"Impression");
ORV_RESOURCESTRING(Impression_RS_EnCours, u"en cours...");
ORV_RESOURCESTRING(Impression_RS_CreationFichiersPdf, u"Création des fichiers PDF");

// The platform's paper codes and the page sizes they name.
struct TFormatPapier {
    uint16_t Code;
    QPageSize::PageSizeId Taille;
};
inline constexpr uint16_t cPapierA4 = 9;
const std::vector<TFormatPapier>& FormatsPapier();
// The page size of a paper code; none for a code the table does not know.
std::optional<QPageSize::PageSizeId> TaillePourCodePapier(uint16_t ACode);
uint16_t CodePapierPourTaille(QPageSize::PageSizeId ATaille);  // 0 when unknown

class TCibleRapportEcran : public TCibleRapport {
public:
    // AResolution 0: the default printer's when there is one, else the screen's.
    explicit TCibleRapportEcran(TRapport* ARapport, int AResolution = 0);
    std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImage>(); }
    QSize TaillePagePixels() override;
    std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
    void ConfigurerCible() override;
    void OrienterCible(TPrinterOrientation) override { ConfigurerCible(); }
    void CreerMetafileEtCanvas(std::unique_ptr<QPicture>& AMetafile,
                               std::unique_ptr<QPainter>& ACanvas) override {
        EnregistrerPage(AMetafile, ACanvas, FResolution);
    }
    bool Lancer() override { return false; }
    TOptionsCibleImage& OptionsImage() { return dynamic_cast<TOptionsCibleImage&>(*FOptions); }
    int Resolution() const { return FResolution; }  // dots per inch of the laid-out pages

private:
    int FResolution;
};

class TCibleRapportPDF : public TCibleRapportEcran {
public:
    explicit TCibleRapportPDF(TRapport* ARapport, int AResolution = 0)
        : TCibleRapportEcran(ARapport, AResolution) {}
    std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCiblePDF>(); }
    // Asks for the folder and the name (without a person: the folder as it is); writes one
    // file per document, or one for the whole report. False when the save-as was cancelled:
    // nothing is written then. The user's interruption through the gauge stops the run after
    // a whole page, removes the file being written and passes on.
    bool Lancer() override;
    TOptionsCiblePDF& OptionsPDF() { return dynamic_cast<TOptionsCiblePDF&>(*FOptions); }
    // The files written by the last run, in order.
    const QStringList& FichiersEcrits() const { return FFichiersEcrits; }

protected:
    // The save-as dialog; false when cancelled.
    virtual bool DemanderFichier(QString& ADossier, QString& ANom, bool AConfirmerEcrasement);

private:
    // Nothing for a document without pages; a failure is shown to the user and the run goes on.
    // ANom makes the file's name, cleaned; ATitre is the PDF's title.
    void GenererUnDocumentPDF(const TDocument& ADocument, const QString& ADossier, const QString& ANom,
                              const QString& ATitre);
    // The whole report's name without a job name: the first document its printables named.
    QString NomDocumentUnique() const;

    QStringList FFichiersEcrits;
};

class TCibleRapportImprimante : public TCibleRapport {
public:
    // APrinter (not owned) may be given, a PDF-writing one in tests; else the default printer.
    explicit TCibleRapportImprimante(TRapport* ARapport, QPrinter* APrinter = nullptr);
    ~TCibleRapportImprimante() override;
    std::unique_ptr<TOptionsCible> CreerOptions() override {
        return std::make_unique<TOptionsCibleImprimante>();
    }
    void CalculerTaillePage(QSize& ATaillePhysique) override;
    QSize TaillePagePixels() override;
    std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
    void ConfigurerCible() override;
    void RestaurerConfigurationCible() override;
    void OrienterCible(TPrinterOrientation AOrientation) override;
    void CreerMetafileEtCanvas(std::unique_ptr<QPicture>& AMetafile,
                               std::unique_ptr<QPainter>& ACanvas) override {
        EnregistrerPage(AMetafile, ACanvas, FPrinter->logicalDpiY());
    }
    // Reads the printer's papers into the options; true when the stored paper changed.
    bool LireConfigurationCible();
    bool Lancer() override;
    TOptionsCibleImprimante& OptionsImprimante() { return dynamic_cast<TOptionsCibleImprimante&>(*FOptions); }
    QPrinter& Printer() { return *FPrinter; }
    // The job titles of the last run, in order.
    const QStringList& TravauxImprimes() const { return FTravaux; }

    // The stored paper kept when the sorted list offers it, else A4, else the list's first;
    // 0 for an empty list.
    static uint16_t ControlerFormatPapier(uint16_t AFormat,
                                          const std::vector<std::pair<QString, uint16_t>>& AListe);

private:
    bool ImprimerDocument(const TDocument& ADocument, int APremiere, int ADerniere, const QString& ATitre);
    void CalculerMargesNonImprimable();

    std::unique_ptr<QPrinter> FPrinterPropre;
    QPrinter* FPrinter;  // not owned when given
    struct TSauvegarde {
        QPageLayout Mise;
        int Copies;
        bool Triees;
    };
    std::optional<TSauvegarde> FSauvegarde;
    QPageLayout::Orientation FOrientationFeuille = QPageLayout::Portrait;  // the sheets of a run
    QStringList FTravaux;
};

// One target per kind, owned; the kind impCibleAucune is never used.
class TListeCibleRapport {
public:
    void Vider();
    // Frees the target already held for that kind.
    void AjouterCible(std::unique_ptr<TCibleRapport> ACible, TypeCibleRapport AType);
    TCibleRapport* GetCibleRapport(TypeCibleRapport AType) const;
    void LireOptions(TProprietes& AProprietes);
    void EcrireOptions(TProprietes& AProprietes);
    static QString NomPropriete(TypeCibleRapport AType);

private:
    std::array<std::unique_ptr<TCibleRapport>, 6> FListe;
};

}  // namespace orv
