// The administration window installed over a bench's model as the program installs it
// (start-up composition, settings store), and freed when the test ends. Header only.
#pragma once

#include "foundation/settings/KxRegistre.h"
#include "server/ApplicationServeur.h"
#include "server/fenetre/InstallationFenetreServeur.h"

namespace orv::test {

class TFenetreServeurEssai {
public:
    explicit TFenetreServeurEssai(TModeleServeurPrincipal& AModele) {
        InstallerFenetreServeurPrincipal(AModele, FComposition, FRegistre);
    }
    ~TFenetreServeurEssai() { LibererFenetreServeurPrincipal(); }
    TFenetreServeurEssai(const TFenetreServeurEssai&) = delete;
    TFenetreServeurEssai& operator=(const TFenetreServeurEssai&) = delete;

private:
    TCompositionServeur FComposition;
    TRegistre FRegistre;
};

}  // namespace orv::test
