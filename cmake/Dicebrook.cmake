# dicebrook_library(<name> [DEPS libs...])
# One library per subsystem folder: every .cpp of the folder (not recursing
# into folders of their own) is part of it.
function(dicebrook_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A folder whose code has not come yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# dicebrook_tests(DEPS libs... [SUPPORT files...])
# Each *_test.cpp of the current folder becomes one test program, so that a
# broken file does not stop the others. Files named *_qtest.cpp get a main
# that creates a QApplication (run headless). The folder's support/*.cpp go
# into each, with the SUPPORT files of other folders; they and the two mains
# are compiled once, not once per program.
function(dicebrook_test_objects target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # The test's folders as defaults of its environment (a discovered test's
  # ENVIRONMENT property keeps only one variable).
  target_compile_definitions(${target} PRIVATE
    DICEBROOK_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    DICEBROOK_TEST_PROGRAM_DIR="${DICEBROOK_PROGRAM_DIR}"
    DICEBROOK_TEST_PYTHON="${DICEBROOK_PYTHON}")
endfunction()

function(dicebrook_tests)
  cmake_parse_arguments(ARG "" "" "DEPS;SUPPORT" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB qtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_qtest.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  list(APPEND helpers ${ARG_SUPPORT})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT TARGET dicebrook_test_main)
    add_library(dicebrook_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
    target_link_libraries(dicebrook_test_main PRIVATE GTest::gtest)
    dicebrook_test_objects(dicebrook_test_main)
    add_library(dicebrook_qt_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/support/qt_test_main.cpp)
    target_link_libraries(dicebrook_qt_test_main PRIVATE Qt6::Widgets GTest::gtest)
    dicebrook_test_objects(dicebrook_qt_test_main)
  endif()
  set(support_objects)
  set(support_include)
  if(helpers)
    add_library(${folder}_test_support OBJECT ${helpers})
    target_link_libraries(${folder}_test_support PRIVATE ${ARG_DEPS} Qt6::Widgets GTest::gtest)
    dicebrook_test_objects(${folder}_test_support)
    add_dependencies(${folder}_test_support dicebrook_data)
    set(support_objects $<TARGET_OBJECTS:${folder}_test_support>)
    # The forms the support files include are generated for that library.
    set(support_include ${CMAKE_CURRENT_BINARY_DIR}/${folder}_test_support_autogen/include)
  endif()
  foreach(src ${tests} ${qtests})
    get_filename_component(base ${src} NAME_WE)
    set(target ${folder}_${base})
    add_executable(${target} ${src} ${support_objects})
    dicebrook_test_objects(${target})
    if(support_include)
      target_include_directories(${target} PRIVATE ${support_include})
      add_dependencies(${target} ${folder}_test_support)
    endif()
    if(src IN_LIST qtests)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:dicebrook_qt_test_main>)
      target_link_libraries(${target} PRIVATE ${ARG_DEPS} Qt6::Widgets GTest::gtest)
    else()
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:dicebrook_test_main>)
      target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest)
    endif()
    add_dependencies(${target} dicebrook_data)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${DICEBROOK_PROGRAM_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_TIMEOUT 300)
  endforeach()
endfunction()

# dicebrook_fuzzer(<name> <source> DEPS libs...)
# A libFuzzer target, built only with DICEBROOK_FUZZ (clang), and a CTest case
# that runs it for a short fixed time.
function(dicebrook_fuzzer name src)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT DICEBROOK_FUZZ)
    return()
  endif()
  add_executable(${name} ${src})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_dependencies(dicebrook_fuzzers ${name})
  set(seconds $ENV{DICEBROOK_FUZZ_SECONDS})
  if(NOT seconds)
    set(seconds 20)
  endif()
  add_test(NAME fuzz.${name} COMMAND ${name} -max_total_time=${seconds} -rss_limit_mb=2048)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
