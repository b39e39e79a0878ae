/*
 * Runs imports and exports over a tree of fields that may be grouped, with a mapping tying column
 * names to those fields. An import run pulls each tuple from the source, which hands values to the
 * mapping; the mapping has the associated field convert them, then obligations are checked before
 * the tuple counts as accepted. An export run goes the other way, with the target reading fields
 * through a cursor kept in the mapping. Fields are owned by their group or by the import or
 * export, while mappings hold bare pointers, so the fields must outlive the mapping's use of them.
 */
#include "exchange/engine/ImportExport.h"

#include <algorithm>

namespace orv {

void TOptionsFormatImportExport::LireOptions(TProprietes&) {}
void TOptionsFormatImportExport::EcrireOptions(TProprietes&) {}

const TFormatSettings& FormatSettingsImportExport() {
    return FormatSettings();
}

namespace {

// Field names are compared without regard to case, so lookups by name or path find "nom" for
// "Nom".
bool MemeNom(QStringView a, QStringView b) {
    return AnsiCompareText(a, b) == 0;
}

void Signaler(const TypeHandlerImportExport* AHandler, TypeCodeValidationImportExport ACode,
              const void* ASender, int ANumero = 0, const QStringList& AListe = {}) {
    // Both a null pointer and an empty function mean silence, so callers can report without
    // testing first. The exception argument is null here; the runs call the handler directly when
    // they have an exception to pass.
    if (AHandler && *AHandler) (*AHandler)(ACode, ASender, nullptr, ANumero, AListe);
}

}  // namespace

// --- TChampImportExport ---

TChampImportExport::TChampImportExport(const QString& ANom, bool AObligatoire)
    : FNom(ANom), FEstObligatoire(AObligatoire) {}

TChampImportExport::~TChampImportExport() = default;

void TChampImportExport::Initialiser(TOptionsFormatImportExport& AFormat) {
    for (auto& s : FSousChamps) s->Initialiser(AFormat);
}

void TChampImportExport::InitialiserValeur() {
    for (auto& s : FSousChamps) s->InitialiserValeur();
}

QString TChampImportExport::GetPath() const {
    // Built from the outermost group down: a field C in B, itself in A, gives "A~B~C".
    // GetSousChamp splits on the same separator, so a name containing it could not be found again
    // by path.
    return FPereComposite ? FPereComposite->GetPath() + u'~' + FNom : FNom;
}

int TChampImportExport::GetNbChamps() const {
    // A field without sub-fields counts as one, and a group counts only what lies below it: a
    // group of two simple fields and a nested group of three gives 5.
    if (FSousChamps.empty()) return 1;
    int n = 0;
    for (const auto& s : FSousChamps) n += s->GetNbChamps();
    return n;
}

bool TChampImportExport::AUnFilsDirectObligatoire() const {
    return std::any_of(FSousChamps.begin(), FSousChamps.end(),
                       [](const auto& s) { return s->EstObligatoire(); });
}

// The list is a snapshot of bare pointers; ownership stays with this field, and the pointers die
// with DeleteTousLesSousChamps.
TListeChampsImportExport TChampImportExport::GetListeSousChamps() const {
    TListeChampsImportExport r;
    r.reserve(FSousChamps.size());
    for (const auto& s : FSousChamps) r.push_back(s.get());
    return r;
}

std::unique_ptr<TIterateurSousChamps> TChampImportExport::GetIterateur() const {
    return std::make_unique<TIterateurSousChamps>(GetListeSousChamps());
}

TChampImportExport* TChampImportExport::GetSousChamp(QStringView ASousNoms) const {
    // The walk starts on this field and hands back a modifiable pointer even from a const one, so
    // an empty path can answer the field itself.
    auto* courant = const_cast<TChampImportExport*>(this);
    if (ASousNoms.isEmpty()) return courant;
    for (QStringView nom : ASousNoms.split(u'~')) {
        TChampImportExport* trouve = nullptr;
        // The loop does not stop at a match, which is what makes the last of equal names win at
        // each level.
        for (const auto& s : courant->FSousChamps)
            if (MemeNom(s->FNom, nom)) trouve = s.get();
        if (!trouve) return nullptr;
        courant = trouve;
    }
    return courant;
}

TChampImportExport* TChampImportExport::AddSousChamp(std::unique_ptr<TChampImportExport> ASousChamp) {
    // The back pointer is set before ownership moves into the list. GetPath and the obligation
    // checks climb through it, and the first field added is what turns this one into a composite.
    ASousChamp->FPereComposite = this;
    FSousChamps.push_back(std::move(ASousChamp));
    return FSousChamps.back().get();
}

void TChampImportExport::DeleteTousLesSousChamps() {
    // The field becomes a simple one again, since being composite depends only on having
    // sub-fields. Mappings that still point at the destroyed fields must be emptied or changed
    // before they are used again.
    FSousChamps.clear();
}

bool TChampImportExport::ValeurEstObligatoire() const {
    // Only the direct group is consulted: a mandatory field in a mandatory group answers true even
    // when that group sits in an optional one.
    return !EstComposite() && FEstObligatoire && (!FPereComposite || FPereComposite->FEstObligatoire);
}

void TChampImportExport::SetLocaleMode(uint32_t) {}

// Recursive check whose rule depends on the group. With a mandatory direct member, the mandatory
// members must each pass and optional ones are ignored; with none, a single satisfied member is
// enough. For a mandatory group holding optional Rue and Ville, Ville alone passes; make Rue
// mandatory and Ville alone fails. The predicate decides what satisfied means: mapped for
// ValiderCorrespondance, filled for ObligationsValeursValidees.
bool TChampImportExport::ObligationsRespectees(TChampImportExport* F, const TypePredicatChamp& APredicat,
                                               const TypeHandlerImportExport* AHandler) {
    if (!F->EstComposite()) {
        if (!F->FEstObligatoire || APredicat(F)) return true;
        Signaler(AHandler, CVIE_ChampObligatoire, F);
        return false;
    }
    const bool tousRequis = F->AUnFilsDirectObligatoire();
    // An optional group inside a group of required members is not checked.
    if (!F->FEstObligatoire && (!F->FPereComposite || F->FPereComposite->AUnFilsDirectObligatoire()))
        return true;
    if (tousRequis) {
        bool ok = true;
        for (const auto& s : F->FSousChamps)
            if (!ObligationsRespectees(s.get(), APredicat, nullptr)) {
                // The nested call gets no handler, so a failure deep in a sub-group produces one
                // report, on the direct member of this group. The loop carries on to report the
                // other failing members too.
                Signaler(AHandler, CVIE_ChampObligatoire, s.get());
                ok = false;
            }
        return ok;
    }
    for (const auto& s : F->FSousChamps) {
        // A simple member goes straight to the predicate: it is optional here, so the recursive
        // check would accept it even when empty. A nested group is checked although optional,
        // because its parent has no mandatory member.
        const bool satisfait =
            s->EstComposite() ? ObligationsRespectees(s.get(), APredicat, nullptr) : APredicat(s.get());
        if (satisfait) return true;
    }
    // No member satisfied the group, and none can be blamed alone, so the group itself is
    // reported.
    Signaler(AHandler, CVIE_ChampObligatoire, F);
    return false;
}

bool TChampImportExport::ObligationsValeursValidees(const TypeHandlerImportExport& AHandlerErreur) {
    return ObligationsRespectees(
        this, [](const TChampImportExport* c) { return c->ValeurEstRenseignee(); }, &AHandlerErreur);
}

namespace {

// The missing fields are kept by address and named only when reported: a dry run checks
// every line, and most checks report nothing.
using TChampsManquants = std::vector<const TChampImportExport*>;

QStringList Chemins(const TChampsManquants& AChamps) {
    QStringList r;
    r.reserve(qsizetype(AChamps.size()));
    for (const TChampImportExport* c : AChamps) r.append(c->GetPath());
    return r;
}

}  // namespace

// Unlike ObligationsRespectees, this gathers the empty fields instead of reporting them. A simple
// field needs a value when it is mandatory or when its group has no mandatory member; otherwise
// its absence is accepted.
bool TChampImportExport::DependancesRenseignees(const TChampImportExport* G,
                                                std::vector<const TChampImportExport*>& AManquants) {
    const TChampImportExport* pere = G->FPereComposite;
    if (!G->EstComposite()) {
        if (G->FEstObligatoire || (pere && !pere->AUnFilsDirectObligatoire())) {
            if (G->ValeurEstRenseignee()) return true;
            AManquants.push_back(G);
            return false;
        }
        return true;
    }
    if (G->AUnFilsDirectObligatoire()) {
        bool ok = true;
        // No early exit, so that the list names each missing mandatory member rather than the
        // first one. Optional members are not visited.
        for (const auto& s : G->FSousChamps)
            if (s->FEstObligatoire && !DependancesRenseignees(s.get(), AManquants)) ok = false;
        return ok;
    }
    // A mandatory group without mandatory members passes on the first member that does. An
    // optional one falls through to true without adding to the list.
    if (G->FEstObligatoire) {
        for (const auto& s : G->FSousChamps)
            if (DependancesRenseignees(s.get(), AManquants)) return true;
        return false;
    }
    return true;
}

// Checks one simple field against its own group, then against each enclosing group outwards.
// Groups and top-level fields pass at once. The answer is the verdict of the outermost group,
// since each level overwrites the one before.
bool TChampImportExport::VerificationDependances(const TypeHandlerImportExport& AHandlerErreur,
                                                 int ANumTuple) {
    const TypeHandlerImportExport* h = &AHandlerErreur;
    if (EstComposite() || !FPereComposite) return true;
    TChampsManquants manquants;
    TChampImportExport* P = FPereComposite;
    bool dernier = true;
    if (P->FEstObligatoire && !P->AUnFilsDirectObligatoire()) {
        // In a mandatory group with no mandatory member, this field's own value is enough;
        // otherwise one of its siblings has to supply the value.
        dernier = ValeurEstRenseignee() || DependancesRenseignees(P, manquants);
        if (!dernier) Signaler(h, CVIE_ObligatoireDansGroupe, this, ANumTuple);
    } else if (P->AUnFilsDirectObligatoire()) {
        if (FEstObligatoire && !ValeurEstRenseignee()) {
            // An empty mandatory field is tolerated while its group is optional, and reported only
            // when the group is mandatory too.
            dernier = !P->FEstObligatoire;
            if (!dernier) Signaler(h, CVIE_ObligatoireDansGroupe, this, ANumTuple);
        } else {
            // Reached when the field is optional or already filled: what matters is then its
            // mandatory siblings. In a group with A mandatory and B optional, checking B while A
            // is empty reports B as the sender with A's path in the list.
            dernier = DependancesRenseignees(P, manquants);
            if (!dernier) Signaler(h, CVIE_DependancesManquantes, this, ANumTuple, Chemins(manquants));
        }
    }
    TChampImportExport* haut = P;
    for (TChampImportExport* g = P->FPereComposite; g; g = g->FPereComposite) {
        haut = g;
        // The list of missing fields is not emptied between levels, so a report for an outer group
        // also carries the paths gathered further in.
        dernier = DependancesRenseignees(g, manquants);
        if (!dernier) Signaler(h, CVIE_DependancesManquantes, this, ANumTuple, Chemins(manquants));
    }
    // One more report under the plain mandatory code, given only when the outermost group is
    // itself mandatory and its verdict was negative.
    if (haut->FEstObligatoire && !dernier) Signaler(h, CVIE_ChampObligatoire, this, ANumTuple);
    return dernier;
}

// --- TIterateurSousChamps ---

TIterateurSousChamps::TIterateurSousChamps(TListeChampsImportExport ASousChamps)
    : FSousChamps(std::move(ASousChamps)) {}

// Moves to the next simple field, going down into groups through a nested iterator; groups
// themselves are never returned. It starts before the first field, so it must be called once
// before Current. For A, G(B, C), D the stops are A, B, C, D.
bool TIterateurSousChamps::MoveNext() {
    if (FIterComposite) {
        if (FIterComposite->MoveNext()) return true;
        // The nested iterator is dropped once exhausted, because Current delegates to it for as
        // long as it exists.
        FIterComposite.reset();
    }
    while (++FIdxCourant < int(FSousChamps.size())) {
        TChampImportExport* c = FSousChamps[size_t(FIdxCourant)];
        if (!c->EstComposite()) return true;
        FIterComposite = c->GetIterateur();
        if (FIterComposite->MoveNext()) return true;
        FIterComposite.reset();
    }
    return false;
}

TChampImportExport* TIterateurSousChamps::Current() const {
    if (FIterComposite) return FIterComposite->Current();
    // Covers both the state before the first MoveNext, index -1, and the state after the end.
    if (FIdxCourant < 0 || FIdxCourant >= int(FSousChamps.size())) return nullptr;
    return FSousChamps[size_t(FIdxCourant)];
}

void TChampExport::GetAs(QString&, TOptionsFormatImportExport&) {}

// --- Mappings ---

int TCorrespondanceImportExport::IndexOf(const QString& ANom) const {
    // The index is rebuilt on the first lookup after a change, so a series of insertions or
    // removals costs one rebuild instead of one each.
    if (!FIndexAJour) {
        FIndex.clear();
        FIndex.reserve(qsizetype(FListe.size()));
        // From the end, so that a name stored twice keeps its first position.
        for (size_t i = FListe.size(); i-- > 0;) FIndex.insert(FListe[i].Nom, int(i));
        FIndexAJour = true;
    }
    // The name as stored is the usual case (each tuple hands every column over): found
    // without the collator.
    if (const auto it = FIndex.constFind(ANom); it != FIndex.cend()) return *it;
    // The index knows exact spellings only. A sorted list gets a second chance by binary search
    // with the case-insensitive comparison that ordered it; an unsorted one has no such order to
    // search.
    if (!FTriee) return -1;
    auto it = std::lower_bound(FListe.begin(), FListe.end(), ANom, [](const TEntree& e, const QString& n) {
        return AnsiCompareText(e.Nom, n) < 0;
    });
    if (it != FListe.end() && AnsiCompareText(it->Nom, ANom) == 0) return int(it - FListe.begin());
    return -1;
}

// Does not look for an existing entry of the same name; AjouterAssociation does that first. An
// unsorted list always appends, while a sorted one inserts at the name's place.
int TCorrespondanceImportExport::Ajouter(const QString& ANom, TChampImportExport* AChamp) {
    auto it = FListe.end();
    if (FTriee)
        it = std::lower_bound(FListe.begin(), FListe.end(), ANom, [](const TEntree& e, const QString& n) {
            return AnsiCompareText(e.Nom, n) < 0;
        });
    if (it == FListe.end()) {
        FListe.push_back({ANom, AChamp, dynamic_cast<TChampImport*>(AChamp)});
        const int i = int(FListe.size()) - 1;
        // Appending moves no entry, so the index is extended rather than rebuilt. A name already
        // present keeps its earlier position, as in the full rebuild.
        if (FIndexAJour && !FIndex.contains(ANom)) FIndex.insert(ANom, i);
        return i;
    }
    it = FListe.insert(it, {ANom, AChamp, dynamic_cast<TChampImport*>(AChamp)});
    // Entries after the insertion point have shifted by one, which makes their indexed positions
    // wrong.
    IndexPerime();
    return int(it - FListe.begin());
}

bool TCorrespondanceImportExport::ChampEstAssocie(const TChampImportExport* AChamp) const {
    return std::any_of(FListe.begin(), FListe.end(), [&](const TEntree& e) { return e.Champ == AChamp; });
}

// True when the field or something below it is mapped, so a group counts as concerned through a
// single mapped member.
bool TCorrespondanceImportExport::ConcerneChamp(const TChampImportExport* AChamp) const {
    if (!AChamp) return false;
    if (ChampEstAssocie(AChamp)) return true;
    for (TChampImportExport* s : AChamp->GetListeSousChamps())
        if (ConcerneChamp(s)) return true;
    return false;
}

// Tells whether the mapping, as it stands, makes this field necessary. A mandatory field is
// required only if its enclosing groups are too, which the recursion checks upwards. An optional
// group with a mandatory member becomes required as soon as something in it is mapped: mapping an
// optional Ville makes a mandatory Rue beside it required.
bool TCorrespondanceImportExport::RequiertChamp(const TChampImportExport* F) const {
    const TChampImportExport* P = F->PereComposite();
    if (F->EstObligatoire()) return !P || RequiertChamp(P);
    if (F->EstComposite()) {
        if (ConcerneChamp(F) && F->AUnFilsDirectObligatoire()) return true;
        // A nested optional group can stand in for its siblings, so it is required only while
        // nothing in the mandatory parent is mapped.
        if (P && !P->AUnFilsDirectObligatoire()) return P->EstObligatoire() && !ConcerneChamp(P);
        return false;
    }
    return P && RequiertChamp(P) && !P->AUnFilsDirectObligatoire();
}

bool TCorrespondanceImportExport::ChampEstManquant(const TChampImportExport* F) const {
    const TChampImportExport* P = F->PereComposite();
    // Where one member is enough for a required group, mapping one clears the missing state of its
    // siblings as well; otherwise the field is judged on its own mapping.
    if (P && RequiertChamp(P) && !P->AUnFilsDirectObligatoire()) return !ConcerneChamp(P);
    return RequiertChamp(F) && !ConcerneChamp(F);
}

void TCorrespondanceImportExport::Sauvegarder(TProprietes& AProprietes) const {
    // A column without a field is saved with an empty value, which ChargerCorrespondance turns
    // back into an unassociated column. The field's plain name is stored, not its path.
    for (const TEntree& e : FListe) AProprietes.Affecter(e.Nom, e.Champ ? e.Champ->Nom() : QString());
}

void TCorrespondanceImportExport::AjouterAssociation(const QString& AChampSource,
                                                     TChampImportExport* AChamp) {
    // A field that refuses several columns is first detached from the one it had. That column
    // stays in the list without a field, so no position changes and the index remains valid.
    if (AChamp && !AChamp->AutoriseAssociationMultiple())
        for (TEntree& e : FListe)
            if (e.Champ == AChamp) {
                e.Champ = nullptr;
                e.Import = nullptr;
                break;
            }
    const int i = IndexOf(AChampSource);
    if (i >= 0) {
        FListe[size_t(i)].Champ = AChamp;
        // Champ and Import must change together: imports read Import through GetAssocie, while the
        // obligation checks compare Champ.
        FListe[size_t(i)].Import = dynamic_cast<TChampImport*>(AChamp);
    } else
        Ajouter(AChampSource, AChamp);
}

bool TCorrespondanceImport::NotifierDonneeImport(const QString& AChampSource,
                                                 TOptionsFormatImportExport& AFormat, const QString& AData) {
    TChampImport* champ = GetAssocie(AChampSource);
    if (!champ) return false;
    try {
        champ->SetFrom(AData, AFormat, FAutoCorrection);
    } catch (const EExceptionImportExport&) {
        // Caught first because it derives from Exception: the clause below would otherwise wrap it
        // and lose its own class.
        throw;
    } catch (const Exception& e) {
        // Another kind of failure of the conversion: reported like a value problem.
        throw EWrappeurExceptionChampImportExport(AChampSource, e.Message());
    }
    return true;
}

void TCorrespondanceImport::DefinirChampsSources(const QStringList& AChampsSources) {
    // The entries are built without Ajouter, so the order and uniqueness that IndexOf's binary
    // search needs are restored below. Columns nom, Age, NOM end up as Age, nom.
    FListe.clear();
    IndexPerime();
    FListe.reserve(size_t(AChampsSources.size()));
    for (const QString& nom : AChampsSources) FListe.push_back({nom, nullptr, nullptr});
    // The list is sorted: stable, then the first of equal names kept, which is what one
    // Associer per name would leave.
    std::stable_sort(FListe.begin(), FListe.end(),
                     [](const TEntree& a, const TEntree& b) { return AnsiCompareText(a.Nom, b.Nom) < 0; });
    FListe.erase(
        std::unique(FListe.begin(), FListe.end(),
                    [](const TEntree& a, const TEntree& b) { return AnsiCompareText(a.Nom, b.Nom) == 0; }),
        FListe.end());
}

TChampImport* TCorrespondanceImport::GetAssocie(const QString& AChampSource) const {
    const int i = IndexOf(AChampSource);
    return i < 0 ? nullptr : GetAssocie(i);
}

TChampImport* TCorrespondanceImport::GetAssocie(int AIndex) const {
    if (AIndex < 0 || AIndex >= int(FListe.size())) return nullptr;
    // Null can mean a bad index, a column with no field, or a field that is not an import field.
    return FListe[size_t(AIndex)].Import;
}

QString TCorrespondanceImport::GetChampSource(int AIndex) const {
    if (AIndex < 0 || AIndex >= int(FListe.size())) return {};
    return FListe[size_t(AIndex)].Nom;
}

QString TCorrespondanceImport::ChampSourceOf(const TChampImport* AChamp) const {
    // A field associated with several columns answers the first in list order, and one that is not
    // mapped gives an empty name.
    for (const TEntree& e : FListe)
        if (e.Champ == AChamp) return e.Nom;
    return {};
}

int TCorrespondanceImport::NbChampsAssocies() const {
    // Counts columns, so a field associated with two of them counts twice.
    return int(
        std::count_if(FListe.begin(), FListe.end(), [](const TEntree& e) { return e.Champ != nullptr; }));
}

void TCorrespondanceImport::ChangerChampSource(const QString& AOldChampSource,
                                               const QString& ANewChampSource) {
    const int i = IndexOf(AOldChampSource);
    if (i < 0) return;
    // The field is read before the entry is erased. The new name is then added at its own sorted
    // place, or takes over the column if that name already exists, replacing its field.
    TChampImportExport* champ = FListe[size_t(i)].Champ;
    FListe.erase(FListe.begin() + i);
    IndexPerime();
    AjouterAssociation(ANewChampSource, champ);
}

void TCorrespondanceExport::AjouterChampAExporter(TChampExport* AChamp) {
    if (!AChamp) return;
    // Removing first prevents a double entry; since this list is unsorted, a field added again
    // moves to the end of the export.
    SupprimerChampAExporter(AChamp);
    Ajouter(AChamp->Nom(), AChamp);
}

void TCorrespondanceExport::SupprimerChampAExporter(TChampExport* AChamp) {
    auto it = std::find_if(FListe.begin(), FListe.end(), [&](const TEntree& e) { return e.Champ == AChamp; });
    if (it == FListe.end()) return;
    FListe.erase(it);
    IndexPerime();
}

// Prepares the fields for the format, then, with one column per value, puts the sub-fields of a
// replaceable group in the group's place. Entries A, L, B with L holding X and Y become A, L~X,
// L~Y, B. This changes the mapping itself, and only the last such group is expanded.
void TCorrespondanceExport::InitialiserArbre(TOptionsFormatImportExport& AFormat) {
    int remplace = -1;
    for (size_t i = 0; i < FListe.size(); ++i) {
        TChampImportExport* c = FListe[i].Champ;
        if (!c) continue;
        c->Initialiser(AFormat);
        if (c->EstCompositeRemplacable() && AFormat.FOptionListe == tfelUneParColonne) remplace = int(i);
    }
    if (remplace < 0) return;
    TChampImportExport* composite = FListe[size_t(remplace)].Champ;
    std::vector<TEntree> sous;
    // The sub-fields are collected before the group's entry is erased, and take their path as
    // entry name so that members of different groups stay distinct.
    for (TChampImportExport* s : composite->GetListeSousChamps()) {
        sous.push_back({s->GetPath(), s});
        s->Initialiser(AFormat);
    }
    FListe.erase(FListe.begin() + remplace);
    FListe.insert(FListe.begin() + remplace, sous.begin(), sous.end());
    IndexPerime();
}

// Shares its cursor with GetNextDonneeExport, so InitialiserParcoursArbre must be called between
// listing the columns and reading the values. An entry without a field still takes up a column,
// with an empty name.
bool TCorrespondanceExport::GetNextNomColonne(TChampExport*& AChamp, QString& ANomColonne) {
    if (FIdxSousChamp >= int(FListe.size())) {
        AChamp = nullptr;
        ANomColonne.clear();
        return false;
    }
    AChamp = static_cast<TChampExport*>(FListe[size_t(FIdxSousChamp++)].Champ);
    ANomColonne = AChamp ? AChamp->GetNomColonne() : QString();
    return true;
}

bool TCorrespondanceExport::GetNextDonneeExport(TOptionsFormatImportExport& AFormat, TChampExport*& AChamp,
                                                QString& AData) {
    if (FIdxSousChamp >= int(FListe.size())) return false;
    // The cast is unchecked: the entries of an export mapping must hold export fields. An entry
    // with none raises, where GetNextNomColonne lets it pass.
    AChamp = static_cast<TChampExport*>(FListe[size_t(FIdxSousChamp)].Champ);
    if (!AChamp) throw EChampExportVide(QString());
    try {
        AChamp->GetAs(AData, AFormat);
    } catch (const EExceptionImportExport&) {
        throw;
    } catch (const Exception& e) {
        // Reported per tuple like a value problem.
        throw EWrappeurExceptionChampImportExport(AChamp->Nom(), e.Message());
    }
    // The cursor moves only after a successful read. After an exception it stays on the failing
    // entry, and the next tuple has to restart the walk.
    ++FIdxSousChamp;
    return true;
}

QStringList TCorrespondanceExport::NomsEntrees() const {
    QStringList r;
    for (const TEntree& e : FListe) r.append(e.Nom);
    return r;
}

QString TSourceImport::GetChampSource(int AIndex) const {
    return AIndex >= 0 && AIndex < FChampSource.size() ? FChampSource[AIndex] : QString();
}

// --- TImportExport ---

TImportExport::~TImportExport() = default;

bool TImportExport::ValiderCorrespondance(TCorrespondanceImport& ACorresp,
                                          const TypeHandlerImportExport& AHandlerErreur) {
    // An empty handler becomes a null pointer, which also tells the loop to stop at the first
    // failure since nobody would read the others.
    const TypeHandlerImportExport* h = AHandlerErreur ? &AHandlerErreur : nullptr;
    auto associe = [&](const TChampImportExport* c) { return ACorresp.ChampEstAssocie(c); };
    bool ok = true;
    for (auto& c : FChamps) {
        if (!TChampImportExport::ObligationsRespectees(c.get(), associe, h)) {
            ok = false;
            if (!h) break;
        }
    }
    if (!ok) Signaler(h, CVIE_Correspondance, &ACorresp);
    return ok;
}

int TImportExport::GetNbChampsEtSousChamps() const {
    int n = 0;
    for (const auto& c : FChamps) n += c->GetNbChamps();
    return n;
}

void TImportExport::InitialiserChamps() {
    for (auto& c : FChamps) c->InitialiserValeur();
}

QString TImportExport::GetPathChampParNomRef(const QString& ANom) const {
    if (ANom.isEmpty()) return {};
    TChampImportExport* c = RechercherChampParNom(ANom);
    return c ? c->GetPath() : QString();
}

void TImportExport::ChargerCorrespondance(TCorrespondanceImportExport& ACorresp,
                                          const TProprietes& AProprietes) const {
    ACorresp.Vider();
    for (int i = 0; i < AProprietes.NbProprietes(); ++i) {
        QString nom;
        TProprietes::TypeValeurProp v;
        AProprietes.GetPropNumero(i, nom, v);
        if (v.TypeProp != TProprietes::tvString) continue;
        // A name that matches no field keeps its column, unassociated. The search returns the
        // first field of that name, so fields sharing a name in different groups all reload onto
        // that first one.
        ACorresp.AjouterAssociation(nom, v.VString.isEmpty() ? nullptr : RechercherChampParNom(v.VString));
    }
}

namespace {

// Depth first, a group before its members: a group and a member of the same name resolve to the
// group.
TChampImportExport* ChercherParNom(TChampImportExport* c, const QString& ANom) {
    if (MemeNom(c->Nom(), ANom)) return c;
    for (TChampImportExport* s : c->GetListeSousChamps())
        if (TChampImportExport* r = ChercherParNom(s, ANom)) return r;
    return nullptr;
}

}  // namespace

TChampImportExport* TImportExport::RechercherChampParNom(const QString& ANom) const {
    for (const auto& c : FChamps)
        if (TChampImportExport* r = ChercherParNom(c.get(), ANom)) return r;
    return nullptr;
}

TChampImportExport* TImportExport::RechercherChampParPath(const QString& APath) const {
    const qsizetype p = APath.indexOf(u'~');
    // Splits off the top level only: "A~B~C" gives "A" and "B~C", the rest being resolved by
    // GetSousChamp. Without a separator the rest is empty and the top-level field itself comes
    // back.
    const QString tete = p < 0 ? APath : APath.left(p);
    const QString reste = p < 0 ? QString() : APath.mid(p + 1);
    for (const auto& c : FChamps)
        if (MemeNom(c->Nom(), tete)) return c->GetSousChamp(reste);
    return nullptr;
}

// --- TImport ---

void TImport::NotifierNouveauTuple(int, TSourceImport&, TCorrespondanceImport&) {}
bool TImport::ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) {
    return true;
}
void TImport::PreparerImport(TOptionsFormatImportExport&) {}

namespace {

template <class T>
T* Transtyper(TChampImportExport* c) {
    // Not found stays null, while a field of the wrong kind raises, so callers can tell the two
    // apart.
    if (!c) return nullptr;
    T* r = dynamic_cast<T*>(c);
    if (!r) throw EInvalidCast(SysConst_SInvalidCast);
    return r;
}

}  // namespace

TChampImport* TImport::GetChampParPath(const QString& APath) const {
    return Transtyper<TChampImport>(RechercherChampParPath(APath));
}

bool TImport::ValiderChampsObligatoires(const TypeHandlerImportExport& AHandlerErreur, int) {
    bool ok = true;
    for (auto& c : FChamps) {
        if (!c->ObligationsValeursValidees(AHandlerErreur)) {
            ok = false;
            // Without a handler the first failure settles the answer; with one, the remaining
            // fields are checked so that their problems are reported too.
            if (!AHandlerErreur) break;
        }
    }
    return ok;
}

// The two nested try blocks pair each opening with its closing: once InitialiserImport has
// succeeded FinaliserImport runs, and once InitialiserSource has succeeded FinaliserSource runs,
// before it. An initialisation that raises is not followed by its own finalisation.
int TImport::LancerImport(TSourceImport& ASource, TCorrespondanceImport& ACorresp,
                          const TypeHandlerImportExport& AHandlerErreur,
                          const std::function<void()>& AEntreLots, int ALignesParLot) {
    int acceptes = 0;
    InitialiserImport(ACorresp);
    try {
        ASource.InitialiserSource();
        try {
            int numero = 0;
            while (ASource.ProchainTupleImport()) {
                if (AEntreLots && ALignesParLot > 0 && numero > 0 && numero % ALignesParLot == 0)
                    AEntreLots();
                ++numero;
                NotifierNouveauTuple(numero, ASource, ACorresp);
                // Values are reset before each tuple; otherwise a column the source leaves out
                // would keep the value of the previous line.
                InitialiserChamps();
                try {
                    ASource.ImporterTuple(ACorresp);
                } catch (const EExceptionImportExport& e) {
                    // A refused tuple: reported, and the run goes on with the next one.
                    if (AHandlerErreur) AHandlerErreur(CVIE_ExceptionImport, this, &e, numero, {});
                    continue;
                }
                // ValiderTuple only sees tuples whose mandatory values are present, and a tuple
                // failing here gets a different code from one it refuses.
                if (ValiderChampsObligatoires(AHandlerErreur, numero)) {
                    if (ValiderTuple(numero, ACorresp, AHandlerErreur))
                        ++acceptes;
                    else
                        Signaler(&AHandlerErreur, CVIE_TupleRefuse, &ASource, numero);
                } else {
                    Signaler(&AHandlerErreur, CVIE_ValeursManquantes, &ASource, numero);
                }
            }
            // Runs once after the last tuple, while the source is still open; an exception here
            // still closes the source and the import.
            ValiderEtTransfererImport(AHandlerErreur, ACorresp);
        } catch (...) {
            ASource.FinaliserSource();
            throw;
        }
        ASource.FinaliserSource();
    } catch (...) {
        FinaliserImport();
        throw;
    }
    FinaliserImport();
    return acceptes;
}

// --- TCibleExport ---

void TCibleExport::ExporterValeurs(const TValeursTupleExport&) {
    // Targets that answer true to FormateDepuisValeurs must override this; the base can only
    // refuse.
    throw EInvalidOperation(u"ExporterValeurs"_qs);
}

TValeursTupleExport TCibleExport::ValeursTuple(TCorrespondanceExport& ACorresp,
                                               TOptionsFormatImportExport& AFormat) {
    TValeursTupleExport r;
    // Restarting here also recovers from an earlier walk that an exception left in the middle.
    ACorresp.InitialiserParcoursArbre();
    TChampExport* champ = nullptr;
    QString valeur;
    while (ACorresp.GetNextDonneeExport(AFormat, champ, valeur)) {
        r.emplace_back(champ, std::move(valeur));
        // A field whose GetAs writes nothing leaves the string as it was, so it is emptied to keep
        // one field's value from showing up under the next.
        valeur = QString();
    }
    ACorresp.FinaliserParcoursArbre();
    return r;
}

// --- TExport ---

TChampExport* TExport::GetChampParPath(const QString& APath) const {
    return Transtyper<TChampExport>(RechercherChampParPath(APath));
}

TChampExport* TExport::GetChampParNomRef(const QString& ANomRef) const {
    return Transtyper<TChampExport>(RechercherChampParNom(ANomRef));
}

TChampExport* TExport::GetChampExport(int N) const {
    // N must be within the top-level fields: GetChamp indexes without checking.
    return Transtyper<TChampExport>(GetChamp(N));
}

int TExport::LancerExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp,
                          const TypeHandlerImportExport& AHandlerErreur, Ref<IProgression> AProgression) {
    FProgression = std::move(AProgression);
    int ecrits = 0;
    InitialiserExport(ACible);
    try {
        ACible.InitialiserCible(ACorresp);
        try {
            int commences = 0;
            // The walk advances before the limit is tested: with a limit of 2, a third tuple is
            // fetched and then dropped. A limit of 0 writes nothing.
            while (ProchainTupleExport(ACible, ACorresp) &&
                   (FNombreTuple == -1 || commences < FNombreTuple)) {
                if (FProgression) FProgression->SetValeur(uint32_t(FCptData));
                // Counts tuples begun, failed ones included. The limit and the number given to the
                // handler use this count, while the answer counts only those written.
                ++commences;
                try {
                    ACible.ExporterTuple(ACorresp);
                    ++ecrits;
                } catch (const EExceptionImportExport& e) {
                    // A tuple that cannot be written: reported, and the run goes on.
                    if (AHandlerErreur) AHandlerErreur(CVIE_ExceptionExport, this, &e, commences, {});
                }
            }
        } catch (...) {
            ACible.FinaliserCible();
            throw;
        }
        ACible.FinaliserCible();
    } catch (...) {
        FinaliserExport();
        throw;
    }
    FinaliserExport();
    return ecrits;
}

}  // namespace orv
