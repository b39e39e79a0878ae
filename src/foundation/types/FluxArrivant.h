// Bytes arriving in the background: a stream whose content is read from a source by a
// work of the pool, in runs, while it is already being read; a reader waiting for bytes
// whose reading no thread began takes the work back and reads them itself. Size() is the
// announced size from the start, and a read waits for the bytes it takes. It is no memory
// stream: formatters read it through its calls. A reader wanting the memory fast path
// waits for the bytes it needs (Attendre), then reads a plain memory stream over them
// (Vue). It sits here, below the load library that reads it, since the base files'
// readers (the read-stream providers of src/xi) make it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "foundation/types/Formatter.h"

namespace orv {

class TFluxArrivant final : public TStream {
public:
    TFluxArrivant();
    // Stops the background reading and waits for it.
    ~TFluxArrivant() override;
    TFluxArrivant(const TFluxArrivant&) = delete;
    TFluxArrivant& operator=(const TFluxArrivant&) = delete;

    // Receives ATaille bytes of ASource, read from its position by a work of the pool in
    // runs of AMorceau (in a load in series, all of them here at once); ASource must
    // outlive the reading. Requires: nothing received yet.
    void Recevoir(TStream& ASource, int64_t ATaille, int64_t AMorceau);

    int64_t Read(void* tampon, int64_t n) override;
    // A write, or a change of size, waits for every byte first.
    int64_t Write(const void* tampon, int64_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origine) override;
    int64_t Size() override { return FTailleAnnoncee; }
    void SetSize(int64_t taille) override;

    // Waits until the bytes before AFin are there (at most up to the announced size), or
    // until the reading ends short of them: true when they are there. Any thread may.
    bool Attendre(int64_t AFin) const;
    // As Attendre, for at most ADuree: true when the bytes before AFin are there, or no
    // more will come. Any thread may.
    bool AttendrePendant(int64_t AFin, std::chrono::microseconds ADuree) const;
    // The end of the bytes there now, from the start. Any thread may.
    int64_t TailleArrivee() const;
    // A plain memory stream over the bytes there now, which hold at least those before
    // AFin once Attendre(AFin) answered true; position 0. The bytes stay this stream's,
    // which must outlive the view and take no write meanwhile. Any thread may.
    std::unique_ptr<TMemoryStream> Vue() const;
    // Waits for the end of the background reading. False when it
    // ended short of the announced size: a read error, or a source whose size was not
    // the one announced (fewer bytes, or more); the content is then what arrived. True
    // for a stream that never read in the background.
    bool TerminerArrivee();

private:
    struct TArrivee;
    TMemoryStream FContenu;  // the room of every byte announced, from Recevoir on
    const char* FOctets = nullptr;
    int64_t FTaille = 0;          // what has arrived as far as this side knows
    int64_t FTailleAnnoncee = 0;  // the size once all are there
    int64_t FPosition = 0;
    std::unique_ptr<TArrivee> FArrivee;
    bool FIncomplete = false;
};

}  // namespace orv
