// Writes parameter-block bytes as an older version wrote them: plain values in order,
// and the older forms through the same layout tables the readers decode (so a fixture
// and a reader cannot disagree on a layout). Header only; whoever includes it links
// orv_netforms.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <algorithm>

#include "foundation/runtime/Empreintes.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresLibelleHeure.h"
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

// The blocks of an old base's parameters that every version synthesised here wrote
// alike, empty or zero.
inline void EcrireFrequenceAncienne(TBinaryFormatter& f) {
    f.WriteBoolean(false);
    f.WriteShortInt(0);
    f.WriteDouble(0);
    f.WriteLongInt(0);
}
// "DP": no half-board, no break.
inline void EcrireDemiPensionAncienne(TBinaryFormatter& f) {
    f.WriteString(u"DP"_qs);
    f.WriteBoolean(false);
    for (int i = 0; i < 4; ++i) f.WriteLongWord(0);  // start, end, length, resource genres
    f.WriteBoolean(false);
    for (int i = 0; i < 3; ++i) f.WriteLongWord(0);
    for (int i = 0; i < TParametresDemiPension::cNombrePauses; ++i) {
        f.WriteBoolean(false);
        f.WriteByte(0);
    }
}
// "LIBH": two empty hour labels per place of the day, in the version's ADisposition.
inline void EcrireLibellesHeureAnciens(TBinaryFormatter& f, int APlacesParJour,
                                       const TDispositionForme& ADisposition) {
    f.WriteString(u"LIBH"_qs);
    const QByteArray libelle = EncoderDisposition(ADisposition, {});
    for (int i = 0; i < 2 * std::min(APlacesParJour, TParametresLibelleHeure::cNombreEntrees); ++i)
        f.WriteBuffer(libelle.constData(), int32_t(libelle.size()));
}
// "SIT": no site, no travel time.
inline void EcrireSitesAnciens(TBinaryFormatter& f) {
    f.WriteString(u"SIT"_qs);
    f.WriteLongWord(0);
    for (int i = 0; i < 3; ++i) {
        f.WriteBoolean(false);
        f.WriteLongInt(0);
    }
    f.WriteLongInt(0);
    f.WriteLongInt(0);
}
// "CFG", then the planned tasks as far as the archives, none planned.
inline void EcrireConfigurationEtTachesAnciennes(TBinaryFormatter& f) {
    const auto chaine = [&](const char16_t* ATexte) { f.WriteString(QString::fromUtf16(ATexte)); };
    const auto canari = [&] { f.WriteLongWord(0xFFEFCDABu); };
    chaine(u"CFG");
    for (int i = 0; i < 4; ++i) f.WriteBoolean(false);
    chaine(u"");
    for (int i = 0; i < 3; ++i) f.WriteBoolean(false);
    for (int i = 0; i < 3; ++i) f.WriteLongWord(0);
    chaine(u"+33");
    f.WriteBoolean(false);
    chaine(u"PT");
    chaine(u"");  // the export to the timetable product
    EcrireFrequenceAncienne(f);
    f.WriteShortInt(0);
    canari();
    f.WriteBoolean(false);  // backups
    f.WriteLongWord(1);
    chaine(u"");
    f.WriteDouble(0);
    canari();
    f.WriteBoolean(false);  // archives
    f.WriteDouble(0);
    f.WriteLongWord(0);
    chaine(u"");
    f.WriteDouble(0);
    f.WriteBoolean(false);
    canari();
}
// "ETAB": no logo, five empty lines.
inline void EcrireEtablissementAncien(TBinaryFormatter& f) {
    f.WriteString(u"ETAB"_qs);
    f.WriteLongWord(0);  // no logo
    f.WriteBoolean(false);
    f.WriteLongWord(0);
    f.WriteLongWord(0);
    for (int i = 0; i < 4; ++i) f.WriteBoolean(false);
    f.WriteLongWord(0);
    for (int i = 0; i < 5; ++i) {
        f.WriteString(QString());
        f.WriteBoolean(false);
        f.WriteString(QString());
        f.WriteWord(0);
        f.WriteWord(0);
        f.WriteLongInt(0);
    }
}
// The parameters' end mark.
inline void EcrireFinParametresAnciens(TBinaryFormatter& f) {
    const QByteArray fin = QByteArray::fromHex("03") + "FIN";
    f.WriteLongWord(uint32_t(fin.size()));
    f.WriteBuffer(fin.constData(), int32_t(fin.size()));
}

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
