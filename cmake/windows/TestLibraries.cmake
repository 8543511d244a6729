# The test libraries for the Windows build of the unit tests: GoogleTest compiled from Debian's
# sources (libgtest-dev ships them in /usr/src/googletest), and nlohmann's header-only JSON
# parser, whose folder is linked alone so that no Linux header reaches the Windows compiler.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(velmora_nlohmann_include ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${velmora_nlohmann_include})
file(CREATE_LINK /usr/include/nlohmann ${velmora_nlohmann_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${velmora_nlohmann_include})
