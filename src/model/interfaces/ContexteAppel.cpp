#include "model/interfaces/ContexteAppel.h"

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

const TContexteAppel& ContexteEnCours(const TBaseXi* ABase) {
    if (ABase && ABase->ContexteAppel()) return *ABase->ContexteAppel();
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

}  // namespace orv
