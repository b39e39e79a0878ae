// Net forms of the tables that hang on resources: links between resources, with students,
// partitions, subjects, diplomas, hourly costs and room logisticians; partitions and
// links between their parts; teachers' weekly quotas; teacher statuses, with the six
// statuses every base receives; the resources' access protections and availabilities.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>

#include "foundation/types/ChaineCourte.h"
#include "foundation/types/TypeDomaine.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/StatutProfesseur.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetRelationsCours.h"
#include "netforms/NetXiOV.h"

namespace orv {

class TXiCoutHoraire;
class TXiEleve;
class TXiPartition;
class TXiPersonnel;
class TXiRessource;

// --- net records (packed) ---

struct TypeNetRelationRessources {
    uint32_t Ident = 0;
    uint32_t IdentRessource1 = 0;
    uint32_t IdentRessource2 = 0;
};
// The fields are listed in the order they are stored. The record is packed, so it takes 12 bytes:
// three numbers of 4.
ORV_RECORD_NET(TypeNetRelationRessources, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource1),
               ORV_CHAMP(IdentRessource2));
// The resources' genres, codes and names are taken from the resources on read.
template <>
struct TCorrespondance<TypeRelationRessources, TypeNetRelationRessources> {
    using A = TypeRelationRessources;
    using N = TypeNetRelationRessources;
    // Copie carries a value over as it is, while Reference turns a stored ident into the number of
    // the article it designates. cRequise marks a reference that must be present: a link with a
    // missing end means nothing.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroRessource1>(&N::IdentRessource1, cRequise),
              Reference<&A::NumeroRessource2>(&N::IdentRessource2, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

// The current record followed by one byte, 13 bytes in all. It describes data already written, so
// its fields must not change.
struct TypeNetRelationRessourcesAvant10_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentRessource1 = 0;
    uint32_t IdentRessource2 = 0;
    bool Obligatoire = false;  // ignored
};
ORV_RECORD_NET(TypeNetRelationRessourcesAvant10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource1),
               ORV_CHAMP(IdentRessource2), ORV_CHAMP(Obligatoire));
template <>
struct TCorrespondance<TypeRelationRessources, TypeNetRelationRessourcesAvant10_0_0> {
    using A = TypeRelationRessources;
    using N = TypeNetRelationRessourcesAvant10_0_0;
    // Obligatoire has no counterpart in the article. Listing it under Ignore accounts for the byte
    // explicitly instead of leaving a field without a word.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroRessource1>(&N::IdentRessource1, cRequise),
              Reference<&A::NumeroRessource2>(&N::IdentRessource2, cRequise), Ignore(&N::Obligatoire));
};

// Packed, it takes 13 bytes: the genre's single byte is followed at once by the resource's ident,
// with no padding. The current record starts with these same fields.
struct TypeNetRelationRessourceEleveAvant9_0_0 {
    uint32_t Ident = 0;
    uint8_t GenreRessource = 0;
    uint32_t IdentRessource = 0;
    uint32_t IdentEleve = 0;
};
ORV_RECORD_NET(TypeNetRelationRessourceEleveAvant9_0_0, ORV_CHAMP(Ident), ORV_CHAMP(GenreRessource),
               ORV_CHAMP(IdentRessource), ORV_CHAMP(IdentEleve));
// The fields both layouts of a student's link hold, of net record N.
template <class N>
constexpr auto ChampsRelationRessourceEleve() {
    using A = TypeRelationRessourceEleve;
    // Written once for the two layouts, which works because the current record inherits these
    // members. A change here affects the reading of both.
    return Liste(Copie(&A::Ident, &N::Ident), Copie(&A::GenreRessource, &N::GenreRessource),
                 Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise),
                 Reference<&A::NumeroEleve>(&N::IdentEleve, cRequise));
}
// Without dates: the record keeps the empty link's, from the start and without end.
template <>
struct TCorrespondance<TypeRelationRessourceEleve, TypeNetRelationRessourceEleveAvant9_0_0> {
    static constexpr auto Champs = ChampsRelationRessourceEleve<TypeNetRelationRessourceEleveAvant9_0_0>();
    // Old bases are read in parallel like recent ones. Any step added to this conversion must
    // therefore bear running on several threads at once.
    static constexpr TLectureParallele Parallele = TLectureParallele::Image;
};

// The 8.x layout, then the dates.
struct TypeNetRelationRessourceEleve : TypeNetRelationRessourceEleveAvant9_0_0 {
    // The dates come after the 13 inherited bytes and bring the record to 29.
    double DateEntree = 0;
    double DateSortie = 0;
};
// Lists the added fields alone, after those of the older record. Changing the older record would
// shift the dates too.
ORV_RECORD_NET_SUITE(TypeNetRelationRessourceEleve, TypeNetRelationRessourceEleveAvant9_0_0,
                     ORV_CHAMP(DateEntree), ORV_CHAMP(DateSortie));
// A university's largest link table: read on several threads.
template <>
struct TCorrespondance<TypeRelationRessourceEleve, TypeNetRelationRessourceEleve> {
    using A = TypeRelationRessourceEleve;
    using N = TypeNetRelationRessourceEleve;
    // The shared fields come first and the dates after them, in the order of the record.
    static constexpr auto Champs =
        Joindre(ChampsRelationRessourceEleve<N>(),
                Liste(Copie(&A::DateEntree, &N::DateEntree), Copie(&A::DateSortie, &N::DateSortie)));
    static constexpr TLectureParallele Parallele = TLectureParallele::Image;
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetRelationRessourcePartition {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    uint32_t IdentPartition = 0;
};
ORV_RECORD_NET(TypeNetRelationRessourcePartition, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(IdentPartition));
template <>
struct TCorrespondance<TypeRelationRessourcePartition, TypeNetRelationRessourcePartition> {
    using A = TypeRelationRessourcePartition;
    using N = TypeNetRelationRessourcePartition;
    // Both ends are required here, in agreement with the SQL columns, which do not take NULL.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise),
              Reference<&A::NumeroPartition>(&N::IdentPartition, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

// The genre sits beside the resource's ident, as in the students' links; packed, the record takes
// 17 bytes.
struct TypeNetRelationRessourceMatiere {
    uint32_t Ident = 0;
    uint8_t GenreRessource = 0;
    uint32_t IdentRessource = 0;
    uint32_t IdentMatiere = 0;
    uint32_t IdentMatierePerso = 0;
};
ORV_RECORD_NET(TypeNetRelationRessourceMatiere, ORV_CHAMP(Ident), ORV_CHAMP(GenreRessource),
               ORV_CHAMP(IdentRessource), ORV_CHAMP(IdentMatiere), ORV_CHAMP(IdentMatierePerso));
// The personal subject may be none.
template <>
struct TCorrespondance<TypeRelationRessourceMatiere, TypeNetRelationRessourceMatiere> {
    using A = TypeRelationRessourceMatiere;
    using N = TypeNetRelationRessourceMatiere;
    // The personal subject is the one reference where 0 is accepted, meaning none; its SQL column
    // takes NULL to match.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::GenreRessource, &N::GenreRessource),
              Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise),
              Reference<&A::NumeroMatiere>(&N::IdentMatiere, cRequise),
              Reference<&A::NumeroMatierePerso>(&N::IdentMatierePerso, cPeutEtreZero));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetRelationProfesseurDiplome {
    uint32_t Ident = 0;
    uint32_t IdentNumeroProfesseur = 0;
    uint32_t IdentNumeroDiplome = 0;
};
ORV_RECORD_NET(TypeNetRelationProfesseurDiplome, ORV_CHAMP(Ident), ORV_CHAMP(IdentNumeroProfesseur),
               ORV_CHAMP(IdentNumeroDiplome));
template <>
struct TCorrespondance<TypeRelationProfesseurDiplome, TypeNetRelationProfesseurDiplome> {
    using A = TypeRelationProfesseurDiplome;
    using N = TypeNetRelationProfesseurDiplome;
    // The fields have longer names in the record than in the article; the pairs given here are
    // what links them, not the names.
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident),
                                         Reference<&A::NumeroProfesseur>(&N::IdentNumeroProfesseur, cRequise),
                                         Reference<&A::NumeroDiplome>(&N::IdentNumeroDiplome, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetRelationProfesseurDiplomeAvant8_0_0 {
    // Placed first, it moves the three useful numbers 4 bytes along. Read with the current layout,
    // such a record would give its position as its ident, hence a separate form.
    int32_t Position = 0;  // ignored
    uint32_t Ident = 0;
    uint32_t IdentNumeroProfesseur = 0;
    uint32_t IdentNumeroDiplome = 0;
};
ORV_RECORD_NET(TypeNetRelationProfesseurDiplomeAvant8_0_0, ORV_CHAMP(Position), ORV_CHAMP(Ident),
               ORV_CHAMP(IdentNumeroProfesseur), ORV_CHAMP(IdentNumeroDiplome));
template <>
struct TCorrespondance<TypeRelationProfesseurDiplome, TypeNetRelationProfesseurDiplomeAvant8_0_0> {
    using A = TypeRelationProfesseurDiplome;
    using N = TypeNetRelationProfesseurDiplomeAvant8_0_0;
    // Position is skipped; what follows is the current field list, so the article shows no trace
    // of the layout it came from.
    static constexpr auto Champs = Liste(Ignore(&N::Position), Copie(&A::Ident, &N::Ident),
                                         Reference<&A::NumeroProfesseur>(&N::IdentNumeroProfesseur, cRequise),
                                         Reference<&A::NumeroDiplome>(&N::IdentNumeroDiplome, cRequise));
};

struct TypeNetRelationCoutProfesseur {
    uint32_t Ident = 0;
    uint32_t IdentProfesseur = 0;
    uint32_t IdentPromotion = 0;
    uint32_t IdentCout = 0;
};
ORV_RECORD_NET(TypeNetRelationCoutProfesseur, ORV_CHAMP(Ident), ORV_CHAMP(IdentProfesseur),
               ORV_CHAMP(IdentPromotion), ORV_CHAMP(IdentCout));
// Every reference may be none.
template <>
struct TCorrespondance<TypeRelationCoutProfesseur, TypeNetRelationCoutProfesseur> {
    using A = TypeRelationCoutProfesseur;
    using N = TypeNetRelationCoutProfesseur;
    // A 0 in any of the three references is accepted, so a row may, for instance, set a cost for a
    // teacher without a promotion. The SQL columns take NULL for the same reason.
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident),
                                         Reference<&A::NumeroProfesseur>(&N::IdentProfesseur, cPeutEtreZero),
                                         Reference<&A::NumeroPromotion>(&N::IdentPromotion, cPeutEtreZero),
                                         Reference<&A::NumeroCout>(&N::IdentCout, cPeutEtreZero));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetRelationLogisticienSalle {
    uint32_t Ident = 0;
    uint32_t IdentLogisticien = 0;
    uint32_t IdentSalle = 0;
};
ORV_RECORD_NET(TypeNetRelationLogisticienSalle, ORV_CHAMP(Ident), ORV_CHAMP(IdentLogisticien),
               ORV_CHAMP(IdentSalle));
template <>
struct TCorrespondance<TypeRelationLogisticienSalle, TypeNetRelationLogisticienSalle> {
    using A = TypeRelationLogisticienSalle;
    using N = TypeNetRelationLogisticienSalle;
    // Both references are required on reading: the link is dropped of its sense without either its
    // logistician or its room.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroLogisticien>(&N::IdentLogisticien, cRequise),
              Reference<&A::NumeroSalle>(&N::IdentSalle, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetPartition {
    uint32_t Ident = 0;
    // A QString here, where the layout before 8.0.0 has a short string; the SQL column is still
    // given a width of 30.
    QString Nom;
    uint32_t IdentClasse = 0;
    TColor CouleurParties = 0;
};
ORV_RECORD_NET(TypeNetPartition, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(IdentClasse),
               ORV_CHAMP(CouleurParties));
// A partition's fields, in its current layout and the one before 8.0.0.
template <class N>
constexpr auto ChampsPartition() {
    using A = TypePartition;
    // Works for both layouts because they name their members alike and Copie is given the type of
    // each name field. A field that exists in one layout only cannot be added here.
    return Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom),
                 Reference<&A::NumeroClasse>(&N::IdentClasse, cRequise),
                 Copie(&A::CouleurParties, &N::CouleurParties));
}
template <>
struct TCorrespondance<TypePartition, TypeNetPartition> {
    using N = TypeNetPartition;
    static constexpr auto Champs = ChampsPartition<TypeNetPartition>();
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetPartitionAvant8_0_0 {
    uint32_t Ident = 0;
    // Up to 30 ANSI characters. The conversion to the article's wide name is done by the copy in
    // ChampsPartition.
    TypeChaineCourte30Ansi Nom;
    uint32_t IdentClasse = 0;
    TColor CouleurParties = 0;
};
ORV_RECORD_NET(TypeNetPartitionAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(IdentClasse),
               ORV_CHAMP(CouleurParties));
template <>
struct TCorrespondance<TypePartition, TypeNetPartitionAvant8_0_0> {
    // No SQL() here: once read, an old partition is an ordinary article, described by the current
    // layout.
    static constexpr auto Champs = ChampsPartition<TypeNetPartitionAvant8_0_0>();
};

// The same three fields as a link between resources, but a type of its own, so either table can
// change its layout without touching the other.
struct TypeNetLiensPartie {
    uint32_t Ident = 0;
    uint32_t IdentRessource1 = 0;
    uint32_t IdentRessource2 = 0;
};
ORV_RECORD_NET(TypeNetLiensPartie, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource1), ORV_CHAMP(IdentRessource2));
template <>
struct TCorrespondance<TypeLiensPartie, TypeNetLiensPartie> {
    using A = TypeLiensPartie;
    using N = TypeNetLiensPartie;
    // The class names its ends 1 and 2 without giving them a role; their order is carried over
    // unchanged.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroRessource1>(&N::IdentRessource1, cRequise),
              Reference<&A::NumeroRessource2>(&N::IdentRessource2, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetLiensPartieAvant10_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentRessource1 = 0;
    uint32_t IdentRessource2 = 0;
    // Last in the record, so the three numbers before it sit where the current layout has them;
    // the record's size is what differs, 13 bytes against 12.
    bool Obligatoire = false;  // ignored
};
ORV_RECORD_NET(TypeNetLiensPartieAvant10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource1),
               ORV_CHAMP(IdentRessource2), ORV_CHAMP(Obligatoire));
template <>
struct TCorrespondance<TypeLiensPartie, TypeNetLiensPartieAvant10_0_0> {
    using A = TypeLiensPartie;
    using N = TypeNetLiensPartieAvant10_0_0;
    // Same reading as the current layout once Obligatoire is passed over.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroRessource1>(&N::IdentRessource1, cRequise),
              Reference<&A::NumeroRessource2>(&N::IdentRessource2, cRequise), Ignore(&N::Obligatoire));
};

// Weeks 1 to 52 in order.
struct TypeNetQuotitesProfesseur {
    uint32_t Ident = 0;
    uint32_t IdentProfesseur = 0;
    // Index 0 is week 1 and index 51 is week 52. With the two numbers before it, the record takes
    // 216 bytes: 8, then 52 times 4.
    std::array<int32_t, 52> Quotites{};
};
ORV_RECORD_NET(TypeNetQuotitesProfesseur, ORV_CHAMP(Ident), ORV_CHAMP(IdentProfesseur), ORV_CHAMP(Quotites));
template <>
struct TCorrespondance<TypeQuotitesProfesseur, TypeNetQuotitesProfesseur> {
    using A = TypeQuotitesProfesseur;
    using N = TypeNetQuotitesProfesseur;
    // The article wraps its weekly values in a type of its own; Chemin goes through it to the
    // array inside, which is copied as a whole. Both arrays must therefore keep the same weeks at
    // the same indexes.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroProfesseur>(&N::IdentProfesseur, cRequise),
              Copie(Chemin(&A::Quotites, &TypeFixedArrayOfValeurHebdomadaire::FValeurs), &N::Quotites));
    static TDescriptionSQLDeclaree SQL();
};

// The two layouts of a status differ by the type of the name alone, hence a template on it. A
// field added here would alter the older layout as well, which has to stay as it was written.
template <class TNom>
struct TypeNetStatutProfesseurDe {
    uint32_t Ident = 0;
    TNom Nom;
    int32_t Quotite = 0;
    int32_t T1 = 0;
    int32_t T2Forfait = 0;
    int32_t T3 = 0;
    bool Defaut = false;
    int32_t QuotiteHebdomadaire = 0;
    int32_t MaxT1ParSemaine = 0;
    int32_t MaxT1ParCycle = 0;
    // Weeks in which the status applies. It may arrive without a usable week, which is put right
    // after reading by DomaineApplicationStatutLu.
    TypeDomaine DomaineApplication;
};
// Lists the fields once for both layouts, in stored order; a macro is used so that each record
// type can be declared with the same list.
#define ORV_NET_STATUT_PROFESSEUR(R)                                                                       \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Quotite), ORV_CHAMP(T1),                 \
                   ORV_CHAMP(T2Forfait), ORV_CHAMP(T3), ORV_CHAMP(Defaut), ORV_CHAMP(QuotiteHebdomadaire), \
                   ORV_CHAMP(MaxT1ParSemaine), ORV_CHAMP(MaxT1ParCycle), ORV_CHAMP(DomaineApplication))
// 103 bytes, a wide name; before 8.0.0, 72 bytes and an ANSI name.
using TypeNetStatutProfesseur = TypeNetStatutProfesseurDe<TypeChaineCourte30>;
using TypeNetStatutProfesseurAvant8_0_0 = TypeNetStatutProfesseurDe<TypeChaineCourte30Ansi>;
// The sizes can be checked by hand: the numbers and the flag take 33 bytes, which leaves 70 for
// the name and domain here and 39 in the older layout. The domain is the same type in both, so the
// 31 bytes of difference come from the name.
ORV_NET_STATUT_PROFESSEUR(TypeNetStatutProfesseur);
ORV_NET_STATUT_PROFESSEUR(TypeNetStatutProfesseurAvant8_0_0);
// Both forms' fields, the older one's ANSI name read into the wide one.
template <class N>
constexpr auto ChampsStatutProfesseur() {
    using A = TypeStatutProfesseur;
    // Values are copied as they are, with no unit conversion; the one correction, that of the
    // domain, comes after the reading.
    return Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom), Copie(&A::Quotite, &N::Quotite),
                 Copie(&A::T1, &N::T1), Copie(&A::T2Forfait, &N::T2Forfait), Copie(&A::T3, &N::T3),
                 Copie(&A::Defaut, &N::Defaut), Copie(&A::QuotiteHebdomadaire, &N::QuotiteHebdomadaire),
                 Copie(&A::MaxT1ParSemaine, &N::MaxT1ParSemaine), Copie(&A::MaxT1ParCycle, &N::MaxT1ParCycle),
                 Copie(&A::DomaineApplication, &N::DomaineApplication));
}
// An application domain read without any week of the year stands for weeks 1 to 41.
void DomaineApplicationStatutLu(TypeStatutProfesseur& AStatut);
template <>
struct TCorrespondance<TypeStatutProfesseur, TypeNetStatutProfesseur> {
    static constexpr auto Champs = ChampsStatutProfesseur<TypeNetStatutProfesseur>();
    // Both layouts have this same step, so a status without weeks gets the same domain whatever
    // the version of its base.
    static void ApresLecture(TypeStatutProfesseur& AStatut) { DomaineApplicationStatutLu(AStatut); }
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeStatutProfesseur, TypeNetStatutProfesseurAvant8_0_0> {
    static constexpr auto Champs = ChampsStatutProfesseur<TypeNetStatutProfesseurAvant8_0_0>();
    static void ApresLecture(TypeStatutProfesseur& AStatut) { DomaineApplicationStatutLu(AStatut); }
};

// A template on the way the administered party is stored, the single difference between the two
// layouts.
template <class TAdministre>
struct TypeNetProtectionRessourceDe {
    uint32_t Ident = 0;
    uint8_t GenreRessource = 0;
    // To be read with the genre just before it, which is stored even though the ident alone
    // designates the resource.
    uint32_t IdentRessource = 0;
    TAdministre NetAdministre;
};
#define ORV_NET_PROTECTION_RESSOURCE(R)                                                       \
    ORV_RECORD_NET(R, ORV_CHAMP(Ident), ORV_CHAMP(GenreRessource), ORV_CHAMP(IdentRessource), \
                   ORV_CHAMP(NetAdministre))
// 14 bytes; before 8.0.0, 46 bytes and the party by name or login.
using TypeNetProtectionRessource = TypeNetProtectionRessourceDe<TypeNetAdministre>;
using TypeNetProtectionRessourceAvant8_0_0 = TypeNetProtectionRessourceDe<TypeNetAdministreAnsi>;
// The first three fields take 9 bytes when packed, which leaves 5 for the party in the current
// layout and 37 in the ANSI one.
ORV_NET_PROTECTION_RESSOURCE(TypeNetProtectionRessource);
ORV_NET_PROTECTION_RESSOURCE(TypeNetProtectionRessourceAvant8_0_0);

// The resource's genre travels as its byte.
template <>
struct TCorrespondance<TypeProtectionRessource, TypeNetProtectionRessource> {
    using A = TypeProtectionRessource;
    using N = TypeNetProtectionRessource;
    // The list shared by protections is told which fields designate the protected object; the
    // genre, particular to resources, is added to it. The older layout has no such list, as its
    // form converts by hand.
    static constexpr auto Champs = Joindre(ChampsProtection<A, N, &A::NumeroRessource, &N::IdentRessource>(),
                                           Liste(Copie(&A::GenreRessource, &N::GenreRessource)));
};

// Resource availabilities travel in TypeNetDisponibilite, as the courses' own.
template <>
struct TCorrespondance<TypeDisponibiliteRessource, TypeNetDisponibilite> {
    static constexpr auto Champs =
        ChampsDisponibilite<TypeDisponibiliteRessource, &TypeDisponibiliteRessource::NumeroRessource>();
    // The columns come from the helper shared by availabilities; only the table's name and the
    // foreign key's are given here.
    static TDescriptionSQLDeclaree SQL() {
        return DisponibiliteSQL(u"ORV_DISPONIBILITERESSOURCE", u"FK_DISPONIBILITERESSOURCERESS");
    }
};

// Declares the net forms of these tables on the net base.
void DeclarerFormesNetRelationsRessource();

// The teacher statuses a new base starts with, in their order; the first is the one
// marked default when the base has none.
struct TStatutProfesseurInitial {
    // Points to a literal of the static table, so it is not to be freed and stays valid for the
    // whole run.
    const char16_t* Nom;
    // In the same units as the fields of the same names in the status article, to which they are
    // passed unconverted.
    int32_t Quotite, T1, T3;
};
// The span views a static array, so it can be kept. Its order is part of the contract: callers
// rely on the first entry being the candidate for default.
std::span<const TStatutProfesseurInitial> StatutsProfesseurInitiaux();

}  // namespace orv
