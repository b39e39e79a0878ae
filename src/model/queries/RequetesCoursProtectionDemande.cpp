/*
 * Decides whether a set of courses can be gathered under one parent by comparing each member with
 * the first one and or-ing a bit for each disagreement. The first course's row, protectors and
 * wishes are read once as the reference; the loop then takes the courses in turn, stepping from a
 * child to its parent's row. The family parent met on the way is returned even when fault bits are
 * set.
 */
#include "model/queries/RequetesCoursProtectionDemande.h"

#include <vector>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/VoeuxEtIndispo.h"

namespace orv {

namespace {

// The users and the user groups the course's protections name, as two sorted sets.
struct TProtecteurs {
    TypeEnsembleCardinal Utilisateurs, Groupes;
    // Users and groups must both match, so a user named directly on one course and only through a
    // group on another makes the two differ.
    friend bool operator==(const TProtecteurs&, const TProtecteurs&) = default;
};

TProtecteurs LireProtecteurs(TXiProtectionCours& AProtections, uint32_t ACours) {
    TProtecteurs p;
    std::vector<uint32_t> liste;
    AProtections.ListerUtilisateursDuCours(ACours, liste);
    // The users are copied out before liste is reused for the groups.
    p.Utilisateurs.Assign(liste);
    AProtections.ListerGroupesDuCours(ACours, liste);
    p.Groupes.Assign(liste);
    return p;
}

}  // namespace

// The bits are or-ed: a fault met on several courses is one fault.
uint32_t TRequetesCoursProtectionDemande::AnalyserRegroupementDansPere(const TypeEnsembleCardinal& ACours,
                                                                       uint16_t& AResultat) {
    uint32_t pereCommun = 0;
    if (ACours.Count() < 2) {
        AResultat = cRegroupementImpossible;
        return 0;
    }
    AResultat = 0;
    const uint32_t numeroPremier = ACours[0];
    TypeCours premier;
    // Without the reference row there is nothing to compare with, so the bit stands alone; a later
    // unreadable course only adds it and the loop goes on.
    if (!FCours->EssayerLireArticle(numeroPremier, premier)) {
        AResultat = cRegroupementImpossible;
        return 0;
    }
    const TProtecteurs protecteursPremier = LireProtecteurs(*FProtections, numeroPremier);
    TVoeuxEtIndispoCours voeuxPremier(*FParametresTemps, FDisponibilitesCours, FRequetesCours);
    voeuxPremier.RemplirVoeuxIndispoCours(std::span<const uint32_t>(&numeroPremier, 1));
    TVoeuxEtIndispoCours voeux(*FParametresTemps, FDisponibilitesCours, FRequetesCours);

    TypeDomaine semaines, semainesPotentielles;
    int32_t nombreSemaines = 0;
    bool avecCoursSimple = false;
    for (int32_t i = 0; i < ACours.Count(); ++i) {
        const uint32_t numero = ACours[i];
        const TypeCours* cours = FCours->GetPointeurArticle(numero, TModeArticleAbsent::Nul);
        if (!cours || cours->Persistance == TypePersistance::epLocale) {
            AResultat |= cRegroupementImpossible;
            continue;
        }
        if (cours->ParenteCours != TypeParenteCours::CoursSimple) {
            // A parent course counts as its own family: parent 10, a child of 10 and simple course
            // 12 give 10 as the common parent.
            uint32_t pere = numero;
            if (cours->ParenteCours == TypeParenteCours::CoursFils) {
                // A child is compared through its family: its parent's settings.
                pere = FRelationsParente->GetCoursPere(numero);
                cours = FCours->GetPointeurArticle(pere, TModeArticleAbsent::Nul);
                if (!cours) {
                    AResultat |= cRegroupementImpossible;
                    continue;
                }
            }
            if (!pereCommun)
                pereCommun = pere;
            else if (pere != pereCommun)
                AResultat |= cRegroupementFamillesDifferentes;
        } else
            avecCoursSimple = true;

        if (cours->CoursMobile != premier.CoursMobile || cours->Fractionnement != premier.Fractionnement)
            AResultat |= cRegroupementMobiliteDifferente;
        if (cours->NumeroRegroupement != premier.NumeroRegroupement)
            AResultat |= cRegroupementRegroupementDifferent;
        if (cours->Proprietaire != premier.Proprietaire) AResultat |= cRegroupementProprietaireDifferent;
        if (cours->Protection != premier.Protection ||
            !(LireProtecteurs(*FProtections, numero) == protecteursPremier))
            AResultat |= cRegroupementProtectionDifferente;
        if (cours->StatusExportationSemravel != premier.StatusExportationSemravel)
            AResultat |= cRegroupementExportationDifferente;

        if (premier.Fractionnement != TypeGenreFractionnement::Superposable) {
            // The test comes before this course's weeks are added, otherwise the course would
            // overlap itself.
            if (!cours->DomaineCours.EstDisjoint(semaines)) AResultat |= cRegroupementSemainesSuperposees;
            semaines = semaines + cours->DomaineCours;
            if (premier.CoursMobile) {
                semainesPotentielles = semainesPotentielles + cours->DomainePotentiel;
                // Both sides are running totals that include this course: if two mobile courses
                // need 3 and 4 weeks and their potential weeks together make 6, the second pass
                // finds 6 < 4 + 3 and sets the bit.
                if (semainesPotentielles.NombreSemaines() < cours->NombreSemaines + nombreSemaines)
                    AResultat |= cRegroupementSemainesInsuffisantes;
                nombreSemaines += cours->NombreSemaines;
            }
        }

        voeux.RemplirVoeuxIndispoCours(std::span<const uint32_t>(&numero, 1));
        if (!voeux.IdentiqueA(voeuxPremier)) AResultat |= cRegroupementVoeuxDifferents;
    }
    // Unreadable and local courses left the loop before the flag could be set, so they never count
    // as the simple course.
    if (!avecCoursSimple) AResultat |= cRegroupementSansCoursSimple;
    // Set only on an empty word, so cRegroupementPossible never mixes with a fault bit.
    if (AResultat == 0) AResultat = cRegroupementPossible;
    return pereCommun;
}

}  // namespace orv
