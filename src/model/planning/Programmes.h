// Teaching programmes: each resource's named programmes, their ordered contents, and the
// links that associate a programme with a subject and the resources of one teaching
// service, all the links of one association sharing an IdentRPR.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

class TXiMatiere;
class TXiRessource;

// --- programmes ---

struct TypeProgramme {
    uint32_t Ident = 0;
    QString Nom;               // also its display text
    uint32_t NoRessource = 0;  // whose programme it is, mandatory
};
ORV_RECORD(TypeProgramme, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(NoRessource));
ORV_REFERENCES(TypeProgramme, ORV_VERS(NoRessource, TXiRessource));

class TXiProgramme_Base : public TXiClientServeur<TypeProgramme> {
    ORV_CLASSE(TXiProgramme_Base, TXiClientServeur<TypeProgramme>)
public:
    using TCleRessourceNom = TCle<Champ<&TypeProgramme::NoRessource>, Champ<&TypeProgramme::Nom>>;

    explicit TXiProgramme_Base(TXiRessource* ARessources);

    // The resource's programmes by name.
    std::vector<uint32_t> GetProgrammesDeRessource(uint32_t ARessource);
    // Unique: a resource never has two programmes of one name.
    TIndexComparaison<TypeProgramme, TCleRessourceNom>* CleRessourceNom() const { return FCleRessourceNom; }

protected:
    TXiRessource* FRessources;
    TIndexComparaison<TypeProgramme, TCleRessourceNom>* FCleRessourceNom;
};

class TXiProgramme : public TXiProgramme_Base {
    ORV_CLASSE(TXiProgramme, TXiProgramme_Base)
public:
    ~TXiProgramme() override;
    using TXiProgramme_Base::TXiProgramme_Base;
};

// --- contents of a programme ---

struct TypeProgrammeContenu {
    uint32_t Ident = 0;
    uint32_t NoProgramme = 0;  // mandatory
    QString Nom;               // also its display text
    QString Description;
    int32_t NbSeance = 0;  // lessons it takes
    int32_t NoOrdre = 0;   // rank within its programme; ranks may repeat
};
ORV_RECORD(TypeProgrammeContenu, ORV_CHAMP(Ident), ORV_CHAMP(NoProgramme), ORV_CHAMP(Nom),
           ORV_CHAMP(Description), ORV_CHAMP(NbSeance), ORV_CHAMP(NoOrdre));
ORV_REFERENCES(TypeProgrammeContenu, ORV_VERS(NoProgramme, TXiProgramme));

class TXiProgrammeContenu_Base : public TXiClientServeur<TypeProgrammeContenu> {
    ORV_CLASSE(TXiProgrammeContenu_Base, TXiClientServeur<TypeProgrammeContenu>)
public:
    using C = TypeProgrammeContenu;
    using TCleProgrammeNom = TCle<Champ<&C::NoProgramme>, Champ<&C::Nom>>;
    using TCleProgrammeOrdre = TCle<Champ<&C::NoProgramme>, Champ<&C::NoOrdre>>;

    explicit TXiProgrammeContenu_Base(TXiProgramme* AProgrammes);

    // The programme's contents by rank, equal ranks in ascending number.
    std::vector<uint32_t> GetContenusDuProgramme(uint32_t AProgramme);
    TIndexComparaison<C, TCleProgrammeNom>* CleProgrammeNom() const { return FCleProgrammeNom; }
    TIndexComparaison<C, TCleProgrammeOrdre>* CleProgrammeOrdre() const { return FCleProgrammeOrdre; }

protected:
    TXiProgramme* FProgrammes;
    TIndexComparaison<C, TCleProgrammeNom>* FCleProgrammeNom;  // unique
    TIndexComparaison<C, TCleProgrammeOrdre>* FCleProgrammeOrdre;
};

class TXiProgrammeContenu : public TXiProgrammeContenu_Base {
    ORV_CLASSE(TXiProgrammeContenu, TXiProgrammeContenu_Base)
public:
    ~TXiProgrammeContenu() override;
    using TXiProgrammeContenu_Base::TXiProgrammeContenu_Base;
};

// --- links of a programme to a subject and resources ---

struct TypeRelationProgrammeRessource {
    uint32_t Ident = 0;
    uint32_t NumeroProgramme = 0;  // mandatory
    uint32_t NumeroMatiere = 0;    // mandatory
    uint32_t NumeroRessource = 0;  // mandatory
    uint32_t IdentRPR = 0;         // the association the link belongs to
};
ORV_RECORD(TypeRelationProgrammeRessource, ORV_CHAMP(Ident), ORV_CHAMP(NumeroProgramme),
           ORV_CHAMP(NumeroMatiere), ORV_CHAMP(NumeroRessource), ORV_CHAMP(IdentRPR));
ORV_REFERENCES(TypeRelationProgrammeRessource, ORV_VERS(NumeroProgramme, TXiProgramme),
               ORV_VERS(NumeroMatiere, TXiMatiere), ORV_VERS(NumeroRessource, TXiRessource));

class TXiRelationProgrammeRessource_Base : public TXiClientServeur<TypeRelationProgrammeRessource> {
    ORV_CLASSE(TXiRelationProgrammeRessource_Base, TXiClientServeur<TypeRelationProgrammeRessource>)
public:
    using L = TypeRelationProgrammeRessource;
    using TCleAssociation = TCle<Champ<&L::NumeroProgramme>, Champ<&L::NumeroMatiere>, Champ<&L::IdentRPR>,
                                 Champ<&L::NumeroRessource>>;
    using TCleRessourceProgramme = TCle<Champ<&L::NumeroRessource>, Champ<&L::NumeroProgramme>>;
    using TCleProgrammeIdentRPR = TCle<Champ<&L::NumeroProgramme>, Champ<&L::IdentRPR>>;
    using TCleMatiere = TCle<Champ<&L::NumeroMatiere>>;
    using TCleIdentRPR = TCle<Champ<&L::IdentRPR>>;

    TXiRelationProgrammeRessource_Base(TXiMatiere* AMatieres, TXiProgramme* AProgrammes,
                                       TXiRessource* ARessources);

    // The programme's links by association.
    std::vector<uint32_t> GetRelationsDuProgramme(uint32_t AProgramme);
    // The links of a subject, in ascending number.
    std::vector<uint32_t> GetRelationsDeMatiere(uint32_t AMatiere);
    // The links of one association, in ascending number.
    std::vector<uint32_t> GetRelationsDeIdentRPR(uint32_t AIdentRPR);
    // The lowest association number from 1 up that no link uses yet.
    uint32_t GetIdentRPRLibre();

    // The walks of the placement engine: programme, subject, association then resource
    // (unique); resource then programme.
    TIndexComparaison<L, TCleAssociation>* CleAssociation() const { return FCleAssociation; }
    TIndexComparaison<L, TCleRessourceProgramme>* CleRessourceProgramme() const {
        return FCleRessourceProgramme;
    }
    TIndexComparaison<L, TCleIdentRPR>* CleIdentRPR() const { return FCleIdentRPR; }

protected:
    TXiMatiere* FMatieres;
    TXiProgramme* FProgrammes;
    TXiRessource* FRessources;
    TIndexComparaison<L, TCleAssociation>* FCleAssociation;  // unique
    TIndexComparaison<L, TCleRessourceProgramme>* FCleRessourceProgramme;
    TIndexComparaison<L, TCleProgrammeIdentRPR>* FCleProgrammeIdentRPR;
    TIndexComparaison<L, TCleMatiere>* FCleMatiere;
    TIndexComparaison<L, TCleIdentRPR>* FCleIdentRPR;
};

class TXiRelationProgrammeRessource : public TXiRelationProgrammeRessource_Base {
    ORV_CLASSE(TXiRelationProgrammeRessource, TXiRelationProgrammeRessource_Base)
public:
    ~TXiRelationProgrammeRessource() override;
    using TXiRelationProgrammeRessource_Base::TXiRelationProgrammeRessource_Base;
};

}  // namespace orv
