#include "server/fenetre/ExtensionFenetre.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

#include "exchange/print/ImpressionDefinitions.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Extensions.h"
#include "server/ExtensionFenetreServeur.h"
#include "server/fenetre/DialoguesServeur.h"
#include "server/fenetre/ImagesServeur.h"
#include "server/fenetre/InstallationFenetreServeur.h"
#include "server/fenetre/VueModeleFenetre.h"
#include "ui/kit/controls/Hints.h"
#include "ui/kit/forms/AideFiches.h"
#include "ui/kit/forms/FichesMemorisees.h"
#include "ui/kit/forms/GestionMessageSimpleSkin.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/skin/CacheImages.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Polices.h"
#include "ui/kit/workspace/FicheSelection.h"

namespace orv {

namespace {

class TExtensionFenetre : public IExtensionFenetreServeur {
public:
    IGestionMessageSimple* InstallerMessages(bool APersonne) override {
        // Every screen, and the letters drawn on pictures, in the kit's faces.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) InstallerPolicesKit();
        if (!APersonne) return nullptr;
        // Long operations show the skinned wait form to a person; the runs' questions and
        // waits meet the person in the same skinned forms.
        InstallerPatienter(PatienterSkinne);
        InstallerVueModele(Ref<IVueModele>(Creer<TVueModeleFenetre>()));
        return Creer<TGestionMessageSimpleSkin>(true);
    }

    void InstallerObjets() override {
        // The colour-blind variants of the server's pictures, then the image cache.
        DeclarerVariantesImagesServeur();
        TSingletonDictionnaireExtensions::AjouterExtension(
            IGestionCacheImages::IID, static_cast<IGestionCacheImages*>(Creer<TGestionCacheImages>()));
        // Hints: balloons by default, every hint of the application through the manager.
        InstallerGestionnaireHints();
        // The help sheets behind the help buttons of title bands and dialog boxes.
        TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID,
                                                           Ref<IMonsieurFiche>(Creer<TMonsieurFiche>()));
        // The selection pop-up, made once and hidden between uses; it needs a widget application.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            CreerFicheMemorisee<TSrvFicheSelection>(FFicheSelection);
    }

    void InstallerSkin() override {
        auto* skin = Creer<TGestionSkinOV>(QStringLiteral("OVSkin2012.skn"));
        Ref<IGestionSkin> gestion(static_cast<IGestionSkin*>(skin));
        skin->SetJeuCouleurs(0, JeuCouleursPredefini(7));
        skin->SetJeuCouleurs(1, JeuCouleursPredefini(JeuGris));
        TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID, gestion);
    }

    void InstallerImpression() override { InstallerImpressionDefinitions(); }

    void EnregistrerImages() override { EnregistrerImagesServeur(); }

    void AfficherMessageAttente(const QString& ATexte, const QString& AMessage) override {
        ::orv::AfficherMessageAttente(ATexte, AMessage);
    }

    QWidget* FicheSelection() const override { return FFicheSelection; }

    void InstallerDialogues() override { InstallerDialoguesServeur(); }

    void InstallerFenetrePrincipale(TModeleServeurPrincipal& AModele, TCompositionServeur& AComposition,
                                    TRegistre& ARegistre) override {
        InstallerFenetreServeurPrincipal(AModele, AComposition, ARegistre);
    }

    void LibererFenetrePrincipale() override { LibererFenetreServeurPrincipal(); }

    void Liberer() override {
        InstallerPatienter({});
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
        OublierVariantesDaltonien();
        DesinstallerGestionnaireHints();
        TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
        // The pop-up is queued, then every queued form is freed.
        OublierFiche(FFicheSelection);
        LibererFichesMemorisees();
    }

private:
    QWidget* FFicheSelection = nullptr;
};

}  // namespace

void InstallerExtensionFenetre() {
    InstallerExtensionFenetreServeur(std::make_unique<TExtensionFenetre>());
}

}  // namespace orv
