/*
 * Holds the entries in a vector whose index is the base number, and runs the life of each pair of
 * objects. Instancier fills an entry through an instantiator; FreeNetBase empties it but leaves
 * the slot, so the numbers of the other bases do not move. Lookups by number go through Couple,
 * which does the bounds check for them. Subscribers run in the middle of both operations and may
 * change the list, so the entry is looked up again after a notification. The free functions
 * forward to one list, made on first use and withdrawn in Finaliser.
 */
#include "persistance/ListeBases.h"

#include <array>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "xi/BaseXi.h"

namespace orv {

namespace {

std::unique_ptr<TListeNetBases> g_listeNetBases;

// The order follows TypeEvenementListeBase: the enum value indexes this array, and
// QuelEvenementListeBases gives the index back as the event. ELB_Suppression is 2, so it reads the
// third name.
const std::array<QString, 3> cNomsEvenements = {
    QStringLiteral("ELB_AjoutCreation"),
    QStringLiteral("ELB_AjoutManuel"),
    QStringLiteral("ELB_Suppression"),
};

}  // namespace

// Defined here, where TBaseXi is a complete type: the header only declares it, and unique_ptr
// needs the full class to delete it.
TypeCoupleBaseXiNetBase::TypeCoupleBaseXiNetBase() = default;
// Left alone, the members would be destroyed in reverse order of declaration, BaseXi before
// NetBase, so the body resets them by hand.
TypeCoupleBaseXiNetBase::~TypeCoupleBaseXiNetBase() {
    // The persisted base goes first: it still refers to its base of tables.
    NetBase.reset();
    BaseXi.reset();
}

// --- Publisher ---

TStringDynArray TPublisherListeBases::EvenementListeBases(TypeEvenementListeBase AEvt) {
    return TStringDynArray{cNomsEvenements.at(AEvt)};
}

void TPublisherListeBases::NotifierEvenementListeBases(TypeEvenementListeBase AEvt,
                                                       TypeCoupleBaseXiNetBase* AArg) {
    Notifier(EvenementListeBases(AEvt), AArg);
}

int TPublisherListeBases::QuelEvenementListeBases(QStringView AMorceauEvt) {
    for (size_t i = 0; i < cNomsEvenements.size(); ++i)
        if (cNomsEvenements[i] == AMorceauEvt) return int(i);
    return -1;
}

// --- List ---

TListeNetBases::TListeNetBases() : FPublisher(std::make_unique<TPublisherListeBases>()) {}

TListeNetBases::~TListeNetBases() {
    Vider();
}

TypeCoupleBaseXiNetBase* TListeNetBases::Couple(int32_t ANumero) const {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    // With three entries, 0 to 2 pass and 3 gives nullptr.
    if (ANumero < 0 || ANumero >= Longueur()) return nullptr;
    return FCouplesBases[size_t(ANumero)].get();
}

INetBaseListe* TListeNetBases::GetNetBase(int32_t ANumero) const {
    auto couple = Couple(ANumero);
    return couple ? couple->NetBase.get() : nullptr;
}

TBaseXi* TListeNetBases::GetBaseXi(int32_t ANumero) const {
    auto couple = Couple(ANumero);
    return couple ? couple->BaseXi.get() : nullptr;
}

void TListeNetBases::MettreAJourGlobales(int32_t ANumero, TBaseXi* ABaseXi) {
    if (FMajGlobalesTablesXi) FMajGlobalesTablesXi->MettreAJour(ANumero, ABaseXi);
}

INetBaseListe* TListeNetBases::Instancier(int32_t ANumero, IInstanciateurBase* AInstanciateurBase) {
    if (ANumero < 0) throw ERangeError(ListeBases_RS_NumeroInvalide, {ANumero});
    // Held: a subscriber may replace the default instantiator while this one works.
    Ref<IInstanciateurBase> instanciateur(AInstanciateurBase ? AInstanciateurBase : FInstanciateurBase.get());
    if (!instanciateur) throw Exception(ListeBases_RS_SansInstanciateur);
    // Overwriting a base would leave its subscribers and the globals pointing at freed
    // objects: it leaves the list the ordinary way first.
    FreeNetBase(ANumero);
    while (Longueur() <= ANumero) FCouplesBases.push_back(std::make_unique<TypeCoupleBaseXiNetBase>());
    // The list has at least ANumero + 1 entries here: asking for 4 on a list of two adds entries
    // 2, 3 and 4, and 2 and 3 stay empty.
    TypeCoupleBaseXiNetBase* couple = FCouplesBases[size_t(ANumero)].get();
    instanciateur->InstancierBase(ANumero, couple->BaseXi, couple->NetBase);
    if (couple->NetBase) couple->NetBase->SetBaseXi(couple->BaseXi.get());
    MettreAJourGlobales(ANumero, couple->BaseXi.get());
    // Sent last, so that subscribers get an entry already linked and known to the globals.
    FPublisher->NotifierEvenementListeBases(ELB_AjoutCreation, couple);
    // A subscriber may have freed the base or emptied the list.
    return GetNetBase(ANumero);
}

void TListeNetBases::FreeNetBase(int32_t ANumero) {
    if (!NetBaseAssignee(ANumero)) return;
    // The globals are cleared before subscribers run, while the entry they receive still holds its
    // objects.
    MettreAJourGlobales(ANumero, nullptr);
    FPublisher->NotifierEvenementListeBases(ELB_Suppression, FCouplesBases[size_t(ANumero)].get());
    // Looked up again: a subscriber may have emptied the list meanwhile.
    if (auto couple = Couple(ANumero)) {
        // Taken out of the entry before being destroyed, so that a lookup of this number made
        // during the destruction finds no base.
        std::unique_ptr<INetBaseListe> netBase = std::move(couple->NetBase);
        std::unique_ptr<TBaseXi> baseXi = std::move(couple->BaseXi);
        netBase.reset();
        baseXi.reset();
    }
}

int32_t TListeNetBases::RangNetBase(const INetBaseListe* ANetBase) const {
    if (!ANetBase) return -1;
    for (int32_t i = 0; i < Longueur(); ++i)
        if (FCouplesBases[size_t(i)]->NetBase.get() == ANetBase) return i;
    return -1;
}

bool TListeNetBases::NetBaseAssignee(int32_t ANumero) const {
    return GetNetBase(ANumero) != nullptr;
}

bool TListeNetBases::NetBaseChargee(int32_t ANumero) const {
    auto netBase = GetNetBase(ANumero);
    return netBase && netBase->EstChargee();
}

bool TListeNetBases::NetBaseModifiee(int32_t ANumero) const {
    auto netBase = GetNetBase(ANumero);
    return netBase && netBase->EstBaseModifiee();
}

QString TListeNetBases::NomFichierNetBase(int32_t ANumero) const {
    return NetBaseChargee(ANumero) ? TPath::NomFichier(GetNetBase(ANumero)->GetChemin()) : QString();
}

QString TListeNetBases::RepertoireNetBase(int32_t ANumero) const {
    return NetBaseChargee(ANumero) ? TPath::Dossier(GetNetBase(ANumero)->GetChemin()) : QString();
}

QString TListeNetBases::NomAffichageNetBase(int32_t ANumero) const {
    return NetBaseChargee(ANumero) ? GetNetBase(ANumero)->GetNomAffichage() : QString();
}

QString TListeNetBases::CheminNetBase(int32_t ANumero) const {
    auto netBase = GetNetBase(ANumero);
    return netBase ? netBase->GetChemin() : QString();
}

int32_t TListeNetBases::RangLibre() const {
    // An emptied slot is reused before the list grows: with 0 and 2 taken the answer is 1; with 0
    // to 2 taken it is 3, which Instancier accepts by adding an entry.
    for (int32_t i = 0; i < Longueur(); ++i)
        if (!FCouplesBases[size_t(i)]->NetBase) return i;
    return Longueur();
}

void TListeNetBases::Vider() {
    // Moved out first, so that queries made while the bases are freed see an empty list.
    auto couples = std::move(FCouplesBases);
    FCouplesBases.clear();
    for (auto& couple : couples) couple.reset();
}

INetBaseListe* TListeNetBases::NetBasePubliee() const {
    if (!FInstanciateurBase) throw Exception(ListeBases_RS_AucuneBasePubliee);
    return FInstanciateurBase->GetNetBasePubliee();
}

INetBaseTaches* TListeNetBases::NetBaseDeNumero(int ANumero) {
    // dynamic_cast turns a null pointer into a null pointer, so an unassigned number needs no test
    // of its own.
    return dynamic_cast<INetBaseTaches*>(GetNetBase(ANumero));
}

// --- Process-wide list ---

TListeNetBases& TSingletonListeNetBases::GetListeNetBases() {
    // A call made after Finaliser finds the pointer null, and so builds and registers a new list.
    if (!g_listeNetBases) {
        g_listeNetBases = std::make_unique<TListeNetBases>();
        DefinirListeNetBasesTaches(g_listeNetBases.get());
        TClasseFinalisable::Recenser(&TSingletonListeNetBases::Finaliser);
    }
    return *g_listeNetBases;
}

void TSingletonListeNetBases::Finaliser() {
    // Released before it is freed: a base freed meanwhile must not find a half-gone list.
    auto liste = std::move(g_listeNetBases);
    if (!liste) return;
    // Withdrawn from the scheduled tasks unless another list took its place.
    IListeNetBasesTaches* enregistree = DefinirListeNetBasesTaches(nullptr);
    // The call above gave back the list it replaced; if that was a different one, it is put back
    // in its place.
    if (enregistree != liste.get()) DefinirListeNetBasesTaches(enregistree);
    liste.reset();
}

TListeNetBases& ListeNetBasesGlobale() {
    return TSingletonListeNetBases::GetListeNetBases();
}
INetBaseListe* NetBaseDeNumero(int32_t ANumero) {
    return ListeNetBasesGlobale().GetNetBase(ANumero);
}
INetBaseListe* NetBaseCourante() {
    return ListeNetBasesGlobale().GetNetBase(NumeroBaseCourante());
}
void LibererNetBase(int32_t ANumero) {
    ListeNetBasesGlobale().FreeNetBase(ANumero);
}
bool EstNetBaseAssignee(int32_t ANumero) {
    return ListeNetBasesGlobale().NetBaseAssignee(ANumero);
}
bool EstNetBaseChargee(int32_t ANumero) {
    return ListeNetBasesGlobale().NetBaseChargee(ANumero);
}
QString NomFichierDeNetBase(int32_t ANumero) {
    return ListeNetBasesGlobale().NomFichierNetBase(ANumero);
}
QString RepertoireDeNetBase(int32_t ANumero) {
    return ListeNetBasesGlobale().RepertoireNetBase(ANumero);
}
int32_t RangLibreNetBase() {
    return ListeNetBasesGlobale().RangLibre();
}
QString CheminDeNetBase(int32_t ANumero) {
    return ListeNetBasesGlobale().CheminNetBase(ANumero);
}

}  // namespace orv
