#include "netforms/NetTablesSites.h"

#include "foundation/runtime/Traces.h"
#include "foundation/types/Formatter.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"

namespace orv {

static_assert(sizeof(TypeDomaine) == 8);

struct TypeNetCalendrierAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte30Ansi Libelle;
    TypeTableauCalendrier Calendrier{};
    std::array<TypeChaineCourteAnsi<12>, 5> LibPeriodes{};
};
ORV_RECORD_NET(TypeNetCalendrierAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Calendrier),
               ORV_CHAMP(LibPeriodes));

const TDispositionForme& DispositionSiteAvant8() {
    using enum TypeChampDisposition;
    static const TDispositionForme f{
        u"TypeNetSiteAvant8_0_0",
        39,
        {{u"Ident", cdCardinal, 0}, {u"Nom", cdChaineCourteAnsi, 4, 30}, {u"Couleur", cdCardinal, 35}}};
    return f;
}

const TDispositionForme& DispositionCalendrierAvant8() {
    using enum TypeChampDisposition;
    static const TDispositionForme f{u"TypeNetCalendrierAvant8_0_0",
                                     140,
                                     {{u"Ident", cdCardinal, 0},
                                      {u"Libelle", cdChaineCourteAnsi, 4, 30},
                                      {u"Calendrier0", cdCardinal, 35},
                                      {u"Calendrier0Haut", cdCardinal, 39},
                                      {u"Calendrier1", cdCardinal, 43},
                                      {u"Calendrier1Haut", cdCardinal, 47},
                                      {u"Calendrier2", cdCardinal, 51},
                                      {u"Calendrier2Haut", cdCardinal, 55},
                                      {u"Calendrier3", cdCardinal, 59},
                                      {u"Calendrier3Haut", cdCardinal, 63},
                                      {u"Calendrier4", cdCardinal, 67},
                                      {u"Calendrier4Haut", cdCardinal, 71},
                                      {u"LibPeriode0", cdChaineCourteAnsi, 75, 12},
                                      {u"LibPeriode1", cdChaineCourteAnsi, 88, 12},
                                      {u"LibPeriode2", cdChaineCourteAnsi, 101, 12},
                                      {u"LibPeriode3", cdChaineCourteAnsi, 114, 12},
                                      {u"LibPeriode4", cdChaineCourteAnsi, 127, 12}}};
    return f;
}

namespace {

TCreationCalendrierOV& CreationCalendrier() {
    static TCreationCalendrierOV creation;
    return creation;
}

template <class TArticle, class TNet>
using ParentNetSites = std::conditional_t < requires(TNet n) {
    n.IdentProprio;
}
|| std::is_same_v<TNet, TypeNetSite> || std::is_same_v<TNet, TypeNetTrajetSite> ||
    std::is_same_v<TNet, TypeNetJourFerie>,
    TNetXiOVType<TArticle, TNet>, TNetXiOVTypeAncien < TArticle, TNet >>
    ;

// --- sites ---

bool EstNomSiteDefaut(const TypeChaineCourte30& ANom) {
    return ANom == TypeChaineCourte30(LoadResString(NetTableOV_Site_RS_NomSiteDefaut));
}

class TNetSite : public TNetXiOVType<TypeSite, TypeNetSite> {
    ORV_CLASSE(TNetSite, TNetXiOV)
public:
    using TNetXiOVType::TNetXiOVType;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return Consulter(ALecture); }
    void ConvertirNetEnArticle(const TypeNetSite& n, TypeSite& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Nom = n.Nom;
        a.Couleur = n.Couleur;
        a.EstParDefaut = n.EstParDefaut;
    }
    void ConvertirArticleEnNet(const TypeSite& a, TypeNetSite& n, Ref<IResultat>&, uint32_t, bool) override {
        n.Ident = a.Ident;
        n.Nom = a.Nom;
        n.Couleur = a.Couleur;
        n.EstParDefaut = a.EstParDefaut;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{u"ORV_SITE"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true},
                                           {u"NOM"_qs, G::Chaine, 30, true},
                                           {u"COULEUR"_qs, G::Couleur},
                                           {u"PARDEFAUT"_qs, G::Booleen}},
                                          {},
                                          {{u"IX_ORV_SITE"_qs, true, {u"NOM"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetSite*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom.VersChaine());
        RemplirColonneSQLNet(c, u"COULEUR"_qs, int32_t(n.Couleur));
        RemplirColonneSQLNet(c, u"PARDEFAUT"_qs, n.EstParDefaut);
    }
};

// Before 8.0.6 the default site was the one named "Principal".
template <class TNet>
class TNetSiteAncien : public TNetXiOVTypeAncien<TypeSite, TNet> {
public:
    using TNetXiOVTypeAncien<TypeSite, TNet>::TNetXiOVTypeAncien;
    void ConvertirNetEnArticle(const TNet& n, TypeSite& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.Nom = TypeChaineCourte30(n.Nom.VersChaine());
        a.Couleur = n.Couleur;
        a.EstParDefaut = EstNomSiteDefaut(a.Nom);
    }
};
class TNetSiteAvant8_0_6 : public TNetSiteAncien<TypeNetSiteAvant8_0_6> {
    ORV_CLASSE(TNetSiteAvant8_0_6, TNetXiOV)
public:
    using TNetSiteAncien::TNetSiteAncien;
};
class TNetSiteAvant8_0_0 : public TNetSiteAncien<TypeNetSiteAvant8_0_0> {
    ORV_CLASSE(TNetSiteAvant8_0_0, TNetXiOV)
public:
    using TNetSiteAncien::TNetSiteAncien;
};

class TNetTrajetSite : public TNetXiOVType<TypeTrajetSite, TypeNetTrajetSite> {
    ORV_CLASSE(TNetTrajetSite, TNetXiOV)
public:
    using TNetXiOVType::TNetXiOVType;
    // The initial journeys are made in this table, between the sites.
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return Consulter<TXiSite>(ALecture); }
    void ConvertirNetEnArticle(const TypeNetTrajetSite& n, TypeTrajetSite& a, Ref<IResultat>& e,
                               bool) override {
        auto* sites = BaseOV()->Objet<TXiSite>();
        a.Ident = n.Ident;
        a.NumeroSiteA = NumeroDepuisIdent(sites, n.IdentSiteA, true, 0, false, e, Table());
        a.NumeroSiteB = NumeroDepuisIdent(sites, n.IdentSiteB, true, 0, false, e, Table());
        a.DureeTrajet = n.DureeTrajet;
    }
    void ConvertirArticleEnNet(const TypeTrajetSite& a, TypeNetTrajetSite& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        auto* sites = BaseOV()->Objet<TXiSite>();
        n.Ident = a.Ident;
        n.IdentSiteA = IdentDepuisNumero(sites, a.NumeroSiteA, true, 0, false, e, Table());
        n.IdentSiteB = IdentDepuisNumero(sites, a.NumeroSiteB, true, 0, false, e, Table());
        n.DureeTrajet = a.DureeTrajet;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{
            u"ORV_TRAJETSITE"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"IDENTSITEA"_qs, G::Reference, 0, true},
             {u"IDENTSITEB"_qs, G::Reference, 0, true},
             {u"DUREETRAJET"_qs, G::Integer}},
            {{u"FK_TRAJETSITESITEA"_qs, u"IDENTSITEA"_qs, u"TXiSite"_qs},
             {u"FK_TRAJETSITESITEB"_qs, u"IDENTSITEB"_qs, u"TXiSite"_qs}},
            {{u"IX_ORV_TRAJETSITE"_qs, true, {u"IDENTSITEA"_qs, u"IDENTSITEB"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetTrajetSite*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"IDENTSITEA"_qs, n.IdentSiteA);
        RemplirColonneSQLNet(c, u"IDENTSITEB"_qs, n.IdentSiteB);
        RemplirColonneSQLNet(c, u"DUREETRAJET"_qs, n.DureeTrajet);
    }
};

// The default site when none is flagged: created directly, mode 0 only.
class TGestionnaireArticlesInitiauxSite : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* sites = BaseOV()->Objet<TXiSite>();
        if (sites->GetSiteParDefaut(0) != 0 || ASansCreation) return;
        TypeSite s;
        sites->InitialiserArticle(&s);
        s.Nom = LoadResString(NetTableOV_Site_RS_NomSiteDefaut);
        s.Couleur = clBtnFace;
        s.EstParDefaut = true;
        sites->AjouterArticle(s);
    }
};

// A travel time to and from the default site for every other site, mode 0 only.
class TGestionnaireArticlesInitiauxTrajetSite : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool ASansCreation) override {
        if (ASansCreation) return;
        auto* sites = BaseOV()->Objet<TXiSite>();
        auto* trajets = BaseOV()->Objet<TXiTrajetSite>();
        // Without a default site there is nothing to pair with; pairs with 0 are not made.
        const uint32_t d = sites->GetSiteParDefaut(0);
        if (d == 0) return;
        std::vector<uint32_t> numeros;
        sites->ListeNumerosParIdent(numeros);
        std::sort(numeros.begin(), numeros.end());
        const auto ajouter = [trajets](uint32_t a, uint32_t b) {
            if (trajets->ChercherTrajet(a, b) != 0) return;
            TypeTrajetSite t;
            trajets->InitialiserArticle(&t);
            t.NumeroSiteA = a;
            t.NumeroSiteB = b;
            t.DureeTrajet = 0;
            trajets->AjouterArticle(t);
        };
        for (uint32_t s : numeros) {
            if (s == d) continue;
            ajouter(d, s);
            ajouter(s, d);
        }
    }
};

// --- long labels of classes and rooms ---

struct TypeNetLibelleRessourceSites {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    QString NomComplet;
};
ORV_RECORD_NET(TypeNetLibelleRessourceSites, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(NomComplet));

struct TypeNetLibelleRessourceAvant8Sites {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    TypeChaineCourte73Ansi NomComplet;
};
ORV_RECORD_NET(TypeNetLibelleRessourceAvant8Sites, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(NomComplet));

// The class and the room labels share their form: M is the resource's number field, D
// the SQL table (IDENT, the resource column, NOMCOMPLET); below 8.0.0 a short string.
template <class TArticle, uint32_t TArticle::*M, class TNet, const TDescriptionSQLNet& (*D)()>
class TNetLibelleRessource
    : public std::conditional_t<std::is_same_v<TNet, TypeNetLibelleRessourceSites>,
                                TNetXiOVType<TArticle, TNet>, TNetXiOVTypeAncien<TArticle, TNet>> {
    using Parent = std::conditional_t<std::is_same_v<TNet, TypeNetLibelleRessourceSites>,
                                      TNetXiOVType<TArticle, TNet>, TNetXiOVTypeAncien<TArticle, TNet>>;

public:
    using Parent::Parent;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return this->template Consulter<TXiRessource>(ALecture);
    }
    void ConvertirNetEnArticle(const TNet& n, TArticle& a, Ref<IResultat>& e, bool) override {
        a.Ident = n.Ident;
        a.*M = NumeroDepuisIdent(this->BaseOV()->template Objet<TXiRessource>(), n.IdentRessource, true, 0,
                                 false, e, this->Table());
        if constexpr (std::is_same_v<TNet, TypeNetLibelleRessourceSites>)
            a.NomComplet = n.NomComplet;
        else
            a.NomComplet = n.NomComplet.VersChaine();
    }
};

template <class TArticle, uint32_t TArticle::*M, const TDescriptionSQLNet& (*D)()>
class TNetLibelleRessourceCourant
    : public TNetLibelleRessource<TArticle, M, TypeNetLibelleRessourceSites, D> {
public:
    using TNetLibelleRessource<TArticle, M, TypeNetLibelleRessourceSites, D>::TNetLibelleRessource;
    void ConvertirArticleEnNet(const TArticle& a, TypeNetLibelleRessourceSites& n, Ref<IResultat>& e,
                               uint32_t, bool) override {
        n.Ident = a.Ident;
        n.IdentRessource = IdentDepuisNumero(this->BaseOV()->template Objet<TXiRessource>(), a.*M, true, 0,
                                             false, e, this->Table());
        n.NomComplet = a.NomComplet;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        return DeclarerTableSQLNet(D(), s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetLibelleRessourceSites*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, D().Colonnes[1].Nom, n.IdentRessource);
        RemplirColonneSQLNet(c, u"NOMCOMPLET"_qs, n.NomComplet);
    }
};

TDescriptionSQLNet DescriptionLibelleRessource(const QString& ATable, const QString& AColonne,
                                               const QString& AFK) {
    using G = TypeColonneSQLNet;
    return {ATable,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {AColonne, G::Reference, 0, true},
             {u"NOMCOMPLET"_qs, G::Chaine, 73}},
            {{AFK, AColonne, u"TXiRessource"_qs}},
            {{u"IX_"_qs + ATable, true, {AColonne}}}};
}
const TDescriptionSQLNet& SQLLibelleClasse() {
    static const TDescriptionSQLNet d = DescriptionLibelleRessource(
        u"ORV_LIBELLECLASSE"_qs, u"IDENTCLASSE"_qs, u"FK_LibelleClasseRESSOURCE"_qs);
    return d;
}
const TDescriptionSQLNet& SQLLibelleSalle() {
    static const TDescriptionSQLNet d =
        DescriptionLibelleRessource(u"ORV_LIBELLESALLE"_qs, u"IDENTSALLE"_qs, u"FK_LIBELLESALLERESSOURCE"_qs);
    return d;
}

#define ORV_NET_LIBELLE_RESSOURCE(Classe, Parent) \
    class Classe : public Parent {                \
        ORV_CLASSE(Classe, TNetXiOV)              \
    public:                                       \
        using Parent::Parent;                     \
    }
using TNetLibelleClasse_Base =
    TNetLibelleRessourceCourant<TypeLibelleClasse, &TypeLibelleClasse::NumeroClasse, &SQLLibelleClasse>;
using TNetLibelleClasseAvant8_Base =
    TNetLibelleRessource<TypeLibelleClasse, &TypeLibelleClasse::NumeroClasse,
                         TypeNetLibelleRessourceAvant8Sites, &SQLLibelleClasse>;
using TNetLibelleSalle_Base =
    TNetLibelleRessourceCourant<TypeLibelleSalle, &TypeLibelleSalle::NumeroSalle, &SQLLibelleSalle>;
using TNetLibelleSalleAvant8_Base =
    TNetLibelleRessource<TypeLibelleSalle, &TypeLibelleSalle::NumeroSalle, TypeNetLibelleRessourceAvant8Sites,
                         &SQLLibelleSalle>;
ORV_NET_LIBELLE_RESSOURCE(TNetLibelleClasse, TNetLibelleClasse_Base);
ORV_NET_LIBELLE_RESSOURCE(TNetLibelleClasseAvant8_0_0, TNetLibelleClasseAvant8_Base);
ORV_NET_LIBELLE_RESSOURCE(TNetLibelleSalle, TNetLibelleSalle_Base);
ORV_NET_LIBELLE_RESSOURCE(TNetLibelleSalleAvant8_0_0, TNetLibelleSalleAvant8_Base);
#undef ORV_NET_LIBELLE_RESSOURCE

// --- calendars ---

template <class TNet>
class TNetCalendrier_Base : public ParentNetSites<TypeCalendrier, TNet> {
public:
    using ParentNetSites<TypeCalendrier, TNet>::ParentNetSites;

protected:
    // Older forms: a calendar without label is the default one, labelled "Défaut". A
    // second such calendar keeps the first as the default and gets "Défaut (2)", or the
    // next free number, so that labels stay unique and one calendar is the default.
    void CalendrierSansLibelle(TypeCalendrier& a) {
        a.Proprietaire = 0;
        a.EstParDefaut = a.Libelle.isEmpty();
        if (!a.EstParDefaut) return;
        auto* calendriers = this->BaseOV()->template Objet<TXiCalendrier>();
        const QString defaut = LoadResString(Chaines_ClientsServeurs_RS_Defaut2);
        a.Libelle = defaut;
        if (calendriers->GetCalendrierParDefaut() == 0 && !LibellePris(*calendriers, defaut)) return;
        a.EstParDefaut = false;
        for (int i = 2;; ++i) {
            a.Libelle = u"%1 (%2)"_qs.arg(defaut).arg(i);
            if (!LibellePris(*calendriers, a.Libelle)) return;
        }
    }

private:
    static bool LibellePris(TXiCalendrier& ACalendriers, const QString& ALibelle) {
        std::vector<uint32_t> numeros;
        ACalendriers.ListeNumerosParIdent(numeros);
        TypeCalendrier c;
        for (uint32_t n : numeros)
            if (ACalendriers.EssayerLireArticle(n, c) &&
                c.Libelle.compare(ALibelle, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

class TNetCalendrier : public TNetCalendrier_Base<TypeNetCalendrier> {
    ORV_CLASSE(TNetCalendrier, TNetXiOV)
public:
    using TNetCalendrier_Base::TNetCalendrier_Base;
    // The owners' copies; a missing default calendar is made after the read, alone.
    bool DeclarerLecture(TDeclarationLecture& ALecture) override {
        return Consulter<TXiCopieUtilisateur>(ALecture);
    }
    void ConvertirNetEnArticle(const TypeNetCalendrier& n, TypeCalendrier& a, Ref<IResultat>& e,
                               bool) override {
        a.Ident = n.Ident;
        a.Libelle = n.Libelle;
        a.Calendrier = n.Calendrier;
        a.LibPeriodes = n.LibPeriodes;
        a.EstParDefaut = n.EstParDefaut;
        a.Proprietaire = NumeroDepuisIdent(BaseOV()->Objet<TXiCopieUtilisateur>(), n.IdentProprio, false, 0,
                                           false, e, Table());
    }
    void ConvertirArticleEnNet(const TypeCalendrier& a, TypeNetCalendrier& n, Ref<IResultat>& e, uint32_t,
                               bool) override {
        n.Ident = a.Ident;
        n.Libelle = a.Libelle;
        n.Calendrier = a.Calendrier;
        n.LibPeriodes = a.LibPeriodes;
        n.EstParDefaut = a.EstParDefaut;
        n.IdentProprio = IdentDepuisNumero(BaseOV()->Objet<TXiCopieUtilisateur>(), a.Proprietaire, false, 0,
                                           false, e, Table());
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d = [] {
            TDescriptionSQLNet r{
                u"ORV_CALENDRIER"_qs,
                {{u"IDENT"_qs, G::Cardinal, 0, true}, {u"LIBELLE"_qs, G::Chaine, 30}},
                {{u"FK_CALENDRIERCOPIEUTILISATEUR"_qs, u"IDENTPROPRIO"_qs, u"TXiCopieUtilisateur"_qs}},
                {{u"IX_ORV_CALENDRIER"_qs, true, {u"LIBELLE"_qs}}}};
            for (int i = 0; i < 5; ++i) {
                r.Colonnes.push_back({u"LIBPERIODES%1"_qs.arg(i), G::Chaine, 14});
                r.Colonnes.push_back({u"CALENDRIER%1"_qs.arg(i), G::Domaine});
            }
            r.Colonnes.push_back({u"PARDEFAUT"_qs, G::Booleen});
            r.Colonnes.push_back({u"IDENTPROPRIO"_qs, G::Reference});
            return r;
        }();
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetCalendrier*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"LIBELLE"_qs, n.Libelle);
        for (int i = 0; i < 5; ++i) {
            const auto p = TypeGenreCalendrier(i);
            RemplirColonneSQLNet(c, u"LIBPERIODES%1"_qs.arg(i), n.LibPeriodes[p]);
            RemplirColonneSQLNet(c, u"CALENDRIER%1"_qs.arg(i), n.Calendrier[p]);
        }
        RemplirColonneSQLNet(c, u"PARDEFAUT"_qs, n.EstParDefaut);
        RemplirColonneSQLNet(c, u"IDENTPROPRIO"_qs, n.IdentProprio);
    }
};

class TNetCalendrierAvant9_0_0 : public TNetCalendrier_Base<TypeNetCalendrierAvant9_0_0> {
    ORV_CLASSE(TNetCalendrierAvant9_0_0, TNetXiOV)
public:
    using TNetCalendrier_Base::TNetCalendrier_Base;
    void ConvertirNetEnArticle(const TypeNetCalendrierAvant9_0_0& n, TypeCalendrier& a, Ref<IResultat>&,
                               bool) override {
        a.Ident = n.Ident;
        a.Libelle = n.Libelle;
        a.Calendrier = n.Calendrier;
        a.LibPeriodes = n.LibPeriodes;
        a.EstParDefaut = n.EstParDefaut;
        a.Proprietaire = 0;
    }
};

// Reads its records itself: the ident, the label, then each period's weeks and label.
class TNetCalendrierAvant8_0_5 : public TNetCalendrier_Base<TypeNetCalendrierAvant8_0_5> {
    ORV_CLASSE(TNetCalendrierAvant8_0_5, TNetXiOV)
public:
    using TNetCalendrier_Base::TNetCalendrier_Base;
    TypeOptionsFormatNet DonnerOptionsFormat() override {
        TypeOptionsFormatNet o = TNetXiOV::DonnerOptionsFormat();
        o.AvecConversionNet = true;
        return o;
    }
    // A short stream raises, whether or not the formatter raises on its own.
    void LireArticleNet(IFormatter* AFormatter, TConteneurParametre*) override {
        const auto lu = [](int32_t r) {
            if (r < 0) ErreurLecture();
        };
        FLu = {};
        lu(AFormatter->ReadLongWord(FLu.Ident));
        lu(AFormatter->ReadString(FLu.Libelle));
        for (int i = 0; i < 5; ++i) {
            int64_t semaines = 0;
            lu(AFormatter->ReadInt64(semaines));
            FLu.Calendrier[TypeGenreCalendrier(i)] = TypeDomaine::DepuisImage(semaines);
            lu(AFormatter->ReadString(FLu.LibPeriodes[TypeGenreCalendrier(i)]));
        }
    }
    // The record just read, not the serialiser's buffer, which this form leaves unused.
    void NetVersArticle(const void*, void* AArticle, Ref<IResultat>& AErreur, bool AMode) override {
        ConvertirNetEnArticle(FLu, *static_cast<TypeCalendrier*>(AArticle), AErreur, AMode);
    }
    void ConvertirNetEnArticle(const TypeNetCalendrierAvant8_0_5& n, TypeCalendrier& a, Ref<IResultat>&,
                               bool) override {
        a.Ident = n.Ident;
        a.Libelle = n.Libelle;
        a.Calendrier = n.Calendrier;
        a.LibPeriodes = n.LibPeriodes;
        CalendrierSansLibelle(a);
    }

private:
    TypeNetCalendrierAvant8_0_5 FLu;
};

class TNetCalendrierAvant8_0_0 : public TNetCalendrier_Base<TypeNetCalendrierAvant8_0_0> {
    ORV_CLASSE(TNetCalendrierAvant8_0_0, TNetXiOV)
public:
    using TNetCalendrier_Base::TNetCalendrier_Base;
    void ConvertirNetEnArticle(const TypeNetCalendrierAvant8_0_0& n, TypeCalendrier& a, Ref<IResultat>&,
                               bool) override {
        a.Ident = n.Ident;
        a.Libelle = n.Libelle.VersChaine();
        a.Calendrier = n.Calendrier;
        for (int i = 0; i < 5; ++i)
            a.LibPeriodes[TypeGenreCalendrier(i)] = n.LibPeriodes[size_t(i)].VersChaine();
        CalendrierSansLibelle(a);
    }
};

// The default calendar, in either mode, through the calendar service.
class TGestionnaireArticlesInitiauxCalendrier : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    void CreerArticlesInitiaux(bool) override {
        if (BaseOV()->Objet<TXiCalendrier>()->GetCalendrierParDefaut() != 0) return;
        if (!CreationCalendrier()) {
            TraceurParDefaut()->TracerChaine(
                u"Calendrier par défaut non créé : service des calendriers absent");
            return;
        }
        try {
            CreationCalendrier()(*BaseOV(), LoadResString(Chaines_ClientsServeurs_RS_Defaut2), 0, true);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // the base goes without a default calendar until the next pass
        }
    }
    // The service is asked only without a default calendar; without it, that is journalled.
    bool ArticlesInitiauxHorsTable(bool) override {
        return BaseOV()->Objet<TXiCalendrier>()->GetCalendrierParDefaut() == 0 && CreationCalendrier();
    }
};

class TNetJourFerie : public TNetXiOVType<TypeJourFerie, TypeNetJourFerie> {
    ORV_CLASSE(TNetJourFerie, TNetXiOV)
public:
    using TNetXiOVType::TNetXiOVType;
    bool DeclarerLecture(TDeclarationLecture& ALecture) override { return Consulter(ALecture); }
    void ConvertirNetEnArticle(const TypeNetJourFerie& n, TypeJourFerie& a, Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        a.DateDebut = n.DateDebut;
        a.DateFin = n.DateFin;
    }
    void ConvertirArticleEnNet(const TypeJourFerie& a, TypeNetJourFerie& n, Ref<IResultat>&, uint32_t,
                               bool) override {
        n.Ident = a.Ident;
        n.DateDebut = a.DateDebut;
        n.DateFin = a.DateFin;
    }
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        using G = TypeColonneSQLNet;
        static const TDescriptionSQLNet d{u"ORV_JOURFERIE"_qs,
                                          {{u"IDENT"_qs, G::Cardinal, 0, true},
                                           {u"DATEDEBUT"_qs, G::Date, 0, true},
                                           {u"DATEFIN"_qs, G::Date, 0, true}},
                                          {},
                                          {{u"IX_ORV_JOURFERIE_DATEDEBUT"_qs, true, {u"DATEDEBUT"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetJourFerie*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"DATEDEBUT"_qs, double(n.DateDebut));
        RemplirColonneSQLNet(c, u"DATEFIN"_qs, double(n.DateFin));
    }
};

}  // namespace

void DeclarerCreationCalendrierOV(TCreationCalendrierOV ACreation) {
    CreationCalendrier() = std::move(ACreation);
}

void DeclarerFormesNetSites() {
    DeclarerFormeNetTableOV(u"SITE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxSite, TXiSite>(ANetBase);
        const QString tag = u"SITE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetSite>(tag, "5.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetSiteAvant8_0_0>(tag, "5.0.0.0")},
             {{8, 0, 6}, InstanciateurNetXiOV<TNetSiteAvant8_0_6>(tag, "5.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"TRAJETSITE"_qs, [](TNetBaseOV& ANetBase, const TypeVersion&) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxTrajetSite, TXiTrajetSite>(ANetBase);
        return InstanciateurNetXiOV<TNetTrajetSite>(u"TRAJETSITE"_qs, "5.0.0.0");
    });
    DeclarerFormeNetTableOV(u"CALENDRIER"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxCalendrier, TXiCalendrier>(ANetBase);
        const QString tag = u"CALENDRIER"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetCalendrier>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetCalendrierAvant8_0_0>(tag)},
                                       {{8, 0, 5}, InstanciateurNetXiOV<TNetCalendrierAvant8_0_5>(tag)},
                                       {{9, 0, 0}, InstanciateurNetXiOV<TNetCalendrierAvant9_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"LIBELLECLASSE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LIBELLECLASSE"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetLibelleClasse>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetLibelleClasseAvant8_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"LIBELLESALLE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LIBELLESALLE"_qs;
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetLibelleSalle>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetLibelleSalleAvant8_0_0>(tag)}});
    });
    DeclarerFormeNetTableOV(u"JOURFERIE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetJourFerie>(u"JOURFERIE"_qs);
    });
}

}  // namespace orv
