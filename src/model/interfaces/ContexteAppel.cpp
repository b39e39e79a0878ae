#include "model/interfaces/ContexteAppel.h"

#include "model/users/BaseXiUtilisateurs.h"
#include "xi/ListeBases.h"
#include "xi/net/NetBase.h"

namespace orv {

TypeAppelant AppelantServeur() {
    TypeAppelant a;
    a.Statut = AutoriseModif;
    a.Login.DepuisChaine(u"");
    const TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    TXiUtilisateur* utilisateurs = base ? base->Utilisateurs() : nullptr;
    if (!utilisateurs) return a;
    if (const TypeUtilisateur* u =
            utilisateurs->GetPointeurArticle(utilisateurs->NumeroSuperviseur(), TModeArticleAbsent::Nul)) {
        a.Ident = u->Ident;
        a.Login = u->LoginUtilisateur;
    }
    return a;
}

TypeAppelant AppelantDe(const TBaseXi* ABase) {
    if (ABase && ABase->ContexteAppel()) return ABase->ContexteAppel()->Appelant;
    return AppelantServeur();
}

TBaseXi* BaseXiOrdres() {
    if (auto* net = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().GetNetBase(0)))
        if (TBaseXi* base = net->BaseXi()) return base;
    return GetBaseXiUtilisateurs();
}

}  // namespace orv
