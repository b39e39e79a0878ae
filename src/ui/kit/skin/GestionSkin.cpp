/*
 * Keeps one TKXbsSkinData per position and gives forms, menus and callers their colours and
 * pictures from it. The constructor collects the predefined colour sets and locates the skin file;
 * InitialiserSkinData then creates the data of positions 0 and 1, fills in their pictures and
 * installs them. Until that has run, lookups by position find nothing, and the methods that depend
 * on them do nothing or return null, false or an unrecoloured picture. Colour sets are addressed
 * in two ways: by predefined number, or by index in the list sorted by name.
 */
#include "ui/kit/skin/GestionSkin.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QWidget>
#include <algorithm>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/runtime/ResourceString.h"
#include "ui/kit/skin/Menus.h"

namespace orv {

ORV_RESOURCESTRING(GestionSkin_RS_FichierNonInstalle, u"Le fichier de skin n'est pas installé !");

namespace {

// A static inside a function is built on first use, so the folder can be set even while other
// static objects are still being initialised.
QString& DossierProgrammeSkin() {
    static QString dossier;
    return dossier;
}

}  // namespace

Ref<IGestionSkin> GestionSkin() {
    return ExtensionEnregistree<IGestionSkin>();
}

// Has to come before the constructor, which works out the path of the skin file once. An empty
// folder brings back the default.
void TGestionSkin::DefinirDossierProgramme(const QString& ADossier) {
    DossierProgrammeSkin() = ADossier;
}

QString TGestionSkin::DossierProgramme() {
    if (!DossierProgrammeSkin().isEmpty()) return DossierProgrammeSkin();
    // Without an application object (benchmarks), the running program's own folder.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    QString dossier = TPath::Dossier(TPath::Canonique(u"/proc/self/exe"));
    // The constructor adds its own separator, so the last character goes: "/opt/app/" becomes
    // "/opt/app". The root "/" is left alone, as it would become empty.
    if (dossier.size() > 1) dossier.chop(1);
    return dossier;
}

TGestionSkin::TGestionSkin(const QString& ANomFichier) : TObjetInterfacable(true) {
    // Predefined sets are numbered from 1, while positions in FJeux start at 0 and follow the
    // sorted names. A number and a position are therefore not interchangeable.
    for (int n = 1; n <= NombreJeuxPredefinis; ++n) FJeux.push_back(JeuCouleursPredefini(n));
    // By name without case in the fixed locale; unnamed sets keep their order.
    QCollator collation{QLocale(QLocale::French, QLocale::France)};
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort has to be stable, because unnamed sets compare equal and would otherwise have no
    // fixed order.
    std::stable_sort(FJeux.begin(), FJeux.end(), [&](const TJeuxCouleurs& a, const TJeuxCouleurs& b) {
        return collation.compare(a.Nom, b.Nom) < 0;
    });
    FFichierSkin = DossierProgramme() + u'/' + ANomFichier;
    if (!TFile::Exists(FFichierSkin)) {
        MessageSimple(true, LoadResString(GestionSkin_RS_FichierNonInstalle), QString(), 0, 0);
        // The empty path is the mark that CreerSkinData tests; the manager goes on working without
        // the file after the message.
        FFichierSkin.clear();
    }
}

TGestionSkin::~TGestionSkin() = default;

const QStringList& TGestionSkin::ImagesCommunes() {
    static const QStringList noms = {"CroixPourFermetureFenetre",   "MonsieurFiche",
                                     "OutilsPourBandeauTitre",      "PhotoPourBandeauTitre",
                                     "ContactPourBandeauTitre",     "PunaisePourBandeauTitre",
                                     "AssistantSaisieAppreciation", "PleinEcranPourBandeauTitre"};
    return noms;
}

// Gives a fresh object that is not yet in FSkinData. The caller adds its pictures, then passes
// ownership to InstallerSkinData.
std::unique_ptr<TKXbsSkinData> TGestionSkin::CreerSkinData() {
    auto d = std::make_unique<TKXbsSkinData>();
    // A file that does not parse counts as not installed: the skin data goes without it.
    if (!FFichierSkin.isEmpty()) d->ChargerFichierSkin(FFichierSkin);
    return d;
}

void TGestionSkin::RechargerImages() {
    for (auto& [position, d] : FSkinData) d->RechargerImages();
}

// Looks up with find, since operator[] would leave an empty entry behind that RechargerImages
// would then dereference. The pointer stays owned by FSkinData and ends when another object is
// installed at the position.
TKXbsSkinData* TGestionSkin::GetSkinData(int APosition) {
    auto it = FSkinData.find(APosition);
    return it == FSkinData.end() ? nullptr : it->second.get();
}

// An empty AClasse gives a null form, which AppliquerSkin passes over, so the result can be null.
// The skin arrives after the form has been built: its constructor cannot count on it.
QWidget* TGestionSkin::CreerFiche(const TClasseFiche& AClasse, QWidget* AOwner, int APosition) {
    QWidget* fiche = AClasse ? AClasse(AOwner) : nullptr;
    AppliquerSkin(fiche, APosition);
    return fiche;
}

QWidget* TGestionSkin::CreerFicheApplication(const TClasseFiche& AClasse) {
    return CreerFiche(AClasse, nullptr, 1);
}

void TGestionSkin::AppliquerSkin(QWidget* AFiche, int APosition) {
    // A cast across from the widget to the interface: a form that does not implement ISkinnable is
    // left as it is, and so is a null one. A skinnable form is called even when the position has
    // no data, and then receives null.
    if (auto* s = dynamic_cast<ISkinnable*>(AFiche)) s->SetKXSkinData(GetSkinData(APosition));
}

// The flat look, drawn from two shades: the medium one for background, bar and selection border,
// the dark one for selection and separators. Without a menu or skin data the menu keeps its
// colours.
void TGestionSkin::AppliquerCouleursMenu(TKXPopupMenu* AMenu, int APosition) {
    TKXbsSkinData* d = GetSkinData(APosition);
    if (!AMenu || !d) return;
    const TJeuxCouleurs& s = d->SkinJeuxCouleurs();
    AMenu->Degrade = false;
    AMenu->Color = AMenu->BarColor = AMenu->SelectedBorderColor = s.CouleurMoyen1;
    AMenu->SelectedColor = AMenu->SeparatorColor = s.CouleurFoncee;
}

void TGestionSkin::AppliquerCouleursMenuDegrade(TKXPopupMenu* AMenu, int APosition) {
    TKXbsSkinData* d = GetSkinData(APosition);
    if (!AMenu || !d) return;
    TMenuContextuel::AppliquerCouleursDegrade(*AMenu, d->SkinJeuxCouleurs());
}

QImage* TGestionSkin::GetImage(const QString& ANom, int APosition) {
    TKXbsSkinData* d = GetSkinData(APosition);
    return d ? d->Image(ANom) : nullptr;
}

// The set in force in the skin data, as opposed to GetJeuCouleursChoisi, which returns what
// SetJeuCouleurs recorded. AJeu is untouched when the result is false.
bool TGestionSkin::GetJeuCouleurs(int APosition, TJeuxCouleurs& AJeu) {
    TKXbsSkinData* d = GetSkinData(APosition);
    if (!d) return false;
    AJeu = d->SkinJeuxCouleurs();
    return true;
}

// A default-constructed set when nothing was chosen for the position.
TJeuxCouleurs TGestionSkin::GetJeuCouleursChoisi(int APosition) {
    return FJeuxChoisis.value(APosition);
}

// The choice is recorded even if the position has no data yet. InstallerSkinData applies the
// reference set and does not read this record, so a choice reaches the skin data when it is set
// after the installation.
void TGestionSkin::SetJeuCouleurs(int APosition, const TJeuxCouleurs& AJeu) {
    FJeuxChoisis.insert(APosition, AJeu);
    if (TKXbsSkinData* d = GetSkinData(APosition)) d->SetSkinJeuxCouleurs(AJeu);
}

QImage TGestionSkin::ChargerImageRecoloree(const QString& ANom, int APosition, bool ASeulementCouleursJeu) {
    // A QImage of our own: its pixels are shared until one side writes, so recolouring it leaves
    // the loaded graphic with its original colours.
    QImage image = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, ANom)->Image;
    if (TKXbsSkinData* d = GetSkinData(APosition)) {
        // Taken by predefined number, so the sorting of FJeux has no effect on it. It is the same
        // set that InstallerSkinData starts from.
        const TJeuxCouleurs reference = JeuCouleursPredefini(JeuReference);
        d->ChangerJeuCouleursImages(image, reference, ASeulementCouleursJeu);
    }
    return image;
}

// The final false is the recolour flag, the one InitialiserSkinData fills from Recolorer: common
// pictures are added without it.
void TGestionSkin::AjouterImagesCommunes(TKXbsSkinData& ASkinData) {
    for (const QString& nom : ImagesCommunes())
        ASkinData.AjouterImage(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, nom)->Image, nom, nullptr,
                               false);
}

// APosition counts in the sorted list. Out of range, negative included, gives an empty name, where
// JeuCouleurs falls back to the grey set.
QString TGestionSkin::NomJeuCouleurs(int APosition) {
    return APosition >= 0 && size_t(APosition) < FJeux.size() ? FJeux[size_t(APosition)].Nom : QString();
}

// Compares with the same locale and case rule as the sort, so "BLEU" and "bleu" are one name. The
// first match in sorted order wins, and AJeu is left alone when there is none.
bool TGestionSkin::ChercherJeuCouleurs(const QString& ANom, TJeuxCouleurs& AJeu) {
    QCollator collation{QLocale(QLocale::French, QLocale::France)};
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    for (const auto& j : FJeux)
        if (collation.compare(j.Nom, ANom) == 0) {
            AJeu = j;
            return true;
        }
    return false;
}

TJeuxCouleurs TGestionSkin::JeuCouleurs(int APosition) {
    return APosition >= 0 && size_t(APosition) < FJeux.size() ? FJeux[size_t(APosition)]
                                                              : JeuCouleursPredefini(JeuGris);
}

// ASkinData must not be null. Whatever was at the position is destroyed first, so pointers
// obtained earlier from GetSkinData for it are dead from here on, and forms have to be given the
// new one through AppliquerSkin.
void TGestionSkin::InstallerSkinData(std::unique_ptr<TKXbsSkinData> ASkinData, int APosition) {
    FSkinData.erase(APosition);
    AjouterImagesCommunes(*ASkinData);
    // Comes after the pictures, so that the set is applied to data that already holds them.
    ASkinData->SetSkinJeuxCouleurs(JeuCouleursPredefini(JeuReference));
    FSkinData[APosition] = std::move(ASkinData);
}

// --- This product ---

const std::vector<TGestionSkinOV::ImagePosition>& TGestionSkinOV::ImagesPosition(int APosition) {
    // Builds the entries from plain names; those repeated in the second list are flagged for
    // recolouring. A name in the second list alone adds no picture.
    auto liste = [](std::initializer_list<const char*> noms,
                    std::initializer_list<const char*> recolorees = {}) {
        std::vector<ImagePosition> r;
        for (const char* n : noms) {
            const QString nom = QString::fromUtf8(n);
            const bool recolorer = std::any_of(recolorees.begin(), recolorees.end(),
                                               [&](const char* x) { return nom == QLatin1String(x); });
            // The name under which a picture is asked for and the resource it is loaded from are
            // the same but for "DeployerPourLigne", which takes its pixels from
            // "DeployerPourListe".
            r.push_back(
                {nom, nom == u"DeployerPourLigne" ? QStringLiteral("DeployerPourListe") : nom, recolorer});
        }
        return r;
    };
    static const std::vector<ImagePosition> position0 =
        liste({"+AjoutItem",
               "+RetraitItem",
               "BtnVide",
               "Btn3Points",
               "Btn3PointsPetit",
               "ModifEnMultiSelection",
               "FlecheVersLeHautPourListe",
               "FlecheVersLeBasPourListe",
               "crayon",
               "DeployerDetailLigne",
               "choixFamille",
               "IntervertirColonne",
               "CumulSombre",
               "CumulFonce",
               "CumulMoyen",
               "CumulClair",
               "CumulLight",
               "CumulerListe",
               "BtnPeriodeSkine",
               "DeployerPourLigne",
               "DeployerDetailLigneFerme",
               "DeployerDetailLigneOuvert",
               "InsererImage",
               "CorrecteurOrthographe",
               "AfficherCoursPromo+TD",
               "AfficherCoursTD+Promo",
               "AfficherCoursTD+TD",
               "AfficherCoursGroupe+Promo+TD",
               "BtnCoursNonPlaces",
               "Corbeille",
               "Duplication",
               "AfficherCours+DemandeReservation",
               "OeilPourScrollInactif",
               "PortraitSilhouette",
               "CumulSombre1Etat",
               "CumulFonce1Etat",
               "CumulMoyen1Etat",
               "CumulClair1Etat",
               "MasquerCoursAnnules",
               "PassageAuPrecedent",
               "PassageAuSuivant"},
              {"AfficherCoursPromo+TD", "AfficherCoursTD+Promo", "AfficherCoursTD+TD",
               "AfficherCoursGroupe+Promo+TD", "BtnCoursNonPlaces"});
    // No second list here, so none of these pictures is flagged for recolouring.
    static const std::vector<ImagePosition> position1 = liste({"+AjoutItem",
                                                               "+RetraitItem",
                                                               "BtnVide",
                                                               "BtnListeVide",
                                                               "Btn3Points",
                                                               "Btn3PointsPetit",
                                                               "ModifEnMultiSelection",
                                                               "TriCurseur",
                                                               "FlecheVersLeHautPourListe",
                                                               "FlecheVersLeBasPourListe",
                                                               "AgrandissementFicheCours",
                                                               "crayon",
                                                               "DeployerDetailLigne",
                                                               "CumulFonce",
                                                               "CumulMoyen",
                                                               "CumulClair",
                                                               "CumulLight",
                                                               "CumulerListe",
                                                               "BtnPeriodeSkine",
                                                               "choixFamille",
                                                               "IntervertirColonne",
                                                               "IntervertirLigneDerriere",
                                                               "IntervertirLigneDevant",
                                                               "DeployerDetailLigneFerme",
                                                               "DeployerDetailLigneOuvert",
                                                               "TriPourParametres",
                                                               "TexteCentre",
                                                               "TexteFerGauche",
                                                               "TexteFerDroite",
                                                               "OeilPourScrollInactif",
                                                               "Rotation+90",
                                                               "Rotation-90",
                                                               "PortraitSilhouette"});
    // Both lists are built on the first call and live as long as the program, so the reference
    // returned stays valid. A position other than 0 gets the second list.
    return APosition == 0 ? position0 : position1;
}

// To be called before the first form is created, since AppliquerSkin hands out whatever the
// position holds at that moment. Each position gets an object of its own, so their colour sets can
// differ. A second call replaces both objects and puts the reference colours back.
void TGestionSkinOV::InitialiserSkinData() {
    for (int position : {0, 1}) {
        std::unique_ptr<TKXbsSkinData> d = CreerSkinData();
        for (const ImagePosition& i : ImagesPosition(position))
            d->AjouterImage(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, i.Ressource)->Image, i.Nom,
                            nullptr, i.Recolorer);
        InstallerSkinData(std::move(d), position);
    }
}

}  // namespace orv
