// The common application of the family's programs that hold bases: the command-line
// management of the program's system service (install, uninstall, uninstall all), the
// start-up check of the XML library and the commit mode it registers, and the display
// of verification errors. Also here: the accessors of a few well-known extensions and
// the texts of a result with its details.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "foundation/application/ApplicationDB.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/types/Resultat.h"

namespace orv {

ORV_RESOURCESTRING(ApplicationCommune_RS_ParametreManquant, u"Paramètre \"%s\" manquant");
ORV_RESOURCESTRING(ApplicationCommune_RS_ExtensionNonTrouvee,
                   u"Erreur interne : Extension \"IConsultationEtatModeExclusif\" non trouvée");
ORV_RESOURCESTRING(ApplicationCommune_RS_ErreurBaseDeDonnees, u"Erreur Base de données");
ORV_RESOURCESTRING(ApplicationCommune_RS_Detail, u"Détail :");
ORV_RESOURCESTRING(ApplicationCommune_RS_ServicesXML,
                   u"La bibliothèque XML (libxml2) est introuvable ou trop ancienne.\nVeuillez appliquer "
                   u"les mises à jour du système, y compris les mises à jour facultatives, ou installer une "
                   u"version plus récente de libxml2.");
ORV_RESOURCESTRING(ApplicationCommune_RS_DroitsServices,
                   u"L'installation et la suppression des services nécessitent les droits du "
                   u"superutilisateur (root) : relancez la commande avec ces droits.");

// The network interlocutor: the link to one peer. Stored and handed back here; its
// operations belong to the network layer.
struct IInterlocuteur : virtual IInterface {
    ORV_INTERFACE_ID("{C9C09F2B-DEB1-4224-B008-D7852952F4A4}");
};

// The read side of the server's exclusive mode; its operations belong to the network
// layer, which registers it.
struct IConsultationEtatModeExclusif : virtual IInterface {
    ORV_INTERFACE_ID("{19A0488E-871A-4A51-95C1-8135CB9E4BCD}");
    // The program's mode, then one client's (by connection identifier).
    virtual bool GetModeExclusif() = 0;
    virtual bool GetModeExclusifClient(int32_t AIdentConnexion) = 0;
    virtual bool GetModeExclusifReserve() { return false; }
    virtual bool GetVerrouModeExclusif() = 0;
    virtual bool GetVerrouModeExclusifClient(int32_t AIdentConnexion) = 0;
    virtual bool GetVerrouModeExclusifReserve() { return false; }
    virtual TypeActionExclusive GetAction() = 0;
    virtual bool GetModificationsValidees() = 0;
    // The connection that holds, or last held, the mode.
    virtual int32_t GetIdentDemandeur() = 0;
};

// How the persisted bases commit.
struct IModeCommit : virtual IInterface {
    ORV_INTERFACE_ID("{1AA6C10B-46CB-48C3-9999-09DF1B9ED3DB}");
    // True: the persisted bases do not record their modification commands.
    virtual bool EstJournalSuspendu() = 0;
};

class TModeCommitApplication : public TObjetInterfacable, public virtual IModeCommit {
    ORV_INTERFACES(TObjetInterfacable, IModeCommit)
public:
    TModeCommitApplication() : TObjetInterfacable(true) {}
    bool EstJournalSuspendu() override { return false; }
};

// The registered extensions; empty when absent.
Ref<IModeCommit> ModeCommit();
// Raises Exception "Erreur interne : Extension ..." when none is registered.
Ref<IConsultationEtatModeExclusif> ConsultationEtatModeExclusif();
bool EssayerConsultationEtatModeExclusif(Ref<IConsultationEtatModeExclusif>& AConsultation);

// The result's message; with sub-results, followed by a blank line, "Détail :" and one
// line per sub-result (the whole tree, depth first).
QString MessageAvecDetail(IResultat* AResultat);
// The result's message, then each sub-result's preceded by the separator.
QString MessageResultatComplet(IResultat* AResultat, const QString& ASeparateur);

// Lets the main thread's queue serve every event already waiting, then returns.
void TraiterMessagesEnAttente();
// Raises Exception "Paramètre \"<nom>\" manquant" when `AManquant`.
void VerifierParametre(bool AManquant, const QString& ANom);

class TApplicationCommuneKestrany : public TApplicationDBKestrany {
    ORV_CLASSE(TApplicationCommuneKestrany, TApplicationDBKestrany)
public:
    // With -InstallerServiceNT, -DesinstallerServiceNT or -DesinstallerServicesNTKestrany
    // (and their values), does that and answers 1, so the program ends; a missing value
    // or a failure is shown in an error box. Otherwise answers the inherited answer.
    int TraiterLigneDeCommande() override;
    // After the inherited step: the XML check.
    void Initialiser() override;
    // After the inherited step: the commit mode, unless one is registered already.
    void Lancer() override;
    void Finaliser() override;
    // Install and uninstall need the superuser when the units go to the system's folder;
    // without the rights a clear refusal is shown and nothing is done.
    void InstallerServiceNT() override;
    void DesinstallerServiceNT() override;
    // Shows the errors with their details in a "Erreur Base de données" box.
    void ErreurVerification(IErreur* AErreur) override;

    // The product name quoted in service messages; empty here.
    virtual QString GetNomProduit() const { return {}; }
    // Builds, writes out, reads back and queries (prefixed and name() selections) a small
    // namespaced document; raises Exception "La bibliothèque XML ..." when any step fails.
    virtual void VerifierServicesXML();
    // Called with true before a long operation on the base, with false after it.
    virtual void SignalerApplicationOccupee(bool) {}

    // Uninstalls every service of the family whose title holds the criterion and shows
    // the report.
    void DesinstallerServicesNTKestrany(const QString& ACritere);
    void DesinstallerServicesAvecRapport(const QString& ACritere);

protected:
    // False when services cannot be installed or removed by this process (a system
    // folder of units and no superuser rights).
    virtual bool PeutGererServices() const;

private:
    bool RefuserSansDroits();
};

// ApplicationCourante() as the common application; EInvalidCast for another class.
TApplicationCommuneKestrany& ApplicationCommuneKestrany();

}  // namespace orv
