#include "server/fenetre/FenetreServeurPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "admin/about/APropos.h"
#include "admin/scheduled/ArchivageEtSauvegarde.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/settings/RegistreParametres.h"
#include "model/interfaces/GestionInfosDynamiques.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/fenetre/EtiquetteNommee.h"
#include "server/fenetre/FicheParametresServeur.h"
#include "server/fenetre/FichesAdministration.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/workspace/ControleOnglets.h"

namespace orv {

namespace {

using C = TypeCommandeServeur;

// The tabs of the workspace "PRINCIPAL" with their displays.
struct TDefinitionAffichage {
    const char16_t* ID;
    const char16_t* Libelle;
    const char16_t* Bulle;
    const char* Image;
};
struct TDefinitionOnglet {
    const char16_t* ID;
    const char16_t* Libelle;
    std::vector<TDefinitionAffichage> Affichages;
};

const std::vector<TDefinitionOnglet>& Onglets() {
    static const std::vector<TDefinitionOnglet> t = {
        {u"PLANGS", u"Plannings", {{u"LISTE", u"Liste", u"Afficher la liste", "AffichageListe"}}},
        {u"UTLS",
         u"Utilisateurs",
         {{u"LST_UTIL", u"Liste des utilisateurs du réseau", u"Afficher la liste des utilisateurs du réseau",
           "AffichageListe"},
          {u"LST_PRF_UTIL", u"Profils d'utilisation", u"Afficher les profils d'utilisation",
           "AffichageProfilAutorisation"},
          {u"AFF_UTL", u"Affectation des utilisateurs", u"Affecter les utilisateurs aux profils",
           "AffichageAffectation"},
          {u"GST_CONFLITBASE", u"Récapitulatif des utilisateurs de la base",
           u"Afficher le récapitulatif des utilisateurs de la base", "AffichageUtilisateursBase"}}},
        {u"PRM_CNX",
         u"Paramètres de connexion",
         {{u"LISTE", u"Paramétrer la connexion au contrôleur", u"Paramétrer la connexion au contrôleur",
           "AffichageParametres"}}},
        {u"PRM_SECR",
         u"Paramètres de sécurité",
         {{u"LISTE", u"Gérer la connexion par adresse", u"Gérer la connexion par adresse",
           "AffichageParametres"},
          {u"RECAPITULATIF", u"Liste des connexions", u"Afficher la liste des dernières connexions",
           "AffichageListe"}}},
    };
    return t;
}

// The contrast ratio of two colours, 1 to 21, from their relative luminances.
double RapportContraste(const QColor& A, const QColor& B) {
    const auto luminance = [](const QColor& c) {
        const auto canal = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double a = luminance(A), b = luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A picture of the program, its fuchsia background made transparent.
QImage ImageProgramme(const char* ANom) {
    const QString nom = QString::fromLatin1(ANom);
    if (!ExisteRessourceImage(nom)) return {};
    return ImageSansCouleurTransparente(ChargerGraphiqueRessource(TClasseGraphique::Png, nom)->Image);
}

TKXbsSkinButton* Bouton(QWidget* AParent, const char* ANom) {
    auto* b = new TKXbsSkinButton(AParent);
    b->setObjectName(QString::fromLatin1(ANom));
    b->setMinimumSize(96, 22);
    return b;
}

TKXbsSkinEdit* EditLecture(QWidget* AParent, const char* ANom) {
    auto* e = new TKXbsSkinEdit(AParent);
    e->setObjectName(QString::fromLatin1(ANom));
    e->setReadOnly(true);
    return e;
}

}  // namespace

// The window's tabs grant an activation when their check passes.
class TFormServeurPrincipalNouveau::TGroupes : public TGroupesDeTravail {
public:
    explicit TGroupes(TFormServeurPrincipalNouveau& AFenetre)
        : TGroupesDeTravail(nullptr), FFenetre(AFenetre) {}
    void OnQueryActivation(TObjetAffichage* AObjet, bool AFromUserInterface, bool& AAccepter) override {
        AAccepter = true;
        // A page other than the connection settings needs the controller's link.
        if (auto* onglet = dynamic_cast<TOnglet*>(AObjet);
            onglet && onglet->ID() != u"PRM_CNX" && !FFenetre.FModele.LienControleur().TcpActif()) {
            AAccepter = false;
            return;
        }
        if (!AFromUserInterface) return;
        // A tab's check: the plannings need a potential administrator, the users and the
        // security an administrator of the planning in service; the connection settings
        // nothing. While locked, a display asks its tab's check.
        TObjetAffichage* onglet = AObjet;
        if (dynamic_cast<TAffichage*>(AObjet)) {
            if (!FFenetre.FModele.Verrouille()) return;
            onglet = AObjet->Parent();
        }
        if (!onglet || onglet->ID() == u"PRM_CNX") return;
        FFenetre.FModele.DemandeInteractive = true;
        AAccepter = FFenetre.FModele.VerifierLoginAdministrateur(
            false, onglet->ID() == u"PLANGS" ? 0 : FFenetre.FModele.IdentProfilServeurEnService(), true,
            false);
    }

private:
    TFormServeurPrincipalNouveau& FFenetre;
};

TFormServeurPrincipalNouveau::TFormServeurPrincipalNouveau(TModeleServeurPrincipal& AModele,
                                                           TCommandesServeurPrincipal& ACommandes,
                                                           QWidget* AParent)
    : QWidget(AParent),
      FModele(AModele),
      FCommandes(ACommandes),
      FGroupes(std::make_unique<TGroupes>(*this)) {
    setObjectName(QStringLiteral("FormServeurPrincipalNouveau"));
    resize(900, 620);
    FDisposition = new QVBoxLayout(this);
    FDisposition->setContentsMargins(0, 0, 0, 0);
    FDisposition->setSpacing(0);

    PanelPrincipal = new TKXCustomPanelArrondi(this);
    PanelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
    FDisposition->addWidget(PanelPrincipal, 1);
    auto* principal = new QVBoxLayout(PanelPrincipal);
    principal->setContentsMargins(8, 4, 8, 8);

    auto* haut = new QHBoxLayout;
    LabelTitre = EtiquetteNommee(PanelPrincipal, "LabelTitre", QStringLiteral("Serveur Orvelane"));
    QFont police = LabelTitre->font();
    police.setPointSize(14);
    police.setBold(true);
    LabelTitre->setFont(police);
    BtnMettreEnServiceBase = Bouton(PanelPrincipal, "BtnMettreEnServiceBase");
    BtnMettreEnServiceBase->setMinimumWidth(200);
    // In service it stops the service: a click or a dialog closing never leaves the keyboard
    // focus on it, so that Entrée cannot stop the service unawares; Tab still reaches it.
    BtnMettreEnServiceBase->setFocusPolicy(Qt::TabFocus);
    haut->addWidget(LabelTitre, 1);
    haut->addWidget(BtnMettreEnServiceBase);
    principal->addLayout(haut);

    // The title panel.
    PanelTitre = new TKXCustomPanelArrondi(PanelPrincipal);
    PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
    auto* grille = new QGridLayout(PanelTitre);
    grille->setContentsMargins(8, 6, 8, 6);
    LabelTitrePlanning = EtiquetteNommee(PanelTitre, "LabelTitrePlanning", QStringLiteral("Planning :"));
    LabelNomPlanning = EtiquetteNommee(PanelTitre, "LabelNomPlanning");
    LabelTitreBase = EtiquetteNommee(PanelTitre, "LabelTitreBase", QStringLiteral("Base associée :"));
    LabelNomBase = EditLecture(PanelTitre, "LabelNomBase");
    LabelTitreSauvegarde =
        EtiquetteNommee(PanelTitre, "LabelTitreSauvegarde", QStringLiteral("Sauvegarde :"));
    LabelSauvegarde = EtiquetteNommee(PanelTitre, "LabelSauvegarde");
    EditSauvegarde = EditLecture(PanelTitre, "EditSauvegarde");
    LabelTitreArchivage = EtiquetteNommee(PanelTitre, "LabelTitreArchivage", QStringLiteral("Archivage :"));
    LabelArchivage = EtiquetteNommee(PanelTitre, "LabelArchivage");
    EditArchivage = EditLecture(PanelTitre, "EditArchivage");
    BtnOuvrirPlanning = Bouton(PanelTitre, "BtnOuvrirPlanning");
    BtnDupliquerPlanning = Bouton(PanelTitre, "BtnDupliquerPlanning");
    BtnOuvrir = Bouton(PanelTitre, "BtnOuvrir");
    BtnNouvelle = Bouton(PanelTitre, "BtnNouvelle");
    BtnAfficherConnectes = Bouton(PanelTitre, "BtnAfficherConnectes");
    BtnSauvegarde = Bouton(PanelTitre, "BtnSauvegarde");
    auto* titreConnectes = EtiquetteNommee(PanelTitre, "LabelTitreConnectes", QStringLiteral("Connectés :"));
    grille->addWidget(LabelTitrePlanning, 0, 0);
    grille->addWidget(LabelNomPlanning, 0, 1);
    grille->addWidget(BtnOuvrirPlanning, 0, 2);
    grille->addWidget(BtnDupliquerPlanning, 0, 3);
    grille->addWidget(LabelTitreBase, 1, 0);
    grille->addWidget(LabelNomBase, 1, 1);
    grille->addWidget(BtnOuvrir, 1, 2);
    grille->addWidget(BtnNouvelle, 1, 3);
    grille->addWidget(titreConnectes, 2, 0);
    grille->addWidget(BtnAfficherConnectes, 2, 1);
    grille->addWidget(LabelTitreSauvegarde, 3, 0);
    grille->addWidget(EditSauvegarde, 3, 1);
    grille->addWidget(LabelSauvegarde, 3, 2);
    grille->addWidget(BtnSauvegarde, 3, 3);
    grille->addWidget(LabelTitreArchivage, 4, 0);
    grille->addWidget(EditArchivage, 4, 1);
    grille->addWidget(LabelArchivage, 4, 2);
    grille->setColumnStretch(1, 1);
    principal->addWidget(PanelTitre);

    // The tabs with the lock button.
    auto* bande = new QHBoxLayout;
    ControleOnglets = new TKXControleOngletsEtAffichages(PanelPrincipal);
    ControleOnglets->setObjectName(QStringLiteral("ControleOnglets"));
    BoutonVerrou = Bouton(PanelPrincipal, "BoutonVerrou");
    BoutonVerrou->setMinimumSize(28, 28);
    BoutonVerrou->setFixedSize(28, 28);
    PanelDelaiAvantVerrouillage = new TKXCustomPanelArrondi(PanelPrincipal);
    PanelDelaiAvantVerrouillage->setObjectName(QStringLiteral("PanelDelaiAvantVerrouillage"));
    PanelDelaiAvantVerrouillage->Caption = QStringLiteral("0:00");
    PanelDelaiAvantVerrouillage->setToolTip(QStringLiteral("Délai avant verrouillage"));
    PanelDelaiAvantVerrouillage->setFixedSize(40, 28);
    // The strip of tabs ends at the lock button, the delay after it.
    bande->addWidget(ControleOnglets, 1);
    bande->addWidget(BoutonVerrou);
    bande->addWidget(PanelDelaiAvantVerrouillage);
    principal->addLayout(bande);

    PanelContainer = new TKXCustomPanelArrondi(PanelPrincipal);
    PanelContainer->setObjectName(QStringLiteral("PanelContainer"));
    principal->addWidget(PanelContainer, 1);
    SkinPanelArrondi = new TKXCustomPanelArrondi(PanelContainer);
    SkinPanelArrondi->setObjectName(QStringLiteral("SkinPanelArrondi"));
    // The rounded panel keeps the container's area less its margins, as the layout sizes it.
    auto* contenu = new QVBoxLayout(PanelContainer);
    contenu->setContentsMargins(8, 0, 8, 8);
    contenu->addWidget(SkinPanelArrondi);
    SkinPanelArrondi->installEventFilter(this);
    // Every dialog that opens over the window is traced, so that a scenario on a display
    // knows when it shows.
    qApp->installEventFilter(this);
    SkinPanelArrondi->Caption = QStringLiteral("Serveur verrouillé");
    Logo = EtiquetteNommee(SkinPanelArrondi, "Logo");
    Logo->setAlignment(Qt::AlignCenter);
    // The program's home picture.
    TGestionLogo logo;
    if (TGraphique* accueil = logo.GetGraphic(); accueil && accueil->Image.width() > 2)
        Logo->setPixmap(QPixmap::fromImage(accueil->ImageAffichable()));
    Logo->hide();

    FImageVerrou = ImageProgramme("VerrouillerApplication");
    FImageDeverrou = ImageProgramme("VerrouillerApplicationDeverrouiller");
    ConstruireMenu();
    ConstruireOnglets();
    // A tab or a display picked on the strip shows its screen; locked, the logo stays over all.
    ControleOnglets->OnAffichageActivate = [this](QObject*, TObjetAffichage* AAffichage) {
        if (FEnAffichage || FModele.Verrouille() || !AAffichage || !AAffichage->Parent()) return;
        AfficherOnglet(AAffichage->Parent()->ID(), AAffichage->ID(), true);
    };

    // The buttons run their commands.
    const std::pair<TKXbsSkinButton*, C> boutons[] = {
        {BtnMettreEnServiceBase, C::MettreEnService},
        {BtnOuvrirPlanning, C::OuvrirFermerPlanning},
        {BtnDupliquerPlanning, C::DupliquerPlanning},
        {BtnOuvrir, C::BoutonOuvrirBase},
        {BtnNouvelle, C::BoutonNouvelleBase},
        {BtnAfficherConnectes, C::AfficherConnectes},
        {BtnSauvegarde, C::Sauvegarde},
        {BoutonVerrou, C::Verrou},
    };
    for (auto [b, c] : boutons) b->OnClick = [this, c = c] { FCommandes.Executer(c); };
    BtnDupliquerPlanning->SetCaption(QStringLiteral("Dupliquer"));
    BtnDupliquerPlanning->setToolTip(QStringLiteral("Dupliquer le planning courant"));

    FDifferee = new QTimer(this);
    FDifferee->setSingleShot(true);
    FDifferee->setInterval(500);
    connect(FDifferee, &QTimer::timeout, this, [this] { ActualiserAffichage(true); });
    FAffichageApresBoucle = new QTimer(this);
    FAffichageApresBoucle->setSingleShot(true);
    FAffichageApresBoucle->setInterval(cDelaiAffichageApresBoucle);
    connect(FAffichageApresBoucle, &QTimer::timeout, this, [this] {
        if (!FAffichageDiffere) return;
        const TAffichageDiffere d = *FAffichageDiffere;
        AfficherOnglet(d.Onglet, d.Affichage, d.Forcer);  // still in a loop: waits again
    });
    setWindowTitle(FCommandes.Affichage().Legende);
    ActualiserAffichage(true);
    // The window keeps the focus itself until a person moves it: activated again after a
    // dialog, it gets it back rather than the first button of its chain.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

TFormServeurPrincipalNouveau::~TFormServeurPrincipalNouveau() {
    // The strip draws the tabs: it goes before them.
    delete ControleOnglets;
    ControleOnglets = nullptr;
}

TFormServeurPrincipalNouveau* TFormServeurPrincipalNouveau::FenetreDe(QWidget* AEcran) {
    for (QWidget* w = AEcran; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<TFormServeurPrincipalNouveau*>(w)) return f;
    return nullptr;
}

TMenuItem* TFormServeurPrincipalNouveau::Item(TypeCommandeServeur ACommande) const {
    const auto it = FItems.find(ACommande);
    return it == FItems.end() ? nullptr : it->second;
}

QAction* TFormServeurPrincipalNouveau::Action(TypeCommandeServeur ACommande) const {
    const TMenuItem* item = Item(ACommande);
    if (!item || !MenuServeur.Barre()) return nullptr;
    std::function<QAction*(const QList<QAction*>&)> chercher =
        [&](const QList<QAction*>& AActions) -> QAction* {
        for (QAction* a : AActions) {
            if (a->data().value<quintptr>() == quintptr(item)) return a;
            if (QMenu* m = a->menu())
                if (QAction* trouvee = chercher(m->actions())) return trouvee;
        }
        return nullptr;
    };
    return chercher(MenuServeur.Barre()->actions());
}

void TFormServeurPrincipalNouveau::ConstruireMenu() {
    MenuServeur.ReglerMenuAdministration();
    TMenuItem& racine = MenuServeur.Items;
    const auto ajouter = [this](TMenuItem& AParent, C ACommande) {
        TMenuItem* i = AParent.Ajouter(TCommandesServeurPrincipal::Libelle(ACommande),
                                       [this, ACommande] { FCommandes.Executer(ACommande); });
        FItems[ACommande] = i;
        return i;
    };
    const auto sousMenu = [this](TMenuItem& AParent, C ACommande) {
        TMenuItem* i = AParent.Ajouter(TCommandesServeurPrincipal::Libelle(ACommande));
        FItems[ACommande] = i;
        return i;
    };
    TMenuItem* serveur = racine.Ajouter(QStringLiteral("Serveur"));
    for (C c : {C::OuvrirFermerPlanning, C::DupliquerPlanning, C::CreerRaccourci}) ajouter(*serveur, c);
    serveur->Ajouter(QStringLiteral("-"));
    ajouter(*serveur, C::OuvrirBase);
    FRouvrir = sousMenu(*serveur, C::RouvrirBase);
    TMenuItem* nouvelle = sousMenu(*serveur, C::NouvelleBase);
    ajouter(*nouvelle, C::NouvelleBaseVide);
    ajouter(*nouvelle, C::NouvelleBaseAncienne);
    for (C c : {C::RechercherBase, C::ConvertirBase, C::RecupererBaseCompactee}) ajouter(*serveur, c);
    serveur->Ajouter(QStringLiteral("-"));
    for (C c : {C::Enregistrer, C::EnregistrerSous, C::CreerCopieBase, C::ArchiverCompacterBase})
        ajouter(*serveur, c);
    FItems[C::Nombre] = serveur->Ajouter(QStringLiteral("-"));  // before the service items
    for (C c : {C::CreerServiceWindows, C::SupprimerServiceWindows, C::SupprimerTousServicesWindows})
        ajouter(*serveur, c);
    serveur->Ajouter(QStringLiteral("-"));
    ajouter(*serveur, C::Quitter);

    TMenuItem* outils = racine.Ajouter(QStringLiteral("Outils"));
    ajouter(*outils, C::VerifierBase);
    ajouter(*outils, C::ImportExport);
    for (C c : {C::ImportAutoTexte, C::ExportAutoTexte, C::ExportAutoSQL, C::ExportAutoICal})
        ajouter(*outils, c);
    ajouter(*outils->Ajouter(QStringLiteral("Semravel")), C::ExportSemravel);
    ajouter(*outils->Ajouter(QStringLiteral("Semravel hébergé")), C::ExportSemravelHeberge);
    outils->Ajouter(QStringLiteral("-"));
    ajouter(*outils, C::ConnexionControleur);

    TMenuItem* preferences = racine.Ajouter(QStringLiteral("Préférences"));
    ajouter(*preferences, C::VerrouillageAutomatique);
    ajouter(*preferences, C::ModifierMotDePasse);

    TMenuItem* internet = racine.Ajouter(QStringLiteral("Internet"));
    for (C c :
         {C::MessagerieElectronique, C::GererProfilsMessagerie, C::MettreAJour, C::MiseAJourAutomatique})
        ajouter(*internet, c);

    TMenuItem* assistance = racine.Ajouter(QStringLiteral("Assistance"));
    // The information feed's items go before this separator, which shows only below them.
    FAncreInfos = assistance->Ajouter(QStringLiteral("-"));
    for (C c : {C::PoserQuestion, C::JournalEvenements, C::APropos, C::AProposBase}) ajouter(*assistance, c);

    TMenuItem* interne = racine.Ajouter(QStringLiteral("Usage interne"));
    FMenuInterne = interne;
    for (C c :
         {C::OptionsDebug, C::DeclencherException, C::ComparaisonBases, C::TestServicesBasesUtilisateurs,
          C::ActiverVerificateurBase, C::VerifierBaseManuellement, C::CorrigerBaseManuellement})
        ajouter(*interne, c);

    MettreAJourMenus();
}

void TFormServeurPrincipalNouveau::RemplirRouvrir(TMenuItem& AItem) {
    // The remembered bases, each reopening its file.
    AItem.Items.clear();
    for (int n = 0; n < FBasesRouvrir.size(); ++n) {
        const QString chemin = FBasesRouvrir[n];
        if (chemin.isEmpty()) continue;
        AItem.Ajouter(QStringLiteral("%1:  %2").arg(n + 1).arg(chemin),
                      [this, chemin] { FCommandes.RouvrirBase(chemin); });
    }
}

void TFormServeurPrincipalNouveau::ConstruireOnglets() {
    FPrincipal = new TGroupeDeTravailOV(QStringLiteral("PRINCIPAL"));
    FGroupes->Ajouter(FPrincipal);
    FPrincipal->SetCouleurs(JeuCouleursPredefini(7));
    for (const TDefinitionOnglet& o : Onglets()) {
        auto* onglet = new TKXOnglet(FPrincipal->Onglets(), QString::fromUtf16(o.ID));
        onglet->SetLibelle(QString::fromUtf16(o.Libelle));
        const QString id = onglet->ID();
        if (id != u"PRM_CNX")
            onglet->OnMiseAJour() = [this](QObject*, TObjetAffichage*, TypeEtatObjetAffichage& AEtat) {
                AEtat.Actif = FCommandes.Affichage().OngletsAdministration;
            };
        for (const TDefinitionAffichage& d : o.Affichages) {
            auto* affichage = new TAffichageOV(onglet->Affichages(), QString::fromUtf16(d.ID));
            affichage->SetLibelle(QString::fromUtf16(d.Libelle));
            affichage->SetInfobulle(QString::fromUtf16(d.Bulle));
            if (QImage image = ImageProgramme(d.Image); !image.isNull()) {
                FImages.push_back(std::make_unique<QImage>(std::move(image)));
                affichage->SetImage(FImages.back().get());
            }
            affichage->SetClasseFiche(ClasseFicheAdministration(id, affichage->ID()));
            if (affichage->ID() == u"GST_CONFLITBASE")
                affichage->OnMiseAJour() = [this](QObject*, TObjetAffichage*, TypeEtatObjetAffichage& AEtat) {
                    AEtat.Actif = FCommandes.Affichage().RecapitulatifBase;
                };
        }
        if (onglet->Affichages()->GetItemFromIndex(0))
            onglet->Affichages()->SetObjetAffichageCourant(onglet->Affichages()->GetItemFromIndex(0));
    }
    FPrincipal->Onglets()->SetObjetAffichageCourant(
        FPrincipal->Onglets()->GetItemFromID(QStringLiteral("PRM_CNX")));
    ControleOnglets->AffecterOnglets(FPrincipal->Onglets());
}

void TFormServeurPrincipalNouveau::AppliquerBouton(TKXbsSkinButton* ABouton, TypeCommandeServeur ACommande) {
    const TEtatCommande e = FCommandes.Etat(ACommande);
    // The planning's button says "Ouvrir" or "Fermer" (set by the refresh), never the command's
    // longer caption in between.
    if (ABouton != BoutonVerrou && ABouton != BtnDupliquerPlanning && ABouton != BtnOuvrirPlanning)
        ABouton->SetCaption(e.Libelle);
    if (!e.Bulle.isEmpty()) ABouton->setToolTip(e.Bulle);
    ABouton->setEnabled(e.Actif);
}

void TFormServeurPrincipalNouveau::MettreAJourMenus() {
    AppliquerMenus(FCommandes.Etats());
}

void TFormServeurPrincipalNouveau::AppliquerMenus(const std::vector<TEtatCommande>& AEtats) {
    // The remembered bases change only when a base is opened: read again then alone.
    const QString base = FModele.CheminBase();
    // The feed frees the items it replaces: with a bar over them, they change only where the
    // bar is built anew at once, outside the command that may be running from it.
    const bool baseChargee = !base.isEmpty();
    if (!MenuServeur.Barre())
        ConstruireMenusInfos(baseChargee);
    else
        QTimer::singleShot(0, this, [this, baseChargee] {
            if (ConstruireMenusInfos(baseChargee)) ConstruireBarre();
        });
    const bool bases = !MenuServeur.Barre() || base != FBaseVue;
    if (!bases && AEtats == FEtatsMenus) return;
    FEtatsMenus = AEtats;
    for (auto [c, item] : FItems) {
        if (c == C::Nombre) continue;
        const TEtatCommande& e = AEtats[size_t(c)];
        item->Caption = e.Libelle;
        item->Visible = e.Visible;
        item->Enabled = e.Actif;
        item->Checked = e.Coche;
    }
    // The separator before the service items shows with one of the saving items.
    const auto visible = [&](C ACommande) { return AEtats[size_t(ACommande)].Visible; };
    FItems[C::Nombre]->Visible =
        visible(C::Enregistrer) || visible(C::EnregistrerSous) || visible(C::CreerCopieBase);
    // The internal menu shows only where its switch allows.
    FMenuInterne->Visible = visible(C::DeclencherException);
    if (bases) {
        FBaseVue = base;
        QStringList memorisees;
        for (int n = 1; n <= NombreBasesMemorisees; ++n) memorisees << LireBaseMemorisee(n).trimmed();
        // Their items, and the bar that shows them, anew; a command picked in the bar may be
        // running: the bar goes once it has returned.
        if (memorisees != FBasesRouvrir || !MenuServeur.Barre()) {
            FBasesRouvrir = memorisees;
            if (!MenuServeur.Barre())
                ConstruireBarre();
            else
                QTimer::singleShot(0, this, [this] { ConstruireBarre(); });
        }
    }
    FRouvrir->Enabled = AEtats[size_t(C::RouvrirBase)].Actif && !FRouvrir->Items.empty();
    MenuServeur.ActualiserBarre();
}

bool TFormServeurPrincipalNouveau::ConstruireMenusInfos(bool ABaseChargee) {
    const Ref<IGestionInfosDynamiques> infos = GetGestionInfosDynamiques();
    if (!infos) return false;
    TMenuItem& menu = *FAncreInfos->Parent;
    std::vector<TMenuItem*> avant;
    for (const auto& i : menu.Items) avant.push_back(i.get());
    // The manager builds once per kind of window and again after a change of user.
    infos->ConstruireMenus(FAncreInfos, ABaseChargee, false);
    FAncreInfos->Visible = menu.Items.front().get() != FAncreInfos;
    bool change = avant.size() != menu.Items.size();
    for (size_t i = 0; i < avant.size() && !change; ++i) change = avant[i] != menu.Items[i].get();
    if (!change) return false;
    QStringList libelles;
    for (const auto& i : menu.Items) {
        if (i.get() == FAncreInfos) break;
        libelles << i->Caption;
    }
    // Traced once the loop turns: the first build runs in the constructor, before the trace is set.
    QTimer::singleShot(0, this, [this, l = libelles.join(QStringLiteral(" ; "))] {
        Tracer(QStringLiteral("Menu des informations : %1").arg(l));
    });
    return true;
}

void TFormServeurPrincipalNouveau::ConstruireBarre() {
    RemplirRouvrir(*FRouvrir);
    FRouvrir->Enabled =
        !FEtatsMenus.empty() && FEtatsMenus[size_t(C::RouvrirBase)].Actif && !FRouvrir->Items.empty();
    FDisposition->setMenuBar(MenuServeur.ConstruireBarre(this));
    MenuServeur.Barre()->setObjectName(QStringLiteral("MenuServeur"));
}

void TFormServeurPrincipalNouveau::Tracer(const QString& ALigne) {
    if (SurTrace) SurTrace(ALigne);
}

void TFormServeurPrincipalNouveau::AfficherOnglet(const QString& AOnglet, const QString& AAffichage,
                                                  bool AForcer) {
    TOnglets* onglets = FPrincipal->Onglets();
    TOnglet* courant = onglets->OngletCourant();
    TAffichage* affichageCourant = courant ? courant->Affichages()->AffichageCourant() : nullptr;
    if (!AForcer && !(courant && courant->ID() == AOnglet) &&
        !(affichageCourant && affichageCourant->ID() == AAffichage))
        return;
    // Already shown: the screen stays (it may be the one whose command brought us here).
    if (!AForcer && FFicheCourante && courant && courant->ID() == AOnglet && affichageCourant &&
        affichageCourant->ID() == AAffichage)
        return;
    TOnglet* onglet = onglets->GetItemFromID(AOnglet);
    if (!onglet || FEnAffichage) return;
    // A dialog's loop runs (a screen's command waiting on its file chooser or its form, say):
    // the screen being replaced may be under it on the stack, and deleting it would pull the
    // command's own objects from under it. The newest request is shown once the loop is over.
    if (FFicheCourante && QThread::currentThread()->loopLevel() > 0) {
        FAffichageDiffere = TAffichageDiffere{AOnglet, AAffichage, AForcer};
        if (!FAffichageApresBoucle->isActive()) FAffichageApresBoucle->start();
        return;
    }
    FAffichageDiffere.reset();
    FEnAffichage = true;
    TAffichage* affichage = onglet->Affichages()->GetItemFromID(AAffichage);
    onglets->SetObjetAffichageCourant(onglet);
    if (affichage) onglet->Affichages()->SetObjetAffichageCourant(affichage);
    // The display's screen comes with the part that brings it; none shows an empty container.
    delete FFicheCourante;
    if (auto* ov = dynamic_cast<TAffichageOV*>(affichage); ov && ov->ClasseFiche()) {
        FFicheCourante = ov->ClasseFiche()(SkinPanelArrondi);
        FFicheCourante->setGeometry(SkinPanelArrondi->rect());
        FFicheCourante->show();
    }
    // The display shown and its screen, named as the screen names itself.
    Tracer(QStringLiteral("Affichage : %1/%2 ; écran %3")
               .arg(AOnglet, affichage ? affichage->ID() : QString(),
                    FFicheCourante ? FFicheCourante->objectName() : QStringLiteral("aucun")));
    Logo->hide();
    ControleOnglets->AffecterOnglets(onglets);
    FEnAffichage = false;
}

void TFormServeurPrincipalNouveau::RafraichirAffichageCourant() {
    TOnglet* courant = FPrincipal->Onglets()->OngletCourant();
    TAffichage* affichage = courant ? courant->Affichages()->AffichageCourant() : nullptr;
    if (courant) AfficherOnglet(courant->ID(), affichage ? affichage->ID() : QString(), true);
}

QColor TFormServeurPrincipalNouveau::CouleurTitreHorsConnexion() const {
    // Out of the controller's link the title takes the set's light shade, unless that shade
    // is unreadable on the panel behind it (a light skin): then the set's dark shade, so that
    // "Déconnecté" is read and still differs from the black of the connected title.
    const QColor fond = PanelPrincipal->Color
                            ? VersQColor(*PanelPrincipal->Color)
                            : PanelPrincipal->palette().color(PanelPrincipal->backgroundRole());
    const QColor claire = VersQColor(FPrincipal->Couleurs.CouleurLight);
    return RapportContraste(claire, fond) >= 3.0 ? claire : VersQColor(FPrincipal->Couleurs.CouleurFoncee);
}

void TFormServeurPrincipalNouveau::ActualiserAffichage(bool AImmediat) {
    if (!AImmediat) {
        // Requests that keep coming must not put the refresh off for ever: the first one
        // arms it, the following ones wait for it.
        if (!FDifferee->isActive()) FDifferee->start();
        return;
    }
    if (FEnActualisation) return;
    // An open settings dialog follows every refresh, the due dates the timers moved included.
    ActualiserFicheArchivageOuverte();
    const TAffichageServeur a = FCommandes.Affichage();
    std::vector<TEtatCommande> etats = FCommandes.Etats();
    // Nothing changed since the last refresh: nothing to redo.
    if (FAffichageApplique && *FAffichageApplique == a && etats == FEtatsApplique) return;
    FAffichageApplique = a;
    FEtatsApplique = std::move(etats);
    FEnActualisation = true;
    // Locked: the logo over everything, no screen.
    BoutonVerrou->SetGlyph(a.Verrouille ? FImageDeverrou : FImageVerrou);
    if (a.Verrouille) {
        delete FFicheCourante;
        Logo->setGeometry(SkinPanelArrondi->rect());
        Logo->show();
    } else
        Logo->hide();
    // The panel's caption says the lock only while locked: unlocked, it would show through
    // the screens that leave parts of the panel bare.
    SkinPanelArrondi->Caption = a.Verrouille ? QStringLiteral("Serveur verrouillé") : QString();
    SkinPanelArrondi->update();
    LabelTitre->setText(a.Titre);
    QPalette palette = LabelTitre->palette();
    palette.setColor(QPalette::WindowText, a.TitreNoir ? QColor(Qt::black) : CouleurTitreHorsConnexion());
    LabelTitre->setPalette(palette);
    AppliquerBouton(BtnOuvrirPlanning, C::OuvrirFermerPlanning);
    BtnOuvrirPlanning->SetCaption(FModele.IdentProfilServeurEnService() ? QStringLiteral("Fermer")
                                                                        : QStringLiteral("Ouvrir"));
    AppliquerBouton(BtnDupliquerPlanning, C::DupliquerPlanning);
    AppliquerBouton(BtnNouvelle, C::BoutonNouvelleBase);
    AppliquerBouton(BtnOuvrir, C::BoutonOuvrirBase);
    AppliquerBouton(BtnAfficherConnectes, C::AfficherConnectes);
    AppliquerBouton(BtnSauvegarde, C::Sauvegarde);
    AppliquerBouton(BtnMettreEnServiceBase, C::MettreEnService);
    AppliquerBouton(BoutonVerrou, C::Verrou);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelTitreSauvegarde, LabelTitreArchivage})
        w->setVisible(a.TachesVisibles);
    EditSauvegarde->setVisible(a.TachesVisibles && a.SauvegardeActive);
    LabelSauvegarde->setVisible(a.TachesVisibles && !a.SauvegardeActive);
    EditArchivage->setVisible(a.TachesVisibles && a.ArchivageActif);
    LabelArchivage->setVisible(a.TachesVisibles && !a.ArchivageActif);
    EditSauvegarde->setText(a.SauvegardeActive ? a.Sauvegarde : QString());
    LabelSauvegarde->setText(a.SauvegardeActive ? QString() : a.Sauvegarde);
    EditArchivage->setText(a.ArchivageActif ? a.Archivage : QString());
    LabelArchivage->setText(a.ArchivageActif ? QString() : a.Archivage);
    LabelNomPlanning->setText(a.NomPlanning);
    LabelNomBase->setText(a.NomBase);
    LabelNomBase->setVisible(!a.NomBase.isEmpty());
    setWindowTitle(a.Legende);
    // The connection settings follow the state and the link.
    if (auto* parametres = dynamic_cast<TFicheParametresServeur*>(FFicheCourante.data()))
        parametres->Actualiser();
    // Without the controller's link only the connection settings may show.
    if (!a.PagesDisponibles) AfficherOnglet(QStringLiteral("PRM_CNX"), QStringLiteral("LISTE"), false);
    ControleOnglets->AffecterOnglets(FPrincipal->Onglets());
    AppliquerMenus(FEtatsApplique);
    const QString trace =
        QStringLiteral(
            "Fenêtre : \"%1\" ; planning \"%2\" ; base \"%3\" ; sauvegarde \"%4\" ; "
            "archivage \"%5\" ; bouton \"%6\" ; %7")
            .arg(a.Titre, a.NomPlanning, a.NomBase, a.Sauvegarde, a.Archivage,
                 BtnMettreEnServiceBase->Caption(),
                 a.Verrouille ? QStringLiteral("verrouillée") : QStringLiteral("déverrouillée"));
    if (trace != FDerniereTrace) {
        FDerniereTrace = trace;
        Tracer(trace);
    }
    FEnActualisation = false;
}

bool TFormServeurPrincipalNouveau::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // The logo and the current screen fill the rounded panel.
    if (AObjet == SkinPanelArrondi && AEvent->type() == QEvent::Resize) {
        Logo->setGeometry(SkinPanelArrondi->rect());
        if (FFicheCourante) FFicheCourante->setGeometry(SkinPanelArrondi->rect());
    }
    if (AEvent->type() == QEvent::Show)
        if (auto* dialogue = qobject_cast<QDialog*>(AObjet); dialogue && dialogue->isWindow())
            Tracer(QStringLiteral("Dialogue : \"%1\" ; fiche %2")
                       .arg(dialogue->windowTitle(), dialogue->objectName()));
    return QWidget::eventFilter(AObjet, AEvent);
}

void TFormServeurPrincipalNouveau::closeEvent(QCloseEvent* AEvent) {
    // While served, the stop asks its confirmation; then an administrator must agree.
    if (FModele.ServeurDonnees().Actif()) {
        FModele.DemandeInteractive = true;
        FModele.ServeurDonnees().FermerCommunications(4, 0, false);
        if (FModele.ServeurDonnees().Actif()) {
            AEvent->ignore();
            return;
        }
    }
    FModele.DemandeInteractive = true;
    if (FModele.Etat() >= TModeleServeurPrincipal::ConnexionPrete &&
        !FModele.VerifierLoginAdministrateur(false, FModele.IdentProfilServeurEnService(), true, true)) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
}

}  // namespace orv
