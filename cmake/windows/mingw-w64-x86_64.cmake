# Cross-compiles for Windows x64 with Debian's MinGW-w64 (posix thread model, which JUCE's
# std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers come from the MinGW sysroot and from build-windows-deps/, where
# scripts/setup-windows.sh builds libpng and libjpeg for Windows; programs (juceaide) and CMake
# packages (JUCE's config, found through JUCE_DIR) from the build machine.
get_filename_component(VELMORA_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build-windows-deps" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${VELMORA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# JUCE's CMake config sits in the build machine's multiarch folder, which a Windows target does
# not search.
if(NOT JUCE_DIR)
    file(GLOB juce_configs /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake)
    list(GET juce_configs 0 juce_config)
    get_filename_component(juce_config_dir "${juce_config}" DIRECTORY)
    set(JUCE_DIR "${juce_config_dir}" CACHE PATH "JUCE's CMake config, from the build machine")
endif()
