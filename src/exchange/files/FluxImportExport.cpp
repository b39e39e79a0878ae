/*
 * Keeps the files of one export in the order they were added and finds them by folded name. Liste
 * holds the references, while ParNom holds plain pointers to the same files.
 */
#include "exchange/files/FluxImportExport.h"

#include "foundation/runtime/Exception.h"

namespace orv {

QString TCollectionFluxImportExport::Cle(const QString& ANom) {
    QString r = ANom;
    for (QChar& c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    return r;
}

std::unique_ptr<TEnumerateurFluxImportExport> TCollectionFluxImportExport::GetEnumerator() {
    return std::make_unique<TEnumerateurFluxImportExport>(Liste);
}

Ref<IFluxImportExport> TCollectionFluxImportExport::GetFlux(int AIndex) {
    if (AIndex < 0) throw ERangeError(QStringLiteral("Index de liste hors limites (%d)"), {AIndex});
    return AIndex < int(Liste.size()) ? Liste[size_t(AIndex)] : Ref<IFluxImportExport>();
}

Ref<IFluxImportExport> TCollectionFluxImportExport::GetFluxParNom(const QString& ANom) {
    return Ref<IFluxImportExport>(ParNom.value(Cle(ANom), nullptr));
}

bool TCollectionFluxImportExport::Ajouter(Ref<IFluxImportExport> AFlux) {
    if (!AFlux) return false;
    const QString cle = Cle(AFlux->GetNom());
    if (ParNom.contains(cle)) return false;
    // The pointer is taken before AFlux is moved from below. It stays valid because Liste keeps a
    // reference and nothing here removes a file.
    ParNom.insert(cle, AFlux.get());
    Liste.push_back(std::move(AFlux));
    return true;
}

}  // namespace orv
