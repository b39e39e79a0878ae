// Net form of the resources: one record for every genre (teachers, groups, classes, TD
// and option parts, rooms), each conversion moving only the fields of the record's
// genre; and the older field-by-field forms that bases from 8.0.0 to 9.x carry.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <type_traits>

#include "foundation/types/ChaineCourte.h"
#include "foundation/types/TypeDomaine.h"
#include "netforms/NetAdresse.h"
#include "netforms/NetXiOV.h"

namespace orv {

// --- net records (packed) ---

struct TypeNetTelephoneProfesseur {
    // The landline is one plain string, while the mobile has a record of its own. Both later
    // layouts, the current one and those of the 8.x and 9.x bases, share this type, so a change
    // here alters all of them.
    QString Fixe;
    TypeNetTelephonePortable Portable;
};
// The field list repeats the members in declaration order. Keep the two in step: a member added to
// the struct also needs its entry here, at the same place.
ORV_RECORD_NET(TypeNetTelephoneProfesseur, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

// One double wrapped in a record, so it weighs the same eight bytes as the bare InfoNaissance of
// the records before 8.0.0. A TDateTime counts days from 30 December 1899 with the time as the
// fraction: 1.5 is 31 December 1899 at noon, and the default 0 is the origin date itself.
struct TypeNetInfoNaissanceProfesseur {
    double Date = 0;  // TDateTime
};
ORV_RECORD_NET(TypeNetInfoNaissanceProfesseur, ORV_CHAMP(Date));

// 210 bytes.
struct TypeNetRessource {
    // The byte size given above is that of the packed net form, where a string counts for four
    // bytes. The C++ struct carries no packing here, so the compiler may pad after a bool such as
    // HorsEnseignement; don't take sizeof for the net size.
    uint32_t Ident = 0;
    // Absent from the records before 9.0.0, where Identifiant directly follows Ident.
    QString IdentifiantConnexion;
    QString Identifiant;
    QString IdentifiantCAS;
    QString Nom;
    QString Code;
    int32_t TauxOccupation = 0;  // never read, written as 0
    int32_t EffectifSaisi = 0;
    bool EstPublie = false;
    bool HorsEnseignement = false;
    int32_t MaxHeuresJour = 0;
    int32_t MaxHeuresHebdo = 0;
    TypeDomaine DomaineModifie;
    // The owner is held by identifier from the 8.x records on; the raw records before 8.0.0 hold
    // an encrypted login instead, in LoginProprietaire.
    uint32_t IdentProprietaire = 0;
    // Decides which of the other fields mean something, since one record serves every genre. The
    // member initialisers leave a new record at zero, false or empty, so a field that doesn't
    // belong to the genre keeps that default unless it is set.
    uint32_t Genre = 0;
    int32_t QuotiteService = 0;
    int32_t QuotiteT1 = 0;
    int32_t QuotiteT1MaxHebdo = 0;
    int32_t QuotiteT1MaxCycle = 0;
    int32_t QuotiteT2 = 0;
    int32_t QuotiteT3 = 0;
    int32_t NombreMoisDeTravail = 0;
    int32_t QuotiteMensuelle = 0;
    uint32_t ModeCalculHS = 0;
    uint32_t IdentCivilite = 0;
    uint32_t IdentStatut = 0;
    QString MotDePasse;  // the teacher's web-space password: carried, never traced
    QString Prenom;
    QString Email;
    QString NomJF;
    TypeNetAdresse Adresse;
    TypeNetTelephoneProfesseur Telephone;
    TypeNetInfoNaissanceProfesseur InfoNaissance;
    uint32_t IdentCalendrier = 0;
    bool LiensSelonEleves = false;
    uint32_t NombreSalles = 0;
    uint32_t Protection = 0;
    // The records before 10.0.0 hold EmailResponsable between this field and JoursParAnMaximum;
    // the current one does not, so everything after this point sits four bytes earlier than it
    // would there.
    uint32_t IdentSite = 0;
    int32_t JoursParAnMaximum = 0;
    int32_t JoursParSemaineMaximum = 0;
    int32_t DemiJoursParSemaineMaximum = 0;
    bool AvecReceptionSMS = false;
    bool AvecReceptionEMAIL = false;
    bool AccessibleALaReservation = false;
    // The default 0 is a real colour, black in the VCL's TColor, and not a mark for "no colour".
    // Older records have no such field, so nothing read from them can supply a value.
    TColor Couleur = 0;
    uint32_t CoutHoraireDefaut = 0;
};
// The order is that of the members, nested records (Adresse, Telephone, InfoNaissance) standing as
// single entries. Swapping two neighbours of the same width, such as two quotas, would leave the
// size at 210 bytes, so a size check alone cannot catch it.
ORV_RECORD_NET(TypeNetRessource, ORV_CHAMP(Ident), ORV_CHAMP(IdentifiantConnexion), ORV_CHAMP(Identifiant),
               ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(Nom), ORV_CHAMP(Code), ORV_CHAMP(TauxOccupation),
               ORV_CHAMP(EffectifSaisi), ORV_CHAMP(EstPublie), ORV_CHAMP(HorsEnseignement),
               ORV_CHAMP(MaxHeuresJour), ORV_CHAMP(MaxHeuresHebdo), ORV_CHAMP(DomaineModifie),
               ORV_CHAMP(IdentProprietaire), ORV_CHAMP(Genre), ORV_CHAMP(QuotiteService),
               ORV_CHAMP(QuotiteT1), ORV_CHAMP(QuotiteT1MaxHebdo), ORV_CHAMP(QuotiteT1MaxCycle),
               ORV_CHAMP(QuotiteT2), ORV_CHAMP(QuotiteT3), ORV_CHAMP(NombreMoisDeTravail),
               ORV_CHAMP(QuotiteMensuelle), ORV_CHAMP(ModeCalculHS), ORV_CHAMP(IdentCivilite),
               ORV_CHAMP(IdentStatut), ORV_CHAMP(MotDePasse), ORV_CHAMP(Prenom), ORV_CHAMP(Email),
               ORV_CHAMP(NomJF), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone), ORV_CHAMP(InfoNaissance),
               ORV_CHAMP(IdentCalendrier), ORV_CHAMP(LiensSelonEleves), ORV_CHAMP(NombreSalles),
               ORV_CHAMP(Protection), ORV_CHAMP(IdentSite), ORV_CHAMP(JoursParAnMaximum),
               ORV_CHAMP(JoursParSemaineMaximum), ORV_CHAMP(DemiJoursParSemaineMaximum),
               ORV_CHAMP(AvecReceptionSMS), ORV_CHAMP(AvecReceptionEMAIL),
               ORV_CHAMP(AccessibleALaReservation), ORV_CHAMP(Couleur), ORV_CHAMP(CoutHoraireDefaut));

// 206 bytes: the room managers' e-mails, no colour nor default hourly cost.
struct TypeNetRessourceAvant_10_0_0 {
    // From the current record's 210 bytes, take away Couleur (4) and CoutHoraireDefaut (4), then
    // add the EmailResponsable string (4): 210 - 8 + 4 = 206.
    uint32_t Ident = 0;
    QString IdentifiantConnexion;
    QString Identifiant;
    QString IdentifiantCAS;
    QString Nom;
    QString Code;
    int32_t TauxOccupation = 0;
    int32_t EffectifSaisi = 0;
    bool EstPublie = false;
    bool HorsEnseignement = false;
    int32_t MaxHeuresJour = 0;
    int32_t MaxHeuresHebdo = 0;
    TypeDomaine DomaineModifie;
    uint32_t IdentProprietaire = 0;
    uint32_t Genre = 0;
    int32_t QuotiteService = 0;
    int32_t QuotiteT1 = 0;
    int32_t QuotiteT1MaxHebdo = 0;
    int32_t QuotiteT1MaxCycle = 0;
    int32_t QuotiteT2 = 0;
    int32_t QuotiteT3 = 0;
    int32_t NombreMoisDeTravail = 0;
    int32_t QuotiteMensuelle = 0;
    uint32_t ModeCalculHS = 0;
    uint32_t IdentCivilite = 0;
    uint32_t IdentStatut = 0;
    QString MotDePasse;
    QString Prenom;
    QString Email;
    QString NomJF;
    TypeNetAdresse Adresse;
    TypeNetTelephoneProfesseur Telephone;
    TypeNetInfoNaissanceProfesseur InfoNaissance;
    uint32_t IdentCalendrier = 0;
    bool LiensSelonEleves = false;
    uint32_t NombreSalles = 0;
    uint32_t Protection = 0;
    uint32_t IdentSite = 0;
    // Only the older layouts have this field; the current record has no member to receive it. It
    // must still be declared and listed, or the day limits and flags after it would be read four
    // bytes too early.
    QString EmailResponsable;
    int32_t JoursParAnMaximum = 0;
    int32_t JoursParSemaineMaximum = 0;
    int32_t DemiJoursParSemaineMaximum = 0;
    bool AvecReceptionSMS = false;
    bool AvecReceptionEMAIL = false;
    bool AccessibleALaReservation = false;
};
// Differs from the current list in two places only: EmailResponsable after IdentSite, and an end
// at AccessibleALaReservation.
ORV_RECORD_NET(TypeNetRessourceAvant_10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentifiantConnexion),
               ORV_CHAMP(Identifiant), ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(Nom), ORV_CHAMP(Code),
               ORV_CHAMP(TauxOccupation), ORV_CHAMP(EffectifSaisi), ORV_CHAMP(EstPublie),
               ORV_CHAMP(HorsEnseignement), ORV_CHAMP(MaxHeuresJour), ORV_CHAMP(MaxHeuresHebdo),
               ORV_CHAMP(DomaineModifie), ORV_CHAMP(IdentProprietaire), ORV_CHAMP(Genre),
               ORV_CHAMP(QuotiteService), ORV_CHAMP(QuotiteT1), ORV_CHAMP(QuotiteT1MaxHebdo),
               ORV_CHAMP(QuotiteT1MaxCycle), ORV_CHAMP(QuotiteT2), ORV_CHAMP(QuotiteT3),
               ORV_CHAMP(NombreMoisDeTravail), ORV_CHAMP(QuotiteMensuelle), ORV_CHAMP(ModeCalculHS),
               ORV_CHAMP(IdentCivilite), ORV_CHAMP(IdentStatut), ORV_CHAMP(MotDePasse), ORV_CHAMP(Prenom),
               ORV_CHAMP(Email), ORV_CHAMP(NomJF), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone),
               ORV_CHAMP(InfoNaissance), ORV_CHAMP(IdentCalendrier), ORV_CHAMP(LiensSelonEleves),
               ORV_CHAMP(NombreSalles), ORV_CHAMP(Protection), ORV_CHAMP(IdentSite),
               ORV_CHAMP(EmailResponsable), ORV_CHAMP(JoursParAnMaximum), ORV_CHAMP(JoursParSemaineMaximum),
               ORV_CHAMP(DemiJoursParSemaineMaximum), ORV_CHAMP(AvecReceptionSMS),
               ORV_CHAMP(AvecReceptionEMAIL), ORV_CHAMP(AccessibleALaReservation));

// 205 bytes (TAdresse the full address) and 201 bytes (the address without a province):
// no connection identifier nor e-mail reception, the computed head count kept.
template <class TAdresse>
struct TypeNetRessourceAvant9 {
    // Starting from the 206 bytes of the record before 10.0.0: no IdentifiantConnexion (-4), no
    // AvecReceptionEMAIL (-1), EffectifCalcule added (+4), which gives 205. The address without a
    // province is one string shorter, hence 201.
    uint32_t Ident = 0;
    QString Identifiant;
    QString IdentifiantCAS;
    QString Nom;
    QString Code;
    int32_t TauxOccupation = 0;
    // Unsigned here and signed in the later records, as are MaxHeuresJour and MaxHeuresHebdo. The
    // width stays four bytes, so only the reading of values with the top bit set differs.
    uint32_t EffectifSaisi = 0;
    // Has no counterpart in the later records. It keeps its four bytes so that EstPublie and the
    // fields after it stay at their place.
    uint32_t EffectifCalcule = 0;
    bool EstPublie = false;
    bool HorsEnseignement = false;
    uint32_t MaxHeuresJour = 0;
    uint32_t MaxHeuresHebdo = 0;
    TypeDomaine DomaineModifie;
    uint32_t IdentProprietaire = 0;
    uint32_t Genre = 0;
    int32_t QuotiteService = 0;
    int32_t QuotiteT1 = 0;
    int32_t QuotiteT1MaxHebdo = 0;
    int32_t QuotiteT1MaxCycle = 0;
    int32_t QuotiteT2 = 0;
    int32_t QuotiteT3 = 0;
    int32_t NombreMoisDeTravail = 0;
    int32_t QuotiteMensuelle = 0;
    uint32_t ModeCalculHS = 0;
    uint32_t IdentCivilite = 0;
    uint32_t IdentStatut = 0;
    QString MotDePasse;
    QString Prenom;
    QString Email;
    QString NomJF;
    // The one member that depends on the template parameter. As it sits in the middle of the
    // record, the wrong address type would shift everything from Telephone onwards by four bytes.
    TAdresse Adresse;
    TypeNetTelephoneProfesseur Telephone;
    TypeNetInfoNaissanceProfesseur InfoNaissance;
    uint32_t IdentCalendrier = 0;
    bool LiensSelonEleves = false;
    uint32_t NombreSalles = 0;
    uint32_t Protection = 0;
    uint32_t IdentSite = 0;
    QString EmailResponsable;
    int32_t JoursParAnMaximum = 0;
    int32_t JoursParSemaineMaximum = 0;
    int32_t DemiJoursParSemaineMaximum = 0;
    bool AvecReceptionSMS = false;
    // Follows AvecReceptionSMS directly, for lack of the e-mail flag that the later records put
    // between the two.
    bool AccessibleALaReservation = false;
};
// One field list for both instantiations, so that they cannot drift apart. The macro ends without
// a semicolon; each use supplies it.
#define ORV_NET_RESSOURCE_AVANT9(R)                                                                        \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(Identifiant), ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(Nom), \
                   ORV_CHAMP(Code), ORV_CHAMP(TauxOccupation), ORV_CHAMP(EffectifSaisi),                   \
                   ORV_CHAMP(EffectifCalcule), ORV_CHAMP(EstPublie), ORV_CHAMP(HorsEnseignement),          \
                   ORV_CHAMP(MaxHeuresJour), ORV_CHAMP(MaxHeuresHebdo), ORV_CHAMP(DomaineModifie),         \
                   ORV_CHAMP(IdentProprietaire), ORV_CHAMP(Genre), ORV_CHAMP(QuotiteService),              \
                   ORV_CHAMP(QuotiteT1), ORV_CHAMP(QuotiteT1MaxHebdo), ORV_CHAMP(QuotiteT1MaxCycle),       \
                   ORV_CHAMP(QuotiteT2), ORV_CHAMP(QuotiteT3), ORV_CHAMP(NombreMoisDeTravail),             \
                   ORV_CHAMP(QuotiteMensuelle), ORV_CHAMP(ModeCalculHS), ORV_CHAMP(IdentCivilite),         \
                   ORV_CHAMP(IdentStatut), ORV_CHAMP(MotDePasse), ORV_CHAMP(Prenom), ORV_CHAMP(Email),     \
                   ORV_CHAMP(NomJF), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone), ORV_CHAMP(InfoNaissance),   \
                   ORV_CHAMP(IdentCalendrier), ORV_CHAMP(LiensSelonEleves), ORV_CHAMP(NombreSalles),       \
                   ORV_CHAMP(Protection), ORV_CHAMP(IdentSite), ORV_CHAMP(EmailResponsable),               \
                   ORV_CHAMP(JoursParAnMaximum), ORV_CHAMP(JoursParSemaineMaximum),                        \
                   ORV_CHAMP(DemiJoursParSemaineMaximum), ORV_CHAMP(AvecReceptionSMS),                     \
                   ORV_CHAMP(AccessibleALaReservation))
using TypeNetRessourceAvant_9_0_0 = TypeNetRessourceAvant9<TypeNetAdresse>;
using TypeNetRessourceAvant_8_0_5 = TypeNetRessourceAvant9<TypeNetAdresseAvant_8_0_5>;
// Each alias names a distinct type, so the list has to be expanded once for each.
ORV_NET_RESSOURCE_AVANT9(TypeNetRessourceAvant_9_0_0);
ORV_NET_RESSOURCE_AVANT9(TypeNetRessourceAvant_8_0_5);

// --- raw records of bases before 8.0.0: ANSI short strings, the owner by login ---

struct TypeNetAdresseProfesseurAvant7_0_2 {
    // A short string of N characters takes N + 1 bytes, one for its length. This address therefore
    // weighs 61 + 61 + 6 + 4 = 132 bytes, and both layouts before 8.0.0 use it despite the version
    // in its name.
    TypeChaineCourteAnsi<60> Adresse1;
    TypeChaineCourteAnsi<60> Adresse2;
    TypeChaineCourteAnsi<5> CodePostal;
    uint32_t IdentLieu = 0;
};
ORV_RECORD_NET(TypeNetAdresseProfesseurAvant7_0_2, ORV_CHAMP(Adresse1), ORV_CHAMP(Adresse2),
               ORV_CHAMP(CodePostal), ORV_CHAMP(IdentLieu));

struct TypeNetTelephoneProfesseurAvant7_0_2 {
    // Two strings of 21 bytes, 42 in all; the mobile is a single string with no separate country
    // code.
    TypeChaineCourteAnsi<20> Fixe;
    TypeChaineCourteAnsi<20> Portable;
};
ORV_RECORD_NET(TypeNetTelephoneProfesseurAvant7_0_2, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

struct TypeNetTelephonePortableAvant8_0_0 {
    // Splitting off the country code takes the mobile from 21 to 42 bytes.
    TypeChaineCourteAnsi<20> Indicatif;
    TypeChaineCourteAnsi<20> Numero;
};
ORV_RECORD_NET(TypeNetTelephonePortableAvant8_0_0, ORV_CHAMP(Indicatif), ORV_CHAMP(Numero));

struct TypeNetTelephoneProfesseurAvant8_0_0 {
    // 21 bytes for the landline and 42 for the mobile, 63 in all, against 42 in the form before
    // 7.0.2.
    TypeChaineCourteAnsi<20> Fixe;
    TypeNetTelephonePortableAvant8_0_0 Portable;
};
ORV_RECORD_NET(TypeNetTelephoneProfesseurAvant8_0_0, ORV_CHAMP(Fixe), ORV_CHAMP(Portable));

// 656 bytes (TTelephone the 7.0.2 telephone) and 678 bytes (with the mobile's country
// code, then the SMS flag at the end).
template <class TTelephone, bool AAvecSMS>
struct TypeNetRessourceAvant8 {
    // The two sizes differ by the telephone (63 - 42 = 21) and the SMS flag (1): 656 + 22 = 678.
    // Texts are stored in place at their full declared length, so a short name takes as many bytes
    // as a long one.
    uint32_t Ident = 0;
    TypeChaineCourteAnsi<80> Identifiant;
    TypeChaineCourteAnsi<30> Nom;
    TypeChaineCourteAnsi<16> Code;
    // The later records have no such field: the link becomes a resource-partition relation, made
    // by ConvertirIdentPartitionEnRelationPartition once the whole base is read.
    uint32_t IdentPartition = 0;
    int32_t TauxOccupation = 0;
    uint32_t EffectifSaisi = 0;
    uint32_t EffectifCalcule = 0;
    uint32_t Famille = 0;
    bool EstPublie = false;
    bool HorsEnseignement = false;
    uint32_t MaxHeuresJour = 0;
    uint32_t MaxHeuresHebdo = 0;
    TypeDomaine DomaineModifie;
    // Kept as raw bytes of fixed length, not as a string: the content has to be decrypted before
    // it can be matched to an owner.
    std::array<uint8_t, 36> LoginProprietaire{};  // encrypted
    // One byte here, four in the later records, as for ModeCalculHS and Protection. Widening any
    // of them in this struct would shift all that follows.
    uint8_t Genre = 0;
    int32_t QuotiteService = 0;
    int32_t QuotiteT1 = 0;
    int32_t QuotiteT1MaxHebdo = 0;
    int32_t QuotiteT1MaxCycle = 0;
    int32_t QuotiteT2 = 0;
    int32_t QuotiteT3 = 0;
    int32_t NombreMoisDeTravail = 0;
    int32_t QuotiteMensuelle = 0;
    uint8_t ModeCalculHS = 0;
    uint32_t IdentCivilite = 0;
    uint32_t IdentStatut = 0;
    TypeChaineCourteAnsi<30> MotDePasse;
    TypeChaineCourteAnsi<30> Prenom;
    TypeChaineCourteAnsi<50> Email;
    TypeChaineCourteAnsi<30> NomJF;
    TypeNetAdresseProfesseurAvant7_0_2 Adresse;
    TTelephone Telephone;
    // A bare double where the later records nest TypeNetInfoNaissanceProfesseur; the eight bytes
    // are the same.
    double InfoNaissance = 0;
    uint32_t IdentCalendrier = 0;
    uint32_t IdentCursus = 0;
    bool LiensSelonEleves = false;
    uint32_t NombreSalles = 0;
    uint8_t Protection = 0;
    uint32_t IdentSite = 0;
    TypeChaineCourteAnsi<50> EmailResponsable;
    int32_t JoursParAnMaximum = 0;
    int32_t JoursParSemaineMaximum = 0;
    int32_t DemiJoursParSemaineMaximum = 0;
    // Without SMS the member still exists, as an empty array, and the braces initialise either
    // type. An empty std::array still occupies room in a C++ struct, so what keeps it out of the
    // 656-byte form is its absence from the field list.
    std::conditional_t<AAvecSMS, bool, std::array<uint8_t, 0>> AvecReceptionSMS{};
};
// No comma stands before __VA_ARGS__, so any extra field must bring its own. With nothing extra
// the list simply ends at DemiJoursParSemaineMaximum.
#define ORV_NET_RESSOURCE_AVANT8(R, ...)                                                                   \
    ORV_RECORD_NET(                                                                                        \
        R, ORV_CHAMP(Ident), ORV_CHAMP(Identifiant), ORV_CHAMP(Nom), ORV_CHAMP(Code),                      \
        ORV_CHAMP(IdentPartition), ORV_CHAMP(TauxOccupation), ORV_CHAMP(EffectifSaisi),                    \
        ORV_CHAMP(EffectifCalcule), ORV_CHAMP(Famille), ORV_CHAMP(EstPublie), ORV_CHAMP(HorsEnseignement), \
        ORV_CHAMP(MaxHeuresJour), ORV_CHAMP(MaxHeuresHebdo), ORV_CHAMP(DomaineModifie),                    \
        ORV_CHAMP(LoginProprietaire), ORV_CHAMP(Genre), ORV_CHAMP(QuotiteService), ORV_CHAMP(QuotiteT1),   \
        ORV_CHAMP(QuotiteT1MaxHebdo), ORV_CHAMP(QuotiteT1MaxCycle), ORV_CHAMP(QuotiteT2),                  \
        ORV_CHAMP(QuotiteT3), ORV_CHAMP(NombreMoisDeTravail), ORV_CHAMP(QuotiteMensuelle),                 \
        ORV_CHAMP(ModeCalculHS), ORV_CHAMP(IdentCivilite), ORV_CHAMP(IdentStatut), ORV_CHAMP(MotDePasse),  \
        ORV_CHAMP(Prenom), ORV_CHAMP(Email), ORV_CHAMP(NomJF), ORV_CHAMP(Adresse), ORV_CHAMP(Telephone),   \
        ORV_CHAMP(InfoNaissance), ORV_CHAMP(IdentCalendrier), ORV_CHAMP(IdentCursus),                      \
        ORV_CHAMP(LiensSelonEleves), ORV_CHAMP(NombreSalles), ORV_CHAMP(Protection), ORV_CHAMP(IdentSite), \
        ORV_CHAMP(EmailResponsable), ORV_CHAMP(JoursParAnMaximum), ORV_CHAMP(JoursParSemaineMaximum),      \
        ORV_CHAMP(DemiJoursParSemaineMaximum) __VA_ARGS__)
using TypeNetRessourceAvant7_0_2 = TypeNetRessourceAvant8<TypeNetTelephoneProfesseurAvant7_0_2, false>;
using TypeNetRessourceAvant8_0_0 = TypeNetRessourceAvant8<TypeNetTelephoneProfesseurAvant8_0_0, true>;
// The alias is needed as the macro argument: written out, the template's arguments contain a
// comma, at which the preprocessor would split them.
ORV_NET_RESSOURCE_AVANT8(TypeNetRessourceAvant7_0_2);
// The doubled comma is deliberate. The first ends the argument R, the second belongs to
// __VA_ARGS__, which becomes ", ORV_CHAMP(AvecReceptionSMS)" and extends the list by one field.
ORV_NET_RESSOURCE_AVANT8(TypeNetRessourceAvant8_0_0, , ORV_CHAMP(AvecReceptionSMS));

// Once a base older than 8.0.0 has been read whole: the partitions its resources named
// become resource-partition relations, through the resource service. ANetRessource: the
// base's resource net table; nothing for another table or a newer base.
void ConvertirIdentPartitionEnRelationPartition(TNetXi* ANetRessource);

// Declares the resource table's net form on the net base.
void DeclarerFormeNetRessource();

}  // namespace orv
