// The rights of usage profiles. A group stores a set of right numbers (0 to 255, 32
// bytes, least significant bit first); the rest of the server reads them as a record of
// 63 Booleans. The level of a profile bounds what it may hold (the masks), older sets are
// brought to the current numbering, and the checks answer for the caller they are given
// (the caller of a call's context, model/interfaces/ContexteAppel.h), recomputed from the
// users base at every call.
//
// The changes of a group go through the users-base group service and answer False on any
// error, which they swallow: the profile screens only tell the user.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "model/users/GenresUtilisateurs.h"

namespace orv {

struct TypeUtilisateur;
struct TypeAppelant;

struct TypeEnsembleDroits {
    std::array<uint8_t, 32> Octets{};

    constexpr bool Contient(uint32_t ADroit) const {
        return ADroit < 256 && (Octets[ADroit / 8] >> (ADroit % 8) & 1) != 0;
    }
    constexpr void Inclure(uint32_t ADroit) {
        if (ADroit < 256) Octets[ADroit / 8] = uint8_t(Octets[ADroit / 8] | 1u << (ADroit % 8));
    }
    constexpr void Exclure(uint32_t ADroit) {
        if (ADroit < 256) Octets[ADroit / 8] = uint8_t(Octets[ADroit / 8] & ~(1u << (ADroit % 8)));
    }
    // The numbers from ADebut to AFin, both included.
    constexpr void InclurePlage(uint32_t ADebut, uint32_t AFin) {
        for (uint32_t d = ADebut; d <= AFin; ++d) Inclure(d);
    }
    constexpr TypeEnsembleDroits operator&(const TypeEnsembleDroits& AAutre) const {
        TypeEnsembleDroits r;
        for (size_t i = 0; i < Octets.size(); ++i) r.Octets[i] = uint8_t(Octets[i] & AAutre.Octets[i]);
        return r;
    }
    constexpr TypeEnsembleDroits operator|(const TypeEnsembleDroits& AAutre) const {
        TypeEnsembleDroits r;
        for (size_t i = 0; i < Octets.size(); ++i) r.Octets[i] = uint8_t(Octets[i] | AAutre.Octets[i]);
        return r;
    }
    constexpr bool operator==(const TypeEnsembleDroits&) const = default;

    // Built from ranges {first, last}.
    static constexpr TypeEnsembleDroits DePlages(std::initializer_list<std::array<uint32_t, 2>> APlages) {
        TypeEnsembleDroits r;
        for (const auto& p : APlages) r.InclurePlage(p[0], p[1]);
        return r;
    }
};

// The bit that marks a set of the current numbering.
inline constexpr uint32_t DroitFormatCourant = 54;

inline constexpr TypeEnsembleDroits TousLesDroits = TypeEnsembleDroits::DePlages({{1, 255}});
// What a profile of level GA_Admin or GA_Modif may hold; the default of GA_Admin.
inline constexpr TypeEnsembleDroits MasqueDroitsModification =
    TypeEnsembleDroits::DePlages({{1, 41}, {50, 68}});
// What a profile of level GA_ModifRestreinte or GA_Consult may hold.
inline constexpr TypeEnsembleDroits MasqueDroitsConsultation =
    TypeEnsembleDroits::DePlages({{50, 68}, {100, 103}});
inline constexpr TypeEnsembleDroits DroitsParDefautModification =
    TypeEnsembleDroits::DePlages({{1, 33}, {38, 40}, {50, 65}, {67, 68}});
inline constexpr TypeEnsembleDroits DroitsParDefautConsultation =
    TypeEnsembleDroits::DePlages({{50, 55}, {62, 65}, {67, 68}, {100, 103}});

// One Boolean per right, in this order (one byte each). FormatCourant is no right: it is
// set whenever the record was read from a set of the current numbering.
struct TypeDroitGroupeUtilisateurs {
    bool ActiverUsageExclusif;
    bool CreationSuppressionCours;  // the older numbering's create-and-delete of courses
    bool ReserverDesSallesEnCreantDesCours;
    bool RechercherDesSallesPourLesCoursExistants;
    bool GererLesSallesPourLesCoursProteges;
    bool ConsulterLesEnseignants;
    bool AccederALeurOccupation;
    bool ConsulterLesCours;
    bool ConsulterServicesMatieres;
    bool ConsulterServicesEnseignants;
    bool ConsulterServicesDesDiplomes;
    bool ConsulterLesServicesDesSalles;
    bool CreerDesMatieres;
    bool SupprimerDesMatieres;
    bool ModifierDesMatieres;
    bool CreerDesEnseignants;
    bool SupprimerDesEnseignants;
    bool ModifierDesEnseignants;
    bool CreerDesDiplomes;
    bool SupprimerDesDiplomes;
    bool ModifierDesDiplomes;
    bool CreerDesTDEtOptions;
    bool SupprimerDesTDEtOptions;
    bool ModifierDesTDEtOptions;
    bool CreerDesEtudiants;
    bool SupprimerDesEtudiants;
    bool ModifierDesEtudiants;
    bool CreerDesSalles;
    bool SupprimerDesSalles;
    bool ModifierDesSalles;
    bool CreerDesCours;
    bool SupprimerDesCours;
    bool ModifierDesCours;
    bool LancerPlacementAuto;
    bool RepartirSalles;
    bool ActiverServiceWeb;
    bool VisualiserLaReservationDesSalles;
    bool EnvoiMails;
    bool CreerDesCursusModules;
    bool SupprimerDesCursusModules;
    bool ModifierDesCursusModules;
    bool Impression;
    bool GenerationPDF;
    bool ExportICal;
    bool LettresEtSMSTypes;
    bool EnvoiSMS;
    bool GenerationPagesHTML;
    bool CreerCalendriers;
    bool ModifierCalendriers;
    bool SupprimerCalendriers;
    bool AutoriserAccesAbsences;
    bool AutoriserAccesPlanning;
    bool AutoriserAccesEtatRecap;
    bool AutoriserAccesCourrierSMS;
    bool AutoriserAccesStage;
    bool FormatCourant;
    bool CreationDemande;
    bool CreationDemandeSiOccupe;
    bool CreerDesParents;
    bool SupprimerDesParents;
    bool ModifierDesParents;
    bool ConsulterCoutHoraire;
    bool ModifierCoutHoraire;

    static constexpr int32_t NombrePositions = 63;
    // The field at a position (0 to 62).
    bool& Position(int32_t APosition);
    bool Position(int32_t APosition) const;
};
static_assert(sizeof(TypeDroitGroupeUtilisateurs) == TypeDroitGroupeUtilisateurs::NombrePositions);

// The set bit of each position of the record.
inline constexpr std::array<uint8_t, TypeDroitGroupeUtilisateurs::NombrePositions> BitsDroits = {
    1,  2,  3,  4,  5,  100, 102, 101, 50, 51, 52, 53, 6,  7,  8,  9,   10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20,  21,  22,  23, 24, 25, 26, 27, 33, 28, 103, 55, 30, 31, 32, 56,
    57, 58, 59, 34, 35, 67,  60,  68,  61, 62, 63, 64, 65, 54, 36, 37,  38, 39, 40, 66, 41};

// --- conversions ---
TypeEnsembleDroits DroitsEnEnsemble(const TypeDroitGroupeUtilisateurs& ADroits);
// A set without the marker bit dates from an older numbering and is completed first.
TypeDroitGroupeUtilisateurs EnsembleEnDroits(const TypeEnsembleDroits& AEnsemble);
TypeEnsembleDroits MettreAuFormatCourant(const TypeEnsembleDroits& AEnsemble);
// 32 bytes.
QByteArray DroitsEnOctets(const TypeEnsembleDroits& AEnsemble);
// Missing bytes read as 0; bytes beyond 32 are ignored.
TypeEnsembleDroits OctetsEnDroits(const QByteArray& AOctets);
TypeEnsembleDroits DroitsParDefautAutorisation(TypeGenreAutorisation AAutorisation);
// The mask that bounds a profile of that level.
const TypeEnsembleDroits& MasqueDroitsAutorisation(TypeGenreAutorisation AAutorisation);

// --- rights computed from the users base ---
// Raises EExceptionArticleInexistant when AGroupe is not a row of the groups table.
TypeDroitGroupeUtilisateurs DroitsGroupe(uint32_t AGroupe);
// In the planning in service.
TypeDroitGroupeUtilisateurs DroitsUtilisateur(const TypeUtilisateur& AUtilisateur);
// The caller's rights and level. Ident 0 (no users base to name anybody) has every
// right of modification; an ident the users base does not know only consults.
TypeDroitGroupeUtilisateurs DroitsAppelant(const TypeAppelant& AAppelant);
TypeGenreAutorisation AutorisationAppelant(const TypeAppelant& AAppelant);

// --- one check per right, for the caller ---
bool DroitActiverUsageExclusif(const TypeAppelant& AAppelant);
bool DroitGererLesSallesPourLesCoursProteges(const TypeAppelant& AAppelant);
bool DroitCreerDesMatieres(const TypeAppelant& AAppelant);
bool DroitSupprimerDesMatieres(const TypeAppelant& AAppelant);
bool DroitModifierDesMatieres(const TypeAppelant& AAppelant);
bool DroitCreerDesEnseignants(const TypeAppelant& AAppelant);
bool DroitSupprimerDesEnseignants(const TypeAppelant& AAppelant);
bool DroitModifierDesEnseignants(const TypeAppelant& AAppelant);
bool DroitCreerDesDiplomes(const TypeAppelant& AAppelant);
bool DroitSupprimerDesDiplomes(const TypeAppelant& AAppelant);
bool DroitModifierDesDiplomes(const TypeAppelant& AAppelant);
bool DroitCreerDesTDEtOptions(const TypeAppelant& AAppelant);
bool DroitSupprimerDesTDEtOptions(const TypeAppelant& AAppelant);
bool DroitModifierDesTDEtOptions(const TypeAppelant& AAppelant);
bool DroitCreerDesEtudiants(const TypeAppelant& AAppelant);
bool DroitSupprimerDesEtudiants(const TypeAppelant& AAppelant);
bool DroitModifierDesEtudiants(const TypeAppelant& AAppelant);
bool DroitCreerDesSalles(const TypeAppelant& AAppelant);
bool DroitSupprimerDesSalles(const TypeAppelant& AAppelant);
bool DroitModifierDesSalles(const TypeAppelant& AAppelant);
// Also True while the current planning base is occupied (in simulation).
bool DroitCreerDesCours(const TypeAppelant& AAppelant);
bool DroitSupprimerDesCours(const TypeAppelant& AAppelant);
bool DroitModifierDesCours(const TypeAppelant& AAppelant);
bool DroitCreerDesCursusModules(const TypeAppelant& AAppelant);
bool DroitSupprimerDesCursusModules(const TypeAppelant& AAppelant);
bool DroitModifierDesCursusModules(const TypeAppelant& AAppelant);
bool DroitCreerCalendriers(const TypeAppelant& AAppelant);
bool DroitModifierCalendriers(const TypeAppelant& AAppelant);
bool DroitSupprimerCalendriers(const TypeAppelant& AAppelant);
bool DroitCreationDemande(const TypeAppelant& AAppelant);
bool DroitCreerDesParents(const TypeAppelant& AAppelant);
bool DroitSupprimerDesParents(const TypeAppelant& AAppelant);
bool DroitModifierDesParents(const TypeAppelant& AAppelant);
// The letter and SMS templates.
bool DroitLettresEtSMSTypes(const TypeAppelant& AAppelant);
// The hourly costs teachers refer to, and the internships.
bool DroitModifierCoutHoraire(const TypeAppelant& AAppelant);
bool DroitAutoriserAccesStage(const TypeAppelant& AAppelant);

// --- changes of a group through the group service; False on any error ---
bool CreerGroupeUtilisateurs(TypeGenreAutorisation AAutorisation, const QString& ANom,
                             const QByteArray& ADroits, const QByteArray& ADroitsTarquo,
                             uint32_t& ANumeroCree);
bool ModifierNomGroupe(uint32_t AGroupe, const QString& ANom);
// Only for a row whose level differs and is not GA_Admin.
bool ModifierAutorisationsGroupe(uint32_t AGroupe, TypeGenreAutorisation AAutorisation);
// Only for a row not of level GA_Admin whose stored rights have the same length and
// differ in a byte.
bool ModifierDroitsGroupe(uint32_t AGroupe, const QByteArray& ADroits);
bool EcrireDroitsGroupe(uint32_t AGroupe, const TypeDroitGroupeUtilisateurs& ADroits);
bool ModifierDeconnexionAutoGroupe(uint32_t AGroupe, bool AActive, int32_t ADelai);
// The group, then (when asked) each of its users that may be deleted, once each. True
// when all of it is gone; an error stops the sequence, what was done stays done.
bool SupprimerGroupe(uint32_t AGroupe, bool AvecUtilisateurs);

// --- changes of a user of the users base (AUtilisateur: its number in the users table)
// through the users service; False when the service refused or is missing ---
bool ModifierLoginUtilisateurParService(uint32_t AUtilisateur, const TypeLoginCrypte& ALogin);
bool ModifierIdentifiantCASUtilisateurParService(uint32_t AUtilisateur, const QString& AIdentifiant);
bool ModifierNomUtilisateurParService(uint32_t AUtilisateur, const QString& ANom);
bool ModifierPrenomUtilisateurParService(uint32_t AUtilisateur, const QString& APrenom);
bool ModifierCiviliteUtilisateurParService(uint32_t AUtilisateur, const QString& ACivilite);
bool ModifierTelephoneFixeUtilisateurParService(uint32_t AUtilisateur, const QString& ATelephone);
bool ModifierTelephonePortableUtilisateurParService(uint32_t AUtilisateur, const QString& ATelephone);
bool ModifierMDPModifiableUtilisateurParService(uint32_t AUtilisateur, bool AModifiable);
bool ModifierAdminPotentielUtilisateurParService(uint32_t AUtilisateur, bool AAdminPotentiel);
// Only for a user of the users table whose password may be changed, unless AForcer;
// otherwise False without a call.
bool ModifierMotDePasseUtilisateurParService(uint32_t AUtilisateur, const TypeMotDePasseCrypte& AMotDePasse,
                                             bool AForcer);
bool SupprimerUtilisateurParService(uint32_t AUtilisateur);

}  // namespace orv
