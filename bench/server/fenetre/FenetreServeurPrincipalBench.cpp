// The administration window, offscreen: making it and painting it the first time, beside a
// plain main window with as many plain child widgets; and its display refresh when nothing
// changed, which follows every step of the model, beside the model's own idle step. The
// model serves the test planning of the controller's stand-in, in process on loopback.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "basefiles/FichierNetBase.h"
#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/Extensions.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/controller/ControleurEssai.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/fenetre/FenetreServeurPrincipal.h"
#include "support/ApplicationKitBanc.h"
#include "support/BoucleEvenements.h"

namespace orv {
namespace {

// The model in service over the stand-in, its base "loaded".
// A base always open at AChemin.
class TOperationsBaseServie final : public TOperationsBaseServeur {
public:
    explicit TOperationsBaseServie(QString AChemin) : FChemin(std::move(AChemin)) {}
    bool Ouvrir(const QString&) override { return true; }
    bool Chargee() override { return true; }
    // Constant answers keep file work out of the measurements: the base is never modified, and
    // Enregistrer succeeds without writing.
    bool Modifiee() override { return false; }
    bool Enregistrer() override { return true; }
    bool FichiersAccessibles() override { return true; }
    QString Chemin() override { return FChemin; }

private:
    QString FChemin;
};

struct TModeleServi {
    TModeleServi() {
        test::ApplicationKitBanc();
        test::AssurerApplication();
        // Each benchmark function builds its own fixture, and the library may call a function
        // several times, so the factory is registered only if no earlier fixture did it.
        if (!ExtensionEnregistree<IFabriqueFichiersNetBase>()) EnregistrerFabriqueFichiersNetBase();
        Controleur = std::make_unique<test::TControleurEssai>(Dossier.path());
        Controleur->AdresseUdp = QStringLiteral("0.0.0.0");
        Utilisateurs = std::make_unique<TGestionBaseUtilisateurs>(
            InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr));
        Utilisateurs->Instancier();
        Utilisateurs->Enregistrer();
        // Leaving here keeps Servi false, and the benchmark then reports an error instead of a
        // time.
        if (!Controleur->Demarrer()) return;
        TParametresLienControleur parametres;
        parametres.RechercheUdp = false;
        // The port is read once the controller has started. With the UDP search turned off, this
        // is how the model is told where to connect.
        parametres.PortTcp = QString::number(Controleur->PortTcp());
        Modele = std::make_unique<TModeleServeurPrincipal>(Evenements, parametres,
                                                           QStringLiteral("Planning d'essai"));
        // The loopback address and the base operations are both set before Installer puts the
        // model to work.
        Modele->ServeurDonnees().CommunicationTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
        const QString base = Dossier.filePath(QStringLiteral("Essai.orv"));
        Modele->DefinirOperationsBase(std::make_unique<TOperationsBaseServie>(base));
        Modele->Installer();
        Modele->DefinirLoginSuperviseur(QStringLiteral("spr"),
                                        QString::fromUtf16(test::MotDePasseSuperviseurEssai));
        // Coming into service takes several exchanges with the controller, so the state is awaited
        // here, and a wait that fails leaves Servi false.
        Servi = test::AttendreQue([&] { return Modele->Etat() == TModeleServeurPrincipal::ServeurActif; });
        Commandes = std::make_unique<TCommandesServeurPrincipal>(*Modele);
    }
    // Teardown runs against construction: the commands refer to the model, and the model is a
    // client of the controller. The user base is unregistered last, while its object still exists.
    // After an early return the first two resets act on null pointers and do nothing.
    ~TModeleServi() {
        Commandes.reset();
        Modele.reset();
        Controleur.reset();
        Utilisateurs->Desenregistrer();
    }
    QTemporaryDir Dossier;
    TMulticastEventsManager Evenements;
    std::unique_ptr<test::TControleurEssai> Controleur;
    std::unique_ptr<TGestionBaseUtilisateurs> Utilisateurs;
    std::unique_ptr<TModeleServeurPrincipal> Modele;
    std::unique_ptr<TCommandesServeurPrincipal> Commandes;
    bool Servi = false;
};

void BM_FenetreServeurPrincipale_CreationPeinture(benchmark::State& AState) {
    TModeleServi m;
    if (!m.Servi) return AState.SkipWithError("the planning was not put in service");
    for (auto _ : AState) {
        // The window lives for one iteration, so construction, first layout, painting and
        // destruction are all measured.
        TFormServeurPrincipalNouveau fenetre(*m.Modele, *m.Commandes);
        fenetre.resize(900, 620);
        // grab renders the widget and its children into a pixmap without showing the window, which
        // forces the layout and painting to happen now.
        benchmark::DoNotOptimize(fenetre.grab());
    }
}
BENCHMARK(BM_FenetreServeurPrincipale_CreationPeinture)->Unit(benchmark::kMillisecond);

void BM_FenetreServeurPrincipale_CreationPeinture_Baseline(benchmark::State& AState) {
    TModeleServi m;
    if (!m.Servi) return AState.SkipWithError("the planning was not put in service");
    // The number of children is taken from a real window, so the plain one keeps pace when the
    // real one gains or loses widgets. findChildren searches the whole tree, not only direct
    // children.
    int enfants = 0;
    {
        // The inner block destroys this window before timing begins.
        TFormServeurPrincipalNouveau fenetre(*m.Modele, *m.Commandes);
        enfants = int(fenetre.findChildren<QWidget*>().size());
    }
    for (auto _ : AState) {
        QMainWindow fenetre;
        auto* centre = new QWidget;
        auto* v = new QVBoxLayout(centre);
        // The layout gives each label to centre, and setCentralWidget gives centre to the window,
        // so destroying the window at the end of the iteration frees them all.
        for (int i = 0; i < enfants; ++i) v->addWidget(new QLabel(QStringLiteral("Contrôle %1").arg(i)));
        fenetre.setCentralWidget(centre);
        fenetre.resize(900, 620);
        benchmark::DoNotOptimize(fenetre.grab());
    }
    AState.counters["enfants"] = enfants;
}
BENCHMARK(BM_FenetreServeurPrincipale_CreationPeinture_Baseline)->Unit(benchmark::kMillisecond);

void BM_FenetreServeurPrincipale_ActualiserAffichage(benchmark::State& AState) {
    TModeleServi m;
    if (!m.Servi) return AState.SkipWithError("the planning was not put in service");
    TFormServeurPrincipalNouveau fenetre(*m.Modele, *m.Commandes);
    // A first refresh outside the loop absorbs the initial filling of the display, leaving the
    // timed ones with nothing new to show.
    fenetre.ActualiserAffichage(true);
    for (auto _ : AState) fenetre.ActualiserAffichage(true);
}
BENCHMARK(BM_FenetreServeurPrincipale_ActualiserAffichage)->Unit(benchmark::kMicrosecond);

void BM_FenetreServeurPrincipale_ActualiserAffichage_Baseline(benchmark::State& AState) {
    // No window is made here, so the model's step is timed without any display following it.
    TModeleServi m;
    if (!m.Servi) return AState.SkipWithError("the planning was not put in service");
    // The model's step in service: what the refresh follows.
    for (auto _ : AState) m.Modele->Idle();
}
BENCHMARK(BM_FenetreServeurPrincipale_ActualiserAffichage_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
