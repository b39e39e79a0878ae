/*
 * Carries what the field tables declared for course models cannot express by themselves: the
 * conversion of the default sets, the values an older record lacks, the SQL tables and rows, and
 * the registration of the forms by table name. A record read goes through its form's field table
 * into the article, and the pre-10.0.0 form then completes that article. For SQL, a model's
 * structure and its row are written in two separate methods tied together only by column names, so
 * a column added or renamed in one must follow in the other. The registration function hands over
 * factories that build the form suited to a base's version.
 */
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

// Used in both directions of use: by the field table when a record is read, and by the SQL row,
// which starts from the net record and so from the list. An empty list gives an empty set, the
// same value the pre-10.0.0 form assigns.
TypeEnsembleInteger EnsembleDepuisNetModeleCours(const QList<int32_t>& AListe) {
    TypeEnsembleInteger e;
    for (int32_t x : AListe) e.Add(x);
    return e;
}

// The list takes the set's own iteration order; the order of a list read earlier is not kept.
QList<int32_t> EnsembleVersNetModeleCours(const TypeEnsembleInteger& AEnsemble) {
    QList<int32_t> l;
    for (int32_t x : AEnsemble) l.append(x);
    return l;
}

void TNetModeleCoursAvant10_0_0::ConvertirNetEnArticle(const TypeNetModeleCoursAvant10_0_0& ANet,
                                                       TypeModeleCours& AArticle, Ref<IResultat>& AErreur,
                                                       bool AMode) {
    // The shared fields and references come first, through the common field table. That table
    // knows nothing of the five fields below, so without these assignments an article already
    // holding values would keep them.
    TFormeDeclaree::ConvertirNetEnArticle(ANet, AArticle, AErreur, AMode);
    AArticle.RespectDesPauses = false;
    AArticle.PresenceObligatoire = false;
    AArticle.StatutExportationSemravel = TypeStatusExportationSemravel::SSM_ExporterNotation;
    AArticle.IndispoParDefaut = TypeEnsembleInteger();
    AArticle.VoeuParDefaut = TypeEnsembleInteger();
}

bool TNetModeleCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) {
    // The fourth value of a column is true for IDENT and for the two references the field table
    // marks cRequise; the owner and the site, which may be zero, leave it out. Each foreign key
    // gives its target by class name.
    DeclarerTableSQLNet(
        {u"ORV_MODELECOURS"_qs,
         {{u"IDENT"_qs, TypeColonneSQLNet::Cardinal, 0, true},
          {u"NOM"_qs, TypeColonneSQLNet::Chaine, 255, false, true},
          {u"IDENTPROPRIETAIREMODELE"_qs, TypeColonneSQLNet::Reference},
          {u"COURSMOBILE"_qs, TypeColonneSQLNet::Booleen},
          {u"FRACTIONNEMENT"_qs, TypeColonneSQLNet::Chaine, 50},
          {u"IDENTTYPOLOGIE"_qs, TypeColonneSQLNet::Reference, 0, true},
          {u"IDENTPONDERATION"_qs, TypeColonneSQLNet::Reference, 0, true},
          {u"IDENTSITE"_qs, TypeColonneSQLNet::Reference},
          {u"EFFECTIF"_qs, TypeColonneSQLNet::Cardinal},
          {u"MEMO"_qs, TypeColonneSQLNet::Chaine, 255, false, true},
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
    // The cast is unchecked: ANet must point to a current-layout record, not to the pre-10.0.0 one
    // it derives from, or the last five fields would be read past its end.
    const auto& n = *static_cast<const TypeNetModeleCours*>(ANet);
    // The value parameter is generic so that each field reaches RemplirColonneSQLNet with its own
    // type.
    const auto r = [&AChamps](const char16_t* ANom, const auto& AValeur) {
        RemplirColonneSQLNet(AChamps, QString::fromUtf16(ANom), AValeur);
    };
    r(u"IDENT", n.Ident);
    r(u"NOM", n.Nom);
    r(u"IDENTPROPRIETAIREMODELE", n.IdentProprietaireModele);
    r(u"COURSMOBILE", n.CoursMobile);
    // Enumerations go out by name because their columns are declared as strings of 50; a number
    // would not fit that declaration.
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
    // The column says STATUS where the field says Statut, and mixes cases; the spelling must stay
    // that of the declared structure.
    r(u"STATUSEXPORTATIONSemravel", NomValeurEnumeration(n.StatutExportationSemravel));
    // The record holds a list but the column is declared EnsembleInteger, hence the conversion
    // back to a set.
    r(u"INDISPOSPARDEFAUT", EnsembleDepuisNetModeleCours(n.IndispoParDefaut));
    r(u"VOEUPARDEFAUT", EnsembleDepuisNetModeleCours(n.VoeuParDefaut));
}

// ---------------------------------------------------------------------------

namespace {
ORV_FORME_DECLAREE(TNetRelationModeleCoursFamille, TypeRelationModeleCoursFamille,
                   TypeNetRelationModeleCoursFamille);
}  // namespace

// Each column is paired with its record member here, so name and source stand in one place, unlike
// the model's two methods. All three columns carry the flag that the model gives to its required
// ones.
TDescriptionSQLDeclaree
TCorrespondance<TypeRelationModeleCoursFamille, TypeNetRelationModeleCoursFamille>::SQL() {
    return {u"ORV_REL_MODELECOURSFAMILLE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"IDENTMODELECOURS", &N::IdentModeleCours, 0, true),
             Colonne<N>(u"IDENTSOUSFAMILLE", &N::IdentSousFamille, 0, true)},
            {{u"FK_RELMODCOURSFAMMODELECOURS", u"IDENTMODELECOURS"},
             {u"FK_RELMODCOURSFAMSOUSFAMILLE", u"IDENTSOUSFAMILLE"}},
            {},
            u"PK_ORV_RELMODELECOURSFAMILLE"_qs};
}

// ---------------------------------------------------------------------------

bool TNetProtectionModeleCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                                     TStructureTable& ATable) {
    // Only the names particular to this table are passed; the layout comes from the shared helper.
    // IDENTMODELECRS is written again in RemplirLigneSQL and must match.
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
    VerifierFormeDeclaree<TNetModeleCours>();
    VerifierFormeDeclaree<TNetModeleCoursAvant10_0_0>();
    VerifierFormeDeclaree<TNetRelationModeleCoursFamille>();
    DeclarerFormeNetTableOV(u"MODELECOURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"MODELECOURS"_qs;
        const QByteArray depuis = QByteArrayLiteral("8.0.5.0");
        // The current form is the default, and the entry at 10.0.0 covers the bases before it: a
        // 9.x base gets the older layout, a 10.0.0 base the current one. Both take the same tag
        // and starting version, since these belong to the table and not to a layout.
        return ChoisirFormeNetTableOV(
            AVersion, InstanciateurNetXiOV<TNetModeleCours>(tag, depuis),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetModeleCoursAvant10_0_0>(tag, depuis)}});
    });
    // One layout serves every version, so the factory ignores the version it receives.
    DeclarerFormeNetTableOV(u"RELATIONMODELECOURSFAMILLE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationModeleCoursFamille>(u"RELATIONMODELECOURSFAMILLE"_qs,
                                                                    QByteArrayLiteral("8.0.0.0"));
    });
    VerifierFormeDeclaree<TNetProtectionModeleCours>();
    DeclarerFormeNetTableOV(u"PROTECTIONMODELECOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetProtectionModeleCours>(u"PROTECTIONMODELECOURS"_qs);
    });
}

}  // namespace orv
