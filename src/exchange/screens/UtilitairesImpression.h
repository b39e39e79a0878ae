// What printing reports when it stops and the one place that decides what the user is told;
// a guard that gives a font back its size and style; and setting check boxes, radio buttons
// and limited memos from code without firing their user events.
#pragma once

#include <QFont>
#include <QStringList>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"

ORV_RESOURCESTRING(Impression_RS_AucuneDonnee, u"Aucune donnée à imprimer !");

namespace orv {

class TKXSkinCheckBox;
class TKXSkinMemoScrollBars;
class TKXSkinRadioButton;

ORV_DECLARE_EXCEPTION(EExceptionImpression, Exception);
ORV_DECLARE_EXCEPTION(EExceptionImpressionInterruption, EExceptionImpression);  // the user stopped it
ORV_DECLARE_EXCEPTION(EExceptionImpressionAnnoncee, EExceptionImpression);      // its message is for the user
ORV_DECLARE_EXCEPTION(EExceptionImpressionErreur, EExceptionImpressionAnnoncee);  // already reported
ORV_DECLARE_EXCEPTION(EAbortImpression, EAbort);                                  // stops without a word

class EExceptionImpressionAucuneDonnee : public EExceptionImpressionAnnoncee {
    ORV_CLASSE_EXCEPTION(EExceptionImpressionAucuneDonnee, EExceptionImpressionAnnoncee)
public:
    EExceptionImpressionAucuneDonnee() : EExceptionImpressionAnnoncee(Impression_RS_AucuneDonnee) {}
};

struct TExceptionImpression {
    // True when AException was a printing exception now dealt with (its message shown when
    // it is meant for the user and not reported yet); false otherwise, for the caller.
    static bool Traiter(const std::exception& AException);
};

// Gives the font watched back what it was at creation.
class TFontSauvegarde {
public:
    explicit TFontSauvegarde(QFont* AFont)
        : FFontReference(AFont), FFontSauvegarde(AFont ? *AFont : QFont()) {}
    ~TFontSauvegarde() {
        if (FFontReference) *FFontReference = FFontSauvegarde;
    }
    TFontSauvegarde(const TFontSauvegarde&) = delete;
    TFontSauvegarde& operator=(const TFontSauvegarde&) = delete;

private:
    QFont* FFontReference;  // not owned
    QFont FFontSauvegarde;
};

void CocherRadioSansClic(TKXSkinRadioButton* ABouton, bool ACoche);
void CocherCaseSansClic(TKXSkinCheckBox* ACase, bool ACoche);
// Checked, neither greyed nor unchecked.
bool CaseEstCochee(const TKXSkinCheckBox* ACase);
void RemplirMemoSansChangement(TKXSkinMemoScrollBars* AMemo, const QStringList& ALignes);
void TexteMemoSansChangement(TKXSkinMemoScrollBars* AMemo, const QString& ATexte);

}  // namespace orv
