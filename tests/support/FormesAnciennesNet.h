// Writes parameter-block bytes as an older version wrote them: plain values in order,
// and the older forms through the same layout tables the readers decode (so a fixture
// and a reader cannot disagree on a layout). Header only; whoever includes it links
// orv_netforms.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include "foundation/runtime/Empreintes.h"
#include "foundation/types/BinaryFormatter.h"
#include "netforms/DispositionsAnciennes.h"

namespace orv::test {

class TEcrivainFormesAnciennes {
public:
    TEcrivainFormesAnciennes& Nom(const QString& ANom) { return Chaine(ANom); }
    TEcrivainFormesAnciennes& Booleen(bool v) { return F.WriteBoolean(v), *this; }
    TEcrivainFormesAnciennes& Octet(uint8_t v) { return F.WriteByte(v), *this; }
    TEcrivainFormesAnciennes& OctetSigne(int8_t v) { return F.WriteShortInt(v), *this; }
    TEcrivainFormesAnciennes& Mot(uint16_t v) { return F.WriteWord(v), *this; }
    TEcrivainFormesAnciennes& Entier(int32_t v) { return F.WriteLongInt(v), *this; }
    TEcrivainFormesAnciennes& Cardinal(uint32_t v) { return F.WriteLongWord(v), *this; }
    TEcrivainFormesAnciennes& Double(double v) { return F.WriteDouble(v), *this; }
    TEcrivainFormesAnciennes& Chaine(const QString& v) { return F.WriteString(v), *this; }
    TEcrivainFormesAnciennes& Canari() { return Cardinal(0xFFEFCDABu); }
    // One value of a layout table, the missing ones as zeros.
    TEcrivainFormesAnciennes& Forme(const TDispositionForme& AForme, const QVariantMap& AValeurs) {
        const QByteArray o = EncoderDisposition(AForme, AValeurs);
        F.WriteBuffer(o.constData(), int32_t(o.size()));
        return *this;
    }
    QByteArray Octets() { return F.GetStream()->Memoire()->Donnees(); }

private:
    TBinaryFormatter F{TEncoding::UTF8(), true};
};

// An old encrypted login (36 bytes) as bases before 8.0 hold a user.
inline QByteArray LoginAncienCrypte(const QByteArray& ALogin) {
    QByteArray o(36, '\0');
    CrypterDonneesDansTampon(ALogin.constData(), size_t(ALogin.size()), o.data(), 1, 36);
    return o;
}

}  // namespace orv::test
