// Who protects a resource (a user or a user group, by their copy in the planning), and
// the ranges of places of the week grid in which a resource wishes to work or is
// available, with the unions of those weeks at a place that the placement reads.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/planning/GenreDisponibilite.h"
#include "model/planning/Ressource.h"
#include "model/users/Administre.h"
#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct TypeProtectionRessource {
    uint32_t Ident = 0;
    TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;
    uint32_t NumeroRessource = 0;  // mandatory
    TypeAdministre Administre;     // the protecting user or group copy, mandatory
};
ORV_RECORD(TypeProtectionRessource, ORV_CHAMP(Ident), ORV_CHAMP(GenreRessource), ORV_CHAMP(NumeroRessource),
           ORV_CHAMP(Administre));
ORV_REFERENCES(TypeProtectionRessource, ORV_VERS(NumeroRessource, TXiRessource), ORV_DANS(Administre));

class TXiProtectionRessource_Base : public TXiClientServeur<TypeProtectionRessource> {
    ORV_CLASSE(TXiProtectionRessource_Base, TXiClientServeur<TypeProtectionRessource>)
public:
    using P = TypeProtectionRessource;
    using TCleRessourceAdministre =
        TCle<Champ<&P::GenreRessource>, Champ<&P::NumeroRessource>, Champ<&P::Administre>>;
    using TCleNumeroRessource = TCle<Champ<&P::NumeroRessource>>;
    using TCleRessource = TCle<Champ<&P::GenreRessource>, Champ<&P::NumeroRessource>>;
    using TCleAdministre = TCle<Champ<&P::Administre>>;

    TXiProtectionRessource_Base(TXiCopieGroupeUtilisateur* ACopiesGroupe,
                                TXiCopieUtilisateur* ACopiesUtilisateur, TXiRessource* ARessources);
    void DeclarerReferences() override;

protected:
    TXiCopieGroupeUtilisateur* FCopiesGroupe;
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TXiRessource* FRessources;
    TIndexComparaison<P, TCleRessourceAdministre>* FCleRessourceAdministre;  // unique
    TIndexComparaison<P>* FCleGenreNumeroAdministre;  // Administre.Genre, Administre.NumeroAdministre
    TIndexComparaison<P, TCleNumeroRessource>* FCleNumeroRessource;
    TIndexComparaison<P, TCleRessource>* FCleRessource;
    TIndexComparaison<P, TCleAdministre>* FCleAdministre;
};

class TXiProtectionRessource : public TXiProtectionRessource_Base {
    ORV_CLASSE(TXiProtectionRessource, TXiProtectionRessource_Base)
public:
    ~TXiProtectionRessource() override;
    using TXiProtectionRessource_Base::TXiProtectionRessource_Base;

    // The protections held by that user or group copy, in ascending number.
    void ListerProtectionsDeAdministre(const TypeAdministre& AAdministre, std::vector<uint32_t>& AListe);
    // The protections of that resource, in the order of its index.
    std::vector<uint32_t> ProtectionsDeRessource(uint32_t ARessource);
};

struct TypeDisponibiliteRessource {
    uint32_t Ident = 0;
    TypeGenreDisponibilite Genre = TypeGenreDisponibilite::GRVoeu;
    uint32_t NumeroRessource = 0;  // mandatory
    int32_t PlaceDebut = 0;        // first place of the week grid
    int32_t PlaceFin = 0;          // last place, included
    TypeDomaine DomaineDisponibilite;
};
ORV_RECORD(TypeDisponibiliteRessource, ORV_CHAMP(Ident), ORV_CHAMP(Genre), ORV_CHAMP(NumeroRessource),
           ORV_CHAMP(PlaceDebut), ORV_CHAMP(PlaceFin), ORV_CHAMP(DomaineDisponibilite));
ORV_REFERENCES(TypeDisponibiliteRessource, ORV_VERS(NumeroRessource, TXiRessource));

class TXiDisponibiliteRessource_Base : public TXiClientServeur<TypeDisponibiliteRessource> {
    ORV_CLASSE(TXiDisponibiliteRessource_Base, TXiClientServeur<TypeDisponibiliteRessource>)
public:
    using D = TypeDisponibiliteRessource;
    using TCleNumeroRessource = TCle<Champ<&D::NumeroRessource>>;
    using TCleRessourceGenre = TCle<Champ<&D::NumeroRessource>, Champ<&D::Genre>>;
    using TCleRessourceGenrePlace = TCle<Champ<&D::NumeroRessource>, Champ<&D::Genre>, Champ<&D::PlaceDebut>>;

    explicit TXiDisponibiliteRessource_Base(TXiRessource* ARessources);

protected:
    TXiRessource* FRessources;
    TIndexComparaison<D, TCleNumeroRessource>* FCleNumeroRessource;
    TIndexComparaison<D, TCleRessourceGenre>* FCleRessourceGenre;
    TIndexComparaison<D, TCleRessourceGenrePlace>*
        FCleRessourceGenrePlace;  // last: the others keep their rank
};

class TXiDisponibiliteRessource : public TXiDisponibiliteRessource_Base {
    ORV_CLASSE(TXiDisponibiliteRessource, TXiDisponibiliteRessource_Base)
public:
    ~TXiDisponibiliteRessource() override;
    using TXiDisponibiliteRessource_Base::TXiDisponibiliteRessource_Base;

    // The ranges of r sharing a week with ADomaine: the wishes, then the availabilities,
    // each in ascending number.
    void ListerDisponibilitesSurDomaine(uint32_t r, TypeDomaine ADomaine, std::vector<uint32_t>& AListe);
    // The ranges of r of kind AGenre, in key order.
    void ListerDisponibilitesDuGenre(uint32_t r, TypeGenreDisponibilite AGenre,
                                     std::vector<uint32_t>& AListe);
    // Whether r has a wish. Asked through the first availability of r, which repeated
    // changes to one owner find again without a search: wishes sort just before it.
    bool PossedeVoeux(uint32_t r);
    // The ranges of r of kind AGenre that share or touch a place of [ADebut..AFin], by
    // first place. Requires: the ranges of one kind do not overlap (the services keep it).
    void ListerDisponibilitesAutourDe(uint32_t r, TypeGenreDisponibilite AGenre, int32_t ADebut, int32_t AFin,
                                      std::vector<uint32_t>& AListe);
    // AVoir(n, range) for each range the listing above gives, in its order: the stores
    // copy what they need in the same walk. AVoir changes no range.
    template <class F>
    void ParcourirDisponibilitesAutourDe(uint32_t r, TypeGenreDisponibilite AGenre, int32_t ADebut,
                                         int32_t AFin, F&& AVoir) {
        TypeDisponibiliteRessource cle;
        cle.NumeroRessource = r;
        cle.Genre = AGenre;
        cle.PlaceDebut = ADebut;
        auto memeGenre = [&](const TypeDisponibiliteRessource& d) {
            return d.NumeroRessource == r && d.Genre == AGenre;
        };
        bool egal = false;
        int32_t rang = FCleRessourceGenrePlace->Position(&cle, 3, egal);
        // Ranges do not overlap: only the one just before may reach ADebut - 1.
        if (rang > 1) {
            const uint32_t n = FCleRessourceGenrePlace->NumeroDeRangPlace(rang - 1);
            const TypeDisponibiliteRessource& d = *GetPointeurArticleExistant(n);
            if (memeGenre(d) && int64_t(d.PlaceFin) >= int64_t(ADebut) - 1) AVoir(n, d);
        }
        for (uint32_t n; (n = FCleRessourceGenrePlace->NumeroDeRangPlace(rang)) != 0; ++rang) {
            const TypeDisponibiliteRessource& d = *GetPointeurArticleExistant(n);
            if (!memeGenre(d) || int64_t(d.PlaceDebut) > int64_t(AFin) + 1) break;
            AVoir(n, d);
        }
    }
    // Adds to the two sets the whole weeks of each range of r that covers place p and
    // shares a week with ADomaine (the sets are not cut to ADomaine).
    void DomainesEnPlace(uint32_t r, int32_t p, TypeDomaine ADomaine, TypeDomaine& ADomaineDisponibilite,
                         TypeDomaine& ADomaineVoeu);
    // Both sets emptied, then the unions over every resource of the list.
    void DomainesEnPlaceDeRessources(const std::vector<uint32_t>& ARessources, int32_t p,
                                     TypeDomaine ADomaine, TypeDomaine& ADomaineDisponibilite,
                                     TypeDomaine& ADomaineVoeu);
};

}  // namespace orv
