// Net forms of what hangs on courses: the course-resource relations (a local relation is
// never written) and the parent-child course relations. Changing a relation marks its
// course modified, so that the course is stamped and sent again.
#pragma once

#include "model/planning/RelationsCours.h"
#include "netforms/NetXiOV.h"

namespace orv {

ORV_RESOURCESTRING(NetRelationsCours_RS_RelationLocale, u"Relation cours locale");

struct TypeNetRelationCours {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    uint32_t IdentCours = 0;
    TypeDomaine DomaineRelation;
};
ORV_RECORD_NET(TypeNetRelationCours, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource), ORV_CHAMP(IdentCours),
               ORV_CHAMP(DomaineRelation));

class TNetRelationCours : public TNetXiOVType<TypeRelationCours, TypeNetRelationCours> {
    ORV_CLASSE(TNetRelationCours, TNetXiOV)
public:
    TNetRelationCours(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                      const QString& ATag, Ref<ISignalModificationNetXi> ASignal, const QByteArray& AVersion);
    // The genre comes from the resource found; the relation is kept in the base.
    void ConvertirNetEnArticle(const TypeNetRelationCours& ANet, TypeRelationCours& AArticle,
                               Ref<IResultat>& AErreur, bool AMode) override;
    // A local relation raises EExceptionSerialisationArticle ("Relation cours locale").
    void ConvertirArticleEnNet(const TypeRelationCours& AArticle, TypeNetRelationCours& ANet,
                               Ref<IResultat>& AErreur, uint32_t ANumero, bool AMode) override;
    // The course of relation ANumero, when it exists, is marked modified before and after.
    void AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) override;
    void ApresOperationArticle(int32_t AOperation, uint32_t ANumero) override;
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) override;

private:
    void MarquerCoursDeRelation(uint32_t ANumero);
    TXiCours* FCours;
    TXiRessource* FRessources;
};

struct TypeNetRelationParenteCours {
    uint32_t Ident = 0;
    uint32_t IdentCoursPere = 0;
    uint32_t IdentCoursFils = 0;
};
ORV_RECORD_NET(TypeNetRelationParenteCours, ORV_CHAMP(Ident), ORV_CHAMP(IdentCoursPere),
               ORV_CHAMP(IdentCoursFils));

class TNetRelationParenteCours : public TNetXiOVType<TypeRelationParenteCours, TypeNetRelationParenteCours> {
    ORV_CLASSE(TNetRelationParenteCours, TNetXiOV)
public:
    using TNetXiOVType::TNetXiOVType;
    void ConvertirNetEnArticle(const TypeNetRelationParenteCours& ANet, TypeRelationParenteCours& AArticle,
                               Ref<IResultat>& AErreur, bool AMode) override;
    void ConvertirArticleEnNet(const TypeRelationParenteCours& AArticle, TypeNetRelationParenteCours& ANet,
                               Ref<IResultat>& AErreur, uint32_t ANumero, bool AMode) override;
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) override;
};

// Declares the forms of "RELATIONCOURS" and "RELATIONPARENTECOURS" to the net base.
void DeclarerFormesNetRelationsCours();

}  // namespace orv
