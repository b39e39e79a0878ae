// Publishers: changes inside the server are announced as events named by paths of
// words (["API", object, operation, number], ["HEBDO", ...], ["XICS", table class,
// operation, article], ["PARAMBASE", block class, operation, parameter]). A subscriber
// hangs a callback on any prefix of a path and receives every event published under
// it, with the words that lie beyond its prefix. Nodes of the tree can be deactivated
// to silence a whole subtree.
//
// Publishers belong to the main thread and have no lock. Delivery works on a snapshot
// of each node's callbacks, so callbacks may subscribe and unsubscribe while they run.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/runtime/ListeString.h"
#include "foundation/runtime/MulticastEvent.h"

namespace orv {

class TPublisher;
class TParametresBase;

// The words of an event path (a QStringList, a std::vector or an array of QString).
using TypeEvenement = std::span<const QString>;

// AEvenement holds the words of the event beyond the subscriber's prefix; AArg points
// at the publisher's argument (callbacks may change it). Two callbacks are the same
// when both their object and their method are.
using TypeCallbackNotification = TMethode<void(TPublisher* ASender, TypeEvenement AEvenement, void* AArg)>;

// Length in the top byte, then the codes of the last three characters: a quick
// filter before words are compared in full.
int32_t HashContenu(QStringView AContenu);

// One word of the tree of paths.
class TNoeudEvenement {
public:
    using TypeCallbacks = std::vector<TypeCallbackNotification>;

    TNoeudEvenement(TNoeudEvenement* AParent, const QString& AContenu);
    TNoeudEvenement(const TNoeudEvenement&) = delete;
    TNoeudEvenement& operator=(const TNoeudEvenement&) = delete;

    // Not the root, no deactivation, no callback and no child.
    bool EstSupprimable() const;
    // The child standing for AMot, nullptr when there is none.
    TNoeudEvenement* Suffixe(const QString& AMot, int32_t AHash) const;
    TNoeudEvenement* AjouterSuffixe(const QString& AMot);
    // Frees the child.
    void SupprimerSuffixe(TNoeudEvenement* ASuffixe);

    int NombreCallbacks() const { return FCallbacks ? int(FCallbacks->size()) : 0; }
    // The callbacks as they stand now; changes made later do not reach the snapshot.
    std::shared_ptr<const TypeCallbacks> Callbacks() const { return FCallbacks; }
    // False when the callback is already there.
    bool AjouterCallback(const TypeCallbackNotification& ACallback);
    // Removes every occurrence; false when there was none.
    bool RetirerCallback(const TypeCallbackNotification& ACallback);
    void ViderCallbacks();

    QString FContenu;                                         // the path word; empty for the root
    int FNbDesactivations = 0;                                // deactivations in force on this node
    TNoeudEvenement* FParent;                                 // nullptr for the root
    int FNiveau = 0;                                          // path words matched: 0 for the root
    int32_t FHashContenu = 0;                                 // HashContenu(FContenu)
    std::vector<std::unique_ptr<TNoeudEvenement>> FSuffixes;  // children, in creation order

private:
    // Shared with the snapshots being delivered; copied before a change while shared.
    TypeCallbacks& CallbacksModifiables();
    std::shared_ptr<TypeCallbacks> FCallbacks;  // in subscription order
};

class TPublisher {
public:
    TPublisher();
    TPublisher(const TPublisher&) = delete;
    TPublisher& operator=(const TPublisher&) = delete;
    virtual ~TPublisher();

    // Adds the callback to the node of the full path, creating the missing nodes;
    // false when that node already has it.
    bool Abonner(TypeEvenement AEvenement, const TypeCallbackNotification& ACallback);
    // The callback receives every event, with all its words.
    bool AbonnerATout(const TypeCallbackNotification& ACallback);
    // Removes every occurrence of the callback from the deepest existing node along
    // the path (deactivations ignored) and prunes the nodes left useless; false when
    // the callback was not there.
    bool Desabonner(TypeEvenement AEvenement, const TypeCallbackNotification& ACallback);
    bool AbonnerOuDesabonner(bool AAbonner, TypeEvenement AEvenement,
                             const TypeCallbackNotification& ACallback);
    // Removes every callback of every node; the nodes stay.
    void ViderAbonnes();

    // Delivers the event to the subscribers of the deepest matching node first, then
    // of each ancestor up to the root, unless a node met on the way is deactivated.
    void Notifier(TypeEvenement AEvenement, void* AArg = nullptr);

    // Raises (AActiver false) or lowers (true, never below zero) the deactivation count
    // of the path's node, created when missing.
    void ActivationEvenement(TypeEvenement AEvenement, bool AActiver);

    const TNoeudEvenement& Racine() const { return *FRacine; }

private:
    // The node of the path or its deepest existing prefix; nullptr when deactivations
    // count and a node met on the way is deactivated.
    TNoeudEvenement* Trouver(TypeEvenement AEvenement, bool AAvecDesactivations) const;
    TNoeudEvenement* TrouverOuCreer(TypeEvenement AEvenement);
    // Frees the node and its ancestors that became removable. While an event is being
    // delivered nodes are not freed (the delivery walks up through them): the pruning
    // then waits for the delivery to end.
    void Elaguer(TNoeudEvenement* ANoeud);
    static void ElaguerSousArbre(TNoeudEvenement* ANoeud);

    std::unique_ptr<TNoeudEvenement> FRacine;
    int FNotificationsEnCours = 0;  // nesting depth of Notifier
    bool FElagageDiffere = false;   // a pruning waits for the deliveries to end
};

// Operations named in events.
enum TypeOperation : uint8_t {
    cNotifGenerique,
    cNotifAvantCreation,
    cNotifApresCreation,
    cNotifAvantModification,
    cNotifApresModification,
    cNotifAvantSuppression,
    cNotifApresSuppression
};

enum TypeOperationAPIHebdo : uint8_t {
    cNotifAnnulationCours,
    cNotifApresModifSubstitut,
    cNotifAvantSupprSubstitut,
    cNotifApresSupprSubstitut
};

// First words of the vocabularies.
inline const QString cEvenementApi = QStringLiteral("API");
inline const QString cEvenementHebdo = QStringLiteral("HEBDO");
inline const QString cEvenementXics = QStringLiteral("XICS");
inline const QString cEvenementParamBase = QStringLiteral("PARAMBASE");

// The word of each operation.
const QString& MotOperation(TypeOperation AOperation);
const QString& MotOperationApiHebdo(TypeOperationAPIHebdo AOperation);

// Adds the "API" and "HEBDO" vocabularies, the counters that silence display
// notifications and block the API, and the decoding of the words a callback receives.
class TPublisherStd : public TPublisher {
public:
    // True while notifications must not go out (the base in simulation).
    virtual bool NotificationsBloquees() = 0;

    bool BlocageApi() const { return FCompteurBlocageApi > 0; }

    // ["API", object], then the operation's word unless generic with no number, then
    // the number unless 0.
    static TStringDynArray EvenementApi(const QString& AObjetRef, TypeOperation AOperation, uint32_t AID);
    static TStringDynArray EvenementApi(TypeEvenement AEvenement);
    void NotifierApi(const QString& AObjetRef, TypeOperation AOperation, uint32_t AID, void* AArg = nullptr);

    // ["HEBDO", operation], then the number unless 0.
    static TStringDynArray EvenementApiHebdo(TypeOperationAPIHebdo AOperation, uint32_t AID);
    // ["HEBDO", operation, both numbers].
    static TStringDynArray EvenementApiHebdo(TypeOperationAPIHebdo AOperation, uint32_t AID1, uint32_t AID2);
    void NotifierApiHebdo(TypeOperationAPIHebdo AOperation, uint32_t AID, void* AArg = nullptr);
    void NotifierApiHebdo(TypeOperationAPIHebdo AOperation, uint32_t AID1, uint32_t AID2,
                          void* AArg = nullptr);

    // Decoding what a callback receives. Words are compared with their case.
    static TypeOperation QuelleOperation(QStringView AMorceauEvt);  // cNotifGenerique when unknown
    static uint32_t QuelArticle(QStringView AMorceauEvt);           // 0 when not a number
    static uint32_t Article(TypeEvenement AEvenement);
    // Operation from the first word, article from the second.
    static TypeOperation OpEtArticle(TypeEvenement AEvenement, uint32_t& AArticle);
    // For a subscriber of ["XICS"]: table, operation, article.
    static TypeOperation NetXiOpEtArticle(TypeEvenement AEvenement, uint32_t& AArticle, QString& ANomTable);
    // Operation from the first word, parameter name from the second.
    static TypeOperation OpEtParametre(TypeEvenement AEvenement, QString& ANomParametre);

    // Nested: the first call silences ["API"], the last matching call lets it speak.
    void InhiberAffichage();
    void DesinhiberAffichage();
    void BloquerApi() { ++FCompteurBlocageApi; }
    void DebloquerApi() {
        if (FCompteurBlocageApi > 0) --FCompteurBlocageApi;
    }

private:
    int FCompteurInhibationAffichage = 0;
    int FCompteurBlocageApi = 0;
};

// Adds the "PARAMBASE" vocabulary of the blocks of base parameters.
class TPublisherParametresBase : public TPublisherStd {
public:
    // ["PARAMBASE", block class], then the operation's word unless generic, then the
    // parameter's name unless empty.
    static TStringDynArray EvenementParametreBase(const TParametresBase* AParametreBase,
                                                  TypeOperation AOperation, const QString& ANomParametre);
    // Published even while notifications are blocked.
    void NotifierParametreBase(const TParametresBase* AParametreBase, TypeOperation AOperation,
                               const QString& ANomParametre, void* AArg = nullptr);
    bool GestionAbonnementParametreBase(bool AAbonner, const TypeCallbackNotification& ACallback,
                                        const TParametresBase* AParametreBase, const QString& ANomParametre,
                                        TypeOperation AOperation);
};

}  // namespace orv
