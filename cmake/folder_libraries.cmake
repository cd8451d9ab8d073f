# The program's libraries, one per subsystem folder of src/, with the compile rules
# they are built under. The program's own build and the fuzz build both include this
# file, so that the fuzz targets link the very libraries the program is made of.

set(KORVANTH_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# The program's arithmetic is single precision and exact by design: never let the
# compiler contract or reorder it.
add_compile_options(-ffp-contract=off -fno-fast-math)

# The terminal layer loads ncurses itself when it first starts the screen
# (src/terminal/curses_library.cpp): only its header is needed to build.
set(CURSES_NEED_NCURSES TRUE)
find_package(Curses REQUIRED)

get_filename_component(korvanth_source_root ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

# A static library `target` of the given sources, linked to the libraries after them.
# It is built only when something links it, so that a build that needs a few of them
# (the fuzz targets) compiles no more than those.
function(korvanth_library target sources)
  add_library(${target} STATIC EXCLUDE_FROM_ALL ${sources})
  target_include_directories(${target} PUBLIC ${korvanth_source_root})
  target_compile_options(${target} PRIVATE ${KORVANTH_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

# A library korvanth_NAME of every .cpp in src/NAME.
function(korvanth_folder_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${korvanth_source_root}/${name}/*.cpp)
  korvanth_library(korvanth_${name} "${sources}" ${ARGN})
endfunction()

korvanth_folder_library(common)
korvanth_folder_library(layout korvanth_common)
korvanth_folder_library(platform korvanth_common)
# The terminal layer is the only code that knows curses: a folder and a library of its
# own, so that everything else (korvanth-map and the web engine too) goes without it.
korvanth_folder_library(terminal korvanth_platform ${CMAKE_DL_LIBS})
target_include_directories(korvanth_terminal PRIVATE ${CURSES_INCLUDE_DIRS})
korvanth_folder_library(generation korvanth_common)
korvanth_folder_library(output korvanth_layout korvanth_platform korvanth_common)
korvanth_folder_library(failure korvanth_platform korvanth_common)
korvanth_folder_library(control korvanth_failure korvanth_output korvanth_generation korvanth_layout korvanth_platform korvanth_common)
korvanth_folder_library(map korvanth_layout korvanth_platform korvanth_common)
# korvanth-map's machine work apart from the platform's: the output folder staged whole
# rests on Linux's renameat2, which the web engine, with no folder to write, goes without.
korvanth_folder_library(staging korvanth_platform korvanth_common)
# PNG and PDF: librsvg drawing korvanth-map's own SVG onto cairo, and libpng writing the
# images, all loaded only when asked for (src/raster/raster_library.cpp): their headers
# are needed to build, not the libraries to link.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KORVANTH_RSVG REQUIRED librsvg-2.0 cairo-pdf libpng)
korvanth_folder_library(raster korvanth_map korvanth_platform korvanth_common ${CMAKE_DL_LIBS})
target_include_directories(korvanth_raster SYSTEM PRIVATE ${KORVANTH_RSVG_INCLUDE_DIRS})
# A campaign beside a listing: its file read and checked (JSON read by nlohmann-json, a
# header-only library), and a player's map cut from it.
find_package(nlohmann_json 3 REQUIRED)
korvanth_folder_library(campaign korvanth_map korvanth_layout korvanth_platform korvanth_common nlohmann_json::nlohmann_json)
# The seed and answers a listing was made with: the listing read back (map) and written
# again by the generator and the quadrant run (control), for korvanth-map and the engine.
korvanth_folder_library(recovery korvanth_map korvanth_control korvanth_failure korvanth_output korvanth_generation korvanth_layout korvanth_platform korvanth_common)
# What every sector map shares is drawn when the program is built, by a host tool that
# calls the drawing itself (drawShared), into texts korvanth-map carries
# (map/built_in_drawing.h); the web engine, built by another compiler, draws them at run time.
add_executable(korvanth_write_shared_texts EXCLUDE_FROM_ALL ${korvanth_source_root}/map/generator/write_shared_texts.cpp)
target_compile_options(korvanth_write_shared_texts PRIVATE ${KORVANTH_WARNINGS})
target_link_libraries(korvanth_write_shared_texts PRIVATE korvanth_map)
set(korvanth_shared_texts ${CMAKE_CURRENT_BINARY_DIR}/generated/map/shared_texts.cpp)
add_custom_command(OUTPUT ${korvanth_shared_texts}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated/map
  COMMAND korvanth_write_shared_texts ${korvanth_shared_texts}
  DEPENDS korvanth_write_shared_texts
  COMMENT "Drawing the shared pieces of the sector maps")
korvanth_library(korvanth_map_texts ${korvanth_shared_texts} korvanth_map)
korvanth_folder_library(map_program korvanth_campaign korvanth_recovery korvanth_raster korvanth_map_texts korvanth_map korvanth_staging korvanth_platform korvanth_layout korvanth_common)
include(${CMAKE_CURRENT_LIST_DIR}/page_texts.cmake)
korvanth_page_texts(korvanth_map)
