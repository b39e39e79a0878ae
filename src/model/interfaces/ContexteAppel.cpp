#include "model/interfaces/ContexteAppel.h"

#include "model/interfaces/PlanningEnService.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "xi/ListeBases.h"
#include "xi/net/NetBase.h"

namespace orv {

TypeAppelant AppelantServeur() {
    TypeAppelant a;
    a.Statut = AutoriseModif;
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

TypeAppelant AppelantDe(const TBaseXi* ABase) {
    if (ABase && ABase->ContexteAppel()) return ABase->ContexteAppel()->Appelant;
    return AppelantServeur();
}

namespace {

// The user of the call running on a base, as the tables and services ask for it.
class TUtilisateurConnecteBase : public TObjetInterfacable, public virtual IGestionUtilisateurConnecte {
    ORV_INTERFACES(TObjetInterfacable, IGestionUtilisateurConnecte)
public:
    explicit TUtilisateurConnecteBase(const TBaseXi* ABase) : TObjetInterfacable(true), FBase(ABase) {}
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

Ref<IGestionUtilisateurConnecte> UtilisateurConnecteDe(const TBaseXi* ABase) {
    return Ref<IGestionUtilisateurConnecte>(
        static_cast<IGestionUtilisateurConnecte*>(orv::Creer<TUtilisateurConnecteBase>(ABase)));
}

TBaseXi* BaseXiOrdres() {
    if (auto* net = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().GetNetBase(0)))
        if (TBaseXi* base = net->BaseXi()) return base;
    return GetBaseXiUtilisateurs();
}

}  // namespace orv
