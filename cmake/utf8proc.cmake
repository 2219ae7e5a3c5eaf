# utf8proc, for names as people write them, in both programs: Debian's
# static library where libutf8proc-dev is installed, so that the drill
# loads nothing more at its start, else built from Debian's source package,
# as the cross build always does.
if(NOT CMAKE_CROSSCOMPILING)
  find_library(UTF8PROC_ARCHIVE libutf8proc.a)
  find_path(UTF8PROC_HEADERS utf8proc.h)
endif()
add_library(utf8proc_library INTERFACE)
target_compile_definitions(utf8proc_library INTERFACE UTF8PROC_STATIC)
if(UTF8PROC_ARCHIVE AND UTF8PROC_HEADERS)
  target_link_libraries(utf8proc_library INTERFACE ${UTF8PROC_ARCHIVE})
  target_include_directories(utf8proc_library SYSTEM INTERFACE ${UTF8PROC_HEADERS})
else()
  include(cmake/debian-source.cmake)
  debian_source(utf8proc utf8proc_source)
  enable_language(C)
  add_library(utf8proc STATIC ${utf8proc_source}/utf8proc.c)
  target_compile_definitions(utf8proc PUBLIC UTF8PROC_STATIC)
  target_include_directories(utf8proc SYSTEM INTERFACE ${utf8proc_source})
  target_link_libraries(utf8proc_library INTERFACE utf8proc)
endif()
