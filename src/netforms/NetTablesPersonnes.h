// Net forms of the staff, the planning's copies of users and user groups, and the short
// reference lists the people tables point to (civilities, professions, situations,
// countries, places, provinces, admission modes); and the conversion of the old user
// references (encrypted owner logins, group names) into user copies.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/users/Administre.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/ChainesCourtesNet.h"
#include "netforms/DispositionsAnciennes.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"

namespace orv {

class TBaseXiOV;
struct TypeNetAdministreAnsi;

ORV_RESOURCESTRING(NetTableOV_Civilite_RS_M, u"M.");
ORV_RESOURCESTRING(NetTableOV_Civilite_RS_Mlle, u"Mlle");
ORV_RESOURCESTRING(NetTableOV_Civilite_RS_Mme, u"Mme");

// --- net records (packed) ---

struct TypeNetPersonnel {
    uint32_t Ident = 0;
    TypeGenrePersonnel Genre = TypeGenrePersonnel::GP_Appariteur;
    uint32_t IdentTableExterne = 0;
    TypeEspacePointNet EspacePNet = TypeEspacePointNet::EPN_Aucun;
    uint32_t IdentCivilite = 0;
    QString Nom, Prenoms, Email, TelephoneFixe;
    TypeTelephonePortable TelephonePortable;
    QString IdentifiantCAS, IdentifiantConnexion, MotDePasse;
};
ORV_RECORD_NET(TypeNetPersonnel, ORV_CHAMP(Ident), ORV_CHAMP(Genre), ORV_CHAMP(IdentTableExterne),
               ORV_CHAMP(EspacePNet), ORV_CHAMP(IdentCivilite), ORV_CHAMP(Nom), ORV_CHAMP(Prenoms),
               ORV_CHAMP(Email), ORV_CHAMP(TelephoneFixe), ORV_CHAMP(TelephonePortable),
               ORV_CHAMP(IdentifiantCAS), ORV_CHAMP(IdentifiantConnexion), ORV_CHAMP(MotDePasse));
// The user copy a member of staff stands for and the civility may each be none.
template <>
struct TCorrespondance<TypePersonnel, TypeNetPersonnel> {
    using A = TypePersonnel;
    using N = TypeNetPersonnel;
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident), Copie(&A::Genre, &N::Genre),
        Reference<&A::NoTableExterne>(&N::IdentTableExterne, cPeutEtreZero),
        Copie(&A::EspacePNet, &N::EspacePNet),
        Reference<&A::NumeroCivilite>(&N::IdentCivilite, cPeutEtreZero), Copie(&A::Nom, &N::Nom),
        Copie(&A::Prenoms, &N::Prenoms), Copie(&A::Email, &N::Email),
        Copie(&A::TelephoneFixe, &N::TelephoneFixe), Copie(&A::TelephonePortable, &N::TelephonePortable),
        Copie(&A::IdentifiantCAS, &N::IdentifiantCAS),
        Copie(&A::IdentifiantConnexion, &N::IdentifiantConnexion), Copie(&A::MotDePasse, &N::MotDePasse));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetCopieUtilisateur {
    uint32_t Ident = 0;
    uint32_t IdentOriginal = 0;
    QString Nom, Prenom;
    uint32_t IdentCopieGroupe = 0;
};
ORV_RECORD_NET(TypeNetCopieUtilisateur, ORV_CHAMP(Ident), ORV_CHAMP(IdentOriginal), ORV_CHAMP(Nom),
               ORV_CHAMP(Prenom), ORV_CHAMP(IdentCopieGroupe));

struct TypeNetCopieUtilisateurAvant10_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentOriginal = 0;
    QString Nom;
    uint32_t IdentCopieGroupe = 0;
};
ORV_RECORD_NET(TypeNetCopieUtilisateurAvant10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentOriginal), ORV_CHAMP(Nom),
               ORV_CHAMP(IdentCopieGroupe));

struct TypeNetCopieGroupeUtilisateur {
    uint32_t Ident = 0;
    uint32_t IdentOriginal = 0;
    QString Nom;
};
ORV_RECORD_NET(TypeNetCopieGroupeUtilisateur, ORV_CHAMP(Ident), ORV_CHAMP(IdentOriginal), ORV_CHAMP(Nom));

// Ident then one string: civilities, professions, situations, provinces.
struct TypeNetLibelleSimple {
    uint32_t Ident = 0;
    QString Texte;
};
ORV_RECORD_NET(TypeNetLibelleSimple, ORV_CHAMP(Ident), ORV_CHAMP(Texte));
// A text alone: the read looks at no other table.
template <>
struct TCorrespondance<TypeCivilite, TypeNetLibelleSimple> {
    static constexpr auto Champs = Liste(Copie(&TypeCivilite::Ident, &TypeNetLibelleSimple::Ident),
                                         Copie(&TypeCivilite::Nom, &TypeNetLibelleSimple::Texte));
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeProfession, TypeNetLibelleSimple> {
    static constexpr auto Champs = Liste(Copie(&TypeProfession::Ident, &TypeNetLibelleSimple::Ident),
                                         Copie(&TypeProfession::Libelle, &TypeNetLibelleSimple::Texte));
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeSituation, TypeNetLibelleSimple> {
    static constexpr auto Champs = Liste(Copie(&TypeSituation::Ident, &TypeNetLibelleSimple::Ident),
                                         Copie(&TypeSituation::Libelle, &TypeNetLibelleSimple::Texte));
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeProvince, TypeNetLibelleSimple> {
    static constexpr auto Champs = Liste(Copie(&TypeProvince::Ident, &TypeNetLibelleSimple::Ident),
                                         Copie(&TypeProvince::Nom, &TypeNetLibelleSimple::Texte));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetCiviliteAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte5Ansi Nom;
};
ORV_RECORD_NET(TypeNetCiviliteAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

struct TypeNetCiviliteAvant10_0_2 {
    uint32_t Ident = 0;
    TypeChaineCourte5 Nom;
};
ORV_RECORD_NET(TypeNetCiviliteAvant10_0_2, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

struct TypeNetPays {
    uint32_t Ident = 0;
    QString Code, Nom, Nationalite;
};
ORV_RECORD_NET(TypeNetPays, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Nom), ORV_CHAMP(Nationalite));
template <>
struct TCorrespondance<TypePays, TypeNetPays> {
    using A = TypePays;
    using N = TypeNetPays;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Code, &N::Code),
                                         Copie(&A::Nom, &N::Nom), Copie(&A::Nationalite, &N::Nationalite));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetPaysAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte3Ansi Code;
    TypeChaineCourte30Ansi Nom;
    TypeChaineCourte30Ansi Nationalite;
};
ORV_RECORD_NET(TypeNetPaysAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Nom),
               ORV_CHAMP(Nationalite));

struct TypeNetLieu {
    uint32_t Ident = 0;
    uint32_t IdentPays = 0;
    QString Libelle;
};
ORV_RECORD_NET(TypeNetLieu, ORV_CHAMP(Ident), ORV_CHAMP(IdentPays), ORV_CHAMP(Libelle));
// A place's country may be none.
template <>
struct TCorrespondance<TypeLieu, TypeNetLieu> {
    using A = TypeLieu;
    using N = TypeNetLieu;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroPays>(&N::IdentPays, cPeutEtreZero),
              Copie(&A::Libelle, &N::Libelle));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetLieuAvant8_0_0 {
    uint32_t Ident = 0;
    uint32_t IdentPays = 0;
    TypeChaineCourte30Ansi Libelle;
};
ORV_RECORD_NET(TypeNetLieuAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(IdentPays), ORV_CHAMP(Libelle));

struct TypeNetModaliteAdmission {
    uint32_t Ident = 0;
    TypeChaineCourte60 Libelle;
};
ORV_RECORD_NET(TypeNetModaliteAdmission, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));
template <>
struct TCorrespondance<TypeModaliteAdmission, TypeNetModaliteAdmission> {
    using A = TypeModaliteAdmission;
    using N = TypeNetModaliteAdmission;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetModaliteAdmissionAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte60Ansi Libelle;
};
ORV_RECORD_NET(TypeNetModaliteAdmissionAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Libelle));

// The copy of the user whose old encrypted login (36 bytes) is AOctets: found by name
// with an empty first name, else added; 0 for an empty login.
uint32_t NumeroCopieUtilisateurDepuisLogin(TBaseXiOV& ABase, QByteArrayView AOctets);
// The copy of the user group of that name, else a new one; 0 for an empty name.
uint32_t NumeroCopieGroupeDepuisNom(TBaseXiOV& ABase, const QString& ANom);
// The old administered party (37 bytes): a group by its ANSI name, a user by its
// encrypted login, the copy added when missing. A genre out of range leaves AAdministre
// zero and sets AErreur.
void AdministreDepuisNetAdministreAnsi(TBaseXiOV& ABase, const TypeNetAdministreAnsi& ANet,
                                       TypeAdministre& AAdministre, Ref<IErreur>& AErreur);

// How a new base gets its civilities: the civility service's creation, registered by
// whoever offers that service. Answers the new number.
using TCreationCiviliteOV = std::function<uint32_t(TBaseXiOV& ABase, const QString& ANom)>;
void DeclarerCreationCiviliteOV(TCreationCiviliteOV ACreation);

// Declares the net forms of the ten tables on the net base.
void DeclarerFormesNetPersonnes();

// Older forms read as one raw buffer.
const TDispositionForme& DispositionCiviliteAvant8();
const TDispositionForme& DispositionCiviliteAvant10_0_2();
const TDispositionForme& DispositionPaysAvant8();
const TDispositionForme& DispositionLieuAvant8();
const TDispositionForme& DispositionModaliteAdmissionAvant8();

}  // namespace orv
