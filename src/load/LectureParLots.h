// The articles of a large table read in batches on several threads: a walk over the
// stream finds where each batch starts, helpers read and convert the batches into
// articles the table set aside, and the reading thread inserts them in file order, the
// indexes hearing of them all at once at the end. The net table lends its steps
// (ILectureArticlesParLots); the bytes are those of a memory stream already there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/types/Formatter.h"
#include "foundation/types/Resultat.h"
#include "load/ChargeurTable.h"

namespace orv {

// The article markers of the stream: the little-endian bytes "ArTi" and "AnEc".
inline constexpr uint32_t MarqueurArticleEcrit = 0x69547241;
inline constexpr uint32_t MarqueurArticleNonEcrit = 0x63456E41;

// An article's marker, read where it lies when the formatter can: false on a short read.
bool LireMarqueurArticle(IFormatter* AFormatter, uint32_t& AMarqueur);

// The net records of a large table read on several threads, for one thread at a time:
// each thread takes a batch of articles, reads their net records from a stream of its
// own and converts them into records the table set aside (TChargeurTable::ReserverArticles); the
// reading thread then inserts them in file order. Touches nothing of its form but what
// stays as it is during a read.
class TLotArticlesNet {
public:
    virtual ~TLotArticlesNet() = default;
    // AFlux passed over one net record without reading it (TPlanLectureDirecte::Passer).
    virtual bool Passer(TMemoryStream& AFlux) const = 0;
    // The net record at AFormatter's position read, as LireArticleFlux reads it; raises
    // what the read raises.
    virtual void Lire(IFormatter* AFormatter) = 0;
    // The record read last converted into ARecord, a fresh record, every field set, as
    // NetVersArticle converts it.
    virtual void Convertir(void* ARecord, Ref<IResultat>& AErreur) = 0;
};

// When a table's articles are read on several threads: from MinArticles articles, in
// batches of TailleLot, by the reading thread and up to Aides helpers.
struct TLectureArticlesEnParallele {
    uint32_t MinArticles;
    int32_t TailleLot;
    int32_t Aides;
    // Below some 20000 articles the threads cost about what they spare.
    static TLectureArticlesEnParallele ParDefaut();
};

// What a net table lends to the read of its articles in batches.
class ILectureArticlesParLots {
public:
    virtual ~ILectureArticlesParLots() = default;
    // A helper's whole work, run on its thread within what the form's reads need there.
    virtual void SurFilAide(const std::function<void()>& ATravail) { ATravail(); }
    // One article read at AFormatter's position and inserted, as the read one by one does.
    virtual void LireArticle(IFormatter* AFormatter, Ref<IResultat>& AErreurs) = 0;
    // An article written as refused ("AnEc"), reported.
    virtual void SignalerArticleNonEcrit(Ref<IResultat>& AErreurs) = 0;
    // A conversion that raised, reported with its message.
    virtual void SignalerErreurConversion(const Ref<IResultat>& AErreur, Ref<IResultat>& AErreurs) = 0;
    // AArticle, built and converted (AErreurConversion: what the conversion reported),
    // checked and inserted through AChargeur, or given back to it; its errors added to
    // AErreurs.
    virtual void InsererArticleConverti(TChargeurTable& AChargeur, TArticleXi_* AArticle,
                                        const Ref<IResultat>& AErreurConversion,
                                        Ref<IResultat>& AErreurs) = 0;
};

// The ANombreArticles articles at AFormatter's position, a binary formatter reading in
// place over AMemoire, read in batches by the reading thread (ALots[0]) and a helper for
// each other net record reader of ALots. ACanary: each article behind its marker. False,
// nothing read and the stream where it was, when the walk over the articles fails
// (damaged or short bytes); true once read, the stream past the last article, the
// batches from one that failed on read one by one.
bool LireArticlesParLots(ILectureArticlesParLots& ASource, TChargeurTable& AChargeur,
                         std::vector<std::unique_ptr<TLotArticlesNet>>& ALots, uint32_t ANombreArticles,
                         bool ACanary, const TLectureArticlesEnParallele& AReglage, IFormatter* AFormatter,
                         TMemoryStream& AMemoire, Ref<IResultat>& AErreurs);

}  // namespace orv
