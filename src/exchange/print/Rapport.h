// The report: turns the content of its printables into pages. Each page is a QPicture
// recorded through a painter the current target makes, so the same layout is printed,
// previewed or written as PDF. The report hands each printable one block of the page at a
// time; the printable says how big a block it wants and fills it; the report starts new
// pages when blocks no longer fit, follows the printable's orientation, and asks the target
// to file each finished page under the document the printable names. Sources let the same
// printables run once each (once per resource, say). Every page gets its frame (header,
// footer, page numbers, copies for cutting) from the report's own page furniture.
//
// A caller: creates the report, its printables (each registers itself) and optionally
// sources; makes a target current (SetCibleRapport); then either LancerApercu, reading the
// pages, and LibererApercu, or Lancer (the target generates, outputs and frees the pages).
//
// Main thread only. Pages, canvases and the converter live from GenererPages to LibererPages.
#pragma once

#include <QPainter>
#include <QPicture>
#include <QPoint>
#include <QSize>
#include <memory>
#include <vector>

#include "exchange/print/BlocImpression.h"
#include "exchange/print/Documents.h"
#include "exchange/print/OptionsImpression.h"
#include "exchange/screens/UtilitairesImpression.h"
#include "foundation/runtime/Progression.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/settings/Proprietes.h"

namespace orv {

ORV_RESOURCESTRING(Impression_RS_BlocVerrouille, u"Bloc verrouillé demandé pour impression");
ORV_RESOURCESTRING(Impression_RS_Interruption, u"Interruption impression utilisateur");
ORV_RESOURCESTRING(Impression_RS_GenerationEnCours, u"Génération en cours...");

// Raised by a printable to abandon the current source without a word.
ORV_DECLARE_EXCEPTION(EAbortImpressionSource, EAbortImpression);

class TRapport;
class TBlocImpression;

// Draws a page recorded in device pixels at that origin of a canvas on any device.
void DessinerPage(QPainter& ACanvas, const QPicture& APage, const QPoint& AOrigine = {});
// A new page recorded through a new canvas: what the targets that output pages make. The
// canvas's font keeps its points at AResolution (dots per inch of the target's pixels), as
// the recording would otherwise measure it at its own.
void EnregistrerPage(std::unique_ptr<QPicture>& AMetafile, std::unique_ptr<QPainter>& ACanvas,
                     int AResolution);

// Block options a printable returns with the size it wants; bits as stored.
enum TypeOptionBloc : uint8_t {
    obNouvellePage = 1,     // on a new page unless the page is still blank
    obForceAGauche = 2,     // starts a new row at the page's left
    obHauteurFixe = 4,      // the row moves to the block's bottom, not to its last line
    obVerifierHauteur = 8,  // alone: the needed height is checked against the block's
    obIgnorer = 64,         // the element is skipped
};
using TypeOptionsBloc = uint8_t;

class TSourceImprimable {
public:
    virtual ~TSourceImprimable() = default;
    bool FSautPageForcer = true;  // the source's first printable starts a new page
};

class TImprimable {
    friend class TRapport;

public:
    // Registers itself with the report (not owned by it).
    explicit TImprimable(TRapport* ARapport);
    virtual ~TImprimable();
    TImprimable(const TImprimable&) = delete;
    TImprimable& operator=(const TImprimable&) = delete;

    // True when something was printed into the block.
    virtual bool ImprimerBloc(TBlocImpression& ABloc, bool ADebutPage) = 0;
    virtual int HauteurNecessaire(TBlocImpression&) { return 0; }
    virtual void ImprimerRenvois(TBlocImpression&, bool /*AEffacer*/) {}
    // By default the whole page and [obHauteurFixe].
    virtual void TailleBlocSouhaitee(bool ADebutPage, bool AModeRenvois, QSize& ATaille,
                                     TypeOptionsBloc& AOptions);
    // Resets the gauge to a maximum of 0, then frees the data of an earlier run.
    virtual void Initialiser();
    virtual void LibererDonnees() {}
    virtual void Terminer() { FSourceImprimable = nullptr; }
    virtual void PasserALaSuite() = 0;
    virtual bool EstEpuise() { return true; }
    virtual bool RenvoisEnAttente() { return false; }
    virtual bool DoitImprimerRenvois();
    // Draws the printable's own page top; may move and shrink the content area.
    virtual void PreparerPage(TBlocImpression&, QPoint& /*AOrigine*/, QSize& /*ATaille*/) {}
    virtual void LireOptions(TProprietes& AProprietes);
    virtual void EcrireOptions(TProprietes& AProprietes);
    // The document a finished page belongs to.
    virtual bool NouveauDocument(int /*ANumeroPage*/, QString& ANomDocument) {
        ANomDocument.clear();
        return false;
    }
    virtual TPrinterOrientation GetOrientationCourante();

    TOptionsImprimable* Options() const { return FOptions.get(); }
    void SetOptions(std::unique_ptr<TOptionsImprimable> AOptions) { FOptions = std::move(AOptions); }
    TSourceImprimable* SourceImprimable() const { return FSourceImprimable; }
    void SetSourceImprimable(TSourceImprimable* ASource) { FSourceImprimable = ASource; }
    TRapport* Rapport() const { return FRapport; }
    bool ResteAImprimer();

protected:
    TRapport* FRapport;                              // not owned
    std::unique_ptr<TOptionsImprimable> FOptions;    // none until given
    TSourceImprimable* FSourceImprimable = nullptr;  // not owned
};

// What the pages are drawn for and where they go.
class TCibleRapport {
public:
    explicit TCibleRapport(TRapport* ARapport) : FRapport(ARapport) {}
    virtual ~TCibleRapport() = default;
    // Call once after construction: the options come from the subclass.
    void Initialiser() { FOptions = CreerOptions(); }

    virtual std::unique_ptr<TOptionsCible> CreerOptions() = 0;
    // The sheet's physical size in device pixels; also stores the printable size in the
    // report's page size.
    virtual void CalculerTaillePage(QSize& ATaillePhysique);
    virtual void RestaurerConfigurationCible() {}
    virtual QSize TaillePagePixels() { return {}; }
    virtual void EnregistrerPageDocument(int ANumeroPage);
    virtual void LireOptions(TProprietes& AProprietes) { FOptions->LireProps(AProprietes); }
    virtual void EcrireOptions(TProprietes& AProprietes) { FOptions->EcrireProps(AProprietes); }
    virtual std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur();
    // A new page and the canvas that records it. By default none: a target that outputs no
    // pages has them laid out (blocks, page numbers, documents) without recording them.
    virtual void CreerMetafileEtCanvas(std::unique_ptr<QPicture>& AMetafile,
                                       std::unique_ptr<QPainter>& ACanvas);
    virtual void ConfigurerCible() {}
    virtual void OrienterCible(TPrinterOrientation) {}
    virtual void LancerApercu();
    virtual void LibererApercu();
    // Outputs the report; false when nothing was done.
    virtual bool Lancer() = 0;

    TOptionsCible* Options() const { return FOptions.get(); }
    TListeDocuments& ListeDocuments() { return FListeDocuments; }
    TRapport* Rapport() const { return FRapport; }

protected:
    TRapport* FRapport;  // not owned
    std::unique_ptr<TOptionsCible> FOptions;
    TListeDocuments FListeDocuments;
};

// A target made and given its options (which come from the subclass).
template <class T, class... A>
std::unique_ptr<T> CreerCible(A&&... AArgs) {
    auto c = std::make_unique<T>(std::forward<A>(AArgs)...);
    c->Initialiser();
    return c;
}

class TRapport {
public:
    TRapport();
    virtual ~TRapport();
    TRapport(const TRapport&) = delete;
    TRapport& operator=(const TRapport&) = delete;

    // --- life
    TOptionsRapport& Options() { return *FOptions; }
    void SetOptions(std::unique_ptr<TOptionsRapport> AOptions) { FOptions = std::move(AOptions); }
    void SetCibleRapport(TCibleRapport* ACible, TypeCibleRapport AType) {
        FCibleCourante = ACible;
        FTypeCibleCourante = AType;
    }
    TCibleRapport* CibleRapport() const { return FCibleCourante; }
    TypeCibleRapport GetTypeCibleRapport() const { return FTypeCibleCourante; }
    void AjouterImprimable(TImprimable* AImprimable);
    void RetirerImprimable(TImprimable* AImprimable);
    int AjouterSourceImprimable(std::unique_ptr<TSourceImprimable> ASource);
    void ViderSourcesImprimable() { FSourcesImprimable.clear(); }
    int NombreImprimables() const { return int(FImprimables.size()); }
    TImprimable* GetImprimable(int ANum) const;
    TImprimable* ImprimableCourant() const { return FImprimableCourant; }
    TRepartiteurBloc& RepartiteurBloc() { return *FRepartiteurBloc; }
    TReservationRectsNumeroPage& ReservationRectsNumeroPage() { return FReservations; }
    // The converter of the current generation; none outside one.
    const TConvertisseurUnitesImp* Convertisseur() const { return FConvertisseur.get(); }
    // The report's orientation when the generation started.
    TPrinterOrientation OrientationGeneration() const { return FSauvegardeOrientation; }

    // --- progress: each does nothing without a gauge
    IProgression* Progression() const { return FProgression.get(); }
    void SetProgression(Ref<IProgression> AProgression) { FProgression = std::move(AProgression); }
    void InitProgression(uint32_t AMax);
    // Raises EExceptionImpressionInterruption when the user asked to stop; otherwise
    // advances the gauge and lets pending events through (the gauge's button among them).
    void Progresser(uint32_t AVariation = 1);
    void TextInfoProgression(const QString& ATexte);
    void TitreInfoProgression(const QString& ATexte);
    void MasquerProgression();
    void AfficherProgression();

    // --- runs
    virtual void GenererPages();
    void LancerApercu();
    void LibererApercu();
    bool Lancer();
    void ValiderGenerationPage() { LibererPagesEtCanevas(true); }
    void LibererPages();
    void SetRangePage(int APremierePage, int ADernierePage);
    void ConfigurerCible();
    bool EstApercu() const { return FEstApercu; }
    virtual bool LireOptions(TProprietes& AProprietes);
    // False when anything failed; the failure is not passed on.
    virtual bool EcrireOptions(TProprietes& AProprietes);

    // --- pages (numbered from 1)
    int NumeroDernierePage() const { return int(FListePages.size()); }
    QPicture* GetPageApercu(int ANum) const;
    QPainter* GetCanvasApercu(int ANum) const;
    // The k-th page in the order of the target's documents.
    QPicture* GetPageApercuParOrdre(int AOrdre);
    // Page n's sheet in device pixels and its orientation.
    QSize TailleFeuille(int ANum) const;
    TPrinterOrientation OrientationPage(int ANum) const;
    QPainter* CanevasCourant() const;
    void NouvellePage(bool APremierePage);

    // --- blocks
    // None when the size fits neither the current row nor a new one.
    TBlocImpression* GetBloc(const TGouttieres* AGouttieres, const QSize& ATailleBloc, bool AForceAGauche);
    void ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge);
    void AppliquerBlocAdaptatif(const TBlocImpression& ABloc) {
        FPosLigneLibreY = ABloc.PremierPixelYLibre();
    }
    QSize TailleLibrePage() const;
    QSize DecoupageRegulierDeLaPage(int ANbBlocsX, int ANbBlocsY, const TGouttieres* AGouttieres) const {
        return DecoupageRegulier(ANbBlocsX, ANbBlocsY, AGouttieres, FTaillePage);
    }
    QSize DecoupageRegulier(int ANbBlocsX, int ANbBlocsY, const TGouttieres* AGouttieres,
                            const QSize& ATaille) const;

    // --- geometry
    const QPoint& OriginePage() const { return FOriginePage; }
    const QSize& TaillePage() const { return FTaillePage; }
    void SetTaillePage(const QSize& ATaille) { FTaillePage = ATaille; }
    QSize& TaillePapier() { return FTaillePapier; }  // tenths of a millimetre
    int PosLigneLibreY() const { return FPosLigneLibreY; }
    int HauteurReelPiedPage() const { return FHauteurReelPiedPage; }
    bool EstFormatA4() const;

    // --- page furniture
    void CalculerGeometriePage();
    void DebuterPage();
    void ReinitialiserPositions();
    void FinaliserPage();
    void RepliquerPageMassicotage();
    void ImprimerNumerosPages();

protected:
    virtual void Generer(bool APageVierge);

private:
    struct TEtatGeneration {
        bool PageVide = false;
        bool ModeRenvois = false;
        bool DebutPage = true;
        bool BlocImprime = true;
        TBlocImpression* Bloc = nullptr;
    };
    bool ImprimerImprimables(TSourceImprimable* ASource, TEtatGeneration& AEtat);
    void SautDePage(TImprimable& AImprimable, TEtatGeneration& AEtat, QSize& ATaille,
                    TypeOptionsBloc& AOptions);
    void EcrireEnteteEtPied(QPainter& ACanvas);
    void LibererPagesEtCanevas(bool AGarderPages);
    void SupprimerDernierePage();
    // The horizontal (x) and vertical (y) gutters in pixels of the current converter; 0 × 0
    // without gutters or converter.
    QPoint GouttieresEnPixels(const TGouttieres* AGouttieres) const;
    bool PageBlanche(const TEtatGeneration& AEtat) const { return AEtat.DebutPage; }

    struct TPageRapport {
        std::unique_ptr<QPicture> Image;
        QSize Feuille;  // device pixels
        TPrinterOrientation Orientation;
    };

    TBlocImpression FBloc;
    bool FBlocEstReserve = false;
    std::unique_ptr<QPicture> FMetafileTampon;
    std::unique_ptr<QPainter> FCanvasTampon;
    TReservationRectsNumeroPage FReservations;
    bool FGenerationEnCours = false;
    Ref<IProgression> FProgression;          // none: nothing shown, never interrupted
    std::vector<TImprimable*> FImprimables;  // not owned
    std::vector<std::unique_ptr<TSourceImprimable>> FSourcesImprimable;
    std::unique_ptr<TRepartiteurBloc> FRepartiteurBloc;
    TCibleRapport* FCibleCourante = nullptr;  // not owned
    TypeCibleRapport FTypeCibleCourante = impCibleAucune;
    std::unique_ptr<TOptionsRapport> FOptions;
    TImprimable* FImprimableCourant = nullptr;
    std::vector<TPageRapport> FListePages;
    std::vector<std::unique_ptr<QPainter>> FListeCanevasPages;
    std::unique_ptr<TConvertisseurUnitesImp> FConvertisseur;
    // Every block asks for its gutters, mostly the same: the last conversion is kept, since
    // converting a length costs far more than placing the block.
    struct TGouttieresConverties {
        const TConvertisseurUnitesImp* Convertisseur = nullptr;
        TGouttieres Valeurs;
        QPoint Pixels;
    };
    mutable TGouttieresConverties FGouttieresConverties;
    QPoint FOriginePage;
    QSize FTaillePage;
    QPoint FOriginePourNouvellePage;
    QSize FTaillePourNouvellePage;
    QSize FTaillePapier;     // tenths of a millimetre
    QSize FTaillePhysique;   // device pixels of the sheet
    int FHauteurEntete = 0;  // pixels
    int FHauteurReelPiedPage = 0;
    QPoint FPosBlocLibre;
    int FPosLigneLibreY = 0;
    QPoint FAnciennePosBlocLibre;
    int FAnciennePosLigneLibreY = -1;
    TPrinterOrientation FSauvegardeOrientation = poLandscape;
    bool FEstApercu = false;
};

}  // namespace orv
