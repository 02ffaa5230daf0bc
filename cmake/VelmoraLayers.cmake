# One static library per layer, each seeing only the headers of the layers
# it links.
#
#   velmora_add_layer(<target>
#                     SOURCES <the folder's .cpp and .h files, by name>
#                     LINKS <what it uses: the layers below, outside libraries>)
#
# The headers among SOURCES are linked (symbolic links made at configure)
# into build/layers/<target>/<folder>/, and build/layers/<target> is the
# library's include root, handed on to everything that links the library.
# So `#include "model/pagedocument.h"` is found only by code that links the
# library listing that header: an include that points up or sideways fails
# to compile ("No such file or directory"). A file added to a folder is
# added to its SOURCES; cmake then configures again by itself.

# Links the headers among `files` (relative to the current source folder)
# into build/layers/<name>/ and sets `out_root` to that folder.
function(velmora_link_headers name out_root)
  set(include_root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${include_root})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(file IN LISTS ARGN)
    if(file MATCHES "\\.h$")
      get_filename_component(dir ${include_root}/${folder}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${include_root}/${folder}/${file} SYMBOLIC)
    endif()
  endforeach()
  set(${out_root} ${include_root} PARENT_SCOPE)
endfunction()

function(velmora_add_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
  add_library(${target} STATIC ${ARG_SOURCES})
  velmora_link_headers(${target} include_root ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${include_root})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()
