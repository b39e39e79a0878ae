// The address and mobile-phone sub-records that the net forms of people (students,
// guardians, teachers and the other resources) share.
#pragma once

#include <QString>
#include <cstdint>

#include "model/reference/Adresse.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetXiOV.h"

namespace orv {

// Place, country and province are held as idents, and 0 stands for none.
struct TypeNetAdresse {
    QString Adresse1;
    QString Adresse2;
    QString Adresse3;
    QString Adresse4;
    QString CodePostal;
    uint32_t IdentLieu = 0;
    uint32_t IdentPays = 0;
    uint32_t IdentProvince = 0;
};
ORV_RECORD_NET(TypeNetAdresse, ORV_CHAMP(Adresse1), ORV_CHAMP(Adresse2), ORV_CHAMP(Adresse3),
               ORV_CHAMP(Adresse4), ORV_CHAMP(CodePostal), ORV_CHAMP(IdentLieu), ORV_CHAMP(IdentPays),
               ORV_CHAMP(IdentProvince));

struct TypeNetAdresseAvant_8_0_5 {
    QString Adresse1;
    QString Adresse2;
    QString Adresse3;
    QString Adresse4;
    QString CodePostal;
    uint32_t IdentLieu = 0;
    uint32_t IdentPays = 0;
};
ORV_RECORD_NET(TypeNetAdresseAvant_8_0_5, ORV_CHAMP(Adresse1), ORV_CHAMP(Adresse2), ORV_CHAMP(Adresse3),
               ORV_CHAMP(Adresse4), ORV_CHAMP(CodePostal), ORV_CHAMP(IdentLieu), ORV_CHAMP(IdentPays));

// Both parts are text, so a leading zero or "+" is kept.
struct TypeNetTelephonePortable {
    QString Indicatif;
    QString Numero;
};
ORV_RECORD_NET(TypeNetTelephonePortable, ORV_CHAMP(Indicatif), ORV_CHAMP(Numero));

class TXiLieu;
class TXiPays;
class TXiProvince;

// An address: its place, country and province may each be none.
template <>
struct TCorrespondance<TypeAdresse, TypeNetAdresse> {
    // The names differ between the two sides, Ville going with IdentLieu for example, so each pair
    // is spelt out. cPeutEtreZero lets an ident be 0: an address without a province gives
    // IdentProvince 0 and is still accepted. Without it, an address with no place, country or
    // province could not be represented.
    static constexpr auto Champs =
        Liste(Copie(&TypeAdresse::Adresse1, &TypeNetAdresse::Adresse1),
              Copie(&TypeAdresse::Adresse2, &TypeNetAdresse::Adresse2),
              Copie(&TypeAdresse::Adresse3, &TypeNetAdresse::Adresse3),
              Copie(&TypeAdresse::Adresse4, &TypeNetAdresse::Adresse4),
              Copie(&TypeAdresse::CodePostal, &TypeNetAdresse::CodePostal),
              Reference<&TypeAdresse::Ville>(&TypeNetAdresse::IdentLieu, cPeutEtreZero),
              Reference<&TypeAdresse::NumeroPays>(&TypeNetAdresse::IdentPays, cPeutEtreZero),
              Reference<&TypeAdresse::NumeroProvince>(&TypeNetAdresse::IdentProvince, cPeutEtreZero));
};

template <>
struct TCorrespondance<TypeTelephonePortable, TypeNetTelephonePortable> {
    // Both strings are plain copies: the "+" of a prefix is not removed here, which is the work of
    // IndicatifSansPlus.
    static constexpr auto Champs =
        Liste(Copie(&TypeTelephonePortable::Indicatif, &TypeNetTelephonePortable::Indicatif),
              Copie(&TypeTelephonePortable::Numero, &TypeNetTelephonePortable::Numero));
};

// The phone prefix without its leading "+".
QString IndicatifSansPlus(const QString& AIndicatif);
// The same, taken out of AIndicatif.
QString IndicatifSansPlus(QString&& AIndicatif);

}  // namespace orv
