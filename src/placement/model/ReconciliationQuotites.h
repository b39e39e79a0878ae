// The agreement, in the apprenticeship-centre mode, between a teacher's annual service and
// its parts, after a base is read: a service below its parts grows to their sum, and a
// service above them puts the rest into T3.
#pragma once

namespace orv {

class TBaseXiOV;

// Nothing unless the base's ACTIVATIONCFA is on. For each teacher, with P = T1 + T2 + T3
// + the flat T2 part of its statute (0 without a statute): QuotiteService := P when P
// exceeds it; QuotiteT3 grows by the difference when P falls short. Rows written with the
// table's checks.
void ReconcilierQuotitesProfesseurs(TBaseXiOV& ABase);

}  // namespace orv
