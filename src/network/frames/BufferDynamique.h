// The byte queue of a connection: what was received and not yet decoded, or what the
// socket has not yet taken. Data are kept as the blocks they arrived in and never moved;
// a save point lets the frame decoder read a packet tentatively and put everything back
// when the packet is not complete yet.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <memory>

namespace orv {

// What the buffer asks of a non-blocking socket. The transport's sockets implement it;
// tests give a fake that takes a chosen number of bytes.
class ISocketOctets {
public:
    virtual ~ISocketOctets() = default;
    // Bytes waiting to be read; 0 or less when none (or the socket cannot tell).
    virtual int64_t OctetsEnAttente() = 0;
    // Reads at most ACount bytes; the count read, negative on failure.
    virtual int64_t Recevoir(void* ABuf, int64_t ACount) = 0;
    // Sends at most ACount bytes without blocking; the count taken, 0 or negative when
    // the socket took nothing.
    virtual int64_t Envoyer(const void* ABuf, int64_t ACount) = 0;
};

class TBufferDynamique {
public:
    // The most one write to a socket hands over.
    static constexpr int64_t cTailleMorceauEcriture = 1024;

    // The size argument is not used: blocks are sized by what arrives.
    explicit TBufferDynamique(int32_t ATailleBuffer = 0);
    TBufferDynamique(const TBufferDynamique&) = delete;
    TBufferDynamique& operator=(const TBufferDynamique&) = delete;

    // Appends a copy of ACount bytes as one new block (nothing for 0). Always true.
    bool Put(const void* ABuf, int64_t ACount);
    // Copies ACount bytes out and moves the read position past them, across blocks; a
    // block read to its end stays allocated until ReInitSauvegarde or Clear. False, and
    // nothing moved, when fewer than ACount bytes are buffered.
    bool Get(void* ABuf, int64_t ACount);

    // Bytes not yet read.
    int64_t GetSize() const { return FTaille; }
    // What the buffer would still accept: fixed, below 128 MiB.
    static constexpr int64_t GetFreeSize() { return 0x7FFFFFE; }
    bool EstVide() const { return FTaille == 0; }

    // Save point := read position. Restaurer goes back to it and clears it (nothing when
    // none is set).
    void Sauver();
    void Restaurer();
    bool SauvegardeActive() const { return FSauveSrc >= 0; }
    // Frees the blocks read to their end and clears the save point; an empty buffer is
    // reset.
    void ReInitSauvegarde();
    // Frees everything.
    void Clear();

    // Reads what the socket has waiting into one new block. False when nothing waits;
    // a failed read leaves the buffer as it was (and answers true).
    bool LireSocket(ISocketOctets& ASocket);
    // Hands the buffered bytes to the socket in pieces of at most 1024 bytes, until it
    // takes less than a whole piece; what it did not take stays queued. Always true.
    bool EcrireSocket(ISocketOctets& ASocket);

    // The chain and the positions agree (for tests).
    bool Check() const;

    // Blocks held, read or not (for tests).
    int32_t NombreBlocs() const { return int32_t(FBlocs.size()); }

private:
    struct TBloc {
        std::unique_ptr<char[]> Octets;
        int64_t Taille = 0;  // in bytes
    };

    void AjouterBloc(std::unique_ptr<char[]> AOctets, int64_t ATaille);

    std::deque<TBloc> FBlocs;  // the front block is where freeing starts
    size_t FPremier = 0;       // index of the block being read
    int64_t FSrc = 0;          // read position inside it
    int64_t FTaille = 0;       // bytes from the read position on
    size_t FSauvePremier = 0;  // save point: block index
    int64_t FSauveSrc = -1;    // save point: position, -1 when no save point is set
    int64_t FSauveTaille = 0;  // save point: size then
};

}  // namespace orv
