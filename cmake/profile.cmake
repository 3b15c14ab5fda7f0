# Profile-guided optimisation. A second copy of the program, in which the given floors count what
# they do, is built in training/ and runs training.rc; those floors are then compiled by the counts.

include(ExternalProject)

function(optimise_by_profile)
  set(naming -fprofile-prefix-path=${PROJECT_BINARY_DIR})
  if(PLOVIX_COUNTS_DIR)  # this is the copy
    foreach(floor ${ARGN})
      target_compile_options(${floor} PRIVATE -fprofile-generate=${PLOVIX_COUNTS_DIR} ${naming})
      target_link_options(${floor} INTERFACE -fprofile-generate)
    endforeach()
    return()
  endif()

  set(copy ${PROJECT_BINARY_DIR}/training)
  set(counts ${copy}/counts)
  set(commands ${PROJECT_SOURCE_DIR}/cmake/training.rc)
  set(settings -DPLOVIX_COUNTS_DIR:PATH=${counts} -DCMAKE_DISABLE_FIND_PACKAGE_GTest:BOOL=ON)
  foreach(name CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS PLOVIX_PORTABLE PLOVIX_PROFILE
               PLOVIX_WERROR)
    list(APPEND settings "-D${name}:STRING=${${name}}")
  endforeach()
  ExternalProject_Add(training_copy
    SOURCE_DIR ${PROJECT_SOURCE_DIR} BINARY_DIR ${copy} CMAKE_CACHE_ARGS ${settings}
    BUILD_ALWAYS ON BUILD_BYPRODUCTS ${copy}/plovix INSTALL_COMMAND "")

  add_custom_command(OUTPUT ${counts}/done
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${counts}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${counts}
    COMMAND ${CMAKE_COMMAND} -E env PLOVIX_LOG_PATH=${counts} PLOVIX_RC_PATH=${counts}
            ${copy}/plovix < ${commands} > ${counts}/output
    COMMAND ${CMAKE_COMMAND} -E touch ${counts}/done
    DEPENDS ${copy}/plovix ${commands}
    COMMENT "Running the training searches")
  add_custom_target(training DEPENDS ${counts}/done)

  foreach(floor ${ARGN})
    get_target_property(sources ${floor} SOURCES)
    set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${counts}/done)
    add_dependencies(${floor} training)
    # What the training does not reach, the parallel search for one, is optimised as usual.
    target_compile_options(${floor} PRIVATE -fprofile-use=${counts} -fprofile-partial-training
                                            -Wno-missing-profile ${naming})
  endforeach()
endfunction()
