/*
 * Keeps import and export settings in a tree of named values in memory and carries it to and from
 * an XML file. A read replaces the tree with the file's content when that is usable, then hands
 * the GENERAL group to the source or target view and the whole tree to the base view, which finds
 * its table's group by name. A write runs the other way: the views fill the tree, then the whole
 * of it is saved, groups of tables other than the current one included.
 */
#include "exchange/engine/SauvegardeFormat.h"

#include <libxml/tree.h>

#include "exchange/text/UtilitaireXML.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/MessageSimple.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

constexpr char16_t kGeneral[] = u"GENERAL";
constexpr char16_t kRacineImport[] = u"IMPORT";
constexpr char16_t kRacineExport[] = u"EXPORT";

void Montrer(const QString& AMessage) {
    MessageSimple(true, AMessage, QString(), MS_Erreur, MS_BoutonsOK);
}

}  // namespace

TImportExportSauvegardeFormat::TImportExportSauvegardeFormat()
    : FProprietes(std::make_unique<TProprietes>()) {}

// AVider matters only for a group that already exists, as a new one starts empty. The reference
// points into the current tree, so it must not be kept across a call to Lire, which may destroy
// that tree.
TProprietes& TImportExportSauvegardeFormat::General(bool AVider) {
    TProprietes* general = FProprietes->Get(kGeneral, static_cast<TProprietes*>(nullptr));
    if (!general) {
        FProprietes->Affecter(kGeneral, std::make_unique<TProprietes>());
        // The unique_ptr was handed over to the tree, so the group is looked up again to get a
        // pointer to it.
        general = FProprietes->Get(kGeneral, static_cast<TProprietes*>(nullptr));
    } else if (AVider) {
        general->Vider();
    }
    return *general;
}

void TImportExportSauvegardeFormat::Lire(const QString& AFileName, const char16_t* ARacine,
                                         bool AInitialisation) {
    TDocumentXml doc;
    Ref<IErreurStatut> statut = TUtilitaireXML::ChargerXML(AFileName, doc);
    if (!statut) {
        const xmlNodePtr racine = xmlDocGetRootElement(doc.get());
        // The null test comes first because the name is read through racine; a document with no
        // root element is left aside in the same way.
        if (!racine || QString::fromUtf8(reinterpret_cast<const char*>(racine->name)) != QStringView(ARacine))
            return;  // a file of the other direction: ignored without a word
        // Filled apart from FProprietes: LireXML can throw partway through the file, and the move
        // happens only once the reading has succeeded.
        auto lu = std::make_unique<TProprietes>();
        try {
            TSauvegardeurXML::LireXML(*lu, racine);
            FProprietes = std::move(lu);
            return;
        } catch (const EExceptionPropriete& e) {
            // An unknown element or a repeated name: the file is broken, the tree stays.
            statut = Ref<IErreurStatut>(Creer<TErreurStatut>(e.Message(), cStatutFichier));
        } catch (const EConvertError& e) {
            // A malformed number: the same.
            statut = Ref<IErreurStatut>(Creer<TErreurStatut>(e.Message(), cStatutFichier));
        }
    }
    // Reached after a failed load or a caught exception, with statut set in both cases; success
    // and a foreign root have already returned.
    if (!AInitialisation) Montrer(statut->GetMessage());
}

void TImportExportSauvegardeFormat::Ecrire(const QString& AFile, const char16_t* ARacine) {
    TDocumentXml doc(xmlNewDoc(BAD_CAST "1.0"));
    doc->standalone = 1;
    const xmlNodePtr racine = TUtilitaireXML::InitialiserEnteteFichierExport(
        doc.get(), QString::fromUtf16(ARacine), QStringLiteral("1.0"), QStringLiteral("UTF-8"));
    TSauvegardeurXML::EcrireXML(*FProprietes, racine);
    xmlChar* texte = nullptr;
    int taille = 0;
    // libxml2 allocates the buffer and leaves it to the caller, so octets takes its own copy
    // before xmlFree releases it.
    xmlDocDumpMemoryEnc(doc.get(), &texte, &taille, "UTF-8");
    const QByteArray octets(reinterpret_cast<const char*>(texte), taille);
    xmlFree(texte);
    // Written aside and then put in place, so that a failure never leaves half a file.
    // Settings, like the server's others: private to its user, whatever a former file's mode.
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().EcrireEnRemplacant(TPath::VersDisque(AFile), octets.constData(),
                                                                 octets.size(), 0600, erreur, true))
        Montrer(QStringLiteral("Erreur lors de l'enregistrement du fichier %1 : %2")
                    .arg(AFile, platform::TexteErreurSysteme(erreur)));
}

void TImportExportSauvegardeFormat::LireLesParametresDExport(const QString& AFileName,
                                                             TViewExportBase* AViewBase,
                                                             TViewExportCible* AViewCible,
                                                             bool AInitialisation) {
    Lire(AFileName, kRacineExport, AInitialisation);
    // General is called after Lire because a reference taken earlier could point into the tree
    // just replaced.
    if (AViewCible) AViewCible->LireOptions(General(false));
    // Needs an active table in AViewBase: its LireOptions goes through NoeudTable, which throws
    // EInvalidOperation without one.
    if (AViewBase) AViewBase->LireOptions(*FProprietes);
}

void TImportExportSauvegardeFormat::EcrireLesParametresDExport(const QString& AFile,
                                                               TViewExportBase* AViewBase,
                                                               TViewExportCible* AViewCible) {
    // Only GENERAL is emptied here, so options no longer written disappear from it while the
    // tables' groups stay.
    TProprietes& general = General(true);
    if (AViewCible) AViewCible->EcrireOptions(general);
    if (AViewBase) AViewBase->EcrireOptions(*FProprietes);
    Ecrire(AFile, kRacineExport);
}

void TImportExportSauvegardeFormat::LireLesParametresDImport(const QString& AFileName,
                                                             TViewImportBase* AViewBase,
                                                             TViewImportSource* AViewSource,
                                                             TCorrespondanceImport* ACorresp,
                                                             bool AInitialisation) {
    Lire(AFileName, kRacineImport, AInitialisation);
    if (AViewSource) AViewSource->LireOptions(General(false));
    LireLaCorrespondance(AViewBase, AViewSource, ACorresp);
}

void TImportExportSauvegardeFormat::LireLaCorrespondance(TViewImportBase* AViewBase,
                                                         TViewImportSource* AViewSource,
                                                         TCorrespondanceImport* ACorresp) {
    // Works on the tree in memory and reads no file, so it can be called again when another table
    // becomes current.
    if (!AViewBase) return;
    AViewBase->LireOptions(*FProprietes, ACorresp);
    if (AViewSource && AViewBase->ViewTable())
        AViewSource->LireOptionsTable(*FProprietes, AViewBase->GetNomRefTableCourante());
}

void TImportExportSauvegardeFormat::EcrireLesParametresDImport(const QString& AFile,
                                                               TViewImportBase* AViewBase,
                                                               TViewImportSource* AViewSource,
                                                               TCorrespondanceImport* ACorresp) {
    TProprietes& general = General(true);
    if (AViewSource) AViewSource->EcrireOptions(general);
    if (AViewBase) AViewBase->EcrireOptions(*FProprietes, ACorresp);
    // Must follow AViewBase->EcrireOptions, which empties the table's group: entries the source
    // had already put there would be lost.
    if (AViewBase && AViewSource && AViewBase->ViewTable())
        AViewSource->EcrireOptionsTable(*FProprietes, AViewBase->GetNomRefTableCourante());
    Ecrire(AFile, kRacineImport);
}

}  // namespace orv
