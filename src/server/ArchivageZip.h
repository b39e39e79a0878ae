// The two base commands of the main window over zip archives: a base compacted with the
// folders of its documents into one archive, and a base restored from such an archive
// under a new name.
#pragma once

#include <QString>
#include <QStringList>

#include "foundation/runtime/ResourceString.h"

namespace orv {

class TCompresseurZipServeur;
class TNetBase;
struct TypeAppelant;

ORV_RESOURCESTRING(ArchivageZip_RS_BaseEnCoursUtilisation, u"La base choisie est en cours d'utilisation.");
ORV_RESOURCESTRING(ArchivageZip_RS_ArchivageImpossible, u"Archivage impossible !");
ORV_RESOURCESTRING(ArchivageZip_RS_RecuperationImpossible, u"Récupération impossible !");
ORV_RESOURCESTRING(ArchivageZip_RS_ElementRefuse, u"L'archive contient un élément refusé : %s");
ORV_RESOURCESTRING(ArchivageZip_RS_SuffixeArchive, u"_Archive");
ORV_RESOURCESTRING(ArchivageZip_RS_DocJoint, u"DocJoint");
ORV_RESOURCESTRING(ArchivageZip_RS_LettreType, u"LettreType");
ORV_RESOURCESTRING(ArchivageZip_RS_LettreExp, u"LettreExp");
ORV_RESOURCESTRING(ArchivageZip_RS_FichiersOrvelane, u"Fichiers Orvelane");
ORV_RESOURCESTRING(ArchivageZip_RS_FichiersArchives, u"Fichiers archives");
ORV_RESOURCESTRING(ArchivageZip_RS_ChoixBaseAArchiver, u"Choix de la base à archiver");
ORV_RESOURCESTRING(ArchivageZip_RS_ChoixRepertoireArchive,
                   u"Choix du répertoire où archiver et compacter la base");
ORV_RESOURCESTRING(ArchivageZip_RS_OptionsCompactage, u"Options de compactage");
ORV_RESOURCESTRING(ArchivageZip_RS_AvecDocuments, u"Avec les documents joints");
ORV_RESOURCESTRING(ArchivageZip_RS_AvecLettresTypes, u"Avec les lettres types");
ORV_RESOURCESTRING(ArchivageZip_RS_AvecCourriers, u"Avec les courriers envoyés");
ORV_RESOURCESTRING(ArchivageZip_RS_AvecPhotos, u"Avec les photos");
ORV_RESOURCESTRING(ArchivageZip_RS_Remplacer,
                   u"Le fichier %s est présent sur le disque, désirez-vous le remplacer ?");
ORV_RESOURCESTRING(ArchivageZip_RS_EnregistrerBase, u"Désirez-vous enregistrer votre base ?");
ORV_RESOURCESTRING(ArchivageZip_RS_CompactageEnCours, u"Compactage en cours ...");
ORV_RESOURCESTRING(ArchivageZip_RS_DecompactageEnCours, u"Décompactage en cours ...");
ORV_RESOURCESTRING(ArchivageZip_RS_ChoixArchive, u"Choix d'une archive à récupérer");
ORV_RESOURCESTRING(ArchivageZip_RS_ChoixRepertoireDecompacter,
                   u"Choix du répertoire où décompacter l'archive");

// Which folders of the base's documents go with it.
struct TOptionsZip {
    bool DocumentsJoints = true;
    bool LettresTypes = true;
    bool CourriersEnvoyes = true;
    bool Photos = true;
};

class TModuleZip {
public:
    // The folder of the base's documents: the base file's path without its extension.
    static QString DossierDocuments(const QString& ABase);
    // The document sub-folders the options pick, in the archive's order.
    static QStringList SousDossiersDocuments(const TOptionsZip& AOptions);
    // The base proposed for an archive: "Ecole(orv).zip" gives "Ecole(orv)_Archive.orv".
    static QString NomBaseRestauree(const QString& AArchive, const QString& AExtension);
    // The extension of the archive's first item ending in ".orv" (any case); empty when
    // there is none, or when the archive cannot be read: then it cannot be restored.
    static QString ExtensionBaseArchivee(const QString& AArchive);

    // The base's own files into ACompresseur, whose base folder becomes the base's: the open
    // base ABaseCourante when given, read from its open file, else the files beside ABase,
    // which no other program may hold. False, with the message, when it is held.
    static bool AjouterBase(TNetBase* ABaseCourante, const QString& ABase,
                            TCompresseurZipServeur& ACompresseur, QString& AErreur);
    // Writes the archive (".zip" appended unless present): the base's files at its top (the
    // open base ABaseCourante when given, read from its open file, else the files beside
    // ABase, which no other program may hold), then, when the document folder exists, the
    // sub-folders the options pick. False, with the message, when nothing was written.
    static bool Compacter(TNetBase* ABaseCourante, const QString& ABase, const TOptionsZip& AOptions,
                          const QString& AArchive, QString& AErreur);
    // Writes the archive's items beside ABase. Every item is checked first, nothing written
    // when one is refused: a name that leaves the target folder (absolute, "..", through a
    // link already there) or an item stored as a symbolic link.
    static bool Decompacter(const QString& AArchive, const QString& ABase, QString& AErreur);
    // The stored name under which an item is restored: the archived base's stem (the name of
    // its first ".orv" item) is replaced by the target's only where it leads the name, in a
    // file of the base ("Ecole.orv", "Ecole.ini") or as the top document folder ("Ecole/…").
    static QString NomRestaure(const QString& ANomStocke, const QString& ASourceStem,
                               const QString& ACibleStem);

    // The commands with their dialogs, as the window runs them. With ACompacter, the base
    // chosen is archived; without, an archive is restored and ABase is the base written,
    // which the command then opens. True when the choices were confirmed. An unsaved open
    // base is saved, when the user asks, on behalf of AAppelant.
    static bool ArchiverOuRecupererBase(bool ACompacter, QString& ABase, const TypeAppelant& AAppelant);
};

}  // namespace orv
