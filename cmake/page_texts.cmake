# korvanth_page_texts(TARGET): the index page's script and style sheet, files of their
# own under src/map/page so that they can be read and checked as what they are, made
# into map/page_texts.h for TARGET, which carries them as texts.
get_filename_component(korvanth_page_folder ${CMAKE_CURRENT_LIST_DIR}/../src/map/page ABSOLUTE)

function(korvanth_page_texts target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${korvanth_page_folder}/viewer.js ${korvanth_page_folder}/viewer.css)
  file(READ ${korvanth_page_folder}/viewer.js KORVANTH_VIEWER_SCRIPT)
  file(READ ${korvanth_page_folder}/viewer.css KORVANTH_VIEWER_STYLE)
  configure_file(${korvanth_page_folder}/page_texts.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/map/page_texts.h @ONLY)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()
