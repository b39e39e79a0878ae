/*
 * Keeps a queue of bytes as a chain of owned blocks: appending adds a block at the back, while
 * reading advances a block index and an offset without freeing anything. Because read blocks stay
 * in place, a save point is just a copy of the two positions and the size, and going back to it
 * costs nothing. Memory is released only when the save point is dropped or everything is cleared.
 * Writing to a socket uses this same mechanism to take back what the socket refused.
 */
#include "network/frames/BufferDynamique.h"

#include <algorithm>
#include <cstring>

namespace orv {

TBufferDynamique::TBufferDynamique(int32_t ATailleBuffer) {
    (void)ATailleBuffer;
}

void TBufferDynamique::AjouterBloc(std::unique_ptr<char[]> AOctets, int64_t ATaille) {
    FBlocs.push_back(TBloc{std::move(AOctets), ATaille});
    FTaille += ATaille;
}

bool TBufferDynamique::Put(const void* ABuf, int64_t ACount) {
    if (ACount <= 0) return true;
    auto octets = std::make_unique_for_overwrite<char[]>(size_t(ACount));
    std::memcpy(octets.get(), ABuf, size_t(ACount));
    AjouterBloc(std::move(octets), ACount);
    return true;
}

bool TBufferDynamique::Get(void* ABuf, int64_t ACount) {
    // Checking against the total first means the loop below cannot run past the last block, and a
    // refused read changes nothing.
    if (ACount < 0 || ACount > FTaille) return false;
    char* destination = static_cast<char*>(ABuf);
    int64_t reste = ACount;
    while (reste > 0) {
        const TBloc& bloc = FBlocs[FPremier];
        const int64_t disponible = bloc.Taille - FSrc;
        // The block was read to its end by an earlier pass; it is stepped over, not freed, since a
        // save point may still lie in it.
        if (disponible == 0) {
            ++FPremier;
            FSrc = 0;
            continue;
        }
        const int64_t n = std::min(disponible, reste);
        std::memcpy(destination, bloc.Octets.get() + FSrc, size_t(n));
        destination += n;
        FSrc += n;
        reste -= n;
    }
    FTaille -= ACount;
    return true;
}

void TBufferDynamique::Sauver() {
    FSauvePremier = FPremier;
    FSauveSrc = FSrc;
    FSauveTaille = FTaille;
}

void TBufferDynamique::Restaurer() {
    // The size goes back to its saved value too, so no bytes may be appended between Sauver and
    // Restaurer.
    if (FSauveSrc < 0) return;
    FPremier = FSauvePremier;
    FSrc = FSauveSrc;
    FTaille = FSauveTaille;
    FSauveSrc = -1;
}

void TBufferDynamique::ReInitSauvegarde() {
    FSauveSrc = -1;
    if (FTaille == 0) {
        Clear();
        return;
    }
    // The current block may be read to its end with more behind it.
    while (FPremier < FBlocs.size() && FSrc == FBlocs[FPremier].Taille) {
        ++FPremier;
        FSrc = 0;
    }
    // Block indexes shift with the erase, so FPremier restarts at 0; FSrc stays valid because the
    // block being read is kept.
    FBlocs.erase(FBlocs.begin(), FBlocs.begin() + std::ptrdiff_t(FPremier));
    FPremier = 0;
    FSauvePremier = 0;
}

void TBufferDynamique::Clear() {
    FBlocs.clear();
    FPremier = 0;
    FSrc = 0;
    FTaille = 0;
    FSauvePremier = 0;
    FSauveSrc = -1;
    FSauveTaille = 0;
}

bool TBufferDynamique::LireSocket(ISocketOctets& ASocket) {
    const int64_t attente = ASocket.OctetsEnAttente();
    if (attente <= 0) return false;
    auto octets = std::make_unique_for_overwrite<char[]>(size_t(attente));
    const int64_t lus = ASocket.Recevoir(octets.get(), attente);
    if (lus <= 0) return true;
    // A short read is copied into a block of its exact size, so the queue does not hold the unused
    // rest.
    if (lus < attente) {
        auto ajuste = std::make_unique_for_overwrite<char[]>(size_t(lus));
        std::memcpy(ajuste.get(), octets.get(), size_t(lus));
        octets = std::move(ajuste);
    }
    AjouterBloc(std::move(octets), std::min(lus, attente));
    return true;
}

bool TBufferDynamique::EcrireSocket(ISocketOctets& ASocket) {
    char morceau[cTailleMorceauEcriture];
    for (;;) {
        const int64_t n = std::min(GetSize(), cTailleMorceauEcriture);
        if (n == 0) break;
        Sauver();
        Get(morceau, n);
        const int64_t pris = std::clamp<int64_t>(ASocket.Envoyer(morceau, n), 0, n);
        // With 1500 bytes queued, the first piece of 1024 goes whole; if the socket takes 200 of
        // the next 476, the piece is put back, 200 are read again and 276 stay queued.
        if (pris < n) {
            Restaurer();
            if (pris > 0) {
                Sauver();
                Get(morceau, pris);
            }
        }
        ReInitSauvegarde();
        if (pris < n) break;
    }
    return true;
}

bool TBufferDynamique::Check() const {
    if (FBlocs.empty()) return FTaille == 0 && FPremier == 0 && FSrc == 0;
    if (FPremier >= FBlocs.size() || FSrc < 0 || FSrc > FBlocs[FPremier].Taille) return false;
    // Starting at minus the read offset discounts the part of the current block already consumed.
    int64_t taille = -FSrc;
    for (size_t i = FPremier; i < FBlocs.size(); ++i) taille += FBlocs[i].Taille;
    if (taille != FTaille) return false;
    if (FSauveSrc >= 0) {
        if (FSauvePremier > FPremier || FSauveSrc > FBlocs[FSauvePremier].Taille) return false;
        if (FSauvePremier == FPremier && FSauveSrc > FSrc) return false;
    }
    return true;
}

}  // namespace orv
