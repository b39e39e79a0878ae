// The teachers import's settings as the settings dialog saves them, for the end-to-end runs
// of the automatic import.
#pragma once

#include <gtest/gtest.h>

#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/tables/CatalogueTables.h"
#include "foundation/runtime/Chemins.h"
#include "model/schema/BaseXiOV.h"

namespace orv::test {

// The teachers import's settings in AImports: the first column is the name, the second the
// first name.
inline void EcrireParametresImportNomPrenom(TBaseXiOV& ABase, const QString& AImports) {
    TViewImportBaseOV vue(true, &ABase);
    ASSERT_TRUE(vue.SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique::tiaEnseignant));
    TViewImportSimulationOV source(tsiTexteAvecSeparateur);
    source.ViewSourceTxt()->FSeparateurChamps = u';';
    TSourceSauvegardeeOV sauvegardee(source);
    TCorrespondanceImport correspondance(true);
    auto* import = static_cast<TImport*>(vue.Table());
    correspondance.Associer(u"1"_qs, import->GetChampParPath(import->GetPathChampParNomRef(u"NOM"_qs)));
    correspondance.Associer(u"2"_qs, import->GetChampParPath(import->GetPathChampParNomRef(u"PRENOM"_qs)));
    TImportExportSauvegardeFormat().EcrireLesParametresDImport(
        TPath::Make(AImports, u"DefautImportAuto.xml"_qs), &vue, &sauvegardee, &correspondance);
}

}  // namespace orv::test
