/*
 * Moves the rows that tie courses to resources, other courses, families, groupings, memos,
 * availabilities and protections between their articles and their net records, and describes them
 * for the SQL export. Articles refer to other rows by number and net records by ident, so reading
 * resolves idents in the tables of the same base and writing does the reverse. Relations, family
 * members and availabilities also mark their course as modified before and after an operation on a
 * row. The last function declares a form for each tag, with an older form below 8.0.0 where the
 * texts or the protected user were stored differently.
 */
#include "netforms/NetRelationsCours.h"

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cursus.h"
#include "model/planning/Eleve.h"
#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/FormesNetTables.h"
#include "netforms/LectureDirecteNet.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetParametresOV.h"
#include "netforms/NetTablesPersonnes.h"

namespace orv {

// The two tables are looked up once here instead of at each row. The ident resolvers are built
// from FCours and FRessources, and members are initialised in the order the class declares them,
// so the two table pointers must be declared before the resolvers.
TNetRelationCours::TNetRelationCours(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                                     const QString& ATag, Ref<ISignalModificationNetXi> ASignal,
                                     const QByteArray& AVersion)
    : TNetXiOVType(ANetBase, ABase, ATable, ATag, std::move(ASignal), AVersion),
      FCours(BaseOV()->Objet<TXiCours>()),
      FRessources(BaseOV()->Objet<TXiRessource>()),
      FIdentsCours(FCours),
      FIdentsRessources(FRessources) {}

// Inlined in its one caller for each kind of net record, which spares a call per relation.
template <class TChamps>
[[gnu::always_inline]] inline void TNetRelationCours::LireRelation(TChamps ANet, TypeRelationCours& AArticle,
                                                                   Ref<IResultat>& AErreur) {
    using N = TypeNetRelationCours;
    const uint64_t serie = TPorteeResolutionsIdents::SerieCourante();  // once per record
    // ANet is an accessor that takes a member pointer and returns that field's value. One body
    // thus serves both a record in memory and a raw byte image.
    AArticle.Ident = ANet(&N::Ident);
    // Turns the ident into the resource's number in this base. A failure is reported through
    // AErreur against this table, and the steps below still run, which is why the number is tested
    // again before it is used.
    AArticle.NumeroRessource = NumeroDepuisIdent(FIdentsRessources, serie, ANet(&N::IdentRessource), true, 0,
                                                 false, AErreur, Table());
    AArticle.NumeroCours =
        NumeroDepuisIdent(FIdentsCours, serie, ANet(&N::IdentCours), true, 0, false, AErreur, Table());
    AArticle.DomaineRelation = ANet(&N::DomaineRelation);
    // The genre does not travel in the net record: it is taken from the resource itself. This has
    // to follow the resolution of NumeroRessource, and it needs the resource to be in its table
    // already; if it is not found, Genre keeps the value the article came with.
    const TypeRessource* ressource = nullptr;
    if (FRessources && AArticle.NumeroRessource &&
        FRessources->TrouverPointeurArticle(AArticle.NumeroRessource, ressource))
        AArticle.Genre = ressource->Genre;
    // The net record carries no persistence. Local relations are refused on writing, so whatever
    // is read belongs to the base.
    AArticle.Persistance = TypePersistance::epBase;
}

void TNetRelationCours::ConvertirNetEnArticle(const TypeNetRelationCours& ANet, TypeRelationCours& AArticle,
                                              Ref<IResultat>& AErreur, bool) {
    // Typed route: the fields are taken from the record in memory, then follow the same steps as
    // the byte image.
    LireRelation(TChampsNet<TypeNetRelationCours>(ANet), AArticle, AErreur);
}

[[gnu::always_inline]] inline void TNetRelationCours::ConvertirLu(const void* ANet, void* AArticle,
                                                                  Ref<IResultat>& AErreur, bool AMode) {
    // When the record is not a plain byte image, the inherited conversion takes over. The call
    // must stay qualified: a virtual call would come back to NetVersArticle, then here, without
    // end. On the direct path AMode plays no part, just as ConvertirNetEnArticle ignores its last
    // argument.
    if (!NatifEnImageOctets()) return TNetXiOVType::NetVersArticle(ANet, AArticle, AErreur, AMode);
    LireRelation(TChampsImageNet<TypeNetRelationCours>(ANet), *static_cast<TypeRelationCours*>(AArticle),
                 AErreur);
}

void TNetRelationCours::NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur,
                                       bool AMode) {
    // The virtual entry for one record; the work is in ConvertirLu, which is inlined here.
    ConvertirLu(ANet, AArticle, AErreur, AMode);
}

bool TNetRelationCours::LireEtConvertirEnPlace(void* ARecord, IFormatter* AFormatter,
                                               Ref<IResultat>& AErreur) {
    // The class is passed as a template argument, so the shared read-and-convert routine is
    // instantiated for this very form at compile time.
    return LireEtConvertirEnPlaceDe<TNetRelationCours>(ARecord, AFormatter, AErreur);
}

void TNetRelationCours::ConvertirArticleEnNet(const TypeRelationCours& AArticle, TypeNetRelationCours& ANet,
                                              Ref<IResultat>& AErreur, uint32_t, bool) {
    // A local relation belongs to one client: it never reaches a file or another client.
    if (AArticle.Persistance == TypePersistance::epLocale)
        throw EExceptionSerialisationArticle(LoadResString(NetRelationsCours_RS_RelationLocale));
    // Reached by persistent relations alone: a local one has already raised, before any field of
    // ANet was touched. The genre is left out because reading finds it again through the resource.
    ANet.Ident = AArticle.Ident;
    ANet.DomaineRelation = AArticle.DomaineRelation;
    ANet.IdentRessource =
        IdentDepuisNumero(FRessources, AArticle.NumeroRessource, true, 0, false, AErreur, Table());
    ANet.IdentCours = IdentDepuisNumero(FCours, AArticle.NumeroCours, true, 0, false, AErreur, Table());
}

// Marks the course that the relation points to at the time of the call. Number 0 or a row that
// cannot be read marks nothing, so callers need not know whether the operation creates, changes or
// deletes.
void TNetRelationCours::MarquerCoursDeRelation(uint32_t ANumero) {
    TypeRelationCours r;
    if (FCours && Table() && ANumero && Table()->EssayerLireArticle(ANumero, &r))
        FCours->MarquerCoursModifie(r.NumeroCours);
}

void TNetRelationCours::AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) {
    // Done before the operation, while the row still names its former course. If a relation moves
    // from course 4 to course 9, this call marks 4 and the one after the operation marks 9.
    MarquerCoursDeRelation(ANumero);
    TNetXiOVType::AvantOperationArticle(AOperation, ANumero, ARecord);
}

void TNetRelationCours::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    TNetXiOVType::ApresOperationArticle(AOperation, ANumero);
    // Follows the inherited step, so the row is read in its new state. After a deletion there is
    // no row left to read; the course was marked beforehand.
    MarquerCoursDeRelation(ANumero);
}

bool TNetRelationCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                             TStructureTable& ATable) {
    // The structure is spelled out here and the row's values in LigneSQLDeclaree: a column added,
    // renamed or removed in one has to change in the other.
    DeclarerTableSQLNet({u"ORV_REL_COURS"_qs,
                         {{u"IDENT"_qs, TypeColonneSQLNet::Cardinal, 0, true},
                          {u"IDENTRESSOURCE"_qs, TypeColonneSQLNet::Reference, 0, true},
                          {u"IDENTCOURS"_qs, TypeColonneSQLNet::Reference, 0, true},
                          {u"DOMAINERELATION"_qs, TypeColonneSQLNet::Domaine}},
                         {{u"FK_REL_COURSRESSOURCE"_qs, u"IDENTRESSOURCE"_qs, u"TXiRessource"_qs},
                          {u"FK_REL_COURSCOURS"_qs, u"IDENTCOURS"_qs, u"TXiCours"_qs}},
                         {},
                         u"PK_ORV_REL_COURS"_qs},
                        AStructures, ATable);
    return true;
}

// The row's fields as a declared row, which the export writes straight from the record.
const TDescriptionSQLDeclaree* TNetRelationCours::LigneSQLDeclaree() const {
    using N = TypeNetRelationCours;
    // Static, so the returned pointer stays valid for the rest of the program and the description
    // is built once.
    static const TDescriptionSQLDeclaree d{
        u"ORV_REL_COURS",
        {Colonne<N>(u"IDENT", &N::Ident), Colonne<N>(u"IDENTRESSOURCE", &N::IdentRessource),
         Colonne<N>(u"IDENTCOURS", &N::IdentCours), Colonne<N>(u"DOMAINERELATION", &N::DomaineRelation)}};
    return &d;
}

void TNetRelationCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    // Fills the dictionary from the same declaration that the direct export uses, so both routes
    // give the same columns and values.
    forme::RemplirLigneSQLDeclaree(*LigneSQLDeclaree(), AChamps, ANet);
}

// ---------------------------------------------------------------------------

// The parent-child relations, subject pairs, groupings and memos: declared field by field
// (the correspondences beside their net records).
namespace {

// Each line ties an article type and its net record to a form class. The SQL side of a form is the
// SQL() defined below for the same pair of types.
ORV_FORME_DECLAREE(TNetRelationParenteCours, TypeRelationParenteCours, TypeNetRelationParenteCours);
ORV_FORME_DECLAREE(TNetRelationMatieres, TypeRelationMatieres, TypeNetRelationMatieres);
ORV_FORME_DECLAREE(TNetRegroupementCours, TypeRegroupementCours, TypeNetRegroupementCours);
ORV_FORME_DECLAREE(TNetMemoCours, TypeMemoCours, TypeNetMemoCours);

}  // namespace

// A course has one parent.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationParenteCours, TypeNetRelationParenteCours>::SQL() {
    // The index covers the child alone. Rows 3 to 7 and 5 to 7 would clash on child 7, while rows
    // 3 to 7 and 3 to 8 can stand together, since a parent may have several children.
    return {
        u"ORV_REL_PARENTECOURS",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTCOURSPERE", &N::IdentCoursPere, 0, true),
         Colonne<N>(u"IDENTCOURSFILS", &N::IdentCoursFils, 0, true)},
        {{u"FK_RELPARENTECOURSCOURSPERE", u"IDENTCOURSPERE"},
         {u"FK_RELPARENTECOURSCOURSFILS", u"IDENTCOURSFILS"}},
        {{u"IX_ORV_REL_PARENTECOURS"_qs, true, {u"IDENTCOURSFILS"_qs}}},
        u"PK_ORV_REL_PARENTECOURS"_qs};
}

TDescriptionSQLDeclaree TCorrespondance<TypeRelationMatieres, TypeNetRelationMatieres>::SQL() {
    // The index covers the two subjects in column order: (2, 5) and (5, 2) are different keys.
    return {
        u"ORV_REL_MATIERES",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTMATIERE1", &N::IdentMatiere1, 0, true),
         Colonne<N>(u"IDENTMATIERE2", &N::IdentMatiere2, 0, true)},
        {{u"FK_REL_MATIERESMATIERE1", u"IDENTMATIERE1"}, {u"FK_REL_MATIERESMATIERE2", u"IDENTMATIERE2"}},
        {{u"IX_ORV_REL_MATIERES"_qs, true, {u"IDENTMATIERE1"_qs, u"IDENTMATIERE2"_qs}}},
        u"PK_ORV_REL_MATIERES"_qs};
}

// The short name goes out as its text.
TDescriptionSQLDeclaree TCorrespondance<TypeRegroupementCours, TypeNetRegroupementCours>::SQL() {
    // The index is on the name, which has a column of 8 characters; the row refers to no other
    // table.
    return {u"ORV_REGROUPEMENTCOURS",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"NOM", &N::Nom, 8, true)},
            {},
            {{u"IX_ORV_REGROUPEMENTCOURS"_qs, true, {u"NOM"_qs}}},
            u"PK_ORV_REGROUPEMENTCOURS"_qs};
}

TDescriptionSQLDeclaree TCorrespondance<TypeMemoCours, TypeNetMemoCours>::SQL() {
    // The row holds just its ident and its text, so there is no foreign key and no index besides
    // the primary key.
    return {u"ORV_MEMOCOURS",
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"TEXTE", &N::Texte, 255, true)},
            {},
            {},
            u"PK_ORV_MEMOCOURS"_qs};
}

// ---------------------------------------------------------------------------

namespace {
// Marks course ACours modified when it is a course of the base (never raises).
void MarquerCoursNetRelations(TBaseXiOV* ABase, uint32_t ACours) {
    // The callers pass on what they read from a row without testing it: a missing base, a base
    // without a course table and course 0 are all dropped here.
    if (auto* cours = ABase ? ABase->Objet<TXiCours>() : nullptr; cours && ACours)
        cours->MarquerCoursModifie(ACours);
}
}  // namespace

// ---------------------------------------------------------------------------

void TNetRelationFamille::MarquerCoursDeMembre(uint32_t ANumero) {
    // NumeroElement is a number in the table that GenreFamille designates, so the genre has to be
    // tested first. Without that test, element 12 of another table would mark course 12, which has
    // nothing to do with it.
    TypeRelationFamille r;
    if (Table() && ANumero && Table()->EssayerLireArticle(ANumero, &r) &&
        r.GenreFamille == TypeGenreFamilles::GF_Cours)
        MarquerCoursNetRelations(BaseOV(), r.NumeroElement);
}

void TNetRelationFamille::AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) {
    // Before the inherited step and before the change, so that a member replaced or removed still
    // marks the course it was attached to.
    MarquerCoursDeMembre(ANumero);
    TFormeDeclaree::AvantOperationArticle(AOperation, ANumero, ARecord);
}

void TNetRelationFamille::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    TFormeDeclaree::ApresOperationArticle(AOperation, ANumero);
    // Read again once the operation is done: a new member, or a member moved to another course,
    // marks the course it now belongs to.
    MarquerCoursDeMembre(ANumero);
}

// The element's column has no key: its table follows the genre.
TDescriptionSQLDeclaree TCorrespondance<TypeRelationFamille, TypeNetRelationFamille>::SQL() {
    // The genre is exported by its enumeration name. It is part of the index because the same
    // ident may stand for elements of two different tables.
    return {
        u"ORV_REL_FAMILLE",
        {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"IDENTELEMENT", &N::IdentElement, 0, true),
         ColonneTexte<N>(u"GENREFAMILLE", &N::GenreFamille, 50, &NomValeurEnumeration<TypeGenreFamilles>),
         Colonne<N>(u"IDENTFAMILLE", &N::IdentFamille, 0, true),
         Colonne<N>(u"IDENTSOUSFAMILLE", &N::IdentSousFamille, 0, true)},
        {{u"FK_REL_FAMILLEFAMILLE", u"IDENTFAMILLE"}, {u"FK_REL_FAMILLESOUSFAMILLE", u"IDENTSOUSFAMILLE"}},
        {{u"IX_ORV_REL_FAMILLE"_qs,
          true,
          {u"IDENTELEMENT"_qs, u"IDENTFAMILLE"_qs, u"GENREFAMILLE"_qs, u"IDENTSOUSFAMILLE"_qs}}},
        u"PK_ORV_REL_FAMILLE"_qs};
}

// ---------------------------------------------------------------------------

void TNetRegroupementCoursAvant8_0_0::ConvertirNetEnArticle(const TypeNetRegroupementCoursAvant8_0_0& ANet,
                                                            TypeRegroupementCours& AArticle, Ref<IResultat>&,
                                                            bool) {
    AArticle.Ident = ANet.Ident;
    // The name is a fixed-size short string in this record; it becomes an ordinary string, as in
    // the current article.
    AArticle.Nom = ANet.Nom.VersChaine();
}

// ---------------------------------------------------------------------------

void TNetMemoCoursAvant8_0_0::ConvertirNetEnArticle(const TypeNetMemoCoursAvant8_0_0& ANet,
                                                    TypeMemoCours& AArticle, Ref<IResultat>&, bool) {
    AArticle.Ident = ANet.Ident;
    // Same change of string type as for the groupings; nothing else differs from the current
    // article in what is read here.
    AArticle.Texte = ANet.Texte.VersChaine();
}

// ---------------------------------------------------------------------------

bool ConvertirPlageDisponibiliteNet(TNetXiOV& ATable, int32_t& APlaceDebut, int32_t& APlaceFin) {
    // Without a net base, or without the grid option, the places are already those of the current
    // grid: they stay untouched and the answer is true.
    if (!ATable.InfosNetBase() || !(ATable.InfosNetBase()->GetOptions() & cOptionNetBaseConversionGrille))
        return true;
    // The target grid comes from the time parameters, which are required here, so they must have
    // been read before the first range is converted.
    const TGrilleHoraire nouveau =
        TGrilleHoraire::DepuisParametres(*ATable.BaseOV()->ObjetRequis<TParametresTemps>());
    // Both bounds are changed in place, and the result of the conversion is handed on for the
    // caller to act upon.
    return ConvertirPlageGrille(APlaceDebut, APlaceFin, AncienneGrilleHoraire(), nouveau);
}

// Shared description for availability rows: the table's name and the name of the owner's foreign
// key vary, the columns do not.
TDescriptionSQLDeclaree DisponibiliteSQL(const char16_t* ATable, const char16_t* ACleOwner) {
    using N = TypeNetDisponibilite;
    // The owner travels as a signed ident; its column holds the row as a reference does.
    forme::TColonneDeclaree owner = ColonneReference<N>(u"IDENTARTICLE", &N::IdentArticle, true);
    // Replaces the filler chosen by ColonneReference with the one for an unsigned 32-bit value. An
    // ident such as 12 has the same bits in both readings, so the column receives the number
    // unchanged.
    owner.Remplir = &forme::RemplirValeur<uint32_t>;
    return {ATable,
            {Colonne<N>(u"IDENT", &N::Ident, 0, true), owner,
             ColonneTexte<N>(u"GENRE", &N::Genre, 50, &NomValeurEnumeration<TypeGenreDisponibilite>),
             Colonne<N>(u"PLACEDEBUT", &N::PlaceDebut), Colonne<N>(u"PLACEFIN", &N::PlaceFin),
             Colonne<N>(u"DOMAINEDISPONIBILITE", &N::DomaineDisponibilite)},
            {{ACleOwner, u"IDENTARTICLE"}},
            {}};
}

void TNetDisponibiliteCours::MarquerCoursDeDisponibilite(uint32_t ANumero) {
    TypeDisponibiliteCours d;
    // The availability is read into a local copy by its number; 0 or an unreadable row ends the
    // matter without an error.
    if (Table() && ANumero && Table()->EssayerLireArticle(ANumero, &d))
        MarquerCoursNetRelations(BaseOV(), d.NumeroCours);
}

void TNetDisponibiliteCours::AvantOperationArticle(int32_t AOperation, uint32_t ANumero,
                                                   const void* ARecord) {
    TNetDisponibiliteCours_Base::AvantOperationArticle(AOperation, ANumero, ARecord);
    // Here the marking comes after the inherited step, but still ahead of the operation itself, so
    // the row read is the one about to change.
    MarquerCoursDeDisponibilite(ANumero);
}

void TNetDisponibiliteCours::ApresOperationArticle(int32_t AOperation, uint32_t ANumero) {
    TNetDisponibiliteCours_Base::ApresOperationArticle(AOperation, ANumero);
    // Marks the course the row names after the operation. Together with the call made before it,
    // an availability passed from one course to another marks both.
    MarquerCoursDeDisponibilite(ANumero);
}

// ---------------------------------------------------------------------------

namespace {
void AjouterErreurAdministre(TNetXiOV& ATable, const Ref<IErreur>& AErreurAdministre, Ref<IResultat>& AErreur,
                             bool ALecture) {
    // A conversion that went well leaves no error, and AErreur is then not touched. Otherwise the
    // message is worded for reading or for writing and names the class of the table, so that the
    // cause can be placed.
    if (!AErreurAdministre) return;
    AjouterResultatAErreurFmt(
        AErreurAdministre.get(), AErreur,
        LoadResString(ALecture ? NetXiOV_RS_ErreurDeserialisation : NetXiOV_RS_ErreurSerialisation),
        {ATable.NomClasseTable()});
}
}  // namespace

void NetAdministreEnAdministre(TNetXiOV& ATable, const TypeNetAdministre& ANet, TypeAdministre& AAdministre,
                               Ref<IResultat>& AErreur) {
    // The query object reports into a local error, which is then added to AErreur under this
    // table's heading. Nothing is raised here, unlike in LireAdministreAnsiNet. If the base has no
    // such query object, AAdministre stays as it was passed in.
    Ref<IErreur> erreur;
    if (auto* requetes = ATable.BaseOV()->Objet<TRequetesAdministreUtilisateur>())
        requetes->NetEnAdministre(ANet, AAdministre, erreur);
    AjouterErreurAdministre(ATable, erreur, AErreur, true);
}

void AdministreEnNetAdministre(TNetXiOV& ATable, const TypeAdministre& AAdministre, TypeNetAdministre& ANet,
                               Ref<IResultat>& AErreur) {
    // Mirror of the reading above, with the same way of collecting the error and the wording for
    // writing.
    Ref<IErreur> erreur;
    if (auto* requetes = ATable.BaseOV()->Objet<TRequetesAdministreUtilisateur>())
        requetes->AdministreEnNet(AAdministre, ANet, erreur);
    AjouterErreurAdministre(ATable, erreur, AErreur, false);
}

void RemplirAdministreSQL(TDictionnaireStructureChamp& AChamps, const TypeNetAdministre& ANet) {
    QString genre;
    // The genre goes out as the text this helper gives, in the column that tells which of the two
    // ident columns to read.
    GenreAdministreEnChaine(ANet.Genre, genre);
    RemplirColonneSQLNet(AChamps, u"GENREADMINISTRE"_qs, genre);
    // The columns serve every row: the other genre's column is emptied (NULL).
    const bool utilisateur = ANet.Genre == TypeGenreAdministre::User;
    const bool groupe = ANet.Genre == TypeGenreAdministre::Grp;
    // A user with ident 7 gives 7 in IDENTUTILISATEUR and 0, hence NULL, in IDENTGROUPE; a group
    // gives the reverse. A genre that is neither leaves both empty.
    RemplirColonneSQLNet(AChamps, u"IDENTUTILISATEUR"_qs, utilisateur ? ANet.IdentAdministre : 0u);
    RemplirColonneSQLNet(AChamps, u"IDENTGROUPE"_qs, groupe ? ANet.IdentAdministre : 0u);
}

void TNetProtectionCoursAvant8_0_0::ConvertirNetEnArticle(const TypeNetProtectionCoursAvant8_0_0& ANet,
                                                          TypeProtectionCours& AArticle,
                                                          Ref<IResultat>& AErreur, bool) {
    AArticle.Ident = ANet.Ident;
    // The table to search is deduced at compile time from the type of the NumeroCours field, so
    // the field and its table cannot drift apart.
    AArticle.NumeroCours = NumeroDepuisIdent(BaseOV()->Objet<TTableDe<&TypeProtectionCours::NumeroCours>>(),
                                             ANet.IdentCours, true, 0, false, AErreur, Table());
    // May raise, so it comes after the plain fields.
    LireAdministreAnsiNet(*this, ANet.NetAdministre, AArticle.Administre);
}

void LireAdministreAnsiNet(TNetXiOV& ATable, const TypeNetAdministreAnsi& ANet, TypeAdministre& AAdministre) {
    Ref<IErreur> erreur;
    AdministreDepuisNetAdministreAnsi(*ATable.BaseOV(), ANet, AAdministre, erreur);
    // An error here is raised as a deserialisation exception carrying its message, instead of
    // being added to a result: the caller gets no half-read user or group to go on with.
    if (erreur) throw EExceptionDeserialisationArticle(erreur->GetMessage());
}

// Common structure of the protection tables: who, user or group, is tied to which protected row.
// The names vary with the table; the columns for the user or group are fixed, as
// RemplirAdministreSQL fills them by name.
void DeclarerProtectionSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable,
                           const QString& ANomTable, const QString& AColonne, const QString& AClePrimaire,
                           const QString& ACourt, const QString& ATableProtegee,
                           const QString& ASuffixeProtege, const std::vector<TColonneSQLNet>& AAvant) {
    std::vector<TColonneSQLNet> colonnes{{u"IDENT"_qs, TypeColonneSQLNet::Cardinal, 0, true}};
    // The table's own extra columns go between the ident and the protected row's reference; an
    // empty list adds nothing.
    colonnes.insert(colonnes.end(), AAvant.begin(), AAvant.end());
    // At least one of IDENTUTILISATEUR and IDENTGROUPE is empty in a row, so these two are
    // declared without the flag that the other columns here carry.
    colonnes.insert(colonnes.end(), {{AColonne, TypeColonneSQLNet::Reference, 0, true},
                                     {u"GENREADMINISTRE"_qs, TypeColonneSQLNet::Chaine, 25, true},
                                     {u"IDENTUTILISATEUR"_qs, TypeColonneSQLNet::Reference},
                                     {u"IDENTGROUPE"_qs, TypeColonneSQLNet::Reference}});
    // Key names are built from ACourt: for the courses, "PROTECTIONCOURS" gives
    // "FK_PROTECTIONCOURS_USER" and "FK_PROTECTIONCOURS_GRPUSER".
    DeclarerTableSQLNet(
        {ANomTable,
         std::move(colonnes),
         {{u"FK_"_qs + ACourt + ASuffixeProtege, AColonne, ATableProtegee},
          {u"FK_"_qs + ACourt + u"_USER"_qs, u"IDENTUTILISATEUR"_qs, u"TXiCopieUtilisateur"_qs},
          {u"FK_"_qs + ACourt + u"_GRPUSER"_qs, u"IDENTGROUPE"_qs, u"TXiCopieGroupeUtilisateur"_qs}},
         {},
         AClePrimaire},
        AStructures, ATable);
}

bool TNetProtectionCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures,
                                               TStructureTable& ATable) {
    // No extra columns are passed. The names "IDENT" and "IDENTCOURS" must stay those that
    // RemplirLigneSQL fills.
    DeclarerProtectionSQL(AStructures, ATable, u"ORV_PROTECTIONCOURS"_qs, u"IDENTCOURS"_qs,
                          u"PK_ORV_PROTECTIONCOURS"_qs, u"PROTECTIONCOURS"_qs, u"TXiCours"_qs);
    return true;
}

void TNetProtectionCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    const auto& n = *static_cast<const TypeNetProtectionCours*>(ANet);
    RemplirColonneSQLNet(AChamps, u"IDENT"_qs, n.Ident);
    RemplirColonneSQLNet(AChamps, u"IDENTCOURS"_qs, n.IdentCours);
    // Adds the three columns for the user or group, by the names that DeclarerProtectionSQL
    // declares.
    RemplirAdministreSQL(AChamps, n.NetAdministre);
}

void DeclarerFormesNetRelationsCours() {
    // This form does not depend on the version, so the callback ignores it. The tag given to the
    // instantiator is the one the form is declared under, as for the other tables below.
    DeclarerFormeNetTableOV(u"RELATIONCOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationCours>(u"RELATIONCOURS"_qs);
    });
    // The forms built on a declaration are verified just before they are declared; the resource
    // relation above is written by hand and has no such step.
    VerifierFormeDeclaree<TNetRelationParenteCours>();
    DeclarerFormeNetTableOV(u"RELATIONPARENTECOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationParenteCours>(u"RELATIONPARENTECOURS"_qs);
    });
    VerifierFormeDeclaree<TNetRelationMatieres>();
    DeclarerFormeNetTableOV(u"RELATIONMATIERE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationMatieres>(u"RELATIONMATIERE"_qs);
    });
    VerifierFormeDeclaree<TNetRelationFamille>();
    DeclarerFormeNetTableOV(u"RELATIONFAMILLE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetRelationFamille>(u"RELATIONFAMILLE"_qs);
    });
    VerifierFormeDeclaree<TNetRegroupementCours>();
    DeclarerFormeNetTableOV(u"REGROUPEMENTCOURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"REGROUPEMENTCOURS"_qs;
        // Below 8.0.0 the name is a short string and needs its own record; from 8.0.0 on the
        // current form reads it.
        return ChoisirFormeNetTableOV(
            AVersion, InstanciateurNetXiOV<TNetRegroupementCours>(tag),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetRegroupementCoursAvant8_0_0>(tag)}});
    });
    VerifierFormeDeclaree<TNetMemoCours>();
    DeclarerFormeNetTableOV(u"MEMOCOURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"MEMOCOURS"_qs;
        // Same limit as for the groupings: a 7.5.0 base reads its memos through the short-string
        // form, an 8.0.0 base through the current one.
        return ChoisirFormeNetTableOV(AVersion, InstanciateurNetXiOV<TNetMemoCours>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetMemoCoursAvant8_0_0>(tag)}});
    });
    VerifierFormeDeclaree<TNetDisponibiliteCours>();
    // One form for the different versions: any change of time grid is a matter of the base's
    // options, not of another record.
    DeclarerFormeNetTableOV(u"DISPONIBILITECOURS"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetDisponibiliteCours>(u"DISPONIBILITECOURS"_qs);
    });
    VerifierFormeDeclaree<TNetProtectionCours>();
    DeclarerFormeNetTableOV(u"PROTECTIONCOURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"PROTECTIONCOURS"_qs;
        // The older form differs by the user or group, stored there in an ANSI record that
        // LireAdministreAnsiNet converts.
        return ChoisirFormeNetTableOV(
            AVersion, InstanciateurNetXiOV<TNetProtectionCours>(tag),
            {{{8, 0, 0}, InstanciateurNetXiOV<TNetProtectionCoursAvant8_0_0>(tag)}});
    });
}

}  // namespace orv
