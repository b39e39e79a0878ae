/*
 * Shows a list of profiles beside a frame of server settings and keeps both in step with Modele.
 * FRang ties the frame to one profile: changing row, renaming or creating first writes the frame
 * back into Modele, then Afficher rebuilds list and frame from it. FRemplissage silences the
 * list's signals during that rebuild. GererProfilsMessagerie fills the dialog, runs it modally and
 * has Modele send the changes only after an OK.
 */
#include "messaging/forms/FicheGestionProfilsMessagerie.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QStandardItemModel>

#include "foundation/runtime/MessageSimple.h"
#include "messaging/forms/FicheParametresInternet.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/skin/GestionSkin.h"

using namespace Qt::StringLiterals;

namespace orv {

// --- the dialog

namespace {

// T needs a constructor taking the parent, which then owns the control. The height is fixed at 21,
// so the list and the buttons are resized after their creation.
template <class T>
T* ChampProfil(QWidget* AParent, const char* ANom, int AX, int AY, int ALargeur) {
    auto* e = new T(AParent);
    e->setObjectName(QString::fromLatin1(ANom));
    e->setGeometry(AX, AY, ALargeur, 21);
    return e;
}

void LibelleProfil(QWidget* AParent, const TResourceString& ATexte, int AX, int AY) {
    (new QLabel(LoadResString(ATexte), AParent))->setGeometry(AX, AY + 2, 230, 17);
}

}  // namespace

TFicheGestionProfilsMessagerie::TFicheGestionProfilsMessagerie(QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner) {
    setObjectName(u"FicheGestionProfilsMessagerie"_s);
    SetCaption(LoadResString(ProfilsMessagerie_RS_Titre));
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetClientWidth(720);
    SetClientHeight(300);
    QWidget* client = Client();
    ListeProfils = ChampProfil<TKXbsSkinListView>(client, "ListeProfils", 4, 4, 220);
    ListeProfils->resize(220, 256);
    FLignes = new QStandardItemModel(this);
    FLignes->setHorizontalHeaderLabels({LoadResString(ProfilsMessagerie_RS_Nom)});
    // setModel gives the view a new selection model, so the connection to selectionModel() below
    // has to come after it.
    ListeProfils->setModel(FLignes);
    QObject::connect(FLignes, &QStandardItemModel::itemChanged, this, [this](QStandardItem* AItem) {
        if (!FRemplissage) EditerNom(AItem->row(), AItem->text());
    });
    QObject::connect(ListeProfils->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex& AIndex) {
                         if (!FRemplissage) Selectionner(AIndex.isValid() ? AIndex.row() : -1);
                     });
    auto* suppression = new QShortcut(QKeySequence::Delete, ListeProfils);
    QObject::connect(suppression, &QShortcut::activated, this, [this] { SupprimerSelection(); });

    LabelSelection = new QLabel(LoadResString(ProfilsMessagerie_RS_Selectionner), client);
    LabelSelection->setObjectName(u"LabelSelection"_s);
    LabelSelection->setGeometry(236, 120, 470, 20);
    LabelSelection->setAlignment(Qt::AlignCenter);
    PanelServeur = new QWidget(client);
    PanelServeur->setObjectName(u"PanelServeur"_s);
    PanelServeur->setGeometry(230, 4, 486, 256);
    QWidget* g = PanelServeur;
    constexpr int cX = 252, cL = 226;
    LibelleProfil(g, ParametresMessagerie_RS_Smtp, 4, 4);
    EditSmtp = ChampProfil<TKXbsSkinEdit>(g, "EditSmtp", cX, 4, cL);
    LibelleProfil(g, ParametresMessagerie_RS_Port, 4, 28);
    EditPortSmtp = ChampProfil<TKXbsSkinEdit>(g, "EditPortSmtp", cX, 28, 60);
    PreparerChampPort(EditPortSmtp);
    LibelleProfil(g, ParametresMessagerie_RS_Delai, 4, 52);
    RegletteTimeout = ChampProfil<TKXbsSkinSlider>(g, "RegletteTimeout", cX, 54, 160);
    RegletteTimeout->setOrientation(Qt::Horizontal);
    // The slider holds any value it is given within these bounds, and LireServeur reads it back
    // from there, not from the profile.
    RegletteTimeout->setRange(10, 60);
    CheckBoxRequiertAuthentification =
        ChampProfil<TKXSkinCheckBox>(g, "CheckBoxRequiertAuthentification", 4, 78, 470);
    CheckBoxRequiertAuthentification->SetCaption(LoadResString(ParametresMessagerie_RS_Authentification));
    LibelleProfil(g, ParametresMessagerie_RS_Compte, 20, 102);
    EditNomCompteSMTP = ChampProfil<TKXbsSkinEdit>(g, "EditNomCompteSMTP", cX, 102, cL);
    LibelleProfil(g, ParametresMessagerie_RS_MotDePasse, 20, 126);
    EditMotDePasseSMTP = ChampProfil<TKXbsSkinPasswordEdit>(g, "EditMotDePasseSMTP", cX, 126, cL);
    rbTLSImplicite = ChampProfil<TKXSkinRadioButton>(g, "rbTLSImplicite", 4, 156, 470);
    rbTLSImplicite->SetCaption(LoadResString(ParametresMessagerie_RS_TlsImplicite));
    rbTLSExplicite = ChampProfil<TKXSkinRadioButton>(g, "rbTLSExplicite", 4, 176, 470);
    rbTLSExplicite->SetCaption(LoadResString(ParametresMessagerie_RS_TlsExplicite));
    rbIgnorerStartTls = ChampProfil<TKXSkinRadioButton>(g, "rbIgnorerStartTls", 4, 196, 470);
    rbIgnorerStartTls->SetCaption(LoadResString(ParametresMessagerie_RS_NonChiffre));
    PanelServeur->hide();

    BtnAnnuler = ChampProfil<TKXbsSkinButton>(client, "BtnAnnuler", 556, 268, 78);
    BtnAnnuler->resize(78, 26);
    BtnAnnuler->SetCaption(LoadResString(ParametresInternet_RS_Annuler));
    // Cancelling needs no handler, only a modal result. BtnValider has one instead, because saving
    // the frame can fail and must then keep the dialog open.
    BtnAnnuler->ModalResult = mrCancel;
    BtnAnnuler->Cancel = true;
    BtnValider = ChampProfil<TKXbsSkinButton>(client, "BtnValider", 638, 268, 78);
    BtnValider->resize(78, 26);
    BtnValider->SetCaption(LoadResString(ParametresInternet_RS_Valider));
    BtnValider->OnClick = [this] { BtnValiderClick(); };
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
}

void TFicheGestionProfilsMessagerie::ChargerProfils(const TArrayProfilMessagerie& AProfils) {
    Modele.ChargerProfils(AProfils);
    Afficher(-1);
}

void TFicheGestionProfilsMessagerie::Afficher(int ARang) {
    // Removing rows and moving the current index fire the list's signals. Without this flag they
    // would call Selectionner in mid-rebuild, which would save half-filled fields into the profile
    // at FRang and start Afficher again. It must be lowered on the way out, or the list would stop
    // reacting.
    FRemplissage = true;
    FLignes->removeRows(0, FLignes->rowCount());
    for (const TypeAffProfilMessagerie& p : Modele.Profils())
        FLignes->appendRow(new QStandardItem(p.Profil.Nom));
    // The creation row: typing a name there creates the profile.
    FLignes->appendRow(new QStandardItem(LoadResString(ProfilsMessagerie_RS_Nouveau)));
    FRang = ARang;
    // With three profiles, ranks 0 to 2 fill the frame, while -1 and 3, the creation row, show the
    // prompt in its place.
    const bool choisi = ARang >= 0 && ARang < int(Modele.Profils().size());
    if (choisi) {
        ListeProfils->setCurrentIndex(FLignes->index(ARang, 0));
        TModeleParametresInternet m(Modele.Profils()[size_t(ARang)].Profil.Parametres);
        EditSmtp->setText(m.Parametres.NomServeur);
        EditPortSmtp->setText(m.Port);
        RegletteTimeout->setValue(m.Reglette);
        CheckBoxRequiertAuthentification->SetCheckedSansClic(m.Parametres.AvecAuthentification);
        EditNomCompteSMTP->setText(m.Parametres.Identifiant);
        EditMotDePasseSMTP->setText(m.Parametres.MotDePasse);
        using C = TModeleParametresInternet::Chiffrement;
        rbTLSImplicite->SetCheckedSansClic(m.Tls == C::Implicite);
        rbTLSExplicite->SetCheckedSansClic(m.Tls == C::Explicite);
        rbIgnorerStartTls->SetCheckedSansClic(m.Tls == C::NonChiffre);
    } else {
        ListeProfils->setCurrentIndex({});
    }
    PanelServeur->setVisible(choisi);
    LabelSelection->setVisible(!choisi);
    FRemplissage = false;
}

TypeParametresSmtp TFicheGestionProfilsMessagerie::LireServeur() const {
    // Starting from the stored settings keeps those that have no field in this frame. FRang must
    // be a valid rank here, which EnregistrerProfilCourant checks before calling.
    TModeleParametresInternet m(Modele.Profils()[size_t(FRang)].Profil.Parametres);
    m.Parametres.NomServeur = EditSmtp->text();
    // A blank port is read as 25; other text goes on unchanged, and Lire raises EConvertError when
    // it cannot convert it.
    m.Port = EditPortSmtp->text().trimmed().isEmpty() ? u"25"_s : EditPortSmtp->text();
    m.Reglette = RegletteTimeout->value();
    m.Parametres.AvecAuthentification = CheckBoxRequiertAuthentification->Checked();
    m.Parametres.Identifiant = EditNomCompteSMTP->text();
    m.Parametres.MotDePasse = EditMotDePasseSMTP->text();
    using C = TModeleParametresInternet::Chiffrement;
    m.Tls = rbTLSImplicite->Checked()      ? C::Implicite
            : rbIgnorerStartTls->Checked() ? C::NonChiffre
                                           : C::Explicite;
    return m.Lire();
}

bool TFicheGestionProfilsMessagerie::EnregistrerProfilCourant() {
    // Having no profile in the frame counts as success, so the dialog can be validated with
    // nothing selected.
    if (FRang < 0 || FRang >= int(Modele.Profils().size())) return true;
    try {
        // LireServeur runs before the model is touched, so a refused port leaves all the profile's
        // stored settings as they were, not just the port.
        Modele.EnregistrerParametres(FRang, LireServeur());
        return true;
    } catch (const EConvertError& e) {
        // A port the settings cannot hold keeps the profile's own, and is said.
        EditPortSmtp->setFocus();
        MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
        return false;
    }
}

void TFicheGestionProfilsMessagerie::Selectionner(int ALigne) {
    // The result is not used: the row changes even after a refused port, and the profile being
    // left then keeps its stored settings.
    EnregistrerProfilCourant();
    Afficher(ALigne < int(Modele.Profils().size()) ? ALigne : -1);
}

void TFicheGestionProfilsMessagerie::EditerNom(int ALigne, const QString& ANom) {
    // The frame is saved first because Afficher reloads its fields from Modele, which would drop
    // what was typed there.
    EnregistrerProfilCourant();
    QString message;
    int rang = ALigne;
    // With three profiles, an edit of row 3 creates one and the rank returned by Creer is shown
    // next. An edit of row 1 renames that profile and shows it; if the name is refused, the
    // profile already in the frame stays, and Afficher puts the old name back in the list.
    if (ALigne >= int(Modele.Profils().size()))
        rang = Modele.Creer(ANom, message);
    else if (!Modele.Renommer(rang, ANom, message))
        rang = FRang;
    if (!message.isEmpty()) MessageSimple(true, message, QString(), MS_Erreur, MS_BoutonsOK);
    Afficher(rang);
}

void TFicheGestionProfilsMessagerie::SupprimerSelection() {
    if (FRang < 0) return;
    Modele.Supprimer(FRang);
    // The frame is not saved, since its profile is gone. Going back to -1 matters: the old rank
    // could now belong to the next profile, which would receive the deleted one's fields.
    Afficher(-1);
}

void TFicheGestionProfilsMessagerie::BtnValiderClick() {
    // The dialog stays open on a wrong port, so that the text typed is not lost.
    if (!EnregistrerProfilCourant()) return;
    done(mrOk);
}

void GererProfilsMessagerie() {
    const Ref<IServiceProfilsMessagerie> service = ServiceProfilsMessagerie();
    if (!service) return;
    try {
        TFicheGestionProfilsMessagerie fiche(QApplication::activeWindow());
        fiche.ChargerProfils(service->RecupererListe());
        if (fiche.ShowModal() != mrOk) return;
        // The dialog is closed but still alive, so its Modele can be used. Valider gives the
        // failures as one text, empty when there are none.
        const QString echecs = fiche.Modele.Valider(*service);
        if (!echecs.isEmpty()) MessageSimple(true, echecs, QString(), MS_Erreur, MS_BoutonsOK);
    } catch (const Exception& e) {
        // The list could not be read from the controller: said, nothing changed.
        MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
    }
}

}  // namespace orv
