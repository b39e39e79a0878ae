#include "services/tables/ServiceParametresTemps.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "foundation/runtime/MethodesCalendrier.h"
#include "foundation/runtime/Minuterie.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/StatutProfesseur.h"
#include "model/reference/Calendrier.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/ops/OperationUtilisateur.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"

namespace orv {

namespace {

constexpr int64_t cDerniereSemaine = 52;

// The valid weeks of the planning: every domain written back stays within them.
constexpr TypeDomaine cSemainesValides = cMasqueDomaine;

// Deletes one article in a transaction of its own; one the table refuses to delete stays
// and the next goes on, as an array deletion that continues on errors does.
void SupprimerEnContinuant(TServiceParametresTemps& AService, TXiClientServeur_* ATable, uint32_t n) {
    try {
        AService.DansTransaction([&] { ATable->SupprimerArticle(n); });
    } catch (const Exception&) {
        // Kept: the caller asked to go on past the rows that cannot go.
    }
}

template <class TTable>
void SupprimerToutEnContinuant(TServiceParametresTemps& AService, TTable* ATable) {
    if (!ATable) return;
    for (uint32_t n : ATable->ListeNumeros()) SupprimerEnContinuant(AService, ATable, n);
}

// A table whose articles hold one week domain: each is shifted and written back when it
// changes; AVide decides what becomes of an article whose shifted domain is empty.
template <class TTable, class FDomaine, class FVide>
void DecalerDomaines(TTable* ATable, int32_t ADecalage, FDomaine&& ADomaine, FVide&& AVide) {
    if (!ATable) return;
    for (uint32_t n : ATable->ListeNumeros()) {
        const auto* lu = ATable->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lu) continue;
        auto article = *lu;
        TypeDomaine& domaine = ADomaine(article);
        const TypeDomaine decale = DecalerDomaine(domaine, ADecalage) * cSemainesValides;
        if (decale.EstVide()) {
            AVide(n);
        } else if (decale != domaine) {
            domaine = decale;
            ATable->ModifierArticle(n, article);
        }
    }
}

// Writes the moves as one group: each index of the table re-sorts its entries once, at
// the end, rather than moving one entry at each. They go by their new week (ASemaine, 1 to
// 52), from the side the weeks move to: ascending when the year starts later (k > 0),
// descending else, in number order within a week; the weeks being few, one counting pass
// orders them. A unique key left twice refuses the whole shift, as a refused modification
// does.
template <class TTable, class TArticle, class FSemaine>
void ModifierEnGroupe(TTable* ATable, const std::vector<std::pair<uint32_t, TArticle>>& AMoves, int32_t k,
                      FSemaine&& ASemaine) {
    const auto rang = [&](const TArticle& a) {
        const uint32_t s = ASemaine(a);
        return size_t(k > 0 ? s - 1 : cDerniereSemaine - s);
    };
    std::array<uint32_t, cDerniereSemaine + 1> debuts{};
    for (const auto& move : AMoves) ++debuts[rang(move.second) + 1];
    for (size_t r = 1; r < debuts.size(); ++r) debuts[r] += debuts[r - 1];
    std::vector<uint32_t> ordre(AMoves.size());
    for (uint32_t i = 0; i < uint32_t(AMoves.size()); ++i) ordre[debuts[rang(AMoves[i].second)]++] = i;
    TModificationsGroupees groupe(*ATable);
    for (const uint32_t i : ordre) ATable->ModifierArticle(AMoves[i].first, AMoves[i].second);
    if (!groupe.Terminer()) LeverRefus<TResultatBaseModificationImpossible>();
}

// The absences: the start raised to week 1, the end lowered to week 52; an absence wholly
// outside the year goes. The shift is computed signed: the weeks are stored unsigned.
// Mended fault: a student's absences never end at the same week and place, so the
// deletions go first and the moves then run from the side the weeks move to, so that no
// absence meets, on the way, the one it will replace: here the indexes re-sort once at
// the end, but whoever replays the changes one by one meets each state between.
void DecalerAbsences(TServiceParametresTemps& AService, int32_t k) {
    auto* absences = AService.BaseOV()->Objet<TXiAbsenceEleve>();
    if (!absences) return;
    std::vector<std::pair<uint32_t, TypeAbsenceEleve>> moves;
    moves.reserve(size_t(absences->NombreArticles()));
    TSuppressionsGroupees groupe(*absences);  // the absences leaving the year go together
    for (uint32_t n : absences->ListeNumeros()) {
        const TypeAbsenceEleve* lu = absences->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lu) continue;
        const int64_t debut = int64_t(lu->SemaineDebut) - k;
        const int64_t fin = int64_t(lu->SemaineFin) - k;
        if (debut > cDerniereSemaine || fin <= 0) {
            absences->SupprimerArticle(n);
            continue;
        }
        TypeAbsenceEleve a = *lu;
        a.SemaineDebut = uint32_t(std::max<int64_t>(debut, 1));
        a.SemaineFin = uint32_t(std::min<int64_t>(fin, cDerniereSemaine));
        if (a.SemaineDebut != lu->SemaineDebut || a.SemaineFin != lu->SemaineFin) moves.emplace_back(n, a);
    }
    groupe.Terminer();
    ModifierEnGroupe(absences, moves, k, [](const TypeAbsenceEleve& a) { return a.SemaineFin; });
}

// The roll calls: one per course and week, so they move as the absences do.
void DecalerAppels(TServiceParametresTemps& AService, int32_t k) {
    auto* appels = AService.BaseOV()->Objet<TXiAppel>();
    if (!appels) return;
    std::vector<std::pair<uint32_t, TypeAppel>> moves;
    moves.reserve(size_t(appels->NombreArticles()));
    TSuppressionsGroupees groupe(*appels);  // the roll calls leaving the year go together
    for (uint32_t n : appels->ListeNumeros()) {
        const TypeAppel* lu = appels->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lu) continue;
        const int64_t semaine = int64_t(lu->Semaine) - k;
        if (semaine > cDerniereSemaine || semaine <= 0) {
            appels->SupprimerArticle(n);
            continue;
        }
        TypeAppel a = *lu;
        a.Semaine = uint32_t(semaine);
        moves.emplace_back(n, a);
    }
    groupe.Terminer();
    ModifierEnGroupe(appels, moves, k, [](const TypeAppel& a) { return a.Semaine; });
}

// A calendar left without any week takes the default content, keeping who it is.
void DecalerCalendriers(TServiceParametresTemps& AService, int32_t k) {
    auto* calendriers = AService.BaseOV()->Objet<TXiCalendrier>();
    if (!calendriers) return;
    for (uint32_t n : calendriers->ListeNumeros()) {
        const TypeCalendrier* lu = calendriers->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lu) continue;
        TypeCalendrier c = *lu;
        bool vide = true;
        for (TypeGenreCalendrier p :
             {TypeGenreCalendrier::P1, TypeGenreCalendrier::P2, TypeGenreCalendrier::P3,
              TypeGenreCalendrier::P4, TypeGenreCalendrier::P5}) {
            c.Calendrier[p] = DecalerDomaine(c.Calendrier[p], k) * cSemainesValides;
            vide = vide && c.Calendrier[p].EstVide();
        }
        if (vide) {
            TypeCalendrier defaut;
            calendriers->InitialiserArticle(&defaut);
            defaut.Libelle = lu->Libelle;
            defaut.Proprietaire = lu->Proprietaire;
            defaut.Ident = lu->Ident;
            defaut.EstParDefaut = lu->EstParDefaut;
            c = defaut;
        }
        calendriers->ModifierArticle(n, c);
    }
}

// What the course service is asked to drop from a course before the shift: the weeks
// leaving the year, from the placed weeks of a fixed or placed course and from the wanted
// weeks of a mobile one; a mobile course not placed may also have fewer sessions left than
// it asks for (a superposable one never counts them).
TypeParamModifExistenceCours SemainesCoursAEnlever(const TypeCours& C, int32_t k) {
    TypeParamModifExistenceCours p;
    const TypeDomaine perduesDC = SemainesPerduesParDecalage(C.DomaineCours, k);
    const TypeDomaine perduesDP = SemainesPerduesParDecalage(C.DomainePotentiel, k);
    if (!C.CoursMobile) {
        p.DCAEnlever = perduesDC;
    } else if (EtatCoursPlace(C.Etat)) {
        p.DCAEnlever = perduesDC;
        p.DPAEnlever = perduesDP;
    } else {
        p.DPAEnlever = perduesDP;
        if (C.Fractionnement != TypeGenreFractionnement::Superposable) {
            const int32_t restantes = ((C.DomainePotentiel - perduesDP) * cSemainesValides).NombreSemaines();
            if (restantes < C.NombreSemaines) p.NouvNbSeances = restantes;
        }
    }
    return p;
}

// The courses, under one user operation: first the weeks that leave the year go through
// the course service, as a user's change of the course's weeks would (what it refuses is
// passed over); then what is left moves back. A course left without any week goes through
// the service's deletion; one it does not delete keeps its weeks.
void DecalerCours(TServiceParametresTemps& AService, int32_t k) {
    TBaseXiOV* base = AService.BaseOV();
    auto* cours = base->Objet<TXiCours>();
    if (!cours) return;
    auto* copies = base->Objet<TXiCopieUtilisateur>();
    const Ref<INotifieurDebutFinOperationCours> operation = TOperationUtilisateur::SetOperation(
        TypeOperationUtilisateur::TO_CoursDecalageSemaine, cours,
        copies ? copies->NumeroCopieUtilisateurConnecte() : 0, TypeGenreModifiant::dmUtilisateur);
    for (uint32_t n : cours->ListeNumeros()) {
        const TypeCours* lu = cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lu) continue;
        ModifierDomainesCoursParService(AService.Appel(), {n}, SemainesCoursAEnlever(*lu, k), false, 0);
    }
    for (uint32_t n : cours->ListeNumeros()) {
        const TypeCours* lu = cours->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lu) continue;
        const TypeDomaine dc = DecalerDomaine(lu->DomaineCours, k) * cSemainesValides;
        const TypeDomaine dp = DecalerDomaine(lu->DomainePotentiel, k) * cSemainesValides;
        if (dc.EstVide() && dp.EstVide()) {
            SupprimerCoursParService(AService.Appel(), n, cDomainePlein, true, false, 0);
            continue;
        }
        TypeCours c = *lu;
        c.DomaineCours = dc;
        c.DomainePotentiel = dp;
        cours->ModifierArticle(n, c);
    }
}

// Booking requests go through the booking service, forced, with their rooms, recipients
// and course pictures; past those that cannot. Without the service, the rows alone.
void SupprimerDemandesReservationParService(TServiceParametresTemps& AService,
                                            const std::vector<uint32_t>& ADemandes) {
    auto* demandes = AService.BaseOV()->Objet<TXiDemandeReservation>();
    if (!demandes || ADemandes.empty()) return;
    if (const auto service = AService.LocalSiRecense<IServiceDemandeReservation>()) {
        TCardinalDynArray tableau;
        for (const uint32_t n : ADemandes) tableau.append(n);
        service->SupprimerTableau(tableau, true, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        return;
    }
    for (const uint32_t n : ADemandes) SupprimerEnContinuant(AService, demandes, n);
}

// The booking requests left without a week go together, past those that cannot.
void DecalerDemandesReservation(TServiceParametresTemps& AService, int32_t k) {
    auto* demandes = AService.BaseOV()->Objet<TXiDemandeReservation>();
    std::vector<uint32_t> sansSemaine;
    DecalerDomaines(
        demandes, k, [](TypeDemandeReservation& d) -> TypeDomaine& { return d.DomaineDemande; },
        [&](uint32_t n) { sansSemaine.push_back(n); });
    SupprimerDemandesReservationParService(AService, sansSemaine);
}

void DecalerRessourcesHistoriques(TServiceParametresTemps& AService, int32_t k) {
    auto* relations = AService.BaseOV()->Objet<TXiRelationDemandeReservationHistoriqueCoursRessource>();
    DecalerDomaines(
        relations, k,
        [](TypeRelationDemandeReservationHistoriqueCoursRessource& r) -> TypeDomaine& {
            return r.DomaineRessource;
        },
        [&](uint32_t n) { relations->SupprimerArticle(n); });
}

void DecalerDisponibilitesRessources(TServiceParametresTemps& AService, int32_t k) {
    auto* dispos = AService.BaseOV()->Objet<TXiDisponibiliteRessource>();
    DecalerDomaines(
        dispos, k, [](TypeDisponibiliteRessource& d) -> TypeDomaine& { return d.DomaineDisponibilite; },
        [&](uint32_t n) { dispos->SupprimerArticle(n); });
}

// The weekly quotas: week j's value moves to week j − k; the weeks left get 0.
void DecalerQuotitesProfesseurs(TServiceParametresTemps& AService, int32_t k) {
    auto* quotites = AService.BaseOV()->Objet<TXiQuotitesProfesseur>();
    if (!quotites) return;
    for (uint32_t n : quotites->ListeNumeros()) {
        const TypeQuotitesProfesseur* lu = quotites->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!lu) continue;
        TypeQuotitesProfesseur q = *lu;
        q.Quotites.Vider();
        for (int64_t j = 1; j <= cDerniereSemaine; ++j) {
            const int64_t cible = j - k;
            if (cible >= 1 && cible <= cDerniereSemaine)
                q.Quotites.FValeurs[size_t(cible - 1)] = lu->Quotites.FValeurs[size_t(j - 1)];
        }
        if (q.Quotites.FValeurs != lu->Quotites.FValeurs) quotites->ModifierArticle(n, q);
    }
}

// A course relation left without a week goes through the course service, with its
// children; without that service, the row alone.
void DecalerRelationsCours(TServiceParametresTemps& AService, int32_t k) {
    auto* relations = AService.BaseOV()->Objet<TXiRelationCours>();
    const auto cours = AService.LocalSiRecense<IServiceCours>();
    DecalerDomaines(
        relations, k, [](TypeRelationCours& r) -> TypeDomaine& { return r.DomaineRelation; },
        [&](uint32_t n) {
            // A child deleted with its parent earlier in the walk is no longer there.
            if (!relations->ArticleExiste(n)) return;
            if (cours)
                cours->SupprimerRelationCours(n, true);
            else
                relations->SupprimerArticle(n);
        });
}

// The resources and the teacher statutes keep their old weeks when none is left.
void DecalerRessources(TServiceParametresTemps& AService, int32_t k) {
    DecalerDomaines(
        AService.BaseOV()->Objet<TXiRessource>(), k,
        [](TypeRessource& r) -> TypeDomaine& { return r.DomaineModifie; }, [](uint32_t) {});
}

void DecalerStatutsProfesseurs(TServiceParametresTemps& AService, int32_t k) {
    DecalerDomaines(
        AService.BaseOV()->Objet<TXiStatutProfesseur>(), k,
        [](TypeStatutProfesseur& s) -> TypeDomaine& { return s.DomaineApplication; }, [](uint32_t) {});
}

const TTableEtapesDecalage cEtapesDecalage = {
    // public holidays outside the new year (the holidays' service)
    {"JoursFeriesHorsDates", TypePhaseDecalage::HorsDates,
     [](TServiceParametresTemps& S, int32_t) {
         const auto* temps = S.BaseOV()->ObjetRequis<TParametresTemps>();
         if (const auto jours = S.LocalSiRecense<IServiceJourFerie>())
             jours->SupprimerHorsDates(temps->PremiereDate(), temps->DerniereDate());
     }},
    // class memberships dated outside the new year (the students' service)
    {"PromotionsAffecteesHorsDate", TypePhaseDecalage::HorsDates,
     [](TServiceParametresTemps& S, int32_t) {
         const auto* temps = S.BaseOV()->ObjetRequis<TParametresTemps>();
         if (const auto eleves = S.LocalSiRecense<IServiceEleve>())
             eleves->SupprimerPromotionsAffecteesHorsDate(temps->PremiereDate(), temps->DerniereDate());
     }},
    {"Absences", TypePhaseDecalage::Decalage, DecalerAbsences},
    {"Appels", TypePhaseDecalage::Decalage, DecalerAppels},
    {"Calendriers", TypePhaseDecalage::Decalage, DecalerCalendriers},
    {"Cours", TypePhaseDecalage::Decalage, DecalerCours},
    {"DemandesReservation", TypePhaseDecalage::Decalage, DecalerDemandesReservation},
    {"RessourcesHistoriquesDemandes", TypePhaseDecalage::Decalage, DecalerRessourcesHistoriques},
    {"DisponibilitesRessources", TypePhaseDecalage::Decalage, DecalerDisponibilitesRessources},
    {"QuotitesProfesseurs", TypePhaseDecalage::Decalage, DecalerQuotitesProfesseurs},
    {"RelationsCours", TypePhaseDecalage::Decalage, DecalerRelationsCours},
    {"Ressources", TypePhaseDecalage::Decalage, DecalerRessources},
    {"StatutsProfesseurs", TypePhaseDecalage::Decalage, DecalerStatutsProfesseurs},
    {"DemandesReservation", TypePhaseDecalage::SansDecalage,
     [](TServiceParametresTemps& S, int32_t) {
         if (auto* demandes = S.BaseOV()->Objet<TXiDemandeReservation>())
             SupprimerDemandesReservationParService(S, demandes->ListeNumeros());
     }},
    {"Absences", TypePhaseDecalage::SansDecalage,
     [](TServiceParametresTemps& S, int32_t) {
         SupprimerToutEnContinuant(S, S.BaseOV()->Objet<TXiAbsenceEleve>());
     }},
    {"Appels", TypePhaseDecalage::SansDecalage,
     [](TServiceParametresTemps& S, int32_t) {
         SupprimerToutEnContinuant(S, S.BaseOV()->Objet<TXiAppel>());
     }},
};

}  // namespace

namespace {

// The weeks i of weeks 1 to 52 that a shift keeps: 1 <= i - k <= 52.
uint64_t SemainesGardees(int32_t ADecalage) {
    return uint64_t(TypeDomaine::Intervalle(int64_t(ADecalage) + 1, int64_t(ADecalage) + cDerniereSemaine)) &
           TypeDomaine::cMasque;
}

}  // namespace

// Run on every row of the week-based tables: whole images, not week by week.
TypeDomaine DecalerDomaine(const TypeDomaine& ADomaine, int32_t ADecalage) {
    const uint64_t gardees = uint64_t(ADomaine.Image()) & SemainesGardees(ADecalage);
    if (gardees == 0) return {};
    // Some week is kept, so |k| < 52 and the shift stays within the image.
    return TypeDomaine::DepuisImage(int64_t(ADecalage >= 0 ? gardees >> ADecalage : gardees << -ADecalage));
}

TypeDomaine SemainesPerduesParDecalage(const TypeDomaine& ADomaine, int32_t ADecalage) {
    return TypeDomaine::DepuisImage(
        int64_t(uint64_t(ADomaine.Image()) & TypeDomaine::cMasque & ~SemainesGardees(ADecalage)));
}

const TTableEtapesDecalage& TServiceParametresTemps::EtapesDecalage() {
    return cEtapesDecalage;
}

TServiceParametresTemps::TServiceParametresTemps(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                                 TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FTemps(ABaseOV->Objet<TParametresTemps>()) {}

void TServiceParametresTemps::DeclarerProxies() {
    EnregistrerProxy(IServiceParametresTemps::IID, NouveauProxyAuto<IServiceParametresTemps>(), 4);
}

void TServiceParametresTemps::ModifierPremiereDate(TDateTime ADate, int32_t ADecalage) {
    // Safe form: no right guards the year, and a shift of 0 drops every booking request,
    // absence and roll call; a consultation profile is refused as in the other services.
    ExigerAppelantNonConsultant(Appelant());
    if (!FTemps) LeverRefus<TResultatBaseContexteIncorrect>();
    DansTransaction([&] {
        FTemps->SetPremiereDate(ADate);
        FTemps->SetDomaineVerrouillage(cDomaineVide);
        const TypePhaseDecalage phase =
            ADecalage != 0 ? TypePhaseDecalage::Decalage : TypePhaseDecalage::SansDecalage;
        for (const TypeEtapeDecalage& etape : EtapesDecalage())
            if (etape.Phase == TypePhaseDecalage::HorsDates) etape.Executer(*this, ADecalage);
        for (const TypeEtapeDecalage& etape : EtapesDecalage())
            if (etape.Phase == phase) etape.Executer(*this, ADecalage);
    });
}

void TServiceParametresTemps::ModifierDomaineVerrouillage(const TypeDomaine& ADomaine) {
    ExigerAppelantNonConsultant(Appelant());
    if (FTemps) FTemps->SetDomaineVerrouillage(ADomaine);
}

void TServiceParametresTemps::ModifierClotureAutomatique(bool AClotureAutomatique) {
    ExigerAppelantNonConsultant(Appelant());
    if (FTemps) FTemps->SetClotureAutomatique(AClotureAutomatique);
}

void TServiceParametresTemps::CloturerLesSemainesEcoulees() {
    CloturerLesSemainesEcouleesAu(MinuteriesSysteme().Maintenant());
}

void TServiceParametresTemps::CloturerLesSemainesEcouleesAu(TDateTime AAujourdhui) {
    ExigerAppelantNonConsultant(Appelant());
    if (!FTemps) return;
    const int semaine = TMethodesCalendrier::NumeroSemaine(AAujourdhui, FTemps->PremiereDate(), false);
    if (semaine <= 1) return;
    TypeDomaine verrouillage = FTemps->DomaineVerrouillage();
    verrouillage.AjouterIntervalle(1, int(std::min<int64_t>(semaine - 1, cDerniereSemaine)));
    // The server's timer calls outside any client's call: the change is a transaction of
    // its own, so that the clients hear of it.
    if (verrouillage != FTemps->DomaineVerrouillage())
        DansTransaction([&] { FTemps->SetDomaineVerrouillage(verrouillage); });
}

}  // namespace orv
