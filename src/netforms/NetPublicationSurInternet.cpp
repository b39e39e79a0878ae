/*
 * Moves the rows of the web-publication table between net record and article, and describes the
 * same rows for the SQL export. A row comes in through one of two forms, picked by the version of
 * the base: the current one, or the short-string one of the older bases. The current form ends its
 * reading by carrying time places to the grid of the base's time parameters, so those parameters
 * must already hold their values when the rows are read. The declaring function also attaches the
 * manager that keeps the tree of nodes complete to the planning base.
 */
#include "netforms/NetPublicationSurInternet.h"

#include <new>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Etablissement.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/schema/BaseXiOV.h"
#include "model/values/HttpChaine.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"
#include "netforms/NetParametresOV.h"

namespace orv {

namespace net_publication {

using V = TypeHttpVariable;

// --- net forms ---

// Under the time-grid option, the places of the old grid kept in these two nodes move to
// their place in the day of the current grid; the day is dropped.
void ConvertirHorairesGrille(TNetXiOV& ATable, TypePublicationSurInternet& AArticle) {
    // A table without a net base, or a base without the option, keeps its text exactly as read.
    if (!ATable.InfosNetBase() || !(ATable.InfosNetBase()->GetOptions() & cOptionNetBaseConversionGrille))
        return;
    // The choice goes by the node's name and not by its kind, so renaming one of these nodes in
    // the tree would silently stop its conversion.
    if (AArticle.Nom != u"HorairesGrille" && AArticle.Nom != u"HorairesPlanning") return;
    const TGrilleHoraire& ancien = AncienneGrilleHoraire();
    const auto* temps = ATable.BaseOV()->Objet<TParametresTemps>();
    // Without either grid there is nothing to carry the places across.
    if (!temps || ancien.PlacesParJour <= 0 || ancien.PlacesParHeure <= 0) return;
    const TGrilleHoraire nouveau = TGrilleHoraire::DepuisParametres(*temps);
    TypeEnsembleCardinal anciennes, nouvelles;
    THttpChaine::StringToEnsembleCardinal(AArticle.Valeur, anciennes);
    // The result is gathered in a second set: if two old places land on the same place of the
    // current grid, that place is kept once.
    for (const uint32_t p : anciennes)
        nouvelles.Add(uint32_t(PlaceDansJourConvertie(int32_t(p), ancien, nouveau)));
    // The set goes back into the same text form it was parsed from, so later readers of the value
    // need not know that a conversion took place.
    AArticle.Valeur = THttpChaine::EnsembleCardinalToString(nouvelles);
}

// The current form: a field-by-field copy in both directions. The parent stays an ident and is not
// looked up, so a child row can be read before its parent.
class TNetPublicationSurInternet
    : public TNetXiOVType<TypePublicationSurInternet, TypeNetPublicationSurInternet> {
    ORV_CLASSE(TNetPublicationSurInternet, TNetXiOV)
public:
    using TNetXiOVType::TNetXiOVType;
    void ConvertirNetEnArticle(const TypeNetPublicationSurInternet& n, TypePublicationSurInternet& a,
                               Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.IdentPere = n.IdentPere;
        a.Nom = n.Nom;
        // Keeps the low byte: 0x0105 gives kind 5. The result is not compared with the known
        // kinds, which is why the SQL text below guards its own range.
        a.TypeVariable = TypeHttpVariable(uint8_t(n.TypeVariable & 0xFF));
        a.Indice = n.Indice;
        a.Valeur = n.Valeur;
        a.ValeurParDefaut = n.ValeurParDefaut;
        a.Publie = n.Publie;
        a.Modifie = n.Modifie;
        // Must stay last: it tests the name and rewrites the value, both filled in above.
        ConvertirHorairesGrille(*this, a);
    }
    void ConvertirArticleEnNet(const TypePublicationSurInternet& a, TypeNetPublicationSurInternet& n,
                               Ref<IResultat>&, uint32_t, bool) override {
        n.Ident = a.Ident;
        n.IdentPere = a.IdentPere;
        n.Nom = a.Nom;
        n.TypeVariable = uint8_t(a.TypeVariable);
        n.Indice = a.Indice;
        n.Valeur = a.Valeur;
        n.ValeurParDefaut = a.ValeurParDefaut;
        n.Publie = a.Publie;
        n.Modifie = a.Modifie;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        // Built once, at the first call, then reused. The column names must match those filled in
        // RemplirLigneSQL.
        static const TDescriptionSQLNet d{
            u"ORV_PUBLICATIONSURINTERNET"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"IDENTPERE"_qs, G::Reference},
             {u"NOM"_qs, G::Chaine, 30, true},
             {u"INDICE"_qs, G::Cardinal, 0, true},
             {u"VALEUR"_qs, G::Chaine, 255},
             {u"VALEURPARDEFAUT"_qs, G::Chaine, 255},
             {u"TYPEVARIABLE"_qs, G::Chaine, 50},
             {u"PUBLIE"_qs, G::Booleen},
             {u"MODIFIE"_qs, G::Booleen}},
            {},
            {{u"IX_ORV_PUBLICATIONSURINTERNET"_qs, true, {u"NOM"_qs, u"IDENTPERE"_qs, u"INDICE"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    // "VALEUR" holds every node's value as it stands, save the guest-space tab passwords
    // ("MotDePasse"): no password goes into an SQL row, so a set one only shows as set.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetPublicationSurInternet*>(ANet);
        // An empty value stays empty in the export, so a tab without a password can be told from
        // one that has it. The mask has a fixed length and replaces the text in the SQL row alone;
        // the net record is const here and keeps its value.
        const bool motDePasse = n.Nom == u"MotDePasse"_qs && !n.Valeur.isEmpty();
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTPERE"_qs, n.IdentPere);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
        RemplirColonneSQLNet(c, u"INDICE"_qs, n.Indice);
        RemplirColonneSQLNet(c, u"VALEUR"_qs, motDePasse ? u"********"_qs : n.Valeur);
        RemplirColonneSQLNet(c, u"VALEURPARDEFAUT"_qs, n.ValeurParDefaut);
        // Narrowed to one byte as on reading, so the text names the same kind the article would
        // get.
        RemplirColonneSQLNet(c, u"TYPEVARIABLE"_qs,
                             TexteSQLTypeHttpVariable(TypeHttpVariable(uint8_t(n.TypeVariable))));
        RemplirColonneSQLNet(c, u"PUBLIE"_qs, n.Publie);
        RemplirColonneSQLNet(c, u"MODIFIE"_qs, n.Modifie);
    }
};

// Read only; no time-grid conversion.
class TNetPublicationSurInternetAvant8_0_0
    : public TNetXiOVTypeAncien<TypePublicationSurInternet, TypeNetPublicationSurInternetAvant8_0_0> {
    ORV_CLASSE(TNetPublicationSurInternetAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetPublicationSurInternetAvant8_0_0& n,
                               TypePublicationSurInternet& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.IdentPere = n.IdentPere;
        // The three texts are fixed-size ANSI strings in this record and become ordinary strings
        // in the article.
        a.Nom = n.Nom.VersChaine();
        a.Indice = n.Indice;
        a.Valeur = n.Valeur.VersChaine();
        a.ValeurParDefaut = n.ValeurParDefaut.VersChaine();
        // The kind is a single byte in this record, so it needs no masking, unlike the 32-bit
        // field of the current form.
        a.TypeVariable = TypeHttpVariable(n.TypeVariable);
        a.Publie = n.Publie;
        a.Modifie = n.Modifie;
    }
};

}  // namespace net_publication

QString TexteSQLTypeHttpVariable(TypeHttpVariable AType) {
    switch (AType) {
        case TypeHttpVariable::TypeHttpEnsembleCardinal:
            return u"TypeHttpChampsDeBits"_qs;
        case TypeHttpVariable::TypeHttpIP:
        case TypeHttpVariable::TypeHttpUrl:
        case TypeHttpVariable::TypeHttpSetOf:
        case TypeHttpVariable::TypeHttpDoubleNote:
        case TypeHttpVariable::TypeHttpInteger:
            return {};
        default:
            // The kind may come unchecked from a base, so a name is asked for just up to
            // TypeHttpHtml; a larger number gives an empty text. A kind added after TypeHttpHtml
            // would export as empty until this bound is moved.
            return uint8_t(AType) <= uint8_t(TypeHttpVariable::TypeHttpHtml) ? NomValeurEnumeration(AType)
                                                                             : QString();
    }
}

void DeclarerFormesNetPublicationSurInternet() {
    using namespace net_publication;
    DeclarerFormeNetTableOV(u"PUBLICATIONSURINTERNET"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        // The manager is attached when the form is chosen, and is skipped if there is no planning
        // base or no publication table. It receives the original version of the base, while v
        // serves to pick the form.
        if (TBaseXiOV* base = ANetBase.BaseXiOV())
            if (auto* table = base->Objet<TXiPublicationSurInternet>())
                DeclarerGestionnaireInitiauxServeur(
                    *base, table->ClasseTable(),
                    Ref<IGestionnaireArticlesInitiaux>(
                        Creer<TGestionnaireArticlesInitiauxPublicationSurInternet>(
                            base, ANetBase.GetVersionOrigine())));
        const QString tag = u"PUBLICATIONSURINTERNET"_qs;
        // The entry gives the version from which the older form no longer applies: a 7.2.0 base
        // takes the short-string form, an 8.0.0 base the current one.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetPublicationSurInternet>(tag),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetPublicationSurInternetAvant8_0_0>(tag)}});
    });
}

}  // namespace orv
