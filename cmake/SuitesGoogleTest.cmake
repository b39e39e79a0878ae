# One CTest entry per GoogleTest suite: a test binary is run once for each of its suites
# (--gtest_filter=Suite.*), so a process's start (loading Qt and the system libraries,
# relocating a large binary) is paid per suite, not per test; each suite's tests still run
# apart from the other suites', in a shuffled order (GTEST_RANDOM_SEED, from scripts/test.sh).
#
#   orv_tests_par_suite(target LABELS label ENVIRONMENT var=value... TIMEOUT seconds)
#
# lists the suites after each link, as gtest_discover_tests lists tests; each suite's entry
# has the time limit given. Run as a script (cmake -P) it does that listing: -D BINAIRE=...
# -D SORTIE=... -D LABELS=... -D ENVIRONNEMENT=... -D DELAI=... -D DELAI_SUITE=...

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND "${BINAIRE}" --gtest_list_tests
    OUTPUT_VARIABLE _liste ERROR_VARIABLE _erreurs RESULT_VARIABLE _code TIMEOUT ${DELAI})
  if(NOT _code EQUAL 0)
    message(FATAL_ERROR "${BINAIRE} --gtest_list_tests failed (${_code}):\n${_liste}${_erreurs}")
  endif()
  string(REPLACE ";" "\\;" _liste "${_liste}")
  string(REPLACE "\n" ";" _lignes "${_liste}")
  set(_texte "")
  foreach(_ligne IN LISTS _lignes)
    # Suite lines start at the margin and end with a dot; tests are indented under them.
    if(_ligne MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
      set(_suite "${CMAKE_MATCH_1}")
      # Two binaries may hold suites of one name: the entry is named after its label too.
      set(_nom "${LABELS}/${_suite}")
      string(APPEND _texte
        "add_test([==[${_nom}]==] [==[${BINAIRE}]==] [==[--gtest_filter=${_suite}.*]==] --gtest_shuffle --gtest_brief=1)\n"
        "set_tests_properties([==[${_nom}]==] PROPERTIES LABELS [==[${LABELS}]==]"
        " ENVIRONMENT [==[${ENVIRONNEMENT}]==] TIMEOUT ${DELAI_SUITE})\n")
    endif()
  endforeach()
  file(WRITE "${SORTIE}" "${_texte}")
  return()
endif()

set(ORV_SUITES_GOOGLETEST_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(orv_tests_par_suite target)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "LABELS;TIMEOUT" "ENVIRONMENT")
  set(_sortie "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${_sortie}"
    COMMAND ${CMAKE_COMMAND} -D "BINAIRE=$<TARGET_FILE:${target}>" -D "SORTIE=${_sortie}"
      -D "LABELS=${_arg_LABELS}" -D "ENVIRONNEMENT=${_arg_ENVIRONMENT}" -D DELAI=60
      -D "DELAI_SUITE=${_arg_TIMEOUT}"
      -P "${ORV_SUITES_GOOGLETEST_SCRIPT}"
    VERBATIM)
  # A change of the listing relinks, and so lists again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${ORV_SUITES_GOOGLETEST_SCRIPT}")
  # Until the binary is built there is no list: CTest then shows one entry that fails.
  set(_inclure "${CMAKE_CURRENT_BINARY_DIR}/${target}_inclure.cmake")
  file(WRITE "${_inclure}"
    "if(EXISTS [==[${_sortie}]==])\n"
    "  include([==[${_sortie}]==])\n"
    "else()\n"
    "  add_test(${target}_NON_CONSTRUIT ${target}_NON_CONSTRUIT)\n"
    "  set_tests_properties(${target}_NON_CONSTRUIT PROPERTIES TIMEOUT 60)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_inclure}")
endfunction()
