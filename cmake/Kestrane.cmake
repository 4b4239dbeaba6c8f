# Helpers shared by every folder of the build.

# kestrane_library(<name> SOURCES ... DEPS ...): the static library of one src/ folder.
function(kestrane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(kestrane_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kestrane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(kestrane_${name} PUBLIC ${ARG_DEPS})
endfunction()

# kestrane_test(<name> SOURCES ... DEPS ... [LABELS ...]): one QtTest executable registered
# with CTest. GUI tests run on the offscreen platform with the project's font mapping.
set(KESTRANE_TEST_ENV
  QT_QPA_PLATFORM=offscreen
  FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/config/fonts.conf
  KESTRANE_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data
  KESTRANE_BUILD_DIR=${PROJECT_BINARY_DIR})
function(kestrane_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(KESTRANE_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  # Each test has its own user folders: the settings and logs one writes never meet another's,
  # nor the user's own. HOME moves too, because Qt's test mode keeps settings under
  # ~/.qttest whatever the XDG variables say, and tests run side by side.
  set(home "${CMAKE_CURRENT_BINARY_DIR}/${name}.home")
  file(MAKE_DIRECTORY ${home})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${KESTRANE_TEST_ENV};HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data"
    TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
endfunction()

# kestrane_fuzz_target(<name> SOURCES ... DEPS ...): a fuzz target whose seed corpus lies in
# fuzz/corpus/<name>/. With KESTRANE_FUZZ its entry function is linked with libFuzzer into
# fuzz_<name>. With KESTRANE_TESTS the same entry function is linked with the plain replay
# driver into replay_<name>, which CTest runs over every file of the corpus (test
# fuzz_replay_<name>), so a saved input that crashes or aborts fails the suite with any
# compiler. A target whose libraries this configuration leaves out is skipped.
function(kestrane_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  if(KESTRANE_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endif()
  if(KESTRANE_TESTS)
    add_executable(replay_${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayCorpus.cpp)
    target_link_libraries(replay_${name} PRIVATE ${ARG_DEPS})
    add_test(NAME fuzz_replay_${name}
             COMMAND replay_${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz_replay_${name} PROPERTIES ENVIRONMENT "${KESTRANE_TEST_ENV}"
      TIMEOUT 300 LABELS fuzz)
  endif()
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt and that
# KESTRANE_ONLY lets in (tests/ and bench/ mirror the source folders this way). With ALL, every
# such subfolder is added whatever KESTRANE_ONLY says (fuzz/, whose folders are named after
# readers, not source folders, and whose targets skip themselves when their libraries are
# left out).
function(kestrane_add_subfolders)
  cmake_parse_arguments(ARG "ALL" "" "" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      kestrane_wanted(${dir} wanted)
      if(wanted OR ARG_ALL)
        add_subdirectory(${dir})
      endif()
    endif()
  endforeach()
endfunction()
