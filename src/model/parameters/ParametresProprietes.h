// Two blocks without commands nor SQL table: the base's properties (the text of its
// identity card and the moment of its last save, both kept by the network form of the
// base), and the former establishment header, which holds nothing and only keeps its
// place in base files (older files' headers go to the letterhead table).
#pragma once

#include <QString>

#include "model/parameters/ParametresBaseOV.h"

namespace orv {

class TParametresProprietes : public TParametresBaseOV {
    ORV_CLASSE(TParametresProprietes, TParametresBaseOV)
public:
    void InitialiserValeurs() override;
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}

    const QString& CarteIdentite() const { return FCarteIdentite; }
    TDateTime DateEnregistrement() const { return FDateEnregistrement; }
    // Stored on a change, without a command.
    void SetCarteIdentite(const QString& AValeur);
    void SetDateEnregistrement(TDateTime AValeur);

private:
    QString FCarteIdentite;
    TDateTime FDateEnregistrement = 0;
};

class TParametresEtablissementEntete : public TParametresBaseOV {
    ORV_CLASSE(TParametresEtablissementEntete, TParametresBaseOV)
public:
    void InitialiserValeurs() override {}
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}
};

}  // namespace orv
