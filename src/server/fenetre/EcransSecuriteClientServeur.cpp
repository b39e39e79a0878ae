/*
 * Builds two screens for the client/server security: one edits the level, the address ranges and
 * the filters, the other shows connected addresses and saturations. Each screen owns a model that
 * holds the data, and the lists store no text: their drawing callbacks ask the model for each
 * cell. On the settings screen a user action changes the model, then Actualiser rewrites every
 * control from it, with a flag that stops those writes from coming back as user actions. The
 * monitoring screen only reads, and reloads its model on request. Both detach their lists' event
 * objects on destruction, because the child lists outlive the members.
 */
#include "server/fenetre/EcransSecuriteClientServeur.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/MessageSimple.h"
#include "server/fenetre/EtiquetteNommee.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"

namespace orv {

namespace {

constexpr int cLargeurColonneAdresse = 110;
constexpr int cLongueurAdresseSecurite = 15;  // "255.255.255.255"
constexpr int cLignesVisiblesMinimum = 2;     // ranges a list shows without scrolling

// Shared by both screens: a pointer given by the caller wins, and null selects the registered
// extension. The result is a bare pointer, so a caller that supplies its own object must keep it
// alive as long as the screen's model uses it.
IAdminParametresSecuriteClientServeur* ParametresEnregistres(
    IAdminParametresSecuriteClientServeur* AParametres) {
    if (AParametres) return AParametres;
    // The registry keeps its reference for the program's life.
    return ExtensionEnregistree<IAdminParametresSecuriteClientServeur>().get();
}

// The painter keeps the bold font on return; nothing here puts the former one back.
void TitreEnGras(QPainter& APainter) {
    QFont police = APainter.font();
    police.setBold(true);
    APainter.setFont(police);
}

}  // namespace

// A list's events: the deletion of its selected row.
class TFicheParametreSecuriteClientServeur::TEvenements : public TEvenementsListe {
public:
    TEvenements(TFicheParametreSecuriteClientServeur& AFiche, TypeListeSecurite AListe)
        : FFiche(AFiche), FListe(AListe) {}
    void SurSuppression() override {
        TTarquoStringList* l = FFiche.Listes[size_t(FListe)]->Liste();
        // The row must be read before the selection is cleared. Grid rows count the two fixed ones
        // (titles and new row), model ranks do not: selected row 2 is rank 0, row 5 is rank 3.
        const int rang = int(l->GetLigneSelectionnee(1)) - l->FixedRows();
        l->ViderSelection();
        FFiche.Modele().SupprimerLigne(FListe, rang);
        FFiche.Actualiser();
    }
    // A range is one pass over its two cells.
    std::optional<bool> SurTerminerCreation() override { return false; }
    // The range typed shows at once: while a cell was being typed its rows could not change.
    void SurTerminerEdition() override { FFiche.Actualiser(); }

private:
    // A plain reference to the screen that owns this object through FEvenements, so it stays valid
    // for the object's whole life.
    TFicheParametreSecuriteClientServeur& FFiche;
    TypeListeSecurite FListe;
};

TFicheParametreSecuriteClientServeur::TFicheParametreSecuriteClientServeur(
    QWidget* AOwner, IAdminParametresSecuriteClientServeur* AParametres)
    : TKXFrame(AOwner) {
    setObjectName(QStringLiteral("FicheParametreSecuriteClientServeur"));
    // The model reads the settings before any control listens: filling writes nothing back.
    FModele = std::make_unique<TModeleParametreSecuriteClientServeur>(ParametresEnregistres(AParametres));
    // Created before any list, since CreerListe hands the matching pointer to the grid. The index
    // is the TypeListeSecurite value, here as in Listes, so the enumeration must stay numbered
    // from 0 without gaps.
    for (size_t i = 0; i < FEvenements.size(); ++i)
        FEvenements[i] = std::make_unique<TEvenements>(*this, TypeListeSecurite(i));

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    PanelTitre = new TKXSkinPanelTitre(this);
    PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
    PanelTitre->SetCaption(u' ' + LoadResString(SecuriteCS_RS_Titre));
    PanelTitre->SetIdentifiantAide(QStringLiteral("MFicheParametresSecurite"));
    racine->addWidget(PanelTitre);
    FContenu = new QWidget(this);
    // Opaque: the window's panel writes its caption under the screens.
    FContenu->setAutoFillBackground(true);
    racine->addWidget(FContenu, 1);
    auto* colonnes = new QHBoxLayout(FContenu);
    colonnes->setContentsMargins(6, 4, 6, 6);

    // The level, its captions and its description.
    GroupBoxNiveauSecurite = new TKXSkinGroupBox(FContenu);
    GroupBoxNiveauSecurite->setObjectName(QStringLiteral("GroupBoxNiveauSecurite"));
    GroupBoxNiveauSecurite->SetCaption(LoadResString(SecuriteCS_RS_Controle) + u' ');
    auto* niveau = new QVBoxLayout(GroupBoxNiveauSecurite);
    niveau->setContentsMargins(8, 20, 8, 8);
    auto* curseur = new QHBoxLayout;
    TrackBarNiveauSecurite = new TKXbsSkinSlider(GroupBoxNiveauSecurite);
    TrackBarNiveauSecurite->setObjectName(QStringLiteral("TrackBarNiveauSecurite"));
    TrackBarNiveauSecurite->setOrientation(Qt::Vertical);
    // The levels run from 1 to 4, and Actualiser finds the caption of level n at TextesNiveaux[n -
    // 1]. Changing this range means changing the captions and that loop too.
    TrackBarNiveauSecurite->setRange(1, 4);
    TrackBarNiveauSecurite->setInvertedAppearance(false);
    TrackBarNiveauSecurite->setTickPosition(QSlider::TicksRight);
    TrackBarNiveauSecurite->setFixedHeight(110);
    curseur->addWidget(TrackBarNiveauSecurite);
    auto* legendes = new QVBoxLayout;
    const char* nomsNiveaux[] = {"TarquoPanelTexteNiveauEleve", "TarquoPanelTexteNiveauMoyen",
                                 "TarquoPanelTexteNiveauFaible", "TarquoPanelTexteNiveauDesactive"};
    const TResourceString* textes[] = {&SecuriteCS_RS_Eleve, &SecuriteCS_RS_Moyen, &SecuriteCS_RS_Faible,
                                       &SecuriteCS_RS_Desactive};
    // Captions are created from top to bottom but stored by level: i = 0 is "Eleve", stored at
    // index 3 for level 4, and i = 3 is "Desactive", stored at index 0 for level 1. A vertical
    // QSlider has its maximum at the top, so each caption follows the slider's direction.
    for (int i = 0; i < 4; ++i) {
        // Highest on top, as the slider runs.
        TextesNiveaux[size_t(3 - i)] =
            EtiquetteNommee(GroupBoxNiveauSecurite, nomsNiveaux[i], LoadResString(*textes[i]));
        legendes->addWidget(TextesNiveaux[size_t(3 - i)]);
    }
    curseur->addLayout(legendes);
    curseur->addStretch();
    niveau->addLayout(curseur);
    LabelTitreTexteNiveauSecurite = EtiquetteNommee(GroupBoxNiveauSecurite, "LabelTitreTexteNiveauSecurite");
    LabelProtectionDesIdentifiants =
        EtiquetteNommee(GroupBoxNiveauSecurite, "LabelProtectionDesIdentifiants");
    LabeljournalisationSaturation = EtiquetteNommee(GroupBoxNiveauSecurite, "LabeljournalisationSaturation");
    LabelLimitationDuNombreDeTentative =
        EtiquetteNommee(GroupBoxNiveauSecurite, "LabelLimitationDuNombreDeTentative");
    for (QLabel* l : {LabelTitreTexteNiveauSecurite, LabelProtectionDesIdentifiants,
                      LabeljournalisationSaturation, LabelLimitationDuNombreDeTentative}) {
        l->setWordWrap(true);
        niveau->addWidget(l);
    }
    niveau->addStretch();
    colonnes->addWidget(GroupBoxNiveauSecurite, 1);

    auto* adresses = new QGridLayout;
    // The controlled addresses and how they are managed.
    GroupBoxAddressesControlees = new TKXSkinGroupBox(FContenu);
    GroupBoxAddressesControlees->setObjectName(QStringLiteral("GroupBoxAddressesControlees"));
    GroupBoxAddressesControlees->SetCaption(LoadResString(SecuriteCS_RS_Controlees) + u' ');
    auto* controlees = new QVBoxLayout(GroupBoxAddressesControlees);
    controlees->setContentsMargins(8, 20, 8, 8);
    RadioButtonadresseautorisation = new TKXSkinRadioButton(GroupBoxAddressesControlees);
    RadioButtonadresseautorisation->setObjectName(QStringLiteral("RadioButtonadresseautorisation"));
    RadioButtonadresseautorisation->SetCaption(LoadResString(SecuriteCS_RS_ParAutorisation));
    RadioButtonadresseinterdiction = new TKXSkinRadioButton(GroupBoxAddressesControlees);
    RadioButtonadresseinterdiction->setObjectName(QStringLiteral("RadioButtonadresseinterdiction"));
    RadioButtonadresseinterdiction->SetCaption(LoadResString(SecuriteCS_RS_ParInterdiction));
    controlees->addWidget(RadioButtonadresseautorisation);
    controlees->addWidget(RadioButtonadresseinterdiction);
    controlees->addWidget(CreerListe(GroupBoxAddressesControlees, TypeListeSecurite::Controlees,
                                     "TarquoStringListAdresseInterditeCLient"),
                          1);
    adresses->addWidget(GroupBoxAddressesControlees, 0, 0);

    GroupBoxPrivilegiees = new TKXSkinGroupBox(FContenu);
    GroupBoxPrivilegiees->setObjectName(QStringLiteral("GroupBoxPrivilegiees"));
    GroupBoxPrivilegiees->SetCaption(LoadResString(SecuriteCS_RS_Privilegiees) + u' ');
    auto* privilegiees = new QVBoxLayout(GroupBoxPrivilegiees);
    privilegiees->setContentsMargins(8, 20, 8, 8);
    privilegiees->addWidget(CreerListe(GroupBoxPrivilegiees, TypeListeSecurite::Privilegiees,
                                       "TarquoStringListAdressesPrivilegieesClient"),
                            1);
    adresses->addWidget(GroupBoxPrivilegiees, 0, 1);

    // Creates a filter's check box and stores it in CheckBoxes under the filter's own number.
    // Actualiser goes through all cNombreFiltresSecurite entries without a null test, so a new
    // filter must be created through this helper before the first refresh. The click handler
    // captures by value, because it lives on after the helper and its parameters are gone.
    const auto coche = [this](QWidget* AParent, QLayout* ADisposition, TypeFiltreSecurite AFiltre,
                              const char* ANom, const QString& ACaption) {
        auto* c = new TKXSkinCheckBox(AParent);
        c->setObjectName(QString::fromLatin1(ANom));
        c->SetCaption(ACaption);
        c->OnClick = [this, c, AFiltre](QObject*) {
            // SetChecked in Actualiser may reach this handler; without the test a refresh would
            // write to the model and start another refresh from inside itself.
            if (FEnActualisation) return;
            FModele->SetFiltre(AFiltre, c->Checked());
            Actualiser();
        };
        CheckBoxes[size_t(AFiltre)] = c;
        ADisposition->addWidget(c);
    };
    // The application filters of the .net and web-service addresses.
    GroupBoxadresseorvelanenet = new TKXSkinCheckBoxGroupBox(FContenu);
    GroupBoxadresseorvelanenet->setObjectName(QStringLiteral("GroupBoxadresseorvelanenet"));
    GroupBoxadresseorvelanenet->SetCaption(LoadResString(SecuriteCS_RS_Filtrage) + u' ');
    // The refresh after the model change is what enables or greys the filter check boxes and the
    // three filter lists, all of which follow FiltrageActif.
    GroupBoxadresseorvelanenet->SetOnCBClick([this](QObject*) {
        if (FEnActualisation) return;
        FModele->SetGroupeNet(GroupBoxadresseorvelanenet->CBChecked());
        Actualiser();
    });
    auto* net = new QGridLayout(GroupBoxadresseorvelanenet);
    net->setContentsMargins(8, 20, 8, 8);
    net->addWidget(
        EtiquetteNommee(GroupBoxadresseorvelanenet, "LabelNet", LoadResString(SecuriteCS_RS_NetDepuis)), 0,
        0);
    net->addWidget(EtiquetteNommee(GroupBoxadresseorvelanenet, "LabelServiceWeb",
                                   LoadResString(SecuriteCS_RS_ServiceWebDepuis)),
                   0, 1);
    net->addWidget(
        CreerListe(GroupBoxadresseorvelanenet, TypeListeSecurite::Net, "TarquoStringListSaisissezIPPosteNet"),
        1, 0);
    net->addWidget(CreerListe(GroupBoxadresseorvelanenet, TypeListeSecurite::ServiceWeb,
                              "TarquoStringListSaisissezIPPosteServiceweb"),
                   1, 1);
    net->setRowStretch(1, 1);
    auto* cocheNet = new QVBoxLayout;
    auto* cocheServiceWeb = new QVBoxLayout;
    net->addLayout(cocheNet, 2, 0);
    net->addLayout(cocheServiceWeb, 2, 1);
    coche(GroupBoxadresseorvelanenet, cocheNet, TypeFiltreSecurite::NetPourClient,
          "CheckBoxorvelaneNetInterdireClient", LoadResString(SecuriteCS_RS_InterdireClient));
    coche(GroupBoxadresseorvelanenet, cocheServiceWeb, TypeFiltreSecurite::ServiceWebPourClient,
          "CheckBoxServicewebInterdireClient", LoadResString(SecuriteCS_RS_InterdireClient));
    adresses->addWidget(GroupBoxadresseorvelanenet, 1, 0, 1, 2);

    // The server addresses' group stays hidden; its filters are still read and written.
    GroupBoxAdresseServeur = new TKXSkinCheckBoxGroupBox(FContenu);
    GroupBoxAdresseServeur->setObjectName(QStringLiteral("GroupBoxAdresseServeur"));
    GroupBoxAdresseServeur->SetCaption(LoadResString(SecuriteCS_RS_Filtrage) + u' ');
    auto* serveur = new QVBoxLayout(GroupBoxAdresseServeur);
    serveur->addWidget(
        EtiquetteNommee(GroupBoxAdresseServeur, "LabelServeur", LoadResString(SecuriteCS_RS_ServeurDepuis)));
    serveur->addWidget(CreerListe(GroupBoxAdresseServeur, TypeListeSecurite::Serveur,
                                  "TarquoStringListSaisissezIPPosteServeur"));
    coche(GroupBoxAdresseServeur, serveur, TypeFiltreSecurite::ServeurPourClient,
          "CheckBoxorvelaneNetPourServeurClient", QString());
    coche(GroupBoxAdresseServeur, serveur, TypeFiltreSecurite::ServeurPourServeurHttp,
          "CheckBoxorvelaneNetPourServeurServeurhttp", QString());
    coche(GroupBoxAdresseServeur, serveur, TypeFiltreSecurite::ServeurPourServiceWeb,
          "CheckBoxorvelaneNetPourServeurInterdireServiceweb", QString());
    // The group must exist even though it is not seen: Actualiser writes to its title box, its
    // three check boxes and its list. It is hidden explicitly because a child widget would
    // otherwise appear with its parent, and it is in no layout, so it takes no room.
    GroupBoxAdresseServeur->hide();
    adresses->setRowStretch(0, 1);
    adresses->setRowStretch(1, 1);
    colonnes->addLayout(adresses, 2);

    // Set before the connection, so that showing the stored level does not write it back. The
    // range has to be set already, as QSlider clamps a value to its current limits.
    TrackBarNiveauSecurite->setValue(FModele->Niveau());
    QObject::connect(TrackBarNiveauSecurite, &QSlider::valueChanged, this, [this](int AValeur) {
        if (FEnActualisation) return;
        FModele->SetNiveau(AValeur);
        Actualiser();
    });
    // Acts only when this button ends up checked, so a click that leaves it unchecked changes
    // nothing. Each of the two buttons writes its own fixed value, and the model alone decides
    // which one shows as checked after the refresh.
    RadioButtonadresseautorisation->OnClick = [this](QObject*) {
        if (FEnActualisation || !RadioButtonadresseautorisation->Checked()) return;
        FModele->SetParInterdiction(false);
        Actualiser();
    };
    RadioButtonadresseinterdiction->OnClick = [this](QObject*) {
        if (FEnActualisation || !RadioButtonadresseinterdiction->Checked()) return;
        FModele->SetParInterdiction(true);
        Actualiser();
    };
    // Comes last because the refresh dereferences every label, check box and list created above. A
    // control added to Actualiser must be created before this line.
    Actualiser();
}

// The grids hold bare pointers to the objects in FEvenements. Members are destroyed before QWidget
// deletes the child lists, so without this a list could call a freed object while being destroyed.
// The null test covers an entry of Listes that was never filled.
TFicheParametreSecuriteClientServeur::~TFicheParametreSecuriteClientServeur() {
    for (TKXSkinListe* l : Listes)
        if (l) l->SetEvenements(nullptr);
}

// Builds one range list with its "from" and "to" columns and records it in Listes, where the
// deletion event, the refresh and the destructor find it. The parent widget owns the list.
// FEvenements must already be filled, and each TypeListeSecurite value should be created once, as
// a second call would overwrite the entry and leave the first list out of refreshes and of the
// destructor's detaching.
TKXSkinListe* TFicheParametreSecuriteClientServeur::CreerListe(QWidget* AParent, TypeListeSecurite AListe,
                                                               const char* ANom) {
    auto* liste = new TKXSkinListe(AParent);
    liste->setObjectName(QString::fromLatin1(ANom));
    liste->SetEvenements(FEvenements[size_t(AListe)].get());
    liste->SetScrollBars(false, true);
    TTarquoStringList* grille = liste->Liste();
    // The lists ranges are typed in show the titles, the new row and two ranges at least; the
    // filters' lists keep their former height, so that the window at its default size holds all.
    const bool saisie = AListe == TypeListeSecurite::Controlees || AListe == TypeListeSecurite::Privilegiees;
    // For a list ranges are typed in, the height is two fixed rows plus two ranges, and 4 pixels
    // more: with rows of 18 pixels, 18 * (2 + 2) + 4 = 76.
    liste->setMinimumHeight(saisie ? grille->DefaultRowHeight() * (2 + cLignesVisiblesMinimum) + 4 : 50);
    // The titles and the new row are fixed; the grid needs a row beyond them first.
    grille->SetFixedCols(0);
    grille->SetRowCount(3);
    grille->SetFixedRows(2);
    grille->SetEditable(true);
    grille->SetTarquoOptions(OptT(AvecCreation) | OptT(AvecSuppression));
    grille->SetLibelleCreationCourt(LoadResString(SecuriteCS_RS_NouvelleAdresse));
    grille->SetLibelleCreationLong(LoadResString(SecuriteCS_RS_NouvelleAdresse));
    const QString titres[] = {LoadResString(SecuriteCS_RS_De), LoadResString(SecuriteCS_RS_A)};
    const char16_t* noms[] = {u"ColIp1", u"ColIp2"};
    // The column number is also the ACol that EditerCellule receives: 0 is the first address of
    // the range, 1 the last. The title is copied into its callback because the titres array
    // disappears when this function returns, while the callbacks live as long as the list.
    for (int c = 0; c < 2; ++c)
        liste->AjouterColonneAvecMethodes(
            QString::fromUtf16(noms[c]), cLargeurColonneAdresse,
            [titre = titres[c]](TTarquoStringList* l, int, int, QRect& r, TListTarquoDrawState) {
                TitreEnGras(*l->Canvas());
                DessinerTexteCellule(*l->Canvas(), r, 3, 2, titre, ftGauche);
            },
            {},
            [this, AListe, c](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState) {
                // The ranges are fetched from the model at each drawing, so a repaint is enough to
                // show a change.
                const auto lignes = FModele->LignesListe(AListe);
                const int rang = ARow - l->FixedRows();
                // The grid can have more rows than the model has ranges, since Actualiser leaves
                // the row count alone during an edit. With two fixed rows, row 3 gives rank 1, the
                // second range; rows 0 and 1 give negative ranks and draw nothing.
                if (rang < 0 || size_t(rang) >= lignes.size()) return;
                l->Canvas()->setPen(VersQColor(FModele->CouleurListe(AListe)));
                DessinerTexteCellule(*l->Canvas(), r, 3, 2,
                                     c == 0 ? lignes[size_t(rang)].first : lignes[size_t(rang)].second,
                                     ftGauche);
            },
            [this, AListe](TTarquoStringList* l, int ACol, int ARow, TypeToucheDeValidation& AFin,
                           bool& AContinuer) { EditerCellule(AListe, l, ACol, ARow, AFin, AContinuer); },
            QString());
    Listes[size_t(AListe)] = liste;
    return liste;
}

void TFicheParametreSecuriteClientServeur::EditerCellule(TypeListeSecurite AListe, TTarquoStringList* AGrille,
                                                         int ACol, int ARow, TypeToucheDeValidation& AFin,
                                                         bool& AContinuer) {
    // Set first so that the early returns below end the input instead of moving to the next cell.
    AContinuer = false;
    // Only the new row is typed in; a range already made is deleted and typed again.
    if (!(AGrille->ModeListe() & cModeCreation)) return;
    QString texte;
    // Giving up in either cell drops the whole range: a first address already accepted must not be
    // paired with a last address typed later.
    if (!SaisirTexteDansCellule(AGrille, ACol, ARow, cLongueurAdresseSecurite, true, true, {}, AFin, texte)) {
        FModele->AbandonnerPlage();
        return;
    }
    // Goes on to the second cell only after an accepted first address. Column 0 without error
    // gives true; column 0 with an error gives false; column 1 gives false in both cases, as the
    // range ends there. SaisirAdresse stands on the left of && so that it runs for both columns.
    AContinuer = SaisirAdresse(AListe, ACol, texte).isEmpty() && ACol == 0;
}

// Passes one typed address to the model and returns its error text, empty when accepted. The first
// address goes without its list; the list is named only with the last one, which is why both must
// be given in that order. The screen is refreshed after a refusal too.
QString TFicheParametreSecuriteClientServeur::SaisirAdresse(TypeListeSecurite AListe, int AColonne,
                                                            const QString& AAdresse) {
    const QString erreur = AColonne == 0 ? FModele->SaisirPremiereAdresse(AAdresse)
                                         : FModele->SaisirDerniereAdresse(AListe, AAdresse);
    if (!erreur.isEmpty()) MessageSimple(true, erreur, QString(), MS_Erreur, MS_BoutonsOK);
    Actualiser();
    return erreur;
}

void TFicheParametreSecuriteClientServeur::Actualiser() {
    // The setters below can fire the same handlers as a user's action, and the flag makes those
    // handlers return at once. Leave no early return between here and the reset at the end: the
    // flag would stay true and the screen would ignore every later change.
    FEnActualisation = true;
    const TModeleParametreSecuriteClientServeur& m = *FModele;
    TrackBarNiveauSecurite->setValue(m.Niveau());
    const TDescriptionNiveauSecurite d = DescriptionNiveauSecurite(m.Niveau());
    LabelTitreTexteNiveauSecurite->setText(d.Titre);
    LabelProtectionDesIdentifiants->setText(d.Identifiants);
    LabeljournalisationSaturation->setText(d.Saturation);
    LabelLimitationDuNombreDeTentative->setText(d.Tentatives);
    QPalette palette = LabelTitreTexteNiveauSecurite->palette();
    // The colour is written in both cases, so a title turned red by one level goes back to black
    // at the next.
    palette.setColor(QPalette::WindowText, d.TitreRouge ? QColor(Qt::red) : QColor(Qt::black));
    LabelTitreTexteNiveauSecurite->setPalette(palette);
    // Level n is at index n - 1: at level 4 only TextesNiveaux[3], the top caption, is bold. The
    // others are set back to normal in the same pass, which removes the bold of the former level.
    for (int n = 1; n <= 4; ++n) {
        QFont police = TextesNiveaux[size_t(n - 1)]->font();
        police.setBold(n == m.Niveau());
        TextesNiveaux[size_t(n - 1)]->setFont(police);
    }
    RadioButtonadresseinterdiction->SetChecked(m.ParInterdiction());
    RadioButtonadresseautorisation->SetChecked(!m.ParInterdiction());
    GroupBoxadresseorvelanenet->SetCBChecked(m.GroupeNet());
    GroupBoxAdresseServeur->SetCBChecked(m.GroupeServeur());
    for (int f = 0; f < cNombreFiltresSecurite; ++f) {
        CheckBoxes[size_t(f)]->SetChecked(m.Filtre(TypeFiltreSecurite(f)));
        CheckBoxes[size_t(f)]->setEnabled(m.FiltrageActif());
    }
    for (size_t i = 0; i < Listes.size(); ++i) {
        TKXSkinListe* l = Listes[i];
        const auto liste = TypeListeSecurite(i);
        // Only the filter lists follow FiltrageActif; the controlled and privileged ranges stay as
        // they are.
        if (liste == TypeListeSecurite::Net || liste == TypeListeSecurite::ServiceWeb ||
            liste == TypeListeSecurite::Serveur)
            l->SetEnabled(m.FiltrageActif());
        // The row count is left alone while a cell is being typed in; SurTerminerEdition calls
        // this method again afterwards to catch up. The repaint below is still needed when the
        // count is unchanged, since a range's text or colour may differ.
        if (!l->Liste()->EditionEnCours()) l->DefinirNombreLignes(int(m.LignesListe(liste).size()), 0, 0);
        l->Liste()->viewport()->update();
    }
    FEnActualisation = false;
}

// --- the monitoring panel

TFichePanneauControleSecuriteClientServeur::TFichePanneauControleSecuriteClientServeur(
    QWidget* AOwner, IAdminParametresSecuriteClientServeur* AParametres)
    : TKXFrame(AOwner), FEvenements(std::make_unique<TEvenementsListe>()) {
    setObjectName(QStringLiteral("FichePanneauControleSecuriteClientServeur"));
    // Created before the controls because the level reminder and the connected group's title are
    // read from it during construction.
    FModele =
        std::make_unique<TModelePanneauControleSecuriteClientServeur>(ParametresEnregistres(AParametres));

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    PanelTitre = new TKXSkinPanelTitre(this);
    PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
    PanelTitre->SetCaption(u' ' + LoadResString(SecuriteCS_RS_AdressesConnectees));
    racine->addWidget(PanelTitre);
    FContenu = new QWidget(this);
    // Opaque: the window's panel writes its caption under the screens.
    FContenu->setAutoFillBackground(true);
    racine->addWidget(FContenu, 1);
    auto* contenu = new QVBoxLayout(FContenu);
    contenu->setContentsMargins(6, 4, 6, 6);
    auto* haut = new QHBoxLayout;
    LabelRappelNiveau = EtiquetteNommee(FContenu, "LabelRappelNiveau", FModele->Rappel());
    BtnRafraichir = new TKXbsSkinButton(FContenu);
    BtnRafraichir->setObjectName(QStringLiteral("BtnRafraichir"));
    BtnRafraichir->SetCaption(LoadResString(SecuriteCS_RS_Rafraichir));
    BtnRafraichir->setMinimumSize(96, 24);
    BtnRafraichir->OnClick = [this] { Rafraichir(); };
    haut->addWidget(LabelRappelNiveau, 1);
    haut->addWidget(BtnRafraichir);
    contenu->addLayout(haut);

    auto* listes = new QHBoxLayout;
    // Both lists share the one event object and differ only in parent, name and columns. They have
    // a single fixed row, the titles, so here grid row 1 is rank 0, unlike the settings lists with
    // their extra new row.
    const auto liste = [this](QWidget* AParent, const char* ANom) {
        auto* l = new TKXSkinListe(AParent);
        l->setObjectName(QString::fromLatin1(ANom));
        l->SetEvenements(FEvenements.get());
        l->Liste()->SetFixedCols(0);
        l->Liste()->SetFixedRows(1);
        l->Liste()->SetTarquoOptions(OptT(SansSelection));
        return l;
    };
    // Returns a drawing callback that holds its own copy of the title, so it does not depend on
    // the strings or arrays used to build the columns.
    const auto titre = [](const QString& ATitre) {
        return [ATitre](TTarquoStringList* l, int, int, QRect& r, TListTarquoDrawState) {
            TitreEnGras(*l->Canvas());
            DessinerTexteCellule(*l->Canvas(), r, 3, 2, ATitre, ftGauche);
        };
    };

    GroupBoxConnectes = new TKXSkinGroupBox(FContenu);
    GroupBoxConnectes->setObjectName(QStringLiteral("GroupBoxConnectes"));
    GroupBoxConnectes->SetCaption(FModele->TitreConnectes() + u' ');
    auto* connectes = new QVBoxLayout(GroupBoxConnectes);
    connectes->setContentsMargins(8, 20, 8, 8);
    ListePostesConnectes = liste(GroupBoxConnectes, "ListePostesConnectes");
    struct TColonne {
        const char16_t* Nom;
        int Largeur;
        const char16_t* Titre;
        const char16_t* Bulle;
    };
    const TColonne colonnes[] = {
        {u"ColPosteconnecteHeure", 80, u"Heure", u""},
        {u"ColPosteconnecteIP", 130, u"IP", u"Adresse IP"},
        {u"ColPosteconnecteEtat", 40, u"État",
         u"S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur"},
        {u"ColPosteconnecteNbSusp", 80, u"Nb. sus.", u"Nombre de suspensions"},
    };
    // The column number picks both the description in colonnes and the case in the switch, so
    // adding or moving a column means changing the array, this bound and the cases together. The
    // callbacks keep only the number, not the local array.
    for (int c = 0; c < 4; ++c)
        ListePostesConnectes->AjouterColonneAvecMethodes(
            QString::fromUtf16(colonnes[c].Nom), colonnes[c].Largeur,
            titre(QString::fromUtf16(colonnes[c].Titre)), {},
            [this, c](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState) {
                const auto& lignes = FModele->Connectes();
                const int rang = ARow - l->FixedRows();
                // Rows outside the model's current content draw nothing: the title row 0 gives
                // rank -1, and the grid may still have its former row count when the model has
                // just been reloaded.
                if (rang < 0 || size_t(rang) >= lignes.size()) return;
                const TypePointeurAffichageIPPosteConnecte& e = lignes[size_t(rang)];
                QPainter& p = *l->Canvas();
                // Put back to black for each cell, because the suspension count below may leave
                // the painter's pen red for the next one.
                p.setPen(Qt::black);
                QString texte;
                switch (c) {
                    case 0:
                        texte = FormatDateTime(u"hh:nn:ss", e.Heure);
                        break;
                    case 1:
                        texte = TModelePanneauControleSecuriteClientServeur::TexteAdresse(e);
                        break;
                    case 2:
                        // A blacklisted address gets a red brush and the letter S explained by the
                        // column's tooltip; the others get a white brush and no text. The brush is
                        // set both ways so that a red one does not carry over to the next row.
                        p.setBrush(e.EnBlackListe ? QColor(Qt::red) : QColor(Qt::white));
                        texte = e.EnBlackListe ? QStringLiteral("S") : QString();
                        break;
                    default:
                        if (e.NombreSuspension != 0) p.setPen(Qt::red);
                        texte = QString::number(e.NombreSuspension);
                }
                DessinerTexteCellule(p, r, 3, 2, texte, ftGauche);
            },
            {}, QString::fromUtf16(colonnes[c].Bulle));
    connectes->addWidget(ListePostesConnectes);
    listes->addWidget(GroupBoxConnectes, 3);

    GroupBoxSaturations = new TKXSkinGroupBox(FContenu);
    GroupBoxSaturations->setObjectName(QStringLiteral("GroupBoxSaturations"));
    GroupBoxSaturations->SetCaption(LoadResString(SecuriteCS_RS_Saturations) + u' ');
    auto* saturations = new QVBoxLayout(GroupBoxSaturations);
    saturations->setContentsMargins(8, 20, 8, 8);
    ListeSaturations = liste(GroupBoxSaturations, "ListeSaturations");
    const char16_t* nomsSaturation[] = {u"ColSaturationDate", u"ColSaturationHeure"};
    const char16_t* titresSaturation[] = {u"Date", u"Heure"};
    // Both columns show the same DateHeureSaturation, one its date and the other its time. In
    // these formats "mm" is the month and "nn" the minutes. The callbacks may keep the bare
    // pointers because they point to string literals, which outlive the local array.
    const char16_t* formats[] = {u"dd/mm/yyyy", u"hh:nn:ss"};
    for (int c = 0; c < 2; ++c)
        ListeSaturations->AjouterColonneAvecMethodes(
            QString::fromUtf16(nomsSaturation[c]), 100, titre(QString::fromUtf16(titresSaturation[c])), {},
            [this, format = formats[c]](TTarquoStringList* l, int, int ARow, QRect& r, TListTarquoDrawState) {
                const auto& lignes = FModele->Saturations();
                const int rang = ARow - l->FixedRows();
                if (rang < 0 || size_t(rang) >= lignes.size()) return;
                l->Canvas()->setPen(Qt::black);
                DessinerTexteCellule(*l->Canvas(), r, 3, 2,
                                     FormatDateTime(format, lignes[size_t(rang)].DateHeureSaturation),
                                     ftGauche);
            },
            {}, QString());
    saturations->addWidget(ListeSaturations);
    listes->addWidget(GroupBoxSaturations, 2);
    contenu->addLayout(listes, 1);
    // Comes last because it loads the model and then sizes both lists, which must exist with their
    // columns by then.
    Rafraichir();
}

// As on the settings screen, FEvenements is freed before the child lists, so both lists let go of
// it here. No null test is needed, since the constructor creates both.
TFichePanneauControleSecuriteClientServeur::~TFichePanneauControleSecuriteClientServeur() {
    ListePostesConnectes->SetEvenements(nullptr);
    ListeSaturations->SetEvenements(nullptr);
}

// The model is reloaded first, because Afficher takes its row counts from it and the cells read it
// when they are painted.
void TFichePanneauControleSecuriteClientServeur::Rafraichir() {
    FModele->Rafraichir();
    Afficher();
}

void TFichePanneauControleSecuriteClientServeur::Afficher() {
    ListePostesConnectes->DefinirNombreLignes(int(FModele->Connectes().size()), 0, 0);
    ListeSaturations->DefinirNombreLignes(int(FModele->Saturations().size()), 0, 0);
    // The explicit repaint matters when a reload gives the same number of rows: the count alone
    // would not show that an entry's time, state or suspensions have changed.
    ListePostesConnectes->Liste()->viewport()->update();
    ListeSaturations->Liste()->viewport()->update();
}

}  // namespace orv
