// The network file: a file (or a stream) with a formatter on it, the way base files
// and their companion files are read and written. A file is opened with the sharing of
// its opening mode, which is what coordinates with other processes, and keeps it until
// the network file is freed. Replacing a file keeps the former one aside until the new
// one is open, and puts it back when the opening fails, so nothing is lost.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Formatter.h"

namespace orv {

ORV_RESOURCESTRING(FichierReseau_RS_CreationImpossible, u"Impossible de créer le fichier %s");
ORV_RESOURCESTRING(
    FichierReseau_RS_ViolationPartage,
    u"Le processus ne peut pas accéder au fichier car ce fichier est utilisé par un autre processus.");

enum TypeModeOuvertureFichier : uint8_t {
    GOF_Aucun,                     // read; others may read
    GOF_LectureSeule,              // read; others may read and write
    GOF_LectureEcriture,           // read and write; others may read
    GOF_LectureEcritureExclusive,  // read and write; others nothing
    GOF_LectureSeuleExclusive      // read; others may read
};
using TModeOuvertureFichierDynArray = TDynArray<TypeModeOuvertureFichier>;

// A stream over an open file.
class TFileStream : public TStream {
public:
    // Opens an existing file with the access and sharing of the mode. Raises
    // EFOpenError with the reason (another holder's sharing, rights...).
    TFileStream(const QString& ANomFichier, TypeModeOuvertureFichier AMode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* tampon, int64_t n) override;
    int64_t Write(const void* tampon, int64_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origine) override;
    int64_t Size() override;
    void SetSize(int64_t taille) override;

    int Handle() const { return FHandle; }
    const QString& FileName() const { return FNomFichier; }

private:
    QString FNomFichier;
    int FHandle = -1;
};

// Class reference of formatters: builds a formatter of its class over a stream.
class TClasseFormatter {
public:
    virtual ~TClasseFormatter() = default;
    virtual const TClasse& Classe() const = 0;
    // A formatter owning nothing but what it is told to own; with a container, its
    // count lives there.
    virtual TCustomFormatter* Creer(const TEncoding* AEncoding, bool ARaiseOnError, TStream* AStream,
                                    bool AOwnsStream, IInterface* AConteneur) const = 0;
};
using TCustomFormatterClass = const TClasseFormatter*;

template <class F>
class TClasseFormatterDe final : public TClasseFormatter {
public:
    const TClasse& Classe() const override { return F::ClassType(); }
    TCustomFormatter* Creer(const TEncoding* AEncoding, bool ARaiseOnError, TStream* AStream,
                            bool AOwnsStream, IInterface* AConteneur) const override {
        return ::orv::Creer<F>(AEncoding, ARaiseOnError, AStream, AOwnsStream, AConteneur);
    }
};

template <class F>
TCustomFormatterClass ClasseFormatter() {
    static const TClasseFormatterDe<F> c;
    return &c;
}

// Offers IFormatter (and IBinaryFormatter when its formatter does): every operation is
// its formatter's, and references to them count the network file. Not self-freeing:
// its owner frees it (Possede<TFichierReseau>).
class TFichierReseau : public TObjetInterfacable {
public:
    // On a stream; the formatter is UTF-8 and raises on errors. The stream is freed
    // with the network file when AOwnsStream.
    TFichierReseau(TStream* AStream, TCustomFormatterClass AClasseFormatter, bool AOwnsStream);
    // On a file. A missing file is created when ACreerSiAbsent, otherwise EFCreateError
    // "Impossible de créer le fichier %s" with the full path. ARemplacer empties an
    // existing file, keeping the former one aside until the new one is open. With
    // AReessayer, an opening that fails (the file held by another process) is tried
    // again NombreMaxEssais times, DelaiEntreEssaisMs apart, before the error goes out.
    // On failure a replaced file is back under its name.
    TFichierReseau(const QString& ANomFichier, TypeModeOuvertureFichier AMode,
                   TCustomFormatterClass AClasseFormatter, bool ACreerSiAbsent, bool ARemplacer,
                   bool AReessayer);
    // Opens as above (with the source's formatter class when none is given), then
    // copies the whole content of the source's stream into the new file.
    TFichierReseau(TFichierReseau& ASource, const QString& ANomFichier, TypeModeOuvertureFichier AMode,
                   bool ACreerSiAbsent, bool ARemplacer, bool AReessayer,
                   TCustomFormatterClass AClasseFormatter = nullptr);
    ~TFichierReseau() override;

    // The stream is a file whose handle still answers the system.
    bool EstFichierAccessible();

    TCustomFormatter* Formatter() const { return FFormatter.get(); }
    TStream* Stream() const { return FFormatter->GetStream(); }
    TCustomFormatterClass ClasseDuFormatter() const { return FClasseFormatter; }

    // Retries of an opening with AReessayer.
    static inline int NombreMaxEssais = 50;
    static inline int DelaiEntreEssaisMs = 100;

protected:
    bool ChercherInterface(const TGUID& iid, void** obj) override;

private:
    void Ouvrir(const QString& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                bool ARemplacer, bool AReessayer);
    void CreerFormatter(TStream* AStream, bool AOwnsStream);

    std::unique_ptr<TStream> FStreamPossede;  // freed after the formatter that works on it
    Possede<TCustomFormatter> FFormatter;
    TCustomFormatterClass FClasseFormatter;
};

}  // namespace orv
