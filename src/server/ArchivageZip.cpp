/*
 * Packs a planning base with its companion files and chosen document subfolders into a zip, and
 * unpacks such an archive under a base name the user picks. ArchiverOuRecupererBase runs the
 * dialogs for both directions and hands the work to Compacter or Decompacter inside a wait window.
 * Compacter has AjouterBase put in the base's files, then adds the document subfolders and writes
 * the zip last. Decompacter settles the destination of each item, renaming through NomRestaure
 * what carries the archived base's name, before it writes. Both report a failure as false with an
 * error text, which ArchiverOuRecupererBase shows.
 */
#include "server/ArchivageZip.h"

#include <algorithm>

#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/ContexteAppel.h"
#include "persistance/FichiersCompagnons.h"
#include "persistance/NetBase.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"
#include "platform/Zip.h"
#include "server/CompresseurZip.h"
#include "server/GestionnaireFichier.h"

namespace orv {

namespace {

// The archive proposed for a base: "<base without its extension>(<extension>).zip", as the
// window's archive dialog names it when a base is chosen.
QString NomZipPourBase(const QString& ABase) {
    // mid(1) drops the dot, and the cut is a fixed four characters, the length of ".orv":
    // "/d/Plan.orv" gives "/d/Plan(orv).zip". The min keeps the cut within the string, as chopped
    // requires.
    const QString extension = TPath::Extension(ABase).mid(1);
    return ABase.chopped(std::min<qsizetype>(4, ABase.size())) + u'(' + extension + QStringLiteral(").zip");
}

// The dot belongs to the value: the comparison with TPath::Extension and the length Decompacter
// cuts from a stored name both count on it.
const QString& ExtensionBaseZip() {
    static const QString e = QStringLiteral(".orv");
    return e;
}

// The base file can be held by this process alone: opened exclusively, closed at once.
bool BaseLibrePourZip(const QString& ABase) {
    int erreur = 0;
    const int fd = platform::OuvrirFichierPartage(TPath::VersDisque(ABase),
                                                  platform::PartageFichier::LectureEcritureExclusive, erreur);
    if (fd < 0) return false;
    platform::SystemeFichiers::Courant().Fermer(fd);
    return true;
}

// The filter "Libellé (*.ext)|*.ext" the file dialogs take.
QString FiltreZip(const QString& ALibelle, const QString& AExtension) {
    return Format(QStringLiteral("%s (*%s)|*%s"), {ALibelle, AExtension, AExtension});
}

}  // namespace

// The documents sit beside the base, in a folder with the base's name: "/d/Plan.orv" has
// "/d/Plan".
QString TModuleZip::DossierDocuments(const QString& ABase) {
    return TPath::Make(TPath::Dossier(ABase), TPath::NomSansDerniereExtension(ABase));
}

// These are folder names on disk as well as in the archive, and three of them come from resource
// strings: changing such a string changes which folder Compacter looks for.
QStringList TModuleZip::SousDossiersDocuments(const TOptionsZip& AOptions) {
    QStringList s;
    if (AOptions.DocumentsJoints) s << LoadResString(ArchivageZip_RS_DocJoint);
    if (AOptions.LettresTypes) s << LoadResString(ArchivageZip_RS_LettreType);
    if (AOptions.CourriersEnvoyes) s << LoadResString(ArchivageZip_RS_LettreExp);
    if (AOptions.Photos) s << QStringLiteral("Photos");
    return s;
}

// Four characters go, the length of ".zip", then the suffix and the base's extension are added:
// "/d/Plan(orv).zip" with ".orv" gives "/d/Plan(orv)", the suffix, ".orv". It is only the name
// proposed to the user.
QString TModuleZip::NomBaseRestauree(const QString& AArchive, const QString& AExtension) {
    return AArchive.chopped(std::min<qsizetype>(4, AArchive.size())) +
           LoadResString(ArchivageZip_RS_SuffixeArchive) + AExtension;
}

// Returns the extension of the first base file in the archive, in the case it is stored with. An
// archive that cannot be opened and one without a base both give an empty string, and the error
// text is dropped.
QString TModuleZip::ExtensionBaseArchivee(const QString& AArchive) {
    platform::TLectureZip lecture;
    QString erreur;
    if (!lecture.Ouvrir(TPath::VersDisque(AArchive), erreur)) return {};
    for (const platform::TElementZip& e : lecture.Elements()) {
        const QString extension = TPath::Extension(e.Nom);
        if (!e.EstDossier && extension.compare(ExtensionBaseZip(), Qt::CaseInsensitive) == 0)
            return extension;
    }
    return {};
}

// With ABaseCourante, its own path replaces ABase and the exclusive-open test is skipped, since
// this program has that base loaded. Any other base must be free, or the call fails before a file
// is added.
bool TModuleZip::AjouterBase(TNetBase* ABaseCourante, const QString& ABase,
                             TCompresseurZipServeur& ACompresseur, QString& AErreur) {
    const QString base = ABaseCourante ? ABaseCourante->GetChemin() : ABase;
    if (!ABaseCourante && !BaseLibrePourZip(base)) {
        AErreur = LoadResString(ArchivageZip_RS_BaseEnCoursUtilisation);
        return false;
    }
    ACompresseur.BaseDirectory = TPath::Dossier(base);
    // The base's own files at the top of the archive, its working files left out.
    if (ABaseCourante)
        TFichiersAnnexesNetBase::ZipperFichiersBase(*ABaseCourante, ACompresseur,
                                                    TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase(),
                                                    false, true);
    else
        TFichiersAnnexesNetBase::ZipperFichiersAnnexesDe(
            base, ACompresseur, true, false, TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase());
    return true;
}

// Nothing is written under the archive's name until the last line, so a base in use leaves no
// partial zip behind.
bool TModuleZip::Compacter(TNetBase* ABaseCourante, const QString& ABase, const TOptionsZip& AOptions,
                           const QString& AArchive, QString& AErreur) {
    const QString base = ABaseCourante ? ABaseCourante->GetChemin() : ABase;
    platform::TEcritureZip zip;
    TCompresseurZipServeur compresseur(zip);
    compresseur.SetNomFichierZip(AArchive);
    if (!AjouterBase(ABaseCourante, base, compresseur, AErreur)) return false;
    const QString documents = DossierDocuments(base);
    platform::EtatChemin etat;
    int code = 0;
    // A base without a document folder is no error: the archive then holds the base's files alone.
    if (platform::SystemeFichiers::Courant().Etat(TPath::VersDisque(documents), etat, code) &&
        etat.EstDossier) {
        int nombre = 0;
        for (const QString& sousDossier : SousDossiersDocuments(AOptions))
            compresseur.AjouterFichiersAvecFiltre(TPath::Make(documents, sousDossier), QStringLiteral("*.*"),
                                                  true, {}, nombre);
    }
    // The path is read back from the compressor rather than taken from AArchive, so that the name
    // it retained is the one written.
    return zip.Enregistrer(TPath::VersDisque(compresseur.NomFichierZip()), AErreur);
}

// Gives a stored name its place under the new base name. From "Plan" to "Plan2",
// "Plan/Photos/a.jpg" becomes "Plan2/Photos/a.jpg" and "Plan.orv" becomes "Plan2.orv".
// "Planning.orv" stays, having no dot right after the stem, and so does "Plan.x.orv", which has a
// second dot.
QString TModuleZip::NomRestaure(const QString& ANomStocke, const QString& ASourceStem,
                                const QString& ACibleStem) {
    if (ASourceStem.isEmpty()) return ANomStocke;
    // The end of the first path component: 4 for "Plan/Photos/a.jpg", the whole length for a name
    // without a separator, which is how the test below tells a folder from a file.
    const qsizetype fin = [&] {
        for (qsizetype i = 0; i < ANomStocke.size(); ++i)
            if (TPath::EstSeparateur(ANomStocke[i])) return i;
        return ANomStocke.size();
    }();
    const QStringView premier = QStringView(ANomStocke).left(fin);
    // The top document folder, or a file of the base: the stem, then its extension.
    if (fin < ANomStocke.size()
            ? premier == ASourceStem
            : premier.startsWith(ASourceStem) && premier.size() > ASourceStem.size() &&
                  premier[ASourceStem.size()] == u'.' && premier.indexOf(u'.', ASourceStem.size() + 1) < 0)
        return ACibleStem + ANomStocke.mid(ASourceStem.size());
    return ANomStocke;
}

// Restores into the folder of ABase. The first pass only computes paths; the second writes and
// stops at the first failure, leaving in place the items already written.
bool TModuleZip::Decompacter(const QString& AArchive, const QString& ABase, QString& AErreur) {
    platform::TLectureZip lecture;
    if (!lecture.Ouvrir(TPath::VersDisque(AArchive), AErreur)) return false;
    const QString cible = TPath::VersDisque(ABase);
    const QString dossier = TPath::Dossier(cible);
    const QString cibleStem = TPath::NomSansDerniereExtension(cible);
    // The first base file found gives the name the archive was made under. Without one it stays
    // empty, and NomRestaure then returns the names unchanged.
    QString sourceStem;
    for (const platform::TElementZip& e : lecture.Elements())
        if (!e.EstDossier && e.Nom.endsWith(ExtensionBaseZip())) {
            sourceStem = e.Nom.chopped(ExtensionBaseZip().size());
            break;
        }
    // Each item's place, all checked before the first is written: an item stored as a
    // link, or whose name leaves the folder once normalised, refuses the whole archive.
    std::vector<QString> chemins;
    for (const platform::TElementZip& e : lecture.Elements()) {
        const QString chemin =
            e.EstLien ? QString() : TPath::MakeConfine(dossier, NomRestaure(e.Nom, sourceStem, cibleStem));
        if (chemin.isEmpty()) {
            AErreur = Format(LoadResString(ArchivageZip_RS_ElementRefuse), {e.Nom});
            return false;
        }
        chemins.push_back(TPath::VersDisque(chemin));
    }
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    // The first pass pushed exactly one path for each item or returned, so index i means the same
    // item in both lists.
    for (size_t i = 0; i < chemins.size(); ++i) {
        const platform::TElementZip& e = lecture.Elements()[i];
        int code = 0;
        QString chemin = chemins[i];
        if (e.EstDossier) {
            if (chemin.endsWith(u'/')) chemin.chop(1);
            if (!fs.CreerDossiers(chemin, platform::cDroitsDossierPrive, code)) {
                AErreur = QString::fromLocal8Bit(strerror(code));
                return false;
            }
            continue;
        }
        QByteArray octets;
        if (!lecture.Extraire(int(i), octets, AErreur)) return false;
        // The parent folder is created for each file too, because a zip need not hold an entry for
        // its folders.
        if (!fs.CreerDossiers(TPath::Dossier(chemin), platform::cDroitsDossierPrive, code) ||
            !fs.EcrireEnRemplacant(chemin, octets.constData(), octets.size(), platform::cDroitsFichierPrive,
                                   code)) {
            AErreur = QString::fromLocal8Bit(strerror(code));
            return false;
        }
    }
    return true;
}

// ABase is set only on the paths that return true; a cancelled dialog returns false. When
// archiving, true means that the compaction was attempted, its error having been shown, whereas a
// failed restoration returns false.
bool TModuleZip::ArchiverOuRecupererBase(bool ACompacter, QString& ABase, const TypeAppelant& AAppelant) {
    TNetBase* courante = NetBaseCouranteFichier();
    // A base that is not loaded counts as no current base.
    if (courante && !courante->EstChargee()) courante = nullptr;
    const QString dossierCourant = courante ? TPath::Dossier(courante->GetChemin()) : QString();
    // The archive's dialogs show files read-only, and ask themselves before replacing one.
    const auto demande = [](QString AFiltre, QString AExtension, QString ARepertoire, QString ATitre) {
        TDemandeFichierBase d;
        d.DemanderRemplacement = true;
        d.LectureSeule = true;
        d.Filtre = std::move(AFiltre);
        d.Extension = std::move(AExtension);
        d.RepertoireInitial = std::move(ARepertoire);
        d.Titre = std::move(ATitre);
        return d;
    };
    if (ACompacter) {
        QString base;
        TDemandeFichierBase choixBase =
            demande(FiltreZip(LoadResString(ArchivageZip_RS_FichiersOrvelane), ExtensionBaseZip()), QString(),
                    dossierCourant, LoadResString(ArchivageZip_RS_ChoixBaseAArchiver));
        if (!ChoisirFichierBase(choixBase, base)) return false;
        // Canonical paths are compared so that two spellings of one file match. A match passes the
        // loaded base on to Compacter; otherwise null makes it treat the file as a base not open
        // here.
        TNetBase* archivee = courante && TPath::Canonique(courante->GetChemin()) == TPath::Canonique(base)
                                 ? courante
                                 : nullptr;
        // Answering no skips the save only; the archiving goes on.
        if (archivee && archivee->EstBaseModifiee() &&
            MessageSimple(true, LoadResString(ArchivageZip_RS_EnregistrerBase), QString(), MS_Question,
                          MS_BoutonsOuiNon) == MS_ReponseOui)
            CreerGestionnaireFichier(QString(), archivee, AAppelant)->Enregistrer();
        QString archive;
        TDemandeFichierBase choixArchive =
            demande(LoadResString(ArchivageZip_RS_FichiersArchives) + QStringLiteral(" (*.ZIP)|*.ZIP"),
                    QStringLiteral("zip"), TPath::Dossier(base),
                    LoadResString(ArchivageZip_RS_ChoixRepertoireArchive));
        choixArchive.Enregistrement = true;
        choixArchive.NomInitial = NomZipPourBase(base);
        choixArchive.TitreOptions = LoadResString(ArchivageZip_RS_OptionsCompactage);
        choixArchive.Options = {
            LoadResString(ArchivageZip_RS_AvecDocuments), LoadResString(ArchivageZip_RS_AvecLettresTypes),
            LoadResString(ArchivageZip_RS_AvecCourriers), LoadResString(ArchivageZip_RS_AvecPhotos)};
        // The ticks go by position: they follow the order of the captions above and are read back
        // by index into TOptionsZip, so a change to one list must be made in all three.
        choixArchive.Coches = {true, true, true, true};
        if (!ChoisirFichierBase(choixArchive, archive)) return false;
        const std::vector<bool>& coches = choixArchive.Coches;
        archive = TCompresseurZipServeur::NomAvecExtensionZip(archive);
        // The test is on the final name: adding the extension may have led to another file than
        // the one the dialog asked about.
        if (TFile::Exists(archive)) {
            if (MessageSimple(true, Format(LoadResString(ArchivageZip_RS_Remplacer), {archive}), QString(),
                              MS_Question, MS_BoutonsOuiNon) != MS_ReponseOui)
                return false;
            TFile::Delete(archive);
        }
        ABase = base;
        const TOptionsZip choix{coches[0], coches[1], coches[2], coches[3]};
        QString erreur;
        // The lambda fills ok and erreur by reference, so this relies on the work being over when
        // Patienter returns.
        bool ok = false;
        VueModele().Patienter(LoadResString(ArchivageZip_RS_CompactageEnCours),
                              [&](IProgression&) { ok = Compacter(archivee, base, choix, archive, erreur); });
        if (!ok)
            MessageSimple(true, erreur, LoadResString(ArchivageZip_RS_ArchivageImpossible), MS_Erreur,
                          MS_BoutonsOK);
        return true;
    }
    QString archive;
    TDemandeFichierBase choixArchive =
        demande(LoadResString(ArchivageZip_RS_FichiersArchives) + QStringLiteral(" (*.zip)|*.zip"), QString(),
                dossierCourant, LoadResString(ArchivageZip_RS_ChoixArchive));
    if (!ChoisirFichierBase(choixArchive, archive)) return false;
    const QString extension = ExtensionBaseArchivee(archive);
    // An archive that is unreadable or holds no base ends the restoration here, without a message.
    if (extension.isEmpty()) return false;
    QString base = NomBaseRestauree(archive, extension);
    TDemandeFichierBase choixBase =
        demande(FiltreZip(LoadResString(ArchivageZip_RS_FichiersOrvelane), extension), extension,
                TPath::Dossier(base), LoadResString(ArchivageZip_RS_ChoixRepertoireDecompacter));
    choixBase.Enregistrement = true;
    choixBase.NomInitial = base;
    // The dialog's answer replaces the proposed name in the same variable, and Decompacter takes
    // both the target folder and the new stem from it.
    if (!ChoisirFichierBase(choixBase, base)) return false;
    QString erreur;
    bool ok = false;
    VueModele().Patienter(LoadResString(ArchivageZip_RS_DecompactageEnCours),
                          [&](IProgression&) { ok = Decompacter(archive, base, erreur); });
    if (!ok) {
        MessageSimple(true, erreur, LoadResString(ArchivageZip_RS_RecuperationImpossible), MS_Erreur,
                      MS_BoutonsOK);
        return false;
    }
    ABase = base;
    return true;
}

}  // namespace orv
