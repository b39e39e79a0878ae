// The keeper of the settings document's version copies: each save of the document also
// leaves "<major>-<minor>.mxcfg" (minor right-aligned on two characters: "10- 0.mxcfg")
// in a folder of the configuration folder, and a version that finds no usable settings
// file takes over the copy of the most recent earlier version.
#pragma once

#include <QString>

#include "foundation/runtime/Version.h"
#include "foundation/settings/PersistanceParametres.h"

namespace orv {

class TRecuperateurConfiguration : public TObjetInterfacable, public virtual IRecuperateurConfiguration {
    ORV_INTERFACES(TObjetInterfacable, IRecuperateurConfiguration)
public:
    // The copies live in ARacine/Kestrany/AProduit/AGenre (only ARacine/Kestrany when the
    // product or the kind is not known). Self-freeing.
    TRecuperateurConfiguration(QString ARacine, QString AProduit, QString AGenre, TypeVersion AVersion);

    virtual QString RepertoireConfiguration();
    // The running version's copy.
    virtual QString NomFichierVersion();
    // Among the "*.mxcfg" files of the folder whose name is "<int>-<int>" (blanks before a
    // number accepted), the highest version above 0.0 and below the running major and
    // minor numbers; false when there is none.
    virtual bool ChercherDerniereConfiguration(QString& AChemin);

    // Creates the folder when needed and replaces the running version's copy whole.
    // Raises when the copy cannot be written.
    void Sauvegarder(const QByteArray& ADocument) override;
    bool Recuperer(QString& AChemin) override { return ChercherDerniereConfiguration(AChemin); }

    // "%d-%2d.mxcfg" of the two numbers.
    static QString NomCopie(int AMajeure, int AMineure);

private:
    QString FRacine;
    QString FProduit;
    QString FGenre;
    TypeVersion FVersion;
};

}  // namespace orv
