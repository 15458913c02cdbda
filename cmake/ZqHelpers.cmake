# Shared CMake helpers: the warnings target, the sanitizer flags and the
# function that registers a Qt Test executable with ctest.

# Little-endian hosts only: every wire record is laid out for one.
include(TestBigEndian)
test_big_endian(ZQ_BIG_ENDIAN)
if(ZQ_BIG_ENDIAN)
  message(FATAL_ERROR "The wire records of this suite need a little-endian host")
endif()

add_library(zq_warnings INTERFACE)
target_compile_options(zq_warnings INTERFACE -Wall -Wextra -Wshadow)

# Log lines carry file, line and function in every build type, not only in
# debug builds.
add_compile_definitions(QT_MESSAGELOGCONTEXT)

if(ZQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1 -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer for the threaded tests; a build of its own, since it cannot
# be combined with AddressSanitizer (the option itself is declared at the top).
if(ZQ_TSAN)
  if(ZQ_SANITIZE)
    message(FATAL_ERROR "ZQ_TSAN and ZQ_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g)
  add_link_options(-fsanitize=thread)
  add_link_options("LINKER:--version-script=${CMAKE_SOURCE_DIR}/tests/sanitizer/tsan-std-local.map")
endif()

set(ZQ_TEST_WRAPPER "${CMAKE_SOURCE_DIR}/cmake/run-isolated.sh")
set(ZQ_SANITIZER_DIR "${CMAKE_SOURCE_DIR}/tests/sanitizer")

# Environment every test runs with: no display, sanitizer settings and the
# checked-in suppressions for findings inside third-party libraries.
set(ZQ_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "QT_LOGGING_RULES=qt.qpa.*=false"
  "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=0"
  "LSAN_OPTIONS=suppressions=${ZQ_SANITIZER_DIR}/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${ZQ_SANITIZER_DIR}/ubsan.supp"
  "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${ZQ_SANITIZER_DIR}/tsan.supp")
if(ZQ_TSAN)
  # With TZ unset, glibc frees and copies its cached zone name at every
  # tzset() Qt makes before a local-time conversion, under a lock of its own
  # that the sanitizer cannot see. Named, the system's zone is the same and
  # read once.
  list(APPEND ZQ_TEST_ENV "TZ=:/etc/localtime")
endif()

# zq_add_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>])
# Builds one Qt Test executable and registers it with ctest. Each run gets a
# fresh temporary HOME and XDG folders, so no test touches a real user's files.
function(zq_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    message(FATAL_ERROR "zq_add_test(${name}): no SOURCES")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test Qt5::Core zq_warnings ${T_LIBS})
  add_test(NAME ${name} COMMAND ${ZQ_TEST_WRAPPER} $<TARGET_FILE:${name}>)
  # Qt Test's watchdog (5 minutes by default) is meant per test function,
  # but Qt 5's misses the instant between two functions and so times all of
  # them together: a run longer than 5 minutes on a loaded machine ended
  # with "Test function timed out" inside a function that took seconds. It
  # gets the test's own limit, less a little, so that its stack trace still
  # comes before ctest ends the test.
  math(EXPR watchdog_ms "(${T_TIMEOUT} - 10) * 1000")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ZQ_TEST_ENV};QTEST_FUNCTION_TIMEOUT=${watchdog_ms}"
                                          TIMEOUT ${T_TIMEOUT})
endfunction()

# zq_add_tests_in_folder(LIBS <targets...>): one test per tst_*.cpp in the
# calling folder, named after the folder and the file.
function(zq_add_tests_in_folder)
  cmake_parse_arguments(F "" "PREFIX" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  if(NOT F_PREFIX)
    get_filename_component(F_PREFIX "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  endif()
  foreach(src IN LISTS tests)
    get_filename_component(base "${src}" NAME_WE)
    zq_add_test(${F_PREFIX}_${base} SOURCES ${src} LIBS ${F_LIBS})
  endforeach()
endfunction()
