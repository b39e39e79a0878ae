// The base of the kit's embeddable panels (the content of dialog boxes and the like). There
// are no form resources: a frame builds its content in code; a frame class without content
// is created empty at 320 × 240.
#pragma once

#include <QWidget>
#include <memory>

#include "foundation/types/TypeDesc.h"

namespace orv {

class TKXCustomFrame;

// A frame class: its virtual constructor.
class TClasseCadre : public TClasse {
public:
    TClasseCadre(const char* ANom, const TClasse* AParent) : TClasse(ANom, AParent) {}
    // Null for a class that cannot be made (the base's, if ever asked).
    virtual TKXCustomFrame* Creer(QWidget* AOwner) const = 0;
};
template <class C>
class TClasseCadreDe : public TClasseCadre {
public:
    TClasseCadreDe(const char* ANom, const TClasse* AParent) : TClasseCadre(ANom, AParent) {}
    TKXCustomFrame* Creer(QWidget* AOwner) const override { return new C(AOwner); }
};

class TKXCustomFrame : public QWidget {
public:
    template <class C>
    using Metaclasse = TClasseCadreDe<C>;
    ORV_CLASSE_RACINE(TKXCustomFrame, TObject)

public:
    explicit TKXCustomFrame(QWidget* AOwner = nullptr);
    // Frames are built in code: there is never a resource to read.
    virtual bool ChargerRessourceCadre() { return false; }
};

class TKXFrame : public TKXCustomFrame {
    ORV_CLASSE(TKXFrame, TKXCustomFrame)

public:
    using TKXCustomFrame::TKXCustomFrame;
};

using TKXCustomFrameClass = const TClasse*;

template <class C>
const TClasse& ClasseCadre() {
    return C::ClassType();
}

}  // namespace orv
