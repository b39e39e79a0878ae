/*
 * Turns stored records of programmes, their items and links, attached documents, establishments
 * and print formats into articles of the base, and describes the matching SQL tables. The two
 * declaring functions at the end register a factory under each table tag; when called with a
 * base's version, it picks the current form or an older one. Most forms are generated from a field
 * correspondence, and handwritten ones cover records that need more than a copy. In bases older
 * than 8.0.4 the subject belongs to the programme, so the old programme forms leave it in a map
 * shared through the net base's converters, and the old link form picks it up; programmes must
 * therefore be read before links. Two managers also supply a main establishment and the standard
 * establishment kinds when these are missing.
 */
#include "netforms/NetTablesProgrammes.h"

#include <QHash>

#include "foundation/runtime/Traces.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Matiere.h"
#include "model/planning/Programmes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormesNetTables.h"

namespace orv {

namespace {

using G = TypeColonneSQLNet;

// --- the programme subjects of an older base ---

constexpr const char16_t* cNomMatieresProgrammes = u"MatieresProgrammesAvant8_0_4";

// Programme number to subject number, while a base older than 8.0.4 is read: it lives
// in the net base's converters, so for the read alone, and is made on first use.
class TMatieresProgrammes : public TObjetInterfacable {
    ORV_CLASSE_RACINE(TMatieresProgrammes, TObjetInterfacable)
public:
    TMatieresProgrammes() : TObjetInterfacable(false) {}
    // Keyed by the number the programme received in this base, not by the identifier in its
    // record, because the links look it up after their own reference has been resolved to that
    // number.
    QHash<uint32_t, uint32_t> Matieres;
};

// Answers null when the net base has no converters, or when the entry under this name is of
// another class. Both users test for it: the programme form then records nothing and the link form
// falls back to subject 0.
TMatieresProgrammes* MatieresProgrammes(TNetXi& ANet) {
    TDictionnaireConvertisseurs* convertisseurs = ANet.Convertisseurs();
    if (!convertisseurs) return nullptr;
    const QString nom = QString::fromUtf16(cNomMatieresProgrammes);
    // Added only when absent, so the programme form and the link form reach the same map. A new
    // object at each call would lose the subjects already entered.
    if (!convertisseurs->Get(nom))
        convertisseurs->AjouterTranslateur(nom, CreerPossede<TMatieresProgrammes>());
    return dynamic_cast<TMatieresProgrammes*>(convertisseurs->Get(nom));
}

// --- programmes ---

struct TypeNetProgrammeAvant8_0_4 {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t IdentRessource = 0;
    // The conversion detects this member by its name at compile time. Renaming it here alone would
    // still compile, but subjects would stay at 0.
    uint32_t IdentMatiere = 0;
    bool EstDeploye = false;
};
ORV_RECORD_NET(TypeNetProgrammeAvant8_0_4, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(IdentMatiere), ORV_CHAMP(EstDeploye));

// Laid out with alignment gaps.
struct TypeNetProgrammeAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte40Ansi Nom;
    // Brings the next field back to a multiple of four: 4 bytes of Ident, 41 for a 40-character
    // short string with its length byte, and 3 of filling make 48. The fillings are listed among
    // the record's fields so that what follows them keeps its place.
    std::array<uint8_t, 3> Alignement1{};
    uint32_t IdentRessource = 0;
    uint32_t IdentMatiere = 0;
    bool EstDeploye = false;
    // One byte of EstDeploye and these three make four, so the record's length is again a multiple
    // of four.
    std::array<uint8_t, 3> Alignement2{};
};
ORV_RECORD_NET(TypeNetProgrammeAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Alignement1),
               ORV_CHAMP(IdentRessource), ORV_CHAMP(IdentMatiere), ORV_CHAMP(EstDeploye),
               ORV_CHAMP(Alignement2));

// One conversion serves both older programme records, whose differences are settled at compile
// time by looking at the record's members. The last argument of the parent is true for the current
// record type alone, so it is false for the two forms made from this template.
template <class TNet>
class TNetProgramme_Base : public TNetXiOVForme<TypeProgramme, TNet, std::is_same_v<TNet, TypeNetProgramme>> {
    using Parent = TNetXiOVForme<TypeProgramme, TNet, std::is_same_v<TNet, TypeNetProgramme>>;

public:
    using Parent::Parent;
    // Fills the article with the name and the resource, the record's identifier being resolved to
    // a number in this base. EstDeploye is not carried over, and the subject is not put in the
    // article: it waits in FMatiere until ApresConversionArticle knows the programme's number.
    void ConvertirNetEnArticle(const TNet& n, TypeProgramme& a, Ref<IResultat>& e, bool) override {
        TBaseXiOV& b = *this->BaseOV();
        a.Ident = n.Ident;
        // The record before 8.0.0 holds a short ANSI string that has to be converted, while the
        // one before 8.0.4 already holds a QString and is copied as it is.
        if constexpr (requires { n.Nom.VersChaine(); })
            a.Nom = n.Nom.VersChaine();
        else
            a.Nom = n.Nom;
        a.NoRessource =
            NumeroDepuisIdent(b.Objet<TXiRessource>(), n.IdentRessource, true, 0, false, e, this->Table());
        // Both older records have this member, so FMatiere is written anew for each record and no
        // subject carries over from the previous programme.
        if constexpr (requires { n.IdentMatiere; })
            FMatiere =
                NumeroDepuisIdent(b.Objet<TXiMatiere>(), n.IdentMatiere, false, 0, false, e, this->Table());
    }
    // The subject the older record named goes with the programme just made.
    void ApresConversionArticle(void* ANet, uint32_t ANumero, Ref<IResultat>& AErreur,
                                void* AArticle) override {
        // The parent's own work comes first. FMatiere still belongs to the record just converted,
        // so this call has to come before the next conversion. For example, a record whose subject
        // resolves to 12 and whose programme is given number 5 leaves the entry 5 to 12.
        Parent::ApresConversionArticle(ANet, ANumero, AErreur, AArticle);
        if constexpr (!std::is_same_v<TNet, TypeNetProgramme>)
            if (TMatieresProgrammes* m = MatieresProgrammes(*this)) m->Matieres.insert(ANumero, FMatiere);
    }

private:
    uint32_t FMatiere = 0;  // of the record converted last
};

using TNetProgrammeAvant8_0_0_Base = TNetProgramme_Base<TypeNetProgrammeAvant8_0_0>;
using TNetProgrammeAvant8_0_4_Base = TNetProgramme_Base<TypeNetProgrammeAvant8_0_4>;
// Gives a template instance a plain class name, its class declaration and the inherited
// constructors. Parent has to be a single identifier, because Parent::Parent is what names the
// constructors; that is why the two aliases above exist.
#define ORV_NET_PROGRAMMES(Classe, Parent) \
    class Classe : public Parent {         \
        ORV_CLASSE(Classe, TNetXiOV)       \
    public:                                \
        using Parent::Parent;              \
    }
ORV_NET_PROGRAMMES(TNetProgrammeAvant8_0_0, TNetProgrammeAvant8_0_0_Base);
ORV_NET_PROGRAMMES(TNetProgrammeAvant8_0_4, TNetProgrammeAvant8_0_4_Base);

// The current programme record goes without a subject, which is now held by the links between
// programmes and resources.
ORV_FORME_DECLAREE(TNetProgramme, TypeProgramme, TypeNetProgramme);

// --- programme items ---

ORV_FORME_DECLAREE_ANCIENNE(TNetProgrammeContenuAvant8_0_0, TypeProgrammeContenu,
                            TypeNetProgrammeContenuAvant8_0_0);

ORV_FORME_DECLAREE(TNetProgrammeContenu, TypeProgrammeContenu, TypeNetProgrammeContenu);

// --- links between programmes, resources and subjects ---

ORV_FORME_DECLAREE(TNetRelationProgrammeRessource, TypeRelationProgrammeRessource,
                   TypeNetRelationProgrammeRessource);

// The subject comes from the programme, read before its links: read in its place, after
// the programmes.
class TNetRelationProgrammeRessourceAvant8_0_4 final
    : public TFormeDeclaree<TypeRelationProgrammeRessource, TypeNetRelationProgrammeRessourceAvant8_0_4,
                            false> {
    ORV_CLASSE(TNetRelationProgrammeRessourceAvant8_0_4, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    // Answering false keeps this form out of the declared reads. If links were converted before
    // the programmes had filled the map, they would all get subject 0.
    bool DeclarerLecture(TDeclarationLecture&) override { return false; }
    void ConvertirNetEnArticle(const TypeNetRelationProgrammeRessourceAvant8_0_4& n,
                               TypeRelationProgrammeRessource& a, Ref<IResultat>& e, bool m) override {
        // Has to run first: it resolves the programme reference into NumeroProgramme, which is the
        // key of the lookup below.
        TFormeDeclaree::ConvertirNetEnArticle(n, a, e, m);
        const TMatieresProgrammes* matieres = MatieresProgrammes(*this);
        // With the entry 5 to 12, a link to programme 5 gets subject 12. A programme without an
        // entry gives 0, and value() does not add one to the map.
        a.NumeroMatiere = matieres ? matieres->Matieres.value(a.NumeroProgramme, 0) : 0;
        // A constant for all links converted here, so among them IDENTRPR tells nothing apart in
        // the table's index; programme, subject and resource do.
        a.IdentRPR = 1;
    }
};

// --- attached documents ---

ORV_FORME_DECLAREE_ANCIENNE(TNetDocumentJointAvant8_0_0, TypeDocumentJoint, TypeNetDocumentJointAvant8_0_0);

ORV_FORME_DECLAREE(TNetDocumentJoint, TypeDocumentJoint, TypeNetDocumentJoint);
ORV_FORME_DECLAREE(TNetRelationDocumentJoint, TypeRelationDocumentJoint, TypeNetRelationDocumentJoint);

// --- establishments ---

ORV_FORME_DECLAREE_ANCIENNE(TNetEtablissementAvant8_0_0, TypeEtablissement, TypeNetEtablissementAvant8_0_0);
ORV_FORME_DECLAREE_ANCIENNE(TNetEtablissementAvant9_0_0, TypeEtablissement, TypeNetEtablissementAvant9_0_0);

// The SQL row names the rank and the origin only where they are one of their two values.
class TNetEtablissement final : public TFormeDeclaree<TypeEtablissement, TypeNetEtablissement> {
    // Written out by hand where the other current forms rely on a declared description, because
    // two numeric fields of the record become texts in the SQL row.
    ORV_CLASSE(TNetEtablissement, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    // The description is built at the first call and kept for the later ones. Its column names are
    // repeated as plain strings in RemplirLigneSQL, with nothing at compile time to tie them
    // together, so a column added or renamed here must be changed there as well.
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        static const TDescriptionSQLNet d{
            u"ORV_ETABLISSEMENT"_qs,
            {{u"IDENT"_qs, G::Cardinal, 0, true},
             {u"NOM"_qs, G::Chaine, 255},
             {u"RANGETABLISSEMENT"_qs, G::Chaine, 50},
             {u"ADRESSE"_qs, G::Chaine, 255},
             {u"IDENTGENREETABLISSEMENT"_qs, G::Reference},
             {u"NUMERORNE"_qs, G::Chaine, 8},
             {u"CP"_qs, G::Chaine, 5},
             {u"VILLE"_qs, G::Chaine, 30},
             {u"TELSECRETARIAT"_qs, G::Chaine, 20},
             {u"FAX"_qs, G::Chaine, 20},
             {u"SENSIBLE"_qs, G::Booleen},
             {u"ORIGINECONSTRUCTION"_qs, G::Chaine, 50},
             {u"CHEMINEXPORTATIONSemravel"_qs, G::Chaine, 255},
             {u"NUMEROHEBERGEMENT"_qs, G::Chaine, 255}},
            {{u"FK_ETABLISSEMENTGENREETABL"_qs, u"IDENTGENREETABLISSEMENT"_qs, u"TXiGenreEtablissement"_qs}},
            {{u"IX_ORV_NUMERORNE"_qs, true, {u"NUMERORNE"_qs}}}};
        return DeclarerTableSQLNet(d, s, t);
    }
    // ANet must point to a TypeNetEtablissement: the cast is not checked.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetEtablissement*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirColonneSQLNet(c, u"NOM"_qs, n.Nom);
        // 0 is written as Principal and 1 as Secondaire; with 2, for instance, the column is not
        // filled at all. Rank 0 is also the one by which the main establishment is looked up.
        if (n.RangEtablissement <= 1)
            RemplirColonneSQLNet(c, u"RANGETABLISSEMENT"_qs,
                                 n.RangEtablissement == 0 ? u"Principal"_qs : u"Secondaire"_qs);
        RemplirColonneSQLNet(c, u"ADRESSE"_qs, n.Adresse);
        RemplirColonneSQLNet(c, u"IDENTGENREETABLISSEMENT"_qs, n.IdentGenreEtablissement);
        RemplirColonneSQLNet(c, u"NUMERORNE"_qs, n.NumeroRNE);
        RemplirColonneSQLNet(c, u"CP"_qs, n.CP);
        RemplirColonneSQLNet(c, u"VILLE"_qs, n.Ville);
        RemplirColonneSQLNet(c, u"TELSECRETARIAT"_qs, n.TelSecretariat);
        RemplirColonneSQLNet(c, u"FAX"_qs, n.Fax);
        RemplirColonneSQLNet(c, u"SENSIBLE"_qs, n.Sensible);
        // Same rule as for the rank: 0 gives NouvelleBase, 1 gives Autre, and a higher value
        // leaves the column unfilled.
        if (n.OrigineConstruction <= 1)
            RemplirColonneSQLNet(c, u"ORIGINECONSTRUCTION"_qs,
                                 n.OrigineConstruction == 0 ? u"NouvelleBase"_qs : u"Autre"_qs);
        RemplirColonneSQLNet(c, u"CHEMINEXPORTATIONSemravel"_qs, n.CheminExportationSemravel);
        RemplirColonneSQLNet(c, u"NUMEROHEBERGEMENT"_qs, n.NumeroHebergement);
    }
};

// The main establishment: found in either mode, made directly in mode 0, named after the
// configuration's establishment name when it has one.
class TGestionnaireArticlesInitiauxEtablissement : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // Looks for the first establishment of rank 0 and adds one only when there is none and
    // creation is allowed. An existing main establishment keeps its name even if the configuration
    // has another.
    void CreerArticlesInitiaux(bool ASansCreation) override {
        auto* etablissements = BaseOV()->Objet<TXiEtablissement>();
        uint32_t n = etablissements->PremierEtablissementDeRang(0);
        if (n == 0 && !ASansCreation) {
            TypeEtablissement e;
            etablissements->InitialiserArticle(&e);
            auto* config = BaseOV()->Objet<TParametresConfiguration>();
            // The default name serves both when the base has no configuration object and when the
            // configured name is empty.
            e.Nom = config && !config->NomEtablissementSPR().isEmpty() ? config->NomEtablissementSPR()
                                                                       : GetNomEtablissementParDefaut();
            // The search above asks for rank 0, so this value is what lets the next opening find
            // this establishment instead of adding another.
            e.RangEtablissement = 0;
            e.NumeroGenreEtablissement = 0;
            e.Sensible = false;
            e.OrigineConstruction = TypeOrigineConstruction::OC_NouvelleBase;
            n = etablissements->AjouterArticle(e);
        }
        // Done in all cases, so the base is also told 0 when no main establishment was found and
        // creation was not allowed.
        etablissements->SetNumeroEtablissementPrincipal(n);
    }
};

struct TypeNetGenreEtablissementAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte25Ansi Libelle;
};
ORV_RECORD_NET(TypeNetGenreEtablissementAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));

using TNetGenreEtablissementAvant8_0_0_Base =
    TNetXiOVTypeAncien<TypeGenreEtablissement, TypeNetGenreEtablissementAvant8_0_0>;
// Converts by hand, with no reference to resolve: the identifier is kept and the label changes
// string type.
class TNetGenreEtablissementAvant8_0_0 : public TNetGenreEtablissementAvant8_0_0_Base {
    ORV_CLASSE(TNetGenreEtablissementAvant8_0_0, TNetXiOV)
public:
    using TNetGenreEtablissementAvant8_0_0_Base::TNetGenreEtablissementAvant8_0_0_Base;
    void ConvertirNetEnArticle(const TypeNetGenreEtablissementAvant8_0_0& n, TypeGenreEtablissement& a,
                               Ref<IResultat>&, bool) override {
        a.Ident = n.Ident;
        // The label goes through a QString because the old and the new short strings are distinct
        // types; both are declared for 25 characters.
        a.Libelle = TypeChaineCourte25(n.Libelle.VersChaine());
    }
};

ORV_FORME_DECLAREE(TNetGenreEtablissement, TypeGenreEtablissement, TypeNetGenreEtablissement);

// The three standard kinds, into an empty table in mode 0, through the kind service.
class TGestionnaireArticlesInitiauxGenreEtablissement : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // Does nothing when the table already held articles, so a standard kind that was removed from
    // a base in use does not come back.
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override {
        if (ANbArticlesAvant != 0) return;
        auto* genres = BaseOV()->Objet<TXiGenreEtablissement>();
        const Ref<IServiceGenreEtablissement> service = Service();
        for (const TResourceString* rs : GenresEtablissementInitiaux()) {
            const QString libelle = LoadResString(*rs);
            // A label already present is skipped, which keeps a repeated call from making the same
            // kind twice.
            if (genres->ChercherParLibelle(libelle) != 0) continue;
            // A missing service does not stop the opening: a trace is left for each kind that
            // could not be made, and the loop goes on.
            if (!service) {
                TraceurParDefaut()->TracerChaine(
                    u"Genre d'établissement « %1 » non créé : service des genres d'établissement absent"_qs
                        .arg(libelle));
                continue;
            }
            try {
                TNumero<TXiGenreEtablissement> cree;
                service->Creer(libelle, cree);
            } catch (const std::bad_alloc&) {
                // Memory exhaustion must not pass for a refused kind. std::bad_alloc derives from
                // std::exception, so this handler has to stand before the general one.
                throw;
            } catch (const std::exception&) {
                // that kind is left out; the others are still made
            }
        }
    }
    // Announces creations made by the service rather than by the table itself. The conditions
    // match those of CompleterArticlesInitiaux: creation allowed, empty table, service present.
    // The service is asked for last, so it is not looked up when the first two already decide.
    bool ArticlesInitiauxHorsTable(bool ASansCreation) override {
        return !ASansCreation && BaseOV()->Objet<TXiGenreEtablissement>()->NombreArticles() == 0 && Service();
    }

private:
    // Turns a failed lookup into a null reference, so both callers have a single case to test.
    // Memory exhaustion still goes through.
    Ref<IServiceGenreEtablissement> Service() {
        Ref<IServiceGenreEtablissement> service;
        try {
            service = ServiceDeLaBase<IServiceGenreEtablissement>(BaseOV()->ProxiesServices());
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // No service: the caller goes on without it.
            service = nullptr;
        }
        return service;
    }
};

// --- print formats ---

ORV_FORME_DECLAREE(TNetFormatImpression, TypeFormatImpression, TypeNetFormatImpression);
#undef ORV_NET_PROGRAMMES

}  // namespace

// Only the current record is described. The name keeps the 40 characters of the short string used
// before 8.0.0, and the index joins it with the resource, as programmes of different resources may
// bear the same name.
TDescriptionSQLDeclaree TCorrespondance<TypeProgramme, TypeNetProgramme>::SQL() {
    return {u"ORV_PROGRAMME",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 40, true),
             Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true),
             Colonne<N>(u"ESTDEPLOYE", &N::EstDeploye)},
            {{u"FK_PROGRAMMERESSOURCE", u"IDENTRESSOURCE"}},
            {{u"IX_ORV_PROGRAMME"_qs, true, {u"NOM"_qs, u"IDENTRESSOURCE"_qs}}}};
}

// The index joins the item's name with its programme; the order number takes no part in it.
TDescriptionSQLDeclaree TCorrespondance<TypeProgrammeContenu, TypeNetProgrammeContenu>::SQL() {
    return {
        u"ORV_PROGRAMMECONTENU",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTPROGRAMME", &N::IdentProgramme, 0, true),
         Colonne<N>(u"NOM", &N::Nom, 20, true), Colonne<N>(u"DESCRIPTION", &N::Description, 80),
         Colonne<N>(u"NBSEANCE", &N::NbSeance), Colonne<N>(u"NOORDRE", &N::NoOrdre)},
        {{u"FK_PROGRAMMECONTENUPROGRAMME", u"IDENTPROGRAMME"}},
        {{u"IX_ORV_PROGRAMMECONTENU"_qs, true, {u"NOM"_qs, u"IDENTPROGRAMME"_qs}}}};
}

// The subject column lacks the flag that the programme and resource columns carry, in keeping with
// links whose subject is 0. The primary key is named explicitly, and its name has no underscore
// after REL, unlike the table's.
TDescriptionSQLDeclaree
TCorrespondance<TypeRelationProgrammeRessource, TypeNetRelationProgrammeRessource>::SQL() {
    return {
        u"ORV_REL_PROGRAMMERESSOURCE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTPROGRAMME", &N::IdentProgramme, 0, true),
         Colonne<N>(u"IDENTMATIERE", &N::IdentMatiere),
         Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true), Colonne<N>(u"IDENTRPR", &N::IdentRPR)},
        {{u"FK_RELPROGRAMMERESSPROGRAMME", u"IDENTPROGRAMME"},
         {u"FK_RELPROGRAMMERESSMATIERE", u"IDENTMATIERE"},
         {u"FK_RELPROGRAMMERESSRESSOURCE", u"IDENTRESSOURCE"}},
        {{u"IX_ORV_RELPRGRRESSETMATIERE"_qs,
          true,
          {u"IDENTPROGRAMME"_qs, u"IDENTMATIERE"_qs, u"IDENTRPR"_qs, u"IDENTRESSOURCE"_qs}}},
        u"PK_ORV_RELPROGRAMMERESSOURCE"_qs};
}

// Both references carry the same flag as the identifier, and no index is declared: the last list
// is empty.
TDescriptionSQLDeclaree TCorrespondance<TypeDocumentJoint, TypeNetDocumentJoint>::SQL() {
    return {u"ORV_DOCUMENTJOINT",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"IDENTPROFESSEUR", &N::IdentProfesseur, 0, true),
             Colonne<N>(u"IDENTFICHIEREXTERNE", &N::IdentFichierExterne, 0, true),
             Colonne<N>(u"PATHORIGINALSURCLIENT", &N::PathOriginalSurClient, 255)},
            {{u"FK_DOCUMENTJOINTPROFESSEUR", u"IDENTPROFESSEUR"},
             {u"FK_DOCUMENTJOINTFICHIEREXT", u"IDENTFICHIEREXTERNE"}},
            {}};
}

// A pure link table: the index covers the pair of item and document, which is all a row holds
// besides its identifier.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationDocumentJoint, TypeNetRelationDocumentJoint>::SQL() {
    return {
        u"ORV_REL_DOCUMENTJOINT",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true),
         Colonne<N>(u"IDENTPROGRAMMECONTENU", &N::IdentProgrammeContenu, 0, true),
         Colonne<N>(u"IDENTDOCUMENTJOINT", &N::IdentDocumentJoint, 0, true)},
        {{u"FK_RELDOCJOINTPROGRCONT", u"IDENTPROGRAMMECONTENU"},
         {u"FK_RELDOCJOINTDOCJOINT", u"IDENTDOCUMENTJOINT"}},
        {{u"IX_ORV_REL_DOCUMENTJOINT"_qs, true, {u"IDENTPROGRAMMECONTENU"_qs, u"IDENTDOCUMENTJOINT"_qs}}}};
}

// The index is on the label, the same value by which the initial kinds are searched before being
// created.
TDescriptionSQLDeclaree TCorrespondance<TypeGenreEtablissement, TypeNetGenreEtablissement>::SQL() {
    return {u"ORV_GENREETABLISSEMENT",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"LIBELLE", &N::Libelle, 25)},
            {},
            {{u"IX_ORV_LIBELLE"_qs, true, {u"LIBELLE"_qs}}}};
}

// The external files' table is described by its own form ("ORV_FICHIEREXTERNE").
TDescriptionSQLDeclaree TCorrespondance<TypeFormatImpression, TypeNetFormatImpression>::SQL() {
    // The index starts with the kind of format and then the name, so the name is considered within
    // its kind. The external file lacks the flag it has in the attached documents' table.
    return {u"ORV_FORMATIMPRESSION",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOMFORMAT", &N::NomDuFormat, 50, true),
             Colonne<N>(u"GENREFORMAT", &N::GenreFormat, 0, true),
             Colonne<N>(u"IDENTFICHIEREXTERNE", &N::IdentFichierExterne),
             ColonneDate<N>(u"DATEMODIFICATION", &N::DateModification)},
            {{u"FK_FORMATIMPRFICHIEREXTERNE", u"IDENTFICHIEREXTERNE"}},
            {{u"IX_ORV_FORMATIMPRESSION"_qs, true, {u"GENREFORMAT"_qs, u"NOMFORMAT"_qs}}}};
}

// The array is static, so the returned span stays valid after the call. It holds pointers to
// resource strings, not texts: the label is loaded when the kinds are made, in the order given
// here.
std::span<const TResourceString* const> GenresEtablissementInitiaux() {
    static const TResourceString* const cGenres[] = {
        &NetTableOV_GenreEtablissement_RS_GenreEtablissementCentreFormation,
        &NetTableOV_GenreEtablissement_RS_GenreEtablissementUniversite,
        &NetTableOV_GenreEtablissement_RS_GenreEtablissementLycee};
    return cGenres;
}

// Checks the declared forms first, then registers the factories. The two older programme forms are
// not checked here because they are built on TNetProgramme_Base and not on a declared
// correspondence.
void DeclarerFormesNetProgrammes() {
    VerifierFormeDeclaree<TNetProgramme>();
    VerifierFormeDeclaree<TNetProgrammeContenu>();
    VerifierFormeDeclaree<TNetRelationProgrammeRessource>();
    VerifierFormeDeclaree<TNetDocumentJoint>();
    VerifierFormeDeclaree<TNetRelationDocumentJoint>();
    VerifierFormeDeclaree<TNetProgrammeContenuAvant8_0_0>();
    VerifierFormeDeclaree<TNetDocumentJointAvant8_0_0>();
    VerifierFormeDeclaree<TNetRelationProgrammeRessourceAvant8_0_4>();
    // Each bound is the first version that no longer uses the form beside it: a base in 7.5.0
    // takes the form before 8.0.0, one in 8.0.2 the form before 8.0.4, and one in 8.0.4 the
    // current form.
    DeclarerFormeNetTableOV(u"PRO"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"PRO"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetProgramme>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetProgrammeAvant8_0_0>(tag, "7.0.0.0")},
             {{8, 0, 4}, InstanciateurNetXiOV<TNetProgrammeAvant8_0_4>(tag, "7.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"CTN"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"CTN"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetProgrammeContenu>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetProgrammeContenuAvant8_0_0>(tag, "7.0.0.0")}});
    });
    // The 8.0.4 bound must stay equal to the last bound of the programmes. The old link form
    // relies on the map that only the old programme forms fill; with different bounds, some
    // versions would get links with subject 0.
    DeclarerFormeNetTableOV(u"RELATIONPROGRAMMERESSOURCE"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RELATIONPROGRAMMERESSOURCE"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationProgrammeRessource>(tag, "7.0.0.0"),
            {{{8, 0, 4}, InstanciateurNetXiOV<TNetRelationProgrammeRessourceAvant8_0_4>(tag, "7.0.0.0")}});
    });
    DeclarerFormeNetTableOV(u"DOJ"_qs, [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"DOJ"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetDocumentJoint>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetDocumentJointAvant8_0_0>(tag, "7.0.0.0")}});
    });
    // The version is ignored: one form reads these links in all bases.
    DeclarerFormeNetTableOV(u"RDJ"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationDocumentJoint>(u"RDJ"_qs, "7.0.0.0");
    });
}

// Same scheme as for the programmes. The older form of the establishment kinds is left out of the
// checks, since its conversion is handwritten.
void DeclarerFormesNetEtablissements() {
    VerifierFormeDeclaree<TNetEtablissement>();
    VerifierFormeDeclaree<TNetEtablissementAvant8_0_0>();
    VerifierFormeDeclaree<TNetEtablissementAvant9_0_0>();
    VerifierFormeDeclaree<TNetGenreEtablissement>();
    VerifierFormeDeclaree<TNetFormatImpression>();
    // The manager is declared inside the factory because it needs the net base, which is known
    // only when the factory is called. A base in 8.5.0 takes the form before 9.0.0.
    DeclarerFormeNetTableOV(u"ETABLISSEMENT"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxEtablissement, TXiEtablissement>(
            ANetBase);
        const QString tag = u"ETABLISSEMENT"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetEtablissement>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetEtablissementAvant8_0_0>(tag, "7.0.0.0")},
             {{9, 0, 0}, InstanciateurNetXiOV<TNetEtablissementAvant9_0_0>(tag, "7.0.0.0")}});
    });
    // Declares the manager of the standard kinds on the same net base before choosing the form, so
    // it is in place whichever form is chosen.
    DeclarerFormeNetTableOV(u"GENREETABLISSEMENT"_qs, [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxGenreEtablissement,
                                       TXiGenreEtablissement>(ANetBase);
        const QString tag = u"GENREETABLISSEMENT"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetGenreEtablissement>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetGenreEtablissementAvant8_0_0>(tag, "7.0.0.0")}});
    });
    // One form whatever the version, and no manager: print formats start without initial articles
    // from here.
    DeclarerFormeNetTableOV(u"FIM"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetFormatImpression>(u"FIM"_qs, "8.0.0.0");
    });
}

}  // namespace orv
