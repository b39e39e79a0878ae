// Curricula and modules: a curriculum is a named, coded programme of study, a module a
// named, coded block of teaching that several curricula may share. Each is owned by a
// user copy; the links table puts modules into curricula. What else hangs on a
// curriculum (courses, resources, subjects) refers to it, so it cannot go while linked.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "model/users/CopieUtilisateur.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

namespace cursus {

// The other number of each link of a link table, in the order given.
template <auto Membre, class Table>
std::vector<uint32_t> AutreNumeroDesRelations(const Table& ATable, const std::vector<uint32_t>& ARelations) {
    std::vector<uint32_t> r;
    r.reserve(ARelations.size());
    for (uint32_t n : ARelations) r.push_back(ATable.GetPointeurArticleExistant(n)->*Membre);
    return r;
}

}  // namespace cursus

struct TypeCursus {
    uint32_t Ident = 0;
    QString Libelle;
    QString Code;
    uint32_t Proprietaire = 0;  // a user copy, 0 for none
};
ORV_RECORD(TypeCursus, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Code), ORV_CHAMP(Proprietaire));
ORV_REFERENCES(TypeCursus, ORV_VERS_OU_ZERO(Proprietaire, TXiCopieUtilisateur));

class TXiCursus_Base : public TXiClientServeur<TypeCursus> {
    ORV_CLASSE(TXiCursus_Base, TXiClientServeur<TypeCursus>)
public:
    using TCleLibelleCode = TCle<Champ<&TypeCursus::Libelle>, Champ<&TypeCursus::Code>>;
    using TCleCodeLibelle = TCle<Champ<&TypeCursus::Code>, Champ<&TypeCursus::Libelle>>;
    using TCleProprietaire = TCle<Champ<&TypeCursus::Proprietaire>>;

    explicit TXiCursus_Base(TXiCopieUtilisateur* ACopiesUtilisateur);

    // The curricula of user copy ACopie, in ascending number.
    std::vector<uint32_t> GetCursusDuProprietaire(uint32_t ACopie);

    TIndexComparaison<TypeCursus, TCleLibelleCode>* CleLibelleCode() const { return FCleLibelleCode; }
    TIndexComparaison<TypeCursus, TCleCodeLibelle>* CleCodeLibelle() const { return FCleCodeLibelle; }

protected:
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TIndexComparaison<TypeCursus, TCleLibelleCode>* FCleLibelleCode;  // unique
    TIndexComparaison<TypeCursus, TCleCodeLibelle>* FCleCodeLibelle;
    TIndexComparaison<TypeCursus, TCleProprietaire>* FCleProprietaire;
};

class TXiCursus : public TXiCursus_Base {
    ORV_CLASSE(TXiCursus, TXiCursus_Base)
public:
    using TXiCursus_Base::TXiCursus_Base;
    // Owned by the connected user's copy.
    void RemplirValeursParDefaut(TypeCursus& ACursus) override;
};

struct TypeModule {
    uint32_t Ident = 0;
    QString Libelle;
    QString Code;
    uint32_t Proprietaire = 0;  // a user copy, 0 for none
};
ORV_RECORD(TypeModule, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Code), ORV_CHAMP(Proprietaire));
ORV_REFERENCES(TypeModule, ORV_VERS_OU_ZERO(Proprietaire, TXiCopieUtilisateur));

class TXiModule_Base : public TXiClientServeur<TypeModule> {
    ORV_CLASSE(TXiModule_Base, TXiClientServeur<TypeModule>)
public:
    using TCleLibelleCode = TCle<Champ<&TypeModule::Libelle>, Champ<&TypeModule::Code>>;
    using TCleCodeLibelle = TCle<Champ<&TypeModule::Code>, Champ<&TypeModule::Libelle>>;
    using TCleProprietaire = TCle<Champ<&TypeModule::Proprietaire>>;

    explicit TXiModule_Base(TXiCopieUtilisateur* ACopiesUtilisateur);

    // The modules of user copy ACopie, in ascending number.
    std::vector<uint32_t> GetModulesDuProprietaire(uint32_t ACopie);

    TIndexComparaison<TypeModule, TCleLibelleCode>* CleLibelleCode() const { return FCleLibelleCode; }
    TIndexComparaison<TypeModule, TCleCodeLibelle>* CleCodeLibelle() const { return FCleCodeLibelle; }

protected:
    TXiCopieUtilisateur* FCopiesUtilisateur;
    TIndexComparaison<TypeModule, TCleLibelleCode>* FCleLibelleCode;  // unique
    TIndexComparaison<TypeModule, TCleCodeLibelle>* FCleCodeLibelle;
    TIndexComparaison<TypeModule, TCleProprietaire>* FCleProprietaire;
};

class TXiModule : public TXiModule_Base {
    ORV_CLASSE(TXiModule, TXiModule_Base)
public:
    using TXiModule_Base::TXiModule_Base;
    // Owned by the connected user's copy.
    void RemplirValeursParDefaut(TypeModule& AModule) override;
};

// One module in one curriculum.
struct TypeRelationCursusModule {
    uint32_t Ident = 0;
    uint32_t NumeroCursus = 0;
    uint32_t NumeroModule = 0;
};
ORV_RECORD(TypeRelationCursusModule, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCursus), ORV_CHAMP(NumeroModule));
ORV_REFERENCES(TypeRelationCursusModule, ORV_VERS(NumeroCursus, TXiCursus),
               ORV_VERS(NumeroModule, TXiModule));

class TXiRelationCursusModule_Base : public TXiClientServeur<TypeRelationCursusModule> {
    ORV_CLASSE(TXiRelationCursusModule_Base, TXiClientServeur<TypeRelationCursusModule>)
public:
    using TCleCursusModule =
        TCle<Champ<&TypeRelationCursusModule::NumeroCursus>, Champ<&TypeRelationCursusModule::NumeroModule>>;
    using TCleModuleCursus =
        TCle<Champ<&TypeRelationCursusModule::NumeroModule>, Champ<&TypeRelationCursusModule::NumeroCursus>>;

    TXiRelationCursusModule_Base(TXiCursus* ACursus, TXiModule* AModules);

    // The links of a curriculum in module order, and of a module in curriculum order.
    std::vector<uint32_t> GetRelationsDuCursus(uint32_t ACursus);
    std::vector<uint32_t> GetRelationsDuModule(uint32_t AModule);
    // The modules of a curriculum, ascending; the curricula of a module, ascending.
    std::vector<uint32_t> GetModulesDuCursus(uint32_t ACursus);
    std::vector<uint32_t> GetCursusDuModule(uint32_t AModule);

protected:
    TXiCursus* FCursus;
    TXiModule* FModules;
    TIndexComparaison<TypeRelationCursusModule, TCleCursusModule>* FCleCursusModule;  // unique
    TIndexComparaison<TypeRelationCursusModule, TCleModuleCursus>* FCleModuleCursus;
};

class TXiRelationCursusModule : public TXiRelationCursusModule_Base {
    ORV_CLASSE(TXiRelationCursusModule, TXiRelationCursusModule_Base)
public:
    ~TXiRelationCursusModule() override;
    using TXiRelationCursusModule_Base::TXiRelationCursusModule_Base;
};

}  // namespace orv
