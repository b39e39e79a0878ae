// The older planning-base formats this program still reads, and the list of readable
// formats of the planning base: the older multi-file format (recognised by its 24-byte
// header, never read past it: it is refused before its data), the current single-file
// format, and the format of major version 7 (Windows-1252 strings, two data names that
// changed since). Also the rule deciding whether a file of another version is opened.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "basefiles/FormatNetBase.h"
#include "foundation/runtime/ResourceString.h"
#include "netforms/DispositionsAnciennes.h"
#include "network/tables/NetFormatter.h"
#include "platform/CodePage.h"

namespace orv {

ORV_RESOURCESTRING(FormatsAnciensOV_RS_RelectureImpossible,
                   u"%0:s ne permet pas de relire les bases enregistrées avec la version %1:s. Vous devez "
                   u"d'abord télécharger %2:s puis ouvrir et enregistrer votre base. ");
ORV_RESOURCESTRING(FormatsAnciensOV_RS_ConversionAdministrateur,
                   u"Après une mise à jour, seul un administrateur en modification peut convertir une base.");

inline constexpr int32_t cTailleEnteteMultiFichier = 24;

// The multi-file header as data: "VERSION1", "VERSION2", "VERSION3" at 0, 2 and 4,
// "VERSION4" at 22 (u16 each).
const TDispositionForme& DispositionEnteteMultiFichier();

// The multi-file format: u16 words, those at 0, 2 and 4 the first three version
// numbers, the one at 22 the fourth. No data and no command sections.
class TSupFormatterSMPMultiFichier final : public TNetFormatter {
    ORV_CLASSE(TSupFormatterSMPMultiFichier, TNetFormatter)
public:
    explicit TSupFormatterSMPMultiFichier(TBinaryFormatter* AFormatter) : TNetFormatter(AFormatter) {}

    static const TEncoding* Encodage() { return TEncoding::ANSI(); }
    static int32_t GenreBaseFormat() { return PKX_OV; }
    // Whatever the first word: the header's words must be at most 7, at most 1, below
    // 100 and (at 22) below 100. The position is kept; a failure refuses.
    static bool ReconnaitFichier(TStream* AFlux);
    static bool AccepteFormat(uint16_t, const QString&, TBinaryFormatter* AFormatter) {
        return AFormatter && ReconnaitFichier(AFormatter->GetStream());
    }

    // word0.word2.word4.0; from 3.1.1 on the fourth number is the word at 22.
    int32_t LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) override;
    // The whole stream goes to the parameter reader, when one is given.
    void LireEnteteFichier(Ref<IResultat>& AResultat) override;
    std::function<void(IFormatter*)> LireParametres;
};

// The format of major version 7.
class TNetDataBaseFormatterOV7 final : public TNetDatabaseFormatter {
    ORV_CLASSE(TNetDataBaseFormatterOV7, TNetDatabaseFormatter)
public:
    using TNetDatabaseFormatter::TNetDatabaseFormatter;
    static uint16_t Signature() { return 0x0D0E; }
    static uint8_t GenreProduit() { return PKX_OV; }
    static const TEncoding* Encodage() { return TEncoding::ANSI(); }
    static bool AccepteFormat(uint16_t AFormat, const QString&, TBinaryFormatter*) {
        return AFormat == Signature();
    }
    static int32_t GenreBaseFormat() { return GenreProduit(); }
    uint16_t SignatureFormat() const override { return Signature(); }
    uint8_t GenreProduitFormat() const override { return GenreProduit(); }

    // Below 8.0.0, "COURRIERENVOYE" is "LETTREENVOYEE" and "SMS" "SMSENVOYE" (any case).
    QString TraduireNomNetDonnee(const QString& ANom, const TypeVersion& AVersion) override;
};

// Reads the three formats, in that order; writes the single-file one.
class TListeNetFormatterClassOV : public TListeNetFormatterClass {
public:
    // AVersionMax: the newest version read (empty: no file is too new).
    explicit TListeNetFormatterClassOV(TypeVersion AVersionMax = {});
    // As the list's, also keeping the class that recognised the file.
    void TesterFichier(const QString& AChemin, int32_t& ACode, uint32_t& AInfo, uint8_t& AIdentifiantFormat,
                       TypeVersion& AVersion) override;
    void TesterFichierOuvert(TFichierReseau* AFichier, int32_t& ACode, uint32_t& AInfo,
                             uint8_t& AIdentifiantFormat, TypeVersion& AVersion) override;
    // The class of the file last tested; nil when none recognised it.
    TNetFormatterClass ClasseTestee() const { return FClasseTestee; }

private:
    TNetFormatterClass FClasseTestee = nullptr;
};

// What decides whether a file may be opened by this program.
struct TypeDemandeLectureVersion {
    TNetFormatterClass Classe = nullptr;  // the class that recognised the file
    TypeVersion VersionFichier;
    TypeVersion VersionProgramme;
    QString NomProgramme;
    bool AdministrateurEnModification = false;  // the connected user
};

// 1 when the file is read (possibly converted), -1 with the refusal in AErreur: the
// multi-file format always; a file older than the program (three numbers) unless the
// connected user is an administrator in modification.
int32_t VerifierVersionLisibleOV(const TypeDemandeLectureVersion& ADemande, Ref<IErreur>& AErreur);

struct TypeAppelant;
// The caller is an administrator connected in modification.
bool AdministrateurEnModification(const TypeAppelant& AAppelant);

}  // namespace orv
