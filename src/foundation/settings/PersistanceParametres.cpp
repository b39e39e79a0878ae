#include "foundation/settings/PersistanceParametres.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QLoggingCategory>
#include <cerrno>

#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/DocumentXml.h"
#include "foundation/settings/FormateurXml.h"
#include "platform/Fichiers.h"

namespace orv {

Q_LOGGING_CATEGORY(lcPersistanceParametres, "orv.settings.persistance")

namespace {

constexpr char kRacine[] = "ROOT";
constexpr char kVersion[] = "VERSION";
// Settings files are small; anything larger is not one of ours.
constexpr qint64 kTailleMaximale = cTailleMaximaleDocumentXml;

// A document of ours, or nullptr when it does not parse or has another root. Outside
// entities and the network are never reached.
xmlDocPtr DocumentParametres(xmlDocPtr doc) {
    if (!doc) return nullptr;
    xmlNodePtr racine = xmlDocGetRootElement(doc);
    if (!racine || xmlStrcmp(racine->name, BAD_CAST kRacine) != 0) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    return doc;
}

// The document of the file, or nullptr when it is missing, too large, does not parse,
// has another root or cannot be read.
xmlDocPtr LireDocument(const QString& chemin) {
    return DocumentParametres(LireDocumentXmlFichier(chemin, kTailleMaximale));
}

xmlNodePtr EnfantElement(xmlNodePtr parent, const QByteArray& tag) {
    if (!parent) return nullptr;
    for (xmlNodePtr n = parent->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST tag.constData()) == 0) return n;
    return nullptr;
}

int VersionNoeud(xmlNodePtr n) {
    xmlChar* v = xmlGetProp(n, BAD_CAST kVersion);
    if (!v) return 1;
    bool ok = false;
    const int version = QString::fromUtf8(reinterpret_cast<const char*>(v)).trimmed().toInt(&ok);
    xmlFree(v);
    return ok ? version : 1;
}

QString FichierParDefaut() {
    IContexteProcessus* contexte = ContexteProcessus();
    if (!contexte) throw Exception(KxAppli_RS_NonInitialisee);
    return contexte->RepertoireDonnees() + contexte->NomDuProgramme() + QStringLiteral(".xcfg");
}

}  // namespace

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(QString fichier, QString fichierPrecedent)
    : TObjetInterfacable(true),
      FNomFichier(fichier.isEmpty() ? FichierParDefaut() : std::move(fichier)),
      FNomFichierPrecedent(std::move(fichierPrecedent)) {
    Charger();
}

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(
    QString fichier, Ref<IRecuperateurConfiguration> recuperateur)
    : TObjetInterfacable(true),
      FNomFichier(fichier.isEmpty() ? FichierParDefaut() : std::move(fichier)),
      FRecuperateur(std::move(recuperateur)) {
    Charger();
}

TPersistanceParametresApplicatif::~TPersistanceParametresApplicatif() {
    if (FDocumentPrecedent) xmlFreeDoc(FDocumentPrecedent);
    if (FDocument) xmlFreeDoc(FDocument);
}

void TPersistanceParametresApplicatif::Charger() {
    if (FDocumentPrecedent) xmlFreeDoc(std::exchange(FDocumentPrecedent, nullptr));
    if (FDocument) xmlFreeDoc(std::exchange(FDocument, nullptr));
    FIllisible = false;
    // A file that cannot be read now is kept as it is, and not replaced by a document
    // without its settings; only one that was read and is not ours is deleted.
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    platform::EtatChemin etat;
    int erreur = 0;
    if (systeme.Etat(FNomFichier, etat, erreur)) {
        QByteArray octets;
        if (etat.Taille <= kTailleMaximale && !systeme.LireTout(FNomFichier, octets, erreur)) {
            FIllisible = true;
        } else {
            FDocument = etat.Taille <= kTailleMaximale
                            ? DocumentParametres(LireDocumentXml(octets, kTailleMaximale))
                            : nullptr;
            if (FDocument) return;
            if (!systeme.Supprimer(FNomFichier, erreur))
                qCWarning(lcPersistanceParametres).noquote()
                    << FNomFichier << platform::TexteErreurSysteme(erreur);
        }
    } else if (erreur != ENOENT) {
        FIllisible = true;
    }
    if (FIllisible)
        qCWarning(lcPersistanceParametres).noquote() << FNomFichier << platform::TexteErreurSysteme(erreur);
    FDocument = xmlNewDoc(BAD_CAST "1.0");
    xmlDocSetRootElement(FDocument, xmlNewDocNode(FDocument, nullptr, BAD_CAST kRacine, nullptr));
    QString precedent = FNomFichierPrecedent;
    if (FRecuperateur) {
        try {
            if (!FRecuperateur->Recuperer(precedent)) precedent.clear();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            precedent.clear();  // a copy that cannot be found is no copy
        }
    }
    FDocumentPrecedent = LireDocument(precedent);
}

bool TPersistanceParametresApplicatif::Enregistrer() {
    try {
        xmlNodePtr racine = xmlDocGetRootElement(FDocument);
        if (!racine) return false;
        if (FIllisible) {
            // What the file holds was never read: writing would lose it.
            qCWarning(lcPersistanceParametres).noquote() << FNomFichier << "not saved: it could not be read";
            return false;
        }
        if (auto info = InformationApplication())
            EcrireAttribut(racine, QString::fromLatin1(kVersion), info->GetVersion().EnChaine());
        // The tree holds its own indentation (the modules write through TXMLFormateur, the
        // file's layout and comments are kept when it is read): saved as it is, the file
        // stays as a person left it or as the modules laid it out.
        xmlChar* texte = nullptr;
        int taille = 0;
        xmlDocDumpMemoryEnc(FDocument, &texte, &taille, "UTF-8");
        if (!texte) return false;
        const QByteArray octets(reinterpret_cast<const char*>(texte), taille);
        xmlFree(texte);
        // The settings are the program's user's alone.
        int erreur = 0;
        if (!platform::SystemeFichiers::Courant().EcrirePrive(FNomFichier, octets, erreur)) {
            qCWarning(lcPersistanceParametres).noquote()
                << FNomFichier << platform::TexteErreurSysteme(erreur);
            return false;
        }
        if (FRecuperateur) {
            try {
                FRecuperateur->Sauvegarder(octets);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                // the version copy is a convenience; the file itself is saved
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the settings cannot be stored.
        return false;
    }
}

void TPersistanceParametresApplicatif::GetRacine(xmlNodePtr& ANoeud) {
    ANoeud = FDocument ? xmlDocGetRootElement(FDocument) : nullptr;
}

bool TPersistanceParametresApplicatif::ChercherNoeud(const QString& ATag, xmlNodePtr& ANoeud, int& AVersion,
                                                     bool& AParDefaut) {
    const QByteArray tag = ATag.toUtf8();
    AParDefaut = false;
    ANoeud = FDocument ? EnfantElement(xmlDocGetRootElement(FDocument), tag) : nullptr;
    if (!ANoeud && FDocumentPrecedent) {
        ANoeud = EnfantElement(xmlDocGetRootElement(FDocumentPrecedent), tag);
        AParDefaut = ANoeud != nullptr;
    }
    if (ANoeud) AVersion = VersionNoeud(ANoeud);
    return ANoeud != nullptr;
}

void TPersistanceParametresApplicatif::NoeudPourEcriture(const QString& ATag, int AVersion,
                                                         xmlNodePtr& ANoeud, bool AReinitialiser) {
    ANoeud = nullptr;
    xmlNodePtr racine = FDocument ? xmlDocGetRootElement(FDocument) : nullptr;
    if (!racine) return;
    const QByteArray tag = ATag.toUtf8();
    ANoeud = EnfantElement(racine, tag);
    // Removed and made again with their lines, so that the file stays indented.
    if (ANoeud && AReinitialiser) {
        TXMLFormateur::SupprimerElement(ANoeud);
        ANoeud = nullptr;
    }
    if (!ANoeud) ANoeud = TXMLFormateur::AjouterElement(racine, ATag, -1);
    if (AVersion != 0) EcrireAttribut(ANoeud, QString::fromLatin1(kVersion), QString::number(AVersion));
}

bool TexteEnfant(xmlNodePtr ANoeud, const char* ATag, QString& ATexte) {
    xmlNodePtr n = EnfantElement(ANoeud, QByteArray(ATag));
    if (!n) return false;
    xmlChar* contenu = xmlNodeGetContent(n);
    ATexte = contenu ? QString::fromUtf8(reinterpret_cast<const char*>(contenu)) : QString();
    if (contenu) xmlFree(contenu);
    return true;
}

}  // namespace orv
