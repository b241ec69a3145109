# quillfin_layer(NAME [DIRS subdir...] [DEPS target...] [SOURCES extra...])
# One static library per source folder: every .cpp of the folder (and of the
# listed subfolders) is compiled in, so adding a file needs no CMake change.
# Layers may name each other in both directions (static libraries allow it);
# the headers keep the layering.
function(quillfin_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d ${L_DIRS})
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  list(APPEND sources ${L_SOURCES})
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// no sources yet\n")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# quillfin_unit_tests(LAYER DEPS target...): tests/<layer>/*_test.cpp become one
# executable test_<layer>, each GoogleTest case a CTest test labelled "unit".
function(quillfin_unit_tests layer)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${layer} ${sources})
  target_link_libraries(test_${layer} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${layer} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${layer} PRIVATE
    QUILLFIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUILLFIN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${layer}/data")
  gtest_discover_tests(test_${layer} PROPERTIES LABELS unit DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
