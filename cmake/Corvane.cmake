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
    CORVANE_DELIVERED_DIR="${CORVANE_DELIVERED_DIR}"
    CORVANE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # Test names start with the executable's name ("platform_tests.Cp1252.KnownCharacters"),
  # so `ctest -R platform` selects one part's tests.
  gtest_discover_tests(${target}
    TEST_PREFIX "${target}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# One batch engine in its own folder: the sources in src/ make the library
# corvane_<name> (so tests and benchmarks link the same code), main.cpp the
# program <name>, installed in the engine folder.
function(corvane_engine name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  corvane_library(corvane_${name} SOURCES ${sources} DEPS corvane_engine_lib ${ARG_DEPS})
  corvane_numeric_target(corvane_${name})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE corvane_${name})
  corvane_numeric_target(${name})
  install(TARGETS ${name} RUNTIME DESTINATION VEDORA)
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt.
macro(corvane_optional_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
