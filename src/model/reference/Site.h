// The sites an establishment teaches on, one of which may be the default site, and the
// journeys between them, whose travelling times the site constraints of the placement
// read. Rooms and courses name a site by article number.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/ChaineCourte.h"
#include "foundation/types/ConversionChaine.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// The system colour of button faces: a new site's colour, and the colour of no site.
inline constexpr TColor clBtnFace = TColor(0xFF00000F);

// What asks for the default site: a new course gets none, a room or a course model does.
inline constexpr uint8_t cGenreDemandeSiteModeleCours = 0;
inline constexpr uint8_t cGenreDemandeSiteCours = 1;
inline constexpr uint8_t cGenreDemandeSiteSalle = 2;

struct TypeSite {
    uint32_t Ident = 0;
    TypeChaineCourte30 Nom;
    TColor Couleur = 0;
    bool EstParDefaut = false;
};
ORV_RECORD(TypeSite, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Couleur), ORV_CHAMP(EstParDefaut));

class TXiSite_Base : public TXiClientServeur<TypeSite> {
    ORV_CLASSE(TXiSite_Base, TXiClientServeur<TypeSite>)
public:
    using TCleNom = TCle<Champ<&TypeSite::Nom>>;
    using TCleEstParDefaut = TCle<Champ<&TypeSite::EstParDefaut>>;
    TXiSite_Base();

protected:
    TIndexComparaison<TypeSite, TCleNom>* FCleNom;                    // unique, the empty name too
    TIndexComparaison<TypeSite, TCleEstParDefaut>* FCleEstParDefaut;  // not unique
};

class TXiSite : public TXiSite_Base {
    ORV_CLASSE(TXiSite, TXiSite_Base)
public:
    // The site flagged as default stays; any other number may go.
    bool EstSupprimable(uint32_t n) override { return !EstSiteParDefaut(n); }
    // Every field set here, the ident left as it is.
    void RemplirValeursParDefaut(TypeSite& ASite) override;

    // 0 when no site has that name (case ignored).
    uint32_t ChercherSiteParNom(const TypeChaineCourte30& ANom);
    // False when n is not a row.
    bool EstSiteParDefaut(uint32_t n) const;
    // 0 for a course (AGenre 1); else the lowest-numbered site flagged as default, 0 when
    // none.
    uint32_t GetSiteParDefaut(uint8_t AGenre);
    // Empty when n is not a row.
    QString GetNomSite(uint32_t n) const;
    // The given numbers that are rows, in name order.
    void TrierParNom(const std::vector<uint32_t>& ANumeros, std::vector<uint32_t>& ATries);
    // clBtnFace when n is not a row.
    TColor GetCouleurSite(uint32_t n) const;
};

struct TypeTrajetSite {
    uint32_t Ident = 0;
    uint32_t NumeroSiteA = 0;
    uint32_t NumeroSiteB = 0;
    int32_t DureeTrajet = 0;  // minutes from A to B, 0 for none; negative values are markers
};
ORV_RECORD(TypeTrajetSite, ORV_CHAMP(Ident), ORV_CHAMP(NumeroSiteA), ORV_CHAMP(NumeroSiteB),
           ORV_CHAMP(DureeTrajet));
ORV_REFERENCES(TypeTrajetSite, ORV_VERS(NumeroSiteA, TXiSite), ORV_VERS(NumeroSiteB, TXiSite));

class TXiTrajetSite_Base : public TXiClientServeur<TypeTrajetSite> {
    ORV_CLASSE(TXiTrajetSite_Base, TXiClientServeur<TypeTrajetSite>)
public:
    using TCleAB = TCle<Champ<&TypeTrajetSite::NumeroSiteA>, Champ<&TypeTrajetSite::NumeroSiteB>>;
    using TCleBA = TCle<Champ<&TypeTrajetSite::NumeroSiteB>, Champ<&TypeTrajetSite::NumeroSiteA>>;
    explicit TXiTrajetSite_Base(TXiSite* ASites);

protected:
    TXiSite* FSites;
    TIndexComparaison<TypeTrajetSite, TCleAB>* FCleAB;  // unique: one journey per ordered pair
    TIndexComparaison<TypeTrajetSite, TCleBA>* FCleBA;  // not unique
};

class TXiTrajetSite : public TXiTrajetSite_Base {
    ORV_CLASSE(TXiTrajetSite, TXiTrajetSite_Base)
public:
    ~TXiTrajetSite() override;
    using TXiTrajetSite_Base::TXiTrajetSite_Base;
    // The journeys from or to site s, in ascending number, each once.
    std::vector<uint32_t> ListerTrajetsDeSite(uint32_t s);
    // The journey from a to b, that direction only; 0 when none.
    uint32_t ChercherTrajet(uint32_t a, uint32_t b);
};

}  // namespace orv
