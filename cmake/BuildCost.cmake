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
# Widget tests all link Qt Network (tests/CMakeLists.txt): <QTest> reads QT_NETWORK_LIB, which
# many of them get from the network library, and a header compiled without it serves none of those.
set(ORV_PCH_KITTEST_LINKS orv_options Qt6::Core GTest::gtest Qt6::Widgets Qt6::Test Qt6::Network)

# Flags of each kind beyond its build type's. The CI build type compiles every kind
# unoptimised: optimising took two fifths of clang's time on the libraries, for tests that
# ran at most a tenth faster.
set(ORV_OPT_LIBRARY "")
# GoogleTest's assertions are single statements, safe as the body of an if: GCC's warning on
# an else they might capture is noise in tests (and an error where warnings are).
set(_gtest_if "$<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-else>")
set(ORV_OPT_TEST ${_gtest_if})
set(ORV_OPT_BENCH ${_gtest_if})
set(ORV_OPT_KITLIBRARY "")
# CIOptimised optimises the libraries only (CMakeLists.txt says why). The programs, peers and
# test helpers reuse the libraries' precompiled header, so they are compiled as the libraries.
# -O1 runs GCC's analysis of a value read before it is set, a member of a local object
# included, for two thirds of -O2's CPU on a model batch (-Og, cheaper, leaves the members
# out: it does not split objects into scalars). Without identical code folding: GCC 12 at
# -O2 folds TEnsemble's members of two sizes into one and then reports the small set's bytes
# read with the large one's bounds (-Warray-bounds), on code that checks them.
set(ORV_OPTIMISATION_BIBLIOTHEQUES -O1 CACHE STRING "Optimisation of the libraries in the CIOptimised build type")
if(CMAKE_BUILD_TYPE STREQUAL "CIOptimised")
  set(ORV_OPT_LIBRARY ${ORV_OPTIMISATION_BIBLIOTHEQUES} -fno-ipa-icf)
  set(ORV_OPT_KITLIBRARY ${ORV_OPTIMISATION_BIBLIOTHEQUES} -fno-ipa-icf)
  # The optimised libraries compile the observation of reads out (foundation/runtime/
  # AccesLecture.h): the tests, unoptimised, must not expect it.
  target_compile_definitions(orv_options INTERFACE ORV_ACCES_NON_OBSERVES)
endif()
set(ORV_OPT_KITTEST ${_gtest_if})
# In the sanitized build libFuzzer's coverage hooks serve the fuzz targets, which link
# libraries only: the tests' and benchmarks' own code goes without them, a fifth less of
# clang's time on a batch of tests.
set(ORV_SANS_COUVERTURE_FUZZ_TEST ON)
set(ORV_SANS_COUVERTURE_FUZZ_KITTEST ON)
set(ORV_SANS_COUVERTURE_FUZZ_BENCH ON)
# No fuzz target links the interface kit.
set(ORV_SANS_COUVERTURE_FUZZ_KITLIBRARY ON)

# The libraries themselves carry the hooks only where a fuzz target reads them: the
# services, the server, the exchanges and the kit, which no fuzz target links, are compiled
# without (orv_couverture_fuzz_des_seules_lues, called once every target is declared).
function(orv_couverture_fuzz_des_seules_lues)
  if(NOT ORV_SANITIZE MATCHES "fuzzer-no-link" OR NOT ORV_FUZZ)
    return()
  endif()
  # The libraries every fuzz target reaches, through the links of each library it links.
  get_property(_cibles DIRECTORY ${PROJECT_SOURCE_DIR}/fuzz PROPERTY BUILDSYSTEM_TARGETS)
  set(_lues)
  set(_a_voir ${_cibles})
  while(_a_voir)
    list(POP_FRONT _a_voir _cible)
    if(NOT TARGET ${_cible} OR _cible IN_LIST _lues)
      continue()
    endif()
    list(APPEND _lues ${_cible})
    get_target_property(_liens ${_cible} LINK_LIBRARIES)
    if(_liens)
      list(APPEND _a_voir ${_liens})
    endif()
  endwhile()
  get_property(_bibliotheques GLOBAL PROPERTY ORV_BIBLIOTHEQUES)
  foreach(_bibliotheque IN LISTS _bibliotheques)
    if(NOT _bibliotheque IN_LIST _lues)
      get_target_property(_kind ${_bibliotheque} ORV_KIND)
      orv_proprietaire_pch(_owner ${_kind} SANS_COUVERTURE)
      set_target_properties(${_bibliotheque} PROPERTIES ORV_SANS_COUVERTURE_FUZZ ON
        PRECOMPILE_HEADERS_REUSE_FROM ${_owner})
      add_dependencies(${_bibliotheque} ${_owner})
    endif()
  endforeach()
endfunction()

# Sources per unity batch. A file joins its target's batches by being listed (libraries) or
# by being in the folder (tests, benchmarks); file-local names (anonymous namespaces,
# statics) must therefore differ between the files of one target. Unoptimised, a batch of
# eight tests still costs less than the dearest library batches.
set(ORV_UNITY_BATCH_LIBRARY 8)
set(ORV_UNITY_BATCH_TEST 8)
set(ORV_UNITY_BATCH_BENCH 8)
set(ORV_UNITY_BATCH_KITLIBRARY 8)
set(ORV_UNITY_BATCH_KITTEST 8)

# Sources that cannot share a batch, by file name, each with its reason; they are compiled
# alone and without the precompiled header.
# - qrc_images.cpp: generated by rcc, whose file-local names are its own.
set(ORV_UNITY_ALONE qrc_images.cpp)
# Sources compiled alone but with the precompiled header, which holds no header of ours.
# - DescripteursServices*.cpp: define the service interfaces' descriptors that their headers
#   declare (ORV_INTERFACE_HORS_LIGNE), so each must include those headers before any other
#   file. Three files by family rather than one, so that a 2-core build is not held behind
#   one 90-second unit.
set(ORV_UNITY_ALONE_PCH DescripteursServicesCours.cpp DescripteursServicesEleves.cpp
  DescripteursServicesTables.cpp)

# The target owning the precompiled header of a kind of target, made on first use; with
# SANS_COUVERTURE, the one of that kind's targets compiled without the fuzz coverage hooks
# (clang refuses a precompiled header compiled with other sanitizer features).
function(orv_proprietaire_pch variable kind)
  cmake_parse_arguments(ARG "SANS_COUVERTURE" "" "" ${ARGN})
  string(TOUPPER ${kind} _kind)
  set(_owner orv_pch_${kind})
  set(_sans "${ORV_SANS_COUVERTURE_FUZZ_${_kind}}")
  if(ARG_SANS_COUVERTURE AND NOT _sans)
    set(_owner orv_pch_${kind}_sans_couverture)
    set(_sans ON)
  endif()
  if(NOT TARGET ${_owner})
    set(_source ${CMAKE_BINARY_DIR}/pch/${_owner}.cpp)
    file(CONFIGURE OUTPUT ${_source} CONTENT "// Owns the precompiled header of every ${kind}.\n")
    add_library(${_owner} OBJECT ${_source})
    target_link_libraries(${_owner} PRIVATE ${ORV_PCH_${_kind}_LINKS})
    target_compile_options(${_owner} PRIVATE ${ORV_OPT_${_kind}})
    target_precompile_headers(${_owner} PRIVATE ${ORV_PCH_${_kind}})
    set_target_properties(${_owner} PROPERTIES ORV_SANS_COUVERTURE_FUZZ "${_sans}")
  endif()
  set(${variable} ${_owner} PARENT_SCOPE)
endfunction()

# orv_cheap_build(target library|test|bench|kitlibrary|kittest)
function(orv_cheap_build target kind)
  string(TOUPPER ${kind} _kind)
  orv_proprietaire_pch(_owner ${kind})
  set_target_properties(${target} PROPERTIES ORV_KIND ${kind}
    ORV_SANS_COUVERTURE_FUZZ "${ORV_SANS_COUVERTURE_FUZZ_${_kind}}")
  target_precompile_headers(${target} REUSE_FROM ${_owner})
  target_compile_options(${target} PRIVATE ${ORV_OPT_${_kind}})
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORV_UNITY_BATCH_${_kind}})
  get_target_property(_sources ${target} SOURCES)
  foreach(_source IN LISTS _sources)
    get_filename_component(_name ${_source} NAME)
    if(_name IN_LIST ORV_UNITY_ALONE)
      set_source_files_properties(${_source} PROPERTIES
        SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
    elseif(_name IN_LIST ORV_UNITY_ALONE_PCH)
      set_source_files_properties(${_source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  # In a batch every file but the first counts as a header to GCC, which then takes a test
  # fixture in an anonymous namespace for a header's type.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# The libraries of src/ are shared objects in the CI build type (the test command's): linked
# statically, each test, benchmark and program binary carried its own copy of every library
# below it, sanitized and unoptimised, about a gigabyte a binary and 32 GB for the tree. As
# shared objects each library is on the disk once and every binary loads it. Release, for
# benchmark figures, keeps them static: its binaries are measured as they ship.
if(CMAKE_BUILD_TYPE STREQUAL "CI")
  set(ORV_TYPE_BIBLIOTHEQUE SHARED)
  # Every object is position-independent, so that the libraries' precompiled header serves
  # the programs and test helpers that reuse it (-Winvalid-pch refuses a mix).
  target_compile_options(orv_options INTERFACE -fPIC)
else()
  set(ORV_TYPE_BIBLIOTHEQUE STATIC)
endif()

# Jobs by memory as well as cores. Ninja runs cores + 2 jobs when given no -j; a sanitized
# unity batch of the model takes up to 3 GB to compile, so on a machine with many cores
# and little memory the kernel killed compilers. Two pools, sized when CMake configures from
# the memory available then and the cores this process may run on (taskset included):
# compiles at ORV_MEMOIRE_COMPILATION_MO each, links at ORV_MEMOIRE_EDITION_MO each.
if(ORV_SANITIZE)
  set(_par_compilation 3072)
else()
  set(_par_compilation 1536)
endif()
set(ORV_MEMOIRE_COMPILATION_MO ${_par_compilation} CACHE STRING "Memory one compile may take (MiB)")
set(ORV_MEMOIRE_EDITION_MO 2048 CACHE STRING "Memory one link may take (MiB)")
cmake_host_system_information(RESULT _memoire QUERY AVAILABLE_PHYSICAL_MEMORY)
execute_process(COMMAND nproc OUTPUT_VARIABLE _coeurs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _code)
if(NOT _code EQUAL 0 OR NOT _coeurs)
  cmake_host_system_information(RESULT _coeurs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
math(EXPR _compilations "${_memoire} / ${ORV_MEMOIRE_COMPILATION_MO}")
math(EXPR _editions "${_memoire} / ${ORV_MEMOIRE_EDITION_MO}")
foreach(_pool _compilations _editions)
  if(${_pool} GREATER _coeurs)
    set(${_pool} ${_coeurs})
  endif()
  if(${_pool} LESS 1)
    set(${_pool} 1)
  endif()
endforeach()
set_property(GLOBAL PROPERTY JOB_POOLS orv_compilations=${_compilations} orv_editions=${_editions})
set(CMAKE_JOB_POOL_COMPILE orv_compilations)
set(CMAKE_JOB_POOL_LINK orv_editions)
message(STATUS "Jobs: ${_compilations} compiles and ${_editions} links at once (${_memoire} MiB available, ${_coeurs} cores)")
