# Every build of a whole tree, by the scripts or by hand (cmake --build --preset NAME), ends by
# dating .built-from-sources in it, after every other target: the release scripts take a tree as
# current when no source is newer than that (scripts/lib/builds.sh). A build that fails, or
# that makes only some targets, leaves the date as it was.

# The targets a build of the whole tree makes: those of `directory` and the directories below it
# that are part of ALL.
function(velmora_targets_in_all directory result)
    set(found)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
        if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT excluded)
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        get_property(excluded DIRECTORY ${subdirectory} PROPERTY EXCLUDE_FROM_ALL)
        if(NOT excluded)
            velmora_targets_in_all(${subdirectory} below)
            list(APPEND found ${below})
        endif()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

function(velmora_mark_whole_builds)
    velmora_targets_in_all(${PROJECT_SOURCE_DIR} whole_build)
    add_custom_target(velmora_built ALL
        COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/.built-from-sources
        COMMENT "The whole tree is built from the sources as they are now"
        VERBATIM)
    add_dependencies(velmora_built ${whole_build})
endfunction()
