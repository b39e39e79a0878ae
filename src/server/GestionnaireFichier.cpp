/*
 * Opens, creates, saves, copies, converts and closes base files; the free functions work on the
 * base under number 0 of the shared list. For each operation they make a short-lived manager
 * through CreerGestionnaireFichier, which a factory can replace, and the manager turns failures
 * into messages and a boolean. Opening, creating and converting share one path: settle unsaved
 * changes, close the current base, instantiate a new one under number 0, then hand it to the
 * manager. The list owns the bases, and a failed read or a close frees the manager's base and
 * clears its pointer, so callers must fetch the current base again.
 */
#include "server/GestionnaireFichier.h"

#include "foundation/application/ApplicationCommune.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/RegistreParametres.h"
#include "foundation/types/MotDePasse.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/parameters/JourOV.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "persistance/NetBase.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"
#include "server/ConversionApresLecture.h"
#include "server/PreparationConversionGrille.h"

namespace orv {

namespace {

// A static inside a function exists from its first use, whatever the order in which other files
// start up. It stays empty until a factory is set, and the standard manager is then made.
TFabriqueGestionnaireFichier& FabriqueGestionnaire() {
    static TFabriqueGestionnaireFichier fabrique;
    return fabrique;
}

// Kept the same way as the factory; while it is empty, ChoisirFichierBase refuses and informs the
// view.
TChoixFichierBase& ChoixFichierBase() {
    static TChoixFichierBase choix;
    return choix;
}

// AExtension carries its own dot. A path without an extension simply gains one.
QString ChangerExtension(const QString& AChemin, const QString& AExtension) {
    return CheminSansExtension(AChemin) + AExtension;
}

void MessageErreur(const QString& ATexte, const QString& ATitre = QString()) {
    MessageSimple(true, ATexte, ATitre, MS_Erreur, MS_BoutonsOK);
}

// What a read given up says whole: its message (its detail when it has none), then, a
// line each, the messages of the results it carries that are not said yet: the cause
// is often only there.
QString TexteEchecLecture(const EResultat& AEchec, const QString& ADetail) {
    QString texte = AEchec.Message().isEmpty() ? ADetail : AEchec.Message();
    if (const Ref<IResultat> r = AEchec.GetResultat()) {
        // The carried result goes in front of its sub-results, so its own message is said before
        // theirs.
        TypeTableauResultats tous = r->GetTousLesResultats();
        tous.insert(tous.begin(), r);
        for (const Ref<IResultat>& sous : tous) {
            const QString m = sous ? sous->GetMessage() : QString();
            // A message already found anywhere in the text is skipped. With the message "A" and
            // results saying "A" and "B", the text is "A", a line break, then "B". The break is
            // only put in when something precedes it.
            if (!m.isEmpty() && !texte.contains(m)) texte += (texte.isEmpty() ? QString() : u"\r\n"_qs) + m;
        }
    }
    return texte;
}

// Nobody may be there to read the message: the events journal keeps it.
void JournaliserEchecLecture(const QString& ANomFichier, const QString& ATexte) {
    Ref<IJournauxEvenements> journaux;
    if (JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(
            LoadResString(IdBase), LoadResString(PrioriteErreur),
            LoadResString(SupGestionnaireFichier_RS_LectureImpossible) + u" : "_qs + ANomFichier, ATexte, 1);
}

// What the read of a base that loads has to say (the verification at load among others):
// journaled, since nobody may be there to read it and the base goes in service all the same.
void JournaliserRapportLecture(const QString& ANomFichier, IErreur* ARapport) {
    Ref<IJournauxEvenements> journaux;
    if (ARapport && JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(
            LoadResString(IdBase), LoadResString(PrioriteWarning),
            LoadResString(SupGestionnaireFichier_RS_RapportLecture) + u" : "_qs + ANomFichier,
            MessageResultatComplet(ARapport, u"\r\n"_qs), 1);
}

// The kind of the user on whose behalf the base is read, written and closed: the caller
// gives none.
constexpr uint8_t kGenreUtilisateurConnecte = 0;

// Opens the file for reading and writing, leaving others only reading, and closes it at
// once: False when another holder keeps it open for writing.
bool FichierLibre(const QString& AChemin) {
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    int erreur = 0;
    const int f =
        systeme.Ouvrir(TPath::VersDisque(AChemin), platform::PartageFichier::LectureEcriture, erreur);
    // Any failure to open counts as "in use", whatever the error, a missing file included. That is
    // why the callers test that the file exists before asking.
    if (f < 0) return false;
    systeme.Fermer(f);
    return true;
}

// Throws from inside Ouvrir's try block, where AvantOuverture is called, so the refusal is
// journaled and shown like any other failed read.
[[noreturn]] void RefuserOuverture(const QString& ANomFichier, const TResourceString& ACause) {
    throw EExceptionNet(
        Ref<IResultat>(NouvelleErreur(LoadResString(SupGestionnaireFichier_RS_OuvertureImpossible) + u' ' +
                                      ANomFichier + u" ! "_qs + LoadResString(ACause))));
}

}  // namespace

QString FiltreBases() {
    const QString extension = QString::fromUtf16(cExtensionBase);
    return Format(LoadResString(SupGestionnaireFichier_RS_FiltreFichiers),
                  {LoadResString(SupGestionnaireFichier_RS_Bases), extension, extension});
}

// Only the folder of the answer is kept; ConvertirUneBase asks the same function for the file name
// as well.
QString RepertoireDerniereBase() {
    return TPath::Dossier(MasqueFichierDossierDerniereBase(QString::fromUtf16(cExtensionBase),
                                                           QStringLiteral("Exemples/"), false));
}

// ---------------------------------------------------------------------------
// The manager

TGestionnaireFichier::TGestionnaireFichier(const QString& ANomFichier, TNetBase* ANetBase,
                                           const TypeAppelant& AAppelant)
    : TObjetInterfacable(true), FAppelant(AAppelant), FNomFichier(ANomFichier), FNetBase(ANetBase) {
    // Managers made to save, close, copy or create get an empty name and skip this test. With a
    // name, ANetBase must not be null, because the test goes through it.
    if (!FNomFichier.isEmpty()) LireVersionFichier();
}

// Gives 0 when there is no users base or the caller has no identifier.
uint32_t TGestionnaireFichier::NumeroUtilisateur() const {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    return base && FAppelant.Ident ? base->Utilisateurs()->NumeroParIdent(FAppelant.Ident) : 0;
}

void TGestionnaireFichier::LireVersionFichier() {
    // Set before the attempt and cleared only after it succeeds, so an exception leaves it true
    // and Ouvrir then refuses the file.
    FVersionIllisible = true;
    try {
        int32_t code = 0;
        uint8_t format = 0;
        // A named object, so it lasts to the end of the block and covers the call below; an
        // unnamed temporary would be gone before it.
        const TAppelAuNomDe auNomDe(FNetBase->BaseXi(), FAppelant);
        FNetBase->TesterFichier(FNomFichier, code, format, FVersionFichier);
        FVersionIllisible = false;
    } catch (const Exception& e) {
        // Shown to the user.
        MessageErreur(e.Message());
    }
}

// Called once the base has been written under a new path. The name comes from the base itself, and
// the version is read again because it described the previous file.
void TGestionnaireFichier::ReprendreNomFichier() {
    FNomFichier = FNetBase->GetChemin();
    LireVersionFichier();
}

bool TGestionnaireFichier::ParametrerCreation(int32_t, TSupParametrageCreationBase&) {
    return false;
}

// Leaves the manager without a base. Ouvrir calls it on each of its failures, so that a half-read
// base does not stay in the list.
void TGestionnaireFichier::AbandonnerBase() {
    if (!FNetBase) return;
    FNetBase->ViderBase();
    TListeNetBases& liste = TSingletonListeNetBases::GetListeNetBases();
    // The rank is searched by pointer, so it is taken before the pointer is cleared. A negative
    // rank means the list doesn't hold this base, and nothing is freed.
    const int32_t rang = liste.RangNetBase(FNetBase);
    FNetBase = nullptr;
    if (rang >= 0) liste.FreeNetBase(rang);
}

void TGestionnaireFichier::AvantOuverture() {
    ControlerFichiersUtilises();
}

// Refuses to open a base while its twin is held for writing elsewhere. Opening "plan" checks
// "plan_ancien"; opening "plan_ancien" checks "plan_ancien_ancien", then "plan". A name not yet
// chosen has nothing to check.
void TGestionnaireFichier::ControlerFichiersUtilises() {
    if (FNomFichier.isEmpty()) return;
    const QString suffixe = u"_ancien"_qs + QString::fromUtf16(cExtensionBase);
    const QString ancien = CheminSansExtension(FNomFichier) + suffixe;
    // The _ancien name is where AvantEnregistrement sends its copies, so a holder writing there
    // would get in the way of the next save.
    if (TFile::Exists(ancien) && !FichierLibre(ancien))
        RefuserOuverture(FNomFichier, SupGestionnaireFichier_RS_AncienUtilise);
    // Only the file name is put in lower case, so the match relies on cExtensionBase being lower
    // case itself. The size test comes first so that a name shorter than the suffix is ruled out.
    if (FNomFichier.size() >= suffixe.size() && FNomFichier.right(suffixe.size()).toLower() == suffixe) {
        const QString original =
            FNomFichier.left(FNomFichier.size() - suffixe.size()) + QString::fromUtf16(cExtensionBase);
        if (TFile::Exists(original) && !FichierLibre(original))
            RefuserOuverture(FNomFichier, SupGestionnaireFichier_RS_OriginaleUtilisee);
    }
}

// Emptying the base turns the read into a mere verification: its content is dropped, but the base
// stays in the list.
void TGestionnaireFichier::ApresLecture(bool AViderApres) {
    if (AViderApres) FNetBase->ViderBase();
}

// On success the base stays in the list, emptied if only a verification was asked. On failure it
// is freed and FNetBase is null, so the manager can do nothing more with it.
bool TGestionnaireFichier::Ouvrir(bool AVerificationSeule) {
    // An unreadable version was already reported by LireVersionFichier, so this way out shows
    // nothing.
    if (FVersionIllisible || !FNetBase) {
        AbandonnerBase();
        return false;
    }
    try {
        AvantOuverture();
        TModeOuvertureFichierDynArray modes;
        // Only a verification names its opening mode; otherwise the list stays empty and the
        // choice is left to LireFichierBase.
        if (AVerificationSeule) modes.append(GOF_LectureEcriture);
        Ref<IErreur> resultat;
        // Read on behalf of the manager's user: the version's rule and the repairs of the
        // verification at load are his.
        const TAppelAuNomDe auNomDe(FNetBase->BaseXi(), FAppelant);
        FNetBase->LireFichierBase(FNomFichier, modes, resultat, nullptr, NumeroUtilisateur(),
                                  kGenreUtilisateurConnecte);
        // Written before ApresLecture, so the report is kept even if a later step throws.
        JournaliserRapportLecture(FNomFichier, resultat.get());
        ApresLecture(AVerificationSeule);
        ApresChargement();
        return true;
    } catch (const EExceptionAbandonLecture& e) {
        // Given up in silence, the reader's own choice: nothing to say.
        if (e.Cause() != TypeCauseAbandonLecture::ResterSilencieux || !e.Message().isEmpty()) {
            // A silent give-up that still carries a message is reported too; only one with an
            // empty message passes without a word.
            const QString texte = TexteEchecLecture(e, e.TexteDetail());
            // The journal comes before the message box, which may wait a long time for an answer,
            // so the failure is on record in the meantime.
            JournaliserEchecLecture(FNomFichier, texte);
            MessageErreur(texte, e.Titre());
        }
    } catch (const Exception& e) {
        JournaliserEchecLecture(FNomFichier, e.Message());
        MessageErreur(e.Message(), LoadResString(SupGestionnaireFichier_RS_LectureImpossible));
    }
    AbandonnerBase();
    return false;
}

// Tells whether the file on disk comes from an earlier version, and which one. AVersion is set
// only when the answer is true; callers must not read it otherwise.
bool TGestionnaireFichier::VersionAnterieureSurDisque(TypeVersion& AVersion) {
    // While the conversion option is on, the base still knows the version it was read from, and
    // the file need not be asked.
    if (FNetBase->Option(onb_Conversion)) {
        AVersion = FNetBase->GetVersionOrigine();
        return true;
    }
    // The base drops the conversion option once read; the file on disk still tells
    // whether it was written by an earlier version, until the first save. A file the base
    // holds (exclusively, when served) is asked through the base, which alone may read it.
    try {
        int32_t code = 0;
        TypeVersion version;
        if (FNetBase->Fichier() && FNetBase->Fichier()->GetFichierReseau()) {
            uint32_t info = 0;
            FNetBase->TesterFichierOuvert(code, version, info);
        } else {
            // Here the base doesn't hold the file, so it can be opened by its path, on the
            // caller's behalf.
            uint8_t format = 0;
            const TAppelAuNomDe auNomDe(FNetBase->BaseXi(), FAppelant);
            FNetBase->TesterFichier(FNetBase->GetChemin(), code, format, version);
        }
        // Both versions are built with 3, as in NomFichierVersion, so the comparison and the file
        // name tell versions apart in the same way. A version without numbers counts as not
        // earlier.
        if (version.Numeros.isEmpty() ||
            !(TypeVersion(version, 3) < TypeVersion(FNetBase->GetVersionEcriture(), 3)))
            return false;
        AVersion = version;
        return true;
    } catch (const Exception&) {
        // The contract answers false when the file cannot be read.
        return false;
    }
}

// Picks the name the copies take before the base is written. An earlier version's files go under a
// name bearing that version; once the file on disk is in the current version, later saves use
// _ancien, so they do not overwrite the versioned copies.
void TGestionnaireFichier::AvantEnregistrement() {
    TypeVersion version;
    const QString cible = VersionAnterieureSurDisque(version) ? NomFichierVersion(FNomFichier, version)
                                                              : NomFichierAncien(FNomFichier);
    // This comes before the write, so an exception raised by the copy stops the save while the
    // file is still as it was.
    if (!cible.isEmpty()) CopierFichiersBaseVers(FNomFichier, cible);
}

void TGestionnaireFichier::ApresEnregistrement() {
    // The base's write already told its session; a save that wrote nothing still clears it.
    if (ISessionDeTravail* session = FNetBase->Session())
        if (session->EstModifiee()) session->ApresEcriture();
}

// Saves under the base's own path, or asks for a new one when that path lacks the base extension.
// A failed write also leads to the choice of another file.
bool TGestionnaireFichier::Enregistrer() {
    if (!FNetBase) return false;
    try {
        // The path is taken from the base because managers made only to save are built with an
        // empty name.
        FNomFichier = FNetBase->GetChemin();
        AvantEnregistrement();
        // The comparison ignores case, so an extension in capitals is still saved in place. Any
        // other extension goes to a file choice that starts in the same folder.
        if (TPath::Extension(FNomFichier).compare(QString::fromUtf16(cExtensionBase), Qt::CaseInsensitive) !=
            0)
            return EnregistrerSous(TPath::Dossier(FNomFichier));
        FNetBase->Enregistrer(kGenreUtilisateurConnecte, NumeroUtilisateur());
        ApresEnregistrement();
        return true;
    } catch (const EExceptionEcritureFichier&) {
        // Shown to the user, who is then offered another file.
        MessageErreur(LoadResString(SupGestionnaireFichier_RS_EcritureEnErreur));
        EnregistrerSous(QString());
    } catch (const Exception& e) {
        // Shown to the user.
        MessageErreur(e.Message());
    }
    return false;
}

// Unlike AvantEnregistrement, this keeps copies only when the file is of an earlier version:
// saving elsewhere does not need an _ancien copy of the source.
void TGestionnaireFichier::AvantEnregistrementSous() {
    TypeVersion version;
    if (!VersionAnterieureSurDisque(version)) return;
    const QString chemin = FNetBase->GetChemin();
    const QString cible = NomFichierVersion(chemin, version);
    // A base that was never written has no path, hence nothing to keep.
    if (chemin.isEmpty() || cible.isEmpty()) return;
    CopierFichiersBaseVers(chemin, cible);
    // The folder named like the base goes along: for "plan" and version 4.2.1, the folder "plan"
    // is copied to "plan_V_4_2_1", matching the copied files.
    const QString dossier = CheminSansExtension(chemin);
    if (TDirectory::Exists(dossier)) TDirectory::CopyDirectory(dossier, CheminSansExtension(cible), true);
}

// Saves under a file the user picks, starting from ARepertoireInitial, which may be empty. The
// answer is true only once the base is written; the user's cancel gives false without a message.
bool TGestionnaireFichier::EnregistrerSous(const QString& ARepertoireInitial) {
    if (!FNetBase) return false;
    try {
        AvantEnregistrementSous();
        TInfosFichierEnregistrerSous infos;
        // Leaves the choice of the file to the user; the path given to the call below is empty for
        // that reason.
        infos.FChoixUtilisateur = true;
        infos.FInitialDir = ARepertoireInitial;
        Ref<IErreur> resultat;
        FNetBase->EnregistrerSous({}, nullptr, resultat, nullptr, &infos, true, true,
                                  TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase(),
                                  NumeroUtilisateur(), kGenreUtilisateurConnecte);
        // The base is written; companions that could not follow it are still worth a word.
        if (resultat) MessageErreur(resultat->GetMessage());
        // FNomFichier is empty in a manager made without a name, so the new path is taken up then
        // as well.
        if (FNetBase->GetChemin() != FNomFichier) ReprendreNomFichier();
        ApresEnregistrementSous();
        ApresChargement();
        return true;
    } catch (const EExceptionAbandonUtilisateur&) {
        // The user's own cancel: nothing to report.
    } catch (const EExceptionEcritureFichier&) {
        // Shown to the user.
        MessageErreur(LoadResString(SupGestionnaireFichier_RS_EcritureEnErreur));
    } catch (const Exception& e) {
        // Shown to the user.
        MessageErreur(e.Message());
    }
    return false;
}

// Writes a new empty base at AChemin with the time grid of AParametres. On failure it frees
// nothing, unlike Ouvrir: NouvelleBase removes the unloaded base itself.
bool TGestionnaireFichier::CreerBase(const QString& AChemin, const TSupParametrageCreationBase& AParametres) {
    if (!FNetBase) return false;
    try {
        Ref<IErreur> resultat;
        // The new base takes the chosen time grid before it is first written.
        const auto initialiser = [&AParametres](TNetBase* ANetBase) {
            // A base of another kind, or one without time parameters, keeps the grid it was
            // created with.
            auto* base = dynamic_cast<TBaseXiOV*>(ANetBase->BaseXi());
            TParametresTemps* temps = base ? base->Objet<TParametresTemps>() : nullptr;
            if (!temps) return;
            temps->SetHeuresParJour(AParametres.HeuresParJour);
            // Places are counted per day: 24 hours with 4 places each give 96.
            temps->SetPlacesParJour(AParametres.HeuresParJour * AParametres.PlacesParHeure);
            if (TJoursOuvres* jours = temps->JoursOuvres()) jours->SetValeur(AParametres.JoursOuvres);
        };
        FNetBase->CreerBaseVide(AChemin, {}, resultat, nullptr, NumeroUtilisateur(),
                                kGenreUtilisateurConnecte, nullptr, initialiser);
        if (FNetBase->GetChemin() != FNomFichier) ReprendreNomFichier();
        ApresCreation();
        ApresChargement();
        return true;
    } catch (const Exception& e) {
        // Shown to the user.
        MessageErreur(e.Message(), LoadResString(SupGestionnaireFichier_RS_CreationImpossible));
    }
    return false;
}

// Writes a copy and leaves the manager's own file name as it was. The last argument is not used
// here.
bool TGestionnaireFichier::CreerCopie(const QString& AChemin, bool AConfirmer, const QString&) {
    if (!FNetBase) return false;
    try {
        bool supprimer = false;
        // An existing target is replaced at once unless AConfirmer asks for the user's agreement
        // first; any answer but yes stops before anything is written.
        if (TFile::Exists(AChemin)) {
            if (AConfirmer && MessageSimple(true, LoadResString(SupGestionnaireFichier_RS_BaseExiste),
                                            QString(), MS_Question, MS_BoutonsOuiNon) != MS_ReponseOui)
                return false;
            supprimer = true;
        }
        Ref<IErreur> resultat;
        FNetBase->EnregistrerUneCopieSous(AChemin, TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase(),
                                          resultat, supprimer, true, true);
        // A report counts as a failure here, whereas EnregistrerSous only shows it: a copy lacking
        // some of its files is not a copy. Throwing leads to the same answer as a failed write.
        if (resultat) throw EExceptionNet(Ref<IResultat>(resultat));
        return true;
    } catch (const Exception&) {
        // The contract answers false when the file cannot be written.
        return false;
    }
}

// Closes the base if it is loaded and takes it out of the list in either case. The answer is true
// even when there was nothing to close.
bool TGestionnaireFichier::Fermer(bool AAvecAttente) {
    if (FNetBase && FNetBase->EstChargee())
        FNetBase->Fermer(AAvecAttente, kGenreUtilisateurConnecte, nullptr, NumeroUtilisateur());
    TListeNetBases& liste = TSingletonListeNetBases::GetListeNetBases();
    // Without a base the rank is 0, so whatever sits under number 0 is freed. FermerBaseCourante
    // needs this when the object there is not a TNetBase and its cast gave null.
    const int32_t rang = FNetBase ? liste.RangNetBase(FNetBase) : 0;
    if (rang >= 0) liste.FreeNetBase(rang);
    FNetBase = nullptr;
    return true;
}

// Reads the file with the grid conversion switched on, then saves the result under a file the user
// picks. A preparation that is refused returns before the option is touched and leaves the base in
// the list.
bool TGestionnaireFichier::ConvertirBase(const TSupParametrageCreationBase& AParametres) {
    if (!FNetBase || !PreparerConversionGrille(*FNetBase, AParametres.HeuresParJour,
                                               AParametres.PlacesParHeure, AParametres.JoursOuvres))
        return false;
    // Kept apart because Ouvrir and Fermer clear FNetBase when they free the base. Comparing the
    // two tells whether this pointer may still be used.
    TNetBase* netBase = FNetBase;
    // The option stays on exactly while the base is read, converted and saved; a read
    // that fails frees the base, after which there is nothing to switch off.
    const auto terminer = [this, netBase] {
        if (FNetBase == netBase) netBase->DesactiverOption(onb_ConversionGrilleHoraire);
        // Called with null when the base is gone, so that what the preparation set up is ended in
        // both cases.
        TerminerConversionGrille(FNetBase == netBase ? netBase : nullptr);
    };
    netBase->ActiverOption(onb_ConversionGrilleHoraire);
    bool resultat = false;
    try {
        resultat = Ouvrir(false);
        if (resultat) {
            resultat = EnregistrerSous(QString());
            // A converted base that was not saved is closed, so that no base stays in service
            // whose new grid exists only in memory.
            if (!resultat) Fermer(false);
        }
    } catch (...) {
        // Only what is not an Exception gets here: the option goes off, and it goes on.
        terminer();
        throw;
    }
    terminer();
    return resultat;
}

// ---------------------------------------------------------------------------
// Free-standing operations

void DefinirFabriqueGestionnaireFichier(TFabriqueGestionnaireFichier AFabrique) {
    // Passing an empty factory brings the standard manager back.
    FabriqueGestionnaire() = std::move(AFabrique);
}

// The reference returned keeps the manager alive. The free functions use it as a temporary, so the
// manager is gone at the end of the statement.
Ref<IGestionnaireFichier> CreerGestionnaireFichier(const QString& ANomFichier, TNetBase* ANetBase,
                                                   const TypeAppelant& AAppelant) {
    if (const TFabriqueGestionnaireFichier& f = FabriqueGestionnaire())
        return f(ANomFichier, ANetBase, AAppelant);
    return Ref<IGestionnaireFichier>(Creer<TGestionnaireFichier>(ANomFichier, ANetBase, AAppelant));
}

// Null when nothing sits under number 0, or when the object there is not a TNetBase; callers have
// to test it.
TNetBase* NetBaseCouranteFichier() {
    return dynamic_cast<TNetBase*>(TSingletonListeNetBases::GetListeNetBases().GetNetBase(0));
}

bool OuvrirBase(const TypeAppelant& AAppelant, const QString& ANomFichier) {
    if (!FermerBaseAvecConfirmation(AAppelant)) return false;
    // Instantiated only after the previous base was closed, since closing frees number 0. If the
    // read then fails, Ouvrir frees the new base in turn.
    auto* base = dynamic_cast<TNetBase*>(TSingletonListeNetBases::GetListeNetBases().Instancier(0));
    if (!base) return false;
    return CreerGestionnaireFichier(ANomFichier, base, AAppelant)->Ouvrir(false);
}

// Closes without asking about unsaved changes; FermerBaseAvecConfirmation is the way in that asks.
bool FermerBaseCourante(const TypeAppelant& AAppelant) {
    if (!TSingletonListeNetBases::GetListeNetBases().NetBaseAssignee(0)) return true;
    return CreerGestionnaireFichier(QString(), NetBaseCouranteFichier(), AAppelant)->Fermer(false);
}

bool FermerBaseAvecConfirmation(const TypeAppelant& AAppelant) {
    // Only a loaded base can hold changes worth a question; one that is merely instantiated lets
    // the caller go on.
    if (!TSingletonListeNetBases::GetListeNetBases().NetBaseChargee(0)) return true;
    if (!ConfirmerFermetureBase(AAppelant)) return false;
    FermerBaseCourante(AAppelant);
    return true;
}

// True means that closing may go ahead, not that something was saved: an unmodified base and a
// "no" to the question give true as well.
bool ConfirmerFermetureBase(const TypeAppelant& AAppelant) {
    TNetBase* base = NetBaseCouranteFichier();
    if (!base || !base->EstBaseModifiee()) return true;
    Ref<IConsultationEtatModeExclusif> exclusif;
    // In exclusive mode the base is neither saved nor asked about.
    if (EssayerConsultationEtatModeExclusif(exclusif) && exclusif->GetModeExclusif()) return true;
    // Yes is the starting value, so when automatic saving was asked for on the command line the
    // base is saved without a question.
    int reponse = MS_ReponseOui;
    if (!SauvegardeAutomatiqueDemandee())
        reponse = MessageSimple(true, LoadResString(SupFichi_RS_SauvegarderAvantFermeture), QString(),
                                MS_Question, MS_BoutonsOuiNonAnnuler);
    if (reponse == MS_ReponseOui) {
        CreerGestionnaireFichier(QString(), base, AAppelant)->Enregistrer();
        return true;
    }
    // Only a cancel holds the closing back; "no" closes and drops the changes.
    return reponse != MS_ReponseAnnuler;
}

bool SauvegardeAutomatiqueDemandee() {
    // Parameters are numbered from 1, so the last one is ParamCount() itself and the bound is
    // inclusive.
    for (int i = 1; i <= TCmdLine::ParamCount(); ++i)
        if (TCmdLine::IemeParametreEst(i, QStringLiteral("autosavebase"))) return true;
    return false;
}

// Puts _ancien before the extension: "/data/plan.x" gives "/data/plan_ancien.x". An empty or blank
// name gives an empty one, which AvantEnregistrement takes as "no copy".
QString NomFichierAncien(const QString& ANomFichier) {
    const QString nom = ANomFichier.trimmed();
    if (nom.isEmpty()) return QString();
    QString dossier = TPath::Dossier(nom);
    // A bare file name is made into a full path first, so the result always names its folder.
    if (dossier.isEmpty()) dossier = TPath::Dossier(TPath::Make({}, nom, true));
    const QString fichier = TPath::NomFichier(nom);
    // Taken from the file name alone, so a dot in a folder's name is not mistaken for the start of
    // an extension.
    const QString extension = TPath::Extension(fichier);
    return dossier + fichier.left(fichier.size() - extension.size()) + u"_ancien"_qs + extension;
}

// With version 4.2.1, "plan.x" becomes "plan_V_4_2_1.x".
QString NomFichierVersion(const QString& ANomFichier, const TypeVersion& AVersion) {
    if (ANomFichier.trimmed().isEmpty()) return QString();
    const QString extension = TPath::Extension(ANomFichier);
    return ANomFichier.left(ANomFichier.size() - extension.size()) + u"_V_"_qs +
           TypeVersion(AVersion, 3).EnChaine(QStringLiteral("_")) + extension;
}

bool CreerCopieBase(const TypeAppelant& AAppelant, const QString& ANomChoisi) {
    TNetBase* base = NetBaseCouranteFichier();
    if (!base || ANomChoisi.isEmpty()) return false;
    const QString courant = base->GetChemin();
    const QString extension = QString::fromUtf16(cExtensionBase);
    // When the base in service is "/data/plan_ancien" and the chosen name is "/data/plan", the
    // copy would land on the original that the _ancien file stems from. It is refused, and the
    // user is pointed to saving under another name.
    if (CheminSansExtension(ANomChoisi) + u"_ancien"_qs + extension == courant) {
        MessageErreur(LoadResString(SupGestionnaireFichier_RS_CopieNomOrigine) + ANomChoisi + u")! "_qs +
                      u"\r\n"_qs + LoadResString(SupGestionnaireFichier_RS_CopieEnregistrerSous));
        return false;
    }
    // A name without its folder is taken in the folder of the base in service.
    const QString cible = ChangerExtension(
        TPath::Make(TPath::Dossier(courant), TPath::VersDisque(ANomChoisi), true), extension);
    // Case is ignored, because on some file systems two names that differ only in case are the
    // same file, and the copy would overwrite the base being served.
    if (cible.compare(ChangerExtension(courant, extension), Qt::CaseInsensitive) == 0) {
        MessageErreur(LoadResString(SupGestionnaireFichier_RS_CopieBaseEnCours));
        return false;
    }
    return CreerGestionnaireFichier(QString(), base, AAppelant)
        ->CreerCopie(cible, true, LoadResString(SupGestionnaireFichier_RS_CopieEnCours));
}

// Each listed file keeps its own extension and takes the target's root, so the set still belongs
// together under the new name. The extension of ACible itself plays no part.
void CopierFichiersBaseVers(const QString& ASource, const QString& ACible) {
    const TypeListeString fichiers = TFichiersAnnexesNetBase::ListerFichiersAnnexes(
        ASource, TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase(), nullptr, false, true);
    const QString racineCible = CheminSansExtension(ACible);
    for (const QString& fichier : fichiers)
        TFichiersAnnexesNetBase::CopierFichierParTemporaire(fichier, racineCible + TPath::Extension(fichier));
}

// Adds up the sizes of the files in the base's folder that share its name without the last
// extension. For "plan.x", a "plan.x" of 100 bytes and a "plan.y" of 20 give 120, while "plan2.x"
// is left out.
int64_t TailleFichiersBase(const QString& ANomFichier) {
    const QString chemin = TPath::Make({}, TPath::VersDisque(ANomFichier), true);
    const QString racine = TPath::NomSansDerniereExtension(chemin);
    QString dossier = TPath::Dossier(chemin);
    // The final slash is dropped for the listing and put back when each path is built.
    if (dossier.size() > 1) dossier.chop(1);  // "/" stays
    std::vector<platform::EntreeDossier> entrees;
    platform::SystemeFichiers::Courant().Lister(dossier, entrees);
    int64_t total = 0;
    for (const platform::EntreeDossier& e : entrees) {
        if (e.Genre == platform::GenreEntreeDossier::Dossier ||
            TPath::NomSansDerniereExtension(e.Nom) != racine)
            continue;
        const QString fichier = dossier + u'/' + e.Nom;
        // Tested again because a file may vanish between the listing and the reading of its size.
        if (TFile::Exists(fichier)) total += TFile::GetSize(fichier);
    }
    return total;
}

// Renames the base and its companions to the target's root, each keeping its extension. Unlike
// CopierFichiersBaseVers, it leaves nothing under the old name for the files it moves.
void DeplacerFichiersBaseVers(const QString& ASource, const QString& ACible) {
    const TypeListeString fichiers = TFichiersAnnexesNetBase::ListerFichiersAnnexes(
        ASource, TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase(), nullptr, false, true);
    const QString racineCible = CheminSansExtension(ACible);
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    // The base file first, then its companions: ListerFichiersAnnexes leaves it out.
    QStringList aDeplacer;
    if (TFile::Exists(ASource)) aDeplacer << ASource;
    // A file listed twice would be renamed twice, and the second attempt would no longer find its
    // source.
    for (const QString& fichier : fichiers)
        if (!aDeplacer.contains(fichier)) aDeplacer << fichier;
    for (const QString& fichier : aDeplacer) {
        int erreur = 0;
        // A rename replaces what is there in one step; one that fails leaves both files.
        systeme.Renommer(TPath::VersDisque(fichier),
                         TPath::VersDisque(racineCible + TPath::Extension(fichier)), erreur);
    }
}

// Proposes the grid of the base in service for the next one. Without a loaded base, AParametres
// keeps the values it came with, so callers run this before closing the current base.
void InitialiserParametrageCreation(TSupParametrageCreationBase& AParametres) {
    TNetBase* netBase = NetBaseCouranteFichier();
    if (!netBase || !netBase->EstChargee()) return;
    auto* base = dynamic_cast<TBaseXiOV*>(netBase->BaseXi());
    const TParametresTemps* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    if (!temps) return;
    if (const TJoursOuvres* jours = temps->JoursOuvres()) AParametres.JoursOuvres = uint8_t(jours->Valeur());
    AParametres.PlacesParHeure = temps->PlacesParHeure();
    AParametres.HeuresParJour = temps->HeuresParJour();
}

void DefinirChoixFichierBase(TChoixFichierBase AChoix) {
    ChoixFichierBase() = std::move(AChoix);
}

// The answer and ANomFichier come from the installed chooser. Callers also check for a blank name,
// since a true answer alone does not guarantee one.
bool ChoisirFichierBase(TDemandeFichierBase& ADemande, QString& ANomFichier) {
    if (const TChoixFichierBase& choix = ChoixFichierBase()) return choix(ADemande, ANomFichier);
    // Nobody to choose a file: the command stops, and the view says which choice it lacked.
    ANomFichier = ADemande.NomInitial;
    VueModele().Informer(ADemande.Titre, LoadResString(SupGestionnaireFichier_RS_SansChoixFichier), false);
    return false;
}

// Runs in a fixed order: default grid, closing, parameters, file choice, creation. The previous
// base is closed before the last three, so a cancel during them leaves no base in service.
bool NouvelleBase(const TypeAppelant& AAppelant, TParametrerCreation AParametrer) {
    TSupParametrageCreationBase parametres(false);  // on the stack: no reference frees it
    InitialiserParametrageCreation(parametres);
    if (!FermerBaseAvecConfirmation(AAppelant) || !AParametrer(0, parametres)) return false;
    TDemandeFichierBase demande;
    demande.Enregistrement = true;
    demande.Titre = LoadResString(SupGestionnaireFichier_RS_EnregistrerNouvelleBase);
    demande.Filtre = FiltreBases();
    // cExtensionBase starts with a dot, which the request's extension goes without.
    demande.Extension = QString::fromUtf16(cExtensionBase).mid(1);
    demande.RepertoireInitial = RepertoireDerniereBase();
    QString nom;
    if (!ChoisirFichierBase(demande, nom) || nom.trimmed().isEmpty()) return false;
    nom = TPath::Make({}, TPath::VersDisque(nom.trimmed()), true);
    // Only a name without any extension receives the base's: "plan" gains it, whereas "plan.abc"
    // is kept as typed.
    if (TPath::Extension(TPath::NomFichier(nom)).isEmpty()) nom += QString::fromUtf16(cExtensionBase);
    if (TFile::Exists(nom)) {
        if (MessageSimple(true, LoadResString(SupGestionnaireFichier_RS_BaseExiste), QString(), MS_Question,
                          MS_BoutonsOuiNon) != MS_ReponseOui)
            return false;
        // The base replaced stays whole under its _ancien name.
        DeplacerFichiersBaseVers(nom, NomFichierAncien(nom));
    }
    TListeNetBases& liste = TSingletonListeNetBases::GetListeNetBases();
    auto* base = dynamic_cast<TNetBase*>(liste.Instancier(0));
    if (!base) return false;
    if (CreerGestionnaireFichier(QString(), base, AAppelant)->CreerBase(nom, parametres)) return true;
    // As after a failed read: no base is left under number 0 that nothing was loaded into.
    if (liste.NetBaseAssignee(0) && !liste.NetBaseChargee(0)) liste.FreeNetBase(0);
    return false;
}

// Converts an existing file chosen by the user. The file is asked for before the parameters here,
// the reverse of NouvelleBase, and the previous base is already closed by then.
bool ConvertirUneBase(const TypeAppelant& AAppelant, TParametrerCreation AParametrer) {
    TSupParametrageCreationBase parametres(false);  // on the stack: no reference frees it
    InitialiserParametrageCreation(parametres);
    if (!FermerBaseAvecConfirmation(AAppelant)) return false;
    TDemandeFichierBase demande;
    demande.Filtre = FiltreBases();
    demande.Extension = QString::fromUtf16(cExtensionBase).mid(1);
    demande.RepertoireInitial = RepertoireDerniereBase();
    // The last base used is proposed as the file to convert; here the name is kept and its folder
    // dropped, since RepertoireInitial already gives one.
    demande.NomInitial = TPath::NomFichier(MasqueFichierDossierDerniereBase(
        QString::fromUtf16(cExtensionBase), QStringLiteral("Exemples/"), true));
    QString nom;
    if (!ChoisirFichierBase(demande, nom) || nom.trimmed().isEmpty()) return false;
    if (!AParametrer(0, parametres)) return false;
    nom = TPath::Make({}, TPath::VersDisque(nom.trimmed()), true);
    TListeNetBases& liste = TSingletonListeNetBases::GetListeNetBases();
    auto* base = dynamic_cast<TNetBase*>(liste.Instancier(0));
    if (!base) return false;
    if (CreerGestionnaireFichier(nom, base, AAppelant)->ConvertirBase(parametres)) return true;
    // A failed read or save has already freed the base. What remains is a preparation refused
    // before reading, which would otherwise leave an unloaded base under number 0.
    if (liste.NetBaseAssignee(0) && !liste.NetBaseChargee(0)) liste.FreeNetBase(0);
    return false;
}

}  // namespace orv
