// Net forms of the students, their guardians, the student-guardian links, the kinds of
// family link and the students' photos, with the address sub-record that students and
// guardians share.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "model/planning/Eleve.h"
#include "model/planning/Photo.h"
#include "model/planning/Responsable.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetAdresse.h"
#include "netforms/NetXiOV.h"

namespace orv {

class TXiCivilite;
class TXiCopieUtilisateur;
class TXiEleve;
class TXiFichierExterne;
class TXiLienParente;
class TXiModaliteAdmission;
class TXiProfession;
class TXiResponsable;
class TXiSituation;

// --- address conversions ---

// The address of a student or a guardian, ADRESSE net field of N: its place, country and
// province (where the form has one) read 0 when missing, with no error.
template <class A, class N>
constexpr auto ChampsAdresseEleves() {
    using TA = TypeAdresse;
    using NA = std::remove_cvref_t<decltype(std::declval<N&>().Adresse)>;
    // The names differ between the two sides: the article's Ville is a reference to a place and is
    // filled from IdentLieu. NA is deduced from N's own Adresse, so one list serves the address
    // with a province and the one without.
    const auto champs = Liste(
        Copie(Chemin(&A::Adresse, &TA::Adresse1), Chemin(&N::Adresse, &NA::Adresse1)),
        Copie(Chemin(&A::Adresse, &TA::Adresse2), Chemin(&N::Adresse, &NA::Adresse2)),
        Copie(Chemin(&A::Adresse, &TA::Adresse3), Chemin(&N::Adresse, &NA::Adresse3)),
        Copie(Chemin(&A::Adresse, &TA::Adresse4), Chemin(&N::Adresse, &NA::Adresse4)),
        Copie(Chemin(&A::Adresse, &TA::CodePostal), Chemin(&N::Adresse, &NA::CodePostal)),
        Reference<&A::Adresse, &TA::Ville>(Chemin(&N::Adresse, &NA::IdentLieu), cSansErreur, cPeutEtreZero),
        Reference<&A::Adresse, &TA::NumeroPays>(Chemin(&N::Adresse, &NA::IdentPays), cSansErreur,
                                                cPeutEtreZero));
    // Tests the address type for a province at compile time. The two branches return lists of
    // different types, which a plain if could not do. Without the field no entry is made, so
    // reading leaves the article's NumeroProvince as it was.
    if constexpr (requires { &NA::IdentProvince; })
        return Joindre(champs, Liste(Reference<&A::Adresse, &TA::NumeroProvince>(
                                   Chemin(&N::Adresse, &NA::IdentProvince), cSansErreur, cPeutEtreZero)));
    else
        return champs;
}
// The SQL columns of that address, as students' and guardians' tables show it.
template <class N>
std::vector<forme::TColonneDeclaree> ColonnesAdresseEleves() {
    using NA = TypeNetAdresse;
    // NA is fixed to the current TypeNetAdresse, so this suits only records that hold that
    // address. The foreign keys of both tables name IDENTLIEU, IDENTPAYS and IDENTPROVINCE as
    // written here, and the guardians' index names ADRESSE1.
    return {Colonne<N>(u"ADRESSE1", Chemin(&N::Adresse, &NA::Adresse1), 60),
            Colonne<N>(u"ADRESSE2", Chemin(&N::Adresse, &NA::Adresse2), 60),
            Colonne<N>(u"ADRESSE3", Chemin(&N::Adresse, &NA::Adresse3), 60),
            Colonne<N>(u"ADRESSE4", Chemin(&N::Adresse, &NA::Adresse4), 60),
            Colonne<N>(u"CODEPOSTAL", Chemin(&N::Adresse, &NA::CodePostal), 5),
            Colonne<N>(u"IDENTLIEU", Chemin(&N::Adresse, &NA::IdentLieu)),
            Colonne<N>(u"IDENTPAYS", Chemin(&N::Adresse, &NA::IdentPays)),
            Colonne<N>(u"IDENTPROVINCE", Chemin(&N::Adresse, &NA::IdentProvince))};
}

// Declared only by name: Lire takes a pointer, so the definition is not needed here.
struct IFormatter;

// Address conversions. Errors are appended to AErreur: what the caller gathered before
// stays.
class TAdresseNetHelper {
public:
    // Place, country and province with default 0.
    static void NetAdresseToAdresse(TBaseXiOV& ABase, TXiClientServeur_* ATable, Ref<IResultat>& AErreur,
                                    TypeAdresse& AAdresse, const TypeNetAdresse& ANet);
    // The same through the places, countries and provinces a table read refers to.
    static void NetAdresseToAdresse(TTableReferencee& ALieux, TTableReferencee& APays,
                                    TTableReferencee& AProvinces, TXiClientServeur_* ATable,
                                    Ref<IResultat>& AErreur, TypeAdresse& AAdresse,
                                    const TypeNetAdresse& ANet);
};

// For the address of the forms below 8.0.5, whose only references are a place and a country.
class TAdresseNetHelperAvant_8_0_5 {
public:
    // As the current form; the province is 0.
    static void NetAdresseToAdresse(TBaseXiOV& ABase, TXiClientServeur_* ATable, Ref<IResultat>& AErreur,
                                    TypeAdresse& AAdresse, const TypeNetAdresseAvant_8_0_5& ANet);
    // The five texts and the two idents in order; False at the first read that fails.
    static bool Lire(IFormatter* AFormatter, TypeNetAdresseAvant_8_0_5& ANet);
};

// --- students ---

struct TypeNetTelephoneEleve {
    // Column TELEPHONEFIXE gives it 20 characters, as it does for each of the mobile's two parts.
    QString Fixe;
    TypeNetTelephonePortable Portable;
};
ORV_RECORD_NET(TypeNetTelephoneEleve, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));
// The mobile's prefix is read without its leading "+".
template <>
struct TCorrespondance<TypeTelephoneEleve, TypeNetTelephoneEleve> {
    using A = TypeTelephoneEleve;
    using N = TypeNetTelephoneEleve;
    // The mobile is a record of its own, so it is nested rather than copied; the prefix is
    // adjusted afterwards by ApresLecture.
    static constexpr auto Champs = Liste(Copie(&A::Fixe, &N::Fixe), Imbrique(&A::Portable, &N::Portable));
    static void ApresLecture(TypeTelephoneEleve& ATelephone) {
        // Works on the article once its fields are filled: "+33" becomes "33", and "33" stays as
        // it is. The std::move selects the overload that edits the text in place, and the result
        // is assigned back to the same field.
        ATelephone.Portable.Indicatif = IndicatifSansPlus(std::move(ATelephone.Portable.Indicatif));
    }
};

struct TypeNetInfoNaissance {
    TDateTime Date = 0;
    // Place of birth; becomes NumeroLieu in the article and column NAISSANCEIDENTLIEU, apart from
    // the IDENTLIEU of the address.
    uint32_t IdentLieu = 0;
    // Fills the article's Nationalite, although its column is called NAISSANCEIDENTPAYS.
    uint32_t IdentPays = 0;
    // True is shown as "Feminin" in the SQL column, false, the default, as "Masculin".
    bool Sexe = false;
};
// This record is shared by the current form and all the older student forms; changing a field here
// changes what each of them expects to read.
ORV_RECORD_NET(TypeNetInfoNaissance, ORV_CHAMP(Date), ORV_CHAMP(IdentLieu), ORV_CHAMP(IdentPays),
               ORV_CHAMP(Sexe));
template <>
struct TCorrespondance<TypeInfoNaissance, TypeNetInfoNaissance> {
    using A = TypeInfoNaissance;
    using N = TypeNetInfoNaissance;
    // Place and country may be 0 and read as 0, without an error, when they are not found: a
    // student with no known birthplace is still read.
    static constexpr auto Champs = Liste(
        Copie(&A::Date, &N::Date), Reference<&A::NumeroLieu>(&N::IdentLieu, cSansErreur, cPeutEtreZero),
        Reference<&A::Nationalite>(&N::IdentPays, cSansErreur, cPeutEtreZero), Copie(&A::Sexe, &N::Sexe));
};

// Used from 8.0.0 on; the forms below have their own version, with Cursus as a short string.
struct TypeNetInfoAnnee {
    bool Redoublant = false;
    QString Cursus;
    uint32_t IdentModaliteAdmission = 0;
};
ORV_RECORD_NET(TypeNetInfoAnnee, ORV_CHAMP(Redoublant), ORV_CHAMP(Cursus), ORV_CHAMP(IdentModaliteAdmission));
template <>
struct TCorrespondance<TypeInfoAnnee, TypeNetInfoAnnee> {
    using A = TypeInfoAnnee;
    using N = TypeNetInfoAnnee;
    // The admission mode is optional in both directions: 0 is accepted, and an ident that is not
    // found reads as 0.
    static constexpr auto Champs =
        Liste(Copie(&A::Redoublant, &N::Redoublant), Copie(&A::Cursus, &N::Cursus),
              Reference<&A::NumeroModaliteAdmission>(&N::IdentModaliteAdmission, cSansErreur, cPeutEtreZero));
};

struct TypeNetEleve {
    uint32_t Ident = 0;
    // Has no counterpart in the older records, for which TNetEleve_Base makes a login from the
    // name.
    QString IdentifiantConnexion;
    QString Identifiant;
    QString IdentifiantCAS;
    // Optional on reading but required on writing, unlike the guardian's civility, which may be 0
    // both ways.
    uint32_t IdentCivilite = 0;
    QString Nom;
    QString NomJF;
    QString Prenom;
    // Being the current address type, it makes ChampsAdresseEleves add the province.
    TypeNetAdresse Adresse;
    TypeNetTelephoneEleve Telephone;
    QString NumeroNational;
    TypeNetInfoNaissance InfoNaissance;
    TypeNetInfoAnnee InfoAnnee;
    QString Email;
    bool EstPublie = false;
    // Copied between record and article like the other texts, yet deliberately left out of the SQL
    // description.
    QString MotDePasse;
    // The owner is a user copy; the oldest forms hold a login in its place.
    uint32_t IdentProprietaire = 0;
    bool AvecReceptionSMS = false;
    bool DestinataireEnvoiInfo = false;
};
// Each field has to be named here as well as in the struct: one left out is unknown to what the
// macro defines.
ORV_RECORD_NET(TypeNetEleve, ORV_CHAMP(Ident), ORV_CHAMP(IdentifiantConnexion), ORV_CHAMP(Identifiant),
               ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(IdentCivilite), ORV_CHAMP(Nom), ORV_CHAMP(NomJF),
               ORV_CHAMP(Prenom), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone), ORV_CHAMP(NumeroNational),
               ORV_CHAMP(InfoNaissance), ORV_CHAMP(InfoAnnee), ORV_CHAMP(Email), ORV_CHAMP(EstPublie),
               ORV_CHAMP(MotDePasse), ORV_CHAMP(IdentProprietaire), ORV_CHAMP(AvecReceptionSMS),
               ORV_CHAMP(DestinataireEnvoiInfo));
// Every reference reads 0 when missing, with no error; the civility is required on write.
// Written in the order the references were always resolved: owner, address, birth, year.
// A university's largest table: read on several threads, texts moved out of the record.
template <>
struct TCorrespondance<TypeEleve, TypeNetEleve> {
    using A = TypeEleve;
    using N = TypeNetEleve;
    // The order of the entries counts, not only their presence. The owner closes the first list,
    // the joined address follows, and birth and year come last, which gives the order of
    // resolution stated above. Regrouping the nested records with the others in the first list
    // would change it.
    static constexpr auto Champs = Joindre(
        Liste(Copie(&A::Ident, &N::Ident),
              Reference<&A::NumeroCivilite>(&N::IdentCivilite, cSansErreur, cRequise),
              Copie(&A::IdentifiantConnexion, &N::IdentifiantConnexion),
              Copie(&A::Identifiant, &N::Identifiant), Copie(&A::IdentifiantCAS, &N::IdentifiantCAS),
              Copie(&A::Nom, &N::Nom), Copie(&A::NomJF, &N::NomJF), Copie(&A::Prenom, &N::Prenom),
              Imbrique(&A::Telephone, &N::Telephone), Copie(&A::NumeroNational, &N::NumeroNational),
              Copie(&A::Email, &N::Email), Copie(&A::EstPublie, &N::EstPublie),
              Copie(&A::MotDePasse, &N::MotDePasse), Copie(&A::AvecReceptionSMS, &N::AvecReceptionSMS),
              Copie(&A::DestinataireEnvoiInfo, &N::DestinataireEnvoiInfo),
              Reference<&A::Proprietaire>(&N::IdentProprietaire, cSansErreur, cPeutEtreZero)),
        ChampsAdresseEleves<A, N>(),
        Liste(Imbrique(&A::InfoNaissance, &N::InfoNaissance), Imbrique(&A::InfoAnnee, &N::InfoAnnee)));
    // Plan is also the choice for guardians, the other large record with texts; the
    // student-guardian link, made of numbers and flags alone, uses Image.
    static constexpr TLectureParallele Parallele = TLectureParallele::Plan;
    static TDescriptionSQLDeclaree SQL();
};

// 8.0.0 to 8.0.4 (A: TypeNetAdresseAvant_8_0_5) and 8.0.5 to 8.x (A: TypeNetAdresse).
template <class A>
struct TypeNetEleveChaines {
    // One layout for two ranges of versions, with only the type of the address as a parameter.
    // There is no login field, and the password is a block of bytes rather than a text.
    uint32_t Ident = 0;
    QString Identifiant;
    QString IdentifiantCAS;
    uint32_t IdentCivilite = 0;
    QString Nom;
    QString NomJF;
    QString Prenom;
    // Its type decides which AdresseNetEleves overload the conversion calls, and so whether a
    // province is resolved.
    A Adresse;
    TypeNetTelephoneEleve Telephone;
    QString NumeroNational;
    TypeNetInfoNaissance InfoNaissance;
    TypeNetInfoAnnee InfoAnnee;
    QString Email;
    bool EstPublie = false;
    // Present because the record contains it; the conversion never looks at it and clears the
    // article's password instead. The size belongs to the stored layout and differs from the 16
    // bytes of the forms below 8.0.0.
    std::array<uint8_t, 28> Password{};
    // TNetEleve_Base takes this field when the record has no LoginProprietaire.
    uint32_t IdentProprietaire = 0;
    bool AvecReceptionSMS = false;
    bool DestinataireEnvoiInfo = false;
};
// Writes the field list once for both records. Any field added to TypeNetEleveChaines has to be
// added here too.
#define ORV_NET_ELEVE_CHAINES(R)                                                                           \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(Identifiant), ORV_CHAMP(IdentifiantCAS),                 \
                   ORV_CHAMP(IdentCivilite), ORV_CHAMP(Nom), ORV_CHAMP(NomJF), ORV_CHAMP(Prenom),          \
                   ORV_CHAMP(Adresse), ORV_CHAMP(Telephone), ORV_CHAMP(NumeroNational),                    \
                   ORV_CHAMP(InfoNaissance), ORV_CHAMP(InfoAnnee), ORV_CHAMP(Email), ORV_CHAMP(EstPublie), \
                   ORV_CHAMP(Password), ORV_CHAMP(IdentProprietaire), ORV_CHAMP(AvecReceptionSMS),         \
                   ORV_CHAMP(DestinataireEnvoiInfo))
// A named struct for each case gives the macro a plain type name and keeps the two forms distinct
// types.
struct TypeNetEleveAvant_8_0_5 : TypeNetEleveChaines<TypeNetAdresseAvant_8_0_5> {};
ORV_NET_ELEVE_CHAINES(TypeNetEleveAvant_8_0_5);
struct TypeNetEleveAvant_9_0_0 : TypeNetEleveChaines<TypeNetAdresse> {};
ORV_NET_ELEVE_CHAINES(TypeNetEleveAvant_9_0_0);

// Forms below 8.0.0: raw images of ANSI short strings.
struct TypeNetAdresseEleveAvant7_0_2 {
    // Two address lines only; the article's third and fourth are not set from this record.
    TypeChaineCourte60Ansi Adresse1;
    TypeChaineCourte60Ansi Adresse2;
    TypeChaineCourte5Ansi CodePostal;
    // The only reference in this address: no country and no province exist below 8.0.0, though a
    // student's country of birth does.
    uint32_t IdentLieu = 0;
};
ORV_RECORD_NET(TypeNetAdresseEleveAvant7_0_2, ORV_CHAMP(Adresse1), ORV_CHAMP(Adresse2), ORV_CHAMP(CodePostal),
               ORV_CHAMP(IdentLieu));

// Differs from TypeNetInfoAnnee only in Cursus; since the field names match, the template's
// conversion reads both with the same lines.
struct TypeNetInfoAnneeAvant7_0_2 {
    bool Redoublant = false;
    TypeChaineCourte60Ansi Cursus;
    uint32_t IdentModaliteAdmission = 0;
};
ORV_RECORD_NET(TypeNetInfoAnneeAvant7_0_2, ORV_CHAMP(Redoublant), ORV_CHAMP(Cursus),
               ORV_CHAMP(IdentModaliteAdmission));

struct TypeNetTelephoneEleveAvant7_0_2 {
    TypeChaineCourte20Ansi Fixe;
    // The whole mobile number in one text, prefix not separated; the conversion supplies the
    // prefix itself.
    TypeChaineCourte20Ansi Portable;
};
ORV_RECORD_NET(TypeNetTelephoneEleveAvant7_0_2, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

// The mobile split in prefix and number, as in the current form but with short strings.
struct TypeTelephonePortableAvant7_0_5 {
    TypeChaineCourte20Ansi Indicatif;
    TypeChaineCourte20Ansi Numero;
};
ORV_RECORD_NET(TypeTelephonePortableAvant7_0_5, ORV_CHAMP(Indicatif), ORV_CHAMP(Numero));

struct TypeNetTelephoneEleveAvant7_0_5 {
    TypeChaineCourte20Ansi Fixe;
    // Its type, unlike that of the form before, gives the conversion a prefix to read, from which
    // a leading "+" is removed.
    TypeTelephonePortableAvant7_0_5 Portable;
};
ORV_RECORD_NET(TypeNetTelephoneEleveAvant7_0_5, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

struct TypeNetEleveAvant7_0_2 {
    uint32_t Ident = 0;
    TypeChaineCourte80Ansi Identifiant;
    // 25 characters for the name and maiden name, against 30 in the current NOM and NOMJF columns,
    // so an old value always fits.
    TypeChaineCourte25Ansi Nom;
    TypeChaineCourte25Ansi NomJF;
    TypeChaineCourte25Ansi Prenom;
    TypeNetAdresseEleveAvant7_0_2 Adresse;
    TypeNetTelephoneEleveAvant7_0_2 Telephone;
    TypeChaineCourte16Ansi NumeroNational;
    // The birth sub-record holds no text, which is why even the oldest form can use the current
    // one.
    TypeNetInfoNaissance InfoNaissance;
    TypeNetInfoAnneeAvant7_0_2 InfoAnnee;
    TypeChaineCourte60Ansi Email;
    bool EstPublie = false;
    // Keeps the stored password's place in the record, so that LoginProprietaire after it is found
    // where it should be. It is not copied to the article.
    std::array<uint8_t, 16> Password{};
    // The name matters: TNetEleve_Base checks for it to decide between finding the owner by login
    // and by ident.
    std::array<uint8_t, 36> LoginProprietaire{};
};
ORV_RECORD_NET(TypeNetEleveAvant7_0_2, ORV_CHAMP(Ident), ORV_CHAMP(Identifiant), ORV_CHAMP(Nom),
               ORV_CHAMP(NomJF), ORV_CHAMP(Prenom), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone),
               ORV_CHAMP(NumeroNational), ORV_CHAMP(InfoNaissance), ORV_CHAMP(InfoAnnee), ORV_CHAMP(Email),
               ORV_CHAMP(EstPublie), ORV_CHAMP(Password), ORV_CHAMP(LoginProprietaire));

struct TypeNetEleveAvant7_0_5 {
    uint32_t Ident = 0;
    TypeChaineCourte80Ansi Identifiant;
    TypeChaineCourte25Ansi Nom;
    TypeChaineCourte25Ansi NomJF;
    TypeChaineCourte25Ansi Prenom;
    TypeNetAdresseEleveAvant7_0_2 Adresse;
    TypeNetTelephoneEleveAvant7_0_5 Telephone;
    TypeChaineCourte16Ansi NumeroNational;
    TypeNetInfoNaissance InfoNaissance;
    TypeNetInfoAnneeAvant7_0_2 InfoAnnee;
    TypeChaineCourte60Ansi Email;
    bool EstPublie = false;
    std::array<uint8_t, 16> Password{};
    std::array<uint8_t, 36> LoginProprietaire{};
    // The conversion finds this flag by its name; under another name it would be skipped without a
    // compile error.
    bool AvecReceptionSMS = false;
};
ORV_RECORD_NET(TypeNetEleveAvant7_0_5, ORV_CHAMP(Ident), ORV_CHAMP(Identifiant), ORV_CHAMP(Nom),
               ORV_CHAMP(NomJF), ORV_CHAMP(Prenom), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone),
               ORV_CHAMP(NumeroNational), ORV_CHAMP(InfoNaissance), ORV_CHAMP(InfoAnnee), ORV_CHAMP(Email),
               ORV_CHAMP(EstPublie), ORV_CHAMP(Password), ORV_CHAMP(LoginProprietaire),
               ORV_CHAMP(AvecReceptionSMS));

struct TypeNetEleveAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte80Ansi Identifiant;
    // The one field added to the form before it, placed between Identifiant and Nom.
    uint32_t IdentCivilite = 0;
    TypeChaineCourte25Ansi Nom;
    TypeChaineCourte25Ansi NomJF;
    TypeChaineCourte25Ansi Prenom;
    TypeNetAdresseEleveAvant7_0_2 Adresse;
    TypeNetTelephoneEleveAvant7_0_5 Telephone;
    TypeChaineCourte16Ansi NumeroNational;
    TypeNetInfoNaissance InfoNaissance;
    TypeNetInfoAnneeAvant7_0_2 InfoAnnee;
    TypeChaineCourte60Ansi Email;
    bool EstPublie = false;
    std::array<uint8_t, 16> Password{};
    std::array<uint8_t, 36> LoginProprietaire{};
    bool AvecReceptionSMS = false;
};
ORV_RECORD_NET(TypeNetEleveAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Identifiant), ORV_CHAMP(IdentCivilite),
               ORV_CHAMP(Nom), ORV_CHAMP(NomJF), ORV_CHAMP(Prenom), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone),
               ORV_CHAMP(NumeroNational), ORV_CHAMP(InfoNaissance), ORV_CHAMP(InfoAnnee), ORV_CHAMP(Email),
               ORV_CHAMP(EstPublie), ORV_CHAMP(Password), ORV_CHAMP(LoginProprietaire),
               ORV_CHAMP(AvecReceptionSMS));

// --- guardians and their links ---

// A: the address form; M: with the ignored EMailModifier flag (below 10.0.0).
template <class A, bool M>
struct TypeNetResponsableForme {
    // The struct has the same members for both values of M. What tells the forms apart is the
    // field list given to ORV_RECORD_NET and the Ignore entry in ChampsResponsable.
    uint32_t Ident = 0;
    QString Nom;
    QString Prenoms;
    A Adresse;
    QString EMail;
    // Also a member when M is false, but then the record's list does not name it and it stays
    // false.
    bool EMailModifier = false;
    uint32_t IdentSituation = 0;
    uint32_t IdentCivilite = 0;
    QString TelephoneFixe;
    // Copied to and from the article, but the SQL description has no column for it.
    bool PortableModifie = false;
    TypeNetTelephonePortable TelephonePortable;
    QString TelephoneBureau;
    bool SMSAutorise = false;
    bool DestinataireEnvoiInfo = false;
    uint32_t IdentProfession = 0;
};
// The variable part falls between EMail and IdentSituation and must bring its own trailing comma.
// With "ORV_CHAMP(EMailModifier), " the list runs EMail, EMailModifier, IdentSituation; with
// nothing, EMail is followed directly by IdentSituation. Forgetting the comma would put two
// ORV_CHAMP side by side and not compile as a list.
#define ORV_NET_RESPONSABLE(R, ...)                                                                      \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms), ORV_CHAMP(Adresse),          \
                   ORV_CHAMP(EMail), __VA_ARGS__ ORV_CHAMP(IdentSituation), ORV_CHAMP(IdentCivilite),    \
                   ORV_CHAMP(TelephoneFixe), ORV_CHAMP(PortableModifie), ORV_CHAMP(TelephonePortable),   \
                   ORV_CHAMP(TelephoneBureau), ORV_CHAMP(SMSAutorise), ORV_CHAMP(DestinataireEnvoiInfo), \
                   ORV_CHAMP(IdentProfession))
struct TypeNetResponsable : TypeNetResponsableForme<TypeNetAdresse, false> {};
// The comma before the closing parenthesis passes an empty variable part: this form has no
// EMailModifier.
ORV_NET_RESPONSABLE(TypeNetResponsable, );
struct TypeNetResponsableAvant_10_0_0 : TypeNetResponsableForme<TypeNetAdresse, true> {};
// The last comma is part of the argument and separates this field from IdentSituation.
ORV_NET_RESPONSABLE(TypeNetResponsableAvant_10_0_0, ORV_CHAMP(EMailModifier), );
// Two differences from the current form: the address without a province and the extra flag.
struct TypeNetResponsableAvant_8_0_5 : TypeNetResponsableForme<TypeNetAdresseAvant_8_0_5, true> {};
ORV_NET_RESPONSABLE(TypeNetResponsableAvant_8_0_5, ORV_CHAMP(EMailModifier), );

// A guardian's fields in every form: each reference reads 0 when missing, with no error;
// the older forms' EMailModifier is passed over.
template <class N, bool AAvecEMailModifier>
constexpr auto ChampsResponsable() {
    using A = TypeResponsable;
    // After the address come the situation, the civility and the profession, in the order of the
    // record. None is required, so a guardian can be written with all of them 0.
    const auto champs = Joindre(
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom), Copie(&A::Prenoms, &N::Prenoms)),
        ChampsAdresseEleves<A, N>(),
        Liste(Copie(&A::EMail, &N::EMail),
              Reference<&A::NumeroSituation>(&N::IdentSituation, cSansErreur, cPeutEtreZero),
              Reference<&A::NumeroCivilite>(&N::IdentCivilite, cSansErreur, cPeutEtreZero),
              Copie(&A::TelephoneFixe, &N::TelephoneFixe), Copie(&A::PortableModifie, &N::PortableModifie),
              Imbrique(&A::TelephonePortable, &N::TelephonePortable),
              Copie(&A::TelephoneBureau, &N::TelephoneBureau), Copie(&A::SMSAutorise, &N::SMSAutorise),
              Copie(&A::DestinataireEnvoiInfo, &N::DestinataireEnvoiInfo),
              Reference<&A::NumeroProfession>(&N::IdentProfession, cSansErreur, cPeutEtreZero)));
    // Ignore names the flag as a field known and deliberately not copied. The parameter must agree
    // with the record's macro: true for the lists that contain EMailModifier, false for the
    // current one.
    if constexpr (AAvecEMailModifier)
        return Joindre(champs, Liste(Ignore(&N::EMailModifier)));
    else
        return champs;
}
// Read on several threads, texts moved out of the record.
template <>
struct TCorrespondance<TypeResponsable, TypeNetResponsable> {
    static constexpr auto Champs = ChampsResponsable<TypeNetResponsable, false>();
    // Set for the current form only; the two older correspondences below do not ask for it.
    static constexpr TLectureParallele Parallele = TLectureParallele::Plan;
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeResponsable, TypeNetResponsableAvant_10_0_0> {
    // Same address as the current form, so the province is read here; only the ignored flag
    // differs.
    static constexpr auto Champs = ChampsResponsable<TypeNetResponsableAvant_10_0_0, true>();
};
// Without a province: the record keeps the empty guardian's, none.
template <>
struct TCorrespondance<TypeResponsable, TypeNetResponsableAvant_8_0_5> {
    static constexpr auto Champs = ChampsResponsable<TypeNetResponsableAvant_8_0_5, true>();
};

struct TypeNetRelationEleveResponsable {
    uint32_t Ident = 0;
    uint32_t IdentEleve = 0;
    uint32_t IdentResponsable = 0;
    // Indexed together with the student in the second index of the link table.
    uint32_t Niveau = 0;
    // Points to TypeLienParente, the kind of family link, and is the one reference of this record
    // that may be 0 on write.
    uint32_t IdentLienParente = 0;
    bool DestinataireBulletin = false;
    bool DestinataireCourrier = false;
};
ORV_RECORD_NET(TypeNetRelationEleveResponsable, ORV_CHAMP(Ident), ORV_CHAMP(IdentEleve),
               ORV_CHAMP(IdentResponsable), ORV_CHAMP(Niveau), ORV_CHAMP(IdentLienParente),
               ORV_CHAMP(DestinataireBulletin), ORV_CHAMP(DestinataireCourrier));
// Each reference reads 0 when missing, with no error; the student and the guardian are
// required on write. Read on several threads.
template <>
struct TCorrespondance<TypeRelationEleveResponsable, TypeNetRelationEleveResponsable> {
    using A = TypeRelationEleveResponsable;
    using N = TypeNetRelationEleveResponsable;
    // Reading and writing are not symmetrical: a link whose student is missing reads as 0 without
    // an error, but cannot be written back in that state.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroEleve>(&N::IdentEleve, cSansErreur, cRequise),
              Reference<&A::NumeroResponsable>(&N::IdentResponsable, cSansErreur, cRequise),
              Copie(&A::Niveau, &N::Niveau),
              Reference<&A::NumeroLienParente>(&N::IdentLienParente, cSansErreur, cPeutEtreZero),
              Copie(&A::DestinataireBulletin, &N::DestinataireBulletin),
              Copie(&A::DestinataireCourrier, &N::DestinataireCourrier));
    // Image rather than Plan: this record has no text to move out, only integers and flags.
    static constexpr TLectureParallele Parallele = TLectureParallele::Image;
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetLienParente {
    uint32_t Ident = 0;
    // Limited to 50 characters by its column and the sole column of the table's index.
    QString Libelle;
};
ORV_RECORD_NET(TypeNetLienParente, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));
template <>
struct TCorrespondance<TypeLienParente, TypeNetLienParente> {
    using A = TypeLienParente;
    using N = TypeNetLienParente;
    // No reference to resolve: other tables point to this one, it points to none.
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetPhoto {
    uint32_t Ident = 0;
    uint32_t IdentEleve = 0;
    uint32_t IdentFichierExterne = 0;
    // Optional text of up to 255 characters in its column; nothing here opens or checks the path.
    QString PathOriginalSurClient;
};
ORV_RECORD_NET(TypeNetPhoto, ORV_CHAMP(Ident), ORV_CHAMP(IdentEleve), ORV_CHAMP(IdentFichierExterne),
               ORV_CHAMP(PathOriginalSurClient));
// A photo belongs to a student and stores a file: a zero reference to either is reported
// like a missing one.
template <>
struct TCorrespondance<TypePhoto, TypeNetPhoto> {
    using A = TypePhoto;
    using N = TypeNetPhoto;
    // cSansErreur is absent here, in contrast to the other lists of this header, so a student or
    // file that is not found is reported instead of quietly reading as 0. These four entries must
    // go on covering every field of TypePhoto, since TNetPhoto does not prepare an empty article
    // before the read.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroEleve>(&N::IdentEleve, cRequise),
              Reference<&A::NumeroFichierExterne>(&N::IdentFichierExterne, cRequise),
              Copie(&A::PathOriginalSurClient, &N::PathOriginalSurClient));
    static TDescriptionSQLDeclaree SQL();
};

// Declares the net forms of the five tables on the net base.
void DeclarerFormesNetEleves();

}  // namespace orv
