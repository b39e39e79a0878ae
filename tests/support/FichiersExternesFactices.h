// A kinds configuration of the test's choosing for the external-files table: each kind
// given its main folder and sub-folder, counting how often the table asks for a kind.
// Header only, over orv_model.
#pragma once

#include <QString>

#include "model/planning/ConfigurationFichierExterneOV.h"

namespace orv::test {

class TConfigurationFichierExterneFactice : public TConfigurationFichierExterne {
public:
    explicit TConfigurationFichierExterneFactice(QString ARepertoirePrincipal)
        : TConfigurationFichierExterne(nullptr), FRepertoirePrincipal(std::move(ARepertoirePrincipal)) {}

    void Declarer(uint32_t AGenre, const QString& ASousRepertoire) {
        AjouterInfosGenre(new TInfosGenreFichierExterne(AGenre, FRepertoirePrincipal, ASousRepertoire));
    }
    TInfosGenreFichierExterne* GetInfosGenre(uint32_t AGenre) override {
        ++DemandesGenre;
        return TConfigurationFichierExterne::GetInfosGenre(AGenre);
    }
    void Initialiser(const QString& ACheminBase) override { CheminBase = ACheminBase; }
    QString RepertoirePrincipal() override { return FRepertoirePrincipal; }

    int DemandesGenre = 0;
    QString CheminBase;

private:
    QString FRepertoirePrincipal;
};

// Hands out the one configuration it was given.
class TInstanciateurConfigurationFactice : public TInstanciateurConfigurationFichierExterne {
public:
    explicit TInstanciateurConfigurationFactice(IConfigurationFichierExterne* AConfiguration)
        : FConfiguration(AConfiguration) {}
    Ref<IConfigurationFichierExterne> CreerConfiguration() override { return FConfiguration; }

private:
    Ref<IConfigurationFichierExterne> FConfiguration;
};

}  // namespace orv::test
