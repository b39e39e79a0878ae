/*
 * Answers questions about the subject entries and labels of curricula by walking the linked tables
 * at each call. An entry hangs on an element, which is a curriculum or a module according to the
 * genre passed along, so number and genre must travel together. The yes-or-no questions over
 * several curricula try the curricula themselves first and gather their modules only when that
 * fails. The label-use questions turn the text into sorted label numbers, then look for these
 * among the entries.
 */
#include "model/queries/RequetesCursus.h"

#include <algorithm>

#include "platform/Locale.h"

namespace orv {

void TRequetesCursus::GetMatieresCursusDeRessourceCursus(uint32_t ARessourceCursus,
                                                         TypeEnsembleCardinal& AMatieres) {
    AMatieres = TypeEnsembleCardinal();
    const TypeRessourceCursus* rc =
        FRessourcesCursus->GetPointeurArticle(ARessourceCursus, TModeArticleAbsent::Nul);
    if (!rc) return;
    const std::vector<uint32_t> duCursus =
        FMatieresCursus->GetMatieresDeElement(rc->NumeroCursus, TypeGenreApport::ApportCursus);
    AMatieres.AddNotSorted(duCursus);
    for (const uint32_t module : FRelationsCursusModule->GetModulesDuCursus(rc->NumeroCursus))
        AMatieres.AddNotSorted(FMatieresCursus->GetMatieresDeElement(module, TypeGenreApport::ApportModule));
}

uint32_t TRequetesCursus::GetLibelleAuChoixDeElement(uint32_t AElement, TypeGenreApport AGenre,
                                                     const QString& ALibelle) {
    for (const uint32_t n : FMatieresCursus->GetMatieresDeElement(AElement, AGenre)) {
        const TypeMatiereCursus* m = FMatieresCursus->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        // Only optional entries count; an entry or a label whose row is missing is passed over
        // without raising.
        if (!m || m->Nature != TypeNatureApport::NA_AuChoix) continue;
        const TypeLibelleMatiereCursus* l =
            FLibelles->GetPointeurArticle(m->NumeroLibelle, TModeArticleAbsent::Nul);
        if (l && AnsiSameText(l->Libelle, ALibelle)) return m->NumeroLibelle;
    }
    return 0;
}

uint32_t TRequetesCursus::GetElementDuLibelle(uint32_t ALibelle) {
    const std::vector<uint32_t> matieres = FMatieresCursus->GetMatieresDeLibelle(ALibelle);
    if (matieres.empty()) return 0;
    TypeMatiereCursus m;
    // Only the first entry decides, and the number returned may be a curriculum's or a module's,
    // since no genre comes back with it.
    FMatieresCursus->LireArticle(matieres.front(), m);
    return m.NumeroElement;
}

// Curriculum 1 with modules 7 and 8, then curriculum 2 with module 8, give 7, 8, 8; the repeat may
// cost a second walk but cannot change a yes-or-no answer.
std::vector<uint32_t> TRequetesCursus::ModulesDesCursus(const TCardinalDynArray& ACursus) {
    std::vector<uint32_t> modules;
    for (const uint32_t c : ACursus) {
        const std::vector<uint32_t> m = FRelationsCursusModule->GetModulesDuCursus(c);
        modules.insert(modules.end(), m.begin(), m.end());
    }
    return modules;
}

bool TRequetesCursus::MatiereDansCursus(uint32_t AMatiere, const TCardinalDynArray& ACursus) {
    TypeMatiereCursus m;
    const auto dansElement = [&](uint32_t AElement, TypeGenreApport AGenre) {
        for (const uint32_t n : FMatieresCursus->GetMatieresDeElement(AElement, AGenre)) {
            // Unlike the pointer reads in LibelleDansElement, this raises when the entry is not a
            // row.
            FMatieresCursus->LireArticle(n, m);
            if (m.NumeroMatiere == AMatiere) return true;
        }
        return false;
    };
    for (const uint32_t c : ACursus)
        if (dansElement(c, TypeGenreApport::ApportCursus)) return true;
    for (const uint32_t module : ModulesDesCursus(ACursus))
        if (dansElement(module, TypeGenreApport::ApportModule)) return true;
    return false;
}

// ALibelles must be ascending for the binary search; both callers sort it first.
bool TRequetesCursus::LibelleDansElement(uint32_t AElement, TypeGenreApport AGenre,
                                         const std::vector<uint32_t>& ALibelles) {
    for (const uint32_t n : FMatieresCursus->GetMatieresDeElement(AElement, AGenre)) {
        const TypeMatiereCursus* m = FMatieresCursus->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (m && std::binary_search(ALibelles.begin(), ALibelles.end(), m->NumeroLibelle)) return true;
    }
    return false;
}

bool TRequetesCursus::LibelleUtiliseDansCursus(const QString& ALibelle, const TCardinalDynArray& ACursus) {
    // Several label rows may bear the same text, so all their numbers are looked for; when there
    // are none the walk is skipped.
    std::vector<uint32_t> libelles = FLibelles->GetNumerosDeLibelle(ALibelle);
    if (libelles.empty()) return false;
    std::sort(libelles.begin(), libelles.end());
    for (const uint32_t c : ACursus)
        if (LibelleDansElement(c, TypeGenreApport::ApportCursus, libelles)) return true;
    for (const uint32_t module : ModulesDesCursus(ACursus))
        if (LibelleDansElement(module, TypeGenreApport::ApportModule, libelles)) return true;
    return false;
}

bool TRequetesCursus::LibelleUtiliseDansModule(const QString& ALibelle, uint32_t AModule) {
    std::vector<uint32_t> libelles = FLibelles->GetNumerosDeLibelle(ALibelle);
    std::sort(libelles.begin(), libelles.end());
    // The empty test comes first, so an unknown label does not cost a walk of the module's
    // entries.
    return !libelles.empty() && LibelleDansElement(AModule, TypeGenreApport::ApportModule, libelles);
}

}  // namespace orv
