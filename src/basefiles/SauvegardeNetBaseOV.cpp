/*
 * Writes backups and dated archives of a planning base into the folders set in its tasks
 * parameters. DecrireBaseSauvegardee gathers the path, settings and callbacks into a
 * TypeBaseSauvegardee; SauvegarderOuArchiverBase works from that description, then journals the
 * outcome. Both routes confine the folder, create it if missing and write the copy through the
 * description's callback; archiving also copies external files and purges old days. The list of
 * allowed roots is shared state, to be defined before a folder under one of them can be accepted.
 */
#include "basefiles/SauvegardeNetBaseOV.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/types/Formatter.h"
#include "model/parameters/NomFichierComplet.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "persistance/ListeBases.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

void MessageSauvegarde(const QString& ATexte) {
    MessageSimpleTemporise(ATexte, QString(), cDelaiMessageSauvegarde, MS_Information, MS_BoutonsOK);
}

// "<what> <folder> n'a pu être créé." or "<what> n'est pas renseigné."
void MessageDossier(const QString& AQuoi, const QString& ADossier, bool AVide) {
    MessageSauvegarde(AVide ? AQuoi + u' ' + LoadResString(SauvegardeNetBaseOV_RS_NonRenseigne)
                            : AQuoi + u' ' + ADossier + u' ' + LoadResString(SauvegardeNetBaseOV_RS_NonCree));
}

bool CreerDossier(const QString& ADossier) {
    return TDirectory::Exists(ADossier) || TDirectory::CreateDirectory(ADossier);
}

// The setting's folder, created when missing; false, once shown, when it is not set or
// cannot be made.
bool PreparerDossier(const QString& AQuoi, const QString& ADossier) {
    if (ADossier.isEmpty()) {
        MessageDossier(AQuoi, ADossier, true);
        return false;
    }
    if (!CreerDossier(ADossier)) {
        MessageDossier(AQuoi, ADossier, false);
        return false;
    }
    return true;
}

// The table is indexed by operation, then outcome, then long or short text: a failed archive takes
// cTextes[0][0], a successful backup cTextes[1][1]. Without a journal nothing is recorded.
void Journaliser(bool ASauvegarde, bool ASucces) {
    Ref<IJournauxEvenements> journaux;
    if (!JournauxEvenementsDisponibles(journaux)) return;
    static const char16_t* const cTextes[2][2][2] = {
        {{u"Echec de l'archivage", u"Archivage en échec"}, {u"Succès de l'archivage", u"Archivage réussi"}},
        {{u"Echec de la sauvegarde automatique", u"Sauvegarde en échec"},
         {u"Succès de la sauvegarde automatique", u"Sauvegarde réussie"}},
    };
    const auto& t = cTextes[ASauvegarde][ASucces];
    journaux->AjouterEvenement(ASauvegarde ? u"Sauvegarde"_qs : u"Archivage"_qs,
                               ASucces ? u"Informations"_qs : u"Anomalie"_qs, QString::fromUtf16(t[0]),
                               QString::fromUtf16(t[1]), 1);
}

// The callback returns an error object, so a null result means success, hence the negation. A
// description without the callback counts as a failed copy.
bool EnregistrerCopie(const TypeBaseSauvegardee& ABase, const QString& ACible) {
    if (!ABase.EnregistrerCopie) return false;
    try {
        return !ABase.EnregistrerCopie(ACible);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A copy that fails is a failed backup: the caller journals the false.
        return false;
    }
}

// The settings' folders come from clients: a folder outside the places the server
// allows is refused and journaled rather than written (a client could otherwise have the
// server write a copy of the base, passwords included, anywhere it may write).
bool ConfinerDossier(const TypeBaseSauvegardee& ABase, bool ASauvegarde, const QString& AQuoi,
                     QString& ADossier) {
    // An empty folder passes so that PreparerDossier can report it as not set. A description
    // without a confining callback keeps its folder as given.
    if (ADossier.isEmpty() || !ABase.ConfinerRepertoire) return true;
    const QString confine = ABase.ConfinerRepertoire(ADossier);
    if (!confine.isEmpty()) {
        // The caller's folder is replaced by the confined form, and later steps must use that one.
        ADossier = confine;
        return true;
    }
    Ref<IJournauxEvenements> journaux;
    if (JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(
            ASauvegarde ? u"Sauvegarde"_qs : u"Archivage"_qs, u"Anomalie"_qs,
            Format(LoadResString(SauvegardeNetBaseOV_RS_RepertoireRefuse), {AQuoi, ADossier}),
            LoadResString(SauvegardeNetBaseOV_RS_RepertoireRefuseCourt), 1);
    return false;
}

bool Sauvegarder(const TypeBaseSauvegardee& ABase, const TypeVersion& AVersionProgramme) {
    const QString nom = NomCopieSauvegarde(ABase.Chemin, true);
    // A local copy is trimmed and confined; the setting itself is not changed.
    QString dossier = ABase.Sauvegarde.RepertoireSauvegarde.trimmed();
    const QString quoi = LoadResString(SauvegardeNetBaseOV_RS_RepertoireSauvegarde);
    if (!ConfinerDossier(ABase, true, quoi, dossier)) return false;
    if (!PreparerDossier(quoi, dossier)) return false;
    // A base in conversion from an older version is backed up in a subfolder named after its
    // origin version, apart from the plain backups.
    if (ABase.Conversion && ABase.VersionOrigine < TypeVersion(AVersionProgramme, 2)) {
        const QString versionne =
            TPath::Make(dossier, u"Version"_qs + TypeVersion(ABase.VersionOrigine, 2).EnChaine(u"-"_qs));
        if (!CreerDossier(versionne)) {
            MessageDossier(quoi, versionne, false);
            return false;
        }
        // The versioned copy must succeed before the plain backups are deleted; if it fails, they
        // are still there.
        if (!EnregistrerCopie(ABase, TPath::Make(versionne, nom))) return false;
        // The plain backups of the same base, from before it was converted.
        for (const QString& f : TDirectory::GetFiles(dossier, NomSansExtension(nom) + u".*"_qs, true))
            TFile::Delete(TPath::Make(dossier, f));
        return true;
    }
    // The name is the same each time, so a new backup takes the place of the previous one.
    return EnregistrerCopie(ABase, TPath::Make(dossier, nom));
}

bool Archiver(const TypeBaseSauvegardee& ABase, const QDate& ADate) {
    const QString nom = NomCopieSauvegarde(ABase.Chemin, false);
    QString dossier = ABase.Archivage.RepertoireArchivage.trimmed();
    const QString quoi = LoadResString(SauvegardeNetBaseOV_RS_RepertoireArchivage);
    if (!ConfinerDossier(ABase, false, quoi, dossier)) return false;
    if (!PreparerDossier(quoi, dossier)) return false;
    // One folder per day: a second archive on the same date uses the same folder and file name,
    // and replaces the first copy.
    const QString jour = TPath::Make(dossier, NomDossierArchiveDuJour(ADate));
    if (!CreerDossier(jour)) {
        MessageDossier(quoi, jour, false);
        return false;
    }
    if (ABase.Archivage.AvecFichierExterne) {
        // The external files sit in a folder beside the base, at its path without the extension.
        // For a base "Planning.orv" the folder "Planning" is copied into the day's folder as
        // "Planning_ARCH".
        const QString externes = CheminSansExtension(ABase.Chemin);
        if (TDirectory::Exists(externes))
            TDirectory::CopyDirectory(externes, TPath::Make(jour, NomSansExtension(nom)), true);
    }
    // The day's folder already exists, so it counts among the archives to keep. The purge's result
    // is not used: old archives that resist deletion do not make this one fail.
    PurgerArchives(dossier, ABase.Archivage.NombreArchives);
    return EnregistrerCopie(ABase, TPath::Make(jour, nom));
}

// M-D-YYYY, each number without leading zeros required; false for anything else,
// impossible dates included.
bool LireDateArchive(const QString& ANom, QDate& ADate) {
    // "3-15-2024" gives 3, 15 and 2024, hence 15 March 2024. "15-3-2024" is refused because there
    // is no month 15.
    const QStringList parties = ANom.split(u'-');
    if (parties.size() != 3) return false;
    int n[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // At most four characters per part keeps the conversion within int. The digit test below
        // also refuses a sign, which toInt would accept, as in "+3".
        if (parties[i].isEmpty() || parties[i].size() > 4) return false;
        for (QChar c : parties[i])
            if (!c.isDigit()) return false;
        n[i] = parties[i].toInt(&ok);
        if (!ok) return false;
    }
    // ADate is assigned even when the date is impossible, so it may be used only after a true
    // result.
    ADate = QDate(n[2], n[0], n[1]);
    return ADate.isValid();
}

}  // namespace

// "Planning.orv" gives "Planning_SAUV.orv" for a backup and "Planning_ARCH.orv" for an archive.
// The extension is fixed, whatever the base's own.
QString NomCopieSauvegarde(const QString& ACheminBase, bool ASauvegarde) {
    return NomSansExtension(TPath::NomFichier(ACheminBase)) + (ASauvegarde ? u"_SAUV"_qs : u"_ARCH"_qs) +
           u".orv"_qs;
}

// Month first and unpadded, as LireDateArchive reads it: 5 March 2024 gives "3-5-2024". Both must
// change together, or the purge would no longer recognise the folders.
QString NomDossierArchiveDuJour(const QDate& ADate) {
    return QStringLiteral("%1-%2-%3").arg(ADate.month()).arg(ADate.day()).arg(ADate.year());
}

// Exceptions other than std::bad_alloc become a false result, so that a failure is journaled the
// same way whether it was returned or raised.
bool SauvegarderOuArchiverBase(const TypeBaseSauvegardee& ABase, bool ASauvegarde, const QDate& ADate,
                               const TypeVersion& AVersionProgramme) {
    bool succes = false;
    try {
        succes = ASauvegarde ? Sauvegarder(ABase, AVersionProgramme) : Archiver(ABase, ADate);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Journaled just below as a failed backup or archive.
        succes = false;
    }
    Journaliser(ASauvegarde, succes);
    return succes;
}

// Only folders whose name reads as a date are candidates, so files and other folders in the
// archive directory are left alone. With five dated folders and three to keep, the two oldest are
// picked; with 0 to keep, they are all picked.
bool PurgerArchives(const QString& ARepertoire, uint32_t ANombreAGarder) {
    std::vector<platform::EntreeDossier> entrees;
    platform::SystemeFichiers::Courant().Lister(TPath::VersDisque(ARepertoire), entrees);
    struct TArchive {
        QDate Date;
        QString Nom;
    };
    std::vector<TArchive> archives;
    for (const platform::EntreeDossier& e : entrees) {
        // The limit counts recognised archives, not directory entries. Archives beyond it are not
        // seen by this purge.
        if (int(archives.size()) >= cMaximumArchivesListees) break;
        QDate date;
        // The dash test is a cheap filter before the name is parsed.
        if (e.Genre == platform::GenreEntreeDossier::Dossier && e.Nom.contains(u'-') &&
            LireDateArchive(e.Nom, date))
            archives.push_back({date, e.Nom});
    }
    bool echec = false;
    while (archives.size() > ANombreAGarder) {
        // The first found among equal dates.
        auto plusAncienne =
            std::min_element(archives.begin(), archives.end(),
                             [](const TArchive& a, const TArchive& b) { return a.Date < b.Date; });
        const QString dossier = TPath::Make(ARepertoire, plusAncienne->Nom);
        if (TDirectory::SetReadOnly(dossier, false, u"*.*") && !TDirectory::Delete(dossier, true))
            echec = true;
        // The entry leaves the list whether or not its folder could be deleted; otherwise the loop
        // would pick the same one forever.
        archives.erase(plusAncienne);
    }
    if (echec) MessageSauvegarde(LoadResString(SauvegardeNetBaseOV_RS_DestructionArchives));
    return !echec;
}

namespace {
// A static inside the function is built at first use, so the list is ready even for a call made
// during static initialisation.
QStringList& Racines() {
    static QStringList racines;
    return racines;
}
}  // namespace

void DefinirRacinesSauvegarde(const QStringList& ARacines) {
    Racines() = ARacines;
}

// The reference is to the shared list itself, so a later DefinirRacinesSauvegarde shows through
// it.
const QStringList& RacinesSauvegarde() {
    return Racines();
}

// The tasks' own confinement is tried first and its answer wins. The roots are consulted only for
// an absolute path it refused; an empty result means the folder is not allowed.
QString RepertoireSauvegardeConfine(TParametresTaches& ATaches, const QString& ARepertoire) {
    const QString confine = ATaches.RepertoireConfine(ARepertoire);
    if (!confine.isEmpty() || !QDir::isAbsolutePath(ARepertoire)) return confine;
    for (const QString& racine : Racines()) {
        const QString r = racine.trimmed();
        // A blank root is skipped, so an empty setting opens no folder.
        if (r.isEmpty()) continue;
        // The root itself, or a folder inside it.
        if (QDir::cleanPath(ARepertoire) == QDir::cleanPath(r)) return QDir::cleanPath(ARepertoire);
        const QString sous = TNomFichierCompletHTML::CheminConfine(ARepertoire, r);
        if (!sous.isEmpty()) return sous;
    }
    return QString();
}

// Base number 0, or null when there is none or it is not a planning base.
TNetBaseOV* GetNetBaseOV() {
    return dynamic_cast<TNetBaseOV*>(NetBaseDeNumero(0));
}

// The callbacks hold raw pointers to ABase and its tasks block, so the description must not
// outlive them. A null base gives a description without a copy callback, which EnregistrerCopie
// turns into a failure.
TypeBaseSauvegardee DecrireBaseSauvegardee(TNetBaseOV* ABase) {
    TypeBaseSauvegardee d;
    if (!ABase) return d;
    d.Chemin = ABase->GetChemin();
    d.VersionOrigine = ABase->GetVersionOrigine();
    d.Conversion = ABase->Option(onb_Conversion);
    if (TBaseXiOV* base = ABase->BaseXiOV())
        if (TParametresTaches* taches = base->Objet<TParametresTaches>()) {
            d.Sauvegarde = taches->SauvegardeServeur();
            d.Archivage = taches->ArchivageServeur();
            d.ConfinerRepertoire = [taches](const QString& ARepertoire) {
                return RepertoireSauvegardeConfine(*taches, ARepertoire);
            };
        }
    d.EnregistrerCopie = [ABase](const QString& ACible) {
        return EcrireCopieNetBase(static_cast<INetBaseTaches*>(ABase), ACible);
    };
    return d;
}

Ref<IErreur> EcrireCopieNetBase(INetBaseTaches* ABase, const QString& ACible) {
    TMemoryStream image;
    // The whole image is built in memory before the disk is touched, so an exception while writing
    // the base leaves the existing copy as it was.
    ABase->EcrireBase(&image);
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().EcrireEnRemplacant(TPath::VersDisque(ACible), image.Memory(),
                                                                 int64_t(image.Size()),
                                                                 platform::cDroitsFichierPrive, erreur))
        return NouvelleErreur(QString::fromLocal8Bit(std::strerror(erreur)));
    return nullptr;
}

// With no planning base open the result is false and nothing is journaled, since
// SauvegarderOuArchiverBase is not reached.
bool SauvegarderOuArchiver(bool ASauvegarde) {
    TNetBaseOV* base = GetNetBaseOV();
    if (!base) return false;
    int annee = 0, mois = 0, jour = 0;
    DecodeDate(MaintenantTaches(), annee, mois, jour);
    // The base's writing version serves as the program version with which Sauvegarder compares the
    // base's origin.
    TypeVersion programme = base->GetVersionEcriture();
    return SauvegarderOuArchiverBase(DecrireBaseSauvegardee(base), ASauvegarde, QDate(annee, mois, jour),
                                     programme);
}

TTacheSauvegardeNetBaseOV::TTacheSauvegardeNetBaseOV(TMulticastEventsManager* AGestionnaire, bool AParService,
                                                     bool ASauvegarde)
    : TTacheSauvegarde(AGestionnaire, AParService), FSauvegarde(ASauvegarde) {
    // The task registers itself as the object to save, so its own Sauvegarder does the work.
    AjouterSauvegardable(this, false);
}

// The outcome goes to the journal, not to AErreur, which stays null even when the backup fails.
void TTacheSauvegardeNetBaseOV::Sauvegarder(Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    SauvegarderOuArchiver(FSauvegarde);
}

}  // namespace orv
