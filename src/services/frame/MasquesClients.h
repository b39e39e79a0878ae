// The kinds of client a service's proxy is offered to, given when the service registers in
// its base's registry (registry/ProxiesServicesLocauxOV.h), and the kinds of client of this
// program.
#pragma once

#include <cstdint>

namespace orv {

// Client-kind masks given at registration. The mask only decides to which kinds of
// client the list offers a proxy; it never restricts an invocation by GUID.
inline constexpr uint32_t cMasqueServicesPlanning = 4;       // planning and parameter services
inline constexpr uint32_t cMasqueTousClients = 0xFFFFFFFFu;  // common services published to all
inline constexpr uint32_t cMasqueServeurSeul = 0x80000000u;  // only by GUID: management, external files
// The kinds that appear in this program: the server as a client of the users base, and
// a server interlocutor asking a peer for everything but the server-only proxies.
inline constexpr uint32_t cTypeClientBaseUtilisateurs = 16;
inline constexpr uint32_t cTypeClientInterlocuteurServeur = 0x7FFFFFFFu;

}  // namespace orv
