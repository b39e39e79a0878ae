// Listeners of the communications (IP, UDP, TCP) whose events are plain functions, so a test sets only the
// one it watches. Poser puts the listener on an end in front of the one it had (Suivant),
// which hears every event whose function is unset; the end gets it back when the
// listener goes.
#pragma once

#include <functional>

#include "network/tcp/CommunicationTcpClient.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tcp/CommunicationUdp.h"

namespace orv::test {

// Passes the events of three kinds of communication to a test's functions, or failing that to the
// listener each end had before. The three structs are built alike but stand alone, each with its
// own end, predecessor and functions. When neither a function nor a predecessor exists, an event
// without a result simply does nothing, while one returning bool still has to answer: it takes the
// interface's answer, or plain true for OnDemandeCreationInfosDistant. Poser has to run before
// anything is heard, and listeners stacked on one end have to go in reverse order.
struct TEcouteurIpEssai : IEcouteurIp {
    TEcouteurIpEssai() = default;
    // The functions are still empty when the listener goes on, so events raised before the test
    // sets them reach the predecessor.
    explicit TEcouteurIpEssai(TCommunicationIp& aFin) { Poser(aFin); }
    // A copy would not be the listener the end points to, yet would hold the same Fin and Suivant;
    // only the object that was placed may restore the end.
    TEcouteurIpEssai(const TEcouteurIpEssai&) = delete;
    TEcouteurIpEssai& operator=(const TEcouteurIpEssai&) = delete;
    ~TEcouteurIpEssai() override {
        // Skipped when the listener was never placed or when another has since taken its place, so
        // that a newer listener is not thrown off. Otherwise the end gets Suivant back, null if it
        // had none. The end must still be alive here.
        if (Fin && Fin->EcouteurIp() == this) Fin->DefinirEcouteurIp(Suivant);
    }
    void Poser(TCommunicationIp& aFin) {
        Fin = &aFin;
        // Saved before the next line overwrites it; afterwards the end would return this listener,
        // and passing an event on would loop.
        Suivant = aFin.EcouteurIp();
        aFin.DefinirEcouteurIp(this);
    }

    TCommunicationIp* Fin = nullptr;
    // Borrowed, like Fin: neither is deleted here, and the predecessor must stay alive while this
    // listener is in place.
    IEcouteurIp* Suivant = nullptr;
    std::function<void(TCommunicationIp&, const sockaddr_in&, const QString&, const QString&)> MauvaisFormat;
    std::function<bool(TCommunicationIp&)> AvantActivation;
    std::function<void(TCommunicationIp&)> ApresActivation;
    std::function<bool(TCommunicationIp&)> AvantDesactivation;
    std::function<void(TCommunicationIp&)> ApresDesactivation;
    std::function<void(TCommunicationIp&, int32_t, TypeEnvoiHostClient&)> RemplirHostClient;
    std::function<void(TCommunicationIp&, int32_t, TypeEnvoiHostServeur&)> RemplirHostServeur;
    std::function<void(TCommunicationIp&, int32_t, const TypeEnvoiHostClient&)> ReceptionHostClient;
    // The QByteArrayView does not own its bytes. A function that keeps them beyond the call has to
    // copy them, for instance with toByteArray().
    std::function<bool(TCommunicationIp&, int32_t, QByteArrayView, const TypeEnvoiHostServeur&)>
        ReceptionHostServeur;

    // With no function and no Suivant the event ends here: IEcouteurIp's own body is not called,
    // unlike in the bool events below.
    void OnMauvaisFormatEchangeDonnees(TCommunicationIp& s, const sockaddr_in& a, const QString& m,
                                       const QString& r) override {
        if (MauvaisFormat)
            MauvaisFormat(s, a, m, r);
        else if (Suivant)
            Suivant->OnMauvaisFormatEchangeDonnees(s, a, m, r);
    }
    bool OnAvantActivation(TCommunicationIp& s) override {
        if (AvantActivation) return AvantActivation(s);
        // Something has to be returned even with nobody listening, so the interface's body
        // decides. Naming IEcouteurIp avoids a virtual call that would land here again.
        return Suivant ? Suivant->OnAvantActivation(s) : IEcouteurIp::OnAvantActivation(s);
    }
    void OnApresActivation(TCommunicationIp& s) override {
        if (ApresActivation)
            ApresActivation(s);
        else if (Suivant)
            Suivant->OnApresActivation(s);
    }
    bool OnAvantDesactivation(TCommunicationIp& s) override {
        if (AvantDesactivation) return AvantDesactivation(s);
        return Suivant ? Suivant->OnAvantDesactivation(s) : IEcouteurIp::OnAvantDesactivation(s);
    }
    void OnApresDesactivation(TCommunicationIp& s) override {
        if (ApresDesactivation)
            ApresDesactivation(s);
        else if (Suivant)
            Suivant->OnApresDesactivation(s);
    }
    // h is the caller's structure, filled in place. A set function stands in for Suivant, so
    // whatever Suivant would have written is missing unless the function calls it.
    void OnRemplirHostClient(TCommunicationIp& s, int32_t n, TypeEnvoiHostClient& h) override {
        if (RemplirHostClient)
            RemplirHostClient(s, n, h);
        else if (Suivant)
            Suivant->OnRemplirHostClient(s, n, h);
    }
    void OnRemplirHostServeur(TCommunicationIp& s, int32_t n, TypeEnvoiHostServeur& h) override {
        if (RemplirHostServeur)
            RemplirHostServeur(s, n, h);
        else if (Suivant)
            Suivant->OnRemplirHostServeur(s, n, h);
    }
    void OnReceptionHostClient(TCommunicationIp& s, int32_t n, const TypeEnvoiHostClient& h) override {
        if (ReceptionHostClient)
            ReceptionHostClient(s, n, h);
        else if (Suivant)
            Suivant->OnReceptionHostClient(s, n, h);
    }
    bool OnReceptionHostServeur(TCommunicationIp& s, int32_t n, QByteArrayView o,
                                const TypeEnvoiHostServeur& h) override {
        if (ReceptionHostServeur) return ReceptionHostServeur(s, n, o, h);
        return Suivant ? Suivant->OnReceptionHostServeur(s, n, o, h)
                       : IEcouteurIp::OnReceptionHostServeur(s, n, o, h);
    }
};

// Same scheme for the UDP end, through its Ecouteur and DefinirEcouteur. Poser is meant to be
// called once: a second call would lose the first end and its predecessor.
struct TEcouteurUdpEssai : IEcouteurUdp {
    TEcouteurUdpEssai() = default;
    explicit TEcouteurUdpEssai(TCommunicationUdp& aFin) { Poser(aFin); }
    TEcouteurUdpEssai(const TEcouteurUdpEssai&) = delete;
    TEcouteurUdpEssai& operator=(const TEcouteurUdpEssai&) = delete;
    ~TEcouteurUdpEssai() override {
        // The comparison keeps a listener placed later from being removed. Example: with X placed
        // over this one, the end returns X, so nothing is changed, and X must have gone first for
        // the restore to take place.
        if (Fin && Fin->Ecouteur() == this) Fin->DefinirEcouteur(Suivant);
    }
    void Poser(TCommunicationUdp& aFin) {
        Fin = &aFin;
        Suivant = aFin.Ecouteur();
        aFin.DefinirEcouteur(this);
    }

    TCommunicationUdp* Fin = nullptr;
    IEcouteurUdp* Suivant = nullptr;
    // Gets only the address, not the end that asks. A function shared by several listeners has to
    // capture whatever it needs to tell them apart.
    std::function<bool(const sockaddr_in&)> DemandeCreation;
    std::function<void(TCommunicationUdp&, int32_t)> Suppression;
    std::function<void(TCommunicationUdp&, const QString&)> OrdreIgnore;
    // Two separate functions of one type: setting ChangementServeurs does not catch changes of
    // clients.
    std::function<void(TCommunicationUdp&)> ChangementServeurs, ChangementClients;
    std::function<void(TCommunicationUdpServeur&, const sockaddr_in&, const TypeClientIP&)> DetectionServeur;

    bool OnDemandeCreationInfosDistant(const sockaddr_in& a) override {
        if (DemandeCreation) return DemandeCreation(a);
        // Accepts when nobody decides. A test that wants a refusal sets DemandeCreation to return
        // false; Suivant is then not asked.
        return Suivant ? Suivant->OnDemandeCreationInfosDistant(a) : true;
    }
    void OnSuppressionConnexion(TCommunicationUdp& s, int32_t n) override {
        if (Suppression)
            Suppression(s, n);
        else if (Suivant)
            Suivant->OnSuppressionConnexion(s, n);
    }
    void OnOrdreReseauIgnore(TCommunicationUdp& s, const QString& c) override {
        if (OrdreIgnore)
            OrdreIgnore(s, c);
        else if (Suivant)
            Suivant->OnOrdreReseauIgnore(s, c);
    }
    void SurChangementServeursPresents(TCommunicationUdp& s) override {
        if (ChangementServeurs)
            ChangementServeurs(s);
        else if (Suivant)
            Suivant->SurChangementServeursPresents(s);
    }
    void SurChangementClientsPresents(TCommunicationUdp& s) override {
        if (ChangementClients)
            ChangementClients(s);
        else if (Suivant)
            Suivant->SurChangementClientsPresents(s);
    }
    // Raised with a TCommunicationUdpServeur, whereas the other events that pass their end give a
    // TCommunicationUdp.
    void SurDetectionServeurPresent(TCommunicationUdpServeur& s, const sockaddr_in& a,
                                    const TypeClientIP& c) override {
        if (DetectionServeur)
            DetectionServeur(s, a, c);
        else if (Suivant)
            Suivant->SurDetectionServeurPresent(s, a, c);
    }
};

// Same scheme for the TCP end. It has to be destroyed before its end, and after any listener
// placed over it.
struct TEcouteurTcpEssai : IEcouteurTcp {
    TEcouteurTcpEssai() = default;
    explicit TEcouteurTcpEssai(TCommunicationTcp& aFin) { Poser(aFin); }
    TEcouteurTcpEssai(const TEcouteurTcpEssai&) = delete;
    TEcouteurTcpEssai& operator=(const TEcouteurTcpEssai&) = delete;
    ~TEcouteurTcpEssai() override {
        if (Fin && Fin->Ecouteur() == this) Fin->DefinirEcouteur(Suivant);
    }
    void Poser(TCommunicationTcp& aFin) {
        Fin = &aFin;
        Suivant = aFin.Ecouteur();
        // Last step, once Fin and Suivant are set: from here on an event may arrive and needs
        // Suivant to be passed on.
        aFin.DefinirEcouteur(this);
    }

    using TLien = std::function<void(TCommunicationTcp&, int32_t, int32_t)>;
    TCommunicationTcp* Fin = nullptr;
    IEcouteurTcp* Suivant = nullptr;
    // The four events share one signature, so a function assigned to the wrong field still
    // compiles. The two int32_t arrive in the order the end gave them.
    TLien Connexion, Deconnexion, AttributionIdentConnexion, ClientDeconnecte;
    std::function<void(TCommunicationTcp&, int32_t, uint8_t, TDateTime)> DeconnexionApplicatif;
    std::function<void(TCommunicationTcp&, const sockaddr_in&, const TypeInfosEchange&, const QString&,
                       uint32_t, uint32_t, const uint8_t*, uint32_t)>
        ReceptionOrdreReseau;
    std::function<void(TCommunicationTcp&, const TypeInfosEchange&, const QString&, const uint8_t*, uint32_t)>
        ReceptionReponseOrdreReseau;
    std::function<void(TCommunicationTcp&, platform::SocketTcp*, platform::EvenementErreurSocket, int&)>
        ErreurSocket;
    std::function<void(TCommunicationTcp&, uint8_t, uint8_t, int32_t)> ChangementTraitementLong;
    std::function<void(TCommunicationTcpClient&, uint32_t, int32_t)> ReceptionIdentConnexion;
    std::function<void(TCommunicationTcpClient&, int32_t, uint8_t, uint32_t)> ReponseOrdreUtil;
    // Independent of each other: if only DebutRequete is set, Suivant still hears the ends of
    // requests.
    std::function<void(TCommunicationTcpClient&, int32_t)> DebutRequete, FinRequete;
    std::function<void(TCommunicationTcpServeur&, uint32_t, TypeGenreChangementClientsConnectes, int32_t)>
        ChangementClientsConnectes;
    std::function<void(TCommunicationTcpServeur&)> ChangementClientsAContacter;
    std::function<bool(const sockaddr_in&)> DemandeCreation;

    void OnConnexion(TCommunicationTcp& s, int32_t a, int32_t b) override {
        if (Connexion)
            Connexion(s, a, b);
        else if (Suivant)
            Suivant->OnConnexion(s, a, b);
    }
    void OnDeconnexion(TCommunicationTcp& s, int32_t a, int32_t b) override {
        if (Deconnexion)
            Deconnexion(s, a, b);
        else if (Suivant)
            Suivant->OnDeconnexion(s, a, b);
    }
    void OnAttributionIdentConnexion(TCommunicationTcp& s, int32_t a, int32_t b) override {
        if (AttributionIdentConnexion)
            AttributionIdentConnexion(s, a, b);
        else if (Suivant)
            Suivant->OnAttributionIdentConnexion(s, a, b);
    }
    void OnClientDeconnecte(TCommunicationTcp& s, int32_t a, int32_t b) override {
        if (ClientDeconnecte)
            ClientDeconnecte(s, a, b);
        else if (Suivant)
            Suivant->OnClientDeconnecte(s, a, b);
    }
    void OnDeconnexionApplicatif(TCommunicationTcp& s, int32_t n, uint8_t c, TDateTime p) override {
        if (DeconnexionApplicatif)
            DeconnexionApplicatif(s, n, c, p);
        else if (Suivant)
            Suivant->OnDeconnexionApplicatif(s, n, c, p);
    }
    // d is a bare pointer passed on as received, with nothing copied here. A function that wants
    // the bytes later has to copy them during the call.
    void OnReceptionOrdreReseau(TCommunicationTcp& s, const sockaddr_in& a, const TypeInfosEchange& i,
                                const QString& c, uint32_t v, uint32_t n, const uint8_t* d,
                                uint32_t t) override {
        if (ReceptionOrdreReseau)
            ReceptionOrdreReseau(s, a, i, c, v, n, d, t);
        else if (Suivant)
            Suivant->OnReceptionOrdreReseau(s, a, i, c, v, n, d, t);
    }
    void OnReceptionReponseOrdreReseau(TCommunicationTcp& s, const TypeInfosEchange& i, const QString& c,
                                       const uint8_t* d, uint32_t t) override {
        if (ReceptionReponseOrdreReseau)
            ReceptionReponseOrdreReseau(s, i, c, d, t);
        else if (Suivant)
            Suivant->OnReceptionReponseOrdreReseau(s, i, c, d, t);
    }
    // c goes through by reference, so the caller sees what the function or Suivant writes. With
    // neither, it comes back unchanged.
    void SurErreurSocket(TCommunicationTcp& s, platform::SocketTcp* k, platform::EvenementErreurSocket e,
                         int& c) override {
        if (ErreurSocket)
            ErreurSocket(s, k, e, c);
        else if (Suivant)
            Suivant->SurErreurSocket(s, k, e, c);
    }
    void OnChangementTraitementLong(TCommunicationTcp& s, uint8_t e, uint8_t g, int32_t n) override {
        if (ChangementTraitementLong)
            ChangementTraitementLong(s, e, g, n);
        else if (Suivant)
            Suivant->OnChangementTraitementLong(s, e, g, n);
    }
    void OnReceptionIdentConnexion(TCommunicationTcpClient& s, uint32_t j, int32_t n) override {
        if (ReceptionIdentConnexion)
            ReceptionIdentConnexion(s, j, n);
        else if (Suivant)
            Suivant->OnReceptionIdentConnexion(s, j, n);
    }
    void OnReponseOrdreUtil(TCommunicationTcpClient& s, int32_t n, uint8_t r, uint32_t v) override {
        if (ReponseOrdreUtil)
            ReponseOrdreUtil(s, n, r, v);
        else if (Suivant)
            Suivant->OnReponseOrdreUtil(s, n, r, v);
    }
    void OnDebutRequete(TCommunicationTcpClient& s, int32_t n) override {
        if (DebutRequete)
            DebutRequete(s, n);
        else if (Suivant)
            Suivant->OnDebutRequete(s, n);
    }
    void OnFinRequete(TCommunicationTcpClient& s, int32_t n) override {
        if (FinRequete)
            FinRequete(s, n);
        else if (Suivant)
            Suivant->OnFinRequete(s, n);
    }
    void SurChangementClientsConnectes(TCommunicationTcpServeur& s, uint32_t p,
                                       TypeGenreChangementClientsConnectes g, int32_t n) override {
        if (ChangementClientsConnectes)
            ChangementClientsConnectes(s, p, g, n);
        else if (Suivant)
            Suivant->SurChangementClientsConnectes(s, p, g, n);
    }
    void SurChangementClientsAContacter(TCommunicationTcpServeur& s) override {
        if (ChangementClientsAContacter)
            ChangementClientsAContacter(s);
        else if (Suivant)
            Suivant->SurChangementClientsAContacter(s);
    }
    bool OnDemandeCreationInfosDistant(const sockaddr_in& a) override {
        if (DemandeCreation) return DemandeCreation(a);
        // Asks Suivant when there is one, so a refusal by the earlier listener still counts as
        // long as DemandeCreation is unset; true is the answer only when both are missing.
        return Suivant ? Suivant->OnDemandeCreationInfosDistant(a) : true;
    }
};

}  // namespace orv::test
