/*
 * Keeps a table's records in memory as numbered articles and carries out its changes and nested
 * transactions. Inserting, changing or deleting first asks the hooks, which may refuse, then
 * touches the store and tells the hooks. Freed numbers below the highest live one stay in
 * FNumerosLibres, ascending, and the lowest is reused first. A transaction level is a mere count
 * until it is materialised; from then on it holds copies of changed articles, the articles created
 * and those released, and ending it passes these to the enclosing level or undoes them.
 */
#include "xi/Xi.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/runtime/Assertions.h"
#include "xi/Hook.h"

namespace orv {

namespace {
uint32_t TailleArticle(const TypeDescriptionArticle& d) {
    return d.OffsetContenu + d.TailleContenu;
}
}  // namespace

// The class name is put in front in debug mode alone; a null xi is accepted and gives the bare
// message.
EExceptionArticleInexistant::EExceptionArticleInexistant(const TXi* xi, uint32_t numero)
    : Exception(xi && OptionsLibrairies.debug
                    ? xi->ClassName() + u' ' + LoadResString(XiObj_RS_ArticleInexistant)
                    : LoadResString(XiObj_RS_ArticleInexistant)),
      FXi(xi),
      FNumero(numero) {}

TXi::TXi(const TypeDescriptionArticle& description)
    : FAllocateurBackups(TailleArticle(description), description.DestructeurNecessaire,
                         description.AFinaliser, 5, description.AFinaliser ? &FinaliserArticle : nullptr,
                         &FDescription),
      FAllocateurArticles(TailleArticle(description), description.DestructeurNecessaire,
                          description.AFinaliser, 10, description.AFinaliser ? &FinaliserArticle : nullptr,
                          &FDescription),
      FAllocateurTampons(description.TailleContenu ? description.TailleContenu : 1, 1),
      FDescription(description),
      FIndexCreation(std::make_unique<TIndexCreation_>(this)) {
    // One article serves as the empty record for reads of absent numbers. It is allocated outside
    // the allocators, so the destructor must finalise and delete it itself, with the same
    // alignment of 16.
    FArticleVide =
        static_cast<TArticleXi_*>(::operator new(TailleArticle(description), std::align_val_t(16)));
    std::memset(static_cast<void*>(FArticleVide), 0, TailleArticle(description));
    if (FDescription.AFinaliser) FDescription.Construire(ContenuArticle(FArticleVide), nullptr);
}

// Called back by the allocators for records with managed fields; the description arrives as an
// untyped pointer and must outlive their last Clear.
void TXi::FinaliserArticle(void* article, void* description) {
    const auto* d = static_cast<const TypeDescriptionArticle*>(description);
    d->Reinitialiser(static_cast<char*>(article) + d->OffsetContenu, false);
}

// Open levels are rolled back first, while the hooks and allocators that the rollback calls still
// exist.
TXi::~TXi() {
    while (FTransaction) AnnulerTransaction();
    FIndexCreation.reset();
    while (!FHooks.empty()) FHooks.pop_back();
    // Articles still allocated (live ones) are finalised by their allocator, while the
    // description it calls is still there.
    FAllocateurArticles.Clear();
    FAllocateurBackups.Clear();
    FinaliserContenu(ContenuArticle(FArticleVide));
    ::operator delete(static_cast<void*>(FArticleVide), std::align_val_t(16));
}

void TXi::AjouterHook(std::unique_ptr<THookXi> hook) {
    FHooks.push_back(std::move(hook));
}

// Zero passes where it may stand for no row; with a null xi, any other number throws.
void TXi::VerifierArticle(const TXi* xi, uint32_t n, bool zeroAdmis) {
    if (n == 0 && zeroAdmis) return;
    if (!xi || !xi->ArticleExiste(n)) throw EExceptionArticleInexistant(xi, n);
}

TArticleXi_* TXi::ArticleAbsent(uint32_t n, TModeArticleAbsent mode) const {
    switch (mode) {
        case TModeArticleAbsent::Nul:
            return nullptr;
        case TModeArticleAbsent::Exception:
            throw EExceptionArticleInexistant(this, n);
        case TModeArticleAbsent::Vide:
            break;
    }
    return FArticleVide;
}

// The record is overwritten even when the article is absent: it then receives the empty article's
// contents, and the answer tells the two cases apart.
bool TXi::EssayerLireArticle(uint32_t n, void* record) const {
    ORV_OBSERVER_ACCES(this);  // a lookup a read beside others may make
    const TArticleXi_* a = Article(n);
    CopierContenu(ContenuArticle(a ? a : FArticleVide), record);
    return a != nullptr;
}

std::vector<uint32_t> TXi::ListeNumeros() const {
    ORV_OBSERVER_ACCES(this);
    std::vector<uint32_t> r;
    r.reserve(FNombreArticles);
    for (uint32_t n : Numeros()) r.push_back(n);
    return r;
}

// Appends to resultat without clearing it, keeping the order and the duplicates of numeros.
void TXi::FiltrerArticlesExistants(const std::vector<uint32_t>& numeros,
                                   std::vector<uint32_t>& resultat) const {
    for (uint32_t n : numeros)
        if (ArticleExiste(n)) resultat.push_back(n);
}

// Gives the number of the rang-th live article in ascending order, or 0 when there is none. With
// numbers 2 and 5 free and 1, 3, 4, 6 live, rank 3 gives 4.
uint32_t TXi::NumeroDeRangCreation(uint32_t rang) const {
    if (rang == 0 || rang > FNombreArticles) return 0;
    const int32_t nbLibres = FNumerosLibres.Count();
    if (nbLibres == 0) return rang;
    // At or past the last free number, the whole free list lies below the answer, so no search is
    // needed.
    if (rang >= FNumerosLibres.Last()) return rang + uint32_t(nbLibres);
    if (nbLibres <= 7) {
        uint32_t n = rang;
        // Each free number met at or below n pushes n up by one. For rank 3 with 2 and 5 free: 2
        // makes it 4, then 5 is above 4 and stops the loop.
        for (uint32_t libre : FNumerosLibres) {
            if (libre > n) break;
            ++n;
        }
        return n;
    }
    // The answer is rang + k where k free numbers lie below it: the smallest k such
    // that the (k+1)-th free number is above rang + k.
    int32_t lo = 0, hi = nbLibres;
    // Bisection works because the free numbers are ascending and distinct, so FNumerosLibres[k] -
    // k never decreases. With 2, 4, ... 16 free and rank 3, mid goes 4, 2, 1 and lo ends at 2,
    // giving number 5 (live: 1, 3, 5).
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (FNumerosLibres[mid] > rang + uint32_t(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return rang + uint32_t(lo);
}

// The inverse of NumeroDeRangCreation: takes off the p free numbers below n, and answers 0 for a
// free number. With 2 and 5 free, 4 has rank 3. A number above the highest live one is not
// detected here.
uint32_t TXi::RangDeNumeroCreation(uint32_t n) const {
    if (FNumerosLibres.Count() == 0) return n;
    int32_t p;
    if (FNumerosLibres.PositionOuInsertion(n, p)) return 0;
    return n - uint32_t(p);
}

const TInfosChamps* TXi::GetInfosChamps() const {
    if (!FInfosChamps) FInfosChamps = TInfosChamps::CreerInfosChamps(FDescription.TypeInfo);
    return FInfosChamps.get();
}

// Managed fields are constructed whatever zero says; without them and without zero, the buffer's
// contents are undefined.
void* TXi::AllouerTampon(bool zero) {
    void* t = FAllocateurTampons.Allouer();
    if (FDescription.AFinaliser)
        FDescription.Construire(t, nullptr);
    else if (zero)
        std::memset(t, 0, FDescription.TailleContenu);
    return t;
}

void TXi::LibererTampon(void* tampon, bool finaliser) {
    // A buffer with managed fields was built as a record: it always ends as one.
    if ((finaliser || FDescription.AFinaliser) && FDescription.Reinitialiser)
        FDescription.Reinitialiser(tampon, false);
    FAllocateurTampons.Liberer(tampon);
}

void TXi::DetruireArticle(TArticleXi_* article) {
    article->FMarqueTransaction = -1;
    FinaliserContenu(ContenuArticle(article));
    FAllocateurArticles.Liberer(article);
}

// --- changes ---

uint32_t TXi::Inserer(const void* record) {
    FHookRefus = nullptr;
    // The lowest free number goes first; with none free the live numbers are exactly 1 to
    // FNombreArticles, so the next one follows.
    const uint32_t n = FNumerosLibres.Count() > 0 ? FNumerosLibres.First() : FNombreArticles + 1;
    // Hooks added meanwhile are not asked.
    const size_t nbHooks = FHooks.size();
    for (size_t i = 0; i < nbHooks; ++i)
        if (!FHooks[i]->AccepteToutesCreations() && !FHooks[i]->AvantCreation(n, record)) {
            FHookRefus = FHooks[i].get();
            FStatut = cStatutCreationRefusee;
            return 0;
        }
    AvantChangementEtat();
    if (FNumerosLibres.Count() > 0) FNumerosLibres.Delete(0);
    // A record that already sits in the prepared article is taken over in place, without
    // allocation or copy; the exchange keeps that article from being used twice.
    const bool prepare = FArticlePrepare && record == ContenuArticle(FArticlePrepare);
    auto* a = prepare ? std::exchange(FArticlePrepare, nullptr)
                      : static_cast<TArticleXi_*>(FAllocateurArticles.Allouer());
    a->FMarqueTransaction = 0;
    if (FTransaction) {
        a->FMarqueTransaction = FTransaction->Stamp + 1;
        FTransaction->Crees.push_back(a);
    }
    a->FNumeroArticle = n;
    if (!prepare) ConstruireContenu(record, ContenuArticle(a));
    // The slot may already exist: a reused number has one, and so has a highest number deleted
    // earlier, since Supprimer empties slots without shrinking FArticles.
    if (int32_t(n) <= FArticles.Count())
        FArticles.SetVal(int32_t(n - 1), a);
    else
        FArticles.Append(a);
    ++FNombreArticles;
    for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->ApresCreation(n);
    FStatut = cStatutInsertion;
    return n;
}

bool TXi::Modifier(uint32_t n, const void* record) {
    FHookRefus = nullptr;
    TArticleXi_* a = Article(n);
    if (!a) {
        FStatut = cStatutModificationInexistant;
        return false;
    }
    void* contenu = ContenuArticle(a);
    const size_t nbHooks = FHooks.size();
    for (size_t i = 0; i < nbHooks; ++i)
        if (!FHooks[i]->AvantModification(n, contenu, record)) {
            FHookRefus = FHooks[i].get();
            FStatut = cStatutModificationRefusee;
            return false;
        }
    AvantChangementEtat();
    ++FGeneration;
    // An article created in this level needs no copy, since rollback destroys it; one already
    // saved keeps its first copy, the state before the level.
    if (FTransaction && !FTransaction->EstCree(a) && !FTransaction->EstSauve(a)) {
        // Copy on write: the first change of the level keeps the article's contents.
        auto* copie = static_cast<TArticleXi_*>(FAllocateurBackups.Allouer());
        // The copy carries the mark from before this level, which both ways of ending the level
        // put back.
        copie->FMarqueTransaction = a->FMarqueTransaction;
        copie->FNumeroArticle = 0;
        ConstruireContenu(contenu, ContenuArticle(copie));
        a->FMarqueTransaction = FTransaction->Stamp + 2;
        FTransaction->Backups.push_back({a, copie});
    }
    if (record != contenu) CopierContenu(record, contenu);
    for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->ApresModification(n);
    FStatut = cStatutModificationOuSuppression;
    return true;
}

void TXi::LibererArticle(TArticleXi_* a) {
    if (!FTransaction) {
        DetruireArticle(a);
    } else if (FTransaction->EstCree(a)) {
        auto& crees = FTransaction->Crees;
        // Most often the article was created lately: search from the end.
        for (size_t i = crees.size(); i-- > 0;)
            if (crees[i] == a) {
                // Taken out of the list before it is destroyed, or the end of the level would
                // reach a destroyed article.
                crees.erase(crees.begin() + ptrdiff_t(i));
                break;
            }
        DetruireArticle(a);
    } else {
        // The article predates this level, so it must survive for a rollback; ValiderNiveau
        // releases it on commit.
        FTransaction->Liberes.push_back(a);
    }
}

bool TXi::Supprimer(uint32_t n) {
    FHookRefus = nullptr;
    TArticleXi_* a = Article(n);
    if (!a) {
        FStatut = cStatutSuppressionInexistant;
        return false;
    }
    const void* contenu = ContenuArticle(a);
    const size_t nbHooks = FHooks.size();
    for (size_t i = 0; i < nbHooks; ++i)
        if (!FHooks[i]->AvantSuppression(n, contenu)) {
            FStatut = cStatutSuppressionRefusee;
            return false;
        }
    AvantChangementEtat();
    ++FGeneration;
    const uint32_t h = NumeroMax();
    if (n < h) {
        FNumerosLibres.Add(n);
    } else {
        // The highest goes: free numbers above the new highest live number are dropped.
        const uint32_t h2 = FNombreArticles > 1 ? NumeroDeRangCreation(FNombreArticles - 1) : 0;
        while (FNumerosLibres.Count() > 0 && FNumerosLibres.Last() > h2)
            FNumerosLibres.Delete(FNumerosLibres.Count() - 1);
    }
    FArticles.SetVal(int32_t(n - 1), nullptr);
    LibererArticle(a);
    // Hooks get the number alone: the contents may already have been destroyed.
    for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->ApresSuppression(n);
    --FNombreArticles;
    FStatut = cStatutModificationOuSuppression;
    return true;
}

void TXi::AppliquerSuppressionsDifferees() {
    for (const auto& h : FHooks) h->AppliquerSuppressionsDifferees();
}

bool TModificationsGroupees::Terminer() {
    // A repeated call does nothing and answers true, so a refusal is reported by the first call
    // alone.
    if (FTermine) return true;
    FTermine = true;
    --FXi.FModificationsGroupees;
    // Every index is put back in order, the first to refuse named.
    FXi.FHookRefus = nullptr;
    // The hook's call stands left of the &&, so the remaining hooks are still run after a refusal.
    for (const auto& h : FXi.FHooks)
        if (!h->TerminerModificationsGroupees() && !FXi.FHookRefus) FXi.FHookRefus = h.get();
    if (!FXi.FHookRefus) return true;
    FXi.FStatut = cStatutModificationRefusee;
    return false;
}

void TXi::Vider() {
    AvantChangementEtat();
    ++FGeneration;
    const size_t nbHooks = FHooks.size();
    for (size_t i = 0; i < nbHooks; ++i) FHooks[i]->Vider();
    if (FTransaction) {
        // Inside a level the articles go one by one, so that older ones are kept for a rollback;
        // slots of free numbers are null and skipped.
        for (int32_t i = 0; i < FArticles.Count(); ++i)
            if (TArticleXi_* a = FArticles.GetVal(i)) LibererArticle(a);
    } else {
        FAllocateurArticles.Clear();  // finalises the records of the live articles
        FArticlePrepare = nullptr;    // and of the prepared one
    }
    FNumerosLibres.Clear();
    FArticles.Clear();
    FNombreArticles = 0;
}

// --- transactions ---

void TypeTransactionXi::Valider() {
    // FXi is cleared once the transaction has ended, which makes a second Valider or Annuler do
    // nothing.
    if (!FXi) return;
    FXi->ValiderTransaction();
    --FXi->FNiveauxBase;
    FXi = nullptr;
}

void TypeTransactionXi::Annuler() {
    if (!FXi) return;
    FXi->AnnulerTransaction();
    --FXi->FNiveauxBase;
    FXi = nullptr;
}

void TXi::RejoindreTransactionsManquees() {
    // The levels it missed were opened on top of those it holds: they come in that order,
    // empty (pending) until the change that made it join.
    const uint32_t profondeur = FCadre->Profondeur;
    // With FNiveauxBase 1 and a depth of 3, the table joins levels 1 and 2, and two more
    // transactions become pending.
    for (uint32_t k = FNiveauxBase; k < profondeur; ++k) FCadre->Niveaux[k].push_back({this});
    FTransactionsEnAttente += int32_t(profondeur - FNiveauxBase);
    FNiveauxBase = profondeur;
}

void TXi::SauverEtat(TEtatXi& d) const {
    d.FTransaction = FTransaction;
    d.FNombreArticles = FNombreArticles;
    d.FTransactionsEnAttente = FTransactionsEnAttente;
}

void TXi::CopierEtat(const TEtatXi& s) {
    ++FGeneration;
    FTransaction = s.FTransaction;
    FNombreArticles = s.FNombreArticles;
    FTransactionsEnAttente = s.FTransactionsEnAttente;
}

// Materialises all the pending levels as one. With three pending, the snapshot records 2 and the
// live count drops to 0: two commits merely lower that 2, and the third really ends the level. A
// rollback instead makes the levels still recorded pending again.
void TXi::DemarrerTransactionEnAttente() {
    --FTransactionsEnAttente;
    std::unique_ptr<TInfosTransaction> t;
    if (!FInfosLibres.empty()) {
        t = std::move(FInfosLibres.back());
        FInfosLibres.pop_back();
    } else {
        t = std::make_unique<TInfosTransaction>();
        t->Etat = CreerEtat();
    }
    // The snapshot records the enclosing level and the levels still pending besides
    // the one being materialised.
    SauverEtat(*t->Etat);
    // Saves are stored in hook order and matched by position when the level ends; a hook added
    // later has none, hence the double bound of those loops.
    for (auto& h : FHooks) t->SauvegardesHooks.push_back(h->DebuterTransactionHook());
    FNumerosLibres.InitTrans();
    FArticles.InitTrans();
    // Steps of 4 leave room for the marks Stamp + 1 (created) and Stamp + 2 (saved): 5 and 6 in
    // the first level, 9 and 10 in the second.
    t->Stamp = FTransaction ? FTransaction->Stamp + 4 : 4;
    FTransaction = t.release();
    FTransactionsEnAttente = 0;
}

namespace {
// Takes back ownership of t, which FTransaction held as a raw pointer. Etat is kept for the next
// level, where SauverEtat overwrites it.
void Recycler(std::vector<std::unique_ptr<TInfosTransaction>>& libres, TInfosTransaction* t) {
    t->Backups.clear();
    t->Crees.clear();
    t->Liberes.clear();
    t->SauvegardesHooks.clear();
    libres.emplace_back(t);
}
}  // namespace

void TXi::ValiderNiveau() {
    ORV_REQUIRE(FTransaction != nullptr);
    TInfosTransaction* l = FTransaction;
    if (l->Etat->FTransactionsEnAttente > 0) {
        // One of the levels folded into the materialised one: its changes stay there.
        --l->Etat->FTransactionsEnAttente;
        return;
    }
    TInfosTransaction* p = l->Etat->FTransaction;
    // This loop must precede the releases: it puts back the marks by which LibererArticle, run for
    // the enclosing level, recognises that level's own creations.
    for (const auto& b : l->Backups) {
        TArticleXi_* a = b.Article;
        a->FMarqueTransaction = b.Copie->FMarqueTransaction;
        // The copy is dropped when there is no enclosing level, or when that level created the
        // article or already holds an older copy.
        if (!p || p->EstCree(a) || p->EstSauve(a)) {
            FinaliserContenu(ContenuArticle(b.Copie));
            FAllocateurBackups.Liberer(b.Copie);
        } else {
            // Taken before the inner level's first change, the copy is also the state
            // before the enclosing level changed the article.
            a->FMarqueTransaction = p->Stamp + 2;
            p->Backups.push_back(b);
        }
    }
    FTransaction = p;  // releases below follow the enclosing level's rules
    for (TArticleXi_* a : l->Liberes) LibererArticle(a);
    for (TArticleXi_* a : l->Crees) {
        // Articles created here become creations of the enclosing level, so that its rollback
        // destroys them too.
        if (p) {
            a->FMarqueTransaction = p->Stamp + 1;
            p->Crees.push_back(a);
        } else {
            a->FMarqueTransaction = -2;
        }
    }
    FNumerosLibres.Commit();
    FArticles.Commit();
    for (size_t i = 0; i < FHooks.size() && i < l->SauvegardesHooks.size(); ++i)
        FHooks[i]->ValiderTransactionHook(l->SauvegardesHooks[i].get());
    Recycler(FInfosLibres, l);
}

void TXi::AnnulerNiveau() {
    ORV_REQUIRE(FTransaction != nullptr);
    ++FGeneration;
    TInfosTransaction* l = FTransaction;
    for (const auto& b : l->Backups) {
        CopierContenu(ContenuArticle(b.Copie), ContenuArticle(b.Article));
        b.Article->FMarqueTransaction = b.Copie->FMarqueTransaction;
        FinaliserContenu(ContenuArticle(b.Copie));
        FAllocateurBackups.Liberer(b.Copie);
    }
    // Released articles need no step of their own: they were not destroyed, and FArticles.Rollback
    // brings their slots back.
    for (TArticleXi_* a : l->Crees) DetruireArticle(a);
    for (size_t i = 0; i < FHooks.size() && i < l->SauvegardesHooks.size(); ++i)
        FHooks[i]->AnnulerTransactionHook(l->SauvegardesHooks[i].get());
    FNumerosLibres.Rollback();
    // Makes the enclosing level current again, and restores the article count and the pending
    // levels of the snapshot.
    CopierEtat(*l->Etat);
    FArticles.Rollback();
    Recycler(FInfosLibres, l);
}

}  // namespace orv
