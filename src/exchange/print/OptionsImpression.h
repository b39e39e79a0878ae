// The print options the engine reads: fonts, margins and gutters, the options of a whole
// report (page layout, header, footer, copies for cutting), of each printable, and of each
// output target (printer, screen image, PDF). Each knows its defaults and saves the
// settings that persist into a property tree, reading only the keys the tree holds.
//
// Lengths in pixels always go through the converter of the run they are asked for, given
// as an argument: there is no converter outside a page generation.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "exchange/print/DessinImp.h"
#include "foundation/settings/Proprietes.h"

namespace orv {

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

enum TypeGestionRenvoisImp : uint8_t {
    impRenvoisAucun,
    impRenvoisSousBloc,
    impRenvoisApresPage,
    impRenvoisCumulesALaFin
};
enum TypeCibleRapport : uint8_t {
    impCibleAucune,
    impCibleImprimante,
    impCibleMail,
    impCiblePDF,
    impCibleICAL,
    impCiblePublication
};
enum TypeFormatDocument : uint8_t { impA5, impA4, impA3, impPersonnalise };
enum TypeUniteImageImp : uint8_t { imgMillimetre, imgPixel };
enum TypeUniteImp : uint8_t { impCentimetre, impPixel, impInch };

class TPoliceImpression {
public:
    TPoliceImpression(TypePica ATaille = 8, TypePica AMin = 5, QString ANom = QStringLiteral("Arial"))
        : FTailleSouhaitee(ATaille), FTailleMin(AMin), FNom(std::move(ANom)) {}
    int TailleSouhaiteeEnPixels(const TConvertisseurUnitesImp& AConv, int ADelta = 0) const {
        return AConv.PicasEnPixelsY(FTailleSouhaitee + ADelta);
    }
    int TailleMinEnPixels(const TConvertisseurUnitesImp& AConv) const {
        return AConv.PicasEnPixelsY(FTailleMin);
    }
    void LireProps(TProprietes& AProps);
    void EcrireProps(TProprietes& AProps) const;

    TypePica FTailleSouhaitee;
    TypePica FTailleMin;
    QString FNom;
};

// Four values, 0 left, 1 top, 2 right, 3 bottom, in one unit; even indexes are horizontal.
class TMarges {
public:
    TMarges(long double AGauche = 0, long double AHaut = 0, long double ADroite = 0, long double ABas = 0,
            TypeUniteImp AUnite = impCentimetre)
        : FVals{AGauche, AHaut, ADroite, ABas}, FUnite(AUnite) {}
    int EnPixels(int AIndex, const TConvertisseurUnitesImp& AConv) const;
    // Stores a pixel count at that index and turns the whole set to pixels.
    void SetEnPixels(int AIndex, int APixels);
    int GaucheEnPixels(const TConvertisseurUnitesImp& C) const { return EnPixels(0, C); }
    int HautEnPixels(const TConvertisseurUnitesImp& C) const { return EnPixels(1, C); }
    int DroiteEnPixels(const TConvertisseurUnitesImp& C) const { return EnPixels(2, C); }
    int BasEnPixels(const TConvertisseurUnitesImp& C) const { return EnPixels(3, C); }

    std::array<long double, 4> FVals;
    TypeUniteImp FUnite;
};
// Horizontal (0) and vertical (1) gutters between blocks.
using TGouttieres = TMarges;

// The size of a rendered document.
struct TRenduImage {
    TypeFormatDocument FFormatDocument = impA4;
    QSize FTailleDocumentPersonnalise{1024, 768};
    TypeUniteImageImp FUniteDocumentPersonnalise = imgPixel;
    // Width and height in millimetres of A5, A4 and A3 in portrait; the custom size taken
    // as screen pixels otherwise.
    QSize TailleDocumentMM(const TConvertisseurUnitesImp& AConv) const;
};

class TOptionsCible {
public:
    virtual ~TOptionsCible() = default;
    virtual void LireProps(TProprietes& AProps);
    virtual void EcrireProps(TProprietes& AProps) const;

    TMarges FMargesNonImprimable;  // of the device, never persisted
    bool FUnDocumentParRessource = false;
    bool FDeclencherAlerteCible = false;
    int FLimiteAlerteCible = 0;  // pages; 0 = no alert
};

class TOptionsCibleImprimante : public TOptionsCible {
public:
    void LireProps(TProprietes& AProps) override;
    void EcrireProps(TProprietes& AProps) const override;
    // The name of the first available paper with the stored code; empty when none.
    QString GetTexteFormatPapier() const;

    int FNbCopies = 1;
    uint16_t FFormatPapier = 0;  // platform paper code; 0 leaves the printer's own
    bool FCopiesTriees = false;
    uint16_t FQualite = 0;
    std::vector<std::pair<QString, uint16_t>> FFormatPapierDisponible;  // name, paper code
    bool FNoirEtBlanc = false;
};

class TOptionsCibleImage : public TOptionsCible {
public:
    TOptionsCibleImage() { FRenduImage.FFormatDocument = impPersonnalise; }
    void LireProps(TProprietes& AProps) override;
    void EcrireProps(TProprietes& AProps) const override;

    TRenduImage FRenduImage;
};

class TOptionsCiblePDF : public TOptionsCibleImage {
public:
    TOptionsCiblePDF() {
        FRenduImage.FFormatDocument = impA4;
        FRenduImage.FUniteDocumentPersonnalise = imgMillimetre;
    }
    void LireProps(TProprietes& AProps) override;
    void EcrireProps(TProprietes& AProps) const override;

    QString FRepertoire;  // never persisted
    bool FOuvertureDossier = false;
    bool FConfirmationRepertoire = true;
    bool FPDFModifiable = false;
    bool FPDFImprimable = true;
};

// The iCal target's options; the iCal export gives them their meaning.
class TOptionsCibleICAL : public TOptionsCibleImage {
public:
    void LireProps(TProprietes& AProps) override;
    void EcrireProps(TProprietes& AProps) const override;

    bool FAjoutDateNomFichier = false;
    QString FRepertoire;  // never persisted
    bool FGestionFuseauHoraire = false;
    bool FOuvertureDossier = false;
    bool FIgnorerCalendrierVide = false;
    bool FConfirmationRepertoire = true;  // never persisted
    bool FNomFichierAvecUID = false;
    bool FNomFichierAvecCleUnique = true;
};

// The settings every print definition shares.
class TOptionsImpressionCommun {
public:
    // The folders start as the default local folders for "pdf" and "ical" files.
    TOptionsImpressionCommun();
    virtual ~TOptionsImpressionCommun() = default;
    virtual void LireOptions(TProprietes& AProps);
    virtual void EcrireOptions(TProprietes& AProps) const;

    QString FRepertoirePDF;
    QString FRepertoireICAL;
    bool FPublipostageAvecEtiquettes = false;
    uint32_t FNumeroEnteteRemplace = 0;  // the header replaced in mail merge
    QString FObjetMailPublipostage;
};

class TOptionsRapport {
public:
    TOptionsRapport();
    // True when date, page number or logo is shown, or a shown base name or left text is
    // not blank, or the temporary-version flag is set.
    bool EnTetePagePresente() const;
    void LireProps(TProprietes& AProps);
    void EcrireProps(TProprietes& AProps) const;

    bool FDebugTrace = false;
    TPrinterOrientation FOrientation = poLandscape;
    QString FNomDuJob;
    bool FAvecDate = true;
    bool FAvecPage = true;
    bool FAvecBase = false;
    bool FAvecLogo = false;
    uint32_t FLogoIdent = 0;
    bool FAvecEtablissement = true;
    QString FEnteteGauche;
    bool FAvecPied = true;
    QStringList FPied;
    TMarges FMargesPage{1, 1, 1, 1};
    TMarges FTaillesEnteteEtPied{0, 0.5L, 0, 0.5L};  // header height (1), least footer height (3)
    TPoliceImpression FPoliceEntete;
    TPoliceImpression FPolicePied;
    TMarges FMargePiedPage{0, 0.3L, 0, 0};  // vertical (1): space above the footer
    QString FNomBase;
    int FNbRepetitionsPourMassicotage = 1;
    bool FInterdireSortie = false;
    bool FVersionTemporaireOrigineClientServeur = false;
    bool FAvecCopyright = true;
};

class TOptionsImprimable {
public:
    TOptionsImprimable();
    void LireProps(TProprietes& AProps);
    void EcrireProps(TProprietes& AProps) const;

    bool FRenvoisSontDelegues = false;
    TPoliceImpression FPoliceTitre{12, 5};
    QString FTitre = QStringLiteral("Titre non précisé");
    TGouttieres FGouttieresBlocs{1, 1, 0, 0};  // horizontal (0), vertical (1)
    TMarges FMargesTexte{0.04L, 0.05L, 0.04L, 0.05L};
    TPoliceImpression FPolice{8, 3};
    bool FEstRenvoisParBloc = false;
    TypeGestionRenvoisImp FGestionRenvois = impRenvoisAucun;
    TPoliceImpression FPoliceCommentaire{8, 3};
};

}  // namespace orv
