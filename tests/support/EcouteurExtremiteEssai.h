// A listener of a network end whose events are plain functions, named as the events, so
// that a test or a stand-in sets only the ones it watches. Poser puts it on an end in front
// of the one it had (Suivant), which hears every event whose function is unset; the end gets
// it back when the listener goes. With neither, an event has the interface's default.
#pragma once

#include <functional>

#include "network/ends/KxClientServeur.h"

namespace orv::test {

// Sends each event a network end raises to exactly one of three places, tried in a fixed order:
// the function set for it, the listener Poser found on the end, then the interface's own body. The
// choice is made anew at each call, so a function can be set or cleared while the listener is in
// place. A set function replaces the earlier listener for that event rather than adding to it; one
// that only wants to watch has to call Suivant itself. Fin and Suivant, written by Poser, serve
// both this passing on and the destructor's restoring.
struct TEcouteurExtremiteEssai : IEcouteurExtremite {
    // Leaves Fin null, so the functions can be set before Poser puts the listener in place. If
    // Poser is never called, the destructor has nothing to undo.
    TEcouteurExtremiteEssai() = default;
    // In place at once, before a function can be set: what the end raises in the meantime goes to
    // Suivant or to the interface. The initialisers of Fin and Suivant run before this body, so
    // they do not wipe what Poser writes.
    explicit TEcouteurExtremiteEssai(TKxClientServeur& aFin) { Poser(aFin); }
    // The end holds the address of this very object. A copy would carry the same Fin and Suivant
    // without being the end's listener, so copying is ruled out, and moving with it, since no move
    // operation is declared.
    TEcouteurExtremiteEssai(const TEcouteurExtremiteEssai&) = delete;
    TEcouteurExtremiteEssai& operator=(const TEcouteurExtremiteEssai&) = delete;
    // Runs before the function fields are destroyed, so the end is already turned back to Suivant
    // when they go. Fin is read here, so the end has to outlive its listener.
    ~TEcouteurExtremiteEssai() override {
        // Restores only if this listener is still the one in place. Example: the end had A, then B
        // and C were placed, so C.Suivant is B and B.Suivant is A. C goes first and puts B back,
        // then B puts A back. Were B to go first, the test would fail, the end would keep C, and C
        // would still point to B. Stacked listeners therefore go in reverse order of placing.
        if (Fin && Fin->Ecouteur() == this) Fin->DefinirEcouteur(Suivant);
    }
    // Meant for one call per listener. There is room for a single end and a single predecessor, so
    // a second call overwrites both and the first end could no longer be restored.
    void Poser(TKxClientServeur& aFin) {
        Fin = &aFin;
        // Must be read before DefinirEcouteur replaces it. In the other order Suivant would be
        // this listener itself, and an event without a function would call itself without end.
        Suivant = aFin.Ecouteur();
        aFin.DefinirEcouteur(this);
    }

    // Not owned. Null means the listener was never placed, which the destructor tests before
    // reading the end.
    TKxClientServeur* Fin = nullptr;
    // Not owned, and null when the end had no listener. It has to stay alive as long as this one
    // is in place, since it is called for events without a function and handed back to the end at
    // the last.
    IEcouteurExtremite* Suivant = nullptr;

    // For the functions that return bool, the result goes straight back to the end as the event's
    // answer. It is not combined with the one Suivant would have given.
    std::function<bool(TKxClientServeur&)> RequeteActivationUdp;
    std::function<bool(TKxClientServeur&)> RequeteActivationTcp;
    std::function<bool(TKxClientServeur&)> RequeteDesactivationUdp;
    std::function<bool(TKxClientServeur&)> RequeteDesactivationTcp;
    std::function<void(TKxClientServeur&)> ActivationUdp;
    std::function<void(TKxClientServeur&)> DesactivationUdp;
    std::function<void(TKxClientServeur&)> ActivationTcp;
    std::function<void(TKxClientServeur&)> DesactivationTcp;
    std::function<void(TKxClientServeur&, int32_t)> ConnexionServeur;
    std::function<void(TKxClientServeur&, int32_t)> DeconnexionServeur;
    std::function<void(TKxClientServeur&, int32_t)> CommunicationPrete;
    std::function<void(TKxClientServeur&, int32_t, uint8_t, TDateTime)> DeconnexionApplicatif;
    std::function<void(TKxClientServeur&, uint8_t, uint32_t)> ChangementProfilServeur;
    std::function<void(TKxClientServeur&, uint8_t, uint32_t)> ChangementUtilisateur;
    std::function<void(TKxClientServeur&, uint8_t, uint32_t)> ChangementGroupeUtilisateurs;
    std::function<void(TKxClientServeur&, uint8_t, uint32_t)> ChangementAffectationUtilisateur;
    std::function<bool(TKxClientServeur&, const TypeMessageAttente&)> ReceptionMessage;
    std::function<bool(TKxClientServeur&, platform::SocketTcp*, platform::EvenementErreurSocket, int&)>
        ErreurSocketTcp;
    // Serves RemplirHost. The function writes into the caller's own structure through the
    // reference.
    std::function<void(TKxServeur&, TypeEnvoiHostServeur&)> RemplirHostServeur;
    std::function<void(TKxServeur&)> ChangementClientsPresents;
    // Serves InterventionAutoriseLogin. The first two uint8_t are copies; the last two are
    // references, so only changes to those reach the caller.
    std::function<void(TKxServeur&, uint8_t, uint8_t, uint8_t&, uint8_t&)> Intervention;
    std::function<bool(TKxServeur&, uint8_t&)> VerifierAccesServeur;
    std::function<bool(TKxServeur&, uint8_t&)> VerifierAccesServeurHttp;
    std::function<bool(TKxServeur&, uint8_t&)> VerifierAccesRelais;
    std::function<bool(TKxServeur&, uint8_t, uint32_t, const TypeLoginCrypte&, uint8_t&)> VerifierAccesEtendu;
    std::function<bool(TKxServeur&, uint8_t, uint32_t, const TypeLoginCrypte&, uint8_t&)>
        VerifierAccesRestreint;
    std::function<void(TKxClient&)> ChangementServeursPresents;
    std::function<bool(TKxClient&, const TypeVersion&)> VerifierVersionServeur;
    std::function<bool(TKxClient&, int32_t, const TypeEnvoiHostServeur&)> ReceptionHostServeur;
    std::function<bool(TKxClient&, int32_t, const TypeEnvoiHostServeur&)> ReceptionHostServeurUdp;
    // Serves RemplirHostClient, whose name the field cannot take: a class may not have a data
    // member and a method of the same name.
    std::function<void(TKxClient&, TypeEnvoiHostClient&)> CompleterHostClient;
    std::function<void(TKxClient&, int32_t, uint8_t, uint32_t, uint32_t, uint8_t, uint8_t)> ReponseLogin;
    std::function<void(TKxClient&, uint8_t, uint32_t, uint32_t, QString&)> IdentiteUtilisateur;
    // Serves TraiterDebutRequete, raised with a TKxClient. DebutRequete further down belongs to
    // another event, SurDebutRequete, raised with a TKxServeurDonnees; setting one does not catch
    // the other.
    std::function<void(TKxClient&)> DebutRequeteServeur;
    std::function<void(TKxClient&)> FinRequeteServeur;
    std::function<void(TKxServeurDonnees&, int32_t)> DebutRequete;
    std::function<void(TKxServeurDonnees&, int32_t)> FinRequete;
    std::function<void(TKxServeurDonnees&, int32_t, const TypeEnvoiHostClient&)> ReceptionHostClient;

    bool SurRequeteActivationUdp(TKxClientServeur& s) override {
        // The test comes first because calling an empty std::function throws
        // std::bad_function_call.
        if (RequeteActivationUdp) return RequeteActivationUdp(s);
        // The call names IEcouteurExtremite explicitly, which bypasses virtual dispatch.
        // Unqualified, it would come back to this override and recurse. The other events fall back
        // in the same way.
        return Suivant ? Suivant->SurRequeteActivationUdp(s) : IEcouteurExtremite::SurRequeteActivationUdp(s);
    }
    bool SurRequeteActivationTcp(TKxClientServeur& s) override {
        if (RequeteActivationTcp) return RequeteActivationTcp(s);
        return Suivant ? Suivant->SurRequeteActivationTcp(s) : IEcouteurExtremite::SurRequeteActivationTcp(s);
    }
    bool SurRequeteDesactivationUdp(TKxClientServeur& s) override {
        if (RequeteDesactivationUdp) return RequeteDesactivationUdp(s);
        return Suivant ? Suivant->SurRequeteDesactivationUdp(s)
                       : IEcouteurExtremite::SurRequeteDesactivationUdp(s);
    }
    bool SurRequeteDesactivationTcp(TKxClientServeur& s) override {
        if (RequeteDesactivationTcp) return RequeteDesactivationTcp(s);
        return Suivant ? Suivant->SurRequeteDesactivationTcp(s)
                       : IEcouteurExtremite::SurRequeteDesactivationTcp(s);
    }
    // The events without a result follow the same three steps as an if chain, so one and only one
    // branch runs. To watch an activation and still let the earlier listener act, a function ends
    // by calling Suivant->SurActivationUdp(s) when Suivant is not null.
    void SurActivationUdp(TKxClientServeur& s) override {
        if (ActivationUdp)
            ActivationUdp(s);
        else if (Suivant)
            Suivant->SurActivationUdp(s);
        else
            IEcouteurExtremite::SurActivationUdp(s);
    }
    void SurDesactivationUdp(TKxClientServeur& s) override {
        if (DesactivationUdp)
            DesactivationUdp(s);
        else if (Suivant)
            Suivant->SurDesactivationUdp(s);
        else
            IEcouteurExtremite::SurDesactivationUdp(s);
    }
    void SurActivationTcp(TKxClientServeur& s) override {
        if (ActivationTcp)
            ActivationTcp(s);
        else if (Suivant)
            Suivant->SurActivationTcp(s);
        else
            IEcouteurExtremite::SurActivationTcp(s);
    }
    void SurDesactivationTcp(TKxClientServeur& s) override {
        if (DesactivationTcp)
            DesactivationTcp(s);
        else if (Suivant)
            Suivant->SurDesactivationTcp(s);
        else
            IEcouteurExtremite::SurDesactivationTcp(s);
    }
    void SurConnexionServeur(TKxClientServeur& s, int32_t n) override {
        if (ConnexionServeur)
            ConnexionServeur(s, n);
        else if (Suivant)
            Suivant->SurConnexionServeur(s, n);
        else
            IEcouteurExtremite::SurConnexionServeur(s, n);
    }
    // Chosen apart from SurConnexionServeur. With only ConnexionServeur set, Suivant hears the
    // disconnections but not the connections they answer to, which matters if it keeps count of
    // them.
    void SurDeconnexionServeur(TKxClientServeur& s, int32_t n) override {
        if (DeconnexionServeur)
            DeconnexionServeur(s, n);
        else if (Suivant)
            Suivant->SurDeconnexionServeur(s, n);
        else
            IEcouteurExtremite::SurDeconnexionServeur(s, n);
    }
    void SurCommunicationPrete(TKxClientServeur& s, int32_t n) override {
        if (CommunicationPrete)
            CommunicationPrete(s, n);
        else if (Suivant)
            Suivant->SurCommunicationPrete(s, n);
        else
            IEcouteurExtremite::SurCommunicationPrete(s, n);
    }
    void SurDeconnexionApplicatif(TKxClientServeur& s, int32_t n, uint8_t c, TDateTime p) override {
        if (DeconnexionApplicatif)
            DeconnexionApplicatif(s, n, c, p);
        else if (Suivant)
            Suivant->SurDeconnexionApplicatif(s, n, c, p);
        else
            IEcouteurExtremite::SurDeconnexionApplicatif(s, n, c, p);
    }
    void SurChangementProfilServeur(TKxClientServeur& s, uint8_t g, uint32_t i) override {
        if (ChangementProfilServeur)
            ChangementProfilServeur(s, g, i);
        else if (Suivant)
            Suivant->SurChangementProfilServeur(s, g, i);
        else
            IEcouteurExtremite::SurChangementProfilServeur(s, g, i);
    }
    void SurChangementUtilisateur(TKxClientServeur& s, uint8_t g, uint32_t i) override {
        if (ChangementUtilisateur)
            ChangementUtilisateur(s, g, i);
        else if (Suivant)
            Suivant->SurChangementUtilisateur(s, g, i);
        else
            IEcouteurExtremite::SurChangementUtilisateur(s, g, i);
    }
    void SurChangementGroupeUtilisateurs(TKxClientServeur& s, uint8_t g, uint32_t i) override {
        if (ChangementGroupeUtilisateurs)
            ChangementGroupeUtilisateurs(s, g, i);
        else if (Suivant)
            Suivant->SurChangementGroupeUtilisateurs(s, g, i);
        else
            IEcouteurExtremite::SurChangementGroupeUtilisateurs(s, g, i);
    }
    void SurChangementAffectationUtilisateur(TKxClientServeur& s, uint8_t g, uint32_t i) override {
        if (ChangementAffectationUtilisateur)
            ChangementAffectationUtilisateur(s, g, i);
        else if (Suivant)
            Suivant->SurChangementAffectationUtilisateur(s, g, i);
        else
            IEcouteurExtremite::SurChangementAffectationUtilisateur(s, g, i);
    }
    // The message is lent by const reference. A function that needs it after the event has to take
    // its own copy.
    bool SurReceptionMessage(TKxClientServeur& s, const TypeMessageAttente& m) override {
        if (ReceptionMessage) return ReceptionMessage(s, m);
        return Suivant ? Suivant->SurReceptionMessage(s, m) : IEcouteurExtremite::SurReceptionMessage(s, m);
    }
    // Has two ways of answering: the result, and c, which is passed on by reference so that a
    // change made by the function or by Suivant is seen by the caller.
    bool SurErreurSocketTcp(TKxClientServeur& s, platform::SocketTcp* k, platform::EvenementErreurSocket e,
                            int& c) override {
        if (ErreurSocketTcp) return ErreurSocketTcp(s, k, e, c);
        return Suivant ? Suivant->SurErreurSocketTcp(s, k, e, c)
                       : IEcouteurExtremite::SurErreurSocketTcp(s, k, e, c);
    }
    // Whichever branch runs works on the caller's h. With RemplirHostServeur set, Suivant fills
    // nothing, so the function has to write all that the test relies on or call
    // Suivant->RemplirHost first and then adjust the result.
    void RemplirHost(TKxServeur& s, TypeEnvoiHostServeur& h) override {
        if (RemplirHostServeur)
            RemplirHostServeur(s, h);
        else if (Suivant)
            Suivant->RemplirHost(s, h);
        else
            IEcouteurExtremite::RemplirHost(s, h);
    }
    void SurChangementClientsPresents(TKxServeur& s) override {
        if (ChangementClientsPresents)
            ChangementClientsPresents(s);
        else if (Suivant)
            Suivant->SurChangementClientsPresents(s);
        else
            IEcouteurExtremite::SurChangementClientsPresents(s);
    }
    // st and r keep the caller's values unless the chosen branch writes them. A function that only
    // counts calls therefore leaves both as they came, and what Suivant would have changed is not
    // applied.
    void InterventionAutoriseLogin(TKxServeur& s, uint8_t gc, uint8_t gu, uint8_t& st, uint8_t& r) override {
        if (Intervention)
            Intervention(s, gc, gu, st, r);
        else if (Suivant)
            Suivant->InterventionAutoriseLogin(s, gc, gu, st, r);
        else
            IEcouteurExtremite::InterventionAutoriseLogin(s, gc, gu, st, r);
    }
    // Answers through the result and through r together. A function that returns without writing r
    // leaves the caller's value there, so a test expecting a given r has to set it.
    bool SurVerifierAccesServeur(TKxServeur& s, uint8_t& r) override {
        if (VerifierAccesServeur) return VerifierAccesServeur(s, r);
        return Suivant ? Suivant->SurVerifierAccesServeur(s, r)
                       : IEcouteurExtremite::SurVerifierAccesServeur(s, r);
    }
    // Separate from SurVerifierAccesServeur: a function set for one of the access checks is not
    // consulted for the others, which still go to Suivant or the interface.
    bool SurVerifierAccesServeurHttp(TKxServeur& s, uint8_t& r) override {
        if (VerifierAccesServeurHttp) return VerifierAccesServeurHttp(s, r);
        return Suivant ? Suivant->SurVerifierAccesServeurHttp(s, r)
                       : IEcouteurExtremite::SurVerifierAccesServeurHttp(s, r);
    }
    bool SurVerifierAccesRelais(TKxServeur& s, uint8_t& r) override {
        if (VerifierAccesRelais) return VerifierAccesRelais(s, r);
        return Suivant ? Suivant->SurVerifierAccesRelais(s, r)
                       : IEcouteurExtremite::SurVerifierAccesRelais(s, r);
    }
    bool SurVerifierAccesEtendu(TKxServeur& s, uint8_t gp, uint32_t ie, const TypeLoginCrypte& l,
                                uint8_t& r) override {
        if (VerifierAccesEtendu) return VerifierAccesEtendu(s, gp, ie, l, r);
        return Suivant ? Suivant->SurVerifierAccesEtendu(s, gp, ie, l, r)
                       : IEcouteurExtremite::SurVerifierAccesEtendu(s, gp, ie, l, r);
    }
    bool SurVerifierAccesRestreint(TKxServeur& s, uint8_t gp, uint32_t ie, const TypeLoginCrypte& l,
                                   uint8_t& r) override {
        if (VerifierAccesRestreint) return VerifierAccesRestreint(s, gp, ie, l, r);
        return Suivant ? Suivant->SurVerifierAccesRestreint(s, gp, ie, l, r)
                       : IEcouteurExtremite::SurVerifierAccesRestreint(s, gp, ie, l, r);
    }
    void SurChangementServeursPresents(TKxClient& s) override {
        if (ChangementServeursPresents)
            ChangementServeursPresents(s);
        else if (Suivant)
            Suivant->SurChangementServeursPresents(s);
        else
            IEcouteurExtremite::SurChangementServeursPresents(s);
    }
    bool OnVerifierVersionServeur(TKxClient& s, const TypeVersion& v) override {
        if (VerifierVersionServeur) return VerifierVersionServeur(s, v);
        return Suivant ? Suivant->OnVerifierVersionServeur(s, v)
                       : IEcouteurExtremite::OnVerifierVersionServeur(s, v);
    }
    bool SurReceptionHostServeur(TKxClient& s, int32_t n, const TypeEnvoiHostServeur& h) override {
        if (ReceptionHostServeur) return ReceptionHostServeur(s, n, h);
        return Suivant ? Suivant->SurReceptionHostServeur(s, n, h)
                       : IEcouteurExtremite::SurReceptionHostServeur(s, n, h);
    }
    // ReceptionHostServeur is not tried here when ReceptionHostServeurUdp is unset. A test that
    // wants both kinds of reception sets both functions.
    bool SurReceptionHostServeurUdp(TKxClient& s, int32_t n, const TypeEnvoiHostServeur& h) override {
        if (ReceptionHostServeurUdp) return ReceptionHostServeurUdp(s, n, h);
        return Suivant ? Suivant->SurReceptionHostServeurUdp(s, n, h)
                       : IEcouteurExtremite::SurReceptionHostServeurUdp(s, n, h);
    }
    void RemplirHostClient(TKxClient& s, TypeEnvoiHostClient& h) override {
        if (CompleterHostClient)
            CompleterHostClient(s, h);
        else if (Suivant)
            Suivant->RemplirHostClient(s, h);
        else
            IEcouteurExtremite::RemplirHostClient(s, h);
    }
    void SurReponseLogin(TKxClient& s, int32_t n, uint8_t gu, uint32_t iu, uint32_t ie, uint8_t st,
                         uint8_t r) override {
        if (ReponseLogin)
            ReponseLogin(s, n, gu, iu, ie, st, r);
        else if (Suivant)
            Suivant->SurReponseLogin(s, n, gu, iu, ie, st, r);
        else
            IEcouteurExtremite::SurReponseLogin(s, n, gu, iu, ie, st, r);
    }
    // a is both input and output: the function sees the text the caller passed and may replace it,
    // while the identifiers come as copies.
    void DeterminerIdentiteUtilisateur(TKxClient& s, uint8_t gu, uint32_t iu, uint32_t ie,
                                       QString& a) override {
        if (IdentiteUtilisateur)
            IdentiteUtilisateur(s, gu, iu, ie, a);
        else if (Suivant)
            Suivant->DeterminerIdentiteUtilisateur(s, gu, iu, ie, a);
        else
            IEcouteurExtremite::DeterminerIdentiteUtilisateur(s, gu, iu, ie, a);
    }
    void TraiterDebutRequete(TKxClient& s) override {
        if (DebutRequeteServeur)
            DebutRequeteServeur(s);
        else if (Suivant)
            Suivant->TraiterDebutRequete(s);
        else
            IEcouteurExtremite::TraiterDebutRequete(s);
    }
    // Start and end of a request are chosen independently. With DebutRequeteServeur alone set,
    // Suivant gets the end of a request whose start it never heard; set both, or pass the start
    // on, if it pairs them.
    void TraiterFinRequete(TKxClient& s) override {
        if (FinRequeteServeur)
            FinRequeteServeur(s);
        else if (Suivant)
            Suivant->TraiterFinRequete(s);
        else
            IEcouteurExtremite::TraiterFinRequete(s);
    }
    void SurDebutRequete(TKxServeurDonnees& s, int32_t n) override {
        if (DebutRequete)
            DebutRequete(s, n);
        else if (Suivant)
            Suivant->SurDebutRequete(s, n);
        else
            IEcouteurExtremite::SurDebutRequete(s, n);
    }
    void SurFinRequete(TKxServeurDonnees& s, int32_t n) override {
        if (FinRequete)
            FinRequete(s, n);
        else if (Suivant)
            Suivant->SurFinRequete(s, n);
        else
            IEcouteurExtremite::SurFinRequete(s, n);
    }
    // h belongs to the caller and is read-only here, unlike the h of RemplirHostClient, which is
    // there to be filled.
    void SurReceptionHostClient(TKxServeurDonnees& s, int32_t n, const TypeEnvoiHostClient& h) override {
        if (ReceptionHostClient)
            ReceptionHostClient(s, n, h);
        else if (Suivant)
            Suivant->SurReceptionHostClient(s, n, h);
        else
            IEcouteurExtremite::SurReceptionHostClient(s, n, h);
    }
};

}  // namespace orv::test
