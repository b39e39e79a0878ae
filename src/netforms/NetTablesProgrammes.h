// Net forms of the teaching programmes, their items, their links to resources and
// subjects, the documents teachers attach and their links to items; and of the
// establishments, their kinds and the print formats, with the main establishment and the
// three standard kinds a base starts with.
#pragma once

#include <QString>
#include <array>
#include <span>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/types/ChaineCourte.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Programmes.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"

namespace orv {

class TXiFichierExterne;
class TXiMatiere;
class TXiRessource;

// --- net records of the plain tables (packed) ---

struct TypeNetProgramme {
    // Ident names the row itself and is copied as it stands; fields that go through Reference name
    // rows of other tables and stand against a table number on the model side.
    uint32_t Ident = 0;
    QString Nom;
    uint32_t IdentRessource = 0;
    bool EstDeploye = false;
};
// Gives the fields in the order of the struct above. The records are packed, so that order and the
// field sizes are the layout: a field added, moved or resized changes what can be read back.
ORV_RECORD_NET(TypeNetProgramme, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(EstDeploye));
// The flag is no longer kept: read passed over, written False.
template <>
struct TCorrespondance<TypeProgramme, TypeNetProgramme> {
    using A = TypeProgramme;
    using N = TypeNetProgramme;
    // Pairs each model field with its net field once, for reading and for writing. NoRessource is
    // a number in a table while IdentRessource is an ident, hence Reference instead of Copie;
    // cRequise marks that a programme must have its resource, where cPeutEtreZero further down
    // lets a link be absent.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom),
              Reference<&A::NoRessource>(&N::IdentRessource, cRequise), Constante(&N::EstDeploye, false));
    // Describes the SQL table from the current layout. The older programme layouts below declare
    // no such method, since a base is written in the current form.
    static TDescriptionSQLDeclaree SQL();
};

// An item belongs to one programme and carries its own number of sessions and order. Both texts
// are QString here, so their length is not bounded by the layout as it is in the record below
// 8.0.0.
struct TypeNetProgrammeContenu {
    uint32_t Ident = 0;
    uint32_t IdentProgramme = 0;
    QString Nom;
    QString Description;
    int32_t NbSeance = 0;
    int32_t NoOrdre = 0;
};
ORV_RECORD_NET(TypeNetProgrammeContenu, ORV_CHAMP(Ident), ORV_CHAMP(IdentProgramme), ORV_CHAMP(Nom),
               ORV_CHAMP(Description), ORV_CHAMP(NbSeance), ORV_CHAMP(NoOrdre));
template <>
struct TCorrespondance<TypeProgrammeContenu, TypeNetProgrammeContenu> {
    using A = TypeProgrammeContenu;
    using N = TypeNetProgrammeContenu;
    // NoProgramme is required: an item cannot be read without the programme that owns it, so
    // programmes have to be loaded before their items.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NoProgramme>(&N::IdentProgramme, cRequise),
              Copie(&A::Nom, &N::Nom), Copie(&A::Description, &N::Description),
              Copie(&A::NbSeance, &N::NbSeance), Copie(&A::NoOrdre, &N::NoOrdre));
    static TDescriptionSQLDeclaree SQL();
};

// The same item with bounded ANSI strings and an explicit gap. Counting a length byte before each
// text, 4 + 4 + 21 + 81 makes 110 bytes, and the two bytes of Alignement bring NbSeance to offset
// 112, a multiple of four.
struct TypeNetProgrammeContenuAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentProgramme = 0;
    TypeChaineCourte20Ansi Nom;
    TypeChaineCourte80Ansi Description;
    // Must stay in the record although it carries no data: the records are packed, so without
    // these two bytes NbSeance and NoOrdre would be read two bytes too early.
    std::array<uint8_t, 2> Alignement{};
    int32_t NbSeance = 0;
    int32_t NoOrdre = 0;
};
ORV_RECORD_NET(TypeNetProgrammeContenuAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentProgramme), ORV_CHAMP(Nom),
               ORV_CHAMP(Description), ORV_CHAMP(Alignement), ORV_CHAMP(NbSeance), ORV_CHAMP(NoOrdre));
// The name and description as they stood; the gap is passed over.
template <>
struct TCorrespondance<TypeProgrammeContenu, TypeNetProgrammeContenuAvant8_0_0> {
    using A = TypeProgrammeContenu;
    using N = TypeNetProgrammeContenuAvant8_0_0;
    // Fills the same model fields as the current layout, so the rest of the program does not see
    // which one was read. Ignore accounts for the gap, which has no counterpart in the model.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NoProgramme>(&N::IdentProgramme, cRequise),
              Copie(&A::Nom, &N::Nom), Copie(&A::Description, &N::Description), Ignore(&N::Alignement),
              Copie(&A::NbSeance, &N::NbSeance), Copie(&A::NoOrdre, &N::NoOrdre));
};

// Links a programme to a resource, with a subject that may be zero. IdentRPR is carried beside the
// three references as a plain value.
struct TypeNetRelationProgrammeRessource {
    uint32_t Ident = 0;
    uint32_t IdentProgramme = 0;
    uint32_t IdentMatiere = 0;
    uint32_t IdentRessource = 0;
    uint32_t IdentRPR = 0;
};
ORV_RECORD_NET(TypeNetRelationProgrammeRessource, ORV_CHAMP(Ident), ORV_CHAMP(IdentProgramme),
               ORV_CHAMP(IdentMatiere), ORV_CHAMP(IdentRessource), ORV_CHAMP(IdentRPR));
// The subject may be none.
template <>
struct TCorrespondance<TypeRelationProgrammeRessource, TypeNetRelationProgrammeRessource> {
    using A = TypeRelationProgrammeRessource;
    using N = TypeNetRelationProgrammeRessource;
    // IdentRPR goes through Copie, not Reference, so its value is kept as read and no row is
    // looked up for it. Of the three references only the subject accepts zero.
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident), Reference<&A::NumeroProgramme>(&N::IdentProgramme, cRequise),
        Reference<&A::NumeroMatiere>(&N::IdentMatiere, cPeutEtreZero),
        Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise), Copie(&A::IdentRPR, &N::IdentRPR));
    static TDescriptionSQLDeclaree SQL();
};

// Holds three idents where the current layout holds five fields: neither IdentMatiere nor IdentRPR
// is there.
struct TypeNetRelationProgrammeRessourceAvant8_0_4 {
    uint32_t Ident = 0;
    uint32_t IdentProgramme = 0;
    uint32_t IdentRessource = 0;
};
ORV_RECORD_NET(TypeNetRelationProgrammeRessourceAvant8_0_4, ORV_CHAMP(Ident), ORV_CHAMP(IdentProgramme),
               ORV_CHAMP(IdentRessource));
// No subject yet: the form takes the programme's.
template <>
struct TCorrespondance<TypeRelationProgrammeRessource, TypeNetRelationProgrammeRessourceAvant8_0_4> {
    using A = TypeRelationProgrammeRessource;
    using N = TypeNetRelationProgrammeRessourceAvant8_0_4;
    // Both references are required as in the current layout. NumeroMatiere and IdentRPR do not
    // appear in this list, so the declared copy leaves them alone.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroProgramme>(&N::IdentProgramme, cRequise),
              Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise));
};

// The file itself is not in this record: the document points to it by IdentFichierExterne and
// keeps only the path it had on the client.
struct TypeNetDocumentJoint {
    uint32_t Ident = 0;
    uint32_t IdentProfesseur = 0;
    uint32_t IdentFichierExterne = 0;
    QString PathOriginalSurClient;
};
ORV_RECORD_NET(TypeNetDocumentJoint, ORV_CHAMP(Ident), ORV_CHAMP(IdentProfesseur),
               ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(PathOriginalSurClient));
// A teacher's document stores a file.
template <>
struct TCorrespondance<TypeDocumentJoint, TypeNetDocumentJoint> {
    using A = TypeDocumentJoint;
    using N = TypeNetDocumentJoint;
    // The teacher is held as a resource in the model, so IdentProfesseur is matched with
    // NumeroRessource. Owner and file are both required, which means resources and external files
    // come before documents.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroRessource>(&N::IdentProfesseur, cRequise),
              Reference<&A::NumeroFichierExterne>(&N::IdentFichierExterne, cRequise),
              Copie(&A::PathOriginalSurClient, &N::PathOriginalSurClient));
    static TDescriptionSQLDeclaree SQL();
};

// Differs from the current layout only in the path, here an ANSI short string of at most 255
// characters.
struct TypeNetDocumentJointAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentProfesseur = 0;
    uint32_t IdentFichierExterne = 0;
    TypeChaineCourteAnsi<255> PathOriginalSurClient;
};
ORV_RECORD_NET(TypeNetDocumentJointAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentProfesseur),
               ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(PathOriginalSurClient));
template <>
struct TCorrespondance<TypeDocumentJoint, TypeNetDocumentJointAvant8_0_0> {
    using A = TypeDocumentJoint;
    using N = TypeNetDocumentJointAvant8_0_0;
    // Same pairs as the current layout; Copie takes care of the change of string type for the
    // path.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroRessource>(&N::IdentProfesseur, cRequise),
              Reference<&A::NumeroFichierExterne>(&N::IdentFichierExterne, cRequise),
              Copie(&A::PathOriginalSurClient, &N::PathOriginalSurClient));
};

// One row joins one item to one document, so a document used by three items takes three rows.
struct TypeNetRelationDocumentJoint {
    uint32_t Ident = 0;
    uint32_t IdentProgrammeContenu = 0;
    uint32_t IdentDocumentJoint = 0;
};
ORV_RECORD_NET(TypeNetRelationDocumentJoint, ORV_CHAMP(Ident), ORV_CHAMP(IdentProgrammeContenu),
               ORV_CHAMP(IdentDocumentJoint));
template <>
struct TCorrespondance<TypeRelationDocumentJoint, TypeNetRelationDocumentJoint> {
    using A = TypeRelationDocumentJoint;
    using N = TypeNetRelationDocumentJoint;
    // Both ends are required: a link has no meaning without its item or its document, and both
    // must be loaded first.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident),
              Reference<&A::NumeroProgrammeContenu>(&N::IdentProgrammeContenu, cRequise),
              Reference<&A::NumeroDocumentJoint>(&N::IdentDocumentJoint, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

// Serves as a layout of its own below 9.0.0 and as the base of the current one, so a change here
// alters both. Its thirteen fields are those ChampsEtablissement pairs.
struct TypeNetEtablissementAvant9_0_0 {
    uint32_t Ident = 0;
    QString Nom;
    uint32_t RangEtablissement = 0;
    QString Adresse;
    uint32_t IdentGenreEtablissement = 0;
    QString NumeroRNE;
    QString CP;
    QString Ville;
    QString TelSecretariat;
    QString Fax;
    bool Sensible = false;
    // Four bytes here but a single byte in the layout below 8.0.0; the same model field receives
    // both.
    uint32_t OrigineConstruction = 0;
    QString CheminExportationSemravel;
};
ORV_RECORD_NET(TypeNetEtablissementAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(RangEtablissement),
               ORV_CHAMP(Adresse), ORV_CHAMP(IdentGenreEtablissement), ORV_CHAMP(NumeroRNE), ORV_CHAMP(CP),
               ORV_CHAMP(Ville), ORV_CHAMP(TelSecretariat), ORV_CHAMP(Fax), ORV_CHAMP(Sensible),
               ORV_CHAMP(OrigineConstruction), ORV_CHAMP(CheminExportationSemravel));
// The fields every layout of an establishment holds, of net record N.
template <class N>
constexpr auto ChampsEtablissement() {
    using A = TypeEtablissement;
    // Relies on member names only, so N must have all of them while their types may differ, such
    // as QString or short string for Nom. For TypeNetEtablissement the names are inherited and
    // &N::Ident is a pointer to a member of the base record, which still applies to the derived
    // one. The kind of establishment may be zero.
    return Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom),
                 Copie(&A::RangEtablissement, &N::RangEtablissement), Copie(&A::Adresse, &N::Adresse),
                 Reference<&A::NumeroGenreEtablissement>(&N::IdentGenreEtablissement, cPeutEtreZero),
                 Copie(&A::NumeroRNE, &N::NumeroRNE), Copie(&A::CP, &N::CP), Copie(&A::Ville, &N::Ville),
                 Copie(&A::TelSecretariat, &N::TelSecretariat), Copie(&A::Fax, &N::Fax),
                 Copie(&A::Sensible, &N::Sensible), Copie(&A::OrigineConstruction, &N::OrigineConstruction),
                 Copie(&A::CheminExportationSemravel, &N::CheminExportationSemravel));
}
// No accommodation number yet: it reads empty.
template <>
struct TCorrespondance<TypeEtablissement, TypeNetEtablissementAvant9_0_0> {
    static constexpr auto Champs = ChampsEtablissement<TypeNetEtablissementAvant9_0_0>();
};

// The 8.x and 9.x layout, then the accommodation number.
struct TypeNetEtablissement : TypeNetEtablissementAvant9_0_0 {
    QString NumeroHebergement;
};
// Names the added field alone, after those of the base record; the new field therefore stands
// last, as it must for the shared part to keep its layout.
ORV_RECORD_NET_SUITE(TypeNetEtablissement, TypeNetEtablissementAvant9_0_0, ORV_CHAMP(NumeroHebergement));
template <>
struct TCorrespondance<TypeEtablissement, TypeNetEtablissement> {
    using A = TypeEtablissement;
    using N = TypeNetEtablissement;
    // Adds one pair to the shared list. A field common to the three layouts belongs in
    // ChampsEtablissement, one that only this layout holds belongs here.
    static constexpr auto Champs =
        Joindre(ChampsEtablissement<N>(), Liste(Copie(&A::NumeroHebergement, &N::NumeroHebergement)));
};

// Repeats the field names of the later layouts so that ChampsEtablissement can be instantiated on
// it, but with bounded ANSI strings and a one-byte OrigineConstruction. It cannot derive from the
// later record, since the sizes differ.
struct TypeNetEtablissementAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourteAnsi<255> Nom;
    uint32_t RangEtablissement = 0;
    TypeChaineCourteAnsi<255> Adresse;
    uint32_t IdentGenreEtablissement = 0;
    TypeChaineCourte8Ansi NumeroRNE;
    TypeChaineCourte5Ansi CP;
    TypeChaineCourte30Ansi Ville;
    TypeChaineCourte20Ansi TelSecretariat;
    TypeChaineCourte20Ansi Fax;
    bool Sensible = false;
    uint8_t OrigineConstruction = 0;
    TypeChaineCourteAnsi<255> CheminExportationSemravel;
};
ORV_RECORD_NET(TypeNetEtablissementAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(RangEtablissement),
               ORV_CHAMP(Adresse), ORV_CHAMP(IdentGenreEtablissement), ORV_CHAMP(NumeroRNE), ORV_CHAMP(CP),
               ORV_CHAMP(Ville), ORV_CHAMP(TelSecretariat), ORV_CHAMP(Fax), ORV_CHAMP(Sensible),
               ORV_CHAMP(OrigineConstruction), ORV_CHAMP(CheminExportationSemravel));
// No accommodation number yet: it reads empty.
template <>
struct TCorrespondance<TypeEtablissement, TypeNetEtablissementAvant8_0_0> {
    static constexpr auto Champs = ChampsEtablissement<TypeNetEtablissementAvant8_0_0>();
};

// The label is bounded even in this current layout. The longest of the standard labels, "Centre de
// formation", has 19 characters and so fits in 25.
struct TypeNetGenreEtablissement {
    uint32_t Ident = 0;
    TypeChaineCourte25 Libelle;
};
ORV_RECORD_NET(TypeNetGenreEtablissement, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));
template <>
struct TCorrespondance<TypeGenreEtablissement, TypeNetGenreEtablissement> {
    using A = TypeGenreEtablissement;
    using N = TypeNetGenreEtablissement;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle));
    static TDescriptionSQLDeclaree SQL();
};

// Names a print format and the external file that holds it, with the date it was changed.
struct TypeNetFormatImpression {
    uint32_t Ident = 0;
    QString NomDuFormat;
    uint32_t GenreFormat = 0;
    uint32_t IdentFichierExterne = 0;
    TDateTime DateModification = 0;
};
ORV_RECORD_NET(TypeNetFormatImpression, ORV_CHAMP(Ident), ORV_CHAMP(NomDuFormat), ORV_CHAMP(GenreFormat),
               ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(DateModification));
// The format is stored in a file.
template <>
struct TCorrespondance<TypeFormatImpression, TypeNetFormatImpression> {
    using A = TypeFormatImpression;
    using N = TypeNetFormatImpression;
    // The file is required, so external files must be loaded before the formats. GenreFormat
    // passes as a plain number, without a table lookup.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::NomDuFormat, &N::NomDuFormat),
              Copie(&A::GenreFormat, &N::GenreFormat),
              Reference<&A::NumeroFichierExterne>(&N::IdentFichierExterne, cRequise),
              Copie(&A::DateModification, &N::DateModification));
    static TDescriptionSQLDeclaree SQL();
};

// The labels of the standard kinds are resource strings, and GenresEtablissementInitiaux gives
// pointers to such strings in a span that owns nothing. The order of creation comes from that
// function, not from the order of these declarations.
ORV_RESOURCESTRING(NetTableOV_GenreEtablissement_RS_GenreEtablissementCentreFormation,
                   u"Centre de formation");
ORV_RESOURCESTRING(NetTableOV_GenreEtablissement_RS_GenreEtablissementUniversite, u"Université");
ORV_RESOURCESTRING(NetTableOV_GenreEtablissement_RS_GenreEtablissementLycee, u"Lycée");

// The standard kinds of establishment, in the order they are made.
std::span<const TResourceString* const> GenresEtablissementInitiaux();

// Declares the net forms of the five programme tables on the net base.
void DeclarerFormesNetProgrammes();
// Declares the net forms of the three establishment tables on the net base.
void DeclarerFormesNetEtablissements();

}  // namespace orv
