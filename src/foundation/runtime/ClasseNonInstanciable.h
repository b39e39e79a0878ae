// Base of "static" classes: used only through their class-level operations, never
// instantiated (command line, paths, service manager and the like).
#pragma once

namespace orv {

class TClasseNonInstanciable {
public:
    TClasseNonInstanciable() = delete;
};

}  // namespace orv
