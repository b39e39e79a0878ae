/*
 * Delivers events, named by paths of words, through a tree with one node per word. Subscribing
 * creates the nodes of a path and hangs a callback on the last one; publishing walks down to the
 * deepest matching node, then climbs to the root, calling each node's callbacks. A deactivated
 * node met on the way down cancels the whole delivery. Callback lists are copied on write and node
 * removal waits for the outermost delivery, so callbacks may alter the tree while it is being
 * walked. The derived publishers build paths for their vocabularies and decode the remaining words
 * that callbacks receive.
 */
#include "foundation/types/Publisher.h"

#include <algorithm>

#include "foundation/types/ParametresBase.h"

namespace orv {

int32_t HashContenu(QStringView AContenu) {
    const qsizetype l = AContenu.size();
    // "API" gives 0x03415049: length 3, then the codes of A, P and I. Longer words that differ
    // only before their last three characters collide, so equal hashes never prove equal words.
    uint32_t h = uint32_t(l) << 24;
    if (l >= 1) h += AContenu[l - 1].unicode();
    if (l >= 2) h += uint32_t(AContenu[l - 2].unicode()) << 8;
    if (l >= 3) h += uint32_t(AContenu[l - 3].unicode()) << 16;
    return int32_t(h);
}

// ---------------------------------------------------------------------------
// TNoeudEvenement

TNoeudEvenement::TNoeudEvenement(TNoeudEvenement* AParent, const QString& AContenu)
    : FContenu(AContenu),
      FParent(AParent),
      FNiveau(AParent ? AParent->FNiveau + 1 : 0),
      FHashContenu(HashContenu(AContenu)) {}

bool TNoeudEvenement::EstSupprimable() const {
    // A deactivated node must stay even without callbacks or children, because the count lives in
    // it: freeing the node would reactivate the path.
    return FParent != nullptr && FNbDesactivations == 0 && NombreCallbacks() == 0 && FSuffixes.empty();
}

TNoeudEvenement* TNoeudEvenement::Suffixe(const QString& AMot, int32_t AHash) const {
    for (const auto& s : FSuffixes)
        if (s->FHashContenu == AHash && s->FContenu == AMot) return s.get();
    return nullptr;
}

TNoeudEvenement* TNoeudEvenement::AjouterSuffixe(const QString& AMot) {
    // No check for duplicates: the caller looks with Suffixe first. Nodes are held by pointer, so
    // growth of the vector leaves their addresses, and the FParent links to them, valid.
    FSuffixes.push_back(std::make_unique<TNoeudEvenement>(this, AMot));
    return FSuffixes.back().get();
}

void TNoeudEvenement::SupprimerSuffixe(TNoeudEvenement* ASuffixe) {
    auto it =
        std::find_if(FSuffixes.begin(), FSuffixes.end(), [&](const auto& s) { return s.get() == ASuffixe; });
    if (it != FSuffixes.end()) FSuffixes.erase(it);
}

TNoeudEvenement::TypeCallbacks& TNoeudEvenement::CallbacksModifiables() {
    // Copy on write: a use count above 1 means a running Notifier still iterates over this list,
    // so the change goes to a fresh copy and that iteration stays valid.
    if (!FCallbacks)
        FCallbacks = std::make_shared<TypeCallbacks>();
    else if (FCallbacks.use_count() > 1)
        FCallbacks = std::make_shared<TypeCallbacks>(*FCallbacks);
    return *FCallbacks;
}

bool TNoeudEvenement::AjouterCallback(const TypeCallbackNotification& ACallback) {
    // Looked up before CallbacksModifiables, so that a refused callback neither creates nor copies
    // a list.
    if (FCallbacks && std::find(FCallbacks->begin(), FCallbacks->end(), ACallback) != FCallbacks->end())
        return false;
    CallbacksModifiables().push_back(ACallback);
    return true;
}

bool TNoeudEvenement::RetirerCallback(const TypeCallbackNotification& ACallback) {
    if (!FCallbacks || std::find(FCallbacks->begin(), FCallbacks->end(), ACallback) == FCallbacks->end())
        return false;
    std::erase(CallbacksModifiables(), ACallback);
    if (FCallbacks->empty()) FCallbacks.reset();
    return true;
}

void TNoeudEvenement::ViderCallbacks() {
    // Only the node's own reference is dropped; a delivery holding a snapshot still calls the
    // callbacks in it.
    FCallbacks.reset();
}

// ---------------------------------------------------------------------------
// TPublisher

TPublisher::TPublisher() : FRacine(std::make_unique<TNoeudEvenement>(nullptr, QString())) {}

TPublisher::~TPublisher() = default;

TNoeudEvenement* TPublisher::Trouver(TypeEvenement AEvenement, bool AAvecDesactivations) const {
    TNoeudEvenement* noeud = FRacine.get();
    for (;;) {
        // Tested before either return, so the root and the final node count as well as those
        // between them. Without this option the result is never null, which Desabonner relies on.
        if (AAvecDesactivations && noeud->FNbDesactivations > 0) return nullptr;
        if (size_t(noeud->FNiveau) >= AEvenement.size()) return noeud;
        // A node's level is also the index of the next word to match: the root, at level 0, looks
        // for word 0 among its children.
        const QString& mot = AEvenement[size_t(noeud->FNiveau)];
        TNoeudEvenement* suivant = noeud->Suffixe(mot, HashContenu(mot));
        if (!suivant) return noeud;
        noeud = suivant;
    }
}

// An empty path yields the root, which is how AbonnerATout reaches every event.
TNoeudEvenement* TPublisher::TrouverOuCreer(TypeEvenement AEvenement) {
    TNoeudEvenement* noeud = FRacine.get();
    for (const QString& mot : AEvenement) {
        TNoeudEvenement* suivant = noeud->Suffixe(mot, HashContenu(mot));
        noeud = suivant ? suivant : noeud->AjouterSuffixe(mot);
    }
    return noeud;
}

void TPublisher::Elaguer(TNoeudEvenement* ANoeud) {
    // A callback may unsubscribe while Notifier stands on this very node; freeing it now would
    // break the climb through FParent. The flag makes the guard in Notifier prune later.
    if (FNotificationsEnCours > 0) {
        FElagageDiffere = true;
        return;
    }
    while (ANoeud && ANoeud->EstSupprimable()) {
        // The parent is read first because SupprimerSuffixe frees ANoeud. The climb stops at the
        // first node still in use, at the latest at the root.
        TNoeudEvenement* parent = ANoeud->FParent;
        parent->SupprimerSuffixe(ANoeud);
        ANoeud = parent;
    }
}

void TPublisher::ElaguerSousArbre(TNoeudEvenement* ANoeud) {
    // Children go first: a branch whose last leaf is erased here becomes removable itself when the
    // caller filters its own list.
    for (const auto& s : ANoeud->FSuffixes) ElaguerSousArbre(s.get());
    std::erase_if(ANoeud->FSuffixes, [](const auto& s) { return s->EstSupprimable(); });
}

bool TPublisher::Abonner(TypeEvenement AEvenement, const TypeCallbackNotification& ACallback) {
    return TrouverOuCreer(AEvenement)->AjouterCallback(ACallback);
}

bool TPublisher::AbonnerATout(const TypeCallbackNotification& ACallback) {
    return Abonner({}, ACallback);
}

bool TPublisher::Desabonner(TypeEvenement AEvenement, const TypeCallbackNotification& ACallback) {
    TNoeudEvenement* noeud = Trouver(AEvenement, false);
    if (!noeud->RetirerCallback(ACallback)) return false;
    Elaguer(noeud);
    return true;
}

bool TPublisher::AbonnerOuDesabonner(bool AAbonner, TypeEvenement AEvenement,
                                     const TypeCallbackNotification& ACallback) {
    return AAbonner ? Abonner(AEvenement, ACallback) : Desabonner(AEvenement, ACallback);
}

void TPublisher::ViderAbonnes() {
    std::vector<TNoeudEvenement*> pile{FRacine.get()};
    while (!pile.empty()) {
        TNoeudEvenement* noeud = pile.back();
        pile.pop_back();
        // Nodes are emptied but not freed, so the pointers waiting in the stack stay valid, and
        // deactivation counts are kept.
        noeud->ViderCallbacks();
        for (const auto& s : noeud->FSuffixes) pile.push_back(s.get());
    }
}

void TPublisher::Notifier(TypeEvenement AEvenement, void* AArg) {
    // A deactivated node silences subscribers above it too: with "API" deactivated, even callbacks
    // on the root miss API events.
    TNoeudEvenement* noeud = Trouver(AEvenement, true);
    if (!noeud) return;
    // Nodes stay alive until the outermost delivery is over, so walking up to the
    // root is safe whatever the callbacks do to the subscriptions.
    struct Garde {
        TPublisher& p;
        // Runs even if a callback throws, so the depth is always restored. Callbacks may publish
        // in turn; only the outermost delivery prunes.
        ~Garde() {
            if (--p.FNotificationsEnCours == 0 && p.FElagageDiffere) {
                p.FElagageDiffere = false;
                ElaguerSousArbre(p.FRacine.get());
            }
        }
    } garde{*this};
    ++FNotificationsEnCours;
    for (; noeud; noeud = noeud->FParent) {
        // Taken when the climb reaches the node: a callback added to this node during its turn
        // misses the current event, while one added to an ancestor still receives it.
        const auto instantane = noeud->Callbacks();
        if (!instantane) continue;
        // For a four-word event, a node at level 2 passes on the last two words. They point into
        // the caller's storage, so a callback that keeps them must copy them.
        const TypeEvenement mots = AEvenement.subspan(size_t(noeud->FNiveau));
        for (const TypeCallbackNotification& cb : *instantane) cb(this, mots, AArg);
    }
}

void TPublisher::ActivationEvenement(TypeEvenement AEvenement, bool AActiver) {
    TNoeudEvenement* noeud = TrouverOuCreer(AEvenement);
    if (!AActiver)
        ++noeud->FNbDesactivations;
    else if (noeud->FNbDesactivations > 0)
        --noeud->FNbDesactivations;
    // Once the count is back to zero, a node that existed only to carry it is removed.
    Elaguer(noeud);
}

// ---------------------------------------------------------------------------
// Vocabularies

namespace {
// Same order as TypeOperation: the enum value is the index here, and QuelleOperation turns the
// index back into the value.
const QString kMotsOperation[] = {QStringLiteral("NotifGenerique"),    QStringLiteral("AvantCreation"),
                                  QStringLiteral("ApresCreation"),     QStringLiteral("AvantModification"),
                                  QStringLiteral("ApresModification"), QStringLiteral("AvantSuppression"),
                                  QStringLiteral("ApresSuppression")};
const QString kMotsOperationApiHebdo[] = {
    QStringLiteral("NotifAnnulation"), QStringLiteral("NotifApModifSubst"),
    QStringLiteral("NotifAvSupprSubst"), QStringLiteral("NotifApSupprSubst")};
}  // namespace

const QString& MotOperation(TypeOperation AOperation) {
    // A value past the table is clamped to the last word: 9 becomes min(9, 6) = 6,
    // "ApresSuppression".
    return kMotsOperation[std::min<size_t>(AOperation, std::size(kMotsOperation) - 1)];
}

const QString& MotOperationApiHebdo(TypeOperationAPIHebdo AOperation) {
    return kMotsOperationApiHebdo[std::min<size_t>(AOperation, std::size(kMotsOperationApiHebdo) - 1)];
}

// ---------------------------------------------------------------------------
// TPublisherStd

TStringDynArray TPublisherStd::EvenementApi(const QString& AObjetRef, TypeOperation AOperation,
                                            uint32_t AID) {
    TStringDynArray r{cEvenementApi, AObjetRef};
    // With a number, the generic word is written too, so the number keeps its position: generic
    // with 12 ends in "NotifGenerique", "12", whereas generic with 0 stops after the object.
    if (AOperation != cNotifGenerique || AID != 0) {
        r.append(MotOperation(AOperation));
        if (AID != 0) r.append(QString::number(AID));
    }
    return r;
}

TStringDynArray TPublisherStd::EvenementApi(TypeEvenement AEvenement) {
    TStringDynArray r;
    r.reserve(qsizetype(AEvenement.size()) + 1);
    r.append(cEvenementApi);
    for (const QString& mot : AEvenement) r.append(mot);
    return r;
}

void TPublisherStd::NotifierApi(const QString& AObjetRef, TypeOperation AOperation, uint32_t AID,
                                void* AArg) {
    // A blocked notification is dropped, not queued. The temporary path lives until Notifier
    // returns, which covers every callback.
    if (!NotificationsBloquees()) Notifier(EvenementApi(AObjetRef, AOperation, AID), AArg);
}

TStringDynArray TPublisherStd::EvenementApiHebdo(TypeOperationAPIHebdo AOperation, uint32_t AID) {
    TStringDynArray r{cEvenementHebdo, MotOperationApiHebdo(AOperation)};
    if (AID != 0) r.append(QString::number(AID));
    return r;
}

TStringDynArray TPublisherStd::EvenementApiHebdo(TypeOperationAPIHebdo AOperation, uint32_t AID1,
                                                 uint32_t AID2) {
    // Unlike the single-number form, zeros are written, so the path always has four words.
    return {cEvenementHebdo, MotOperationApiHebdo(AOperation), QString::number(AID1), QString::number(AID2)};
}

void TPublisherStd::NotifierApiHebdo(TypeOperationAPIHebdo AOperation, uint32_t AID, void* AArg) {
    if (!NotificationsBloquees()) Notifier(EvenementApiHebdo(AOperation, AID), AArg);
}

void TPublisherStd::NotifierApiHebdo(TypeOperationAPIHebdo AOperation, uint32_t AID1, uint32_t AID2,
                                     void* AArg) {
    if (!NotificationsBloquees()) Notifier(EvenementApiHebdo(AOperation, AID1, AID2), AArg);
}

TypeOperation TPublisherStd::QuelleOperation(QStringView AMorceauEvt) {
    for (size_t i = 0; i < std::size(kMotsOperation); ++i)
        if (AMorceauEvt == kMotsOperation[i]) return TypeOperation(i);
    return cNotifGenerique;
}

uint32_t TPublisherStd::QuelArticle(QStringView AMorceauEvt) {
    bool ok = false;
    const uint32_t n = AMorceauEvt.toUInt(&ok, 10);
    // Text that is empty, negative or too large for 32 bits also gives 0, the value the builders
    // treat as "no number".
    return ok ? n : 0;
}

uint32_t TPublisherStd::Article(TypeEvenement AEvenement) {
    return AEvenement.empty() ? 0 : QuelArticle(AEvenement[0]);
}

TypeOperation TPublisherStd::OpEtArticle(TypeEvenement AEvenement, uint32_t& AArticle) {
    // A subscriber to "API" and an object receives, for example, "ApresCreation", "12": the result
    // is cNotifApresCreation with article 12. Missing words give the generic operation and 0.
    AArticle = AEvenement.size() > 1 ? QuelArticle(AEvenement[1]) : 0;
    return AEvenement.empty() ? cNotifGenerique : QuelleOperation(AEvenement[0]);
}

TypeOperation TPublisherStd::NetXiOpEtArticle(TypeEvenement AEvenement, uint32_t& AArticle,
                                              QString& ANomTable) {
    ANomTable = AEvenement.empty() ? QString() : AEvenement[0];
    AArticle = AEvenement.size() > 2 ? QuelArticle(AEvenement[2]) : 0;
    return AEvenement.size() > 1 ? QuelleOperation(AEvenement[1]) : cNotifGenerique;
}

TypeOperation TPublisherStd::OpEtParametre(TypeEvenement AEvenement, QString& ANomParametre) {
    ANomParametre = AEvenement.size() > 1 ? AEvenement[1] : QString();
    return AEvenement.empty() ? cNotifGenerique : QuelleOperation(AEvenement[0]);
}

void TPublisherStd::InhiberAffichage() {
    // Only the change from 0 to 1 touches the tree, so nested calls add a single deactivation, and
    // those set directly through ActivationEvenement are counted apart.
    if (FCompteurInhibationAffichage == 0) ActivationEvenement(std::span(&cEvenementApi, 1), false);
    ++FCompteurInhibationAffichage;
}

void TPublisherStd::DesinhiberAffichage() {
    if (FCompteurInhibationAffichage == 0) return;
    if (--FCompteurInhibationAffichage == 0) ActivationEvenement(std::span(&cEvenementApi, 1), true);
}

// ---------------------------------------------------------------------------
// TPublisherParametresBase

TStringDynArray TPublisherParametresBase::EvenementParametreBase(const TParametresBase* AParametreBase,
                                                                 TypeOperation AOperation,
                                                                 const QString& ANomParametre) {
    TStringDynArray r{cEvenementParamBase, AParametreBase ? AParametreBase->ClassName() : QString()};
    // A generic operation drops the parameter name as well; subscribing to that two-word path
    // covers every operation and parameter of the block.
    if (AOperation != cNotifGenerique) {
        r.append(MotOperation(AOperation));
        if (!ANomParametre.isEmpty()) r.append(ANomParametre);
    }
    return r;
}

void TPublisherParametresBase::NotifierParametreBase(const TParametresBase* AParametreBase,
                                                     TypeOperation AOperation, const QString& ANomParametre,
                                                     void* AArg) {
    Notifier(EvenementParametreBase(AParametreBase, AOperation, ANomParametre), AArg);
}

bool TPublisherParametresBase::GestionAbonnementParametreBase(bool AAbonner,
                                                              const TypeCallbackNotification& ACallback,
                                                              const TParametresBase* AParametreBase,
                                                              const QString& ANomParametre,
                                                              TypeOperation AOperation) {
    // Uses the same path builder as NotifierParametreBase, so subscribed and published paths match
    // word for word.
    return AbonnerOuDesabonner(AAbonner, EvenementParametreBase(AParametreBase, AOperation, ANomParametre),
                               ACallback);
}

}  // namespace orv
