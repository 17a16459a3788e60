# Shared build helpers.

# Engines, glazeprops and the comfort programs must give results that do not
# depend on the optimiser.
function(corvane_numeric_target target)
  target_compile_options(${target} PRIVATE -ffp-contract=off)
endfunction()

# A static library for one source folder: public headers in include/, sources in src/.
function(corvane_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# A GoogleTest executable registered with CTest.
# GUI tests link corvane_gui_test_main, which runs them on the offscreen platform.
function(corvane_test target)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE corvane_gui_test_main ${ARG_DEPS})
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main ${ARG_DEPS})
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${target} PRIVATE
    CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}"
    CORVANE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # Test names start with the executable's name ("platform_tests.Cp1252.KnownCharacters"),
  # so `ctest -R platform` selects one part's tests.
  gtest_discover_tests(${target}
    TEST_PREFIX "${target}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
