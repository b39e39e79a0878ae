// The window of the data server's connected users: kind of program, workstation, code,
// user, state, number and duration of each connection, and the administrator's two
// commands on the selected rows: disconnect (cause 2) and send a message. Only active
// connections (TCP, logged in to modify or consult) are disconnected or messaged, and
// only by an administrator of the planning in service. TModeleListeUtilisateursConnectes
// holds the rows and their texts; the window shows it over the kit's skinned list and is
// refreshed by the listing's action whenever the connected clients change.
//
// Main thread only.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "admin/frame/ContexteAdministration.h"
#include "foundation/runtime/ResourceString.h"
#include "network/ends/AffichageUtilisateursConnectes.h"
#include "network/ends/Serveur.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QTimer;

namespace orv {

class TKXSkinListe;
class TKXbsSkinButton;
class TTarquoStringList;

ORV_RESOURCESTRING(UtilisateursConnectes_RS_Caption, u"Liste des utilisateurs connectés à cette base");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_Fermer, u"Fermer");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_Deconnecter, u"Déconnecter les utilisateurs sélectionnés");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_EnvoyerMessage,
                   u"Envoyer un message aux utilisateurs sélectionnés");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_HintType, u"Type d'application Orvelane connectée");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_TitreDeconnexion, u"Déconnexion d'utilisateurs");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_ConfirmerDeconnexions,
                   u"Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_ConfirmerDeconnexion,
                   u"Voulez-vous vraiment déconnecter l'utilisateur");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_Message, u"Message :");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_MessageEnvoye, u"Le message a été envoyé à %d utilisateur(s).");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_MessageJournal, u"Message envoyé à %d utilisateur(s) : %s");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_ChoixBase, u"Choix d'une base");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_Connecte, u"Connecté");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_Invite, u"Orvelane.net");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_Jour, u"jour");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_Jours, u"jours");
ORV_RESOURCESTRING(UtilisateursConnectes_RS_DroitsInsuffisants, u"Vos droits sont insuffisants.");

// The columns, in their order.
enum TypeColonneConnectes : int {
    ccType,
    ccPoste,
    ccCode,
    ccUtilisateur,
    ccEtat,
    ccNumero,
    ccDuree,
    cNombreColonnesConnectes
};

// The reason a disconnected client is told.
inline constexpr uint8_t cCauseDeconnexionAdministrateur = 2;
inline constexpr int cLongueurMessageClient = 255;

class TModeleListeUtilisateursConnectes {
public:
    TAffichageListeUtilisateurConnecte Table;

    // Established: over TCP with a base chosen. Active: established and logged in to
    // modify or consult.
    static bool EstEtablie(const TypeAffUtilisateurConnecte& ALigne);
    static bool EstActive(const TypeAffUtilisateurConnecte& ALigne);
    // An elapsed time in days: "n jours " or "1 jour " when a day or more, then the time
    // of day in the program's time format.
    static QString TexteDuree(TDateTime AEcoule);
    // The picture of the kind of program.
    static QString NomImage(const TypeAffUtilisateurConnecte& ALigne);
    // The text of a column for a row, AMaintenant the time the durations run to.
    QString TexteCellule(int AColonne, const TypeAffUtilisateurConnecte& ALigne, TDateTime AMaintenant) const;
    QString LoginDe(const TypeAffUtilisateurConnecte& ALigne) const;
    // The row of that number (from 1); nullptr beyond the rows.
    const TypeAffUtilisateurConnecte* Ligne(uint32_t ANumero) const;
    // The connections of the rows of those numbers that are active, in the order given.
    std::vector<uint32_t> ConnexionsActives(const std::vector<uint32_t>& ANumeros) const;
    // The display text of the user of the users table whose login that is; empty when none.
    // Defaults to the server's users base.
    std::function<QString(const QString& ALogin)> LibelleUtilisateur;
    // The login in clear of a row's connection, as the server's record of it holds it (the
    // display row carries the user's name only); unset: the row's identity stands for it.
    std::function<QString(const TypeAffUtilisateurConnecte& ALigne)> Login;
    // The widths the columns get after each refresh (the last one takes its ideal width).
    static const std::array<int, cNombreColonnesConnectes>& LargeursColonnes();
};

// The administrator at the window administers the planning in service.
bool AdministrateurConnecte();

class TFormListeUtilisateursConnectes : public TKXSkinFormArrondie, public IActualisable {
public:
    // AAction fills the rows, disconnects and sends the messages; the window becomes its
    // refresh target while it lives.
    // AServeur, when given, tells each connection's login.
    explicit TFormListeUtilisateursConnectes(Ref<IActionAffichageUtilisateurConnecte> AAction,
                                             Ref<IServeur> AServeur = {}, QWidget* AOwner = nullptr);
    ~TFormListeUtilisateursConnectes() override;

    // Fills the rows anew and resets the column widths.
    void Actualiser() override;

    // The handlers, public for the window's tests.
    void BtnDeconnecterClick();
    void BtnEnvoyerMessageClick();
    void ListeConnexionsSurSelection();
    bool ListeConnexionsSurRequeteSuppression(int ARow) const;
    void ListeConnexionsSurSuppression();
    QString ListeConnexionsSurAccederInfoFantome(int ARow) const;

    // The row shown at a grid row; nullptr for a fixed row or none.
    const TypeAffUtilisateurConnecte* ConnexionDeLigne(int ARow) const;
    // The data row numbers (from 1) selected, in ascending order.
    std::vector<uint32_t> LignesSelectionnees() const;

    TModeleListeUtilisateursConnectes& Modele() { return FModele; }

    // Told the rows shown after each refresh that changes them: post, login, user and state
    // of each, as the program's traces carry them.
    std::function<void(const QString&)> SurTrace;

    TKXbsSkinButton* OkButton = nullptr;
    TKXSkinListe* ListeConnexions = nullptr;
    TKXbsSkinButton* BtnDeconnecter = nullptr;
    TKXbsSkinButton* BtnEnvoyerMessage = nullptr;
    QTimer* MinuterieDuree = nullptr;  // redraws the durations, running while shown

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    class TEvenements;
    void DefinirColonnes();
    void DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect);
    void DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect, uint8_t AState);
    int ColonneAffichee(const TTarquoStringList* AListe, int ACol) const;
    void ReinitialiserLargeurs();
    void Disposer();

    Ref<IActionAffichageUtilisateurConnecte> FAction;
    TModeleListeUtilisateursConnectes FModele;
    std::unique_ptr<TEvenements> FEvenements;
    bool FDestruction = false;
    QString FDerniereTrace;
};

// The window over that action and server, shown modally; ASurTrace becomes its SurTrace.
void AfficherUtilisateursConnectes(Ref<IActionAffichageUtilisateurConnecte> AAction, Ref<IServeur> AServeur,
                                   std::function<void(const QString&)> ASurTrace = {});

}  // namespace orv
