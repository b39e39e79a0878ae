/*
 * Recognises planning bases written in older formats, works out their version and decides whether
 * the running program may open them. The list class declares the readable formats and the one used
 * for writing, and after each file test it keeps in FClasseTestee the format class that matched.
 * VerifierVersionLisibleOV then turns a format class, two versions and the caller's rights into 1
 * or into -1 with a message. The multi-file probes read the header from offset 0 and put the
 * stream position back when they return.
 */
#include "basefiles/FormatsAnciensOV.h"

#include "foundation/runtime/Format.h"
#include "foundation/types/FichierReseau.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/users/DroitsUtilisateurs.h"

namespace orv {

namespace {

struct TMotsMultiFichier {
    uint16_t Version[4];  // the four version words of the header
};

// The header's words; false when the stream holds fewer than 24 bytes from 0.
bool LireMotsMultiFichier(TStream* AFlux, TMotsMultiFichier& AMots) {
    // Leaves the position after the header, or at 0 when the stream is too short, so callers save
    // and restore it themselves.
    QByteArray o(cTailleEnteteMultiFichier, '\0');
    AFlux->SetPosition(0);
    if (AFlux->Reste() < cTailleEnteteMultiFichier ||
        AFlux->Read(o.data(), cTailleEnteteMultiFichier) != cTailleEnteteMultiFichier)
        return false;
    const QVariantMap v = DecoderDisposition(DispositionEnteteMultiFichier(), o);
    // The keys built here, VERSION1 to VERSION4, must match the field names of
    // DispositionEnteteMultiFichier: a missing key would silently read as 0.
    for (int i = 0; i < 4; ++i)
        AMots.Version[i] = uint16_t(v.value(u"VERSION"_qs + QString::number(i + 1)).toUInt());
    return true;
}

QString VersionDeuxNombres(const TypeVersion& AVersion) {
    return TypeVersion(AVersion, 2).EnChaine();
}

}  // namespace

// ---------------------------------------------------------------------------
// TSupFormatterSMPMultiFichier

const TDispositionForme& DispositionEnteteMultiFichier() {
    using G = TypeChampDisposition;
    // The fourth word stands apart from the other three: at offset 22 its two bytes end exactly at
    // the 24-byte header size.
    static const TDispositionForme forme{u"EnteteMultiFichier",
                                         cTailleEnteteMultiFichier,
                                         {{u"VERSION1", G::cdMot, 0},
                                          {u"VERSION2", G::cdMot, 2},
                                          {u"VERSION3", G::cdMot, 4},
                                          {u"VERSION4", G::cdMot, 22}}};
    return forme;
}

bool TSupFormatterSMPMultiFichier::ReconnaitFichier(TStream* AFlux) {
    if (!AFlux) return false;
    bool reconnu = false;
    const int64_t position = AFlux->Position();
    try {
        TMotsMultiFichier mots;
        // No signature is tested, only plausible version words: 3, 1, 2, 15 is accepted, while a
        // file starting with the signature 0x0848 (2120) fails the first bound of 7.
        reconnu = LireMotsMultiFichier(AFlux, mots) && mots.Version[0] <= 7 && mots.Version[1] <= 1 &&
                  mots.Version[2] < 100 && mots.Version[3] < 100;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A probe: bytes that cannot be read are not this old format.
        reconnu = false;
    }
    AFlux->SetPosition(position);
    return reconnu;
}

// Returns 1 with the version, or -1 with a default version; AGenreBase is set in both cases.
int32_t TSupFormatterSMPMultiFichier::LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) {
    AGenreBase = PKX_OV;
    TStream* flux = GetStream();
    const int64_t position = flux->Position();
    int32_t code = -1;
    try {
        TMotsMultiFichier mots;
        if (LireMotsMultiFichier(flux, mots)) {
            const uint16_t* v = mots.Version;
            AVersion = TypeVersion({uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), 0});
            if (AVersion >= TypeVersion{3, 1, 1}) AVersion.Numeros[3] = char(uint8_t(v[3]));
            code = 1;
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A probe of the version: -1 tells the caller the stream is not of this format.
        code = -1;
    }
    if (code < 0) AVersion = TypeVersion();
    flux->SetPosition(position);
    return code;
}

// Decodes no header field itself: LireParametres, when set, receives the stream at offset 0 and so
// meets the header bytes first.
void TSupFormatterSMPMultiFichier::LireEnteteFichier(Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    GetStream()->SetPosition(0);
    if (LireParametres) LireParametres(this);
}

// ---------------------------------------------------------------------------
// TNetDataBaseFormatterOV7

QString TNetDataBaseFormatterOV7::TraduireNomNetDonnee(const QString& ANom, const TypeVersion& AVersion) {
    // Renaming applies below 8.0.0 only and ignores case: "sms" from a 7.x file becomes SMSENVOYE,
    // while the same name from 8.0.0 comes back unchanged.
    if (!(AVersion < TypeVersion{8, 0, 0})) return ANom;
    if (ANom.compare(u"COURRIERENVOYE", Qt::CaseInsensitive) == 0) return u"LETTREENVOYEE"_qs;
    if (ANom.compare(u"SMS", Qt::CaseInsensitive) == 0) return u"SMSENVOYE"_qs;
    return ANom;
}

// ---------------------------------------------------------------------------

TListeNetFormatterClassOV::TListeNetFormatterClassOV(TypeVersion AVersionMax) {
    // Three formats can be read but a single one is written, so a base read in either of the
    // others is saved as TSupFormatterOrvMonoFichier.
    DeclarerClasse(ClasseNetFormatter<TSupFormatterSMPMultiFichier>());
    DeclarerClasse(ClasseNetFormatter<TSupFormatterOrvMonoFichier>());
    DeclarerClasse(ClasseNetFormatter<TNetDataBaseFormatterOV7>());
    DeclarerClasseEcriture(ClasseNetFormatter<TSupFormatterOrvMonoFichier>());
    DeclarerVersionMax(std::move(AVersionMax));
}

void TListeNetFormatterClassOV::TesterFichier(const QString& AChemin, int32_t& ACode, uint32_t& AInfo,
                                              uint8_t& AIdentifiantFormat, TypeVersion& AVersion) {
    TListeNetFormatterClass::TesterFichier(AChemin, ACode, AInfo, AIdentifiantFormat, AVersion);
    FClasseTestee = nullptr;
    // The version is read a second time just to learn the class; these locals are dropped so the
    // caller's outputs stay those of the inherited test.
    TypeVersion version;
    int32_t genre = 0;
    if (LireVersionFichier(AChemin, FClasseTestee, version, genre) != 1) FClasseTestee = nullptr;
}

void TListeNetFormatterClassOV::TesterFichierOuvert(TFichierReseau* AFichier, int32_t& ACode, uint32_t& AInfo,
                                                    uint8_t& AIdentifiantFormat, TypeVersion& AVersion) {
    TListeNetFormatterClass::TesterFichierOuvert(AFichier, ACode, AInfo, AIdentifiantFormat, AVersion);
    // Cleared before the early return below, so that a class found by a previous test can't
    // survive a file without a binary formatter.
    FClasseTestee = nullptr;
    auto* fmt = AFichier ? dynamic_cast<TBinaryFormatter*>(AFichier->Formatter()) : nullptr;
    if (!fmt) return;
    TypeVersion version;
    int32_t genre = 0;
    try {
        if (LireVersionFlux(fmt, QString(), FClasseTestee, version, genre) != 1) FClasseTestee = nullptr;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A probe: a stream whose version cannot be read has no class to test.
        FClasseTestee = nullptr;
    }
}

// The multi-file format is refused first, whatever the caller's rights; the version comparison
// concerns the other formats only.
int32_t VerifierVersionLisibleOV(const TypeDemandeLectureVersion& ADemande, Ref<IErreur>& AErreur) {
    AErreur = nullptr;
    if (ADemande.Classe == ClasseNetFormatter<TSupFormatterSMPMultiFichier>()) {
        const TypeVersion programme(ADemande.VersionProgramme, 2);
        // The message also cites a program version with the major number lowered by 3: program 8.1
        // gives "5.1" after the program name.
        const QString ancien = QStringLiteral("%1 %2.%3")
                                   .arg(ADemande.NomProgramme)
                                   .arg(int(programme.VersionMajeure()) - 3)
                                   .arg(int(uint8_t(programme.Numeros[1])));
        AErreur = NouvelleErreur(Format(LoadResString(FormatsAnciensOV_RS_RelectureImpossible),
                                        {ADemande.NomProgramme + u' ' + VersionDeuxNombres(programme),
                                         VersionDeuxNombres(ADemande.VersionFichier), ancien}));
        return -1;
    }
    if (TypeVersion(ADemande.VersionFichier, 3) < TypeVersion(ADemande.VersionProgramme, 3) &&
        !ADemande.AdministrateurEnModification) {
        AErreur = NouvelleErreur(LoadResString(FormatsAnciensOV_RS_ConversionAdministrateur));
        return -1;
    }
    return 1;
}

// Both conditions are needed: an administrator whose Statut is not AutoriseModif gets false.
bool AdministrateurEnModification(const TypeAppelant& AAppelant) {
    return AAppelant.Statut == AutoriseModif && AutorisationAppelant(AAppelant) == GA_Admin;
}

}  // namespace orv
