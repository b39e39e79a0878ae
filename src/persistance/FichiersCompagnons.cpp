/*
 * Manages what lives beside a base file: companions sharing its stem and per-user settings files.
 * A listing by stem and extension feeds the copy, move, zip and delete operations, while new
 * contents go through a temporary file that is renamed over the target. For a base that is open,
 * its file object is handled first and separately, because its bytes may have to come from the
 * stream already held. The read providers lend that file object a temporary network file:
 * PreparerLecture saves the real one and puts the substitute in, and TerminerLecture must follow
 * to put it back.
 */
#include "persistance/FichiersCompagnons.h"

#include <algorithm>
#include <cerrno>
#include <functional>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/types/FluxArrivant.h"
#include "platform/Fichiers.h"
#include "platform/Locale.h"

namespace orv {

namespace {

// The file-name part of the path without its extension (not trimmed).
QString NomDe(const QString& AChemin) {
    const QString nom = TPath::NomFichier(AChemin);
    // The last dot decides, so "base.old.cfg" gives "base.old" and ".cfg" gives an empty stem.
    // ListerFichiersAnnexes cuts the folder's entries by the same rule; the two must stay alike
    // for stems to match.
    const qsizetype point = nom.lastIndexOf(u'.');
    return point >= 0 ? nom.left(point) : nom;
}

// The per-user folder, with its trailing separator.
QString DossierUtilisateurs(const QString& AChemin) {
    QString masque = MasqueFichiersUtilisateurs(AChemin);
    // Relies on the mask ending in exactly these three characters; a different pattern from
    // MasqueFichiersUtilisateurs would leave a wrong folder here.
    masque.chop(3);  // "*.*"
    return masque;
}

// The names of what the folder holds apart from folders (links to folders left out too),
// hidden ones included, sorted by name.
QStringList FichiersDuDossier(const QString& ADossier) {
    // A base path with no folder part means the current folder, which must be named explicitly to
    // be listed.
    const QString dossier = ADossier.isEmpty() ? QStringLiteral(".") : TPath::VersDisque(ADossier);
    std::vector<platform::EntreeDossier> entrees;
    platform::SystemeFichiers::Courant().Lister(dossier, entrees);
    QStringList noms;
    for (const platform::EntreeDossier& e : entrees) {
        if (e.Genre == platform::GenreEntreeDossier::Dossier) continue;
        platform::EtatChemin etat;
        int erreur = 0;
        // A link is listed as a link whatever it leads to, so its target's state has to be asked
        // for. A link whose state cannot be obtained stays in the list as a file.
        if (e.Genre == platform::GenreEntreeDossier::Lien &&
            platform::SystemeFichiers::Courant().Etat(dossier + u'/' + e.Nom, etat, erreur) &&
            etat.EstDossier)
            continue;
        noms.append(e.Nom);
    }
    noms.sort();
    return noms;
}

QString CheminNormalise(const QString& AChemin) {
    return TPath::Make({}, TPath::VersDisque(AChemin), true);
}

// Case is ignored, so "Base.cfg" and "base.cfg" count as one file even on a disk that tells them
// apart. The copy functions use this to refuse writing a file onto itself.
bool MemeCheminNormalise(const QString& A, const QString& B) {
    return CheminNormalise(A).compare(CheminNormalise(B), Qt::CaseInsensitive) == 0;
}

// The path with the first occurrence of the source stem replaced by the target's.
QString NomCible(const QString& AFichier, const QString& ARacineSource, const QString& ARacineCible) {
    // With source stem "/d/base" and target stem "/e/copy", "/d/base.cfg" becomes "/e/copy.cfg".
    // The search is case-sensitive. A path without the stem comes back unchanged, which callers
    // take as nothing to do.
    const qsizetype i = ARacineSource.isEmpty() ? -1 : AFichier.indexOf(ARacineSource);
    if (i < 0) return AFichier;
    return AFichier.left(i) + ARacineCible + AFichier.mid(i + ARacineSource.size());
}

// A path without a folder part succeeds at once, as there is nothing to create.
bool CreerDossierDe(const QString& AChemin) {
    const QString dossier = TPath::Dossier(AChemin);
    return dossier.isEmpty() || TDirectory::Exists(dossier) || TDirectory::CreateDirectory(dossier);
}

platform::SystemeFichiers& Systeme() {
    return platform::SystemeFichiers::Courant();
}

// Writes through a temporary file beside the target: filled by ARemplir (given the
// temporary file's descriptor), flushed to the disk and renamed over the target. The
// target is untouched on any failure.
bool EcrireParTemporaire(const QString& AChemin, const std::function<bool(int)>& ARemplir) {
    const QString cible = TPath::VersDisque(AChemin);
    // A folder standing at the target is refused before a temporary file is created.
    if (TDirectory::Exists(cible)) return false;
    const QString dossier = TPath::Dossier(TPath::Make({}, cible, true));
    // The temporary file goes in the target's own folder so that the final rename stays on one
    // volume; a rename across volumes fails.
    const QString temporaire =
        TFile::NomFichierTemporaire(dossier, QStringLiteral(".~") + TPath::NomFichier(cible));
    if (temporaire.isEmpty()) return false;
    int erreur = 0;
    const int fd = Systeme().Creer(temporaire, 0600, erreur);
    bool ok = fd >= 0;
    if (ok) {
        // From here on each step runs only if the ones before it succeeded, except the close,
        // which must happen in either case.
        ok = ARemplir(fd);
        // Base files hold web-space passwords: the new file is its owner's alone. It keeps
        // the rights of the one it replaces only as far as they are narrower (a read-only
        // file stays read-only; a 0644 file becomes 0600).
        platform::EtatChemin etat;
        int erreurEtat = 0;
        if (ok && Systeme().Etat(cible, etat, erreurEtat)) Systeme().ChangerPermissions(fd, etat.Mode & 0600);
        // The contents are flushed before the rename. In the other order, a power cut could leave
        // the target's name on a file whose bytes had not reached the disk.
        ok = ok && Systeme().Synchroniser(fd);
        // The close is written first in the expression so that a failure above does not
        // short-circuit it and leak the descriptor. A failed close also counts as a failed write.
        ok = Systeme().Fermer(fd) && ok;
    }
    ok = ok && Systeme().Renommer(temporaire, cible, erreur);
    if (!ok) {
        Systeme().Supprimer(temporaire, erreur);
        return false;
    }
    // The rename reaches the disk with its folder. The new file is in place already:
    // should this fail, a power cut could at worst bring the old file back whole.
    Systeme().SynchroniserDossier(dossier);
    return true;
}

// A short write counts as a failure; a size of zero succeeds when the write reports zero.
bool EcrireTout(int AFichier, const char* ADonnees, int64_t ATaille) {
    return Systeme().Ecrire(AFichier, ADonnees, ATaille) == ATaille;
}

// Moves a file, replacing the target; across volumes, copies then deletes the source.
bool DeplacerFichier(const QString& ASource, const QString& ACible) {
    int erreur = 0;
    if (Systeme().Renommer(TPath::VersDisque(ASource), TPath::VersDisque(ACible), erreur)) return true;
    // Only EXDEV, a rename between two volumes, leads to a copy. Other errors, such as a refused
    // permission, are reported as they are.
    if (erreur != EXDEV) return false;
    // The source is deleted only once the copy is complete in place. If that deletion fails the
    // result is false, although the target already holds the new contents.
    return TFichiersAnnexesNetBase::CopierFichierParTemporaire(ASource, ACible) && TFile::Delete(ASource);
}

// Being noreturn lets ZipperFichiers end its handlers with this call without returning a value.
[[noreturn]] void LeverEnExceptionNet(const QString& AMessage) {
    throw EExceptionNet(Ref<IResultat>(NouvelleErreur(AMessage)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Files written through a temporary file

bool TFichiersAnnexesNetBase::EcrireFichierParTemporaire(const QString& AChemin, QByteArrayView AOctets) {
    return EcrireParTemporaire(AChemin,
                               [&](int f) { return EcrireTout(f, AOctets.constData(), AOctets.size()); });
}

bool TFichiersAnnexesNetBase::CopierFichierParTemporaire(const QString& ASource, const QString& ACible) {
    // Copying a file onto itself is reported as a failure, not as a success with nothing done.
    if (MemeCheminNormalise(ASource, ACible)) return false;
    int erreur = 0;
    // The source is opened before anything is created on the target's side, so a missing source
    // leaves no trace there.
    const int source = Systeme().OuvrirLecture(TPath::VersDisque(ASource), erreur);
    if (source < 0) return false;
    const bool ok = EcrireParTemporaire(ACible, [&](int f) {
        char tampon[64 * 1024];
        for (;;) {
            // With full reads, a file of 150000 bytes passes as 65536, 65536 and 18928 bytes, then
            // a read of 0 ends the loop. A negative count abandons the temporary file and leaves
            // the target as it was.
            const int64_t lu = Systeme().Lire(source, tampon, sizeof tampon);
            if (lu < 0) return false;
            if (lu == 0) return true;
            if (!EcrireTout(f, tampon, lu)) return false;
        }
    });
    Systeme().Fermer(source);
    return ok;
}

// ---------------------------------------------------------------------------
// TFichierNetBaseSimple

TFichierNetBaseSimple::~TFichierNetBaseSimple() = default;

void TFichierNetBaseSimple::Ouvrir(TypeModeOuvertureFichier AMode, bool ACreer) {
    // The previous file is released before the path is opened again, so that a change of mode does
    // not meet a handle this object still holds. If the construction below throws, FOuvert stays
    // empty.
    Fermer();
    FOuvert = CreerPossede<TFichierReseau>(FChemin, AMode, ClasseFormatter<TBinaryFormatter>(), ACreer, false,
                                           false);
    FCourant = FOuvert.get();
}

void TFichierNetBaseSimple::Fermer() {
    // FCourant may designate a file this object does not own, and is then left alone. The
    // comparison has to come before the reset, which empties FOuvert and would leave FCourant
    // dangling.
    if (FCourant == FOuvert.get()) FCourant = nullptr;
    FOuvert.reset();
}

bool TFichierNetBaseSimple::FichierExiste() {
    return TFile::Exists(FChemin);
}

bool TFichierNetBaseSimple::Supprimer() {
    // The object's own handle is closed first, since an open file may refuse deletion. A file that
    // is already absent counts as deleted.
    Fermer();
    return !TFile::Exists(FChemin) || TFile::Delete(FChemin);
}

// A null result means the copy may go ahead. An empty target or the base file itself is refused,
// and a target that does not exist yet is accepted.
Ref<IErreur> TFichierNetBaseSimple::VerifierFichierCible(const QString& ACible) {
    const auto erreur = [&] {
        return NouvelleErreur(
            Format(LoadResString(FichiersCompagnons_RS_CopieFichierBaseImpossible), {FChemin, ACible}));
    };
    if (ACible.isEmpty() || MemeCheminNormalise(ACible, FChemin)) return erreur();
    if (!TFile::Exists(ACible)) return nullptr;
    try {
        // Opening for both reading and writing is the whole test: it fails on a target that is
        // locked or read-only. The stream closes at the end of the block, before the copy replaces
        // the file.
        TFileStream essai(TPath::VersDisque(ACible), GOF_LectureEcriture);
    } catch (const Exception&) {
        // A target that cannot be opened is the error returned.
        return erreur();
    }
    return nullptr;
}

// A free file is copied by its path. One held exclusively might not open a second time, so its
// bytes are read through the stream already open, whose position is moved by the copy.
Ref<IErreur> TFichierNetBaseSimple::CopierFichierVers(const QString& ACible, bool AFichierLibre) {
    bool ok = CreerDossierDe(ACible);
    if (ok && AFichierLibre) {
        ok = TFichiersAnnexesNetBase::CopierFichierParTemporaire(FChemin, ACible);
    } else if (ok) {
        TStream* flux = FOuvert ? FOuvert->Stream() : nullptr;
        // The same-file check is made here because the other branch gets it from
        // CopierFichierParTemporaire. Without an open stream there is nothing to read, and the
        // copy fails.
        ok = flux && !MemeCheminNormalise(ACible, FChemin) && EcrireParTemporaire(ACible, [&](int f) {
                 char tampon[64 * 1024];
                 flux->SetPosition(0);
                 for (;;) {
                     const int64_t lu = flux->Read(tampon, sizeof tampon);
                     // A read of 0 is a true end only when the position has reached the size. If a
                     // stream of 1000 bytes stops at 600, the copy fails and the target keeps its
                     // old contents.
                     if (lu <= 0) return lu == 0 && flux->Position() == flux->Size();
                     if (!EcrireTout(f, tampon, lu)) return false;
                 }
             });
    }
    if (ok) return nullptr;
    return NouvelleErreur(
        Format(LoadResString(FichiersCompagnons_RS_CopieFichierBaseImpossible), {FChemin, ACible}));
}

bool TFichierNetBaseSimple::AjouterAuZip(TCompresseurZip& AZipper) {
    // The file must be both open here and present on disk: the bytes come from the stream, the
    // entry from the path.
    if (!FOuvert || !FichierExiste()) return false;
    TStream* flux = FOuvert->Stream();
    // Earlier reads may have left the stream anywhere, so it is rewound to archive the file from
    // its first byte.
    flux->SetPosition(0);
    return AZipper.AjouterFichierDepuisStream(FChemin, *flux, true);
}

// ---------------------------------------------------------------------------
// Companion files

TStringDynArray TFichiersAnnexesNetBase::ExtensionsFichiersAnnexesBase() {
    // The dot is part of each extension, because ListerFichiersAnnexes compares it with a text
    // that keeps its dot.
    return TStringDynArray{QStringLiteral(".sem"),  QStringLiteral(".bak"), QStringLiteral(".tmp"),
                           QStringLiteral(".zip"),  QStringLiteral(".sav"), QStringLiteral(".ivb"),
                           QStringLiteral(".arch"), QStringLiteral(".cfg")};
}

TypeListeString TFichiersAnnexesNetBase::ListerFichiersAnnexes(const QString& AChemin,
                                                               const TStringDynArray& AExtensions,
                                                               IFichierNetBase* AFichier,
                                                               bool AAvecUtilisateurs, bool AExclure) {
    TypeListeString resultat;
    // AExtensions names what to take, or what to leave out when AExclure is true. An empty list
    // therefore selects nothing without AExclure, and every file of the stem with it.
    if (AExclure || !AExtensions.isEmpty()) {
        const QString dossier = TPath::Dossier(AChemin);
        const QString nom = NomDe(AChemin);
        const QString cheminFichier = AFichier ? AFichier->GetNomFichierComplet() : QString();
        for (const QString& nomEntree : FichiersDuDossier(dossier)) {
            const qsizetype point = nomEntree.lastIndexOf(u'.');
            // The stem must match exactly, case included: for "base", "base.cfg" belongs but
            // "base.old.cfg" does not, its stem being "base.old".
            if ((point >= 0 ? nomEntree.left(point) : nomEntree) != nom) continue;
            const QString extension = point >= 0 ? nomEntree.mid(point) : QString();
            bool dansLaListe = false;
            for (const QString& e : AExtensions) dansLaListe = dansLaListe || AnsiSameText(extension, e);
            // Skips when both flags agree. With ".cfg" in the list, "base.cfg" is kept if AExclure
            // is false (true against false) and skipped if it is true; an unlisted extension gets
            // the opposite.
            if (dansLaListe == AExclure) continue;
            // The two parts are joined as they are, so the folder must carry its trailing
            // separator.
            const QString chemin = dossier + nomEntree;
            // The base file is not its own companion: callers that pass AFichier copy or zip it
            // separately. Without AFichier it is listed like any other file of the stem.
            if (AFichier && MemeCheminNormalise(chemin, cheminFichier)) continue;
            resultat.Append(chemin);
        }
    }
    // Per-user files are added whatever their extension; neither AExtensions nor AExclure filters
    // them.
    if (AAvecUtilisateurs) {
        const QString dossier = DossierUtilisateurs(AChemin);
        for (const QString& nomEntree : FichiersDuDossier(dossier)) resultat.Append(dossier + nomEntree);
    }
    return resultat;
}

void TFichiersAnnexesNetBase::CopierFichiersAnnexes(const QString& ASource, const QString& ACible,
                                                    Ref<IErreur>& AResultat, bool AFichierLibre,
                                                    const TypeListeString& AFichiers,
                                                    IFichierNetBase* AFichier) {
    AResultat = nullptr;
    // The base file goes first, and an error on it stops the operation before any companion is
    // copied.
    if (AFichier) {
        AResultat = AFichier->VerifierFichierCible(ACible);
        if (!AResultat) AResultat = AFichier->CopierFichierVers(ACible, AFichierLibre);
        if (AResultat) return;
    }
    const QString racineSource = CheminSansExtension(ASource);
    const QString racineCible = CheminSansExtension(ACible);
    for (const QString& fichier : AFichiers) {
        // A file that has disappeared since the listing is skipped and is not an error.
        if (!TFile::Exists(fichier)) continue;
        const QString cible = NomCible(fichier, racineSource, racineCible);
        if (cible == fichier) continue;  // nothing to copy onto itself
        // The first failure ends the loop. Companions copied before it stay at the target.
        if (!CreerDossierDe(cible) || !CopierFichierParTemporaire(fichier, cible)) {
            AResultat =
                NouvelleErreur(Format(LoadResString(FichiersCompagnons_RS_ErreurCopie), {fichier, cible}));
            return;
        }
    }
}

// No file object is passed to the listing, so the base file itself moves too when its extension is
// selected. A failure part way leaves the files already moved in their new place.
void TFichiersAnnexesNetBase::DeplacerFichiersAnnexes(const QString& ASource, const QString& ACible,
                                                      Ref<IErreur>& AResultat, bool AExclure,
                                                      bool AAvecUtilisateurs,
                                                      const TStringDynArray& AExtensions, bool ADeplacer) {
    AResultat = nullptr;
    try {
        const TypeListeString fichiers =
            ListerFichiersAnnexes(ASource, AExtensions, nullptr, AAvecUtilisateurs, AExclure);
        if (!ADeplacer) {
            // With no file object given, the "free file" argument has no effect here; companions
            // are copied by path in any case.
            CopierFichiersAnnexes(ASource, ACible, AResultat, true, fichiers, nullptr);
            return;
        }
        const QString racineSource = CheminSansExtension(ASource);
        const QString racineCible = CheminSansExtension(ACible);
        for (const QString& fichier : fichiers) {
            const QString cible = NomCible(fichier, racineSource, racineCible);
            if (cible == fichier) continue;
            if (!CreerDossierDe(cible) || !DeplacerFichier(fichier, cible)) {
                AResultat = NouvelleErreur(
                    Format(LoadResString(FichiersCompagnons_RS_ErreurRenommage), {fichier, cible}));
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        // Memory exhaustion is passed on; it derives from std::exception, so it must be caught
        // before the handler that turns failures into a result.
        throw;
    } catch (const std::exception& e) {
        // The failure is the result this operation returns.
        const auto* ex = dynamic_cast<const Exception*>(&e);
        AResultat = NouvelleErreur(ex ? ex->Message() : QString::fromLocal8Bit(e.what()));
    }
}

bool TFichiersAnnexesNetBase::ZipperFichiers(const QString&, TCompresseurZip& AZipper,
                                             const TypeListeString& AFichiers, IFichierNetBase* AFichier) {
    try {
        bool resultat = true;
        if (AFichier) resultat = AFichier->AjouterAuZip(AZipper);
        // The call comes before the test of the running result, so a file that fails does not keep
        // the following ones out of the archive. The result is still false at the end.
        for (const QString& fichier : AFichiers)
            resultat = AZipper.AjouterFichier(fichier, true, QString()) && resultat;
        return resultat;
    } catch (const EExceptionNet&) {
        // Caught ahead of the wider handlers, which would rebuild it from its message alone and
        // lose the result it carries.
        throw;
    } catch (const Exception& e) {
        // Raised again as the network's exception.
        LeverEnExceptionNet(e.Message());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // Raised again as the network's exception.
        LeverEnExceptionNet(QString::fromLocal8Bit(e.what()));
    }
}

bool TFichiersAnnexesNetBase::ZipperFichiersAnnexesDe(const QString& AChemin, TCompresseurZip& AZipper,
                                                      bool AExclure, bool AAvecUtilisateurs,
                                                      const TStringDynArray& AExtensions) {
    return ZipperFichiers(AChemin, AZipper,
                          ListerFichiersAnnexes(AChemin, AExtensions, nullptr, AAvecUtilisateurs, AExclure),
                          nullptr);
}

// ---------------------------------------------------------------------------
// Per-user files

QString TFichiersAnnexesNetBase::CheminFichierUtilisateur(const QString& AChemin, uint8_t AGenreUtilisateur,
                                                          uint32_t ANumeroUtilisateur) {
    return NomFichierUtilisateur(AChemin, AGenreUtilisateur, ANumeroUtilisateur);
}

QString TFichiersAnnexesNetBase::CheminFichierImpressionUtilisateur(const QString& AChemin,
                                                                    uint8_t AGenreUtilisateur,
                                                                    uint32_t ANumeroUtilisateur) {
    return NomFichierImpressionUtilisateur(AChemin, AGenreUtilisateur, ANumeroUtilisateur);
}

QString TFichiersAnnexesNetBase::CheminExportIcal(const QString& AChemin, bool ACreerDossier) {
    return NomFichierExportAutoIcal(AChemin, ACreerDossier);
}

// ---------------------------------------------------------------------------
// Instance operations

void TFichiersAnnexesNetBase::CopierFichiersAnnexesVers(INetBaseFichiersAnnexes& ABase, const QString& ACible,
                                                        const TStringDynArray& AExtensions,
                                                        Ref<IErreur>& AResultat, bool AAvecUtilisateurs,
                                                        bool AExclure) {
    const Ref<IFichierNetBase> fichier = ABase.GetFichierNetBase();
    const QString chemin = ABase.GetChemin();
    const TypeListeString fichiers =
        ListerFichiersAnnexes(chemin, AExtensions, fichier.get(), AAvecUtilisateurs, AExclure);
    // Only an exclusive opening makes the base file "not free", so that its copy goes through the
    // stream already held.
    CopierFichiersAnnexes(chemin, ACible, AResultat, ABase.GetModeOuverture() != GOF_LectureEcritureExclusive,
                          fichiers, fichier.get());
}

bool TFichiersAnnexesNetBase::ZipperFichiersBase(INetBaseFichiersAnnexes& ABase, TCompresseurZip& AZipper,
                                                 const TStringDynArray& AExtensions, bool AAvecUtilisateurs,
                                                 bool AExclure) {
    const Ref<IFichierNetBase> fichier = ABase.GetFichierNetBase();
    const QString chemin = ABase.GetChemin();
    return ZipperFichiers(
        chemin, AZipper,
        ListerFichiersAnnexes(chemin, AExtensions, fichier.get(), AAvecUtilisateurs, AExclure),
        fichier.get());
}

// The result speaks for the base file alone. Companions are deleted only once it is gone, and
// per-user files are kept.
bool TFichiersAnnexesNetBase::SupprimerFichiersTemporaires(INetBaseFichiersAnnexes& ABase) {
    const Ref<IFichierNetBase> fichier = ABase.GetFichierNetBase();
    const QString chemin = ABase.GetChemin();
    const bool resultat = fichier ? fichier->Supprimer() : (!TFile::Exists(chemin) || TFile::Delete(chemin));
    // An empty path gives an empty stem, which a dot file such as ".profile" also has; without
    // this test such files could be deleted.
    if (resultat && !chemin.isEmpty()) {
        // An empty list with exclusion selects every file of the stem, whatever its extension.
        for (const QString& f : ListerFichiersAnnexes(chemin, {}, nullptr, false, true)) TFile::Delete(f);
    }
    return resultat;
}

void TFichiersAnnexesNetBase::LireParametresUtilisateurDuFichier(INetBaseFichiersAnnexes& ABase,
                                                                 uint8_t AGenreUtilisateur,
                                                                 uint32_t ANumeroUtilisateur,
                                                                 IProgression* AProgression) {
    if (AProgression) AProgression->ChangerTexte(LoadResString(FichiersCompagnons_RS_ChargementParametres));
    const QString chemin = ABase.CheminFichierUtilisateur(AGenreUtilisateur, ANumeroUtilisateur);
    Ref<IErreur> resultat;
    if (TFile::Exists(chemin)) {
        // A broken settings file must not keep the base from opening.
        try {
            const auto fichier = CreerPossede<TFichierReseau>(
                chemin, GOF_LectureSeule, ClasseFormatter<TBinaryFormatter>(), false, false, false);
            ABase.LireParametresUtilisateur(fichier->Formatter(), AProgression, resultat);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // Unreadable user settings leave the defaults set by the reader.
        }
    } else {
        // Defaults are asked for only when no file exists; a file that fails to read does not come
        // through here.
        ABase.ParametresUtilisateurParDefaut(resultat);
    }
    // The event and the closing call are reached with settings read, defaulted or unreadable, in
    // this order, so the base can finish loading in all three cases.
    ABase.DeclencherEvenement(evt_FinLectureParametresUtilisateurs);
    ABase.ApresChargementParametresUtilisateur(resultat);
}

void TFichiersAnnexesNetBase::SauverParametresUtilisateur(INetBaseFichiersAnnexes& ABase,
                                                          uint8_t AGenreUtilisateur,
                                                          uint32_t ANumeroUtilisateur,
                                                          IProgression* AProgression) {
    EcrireParametresUtilisateurDans(
        ABase, ABase.CheminFichierUtilisateur(AGenreUtilisateur, ANumeroUtilisateur), AProgression);
}

void TFichiersAnnexesNetBase::EcrireParametresUtilisateurDans(INetBaseFichiersAnnexes& ABase,
                                                              const QString& AChemin,
                                                              IProgression* AProgression) {
    if (AProgression)
        AProgression->ChangerTexte(LoadResString(FichiersCompagnons_RS_EnregistrementParametres));
    QString raison;
    // Checked before the folder is created, so that the error can give the reason the disk is not
    // ready instead of a general creation failure.
    if (!TDisqueInfos::LeDisqueEstPret(AChemin, false, &raison))
        throw EExceptionEcritureFichier(Ref<IResultat>(
            NouvelleErreur(Format(LoadResString(FichiersCompagnons_RS_DisqueNonPret), {AChemin, raison}))));
    const auto creationImpossible = [&] {
        return EExceptionEcritureFichier(Ref<IResultat>(
            NouvelleErreur(Format(LoadResString(FichierReseau_RS_CreationImpossible), {AChemin}))));
    };
    if (!CreerDossierDe(AChemin)) throw creationImpossible();
    // The settings are formatted in memory first: the file on disk changes only once
    // they are complete.
    auto possede = std::make_unique<TMemoryStream>();
    // The unique_ptr keeps the stream until the network file has been built and owns it; releasing
    // earlier would leak it if construction threw. The raw pointer stays usable below as long as
    // "fichier" lives.
    TMemoryStream* flux = possede.get();
    const auto fichier = CreerPossede<TFichierReseau>(flux, ClasseFormatter<TBinaryFormatter>(), true);
    possede.release();
    Ref<IErreur> resultat;
    ABase.EcrireParametresUtilisateur(fichier->Formatter(), resultat);
    // A formatting error is raised before the disk is touched, so the previous settings file
    // survives.
    if (resultat) throw EExceptionEcritureFichier(Ref<IResultat>(resultat));
    if (!EcrireFichierParTemporaire(AChemin, flux->Donnees())) throw creationImpossible();
}

// ---------------------------------------------------------------------------
// Read-stream providers

TFournisseurFluxLecture::~TFournisseurFluxLecture() {
    // A read that never ended must not leave the file object on our network file.
    if (FPrepare && FFichier) FFichier->SetFichierReseau(FFichierReseau);
}

void TFournisseurFluxLecture::PreparerLecture(IFichierNetBase* AFichier) {
    // A read still in progress is ended first, so that the real network file is back in place
    // before it is saved again. This can throw if that read was incomplete, and the new one then
    // does not start.
    if (FPrepare) TerminerLecture(FFichier.get());
    // Must run before the substitution, since a provider may read from the file object's current
    // network file. If it throws, neither the file object nor this provider has changed.
    std::unique_ptr<TStream> flux = CreerFlux(AFichier);
    flux->SetPosition(0);
    auto nouveau = CreerPossede<TFichierReseau>(flux.get(), ClasseFormatter<TBinaryFormatter>(), true);
    flux.release();
    // The real network file is saved before it is replaced; it is what TerminerLecture and the
    // destructor put back.
    FFichierReseau = AFichier ? AFichier->GetFichierReseau() : nullptr;
    if (AFichier) AFichier->SetFichierReseau(nouveau.get());
    FTemporaire = std::move(nouveau);
    FFichier = AFichier;
    FPrepare = true;
}

void TFournisseurFluxLecture::TerminerLecture(IFichierNetBase* AFichier) {
    // A second call, or one without a preparation, does nothing.
    if (!FPrepare) return;
    // Bytes still arriving are all awaited: a file that failed or changed size under the
    // read is refused, whatever was parsed of it.
    auto* arrivant = FTemporaire ? dynamic_cast<TFluxArrivant*>(FTemporaire->Stream()) : nullptr;
    const bool complet = !arrivant || arrivant->TerminerArrivee();
    // The real file goes back before FTemporaire is destroyed, or the file object would point at
    // freed memory. AFichier must be the file given to PreparerLecture, as the argument receives
    // the restored pointer.
    if (AFichier) AFichier->SetFichierReseau(FFichierReseau);
    FFichierReseau = nullptr;
    // Released only after the last use of AFichier, which may be FFichier's own pointer when
    // PreparerLecture makes the call.
    FFichier = nullptr;
    FTemporaire.reset();
    FPrepare = false;
    // Raised last, once the file object is restored and this provider can be prepared again.
    if (!complet) throw EExceptionLectureFichier(Ref<IResultat>());
}

std::unique_ptr<TStream> TFournisseurFluxLectureFichiersVerrouilles::CreerFlux(IFichierNetBase* AFichier) {
    TFichierReseau* fichierReseau = AFichier ? AFichier->GetFichierReseau() : nullptr;
    // This provider reads through the handle the base already holds, so the base's file must be
    // open.
    if (!fichierReseau) {
        const QString chemin = AFichier ? AFichier->GetNomFichierComplet() : QString();
        throw EExceptionLectureFichier(Ref<IResultat>(
            NouvelleErreur(Format(LoadResString(FichiersCompagnons_RS_FichierNonVerrouille), {chemin}))));
    }
    TStream& source = *fichierReseau->Stream();
    // The size is fixed at the start and serves as the measure of a complete arrival.
    const int64_t taille = source.Size();
    source.SetPosition(0);
    // The bytes arrive while the read parses those before them; TerminerLecture refuses
    // a file that ends short of its size or goes on past it.
    auto flux = std::make_unique<TFluxArrivant>();
    // The source still belongs to the base's network file, which has to stay open until
    // TerminerLecture has seen the arrival end.
    flux->Recevoir(source, taille, FMorceau);
    return flux;
}

std::unique_ptr<TStream> TFournisseurFluxLectureFluxAgglomere::CreerFlux(IFichierNetBase*) {
    auto flux = std::make_unique<TMemoryStream>();
    // A negative count is the failure; a count of zero is accepted and gives an empty stream.
    // PreparerLecture rewinds the stream after it has been filled.
    if (!FFormatter || FFormatter->ReadStream(*flux) < 0) ErreurLecture();
    return flux;
}

}  // namespace orv
