// The information feed's manager, registered for the whole program under
// IID_GestionInfosDynamiques: it keeps the feed's status, starts the download (one at a
// time), shows the cached news in the news window and adds the feed's entries to a menu.
// Priority 1 and 3 messages pop up once per run, priority 2 once per user and run;
// messages a user marked read are not shown to that user again, except by the menu
// command, which shows everything for the audience. Everything runs on the main thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "messaging/InfosDynamiques.h"
#include "messaging/forms/FicheSkinneeBrowser.h"
#include "ui/kit/skin/Menus.h"

namespace orv {

ORV_RESOURCESTRING(InfosDyn_RS_VoirInformations, u"Voir les informations...");
ORV_RESOURCESTRING(InfosDyn_RS_QuestionUrlTest, u"Voulez-vous récupérer les informations dynamiques sur ");

// A menu item the feed added; the URL items carry the address they open.
class TMenuItemDynamique : public TMenuItem {};
class TMenuItemDynamiqueURL : public TMenuItemDynamique {
public:
    explicit TMenuItemDynamiqueURL(const QString& AURL) : FURL(AURL) {}
    const QString& URL() const { return FURL; }

private:
    QString FURL;
};

class TEtatInfosDynamiques {
public:
    TEtatInfosDynamiques();
    // No download runs and the cache file exists.
    bool InformationsDisponibles() const;
    void NotificationUtilisateurChange(TypeEnsCibleInfosDyn ATypeUsers, const TypeLoginCrypte& ALogin);
    // Whether messages of these priorities are still to pop up; removes 1 and 3 when they
    // already did this run.
    bool IlYaDesMessagesAAfficher(TypeEnsemblePriorites& APriorites) const;
    void MarquerLesMessagesPrioritairesVus(const TypeEnsemblePriorites& APriorites);

    std::shared_ptr<TThreadInfosDynamiques::TControle> Thread;  // the running download, or none
    bool FMenusBaseNonChargee = false;
    bool FMenusBaseChargee = false;
    QString FLoginUserConnecte;                    // login key of the connected user, empty when none
    QByteArray FMessagesPrioritairesVusParCrypte;  // scrambled clear logins, CR LF separated
    bool FMessagesPrioritairesVusParUtilisateurAnonyme = false;
    TypeEnsCibleInfosDyn FCibles = Cible(CID_Tous);
};

class TGestionInfosDynamiques : public TObjetInterfacable, public virtual IGestionInfosDynamiques {
    ORV_INTERFACES(TObjetInterfacable, IGestionInfosDynamiques)
public:
    TGestionInfosDynamiques();
    ~TGestionInfosDynamiques() override;

    int32_t GetStatut() override { return FStatut; }
    void SetStatut(int32_t AStatut) override { FStatut = AStatut; }
    // A download already running is kept and the call does nothing.
    void LancerRecuperation(const TypeDemandeInfosDynamiques& ADemande) override;
    void AfficherInformations(const std::vector<int32_t>& APriorites, bool AForceAffichage) override;
    void ConstruireMenus(TMenuItem* AMenuAncre, bool ABaseChargee, bool ADetruire) override;
    void NotificationUtilisateurChange(TypeEnsCibleInfosDyn ATypeUsers,
                                       const TypeLoginCrypte& ALogin) override;

    TEtatInfosDynamiques& Etat() { return *FEtat; }
    // Called when a download has stored its answer (tests wait for it).
    std::function<void()> OnRecuperationTerminee;

protected:
    // The news window; the skinned one here.
    virtual std::unique_ptr<IHTMLAffichable> CreerFiche();

private:
    int32_t FStatut = 0;
    std::unique_ptr<TEtatInfosDynamiques> FEtat;
    IHTMLAffichable* FFiche = nullptr;  // the news window being shown
};

// The display side, each reading the cache file once per call; they never raise.
class TAffichageInfosDynamiques {
public:
    TAffichageInfosDynamiques() = delete;
    static void AfficheNewsStd(TypeEnsCibleInfosDyn ACibles, IHTMLAffichable& AHTMLAffichable,
                               const TypeEnsemblePriorites& APriorites, const QString& ALogin,
                               bool AForceAffichage);
    // Rebuilds the feed's items in AMenuPere at APosition: "Voir les informations..."
    // (disabled without a message for the audience) then the feed's entries.
    static void ConstruireMenusStd(TypeEnsCibleInfosDyn ACibles, TMenuItem* AMenuPere,
                                   std::function<void()> AOnClickNews, int APosition);
    // Removes the feed's items; answers how many went.
    static int DetruireMenusDyn(TMenuItem* AMenuPere);
    static void AjouterMenuDynamique(const TMenusRSS& AMenus, TMenuItem* AMenuPere,
                                     TypeEnsCibleInfosDyn ACibles, int APosition);
    // Opens an http or https address with the desktop; any other is refused (false).
    static bool OuvrirURLMenu(const QString& AURL);
};

}  // namespace orv
