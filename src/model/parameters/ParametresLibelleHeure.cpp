/*
 * Keeps a table of start and end labels for the places of the day, each with four visibility
 * flags. The individual setters check the entry, announce the change and record a command, which
 * AppliquerParametre replays through the same code. DefinirHoraires instead rewrites labels
 * directly, either generating them from one time, shifting those that follow, or replacing a
 * single one. The grid comes from the time block at each call, so it must be up to date before
 * labels are generated or exported.
 */
#include "model/parameters/ParametresLibelleHeure.h"

#include <algorithm>

#include "model/parameters/CustomTime.h"
#include "model/parameters/Horaire.h"
#include "model/parameters/ParametresTemps.h"
#include "model/sql/StructureTable.h"

namespace orv {

namespace {

// Stored in the recorded commands and looked up again on replay, so both sides must keep the same
// names.
const QString cPosition = QStringLiteral("POS");
const QString cPlace = QStringLiteral("PLA");
const QString cHoraire = QStringLiteral("H");

// The flags in the order of an entry, with their command and their name in it.
struct TypeDrapeauCommande {
    // A pointer to member lets one loop or one setter handle any of the four flags.
    bool TypeLibelleHeure::*Drapeau;
    uint32_t Commande;
    const char16_t* Nom;
    const char* SuffixeSQL;
};
// The order is relied on: a replay takes the line at ANumero - 1 and the public setters use fixed
// indexes 0 to 3. A line moved without the commands and indexes would change the wrong flag.
constexpr TypeDrapeauCommande cDrapeaux[4] = {
    {&TypeLibelleHeure::VisibleEcranTarquo, TParametresLibelleHeure::cCmdVisibleEcranTarquo, u"VE",
     "_VISIBLEECRAN"},
    {&TypeLibelleHeure::VisibleImpressionTarquo, TParametresLibelleHeure::cCmdVisibleImpressionTarquo, u"VI",
     "_VISIBLEIMPRESSION"},
    {&TypeLibelleHeure::VisibleEcranPlanning, TParametresLibelleHeure::cCmdVisibleEcranPlanning, u"VEP",
     "_VISIBLEECRANPLAN"},
    {&TypeLibelleHeure::VisibleImpressionPlanning, TParametresLibelleHeure::cCmdVisibleImpressionPlanning,
     u"VIP", "_VISIBLEIMPRESSIONPLAN"},
};

void MettreDrapeaux(TypeLibelleHeure& AEntree, bool AVisible) {
    for (const auto& d : cDrapeaux) AEntree.*d.Drapeau = AVisible;
}

// An empty suffix names the label column itself; with "_VISIBLEECRAN" the start gives
// "H_DEBUT_VISIBLEECRAN".
QString NomColonne(TypePositionPlage APosition, const char* ASuffixe) {
    return (APosition == H_Debut ? QStringLiteral("H_DEBUT") : QStringLiteral("H_FIN")) +
           QString::fromLatin1(ASuffixe);
}

// A label moved by ADelta minutes, within the day.
QString HoraireDecale(const QString& AHoraire, int32_t ADelta) {
    int32_t heures = 0, minutes = 0;
    HoraireEnHeuresMinutes(AHoraire, heures, minutes);
    // Minutes past the hour are carried over below: 9:50 moved by 25 gives 75 minutes, passed on
    // as hour 10 and minute 15.
    minutes += ADelta;
    return HeuresMinutesEnHoraire(heures + minutes / 60, minutes % 60, true);
}

TDateTime HeureDuLibelle(const QString& AHoraire) {
    int32_t heures = 0, minutes = 0;
    HoraireEnHeuresMinutes(AHoraire, heures, minutes);
    return TCustomTime::EncoderHeures(uint16_t(heures), uint16_t(minutes));
}

}  // namespace

// The time block may be null, in which case the day counts 0 places. It is read at later calls and
// must outlive this object.
TParametresLibelleHeure::TParametresLibelleHeure(const TParametresTemps* AParametresTemps)
    : FParametresTemps(AParametresTemps) {}

int32_t TParametresLibelleHeure::PlacesParJour() const {
    return FParametresTemps ? FParametresTemps->PlacesParJour() : 0;
}

// An inclusive bound: with 20 places it is 20, one entry past the last place, if the table is that
// long. The loops that write labels cover this extra entry, while the visibility queries and the
// SQL rows leave it out.
int32_t TParametresLibelleHeure::DernierePlaceTable() const {
    return std::min(PlacesParJour(), cNombreEntrees - 1);
}

// The bounds check for callers' positions and places. Methods that index FLibelles directly rely
// on it having run, or on their own loop limits.
const TypeLibelleHeure& TParametresLibelleHeure::Entree(TypePositionPlage APosition, int32_t APlace) const {
    if (APosition != H_Debut && APosition != H_Fin) throw ERangeError(SysConst_SRangeError);
    if (APlace < 0 || APlace >= cNombreEntrees)
        throw ERangeError(ParametresLibelleHeure_RS_PlaceHorsGrille, {APlace, cNombreEntrees - 1});
    return FLibelles[APosition][APlace];
}

// Reuses the checks of the const version; as_const selects it, without which this method would
// call itself forever. The cast is sound because this object is not const here.
TypeLibelleHeure& TParametresLibelleHeure::Entree(TypePositionPlage APosition, int32_t APlace) {
    return const_cast<TypeLibelleHeure&>(std::as_const(*this).Entree(APosition, APlace));
}

void TParametresLibelleHeure::InitialiserValeurs() {
    for (auto& fin : FLibelles)
        for (auto& entree : fin) entree = TypeLibelleHeure();
    // Refills the cleared table from 8 o'clock at place 0, up to the extra entry. It uses the
    // present grid, so the time block must be initialised before this one.
    DefinirHoraires(0, H_Debut, QStringLiteral("8") + LoadResString(Horaire_RS_LettreHeure), false, false);
}

void TParametresLibelleHeure::AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) {
    if (ANumero > cCmdVisibleImpressionPlanning) return;
    // Values beyond the table are refused here or by the setters, never wrapped into a
    // valid end or place.
    const uint32_t fin = AParametres.GetCardinal(cPosition);
    // Checked before the conversion, since the value would otherwise index the table as an end
    // that does not exist.
    if (fin > H_Fin) throw ERangeError(SysConst_SRangeError);
    const auto position = TypePositionPlage(fin);
    // Capped so that a huge Cardinal does not turn negative: 4294967295 becomes 2147483647, which
    // Entree refuses as beyond the table.
    const int32_t placeBornee =
        int32_t(std::min<uint32_t>(AParametres.GetCardinal(cPlace), uint32_t(INT32_MAX)));
    if (ANumero == cCmdHoraire) {
        SetHoraire(position, placeBornee, AParametres.GetChaine(cHoraire));
        return;
    }
    const auto& d = cDrapeaux[ANumero - 1];
    SetDrapeau(d.Drapeau, d.Commande, d.Nom, position, placeBornee,
               AParametres.GetBoolean(QString::fromUtf16(d.Nom)));
}

QString TParametresLibelleHeure::GetHoraire(TypePositionPlage APosition, int32_t APlace) const {
    return Entree(APosition, APlace).Libelle.VersChaine();
}

void TParametresLibelleHeure::SetHoraire(TypePositionPlage APosition, int32_t APlace,
                                         const QString& AHoraire) {
    TypeLibelleHeure& entree = Entree(APosition, APlace);
    // The full text is compared: a text longer than a label always counts as a change.
    if (entree.Libelle == AHoraire) return;
    // Announced before the write, while the old label is still in place.
    AvantModification();
    entree.Libelle = AHoraire;
    if (SansEnregistrement()) return;
    // The command carries the text as given, not as stored, so a replay goes through the same
    // comparison and the same storing.
    EnregistrerCommande(
        cCmdHoraire,
        {CreerParametreCardinal(uint32_t(APosition), cPosition),
         CreerParametreCardinal(uint32_t(APlace), cPlace), CreerParametreString(AHoraire, cHoraire)},
        false);
}

// Shared by the four visibility setters and by replay. An unchanged flag is neither announced nor
// recorded, and SansEnregistrement drops the command but not the change.
void TParametresLibelleHeure::SetDrapeau(TDrapeau ADrapeau, uint32_t ANumero, const char16_t* ANom,
                                         TypePositionPlage APosition, int32_t APlace, bool AVisible) {
    TypeLibelleHeure& entree = Entree(APosition, APlace);
    if (entree.*ADrapeau == AVisible) return;
    AvantModification();
    entree.*ADrapeau = AVisible;
    if (SansEnregistrement()) return;
    EnregistrerCommande(int32_t(ANumero),
                        {CreerParametreCardinal(uint32_t(APosition), cPosition),
                         CreerParametreCardinal(uint32_t(APlace), cPlace),
                         CreerParametreBooleen(AVisible, QString::fromUtf16(ANom))},
                        false);
}

bool TParametresLibelleHeure::GetVisibleEcranTarquo(TypePositionPlage APosition, int32_t APlace) const {
    return Entree(APosition, APlace).VisibleEcranTarquo;
}
void TParametresLibelleHeure::SetVisibleEcranTarquo(TypePositionPlage APosition, int32_t APlace,
                                                    bool AVisible) {
    // The index picks the flag, its command and its parameter name together, so the three cannot
    // disagree.
    const auto& d = cDrapeaux[0];
    SetDrapeau(d.Drapeau, d.Commande, d.Nom, APosition, APlace, AVisible);
}
bool TParametresLibelleHeure::GetVisibleImpressionTarquo(TypePositionPlage APosition, int32_t APlace) const {
    return Entree(APosition, APlace).VisibleImpressionTarquo;
}
void TParametresLibelleHeure::SetVisibleImpressionTarquo(TypePositionPlage APosition, int32_t APlace,
                                                         bool AVisible) {
    const auto& d = cDrapeaux[1];
    SetDrapeau(d.Drapeau, d.Commande, d.Nom, APosition, APlace, AVisible);
}
bool TParametresLibelleHeure::GetVisibleEcranPlanning(TypePositionPlage APosition, int32_t APlace) const {
    return Entree(APosition, APlace).VisibleEcranPlanning;
}
void TParametresLibelleHeure::SetVisibleEcranPlanning(TypePositionPlage APosition, int32_t APlace,
                                                      bool AVisible) {
    const auto& d = cDrapeaux[2];
    SetDrapeau(d.Drapeau, d.Commande, d.Nom, APosition, APlace, AVisible);
}
bool TParametresLibelleHeure::GetVisibleImpressionPlanning(TypePositionPlage APosition,
                                                           int32_t APlace) const {
    return Entree(APosition, APlace).VisibleImpressionPlanning;
}
void TParametresLibelleHeure::SetVisibleImpressionPlanning(TypePositionPlage APosition, int32_t APlace,
                                                           bool AVisible) {
    const auto& d = cDrapeaux[3];
    SetDrapeau(d.Drapeau, d.Commande, d.Nom, APosition, APlace, AVisible);
}

void TParametresLibelleHeure::DefinirHoraires(int32_t APlace, TypePositionPlage APosition,
                                              const QString& AHoraire, bool ADecalage, bool AAvecDecalage) {
    // Also checks the position and place for the two methods called below, which index the table
    // without checking, so it must come first. A shift needs both an old and a new time; when
    // either text is empty, only this label is replaced.
    TypeLibelleHeure& entree = Entree(APosition, APlace);
    if (!ADecalage)
        GenererHoraires(APlace, AHoraire);
    else if (AAvecDecalage && !AHoraire.isEmpty() && !entree.Libelle.VersChaine().isEmpty())
        DecalerHoraires(APlace, APosition, AHoraire);
    else
        entree.Libelle = AHoraire;
}

void TParametresLibelleHeure::GenererHoraires(int32_t APlace, const QString& AHoraire) {
    // A grid with fewer places than hours counts one place an hour rather than divide by 0.
    const int32_t parHeure = std::max(FParametresTemps ? FParametresTemps->PlacesParHeure() : 1, 1);
    // Whole minutes only: 4 places an hour give 15 minutes, while 7 give 8 and the remainder is
    // dropped.
    const int32_t minutesParPlace = 60 / parHeure;
    int32_t heures = 0, minutes = 0;
    HoraireEnHeuresMinutes(AHoraire, heures, minutes);
    const auto horaire = [&](int32_t ARang) {
        // Counted from the given time rather than from the previous label. From 8:30 with 30
        // minutes a place, rank 3 gives m = 120, hence 10:30.
        const int32_t m = minutes + minutesParPlace * ARang;
        return HeuresMinutesEnHoraire(heures + m / 60, m % 60, true);
    };
    for (int32_t i = APlace; i <= DernierePlaceTable(); ++i) {
        TypeLibelleHeure& debut = FLibelles[H_Debut][i];
        TypeLibelleHeure& fin = FLibelles[H_Fin][i];
        // Shows only the labels on hour limits, counted from place 0 of the day and not from
        // APlace. With 2 places an hour, starts 0, 2, 4 and ends 1, 3, 5 are visible.
        MettreDrapeaux(debut, i % parHeure == 0);
        MettreDrapeaux(fin, (i + 1) % parHeure == 0);
        debut.Libelle = horaire(i - APlace);
        // The end of a place is the time at which the next one starts.
        fin.Libelle = horaire(i - APlace + 1);
    }
}

void TParametresLibelleHeure::DecalerHoraires(int32_t APlace, TypePositionPlage APosition,
                                              const QString& AHoraire) {
    const TDateTime nouvelle = HeureDuLibelle(AHoraire);
    // The old time must be read before the loop, which overwrites it.
    const TDateTime ancienne = HeureDuLibelle(FLibelles[APosition][APlace].Libelle.VersChaine());
    // Compares times, not texts: the same time written differently leaves the labels as they are.
    if (nouvelle == ancienne) return;
    const int32_t ecart = int32_t(TCustomTime::DifferenceDateTime(nouvelle, ancienne));
    // The sign is taken from the comparison: 8:00 changed to 8:15 gives 15, and 8:15 to 8:00 gives
    // -15. The changed label is not assigned but reaches its new time by moving with the others.
    const int32_t delta = nouvelle < ancienne ? -ecart : ecart;
    for (int32_t i = APlace; i <= DernierePlaceTable(); ++i) {
        TypeLibelleHeure& debut = FLibelles[H_Debut][i];
        TypeLibelleHeure& fin = FLibelles[H_Fin][i];
        // A text that is not a time cannot be shifted, so it is emptied, and the tests below then
        // pass over it.
        if (!EstHoraireValide(debut.Libelle.VersChaine())) debut.Libelle = QString();
        if (!EstHoraireValide(fin.Libelle.VersChaine())) fin.Libelle = QString();
        // The start of the first place moves only when it is the label that changed.
        const QString texteDebut = debut.Libelle.VersChaine();
        if (!texteDebut.isEmpty() && (i > APlace || APosition == H_Debut))
            debut.Libelle = HoraireDecale(texteDebut, delta);
        const QString texteFin = fin.Libelle.VersChaine();
        // The end of the first place moves even when its start was the label changed, which keeps
        // the length of the place.
        if (!texteFin.isEmpty()) fin.Libelle = HoraireDecale(texteFin, delta);
    }
}

void TParametresLibelleHeure::AlignerVisibilitesFin() {
    // The last place of the day itself, without the extra entry used for generating labels.
    const int32_t derniere = std::min(PlacesParJour(), cNombreEntrees) - 1;
    // With no place in the day, the index below would be -1.
    if (derniere < 0) return;
    MettreDrapeaux(FLibelles[H_Debut][0], true);
    MettreDrapeaux(FLibelles[H_Fin][derniere], true);
    // An end and the next start are the same limit, so they share their flags. With 3 places, ends
    // 0 and 1 copy starts 1 and 2, while end 2 keeps the visibility set above.
    for (int32_t p = 0; p < derniere; ++p)
        for (const auto& d : cDrapeaux) FLibelles[H_Fin][p].*d.Drapeau = FLibelles[H_Debut][p + 1].*d.Drapeau;
}

// Looks at the start flags alone, and stops before the extra entry since it is not a place of the
// day.
TypeEnsembleInteger TParametresLibelleHeure::PlacesVisiblesEcranTarquo() const {
    TypeEnsembleInteger places;
    for (int32_t p = 0; p < std::min(PlacesParJour(), cNombreEntrees); ++p)
        if (FLibelles[H_Debut][p].VisibleEcranTarquo) places.Add(p);
    return places;
}

TypeEnsembleInteger TParametresLibelleHeure::PlacesVisiblesEcranPlanning() const {
    TypeEnsembleInteger places;
    for (int32_t p = 0; p < std::min(PlacesParJour(), cNombreEntrees); ++p)
        if (FLibelles[H_Debut][p].VisibleEcranPlanning) places.Add(p);
    return places;
}

bool TParametresLibelleHeure::DeclarerStructureSQL(const TypeStructuresTables&, TStructureTable& ATable) {
    ATable.SetNomTable(QStringLiteral("ORV_PARAM_BASES_LIBELHEURE"));
    ATable.AjouterChamp<TStructureChampInteger>(QStringLiteral("H_PLACE"));
    // One label column and four flag columns for each end, eleven columns with the place.
    // RemplirLigneSQL builds the same names through NomColonne.
    for (TypePositionPlage position : {H_Debut, H_Fin}) {
        ATable.AjouterChamp<TStructureChampChaine>(NomColonne(position, ""), 6);
        for (const auto& d : cDrapeaux)
            ATable.AjouterChamp<TStructureChampBoolean>(NomColonne(position, d.SuffixeSQL));
    }
    return true;
}

int32_t TParametresLibelleHeure::NombreLignesSQL() {
    // Never negative, and the last entry of the table gets no row even when the day is longer. A
    // day of 20 places gives 20 rows, for places 0 to 19, if the table is long enough.
    return std::clamp(PlacesParJour(), 0, cNombreEntrees - 1);
}

void TParametresLibelleHeure::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) {
    // Rows count from 1; this test also keeps the direct table access below within bounds.
    if (ALigne < 1 || ALigne > NombreLignesSQL()) return;
    const int32_t place = ALigne - 1;
    const auto remplir = [&AChamps](const QString& ANom, const auto& AValeur) {
        if (TStructureChamp* champ = AChamps.GetItem(ANom)) champ->SetValeur(AValeur);
    };
    remplir(QStringLiteral("H_PLACE"), place);
    for (TypePositionPlage position : {H_Debut, H_Fin}) {
        const TypeLibelleHeure& entree = FLibelles[position][place];
        remplir(NomColonne(position, ""), entree.Libelle.VersChaine());
        for (const auto& d : cDrapeaux) remplir(NomColonne(position, d.SuffixeSQL), entree.*d.Drapeau);
    }
}

}  // namespace orv
