// The server's main-window model against the controller's stand-in, in process on loopback: the
// bench the model's tests and the window's share.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "basefiles/FichierNetBase.h"
#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/Extensions.h"
#include "network/users/GestionNetBaseUtilisateurs.h"
#include "peers/controller/ControleurEssai.h"
#include "server/ModeleServeurPrincipal.h"
#include "support/BoucleEvenements.h"

namespace orv::test {

using TEtatModele = TModeleServeurPrincipal::TypeEtat;

// The bench's operations on the base: a base opened as the bench says, and what a test
// replaces (unset: the model's defaults).
class TOperationsBaseBanc : public TOperationsBaseServeur {
public:
    bool Ouvrir(const QString& AChemin) override { return SurOuvrir ? SurOuvrir(AChemin) : false; }
    bool Chargee() override { return SurChargee ? SurChargee() : TOperationsBaseServeur::Chargee(); }
    bool Modifiee() override { return SurModifiee ? SurModifiee() : false; }
    bool Enregistrer() override { return true; }
    bool FichiersAccessibles() override {
        return SurFichiersAccessibles ? SurFichiersAccessibles()
                                      : TOperationsBaseServeur::FichiersAccessibles();
    }
    QString Chemin() override { return SurChemin ? SurChemin() : TOperationsBaseServeur::Chemin(); }
    bool SurLecteurReseau(const QString& AChemin) override {
        return LecteurReseau ? LecteurReseau(AChemin) : TOperationsBaseServeur::SurLecteurReseau(AChemin);
    }
    TypeVersion VersionLue() override {
        return SurVersionLue ? SurVersionLue() : TOperationsBaseServeur::VersionLue();
    }
    void SynchroniserUtilisateursAdministres(const TypeVersion& AVersion) override {
        if (SurSynchroniser) SurSynchroniser(AVersion);
    }
    bool MiseAJourAutomatique(const TypeVersion& AVersion) override {
        return SurMiseAJour && SurMiseAJour(AVersion);
    }
    std::function<bool(const QString&)> SurOuvrir, LecteurReseau;
    std::function<bool()> SurChargee, SurModifiee, SurFichiersAccessibles;
    std::function<QString()> SurChemin;
    std::function<TypeVersion()> SurVersionLue;
    std::function<void(const TypeVersion&)> SurSynchroniser;
    std::function<bool(const TypeVersion&)> SurMiseAJour;
};

// The stand-in, the server's users-base copy and the connected user as the application
// registers them, then the model over them.
class TBancModeleServeur {
public:
    TBancModeleServeur() {
        AssurerApplication();
        // The users files are written as the program writes them.
        if (!ExtensionEnregistree<IFabriqueFichiersNetBase>()) EnregistrerFabriqueFichiersNetBase();
        Controleur = std::make_unique<TControleurEssai>(Dossier.path());
        Controleur->AdresseUdp = QStringLiteral("0.0.0.0");  // broadcasts reach only unbound sockets
        BaseServeur = std::make_unique<TGestionBaseUtilisateurs>(
            InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr));
        BaseServeur->Instancier();
        // One process has one users base: a bench already set up in it keeps its copy there.
        if (!ExtensionEnregistree<IGestionBaseUtilisateurs>()) BaseServeur->Enregistrer();
        // The test planning's base.
        TXiProfilServeur& profils = *Controleur->Base().ProfilsServeur();
        TypeProfilServeur p;
        profils.EssayerLireArticle(Controleur->ProfilEssai, &p);
        p.BaseAssociee = Dossier.filePath(QStringLiteral("Essai.orv"));
        profils.ModifierArticle(Controleur->ProfilEssai, &p);
    }

    ~TBancModeleServeur() {
        Modele.reset();
        Controleur.reset();
        BaseServeur->Desenregistrer();
        BaseServeur.reset();
    }

    // Starts the stand-in and the model, the supervisor's login given unless ASansLogin; as
    // the service's when AModeService.
    void Demarrer(bool AAvecRecherche, const QString& AParametre1, bool ASansLogin = false,
                  bool AModeService = false) {
        ASSERT_TRUE(Controleur->Demarrer());
        TParametresLienControleur parametres;
        parametres.RechercheUdp = AAvecRecherche;
        parametres.PortTcp = QString::number(Controleur->PortTcp());
        parametres.PortUdp = QString::number(Controleur->PortUdp());
        Modele = std::make_unique<TModeleServeurPrincipal>(Evenements, parametres, AParametre1, AModeService,
                                                           [this](const QString& l) { Traces << l; });
        Modele->ServeurDonnees().CommunicationTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
        Modele->LienControleur().CommunicationUdpClient().AdresseLocale = QStringLiteral("127.0.0.1");
        Modele->LienControleur().CommunicationUdpClient().AdresseDiffusion =
            QStringLiteral("127.255.255.255");
        auto operations = std::make_unique<TOperationsBaseBanc>();
        Operations = operations.get();
        Operations->SurOuvrir = [this](const QString& c) {
            Ouvertures << c;
            Chargee = BaseOuvrable;
            return BaseOuvrable;
        };
        Operations->SurChargee = [this] { return Chargee; };
        Operations->SurFichiersAccessibles = [this] { return FichiersAccessibles; };
        Operations->SurChemin = [this] { return Chargee ? Ouvertures.last() : QString(); };
        Modele->DefinirOperationsBase(std::move(operations));
        Modele->Installer();
        if (!ASansLogin)
            Modele->DefinirLoginSuperviseur(QStringLiteral("spr"),
                                            QString::fromUtf16(MotDePasseSuperviseurEssai));
    }

    bool AttendreEtat(TEtatModele AEtat) {
        return AttendreQue([&] { return Modele->Etat() == AEtat; });
    }
    bool AttendreTrace(const QString& ATexte) {
        return AttendreQue([&] { return Traces.join(u'\n').contains(ATexte); });
    }
    // The states the traces went through, in order.
    QStringList Etats() const {
        QStringList r;
        for (const QString& t : Traces)
            if (t.startsWith(QStringLiteral("Changement d'état "))) r << t.section(QStringLiteral(" -> "), 1);
        return r;
    }
    // The stand-in's users file as a fresh manager reads it (from a copy: the stand-in keeps
    // the file itself); the user's number there, 0 when the login is not in it.
    uint32_t UtilisateurFichier(const QString& ALogin, TypeUtilisateur& AUtilisateur) const {
        QTemporaryDir autre;
        TGestionBaseUtilisateurs relu(
            InstanciateurBaseUtilisateursStandard(NomProduitKestrany(PKX_OV), nullptr),
            QStringLiteral("controleur.uti"), autre.path());
        if (!QFile::copy(Dossier.filePath(QStringLiteral("controleur.uti")),
                         autre.filePath(QStringLiteral("controleur.uti"))) ||
            !relu.Charger(false))
            return 0;
        TypeLoginCrypte l;
        l.DepuisChaine(ALogin);
        const uint32_t n = relu.GetBaseXi()->Utilisateurs()->ChercherParLogin(l);
        if (n) relu.GetBaseXi()->Utilisateurs()->EssayerLireArticle(n, &AUtilisateur);
        return n;
    }
    TypeProfilServeur ProfilControleur() const {
        TypeProfilServeur p;
        Controleur->Base().ProfilsServeur()->EssayerLireArticle(Controleur->ProfilEssai, &p);
        return p;
    }

    QTemporaryDir Dossier;
    TMulticastEventsManager Evenements;
    std::unique_ptr<TControleurEssai> Controleur;
    std::unique_ptr<TGestionBaseUtilisateurs> BaseServeur;
    std::unique_ptr<TModeleServeurPrincipal> Modele;
    TOperationsBaseBanc* Operations = nullptr;  // the model's
    QStringList Traces, Ouvertures;
    bool Chargee = false, BaseOuvrable = true, FichiersAccessibles = true;
};

}  // namespace orv::test
