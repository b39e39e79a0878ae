// The data folder of a test program, in a temporary folder, with (on demand) its
// "Courrier" folder of predefined letter files. Header only.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/ContexteProcessus.h"

namespace orv::test {

// The data folder of the running program, with or without its "Courrier" folder of
// predefined letter files.
class TContexteCourriers : public IContexteProcessus {
public:
    TContexteCourriers() { DefinirContexteProcessus(this); }
    ~TContexteCourriers() { RetirerContexteProcessus(this); }
    QString RepertoireDonnees() override { return FDossier.path() + u'/'; }
    QString NomDuProgramme() const override { return QStringLiteral("serveur"); }
    // Every predefined file, its content its own name.
    void CreerCourriers() {
        QDir(FDossier.path()).mkdir(u"Courrier"_qs);
        for (const char* nom : {"ENS_MOTDEPASSE.COU", "ETU_MOTDEPASSE.COU", "ETU_RELEVEABS.COU",
                                "PAR_RELEVEABS.COU", "ETU_ABSENTEISME.COU", "PAR_ABSENTEISME.COU",
                                "ETU_DEMANDEJUSTIF.COU", "PAR_DEMANDEJUSTIF.COU", "PER_MOTDEPASSE.COU"}) {
            QFile f(FDossier.path() + u"/Courrier/"_qs + QString::fromLatin1(nom));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("\x01\x02") + nom);
        }
    }

private:
    QTemporaryDir FDossier;
};

}  // namespace orv::test
