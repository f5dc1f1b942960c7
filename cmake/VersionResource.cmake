# geninst_version_resource(target description): on Windows, a version
# resource in the executable `target` (product, version, description,
# copyright), as Explorer's Details tab shows them. Nothing elsewhere.
function(geninst_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(GENINST_RESOURCE_NAME ${target} OUTPUT_NAME)
  if(NOT GENINST_RESOURCE_NAME)
    set(GENINST_RESOURCE_NAME ${target})
  endif()
  set(GENINST_RESOURCE_DESCRIPTION "${description}")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/version.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()
