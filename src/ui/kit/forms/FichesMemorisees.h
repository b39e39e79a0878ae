// The application's long-lived forms: made while their variables are recorded, queued for a
// deferred release, and the closing of every secondary window when the screen must be
// cleared (an inactivity period ran out, for one).
#pragma once

class QWidget;

#include <functional>

namespace orv {

// Frees the queued forms, then makes a form into AFiche and records the variable.
void CreerFicheMemorisee(const std::function<QWidget*()>& AFabrique, QWidget*& AFiche);
template <class F>
void CreerFicheMemorisee(QWidget*& AFiche) {
    CreerFicheMemorisee([] { return static_cast<QWidget*>(new F(nullptr)); }, AFiche);
}
// Forgets a recorded variable and queues its form; false when it was not recorded.
bool OublierFiche(QWidget*& AFiche);
// Queues a variable's form once; false when it holds nil or is queued already.
bool MemoriserFicheALiberer(QWidget*& AFiche);
// Frees the queued forms, the last queued first, each variable set to nil before.
void LibererFichesMemorisees();

// The form that stands for the application's main form (nil: none).
void DefinirFichePrincipale(QWidget* AFiche);
QWidget* FichePrincipale();
// Closes this process's other forms and windows (AFiche nil: all but the main form): forms
// get the cancel result and are hidden, other windows get Escape and a close request. A
// hidden "AttenteReponseServeur" is still cancelled; "FicheProfile" is never touched.
// True when one was asked to close.
bool FermerFenetresSecondaires(QWidget* AFiche = nullptr);

}  // namespace orv
