/*
 * Gives access to the messaging profiles' service and holds the rules for editing a local copy of
 * its list. The service is found in a list of proxies, either as a local object or wrapped so that
 * its methods become remote calls. The editing model is loaded once, then creations, renamings,
 * setting changes and deletions alter the copy and note a status or an identifier. Valider finally
 * turns these notes into service calls, so rows must keep their statuses right until then.
 */
#include "messaging/ProfilsMessagerie.h"

#include <algorithm>

#include "foundation/runtime/Format.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The typed face of the proxy fetched from the controller: each method is a remote call.
class TServiceProfilsMessagerieDistant : public TObjetInterfacable, public virtual IServiceProfilsMessagerie {
    ORV_INTERFACES(TObjetInterfacable, IServiceProfilsMessagerie)
    using I = IServiceProfilsMessagerie;

public:
    explicit TServiceProfilsMessagerieDistant(Ref<IProxyServiceInvocable> AProxy)
        : TObjetInterfacable(true), FProxy(std::move(AProxy)) {}
    TArrayProfilMessagerie RecupererListe() override { return AppelerDistant<&I::RecupererListe>(Proxy()); }
    void AjouterProfil(const TypeProfilMessagerie& AProfil) override {
        AppelerDistant<&I::AjouterProfil>(Proxy(), AProfil);
    }
    void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) override {
        AppelerDistant<&I::ModifierProfil>(Proxy(), AIdentifiant, AProfil);
    }
    void SupprimerProfil(const QString& AIdentifiant) override {
        AppelerDistant<&I::SupprimerProfil>(Proxy(), AIdentifiant);
    }

private:
    // Dereferences the cast without a test: the object may be built only over a proxy that
    // ServiceProfilsMessagerie has already checked to be of this class.
    TProxyServiceInvocable& Proxy() { return *dynamic_cast<TProxyServiceInvocable*>(FProxy.get()); }
    Ref<IProxyServiceInvocable> FProxy;
};

// A profile created here stays SMP_Cree whatever is edited afterwards, because the service does
// not know it yet: Valider must add it, not modify it.
void MarquerModifie(TypeAffProfilMessagerie& AProfil) {
    if (AProfil.Statut != TypeStatutModificationProfil::SMP_Cree)
        AProfil.Statut = TypeStatutModificationProfil::SMP_Modifie;
}

}  // namespace

Ref<IServiceProfilsMessagerie> ServiceProfilsMessagerie(const TListeProxiesServicesInvocables* AListe) {
    using I = IServiceProfilsMessagerie;
    // A nil list, or one that does not declare the service, answers nil before anything is
    // fetched.
    if (!AListe || !AListe->ProxyRecense(I::IID)) return {};
    // A local implementation is preferred, which spares the remote calls.
    if (Ref<I> local = Supports<I>(AListe->GetService(I::IID))) return local;
    Ref<IProxyServiceInvocable> proxy = AListe->GetProxy(I::IID);
    // Checked here because the wrapper's Proxy() relies on it.
    if (!dynamic_cast<TProxyServiceInvocable*>(proxy.get())) return {};
    return Ref<I>(static_cast<I*>(Creer<TServiceProfilsMessagerieDistant>(std::move(proxy))));
}

Ref<IServiceProfilsMessagerie> ServiceProfilsMessagerie() {
    const TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    return ServiceProfilsMessagerie(base ? base->ProxiesServices() : nullptr);
}

// --- the local copy

void TModeleGestionProfilsMessagerie::ChargerProfils(const TArrayProfilMessagerie& AProfils) {
    FProfils.clear();
    FASupprimer.clear();
    // Each profile goes through Ranger, so the copy is sorted whatever order the service answered
    // in.
    for (const TypeProfilMessagerie& p : AProfils) Ranger({p, TypeStatutModificationProfil::SMP_NonModifie});
}

// Binary search for the first row whose name is not smaller, ignoring case: "beta" put among
// "Alpha" and "Gamma" lands in row 1. FProfils must already be sorted by that same comparison.
int TModeleGestionProfilsMessagerie::Ranger(TypeAffProfilMessagerie AProfil) {
    const auto ou = std::lower_bound(FProfils.begin(), FProfils.end(), AProfil.Profil.Nom,
                                     [](const TypeAffProfilMessagerie& a, const QString& n) {
                                         return QString::compare(a.Profil.Nom, n, Qt::CaseInsensitive) < 0;
                                     });
    // The insertion first: it may move the vector, and the operands of one subtraction are
    // evaluated in no fixed order.
    const auto place = FProfils.insert(ou, std::move(AProfil));
    return int(place - FProfils.begin());
}

// ASauf is the row left out of the search, so that a profile may keep its name or change just its
// case; -1 leaves none out.
bool TModeleGestionProfilsMessagerie::NomPris(const QString& ANom, int ASauf) const {
    for (int i = 0; i < int(FProfils.size()); ++i)
        if (i != ASauf && QString::compare(FProfils[size_t(i)].Profil.Nom, ANom, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int TModeleGestionProfilsMessagerie::Creer(const QString& ANom, QString& AMessage) {
    // Cut before the check, so two names that differ only past the 100th character count as the
    // same.
    const QString nom = ANom.left(cLongueurNom);
    if (nom.isEmpty()) return -1;
    if (NomPris(nom, -1)) {
        AMessage = LoadResString(ProfilsMessagerie_RS_NomExistant);
        return -1;
    }
    TypeAffProfilMessagerie p;
    p.Profil.Nom = nom;
    p.Statut = TypeStatutModificationProfil::SMP_Cree;
    return Ranger(std::move(p));
}

bool TModeleGestionProfilsMessagerie::Renommer(int& ARang, const QString& ANom, QString& AMessage) {
    const QString nom = ANom.left(cLongueurNom);
    if (nom.isEmpty() || ARang < 0 || ARang >= int(FProfils.size())) return false;
    if (NomPris(nom, ARang)) {
        AMessage = LoadResString(ProfilsMessagerie_RS_NomExistant);
        return false;
    }
    // Copied out, then erased before the name changes, so the rest stays sorted for Ranger's
    // search. With rows A, B, C, renaming row 0 to Z returns ARang as 2.
    TypeAffProfilMessagerie p = FProfils[size_t(ARang)];
    FProfils.erase(FProfils.begin() + ARang);
    p.Profil.Nom = nom;
    MarquerModifie(p);
    ARang = Ranger(std::move(p));
    return true;
}

void TModeleGestionProfilsMessagerie::EnregistrerParametres(int ARang, const TypeParametresSmtp& AServeur) {
    if (ARang < 0 || ARang >= int(FProfils.size())) return;
    TypeAffProfilMessagerie& p = FProfils[size_t(ARang)];
    // Saving unchanged settings must not mark the row, or Valider would send a needless
    // modification. The sender's name and addresses are not compared or copied.
    if (MemesParametresServeur(p.Profil.Parametres, AServeur)) return;
    CopierParametresServeur(p.Profil.Parametres, AServeur);
    MarquerModifie(p);
}

void TModeleGestionProfilsMessagerie::Supprimer(int ARang) {
    if (ARang < 0 || ARang >= int(FProfils.size())) return;
    // A profile created and deleted here never reaches the service.
    if (FProfils[size_t(ARang)].Statut != TypeStatutModificationProfil::SMP_Cree)
        FASupprimer << FProfils[size_t(ARang)].Profil.Identifiant;
    // The rows after this one move up by one, so row numbers kept by a caller must be refreshed.
    FProfils.erase(FProfils.begin() + ARang);
}

// Deletions go first because a name freed in the copy can be given to a new profile, and the
// service then sees it freed before it is reused. The statuses and the deletion list are left as
// they are, so a second call would send the same changes again.
QString TModeleGestionProfilsMessagerie::Valider(IServiceProfilsMessagerie& AService) const {
    int echecs = 0;
    QStringList messages;
    for (const QString& identifiant : FASupprimer) {
        try {
            AService.SupprimerProfil(identifiant);
        } catch (const Exception& e) {
            // Counted and shown; the remaining deletions are not tried.
            ++echecs;
            messages << e.Message();
            break;
        }
    }
    // Runs even when a deletion failed. Unmodified rows cause no call.
    for (const TypeAffProfilMessagerie& p : FProfils) {
        try {
            if (p.Statut == TypeStatutModificationProfil::SMP_Cree)
                AService.AjouterProfil(p.Profil);
            else if (p.Statut == TypeStatutModificationProfil::SMP_Modifie)
                AService.ModifierProfil(p.Profil.Identifiant, p.Profil);
        } catch (const Exception& e) {
            // Counted and shown; the next profile is still sent.
            ++echecs;
            messages << e.Message();
        }
    }
    // Empty means full success. Two failures give "2 échec(s)" followed by the two messages, each
    // on its own line, in the order they occurred.
    if (echecs == 0) return {};
    QString r = Format(LoadResString(ProfilsMessagerie_RS_Echecs), {echecs});
    for (const QString& m : messages) r += u"\r\n"_s + m;
    return r;
}
}  // namespace orv
