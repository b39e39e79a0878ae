/*
 * Holds two process-wide pointers and returns the first whose TCP channel is up when asked,
 * primary before secondary; the choice is made afresh at each call and may be null.
 */
#include "network/ends/ClientBaseUtilisateur.h"

#include "network/ends/KxClientServeur.h"

namespace orv {

namespace {

TKxClient* g_primaire = nullptr;
TKxClient* g_secondaire = nullptr;

}  // namespace

void ClientBaseUtilisateur::SetClientPrimaire(TKxClient* AClient) {
    g_primaire = AClient;
}

void ClientBaseUtilisateur::SetClientSecondaire(TKxClient* AClient) {
    g_secondaire = AClient;
}

TKxClient* ClientBaseUtilisateur::GetClient() {
    for (TKxClient* c : {g_primaire, g_secondaire})
        if (c && c->TcpActif()) return c;
    return nullptr;
}

}  // namespace orv
