# debian_source(PACKAGE VARIABLE): unpacks Debian's source package PACKAGE
# into the build folder, once, and sets VARIABLE to its folder. The cross
# build uses it for the libraries Debian has no mingw package of.
function(debian_source package variable)
  set(folder ${CMAKE_BINARY_DIR}/debian-sources)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh ${package} ${folder}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Debian's source package ${package} could not be fetched into ${folder}")
  endif()
  set(${variable} ${folder}/${package} PARENT_SCOPE)
endfunction()

# mended_source(PACKAGE PRISTINE PATCHES VARIABLE): a copy of the source in
# PRISTINE with each PATCHES/*.patch applied in the order of their names,
# made again whenever a patch changes, and VARIABLE set to its folder.
function(mended_source package pristine patches variable)
  set(folder ${CMAKE_BINARY_DIR}/mended-sources/${package})
  file(GLOB patch_files CONFIGURE_DEPENDS ${patches}/*.patch)
  list(SORT patch_files)
  set(stamp "")
  foreach(patch_file IN LISTS patch_files)
    file(SHA256 ${patch_file} digest)
    string(APPEND stamp "${digest}\n")
  endforeach()
  set(stamp_file ${folder}.stamp)
  if(EXISTS ${stamp_file})
    file(READ ${stamp_file} old_stamp)
  endif()
  if(NOT stamp STREQUAL old_stamp OR NOT EXISTS ${folder})
    file(REMOVE_RECURSE ${folder} ${stamp_file})
    file(COPY ${pristine}/ DESTINATION ${folder})
    foreach(patch_file IN LISTS patch_files)
      execute_process(COMMAND patch --batch --quiet -p1 -d ${folder} -i ${patch_file} RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "${patch_file} does not apply to Debian's source package ${package}")
      endif()
    endforeach()
    file(WRITE ${stamp_file} "${stamp}")
  endif()
  # A patch edited makes the build configure again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patch_files})
  set(${variable} ${folder} PARENT_SCOPE)
endfunction()
