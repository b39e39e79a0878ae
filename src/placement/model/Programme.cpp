/*
 * Reads programmes, their ranked contents and their teaching links straight from the base's
 * tables, and sends changes of rank and deletions through the content service. The contents'
 * cursor is the shared state: the functions for the current content depend on where it stands, and
 * the walk over a programme moves it before each callback and restores it at the end. Renumbering
 * after a deletion combines both, as it runs a service call from inside the walk. A missing table
 * or row gives 0, an empty result or a null pointer.
 */
#include "placement/model/Programme.h"

#include <QScopeGuard>
#include <algorithm>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Programmes.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// Number 0, a missing table and a missing row all end in a null pointer, so the callers need a
// single test to answer 0.
const TypeProgrammeContenu* Contenu(TBaseXiOV& ABase, uint32_t AContenu) {
    auto* contenus = ABase.Objet<TXiProgrammeContenu>();
    return contenus && AContenu ? contenus->GetPointeurArticle(AContenu, TModeArticleAbsent::Nul) : nullptr;
}

TGestionCourant_* CurseurContenus(TBaseXiOV& ABase) {
    auto* contenus = ABase.Objet<TXiProgrammeContenu>();
    return contenus ? contenus->GestionCourant() : nullptr;
}

uint32_t ContenuCourant(TBaseXiOV& ABase) {
    const TGestionCourant_* curseur = CurseurContenus(ABase);
    return curseur ? curseur->NumeroArticleCourant() : 0;
}

}  // namespace

// The service call itself returns nothing, so the lambda answers true once it has come back. The
// false passed before the lambda is the answer when the call could not be made or was refused.
bool ModifierNoOrdreContenu(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t AContenu, int32_t ARang,
                            bool AAvecInversion) {
    return AppelerServiceLocal<IServiceProgrammeContenu, TypeRepliAppelLocal::SurRefusOuArticleAbsent>(
        ABase.ProxiesServices(), AAppel, false, [&](IServiceProgrammeContenu& s) {
            s.ModifierNoOrdre(AContenu, ARang, AAvecInversion);
            return true;
        });
}

// Without a current content the service is not called at all, so number 0 never reaches it.
bool ModifierNoOrdreContenuCourant(const TContexteAppel& AAppel, TBaseXiOV& ABase, int32_t ARang,
                                   bool AAvecInversion) {
    const uint32_t contenu = ContenuCourant(ABase);
    return contenu != 0 && ModifierNoOrdreContenu(AAppel, ABase, contenu, ARang, AAvecInversion);
}

bool SupprimerContenus(const TContexteAppel& AAppel, TBaseXiOV& ABase, const TCardinalDynArray& AContenus) {
    if (AContenus.isEmpty()) return true;
    return AppelerServiceLocal<IServiceProgrammeContenu, TypeRepliAppelLocal::SurRefus>(
        ABase.ProxiesServices(), AAppel, false, [&](IServiceProgrammeContenu& s) {
            // One content that cannot be deleted does not stop the others, so an error answer may
            // still go with some deletions done.
            const Ref<IResultat> r =
                s.SupprimerTableau(AContenus, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
            return !r || !r->EstErreur();
        });
}

// If two contents bear the same rank, the first one in the table's order for that programme is
// returned.
uint32_t ContenuDeRang(TBaseXiOV& ABase, uint32_t AProgramme, int32_t ARang) {
    auto* contenus = ABase.Objet<TXiProgrammeContenu>();
    if (!contenus) return 0;
    for (const uint32_t c : contenus->GetContenusDuProgramme(AProgramme))
        if (contenus->GetPointeurArticleExistant(c)->NoOrdre == ARang) return c;
    return 0;
}

void ParcourirContenusDeProgramme(TBaseXiOV& ABase, uint32_t AProgramme, int32_t ARangMax,
                                  const std::function<bool()>& AFonction) {
    auto* contenus = ABase.Objet<TXiProgrammeContenu>();
    TGestionCourant_* curseur = CurseurContenus(ABase);
    if (!contenus || !curseur) return;
    // The numbers are collected before the first callback, because a callback may change ranks
    // through the service. The rank limit is therefore judged on the ranks as they stood at the
    // start: with ARangMax at 3, contents ranked 1 and 2 are visited.
    std::vector<uint32_t> retenus;
    for (const uint32_t c : contenus->GetContenusDuProgramme(AProgramme))
        if (ARangMax == 0 || contenus->GetPointeurArticleExistant(c)->NoOrdre < ARangMax)
            retenus.push_back(c);
    std::sort(retenus.begin(), retenus.end());
    curseur->Sauver();
    // The guard restores the cursor on each way out, including an early stop by the callback or an
    // exception.
    const auto restaurer = qScopeGuard([curseur] { curseur->Restaurer(); });
    // A content the cursor cannot reach is skipped without calling AFonction, and the walk goes
    // on.
    for (const uint32_t c : retenus)
        if (curseur->Acceder(c) && AFonction()) break;
}

void DecalerRangsApresSuppression(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t AProgramme,
                                  int32_t ARang) {
    // The limit 0 visits the whole programme. With ranks 1, 2, 4, 5 and ARang at 3, rank 4 becomes
    // 3 and rank 5 becomes 4. The walk follows content numbers, not ranks, so two contents may
    // share a rank for a moment.
    ParcourirContenusDeProgramme(ABase, AProgramme, 0, [&] {
        const int32_t rang = RangDuContenuCourant(ABase);
        if (rang > ARang) ModifierNoOrdreContenuCourant(AAppel, ABase, rang - 1, false);
        return false;
    });
}

// Gaps are not filled: ranks 1, 2 and 5 give 6.
int32_t ProchainRangContenu(TBaseXiOV& ABase, uint32_t AProgramme) {
    auto* contenus = ABase.Objet<TXiProgrammeContenu>();
    int32_t rang = 0;
    if (contenus)
        for (const uint32_t c : contenus->GetContenusDuProgramme(AProgramme))
            rang = std::max(rang, contenus->GetPointeurArticleExistant(c)->NoOrdre);
    return rang + 1;
}

uint32_t ProgrammeDuContenu(TBaseXiOV& ABase, uint32_t AContenu) {
    const TypeProgrammeContenu* c = Contenu(ABase, AContenu);
    return c ? c->NoProgramme : 0;
}

int32_t RangDuContenu(TBaseXiOV& ABase, uint32_t AContenu) {
    const TypeProgrammeContenu* c = Contenu(ABase, AContenu);
    return c ? c->NoOrdre : 0;
}

int32_t RangDuContenuCourant(TBaseXiOV& ABase) {
    return RangDuContenu(ABase, ContenuCourant(ABase));
}

// A document linked twice to the content appears twice, as nothing here removes duplicates.
std::vector<uint32_t> DocumentsJointsDuContenu(TBaseXiOV& ABase, uint32_t AContenu) {
    std::vector<uint32_t> documents;
    auto* liens = ABase.Objet<TXiRelationDocumentJoint>();
    if (!liens) return documents;
    for (const uint32_t l : liens->GetRelationsDuContenu(AContenu))
        documents.push_back(liens->GetPointeurArticleExistant(l)->NumeroDocumentJoint);
    return documents;
}

uint32_t RessourceDuProgramme(TBaseXiOV& ABase, uint32_t AProgramme) {
    auto* programmes = ABase.Objet<TXiProgramme>();
    const TypeProgramme* p = programmes && AProgramme
                                 ? programmes->GetPointeurArticle(AProgramme, TModeArticleAbsent::Nul)
                                 : nullptr;
    return p ? p->NoRessource : 0;
}

TypeEnsembleCardinal ProgrammesDeRessource(TBaseXiOV& ABase, uint32_t ARessource, bool AProfesseur) {
    TypeEnsembleCardinal programmes;
    auto* liens = ABase.Objet<TXiRelationProgrammeRessource>();
    auto* ressources = ABase.Objet<TXiRessource>();
    const TypeRessource* r = ressources && ARessource
                                 ? ressources->GetPointeurArticle(ARessource, TModeArticleAbsent::Nul)
                                 : nullptr;
    if (!liens || !r || (r->Genre == TypeGenreRessource::Professeur) != AProfesseur) return programmes;
    // The whole link table is scanned; the result is a set, so a programme linked several times to
    // the resource counts once.
    for (const uint32_t l : liens->ListeNumeros())
        if (const auto* lien = liens->GetPointeurArticle(l, TModeArticleAbsent::Nul);
            lien && lien->NumeroRessource == ARessource)
            programmes.Add(lien->NumeroProgramme);
    return programmes;
}

TypeEnsembleCardinal RessourcesDuServiceAssocie(TBaseXiOV& ABase, uint32_t AProgramme, uint32_t AIdentRPR,
                                                uint32_t AMatiere, bool AProfesseurs) {
    TypeEnsembleCardinal resultat;
    auto* liens = ABase.Objet<TXiRelationProgrammeRessource>();
    auto* ressources = ABase.Objet<TXiRessource>();
    if (!liens || !ressources) return resultat;
    for (const uint32_t l : liens->GetRelationsDeIdentRPR(AIdentRPR)) {
        const TypeRelationProgrammeRessource& lien = *liens->GetPointeurArticleExistant(l);
        // The lookup goes by link number alone, so links of another programme or subject under
        // that number must be dropped here.
        if (lien.NumeroProgramme != AProgramme || lien.NumeroMatiere != AMatiere) continue;
        const TypeRessource* r =
            ressources->GetPointeurArticle(lien.NumeroRessource, TModeArticleAbsent::Nul);
        if (r && (r->Genre == TypeGenreRessource::Professeur) == AProfesseurs)
            resultat.Add(lien.NumeroRessource);
    }
    return resultat;
}

uint32_t ServiceAssocieExistant(TBaseXiOV& ABase, uint32_t ARessource,
                                const TypeEnsembleCardinal& AProfesseurs, uint32_t AMatiere,
                                const TypeEnsembleCardinal& AAutres) {
    auto* liens = ABase.Objet<TXiRelationProgrammeRessource>();
    if (!liens) return 0;
    TypeEnsembleCardinal programmes;
    TypeEnsembleCardinal numeros;
    for (const uint32_t l : liens->GetRelationsDeMatiere(AMatiere)) {
        const TypeRelationProgrammeRessource& lien = *liens->GetPointeurArticleExistant(l);
        programmes.Add(lien.NumeroProgramme);
        numeros.Add(lien.IdentRPR);
    }
    // The programmes and link numbers found for the subject are tried in combination. Both
    // resource sets must be equal, not merely included: a service with teachers 4 and 7 does not
    // answer a request for teacher 4 alone.
    for (const uint32_t p : programmes.GetItems())
        for (const uint32_t i : numeros.GetItems())
            if (RessourcesDuServiceAssocie(ABase, p, i, AMatiere, false) == AAutres &&
                RessourcesDuServiceAssocie(ABase, p, i, AMatiere, true) == AProfesseurs &&
                RessourceDuProgramme(ABase, p) == ARessource)
                return i;
    return 0;
}

}  // namespace orv
