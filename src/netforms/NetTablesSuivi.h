// Net forms of the course follow-up: cancellations of courses and the resources they
// concern, reasons of cancellation, roll calls, absences of students and their reasons;
// and the rows a base starts with: one default reason of cancellation and eleven reasons
// of absence, made through their services.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>

#include "model/planning/Absences.h"
#include "model/planning/AnnulationCours.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"

namespace orv {

class TParametresTemps;
class TXiCopieUtilisateur;
class TXiCours;
class TXiEleve;
class TXiLettreType;
class TXiMatiere;
class TXiMotifAbsence;
class TXiMotifAnnulation;
class TXiPonderation;
class TXiRessource;
class TXiSMSType;
class TXiSite;
class TXiTypologieCours;

ORV_RESOURCESTRING(NetTableOV_MotifAnnulation_RS_Annulation, u"Annulation");
ORV_RESOURCESTRING(NetTableOV_AbsenceEleve_RS_HorsGrille, u"Absence hors grille");

// --- net records (packed) ---

struct TypeNetAnnulationCours {
    uint32_t Ident = 0;
    uint32_t IdentCours = 0;
    TypeDomaine DomaineAnnulation;
    int32_t Place = 0;
    int32_t Duree = 0;
    uint32_t IdentMatiere = 0;
    uint32_t IdentTypologie = 0;
    uint32_t IdentSite = 0;
    uint32_t IdentPonderation = 0;
    uint32_t IdentMotifAnnulation = 0;
    TDateTime DateAnnulation = 0;
    TypeGenreModifiant GenreModifiant = TypeGenreModifiant::dmUtilisateur;
    uint32_t IdentModifiant = 0;
};
ORV_RECORD_NET(TypeNetAnnulationCours, ORV_CHAMP(Ident), ORV_CHAMP(IdentCours), ORV_CHAMP(DomaineAnnulation),
               ORV_CHAMP(Place), ORV_CHAMP(Duree), ORV_CHAMP(IdentMatiere), ORV_CHAMP(IdentTypologie),
               ORV_CHAMP(IdentSite), ORV_CHAMP(IdentPonderation), ORV_CHAMP(IdentMotifAnnulation),
               ORV_CHAMP(DateAnnulation), ORV_CHAMP(GenreModifiant), ORV_CHAMP(IdentModifiant));
// The fields both layouts of a cancellation hold, of net record N: the subject and the
// course kind are required; the modifier is in the table its kind names (the kind is copied
// before it). A kind out of range, a damaged byte, reads 0 rather than a user copy.
template <class N>
constexpr auto ChampsAnnulationCours() {
    using A = TypeAnnulationCours;
    return Liste(Copie(&A::Ident, &N::Ident), Copie(&A::DomaineAnnulation, &N::DomaineAnnulation),
                 Copie(&A::Place, &N::Place), Copie(&A::Duree, &N::Duree),
                 Reference<&A::NumeroMatiere>(&N::IdentMatiere, cRequise),
                 Reference<&A::NumeroTypologie>(&N::IdentTypologie, cRequise),
                 Reference<&A::NumeroSite>(&N::IdentSite, cPeutEtreZero),
                 Reference<&A::NumeroPonderation>(&N::IdentPonderation, cPeutEtreZero),
                 Reference<&A::NumeroMotifAnnulation>(&N::IdentMotifAnnulation, cPeutEtreZero),
                 Copie(&A::DateAnnulation, &N::DateAnnulation), Copie(&A::GenreModifiant, &N::GenreModifiant),
                 ReferenceSelon(&A::GenreModifiant, &A::Modifiant, &N::IdentModifiant, cPeutEtreZero,
                                Genre<TypeGenreModifiant::dmUtilisateur, TXiCopieUtilisateur>(),
                                Genre<TypeGenreModifiant::dmRessource, TXiRessource>()));
}
// The course first; the grid's conversion of the slot reads the time parameters.
template <>
struct TCorrespondance<TypeAnnulationCours, TypeNetAnnulationCours> {
    using A = TypeAnnulationCours;
    using N = TypeNetAnnulationCours;
    static constexpr auto Champs = Joindre(Liste(Reference<&A::NumeroCours>(&N::IdentCours, cPeutEtreZero)),
                                           ChampsAnnulationCours<N>(), Liste(Consulte<TParametresTemps>()));
    static TDescriptionSQLDeclaree SQL();
};

// Laid out with alignment: three bytes after the modifier's kind.
struct TypeNetAnnulationCoursAvant10_0_1 {
    uint32_t Ident = 0;
    TypeDomaine DomaineAnnulation;
    int32_t Place = 0;
    int32_t Duree = 0;
    uint32_t IdentMatiere = 0;
    uint32_t IdentTypologie = 0;
    uint32_t IdentSite = 0;
    uint32_t IdentPonderation = 0;
    uint32_t IdentMotifAnnulation = 0;
    TDateTime DateAnnulation = 0;
    TypeGenreModifiant GenreModifiant = TypeGenreModifiant::dmUtilisateur;
    std::array<uint8_t, 3> Alignement{};
    uint32_t IdentModifiant = 0;
};
ORV_RECORD_NET(TypeNetAnnulationCoursAvant10_0_1, ORV_CHAMP(Ident), ORV_CHAMP(DomaineAnnulation),
               ORV_CHAMP(Place), ORV_CHAMP(Duree), ORV_CHAMP(IdentMatiere), ORV_CHAMP(IdentTypologie),
               ORV_CHAMP(IdentSite), ORV_CHAMP(IdentPonderation), ORV_CHAMP(IdentMotifAnnulation),
               ORV_CHAMP(DateAnnulation), ORV_CHAMP(GenreModifiant), ORV_CHAMP(Alignement),
               ORV_CHAMP(IdentModifiant));
// No course yet: the cancellation reads with none.
template <>
struct TCorrespondance<TypeAnnulationCours, TypeNetAnnulationCoursAvant10_0_1> {
    using N = TypeNetAnnulationCoursAvant10_0_1;
    static constexpr auto Champs = Joindre(ChampsAnnulationCours<N>(), Liste(Ignore(&N::Alignement)));
};

struct TypeNetRelationAnnulationCoursRessource {
    uint32_t Ident = 0;
    uint32_t IdentAnnulationCours = 0;
    uint32_t IdentRessource = 0;
    TypeDomaine DomaineRelation;
};
ORV_RECORD_NET(TypeNetRelationAnnulationCoursRessource, ORV_CHAMP(Ident), ORV_CHAMP(IdentAnnulationCours),
               ORV_CHAMP(IdentRessource), ORV_CHAMP(DomaineRelation));
// A zero cancellation or resource is reported like a missing one.
template <>
struct TCorrespondance<TypeRelationAnnulationCoursRessource, TypeNetRelationAnnulationCoursRessource> {
    using A = TypeRelationAnnulationCoursRessource;
    using N = TypeNetRelationAnnulationCoursRessource;
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident), Reference<&A::NumeroAnnulationCours>(&N::IdentAnnulationCours, cRequise),
        Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise),
        Copie(&A::DomaineRelation, &N::DomaineRelation));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetMotifAnnulation {
    uint32_t Ident = 0;
    QString Libelle;
    bool EstDefaut = false;
};
ORV_RECORD_NET(TypeNetMotifAnnulation, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(EstDefaut));
template <>
struct TCorrespondance<TypeMotifAnnulation, TypeNetMotifAnnulation> {
    using A = TypeMotifAnnulation;
    using N = TypeNetMotifAnnulation;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle),
                                         Copie(&A::EstDefaut, &N::EstDefaut));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetAppel {
    uint32_t Ident = 0;
    uint32_t IdentCours = 0;
    uint32_t Semaine = 0;
};
ORV_RECORD_NET(TypeNetAppel, ORV_CHAMP(Ident), ORV_CHAMP(IdentCours), ORV_CHAMP(Semaine));
// A roll call is of a course: a zero one is reported like a missing one.
template <>
struct TCorrespondance<TypeAppel, TypeNetAppel> {
    using A = TypeAppel;
    using N = TypeNetAppel;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroCours>(&N::IdentCours, cRequise),
              Copie(&A::Semaine, &N::Semaine));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetAbsenceEleve {
    uint32_t Ident = 0;
    uint32_t SemaineDebut = 0;
    int32_t PlaceDebut = 0;
    uint32_t SemaineFin = 0;
    int32_t PlaceFin = 0;
    uint32_t IdentEleve = 0;
    bool Reglee = false;
    uint32_t IdentMotifAbsence = 0;
    uint32_t IdentLettreTypeEleve = 0;
    uint32_t IdentLettreTypeResponsable = 0;
    uint32_t IdentSMSTypeEleve = 0;
    uint32_t IdentSMSTypeResponsable = 0;
    int32_t CompteurLettresEnvoyees = 0;
    int32_t CompteurSMSEnvoyes = 0;
};
ORV_RECORD_NET(TypeNetAbsenceEleve, ORV_CHAMP(Ident), ORV_CHAMP(SemaineDebut), ORV_CHAMP(PlaceDebut),
               ORV_CHAMP(SemaineFin), ORV_CHAMP(PlaceFin), ORV_CHAMP(IdentEleve), ORV_CHAMP(Reglee),
               ORV_CHAMP(IdentMotifAbsence), ORV_CHAMP(IdentLettreTypeEleve),
               ORV_CHAMP(IdentLettreTypeResponsable), ORV_CHAMP(IdentSMSTypeEleve),
               ORV_CHAMP(IdentSMSTypeResponsable), ORV_CHAMP(CompteurLettresEnvoyees),
               ORV_CHAMP(CompteurSMSEnvoyes));
// The fields both layouts of an absence hold, of net record N: the student is required,
// each template may be none.
template <class N>
constexpr auto ChampsAbsenceEleve() {
    using A = TypeAbsenceEleve;
    return Liste(Copie(&A::Ident, &N::Ident), Copie(&A::SemaineDebut, &N::SemaineDebut),
                 Copie(&A::PlaceDebut, &N::PlaceDebut), Copie(&A::SemaineFin, &N::SemaineFin),
                 Copie(&A::PlaceFin, &N::PlaceFin), Reference<&A::NumeroEleve>(&N::IdentEleve, cRequise),
                 Copie(&A::Reglee, &N::Reglee),
                 Reference<&A::NumeroLettreTypeEleve>(&N::IdentLettreTypeEleve, cPeutEtreZero),
                 Reference<&A::NumeroLettreTypeResponsable>(&N::IdentLettreTypeResponsable, cPeutEtreZero),
                 Reference<&A::NumeroSMSTypeEleve>(&N::IdentSMSTypeEleve, cPeutEtreZero),
                 Reference<&A::NumeroSMSTypeResponsable>(&N::IdentSMSTypeResponsable, cPeutEtreZero),
                 Copie(&A::CompteurLettresEnvoyees, &N::CompteurLettresEnvoyees),
                 Copie(&A::CompteurSMSEnvoyes, &N::CompteurSMSEnvoyes));
}
// The reason, which may be none, last; the grid's conversion of the span reads the time
// parameters.
template <>
struct TCorrespondance<TypeAbsenceEleve, TypeNetAbsenceEleve> {
    using A = TypeAbsenceEleve;
    using N = TypeNetAbsenceEleve;
    static constexpr auto Champs =
        Joindre(ChampsAbsenceEleve<N>(),
                Liste(Reference<&A::NumeroMotifAbsence>(&N::IdentMotifAbsence, cPeutEtreZero),
                      Consulte<TParametresTemps>()));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetAbsenceEleveAvant10_0_0 {
    uint32_t Ident = 0;
    uint32_t SemaineDebut = 0;
    uint32_t PlaceDebut = 0;
    uint32_t SemaineFin = 0;
    uint32_t PlaceFin = 0;
    uint32_t IdentEleve = 0;
    bool Reglee = false;
    uint32_t IdentLettreTypeEleve = 0;
    uint32_t IdentLettreTypeResponsable = 0;
    uint32_t IdentSMSTypeEleve = 0;
    uint32_t IdentSMSTypeResponsable = 0;
    int32_t CompteurLettresEnvoyees = 0;
    int32_t CompteurSMSEnvoyes = 0;
};
ORV_RECORD_NET(TypeNetAbsenceEleveAvant10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(SemaineDebut),
               ORV_CHAMP(PlaceDebut), ORV_CHAMP(SemaineFin), ORV_CHAMP(PlaceFin), ORV_CHAMP(IdentEleve),
               ORV_CHAMP(Reglee), ORV_CHAMP(IdentLettreTypeEleve), ORV_CHAMP(IdentLettreTypeResponsable),
               ORV_CHAMP(IdentSMSTypeEleve), ORV_CHAMP(IdentSMSTypeResponsable),
               ORV_CHAMP(CompteurLettresEnvoyees), ORV_CHAMP(CompteurSMSEnvoyes));
// No reason yet: the form gives it from whether the absence is settled.
template <>
struct TCorrespondance<TypeAbsenceEleve, TypeNetAbsenceEleveAvant10_0_0> {
    static constexpr auto Champs = ChampsAbsenceEleve<TypeNetAbsenceEleveAvant10_0_0>();
};

struct TypeNetMotifAbsence {
    uint32_t Ident = 0;
    TColor Couleur = 0;
    QString Libelle;
    bool EstParDefaut = false;
    bool EstJustifie = false;
    uint32_t IdentLettreTypeEleve = 0;
    uint32_t IdentLettreTypeResponsable = 0;
    uint32_t IdentSMSTypeEleve = 0;
    uint32_t IdentSMSTypeResponsable = 0;
};
ORV_RECORD_NET(TypeNetMotifAbsence, ORV_CHAMP(Ident), ORV_CHAMP(Couleur), ORV_CHAMP(Libelle),
               ORV_CHAMP(EstParDefaut), ORV_CHAMP(EstJustifie), ORV_CHAMP(IdentLettreTypeEleve),
               ORV_CHAMP(IdentLettreTypeResponsable), ORV_CHAMP(IdentSMSTypeEleve),
               ORV_CHAMP(IdentSMSTypeResponsable));
// Each template may be none.
template <>
struct TCorrespondance<TypeMotifAbsence, TypeNetMotifAbsence> {
    using A = TypeMotifAbsence;
    using N = TypeNetMotifAbsence;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Couleur, &N::Couleur), Copie(&A::Libelle, &N::Libelle),
              Copie(&A::EstParDefaut, &N::EstParDefaut), Copie(&A::EstJustifie, &N::EstJustifie),
              Reference<&A::LettreTypeEleve>(&N::IdentLettreTypeEleve, cPeutEtreZero),
              Reference<&A::LettreTypeResponsable>(&N::IdentLettreTypeResponsable, cPeutEtreZero),
              Reference<&A::SMSTypeEleve>(&N::IdentSMSTypeEleve, cPeutEtreZero),
              Reference<&A::SMSTypeResponsable>(&N::IdentSMSTypeResponsable, cPeutEtreZero));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetMotifAbsenceAvant10_0_1 {
    uint32_t Ident = 0;
    TColor Couleur = 0;
    QString Libelle;
    bool EstParDefaut = false;
    bool EstJustifie = false;
    uint32_t IdentLettreType = 0;
    uint32_t IdentSMSType = 0;
};
ORV_RECORD_NET(TypeNetMotifAbsenceAvant10_0_1, ORV_CHAMP(Ident), ORV_CHAMP(Couleur), ORV_CHAMP(Libelle),
               ORV_CHAMP(EstParDefaut), ORV_CHAMP(EstJustifie), ORV_CHAMP(IdentLettreType),
               ORV_CHAMP(IdentSMSType));
// One letter and one SMS template, the student's; the guardian's read as none.
template <>
struct TCorrespondance<TypeMotifAbsence, TypeNetMotifAbsenceAvant10_0_1> {
    using A = TypeMotifAbsence;
    using N = TypeNetMotifAbsenceAvant10_0_1;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Couleur, &N::Couleur), Copie(&A::Libelle, &N::Libelle),
              Copie(&A::EstParDefaut, &N::EstParDefaut), Copie(&A::EstJustifie, &N::EstJustifie),
              Reference<&A::LettreTypeEleve>(&N::IdentLettreType, cPeutEtreZero),
              Reference<&A::SMSTypeEleve>(&N::IdentSMSType, cPeutEtreZero));
};

// One of the reasons of absence a base starts with.
struct TypeMotifAbsenceInitial {
    const char16_t* Libelle;
    TColor Couleur;
    bool EstJustifie;
    bool EstParDefaut;
};
// The eleven, in the order they are made.
std::span<const TypeMotifAbsenceInitial> MotifsAbsenceInitiaux();

// Declares the net forms of the six tables on the net base.
void DeclarerFormesNetSuivi();

}  // namespace orv
