# What keeps a cold build cheap (README, "Build cost"). Most of a translation unit's cost is
# not its own code: it is parsing the standard library, Qt Core and GoogleTest, and GCC
# instantiating at the end of every unit the templates those headers use. So:
# - those headers are precompiled once for each kind of target (library, test, benchmark)
#   and every target of that kind reuses the result;
# - each target compiles its sources in batches (unity builds), so that what a unit pays
#   whatever its contents is paid once per batch, not once per file.
# orv_library, orv_test and orv_bench call orv_cheap_build on each of their targets.

# Only headers from outside the tree belong here: one of ours would rebuild everything
# whenever it changes.
set(ORV_PCH_LIBRARY
  <algorithm> <array> <atomic> <bit> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <exception> <functional> <initializer_list> <limits> <map> <memory>
  <mutex> <optional> <set> <span> <stdexcept> <string> <string_view> <thread> <tuple>
  <type_traits> <typeindex> <unordered_map> <utility> <variant> <vector>
  <QByteArray> <QByteArrayView> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QHash> <QIODevice> <QList> <QLoggingCategory> <QMap> <QObject> <QSaveFile> <QSet>
  <QStandardPaths> <QString> <QStringList> <QStringView> <QTimer> <QUuid>)
set(ORV_PCH_TEST ${ORV_PCH_LIBRARY}
  <deque> <random> <QBuffer> <QElapsedTimer> <QRegularExpression> <QTemporaryDir>
  <gtest/gtest.h>)
set(ORV_PCH_BENCH ${ORV_PCH_LIBRARY}
  <random> <QTemporaryDir> <benchmark/benchmark.h>)
# The interface kit's libraries and tests also parse Qt's Gui and Widgets headers.
set(ORV_PCH_KIT
  <QApplication> <QColor> <QEvent> <QFont> <QFontMetrics> <QImage> <QMenu> <QPainter>
  <QPaintEvent> <QPixmap> <QProxyStyle> <QRegion> <QStyle> <QWidget>)
set(ORV_PCH_KITLIBRARY ${ORV_PCH_LIBRARY} ${ORV_PCH_KIT})
set(ORV_PCH_KITTEST ${ORV_PCH_TEST} ${ORV_PCH_KIT} <QTest>)

# What a target of each kind is compiled with (and its ORV_OPT_ below); the target that owns
# a precompiled header is compiled the same way, so that the others may reuse it (-Winvalid-pch says when not).
set(ORV_PCH_LIBRARY_LINKS orv_options Qt6::Core)
set(ORV_PCH_TEST_LINKS orv_options Qt6::Core GTest::gtest)
set(ORV_PCH_BENCH_LINKS orv_options Qt6::Core benchmark::benchmark)
set(ORV_PCH_KITLIBRARY_LINKS orv_options Qt6::Core Qt6::Widgets)
set(ORV_PCH_KITTEST_LINKS orv_options Qt6::Core GTest::gtest Qt6::Widgets Qt6::Test)

# Flags of each kind beyond its build type's. The CI build type compiles every kind
# unoptimised: optimising took two fifths of clang's time on the libraries, for tests that
# ran at most a tenth faster.
set(ORV_OPT_LIBRARY "")
set(ORV_OPT_TEST "")
set(ORV_OPT_BENCH "")
set(ORV_OPT_KITLIBRARY "")
set(ORV_OPT_KITTEST "")
# In the sanitizer build libFuzzer's coverage hooks serve the fuzz targets, which link
# libraries only: the tests' own code goes without them, a fifth less of clang's time on a
# batch of tests.
if(ORV_SANITIZE MATCHES "fuzzer-no-link")
  list(APPEND ORV_OPT_TEST -fno-sanitize=fuzzer-no-link)
  list(APPEND ORV_OPT_KITTEST -fno-sanitize=fuzzer-no-link)
endif()

# Sources per unity batch. A file joins its target's batches by being listed (libraries) or
# by being in the folder (tests, benchmarks); file-local names (anonymous namespaces,
# statics) must therefore differ between the files of one target. Unoptimised, a batch of
# eight tests still costs less than the dearest library batches.
set(ORV_UNITY_BATCH_LIBRARY 8)
set(ORV_UNITY_BATCH_TEST 8)
set(ORV_UNITY_BATCH_BENCH 8)
set(ORV_UNITY_BATCH_KITLIBRARY 8)
set(ORV_UNITY_BATCH_KITTEST 8)

# orv_cheap_build(target library|test|bench|kitlibrary|kittest)
function(orv_cheap_build target kind)
  string(TOUPPER ${kind} _kind)
  set(_owner orv_pch_${kind})
  if(NOT TARGET ${_owner})
    set(_source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${_source} CONTENT "// Owns the precompiled header of every ${kind}.\n")
    add_library(${_owner} OBJECT ${_source})
    target_link_libraries(${_owner} PRIVATE ${ORV_PCH_${_kind}_LINKS})
    target_compile_options(${_owner} PRIVATE ${ORV_OPT_${_kind}})
    target_precompile_headers(${_owner} PRIVATE ${ORV_PCH_${_kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_owner})
  target_compile_options(${target} PRIVATE ${ORV_OPT_${_kind}})
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORV_UNITY_BATCH_${_kind}})
  # In a batch every file but the first counts as a header to GCC, which then takes a test
  # fixture in an anonymous namespace for a header's type.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
