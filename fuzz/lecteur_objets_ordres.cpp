// The reader of network order objects on arbitrary carrier data: a request read into a
// new order (any parameter type, composites nesting orders), and an answer read into an
// order that was sent.
#include <cstddef>
#include <cstdint>

#include "network/orders/OrdreReseau.h"

using namespace orv;

namespace {

class TOrdreFuzz : public TOrdreReseau {
    ORV_CLASSE(TOrdreFuzz, TOrdreReseau)
    ORV_PROPRIETES_PUBLIEES(ORV_PROPRIETE(Cardinal, uint32_t, 1), ORV_PROPRIETE(Entier, int32_t, 2),
                            ORV_PROPRIETE(Entier64, int64_t, 3), ORV_PROPRIETE(Booleen, bool, 4),
                            ORV_PROPRIETE(Simple, float, 5), ORV_PROPRIETE(Reel, double, 6),
                            ORV_PROPRIETE(Duree, TypeDuree, 7), ORV_PROPRIETE(Texte, QString, 8),
                            ::orv::DeclarerProprieteDesc(
                                "Date", [] { return &TypeInfoTDateTime(); }, 9),
                            ORV_PROPRIETE(Objet, TObjetSerialisable*, 10),
                            ORV_PROPRIETE(Interface, Ref<IInterface>, 11))
public:
    using TOrdreReseau::TOrdreReseau;
    Ref<IResultat> Traiter() override { return {}; }
};

void RecenserFuzz() {
    for (const TClasse* c : {&TOrdreFuzz::ClassType(), &TCommandeReseauComposee::ClassType(),
                             &TNotificationsReseau::ClassType()})
        TSerializable::DeclarerMetaInfoClasse(*static_cast<const TClasseSerialisable*>(c));
    static_cast<const TClasseSerialisable&>(TErreur::ClassType()).DeclarerMetaInfoClasse();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool recense = (RecenserFuzz(), true);
    (void)recense;
    try {
        Possede<TOrdreReseau> ordre = LireRequeteOrdre(data, uint32_t(size));
        EcrireRequeteOrdre(*ordre);  // what was read can be written again
    } catch (const Exception&) {
    }
    try {
        TOrdreFuzz envoye;
        LireReponseOrdre(data, uint32_t(size), envoye);
    } catch (const Exception&) {
    }
    return 0;
}
