#include "model/interfaces/ContexteAppel.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Format.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

TypeAppelant AppelantServeur() {
    TypeAppelant a(0, AutoriseModif);
    a.FServeur = true;
    const TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    TXiUtilisateur* utilisateurs = base ? base->Utilisateurs() : nullptr;
    if (const TypeUtilisateur* u =
            utilisateurs
                ? utilisateurs->GetPointeurArticle(utilisateurs->NumeroSuperviseur(), TModeArticleAbsent::Nul)
                : nullptr) {
        a.Ident = u->Ident;
        a.Login = u->LoginUtilisateur;
        return a;
    }
    // The empty login, encrypted once: the server's own work asks for its identity at every
    // check of a right, and encrypting is most of what that costs.
    static const TypeLoginCrypte cLoginVide = [] {
        TypeLoginCrypte l;
        l.DepuisChaine(u"");
        return l;
    }();
    a.Login = cLoginVide;
    return a;
}

namespace {

const QString& NomAppelsTransaction() {
    static const QString nom = u"AppelsEnCours"_qs;
    return nom;
}

// The participant through which a transaction carries the calls named on it; it neither
// commits nor undoes anything.
class TInfosAppels : public TInfosTransactionSupplementaire {
public:
    TInfosAppels() : TInfosTransactionSupplementaire(NomAppelsTransaction()), Pile(Creer<TPileAppels>()) {}
    void Rollback() override {}
    const Ref<TPileAppels> Pile;
};

// What a base without a transaction manager keeps for the calls named on it: with no
// transaction to carry them, a model-only base's work is all at one level.
class TAppelsSansGestionnaire {
    ORV_CLASSE_RACINE(TAppelsSansGestionnaire, TObject)
public:
    virtual ~TAppelsSansGestionnaire() = default;
    const Ref<TPileAppels> Pile{Creer<TPileAppels>()};
};

TPileAppels* PileDe(ITransactionBase& ATransaction) {
    auto* infos = dynamic_cast<TInfosAppels*>(ATransaction.ChercherInfos(NomAppelsTransaction()));
    return infos ? infos->Pile.get() : nullptr;
}

const TContexteAppel* Dessus(const TPileAppels* APile) {
    return APile && !APile->Appels.empty() ? APile->Appels.back() : nullptr;
}

// Where a call named now on ABase goes: the level AppelCourant reads first.
Ref<TPileAppels> PileANommer(TBaseXi& ABase) {
    if (IBaseTransXi* gestionnaire = ABase.BaseTrans()) {
        if (ITransactionBase* t = gestionnaire->TransactionOuverte()) {
            if (TPileAppels* p = PileDe(*t)) return p;
            t->AjouterInfos(std::make_unique<TInfosAppels>());
            if (TPileAppels* p = PileDe(*t)) return p;
            // A transaction that keeps no participant (a stand-in's): the level below it.
        }
        if (TPileAppels* p = gestionnaire->AppelsHorsTransaction()) return p;
    }
    auto* sansGestionnaire = ABase.Donnee<TAppelsSansGestionnaire>();
    if (!sansGestionnaire) {
        auto possede = std::make_unique<TAppelsSansGestionnaire>();
        sansGestionnaire = possede.get();
        ABase.AjouterDonnee(std::move(possede));
    }
    return sansGestionnaire->Pile;
}

}  // namespace

const TContexteAppel* AppelCourant(const TBaseXi* ABase) {
    if (!ABase) return nullptr;
    if (IBaseTransXi* gestionnaire = ABase->BaseTrans()) {
        // The current transaction holds its parents: the chain stays put while it is read.
        for (ITransactionBase* t = gestionnaire->TransactionOuverte(); t; t = t->GetParent().get())
            if (const TContexteAppel* c = Dessus(PileDe(*t))) return c;
        if (const TContexteAppel* c = Dessus(gestionnaire->AppelsHorsTransaction())) return c;
    }
    const auto* sansGestionnaire = ABase->Donnee<TAppelsSansGestionnaire>();
    return sansGestionnaire ? Dessus(sansGestionnaire->Pile.get()) : nullptr;
}

TAppelEnCours::TAppelEnCours(TBaseXi* ABase, const TContexteAppel& AContexte) : FContexte(&AContexte) {
    if (!ABase) return;
    FPile = PileANommer(*ABase);
    FPile->Appels.push_back(FContexte);
}

TAppelEnCours::~TAppelEnCours() {
    if (!FPile) return;
    // Its own entry, the newest of its pile unless a scope on this level outlives it.
    auto& appels = FPile->Appels;
    const auto i = std::find(appels.rbegin(), appels.rend(), FContexte);
    if (i != appels.rend()) appels.erase(std::next(i).base());
}

const TContexteAppel& ContexteEnCours(const TBaseXi* ABase) {
    if (const TContexteAppel* c = AppelCourant(ABase)) return *c;
    LeverContexteAppelAbsent("ContexteEnCours");
}

TypeAppelant AppelantDe(const TBaseXi* ABase) {
    return ContexteEnCours(ABase).Appelant;
}

void LeverContexteAppelAbsent(const char* AOu) {
    const QString texte = u"Appel sans contexte : "_qs + QString::fromUtf8(AOu);
    Ref<IJournauxEvenements> journaux;
    if (JournauxEvenementsDisponibles(journaux))
        journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur), texte,
                                   u"Aucun utilisateur n'est nommé pour cet appel : il est refusé."_qs, 1);
    throw EContexteAppelAbsent(texte.toStdString());
}

namespace {

// The user of the call running on a base, as the tables and services ask for it.
class TUtilisateurAppelEnCours : public TObjetInterfacable, public virtual IGestionUtilisateurConnecte {
    ORV_INTERFACES(TObjetInterfacable, IGestionUtilisateurConnecte)
public:
    explicit TUtilisateurAppelEnCours(const TBaseXi* ABase) : TObjetInterfacable(true), FBase(ABase) {}
    uint32_t GetIdent() override { return AppelantDe(FBase).Ident; }
    uint32_t GetNumeroArticle() override {
        const uint32_t ident = GetIdent();
        TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
        return utilisateurs && ident ? utilisateurs->Utilisateurs()->NumeroParIdent(ident) : 0;
    }
    bool ConnecteEstAdministrateur() override {
        return UtilisateurAdministrePlanningEnService(GetNumeroArticle());
    }

private:
    const TBaseXi* FBase;  // outlives this
};

}  // namespace

Ref<IGestionUtilisateurConnecte> UtilisateurAppelEnCours(const TBaseXi* ABase) {
    return Ref<IGestionUtilisateurConnecte>(
        static_cast<IGestionUtilisateurConnecte*>(orv::Creer<TUtilisateurAppelEnCours>(ABase)));
}

}  // namespace orv
