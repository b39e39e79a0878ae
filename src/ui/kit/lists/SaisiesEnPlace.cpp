/*
 * Runs one in-place input at a time in a borderless edit laid over a rectangle. The input
 * functions build one of the three TChampsSaisie controls, load the starting value and call
 * Executer, which registers the control and pumps events while the shared EtatSaisie is 0. Keys,
 * loss of focus and Terminer set bits in EtatSaisie, which stops the loop, and AvecValeur reads
 * the same bits to decide whether the value is copied back. Because that state is shared, a
 * running input has to be ended before another control is built.
 */
#include "ui/kit/lists/SaisiesEnPlace.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <memory>
#include <new>

#include "foundation/application/ApplicationKestrany.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/lists/TarquoCustomAbstractList.h"

namespace orv {

// The modifiers and caret flags are ignored, so Shift+Enter validates like Enter. AToucheFinale is
// written only on a match; for another key the caller's value stands.
bool ValidationParEntree(int AKey, Qt::KeyboardModifiers, bool, bool, TypeToucheDeValidation& AToucheFinale) {
    if (AKey != Qt::Key_Return && AKey != Qt::Key_Enter) return false;
    AToucheFinale = tvRetour;
    return true;
}

bool ValidationParEntreeOuTabulation(int AKey, Qt::KeyboardModifiers AShift, bool ACurseurAuDebut,
                                     bool ACurseurALaFin, TypeToucheDeValidation& AToucheFinale) {
    // Qt reports Shift+Tab as Key_Backtab, so it does not match here and goes on to the Enter
    // test, which declines it.
    if (AKey == Qt::Key_Tab) {
        AToucheFinale = tvTabulationAvant;
        return true;
    }
    return ValidationParEntree(AKey, AShift, ACurseurAuDebut, ACurseurALaFin, AToucheFinale);
}

// --- The input controls ---

template <class TEdit>
TChampsSaisie<TEdit>::TChampsSaisie(QWidget* AParent) : TEdit(AParent) {
    this->hide();
    this->setFrame(false);
    // The state is shared by all inputs, so building a control wipes the outcome of the one
    // before. Executer relies on this: a state already set would skip its loop.
    EtatSaisie = 0;
}

template <class TEdit>
void TChampsSaisie<TEdit>::Terminer(bool AValider) {
    // An empty mandatory text cannot be validated from outside, so it is turned into an abandon.
    // cSaisieExterieure marks an end that did not come from a key, which lets focusOutEvent and
    // Executer check the mandatory rule once more.
    if (!AValider || VideInterdit())
        EtatSaisie |= cSaisieAbandonnee;
    else
        EtatSaisie |= cSaisieTerminee | cSaisieValidee | cSaisieExterieure;
}

template <class TEdit>
bool TChampsSaisie<TEdit>::event(QEvent* AEvent) {
    // The keys that end an input are the input's, not the window's shortcuts.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which then
        // reaches keyPressEvent. Without it, a shortcut on Escape or Enter elsewhere in the window
        // would take the key and the input would go on.
        switch (static_cast<QKeyEvent*>(AEvent)->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                AEvent->accept();
                return true;
            default:
                break;
        }
    }
    return TEdit::event(AEvent);
}

template <class TEdit>
void TChampsSaisie<TEdit>::keyPressEvent(QKeyEvent* AEvent) {
    const int touche = AEvent->key();
    AEvent->accept();
    if (touche == Qt::Key_Escape) {
        EtatSaisie |= cSaisieAbandonnee;
        return;
    }
    const bool debut = CurseursSignales && !this->hasSelectedText() && this->cursorPosition() == 0;
    const bool fin =
        CurseursSignales && !this->hasSelectedText() && this->cursorPosition() == this->text().size();
    const auto valide = [&] {
        return Validation && Validation(touche, AEvent->modifiers(), debut, fin, ToucheFinale);
    };
    // The text input offers Tab on its own first: accepted, it only sets the final key.
    if (CurseursSignales && touche == Qt::Key_Tab && valide()) return;
    if (valide()) {
        // On an empty mandatory text the key is swallowed and the state stays 0, so the user
        // remains in the input, although the validation function may already have set
        // ToucheFinale.
        if (!VideInterdit()) EtatSaisie |= cSaisieTerminee | cSaisieValidee;
        return;
    }
    // Enter ends the input even when the validation function declines it. cSaisieValidee is then
    // missing, but AvecValeur looks only at cSaisieTerminee and cSaisieAbandonnee, so the value is
    // still handed back, with ToucheFinale as the function left it.
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        if (!VideInterdit()) EtatSaisie |= cSaisieTerminee;
        return;
    }
    TEdit::keyPressEvent(AEvent);
}

template <class TEdit>
void TChampsSaisie<TEdit>::focusOutEvent(QFocusEvent* AEvent) {
    // A menu of the edit itself, or the control hidden once its input is over, is not leaving.
    if (AEvent->reason() != Qt::PopupFocusReason && ControleDynamiqueEnregistre() == this) {
        // Leaving the control counts as validating it from outside, unless a mandatory text is
        // empty. A state already set by a key is kept; only an outside end on an empty mandatory
        // text is changed to an abandon.
        if (EtatSaisie == 0)
            EtatSaisie =
                VideInterdit() ? cSaisieAbandonnee : cSaisieTerminee | cSaisieValidee | cSaisieExterieure;
        else if ((EtatSaisie & cSaisieExterieure) && VideInterdit())
            EtatSaisie = cSaisieAbandonnee;
    }
    TEdit::focusOutEvent(AEvent);
}

// The member bodies live in this source file, so the three variants are instantiated here for
// users of the header. Another edit type needs its own line, or linking fails.
template class TChampsSaisie<QLineEdit>;
template class TChampsSaisie<TKXEditHeure>;
template class TChampsSaisie<TKXEditEntier>;

// --- Running an input ---

namespace {

bool AvecValeur() {
    return (EtatSaisie & cSaisieTerminee) && !(EtatSaisie & cSaisieAbandonnee);
}

// Places the control over the rectangle and runs the loop until the input ends and
// AFinAcceptee agrees; the registration is cleared whatever happens.
template <class TChamps>
void Executer(TChamps& AChamps, QWidget* AParent, const QRect& ARect,
              const TypeFonctionValidation& AValidation, bool AVerifierObligatoire,
              TypeToucheDeValidation& AToucheFinale, const std::function<bool()>& AFinAcceptee = {}) {
    // Tied to the scope so that the registration is also cleared when an exception such as
    // bad_alloc leaves the loop; a pointer left registered would outlive the control, which the
    // caller destroys on the way out.
    struct Enregistrement {
        explicit Enregistrement(IControleDynamiqueSaisie* c) { EnregistrerControleDynamique(c); }
        ~Enregistrement() { EnregistrerControleDynamique(nullptr); }
    } enregistrement(&AChamps);
    AChamps.setFont(AParent->font());
    AChamps.Validation = AValidation ? AValidation : TypeFonctionValidation(ValidationParEntree);
    // Starting from the caller's value means that an end without a validating key, by Escape or
    // loss of focus, returns that value unchanged.
    AChamps.ToucheFinale = AToucheFinale;
    if (ARect.isEmpty())
        AChamps.hide();  // a cell out of view: the input still runs until ended from outside
    else {
        AChamps.setGeometry(ARect);
        AChamps.show();
        AChamps.setFocus(Qt::OtherFocusReason);
    }
    QEventLoop boucle;
    for (;;) {
        while (EtatSaisie == 0) {
            try {
                // WaitForMoreEvents sleeps until something arrives, so waiting costs no processor
                // time. The state is tested again after each batch, which is how a key handler or
                // another control's call to Terminer stops the loop.
                boucle.processEvents(QEventLoop::WaitForMoreEvents);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                // A failure inside the input ends it without its value, shown as anywhere else.
                EtatSaisie |= cSaisieErreur;
                TApplicationKestrany::TraiterExceptionCourante();
            }
        }
        // AFinAcceptee refuses an end by returning false, and must put EtatSaisie back to 0 first;
        // otherwise the inner loop is skipped and it is asked again at once, without the user
        // having a chance to correct the value.
        if (!AFinAcceptee || AFinAcceptee()) break;
    }
    EnregistrerControleDynamique(nullptr);  // hiding the control is not the user leaving it
    AChamps.hide();
    AToucheFinale = AChamps.ToucheFinale;
    // Ends by key have already been refused on an empty mandatory text, so only outside ends are
    // tested again here, once the final text is known.
    if (AVerifierObligatoire && (EtatSaisie & cSaisieExterieure) && AChamps.Obligatoire &&
        AChamps.text().isEmpty())
        EtatSaisie = cSaisieAbandonnee;
}

// Starts from the control's whole area and lets a facade control replace it; a plain widget keeps
// the full rectangle. The text input asks with AGenre 0, the time and integer inputs with 2.
QRect RectFacade(QWidget* AControle, uint8_t AGenre) {
    QRect r = AControle->rect();
    if (auto* facade = dynamic_cast<IControleFacadeEdition*>(AControle)) facade->RectEdition(AGenre, r);
    return r;
}

}  // namespace

bool SaisirTexte(QWidget* AParent, const QRect& ARect, int ALongueurMax, bool AAutoSelect, bool AObligatoire,
                 const TypeFonctionValidation& AValidation, bool AVerifierObligatoireEnSortie,
                 TypeToucheDeValidation& AToucheFinale, QString& ATexte) {
    auto champs = std::make_unique<TChampsSaisieSimple>(AParent);
    champs->Obligatoire = AObligatoire;
    champs->CurseursSignales = true;
    // The limit comes before the text, so a longer starting text is cut to it: with 5, "bonjour"
    // starts as "bonjo". Zero or a negative length leaves QLineEdit's own limit.
    if (ALongueurMax > 0) champs->setMaxLength(ALongueurMax);
    champs->setText(ATexte);
    if (AAutoSelect)
        champs->selectAll();
    else
        champs->setCursorPosition(0);
    Executer(*champs, AParent, ARect, AValidation, AVerifierObligatoireEnSortie, AToucheFinale);
    if (!AvecValeur()) return false;
    ATexte = champs->text();
    return true;
}

bool SaisirTexteDansCellule(TTarquoCustomAbstractList* AListe, int ACol, int ARow, int ALongueurMax,
                            bool AAutoSelect, bool AObligatoire, const TypeFonctionValidation& AValidation,
                            TypeToucheDeValidation& AToucheFinale, QString& ATexte) {
    return SaisirTexte(AListe->viewport(), AListe->RectCellule(ACol, ARow), ALongueurMax, AAutoSelect,
                       AObligatoire, AValidation, true, AToucheFinale, ATexte);
}

bool SaisirTexteDansControle(QWidget* AControle, int ALongueurMax, bool AAutoSelect, bool AObligatoire,
                             const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AToucheFinale,
                             QString& ATexte) {
    if (TerminerSaisieEnCours(false)) return false;
    return SaisirTexte(AControle, RectFacade(AControle, 0), ALongueurMax, AAutoSelect, AObligatoire,
                       AValidation, false, AToucheFinale, ATexte);
}

bool SaisirMotDePasseDansCellule(TTarquoCustomAbstractList* AListe, int ACol, int ARow, int ALongueurMax,
                                 bool AObligatoire, const TypeFonctionValidation& AValidation,
                                 TypeToucheDeValidation& AToucheFinale, QString& ATexte) {
    QWidget* parent = AListe->viewport();
    auto champs = std::make_unique<TChampsSaisieSimple>(parent);
    champs->Obligatoire = AObligatoire;
    champs->CurseursSignales = true;
    champs->setEchoMode(QLineEdit::Password);
    if (ALongueurMax > 0) champs->setMaxLength(ALongueurMax);
    champs->setText(ATexte);
    champs->selectAll();
    QPalette palette = champs->palette();
    palette.setColor(QPalette::Text, Qt::black);
    champs->setPalette(palette);
    Executer(*champs, parent, AListe->RectCellule(ACol, ARow), AValidation, false, AToucheFinale);
    if (!AvecValeur()) return false;
    ATexte = champs->text();
    return true;
}

bool SaisirHeure(QWidget* AParent, const QRect& ARect, QChar ASeparateur, bool, bool AObligatoire,
                 const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AToucheFinale,
                 TDateTime& AHeure, QString& ATexte) {
    auto champs = std::make_unique<TChampsSaisieHeure>(AParent);
    champs->Obligatoire = AObligatoire;
    champs->SetSeparateur(ASeparateur);
    champs->SetHeure(AHeure);
    // The automatic-selection argument has no name and no effect here: the caret goes after the
    // last character with nothing selected.
    champs->deselect();
    champs->end(false);
    // A text that is no time of day (pasted, since typing cannot make one) is refused like an
    // integer out of its bounds: the user is told and the input goes on.
    TChampsSaisieHeure& c = *champs;
    const auto finAcceptee = [&] {
        if (!AvecValeur()) return true;
        int h = 0, m = 0;
        if (LireHeuresMinutes(c.displayText(), h, m) && h <= 23 && m <= 59) return true;
        const QString titre = LoadResString(SaisiesEnPlace_RS_SaisieIncorrecte);
        MessageSimple(true, titre, titre, 3, 8, nullptr, false, true);
        // Reset after the message rather than before: a message that takes the focus would trigger
        // focusOutEvent, and with the state at 0 that would count as leaving the input.
        EtatSaisie = 0;
        c.selectAll();
        if (c.isVisible()) c.setFocus(Qt::OtherFocusReason);
        return false;
    };
    Executer(c, AParent, ARect, AValidation, false, AToucheFinale, finAcceptee);
    if (!AvecValeur()) return false;
    AHeure = champs->GetHeure();
    ATexte = champs->text();
    return true;
}

bool SaisirHeureDansControle(QWidget* AControle, QChar ASeparateur, bool AAutoSelect, bool AObligatoire,
                             const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AToucheFinale,
                             TDateTime& AHeure, QString& ATexte) {
    // Emptied before the test, so ATexte is blank even when another input was running and this one
    // does not start; AHeure is left alone in that case.
    ATexte.clear();
    if (TerminerSaisieEnCours(false)) return false;
    return SaisirHeure(AControle, RectFacade(AControle, 2), ASeparateur, AAutoSelect, AObligatoire,
                       AValidation, AToucheFinale, AHeure, ATexte);
}

bool SaisirEntierComplet(QWidget* AParent, const QRect& ARect, bool ANegatifs, int AMin, int AMax,
                         bool AAutoSelect, bool AObligatoire, const TypeFonctionValidation& AValidation,
                         TypeToucheDeValidation& AToucheFinale, int& AValeur, bool& AEstVide,
                         bool AVideAutorise, bool AAfficherTexteVide, const QString& AMessageHorsBornes) {
    auto champs = std::make_unique<TChampsSaisieEntier>(AParent);
    TChampsSaisieEntier& c = *champs;
    c.Obligatoire = AObligatoire;
    c.SetBornes(ANegatifs, AMin, AMax);
    c.VideAutorise = AVideAutorise;
    if (AAfficherTexteVide)
        c.SetTexteVide(QString());
    else
        c.SetValeur(AValeur);
    if (AAutoSelect) c.selectAll();
    // Each end with a value is checked: the placeholder abandons, a value out of bounds is
    // refused with a message and the input goes on.
    const auto finAcceptee = [&] {
        if (!AvecValeur()) return true;
        if (c.AfficheTexteVide()) {
            EtatSaisie = cSaisieAbandonnee;
            return true;
        }
        if (c.DansLesBornes()) return true;
        // With bounds 1 and 31 and no message of the caller's, the user reads "Le nombre saisi
        // doit être compris entre 1 et 31."
        const QString message = AMessageHorsBornes.isEmpty()
                                    ? Format(LoadResString(SaisiesEnPlace_RS_HorsBornes), {AMin, AMax})
                                    : AMessageHorsBornes;
        MessageSimple(true, message, LoadResString(SaisiesEnPlace_RS_SaisieIncorrecte), 3, 8, nullptr, false,
                      true);
        EtatSaisie = 0;
        c.selectAll();
        if (c.isVisible()) c.setFocus(Qt::OtherFocusReason);
        return false;
    };
    Executer(c, AParent, ARect, AValidation, true, AToucheFinale, finAcceptee);
    if (!AvecValeur()) return false;
    AValeur = c.Valeur();
    AEstVide = c.EstVide();
    return true;
}

bool SaisirEntier(QWidget* AParent, const QRect& ARect, bool ANegatifs, int AMin, int AMax, bool AAutoSelect,
                  bool AObligatoire, const TypeFonctionValidation& AValidation,
                  TypeToucheDeValidation& AToucheFinale, int& AValeur, bool AAfficherTexteVide,
                  const QString& AMessageHorsBornes) {
    bool vide = false;
    return SaisirEntierComplet(AParent, ARect, ANegatifs, AMin, AMax, AAutoSelect, AObligatoire, AValidation,
                               AToucheFinale, AValeur, vide, false, AAfficherTexteVide, AMessageHorsBornes);
}

bool SaisirEntierDansCellule(TTarquoCustomAbstractList* AListe, int ACol, int ARow, bool ANegatifs, int AMin,
                             int AMax, bool AAutoSelect, bool AObligatoire,
                             const TypeFonctionValidation& AValidation, TypeToucheDeValidation& AToucheFinale,
                             int& AValeur, bool AAfficherTexteVide, const QString& AMessageHorsBornes) {
    return SaisirEntier(AListe->viewport(), AListe->RectCellule(ACol, ARow), ANegatifs, AMin, AMax,
                        AAutoSelect, AObligatoire, AValidation, AToucheFinale, AValeur, AAfficherTexteVide,
                        AMessageHorsBornes);
}

bool SaisirEntierDansControle(QWidget* AControle, bool ANegatifs, int AMin, int AMax, bool AAutoSelect,
                              bool AObligatoire, const TypeFonctionValidation& AValidation,
                              TypeToucheDeValidation& AToucheFinale, int& AValeur, bool AAfficherTexteVide,
                              const QString& AMessageHorsBornes) {
    if (TerminerSaisieEnCours(false)) return false;
    return SaisirEntier(AControle, RectFacade(AControle, 2), ANegatifs, AMin, AMax, AAutoSelect, AObligatoire,
                        AValidation, AToucheFinale, AValeur, AAfficherTexteVide, AMessageHorsBornes);
}

}  // namespace orv
