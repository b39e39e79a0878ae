#include "server/ConversionApresLecture.h"

#include <functional>

#include "foundation/runtime/Exception.h"
#include "model/interfaces/ServicesPlanning.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Famille.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/Ressource.h"
#include "model/planning/SatellitesCours.h"
#include "model/schema/BaseXiOV.h"
#include "xi/NetBase.h"

namespace orv {

namespace {

TBaseXiOV* BaseOV(TNetBase& ANetBase) {
    return dynamic_cast<TBaseXiOV*>(ANetBase.BaseXi());
}

// One step: what it raises is passed over.
void Etape(const std::function<void()>& AEtape) {
    try {
        AEtape();
    } catch (const Exception&) {
    }
}

// Every resource of the genres loses its availabilities, through the resource service.
void SupprimerDisponibilitesTDEtOptions(TBaseXiOV& ABase) {
    auto* ressources = ABase.Objet<TXiRessource>();
    if (!ressources || !ABase.ProxiesServices()) return;
    Ref<IServiceRessource> service;
    GetServiceRessource(*ABase.ProxiesServices(), service);
    if (!service) return;
    for (TypeGenreRessource genre : {TypeGenreRessource::TD, TypeGenreRessource::Option}) {
        std::vector<uint32_t> numeros;
        ressources->ListerRessourcesDeGenre(genre, numeros);
        for (uint32_t n : numeros) Etape([&] { service->SupprimerDisponibilites(n); });
    }
}

}  // namespace

void ActiverCFASelonFamilles(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* familles = base ? base->Objet<TXiFamille>() : nullptr;
    auto* configuration = base ? base->Objet<TParametresConfiguration>() : nullptr;
    if (!familles || !configuration) return;
    for (uint32_t n : familles->Numeros()) {
        const TypeFamille& f = *familles->GetPointeurArticleExistant(n);
        if (f.Nom.compare(u"CFA", Qt::CaseInsensitive) == 0 &&
            f.Genres.Contient(TypeGenreFamilles::GF_Matieres)) {
            configuration->SetActivationCFA(true);
            return;
        }
    }
}

void QuotitesProfesseursEnAnnuel(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* configuration = base ? base->Objet<TParametresConfiguration>() : nullptr;
    auto* statuts = base ? base->Objet<TParametresStatutProfesseur>() : nullptr;
    auto* ressources = base ? base->Objet<TXiRessource>() : nullptr;
    if (!configuration || !statuts || !ressources) return;
    if (!configuration->ActivationCFA() || statuts->MontantsAnnuels()) return;
    std::vector<uint32_t> professeurs;
    ressources->ListerRessourcesDeGenre(TypeGenreRessource::Professeur, professeurs);
    for (uint32_t n : professeurs) {
        TypeRessource r = *ressources->GetPointeurArticleExistant(n);
        r.QuotiteService *= 52;
        r.QuotiteT1 = r.QuotiteService;
        ressources->ModifierArticleSansControle(n, r);
    }
}

void ReplacerCoursApresConversion(TNetBase& ANetBase, std::vector<uint32_t>* ACoursModifies) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* cours = base ? base->Objet<TXiCours>() : nullptr;
    auto* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    if (!cours || !temps) return;
    const int32_t dureeParDefaut = std::max(1, temps->PlacesParHeure());
    for (uint32_t n : cours->ListeNumeros()) {
        const TypeCours* c = cours->GetPointeurArticleExistant(n);
        if (c->Duree != 0) continue;
        TypeCours modifie = *c;
        modifie.Duree = dureeParDefaut;
        modifie.Etat = EnEchec;
        if (cours->ModifierArticleSansControle(n, modifie) && ACoursModifies) ACoursModifies->push_back(n);
    }
}

void SupprimerLiensPartieInverses(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* liens = base ? base->Objet<TXiLiensPartie>() : nullptr;
    if (!liens) return;
    for (uint32_t n : liens->ListeNumeros()) {
        if (!liens->ArticleExiste(n)) continue;  // the inverse of a link seen before
        const TypeLiensPartie* lien = liens->GetPointeurArticleExistant(n);
        const uint32_t inverse = liens->ChercherLienOrdonne(lien->NumeroRessource2, lien->NumeroRessource1);
        if (inverse != 0 && inverse != n) Etape([&] { liens->SupprimerArticle(inverse); });
    }
}

void SupprimerDisponibilitesOrphelines(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    if (!base) return;
    if (auto* dispos = base->Objet<TXiDisponibiliteCours>())
        for (uint32_t n : dispos->ListeNumeros())
            if (dispos->GetPointeurArticleExistant(n)->NumeroCours == 0)
                Etape([&] { dispos->SupprimerArticle(n); });
    if (auto* dispos = base->Objet<TXiDisponibiliteRessource>())
        for (uint32_t n : dispos->ListeNumeros())
            if (dispos->GetPointeurArticleExistant(n)->NumeroRessource == 0)
                Etape([&] { dispos->SupprimerArticle(n); });
}

void ConvertirApresLecture(TNetBase& ANetBase, bool& AModifie, std::vector<uint32_t>* ACoursModifies) {
    TBaseXiOV* base = BaseOV(ANetBase);
    AModifie = false;
    if (!base) return;
    // A base created here has no version of origin: nothing older to convert.
    const TypeVersion origine = ANetBase.GetVersionOrigine();
    const auto avant = [&](std::initializer_list<uint8_t> AVersion) {
        return !origine.Numeros.isEmpty() && TypeVersion(origine, 3) < TypeVersion(AVersion);
    };
    const bool grilleHoraire = ANetBase.Option(onb_ConversionGrilleHoraire);

    Etape([&] { SupprimerDisponibilitesTDEtOptions(*base); });
    if (avant({6, 0, 0})) Etape([&] { ActiverCFASelonFamilles(ANetBase); });
    if (grilleHoraire) Etape([&] { SupprimerDisponibilitesOrphelines(ANetBase); });
    Etape([&] { QuotitesProfesseursEnAnnuel(ANetBase); });
    Etape([&] { ReplacerCoursApresConversion(ANetBase, ACoursModifies); });
    if (avant({8})) Etape([&] { SupprimerLiensPartieInverses(ANetBase); });
}

}  // namespace orv
