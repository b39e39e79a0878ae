/*
 * Keeps a cursor in step with its table and guards the references and idents of tables that point
 * at each other. The cursor holds a current article number and a window, a record buffer that is
 * filled from the article reached, and each move leaves a statut on the table. A reference reads a
 * number or an ident from a field of its owner's records; it is registered with the tables it
 * points to, so that these can search for their referrers through an index of the owner. The
 * checked entry points (AjouterArticle, ModifierArticle, SupprimerArticle) verify references
 * first, then hand over to the persistence object when there is one, or else to the plain table
 * operations. The last ident given out is part of the transactional state, so it is saved and
 * restored with the levels.
 */
#include "xi/XiClientServeur.h"

#include <algorithm>
#include <cstring>

#include "foundation/runtime/AccesLecture.h"
#include "foundation/runtime/OptionsLibrairies.h"
#include "xi/IndexComparaisonChamps.h"

namespace orv {

// --- cursor ---

bool TGestionCourant_::Fin(bool resultat) const {
    // Copies the table's statut to StatutDernierAccesXi, which the cursor tables below write too,
    // and passes the result through so that a move can end on one return.
    StatutDernierAccesXi = FXi->Statut();
    return resultat;
}

// A record with managed fields has to be finalised before it is made fresh again, which
// Reinitialiser does; zeroing its bytes would lose what the fields hold. Plain bytes serve when
// the description has no such function.
void TGestionCourant_::ViderFenetre() {
    const TypeDescriptionArticle& d = FXi->Description();
    if (d.Reinitialiser)
        d.Reinitialiser(FPointeurFenetre, true);
    else
        std::memset(FPointeurFenetre, 0, d.TailleContenu);
}

// Common end of the cursor's moves. The statut becomes 1 when the article is found, 2 when it is
// found but its key in FIndexCourant differs from the window's, and 0 when the number is not live.
void TGestionCourant_::Positionner(uint32_t numero) {
    FNumeroArticleCourant = numero;
    if (const TArticleXi_* a = FXi->Article(numero)) {
        const void* contenu = FXi->ContenuArticle(a);
        // The window still holds the key that was searched or the previous article, so this
        // comparison must come before the copy below overwrites it.
        const bool autreCle = FIndexCourant && FIndexCourant->ComparerCles(FPointeurFenetre, contenu, 0) != 0;
        FXi->SetStatut(autreCle ? 2 : 1);
        if (contenu != FPointeurFenetre) FXi->Description().Copier(contenu, FPointeurFenetre);
    } else {
        // Callers read success from this number, so a number that is not live must not stay here.
        FNumeroArticleCourant = 0;
        FXi->SetStatut(0);
        ViderFenetre();
    }
}

bool TGestionCourant_::Acceder(uint32_t numero) {
    FIndexCourant = nullptr;
    Positionner(numero);
    return Fin(FNumeroArticleCourant != 0);
}

// The index is set before positioning because Positionner uses it to tell whether the key changed.
bool TGestionCourant_::AccederParRang(TIndexXi* index, int32_t rang) {
    FIndexCourant = index;
    Positionner(index->NumeroDeRang(rang));
    return Fin(FNumeroArticleCourant != 0);
}

bool TGestionCourant_::AccederAuDernier(TIndexXi* index) {
    return AccederParRang(index, FXi->NombreArticles());
}

// From rank 3 this goes to rank 4. A current number that the index ranks 0 leads to rank 1.
bool TGestionCourant_::Avancer(TIndexXi* index) {
    return AccederParRang(index, index->RangDeNumero(FNumeroArticleCourant) + 1);
}

bool TGestionCourant_::Reculer(TIndexXi* index) {
    const int32_t rang = index->RangDeNumero(FNumeroArticleCourant);
    // Rank 0 means there is no current place, so going back starts from the end: with 5 articles,
    // rank 0 leads to 5 and rank 3 to 2.
    return AccederParRang(index, rang == 0 ? FXi->NombreArticles() : rang - 1);
}

// The window is the search key. The flag egal is not used: the statut left by Positionner tells an
// exact match (1) from an article with another key (2), and the window then holds the article
// reached, no longer the key.
int32_t TGestionCourant_::Chercher(TIndexComparaison_* index) {
    bool egal;
    const int32_t rang = index->Position(FPointeurFenetre, 0, egal);
    AccederParRang(index, rang);
    return rang;
}

// Pops the saved number and reads its article again, so the window shows the present contents.
// True means that a number was popped, even if its article is gone; the statut is then 0 and the
// window empty.
bool TGestionCourant_::Restaurer() {
    if (FPileSauvegarde.FCount == 0) return false;
    FIndexCourant = nullptr;
    Positionner(FPileSauvegarde.Remove());
    return Fin(true);
}

// When a hook refuses the insertion the cursor does not move and the window keeps what was typed,
// ready for another try.
uint32_t TGestionCourant_::CreerEtAcceder() {
    const uint32_t n = FXi->Inserer(FPointeurFenetre);
    if (n != 0) Acceder(n);
    return n;
}

// Reads the current article again over the window, which drops the edits not yet stored. With no
// current article, the window is emptied and the answer is False.
bool TGestionCourant_::AnnulerModifications() {
    FIndexCourant = nullptr;
    Positionner(FNumeroArticleCourant);
    return Fin(FNumeroArticleCourant != 0);
}

// True also when the check is switched off or there is no current article, as there is then
// nothing to compare. A current article that is no longer live counts as modified.
bool TGestionCourant_::NonModifie() const {
    if (!OptionsLibrairies.xi.verifximodifie || FNumeroArticleCourant == 0) return true;
    const TArticleXi_* a = FXi->Article(FNumeroArticleCourant);
    if (!a) return false;
    // Managed fields hold handles: their contents are compared, not their bytes.
    if (FXi->Description().AFinaliser && FXi->Description().TypeInfo)
        return FXi->GetInfosChamps()->CompareContenus(FXi->ContenuArticle(a), FPointeurFenetre).empty();
    return std::memcmp(FXi->ContenuArticle(a), FPointeurFenetre, FXi->Description().TailleContenu) == 0;
}

// --- cursor tables ---

uint32_t TXiCourant::Inserer(const void* record) {
    // An insertion moves neither the current number nor the window; it makes the cursor forget the
    // index of its last access by rank.
    const uint32_t n = TXi::Inserer(record);
    if (FGestionCourant) {
        FGestionCourant->FIndexCourant = nullptr;
        StatutDernierAccesXi = FStatut;
    }
    return n;
}

// A successful change of the current article is copied to the window, unless the window itself was
// the record given. A refused change leaves the window as it was.
bool TXiCourant::Modifier(uint32_t n, const void* record) {
    const bool ok = TXi::Modifier(n, record);
    if (TGestionCourant_* g = FGestionCourant.get()) {
        if (ok && n == g->FNumeroArticleCourant && record != g->FPointeurFenetre)
            FDescription.Copier(record, g->FPointeurFenetre);
        g->FIndexCourant = nullptr;
        StatutDernierAccesXi = FStatut;
    }
    return ok;
}

bool TXiCourant::Supprimer(uint32_t n) {
    const bool ok = TXi::Supprimer(n);
    if (TGestionCourant_* g = FGestionCourant.get()) {
        // Deleting another article leaves the cursor where it is. Deleting the current one empties
        // the window, which would otherwise show a record that no longer exists.
        if (ok && n == g->FNumeroArticleCourant) {
            g->ViderFenetre();
            g->FNumeroArticleCourant = 0;
        }
        StatutDernierAccesXi = FStatut;
    }
    return ok;
}

// The rollback may have changed or removed the current article, so it is read again after the
// table is restored. Edits in the window that were not stored are lost, and an article created in
// the level leaves the cursor on 0 with an empty window.
void TXiCourant::AnnulerTransaction() {
    TXi::AnnulerTransaction();
    if (TGestionCourant_* g = FGestionCourant.get()) {
        g->FIndexCourant = nullptr;
        g->Positionner(g->FNumeroArticleCourant);
    }
}

void TXiCourant::Vider() {
    TXi::Vider();
    // Articles are numbered from 1, so 0 takes the branch of Positionner that empties the window
    // and sets the statut to 0.
    if (TGestionCourant_* g = FGestionCourant.get()) g->Positionner(0);
}

// Answers nullptr for a null table as well as for one that is not a TXiCourant.
TGestionCourant_* GetGestionCourant(TXi* xi) {
    auto* c = dynamic_cast<TXiCourant*>(xi);
    return c ? c->GestionCourant() : nullptr;
}

// --- genres ---

void TAssocParGenreValeurEtTable::Declarer(const TypeDesc* genre, int64_t valeur, TXiClientServeur_* table) {
    // The first declaration for an enumeration makes one empty slot for each of its names; later
    // ones fill slots. With MinValue 0 and three names, value 2 fills the last slot and value 3 is
    // ignored. References by genre copy this list when they are declared, so tables must be
    // declared before them.
    auto& tables = FAssoc[genre];
    if (tables.empty()) tables.assign(genre->NomsEnum.size(), nullptr);
    const int64_t i = valeur - genre->MinValue;
    if (i >= 0 && i < int64_t(tables.size())) tables[size_t(i)] = table;
}

// --- references ---

uint32_t TReferencement::Valeur(const void* record) const {
    uint32_t v;
    // memcpy reads the four bytes whatever the alignment of the field in the record.
    std::memcpy(&v, static_cast<const char*>(record) + FChamp->FOffset, sizeof v);
    return v;
}

QString TReferencement::ToString() const {
    return (FOwner ? FOwner->ClassName() : QStringLiteral("NIL")) + QStringLiteral(" : ") +
           FChamp->FNomChamp + QStringLiteral(" -> ") + NomTableDest();
}

QString TReferencement::ToStringAvecNumeros(const std::vector<uint32_t>& numeros) const {
    QStringList l;
    for (uint32_t n : numeros) l << QString::number(n);
    return ToString() + u'[' + l.join(QStringLiteral(", ")) + u']';
}

// With both options set the text reads "Owner : (par_ident, null_ok) field -> destination".
QString TImplReferencement::ToString() const {
    QStringList options;
    if (FParIdent) options << QStringLiteral("par_ident");
    if (FNullAutorise) options << QStringLiteral("null_ok");
    QString r = (FOwner ? FOwner->ClassName() : QStringLiteral("NIL")) + QStringLiteral(" : ");
    if (!options.isEmpty()) r += u'(' + options.join(QStringLiteral(", ")) + QStringLiteral(") ");
    return r + FChamp->FNomChamp + QStringLiteral(" -> ") + NomTableDest();
}

// A reference without a destination table is accepted, whatever its value. The value 0 is decided
// by FNullAutorise alone, before any lookup.
bool TImplReferencement::EstValide(const void* record) const {
    TXiClientServeur_* dest = TableDest(record);
    if (!dest) return true;
    const uint32_t v = Valeur(record);
    if (v == 0) return FNullAutorise;
    if (FParIdent) return dest->NumeroParIdent(v) != 0;
    return dest->ArticleExiste(v);
}

// A reference by number gives its raw value, without checking that the article is live. One by
// ident is translated by the destination table, and gives 0 when there is none.
uint32_t TImplReferencement::NumeroReference(const void* record) const {
    const uint32_t v = Valeur(record);
    if (!FParIdent) return v;
    TXiClientServeur_* dest = TableDest(record);
    return dest ? dest->NumeroParIdent(v) : 0;
}

// The routine receives the article number, but its answer is written to the field as it is. When
// the flag FParIdent it receives is true, it must therefore answer an ident, not a number.
void TImplReferencement::RemplacerReference(void* record, TRemplacement routine, void* donnees) {
    TXiClientServeur_* dest = TableDest(record);
    if (!dest) return;
    const uint32_t v = routine(donnees, dest, NumeroReference(record), FParIdent);
    std::memcpy(static_cast<char*>(record) + FChamp->FOffset, &v, sizeof v);
}

// Uses an index the owner already has on these fields, and creates an internal one only when none
// is found, since each index costs work at every change. The owner keeps the new index among its
// hooks.
void TImplReferencement::PreparerIndexRecherche(const std::vector<const TInfoChamp*>& champs) {
    FNbChamps = int32_t(champs.size());
    FIndexRecherche_ = ChercherIndexSurChamps(FOwner, champs);
    if (FIndexRecherche_) return;
    auto comparateur = std::make_unique<TComparateurChamps>();
    comparateur->CreerDepuisInfosChamps(champs);
    FIndexRecherche_ = FOwner->CreerHook<TIndexComparaisonInterne_>(std::move(comparateur));
}

// Adds to resultat without clearing it, so that a caller can gather several keys. The key buffer
// must already hold the other indexed fields. For a reference by ident, if article 7 has ident 40,
// the search is for 40. Passing 0 for n searches the empty references.
void TImplReferencement::AjouterCle(TXiClientServeur_* tableDest, uint32_t n, uint32_t exclu, void* cle,
                                    std::vector<uint32_t>& resultat) {
    const uint32_t v = FParIdent && n != 0 ? tableDest->IdentParNumero(n) : n;
    // An article without ident (not live) has no referencing article: searching 0
    // would list every empty reference.
    if (FParIdent && n != 0 && v == 0) return;
    std::memcpy(static_cast<char*>(cle) + FChamp->FOffset, &v, sizeof v);
    std::vector<uint32_t> trouves;
    FIndexRecherche_->ListeNumerosCle(cle, FNbChamps, trouves);
    // An exclu of 0 leaves nothing out, because live numbers start at 1.
    for (uint32_t t : trouves)
        if (t != exclu) resultat.push_back(t);
}

TReferencementSimple::TReferencementSimple(TXiClientServeur_* owner, const TInfoChamp* champ,
                                           TXiClientServeur_* tableDest, bool nullAutorise, bool parIdent)
    : TImplReferencement(owner, champ, nullAutorise, parIdent), FTableDest(tableDest) {
    PreparerIndexRecherche({champ});
}

bool TReferencementSimple::EstAutoReference() const {
    return FTableDest == FOwner;
}

// The destination keeps a plain pointer to this reference, so Desenregistrer must run before the
// reference is destroyed.
void TReferencementSimple::Enregistrer() {
    if (FTableDest) FTableDest->AjouterReferencementEntrant(this);
}

void TReferencementSimple::Desenregistrer() {
    if (FTableDest) FTableDest->RetirerReferencementEntrant(this);
}

// Called when a destination table is destroyed before the owner. Afterwards Desenregistrer does
// nothing, so it does not touch the dead table.
void TReferencementSimple::OublierTable(TXiClientServeur_* table) {
    if (FTableDest == table) FTableDest = nullptr;
}

void TReferencementSimple::TablesDest(std::vector<TXiClientServeur_*>& tables) const {
    tables.clear();
    if (FTableDest) tables.push_back(FTableDest);
}

void TReferencementSimple::ListeNumerosReferencant(TXiClientServeur_* tableDest, uint32_t n,
                                                   std::vector<uint32_t>& resultat,
                                                   bool ignorerAutoreference) {
    resultat.clear();
    if (!tableDest || tableDest != FTableDest) return;
    // An article that refers to itself would otherwise count as its own referrer, and
    // VerifierSuppression could not let it go. Numbers of different tables are unrelated, so the
    // exclusion applies only when the destination is the owner.
    const uint32_t exclu = ignorerAutoreference && tableDest == FOwner ? n : 0;
    void* cle = FOwner->AllouerTampon(true);
    AjouterCle(tableDest, n, exclu, cle, resultat);
    FOwner->LibererTampon(cle, false);
}

QString TReferencementSimple::NomTableDest() const {
    return FTableDest ? FTableDest->ClassName() : QStringLiteral("NIL");
}

// FMaxValGenre takes the size of tables before the list is moved into FTables. Members are
// initialised in the order of their declaration, so FMaxValGenre must stay declared before
// FTables. The null test on champGenre lets the requirement in the body be reached.
TReferencementParGenre::TReferencementParGenre(TXiClientServeur_* owner, const TInfoChamp* champ,
                                               const TInfoChamp* champGenre,
                                               std::vector<TXiClientServeur_*> tables, bool nullAutorise,
                                               bool parIdent)
    : TImplReferencement(owner, champ, nullAutorise, parIdent),
      FMaxValGenre(int32_t(tables.size())),
      FChampGenre(champGenre),
      FTypeInfoChampGenre(champGenre ? champGenre->FTypeInfo : nullptr),
      FTables(std::move(tables)) {
    ORV_REQUIRE(ChampGenreValide(champGenre));
    // The genre comes first in the key: the same number under two genres designates articles of
    // two tables.
    PreparerIndexRecherche({champGenre, champ});
}

// These are the two layouts that Genre and FixerGenre can read and write; another size would need
// a change in both.
bool TReferencementParGenre::ChampGenreValide(const TInfoChamp* champGenre) {
    if (!champGenre) return false;
    return (champGenre->FSize == 1 && champGenre->FTypeKind == TTypeKind::tkEnumeration) ||
           (champGenre->FSize == 4 && champGenre->FTypeKind == TTypeKind::tkInteger);
}

// A one-byte genre is read unsigned, from 0 to 255. A four-byte one is signed and may be negative,
// hence the lower bound in TableDest.
int32_t TReferencementParGenre::Genre(const void* record) const {
    const char* p = static_cast<const char*>(record) + FChampGenre->FOffset;
    if (FChampGenre->FSize == 1) return *reinterpret_cast<const uint8_t*>(p);
    int32_t g;
    std::memcpy(&g, p, sizeof g);
    return g;
}

void TReferencementParGenre::FixerGenre(void* record, int32_t genre) const {
    char* p = static_cast<char*>(record) + FChampGenre->FOffset;
    if (FChampGenre->FSize == 1)
        *reinterpret_cast<uint8_t*>(p) = uint8_t(genre);
    else
        std::memcpy(p, &genre, sizeof genre);
}

// With three tables, genre 2 gives the last one, while 3 and -1 give nullptr, which EstValide
// accepts as valid.
TXiClientServeur_* TReferencementParGenre::TableDest(const void* record) const {
    const int32_t g = Genre(record);
    return g >= 0 && g < FMaxValGenre ? FTables[size_t(g)] : nullptr;
}

bool TReferencementParGenre::EstAutoReference() const {
    return std::find(FTables.begin(), FTables.end(), FOwner) != FTables.end();
}

// A table may serve several genres. It must list this reference once, or NombreReferencants would
// count each referrer several times.
void TReferencementParGenre::Enregistrer() {
    std::vector<TXiClientServeur_*> faites;
    for (TXiClientServeur_* t : FTables)
        if (t && std::find(faites.begin(), faites.end(), t) == faites.end()) {
            t->AjouterReferencementEntrant(this);
            faites.push_back(t);
        }
}

// A table present under several genres is asked more than once, which does no harm: the first call
// removes the reference and the next ones find nothing.
void TReferencementParGenre::Desenregistrer() {
    for (TXiClientServeur_* t : FTables)
        if (t) t->RetirerReferencementEntrant(this);
}

void TReferencementParGenre::OublierTable(TXiClientServeur_* table) {
    for (TXiClientServeur_*& t : FTables)
        if (t == table) t = nullptr;
}

// The same number under another genre designates another article, so a change of genre alone makes
// VerifierModification check the reference again.
bool TReferencementParGenre::MemeReference(const void* record1, const void* record2) const {
    return Valeur(record1) == Valeur(record2) && Genre(record1) == Genre(record2);
}

// A table that serves several genres appears once for each of them.
void TReferencementParGenre::TablesDest(std::vector<TXiClientServeur_*>& tables) const {
    tables.clear();
    for (TXiClientServeur_* t : FTables)
        if (t) tables.push_back(t);
}

void TReferencementParGenre::ListeNumerosReferencant(TXiClientServeur_* tableDest, uint32_t n,
                                                     std::vector<uint32_t>& resultat,
                                                     bool ignorerAutoreference) {
    resultat.clear();
    if (!tableDest || FMaxValGenre <= 0) return;
    const uint32_t exclu = ignorerAutoreference && tableDest == FOwner ? n : 0;
    void* cle = FOwner->AllouerTampon(true);
    // Each genre served by tableDest has its own key, so the results add up: if slots 1 and 3 hold
    // the table, the index is searched with genre 1, then with genre 3.
    for (int32_t i = 0; i < FMaxValGenre; ++i) {
        if (FTables[size_t(i)] != tableDest) continue;
        FixerGenre(cle, i);
        AjouterCle(tableDest, n, exclu, cle, resultat);
    }
    FOwner->LibererTampon(cle, false);
}

QString TReferencementParGenre::NomTableDest() const {
    return QStringLiteral("Table du genre ") + FChampGenre->FNomChamp;
}

// --- exceptions ---

EExceptionCreationImpossible::EExceptionCreationImpossible(const TXi* xi)
    : Exception(LoadResString(XiCS_RS_ErreurCreation) + QStringLiteral("\n\r") +
                (xi ? xi->ClassName() : QStringLiteral("NIL"))) {}

EExceptionModificationIdent::EExceptionModificationIdent()
    : Exception(LoadResString(XiCS_RS_ModificationChampProtege) + QStringLiteral(" (ident)")) {}

// The base is built before the members, so the text is made from the list before it is moved into
// FReferencements.
EExceptionReferencementInvalide::EExceptionReferencementInvalide(
    std::vector<const TReferencement*> references)
    : Exception(TXiClientServeur_::TexteReferences(references, true)),
      FReferencements(std::move(references)) {}

EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(
    TXiClientServeur_* xi, const std::vector<TReferencement*>& entrants, uint32_t numero)
    : Exception(LoadResString(XiCS_RS_SuppressionArticleReference)), FTable(xi), FNumeroArticle(numero) {
    // Naming the referrers means searching every incoming reference again, which is done in debug
    // mode only. Otherwise the message stays general and FReferencements empty.
    if (!OptionsLibrairies.debug) return;
    QString texte = Message();
    if (!entrants.empty()) texte += QStringLiteral(" :");
    std::vector<uint32_t> numeros;
    for (TReferencement* r : entrants) {
        r->ListeNumerosReferencant(xi, numero, numeros, true);
        if (numeros.empty()) continue;
        texte += (FReferencements.empty() ? QStringLiteral(" ") : QStringLiteral(", ")) +
                 r->ToStringAvecNumeros(numeros);
        FReferencements.push_back(r);
    }
    SetMessage(texte);
}

// --- client/server table ---

TXiClientServeur_::~TXiClientServeur_() {
    // Tables may go in any order: no reference of another table keeps pointing here.
    for (TReferencement* r : std::vector<TReferencement*>(FReferencementsEntrants))
        if (r->Owner() != this) r->OublierTable(this);
    // Destinations still alive must drop their pointers before the references are destroyed; those
    // already gone were forgotten through OublierTable. A self-reference changes the incoming list
    // here, not the list being walked.
    for (auto& r : FReferencementsSortants) r->Desenregistrer();
    FReferencementsSortants.clear();
    FReferencementsEntrants.clear();
}

void TXiClientServeur_::InitialiserIdents() {
    const TInfoChamp* c = TInfosChamps::GetInfoChamp(GetInfosChamps(), u"ident");
    // Both the name and the exact type must match. Otherwise the offset is left alone, and a
    // negative one turns FixerIdentDeContenu into a no-op.
    if (c && c->FTypeInfo == TypeInfo<uint32_t>()) {
        FOffsetIdent = c->FOffset;
        FChampIdent = c;
    }
    FDernierIdent = 0;
    switch (GenreIndexIdent()) {
        case 1:
            FIndexIdent = CreerIndexIdent(true);
            break;
        case 2:
            FIndexIdent = CreerIndexIdent(false);
            break;
        default:
            FIndexIdent = nullptr;
    }
}

void TXiClientServeur_::FixerIdentDeContenu(void* record, uint32_t ident) const {
    if (FOffsetIdent >= 0) std::memcpy(static_cast<char*>(record) + FOffsetIdent, &ident, sizeof ident);
}

// A reference's lookup: where a read beside others reaches another table.
uint32_t TXiClientServeur_::NumeroParIdent(uint32_t ident) {
    ORV_OBSERVER_ACCES(this);
    if (!FIndexIdent) return 0;
    uint32_t n;
    if (FIndexIdent->ChercherPremierCardinal(ident, n)) return n;
    // When the direct search by value cannot answer, a blank record carrying just the ident serves
    // as the key, and one field is compared.
    void* cle = AllouerTampon(true);
    FixerIdentDeContenu(cle, ident);
    n = FIndexIdent->ChercherPremier(cle, 1);
    LibererTampon(cle, false);
    return n;
}

// Answers 0 for a table without an ident index, even if its records have an ident field.
uint32_t TXiClientServeur_::IdentParNumero(uint32_t n) const {
    ORV_OBSERVER_ACCES(this);
    if (!FIndexIdent) return 0;
    const TArticleXi_* a = Article(n);
    return a ? IdentDeContenu(ContenuArticle(a)) : 0;
}

// An ident of 0 is the empty reference and passes as 0. The exception raised for an unknown ident
// carries that ident, not an article number.
uint32_t TXiClientServeur_::NumeroParIdentExistant(uint32_t ident) {
    if (ident == 0) return 0;
    const uint32_t n = NumeroParIdent(ident);
    if (n == 0) throw EExceptionArticleInexistant(this, ident);
    return n;
}

uint32_t TXiClientServeur_::IdentParNumeroExistant(uint32_t n) const {
    if (n == 0) return 0;
    const uint32_t ident = IdentParNumero(n);
    // A result of 0 stands for a missing article, so this also raises for a live article whose
    // ident is 0 and for a table without an ident index.
    if (ident == 0) throw EExceptionArticleInexistant(this, n);
    return ident;
}

void TXiClientServeur_::ListeNumerosParIdent(std::vector<uint32_t>& numeros) {
    ORV_OBSERVER_ACCES(this);
    numeros.clear();
    if (FIndexIdent) FIndexIdent->ListeNumeros(numeros);
}

// With persistence, the ident and the insertion are left to that object. Otherwise the new ident
// is written into the caller's record, which is why the record is not const.
uint32_t TXiClientServeur_::AjouterArticle(void* record) {
    VerifierReferences(record);
    if (FPersistance) return FPersistance->AjouterArticle(record);
    // Kept to see whether Inserer materialised a pending level, which shows as a new FTransaction.
    const TInfosTransaction* niveau = FTransaction;
    const uint32_t dernierIdent = FDernierIdent;
    if (FIndexIdent) FixerIdentDeContenu(record, ProchainIdent());
    const uint32_t n = Inserer(record);
    if (n == 0) {
        // A refused creation gives its ident back, so the next one can use it.
        FDernierIdent = dernierIdent;
        throw EExceptionCreationImpossible(this);
    }
    // The ident is handed out before the insertion materialises a pending level: that
    // level's snapshot must hold the counter from before, or a rollback would keep it.
    if (FTransaction != niveau)
        static_cast<TEtatXiClientServeur&>(*FTransaction->Etat).FDernierIdent = dernierIdent;
    return n;
}

void TXiClientServeur_::ModifierArticle(uint32_t n, const void* record) {
    VerifierModification(n, record);
    if (FPersistance) return FPersistance->ModifierArticle(n, record);
    if (!Modifier(n, record)) throw EExceptionModificationImpossible(XiCS_RS_ErreurModification);
}

// References are checked before the removal, while the article and its ident can still be read to
// search for referrers.
void TXiClientServeur_::SupprimerArticle(uint32_t n) {
    VerifierSuppression(n);
    if (FPersistance) return FPersistance->SupprimerArticle(n);
    if (!Supprimer(n)) throw EExceptionArticleInexistant(this, n);
}

namespace {
// The fields a name designates ("[*]": one per value of an enumeration-indexed array).
std::vector<const TInfoChamp*> ChampsReference(const TXi* xi, QStringView nom) {
    std::vector<const TInfoChamp*> r;
    const TInfosChamps* infos = xi->GetInfosChamps();
    if (!infos) return r;
    for (const TInfoChamp* c : infos->GetChamps(nom)) {
        if (!c) continue;
        // Valeur reads four bytes and the search index orders by the field, so a field of another
        // size or without a comparator cannot hold a reference.
        if (c->FSize != 4 || !c->FComparateur)
            throw Exception(XiCS_RS_ChampReferenceInvalide, {c->FNomChamp});
        r.push_back(c);
    }
    return r;
}
}  // namespace

void TXiClientServeur_::DeclarerReferencesParChamp(QStringView nomChamp, TXiClientServeur_* tableDest,
                                                   bool nullAutorise) {
    for (const TInfoChamp* c : ChampsReference(this, nomChamp))
        AjouterReferencement(std::make_unique<TReferencementSimple>(this, c, tableDest, nullAutorise, false));
}

// Unlike a declaration by name, which declares nothing for a record type without descriptor, this
// raises when no field is found at the position.
void TXiClientServeur_::DeclarerReferenceParPosition(int32_t position, TXiClientServeur_* tableDest,
                                                     bool nullAutorise) {
    ORV_REQUIRE(tableDest);
    // A record precedes its sub-fields at the same position: the last one is the leaf.
    const TInfoChamp* champ = nullptr;
    if (const TInfosChamps* infos = GetInfosChamps())
        for (const TInfoChamp* c : infos->GetListeChamps())
            if (c->FOffset == position && c->FTypeKind != TTypeKind::tkRecord &&
                c->FTypeKind != TTypeKind::tkArray)
                champ = c;
    if (!champ) throw Exception(XiCS_RS_ChampReferenceInvalide, {u'@' + QString::number(position)});
    if (champ->FSize != 4 || !champ->FComparateur)
        throw Exception(XiCS_RS_ChampReferenceInvalide, {champ->FNomChamp});
    AjouterReferencement(std::make_unique<TReferencementSimple>(this, champ, tableDest, nullAutorise, false));
}

void TXiClientServeur_::DeclarerReferencesParIdentParChamp(QStringView nomChamp, TXiClientServeur_* tableDest,
                                                           bool nullAutorise) {
    for (const TInfoChamp* c : ChampsReference(this, nomChamp))
        AjouterReferencement(std::make_unique<TReferencementSimple>(this, c, tableDest, nullAutorise, true));
}

void TXiClientServeur_::DeclarerReferencesParGenre(const TypeDesc* genre, bool parIdent, bool nullAutorise,
                                                   QStringView nomChampGenre, QStringView nomChamp) {
    const TInfoChamp* champGenre = TInfosChamps::GetInfoChamp(GetInfosChamps(), nomChampGenre);
    // A record type without this genre field gets no reference and no error; a field of the wrong
    // kind raises.
    if (!champGenre) return;
    if (!TReferencementParGenre::ChampGenreValide(champGenre))
        throw Exception(XiCS_RS_ChampGenreInvalide, {champGenre->FNomChamp});
    // Without associations the list stays empty: no genre then has a destination, and the
    // references accept any value.
    std::vector<TXiClientServeur_*> tables;
    if (FAssocGenres) tables = FAssocGenres->Tables(genre);
    for (const TInfoChamp* c : ChampsReference(this, nomChamp))
        AjouterReferencement(
            std::make_unique<TReferencementParGenre>(this, c, champGenre, tables, nullAutorise, parIdent));
}

// The table owns the reference before the destination learns its address. That address stays good
// when the vector grows, since only the unique_ptr moves.
void TXiClientServeur_::AjouterReferencement(std::unique_ptr<TReferencement> reference) {
    FReferencementsSortants.push_back(std::move(reference));
    FReferencementsSortants.back()->Enregistrer();
}

void TXiClientServeur_::RetirerReferencementEntrant(TReferencement* r) {
    FReferencementsEntrants.erase(
        std::remove(FReferencementsEntrants.begin(), FReferencementsEntrants.end(), r),
        FReferencementsEntrants.end());
}

std::vector<const TReferencement*> TXiClientServeur_::ListeReferencesInvalides(const void* record) const {
    std::vector<const TReferencement*> r;
    for (const auto& ref : FReferencementsSortants)
        if (!ref->EstValide(record)) r.push_back(ref.get());
    return r;
}

// The exception holds plain pointers to references owned by this table, so they can be used only
// while the table lives.
void TXiClientServeur_::VerifierReferences(const void* record) const {
    auto invalides = ListeReferencesInvalides(record);
    if (!invalides.empty()) throw EExceptionReferencementInvalide(std::move(invalides));
}

QString TXiClientServeur_::TexteReferences(const std::vector<const TReferencement*>& references,
                                           bool avecEntete) {
    QString r;
    if (avecEntete) r = LoadResString(XiCS_RS_ErreurReferencement) + QStringLiteral(" :");
    bool premier = true;
    for (const TReferencement* ref : references) {
        r += premier ? QStringLiteral(" ") : QStringLiteral(", ");
        r += ref->ToString();
        premier = false;
    }
    return r;
}

bool TXiClientServeur_::EstReference(uint32_t n) {
    return EstReferencePar(n, nullptr);
}

// A null table admits referrers from anywhere. The search stops at the first reference that has
// one, and an article's reference to itself does not count.
bool TXiClientServeur_::EstReferencePar(uint32_t n, const TXiClientServeur_* table) {
    std::vector<uint32_t> numeros;
    for (TReferencement* r : FReferencementsEntrants) {
        if (table && r->Owner() != table) continue;
        r->ListeNumerosReferencant(this, n, numeros, true);
        if (!numeros.empty()) return true;
    }
    return false;
}

// Counts references rather than articles: one that points at n through two fields counts twice.
int32_t TXiClientServeur_::NombreReferencants(uint32_t n) {
    int32_t total = 0;
    std::vector<uint32_t> numeros;
    for (TReferencement* r : FReferencementsEntrants) {
        r->ListeNumerosReferencant(this, n, numeros, true);
        total += int32_t(numeros.size());
    }
    return total;
}

void TXiClientServeur_::VerifierModification(uint32_t n, const void* record) {
    const TArticleXi_* a = Article(n);
    if (!a) throw EExceptionArticleInexistant(this, n);
    const void* stocke = ContenuArticle(a);
    std::vector<const TReferencement*> invalides;
    // Only the references whose field changes are checked again.
    for (const auto& ref : FReferencementsSortants)
        if (!ref->MemeReference(record, stocke) && !ref->EstValide(record)) invalides.push_back(ref.get());
    if (!invalides.empty()) throw EExceptionReferencementInvalide(std::move(invalides));
    // Other tables may hold this ident in their reference fields, so changing it would break them.
    if (FIndexIdent && IdentDeContenu(stocke) != IdentDeContenu(record)) throw EExceptionModificationIdent();
}

// Number 0 is skipped because searching for it would find the empty references instead of
// referrers.
void TXiClientServeur_::VerifierSuppression(uint32_t n) {
    if (n != 0 && EstReference(n))
        throw EExceptionReferencementArticleSurSuppression(this, FReferencementsEntrants, n);
}

// SauverEtat and CopierEtat cast to this type without checking, so the three must change together.
// A derived table with more state must make a type derived from this one.
std::unique_ptr<TEtatXi> TXiClientServeur_::CreerEtat() const {
    return std::make_unique<TEtatXiClientServeur>();
}

void TXiClientServeur_::SauverEtat(TEtatXi& destination) const {
    TXiCourant::SauverEtat(destination);
    static_cast<TEtatXiClientServeur&>(destination).FDernierIdent = FDernierIdent;
}

// Restoring the counter lets the idents given out in a rolled-back level be used again.
void TXiClientServeur_::CopierEtat(const TEtatXi& source) {
    TXiCourant::CopierEtat(source);
    FDernierIdent = static_cast<const TEtatXiClientServeur&>(source).FDernierIdent;
}

}  // namespace orv
