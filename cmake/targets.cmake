# Helpers that turn a folder into a target.

# find_sources(VARIABLE FOLDER): the folder's code, export list and resource scripts.
function(find_sources variable folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.def ${folder}/*.rc)
  foreach(file IN LISTS found)
    if(file MATCHES "\\.rc$")
      track_resource_inputs(${file})
    endif()
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# The resource compiler reports no dependencies. A script is taken to depend on what lies beside it
# and on the module's resource ids.
function(track_resource_inputs script)
  cmake_path(GET script PARENT_PATH folder)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${folder}/* qvavmod/resources/*.h)
  list(FILTER inputs EXCLUDE REGEX "\\.cpp$")
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${inputs}"
                                                   INCLUDE_DIRECTORIES ${folder})
endfunction()

# add_folder_library(NAME STATIC|SHARED FOLDER LIBRARY...)
function(add_folder_library name kind folder)
  find_sources(sources ${folder})
  add_library(${name} ${kind} ${sources})
  target_link_libraries(${name} PUBLIC ${ARGN})
  if(kind STREQUAL "SHARED")
    ship(${name})
  endif()
endfunction()

# add_resource_module(NAME SCRIPT FOLDER FILE): a file of the product with resources and no code.
function(add_resource_module name script folder file)
  track_resource_inputs(${PROJECT_SOURCE_DIR}/${script})
  add_library(${name} MODULE ${script})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX PREFIX "" OUTPUT_NAME ${file}
                                           SUFFIX "" LIBRARY_OUTPUT_DIRECTORY bin/${folder})
  target_link_options(${name} PRIVATE -nostdlib -Wl,--entry=0)
  add_dependencies(product ${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${folder})
endfunction()

# ship(TARGET): makes a library or program one of the product's files.
function(ship target)
  add_dependencies(product ${target})
  install(TARGETS ${target} RUNTIME DESTINATION .)
endfunction()

# add_doctest_program(NAME FOLDER): a program of cases, with the product's files beside it.
function(add_doctest_program name folder)
  find_sources(sources ${folder})
  if(sources) # Git can leave an empty folder behind.
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_support visual_styles module_resources)
    add_dependencies(${name} product)
  endif()
endfunction()
