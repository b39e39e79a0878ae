// In-place inputs: a borderless edit placed over a list cell or inside a facade panel runs
// its own event loop until the user validates, abandons or leaves it, then hands the value
// back to the caller. While it runs it is the registered in-place input control, so any
// other control ends it first through TerminerSaisieEnCours.
//
// Every function answers true when the input ended with its value, and only then writes the
// value parameters; the final key is always written.
#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>
#include <functional>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "ui/kit/controls/EditEntierHeure.h"
#include "ui/kit/lists/SaisieDynamique.h"

namespace orv {

class TTarquoCustomAbstractList;

ORV_RESOURCESTRING(SaisiesEnPlace_RS_HorsBornes, u"Le nombre saisi doit être compris entre %d et %d.");
ORV_RESOURCESTRING(SaisiesEnPlace_RS_SaisieIncorrecte, u"Saisie incorrecte");

// Whether the key ends the input; sets the final key when it does. The caret flags are
// true only in the text input (caret at the start, resp. the end, nothing selected).
using TypeFonctionValidation =
    std::function<bool(int AKey, Qt::KeyboardModifiers AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                       TypeToucheDeValidation& AToucheFinale)>;
// Enter (tvRetour); the default when a caller gives none.
bool ValidationParEntree(int AKey, Qt::KeyboardModifiers AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                         TypeToucheDeValidation& AToucheFinale);
// Tab (tvTabulationAvant) or Enter (tvRetour).
bool ValidationParEntreeOuTabulation(int AKey, Qt::KeyboardModifiers AShift, bool ACurseurAuDebut,
                                     bool ACurseurALaFin, TypeToucheDeValidation& AToucheFinale);

// What the three input controls share: how an input ends.
template <class TEdit>
class TChampsSaisie : public TEdit, public IControleDynamiqueSaisie {
public:
    explicit TChampsSaisie(QWidget* AParent);
    bool Obligatoire = false;
    TypeFonctionValidation Validation;
    TypeToucheDeValidation ToucheFinale = tvAucune;
    // The caret flags given to the validation function (the text input's).
    bool CurseursSignales = false;

    void Terminer(bool AValider) override;
    bool EstActif() override { return this->isVisible(); }

protected:
    bool event(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    bool VideInterdit() const { return Obligatoire && this->text().isEmpty(); }
};

using TChampsSaisieSimple = TChampsSaisie<QLineEdit>;
using TChampsSaisieHeure = TChampsSaisie<TKXEditHeure>;
using TChampsSaisieEntier = TChampsSaisie<TKXEditEntier>;

bool SaisirTexte(QWidget* AParent, const QRect& ARect, int ALongueurMax, bool AAutoSelect, bool AObligatoire,
                 const TypeFonctionValidation& AValidation, bool AVerifierObligatoireEnSortie,
                 TypeToucheDeValidation& AToucheFinale, QString& ATexte);
bool SaisirTexteDansCellule(TTarquoCustomAbstractList* AListe, int ACol, int ARow, int ALongueurMax,
                            bool AAutoSelect, bool AObligatoire, const TypeFonctionValidation& AValidation,
                            TypeToucheDeValidation& AToucheFinale, QString& ATexte);
// Over a facade control's editing rectangle; false at once when another input was running
// (that one ends with its value).
bool SaisirTexteDansControle(QWidget* AControle, int ALongueurMax, bool AAutoSelect, bool AObligatoire,
                             const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AToucheFinale,
                             QString& ATexte);
bool SaisirMotDePasseDansCellule(TTarquoCustomAbstractList* AListe, int ACol, int ARow, int ALongueurMax,
                                 bool AObligatoire, const TypeFonctionValidation& AValidation,
                                 TypeToucheDeValidation& AToucheFinale, QString& ATexte);

bool SaisirHeure(QWidget* AParent, const QRect& ARect, QChar ASeparateur, bool AAutoSelect, bool AObligatoire,
                 const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AToucheFinale,
                 TDateTime& AHeure, QString& ATexte);
bool SaisirHeureDansControle(QWidget* AControle, QChar ASeparateur, bool AAutoSelect, bool AObligatoire,
                             const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AToucheFinale,
                             TDateTime& AHeure, QString& ATexte);

// A value outside AMin..AMax (when they differ) is refused with AMessageHorsBornes, or the
// standard message, and the input goes on; the placeholder validated unchanged abandons.
bool SaisirEntierComplet(QWidget* AParent, const QRect& ARect, bool ANegatifs, int AMin, int AMax,
                         bool AAutoSelect, bool AObligatoire, const TypeFonctionValidation& AValidation,
                         TypeToucheDeValidation& AToucheFinale, int& AValeur, bool& AEstVide,
                         bool AVideAutorise, bool AAfficherTexteVide, const QString& AMessageHorsBornes);
bool SaisirEntier(QWidget* AParent, const QRect& ARect, bool ANegatifs, int AMin, int AMax, bool AAutoSelect,
                  bool AObligatoire, const TypeFonctionValidation& AValidation,
                  TypeToucheDeValidation& AToucheFinale, int& AValeur, bool AAfficherTexteVide,
                  const QString& AMessageHorsBornes);
bool SaisirEntierDansCellule(TTarquoCustomAbstractList* AListe, int ACol, int ARow, bool ANegatifs, int AMin,
                             int AMax, bool AAutoSelect, bool AObligatoire,
                             const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AToucheFinale,
                             int& AValeur, bool AAfficherTexteVide, const QString& AMessageHorsBornes);
bool SaisirEntierDansControle(QWidget* AControle, bool ANegatifs, int AMin, int AMax, bool AAutoSelect,
                              bool AObligatoire, const TypeFonctionValidation& AValidation,
                              TypeToucheDeValidation& AToucheFinale, int& AValeur, bool AAfficherTexteVide,
                              const QString& AMessageHorsBornes);

// The forms the administration screens call: a text input over a rectangle of a control...
inline bool SaisirTexteDansRect(QWidget* AControle, const QRect& ARect, int ALongueurMax, QString& ATexte,
                                TypeToucheDeValidation& AFin, bool AVerifierObligatoireEnSortie,
                                const TypeFonctionValidation& AValidation, bool AObligatoire,
                                bool AAutoSelect) {
    return SaisirTexte(AControle, ARect, ALongueurMax, AAutoSelect, AObligatoire, AValidation,
                       AVerifierObligatoireEnSortie, AFin, ATexte);
}
// ... and an integer input there.
inline bool SaisirEntierDansRect(QWidget* AControle, const QRect& ARect, bool ANegatifs, int AMin, int AMax,
                                 bool AAutoSelect, bool AObligatoire,
                                 const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AFin,
                                 int& AValeur, bool AAfficherTexteVide = false,
                                 const QString& AMessageHorsBornes = {}) {
    return SaisirEntier(AControle, ARect, ANegatifs, AMin, AMax, AAutoSelect, AObligatoire, AValidation, AFin,
                        AValeur, AAfficherTexteVide, AMessageHorsBornes);
}

}  // namespace orv
