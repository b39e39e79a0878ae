#include "netforms/NetRelationsCours.h"

#include "model/schema/BaseXiOV.h"
#include "netforms/NetBaseOV.h"
#include "netforms/StructureSQLNet.h"

namespace orv {

TNetRelationCours::TNetRelationCours(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                                     const QString& ATag, Ref<ISignalModificationNetXi> ASignal,
                                     const QByteArray& AVersion)
    : TNetXiOVType(ANetBase, ABase, ATable, ATag, std::move(ASignal), AVersion),
      FCours(BaseOV()->Objet<TXiCours>()),
      FRessources(BaseOV()->Objet<TXiRessource>()) {}

void TNetRelationCours::ConvertirNetEnArticle(const TypeNetRelationCours& ANet, TypeRelationCours& AArticle,
                                              Ref<IResultat>& AErreur, bool) {
    AArticle.Ident = ANet.Ident;
    AArticle.DomaineRelation = ANet.DomaineRelation;
    AArticle.NumeroRessource = NumeroDepuisIdent(FRessources, ANet.IdentRessource, true, 0, false, AErreur, Table());
    AArticle.NumeroCours = NumeroDepuisIdent(FCours, ANet.IdentCours, true, 0, false, AErreur, Table());
    TypeRessource ressource;
    if (FRessources && AArticle.NumeroRessource && FRessources->EssayerLireArticle(AArticle.NumeroRessource, ressource))
        AArticle.Genre = ressource.Genre;
    AArticle.Persistance = TypePersistance::epBase;
}

void TNetRelationCours::ConvertirArticleEnNet(const TypeRelationCours& AArticle, TypeNetRelationCours& ANet,
                                              Ref<IResultat>& AErreur, uint32_t, bool) {
    // A local relation belongs to one client: it never reaches a file or another client.
    if (AArticle.Persistance == TypePersistance::epLocale)
        throw EExceptionSerialisationArticle(LoadResString(NetRelationsCours_RS_RelationLocale));
    ANet.Ident = AArticle.Ident;
    ANet.DomaineRelation = AArticle.DomaineRelation;
    ANet.IdentRessource = IdentDepuisNumero(FRessources, AArticle.NumeroRessource, true, 0, false, AErreur, Table());
    ANet.IdentCours = IdentDepuisNumero(FCours, AArticle.NumeroCours, true, 0, false, AErreur, Table());
}

void TNetRelationCours::MarquerCoursDeRelation(uint32_t ANumero) {
    TypeRelationCours r;
    if (FCours && Table() && ANumero && Table()->EssayerLireArticle(ANumero, &r)) FCours->MarquerCoursModifie(r.NumeroCours);
}

void TNetRelationCours::AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) {
    MarquerCoursDeRelation(ANumero);
    TNetXiOVType::AvantOperationArticle(AOperation, ANumero, ARecord);
}

void TNetRelationCours::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    TNetXiOVType::ApresOperationArticle(AOperation, ANumero);
    MarquerCoursDeRelation(ANumero);
}

bool TNetRelationCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) {
    TDescriptionSQLNet(AStructures, ATable, u"ORV_REL_COURS"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Reference(u"IDENTRESSOURCE"_qs, true)
        .Reference(u"IDENTCOURS"_qs, true)
        .Domaine(u"DOMAINERELATION"_qs)
        .ClePrimaire(u"PK_ORV_REL_COURS"_qs, {u"IDENT"})
        .CleEtrangere(u"FK_REL_COURSRESSOURCE"_qs, u"IDENTRESSOURCE"_qs, u"ORV_RESSOURCE"_qs)
        .CleEtrangere(u"FK_REL_COURSCOURS"_qs, u"IDENTCOURS"_qs, u"ORV_COURS"_qs);
    return true;
}

void TNetRelationCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetRelationCours*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"IDENTRESSOURCE"_qs, n.IdentRessource);
    RemplirChampSQLNet(AChamps, u"IDENTCOURS"_qs, n.IdentCours);
    RemplirChampSQLNet(AChamps, u"DOMAINERELATION"_qs, n.DomaineRelation);
}

// ---------------------------------------------------------------------------

void TNetRelationParenteCours::ConvertirNetEnArticle(const TypeNetRelationParenteCours& ANet,
                                                     TypeRelationParenteCours& AArticle, Ref<IResultat>& AErreur,
                                                     bool) {
    auto* cours = BaseOV()->Objet<TXiCours>();
    AArticle.Ident = ANet.Ident;
    AArticle.NumeroCoursPere = NumeroDepuisIdent(cours, ANet.IdentCoursPere, true, 0, false, AErreur, Table());
    AArticle.NumeroCoursFils = NumeroDepuisIdent(cours, ANet.IdentCoursFils, true, 0, false, AErreur, Table());
}

void TNetRelationParenteCours::ConvertirArticleEnNet(const TypeRelationParenteCours& AArticle,
                                                     TypeNetRelationParenteCours& ANet, Ref<IResultat>& AErreur,
                                                     uint32_t, bool) {
    auto* cours = BaseOV()->Objet<TXiCours>();
    ANet.Ident = AArticle.Ident;
    ANet.IdentCoursPere = IdentDepuisNumero(cours, AArticle.NumeroCoursPere, true, 0, false, AErreur, Table());
    ANet.IdentCoursFils = IdentDepuisNumero(cours, AArticle.NumeroCoursFils, true, 0, false, AErreur, Table());
}

bool TNetRelationParenteCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                                    TStructureTable& ATable) {
    TDescriptionSQLNet(AStructures, ATable, u"ORV_REL_PARENTECOURS"_qs)
        .Cardinal(u"IDENT"_qs, true)
        .Reference(u"IDENTCOURSPERE"_qs, true)
        .Reference(u"IDENTCOURSFILS"_qs, true)
        .ClePrimaire(u"PK_ORV_REL_PARENTECOURS"_qs, {u"IDENT"})
        .CleEtrangere(u"FK_RELPARENTECOURSCOURSPERE"_qs, u"IDENTCOURSPERE"_qs, u"ORV_COURS"_qs)
        .CleEtrangere(u"FK_RELPARENTECOURSCOURSFILS"_qs, u"IDENTCOURSFILS"_qs, u"ORV_COURS"_qs)
        .Index(u"IX_ORV_REL_PARENTECOURS"_qs, true, {u"IDENTCOURSFILS"});
    return true;
}

void TNetRelationParenteCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetRelationParenteCours*>(ANet);
    RemplirChampSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirChampSQLNet(AChamps, u"IDENTCOURSPERE"_qs, n.IdentCoursPere);
    RemplirChampSQLNet(AChamps, u"IDENTCOURSFILS"_qs, n.IdentCoursFils);
}

void DeclarerFormesNetRelationsCours() {
    DeclarerFormeNetTableOV(u"RELATIONCOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationCours>(u"RELATIONCOURS"_qs);
    });
    DeclarerFormeNetTableOV(u"RELATIONPARENTECOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationParenteCours>(u"RELATIONPARENTECOURS"_qs);
    });
}

}  // namespace orv
