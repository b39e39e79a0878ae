/*
 * Opens, creates or replaces a file on disk and puts a formatter on it, for the lifetime of one
 * object. The constructors that take a name go through Ouvrir, which prepares the file under that
 * name, opens it as a TFileStream and passes it to CreerFormatter; the constructor that takes a
 * stream goes straight to CreerFormatter. From then on reads and writes reach the system layer
 * through the handle held by TFileStream. The formatter works on a stream it does not own, so
 * wherever both are dropped the formatter goes first.
 */
#include "foundation/types/FichierReseau.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/FabriqueGuid.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// GOF_Aucun and GOF_LectureSeuleExclusive share the final return, as would a value outside the
// enumeration: read access, with others kept from writing.
platform::PartageFichier Partage(TypeModeOuvertureFichier AMode) {
    switch (AMode) {
        case GOF_LectureSeule:
            return platform::PartageFichier::LectureSeule;
        case GOF_LectureEcriture:
            return platform::PartageFichier::LectureEcriture;
        case GOF_LectureEcritureExclusive:
            return platform::PartageFichier::LectureEcritureExclusive;
        case GOF_LectureSeuleExclusive:
        case GOF_Aucun:
            break;
    }
    return platform::PartageFichier::LectureSeuleExclusive;
}

QString CheminComplet(const QString& ANomFichier) {
    return platform::CheminAbsolu(TPath::VersDisque(ANomFichier));
}

[[noreturn]] void ErreurCreation(const QString& ANomFichier) {
    throw EFCreateError(FichierReseau_RS_CreationImpossible, {CheminComplet(ANomFichier)});
}

platform::SystemeFichiers& Systeme() {
    return platform::SystemeFichiers::Courant();
}

// An empty file under that name (an existing one is emptied). Network files are base
// files, which hold passwords: readable by their owner alone.
bool CreerFichierVide(const QString& ANomFichier) {
    int erreur = 0;
    const int fd = Systeme().Creer(TPath::VersDisque(ANomFichier), 0600, erreur);
    // A failed close counts as a failed creation, so true means the file exists and no handle to
    // it remains open here.
    return fd >= 0 && Systeme().Fermer(fd);
}

// The system's error code is dropped: callers only learn whether the move succeeded.
bool Renommer(const QString& ASource, const QString& ADestination) {
    int erreur = 0;
    return Systeme().Renommer(TPath::VersDisque(ASource), TPath::VersDisque(ADestination), erreur);
}

}  // namespace

// ---------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const QString& ANomFichier, TypeModeOuvertureFichier AMode)
    : FNomFichier(ANomFichier) {
    int erreur = 0;
    FHandle = Systeme().Ouvrir(TPath::VersDisque(ANomFichier), Partage(AMode), erreur);
    if (FHandle < 0) {
        const QString raison = erreur == platform::cErreurViolationPartage
                                   ? LoadResString(FichierReseau_RS_ViolationPartage)
                                   : platform::TexteErreurSysteme(erreur);
        // A throw here skips the destructor, and nothing leaks since no handle was obtained.
        throw EFOpenError(RTLConsts_SFOpenErrorEx, {CheminComplet(ANomFichier), raison});
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) Systeme().Fermer(FHandle);
}

int64_t TFileStream::Read(void* tampon, int64_t n) {
    // A negative result from the system becomes 0, so a caller sees a failed read as the end of
    // the stream. Size does the same.
    return std::max<int64_t>(Systeme().Lire(FHandle, tampon, n), 0);
}

int64_t TFileStream::Write(const void* tampon, int64_t n) {
    return Systeme().Ecrire(FHandle, tampon, n);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origine) {
    const auto d = origine == TSeekOrigin::soBeginning ? platform::OrigineDeplacement::Debut
                   : origine == TSeekOrigin::soCurrent ? platform::OrigineDeplacement::Courant
                                                       : platform::OrigineDeplacement::Fin;
    return Systeme().Deplacer(FHandle, offset, d);
}

int64_t TFileStream::Size() {
    return std::max<int64_t>(Systeme().Taille(FHandle), 0);
}

void TFileStream::SetSize(int64_t taille) {
    if (!Systeme().Tronquer(FHandle, taille)) ErreurEcriture();
    // The position moves only when the cut leaves it past the end: at 80 in a file cut to 50 it
    // becomes 50, at 30 it stays.
    if (Position() > taille) SetPosition(taille);
}

// ---------------------------------------------------------------------------
// TFichierReseau

TFichierReseau::TFichierReseau(TStream* AStream, TCustomFormatterClass AClasseFormatter, bool AOwnsStream)
    : TObjetInterfacable(false), FClasseFormatter(AClasseFormatter) {
    CreerFormatter(AStream, AOwnsStream);
}

TFichierReseau::TFichierReseau(const QString& ANomFichier, TypeModeOuvertureFichier AMode,
                               TCustomFormatterClass AClasseFormatter, bool ACreerSiAbsent, bool ARemplacer,
                               bool AReessayer)
    : TObjetInterfacable(false), FClasseFormatter(AClasseFormatter) {
    Ouvrir(ANomFichier, AMode, ACreerSiAbsent, ARemplacer, AReessayer);
}

TFichierReseau::TFichierReseau(TFichierReseau& ASource, const QString& ANomFichier,
                               TypeModeOuvertureFichier AMode, bool ACreerSiAbsent, bool ARemplacer,
                               bool AReessayer, TCustomFormatterClass AClasseFormatter)
    : TObjetInterfacable(false),
      FClasseFormatter(AClasseFormatter ? AClasseFormatter : ASource.FClasseFormatter) {
    Ouvrir(ANomFichier, AMode, ACreerSiAbsent, ARemplacer, AReessayer);
    TStream* source = ASource.Stream();
    if (source->Size() > 0) Stream()->CopyFrom(*source, 0);
}

// Members are destroyed in reverse order of declaration, so FFormatter goes before FStreamPossede,
// the stream it works on.
TFichierReseau::~TFichierReseau() = default;

void TFichierReseau::CreerFormatter(TStream* AStream, bool AOwnsStream) {
    // The network file owns the stream itself, so that a formatter that fails to
    // build cannot leave an open file (and its sharing locks) behind.
    std::unique_ptr<TStream> flux(AOwnsStream ? AStream : nullptr);
    // The formatter is told not to own the stream, which would otherwise be freed twice, and
    // receives this object as its container.
    FFormatter.reset(FClasseFormatter->Creer(TEncoding::UTF8(), true, AStream, false, this));
    FStreamPossede = std::move(flux);
}

void TFichierReseau::Ouvrir(const QString& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                            bool ARemplacer, bool AReessayer) {
    // Stays empty unless a former file was moved aside; the steps below test it to know whether
    // there is something to delete or to put back.
    QString sauvegarde;
    if (!TFile::Exists(ANomFichier)) {
        if (!ACreerSiAbsent || !CreerFichierVide(ANomFichier)) ErreurCreation(ANomFichier);
    } else if (ARemplacer) {
        // A file still open elsewhere cannot be moved aside: its holder would keep
        // working on the copy that is about to be deleted.
        if (platform::FichierPartageOuvert(TPath::VersDisque(ANomFichier))) ErreurCreation(ANomFichier);
        const QString extension = TPath::Extension(ANomFichier);
        // The fresh GUID avoids a clash with an existing name, and staying in the same folder
        // keeps the move a plain rename.
        sauvegarde = TPath::Make(TPath::Dossier(ANomFichier), TKXFactoryGUID::CreateGUID() + extension);
        if (!Renommer(ANomFichier, sauvegarde)) ErreurCreation(ANomFichier);
        if (!CreerFichierVide(ANomFichier)) {
            Renommer(sauvegarde, ANomFichier);
            ErreurCreation(ANomFichier);
        }
    }

    // essai counts openings, the first included: with 50 tries and 100 ms, a file that stays held
    // costs 50 openings and 49 pauses, about 4.9 s of waiting, before the error goes out.
    for (int essai = 1;; ++essai) {
        try {
            CreerFormatter(new TFileStream(ANomFichier, AMode), true);
            // The former file is given up only once the new one is open with its formatter built;
            // until then it can still be restored.
            if (!sauvegarde.isEmpty() && !TFile::Delete(sauvegarde)) {
                // The handle is closed before the new file is deleted, which frees the name for
                // the former one. The error raised next passes through the catch block below,
                // where the former file is moved back.
                FFormatter.reset();
                FStreamPossede.reset();
                TFile::Delete(ANomFichier);
                ErreurCreation(ANomFichier);
            }
            return;
        } catch (...) {
            FFormatter.reset();
            FStreamPossede.reset();
            // Never forever: a holder that does not let go ends in the error.
            if (AReessayer && essai < NombreMaxEssais) {
                std::this_thread::sleep_for(std::chrono::milliseconds(DelaiEntreEssaisMs));
                continue;
            }
            // Reached only when no try is left, so the former file stays aside during the retries.
            if (!sauvegarde.isEmpty()) Renommer(sauvegarde, ANomFichier);
            throw;
        }
    }
}

bool TFichierReseau::EstFichierAccessible() {
    try {
        // A null formatter or a stream that is not a file both give a null pointer here, hence
        // false.
        auto* fichier = dynamic_cast<TFileStream*>(FFormatter ? FFormatter->GetStream() : nullptr);
        return fichier && Systeme().Taille(fichier->Handle()) >= 0;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the file cannot be reached.
        return false;
    }
}

bool TFichierReseau::ChercherInterface(const TGUID& iid, void** obj) {
    if (FFormatter) {
        IFormatter* f = FFormatter.get();
        // Two pointers are needed because an interface's address can differ from that of the
        // IInterface used for counting: sortie is what the caller receives, trouve is what is
        // counted.
        IInterface* trouve = nullptr;
        void* sortie = nullptr;
        if (iid == IFormatter::IID) {
            sortie = f;
            trouve = f;
        } else if (iid == IFormatterTypesSimples::IID) {
            sortie = static_cast<IFormatterTypesSimples*>(f);
            trouve = f;
        } else if (iid == IBinaryFormatter::IID) {
            if (auto* b = dynamic_cast<IBinaryFormatter*>(FFormatter.get())) {
                sortie = b;
                trouve = b;
            } else {
                *obj = nullptr;
                return false;
            }
        }
        if (trouve) {
            trouve->addRef();
            *obj = sortie;
            return true;
        }
    }
    return TObjetInterfacable::ChercherInterface(iid, obj);
}

}  // namespace orv
