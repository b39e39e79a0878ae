// The algorithms of the sorted indexes of a table: the article numbers ordered by a key,
// optionally unique, optionally filtered by a declaration routine. Non-unique entries
// wait in a pending set and are merged, sorted, at the next query, so a burst of
// insertions costs one sort. The key comparison is a template parameter of
// TIndexComparaisonImpl: a key declared in code compiles the algorithms with its
// comparison inline (TComparaisonDirecte, in XiType.h); a key built from field names
// plugs in as a routine with its data (TComparaisonRoutine), its algorithms compiled once
// for all such keys (IndexComparaisonChamps.h). A comparison may also give each key a
// sort prefix (see ComparerPrefixesTri), kept beside its entry: most steps of a search
// then decide on the prefixes alone, without reaching the records.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "platform/Locale.h"
#include "xi/ComparaisonsIndex.h"
#include "xi/EntreesIndex.h"
#include "xi/Hook.h"
#include "xi/HookChargement.h"
#include "xi/IndexComparaison.h"
#include "xi/MergeSort.h"
#include "xi/StockageEntreesIndex.h"
#include "xi/TriEntreesIndex.h"
#include "xi/Xi.h"

namespace orv {

ORV_RESOURCESTRING(XiIndex_RS_ErreurTri, u"Erreur de tri !");
ORV_RESOURCESTRING(XiIndex_RS_ErreurTriModeIndexation, u"Erreur de tri (mode indexation) !");
ORV_RESOURCESTRING(XiIndex_RS_ErreurTriDoublon, u"Erreur de tri (doublon) !");
ORV_RESOURCESTRING(XiIndex_RS_ErreurTriNumeros, u"Erreur de tri (numéros articles sur tri non unique)");

extern template class TEntreesIndex<true>;

// The index algorithms over a comparison Cmp: int32_t(const void* r1, const void* r2,
// int32_t nbChamps), negative when r1's key comes first.
template <class Cmp>
class TIndexComparaisonImpl : public TIndexComparaison_, public THookChargeable {
    ORV_CLASSE(TIndexComparaisonImpl, TIndexComparaison_)
    static constexpr bool kPrefixe = kComparaisonAPrefixe<Cmp>;
    // A comparison chosen at run time (a routine with its data), rather than one the
    // compiler sees (a key declared in code).
    static constexpr bool kRoutine = std::is_base_of_v<TComparaisonRoutine, Cmp>;
    // A key of integer fields, whose records sort by one code (TComparaisonDirecte::Code).
    static constexpr bool kCode = requires { requires Cmp::kCode; };

public:
    TIndexComparaisonImpl(TXi* xi, std::unique_ptr<TObjetIndex> objetPossede, TypeDeclaration declaration,
                          Cmp cmp = Cmp())
        : TIndexComparaison_(xi, std::move(objetPossede), declaration), FCmp(cmp) {
        // A routine may give prefixes to a flat list; a key declared in code keeps them in
        // blocks (kPrefixe) or has none.
        if constexpr (!kPrefixe && kRoutine)
            FListeTriee.AvecPrefixes(FCmp.RoutinePrefixe != nullptr && Unique());
    }

    // Hook side. The creations of a read, each key after the last, take the first branch
    // of AvantCreation and ApresCreation, inlined without the others' stack frame.
    bool AvantCreation(uint32_t n, const void* record) override {
        AppliquerDifferes();
        FAjoutEnFin = false;
        if (FDeclConstante == cDeclCleUnique && SansAttenteAjout() && !FXi->EstEnTransaction()) {
            FDecl = cDeclCleUnique;
            FPrefixeNouveau = Prefixe(record);
            if (ApresDernier(record)) {
                if (FChargement) {
                    // The last creation let through never reached ApresCreation: a later hook refused it.
                    if (FCreationChargee) FChargementIncertain = true;
                    FCreationChargee = false;
                }
                FPlaceNouvelle = FListeTriee.Count();
                if constexpr (!kPrefixe) FPlaceRecente = -1;
                FAjoutEnFin = true;
                return true;
            }
            return AvantCreationCherchee(n, record, true);
        }
        return AvantCreationCherchee(n, record, false);
    }
    void ApresCreation(uint32_t n) override {
        if (SuppressionsNotees()) [[unlikely]]  // a number noted removed may come back
            TIndexComparaisonImpl::AppliquerSuppressionsDifferees();
        // Not asked before (AccepteToutesCreations): FDecl may be another change's.
        if (FAccepteToutesCreations) {
            if (FEnAttente.EssayerAjouterEnFin(n)) return;
        } else if constexpr (!kPrefixe) {
            if (FAjoutEnFin && !VerificationDemandee() &&
                FListeTriee.EssayerAjouterEnFin(FPlaceNouvelle, n, FPrefixeNouveau))
                return;
        }
        ApresCreationGenerale(n);
    }

    // A loading index hears of a read's creations at its end as well: each is placed as
    // it would have been, and one it would have refused, or a raise, leaves the load
    // uncertain, read again with a search at each creation.
    bool AccepteCreationsDifferees() const override { return FChargement; }
    void CreerDifferees(uint32_t premier, uint32_t dernier) override {
        AppliquerDifferes();
        try {
            for (uint32_t n = premier; n <= dernier; ++n) {
                if (!FAccepteToutesCreations && !TIndexComparaisonImpl::AvantCreation(n, Rec(n))) {
                    FChargementIncertain = true;
                    FCreationChargee = false;
                    continue;
                }
                TIndexComparaisonImpl::ApresCreation(n);
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // An index whose load is uncertain is rebuilt before use.
            FChargementIncertain = true;
        }
    }

protected:
    // The other creations. `apresDernierExclu`: the key was found not to come after the
    // last entry, outside transactions, with nothing waiting beside the placed entries;
    // its prefix is then in FPrefixeNouveau already.
    [[gnu::noinline]] bool AvantCreationCherchee(uint32_t n, const void* record, bool apresDernierExclu) {
        FDecl = Decl(record);
        if (FDecl != 1) return true;
        // A transaction, even one whose first change is this creation, journals its
        // entries: the recent run and a load's appended entries wait outside transactions only.
        const bool enTransaction = FXi->EstEnTransaction();
        if (!apresDernierExclu) FPrefixeNouveau = Prefixe(record);
        // Keys created in ascending order (a table read from its file) go at the end, as a
        // search would put them: one comparison with the last entry, and ApresCreation
        // appends. Only where nothing else waits to be placed beside them.
        if (!apresDernierExclu && !enTransaction && !FChargement && SansRecents() && ApresDernier(record)) {
            FPlaceNouvelle = FListeTriee.Count();
            FAjoutEnFin = true;
            return true;
        }
        if (FChargement && !enTransaction) {
            // The last creation let through never reached ApresCreation: a later hook refused it.
            if (FCreationChargee) FChargementIncertain = true;
            FCreationChargee = false;
            // Keys read in ascending order (a base written from its index) go at the end, as
            // a search at each creation puts them, after one comparison with the last.
            if (FCharges.empty()) {
                if (!apresDernierExclu && ApresDernier(record)) {
                    FPlaceNouvelle = FListeTriee.Count();
                    if constexpr (!kPrefixe) FPlaceRecente = -1;
                    FAjoutEnFin = true;
                    return true;
                }
                bool egal;
                FPlaceNouvelle = Chercher(record, FPrefixeNouveau, 1, n, 0, 0, egal);
                if (egal) return false;
                if (FPlaceNouvelle == FListeTriee.Count()) {
                    if constexpr (!kPrefixe) FPlaceRecente = -1;
                    return true;
                }
            }
            FCreationChargee = true;
            // Room for the articles the read announced, bounded by its stream (Reserver).
            if (FCharges.empty() && FCharges.capacity() == 0) FCharges.reserve(FReserveCharges);
            SuivreOrdreCharges(record);
            return true;
        }
        if (FChargement) PlacerCharges();
        bool egal;
        if constexpr (!kPrefixe) {
            FPlaceRecente = -1;
            if (enTransaction) FusionnerRecents();
        }
        FPlaceNouvelle = Chercher(record, FPrefixeNouveau, 1, n, 0, 0, egal);
        if (egal) return false;
        if constexpr (!kPrefixe) {
            // A key that does not come last waits in the recent run, outside transactions.
            if (!enTransaction && (!FRecents.empty() || FPlaceNouvelle < FListeTriee.Count())) {
                FPlaceRecente = ChercherRecents(record, FPlaceNouvelle, egal);
                if (egal) return false;
            }
        }
        return true;
    }
    [[gnu::noinline]] void ApresCreationGenerale(uint32_t n) {
        if (FAccepteToutesCreations) {
            FEnAttente.Ajouter(n);
            return;
        }
        if (FDecl == 1 && FCreationChargee) {
            FCreationChargee = false;
            FCharges.push_back({n, FPrefixeNouveau});
            return;
        }
        if constexpr (!kPrefixe) {
            if (FDecl == 1 && FPlaceRecente >= 0) {
                FRecents.insert(FRecents.begin() + FPlaceRecente,
                                TEntreeRecente{n, FPlaceNouvelle, FPrefixeNouveau});
                FPlaceRecente = -1;
                if (FRecents.size() > LimiteRecents()) FusionnerRecents();
                VerifierSiDemande();
                return;
            }
        }
        if (FDecl == 1) {
            FListeTriee.Insert(FPlaceNouvelle, n, FPrefixeNouveau);
            VerifierSiDemande();
        } else if (FDecl == 2) {
            FEnAttente.Ajouter(n);
        }
    }

public:
    bool AvantModification(uint32_t n, const void* stocke, const void* nouveau) override {
        if (FXi->ModificationsGroupees() && SansFiltre()) {
            // Grouped: the entry stays where it is, the entries re-sorted once, later. What
            // waits beside the placed entries goes in first, while they are in order.
            if (!FAReclasser) FusionnerRecents();
            FRien = FCmp(stocke, nouveau, 0) == 0;
            FModificationNotee = !FRien;
            return true;
        }
        FModificationNotee = false;
        FusionnerRecents();
        FListeSure = false;  // a key that changes meets neighbours it was never compared with
        FDecl = Decl(nouveau);
        const int32_t d0 = Decl(stocke);
        FRien = FDecl == d0 && (d0 == 0 || FCmp(stocke, nouveau, 0) == 0);
        if (FRien) return true;
        LocaliserAncien(n, stocke, d0);
        if (FDecl != 1) return true;
        bool egal;
        FPrefixeNouveau = Prefixe(nouveau);
        FPlaceNouvelle = Chercher(nouveau, FPrefixeNouveau, 1, n, 0, 0, egal);
        return !egal;
    }
    void ApresModification(uint32_t n) override {
        if (FRien) return;
        if (FModificationNotee) {
            FModificationNotee = false;
            FAReclasser = FModifieEnGroupe = true;
            return;
        }
        if (FAncien == aEnAttente) {
            if (FDecl == 2) return;
            FEnAttente.Delete(FPlaceAncienne);
        } else if (FAncien == aPlace) {
            if constexpr (!kPrefixe) {
                // One shift of the entries between, not two of everything after.
                if (FDecl == 1) {
                    int32_t vers = FPlaceNouvelle;
                    if (FPlaceAncienne < vers) --vers;
                    FListeTriee.MovePos(FPlaceAncienne, vers, FPrefixeNouveau);
                    VerifierSiDemande();
                    return;
                }
            }
            FListeTriee.Delete(FPlaceAncienne);
            // The new place was found with the old entry still in.
            if (FDecl == 1 && FPlaceAncienne < FPlaceNouvelle) --FPlaceNouvelle;
        }
        if (FDecl == 1) {
            FListeTriee.Insert(FPlaceNouvelle, n, FPrefixeNouveau);
            VerifierSiDemande();
        } else if (FDecl == 2) {
            FEnAttente.Ajouter(n);
        }
    }
    bool AvantSuppression(uint32_t n, const void* stocke) override {
        if constexpr (!kPrefixe) {
            // Grouped removals are noted, then taken out together: no search, no shift.
            FSuppressionNotee = FXi->SuppressionsGroupees() && FCharges.empty() && FRecents.empty();
            if (FSuppressionNotee) return true;
        }
        FusionnerRecents();
        LocaliserAncien(n, stocke, Decl(stocke));
        return true;
    }
    void ApresSuppression(uint32_t n) override {
        if constexpr (!kPrefixe) {
            if (FSuppressionNotee) {
                FSuppressionNotee = false;
                FSupprimesDifferes.push_back(n);
                return;
            }
        }
        if (FAncien == aEnAttente)
            FEnAttente.Delete(FPlaceAncienne);
        else if (FAncien == aPlace)
            FListeTriee.Delete(FPlaceAncienne);
    }
    void Reserver(uint32_t n) override {
        AppliquerDifferes();
        FReserveCharges = n;
        if constexpr (!kPrefixe) {
            const uint64_t places = uint64_t(FListeTriee.Count()) + n;
            FListeTriee.Reserver(int32_t(std::min<uint64_t>(places, uint64_t(INT32_MAX))));
        }
    }
    void Vider() override {
        FSupprimesDifferes.clear();
        FAReclasser = false;
        FCharges.clear();
        FChargesTriees = true;
        FCreationChargee = false;
        if constexpr (!kPrefixe) FRecents.clear();
        FEnAttente.Clear();
        FListeTriee.Clear();
    }
    std::unique_ptr<TSauvegardeHook> DebuterTransactionHook() override {
        FusionnerRecents();
        FListeTriee.InitTrans();
        FEnAttente.InitTrans();
        return nullptr;
    }
    void ValiderTransactionHook(TSauvegardeHook*) override {
        AppliquerDifferes();
        FListeTriee.Commit();
        FEnAttente.Commit();
    }
    void AnnulerTransactionHook(TSauvegardeHook*) override {
        // Every level change takes the noted removals out and re-sorts first, so those
        // noted and the disorder belong to this level, whose rollback gives back the
        // entries as they were: still in, in the order of the rows it gives back.
        FSupprimesDifferes.clear();
        FAReclasser = false;
        FEnAttente.Rollback();
        FListeTriee.Rollback();
    }

    // Walks and queries; each first places the pending entries.
    void Suivant(int32_t& rang, uint32_t& numero) override {
        FusionnerEnAttente();
        const int32_t r = rang;
        rang = r + 1;
        const int32_t nombre = FListeTriee.Count();
        if (rang > nombre) {
            numero = 0;
        } else if (r >= 1 && FListeTriee[r - 1] == numero) {
            numero = FListeTriee[rang - 1];
        } else {
            // The list changed under the walk: resume after the article's new place.
            int32_t q = RangDeNumero(numero);
            if (q != 0) ++q;
            numero = (q <= rang || q > nombre) ? 0 : FListeTriee[q - 1];
        }
    }
    uint32_t NumeroDeRang(int32_t rang) override {
        FusionnerEnAttente();
        return rang >= 1 && rang <= FListeTriee.Count() ? FListeTriee[rang - 1] : 0;
    }
    // The same for a walk right after a query (Position), the table unchanged since:
    // nothing waits to be placed, so each step is a read.
    uint32_t NumeroDeRangPlace(int32_t rang) const {
        if constexpr (!kPrefixe) ORV_REQUIRE(FRecents.empty());
        ORV_REQUIRE(FEnAttente.Count() == 0 && FCharges.empty());
        return rang >= 1 && rang <= FListeTriee.Count() ? FListeTriee[rang - 1] : 0;
    }
    int32_t RangDeNumero(uint32_t numero) override {
        FusionnerEnAttente();
        const int32_t nombre = FListeTriee.Count();
        const int32_t dernier = FDernierRang;
        if (dernier >= 1 && dernier <= nombre && FListeTriee[dernier - 1] == numero) return dernier;
        if (dernier >= 0 && dernier < nombre && FListeTriee[dernier] == numero)
            return FDernierRang = dernier + 1;
        const TArticleXi_* a = FXi->Article(numero);
        if (!a) return 0;
        const void* r = FXi->ContenuArticle(a);
        const int32_t d = Decl(r);
        if (d == 0) return 0;
        bool egal;
        const int32_t p = Chercher(r, Prefixe(r), d, numero, 0, 0, egal);
        if (p >= nombre || FListeTriee[p] != numero) return 0;
        return FDernierRang = p + 1;
    }
    void ListeNumeros(std::vector<uint32_t>& numeros) override {
        FusionnerEnAttente();
        numeros.clear();
        FListeTriee.Copier(0, FListeTriee.Count(), numeros);
    }
    int32_t Nombre() override {
        FusionnerEnAttente();
        return FListeTriee.Count();
    }
    int32_t ComparerCles(const void* r1, const void* r2, int32_t nbChamps) override {
        return FCmp(r1, r2, nbChamps);
    }
    int32_t Position(const void* cle, int32_t nbChamps, bool& egal) override {
        FusionnerEnAttente();
        int32_t rang = RangPresDuDernier(cle, nbChamps, egal);
        if (rang == 0) rang = Chercher(cle, Prefixe(cle), 0, 0, nbChamps, 0, egal) + 1;
        // The entry found is often the one changed or removed next; a key not found is
        // often created next, and goes there.
        if (egal)
            FDernierRang = rang;
        else
            FPlaceVue = rang - 1;
        return rang;
    }
    int32_t NombreCle(const void* cle, int32_t nbChamps) override {
        int32_t debut, fin;
        return Plage(cle, nbChamps, debut, fin) ? fin - debut : 0;
    }
    void ListeNumerosCle(const void* cle, int32_t nbChamps, std::vector<uint32_t>& numeros) override {
        numeros.clear();
        int32_t debut, fin;
        if (Plage(cle, nbChamps, debut, fin)) FListeTriee.Copier(debut, fin, numeros);
    }
    void ListeArticlesCle(const void* cle, int32_t nbChamps, std::vector<TArticleXi_*>& articles) override {
        articles.clear();
        int32_t debut, fin;
        if (Plage(cle, nbChamps, debut, fin))
            for (int32_t i = debut; i < fin; ++i) articles.push_back(FXi->Article(FListeTriee[i]));
    }
    uint32_t ChercherPremier(const void* cle, int32_t nbChamps) override {
        ORV_OBSERVER_ACCES(FXi);  // a lookup by key, where a read beside others may reach
        FusionnerEnAttente();
        bool egal;
        const int32_t p = Chercher(cle, Prefixe(cle), 0, 0, nbChamps, 0, egal);
        return egal ? FListeTriee[p] : 0;
    }
    bool ChercherPremierCardinal(uint32_t valeur, uint32_t& numero) override {
        if constexpr (kPrefixe) {
            return TIndexComparaison_::ChercherPremierCardinal(valeur, numero);
        } else {
            if (FOffsetCardinal < 0) return false;
            FusionnerEnAttente();
            // References read in a row often name the article found last, or the next
            // one: those two ranks are tried before the bisection.
            const TComparaisonCardinal cmp{FOffsetCardinal, 0};
            const uint32_t* items = FListeTriee.begin();
            const int32_t nombre = FListeTriee.Count();
            const int32_t dernier = FDernierRang;
            for (int32_t r = std::max(dernier, 1); r <= dernier + 1 && r <= nombre; ++r) {
                if (cmp(Rec(items[r - 1]), &valeur, 0) != 0) continue;
                if (r > 1 && cmp(Rec(items[r - 2]), &valeur, 0) == 0) break;  // not the first equal key
                FDernierRang = r;
                numero = items[r - 1];
                return true;
            }
            bool egal;
            const int32_t p = ChercherPlat(cmp, &valeur, 0, 0, 0, 0, 0, egal);
            numero = egal ? FListeTriee[p] : 0;
            return true;
        }
    }
    // Declares the key one Cardinal at `offset` in the record, in ascending order, as the
    // comparison orders it: searches then compare it inline (idents are looked up for
    // every reference read). Requires: a comparison without prefixes.
    void DeclarerCleCardinal(uint32_t offset) {
        // Written with if constexpr, not a constraint: an explicit instantiation must be
        // able to compile this member for the prefixed comparison too.
        if constexpr (!kPrefixe) {
            FOffsetCardinal = int64_t(offset);
            FChercherPlat =
                &ChercherPlatEntier32<TComparaisonCardinal, &TIndexComparaisonImpl::FOffsetCardinal>;
        } else {
            (void)offset;  // a key with prefixes keeps its routine
        }
    }
    // Declares the key one Integer at `offset` in the record, in ascending order, as the
    // comparison orders it: an append and the searches then compare it inline. Requires:
    // a comparison without prefixes.
    void DeclarerCleEntier(uint32_t offset) {
        if constexpr (!kPrefixe) {
            FOffsetEntier = int64_t(offset);
            FChercherPlat = &ChercherPlatEntier32<TComparaisonEntier, &TIndexComparaisonImpl::FOffsetEntier>;
        } else {
            (void)offset;
        }
    }
    void TrierNumeros(const std::vector<uint32_t>& numeros, std::vector<uint32_t>& resultat,
                      bool sansDoublons) override {
        std::vector<TArticleXi_*> articles;
        articles.reserve(numeros.size());
        for (uint32_t n : numeros) {
            TArticleXi_* a = FXi->Article(n);
            if (a && Decl(FXi->ContenuArticle(a)) != 0) articles.push_back(a);
        }
        Trier(articles);
        resultat.clear();
        for (TArticleXi_* a : articles) {
            if (sansDoublons && !resultat.empty() && resultat.back() == a->FNumeroArticle) continue;
            resultat.push_back(a->FNumeroArticle);
        }
    }
    [[gnu::noinline]] void AppliquerSuppressionsDifferees() override {
        if constexpr (!kPrefixe) {
            if (FSupprimesDifferes.empty()) return;
            const uint32_t plusGrand =
                *std::max_element(FSupprimesDifferes.begin(), FSupprimesDifferes.end());
            std::vector<bool> retire(size_t(plusGrand) + 1);
            for (uint32_t n : FSupprimesDifferes) retire[n] = true;
            std::vector<int32_t> positions;
            const auto retirer = [&](auto& liste) {
                positions.clear();
                const uint32_t* numeros = liste.begin();
                for (int32_t i = 0; i < liste.Count(); ++i)
                    if (numeros[i] <= plusGrand && retire[numeros[i]]) positions.push_back(i);
                liste.RetirerPositions(positions);
            };
            retirer(FListeTriee);
            retirer(FEnAttente);
            FSupprimesDifferes.clear();
            FDernierRang = 0;
            FPlaceVue = -1;
        }
    }
    bool TerminerModificationsGroupees() override {
        // A query in the group may have re-sorted already, and met a repeated key that no
        // one was told of: each index the group changed is checked once more.
        if (!std::exchange(FModifieEnGroupe, false)) return true;
        return Reclasser();
    }
    // Puts the placed entries back in entry order after grouped modifications changed
    // keys in place, their prefixes made again: one pass when they still are in order (a
    // shift of every key by the same amount), else one sort, which runs along what is in
    // order. False when a unique key now appears twice; the entries are in order all the
    // same, ties side by side.
    bool Reclasser() {
        AppliquerSuppressionsDifferees();  // the entries read below are all live
        FAReclasser = false;
        std::vector<uint32_t> numeros;
        std::vector<uint64_t> prefixes;
        ExporterPlaces(numeros, prefixes);
        bool avecPrefixes = kPrefixe;
        if constexpr (!kPrefixe) avecPrefixes = FListeTriee.GardePrefixes();
        bool aEcrire = false, repetee = false;
        if (!EnOrdreEntrees(numeros, repetee)) {
            FTampon.clear();
            for (uint32_t n : numeros) FTampon.push_back(FXi->Article(n));
            Trier(FTampon);
            for (size_t i = 0; i < numeros.size(); ++i) numeros[i] = FTampon[i]->FNumeroArticle;
            FTampon.clear();
            aEcrire = true;
        }
        if (avecPrefixes)
            for (size_t i = 0; i < numeros.size(); ++i) {
                const uint64_t p = Prefixe(Rec(numeros[i]));
                aEcrire = aEcrire || p != prefixes[i];
                prefixes[i] = p;
            }
        if (aEcrire) FListeTriee.Assign(numeros.data(), prefixes.data(), int32_t(numeros.size()));
        FDernierRang = 0;
        FPlaceVue = -1;
        FListeSure = false;
        // Sorted, the ties are side by side only now.
        if (aEcrire && Unique()) repetee = !SansCleUniqueRepetee();
        if (repetee) return false;
        VerifierSiDemande();
        return true;
    }
    // Whether the placed entries `numeros` are in entry order; `repetee`, when they are:
    // two of them tie on a unique key. Entries sit in key order and records in number
    // order: the slot and the record of an entry a few steps on are fetched meanwhile.
    bool EnOrdreEntrees(const std::vector<uint32_t>& numeros, bool& repetee) const {
        TArticleXi_* const* slots = FXi->Emplacements();
        const size_t nombre = numeros.size();
        for (size_t i = 1; i < nombre; ++i) {
            if (i + 16 < nombre) __builtin_prefetch(slots + numeros[i + 16] - 1);
            if (i + 8 < nombre) __builtin_prefetch(slots[numeros[i + 8] - 1]);
            const TArticleXi_* a = slots[numeros[i - 1] - 1];
            const TArticleXi_* b = slots[numeros[i] - 1];
            const int32_t c = FCmp(FXi->ContenuArticle(a), FXi->ContenuArticle(b), 0);
            if (c > 0 || (c == 0 && DepartagerEntrees(a, b) > 0)) return false;
            repetee = repetee || (c == 0 && Unique());
        }
        return true;
    }
    // The placed entries, with their prefixes where they keep them (else none).
    void ExporterPlaces(std::vector<uint32_t>& numeros, std::vector<uint64_t>& prefixes) const {
        if constexpr (kPrefixe) {
            FListeTriee.Exporter(numeros, prefixes);
        } else {
            numeros = FListeTriee.Items();
            prefixes.clear();
            if (FListeTriee.GardePrefixes())
                prefixes.assign(FListeTriee.Prefixes(), FListeTriee.Prefixes() + numeros.size());
        }
    }
    void VerifierTri() override {
        FusionnerRecents();
        const std::vector<uint32_t> numeros = FListeTriee.Items();
        for (size_t i = 0; i + 1 < numeros.size(); ++i) {
            const uint32_t n1 = numeros[i], n2 = numeros[i + 1];
            const void* r1 = Rec(n1);
            const void* r2 = Rec(n2);
            const int32_t c = FCmp(r1, r2, 0);
            if (c > 0) throw Exception(XiIndex_RS_ErreurTri);
            if (c < 0) continue;
            const int32_t d1 = Decl(r1), d2 = Decl(r2);
            if (d1 > d2) throw Exception(XiIndex_RS_ErreurTriModeIndexation);
            if (d1 == 1 && d2 == 1) throw Exception(XiIndex_RS_ErreurTriDoublon);
            if (d1 == 2 && d2 == 2 && n1 > n2) throw Exception(XiIndex_RS_ErreurTriNumeros);
        }
    }

    void DebuterChargement() override {
        AppliquerDifferes();
        ORV_REQUIRE(NombrePlaces() == 0 && FCharges.empty());
        FChargement = true;
        FChargementIncertain = FCreationChargee = FChargeAuMoinsUne = FCleRepetee = false;
        FChargesTriees = FListeSure = true;
    }
    bool TerminerChargement() override {
        if (!FChargement) return true;
        const bool incertain = FChargementIncertain || FCreationChargee;
        // Non-unique entries still pending were searched by no creation: they stay
        // pending, as they would have.
        PlacerCharges();
        FReserveCharges = 0;
        const bool repetee = FCleRepetee || (FChargeAuMoinsUne && !FListeSure && !SansCleUniqueRepetee());
        FChargement = false;
        FChargementIncertain = FCreationChargee = FChargeAuMoinsUne = FCleRepetee = false;
        if (incertain || repetee) return false;
        VerifierSiDemande();
        return true;
    }

    // The check of the option, after each change; during a load, at its end only, since
    // keys it appended unchecked may tie until then.
    void VerifierSiDemande() {
        if (VerificationDemandee()) VerifierTri();
    }

    // What grouped removals and modifications left to do, done before the placed entries
    // are read or changed one by one. Every creation passes here: what it costs when
    // nothing waits is two tests inline, the work itself out of line.
    [[gnu::always_inline]] void AppliquerDifferes() {
        if (FAReclasser || SuppressionsNotees()) [[unlikely]]
            AppliquerDifferesHorsLigne();
    }
    [[gnu::noinline, gnu::cold]] void AppliquerDifferesHorsLigne() {
        if (FAReclasser)
            Reclasser();  // a repeated key is told at the group's end
        else
            TIndexComparaisonImpl::AppliquerSuppressionsDifferees();
    }
    // Whether grouped removals wait to be taken out: a test inline, where the call that
    // takes them out is a virtual one.
    [[gnu::always_inline]] bool SuppressionsNotees() const {
        if constexpr (!kPrefixe)
            return !FSupprimesDifferes.empty();
        else
            return false;
    }
    // Places the pending entries (done by every query).
    void FusionnerEnAttente() {
        FusionnerRecents();
        if (FEnAttente.Count() > 0) Fusionner();
    }
    // Places the recent run among the placed entries: each recent entry went, when
    // created, at the place noted beside it, and the placed entries have not changed
    // since, so one pass of copies merges them without comparing a key.
    void FusionnerRecents() {
        // Every query passes here: the calls are made only when there is something to do.
        AppliquerDifferes();
        if (!FCharges.empty()) PlacerCharges();
        if constexpr (!kPrefixe) {
            if (FRecents.empty()) return;
            FListeTriee.InsererRecentes(FRecents);
            FRecents.clear();
        }
    }
    const Cmp& Comparaison() const { return FCmp; }
    int32_t NombrePlaces() const override {
        const int32_t charges = int32_t(FCharges.size());
        if constexpr (!kPrefixe)
            return FListeTriee.Count() + int32_t(FRecents.size()) + charges;
        else
            return FListeTriee.Count() + charges;
    }

protected:
    const void* Rec(uint32_t n) const { return FXi->ContenuArticle(FXi->Article(n)); }

    // The sort prefix of a record's key, or of a key sought (its first field decides it);
    // 0 when the entries keep none.
    uint64_t Prefixe(const void* record) const {
        if constexpr (!kPrefixe)
            if (!FListeTriee.GardePrefixes()) return 0;
        return FCmp.Prefixe(record);
    }

    // Bisection for the place of (cle, decl, numero) among the placed entries from
    // `debut`, comparing nbChamps key fields; on equal keys the declaration then the
    // number decide. `egal`: an entry with an equal key was met. `prefixe`: the key's
    // sort prefix, when the comparison gives them.
    int32_t Chercher(const void* cle, uint64_t prefixe, int32_t decl, uint32_t numero, int32_t nbChamps,
                     int32_t debut, bool& egal) {
        if constexpr (kPrefixe)
            return ChercherBlocs(cle, prefixe, decl, numero, nbChamps, debut, egal);
        else if (FChercherPlat)
            return FChercherPlat(*this, cle, prefixe, decl, numero, nbChamps, debut, egal);
        else
            return ChercherPlat(FCmp, cle, prefixe, decl, numero, nbChamps, debut, egal);
    }
    // The flat search over the comparison `cmp`: FCmp, or the inline comparison of a key
    // of one integer (FChercherPlat). Where the entries keep prefixes, a step reaches
    // the record only when the prefixes cannot tell.
    template <class C>
    int32_t ChercherPlat(const C& cmp, const void* cle, uint64_t prefixe, int32_t decl, uint32_t numero,
                         int32_t nbChamps, int32_t debut, bool& egal) {
        // Compiled twice, so that the loop without prefixes tests none at each step.
        if (FListeTriee.Prefixes())
            return ChercherPlatDans<true>(cmp, cle, prefixe, decl, numero, nbChamps, debut, egal);
        return ChercherPlatDans<false>(cmp, cle, prefixe, decl, numero, nbChamps, debut, egal);
    }
    template <bool AvecPrefixes, class C>
    int32_t ChercherPlatDans(const C& cmp, const void* cle, uint64_t prefixe, int32_t decl, uint32_t numero,
                             int32_t nbChamps, int32_t debut, bool& egal) {
        egal = false;
        const uint32_t* items = FListeTriee.begin();
        const uint64_t* prefixes = FListeTriee.Prefixes();
        int32_t lo = debut, hi = FListeTriee.Count();
        ORV_REQUIRE(0 <= lo && lo <= hi);
        auto parPrefixes = [prefixes, prefixe](int32_t k) {
            if constexpr (AvecPrefixes)
                return ComparerPrefixesTri(prefixes[k], prefixe);
            else
                return (void)prefixes, (void)prefixe, (void)k, 0;
        };
        // Keys arriving in ascending order go at the end: one comparison.
        if (lo < hi) {
            int32_t c = parPrefixes(hi - 1);
            if (c == 0) c = cmp(Rec(items[hi - 1]), cle, nbChamps);
            if (c < 0) return hi;
        }
        bool dernierEgal = false;
        // Placed entries are live: their slots hold their articles (article n in slot n - 1;
        // an empty table has no slots at all, so no pointer is formed before one is needed).
        TArticleXi_* const* slots = FXi->Emplacements();
        const uint32_t offset = FXi->Description().OffsetContenu;
        auto rec = [slots, offset](uint32_t n) -> const void* {
            return reinterpret_cast<const char*>(slots[n - 1]) + offset;
        };
        while (lo < hi) {
            const int32_t mid = int32_t(uint32_t(lo + hi) >> 1);
            const uint32_t e = items[mid];
            // Each step waits on entry -> slot -> record; start the records of both
            // possible next steps while this one is compared (prefixes spare most).
            if (!AvecPrefixes && hi - lo > 16) {
                const int32_t g = (lo + mid) >> 1, d = (mid + 1 + hi) >> 1;
                __builtin_prefetch(rec(items[g]));
                __builtin_prefetch(rec(items[d]));
                // and the slots of the step after
                __builtin_prefetch(slots + items[(lo + g) >> 1] - 1);
                __builtin_prefetch(slots + items[(g + 1 + mid) >> 1] - 1);
                __builtin_prefetch(slots + items[(mid + 1 + d) >> 1] - 1);
                __builtin_prefetch(slots + items[(d + 1 + hi) >> 1] - 1);
            }
            int32_t c = parPrefixes(mid);
            const void* re = nullptr;
            if (c == 0) {
                re = rec(e);
                c = cmp(re, cle, nbChamps);
            }
            dernierEgal = c == 0;
            if (c < 0) {
                lo = mid + 1;
            } else if (c > 0) {
                hi = mid;
            } else {
                egal = true;
                const int32_t de = Decl(re);
                if (decl < de || (decl == de && e >= numero))
                    hi = mid;
                else
                    lo = mid + 1;
            }
        }
        if (dernierEgal) FDernierRang = lo + 1;
        return lo;
    }
    // Keys with prefixes, over the blocks: their heads first, then within the one block.
    // Member templates, so that a class instantiated whole (extern template) compiles only
    // the search of its own entry storage.
    template <bool AvecPrefixe = kPrefixe>
    int32_t ChercherBlocs(const void* cle, uint64_t prefixe, int32_t decl, uint32_t numero, int32_t nbChamps,
                          int32_t debut, bool& egal) {
        egal = false;
        const int32_t nombre = FListeTriee.Count();
        ORV_REQUIRE(0 <= debut && debut <= nombre);
        if (debut == nombre) return nombre;
        // Placed entries are live: their slots hold their articles (article n in slot n - 1).
        TArticleXi_* const* slots = FXi->Emplacements();
        const uint32_t offset = FXi->Description().OffsetContenu;
        // Whether entry (e, its prefix pe) comes before the one sought.
        auto avant = [&](uint32_t e, uint64_t pe) -> bool {
            if (const int c = ComparerPrefixesTri(pe, prefixe)) return c < 0;
            const void* re = reinterpret_cast<const char*>(slots[e - 1]) + offset;
            const int32_t c = FCmp(re, cle, nbChamps);
            if (c != 0) return c < 0;
            egal = true;
            const int32_t de = Decl(re);
            return !(decl < de || (decl == de && e >= numero));
        };
        const int32_t nbBlocs = FListeTriee.NombreBlocs();
        const auto* tetes = FListeTriee.Tetes();
        // Keys arriving in ascending order go at the end: one comparison.
        {
            const auto& dernier = FListeTriee.GetBloc(nbBlocs - 1);
            const int32_t k = dernier.Taille() - 1;
            bool egalDernier = false;
            std::swap(egal, egalDernier);
            const bool apres = avant(dernier.Numeros[size_t(k)], dernier.Prefixes[size_t(k)]);
            std::swap(egal, egalDernier);
            if (apres && !egalDernier) return nombre;
        }
        // The blocks: the last one whose head comes before the entry sought holds its place
        // (or the one holding `debut`, when none after it does).
        // A step that reaches a record waits on slot -> record; in the last steps, where
        // prefixes tie, the records of both possible next steps are started meanwhile.
        auto prefetch = [slots, offset](uint32_t e) {
            __builtin_prefetch(reinterpret_cast<const char*>(slots[e - 1]) + offset);
        };
        const int32_t b0 = FListeTriee.BlocDe(debut);
        int32_t lo = b0 + 1, hi = nbBlocs;
        while (lo < hi) {
            const int32_t mid = int32_t(uint32_t(lo + hi) >> 1);
            if (avant(tetes[mid].Numero, tetes[mid].Prefixe))
                lo = mid + 1;
            else
                hi = mid;
        }
        const int32_t b = lo - 1;
        const auto& bloc = FListeTriee.GetBloc(b);
        const int32_t base = FListeTriee.Debut(b);
        const uint32_t* numeros = bloc.Numeros.data();
        const uint64_t* prefixes = bloc.Prefixes.data();
        // The head of a block after b0 is known to come first.
        lo = b == b0 ? debut - base : 1;
        hi = bloc.Taille();
        bool dernierEgal = false;
        while (lo < hi) {
            const int32_t mid = int32_t(uint32_t(lo + hi) >> 1);
            if (hi - lo > 2 && hi - lo <= 8) {
                prefetch(numeros[(lo + mid) >> 1]);
                prefetch(numeros[(mid + 1 + hi) >> 1]);
            }
            __builtin_prefetch(prefixes + ((lo + mid) >> 1));
            __builtin_prefetch(prefixes + ((mid + 1 + hi) >> 1));
            const bool egalAvant = egal;
            egal = false;
            const bool av = avant(numeros[mid], prefixes[mid]);
            dernierEgal = egal;
            egal = egal || egalAvant;
            if (av)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (dernierEgal) FDernierRang = base + lo + 1;
        return base + lo;
    }
    // No recent run (outside a load, nothing else waits beside the placed entries). Sets
    // no place in it for the creation under way.
    bool SansRecents() {
        if constexpr (kPrefixe) {
            return true;
        } else {
            FPlaceRecente = -1;
            return FRecents.empty();
        }
    }
    // Nothing waits beside the placed entries that an append would have to follow: no
    // recent run, nor, during a load, appended entries. Leaves FPlaceRecente as it is.
    bool SansAttenteAjout() const {
        if (FChargement) return FCharges.empty();
        if constexpr (kPrefixe)
            return true;
        else
            return FRecents.empty();
    }
    bool VerificationDemandee() const { return OptionsLibrairies.xi.verifindexes && !FChargement; }
    // Whether the key of `record`, its prefix FPrefixeNouveau, comes after every placed
    // entry's (true in an empty index): the one comparison of an append.
    [[gnu::always_inline]] bool ApresDernier(const void* record) const {
        const int32_t nombre = FListeTriee.Count();
        if (nombre == 0) return true;
        if constexpr (kPrefixe) {
            (void)record;
            return false;  // the blocks' search tries the last entry first
        } else {
            int32_t c = FListeTriee.GardePrefixes()
                            ? ComparerPrefixesTri(FListeTriee.Prefixe(nombre - 1), FPrefixeNouveau)
                            : 0;
            if (c != 0) return c < 0;
            // Placed entries are live: the slot holds the article.
            const void* dernier = FXi->ContenuArticle(FXi->Emplacements()[FListeTriee[nombre - 1] - 1]);
            if (FOffsetCardinal >= 0)
                c = TComparaisonCardinal{FOffsetCardinal, FOffsetCardinal}(dernier, record, 0);
            else if (FOffsetEntier >= 0)
                c = TComparaisonEntier{FOffsetEntier, FOffsetEntier}(dernier, record, 0);
            else
                c = FCmp(dernier, record, 0);
            return c < 0;
        }
    }
    // The rank Position answers for `cle` when it is the rank remembered or the one after
    // and the neighbours there confirm it, else 0: the entry last found or placed is often
    // sought again, and the key after it (the place freed by its removal) too; two
    // comparisons then spare the bisection. Not tried where entries keep sort prefixes:
    // their bisection seldom reaches a record.
    int32_t RangPresDuDernier(const void* cle, int32_t nbChamps, bool& egal) const {
        if constexpr (kPrefixe) {
            (void)cle, (void)nbChamps, (void)egal;
            return 0;
        } else {
            const int32_t r = FDernierRang, nombre = FListeTriee.Count();
            if (FListeTriee.GardePrefixes() || r < 1 || r > nombre) return 0;
            const int32_t c = FCmp(Rec(FListeTriee[r - 1]), cle, nbChamps);
            if (c >= 0) {
                // The rank itself, when the entry before comes first.
                if (r > 1 && FCmp(Rec(FListeTriee[r - 2]), cle, nbChamps) >= 0) return 0;
                egal = c == 0;
                return r;
            }
            // The rank after, when the entry there (if any) does not come first.
            const int32_t apres = r < nombre ? FCmp(Rec(FListeTriee[r]), cle, nbChamps) : 1;
            if (apres < 0) return 0;
            egal = apres == 0;
            return r + 1;
        }
    }
    // Whether FPlaceVue is the place the search from `debut` would give (r, d, numero): the
    // entry before it comes first and the one at it does not, in the search's own order.
    bool PlaceVueConfirmee(const void* r, uint64_t prefixe, int32_t d, uint32_t numero, int32_t debut) const {
        if constexpr (kPrefixe) {
            (void)r, (void)prefixe, (void)d, (void)numero, (void)debut;
            return false;
        } else {
            const int32_t p = FPlaceVue;
            const int32_t nombre = FListeTriee.Count();
            if (p < debut || p > nombre) return false;
            auto avant = [&](int32_t k) {
                const uint32_t e = FListeTriee[k];
                const void* re = Rec(e);
                int32_t c =
                    FListeTriee.GardePrefixes() ? ComparerPrefixesTri(FListeTriee.Prefixe(k), prefixe) : 0;
                if (c == 0) c = FCmp(re, r, 0);
                if (c != 0) return c < 0;
                const int32_t de = Decl(re);
                return !(d < de || (d == de && e >= numero));
            };
            return (p == debut || avant(p - 1)) && (p == nombre || !avant(p));
        }
    }
    // The 0-based range [debut, fin) of the entries with an equal key.
    bool Plage(const void* cle, int32_t nbChamps, int32_t& debut, int32_t& fin) {
        FusionnerEnAttente();
        bool egal;
        const uint64_t prefixe = Prefixe(cle);
        debut = Chercher(cle, prefixe, 0, 0, nbChamps, 0, egal);
        if (!egal) return false;
        // A declaration above every real one lands after the last equal key.
        fin = Chercher(cle, prefixe, 3, 0, nbChamps, debut, egal);
        return true;
    }
    void LocaliserAncien(uint32_t n, const void* stocke, int32_t d0) {
        FAncien = aAucun;
        if (d0 == 0) return;
        if (d0 == 2) {
            const int32_t p = FEnAttente.Trouver(n);
            if (p >= 0) {
                FAncien = aEnAttente;
                FPlaceAncienne = p;
                return;
            }
        }
        // An article is placed once: the rank a search just gave it (a listing before its
        // removal or change) spares the search.
        if (const int32_t dernier = FDernierRang;
            dernier >= 1 && dernier <= FListeTriee.Count() && FListeTriee[dernier - 1] == n) {
            FAncien = aPlace;
            FPlaceAncienne = dernier - 1;
            return;
        }
        // Nor does the last entry: the article created last is often the one removed next.
        if (const int32_t nombre = FListeTriee.Count(); nombre > 0 && FListeTriee[nombre - 1] == n) {
            FAncien = aPlace;
            FPlaceAncienne = nombre - 1;
            return;
        }
        bool egal;
        const int32_t p = Chercher(stocke, Prefixe(stocke), d0, n, 0, 0, egal);
        if (p < FListeTriee.Count() && FListeTriee[p] == n) {
            FAncien = aPlace;
            FPlaceAncienne = p;
        }
    }
    // Entry order: key, then declaration, then number. Inlined: the sort of pending
    // entries and the merges compare with it at every step.
    [[gnu::always_inline]] int32_t ComparerEntrees(const TArticleXi_* a, const TArticleXi_* b) const {
        if (a == b) return 0;
        const int32_t c = FCmp(FXi->ContenuArticle(a), FXi->ContenuArticle(b), 0);
        return c != 0 ? c : DepartagerEntrees(a, b);
    }
    // The entry order of two articles whose keys are equal.
    [[gnu::always_inline]] int32_t DepartagerEntrees(const TArticleXi_* a, const TArticleXi_* b) const {
        if (a == b) return 0;
        if (!FDeclConstante) {
            const int32_t d = Decl(FXi->ContenuArticle(a)) - Decl(FXi->ContenuArticle(b));
            if (d != 0) return d;
        }
        return a->FNumeroArticle < b->FNumeroArticle ? -1 : 1;
    }
    static int32_t ComparerEntreesDe(const void* index, const TArticleXi_* a, const TArticleXi_* b) {
        return static_cast<const TIndexComparaisonImpl*>(index)->ComparerEntrees(a, b);
    }
    static int32_t DepartagerEntreesDe(const void* index, const TArticleXi_* a, const TArticleXi_* b) {
        return static_cast<const TIndexComparaisonImpl*>(index)->DepartagerEntrees(a, b);
    }
    // The entry order with the key's comparison inline.
    struct TOrdreDirect {
        const TIndexComparaisonImpl* Index;
        int32_t operator()(const TArticleXi_* a, const TArticleXi_* b) const {
            return Index->ComparerEntrees(a, b);
        }
    };
    void Trier(std::vector<TArticleXi_*>& articles) {
        if (articles.size() < 2) return;
        if constexpr (kRoutine) {
            TOrdreEntrees ordre{&ComparerEntreesDe, this};
            if (FCmp.Routine)
                ordre = {&DepartagerEntreesDe, this, FCmp.Routine, FCmp.Donnees,
                         FXi->Description().OffsetContenu};
            TMergeSort<TArticleXi_*, TOrdreEntrees> tri(ordre);
            tri.Sort(articles.data(), int32_t(articles.size()) - 1);
        } else {
            // Fewer entries: the merge sort's runs sorted by insertion cost less than the
            // passes over every byte's counts.
            if constexpr (kCode) {
                if (articles.size() >= 256) return TrierParCodes(articles);
            }
            TMergeSort<TArticleXi_*, TOrdreDirect> tri(TOrdreDirect{this});
            tri.Sort(articles.data(), int32_t(articles.size()) - 1);
        }
    }
    // The entry order of a key of integers, without a comparison that reaches two records:
    // by code, a few passes over the articles' codes, then each run of equal codes in the
    // order of DepartagerEntrees, which the passes, stable, most often left it in.
    void TrierParCodes(std::vector<TArticleXi_*>& articles) {
        if constexpr (kCode) {
            const size_t nombre = articles.size();
            std::unique_ptr<TEntreeCodee[]> entrees(new TEntreeCodee[2 * nombre]);
            for (size_t i = 0; i < nombre; ++i)
                entrees[i] = {FCmp.Code(FXi->ContenuArticle(articles[i])), articles[i]};
            const TEntreeCodee* triees = TrierEntreesCodees(entrees.get(), entrees.get() + nombre, nombre);
            const auto avant = [this](const TArticleXi_* a, const TArticleXi_* b) {
                return DepartagerEntrees(a, b) < 0;
            };
            const auto ordonner = [&](size_t debut, size_t fin) {
                if (fin - debut > 1 && !std::is_sorted(&articles[debut], articles.data() + fin, avant))
                    std::sort(&articles[debut], articles.data() + fin, avant);
            };
            size_t debut = 0;
            for (size_t i = 0; i < nombre; ++i) {
                articles[i] = triees[i].Article;
                if (triees[i].Code == triees[debut].Code) continue;
                ordonner(debut, i);
                debut = i;
            }
            ordonner(debut, nombre);
        } else {
            (void)articles;
        }
    }
    void Fusionner() {
        VerifierSiDemande();
        const int32_t m = FEnAttente.Count();
        FTampon.clear();
        FTampon.reserve(size_t(m));
        for (uint32_t n : FEnAttente) {
            TArticleXi_* a = FXi->Article(n);
            if (!a) throw EExceptionArticleInexistant(FXi, n);
            FTampon.push_back(a);
        }
        Trier(FTampon);
        FEnAttente.Clear();
        PlacerTampon();
    }
    // Places the entries of FTampon, sorted in entry order, among the placed ones.
    void PlacerTampon() {
        FListeSure = false;
        const int32_t m = int32_t(FTampon.size());
        const int32_t nombre = FListeTriee.Count();
        if (m >= 32 && nombre <= 64 * m) {
            // Many entries: one linear merge instead of one insertion each.
            std::vector<uint32_t> copie, fusion;
            std::vector<uint64_t> copiePrefixes, fusionPrefixes;
            const uint32_t* items;
            const uint64_t* prefixes;
            bool avecPrefixes = true;
            if constexpr (kPrefixe) {
                FListeTriee.Exporter(copie, copiePrefixes);
                items = copie.data();
                prefixes = copiePrefixes.data();
            } else {
                items = FListeTriee.begin();
                prefixes = FListeTriee.Prefixes();
                avecPrefixes = FListeTriee.GardePrefixes();
            }
            fusion.reserve(size_t(nombre + m));
            if (avecPrefixes) fusionPrefixes.reserve(size_t(nombre + m));
            int32_t i = 0;
            auto garder = [&](int32_t k) {
                fusion.push_back(items[k]);
                if (avecPrefixes) fusionPrefixes.push_back(prefixes[k]);
            };
            for (TArticleXi_* a : FTampon) {
                const void* r = FXi->ContenuArticle(a);
                if (Decl(r) == 0) continue;
                while (i < nombre && ComparerEntrees(FXi->Article(items[i]), a) < 0) garder(i++);
                fusion.push_back(a->FNumeroArticle);
                if (avecPrefixes) fusionPrefixes.push_back(Prefixe(r));
            }
            while (i < nombre) garder(i++);
            FListeTriee.Assign(fusion.data(), fusionPrefixes.data(), int32_t(fusion.size()));
        } else {
            int32_t debut = 0;
            for (TArticleXi_* a : FTampon) {
                const void* r = FXi->ContenuArticle(a);
                const int32_t d = Decl(r);
                if (d == 0) continue;
                bool egal;
                const uint64_t prefixe = Prefixe(r);
                const int32_t p = PlaceVueConfirmee(r, prefixe, d, a->FNumeroArticle, debut)
                                      ? FPlaceVue
                                      : Chercher(r, prefixe, d, a->FNumeroArticle, 0, debut, egal);
                FListeTriee.Insert(p, a->FNumeroArticle, prefixe);
                debut = p + 1;
                FDernierRang = debut;
            }
        }
        FTampon.clear();
        VerifierSiDemande();
    }

    using TEntreeChargee = TEntreeChargeeIndex;
    // Keys read in ascending order (a base written from its index) are seen so while
    // their records are at hand: one comparison with the last one each, and no sort.
    void SuivreOrdreCharges(const void* record) {
        if (!FChargesTriees || FCharges.empty()) return;
        const TEntreeChargee& dernier = FCharges.back();
        int32_t c = ComparerPrefixesTri(dernier.Prefixe, FPrefixeNouveau);
        if (c == 0) c = FCmp(Rec(dernier.Numero), record, 0);
        if (c == 0) FCleRepetee = true;
        FChargesTriees = c < 0;
    }
    // Entry order, decided on the prefixes where they can. Notes a tie of two keys: a
    // sort compares every two entries that end side by side, so a repeated key cannot
    // pass unseen.
    int32_t ComparerCharges(const TEntreeChargee& a, const TEntreeChargee& b) {
        if (const int c = ComparerPrefixesTri(a.Prefixe, b.Prefixe)) return c;
        if (a.Numero == b.Numero) return 0;
        const void* ra = Rec(a.Numero);
        const void* rb = Rec(b.Numero);
        const int32_t c = FCmp(ra, rb, 0);
        if (c != 0) return c;
        FCleRepetee = true;
        return a.Numero < b.Numero ? -1 : 1;  // appended entries are all unique ones
    }
    using TEntreeTriee = TEntreeTrieeIndex;
    // The order of ComparerCharges, with the same note of a tie, in `repetee`: each part
    // of a sort notes its own.
    int32_t ComparerTriees(const TEntreeTriee& a, const TEntreeTriee& b, bool& repetee) const {
        if (const int c = ComparerPrefixesTri(a.Prefixe, b.Prefixe)) return c;
        if (a.Numero == b.Numero) return 0;
        // Suites are 0, unknown, beside incomplete prefixes.
        if (a.Prefixe == b.Prefixe)
            if (const int c = ComparerPrefixesTri(a.Suite, b.Suite)) return c;
        const int32_t c = FCmp(a.Record, b.Record, 0);
        if (c != 0) return c;
        repetee = true;
        return a.Numero < b.Numero ? -1 : 1;  // appended entries are all unique ones
    }
    struct TOrdreTriees {
        const TIndexComparaisonImpl* Index;
        bool* Repetee;
        int32_t operator()(const TEntreeTriee& a, const TEntreeTriee& b) const {
            return Index->ComparerTriees(a, b, *Repetee);
        }
    };
    using TPartieTri = TPartieTriIndex;
    using TNiveauTri = TNiveauTriIndex;
    int32_t NombreChargesATrier() const override {
        return FChargement && !FChargesTriees ? int32_t(FCharges.size()) : 0;
    }
    bool EnChargement() const override { return FChargement; }
    int32_t PreparerTriCharges(int32_t parties) override {
        return DecouperCharges(NombreChargesATrier() > 0 ? parties : 0);
    }
    int32_t DecouperCharges(int32_t parties) {
        AbandonnerTriCharges();
        const int32_t n = int32_t(FCharges.size());
        if (n == 0 || parties <= 0) return 0;
        parties = std::min(parties, n);
        FTriees.resize(size_t(n));
        if (parties > 1) FFusion.resize(size_t(n));
        TNiveauTri base;
        for (int32_t k = 0; k < parties; ++k)
            base.Parties.push_back(
                {int32_t(int64_t(n) * k / parties), int32_t(int64_t(n) * (k + 1) / parties), false});
        FNiveaux.push_back(std::move(base));
        while (FNiveaux.back().Parties.size() > 1) {
            const std::vector<TPartieTri>& bas = FNiveaux.back().Parties;
            TNiveauTri haut;
            for (size_t k = 0; k < bas.size(); k += 2)
                haut.Parties.push_back({bas[k].Debut, bas[std::min(k + 1, bas.size() - 1)].Fin, false});
            haut.Arrivees = std::make_unique<std::atomic<uint8_t>[]>(haut.Parties.size());
            FNiveaux.push_back(std::move(haut));
        }
        return parties;
    }
    TEntreeTriee* TrieesDuNiveau(size_t niveau) { return niveau % 2 == 0 ? FTriees.data() : FFusion.data(); }
    // Sorts part k (records are reached once, here, each part filling its own range), then
    // merges upwards as long as this thread ends the second half of a run.
    void TrierPartieCharges(int32_t k) override {
        TPartieTri& p = FNiveaux.front().Parties[size_t(k)];
        for (int32_t i = p.Debut; i < p.Fin; ++i) {
            const TEntreeChargee& e = FCharges[size_t(i)];
            const void* r = Rec(e.Numero);
            const uint64_t suite = PrefixeTriComplet(e.Prefixe) ? FCmp.PrefixeSuite(r) : 0;
            FTriees[size_t(i)] = {e.Prefixe, suite, r, e.Numero};
        }
        TrierParPrefixes(FTriees.data() + p.Debut, p.Fin - p.Debut, p.Repetee);
        size_t i = size_t(k);
        for (size_t niveau = 1; niveau < FNiveaux.size(); ++niveau, i /= 2) {
            const std::vector<TPartieTri>& bas = FNiveaux[niveau - 1].Parties;
            TNiveauTri& haut = FNiveaux[niveau];
            const size_t j = i / 2;
            const bool seule = 2 * j + 1 == bas.size();
            if (!seule && haut.Arrivees[j].fetch_add(1, std::memory_order_acq_rel) == 0) return;
            FusionnerParties(bas, 2 * j, TrieesDuNiveau(niveau - 1), haut.Parties[j], TrieesDuNiveau(niveau));
        }
        FTriComplet = true;  // only the thread that merged the last run gets here
    }
    // Sorts n entries in entry order: in the numeric order of their prefixes first, by
    // passes over their bytes (a byte they all share is skipped), which is the entry
    // order wherever the prefixes decide; then each stretch where they may not, through
    // the comparison: entries with equal prefixes, and around an entry whose prefix stops
    // at an unknown character, all those that share what it knows (they follow each other
    // in numeric order). Every two entries that end side by side have then been compared,
    // or told apart by their prefixes.
    void TrierParPrefixes(TEntreeTriee* t, int32_t n, bool& repetee) const {
        if (n < 2) return;
        std::vector<TEntreeTriee> tampon(static_cast<size_t>(n));
        std::vector<std::array<uint32_t, 256>> comptes(8);
        for (int32_t i = 0; i < n; ++i)
            for (int o = 0; o < 8; ++o) ++comptes[size_t(o)][(t[i].Prefixe >> (8 * o)) & 255];
        TEntreeTriee* de = t;
        TEntreeTriee* vers = tampon.data();
        for (int o = 0; o < 8; ++o) {
            std::array<uint32_t, 256>& places = comptes[size_t(o)];
            if (places[(de[0].Prefixe >> (8 * o)) & 255] == uint32_t(n)) continue;
            uint32_t somme = 0;
            for (uint32_t& c : places) somme += std::exchange(c, somme);
            for (int32_t i = 0; i < n; ++i) vers[places[(de[i].Prefixe >> (8 * o)) & 255]++] = de[i];
            std::swap(de, vers);
        }
        if (de != t) std::copy(de, de + n, t);
        // fin[i]: the stretch that holds entry i goes on at least up to there.
        std::vector<int32_t> fin(static_cast<size_t>(n));
        for (int32_t i = 0; i < n;) {
            int32_t j = i + 1;
            while (j < n && t[j].Prefixe == t[i].Prefixe) ++j;
            for (; i < j; ++i) fin[size_t(i)] = j;
        }
        auto avant = [](const TEntreeTriee& e, uint64_t v) { return e.Prefixe < v; };
        auto apres = [](uint64_t v, const TEntreeTriee& e) { return v < e.Prefixe; };
        for (int32_t i = 0; i < n; ++i) {
            const uint64_t p = t[i].Prefixe;
            if (PrefixeTriComplet(p) || (i > 0 && t[i - 1].Prefixe == p)) continue;
            // The groups it knows: down to its lowest one set (all, none for a prefix 0).
            uint64_t connus = 0;
            if (p != 0) {
                const int bit = std::countr_zero(p);
                connus = ~uint64_t(0) << (bit - (bit - 4) % 6);
            }
            const int32_t lo = int32_t(std::lower_bound(t, t + n, p & connus, avant) - t);
            const int32_t hi = int32_t(std::upper_bound(t, t + n, p | ~connus, apres) - t);
            fin[size_t(lo)] = std::max(fin[size_t(lo)], hi);
        }
        TMergeSort<TEntreeTriee, TOrdreTriees> tri(TOrdreTriees{this, &repetee});
        for (int32_t i = 0; i < n;) {
            int32_t f = fin[size_t(i)];
            for (int32_t j = i + 1; j < f; ++j) f = std::max(f, fin[size_t(j)]);
            if (f - i > 1) tri.SortRange(t, n - 1, f, i);
            i = f;
        }
    }
    // Merges runs k and k + 1 of `bas` (run k alone when it is the last), in `de`, into
    // the same places of `vers`. An entry of the first run goes first on a tie, as in the
    // sort; and every two entries that end side by side have been compared, as there.
    void FusionnerParties(const std::vector<TPartieTri>& bas, size_t k, const TEntreeTriee* de,
                          TPartieTri& fusion, TEntreeTriee* vers) const {
        const TPartieTri& a = bas[k];
        fusion.Repetee = a.Repetee;
        if (k + 1 == bas.size()) {
            std::copy(de + a.Debut, de + a.Fin, vers + a.Debut);
            return;
        }
        const TPartieTri& b = bas[k + 1];
        fusion.Repetee = fusion.Repetee || b.Repetee;
        int32_t i = a.Debut, j = b.Debut, d = a.Debut;
        while (i < a.Fin && j < b.Fin)
            vers[d++] = ComparerTriees(de[j], de[i], fusion.Repetee) < 0 ? de[j++] : de[i++];
        d = int32_t(std::copy(de + i, de + a.Fin, vers + d) - vers);
        std::copy(de + j, de + b.Fin, vers + d);
    }
    void AbandonnerTriCharges() override {
        FNiveaux.clear();
        FTriees = std::vector<TEntreeTriee>();
        FFusion = std::vector<TEntreeTriee>();
        FTriComplet = false;
    }
    // Sorts the appended entries in entry order: TChargementIndexes has sorted them in
    // parts, or they are sorted here, in one. FCharges is left as it was when one raises.
    void TrierCharges() {
        if (!FTriComplet || FTriees.size() != FCharges.size()) {
            DecouperCharges(1);
            TrierPartieCharges(0);
        }
        const TEntreeTriee* triees = TrieesDuNiveau(FNiveaux.size() - 1);
        FCleRepetee = FCleRepetee || FNiveaux.back().Parties.front().Repetee;
        for (size_t i = 0; i < FCharges.size(); ++i) FCharges[i] = {triees[i].Numero, triees[i].Prefixe};
        AbandonnerTriCharges();
    }
    // Places the unique entries a load appended: one sort, on the prefixes where they
    // decide, and the whole list assigned at once into an empty index.
    void PlacerCharges() {
        if (FCharges.empty()) return;
        FChargeAuMoinsUne = true;
        if (!FChargesTriees) TrierCharges();
        FChargesTriees = true;
        std::vector<TEntreeChargee> entrees;
        entrees.swap(FCharges);
        // Merged with the placed entries, comparing as the sort did: every two entries
        // that end side by side have then been compared.
        std::vector<uint32_t> places, numeros;
        std::vector<uint64_t> prefixesPlaces, prefixes;
        if constexpr (kPrefixe) {
            FListeTriee.Exporter(places, prefixesPlaces);
        } else {
            places = FListeTriee.Items();
            prefixesPlaces.resize(places.size());
            for (size_t i = 0; i < places.size(); ++i) prefixesPlaces[i] = FListeTriee.Prefixe(int32_t(i));
        }
        const size_t total = places.size() + entrees.size();
        numeros.reserve(total);
        prefixes.reserve(total);
        size_t i = 0;
        for (const TEntreeChargee& e : entrees) {
            while (i < places.size() && ComparerCharges({places[i], prefixesPlaces[i]}, e) < 0) {
                numeros.push_back(places[i]);
                prefixes.push_back(prefixesPlaces[i++]);
            }
            numeros.push_back(e.Numero);
            prefixes.push_back(e.Prefixe);
        }
        numeros.insert(numeros.end(), places.begin() + ptrdiff_t(i), places.end());
        prefixes.insert(prefixes.end(), prefixesPlaces.begin() + ptrdiff_t(i), prefixesPlaces.end());
        FListeTriee.Assign(numeros.data(), prefixes.data(), int32_t(numeros.size()));
    }
    // Whether no two neighbours tie on a key where either is unique.
    bool SansCleUniqueRepetee() {
        std::vector<uint32_t> numeros;
        std::vector<uint64_t> prefixes;
        ExporterPlaces(numeros, prefixes);
        for (size_t i = 1; i < numeros.size(); ++i) {
            if (!prefixes.empty() && ComparerPrefixesTri(prefixes[i - 1], prefixes[i]) != 0) continue;
            const void* r1 = Rec(numeros[i - 1]);
            const void* r2 = Rec(numeros[i]);
            if (FCmp(r1, r2, 0) == 0 && (Decl(r1) == 1 || Decl(r2) == 1)) return false;
        }
        return true;
    }
    std::vector<TEntreeChargee> FCharges;  // unique entries a load appended, not yet placed
    std::vector<TEntreeTriee> FTriees;     // FCharges being sorted, in the parts below
    std::vector<TEntreeTriee> FFusion;     // where the odd levels of merges go
    std::vector<TNiveauTri> FNiveaux;      // the runs of the sort in parts (PreparerTriCharges)
    bool FTriComplet = false;              // FNiveaux ends in one run, sorted
    bool FChargesTriees = true;            // FCharges came in entry order so far
    uint32_t FReserveCharges = 0;          // articles last announced to Reserver
    bool FChargement = false;              // a load is under way (DebuterChargement)
    bool FCreationChargee = false;         // AvantCreation let one through unchecked, unconfirmed yet
    bool FChargementIncertain = false;     // a later hook refused a creation let through unchecked
    bool FChargeAuMoinsUne = false;        // the load has placed appended entries already
    bool FCleRepetee = false;              // the sort of appended entries met two equal keys
    bool FListeSure = false;               // every two neighbours placed were compared so (no scan)

    // The search of a key of one 32-bit integer named at run time (DeclarerCleCardinal,
    // DeclarerCleEntier), compiled with that comparison inline: searching is the hot path,
    // the rest goes through FCmp.
    using TChercherPlat = int32_t (*)(TIndexComparaisonImpl& index, const void* cle, uint64_t prefixe,
                                      int32_t decl, uint32_t numero, int32_t nbChamps, int32_t debut,
                                      bool& egal);
    TChercherPlat FChercherPlat = nullptr;
    // The flat search comparing inline the key's one integer at the offset held in
    // `Offset`, in the order of C (TComparaisonCardinal, TComparaisonEntier).
    template <class C, int64_t TIndexComparaisonImpl::*Offset>
    static int32_t ChercherPlatEntier32(TIndexComparaisonImpl& index, const void* cle, uint64_t prefixe,
                                        int32_t decl, uint32_t numero, int32_t nbChamps, int32_t debut,
                                        bool& egal) {
        if constexpr (!kPrefixe) {
            const int64_t o = index.*Offset;
            return index.ChercherPlat(C{o, o}, cle, prefixe, decl, numero, nbChamps, debut, egal);
        } else {
            (void)index, (void)cle, (void)prefixe, (void)decl, (void)numero, (void)nbChamps, (void)debut;
            egal = false;  // never installed for a key with prefixes
            return 0;
        }
    }
    int64_t FOffsetCardinal = -1;  // the key's Cardinal in the record (DeclarerCleCardinal); -1 none
    int64_t FOffsetEntier = -1;    // the key's Integer in the record (DeclarerCleEntier); -1 none
    // The creation under way was found after every placed entry, by ApresDernier in its
    // AvantCreation: it goes at the end (FPlaceNouvelle), as a unique entry.
    bool FAjoutEnFin = false;
    // Unique entries created, outside a transaction, with a key that does not come last
    // (a table read in another order than its key): a small sorted run beside the placed
    // entries, each with its place among them, merged when it grows past LimiteRecents
    // and before any other use. Each creation then shifts the run, not the whole index.
    std::vector<TEntreeRecente> FRecents;
    int32_t FPlaceRecente = -1;  // where AvantCreation put the new entry in the run; -1 placed
    size_t LimiteRecents() const {
        // About the square root of the placed entries: shifting the run and merging it
        // then cost alike.
        return std::max<size_t>(256, size_t(std::sqrt(double(FListeTriee.Count()))) * 2);
    }
    // Place in the recent run of a key that goes at `place` among the placed entries;
    // `egal`: an entry there has the same key. Only the recent entries bound for that
    // same place can tie with it or straddle it: the keys of the others are on the other
    // side of a placed key from it, so they are skipped without reaching their records.
    int32_t ChercherRecents(const void* cle, int32_t place, bool& egal) const {
        egal = false;
        const auto premier = std::partition_point(
            FRecents.begin(), FRecents.end(), [place](const TEntreeRecente& r) { return r.Place < place; });
        const auto dernier = std::partition_point(
            premier, FRecents.end(), [place](const TEntreeRecente& r) { return r.Place == place; });
        int32_t lo = int32_t(premier - FRecents.begin()), hi = int32_t(dernier - FRecents.begin());
        while (lo < hi) {
            const int32_t mid = int32_t(uint32_t(lo + hi) >> 1);
            const int32_t c = FCmp(Rec(FRecents[size_t(mid)].Numero), cle, 0);
            if (c == 0) {
                egal = true;
                return mid;
            }
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // Placed entries in index order; the blocks with prefixes only where keys have them.
    std::conditional_t<kPrefixe, TEntreesIndex<true>, TEntreesPlates> FListeTriee;
    Cmp FCmp;
    std::vector<TArticleXi_*> FTampon;
    // Grouped removals (TSuppressionsGroupees) noted and not yet taken out; flat lists
    // only: the blocks shift one block per removal.
    std::vector<uint32_t> FSupprimesDifferes;
    bool FSuppressionNotee = false;  // AvantSuppression noted the removal to come
    // Grouped modifications (TModificationsGroupees): AvantModification let the one to
    // come change its key in place; keys changed so, the placed entries may be out of
    // order until re-sorted; and the group changed a key since it began.
    bool FModificationNotee = false;
    bool FAReclasser = false;
    bool FModifieEnGroupe = false;
};

}  // namespace orv
