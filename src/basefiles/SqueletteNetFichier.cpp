/*
 * Divides a base file into located sections (parameters, data, command journal) and cuts the first
 * two into digested blocks, so that a changed file can be carried as its changed blocks alone.
 * ConstruireSquelette walks the file and hands each section to the builder, which fills the
 * skeleton; EcrireElements copies chosen sections from it. For a transfer, the holder of an older
 * copy sends the digest list of its skeleton, FabriquerFluxMinimal compares it with the newer
 * file, and ReconstituerFluxComplet merges the result with the older copy. Elements are matched by
 * index, so both sides must keep the order of the walk, with the journal last.
 */
#include "basefiles/SqueletteNetFichier.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstring>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/OptionsLibrairies.h"

namespace orv {

namespace {

// Goes into the digest list as the element's name and is compared by FabriquerFluxMinimal: two
// sides with different spellings would never match.
const QString cNomParametres = QStringLiteral("PARAMETRES");
const QString cNomCommandes = QStringLiteral("COMMANDES");
// A list bearing another number is read as an empty one, so raise this whenever the layout written
// by SerialiserEmpreintes changes.
constexpr uint32_t cVersionEmpreintes = 1;
// A digest longer than this is no digest of ours: the list is refused rather than read.
constexpr uint32_t cTailleEmpreinteMax = 64;
// Copies between streams go by pieces of this size.
constexpr int64_t cTailleMorceauCopie = 1 << 20;

[[noreturn]] void ErreurIntegrite() {
    throw Exception(SqueletteNetFichier_RS_Integrite);
}

// ALongueur bytes at APosition of the stream; the position is kept.
QByteArray LireOctetsA(TStream* AFlux, int64_t APosition, int64_t ALongueur) {
    // The length is compared with what remains after APosition, never added to it, so a huge
    // length cannot overflow. With 100 bytes, position 90 and length 20, 20 > 10 is refused.
    if (APosition < 0 || ALongueur < 0 || APosition > AFlux->Size() || ALongueur > AFlux->Size() - APosition)
        throw EReadError(QStringLiteral("Lecture hors du flux"));
    const int64_t position = AFlux->Position();
    // The guard also runs when ReadBuffer raises, so a failed read leaves the stream where the
    // caller had it.
    const auto retour = qScopeGuard([&] { AFlux->SetPosition(position); });
    QByteArray o(qsizetype(ALongueur), Qt::Uninitialized);
    AFlux->SetPosition(APosition);
    AFlux->ReadBuffer(o.data(), ALongueur);
    return o;
}

// ALongueur bytes at APosition of the source into the target formatter's stream.
void CopierOctets(TStream* ASource, int64_t APosition, int64_t ALongueur, TBinaryFormatter* ACible) {
    // Only one piece is in memory at a time, and each length fits the int32_t that WriteRaw takes.
    // A section of 2.5 MiB goes as 1, 1 and 0.5 MiB; a length of zero writes nothing.
    for (int64_t fait = 0; fait < ALongueur;) {
        const int64_t n = std::min(cTailleMorceauCopie, ALongueur - fait);
        const QByteArray o = LireOctetsA(ASource, APosition + fait, n);
        if (ACible->WriteRaw(o.constData(), int32_t(n)) != int32_t(n))
            throw EExceptionEcritureFichier(QStringLiteral("copy"));
        fait += n;
    }
}

// Turns the negative answer of a failed read into an exception, so the two stream readers below
// handle a short stream and a damaged one in the same catch.
uint32_t LireCardinalExige(TBinaryFormatter* AFormatter) {
    uint32_t v = 0;
    if (AFormatter->ReadCardinal(v) < 0) throw EReadError(QString());
    return v;
}

QString LireChaine(TBinaryFormatter* AFormatter) {
    QString s;
    if (AFormatter->ReadString(s) < 0) throw EReadError(QString());
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Cutter

TDecoupeurDonneesBrutesStandard::TDecoupeurDonneesBrutesStandard(int64_t ATailleBloc)
    : TObjetInterfacable(true), FTailleBloc(ATailleBloc) {}

// Cuts at fixed offsets counted from the start of the section, not of the file, so a section that
// merely moved in the file keeps its digests. Ten bytes in blocks of 4 give (order 0, start 0,
// size 4), (1, 4, 4) and (2, 8, 2); empty input gives no block. FTailleBloc must be positive,
// since it is both the divisor and the step of the loop.
void TDecoupeurDonneesBrutesStandard::Decouper(TypeGenreElementSquelette, QByteArrayView AOctets,
                                               std::vector<TypeInfosDonneesBrute>& ABlocs) {
    ABlocs.clear();
    const int64_t n = AOctets.size();
    // Division rounded up: (10 + 4 - 1) / 4 = 3 blocks for ten bytes.
    ABlocs.reserve(size_t((n + FTailleBloc - 1) / FTailleBloc));
    for (int64_t debut = 0, i = 0; debut < n; debut += FTailleBloc, ++i) {
        TypeInfosDonneesBrute bloc;
        bloc.Ordre = int32_t(i);
        bloc.Debut = debut;
        bloc.Taille = std::min(FTailleBloc, n - debut);
        TypeEmpreinteSHA256 empreinte;
        EmpreinteSHA256(AOctets.data() + debut, size_t(bloc.Taille), empreinte);
        bloc.Empreinte =
            QByteArray(reinterpret_cast<const char*>(empreinte.data()), qsizetype(empreinte.size()));
        ABlocs.push_back(std::move(bloc));
    }
}

// ---------------------------------------------------------------------------
// Skeleton

int32_t TSqueletteNetFichier::GetNombreElements(TypeGenresElementSquelette AGenres) const {
    // An empty mask means no filter, not no element; FabriquerFluxMinimal relies on it to get the
    // full count.
    if (AGenres == 0) return int32_t(FElementsSquelette.size());
    return int32_t(std::count_if(FElementsSquelette.begin(), FElementsSquelette.end(),
                                 [&](const auto& e) { return (AGenres & GenreSquelette(e->FGenre)) != 0; }));
}

// The skeleton owns the element. The returned pointer stays valid when the vector grows, because
// only the unique_ptr moves; the builder depends on this to keep extending the journal element.
TElementSquelette* TSqueletteNetFichier::AjouterElement(std::unique_ptr<TElementSquelette> AElement) {
    FElementsSquelette.push_back(std::move(AElement));
    return FElementsSquelette.back().get();
}

// Answers nullptr for a file without a journal. The builder merges successive commands into one
// element, so the first found is the only one of a skeleton it built.
TElementSquelette* TSqueletteNetFichier::ElementCommandes() const {
    for (const auto& e : FElementsSquelette)
        if (e->FGenre == GES_Commandes) return e.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Builder

TConstructeurSquelette::TConstructeurSquelette(TSqueletteNetFichier* ASquelette,
                                               IDecoupeurDonneesBrutes* ADecoupeur)
    : FSquelette(ASquelette), FDecoupeurDonneesBrutes(ADecoupeur) {
    // The skeleton carries the digest length because the list and the comparison are made later,
    // without the cutter.
    if (ADecoupeur) FSquelette->FTailleEmpreinte = ADecoupeur->TailleEmpreinte();
}

// The header bytes are kept in the skeleton, so EcrireElements can write them, with a corrected
// count, without going back to the file.
void TConstructeurSquelette::GererEnteteFichier(const QByteArray& AEnteteFichier, bool AGestionEnteteNetBase,
                                                const QByteArray& AEnteteNetBase) {
    FSquelette->FEnteteNetFichier = AEnteteFichier;
    FSquelette->FGestionEnteteNetBase = AGestionEnteteNetBase;
    FSquelette->FEnteteNetBase = AEnteteNetBase;
}

// The move is relative: the stream must stand just after the section's header, which holds because
// Ajouter leaves the position as it found it.
void TConstructeurSquelette::Passer(TBinaryFormatter* AFormatter, int64_t ATaille) {
    TStream* flux = AFormatter->GetStream();
    flux->Seek(ATaille, TSeekOrigin::soCurrent);
}

// Records one section, with ADebut as an absolute offset in the file, and digests it when asked
// and when there is a cutter; otherwise the element has no blocks. The stream's position is the
// same on return.
void TConstructeurSquelette::Ajouter(TBinaryFormatter* AFormatter, TypeGenreElementSquelette AGenre,
                                     const QString& ANom, int64_t ADebut, int64_t ATaille, bool ADecouper) {
    auto element = std::make_unique<TElementSquelette>();
    element->FDebut = ADebut;
    element->FTaille = ATaille;
    element->FNom = ANom;
    element->FGenre = AGenre;
    if (ADecouper && FDecoupeurDonneesBrutes) {
        TStream* flux = AFormatter->GetStream();
        // Must come before the branch below: the memory path makes a bare pointer from ADebut and
        // ATaille, with no later check of its own.
        if (ADebut < 0 || ATaille < 0 || ADebut > flux->Size() || ATaille > flux->Size() - ADebut)
            throw EReadError(QStringLiteral("Élément hors du fichier"));
        if (TMemoryStream* m = flux->Memoire()) {
            // A file already in memory is digested in place, without a copy.
            FDecoupeurDonneesBrutes->Decouper(AGenre, QByteArrayView(m->Memory() + ADebut, ATaille),
                                              element->FInfosDonneesBrute);
        } else {
            // One buffer for every element: the file is read once, without an allocation per section.
            const int64_t position = flux->Position();
            const auto retour = qScopeGuard([&] { flux->SetPosition(position); });
            // The buffer only grows, so it may still hold the end of a longer, earlier section;
            // the view passed to the cutter is therefore limited to ATaille.
            if (FTampon.size() < ATaille) FTampon.resize(qsizetype(ATaille));
            flux->SetPosition(ADebut);
            flux->ReadBuffer(FTampon.data(), ATaille);
            FDecoupeurDonneesBrutes->Decouper(AGenre, QByteArrayView(FTampon.constData(), ATaille),
                                              element->FInfosDonneesBrute);
        }
    }
    TElementSquelette* ajoute = FSquelette->AjouterElement(std::move(element));
    // Remembered so that the next command lengthens this element instead of adding another.
    if (AGenre == GES_Commandes) FElementCommandes = ajoute;
}

void TConstructeurSquelette::GererParametresBase(TBinaryFormatter* AFormatter, int64_t ADebut,
                                                 int64_t ATailleEntete, int64_t ATaille) {
    // The element includes its own marker and length field, so copying it yields a readable
    // section. The stream is already past that header, hence only ATaille is skipped next.
    Ajouter(AFormatter, GES_ParametresBase, cNomParametres, ADebut, ATailleEntete + ATaille, true);
    Passer(AFormatter, ATaille);
}

void TConstructeurSquelette::GererNetDonnee(TBinaryFormatter* AFormatter, const QString& ANomDonnee,
                                            int64_t APositionEntete, int64_t ATailleEntete,
                                            int64_t ATailleNetDonnee) {
    // The section starts at its signature, which SetPositionSignature must have recorded before
    // the signature was read. With the signature at 100, the header at 108, 30 bytes of header and
    // 500 of data, the element starts at 100 and takes 8 + 30 + 500 = 538 bytes.
    Ajouter(AFormatter, GES_NetDonnee, ANomDonnee, FPositionSignature,
            (APositionEntete - FPositionSignature) + ATailleEntete + ATailleNetDonnee, true);
    Passer(AFormatter, ATailleNetDonnee);
}

void TConstructeurSquelette::GererCommande(TBinaryFormatter* AFormatter, int64_t APositionEntete,
                                           int64_t ATailleEntete, int64_t ATailleCommande) {
    // Commands follow one another without a gap, since each signature position is taken where the
    // previous command ended. One of 40 bytes at 600 and one of 25 at 640 become a single element
    // at 600 of 65 bytes.
    const int64_t taille = (APositionEntete - FPositionSignature) + ATailleEntete + ATailleCommande;
    if (FElementCommandes)
        FElementCommandes->FTaille += taille;
    else
        // The journal changes at every commit: its blocks would never be reused.
        Ajouter(AFormatter, GES_Commandes, cNomCommandes, FPositionSignature, taille, false);
    Passer(AFormatter, ATailleCommande);
}

// ---------------------------------------------------------------------------
// Walking and copying the file (operations of the base-file format)

std::unique_ptr<TSqueletteNetFichier> TNetDatabaseFormatter::ConstruireSquelette(
    IDecoupeurDonneesBrutes* ADecoupeur) {
    // Walks the file once in its fixed order: file header, base header if there is one,
    // parameters, DATA sections, commands. Damage up to the data is reported through
    // ErreurLecture, while damage in the journal only ends the walk. Bodies are skipped, or read
    // by the builder alone for their digests, and the position is restored at the end.
    TStream* flux = GetStream();
    const int64_t position = flux->Position();
    const auto retour = qScopeGuard([&] { flux->SetPosition(position); });
    auto squelette = std::make_unique<TSqueletteNetFichier>();
    TConstructeurSquelette constructeur(squelette.get(), ADecoupeur);
    const QString erreur = Format(LoadResString(FormatNetBase_RS_ErreurEnteteFichier), {FNomFichier});

    flux->SetPosition(0);
    if (flux->Reste() < cTailleEnteteNetFichier) ErreurLecture(erreur);
    QByteArray entete(cTailleEnteteNetFichier, Qt::Uninitialized);
    ReadRaw(entete.data(), cTailleEnteteNetFichier);
    QByteArray bloc;
    if (GereEnteteNetBase()) {
        const TypeEnteteNetFichier e = TypeEnteteNetFichier::Depuis(entete.constData());
        // In a file of version 1.0 the base header is only 4 bytes long, just the part where
        // EcrireElements writes the count of data sections.
        const int32_t taille = e.VersionFichier == 1 && e.SousVersionFichier == 0 ? 4 : cTailleEnteteNetBase;
        if (flux->Reste() < taille) ErreurLecture(erreur);
        bloc.resize(taille);
        ReadRaw(bloc.data(), taille);
    }
    constructeur.GererEnteteFichier(entete, GereEnteteNetBase(), bloc);

    // Taken before the marker is read, so the marker and the length count as part of the
    // parameters element.
    const int64_t debutParametres = flux->Position();
    QString marqueur;
    int32_t taille = 0;
    try {
        if (ReadString(marqueur) < 0 || marqueur != QStringLiteral("PARAM") || ReadInteger(taille) < 0)
            ErreurLecture(erreur);
    } catch (const EExceptionLectureStream&) {
        // An error of this class keeps its own message; the general handler below would replace it
        // with the header one.
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A header that cannot be read is a damaged file, reported as such.
        ErreurLecture(erreur);
    }
    // The size comes from the file, so it is checked against what remains before anything is
    // skipped or digested with it.
    if (taille < 0 || taille > flux->Reste()) ErreurLecture(erreur);
    constructeur.GererParametresBase(this, debutParametres, flux->Position() - debutParametres, taille);

    for (;;) {
        // Has to precede SectionSuivante, which reads past the signature; taken afterwards, the
        // element would lose its signature.
        constructeur.SetPositionSignature(flux->Position());
        if (!SectionSuivante(QStringLiteral("DATA"))) break;
        const int64_t positionEntete = flux->Position();
        QString nom, classe;
        int32_t tailleDonnee = -1;
        try {
            ReadString(nom);
            ReadString(classe);
            ReadInteger(tailleDonnee);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The size check below reports the damaged datum by name.
            tailleDonnee = -1;
        }
        if (tailleDonnee < 0 || tailleDonnee > flux->Reste())
            ErreurLecture(Format(LoadResString(FormatNetBase_RS_TailleDonnee), {nom}));
        constructeur.GererNetDonnee(this, nom, positionEntete, flux->Position() - positionEntete,
                                    tailleDonnee);
    }
    // The journal starts wherever the search for DATA sections left the stream.
    for (;;) {
        const int64_t debut = flux->Position();
        constructeur.SetPositionSignature(debut);
        if (!CommandeSuivante()) break;
        const int64_t positionEntete = flux->Position();
        int32_t tailleCommande = -1;
        if (flux->Reste() < 4 || ReadInteger(tailleCommande) < 0 || tailleCommande < 0 ||
            tailleCommande > flux->Reste())
            break;  // a partial last section: the tail of a minimal stream carries it
        // The 4 is the size of the length field just read, the whole header of a command.
        constructeur.GererCommande(this, positionEntete, 4, tailleCommande);
    }
    return squelette;
}

// Copies the chosen kinds to ACible in file order, headers first; an AGenres of 0 takes
// everything. The source's position is kept.
void TNetDatabaseFormatter::EcrireElements(const TSqueletteNetFichier& ASquelette, TBinaryFormatter* ACible,
                                           uint8_t AGenres, const QStringList& AExclus) {
    TStream* source = GetStream();
    const int64_t position = source->Position();
    const auto retour = qScopeGuard([&] { source->SetPosition(position); });
    const auto demande = [&](TypeGenreElementSquelette AGenre) {
        return AGenres == 0 || (AGenres & GenreSquelette(AGenre)) != 0;
    };
    // Only data sections can be left out by name: the parameters or the journal stay even if
    // AExclus holds their element name.
    const auto exclu = [&](const TElementSquelette& AElement) {
        return AElement.FGenre == GES_NetDonnee && AExclus.contains(AElement.FNom);
    };
    const auto ecrire = [&](const QByteArray& AOctets) {
        if (ACible->WriteRaw(AOctets.constData(), int32_t(AOctets.size())) != int32_t(AOctets.size()))
            throw EExceptionEcritureFichier(QStringLiteral("copy"));
    };
    if (demande(GES_EnteteNetFichier)) ecrire(ASquelette.FEnteteNetFichier);
    // At least 4 bytes are needed, because the count is written over the first four.
    if (demande(GES_EnteteNetBase) && ASquelette.FGestionEnteteNetBase &&
        ASquelette.FEnteteNetBase.size() >= 4) {
        // Lowered by the sections actually left out: a name the file does not hold must not
        // make the count disagree with the sections that follow.
        int32_t exclus = 0;
        int32_t donnees = 0;
        for (const auto& e : ASquelette.FElementsSquelette) {
            if (e->FGenre != GES_NetDonnee) continue;
            ++donnees;
            if (exclu(*e)) ++exclus;
        }
        // Works on a copy, as the skeleton is const and may serve again with other exclusions.
        QByteArray bloc = ASquelette.FEnteteNetBase;
        const uint32_t nombre = uint32_t(donnees - exclus);
        // Lowest byte first. With 5 data sections and two excluded names of which the file holds
        // one, the count is 4 and the bytes are 4, 0, 0, 0.
        for (int i = 0; i < 4; ++i) bloc[i] = char((nombre >> (8 * i)) & 0xFF);
        ecrire(bloc);
    }
    for (const auto& e : ASquelette.FElementsSquelette) {
        if (!demande(e->FGenre) || exclu(*e)) continue;
        try {
            CopierOctets(source, e->FDebut, e->FTaille, ACible);
        } catch (const EExceptionEcritureFichier&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& ex) {
            // A failed read of the source is raised as a write failure too, so the caller has one
            // exception class for a failed copy.
            throw EExceptionEcritureFichier(MessageDe(ex));
        }
    }
}

// ---------------------------------------------------------------------------
// Digest list, minimal stream, rebuilt image

void TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(const TSqueletteNetFichier& ASquelette,
                                                           QByteArray& AOctets) {
    // Layout: version, digest length, element count, then for each element its name, kind, block
    // count and digests end to end. DeserialiserEmpreintes reads the same order, so the two change
    // together.
    TMemoryStream memoire;
    TBinaryFormatter f(TEncoding::UTF8(), true, &memoire, false);
    f.WriteCardinal(cVersionEmpreintes);
    f.WriteCardinal(ASquelette.FTailleEmpreinte);
    // Must count exactly the kinds the loop lets through, or the reader would take the wrong
    // number of elements. The journal is left out because it is always sent whole.
    f.WriteCardinal(uint32_t(
        ASquelette.GetNombreElements(GenreSquelette(GES_ParametresBase) | GenreSquelette(GES_NetDonnee))));
    for (const auto& e : ASquelette.FElementsSquelette) {
        if (e->FGenre != GES_ParametresBase && e->FGenre != GES_NetDonnee) continue;
        f.WriteString(e->FNom);
        f.WriteCardinal(e->FGenre);
        f.WriteCardinal(uint32_t(e->FInfosDonneesBrute.size()));
        for (const TypeInfosDonneesBrute& b : e->FInfosDonneesBrute) {
            // Every digest takes the announced length, whatever the cutter gave.
            QByteArray d = b.Empreinte.left(qsizetype(ASquelette.FTailleEmpreinte));
            // The list gives no length per digest, so a fixed width is what keeps the reader
            // aligned. For an announced length of 16, a 32-byte digest is cut to its first 16
            // bytes and a 10-byte one gets 6 zeros.
            d.append(qsizetype(ASquelette.FTailleEmpreinte) - d.size(), '\0');
            f.WriteRaw(d.constData(), int32_t(d.size()));
        }
    }
    AOctets = memoire.Donnees();
}

void TUtilitairesSqueletteNetFichier::DeserialiserEmpreintes(
    TBinaryFormatter* AFormatter, uint32_t& ATailleEmpreinte,
    std::vector<TypeEmpreinteElementSquelette>& AEmpreintes) {
    // Both outputs are emptied first and filled only at the very end, so every early return means
    // "no digests" and never a partial list. Only std::bad_alloc leaves as an exception.
    AEmpreintes.clear();
    ATailleEmpreinte = 0;
    TStream* flux = AFormatter->GetStream();
    try {
        if (LireCardinalExige(AFormatter) != cVersionEmpreintes) return;
        const uint32_t tailleEmpreinte = LireCardinalExige(AFormatter);
        const uint32_t nombre = LireCardinalExige(AFormatter);
        // An element takes at least its name's length, its kind and its block count.
        if (tailleEmpreinte == 0 || tailleEmpreinte > cTailleEmpreinteMax ||
            int64_t(nombre) * 12 > flux->Reste())
            return;
        std::vector<TypeEmpreinteElementSquelette> resultat;
        // The check above bounds this allocation: 1200 bytes left allow at most 100 elements. Its
        // product is in 64 bits because in 32 bits 357913942 * 12 would wrap to 8 and pass.
        resultat.reserve(nombre);
        for (uint32_t i = 0; i < nombre; ++i) {
            TypeEmpreinteElementSquelette e;
            e.Nom = LireChaine(AFormatter);
            const uint32_t genre = LireCardinalExige(AFormatter);
            // Checked before the cast, which would otherwise produce a kind outside the
            // enumeration.
            if (genre > GES_Commandes) return;
            e.Genre = TypeGenreElementSquelette(genre);
            const uint32_t blocs = LireCardinalExige(AFormatter);
            // Bounds the reserve and the loop below in the same way: with 32-byte digests and 320
            // bytes left, no more than 10 blocks are accepted.
            if (int64_t(blocs) * tailleEmpreinte > flux->Reste()) return;
            e.Empreintes.reserve(blocs);
            for (uint32_t j = 0; j < blocs; ++j) {
                QByteArray d(qsizetype(tailleEmpreinte), Qt::Uninitialized);
                if (AFormatter->ReadRaw(d.data(), int32_t(tailleEmpreinte)) != int32_t(tailleEmpreinte))
                    return;
                e.Empreintes.push_back(std::move(d));
            }
            resultat.push_back(std::move(e));
        }
        AEmpreintes = std::move(resultat);
        ATailleEmpreinte = tailleEmpreinte;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Fingerprints that cannot be read are only a cache: the file is read whole.
        AEmpreintes.clear();
    }
}

void TUtilitairesSqueletteNetFichier::DeserialiserEmpreintes(
    const QByteArray& AOctets, uint32_t& ATailleEmpreinte,
    std::vector<TypeEmpreinteElementSquelette>& AEmpreintes) {
    TMemoryStream memoire;
    memoire.Charger(AOctets);
    // The formatter's settings must stay those of SerialiserEmpreintes, or strings and numbers
    // would be read differently from how they were written.
    TBinaryFormatter f(TEncoding::UTF8(), true, &memoire, false);
    DeserialiserEmpreintes(&f, ATailleEmpreinte, AEmpreintes);
}

bool TUtilitairesSqueletteNetFichier::FabriquerFluxMinimal(
    TBinaryFormatter* AFlux, TBinaryFormatter* ASource, const QByteArray& AEntete, const QStringList& AExclus,
    const std::vector<TypeEmpreinteElementSquelette>& AEmpreintes, const TSqueletteNetFichier& ASquelette,
    bool AAvecEmpreinte) {
    // Writes AEntete, one entry per element, the tail, the expected size and perhaps an MD5. On
    // false AFlux may already hold some bytes and must be thrown away. AEntete must be as long as
    // the file's bytes before the parameters, since the expected size is taken from the file.
    // ASquelette must have been built with a cutter: an element without blocks compares as
    // unchanged.
    TStream* source = ASource->GetStream();
    const int32_t n = ASquelette.GetNombreElements();
    const TElementSquelette* commandes = ASquelette.ElementCommandes();
    const int32_t c = commandes ? 1 : 0;
    // The list has no journal entry, so it must match the other elements one for one. Parameters,
    // two data sections and a journal give n = 4 and c = 1, hence 3 expected entries.
    if (int64_t(AEmpreintes.size()) != n - c) return false;
    const int64_t tailleFichier = source->Size();

    // Start of the tail sent as it stands up to the end of the file; 0 means none. It begins at
    // the journal if there is one, which also takes in a cut-off last command, else after the last
    // element: elements ending at 900 in a file of 950 leave a tail of 50 bytes.
    int64_t queue = 0;
    if (commandes) {
        queue = commandes->FDebut;
    } else if (n > 0) {
        const int64_t fin = ASquelette.GetElement(n - 1)->Fin();
        if (fin < tailleFichier) queue = fin;
    }
    // The file is shorter than its skeleton: no offset of it can be trusted.
    if (n > 0 && ASquelette.GetElement(n - 1)->Fin() > tailleFichier) return false;
    if (queue > tailleFichier) return false;

    int64_t total = tailleFichier;
    AFlux->WriteCardinal(uint32_t(AEntete.size()));
    AFlux->WriteRaw(AEntete.constData(), int32_t(AEntete.size()));
    // The journal is already counted in n; a tail without a journal element needs one more entry.
    AFlux->WriteCardinal(uint32_t(n + (!commandes && queue > 0 ? 1 : 0)));
    const uint32_t tailleEmpreinte = ASquelette.FTailleEmpreinte;
    std::vector<int32_t> changes;
    for (int32_t i = 0; i < n; ++i) {
        const TElementSquelette& e = *ASquelette.GetElement(i);
        // Written after the loop as the tail. The journal being the last element, the entries
        // still keep the order of the skeleton.
        if (e.FGenre == GES_Commandes) continue;
        TypeStatutFluxElementSquelette statut;
        changes.clear();
        // An excluded section still gets an entry, without content, so that the following entries
        // keep the index of their element on the receiving side.
        if (e.FGenre == GES_NetDonnee && AExclus.contains(e.FNom)) {
            statut = SFES_FiltrerServeur;
            total -= e.FTaille;
        } else {
            const TypeEmpreinteElementSquelette& d = AEmpreintes[size_t(i)];
            // Another name or kind at the same index means that the two files no longer hold the
            // same sections in the same order, so no block can be paired.
            if (d.Nom != e.FNom || d.Genre != e.FGenre) return false;
            for (const TypeInfosDonneesBrute& b : e.FInfosDonneesBrute) {
                const size_t j = size_t(b.Ordre);
                // Blocks are compared at the same index, and the lengths are checked before memcmp
                // reads them. If a section grows from 3 blocks to 4, the fourth has no counterpart
                // and counts as changed.
                const bool inchange =
                    j < d.Empreintes.size() && d.Empreintes[j].size() >= qsizetype(tailleEmpreinte) &&
                    b.Empreinte.size() >= qsizetype(tailleEmpreinte) &&
                    std::memcmp(d.Empreintes[j].constData(), b.Empreinte.constData(), tailleEmpreinte) == 0;
                if (!inchange) changes.push_back(b.Ordre);
            }
            // For a section of 3 blocks, no change sends nothing, one or two changes send those
            // blocks, and three send the section whole, which saves an index and a size per block.
            if (changes.empty())
                statut = SFES_CompletClient;
            else if (changes.size() == e.FInfosDonneesBrute.size())
                statut = SFES_CompletServeur;
            else
                statut = SFES_PartielClient;
        }
        AFlux->WriteString(e.FNom);
        AFlux->WriteCardinal(statut);
        if (statut == SFES_PartielClient) {
            AFlux->WriteCardinal(uint32_t(e.FInfosDonneesBrute.size()));
            AFlux->WriteCardinal(uint32_t(changes.size()));
            // The indexes go out in ascending order, which the reader requires to fill the gaps
            // with its own blocks.
            for (const int32_t j : changes) {
                const TypeInfosDonneesBrute& b = e.FInfosDonneesBrute[size_t(j)];
                AFlux->WriteCardinal(uint32_t(j));
                AFlux->WriteCardinal(uint32_t(b.Taille));
                CopierOctets(source, e.FDebut + b.Debut, b.Taille, AFlux);
            }
        } else if (statut == SFES_CompletServeur) {
            AFlux->WriteCardinal(uint32_t(e.FTaille));
            CopierOctets(source, e.FDebut, e.FTaille, AFlux);
        }
    }
    if (queue > 0) {
        AFlux->WriteString(cNomCommandes);
        AFlux->WriteCardinal(SFES_CompletServeur);
        AFlux->WriteCardinal(uint32_t(tailleFichier - queue));
        CopierOctets(source, queue, tailleFichier - queue, AFlux);
    }
    // Size of the rebuilt image: the file's size less the excluded sections.
    AFlux->WriteCardinal(uint32_t(total));
    // A whole-file digest cannot check an image that leaves sections out.
    const bool avecEmpreinte = AExclus.isEmpty() && AAvecEmpreinte;
    AFlux->WriteBoolean(avecEmpreinte);
    if (avecEmpreinte) {
        TypeEmpreinteMD5 md5;
        // The digest covers the file's own bytes, so AEntete must then equal the file's header
        // exactly, not just in length. The whole file is loaded for this.
        const QByteArray fichier = LireOctetsA(source, 0, tailleFichier);
        EmpreinteMD5Octets(fichier, md5);
        AFlux->WriteRaw(md5.data(), int32_t(md5.size()));
    }
    return true;
}

void TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(const QByteArray& AFluxMinimal,
                                                              TBinaryFormatter* ASource, QByteArray& AImage,
                                                              const TSqueletteNetFichier& ASquelette) {
    // ASource and ASquelette must be the file and skeleton whose digest list was sent, unchanged
    // since: entries name blocks by index only. The image is built in file order by appending,
    // from the stream or from the local file. On an integrity error it comes back empty.
    AImage.clear();
    TMemoryStream memoire;
    memoire.Charger(AFluxMinimal);
    TBinaryFormatter m(TEncoding::UTF8(), true, &memoire, false);
    TStream* source = ASource->GetStream();
    // Any damage of the stream reads as a wrong image.
    try {
        const auto prendre = [&](int64_t ALongueur) {
            // Lengths come from the stream, so they are checked before Prendre gives a pointer to
            // that many bytes.
            if (ALongueur < 0 || ALongueur > memoire.Reste()) ErreurIntegrite();
            const char* p = memoire.Prendre(ALongueur);
            AImage.append(p, qsizetype(ALongueur));
        };
        const auto propre = [&](int64_t ADebut, int64_t ALongueur) {
            AImage.append(LireOctetsA(source, ADebut, ALongueur));
        };
        prendre(LireCardinalExige(&m));
        const uint32_t entrees = LireCardinalExige(&m);
        // An entry takes at least its name's length and its status.
        if (int64_t(entrees) * 8 > memoire.Reste()) ErreurIntegrite();
        for (uint32_t i = 0; i < entrees; ++i) {
            // The name is read only to move past it; the index alone ties an entry to an element.
            LireChaine(&m);
            const uint32_t statut = LireCardinalExige(&m);
            // Evaluated only by the statuses that need local data. If the local file has 3
            // elements and the stream a fourth entry for the tail, that entry is valid because its
            // bytes are all in the stream.
            const auto element = [&]() -> const TElementSquelette& {
                if (i >= uint32_t(ASquelette.GetNombreElements())) ErreurIntegrite();
                return *ASquelette.GetElement(int32_t(i));
            };
            switch (statut) {
                case SFES_CompletClient: {
                    const TElementSquelette& e = element();
                    propre(e.FDebut, e.FTaille);
                    break;
                }
                case SFES_PartielClient: {
                    const TElementSquelette& e = element();
                    const uint32_t blocs = LireCardinalExige(&m);
                    const uint32_t envoyes = LireCardinalExige(&m);
                    if (envoyes > blocs) ErreurIntegrite();
                    // Copies the local blocks ADe up to but not including AA. With 5 blocks of
                    // which 1 and 3 were sent, the image gets local 0, sent 1, local 2, sent 3,
                    // local 4.
                    const auto copierPropres = [&](uint32_t ADe, uint32_t AA) {
                        for (uint32_t j = ADe; j < AA; ++j) {
                            // The newer section may have more blocks than the local one; those
                            // extra blocks have to be sent, so needing one from here is an error.
                            if (j >= uint32_t(e.NombreEmpreintes())) ErreurIntegrite();
                            const TypeInfosDonneesBrute& b = e.FInfosDonneesBrute[j];
                            propre(e.FDebut + b.Debut, b.Taille);
                        }
                    };
                    uint32_t j = 0;
                    for (uint32_t k = 0; k < envoyes; ++k) {
                        const uint32_t b = LireCardinalExige(&m);
                        // Since j is one past the last block placed, this refuses a repeated or
                        // descending index as well as one beyond the section.
                        if (b < j || b >= blocs) ErreurIntegrite();
                        copierPropres(j, b);
                        prendre(LireCardinalExige(&m));
                        j = b + 1;
                    }
                    // Adds the unchanged blocks after the last one sent; copies nothing when the
                    // final block was itself sent.
                    copierPropres(j, blocs);
                    break;
                }
                case SFES_CompletServeur:
                    prendre(LireCardinalExige(&m));
                    break;
                case SFES_FiltrerServeur:
                    break;
                default:
                    // The length of an unknown entry's content cannot be known, so reading cannot
                    // go on to the next one.
                    ErreurIntegrite();
            }
        }
        const uint32_t total = LireCardinalExige(&m);
        // The second test covers what the cast hides: an image of 4294967396 bytes would be cut to
        // 100 and could equal a total of 100.
        if (uint32_t(AImage.size()) != total || AImage.size() > int64_t(UINT32_MAX)) ErreurIntegrite();
        bool avecEmpreinte = false;
        if (m.ReadBoolean(avecEmpreinte) < 0) ErreurIntegrite();
        // Without a digest, as when sections were left out, the size above is the only check of
        // the whole image.
        if (avecEmpreinte) {
            TypeEmpreinteMD5 attendue;
            if (m.ReadRaw(attendue.data(), int32_t(attendue.size())) != int32_t(attendue.size()))
                ErreurIntegrite();
            TypeEmpreinteMD5 md5;
            EmpreinteMD5Octets(AImage, md5);
            if (!EmpreintesMD5Egales(md5, attendue)) ErreurIntegrite();
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Any failure of the check is an integrity error, raised as such.
        AImage.clear();
        ErreurIntegrite();
    }
}

}  // namespace orv
