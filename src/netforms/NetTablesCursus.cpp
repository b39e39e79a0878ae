/*
 * Moves curricula, modules, their subjects, contributions and resources between net records,
 * articles and SQL tables, and converts the contributions of bases older than 8.0.0 into the newer
 * tables. DeclarerFormesNetCursus registers, by table tag, functions that choose the record layout
 * from the version; for the two old tables they also add the table to the base. Once these are
 * filled, ConvertirApportsAvant8 makes two passes in a fixed order: contributions, then ticks,
 * which depend on the rows the first pass made. A TConversionApports carries results from one pass
 * to the next. The SQL functions describe the matching tables.
 */
#include "netforms/NetTablesCursus.h"

#include <unordered_map>
#include <unordered_set>

#include "foundation/runtime/Traces.h"
#include "load/ChargeurTable.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"

namespace orv {

TXiApportMatiere::~TXiApportMatiere() = default;
TXiRelationApportPeriode::~TXiRelationApportPeriode() = default;

namespace {

using G = TypeColonneSQLNet;

// --- curricula and modules (one layout) ---

struct TypeNetCursusModuleAvant8_0_4 {
    // Layout from 8.0.0 up to 8.0.4: the texts are already QString, but there is no owner yet.
    // Curricula and modules share it.
    uint32_t Ident = 0;
    QString Libelle;
    QString Code;
};
ORV_RECORD_NET(TypeNetCursusModuleAvant8_0_4, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Code));

// Layout before 8.0.0, with ANSI short strings in place of QString. Modules have their own variant
// below because their record carries one more field.
struct TypeNetCursusAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte50Ansi Libelle;
    TypeChaineCourte20Ansi Code;
};
ORV_RECORD_NET(TypeNetCursusAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Code));

struct TypeNetModuleAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte50Ansi Libelle;
    TypeChaineCourte20Ansi Code;
    // Listed in the record like the others so that the layout stays complete, but
    // ConvertirNetEnArticle copies it nowhere.
    bool EstExtrait = false;  // ignored
};
ORV_RECORD_NET(TypeNetModuleAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Code),
               ORV_CHAMP(EstExtrait));

// The older forms: without owner, and the current form's SQL table.
template <class TArticle, class TNet>
class TNetCursusModuleAncien : public TNetXiOVTypeAncien<TArticle, TNet> {
public:
    using TNetXiOVTypeAncien<TArticle, TNet>::TNetXiOVTypeAncien;
    // One body serves the three old layouts. The field types decide at compile time how the texts
    // are read, and the owner, which none of these layouts has, is set to 0 so that the article
    // holds no leftover value.
    void ConvertirNetEnArticle(const TNet& n, TArticle& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        // True for the ANSI short strings, which offer VersChaine, and false for QString, which is
        // then assigned directly. The test depends on TNet, so the branch not taken is never
        // instantiated.
        if constexpr (requires { n.Libelle.VersChaine(); }) {
            a.Libelle = n.Libelle.VersChaine();
            a.Code = n.Code.VersChaine();
        } else {
            a.Libelle = n.Libelle;
            a.Code = n.Code;
        }
        a.Proprietaire = 0;
    }
    // The columns come from the description written for TypeNetCursusModule, not from TNet. A
    // change to the SQL() of TypeCursus or TypeModule therefore changes the table declared by the
    // old forms too.
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        return DeclarerTableSQLNet(DescriptionSQLDe<TArticle, TypeNetCursusModule>(), s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        RemplirLigneSQLDe<TArticle, TypeNetCursusModule>(c, ANet);
    }
};

// Gives a concrete class its identity and the constructors of its parent. Parent has to be a
// single name: the preprocessor would split a template with two arguments at its comma, which is
// why the _Base aliases below exist.
#define ORV_NET_CURSUS(Classe, Parent) \
    class Classe : public Parent {     \
        ORV_CLASSE(Classe, TNetXiOV)   \
    public:                            \
        using Parent::Parent;          \
    }
using TNetCursusAvant8_0_0_Base = TNetCursusModuleAncien<TypeCursus, TypeNetCursusAvant8_0_0>;
using TNetCursusAvant8_0_4_Base = TNetCursusModuleAncien<TypeCursus, TypeNetCursusModuleAvant8_0_4>;
using TNetModuleAvant8_0_0_Base = TNetCursusModuleAncien<TypeModule, TypeNetModuleAvant8_0_0>;
using TNetModuleAvant8_0_4_Base = TNetCursusModuleAncien<TypeModule, TypeNetCursusModuleAvant8_0_4>;
ORV_FORME_DECLAREE(TNetCursus, TypeCursus, TypeNetCursusModule);
ORV_NET_CURSUS(TNetCursusAvant8_0_0, TNetCursusAvant8_0_0_Base);
ORV_NET_CURSUS(TNetCursusAvant8_0_4, TNetCursusAvant8_0_4_Base);
ORV_FORME_DECLAREE(TNetModule, TypeModule, TypeNetCursusModule);
ORV_NET_CURSUS(TNetModuleAvant8_0_0, TNetModuleAvant8_0_0_Base);
ORV_NET_CURSUS(TNetModuleAvant8_0_4, TNetModuleAvant8_0_4_Base);

// --- the plain tables ---

ORV_FORME_DECLAREE(TNetRelationCursusModule, TypeRelationCursusModule, TypeNetLienCursus);
ORV_FORME_DECLAREE(TNetRelationCoursCursus, TypeRelationCoursCursus, TypeNetLienCursus);
// The two link tables above and this one send the same record, TypeNetLienCursus. Nothing in the
// record says what Ident1 and Ident2 refer to; the column names given in each SQL() below do.
ORV_FORME_DECLAREE(TNetPersonnalisationCursus, TypePersonnalisationCursus, TypeNetLienCursus);
ORV_FORME_DECLAREE(TNetRessourceCursus, TypeRessourceCursus, TypeNetRessourceCursus);
ORV_FORME_DECLAREE(TNetLibelleMatiereCursus, TypeLibelleMatiereCursus, TypeNetLibelleMatiereCursus);
ORV_FORME_DECLAREE_ANCIENNE(TNetLibelleMatiereCursusAvant8_0_5, TypeLibelleMatiereCursus,
                            TypeNetLibelleMatiereCursusAvant8_0_5);
ORV_FORME_DECLAREE(TNetApportCursus, TypeApportCursus, TypeNetApportCursus);

// IDENT, then the two reference columns, required, each a foreign key, unique together.
template <class N = TypeNetLienCursus>
TDescriptionSQLDeclaree DescriptionLienCursus(const char16_t* ATable, const QString& AClePrimaire,
                                              const char16_t* AColonne1, const char16_t* AFK1,
                                              const char16_t* AColonne2, const char16_t* AFK2,
                                              const QString& AIndex) {
    // AColonne1 is tied to Ident1 and AColonne2 to Ident2, so a caller that swaps the columns must
    // swap the key names with them. N can be another record, provided it has Ident, Ident1 and
    // Ident2.
    return {ATable,
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(AColonne1, &N::Ident1, 0, true),
             Colonne<N>(AColonne2, &N::Ident2, 0, true)},
            {{AFK1, AColonne1}, {AFK2, AColonne2}},
            {{AIndex, true, {QString::fromUtf16(AColonne1), QString::fromUtf16(AColonne2)}}},
            AClePrimaire};
}

// IDENT, a label of ALibelle characters, a code and the owner.
TDescriptionSQLDeclaree DescriptionCursusModule(const char16_t* ATable, int32_t ALibelle, const char16_t* AFK,
                                                const QString& AIndex) {
    using N = TypeNetCursusModule;
    // The label is required, while the code and the owner are not. The unique index covers label
    // and code together, so two rows may share a label as long as their codes differ.
    return {ATable,
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, ALibelle, true),
             Colonne<N>(u"CODE", &N::Code, 20), Colonne<N>(u"IDENTPROPRIETAIRE", &N::IdentProprietaire)},
            {{AFK, u"IDENTPROPRIETAIRE"}},
            {{AIndex, true, {u"LIBELLE"_qs, u"CODE"_qs}}}};
}

// --- subjects in curricula ---

// The SQL texts of the genre and the nature, from their ordinal byte.
QString TexteGenreApportNet(uint8_t AGenre) {
    // Any byte other than 0 gives the module text, so an unexpected value still yields one of the
    // two known texts. The nature below follows the same rule.
    return AGenre == 0 ? u"ApportCursus"_qs : u"ApportModule"_qs;
}
QString TexteNatureApportNet(uint8_t ANature) {
    return ANature == 0 ? u"Obligatoire"_qs : u"AuChoix"_qs;
}

// Two layouts feed the same article type; the registration of MATIERECURSUS below chooses between
// them at 8.0.5.
ORV_FORME_DECLAREE(TNetMatiereCursus, TypeMatiereCursus, TypeNetMatiereCursus);
ORV_FORME_DECLAREE_ANCIENNE(TNetMatiereCursusAvant8_0_5, TypeMatiereCursus, TypeNetMatiereCursusAvant8_0_5);

// --- the two old tables ---

struct TypeNetApportMatiereAvant8_0_0 {
    uint32_t Ident = 0;
    int32_t Apport = 0;
    uint32_t IdentMatiere = 0;
    uint8_t GenreApport = 0;
    uint32_t IdentElement = 0;
    uint32_t IdentType = 0;
};
ORV_RECORD_NET(TypeNetApportMatiereAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Apport), ORV_CHAMP(IdentMatiere),
               ORV_CHAMP(GenreApport), ORV_CHAMP(IdentElement), ORV_CHAMP(IdentType));

// Reads the old contributions, whose references are idents, into articles that refer to rows by
// number. The form needs a base, since the subject, the element and the type are looked up in its
// tables.
class TNetApportMatiereAvant8_0_0
    : public TNetXiOVTypeAncien<TypeApportMatiereAvant8_0_0, TypeNetApportMatiereAvant8_0_0> {
    ORV_CLASSE(TNetApportMatiereAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetApportMatiereAvant8_0_0& n, TypeApportMatiereAvant8_0_0& a,
                               Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.QuotiteMatiere = n.Apport;
        a.NumeroMatiere =
            NumeroDepuisIdent(b.Objet<TXiMatiere>(), n.IdentMatiere, true, 0, false, e, nullptr);
        // Bytes above 2 are brought down to 2, so a 7 is treated as a 2 and the switch below does
        // not meet a value outside the enumeration.
        a.GenreApport = TypeGenreApportAvant8_0_0(std::min<uint8_t>(n.GenreApport, 2));
        // Set before the switch because the class case assigns no element: its article keeps 0.
        a.NumeroElement = 0;
        // The genre decides which table the element's ident belongs to. The same ident, say 15,
        // can name a curriculum or a module, so it cannot be resolved without the genre.
        switch (a.GenreApport) {
            case TypeGenreApportAvant8_0_0::ApportCursus:
                a.NumeroElement =
                    NumeroDepuisIdent(b.Objet<TXiCursus>(), n.IdentElement, true, 0, false, e, nullptr);
                break;
            case TypeGenreApportAvant8_0_0::ApportModule:
                a.NumeroElement =
                    NumeroDepuisIdent(b.Objet<TXiModule>(), n.IdentElement, true, 0, false, e, nullptr);
                break;
            // A contribution of a class has no counterpart here. The refusal is built on two
            // levels, the table's name outside and the reason inside, and no exception is thrown:
            // the rest of the article is still filled.
            case TypeGenreApportAvant8_0_0::ApportClasse: {
                Ref<IResultat> r(Creer<TErreur>(u"Export TNetRelationApportMatiere"_qs));
                Ref<IResultat> detail(
                    Creer<TErreur>(u"Plus d'apport de classe dans RelationApportMatiere"_qs));
                r->AjouterResultat(detail.get());
                // The result is shared by the whole reading: an existing one receives this error
                // as a child, otherwise this error becomes the result. Assigning without the test
                // would lose what was reported earlier.
                if (e)
                    e->AjouterResultat(r.get());
                else
                    e = r;
                break;
            }
        }
        a.NumeroType =
            NumeroDepuisIdent(b.Objet<TXiTypologieCours>(), n.IdentType, true, 0, true, e, nullptr);
    }
};

// One ticked or unticked period of a resource for an old contribution. The period is given as a
// calendar and an index in it.
struct TypeNetRelationApportPeriodeAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    uint32_t IdentApportMatiere = 0;
    uint32_t IdentCalendrier = 0;
    uint32_t IndicePeriode = 0;
    bool EstCoche = false;
};
ORV_RECORD_NET(TypeNetRelationApportPeriodeAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(IdentApportMatiere), ORV_CHAMP(IdentCalendrier), ORV_CHAMP(IndicePeriode),
               ORV_CHAMP(EstCoche));

// Reads the old ticks. The contribution is resolved through TXiApportMatiere, so that table has to
// be filled before these records are converted.
class TNetRelationApportPeriode
    : public TNetXiOVTypeAncien<TypeRelationApportPeriodeAvant8_0_0, TypeNetRelationApportPeriodeAvant8_0_0> {
    ORV_CLASSE(TNetRelationApportPeriode, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetRelationApportPeriodeAvant8_0_0& n,
                               TypeRelationApportPeriodeAvant8_0_0& a, Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *BaseOV();
        a.Ident = n.Ident;
        a.NoRessource =
            NumeroDepuisIdent(b.Objet<TXiRessource>(), n.IdentRessource, true, 0, false, e, nullptr);
        a.NoApportMatiere =
            NumeroDepuisIdent(b.Objet<TXiApportMatiere>(), n.IdentApportMatiere, true, 0, false, e, nullptr);
        a.NoCalendrier =
            NumeroDepuisIdent(b.Objet<TXiCalendrier>(), n.IdentCalendrier, true, 0, true, e, nullptr);
        // A period index has a meaning only within a calendar. When the calendar resolves to 0 the
        // index is cleared too: ident 0 with index 4 gives 0 and 0.
        a.IndicePeriode = a.NoCalendrier != 0 ? n.IndicePeriode : 0;
        a.EstCoche = n.EstCoche;
    }
};

// The old table T in the base, made when missing: only a base older than 8.0.0 has it.
template <class T>
void AjouterTableAncienne(TNetBaseOV& ANetBase, const TypeVersion& AVersion) {
    // Does nothing without a base, with an empty version, from 8.0.0 on, or when the table is
    // already there. The last test makes a second call for the same base harmless: the table, and
    // the rows it may hold, are kept.
    TBaseXiOV* base = ANetBase.BaseXiOV();
    if (!base || AVersion.Numeros.isEmpty() || !VersionAvantSeuil(AVersion, {8, 0, 0}) || base->Objet<T>())
        return;
    base->EnregistrerTable(std::make_unique<T>());
}

// The new genre has two values against three for the old one: whatever is not ApportCursus becomes
// ApportModule.
TypeGenreApport NouveauGenre(TypeGenreApportAvant8_0_0 AGenre) {
    return AGenre == TypeGenreApportAvant8_0_0::ApportCursus ? TypeGenreApport::ApportCursus
                                                             : TypeGenreApport::ApportModule;
}

}  // namespace

namespace {

// What the conversion of the old contributions leaves for that of the ticks, and what
// both know of the personalisations: each pass then finds there, by number, what it
// would otherwise search the indexes for, contribution after contribution.
struct TConversionApports {
    // By old contribution number: its subject in curriculum, and the contribution it made
    // (0 when it made none: the ticks then look the contribution up).
    std::vector<uint32_t> MatiereCursus, Apport;
    // The table of personalisations was empty when the conversion began: it then holds
    // exactly the pairs (resource in curriculum, contribution) listed here.
    bool PersonnalisationsConnues = false;
    // Keys built by Paire. The contributions' pass fills the set, and only when
    // PersonnalisationsConnues is true; otherwise it stays empty and must not be taken as the list
    // of what exists.
    std::unordered_set<uint64_t> Personnalisations;

    // Puts the resource in the high 32 bits and the contribution in the low ones, so that distinct
    // pairs give distinct keys: (3, 7) gives 12884901895 and (7, 3) another value. The cast must
    // come before the shift, as a 32-bit value cannot be shifted by 32.
    static uint64_t Paire(uint32_t ARessourceCursus, uint32_t AApport) {
        return uint64_t(ARessourceCursus) << 32 | AApport;
    }
};

// For each old contribution, finds or makes its subject in curriculum, adds a contribution when
// there is a quota, then personalises it for the classes concerned when its type is an initial
// one. AConversion may be null: the rows made are the same, but nothing is noted for the ticks.
// The new tables are used without a test, so the base must already hold them.
void ConvertirApports(TBaseXiOV& ABase, TXiApportMatiere& AApports, TConversionApports* AConversion) {
    auto* matieresCursus = ABase.Objet<TXiMatiereCursus>();
    auto* apports = ABase.Objet<TXiApportCursus>();
    auto* typologies = ABase.Objet<TXiTypologieCours>();
    auto* ressourcesCursus = ABase.Objet<TXiRessourceCursus>();
    auto* personnalisations = ABase.Objet<TXiPersonnalisationCursus>();
    auto* cursusModules = ABase.Objet<TXiRelationCursusModule>();
    auto* ressources = ABase.Objet<TXiRessource>();
    std::vector<uint32_t> numeros;
    AApports.ListeNumerosParIdent(numeros);
    if (AConversion) {
        // Indexed directly by old number, hence one more entry than the highest: a highest number
        // of 40 gives 41 entries, and entry 0 is not used. The 0 put everywhere means that nothing
        // was found or made.
        AConversion->MatiereCursus.assign(size_t(AApports.NumeroMax()) + 1, 0);
        AConversion->Apport.assign(size_t(AApports.NumeroMax()) + 1, 0);
    }
    // Memory for a row of each kind by old contribution, taken once.
    TChargeurTable(matieresCursus).Reserver(uint32_t(numeros.size()));
    // The count is an upper bound for both tables: an old contribution makes at most one row in
    // each, and several can share a subject.
    TChargeurTable(apports).Reserver(uint32_t(numeros.size()));
    // The classes in curriculum of each curriculum, or of the curricula of each module,
    // found once: the conversion adds no resource, curriculum or link between them.
    std::unordered_map<uint64_t, std::vector<uint32_t>> classesParElement;
    // Returns a reference into the map. It stays valid when later elements are added, because an
    // unordered_map does not move its values when it grows.
    const auto classesDe = [&](const TypeApportMatiereAvant8_0_0& AAncien) -> const std::vector<uint32_t>& {
        // The genre is part of the key because curricula and modules are numbered separately:
        // curriculum 5 and module 5 must not share a list.
        const uint64_t cle = uint64_t(AAncien.GenreApport) << 32 | AAncien.NumeroElement;
        // The entry is created empty, then filled in place. An element without classes thus keeps
        // its empty list, and is not searched again.
        auto [it, nouveau] = classesParElement.try_emplace(cle);
        if (!nouveau) return it->second;
        // A curriculum stands for itself, whereas a module stands for all the curricula that
        // contain it.
        const std::vector<uint32_t> cursus = AAncien.GenreApport == TypeGenreApportAvant8_0_0::ApportCursus
                                                 ? std::vector<uint32_t>{AAncien.NumeroElement}
                                                 : cursusModules->GetCursusDuModule(AAncien.NumeroElement);
        for (uint32_t c : cursus)
            for (uint32_t rc : ressourcesCursus->GetRessourcesCursusDuCursus(c)) {
                TypeRessourceCursus r;
                // Of the resources following the curriculum, only the classes get the automatic
                // personalisation. The others can obtain theirs from a tick, in ConvertirCoches.
                if (ressourcesCursus->EssayerLireArticle(rc, r) &&
                    ressources->GetGenre(r.NumeroRessource) == TypeGenreRessource::Classe)
                    it->second.push_back(rc);
            }
        return it->second;
    };
    for (uint32_t n : numeros) {
        TypeApportMatiereAvant8_0_0 ancien;
        if (!AApports.EssayerLireArticle(n, ancien)) continue;
        const TypeGenreApport genre = NouveauGenre(ancien.GenreApport);
        uint32_t matiereCursus =
            matieresCursus->ChercherMatiereCursus(genre, ancien.NumeroElement, ancien.NumeroMatiere);
        // The subject is searched first because old contributions differing only by type share it.
        // With 60 of type 1 and 30 of type 2 for one subject of one curriculum, the first makes
        // the row, the second finds it, and two contributions hang on it.
        if (matiereCursus == 0) {
            TypeMatiereCursus m;
            matieresCursus->InitialiserArticle(&m);
            m.NumeroMatiere = ancien.NumeroMatiere;
            m.GenreApport = genre;
            m.NumeroElement = ancien.NumeroElement;
            m.Nature = TypeNatureApport::NA_Obligatoire;
            m.NumeroLibelle = 0;
            m.ECTS = 0;
            matiereCursus = matieresCursus->AjouterArticle(m);
        }
        // Noted before the test on the quota, so that the ticks of a contribution without quota
        // still find the subject.
        if (AConversion) AConversion->MatiereCursus[n] = matiereCursus;
        // A zero quota makes no contribution, but the subject in curriculum found or made above
        // remains.
        if (ancien.QuotiteMatiere == 0) continue;
        TypeApportCursus a;
        apports->InitialiserArticle(&a);
        a.NumeroMatiereCursus = matiereCursus;
        a.NumeroType = ancien.NumeroType;
        a.QuotiteMatiere = ancien.QuotiteMatiere;
        const uint32_t apport = apports->AjouterArticle(a);
        if (AConversion) AConversion->Apport[n] = apport;
        // Contributions of other types are kept without any personalisation here; the ticks of the
        // second pass may add some.
        if (!typologies->TypologiesInitiales().Contains(ancien.NumeroType)) continue;
        // A contribution just made has no personalisation yet, and each resource in
        // curriculum comes once among those of its element (a curriculum holds a module
        // once, and each resource in curriculum is in one curriculum): no search first.
        for (uint32_t rc : classesDe(ancien)) {
            TypePersonnalisationCursus p{0, rc, apport};
            personnalisations->AjouterArticle(p);
            // Once the table's initial content is known, every row added has to be noted, or the
            // ticks would add the same pair again.
            if (AConversion && AConversion->PersonnalisationsConnues)
                AConversion->Personnalisations.insert(TConversionApports::Paire(rc, apport));
        }
    }
}

// Turns the ticks into personalisations and returns one message for each tick whose old
// contribution cannot be read. The other ticks that lead nowhere are passed over without a
// message: unticked, resource without a single curriculum, subject or contribution not found. It
// must follow the contributions' pass, since it makes neither subjects nor contributions.
QStringList ConvertirCoches(TBaseXiOV& ABase, TXiRelationApportPeriode& ARelations,
                            const TConversionApports* AConversion) {
    auto* anciens = ABase.Objet<TXiApportMatiere>();
    auto* matieresCursus = ABase.Objet<TXiMatiereCursus>();
    auto* apports = ABase.Objet<TXiApportCursus>();
    auto* ressourcesCursus = ABase.Objet<TXiRessourceCursus>();
    auto* personnalisations = ABase.Objet<TXiPersonnalisationCursus>();
    // Pairs added here, when the pairs of the table are known.
    std::unordered_set<uint64_t> ajoutees;
    QStringList ecartees;
    std::vector<uint32_t> numeros;
    ARelations.ListeNumerosParIdent(numeros);
    // The one resource in curriculum of each resource ticking, found once (0: none, or
    // several): the conversion adds no resource in curriculum.
    std::unordered_map<uint32_t, uint32_t> seuleParRessource;
    for (uint32_t n : numeros) {
        TypeRelationApportPeriodeAvant8_0_0 coche;
        if (!ARelations.EssayerLireArticle(n, coche) || !coche.EstCoche) continue;
        // The 0 put in first is also the answer remembered for a resource with no curriculum or
        // several, so its next ticks are dropped without a new search.
        auto [seule, nouvelle] = seuleParRessource.try_emplace(coche.NoRessource, 0);
        if (nouvelle) {
            // The entries are used below as numbers of resources in curriculum, not of curricula.
            // With two of them, a tick does not tell which one it concerns, so neither is chosen.
            const std::vector<uint32_t> cursus = ressourcesCursus->GetCursusDeRessource(coche.NoRessource);
            if (cursus.size() == 1) seule->second = cursus.front();
        }
        if (seule->second == 0) continue;
        const uint32_t ressourceCursus = seule->second;
        // Safe form: a tick whose old contribution is missing would stop the whole
        // conversion; it is left aside and reported, and the others are converted.
        TypeApportMatiereAvant8_0_0 ancien;
        // When the base has no table of old contributions, each tick that gets this far is
        // reported; the test on the pointer comes first for that reason.
        if (!anciens || !anciens->EssayerLireArticle(coche.NoApportMatiere, ancien)) {
            ecartees << u"Période cochée %1 sans apport de matière : ignorée"_qs.arg(coche.Ident);
            continue;
        }
        // What the contributions' conversion found or made for that one is what a search
        // finds: the keys of both tables are unique, and nothing was added since.
        const bool connu = AConversion && coche.NoApportMatiere < AConversion->MatiereCursus.size() &&
                           AConversion->MatiereCursus[coche.NoApportMatiere] != 0;
        // Without a noted subject, the search uses the same three values as the first pass: new
        // genre, element and subject. The genre must go through NouveauGenre here too, or the key
        // would differ.
        const uint32_t matiereCursus =
            connu ? AConversion->MatiereCursus[coche.NoApportMatiere]
                  : matieresCursus->ChercherMatiereCursus(NouveauGenre(ancien.GenreApport),
                                                          ancien.NumeroElement, ancien.NumeroMatiere);
        if (matiereCursus == 0) continue;
        // A noted 0 does not prove that no contribution exists. If old contribution 12 has quota 0
        // and 15 has quota 60 for the same subject, element and type, entry 12 holds 0, but the
        // search by subject and type finds the one made for 15.
        const uint32_t apport = connu && AConversion->Apport[coche.NoApportMatiere] != 0
                                    ? AConversion->Apport[coche.NoApportMatiere]
                                    : apports->ChercherApport(matiereCursus, ancien.NumeroType);
        if (apport == 0) continue;
        // A class's tick may repeat the personalisation its contribution already made.
        if (AConversion && AConversion->PersonnalisationsConnues) {
            // The period plays no part in the pair: a resource ticked for periods 1, 2 and 3 of
            // one contribution gets a single personalisation. The first pass's set is read-only
            // here, so pairs added by ticks go into ajoutees, whose insert fails on a repeat.
            const uint64_t paire = TConversionApports::Paire(ressourceCursus, apport);
            if (AConversion->Personnalisations.contains(paire) || !ajoutees.insert(paire).second) continue;
        } else if (personnalisations->ChercherPersonnalisation(ressourceCursus, apport) != 0) {
            continue;
        }
        TypePersonnalisationCursus p{0, ressourceCursus, apport};
        personnalisations->AjouterArticle(p);
    }
    return ecartees;
}

}  // namespace

// First pass alone, with nothing noted. Call it before ConvertirRelationsApportPeriode, which
// searches the tables for the rows made here.
void ConvertirApportsMatiere(TBaseXiOV& ABase, TXiApportMatiere& AApports) {
    ConvertirApports(ABase, AApports, nullptr);
}

// Second pass alone: subjects, contributions and existing personalisations are searched in their
// tables tick by tick, which gives the same rule against duplicates without the sets.
QStringList ConvertirRelationsApportPeriode(TBaseXiOV& ABase, TXiRelationApportPeriode& ARelations) {
    return ConvertirCoches(ABase, ARelations, nullptr);
}

QStringList ConvertirApportsAvant8(TBaseXiOV& ABase) {
    TConversionApports conversion;
    // Has to be read before the first pass, which adds personalisations. Read afterwards, a table
    // that was empty at the start could look filled.
    conversion.PersonnalisationsConnues = ABase.Objet<TXiPersonnalisationCursus>()->NombreArticles() == 0;
    auto* apports = ABase.Objet<TXiApportMatiere>();
    if (apports) ConvertirApports(ABase, *apports, &conversion);
    QStringList ecartees;
    // Without old contributions no pass has filled conversion, so the ticks get null and rely on
    // the tables.
    if (auto* relations = ABase.Objet<TXiRelationApportPeriode>())
        ecartees = ConvertirCoches(ABase, *relations, apports ? &conversion : nullptr);
    for (const QString& l : ecartees) TraceurParDefaut()->TracerChaine(l);
    return ecartees;
}

// Ident1 is the curriculum and Ident2 the module. The unique pair means that a module appears once
// in a curriculum, which ConvertirApports counts on when it adds personalisations without
// searching.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationCursusModule, TypeNetLienCursus>::SQL() {
    return DescriptionLienCursus(u"ORV_REL_CURSUSMODULE", u"PK_ORV_REL_CURSUSMODULE"_qs, u"IDENTCURSUS",
                                 u"FK_REL_CURSUSMODULECURSUS", u"IDENTMODULE", u"FK_REL_CURSUSMODULEMODULE",
                                 u"IX_ORV_REL_CURSUSMODULE"_qs);
}

// IDENTELEMENT has no foreign key because it refers to a curriculum or to a module according to
// GENREAPPORT. The unique index bears on the three values ChercherMatiereCursus searches by.
TDescriptionSQLDeclaree TCorrespondance<TypeMatiereCursus, TypeNetMatiereCursus>::SQL() {
    return {
        u"ORV_MatiereCursus",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTMATIERE", &N::IdentMatiere, 0, true),
         ColonneTexte<N>(u"GENREAPPORT", &N::GenreApport, 50, &TexteGenreApportNet),
         Colonne<N>(u"IDENTELEMENT", &N::IdentElement, 0, true),
         Colonne<N>(u"IDENTLIBELLEMATIERECURSUS", &N::IdentLibelleMatiereCursus),
         ColonneTexte<N>(u"NATUREAPPORT", &N::Nature, 50, &TexteNatureApportNet),
         Colonne<N>(u"ECTS", &N::ECTS)},
        {{u"FK_MatiereCursusMATIERE", u"IDENTMATIERE"},
         {u"FK_MatiereCursusLIBELLE", u"IDENTLIBELLEMATIERECURSUS"}},
        {{u"IX_ORV_MatiereCursus"_qs, true, {u"GENREAPPORT"_qs, u"IDENTELEMENT"_qs, u"IDENTMATIERE"_qs}}}};
}

// The label is limited to 50 characters here against 255 for modules; the rest of the layout is
// common.
TDescriptionSQLDeclaree TCorrespondance<TypeCursus, TypeNetCursusModule>::SQL() {
    return DescriptionCursusModule(u"ORV_CURSUS", 50, u"FK_CURSUSPROPRIO", u"IX_ORV_CURSUS"_qs);
}

TDescriptionSQLDeclaree TCorrespondance<TypeModule, TypeNetCursusModule>::SQL() {
    return DescriptionCursusModule(u"ORV_MODULE", 255, u"FK_MODULEPROPRIO", u"IX_ORV_MODULE"_qs);
}

// The curriculum comes second here, in Ident2, whereas it comes first in the link with modules.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationCoursCursus, TypeNetLienCursus>::SQL() {
    return DescriptionLienCursus(u"ORV_REL_COURSCURSUS", u"PK_ORV_REL_COURSCURSUS"_qs, u"IDENTCOURS",
                                 u"FK_REL_COURSCURSUSCOURS", u"IDENTCURSUS", u"FK_REL_COURSCURSUSCURSUS",
                                 u"IX_ORV_REL_COURSCURSUS"_qs);
}

// The unique pair is the one ConvertirCoches checks before adding: a repeated personalisation
// would break this index.
TDescriptionSQLDeclaree TCorrespondance<TypePersonnalisationCursus, TypeNetLienCursus>::SQL() {
    return DescriptionLienCursus(u"ORV_PersonnalisationCursus", u"PK_ORV_PERSONNALISATIONCURSUS"_qs,
                                 u"IDENTRESSOURCECURSUS", u"FK_PERSONNALISATIONCURSUSRESS",
                                 u"IDENTAPPORTCURSUS", u"FK_PERSONNALISATIONCURSUSAPP",
                                 u"IX_ORV_PERSONNALISATIONCURSUS"_qs);
}

// A resource appears at most once in a curriculum. The calendar and its period are not required,
// unlike the resource and the curriculum.
TDescriptionSQLDeclaree TCorrespondance<TypeRessourceCursus, TypeNetRessourceCursus>::SQL() {
    return {
        u"ORV_RESSOURCECURSUS",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true),
         Colonne<N>(u"IDENTCURSUS", &N::IdentCursus, 0, true),
         Colonne<N>(u"IDENTCALENDRIER", &N::IdentCalendrier),
         Colonne<N>(u"PERIODECALENDRIER", &N::PeriodeCalendrier)},
        {{u"FK_RESSOURCECURSUSRESS", u"IDENTRESSOURCE"},
         {u"FK_RESSOURCECURSUSCURS", u"IDENTCURSUS"},
         {u"FK_RESSOURCECURSUSCALEN", u"IDENTCALENDRIER"}},
        {{u"IX_ORV_RESSOURCECURSUS"_qs, true, {u"IDENTRESSOURCE"_qs, u"IDENTCURSUS"_qs}}}};
}

// No foreign key and no unique index: two rows may bear the same label.
TDescriptionSQLDeclaree TCorrespondance<TypeLibelleMatiereCursus, TypeNetLibelleMatiereCursus>::SQL() {
    return {u"ORV_LIBELLEMATIERECURSUS",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 50),
             Colonne<N>(u"ECTS", &N::ECTS)},
            {},
            {}};
}

// The hours first, as the export has always had them.
TDescriptionSQLDeclaree TCorrespondance<TypeApportCursus, TypeNetApportCursus>::SQL() {
    // One contribution at most per subject in curriculum and type, the pair by which
    // ConvertirCoches looks up a contribution.
    return {
        u"ORV_APPORTCURSUS",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"APPORT", &N::QuotiteMatiere),
         Colonne<N>(u"IDENTMATIERECURSUS", &N::IdentMatiereCursus, 0, true),
         Colonne<N>(u"IDENTTYPE", &N::IdentType, 0, true)},
        {{u"FK_APPORTCURSUSMATIERECURSUS", u"IDENTMATIERECURSUS"}, {u"FK_APPORTCURSUSTYPE", u"IDENTTYPE"}},
        {{u"IX_ORV_APPORTCURSUS"_qs, true, {u"IDENTMATIERECURSUS"_qs, u"IDENTTYPE"_qs}}}};
}

// Checks the declared forms first, then registers one function per table tag. Each function runs
// when a form is needed, with the version of the base at that moment, so a single registration
// serves bases of different versions.
void DeclarerFormesNetCursus() {
    VerifierFormeDeclaree<TNetCursus>();
    VerifierFormeDeclaree<TNetModule>();
    VerifierFormeDeclaree<TNetRelationCursusModule>();
    VerifierFormeDeclaree<TNetRelationCoursCursus>();
    VerifierFormeDeclaree<TNetPersonnalisationCursus>();
    VerifierFormeDeclaree<TNetRessourceCursus>();
    VerifierFormeDeclaree<TNetLibelleMatiereCursus>();
    VerifierFormeDeclaree<TNetLibelleMatiereCursusAvant8_0_5>();
    VerifierFormeDeclaree<TNetApportCursus>();
    VerifierFormeDeclaree<TNetMatiereCursus>();
    VerifierFormeDeclaree<TNetMatiereCursusAvant8_0_5>();
    DeclarerFormeNetTableOV(u"CURSUS"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"CURSUS"_qs;
        // The first argument after the version is the current form; the others hold below their
        // threshold. A 7.x base gets the ANSI layout, 8.0.2 the one without owner, and 8.0.4 the
        // current one.
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetCursus>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetCursusAvant8_0_0>(tag)},
                                       {{8, 0, 4}, InstanciateurNetXiOV<TNetCursusAvant8_0_4>(tag)}});
    });
    DeclarerFormeNetTableOV(u"MODULE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"MODULE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetModule>(tag, "5.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetModuleAvant8_0_0>(tag, "5.0.0.0")},
             {{8, 0, 4}, InstanciateurNetXiOV<TNetModuleAvant8_0_4>(tag, "5.0.0.0")}});
    });
    // The version is ignored for the tables with a single layout.
    DeclarerFormeNetTableOV(u"RELATIONCURSUSMODULE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationCursusModule>(u"RELATIONCURSUSMODULE"_qs, "5.0.0.0");
    });
    DeclarerFormeNetTableOV(u"RELATIONCOURSCURSUS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationCoursCursus>(u"RELATIONCOURSCURSUS"_qs, "8.0.4.0");
    });
    DeclarerFormeNetTableOV(u"RESSOURCECURSUS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRessourceCursus>(u"RESSOURCECURSUS"_qs, "8.0.0.0");
    });
    DeclarerFormeNetTableOV(u"PERSONNALISATIONCURSUS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetPersonnalisationCursus>(u"PERSONNALISATIONCURSUS"_qs, "8.0.0.0");
    });
    DeclarerFormeNetTableOV(u"LIBELLEMATIERECURSUS"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LIBELLEMATIERECURSUS"_qs;
        // One threshold: 8.0.4 still reads the old layout, 8.0.5 the current one. MATIERECURSUS
        // follows the same rule.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetLibelleMatiereCursus>(tag, "8.0.0.0"),
            {{{8, 0, 5}, InstanciateurNetXiOV<TNetLibelleMatiereCursusAvant8_0_5>(tag, "8.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"MATIERECURSUS"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"MATIERECURSUS"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetMatiereCursus>(tag, "8.0.0.0"),
            {{{8, 0, 5}, InstanciateurNetXiOV<TNetMatiereCursusAvant8_0_5>(tag, "8.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"APPORTCURSUS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetApportCursus>(u"APPORTCURSUS"_qs, "8.0.0.0");
    });
    DeclarerFormeNetTableOV(u"APPORTMATIERE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        // The table is added before the form is returned, so that the base already holds it when
        // the form comes to work on it. The version serves for this only: the layout is the same
        // whatever it is.
        AjouterTableAncienne<TXiApportMatiere>(ANetBase, v);
        return InstanciateurNetXiOV<TNetApportMatiereAvant8_0_0>(u"APPORTMATIERE"_qs);
    });
    DeclarerFormeNetTableOV(u"RELATIONAPPORTPERIODE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        // Adds the table of ticks alone. The contributions they refer to are in the table added
        // for APPORTMATIERE.
        AjouterTableAncienne<TXiRelationApportPeriode>(ANetBase, v);
        return InstanciateurNetXiOV<TNetRelationApportPeriode>(u"RELATIONAPPORTPERIODE"_qs, "5.0.0.0");
    });
}

}  // namespace orv
