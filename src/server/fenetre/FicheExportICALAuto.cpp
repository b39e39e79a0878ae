/*
 * Edits the settings of the automatic iCal export, one kind of resource at a time, through a model
 * without widgets and a modal dialog over it. Each kind's settings have two homes: the schedule
 * and file naming come from a reader function and go back through EnvoyerParametres, while the
 * content options live in a property tree written to a settings file. The model corrects what it
 * loads and saves the current kind before loading another. The dialog fills its controls from the
 * model while FRemplissage is up, and its handlers write to the model only while it is down.
 * AfficherExportICALAuto ties the model to the open base before building the dialog.
 */
#include "server/fenetre/FicheExportICALAuto.h"

#include <QApplication>
#include <QLabel>

#include "admin/frame/ContexteAdministration.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresSite.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
#include "services/frame/AppelBaseServie.h"
#include "services/registry/ExecutionTachesAutomatiques.h"
#include "ui/kit/controls/ArbreCoches.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/controls/PageControl.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

using F = TypeFrequenceImportExport;
using I = TypeGenreRessourceGrilleImp;

}  // namespace

// --- model

TModeleExportICALAuto::TModeleExportICALAuto(TypeLireParametres ALire, QString AFichierParametres,
                                             bool AGestionParEleves)
    : FLire(std::move(ALire)),
      FFichier(std::move(AFichierParametres)),
      FGestionParEleves(AGestionParEleves),
      FArbre(ChargerParametresExportIcal(FFichier)) {
    // Charger reads FArbre, so the tree must be loaded by then. Members are initialised in the
    // order of their declaration, not of this list: FFichier has to be declared before FArbre,
    // which is loaded from it.
    Charger(I::ProfesseurImp);
}

// Students are offered under the same condition that Charger tests, so a kind chosen from this
// list is never replaced by the fallback.
std::vector<TModeleExportICALAuto::TGenreOffert> TModeleExportICALAuto::Genres() const {
    std::vector<TGenreOffert> genres = {
        {u"Enseignants"_qs, I::ProfesseurImp}, {u"Promotion"_qs, I::ClasseImp}, {u"Salles"_qs, I::SalleImp}};
    if (FGestionParEleves) genres.push_back({u"Etudiants"_qs, I::EleveImp});
    return genres;
}

// Replaces the whole edited state with that of the kind, so changes not yet saved are lost;
// ChoisirGenre saves first for that reason. Without a reader function the parameters start from
// their defaults.
void TModeleExportICALAuto::Charger(I AGenre) {
    // Students without student management fall back to teachers.
    FGenre = AGenre == I::EleveImp && !FGestionParEleves ? I::ProfesseurImp : AGenre;
    FParametres = FLire ? FLire(FGenre) : TParametresExportAutoICAL();
    // The dialog has a radio button for these two frequencies only, so any other stored value
    // becomes the fixed hour.
    if (FParametres.Frequence != F::FE_HeureFixe && FParametres.Frequence != F::FE_IntervalleRegulier)
        FParametres.Frequence = F::FE_HeureFixe;
    // A value out of range goes back to 2, not to the nearest bound: 1 gives 2, and 13 gives 2 as
    // well, not 12.
    if (FParametres.Intervalle < 2 || FParametres.Intervalle > 12) FParametres.Intervalle = 2;
    if (!FParametres.Actif && !FParametres.NomFichierAvecUID && !FParametres.NomFichierAvecCleUnique)
        FParametres.NomFichierAvecCleUnique = true;
    AppliquerRegles();
    const QString cle = CleExportAutoIcal(FGenre);
    // A kind absent from the file gets an empty node. The next line dereferences the result of
    // Get, whose default is null, so the node must exist first.
    if (!FArbre->ProprieteExiste(cle)) FArbre->Affecter(cle, std::make_unique<TProprietes>());
    const TProprietes& sous = *FArbre->Get(cle, static_cast<TProprietes*>(nullptr));
    // Back to the defaults before reading, so that a property which is missing or unreadable does
    // not keep the value of the kind edited before.
    FOptions = TOptionsCibleICALOV();
    FTitreEvenement = false;
    try {
        // Read before the options: if this property has the wrong type, the exception skips
        // LireProps and all the options stay at their defaults.
        FTitreEvenement = sous.Get(u"TitreEvenement"_qs, false);
        FOptions.LireProps(sous);
    } catch (const EExceptionPropriete&) {
        // A property of the wrong type: what was read before it stays, the dialog goes on.
    }
}

// Choosing the current kind again neither saves nor reloads. The change goes ahead even if the
// file could not be written: Enregistrer has already put the options in FArbre, so they are found
// again on coming back to the former kind.
void TModeleExportICALAuto::ChoisirGenre(I AGenre) {
    if (AGenre == FGenre) return;
    Enregistrer();
    Charger(AGenre);
}

// Keeps at least one file name part chosen. If the key is the only one ticked and gets unticked,
// both are false and the key is set again; to drop the key, the UID must be ticked first.
void TModeleExportICALAuto::AppliquerRegles() {
    if (!FParametres.NomFichierAvecUID && !FParametres.NomFichierAvecCleUnique)
        FParametres.NomFichierAvecCleUnique = true;
}

void TModeleExportICALAuto::SetActif(bool AActif) {
    FParametres.Actif = AActif;
    AppliquerRegles();
}
void TModeleExportICALAuto::SetFrequence(F AFrequence) {
    FParametres.Frequence = AFrequence;
    AppliquerRegles();
}
void TModeleExportICALAuto::SetNomFichierAvecUID(bool AValeur) {
    FParametres.NomFichierAvecUID = AValeur;
    AppliquerRegles();
}
void TModeleExportICALAuto::SetNomFichierAvecCleUnique(bool AValeur) {
    FParametres.NomFichierAvecCleUnique = AValeur;
    AppliquerRegles();
}
// At most one of HeureActive and IntervalleActif is true, since they test different frequencies;
// both are false while the export is inactive.
bool TModeleExportICALAuto::HeureActive() const {
    return FParametres.Actif && FParametres.Frequence == F::FE_HeureFixe;
}
bool TModeleExportICALAuto::IntervalleActif() const {
    return FParametres.Actif && FParametres.Frequence == F::FE_IntervalleRegulier;
}

// Sets or clears one member of the filter and leaves the others alone. If the member's bit is
// 0100, unticking it turns 0101 into 0001. The cast brings the complement back to the type of the
// set.
void TModeleExportICALAuto::CocherFiltre(TypeOptionFiltreCours AMembre, bool AValeur) {
    if (AValeur)
        FOptions.FFiltreCours |= FiltreDe(AMembre);
    else
        FOptions.FFiltreCours &= TypeOptionsFiltreCours(~FiltreDe(AMembre));
}

// Rebuilds the choices for the current kind. The branch of the exported kind itself is labelled as
// the others of that kind: for rooms it reads "Autres salles", while teachers and promotions get
// an empty label. The site branch depends on FTitreEvenement, so the tree must be built again when
// that changes.
void TModeleExportICALAuto::ConstruireArbre(TImpChoixRenduClient& AChoix) const {
    AChoix.Reinitialiser();
    AChoix.AjouterListe(ContenuDe(impContenuMatiere) | ContenuDe(impContenuTD) | ContenuDe(impContenuOption) |
                        ContenuDe(impContenuTypologie) | ContenuDe(impContenuPonderation) |
                        ContenuDe(impContenuMemoLigne) | ContenuDe(impContenuEffectif));
    const QString autres = u"Autres"_qs + u' ';
    AChoix.AjouterContenuEnseignant(FGenre == I::ProfesseurImp ? autres + u"enseignants"_qs : QString());
    if (FGenre != I::GroupeImp) AChoix.AjouterContenuRegroupement();
    AChoix.AjouterContenuDiplome(FGenre == I::ClasseImp ? autres + u"promotions"_qs : QString());
    AChoix.AjouterContenuSalle(SitesGeres, FGenre == I::SalleImp ? autres + u"salles"_qs : QString());
    if (SitesGeres && !FTitreEvenement) AChoix.AjouterContenuSite();
}

// Saves the current kind in both places. The result speaks of the settings file only: the
// parameters have already gone to EnvoyerParametres, and a failed write does not take them back.
bool TModeleExportICALAuto::Enregistrer() {
    FParametres.Extension = u".ics"_qs;
    if (EnvoyerParametres) EnvoyerParametres(FGenre, FParametres);
    // The kind's node is built anew and replaces the old one, so a property that is not written
    // here disappears from the file. The nodes of the other kinds are written back as the tree
    // holds them.
    auto sous = std::make_unique<TProprietes>();
    FOptions.EcrireProps(*sous);
    sous->Affecter(u"TitreEvenement"_qs, FTitreEvenement);
    FArbre->Affecter(CleExportAutoIcal(FGenre), std::move(sous));
    if (EnregistrerParametresExportIcal(*FArbre, FFichier)) return true;
    MessageSimple(true, u"Impossible d'enregistrer le fichier "_qs + FFichier, QString(), MS_Erreur,
                  MS_BoutonsOK);
    return false;
}

// Tester receives the kind alone, not the edited values, so these are saved first and a failed
// save cancels the test. The settings therefore stay saved even if the dialog is then closed
// without validating.
void TModeleExportICALAuto::ExecuterTest() {
    if (!Enregistrer()) return;
    const QString titre = LoadResString(ExportIcalAutomatique_RS_Titre);
    QString echec;
    try {
        // An empty string means success, any other text is the message to show. A model without a
        // Tester function reports that no planning is available.
        echec = Tester ? Tester(FGenre) : LoadResString(ExportIcalAutomatique_RS_SansPlanning);
    } catch (const Exception& e) {
        // The run journaled it already; the person who clicked is told here.
        echec = Format(LoadResString(ExportIcalAutomatique_RS_EchecRaison), {e.Message()});
    }
    if (echec.isEmpty())
        MessageSimple(true, LoadResString(ExportIcalAutomatique_RS_Succes), titre, MS_Information,
                      MS_BoutonsOK);
    else
        MessageSimple(true, echec, titre, MS_Erreur, MS_BoutonsOK);
}

// --- view

TFicheExportICALAuto::TFicheExportICALAuto(TModeleExportICALAuto& AModele, QWidget* AOwner)
    : TFicheExportAutoCommune(AOwner), FModele(AModele) {
    // The activation box, the frequency controls, the folder field and the Valider and Fermer
    // buttons are only placed here: the base class must have created them in its constructor.
    SetCaption(LoadResString(FicheExportICALAuto_RS_Titre));
    SetClientWidth(780);
    SetClientHeight(609);
    QWidget* client = Client();
    auto* labelType = new QLabel(u"Type de données à exporter : "_qs, client);
    labelType->setGeometry(10, 8, 180, 22);
    CBTypeDonnees = new TKXbsSkinComboBox(client);
    CBTypeDonnees->setGeometry(195, 8, 160, 22);
    // The kind travels as item data, so the handler and Remplir do not depend on the position in
    // the list. Adding the first item selects it and emits a signal, which is harmless here as the
    // handler is connected further down.
    for (const auto& g : FModele.Genres()) CBTypeDonnees->addItem(g.Libelle, int(g.Genre));
    CheckBoxActiver->setGeometry(10, 40, 360, 20);
    CheckBoxActiver->SetCaption(u"Activer l'export automatique"_qs);
    RadioHeureFixe->setGeometry(20, 66, 110, 20);
    RadioIntervalleHeures->setGeometry(20, 92, 110, 20);
    PanelHeureExport->setGeometry(135, 66, 60, 21);
    CBFrequence->setGeometry(135, 92, 110, 22);
    LabelCheminPrincipal->setText(u"Exporter dans le répertoire : "_qs);
    LabelCheminPrincipal->setGeometry(390, 40, 380, 20);
    EditChemin1Etab->setGeometry(390, 62, 340, 22);
    ParcourirOne->setGeometry(735, 62, 35, 22);
    auto* labelNom = new QLabel(u"Nom du fichier : "_qs, client);
    labelNom->setGeometry(390, 92, 120, 20);
    CBNomFichierUID = new TKXSkinCheckBox(client);
    CBNomFichierUID->setGeometry(390, 114, 380, 20);
    CBNomFichierUID->SetCaption(u"UID - Identifiant"_qs);
    CBNomFichierCle = new TKXSkinCheckBox(client);
    CBNomFichierCle->setGeometry(390, 136, 380, 20);
    CBNomFichierCle->SetCaption(u"Champs d'identification (nom, code ...)"_qs);

    Pages = new TKXbsSkinPageControl(client);
    Pages->setGeometry(10, 166, 760, 395);
    QWidget* contenu = Pages->AjouterPage(u"Contenu"_qs);
    auto* info = new TKXSkinGroupBox(contenu);
    info->SetCaption(u" Information dans ... "_qs);
    info->setGeometry(8, 8, 360, 50);
    RBLibelles = new TKXSkinRadioButton(info);
    RBLibelles->setGeometry(10, 22, 170, 20);
    RBLibelles->SetCaption(u"les libellés d'événement"_qs);
    RBDetails = new TKXSkinRadioButton(info);
    RBDetails->setGeometry(190, 22, 160, 20);
    RBDetails->SetCaption(u"les détails"_qs);
    Arbre = new TKXSkinTreeControl(contenu);
    Arbre->setGeometry(8, 64, 360, 290);
    Choix = std::make_unique<TImpChoixRenduClient>(Arbre);
    auto* filtre = new TKXSkinGroupBox(contenu);
    filtre->SetCaption(u" Cours à imprimer "_qs);
    filtre->setGeometry(380, 8, 365, 270);
    const auto boite = [&](QWidget* AParent, const QString& ATexte, int AX, int AY) {
        auto* b = new TKXSkinCheckBox(AParent);
        b->setGeometry(AX, AY, 340, 19);
        b->SetCaption(ATexte);
        return b;
    };
    const auto titre = [&](const QString& ATexte, int AY) {
        auto* l = new QLabel(ATexte, filtre);
        l->setGeometry(10, AY, 300, 16);
    };
    // Every kind's boxes show: the dialog's kinds are not groups, TD parts or options, whose
    // filters a run from relation positions reads from these same options.
    titre(u"Pour un regroupement"_qs, 18);
    // Each row ties a filter member to its box. The loops that connect and fill the boxes run over
    // this table, so a new filter needs only a row. CBCoursAnnules stays outside it and has its
    // own handler and its own line in Remplir.
    BoxesFiltre = {{impAvecComposantePourGroupe, boite(filtre, u"Cours des composantes"_qs, 20, 35)}};
    titre(u"Pour une promotion"_qs, 56);
    BoxesFiltre.push_back({impAvecClassePourClasse, boite(filtre, u"Cours de la promotion"_qs, 20, 72)});
    BoxesFiltre.push_back({impAvecPartiePourClasse, boite(filtre, u"Cours des TD"_qs, 20, 91)});
    BoxesFiltre.push_back({impAvecOptionPourClasse, boite(filtre, u"Cours des options"_qs, 20, 110)});
    titre(u"Pour un TD"_qs, 131);
    BoxesFiltre.push_back(
        {impAvecPartiePourPartie, boite(filtre, u"Cours des TD et options lié(e)s"_qs, 20, 147)});
    BoxesFiltre.push_back({impAvecClassePourPartie, boite(filtre, u"Cours de la promotion"_qs, 20, 166)});
    titre(u"Pour une option"_qs, 187);
    BoxesFiltre.push_back(
        {impAvecPartiePourOption, boite(filtre, u"Cours des TD et options lié(e)s"_qs, 20, 203)});
    BoxesFiltre.push_back({impAvecClassePourOption, boite(filtre, u"Cours de la promotion"_qs, 20, 222)});
    CBCoursAnnules = boite(filtre, u"Cours annules"_qs, 10, 245);
    CBIgnorerCalendrierVide = boite(
        contenu, u"Ne pas générer de fichier au format iCal si l'emploi du temps est vide"_qs, 380, 284);
    CBIgnorerCalendrierVide->setGeometry(380, 284, 370, 20);
    RBFuseau = new TKXSkinRadioButton(contenu);
    RBFuseau->setGeometry(380, 308, 370, 20);
    RBFuseau->SetCaption(u"Utiliser le fuseau horaire des paramètres du système"_qs);
    RBSansFuseau = new TKXSkinRadioButton(contenu);
    RBSansFuseau->setGeometry(380, 330, 370, 20);
    RBSansFuseau->SetCaption(u"Ne pas se référer au fuseau horaire"_qs);

    BtnTester = new TKXbsSkinButton(client);
    BtnTester->SetCaption(u"Tester"_qs);
    BtnTester->setGeometry(510, 575, 80, 26);
    BtnValider->setGeometry(600, 575, 80, 26);
    BtnFermer->setGeometry(690, 575, 80, 26);
    BtnFermer->SetCaption(u"Fermer"_qs);

    // The controls write into the model; the kind's change saves the former kind first.
    QObject::connect(CBTypeDonnees, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // Remplir sets the index itself, which can emit this signal; the flag keeps a fill from
        // saving and reloading halfway. The index is -1 when nothing is selected.
        if (FRemplissage || AIndex < 0) return;
        FModele.ChoisirGenre(I(CBTypeDonnees->itemData(AIndex).toInt()));
        Remplir();
    });
    // The setter comes before AppliquerActivation, which shows what the rule decided: if the UID
    // is the only part ticked and gets unticked, the key box becomes ticked.
    CBNomFichierUID->OnClick = [this](QObject*) {
        if (!FRemplissage) FModele.SetNomFichierAvecUID(CBNomFichierUID->Checked());
        AppliquerActivation();
    };
    CBNomFichierCle->OnClick = [this](QObject*) {
        if (!FRemplissage) FModele.SetNomFichierAvecCleUnique(CBNomFichierCle->Checked());
        AppliquerActivation();
    };
    // The handlers outlive the loop, so each one captures its own copies of the box pointer and
    // the member.
    for (auto& [membre, b] : BoxesFiltre) {
        TKXSkinCheckBox* box = b;
        const TypeOptionFiltreCours m = membre;
        box->OnClick = [this, box, m](QObject*) {
            if (!FRemplissage) FModele.CocherFiltre(m, box->Checked());
        };
    }
    CBCoursAnnules->OnClick = [this](QObject*) {
        if (!FRemplissage) FModele.CocherFiltre(impAvecCoursAnnules, CBCoursAnnules->Checked());
    };
    CBIgnorerCalendrierVide->OnClick = [this](QObject*) {
        if (!FRemplissage) FModele.Options().FIgnorerCalendrierVide = CBIgnorerCalendrierVide->Checked();
    };
    // Both buttons share one handler that reads RBFuseau alone, so the option is right whichever
    // of the two was clicked.
    for (TKXSkinRadioButton* r : {RBFuseau, RBSansFuseau})
        r->OnClick = [this](QObject*) {
            if (!FRemplissage) FModele.Options().FGestionFuseauHoraire = RBFuseau->Checked();
        };
    for (TKXSkinRadioButton* r : {RBLibelles, RBDetails})
        r->OnClick = [this](QObject*) {
            if (FRemplissage) return;
            // This choice decides whether the tree has a site branch, hence the rebuild that
            // follows.
            FModele.SetTitreEvenement(RBLibelles->Checked());
            RemplirArbre();
        };
    // The reverse of RemplirArbre: the ticks in the tree go back into the edited content when the
    // mouse button is released.
    Arbre->OnMouseUp = [this](QMouseEvent*) { Choix->InitialiserRenduSelonTree(FModele.RenduEdite()); };
    // The dialog closes only if the settings file was written; after a failure it stays open with
    // the values entered.
    BtnValider->OnClick = [this] {
        FModele.SetRepertoire(EditChemin1Etab->text());
        if (FModele.Enregistrer()) accept();
    };
    BtnTester->OnClick = [this] {
        FModele.SetRepertoire(EditChemin1Etab->text());
        FModele.ExecuterTest();
    };
    // The folder field is read-only: the chooser is the one way to set it.
    ParcourirOne->OnClick = [this] {
        if (ParcourirRepertoire()) FModele.SetRepertoire(EditChemin1Etab->text());
    };
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
    Remplir();
}

void TFicheExportICALAuto::Remplir() {
    // Must stay up until the last control is filled. Otherwise a handler running midway would have
    // AppliquerActivation copy controls still showing the former kind into the newly loaded one.
    FRemplissage = true;
    const TParametresExportAutoICAL& p = FModele.Parametres();
    for (int i = 0; i < CBTypeDonnees->count(); ++i)
        if (CBTypeDonnees->itemData(i).toInt() == int(FModele.Genre())) CBTypeDonnees->setCurrentIndex(i);
    CheckBoxActiver->SetCheckedSansClic(p.Actif);
    EditChemin1Etab->setText(p.Repertoire);
    AfficherFrequence(p.Frequence, p.Heure, p.Intervalle);
    CBNomFichierUID->SetCheckedSansClic(p.NomFichierAvecUID);
    CBNomFichierCle->SetCheckedSansClic(p.NomFichierAvecCleUnique);
    for (auto& [membre, b] : BoxesFiltre) b->SetCheckedSansClic(FModele.Filtre(membre));
    CBCoursAnnules->SetCheckedSansClic(FModele.Filtre(impAvecCoursAnnules));
    CBIgnorerCalendrierVide->SetCheckedSansClic(FModele.Options().FIgnorerCalendrierVide);
    RBFuseau->SetCheckedSansClic(FModele.Options().FGestionFuseauHoraire);
    RBSansFuseau->SetCheckedSansClic(!FModele.Options().FGestionFuseauHoraire);
    RBLibelles->SetCheckedSansClic(FModele.TitreEvenement());
    RBDetails->SetCheckedSansClic(!FModele.TitreEvenement());
    FRemplissage = false;
    // The flag is down again here, so AppliquerActivation reads the controls back into the model;
    // they now hold the model's own values.
    RemplirArbre();
    AppliquerActivation();
}

// The order counts: the branches are built for the kind, then deployed, and only then can the
// ticks be set from the edited content.
void TFicheExportICALAuto::RemplirArbre() {
    FModele.ConstruireArbre(*Choix);
    Choix->DeployerTree(FModele.RenduEdite());
    Choix->InitialiserTreeSelonRendu(FModele.RenduEdite());
    Arbre->ToutDeployer();
}

// Works both ways: it first takes the activation, frequency and interval from the controls, then
// enables the controls from the model's state. During a fill only the second half runs.
void TFicheExportICALAuto::AppliquerActivation() {
    if (!FRemplissage) {
        FModele.SetActif(CheckBoxActiver->Checked());
        FModele.SetFrequence(FrequenceChoisie());
        FModele.SetIntervalle(IntervalleChoisi());
    }
    const bool actif = FModele.FrequencesActives();
    for (QWidget* w : std::initializer_list<QWidget*>{RadioHeureFixe, RadioIntervalleHeures, CBNomFichierUID,
                                                      CBNomFichierCle})
        w->setEnabled(actif);
    // These depend on the frequency as well as on the activation: with an active export at regular
    // intervals, the interval list is enabled and the hour panel is not.
    PanelHeureExport->setEnabled(FModele.HeureActive());
    CBFrequence->setEnabled(FModele.IntervalleActif());
    // The rule may have ticked the key box back.
    CBNomFichierCle->SetCheckedSansClic(FModele.Parametres().NomFichierAvecCleUnique);
}

// Does nothing, without a message, when no base is open, when it is of another type or when it has
// no task parameters. The lambdas keep plain pointers to the base and its parameters, which must
// live until the modal dialog closes.
void AfficherExportICALAuto() {
    const TContexteAdministration& c = ContexteAdministration();
    TNetBase* base = c.Base ? c.Base() : nullptr;
    auto* xi = base ? dynamic_cast<TBaseXiOV*>(base->BaseXi()) : nullptr;
    TParametresTaches* bloc = xi ? xi->Objet<TParametresTaches>() : nullptr;
    if (!bloc) return;
    const auto* configuration = xi->Objet<TParametresConfiguration>();
    TModeleExportICALAuto modele([bloc](I AGenre) { return bloc->GetExportAutoICAL(AGenre); },
                                 NomFichierExportAutoIcal(base->GetCheminFichier(), false),
                                 configuration && configuration->GestionParEleves());
    const auto* sites = xi->Objet<TParametresSite>();
    // To be set before the dialog is built: its constructor already fills the tree, and
    // ConstruireArbre reads this flag.
    modele.SitesGeres = sites && sites->EstActive();
    // Read once and captured by value, so each save made from this dialog carries the same caller.
    const TypeAppelant appelant = c.Appelant ? c.Appelant() : TypeAppelant(0, AutoriseConsult);
    // Reading goes straight to the parameter block, but writing goes through the service. After a
    // refusal, choosing the kind again therefore shows what the base still holds.
    modele.EnvoyerParametres = [base, appelant](I AGenre, const TParametresExportAutoICAL& p) {
        // A refusal of the service leaves the base as it was; the settings file is written anyway.
        AppelerServiceBaseServie<IServiceParametresTaches>(base, appelant, [&](IServiceParametresTaches& S) {
            S.ModifierParametresExportICAL(AGenre, p.Repertoire, p.NomFichier, p.Extension, p.Actif,
                                           p.Frequence, p.Heure, p.Intervalle, p.NomFichierAvecUID,
                                           p.NomFichierAvecCleUnique);
        });
    };
    modele.Tester = [](I AGenre) {
        // The test needs the print definition service and its concrete type, which has the forced
        // export; without either, the unavailable message is returned and ExecuterTest shows it as
        // a failure.
        if (const Ref<IDefinitionImpression> d = DefinitionImpression())
            if (auto* definitions = dynamic_cast<TDefinitionImpression*>(d.get()))
                return definitions->ExporterICALForce(AGenre);
        return Format(LoadResString(DefinitionImpression_RS_NonDisponible), {u"Export iCal"_qs});
    };
    // Declared after the model, so it is destroyed before it; the dialog holds a reference to the
    // model.
    TFicheExportICALAuto fiche(modele, QApplication::activeWindow());
    fiche.ShowModal();
}

}  // namespace orv
