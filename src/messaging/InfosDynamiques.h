// The information feed's content and cache. A worker thread asks the maker's service for
// the feed, sending the cached style version and build date; its answer is posted to the
// main thread, which stores it in the cache file "CacheInfosDyn.xml" with each user's
// read marks (kept only for messages still listed). The display reads the cache only,
// never the network. Every XML text, the service's and the cache's, is read through
// LireDocumentXml.
//
// Cache layout: cache_infosdyn/InfosDynamiques (the answer as received, plus the cached
// style when the answer has none) and cache_infosdyn/users/user[@login] with one
// item_guid per read message.
#pragma once

#include <libxml/tree.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/types/AssociationLoginHexa.h"
#include "model/interfaces/GestionInfosDynamiques.h"

namespace orv {

ORV_RESOURCESTRING(InfosDyn_RS_XmlRecuInvalide, u"Xml reçu invalide");
ORV_RESOURCESTRING(InfosDyn_RS_ErreurLectureCache, u"Erreur Lecture Fichier XML Cache");
ORV_RESOURCESTRING(InfosDyn_RS_RootInvalide, u"root invalide");
ORV_RESOURCESTRING(InfosDyn_RS_DonneesMessage,
                   u"Données insuffisantes pour afficher le message correctement");
ORV_RESOURCESTRING(InfosDyn_RS_DonneesMenu, u"Données insuffisantes pour afficher le menu correctement");
ORV_RESOURCESTRING(InfosDyn_RS_DonneesStockage,
                   u"Données insuffisantes pour stocker une information correctement");

struct LibererDocXml {
    void operator()(xmlDocPtr ADoc) const { xmlFreeDoc(ADoc); }
};
using TDocXml = std::unique_ptr<xmlDoc, LibererDocXml>;

// A document's text in UTF-8, with its XML declaration.
QByteArray OctetsDocumentXml(xmlDocPtr ADoc);

using TypeEnsemblePriorites = std::set<int32_t>;

class TFeuilleDeStyle {
public:
    void LoadFromXML(xmlNodePtr ANode);
    const QString& Version() const { return FVersion; }
    const QString& HTML() const { return FHTML; }

private:
    QString FVersion;
    QString FHTML;
};

class TMessageRSS {
public:
    // Raises "Données insuffisantes pour afficher le message correctement" without a
    // guid, a description or a target naming an audience.
    void LoadFromXML(xmlNodePtr ANode);
    TypeEnsCibleInfosDyn Cibles() const { return FCibles; }
    const QString& HTML() const { return FHTML; }
    int32_t Priorite() const { return FPriorite; }
    const QString& Categorie() const { return FCategorie; }
    const QString& Guid() const { return FGUID; }

private:
    TypeEnsCibleInfosDyn FCibles = 0;
    QString FHTML;
    int32_t FPriorite = 0;
    QString FCategorie;
    QString FGUID;
};

class TUserMessagesLus;

class TMessagesRSS {
public:
    // Every "item" child that loads, in order; identifiers added to the list when given.
    void LoadFromXML(xmlNodePtr ANode, QStringList* AListeIdentifiantMessage = nullptr);
    int CompterMessagesPourCible(TypeEnsCibleInfosDyn ACibles) const;
    // The HTML of the messages for the audience, of a priority in APriorites (any when
    // empty), not in ALus when given, joined by "<BR><BR><HR>"; their identifiers go to
    // AAffiches when given.
    QString GetHTML(TypeEnsCibleInfosDyn ACibles, const TypeEnsemblePriorites& APriorites,
                    const TUserMessagesLus* ALus, QStringList* AAffiches) const;
    const std::vector<std::unique_ptr<TMessageRSS>>& Elements() const { return FElements; }

private:
    std::vector<std::unique_ptr<TMessageRSS>> FElements;
};

class TMenusRSS;

class TMenuRSS {
public:
    // Raises "Données insuffisantes pour afficher le menu correctement" without a title,
    // or for a leaf without link.
    void LoadFromXML(xmlNodePtr ANode);
    TypeEnsCibleInfosDyn Cibles() const { return FCibles; }
    const QString& Caption() const { return FCaption; }
    const QString& URL() const { return FURL; }
    const TMenusRSS* Menus() const { return FMenus.get(); }  // none for a leaf

private:
    TypeEnsCibleInfosDyn FCibles = CiblesToutes;
    QString FCaption;
    QString FURL;
    std::unique_ptr<TMenusRSS> FMenus;
};

class TMenusRSS {
public:
    void LoadFromXML(xmlNodePtr ANode);
    // The entries for the audience at every level (sub-entries counted whatever their
    // parent's audience).
    int CompterMenusPourCible(TypeEnsCibleInfosDyn ACibles) const;
    const std::vector<std::unique_ptr<TMenuRSS>>& Elements() const { return FElements; }

private:
    std::vector<std::unique_ptr<TMenuRSS>> FElements;
};

// The identifiers of the messages one user read (compared without regard to case), and
// the user's login key.
class TUserMessagesLus {
public:
    // Raises "Données insuffisantes pour stocker une information correctement" without a
    // login or without an identifier (after the filter, when given).
    void LoadFromXML(xmlNodePtr ANode, const QStringList* AFiltre);
    // Appends a "user" element with its "item_guid" children.
    void EcrireXML(xmlNodePtr ANodePere) const;
    // Appends the identifiers to this user's element of the cache document.
    void ModifierXML(xmlDocPtr ADoc, const QStringList& ANouveauxLus) const;
    bool EstMessageNonLu(const QString& AIdentifiant) const;
    const QString& Login() const { return FLogin; }
    void SetLogin(const QString& ALogin) { FLogin = ALogin; }
    QStringList& Identifiants() { return FIdentifiants; }
    const QStringList& Identifiants() const { return FIdentifiants; }

private:
    QString FLogin;
    QStringList FIdentifiants;
};

using TUsersMessagesLus = TAssociationLoginHexaObjet<TUserMessagesLus>;

// The user's list by login key (upper-cased), or none.
TUserMessagesLus* TrouverUtilisateurMessagesLus(const TUsersMessagesLus& AAssociation, const QString& ALogin);
// Appends the "users" element to the root (even empty) and each user's marks, key order.
void EcrireUtilisateursMessagesLus(const TUsersMessagesLus& AAssociation, xmlNodePtr ARacine);
// Writes one user's list under the cache document's "users" element, when there is one.
void AjouterUtilisateurMessagesLus(xmlDocPtr ADoc, const TUserMessagesLus& AListe);

class TInfosDynamiques {
public:
    static constexpr int PartieMenus = 1;
    static constexpr int PartieMessages = 2;

    TInfosDynamiques();
    ~TInfosDynamiques();

    TUsersMessagesLus& MessagesLus() { return *FMessagesLus; }
    TFeuilleDeStyle& FeuilleDeStyle() { return FFeuilleDeStyle; }
    TMessagesRSS& Messages() { return FMessages; }
    TMenusRSS& Menus() { return FMenus; }

    // The cache file's full name, in the folder DefinirDossierCache set (the application's
    // data folder by default).
    static QString GetNomFichierCache();
    static void DefinirDossierCache(const QString& ADossier);

    // When AXmlCache is none: with AFromFile and an existing cache file, that file (a file
    // that does not read, or whose root is not "cache_infosdyn", is deleted and none is
    // given); otherwise a new cache document with an empty root.
    void GetXMLCache(TDocXml& AXmlCache, bool AFromFile);
    // The cache document's content becomes the answer element (moved into it) and the
    // read marks of MessagesLus.
    void EcrireXML(xmlDocPtr AXmlDocument, xmlNodePtr ANodeSOAP);
    // The cached style element (none when absent) and its version.
    static xmlNodePtr LireFeuilleDeStyleCache(xmlDocPtr ACache, QString& AVersion);
    static QString LireDateCache(xmlDocPtr ACache);
    // Parts: PartieMessages (the style and the messages), PartieMenus, or both.
    void ChargerDepuisXML(xmlDocPtr ADoc, int AParties);
    void ChargerMessagesLus(xmlDocPtr ADoc, const QStringList* AFiltre);
    static void ListerIdentifiantsReponse(xmlDocPtr AReponse, QStringList& AListe);
    // Appends a copy of AStyle to the answer's channel when it has no style.
    static void CompleterFeuilleDeStyle(xmlDocPtr AReponse, xmlNodePtr AStyle);
    // Split at commas strictly; pieces compared without regard to case. True when the
    // set is not empty.
    static bool ConvertStrToEnsCibleInfosDyn(const QString& AStrValue, TypeEnsCibleInfosDyn& ACible);

    static int32_t LireStatut() { return TStatutInfosDynamiques::LireStatut(); }
    static void EcrireStatut(int32_t AStatut) { TStatutInfosDynamiques::EcrireStatut(AStatut); }

    // The request document for the service.
    static QString DocumentDemande(const TypeDemandeInfosDynamiques& ADemande, const QString& AVersionStyle,
                                   const QString& ADateCache, const QString& AJeton);
    // The cache file ANom when it reads with the right root; otherwise none, and a file
    // that is there is deleted.
    static TDocXml LireCache(const QString& ANom);
    // Stores an answer of the service into the cache file, read marks of messages no
    // longer listed dropped. Raises "Xml reçu invalide" for an answer that does not read;
    // false when the file could not be written.
    static bool MettreAJourCache(const QString& AReponse);
    // Saves a cache document to the cache file (UTF-8, with its XML declaration).
    static bool SauverCache(xmlDocPtr ADoc);
    // The cache file's document, read-only and borrowed until the cache changes: the one
    // this process last wrote or read, while the file keeps the size and time it had then,
    // else the file read again (as LireCache). None without a readable cache. Main thread
    // only: the download's thread reads the file itself.
    static xmlDocPtr CacheLu();

private:
    std::unique_ptr<TUsersMessagesLus> FMessagesLus;
    TFeuilleDeStyle FFeuilleDeStyle;
    TMessagesRSS FMessages;
    TMenusRSS FMenus;
};

// The feed's download, on a thread of the process's pool: reads what the cache holds, asks
// the service, and posts the answer to the main thread, which stores it. Nothing of it
// reaches the user as an error: any failure counts as no answer.
class TThreadInfosDynamiques {
public:
    // What the thread and its owner share; the thread keeps it alive while it runs, so
    // the owner may go first.
    struct TControle {
        std::atomic<bool> Termine{false};  // asked to stop: the answer is dropped
        std::atomic<bool> Fini{false};     // the thread has ended
    };

    // Starts the download (main thread); AFin runs on the main thread with the answer text
    // (empty when none), unless Termine was set first. An empty AUrl means the setting.
    static std::shared_ptr<TControle> Lancer(const TypeDemandeInfosDynamiques& AInfosDemande,
                                             const QString& AUrl, std::function<void(const QString&)> AFin);
    // Lets go of a running thread: it stops caring for its answer.
    static void TermineEtFree(const std::shared_ptr<TControle>& AControle);
    // The request and answer, as the thread runs them (the cache read, then the call).
    static QString DemanderInfos(const TypeDemandeInfosDynamiques& AInfosDemande, const QString& AUrl,
                                 const QString& AJeton, const QString& ANomCache);
};

}  // namespace orv
