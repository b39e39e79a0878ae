/*
 * Reads and writes the feed's status as session text, bringing it within 0 to 2 both ways, and
 * looks up the registered manager.
 */
#include "model/interfaces/GestionInfosDynamiques.h"

#include "foundation/runtime/Extensions.h"
#include "foundation/settings/RegistreParametres.h"

namespace orv {

namespace {
const QString cValeurStatut = QStringLiteral("Infos Dynamiques");
}

int32_t TStatutInfosDynamiques::LireStatut() {
    bool ok = false;
    const int valeur = LireValeurSession(cValeurStatut).trimmed().toInt(&ok);
    // " 1 " gives 1 once trimmed, while "3", "-1" and "abc" give 2.
    return ok && valeur >= 0 && valeur <= 2 ? valeur : 2;
}

void TStatutInfosDynamiques::EcrireStatut(int32_t AStatut) {
    EcrireValeurSession(cValeurStatut, QString::number(AStatut >= 0 && AStatut <= 2 ? AStatut : 2));
}

Ref<IGestionInfosDynamiques> GetGestionInfosDynamiques() {
    return ExtensionEnregistree<IGestionInfosDynamiques>(IID_GestionInfosDynamiques);
}

}  // namespace orv
