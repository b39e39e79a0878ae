/*
 * Builds the indexes of the curriculum table, the module table and the table linking the two, and
 * answers lookups through them. A search fills the key fields of a blank record and hands it to an
 * index, which gives back record numbers. To go from a curriculum to its modules, or the reverse,
 * the links are listed first and the opposite number is then read from each one. New curricula and
 * modules take the connected user's copy as owner.
 */
#include "model/planning/Cursus.h"

namespace orv {

TXiCursus_Base::TXiCursus_Base(TXiCopieUtilisateur* ACopiesUtilisateur)
    : FCopiesUtilisateur(ACopiesUtilisateur) {
    FCleLibelleCode = CreerIndex<TCleLibelleCode>(true);
    FCleCodeLibelle = CreerIndex<TCleCodeLibelle>(false);
    FCleProprietaire = CreerIndex<TCleProprietaire>(false);
}

std::vector<uint32_t> TXiCursus_Base::GetCursusDuProprietaire(uint32_t ACopie) {
    TypeCursus cle;
    cle.Proprietaire = ACopie;
    return FCleProprietaire->ListeNumerosCle(cle);
}

void TXiCursus::RemplirValeursParDefaut(TypeCursus& ACursus) {
    TXiCursus_Base::RemplirValeursParDefaut(ACursus);
    // Set after the base defaults so that they cannot overwrite it. Without a table of user copies
    // the owner is 0, meaning none.
    ACursus.Proprietaire = FCopiesUtilisateur ? FCopiesUtilisateur->NumeroCopieUtilisateurConnecte() : 0;
}

TXiModule_Base::TXiModule_Base(TXiCopieUtilisateur* ACopiesUtilisateur)
    : FCopiesUtilisateur(ACopiesUtilisateur) {
    FCleLibelleCode = CreerIndex<TCleLibelleCode>(true);
    FCleCodeLibelle = CreerIndex<TCleCodeLibelle>(false);
    FCleProprietaire = CreerIndex<TCleProprietaire>(false);
}

std::vector<uint32_t> TXiModule_Base::GetModulesDuProprietaire(uint32_t ACopie) {
    TypeModule cle;
    cle.Proprietaire = ACopie;
    return FCleProprietaire->ListeNumerosCle(cle);
}

void TXiModule::RemplirValeursParDefaut(TypeModule& AModule) {
    TXiModule_Base::RemplirValeursParDefaut(AModule);
    AModule.Proprietaire = FCopiesUtilisateur ? FCopiesUtilisateur->NumeroCopieUtilisateurConnecte() : 0;
}

TXiRelationCursusModule_Base::TXiRelationCursusModule_Base(TXiCursus* ACursus, TXiModule* AModules)
    : FCursus(ACursus), FModules(AModules) {
    FCleCursusModule = CreerIndex<TCleCursusModule>(true);
    FCleModuleCursus = CreerIndex<TCleModuleCursus>(false);
}

std::vector<uint32_t> TXiRelationCursusModule_Base::GetRelationsDuCursus(uint32_t ACursus) {
    TypeRelationCursusModule cle;
    cle.NumeroCursus = ACursus;
    // The 1 limits the match to the first key field, the curriculum; cle still holds module 0,
    // which must not take part.
    return FCleCursusModule->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiRelationCursusModule_Base::GetRelationsDuModule(uint32_t AModule) {
    TypeRelationCursusModule cle;
    cle.NumeroModule = AModule;
    return FCleModuleCursus->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiRelationCursusModule_Base::GetModulesDuCursus(uint32_t ACursus) {
    // Links (4, 9) and (4, 2) give modules 2 and 9 for curriculum 4: the key orders them by
    // module, and its uniqueness rules out repeats.
    return cursus::AutreNumeroDesRelations<&TypeRelationCursusModule::NumeroModule>(
        *this, GetRelationsDuCursus(ACursus));
}

std::vector<uint32_t> TXiRelationCursusModule_Base::GetCursusDuModule(uint32_t AModule) {
    return cursus::AutreNumeroDesRelations<&TypeRelationCursusModule::NumeroCursus>(
        *this, GetRelationsDuModule(AModule));
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiRelationCursusModule::~TXiRelationCursusModule() = default;

}  // namespace orv
