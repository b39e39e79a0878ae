/*
 * Flattens a record type descriptor into a list of field descriptions, each with name, byte
 * offset, size, kind and routines, then works on raw record memory through those offsets.
 * TInfosChamps owns the descriptions and finds them by name, reports which fields differ between
 * two records, and renders contents as text. TComparateurChamps picks some of these fields as an
 * ordered key; it keeps plain pointers to them, so the TInfosChamps must outlive it. TDebugStream
 * and TDbgXi pack names and contents into length-prefixed byte blocks for debugging.
 */
#include "xi/InfosChamps.h"

#include <cstring>

#include "platform/Locale.h"
#include "xi/Hook.h"
#include "xi/Xi.h"

namespace orv {

namespace {

// Tells whether values of the type can be ordered at all. A comparer of the type's own settles it;
// otherwise the answer comes from the structure, recursively, so one field that cannot be compared
// makes the whole record incomparable. A record without fields counts as comparable.
bool Comparable(const TypeDesc& t) {
    if (t.Ops.Comparer) return true;
    switch (t.Kind) {
        case TTypeKind::tkRecord:
            for (const TChampDesc& c : t.Champs)
                if (!Comparable(*c.TypeChamp())) return false;
            return true;
        case TTypeKind::tkArray:
        case TTypeKind::tkDynArray:
            return t.TypeElement() && t.Longueur && t.AccesElement && Comparable(*t.TypeElement());
        case TTypeKind::tkSet:
            return t.LireOctetsEnsemble != nullptr;
        default:
            return t.LireOrdinal != nullptr;
    }
}

// Values whose bytes are handles (texts, dynamic arrays, interfaces) or hold some.
bool Gere(const TypeDesc& t) {
    // The answer decides how CompareContenus and Identiques work: a plain memcmp is enough when it
    // is false, while a managed value may hold equal contents behind different handles.
    switch (t.Kind) {
        case TTypeKind::tkLString:
        case TTypeKind::tkWString:
        case TTypeKind::tkUString:
        case TTypeKind::tkDynArray:
        case TTypeKind::tkInterface:
        case TTypeKind::tkVariant:
            return true;
        case TTypeKind::tkRecord:
            for (const TChampDesc& c : t.Champs)
                if (Gere(*c.TypeChamp())) return true;
            return false;
        case TTypeKind::tkArray:
            return t.TypeElement() && Gere(*t.TypeElement());
        default:
            return false;
    }
}

// Equal contents: byte for byte, except that managed values compare what they hold.
bool Identiques(const TypeDesc& t, const void* a, const void* b) {
    switch (t.Kind) {
        case TTypeKind::tkUString:
            if (&t == TypeInfo<QString>())
                return *static_cast<const QString*>(a) == *static_cast<const QString*>(b);
            break;
        case TTypeKind::tkDynArray:
        case TTypeKind::tkArray:
            if (&t == TypeInfo<QByteArray>())  // no element access: it would detach a shared array
                return *static_cast<const QByteArray*>(a) == *static_cast<const QByteArray*>(b);
            if (t.Longueur && t.AccesElement && t.TypeElement()) {
                const int64_t n = t.Longueur(a);
                // Lengths are checked first, so the loop below never asks for an element beyond
                // the end of b.
                if (n != t.Longueur(b)) return false;
                for (int64_t i = 0; i < n; ++i)
                    if (!Identiques(*t.TypeElement(), t.AccesElement(const_cast<void*>(a), i),
                                    t.AccesElement(const_cast<void*>(b), i)))
                        return false;
                return true;
            }
            break;
        case TTypeKind::tkRecord:
            // A managed record is compared field by field, so padding between its fields does not
            // count. A record without managed fields falls through to memcmp over its full size,
            // padding included.
            if (Gere(t)) {
                for (const TChampDesc& c : t.Champs)
                    if (!Identiques(*c.TypeChamp(), c.Dans(a), c.Dans(b))) return false;
                return true;
            }
            break;
        default:
            break;
    }
    // Equality here is about bits, not order: the doubles 0.0 and -0.0 differ, and two NaN with
    // the same bits are equal.
    return std::memcmp(a, b, t.Taille) == 0;
}

// Field positions come from the descriptor's accessors: the address of the field in a
// scratch record of the type, minus the record's address.
int32_t PositionChamp(const TChampDesc& c, uint32_t tailleRecord) {
    // The buffer is kept per thread and only grows. Its max_align_t units give the accessor a
    // suitably aligned address without a record being constructed. With 16-byte units, a 40-byte
    // record takes 40 / 16 + 1 = 3 units, and an empty one still gets 1.
    static thread_local std::vector<std::max_align_t> zone;
    const size_t n = tailleRecord / sizeof(std::max_align_t) + 1;
    if (zone.size() < n) zone.resize(n);
    char* base = reinterpret_cast<char*>(zone.data());
    return int32_t(static_cast<char*>(c.Acces(base)) - base);
}

// Writes the low byte first whatever the machine's byte order, which is what Decoder reads back: 5
// becomes 05 00 00 00. The cast to unsigned keeps the shifts well defined for negative values.
void EcrireInt32(QByteArray& b, int32_t v) {
    char o[4];
    for (int i = 0; i < 4; ++i) o[i] = char(uint32_t(v) >> (8 * i));
    b.append(o, 4);
}

// Frames the stream as a 4-byte marker, the 4-byte payload length, then the payload. The length
// leaves out the 8 header bytes, so an empty stream gives a block of exactly 8 bytes with length
// 0.
QByteArray BlocDebug(const TDebugStream& s) {
    QByteArray r;
    EcrireInt32(r, int32_t(0xDEADBEEF));
    EcrireInt32(r, int32_t(s.Donnees().size()));
    r.append(s.Donnees());
    return r;
}

}  // namespace

// Returns a default routine for a null or incomparable type, which is how CreerDepuisChamps
// recognises a field that cannot be part of a key. Direct may stay null for a comparable type,
// such as a record judged by its fields; Type is then what describes the comparison.
TRoutineComparaison RoutineComparaison(const TypeDesc* type) {
    TRoutineComparaison r;
    if (!type || !Comparable(*type)) return r;
    r.Direct = type->Ops.Comparer;
    r.Type = type;
    return r;
}

// --- debug stream ---

void TDebugStream::AjouterChaine(const QString& chaine) {
    // The prefix counts UTF-8 bytes, not characters: "é" is written as 02 00 00 00 C3 A9.
    const QByteArray u = chaine.toUtf8();
    EcrireInt32(FDonnees, int32_t(u.size()));
    FDonnees.append(u);
}

QStringList TDebugStream::Decoder(const char* octets, int32_t longueur) {
    QStringList r;
    int64_t pos = 0;
    while (pos < int64_t(longueur) - 1 && pos + 4 <= longueur) {
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= uint32_t(uint8_t(octets[pos + i])) << (8 * i);
        pos += 4;
        const int32_t compte = int32_t(n);
        // A negative count, or one larger than the bytes left, ends the decoding, and the strings
        // read so far are still returned. For the 6 bytes 02 00 00 00 C3 A9, pos is 4 after the
        // prefix, 2 bytes remain, and the count of 2 is accepted.
        if (compte < 0 || compte > longueur - pos) break;
        r << QString::fromUtf8(octets + pos, compte);
        pos += compte;
    }
    return r;
}

// --- one field ---

QString TInfoChamp::StrContenuChamp(const void* data) const {
    try {
        const void* p = static_cast<const char*>(data) + FOffset;
        // The type's own text routine takes precedence over the generic rendering. A field with
        // neither reaches the invalid mark below, just like one whose rendering threw.
        if (FStringRepr) return FStringRepr(p);
        if (FTypeInfo) return TexteValeur(*FTypeInfo, p);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Debug text only: the invalid mark below says the field could not be shown.
    }
    return QStringLiteral("<Invalide, exception dans TInfoChamp.StrContenuChamp>");
}

QString TInfoChamp::ToString() const {
    return FNomChamp + QStringLiteral(" @") + QString::number(FOffset) + QStringLiteral(" : ") +
           QString::fromLatin1(NomTypeKind(FTypeKind));
}

bool TInfoChamp::Parent_Has_Repr() const {
    // The walk starts at the parent, so a field's own text routine does not count here.
    for (const TInfoChamp* p = FParent; p; p = p->FParent)
        if (p->FStringRepr) return true;
    return false;
}

bool TInfoChamp::Visible(TypeModeFiltreChamps filtre) const {
    if (filtre == TypeModeFiltreChamps::mfRaw) return true;
    // Outside raw mode each value should show once: a field is hidden when an enclosing field
    // already renders it as text, and a record without a text routine is hidden because its
    // sub-fields stand for it.
    return !Parent_Has_Repr() && (FStringRepr || FTypeKind != TTypeKind::tkRecord);
}

// --- all fields ---

std::unique_ptr<TInfosChamps> TInfosChamps::CreerInfosChamps(const TypeDesc* type) {
    // A null or non-record type is not an error; it yields an object with an empty field list.
    auto r = std::make_unique<TInfosChamps>();
    r->AjouterChampsRecord(nullptr, type, 0, QString());
    return r;
}

TInfoChamp* TInfosChamps::EnregistrerChamp(std::unique_ptr<TInfoChamp> champ) {
    // The pointer stays valid while FChamps grows, because the vector moves the owning pointers
    // and not the fields. FParent and the name index rely on this.
    TInfoChamp* c = champ.get();
    FChamps.push_back(std::move(champ));
    // Keys are lower case, so lookups ignore case. If two names differ only by case, the later
    // field replaces the earlier one in the index, though both remain in FChamps.
    FChampsParNom.insert(c->FNomChamp.toLower(), c);
    return c;
}

// Registers fields depth first, each parent before its children, so FParent always points to a
// field already stored. Positions are relative to the outermost record: position is the offset of
// the enclosing record and is added to each field's own offset.
void TInfosChamps::AjouterChampsRecord(const TInfoChamp* parent, const TypeDesc* type, int32_t position,
                                       const QString& prefixe) {
    if (!type || type->Kind != TTypeKind::tkRecord) return;
    auto decrire = [](TInfoChamp& c, const TypeDesc* t) {
        c.FTypeInfo = t;
        // A field without type information gets size -1 and kind tkUnknown; CompareContenus skips
        // it on that size.
        c.FSize = t ? int32_t(t->Taille) : -1;
        c.FTypeKind = t ? t->Kind : TTypeKind::tkUnknown;
        if (!t) return;
        c.FComparateur = RoutineComparaison(t);
        c.FSerialiseur = t->Ops.Serialiser;
        c.FStringRepr = t->Ops.Texte;
    };
    for (const TChampDesc& cd : type->Champs) {
        const TypeDesc* t = cd.TypeChamp();
        auto c = std::make_unique<TInfoChamp>();
        c->FNomChamp = prefixe + cd.Nom;
        c->FParent = parent;
        c->FOffset = position + PositionChamp(cd, type->Taille);
        decrire(*c, t);
        TInfoChamp* champ = EnregistrerChamp(std::move(c));
        if (!t) continue;
        if (t->Kind == TTypeKind::tkRecord) {
            // The prefix carries the full path, so field X of record R is registered as R.X.
            AjouterChampsRecord(champ, t, champ->FOffset, champ->FNomChamp + u'.');
        } else if (t->Kind == TTypeKind::tkArray && t->Index &&
                   t->Index()->Kind == TTypeKind::tkEnumeration && t->TypeElement()) {
            const TypeDesc* index = t->Index();
            const TypeDesc* element = t->TypeElement();
            // Only arrays indexed by an enumeration are expanded, one entry per enumeration name.
            // A non-empty FValeursEnum thus marks an expanded array, which GetChamps depends on.
            for (const QString& v : index->NomsEnum) champ->FValeursEnum << v;
            for (qsizetype j = 0; j < champ->FValeursEnum.size(); ++j) {
                auto e = std::make_unique<TInfoChamp>();
                e->FNomChamp = champ->FNomChamp + u'[' + champ->FValeursEnum[j] + u']';
                e->FParent = champ;
                // Elements lie one after the other in the order of the names: for an array at
                // offset 8 with 4-byte elements, the third name (j = 2) gives 8 + 2 * 4 = 16.
                e->FOffset = champ->FOffset + int32_t(j) * int32_t(element->Taille);
                decrire(*e, element);
                TInfoChamp* ec = EnregistrerChamp(std::move(e));
                // Does nothing unless the element is a record, so an array nested directly in an
                // array is listed but not expanded.
                AjouterChampsRecord(ec, element, ec->FOffset, ec->FNomChamp + u'.');
            }
        }
    }
}

const TInfoChamp* TInfosChamps::GetInfoChamp(QStringView nom) const {
    return FChampsParNom.value(nom.toString().toLower(), nullptr);
}

std::vector<const TInfoChamp*> TInfosChamps::GetChamps(QStringView nom) const {
    const qsizetype etoile = nom.indexOf(u"[*]");
    // Without a wildcard the result always has one entry, which is null when the name is unknown.
    // With a wildcard, an unknown or unexpanded array gives an empty list instead.
    if (etoile < 0) return {GetInfoChamp(nom)};
    std::vector<const TInfoChamp*> r;
    const TInfoChamp* tableau = GetInfoChamp(nom.left(etoile));
    if (!tableau || tableau->FValeursEnum.isEmpty()) return r;
    const QString avant = nom.left(etoile).toString();
    const QString apres = nom.mid(etoile + 3).toString();
    // For names A and B, T[*].X looks up T[A].X and T[B].X. The entries follow the enumeration
    // order and are null where the suffix matches no field. Only the first [*] is replaced.
    for (const QString& v : tableau->FValeursEnum) r.push_back(GetInfoChamp(avant + u'[' + v + u']' + apres));
    return r;
}

std::vector<const TInfoChamp*> TInfosChamps::GetListeChamps() const {
    std::vector<const TInfoChamp*> r;
    r.reserve(FChamps.size());
    for (const auto& c : FChamps) r.push_back(c.get());
    return r;
}

std::vector<const TInfoChamp*> TInfosChamps::CompareContenus(const void* contenu1,
                                                             const void* contenu2) const {
    std::vector<const TInfoChamp*> r;
    for (const auto& c : FChamps) {
        // Leaves out fields of unknown type (-1) and empty ones, for which there are no bytes to
        // compare.
        if (c->FSize <= 0) continue;
        const char* a = static_cast<const char*>(contenu1) + c->FOffset;
        const char* b = static_cast<const char*>(contenu2) + c->FOffset;
        // The test applies to containers and their parts alike, so a change in R.X normally
        // reports both R and R.X.
        if (c->FTypeInfo && Gere(*c->FTypeInfo) ? !Identiques(*c->FTypeInfo, a, b)
                                                : std::memcmp(a, b, size_t(c->FSize)) != 0)
            r.push_back(c.get());
    }
    return r;
}

QStringList TInfosChamps::StrContenu(const void* data, bool avecNomChamp) const {
    QStringList r;
    for (const auto& c : FChamps) {
        const QString t = c->StrContenuChamp(data);
        r << (avecNomChamp ? c->FNomChamp + u':' + t : t);
    }
    return r;
}

void TInfosChamps::AjouterNomsChamps(TDebugStream& liste, TypeModeFiltreChamps filtre) const {
    for (const auto& c : FChamps)
        if (c->Visible(filtre)) liste.AjouterChaine(c->ToString());
}

void TInfosChamps::AjouterStrContenu(const void* data, TDebugStream& liste,
                                     TypeModeFiltreChamps filtre) const {
    for (const auto& c : FChamps)
        if (c->Visible(filtre)) liste.AjouterChaine(c->StrContenuChamp(data));
}

// Writes one placeholder per visible field. With the same filter it adds as many strings as
// AjouterStrContenu and AjouterNomsChamps, so a reader can match contents to names by position.
void TInfosChamps::AjouterContenuInexistant(TDebugStream& liste, TypeModeFiltreChamps filtre) const {
    for (const auto& c : FChamps)
        if (c->Visible(filtre)) liste.AjouterChaine(QStringLiteral("<>"));
}

QString TInfosChamps::ToString() const {
    QString r;
    for (const auto& c : FChamps) r += c->ToString() + QStringLiteral("; ");
    return r;
}

// --- comparators ---

QString TypeComparateur::ToString() const {
    if (!FField) return QStringLiteral("(nil)");
    return FInverse ? u'!' + FField->FNomChamp : FField->FNomChamp;
}

// Builds the key from field names in order of significance; a leading ! reverses that field.
// Unlike CreerDepuisInfosChamps, it refuses unknown fields and fields without a comparison routine
// by throwing.
void TComparateurChamps::CreerDepuisChamps(const QStringList& noms, const TInfosChamps* infos) {
    FComparateurs.assign(size_t(noms.size()), TypeComparateur{});
    FNbChamps = int32_t(noms.size());
    for (qsizetype i = 0; i < noms.size(); ++i) {
        QString nom = noms[i];
        TypeComparateur& e = FComparateurs[size_t(i)];
        if (nom.startsWith(u'!')) {
            e.FInverse = true;
            nom.remove(0, 1);
        }
        const TInfoChamp* c = TInfosChamps::GetInfoChamp(infos, nom);
        if (!c) {
            // The count drives every loop over the comparators, so zeroing it before the throw
            // keeps the partly filled entries from being used.
            FNbChamps = 0;
            throw EExceptionErreurCreationIndex(XiChamps_RS_ChampInexistant, {nom});
        }
        if (!c->FComparateur) {
            FNbChamps = 0;
            throw EExceptionErreurCreationIndex(XiChamps_RS_PasDeComparateur, {nom});
        }
        e.FField = c;
        e.FOffset = c->FOffset;
        e.FComparateur = c->FComparateur;
    }
    DefinirPrefixe();
}

// Decides whether sort prefixes may stand in for the first fields. The prefix follows plain
// ascending text order, so the field must be a QString, not reversed, and use that type's own
// comparer. For the key [A, !B] with two text fields, FPrefixeTexte is true and FSuiteTexte false.
// It must run after the entries and FNbChamps are set.
void TComparateurChamps::DefinirPrefixe() {
    const TypeDesc* texte = TypeInfo<QString>();
    auto texteAscendant = [&](int32_t i) {
        const TypeComparateur* e = FNbChamps > i ? &FComparateurs[size_t(i)] : nullptr;
        return e && !e->FInverse && e->FField && e->FField->FTypeInfo == texte &&
               e->FComparateur.Direct == texte->Ops.Comparer;
    };
    FPrefixeTexte = texteAscendant(0);
    FSuiteTexte = FPrefixeTexte && texteAscendant(1);
}

// Gives the offset when the whole key amounts to the natural order of one field of the given type,
// and -1 otherwise, since 0 is a valid offset.
int32_t TComparateurChamps::OffsetChampSeul(const TypeDesc* type) const {
    if (FNbChamps != 1) return -1;
    const TypeComparateur& e = FComparateurs[0];
    const bool propreOrdre =
        !e.FInverse && e.FField && e.FField->FTypeInfo == type && e.FComparateur.Direct == type->Ops.Comparer;
    return propreOrdre ? e.FOffset : -1;
}

// Reads the first key field as a QString without checking, so it may be called only when
// FPrefixeTexte is true.
uint64_t TComparateurChamps::Prefixe(const void* comparateur, const void* r) {
    const auto* c = static_cast<const TComparateurChamps*>(comparateur);
    return PrefixeTri(
        *reinterpret_cast<const QString*>(static_cast<const char*>(r) + c->FComparateurs[0].FOffset));
}

uint64_t TComparateurChamps::PrefixeSuite(const void* comparateur, const void* r) {
    const auto* c = static_cast<const TComparateurChamps*>(comparateur);
    // Returns a reference to the string inside the record. A copy would be destroyed at once and
    // leave the view suivant dangling.
    auto texte = [r](const TypeComparateur& e) -> const QString& {
        return *reinterpret_cast<const QString*>(static_cast<const char*>(r) + e.FOffset);
    };
    if (!c->FSuiteTexte) return PrefixeTriSuiteCle(texte(c->FComparateurs[0]), nullptr);
    const QStringView suivant = texte(c->FComparateurs[1]);
    return PrefixeTriSuiteCle(texte(c->FComparateurs[0]), &suivant);
}

void TComparateurChamps::CreerDepuisInfosChamps(const std::vector<const TInfoChamp*>& champs) {
    FComparateurs.assign(champs.size(), TypeComparateur{});
    FNbChamps = int32_t(champs.size());
    for (size_t i = 0; i < champs.size(); ++i) {
        // A null field keeps a default entry, so positions still match the list passed in. A field
        // without a routine is accepted too, which is why CompareContenusGaranti_ tests for one.
        if (!champs[i]) continue;
        FComparateurs[i].FField = champs[i];
        FComparateurs[i].FOffset = champs[i]->FOffset;
        FComparateurs[i].FComparateur = champs[i]->FComparateur;
    }
    DefinirPrefixe();
}

std::vector<const TInfoChamp*> TComparateurChamps::CompareContenus_(const void* contenu1,
                                                                    const void* contenu2) const {
    std::vector<const TInfoChamp*> r;
    // Applies every entry without testing its routine; CreerDepuisChamps ensures that each one has
    // it.
    for (int32_t i = 0; i < FNbChamps; ++i)
        if (FComparateurs[size_t(i)].AppliquerComparateur(contenu1, contenu2) != 0)
            r.push_back(FComparateurs[size_t(i)].FField);
    return r;
}

std::vector<const TInfoChamp*> TComparateurChamps::CompareContenusGaranti_(const void* contenu1,
                                                                           const void* contenu2) const {
    std::vector<const TInfoChamp*> r;
    for (int32_t i = 0; i < FNbChamps; ++i) {
        const TypeComparateur& e = FComparateurs[size_t(i)];
        if (e.FComparateur && e.AppliquerComparateur(contenu1, contenu2) != 0) r.push_back(e.FField);
    }
    return r;
}

std::vector<const TInfoChamp*> TComparateurChamps::GetChamps() const {
    std::vector<const TInfoChamp*> r;
    for (int32_t i = 0; i < FNbChamps; ++i) r.push_back(FComparateurs[size_t(i)].FField);
    return r;
}

QString TComparateurChamps::ToString() const {
    QStringList l;
    for (int32_t i = 0; i < FNbChamps; ++i) l << FComparateurs[size_t(i)].ToString();
    return u'[' + l.join(QStringLiteral(", ")) + u']';
}

// --- debug dumps ---

QByteArray TDbgXi::NomsChamps(const TXi* xi) {
    try {
        TDebugStream s;
        if (const TInfosChamps* infos = xi ? xi->GetInfosChamps() : nullptr)
            infos->AjouterNomsChamps(s, TypeModeFiltreChamps::mfStd);
        // A null xi or missing field information still gives a framed block of length 0, whereas a
        // failure gives no bytes at all.
        return BlocDebug(s);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Debug text only: empty when the field cannot be shown.
        return {};
    }
}

QByteArray TDbgXi::ContenuArticles(TXi* xi, TIndexXi* index, int32_t nombre, int32_t premierRang) {
    if (nombre <= 0 || !xi) return {};
    try {
        const TInfosChamps* infos = xi->GetInfosChamps();
        TDebugStream s;
        for (int32_t k = 0; k < nombre; ++k) {
            const int32_t rang = premierRang + k;
            // Without an index, ranks follow the creation index.
            const uint32_t n = index ? index->NumeroDeRang(rang) : xi->IndexCreation()->NumeroDeRang(rang);
            // Each rank adds its article number and then one string per visible field, whether or
            // not the article exists. With 3 visible fields and 2 ranks the stream holds 2 * (1 +
            // 3) = 8 strings.
            s.AjouterChaine(QString::number(n));
            if (const TArticleXi_* a = xi->Article(n))
                infos->AjouterStrContenu(xi->ContenuArticle(a), s, TypeModeFiltreChamps::mfStd);
            else
                infos->AjouterContenuInexistant(s, TypeModeFiltreChamps::mfStd);
        }
        return BlocDebug(s);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // Debug text only: empty when the field cannot be shown.
        return {};
    }
}

}  // namespace orv
