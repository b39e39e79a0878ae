/*
 * Writes the calendars as one line per period that has weeks, and reads them back by filling each
 * calendar's slots in line order. The export walks two levels, the list of calendars and the
 * filled periods of the current one, so state is kept between calls. The import has no slot number
 * to read: it recognises a calendar by consecutive lines bearing the same name and counts from
 * there. The free functions look calendars up by name and split the combined text that names a
 * calendar and its period.
 */
#include "exchange/tables/ImportExportCalendrier.h"

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ColonnesTable.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/runtime/Format.h"
#include "model/parameters/ParametresTemps.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

ORV_RESOURCESTRING(ExportCalendrier_RS_Numero, u"N° de calendrier");
ORV_RESOURCESTRING(ExportCalendrier_RS_Nom, u"Nom");
ORV_RESOURCESTRING(ExportCalendrier_RS_Periode, u"Période - Calendrier");
ORV_RESOURCESTRING(ExportCalendrier_RS_Domaine, u"Période - Semaines");

namespace {

// A calendar has five period slots, numbered 0 to 4, and the loops below rely on this bound when
// they index the labels and the weeks.
constexpr int cNombrePeriodes = 5;

TypeGenreCalendrier Periode(int i) {
    return TypeGenreCalendrier(i);
}

// PERIODE and DOMAINE carry no import type because the import adds them itself. The text PERIODE
// appears twice, as the identifier of one row and as the last name of another, so a look-up must
// go by identifier.
const TColonnesTable& ColonnesCalendrier() {
    using enum TypeGenreColonne;
    static const TColonnesTable c = {
        {u"NUMERO", &ExportCalendrier_RS_Numero, 10, Chaine},
        {u"NOM", &ExportCalendrier_RS_Nom, 30, Chaine, Chaine},
        {u"PERIODE", &ExportCalendrier_RS_Periode, 14, Chaine, Aucun, u"PERIODECAL"},
        {u"DOMAINE", &ExportCalendrier_RS_Domaine, 255, Chaine, Aucun, u"PERIODE"},
    };
    return c;
}

// Also serves the import to compare two sets of weeks, which are then equal when they read the
// same.
QString TexteDomaine(TBaseXiOV& ABase, TypeDomaine ADomaine) {
    return TMethodesDomaine::ToStrDomaine(ADomaine, false,
                                          ABase.ObjetRequis<TParametresTemps>()->PremiereDate());
}

}  // namespace

// --- Look-ups ---

uint32_t TrouverCalendrierParNom(TBaseXiOV& ABase, const QString& ANom) {
    auto& calendriers = *ABase.ObjetRequis<TXiCalendrier>();
    for (const uint32_t n : calendriers.ListeNumeros())
        if (calendriers.GetPointeurArticleExistant(n)->Libelle == ANom) return n;
    return 0;
}

// The result is emptied first, so both failures leave an empty set. True does not promise weeks: a
// period that is named but not filled gives an empty set as well.
bool DomaineDePeriodeDeCalendrier(TBaseXiOV& ABase, const QString& ACalendrier, const QString& APeriode,
                                  TypeDomaine& ADomaine) {
    ADomaine = cDomaineVide;
    const uint32_t n = TrouverCalendrierParNom(ABase, ACalendrier);
    if (n == 0) return false;
    const TypeCalendrier& c = *ABase.ObjetRequis<TXiCalendrier>()->GetPointeurArticleExistant(n);
    const QString cherche = APeriode.trimmed().toUpper();
    for (int i = 0; i < cNombrePeriodes; ++i)
        if (c.LibPeriodes[Periode(i)].trimmed().toUpper() == cherche) {
            ADomaine = c.Calendrier[Periode(i)];
            return true;
        }
    return false;
}

// An unknown calendar gives 0, except with AToutes, which answers 5 before any look-up.
int NombrePeriodesDuCalendrier(TBaseXiOV& ABase, uint32_t ACalendrier, bool AToutes) {
    if (AToutes) return cNombrePeriodes;
    const TypeCalendrier* c =
        ABase.ObjetRequis<TXiCalendrier>()->GetPointeurArticle(ACalendrier, TModeArticleAbsent::Nul);
    if (!c) return 0;
    int r = 0;
    for (int i = 0; i < cNombrePeriodes; ++i) r += !c->Calendrier[Periode(i)].EstVide();
    return r;
}

bool DecouperPeriodeDeCalendrier(const QString& ATexte, QString& ACalendrier, QString& APeriode) {
    const QString t = ATexte.trimmed();
    // The first closing sign divides the text: in "<2024>Semestre 1" it stands at 5, which gives
    // "2024" and "Semestre 1". A period may therefore contain that sign, but a calendar's name may
    // not.
    const qsizetype fin = t.indexOf(u'>');
    ACalendrier.clear();
    APeriode.clear();
    if (fin < 0) return false;
    APeriode = t.mid(fin + 1).trimmed();
    ACalendrier = t.mid(1, fin - 1).trimmed();
    return !ACalendrier.isEmpty() && !APeriode.isEmpty();
}

// --- Export ---

TListeViewImportExportChamps TExportCalendrier::ConstruireListeViewChamps(bool) {
    return ColonnesCalendrier().Vue();
}

void TExportCalendrier::DeclarerChamps() {
    TExportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesCalendrier();
    c.DeclarerExport(*this);
    c.Lier(*this, u"NUMERO", FNumero, u"NOM", FNom, u"PERIODE", FPeriode, u"DOMAINE", FDomaine);
}

// Loads one calendar's filled slots and goes back to the first. Past the end of the list it leaves
// no period, which lets the caller's loop reach its end test.
void TExportCalendrier::PeriodesDuCalendrier(size_t AIndex) {
    FPeriodes.clear();
    FNumSsLigne = 0;
    if (AIndex >= FListeCalendriers.size()) return;
    const TypeCalendrier& c =
        *FXiBase->ObjetRequis<TXiCalendrier>()->GetPointeurArticleExistant(FListeCalendriers[AIndex]);
    for (int i = 0; i < cNombrePeriodes; ++i)
        if (!c.Calendrier[Periode(i)].EstVide()) FPeriodes.push_back(i);
}

void TExportCalendrier::InitialiserExport(TCibleExport&) {
    TChampImportExport::SetLocaleMode(LCID_FRANCAIS);
    FListeCalendriers = FXiBase->ObjetRequis<TXiCalendrier>()->ListeNumeros();
    // The count of calendars starts at 1 with the first one already loaded, unlike an export that
    // raises its counter before reading.
    FCptData = 1;
    PeriodesDuCalendrier(0);
    if (FProgression) {
        FProgression->SetValeurMax(uint32_t(FListeCalendriers.size()));
        FProgression->SetValeur(0);
    }
}

bool TExportCalendrier::ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) {
    // Each filled period under its own number: a counted walk from period 1 would write an
    // empty period and lose the last filled one when a period in between is empty.
    while (FNumSsLigne >= FPeriodes.size()) {
        // Calendars without a filled period are passed over by this loop. With 2 calendars, the
        // counter reaches 3 with nothing loaded, and the next turn ends the export.
        if (FCptData > int(FListeCalendriers.size())) return false;
        ++FCptData;
        PeriodesDuCalendrier(size_t(FCptData - 1));
    }
    const TypeCalendrier& c = *FXiBase->ObjetRequis<TXiCalendrier>()->GetPointeurArticleExistant(
        FListeCalendriers[size_t(FCptData - 1)]);
    const int p = FPeriodes[FNumSsLigne++];
    // The number joins the calendar's rank and the slot's own number: a first calendar with slots
    // 1 and 3 filled gives 1.1 and 1.3.
    FNumero->FVal = QString::number(FCptData) + u'.' + QString::number(p + 1);
    FNom->FVal = c.Libelle;
    FPeriode->FVal = c.LibPeriodes[Periode(p)];
    FDomaine->FVal = TexteDomaine(*FXiBase, c.Calendrier[Periode(p)]);
    return true;
}

TypeListeString TExportCalendrier::GetNomRefChampsParNomColonneAffichage(const QString&) {
    return {};
}

// --- Import ---

TImportCalendrier::~TImportCalendrier() = default;

const std::vector<TypeViewImportExportPRS>& TImportCalendrier::ListeViewChamps() {
    return ColonnesCalendrier().Lignes();
}

void TImportCalendrier::DeclarerChamps() {
    TImportOV::DeclarerChamps();
    const TColonnesTable& c = ColonnesCalendrier();
    c.DeclarerImport(*this);
    FCal = c.Champ<TChampImportString>(*this, u"NOM");
    FPeriode = c.AjouterImportAvecLargeur<TChampImportString>(*this, u"PERIODE", true);
    FSemaine = c.AjouterImport<TChampImportDomaineOV>(*this, u"DOMAINE", false, FXiBase);
}

void TImportCalendrier::InitialiserImport(TCorrespondanceImport& ACorresp) {
    TImportOV::InitialiserImport(ACorresp);
    // The grouping of lines starts afresh, so the first line never continues a calendar from an
    // earlier import.
    FLibellePrecedent.clear();
    FPremiereLigne = true;
    FNumeroDomaine = 0;
    if (!FRecherche && FXiBase) FRecherche = std::make_unique<TRechercheCreationOV>(*FXiBase);
}

bool TImportCalendrier::ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                                     const TypeHandlerImportExport& AHandlerErreur) {
    if (FEnSimulation) return true;
    const QString nom = ValeurRenseignee(FCal, ACorresp);
    // The flag is needed besides the name: a first line with an empty name would otherwise equal
    // the emptied previous name and start at slot 1. A calendar whose lines are not consecutive
    // starts again at slot 0.
    if (FPremiereLigne || nom != FLibellePrecedent) {
        FNumeroDomaine = 0;
        FLibellePrecedent = nom;
        FPremiereLigne = false;
    } else {
        ++FNumeroDomaine;
    }
    const auto signaler = [&](TypeCodeValidationImportExport ACode) {
        if (AHandlerErreur) AHandlerErreur(ACode, this, nullptr, ANumeroLigne, {});
        return false;
    };
    // The slot has already been counted, so a line without a period leaves a gap: if the second of
    // three lines is blank, the third fills slot 2.
    if (!ChampRenseigne(FPeriode, ACorresp)) return true;
    // A calendar has five slots: a sixth line has none and leaves the calendar as it is.
    if (FNumeroDomaine >= cNombrePeriodes) return false;
    bool cree = false;
    const uint32_t n = FRecherche->TrouverOuCreerCalendrier(nom, cree);
    if (n == 0) return signaler(CVIE_CalendrierIntrouvable);
    if (cree) AjouterCreationEntite(u"Calendrier"_qs, true);
    TypeCalendrier c = *FXiBase->ObjetRequis<TXiCalendrier>()->GetPointeurArticleExistant(n);
    const TypeGenreCalendrier slot = Periode(FNumeroDomaine);
    const TypeDomaine semaines = ChampRenseigne(FSemaine, ACorresp) ? FSemaine->GetDomaine() : cDomaineVide;
    // Noted before the label is overwritten, because it decides below whether the period counts as
    // created or modified.
    const bool nouvelle = c.LibPeriodes[slot].isEmpty();
    // With the same label and the same weeks there is nothing to write, and the line is accepted
    // without being counted. A change of either one leads to a write.
    if (c.LibPeriodes[slot] != FPeriode->Val()) {
        c.LibPeriodes[slot] = FPeriode->Val();
    } else if (TexteDomaine(*FXiBase, c.Calendrier[slot]) == TexteDomaine(*FXiBase, semaines)) {
        return true;
    }
    // The weeks are replaced, not added to: a line without weeks empties those of its slot.
    c.Calendrier[slot] = semaines;
    if (!FRecherche->ModifierCalendrierParService(n, c)) return signaler(CVIE_CalendrierRefuse);
    if (nouvelle)
        AjouterCreationEntite(u"Periode"_qs, true);
    else
        AjouterModificationEntite(u"Periode"_qs, true);
    return true;
}

}  // namespace orv
