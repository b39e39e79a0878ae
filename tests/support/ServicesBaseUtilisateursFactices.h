// Stand-ins for the controller's users-base services: each journals its calls as
// "Method(arg,arg...)" and raises on the methods named in Refus, as the controller does
// when it refuses. Header only, over orv_model, which whoever includes this links.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "foundation/runtime/Exception.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"

namespace orv::test {

class TServiceBaseUtilisateursFactice_ : public TObjetInterfacable {
public:
    TServiceBaseUtilisateursFactice_() : TObjetInterfacable(true) {}

    QStringList Journal;
    QSet<QString> Refus;          // method names that raise
    uint32_t ProchainNumero = 1;  // what the next Creer gives back

protected:
    void Appel(const QString& AMethode, const QStringList& AArguments = {}) {
        Journal << AMethode + u'(' + AArguments.join(u',') + u')';
        if (Refus.contains(AMethode)) throw Exception(QStringLiteral("refusé : ") + AMethode);
    }
    static QString N(uint32_t AValeur) { return QString::number(AValeur); }
    static QString B(bool AValeur) { return AValeur ? QStringLiteral("1") : QStringLiteral("0"); }
    static QString H(const QByteArray& AOctets) { return QString::fromLatin1(AOctets.toHex()); }
};

class TServiceUtilisateurFactice : public TServiceBaseUtilisateursFactice_,
                                   public virtual IServiceUtilisateur {
    ORV_INTERFACES(TObjetInterfacable, IServiceUtilisateur)
public:
    void Creer(const QString& c, const QString& n, const QString& p, const TypeLoginCrypte& l,
               TypeGenreUtilisateur g, uint32_t& cree) override {
        Appel(QStringLiteral("Creer"), {c, n, p, l.VersChaine(), N(g)});
        cree = ProchainNumero++;
    }
    void ModifierCivilite(uint32_t u, const QString& v) override {
        Appel(QStringLiteral("ModifierCivilite"), {N(u), v});
    }
    void ModifierNom(uint32_t u, const QString& v) override {
        Appel(QStringLiteral("ModifierNom"), {N(u), v});
    }
    void ModifierPrenom(uint32_t u, const QString& v) override {
        Appel(QStringLiteral("ModifierPrenom"), {N(u), v});
    }
    void ModifierLogin(uint32_t u, const TypeLoginCrypte& l) override {
        Appel(QStringLiteral("ModifierLogin"), {N(u), l.VersChaine()});
    }
    void ModifierMotDePasse(uint32_t u, const TypeMotDePasseCrypte&) override {
        Appel(QStringLiteral("ModifierMotDePasse"), {N(u)});  // a password is never written out
    }
    void ModifierAdminPotentiel(uint32_t u, bool v) override {
        Appel(QStringLiteral("ModifierAdminPotentiel"), {N(u), B(v)});
    }
    void ModifierMDPModifiable(uint32_t u, bool v) override {
        Appel(QStringLiteral("ModifierMDPModifiable"), {N(u), B(v)});
    }
    void ModifierEmail(uint32_t u, const QString& v) override {
        Appel(QStringLiteral("ModifierEmail"), {N(u), v});
    }
    void ModifierTelephonePortable(uint32_t u, const QString& v) override {
        Appel(QStringLiteral("ModifierTelephonePortable"), {N(u), v});
    }
    void ModifierTelephoneFixe(uint32_t u, const QString& v) override {
        Appel(QStringLiteral("ModifierTelephoneFixe"), {N(u), v});
    }
    void ModifierIdentifiantLDAP(uint32_t u, const QString& v) override {
        Appel(QStringLiteral("ModifierIdentifiantLDAP"), {N(u), v});
    }
    void ModifierIdentifiantCAS(uint32_t u, const QString& v) override {
        Appel(QStringLiteral("ModifierIdentifiantCAS"), {N(u), v});
    }
    void EffacerIdentifiantCASTableau(const QList<uint32_t>& t) override {
        QStringList a;
        for (uint32_t u : t) a << N(u);
        Appel(QStringLiteral("EffacerIdentifiantCASTableau"), a);
    }
    void Supprimer(uint32_t u) override { Appel(QStringLiteral("Supprimer"), {N(u)}); }
    void CreerVilmothUtilisateur(uint32_t u, const QString& e, const QString&) override {
        Appel(QStringLiteral("CreerVilmothUtilisateur"), {N(u), e});
    }
};

class TServiceGroupeUtilisateursFactice : public TServiceBaseUtilisateursFactice_,
                                          public virtual IServiceGroupeUtilisateurs {
    ORV_INTERFACES(TObjetInterfacable, IServiceGroupeUtilisateurs)
public:
    void Creer(TypeGenreAutorisation a, const QString& n, const QByteArray& d, const QByteArray& t,
               uint32_t& cree) override {
        Appel(QStringLiteral("Creer"), {N(a), n, H(d), H(t)});
        cree = ProchainNumero++;
    }
    void ModifierNom(uint32_t g, const QString& n) override {
        Appel(QStringLiteral("ModifierNom"), {N(g), n});
    }
    void ModifierDroits(uint32_t g, const QByteArray& d) override {
        Appel(QStringLiteral("ModifierDroits"), {N(g), H(d)});
    }
    void ModifierDroitsTarquo(uint32_t g, const QByteArray& d) override {
        Appel(QStringLiteral("ModifierDroitsTarquo"), {N(g), H(d)});
    }
    void ModifierAutorisations(uint32_t g, TypeGenreAutorisation a) override {
        Appel(QStringLiteral("ModifierAutorisations"), {N(g), N(a)});
    }
    void ModifierOptionsDeconnexionAutomatique(uint32_t g, bool a, int32_t d) override {
        Appel(QStringLiteral("ModifierOptionsDeconnexionAutomatique"), {N(g), B(a), QString::number(d)});
    }
    void Supprimer(uint32_t g) override { Appel(QStringLiteral("Supprimer"), {N(g)}); }
};

class TServiceProfilServeurFactice : public TServiceBaseUtilisateursFactice_,
                                     public virtual IServiceProfilServeur {
    ORV_INTERFACES(TObjetInterfacable, IServiceProfilServeur)
public:
    void Creer(const QString& n, const QString& p, uint32_t& cree) override {
        Appel(QStringLiteral("Creer"), {n, p});
        cree = ProchainNumero++;
    }
    void ModifierNom(uint32_t p, const QString& n) override {
        Appel(QStringLiteral("ModifierNom"), {N(p), n});
    }
    void ModifierPortTcp(uint32_t p, const QString& v) override {
        Appel(QStringLiteral("ModifierPortTcp"), {N(p), v});
    }
    void SupprimerAssociationPosteHote(uint32_t p) override {
        Appel(QStringLiteral("SupprimerAssociationPosteHote"), {N(p)});
    }
    void ModifierBaseAssociee(uint32_t p, int32_t c, const QString& b, bool copie) override {
        Appel(QStringLiteral("ModifierBaseAssociee"), {N(p), QString::number(c), b, B(copie)});
    }
    void ModifierPlanningCharge(uint32_t p, int32_t c, bool charge, const QString& poste) override {
        Appel(QStringLiteral("ModifierPlanningCharge"), {N(p), QString::number(c), B(charge), poste});
    }
    void ModifierPlanningEnService(uint32_t p, int32_t c, bool enService) override {
        Appel(QStringLiteral("ModifierPlanningEnService"), {N(p), QString::number(c), B(enService)});
    }
    void Supprimer(uint32_t p) override { Appel(QStringLiteral("Supprimer"), {N(p)}); }
};

class TServiceAffectationUtilisateurFactice : public TServiceBaseUtilisateursFactice_,
                                              public virtual IServiceAffectationUtilisateur {
    ORV_INTERFACES(TObjetInterfacable, IServiceAffectationUtilisateur)
public:
    void Creer(uint32_t p, uint32_t u, uint32_t g, uint32_t& cree) override {
        Appel(QStringLiteral("Creer"), {N(p), N(u), N(g)});
        cree = ProchainNumero++;
    }
    void ModifierGroupe(uint32_t a, uint32_t g) override {
        Appel(QStringLiteral("ModifierGroupe"), {N(a), N(g)});
    }
    void Supprimer(uint32_t a) override { Appel(QStringLiteral("Supprimer"), {N(a)}); }
};

// Offers a service in a list of proxies, through the generic proxy of its interface.
template <class I, class S>
void OffrirService(TListeProxiesServicesInvocables& AListe, S* AService) {
    AListe.SetProxy(I::IID, NouveauProxyGenerique<I>(Ref<IInterface>(static_cast<I*>(AService))));
}

}  // namespace orv::test
