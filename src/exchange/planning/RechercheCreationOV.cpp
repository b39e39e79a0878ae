/*
 * Finds in the planning base the articles an imported line names, and creates the missing ones
 * through the services. A find-or-create method fills a key, looks it up in an index of the table,
 * calls a service when nothing answers, then mostly looks the same key up again to get the number
 * it returns. The answer 0 means not found, refused or in conflict with the line, and ACree tells
 * the import's report what is new. The lookups share a cache of indexes, FIndex, and one working
 * key for resources, FCleRessource, which a nested lookup may overwrite. Parents come before
 * children: a class before its partition, a partition before its parts, a family before its
 * sub-families.
 */
#include "exchange/planning/RechercheCreationOV.h"

#include <cmath>
#include <numeric>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Responsable.h"
#include "model/queries/RequetesCursus.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Calendrier.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "xi/IndexComparaison.h"

namespace orv {

namespace {

// The colour of a subject an import creates.
constexpr TColor cCouleurMatiereImportee = TColor(0x808080);

// The out number a creation takes: a plain one, or a row number typed by its table.
template <class M>
struct TNumeroCree;
// Reads the type of the out number from the lambda's own signature, so the callers of
// CreerParService need not name it. It matches only a lambda that is not mutable, returns nothing
// and spells out both parameter types; one written with auto parameters would not compile.
template <class L, class S, class N>
struct TNumeroCree<void (L::*)(S&, N&) const> {
    using Type = N;
};

// A creation through the service I of AListe: ACreer(service, out number). A refusal of the
// service, or a service missing from the registry, answers 0.
template <class I, class F>
uint32_t CreerParService(TListeProxiesServicesInvocables* AListe, const TContexteAppel& AAppel, F&& ACreer) {
    // The typed number of each table is turned into a plain uint32_t here, so that creations in
    // different tables can go through the same find-or-create path.
    return AppelerServiceLocal<I, TypeRepliAppelLocal::SurRefus>(AListe, AAppel, 0u, [&](I& s) {
        typename TNumeroCree<decltype(&std::remove_cvref_t<F>::operator())>::Type n{};
        std::forward<F>(ACreer)(s, n);
        return uint32_t(n);
    });
}

// A change through the service I of AListe; false when it was refused.
template <class I, class F>
bool ModifierParService(TListeProxiesServicesInvocables* AListe, const TContexteAppel& AAppel,
                        F&& AModifier) {
    // True means the service took the call without refusing it; it does not tell whether a value
    // really changed.
    return AppelerServiceLocal<I, TypeRepliAppelLocal::SurRefus>(AListe, AAppel, false, [&](I& s) {
        std::forward<F>(AModifier)(s);
        return true;
    });
}

// Premier settles for one article among duplicates, where Seul refuses to choose: for {7, 9} the
// first answers 7 and the second 0, while both answer 7 for {7} and 0 for an empty list.
uint32_t Premier(const std::vector<uint32_t>& ANumeros) {
    return ANumeros.empty() ? 0 : ANumeros.front();
}
uint32_t Seul(const std::vector<uint32_t>& ANumeros) {
    return ANumeros.size() == 1 ? ANumeros.front() : 0;
}

// Find, else create and find again by the same lookup: the common path of every
// find-or-create. ACree only when the created article is found.
template <class C, class R>
uint32_t ChercherSinonCreer(bool& ACree, C&& AChercher, R&& ACreer) {
    // ACreer may answer a bool or a number, since only its truth is tested; the number returned
    // comes from the second lookup. The key must therefore be in the form the table stores: a
    // label the service shortened but the key did not would be missed the second time, and the
    // answer would be 0.
    ACree = false;
    if (const uint32_t n = AChercher()) return n;
    if (!ACreer()) return 0;
    const uint32_t n = AChercher();
    ACree = n != 0;
    return n;
}

}  // namespace

// Uses the services the base itself offers; the other constructor lets the caller give another
// list, through which the creations and changes then go.
TRechercheCreationOV::TRechercheCreationOV(TBaseXiOV& ABase)
    : TRechercheCreationOV(ABase, ABase.ProxiesServices()) {}

// The tables kept as members are resolved once here, and the less used ones are asked of the base
// inside the methods that need them. The object holds on to the base and its tables without owning
// them, so the base must outlive it.
TRechercheCreationOV::TRechercheCreationOV(TBaseXiOV& ABase, TListeProxiesServicesInvocables* AListe)
    : FBase(ABase),
      FListe(AListe),
      FRessources(ABase.ObjetRequis<TXiRessource>()),
      FPays(ABase.ObjetRequis<TXiPays>()),
      FCivilites(ABase.ObjetRequis<TXiCivilite>()),
      FPonderations(ABase.ObjetRequis<TXiPonderation>()),
      FCalendriers(ABase.ObjetRequis<TXiCalendrier>()),
      FFamilles(ABase.ObjetRequis<TXiFamille>()),
      FSousFamilles(ABase.ObjetRequis<TXiSousFamille>()),
      FRelationsFamille(ABase.ObjetRequis<TXiRelationFamille>()),
      FMatieres(ABase.ObjetRequis<TXiMatiere>()),
      FPartitions(ABase.ObjetRequis<TXiPartition>()),
      FPartitionsDesParties(ABase.ObjetRequis<TXiRelationRessourcePartition>()) {}

// Returns the index of ATable whose leading fields are ANoms, in that order. The answer is cached
// because an import asks for the same few indexes line after line. The names are compared as
// addresses and not as text, so the same fields written in two places may take two entries for one
// index, which costs a search but changes no result.
TIndexComparaison_* TRechercheCreationOV::Index(TXi* ATable, std::initializer_list<const char16_t*> ANoms) {
    TCleIndex cle{ATable};
    // The first place of the key holds the table and the rest the names; unused places stay null.
    // Names beyond the room left are dropped, and two long lists could then pass for one another,
    // so TCleIndex must have room for the table and the longest list used here, four names.
    std::copy_n(ANoms.begin(), std::min(ANoms.size(), cle.size() - 1), cle.begin() + 1);
    for (const auto& [c, index] : FIndex)
        if (c == cle) return index;
    // The order of the names is kept, because the search is for an index that begins with these
    // fields.
    std::vector<const TInfoChamp*> champs;
    for (const char16_t* nom : ANoms)
        champs.push_back(ATable->GetInfosChamps()->GetInfoChamp(QStringView(nom)));
    TIndexComparaison_* index = ChercherIndexSurChamps(ATable, champs);
    // Every lookup here names the leading fields of an index the schema declares.
    if (!index)
        throw EExceptionErreurCreationIndex(XiChamps_RS_ChampInexistant, {QStringView(*ANoms.begin())});
    FIndex.emplace_back(cle, index);
    return index;
}

// Gives the numbers of all the articles that share the leading fields named, where Chercher gives
// one at most. The count of names tells the index how many fields of ACle to compare, so the key
// needs only those filled in. An empty list means no match.
template <class T>
std::vector<uint32_t> TRechercheCreationOV::Lister(TXi* ATable, const T& ACle,
                                                   std::initializer_list<const char16_t*> ANoms) {
    std::vector<uint32_t> r;
    Index(ATable, ANoms)->ListeNumerosCle(&ACle, int32_t(ANoms.size()), r);
    return r;
}

// Answers one article of the key, or 0. With duplicates it is whichever entry Position stops on,
// so a caller that must tell one article from several has to use Lister.
template <class T>
uint32_t TRechercheCreationOV::Chercher(TXi* ATable, const T& ACle,
                                        std::initializer_list<const char16_t*> ANoms) {
    // An import's lines mostly come in the order of the index they are looked up in: the
    // search from the entry found last takes two comparisons then.
    TIndexComparaison_* index = Index(ATable, ANoms);
    // Position answers a rank even when the key is absent; the rank stands for an article of that
    // key only when egal is set.
    bool egal = false;
    const int32_t rang = index->Position(&ACle, int32_t(ANoms.size()), egal);
    return egal ? index->NumeroDeRang(rang) : 0;
}

// The one-field form of the find-or-create. AChamp fills the key and ANom picks the index, so both
// must name the same field: the compiler cannot check that the text matches the member. The value
// is converted to the field's own type before it is compared. X, the table, cannot be deduced and
// is written at each call.
template <class X, class T, class V, class F>
uint32_t TRechercheCreationOV::TrouverOuCreerParChamp(V T::*AChamp, const char16_t* ANom,
                                                      const QString& AValeur, bool& ACree, F&& ACreer) {
    T cle;
    cle.*AChamp = V(AValeur);
    return ChercherSinonCreer(
        ACree, [&] { return Chercher(FBase.ObjetRequis<X>(), cle, {ANom}); }, std::forward<F>(ACreer));
}

// Creates, then makes the new article the current one of its table; a refused creation and a
// failed move both answer false. X is the table of what is created and not always the one the
// service is named after: adding a module to a curriculum goes through IServiceCursus and moves in
// TXiRelationCursusModule.
template <class X, class I, class F>
bool TRechercheCreationOV::CreerEtAcceder(F&& ACreer) {
    const uint32_t n = CreerParService<I>(FListe, Appel(), std::forward<F>(ACreer));
    return n != 0 && FBase.ObjetRequis<X>()->GestionCourant()->Acceder(n);
}

// --- creations through a service ---

const TContexteAppel& TRechercheCreationOV::Appel() const {
    // Asked again at each service call rather than kept, so that a call runs under the context in
    // force at that moment.
    return ContexteEnCours();
}

bool TRechercheCreationOV::CreerCalendrierParService(const QString& ALibelle, uint32_t AModele,
                                                     bool AParDefaut) {
    return CreerEtAcceder<TXiCalendrier, IServiceCalendrier>(
        [&](IServiceCalendrier& s, TNumero<TXiCalendrier>& n) { s.Creer(ALibelle, AModele, AParDefaut, n); });
}

bool TRechercheCreationOV::ModifierCalendrierParService(uint32_t ANumero, const TypeCalendrier& ACalendrier) {
    TypeCalendrier calendrier = ACalendrier;  // the service may write it back
    return ModifierParService<IServiceCalendrier>(
        FListe, Appel(), [&](IServiceCalendrier& s) { s.Modifier(ANumero, calendrier); });
}

bool TRechercheCreationOV::CreerCiviliteParService(const QString& ANom) {
    return CreerEtAcceder<TXiCivilite, IServiceCivilite>(
        [&](IServiceCivilite& s, TNumero<TXiCivilite>& n) { s.Creer(ANom, n); });
}

bool TRechercheCreationOV::CreerCursusParService(const QString& ALibelle, const QString& ACode) {
    return CreerEtAcceder<TXiCursus, IServiceCursus>(
        [&](IServiceCursus& s, TNumero<TXiCursus>& n) { s.Creer(ALibelle, ACode, n); });
}

bool TRechercheCreationOV::CreerFamilleParService(TypeGenresFamilles AGenres, const QString& ANom) {
    return CreerEtAcceder<TXiFamille, IServiceFamille>(
        [&](IServiceFamille& s, TNumero<TXiFamille>& n) { s.Creer(AGenres, ANom, n); });
}

bool TRechercheCreationOV::CreerLienParenteParService(const QString& ALibelle) {
    return CreerEtAcceder<TXiLienParente, IServiceLienParente>(
        [&](IServiceLienParente& s, TNumero<TXiLienParente>& n) { s.Creer(ALibelle, n); });
}

// Unlike most creations here it answers the number itself and leaves the table's current article
// where it was. The find-or-create that calls it tests only that the number is not 0.
uint32_t TRechercheCreationOV::CreerLieuParService(const QString& ALibelle) {
    return CreerParService<IServiceLieu>(
        FListe, Appel(), [&](IServiceLieu& s, TNumero<TXiLieu>& n) { s.Creer(ALibelle, 0, n); });
}

// Shortens the label exactly as TrouverOuCreerModaliteAdmission shortens its key. If the two
// differed, the lookup that follows the creation would miss a label of more than 60 characters.
bool TRechercheCreationOV::CreerModaliteAdmissionParService(const QString& ALibelle) {
    const QString libelle = TypeChaineCourte60(ALibelle).VersChaine();
    return CreerEtAcceder<TXiModaliteAdmission, IServiceModaliteAdmission>(
        [&](IServiceModaliteAdmission& s, TNumero<TXiModaliteAdmission>& n) { s.Creer(libelle, n); });
}

bool TRechercheCreationOV::CreerModuleParService(const QString& ALibelle, const QString& ACode) {
    return CreerEtAcceder<TXiModule, IServiceModule>(
        [&](IServiceModule& s, TNumero<TXiModule>& n) { s.CreerAvecCode(ALibelle, ACode, n); });
}

bool TRechercheCreationOV::CreerPaysParService(const QString& ANom, const QString& ANationalite,
                                               const QString& ACode) {
    return CreerEtAcceder<TXiPays, IServicePays>(
        [&](IServicePays& s, TNumero<TXiPays>& n) { s.Creer(ANom, ANationalite, ACode, n); });
}

bool TRechercheCreationOV::CreerProfessionParService(const QString& ALibelle) {
    return CreerEtAcceder<TXiProfession, IServiceProfession>(
        [&](IServiceProfession& s, TNumero<TXiProfession>& n) { s.Creer(ALibelle, n); });
}

bool TRechercheCreationOV::CreerProvinceParService(const QString& ANom) {
    return CreerEtAcceder<TXiProvince, IServiceProvince>(
        [&](IServiceProvince& s, TNumero<TXiProvince>& n) { s.Creer(ANom, n); });
}

// The article created, and made current, is the link between the two and not the module.
bool TRechercheCreationOV::AjouterModuleAuCursusParService(uint32_t ACursus, uint32_t AModule) {
    return CreerEtAcceder<TXiRelationCursusModule, IServiceCursus>(
        [&](IServiceCursus& s, TNumero<TXiRelationCursusModule>& n) {
            s.AjouterModule(ACursus, AModule, n);
        });
}

// The name is cut to 30 characters, as in the key of TrouverOuCreerSite, which passes the full
// name and relies on the cut made here.
bool TRechercheCreationOV::CreerSiteParService(const QString& ANom, TColor ACouleur) {
    const QString nom = TypeChaineCourte30(ANom).VersChaine();
    return CreerEtAcceder<TXiSite, IServiceSite>(
        [&](IServiceSite& s, TNumero<TXiSite>& n) { s.Creer(nom, ACouleur, n); });
}

bool TRechercheCreationOV::CreerSituationParService(const QString& ALibelle) {
    return CreerEtAcceder<TXiSituation, IServiceSituation>(
        [&](IServiceSituation& s, TNumero<TXiSituation>& n) { s.Creer(ALibelle, n); });
}

bool TRechercheCreationOV::CreerSousFamilleParService(const QString& ANom, uint32_t AFamille) {
    return CreerEtAcceder<TXiSousFamille, IServiceSousFamille>(
        [&](IServiceSousFamille& s, TNumero<TXiSousFamille>& n) { s.Creer(ANom, AFamille, n); });
}

bool TRechercheCreationOV::CreerTypologieCoursParService(const QString& ANom) {
    return CreerEtAcceder<TXiTypologieCours, IServiceTypologieCours>(
        [&](IServiceTypologieCours& s, TNumero<TXiTypologieCours>& n) { s.Creer(ANom, n); });
}

// --- reference tables ---

uint32_t TRechercheCreationOV::TrouverOuCreerCivilite(const QString& ANom, bool& ACree) {
    return TrouverOuCreerParChamp<TXiCivilite>(&TypeCivilite::Nom, u"Nom", ANom, ACree,
                                               [&] { return CreerCiviliteParService(ANom); });
}

// A country known only by its name is created with that name as its nationality too, and a single
// space as its code. After "Italie" is created this way, TrouverOuCreerPaysParNationalite finds
// the same article when given "Italie".
uint32_t TRechercheCreationOV::TrouverOuCreerPays(const QString& ANom, bool& ACree) {
    return TrouverOuCreerParChamp<TXiPays>(&TypePays::Nom, u"Nom", ANom, ACree,
                                           [&] { return CreerPaysParService(ANom, ANom, u" "_qs); });
}

// The mirror of TrouverOuCreerPays: the lookup is on the nationality, and a creation uses the
// nationality as the name. Given "Italienne", it creates a country of that name, which
// TrouverOuCreerPays later reaches by "Italienne".
uint32_t TRechercheCreationOV::TrouverOuCreerPaysParNationalite(const QString& ANationalite, bool& ACree) {
    return TrouverOuCreerParChamp<TXiPays>(&TypePays::Nationalite, u"Nationalite", ANationalite, ACree, [&] {
        return CreerPaysParService(ANationalite, ANationalite, u" "_qs);
    });
}

uint32_t TRechercheCreationOV::TrouverOuCreerLieu(const QString& ALibelle, bool& ACree) {
    return TrouverOuCreerParChamp<TXiLieu>(&TypeLieu::Libelle, u"Libelle", ALibelle, ACree,
                                           [&] { return CreerLieuParService(ALibelle); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerProvince(const QString& ANom, bool& ACree) {
    return TrouverOuCreerParChamp<TXiProvince>(&TypeProvince::Nom, u"Nom", ANom, ACree,
                                               [&] { return CreerProvinceParService(ANom); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerLienParente(const QString& ALibelle, bool& ACree) {
    return TrouverOuCreerParChamp<TXiLienParente>(&TypeLienParente::Libelle, u"Libelle", ALibelle, ACree,
                                                  [&] { return CreerLienParenteParService(ALibelle); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerProfession(const QString& ALibelle, bool& ACree) {
    return TrouverOuCreerParChamp<TXiProfession>(&TypeProfession::Libelle, u"Libelle", ALibelle, ACree,
                                                 [&] { return CreerProfessionParService(ALibelle); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerSituation(const QString& ALibelle, bool& ACree) {
    return TrouverOuCreerParChamp<TXiSituation>(&TypeSituation::Libelle, u"Libelle", ALibelle, ACree,
                                                [&] { return CreerSituationParService(ALibelle); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerModaliteAdmission(const QString& ALibelle, bool& ACree) {
    // Looked up as the 60-character label the table keeps.
    return TrouverOuCreerParChamp<TXiModaliteAdmission>(
        &TypeModaliteAdmission::Libelle, u"Libelle", TypeChaineCourte60(ALibelle).VersChaine(), ACree,
        [&] { return CreerModaliteAdmissionParService(ALibelle); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerTypologieCours(const QString& ANom, bool& ACree) {
    return TrouverOuCreerParChamp<TXiTypologieCours>(&TypeTypologieCours::Nom, u"Nom", ANom, ACree,
                                                     [&] { return CreerTypologieCoursParService(ANom); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerSite(const QString& ANom, bool& ACree) {
    return TrouverOuCreerParChamp<TXiSite>(&TypeSite::Nom, u"Nom", TypeChaineCourte30(ANom).VersChaine(),
                                           ACree, [&] { return CreerSiteParService(ANom, clBtnFace); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerPonderation(double AValeur, bool& ACree) {
    // Thousandths, rounded to the nearest (halves to even), then reduced.
    int32_t numerateur = int32_t(std::nearbyint(AValeur * 1000.0));
    int32_t denominateur = 1000;
    // The same reduced pair serves the lookup and the creation. 1.5 gives 1500/1000, whose divisor
    // 500 leaves 3/2; 0.3333 gives 333/1000, already reduced; -0.25 gives -1/4, the sign staying
    // above; 0 gives 0/1. The comma keeps both divisions under the one condition. The thousandths
    // must fit an int32_t, which limits AValeur to about two million either way.
    if (const int32_t d = std::gcd(numerateur, denominateur); d > 1) numerateur /= d, denominateur /= d;
    return ChercherSinonCreer(
        ACree, [&] { return FPonderations->ChercherFraction(numerateur, denominateur); },
        [&] {
            return CreerParService<IServicePonderation>(
                FListe, Appel(), [&](IServicePonderation& s, TNumero<TXiPonderation>& n) {
                    s.CreerPonderation(numerateur, denominateur, n);
                });
        });
}

uint32_t TRechercheCreationOV::TrouverOuCreerCalendrier(const QString& ALibelle, bool& ACree) {
    TypeCalendrier cle;
    cle.Libelle = ALibelle;
    return ChercherSinonCreer(
        ACree, [&] { return Chercher(FCalendriers, cle, {u"Libelle"}); },
        [&] {
            if (!CreerCalendrierParService(ALibelle, 0, false)) return false;
            // Only the first period keeps its weeks.
            const uint32_t n = FCalendriers->GestionCourant()->NumeroArticleCourant();
            // A copy, because the table's article is changed through the service and not in place.
            TypeCalendrier calendrier = *FCalendriers->GetPointeurArticleExistant(n);
            for (const TypeGenreCalendrier p : {TypeGenreCalendrier::P2, TypeGenreCalendrier::P3,
                                                TypeGenreCalendrier::P4, TypeGenreCalendrier::P5})
                calendrier.Calendrier[p] = cDomaineVide;
            // The calendar exists by now, so the answer is true whatever becomes of this change: a
            // refusal leaves the weeks of the other periods as the service created them.
            ModifierCalendrierParService(n, calendrier);
            return true;
        });
}

// --- families ---

uint32_t TRechercheCreationOV::TrouverOuCreerFamille(const QString& ANom, TypeGenreFamilles AGenre,
                                                     bool& ACree) {
    // The key is the name alone, so a family has one article however many genres it serves. A
    // family found without AGenre is not a second one to create: it is given the genre further
    // down.
    TypeFamille cle;
    cle.Nom = ANom;
    const uint32_t n = ChercherSinonCreer(
        ACree, [&] { return Chercher(FFamilles, cle, {u"Nom"}); },
        [&] { return CreerFamilleParService(TypeGenresFamilles{AGenre}, ANom); });
    // A family just created already has the genre and returns here. One found for another genre
    // only gains AGenre, and ACree stays false because the article is not new; if the service
    // refuses the genre, the answer is 0, for the family could not be used.
    if (!n || FFamilles->GetPointeurArticleExistant(n)->Genres.Contient(AGenre)) return n;
    return ModifierParService<IServiceFamille>(FListe, Appel(),
                                               [&](IServiceFamille& s) { s.AjouterGenre(n, AGenre); })
               ? n
               : 0;
}

uint32_t TRechercheCreationOV::TrouverOuCreerSousFamille(const QString& ANom, uint32_t AFamille,
                                                         TypeGenreFamilles AGenre, bool& ACree) {
    ACree = false;
    const TypeFamille* famille = nullptr;
    // The family must exist, have a name and already serve AGenre. TrouverOuCreerFamille, called
    // first with the same genre, sees to the genre. Nothing is created when a test fails.
    if (ANom.isEmpty() || !FFamilles->TrouverPointeurArticle(AFamille, famille) || famille->Nom.isEmpty() ||
        !famille->Genres.Contient(AGenre))
        return 0;
    TypeSousFamille cle;
    // The family leads the key, so the same sub-family name may exist under two families as two
    // articles.
    cle.NumeroFamille = AFamille;
    cle.Nom = ANom;
    return ChercherSinonCreer(
        ACree,
        [&] {
            return Chercher(FSousFamilles, cle, {u"NumeroFamille", u"Nom"});
        },
        [&] { return CreerSousFamilleParService(ANom, AFamille); });
}

// Links an element to a sub-family for one genre and answers the number of the link. The service
// is given the sub-family but not the family, while the lookup compares both: AFamille must be the
// family of ASousFamille, or the link just created would not be found again.
uint32_t TRechercheCreationOV::TrouverOuCreerRelationFamille(uint32_t AFamille, uint32_t ASousFamille,
                                                             uint32_t AElement, TypeGenreFamilles AGenre,
                                                             bool& ACree) {
    TypeRelationFamille cle;
    cle.NumeroElement = AElement;
    cle.GenreFamille = AGenre;
    cle.NumeroFamille = AFamille;
    cle.NumeroSousFamille = ASousFamille;
    return ChercherSinonCreer(
        ACree,
        [&] {
            return Chercher(FRelationsFamille, cle,
                            {u"NumeroElement", u"GenreFamille", u"NumeroFamille", u"NumeroSousFamille"});
        },
        [&] {
            return CreerParService<IServiceFamille>(
                FListe, Appel(), [&](IServiceFamille& s, TNumero<TXiRelationFamille>& n) {
                    s.AjouterSousFamilleAElement(ASousFamille, AGenre, AElement, n);
                });
        });
}

// --- subjects and resources ---

uint32_t TRechercheCreationOV::TrouverOuCreerMatiere(const QString& ALibelle, const QString& ACode,
                                                     bool& ACree) {
    const auto chercher = [&]() -> uint32_t {
        TypeMatiere cle;
        cle.Libelle = ALibelle;
        cle.CodeMatiere = ACode;
        // With a code, only the exact pair counts. Without one, a subject stored with a blank code
        // comes first, then the label alone if a single subject has it. For "Maths" without code,
        // one subject "Maths"/"M1" is taken; with "M1" and "M2" both there neither is, and a
        // "Maths" with a blank code is created, which the next such line finds by the exact pair.
        if (const uint32_t n = Chercher(FMatieres, cle, {u"Libelle", u"CodeMatiere"}); n || !ACode.isEmpty())
            return n;
        return Seul(Lister(FMatieres, cle, {u"Libelle"}));
    };
    return ChercherSinonCreer(ACree, chercher, [&] {
        return CreerParService<IServiceMatiere>(FListe, Appel(),
                                                [&](IServiceMatiere& s, TNumero<TXiMatiere>& n) {
                                                    // This service takes the code before the label,
                                                    // where those of curricula and modules take the
                                                    // label first. Both are strings, so a swap would
                                                    // compile.
                                                    s.Creer(ACode, ALibelle, cCouleurMatiereImportee, n);
                                                });
    });
}

// Finds a resource by genre, name and code among those AAccepter lets through. The filter lets the
// parts of a partition share a name with parts of another one. A code given must match; without
// one, a name borne by a single accepted resource is enough.
template <class F>
uint32_t TRechercheCreationOV::ChercherNomCode(TypeGenreRessource AGenre, const QString& ANom,
                                               const QString& ACode, F&& AAccepter) {
    // Takes its list by value because it erases from it what the filter turns down.
    const auto filtrer = [&](std::vector<uint32_t> ANumeros) {
        std::erase_if(ANumeros, [&](uint32_t n) { return !AAccepter(n); });
        return ANumeros;
    };
    // Set again at each use: a filter may look up resources in between.
    const auto cle = [&]() -> const TypeRessource& {
        FCleRessource.Genre = AGenre;
        FCleRessource.Nom = ANom;
        FCleRessource.Code = ACode;
        return FCleRessource;
    };
    // The first of the key mostly passes the filter: the list only when it does not.
    const uint32_t premier = Chercher(FRessources, cle(), {u"Genre", u"Nom", u"Code"});
    if (premier && AAccepter(premier)) return premier;
    // The full list is read only when the key exists but its first resource was turned down: with
    // premier at 0 there is no other to find. A code given ends the search here, so that a
    // different code never passes for the same resource.
    if (const uint32_t n =
            premier ? Premier(filtrer(Lister(FRessources, cle(), {u"Genre", u"Nom", u"Code"}))) : 0;
        n || !ACode.isEmpty())
        return n;
    // Filters before counting. With "TD1"/"A" in partition 5 and "TD1"/"B" in partition 8, a
    // search for "TD1" without code in partition 5 lists two, keeps one and answers it; counting
    // first would have answered 0.
    return Seul(filtrer(Lister(FRessources, cle(), {u"Genre", u"Nom"})));
}

uint32_t TRechercheCreationOV::ChercherNomCode(TypeGenreRessource AGenre, const QString& ANom,
                                               const QString& ACode) {
    return ChercherNomCode(AGenre, ANom, ACode, [](uint32_t) { return true; });
}

// The common path of classes, groups and rooms. ACreer receives the code first and the name
// second, the reverse of this method's own parameters. A name that exists under another code only
// is not a match: asking for "Labo"/"B" when "Labo"/"A" is there leads to a creation.
template <class F>
uint32_t TRechercheCreationOV::TrouverOuCreerNomCode(TypeGenreRessource AGenre, const QString& ANom,
                                                     const QString& ACode, bool& ACree, F&& ACreer) {
    return ChercherSinonCreer(
        ACree, [&] { return ChercherNomCode(AGenre, ANom, ACode); }, [&] { return ACreer(ACode, ANom); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerGroupe(const QString& ANom, const QString& ACode, bool& ACree) {
    return TrouverOuCreerNomCode(
        TypeGenreRessource::Groupe, ANom, ACode, ACree, [&](const QString& c, const QString& nom) {
            return CreerParService<IServiceGroupe>(
                FListe, Appel(), [&](IServiceGroupe& s, TNumero<TXiRessource>& n) { s.Creer(c, nom, 0, n); });
        });
}

uint32_t TRechercheCreationOV::TrouverOuCreerSalle(const QString& ANom, const QString& ACode, bool& ACree) {
    return TrouverOuCreerNomCode(
        TypeGenreRessource::Salle, ANom, ACode, ACree, [&](const QString& c, const QString& nom) {
            return CreerParService<IServiceSalle>(
                FListe, Appel(), [&](IServiceSalle& s, TNumero<TXiRessource>& n) { s.Creer(c, nom, 0, n); });
        });
}

uint32_t TRechercheCreationOV::TrouverOuCreerGroupeDeSalles(const QString& ANom, const QString& ACode,
                                                            bool& ACree) {
    const uint32_t n = TrouverOuCreerSalle(ANom, ACode, ACree);
    // Only a room created here is turned into a group by its count; one already in the base is
    // returned with the count it has. ACree also guarantees that n was found again, so its article
    // can be read.
    if (ACree) {
        TypeRessource groupe = *FRessources->GetPointeurArticleExistant(n);
        groupe.NombreSalles = 2;
        // The result is not used: the room exists whatever the answer, and RattacherSalleAuGroupe
        // sets the count again once two rooms or more are linked.
        ModifierParService<IServiceRessource>(FListe, Appel(),
                                              [&](IServiceRessource& s) { s.Modifier(n, groupe); });
    }
    return n;
}

// --- curricula and modules ---

namespace {

// Label and code, or without code the only one of that label.
template <class T, class L>
uint32_t ChercherLibelleCode(L&& ALister, const QString& ALibelle, const QString& ACode) {
    // The search comes in as ALister because this free function has no access to the index lookups
    // of the class. Its second argument picks the index: label and code, or label alone. With a
    // code the first of several is taken; without one several articles count as none.
    T cle;
    cle.Libelle = ALibelle;
    cle.Code = ACode;
    if (!ACode.isEmpty()) return Premier(ALister(cle, true));
    return Seul(ALister(cle, false));
}

}  // namespace

uint32_t TRechercheCreationOV::TrouverOuCreerCursus(const QString& ALibelle, const QString& ACode,
                                                    bool& ACree) {
    auto* table = FBase.ObjetRequis<TXiCursus>();
    const auto lister = [&](const TypeCursus& c, bool AAvecCode) {
        return AAvecCode ? Lister(table, c, {u"Libelle", u"Code"}) : Lister(table, c, {u"Libelle"});
    };
    return ChercherSinonCreer(
        ACree, [&] { return ChercherLibelleCode<TypeCursus>(lister, ALibelle, ACode); },
        [&] { return CreerCursusParService(ALibelle, ACode); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerModule(const QString& ALibelle, const QString& ACode,
                                                    bool& ACree) {
    auto* table = FBase.ObjetRequis<TXiModule>();
    const auto lister = [&](const TypeModule& m, bool AAvecCode) {
        return AAvecCode ? Lister(table, m, {u"Libelle", u"Code"}) : Lister(table, m, {u"Libelle"});
    };
    return ChercherSinonCreer(
        ACree, [&] { return ChercherLibelleCode<TypeModule>(lister, ALibelle, ACode); },
        [&] { return CreerModuleParService(ALibelle, ACode); });
}

// Answers the number of the link between the curriculum and the module, not that of the module. A
// module that several curricula use has one link for each.
uint32_t TRechercheCreationOV::TrouverOuCreerModuleDuCursus(uint32_t ACursus, uint32_t AModule, bool& ACree) {
    TypeRelationCursusModule cle;
    cle.NumeroCursus = ACursus;
    cle.NumeroModule = AModule;
    return ChercherSinonCreer(
        ACree,
        [&] {
            return Chercher(FBase.ObjetRequis<TXiRelationCursusModule>(), cle,
                            {u"NumeroCursus", u"NumeroModule"});
        },
        [&] { return AjouterModuleAuCursusParService(ACursus, AModule); });
}

// --- subjects of curricula and modules ---

uint32_t TRechercheCreationOV::TrouverOuCreerLibelleMatiereCursus(const QString& ALibelle, uint32_t AElement,
                                                                  double AECTS, bool& ACree) {
    ACree = false;
    auto* libelles = FBase.ObjetRequis<TXiLibelleMatiereCursus>();
    auto* requetes = FBase.ObjetRequis<TRequetesCursus>();
    // Several labels may have the same text, one for each curriculum or module that uses it. Only
    // the one attached to AElement counts; the others are passed over and never changed.
    for (const uint32_t n : libelles->GetNumerosDeLibelle(ALibelle)) {
        if (requetes->GetElementDuLibelle(n) != AElement) continue;
        // Credits are compared exactly, so the least difference goes to the service. After a
        // change ACree is true although the label existed: here the flag also reports a
        // modification. A refused change answers 0.
        if (libelles->GetPointeurArticleExistant(n)->ECTS == AECTS) return n;
        ACree = ModifierParService<IServiceMatiereCursus>(FListe, Appel(), [&](IServiceMatiereCursus& s) {
            s.ModifierECTSPourTableauLibelles({n}, AECTS, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
        });
        return ACree ? n : 0;
    }
    // The creation is not told of AElement, so the search above could not be relied on to find the
    // label again; the number comes straight from the service. TrouverOuCreerMatiereCursus is the
    // method that takes a label together with an element.
    const uint32_t n = CreerParService<IServiceMatiereCursus>(
        FListe, Appel(), [&](IServiceMatiereCursus& s, TNumero<TXiLibelleMatiereCursus>& c) {
            s.CreerLibelle(ALibelle, AECTS, c);
        });
    ACree = n != 0;
    return n;
}

uint32_t TRechercheCreationOV::TrouverOuCreerMatiereCursus(uint32_t AMatiere, uint32_t AElement,
                                                           TypeGenreApport AGenre, uint32_t ALibelle,
                                                           double AECTS, bool& ACree) {
    auto* matieresCursus = FBase.ObjetRequis<TXiMatiereCursus>();
    const auto chercher = [&] { return matieresCursus->ChercherMatiereCursus(AGenre, AElement, AMatiere); };
    ACree = false;
    // A subject already in the element is kept and only its credits are brought up to date. ACree
    // stays false even then, unlike in TrouverOuCreerLibelleMatiereCursus. AGenre and ALibelle
    // change nothing in an existing entry.
    if (const uint32_t n = chercher()) {
        if (matieresCursus->GetPointeurArticleExistant(n)->ECTS == AECTS) return n;
        return ModifierParService<IServiceMatiereCursus>(
                   FListe, Appel(),
                   [&](IServiceMatiereCursus& s) {
                       s.ModifierECTSPourTableau({n}, AECTS, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
                   })
                   ? n
                   : 0;
    }
    // A subject reaches a curriculum once, directly or through one of its modules.
    const std::vector<uint32_t> cursus =
        AGenre == TypeGenreApport::ApportCursus
            ? std::vector<uint32_t>{AElement}
            : FBase.ObjetRequis<TXiRelationCursusModule>()->GetCursusDuModule(AElement);
    // For a module, the test covers the curricula that contain it; a module used by none has
    // nothing to test. If module 6 belongs to curriculum 3, and subject 12 is already in
    // curriculum 3 through module 5, adding 12 to module 6 answers 0 and creates nothing.
    if (!cursus.empty() &&
        FBase.ObjetRequis<TRequetesCursus>()->MatiereDansCursus(AMatiere, CreerTableauCardinal(cursus)))
        return 0;
    // A label makes the subject one of a choice; without label it is compulsory.
    const TypeNatureApport nature =
        ALibelle ? TypeNatureApport::NA_AuChoix : TypeNatureApport::NA_Obligatoire;
    return ChercherSinonCreer(ACree, chercher, [&] {
        return CreerParService<IServiceMatiereCursus>(
            FListe, Appel(), [&](IServiceMatiereCursus& s, TNumero<TXiMatiereCursus>& n) {
                s.CreerPourLElementDuGenre(AMatiere, AGenre, AElement, nature, AECTS, ALibelle, n);
            });
    });
}

bool TRechercheCreationOV::ModifierQuotiteMatiereCursus(uint32_t AMatiereCursus, uint32_t AType,
                                                        int32_t ADuree) {
    // The service would write a quota naming no entry, which the table refuses as a fault.
    if (!FBase.ObjetRequis<TXiMatiereCursus>()->ArticleExiste(AMatiereCursus)) return false;
    // A change, yet it goes through the creation helper, because the service answers the number of
    // the entry that holds the quota; a number other than 0 is the sign of success.
    return CreerParService<IServiceMatiereCursus>(FListe, Appel(),
                                                  [&](IServiceMatiereCursus& s, TNumero<TXiApportCursus>& n) {
                                                      s.ModifierQuotite(AMatiereCursus, AType, ADuree, n);
                                                  }) != 0;
}

// --- relations of resources and groups of rooms ---

uint32_t TRechercheCreationOV::TrouverOuCreerRelationRessources(uint32_t ARessource1, uint32_t ARessource2,
                                                                bool& ACree) {
    // The order of the two resources is part of the key: a link from 4 to 9 is not found when
    // asked from 9 to 4. Callers must keep to one order, as RattacherSalleAuGroupe does by giving
    // the group first. The genres are read from the resources, so both must exist.
    TypeRelationRessources cle;
    cle.GenreRessource1 = FRessources->GetGenre(ARessource1);
    cle.NumeroRessource1 = ARessource1;
    cle.GenreRessource2 = FRessources->GetGenre(ARessource2);
    cle.NumeroRessource2 = ARessource2;
    return ChercherSinonCreer(
        ACree,
        [&] {
            return Chercher(
                FBase.ObjetRequis<TXiRelationRessources>(), cle,
                {u"GenreRessource1", u"NumeroRessource1", u"GenreRessource2", u"NumeroRessource2"});
        },
        [&] {
            return CreerParService<IServiceRessource>(
                FListe, Appel(), [&](IServiceRessource& s, TNumero<TXiRelationRessources>& n) {
                    s.CreerRelationRessources(ARessource1, ARessource2, n);
                });
        });
}

bool TRechercheCreationOV::RattacherSalleAuGroupe(uint32_t AGroupe, uint32_t ASalle) {
    bool cree = false;
    // The link comes first, so that the count read next includes this room. A link already there
    // is accepted, which makes a repeated line harmless.
    if (!TrouverOuCreerRelationRessources(AGroupe, ASalle, cree)) return false;
    TypeEnsembleCardinal salles;
    FBase.ObjetRequis<TRequetesSalles>()->SallesDuGroupe(AGroupe, salles);
    const int32_t nombre = salles.Count();
    TypeRessource groupe = *FRessources->GetPointeurArticleExistant(AGroupe);
    // A group created here starts with a count of 2. Its first room gives 1, which is ignored; the
    // second gives 2, already the count; the third gives 3, which is written. The article is thus
    // changed only when the number of linked rooms exceeds one and differs from the count.
    if (nombre <= 1 || nombre == groupe.NombreSalles) return true;
    groupe.NombreSalles = nombre;
    return ModifierParService<IServiceRessource>(FListe, Appel(),
                                                 [&](IServiceRessource& s) { s.Modifier(AGroupe, groupe); });
}

uint32_t TRechercheCreationOV::TrouverOuCreerGroupeDeLaSalle(uint32_t ASalle, const QString& ANomGroupe,
                                                             const QString& ACodeGroupe, bool& ACree) {
    const uint32_t groupe = TrouverOuCreerGroupeDeSalles(ANomGroupe, ACodeGroupe, ACree);
    // The group is returned even if the room could not be linked, and ACree speaks of the group
    // alone.
    if (groupe) RattacherSalleAuGroupe(groupe, ASalle);
    return groupe;
}

// --- teachers ---

uint32_t TRechercheCreationOV::CreerProfesseur(const QString& ACode, const QString& ANom,
                                               const QString& APrenom, int32_t AApportAnnuel) {
    return CreerParService<IServiceProfesseur>(FListe, Appel(),
                                               [&](IServiceProfesseur& s, TNumero<TXiRessource>& n) {
                                                   s.Creer(ACode, ANom, APrenom, AApportAnnuel, n);
                                               });
}

std::vector<uint32_t> TRechercheCreationOV::ProfesseursNommes(const QString& ANom) {
    TypeRessource cle;
    cle.Genre = TypeGenreRessource::Professeur;
    cle.Nom = ANom;
    return Lister(FRessources, cle, {u"Genre", u"Nom"});
}

// Tells teachers apart by as much as the line gives: name alone, name with first name, name with
// code, or all three. Each case tries the precise match, then the only teacher of that name if
// what would contradict the line is blank, then creates. A teacher matched through blank fields is
// returned as it is, its blanks not filled in. AHomonyme warns that a creation adds to teachers
// who already share the name.
uint32_t TRechercheCreationOV::TrouverOuCreerProfesseur(const QString& ANom, const QString& ACode,
                                                        const QString& APrenom, int32_t AApportAnnuel,
                                                        bool& ACree, bool& AHomonyme) {
    ACree = AHomonyme = false;
    TypeRessource cle;
    cle.Genre = TypeGenreRessource::Professeur;
    cle.Nom = ANom;
    cle.Prenom = APrenom;
    cle.Code = ACode;
    // Both searches read the one key filled above and differ only in the index used, so a field
    // outside the index plays no part: avecPrenom ignores the code and avecCode the first name.
    const auto avecPrenom = [&] { return Lister(FRessources, cle, {u"Genre", u"Nom", u"Prenom"}); };
    const auto avecCode = [&] { return Lister(FRessources, cle, {u"Genre", u"Nom", u"Code"}); };
    const auto creer = [&](const QString& ACodeCree, const QString& APrenomCree,
                           bool AEstHomonyme) -> uint32_t {
        const uint32_t n = CreerProfesseur(ACodeCree, ANom, APrenomCree, AApportAnnuel);
        // Counts as created only when the number is also found in the table; otherwise the caller
        // gets 0 and neither flag is set.
        ACree = n != 0 && FRessources->ArticleExiste(n);
        AHomonyme = ACree && AEstHomonyme;
        return ACree ? n : 0;
    };
    const std::vector<uint32_t> nommes = ProfesseursNommes(ANom);
    // Nobody has this name, so there can be no homonym and the remaining cases need not be tried.
    if (nommes.empty()) return creer(ACode, APrenom, false);
    // The only teacher of that name, when its fields named are blank.
    const auto seulVierge = [&](bool ACodeVide, bool APrenomVide) -> uint32_t {
        if (nommes.size() != 1) return 0;
        // Each flag asks for one field to be blank, spaces counting as blank. A field that is not
        // asked about may hold anything, because the line says nothing of it.
        const TypeRessource& r = *FRessources->GetPointeurArticleExistant(nommes.front());
        if (ACodeVide && !r.Code.trimmed().isEmpty()) return 0;
        if (APrenomVide && !r.Prenom.trimmed().isEmpty()) return 0;
        return nommes.front();
    };
    if (APrenom.isEmpty() && ACode.isEmpty()) {
        // With the name alone, a single teacher is taken whatever the first name and code. With
        // two of that name the line cannot choose, and a teacher without code or first name is
        // created as a homonym.
        if (const uint32_t n = Seul(nommes)) return n;
        return creer({}, {}, true);
    }
    if (ACode.isEmpty()) {
        if (const uint32_t n = Seul(avecPrenom())) return n;
        // The line has no code, so only the first name has to be blank. For "Durand", "Anne", a
        // sole "Durand" with code "D1" and no first name is taken; a sole "Durand", "Paul" is not,
        // and "Anne" is created.
        if (const uint32_t n = seulVierge(false, true)) return n;
        return creer({}, APrenom, true);
    }
    if (APrenom.isEmpty()) {
        if (const uint32_t n = Seul(avecCode())) return n;
        // The reverse case: the line gives a code and no first name, so the sole teacher of that
        // name is taken if the code is blank, whatever the first name.
        if (const uint32_t n = seulVierge(true, false)) return n;
        return creer(ACode, {}, true);
    }
    if (const uint32_t n = Chercher(FRessources, cle, {u"Genre", u"Nom", u"Prenom", u"Code"})) return n;
    if (const uint32_t n = seulVierge(true, true)) return n;
    // Sharing the name is not enough here to be a homonym: the code or the first name must be
    // shared too. Beside "Durand", "Paul", "P1", a new "Durand", "Anne", "A1" is no homonym, but
    // "Durand", "Paul", "P2" is one. Both lists are read before creer runs, so the new teacher is
    // not counted against itself.
    return creer(ACode, APrenom, !avecCode().empty() || !avecPrenom().empty());
}

// The one search by identifier, plain or CAS, within a genre. ARessource receives a copy of the
// article found and is left untouched otherwise. If several share the identifier the first is
// taken. An empty identifier is not turned away here; the find-or-create methods test for it
// before they search. The search writes into FCleRessource, which is why ChercherNomCode fills its
// key again at each use.
uint32_t TRechercheCreationOV::ChercherParIdentifiant(TypeGenreRessource AGenre, const QString& AIdentifiant,
                                                      bool ACAS, TypeRessource& ARessource) {
    TypeRessource& cle = FCleRessource;
    cle.Genre = AGenre;
    (ACAS ? cle.IdentifiantCAS : cle.Identifiant) = AIdentifiant;
    const uint32_t n = Premier(ACAS ? Lister(FRessources, cle, {u"Genre", u"IdentifiantCAS"})
                                    : Lister(FRessources, cle, {u"Genre", u"Identifiant"}));
    if (n) ARessource = *FRessources->GetPointeurArticleExistant(n);
    return n;
}

uint32_t TRechercheCreationOV::ChercherProfesseurParIdentifiant(const QString& AIdentifiant,
                                                                TypeRessource& AProfesseur) {
    return ChercherParIdentifiant(TypeGenreRessource::Professeur, AIdentifiant, false, AProfesseur);
}

uint32_t TRechercheCreationOV::ChercherProfesseurParIdentifiantCAS(const QString& AIdentifiantCAS,
                                                                   TypeRessource& AProfesseur) {
    return ChercherParIdentifiant(TypeGenreRessource::Professeur, AIdentifiantCAS, true, AProfesseur);
}

uint32_t TRechercheCreationOV::ChercherRessourceParIdentifiantCAS(TypeGenreRessource AGenre,
                                                                  const QString& AIdentifiantCAS) {
    TypeRessource r;
    return ChercherParIdentifiant(AGenre, AIdentifiantCAS, true, r);
}

uint32_t TRechercheCreationOV::TrouverOuCreerProfesseurParIdentifiant(
    const QString& AIdentifiantCAS, const QString& AIdentifiant, const QString& ANom, const QString& APrenom,
    const QString& ACode, int32_t AApportAnnuel, bool& ACree, bool& AHomonyme) {
    ACree = AHomonyme = false;
    // The CAS identifier takes precedence when both are given; the plain one then serves only to
    // check the teacher found.
    const bool parCAS = !AIdentifiantCAS.isEmpty();
    if (!parCAS && AIdentifiant.isEmpty())
        return TrouverOuCreerProfesseur(ANom, ACode, APrenom, AApportAnnuel, ACree, AHomonyme);
    TypeRessource trouve;
    if (const uint32_t n = ChercherParIdentifiant(TypeGenreRessource::Professeur,
                                                  parCAS ? AIdentifiantCAS : AIdentifiant, parCAS, trouve)) {
        // The two identifiers point to different teachers, so the line is refused rather than
        // attached to either.
        if (parCAS && !AIdentifiant.isEmpty() && AIdentifiant != trouve.Identifiant) return 0;
        // Another name (or, without name, another first name) is accepted when the code
        // given is the teacher's.
        const auto autre = [&](const QString& ADonne, const QString& ADuProfesseur) {
            // There is a conflict only if the value is given, differs by more than its case, and a
            // code is given that differs too. For "Dupont" with code "D1", a line "Dupond" is
            // accepted with "D1" or without code, and refused with "D2".
            return !ADonne.isEmpty() && ADonne.toUpper() != ADuProfesseur.toUpper() && !ACode.isEmpty() &&
                   ACode != trouve.Code;
        };
        // The first name is looked at only when the line has no name; with the right name, another
        // first name does not matter.
        if (!ANom.isEmpty() ? autre(ANom, trouve.Nom) : autre(APrenom, trouve.Prenom)) return 0;
        return n;
    }
    // The identifier is unknown, and without a name there is nothing to search by or create from.
    if (ANom.isEmpty()) return 0;
    const uint32_t n = TrouverOuCreerProfesseur(ANom, ACode, APrenom, AApportAnnuel, ACree, AHomonyme);
    // The identifier is written only on a teacher created here. One found by name keeps what it
    // has, so an import does not give an existing person another identifier.
    if (ACree)
        ModifierParService<IServiceRessource>(FListe, Appel(), [&](IServiceRessource& s) {
            parCAS ? s.ModifierIdentifiantCAS(n, AIdentifiantCAS) : s.ModifierIdentifiant(n, AIdentifiant);
        });
    return n;
}

uint32_t TRechercheCreationOV::ChercherGroupeParIdentifiant(const QString& AIdentifiant,
                                                            TypeRessource& ARessource) {
    return ChercherParIdentifiant(TypeGenreRessource::Groupe, AIdentifiant, false, ARessource);
}

uint32_t TRechercheCreationOV::ChercherClasseParIdentifiant(const QString& AIdentifiant,
                                                            TypeRessource& ARessource) {
    return ChercherParIdentifiant(TypeGenreRessource::Classe, AIdentifiant, false, ARessource);
}

uint32_t TRechercheCreationOV::ChercherTDOuOptionParIdentifiant(const QString& AIdentifiant,
                                                                TypeRessource& ARessource) {
    // TD comes first: if a TD and an option have the same identifier, the TD is answered.
    if (const uint32_t n = ChercherParIdentifiant(TypeGenreRessource::TD, AIdentifiant, false, ARessource))
        return n;
    return ChercherParIdentifiant(TypeGenreRessource::Option, AIdentifiant, false, ARessource);
}

uint32_t TRechercheCreationOV::ChercherPromotionParIdentifiant(const QString& AIdentifiant,
                                                               TypeRessource& ARessource) {
    if (const uint32_t n = ChercherClasseParIdentifiant(AIdentifiant, ARessource)) return n;
    return ChercherTDOuOptionParIdentifiant(AIdentifiant, ARessource);
}

// Completes a chain in which the first match wins: group, class, TD, then option. An identifier
// used in several genres is thus settled by this order. ARessource is filled by the step that
// succeeds, and its Genre tells which one it was.
uint32_t TRechercheCreationOV::ChercherGroupeOuPromotionParIdentifiant(const QString& AIdentifiant,
                                                                       TypeRessource& ARessource) {
    if (const uint32_t n = ChercherGroupeParIdentifiant(AIdentifiant, ARessource)) return n;
    return ChercherPromotionParIdentifiant(AIdentifiant, ARessource);
}

uint32_t TRechercheCreationOV::ChercherSalleParIdentifiant(const QString& AIdentifiant,
                                                           TypeRessource& ARessource) {
    return ChercherParIdentifiant(TypeGenreRessource::Salle, AIdentifiant, false, ARessource);
}

uint32_t TRechercheCreationOV::TrouverOuCreerMatiereParIdentifiant(const QString& ALibelle,
                                                                   const QString& ACode,
                                                                   const QString& AIdentifiant, bool& ACree) {
    ACree = false;
    if (AIdentifiant.isEmpty()) return TrouverOuCreerMatiere(ALibelle, ACode, ACree);
    TypeMatiere cle;
    cle.Identifiant = AIdentifiant;
    if (const uint32_t n = Chercher(FMatieres, cle, {u"Identifiant"})) {
        const TypeMatiere& m = *FMatieres->GetPointeurArticleExistant(n);
        // Stricter than for teachers and rooms: one value that is given and differs, even by its
        // case, refuses the line. For subject "Maths"/"M1", "Maths" without code passes, while
        // "Maths"/"M2" and "maths"/"M1" answer 0.
        const bool autre =
            (!ALibelle.isEmpty() && ALibelle != m.Libelle) || (!ACode.isEmpty() && ACode != m.CodeMatiere);
        return autre ? 0 : n;
    }
    if (ALibelle.isEmpty()) return 0;
    const uint32_t n = TrouverOuCreerMatiere(ALibelle, ACode, ACree);
    // As for teachers, a subject found by its label or code keeps its own identifier; only a new
    // one receives AIdentifiant.
    if (ACree)
        ModifierParService<IServiceMatiere>(
            FListe, Appel(), [&](IServiceMatiere& s) { s.ModifierIdentifiant(n, AIdentifiant); });
    return n;
}

uint32_t TRechercheCreationOV::TrouverOuCreerSalleParIdentifiant(const QString& ANom, const QString& ACode,
                                                                 const QString& AIdentifiant, bool& ACree) {
    ACree = false;
    if (AIdentifiant.isEmpty()) return TrouverOuCreerSalle(ANom, ACode, ACree);
    TypeRessource salle;
    // Refused only when both the name and the code disagree. The code is compared even when blank:
    // for room "Labo"/"A1", a line named "B12" passes with the code "A1" but answers 0 without
    // code.
    if (const uint32_t n = ChercherSalleParIdentifiant(AIdentifiant, salle))
        return !ANom.isEmpty() && ANom != salle.Nom && ACode != salle.Code ? 0 : n;
    if (ANom.isEmpty()) return 0;
    const uint32_t n = TrouverOuCreerSalle(ANom, ACode, ACree);
    // Only a new room receives the identifier; one found by name and code is returned unchanged.
    if (ACree)
        ModifierParService<IServiceRessource>(
            FListe, Appel(), [&](IServiceRessource& s) { s.ModifierIdentifiant(n, AIdentifiant); });
    return n;
}

// --- classes, partitions and their parts ---

uint32_t TRechercheCreationOV::ChercherPartition(const QString& ANom, uint32_t AClasse) {
    // A partition's name means something only within its class, so the class leads the key. An
    // empty name is a value like another and finds the class's unnamed partition.
    TypePartition cle;
    cle.Nom = ANom;
    cle.NumeroClasse = AClasse;
    return Chercher(FPartitions, cle, {u"NumeroClasse", u"Nom"});
}

uint32_t TRechercheCreationOV::TrouverOuCreerPartieDePartition(TypeGenreRessource AGenre, const QString& ANom,
                                                               const QString& ACode, uint32_t APartition,
                                                               bool& ACree) {
    return ChercherSinonCreer(
        ACree,
        [&] {
            // The partition is part of what identifies a part: a namesake in another partition is
            // neither returned nor an obstacle to the creation, and it is not counted when a line
            // without code looks for the only part of that name.
            return ChercherNomCode(AGenre, ANom, ACode, [&](uint32_t n) {
                return FPartitionsDesParties->GetPartitionDeRessource(n) == APartition;
            });
        },
        [&] {
            // A genre other than TD is created as an option, so the caller must pass only these
            // two, as TrouverOuCreerPromotion does.
            if (AGenre == TypeGenreRessource::TD)
                return CreerParService<IServiceTD>(FListe, Appel(),
                                                   [&](IServiceTD& s, TNumero<TXiRessource>& n) {
                                                       s.Creer(ACode, ANom, APartition, true, 0, n);
                                                   });
            return CreerParService<IServiceOption>(
                FListe, Appel(),
                [&](IServiceOption& s, TNumero<TXiRessource>& n) { s.Creer(ACode, ANom, APartition, 0, n); });
        });
}

uint32_t TRechercheCreationOV::TrouverOuCreerPromotion(TypeGenreRessource AGenre, const QString& ANomClasse,
                                                       const QString& ACodeClasse, const QString& APartition,
                                                       const QString& ANomPartie, const QString& ACodePartie,
                                                       TypeCreationsPromotion& ACrees) {
    // Three flags, one for each level, because one line may create a class, a partition and a
    // part. They stay set when a later step fails: if the partition is refused, the answer is 0
    // but Classe still says that the class was created.
    ACrees = {};
    // Kept as a lambda so that nothing is created until the line is known to be complete; each
    // case runs it after its own tests.
    const auto classe = [&] {
        return TrouverOuCreerNomCode(
            TypeGenreRessource::Classe, ANomClasse, ACodeClasse, ACrees.Classe,
            [&](const QString& c, const QString& nom) {
                return CreerParService<IServiceClasse>(
                    FListe, Appel(),
                    [&](IServiceClasse& s, TNumero<TXiRessource>& n) { s.Creer(c, nom, 0, n); });
            });
    };
    if (ANomClasse.isEmpty()) return 0;
    switch (AGenre) {
        case TypeGenreRessource::Classe:
            return classe();
        case TypeGenreRessource::TD: {
            // Tested before classe() runs, or a line without partition or part name would leave a
            // new class behind it.
            if (APartition.isEmpty() || ANomPartie.isEmpty()) return 0;
            const uint32_t c = classe();
            if (!c) return 0;
            // Searched within the class just obtained, whose number must therefore be known first.
            // The partition of a TD is created if it is missing.
            const uint32_t p = ChercherSinonCreer(
                ACrees.Partition, [&] { return ChercherPartition(APartition, c); },
                [&] {
                    return CreerParService<IServicePartition>(
                        FListe, Appel(),
                        [&](IServicePartition& s, TNumero<TXiPartition>& n) { s.Creer(APartition, c, n); });
                });
            if (!p) return 0;
            return TrouverOuCreerPartieDePartition(AGenre, ANomPartie, ACodePartie, p, ACrees.Partie);
        }
        case TypeGenreRessource::Option: {
            if (ANomPartie.isEmpty()) return 0;
            const uint32_t c = classe();
            if (!c) return 0;
            // The partition of that name, the unnamed one of the class's options included.
            const uint32_t p = ChercherPartition(APartition, c);
            // Unlike for a TD, no partition is created here for an option: when none has that
            // name, p is 0 and is handed on as it is to the search and the service.
            return TrouverOuCreerPartieDePartition(AGenre, ANomPartie, ACodePartie, p, ACrees.Partie);
        }
        default:
            return 0;
    }
}

}  // namespace orv
