/*
 * Finds which listed formatter class can read a base file, and reads the file's version through
 * it. The choice rests on the first two bytes of the stream, the file name and each class's
 * AccepteFormat. Probing puts the stream position back, so a file that is already open can be
 * tested without losing its place. The outcome is a code: -3 for no file, -2 for a read that
 * raised, -1 for no binary formatter or no class, otherwise what the reader returned, a 1 being
 * then settled against FVersionMax.
 */
#include "network/tables/NetFormatter.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/types/FichierReseau.h"

namespace orv {

namespace {

// The base file's own formatter takes the class's encoding before the new one shares it.
TStream* FluxDuFichierNetFormatter(IFichierNetBaseComplet* AFichier, const TEncoding* AEncodage) {
    TFichierReseau* f = AFichier ? AFichier->GetFichierReseau() : nullptr;
    if (!f) return nullptr;
    f->Formatter()->SetEncoding(AEncodage);
    return f->Stream();
}

}  // namespace

// The helper is given the parameter and not FFichier, because the base class is built before the
// members. A nil file gives a nil stream.
TNetFormatter::TNetFormatter(IFichierNetBaseComplet* AFichier, const TEncoding* AEncodage)
    : TBinaryFormatter(AEncodage, true, FluxDuFichierNetFormatter(AFichier, AEncodage), false),
      FFichier(AFichier) {}

TNetFormatter::TNetFormatter(TBinaryFormatter* AFormatter)
    : TBinaryFormatter(AFormatter->GetEncoding(), AFormatter->GetRaiseOnError(), AFormatter->GetStream(),
                       false) {}

TNetFormatterClass TListeNetFormatterClass::ChercherClassePourFichier(IFichierNetBaseComplet* AFichier) {
    TFichierReseau* f = AFichier ? AFichier->GetFichierReseau() : nullptr;
    auto* fmt = f ? dynamic_cast<TBinaryFormatter*>(f->Formatter()) : nullptr;
    if (!fmt) return nullptr;
    return ChercherClasse(fmt, AFichier->GetNomFichier());
}

TNetFormatterClass TListeNetFormatterClass::ChercherClasse(TBinaryFormatter* AFormatter,
                                                           const QString& ANomFichier) {
    // Stays 0 when there is no stream, fewer than two bytes or a short read; the classes are still
    // asked and may accept it.
    uint16_t format = 0;
    TStream* flux = AFormatter->GetStream();
    if (flux && flux->Size() > 1) {
        const int64_t position = flux->Position();
        flux->SetPosition(0);
        uint8_t octets[2] = {};
        const bool lu = flux->Read(octets, 2) == 2;
        flux->SetPosition(position);
        // Low byte first, whatever the machine: the bytes 0x34 0x12 give 0x1234.
        if (lu) format = uint16_t(octets[0] | (octets[1] << 8));
    }
    // The first class that accepts wins, so the order of FClasses decides when several would.
    for (TNetFormatterClass c : FClasses)
        if (c->AccepteFormat(format, ANomFichier, AFormatter)) return c;
    return nullptr;
}

int32_t TListeNetFormatterClass::LireVersionFichier(const QString& ANomFichier, TNetFormatterClass& AClasse,
                                                    TypeVersion& AVersion, int32_t& AGenreBase) {
    AVersion = TypeVersion();
    AClasse = nullptr;
    if (!TFile::Exists(ANomFichier)) return -3;
    try {
        TFileStream flux(TPath::VersDisque(ANomFichier), GOF_LectureSeule);
        TBinaryFormatter fmt(TEncoding::UTF8(), true, &flux, false);
        return LireVersionFlux(&fmt, TPath::NomFichier(ANomFichier), AClasse, AVersion, AGenreBase);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the file, so it is not turned into -2.
        throw;
    } catch (const std::exception&) {
        // -2 tells the caller the version could not be read.
        return -2;
    }
}

int32_t TListeNetFormatterClass::LireVersionFlux(TBinaryFormatter* AFormatter, const QString& ANom,
                                                 TNetFormatterClass& AClasse, TypeVersion& AVersion,
                                                 int32_t& AGenreBase) {
    AClasse = ChercherClasse(AFormatter, ANom);
    if (!AClasse) return -1;
    TStream* flux = AFormatter->GetStream();
    const int64_t position = flux->Position();
    // Declared before the reader, so destroyed after it: the position is restored once the reader
    // is gone, and also when LireVersion raises.
    struct TRestaurerPosition {
        TStream* FFlux;
        int64_t FPosition;
        ~TRestaurerPosition() { FFlux->SetPosition(FPosition); }
    } restaurer{flux, position};
    Possede<TNetFormatter> lecteur = AClasse->Creer(AFormatter);
    return lecteur->LireVersion(AVersion, AGenreBase);
}

void TListeNetFormatterClass::ConvertirCode(int32_t AGenreBase, int32_t& ACode, uint8_t& AIdentifiantFormat,
                                            const TypeVersion& AVersion) {
    // Other codes pass unchanged and leave AIdentifiantFormat unwritten.
    if (ACode != 1) return;
    AIdentifiantFormat = uint8_t(AGenreBase);
    // A 1 survives only when the file is newer than FVersionMax: with a maximum of 2.5.1, a file
    // at 2.5.2 keeps 1 and one at 2.5.1 gets 0. An empty maximum sets no limit and gives 0.
    ACode = !FVersionMax.Numeros.isEmpty() && TypeVersion(AVersion, 3) > TypeVersion(FVersionMax, 3) ? 1 : 0;
}

void TListeNetFormatterClass::TesterFichier(const QString& AChemin, int32_t& ACode, uint32_t& AInfo,
                                            uint8_t& AIdentifiantFormat, TypeVersion& AVersion) {
    AInfo = 0;
    TNetFormatterClass classe = nullptr;
    int32_t genre = 0;
    ACode = LireVersionFichier(AChemin, classe, AVersion, genre);
    ConvertirCode(genre, ACode, AIdentifiantFormat, AVersion);
}

void TListeNetFormatterClass::TesterFichierOuvert(TFichierReseau* AFichier, int32_t& ACode, uint32_t& AInfo,
                                                  uint8_t& AIdentifiantFormat, TypeVersion& AVersion) {
    AInfo = 0;
    AVersion = TypeVersion();
    auto* fmt = AFichier ? dynamic_cast<TBinaryFormatter*>(AFichier->Formatter()) : nullptr;
    // Ends before ConvertirCode, so the caller's format identifier keeps its value.
    if (!fmt) {
        ACode = -1;
        return;
    }
    TNetFormatterClass classe = nullptr;
    int32_t genre = 0;
    try {
        ACode = LireVersionFlux(fmt, QString(), classe, AVersion, genre);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // -2 tells the caller the version could not be read.
        ACode = -2;
    }
    ConvertirCode(genre, ACode, AIdentifiantFormat, AVersion);
}

}  // namespace orv
