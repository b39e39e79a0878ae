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

// One resource record field by field, in the order of its form: the current one, or an
// older one told apart by the fields it has.
template <class N>
QByteArray EncoderRessourceAncienne(const N& n) {
    TEcrivainFormesAnciennes e;
    e.Cardinal(n.Ident);
    if constexpr (requires { n.IdentifiantConnexion; }) e.Chaine(n.IdentifiantConnexion);
    e.Chaine(n.Identifiant).Chaine(n.IdentifiantCAS).Chaine(n.Nom).Chaine(n.Code);
    e.Entier(n.TauxOccupation).Entier(int32_t(n.EffectifSaisi));
    if constexpr (requires { n.EffectifCalcule; }) e.Cardinal(n.EffectifCalcule);
    e.Booleen(n.EstPublie).Booleen(n.HorsEnseignement);
    e.Entier(int32_t(n.MaxHeuresJour)).Entier(int32_t(n.MaxHeuresHebdo));
    const auto image = uint64_t(n.DomaineModifie.Image());
    e.Cardinal(uint32_t(image)).Cardinal(uint32_t(image >> 32));
    e.Cardinal(n.IdentProprietaire).Cardinal(n.Genre);
    for (int32_t q : {n.QuotiteService, n.QuotiteT1, n.QuotiteT1MaxHebdo, n.QuotiteT1MaxCycle, n.QuotiteT2,
                      n.QuotiteT3, n.NombreMoisDeTravail, n.QuotiteMensuelle})
        e.Entier(q);
    e.Cardinal(n.ModeCalculHS).Cardinal(n.IdentCivilite).Cardinal(n.IdentStatut);
    e.Chaine(n.MotDePasse).Chaine(n.Prenom).Chaine(n.Email).Chaine(n.NomJF);
    e.Chaine(n.Adresse.Adresse1)
        .Chaine(n.Adresse.Adresse2)
        .Chaine(n.Adresse.Adresse3)
        .Chaine(n.Adresse.Adresse4);
    e.Chaine(n.Adresse.CodePostal).Cardinal(n.Adresse.IdentLieu).Cardinal(n.Adresse.IdentPays);
    if constexpr (requires { n.Adresse.IdentProvince; }) e.Cardinal(n.Adresse.IdentProvince);
    e.Chaine(n.Telephone.Fixe).Chaine(n.Telephone.Portable.Indicatif).Chaine(n.Telephone.Portable.Numero);
    e.Double(n.InfoNaissance.Date);
    e.Cardinal(n.IdentCalendrier).Booleen(n.LiensSelonEleves).Cardinal(n.NombreSalles).Cardinal(n.Protection);
    e.Cardinal(n.IdentSite);
    if constexpr (requires { n.EmailResponsable; }) e.Chaine(n.EmailResponsable);
    e.Entier(n.JoursParAnMaximum).Entier(n.JoursParSemaineMaximum).Entier(n.DemiJoursParSemaineMaximum);
    e.Booleen(n.AvecReceptionSMS);
    if constexpr (requires { n.AvecReceptionEMAIL; }) e.Booleen(n.AvecReceptionEMAIL);
    e.Booleen(n.AccessibleALaReservation);
    if constexpr (requires { n.Couleur; }) e.Cardinal(n.Couleur).Cardinal(n.CoutHoraireDefaut);
    return e.Octets();
}

}  // namespace orv::test
