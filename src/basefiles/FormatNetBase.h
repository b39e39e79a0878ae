// The base file format: a 276-byte file header, the 44-byte base block, the parameter
// section, one data section per network datum, then the command sections appended as a
// journal of the changes made since the file was last written whole.
//
//   header   u16 signature, u8 layout version 1, u8 sub-version 1, TypeNetVersion (272)
//   block    i32 number of data sections, short ANSI string[38] base identifier, 1 zero
//   "PARAM"  i32 size, parameter content
//   "DATA"   datum name, class name, i32 size, the datum in its complete serialisation
//   "CMD"    i32 size, one command
//
// Strings are a 32-bit byte count then UTF-8; numbers are little-endian. Every size is
// written as 0 and patched once its content is written; every size read is checked
// against what remains of the stream before anything is read or allocated.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/ChaineCourte.h"
#include "load/LectureSections.h"
#include "network/frames/ChainesReseau.h"
#include "network/tables/NetFormatter.h"

namespace orv {

ORV_RESOURCESTRING(FormatNetBase_RS_ErreurEnteteFichier, u"LireEnteteFichier %s : Erreur chargement");
ORV_RESOURCESTRING(FormatNetBase_RS_NombreTables,
                   u"Nombre de tables lues inférieur au nombre de tables écrites");
ORV_RESOURCESTRING(FormatNetBase_RS_DonneeInconnue,
                   u"La netdonnee %s est écrite dans le fichier mais n'est plus connue (peut-être normal)");
ORV_RESOURCESTRING(FormatNetBase_RS_TailleDonnee, u"Différence de taille écrite et lue de la netdonnee %s");
ORV_RESOURCESTRING(FormatNetBase_RS_ErreurCommande, u"LireCommande %s : Erreur chargement");

class TNetBase;
class TSqueletteNetFichier;
struct IDecoupeurDonneesBrutes;

inline constexpr int32_t cTailleEnteteNetFichier = 276;
inline constexpr int32_t cTailleEnteteNetBase = 44;
inline constexpr int32_t cLongueurIdentifiantBase = 38;

// A version as the header holds it, as versions are compared here: three numbers, and
// the fourth when it is not 0.
TypeVersion VersionDepuisNetVersion(const TypeNetVersion& AVersion);

struct TypeEnteteNetFichier {
    uint16_t Signature = 0;
    uint8_t VersionFichier = 1;
    uint8_t SousVersionFichier = 1;
    TypeNetVersion VersionBase;

    QByteArray Octets() const;  // the 276 bytes
    // Requires: AOctets holds cTailleEnteteNetFichier bytes.
    static TypeEnteteNetFichier Depuis(const char* AOctets);
};

struct TypeEnteteNetBase {
    int32_t NombreNetDonnees = 0;
    TypeChaineCourteAnsi<cLongueurIdentifiantBase> IdentifiantBase;

    QByteArray Octets() const;  // the 44 bytes
    static TypeEnteteNetBase Depuis(const char* AOctets, int32_t ATaille);
};

// The sections of a base file over a stream. Bound to the base whose data it writes or
// reads (Lier) before any section; the position is the caller's.
class TNetDatabaseFormatter : public TNetFormatter {
    ORV_CLASSE(TNetDatabaseFormatter, TNetFormatter)
public:
    explicit TNetDatabaseFormatter(TBinaryFormatter* AFormatter);

    // Class values; this class itself is never a readable format.
    static uint16_t Signature() { return 0; }
    static uint8_t GenreProduit() { return 0; }
    static bool GereEnteteNetBase() { return true; }
    static bool AccepteFormat(uint16_t, const QString&, TBinaryFormatter*) { return false; }
    static int32_t GenreBaseFormat() { return GenreProduit(); }
    // The same values for an object of any format class.
    virtual uint16_t SignatureFormat() const { return Signature(); }
    virtual uint8_t GenreProduitFormat() const { return GenreProduit(); }

    // ANomFichier names the file in the messages. Parameter content is read and written
    // by the two functions when given (an empty section otherwise).
    void Lier(TNetBase* ABase, const QString& ANomFichier);
    std::function<void(IFormatter*)> EcrireParametres;
    std::function<void(IFormatter*)> LireParametres;

    // --- writing (raise EExceptionEcritureFichier on a failed write) ---
    // Header, base block declaring ANombreDonnees data sections, parameter section.
    using TNetFormatter::EcrireEnteteFichier;
    void EcrireEnteteFichier(int32_t ANombreDonnees);
    // A failing serialisation of the datum is answered in AResultat; the section is
    // still whole.
    void EcrireNetDonnee(TCustomNetDonnee* ADonnee, Ref<IResultat>& AResultat) override;
    // At the end of the stream.
    void EcrireCommande(const QByteArray& ACommande);

    // --- reading (raise EExceptionLectureStream) ---
    // Header, base block and parameter section; the base takes the identifier and the
    // version. Requires: the position at 0.
    void LireEnteteFichier(Ref<IResultat>& AResultat) override;
    bool NetDonneeSuivante() override;
    // ADonnee: the datum read, nil for a name the base no longer knows (then skipped and
    // reported in AResultat).
    void LireNetDonnee(TCustomNetDonnee*& ADonnee, Ref<IResultat>& AResultat) override;
    // Every data section from the position on, each read as LireNetDonnee reads it, then
    // handed to ASuite (datum, result) on the calling thread in file order: the loop of
    // NetDonneeSuivante and LireNetDonnee. With AClasseParallele (this formatter's class),
    // on a large base held in memory, sections whose data declare what their read touches
    // (load/DeclarationLecture.h) are read at the same time on a few threads, each over its own
    // view of the bytes and begun once its own bytes are there (those of a memory stream
    // still receiving them in the background may arrive meanwhile), while every datum's
    // ApresLecture stays here in file order. With AClasseParallele too, a section read in
    // file order over bytes still arriving is read over a view of its own bytes once they
    // are all there. The data, results and exceptions are those of the loop; no thread
    // outlives the call.
    using TypeSuiteNetDonnee = std::function<void(TCustomNetDonnee*, Ref<IResultat>&)>;
    void LireNetDonnees(TNetFormatterClass AClasseParallele, const TypeSuiteNetDonnee& ASuite);
    // Sections are read at the same time only when the file holds at least this many
    // bytes from the first data section on: known before the bytes arrive, so that the
    // reads begin with them; a base that large has large independent tables.
    static inline int64_t EpargneLectureParallele = 8 * 1024 * 1024;
    // Sections read on another thread since the program started.
    static int64_t SectionsLuesEnParallele() { return NombreSectionsLuesEnParallele(); }
    bool CommandeSuivante() override;
    // After CommandeSuivante. False when the section runs past the end of the stream:
    // the position is then at its start.
    bool LireCommande(QByteArray& ACommande);
    int32_t LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) override;

    // --- skeleton (SqueletteNetFichier.h) ---
    // The skeleton of the whole file, cut with ADecoupeur when given; the stream position
    // is kept. Raises EExceptionLectureStream on a damaged header or data section; a
    // partial last command section ends the skeleton before it.
    std::unique_ptr<TSqueletteNetFichier> ConstruireSquelette(IDecoupeurDonneesBrutes* ADecoupeur);
    // Copies the elements of those kinds (0: all; the two header kinds name the file header
    // and the base block) from this formatter's stream into ACible, leaving out the data
    // sections named in AExclus; the base block's count loses the sections left out. The
    // stream position is kept; a short copy raises EExceptionEcritureFichier.
    void EcrireElements(const TSqueletteNetFichier& ASquelette, TBinaryFormatter* ACible, uint8_t AGenres,
                        const QStringList& AExclus);

    const TypeEnteteNetFichier& Entete() const { return FEntete; }
    const TypeEnteteNetBase& EnteteBase() const { return FEnteteBase; }
    int32_t NombreDonneesLues() const { return FNombreDonneesLues; }

protected:
    // The format classes of this file change none of the byte transfers: values go
    // straight to a memory stream, as with the plain formatter.
    bool TransfertDirect() override;
    // The base bound by Lier; nil before.
    TNetBase* BaseLiee() const { return FBase; }

private:
    // A data section as its head tells it: the name read and the one the base knows it
    // by, its content's bounds, the base's datum of that name (nil: unknown).
    struct TypeSectionNetDonnee {
        QString NomLu;
        QString Nom;
        int64_t Debut = 0;
        int64_t Fin = 0;
        TCustomNetDonnee* Donnee = nullptr;
    };
    // After the marker; raises as LireNetDonnee does on a damaged head.
    TypeSectionNetDonnee LireEnteteSection();
    // The section's datum read by a formatter of FClasseVues over a view of the arriving
    // stream's bytes, once they are all there; the stream's position then where that read
    // stopped, also when it raised.
    void DeserialiserSurVue(const TypeSectionNetDonnee& ASection);
    // What a datum's read raised, as LireNetDonnee answers it: the section's result, or
    // the exception that stops the read.
    void TraiterEchecSection(std::exception_ptr AEchec, const TypeSectionNetDonnee& ASection,
                             Ref<IResultat>& AResultat);
    // The data section whose head is at the position, the position then at its content;
    // nothing, the position kept, at anything else or at a damaged head.
    std::optional<TypeSectionNetDonnee> ReconnaitreSection();
    // The sections from the position on, walked as their bytes arrive, each read side by
    // side once its own bytes are there; the position then at the first one left to the
    // loop (a damaged head, one whose bytes ended short, or what follows the sections).
    // Nothing read and the position kept for a base too small for it to pay.
    void LireSectionsEnParallele(TNetFormatterClass AClasse, const TypeSuiteNetDonnee& ASuite);
    class TSectionsParallele;
    int64_t DebuterTaille();
    void PatcherTaille(int64_t APositionTaille);
    bool SectionSuivante(const QString& AMarqueur);
    [[noreturn]] void ErreurLecture(const QString& AMessage);

    TNetBase* FBase = nullptr;  // not owned
    QString FNomFichier;
    TypeEnteteNetFichier FEntete;
    TypeEnteteNetBase FEnteteBase;
    int32_t FNombreDonneesLues = 0;
    // During LireNetDonnees over an arriving stream: the class whose formatters read each
    // section over a view of its bytes (DeserialiserSurVue); nil otherwise.
    TNetFormatterClass FClasseVues = nullptr;
};

// The current planning-base format.
class TSupFormatterOrvMonoFichier final : public TNetDatabaseFormatter {
    ORV_CLASSE(TSupFormatterOrvMonoFichier, TNetDatabaseFormatter)
public:
    using TNetDatabaseFormatter::TNetDatabaseFormatter;
    static uint16_t Signature() { return 0x0848; }
    static uint8_t GenreProduit() { return PKX_OV; }
    static bool AccepteFormat(uint16_t AFormat, const QString&, TBinaryFormatter*) {
        return AFormat == Signature();
    }
    static int32_t GenreBaseFormat() { return GenreProduit(); }
    uint16_t SignatureFormat() const override { return Signature(); }
    uint8_t GenreProduitFormat() const override { return GenreProduit(); }
};

// The users file's format. Its header must name the users base's product.
class TNetFormatterBaseUtilisateurs final : public TNetDatabaseFormatter {
    ORV_CLASSE(TNetFormatterBaseUtilisateurs, TNetDatabaseFormatter)
public:
    using TNetDatabaseFormatter::TNetDatabaseFormatter;
    static uint16_t Signature() { return 0x0155; }
    static uint8_t GenreProduit() { return PKX_BASEUTILISATEUR; }
    static bool AccepteFormat(uint16_t AFormat, const QString&, TBinaryFormatter*) {
        return AFormat == Signature();
    }
    static int32_t GenreBaseFormat() { return GenreProduit(); }
    uint16_t SignatureFormat() const override { return Signature(); }
    uint8_t GenreProduitFormat() const override { return GenreProduit(); }
    // Then raises EExceptionLectureStream "Fichier profils avec mauvais nom de produit"
    // when the header's product is not one the users base accepts.
    void LireEnteteFichier(Ref<IResultat>& AResultat) override;
};

// A list of one format, which is also the writing one.
class TListeNetFormatterClassMono : public TListeNetFormatterClass {
public:
    TListeNetFormatterClassMono(TNetFormatterClass AClasse, TypeVersion AVersionMax) {
        DeclarerClasse(AClasse);
        DeclarerClasseEcriture(AClasse);
        DeclarerVersionMax(std::move(AVersionMax));
    }
};

}  // namespace orv
