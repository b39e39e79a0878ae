// The application's settings document: the settings that belong to the program on this
// machine rather than to a base, kept as one XML file whose root "ROOT" holds one
// element per module, each with its own format version ("VERSION"). A module reads its
// element, and rewrites it whole before saving the document.
#pragma once

#include <QByteArray>
#include <QString>

#include "foundation/runtime/ObjetInterfacable.h"

// libxml2's document and node, as libxml/tree.h declares them: only the files that walk
// them parse it.
struct _xmlDoc;
struct _xmlNode;
typedef struct _xmlDoc* xmlDocPtr;
typedef struct _xmlNode* xmlNodePtr;

namespace orv {

struct IPersistanceParametresApplicatif : virtual IInterface {
    ORV_INTERFACE_ID("{55CA6B1C-CA9F-4104-8439-51F56B3640D8}");
    // Writes the document; false when it could not be written.
    virtual bool Enregistrer() = 0;
    // Reads the document again; what was not saved is lost.
    virtual void Charger() = 0;
    // The document's root element; nullptr without document.
    virtual void GetRacine(xmlNodePtr& ANoeud) = 0;
    // The root's child element of that tag and its VERSION (1 when absent or not a
    // number). When the document lacks it, the same in the second document, parDefaut
    // then being true. False (node nullptr) when neither has it.
    virtual bool ChercherNoeud(const QString& ATag, xmlNodePtr& ANoeud, int& AVersion, bool& AParDefaut) = 0;
    // The root's child element of that tag: removed and made again when reinitialiser,
    // made at the end of the root when missing; its VERSION is set when version is not 0.
    // The node belongs to the document.
    virtual void NoeudPourEcriture(const QString& ATag, int AVersion, xmlNodePtr& ANoeud,
                                   bool AReinitialiser) = 0;
};

// The keeper of the copies that each version leaves of the document, so that a later
// version finds the settings of an earlier one.
struct IRecuperateurConfiguration : virtual IInterface {
    ORV_INTERFACE_ID("{49FCD597-2304-445E-8BCC-13CE58BD9A35}");
    // Keeps the document's text as the running version's copy. May raise; the document
    // ignores it.
    virtual void Sauvegarder(const QByteArray& ADocument) = 0;
    // The path of the most recent copy left by an earlier version; false when none.
    virtual bool Recuperer(QString& AChemin) = 0;
};

// The settings document over a file. The second document is a copy left by an earlier
// version, read only when the file itself is missing or unreadable, so that its
// settings carry over until a module writes them again.
class TPersistanceParametresApplicatif : public TObjetInterfacable,
                                         public virtual IPersistanceParametresApplicatif {
    ORV_INTERFACES(TObjetInterfacable, IPersistanceParametresApplicatif)
public:
    // `fichier` empty: "<program>.xcfg" in the application's data folder (the application
    // must be registered). Reads the document at once. Self-freeing.
    explicit TPersistanceParametresApplicatif(QString fichier = {}, QString fichierPrecedent = {});
    // The same, the earlier copy given by the keeper, which also receives each save.
    TPersistanceParametresApplicatif(QString fichier, Ref<IRecuperateurConfiguration> recuperateur);
    ~TPersistanceParametresApplicatif() override;

    // Sets the root's VERSION to the application's version when it is known, creates the
    // folder when missing and replaces the file whole, so that a failed write leaves the
    // former file intact; a failure is journaled.
    bool Enregistrer() override;
    // A missing file, one that does not parse or whose root is not "ROOT" gives a new
    // document: the declaration (1.0, UTF-8) and an empty "ROOT"; an unusable file is
    // deleted. A file that cannot be read gives the same new document but stays as it is:
    // the failure is journaled and Enregistrer refuses to replace it until a Charger
    // reads it.
    void Charger() override;
    void GetRacine(xmlNodePtr& ANoeud) override;
    bool ChercherNoeud(const QString& ATag, xmlNodePtr& ANoeud, int& AVersion, bool& AParDefaut) override;
    void NoeudPourEcriture(const QString& ATag, int AVersion, xmlNodePtr& ANoeud,
                           bool AReinitialiser) override;

    const QString& NomFichier() const { return FNomFichier; }

private:
    QString FNomFichier;
    QString FNomFichierPrecedent;
    Ref<IRecuperateurConfiguration> FRecuperateur;  // may be nil
    xmlDocPtr FDocument = nullptr;
    xmlDocPtr FDocumentPrecedent = nullptr;  // only while the file was unusable
    bool FIllisible = false;                 // the file is there but could not be read
};

// For the modules that read their element: the text of its first child element of that
// tag; false (text unchanged) when there is none.
bool TexteEnfant(xmlNodePtr ANoeud, const char* ATag, QString& ATexte);

}  // namespace orv
