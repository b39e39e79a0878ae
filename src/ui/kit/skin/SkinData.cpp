/*
 * Holds a skin's pictures, fonts and colour set, recolours the pictures when the set changes, and
 * spreads skin data through a tree of widgets. The skin contents and Options belong in place
 * before the first SetSkinJeuxCouleurs: that call records the set the pictures are drawn in and,
 * with OptionCopiesInitiales, the copies later changes start from. Recolouring goes through
 * TBitmapChangeColor, fed with pairs of source and target colours. On the widget side, Init looks
 * upward for an initialised parent, SetKXSkinData stores what it found, and PropagerAuxFils hands
 * it down, leaving each skinnable child to pass it on itself.
 */
#include "ui/kit/skin/SkinData.h"

#include <QWidget>

#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

// RGB32 has no alpha channel, so transparency held in alpha is lost here; only the colours remain.
QImage Transparente(const QImage& AImage) {
    return AImage.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TKXbsSkinData::TKXbsSkinData() = default;
TKXbsSkinData::~TKXbsSkinData() = default;

bool TKXbsSkinData::ChargerFichierSkin(const QString& AChemin) {
    QString erreur;
    TContenuSkin contenu;
    FSkinInstalle = TFichierSkin::Charger(AChemin, contenu, erreur);
    // A failed load also drops the previous skin's contents, and whatever was decoded before the
    // failure.
    FContenu = FSkinInstalle ? std::move(contenu) : TContenuSkin();
    return FSkinInstalle;
}

void TKXbsSkinData::InstallerContenu(TContenuSkin AContenu) {
    FContenu = std::move(AContenu);
    FSkinInstalle = true;
}

const TElementSkin* TKXbsSkinData::Element(const QString& ANom) const {
    for (const auto& e : FContenu.Elements)
        if (e.Nom.compare(ANom, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

// The pointer leads into the current picture list: do not keep it across a load or a change of
// colour set, which can replace that list.
const QImage* TKXbsSkinData::ImageSkin(const QString& ANom) const {
    for (const auto& i : FContenu.Images)
        if (i.Nom.compare(ANom, Qt::CaseInsensitive) == 0) return &i.Image;
    return nullptr;
}

TPoliceSkin& TKXbsSkinData::Police(int APosition) {
    // at() throws outside 0 to 6; a negative position becomes a huge size_t and throws too.
    auto& p = FPolices.at(size_t(APosition));
    if (!p) {
        p = std::make_unique<TPoliceSkin>();
        p->Font = QFont(QStringLiteral("Arial"));
        p->Font.setPointSize(8);
        switch (APosition) {
            case 3:
                p->Font.setBold(true), p->Couleur = clWhite;
                break;
            case 5:
                p->Font.setBold(true), p->Couleur = clBlack;
                break;
            case 6:
                p->Font.setBold(true);
                break;  // colour left at the font's default
            default:
                p->Couleur = clBlack;
                break;
        }
    }
    return *p;
}

std::vector<QImage*> TKXbsSkinData::ImagesSkinPtr(QStringList* ANoms) {
    std::vector<QImage*> r;
    // The non-const loop detaches this list from the copies that share its data (FCopiesSkin,
    // FCache), so writing through the pointers leaves those copies intact.
    for (auto& i : FContenu.Images) {
        r.push_back(&i.Image);
        if (ANoms) *ANoms << i.Nom;
    }
    return r;
}

std::vector<QImage*> TKXbsSkinData::ImagesPropresPtr() {
    std::vector<QImage*> r;
    for (auto& i : FImages) r.push_back(&i.Image);
    return r;
}

// With initial copies, sets A, B, then C recolour A to B, then A to C. Without them the third call
// recolours B to C on what B left, so two shades that B merged can no longer be told apart.
void TKXbsSkinData::SetSkinJeuxCouleurs(const TJeuxCouleurs& AJeu) {
    // 1. The first set given is the one the pictures are drawn in: nothing changes.
    if (FJeu.EstVide()) {
        FJeu = AJeu;
        if (Options & OptionCopiesInitiales) {
            FJeuInitial = AJeu;
            FCopiesSkin = FContenu.Images;
            FCopiesImages.clear();
            for (const auto& i : FImages) FCopiesImages.push_back(i.Image);
        }
        if (Options & OptionCacheJeux) FCache.insert(CleJeuCouleurs(AJeu), FContenu.Images);
        return;
    }
    const bool copies = (Options & OptionCopiesInitiales) && FJeuInitial;
    auto restaurerPropres = [&] {
        for (size_t i = 0; i < FImages.size() && i < FCopiesImages.size(); ++i)
            FImages[i].Image = FCopiesImages[i];
    };
    // 2. Skin pictures of a set already seen come back from the cache.
    if ((Options & OptionCacheJeux) && FCache.contains(CleJeuCouleurs(AJeu))) {
        FContenu.Images = FCache.value(CleJeuCouleurs(AJeu));
        if (copies) {
            // The restored pictures are in the initial set's colours, so FJeu must name that set
            // again before it serves as the source below.
            FJeu = *FJeuInitial;
            restaurerPropres();
        }
        ChangerJeuCouleursImages(ImagesPropresPtr(), FJeu, false, &AJeu);
        FJeu = AJeu;
        return;
    }
    // 3. Otherwise from the initial copies, so that a set twice equals once.
    if (copies) {
        FJeu = *FJeuInitial;
        FContenu.Images = FCopiesSkin;
        restaurerPropres();
    }
    QStringList noms;
    const auto skin = ImagesSkinPtr(&noms);
    // The names let masks keep their colours; own pictures are passed without names, so the mask
    // test never applies to them.
    ChangerJeuCouleursImages(skin, FJeu, false, &AJeu, noms);
    ChangerJeuCouleursImages(ImagesPropresPtr(), FJeu, false, &AJeu);
    // Last, because both calls above read FJeu as their source by reference; set earlier, source
    // and target would be the same.
    FJeu = AJeu;
}

bool TKXbsSkinData::ChangerJeuCouleursImages(const std::vector<QImage*>& AImages,
                                             const TJeuxCouleurs& ASource, bool ASeulementCouleursJeu,
                                             const TJeuxCouleurs* ACible, const QStringList& ANoms) {
    const TJeuxCouleurs& cible = ACible ? *ACible : FJeu;
    TBitmapChangeColor recoloreur;
    // Off when the target's CouleurSombre is itself a grey, on otherwise.
    recoloreur.IgnoreNiveauxGris = !TUtilitairesCouleur::EstUnNiveauDeGris(cible.CouleurSombre);
    recoloreur.ChangeSeulementCouleursDuJeuDeCouleur = ASeulementCouleursJeu;
    for (int f = fcSombre; f >= fcLight; --f)
        recoloreur.AjouterCouleursEnCorrespondance(ASource.Couleur(f), cible.Couleur(f));
    for (size_t i = 0; i < AImages.size(); ++i) {
        // Names match pictures by index; a picture beyond the end of ANoms is never taken for a
        // mask.
        if (i < size_t(ANoms.size()) && EstImageMasque(ANoms[qsizetype(i)])) continue;
        if (!AImages[i] || !recoloreur.ChangeImage(*AImages[i])) return false;
    }
    return true;
}

bool TKXbsSkinData::ChangerJeuCouleursImages(QImage& AImage, const TJeuxCouleurs& ASource,
                                             bool ASeulementCouleursJeu, const TJeuxCouleurs* ACible) {
    return ChangerJeuCouleursImages(std::vector<QImage*>{&AImage}, ASource, ASeulementCouleursJeu, ACible);
}

bool TKXbsSkinData::ChangerCouleurImages(const std::vector<QImage*>& AImages, TColor ASource,
                                         bool ASeulementCouleursJeu, TColor ACible) {
    TBitmapChangeColor recoloreur;
    recoloreur.ChangeSeulementCouleursDuJeuDeCouleur = ASeulementCouleursJeu;
    recoloreur.AjouterCouleursEnCorrespondance(ASource, ACible);
    for (QImage* i : AImages)
        if (!i || !recoloreur.ChangeImage(*i)) return false;
    return true;
}

void TKXbsSkinData::AjouterImage(const QImage& ABitmap, const QString& ANom, const TJeuxCouleurs* ADepuis,
                                 bool ARecolorer) {
    QImage image = Transparente(ABitmap);
    // Copied before recolouring, one per picture, so index i means the same picture in both lists.
    // Before the first set none is needed: SetSkinJeuxCouleurs then copies them all.
    if ((Options & OptionCopiesInitiales) && FJeuInitial) FCopiesImages.push_back(image);
    // Recoloured only once a set is given: never from the still-empty (all black) set.
    // Until then the picture stays as drawn, in the reference set the first set will be.
    if (ARecolorer && !FJeu.EstVide()) {
        const TJeuxCouleurs depuis = ADepuis ? *ADepuis : JeuCouleursPredefini(JeuReference);
        ChangerJeuCouleursImages(image, depuis, false);
    }
    FImages.push_back({ANom, image});
}

void TKXbsSkinData::RechargerImages() {
    const TJeuxCouleurs reference = JeuCouleursPredefini(JeuReference);
    for (size_t i = 0; i < FImages.size(); ++i) {
        // An own picture's name doubles as its resource name here.
        QImage image =
            Transparente(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, FImages[i].Nom)->Image);
        // The copy is renewed too, or the next change of set would bring the old picture back.
        if (i < FCopiesImages.size()) FCopiesImages[i] = image;
        if (!FJeu.EstVide()) ChangerJeuCouleursImages(image, reference, false);
        FImages[i].Image = image;
    }
}

// The pointer goes into FImages: AjouterImage can invalidate it when the vector grows, while
// recolouring and reloading replace the picture in place.
QImage* TKXbsSkinData::Image(const QString& ANom) {
    for (auto& i : FImages)
        if (i.Nom.compare(ANom, Qt::CaseInsensitive) == 0) return &i.Image;
    return nullptr;
}

QString TKXbsSkinData::CleJeuCouleurs(const TJeuxCouleurs& AJeu) {
    QString r;
    for (int f = fcSombre; f >= fcLight; --f) r += QString::number(AJeu.Couleur(f), 16);
    return r;
}

bool TKXbsSkinData::EstImageMasque(const QString& ANom) {
    const QString n = ANom.toUpper();
    // Matches anywhere in the name, not only at its start: "btnMask2" and "merci_1" both count as
    // masks.
    return n.contains(QStringLiteral("MASK")) || n.contains(QStringLiteral("CI_"));
}

// --- Skinnable controls ---

void TOutilSkinnable::PropagerAuxFils(QWidget* AControl, TKXbsSkinData* ASkinData) {
    if (!AControl) return;
    for (QObject* o : AControl->children()) {
        auto* fils = qobject_cast<QWidget*>(o);
        if (!fils) continue;
        if (auto* s = dynamic_cast<ISkinnable*>(fils)) {
            // A child that already has skin data keeps it, with its whole subtree, unless the data
            // is being cleared.
            if (!s->IsInitialized() || !ASkinData) s->SetKXSkinData(ASkinData);
        } else {
            // A plain widget cannot pass anything on, so the walk goes through it to reach
            // skinnable controls deeper down.
            PropagerAuxFils(fils, ASkinData);
        }
    }
}

bool TOutilSkinnable::ChercherSkinData(QWidget* AControl, TKXbsSkinData*& AObjetSkinData) {
    for (QWidget* w = AControl; w; w = w->parentWidget())
        if (auto* s = dynamic_cast<ISkinnable*>(w); s && s->IsInitialized()) {
            AObjetSkinData = s->GetKXSkinData();
            return true;
        }
    AObjetSkinData = nullptr;
    return false;
}

void TKXCustomSkinnable::SetKXSkinData(TKXbsSkinData* ASkinData) {
    if (ASkinData == FKXSkinData) return;
    // Stored before the children are told, so a child that searches its parents meanwhile finds
    // the new data.
    FKXSkinData = ASkinData;
    TOutilSkinnable::PropagerAuxFils(FControl, ASkinData);
    if (ASkinData && FOnInitialiseSkinData) FOnInitialiseSkinData(ASkinData);
}

bool TKXCustomSkinnable::Init() {
    TKXbsSkinData* d = nullptr;
    // The search starts at the parent, so the control's own data is never the answer; on failure
    // that data stays unchanged.
    if (!FControl || !TOutilSkinnable::ChercherSkinData(FControl->parentWidget(), d)) return false;
    SetKXSkinData(d);
    return true;
}

void TKXCustomSkinnable::ResetSkinData(bool ATraiteControleFils) {
    if (ATraiteControleFils)
        SetKXSkinData(nullptr);
    else
        FKXSkinData = nullptr;
}

// When run from the control's constructor, dynamic_cast sees only the class then being built and
// its bases, so IControleSkinPack must be among them.
TKXBSCustomSkinnable::TKXBSCustomSkinnable(QWidget* AControl)
    : FControl(AControl), FPack(dynamic_cast<IControleSkinPack*>(AControl)) {}

TKXbsSkinData* TKXBSCustomSkinnable::GetKXSkinData() const {
    return FPack ? FPack->GetSkinData() : nullptr;
}

void TKXBSCustomSkinnable::SetKXSkinData(TKXbsSkinData* ASkinData) {
    if (!FPack || ASkinData == FPack->GetSkinData()) return;
    FPack->SetSkinData(ASkinData);
    if (!ASkinData) {
        if (FPack->AElementSkin()) FPack->SetIndexElementSkin(-1);
        return;
    }
    TOutilSkinnable::PropagerAuxFils(FControl, ASkinData);
    if (FOnInitialiseSkinData) FOnInitialiseSkinData(ASkinData);
}

// True means a parent was found; a control outside the family still holds no data afterwards.
bool TKXBSCustomSkinnable::Init() {
    TKXbsSkinData* d = nullptr;
    if (!FControl || !TOutilSkinnable::ChercherSkinData(FControl->parentWidget(), d)) return false;
    SetKXSkinData(d);
    return true;
}

// Only the true branch also resets the skin element number to -1.
void TKXBSCustomSkinnable::ResetSkinData(bool ATraiteControleFils) {
    if (ATraiteControleFils)
        SetKXSkinData(nullptr);
    else if (FPack)
        FPack->SetSkinData(nullptr);
}

}  // namespace orv
