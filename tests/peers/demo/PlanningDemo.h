// The demo planning: its description (data/demo/demo.json, read with Qt), and the
// writers of the two files a first run needs, Demo.orv (the planning base, through the
// real base file at the program's version, so nothing converts on opening) and
// Demo.profils (the users file the controller stand-in reads). orv-demo and the tests
// that look into a written demo link it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "foundation/runtime/Version.h"
#include "netforms/NetBaseOV.h"
#include "support/GenerateurPlanning.h"

namespace orv::test {

// Which planning the description's extras are laid over.
enum class TypePresetDemo : uint8_t { Demo, Universite };

// A holiday period of the default calendar, in weeks of the year from 1.
struct TVacancesDemo {
    QString Nom;
    int32_t SemaineDebut = 0;
    int32_t SemaineFin = 0;
};

// Idents of the demo's rows that the end-to-end run names on its command lines; 0 for
// one the description does not fix. Checked against what the demo preset generates.
struct TIdentsDemo {
    uint32_t ProfesseurOccupe = 0;  // busy on the occupation's weeks
    uint32_t Matiere = 0;
    uint32_t Classe = 0;
    uint32_t Salle = 0;
};

struct TDescriptionDemo {
    TDescriptionPlanning Planning;
    QString HeureDebut = QStringLiteral("08h00");   // start of the first place of a day
    double PremierLundi = 0;                        // TDateTime; 0 keeps the generator's
    QString Site = QStringLiteral("Principal");     // name of the default site
    QString Calendrier = QStringLiteral("Défaut");  // name of the default calendar
    std::vector<TVacancesDemo> Vacances;            // at most two, see TypeGenreCalendrier P4/P5
    QString NomPlanning = QStringLiteral("Demo");   // the server profile and the base's name
    uint16_t Port = 49500;                          // the profile's listening port
    QString MotDePasseSuperviseur;                  // SPR's; a demo value
    QString LoginDemo = QStringLiteral("DEMO");
    QString MotDePasseDemo;  // a demo value
    TIdentsDemo Idents;      // checked for the demo preset only
    // Not empty: the scheduled backup is on, every 4 hours, into this folder (as stored,
    // confined by the server when it writes), and its next date lies a day in the past.
    QString RepertoireSauvegardeEchue;
};

// The version bases are written at; the users file carries the product's name
// (NomProduitKestrany(PKX_OV)).
TypeVersion VersionPlanningDemo();

// Reads the description file over APreset's planning. Raises EDescriptionPlanning with
// the member at fault for a file that cannot be read, is not JSON, names an unknown
// member or gives a value of the wrong type or out of range.
TDescriptionDemo LireDescriptionDemo(const QString& AChemin, TypePresetDemo APreset);
TDescriptionDemo LireDescriptionDemoJson(const QByteArray& AJson, TypePresetDemo APreset);

// The planning of the description as Demo.orv holds it: generated, then completed with
// names, hours, holidays, owners of the courses and the initial rows the services would
// create. With AVerifierIdents the description's idents must match the generated rows
// (EDescriptionPlanning otherwise).
TPlanningGenere GenererPlanningDemo(const TDescriptionDemo& ADescription, bool AVerifierIdents);

// A planning base read from its file as a server reads it.
struct TBaseDemoLue {
    Ref<TGestionUtilisateurConnecteFactice> Connecte;
    std::unique_ptr<TBaseXiOV> Base;
    std::unique_ptr<TNetBaseOV> NetBase;  // ends before Base
    TBaseDemoLue() = default;
    TBaseDemoLue(TBaseDemoLue&&) = default;
    ~TBaseDemoLue() { NetBase.reset(); }
};
// Reads AChemin read-only; raises what the base file raised.
TBaseDemoLue LireBaseDemo(const QString& AChemin);
// The same; AResultat receives what the read only reported (nil when nothing).
TBaseDemoLue LireBaseDemo(const QString& AChemin, Ref<IErreur>& AResultat);
// A planning base sent as a sized run of bytes (a base stream's body), read as a client
// reads the base it receives: a copy that replays the changes it is sent and records none
// of its own. Raises what the read raised.
TBaseDemoLue LireBaseDemoDepuisFlux(IBinaryFormatter* AFormatter, Ref<IErreur>& AResultat);

// Generates the planning, completes it (names, hours, holidays, the initial rows the
// services would create) and writes it as <ADossier>/<NomPlanning>.orv; the file's full
// path. Any existing file of that name is replaced whole or left as it was. With
// AVerifierIdents the description's idents must match the generated rows
// (EDescriptionPlanning otherwise). Raises what the generator or the base file raised.
QString EcrireBaseDemo(const TDescriptionDemo& ADescription, const QString& ADossier, bool AVerifierIdents);

// Writes <ADossier>/<NomPlanning>.profils: the built-in users and groups, SPR with its
// demo password, INV in Consultation and the demo login in Modification on the
// planning's profile (port, empty host, ACheminBase as its base). Replaced whole or left
// as it was; raises Exception when it cannot be written. The file's full path.
QString EcrireProfilsDemo(const TDescriptionDemo& ADescription, const QString& ADossier,
                          const QString& ACheminBase);

// Points the server profile ANomPlanning of the users file AChemin at ACheminBase and
// listening port APort, every other row left as it was; for a copy of the file that must
// serve its planning from another folder. Raises Exception when the file cannot be read
// or written, or has no such profile.
void PointerProfilDemo(const QString& AChemin, const QString& ANomPlanning, uint16_t APort,
                       const QString& ACheminBase);

// Binds the server profile ANomPlanning of the users file AChemin to the computer APoste, every
// other row left as it was. Raises Exception as PointerProfilDemo does.
void HebergerProfilDemo(const QString& AChemin, const QString& ANomPlanning, const QString& APoste);

}  // namespace orv::test
