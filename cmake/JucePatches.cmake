# JUCE's VST3 plug-in client with the fixes in cmake/juce-patches/<JUCE major version>: the module
# juce_audio_plugin_client and every other JUCE file a patch changes are copied into the build
# tree, the patches are applied to the copy, and the VST3 wrapper is compiled from the copy,
# which comes first on its include path. The JUCE installation itself is never changed.
#
# Each patch mends one fault, named by its file and explained at its top. One that this JUCE
# already carries (it applies in reverse) is left out; one that neither applies nor is there
# stops the configuration, so that the plug-in is never built on a JUCE without a fix it needs.

find_program(VELMORA_PATCH_PROGRAM patch REQUIRED)

# The module-relative paths of the files PATCH_FILE changes.
function(_velmora_files_of_patch out patch_file)
    file(STRINGS "${patch_file}" lines REGEX "^\\+\\+\\+ b/")
    list(TRANSFORM lines REPLACE "^\\+\\+\\+ b/([^\t]*).*" "\\1")
    set(${out} ${lines} PARENT_SCOPE)
endfunction()

# Copies FILE (module-relative) from MODULES into COPY unless it is there already, with LF line
# ends: Debian's JUCE has CRLF ones, the patches LF, and patch(1) will not mix them.
function(_velmora_copy_for_patching modules copy file)
    if(NOT EXISTS "${copy}/${file}")
        if(NOT EXISTS "${modules}/${file}")
            message(FATAL_ERROR "a patch in cmake/juce-patches changes ${file}, which JUCE ${JUCE_VERSION} does not have")
        endif()
        get_filename_component(directory "${copy}/${file}" DIRECTORY)
        file(COPY "${modules}/${file}" DESTINATION "${directory}")
    endif()
    file(READ "${copy}/${file}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${copy}/${file}" "${text}")
endfunction()

# Runs patch(1) on the copy in DIRECTORY; RESULT holds its exit status, RESULT_OUTPUT what it said.
function(_velmora_run_patch result directory patch_file)
    execute_process(
        COMMAND ${VELMORA_PATCH_PROGRAM} --batch --strip=1 --no-backup-if-mismatch --reject-file=-
                --directory=${directory} --input=${patch_file} ${ARGN}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    set(${result} ${status} PARENT_SCOPE)
    set(${result}_OUTPUT "${output}" PARENT_SCOPE)
endfunction()

# Applies PATCH_FILE to the copy in COPY, or leaves it out when this JUCE carries it already;
# stops the configuration when it does neither.
function(_velmora_apply_patch modules copy patch_file)
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${patch_file}")
    _velmora_files_of_patch(files "${patch_file}")
    foreach(file IN LISTS files)
        _velmora_copy_for_patching("${modules}" "${copy}" "${file}")
    endforeach()

    _velmora_run_patch(applies "${copy}" "${patch_file}" --forward --dry-run)
    if(applies EQUAL 0)
        _velmora_run_patch(applied "${copy}" "${patch_file}" --forward)
        if(NOT applied EQUAL 0)
            message(FATAL_ERROR "${name} fails on JUCE ${JUCE_VERSION}:\n${applied_OUTPUT}")
        endif()
        message(STATUS "JUCE ${JUCE_VERSION}: ${name} applied")
        return()
    endif()
    _velmora_run_patch(present "${copy}" "${patch_file}" --reverse --dry-run)
    if(NOT present EQUAL 0)
        message(FATAL_ERROR "${name} does not apply to JUCE ${JUCE_VERSION}: port the fix\n${applies_OUTPUT}")
    endif()
    message(STATUS "JUCE ${JUCE_VERSION}: ${name} is part of it already")
endfunction()

# The copy's folder, named after JUCE's version and the patches: a compiler cache that remembers
# which file an include found (ccache's direct mode) cannot then miss a header a new patch adds.
function(_velmora_copy_folder out patches)
    set(identity "${JUCE_VERSION}")
    foreach(patch_file IN LISTS patches)
        file(SHA256 "${patch_file}" patch_hash)
        string(APPEND identity " ${patch_hash}")
    endforeach()
    string(SHA256 identity "${identity}")
    string(SUBSTRING "${identity}" 0 12 identity)
    set(${out} "${CMAKE_BINARY_DIR}/juce-patched/${identity}" PARENT_SCOPE)
endfunction()

# velmora_patch_juce_vst3_client(PLUGIN_TARGET): PLUGIN_TARGET's VST3 wrapper target
# (PLUGIN_TARGET_VST3) compiles the patched copy of JUCE's VST3 client.
function(velmora_patch_juce_vst3_client plugin_target)
    string(REGEX MATCH "^[0-9]+" juce_major "${JUCE_VERSION}")
    set(patch_dir "${PROJECT_SOURCE_DIR}/cmake/juce-patches/${juce_major}")
    if(NOT IS_DIRECTORY "${patch_dir}")
        message(FATAL_ERROR "cmake/juce-patches has no fixes for JUCE ${JUCE_VERSION}: port those of another version")
    endif()
    file(GLOB patches "${patch_dir}/*.patch")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_dir}" ${patches})

    get_target_property(modules juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    _velmora_copy_folder(copy "${patches}")
    file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/juce-patched")
    file(COPY "${modules}/juce_audio_plugin_client" DESTINATION "${copy}")
    foreach(patch_file IN LISTS patches)
        _velmora_apply_patch("${modules}" "${copy}" "${patch_file}")
    endforeach()

    # The wrapper's own source files come from the copy, and through the include path so does
    # every patched file they include.
    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    set(copied_sources)
    foreach(source IN LISTS sources)
        string(REPLACE "${modules}/" "${copy}/" source "${source}")
        list(APPEND copied_sources "${source}")
    endforeach()
    set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${copied_sources}")
    target_include_directories(${plugin_target}_VST3 BEFORE PRIVATE "${copy}")
endfunction()
