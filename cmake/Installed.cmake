# The installed folder: what the hosts and the tests read as the files shipped with the
# application. It holds links to the assets of the source tree (assets/handset, assets/tablet, ...)
# and the shipped files the build makes: the road-sign category files in Assets4/p/ (tools/content).
set(ROADCODE_INSTALLED_DIR "${CMAKE_BINARY_DIR}/installed")
file(MAKE_DIRECTORY "${ROADCODE_INSTALLED_DIR}/Assets4/p")
file(GLOB installed_assets RELATIVE "${CMAKE_SOURCE_DIR}/assets" CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
foreach(entry ${installed_assets})
  if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/assets/${entry}" AND NOT entry STREQUAL "Assets4")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets/${entry}" "${ROADCODE_INSTALLED_DIR}/${entry}" SYMBOLIC)
  endif()
endforeach()
