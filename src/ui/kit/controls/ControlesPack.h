// Thin skinned wrappers over Qt's controls: each finds its skin data by itself (from the
// nearest skinned parent when it first paints), keeps it, and takes the rounded window
// shape of skinned controls while its skin element is found.
#pragma once

#include <QFrame>
#include <QListView>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <optional>

#include "ui/kit/controls/OutilsSkin.h"
#include "ui/kit/skin/FichierSkin.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {

// A facade control stands for a text field; an in-place input is put over its editing
// rectangle. {331FC059-5A73-43ED-A37E-DB928F064646}
struct IControleFacadeEdition {
    virtual ~IControleFacadeEdition() = default;
    // In client coordinates; AGenre (0 text, 2 integer or time) is not looked at.
    virtual void RectEdition(uint8_t AGenre, QRect& ARect) = 0;
};

template <class Base>
class TKXbsSkinPack : public Base, public ISkinnable, public IControleSkinPack {
public:
    explicit TKXbsSkinPack(const QString& ANomElement, QWidget* AParent = nullptr)
        : Base(AParent), SkinDataName(ANomElement), FSkinnable(this) {}
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    TKXbsSkinData* GetSkinData() override { return FSkinData; }
    void SetSkinData(TKXbsSkinData* ASkinData) override {
        FSkinData = ASkinData;
        FIndexElement = ASkinData && ASkinData->Element(SkinDataName) ? 0 : -1;
        ElementLu();
        MettreAJourRegion();
        this->update();
    }
    bool AElementSkin() override { return true; }
    void SetIndexElementSkin(int AIndex) override {
        FIndexElement = AIndex;
        MettreAJourRegion();
    }
    // The skin element, or null while it is not found.
    const TElementSkin* ElementSkin() const {
        return FSkinData && FIndexElement >= 0 ? FSkinData->Element(SkinDataName) : nullptr;
    }
    const QString SkinDataName;

protected:
    // Called once the element was looked up (found or not).
    virtual void ElementLu() {}
    void paintEvent(QPaintEvent* e) override {
        FSkinnable.InitSiNecessaire();
        Base::paintEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        MettreAJourRegion();
    }
    // The window shape's kind; none: the control keeps its rectangle.
    virtual std::optional<TGenreRegionControle> GenreRegion() const { return TGenreRegionControle::Arrondi; }
    void MettreAJourRegion() {
        const auto genre = GenreRegion();
        if (ElementSkin() && genre)
            this->setMask(CreerRegionControle(this->size(), *genre));
        else
            this->clearMask();
    }
    TKXBSCustomSkinnable FSkinnable;
    TKXbsSkinData* FSkinData = nullptr;
    int FIndexElement = -1;
};

class TKXbsSkinScrollBar : public TKXbsSkinPack<QScrollBar> {
public:
    explicit TKXbsSkinScrollBar(QWidget* AParent = nullptr)
        : TKXbsSkinPack<QScrollBar>(QStringLiteral("scrollbar"), AParent) {}
    // The picture of the disabled bar: the element's "inactif" state, else its normal one.
    QRect RectangleInactif() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

class TKXbsSkinGauge : public TKXbsSkinPack<QProgressBar> {
public:
    explicit TKXbsSkinGauge(QWidget* AParent = nullptr);
    TColor KXCouleur() const { return FKXCouleur; }
    // Recolours the private picture from the former colour to this one.
    void SetKXCouleur(TColor ACouleur);
    // The private copy of the skin picture, its progress part in KXCouleur.
    const QImage& ImageProgression() const { return FImage; }

protected:
    void ElementLu() override;
    void paintEvent(QPaintEvent*) override;

private:
    TColor FKXCouleur = 0x33FF33;
    QImage FImage;
};

class TKXbsSkinPanel : public TKXbsSkinPack<QFrame> {
public:
    explicit TKXbsSkinPanel(QWidget* AParent = nullptr)
        : TKXbsSkinPack<QFrame>(QStringLiteral("panel"), AParent) {
        resize(width(), 17);
    }
};

class TKXbsSkinPanelEdit : public TKXbsSkinPanel, public IControleFacadeEdition {
public:
    explicit TKXbsSkinPanelEdit(QWidget* AParent = nullptr);
    void RectEdition(uint8_t AGenre, QRect& ARect) override;
};

class TKXbsSkinListView : public TKXbsSkinPack<QListView> {
public:
    explicit TKXbsSkinListView(QWidget* AParent = nullptr)
        : TKXbsSkinPack<QListView>(QStringLiteral("listview"), AParent) {
        resize(width(), 17);
    }
};

class TKXbsSkinSlider : public TKXbsSkinPack<QSlider> {
public:
    explicit TKXbsSkinSlider(QWidget* AParent = nullptr)
        : TKXbsSkinPack<QSlider>(QStringLiteral("slider"), AParent) {
        resize(width(), 17);
    }

protected:
    // The slider's background becomes the skin's lightest shade.
    void ElementLu() override;
};

}  // namespace orv
