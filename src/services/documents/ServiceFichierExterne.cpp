/*
 * Keeps documents as files on disk in step with their rows in the external-files table, and reads
 * them back with checks. Writing methods turn a kind and a relative name into a confined path,
 * change the file and its row together, and save the earlier content under the row's ident when
 * the base file does not hold the change yet. CopieSauvegarde must therefore run before a change
 * and StockerCopie after it, so that RollBack can later put that content back. GetStreamFichier is
 * the checked read the others build on; LireFichiersEnPlace is a parallel shortcut that leaves
 * doubtful files to it.
 */
#include "services/documents/ServiceFichierExterne.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "basefiles/OrdresNetBase.h"
#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/FilsDeFond.h"
#include "foundation/runtime/Traces.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "persistance/NetBase.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"
#include "platform/FichiersSousDossier.h"
#include "services/frame/MasquesClients.h"
#include "services/frame/ProxyServiceLocal.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace service_fichier_externe {

using TCode = TypeCompteRenduActionFichierExterne;

// The results a client reads back, and the stream it is handed.
[[maybe_unused]] const bool cClassesDeclarees = [] {
    // Run through the initialiser of a namespace constant, so both classes are declared during
    // static initialisation, without a call from elsewhere. The cast is not checked: a class added
    // to this list must have a TClasseSerialisable as its class object.
    for (const TClasse* c : {&TResultatFichierExterne::ClassType(), &TFluxSerialisable::ClassType()})
        static_cast<const TClasseSerialisable*>(c)->DeclarerMetaInfoClasse();
    return true;
}();

// Turns a null stream into a refusal before anything is written. The reference returned belongs to
// AStream and lasts no longer than it.
TMemoryStream& FluxRequis(TFluxSerialisable* AStream) {
    if (!AStream) LeverRefus<TResultatBaseContexteIncorrect>();
    return AStream->Flux();
}

// A file's name in the folder of saved copies is its row's ident, in decimal.
bool IdentDeNomCopie(const QString& ANom, uint32_t& AIdent) {
    if (ANom.isEmpty()) return false;
    // toUInt alone would also take a sign or surrounding spaces, as in "+12", which are not names
    // StockerCopie writes.
    for (QChar c : ANom)
        if (c < u'0' || c > u'9') return false;
    // Digits can still overflow: "4294967296" is one more than a uint32_t holds, so ok comes back
    // false. "0" converts but is refused, zero standing for no ident.
    bool ok = false;
    AIdent = ANom.toUInt(&ok);
    return ok && AIdent != 0;
}

}  // namespace service_fichier_externe

using service_fichier_externe::TCode;

QString EmpreinteMD5FluxHexa(const TMemoryStream& AFlux) {
    TypeEmpreinteMD5 empreinte;
    // Works on the stream's memory and size, so the current position neither matters nor moves.
    // The const_cast is there only because Size() is not a const method.
    EmpreinteMD5(AFlux.Memory(), size_t(const_cast<TMemoryStream&>(AFlux).Size()), empreinte);
    return EmpreinteMD5VersHexa(empreinte);
}

namespace service_fichier_externe {

// A file of LireFichiersEnPlace with what its thread needs, made on the caller's.
struct TFichierEnPlace {
    // Points into the table, which is why the table must not change until the last file is read.
    const TypeFichierExterne* Ligne;
    int Dossier;      // the kind's folder, opened
    QString Relatif;  // beneath it, "/" between parts
    // Points into the caller's vector; each thread writes only the Place and Lu of the entry it
    // took.
    TLectureFichierEnPlace* Lecture;
};

// No two places share a byte: the files are read into them on several threads at once.
bool PlacesDisjointes(const std::vector<TFichierEnPlace>& AFichiers) {
    // Once sorted by address, comparing neighbours is enough: if each place ends before the next
    // begins, no two further apart can meet. Sizes are above 0 here, the caller having dropped the
    // others. With 100 bytes at 1000, a next place at 1100 passes (1100 > 1100 is false), while
    // one at 1099 fails.
    std::vector<std::pair<uintptr_t, int64_t>> places;
    places.reserve(AFichiers.size());
    for (const TFichierEnPlace& f : AFichiers)
        places.emplace_back(reinterpret_cast<uintptr_t>(f.Lecture->Place), f.Ligne->Taille);
    std::sort(places.begin(), places.end());
    for (size_t i = 1; i < places.size(); ++i)
        if (places[i - 1].first + uint64_t(places[i - 1].second) > places[i].first) return false;
    return true;
}

// Each step stops at the first doubt: the file is then read the plain way, which says why.
bool LireEnPlace(platform::SystemeFichiers& AFs, const TFichierEnPlace& AFichier) {
    int erreur = 0;
    const int fd = platform::OuvrirLectureSous(AFichier.Dossier, AFichier.Relatif, erreur);
    if (fd < 0) return false;
    const int64_t taille = AFichier.Ligne->Taille;
    // The order matters: size and sharing are tested before the first byte goes into Place, and
    // the read asks for exactly the row's size, which is the room the caller promised. A short
    // read counts as a failure.
    bool lu = AFs.Taille(fd) == taille && !platform::DescripteurPartageOuvert(fd) &&
              AFs.Lire(fd, AFichier.Lecture->Place, taille) == taille;
    // A file that grew since its size was read no longer matches its row.
    char suite;
    // Asking for one more byte must give 0, the end of the file. The byte goes into a local, since
    // Place has no room for it.
    lu = lu && AFs.Lire(fd, &suite, 1) == 0;
    // Closed before the result is looked at, so that success and failure both release the
    // descriptor.
    AFs.Fermer(fd);
    if (!lu) return false;
    try {
        // The digest is computed on the bytes now in Place, not on a second read, so what is
        // checked is what the caller will use.
        return TXiFichierExterne::ContenuConforme(TMemoryStream(AFichier.Lecture->Place, taille),
                                                  *AFichier.Ligne);
    } catch (const Exception&) {
        // A digest that cannot be computed here fails again on the plain read, which raises it.
        return false;
    }
}

}  // namespace service_fichier_externe

// Works in two stages. This thread first looks up the rows, opens the folders and builds the
// complete list; only then do several threads read, sharing that list without changing its shape.
// The table is thus consulted by the calling thread alone, and the pointers kept in the list stay
// valid.
void LireFichiersEnPlace(TXiFichierExterne& ATable, std::vector<TLectureFichierEnPlace>& ALectures) {
    using service_fichier_externe::TFichierEnPlace;
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    struct TDossier {
        uint32_t Genre;
        int Fd;  // -1: the kind has no folder, or it cannot be opened
    };
    std::vector<TDossier> dossiers;
    std::vector<TFichierEnPlace> fichiers;
    fichiers.reserve(ALectures.size());
    for (TLectureFichierEnPlace& l : ALectures) {
        // Reset first, so an entry reused from an earlier call and skipped below does not still
        // claim to be read.
        l.Lu = false;
        const TypeFichierExterne* f =
            l.Numero ? ATable.GetPointeurArticle(l.Numero, TModeArticleAbsent::Nul) : nullptr;
        // An empty file is left to the plain read: a FIFO or a device has no size either.
        if (!f || !l.Place || f->Taille <= 0 || !platform::NomRelatifConfinable(f->CheminRelatif)) continue;
        // One entry per kind, found by a plain search. A kind whose folder failed to open is kept
        // too, with -1, so its other files do not try to open it again.
        auto d = std::find_if(dossiers.begin(), dossiers.end(),
                              [&](const TDossier& x) { return x.Genre == f->Genre; });
        if (d == dossiers.end()) {
            const QString racine = ATable.RepertoireRacine(f->Genre);
            int erreur = 0;
            // The folder as MakeConfine resolves it: links followed.
            const int fd = racine.isEmpty() ? -1 : platform::OuvrirDossier(TPath::VersDisque(racine), erreur);
            d = dossiers.insert(dossiers.end(), {f->Genre, fd});
        }
        if (d->Fd >= 0) fichiers.push_back({f, d->Fd, TPath::VersDisque(f->CheminRelatif), &l});
    }
    // Checked before any thread starts to write; from then on the places are filled without a
    // lock.
    ORV_REQUIRE(PlacesDisjointes(fichiers));
    // Helpers take files as they come free; this thread takes its share, and every file no
    // helper took. Only std::bad_alloc leaves a file's read.
    std::exception_ptr echec;
    // Does two jobs: it stops the other threads from taking more files, and its exchange lets only
    // the first failing thread write echec, which therefore needs no lock.
    std::atomic<bool> echoue{false};
    // fetch_add hands each index to exactly one thread, so no file is read twice. Threads that
    // find the list used up push it past the end, which is harmless since the index is compared
    // with the size before use.
    std::atomic<size_t> suivant{0};
    auto travailler = [&] {
        try {
            for (size_t i;
                 !echoue.load(std::memory_order_relaxed) && (i = suivant.fetch_add(1)) < fichiers.size();)
                fichiers[i].Lecture->Lu = service_fichier_externe::LireEnPlace(fs, fichiers[i]);
        } catch (const std::bad_alloc&) {
            if (!echoue.exchange(true)) echec = std::current_exception();
        }
    };
    // Under 16 files a file each, starting a helper costs about what it spares.
    const size_t fils =
        ChargementEnSerie() ? 1 : size_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // The count includes this thread, hence the final -1. With 8 threads allowed, 15 files give 0
    // helpers, 40 files give min(8, 3) - 1 = 2, and 200 files give min(8, 13) - 1 = 7. An empty
    // list gives 0.
    const size_t aides = std::min(fils, fichiers.size() / 16 + 1) - 1;
    {
        // Kept in an inner block so that the tasks end here: the helpers use this function's
        // locals by reference, and both the closing of the folders and the reading of echec below
        // have to come after the last of them.
        std::vector<std::unique_ptr<TTacheDeFond>> taches;
        for (size_t i = 0; i < aides; ++i) taches.push_back(TTacheDeFond::Lancer(travailler));
        travailler();
    }
    for (const TDossier& d : dossiers)
        if (d.Fd >= 0) fs.Fermer(d.Fd);
    // Raised only once the folders are closed, so that a lack of memory during the reads does not
    // leave their descriptors open.
    if (echec) std::rethrow_exception(echec);
}

TServiceFichierExterne::TServiceFichierExterne(TListeProxiesServicesInvocables* AListe,
                                               TXiFichierExterne* ATable, IControleBase* AControle,
                                               TBaseXi* ABase)
    : TServicesBaseTransactionnel(AListe, ABase), FTable(ATable), FControle(AControle) {}

void TServiceFichierExterne::DeclarerProxies() {
    EnregistrerProxy(IServiceFichierExterne::IID, NouveauProxyLocal<IServiceFichierExterne>(),
                     cMasqueServeurSeul);
    // The server's own interface is registered above in either case. Only the client one gives
    // way, so a proxy already in the list keeps its own options and mask.
    if (Liste()->ProxyRecense(IServiceFichierExterneServeur::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceFichierExterneServeur>();
    DefinirOptionsMethode(proxy.get(), u"GetStreamFichierServeur"_qs, 8);
    EnregistrerProxy(IServiceFichierExterneServeur::IID, proxy, cMasqueTousClients);
}

// Called by CreerFichier, CreerEnregistrementFichier and ModifierFichier before the size and
// digest are taken, so an override that changes the stream's content in place has its result
// recorded in the row. RollBack passes through it as well, by way of ModifierFichier.
void TServiceFichierExterne::AvantEcritureFichier(const QString&, TFluxSerialisable*) {}

// --- paths

QString TServiceFichierExterne::CheminConfine(uint32_t AGenre, const QString& ANomFichierRelatif) const {
    // A name that comes from a client or a saved row stays inside its kind's folder; a
    // kind without a folder would resolve against the process's working folder.
    const QString racine = FTable->RepertoireRacine(AGenre);
    // A kind without a folder and a name MakeConfine refuses both end as an empty path, so one
    // test below covers the two.
    const QString chemin = racine.isEmpty() ? QString() : TPath::MakeConfine(racine, ANomFichierRelatif);
    if (chemin.isEmpty()) LeverRefus<TResultatBaseContexteIncorrect>();
    return TPath::Make({}, chemin, true);
}

QString TServiceFichierExterne::CheminFichier(const TypeFichierExterne& AFichier) const {
    return CheminConfine(AFichier.Genre, AFichier.CheminRelatif);
}

// An empty answer is not an error: StockerCopie, RollBack and SupprimerRollBackInformations all
// take it as nothing to do.
QString TServiceFichierExterne::RepertoireRollBack() const {
    IConfigurationFichierExterne* configuration = FTable->Configuration();
    const QString principal = configuration ? configuration->RepertoirePrincipal() : QString();
    if (principal.isEmpty()) return {};
    return TPath::Make(principal, QString::fromUtf16(cRepertoireRollBackFichiersExternes), true);
}

// Number 0 is treated as a missing row. The reference leads into the table, so methods that go on
// to change the row copy it first.
const TypeFichierExterne& TServiceFichierExterne::FichierExistant(uint32_t n) const {
    const TypeFichierExterne* f = n ? FTable->GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
    if (!f) LeverRefus<TResultatBaseArticleInexistant>();
    return *f;
}

// --- physical files

void TServiceFichierExterne::EcrireFichier(const QString& AChemin, TMemoryStream& AFlux) {
    const QString dossier = TPath::Dossier(AChemin);
    if (!dossier.isEmpty() && !TDirectory::Exists(dossier) && !TDirectory::CreateDirectory(dossier))
        TResultatFichierExterne::Lever(TCode::CRFEX_ErreurCreationRepertoire, dossier);
    // Another holder that keeps the file to itself is not overwritten under it.
    if (platform::FichierPartageOuvert(TPath::VersDisque(AChemin)))
        TResultatFichierExterne::Lever(TCode::CRFEX_FichierVerrouille, AChemin);
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    int erreur = 0;
    const int fd = fs.Creer(TPath::VersDisque(AChemin), platform::cDroitsFichierPrive, erreur);
    if (fd < 0)
        TResultatFichierExterne::Lever(TCode::CRFEX_ErreurCopieFlux,
                                       Format(u"%s: %s", {AChemin, platform::TexteErreurSysteme(erreur)}));
    // An empty stream is valid: nothing is written, 0 equals 0, and the created file stays empty.
    const int64_t taille = AFlux.Size();
    const int64_t ecrit = taille > 0 ? fs.Ecrire(fd, AFlux.Memory(), taille) : 0;
    // Taken at once, because the close and the deletion that follow may overwrite errno and hide
    // why the write failed.
    const int code = errno;
    // The close counts as part of the write, since a system may report only then that data could
    // not be stored.
    const bool ferme = fs.Fermer(fd);
    if (ecrit != taille || !ferme) {
        // A file begun and not finished would not match any row.
        int ignore = 0;
        fs.Supprimer(TPath::VersDisque(AChemin), ignore);
        TResultatFichierExterne::Lever(TCode::CRFEX_ErreurCopieFlux,
                                       Format(u"%s: %s", {AChemin, platform::TexteErreurSysteme(code)}));
    }
}

bool TServiceFichierExterne::CopiesASauvegarder() const {
    // While the commands are written to the base file, every change is already in it:
    // reading it again never has to bring files back.
    return !FControle || !FControle->GetEcritureCommandes();
}

// Must be called while the file still has its old content and the row its old path, because it
// goes through GetStreamFichier, which checks one against the other. An empty result means there
// is nothing to save, and StockerCopie accepts it as such.
Possede<TFluxSerialisable> TServiceFichierExterne::CopieSauvegarde(uint32_t n) {
    if (!CopiesASauvegarder()) return {};
    try {
        TFluxSerialisable* flux = nullptr;
        GetStreamFichier(n, flux);
        // GetStreamFichier hands over a raw pointer that its caller owns; it is wrapped
        // immediately.
        return Possede<TFluxSerialisable>(flux);
    } catch (const EResultat& e) {
        // A file no longer there, or no longer the row's, has no content of the base to bring
        // back. One there that cannot be read would leave nothing to put back if the change
        // failed: the change is refused.
        const TCode code = CompteRenduDe(e);
        if (code == TCode::CRFEX_FichierInexistant || code == TCode::CRFEX_FichierDesynchroniseBase)
            return {};
        throw;
    }
}

void TServiceFichierExterne::StockerCopie(uint32_t AIdent, TFluxSerialisable* ACopie) {
    if (!ACopie) return;
    const QString dossier = RepertoireRollBack();
    if (dossier.isEmpty()) return;
    // Named by ident and not by row number, so that RollBack can find the row again with
    // NumeroParIdent. If a file goes from content A to B and then to C, the first change stores A,
    // the second finds that copy and drops B, and RollBack brings back A.
    const QString chemin = TPath::Make(dossier, QString::number(AIdent));
    // The first copy is the content the base file knows: a later one must not replace it.
    if (TFile::Exists(chemin)) return;
    if (!TDirectory::Exists(dossier) && !TDirectory::CreateDirectory(dossier))
        TResultatFichierExterne::Lever(TCode::CRFEX_ErreurCreationRepertoire, dossier);
    EcrireFichier(chemin, ACopie->Flux());
}

// --- IServiceFichierExterne

void TServiceFichierExterne::CreerFichier(const QString& ANomFichierRelatif, uint32_t AGenre,
                                          TFluxSerialisable* AStream, uint32_t& ANumeroCree) {
    TMemoryStream& flux = service_fichier_externe::FluxRequis(AStream);
    AvantEcritureFichier(ANomFichierRelatif, AStream);
    // Resolved before the transaction, so a refused name creates no row.
    const QString chemin = CheminConfine(AGenre, ANomFichierRelatif);
    // The row comes first and the file second, in one transaction: if the write raises, the new
    // row does not remain without its file.
    DansTransaction([&] {
        CreerEnregistrement(ANomFichierRelatif, AGenre, flux.Size(), EmpreinteMD5FluxHexa(flux), ANumeroCree);
        EcrireFichier(chemin, flux);
    });
}

void TServiceFichierExterne::CreerEnregistrement(const QString& ANomFichierRelatif, uint32_t AGenre,
                                                 int64_t ATaille, const QString& ACheckSum,
                                                 uint32_t& ANumeroCree) {
    TypeFichierExterne fichier;
    // Gives the whole row its starting values, so it must come before the fields below are set.
    // Size and digest are taken as passed in; the disk is not looked at.
    FTable->InitialiserArticle(&fichier);
    fichier.Genre = AGenre;
    fichier.CheminRelatif = ANomFichierRelatif;
    fichier.Taille = ATaille;
    fichier.Checksum = ACheckSum;
    ANumeroCree = FTable->AjouterArticle(fichier);
}

void TServiceFichierExterne::CreerEnregistrementFichier(const QString& ANomFichierRelatif, uint32_t AGenre,
                                                        TFluxSerialisable* AStream, uint32_t& ANumeroCree) {
    // Returning here leaves ANumeroCree untouched, so the caller must give it a value beforehand
    // to tell the cases apart. A name that leads out of the kind's folder is still refused, by
    // CheminConfine.
    if (!TFile::Exists(CheminConfine(AGenre, ANomFichierRelatif))) return;
    TMemoryStream& flux = service_fichier_externe::FluxRequis(AStream);
    AvantEcritureFichier(ANomFichierRelatif, AStream);
    // The file on disk is neither read nor written: the row's size and digest come from the
    // stream.
    DansTransaction([&] {
        CreerEnregistrement(ANomFichierRelatif, AGenre, flux.Size(), EmpreinteMD5FluxHexa(flux), ANumeroCree);
    });
}

void TServiceFichierExterne::ModifierNomFichier(uint32_t ANumeroFichierExterne,
                                                const QString& ANomFichierRelatif) {
    // A copy, not a reference: the old path is still needed for the move after ModifierArticle has
    // changed the row.
    const TypeFichierExterne ancien = FichierExistant(ANumeroFichierExterne);
    Possede<TFluxSerialisable> copie;
    DansTransaction([&] {
        // Read before the row takes its new path, since the read follows the row's path and would
        // otherwise look for a file not yet moved.
        copie = CopieSauvegarde(ANumeroFichierExterne);
        TypeFichierExterne nouveau = ancien;
        nouveau.CheminRelatif = ANomFichierRelatif;
        FTable->ModifierArticle(ANumeroFichierExterne, nouveau);
        // The refusal is raised inside the transaction on purpose, so that the row gets its old
        // path back when the move fails.
        if (!RenommerFichierPhysique(ancien.CheminRelatif, ANomFichierRelatif, ancien.Genre))
            TResultatFichierExterne::Lever(TCode::CRFEX_ErreurRenommageFichierPhysique, ANomFichierRelatif);
    });
    // Stored only once the rename has succeeded; a failed one has changed nothing that would need
    // restoring.
    StockerCopie(ancien.Ident, copie.get());
}

void TServiceFichierExterne::ModifierFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream,
                                             bool AFichierPhysiqueSeulement) {
    TypeFichierExterne fichier = FichierExistant(ANumeroFichierExterne);
    TMemoryStream& flux = service_fichier_externe::FluxRequis(AStream);
    AvantEcritureFichier(fichier.CheminRelatif, AStream);
    Possede<TFluxSerialisable> copie;
    // Has to come before EcrireFichier, which replaces the content being saved.
    if (!AFichierPhysiqueSeulement) copie = CopieSauvegarde(ANumeroFichierExterne);
    EcrireFichier(CheminFichier(fichier), flux);
    // The path RollBack takes: the row read again from the base already describes the restored
    // content, so neither the row nor the saved copies may be touched.
    if (AFichierPhysiqueSeulement) return;
    fichier.Taille = flux.Size();
    fichier.Checksum = EmpreinteMD5FluxHexa(flux);
    FTable->ModifierArticle(ANumeroFichierExterne, fichier);
    StockerCopie(fichier.Ident, copie.get());
}

bool TServiceFichierExterne::ModifierEnregistrement(uint32_t ANumeroFichierExterne,
                                                    TFluxSerialisable* AStream) {
    TypeFichierExterne fichier = FichierExistant(ANumeroFichierExterne);
    if (!AStream) LeverRefus<TResultatBaseArticleInexistant>();
    // Leaves the stream at its start for the caller; the size and digest below do not depend on
    // the position. Only the row changes here, and the method answers true or raises.
    AStream->Flux().SetPosition(0);
    fichier.Taille = AStream->Flux().Size();
    fichier.Checksum = EmpreinteMD5FluxHexa(AStream->Flux());
    FTable->ModifierArticle(ANumeroFichierExterne, fichier);
    return true;
}

bool TServiceFichierExterne::RenommerFichierPhysique(const QString& AAncienFichierRelatif,
                                                     const QString& ANouveauFichierRelatif, uint32_t AGenre) {
    // Resolves both paths itself instead of through CheminConfine, which would raise: here a
    // missing folder or a refused name has to come back as false, which ModifierNomFichier turns
    // into its own refusal.
    const QString racine = FTable->RepertoireRacine(AGenre);
    if (racine.isEmpty()) return false;
    const QString ancien = TPath::MakeConfine(racine, AAncienFichierRelatif);
    const QString nouveau = TPath::MakeConfine(racine, ANouveauFichierRelatif);
    if (ancien.isEmpty() || nouveau.isEmpty() || !TFile::Exists(ancien)) return false;
    // The new name may lie in a subfolder that does not exist yet, and a rename does not create
    // one.
    const QString dossier = TPath::Dossier(nouveau);
    if (!dossier.isEmpty() && !TDirectory::Exists(dossier) && !TDirectory::CreateDirectory(dossier))
        return false;
    int erreur = 0;
    return platform::SystemeFichiers::Courant().Renommer(TPath::VersDisque(ancien),
                                                         TPath::VersDisque(nouveau), erreur);
}

void TServiceFichierExterne::GestionFichierPhysiqueAbsent(uint32_t ANumeroFichierExterne) {
    const TypeFichierExterne* f = FTable->GetPointeurArticle(ANumeroFichierExterne, TModeArticleAbsent::Nul);
    // Unlike the methods built on FichierExistant, a number of 0 or a missing row is passed over
    // in silence.
    if (!ANumeroFichierExterne || !f) return;
    TypeFichierExterne fichier = *f;
    // Size 0 with an empty digest marks the row as having no content; LireFichiersEnPlace, for
    // one, skips such rows. The path is kept.
    fichier.Taille = 0;
    fichier.Checksum.clear();
    FTable->ModifierArticle(ANumeroFichierExterne, fichier);
}

void TServiceFichierExterne::SupprimerFichier(uint32_t ANumeroFichierExterne,
                                              bool AAccepteFichierPhysiqueAbsent) {
    const TypeFichierExterne fichier = FichierExistant(ANumeroFichierExterne);
    Possede<TFluxSerialisable> copie;
    DansTransaction([&] {
        // Read before the deletion. When the file is already gone, this gives an empty copy
        // instead of raising, and the test below decides whether that is accepted.
        copie = CopieSauvegarde(ANumeroFichierExterne);
        const QString chemin = CheminFichier(fichier);
        const bool present = TFile::Exists(chemin);
        const bool supprime = present && TFile::Delete(chemin);
        // AAccepteFichierPhysiqueAbsent excuses only a file that is not there. One that is present
        // but cannot be deleted raises in both cases.
        if (!supprime && !(AAccepteFichierPhysiqueAbsent && !present))
            TResultatFichierExterne::Lever(TCode::CRFEX_ErreurSuppressionFichierPhysique,
                                           fichier.CheminRelatif);
    });
    StockerCopie(fichier.Ident, copie.get());
    // The row goes last, after the file is gone and its copy stored, so a refusal at any earlier
    // step leaves it in the table.
    FTable->SupprimerArticle(ANumeroFichierExterne);
}

bool TServiceFichierExterne::SupprimerFichierPhysique(uint32_t ANumeroFichierExterne) {
    const TypeFichierExterne* f =
        ANumeroFichierExterne ? FTable->GetPointeurArticle(ANumeroFichierExterne, TModeArticleAbsent::Nul)
                              : nullptr;
    // Answers false for a missing row, a kind without a folder, a refused path or a failed
    // deletion, without telling them apart. The row stays and no copy is saved, which sets this
    // apart from SupprimerFichier.
    if (!f) return false;
    const QString racine = FTable->RepertoireRacine(f->Genre);
    const QString chemin = racine.isEmpty() ? QString() : TPath::MakeConfine(racine, f->CheminRelatif);
    return !chemin.isEmpty() && TFile::Delete(chemin);
}

void TServiceFichierExterne::SupprimerArticle(uint32_t ANumeroFichierExterne) {
    // Called only for its refusal when the row is missing; the file on disk is left alone.
    FichierExistant(ANumeroFichierExterne);
    FTable->SupprimerArticle(ANumeroFichierExterne);
}

void TServiceFichierExterne::SupprimerFichiersObsoletes() {
    TAssociationCardinalObjet* genres = FTable->InfosGenres();
    if (!genres) return;
    using O = TypeOptionGenreFichierExterne;
    // The kinds are listed first, so the walk through the association is finished before any
    // folder is touched.
    std::vector<uint32_t> listeGenres;
    Cardinal cle = 0;
    TObjetInterfacable* valeur = nullptr;
    for (bool encore = genres->Premier(cle, valeur); encore; encore = genres->Suivant(cle, valeur))
        listeGenres.push_back(cle);
    for (uint32_t genre : listeGenres) {
        auto* infos = FTable->Configuration()->GetInfosGenre(genre);
        // Deleting needs both options: a kind that is synchronised but not marked for the removal
        // of obsolete files is left whole.
        if (!infos || !infos->Options().Contient(O::OGFEX_ASynchroniser) ||
            !infos->Options().Contient(O::OGFEX_SuppressionFichiersObsoletes))
            continue;
        const QString racine = FTable->RepertoireRacine(genre);
        if (racine.isEmpty()) continue;
        std::vector<uint32_t> numeros;
        FTable->FichiersDuGenre(genre, numeros);
        // Holds the wanted paths in the form CheminStocke gives. They are looked up by exact text,
        // so the paths built during the walk must have that same form, or a file still in use
        // would be taken for obsolete and deleted.
        std::set<QString> attendus;
        for (uint32_t n : numeros)
            attendus.insert(
                TXiFichierExterne::CheminStocke(FTable->GetPointeurArticleExistant(n)->CheminRelatif));
        // Folders are walked, links are not: one could lead out of the kind's folder.
        std::function<void(const QString&, const QString&)> parcourir = [&](const QString& ADossier,
                                                                            const QString& APrefixe) {
            std::vector<platform::EntreeDossier> entrees;
            platform::SystemeFichiers::Courant().Lister(ADossier, entrees);
            for (const platform::EntreeDossier& e : entrees) {
                const QString chemin = ADossier + u'/' + e.Nom;
                // Two paths are carried side by side: the disk one with "/", and the one compared
                // with the rows, with a backslash. For "a.pdf" in the subfolder "lettres", the
                // second is "lettres\a.pdf". At the top the prefix is empty, and the name stands
                // alone.
                const QString relatif = APrefixe.isEmpty() ? e.Nom : APrefixe + u'\\' + e.Nom;
                if (e.Genre == platform::GenreEntreeDossier::Dossier) {
                    // The contents come first, so a folder emptied by this walk can be removed
                    // just after. Failure is expected for a folder that still holds wanted files,
                    // hence the ignored result.
                    parcourir(chemin, relatif);
                    int erreur = 0;
                    platform::SystemeFichiers::Courant().SupprimerDossier(chemin, erreur);  // when empty
                } else if (!attendus.count(relatif)) {
                    TFile::Delete(chemin);
                }
            }
        };
        parcourir(TPath::VersDisque(TPath::Make({}, racine, true)), QString());
    }
}

void TServiceFichierExterne::SupprimerRollBackInformations() {
    const QString dossier = RepertoireRollBack();
    // To be called only when the copies have served or the base file holds the changes. Dropped
    // earlier, the next change would save a later content as if it were the first.
    if (!dossier.isEmpty() && TDirectory::Exists(dossier)) TDirectory::DeleteContent(dossier, u"*.*");
}

// Has to run after the base file has been read again: the rows found here give the paths the
// copies are written to, and their sizes and digests are taken as already right.
void TServiceFichierExterne::RollBack() {
    const QString dossier = RepertoireRollBack();
    if (dossier.isEmpty() || !TDirectory::Exists(dossier)) return;
    for (const QString& nom : TDirectory::GetFiles(dossier, u"*.*", true)) {
        uint32_t ident = 0;
        // Only the names this service writes; anything else put there is not read.
        const QString chemin = TPath::MakeConfine(dossier, nom);
        if (chemin.isEmpty() || !service_fichier_externe::IdentDeNomCopie(nom, ident)) continue;
        // The copies are named by ident while ModifierFichier takes a row number. No number means
        // the row is not in the base as read again, so there is no file to restore.
        const uint32_t n = FTable->NumeroParIdent(ident);
        if (!n) continue;
        QByteArray octets;
        int erreur = 0;
        if (!platform::SystemeFichiers::Courant().LireTout(TPath::VersDisque(chemin), octets, erreur)) {
            TraceurParDefaut()->TracerChaine(
                Format(u"Fichiers externes : copie %s illisible, ignorée", {nom}));
            continue;
        }
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(octets);
        try {
            // One copy that is refused, for instance because its file is locked, is traced and
            // does not stop the others.
            ModifierFichier(n, flux.get(), true);
        } catch (const EResultat& e) {
            TraceurParDefaut()->TracerChaine(
                Format(u"Fichiers externes : copie %s non restaurée (%s)", {nom, e.Message()}));
        }
    }
    // Needed even after skipped copies: StockerCopie keeps any copy it finds, so one left here
    // would stand in for the first content of a later change.
    SupprimerRollBackInformations();
}

void TServiceFichierExterne::GetStreamFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable*& AStream) {
    // Cleared before anything can raise, so the caller does not mistake an old pointer for an
    // answer.
    AStream = nullptr;
    const TypeFichierExterne* f =
        ANumeroFichierExterne ? FTable->GetPointeurArticle(ANumeroFichierExterne, TModeArticleAbsent::Nul)
                              : nullptr;
    if (!f)
        TResultatFichierExterne::Lever(TCode::CRFEX_ArticleInexistant,
                                       QString::number(ANumeroFichierExterne));
    // Read only through the row's own path, confined to its kind's folder.
    const QString chemin = FTable->CheminComplet(ANumeroFichierExterne);
    // These two tests give a missing or locked file its own code before the content is loaded. An
    // empty path skips them and goes to ChargerContenu as it is.
    if (!chemin.isEmpty()) {
        if (!TFile::Exists(chemin))
            TResultatFichierExterne::Lever(TCode::CRFEX_FichierInexistant, f->CheminRelatif);
        if (platform::FichierPartageOuvert(TPath::VersDisque(chemin)))
            TResultatFichierExterne::Lever(TCode::CRFEX_FichierVerrouille, f->CheminRelatif);
    }
    // release() passes ownership to the caller, who must free the stream.
    AStream = FTable->ChargerContenu(ANumeroFichierExterne, chemin).release();
}

// --- IServiceFichierExterneServeur

void ExigerAccesBaseServie(const TContexteAppel& AAppel, TBaseXi* ABase) {
    // A client reaches files of the base it is served only, as for its other orders on it.
    const TypeAppelant& appelant = AAppel.Appelant;
    // Only these three statuses are accepted; any other value of the caller's status is refused,
    // even for the server's own calls, since this test precedes the one on the connection.
    const bool statutAccorde = appelant.Statut == AutoriseModif ||
                               appelant.Statut == AutoriseModifRestreinte ||
                               appelant.Statut == AutoriseConsult;
    if (!statutAccorde) LeverRefus<TResultatBaseDroitsInsuffisants>();
    if (AAppel.Connexion == 0) return;  // the server's own work
    TNetBase* servie = NetBaseAccessibleClient(0);
    // Compares the base objects themselves: a service working on another base than the one served
    // refuses a client even when its status is sufficient.
    if (servie->BaseXi() != ABase) LeverRefus<TResultatBaseDroitsInsuffisants>();
}

void TServiceFichierExterne::GetStreamFichierServeur(TNumero<TXiFichierExterne> ANumeroFichierExterne,
                                                     TFluxSerialisable*& AStream) {
    AStream = nullptr;
    // Comes before the row is looked up, so a caller without access gets the same refusal whether
    // or not the number exists.
    ExigerAccesBaseServie(Appel(), FBase);
    GetStreamFichier(ANumeroFichierExterne, AStream);
}

}  // namespace orv
