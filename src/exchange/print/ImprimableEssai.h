// A small printable of our own, for what shows the engine at work without a planning (the
// gallery's preview page, the in-server print form, the benchmarks): blocks of chosen
// sizes and options, filled with a colour (or hatched, or holding a picture), a frame and a
// label (written upwards on a hatched block); sources per resource that
// carry their own blocks and name their document; an optional page-number place on each
// page; an orientation of its own.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "exchange/print/Rapport.h"

namespace orv {

// How a block is filled.
enum class TypeMotifEssai : uint8_t {
    Aplat,     // the palette colour, the label across
    Hachures,  // hatched in the palette colour, the label upwards
    Image,     // the picture, kept in proportion and centred, greyed with Gris
};

struct TBlocEssai {
    TBlocEssai(QSize ATaille, TypeOptionsBloc AOptions = obHauteurFixe, bool AImprime = true,
               QString ATexte = {})
        : Taille(ATaille), Options(AOptions), Imprime(AImprime), Texte(std::move(ATexte)) {}
    QSize Taille;                             // device pixels
    TypeOptionsBloc Options = obHauteurFixe;  // as TailleBlocSouhaitee gives them
    bool Imprime = true;                      // false: the block is given back untouched
    QString Texte;
    TypeMotifEssai Motif = TypeMotifEssai::Aplat;
    QImage Image;  // for TypeMotifEssai::Image
    bool Gris = false;
};

// A resource's blocks, filed under its name.
class TSourceEssai : public TSourceImprimable {
public:
    TSourceEssai(QString ANom, std::vector<TBlocEssai> ABlocs)
        : FNom(std::move(ANom)), FBlocs(std::move(ABlocs)) {}
    QString FNom;
    std::vector<TBlocEssai> FBlocs;
};

class TImprimableEssai : public TImprimable {
public:
    // ABlocs serve when no source is being printed; ADocument names the pages then.
    TImprimableEssai(TRapport* ARapport, std::vector<TBlocEssai> ABlocs = {}, QString ADocument = {});

    bool ImprimerBloc(TBlocImpression& ABloc, bool ADebutPage) override;
    void TailleBlocSouhaitee(bool ADebutPage, bool AModeRenvois, QSize& ATaille,
                             TypeOptionsBloc& AOptions) override;
    void Initialiser() override;
    void PasserALaSuite() override { ++FIndex; }
    bool EstEpuise() override { return FIndex >= FCourants->size(); }
    bool NouveauDocument(int ANumeroPage, QString& ANomDocument) override;
    TPrinterOrientation GetOrientationCourante() override {
        return FOrientation ? *FOrientation : TImprimable::GetOrientationCourante();
    }

    std::optional<TPrinterOrientation> FOrientation;  // none: the report's
    bool FNumeroterPages = false;                     // reserves a place for the page number
    bool FDessiner = true;  // false: blocks are taken, nothing drawn (nor without a canvas)
    // Each block handed out, with the page it was on, in order.
    struct TBlocRecu {
        int Page;
        QRect Rect;
    };
    std::vector<TBlocRecu> FBlocsRecus;

    // ANb blocks of one size, labelled "Bloc 1", "Bloc 2"...
    static std::vector<TBlocEssai> Blocs(int ANb, const QSize& ATaille);

private:
    void Dessiner(TBlocImpression& ABloc, const TBlocEssai& ABlocEssai);

    std::vector<TBlocEssai> FBlocs;
    QString FDocument;
    QString FNomCourant;
    const std::vector<TBlocEssai>* FCourants = &FBlocs;  // the blocks of the current run, not owned
    size_t FIndex = 0;
};

}  // namespace orv
