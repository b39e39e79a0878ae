/*
 * Implements what arrays share whatever their element type: linking class and element descriptors,
 * streaming, copying options, sorting, finding duplicates and tracing. TCustomArray works through
 * virtual element operations (compare, swap, empty, stream) that TArrayDe supplies, so the
 * algorithms here handle positions, not values. The sorted mark, comparison mode and comparison
 * parameter act as one state: Trier sets them, EstTriePour tests them, and TArrayDe's search picks
 * binary or linear from them. Serialiser and Deserialiser must stay in step, field for field.
 */
#include "foundation/types/TableauxSerialisables.h"

namespace orv {

// ---------------------------------------------------------------------------
// Links between array classes and element types

TAvecMetaInfoTypeElements::~TAvecMetaInfoTypeElements() {
    // The host descriptor is going: the element type must not keep a link to it.
    if (!FMetaInfo || !FHote) return;
    // An array class declared later for the same element type may have taken over the back link,
    // so it is cleared only while it still names this host. Lien() reads the bare pointer, where
    // GetMetaInfoClasseArray would build a counted reference to a descriptor being destroyed.
    if (Ref<IAvecClasseArray> avec = Supports<IAvecClasseArray>(FMetaInfo)) {
        auto* lien = dynamic_cast<TAvecClasseArray*>(avec.get());
        if (lien && lien->Lien() == FHote) avec->SetMetaInfoClasseArray(nullptr);
    }
}

void TClasseArray::DeclarerInstanciateurs(IMetaInfoClasse* AMetaInfo) const {
    AMetaInfo->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurArray>(this));
    AMetaInfo->AjouterExtension(IInstanciateurArray::IID, Creer<TInstanciateurArray>(this));
    LierTypeElements(AMetaInfo);
}

Ref<IMetaInfoClasse> TClasseArray::DeclarerMetaInfoClasse() const {
    // Stays in scope until the return, so it spans both the base declaration and the linking.
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> mc = TClasseSerialisable::DeclarerMetaInfoClasse();
    LierTypeElements(mc.get());
    return mc;
}

void TClasseArray::LierTypeElements(IMetaInfoClasse* AMetaInfo) const {
    // DeclarerInstanciateurs and DeclarerMetaInfoClasse both come here; once the extension is
    // present, a further call does nothing.
    if (!AMetaInfo || Supports<IAvecMetaInfoTypeElements>(AMetaInfo)) return;
    Ref<IMetaInfo> type = DeclarerMetaInfoTypeElements();
    if (!type) return;  // abstract class
    // This direction holds a counted reference to the element type, while the way back is a bare
    // pointer: counting both would form a cycle keeping the two descriptors alive.
    AMetaInfo->AjouterExtension(IAvecMetaInfoTypeElements::IID,
                                Creer<TAvecMetaInfoTypeElements>(type, AMetaInfo));
    // The element type leads to the array class declared last for it.
    if (Ref<IAvecClasseArray> avec = Supports<IAvecClasseArray>(type))
        avec->SetMetaInfoClasseArray(AMetaInfo);
    else
        type->AjouterExtension(IAvecClasseArray::IID, Creer<TAvecClasseArray>(AMetaInfo));
}

// ---------------------------------------------------------------------------
// TCustomArray

TCustomArray::TCustomArray(int32_t, int32_t AIncrement, bool ALibererAZero)
    : TObjetSerialisable(ALibererAZero), FIncrementTaille(AIncrement) {}

Ref<IMetaInfoClasse> TCustomArray::GetMetaInfoClasse() {
    return static_cast<const TClasseArray&>(GetClass()).DeclarerMetaInfoClasse();
}

void TCustomArray::Serialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TObjetSerialisable::Serialiser(AFormatter, AFormat);
    AFormatter->WriteInteger(GetTaille());
    AFormatter->WriteInteger(FIncrementTaille);
    AFormatter->WriteBoolean(FLibererElements);
    AFormatter->WriteBoolean(FTrie);
    AFormatter->WriteInteger(FModeComparaison);
    AFormatter->WriteObject(FParamComparaison.get(), AFormat);
    AFormatter->WriteBoolean(FToujoursTrie);
    AFormatter->WriteBoolean(FDoublonsAutorises);
    AFormatter->WriteBoolean(FTraceActive);
    const int32_t n = GetNombreElements();
    AFormatter->WriteInteger(n);
    for (int32_t i = 0; i < n; ++i) SerialiserElement(i, AFormatter, AFormat);
}

void TCustomArray::Deserialiser(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TObjetSerialisable::Deserialiser(AFormatter, AFormat);
    // Runs before the new options are applied, so the old elements are emptied under the
    // FLibererElements value they were held with.
    Vider();
    // A formatter that does not raise answers -1 and leaves the value alone: the
    // reading stops there with the array empty.
    auto echec = [&](int32_t r) {
        if (r >= 0) return false;
        if (AFormatter->GetRaiseOnError()) ErreurLecture();
        return true;
    };
    // Fields are read into locals first, so a reading that stops early leaves the options as they
    // were.
    int32_t taille = 0, increment = 0, mode = 0, nombre = 0;
    bool liberer = false, trie = true, toujours = false, doublons = true, trace = true;
    if (echec(AFormatter->ReadInteger(taille)) || echec(AFormatter->ReadInteger(increment)) ||
        echec(AFormatter->ReadBoolean(liberer)) || echec(AFormatter->ReadBoolean(trie)) ||
        echec(AFormatter->ReadInteger(mode)))
        return;
    if (taille < 0) ErreurLecture();
    Ref<IInterface> param = AFormatter->ReadObject(AFormat);
    if (echec(AFormatter->ReadBoolean(toujours)) || echec(AFormatter->ReadBoolean(doublons)) ||
        echec(AFormatter->ReadBoolean(trace)) || echec(AFormatter->ReadInteger(nombre)))
        return;
    // Every element takes at least one byte: a count the stream cannot hold is refused
    // before anything is allocated.
    if (nombre < 0) ErreurLecture();
    // With 200 bytes left, a count of 200 passes and 201 is refused.
    if (TStream* flux = AFormatter->GetStream(); flux && nombre > flux->Reste()) ErreurLecture();
    // TArrayDe ignores a capacity that is not above its count, so this relies on the array being
    // empty here. SetNombreElements raises it afterwards if needed: capacity 10 with count 25 ends
    // at 25.
    SetTaille(taille);
    FIncrementTaille = increment;
    FLibererElements = liberer;
    FTrie = trie;
    FModeComparaison = mode;
    FParamComparaison = param;
    FToujoursTrie = toujours;
    FDoublonsAutorises = doublons;
    FTraceActive = trace;
    // The slots must exist before the loop, because TArrayDe::DeserialiserElement reads nothing
    // for a position outside the count.
    SetNombreElements(nombre);
    for (int32_t i = 0; i < nombre; ++i) DeserialiserElement(i, AFormatter, AFormat);
}

// Copies the options but no elements; TArrayDe::Assign calls this, then copies its vector. Vider
// comes first so that the elements are emptied under this array's own FLibererElements.
void TCustomArray::Assign(TCustomArray* ASource) {
    if (!ASource || ASource == this) return;
    Vider();
    FIncrementTaille = ASource->FIncrementTaille;
    FLibererElements = ASource->FLibererElements;
    FTrie = ASource->FTrie;
    FModeComparaison = ASource->FModeComparaison;
    // Both arrays then share one parameter object. EstTriePour compares parameters by address, so
    // the sorted mark copied above stays meaningful.
    FParamComparaison = ASource->FParamComparaison;
    FToujoursTrie = ASource->FToujoursTrie;
    FDoublonsAutorises = ASource->FDoublonsAutorises;
    FTraceActive = ASource->FTraceActive;
}

// The caller owns the copy, which is created not self-freeing; that is why a failed Assign has to
// free it here. An abstract class gives null.
TCustomArray* TCustomArray::Cloner() {
    TCustomArray* copie = static_cast<const TClasseArray&>(GetClass()).CreerArray(0, 100);
    if (!copie) return nullptr;
    try {
        copie->Assign(this);
    } catch (...) {
        TObjetInterfacable::Liberer(copie);
        throw;
    }
    return copie;
}

// In TArrayDe, SetNombreElements(0) goes through Supprimer, which runs M::Vider on each slot
// again, so value-methods classes must accept an already emptied value.
void TCustomArray::Vider() {
    for (int32_t i = GetNombreElements() - 1; i >= 0; --i) ViderElement(i);
    SetNombreElements(0);
}

// Turning it on sorts under the current mode and parameter; turning it off allows duplicates
// again, since AjouterElement looks for an equal element only in a kept-sorted array.
void TCustomArray::SetToujoursTrie(bool AValeur) {
    if (AValeur == FToujoursTrie) return;
    FToujoursTrie = AValeur;
    if (AValeur)
        Trier(FModeComparaison, FParamComparaison.get());
    else
        FDoublonsAutorises = true;
}

void TCustomArray::SetDoublonsAutorises(bool AValeur) {
    if (AValeur == FDoublonsAutorises) return;
    if (AValeur) {
        FDoublonsAutorises = true;
        return;
    }
    // Sorting first lets ContientDoublons compare neighbours only. FDoublonsAutorises is still
    // true at this point, so its early exit does not apply: 3,1,3 becomes 1,3,3, the equal pair is
    // found and duplicates stay allowed.
    SetToujoursTrie(true);
    // Duplicates already present keep them allowed.
    FDoublonsAutorises = ContientDoublons(FModeComparaison, FParamComparaison.get());
}

void TCustomArray::Trier(int32_t AMode, IInterface* AParam) {
    if (EstTriePour(AMode, AParam)) return;
    FModeComparaison = AMode;
    FParamComparaison = AParam;
    TrierPlage(0, GetNombreElements() - 1, AParam, AMode);
    // Set after the sort because each swap in TArrayDe clears the mark.
    FTrie = true;
}

void TCustomArray::TrierPlage(int32_t ABas, int32_t AHaut, IInterface* AParam, int32_t AMode) {
    // The smaller side recurses, the larger one loops: the depth stays logarithmic.
    while (ABas < AHaut) {
        // The middle element becomes the pivot and waits at ABas. For 2,9,5,7,1 the pivot 5 gives
        // 5,9,2,7,1; the loop gathers the smaller values into 5,2,1,7,9 with dernier at 2, and the
        // final swap yields 1,2,5,7,9.
        EchangerElements(ABas + (AHaut - ABas) / 2, ABas);
        int32_t dernier = ABas;  // end of the part below the pivot
        for (int32_t i = ABas + 1; i <= AHaut; ++i) {
            const int r = ComparerElements(i, ABas, AParam, AMode);
            if (r < -1 || r > 1) return;  // invalid comparison: the range is abandoned
            // Sorting under another mode can make distinct elements compare equal, so the refusal
            // of duplicates is lifted when that shows.
            if (r == 0) FDoublonsAutorises = true;
            if (r < 0) EchangerElements(++dernier, i);
        }
        EchangerElements(ABas, dernier);
        if (dernier - ABas < AHaut - dernier) {
            TrierPlage(ABas, dernier - 1, AParam, AMode);
            ABas = dernier + 1;
        } else {
            TrierPlage(dernier + 1, AHaut, AParam, AMode);
            AHaut = dernier - 1;
        }
    }
}

bool TCustomArray::ContientDoublons(int32_t AMode, IInterface* AParam) {
    const bool trie = EstTriePour(AMode, AParam);
    // While duplicates are refused, the order in force holds no equal pair, so no comparison is
    // needed.
    if (trie && !FDoublonsAutorises) return false;
    const int32_t n = GetNombreElements();
    // Equal elements are neighbours once sorted: 1000 elements take at most 999 comparisons,
    // against 499500 for the pairs below.
    if (trie) {
        for (int32_t i = 1; i < n; ++i)
            if (ComparerElements(i - 1, i, AParam, AMode) == 0) return true;
        return false;
    }
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (ComparerElements(i, j, AParam, AMode) == 0) return true;
    return false;
}

namespace {
QString Booleen(bool v) {
    return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
}  // namespace

QString TCustomArray::TracerAttributs(TCustomTraceur* ATraceur) {
    if (!FTraceActive) return {};
    TCustomTraceur* t = ATraceur ? ATraceur : TraceurParDefaut();
    QString texte = t->TracerAttribut(u"NombreElements", QString::number(GetNombreElements()));
    texte += t->TracerAttribut(u"Taille", QString::number(GetTaille()));
    texte += t->TracerAttribut(u"IncrementTaille", QString::number(FIncrementTaille));
    texte += t->TracerAttribut(u"LibererElements", Booleen(FLibererElements));
    texte += t->TracerAttribut(u"Trie", Booleen(FTrie));
    texte += t->TracerAttribut(u"ModeComparaison", QString::number(FModeComparaison));
    texte += t->TracerAttribut(u"ToujoursTrie", Booleen(FToujoursTrie));
    texte += t->TracerAttribut(u"DoublonsAutorises", Booleen(FDoublonsAutorises));
    return texte;
}

QString TCustomArray::TracerValeur(bool AComplet, TCustomTraceur* ATraceur) {
    if (!FTraceActive) return {};
    TCustomTraceur* t = ATraceur ? ATraceur : TraceurParDefaut();
    QString texte = t->TracerDebutParagraphe(u"Paragraphe", u"ParamComparaison");
    // The indentation belongs to the tracer, which nested objects also use, so each increase needs
    // its matching decrease before the closing text.
    t->SetIndentation(t->Indentation() + 1);
    if (Ref<ITracable> tracable = Supports<ITracable>(FParamComparaison.get()))
        texte += tracable->Tracer(AComplet, t);
    t->SetIndentation(t->Indentation() - 1);
    texte += t->TracerFinParagraphe(u"Paragraphe");
    texte += t->TracerDebutParagraphe(u"Paragraphe", u"Elements");
    t->SetIndentation(t->Indentation() + 1);
    for (int32_t i = 0; i < GetNombreElements(); ++i) {
        texte += t->TracerDebutParagraphe(u"Element", QString::number(i));
        t->SetIndentation(t->Indentation() + 1);
        texte += TracerElement(i, AComplet, t);
        t->SetIndentation(t->Indentation() - 1);
        texte += t->TracerFinParagraphe(u"Element");
    }
    t->SetIndentation(t->Indentation() - 1);
    texte += t->TracerFinParagraphe(u"Paragraphe");
    return texte;
}

QString TCustomArray::Tracer(bool AComplet, TCustomTraceur* ATraceur) {
    if (!FTraceActive) return {};
    TCustomTraceur* t = ATraceur ? ATraceur : TraceurParDefaut();
    QString texte = t->TracerDebutParagraphe(u"Tableau", ClassName());
    t->SetIndentation(t->Indentation() + 1);
    // The resolved tracer is passed on, not ATraceur, so attributes and details share the
    // indentation just set.
    texte += TracerAttributs(t);
    texte += TracerValeur(AComplet, t);
    t->SetIndentation(t->Indentation() - 1);
    texte += t->TracerFinParagraphe(u"Tableau");
    return texte;
}

QString TCustomArray::TracerParDefaut() {
    return Tracer(true, nullptr);
}

}  // namespace orv
