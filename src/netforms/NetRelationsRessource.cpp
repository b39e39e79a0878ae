#include "netforms/NetRelationsRessource.h"

#include <QStringList>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/FormesNetTables.h"
#include "netforms/LotImageNet.h"

namespace orv {

namespace {

QString NomGenreRessourceRelations(uint8_t AGenre) {
    static const char16_t* const cNoms[] = {u"Professeur", u"Groupe", u"Classe", u"TD", u"Option", u"Salle"};
    return AGenre < std::size(cNoms) ? QString::fromUtf16(cNoms[AGenre]) : QString();
}

// A column of a resource's genre: its name, or no value outside the enumeration.
void RemplirGenreRessourceSQL(TDictionnaireStructureChamp& c, uint8_t AGenre) {
    const QString nom = NomGenreRessourceRelations(AGenre);
    if (!nom.isEmpty()) RemplirColonneSQLNet(c, u"GENRERESSOURCE"_qs, nom);
}

// The links between two rows: IDENT, then two required references, each with its
// foreign key, and a unique index on the pair.
struct TLienSQLRelations {
    const char16_t* Table;
    const char16_t* Colonne1;
    const char16_t* Cle1;
    const char16_t* Reference1;
    const char16_t* Colonne2;
    const char16_t* Cle2;
    const char16_t* Reference2;
    const char16_t* Index;
};

TDescriptionSQLNet DescriptionLienSQLRelations(const TLienSQLRelations& l) {
    using G = TypeColonneSQLNet;
    const auto q = [](const char16_t* t) { return QString::fromUtf16(t); };
    return {q(l.Table),
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {q(l.Colonne1), G::Reference, 0, true},
             {q(l.Colonne2), G::Reference, 0, true}},
            {{q(l.Cle1), q(l.Colonne1), q(l.Reference1)}, {q(l.Cle2), q(l.Colonne2), q(l.Reference2)}},
            {{q(l.Index), true, {q(l.Colonne1), q(l.Colonne2)}}}};
}

void RemplirLienSQLRelations(TDictionnaireStructureChamp& c, const TLienSQLRelations& l, uint32_t AIdent,
                             uint32_t AIdent1, uint32_t AIdent2) {
    RemplirColonneSQLNet(c, u"IDENT"_qs, AIdent);
    RemplirColonneSQLNet(c, QString::fromUtf16(l.Colonne1), AIdent1);
    RemplirColonneSQLNet(c, QString::fromUtf16(l.Colonne2), AIdent2);
}

// The form of the record type: the current form writes, an older one refuses to.
template <class TArticle, class TNet, bool ACourante>
using ParentRelationsRessource =
    std::conditional_t<ACourante, TNetXiOVType<TArticle, TNet>, TNetXiOVTypeAncien<TArticle, TNet>>;

// --- RelationRessources ---

template <class TNet, bool ACourante>
class TNetRelationRessources_Base : public ParentRelationsRessource<TypeRelationRessources, TNet, ACourante> {
public:
    using ParentRelationsRessource<TypeRelationRessources, TNet, ACourante>::ParentRelationsRessource;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return this->template Consulter<TXiRessource>(ALecture);
    }
    void ConvertirNetEnArticle(const TNet& n, TypeRelationRessources& a, Ref<IResultat>& e,
                               bool AMode) override {
        auto* ressources = this->BaseOV()->template Objet<TXiRessource>();
        a.Ident = n.Ident;
        a.NumeroRessource1 =
            NumeroDepuisIdent(ressources, n.IdentRessource1, true, 0, false, e, this->Table());
        a.NumeroRessource2 =
            NumeroDepuisIdent(ressources, n.IdentRessource2, true, 0, false, e, this->Table());
        if (const TypeRessource* r =
                ressources->GetPointeurArticle(a.NumeroRessource1, TModeArticleAbsent::Nul)) {
            a.GenreRessource1 = r->Genre;
            a.CodeRessource1 = r->Code;
            a.NomRessource1 = r->Nom;
        }
        if (const TypeRessource* r =
                ressources->GetPointeurArticle(a.NumeroRessource2, TModeArticleAbsent::Nul)) {
            a.GenreRessource2 = r->Genre;
            a.CodeRessource2 = r->Code;
            a.NomRessource2 = r->Nom;
        }
        if (!AMode) {  // a new article
            a.EstExtrait = false;
            a.EstVisualisable = true;
        }
    }
};

class TNetRelationRessources : public TNetRelationRessources_Base<TypeNetRelationRessources, true> {
    ORV_CLASSE(TNetRelationRessources, TNetXiOV)
public:
    using TNetRelationRessources_Base::TNetRelationRessources_Base;
    void ConvertirArticleEnNet(const TypeRelationRessources& a, TypeNetRelationRessources& n,
                               Ref<IResultat>& e, uint32_t, bool) override {
        auto* ressources = BaseOV()->Objet<TXiRessource>();
        n.Ident = a.Ident;
        n.IdentRessource1 = IdentDepuisNumero(ressources, a.NumeroRessource1, true, 0, false, e, Table());
        n.IdentRessource2 = IdentDepuisNumero(ressources, a.NumeroRessource2, true, 0, false, e, Table());
    }
    static constexpr TLienSQLRelations cLien{u"ORV_REL_RESSOURCES",     u"IDENTRESSOURCE1",
                                             u"FK_REL_RESSOURCESRESS1", u"TXiRessource",
                                             u"IDENTRESSOURCE2",        u"FK_REL_RESSOURCESRESS2",
                                             u"TXiRessource",           u"IX_ORV_REL_RESSOURCES"};
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d = DescriptionLienSQLRelations(cLien);
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetRelationRessources*>(ANet);
        RemplirLienSQLRelations(c, cLien, n.Ident, n.IdentRessource1, n.IdentRessource2);
    }
};

class TNetRelationRessourcesAvant10_0_0
    : public TNetRelationRessources_Base<TypeNetRelationRessourcesAvant10_0_0, false> {
    ORV_CLASSE(TNetRelationRessourcesAvant10_0_0, TNetXiOV)
public:
    using TNetRelationRessources_Base::TNetRelationRessources_Base;
};

// --- RelationRessourceEleve ---

template <class TNet, bool ACourante>
class TNetRelationRessourceEleve_Base
    : public ParentRelationsRessource<TypeRelationRessourceEleve, TNet, ACourante> {
public:
    using ParentRelationsRessource<TypeRelationRessourceEleve, TNet, ACourante>::ParentRelationsRessource;
    // References looked up only; the link table's hooks are its indexes.
    bool LectureSansEffetExterieur() const override { return true; }
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return this->template Consulter<TXiRessource, TXiEleve>(ALecture);
    }
    void ConvertirNetEnArticle(const TNet& n, TypeRelationRessourceEleve& a, Ref<IResultat>& e,
                               bool) override {
        Convertir(FReferences, n, a, e);
    }

protected:
    std::unique_ptr<TLotArticlesNet> CreerLotArticlesNet() override {
        return LotImageNet<TNet, TypeRelationRessourceEleve, TReferences>(
            *this, [this](TReferences& r, const TNet& n, TypeRelationRessourceEleve& a, Ref<IResultat>& e) {
                Convertir(r, n, a, e);
            });
    }

private:
    // The tables a link's conversion refers to, remembered as it goes.
    struct TReferences {
        TTableReferenceeDe<TXiRessource> Ressources;
        TTableReferenceeDe<TXiEleve> Eleves;
    };
    // Writes nothing of the form.
    void Convertir(TReferences& R, const TNet& n, TypeRelationRessourceEleve& a, Ref<IResultat>& e) {
        TBaseXiOV* base = this->BaseOV();
        a.Ident = n.Ident;
        a.GenreRessource = TypeGenreRessource(n.GenreRessource);
        a.NumeroRessource =
            NumeroDepuisIdent(R.Ressources.Pour(base), n.IdentRessource, true, 0, false, e, this->Table());
        a.NumeroEleve =
            NumeroDepuisIdent(R.Eleves.Pour(base), n.IdentEleve, true, 0, false, e, this->Table());
        if constexpr (requires { n.DateEntree; }) {
            a.DateEntree = n.DateEntree;
            a.DateSortie = n.DateSortie;
        } else {
            a.DateEntree = 0;
            a.DateSortie = 0;
        }
    }
    TReferences FReferences;
};

class TNetRelationRessourceEleve
    : public TNetRelationRessourceEleve_Base<TypeNetRelationRessourceEleve, true> {
    ORV_CLASSE(TNetRelationRessourceEleve, TNetXiOV)
public:
    using TNetRelationRessourceEleve_Base::TNetRelationRessourceEleve_Base;
    void ConvertirArticleEnNet(const TypeRelationRessourceEleve& a, TypeNetRelationRessourceEleve& n,
                               Ref<IResultat>& e, uint32_t, bool) override {
        n.Ident = a.Ident;
        n.GenreRessource = uint8_t(a.GenreRessource);
        n.IdentRessource =
            IdentDepuisNumero(BaseOV()->Objet<TXiRessource>(), a.NumeroRessource, true, 0, false, e, Table());
        n.IdentEleve =
            IdentDepuisNumero(BaseOV()->Objet<TXiEleve>(), a.NumeroEleve, true, 0, false, e, Table());
        n.DateEntree = a.DateEntree;
        n.DateSortie = a.DateSortie;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{
            u"ORV_REL_RESSOURCEELEVE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"GENRERESSOURCE"_qs, G::Chaine, 50},
             {u"IDENTRESSOURCE"_qs, G::Reference, 0, true},
             {u"IDENTELEVE"_qs, G::Reference, 0, true},
             {u"DATEENTREE"_qs, G::Date},
             {u"DATESORTIE"_qs, G::Date}},
            {{u"FK_REL_RESSOURCEELEVERESS"_qs, u"IDENTRESSOURCE"_qs, u"TXiRessource"_qs},
             {u"FK_REL_RESSOURCEELEVEETUD"_qs, u"IDENTELEVE"_qs, u"TXiEleve"_qs}},
            {{u"IX_ORV_REL_RESSOURCEELEVE"_qs,
              false,
              {u"GENRERESSOURCE"_qs, u"IDENTRESSOURCE"_qs, u"IDENTELEVE"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetRelationRessourceEleve*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirGenreRessourceSQL(c, n.GenreRessource);
        RemplirColonneSQLNet(c, u"IDENTRESSOURCE"_qs, n.IdentRessource);
        RemplirColonneSQLNet(c, u"IDENTELEVE"_qs, n.IdentEleve);
        RemplirColonneSQLNet(c, u"DATEENTREE"_qs, n.DateEntree);
        RemplirColonneSQLNet(c, u"DATESORTIE"_qs, n.DateSortie);
    }
};

class TNetRelationRessourceEleveAvant9_0_0
    : public TNetRelationRessourceEleve_Base<TypeNetRelationRessourceEleveAvant9_0_0, false> {
    ORV_CLASSE(TNetRelationRessourceEleveAvant9_0_0, TNetXiOV)
public:
    using TNetRelationRessourceEleve_Base::TNetRelationRessourceEleve_Base;
};

// --- links declared field by field (the correspondences beside their net records) ---

ORV_FORME_DECLAREE(TNetRelationRessourcePartition, TypeRelationRessourcePartition,
                   TypeNetRelationRessourcePartition);
ORV_FORME_DECLAREE(TNetRelationProfesseurDiplome, TypeRelationProfesseurDiplome,
                   TypeNetRelationProfesseurDiplome);
ORV_FORME_DECLAREE_ANCIENNE(TNetRelationProfesseurDiplomeAvant8_0_0, TypeRelationProfesseurDiplome,
                            TypeNetRelationProfesseurDiplomeAvant8_0_0);
ORV_FORME_DECLAREE(TNetRelationCoutProfesseur, TypeRelationCoutProfesseur, TypeNetRelationCoutProfesseur);
ORV_FORME_DECLAREE(TNetRelationLogisticienSalle, TypeRelationLogisticienSalle,
                   TypeNetRelationLogisticienSalle);
ORV_FORME_DECLAREE(TNetPartition, TypePartition, TypeNetPartition);
ORV_FORME_DECLAREE(TNetLiensPartie, TypeLiensPartie, TypeNetLiensPartie);
ORV_FORME_DECLAREE_ANCIENNE(TNetLiensPartieAvant10_0_0, TypeLiensPartie, TypeNetLiensPartieAvant10_0_0);

// The genre's column is left as it was for a genre outside the enumeration, which a
// declared text column would fill with an empty text: the row is filled here.
class TNetRelationRessourceMatiere final
    : public TFormeDeclaree<TypeRelationRessourceMatiere, TypeNetRelationRessourceMatiere> {
    ORV_CLASSE(TNetRelationRessourceMatiere, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetRelationRessourceMatiere*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirGenreRessourceSQL(c, n.GenreRessource);
        RemplirColonneSQLNet(c, u"IDENTRESSOURCE"_qs, n.IdentRessource);
        RemplirColonneSQLNet(c, u"IDENTMATIERE"_qs, n.IdentMatiere);
        RemplirColonneSQLNet(c, u"IDENTMATIEREPERSO"_qs, n.IdentMatierePerso);
    }
};

// Before 8.0.0 the name was an ANSI short string.
class TNetPartitionAvant8_0_0 : public TNetXiOVTypeAncien<TypePartition, TypeNetPartitionAvant8_0_0> {
    ORV_CLASSE(TNetPartitionAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return Consulter<TXiRessource>(ALecture); }
    void ConvertirNetEnArticle(const TypeNetPartitionAvant8_0_0& n, TypePartition& a, Ref<IResultat>& e,
                               bool) override {
        a.Ident = n.Ident;
        a.Nom = n.Nom.VersChaine();
        a.NumeroClasse =
            NumeroDepuisIdent(BaseOV()->Objet<TXiRessource>(), n.IdentClasse, true, 0, false, e, Table());
        a.CouleurParties = n.CouleurParties;
    }
};

// --- QuotitesProfesseur ---

template <class TNet>
class TNetQuotitesProfesseur_Base : public TNetXiOVType<TypeQuotitesProfesseur, TNet> {
public:
    using TNetXiOVType<TypeQuotitesProfesseur, TNet>::TNetXiOVType;
};

class TNetQuotitesProfesseur : public TNetQuotitesProfesseur_Base<TypeNetQuotitesProfesseur> {
    ORV_CLASSE(TNetQuotitesProfesseur, TNetXiOV)
public:
    using TNetQuotitesProfesseur_Base::TNetQuotitesProfesseur_Base;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return Consulter<TXiRessource>(ALecture); }
    void ConvertirNetEnArticle(const TypeNetQuotitesProfesseur& n, TypeQuotitesProfesseur& a,
                               Ref<IResultat>& e, bool) override {
        a.Ident = n.Ident;
        a.NumeroProfesseur =
            NumeroDepuisIdent(BaseOV()->Objet<TXiRessource>(), n.IdentProfesseur, true, 0, false, e, Table());
        for (int32_t k = 1; k <= 52; ++k) a.Quotites.SetValeur(k, n.Quotites[size_t(k - 1)]);
    }
    void ConvertirArticleEnNet(const TypeQuotitesProfesseur& a, TypeNetQuotitesProfesseur& n,
                               Ref<IResultat>& e, uint32_t, bool) override {
        n.Ident = a.Ident;
        n.IdentProfesseur = IdentDepuisNumero(BaseOV()->Objet<TXiRessource>(), a.NumeroProfesseur, true, 0,
                                              false, e, Table());
        for (int32_t k = 1; k <= 52; ++k) n.Quotites[size_t(k - 1)] = a.Quotites.GetValeur(k);
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d = [] {
            TDescriptionSQLNet r{
                u"ORV_QUOTITESPROFESSEUR"_qs,
                {{u"IDENT"_qs, G::Cardinal, 0, true}, {u"IDENTPROFESSEUR"_qs, G::Reference, 0, true}},
                {{u"FK_QUOTITESPROFESSEURRESS"_qs, u"IDENTPROFESSEUR"_qs, u"TXiRessource"_qs}},
                {{u"IX_ORV_QUOTITESPROFESSEUR"_qs, true, {u"IDENTPROFESSEUR"_qs}}}};
            for (int k = 1; k <= 52; ++k) r.Colonnes.push_back({u"QUOTITES%1"_qs.arg(k), G::Integer});
            return r;
        }();
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetQuotitesProfesseur*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTPROFESSEUR"_qs, n.IdentProfesseur);
        for (int k = 1; k <= 52; ++k)
            RemplirColonneSQLNet(c, u"QUOTITES%1"_qs.arg(k), n.Quotites[size_t(k - 1)]);
    }
};

// --- StatutProfesseur ---

// An application domain without any week of the year stands for weeks 1 to 41.
TypeDomaine DomaineApplicationLu(TypeDomaine ADomaine) {
    TypeDomaine annee;
    annee.AjouterIntervalle(1, 52);
    if (!(ADomaine * annee).EstVide()) return ADomaine;
    TypeDomaine defaut;
    defaut.AjouterIntervalle(1, 41);
    return defaut;
}

template <class TNet, bool ACourante>
class TNetStatutProfesseur_Base : public ParentRelationsRessource<TypeStatutProfesseur, TNet, ACourante> {
public:
    using ParentRelationsRessource<TypeStatutProfesseur, TNet, ACourante>::ParentRelationsRessource;
    // The initial statuses are looked for and marked in this table alone.
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return this->Consulter(ALecture); }
    void ConvertirNetEnArticle(const TNet& n, TypeStatutProfesseur& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        if constexpr (std::is_same_v<TNet, TypeNetStatutProfesseur>)
            a.Nom = n.Nom;
        else
            a.Nom = TypeChaineCourte30(n.Nom.VersChaine());
        a.Quotite = n.Quotite;
        a.T1 = n.T1;
        a.T2Forfait = n.T2Forfait;
        a.T3 = n.T3;
        a.Defaut = n.Defaut;
        a.QuotiteHebdomadaire = n.QuotiteHebdomadaire;
        a.MaxT1ParSemaine = n.MaxT1ParSemaine;
        a.MaxT1ParCycle = n.MaxT1ParCycle;
        a.DomaineApplication = DomaineApplicationLu(n.DomaineApplication);
    }
};

class TNetStatutProfesseur : public TNetStatutProfesseur_Base<TypeNetStatutProfesseur, true> {
    ORV_CLASSE(TNetStatutProfesseur, TNetXiOV)
public:
    using TNetStatutProfesseur_Base::TNetStatutProfesseur_Base;
    void ConvertirArticleEnNet(const TypeStatutProfesseur& a, TypeNetStatutProfesseur& n, Ref<IResultat>&,
                               uint32_t, bool) override {
        n.Ident = a.Ident;
        n.Nom = a.Nom;
        n.Quotite = a.Quotite;
        n.T1 = a.T1;
        n.T2Forfait = a.T2Forfait;
        n.T3 = a.T3;
        n.Defaut = a.Defaut;
        n.QuotiteHebdomadaire = a.QuotiteHebdomadaire;
        n.MaxT1ParSemaine = a.MaxT1ParSemaine;
        n.MaxT1ParCycle = a.MaxT1ParCycle;
        n.DomaineApplication = a.DomaineApplication;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{u"ORV_STATUTPROFESSEUR"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true},
                                           {u"NOM"_qs, G::Chaine, 30, true},
                                           {u"QUOTITE"_qs, G::Integer},
                                           {u"T1"_qs, G::Integer},
                                           {u"T2FORFAIT"_qs, G::Integer},
                                           {u"T3"_qs, G::Integer},
                                           {u"DEFAUT"_qs, G::Booleen},
                                           {u"QUOTITEHEBDOMADAIRE"_qs, G::Integer},
                                           {u"MAXT1PARSEMAINE"_qs, G::Integer},
                                           {u"MAXT1PARCYCLE"_qs, G::Integer},
                                           {u"DOMAINEAPPLICATION"_qs, G::Domaine}},
                                          {},
                                          {{u"IX_ORV_STATUTPROFESSEUR"_qs, true, {u"NOM"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetStatutProfesseur*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom.VersChaine());
        RemplirColonneSQLNet(c, u"QUOTITE"_qs, n.Quotite);
        RemplirColonneSQLNet(c, u"T1"_qs, n.T1);
        RemplirColonneSQLNet(c, u"T2FORFAIT"_qs, n.T2Forfait);
        RemplirColonneSQLNet(c, u"T3"_qs, n.T3);
        RemplirColonneSQLNet(c, u"DEFAUT"_qs, n.Defaut);
        RemplirColonneSQLNet(c, u"QUOTITEHEBDOMADAIRE"_qs, n.QuotiteHebdomadaire);
        RemplirColonneSQLNet(c, u"MAXT1PARSEMAINE"_qs, n.MaxT1ParSemaine);
        RemplirColonneSQLNet(c, u"MAXT1PARCYCLE"_qs, n.MaxT1ParCycle);
        RemplirColonneSQLNet(c, u"DOMAINEAPPLICATION"_qs, n.DomaineApplication);
    }
};

class TNetStatutProfesseurAvant8_0_0
    : public TNetStatutProfesseur_Base<TypeNetStatutProfesseurAvant8_0_0, false> {
    ORV_CLASSE(TNetStatutProfesseurAvant8_0_0, TNetXiOV)
public:
    using TNetStatutProfesseur_Base::TNetStatutProfesseur_Base;
};

// The six statuses every base has, "PEG" the default. A missing one is created through the
// base's statute service; when that fails (or the base has no such service) it is
// journalled and its number is 0 among the initial statuses.
class TGestionnaireArticlesInitiauxStatutProfesseur : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool ASansCreation) override {
        const std::span<const TStatutProfesseurInitial> cInitiaux = StatutsProfesseurInitiaux();
        auto* statuts = BaseOV()->Objet<TXiStatutProfesseur>();
        const Ref<IServiceStatutProfesseur> service =
            ServiceDeLaBase<IServiceStatutProfesseur>(BaseOV()->ProxiesServices());
        uint32_t peg = 0;
        for (const TStatutProfesseurInitial& i : cInitiaux) {
            const QString nom = QString::fromUtf16(i.Nom);
            TNumero<TXiStatutProfesseur> n = ChercherParNom(*statuts, nom);
            if (n == 0 && !ASansCreation) {
                const QString echec = Appeler(
                    service, [&](IServiceStatutProfesseur& s) { s.Creer(nom, i.Quotite, i.T1, i.T3, n); });
                if (!echec.isEmpty())
                    TraceurParDefaut()->TracerChaine(u"Statut %1 non créé : %2"_qs.arg(nom, echec));
            }
            statuts->DeclarerStatutInitial(n);
            if (&i == cInitiaux.data()) peg = n;
        }
        if (statuts->GetStatutParDefaut() == 0) {
            const QString echec =
                Appeler(service, [&](IServiceStatutProfesseur& s) { s.ModifierDefaut(peg, true); });
            if (!echec.isEmpty())
                TraceurParDefaut()->TracerChaine(
                    u"Statut PEG (%1) non marqué par défaut : %2"_qs.arg(peg).arg(echec));
        }
    }

private:
    static uint32_t ChercherParNom(TXiStatutProfesseur& AStatuts, const QString& ANom) {
        std::vector<uint32_t> numeros;
        AStatuts.ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            TypeStatutProfesseur s;
            AStatuts.LireArticle(n, s);
            if (s.Nom.VersChaine().compare(ANom, Qt::CaseInsensitive) == 0) return n;
        }
        return 0;
    }
    // AAppel on the service; what went wrong, empty when it went through. A refusal costs
    // the base only the status it concerns, which the journal names.
    template <class F>
    static QString Appeler(const Ref<IServiceStatutProfesseur>& AService, F&& AAppel) {
        if (!AService) return u"service des statuts absent"_qs;
        try {
            AAppel(*AService);
        } catch (const Exception& e) {
            // Handled: the caller journals the message; the base goes on without that status.
            return e.Message();
        }
        return {};
    }
};

// --- ProtectionRessource ---

using TNetProtectionRessource_Base =
    TNetProtection<TypeProtectionRessource, TypeNetProtectionRessource, TXiRessource,
                   &TypeProtectionRessource::NumeroRessource, &TypeNetProtectionRessource::IdentRessource>;

class TNetProtectionRessource : public TNetProtectionRessource_Base {
    ORV_CLASSE(TNetProtectionRessource, TNetXiOV)
public:
    using TNetProtectionRessource_Base::TNetProtectionRessource_Base;
    void ConvertirNetEnArticle(const TypeNetProtectionRessource& n, TypeProtectionRessource& a,
                               Ref<IResultat>& e, bool AMode) override {
        TNetProtectionRessource_Base::ConvertirNetEnArticle(n, a, e, AMode);
        a.GenreRessource = TypeGenreRessource(n.GenreRessource);
    }
    void ConvertirArticleEnNet(const TypeProtectionRessource& a, TypeNetProtectionRessource& n,
                               Ref<IResultat>& e, uint32_t ANumero, bool AMode) override {
        TNetProtectionRessource_Base::ConvertirArticleEnNet(a, n, e, ANumero, AMode);
        n.GenreRessource = uint8_t(a.GenreRessource);
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        DeclarerProtectionSQL(s, t, u"ORV_PROTECTIONRESSOURCE"_qs, u"IDENTRESSOURCE"_qs,
                              u"PK_ORV_PROTECTIONRESSOURCE"_qs, u"PROTECTIONRESS"_qs, u"TXiRessource"_qs,
                              u"_RESSOURCE"_qs,
                              {{u"GENRERESSOURCE"_qs, TypeColonneSQLNet::Chaine, 25, true}});
        return true;
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetProtectionRessource*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirGenreRessourceSQL(c, n.GenreRessource);
        RemplirColonneSQLNet(c, u"IDENTRESSOURCE"_qs, n.IdentRessource);
        RemplirAdministreSQL(c, n.NetAdministre);
    }
};

class TNetProtectionRessourceAvant8_0_0
    : public TNetXiOVTypeAncien<TypeProtectionRessource, TypeNetProtectionRessourceAvant8_0_0> {
    ORV_CLASSE(TNetProtectionRessourceAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TypeNetProtectionRessourceAvant8_0_0& n, TypeProtectionRessource& a,
                               Ref<IResultat>& e, bool) override {
        a.Ident = n.Ident;
        a.GenreRessource = TypeGenreRessource(n.GenreRessource);
        a.NumeroRessource =
            NumeroDepuisIdent(BaseOV()->Objet<TXiRessource>(), n.IdentRessource, true, 0, false, e, Table());
        LireAdministreAnsiNet(*this, n.NetAdministre, a.Administre);
    }
};

// --- DisponibiliteRessource ---

using TNetDisponibiliteRessource_Base =
    TNetDisponibilite<TypeDisponibiliteRessource, TXiRessource, &TypeDisponibiliteRessource::NumeroRessource>;

class TNetDisponibiliteRessource : public TNetDisponibiliteRessource_Base {
    ORV_CLASSE(TNetDisponibiliteRessource, TNetXiOV)
public:
    using TNetDisponibiliteRessource_Base::TNetDisponibiliteRessource_Base;
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        DeclarerDisponibiliteSQL(s, t, u"ORV_DISPONIBILITERESSOURCE"_qs, u"FK_DISPONIBILITERESSOURCERESS"_qs,
                                 u"TXiRessource"_qs);
        return true;
    }
};

}  // namespace

namespace {

// IDENT, then two required references of net fields AChamp1 and AChamp2, each with its
// foreign key, and a unique index on the pair.
template <class N, class C1, class C2>
TDescriptionSQLDeclaree DescriptionLienDeclaree(const char16_t* ATable, const char16_t* AColonne1, C1 AChamp1,
                                                const char16_t* ACle1, const char16_t* AColonne2, C2 AChamp2,
                                                const char16_t* ACle2, const char16_t* AIndex) {
    return {
        ATable,
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(AColonne1, AChamp1, 0, true),
         Colonne<N>(AColonne2, AChamp2, 0, true)},
        {{ACle1, AColonne1}, {ACle2, AColonne2}},
        {{QString::fromUtf16(AIndex), true, {QString::fromUtf16(AColonne1), QString::fromUtf16(AColonne2)}}}};
}

}  // namespace

TDescriptionSQLDeclaree
TCorrespondance<TypeRelationRessourcePartition, TypeNetRelationRessourcePartition>::SQL() {
    return DescriptionLienDeclaree<N>(u"ORV_REL_RESSOURCEPARTITION", u"IDENTRESSOURCE", &N::IdentRessource,
                                      u"FK_REL_RESSPARTITIONRESS", u"IDENTPARTITION", &N::IdentPartition,
                                      u"FK_REL_RESSPARTITIONPART", u"IX_ORV_REL_RESSPARTITION");
}

TDescriptionSQLDeclaree
TCorrespondance<TypeRelationRessourceMatiere, TypeNetRelationRessourceMatiere>::SQL() {
    return {u"ORV_REL_RESSOURCEMATIERE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             ColonneTexte<N>(u"GENRERESSOURCE", &N::GenreRessource, 50, &NomGenreRessourceRelations, true),
             Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true),
             Colonne<N>(u"IDENTMATIERE", &N::IdentMatiere, 0, true),
             Colonne<N>(u"IDENTMATIEREPERSO", &N::IdentMatierePerso)},
            {{u"FK_REL_RESSMATIERERESS", u"IDENTRESSOURCE"},
             {u"FK_REL_RESSMATIEREMATIERE", u"IDENTMATIERE"},
             {u"FK_REL_RESSMATIEREMATPERS", u"IDENTMATIEREPERSO"}},
            {{u"IX_ORV_REL_RESSMATIERE"_qs,
              true,
              {u"GENRERESSOURCE"_qs, u"IDENTRESSOURCE"_qs, u"IDENTMATIERE"_qs}}}};
}

TDescriptionSQLDeclaree
TCorrespondance<TypeRelationProfesseurDiplome, TypeNetRelationProfesseurDiplome>::SQL() {
    return DescriptionLienDeclaree<N>(u"ORV_REL_PROFESSEURDIPLOME", u"IDENTNUMEROPROFESSEUR",
                                      &N::IdentNumeroProfesseur, u"FK_REL_PROFESSEURDIPLPROF",
                                      u"IDENTNUMERODIPLOME", &N::IdentNumeroDiplome,
                                      u"FK_REL_PROFESSEURDIPLEDIPL", u"IX_ORV_REL_PROFESSEURDIPL");
}

// The three references may be 0, which goes out as no value: their columns take NULL.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationCoutProfesseur, TypeNetRelationCoutProfesseur>::SQL() {
    return {u"ORV_Rel_CoutProfesseur",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTPROFESSEUR", &N::IdentProfesseur),
             Colonne<N>(u"IDENTPROMOTION", &N::IdentPromotion), Colonne<N>(u"IDENTCOUT", &N::IdentCout)},
            {{u"FK_REL_CoutProfProfesseur", u"IDENTPROFESSEUR"},
             {u"FK_REL_COUTProfPromotion", u"IDENTPROMOTION"},
             {u"FK_REL_COUTProfCOUTHORAIRE", u"IDENTCOUT"}},
            {}};
}

TDescriptionSQLDeclaree
TCorrespondance<TypeRelationLogisticienSalle, TypeNetRelationLogisticienSalle>::SQL() {
    return {
        u"ORV_REL_APPARITEURSALLE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTAPPARITEUR", &N::IdentLogisticien),
         Colonne<N>(u"IDENTSALLE", &N::IdentSalle)},
        {{u"FK_REL_APPARITEURSALLEAPP", u"IDENTAPPARITEUR"}, {u"FK_REL_APPARITEURSALLESALLE", u"IDENTSALLE"}},
        {}};
}

TDescriptionSQLDeclaree TCorrespondance<TypePartition, TypeNetPartition>::SQL() {
    return {u"ORV_PARTITION",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30),
             Colonne<N>(u"IDENTCLASSE", &N::IdentClasse, 0, true),
             ColonneCouleur<N>(u"COULEURPARTIES", &N::CouleurParties)},
            {{u"FK_PARTITIONRESSOURCE", u"IDENTCLASSE"}},
            {{u"IX_ORV_PARTITION"_qs, true, {u"NOM"_qs, u"IDENTCLASSE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeLiensPartie, TypeNetLiensPartie>::SQL() {
    return DescriptionLienDeclaree<N>(u"ORV_LIENSPARTIE", u"IDENTRESSOURCE1", &N::IdentRessource1,
                                      u"FK_LIENSPARTIERESSOURCE1", u"IDENTRESSOURCE2", &N::IdentRessource2,
                                      u"FK_LIENSPARTIERESSOURCE2", u"IX_ORV_LIENSPARTIE");
}

std::span<const TStatutProfesseurInitial> StatutsProfesseurInitiaux() {
    static const TStatutProfesseurInitial cStatuts[] = {{u"PEG", 143500, 84000, 18450},
                                                        {u"PETT", 143500, 84000, 18450},
                                                        {u"PEPTP électricité", 143500, 88200, 18450},
                                                        {u"PEPTP autre", 143500, 92400, 18450},
                                                        {u"Formateur EPS", 143500, 92400, 18450},
                                                        {u"Educateur sportif", 143500, 92400, 18450}};
    return cStatuts;
}

void DeclarerFormesNetRelationsRessource() {
    const auto declarer = [](const char16_t* ATag, auto AChoix) {
        DeclarerFormeNetTableOV(QString::fromUtf16(ATag), AChoix);
    };
    declarer(u"RELATIONRESSOURCES", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RELATIONRESSOURCES"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationRessources>(tag),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetRelationRessourcesAvant10_0_0>(tag)}});
    });
    declarer(u"RelationRessourceEleve", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RelationRessourceEleve"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationRessourceEleve>(tag),
            {{{9, 0, 0}, InstanciateurNetXiOV<TNetRelationRessourceEleveAvant9_0_0>(tag)}});
    });
    DeclarerFormeDeclaree<TNetRelationRessourcePartition>(u"RELATIONRESSOURCEPARTITION"_qs, "8.0.0.0");
    DeclarerFormeDeclaree<TNetRelationRessourceMatiere>(u"RELATIONRESSOURCEMATIERE"_qs, "5.0.0.0");
    VerifierFormeDeclaree<TNetRelationProfesseurDiplome>();
    VerifierFormeDeclaree<TNetRelationProfesseurDiplomeAvant8_0_0>();
    declarer(u"RELPROFDIPLOME", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RELPROFDIPLOME"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationProfesseurDiplome>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetRelationProfesseurDiplomeAvant8_0_0>(tag, "7.0.0.0")}});
    });
    DeclarerFormeDeclaree<TNetRelationCoutProfesseur>(u"RELATIONCOUTPROFESSEUR"_qs, "10.0.0.0");
    DeclarerFormeDeclaree<TNetRelationLogisticienSalle>(u"RELATIONLOGISTICIENSALLE"_qs, "10.0.0.0");
    VerifierFormeDeclaree<TNetPartition>();
    declarer(u"PARTITION", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"PARTITION"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetPartition>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetPartitionAvant8_0_0>(tag)}});
    });
    VerifierFormeDeclaree<TNetLiensPartie>();
    VerifierFormeDeclaree<TNetLiensPartieAvant10_0_0>();
    declarer(u"LIENSPARTIE", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LIENSPARTIE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetLiensPartie>(tag, "5.0.0.0"),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetLiensPartieAvant10_0_0>(tag, "5.0.0.0")}});
    });
    declarer(u"QUOTITEPROF", [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetQuotitesProfesseur>(u"QUOTITEPROF"_qs);
    });
    declarer(u"STATUTPROFESSEUR", [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxStatutProfesseur, TXiStatutProfesseur>(
            ANetBase);
        const QString tag = u"STATUTPROFESSEUR"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetStatutProfesseur>(tag),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetStatutProfesseurAvant8_0_0>(tag)}});
    });
    declarer(u"PROTECTIONRESSOURCE", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"PROTECTIONRESSOURCE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetProtectionRessource>(tag),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetProtectionRessourceAvant8_0_0>(tag)}});
    });
    declarer(u"DISPONIBILITERESSOURCE", [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetDisponibiliteRessource>(u"DISPONIBILITERESSOURCE"_qs);
    });
}

}  // namespace orv
