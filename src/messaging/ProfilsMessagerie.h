// Messaging profiles: named SMTP server settings kept by the controller, which serves them
// through IServiceProfilsMessagerie on the users base's list of service proxies. The
// management dialog (messaging/forms) edits a local copy and sends the changes once
// validated; its rules are TModeleGestionProfilsMessagerie's, tested without a display.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/TypeDesc.h"
#include "messaging/ParametresSmtp.h"

namespace orv {

ORV_RESOURCESTRING(ProfilsMessagerie_RS_Titre, u"Gestion des profils de messagerie");
ORV_RESOURCESTRING(ProfilsMessagerie_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ProfilsMessagerie_RS_Nouveau, u"Nouveau profil de messagerie");
ORV_RESOURCESTRING(ProfilsMessagerie_RS_Selectionner, u"Sélectionner un profil de messagerie dans la liste");
ORV_RESOURCESTRING(ProfilsMessagerie_RS_NomExistant, u"Un profil de messagerie existe déjà avec ce nom");
ORV_RESOURCESTRING(ProfilsMessagerie_RS_Echecs, u"%d échec(s)");

// The wire form of the settings: the account's fields in their order; the TLS files and
// the clear-authentication switch stay with the machine that uses them.
ORV_RECORD(TypeParametresSmtp, ORV_CHAMP(Confirmes), ORV_CHAMP(NomServeur), ORV_CHAMP(PortIpServeur),
           ORV_CHAMP(NomExpediteur), ORV_CHAMP(AdresseExpediteur), ORV_CHAMP(AdresseReponse),
           ORV_CHAMP(ConserverUneCopie), ORV_CHAMP(AdresseDesCopies), ORV_CHAMP(TousEnCopieCachee),
           ORV_CHAMP(AvecAuthentification), ORV_CHAMP(Identifiant), ORV_CHAMP(MotDePasse),
           ORV_CHAMP(TLSImplicite), ORV_CHAMP(IgnorerStartTls), ORV_CHAMP(TimeOut));

struct TypeProfilMessagerie {
    QString Identifiant;  // given by the service
    QString Nom;          // unique
    TypeParametresSmtp Parametres;
    bool operator==(const TypeProfilMessagerie&) const = default;
};
ORV_RECORD(TypeProfilMessagerie, ORV_CHAMP(Identifiant), ORV_CHAMP(Nom), ORV_CHAMP(Parametres));
using TArrayProfilMessagerie = QList<TypeProfilMessagerie>;

struct IServiceProfilsMessagerie : virtual IInterface {
    ORV_INTERFACE_ID("{1330864F-3299-43DA-BD1D-46D3CA183B87}");
    virtual TArrayProfilMessagerie RecupererListe() = 0;
    virtual void AjouterProfil(const TypeProfilMessagerie& AProfil) = 0;
    virtual void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) = 0;
    virtual void SupprimerProfil(const QString& AIdentifiant) = 0;
};
ORV_INTERFACE(IServiceProfilsMessagerie, nullptr, ORV_METHODE(RecupererListe),
              ORV_METHODE(AjouterProfil, "AProfil"), ORV_METHODE(ModifierProfil, "AIdentifiant", "AProfil"),
              ORV_METHODE(SupprimerProfil, "AIdentifiant"));

// The service in a list of service proxies: its local implementation, or the typed face of
// the proxy fetched from the controller; nil when the list has none.
Ref<IServiceProfilsMessagerie> ServiceProfilsMessagerie(const TListeProxiesServicesInvocables* AListe);
// The users base's list, which the controller's link fills; nil without that link.
Ref<IServiceProfilsMessagerie> ServiceProfilsMessagerie();

enum class TypeStatutModificationProfil { SMP_NonModifie, SMP_Cree, SMP_Modifie };

struct TypeAffProfilMessagerie {
    TypeProfilMessagerie Profil;
    TypeStatutModificationProfil Statut = TypeStatutModificationProfil::SMP_NonModifie;
};

// The dialog's local copy: the profiles in name order, each with what happened to it, and
// the identifiers to delete. Nothing reaches the service before Valider.
class TModeleGestionProfilsMessagerie {
public:
    void ChargerProfils(const TArrayProfilMessagerie& AProfils);
    const std::vector<TypeAffProfilMessagerie>& Profils() const { return FProfils; }
    const QStringList& ASupprimer() const { return FASupprimer; }

    // The creation row's edit: a new profile with the defaults, answered as its row; -1
    // for an empty name, or a name in use (AMessage then holds the refusal).
    int Creer(const QString& ANom, QString& AMessage);
    // A row's name edit; false when refused as above. Answers the row it moved to.
    bool Renommer(int& ARang, const QString& ANom, QString& AMessage);
    // The server frame's settings saved into a row: a change marks it modified.
    void EnregistrerParametres(int ARang, const TypeParametresSmtp& AServeur);
    void Supprimer(int ARang);

    // The deletions in order (the first failure stops them), then the creations and
    // modifications in table order. Answers "" or "%d échec(s)" with each failure's message.
    QString Valider(IServiceProfilsMessagerie& AService) const;

    static const int cLongueurNom = 100;

private:
    int Ranger(TypeAffProfilMessagerie AProfil);
    bool NomPris(const QString& ANom, int ASauf) const;

    std::vector<TypeAffProfilMessagerie> FProfils;
    QStringList FASupprimer;
};

}  // namespace orv
