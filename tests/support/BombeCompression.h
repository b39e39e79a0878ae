// A compression bomb: zeros deflated piece by piece, so that neither a test nor a benchmark
// ever holds what the bytes inflate to.
#pragma once

#include <zlib.h>

#include <QByteArray>
#include <algorithm>
#include <cstdint>

namespace orv::test {

// The deflated stream of ATaille zero bytes (run-length, fastest level); empty when zlib
// cannot start.
inline QByteArray DeflaterZerosBombe(int64_t ATaille) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
    static const char zeros[1 << 16] = {};
    QByteArray corps;
    char sortie[1 << 16];
    int64_t donne = 0;
    int r = Z_OK;
    do {
        if (z.avail_in == 0 && donne < ATaille) {
            const int64_t n = std::min<int64_t>(sizeof zeros, ATaille - donne);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros));
            z.avail_in = uInt(n);
            donne += n;
        }
        z.next_out = reinterpret_cast<Bytef*>(sortie);
        z.avail_out = sizeof sortie;
        r = deflate(&z, donne < ATaille || z.avail_in > 0 ? Z_NO_FLUSH : Z_FINISH);
        corps.append(sortie, int(sizeof sortie - z.avail_out));
    } while (r != Z_STREAM_END && r != Z_STREAM_ERROR);
    deflateEnd(&z);
    return r == Z_STREAM_END ? corps : QByteArray();
}

}  // namespace orv::test
