/*
 * Edits the settings of the automatic iCal export, one kind of data at a time (teachers,
 * promotions, rooms, students), and can run the export at once as a test. AfficherExportICALAuto
 * builds the model over the open base's task parameters, gives it the functions that send and
 * test, then shows the form. The settings live in two places: the parameters read through FLire go
 * back through EnvoyerParametres, while the content options stay in FArbre, written to a file. The
 * form puts clicks into the model and shows the model again in Remplir; FRemplissage keeps the two
 * from feeding each other.
 */
#include "server/FicheExportICALAuto.h"

#include <QApplication>
#include <QLabel>

#include "admin/AppelBaseServie.h"
#include "admin/ContexteAdministration.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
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

// The content tree's entries: title, then its naming sub-entries by member.
struct TEntreeArbre {
    TypeContenu Contenu;
    const char16_t* Titre;
    std::vector<std::pair<int, const char16_t*>> Sous;  // (member, label)
};
// Built once, at the first call. The order of the rows is the order of the tree, and ArbreContenu
// derives its node indices from it, so a row can be added or moved here without touching the form.
const std::vector<TEntreeArbre>& EntreesArbre() {
    static const std::vector<TEntreeArbre> entrees = {
        {impContenuMatiere,
         u"Matière",
         {{impAffCode, u"Code"}, {impAffLibelle, u"Libellé"}, {impAffLibLong, u"Libellé long"}}},
        {impContenuTD,
         u"TD",
         {{impAffCode, u"Code"}, {impAffLibelle, u"Nom"}, {impAffLibLong, u"Libellé long"}}},
        {impContenuOption,
         u"Options",
         {{impAffCode, u"Code"}, {impAffLibelle, u"Nom"}, {impAffLibLong, u"Libellé long"}}},
        {impContenuTypologie, u"Type", {}},
        {impContenuPonderation, u"Pondération", {}},
        {impContenuMemoLigne,
         u"Mémo",
         {{impAffMemoPremiereLigne, u"Première ligne seule"},
          {impAffMemoToutesLesLignes, u"Toutes les lignes"}}},
        {impContenuEffectif, u"Effectif", {}},
        {impContenuEnseignant,
         u"Enseignants",
         {{impAffProfCode, u"Code"},
          {impAffProfCivilite, u"Civilité"},
          {impAffProfNom, u"Nom"},
          {impAffProfPrenom, u"Prénom"}}},
        {impContenuRegroupement, u"Regroupements", {{impAffCode, u"Code"}, {impAffLibelle, u"Nom"}}},
        {impContenuDiplome,
         u"Promotions",
         {{impAffCode, u"Code"}, {impAffLibelle, u"Nom"}, {impAffLibLong, u"Libellé long"}}},
        {impContenuSalle,
         u"Salles",
         {{impAffSalleCode, u"Code"}, {impAffSalleNom, u"Nom"}, {impAffSalleLibLong, u"Libellé long"}}},
    };
    return entrees;
}

// The "other ..." title of the kind's own genre.
QString TitreDe(const TEntreeArbre& AEntree, I AGenre) {
    // In a teacher's own calendar that teacher is known, so the entry stands for the others: for
    // ProfesseurImp the title is "Autres enseignants", while for SalleImp the same entry remains
    // "Enseignants".
    if (AEntree.Contenu == impContenuEnseignant && AGenre == I::ProfesseurImp)
        return u"Autres enseignants"_qs;
    if (AEntree.Contenu == impContenuDiplome && AGenre == I::ClasseImp) return u"Autres promotions"_qs;
    if (AEntree.Contenu == impContenuSalle && AGenre == I::SalleImp) return u"Autres salles"_qs;
    return QString::fromUtf16(AEntree.Titre);
}

}  // namespace

// --- model

TModeleExportICALAuto::TModeleExportICALAuto(TypeLireParametres ALire, QString AFichierParametres,
                                             bool AGestionParEleves)
    : FLire(std::move(ALire)),
      FFichier(std::move(AFichierParametres)),
      FGestionParEleves(AGestionParEleves),
      FArbre(ChargerParametresExportIcal(FFichier)) {
    // FArbre is loaded from the member FFichier, the parameter having been moved away, so FFichier
    // must stay declared before FArbre. The first kind is loaded here, before EnvoyerParametres
    // and Tester are set; Charger uses neither.
    Charger(I::ProfesseurImp);
}

std::vector<TModeleExportICALAuto::TGenreOffert> TModeleExportICALAuto::Genres() const {
    std::vector<TGenreOffert> genres = {
        {u"Enseignants"_qs, I::ProfesseurImp}, {u"Promotion"_qs, I::ClasseImp}, {u"Salles"_qs, I::SalleImp}};
    // Offered under the same condition that Charger checks, so that the list holds no kind which
    // would fall back to teachers.
    if (FGestionParEleves) genres.push_back({u"Etudiants"_qs, I::EleveImp});
    return genres;
}

void TModeleExportICALAuto::Charger(I AGenre) {
    // Students without student management fall back to teachers.
    FGenre = AGenre == I::EleveImp && !FGestionParEleves ? I::ProfesseurImp : AGenre;
    // Without a reader the kind starts from the default parameters, which then go through the same
    // corrections.
    FParametres = FLire ? FLire(FGenre) : TParametresExportAutoICAL();
    // The form has controls for these two frequencies alone; another value would match neither
    // radio button, so it becomes the fixed hour.
    if (FParametres.Frequence != F::FE_HeureFixe && FParametres.Frequence != F::FE_IntervalleRegulier)
        FParametres.Frequence = F::FE_HeureFixe;
    // Kept within 2 to 12: a stored 1 or 24 becomes 2, while 12 stays.
    if (FParametres.Intervalle < 2 || FParametres.Intervalle > 12) FParametres.Intervalle = 2;
    if (!FParametres.Actif && !FParametres.NomFichierAvecUID && !FParametres.NomFichierAvecCleUnique)
        FParametres.NomFichierAvecCleUnique = true;
    AppliquerRegles();
    const QString cle = CleExportAutoIcal(FGenre);
    // An absent kind gets an empty node first, so that the Get below finds an object to refer to
    // instead of giving its null default.
    if (!FArbre->ProprieteExiste(cle)) FArbre->Affecter(cle, std::make_unique<TProprietes>());
    const TProprietes& sous = *FArbre->Get(cle, static_cast<TProprietes*>(nullptr));
    // Reset before reading, or a property missing for this kind would keep the value of the kind
    // shown before.
    FOptions = TOptionsCibleICALOV();
    FTitreEvenement = false;
    try {
        // Read ahead of the options: if this property has the wrong type, LireProps is not reached
        // and the options stay at their defaults.
        FTitreEvenement = sous.Get(u"TitreEvenement"_qs, false);
        FOptions.LireProps(sous);
    } catch (const EExceptionPropriete&) {
        // A property of the wrong type: what was read before it stays, the dialog goes on.
    }
}

void TModeleExportICALAuto::ChoisirGenre(I AGenre) {
    // Choosing the kind already shown must not save and reload: edits would be sent without being
    // asked for.
    if (AGenre == FGenre) return;
    // Must come before Charger, which overwrites FParametres and FOptions. The result is not
    // tested: the kind changes even if the file could not be written, Enregistrer having told the
    // user.
    Enregistrer();
    Charger(AGenre);
}

// Keeps the rule that a file name is built from at least one of the two fields. Unticking the UID
// while the key is off turns the key on; unticking the key while the UID is off turns it straight
// back on. The setters call this after their change, so the form must show the key box again
// afterwards.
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
// With IntervalleActif, at most one of the two is true, and neither while the export is off: the
// form enables the hour or the interval accordingly.
bool TModeleExportICALAuto::HeureActive() const {
    return FParametres.Actif && FParametres.Frequence == F::FE_HeureFixe;
}
bool TModeleExportICALAuto::IntervalleActif() const {
    return FParametres.Actif && FParametres.Frequence == F::FE_IntervalleRegulier;
}

// Changes one member's bit and leaves the others. With a mask of 5 and a member whose bit is 4,
// unticking gives 1 and ticking again gives 5. The cast brings the complement back to the mask's
// type.
void TModeleExportICALAuto::CocherFiltre(TypeOptionFiltreCours AMembre, bool AValeur) {
    if (AValeur)
        FOptions.FFiltreCours |= FiltreDe(AMembre);
    else
        FOptions.FFiltreCours &= TypeOptionsFiltreCours(~FiltreDe(AMembre));
}

// Lists the tree's nodes from the options and rebuilds FSens beside them, index for index;
// CocherNoeud relies on that list, so this must run first and again whenever the kind changes.
// Parents come before their children. For teachers, "TD" is node 4 and its "Nom" node 6, with
// Parent 4 and FSens[6] holding the TD content and impAffLibelle.
std::vector<TNoeudChoixIcal> TModeleExportICALAuto::ArbreContenu() {
    std::vector<TNoeudChoixIcal> noeuds;
    FSens.clear();
    TRenduCoursOV& rendu = RenduEdite();
    for (const TEntreeArbre& e : EntreesArbre()) {
        // A kind's own genre of groups is not offered for groups.
        if (e.Contenu == impContenuRegroupement && FGenre == I::GroupeImp) continue;
        const int titre = int(noeuds.size());
        noeuds.push_back({-1, false, TitreDe(e, FGenre), rendu.Piece(e.Contenu).Actif});
        // The member -1 marks a title, which switches the whole piece on or off instead of a bit
        // of its set.
        FSens.push_back({e.Contenu, -1});
        // Null for a content without a set; its sub-entries, if it has some, are then shown
        // unticked.
        const TypeEnsembleRendu* ensemble = rendu.Ensemble(e.Contenu);
        for (const auto& [membre, libelle] : e.Sous) {
            // The memo's two sub-entries exclude each other (first line or all lines), so they
            // alone are radio buttons.
            noeuds.push_back({titre, e.Contenu == impContenuMemoLigne, QString::fromUtf16(libelle),
                              ensemble && Contient(*ensemble, uint8_t(membre))});
            FSens.push_back({e.Contenu, membre});
        }
    }
    return noeuds;
}

void TModeleExportICALAuto::CocherNoeud(int AIndice, bool AValeur) {
    // An index outside the last list built is ignored, as is any call made before ArbreContenu has
    // filled FSens.
    if (AIndice < 0 || AIndice >= int(FSens.size())) return;
    const TSensNoeud& s = FSens[size_t(AIndice)];
    TRenduCoursOV& rendu = RenduEdite();
    if (s.Membre < 0) {
        rendu.Piece(s.Contenu).Actif = AValeur;
        return;
    }
    if (TypeEnsembleRendu* ensemble = rendu.Ensemble(s.Contenu)) {
        if (AValeur)
            *ensemble |= Membre(uint8_t(s.Membre));
        else
            *ensemble &= TypeEnsembleRendu(~Membre(uint8_t(s.Membre)));
    }
}

// Sends the parameters first, then writes the content options to the file. The answer speaks of
// the file alone: false means that it could not be written, though the parameters may already have
// been sent.
bool TModeleExportICALAuto::Enregistrer() {
    // Set on each save, whatever extension was loaded, because the service receives it with the
    // other parameters.
    FParametres.Extension = u".ics"_qs;
    if (EnvoyerParametres) EnvoyerParametres(FGenre, FParametres);
    // A fresh node replaces the kind's former one whole, so no old property lingers. The other
    // kinds' nodes stay in FArbre and are written with it.
    auto sous = std::make_unique<TProprietes>();
    FOptions.EcrireProps(*sous);
    sous->Affecter(u"TitreEvenement"_qs, FTitreEvenement);
    FArbre->Affecter(CleExportAutoIcal(FGenre), std::move(sous));
    if (EnregistrerParametresExportIcal(*FArbre, FFichier)) return true;
    MessageSimple(true, u"Impossible d'enregistrer le fichier "_qs + FFichier, QString(), MS_Erreur,
                  MS_BoutonsOK);
    return false;
}

void TModeleExportICALAuto::ExecuterTest() {
    // Tester receives the kind and not the values on screen, so these are saved first; if the file
    // fails, its message is enough and no test is run.
    if (!Enregistrer()) return;
    const QString titre = LoadResString(ExportIcalAutomatique_RS_Titre);
    QString echec;
    try {
        // An empty string means success, a filled one is the reason shown. With no Tester set, the
        // text says why instead of reporting a success.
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
    SetCaption(LoadResString(FicheExportICALAuto_RS_Titre));
    SetClientWidth(780);
    SetClientHeight(609);
    QWidget* client = Client();
    auto* labelType = new QLabel(u"Type de données à exporter : "_qs, client);
    labelType->setGeometry(10, 8, 180, 22);
    CBTypeDonnees = new TKXbsSkinComboBox(client);
    CBTypeDonnees->setGeometry(195, 8, 160, 22);
    // The kind travels as the item's data, so labels and order can change without touching the
    // code that reads the choice back.
    for (const auto& g : FModele.Genres()) CBTypeDonnees->addItem(g.Libelle, int(g.Genre));
    // This box, the frequency controls and the folder field are not created here: they exist once
    // TFicheExportAutoCommune is constructed, and are only placed and captioned. Those made with
    // new below belong to their Qt parent, which deletes them.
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
    auto* filtre = new TKXSkinGroupBox(contenu);
    filtre->SetCaption(u" Cours à imprimer "_qs);
    filtre->setGeometry(380, 8, 365, 250);
    const auto boite = [&](QWidget* AParent, const QString& ATexte, int AX, int AY) {
        auto* b = new TKXSkinCheckBox(AParent);
        b->setGeometry(AX, AY, 340, 20);
        b->SetCaption(ATexte);
        return b;
    };
    auto* pourPromotion = new QLabel(u"Pour une promotion"_qs, filtre);
    pourPromotion->setGeometry(10, 22, 300, 18);
    // Pairs a filter member with its box. The click handlers and Remplir both walk this list, so a
    // further filter needs only its pair, added before the handlers are set.
    BoxesFiltre = {{impAvecClassePourClasse, boite(filtre, u"Cours de la promotion"_qs, 20, 42)},
                   {impAvecPartiePourClasse, boite(filtre, u"Cours des TD"_qs, 20, 64)},
                   {impAvecOptionPourClasse, boite(filtre, u"Cours des options"_qs, 20, 86)}};
    auto* pourTD = new QLabel(u"Pour un TD"_qs, filtre);
    pourTD->setGeometry(10, 112, 300, 18);
    BoxesFiltre.push_back(
        {impAvecPartiePourPartie, boite(filtre, u"Cours des TD et options lié(e)s"_qs, 20, 132)});
    BoxesFiltre.push_back({impAvecClassePourPartie, boite(filtre, u"Cours de la promotion"_qs, 20, 154)});
    // Kept out of BoxesFiltre although it edits the same mask, so it has its own handler and its
    // own line in Remplir.
    CBCoursAnnules = boite(filtre, u"Cours annules"_qs, 10, 184);
    CBIgnorerCalendrierVide = boite(
        contenu, u"Ne pas générer de fichier au format iCal si l'emploi du temps est vide"_qs, 380, 266);
    // Widens the 340 that boite gives to 370, for this longer text.
    CBIgnorerCalendrierVide->setGeometry(380, 266, 370, 20);
    RBFuseau = new TKXSkinRadioButton(contenu);
    RBFuseau->setGeometry(380, 296, 370, 20);
    RBFuseau->SetCaption(u"Utiliser le fuseau horaire des paramètres du système"_qs);
    RBSansFuseau = new TKXSkinRadioButton(contenu);
    RBSansFuseau->setGeometry(380, 318, 370, 20);
    RBSansFuseau->SetCaption(u"Ne pas se référer au fuseau horaire"_qs);

    BtnTester = new TKXbsSkinButton(client);
    BtnTester->SetCaption(u"Tester"_qs);
    BtnTester->setGeometry(510, 575, 80, 26);
    BtnValider->setGeometry(600, 575, 80, 26);
    BtnFermer->setGeometry(690, 575, 80, 26);
    BtnFermer->SetCaption(u"Fermer"_qs);

    // The controls write into the model; the kind's change saves the former kind first.
    QObject::connect(CBTypeDonnees, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // Connected after the items were added, since adding the first one already selects it.
        // During Remplir the selection is the form's own and must not start another fill; -1 means
        // that nothing is selected.
        if (FRemplissage || AIndex < 0) return;
        FModele.ChoisirGenre(I(CBTypeDonnees->itemData(AIndex).toInt()));
        Remplir();
    });
    CBNomFichierUID->OnClick = [this](QObject*) {
        if (!FRemplissage) FModele.SetNomFichierAvecUID(CBNomFichierUID->Checked());
        AppliquerActivation();
    };
    CBNomFichierCle->OnClick = [this](QObject*) {
        if (!FRemplissage) FModele.SetNomFichierAvecCleUnique(CBNomFichierCle->Checked());
        AppliquerActivation();
    };
    for (auto& [membre, b] : BoxesFiltre) {
        // Copied into plain variables because the handler outlives the loop and must hold the box
        // and member themselves, not references to the loop's names.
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
    for (TKXSkinRadioButton* r : {RBFuseau, RBSansFuseau})
        r->OnClick = [this](QObject*) {
            // Both buttons share this handler, which reads one of them: the state is right
            // whichever was clicked.
            if (!FRemplissage) FModele.Options().FGestionFuseauHoraire = RBFuseau->Checked();
        };
    for (TKXSkinRadioButton* r : {RBLibelles, RBDetails})
        r->OnClick = [this](QObject*) {
            if (FRemplissage) return;
            // Set before the tree is refilled, so that the nodes are listed under the new choice
            // and not the former one.
            FModele.SetTitreEvenement(RBLibelles->Checked());
            RemplirArbre();
        };
    Arbre->OnMouseUp = [this](QMouseEvent*) {
        // One click can change several nodes (linked boxes, radio buttons), so the whole tree is
        // read back. This call also renews FSens, which must match the indices used just below. A
        // node ticked but not valid is stored as unticked.
        const std::vector<TNoeudChoixIcal> noeuds = FModele.ArbreContenu();
        for (int i = 0; i < int(noeuds.size()); ++i)
            FModele.CocherNoeud(i, Arbre->EstCoche(i) && Arbre->EstValide(i));
    };
    BtnValider->OnClick = [this] {
        // The folder's text goes into the model before the save. The form closes only if the file
        // was written; otherwise it stays open with the entries intact.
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
    // Comes last: it needs the controls to exist and the handlers to be in place.
    Remplir();
}

void TFicheExportICALAuto::Remplir() {
    // Changing the list's selection fires its signal, which would come back here. The flag stays
    // up until the controls agree with the model.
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
    // Lowered only now: AppliquerActivation copies the box and frequency controls into the model,
    // and with controls not yet filled it would overwrite the loaded values.
    FRemplissage = false;
    RemplirArbre();
    AppliquerActivation();
}

// Rebuilds the tree in the order of ArbreContenu, passing the index i with the node so that Arbre
// and FSens speak of the same one. A parent precedes its children, so crees already holds it: at i
// = 6, "Nom" under "TD", six nodes exist and crees[4] is the title.
void TFicheExportICALAuto::RemplirArbre() {
    Arbre->ViderArbre();
    std::vector<TKXSkinDataNoeud*> crees;
    const std::vector<TNoeudChoixIcal> noeuds = FModele.ArbreContenu();
    for (int i = 0; i < int(noeuds.size()); ++i) {
        const TNoeudChoixIcal& n = noeuds[size_t(i)];
        TKXSkinDataNoeud* pere = n.Parent >= 0 ? crees[size_t(n.Parent)] : nullptr;
        const TypeControlNoeud genre = n.Parent < 0 ? TypeControlNoeud::cCaseCocher
                                       : n.Radio    ? TypeControlNoeud::cRadioBouton
                                                    : TypeControlNoeud::cCaseCocherLier;
        crees.push_back(Arbre->AjouterNoeud(pere, genre, n.Coche, n.Libelle, i));
    }
    Arbre->ToutDeployer();
}

void TFicheExportICALAuto::AppliquerActivation() {
    // Outside a fill, the controls are copied to the model before the enabled states are read from
    // it; the other way round, the display would lag one click behind.
    if (!FRemplissage) {
        FModele.SetActif(CheckBoxActiver->Checked());
        FModele.SetFrequence(FrequenceChoisie());
        FModele.SetIntervalle(IntervalleChoisi());
    }
    const bool actif = FModele.FrequencesActives();
    for (QWidget* w : std::initializer_list<QWidget*>{RadioHeureFixe, RadioIntervalleHeures, CBNomFichierUID,
                                                      CBNomFichierCle})
        w->setEnabled(actif);
    // The hour and the interval depend on the chosen frequency as well as on the activation,
    // unlike the controls above.
    PanelHeureExport->setEnabled(FModele.HeureActive());
    CBFrequence->setEnabled(FModele.IntervalleActif());
    // The rule may have ticked the key box back.
    CBNomFichierCle->SetCheckedSansClic(FModele.Parametres().NomFichierAvecCleUnique);
}

void AfficherExportICALAuto() {
    const TContexteAdministration& c = ContexteAdministration();
    TNetBase* base = c.Base ? c.Base() : nullptr;
    auto* xi = base ? dynamic_cast<TBaseXiOV*>(base->BaseXi()) : nullptr;
    TParametresTaches* bloc = xi ? xi->Objet<TParametresTaches>() : nullptr;
    // Without an open base of the expected type, or without its task parameters, no form is shown.
    if (!bloc) return;
    const auto* configuration = xi->Objet<TParametresConfiguration>();
    // The functions given to the model hold bloc and base as bare pointers, so the base must stay
    // open until ShowModal returns. Without a configuration object, students are not offered.
    TModeleExportICALAuto modele([bloc](I AGenre) { return bloc->GetExportAutoICAL(AGenre); },
                                 NomFichierExportAutoIcal(base->GetCheminFichier(), false),
                                 configuration && configuration->GestionParEleves());
    // Taken once, at the opening, and copied into the sending function: the saves of this dialog
    // are made for the same caller. Without a provider the caller is number 0 with
    // AutoriseConsult.
    const TypeAppelant appelant = c.Appelant ? c.Appelant() : TypeAppelant(0, AutoriseConsult);
    modele.EnvoyerParametres = [base, appelant](I AGenre, const TParametresExportAutoICAL& p) {
        // A refusal of the service leaves the base as it was; the settings file is written anyway.
        AppelerServiceBaseServie<IServiceParametresTaches>(base, appelant, [&](IServiceParametresTaches& S) {
            S.ModifierParametresExportICAL(AGenre, p.Repertoire, p.NomFichier, p.Extension, p.Actif,
                                           p.Frequence, p.Heure, p.Intervalle, p.NomFichierAvecUID,
                                           p.NomFichierAvecCleUnique);
        });
    };
    // Follows the convention of ExecuterTest: what is returned is the reason for a failure. With
    // no print definition, or one of another type, the answer is the "not available" text.
    modele.Tester = [](I AGenre) {
        if (const Ref<IDefinitionImpression> d = DefinitionImpression())
            if (auto* definitions = dynamic_cast<TDefinitionImpression*>(d.get()))
                return definitions->ExporterICALForce(AGenre);
        return Format(LoadResString(DefinitionImpression_RS_NonDisponible), {u"Export iCal"_qs});
    };
    // Declared after modele, hence destroyed before it: the form works on the model throughout its
    // life.
    TFicheExportICALAuto fiche(modele, QApplication::activeWindow());
    fiche.ShowModal();
}

}  // namespace orv
