/*
 * Collects an internship's periods by reading its date rows one by one, clearing the caller's list
 * first and passing over numbers without a row.
 */
#include "model/queries/RequetesStage.h"

namespace orv {

void TRequetesStage::GetPeriodesDuStage(uint32_t AStage, TIntervalDatetimeDynArray& APeriodes) {
    APeriodes.clear();
    const std::vector<uint32_t> dates = FDates->GetDatesDuStage(AStage);
    APeriodes.reserve(qsizetype(dates.size()));
    for (const uint32_t n : dates)
        if (const TypeDatesDeStage* d = FDates->GetPointeurArticle(n, TModeArticleAbsent::Nul))
            APeriodes.append({d->DateDebut, d->DateFin});
}

}  // namespace orv
