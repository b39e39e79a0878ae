// The postal address and the mobile number that the records of people (students,
// guardians, resources, companies, staff) hold inline. The address names its town,
// country and province by article number in the people reference lists.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/types/TypeDesc.h"
#include "xi/ReferencesDeclarees.h"

namespace orv {

class TXiLieu;
class TXiPays;
class TXiProvince;

struct TypeAdresse {
    QString Adresse1;
    QString Adresse2;
    QString Adresse3;
    QString Adresse4;
    QString CodePostal;
    uint32_t Ville = 0;           // places table, 0 for none
    uint32_t NumeroPays = 0;      // countries table, 0 for none
    uint32_t NumeroProvince = 0;  // provinces table, 0 for none
};
ORV_RECORD(TypeAdresse, ORV_CHAMP(Adresse1), ORV_CHAMP(Adresse2), ORV_CHAMP(Adresse3), ORV_CHAMP(Adresse4),
           ORV_CHAMP(CodePostal), ORV_CHAMP(Ville), ORV_CHAMP(NumeroPays), ORV_CHAMP(NumeroProvince));
ORV_REFERENCES(TypeAdresse, ORV_VERS_OU_ZERO(Ville, TXiLieu), ORV_VERS_OU_ZERO(NumeroPays, TXiPays),
               ORV_VERS_OU_ZERO(NumeroProvince, TXiProvince));

struct TypeTelephonePortable {
    QString Indicatif;  // international dialling prefix, "+33"
    QString Numero;
};
ORV_RECORD(TypeTelephonePortable, ORV_CHAMP(Indicatif), ORV_CHAMP(Numero));

}  // namespace orv
