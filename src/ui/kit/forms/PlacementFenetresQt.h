// The window placement operations (saved and restored placements, default positions) over
// Qt: a widget's window as a placeable window, and the screens with the program's main
// window as the environment those operations measure against.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "foundation/settings/RegistreParametres.h"

namespace orv {

class TFenetrePlacableQt : public TFenetrePlacable {
public:
    // AFenetre is not owned; once it is gone every operation does nothing.
    TFenetrePlacableQt(QWidget* AFenetre, QString ANomClasse);
    QString NomClasse() const override { return FNomClasse; }
    bool LirePlacement(TPlacementFenetre& APlacement) const override;
    bool AppliquerPlacement(const TPlacementFenetre& APlacement) override;
    TRectangle Rectangle() const override;
    void Deplacer(int x, int y) override;
    TFenetrePlacable* Proprietaire() const override;

private:
    QPointer<QWidget> FFenetre;
    QString FNomClasse;
    mutable std::unique_ptr<TFenetrePlacableQt> FProprietaire;
};

// The desktop is every screen together; the main window, the first visible top-level
// window that has no parent and is not the one being placed.
class TEnvironnementFenetresQt : public TEnvironnementFenetres {
public:
    TRectangle Bureau() const override;
    int LargeurEcran() const override;
    int HauteurEcran() const override;
    TFenetrePlacable* FenetrePrincipale() const override;

private:
    mutable std::unique_ptr<TFenetrePlacableQt> FPrincipale;
};

// Installs the Qt environment when none is installed yet; it lives until the process ends.
void InstallerEnvironnementFenetresQt();

}  // namespace orv
