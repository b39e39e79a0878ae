// The division of classes into parts: partitions of a class (a named partition holds TD
// parts, the one unnamed partition of a class holds its option parts), the membership of
// a part in a partition, links between two parts, and the full-name labels of classes
// and rooms. None checks the genre of the resources it names: its writers do.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/types/ConversionChaine.h"
#include "model/parameters/GenreRessource.h"
#include "model/planning/Ressource.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

// --- partitions ---

struct TypePartition {
    uint32_t Ident = 0;
    QString Nom;  // empty for the partition of option parts
    uint32_t NumeroClasse = 0;
    TColor CouleurParties = 0;
};
ORV_RECORD(TypePartition, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(NumeroClasse),
           ORV_CHAMP(CouleurParties));
ORV_REFERENCES(TypePartition, ORV_VERS(NumeroClasse, TXiRessource));

class TXiPartition_Base : public TXiClientServeur<TypePartition> {
    ORV_CLASSE(TXiPartition_Base, TXiClientServeur<TypePartition>)
public:
    // Names are unique within a class, so a class has one unnamed partition at most.
    using TCleClasseNom = TCle<Champ<&TypePartition::NumeroClasse>, Champ<&TypePartition::Nom>>;

    explicit TXiPartition_Base(TXiRessource* ARessources);

    // 0 when none.
    uint32_t ChercherPartition(uint32_t AClasse, const QString& ANom);
    // In name order.
    std::vector<uint32_t> GetPartitionsDeClasse(uint32_t AClasse);
    // In name order, the partitions of the kind of AGenre: the unnamed one for Option,
    // the named ones for TD, none for any other genre.
    void ListerPartitionsDeClasse(uint32_t AClasse, TypeGenreRessource AGenre, std::vector<uint32_t>& AListe);

protected:
    TXiRessource* FRessources;
    TIndexComparaison<TypePartition, TCleClasseNom>* FCleClasseNom;  // unique
};

class TXiPartition : public TXiPartition_Base {
    ORV_CLASSE(TXiPartition, TXiPartition_Base)
public:
    ~TXiPartition() override;
    using TXiPartition_Base::TXiPartition_Base;
};

// --- parts in partitions ---

struct TypeRelationRessourcePartition {
    uint32_t Ident = 0;
    uint32_t NumeroRessource = 0;  // the part
    uint32_t NumeroPartition = 0;
};
ORV_RECORD(TypeRelationRessourcePartition, ORV_CHAMP(Ident), ORV_CHAMP(NumeroRessource),
           ORV_CHAMP(NumeroPartition));
ORV_REFERENCES(TypeRelationRessourcePartition, ORV_VERS(NumeroRessource, TXiRessource),
               ORV_VERS(NumeroPartition, TXiPartition));

class TXiRelationRessourcePartition_Base : public TXiClientServeur<TypeRelationRessourcePartition> {
    ORV_CLASSE(TXiRelationRessourcePartition_Base, TXiClientServeur<TypeRelationRessourcePartition>)
public:
    using R = TypeRelationRessourcePartition;
    // A part is in one partition at most.
    using TCleRessource = TCle<Champ<&R::NumeroRessource>>;
    using TClePartitionRessource = TCle<Champ<&R::NumeroPartition>, Champ<&R::NumeroRessource>>;

    TXiRelationRessourcePartition_Base(TXiPartition* APartitions, TXiRessource* ARessources);

    // The membership of the part; 0 when none.
    uint32_t ChercherRelationDeRessource(uint32_t APartie);
    // By ascending part.
    std::vector<uint32_t> ListerRelationsDePartition(uint32_t APartition);
    // 0 when the part is in none.
    uint32_t GetPartitionDeRessource(uint32_t APartie);
    // The class of the part's partition, 0 when the part is in none; raises
    // EExceptionArticleInexistant when the partition is not an article.
    uint32_t GetClasseDePartie(uint32_t APartie);
    // Ascending.
    std::vector<uint32_t> ListerRessourcesDePartition(uint32_t APartition);

protected:
    TXiPartition* FPartitions;
    TXiRessource* FRessources;
    TIndexComparaison<R, TCleRessource>* FCleRessource;  // unique
    TIndexComparaison<R, TClePartitionRessource>* FClePartitionRessource;
};

class TXiRelationRessourcePartition : public TXiRelationRessourcePartition_Base {
    ORV_CLASSE(TXiRelationRessourcePartition, TXiRelationRessourcePartition_Base)
public:
    ~TXiRelationRessourcePartition() override;
    using TXiRelationRessourcePartition_Base::TXiRelationRessourcePartition_Base;
};

// --- links between parts ---

// A link has no direction, but the table keeps the pair in the order written: (a, b) and
// (b, a) may both be stored, and the searches look both ways.
struct TypeLiensPartie {
    uint32_t Ident = 0;
    uint32_t NumeroRessource1 = 0;
    uint32_t NumeroRessource2 = 0;
};
ORV_RECORD(TypeLiensPartie, ORV_CHAMP(Ident), ORV_CHAMP(NumeroRessource1), ORV_CHAMP(NumeroRessource2));
ORV_REFERENCES(TypeLiensPartie, ORV_VERS(NumeroRessource1, TXiRessource),
               ORV_VERS(NumeroRessource2, TXiRessource));

class TXiLiensPartie_Base : public TXiClientServeur<TypeLiensPartie> {
    ORV_CLASSE(TXiLiensPartie_Base, TXiClientServeur<TypeLiensPartie>)
public:
    using R = TypeLiensPartie;
    using TCle12 = TCle<Champ<&R::NumeroRessource1>, Champ<&R::NumeroRessource2>>;
    using TCle21 = TCle<Champ<&R::NumeroRessource2>, Champ<&R::NumeroRessource1>>;

    explicit TXiLiensPartie_Base(TXiRessource* ARessources);

protected:
    TXiRessource* FRessources;
    TIndexComparaison<R, TCle12>* FCle12;  // unique
    TIndexComparaison<R, TCle21>* FCle21;
};

class TXiLiensPartie : public TXiLiensPartie_Base {
    ORV_CLASSE(TXiLiensPartie, TXiLiensPartie_Base)
public:
    ~TXiLiensPartie() override;
    using TXiLiensPartie_Base::TXiLiensPartie_Base;

    // The link stored as (a, b); 0 when none.
    uint32_t ChercherLienOrdonne(uint32_t APartieA, uint32_t APartieB);
    // The link (a, b), else (b, a); 0 when none.
    uint32_t ChercherLien(uint32_t APartieA, uint32_t APartieB);
    // The parts linked to r either way, ascending without repeats.
    std::vector<uint32_t> PartenairesDe(uint32_t APartie);
    // The links stored with the part first (by second part), or second (by first part).
    std::vector<uint32_t> ListerLiensOuPremiere(uint32_t APartie);
    std::vector<uint32_t> ListerLiensOuSeconde(uint32_t APartie);
    // Every link, by first part then second.
    std::vector<uint32_t> ListerLiens() { return FCle12->ListeNumeros(); }
};

// --- full-name labels ---

struct TypeLibelleClasse {
    uint32_t Ident = 0;
    uint32_t NumeroClasse = 0;
    QString NomComplet;
};
ORV_RECORD(TypeLibelleClasse, ORV_CHAMP(Ident), ORV_CHAMP(NumeroClasse), ORV_CHAMP(NomComplet));
ORV_REFERENCES(TypeLibelleClasse, ORV_VERS(NumeroClasse, TXiRessource));

class TXiLibelleClasse_Base : public TXiClientServeur<TypeLibelleClasse> {
    ORV_CLASSE(TXiLibelleClasse_Base, TXiClientServeur<TypeLibelleClasse>)
public:
    using TCleClasse = TCle<Champ<&TypeLibelleClasse::NumeroClasse>>;
    using TCleNomComplet = TCle<Champ<&TypeLibelleClasse::NomComplet>>;

    explicit TXiLibelleClasse_Base(TXiRessource* ARessources);

protected:
    TXiRessource* FRessources;
    TIndexComparaison<TypeLibelleClasse, TCleClasse>* FCleClasse;  // unique: one label per class
    TIndexComparaison<TypeLibelleClasse, TCleNomComplet>* FCleNomComplet;
};

class TXiLibelleClasse : public TXiLibelleClasse_Base {
    ORV_CLASSE(TXiLibelleClasse, TXiLibelleClasse_Base)
public:
    ~TXiLibelleClasse() override;
    using TXiLibelleClasse_Base::TXiLibelleClasse_Base;
    // The label of the class; 0 when none.
    uint32_t ChercherLibelleDeClasse(uint32_t AClasse);
};

struct TypeLibelleSalle {
    uint32_t Ident = 0;
    uint32_t NumeroSalle = 0;
    QString NomComplet;
};
ORV_RECORD(TypeLibelleSalle, ORV_CHAMP(Ident), ORV_CHAMP(NumeroSalle), ORV_CHAMP(NomComplet));
ORV_REFERENCES(TypeLibelleSalle, ORV_VERS(NumeroSalle, TXiRessource));

class TXiLibelleSalle_Base : public TXiClientServeur<TypeLibelleSalle> {
    ORV_CLASSE(TXiLibelleSalle_Base, TXiClientServeur<TypeLibelleSalle>)
public:
    using TCleSalle = TCle<Champ<&TypeLibelleSalle::NumeroSalle>>;
    using TCleNomComplet = TCle<Champ<&TypeLibelleSalle::NomComplet>>;

    explicit TXiLibelleSalle_Base(TXiRessource* ARessources);

protected:
    TXiRessource* FRessources;
    TIndexComparaison<TypeLibelleSalle, TCleSalle>* FCleSalle;  // unique: one label per room
    TIndexComparaison<TypeLibelleSalle, TCleNomComplet>* FCleNomComplet;
};

class TXiLibelleSalle : public TXiLibelleSalle_Base {
    ORV_CLASSE(TXiLibelleSalle, TXiLibelleSalle_Base)
public:
    ~TXiLibelleSalle() override;
    using TXiLibelleSalle_Base::TXiLibelleSalle_Base;
    // The label of the room; 0 when none.
    uint32_t ChercherLibelleDeSalle(uint32_t ASalle);
    // The given label numbers that are rows, in full-name order.
    void TrierParNomComplet(const std::vector<uint32_t>& ALibelles, std::vector<uint32_t>& ATries);
};

}  // namespace orv
