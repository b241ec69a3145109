if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)  # run alone with -P, see below
endif()

# The layers and, for each, the layers below it that it may use: one way only.
# A library quillfin_NAME is layer NAME; its source folder is src/NAME, or
# a folder NAME inside another layer's (the front ends: src/platform/NAME). The program entries in src/app may use
# every layer. quillfin_layer() refuses a DEPS entry that is not in the list
# (the configure step stops), and the test layers.includes refuses an
# #include "layer/..." of a layer that is not.
set(QUILLFIN_LAYERS date platform terminal window astro screen bgi selection print printer_menus places place_dialogs profile chart shell)
set(QUILLFIN_LAYER_USES_date "")      # the civil date value: the standard library only
set(QUILLFIN_LAYER_USES_platform date)
set(QUILLFIN_LAYER_USES_terminal platform date)
set(QUILLFIN_LAYER_USES_window platform date)
set(QUILLFIN_LAYER_USES_astro date)   # the standard library and the date value only
set(QUILLFIN_LAYER_USES_screen platform date)
set(QUILLFIN_LAYER_USES_bgi platform date)
set(QUILLFIN_LAYER_USES_selection "")  # plain values: the standard library only
set(QUILLFIN_LAYER_USES_print selection platform date)
set(QUILLFIN_LAYER_USES_printer_menus print selection screen platform date)
set(QUILLFIN_LAYER_USES_places selection platform date)
set(QUILLFIN_LAYER_USES_place_dialogs places selection screen platform date)
set(QUILLFIN_LAYER_USES_profile places print selection screen platform date)
set(QUILLFIN_LAYER_USES_chart print selection astro screen bgi platform date)
set(QUILLFIN_LAYER_USES_shell chart profile printer_menus print place_dialogs places selection astro screen bgi platform date)

# A layer's source folder below src/: its name, but the front ends' are in
# platform/, the printer menus' in print/ and the location dialogs' in
# places/.
foreach(layer ${QUILLFIN_LAYERS})
  set(QUILLFIN_LAYER_FOLDER_${layer} ${layer})
endforeach()
set(QUILLFIN_LAYER_FOLDER_terminal platform/terminal)
set(QUILLFIN_LAYER_FOLDER_window platform/window)
set(QUILLFIN_LAYER_FOLDER_printer_menus print/printer_menus)
set(QUILLFIN_LAYER_FOLDER_place_dialogs places/place_dialogs)

# Stops the configure step when layer names a library of a layer it may not
# use (one above it, beside it, or itself), or is not in the list at all.
function(quillfin_layer_check layer deps)
  if(NOT layer IN_LIST QUILLFIN_LAYERS)
    message(FATAL_ERROR "quillfin_${layer}: not a layer of cmake/Layer.cmake; give it its place there")
  endif()
  foreach(dep ${deps})
    if(NOT dep MATCHES "^quillfin_(.+)$")
      continue()  # a system library
    endif()
    set(used ${CMAKE_MATCH_1})
    if(NOT used IN_LIST QUILLFIN_LAYER_USES_${layer})
      message(FATAL_ERROR "quillfin_${layer} may not use ${dep}: layers use only the layers "
                          "below them (cmake/Layer.cmake: ${layer} uses "
                          "'${QUILLFIN_LAYER_USES_${layer}}')")
    endif()
  endforeach()
endfunction()

# The include rule's table for tools/check_layers.py: NAME=USED,USED,...
function(quillfin_layer_table out)
  set(table)
  foreach(layer ${QUILLFIN_LAYERS})
    string(REPLACE ";" "," uses "${QUILLFIN_LAYER_USES_${layer}}")
    list(APPEND table "${layer}=${uses}")
  endforeach()
  set(${out} ${table} PARENT_SCOPE)
endfunction()

# cmake -DQUILLFIN_CHECK_LAYER=NAME -DQUILLFIN_CHECK_DEPS=a;b -P Layer.cmake
# runs the check alone (the layer tests do).
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED QUILLFIN_CHECK_LAYER)
  quillfin_layer_check(${QUILLFIN_CHECK_LAYER} "${QUILLFIN_CHECK_DEPS}")
  return()
endif()

# The include path of a layer: a folder of links to the headers of the layer
# and of the layers it may use, and nothing else, so that an #include of a
# header of a layer above or beside it does not compile. Made anew at each
# configure step; a header added to a folder makes the build configure again.
# out becomes the folders for target_include_directories: the links to the
# source folders, then those to the generated headers (build/generated/NAME).
function(quillfin_layer_headers layer out)
  set(view ${CMAKE_BINARY_DIR}/layer_headers/${layer})
  set(generated_view ${CMAKE_BINARY_DIR}/layer_headers/${layer}-generated)
  file(REMOVE_RECURSE ${view} ${generated_view})
  # Subfolders that are layers of their own (platform/terminal) are left out
  # of their parent's links.
  set(layer_folders)
  foreach(l ${QUILLFIN_LAYERS})
    list(APPEND layer_folders ${QUILLFIN_LAYER_FOLDER_${l}})
  endforeach()
  foreach(used ${layer} ${QUILLFIN_LAYER_USES_${layer}})
    set(folder ${QUILLFIN_LAYER_FOLDER_${used}})
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src/${folder}
         ${CMAKE_SOURCE_DIR}/src/${folder}/*)
    file(MAKE_DIRECTORY ${view}/${folder})
    foreach(entry ${entries})
      if(NOT "${folder}/${entry}" IN_LIST layer_folders)
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder}/${entry} ${view}/${folder}/${entry} SYMBOLIC)
      endif()
    endforeach()
    if(NOT folder MATCHES "/")  # the front ends generate no headers
      file(MAKE_DIRECTORY ${generated_view})
      file(CREATE_LINK ${CMAKE_BINARY_DIR}/generated/${folder} ${generated_view}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${view} ${generated_view} PARENT_SCOPE)
endfunction()

# quillfin_layer(NAME [DIRS subdir...] [DEPS target...] [SOURCES extra...])
# One static library per source folder: every .cpp of the folder (and of the
# listed subfolders) is compiled in, so adding a file needs no CMake change.
function(quillfin_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;SOURCES" ${ARGN})
  string(REGEX REPLACE "^quillfin_" "" layer ${name})
  quillfin_layer_check(${layer} "${L_DEPS}")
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
  quillfin_layer_headers(${layer} headers)
  target_include_directories(${name} PUBLIC ${headers})
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# quillfin_unit_tests(DIR DEPS target...): tests/DIR/*_test.cpp, DIR being the
# source folder below src/ that the tests are about (platform/terminal,
# app/report), become one executable test_NAME, NAME the folder's last part,
# each GoogleTest case a CTest test labelled "unit".
function(quillfin_unit_tests dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  get_filename_component(name ${dir} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${name} PRIVATE
    QUILLFIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUILLFIN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data")
  gtest_discover_tests(test_${name} PROPERTIES LABELS unit DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
