// A base in service: transactions (a net base over it) and the server's registry of local
// services, through which the course service is reached as any caller reaches it; and a
// generated planning so served. Header only, over orv_services and the planning generator.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/MulticastEvent.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/IServiceCours.h"
#include "model/planning/PublicationSurInternet.h"
#include "persistance/NetBaseTrans.h"
#include "placement/model/JournalOperationsCours.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

namespace orv::test {

// Keeps the course-operation journal's entries as (operation, course) while registered.
class TJournalCoursTemoin : public TObjetInterfacable, public virtual IJournalisationOperationCours {
    ORV_INTERFACES(TObjetInterfacable, IJournalisationOperationCours)
public:
    TJournalCoursTemoin() : TObjetInterfacable(false) {
        TSingletonDictionnaireExtensions::AjouterExtension(IJournalisationOperationCours::IID,
                                                           static_cast<IJournalisationOperationCours*>(this));
    }
    ~TJournalCoursTemoin() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournalisationOperationCours::IID);
    }
    std::unique_ptr<TListeFichiers> ListerFichiersJournaux() override { return {}; }
    void JournaliserOperation(TypeOperationUtilisateur AType, uint8_t, uint32_t ANumero) override {
        Entrees.emplace_back(AType, ANumero);
    }
    void JournaliserIntitule(const QString& AIntitule, uint8_t, uint32_t ANumero) override {
        Intitules.emplace_back(AIntitule, ANumero);
    }
    void SupprimerJournauxInutiles() override {}
    void JournaliserModeExclusif(bool, bool, const QString&) override {}
    void OuvrirJournalDuJour() override {}
    void FermerJournal() override {}

    std::vector<std::pair<TypeOperationUtilisateur, uint32_t>> Entrees;
    std::vector<std::pair<QString, uint32_t>> Intitules;
};

// The message of the exception AAppel raises; empty when it raises none.
template <class F>
QString MessageRefus(F&& AAppel) {
    try {
        AAppel();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// "class: message" of the refusal AAppel raises, the class that of the result it carries;
// empty when it raises none.
template <class F>
QString ClasseEtMessageRefus(F&& AAppel) {
    try {
        AAppel();
    } catch (const EResultat& e) {
        const auto* r = dynamic_cast<const TResultat*>(e.GetResultat().get());
        return (r ? r->ClassName() : QStringLiteral("EResultat")) + QStringLiteral(": ") + e.Message();
    }
    return {};
}

// Runs AAppel as the call frame runs a client's call: one transaction on ABase, rolled back
// when the call raises.
template <class F>
void CommeUnAppel(TBaseXi& ABase, F&& AAppel) {
    Ref<ITransactionBase> t;
    ABase.DebuterTransaction(false, t);
    try {
        AAppel();
    } catch (...) {
        t->Annuler();
        throw;
    }
    t->Valider();
}

// The server's registry of local services over a base, with the net base that carries its
// transactions; the course service is found in it as any caller finds it. The base must
// outlive the object.
class TServicesEnService {
public:
    explicit TServicesEnService(TBaseXiOV& ABase)
        : NetBase(std::make_unique<TNetBaseTrans>(
              0, &Application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, &ABase)) {
        NetBase->SetProxiesLocaux(std::make_unique<TProxiesServicesLocauxServeurOV>(&ABase, NetBase.get()));
        Service = ServiceDeLaBase<IServiceCours>(ABase.ProxiesServices());
    }
    ~TServicesEnService() {
        Service = nullptr;
        NetBase->SetProxiesLocaux(nullptr);
    }
    TServicesEnService(const TServicesEnService&) = delete;
    TServicesEnService& operator=(const TServicesEnService&) = delete;

    TMulticastEventsManager Application;
    std::unique_ptr<TNetBaseTrans> NetBase;
    Ref<IServiceCours> Service;
};

class TPlanningServicesCours {
public:
    explicit TPlanningServicesCours(
        const TDescriptionPlanning& ADescription = TDescriptionPlanning::Minuscule())
        : P(GenererPlanning(ADescription, 0)), Services(*P.Base) {}

    TBaseXiOV& Base() const { return *P.Base; }
    TListeProxiesServicesInvocables* Liste() const { return P.Base->ProxiesServices(); }

    TPlanningGenere P;
    TServicesEnService Services;
    std::unique_ptr<TNetBaseTrans>& NetBase = Services.NetBase;
    Ref<IServiceCours>& Service = Services.Service;
};

// Sets the web-space password length the publication settings give; answers the length read
// back.
inline uint32_t DefinirLongueurMotDePasse(TBaseXiOV& ABase, uint32_t ALongueur) {
    auto* t = ABase.ObjetRequis<TXiPublicationSurInternet>();
    for (const uint32_t n : t->ListeNumeros()) {
        TypePublicationSurInternet p = *t->GetPointeurArticleExistant(n);
        if (p.Nom != u"LongueurMotDePasse") continue;
        p.Valeur = QString::number(ALongueur);
        t->ModifierArticle(n, p);
    }
    return t->GetLongueurMotDePasse();
}

}  // namespace orv::test
