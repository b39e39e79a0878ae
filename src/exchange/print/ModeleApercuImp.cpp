/*
 * Holds the preview's state and the page-range dialog's, and turns typed text into values that
 * stay within bounds. In the preview, numbers out of range are brought back to the nearest limit
 * and only text that is no integer is refused; the dialog refuses both and keeps its former value.
 * Ouvrir comes first, since the page limits depend on the count it stores.
 */
#include "exchange/print/ModeleApercuImp.h"

#include <algorithm>
#include <cmath>

#include "exchange/print/BlocImpression.h"

namespace orv {

void TModeleApercuImp::Ouvrir(int ANombrePages, TypeCibleRapport AType, bool AInterdireSortie,
                              bool AUnDocumentParRessource) {
    // A negative count is taken as no page. The current page and the last page to print still
    // start at 1 then, and the zoom is left as it was.
    FNombrePages = std::max(0, ANombrePages);
    FType = AType;
    FInterdireSortie = AInterdireSortie;
    FUnDocumentParRessource = AUnDocumentParRessource;
    FPageCourante = 1;
    PremierePageImp = 1;
    DernierePageImp = std::max(1, FNombrePages);
}

void TModeleApercuImp::AllerPage(int APage) {
    FPageCourante = std::clamp(APage, 1, std::max(1, FNombrePages));
}

int TModeleApercuImp::ZoomAjuste(const QSizeF& AUtile, const QSizeF& APage, bool AToutePage) {
    if (APage.width() <= 0 || APage.height() <= 0) return 100;
    // For a usable area of 200 × 150 and a page of 210 × 297, the width gives 95.2 and the height
    // 50.5: the result is 49 for the whole page, 94 for the width alone. The extra percent taken
    // off keeps the page slightly smaller than the area.
    double rapport = AUtile.width() * 100 / APage.width();
    if (AToutePage) rapport = std::min(rapport, AUtile.height() * 100 / APage.height());
    return Borner(int(std::floor(rapport)) - 1);
}

bool TModeleApercuImp::LireEntier(const QString& ATexte, int& AValeur) {
    bool ok = false;
    const int v = ATexte.trimmed().toInt(&ok);
    // toInt gives 0 on failure, so AValeur is written only after a successful reading.
    if (ok) AValeur = v;
    return ok;
}

bool TModeleApercuImp::SaisirZoom(const QString& ATexte, QString& AMessage) {
    // Whatever follows the first percent sign is ignored: "150%" gives 150, and "300" is accepted
    // but becomes 240.
    const qsizetype pourcent = ATexte.indexOf(u'%');
    int v;
    if (!LireEntier(pourcent >= 0 ? ATexte.left(pourcent) : ATexte, v)) {
        AMessage = ATexte + QStringLiteral(" : ") + LoadResString(Apercu_RS_EntierAttendu);
        return false;
    }
    FZoom = Borner(v);
    return true;
}

bool TModeleApercuImp::SaisirPage(const QString& ATexte, QString& AMessage) {
    const QString page = LoadResString(Impression_RS_Page);
    int v;
    // The field shows the page word before the number, as TextePage builds it, so that word is
    // removed when present; a bare number works too.
    if (!LireEntier(ATexte.startsWith(page) ? ATexte.mid(page.size()) : ATexte, v)) {
        AMessage = ATexte + QStringLiteral(" : ") + LoadResString(Apercu_RS_EntierAttendu);
        return false;
    }
    AllerPage(v);
    return true;
}

QString TModeleApercuImp::Titre() const {
    return LoadResString(FType == impCiblePDF || FType == impCiblePublication ? Apercu_RS_AvantGeneration
                                                                              : Apercu_RS_AvantImpression);
}

QString TModeleApercuImp::TexteBoutonImprimer() const {
    switch (FType) {
        case impCibleMail:
            return LoadResString(Apercu_RS_ImprimerMailer);
        case impCiblePDF:
        case impCiblePublication:
            return LoadResString(Apercu_RS_Generer);
        default:
            return LoadResString(Apercu_RS_Imprimer);
    }
}

QString TModeleApercuImp::TextePage() const {
    return LoadResString(Impression_RS_Page) + u' ' + QString::number(FPageCourante);
}

QString TModeleApercuImp::TextePanelPage() const {
    return u' ' + LoadResString(Impression_RS_Page) + u' ' + QString::number(FPageCourante) + u' ' +
           LoadResString(Apercu_RS_Sur) + u' ' + QString::number(FNombrePages);
}

QSize TModeleApercuImp::TailleFenetre(const QSize& AFenetrePrincipale, TPrinterOrientation AOrientation) {
    // A main window of 1200 × 800 gives 1020 × 680 in landscape; one of 1920 × 1080 reaches both
    // limits and gives 1098 × 739.
    if (AOrientation == poLandscape)
        return {std::min(AFenetrePrincipale.width() * 85 / 100, 1098),
                std::min(AFenetrePrincipale.height() * 85 / 100, 739)};
    return {std::min(AFenetrePrincipale.width() * 95 / 100, 839),
            std::min(AFenetrePrincipale.height() * 95 / 100, 889)};
}

TDocumentImprime::TDocumentImprime(int ANombrePage, int APageCourante, int ANombreCopie)
    : NombreCopie(std::max(1, ANombreCopie)),
      FNombrePage(std::max(0, ANombrePage)),
      FPageCourante(APageCourante) {
    ToutesLesPages();
}

void TDocumentImprime::ToutesLesPages() {
    // Without pages the range is 0 to 0, and both fields then refuse any number.
    PremierePage = FNombrePage > 0 ? 1 : 0;
    DernierePage = FNombrePage;
}

bool TDocumentImprime::QuitterPremierePage(const QString& ATexte) {
    bool ok = false;
    const int v = ATexte.trimmed().toInt(&ok);
    // Each field is bounded by the other, so the order of entry matters: to go from pages 2-4 to
    // 6-8, the last page has to be changed first.
    if (!ok || v < 1 || v > DernierePage) return false;
    PremierePage = v;
    return true;
}

bool TDocumentImprime::QuitterDernierePage(const QString& ATexte) {
    bool ok = false;
    const int v = ATexte.trimmed().toInt(&ok);
    if (!ok || v < PremierePage || v > FNombrePage) return false;
    DernierePage = v;
    return true;
}

QString TDocumentImprime::ChangerCopies(const QString& ATexte) {
    const QString t = ATexte.trimmed().isEmpty() || ATexte.trimmed() == u"0" ? QStringLiteral("1") : ATexte;
    bool ok = false;
    const int v = t.toInt(&ok);
    // Negative or unreadable text is answered unchanged while NombreCopie keeps its last valid
    // value.
    if (ok && v > 0) NombreCopie = v;
    return t;
}

QString TDocumentImprime::TextePageEnCours() const {
    return QStringLiteral("Page en cours (n°") + QString::number(FPageCourante) + u')';
}

}  // namespace orv
