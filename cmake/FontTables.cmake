# quillfin_font_tables(OUTPUT file.cpp TOOL tool.py PACKAGE debian-package
#                      FONTS font-file... ARGS tool-argument...)
# Generates a C++ table of glyphs at build time by running a tools/ script on
# font files the system's packages install; a missing font stops the
# configure step, naming the package to install.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(quillfin_font_tables)
  cmake_parse_arguments(F "" "OUTPUT;TOOL;PACKAGE;COMMENT" "FONTS;ARGS" ${ARGN})
  foreach(f ${F_FONTS})
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "font ${f} is missing: install ${F_PACKAGE}")
    endif()
  endforeach()
  get_filename_component(dir ${F_OUTPUT} DIRECTORY)
  add_custom_command(
    OUTPUT ${F_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND Python3::Interpreter ${QUILLFIN_TOOLS_DIR}/${F_TOOL} ${F_OUTPUT} ${F_ARGS}
    DEPENDS ${QUILLFIN_TOOLS_DIR}/${F_TOOL} ${F_FONTS}
    COMMENT ${F_COMMENT})
endfunction()
