// The base of the printing forms: a skinned rounded form that receives, when a print
// definition opens it, the identifiers it was opened by, the property tree its settings
// live in (not owned) and that tree's key, and the integer given by whoever opened it.
#pragma once

#include <QStringList>
#include <memory>

#include "exchange/definitions/DefinitionImpression.h"
#include "foundation/settings/Proprietes.h"
#include "ui/kit/forms/SkinFormArrondie.h"

namespace orv {

class TKXSkinFormImpression : public TKXSkinFormArrondie {
public:
    using TKXSkinFormArrondie::TKXSkinFormArrondie;
    virtual void InitialiserImpression(const QStringList& AIDs, TProprietes* AProprietes,
                                       const QString& AClePropriete, int AParametre) {
        FIDs = AIDs;
        FProprietes = AProprietes;
        FClePropriete = AClePropriete;
        FParametre = AParametre;
    }
    const QStringList& IDs() const { return FIDs; }
    TProprietes* Proprietes() const { return FProprietes; }
    const QString& ClePropriete() const { return FClePropriete; }
    int Parametre() const { return FParametre; }

private:
    QStringList FIDs;
    TProprietes* FProprietes = nullptr;  // not owned
    QString FClePropriete;
    int FParametre = 0;
};

// A printing form's class (TClasseFicheImpression) made from a form type.
template <class T>
std::unique_ptr<TKXSkinFormImpression> CreerFicheImpression(QWidget* AOwner) {
    return std::make_unique<T>(AOwner);
}

}  // namespace orv
