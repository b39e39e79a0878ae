// Net forms of the room bookings: the requests, the pictures of their courses at the time
// of the answer and the resources of those pictures, the recipients, the rooms first asked
// for, the wanted sub-families and the course relations a request made.
#pragma once

#include <QString>
#include <cstdint>
#include <unordered_set>

#include "model/planning/DemandeReservation.h"
#include "model/users/Administre.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"

namespace orv {

// Forward declarations are enough because this header names these types only as template
// arguments, in Genre<> and Consulte<>, and never uses their members.
class TParametresTemps;
class TXiCalendrier;
class TXiCopieGroupeUtilisateur;
class TXiCopieUtilisateur;
class TXiCours;
class TXiMatiere;
class TXiRessource;
class TXiRelationCours;
class TXiSite;
class TXiSousFamille;
class TXiTypologieCours;

// --- net records (packed) ---

struct TypeNetDemandeReservation {
    // Numbers and dates start at 0, so a reference that nobody fills goes out as 0. The
    // correspondence below accepts that for the site, the calendar and the course, but not for the
    // requester.
    uint32_t Ident = 0;
    uint32_t GenreDemandeur = 0;
    // Meaningless without GenreDemandeur: the same number 12 is a resource when the kind is
    // ddrProfesseur and a user copy when it is ddrUtilisateur. Change the two together.
    uint32_t IdentNumeroDemandeur = 0;
    TypeDomaine DomaineDemande;
    uint32_t Effectif = 0;
    uint32_t IdentSite = 0;
    uint32_t IdentCalendrier = 0;
    uint32_t PeriodeCalendrier = 0;
    uint32_t EtatLorsDemande = 0;
    TDateTime DateDemande = 0;
    uint32_t EtatDemande = 0;
    TDateTime DateReponse = 0;
    uint32_t IdentTraiteePar = 0;
    uint32_t IdentCours = 0;
    QString CommentaireDemandeur;
    QString MotifTransfert;
    uint32_t IdentTransfererPar = 0;
    uint32_t IdentHistoriqueCours = 0;
};
// Names the 18 fields in the order the struct declares them. A field added to the struct has to be
// added here at the same place, and needs an entry in the correspondence too.
ORV_RECORD_NET(TypeNetDemandeReservation, ORV_CHAMP(Ident), ORV_CHAMP(GenreDemandeur),
               ORV_CHAMP(IdentNumeroDemandeur), ORV_CHAMP(DomaineDemande), ORV_CHAMP(Effectif),
               ORV_CHAMP(IdentSite), ORV_CHAMP(IdentCalendrier), ORV_CHAMP(PeriodeCalendrier),
               ORV_CHAMP(EtatLorsDemande), ORV_CHAMP(DateDemande), ORV_CHAMP(EtatDemande),
               ORV_CHAMP(DateReponse), ORV_CHAMP(IdentTraiteePar), ORV_CHAMP(IdentCours),
               ORV_CHAMP(CommentaireDemandeur), ORV_CHAMP(MotifTransfert), ORV_CHAMP(IdentTransfererPar),
               ORV_CHAMP(IdentHistoriqueCours));
// The fields every layout of a request from 9.0.0 holds, of net record N: the requester in
// the table its kind names, required; who answered, transferred and the picture read
// leniently (a missing one is 0) and written strictly.
template <class N>
constexpr auto ChampsDemandeReservation() {
    using A = TypeDemandeReservation;
    // N is a parameter so that two layouts can share these 18 entries; each layout must therefore
    // keep these member names. Entries find their fields through member pointers, not by position.
    // ReferenceSelon picks the table from A::GenreDemandeur, which is why the kind is copied ahead
    // of the requester. A new kind of requester needs its own Genre<> entry here, or its
    // identifier has no table to be looked up in.
    return Liste(
        Copie(&A::Ident, &N::Ident), Copie(&A::GenreDemandeur, &N::GenreDemandeur),
        ReferenceSelon(&A::GenreDemandeur, &A::NumeroDemandeur, &N::IdentNumeroDemandeur, cRequise,
                       Genre<TypeDemandeurDemandeReservation::ddrProfesseur, TXiRessource>(),
                       Genre<TypeDemandeurDemandeReservation::ddrUtilisateur, TXiCopieUtilisateur>()),
        Copie(&A::DomaineDemande, &N::DomaineDemande), Copie(&A::Effectif, &N::Effectif),
        Reference<&A::NumeroSite>(&N::IdentSite, cPeutEtreZero),
        Reference<&A::NumeroCalendrier>(&N::IdentCalendrier, cPeutEtreZero),
        Copie(&A::PeriodeCalendrier, &N::PeriodeCalendrier), Copie(&A::EtatLorsDemande, &N::EtatLorsDemande),
        Copie(&A::DateDemande, &N::DateDemande), Copie(&A::EtatDemande, &N::EtatDemande),
        Copie(&A::DateReponse, &N::DateReponse),
        Reference<&A::TraiteePar>(&N::IdentTraiteePar, cRequiseSansErreur, cPeutEtreZero),
        Reference<&A::NumeroCours>(&N::IdentCours, cPeutEtreZero),
        Copie(&A::CommentaireDemandeur, &N::CommentaireDemandeur),
        Copie(&A::MotifTransfert, &N::MotifTransfert),
        Reference<&A::TransfererPar>(&N::IdentTransfererPar, cRequiseSansErreur, cPeutEtreZero),
        Reference<&A::HistoriqueCours>(&N::IdentHistoriqueCours, cRequiseSansErreur, cPeutEtreZero));
}
// The shared list covers this layout completely, one entry for each of the 18 fields, so nothing
// is joined to it.
template <>
struct TCorrespondance<TypeDemandeReservation, TypeNetDemandeReservation> {
    using N = TypeNetDemandeReservation;
    static constexpr auto Champs = ChampsDemandeReservation<N>();
    // Of the two layouts of a request, only this one declares an SQL description; the older one is
    // a net form alone.
    static TDescriptionSQLDeclaree SQL();
};

// The current layout with four more fields set among the others, 22 in all. Since records are
// packed, position matters: here the four bytes after Ident are DureeDemande, where the current
// layout has GenreDemandeur, so reading one layout as the other would take a duration for a kind
// of requester. The order must stay as it is for older data to remain readable.
struct TypeNetDemandeReservationAvant10_0_0 {
    uint32_t Ident = 0;
    int32_t DureeDemande = 0;
    uint32_t GenreDemandeur = 0;
    uint32_t IdentNumeroDemandeur = 0;
    TypeDomaine DomaineDemande;
    // This kind and the subject after it have counterparts in the course picture record below, as
    // does DureeDemande.
    uint32_t IdentTypologie = 0;
    uint32_t IdentMatiere = 0;
    uint32_t Effectif = 0;
    uint32_t IdentSite = 0;
    uint32_t IdentCalendrier = 0;
    uint32_t PeriodeCalendrier = 0;
    uint32_t EtatLorsDemande = 0;
    TDateTime DateDemande = 0;
    uint32_t EtatDemande = 0;
    TDateTime DateReponse = 0;
    uint32_t IdentTraiteePar = 0;
    uint32_t IdentCours = 0;
    // Room for a single relation. The current form uses a link record instead, which lets one
    // request have several.
    uint32_t IdentRelationCours = 0;
    QString CommentaireDemandeur;
    QString MotifTransfert;
    uint32_t IdentTransfererPar = 0;
    uint32_t IdentHistoriqueCours = 0;
};
ORV_RECORD_NET(TypeNetDemandeReservationAvant10_0_0, ORV_CHAMP(Ident), ORV_CHAMP(DureeDemande),
               ORV_CHAMP(GenreDemandeur), ORV_CHAMP(IdentNumeroDemandeur), ORV_CHAMP(DomaineDemande),
               ORV_CHAMP(IdentTypologie), ORV_CHAMP(IdentMatiere), ORV_CHAMP(Effectif), ORV_CHAMP(IdentSite),
               ORV_CHAMP(IdentCalendrier), ORV_CHAMP(PeriodeCalendrier), ORV_CHAMP(EtatLorsDemande),
               ORV_CHAMP(DateDemande), ORV_CHAMP(EtatDemande), ORV_CHAMP(DateReponse),
               ORV_CHAMP(IdentTraiteePar), ORV_CHAMP(IdentCours), ORV_CHAMP(IdentRelationCours),
               ORV_CHAMP(CommentaireDemandeur), ORV_CHAMP(MotifTransfert), ORV_CHAMP(IdentTransfererPar),
               ORV_CHAMP(IdentHistoriqueCours));
// Read as the current form; the request's own duration, kind, subject and relation are no
// longer kept.
template <>
struct TCorrespondance<TypeDemandeReservation, TypeNetDemandeReservationAvant10_0_0> {
    using N = TypeNetDemandeReservationAvant10_0_0;
    // 18 shared entries and 4 ignored ones account for the 22 fields. The ignored ones come last
    // although they sit in the middle of the record, which works because each entry names its
    // member. They have to be named even though nothing receives them: the record still holds
    // their bytes.
    static constexpr auto Champs = Joindre(ChampsDemandeReservation<N>(),
                                           Liste(Ignore(&N::DureeDemande), Ignore(&N::IdentTypologie),
                                                 Ignore(&N::IdentMatiere), Ignore(&N::IdentRelationCours)));
};

// Reached from a request through IdentHistoriqueCours. It holds no identifier of the request
// itself, so the link can be followed directly only from the request to the picture.
struct TypeNetDemandeReservationHistoriqueCours {
    uint32_t Ident = 0;
    int32_t DureeDemande = 0;
    uint32_t IdentTypologie = 0;
    uint32_t IdentMatiere = 0;
    int32_t Place = 0;
};
ORV_RECORD_NET(TypeNetDemandeReservationHistoriqueCours, ORV_CHAMP(Ident), ORV_CHAMP(DureeDemande),
               ORV_CHAMP(IdentTypologie), ORV_CHAMP(IdentMatiere), ORV_CHAMP(Place));
// The grid's conversion of the duration and place reads the time parameters.
template <>
struct TCorrespondance<TypeDemandeReservationHistoriqueCours, TypeNetDemandeReservationHistoriqueCours> {
    using A = TypeDemandeReservationHistoriqueCours;
    using N = TypeNetDemandeReservationHistoriqueCours;
    // The kind and the subject may both be 0, so a picture without them is still valid. Consulte
    // gives no record field, since it fills nothing: it only names the type the conversion has to
    // look at.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident), Copie(&A::DureeDemande, &N::DureeDemande),
              Reference<&A::NumeroTypologie>(&N::IdentTypologie, cPeutEtreZero),
              Reference<&A::NumeroMatiere>(&N::IdentMatiere, cPeutEtreZero), Copie(&A::Place, &N::Place),
              Consulte<TParametresTemps>());
    static TDescriptionSQLDeclaree SQL();
};

// One record per resource of a picture: a picture with three resources gives three records with
// the same IdentDemandeReservationHistoriqueCours and three different IdentRessource.
struct TypeNetRelationDemandeReservationHistoriqueCoursRessource {
    uint32_t Ident = 0;
    uint32_t IdentDemandeReservationHistoriqueCours = 0;
    uint32_t IdentRessource = 0;
    TypeDomaine DomaineRessource;
};
ORV_RECORD_NET(TypeNetRelationDemandeReservationHistoriqueCoursRessource, ORV_CHAMP(Ident),
               ORV_CHAMP(IdentDemandeReservationHistoriqueCours), ORV_CHAMP(IdentRessource),
               ORV_CHAMP(DomaineRessource));
// The links of a request and of its course picture: both references required.
template <>
struct TCorrespondance<TypeRelationDemandeReservationHistoriqueCoursRessource,
                       TypeNetRelationDemandeReservationHistoriqueCoursRessource> {
    using A = TypeRelationDemandeReservationHistoriqueCoursRessource;
    using N = TypeNetRelationDemandeReservationHistoriqueCoursRessource;
    // Unlike the kind and subject of the picture, neither end may be missing, as a link with one
    // end ties nothing. The domain is really carried here, whereas the record of the rooms first
    // asked for ignores its own.
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident),
                                         Reference<&A::NumeroDemandeReservationHistoriqueCours>(
                                             &N::IdentDemandeReservationHistoriqueCours, cRequise),
                                         Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise),
                                         Copie(&A::DomaineRessource, &N::DomaineRessource));
    static TDescriptionSQLDeclaree SQL();
};

// One record per pair of request and course relation, so a request that made two relations has two
// records.
struct TypeNetRelationDemandeReservationRelationCours {
    uint32_t Ident = 0;
    uint32_t IdentDemandeReservation = 0;
    uint32_t IdentRelationCours = 0;
};
ORV_RECORD_NET(TypeNetRelationDemandeReservationRelationCours, ORV_CHAMP(Ident),
               ORV_CHAMP(IdentDemandeReservation), ORV_CHAMP(IdentRelationCours));
template <>
struct TCorrespondance<TypeRelationDemandeReservationRelationCours,
                       TypeNetRelationDemandeReservationRelationCours> {
    using A = TypeRelationDemandeReservationRelationCours;
    using N = TypeNetRelationDemandeReservationRelationCours;
    // Both ends are required, so the requests and the course relations have to be known before
    // these links can be resolved.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident),
              Reference<&A::NumeroDemandeReservation>(&N::IdentDemandeReservation, cRequise),
              Reference<&A::NumeroRelationCours>(&N::IdentRelationCours, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

// One record per wanted sub-family, with the same shape as the course relation links; a request
// that wants none simply has no record here.
struct TypeNetRelationDemandeReservationSousFamille {
    uint32_t Ident = 0;
    uint32_t IdentDemandeReservation = 0;
    uint32_t IdentSousFamille = 0;
};
ORV_RECORD_NET(TypeNetRelationDemandeReservationSousFamille, ORV_CHAMP(Ident),
               ORV_CHAMP(IdentDemandeReservation), ORV_CHAMP(IdentSousFamille));
template <>
struct TCorrespondance<TypeRelationDemandeReservationSousFamille,
                       TypeNetRelationDemandeReservationSousFamille> {
    using A = TypeRelationDemandeReservationSousFamille;
    using N = TypeNetRelationDemandeReservationSousFamille;
    // The sub-family is looked up in its own table and must exist; 0 does not stand for "no
    // preference".
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident),
              Reference<&A::NumeroDemandeReservation>(&N::IdentDemandeReservation, cRequise),
              Reference<&A::NumeroSousFamille>(&N::IdentSousFamille, cRequise));
    static TDescriptionSQLDeclaree SQL();
};

struct TypeNetRelationDemandeReservationDestinataire {
    uint32_t Ident = 0;
    uint32_t IdentDemandeReservation = 0;
    // A whole nested record rather than a plain identifier, because a number alone would not tell
    // a user from a group.
    TypeNetAdministre NetDestinataire;
};
ORV_RECORD_NET(TypeNetRelationDemandeReservationDestinataire, ORV_CHAMP(Ident),
               ORV_CHAMP(IdentDemandeReservation), ORV_CHAMP(NetDestinataire));
// The recipient, a user or a group copy, is converted by the form through the copies.
template <>
struct TCorrespondance<TypeRelationDemandeReservationDestinataire,
                       TypeNetRelationDemandeReservationDestinataire> {
    using A = TypeRelationDemandeReservationDestinataire;
    using N = TypeNetRelationDemandeReservationDestinataire;
    // Ignore does not mean that the recipient is dropped here: it keeps the list from touching a
    // field the form converts itself. Going through this list alone would leave the recipient
    // unset. The two Consulte entries name the tables that conversion needs, one for each sort of
    // recipient. Unlike the other link tables, this one declares no SQL description.
    static constexpr auto Champs = Liste(
        Copie(&A::Ident, &N::Ident),
        Reference<&A::NumeroDemandeReservation>(&N::IdentDemandeReservation, cRequise),
        Ignore(&N::NetDestinataire), Consulte<TXiCopieUtilisateur>(), Consulte<TXiCopieGroupeUtilisateur>());
};

struct TypeNetRelationDemandeReservationSalleInitiale {
    uint32_t Ident = 0;
    uint32_t IdentDemandeReservation = 0;
    uint32_t IdentRessource = 0;
    TypeDomaine DomaineRessource;  // written as zeros, ignored on reading
    // The only field of these records whose default is a named state instead of 0 or empty.
    TypeEtatRessourceDemande EtatRessourceDemande = TypeEtatRessourceDemande::erd_InitialLibre;
};
ORV_RECORD_NET(TypeNetRelationDemandeReservationSalleInitiale, ORV_CHAMP(Ident),
               ORV_CHAMP(IdentDemandeReservation), ORV_CHAMP(IdentRessource), ORV_CHAMP(DomaineRessource),
               ORV_CHAMP(EtatRessourceDemande));
template <>
struct TCorrespondance<TypeRelationDemandeReservationSalleInitiale,
                       TypeNetRelationDemandeReservationSalleInitiale> {
    using A = TypeRelationDemandeReservationSalleInitiale;
    using N = TypeNetRelationDemandeReservationSalleInitiale;
    // The state of the room is copied along with the link, so this record says more than which
    // rooms were asked for. The domain has no counterpart on the application side of this list.
    static constexpr auto Champs =
        Liste(Copie(&A::Ident, &N::Ident),
              Reference<&A::NumeroDemandeReservation>(&N::IdentDemandeReservation, cRequise),
              Reference<&A::NumeroRessource>(&N::IdentRessource, cRequise), Ignore(&N::DomaineRessource),
              Copie(&A::EtatRessourceDemande, &N::EtatRessourceDemande));
    static TDescriptionSQLDeclaree SQL();
};

// The reasons a base below 9.0.0 loses requests, gathered while its first rooms are read.
enum class TypeConvertionDemandeReservationAvant900 : uint8_t {
    // The values are also the positions of the names in the ORV_ENUMERATION list below: 0 is the
    // first name and 1 the second. Add a reason at the end of both, in the same order.
    calDemandeAvecPasDeCoursAssocieAvant900 = 0,
    calDemandeAvecPlusieurSalleAvant900 = 1
};
ORV_ENUMERATION(TypeConvertionDemandeReservationAvant900, "calDemandeAvecPasDeCoursAssocieAvant900",
                "calDemandeAvecPlusieurSalleAvant900");

// Keeps two separate things during the reading: why requests were lost, for the question to the
// user, and which ones, for the links read later. Recording a dropped request adds no reason, so
// the caller must also call AddRaison if the user is to be told. Nothing here empties either set,
// so an object reused for a second base would still hold the identifiers of the first.
class TConvertionDemandeReservationAvant900 : public TObjetInterfacable {
    ORV_CLASSE_RACINE(TConvertionDemandeReservationAvant900, TObjetInterfacable)
public:
    static constexpr const char16_t* cNom = u"ConvertionDemandeReservationAvant900";
    TConvertionDemandeReservationAvant900() : TObjetInterfacable(false) {}
    // The reasons form a set, so a hundred requests lost for the same cause still count as one
    // reason.
    void AddRaison(TypeConvertionDemandeReservationAvant900 ARaison) { FRaisons.Inclure(ARaison); }
    // A request dropped because its course picture could not be made: its links, read
    // after it, are dropped with it instead of failing on a request that is gone.
    void AjouterDemandeEcartee(uint32_t AIdent) { FDemandesEcartees.insert(AIdent); }
    // Depends on the order of reading: if request 42 was dropped, its links get true, but a link
    // asking before the drop was recorded gets false and would then fail on its required
    // reference.
    bool EstDemandeEcartee(uint32_t AIdent) const { return FDemandesEcartees.contains(AIdent); }
    // The question put to the user once the base is read; empty without reason.
    QString GetString() const;

private:
    TEnsemble<TypeConvertionDemandeReservationAvant900> FRaisons;
    // Holds identifiers as read from the base, to be compared with the IdentDemandeReservation of
    // a link. Recording the same one twice changes nothing.
    std::unordered_set<uint32_t> FDemandesEcartees;
};

// Declares the net forms of the seven tables on the net base.
void DeclarerFormesNetReservations();

}  // namespace orv
