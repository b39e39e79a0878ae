// What the application says about itself: its kind, version, product names and the texts
// made from them (window titles, about boxes, service names). The product layer registers
// one under IInformationApplication's GUID after the command-line step;
// InformationApplication() finds it.
#pragma once

#include <QString>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/Version.h"

namespace orv {

// Flags of the version texts: 1 starts empty, 2 starts with the product name with kind.
inline constexpr int LibelleVersionSansNom = 1;
inline constexpr int LibelleVersionAvecGenre = 2;

struct IInformationApplication : virtual IInterface {
    ORV_INTERFACE_ID("{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}");
    // 0 single-user, 1 client, 2 server, 4 .net, 5 controller, 6 web service; 9 until set.
    virtual uint8_t GenreApplication() = 0;
    // A copy of the version given at creation. Never raises.
    virtual TypeVersion Version() = 0;
    virtual QString NomProduit() = 0;
    virtual QString NomProduitGenre() = 0;
    virtual QString NomProduitAnnee() = 0;
    virtual QString LibelleVersionCourante(int ANombreParties, int AFlags, uint8_t AGenre) = 0;
    virtual QString LibelleVersion(const TypeVersion& AVersion, int ANombreParties, int AFlags) = 0;
    virtual QString LibelleVersionGenre(const TypeVersion& AVersion, int ANombreParties, uint8_t AGenre,
                                        int AFlags) = 0;
    virtual int NombreNumerosVersion(int a, int b) = 0;
    virtual QString NomLogiciel() = 0;
    virtual QString NomInstance() = 0;
    virtual QString Annee() = 0;
    virtual QString CodePays() = 0;
    virtual uint8_t GenreProduit() = 0;

    TypeVersion GetVersion() { return Version(); }
};

// The base: the application name given at creation stands for every product name.
class TInformationApplication : public TObjetInterfacable, public IInformationApplication {
    ORV_INTERFACES(TObjetInterfacable, IInformationApplication)
public:
    TInformationApplication(TypeVersion AVersion, QString ANomApplication)
        : TObjetInterfacable(true),
          FVersion(std::move(AVersion)),
          FNomLogiciel(ANomApplication),
          FNomProduit(ANomApplication),
          FNomProduitGenre(ANomApplication),
          FNomProduitAnnee(std::move(ANomApplication)) {}
    uint8_t GenreApplication() override { return FGenreApplication; }
    TypeVersion Version() override { return FVersion; }
    QString NomProduit() override { return FNomProduit; }
    QString NomProduitGenre() override { return FNomProduitGenre; }
    QString NomProduitAnnee() override { return FNomProduitAnnee; }
    QString LibelleVersionCourante(int ANombreParties, int AFlags, uint8_t) override {
        return LibelleVersion(FVersion, ANombreParties, AFlags);
    }
    // Empty with flag 1 or without application name, else that name and a space; then the
    // version cut to that many numbers.
    QString LibelleVersion(const TypeVersion& AVersion, int ANombreParties, int AFlags) override;
    QString LibelleVersionGenre(const TypeVersion& AVersion, int ANombreParties, uint8_t,
                                int AFlags) override {
        return LibelleVersion(AVersion, ANombreParties, AFlags);
    }
    int NombreNumerosVersion(int a, int b) override { return a + b > 0 ? a + b : 1; }
    QString NomLogiciel() override { return FNomLogiciel; }
    QString NomInstance() override { return FNomInstance; }
    QString Annee() override { return FAnnee; }
    QString CodePays() override { return FCodePays; }
    uint8_t GenreProduit() override { return FGenreProduit; }

protected:
    uint8_t FGenreApplication = 9;
    TypeVersion FVersion;
    QString FNomLogiciel;
    QString FNomProduit;
    QString FNomProduitGenre;
    QString FNomProduitAnnee;
    QString FAnnee;
    QString FNomInstance;
    QString FCodePays;
    uint8_t FGenreProduit = 0;
};

// The registered application information; empty when none is registered.
Ref<IInformationApplication> InformationApplication();

}  // namespace orv
