// The placed entries of a sorted index: article numbers in index order, each with the
// sort prefix of its key when the key has one, held in blocks of at most kTailleBloc
// entries so that placing or removing an entry shifts one block, not the whole index.
// A head per block (its first entry) and the rank it starts at let a search run over
// the blocks first. Like the other transactional collections, each open level journals
// what undoes its changes, and emptying the list inside a level keeps the whole content
// once instead of journaling every removal.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/Assertions.h"

namespace orv {

template <bool AvecPrefixes>
class TEntreesIndex {
public:
    // Entries with prefixes take three times the room and are searched on the prefixes,
    // so their blocks are smaller; numbers alone are searched through the records, and
    // fewer, larger blocks keep those searches to about as many steps as one array.
    static constexpr int32_t kTailleBloc = AvecPrefixes ? 256 : 2048;

    struct Bloc {
        std::vector<uint32_t> Numeros;
        std::vector<uint64_t> Prefixes;  // empty without prefixes
        int32_t Taille() const { return int32_t(Numeros.size()); }
    };
    // The first entry of a block.
    struct Tete {
        uint64_t Prefixe;
        uint32_t Numero;
    };

    TEntreesIndex() = default;
    TEntreesIndex(const TEntreesIndex&) = delete;
    TEntreesIndex& operator=(const TEntreesIndex&) = delete;

    int32_t Count() const { return FContenu.Nombre; }
    bool EnTransaction() const { return !FNiveaux.empty(); }

    // Blocks, for searches.
    int32_t NombreBlocs() const { return int32_t(FContenu.Blocs.size()); }
    const Bloc& GetBloc(int32_t b) const { return FContenu.Blocs[size_t(b)]; }
    const Tete* Tetes() const { return FContenu.Tetes.data(); }
    int32_t Debut(int32_t b) const { return FContenu.Debuts[size_t(b)]; }
    // The block holding rank i (0 <= i < Count).
    int32_t BlocDe(int32_t i) const {
        const auto& d = FContenu.Debuts;
        int32_t b = FDernierBloc;
        if (b < int32_t(d.size()) && d[size_t(b)] <= i &&
            i - d[size_t(b)] < FContenu.Blocs[size_t(b)].Taille())
            return b;
        b = int32_t(std::upper_bound(d.begin(), d.end(), i) - d.begin()) - 1;
        FDernierBloc = b;
        return b;
    }

    // Requires: 0 <= i < Count.
    uint32_t operator[](int32_t i) const {
        ORV_REQUIRE(0 <= i && i < FContenu.Nombre);
        const int32_t b = BlocDe(i);
        return FContenu.Blocs[size_t(b)].Numeros[size_t(i - FContenu.Debuts[size_t(b)])];
    }
    uint64_t Prefixe(int32_t i) const {
        if constexpr (!AvecPrefixes) {
            return 0;
        } else {
            const int32_t b = BlocDe(i);
            return FContenu.Blocs[size_t(b)].Prefixes[size_t(i - FContenu.Debuts[size_t(b)])];
        }
    }
    // The numbers of ranks [debut, fin) appended to `numeros`.
    void Copier(int32_t debut, int32_t fin, std::vector<uint32_t>& numeros) const {
        ORV_REQUIRE(0 <= debut && debut <= fin && fin <= FContenu.Nombre);
        if (debut == fin) return;
        numeros.reserve(numeros.size() + size_t(fin - debut));
        for (int32_t b = BlocDe(debut); debut < fin; ++b) {
            const Bloc& bloc = FContenu.Blocs[size_t(b)];
            const int32_t d = FContenu.Debuts[size_t(b)];
            const int32_t de = debut - d, a = std::min(fin - d, bloc.Taille());
            numeros.insert(numeros.end(), bloc.Numeros.begin() + de, bloc.Numeros.begin() + a);
            debut = d + a;
        }
    }
    std::vector<uint32_t> Items() const {
        std::vector<uint32_t> r;
        Copier(0, Count(), r);
        return r;
    }
    // Every entry in order, as numbers and prefixes (these left empty without prefixes).
    void Exporter(std::vector<uint32_t>& numeros, std::vector<uint64_t>& prefixes) const {
        numeros.clear();
        prefixes.clear();
        numeros.reserve(size_t(Count()));
        if constexpr (AvecPrefixes) prefixes.reserve(size_t(Count()));
        for (const Bloc& b : FContenu.Blocs) {
            numeros.insert(numeros.end(), b.Numeros.begin(), b.Numeros.end());
            if constexpr (AvecPrefixes) prefixes.insert(prefixes.end(), b.Prefixes.begin(), b.Prefixes.end());
        }
    }

    // Requires: 0 <= i <= Count.
    void Insert(int32_t i, uint32_t numero, uint64_t prefixe) {
        Inserer(i, numero, prefixe);
        Enregistrer({TypeOp::Insere, i, numero, prefixe});
    }
    // Requires: 0 <= i < Count.
    uint32_t Delete(int32_t i) {
        const uint64_t prefixe = Prefixe(i);
        const uint32_t numero = Supprimer(i);
        Enregistrer({TypeOp::Supprime, i, numero, prefixe});
        return numero;
    }
    // Moves the entry at `de` to rank `vers` of the list without it.
    void MovePos(int32_t de, int32_t vers) {
        const uint64_t prefixe = Prefixe(de);
        const uint32_t numero = Delete(de);
        Insert(vers, numero, prefixe);
    }
    // Inside a level the first clear keeps the content as the level's full backup.
    void Clear() {
        if (!FNiveaux.empty() && FNiveaux.back().Sauvegarde < 0) {
            FNiveaux.back().Sauvegarde = int32_t(FOps.size());
            FOps.push_back({TypeOp::Restaure, int32_t(FSauvegardes.size()), 0, 0});
            FSauvegardes.push_back(std::make_unique<Contenu>(std::move(FContenu)));
        }
        FContenu = Contenu();
        FDernierBloc = 0;
    }
    // Replaces the content by these entries in order (prefixes ignored without them).
    void Assign(const uint32_t* numeros, const uint64_t* prefixes, int32_t nombre) {
        Clear();
        // Blocks three quarters full, so that the next insertions rarely split one.
        constexpr int32_t plein = kTailleBloc * 3 / 4;
        for (int32_t i = 0; i < nombre; i += plein) {
            const int32_t n = std::min(plein, nombre - i);
            Bloc b;
            b.Numeros.reserve(size_t(kTailleBloc));
            b.Numeros.assign(numeros + i, numeros + i + n);
            if constexpr (AvecPrefixes) {
                b.Prefixes.reserve(size_t(kTailleBloc));
                b.Prefixes.assign(prefixes + i, prefixes + i + n);
            }
            FContenu.Tetes.push_back({AvecPrefixes ? prefixes[i] : 0, numeros[i]});
            FContenu.Debuts.push_back(i);
            FContenu.Blocs.push_back(std::move(b));
        }
        FContenu.Nombre = nombre;
        // Inside a level the clear above saved everything; outside there is nothing to journal.
    }

    void InitTrans() { FNiveaux.push_back({FOps.size(), FSauvegardes.size(), -1}); }
    // Requires (Commit, Rollback): a level opened by InitTrans.
    void Commit() {
        ORV_REQUIRE(!FNiveaux.empty());
        const Niveau n = FNiveaux.back();
        FNiveaux.pop_back();
        if (FNiveaux.empty()) {
            FOps.clear();
            LibererJournal();
            FSauvegardes.clear();
            return;
        }
        // The level's undo steps now belong to the enclosing one. Its full backup, if any,
        // becomes the enclosing level's unless that one has an older one; either way the
        // steps after the backup that stays are dropped: the list changed since without
        // journaling, and the backup restores a state from before them.
        Niveau& englobant = FNiveaux.back();
        if (n.Sauvegarde < 0) return;
        if (englobant.Sauvegarde < 0) englobant.Sauvegarde = n.Sauvegarde;
        const Op& sauvegarde = FOps[size_t(englobant.Sauvegarde)];
        FSauvegardes.resize(size_t(sauvegarde.Position) + 1);
        FOps.resize(size_t(englobant.Sauvegarde) + 1);
    }
    void Rollback() {
        ORV_REQUIRE(!FNiveaux.empty());
        const Niveau n = FNiveaux.back();
        FNiveaux.pop_back();  // undo steps are not journaled
        size_t i = FOps.size();
        // Steps after the full backup are covered by it.
        if (n.Sauvegarde >= 0) i = size_t(n.Sauvegarde) + 1;
        while (i > n.DebutOps) {
            const Op& op = FOps[--i];
            switch (op.Genre) {
                case TypeOp::Insere:
                    Supprimer(op.Position);
                    break;
                case TypeOp::Supprime:
                    Inserer(op.Position, op.Numero, op.Prefixe);
                    break;
                case TypeOp::Restaure:
                    FContenu = std::move(*FSauvegardes[size_t(op.Position)]);
                    FDernierBloc = 0;
                    break;
            }
        }
        FOps.resize(n.DebutOps);
        FSauvegardes.resize(n.DebutSauvegardes);
        if (FNiveaux.empty()) LibererJournal();
    }

private:
    struct Contenu {
        std::vector<Bloc> Blocs;
        std::vector<Tete> Tetes;      // per block
        std::vector<int32_t> Debuts;  // per block: the rank of its first entry
        int32_t Nombre = 0;
    };
    enum class TypeOp : uint8_t { Insere, Supprime, Restaure };
    struct Op {
        TypeOp Genre;
        int32_t Position;  // Restaure: the backup's place in FSauvegardes
        uint32_t Numero;
        uint64_t Prefixe;
    };
    struct Niveau {
        size_t DebutOps;
        size_t DebutSauvegardes;
        int32_t Sauvegarde;  // the place of the level's full backup in FOps, or -1
    };

    // Once the last level closes, a large journal goes back to the heap; a small one is
    // kept, so that short transactions do not allocate it anew each time.
    void LibererJournal() {
        if (FOps.capacity() > 256) FOps = std::vector<Op>();
    }
    void Enregistrer(const Op& op) {
        if (!FNiveaux.empty() && FNiveaux.back().Sauvegarde < 0) FOps.push_back(op);
    }
    void DecalerDebuts(int32_t depuis, int32_t delta) {
        auto& d = FContenu.Debuts;
        for (size_t k = size_t(depuis); k < d.size(); ++k) d[k] += delta;
    }
    void MajTete(int32_t b) {
        const Bloc& bloc = FContenu.Blocs[size_t(b)];
        FContenu.Tetes[size_t(b)] = {AvecPrefixes ? bloc.Prefixes.front() : 0, bloc.Numeros.front()};
    }

    void Inserer(int32_t i, uint32_t numero, uint64_t prefixe) {
        Contenu& c = FContenu;
        ORV_REQUIRE(0 <= i && i <= c.Nombre);
        if (c.Blocs.empty()) {
            c.Blocs.emplace_back();
            c.Tetes.push_back({});
            c.Debuts.push_back(0);
        }
        // The block holding rank i, or the last one for an entry at the end.
        int32_t b = i == c.Nombre ? int32_t(c.Blocs.size()) - 1 : BlocDe(i);
        if (c.Blocs[size_t(b)].Taille() == kTailleBloc) {
            // Split the full block in two halves.
            Bloc& plein = c.Blocs[size_t(b)];
            constexpr int32_t moitie = kTailleBloc / 2;
            Bloc haut;
            haut.Numeros.reserve(size_t(kTailleBloc));
            haut.Numeros.assign(plein.Numeros.begin() + moitie, plein.Numeros.end());
            plein.Numeros.resize(size_t(moitie));
            if constexpr (AvecPrefixes) {
                haut.Prefixes.reserve(size_t(kTailleBloc));
                haut.Prefixes.assign(plein.Prefixes.begin() + moitie, plein.Prefixes.end());
                plein.Prefixes.resize(size_t(moitie));
            }
            const int32_t debutHaut = c.Debuts[size_t(b)] + moitie;
            c.Blocs.insert(c.Blocs.begin() + b + 1, std::move(haut));
            c.Tetes.insert(c.Tetes.begin() + b + 1, Tete{});
            c.Debuts.insert(c.Debuts.begin() + b + 1, debutHaut);
            MajTete(b + 1);
            if (i >= debutHaut) ++b;
        }
        Bloc& bloc = c.Blocs[size_t(b)];
        const size_t j = size_t(i - c.Debuts[size_t(b)]);
        if (bloc.Numeros.capacity() == 0) bloc.Numeros.reserve(8);
        bloc.Numeros.insert(bloc.Numeros.begin() + ptrdiff_t(j), numero);
        if constexpr (AvecPrefixes) bloc.Prefixes.insert(bloc.Prefixes.begin() + ptrdiff_t(j), prefixe);
        if (j == 0) MajTete(b);
        DecalerDebuts(b + 1, 1);
        ++c.Nombre;
        FDernierBloc = b;
    }
    uint32_t Supprimer(int32_t i) {
        Contenu& c = FContenu;
        ORV_REQUIRE(0 <= i && i < c.Nombre);
        const int32_t b = BlocDe(i);
        Bloc& bloc = c.Blocs[size_t(b)];
        const size_t j = size_t(i - c.Debuts[size_t(b)]);
        const uint32_t numero = bloc.Numeros[j];
        bloc.Numeros.erase(bloc.Numeros.begin() + ptrdiff_t(j));
        if constexpr (AvecPrefixes) bloc.Prefixes.erase(bloc.Prefixes.begin() + ptrdiff_t(j));
        DecalerDebuts(b + 1, -1);
        --c.Nombre;
        if (bloc.Numeros.empty()) {
            c.Blocs.erase(c.Blocs.begin() + b);
            c.Tetes.erase(c.Tetes.begin() + b);
            c.Debuts.erase(c.Debuts.begin() + b);
            FDernierBloc = 0;
        } else {
            if (j == 0) MajTete(b);
            // A block gone small joins its successor when both fit in half a block.
            if (bloc.Taille() < kTailleBloc / 8 && b + 1 < int32_t(c.Blocs.size()) &&
                bloc.Taille() + c.Blocs[size_t(b) + 1].Taille() <= kTailleBloc / 2)
                Joindre(b);
        }
        return numero;
    }
    // Appends block b + 1 to block b.
    void Joindre(int32_t b) {
        Contenu& c = FContenu;
        Bloc& bloc = c.Blocs[size_t(b)];
        Bloc& suivant = c.Blocs[size_t(b) + 1];
        bloc.Numeros.insert(bloc.Numeros.end(), suivant.Numeros.begin(), suivant.Numeros.end());
        if constexpr (AvecPrefixes)
            bloc.Prefixes.insert(bloc.Prefixes.end(), suivant.Prefixes.begin(), suivant.Prefixes.end());
        c.Blocs.erase(c.Blocs.begin() + b + 1);
        c.Tetes.erase(c.Tetes.begin() + b + 1);
        c.Debuts.erase(c.Debuts.begin() + b + 1);
        FDernierBloc = 0;
    }

    Contenu FContenu;
    mutable int32_t FDernierBloc = 0;  // hint: the block of the last rank asked for
    std::vector<Op> FOps;              // undo steps of the open levels, oldest first
    std::vector<Niveau> FNiveaux;
    std::vector<std::unique_ptr<Contenu>> FSauvegardes;
};

}  // namespace orv
