# The report's libraries: CLI11 for the command line and nlohmann-json for
# JSON, both header-only, and libxlsxwriter for spreadsheets, built from
# Debian's source package with the mends in cmake/libxlsxwriter/, which make
# a large sheet cheap to write. The cross build takes Debian's headers from a
# folder of links of its own, so that no other header of the host is seen,
# and Debian's mingw zlib. Without them the report is not built, unless
# tests are asked for.
set(report_libraries_required "")
if(BUILD_TESTING)
  set(report_libraries_required REQUIRED)
endif()

add_library(report_libraries INTERFACE)
if(CMAKE_CROSSCOMPILING)
  find_path(CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH ${report_libraries_required})
  find_path(NLOHMANN_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
    ${report_libraries_required})
  find_library(MINGW_ZLIB libz.a ${report_libraries_required})
  find_path(MINGW_ZLIB_HEADERS zlib.h ${report_libraries_required})
  if(CLI11_HEADERS AND NLOHMANN_JSON_HEADERS AND MINGW_ZLIB AND MINGW_ZLIB_HEADERS)
    set(host_headers ${CMAKE_CURRENT_BINARY_DIR}/host-headers)
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK ${CLI11_HEADERS}/CLI ${host_headers}/CLI SYMBOLIC)
    file(CREATE_LINK ${NLOHMANN_JSON_HEADERS}/nlohmann ${host_headers}/nlohmann SYMBOLIC)
    target_include_directories(report_libraries SYSTEM INTERFACE ${host_headers})
    add_library(zlib_library INTERFACE)
    target_include_directories(zlib_library SYSTEM INTERFACE ${MINGW_ZLIB_HEADERS})
    target_link_libraries(zlib_library INTERFACE ${MINGW_ZLIB})
    set(QUORVIL_REPORT_LIBRARIES_FOUND ON)
  endif()
else()
  find_package(CLI11 2 CONFIG ${report_libraries_required})
  find_package(nlohmann_json 3.10 CONFIG ${report_libraries_required})
  find_package(ZLIB ${report_libraries_required})
  if(CLI11_FOUND AND nlohmann_json_FOUND AND ZLIB_FOUND)
    target_link_libraries(report_libraries INTERFACE CLI11::CLI11 nlohmann_json::nlohmann_json)
    add_library(zlib_library INTERFACE)
    target_link_libraries(zlib_library INTERFACE ZLIB::ZLIB)
    set(QUORVIL_REPORT_LIBRARIES_FOUND ON)
  endif()
endif()

if(QUORVIL_REPORT_LIBRARIES_FOUND)
  include(cmake/debian-source.cmake)
  enable_language(C)
  debian_source(libxlsxwriter xlsxwriter_pristine)
  mended_source(libxlsxwriter ${xlsxwriter_pristine} ${PROJECT_SOURCE_DIR}/cmake/libxlsxwriter xlsxwriter_source)
  file(GLOB xlsxwriter_sources ${xlsxwriter_source}/src/*.c)
  # Its own minizip, whose unzip reads the book back to see it whole.
  add_library(xlsxwriter STATIC ${xlsxwriter_sources} ${xlsxwriter_source}/third_party/minizip/ioapi.c
    ${xlsxwriter_source}/third_party/minizip/zip.c ${xlsxwriter_source}/third_party/minizip/unzip.c
    ${xlsxwriter_source}/third_party/tmpfileplus/tmpfileplus.c ${xlsxwriter_source}/third_party/md5/md5.c
    ${xlsxwriter_source}/third_party/dtoa/emyg_dtoa.c)
  # Numbers written with its own dtoa rather than printf, which is slow
  # and takes the locale's decimal point.
  target_compile_definitions(xlsxwriter PRIVATE NOCRYPT NOUNCRYPT USE_DTOA_LIBRARY)
  if(CMAKE_CROSSCOMPILING)
    target_compile_definitions(xlsxwriter PRIVATE USE_FILE32API)
  endif()
  # Its messages name its files as Debian's build of it does, not by this build's folder.
  target_compile_options(xlsxwriter PRIVATE -w -ffile-prefix-map=${xlsxwriter_source}/=./)
  target_include_directories(xlsxwriter SYSTEM PUBLIC ${xlsxwriter_source}/include
    ${xlsxwriter_source}/third_party/minizip)
  target_link_libraries(xlsxwriter PUBLIC zlib_library Threads::Threads)
  target_link_libraries(report_libraries INTERFACE xlsxwriter)
else()
  message(STATUS "quorvil-report is not built: it needs Debian's libcli11-dev, nlohmann-json3-dev and zlib1g-dev")
endif()
