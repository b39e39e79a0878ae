// The folders of the external files of a planning base, kind by kind. Every kind lives
// in a sub-folder of the base's main folder (the base file's path without its extension),
// except kind 5, directly in it, and kind 11, the master copies of the letter models,
// under the data folder: nothing is written next to the program.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "model/planning/FichierExterne.h"

namespace orv {

class TBaseXiOV;

// Sub-folders of the kinds.
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_DocJoint, u"DocJoint");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_LettreType, u"LettreType");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_LettreExp, u"LettreExp");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_FormatImp, u"FormatImp");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_Genre6, u"Genre6");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_Genre7, u"Genre7");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_RapportImport, u"RapportImport");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_DocStage, u"DocStage");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_Photos, u"Photos");
ORV_RESOURCESTRING(ConfigurationFichierExterne_RS_Originaux, u"Originaux");

// The kinds the planning declares.
inline constexpr uint32_t GFEX_DocumentJoint = 1;
inline constexpr uint32_t GFEX_LettreType = 2;
inline constexpr uint32_t GFEX_LettreEnvoyee = 3;
inline constexpr uint32_t GFEX_ModeleFormatImpression = 4;
inline constexpr uint32_t GFEX_FormatImpression = 5;
inline constexpr uint32_t GFEX_Genre6 = 6;
inline constexpr uint32_t GFEX_Genre7 = 7;
inline constexpr uint32_t GFEX_RapportImport = 8;
inline constexpr uint32_t GFEX_DocumentStage = 9;
inline constexpr uint32_t GFEX_Photo = 10;
inline constexpr uint32_t GFEX_OriginalLettreType = 11;

// A configuration: the kinds by number, owned and freed with it.
class TConfigurationFichierExterne : public TObjetInterfacable, public virtual IConfigurationFichierExterne {
    ORV_INTERFACES(TObjetInterfacable, IConfigurationFichierExterne)
public:
    explicit TConfigurationFichierExterne(TBaseXiOV* ABase);

    // Stores the kind under its number, replacing (and freeing) an earlier one.
    void AjouterInfosGenre(TInfosGenreFichierExterne* AInfos);
    TInfosGenreFichierExterne* GetInfosGenre(uint32_t AGenre) override;
    TAssociationCardinalObjet& GetInfosGenres() override { return FInfosGenres; }

protected:
    // Called with each kind before it is stored.
    virtual void AvantAjoutInfosGenre(TInfosGenreFichierExterne* AInfos);

    TBaseXiOV* FBase;

private:
    TAssociationCardinalObjet FInfosGenres{true, false};
};

class TConfigurationFichierExterneOV : public TConfigurationFichierExterne {
public:
    // Without ARepertoireDonnees, the running program's data folder.
    explicit TConfigurationFichierExterneOV(TBaseXiOV* ABase, QString ARepertoireDonnees = {});

    // Kinds 1 to 11 for the base file at that path. Kind 11 is declared only when there
    // is a data folder.
    void Initialiser(const QString& ACheminBase) override;
    QString RepertoirePrincipal() override { return FRepertoirePrincipal; }
    const QString& RepertoireDonnees() const { return FRepertoireDonnees; }

protected:
    // The main folder from the base file's path; the data folder.
    virtual void PreparerRepertoires(const QString& ACheminBase);

private:
    QString FRepertoireDonneesDonne;
    QString FRepertoirePrincipal;
    QString FRepertoireDonnees;
};

// Set by the server into the external-files table of each planning base.
class TInstanciateurConfigurationFichierExterneOV : public TInstanciateurConfigurationFichierExterne {
public:
    explicit TInstanciateurConfigurationFichierExterneOV(TBaseXiOV* ABase, bool libererAZero = true)
        : TInstanciateurConfigurationFichierExterne(libererAZero), FBase(ABase) {}

    Ref<IConfigurationFichierExterne> CreerConfiguration() override;

private:
    TBaseXiOV* FBase;
};

}  // namespace orv
