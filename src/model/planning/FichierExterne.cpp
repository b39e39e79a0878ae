/*
 * Gives the table of external files its link to the disk: articles are found by kind and relative
 * path, turned into full paths, and their files loaded, verified or looked for. A path goes from
 * the article through the configuration's folder for its kind to CheminComplet, whose answer is
 * what the loading and checking helpers open. The configuration is shared state made from the
 * instantiator, so the instantiator has to be set, and the configuration initialised for the base,
 * before folders can be resolved. Loading failures leave as an exception carrying a result code,
 * while the presence checks answer through return values and output arguments. The same result
 * class and stream class also write and read themselves through a formatter.
 */
#include "model/planning/FichierExterne.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/types/BinaryFormatter.h"
#include "platform/Crypto.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

using TCode = TypeCompteRenduActionFichierExterne;

// Reads the whole file into the stream through the platform's file system. False, with
// the system's message in AErreur, when it cannot be opened or read to its end. A file
// whose size is not ATaille is left unread (it cannot match): ATailleConforme is then
// false and the stream empty.
bool ChargerFichierExterne(const QString& AChemin, int64_t ATaille, TMemoryStream& AFlux,
                           bool& ATailleConforme, QString& AErreur) {
    ATailleConforme = true;
    AFlux.Clear();
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    int code = 0;
    const int fd = fs.OuvrirLecture(TPath::VersDisque(AChemin), code);
    if (fd < 0) {
        // OuvrirLecture hands its error back in code, so the message is built from that and not
        // from errno. Nothing is open yet, hence the return without Fermer.
        AErreur = QString::fromLocal8Bit(std::strerror(code));
        return false;
    }
    bool ok = true;
    // The size is asked of the opened descriptor, not of the path, so it belongs to the very file
    // that is read below.
    const int64_t taille = fs.Taille(fd);
    if (taille < 0) {
        ok = false;
    } else if (taille != ATaille) {
        ATailleConforme = false;
    } else {
        // The announced size straight into place, then whatever the file grew by since.
        AFlux.ReserverCapacite(taille);
        for (int64_t reste = taille; reste > 0;) {
            const int64_t lu = fs.Lire(fd, AFlux.Place(reste), reste);
            if (lu <= 0) {
                // A read of 0 bytes before the announced size means the file shrank meanwhile.
                // That is not a read error: ok stays true, the stream is short, and
                // ContenuConforme then refuses it on its size. A negative count is an error.
                ok = lu == 0;
                break;
            }
            AFlux.Avancer(lu);
            reste -= lu;
        }
        // Bytes beyond the announced size are appended rather than ignored. If a 100-byte file has
        // grown to 130 since Taille, the stream ends with 130 bytes and fails the size comparison
        // in ContenuConforme, instead of passing for its first 100.
        char tampon[65536];
        for (int64_t lu; ok && (lu = fs.Lire(fd, tampon, sizeof tampon)) != 0;) {
            if (lu < 0)
                ok = false;
            else
                AFlux.Ecrire(tampon, lu);
        }
    }
    // errno is read before Fermer, because closing the file may change it.
    if (!ok) AErreur = QString::fromLocal8Bit(std::strerror(errno));
    fs.Fermer(fd);
    AFlux.SetPosition(0);
    return ok;
}

// Checks the file against the size and digest of AFichier, read piece by piece without
// keeping its content; a different size is answered without reading. False when the file
// cannot be opened or read.
bool VerifierFichierExterne(const QString& AChemin, const TypeFichierExterne& AFichier, bool& AConforme) {
    // AConforme stays false on every path except a complete match, so a caller that gets false
    // back also finds a negative answer here.
    AConforme = false;
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    int code = 0;
    const int fd = fs.OuvrirLecture(TPath::VersDisque(AChemin), code);
    if (fd < 0) return false;
    bool ok = true;
    const int64_t taille = fs.Taille(fd);
    if (taille < 0) {
        // A size that cannot be read is a failure, whereas a size that merely differs skips the
        // block below and returns true with AConforme false.
        ok = false;
    } else if (taille == AFichier.Taille) {
        platform::CalculEmpreinte calcul(platform::AlgoEmpreinte::MD5);
        // Pieces of 1,048,576 bytes, in a buffer on the heap because that is too large for the
        // stack. A file of 2,500,000 bytes needs at least three reads, and memory use does not
        // grow with the file.
        constexpr int64_t Morceau = int64_t(1) << 20;
        const std::unique_ptr<char[]> tampon(new char[size_t(Morceau)]);
        int64_t total = 0;
        for (int64_t lu; ok && (lu = fs.Lire(fd, tampon.get(), Morceau)) != 0;) {
            // The sign is tested first, so a negative count is never converted to size_t and
            // passed to the digest. Adding that count to total does no harm: total is looked at
            // only while ok is true.
            if (lu < 0 || !calcul.Ajouter(tampon.get(), size_t(lu))) ok = false;
            total += lu;
        }
        TypeEmpreinteMD5 empreinte;
        size_t n = 0;
        // A digest that cannot be finished, or has an unexpected length, counts as a failure to
        // read, not as a mismatch. The byte total is compared again because the file may have
        // changed size after Taille.
        if (ok && calcul.Terminer(empreinte.data(), empreinte.size(), n) && n == empreinte.size())
            AConforme = total == AFichier.Taille &&
                        EmpreinteMD5VersHexa(empreinte).compare(AFichier.Checksum, Qt::CaseInsensitive) == 0;
        else
            ok = false;
    }
    fs.Fermer(fd);
    return ok;
}

// The expected files of a kind: stored relative path and number, sorted by path as the
// sorted string sets sort (UTF-16 code units: case and accents count).
using TAttendusFichiersExternes = std::vector<std::pair<QString, uint32_t>>;

// Walks a folder and its sub-folders, marking in ATrouves the expected paths (stored form)
// found there. Links to folders are not followed: they could lead out of the kind's folder.
void ParcourirFichiersExternes(const QString& ADossier, const QString& APrefixe,
                               const TAttendusFichiersExternes& AAttendus, std::vector<bool>& ATrouves) {
    std::vector<platform::EntreeDossier> entrees;
    platform::SystemeFichiers::Courant().Lister(ADossier, entrees);
    for (const platform::EntreeDossier& e : entrees) {
        bool fichier = e.Genre == platform::GenreEntreeDossier::Fichier;
        // Builds the path in the stored form, so that it can be compared directly with the
        // expected ones: prefix "2024" and name "a.doc" give "2024\a.doc". At the top level the
        // prefix is empty and no separator is put in front.
        const QString relatif = APrefixe.isEmpty() ? e.Nom : APrefixe + u'\\' + e.Nom;
        if (e.Genre == platform::GenreEntreeDossier::Dossier) {
            // Two paths go down together: the disk path, joined with "/", and the relative one,
            // joined with "\".
            ParcourirFichiersExternes(ADossier + u'/' + e.Nom, relatif, AAttendus, ATrouves);
            continue;
        }
        if (e.Genre == platform::GenreEntreeDossier::Lien) {
            platform::EtatChemin etat;  // a link to a file counts as the file; a dangling one as none
            int erreur = 0;
            fichier = platform::SystemeFichiers::Courant().Etat(ADossier + u'/' + e.Nom, etat, erreur) &&
                      !etat.EstDossier;
        }
        if (!fichier) continue;
        // The binary search needs AAttendus sorted by the same QString comparison; another order
        // would make files that exist look absent.
        const auto it = std::lower_bound(AAttendus.begin(), AAttendus.end(), relatif,
                                         [](const auto& a, const QString& c) { return a.first < c; });
        // lower_bound gives the first path not less than the one sought, so equality still has to
        // be tested. ATrouves runs parallel to AAttendus and must have the same size.
        if (it != AAttendus.end() && it->first == relatif) ATrouves[size_t(it - AAttendus.begin())] = true;
    }
}

}  // namespace

// --- results ---

QString MessageCompteRenduFichierExterne(TypeCompteRenduActionFichierExterne ACode) {
    using C = TypeCompteRenduActionFichierExterne;
    // There is no default case: a value outside the enumeration, such as the 0xFF that
    // Deserialiser can produce, leaves the switch and gets the undetermined message after it.
    switch (ACode) {
        case C::CRFEX_OK:
            return LoadResString(FichierExterne_RS_Succes);
        case C::CRFEX_ErreurIndetermine:
            return LoadResString(FichierExterne_RS_ErreurIndetermine);
        case C::CRFEX_FichierInexistant:
            return LoadResString(FichierExterne_RS_FichierInexistant);
        case C::CRFEX_FichierVerrouille:
            return LoadResString(FichierExterne_RS_FichierVerrouille);
        case C::CRFEX_FichierDesynchroniseBase:
            return LoadResString(FichierExterne_RS_FichierDesynchroniseBase);
        case C::CRFEX_ErreurCopieFlux:
            return LoadResString(FichierExterne_RS_ErreurCopieFlux);
        case C::CRFEX_ArticleInexistant:
            return LoadResString(FichierExterne_RS_ArticleInexistant);
        case C::CRFEX_ErreurCreationRepertoire:
            return LoadResString(FichierExterne_RS_ErreurCreationRepertoire);
        case C::CRFEX_ErreurRenommageFichierPhysique:
            return LoadResString(FichierExterne_RS_ErreurRenommageFichierPhysique);
        case C::CRFEX_ErreurSuppressionFichierPhysique:
            return LoadResString(FichierExterne_RS_ErreurSuppressionFichierPhysique);
    }
    return LoadResString(FichierExterne_RS_ErreurIndetermine);
}

// For example, ChargerContenu(12) on a missing article gives "L'article n'existe pas dans la base
// (12)".
QString TResultatFichierExterne::GetMessage() {
    const QString message = MessageCompteRenduFichierExterne(FCompteRendu);
    return FDetail.isEmpty() ? message : Format(u"%s (%s)", {message, FDetail});
}

// Base form, code, detail: Deserialiser reads in this same order, and the two must change
// together.
void TResultatFichierExterne::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
    TResultat::Serialiser(formatter, format);
    formatter->WriteCardinal(uint32_t(FCompteRendu));
    formatter->WriteString(FDetail);
}

void TResultatFichierExterne::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) {
    TResultat::Deserialiser(formatter, format);
    uint32_t code = 0;
    // The code travels as 4 bytes but is kept in one, so larger values are brought to 0xFF before
    // the cast. A plain cast would keep the low byte only: 256 would become 0, which is CRFEX_OK,
    // and an error would read as a success.
    formatter->ReadCardinal(code);
    // A code this side does not know stays unknown: its message is the undetermined one.
    FCompteRendu = TypeCompteRenduActionFichierExterne(code > 0xFF ? 0xFF : code);
    FDetail.clear();
    formatter->ReadString(FDetail);
}

void TResultatFichierExterne::Lever(TypeCompteRenduActionFichierExterne ACode, const QString& ADetail) {
    auto* resultat = Creer<TResultatFichierExterne>(ACode, ADetail);
    // The reference is held while the exception is built, since the result is created with
    // libererAZero at its default of true.
    Ref<IResultat> garde(static_cast<IResultat*>(resultat));
    throw ERefusService(garde);
}

TypeCompteRenduActionFichierExterne CompteRenduDe(const EResultat& AException) {
    Ref<IResultat> resultat = AException.GetResultat();
    Ref<IResultatFichierExterne> r = Supports<IResultatFichierExterne>(resultat.get());
    // CRFEX_OK also stands for "no external-file result in this exception"; ChargerContenu relies
    // on that to tell its own errors from others.
    return r ? r->GetCompteRendu() : TypeCompteRenduActionFichierExterne::CRFEX_OK;
}

// --- the stream ---

void TFluxSerialisable::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
    Ref<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(formatter);
    if (!binaire) throw EConvertError(QStringLiteral("TFluxSerialisable: binary formatter expected"));
    binaire->WriteStream(FFlux);  // from the memory, the position stays
    formatter->WriteInt64(FFlux.Position());
}

void TFluxSerialisable::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
    Ref<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(formatter);
    if (!binaire) throw EConvertError(QStringLiteral("TFluxSerialisable: binary formatter expected"));
    FFlux.Clear();
    binaire->ReadStream(FFlux);
    int64_t position = 0;
    formatter->ReadInt64(position);
    // The position comes from outside and is brought into the content: for 20 bytes received, a
    // position of 50 becomes 20 and -1 becomes 0.
    FFlux.SetPosition(std::clamp<int64_t>(position, 0, FFlux.Size()));
}

// --- kinds ---

QString TInfosGenreFichierExterne::GetRepertoireRacine() const {
    // The empty answer tells callers that the kind has no folder. CheminComplet and
    // FichiersAbsents test for it before touching the disk.
    if (FRepertoireRacinePrincipal.isEmpty()) return {};
    return TPath::Make(FRepertoireRacinePrincipal, FSousRepertoireGenre);
}

// --- the table ---

TXiFichierExterne_Base::TXiFichierExterne_Base() {
    // Unique on kind, then path. Having the kind first keeps the files of one kind next to each
    // other, which FichiersDuGenre uses.
    FCleGenreChemin = CreerIndex<TCleGenreChemin>(true);
}

TXiFichierExterne::~TXiFichierExterne() = default;

QString TXiFichierExterne::CheminStocke(QStringView AChemin) {
    QString r = AChemin.toString();
    r.replace(u'/', u'\\');
    return r;
}

QString TXiFichierExterne::CheminDisque(QStringView AChemin) {
    return TPath::VersDisque(AChemin);
}

uint32_t TXiFichierExterne::Inserer(const void* record) {
    const auto& f = *static_cast<const TypeFichierExterne*>(record);
    // The record belongs to the caller and is const, so the path is converted in a copy, made only
    // when there is a "/" to replace. Without the conversion, "a/b.doc" and "a\b.doc" would be two
    // different keys, and the unique index would accept the same file twice.
    if (!f.CheminRelatif.contains(u'/')) return TXiFichierExterne_Base::Inserer(record);
    TypeFichierExterne stocke = f;
    stocke.CheminRelatif = CheminStocke(f.CheminRelatif);
    return TXiFichierExterne_Base::Inserer(&stocke);
}

bool TXiFichierExterne::Modifier(uint32_t n, const void* record) {
    const auto& f = *static_cast<const TypeFichierExterne*>(record);
    if (!f.CheminRelatif.contains(u'/')) return TXiFichierExterne_Base::Modifier(n, record);
    TypeFichierExterne stocke = f;
    stocke.CheminRelatif = CheminStocke(f.CheminRelatif);
    return TXiFichierExterne_Base::Modifier(n, &stocke);
}

void TXiFichierExterne::SetInstanciateurConfiguration(
    IInstanciateurConfigurationFichierExterne* AInstanciateur) {
    FInstanciateurConfiguration = AInstanciateur;
    // The configuration made by the former instantiator is dropped, along with what Initialiser
    // had declared in it. InitialiserConfiguration therefore comes after this call.
    FConfiguration = nullptr;
}

void TXiFichierExterne::InitialiserConfiguration(const QString& ACheminBase) {
    FConfiguration = nullptr;
    if (!FInstanciateurConfiguration) return;
    FConfiguration = FInstanciateurConfiguration->CreerConfiguration();
    if (FConfiguration) FConfiguration->Initialiser(ACheminBase);
}

IConfigurationFichierExterne* TXiFichierExterne::Configuration() {
    // A configuration made here has not received the path of the base; InitialiserConfiguration is
    // what passes it. The pointer returned is borrowed: FConfiguration holds the reference, and
    // setting the instantiator or initialising again releases it.
    if (!FConfiguration && FInstanciateurConfiguration)
        FConfiguration = FInstanciateurConfiguration->CreerConfiguration();
    return FConfiguration.get();
}

TAssociationCardinalObjet* TXiFichierExterne::InfosGenres() {
    IConfigurationFichierExterne* c = Configuration();
    return c ? &c->GetInfosGenres() : nullptr;
}

QString TXiFichierExterne::RepertoireRacinePrincipal() {
    IConfigurationFichierExterne* c = Configuration();
    return c ? c->RepertoirePrincipal() : QString();
}

QString TXiFichierExterne::RepertoireRacine(uint32_t AGenre) {
    IConfigurationFichierExterne* c = Configuration();
    const TInfosGenreFichierExterne* infos = c ? c->GetInfosGenre(AGenre) : nullptr;
    return infos ? infos->GetRepertoireRacine() : QString();
}

QString TXiFichierExterne::SousRepertoireGenre(uint32_t AGenre) {
    IConfigurationFichierExterne* c = Configuration();
    const TInfosGenreFichierExterne* infos = c ? c->GetInfosGenre(AGenre) : nullptr;
    return infos ? infos->SousRepertoireGenre() : QString();
}

bool TXiFichierExterne::ExisteFichier(uint32_t AGenre, const QString& ACheminRelatif) {
    TypeFichierExterne cle;
    cle.Genre = AGenre;
    // The index holds paths in the stored form, so the key is converted first; either separator
    // then finds the same article.
    cle.CheminRelatif = CheminStocke(ACheminRelatif);
    return FCleGenreChemin->ChercherPremier(cle) != 0;
}

void TXiFichierExterne::FichiersDuGenre(uint32_t AGenre, std::vector<uint32_t>& AListe) {
    TypeFichierExterne cle;
    cle.Genre = AGenre;
    // The 1 limits the comparison to the first field of the key, the kind, so the path left empty
    // in cle plays no part.
    AListe = FCleGenreChemin->ListeNumerosCle(cle, 1);
}

int32_t TXiFichierExterne::RangFichier(uint32_t n) {
    // The rank counts through the whole index, not within the kind: if kind 1 has three files and
    // is the lowest, the first file of kind 2 has rank 4.
    return ArticleExiste(n) ? FCleGenreChemin->RangDeNumero(n) : 0;
}

int64_t TXiFichierExterne::GetTaille(uint32_t n) {
    const TypeFichierExterne* f = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return f ? f->Taille : 0;
}

QString TXiFichierExterne::NomFichierPhysique(uint32_t n) {
    const TypeFichierExterne* f = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    return f ? TPath::NomFichier(f->CheminRelatif) : QString();
}

QString TXiFichierExterne::GetChemin(uint32_t n, bool AAvecSousRepertoire) {
    const TypeFichierExterne* f = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!f) return {};
    if (!AAvecSousRepertoire) return f->CheminRelatif;
    // A relative path under the main root folder, joined without confinement; CheminComplet is
    // what gives a path to open.
    return TPath::Make(SousRepertoireGenre(f->Genre), f->CheminRelatif);
}

QString TXiFichierExterne::CheminComplet(uint32_t n) {
    const TypeFichierExterne* f = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!f) return {};
    const QString racine = RepertoireRacine(f->Genre);
    if (racine.isEmpty()) return {};
    // MakeConfine answers empty for a path that would leave the folder. That is tested before the
    // last Make, so that the refusal reaches the caller as an empty path.
    const QString chemin = TPath::MakeConfine(racine, f->CheminRelatif);
    return chemin.isEmpty() ? QString() : TPath::Make({}, chemin, true);
}

QString TXiFichierExterne::CheminRelatifDepuisRacine(const QString& AChemin, const QString& ARacine) {
    qsizetype longueur = ARacine.size();
    // Counts the separator when the root does not end with one. "C:\base" has 7 characters, so 8
    // are skipped and "C:\base\a.doc" gives "a.doc"; "C:\base\" already has 8. An empty root
    // returns the path whole. That AChemin starts with ARacine is not checked: it is up to the
    // caller.
    if (longueur > 0 && !TPath::EstSeparateur(ARacine.back())) ++longueur;
    return AChemin.mid(longueur);
}

bool TXiFichierExterne::EstModifie(uint32_t n, const TypeFichierExterne& ADescription) {
    const TypeFichierExterne* f = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!f) return true;
    if (ADescription.Taille == f->Taille && ADescription.Checksum == f->Checksum) return false;
    // The description differs from the article, but counts as a change only when it is complete.
    // One with size 0 or without a digest does not ask for a new sending; a missing article,
    // above, always does.
    return ADescription.Taille > 0 && !ADescription.Checksum.isEmpty();
}

bool TXiFichierExterne::ContenuConforme(const TMemoryStream& AFlux, const TypeFichierExterne& AFichier) {
    TMemoryStream& flux = const_cast<TMemoryStream&>(AFlux);
    // Comparing sizes first avoids digesting content that cannot match. The digest is taken from
    // the stream's memory, whatever its position.
    if (flux.Size() != AFichier.Taille) return false;
    TypeEmpreinteMD5 empreinte;
    EmpreinteMD5(flux.Memory(), size_t(flux.Size()), empreinte);
    return EmpreinteMD5VersHexa(empreinte).compare(AFichier.Checksum, Qt::CaseInsensitive) == 0;
}

Possede<TFluxSerialisable> TXiFichierExterne::ChargerContenu(uint32_t n, const QString& ACheminComplet) {
    const TypeFichierExterne* f = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    // Raised outside the try block, so code 6 reaches the caller directly. The codes raised inside
    // pass through the first catch, which lets them out unchanged.
    if (!f) TResultatFichierExterne::Lever(TCode::CRFEX_ArticleInexistant, QString::number(n));
    try {
        const QString chemin = ACheminComplet.isEmpty() ? CheminComplet(n) : ACheminComplet;
        if (chemin.isEmpty()) TResultatFichierExterne::Lever(TCode::CRFEX_ErreurCopieFlux, f->CheminRelatif);
        // Created with libererAZero false, because the Possede owns the stream and not its
        // reference count.
        auto flux = CreerPossede<TFluxSerialisable>(false);
        QString erreur;
        bool tailleConforme = true;
        if (!ChargerFichierExterne(chemin, f->Taille, flux->Flux(), tailleConforme, erreur))
            TResultatFichierExterne::Lever(TCode::CRFEX_ErreurCopieFlux,
                                           Format(u"%s: %s", {f->CheminRelatif, erreur}));
        // tailleConforme has to be tested by itself: a file of another size leaves the stream
        // empty. For an article of 0 bytes and a file of 10 on disk, ContenuConforme would see 0
        // bytes with the digest of empty content and accept it.
        if (!tailleConforme || !ContenuConforme(flux->Flux(), *f))
            TResultatFichierExterne::Lever(TCode::CRFEX_FichierDesynchroniseBase, f->CheminRelatif);
        return flux;
    } catch (const EResultat& e) {
        // A result that already has an external-file code is rethrown as it is; any other
        // EResultat is turned into code 1 with its message as detail.
        if (CompteRenduDe(e) != TCode::CRFEX_OK) throw;
        TResultatFichierExterne::Lever(TCode::CRFEX_ErreurIndetermine, e.Message());
    } catch (const std::bad_alloc&) {
        // Lack of memory says nothing about the file, so it goes up unchanged. This handler must
        // stay before the one for std::exception, its base class, which would otherwise take it.
        throw;
    } catch (const std::exception& e) {
        // Every failure of the file is raised with the undetermined code.
        TResultatFichierExterne::Lever(TCode::CRFEX_ErreurIndetermine, MessageDe(e));
    }
}

bool TXiFichierExterne::VerifierPresence(uint32_t n, bool& APresent) {
    APresent = false;
    const TypeFichierExterne* f = GetPointeurArticle(n, TModeArticleAbsent::Nul);
    if (!f) return true;
    const QString chemin = CheminComplet(n);
    // An absent file is a valid answer, not a failure. Without this test the opening would fail in
    // VerifierFichierExterne, and absence would be reported as a read error.
    if (chemin.isEmpty() || !TFile::Exists(chemin)) return true;
    return VerifierFichierExterne(chemin, *f, APresent);
}

void TXiFichierExterne::FichiersAbsents(uint32_t AGenre, std::vector<uint32_t>& AListe) {
    AListe.clear();
    std::vector<uint32_t> fichiers;
    // The folder is walked once and compared with the sorted list, instead of asking the disk for
    // each article. Only the path counts here: a file with the wrong size or digest is still
    // present, unlike in VerifierPresence.
    FichiersDuGenre(AGenre, fichiers);
    if (fichiers.empty()) return;
    TAttendusFichiersExternes attendus;
    attendus.reserve(fichiers.size());
    for (uint32_t n : fichiers)
        attendus.emplace_back(CheminStocke(GetPointeurArticleExistant(n)->CheminRelatif), n);
    // The order that the binary search in ParcourirFichiersExternes depends on; trouves then
    // follows the same positions, so the list must not be reordered afterwards.
    std::sort(attendus.begin(), attendus.end());
    std::vector<bool> trouves(attendus.size(), false);
    // Without a folder for the kind nothing is walked, nothing is marked, and all its files are
    // listed as absent.
    const QString racine = RepertoireRacine(AGenre);
    if (!racine.isEmpty())
        ParcourirFichiersExternes(TPath::Make({}, racine, true), QString(), attendus, trouves);
    for (size_t i = 0; i < attendus.size(); ++i)
        if (!trouves[i]) AListe.push_back(attendus[i].second);
    // The numbers come out in path order and are put in ascending order here. With "a.doc" as 9,
    // "b.doc" as 4 and "c.doc" as 7, and only "b.doc" on disk, the loop gives 9, 7 and the caller
    // receives 7, 9.
    std::sort(AListe.begin(), AListe.end());
}

}  // namespace orv
