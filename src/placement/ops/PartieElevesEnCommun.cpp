/*
 * Finds pairs of parts that share students without being linked, and keeps them in working tables
 * where a user can untick students or set links. One walk over the pairs serves both uses: the
 * yes/no check stops at the first pair, while TElevesEnCommun::Chercher lets it run to the end and
 * stores each pair with its students. The tables must be filled by Chercher before the cursor
 * methods mean anything, since those read the current pair and student. A registered factory
 * supplies the screen that edits the tables; its counters then become the report text.
 */
#include "placement/ops/PartieElevesEnCommun.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesEleves.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"

namespace orv {

namespace {

// The pairs of parts (classes and TD) that hold a student together, from one pass over
// the memberships: the search compares only those, not every pair of parts of the base.
class TCandidatsElevesEnCommun {
public:
    // Groups the parts by student first, then pairs them within each student's list, so the cost
    // follows the number of parts per student. Dates are not looked at here: a pair is only a
    // candidate, and the walk still asks for the students really in common.
    explicit TCandidatsElevesEnCommun(TBaseXiOV& ABase) {
        auto* membres = ABase.ObjetRequis<TXiRelationRessourceEleve>();
        std::unordered_map<uint32_t, std::vector<uint32_t>> parEleve;
        const TypeRelationRessourceEleve* r = nullptr;
        for (const uint32_t n : membres->ListeNumeros()) {
            if (!membres->TrouverPointeurArticle(n, r)) continue;
            // Memberships of other genres, options for instance, never produce a candidate.
            if (r->GenreRessource != TypeGenreRessource::Classe &&
                r->GenreRessource != TypeGenreRessource::TD)
                continue;
            parEleve[r->NumeroEleve].push_back(r->NumeroRessource);
        }
        for (auto& [eleve, parties] : parEleve) {
            std::sort(parties.begin(), parties.end());
            // A student may have several memberships in one part; without this a part would be
            // paired with itself. Parts 3, 3, 7 become 3, 7 and give the single pair 3-7.
            parties.erase(std::unique(parties.begin(), parties.end()), parties.end());
            for (size_t i = 0; i < parties.size(); ++i)
                for (size_t j = i + 1; j < parties.size(); ++j) FPaires.insert(Cle(parties[i], parties[j]));
        }
    }
    // The order of the arguments does not matter, because Cle sorts them.
    bool Contient(uint32_t A, uint32_t B) const { return FPaires.contains(Cle(A, B)); }
    // Comes out in the hash set's order, which is arbitrary; a caller that needs a stable order
    // must sort.
    std::vector<std::pair<uint32_t, uint32_t>> Paires() const {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        v.reserve(FPaires.size());
        for (const uint64_t c : FPaires) v.emplace_back(uint32_t(c >> 32), uint32_t(c));
        return v;
    }

private:
    // The smaller number goes in the high 32 bits, so (7, 3) and (3, 7) both give 3 << 32 | 7, and
    // Paires gets 3 and 7 back by shifting and truncating.
    static uint64_t Cle(uint32_t A, uint32_t B) {
        if (B < A) std::swap(A, B);
        return uint64_t(A) << 32 | B;
    }
    std::unordered_set<uint64_t> FPaires;
};

// AVisiter(part 1, part 2, class or 0, common students) for each pair without a link
// that shares students over overlapping dates, in the order of the search: the TD of each
// class of ARessources (a class only when it links its parts by students, unless
// ATousLesClasses), then, when the base links across classes, classes then TD against
// those of another class. Stops when AVisiter answers true, and answers that.
template <class F>
bool ParcourirPairesElevesEnCommun(TBaseXiOV& ABase, std::span<const uint32_t> ARessources,
                                   bool ATousLesClasses, F AVisiter) {
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    auto* eleves = ABase.ObjetRequis<TRequetesEleves>();
    auto* liens = ABase.ObjetRequis<TRequetesLiensPartie>();
    const TCandidatsElevesEnCommun candidats(ABase);
    // One set reused for every pair: AVisiter receives it by reference and must copy the students
    // it wants to keep before the next pair is tried.
    TypeEnsembleCardinal communs;
    // Tests from cheapest to dearest: the hash lookup discards most work before the link and the
    // common students are queried. A candidate can still end with no common student, hence the
    // count check before AVisiter is called.
    const auto essayer = [&](uint32_t A, uint32_t B, uint32_t AClasse) {
        if (!candidats.Contient(A, B) || liens->SontLiees(A, B)) return false;
        eleves->ElevesCommuns(A, B, communs);
        return communs.Count() > 0 && AVisiter(A, B, AClasse, communs);
    };
    for (const uint32_t n : ARessources) {
        const TypeRessource* r = ressources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        // Numbers that no longer exist, or that are not classes, are skipped silently, so the
        // caller may pass a mixed list.
        if (!r || r->Genre != TypeGenreRessource::Classe || !(ATousLesClasses || r->LiensSelonEleves))
            continue;
        TypeEnsembleCardinal td;
        ABase.ObjetRequis<TRequetesClasses>()->TDDeClasse(n, td);
        // j starts after i, so each pair of TD is tried once: three TD give 1-2, 1-3 and 2-3.
        for (int32_t i = 0; i < td.Count(); ++i)
            for (int32_t j = i + 1; j < td.Count(); ++j)
                if (essayer(td[i], td[j], n)) return true;
    }
    const auto* configuration = ABase.Objet<TParametresConfiguration>();
    // The part below covers the whole base: ARessources and ATousLesClasses have no effect on it.
    if (!configuration || !configuration->LienSelonAutresClasses()) return false;
    // Across classes: a TD stands for its class, so two of one class are not compared.
    auto* requetes = ABase.ObjetRequis<TRequetesRessources>();
    std::vector<uint32_t> parties;
    ressources->ListerRessourcesDeGenre(TypeGenreRessource::Classe, parties);
    std::vector<uint32_t> td;
    ressources->ListerRessourcesDeGenre(TypeGenreRessource::TD, td);
    parties.insert(parties.end(), td.begin(), td.end());
    // Rank of each part in the search order, all classes before all TD. It restores a fixed order
    // to the unordered candidates.
    std::unordered_map<uint32_t, uint32_t> rang;
    for (size_t i = 0; i < parties.size(); ++i) rang.emplace(parties[i], uint32_t(i));
    std::vector<std::pair<uint32_t, uint32_t>> paires;
    for (auto [a, b] : candidats.Paires()) {
        const auto ra = rang.find(a), rb = rang.find(b);
        if (ra == rang.end() || rb == rang.end()) continue;
        // The part of lower rank comes first in the pair. With classes 10 and 20 then TD 5, the
        // ranks are 0, 1 and 2, so candidate (5, 20) becomes (20, 5).
        if (rb->second < ra->second) std::swap(a, b);
        // Compares the reference resources, which also drops a class paired with one of its own
        // TD.
        if (requetes->RessourceDeReference(a) != requetes->RessourceDeReference(b)) paires.emplace_back(a, b);
    }
    std::sort(paires.begin(), paires.end(), [&](const auto& x, const auto& y) {
        return std::pair(rang[x.first], rang[x.second]) < std::pair(rang[y.first], rang[y.second]);
    });
    // Class 0 marks a pair that belongs to no single class; Chercher files these pairs under a
    // heading row of class 0.
    for (const auto& [a, b] : paires)
        if (essayer(a, b, 0)) return true;
    return false;
}

}  // namespace

// The visitor answers true at once, so the search ends on the first pair found.
bool ExisteElevesEnCommunSansLien(TBaseXiOV& ABase, std::span<const uint32_t> ARessources,
                                  bool ATousLesClasses) {
    return ParcourirPairesElevesEnCommun(
        ABase, ARessources, ATousLesClasses,
        [](uint32_t, uint32_t, uint32_t, const TypeEnsembleCardinal&) { return true; });
}

std::vector<uint32_t> ClassesDeLaBase(TBaseXiOV& ABase) {
    std::vector<uint32_t> classes;
    ABase.ObjetRequis<TXiRessource>()->ListerRessourcesDeGenre(TypeGenreRessource::Classe, classes);
    return classes;
}

// True means that at least one unlinked pair sharing students exists, not that the groups conform.
bool VerifierConformiteGroupesEleves(TBaseXiOV& ABase, std::span<const uint32_t> AClasses) {
    return ExisteElevesEnCommunSansLien(ABase, AClasses);
}

// --- the working tables ---

namespace {

ORV_RESOURCESTRING(SupPartieElevesEnCommun_RS_Entete,
                   u"Pour respecter la cohérence de l'affectation des étudiants dans les TD:");
ORV_RESOURCESTRING(SupPartieElevesEnCommun_RS_Depositionne, u"cours a été dépositionné");
ORV_RESOURCESTRING(SupPartieElevesEnCommun_RS_Depositionnes, u"cours ont été dépositionnés");
ORV_RESOURCESTRING(SupPartieElevesEnCommun_RS_CoursModifie, u"cours a eu son contenu modifié");
ORV_RESOURCESTRING(SupPartieElevesEnCommun_RS_CoursModifies, u"cours ont eu leur contenu modifié");
ORV_RESOURCESTRING(SupPartieElevesEnCommun_RS_GroupeModifie, u"groupe a eu son contenu modifié");
ORV_RESOURCESTRING(SupPartieElevesEnCommun_RS_GroupesModifies, u"groupes ont eu leur contenu modifié");

// Not owned: nothing here deletes it, so whoever registers a factory keeps it alive while it is
// registered. Null means there is no display.
IFabriqueEcranElevesEnCommun* g_fabriqueEcranElevesEnCommun = nullptr;

}  // namespace

// Builds one line per non-zero counter and answers an empty text when all are zero. Counters 1, 0
// and 3 give a singular line for the unplaced course, nothing for modified courses and a plural
// line for the groups.
QString TexteRapportMiseEnConformite(const TypeResultMiseEnConformite& AResultat) {
    QString lignes;
    const auto ligne = [&](uint32_t ANombre, const TResourceString& AUn, const TResourceString& APlusieurs) {
        if (ANombre == 0) return;
        lignes += u"    - "_qs + QString::number(ANombre) + u' ' +
                  LoadResString(ANombre == 1 ? AUn : APlusieurs) + u"\r\n"_qs;
    };
    ligne(AResultat.ANombreCoursDepositionnes, SupPartieElevesEnCommun_RS_Depositionne,
          SupPartieElevesEnCommun_RS_Depositionnes);
    ligne(AResultat.ANombreCoursModifies, SupPartieElevesEnCommun_RS_CoursModifie,
          SupPartieElevesEnCommun_RS_CoursModifies);
    ligne(AResultat.ANombreGroupesModifies, SupPartieElevesEnCommun_RS_GroupeModifie,
          SupPartieElevesEnCommun_RS_GroupesModifies);
    if (lignes.isEmpty()) return {};
    return LoadResString(SupPartieElevesEnCommun_RS_Entete) + u"\r\n\r\n"_qs + lignes;
}

TElevesEnCommun::TElevesEnCommun(TBaseXiOV& ABase) : FBase(ABase) {}

// A heading row: only the class is set, and EstLigneClasse recognises it by its zero partitions
// and parts. Chercher asks for it before every pair, so the same class comes back several times; a
// zero from the insertion leaves the cursor where it was.
uint32_t TElevesEnCommun::AjouterLigneClasse(uint32_t AClasse) {
    TypePartieEleveEnCommun r;
    r.NumeroClasse = AClasse;
    const uint32_t n = FPaires.Inserer(r);
    if (n) FPaire = n;
    return n;
}

// The new row starts at Bonhomme, the state of a pair that shares students and has no link,
// because the search only delivers such pairs.
uint32_t TElevesEnCommun::AjouterLignePaire(uint32_t APartie1, uint32_t APartie2, uint32_t AClasse) {
    auto* partitions = FBase.ObjetRequis<TXiRelationRessourcePartition>();
    TypePartieEleveEnCommun r;
    r.NumeroClasse = AClasse;
    r.NumeroPartition1 = partitions->GetPartitionDeRessource(APartie1);
    r.NumeroPartie1 = APartie1;
    r.NumeroPartition2 = partitions->GetPartitionDeRessource(APartie2);
    r.NumeroPartie2 = APartie2;
    r.EtatDuLien = TypeEtatDuLien::Bonhomme;
    const uint32_t n = FPaires.Inserer(r);
    if (n) FPaire = n;
    return n;
}

// Both the found state and the edited state start at cDansLesDeux. BasculerCocheEleve later
// changes only the edited one on these rows, so the original finding stays readable.
void TElevesEnCommun::AjouterElevesEnCommun(uint32_t APaire, const TypeEnsembleCardinal& AEleves) {
    for (int32_t i = 0; i < AEleves.Count(); ++i) {
        TypeEleveEnCommun e;
        e.NumeroPartieEleve = APaire;
        e.EtatCoches = uint8_t(cDansLesDeux);
        e.NumeroEleve = AEleves[i];
        e.EtatCochesEdites = cDansLesDeux;
        if (const uint32_t n = FEleves.Inserer(e)) FEleve = n;
    }
}

// Refills both tables from scratch, so earlier edits are lost.
bool TElevesEnCommun::Chercher(std::span<const uint32_t> ARessources, bool ATousLesClasses) {
    FPaires.Vider();
    FEleves.Vider();
    FPaire = FEleve = 0;
    ParcourirPairesElevesEnCommun(
        FBase, ARessources, ATousLesClasses,
        [this](uint32_t APartie1, uint32_t APartie2, uint32_t AClasse, const TypeEnsembleCardinal& AEleves) {
            AjouterLigneClasse(AClasse);
            if (const uint32_t paire = AjouterLignePaire(APartie1, APartie2, AClasse))
                AjouterElevesEnCommun(paire, AEleves);
            // Answering false keeps the walk going through all the pairs.
            return false;
        });
    const std::vector<uint32_t> lignes = LignesParties();
    // The insertions moved the cursor; it is put on the second row in key order, or on none when
    // there are fewer than two.
    FPaire = lignes.size() >= 2 ? lignes[1] : 0;
    // One pair already makes two rows, its heading and itself, so fewer than two rows means
    // nothing was found.
    return FPaires.NombreArticles() >= 2;
}

std::vector<uint32_t> TElevesEnCommun::LignesParties() {
    return FPaires.Cle->ListeNumeros();
}

// Never fails: without a current row it answers a shared empty row, so readers need no null test.
const TypePartieEleveEnCommun& TElevesEnCommun::Paire() const {
    static const TypePartieEleveEnCommun vide;
    const TypePartieEleveEnCommun* p = FPaires.GetPointeurArticle(FPaire, TModeArticleAbsent::Nul);
    return p ? *p : vide;
}

bool TElevesEnCommun::EstLigneClasse() const {
    const TypePartieEleveEnCommun& p = Paire();
    return p.NumeroPartition1 == 0 && p.NumeroPartie1 == 0 && p.NumeroPartition2 == 0 && p.NumeroPartie2 == 0;
}

// Works on a copy since Paire gives read-only access. A current row is required; BasculerLien
// checks that before calling.
void TElevesEnCommun::ModifierEtatDuLienCourant(TypeEtatDuLien AEtat) {
    TypePartieEleveEnCommun p = Paire();
    p.EtatDuLien = AEtat;
    FPaires.Modifier(FPaire, p);
}

namespace {

// Answers 0 for partition 0 and for a partition that no longer exists.
TColor CouleurPartitionElevesEnCommun(TBaseXiOV& ABase, uint32_t APartition) {
    const TypePartition* p = APartition ? ABase.ObjetRequis<TXiPartition>()->GetPointeurArticle(
                                              APartition, TModeArticleAbsent::Nul)
                                        : nullptr;
    return p ? p->CouleurParties : 0;
}

}  // namespace

TColor TElevesEnCommun::CouleurPartition1() const {
    return CouleurPartitionElevesEnCommun(FBase, Paire().NumeroPartition1);
}

TColor TElevesEnCommun::CouleurPartition2() const {
    return CouleurPartitionElevesEnCommun(FBase, Paire().NumeroPartition2);
}

bool TElevesEnCommun::ExisteLienABonhomme() {
    for (const uint32_t n : FPaires.ListeNumeros())
        if (FPaires.GetPointeurArticleExistant(n)->EtatDuLien == TypeEtatDuLien::Bonhomme) return true;
    return false;
}

// Only the pair number is filled in the search key, so all the pair's students match, whatever
// their tick state.
std::vector<uint32_t> TElevesEnCommun::ElevesPaire(uint32_t APaire) {
    TypeEleveEnCommun cle;
    cle.NumeroPartieEleve = APaire;
    return FEleves.Cle->ListeNumerosCle(cle, 1);
}

int32_t TElevesEnCommun::NombreElevesPaire() {
    return int32_t(ElevesPaire(FPaire).size());
}

int32_t TElevesEnCommun::NombreElevesDansLesDeuxParties() {
    int32_t n = 0;
    for (const uint32_t e : ElevesPaire(FPaire))
        if (FEleves.GetPointeurArticleExistant(e)->EtatCochesEdites == cDansLesDeux) ++n;
    return n;
}

// Total first, then those still ticked on both sides: five students with one unticked give "5/4".
QString TElevesEnCommun::TexteNombreElevesEnCommun() {
    return QString::number(NombreElevesPaire()) + u'/' + QString::number(NombreElevesDansLesDeuxParties());
}

// A student counts only if found in both parts and still ticked in both; this answer decides
// between the link states with and without Bonhomme.
bool TElevesEnCommun::PaireAElevesEnCommun(uint32_t APaire) {
    for (const uint32_t e : ElevesPaire(APaire)) {
        const TypeEleveEnCommun& r = *FEleves.GetPointeurArticleExistant(e);
        if (r.EtatCoches == cDansLesDeux && r.EtatCochesEdites == cDansLesDeux) return true;
    }
    return false;
}

// AN counts from 0: with three students, 0 to 2 are accepted. Outside that range the student
// cursor does not move.
bool TElevesEnCommun::AccederElevePaire(int32_t AN) {
    const std::vector<uint32_t> eleves = ElevesPaire(FPaire);
    if (AN < 0 || size_t(AN) >= eleves.size()) return false;
    FEleve = eleves[size_t(AN)];
    return true;
}

const TypeEleveEnCommun& TElevesEnCommun::Eleve() const {
    static const TypeEleveEnCommun vide;
    const TypeEleveEnCommun* e = FEleves.GetPointeurArticle(FEleve, TModeArticleAbsent::Nul);
    return e ? *e : vide;
}

// Unticking a student from a part concerns every pair of the same class that contains that part,
// so all matching rows are flipped together and their link states follow. AColonne is 1 or 2, for
// the side of the current pair; other values, or no current student, do nothing.
void TElevesEnCommun::BasculerCocheEleve(int AColonne) {
    // A copy, because the loop rewrites pair rows, possibly this one, while still comparing
    // against it.
    const TypePartieEleveEnCommun p = Paire();
    const uint32_t eleve = Eleve().NumeroEleve;
    if (eleve == 0 || (AColonne != 1 && AColonne != 2)) return;
    const uint32_t partition = AColonne == 1 ? p.NumeroPartition1 : p.NumeroPartition2;
    const uint32_t partie = AColonne == 1 ? p.NumeroPartie1 : p.NumeroPartie2;
    for (const uint32_t n : FEleves.Cle->ListeNumeros()) {
        TypeEleveEnCommun r = *FEleves.GetPointeurArticleExistant(n);
        if (r.NumeroEleve != eleve) continue;
        const TypePartieEleveEnCommun q = *FPaires.GetPointeurArticleExistant(r.NumeroPartieEleve);
        if (q.NumeroClasse != p.NumeroClasse) continue;
        uint32_t bits = 0;
        // The part may sit on the other side in another pair. With column 1 of pair (5, 6), part 5
        // flips side 1 there but side 2 in pair (4, 5).
        if (q.NumeroPartition1 == partition && q.NumeroPartie1 == partie) bits |= cDansPartie1;
        if (q.NumeroPartition2 == partition && q.NumeroPartie2 == partie) bits |= cDansPartie2;
        if (bits == 0) continue;
        const bool edite = r.EtatCoches == cDansLesDeux;
        if (edite)
            r.EtatCochesEdites ^= bits;
        else
            r.EtatCoches = uint8_t(r.EtatCoches ^ bits);
        // The state is part of the key: the row is written back under its new place.
        FEleves.Modifier(n, r);
        if (!edite) continue;
        TypePartieEleveEnCommun etat = q;
        // Must come after the student row is written back, since it rereads the table to see
        // whether anyone is still shared.
        const bool partages = PaireAElevesEnCommun(r.NumeroPartieEleve);
        using E = TypeEtatDuLien;
        // The tests read q, the state before the change, so at most one applies. Unticking the
        // only shared student turns Bonhomme into Rien; ticking again brings Bonhomme back. The
        // presence of a link is never changed here.
        if (!partages && q.EtatDuLien == E::Bonhomme) etat.EtatDuLien = E::Rien;
        if (!partages && q.EtatDuLien == E::Lien) etat.EtatDuLien = E::LienSsBonhomme;
        if (partages && q.EtatDuLien == E::Rien) etat.EtatDuLien = E::Bonhomme;
        if (partages && q.EtatDuLien == E::LienSsBonhomme) etat.EtatDuLien = E::Lien;
        FPaires.Modifier(r.NumeroPartieEleve, etat);
    }
}

// Gives a link to every pair lacking one and keeps whether students are shared: Rien becomes
// LienSsBonhomme, Bonhomme becomes Lien. Heading rows and pairs already linked are left alone.
void TElevesEnCommun::RetablirTousLesLiens() {
    for (const uint32_t n : FPaires.ListeNumeros()) {
        TypePartieEleveEnCommun p = *FPaires.GetPointeurArticleExistant(n);
        if (p.NumeroPartie1 == 0 && p.NumeroPartie2 == 0) continue;
        if (p.EtatDuLien == TypeEtatDuLien::Rien)
            p.EtatDuLien = TypeEtatDuLien::LienSsBonhomme;
        else if (p.EtatDuLien == TypeEtatDuLien::Bonhomme)
            p.EtatDuLien = TypeEtatDuLien::Lien;
        else
            continue;
        FPaires.Modifier(n, p);
    }
}

bool TElevesEnCommun::EntreDeuxClasses() const {
    const TypePartieEleveEnCommun& p = Paire();
    auto* ressources = FBase.ObjetRequis<TXiRessource>();
    const auto classe = [&](uint32_t n) {
        const TypeRessource* r = ressources->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        return r && r->Genre == TypeGenreRessource::Classe;
    };
    return classe(p.NumeroPartie1) && classe(p.NumeroPartie2);
}

// Adds or removes the link of the current pair. False means refused; having no pair, or a heading
// row, is not a refusal and answers true.
bool TElevesEnCommun::BasculerLien() {
    if (FPaire == 0 || EstLigneClasse()) return true;
    using E = TypeEtatDuLien;
    const E etat = EtatDuLienCourant();
    // Between two classes the toggle is allowed only from Bonhomme or Lien, the states with shared
    // students.
    if (EntreDeuxClasses() && (etat == E::Rien || etat == E::LienSsBonhomme)) return false;
    const bool partages = PaireAElevesEnCommun();
    if (etat == E::Rien || etat == E::Bonhomme)
        ModifierEtatDuLienCourant(partages ? E::Lien : E::LienSsBonhomme);
    else
        ModifierEtatDuLienCourant(partages ? E::Bonhomme : E::Rien);
    return true;
}

void DefinirFabriqueEcranElevesEnCommun(IFabriqueEcranElevesEnCommun* AFabrique) {
    g_fabriqueEcranElevesEnCommun = AFabrique;
}

IFabriqueEcranElevesEnCommun* FabriqueEcranElevesEnCommun() {
    return g_fabriqueEcranElevesEnCommun;
}

// Answers whether pairs were found, even when the user cancels; cancelling is told only through
// AActionAnnulee. The tables are local, so the screen must not keep a reference to them after
// Afficher returns. Without a screen this is a plain search.
bool VerifierElevesEnCommun(TBaseXiOV& ABase, std::span<const uint32_t> ARessources, bool ATousLesClasses,
                            TypeResultMiseEnConformite& AResultat, IEcranElevesEnCommun* AEcran) {
    AResultat = TypeResultMiseEnConformite{};
    TElevesEnCommun tables(ABase);
    if (!tables.Chercher(ARessources, ATousLesClasses)) return false;
    if (AEcran && !AEcran->Afficher(tables, AResultat)) AResultat.AActionAnnulee = true;
    return true;
}

bool MettreEnConformiteGroupesEleves(TBaseXiOV& ABase, std::span<const uint32_t> AClasses, bool& AModifie) {
    AModifie = false;
    IFabriqueEcranElevesEnCommun* fabrique = FabriqueEcranElevesEnCommun();
    // Without a person at the display the pairs are a choice no one can make here: they
    // stay as they are for the check to report.
    if (!fabrique) return true;
    const std::unique_ptr<IEcranElevesEnCommun> ecran = fabrique->CreerEcran();
    if (!ecran) return true;
    TypeResultMiseEnConformite resultat;
    // The answer can be ignored: with no pair found, the result stays reset, which gives no
    // modification and no cancellation.
    VerifierElevesEnCommun(ABase, AClasses, true, resultat, ecran.get());
    AModifie = resultat.ANombreCoursDepositionnes != 0 || resultat.ANombreGroupesModifies != 0 ||
               resultat.ANombreCoursModifies != 0;
    if (AModifie) fabrique->AfficherRapport(TexteRapportMiseEnConformite(resultat));
    // AModifie is set independently, so a cancelled action whose counters are not zero is still
    // reported as having modified the base.
    return !resultat.AActionAnnulee;
}

}  // namespace orv
