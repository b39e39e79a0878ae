// Net forms of the internship tables: companies, their activities and the functions held
// there, internship supervisors, internships, their date ranges and their documents. All
// seven came with 10.0.0, have no older form and are declared field by field.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "model/planning/Stage.h"
#include "netforms/NetAdresse.h"

namespace orv {

class TXiCivilite;
class TXiEleve;

// Carries one activity as an ident and a name. The 30-character limit on the name is not held here
// but in the SQL column.
struct TypeNetActiviteEntreprise {
    uint32_t Ident = 0;
    QString Nom;
};
ORV_RECORD_NET(TypeNetActiviteEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom));
template <>
struct TCorrespondance<TypeActiviteEntreprise, TypeNetActiviteEntreprise> {
    using A = TypeActiviteEntreprise;
    using N = TypeNetActiviteEntreprise;
    // Neither field refers to another table, so both are plain copies and no lookup can fail.
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom));
    static TDescriptionSQLDeclaree SQL();
};

// Same fields as the activity record but a type of its own, so that each table keeps its own
// correspondence and SQL description.
struct TypeNetFonctionDansEntreprise {
    uint32_t Ident = 0;
    QString Nom;
};
ORV_RECORD_NET(TypeNetFonctionDansEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom));
template <>
struct TCorrespondance<TypeFonctionDansEntreprise, TypeNetFonctionDansEntreprise> {
    using A = TypeFonctionDansEntreprise;
    using N = TypeNetFonctionDansEntreprise;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom));
    static TDescriptionSQLDeclaree SQL();
};

// Has no Ident because it is never a row by itself: it is nested in TypeNetEntreprise and its
// fields become columns of the company table.
struct TypeNetResponsableEntreprise {
    uint32_t NumeroCivilite = 0;  // an ident
    QString Nom;
    QString Prenoms;
    uint32_t NumeroFonction = 0;  // an ident
    QString Email;
    QString TelephoneFixe;
    TypeNetTelephonePortable TelephonePortable;
    QString Fax;
};
// The list follows the declaration order of the members. A member added to the struct has to be
// added here at the same place.
ORV_RECORD_NET(TypeNetResponsableEntreprise, ORV_CHAMP(NumeroCivilite), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms),
               ORV_CHAMP(NumeroFonction), ORV_CHAMP(Email), ORV_CHAMP(TelephoneFixe),
               ORV_CHAMP(TelephonePortable), ORV_CHAMP(Fax));
// Used through Imbrique by the company's correspondence. It declares no SQL(), since the company's
// description covers these fields.
template <>
struct TCorrespondance<TypeResponsableEntreprise, TypeNetResponsableEntreprise> {
    using A = TypeResponsableEntreprise;
    using N = TypeNetResponsableEntreprise;
    // The article holds the number of the row referred to and the record its ident; Reference goes
    // from one to the other, where Copie would carry a meaningless value. With cPeutEtreZero, a
    // person without a title or function is accepted.
    static constexpr auto Champs = Liste(
        Reference<&A::NumeroCivilite>(&N::NumeroCivilite, cPeutEtreZero), Copie(&A::Nom, &N::Nom),
        Copie(&A::Prenoms, &N::Prenoms), Reference<&A::NumeroFonction>(&N::NumeroFonction, cPeutEtreZero),
        Copie(&A::Email, &N::Email), Copie(&A::TelephoneFixe, &N::TelephoneFixe),
        Imbrique(&A::TelephonePortable, &N::TelephonePortable), Copie(&A::Fax, &N::Fax));
};

// Holds a company with its address, phone and responsible person inline. Only the activity, the
// title and function of that person, and the idents within the address point to other rows.
struct TypeNetEntreprise {
    uint32_t Ident = 0;
    QString Nom;
    TypeNetAdresse Adresse;
    QString TelephoneFixe;
    QString Fax;
    TypeNetTelephonePortable TelephonePortable;
    // Zero means that no activity is given.
    uint32_t NumeroActiviteEntreprise = 0;  // an ident
    QString APE;
    TypeNetResponsableEntreprise Responsable;
};
// Fax comes before TelephonePortable here, unlike in the SQL columns. The two orders are separate,
// so do not align one with the other.
ORV_RECORD_NET(TypeNetEntreprise, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Adresse),
               ORV_CHAMP(TelephoneFixe), ORV_CHAMP(Fax), ORV_CHAMP(TelephonePortable),
               ORV_CHAMP(NumeroActiviteEntreprise), ORV_CHAMP(APE), ORV_CHAMP(Responsable));
// Every reference may be 0; one that is not found is an error and reads 0.
template <>
struct TCorrespondance<TypeEntreprise, TypeNetEntreprise> {
    using A = TypeEntreprise;
    using N = TypeNetEntreprise;
    // Imbrique hands the address, the mobile phone and the responsible person to their own
    // correspondences. A field added to one of those nested records is therefore handled there and
    // not in this list.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom), Imbrique(&A::Adresse, &N::Adresse),
              Copie(&A::TelephoneFixe, &N::TelephoneFixe), Copie(&A::Fax, &N::Fax),
              Imbrique(&A::TelephonePortable, &N::TelephonePortable),
              Reference<&A::NumeroActiviteEntreprise>(&N::NumeroActiviteEntreprise, cPeutEtreZero),
              Copie(&A::APE, &N::APE), Imbrique(&A::Responsable, &N::Responsable));
    static TDescriptionSQLDeclaree SQL();
};

// Three fields are named Numero but hold idents, like those of the company; the numbers are on the
// article's side.
struct TypeNetMaitreDeStage {
    uint32_t Ident = 0;
    uint32_t NumeroCivilite = 0;  // an ident
    QString Nom;
    QString Prenoms;
    QString Email;
    QString TelephoneFixe;
    TypeNetTelephonePortable TelephonePortable;
    QString Fax;
    uint32_t NumeroEntreprise = 0;  // an ident
    uint32_t NumeroFonction = 0;    // an ident
};
ORV_RECORD_NET(TypeNetMaitreDeStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroCivilite), ORV_CHAMP(Nom),
               ORV_CHAMP(Prenoms), ORV_CHAMP(Email), ORV_CHAMP(TelephoneFixe), ORV_CHAMP(TelephonePortable),
               ORV_CHAMP(Fax), ORV_CHAMP(NumeroEntreprise), ORV_CHAMP(NumeroFonction));
template <>
struct TCorrespondance<TypeMaitreDeStage, TypeNetMaitreDeStage> {
    using A = TypeMaitreDeStage;
    using N = TypeNetMaitreDeStage;
    // Title, company and function may each be zero, so a supervisor without a company is still
    // carried.
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident), Reference<&A::NumeroCivilite>(&N::NumeroCivilite, cPeutEtreZero),
        Copie(&A::Nom, &N::Nom), Copie(&A::Prenoms, &N::Prenoms), Copie(&A::Email, &N::Email),
        Copie(&A::TelephoneFixe, &N::TelephoneFixe), Imbrique(&A::TelephonePortable, &N::TelephonePortable),
        Copie(&A::Fax, &N::Fax), Reference<&A::NumeroEntreprise>(&N::NumeroEntreprise, cPeutEtreZero),
        Reference<&A::NumeroFonction>(&N::NumeroFonction, cPeutEtreZero));
    static TDescriptionSQLDeclaree SQL();
};

// Links a student, a company and a supervisor by ident, with the subject as the only text. The
// dates are not here: they are rows of their own that point back to the internship.
struct TypeNetStage {
    uint32_t Ident = 0;
    uint32_t NumeroEtudiant = 0;       // an ident
    uint32_t NumeroEntreprise = 0;     // an ident
    uint32_t NumeroMaitreDeStage = 0;  // an ident
    QString Sujet;
};
ORV_RECORD_NET(TypeNetStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroEtudiant), ORV_CHAMP(NumeroEntreprise),
               ORV_CHAMP(NumeroMaitreDeStage), ORV_CHAMP(Sujet));
template <>
struct TCorrespondance<TypeStage, TypeNetStage> {
    using A = TypeStage;
    using N = TypeNetStage;
    // All three references accept zero, so an internship can exist before its company or
    // supervisor is known.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroEtudiant>(&N::NumeroEtudiant, cPeutEtreZero),
              Reference<&A::NumeroEntreprise>(&N::NumeroEntreprise, cPeutEtreZero),
              Reference<&A::NumeroMaitreDeStage>(&N::NumeroMaitreDeStage, cPeutEtreZero),
              Copie(&A::Sujet, &N::Sujet));
    static TDescriptionSQLDeclaree SQL();
};

// One date range of an internship. Several rows with the same NumeroStage describe an internship
// done in several parts.
struct TypeNetDatesDeStage {
    uint32_t Ident = 0;
    uint32_t NumeroStage = 0;  // an ident
    TDateTime DateDebut = 0;
    TDateTime DateFin = 0;
};
ORV_RECORD_NET(TypeNetDatesDeStage, ORV_CHAMP(Ident), ORV_CHAMP(NumeroStage), ORV_CHAMP(DateDebut),
               ORV_CHAMP(DateFin));
template <>
struct TCorrespondance<TypeDatesDeStage, TypeNetDatesDeStage> {
    using A = TypeDatesDeStage;
    using N = TypeNetDatesDeStage;
    // The internship may be zero here, whereas a document requires it: ident 0 passes for a date
    // range and is reported for a document.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroStage>(&N::NumeroStage, cPeutEtreZero),
              Copie(&A::DateDebut, &N::DateDebut), Copie(&A::DateFin, &N::DateFin));
    static TDescriptionSQLDeclaree SQL();
};

// Uses Ident in its field names where the other internship records use Numero; the value is of the
// same kind.
struct TypeNetDocumentDeStage {
    uint32_t Ident = 0;
    uint32_t IdentStage = 0;
    uint32_t IdentFichierExterne = 0;
    // Plain text that is only copied: the stored file is found through IdentFichierExterne, not
    // through this path.
    QString PathOriginalSurClient;
};
ORV_RECORD_NET(TypeNetDocumentDeStage, ORV_CHAMP(Ident), ORV_CHAMP(IdentStage),
               ORV_CHAMP(IdentFichierExterne), ORV_CHAMP(PathOriginalSurClient));
// A document belongs to an internship and stores a file: a zero reference to either is
// reported like a missing one.
template <>
struct TCorrespondance<TypeDocumentDeStage, TypeNetDocumentDeStage> {
    using A = TypeDocumentDeStage;
    using N = TypeNetDocumentDeStage;
    // The pairs cross names: NumeroStage on the article matches IdentStage on the record, and
    // likewise for the file. Moving either reference to cPeutEtreZero also concerns the true
    // argument of its SQL column.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroStage>(&N::IdentStage, cRequise),
              Reference<&A::NumeroFichierExterne>(&N::IdentFichierExterne, cRequise),
              Copie(&A::PathOriginalSurClient, &N::PathOriginalSurClient));
    static TDescriptionSQLDeclaree SQL();
};

// Declares the net forms of the seven internship tables on the net base.
void DeclarerFormesNetStages();

}  // namespace orv
