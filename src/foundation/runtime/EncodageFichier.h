// The encoding a text file is written in, by the number settings store for it: one type
// for the export targets' settings and for the scheduled exports' parameters, which both
// name it.
#pragma once

#include <cstdint>

namespace orv {

enum class TypeEncodageFichier : uint8_t { TEF_Utf8 = 0, TEF_Unicode = 1, TEF_ANSI = 2 };

}  // namespace orv
