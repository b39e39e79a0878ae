/*
 * Shows an administrator who is connected to the data server and lets them disconnect or message
 * the selected connections. The action fills the model's table, and the grid's callbacks then ask
 * the model for each cell's text while painting, so the grid itself holds no texts. Every path
 * from a grid row to a connection goes through the model's row numbers, which count from 1 after
 * the fixed title row. Actualiser brings the table, the row count, the widths and the buttons back
 * in step, and must run whenever the table's source changes. The commands work on connection
 * identifiers, which they take from the active rows only.
 */
#include "admin/connected/ListeUtilisateursConnectes.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "admin/entries/FicheMemo.h"
#include "foundation/application/ApplicationDB.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/types/MotDePasse.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "platform/Locale.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

// The fixed description of one column. Id is the name under which the grid knows it, used again to
// set widths and to recognise a displayed column. Titre is painted by DessinerTitre.
struct TColonneConnectes {
    const char16_t* Id;
    int Largeur;  // at creation
    const char16_t* Titre;
};

// The entries must stand in the order of TypeColonneConnectes, because an index in this table is
// used directly as a ccXxx value when a cell is drawn. A new column needs its enum value, its line
// here and its width in LargeursColonnes.
constexpr TColonneConnectes cColonnesConnectes[cNombreColonnesConnectes] = {
    {u"1", 20, u"T"},
    {u"2", 150, u"Poste"},
    {u"3", 60, u"Code"},
    {u"4", 120, u"Utilisateur"},
    {u"5", 220, u"État de la connexion"},
    {u"6", 35, u"No"},
    {u"7", 50, u"Durée"},
};

constexpr int cMargeConnectes = 8;
constexpr int cHauteurBoutonConnectes = 26;

// Finds the display text through the users table, where a number of 0 means that no user has this
// login. A missing base, an empty login and an unknown login all give an empty text, which
// TexteCellule turns into "-".
QString LibelleUtilisateurBase(const QString& ALogin) {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base || ALogin.isEmpty()) return {};
    TypeLoginCrypte login;
    login.DepuisChaine(ALogin);
    const uint32_t n = base->Utilisateurs()->ChercherParLogin(login);
    return n ? base->Utilisateurs()->LibelleUtilisateur(n) : QString();
}

// The transparent colour has to be set before ImageAffichable builds the image. A missing resource
// gives a null image, which DessinerCellule tests before drawing.
QImage ImageConnexion(const QString& ANom) {
    std::unique_ptr<TGraphique> g = ChargerGraphiqueRessource(TClasseGraphique::Png, ANom);
    if (!g) return {};
    g->Transparent = true;
    g->CouleurTransparente = clFuchsia;
    return g->ImageAffichable();
}

}  // namespace

// --- the model

const std::array<int, cNombreColonnesConnectes>& TModeleListeUtilisateursConnectes::LargeursColonnes() {
    // These widths replace the creation widths at the first refresh: the state column, for
    // instance, is created at 220 and then set to 200. The final 0 only fills the place of the
    // duration column, whose width ReinitialiserLargeurs computes.
    static const std::array<int, cNombreColonnesConnectes> l = {20, 150, 60, 120, 200, 35, 0};
    return l;
}

bool TModeleListeUtilisateursConnectes::EstEtablie(const TypeAffUtilisateurConnecte& ALigne) {
    // A client is counted as connected once the server knows which base it works on; until
    // then it is choosing one.
    return ALigne.Protocole == DP_TCP && ALigne.GenreBaseDemandee != GBD_Nul;
}

bool TModeleListeUtilisateursConnectes::EstActive(const TypeAffUtilisateurConnecte& ALigne) {
    return EstEtablie(ALigne) && (ALigne.Statut == AutoriseModif || ALigne.Statut == AutoriseConsult);
}

// Splits the elapsed time, counted in days, into whole days and a remainder formatted as a time of
// day. For example 2.25 gives "2 jours " followed by the time for 6 hours, 1.5 gives "1 jour " and
// 12 hours, and 0.5 gives the time alone.
QString TModeleListeUtilisateursConnectes::TexteDuree(TDateTime AEcoule) {
    // A connection time later than the current time would give a negative value; it is shown as a
    // zero duration.
    if (AEcoule < 0) AEcoule = 0;
    const double jours = std::floor(AEcoule);
    QString texte;
    if (jours >= 2)
        texte = QString::number(int64_t(jours)) + u' ' + LoadResString(UtilisateursConnectes_RS_Jours) + u' ';
    else if (jours >= 1)
        texte = QStringLiteral("1 ") + LoadResString(UtilisateursConnectes_RS_Jour) + u' ';
    return texte + FormatDateTime(FormatSettings().LongTimeFormat, AEcoule - jours);
}

QString TModeleListeUtilisateursConnectes::NomImage(const TypeAffUtilisateurConnecte& ALigne) {
    switch (ALigne.GenreClient) {
        case GP_ServeurHttp:
            return QStringLiteral("IdentificationApplicationNet");
        case GP_ServiceWeb:
            return QStringLiteral("IdentificationApplicationServiceWeb");
        default:
            return QStringLiteral("IdentificationApplicationClient");
    }
}

// Gives the text of every column but the picture one, which falls to the default and stays empty.
// The "-" stands for an unknown value and is more than decoration: the deletion and hint handlers
// compare the user text with it, so it must be changed in all these places together.
QString TModeleListeUtilisateursConnectes::TexteCellule(int AColonne,
                                                        const TypeAffUtilisateurConnecte& ALigne,
                                                        TDateTime AMaintenant) const {
    const bool etablie = EstEtablie(ALigne);
    const QString login = LoginDe(ALigne);
    // The comparison ignores case. A guest gets an empty code, a fixed user name and always the
    // plain "connected" state, whatever Statut holds.
    const bool invite = login.compare(QString::fromUtf16(LoginInvite), Qt::CaseInsensitive) == 0;
    switch (AColonne) {
        case ccPoste:
            return ALigne.Poste;
        case ccCode:
            if (!etablie || login.isEmpty()) return QStringLiteral("-");
            return invite ? QString() : login;
        case ccUtilisateur: {
            if (!etablie) return QStringLiteral("-");
            // The guest stands for the web front end's users, whoever the users table holds.
            if (invite) return LoadResString(UtilisateursConnectes_RS_Invite);
            // The replaceable function comes first and the server's users base serves when it is
            // unset, so the model can be used without that base.
            const QString libelle =
                LibelleUtilisateur ? LibelleUtilisateur(login) : LibelleUtilisateurBase(login);
            return libelle.isEmpty() ? QStringLiteral("-") : libelle;
        }
        case ccEtat:
            if (!etablie) return LoadResString(UtilisateursConnectes_RS_ChoixBase);
            return invite ? LoadResString(UtilisateursConnectes_RS_Connecte)
                          : LibelleStatutConnexion(TypeStatutConnection(ALigne.Statut));
        case ccNumero:
            return QString::number(ALigne.IdentConnexion);
        case ccDuree:
            if (!etablie) return QStringLiteral("-");
            // A connection with a base chosen but no login to modify or consult has an empty
            // duration, while one still choosing its base has "-".
            return EstActive(ALigne) ? TexteDuree(AMaintenant - ALigne.HeureConnexion) : QString();
        default:
            return {};
    }
}

// With a Login function set, its answer is final: an empty login is not replaced by StrIdentite.
QString TModeleListeUtilisateursConnectes::LoginDe(const TypeAffUtilisateurConnecte& ALigne) const {
    return Login ? Login(ALigne) : ALigne.StrIdentite;
}

// Row 0 and rows past the end give nullptr, which lets callers loop from 1 until nothing comes
// back and pass numbers without checking them first.
const TypeAffUtilisateurConnecte* TModeleListeUtilisateursConnectes::Ligne(uint32_t ANumero) const {
    return ANumero >= 1 && ANumero <= Table.Nombre() ? &Table.Lire(ANumero) : nullptr;
}

// Turns row numbers into connection identifiers. Rows that no longer exist or are not active are
// dropped without notice, so the result may be shorter than the list given, or empty.
std::vector<uint32_t> TModeleListeUtilisateursConnectes::ConnexionsActives(
    const std::vector<uint32_t>& ANumeros) const {
    std::vector<uint32_t> r;
    for (uint32_t n : ANumeros)
        if (const TypeAffUtilisateurConnecte* l = Ligne(n); l && EstActive(*l))
            r.push_back(l->IdentConnexion);
    return r;
}

// Without a function giving the connected user, the answer is false and both commands are refused.
bool AdministrateurConnecte() {
    const TContexteAdministration& c = ContexteAdministration();
    return c.UtilisateurConnecte && UtilisateurAdministrePlanningEnService(c.UtilisateurConnecte());
}

// --- the window

class TFormListeUtilisateursConnectes::TEvenements : public TEvenementsListe {
public:
    // Passes the list's events on to the window. It keeps only a reference, so it can be built
    // while the window is still under construction.
    explicit TEvenements(TFormListeUtilisateursConnectes& AFiche) : FFiche(AFiche) {}
    void SurSelection() override { FFiche.ListeConnexionsSurSelection(); }
    std::optional<bool> SurRequeteSuppression(TListCoord ACellule) override {
        return FFiche.ListeConnexionsSurRequeteSuppression(ACellule.Y);
    }
    void SurSuppression() override { FFiche.ListeConnexionsSurSuppression(); }
    std::optional<QString> SurAccederInfoFantome(int, int ARow) override {
        return FFiche.ListeConnexionsSurAccederInfoFantome(ARow);
    }

private:
    TFormListeUtilisateursConnectes& FFiche;
};

TFormListeUtilisateursConnectes::TFormListeUtilisateursConnectes(
    Ref<IActionAffichageUtilisateurConnecte> AAction, Ref<IServeur> AServeur, QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner),
      FAction(std::move(AAction)),
      FEvenements(std::make_unique<TEvenements>(*this)) {
    // The lambda holds its own reference to the server, so the model can ask for a login as long
    // as it lives. The server is asked again for each text; a client it no longer knows gives an
    // empty login, shown as "-". Without a server the row's own identity is used.
    if (AServeur)
        FModele.Login = [AServeur](const TypeAffUtilisateurConnecte& ALigne) {
            TypeClientIP client;
            return AServeur->LireClient(int32_t(ALigne.IdentConnexion), client) ? client.Login.VersChaine()
                                                                                : QString();
        };
    setObjectName(QStringLiteral("FormListeUtilisateursConnectes"));
    SetCaption(LoadResString(UtilisateursConnectes_RS_Caption));
    Resizeable = true;
    QWidget* c = Client();
    ListeConnexions = new TKXSkinListe(c);
    ListeConnexions->setObjectName(QStringLiteral("ListeConnexions"));
    ListeConnexions->SetEvenements(FEvenements.get());
    TTarquoStringList* liste = ListeConnexions->Liste();
    liste->SetFixedCols(0);
    liste->SetRowCount(2);
    liste->SetFixedRows(1);
    liste->SetTarquoOptions(OptT(AvecMultiSelec) | OptT(AvecSuppression));
    OkButton = new TKXbsSkinButton(c);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->SetCaption(LoadResString(UtilisateursConnectes_RS_Fermer));
    OkButton->ModalResult = mrOk;
    BtnDeconnecter = new TKXbsSkinButton(c);
    BtnDeconnecter->setObjectName(QStringLiteral("BtnDeconnecter"));
    BtnDeconnecter->SetCaption(LoadResString(UtilisateursConnectes_RS_Deconnecter));
    BtnDeconnecter->OnClick = [this] { BtnDeconnecterClick(); };
    BtnEnvoyerMessage = new TKXbsSkinButton(c);
    BtnEnvoyerMessage->setObjectName(QStringLiteral("BtnEnvoyerMessage"));
    BtnEnvoyerMessage->SetCaption(LoadResString(UtilisateursConnectes_RS_EnvoyerMessage));
    BtnEnvoyerMessage->OnClick = [this] { BtnEnvoyerMessageClick(); };
    DefinirColonnes();
    // The table is still empty here, so this disables both command buttons. It must come after
    // their creation, since it sets their state.
    ListeConnexionsSurSelection();
    // The durations run to the time they are drawn: redrawn every second while shown.
    MinuterieDuree = new QTimer(this);
    MinuterieDuree->setObjectName(QStringLiteral("MinuterieDuree"));
    MinuterieDuree->setInterval(1000);
    connect(MinuterieDuree, &QTimer::timeout, this,
            [this] { ListeConnexions->Liste()->viewport()->update(); });
    SetClientWidth(700);
    SetClientHeight(300);
    // Registered last, because a refresh uses the list, its columns and both buttons.
    if (FAction) FAction->DefinirCibleRafraichissement([this] { Actualiser(); });
}

TFormListeUtilisateursConnectes::~TFormListeUtilisateursConnectes() {
    // Set before anything else, so that a refresh arriving during destruction returns at once.
    FDestruction = true;
    if (FAction) FAction->DefinirCibleRafraichissement({});
    // FEvenements is destroyed with the members, before the QWidget base deletes the child
    // widgets. The list must therefore let go of its plain pointer first.
    ListeConnexions->SetEvenements(nullptr);
}

// The same two painting functions serve all the columns. They work out at each call which column
// they are drawing, and only the picture column gets a hint, as it has no text to explain it.
void TFormListeUtilisateursConnectes::DefinirColonnes() {
    for (int i = 0; i < cNombreColonnesConnectes; ++i) {
        const TColonneConnectes& c = cColonnesConnectes[i];
        ListeConnexions->AjouterColonneAvecMethodes(
            QString::fromUtf16(c.Id), c.Largeur,
            [this](TTarquoStringList* l, int ACol, int, QRect& r, TListTarquoDrawState) {
                DessinerTitre(l, ACol, r);
            },
            {},
            [this](TTarquoStringList* l, int ACol, int ARow, QRect& r, TListTarquoDrawState s) {
                DessinerCellule(l, ACol, ARow, r, s);
            },
            {}, i == ccType ? LoadResString(UtilisateursConnectes_RS_HintType) : QString());
    }
}

// Translates a displayed position into an index of cColonnesConnectes. The grid counts displayed
// ranks from 1, hence the + 1, and the match is made on the name, so it does not rely on the
// displayed order being that of the table. -1 means that there is nothing to draw.
int TFormListeUtilisateursConnectes::ColonneAffichee(const TTarquoStringList* AListe, int ACol) const {
    const TInfoColonne* c = AListe->GetColParRangAffiche(ACol + 1);
    if (!c) return -1;
    for (int i = 0; i < cNombreColonnesConnectes; ++i)
        if (c->Nom == QString::fromUtf16(cColonnesConnectes[i].Id)) return i;
    return -1;
}

void TFormListeUtilisateursConnectes::ReinitialiserLargeurs() {
    TTarquoStringList* liste = ListeConnexions->Liste();
    const auto& largeurs = TModeleListeUtilisateursConnectes::LargeursColonnes();
    // The loop stops before the last column, which takes its ideal width below when the list can
    // give one above 0. Any width changed since the last refresh is put back.
    for (int i = 0; i + 1 < cNombreColonnesConnectes; ++i)
        liste->SetLargeurColParNom(QString::fromUtf16(cColonnesConnectes[i].Id), largeurs[size_t(i)]);
    const QString derniere = QString::fromUtf16(cColonnesConnectes[ccDuree].Id);
    const int ideale = ListeConnexions->GetLargeurColIdealeParNom(derniere);
    if (ideale > 0) liste->SetLargeurColParNom(derniere, ideale);
}

void TFormListeUtilisateursConnectes::Actualiser() {
    if (FDestruction) return;
    // The table is filled before the row count changes, because painting and selection both look
    // their rows up in it.
    if (FAction) FAction->RemplirAffichage(FModele.Table);
    ListeConnexions->DefinirNombreLignes(int(FModele.Table.Nombre()), 0, 0);
    ReinitialiserLargeurs();
    ListeConnexionsSurSelection();
    ListeConnexions->Liste()->viewport()->update();
    if (!SurTrace) return;
    QStringList lignes;
    // Rows are read until Ligne returns nullptr. The trace leaves out the duration, which would
    // make it differ at nearly every refresh and defeat the comparison with the last trace.
    for (uint32_t n = 1; const TypeAffUtilisateurConnecte* ligne = FModele.Ligne(n); ++n) {
        QStringList cellules;
        for (int colonne : {ccPoste, ccCode, ccUtilisateur, ccEtat})
            cellules << FModele.TexteCellule(colonne, *ligne, Now());
        lignes << cellules.join(QStringLiteral(" | "));
    }
    const QString trace =
        QStringLiteral("Utilisateurs connectés : %1").arg(lignes.join(QStringLiteral(" ; ")));
    if (trace == FDerniereTrace) return;
    FDerniereTrace = trace;
    SurTrace(trace);
}

const TypeAffUtilisateurConnecte* TFormListeUtilisateursConnectes::ConnexionDeLigne(int ARow) const {
    const int fixes = ListeConnexions->Liste()->FixedRows();
    // With one fixed row, grid row 1 is data row 1 and grid row 3 is data row 3. The blank row of
    // an empty list is past the end of the table and gives nullptr.
    return ARow < fixes ? nullptr : FModele.Ligne(uint32_t(ARow - fixes + 1));
}

std::vector<uint32_t> TFormListeUtilisateursConnectes::LignesSelectionnees() const {
    const TTarquoStringList* liste = ListeConnexions->Liste();
    std::vector<uint32_t> r;
    for (uint32_t k = 1; k <= liste->NombreLignesSelectionnees(); ++k) {
        const int row = int(liste->GetLigneSelectionnee(k));
        // The grid keeps a blank row when no one is connected: a row without its connection
        // is no selection, so that the actions stay off on an empty list.
        if (row >= liste->FixedRows() && FModele.Ligne(uint32_t(row - liste->FixedRows() + 1)))
            r.push_back(uint32_t(row - liste->FixedRows() + 1));
    }
    return r;
}

void TFormListeUtilisateursConnectes::ListeConnexionsSurSelection() {
    const bool selection = !LignesSelectionnees().empty();
    BtnDeconnecter->setEnabled(selection);
    BtnEnvoyerMessage->setEnabled(selection);
}

void TFormListeUtilisateursConnectes::BtnDeconnecterClick() {
    if (!AdministrateurConnecte()) {
        MessageSimple(true, LoadResString(UtilisateursConnectes_RS_DroitsInsuffisants),
                      LoadResString(UtilisateursConnectes_RS_TitreDeconnexion), MS_Erreur, MS_BoutonsOK);
        return;
    }
    if (MessageSimple(true, LoadResString(UtilisateursConnectes_RS_ConfirmerDeconnexions),
                      LoadResString(UtilisateursConnectes_RS_TitreDeconnexion), MS_Question,
                      MS_BoutonsOuiNon) != MS_ReponseOui)
        return;
    // From the last row to the first, as the rows go away.
    std::vector<uint32_t> lignes = LignesSelectionnees();
    std::reverse(lignes.begin(), lignes.end());
    // The identifiers are all collected before the first disconnection, so rows that move or
    // vanish meanwhile cannot redirect a later one. With rows 1, 3 and 4 selected and row 3
    // inactive, the connection of row 4 goes first, then that of row 1.
    for (uint32_t ident : FModele.ConnexionsActives(lignes))
        FAction->DeconnecterUtilisateur(ident, cCauseDeconnexionAdministrateur);
    Actualiser();
}

void TFormListeUtilisateursConnectes::BtnEnvoyerMessageClick() {
    if (!AdministrateurConnecte()) {
        MessageSimple(true, LoadResString(UtilisateursConnectes_RS_DroitsInsuffisants),
                      LoadResString(UtilisateursConnectes_RS_EnvoyerMessage), MS_Erreur, MS_BoutonsOK);
        return;
    }
    QString texte;
    if (!SaisirMemo(LoadResString(UtilisateursConnectes_RS_EnvoyerMessage),
                    LoadResString(UtilisateursConnectes_RS_Message), 0, 0, cLongueurMessageClient, texte,
                    true))
        return;
    const auto connexions = FModele.ConnexionsActives(LignesSelectionnees());
    for (uint32_t ident : connexions) FAction->EnvoyerMessageUtilisateur(ident, texte);
    // Sent to people: journaled, and said, so that the administrator knows it went.
    const int nombre = int(connexions.size());
    const QString titre = LoadResString(UtilisateursConnectes_RS_EnvoyerMessage);
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(
            QStringLiteral("Application"), LoadResString(PrioriteInfo),
            Format(LoadResString(UtilisateursConnectes_RS_MessageJournal), {nombre, texte}), titre, 0);
    MessageSimple(true, Format(LoadResString(UtilisateursConnectes_RS_MessageEnvoye), {nombre}), titre,
                  MS_Information, MS_BoutonsOK);
}

// Deleting a row in the list means disconnecting its user, so it is accepted only for a row with
// an active connection.
bool TFormListeUtilisateursConnectes::ListeConnexionsSurRequeteSuppression(int ARow) const {
    const TypeAffUtilisateurConnecte* l = ConnexionDeLigne(ARow);
    return l && TModeleListeUtilisateursConnectes::EstActive(*l);
}

// Unlike the button, this handles only the first selected row and names its user in the question.
// The list is refreshed whatever the answer, so the rows shown are again those of the action.
void TFormListeUtilisateursConnectes::ListeConnexionsSurSuppression() {
    const std::vector<uint32_t> lignes = LignesSelectionnees();
    const TypeAffUtilisateurConnecte* l = lignes.empty() ? nullptr : FModele.Ligne(lignes.front());
    if (l && TModeleListeUtilisateursConnectes::EstActive(*l) && AdministrateurConnecte()) {
        const QString utilisateur = FModele.TexteCellule(ccUtilisateur, *l, Now());
        if (utilisateur != u"-" &&
            MessageSimple(true,
                          LoadResString(UtilisateursConnectes_RS_ConfirmerDeconnexion) +
                              QStringLiteral(" '") + utilisateur + QStringLiteral("' ?"),
                          LoadResString(UtilisateursConnectes_RS_TitreDeconnexion), MS_Question,
                          MS_BoutonsOuiNon) == MS_ReponseOui)
            FAction->DeconnecterUtilisateur(l->IdentConnexion, cCauseDeconnexionAdministrateur);
    }
    Actualiser();
}

QString TFormListeUtilisateursConnectes::ListeConnexionsSurAccederInfoFantome(int ARow) const {
    const TypeAffUtilisateurConnecte* l = ConnexionDeLigne(ARow);
    if (!l) return {};
    const QString texte = FModele.TexteCellule(ccUtilisateur, *l, Now());
    return texte == u"-" ? QString() : texte;
}

void TFormListeUtilisateursConnectes::DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter* p = AListe->Canvas();
    const int colonne = ColonneAffichee(AListe, ACol);
    if (!p || colonne < 0) return;
    QFont police = p->font();
    police.setBold(true);
    p->setFont(police);
    DessinerTexteCellule(*p, ARect, 2, 2, QString::fromUtf16(cColonnesConnectes[colonne].Titre), ftCentre);
}

void TFormListeUtilisateursConnectes::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow,
                                                      QRect& ARect, uint8_t AState) {
    QPainter* p = AListe->Canvas();
    const int colonne = ColonneAffichee(AListe, ACol);
    if (!p || colonne < 0) return;
    // A selected cell keeps the brush the grid has prepared; the others get the list's light
    // colour.
    if (!(AState & gdSelected)) p->setBrush(VersQColor(TKXSkinListe::CouleurLegereListe(AListe)));
    // Only the titles are bold.
    QFont police = p->font();
    police.setBold(false);
    p->setFont(police);
    const TypeAffUtilisateurConnecte* l = ConnexionDeLigne(ARow);
    if (!l) {
        // A row whose connection cannot be read is drawn empty.
        p->fillRect(ARect, p->brush());
        return;
    }
    if (colonne == ccType) {
        p->fillRect(ARect, p->brush());
        const QImage image = ImageConnexion(TModeleListeUtilisateursConnectes::NomImage(*l));
        if (!image.isNull()) p->drawImage(ARect.left() + 2, ARect.top() + 1, image);
        return;
    }
    DessinerTexteCellule(*p, ARect, 3, 2, FModele.TexteCellule(colonne, *l, Now()),
                         colonne == ccNumero ? ftDroite : ftGauche);
}

void TFormListeUtilisateursConnectes::showEvent(QShowEvent* AEvent) {
    TKXSkinFormArrondie::showEvent(AEvent);
    // Refreshed at each showing, as connections may have changed while the window was hidden, and
    // before the timer starts redrawing the durations.
    Actualiser();
    MinuterieDuree->start();
}

void TFormListeUtilisateursConnectes::hideEvent(QHideEvent* AEvent) {
    MinuterieDuree->stop();
    TKXSkinFormArrondie::hideEvent(AEvent);
}

void TFormListeUtilisateursConnectes::resizeEvent(QResizeEvent* AEvent) {
    TKXSkinFormArrondie::resizeEvent(AEvent);
    Disposer();
}

// Places the buttons along the bottom and gives the list the rest. In an area 700 by 300, basListe
// is 300 - 26 - 16 = 258, so the list is 684 by 250 and the buttons start at 266, leaving 8 below
// them. The max calls keep the list's size from going negative in a very small window.
void TFormListeUtilisateursConnectes::Disposer() {
    const QRect zone = Client()->rect();
    const int basListe = zone.height() - cHauteurBoutonConnectes - 2 * cMargeConnectes;
    ListeConnexions->setGeometry(cMargeConnectes, cMargeConnectes,
                                 std::max(0, zone.width() - 2 * cMargeConnectes),
                                 std::max(0, basListe - cMargeConnectes));
    const int y = basListe + cMargeConnectes;
    BtnDeconnecter->setGeometry(cMargeConnectes, y, 250, cHauteurBoutonConnectes);
    BtnEnvoyerMessage->setGeometry(BtnDeconnecter->geometry().right() + 7, y, 280, cHauteurBoutonConnectes);
    OkButton->setGeometry(zone.width() - cMargeConnectes - 75, y, 75, cHauteurBoutonConnectes);
}

void AfficherUtilisateursConnectes(Ref<IActionAffichageUtilisateurConnecte> AAction, Ref<IServeur> AServeur,
                                   std::function<void(const QString&)> ASurTrace) {
    TFormListeUtilisateursConnectes fiche(std::move(AAction), std::move(AServeur),
                                          QApplication::activeWindow());
    // Set before the first refresh so that the initial rows are traced. The refresh made on
    // showing repeats the trace only if the rows have changed.
    fiche.SurTrace = std::move(ASurTrace);
    fiche.Actualiser();
    fiche.ShowModal();
}

}  // namespace orv
