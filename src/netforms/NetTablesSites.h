// Net forms of the sites and their travel times, the long labels of classes and rooms,
// the week calendars and the public holidays; and the first rows of a base: the
// default site "Principal", the travel times to and from it, the default calendar.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "model/planning/Partition.h"
#include "model/reference/Calendrier.h"
#include "model/reference/Site.h"
#include "netforms/DispositionsAnciennes.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"

namespace orv {

class TXiCopieUtilisateur;
class TXiRessource;

ORV_RESOURCESTRING(NetTableOV_Site_RS_NomSiteDefaut, u"Principal");
ORV_RESOURCESTRING(Chaines_ClientsServeurs_RS_Defaut2, u"Défaut");

// --- net records (packed) ---

struct TypeNetSiteAvant8_0_6 {
    uint32_t Ident = 0;
    TypeChaineCourte30 Nom;
    TColor Couleur = 0;
};
ORV_RECORD_NET(TypeNetSiteAvant8_0_6, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Couleur));

// The 8.0.0 to 8.0.5 layout, then the default flag.
struct TypeNetSite : TypeNetSiteAvant8_0_6 {
    bool EstParDefaut = false;
};
ORV_RECORD_NET_SUITE(TypeNetSite, TypeNetSiteAvant8_0_6, ORV_CHAMP(EstParDefaut));
template <>
struct TCorrespondance<TypeSite, TypeNetSite> {
    using A = TypeSite;
    using N = TypeNetSite;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Nom, &N::Nom), Copie(&A::Couleur, &N::Couleur),
              Copie(&A::EstParDefaut, &N::EstParDefaut));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetSiteAvant8_0_0 {
    uint32_t Ident = 0;
    TypeChaineCourte30Ansi Nom;
    TColor Couleur = 0;
};
ORV_RECORD_NET(TypeNetSiteAvant8_0_0, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Couleur));

struct TypeNetTrajetSite {
    uint32_t Ident = 0;
    uint32_t IdentSiteA = 0;
    uint32_t IdentSiteB = 0;
    int32_t DureeTrajet = 0;
};
ORV_RECORD_NET(TypeNetTrajetSite, ORV_CHAMP(Ident), ORV_CHAMP(IdentSiteA), ORV_CHAMP(IdentSiteB),
               ORV_CHAMP(DureeTrajet));
// A journey joins two sites: a zero one is reported like a missing one. The initial
// journeys are made in this table, between the sites.
template <>
struct TCorrespondance<TypeTrajetSite, TypeNetTrajetSite> {
    using A = TypeTrajetSite;
    using N = TypeNetTrajetSite;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroSiteA>(&N::IdentSiteA, cRequise),
              Reference<&A::NumeroSiteB>(&N::IdentSiteB, cRequise), Copie(&A::DureeTrajet, &N::DureeTrajet));
    static TDescriptionSQLDeclaree SQL();
};

// Read by its own stream layout (below); the record only carries what was read.
struct TypeNetCalendrierAvant8_0_5 {
    uint32_t Ident = 0;
    QString Libelle;
    TypeTableauCalendrier Calendrier{};
    TypeTabLibellePeriode LibPeriodes{};
};
ORV_RECORD_NET(TypeNetCalendrierAvant8_0_5, ORV_CHAMP(Ident), ORV_CHAMP(Libelle), ORV_CHAMP(Calendrier),
               ORV_CHAMP(LibPeriodes));

// The 8.0.5 to 8.x layout: the 8.0.0 one, then the default flag.
struct TypeNetCalendrierAvant9_0_0 : TypeNetCalendrierAvant8_0_5 {
    bool EstParDefaut = false;
};
ORV_RECORD_NET_SUITE(TypeNetCalendrierAvant9_0_0, TypeNetCalendrierAvant8_0_5, ORV_CHAMP(EstParDefaut));

// The 8.x layout, then the owner.
struct TypeNetCalendrier : TypeNetCalendrierAvant9_0_0 {
    uint32_t IdentProprio = 0;
};
ORV_RECORD_NET_SUITE(TypeNetCalendrier, TypeNetCalendrierAvant9_0_0, ORV_CHAMP(IdentProprio));
// The owner is a user copy, or none; a missing default calendar is made after the read,
// alone.
template <>
struct TCorrespondance<TypeCalendrier, TypeNetCalendrier> {
    using A = TypeCalendrier;
    using N = TypeNetCalendrier;
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident), Copie(&A::Libelle, &N::Libelle), Copie(&A::Calendrier, &N::Calendrier),
        Copie(&A::LibPeriodes, &N::LibPeriodes), Copie(&A::EstParDefaut, &N::EstParDefaut),
        Reference<&A::Proprietaire>(&N::IdentProprio, cPeutEtreZero));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetJourFerie {
    uint32_t Ident = 0;
    TDateTime DateDebut = 0;
    TDateTime DateFin = 0;
};
ORV_RECORD_NET(TypeNetJourFerie, ORV_CHAMP(Ident), ORV_CHAMP(DateDebut), ORV_CHAMP(DateFin));
template <>
struct TCorrespondance<TypeJourFerie, TypeNetJourFerie> {
    using A = TypeJourFerie;
    using N = TypeNetJourFerie;
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::DateDebut, &N::DateDebut),
                                         Copie(&A::DateFin, &N::DateFin));
    static TDescriptionSQLDeclaree SQL();
};

// The long label of a class or a room: the resource it names is required.
struct TypeNetLibelleRessourceSites {
    uint32_t Ident = 0;
    uint32_t IdentRessource = 0;
    QString NomComplet;
};
ORV_RECORD_NET(TypeNetLibelleRessourceSites, ORV_CHAMP(Ident), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(NomComplet));
template <>
struct TCorrespondance<TypeLibelleClasse, TypeNetLibelleRessourceSites> {
    using A = TypeLibelleClasse;
    using N = TypeNetLibelleRessourceSites;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroClasse>(&N::IdentRessource, cRequise),
              Copie(&A::NomComplet, &N::NomComplet));
    static TDescriptionSQLDeclaree SQL();
};
template <>
struct TCorrespondance<TypeLibelleSalle, TypeNetLibelleRessourceSites> {
    using A = TypeLibelleSalle;
    using N = TypeNetLibelleRessourceSites;
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Reference<&A::NumeroSalle>(&N::IdentRessource, cRequise),
              Copie(&A::NomComplet, &N::NomComplet));
    static TDescriptionSQLDeclaree SQL();
};

// How a base gets its default calendar: the calendar service's creation (label, model
// number, default flag), registered by whoever offers that service; answers the number.
using TCreationCalendrierOV =
    std::function<uint32_t(TBaseXiOV& ABase, const QString& ALibelle, uint32_t AModele, bool AEstParDefaut)>;
void DeclarerCreationCalendrierOV(TCreationCalendrierOV ACreation);

// Declares the net forms of the six tables on the net base.
void DeclarerFormesNetSites();

// Older forms, as the fixture writer encodes them: the site below 8.0.0 and the
// calendar below 8.0.0 as raw buffers (the weeks of a period as two Cardinals).
const TDispositionForme& DispositionSiteAvant8();
const TDispositionForme& DispositionCalendrierAvant8();

}  // namespace orv
