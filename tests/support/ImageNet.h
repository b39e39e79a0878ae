// For the tests of net forms that read a raw image straight into the article: the general
// path over the same image, and what a conversion reported, to compare the two by.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "foundation/types/Resultat.h"
#include "foundation/types/SerialisateursParametres.h"
#include "netforms/NetXiOV.h"

namespace orv::test {

// AImage unpacked by the raw serialiser's own transfer plan into the typed net record, then
// converted by AForme into AArticle: what a form did before it read images straight.
template <class TNet, class TForme, class TArticle>
void ConvertirImageParRecordNet(TForme& AForme, const QByteArray& AImage, TArticle& AArticle,
                                Ref<IResultat>& AErreur) {
    const TypeDesc* t = TypeInfo<TNet>();
    Ref<ISerialisateurParametre> s(Creer<TSerialisateurParametreRaw>(int32_t(t->Taille32), true));
    TNet net{};
    PlanTransfert(s.get(), t)->DepuisNatif(AImage.constData(), &net);
    AForme.ConvertirNetEnArticle(net, AArticle, AErreur, false);
}

// Every message of AErreur, nested ones included; empty without error.
inline QStringList MessagesImageNet(const Ref<IResultat>& AErreur) {
    QStringList r;
    if (AErreur)
        for (const Ref<IResultat>& e : AErreur->GetTousLesResultats()) r << e->GetMessage();
    return r;
}

// ATaille (at most 8) little-endian bytes of AValeur at ADecalage of AImage.
inline void PoserImageNet(QByteArray& AImage, int ADecalage, int ATaille, uint64_t AValeur) {
    for (int i = 0; i < ATaille; ++i) AImage[ADecalage + i] = char(AValeur >> (8 * i));
}

}  // namespace orv::test
