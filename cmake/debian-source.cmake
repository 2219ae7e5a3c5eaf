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
