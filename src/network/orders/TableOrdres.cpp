#include "network/orders/TableOrdres.h"

#include <QtGlobal>
#include <algorithm>
#include <exception>
#include <new>

namespace orv {

TXiOrdreReseau::TXiOrdreReseau() : FIndexOrdreID(CreerIndex<TCleOrdre>(true)) {}

bool TXiOrdreReseau::AjouterOrdre(uint32_t aOrdreId, const QString& aNom, uint32_t aTailleMin,
                                  uint32_t aTailleMax, TypeTraitementOrdre aTraitement) {
    TypeOrdreReseau ordre;
    ordre.OrdreID = aOrdreId;
    ordre.Nom = aNom;
    ordre.TailleMin = std::min(aTailleMin, TailleMaximaleOrdre);
    ordre.TailleMax = std::min(aTailleMax, TailleMaximaleOrdre);
    ordre.TraitementOrdre = std::move(aTraitement);
    // The unique index refuses a second row of an identifier.
    return Inserer(ordre) != 0;
}

const TypeOrdreReseau* TXiOrdreReseau::TrouverOrdre(uint32_t aOrdreId) const {
    TypeOrdreReseau cle;
    cle.OrdreID = aOrdreId;
    const uint32_t n = FIndexOrdreID->ChercherPremier(cle);
    return n ? GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
}

bool TXiOrdreReseau::ChercherOrdre(uint32_t aOrdreId, TypeOrdreReseau& aOrdre) const {
    const TypeOrdreReseau* ordre = TrouverOrdre(aOrdreId);
    if (!ordre) return false;
    aOrdre = *ordre;
    return true;
}

bool TXiOrdreReseau::ExecuterTraitement(const TypeOrdreReseau& aOrdre, const sockaddr_in& aAdresseDistant,
                                        const TypeInfosEchange& aInfosEchange, uint32_t aOrdreId,
                                        const uint8_t* aParametre, uint32_t aTaille) {
    if (!aOrdre.TraitementOrdre) return false;
    try {
        return aOrdre.TraitementOrdre(aAdresseDistant, aInfosEchange, aOrdreId, aParametre, aTaille);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // A raising handler stops the rest of the buffer's frames, as a false answer does;
        // the message handler puts the warning in the server's log.
        qWarning("order %s (%x) raised: %s", qUtf8Printable(aOrdre.Nom), aOrdreId, e.what());
        return false;
    }
}

}  // namespace orv
