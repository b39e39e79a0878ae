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

class TXiFichierExterne;

// --- address conversions ---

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
    // The same, the texts moved out of ANet.
    static void NetAdresseToAdresse(TTableReferencee& ALieux, TTableReferencee& APays,
                                    TTableReferencee& AProvinces, TXiClientServeur_* ATable,
                                    Ref<IResultat>& AErreur, TypeAdresse& AAdresse, TypeNetAdresse&& ANet);
    // Place, country and province optional.
    static void AdresseToNetAdresse(TBaseXiOV& ABase, TXiClientServeur_* ATable, Ref<IResultat>& AErreur,
                                    TypeNetAdresse& ANet, const TypeAdresse& AAdresse);
};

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
    QString Fixe;
    TypeNetTelephonePortable Portable;
};
ORV_RECORD_NET(TypeNetTelephoneEleve, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

struct TypeNetInfoNaissance {
    TDateTime Date = 0;
    uint32_t IdentLieu = 0;
    uint32_t IdentPays = 0;
    bool Sexe = false;
};
ORV_RECORD_NET(TypeNetInfoNaissance, ORV_CHAMP(Date), ORV_CHAMP(IdentLieu), ORV_CHAMP(IdentPays),
               ORV_CHAMP(Sexe));

struct TypeNetInfoAnnee {
    bool Redoublant = false;
    QString Cursus;
    uint32_t IdentModaliteAdmission = 0;
};
ORV_RECORD_NET(TypeNetInfoAnnee, ORV_CHAMP(Redoublant), ORV_CHAMP(Cursus), ORV_CHAMP(IdentModaliteAdmission));

struct TypeNetEleve {
    uint32_t Ident = 0;
    QString IdentifiantConnexion;
    QString Identifiant;
    QString IdentifiantCAS;
    uint32_t IdentCivilite = 0;
    QString Nom;
    QString NomJF;
    QString Prenom;
    TypeNetAdresse Adresse;
    TypeNetTelephoneEleve Telephone;
    QString NumeroNational;
    TypeNetInfoNaissance InfoNaissance;
    TypeNetInfoAnnee InfoAnnee;
    QString Email;
    bool EstPublie = false;
    QString MotDePasse;
    uint32_t IdentProprietaire = 0;
    bool AvecReceptionSMS = false;
    bool DestinataireEnvoiInfo = false;
};
ORV_RECORD_NET(TypeNetEleve, ORV_CHAMP(Ident), ORV_CHAMP(IdentifiantConnexion), ORV_CHAMP(Identifiant),
               ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(IdentCivilite), ORV_CHAMP(Nom), ORV_CHAMP(NomJF),
               ORV_CHAMP(Prenom), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone), ORV_CHAMP(NumeroNational),
               ORV_CHAMP(InfoNaissance), ORV_CHAMP(InfoAnnee), ORV_CHAMP(Email), ORV_CHAMP(EstPublie),
               ORV_CHAMP(MotDePasse), ORV_CHAMP(IdentProprietaire), ORV_CHAMP(AvecReceptionSMS),
               ORV_CHAMP(DestinataireEnvoiInfo));

// 8.0.0 to 8.0.4 (A: TypeNetAdresseAvant_8_0_5) and 8.0.5 to 8.x (A: TypeNetAdresse).
template <class A>
struct TypeNetEleveChaines {
    uint32_t Ident = 0;
    QString Identifiant;
    QString IdentifiantCAS;
    uint32_t IdentCivilite = 0;
    QString Nom;
    QString NomJF;
    QString Prenom;
    A Adresse;
    TypeNetTelephoneEleve Telephone;
    QString NumeroNational;
    TypeNetInfoNaissance InfoNaissance;
    TypeNetInfoAnnee InfoAnnee;
    QString Email;
    bool EstPublie = false;
    std::array<uint8_t, 28> Password{};
    uint32_t IdentProprietaire = 0;
    bool AvecReceptionSMS = false;
    bool DestinataireEnvoiInfo = false;
};
#define ORV_NET_ELEVE_CHAINES(R)                                                                           \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(Identifiant), ORV_CHAMP(IdentifiantCAS),                 \
                   ORV_CHAMP(IdentCivilite), ORV_CHAMP(Nom), ORV_CHAMP(NomJF), ORV_CHAMP(Prenom),          \
                   ORV_CHAMP(Adresse), ORV_CHAMP(Telephone), ORV_CHAMP(NumeroNational),                    \
                   ORV_CHAMP(InfoNaissance), ORV_CHAMP(InfoAnnee), ORV_CHAMP(Email), ORV_CHAMP(EstPublie), \
                   ORV_CHAMP(Password), ORV_CHAMP(IdentProprietaire), ORV_CHAMP(AvecReceptionSMS),         \
                   ORV_CHAMP(DestinataireEnvoiInfo))
struct TypeNetEleveAvant_8_0_5 : TypeNetEleveChaines<TypeNetAdresseAvant_8_0_5> {};
ORV_NET_ELEVE_CHAINES(TypeNetEleveAvant_8_0_5);
struct TypeNetEleveAvant_9_0_0 : TypeNetEleveChaines<TypeNetAdresse> {};
ORV_NET_ELEVE_CHAINES(TypeNetEleveAvant_9_0_0);

// Forms below 8.0.0: raw images of ANSI short strings.
struct TypeNetAdresseEleveAvant7_0_2 {
    TypeChaineCourte60Ansi Adresse1;
    TypeChaineCourte60Ansi Adresse2;
    TypeChaineCourte5Ansi CodePostal;
    uint32_t IdentLieu = 0;
};
ORV_RECORD_NET(TypeNetAdresseEleveAvant7_0_2, ORV_CHAMP(Adresse1), ORV_CHAMP(Adresse2), ORV_CHAMP(CodePostal),
               ORV_CHAMP(IdentLieu));

struct TypeNetInfoAnneeAvant7_0_2 {
    bool Redoublant = false;
    TypeChaineCourte60Ansi Cursus;
    uint32_t IdentModaliteAdmission = 0;
};
ORV_RECORD_NET(TypeNetInfoAnneeAvant7_0_2, ORV_CHAMP(Redoublant), ORV_CHAMP(Cursus),
               ORV_CHAMP(IdentModaliteAdmission));

struct TypeNetTelephoneEleveAvant7_0_2 {
    TypeChaineCourte20Ansi Fixe;
    TypeChaineCourte20Ansi Portable;
};
ORV_RECORD_NET(TypeNetTelephoneEleveAvant7_0_2, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

struct TypeTelephonePortableAvant7_0_5 {
    TypeChaineCourte20Ansi Indicatif;
    TypeChaineCourte20Ansi Numero;
};
ORV_RECORD_NET(TypeTelephonePortableAvant7_0_5, ORV_CHAMP(Indicatif), ORV_CHAMP(Numero));

struct TypeNetTelephoneEleveAvant7_0_5 {
    TypeChaineCourte20Ansi Fixe;
    TypeTelephonePortableAvant7_0_5 Portable;
};
ORV_RECORD_NET(TypeNetTelephoneEleveAvant7_0_5, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

struct TypeNetEleveAvant7_0_2 {
    uint32_t Ident = 0;
    TypeChaineCourte80Ansi Identifiant;
    TypeChaineCourte25Ansi Nom;
    TypeChaineCourte25Ansi NomJF;
    TypeChaineCourte25Ansi Prenom;
    TypeNetAdresseEleveAvant7_0_2 Adresse;
    TypeNetTelephoneEleveAvant7_0_2 Telephone;
    TypeChaineCourte16Ansi NumeroNational;
    TypeNetInfoNaissance InfoNaissance;
    TypeNetInfoAnneeAvant7_0_2 InfoAnnee;
    TypeChaineCourte60Ansi Email;
    bool EstPublie = false;
    std::array<uint8_t, 16> Password{};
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
    uint32_t Ident = 0;
    QString Nom;
    QString Prenoms;
    A Adresse;
    QString EMail;
    bool EMailModifier = false;
    uint32_t IdentSituation = 0;
    uint32_t IdentCivilite = 0;
    QString TelephoneFixe;
    bool PortableModifie = false;
    TypeNetTelephonePortable TelephonePortable;
    QString TelephoneBureau;
    bool SMSAutorise = false;
    bool DestinataireEnvoiInfo = false;
    uint32_t IdentProfession = 0;
};
#define ORV_NET_RESPONSABLE(R, ...)                                                                      \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms), ORV_CHAMP(Adresse),          \
                   ORV_CHAMP(EMail), __VA_ARGS__ ORV_CHAMP(IdentSituation), ORV_CHAMP(IdentCivilite),    \
                   ORV_CHAMP(TelephoneFixe), ORV_CHAMP(PortableModifie), ORV_CHAMP(TelephonePortable),   \
                   ORV_CHAMP(TelephoneBureau), ORV_CHAMP(SMSAutorise), ORV_CHAMP(DestinataireEnvoiInfo), \
                   ORV_CHAMP(IdentProfession))
struct TypeNetResponsable : TypeNetResponsableForme<TypeNetAdresse, false> {};
ORV_NET_RESPONSABLE(TypeNetResponsable, );
struct TypeNetResponsableAvant_10_0_0 : TypeNetResponsableForme<TypeNetAdresse, true> {};
ORV_NET_RESPONSABLE(TypeNetResponsableAvant_10_0_0, ORV_CHAMP(EMailModifier), );
struct TypeNetResponsableAvant_8_0_5 : TypeNetResponsableForme<TypeNetAdresseAvant_8_0_5, true> {};
ORV_NET_RESPONSABLE(TypeNetResponsableAvant_8_0_5, ORV_CHAMP(EMailModifier), );

struct TypeNetRelationEleveResponsable {
    uint32_t Ident = 0;
    uint32_t IdentEleve = 0;
    uint32_t IdentResponsable = 0;
    uint32_t Niveau = 0;
    uint32_t IdentLienParente = 0;
    bool DestinataireBulletin = false;
    bool DestinataireCourrier = false;
};
ORV_RECORD_NET(TypeNetRelationEleveResponsable, ORV_CHAMP(Ident), ORV_CHAMP(IdentEleve),
               ORV_CHAMP(IdentResponsable), ORV_CHAMP(Niveau), ORV_CHAMP(IdentLienParente),
               ORV_CHAMP(DestinataireBulletin), ORV_CHAMP(DestinataireCourrier));

struct TypeNetLienParente {
    uint32_t Ident = 0;
    QString Libelle;
};
ORV_RECORD_NET(TypeNetLienParente, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));
template <>
struct TCorrespondance<TypeLienParente, TypeNetLienParente> {
    using A = TypeLienParente;
    using N = TypeNetLienParente;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetPhoto {
    uint32_t Ident = 0;
    uint32_t IdentEleve = 0;
    uint32_t IdentFichierExterne = 0;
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
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<TXiEleve>(&A::NumeroEleve, &N::IdentEleve, cRequise),
              Reference<TXiFichierExterne>(&A::NumeroFichierExterne, &N::IdentFichierExterne, cRequise),
              Copie(&A::PathOriginalSurClient, &N::PathOriginalSurClient));
    static TDescriptionSQLDeclaree SQL();
};

// Declares the net forms of the five tables on the net base.
void DeclarerFormesNetEleves();

}  // namespace orv
