/*
 * Decides in which folder each kind of external file of a planning base lives. Initialiser works
 * out the main and data folders, empties the map of kinds, then adds one description per kind,
 * which GetInfosGenre finds by number. The instantiator only creates the configuration, so
 * Initialiser has to run before any kind can be found.
 */
#include "model/planning/ConfigurationFichierExterneOV.h"

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"

namespace orv {

TConfigurationFichierExterne::TConfigurationFichierExterne(TBaseXiOV* ABase)
    : TObjetInterfacable(true), FBase(ABase) {}

void TConfigurationFichierExterne::AjouterInfosGenre(TInfosGenreFichierExterne* AInfos) {
    if (!AInfos) return;
    // The hook runs before the number is read, so an override can still adjust the description.
    AvantAjoutInfosGenre(AInfos);
    FInfosGenres.SetValeur(AInfos->Genre(), AInfos);
}

TInfosGenreFichierExterne* TConfigurationFichierExterne::GetInfosGenre(uint32_t AGenre) {
    // The cast is unchecked: whatever is added through GetInfosGenres must also be a
    // TInfosGenreFichierExterne.
    return static_cast<TInfosGenreFichierExterne*>(FInfosGenres.GetValeur(AGenre));
}

void TConfigurationFichierExterne::AvantAjoutInfosGenre(TInfosGenreFichierExterne*) {}

TConfigurationFichierExterneOV::TConfigurationFichierExterneOV(TBaseXiOV* ABase, QString ARepertoireDonnees)
    : TConfigurationFichierExterne(ABase), FRepertoireDonneesDonne(std::move(ARepertoireDonnees)) {}

void TConfigurationFichierExterneOV::PreparerRepertoires(const QString& ACheminBase) {
    // A base file "/d/plan.x" gives the main folder "/d/plan". An empty path stays empty, which
    // Initialiser tests for.
    FRepertoirePrincipal = ACheminBase.isEmpty() ? QString() : CheminSansExtension(ACheminBase);
    // Starts again from the folder given at construction, so a fallback found by an earlier call
    // is not mistaken for it.
    FRepertoireDonnees = FRepertoireDonneesDonne;
    // With no process context either, the folder stays empty and kind 11 is left out.
    if (FRepertoireDonnees.isEmpty())
        if (IContexteProcessus* contexte = ContexteProcessus())
            FRepertoireDonnees = contexte->RepertoireDonnees();
}

void TConfigurationFichierExterneOV::Initialiser(const QString& ACheminBase) {
    PreparerRepertoires(ACheminBase);
    // Clears the kinds of an earlier call, which would otherwise still point to the former base's
    // folders. Pointers obtained from GetInfosGenre should not be kept across this call.
    GetInfosGenres().Vider();
    const struct {
        uint32_t Genre;
        const TResourceString* SousRepertoire;  // nullptr: the main folder itself
    } genres[] = {
        {GFEX_DocumentJoint, &ConfigurationFichierExterne_RS_DocJoint},
        {GFEX_LettreType, &ConfigurationFichierExterne_RS_LettreType},
        {GFEX_LettreEnvoyee, &ConfigurationFichierExterne_RS_LettreExp},
        {GFEX_ModeleFormatImpression, &ConfigurationFichierExterne_RS_FormatImp},
        {GFEX_FormatImpression, nullptr},
        {GFEX_Genre6, &ConfigurationFichierExterne_RS_Genre6},
        {GFEX_Genre7, &ConfigurationFichierExterne_RS_Genre7},
        {GFEX_RapportImport, &ConfigurationFichierExterne_RS_RapportImport},
        {GFEX_DocumentStage, &ConfigurationFichierExterne_RS_DocStage},
        {GFEX_Photo, &ConfigurationFichierExterne_RS_Photos},
    };
    // Without a base path there is no folder: nothing is declared rather than files
    // landing in the working folder.
    if (!FRepertoirePrincipal.isEmpty())
        for (const auto& g : genres)
            AjouterInfosGenre(new TInfosGenreFichierExterne(
                g.Genre, FRepertoirePrincipal,
                g.SousRepertoire ? LoadResString(*g.SousRepertoire) : QString()));
    // Independent of the main folder: with an empty base path, kind 11 can be the only one
    // declared.
    if (!FRepertoireDonnees.isEmpty())
        AjouterInfosGenre(
            new TInfosGenreFichierExterne(GFEX_OriginalLettreType, FRepertoireDonnees,
                                          LoadResString(ConfigurationFichierExterne_RS_Originaux)));
}

Ref<IConfigurationFichierExterne> TInstanciateurConfigurationFichierExterneOV::CreerConfiguration() {
    // No data folder is passed, so the configuration falls back on that of the process.
    return Ref<IConfigurationFichierExterne>(Creer<TConfigurationFichierExterneOV>(FBase));
}

}  // namespace orv
