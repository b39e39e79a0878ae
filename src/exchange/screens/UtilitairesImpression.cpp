/*
 * Decides which printing exceptions end here and which go back to the caller, and sets check
 * boxes, radio buttons and memos from code without their change signals, each setter accepting a
 * null control.
 */
#include "exchange/screens/UtilitairesImpression.h"

#include <QSignalBlocker>

#include "exchange/screens/MemoScrollBars.h"
#include "foundation/runtime/MessageSimple.h"
#include "ui/kit/controls/CheckBox.h"

namespace orv {

bool TExceptionImpression::Traiter(const std::exception& AException) {
    if (dynamic_cast<const EExceptionImpressionInterruption*>(&AException)) return true;
    if (const auto* e = dynamic_cast<const EExceptionImpressionAucuneDonnee*>(&AException)) {
        MessageSimple(true, e->Message(), {}, MS_Information, MS_BoutonsOK);
        return true;
    }
    // Tested before its parent EExceptionImpressionAnnoncee: below it, an error already reported
    // would match the parent and be shown a second time.
    if (dynamic_cast<const EExceptionImpressionErreur*>(&AException)) return true;
    if (const auto* e = dynamic_cast<const EExceptionImpressionAnnoncee*>(&AException)) {
        MessageSimple(true, e->Message(), {}, MS_Information, MS_BoutonsOK);
        return true;
    }
    return false;
}

void CocherRadioSansClic(TKXSkinRadioButton* ABouton, bool ACoche) {
    if (ABouton) ABouton->SetCheckedSansClic(ACoche);
}

void CocherCaseSansClic(TKXSkinCheckBox* ACase, bool ACoche) {
    if (ACase) ACase->SetCheckedSansClic(ACoche);
}

bool CaseEstCochee(const TKXSkinCheckBox* ACase) {
    return ACase && ACase->State() == cbChecked;
}

void RemplirMemoSansChangement(TKXSkinMemoScrollBars* AMemo, const QStringList& ALignes) {
    if (!AMemo) return;
    {
        const QSignalBlocker bloque(AMemo->Memo());
        AMemo->Memo()->setPlainText(ALignes.join(u'\n'));
    }
    // The blocked memo has told nobody of its new text, so the bars are brought up to date by this
    // call.
    AMemo->MettreAJourBarres();
}

void TexteMemoSansChangement(TKXSkinMemoScrollBars* AMemo, const QString& ATexte) {
    QString t = ATexte;
    // The pair goes first: "a\r\nb\rc" gives a, b, c on three lines, while replacing the lone \r
    // first would leave an empty line after a.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    RemplirMemoSansChangement(AMemo, {t});
}

}  // namespace orv
