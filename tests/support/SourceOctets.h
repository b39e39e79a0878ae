// A source of bytes for a stream that receives them in the background: it gives its bytes
// as they are asked for, or stops after ACoupure of them, ending short or failing; a pause
// before each read makes them come slowly.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "foundation/types/Formatter.h"

namespace orv::test {

class TSourceOctets : public TStream {
public:
    enum class Fin { Normale, Courte, Erreur };
    explicit TSourceOctets(QByteArray AOctets, Fin AFin = Fin::Normale, int64_t ACoupure = 0,
                           std::chrono::microseconds APause = {})
        : FOctets(std::move(AOctets)), FFin(AFin), FCoupure(ACoupure), FPause(APause) {}
    int64_t Read(void* tampon, int64_t n) override {
        if (FPause.count() > 0) std::this_thread::sleep_for(FPause);
        if (FFin != Fin::Normale && FPosition >= FCoupure) {
            if (FFin == Fin::Erreur) ErreurLecture();
            return 0;
        }
        const int64_t borne =
            FFin == Fin::Normale ? FOctets.size() : std::min<int64_t>(FCoupure, FOctets.size());
        const int64_t lu = std::clamp<int64_t>(borne - FPosition, 0, n);
        std::memcpy(tampon, FOctets.constData() + FPosition, size_t(lu));
        FPosition += lu;
        return lu;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origine) override {
        return FPosition = origine == TSeekOrigin::soCurrent ? FPosition + offset : offset;
    }

private:
    QByteArray FOctets;
    Fin FFin;
    int64_t FCoupure;
    std::chrono::microseconds FPause;
    int64_t FPosition = 0;
};

}  // namespace orv::test
