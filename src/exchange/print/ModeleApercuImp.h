// The rules of the print preview and of its page-range dialog, without a display: zoom
// steps and fits, the page and zoom fields, which commands are enabled, the texts shown,
// the window's size, and the page range and copies chosen.
#pragma once

#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <algorithm>

#include "exchange/print/OptionsImpression.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(Apercu_RS_AvantImpression, u"Aperçu avant impression");
ORV_RESOURCESTRING(Apercu_RS_AvantGeneration, u"Aperçu avant génération");
ORV_RESOURCESTRING(Apercu_RS_Imprimer, u"Imprimer");
ORV_RESOURCESTRING(Apercu_RS_ImprimerMailer, u"Imprimer/Mailer");
ORV_RESOURCESTRING(Apercu_RS_Generer, u"Générer");
ORV_RESOURCESTRING(Apercu_RS_Fermer, u"Fermer");
ORV_RESOURCESTRING(Apercu_RS_Sur, u"sur");
ORV_RESOURCESTRING(Apercu_RS_SaisieInvalide, u"Saisie invalide");
ORV_RESOURCESTRING(Apercu_RS_EntierAttendu, u"Nombre entier attendu !");
ORV_RESOURCESTRING(Apercu_RS_PagesAImprimer, u"Pages à imprimer");
ORV_RESOURCESTRING(Apercu_RS_SelectionPages, u"Sélection de pages");
ORV_RESOURCESTRING(Apercu_RS_Toutes, u"Toutes");
ORV_RESOURCESTRING(Apercu_RS_Pages, u"Pages");
ORV_RESOURCESTRING(Apercu_RS_De, u"de");
ORV_RESOURCESTRING(Apercu_RS_A, u"à");
ORV_RESOURCESTRING(Apercu_RS_NbCopies, u"Nb. de copies");

class TModeleApercuImp {
public:
    static constexpr int cZoomMin = 20, cZoomMax = 240;

    // The report's page count and kind of target; the last page to print is the last page.
    void Ouvrir(int ANombrePages, TypeCibleRapport AType, bool AInterdireSortie,
                bool AUnDocumentParRessource);

    int NombrePages() const { return FNombrePages; }
    int PageCourante() const { return FPageCourante; }
    void AllerPage(int APage);
    int Zoom() const { return FZoom; }
    void SetZoom(int AZoom) { FZoom = Borner(AZoom); }
    void ZoomPlus() { FZoom = FZoom > 220 ? cZoomMax : FZoom + 20; }
    void ZoomMoins() { FZoom = FZoom < 40 ? cZoomMin : FZoom - 20; }
    // The zoom at which the page (in millimetres) fits the usable area (in millimetres);
    // with AToutePage the height counts too.
    static int ZoomAjuste(const QSizeF& AUtile, const QSizeF& APage, bool AToutePage);

    // The zoom field's text, or the page field's; false (the value unchanged) for a text
    // that is no integer, with the message to show in AMessage.
    bool SaisirZoom(const QString& ATexte, QString& AMessage);
    bool SaisirPage(const QString& ATexte, QString& AMessage);

    bool PremiereActive() const { return FPageCourante > 1; }
    bool DerniereActive() const { return FPageCourante < FNombrePages; }
    bool ZoomPlusActif() const { return FZoom < 221; }
    bool ZoomMoinsActif() const { return FZoom > 39; }
    bool SortieActive() const { return !FInterdireSortie; }
    bool OutilImpressionVisible() const { return FType == impCibleImprimante && !FUnDocumentParRessource; }

    QString Titre() const;
    QString TexteBoutonImprimer() const;
    QString TexteZoom() const { return QString::number(FZoom) + u'%'; }
    QString TextePage() const;
    QString TextePanelZoom() const { return u' ' + TexteZoom(); }
    QString TextePanelPage() const;
    static QString TitreMessageInvalide() { return LoadResString(Apercu_RS_SaisieInvalide); }

    // At most 1098 × 739 (85 % of the main window) in landscape, 839 × 889 (95 %) in portrait.
    static QSize TailleFenetre(const QSize& AFenetrePrincipale, TPrinterOrientation AOrientation);
    // The window's placement is kept per orientation, under "Print" with this suffix.
    static QString SuffixePlacement(TPrinterOrientation AOrientation) {
        return AOrientation == poLandscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait");
    }

    // The wheel turned away from the user (AVersLeHaut) or towards: over the thumbnails the
    // previous or next page, over the page a smaller or larger zoom.
    void MoletteMiniatures(bool AVersLeHaut) { AllerPage(FPageCourante + (AVersLeHaut ? -1 : 1)); }
    void MolettePage(bool AVersLeHaut) { AVersLeHaut ? ZoomMoins() : ZoomPlus(); }
    // A drag moves the scroll bars by the pointer's movement the other way, each within its range.
    static QPoint DefilementGlisser(const QPoint& AValeurs, const QPoint& ADeplacement,
                                    const QPoint& AMaximum) {
        return {std::clamp(AValeurs.x() - ADeplacement.x(), 0, std::max(0, AMaximum.x())),
                std::clamp(AValeurs.y() - ADeplacement.y(), 0, std::max(0, AMaximum.y()))};
    }

    int PremierePageImp = 1, DernierePageImp = 1;

private:
    static int Borner(int AZoom) { return std::clamp(AZoom, int(cZoomMin), int(cZoomMax)); }
    static bool LireEntier(const QString& ATexte, int& AValeur);

    int FNombrePages = 0;
    int FPageCourante = 1;
    int FZoom = 100;  // percent
    TypeCibleRapport FType = impCibleImprimante;
    bool FInterdireSortie = false;
    bool FUnDocumentParRessource = false;
};

// The page-range dialog's state: the range and copies it gives back.
class TDocumentImprime {
public:
    TDocumentImprime(int ANombrePage, int APageCourante, int ANombreCopie);
    int NombrePage() const { return FNombrePage; }
    int PageCourante() const { return FPageCourante; }
    int PremierePage = 1, DernierePage = 1, NombreCopie = 1;

    bool ChoixActifs() const { return FNombrePage > 1; }  // page choices beyond "all"
    void ToutesLesPages();
    void PageEnCours() { PremierePage = DernierePage = FPageCourante; }
    // The two fields on leaving them; false (the value kept) outside the bounds.
    bool QuitterPremierePage(const QString& ATexte);
    bool QuitterDernierePage(const QString& ATexte);
    // An empty text or "0" becomes "1"; answers the text the field shows.
    QString ChangerCopies(const QString& ATexte);
    QString TextePageEnCours() const;

private:
    int FNombrePage, FPageCourante;
};

}  // namespace orv
