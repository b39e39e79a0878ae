#include "load/LectureParLots.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>

#include "foundation/runtime/FilsDeFond.h"
#include "foundation/types/BinaryFormatter.h"
#include "load/ChargementIndexes.h"
#include "xi/Hook.h"

namespace orv {

namespace {

uint32_t MarqueurDepuisLE(const uint8_t* AOctets) {
    return uint32_t(AOctets[0]) | uint32_t(AOctets[1]) << 8 | uint32_t(AOctets[2]) << 16 |
           uint32_t(AOctets[3]) << 24;
}

// What a batch's thread found for one article.
enum : uint8_t {
    cArticleLotVide,             // its record not built: not reached, or its read raised
    cArticleLotNonEcrit,         // written as refused ("AnEc"); its record not built
    cArticleLotConverti,         // converted, with the conversion's error if any
    cArticleLotConversionLevee,  // the conversion raised; the error holds its message
};

// Hands out the batches of a read on several threads in file order, to whoever asks
// first, as the walk finds where they end.
class TRepartitionLots {
public:
    explicit TRepartitionLots(size_t ALots) : FLus(ALots, 0) {}
    // The walk found where the first ALots batches end.
    void Connus(size_t ALots) {
        {
            std::lock_guard verrou(FVerrou);
            FConnus = ALots;
        }
        FSignal.notify_all();
    }
    // A helper's next batch, once the walk passed it; false once none is left or the
    // read stopped.
    bool Prendre(size_t& ALot) {
        std::unique_lock verrou(FVerrou);
        FSignal.wait(verrou, [&] { return FArret || FProchain >= FLus.size() || FProchain < FConnus; });
        if (FArret || FProchain >= FLus.size()) return false;
        ALot = FProchain++;
        return true;
    }
    // The reading thread, once the walk is done, needs batch ALot: true once it is read;
    // false with AAutre, a batch it reads itself meanwhile (ALot when nobody took it yet).
    bool AttendreOuPrendre(size_t ALot, size_t& AAutre) {
        std::unique_lock verrou(FVerrou);
        FSignal.wait(verrou, [&] { return FLus[ALot] || FProchain < FLus.size(); });
        if (FLus[ALot]) return true;
        AAutre = FProchain++;
        return false;
    }
    void Lu(size_t ALot) {
        {
            std::lock_guard verrou(FVerrou);
            FLus[ALot] = 1;
        }
        FSignal.notify_all();
    }
    void Arreter() {
        {
            std::lock_guard verrou(FVerrou);
            FArret = true;
        }
        FSignal.notify_all();
    }

private:
    std::mutex FVerrou;
    std::condition_variable FSignal;
    std::vector<uint8_t> FLus;  // by batch
    size_t FConnus = 0;         // batches whose end the walk found
    size_t FProchain = 0;       // the first batch nobody took
    bool FArret = false;
};

}  // namespace

bool LireMarqueurArticle(IFormatter* AFormatter, uint32_t& AMarqueur) {
    uint8_t octets[4];
    try {
        if (const char* o = AFormatter->LireEnPlaceDirect(4)) {
            AMarqueur = MarqueurDepuisLE(reinterpret_cast<const uint8_t*>(o));
            return true;
        }
        if (AFormatter->ReadBuffer(octets, sizeof octets) != int32_t(sizeof octets)) return false;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The contract answers false when no marker can be read here.
        return false;
    }
    AMarqueur = MarqueurDepuisLE(octets);
    return true;
}

TLectureArticlesEnParallele TLectureArticlesEnParallele::ParDefaut() {
    return {20000, 1024, std::clamp(TParallelismeChargement::ParDefaut().Fils - 1, 0, 3)};
}

bool LireArticlesParLots(ILectureArticlesParLots& ASource, TChargeurTable& AChargeur,
                         std::vector<std::unique_ptr<TLotArticlesNet>>& ALots, uint32_t ANombreArticles,
                         bool ACanary, const TLectureArticlesEnParallele& AReglage, IFormatter* AFormatter,
                         TMemoryStream& AMemoire, Ref<IResultat>& AErreurs) {
    TXi* table = AChargeur.Table();
    TStream* flux = AFormatter->GetStream();
    const uint32_t taille = uint32_t(AReglage.TailleLot);
    const size_t nombreLots = (size_t(ANombreArticles) + taille - 1) / taille;
    const auto nombreDuLot = [&](size_t j) {
        return uint32_t(std::min<uint64_t>(taille, ANombreArticles - j * taille));
    };
    // Where each batch starts, then where the last ends.
    std::vector<int64_t> debuts(nombreLots + 1);
    // Each article's record, set aside at once; nil once inserted or given back.
    std::vector<TArticleXi_*> articles;
    AChargeur.ReserverArticles(ANombreArticles, articles);
    // What the batches' threads found, by article.
    std::vector<uint8_t> etats(ANombreArticles, cArticleLotVide);
    std::vector<Ref<IResultat>> erreurs(ANombreArticles);
    // By batch: a read or conversion raised, or the batch did not end where the walk
    // said; the reading thread then reads it again one by one, which meets the same failure.
    std::vector<uint8_t> echecs(nombreLots, 0);

    const TEncoding* encodage = AFormatter->GetEncoding();
    const bool leverSurErreur = AFormatter->GetRaiseOnError();
    const char* octets = AMemoire.Memory();
    // Batch j read and converted into its articles, by whichever thread took it.
    const auto lireLot = [&](size_t j, TLotArticlesNet& ALecteur) {
        try {
            // The view ends with the batch: the walk found every byte of it there.
            TMemoryStream vue(octets, debuts[j + 1]);
            vue.SetPosition(debuts[j]);
            Possede<TBinaryFormatter> formatter =
                CreerPossede<TBinaryFormatter>(encodage, leverSurErreur, &vue, false);
            for (size_t k = j * taille; k < j * taille + nombreDuLot(j); ++k) {
                uint32_t marqueur = MarqueurArticleEcrit;
                if (ACanary && !LireMarqueurArticle(formatter.get(), marqueur)) ErreurLecture();
                if (marqueur == MarqueurArticleNonEcrit) {
                    etats[k] = cArticleLotNonEcrit;
                    continue;
                }
                if (marqueur != MarqueurArticleEcrit) ErreurLecture();
                ALecteur.Lire(formatter.get());
                AChargeur.ConstruireArticleReserve(articles[k]);
                etats[k] = cArticleLotConverti;
                try {
                    ALecteur.Convertir(table->ContenuArticle(articles[k]), erreurs[k]);
                } catch (const EExceptionDeserialisationArticle& e) {
                    // The record's conversion error is reported with the record, as in the serial read.
                    etats[k] = cArticleLotConversionLevee;
                    erreurs[k] = NouveauResultat<TErreur>(e.Message());
                }
            }
            echecs[j] = vue.Position() != debuts[j + 1];
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // The batch is read again serially, which reports the failure itself.
            echecs[j] = 1;
        }
    };

    TRepartitionLots repartition(nombreLots);
    std::vector<std::unique_ptr<TTacheDeFond>> aides;
    // However the read ends, the helpers stop and are waited for before anything goes
    // further; the articles neither inserted nor given back are given back then.
    const auto terminer = [&] {
        repartition.Arreter();
        aides.clear();
        for (size_t k = 0; k < articles.size(); ++k)
            if (articles[k])
                AChargeur.AbandonnerArticleReserve(
                    std::exchange(articles[k], nullptr),
                    etats[k] == cArticleLotConverti || etats[k] == cArticleLotConversionLevee);
    };
    struct TFinAides {
        const decltype(terminer)& Terminer;
        ~TFinAides() { Terminer(); }
    } fin{terminer};
    for (size_t k = 1; k < ALots.size() && k < nombreLots; ++k) {
        aides.push_back(TTacheDeFond::Lancer([&, lecteur = ALots[k].get()] {
            ASource.SurFilAide([&] {
                size_t j;
                while (repartition.Prendre(j)) {
                    lireLot(j, *lecteur);
                    repartition.Lu(j);
                }
            });
        }));
    }

    // The walk, which passes over the articles to find where each batch starts; the
    // helpers take each batch as soon as its end is found. A walk that fails (damaged or
    // short bytes) splits nothing: the read one by one fails as ever.
    const int64_t debut = AMemoire.Position();
    for (uint32_t i = 0; i < ANombreArticles; ++i) {
        if (i % taille == 0) {
            debuts[i / taille] = AMemoire.Position();
            if (i > 0) repartition.Connus(i / taille);
        }
        uint32_t marqueur = MarqueurArticleEcrit;
        if ((ACanary && (!AMemoire.LireLE(marqueur) ||
                         (marqueur != MarqueurArticleEcrit && marqueur != MarqueurArticleNonEcrit))) ||
            (marqueur == MarqueurArticleEcrit && !ALots[0]->Passer(AMemoire))) {
            terminer();
            AMemoire.SetPosition(debut);
            return false;
        }
    }
    debuts[nombreLots] = AMemoire.Position();
    repartition.Connus(nombreLots);
    AMemoire.SetPosition(debut);

    // In file order: each batch's articles inserted as the read one by one inserts them.
    // The indexes hear of them once all are in, side by side, also when the read raises,
    // before their load ends.
    struct TFinCreationsDifferees {
        TChargeurTable& Chargeur;
        ~TFinCreationsDifferees() { Chargeur.TerminerCreationsDifferees(); }
    } finDifferees{AChargeur};
    AChargeur.DebuterCreationsDifferees();
    for (size_t j = 0; j < nombreLots; ++j) {
        for (size_t autre; !repartition.AttendreOuPrendre(j, autre);) {
            lireLot(autre, *ALots[0]);
            repartition.Lu(autre);
        }
        if (echecs[j]) {
            // From this batch on, one by one: the same articles, and the same failure at
            // the same article.
            terminer();
            AChargeur.TerminerCreationsDifferees();
            flux->SetPosition(debuts[j]);
            for (uint32_t i = uint32_t(j) * taille; i < ANombreArticles; ++i)
                ASource.LireArticle(AFormatter, AErreurs);
            return true;
        }
        for (size_t k = j * taille; k < j * taille + nombreDuLot(j); ++k) {
            TArticleXi_* article = std::exchange(articles[k], nullptr);
            const Ref<IResultat>& erreur = erreurs[k];
            switch (etats[k]) {
                case cArticleLotNonEcrit:
                    AChargeur.AbandonnerArticleReserve(article, false);
                    ASource.SignalerArticleNonEcrit(AErreurs);
                    continue;
                case cArticleLotConversionLevee:
                    AChargeur.AbandonnerArticleReserve(article, true);
                    ASource.SignalerErreurConversion(erreur, AErreurs);
                    continue;
                default:
                    break;
            }
            ASource.InsererArticleConverti(AChargeur, article, erreur, AErreurs);
        }
    }
    flux->SetPosition(debuts[nombreLots]);
    return true;
}

}  // namespace orv
