// The skeleton of a base file: its cutting into elements (the parameter section, one
// element per data section, all command sections as one) and of each element into
// fixed-size blocks with digests. A client that holds an older copy of the base sends the
// digests of its copy; the server answers with a minimal stream that carries only the
// blocks that differ, from which the client rebuilds the whole file image.
//
// Digest list (requester -> server), plain binary formatter, UTF-8:
//   u32 version 1, u32 digest length, u32 count, then per parameter or data element:
//   string name, u32 kind, u32 block count, block count x digest length raw bytes.
// Minimal stream (server -> requester):
//   u32 header length, header bytes, u32 entry count, entries, u32 expected total,
//   bool digest flag, [16-byte MD5]. An entry: string name, u32 status, then for a
//   partial one u32 block count, u32 K, K x (u32 block number, u32 length, bytes); for a
//   server-complete one u32 length and the bytes.
//
// Everything read from a requester or a server is bounded by what remains of its stream.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "basefiles/FormatNetBase.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/BinaryFormatter.h"

namespace orv {

ORV_RESOURCESTRING(SqueletteNetFichier_RS_Integrite, u"Problème d'intégrité du flux reconstitué");

enum TypeGenreElementSquelette : uint8_t {
    GES_EnteteNetFichier = 0,
    GES_EnteteNetBase = 1,
    GES_ParametresBase = 2,
    GES_NetDonnee = 3,
    GES_Commandes = 4,
};
// A set of kinds, one bit per ordinal; 0 means all kinds.
using TypeGenresElementSquelette = uint8_t;
constexpr TypeGenresElementSquelette GenreSquelette(TypeGenreElementSquelette AGenre) {
    return TypeGenresElementSquelette(1u << AGenre);
}

enum TypeStatutFluxElementSquelette : uint8_t {
    SFES_CompletClient = 0,   // the requester's copy is right; nothing sent
    SFES_PartielClient = 1,   // only the changed blocks are sent
    SFES_CompletServeur = 2,  // the whole element is sent
    SFES_FiltrerServeur = 3,  // left out at the requester's request
};

// One block of an element.
struct TypeInfosDonneesBrute {
    int32_t Ordre = 0;     // from 0
    QByteArray Empreinte;  // digest of the block
    int64_t Debut = 0;     // offset from the start of the element
    int64_t Taille = 0;    // in bytes
};

// What a requester says it holds for one element.
struct TypeEmpreinteElementSquelette {
    QString Nom;
    TypeGenreElementSquelette Genre = GES_ParametresBase;
    std::vector<QByteArray> Empreintes;  // one per block, in block order
};

// Cuts an element into blocks with digests.
struct IDecoupeurDonneesBrutes : virtual IInterface {
    ORV_INTERFACE_ID("{5E0B7C2A-91D4-4F63-A8E7-3C6D2B41F905}");
    virtual uint32_t TailleEmpreinte() = 0;
    virtual void Decouper(TypeGenreElementSquelette AGenre, QByteArrayView AOctets,
                          std::vector<TypeInfosDonneesBrute>& ABlocs) = 0;
};

// Blocks of a fixed size with their SHA-256; the last block may be shorter, an empty
// element has none.
class TDecoupeurDonneesBrutesStandard : public TObjetInterfacable, public virtual IDecoupeurDonneesBrutes {
    ORV_INTERFACES(TObjetInterfacable, IDecoupeurDonneesBrutes)
public:
    // Requires: ATailleBloc > 0.
    explicit TDecoupeurDonneesBrutesStandard(int64_t ATailleBloc);
    uint32_t TailleEmpreinte() override { return 32; }
    void Decouper(TypeGenreElementSquelette AGenre, QByteArrayView AOctets,
                  std::vector<TypeInfosDonneesBrute>& ABlocs) override;

private:
    int64_t FTailleBloc;
};

// The block size the server cuts its base file with.
inline constexpr int64_t cTailleBlocSquelette = 32768;

class TElementSquelette {
public:
    int64_t FDebut = 0;   // offset of the element in the file
    int64_t FTaille = 0;  // in bytes
    QString FNom;         // "PARAMETRES", the datum's name, or "COMMANDES"
    TypeGenreElementSquelette FGenre = GES_ParametresBase;
    std::vector<TypeInfosDonneesBrute> FInfosDonneesBrute;  // empty without a cutter

    int32_t NombreEmpreintes() const { return int32_t(FInfosDonneesBrute.size()); }
    int64_t Fin() const { return FDebut + FTaille; }
};

class TSqueletteNetFichier {
public:
    // The header as read; the base block in its layout's length (44, or 4 for layout 1.0).
    QByteArray FEnteteNetFichier;
    bool FGestionEnteteNetBase = false;
    QByteArray FEnteteNetBase;
    std::vector<std::unique_ptr<TElementSquelette>> FElementsSquelette;  // in file order
    uint32_t FTailleEmpreinte = 0;                                       // 0 without a cutter

    TypeEnteteNetFichier EnteteNetFichier() const {
        return TypeEnteteNetFichier::Depuis(FEnteteNetFichier.constData());
    }
    bool GestionEnteteNetBase() const { return FGestionEnteteNetBase; }
    uint32_t TailleEmpreinte() const { return FTailleEmpreinte; }

    // The number of elements of those kinds; 0 counts all.
    int32_t GetNombreElements(TypeGenresElementSquelette AGenres = 0) const;
    TElementSquelette* AjouterElement(std::unique_ptr<TElementSquelette> AElement);
    // Requires: 0 <= AIndex < GetNombreElements().
    TElementSquelette* GetElement(int32_t AIndex) const { return FElementsSquelette[size_t(AIndex)].get(); }
    // The "COMMANDES" element, or nil.
    TElementSquelette* ElementCommandes() const;
};

// Fills a skeleton while the base-file format walks the file's sections, in file order.
// Each Gerer... of a section moves the formatter's stream past the section's content.
class TConstructeurSquelette {
public:
    TConstructeurSquelette(TSqueletteNetFichier* ASquelette, IDecoupeurDonneesBrutes* ADecoupeur);

    void GererEnteteFichier(const QByteArray& AEnteteFichier, bool AGestionEnteteNetBase,
                            const QByteArray& AEnteteNetBase);
    // ADebut: where the "PARAM" string begins.
    void GererParametresBase(TBinaryFormatter* AFormatter, int64_t ADebut, int64_t ATailleEntete,
                             int64_t ATaille);
    // APositionEntete: where the datum's name string begins.
    void GererNetDonnee(TBinaryFormatter* AFormatter, const QString& ANomDonnee, int64_t APositionEntete,
                        int64_t ATailleEntete, int64_t ATailleNetDonnee);
    // APositionEntete: where the section's size field begins.
    void GererCommande(TBinaryFormatter* AFormatter, int64_t APositionEntete, int64_t ATailleEntete,
                       int64_t ATailleCommande);

    int64_t PositionSignature() const { return FPositionSignature; }
    void SetPositionSignature(int64_t APosition) { FPositionSignature = APosition; }

private:
    void Ajouter(TBinaryFormatter* AFormatter, TypeGenreElementSquelette AGenre, const QString& ANom,
                 int64_t ADebut, int64_t ATaille, bool ADecouper);
    static void Passer(TBinaryFormatter* AFormatter, int64_t ATaille);

    TSqueletteNetFichier* FSquelette;                  // not owned
    IDecoupeurDonneesBrutes* FDecoupeurDonneesBrutes;  // not owned; may be nil
    int64_t FPositionSignature = 0;                    // where the section now read began
    TElementSquelette* FElementCommandes = nullptr;    // owned by the skeleton
    QByteArray FTampon;                                // element bytes of a stream that is not in memory
};

class TUtilitairesSqueletteNetFichier {
public:
    // The digest list of a skeleton (requester side).
    static void SerialiserEmpreintes(const TSqueletteNetFichier& ASquelette, QByteArray& AOctets);
    // Empty on any other version or on any failure to read.
    static void DeserialiserEmpreintes(TBinaryFormatter* AFormatter, uint32_t& ATailleEmpreinte,
                                       std::vector<TypeEmpreinteElementSquelette>& AEmpreintes);
    static void DeserialiserEmpreintes(const QByteArray& AOctets, uint32_t& ATailleEmpreinte,
                                       std::vector<TypeEmpreinteElementSquelette>& AEmpreintes);
    // Writes into AFlux the minimal stream from the base file under ASource (its skeleton
    // ASquelette). False, with AFlux holding nothing usable, when the requester's digests
    // do not match the skeleton's elements; raises when the file cannot be read.
    // AAvecEmpreinte: the whole file's MD5 may follow (still only without exclusions).
    static bool FabriquerFluxMinimal(TBinaryFormatter* AFlux, TBinaryFormatter* ASource,
                                     const QByteArray& AEntete, const QStringList& AExclus,
                                     const std::vector<TypeEmpreinteElementSquelette>& AEmpreintes,
                                     const TSqueletteNetFichier& ASquelette, bool AAvecEmpreinte);
    // The whole file image from a minimal stream and the requester's own file (ASource,
    // its skeleton ASquelette, in the order of the digests it sent). Raises Exception
    // "Problème d'intégrité du flux reconstitué" when the stream is damaged or the image
    // differs from the server's in length or MD5.
    static void ReconstituerFluxComplet(const QByteArray& AFluxMinimal, TBinaryFormatter* ASource,
                                        QByteArray& AImage, const TSqueletteNetFichier& ASquelette);
};

}  // namespace orv
