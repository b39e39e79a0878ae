// The program's command line as the server reads it, and the test of the disk that
// holds a folder.
//
// Everything from the first parameter that is exactly "--" onwards is kept apart for
// debugging tools (ParamsDbg) and is invisible to every other operation. Switches are
// written "-name" or "/name" and compare with letter case.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"

namespace orv {

class TCmdLine : public TClasseNonInstanciable {
public:
    // Number of parameters before "--" (all when there is none), the executable not counted.
    static int ParamCount();
    // The parameter at that position (0 is the executable's full path); empty beyond ParamCount.
    static QString ParamStr(int index);
    // True when the parameter at that position is exactly "-" + switch or "/" + switch.
    static bool IemeParametreEst(int index, const QString& sw);
    // Looks at positions 0 to ParamCount; at the first that holds the switch, value becomes
    // the next parameter (empty when there is none before "--") and the answer is true.
    // False when the switch is absent; value is then left unchanged.
    static bool ValeurParam(const QString& sw, QString& value);
    // The parameters after "--", in order; empty when there is no "--".
    static QStringList ParamsDbg();

    // The whole command line, "--" and what follows included (position 0 the executable).
    static QStringList ParametresBruts();
    // Replaces the process's command line as seen by this class (tests, embedding);
    // an empty list returns to the process's own.
    static void DefinirParametres(const QStringList& parametres);
};

class TKXPartition : public TClasseNonInstanciable {
public:
    // An identifier of the local file system that holds the path; 0 for an empty path, a
    // network or virtual file system, or a failure.
    static uint32_t GetVolumeInformation(const QString& path);
    // False for an empty folder; otherwise true unless the folder lies on a local disk
    // (a missing folder, a network share or removable medium count as distant).
    static bool EstDisqueDistant(const QString& folder);
};

}  // namespace orv
