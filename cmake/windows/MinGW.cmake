# The Windows x64 module cross-built with MinGW-w64. JUCE 8 no longer builds with MinGW, so this
# route is tied to JUCE 7; everything it needs is set here.
if(NOT JUCE_VERSION VERSION_LESS 8)
    message(FATAL_ERROR "The MinGW-w64 build needs JUCE 7 (found ${JUCE_VERSION})")
endif()

# JUCE 7 draws text with GDI under MinGW; the audio codecs are not used and not built.
add_compile_definitions(JUCE_USE_DIRECTWRITE=0 JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
# JUCE's GUI modules outgrow the default COFF section count. Function names and line tables
# (-g1) go into the build, so that scripts/package.sh can keep them apart from the module it
# ships stripped, for reading crash reports.
add_compile_options(-Wa,-mbig-obj -g1)
# The module and the programs import only Windows' own DLLs. They carry a build id (a CodeView
# record, by which gdb finds their symbols) and no link time, so that a build repeats byte for byte.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--build-id -Wl,--no-insert-timestamp)

# Debian's JUCE takes zlib, libpng and libjpeg from the system: here their Windows builds.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# The shim goes first: it completes <jpeglib.h> for the way JUCE includes it.
include_directories(BEFORE ${CMAKE_CURRENT_LIST_DIR}/include)
link_libraries(PNG::PNG JPEG::JPEG ZLIB::ZLIB)
