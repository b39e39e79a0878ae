// The verification service: a client verifies the whole planning base, optionally repairs
// it, learns which courses were repaired, and has the report of the last run written to
// the base's log file. The table verifier of the base runs first, then the course checks
// (basefiles/VerificationCours.h), with the options of the mode.
//
// Consultants are refused ("Droits insuffisants"); the service opens no transaction of its
// own: the repairs are written inside the call's.
#pragma once

#include "model/interfaces/services/ServicesTables.h"
#include "services/frame/ServiceOV.h"

namespace orv {

class TXiCours;

class TServiceTests : public TServiceOV, public virtual IServiceTests {
    ORV_INTERFACES(TServiceOV, IServiceTests)
public:
    // The base must hold the course table.
    TServiceTests(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV);
    void DeclarerProxies() override;

    void VerifierBase(TypeGenreVerification AGenreVerification,
                      TTableauNumeros<TXiCours>& ATableauCoursRepares, bool& AResult) override;
    // Raises EFCreateError when the log file cannot be written.
    void EcrireInfosVerificationsBase() override;

    // The report of the last run of the course checks in this process: the header of the
    // base (its file's name, its version), the dashes and the line of the causes found,
    // each line ended by CR LF.
    QString RapportVerification() const;
    // The base's log file: its file's path with ".LOG" for extension, the program's when
    // the base has no file.
    QString CheminJournal() const;

private:
    TXiCours* FCours;  // not owned
};

}  // namespace orv
