/*
 * Writes and reads the parameter section of a base file: a header with the version, a first group
 * of blocks closed by a control value, a second group, and a sized end mark. EcrireParametresBase
 * produces the current layout only, while LireParametresBase also follows older ones, branching on
 * the version in the header, and can convert the time grid on the way. The two functions named for
 * the file wrap them for a general TNetBase and hold the reading option during a read. The rest
 * completes or sets the grid after loading or at creation, and offers helpers for file names and
 * copies.
 */
#include "basefiles/ParametresNetBaseOV.h"

#include "foundation/types/Resultat.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetBaseOV.h"
#include "persistance/NetParametresBase.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// The blocks' ranks in TNetBaseOV::Bloc.
enum RangBlocOV : int {
    // These values index Bloc and must follow its order. The order in the file is a different one,
    // set by the lists in the writing and reading functions.
    rbConfiguration = 0,
    rbEtablissement = 1,
    rbIndispo = 2,
    rbTraduction = 3,
    rbProprietes = 4,
    rbStatut = 5,
    rbTaches = 6,
    rbTemps = 7,
    rbLibelleHeure = 8,
    rbDemiPension = 9,
    rbSite = 10,
};

// The literal is split because a hexadecimal escape takes all the hex digits that follow: joined,
// the F would become part of the escape.
const QByteArray cFinParametres = QByteArrayLiteral(
    "\x03"
    "FIN");

// Turns a negative result into an exception, so a failed write stops the section instead of
// leaving a gap in it.
void VerifierEcriture(int32_t AResultat) {
    if (AResultat < 0) throw EExceptionEcritureFichier(QStringLiteral("PARAM"));
}

[[noreturn]] void Abandonner(TypeCauseAbandonLecture ACause) {
    throw EExceptionAbandonLecture(ACause, Ref<IResultat>());
}

// A missing block is skipped without a trace in the stream. The reader must lack the same block,
// or everything after it is read out of place.
void EcrireBloc(IFormatter* AFormatter, TNetBaseOV* ABase, int ARang) {
    if (TNetParametresBaseOV* bloc = ABase->Bloc(ARang)) bloc->Ecrire(AFormatter);
}

void LireBloc(IFormatter* AFormatter, TNetBaseOV* ABase, int ARang) {
    if (TNetParametresBaseOV* bloc = ABase->Bloc(ARang)) bloc->Lire(AFormatter);
}

// The remaining length is tested first, so a truncated file raises instead of passing for a 0.
uint32_t LireCardinalParametres(IFormatter* AFormatter) {
    uint32_t v = 0;
    if (AFormatter->GetStream()->Reste() < 4 || AFormatter->ReadCardinal(v) < 0)
        throw EExceptionLectureStream(QStringLiteral("PARAM"));
    return v;
}

// A size larger than what is left raises, rather than moving the position past the end.
void SauterParametres(IFormatter* AFormatter, int64_t ATaille) {
    TStream* flux = AFormatter->GetStream();
    if (flux->Reste() < ATaille) throw EExceptionLectureStream(QStringLiteral("PARAM"));
    flux->Seek(ATaille, TSeekOrigin::soCurrent);
}

// The target grid's places and hours per day, and its working days when it names some, on
// the time block; false without a target.
bool AppliquerGrilleCible(TBaseXiOV* ABase, TParametresTemps& ATemps) {
    const auto* cible = ABase->Objet<TCibleConversionGrilleHoraire>();
    // A count of zero or less is treated as no target at all, and the time block is left
    // untouched.
    if (!cible || cible->PlacesParJour <= 0 || cible->HeuresParJour <= 0) return false;
    ATemps.SetHeuresParJour(cible->HeuresParJour);
    ATemps.SetPlacesParJour(cible->PlacesParJour);
    if (TJoursOuvres* jours = ATemps.JoursOuvres(); jours && cible->JoursOuvres != 0)
        jours->SetValeur(cible->JoursOuvres);
    return true;
}

// The grid read becomes the old grid; the time and half-board blocks move to the target.
void ConvertirGrilleLue(TBaseXiOV* ABase, TParametresTemps& ATemps) {
    // The old grid and the old number of places must be taken before AppliquerGrilleCible
    // overwrites them in the same object.
    AncienneGrilleHoraire() = TGrilleHoraire::DepuisParametres(ATemps);
    const int32_t ancien = ATemps.PlacesParJour();
    if (!AppliquerGrilleCible(ABase, ATemps)) return;
    // Needs the new and the old places per day, hence the copy kept in ancien.
    if (auto* demiPension = ABase->Objet<TParametresDemiPension>())
        demiPension->ConvertirPlaces(ATemps.PlacesParJour(), ancien);
}

// The version of a 24-byte header: the low byte of each of the first four words.
TypeVersion VersionEntete(const uint8_t* AOctets) {
    TypeVersion v({AOctets[0], AOctets[2], AOctets[4], AOctets[6]});
    if (AOctets[6] == 0) v.Numeros.chop(1);
    return v;
}

}  // namespace

void EcrireParametresBase(IFormatter* AFormatter, TNetBaseOV* ABase) {
    // The blocks are always written in the current layout: a base that carries no
    // version yet is labelled with it, or a reader would take it for the oldest layout.
    const TypeVersion memoire(
        ABase->GetVersionBase().Numeros.isEmpty() ? cVersionParametresBase : ABase->GetVersionBase(), 4);
    const TypeVersion ecriture = ABase->GetVersionEcriture();
    if (!ecriture.Numeros.isEmpty()) ABase->SetVersion(ecriture, false);

    uint8_t entete[cTailleEnteteParametresBase] = {};
    // Each number fills the low byte of a two-byte word and the high byte stays zero, as
    // VersionEntete expects. Only values up to 255 fit.
    for (int i = 0; i < 4; ++i) entete[2 * i] = uint8_t(memoire.Numeros[i]);
    VerifierEcriture(AFormatter->WriteBuffer(entete, cTailleEnteteParametresBase));

    // This order is the file format. The time and half-board blocks come first because the reader
    // converts the grid as soon as it has both. The establishment block is no longer written; the
    // reader takes it only from versions before 10.0.1.
    for (int rang : {rbTemps, rbDemiPension, rbLibelleHeure, rbSite, rbStatut, rbConfiguration, rbTaches})
        EcrireBloc(AFormatter, ABase, rang);
    // A block that reads more or fewer bytes than were written is caught here, since the reader
    // then finds another value in this place.
    VerifierEcriture(AFormatter->WriteCardinal(cCanaryParametresBase));
    for (int rang : {rbTraduction, rbIndispo, rbProprietes}) EcrireBloc(AFormatter, ABase, rang);

    // The length goes first, so a reader can skip the mark without knowing its content.
    VerifierEcriture(AFormatter->WriteInteger(int32_t(cFinParametres.size())));
    VerifierEcriture(AFormatter->WriteBuffer(cFinParametres.constData(), int32_t(cFinParametres.size())));
}

void LireParametresBase(IFormatter* AFormatter, TNetBaseOV* ABase) {
    TStream* flux = AFormatter->GetStream();
    if (flux->Reste() <= 0) Abandonner(TypeCauseAbandonLecture::ErreurInconnue);
    // Cleared first, as an earlier reading may have left it on; it is set again below only for an
    // older version.
    ABase->DesactiverOption(onb_Conversion);

    uint8_t entete[cTailleEnteteParametresBase];
    // A header cut short is abandoned silently, unlike the empty stream above, which has its own
    // cause.
    if (flux->Reste() < cTailleEnteteParametresBase ||
        flux->Read(entete, cTailleEnteteParametresBase) != cTailleEnteteParametresBase)
        Abandonner(TypeCauseAbandonLecture::ResterSilencieux);
    if (entete[0] == 1 && entete[1] == 0) Abandonner(TypeCauseAbandonLecture::VersionTropAncienne);
    // Compared on three numbers, so a fourth one never decides whether the file is too recent or
    // needs conversion.
    const TypeVersion version(VersionEntete(entete), 3);
    if (version > cVersionParametresBase) Abandonner(TypeCauseAbandonLecture::VersionUlterieure);
    if (version < cVersionParametresBase) ABase->ActiverOption(onb_Conversion);

    const auto avant = [&](std::initializer_list<uint8_t> AVersion) {
        return version < TypeVersion(AVersion);
    };

    TParametresTemps* temps = ABase->BaseXiOV() ? ABase->BaseXiOV()->Objet<TParametresTemps>() : nullptr;
    if (avant({8, 0, 0})) {
        // Both values are read even when there is no time block to receive them, because the
        // stream must move past them.
        const uint32_t placesParJour = LireCardinalParametres(AFormatter);
        const uint32_t heuresParJour = LireCardinalParametres(AFormatter);
        if (temps) {
            temps->SetPlacesParJour(int32_t(placesParJour));
            temps->SetHeuresParJour(int32_t(heuresParJour));
        }
    }
    LireBloc(AFormatter, ABase, rbTemps);
    LireBloc(AFormatter, ABase, rbDemiPension);
    // Done once both blocks are read, since the conversion changes both. A non-null temps also
    // guarantees that BaseXiOV is there.
    if (temps && (ABase->GetOptions() & cOptionNetBaseConversionGrille))
        ConvertirGrilleLue(ABase->BaseXiOV(), *temps);
    for (int rang : {rbLibelleHeure, rbSite, rbStatut, rbConfiguration, rbTaches})
        LireBloc(AFormatter, ABase, rang);
    if (LireCardinalParametres(AFormatter) != cCanaryParametresBase)
        throw EExceptionLectureStream(QStringLiteral("PARAM"));
    // Older files carry a block here that is skipped unread; the second control value confirms
    // that the skip ended in the right place.
    if (avant({9, 0, 0})) {
        SauterParametres(AFormatter, cTailleBlocObsoleteParametres);
        if (LireCardinalParametres(AFormatter) != cCanaryParametresBase)
            throw EExceptionLectureStream(QStringLiteral("PARAM"));
    }
    // What follows depends on the version: before 9.0.0 the establishment block alone; from 9.0.0
    // translation as well; in 10.0.0 also the two blocks read last; from 10.0.1 those three
    // without establishment, as EcrireParametresBase writes them.
    if (avant({10, 0, 1})) LireBloc(AFormatter, ABase, rbEtablissement);
    if (!avant({9, 0, 0})) LireBloc(AFormatter, ABase, rbTraduction);
    if (!avant({10, 0, 0})) {
        LireBloc(AFormatter, ABase, rbIndispo);
        LireBloc(AFormatter, ABase, rbProprietes);
    }
    // The end is a sized buffer whose content is not checked.
    SauterParametres(AFormatter, LireCardinalParametres(AFormatter));
}

// A base of another class is passed over in silence, here and in the reading counterpart.
void EcrireParametresFichierOV(IFormatter* AFormatter, TNetBase* ABase) {
    if (auto* base = dynamic_cast<TNetBaseOV*>(ABase)) EcrireParametresBase(AFormatter, base);
}

void LireParametresFichierOV(IFormatter* AFormatter, TNetBase* ABase) {
    auto* base = dynamic_cast<TNetBaseOV*>(ABase);
    if (!base) return;
    // Only the call that switched the option on switches it off, so a caller that had already set
    // it finds it unchanged.
    const bool activee = !base->Option(onb_Lecture);
    if (activee) base->ActiverOption(onb_Lecture);
    try {
        LireParametresBase(AFormatter, base);
    } catch (...) {
        // Without this, a failed read would leave the base marked as being read.
        if (activee) base->DesactiverOption(onb_Lecture);
        throw;
    }
    if (activee) base->DesactiverOption(onb_Lecture);
}

// Sets the target grid on the time block again but leaves the half-board places alone, which
// ConvertirGrilleLue converts during the read.
void CompleterParametresApresChargement(TBaseXiOV* ABase, bool AConversion) {
    TParametresTemps* temps = ABase ? ABase->Objet<TParametresTemps>() : nullptr;
    if (temps && AConversion) AppliquerGrilleCible(ABase, *temps);
}

void Appliquer(IParametrageCreationBase* AParametrage, TNetBaseOV* ABase) {
    if (!AParametrage || !ABase->BaseXiOV()) return;
    TParametresTemps* temps = ABase->BaseXiOV()->Objet<TParametresTemps>();
    if (!temps) return;
    temps->JoursOuvres()->SetValeur(AParametrage->GetJoursOuvres());
    temps->SetHeuresParJour(AParametrage->GetHeuresParJour());
    // Places are given per hour but kept per day: 10 hours of 4 places make 40.
    temps->SetPlacesParJour(AParametrage->GetHeuresParJour() * AParametrage->GetPlacesParHeure());
}

TSupParametrageCreationBase::TSupParametrageCreationBase(bool ALibererAZero)
    : TObjetSerialisable(ALibererAZero) {}

// The field order and widths must match Deserialiser; the format argument plays no part.
void TSupParametrageCreationBase::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->WriteByte(JoursOuvres);
    AFormatter->WriteLongInt(PlacesParHeure);
    AFormatter->WriteLongInt(HeuresParJour);
    AFormatter->WriteString(TexteTaches);
}

void TSupParametrageCreationBase::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation) {
    AFormatter->ReadByte(JoursOuvres);
    AFormatter->ReadLongInt(PlacesParHeure);
    AFormatter->ReadLongInt(HeuresParJour);
    AFormatter->ReadString(TexteTaches);
}

void InsererSuffixe(const QString& ASuffixe, QString& ANomFichier) {
    if (ASuffixe.trimmed().isEmpty()) return;
    const int point = int(ANomFichier.lastIndexOf(u'.'));
    const int separateur = int(std::max(ANomFichier.lastIndexOf(u'/'), ANomFichier.lastIndexOf(u'\\')));
    // A dot counts only after the last separator: "base.orv" with "_x" gives "base_x.orv", while
    // "a.b/base" gives "a.b/base_x". With neither dot nor separator both positions are -1, and the
    // suffix goes at the end.
    if (point <= separateur)
        ANomFichier += ASuffixe;
    else
        ANomFichier.insert(point, ASuffixe);
}

// Version 10.0.1 turns "base.orv" into "base_V_10_0_1.orv".
void SuffixeVersion(const TypeVersion& AVersion, QString& ANomFichier) {
    InsererSuffixe(u"_V_"_qs + TypeVersion(AVersion, 3).EnChaine(u"_"_qs), ANomFichier);
}

bool CopierFichier(const QString& ASource, const QString& ADestination, int32_t AEcraser) {
    platform::EtatChemin etat;
    int erreurEtat = 0;
    if (platform::SystemeFichiers::Courant().Etat(ADestination, etat, erreurEtat)) {
        int erreur = 0;
        // Only the value 1 allows replacing. If the existing file cannot be deleted, nothing is
        // copied.
        if (AEcraser != 1 || !platform::SystemeFichiers::Courant().Supprimer(ADestination, erreur))
            return false;
    }
    // A copy that fails leaves nothing under the destination.
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    int erreur = 0;
    if (systeme.Copier(ASource, ADestination, erreur)) return true;
    // Nothing stood under this name when the copy began, so what is removed can only be its
    // unfinished result.
    systeme.Supprimer(ADestination, erreur);
    return false;
}

}  // namespace orv
