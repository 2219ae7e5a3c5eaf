# The report's libraries, both header-only: CLI11 for the command line and
# nlohmann-json for JSON. The cross build takes Debian's headers from a
# folder of links of its own, so that no other header of the host is seen.
# Without them the report is not built, unless tests are asked for.
set(report_libraries_required "")
if(BUILD_TESTING)
  set(report_libraries_required REQUIRED)
endif()

add_library(report_libraries INTERFACE)
if(CMAKE_CROSSCOMPILING)
  find_path(CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH ${report_libraries_required})
  find_path(NLOHMANN_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
    ${report_libraries_required})
  if(CLI11_HEADERS AND NLOHMANN_JSON_HEADERS)
    set(host_headers ${CMAKE_CURRENT_BINARY_DIR}/host-headers)
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK ${CLI11_HEADERS}/CLI ${host_headers}/CLI SYMBOLIC)
    file(CREATE_LINK ${NLOHMANN_JSON_HEADERS}/nlohmann ${host_headers}/nlohmann SYMBOLIC)
    target_include_directories(report_libraries SYSTEM INTERFACE ${host_headers})
    set(QUORVIL_REPORT_LIBRARIES_FOUND ON)
  endif()
else()
  find_package(CLI11 2 CONFIG ${report_libraries_required})
  find_package(nlohmann_json 3.10 CONFIG ${report_libraries_required})
  if(CLI11_FOUND AND nlohmann_json_FOUND)
    target_link_libraries(report_libraries INTERFACE CLI11::CLI11 nlohmann_json::nlohmann_json)
    set(QUORVIL_REPORT_LIBRARIES_FOUND ON)
  endif()
endif()
if(NOT QUORVIL_REPORT_LIBRARIES_FOUND)
  message(STATUS "quorvil-report is not built: it needs Debian's libcli11-dev and nlohmann-json3-dev")
endif()
