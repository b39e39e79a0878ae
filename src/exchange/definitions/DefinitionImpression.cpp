/*
 * Keeps the property trees of the print and export screens under dotted keys, opens declared
 * printing forms, and passes automatic exports to engines supplied from outside. A form is
 * declared with its identifiers and a property key; opening it finds the definition by the joined
 * identifiers, then hands the form the tree of its property key. Printers, common options and
 * forms come from a replaceable printing side, whose absence is tested before use. An export whose
 * engine is absent is journaled instead of run.
 */
#include "exchange/definitions/DefinitionImpression.h"

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"

namespace orv {

namespace {

// Blanks and control characters off both ends.
QString Rogner(const QString& ATexte) {
    // The orv:: prefix is needed: an unqualified call would find this function instead of the
    // library's one.
    return orv::Rogner(QStringView(ATexte)).toString();
}

}  // namespace

Ref<IDefinitionImpression> DefinitionImpression() {
    return ExtensionEnregistree<IDefinitionImpression>();
}

TDefinitionImpression::TDefinitionImpression(std::unique_ptr<IExportICALAutomatique> AExportICAL)
    : TObjetInterfacable(true), FExportICAL(std::move(AExportICAL)) {
    // Looks at FImpression on each call, so a printing side given or removed later is taken into
    // account without setting this function again.
    Imprimantes = [this] { return FImpression ? FImpression->Imprimantes() : QStringList(); };
}

TDefinitionImpression::~TDefinitionImpression() = default;

std::shared_ptr<TOptionsImpressionCommun> TDefinitionImpression::CreerOptionsCommunes() {
    return FImpression ? FImpression->CreerOptionsCommunes() : nullptr;
}

void TDefinitionImpression::DefinirImpression(std::unique_ptr<IImpressionDefinitions> AImpression) {
    // Must come before the next line, since CreerOptionsCommunes asks the new printing side. A
    // pointer obtained earlier from GetOptionsCommunes has to be fetched again afterwards.
    FImpression = std::move(AImpression);
    FOptionsCommunes = CreerOptionsCommunes();
}

QString TDefinitionImpression::FabriquerCle(const QStringList& AValeurs) {
    QString cle;
    for (qsizetype i = 0; i < AValeurs.size(); ++i) {
        // An empty value keeps its place: "a", " ", "b" give "a..b". DecomposerCle drops the empty
        // part and returns "a", "b", so it does not always restore the original list.
        if (i > 0) cle += u'.';
        cle += Rogner(AValeurs.at(i));
    }
    return cle;
}

QStringList TDefinitionImpression::DecomposerCle(const QString& ACle) {
    QStringList parties;
    for (const QString& p : ACle.split(u'.')) {
        const QString r = Rogner(p);
        if (!r.isEmpty()) parties << r;
    }
    return parties;
}

// The comparison is exact, case included. The result points into the vector and holds only until a
// key is added; the trees, allocated apart, keep their address when the vector grows.
TDefinitionImpression::TCle* TDefinitionImpression::Chercher(const QString& ACle) {
    for (TCle& c : FCles)
        if (c.Cle == ACle) return &c;
    return nullptr;
}

bool TDefinitionImpression::AjouterClePropriete(const QString& ACle) {
    if (ACle.isEmpty() || ACle == cImpAucunePropriete || Chercher(ACle)) return false;
    FCles.push_back({ACle, nullptr});
    return true;
}

TProprietes* TDefinitionImpression::GetProprietes(const QString& ACle) {
    if (ACle.isEmpty() || ACle == cImpAucunePropriete) return nullptr;
    TCle* c = Chercher(ACle);
    if (!c) return nullptr;
    // The tree keeps its address until Reinitialiser frees it, so callers must not hold the
    // pointer across that call.
    if (!c->Proprietes) c->Proprietes = std::make_unique<TProprietes>();
    return c->Proprietes.get();
}

std::unique_ptr<TProprietes> TDefinitionImpression::CopierProprietes() {
    auto copie = std::make_unique<TProprietes>();
    // A key whose tree was not requested since its listing or the last reset has nothing to copy
    // and is left out.
    for (const TCle& c : FCles)
        if (c.Proprietes && !c.Cle.isEmpty()) copie->Ajouter(c.Cle, c.Proprietes->CreerCopie());
    return copie;
}

void TDefinitionImpression::Reinitialiser() {
    FOptionsCommunes = CreerOptionsCommunes();
    for (TCle& c : FCles) c.Proprietes.reset();
}

// Kept in a list apart from FCles: declaring a key here gives it no property tree, and repeats are
// kept.
void TDefinitionImpression::DeclarerCle(const QStringList& AValeurs) {
    FClesDeclarees << FabriquerCle(AValeurs);
}

bool TDefinitionImpression::ImprimanteDisponible() {
    if (!Imprimantes().isEmpty()) return true;
    MessageSimple(true, LoadResString(DefinitionImpression_RS_AucuneImprimante),
                  LoadResString(DefinitionImpression_RS_ImpressionImpossible), MS_Erreur, MS_BoutonsOK);
    return false;
}

void TDefinitionImpression::DeclarerFicheAvecOrdre(TClasseFicheImpression AInstanceClass,
                                                   const QStringList& AIDs, int AOrdEnumereListe,
                                                   const QString& AClePropriete) {
    auto d = std::make_unique<TDefFormImpression>(AInstanceClass, AIDs, AClePropriete);
    d->FOrdEnumereListe = AOrdEnumereListe;
    FDefinitions.emplace_back(FabriquerCle(AIDs), std::move(d));
    // The result is ignored on purpose of sharing: forms declared with the same property key use
    // one tree, the first declaration having listed it.
    AjouterClePropriete(AClePropriete);
}

TDefFormImpression* TDefinitionImpression::ChercherDefinition(const QString& AIdentifiant) {
    for (const auto& [id, d] : FDefinitions)
        if (id == AIdentifiant) return d.get();
    return nullptr;
}

bool TDefinitionImpression::ImprimerDefinition(const QStringList& AValeurs, int AParametre) {
    // Comes before the lookup, so the missing printer is announced even when no form is declared
    // under these values.
    if (!ImprimanteDisponible()) return false;
    const QString id = FabriquerCle(AValeurs);
    if (!ChercherDefinition(id)) return false;
    OuvrirFiche(id, AParametre);
    return true;
}

bool TDefinitionImpression::OuvrirFiche(const QString& AIdentifiant, int AParametre) {
    TDefFormImpression* d = ChercherDefinition(AIdentifiant);
    if (!d || !d->InstanceClass() || !FImpression || Imprimantes().isEmpty()) return false;
    // The form gets the identifiers cut again from the key, hence trimmed and without empty ones,
    // rather than the list it was declared with.
    FImpression->OuvrirFiche(*d, DecomposerCle(AIdentifiant), GetProprietes(d->ClePropriete()), AParametre);
    return true;
}

QStringList TDefinitionImpression::Cles() const {
    QStringList cles;
    for (const TCle& c : FCles) cles << c.Cle;
    return cles;
}

void TDefinitionImpression::JournaliserNonDisponible(const QString& AQuoi) {
    // Without a registered journal nothing is recorded, and the caller is not told.
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(u"Export"_qs, LoadResString(PrioriteWarning),
                                   Format(LoadResString(DefinitionImpression_RS_NonDisponible), {AQuoi}),
                                   AQuoi, 1);
}

void TDefinitionImpression::ExporterAutoICAL(TypeGenreRessourceGrilleImp AType,
                                             TypeFrequenceImportExport AFrequence) {
    if (FExportICAL)
        FExportICAL->ExporterICALAutomatique(AType, AFrequence, false);
    else
        JournaliserNonDisponible(u"Export iCal"_qs);
}

QString TDefinitionImpression::ExporterICALForce(TypeGenreRessourceGrilleImp AType) {
    if (FExportICAL)
        return FExportICAL->ExporterICALAutomatique(AType, TypeFrequenceImportExport::FE_HeureFixe, true);
    JournaliserNonDisponible(u"Export iCal"_qs);
    // The caller gets the same sentence as the journal: "Export iCal automatique : cette
    // exportation n'est pas disponible sur ce serveur."
    return Format(LoadResString(DefinitionImpression_RS_NonDisponible), {u"Export iCal"_qs});
}

// The engine reads the folder from the served base's settings itself, checked at run time.
void TDefinitionImpression::ExporterAutoSQL(const QString&, TypeFrequenceImportExport AFrequence) {
    if (FExportSQL)
        FExportSQL->ExporterSQLAutomatique(AFrequence);
    else
        JournaliserNonDisponible(u"Export SQL"_qs);
}

// The engine reads its folder from the task parameters itself: the run checks it again there.
void TDefinitionImpression::ExporterAutoSemravel(const QString&, TypeFrequenceImportExport AFrequence) {
    // The frequency is passed on as received; the engine compares it with the settings, so a call
    // may end without an export.
    if (FExportSemravel)
        FExportSemravel->ExporterSemravelAutomatique(AFrequence);
    else
        JournaliserNonDisponible(u"Export vers le logiciel de notes"_qs);
}

}  // namespace orv
