#include "netforms/NetModeleCours.h"

#include "model/planning/Famille.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"

namespace orv {

namespace {

TypeEnsembleInteger EnsembleDepuisNetModeleCours(const QList<int32_t>& AListe) {
    TypeEnsembleInteger e;
    for (int32_t x : AListe) e.Add(x);
    return e;
}

QList<int32_t> EnsembleVersNetModeleCours(const TypeEnsembleInteger& AEnsemble) {
    QList<int32_t> l;
    for (int32_t x : AEnsemble) l.append(x);
    return l;
}

// The fields both forms hold, with the owner, the course kind, the weighting and the
// site in that order.
template <class TNet>
void LireModeleCoursNet(TNetXiOV& ATable, const TNet& ANet, TypeModeleCours& A, Ref<IResultat>& AErreur) {
    TBaseXiOV* b = ATable.BaseOV();
    TXiClientServeur_* moi = ATable.Table();
    A.Ident = ANet.Ident;
    A.Nom = ANet.Nom;
    A.CoursMobile = ANet.CoursMobile;
    A.Fractionnement = ANet.Fractionnement;
    A.Effectif = ANet.Effectif;
    A.Memo = ANet.Memo;
    A.ProtectionCours = ANet.ProtectionCours;
    A.AccesLimiteUtilProfil = ANet.AccesLimiteUtilProfil;
    A.ProprietaireModele = NumeroDepuisIdent(b->Objet<TXiCopieUtilisateur>(), ANet.IdentProprietaireModele,
                                             false, 0, false, AErreur, moi);
    A.NumeroTypologie =
        NumeroDepuisIdent(b->Objet<TXiTypologieCours>(), ANet.IdentTypologie, true, 0, false, AErreur, moi);
    A.NumeroPonderation =
        NumeroDepuisIdent(b->Objet<TXiPonderation>(), ANet.IdentPonderation, true, 0, false, AErreur, moi);
    A.NumeroSite = NumeroDepuisIdent(b->Objet<TXiSite>(), ANet.IdentSite, false, 0, false, AErreur, moi);
}

}  // namespace

void TNetModeleCours::ConvertirNetEnArticle(const TypeNetModeleCours& ANet, TypeModeleCours& AArticle,
                                            Ref<IResultat>& AErreur, bool) {
    LireModeleCoursNet(*this, ANet, AArticle, AErreur);
    AArticle.RespectDesPauses = ANet.RespectDesPauses;
    AArticle.PresenceObligatoire = ANet.PresenceObligatoire;
    AArticle.StatutExportationSemravel = ANet.StatutExportationSemravel;
    AArticle.IndispoParDefaut = EnsembleDepuisNetModeleCours(ANet.IndispoParDefaut);
    AArticle.VoeuParDefaut = EnsembleDepuisNetModeleCours(ANet.VoeuParDefaut);
}

void TNetModeleCoursAvant10_0_0::ConvertirNetEnArticle(const TypeNetModeleCoursAvant10_0_0& ANet,
                                                       TypeModeleCours& AArticle, Ref<IResultat>& AErreur,
                                                       bool) {
    LireModeleCoursNet(*this, ANet, AArticle, AErreur);
    AArticle.RespectDesPauses = false;
    AArticle.PresenceObligatoire = false;
    AArticle.StatutExportationSemravel = TypeStatusExportationSemravel::SSM_ExporterNotation;
    AArticle.IndispoParDefaut = TypeEnsembleInteger();
    AArticle.VoeuParDefaut = TypeEnsembleInteger();
}

void TNetModeleCours::ConvertirArticleEnNet(const TypeModeleCours& AArticle, TypeNetModeleCours& ANet,
                                            Ref<IResultat>& AErreur, uint32_t, bool) {
    TBaseXiOV* b = BaseOV();
    const TypeModeleCours& A = AArticle;
    ANet.Ident = A.Ident;
    ANet.Nom = A.Nom;
    ANet.CoursMobile = A.CoursMobile;
    ANet.Fractionnement = A.Fractionnement;
    ANet.Effectif = A.Effectif;
    ANet.Memo = A.Memo;
    ANet.ProtectionCours = A.ProtectionCours;
    ANet.AccesLimiteUtilProfil = A.AccesLimiteUtilProfil;
    ANet.RespectDesPauses = A.RespectDesPauses;
    ANet.PresenceObligatoire = A.PresenceObligatoire;
    ANet.StatutExportationSemravel = A.StatutExportationSemravel;
    ANet.IndispoParDefaut = EnsembleVersNetModeleCours(A.IndispoParDefaut);
    ANet.VoeuParDefaut = EnsembleVersNetModeleCours(A.VoeuParDefaut);
    ANet.IdentProprietaireModele = IdentDepuisNumero(b->Objet<TXiCopieUtilisateur>(), A.ProprietaireModele,
                                                     false, 0, false, AErreur, Table());
    ANet.IdentTypologie =
        IdentDepuisNumero(b->Objet<TXiTypologieCours>(), A.NumeroTypologie, true, 0, false, AErreur, Table());
    ANet.IdentPonderation =
        IdentDepuisNumero(b->Objet<TXiPonderation>(), A.NumeroPonderation, true, 0, false, AErreur, Table());
    ANet.IdentSite = IdentDepuisNumero(b->Objet<TXiSite>(), A.NumeroSite, false, 0, false, AErreur, Table());
}

bool TNetModeleCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) {
    DeclarerTableSQLNet(
        {u"ORV_MODELECOURS"_qs,
         {{u"IDENT"_qs, TypeColonneSQLNet::Cardinal, 0, true},
          {u"NOM"_qs, TypeColonneSQLNet::Chaine, 255},
          {u"IDENTPROPRIETAIREMODELE"_qs, TypeColonneSQLNet::Reference},
          {u"COURSMOBILE"_qs, TypeColonneSQLNet::Booleen},
          {u"FRACTIONNEMENT"_qs, TypeColonneSQLNet::Chaine, 50},
          {u"IDENTTYPOLOGIE"_qs, TypeColonneSQLNet::Reference, 0, true},
          {u"IDENTPONDERATION"_qs, TypeColonneSQLNet::Reference, 0, true},
          {u"IDENTSITE"_qs, TypeColonneSQLNet::Reference},
          {u"EFFECTIF"_qs, TypeColonneSQLNet::Cardinal},
          {u"MEMO"_qs, TypeColonneSQLNet::Chaine, 255},
          {u"PROTECTIONCOURS"_qs, TypeColonneSQLNet::Chaine, 50},
          {u"ACCESLIMITEUTILPROFIL"_qs, TypeColonneSQLNet::Booleen},
          {u"RESPECTDESPAUSES"_qs, TypeColonneSQLNet::Booleen},
          {u"PRESENCEOBLIGATOIRE"_qs, TypeColonneSQLNet::Booleen},
          {u"STATUSEXPORTATIONSemravel"_qs, TypeColonneSQLNet::Chaine, 50},
          {u"INDISPOSPARDEFAUT"_qs, TypeColonneSQLNet::EnsembleInteger},
          {u"VOEUPARDEFAUT"_qs, TypeColonneSQLNet::EnsembleInteger}},
         {{u"FK_MODELECOURSPONDERATION"_qs, u"IDENTPONDERATION"_qs, u"TXiPonderation"_qs},
          {u"FK_MODELECOURSTYPOLOGIE"_qs, u"IDENTTYPOLOGIE"_qs, u"TXiTypologieCours"_qs},
          {u"FK_MODELECOURSSITE"_qs, u"IDENTSITE"_qs, u"TXiSite"_qs},
          {u"FK_MODELECOURSCOPIEUTILISATEUR"_qs, u"IDENTPROPRIETAIREMODELE"_qs, u"TXiCopieUtilisateur"_qs}},
         {},
         u"PK_ORV_MODELECOURS"_qs},
        AStructures, ATable);
    return true;
}

void TNetModeleCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetModeleCours*>(ANet);
    const auto r = [&AChamps](const char16_t* ANom, const auto& AValeur) {
        RemplirColonneSQLNet(AChamps, QString::fromUtf16(ANom), AValeur);
    };
    r(u"IDENT", n.Ident);
    r(u"NOM", n.Nom);
    r(u"IDENTPROPRIETAIREMODELE", n.IdentProprietaireModele);
    r(u"COURSMOBILE", n.CoursMobile);
    r(u"FRACTIONNEMENT", NomValeurEnumeration(n.Fractionnement));
    r(u"IDENTTYPOLOGIE", n.IdentTypologie);
    r(u"IDENTPONDERATION", n.IdentPonderation);
    r(u"IDENTSITE", n.IdentSite);
    r(u"EFFECTIF", n.Effectif);
    r(u"MEMO", n.Memo);
    r(u"PROTECTIONCOURS", NomValeurEnumeration(n.ProtectionCours));
    r(u"ACCESLIMITEUTILPROFIL", n.AccesLimiteUtilProfil);
    r(u"RESPECTDESPAUSES", n.RespectDesPauses);
    r(u"PRESENCEOBLIGATOIRE", n.PresenceObligatoire);
    r(u"STATUSEXPORTATIONSemravel", NomValeurEnumeration(n.StatutExportationSemravel));
    r(u"INDISPOSPARDEFAUT", EnsembleDepuisNetModeleCours(n.IndispoParDefaut));
    r(u"VOEUPARDEFAUT", EnsembleDepuisNetModeleCours(n.VoeuParDefaut));
}

// ---------------------------------------------------------------------------

bool TNetRelationModeleCoursFamille::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                                          TStructureTable& ATable) {
    DeclarerTableSQLNet({u"ORV_REL_MODELECOURSFAMILLE"_qs,
                         {{u"IDENT"_qs, TypeColonneSQLNet::Cardinal, 0, true},
                          {u"IDENTMODELECOURS"_qs, TypeColonneSQLNet::Reference, 0, true},
                          {u"IDENTSOUSFAMILLE"_qs, TypeColonneSQLNet::Reference, 0, true}},
                         {{u"FK_RELMODCOURSFAMMODELECOURS"_qs, u"IDENTMODELECOURS"_qs, u"TXiModeleCours"_qs},
                          {u"FK_RELMODCOURSFAMSOUSFAMILLE"_qs, u"IDENTSOUSFAMILLE"_qs, u"TXiSousFamille"_qs}},
                         {},
                         u"PK_ORV_RELMODELECOURSFAMILLE"_qs},
                        AStructures, ATable);
    return true;
}

void TNetRelationModeleCoursFamille::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetRelationModeleCoursFamille*>(ANet);
    RemplirColonneSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirColonneSQLNet(AChamps, u"IDENTMODELECOURS"_qs, n.IdentModeleCours);
    RemplirColonneSQLNet(AChamps, u"IDENTSOUSFAMILLE"_qs, n.IdentSousFamille);
}

// ---------------------------------------------------------------------------

bool TNetProtectionModeleCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                                     TStructureTable& ATable) {
    DeclarerProtectionSQL(AStructures, ATable, u"ORV_PROTECTIONMODELECOURS"_qs, u"IDENTMODELECRS"_qs,
                          u"PK_ORV_PROTECTIONMODCRS"_qs, u"PROTECTIONMODCRS"_qs, u"TXiModeleCours"_qs);
    return true;
}

void TNetProtectionModeleCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetProtectionModeleCours*>(ANet);
    RemplirColonneSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirColonneSQLNet(AChamps, u"IDENTMODELECRS"_qs, n.IdentModeleCours);
    RemplirAdministreSQL(AChamps, n.NetAdministre);
}

void DeclarerFormesNetModeleCours() {
    DeclarerFormeNetTableOV(u"MODELECOURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"MODELECOURS"_qs;
        const QByteArray depuis = QByteArrayLiteral("8.0.5.0");
        return ChoisirFormeNetTableOV(
            AVersion, InstanciateurNetXiOV<TNetModeleCours>(tag, depuis),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetModeleCoursAvant10_0_0>(tag, depuis)}});
    });
    DeclarerFormeNetTableOV(u"RELATIONMODELECOURSFAMILLE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationModeleCoursFamille>(u"RELATIONMODELECOURSFAMILLE"_qs,
                                                                    QByteArrayLiteral("8.0.0.0"));
    });
    DeclarerFormeNetTableOV(u"PROTECTIONMODELECOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetProtectionModeleCours>(u"PROTECTIONMODELECOURS"_qs);
    });
}

}  // namespace orv
