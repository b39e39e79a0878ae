/*
 * Decides which rights apply to a group, a user or a caller, and forwards changes of groups and
 * users to the users-base services. A check such as DroitCreerDesMatieres asks DroitsAppelant,
 * which finds the user's row; DroitsUtilisateurDe then picks the group and DroitsGroupeDe decodes,
 * completes and masks its stored bytes before they become Booleans. Only the two fixed records for
 * ident 0 are kept between calls, so a changed group counts from the next check. Changes end in
 * False when a service raises, but std::bad_alloc still reaches the caller.
 */
#include "model/users/DroitsUtilisateurs.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "foundation/types/MotDePasse.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

namespace {

using TChampDroit = bool TypeDroitGroupeUtilisateurs::*;

// The fields in position order.
constexpr TChampDroit ChampsDroits[TypeDroitGroupeUtilisateurs::NombrePositions] = {
    &TypeDroitGroupeUtilisateurs::ActiverUsageExclusif,
    &TypeDroitGroupeUtilisateurs::CreationSuppressionCours,
    &TypeDroitGroupeUtilisateurs::ReserverDesSallesEnCreantDesCours,
    &TypeDroitGroupeUtilisateurs::RechercherDesSallesPourLesCoursExistants,
    &TypeDroitGroupeUtilisateurs::GererLesSallesPourLesCoursProteges,
    &TypeDroitGroupeUtilisateurs::ConsulterLesEnseignants,
    &TypeDroitGroupeUtilisateurs::AccederALeurOccupation,
    &TypeDroitGroupeUtilisateurs::ConsulterLesCours,
    &TypeDroitGroupeUtilisateurs::ConsulterServicesMatieres,
    &TypeDroitGroupeUtilisateurs::ConsulterServicesEnseignants,
    &TypeDroitGroupeUtilisateurs::ConsulterServicesDesDiplomes,
    &TypeDroitGroupeUtilisateurs::ConsulterLesServicesDesSalles,
    &TypeDroitGroupeUtilisateurs::CreerDesMatieres,
    &TypeDroitGroupeUtilisateurs::SupprimerDesMatieres,
    &TypeDroitGroupeUtilisateurs::ModifierDesMatieres,
    &TypeDroitGroupeUtilisateurs::CreerDesEnseignants,
    &TypeDroitGroupeUtilisateurs::SupprimerDesEnseignants,
    &TypeDroitGroupeUtilisateurs::ModifierDesEnseignants,
    &TypeDroitGroupeUtilisateurs::CreerDesDiplomes,
    &TypeDroitGroupeUtilisateurs::SupprimerDesDiplomes,
    &TypeDroitGroupeUtilisateurs::ModifierDesDiplomes,
    &TypeDroitGroupeUtilisateurs::CreerDesTDEtOptions,
    &TypeDroitGroupeUtilisateurs::SupprimerDesTDEtOptions,
    &TypeDroitGroupeUtilisateurs::ModifierDesTDEtOptions,
    &TypeDroitGroupeUtilisateurs::CreerDesEtudiants,
    &TypeDroitGroupeUtilisateurs::SupprimerDesEtudiants,
    &TypeDroitGroupeUtilisateurs::ModifierDesEtudiants,
    &TypeDroitGroupeUtilisateurs::CreerDesSalles,
    &TypeDroitGroupeUtilisateurs::SupprimerDesSalles,
    &TypeDroitGroupeUtilisateurs::ModifierDesSalles,
    &TypeDroitGroupeUtilisateurs::CreerDesCours,
    &TypeDroitGroupeUtilisateurs::SupprimerDesCours,
    &TypeDroitGroupeUtilisateurs::ModifierDesCours,
    &TypeDroitGroupeUtilisateurs::LancerPlacementAuto,
    &TypeDroitGroupeUtilisateurs::RepartirSalles,
    &TypeDroitGroupeUtilisateurs::ActiverServiceWeb,
    &TypeDroitGroupeUtilisateurs::VisualiserLaReservationDesSalles,
    &TypeDroitGroupeUtilisateurs::EnvoiMails,
    &TypeDroitGroupeUtilisateurs::CreerDesCursusModules,
    &TypeDroitGroupeUtilisateurs::SupprimerDesCursusModules,
    &TypeDroitGroupeUtilisateurs::ModifierDesCursusModules,
    &TypeDroitGroupeUtilisateurs::Impression,
    &TypeDroitGroupeUtilisateurs::GenerationPDF,
    &TypeDroitGroupeUtilisateurs::ExportICal,
    &TypeDroitGroupeUtilisateurs::LettresEtSMSTypes,
    &TypeDroitGroupeUtilisateurs::EnvoiSMS,
    &TypeDroitGroupeUtilisateurs::GenerationPagesHTML,
    &TypeDroitGroupeUtilisateurs::CreerCalendriers,
    &TypeDroitGroupeUtilisateurs::ModifierCalendriers,
    &TypeDroitGroupeUtilisateurs::SupprimerCalendriers,
    &TypeDroitGroupeUtilisateurs::AutoriserAccesAbsences,
    &TypeDroitGroupeUtilisateurs::AutoriserAccesPlanning,
    &TypeDroitGroupeUtilisateurs::AutoriserAccesEtatRecap,
    &TypeDroitGroupeUtilisateurs::AutoriserAccesCourrierSMS,
    &TypeDroitGroupeUtilisateurs::AutoriserAccesStage,
    &TypeDroitGroupeUtilisateurs::FormatCourant,
    &TypeDroitGroupeUtilisateurs::CreationDemande,
    &TypeDroitGroupeUtilisateurs::CreationDemandeSiOccupe,
    &TypeDroitGroupeUtilisateurs::CreerDesParents,
    &TypeDroitGroupeUtilisateurs::SupprimerDesParents,
    &TypeDroitGroupeUtilisateurs::ModifierDesParents,
    &TypeDroitGroupeUtilisateurs::ConsulterCoutHoraire,
    &TypeDroitGroupeUtilisateurs::ModifierCoutHoraire,
};

// The current planning base is a simulation copy or runs a simulation: clients simulate
// placements there, and nothing of it reaches the real base.
bool BaseOccupee() {
    // With no planning base loaded the answer is False, so the ordinary rights apply.
    const TBaseXiOV* base = GetBaseXiOV();
    return base && base->EstEnSimulation();
}

// Reads one group's effective rights: bytes to set, set to current numbering, mask of the level,
// then record. In simulation neither the group's row nor its level is looked at, so even a missing
// AGroupe gets everything.
TypeDroitGroupeUtilisateurs DroitsGroupeDe(TXiGroupeUtilisateurs* AGroupes, uint32_t AGroupe) {
    if (BaseOccupee()) return EnsembleEnDroits(TousLesDroits);
    // With no groups table there is no level to read, so the widest profile mask stands in. It
    // holds the marker 54, which keeps EnsembleEnDroits from completing it again.
    if (!AGroupes) return EnsembleEnDroits(TousLesDroits & MasqueDroitsModification);
    // Raises when AGroupe has no row, so the pointer needs no null test.
    const TypeGroupeUtilisateurs* groupe = AGroupes->GetPointeurArticleExistant(AGroupe);
    // An older set takes the current numbering before the mask, so that the rights it
    // gains stay within what the level allows.
    const TypeEnsembleDroits droits = MettreAuFormatCourant(OctetsEnDroits(groupe->Droits));
    // Both masks keep 54, so EnsembleEnDroits does not complete the set a second time and bring
    // back what the mask removed. Example: an older set {1, 50} at level GA_Consult is completed
    // with 6 to 23, 26, 27, 30 to 33, 54 and 103, and the mask leaves {50, 54, 103}.
    return EnsembleEnDroits(droits & MasqueDroitsAutorisation(groupe->Autorisations));
}

// A user is a guest by kind or by being the row the table names as guest. The test on 0 keeps a
// user without a row from matching a NumeroInvite() of 0, and also spares AUtilisateurs, which is
// not read in that case.
bool EstInvite(const TXiUtilisateur* AUtilisateurs, uint32_t ANumero, const TypeUtilisateur& AUtilisateur) {
    return AUtilisateur.GenreUtilisateur == GU_Invite ||
           (ANumero != 0 && ANumero == AUtilisateurs->NumeroInvite());
}

// Takes the kind of user from the record it is given, but the assignment from the base, through
// the record's Ident. The supervisor is settled first because he needs no assignment; the guest's
// restriction comes last because it narrows whatever the group gave.
TypeDroitGroupeUtilisateurs DroitsUtilisateurDe(TBaseXiUtilisateurs* ABase,
                                                const TypeUtilisateur& AUtilisateur) {
    TXiGroupeUtilisateurs* groupes = ABase ? ABase->Groupes() : nullptr;
    if (AUtilisateur.GenreUtilisateur == GU_SuperUtilisateur) {
        // The administration group's row is tested first because DroitsGroupeDe raises on a
        // missing one; without it the supervisor still gets the modification mask.
        if (groupes && groupes->ArticleExiste(groupes->NumeroGroupeAdministration()))
            return DroitsGroupeDe(groupes, groupes->NumeroGroupeAdministration());
        return EnsembleEnDroits(MasqueDroitsModification);
    }
    const uint32_t n = ABase ? ABase->Utilisateurs()->NumeroParIdent(AUtilisateur.Ident) : 0;
    // A missing base gives n = 0 and then g = 0, so past the test on g below ABase is known to be
    // non-null. The same user may have another group under another planning profile.
    const uint32_t g = n ? ABase->Affectations()->GroupeUtilisateur(n, GetNumeroProfilServeurEnService()) : 0;
    // Without an assignment in the planning in service a user only consults.
    if (g == 0) return EnsembleEnDroits(MasqueDroitsConsultation);
    TypeDroitGroupeUtilisateurs droits = DroitsGroupeDe(groupes, g);
    // The record goes back to a set to be masked, and its FormatCourant field carries 54 along, so
    // nothing is completed anew. A guest in a GA_Modif group holding 1 to 41 and 50 to 68 ends
    // with 50 to 68.
    if (EstInvite(ABase->Utilisateurs(), n, AUtilisateur))
        droits = EnsembleEnDroits(DroitsEnEnsemble(droits) & MasqueDroitsConsultation);
    return droits;
}

// Looked up at each call rather than kept, so it follows the users base currently loaded.
TListeProxiesServicesInvocables* ProxiesBaseUtilisateurs() {
    const TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    return base ? base->ProxiesServices() : nullptr;
}

// Runs one call of a users-base service (the group service unless said); False when there
// is no service or anything raised.
template <class I = IServiceGroupeUtilisateurs, class F>
bool AppelerServiceGroupe(F AAppel) {
    // Fetching the service sits inside the try as well, so a failure there also answers False. The
    // getters are chosen at compile time because each returns its own interface type, and the
    // std::bad_alloc handler must stay ahead of the catch-all to be reached.
    try {
        Ref<I> service;
        if constexpr (std::is_same_v<I, IServiceUtilisateur>)
            service = GetServiceUtilisateur(ProxiesBaseUtilisateurs());
        else
            service = GetServiceGroupeUtilisateurs(ProxiesBaseUtilisateurs());
        if (!service) return false;
        AAppel(*service);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the service refuses.
        return false;
    }
}

}  // namespace

// Goes through ChampsDroits, whose order must match both the record and BitsDroits: position 30 is
// CreerDesCours in the table, and BitsDroits[30] is 24. APosition must lie in 0 to 62, as it
// indexes the table directly. The reference lets EnsembleEnDroits write the field.
bool& TypeDroitGroupeUtilisateurs::Position(int32_t APosition) {
    return this->*ChampsDroits[APosition];
}

bool TypeDroitGroupeUtilisateurs::Position(int32_t APosition) const {
    return this->*ChampsDroits[APosition];
}

// --- conversions ---

TypeEnsembleDroits DroitsEnEnsemble(const TypeDroitGroupeUtilisateurs& ADroits) {
    TypeEnsembleDroits r;
    // Only numbers listed in BitsDroits can come out, so a set that passes through the record
    // loses the others, such as 29 or 42 to 49.
    for (int32_t p = 0; p < TypeDroitGroupeUtilisateurs::NombrePositions; ++p)
        if (ADroits.Position(p)) r.Inclure(BitsDroits[size_t(p)]);
    return r;
}

// Returns a marked set unchanged, so calling it twice is harmless. Otherwise it only adds rights,
// and the marker with them: {1, 2, 50} becomes {1, 2, 6 to 27, 30 to 33, 50, 54, 103}.
TypeEnsembleDroits MettreAuFormatCourant(const TypeEnsembleDroits& AEnsemble) {
    if (AEnsemble.Contient(DroitFormatCourant)) return AEnsemble;
    TypeEnsembleDroits r = AEnsemble;
    // In BitsDroits, 6 to 23 are creating, deleting and modifying subjects, teachers, diplomas, TD
    // and options, students and rooms; an older set receives them whatever it held.
    r.InclurePlage(6, 23);
    for (uint32_t d : {26u, 30u, 31u, 32u, DroitFormatCourant, 103u}) r.Inclure(d);
    // ActiverUsageExclusif (1) brings LancerPlacementAuto (27) and RepartirSalles (33).
    if (AEnsemble.Contient(1)) {
        r.Inclure(27);
        r.Inclure(33);
    }
    // CreationSuppressionCours (2) is split into CreerDesCours (24) and SupprimerDesCours (25).
    // ModifierDesCours (26) was already given above without condition.
    if (AEnsemble.Contient(2)) {
        r.Inclure(24);
        r.Inclure(25);
    }
    return r;
}

TypeDroitGroupeUtilisateurs EnsembleEnDroits(const TypeEnsembleDroits& AEnsemble) {
    // Completing here covers callers that pass a raw set; the result therefore has FormatCourant
    // true in every case.
    const TypeEnsembleDroits courant = MettreAuFormatCourant(AEnsemble);
    TypeDroitGroupeUtilisateurs r{};
    for (int32_t p = 0; p < TypeDroitGroupeUtilisateurs::NombrePositions; ++p)
        r.Position(p) = courant.Contient(BitsDroits[size_t(p)]);
    return r;
}

// Given an explicit length, QByteArray copies the bytes, zeros included, so the result does not
// depend on the life of AEnsemble.
QByteArray DroitsEnOctets(const TypeEnsembleDroits& AEnsemble) {
    return QByteArray(reinterpret_cast<const char*>(AEnsemble.Octets.data()),
                      qsizetype(AEnsemble.Octets.size()));
}

TypeEnsembleDroits OctetsEnDroits(const QByteArray& AOctets) {
    // Starts from all zeros, then copies at most 32 bytes. Five bytes can hold rights 0 to 39
    // only. The marker 54 is bit 6 of byte 6, so anything shorter than 7 bytes is later taken for
    // an older set and completed.
    TypeEnsembleDroits r;
    std::copy_n(reinterpret_cast<const uint8_t*>(AOctets.constData()),
                std::min(size_t(AOctets.size()), r.Octets.size()), r.Octets.begin());
    return r;
}

// Each default lies within the mask of its level and holds 54, so it is read back as it stands.
// GA_Modif starts without 34 to 37, 41 and 66, which its mask nevertheless allows to be granted.
TypeEnsembleDroits DroitsParDefautAutorisation(TypeGenreAutorisation AAutorisation) {
    switch (AAutorisation) {
        case GA_Admin:
            return MasqueDroitsModification;
        case GA_Modif:
            return DroitsParDefautModification;
        default:
            return DroitsParDefautConsultation;
    }
}

// The reference is to a constant that lives as long as the program. Neither mask contains the
// other: 1 to 41 belong to modification alone and 100 to 103 to consultation alone, so raising a
// level also takes rights away.
const TypeEnsembleDroits& MasqueDroitsAutorisation(TypeGenreAutorisation AAutorisation) {
    return AAutorisation == GA_Admin || AAutorisation == GA_Modif ? MasqueDroitsModification
                                                                  : MasqueDroitsConsultation;
}

// --- rights computed from the users base ---

TypeDroitGroupeUtilisateurs DroitsGroupe(uint32_t AGroupe) {
    return DroitsGroupeDe(GetXiGroupeUtilisateurs(), AGroupe);
}

TypeDroitGroupeUtilisateurs DroitsUtilisateur(const TypeUtilisateur& AUtilisateur) {
    return DroitsUtilisateurDe(GetBaseXiUtilisateurs(), AUtilisateur);
}

// Ident 0 is settled first, from constants that need no base and can therefore be kept in statics.
// For anyone else the ident must lead to a row, which DroitsUtilisateurDe then judges.
TypeDroitGroupeUtilisateurs DroitsAppelant(const TypeAppelant& AAppelant) {
    const uint32_t ident = AAppelant.Ident;
    if (ident == 0) {
        // The server's own work without a supervisor (no users base), which asks at every
        // check of a right: its rights decoded once. Anyone else named 0 only consults.
        static const TypeDroitGroupeUtilisateurs cDroitsServeur = EnsembleEnDroits(MasqueDroitsModification);
        static const TypeDroitGroupeUtilisateurs cDroitsConsultation =
            EnsembleEnDroits(MasqueDroitsConsultation);
        return AAppelant.EstServeur() ? cDroitsServeur : cDroitsConsultation;
    }
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    const uint32_t n = base ? base->Utilisateurs()->NumeroParIdent(ident) : 0;
    if (n == 0) return EnsembleEnDroits(MasqueDroitsConsultation);
    // n is not 0 here, so the base exists and the row was just found; the reference is used at
    // once and not kept.
    return DroitsUtilisateurDe(base, *base->Utilisateurs()->GetPointeurArticleExistant(n));
}

// Follows the same order as the rights: server, unknown, supervisor, guest, then group. Unlike the
// rights, the level does not change in simulation, and the supervisor is GA_Admin whatever level
// the administration group has.
TypeGenreAutorisation AutorisationAppelant(const TypeAppelant& AAppelant) {
    const uint32_t ident = AAppelant.Ident;
    if (ident == 0) return AAppelant.EstServeur() ? GA_Modif : GA_Consult;
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    const uint32_t n = base ? base->Utilisateurs()->NumeroParIdent(ident) : 0;
    // Someone the users base does not know only consults.
    if (n == 0) return GA_Consult;
    const TypeUtilisateur& u = *base->Utilisateurs()->GetPointeurArticleExistant(n);
    if (u.GenreUtilisateur == GU_SuperUtilisateur) return GA_Admin;
    if (EstInvite(base->Utilisateurs(), n, u)) return GA_Consult;
    TypeGroupeUtilisateurs groupe;
    // LireGroupeUtilisateur fills groupe and answers 0 when the user has no group in the planning
    // in service; groupe is read only after that test.
    if (base->Affectations()->LireGroupeUtilisateur(n, GetNumeroProfilServeurEnService(), groupe) == 0)
        return GA_Consult;
    return groupe.Autorisations;
}

// --- checks ---

#define ORV_DROIT_CONNECTE(Nom)                      \
    bool Droit##Nom(const TypeAppelant& AAppelant) { \
        return DroitsAppelant(AAppelant).Nom;        \
    }

// The argument serves twice, as the end of the function's name and as the field read, so it must
// be spelled exactly like a field of the record. Each check computes the whole record; code that
// needs several rights can call DroitsAppelant once.
ORV_DROIT_CONNECTE(ActiverUsageExclusif)
ORV_DROIT_CONNECTE(GererLesSallesPourLesCoursProteges)
ORV_DROIT_CONNECTE(CreerDesMatieres)
ORV_DROIT_CONNECTE(SupprimerDesMatieres)
ORV_DROIT_CONNECTE(ModifierDesMatieres)
ORV_DROIT_CONNECTE(CreerDesEnseignants)
ORV_DROIT_CONNECTE(SupprimerDesEnseignants)
ORV_DROIT_CONNECTE(ModifierDesEnseignants)
ORV_DROIT_CONNECTE(CreerDesDiplomes)
ORV_DROIT_CONNECTE(SupprimerDesDiplomes)
ORV_DROIT_CONNECTE(ModifierDesDiplomes)
ORV_DROIT_CONNECTE(CreerDesTDEtOptions)
ORV_DROIT_CONNECTE(SupprimerDesTDEtOptions)
ORV_DROIT_CONNECTE(ModifierDesTDEtOptions)
ORV_DROIT_CONNECTE(CreerDesEtudiants)
ORV_DROIT_CONNECTE(SupprimerDesEtudiants)
ORV_DROIT_CONNECTE(ModifierDesEtudiants)
ORV_DROIT_CONNECTE(CreerDesSalles)
ORV_DROIT_CONNECTE(SupprimerDesSalles)
ORV_DROIT_CONNECTE(ModifierDesSalles)
ORV_DROIT_CONNECTE(SupprimerDesCours)
ORV_DROIT_CONNECTE(ModifierDesCours)
ORV_DROIT_CONNECTE(CreerDesCursusModules)
ORV_DROIT_CONNECTE(SupprimerDesCursusModules)
ORV_DROIT_CONNECTE(ModifierDesCursusModules)
ORV_DROIT_CONNECTE(CreerCalendriers)
ORV_DROIT_CONNECTE(ModifierCalendriers)
ORV_DROIT_CONNECTE(SupprimerCalendriers)
ORV_DROIT_CONNECTE(CreationDemande)
ORV_DROIT_CONNECTE(CreerDesParents)
ORV_DROIT_CONNECTE(SupprimerDesParents)
ORV_DROIT_CONNECTE(ModifierDesParents)
ORV_DROIT_CONNECTE(LettresEtSMSTypes)
ORV_DROIT_CONNECTE(ModifierCoutHoraire)
ORV_DROIT_CONNECTE(AutoriserAccesStage)

#undef ORV_DROIT_CONNECTE

bool DroitCreerDesCours(const TypeAppelant& AAppelant) {
    // Simulation is tested here because DroitsGroupeDe grants it only to users with a group. A
    // caller with no assignment is limited to the consultation mask, which lacks 24, and could not
    // otherwise create courses.
    return BaseOccupee() || DroitsAppelant(AAppelant).CreerDesCours;
}

// --- changes of a group ---

bool CreerGroupeUtilisateurs(TypeGenreAutorisation AAutorisation, const QString& ANom,
                             const QByteArray& ADroits, const QByteArray& ADroitsTarquo,
                             uint32_t& ANumeroCree) {
    // The rights go to the service as given, without masking. ANumeroCree is captured by
    // reference, which works because the call finishes before this returns; read it only after
    // True.
    return AppelerServiceGroupe([&](IServiceGroupeUtilisateurs& s) {
        s.Creer(AAutorisation, ANom, ADroits, ADroitsTarquo, ANumeroCree);
    });
}

bool ModifierNomGroupe(uint32_t AGroupe, const QString& ANom) {
    return AppelerServiceGroupe([&](IServiceGroupeUtilisateurs& s) { s.ModifierNom(AGroupe, ANom); });
}

bool ModifierAutorisationsGroupe(uint32_t AGroupe, TypeGenreAutorisation AAutorisation) {
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    const TypeGroupeUtilisateurs* g =
        groupes ? groupes->GetPointeurArticle(AGroupe, TModeArticleAbsent::Nul) : nullptr;
    // False also means there was nothing to change, so it does not always signal a failure. The
    // stored rights are not touched here: DroitsGroupeDe applies the mask of the new level when it
    // next reads them.
    if (!g || g->Autorisations == AAutorisation || g->Autorisations == GA_Admin) return false;
    return AppelerServiceGroupe(
        [&](IServiceGroupeUtilisateurs& s) { s.ModifierAutorisations(AGroupe, AAutorisation); });
}

bool ModifierDroitsGroupe(uint32_t AGroupe, const QByteArray& ADroits) {
    TXiGroupeUtilisateurs* groupes = GetXiGroupeUtilisateurs();
    const TypeGroupeUtilisateurs* g =
        groupes ? groupes->GetPointeurArticle(AGroupe, TModeArticleAbsent::Nul) : nullptr;
    // A stored set of another length (an empty one above all) is never written over.
    if (!g || g->Droits.size() != ADroits.size() || g->Droits == ADroits || g->Autorisations == GA_Admin)
        return false;
    return AppelerServiceGroupe([&](IServiceGroupeUtilisateurs& s) { s.ModifierDroits(AGroupe, ADroits); });
}

// Always produces 32 bytes, so it can only replace a stored set of that length. FormatCourant must
// be true in ADroits, as it is in a record from DroitsGroupe; without 54 the set would be
// completed as an older one when read.
bool EcrireDroitsGroupe(uint32_t AGroupe, const TypeDroitGroupeUtilisateurs& ADroits) {
    return ModifierDroitsGroupe(AGroupe, DroitsEnOctets(DroitsEnEnsemble(ADroits)));
}

bool ModifierDeconnexionAutoGroupe(uint32_t AGroupe, bool AActive, int32_t ADelai) {
    return AppelerServiceGroupe([&](IServiceGroupeUtilisateurs& s) {
        s.ModifierOptionsDeconnexionAutomatique(AGroupe, AActive, ADelai);
    });
}

// Gets both services and the full list of users before deleting anything, so a missing service or
// an unreadable assignment leaves the group in place.
bool SupprimerGroupe(uint32_t AGroupe, bool AvecUtilisateurs) {
    try {
        TListeProxiesServicesInvocables* proxies = ProxiesBaseUtilisateurs();
        const Ref<IServiceGroupeUtilisateurs> serviceGroupe = GetServiceGroupeUtilisateurs(proxies);
        const Ref<IServiceUtilisateur> serviceUtilisateur = GetServiceUtilisateur(proxies);
        // The users service may be missing when only the group goes; the list then stays empty and
        // the last loop never uses it.
        if (!serviceGroupe || (AvecUtilisateurs && !serviceUtilisateur)) return false;
        std::vector<uint32_t> utilisateurs;
        if (AvecUtilisateurs) {
            TXiAffectationUtilisateur* affectations = GetXiAffectationUtilisateur();
            if (!affectations) return false;
            // A user assigned to the group in several plannings is listed once.
            for (uint32_t a : affectations->AffectationsDuGroupe(AGroupe)) {
                // Each assignment leads to its user; users that may not be deleted are passed over
                // and do not stop the deletion of the group.
                const uint32_t u = affectations->GetPointeurArticleExistant(a)->NumeroUtilisateur;
                if (affectations->Utilisateurs()->EstSupprimable(u) &&
                    std::find(utilisateurs.begin(), utilisateurs.end(), u) == utilisateurs.end())
                    utilisateurs.push_back(u);
            }
        }
        // There is no way back from here. With users 4 and 7, an error on 4 returns False with the
        // group already gone and 7 still there.
        serviceGroupe->Supprimer(AGroupe);
        for (uint32_t u : utilisateurs) serviceUtilisateur->Supprimer(u);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the service refuses.
        return false;
    }
}

// --- changes of a users-base user ---

namespace {

// Fixes the interface and leaves F to be deduced, so the functions below share the error handling
// of the group calls.
template <class F>
bool AppelerServiceUtilisateur(F AAppel) {
    return AppelerServiceGroupe<IServiceUtilisateur>(AAppel);
}

}  // namespace

// Like the other plain changes below, it does not look for the user's row first: the number goes
// straight to the service, and True means only that the call did not raise.
bool ModifierLoginUtilisateurParService(uint32_t AUtilisateur, const TypeLoginCrypte& ALogin) {
    return AppelerServiceUtilisateur([&](IServiceUtilisateur& s) { s.ModifierLogin(AUtilisateur, ALogin); });
}

bool ModifierIdentifiantCASUtilisateurParService(uint32_t AUtilisateur, const QString& AIdentifiant) {
    return AppelerServiceUtilisateur(
        [&](IServiceUtilisateur& s) { s.ModifierIdentifiantCAS(AUtilisateur, AIdentifiant); });
}

bool ModifierNomUtilisateurParService(uint32_t AUtilisateur, const QString& ANom) {
    return AppelerServiceUtilisateur([&](IServiceUtilisateur& s) { s.ModifierNom(AUtilisateur, ANom); });
}

bool ModifierPrenomUtilisateurParService(uint32_t AUtilisateur, const QString& APrenom) {
    return AppelerServiceUtilisateur(
        [&](IServiceUtilisateur& s) { s.ModifierPrenom(AUtilisateur, APrenom); });
}

bool ModifierCiviliteUtilisateurParService(uint32_t AUtilisateur, const QString& ACivilite) {
    return AppelerServiceUtilisateur(
        [&](IServiceUtilisateur& s) { s.ModifierCivilite(AUtilisateur, ACivilite); });
}

bool ModifierTelephoneFixeUtilisateurParService(uint32_t AUtilisateur, const QString& ATelephone) {
    return AppelerServiceUtilisateur(
        [&](IServiceUtilisateur& s) { s.ModifierTelephoneFixe(AUtilisateur, ATelephone); });
}

bool ModifierTelephonePortableUtilisateurParService(uint32_t AUtilisateur, const QString& ATelephone) {
    return AppelerServiceUtilisateur(
        [&](IServiceUtilisateur& s) { s.ModifierTelephonePortable(AUtilisateur, ATelephone); });
}

bool ModifierMDPModifiableUtilisateurParService(uint32_t AUtilisateur, bool AModifiable) {
    return AppelerServiceUtilisateur(
        [&](IServiceUtilisateur& s) { s.ModifierMDPModifiable(AUtilisateur, AModifiable); });
}

bool ModifierAdminPotentielUtilisateurParService(uint32_t AUtilisateur, bool AAdminPotentiel) {
    return AppelerServiceUtilisateur(
        [&](IServiceUtilisateur& s) { s.ModifierAdminPotentiel(AUtilisateur, AAdminPotentiel); });
}

// The row is read first, since MDPModifiable decides whether the service is called. AForcer
// overrides that flag but not a missing row, which answers False either way.
bool ModifierMotDePasseUtilisateurParService(uint32_t AUtilisateur, const TypeMotDePasseCrypte& AMotDePasse,
                                             bool AForcer) {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    const TypeUtilisateur* u =
        utilisateurs ? utilisateurs->GetPointeurArticle(AUtilisateur, TModeArticleAbsent::Nul) : nullptr;
    if (!u || !(AForcer || u->MDPModifiable)) return false;
    return AppelerServiceUtilisateur(
        [&](IServiceUtilisateur& s) { s.ModifierMotDePasse(AUtilisateur, AMotDePasse); });
}

// Whether the user may go is left to the service; a refusal it raises comes back as False.
bool SupprimerUtilisateurParService(uint32_t AUtilisateur) {
    return AppelerServiceUtilisateur([&](IServiceUtilisateur& s) { s.Supprimer(AUtilisateur); });
}

}  // namespace orv
