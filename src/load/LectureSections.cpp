#include "load/LectureSections.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "foundation/runtime/AccesLecture.h"
#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/FilsDeFond.h"
#include "foundation/types/FluxArrivant.h"
#include "load/ChargementIndexes.h"
#include "load/DeclarationLecture.h"

namespace orv {

namespace {

// While the bytes arrive, the walk over the heads waits for them this long at a time, and
// gives each read that ended meanwhile its next step between the waits.
constexpr std::chrono::microseconds cAttenteOctetsSections{100};
// Room enough for a section's head (its marker, name and size).
constexpr int64_t cOctetsTeteSection = 4096;

std::atomic<int64_t> s_SectionsLuesEnParallele = 0;

// A section as the walk found it.
struct TSectionTrouvee {
    TCustomNetDonnee* Donnee = nullptr;  // nil: unknown
    int64_t Debut = 0;
    int64_t Fin = 0;
};

}  // namespace

int64_t NombreSectionsLuesEnParallele() {
    return s_SectionsLuesEnParallele.load();
}

void LireSectionsEnParallele(IFormatSectionsParallele& AFormat, TStream& AFlux) {
    // The bytes: all there in memory, or still arriving.
    TMemoryStream* memoire = AFlux.Memoire();
    const TFluxArrivant* arrivant = dynamic_cast<const TFluxArrivant*>(&AFlux);
    // The sections walked so far, each once its bytes are all there, and what they touch.
    // Every container a reading thread reaches into keeps its elements in place as it grows.
    std::deque<TSectionTrouvee> sections;
    std::vector<TConsultationsSection> consultations;
    // A section begins once every section before it that it conflicts with is done,
    // ApresLecture included.
    std::vector<int32_t> attendues;
    std::vector<std::vector<size_t>> suivantes;
    std::deque<TSectionLue> lues;
    std::mutex verrou;
    std::condition_variable signal;
    std::deque<size_t> finies;  // sections whose read ended, under verrou
    int32_t enCours = 0;        // reads handed to the threads and not ended, under verrou
    size_t suivante = 0;        // the first section not handed on
    // The works of the pool read their sections under this load's serial switch.
    const bool enSerie = ChargementEnSerie();
    // Ends before what its works use.
    TLecteursSections lecteurs(std::clamp(TParallelismeChargement::ParDefaut().Fils, 2, 4));
    // The large tables' helpers and the sorts of their indexes run on kept threads, made
    // now, before those tables' blocks are being made ready (PreparerFils).
    TTacheDeFond::PreparerFils(size_t(2 * TParallelismeChargement::ParDefaut().Fils));

    const auto commencer = [&](size_t i) {
        const TSectionTrouvee& section = sections[i];
        TSectionLue& l = lues[i];
        if (!section.Donnee) {
            std::lock_guard v(verrou);
            finies.push_back(i);
            return;
        }
        AFormat.PreparerLecture(section.Donnee, consultations[i].Consultes);
        // The walk waited for the section's bytes: it is read over a plain view of them.
        l.Vue =
            arrivant ? arrivant->Vue() : std::make_unique<TMemoryStream>(memoire->Memory(), memoire->Size());
        l.Vue->SetPosition(section.Debut);
        l.Brut = CreerPossede<TBinaryFormatter>(TEncoding::UTF8(), true, l.Vue.get(), false);
        l.Lecteur = AFormat.CreerLecteur(l.Brut.get());
        // A copy: the walk's containers grow while the read runs.
        const auto lire = [&l, donnee = section.Donnee, declares = consultations[i]] {
            try {
                // Reaching beyond what it declared is signalled at once (in test builds); one
                // that does not tell is read alone.
                std::optional<TPorteeAccesDeclares> portee;
                if (declares.Connues) portee.emplace(declares.Contenu, declares.Consultes);
                TAccesLectureDonnee::LireSansTerminer(donnee, l.Lecteur.get(), l.Collecte);
            } catch (...) {
                l.Echec = std::current_exception();
            }
            l.PositionFin = l.Vue->Position();
        };
        // A datum that does not tell what it touches is read alone: here, with no thread
        // to wake and none to wait for.
        if (!consultations[i].Connues) {
            lire();
            std::lock_guard v(verrou);
            finies.push_back(i);
            return;
        }
        {
            std::lock_guard v(verrou);
            ++enCours;
        }
        lecteurs.Confier([lire, &verrou, &signal, &finies, &enCours, i, enSerie](bool AAutreFil) {
            if (AAutreFil) {
                TPorteeChargement portee(enSerie);
                lire();
                ++s_SectionsLuesEnParallele;
            } else {
                lire();
            }
            {
                std::lock_guard v(verrou);
                --enCours;
                finies.push_back(i);
            }
            signal.notify_all();
        });
    };
    const auto ajouter = [&](const TSectionTrouvee& ASection) {
        const size_t j = sections.size();
        sections.push_back(ASection);
        lues.emplace_back();
        TConsultationsSection& c = consultations.emplace_back();
        if (TCustomNetDonnee* d = ASection.Donnee)
            AFormat.Consultations(d, c);
        else
            c.Connues = true;
        attendues.push_back(0);
        suivantes.emplace_back();
        for (size_t i = 0; i < j; ++i)
            if (!lues[i].Terminee && consultations[i].EnConflit(c)) {
                ++attendues[j];
                suivantes[i].push_back(j);
            }
        if (attendues[j] == 0) commencer(j);
    };
    // Until AFin holds (under verrou): the reads not begun meanwhile are read here, the
    // others awaited.
    const auto attendreQue = [&](const auto& AFin) {
        for (;;) {
            {
                std::unique_lock v(verrou);
                if (AFin()) return;
            }
            if (lecteurs.ReprendreUne()) continue;
            std::unique_lock v(verrou);
            // Nothing is left to take back: what AFin awaits is under way.
            signal.wait(v, AFin);
            return;
        }
    };
    // Each read that ends gets its ApresLecture here at once, so that what waits for it
    // may begin: a section read beside others changes nothing but its own content then,
    // and an undeclared one is alone. Results, counts and exceptions go out in file order.
    const auto terminer = [&](size_t i) {
        TSectionLue& l = lues[i];
        if (sections[i].Donnee && !l.Echec) {
            // A step reaching beyond what the read declared runs alone. No read begins
            // meanwhile: only this thread begins them. Any other keeps to the declaration
            // (checked in test builds), since reads beside it go on.
            const bool horsContenu =
                consultations[i].Connues && TAccesLectureDonnee::ApresLectureHorsContenu(sections[i].Donnee);
            if (horsContenu) attendreQue([&] { return enCours == 0; });
            try {
                std::optional<TPorteeAccesDeclares> portee;
                if (consultations[i].Connues && !horsContenu)
                    portee.emplace(consultations[i].Contenu, consultations[i].Consultes);
                TAccesLectureDonnee::TerminerLecture(sections[i].Donnee, l.Collecte);
            } catch (...) {
                l.Echec = std::current_exception();
            }
        }
        l.Terminee = true;
        for (size_t j : suivantes[i])
            if (--attendues[j] == 0) commencer(j);
        for (; suivante < sections.size() && lues[suivante].Terminee; ++suivante) {
            TSectionLue& t = lues[suivante];
            AFormat.Livrer(suivante, t);
            t = TSectionLue();
            t.Terminee = true;
        }
    };
    // The next read that ended, if any (AAttendre: waiting for one).
    const auto prendreFinie = [&](bool AAttendre) -> std::optional<size_t> {
        if (AAttendre) attendreQue([&] { return !finies.empty(); });
        std::unique_lock v(verrou);
        if (finies.empty()) return std::nullopt;
        const size_t i = finies.front();
        finies.pop_front();
        return i;
    };
    // The bytes before AFin, awaited a little at a time, so that a read ending meanwhile
    // gets its next step soon, however slowly the bytes come.
    const auto attendre = [&](int64_t AFin) {
        if (arrivant)
            while (!arrivant->AttendrePendant(AFin, cAttenteOctetsSections))
                while (const std::optional<size_t> i = prendreFinie(false)) terminer(*i);
    };
    try {
        // Heads are walked as the bytes arrive, each section handed out as soon as its
        // bytes are there, while the rest of the file comes.
        for (;;) {
            attendre(std::min(AFlux.Position() + cOctetsTeteSection, AFlux.Size()));
            TSectionTrouvee section;
            if (!AFormat.ReconnaitreSection(section.Donnee, section.Debut, section.Fin)) break;
            attendre(section.Fin);
            ajouter(section);
            AFlux.SetPosition(section.Fin);
        }
        while (suivante < sections.size()) terminer(*prendreFinie(true));
    } catch (...) {
        lecteurs.Terminer();
        throw;
    }
}

}  // namespace orv
