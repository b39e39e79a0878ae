// The memos of courses: free texts that courses point at through their NumeroMemo. A
// memo in use cannot be deleted, since the course's reference to it forbids it.
#pragma once

#include <QString>
#include <cstdint>

#include "xi/XiClientServeur.h"

namespace orv {

struct TypeMemoCours {
    uint32_t Ident = 0;
    QString Texte;  // lines separated by line breaks
};
ORV_RECORD(TypeMemoCours, ORV_CHAMP(Ident), ORV_CHAMP(Texte));

class TXiMemoCours_Base : public TXiClientServeur<TypeMemoCours> {
    ORV_CLASSE(TXiMemoCours_Base, TXiClientServeur<TypeMemoCours>)
public:
    using TCleTexte = TCle<Champ<&TypeMemoCours::Texte>>;

    TXiMemoCours_Base();

protected:
    TIndexComparaison<TypeMemoCours, TCleTexte>* FCleTexte;
};

class TXiMemoCours : public TXiMemoCours_Base {
    ORV_CLASSE(TXiMemoCours, TXiMemoCours_Base)
public:
    ~TXiMemoCours() override;
    using TXiMemoCours_Base::TXiMemoCours_Base;

    // The memo's text shaped as TexteMemoMisEnForme does with that mode, separator and
    // line; an empty text, ACoupe false, when the memo does not exist.
    void LireMemoFormate(uint32_t AMemo, int AMode, const QString& ASeparateur, int ALigne, QString& ATexte,
                         bool& ACoupe) const;
};

}  // namespace orv
