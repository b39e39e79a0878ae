/*
 * Keeps two lists of addresses of form variables, one of the forms made here and one of those
 * awaiting deletion, and closes secondary windows on request. OublierFiche moves a variable from
 * the first list to the second, and the next release or creation deletes its form. Since the lists
 * hold the variables' addresses, a variable must outlive its entry.
 */
#include "ui/kit/forms/FichesMemorisees.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace orv {

namespace {

// Main-thread state, as the forms themselves.
std::vector<QWidget**>& VariablesMemorisees() {
    static std::vector<QWidget**> variables;
    return variables;
}

std::vector<QWidget**>& FichesALiberer() {
    static std::vector<QWidget**> file;
    return file;
}

QPointer<QWidget>& Principale() {
    static QPointer<QWidget> principale;
    return principale;
}

}  // namespace

void CreerFicheMemorisee(const std::function<QWidget*()>& AFabrique, QWidget*& AFiche) {
    // The release comes first: if AFiche is itself queued, its old form is deleted and the
    // variable emptied before the new form goes in. Done afterwards, it would delete the new one.
    LibererFichesMemorisees();
    AFiche = AFabrique();
    VariablesMemorisees().push_back(&AFiche);
}

bool OublierFiche(QWidget*& AFiche) {
    std::vector<QWidget**>& variables = VariablesMemorisees();
    const auto i = std::find(variables.begin(), variables.end(), &AFiche);
    if (i == variables.end()) return false;
    variables.erase(i);
    // The answer is ignored: a recorded variable that holds nil is still forgotten, with nothing
    // queued.
    MemoriserFicheALiberer(AFiche);
    return true;
}

bool MemoriserFicheALiberer(QWidget*& AFiche) {
    std::vector<QWidget**>& file = FichesALiberer();
    if (!AFiche || std::find(file.begin(), file.end(), &AFiche) != file.end()) return false;
    file.push_back(&AFiche);
    return true;
}

void LibererFichesMemorisees() {
    std::vector<QWidget**> file;
    // Emptying the queue before the loop lets a form's destructor queue another variable without
    // disturbing the iteration; that one waits for the next call.
    file.swap(FichesALiberer());
    for (auto i = file.rbegin(); i != file.rend(); ++i) {
        QWidget* fiche = std::exchange(**i, nullptr);
        delete fiche;
    }
}

void DefinirFichePrincipale(QWidget* AFiche) {
    Principale() = AFiche;
}

QWidget* FichePrincipale() {
    return Principale();
}

bool FermerFenetresSecondaires(QWidget* AFiche) {
    QWidget* fiche = AFiche ? AFiche : FichePrincipale();
    QSet<const QWindow*> traitees;
    bool resultat = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"FicheProfile") {
            // Never touched: not by the windows' pass either.
            if (const QWindow* f = w->windowHandle()) traitees.insert(f);
            continue;
        }
        if (w == fiche) continue;
        if (!w->isVisible() && w->objectName() != u"AttenteReponseServeur") continue;
        if (auto* d = qobject_cast<QDialog*>(w)) {
            // A modal box ends through its result; the others are hidden with it.
            if (d->isModal() && d->isVisible()) {
                d->done(2);
            } else {
                d->setResult(2);
                d->hide();
            }
        } else {
            w->setProperty("ResultatModal", 2);
            w->hide();
        }
        // Remembered so that the second pass does not also send Escape and a close request to a
        // form already handled.
        if (const QWindow* f = w->windowHandle()) traitees.insert(f);
        resultat = true;
    }
    // The process's other windows: Escape, then a close request.
    const QWindow* principale = fiche ? fiche->windowHandle() : nullptr;
    for (QWindow* f : QGuiApplication::topLevelWindows()) {
        if (f == principale || !f->isVisible() || traitees.contains(f)) continue;
        // The event queue owns posted events, hence the new; they are delivered once control
        // returns to the event loop.
        QCoreApplication::postEvent(f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(f, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(f, new QCloseEvent);
        resultat = true;
    }
    return resultat;
}

}  // namespace orv
