// The sections of a base read side by side: a few threads read the sections whose data
// tell what their read touches, each over its own view of the bytes and begun once the
// sections it conflicts with are done, while every datum's last step and everything the
// caller sees stay on the calling thread, in file order. The format of the sections
// stays with its owner, which lends its steps (IFormatSectionsParallele).
//
// What a section's read touches is declared by its datum (load/DeclarationLecture.h): the
// content it fills, the tables it consults and the parameter blocks it reads. In
// unoptimised builds (the tests') every table and block a read reaches is checked against
// that declaration while it runs beside others, the batches of a large table included
// (foundation/runtime/AccesLecture.h); one it left out is signalled at once. The datum's
// last step stays ApresLecture, run here on the calling thread in file order through the
// two halves of its read; whether that step reaches beyond its content is asked at run
// time, since it depends on the records read, and such a step runs alone.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/runtime/FilsDeFond.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Formatter.h"
#include "foundation/types/NetDonnee.h"
#include "foundation/types/Resultat.h"

namespace orv {

// The reads of sections handed over, first handed first read, by a few works of the pool
// and by the caller: a read not begun is one the caller takes back (ReprendreUne) when it
// waits for one to end, so that no read waits for a thread to come free. Ending drops the
// reads not begun and waits for those begun.
class TLecteursSections {
public:
    // ATache's argument: whether it runs on a thread of the pool.
    using TypeTache = std::function<void(bool)>;
    explicit TLecteursSections(int32_t AFils) : FMax(std::max(AFils, 1)) {}
    ~TLecteursSections() { Terminer(); }
    TLecteursSections(const TLecteursSections&) = delete;
    TLecteursSections& operator=(const TLecteursSections&) = delete;

    void Confier(TypeTache ATache) {
        std::lock_guard verrou(FVerrou);
        FTaches.push_back(std::move(ATache));
        if (FActifs >= FMax || FArret) return;
        ++FActifs;
        FTravaux.push_back(TTacheDeFond::Lancer([this] { Travailler(); }));
    }
    // The first read not begun, read here: False when there was none.
    bool ReprendreUne() {
        TypeTache tache;
        {
            std::lock_guard verrou(FVerrou);
            if (FTaches.empty()) return false;
            tache = std::move(FTaches.front());
            FTaches.pop_front();
        }
        tache(false);
        return true;
    }
    void Terminer() {
        std::vector<std::unique_ptr<TTacheDeFond>> travaux;
        {
            std::lock_guard verrou(FVerrou);
            FArret = true;
            FTaches.clear();
            travaux.swap(FTravaux);
        }
        travaux.clear();  // each waited for, or taken back
    }

private:
    void Travailler() {
        for (;;) {
            TypeTache tache;
            {
                std::lock_guard verrou(FVerrou);
                if (FTaches.empty() || FArret) {
                    --FActifs;
                    return;
                }
                tache = std::move(FTaches.front());
                FTaches.pop_front();
            }
            tache(true);
        }
    }
    const int32_t FMax;
    std::mutex FVerrou;
    std::deque<TypeTache> FTaches;
    int32_t FActifs = 0;  // works of the pool handed over and not ended, under FVerrou
    bool FArret = false;
    std::vector<std::unique_ptr<TTacheDeFond>> FTravaux;
};

// One section read on a thread of its own: a view of the stream's bytes, a formatter
// of the reading class over it, and what the read left.
struct TSectionLue {
    std::unique_ptr<TMemoryStream> Vue;
    Possede<TBinaryFormatter> Brut;
    Possede<TBinaryFormatter> Lecteur;  // of the reading class
    Ref<IResultat> Collecte;
    std::exception_ptr Echec;  // what the read or its last step raised
    int64_t PositionFin = 0;
    bool Terminee = false;  // ApresLecture done (or skipped after a failed read)
};

// Whether two data's reads must keep their file order: one of them does not tell what
// it touches, or one fills what the other fills or consults. Two may consult one table:
// it is whole and settled before either begins (PreparerConsultationSimultanee), and a
// lookup then only moves its search hints.
struct TConsultationsSection {
    bool Connues = false;
    const void* Contenu = nullptr;  // nil: nothing read (an unknown datum)
    std::vector<const void*> Consultes;

    bool Touche(const void* AContenu) const {
        return AContenu && (AContenu == Contenu ||
                            std::find(Consultes.begin(), Consultes.end(), AContenu) != Consultes.end());
    }
    bool EnConflit(const TConsultationsSection& AAutre) const {
        if (!Connues || !AAutre.Connues) return true;
        return AAutre.Touche(Contenu) || Touche(AAutre.Contenu);
    }
};

// What a base's format lends to the reading of its sections side by side. Sections are
// numbered from 0 in file order, as ReconnaitreSection finds them.
class IFormatSectionsParallele {
public:
    virtual ~IFormatSectionsParallele() = default;
    // The data section whose head is at the stream's position: its datum (nil: unknown),
    // the bounds of its content, the position then at its content. False, the position
    // kept, at anything else or at a damaged head.
    virtual bool ReconnaitreSection(TCustomNetDonnee*& ADonnee, int64_t& ADebut, int64_t& AFin) = 0;
    // What the read of the datum of the section just recognised touches, when it tells.
    virtual void Consultations(TCustomNetDonnee* ADonnee, TConsultationsSection& AConsultations) = 0;
    // On the calling thread, right before the read of a known datum begins: what it
    // consults (AConsultes) made ready for it to look at from another thread.
    virtual void PreparerLecture(TCustomNetDonnee* ADonnee, const std::vector<const void*>& AConsultes) = 0;
    // The reading class's formatter over ABrut, for one section's read.
    virtual Possede<TBinaryFormatter> CreerLecteur(TBinaryFormatter* ABrut) = 0;
    // Section ASection handed on, in file order: its result, its count, its bounds checked.
    virtual void Livrer(size_t ASection, TSectionLue& ALue) = 0;
};

// The sections from AFlux's position on (a memory stream, or bytes still arriving),
// walked as their bytes arrive, each read side by side on a few works of the pool over a
// plain view of the bytes, made once its own are there; the position then at the first
// one left to the caller (a damaged head, one whose bytes ended short, or what follows
// the sections). No work outlives the call.
void LireSectionsEnParallele(IFormatSectionsParallele& AFormat, TStream& AFlux);

// Sections read on another thread since the program started.
int64_t NombreSectionsLuesEnParallele();

}  // namespace orv
