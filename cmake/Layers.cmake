# One static library per folder of src/, geninst_<folder>, linked in the
# order of cmake/layers.txt: a folder links only folders of lower layers, and
# the configuration stops on any other link. scripts/check-layers holds the
# includes to the same table.
#   geninst_layer(folder SOURCES file... [LINKS target...])
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/layers.txt" geninst_layer_lines)
set(geninst_layer_level 0)
foreach(line IN LISTS geninst_layer_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  # The lines of the system's headers are for scripts/check-layers alone.
  if(line STREQUAL "" OR line MATCHES "^system-(headers|folders):")
    continue()
  endif()
  math(EXPR geninst_layer_level "${geninst_layer_level} + 1")
  string(REPLACE " " ";" folders "${line}")
  foreach(folder IN LISTS folders)
    set(GENINST_LAYER_OF_${folder} ${geninst_layer_level})
  endforeach()
endforeach()

function(geninst_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  if(NOT DEFINED GENINST_LAYER_OF_${folder})
    message(FATAL_ERROR "the folder ${folder} is in no layer of cmake/layers.txt")
  endif()
  foreach(link IN LISTS arg_LINKS)
    string(REGEX REPLACE "^geninst_" "" linked "${link}")
    if(DEFINED GENINST_LAYER_OF_${linked}
       AND NOT GENINST_LAYER_OF_${linked} LESS GENINST_LAYER_OF_${folder})
      message(FATAL_ERROR "geninst_${folder} links ${link}, which is not of a lower layer")
    endif()
  endforeach()
  add_library(geninst_${folder} STATIC ${arg_SOURCES})
  target_link_libraries(geninst_${folder} PUBLIC ${arg_LINKS})
  geninst_set_warnings(geninst_${folder})
endfunction()
