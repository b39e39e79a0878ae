// The information feed's manager, registered for the whole program under
// IID_GestionInfosDynamiques: it keeps the feed's status, starts the download (one at a
// time), shows the cached news in the news window and adds the feed's entries to a menu.
// The window and the menu items are the window layer's (messaging/forms), reached through
// the IVueInfosDynamiques it installs; without one (service mode) nothing is shown.
// Priority 1 and 3 messages pop up once per run, priority 2 once per user and run;
// messages a user marked read are not shown to that user again, except by the menu
// command, which shows everything for the audience. Everything runs on the main thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "messaging/InfosDynamiques.h"

namespace orv {

ORV_RESOURCESTRING(InfosDyn_RS_VoirInformations, u"Voir les informations...");
ORV_RESOURCESTRING(InfosDyn_RS_QuestionUrlTest, u"Voulez-vous récupérer les informations dynamiques sur ");

// What the manager needs of a news window (tests put a recording one in its place).
class IHTMLAffichable {
public:
    virtual ~IHTMLAffichable() = default;
    virtual int AfficherModal() = 0;
    virtual void ChargerContenuHTML(const QString& APage) = 0;
    // A CSS rule colouring the scroll bars after the window's skin; empty without skin.
    virtual QString StyleBarresDefilement() = 0;
    virtual void SetCaseMessagesLusVisible(bool AVisible) = 0;
    virtual bool CaseMessagesLusCochee() = 0;
};

// The feed's window and menu items, which the window layer installs once at start-up.
class IVueInfosDynamiques {
public:
    virtual ~IVueInfosDynamiques() = default;
    // A news window, shown modally by the manager.
    virtual std::unique_ptr<IHTMLAffichable> CreerFiche() = 0;
    // Rebuilds the feed's items beside AAncre in its menu, "Voir les informations..." running
    // AOnClickNews; false when AAncre is in no menu.
    virtual bool ConstruireMenus(TMenuItem* AAncre, TypeEnsCibleInfosDyn ACibles,
                                 std::function<void()> AOnClickNews) = 0;
    // Removes the feed's items from AAncre's menu; false when AAncre is in no menu.
    virtual bool DetruireMenus(TMenuItem* AAncre) = 0;
};

// Installs the view (nil: none, as in service mode); the caller keeps it alive meanwhile.
void InstallerVueInfosDynamiques(IVueInfosDynamiques* AVue);
IVueInfosDynamiques* VueInfosDynamiques();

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
    // The news window: the installed view's; nil without one, and the news stays unread.
    virtual std::unique_ptr<IHTMLAffichable> CreerFiche();

private:
    int32_t FStatut = 0;
    std::unique_ptr<TEtatInfosDynamiques> FEtat;
    IHTMLAffichable* FFiche = nullptr;  // the news window being shown
};

// The display side; it reads the cache file once per call.
class TAffichageInfosDynamiques {
public:
    TAffichageInfosDynamiques() = delete;
    static void AfficheNewsStd(TypeEnsCibleInfosDyn ACibles, IHTMLAffichable& AHTMLAffichable,
                               const TypeEnsemblePriorites& APriorites, const QString& ALogin,
                               bool AForceAffichage);
};

}  // namespace orv
