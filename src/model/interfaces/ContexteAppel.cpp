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

const QString& NomAuteursTransaction() {
    static const QString nom = u"AuteursEnCours"_qs;
    return nom;
}

// The participant through which a transaction carries the authors named on it; it neither
// commits nor undoes anything.
class TInfosAuteurs : public TInfosTransactionSupplementaire {
public:
    TInfosAuteurs() : TInfosTransactionSupplementaire(NomAuteursTransaction()), Pile(Creer<TPileAuteurs>()) {}
    void Rollback() override {}
    const Ref<TPileAuteurs> Pile;
};

// What a base without a transaction manager keeps for the authors named on it: with no
// transaction to carry them, a model-only base's work is all at one level.
class TAuteursSansGestionnaire {
    ORV_CLASSE_RACINE(TAuteursSansGestionnaire, TObject)
public:
    virtual ~TAuteursSansGestionnaire() = default;
    const Ref<TPileAuteurs> Pile{Creer<TPileAuteurs>()};
};

TPileAuteurs* PileDe(ITransactionBase& ATransaction) {
    auto* infos = dynamic_cast<TInfosAuteurs*>(ATransaction.ChercherInfos(NomAuteursTransaction()));
    return infos ? infos->Pile.get() : nullptr;
}

const TypeAppelant* Dessus(const TPileAuteurs* APile) {
    return APile && !APile->Auteurs.empty() ? APile->Auteurs.back() : nullptr;
}

// Where an author named now on ABase goes: the level AuteurCourant reads first.
Ref<TPileAuteurs> PileANommer(TBaseXi& ABase) {
    if (IBaseTransXi* gestionnaire = ABase.BaseTrans()) {
        if (ITransactionBase* t = gestionnaire->TransactionOuverte()) {
            if (TPileAuteurs* p = PileDe(*t)) return p;
            t->AjouterInfos(std::make_unique<TInfosAuteurs>());
            if (TPileAuteurs* p = PileDe(*t)) return p;
            // A transaction that keeps no participant (a stand-in's): the level below it.
        }
        if (TPileAuteurs* p = gestionnaire->AuteursHorsTransaction()) return p;
    }
    auto* sansGestionnaire = ABase.Donnee<TAuteursSansGestionnaire>();
    if (!sansGestionnaire) {
        auto possede = std::make_unique<TAuteursSansGestionnaire>();
        sansGestionnaire = possede.get();
        ABase.AjouterDonnee(std::move(possede));
    }
    return sansGestionnaire->Pile;
}

const TypeAppelant* AuteurCourant(const TBaseXi* ABase) {
    if (!ABase) return nullptr;
    if (IBaseTransXi* gestionnaire = ABase->BaseTrans()) {
        // The current transaction holds its parents: the chain stays put while it is read.
        for (ITransactionBase* t = gestionnaire->TransactionOuverte(); t; t = t->GetParent().get())
            if (const TypeAppelant* a = Dessus(PileDe(*t))) return a;
        if (const TypeAppelant* a = Dessus(gestionnaire->AuteursHorsTransaction())) return a;
    }
    const auto* sansGestionnaire = ABase->Donnee<TAuteursSansGestionnaire>();
    return sansGestionnaire ? Dessus(sansGestionnaire->Pile.get()) : nullptr;
}

}  // namespace

TAuteurEnCours::TAuteurEnCours(TBaseXi* ABase, const TypeAppelant& AAuteur) : FAuteur(&AAuteur) {
    if (!ABase) return;
    FPile = PileANommer(*ABase);
    FPile->Auteurs.push_back(FAuteur);
}

TAuteurEnCours::~TAuteurEnCours() {
    if (!FPile) return;
    // Its own entry, the newest of its pile unless a scope on this level outlives it.
    auto& auteurs = FPile->Auteurs;
    const auto i = std::find(auteurs.rbegin(), auteurs.rend(), FAuteur);
    if (i != auteurs.rend()) auteurs.erase(std::next(i).base());
}

const TContexteAppel& ContexteDuCadre(const char* AOu) {
    if (const TContexteAppel* c = ContexteDe(TCadreAppel::Courant())) return *c;
    LeverContexteAppelAbsent(AOu);
}

const TContexteAppel* AppelCourant() {
    return ContexteDe(TCadreAppel::Courant());
}

const TContexteAppel& ContexteEnCours() {
    return ContexteDuCadre("ContexteEnCours");
}

TypeAppelant AppelantDe(const TBaseXi* ABase) {
    if (const TypeAppelant* a = AuteurCourant(ABase)) return *a;
    LeverContexteAppelAbsent("AppelantDe");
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
