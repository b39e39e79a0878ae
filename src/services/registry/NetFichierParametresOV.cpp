/*
 * Carries the planning base's parameter content to and from its file and renews the caches that
 * depend on it. A read ends in ReinitialiserDiagnostics, which frees the shared diagnostics and
 * the family totals before making new ones, and acts only while base number 0 is current. The
 * choice of the CFA family and the saving of cursors stand apart from that path.
 */
#include "services/registry/NetFichierParametresOV.h"

#include "basefiles/ParametresNetBaseOV.h"
#include "foundation/application/ApplicationDB.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/CumulFamille.h"
#include "model/planning/Famille.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
#include "placement/engine/Diagnostics.h"

namespace orv {

void TNetFichierParametresOV::EcrireParametres(IFormatter* AFormatter) {
    EcrireParametresFichierOV(AFormatter, NetBaseCourante());
}

void TNetFichierParametresOV::LireParametres(IFormatter* AFormatter) {
    LireParametresFichierOV(AFormatter, NetBaseCourante());
    // Has to follow the read, because the new diagnostics take their size from the base's
    // TParametresTemps.
    ReinitialiserDiagnostics();
}

void LibererDiagnostics() {
    if (NumeroBaseCourante() != 0) return;
    LibererDiagnosticsPartages();
    // The family totals describe the base the diagnostics did: they go with them.
    LibererCumulFamille();
}

void ReinitialiserDiagnostics() {
    if (NumeroBaseCourante() != 0) return;
    // Freed before the base is looked at: without a TParametresTemps no diagnostics remain, yet an
    // empty family table is still made.
    LibererDiagnostics();
    TBaseXiOV* base = GetBaseXiOV();
    const TParametresTemps* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    if (temps) CreerDiagnosticsPartages(uint32_t(temps->NombrePlacesSemaine()));
    CreerCumulFamille();
}

void CalculerFamillesCFA(TBaseXiOV* base) {
    auto* familles = base ? base->Objet<TXiFamille>() : nullptr;
    if (!familles) return;
    uint32_t cfa = 0;
    const auto* config = base->Objet<TParametresConfiguration>();
    if (config && config->ActivationCFA()) {
        std::vector<uint32_t> numeros;
        familles->ListeNumerosParIdent(numeros);
        TypeFamille f;
        // The first match in the listed order wins; a number whose article cannot be read is
        // passed over before f is looked at.
        for (const uint32_t n : numeros)
            if (familles->EssayerLireArticle(n, f) && f.Nom == u"CFA" &&
                f.Genres.Contient(TypeGenreFamilles::GF_Matieres)) {
                cfa = n;
                break;
            }
    }
    // Also clears: with the mode off cfa stays 0, so a stored 12 becomes 0. An equal number is not
    // written again.
    if (familles->NumeroFamilleCFA() != cfa) familles->SetNumeroFamilleCFA(cfa);
}

void SauverCourantsBaseCourante() {
    if (auto* base = dynamic_cast<TNetBase*>(NetBaseCourante())) base->SauverCourants();
}

void RestaurerCourantsBaseCourante() {
    if (auto* base = dynamic_cast<TNetBase*>(NetBaseCourante())) base->RestaurerCourants();
}

}  // namespace orv
