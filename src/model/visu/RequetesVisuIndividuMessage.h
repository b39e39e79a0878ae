// What message merging asks of every kind of person a letter, an SMS or an e-mail may
// name (teachers, students, guardians, staff, company heads, internship supervisors):
// civility, formatted name and postal address, by the person's number in its own table.
// The person display-text queries implement it; the base owns them, so the interface's
// count is the query object's.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/Interface.h"

namespace orv {

struct IRequetesVisuIndividuMessage : virtual IInterface {
    ORV_INTERFACE_ID("{6C0F3E52-1B8D-4A37-9E24-5D71A8C3B0F9}");
    // Every operation gives the empty text for a number that is not a row.
    virtual QString GetCivilite(uint32_t ANumero) = 0;
    // AFormat: the numbered name formats (0 the name alone ... 20 a student's first
    // first name); empty for a format the person's kind does not have.
    virtual QString GetNomFormate(uint32_t ANumero, int32_t AFormat) = 0;
    virtual QString GetAdresse1(uint32_t ANumero) = 0;
    virtual QString GetAdresse2(uint32_t ANumero) = 0;
    virtual QString GetAdresse3(uint32_t ANumero) = 0;
    virtual QString GetAdresse4(uint32_t ANumero) = 0;
    virtual QString GetCodePostal(uint32_t ANumero) = 0;
    virtual QString GetVille(uint32_t ANumero) = 0;
    virtual QString GetComplementAdresse(uint32_t ANumero) = 0;
    virtual QString GetPays(uint32_t ANumero) = 0;
};

}  // namespace orv
