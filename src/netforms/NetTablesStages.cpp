/*
 * Describes the seven internship tables in SQL and registers their net forms. The form classes
 * pair an article type with its net record, and the field correspondence between the two is in the
 * header. Each SQL() member gives a table name, columns bound to members of the net record, then
 * foreign keys and indexes. DeclarerFormesNetStages finally ties each form class to a table tag
 * and to one shared version. Keys and indexes quote their columns as plain strings, so renaming a
 * column means changing it in those lists as well.
 */
#include "netforms/NetTablesStages.h"

#include <QString>
#include <cstdint>

#include "model/planning/Eleve.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/FormeDeclaree.h"

namespace orv {

namespace net_stages {

// The version every internship table came with.
constexpr const char* cVersionStages = "10.0.0.0";

// IDENT, then a unique NOM of 30 characters.
template <class N>
TDescriptionSQLDeclaree DescriptionNoms(const char16_t* ATable, const QString& AIndex) {
    // The empty braces stand for the foreign keys: a table of names refers to no other table. The
    // index name comes from the caller because each table has its own, while the indexed column is
    // fixed here and must stay spelled as in the column list.
    return {ATable,
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 30)},
            {},
            {{AIndex, true, {u"NOM"_qs}}}};
}

// These classes add no conversion of their own, since the record and its correspondence supply it.
// A new field therefore goes into the record, ORV_RECORD_NET, Champs and the SQL column list, not
// here.
ORV_FORME_DECLAREE(TNetActiviteEntreprise, TypeActiviteEntreprise, TypeNetActiviteEntreprise);
ORV_FORME_DECLAREE(TNetFonctionDansEntreprise, TypeFonctionDansEntreprise, TypeNetFonctionDansEntreprise);
ORV_FORME_DECLAREE(TNetEntreprise, TypeEntreprise, TypeNetEntreprise);
ORV_FORME_DECLAREE(TNetMaitreDeStage, TypeMaitreDeStage, TypeNetMaitreDeStage);
ORV_FORME_DECLAREE(TNetStage, TypeStage, TypeNetStage);
ORV_FORME_DECLAREE(TNetDatesDeStage, TypeDatesDeStage, TypeNetDatesDeStage);
ORV_FORME_DECLAREE(TNetDocumentDeStage, TypeDocumentDeStage, TypeNetDocumentDeStage);

}  // namespace net_stages

TDescriptionSQLDeclaree TCorrespondance<TypeActiviteEntreprise, TypeNetActiviteEntreprise>::SQL() {
    // N is the alias of this specialization, so the shared helper binds its two columns to the
    // members of TypeNetActiviteEntreprise. Passing another record would compile only if it too
    // had Ident and Nom.
    return net_stages::DescriptionNoms<N>(u"ORV_ACTIVITEENTREPRISE", u"IX_ORV_ACTIVITEENTREPRISE"_qs);
}

TDescriptionSQLDeclaree TCorrespondance<TypeFonctionDansEntreprise, TypeNetFonctionDansEntreprise>::SQL() {
    // Same shape as the activities: the helper makes the index on NOM unique, so in SQL two
    // functions cannot bear the same name.
    return net_stages::DescriptionNoms<N>(u"ORV_FONCTIONDANSENTREPRISE", u"IX_ORV_FONCTIONDANSENTREPRISE"_qs);
}

TDescriptionSQLDeclaree TCorrespondance<TypeEntreprise, TypeNetEntreprise>::SQL() {
    using R = TypeNetResponsableEntreprise;
    using P = TypeNetTelephonePortable;
    // The nested records are flattened into columns of this one table. Chemin gives the way down
    // to the member: RESPONSABLETELPORTNUMERO goes through Responsable, then TelephonePortable,
    // then Numero. Columns are bound by member and not by position, which is why FAX can follow
    // the mobile phone here although Fax precedes it in the record. The six ident columns other
    // than IDENT each have a foreign key, and the unique index allows a company name once.
    return {u"ORV_ENTREPRISE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true),
             Colonne<N>(u"NOM", &N::Nom, 30),
             Colonne<N>(u"ADRESSE1", Chemin(&N::Adresse, &TypeNetAdresse::Adresse1), 60),
             Colonne<N>(u"ADRESSE2", Chemin(&N::Adresse, &TypeNetAdresse::Adresse2), 60),
             Colonne<N>(u"ADRESSE3", Chemin(&N::Adresse, &TypeNetAdresse::Adresse3), 60),
             Colonne<N>(u"ADRESSE4", Chemin(&N::Adresse, &TypeNetAdresse::Adresse4), 60),
             Colonne<N>(u"CODEPOSTAL", Chemin(&N::Adresse, &TypeNetAdresse::CodePostal), 5),
             Colonne<N>(u"IDENTLIEU", Chemin(&N::Adresse, &TypeNetAdresse::IdentLieu)),
             Colonne<N>(u"IDENTPAYS", Chemin(&N::Adresse, &TypeNetAdresse::IdentPays)),
             Colonne<N>(u"IDENTPROVINCE", Chemin(&N::Adresse, &TypeNetAdresse::IdentProvince)),
             Colonne<N>(u"TELEPHONEFIXE", &N::TelephoneFixe, 20),
             Colonne<N>(u"TELEPHONEPORTABLEINDICATIF", Chemin(&N::TelephonePortable, &P::Indicatif), 20),
             Colonne<N>(u"TELEPHONEPORTABLENUMERO", Chemin(&N::TelephonePortable, &P::Numero), 20),
             Colonne<N>(u"FAX", &N::Fax, 20),
             Colonne<N>(u"IDENTACTIVITEENTREPRISE", &N::NumeroActiviteEntreprise),
             Colonne<N>(u"APE", &N::APE, 5),
             Colonne<N>(u"IDENTRESPONSABLECIVILITE", Chemin(&N::Responsable, &R::NumeroCivilite)),
             Colonne<N>(u"RESPONSABLENOM", Chemin(&N::Responsable, &R::Nom), 30),
             Colonne<N>(u"RESPONSABLEPRENOMS", Chemin(&N::Responsable, &R::Prenoms), 30),
             Colonne<N>(u"IDENTRESPONSABLEFONCTION", Chemin(&N::Responsable, &R::NumeroFonction)),
             Colonne<N>(u"RESPONSABLEMAIL", Chemin(&N::Responsable, &R::Email), 30),
             Colonne<N>(u"RESPONSABLETELEPHONEFIXE", Chemin(&N::Responsable, &R::TelephoneFixe), 20),
             Colonne<N>(u"RESPONSABLETELPORTINDICATIF",
                        Chemin(&N::Responsable, &R::TelephonePortable, &P::Indicatif), 20),
             Colonne<N>(u"RESPONSABLETELPORTNUMERO",
                        Chemin(&N::Responsable, &R::TelephonePortable, &P::Numero), 20),
             Colonne<N>(u"RESPONSABLEFAX", Chemin(&N::Responsable, &R::Fax), 20)},
            {{u"FK_ENTREPRISELIEU", u"IDENTLIEU"},
             {u"FK_ENTREPRISEPAYS", u"IDENTPAYS"},
             {u"FK_ENTREPRISEPROVINCE", u"IDENTPROVINCE"},
             {u"FK_ENTREPRISEACTIVITE", u"IDENTACTIVITEENTREPRISE"},
             {u"FK_RESPONSABLEENTREPRISECIV", u"IDENTRESPONSABLECIVILITE"},
             {u"FK_RESPONSABLEENTREPRISEFONCT", u"IDENTRESPONSABLEFONCTION"}},
            {{u"IX_ORV_ENTREPRISE"_qs, true, {u"NOM"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeMaitreDeStage, TypeNetMaitreDeStage>::SQL() {
    using P = TypeNetTelephonePortable;
    // The mobile phone again takes two columns, reached through Chemin. The three references have
    // a foreign key each; the record calls them Numero but they hold idents, as the column names
    // say.
    return {u"ORV_MAITREDESTAGE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTCIVILITE", &N::NumeroCivilite),
             Colonne<N>(u"NOM", &N::Nom, 30), Colonne<N>(u"PRENOMS", &N::Prenoms, 30),
             Colonne<N>(u"EMAIL", &N::Email, 30), Colonne<N>(u"TELEPHONEFIXE", &N::TelephoneFixe, 20),
             Colonne<N>(u"TELEPHONEPORTABLEINDICATIF", Chemin(&N::TelephonePortable, &P::Indicatif), 20),
             Colonne<N>(u"TELEPHONEPORTABLENUMERO", Chemin(&N::TelephonePortable, &P::Numero), 20),
             Colonne<N>(u"FAX", &N::Fax, 20), Colonne<N>(u"IDENTENTREPRISE", &N::NumeroEntreprise),
             Colonne<N>(u"IDENTFONCTION", &N::NumeroFonction)},
            {{u"FK_MAITREDESTAGECIVILITE", u"IDENTCIVILITE"},
             {u"FK_MAITREDESTAGEENTREPRISE", u"IDENTENTREPRISE"},
             {u"FK_MAITREDESTAGEFONCTION", u"IDENTFONCTION"}},
            // Not unique: supervisors are told apart by first names and company as well.
            {{u"IX_ORV_MAITREDESTAGE"_qs, false, {u"NOM"_qs}}}};
}

// A student may have several internships: the index on the student is not unique.
TDescriptionSQLDeclaree TCorrespondance<TypeStage, TypeNetStage>::SQL() {
    // Only IDENT has the extra true argument. The three references go without it, in step with the
    // correspondence, which lets each of them be zero.
    return {u"ORV_STAGE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTETUDIANT", &N::NumeroEtudiant),
             Colonne<N>(u"IDENTENTREPRISE", &N::NumeroEntreprise),
             Colonne<N>(u"IDENTMAITREDESTAGE", &N::NumeroMaitreDeStage), Colonne<N>(u"SUJET", &N::Sujet, 60)},
            {{u"FK_STAGEETUDIANT", u"IDENTETUDIANT"},
             {u"FK_STAGEENTREPRISE", u"IDENTENTREPRISE"},
             {u"FK_STAGEMAITREDESTAGE", u"IDENTMAITREDESTAGE"}},
            {{u"IX_ORV_STAGE"_qs, false, {u"IDENTETUDIANT"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeDatesDeStage, TypeNetDatesDeStage>::SQL() {
    // The dates go through ColonneDate instead of Colonne. Neither index is unique, so one
    // internship can have several date ranges and several ranges can begin on the same day.
    return {u"ORV_DATESDESTAGE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTSTAGE", &N::NumeroStage),
             ColonneDate<N>(u"DATEDEBUT", &N::DateDebut), ColonneDate<N>(u"DATEFIN", &N::DateFin)},
            {{u"FK_DATESDESTAGESTAGE", u"IDENTSTAGE"}},
            {{u"IX_ORV_DATESDESTAGE_DTDEB"_qs, false, {u"DATEDEBUT"_qs}},
             {u"IX_ORV_DATESDESTAGE_STAGE"_qs, false, {u"IDENTSTAGE"_qs}}}};
}

TDescriptionSQLDeclaree TCorrespondance<TypeDocumentDeStage, TypeNetDocumentDeStage>::SQL() {
    // The internship and file columns carry the same true argument as IDENT, in step with cRequise
    // in the correspondence; change both places together. This is the one internship table
    // declared without an index.
    return {u"ORV_DOCUMENTDESTAGE",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTSTAGE", &N::IdentStage, 0, true),
             Colonne<N>(u"IDENTFICHIEREXTERNE", &N::IdentFichierExterne, 0, true),
             Colonne<N>(u"PATHORIGINALSURCLIENT", &N::PathOriginalSurClient, 255)},
            {{u"FK_DOCUMENTDESTAGESTAGE", u"IDENTSTAGE"},
             {u"FK_DOCUMENTDESTAGEFICHIEREXT", u"IDENTFICHIEREXTERNE"}},
            {}};
}

void DeclarerFormesNetStages() {
    using namespace net_stages;
    // The tag names the table on the net base and is independent of the SQL name given by SQL().
    // All seven registrations pass the same version because the tables arrived together.
    DeclarerFormeDeclaree<TNetActiviteEntreprise>(u"ACTIVITEENTREPRISE"_qs, cVersionStages);
    DeclarerFormeDeclaree<TNetFonctionDansEntreprise>(u"FONCTIONDANSENTREPRISE"_qs, cVersionStages);
    DeclarerFormeDeclaree<TNetEntreprise>(u"ENTREPRISE"_qs, cVersionStages);
    DeclarerFormeDeclaree<TNetMaitreDeStage>(u"MAITREDESTAGE"_qs, cVersionStages);
    DeclarerFormeDeclaree<TNetStage>(u"STAGE"_qs, cVersionStages);
    DeclarerFormeDeclaree<TNetDatesDeStage>(u"DATESDESTAGE"_qs, cVersionStages);
    // The tag is DOS while the SQL table is ORV_DOCUMENTDESTAGE. The other six tags equal their
    // SQL name without its ORV_ prefix, so this one cannot be deduced from the table.
    DeclarerFormeDeclaree<TNetDocumentDeStage>(u"DOS"_qs, cVersionStages);
}

}  // namespace orv
