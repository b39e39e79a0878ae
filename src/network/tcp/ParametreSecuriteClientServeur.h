// The administrator's security settings of the server's listeners: a level from 1 to 4,
// two switches and the address rules, kept as one settings text in the application
// settings document and applied to the blacklist and the presence limitation of the
// server end. At levels 2 to 4 a snapshot of both is appended every 30 minutes (10 at
// level 4) to a daily HTML connection log. Main thread only.
#pragma once

#include <QString>
#include <memory>

#include "foundation/runtime/Minuterie.h"
#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "foundation/settings/PersistanceParametres.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/LimitationDemandeDePresence.h"

namespace orv {

ORV_RESOURCESTRING(ParametreSecurite_RS_EntierInvalide, u"'%s' n'est pas une valeur entière valide");

// The privilege names of the address entries; any other name is ParametreSecuriteClientServeur_Erreur.
enum TypeParametreSecuriteClientServeur : uint32_t {
    ParametreSecuriteClientServeur_Erreur = 0,
    ParametreSecuriteClientServeur_Aucune = 1,
    ParametreSecuriteClientServeur_AdresseControlee = 2,
    ParametreSecuriteClientServeur_AdressePrivilegiee = 3,
    ParametreSecuriteClientServeur_AdresseInderdite = 4,
    ParametreSecuriteClientServeur_AdresseServeur = 5,
    ParametreSecuriteClientServeur_AdresseServeurHttp = 6,
    ParametreSecuriteClientServeur_AdresseRelais = 7,
    ParametreSecuriteClientServeur_AdresseServiceWeb = 8,
    ParametreSecuriteClientServeur_AdresseClient = 9,
};
// The value of a privilege name, compared exactly.
TypeParametreSecuriteClientServeur ParametreSecuriteDepuisNom(const QString& ANom);
// The name of a privilege value; a value beyond the names is ParametreSecuriteClientServeur_Erreur's.
QString NomParametreSecurite(uint32_t AValeur);

struct IAdminParametresSecuriteClientServeur : virtual IInterface {
    ORV_INTERFACE_ID("{099109C2-DB67-4269-B8E5-31B2164AEE5B}");
    virtual QString GetTexteParametres() = 0;
    virtual QString GetRapport() = 0;
    // Stores, saves and applies the text.
    virtual void AppliquerTexteParametres(const QString& ATexte) = 0;
    virtual bool GetModePasDeBlacklistage() = 0;
    virtual void SetModePasDeBlacklistage(bool AValeur) = 0;
    virtual bool GetModeMachine() = 0;
    virtual void SetModeMachine(bool AValeur) = 0;
    virtual int32_t GetNiveauSecurite() = 0;
    // The level only; it takes effect with the next applied text.
    virtual void SetNiveauSecurite(int32_t AValeur) = 0;
};

struct IFournisseurLogStatistiques : virtual IInterface {
    ORV_INTERFACE_ID("{76411F22-03DC-4CE1-8D39-2141019E10C4}");
    // Yesterday's log file.
    virtual QString GetCheminLog() = 0;
    virtual QString GetNomLog() = 0;
};

class TParametreSecuriteClientServeur : public TObjetInterfacable,
                                        public virtual IAdminParametresSecuriteClientServeur,
                                        public virtual IFournisseurLogStatistiques,
                                        private IEcouteurMinuterie {
    ORV_INTERFACES(TObjetInterfacable, IAdminParametresSecuriteClientServeur, IFournisseurLogStatistiques)
public:
    // Self-freeing. Reads the saved values at once; before Brancher the machine mode is only stored.
    // AMinuteries: the timers and the clock (the system's when null).
    TParametreSecuriteClientServeur(Ref<IPersistanceParametresApplicatif> APersistance,
                                    bool AMalusConnexionReduit, IFabriqueMinuteries* AMinuteries = nullptr);
    ~TParametreSecuriteClientServeur() override;

    QString GetTexteParametres() override { return TexteParametres; }
    QString GetRapport() override;
    void AppliquerTexteParametres(const QString& ATexte) override;
    bool GetModePasDeBlacklistage() override { return ModePasDeBlacklistage; }
    void SetModePasDeBlacklistage(bool AValeur) override;
    bool GetModeMachine() override { return ModeMachine; }
    void SetModeMachine(bool AValeur) override;
    int32_t GetNiveauSecurite() override { return NiveauSecurite; }
    void SetNiveauSecurite(int32_t AValeur) override { NiveauSecurite = AValeur; }

    QString GetCheminLog() override;
    QString GetNomLog() override { return QStringLiteral("ConnexionsTCP"); }

    // Binds the server end's protections (not owned; they outlive this object) and
    // applies the blacklist parameters, then the presence parameters.
    void Brancher(TClassBlackListageClientServeur* ABlackListage,
                  TClassLimitationDemandeDePresence* ALimitation);
    // Reads the saved values, then applies the saved settings text.
    void Charger();
    void ActiverMinuterie();
    QString RapportBlackListe();
    QString RapportLimitationPresence();

    // The settings text of the defaults: level 3, GererParInterdiction on, FiltrageDesApplications
    // on with 127.0.0.1 listed for servers, HTTP servers, relays and web services. Beside
    // the "IP" entries, a "COMPTE" entry (COMPTE:<privilege name>:<login>) names an account
    // that kind may log in with to get its powers.
    static QString TexteParDefaut();
    // The daily log of that day.
    QString CheminLog(TDateTime AJour) const;
    // Appends a snapshot of the protections to today's log; file errors raise.
    void EcrireInstantane();

    QString NomFichierAncien;
    QString DossierJournaux;
    QString SousDossierJournaux;
    // The folder the log folders are under; the program's folder when empty.
    QString DossierProgramme;
    bool ModeServeur = false;
    QString NomPlanning;

    QString TexteParametres;
    bool GererParInterdiction = true;
    bool FiltrageDesApplications = false;
    int32_t NiveauSecurite = 3;
    bool ModePasDeBlacklistage = false;
    bool ModeMachine = false;
    const bool MalusConnexionReduit;

    IMinuterie& Minuterie() { return *FMinuterie; }

private:
    void Sauver();
    void Lire();
    void AppliquerParametresBlackListe();
    void AppliquerParametresPresence();
    // The timer's tick.
    void Tick(IMinuterie& AMinuterie) override;

    Ref<IPersistanceParametresApplicatif> FPersistance;
    TClassBlackListageClientServeur* FBlackListage = nullptr;
    TClassLimitationDemandeDePresence* FLimitationPresence = nullptr;
    IFabriqueMinuteries* FMinuteries;
    std::unique_ptr<IMinuterie> FMinuterie;
};

}  // namespace orv
