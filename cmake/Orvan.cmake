# Small build API: every library and test of the program is declared through these.

# Designated initializers that leave fields at their default member initializers are the
# code's way of writing settings records, texts and test rows; GCC 12 warns about each of them
# as a missing initializer (-Wextra), so that warning is off.
set(ORVAN_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# Warnings never stop a build; .ci/run fails CI on a warning in the build's output.
set(ORVAN_QT_DEFINES QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY)

# Compiler cache. Every compile uses the shared precompiled header, and ccache's defaults
# then miss on every call: its rules for GCC precompiled headers (the sloppiness of the
# launcher, -fpch-preprocess) make them hit. The launcher carries the settings, so a fresh
# clone needs nothing in the environment; the cache stays in ccache's own folder (CCACHE_DIR
# when set). Paths under the source folder are hashed relative to it, so that a new build
# folder of the same checkout reuses what an earlier one compiled.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/ccache-launcher.in ${PROJECT_BINARY_DIR}/ccache-launcher @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${PROJECT_BINARY_DIR}/ccache-launcher)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# lld links the large test binaries in a fraction of the GNU linker's time (Debian package
# lld, which scripts/install-deps installs).
find_program(ORVAN_LLD ld.lld)
if(ORVAN_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Unity build: the files of each library and test binary are compiled a few to a translation
# unit, so that Qt's headers and templates, the shared headers of the program and, in a test,
# GoogleTest and the fixtures are compiled once per batch rather than once per file. A batch
# stays small, so an edit to one file recompiles its batch alone. Files of one library or
# binary therefore share their file-local names: no two of them may define the same name in an
# anonymous namespace or at file scope (a helper two files need goes into a header they share;
# a file's own helper takes a name of its own), and a file's macros and using-directives reach
# the files after it in its batch. Which files share a batch follows the order of SOURCES, so
# the rule holds for the whole library or binary, not only for today's batches.
option(ORVAN_UNITY_BUILD "Compile the files of each library and test binary a few to a translation unit" ON)
set(ORVAN_UNITY_BATCH_SIZE 8 CACHE STRING "Files a unity batch holds")
function(orvan_unity_build target)
  if(ORVAN_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVAN_UNITY_BATCH_SIZE})
    # GCC warns of a type that derives from one in an anonymous namespace when it is not in the
    # main file, as it takes each file of a batch for a header; a class in an anonymous namespace
    # (a test fixture, a screen's helper) is still local to its translation unit.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# One precompiled header shared by every target.
add_library(orvan_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(orvan_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
target_compile_definitions(orvan_pch PUBLIC ${ORVAN_QT_DEFINES})
target_compile_options(orvan_pch PRIVATE ${ORVAN_WARNINGS})
target_precompile_headers(orvan_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)

# orvan_add_library(name SOURCES a.cpp ... DEPENDS lib ...)
function(orvan_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC orvan_pch ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE ${ORVAN_WARNINGS})
  target_precompile_headers(${name} REUSE_FROM orvan_pch)
  orvan_unity_build(${name})
endfunction()

# orvan_add_test(name SOURCES a.cpp ... DEPENDS lib ... [TIMEOUT seconds] [MODAL_CHECK]): one GoogleTest
# binary. CTest runs it as one process when it has few cases, or one process per suite
# (cmake/OrvanSuiteTests.cmake, read when the tests run), so that every binary's cases run
# together as they do when the binary is run whole, without a process start per case; a
# failure's output names its case, and ctest -R selects suites.
#
# Time-outs: each CTest test takes its figure from tests/TestTimeouts.txt (about three times
# its measured time; scripts/test-timeouts writes it from a run's cost data); a test not
# listed there yet takes the binary's TIMEOUT, or ORVAN_TEST_TIMEOUT.
find_package(GTest REQUIRED)
set(ORVAN_SUITE_THRESHOLD 40 CACHE STRING "Test binaries with more cases than this are one CTest test per suite")
set(ORVAN_TEST_TIMEOUT 180 CACHE STRING "CTest time-out in seconds of a test without its own figure in tests/TestTimeouts.txt")
set(ORVAN_TEST_TIMEOUTS_FILE ${PROJECT_SOURCE_DIR}/tests/TestTimeouts.txt)
function(orvan_add_test name)
  cmake_parse_arguments(ARG "MODAL_CHECK;XSERVER" "TIMEOUT;SCREEN" "SOURCES;DEPENDS" ${ARGN})
  # The shared main is compiled into each binary with the folders its cases use by default:
  # the template database of the build and a temporary folder beside the binary.
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_compile_definitions(${name} PRIVATE
    ORVAN_TEST_TEMPLATE_DIR="${PROJECT_BINARY_DIR}/testdata" ORVAN_TEST_TMPDIR="${CMAKE_CURRENT_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE orvan_testsupport ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  # Fails a case that opens a modal box while a unit of work is open (support/ModalInUnitCheck.h).
  if(ARG_MODAL_CHECK)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ModalInUnitCheckOn.cpp)
  endif()
  target_compile_options(${name} PRIVATE ${ORVAN_WARNINGS})
  # A test binary's own files are compiled at -O1 in the optimised builds: its cases run the
  # libraries as the program runs them (-O2), and the case bodies, GoogleTest's macros and the
  # fixtures gain nothing from -O2 but a third more compile time. -O1 keeps the precompiled
  # header valid (both define __OPTIMIZE__) and the same warnings.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  target_precompile_headers(${name} REUSE_FROM orvan_pch)
  orvan_unity_build(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${ORVAN_TEST_TIMEOUT})
  endif()
  # SCREEN <width>x<height>: the offscreen platform gives the binary one screen of that size
  # (the default is the platform's own 800 × 800). Its windows have no frame, as on a terminal
  # without a window manager: what a manager's frame does is tested on a real one (XSERVER).
  set(screen_size 800 800)
  if(ARG_SCREEN)
    if(NOT ARG_SCREEN MATCHES "^([0-9]+)x([0-9]+)$")
      message(FATAL_ERROR "${name}: SCREEN ${ARG_SCREEN} is not <width>x<height>")
    endif()
    set(screen_size ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endif()
  list(GET screen_size 0 screen_width)
  list(GET screen_size 1 screen_height)
  set(screen_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_screen.json")
  file(WRITE "${screen_file}" "{\"windowFrameMargins\": false, \"screens\": [{\"name\": \"screen\", "
    "\"width\": ${screen_width}, \"height\": ${screen_height}}]}\n")
  set(platform "offscreen:configfile=${screen_file}")
  # XSERVER: the binary's cases run on an X server of its own (Xvfb at 1366 × 768, started by
  # the shared main), for what a real window system does with the windows.
  if(ARG_XSERVER)
    target_compile_definitions(${name} PRIVATE ORVAN_TEST_XSERVER)
  endif()
  # The binary run by hand takes the platform its CTest tests run on.
  target_compile_definitions(${name} PRIVATE ORVAN_TEST_PLATFORM="${platform}")
  if(ARG_XSERVER)
    set(platform "xcb")
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(ORVAN_CMAKE_COMMAND \"${CMAKE_COMMAND}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/OrvanSuiteTests.cmake\")
orvan_suite_tests(\"$<TARGET_FILE:${name}>\" \"${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake\" ${name} ${ARG_TIMEOUT} ${ORVAN_SUITE_THRESHOLD} \"${ORVAN_TEST_TIMEOUTS_FILE}\" \"${platform}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
