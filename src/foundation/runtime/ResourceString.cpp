#include "foundation/runtime/ResourceString.h"

namespace orv {

namespace {
TTraducteurRessources& Traducteur() {
    static TTraducteurRessources t;
    return t;
}
}  // namespace

QString LoadResString(const TResourceString& rs) {
    if (const auto& t = Traducteur()) {
        try {
            QString s = t(rs.Nom);
            if (!s.isEmpty()) return s;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // A failing dictionary must not stop a message from being shown.
        }
    }
    return QString::fromUtf16(rs.Texte);
}

void DefinirTraducteurRessources(TTraducteurRessources traducteur) {
    Traducteur() = std::move(traducteur);
}

}  // namespace orv
