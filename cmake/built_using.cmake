# The Debian package's Built-Using field: the source packages whose archives are linked
# into the programs (the C++ runtime, ncurses), each with its version, as Debian asks of
# code linked in statically, so that a fix in one of them is known to need a rebuild of
# this package. CPack has no variable for the field; add_built_using.cmake adds it to
# the package CPack made.
set(korvanth_linked_archives)
if(KORVANTH_STATIC_TERMINAL)
  list(APPEND korvanth_linked_archives ${KORVANTH_NCURSES_ARCHIVE} ${KORVANTH_TINFO_ARCHIVE})
endif()
if(KORVANTH_PROGRAM_LINK_OPTIONS)
  foreach(archive libstdc++.a libgcc.a libgcc_eh.a)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${archive}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH ${path} path)
    list(APPEND korvanth_linked_archives ${path})
  endforeach()
endif()

set(korvanth_built_using)
set(source_format "\${source:Package} (= \${source:Version})")
find_program(KORVANTH_DPKG_QUERY dpkg-query)
if(KORVANTH_DPKG_QUERY)
  foreach(archive IN LISTS korvanth_linked_archives)
    execute_process(COMMAND ${KORVANTH_DPKG_QUERY} -S ${archive}
      OUTPUT_VARIABLE owner RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
      message(WARNING "no Debian package owns ${archive}: it is left out of Built-Using")
      continue()
    endif()
    string(REGEX REPLACE "[:,].*" "" owner "${owner}")
    execute_process(COMMAND ${KORVANTH_DPKG_QUERY} -W "--showformat=${source_format}" ${owner}
      OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND korvanth_built_using "${source}")
  endforeach()
endif()
list(REMOVE_DUPLICATES korvanth_built_using)
list(SORT korvanth_built_using)
list(JOIN korvanth_built_using ", " CPACK_KORVANTH_BUILT_USING)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/add_built_using.cmake)
