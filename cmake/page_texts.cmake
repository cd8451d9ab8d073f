# korvanth_page_texts(TARGET): the index page's markup, script and style sheet, files of
# their own under src/map/page so that they can be read and checked as what they are,
# made into map/page_texts.h for TARGET, which carries them as texts.
get_filename_component(korvanth_page_folder ${CMAKE_CURRENT_LIST_DIR}/../src/map/page ABSOLUTE)

# The ids that the markup, the script, the style sheet and html_writer share, each named
# here once as NAME ID: the files write @id_NAME@, and the program pageIds.NAME. A sector's
# view is the prefix and its number; what holds it until shown adds the suffix.
set(korvanth_page_ids
  mapData map-data
  viewport viewport
  details details
  views views
  find find
  findBox find-hex
  layers layers
  zoom zoom
  copyLink copy-link
  copyNote copy-note
  drawer drawer
  drawerButton drawer-button
  overview overview
  sharedParts shared-parts
  printTemplate print-template
  monoStyle mono-style
  printMono print-mono
  players players
  sectorPrefix sector-
  templateSuffix -template)

function(korvanth_page_texts target)
  set(files viewer.html viewer.js viewer.css)
  list(TRANSFORM files PREPEND ${korvanth_page_folder}/ OUTPUT_VARIABLE paths)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${paths})
  set(names "")
  set(KORVANTH_PAGE_IDS "")
  set(ids ${korvanth_page_ids})
  while(ids)
    list(POP_FRONT ids name id)
    list(APPEND names ${name})
    set(id_${name} ${id})
    string(APPEND KORVANTH_PAGE_IDS "    std::string_view ${name} = \"${id}\";\n")
  endwhile()
  foreach(file ${files})
    file(READ ${korvanth_page_folder}/${file} text)
    # A name missing from the table would become an empty id without a word.
    string(REGEX MATCHALL "@id_[A-Za-z]+@" used "${text}")
    foreach(placeholder ${used})
      string(REGEX REPLACE "^@id_|@$" "" name ${placeholder})
      if(NOT name IN_LIST names)
        message(FATAL_ERROR "src/map/page/${file} names the id ${name}, which cmake/page_texts.cmake lacks")
      endif()
    endforeach()
    string(CONFIGURE "${text}" text @ONLY)
    string(REGEX REPLACE "^viewer\\.([a-z]+)$" "\\1" kind ${file})
    string(TOUPPER ${kind} kind)
    set(KORVANTH_VIEWER_${kind} "${text}")
  endforeach()
  configure_file(${korvanth_page_folder}/page_texts.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/map/page_texts.h @ONLY)
  # Public: the tests read the page's texts as the program carries them.
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()
