/*
 * Builds the connection tab and carries each edit made on it to the network parameters held by the
 * window's model. What is shown follows one path: EtatCourant gathers a snapshot from the model
 * and the commands, AffichageParametresServeur derives captions, visibility and enabling from it
 * without touching a widget, and Actualiser applies the result. Edits go the other way: they reach
 * ModifierParametres or ValeursParDefaut, which change the parameters and then call Actualiser, so
 * the entries show what was stored rather than what was typed. A change made elsewhere in the
 * model needs a call to Actualiser to appear here.
 */
#include "server/fenetre/FicheParametresServeur.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "admin/entries/SaisiePort.h"
#include "model/users/TablesUtilisateurs.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/ParametresReseau.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/ParametresReseauServeurOv.h"
#include "server/fenetre/EtiquetteNommee.h"
#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/controls/JaugeInfinie.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

using E = TModeleServeurPrincipal;

constexpr int cLongueurAdresseControleur = 100;
// A light grey whose three bytes are equal, so the order of red and blue within a TColor does not
// matter.
constexpr TColor cCouleurRechercheFixe = 0xF0F0F0;

// The tag is how eventFilter tells the entries apart: 0 for the address, 1 for the UDP port, 2 for
// the TCP port. It is a dynamic property found by its name, and a missing one would read as 0,
// that is, as the address.
TKXbsSkinEdit* Entree(QWidget* AParent, const char* ANom, int ATag) {
    auto* e = new TKXbsSkinEdit(AParent);
    e->setObjectName(QString::fromLatin1(ANom));
    // A facade: a click opens the in-place input over it.
    e->setReadOnly(true);
    e->setProperty("Tag", ATag);
    return e;
}

}  // namespace

// For example, state 10 with no connection and the UDP search chosen gives a light panel without
// gauge, with the radio buttons, the UDP port and the defaults button enabled, and the address and
// TCP port disabled.
TAffichageParametresServeur AffichageParametresServeur(const TEtatParametresServeur& AEtat) {
    TAffichageParametresServeur a;
    a.Titre = AEtat.TexteRecherche;
    // Relies on the numeric order of the states: from EnRechercheDuControleur on, the button
    // offers to disconnect. That includes a search still running, when Connecte can be false and
    // the entries still editable.
    a.BtnConnecter =
        LoadResString(AEtat.Etat >= E::EnRechercheDuControleur ? ParametresServeur_RS_SeDeconnecter
                                                               : ParametresServeur_RS_SeConnecter);
    // The light colour and the gauge never go together: 0 to 2 show neither, 3 to 6 the gauge, 7
    // to 22 the light colour, 23 and above the gauge again. The bounds are plain numbers, so a
    // state inserted in the model's enumeration shifts what they cover.
    a.RechercheClaire = AEtat.Etat >= 7 && AEtat.Etat <= 22;
    a.JaugeVisible = (AEtat.Etat >= 3 && AEtat.Etat <= 6) || AEtat.Etat >= 23;
    a.RadiosActifs = !AEtat.Connecte;
    // At most one of the two ways can be edited, the one chosen by RechercheUdp; a live connection
    // locks both.
    a.UdpActif = !AEtat.Connecte && AEtat.RechercheUdp;
    a.TcpActif = !AEtat.Connecte && !AEtat.RechercheUdp;
    a.DefautActif = !AEtat.Connecte;
    a.AdressesVisibles = AEtat.BaseChargee;
    // The address labels stand at 20 and are 16 high, so they end at 36 and the text goes below
    // them at 40. When they are hidden the text takes their place at 20.
    a.HautTexte = AEtat.BaseChargee ? 40 : 20;
    a.TexteServeur = LoadResString(AEtat.BaseChargee ? ParametresServeur_RS_TexteBaseChargee
                                                     : ParametresServeur_RS_TexteSansBase);
    // A profile that names no host is served on this machine: its address is what the
    // clients are given, not an empty label.
    a.AdresseServeur =
        AEtat.AdresseServeur != 0 ? TIPAddress::EnChaine(AEtat.AdresseServeur) : AEtat.AdresseMachine;
    a.PortServeur = AEtat.PortServeur;
    return a;
}

QString AdresseControleurSaisie(const QString& ATexte) {
    uint32_t adresse = 0;
    if (TIPAddress::Parse(QStringView(ATexte), adresse)) return ATexte;
    // The mask's twelve digit places, three per byte, with its dots kept; a place without
    // a digit stays blank, and blanks go.
    static const QString masque = QStringLiteral("000.000.000.000");
    QString r;
    qsizetype i = 0;
    for (const QChar m : masque) {
        if (m == u'.') {
            r += u'.';
            // The mask's dot is written whether or not the text has one here. Digits typed without
            // dots therefore run on into the next group after three: 192168001020 would give
            // 192.168.001.020.
            if (i < ATexte.size() && ATexte[i] == u'.') ++i;
            continue;
        }
        while (i < ATexte.size() && !ATexte[i].isDigit() && ATexte[i] != u'.') ++i;
        // The skipping above also stops at a dot, which ends a short group early: its remaining
        // places become blanks and the dot is left for the mask's own dot to consume.
        if (i < ATexte.size() && ATexte[i].isDigit())
            r += ATexte[i++];
        else
            r += u' ';
    }
    // Blanks are removed only now, as they hold the places of a group while the mask is walked.
    // The three dots remain whatever was typed.
    return r.remove(u' ');
}

// The model and the commands are kept as bare pointers. The model must outlive the frame, since
// the destructor still calls it.
TFicheParametresServeur::TFicheParametresServeur(QWidget* AOwner, TModeleServeurPrincipal* AModele,
                                                 TCommandesServeurPrincipal* ACommandes)
    : TKXFrame(AOwner), FModele(AModele), FCommandes(ACommandes) {
    setObjectName(QStringLiteral("FicheParametresServeur"));
    if (FModele) FModele->Tracer(QStringLiteral("TFicheParametresServeur.FormCreate() --->"));
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    PanelTitreListe = new TKXSkinPanelTitre(this);
    PanelTitreListe->setObjectName(QStringLiteral("PanelTitreListe"));
    PanelTitreListe->SetCaption(u' ' + LoadResString(ParametresServeur_RS_Titre));
    racine->addWidget(PanelTitreListe);
    auto* contenu = new QWidget(this);
    // Opaque: the window's panel writes its caption under the screens.
    contenu->setAutoFillBackground(true);
    racine->addWidget(contenu, 1);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(10, 6, 10, 10);

    LabelCommentaire =
        EtiquetteNommee(contenu, "LabelCommentaire", LoadResString(ParametresServeur_RS_Deconnecter));
    colonne->addWidget(LabelCommentaire);

    RBRechercheUDP = new TKXSkinRadioButton(contenu);
    RBRechercheUDP->setObjectName(QStringLiteral("RBRechercheUDP"));
    RBRechercheUDP->SetCaption(LoadResString(ParametresServeur_RS_RechercheUdp));
    // The two ways side by side: the search on the left, the direct connection on the right.
    auto* manieres = new QGridLayout;
    manieres->addWidget(RBRechercheUDP, 0, 0);
    PanelUDP = new TKXSkinGroupBox(contenu);
    PanelUDP->setObjectName(QStringLiteral("PanelUDP"));
    PanelUDP->setMinimumHeight(76);
    auto* udp = new QGridLayout(PanelUDP);
    udp->setContentsMargins(8, 8, 8, 8);
    udp->addWidget(EtiquetteNommee(PanelUDP, "LabelPortUDP", LoadResString(ParametresServeur_RS_PortUdp)), 0,
                   0);
    PanelSaisiePortUDP = Entree(PanelUDP, "PanelSaisiePortUDP", 1);
    udp->addWidget(PanelSaisiePortUDP, 2, 0);
    udp->setColumnStretch(1, 1);
    manieres->addWidget(PanelUDP, 1, 0);

    RBRechercheTCP = new TKXSkinRadioButton(contenu);
    RBRechercheTCP->setObjectName(QStringLiteral("RBRechercheTCP"));
    RBRechercheTCP->SetCaption(LoadResString(ParametresServeur_RS_ConnexionDirecte));
    manieres->addWidget(RBRechercheTCP, 0, 1);
    PanelTCP = new TKXSkinGroupBox(contenu);
    PanelTCP->setObjectName(QStringLiteral("PanelTCP"));
    PanelTCP->setMinimumHeight(76);
    auto* tcp = new QGridLayout(PanelTCP);
    tcp->setContentsMargins(8, 8, 8, 8);
    tcp->addWidget(EtiquetteNommee(PanelTCP, "LabelAdresseControleur",
                                   LoadResString(ParametresServeur_RS_AdresseControleur)),
                   0, 0, 1, 2);
    tcp->addWidget(EtiquetteNommee(PanelTCP, "LabelAdresseIP", LoadResString(ParametresServeur_RS_AdresseIP)),
                   1, 0);
    tcp->addWidget(EtiquetteNommee(PanelTCP, "LabelPortTCP", LoadResString(ParametresServeur_RS_PortTCP)), 1,
                   1);
    PanelSaisieAdresseIP = Entree(PanelTCP, "PanelSaisieAdresseIP", 0);
    PanelSaisiePortTCP = Entree(PanelTCP, "PanelSaisiePortTCP", 2);
    tcp->addWidget(PanelSaisieAdresseIP, 2, 0);
    tcp->addWidget(PanelSaisiePortTCP, 2, 1);
    tcp->setColumnStretch(0, 2);
    tcp->setColumnStretch(1, 1);
    manieres->addWidget(PanelTCP, 1, 1);
    colonne->addLayout(manieres);

    auto* boutons = new QHBoxLayout;
    BtnDefaut = new TKXbsSkinButton(contenu);
    BtnDefaut->setObjectName(QStringLiteral("BtnDefaut"));
    BtnDefaut->SetCaption(LoadResString(ParametresServeur_RS_Defaut));
    BtnDefaut->setMinimumSize(120, 24);
    // The handlers capture the bare frame pointer; the buttons are its descendants and are
    // destroyed with it.
    BtnDefaut->OnClick = [this] { ValeursParDefaut(); };
    BtnConnecter = new TKXbsSkinButton(contenu);
    BtnConnecter->setObjectName(QStringLiteral("BtnConnecter"));
    BtnConnecter->setMinimumSize(120, 24);
    BtnConnecter->OnClick = [this] { Connecter(); };
    boutons->addStretch();
    boutons->addWidget(BtnDefaut);
    boutons->addWidget(BtnConnecter);
    colonne->addLayout(boutons);

    auto* recherche = new TKXCustomPanelArrondi(contenu);
    // Actualiser casts this member back to TKXCustomPanelArrondi without a check, so no other kind
    // of widget may be put in it.
    PanelRecherche = recherche;
    PanelRecherche->setObjectName(QStringLiteral("PanelRecherche"));
    PanelRecherche->setMinimumHeight(36);
    auto* bande = new QHBoxLayout(PanelRecherche);
    bande->setContentsMargins(8, 4, 8, 4);
    LabelTitre = EtiquetteNommee(PanelRecherche, "LabelTitre");
    JaugeRecherche = new TKXGaugeInfinie(PanelRecherche);
    JaugeRecherche->setObjectName(QStringLiteral("JaugeRecherche"));
    JaugeRecherche->setFixedSize(120, 16);
    bande->addWidget(LabelTitre, 1);
    bande->addWidget(JaugeRecherche);
    colonne->addWidget(PanelRecherche);

    KXGroupBoxServeur = new TKXSkinGroupBox(contenu);
    KXGroupBoxServeur->setObjectName(QStringLiteral("KXGroupBoxServeur"));
    KXGroupBoxServeur->SetCaption(LoadResString(ParametresServeur_RS_PourConnexionDirecte));
    // The labels inside are in no layout and so give the box no size of its own. The lowest one
    // ends at 40 + 16 = 56, which this minimum leaves room for.
    KXGroupBoxServeur->setMinimumHeight(64);
    LabelServeurAdresse = EtiquetteNommee(KXGroupBoxServeur, "LabelServeurAdresse",
                                          LoadResString(ParametresServeur_RS_AdresseServeur));
    LabelServeurAdresseIP = EtiquetteNommee(KXGroupBoxServeur, "LabelServeurAdresseIP",
                                            LoadResString(ParametresServeur_RS_AdresseIPServeur));
    LabelServeurIP = EtiquetteNommee(KXGroupBoxServeur, "LabelServeurIP");
    LabelServeurPortTCP = EtiquetteNommee(KXGroupBoxServeur, "LabelServeurPortTCP",
                                          LoadResString(ParametresServeur_RS_PortTCPServeur));
    LabelServeurPort = EtiquetteNommee(KXGroupBoxServeur, "LabelServeurPort");
    LabelServeurTexte = EtiquetteNommee(KXGroupBoxServeur, "LabelServeurTexte");
    // Placed by hand: the text moves with the labels shown above it.
    LabelServeurAdresse->setGeometry(10, 20, 140, 16);
    LabelServeurAdresseIP->setGeometry(150, 20, 80, 16);
    LabelServeurIP->setGeometry(230, 20, 120, 16);
    LabelServeurPortTCP->setGeometry(360, 20, 70, 16);
    LabelServeurPort->setGeometry(430, 20, 80, 16);
    // Only a starting position: Actualiser keeps the left edge and sets the top to 40 or 20.
    LabelServeurTexte->setGeometry(10, 40, 600, 16);
    colonne->addWidget(KXGroupBoxServeur);
    colonne->addStretch();

    // Each handler acts only if its own button is checked, so one run for an unchecked button
    // cannot write the opposite choice.
    RBRechercheUDP->OnClick = [this](QObject*) {
        if (RBRechercheUDP->Checked()) ChoisirRechercheUdp(true);
    };
    RBRechercheTCP->OnClick = [this](QObject*) {
        if (RBRechercheTCP->Checked()) ChoisirRechercheUdp(false);
    };
    // A filter sees the mouse press before the entry does, which lets eventFilter open an input in
    // its place.
    for (QWidget* w : {static_cast<QWidget*>(PanelSaisiePortUDP), static_cast<QWidget*>(PanelSaisieAdresseIP),
                       static_cast<QWidget*>(PanelSaisiePortTCP)})
        w->installEventFilter(this);
    // Has to come after the widgets are created, since it writes to them without testing their
    // pointers.
    Actualiser();
    if (FModele) FModele->Tracer(QStringLiteral("<--- TFicheParametresServeur.FormCreate()"));
}

TFicheParametresServeur::~TFicheParametresServeur() {
    // The registry keeps what was chosen here once the frame goes, never while it shows.
    if (FModele) FModele->EcrireParametresReseau();
}

// Takes a fresh snapshot at each call and caches nothing. Without a model it returns the
// structure's defaults: UDP search chosen, not connected, no base, empty texts.
TEtatParametresServeur TFicheParametresServeur::EtatCourant() const {
    TEtatParametresServeur e;
    if (!FModele) return e;
    e.Etat = FModele->Etat();
    e.Connecte = FModele->LienControleur().TcpActif();
    e.BaseChargee = FModele->BaseEstChargee();
    if (FCommandes) e.TexteRecherche = FCommandes->Affichage().TexteEtat;
    // ModifierParametres makes this same choice between the current set and the model's own
    // parameters when it writes. The two must agree, or an edit would go where it is not read
    // back.
    if (TParametresReseauServeurOv* p = FModele->ParametresReseauCourants()) {
        const TParametresConnexionClient& c = p->ParametresConnexionAuControleur();
        e.RechercheUdp = c.RechercheUdpActivee();
        e.PortUdp = c.PortUdpServeur();
        e.PortTcp = c.PortTcpServeur();
        e.Adresse = c.AdresseIpServeur();
    } else {
        e.RechercheUdp = FModele->Parametres().RechercheUdp;
        e.PortUdp = FModele->Parametres().PortUdp;
        e.PortTcp = FModele->Parametres().PortTcp;
        e.Adresse = FModele->Parametres().Adresse;
    }
    TypeProfilServeur profil;
    // If the profile cannot be read, the host stays 0 and the port empty; the display then falls
    // back on this machine's address.
    if (FModele->LireProfil(FModele->IdentProfilServeurEnService(), profil)) {
        e.AdresseServeur = profil.AdresseHote.Adresse;
        e.PortServeur = profil.PortTcpEcoute;
    }
    // With several network addresses, the order given by AdressesLocales decides which one is
    // shown.
    for (const QString& a : AdressesLocales())
        if (!a.startsWith(u"127."_qs)) {
            e.AdresseMachine = a;
            break;
        }
    return e;
}

void TFicheParametresServeur::Actualiser() {
    const TEtatParametresServeur etat = EtatCourant();
    const TAffichageParametresServeur a = AffichageParametresServeur(etat);
    LabelTitre->setText(a.Titre);
    BtnConnecter->SetCaption(a.BtnConnecter);
    BtnConnecter->setEnabled(true);
    static_cast<TKXCustomPanelArrondi*>(PanelRecherche)->Color =
        a.RechercheClaire ? JeuCouleursPredefini(7).CouleurLight : cCouleurRechercheFixe;
    // Asks for a repaint so that the new colour appears.
    PanelRecherche->update();
    JaugeRecherche->setVisible(a.JaugeVisible);
    JaugeRecherche->SetStartAuto(a.JaugeVisible);
    // Set without a click: otherwise a refresh could run the handlers, which store the choice and
    // call Actualiser again.
    RBRechercheUDP->SetCheckedSansClic(etat.RechercheUdp);
    RBRechercheTCP->SetCheckedSansClic(!etat.RechercheUdp);
    RBRechercheUDP->setEnabled(a.RadiosActifs);
    RBRechercheTCP->setEnabled(a.RadiosActifs);
    PanelSaisiePortUDP->setText(etat.PortUdp);
    PanelSaisiePortUDP->setEnabled(a.UdpActif);
    PanelSaisieAdresseIP->setText(etat.Adresse);
    PanelSaisiePortTCP->setText(etat.PortTcp);
    PanelSaisieAdresseIP->setEnabled(a.TcpActif);
    PanelSaisiePortTCP->setEnabled(a.TcpActif);
    BtnDefaut->setEnabled(a.DefautActif);
    // The five labels show or hide together. Their texts are set below in either case, and
    // LabelServeurTexte stays visible with a wording that fits.
    for (QLabel* l :
         {LabelServeurAdresse, LabelServeurAdresseIP, LabelServeurIP, LabelServeurPortTCP, LabelServeurPort})
        l->setVisible(a.AdressesVisibles);
    LabelServeurIP->setText(a.AdresseServeur);
    LabelServeurPort->setText(a.PortServeur);
    LabelServeurTexte->move(LabelServeurTexte->x(), a.HautTexte);
    LabelServeurTexte->setText(a.TexteServeur);
}

// Common path of the single edits. It starts from the stored values, not from the widgets, so
// changing one value writes the other three back as they were. AChangement is called before this
// returns, which is why callers may capture their arguments by reference.
void TFicheParametresServeur::ModifierParametres(
    const std::function<void(TParametresLienControleur&)>& AChangement) {
    if (!FModele) return;
    // The current set's values (the model's own without sets), changed, written back and
    // given to the link.
    const TEtatParametresServeur e = EtatCourant();
    // Filled by position: the order must follow the structure's members. The last three are all
    // texts, so the compiler would not report a swap.
    TParametresLienControleur v{e.RechercheUdp, e.Adresse, e.PortUdp, e.PortTcp};
    AChangement(v);
    if (TParametresReseauServeurOv* p = FModele->ParametresReseauCourants()) {
        TParametresConnexionClient& c = p->ParametresConnexionAuControleur();
        c.SetRechercheUdpActivee(v.RechercheUdp);
        c.SetAdresseIpServeur(v.Adresse);
        c.SetPortUdpServeur(v.PortUdp);
        c.SetPortTcpServeur(v.PortTcp);
        FModele->SynchroniserParametresReseau();
    } else {
        FModele->Parametres() = v;
    }
    Actualiser();
}

void TFicheParametresServeur::ChoisirRechercheUdp(bool AUdp) {
    ModifierParametres([AUdp](TParametresLienControleur& V) { V.RechercheUdp = AUdp; });
}

void TFicheParametresServeur::SaisirAdresse(const QString& ATexte) {
    ModifierParametres([&](TParametresLienControleur& V) { V.Adresse = AdresseControleurSaisie(ATexte); });
}

void TFicheParametresServeur::SaisirPort(bool AUdp, const QString& APort) {
    // The conditional yields one of the two members itself, so the assignment changes that port
    // and leaves the other alone.
    ModifierParametres([&](TParametresLienControleur& V) { (AUdp ? V.PortUdp : V.PortTcp) = APort; });
}

// Does not go through ModifierParametres, which reaches the current set only. Here both named sets
// are reset, so neither keeps old values that could come back; a set that does not exist is
// skipped.
void TFicheParametresServeur::ValeursParDefaut() {
    if (!FModele) return;
    if (TMultiParametresReseau* jeux = FModele->ParametresReseau()) {
        for (const char16_t* nom : {u"Registre", u"LigneDeCommande"})
            if (TParametresReseau* p = jeux->GetJeuParametres(QString::fromUtf16(nom))) p->Initialiser();
        FModele->SynchroniserParametresReseau();
    } else {
        FModele->Parametres() = TParametresLienControleur{};
    }
    Actualiser();
}

void TFicheParametresServeur::Connecter() {
    // Connects while the link is down, disconnects otherwise. Out of the button's click: the
    // window may show its screens anew meanwhile, this frame and its button gone.
    QTimer::singleShot(0, this, [this] {
        // The timer's context object cancels the call if the frame goes before it fires. This
        // pointer covers the other case, the frame being destroyed during the model's call: it
        // then reads null and Actualiser is not run on a dead object.
        const QPointer<QObject> vivant(this);
        if (FModele) FModele->ArreterOuRelancerConnexionControleur();
        if (vivant) Actualiser();
    });
}

bool TFicheParametresServeur::eventFilter(QObject* AObjet, QEvent* AEvent) {
    auto* entree = qobject_cast<QLineEdit*>(AObjet);
    // Everything but a press on an enabled entry is left to the base class. As Actualiser disables
    // the entries while connected, and those of the way not chosen, this test also keeps such
    // parameters from being edited.
    if (!entree || AEvent->type() != QEvent::MouseButtonPress || !entree->isEnabled())
        return TKXFrame::eventFilter(AObjet, AEvent);
    // A press first ends an in-place input that is running.
    TerminerSaisieEnCours(false);
    // The tag and the text are read once the running input has been ended, so they are those of
    // the entry as it then stands. The text is the input's starting value and also receives its
    // result.
    const int tag = entree->property("Tag").toInt();
    TypeToucheDeValidation fin{};
    QString texte = entree->text();
    if (tag == 0) {
        if (SaisirTexteDansControle(entree, cLongueurAdresseControleur, true, false, {}, fin, texte))
            SaisirAdresse(texte);
    } else if (orv::SaisirPort(texte, tag == 1 ? DP_UDP : DP_TCP, entree, entree->rect(), fin, false)) {
        // This is the member, which stores the port. The call above is written orv::SaisirPort
        // because the member's name would otherwise hide the free function.
        SaisirPort(tag == 1, texte);
    }
    // The press is consumed even when the input was given up, so the entry beneath does not handle
    // it as well.
    return true;
}

}  // namespace orv
