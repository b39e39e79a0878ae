/*
 * Writes one tab-separated line per recorded operation into a text file per day, and lists or
 * purges those files. The free functions at the end reach the registered journal. It checks that
 * tracing is on, opens the day's file if needed, builds the columns and hands them to EcrireLigne.
 * FFormateur is the shared state: null means that no journal is open. Opening makes the day's file
 * writable and purges old ones before creating a new one, and closing makes it read-only.
 * DefinirBase has to come first, since without a base nothing is recorded.
 */
#include "placement/model/JournalOperationsCours.h"

#include <QBuffer>
#include <QDate>
#include <cmath>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/types/FichierReseau.h"
#include "foundation/types/FormateurTexte.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/RequetesVisu.h"
#include "placement/model/AffichagePonderation.h"
#include "placement/model/SupCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "placement/ops/Parcours.h"
#include "platform/CodePage.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

inline constexpr int32_t cDelaiMessageJournal = 5000;  // ms
inline constexpr int64_t cMillisecondesParJour = 86400000;
// Matches the headings of EnTeteJournal and a full course line: four columns from
// JournaliserIntitule plus eight from ColonnesCours.
inline constexpr int32_t cNombreColonnesJournal = 12;

platform::SystemeFichiers& SystemeJournal() {
    return platform::SystemeFichiers::Courant();
}

// A value never carries a separator of the file: a TAB, CR or LF inside it becomes a space.
QString ValeurJournal(QString AValeur) {
    for (QChar& c : AValeur)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return AValeur;
}

// The file is opened for reading only, which also works on a journal that is already read-only,
// and the permissions are changed through the descriptor.
bool FixerLectureSeuleJournal(const QString& AChemin, bool ALectureSeule) {
    int erreur = 0;
    const int fd = SystemeJournal().OuvrirLecture(TPath::VersDisque(AChemin), erreur);
    if (fd < 0) return false;
    // The journal is the program's user's alone, read-only once its day is over.
    const bool ok = SystemeJournal().ChangerPermissions(
        fd, ALectureSeule ? platform::cDroitsFichierPriveLectureSeule : platform::cDroitsFichierPrive);
    // Fermer stands first in the expression so that the descriptor is closed even when the
    // permission change failed.
    return SystemeJournal().Fermer(fd) && ok;
}

// The day a journal file's name tells ("yy-mm-dd" up to the first "."); false when the
// name is not such a date.
bool DateDuNomJournal(const QString& ANom, QDate& ADate) {
    // Reads back what NomFichierJournal writes: "25-03-09.txt" gives 9 March 2025. The two-digit
    // year is always placed in the 2000s.
    const QString base = ANom.section(u'.', 0, 0);
    const qsizetype t1 = base.indexOf(u'-');
    const qsizetype t2 = t1 < 0 ? -1 : base.indexOf(u'-', t1 + 1);
    if (t2 < 0) return false;
    bool okA = false, okM = false, okJ = false;
    const int annee = (QStringLiteral("20") + base.left(t1)).toInt(&okA);
    const int mois = base.mid(t1 + 1, t2 - t1 - 1).toInt(&okM);
    const int jour = base.mid(t2 + 1).toInt(&okJ);
    if (!okA || !okM || !okJ) return false;
    // Numbers that form no real day, such as 25-02-30, are refused by isValid. ADate has been
    // overwritten by then, so callers must rely on the return value.
    ADate = QDate(annee, mois, jour);
    return ADate.isValid();
}

// Day 0 of a TDateTime is 30 December 1899 and the fraction is the time of day, so 45000.75 gives
// 15 March 2023.
QDate QDateDe(TDateTime ADate) {
    return QDate(1899, 12, 30).addDays(int64_t(std::floor(ADate)));
}

QStringList EnTeteJournal() {
    QStringList t;
    // The order of the headings is the order of the columns. A change here must be matched in
    // JournaliserIntitule and ColonnesCours.
    for (const TResourceString* rs :
         {&JournalOperationsCours_RS_Date, &JournalOperationsCours_RS_Heure,
          &JournalOperationsCours_RS_Operation, &JournalOperationsCours_RS_Utilisateur,
          &JournalOperationsCours_RS_Matiere, &JournalOperationsCours_RS_Duree,
          &JournalOperationsCours_RS_Enseignant, &JournalOperationsCours_RS_Promotion,
          &JournalOperationsCours_RS_Salle, &JournalOperationsCours_RS_Dates,
          &JournalOperationsCours_RS_NombreSeances, &JournalOperationsCours_RS_Ponderation})
        t << LoadResString(*rs);
    return t;
}

// AOk becomes true only when the whole size was read. After a short read the array keeps its full
// size, so its length does not tell success.
QByteArray LireFichierJournal(const QString& AChemin, bool& AOk) {
    QByteArray contenu;
    AOk = false;
    int erreur = 0;
    const int fd = SystemeJournal().OuvrirLecture(TPath::VersDisque(AChemin), erreur);
    if (fd < 0) return contenu;
    const int64_t taille = SystemeJournal().Taille(fd);
    if (taille >= 0) {
        contenu.resize(qsizetype(taille));
        AOk = SystemeJournal().Lire(fd, contenu.data(), taille) == taille;
    }
    SystemeJournal().Fermer(fd);
    return contenu;
}

// Bit i of the mask selects the enumerator of value i: 0x30 includes values 4 and 5.
TypeParametresAffichage OptionsAffichageJournal(uint32_t ABits) {
    TypeParametresAffichage o;
    for (int i = 0; i < 32; ++i)
        if (ABits & (1u << i)) o.Inclure(TypeParametreAffichage(i));
    return o;
}

// The names in the folder, "." and ".." left out; none when it cannot be listed.
QStringList NomsDuDossier(const QString& ADossier) {
    std::vector<platform::EntreeDossier> entrees;
    platform::SystemeFichiers::Courant().Lister(TPath::VersDisque(ADossier), entrees);
    QStringList noms;
    for (const platform::EntreeDossier& e : entrees) noms << e.Nom;
    return noms;
}

}  // namespace

// An empty clock falls back to Now. The methods take the time from FHorloge, so a supplied clock
// governs file names, purges and timestamps alike.
TJournalisationOperationCours::TJournalisationOperationCours(THorloge AHorloge)
    : TObjetInterfacable(true), FHorloge(AHorloge ? std::move(AHorloge) : THorloge(Now)) {
    // The interval is set and the timer activated in OuvrirJournalDuJour.
    FMinuterie = MinuteriesSysteme().CreerMinuterie(400, *this);
    FAfficherMessage = [](const QString& AMessage, const QString& ATitre) {
        MessageSimpleTemporise(AMessage, ATitre, cDelaiMessageJournal, MS_Erreur, MS_BoutonsOK);
    };
}

TJournalisationOperationCours::~TJournalisationOperationCours() = default;

// Only stores the two values. A journal that is already open stays on its former file until it is
// next reopened.
void TJournalisationOperationCours::DefinirBase(TBaseXiOV* ABase, const QString& ACheminBase) {
    FBase = ABase;
    FCheminBase = ACheminBase;
}

// Read again at each operation, so a changed setting takes effect with the next line. Without a
// base or its parameters, tracing counts as off.
bool TJournalisationOperationCours::ConserverTrace() const {
    TParametresConfiguration* p = FBase ? FBase->Objet<TParametresConfiguration>() : nullptr;
    return p && p->ConserverTrace();
}

// A result of 0 makes a purge keep no file dated before today.
uint32_t TJournalisationOperationCours::JoursConservation() const {
    TParametresConfiguration* p = FBase ? FBase->Objet<TParametresConfiguration>() : nullptr;
    return p ? p->JoursConservationJournaux() : 0;
}

QString TJournalisationOperationCours::DossierJournaux() const {
    if (FCheminBase.isEmpty()) return {};
    // The folder is named after the base without its extension: a base "/data/ecole.abc" has its
    // journals in "/data/ecole/Journaux".
    return TPath::Make(CheminSansExtension(TPath::VersDisque(FCheminBase)), u"Journaux");
}

QString TJournalisationOperationCours::NomFichierJournal(TDateTime ADate) {
    return FormatDateTime(u"yy-mm-dd", ADate) + QStringLiteral(".txt");
}

// Counts names that contain a dash, whether or not they form a date, so the count can be higher
// than the number of files that may be deleted.
int32_t TJournalisationOperationCours::CompterFichiers() const {
    const QStringList noms = NomsDuDossier(DossierJournaux());
    return int32_t(
        std::count_if(noms.begin(), noms.end(), [](const QString& n) { return n.contains(u'-'); }));
}

// Returns false when no file can be deleted, which ends the purge, and true once a deletion was
// attempted, even if it failed. With today at 25-03-09, the files 25-03-07 and 25-03-05 lead to
// 25-03-05 being chosen.
bool TJournalisationOperationCours::SupprimerPlusAncienJournal() {
    const QString dossier = DossierJournaux();
    const QDate aujourdhui = QDateDe(FHorloge());
    const QStringList noms = NomsDuDossier(dossier);
    QDate meilleure = aujourdhui;
    QString fichier;
    for (const QString& nom : noms) {
        QDate date;
        if (!nom.contains(u'-') || !DateDuNomJournal(nom, date)) continue;
        // the open day's file is never deleted, nor a file dated later
        if (date >= aujourdhui || date > meilleure) continue;
        meilleure = date;
        fichier = nom;
    }
    if (fichier.isEmpty()) return false;
    const QString chemin = TPath::Make(dossier, fichier);
    // Past journals were made read-only by FermerJournal, so the write permission is restored
    // before the deletion.
    FixerLectureSeuleJournal(chemin, false);
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().Supprimer(TPath::VersDisque(chemin), erreur)) {
        Avertir(LoadResString(JournalOperationsCours_RS_DestructionImpossible), QString());
        return true;  // one attempt per excess file
    }
    --FNombreFichiers;
    return true;
}

// With 31 files and 29 to keep, two deletions are tried. When there are fewer files than AGarder
// the excess is negative and the loop does not run.
void TJournalisationOperationCours::Purger(uint32_t AGarder) {
    FNombreFichiers = CompterFichiers();
    const int32_t exces = FNombreFichiers - int32_t(AGarder);
    for (int32_t i = 0; i < exces; ++i)
        if (!SupprimerPlusAncienJournal()) break;
}

void TJournalisationOperationCours::SupprimerJournauxInutiles() {
    // Without a base path there is no journal folder, so nothing must be listed or deleted.
    if (DossierJournaux().isEmpty()) return;
    Purger(JoursConservation());
}

void TJournalisationOperationCours::Avertir(const QString& AMessage, const QString& ATitre) {
    if (FAfficherMessage) FAfficherMessage(AMessage, ATitre);
}

void TJournalisationOperationCours::OuvrirJournal() {
    const QString dossier = DossierJournaux();
    FNombreFichiers = CompterFichiers();
    // Must come before FChemin changes: closing makes the file at FChemin read-only, and that has
    // to be the previous journal, not the new one.
    FermerJournal();
    // Leaves FFormateur null, so the callers drop their line.
    if (dossier.isEmpty()) return;
    int erreurDossier = 0;
    SystemeJournal().CreerDossiers(TPath::VersDisque(dossier), platform::cDroitsDossierPrive, erreurDossier);
    FChemin = TPath::Make(dossier, NomFichierJournal(FHorloge()));
    // The day's file may have been closed earlier the same day and be read-only, which would
    // prevent opening it for writing.
    FixerLectureSeuleJournal(FChemin, false);
    bool enTete = false;
    if (!TFile::Exists(FChemin)) {
        // room for the new file first: the purge never reaches the day's own file
        const uint32_t jours = JoursConservation();
        // One place is left for the file about to be created: 30 days of retention keep 29 old
        // files plus the new one. The test on zero prevents the unsigned value from wrapping
        // around.
        Purger(jours > 0 ? jours - 1 : 0);
        int erreur = 0;
        const int fd =
            SystemeJournal().Creer(TPath::VersDisque(FChemin), platform::cDroitsFichierPrive, erreur);
        if (fd >= 0) {
            // Creation only gives the file its private permissions; the stream below opens it
            // again for writing.
            SystemeJournal().Fermer(fd);
            ++FNombreFichiers;
            enTete = true;
        }
    }
    try {
        // The unique_ptr frees the stream if Seek throws; release then hands it to the formatter.
        auto flux = std::make_unique<TFileStream>(FChemin, GOF_LectureEcriture);
        flux->Seek(0, TSeekOrigin::soEnd);
        FFormateur = CreerPossede<TFormateurTexte>(TEncoding::UTF8(), false, flux.release(), true, QString(),
                                                   QStringLiteral("  "));
    } catch (const Exception&) {
        // The journal stops writing and warns once, below.
        FFormateur.reset();
        // A null formatter makes each later operation try to open the file again, so without this
        // flag the message would come back each time.
        if (!FAverti) {
            FAverti = true;
            Avertir(LoadResString(JournalOperationsCours_RS_FichierOuvert),
                    LoadResString(JournalOperationsCours_RS_TitreOuverture));
        }
        return;
    }
    // The headings go only into a file created just now; reopening the same day appends after the
    // existing lines. The formatter must already exist, since EcrireLigne does nothing without it.
    if (enTete) EcrireLigne(EnTeteJournal());
}

void TJournalisationOperationCours::FermerJournal() {
    // The formatter goes first, then the file is made read-only. FChemin is kept, so a second call
    // merely sets the same permissions again.
    FFormateur.reset();
    if (!FChemin.isEmpty() && TFile::Exists(FChemin)) FixerLectureSeuleJournal(FChemin, true);
}

// Short lines are filled with empty values up to twelve columns, so the line of an exclusive-mode
// entry, with six values, gets six more. A longer list is not cut.
void TJournalisationOperationCours::EcrireLigne(const QStringList& AColonnes) {
    if (!FFormateur) return;
    QStringList valeurs;
    for (const QString& v : AColonnes) valeurs << ValeurJournal(v);
    while (valeurs.size() < cNombreColonnesJournal) valeurs << QString();
    // Moves to the end before each line, so that writing appends wherever the stream's position
    // was.
    FFormateur->GetStream()->Seek(0, TSeekOrigin::soEnd);
    FFormateur->EcrireTexte(valeurs.join(u'\t'));
}

QString TJournalisationOperationCours::TexteUtilisateur() const {
    TXiCours* cours = FBase ? FBase->Objet<TXiCours>() : nullptr;
    TRequetesVisuCours* visu = FBase ? FBase->Objet<TRequetesVisuCours>() : nullptr;
    QString texte;
    // With no operation in progress there is no author to name, and the user column stays empty.
    if (!cours || !visu || !cours->AvecOperation()) return texte;
    visu->GetLibelleModifiant(cours->GenreAuteurOperation(), cours->NumeroAuteurOperation(), texte,
                              OptionsAffichageJournal(0x30));  // name and first name
    return texte;
}

// FBase is dereferenced without a test: the caller has already passed ConserverTrace, which is
// false without a base.
void TJournalisationOperationCours::ColonnesCours(uint32_t ACours, QStringList& AColonnes) {
    TParcoursPlanning parcours(*FBase);
    TypeCours c;
    if (!parcours.TableCours().EssayerLireArticle(ACours, c)) {
        // A course that can no longer be read leaves only its number, in the fifth column;
        // EcrireLigne fills the rest.
        AColonnes << QString::number(ACours);
        return;
    }
    // The text functions below receive the traversal and not the course number, so it must be
    // placed on the course first.
    parcours.PositionnerCours(ACours);
    TypeDomaine annee;
    annee.AjouterIntervalle(1, 52);
    TRequetesVisuCours* visu = FBase->Objet<TRequetesVisuCours>();
    QString duree, dates, ponderation;
    // Without the display queries, duration and dates stay empty but are still added, which keeps
    // the later columns under their headings.
    if (visu) {
        visu->GetDureeEnTexte(ACours, duree);
        visu->GetTexteDates(ACours, annee, dates);
    }
    TypeListeGenreRessource genres;
    bool protege = false;
    TextePonderationCoursCourant(parcours, false, ponderation);
    AColonnes << TexteMatiereCours(parcours) << duree
              << TexteProfesseursCours(parcours, annee, OptionsAffichageJournal(0x30))
              << TextePublicCours(parcours, annee, OptionsAffichageJournal(0x208400),
                                  OptionsAffichageJournal(0x14), genres)
              << TexteSallesCours(parcours, annee, OptionsAffichageJournal(0x10), 0, false, protege) << dates
              << QString::number(c.NombreSemaines) << ponderation;
}

void TJournalisationOperationCours::JournaliserOperation(TypeOperationUtilisateur ATypeOperation,
                                                         uint8_t AGenreArticle, uint32_t ANumeroArticle) {
    JournaliserIntitule(TOperationUtilisateur::IntituleOperation(ATypeOperation), AGenreArticle,
                        ANumeroArticle);
}

void TJournalisationOperationCours::JournaliserIntitule(const QString& AIntitule, uint8_t AGenreArticle,
                                                        uint32_t ANumeroArticle) {
    // Tested before the journal is opened, so no file is created while tracing is off.
    if (!ConserverTrace()) return;
    if (!FFormateur) OuvrirJournal();
    // Opening can fail, hence the second test. The line is then lost, and the next operation tries
    // to open again.
    if (!FFormateur) return;
    // The clock is read once, so that the date and time columns cannot fall on either side of
    // midnight.
    const TDateTime maintenant = FHorloge();
    QStringList colonnes{FormatDateTime(u"dd/mm/yy", maintenant), FormatDateTime(u"hh:nn:ss", maintenant),
                         AIntitule, TexteUtilisateur()};
    // Only kind 1 is treated as a course; for another kind the last eight columns stay empty.
    if (AGenreArticle == 1) ColonnesCours(ANumeroArticle, colonnes);
    EcrireLigne(colonnes);
}

void TJournalisationOperationCours::JournaliserModeExclusif(bool AEntree, bool AEnregistrement,
                                                            const QString& ALogin) {
    if (!ConserverTrace()) return;
    if (!FFormateur) OuvrirJournal();
    if (!FFormateur) return;
    const TDateTime maintenant = FHorloge();
    // Stays empty on entry, where AEnregistrement has no effect.
    QString suite;
    if (!AEntree)
        suite = LoadResString(AEnregistrement ? JournalOperationsCours_RS_AvecEnregistrement
                                              : JournalOperationsCours_RS_SansEnregistrement);
    // The operation column is left empty here: the entry or exit text goes into the fifth column
    // and the saving mention into the sixth.
    EcrireLigne({FormatDateTime(u"dd/mm/yy", maintenant), FormatDateTime(u"hh:nn:ss", maintenant), QString(),
                 ALogin,
                 LoadResString(AEntree ? JournalOperationsCours_RS_EntreeModeExclusif
                                       : JournalOperationsCours_RS_SortieModeExclusif),
                 suite});
}

void TJournalisationOperationCours::OuvrirJournalDuJour() {
    // The timer is stopped while the files change and restarted only once its new interval is set.
    FMinuterie->SetActif(false);
    FermerJournal();
    OuvrirJournal();
    // 60 s after the next midnight
    const TDateTime maintenant = FHorloge();
    // At 18:00 the fraction is 0.75, so a quarter of a day remains, 21600000 ms, and the timer is
    // set to 21660000 ms. The extra minute makes the reopening fall clearly within the new day.
    const int64_t reste =
        std::llround((std::floor(maintenant) + 1 - maintenant) * double(cMillisecondesParJour));
    FMinuterie->SetIntervalle(int(std::max<int64_t>(0, reste) + 60000));
    FMinuterie->SetActif(true);
}

void TJournalisationOperationCours::ChangerDeJour() {
    FMinuterie->SetActif(false);
    // Sets the timer again for the following midnight, so each change of day prepares the next.
    OuvrirJournalDuJour();
}

bool TJournalisationOperationCours::MinuterieActive() const {
    return FMinuterie->Actif();
}

int64_t TJournalisationOperationCours::IntervalleMinuterie() const {
    return FMinuterie->Intervalle();
}

// The open journal comes first, then the earlier days going backwards. With three days of
// retention and a journal open, that is the open file, yesterday and the day before.
std::unique_ptr<TListeFichiers> TJournalisationOperationCours::ListerFichiersJournaux() {
    auto liste = std::make_unique<TListeFichiers>();
    int32_t depart = 0;
    if (FFormateur) {
        bool ok = false;
        auto* copie = new QBuffer();
        // The content is copied into memory, so whoever reads the list is not affected by lines
        // written afterwards.
        copie->setData(LireFichierJournal(FChemin, ok));
        copie->open(QIODevice::ReadOnly);
        liste->AjouterFichier(FChemin, copie, true);
        // The open file is already in the list, so the loop skips day 0, which would add it a
        // second time.
        depart = 1;
    }
    const QString dossier = DossierJournaux();
    if (dossier.isEmpty()) return liste;
    const TDateTime maintenant = FHorloge();
    const int32_t jours = int32_t(JoursConservation());
    for (int32_t d = depart; d < jours; ++d) {
        // Subtracting d from a TDateTime goes back d whole days, which gives the file name of that
        // day.
        const QString chemin = TPath::Make(dossier, NomFichierJournal(maintenant - d));
        if (!TFile::Exists(chemin)) continue;
        bool ok = false;
        const QByteArray contenu = LireFichierJournal(chemin, ok);
        // A file that could not be read in full is left out rather than listed with partial
        // content.
        if (!ok) continue;
        auto* flux = new QBuffer();
        flux->setData(contenu);
        flux->open(QIODevice::ReadOnly);
        liste->AjouterFichier(chemin, flux, true);
    }
    return liste;
}

Ref<IJournalisationOperationCours> GetJournalisationOperationCours() {
    return ExtensionEnregistree<IJournalisationOperationCours>();
}

void JournaliserOperationCours(TypeOperationUtilisateur ATypeOperation, uint8_t AGenreArticle,
                               uint32_t ANumeroArticle) {
    // When no journal is registered the reference is null and the operation goes unrecorded,
    // without an error for the caller.
    if (Ref<IJournalisationOperationCours> j = GetJournalisationOperationCours())
        j->JournaliserOperation(ATypeOperation, AGenreArticle, ANumeroArticle);
}

void JournaliserIntituleOperationCours(const QString& AIntitule, uint8_t AGenreArticle,
                                       uint32_t ANumeroArticle) {
    // For operations described by a ready-made title instead of a TypeOperationUtilisateur;
    // JournaliserOperation ends in the same method once it has found its title.
    if (Ref<IJournalisationOperationCours> j = GetJournalisationOperationCours())
        j->JournaliserIntitule(AIntitule, AGenreArticle, ANumeroArticle);
}

}  // namespace orv
