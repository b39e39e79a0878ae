/*
 * Converts the records of the tables that hang on resources into articles, describes the SQL
 * tables they go out to, and registers under each table's tag the form that suits a base's
 * version. Most forms are declared ones: the field lists of the TCorrespondance specialisations
 * drive the conversion, and the classes here add what such a list does not express, such as names
 * copied from a resource. The SQL() functions build columns, foreign keys and indexes from the
 * same net records. DeclarerFormesNetRelationsRessource ties these parts together: it checks the
 * forms and installs the factories that pick a layout. Teacher statuses also get a manager that
 * finds or creates the initial ones through the base's service.
 */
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

// The genre byte is the index into the table, so the order of the names has to follow the genre
// enumeration: 0 gives "Professeur", 5 gives "Salle", and 6 or more gives an empty string. A name
// inserted in the middle would relabel the genres after it in the SQL tables.
QString NomGenreRessourceRelations(uint8_t AGenre) {
    static const char16_t* const cNoms[] = {u"Professeur", u"Groupe", u"Classe", u"TD", u"Option", u"Salle"};
    // The bound comes from the table itself, so a genre added at the end needs no other change
    // here.
    return AGenre < std::size(cNoms) ? QString::fromUtf16(cNoms[AGenre]) : QString();
}

// A column of a resource's genre: its name, or '' outside the enumeration (the column is
// always filled, so it never keeps the genre of the row before).
void RemplirGenreRessourceSQL(TDictionnaireStructureChamp& c, uint8_t AGenre) {
    // Used by the protection form, which fills its row column by column; the declared tables hand
    // NomGenreRessourceRelations to their text column instead, so both ways write the same names.
    RemplirColonneSQLNet(c, u"GENRERESSOURCE"_qs, NomGenreRessourceRelations(AGenre));
}

// --- RelationRessources ---

// The genres, codes and names of the two resources are copied from them; a new article is
// extracted from nothing and shown.
template <class TNet, bool ACourante>
class TNetRelationRessources_Base : public TFormeDeclaree<TypeRelationRessources, TNet, ACourante> {
    using Parent = TFormeDeclaree<TypeRelationRessources, TNet, ACourante>;

public:
    using Parent::Parent;
    // The declared conversion has to come first: it sets the two resource numbers that Completer
    // then looks up.
    void ConvertirNetEnArticle(const TNet& n, TypeRelationRessources& a, Ref<IResultat>& e,
                               bool AMode) override {
        Parent::ConvertirNetEnArticle(n, a, e, AMode);
        Completer(a, AMode);
    }

protected:
    // Expects both resource numbers to be set already. The values are copied at the moment of
    // conversion, so the resource table must be filled before its links are read.
    void Completer(TypeRelationRessources& a, bool AMode) {
        using A = TypeRelationRessources;
        // One table pointer serves both ends of the link; this stops the build if the two
        // references ever lead to different tables.
        static_assert(std::is_same_v<TTableDe<&A::NumeroRessource1>, TTableDe<&A::NumeroRessource2>>);
        auto* ressources = this->BaseOV()->template Objet<TTableDe<&A::NumeroRessource1>>();
        // A resource missing from the table gives a null pointer here, not an error: the three
        // copied fields then keep what the article already held, and the other end is still
        // completed.
        if (const TypeRessource* r =
                ressources->GetPointeurArticle(a.NumeroRessource1, TModeArticleAbsent::Nul)) {
            a.GenreRessource1 = r->Genre;
            a.CodeRessource1 = r->Code;
            a.NomRessource1 = r->Nom;
        }
        // The second end is looked up on its own, so a link with one known resource is half
        // completed.
        if (const TypeRessource* r =
                ressources->GetPointeurArticle(a.NumeroRessource2, TModeArticleAbsent::Nul)) {
            a.GenreRessource2 = r->Genre;
            a.CodeRessource2 = r->Code;
            a.NomRessource2 = r->Nom;
        }
        // When an existing article is read again, both flags are left as they are, so a reread
        // does not undo the user's extraction or show a hidden link.
        if (!AMode) {  // a new article
            a.EstExtrait = false;
            a.EstVisualisable = true;
        }
    }
};

// Form of the current layout. It completes the article on both conversion paths, the one inherited
// from the template and the one for records just read.
class TNetRelationRessources final : public TNetRelationRessources_Base<TypeNetRelationRessources, true> {
    ORV_CLASSE(TNetRelationRessources, TNetXiOV)
public:
    using TNetRelationRessources_Base::TNetRelationRessources_Base;

protected:
    // Second way into the conversion, taking a record that may be modified. Without its own call
    // to Completer, articles that arrive this way would lack the genres, codes and names of their
    // resources.
    void ConvertirNetLuEnArticle(TypeNetRelationRessources& n, TypeRelationRessources& a, Ref<IResultat>& e,
                                 bool AMode) override {
        TFormeDeclaree::ConvertirNetLuEnArticle(n, a, e, AMode);
        Completer(a, AMode);
    }
};

// Form of the layout with the extra Obligatoire byte, which its correspondence skips. The
// completion is inherited from the template, so both layouts give articles with the same content.
class TNetRelationRessourcesAvant10_0_0 final
    : public TNetRelationRessources_Base<TypeNetRelationRessourcesAvant10_0_0, false> {
    ORV_CLASSE(TNetRelationRessourcesAvant10_0_0, TNetXiOV)
public:
    using TNetRelationRessources_Base::TNetRelationRessources_Base;
};

// --- RelationRessourceEleve ---

class TNetRelationRessourceEleve final
    : public TFormeDeclaree<TypeRelationRessourceEleve, TypeNetRelationRessourceEleve> {
    ORV_CLASSE(TNetRelationRessourceEleve, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    // A genre outside the enumeration writes '' (the text column's empty value), no longer
    // the genre of the row before.
    const TDescriptionSQLDeclaree* LigneSQLDeclaree() const override {
        return LigneSQLDeclareeDe<TypeRelationRessourceEleve, TypeNetRelationRessourceEleve>();
    }
};
// The older layouts have a field list but no SQL() in their correspondence: the SQL table is
// described from the current record alone.
ORV_FORME_DECLAREE_ANCIENNE(TNetRelationRessourceEleveAvant9_0_0, TypeRelationRessourceEleve,
                            TypeNetRelationRessourceEleveAvant9_0_0);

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
// A partition and the links between parts need no code of their own: their field lists and SQL()
// functions say everything.
ORV_FORME_DECLAREE(TNetPartition, TypePartition, TypeNetPartition);
ORV_FORME_DECLAREE(TNetLiensPartie, TypeLiensPartie, TypeNetLiensPartie);
ORV_FORME_DECLAREE_ANCIENNE(TNetLiensPartieAvant10_0_0, TypeLiensPartie, TypeNetLiensPartieAvant10_0_0);

class TNetRelationRessourceMatiere final
    : public TFormeDeclaree<TypeRelationRessourceMatiere, TypeNetRelationRessourceMatiere> {
    ORV_CLASSE(TNetRelationRessourceMatiere, TNetXiOV)
public:
    using TFormeDeclaree::TFormeDeclaree;
    // As the students' links: '' for a genre outside the enumeration.
    const TDescriptionSQLDeclaree* LigneSQLDeclaree() const override {
        return LigneSQLDeclareeDe<TypeRelationRessourceMatiere, TypeNetRelationRessourceMatiere>();
    }
};

// Before 8.0.0 the name was an ANSI short string.
ORV_FORME_DECLAREE_ANCIENNE(TNetPartitionAvant8_0_0, TypePartition, TypeNetPartitionAvant8_0_0);

// --- QuotitesProfesseur, StatutProfesseur ---

ORV_FORME_DECLAREE(TNetQuotitesProfesseur, TypeQuotitesProfesseur, TypeNetQuotitesProfesseur);
ORV_FORME_DECLAREE(TNetStatutProfesseur, TypeStatutProfesseur, TypeNetStatutProfesseur);
ORV_FORME_DECLAREE_ANCIENNE(TNetStatutProfesseurAvant8_0_0, TypeStatutProfesseur,
                            TypeNetStatutProfesseurAvant8_0_0);

// The six statuses every base has, "PEG" the default. A missing one is created through the
// base's statute service; when that fails (or the base has no such service) it is
// journalled and its number is 0 among the initial statuses.
class TGestionnaireArticlesInitiauxStatutProfesseur : public TGestionnaireArticlesInitiauxOV {
public:
    using TGestionnaireArticlesInitiauxOV::TGestionnaireArticlesInitiauxOV;
    // With ASansCreation true, the statuses are looked up by name but a missing one is not created
    // and counts as 0. A status that already exists is kept with its own values: the initial
    // figures serve for creation alone.
    void CreerArticlesInitiaux(bool ASansCreation) override {
        const std::span<const TStatutProfesseurInitial> cInitiaux = StatutsProfesseurInitiaux();
        auto* statuts = BaseOV()->Objet<TXiStatutProfesseur>();
        // May be null when the base has no such service; Appeler tests it, so each use below ends
        // in a journal message and the loop goes on.
        const Ref<IServiceStatutProfesseur> service =
            ServiceDeLaBase<IServiceStatutProfesseur>(BaseOV()->ProxiesServices());
        uint32_t peg = 0;
        // Taken by reference on purpose: the test for the first status below compares addresses,
        // which a copy would break.
        for (const TStatutProfesseurInitial& i : cInitiaux) {
            const QString nom = QString::fromUtf16(i.Nom);
            TNumero<TXiStatutProfesseur> n = ChercherParNom(*statuts, nom);
            if (n == 0 && !ASansCreation) {
                // n goes to the service by reference to receive the number of the new status. The
                // flat T2 is not among the initial figures, so it is not passed.
                const QString echec = Appeler(
                    service, [&](IServiceStatutProfesseur& s) { s.Creer(nom, i.Quotite, i.T1, i.T3, n); });
                if (!echec.isEmpty())
                    TraceurParDefaut()->TracerChaine(u"Statut %1 non créé : %2"_qs.arg(nom, echec));
            }
            // Declared for each entry, 0 included, so that the rank of a status among the initial
            // ones stays that of StatutsProfesseurInitiaux(). Skipping a failed one would shift
            // those after it.
            statuts->DeclarerStatutInitial(n);
            // The first entry is recognised by its address, not by its name, so the candidate for
            // default follows the order of the table.
            if (&i == cInitiaux.data()) peg = n;
        }
        // A default already set in the base is respected; the first initial status is proposed
        // when there is none. This comes after the loop because its number is known only then.
        if (statuts->GetStatutParDefaut() == 0) {
            const QString echec =
                Appeler(service, [&](IServiceStatutProfesseur& s) { s.ModifierDefaut(peg, true); });
            if (!echec.isEmpty())
                TraceurParDefaut()->TracerChaine(
                    u"Statut PEG (%1) non marqué par défaut : %2"_qs.arg(peg).arg(echec));
        }
    }

private:
    // Number of the first status with this name, in the order of the list of numbers, or 0 when
    // none matches. It reads the articles one after the other, which suits a table of a few
    // statuses looked up six times.
    static uint32_t ChercherParNom(TXiStatutProfesseur& AStatuts, const QString& ANom) {
        std::vector<uint32_t> numeros;
        AStatuts.ListeNumerosParIdent(numeros);
        for (uint32_t n : numeros) {
            TypeStatutProfesseur s;
            AStatuts.LireArticle(n, s);
            // Case is ignored, so a status the user renamed "peg" still counts as "PEG" and no
            // second one is created beside it.
            if (s.Nom.VersChaine().compare(ANom, Qt::CaseInsensitive) == 0) return n;
        }
        return 0;
    }
    // AAppel on the service; what went wrong, empty when it went through. A refusal costs
    // the base only the status it concerns, which the journal names.
    template <class F>
    static QString Appeler(const Ref<IServiceStatutProfesseur>& AService, F&& AAppel) {
        // The missing service is reported like a failed call, so callers have one case to handle:
        // a text that is not empty.
        if (!AService) return u"service des statuts absent"_qs;
        // Exception and its descendants are turned into a message here; an exception of another
        // type goes through to the caller of CreerArticlesInitiaux.
        try {
            AAppel(*AService);
        } catch (const Exception& e) {
            // Handled: the caller journals the message; the base goes on without that status.
            return e.Message();
        }
        // Empty text means the call went through; the callers test nothing else.
        return {};
    }
};

// --- ProtectionRessource ---

using TNetProtectionRessource_Base = TNetProtection<TypeProtectionRessource, TypeNetProtectionRessource>;

// Form of the current protection layout. Its SQL side is written by hand through the helpers
// shared by protections, since the administered party spreads over columns that they manage.
class TNetProtectionRessource : public TNetProtectionRessource_Base {
    ORV_CLASSE(TNetProtectionRessource, TNetXiOV)
public:
    using TNetProtectionRessource_Base::TNetProtectionRessource_Base;
    bool DeclarerStructureSQL(const TypeStructuresTables& s, TStructureTable& t) override {
        // The genre is the one column added to those common to protections. It is 25 characters
        // wide here, against 50 in the link tables; the longest name, "Professeur", takes 10.
        DeclarerProtectionSQL(s, t, u"ORV_PROTECTIONRESSOURCE"_qs, u"IDENTRESSOURCE"_qs,
                              u"PK_ORV_PROTECTIONRESSOURCE"_qs, u"PROTECTIONRESS"_qs, u"TXiRessource"_qs,
                              u"_RESSOURCE"_qs,
                              {{u"GENRERESSOURCE"_qs, TypeColonneSQLNet::Chaine, 25, true}});
        return true;
    }
    // ANet arrives without its type and is cast unchecked, so it must point to a record of the
    // current layout; the older form has a record of another size. The column names must stay
    // those given in DeclarerStructureSQL.
    void RemplirLigneSQL(TDictionnaireStructureChamp& c, const void* ANet) override {
        const auto& n = *static_cast<const TypeNetProtectionRessource*>(ANet);
        RemplirColonneSQLNet(c, u"IDENT"_qs, n.Ident);
        RemplirGenreRessourceSQL(c, n.GenreRessource);
        RemplirColonneSQLNet(c, u"IDENTRESSOURCE"_qs, n.IdentRessource);
        // The party's columns are left to the shared helper, the counterpart of the one that
        // declares them.
        RemplirAdministreSQL(c, n.NetAdministre);
    }
};

// Form of the layout before 8.0.0. It converts by hand because the party is stored as ANSI text
// there, which a plain field list does not resolve.
class TNetProtectionRessourceAvant8_0_0
    : public TNetXiOVTypeAncien<TypeProtectionRessource, TypeNetProtectionRessourceAvant8_0_0> {
    ORV_CLASSE(TNetProtectionRessourceAvant8_0_0, TNetXiOV)
public:
    using TNetXiOVTypeAncien::TNetXiOVTypeAncien;
    // The mode is left unnamed because new and existing articles are treated alike.
    void ConvertirNetEnArticle(const TypeNetProtectionRessourceAvant8_0_0& n, TypeProtectionRessource& a,
                               Ref<IResultat>& e, bool) override {
        a.Ident = n.Ident;
        a.GenreRessource = TypeGenreRessource(n.GenreRessource);
        // The record holds the resource's ident while the article holds its number in the resource
        // table, hence the lookup. That table must be filled beforehand; e and the current table
        // go along so that the lookup can report on them.
        a.NumeroRessource =
            NumeroDepuisIdent(BaseOV()->Objet<TTableDe<&TypeProtectionRessource::NumeroRessource>>(),
                              n.IdentRessource, true, 0, false, e, Table());
        // Fills the article's party from the ANSI record, so that after this call an old
        // protection has the same shape in memory as a recent one.
        LireAdministreAnsiNet(*this, n.NetAdministre, a.Administre);
    }
};

// --- DisponibiliteRessource ---

class TNetDisponibiliteRessource final
    : public TNetDisponibilite<TypeDisponibiliteRessource, &TypeDisponibiliteRessource::NumeroRessource> {
    // The record and conversion are those shared with other availabilities; what is particular to
    // this table is the reference to the resource, given as a template argument.
    ORV_CLASSE(TNetDisponibiliteRessource, TNetXiOV)
    ORV_LIGNE_ET_ECRITURE_DECLAREES(TypeDisponibiliteRessource, TypeNetDisponibilite)
    using TFormeDeclareePuis::TFormeDeclareePuis;
};

}  // namespace

namespace {

// IDENT, then two required references of net fields AChamp1 and AChamp2, each with its
// foreign key, and a unique index on the pair.
template <class N, class C1, class C2>
TDescriptionSQLDeclaree DescriptionLienDeclaree(const char16_t* ATable, const char16_t* AColonne1, C1 AChamp1,
                                                const char16_t* ACle1, const char16_t* AColonne2, C2 AChamp2,
                                                const char16_t* ACle2, const char16_t* AIndex) {
    // Each column name is given once and serves for the column, its foreign key and the index, so
    // the three cannot drift apart. The index covers the pair in its order: (3, 7) twice is
    // refused, while (3, 7) and (7, 3) are two different rows.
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
    // A resource can belong to several partitions and a partition can hold several resources; the
    // unique index refuses the same pair twice.
    return DescriptionLienDeclaree<N>(u"ORV_REL_RESSOURCEPARTITION", u"IDENTRESSOURCE", &N::IdentRessource,
                                      u"FK_REL_RESSPARTITIONRESS", u"IDENTPARTITION", &N::IdentPartition,
                                      u"FK_REL_RESSPARTITIONPART", u"IX_ORV_REL_RESSPARTITION");
}

TDescriptionSQLDeclaree
TCorrespondance<TypeRelationRessourceMatiere, TypeNetRelationRessourceMatiere>::SQL() {
    // The personal subject takes NULL, as its reference may be none, and stays out of the unique
    // index. So a resource has one row for a given subject, whatever the personal subject: (genre
    // 0, resource 12, subject 5) cannot appear a second time with another one.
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
    // Several diplomas for one teacher are accepted, and several teachers for one diploma; a
    // diploma recorded twice for the same teacher is not.
    return DescriptionLienDeclaree<N>(u"ORV_REL_PROFESSEURDIPLOME", u"IDENTNUMEROPROFESSEUR",
                                      &N::IdentNumeroProfesseur, u"FK_REL_PROFESSEURDIPLPROF",
                                      u"IDENTNUMERODIPLOME", &N::IdentNumeroDiplome,
                                      u"FK_REL_PROFESSEURDIPLEDIPL", u"IX_ORV_REL_PROFESSEURDIPL");
}

// The three references may be 0, which goes out as no value: their columns take NULL.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationCoutProfesseur, TypeNetRelationCoutProfesseur>::SQL() {
    // There is no index, so this description sets no limit on rows with the same teacher,
    // promotion and cost.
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
    // The SQL names say APPARITEUR where the record says Logisticien. This is the place where the
    // two vocabularies meet, so renaming the field must leave the column names alone for those who
    // query the table.
    return {
        u"ORV_REL_APPARITEURSALLE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTAPPARITEUR", &N::IdentLogisticien),
         Colonne<N>(u"IDENTSALLE", &N::IdentSalle)},
        {{u"FK_REL_APPARITEURSALLEAPP", u"IDENTAPPARITEUR"}, {u"FK_REL_APPARITEURSALLESALLE", u"IDENTSALLE"}},
        {}};
}

TDescriptionSQLDeclaree TCorrespondance<TypePartition, TypeNetPartition>::SQL() {
    // The name is unique within a class, not in the whole table: two classes can each have a
    // partition called "LV2", but one class cannot have two.
    return {u"ORV_PARTITION",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30),
             Colonne<N>(u"IDENTCLASSE", &N::IdentClasse, 0, true),
             ColonneCouleur<N>(u"COULEURPARTIES", &N::CouleurParties)},
            {{u"FK_PARTITIONRESSOURCE", u"IDENTCLASSE"}},
            {{u"IX_ORV_PARTITION"_qs, true, {u"NOM"_qs, u"IDENTCLASSE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeLiensPartie, TypeNetLiensPartie>::SQL() {
    // The ends are stored in the order of the record. The unique index sees a link and its reverse
    // as two rows, so any symmetry between parts has to be handled before this point.
    return DescriptionLienDeclaree<N>(u"ORV_LIENSPARTIE", u"IDENTRESSOURCE1", &N::IdentRessource1,
                                      u"FK_LIENSPARTIERESSOURCE1", u"IDENTRESSOURCE2", &N::IdentRessource2,
                                      u"FK_LIENSPARTIERESSOURCE2", u"IX_ORV_LIENSPARTIE");
}

TDescriptionSQLDeclaree TCorrespondance<TypeRelationRessources, TypeNetRelationRessources>::SQL() {
    // The genres, codes and names that the article carries are left out of the table: they belong
    // to the resources and can be found through the two foreign keys.
    return DescriptionLienDeclaree<N>(u"ORV_REL_RESSOURCES", u"IDENTRESSOURCE1", &N::IdentRessource1,
                                      u"FK_REL_RESSOURCESRESS1", u"IDENTRESSOURCE2", &N::IdentRessource2,
                                      u"FK_REL_RESSOURCESRESS2", u"IX_ORV_REL_RESSOURCES");
}

TDescriptionSQLDeclaree TCorrespondance<TypeRelationRessourceEleve, TypeNetRelationRessourceEleve>::SQL() {
    // Unlike the plain links, this index is not unique, so a student can have several rows for one
    // resource. One who is in a group from September to November and again from March has two,
    // told apart by their dates.
    return {
        u"ORV_REL_RESSOURCEELEVE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true),
         ColonneTexte<N>(u"GENRERESSOURCE", &N::GenreRessource, 50, &NomGenreRessourceRelations),
         Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource, 0, true),
         Colonne<N>(u"IDENTELEVE", &N::IdentEleve, 0, true), ColonneDate<N>(u"DATEENTREE", &N::DateEntree),
         ColonneDate<N>(u"DATESORTIE", &N::DateSortie)},
        {{u"FK_REL_RESSOURCEELEVERESS", u"IDENTRESSOURCE"}, {u"FK_REL_RESSOURCEELEVEETUD", u"IDENTELEVE"}},
        {{u"IX_ORV_REL_RESSOURCEELEVE"_qs,
          false,
          {u"GENRERESSOURCE"_qs, u"IDENTRESSOURCE"_qs, u"IDENTELEVE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeQuotitesProfesseur, TypeNetQuotitesProfesseur>::SQL() {
    // The fixed part: one row per teacher, which the unique index on IDENTPROFESSEUR enforces.
    TDescriptionSQLDeclaree d{u"ORV_QUOTITESPROFESSEUR",
                              {Colonne<N>(u"IDENT", &N::Ident, 0, true),
                               Colonne<N>(u"IDENTPROFESSEUR", &N::IdentProfesseur, 0, true)},
                              {{u"FK_QUOTITESPROFESSEURRESS", u"IDENTPROFESSEUR"}},
                              {{u"IX_ORV_QUOTITESPROFESSEUR"_qs, true, {u"IDENTPROFESSEUR"_qs}}}};
    // The weekly columns are generated from the array field and added after the two fixed ones.
    // Their order follows the array, so week 1 comes first.
    const std::vector<forme::TColonneDeclaree> semaines = ColonnesTableau<N>(u"QUOTITES", &N::Quotites);
    d.Colonnes.insert(d.Colonnes.end(), semaines.begin(), semaines.end());
    return d;
}

// Both layouts of the status call this once their fields are read. It changes the article in
// memory, not the record.
void DomaineApplicationStatutLu(TypeStatutProfesseur& AStatut) {
    TypeDomaine annee;
    annee.AjouterIntervalle(1, 52);
    // The product is the intersection with the year. One week in common is enough to keep the
    // domain whole: weeks 40 to 45 stay as they are, whereas an empty domain, or one entirely
    // outside weeks 1 to 52, is replaced.
    if (!(AStatut.DomaineApplication * annee).EstVide()) return;
    TypeDomaine defaut;
    defaut.AjouterIntervalle(1, 41);
    // The old domain is replaced, not extended, so nothing of what lay outside the year remains.
    AStatut.DomaineApplication = defaut;
}

TDescriptionSQLDeclaree TCorrespondance<TypeStatutProfesseur, TypeNetStatutProfesseur>::SQL() {
    using N = TypeNetStatutProfesseur;
    // The name is required and unique, which matters beyond the SQL table: the initial statuses
    // are recognised by name. There is no foreign key, as a status refers to no other table.
    return {
        u"ORV_STATUTPROFESSEUR",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30, true),
         Colonne<N>(u"QUOTITE", &N::Quotite), Colonne<N>(u"T1", &N::T1),
         Colonne<N>(u"T2FORFAIT", &N::T2Forfait), Colonne<N>(u"T3", &N::T3),
         Colonne<N>(u"DEFAUT", &N::Defaut), Colonne<N>(u"QUOTITEHEBDOMADAIRE", &N::QuotiteHebdomadaire),
         Colonne<N>(u"MAXT1PARSEMAINE", &N::MaxT1ParSemaine), Colonne<N>(u"MAXT1PARCYCLE", &N::MaxT1ParCycle),
         Colonne<N>(u"DOMAINEAPPLICATION", &N::DomaineApplication)},
        {},
        {{u"IX_ORV_STATUTPROFESSEUR"_qs, true, {u"NOM"_qs}}}};
}

std::span<const TStatutProfesseurInitial> StatutsProfesseurInitiaux() {
    // The order counts: the first entry is the one proposed as default, and the others are
    // declared in this sequence. Quotite and T3 are the same throughout; T1 alone varies, from
    // 84000 for "PEG" to 88200 and then 92400. The array is static, so the span returned stays
    // valid after the call.
    static const TStatutProfesseurInitial cStatuts[] = {{u"PEG", 143500, 84000, 18450},
                                                        {u"PETT", 143500, 84000, 18450},
                                                        {u"PEPTP électricité", 143500, 88200, 18450},
                                                        {u"PEPTP autre", 143500, 92400, 18450},
                                                        {u"Formateur EPS", 143500, 92400, 18450},
                                                        {u"Educateur sportif", 143500, 92400, 18450}};
    return cStatuts;
}

// Each tag is written twice, once to register the table and once for the form's factory, and the
// two must stay equal. The lambdas run later, when a form is asked for, with the base's version.
void DeclarerFormesNetRelationsRessource() {
    // AChoix is generic because each lambda passed has a type of its own.
    const auto declarer = [](const char16_t* ATag, auto AChoix) {
        DeclarerFormeNetTableOV(QString::fromUtf16(ATag), AChoix);
    };
    VerifierFormeDeclaree<TNetRelationRessources>();
    VerifierFormeDeclaree<TNetRelationRessourcesAvant10_0_0>();
    VerifierFormeDeclaree<TNetRelationRessourceEleve>();
    VerifierFormeDeclaree<TNetRelationRessourceEleveAvant9_0_0>();
    VerifierFormeDeclaree<TNetStatutProfesseur>();
    VerifierFormeDeclaree<TNetStatutProfesseurAvant8_0_0>();
    declarer(u"RELATIONRESSOURCES", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RELATIONRESSOURCES"_qs;
        // The version in braces is the first that uses the current layout: a 9.x base gets the
        // form with the Obligatoire byte, while 10.0.0 and later get the current one. A wrong
        // threshold would read records at the wrong size.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationRessources>(tag),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetRelationRessourcesAvant10_0_0>(tag)}});
    });
    declarer(u"RelationRessourceEleve", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RelationRessourceEleve"_qs;
        // Before 9.0.0 the links have no dates, so the records are 16 bytes shorter and need their
        // own form.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationRessourceEleve>(tag),
            {{{9, 0, 0}, InstanciateurNetXiOV<TNetRelationRessourceEleveAvant9_0_0>(tag)}});
    });
    // This table and the next have a single layout, so they are declared directly, without a
    // choice by version.
    DeclarerFormeDeclaree<TNetRelationRessourcePartition>(u"RELATIONRESSOURCEPARTITION"_qs, "8.0.0.0");
    DeclarerFormeDeclaree<TNetRelationRessourceMatiere>(u"RELATIONRESSOURCEMATIERE"_qs, "5.0.0.0");
    VerifierFormeDeclaree<TNetRelationProfesseurDiplome>();
    VerifierFormeDeclaree<TNetRelationProfesseurDiplomeAvant8_0_0>();
    declarer(u"RELPROFDIPLOME", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"RELPROFDIPLOME"_qs;
        // Both layouts carry the same version string; the threshold of 8.0.0 decides between them,
        // and there the leading Position field disappears.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetRelationProfesseurDiplome>(tag, "7.0.0.0"),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetRelationProfesseurDiplomeAvant8_0_0>(tag, "7.0.0.0")}});
    });
    DeclarerFormeDeclaree<TNetRelationCoutProfesseur>(u"RELATIONCOUTPROFESSEUR"_qs, "10.0.0.0");
    DeclarerFormeDeclaree<TNetRelationLogisticienSalle>(u"RELATIONLOGISTICIENSALLE"_qs, "10.0.0.0");
    VerifierFormeDeclaree<TNetPartition>();
    declarer(u"PARTITION", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"PARTITION"_qs;
        // The threshold separates the name held as a QString from the older ANSI short string.
        return ChoisirFormeNetTableOV(v, InstanciateurNetXiOV<TNetPartition>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetPartitionAvant8_0_0>(tag)}});
    });
    VerifierFormeDeclaree<TNetLiensPartie>();
    VerifierFormeDeclaree<TNetLiensPartieAvant10_0_0>();
    declarer(u"LIENSPARTIE", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"LIENSPARTIE"_qs;
        // Same threshold as the links between resources: both tables lose their Obligatoire byte
        // at 10.0.0.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetLiensPartie>(tag, "5.0.0.0"),
            {{{10, 0, 0}, InstanciateurNetXiOV<TNetLiensPartieAvant10_0_0>(tag, "5.0.0.0")}});
    });
    VerifierFormeDeclaree<TNetQuotitesProfesseur>();
    // The version is left unnamed since one layout serves for all bases.
    declarer(u"QUOTITEPROF", [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetQuotitesProfesseur>(u"QUOTITEPROF"_qs);
    });
    declarer(u"STATUTPROFESSEUR", [](TNetBaseOV& ANetBase, const TypeVersion& v) {
        // The manager of the initial statuses is attached here because this is where the net base
        // is at hand. It comes before the choice of layout, so an old base receives its six
        // statuses as a recent one does.
        DeclarerGestionnaireInitiauxOV<TGestionnaireArticlesInitiauxStatutProfesseur, TXiStatutProfesseur>(
            ANetBase);
        const QString tag = u"STATUTPROFESSEUR"_qs;
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetStatutProfesseur>(tag),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetStatutProfesseurAvant8_0_0>(tag)}});
    });
    VerifierFormeDeclaree<TNetPartitionAvant8_0_0>();
    VerifierFormeDeclaree<TNetProtectionRessource>();
    VerifierFormeDeclaree<TNetDisponibiliteRessource>();
    declarer(u"PROTECTIONRESSOURCE", [](TNetBaseOV&, const TypeVersion& v) {
        const QString tag = u"PROTECTIONRESSOURCE"_qs;
        // The two forms differ in more than their record: the older one resolves the party from
        // text, while the current one goes by its declared fields.
        return ChoisirFormeNetTableOV(
            v, InstanciateurNetXiOV<TNetProtectionRessource>(tag),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetProtectionRessourceAvant8_0_0>(tag)}});
    });
    declarer(u"DISPONIBILITERESSOURCE", [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetDisponibiliteRessource>(u"DISPONIBILITERESSOURCE"_qs);
    });
}

}  // namespace orv
