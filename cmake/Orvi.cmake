# One static library per source folder: every .cpp/.h/.ui in the folder (not below it).
function(orvi_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  if(_src)
    file(GLOB _src CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  else()
    # A folder that holds no code yet still gives its include path to its users.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# Sets the test's COST to its seconds in ORVI_TEST_SECONDS, or those of the test
# named second (the one it is a second run of).
function(orvi_test_cost test)
  set(_of ${test})
  if(ARGC GREATER 1)
    set(_of ${ARGV1})
  endif()
  if(";${ORVI_TEST_SECONDS};" MATCHES ";${_of}:([0-9]+);")
    set_tests_properties(${test} PROPERTIES COST ${CMAKE_MATCH_1})
  endif()
endfunction()

# Every tst_*.cpp in the calling folder becomes one QtTest executable registered with CTest.
# Helpers shared by the tests of that folder (any other .cpp/.h) are compiled once into a
# library of the folder's own, testkit_<folder below tests, "/" as "_">, which each of them
# links; its name is left in ORVI_TEST_KIT. Header-only helpers go into each test.
function(orvi_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  # Under the address sanitizer a test runs several times slower, and on a busy
  # machine the largest screen tests pass step by step beyond the normal bound;
  # a test and each of its functions get four times as long there.
  set(_timeout 300)
  set(_function_timeout)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
    set(_timeout 1200)
    set(_function_timeout ";QTEST_FUNCTION_TIMEOUT=1180000")
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB _helper_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _helper_src EXCLUDE REGEX "/tst_[^/]*\\.cpp$")
  set(_kit)
  if(_helper_src)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" _kit "testkit_${_rel}")
    add_library(${_kit} STATIC ${_helpers} ${_helper_src})
    target_include_directories(${_kit} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/common)
    target_link_libraries(${_kit} PUBLIC orvi_testcommon ${ARG_LIBS} Qt5::Test)
    set(_helpers)
  endif()
  set(ORVI_TEST_KIT ${_kit} PARENT_SCOPE)
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    add_executable(${_n} ${_t} ${_helpers})
    target_include_directories(${_n} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/common)
    target_link_libraries(${_n} PRIVATE orvi_testwatch ${_kit} orvi_testcommon ${ARG_LIBS} Qt5::Test)
    add_test(NAME ${_n} COMMAND ${_n})
    # In a sanitizer build undefined behaviour fails the test, and leaks inside Qt
    # and the libraries it uses (fontconfig, libdbus) are not reported
    # (tests/lsan.supp), nor is the count of those passed over, so
    # a program a test starts says on standard error only what it says itself.
    # The address sanitizer of GCC 12 does not follow the run-time linker's
    # blocks of thread data (__tls_get_addr): it takes one that malloc placed 16
    # bytes into a page for one of an old glibc, reads a range from the allocator's
    # own bytes before it, and the leak check at the program's end crashes
    # scanning that range ("Tracer caught signal 11"). Those blocks are heap
    # blocks the leak check finds anyway. Other builds ignore these settings.
    set_tests_properties(${_n} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;ASAN_OPTIONS=intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0${_function_timeout}"
      TIMEOUT ${_timeout})
    if(ARG_LABELS)
      set_tests_properties(${_n} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    orvi_test_cost(${_n})
    # The tests of what goes on the wire and into files run a second time under a
    # desktop language that writes a comma for the decimal point.
    if(_n IN_LIST ORVI_COMMA_LOCALE_TESTS)
      add_test(NAME ${_n}_de_DE COMMAND ${_n})
      get_test_property(${_n} ENVIRONMENT _env)
      set_tests_properties(${_n}_de_DE PROPERTIES
        ENVIRONMENT "${_env};LC_ALL=de_DE.UTF-8;LOCPATH=${ORVI_COMMA_LOCALE_DIR}"
        FIXTURES_REQUIRED CommaLocale LABELS "comma-locale" TIMEOUT ${_timeout})
      orvi_test_cost(${_n}_de_DE ${_n})
      # Both runs of a test use the same settings folders and fixed ports: never at once.
      set_property(TEST ${_n} ${_n}_de_DE APPEND PROPERTY RESOURCE_LOCK ${_n})
      if(ARG_LABELS)
        set_property(TEST ${_n}_de_DE APPEND PROPERTY LABELS ${ARG_LABELS})
      endif()
    endif()
  endforeach()
endfunction()
