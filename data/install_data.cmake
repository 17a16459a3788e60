# Install step of the delivered tree (data/install/ with the band files laid
# out, see data/CMakeLists.txt): copies it into the system folder
# (CMAKE_INSTALL_PREFIX, below DESTDIR when set). Under ZIZOZAR/ and PROJECT/,
# and for the first-run marker NYINSTALLATION.dat, a file that already exists,
# whatever the letter case of its name and of the folders on the way, is left
# as it is (a reinstall must neither undo the user's changes nor run the
# first-run set-up again); every other file is replaced.
if(NOT IS_DIRECTORY "${CORVANE_DATA_INSTALL_SOURCE}")
  return()
endif()

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The entry of `folder` whose name equals `name` without regard to ASCII
# letter case ("" when none).
function(corvane_find_nocase folder name result)
  set(found "")
  if(IS_DIRECTORY "${folder}")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*")
    string(TOLOWER "${name}" wanted)
    list(SORT entries)
    foreach(entry ${entries})
      string(TOLOWER "${entry}" folded)
      if(folded STREQUAL wanted)
        set(found "${folder}/${entry}")
        break()
      endif()
    endforeach()
  endif()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${CORVANE_DATA_INSTALL_SOURCE}" "${CORVANE_DATA_INSTALL_SOURCE}/*")
list(SORT sources)
string(LENGTH "$ENV{DESTDIR}" destdirLength)
foreach(rel ${sources})
  # Find the folders on the way under the spelling they have on disk, so no
  # twin folder appears; missing levels take the spelling of the source.
  string(REPLACE "/" ";" parts "${rel}")
  list(POP_BACK parts name)
  set(at "${root}")
  set(resolving TRUE)
  foreach(part ${parts})
    set(next "")
    if(resolving)
      corvane_find_nocase("${at}" "${part}" next)
    endif()
    if(next STREQUAL "")
      set(resolving FALSE)
      set(at "${at}/${part}")
    else()
      set(at "${next}")
    endif()
  endforeach()
  set(existing "")
  if(resolving)
    corvane_find_nocase("${at}" "${name}" existing)
  endif()

  string(REGEX MATCH "^[^/]+" top "${rel}")
  string(TOUPPER "${top}" top)
  if(NOT existing STREQUAL "" AND (top STREQUAL "ZIZOZAR" OR top STREQUAL "PROJECT" OR top STREQUAL "NYINSTALLATION.DAT"))
    message(STATUS "Kept (already installed): ${existing}")
    continue()
  endif()
  # file(INSTALL) puts DESTDIR in front itself.
  string(SUBSTRING "${at}" ${destdirLength} -1 destination)
  if(NOT existing STREQUAL "")
    get_filename_component(existingName "${existing}" NAME)
    if(NOT existingName STREQUAL name)
      file(REMOVE "${existing}")  # replaced under the shipped spelling, no twin
    endif()
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${CORVANE_DATA_INSTALL_SOURCE}/${rel}")
endforeach()
