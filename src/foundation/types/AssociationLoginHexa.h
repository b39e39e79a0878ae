// A sorted association from login keys to objects: a key is the hexadecimal text of a
// scrambled login (136 upper-case digits), and keys compare as the logins they hide, so
// two scramblings of one login find the same entry. The information feed keeps each
// user's read marks in one. A key that is not a login key raises EConvertError "Valeur
// héxadécimale incorrecte" from the comparison.
#pragma once

#include <QString>

#include "foundation/types/Association.h"
#include "foundation/types/LoginCrypte.h"

namespace orv {

struct ComparerLoginHexa {
    int operator()(const QString& a, const QString& b) const;
};

// No empty value but none, unique keys; an owning association deletes its values.
template <class T>
class TAssociationLoginHexaObjet
    : public TAssociationBase<QString, T*, ComparerLoginHexa, ComparerParAdresse> {
    using Base = TAssociationBase<QString, T*, ComparerLoginHexa, ComparerParAdresse>;

public:
    TAssociationLoginHexaObjet(bool AProprietaire, bool AIndexValeurs)
        : Base(nullptr, AIndexValeurs, AProprietaire, true) {}
    ~TAssociationLoginHexaObjet() override { this->Vider(); }

protected:
    void LibererValeur(T*& AValeur) override {
        delete AValeur;
        AValeur = nullptr;
    }
};

}  // namespace orv
