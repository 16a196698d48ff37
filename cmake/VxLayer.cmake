# vx_layer(NAME FOLDER [LINKS target...] [EXCLUDE file.cpp...])
#
# Defines the library of one layer folder: every .cpp below the folder that
# calls it (less EXCLUDE), linked to the layers named in LINKS and nothing else.
#
# The layer's headers are reached as "FOLDER/Header.h" through an include root
# of its own (build/layers/NAME/FOLDER links to the folder), which it passes
# on to the layers that link it. A layer therefore sees the headers of itself
# and of the layers below it only: including a header of a higher layer, or of
# a layer that is not linked, fails to build.
function(vx_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "LINKS;EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(excluded ${LAYER_EXCLUDE})
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()

  set(root "${CMAKE_BINARY_DIR}/layers/${name}")
  file(MAKE_DIRECTORY "${root}")
  if(NOT IS_SYMLINK "${root}/${folder}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()

  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${root}")
    target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
    if(VX_FUZZ)
      target_compile_options(${name} PRIVATE ${VX_FUZZ_LIBRARY_FLAGS})
    endif()
  else()
    # A layer without sources yet: its headers and links only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${root}")
    target_link_libraries(${name} INTERFACE ${LAYER_LINKS})
  endif()
endfunction()
