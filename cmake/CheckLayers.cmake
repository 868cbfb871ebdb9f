# The folders of src/ stand in layers; a folder may include only the folders listed for it
# (itself always). Run as a test: cmake -DSRC=<src folder> -P CheckLayers.cmake
#
#   folder    may include
set(TAVO_LAYERS
    "core     :"
    "tools    : core"
    "assoc    : core tools"
    "search   : core tools"
    "spell    : core tools"
    "pdf      : core tools"
    "cliplib  : core tools"
    "text     : core tools search spell pdf cliplib"
    "shell    : core tools assoc search spell pdf cliplib text"
    "gen      : core tools assoc search spell pdf cliplib text shell"
    "cli      : core tools assoc search spell pdf cliplib text shell"
    "app      : core tools assoc search spell pdf cliplib text shell")

cmake_minimum_required(VERSION 3.21)

if(NOT SRC)
    message(FATAL_ERROR "Usage: cmake -DSRC=<src folder> -P CheckLayers.cmake")
endif()

set(known "")
foreach(row IN LISTS TAVO_LAYERS)
    string(REGEX MATCH "^([a-z]+) *:(.*)$" _ "${row}")
    set(folder "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "[a-z]+" allowed "${CMAKE_MATCH_2}")
    set(allowed_${folder} ${folder} ${allowed})
    list(APPEND known ${folder})
endforeach()

set(faults "")
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SRC}" "${SRC}/*")
foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${SRC}/${folder}")
        continue()
    endif()
    if(NOT folder IN_LIST known)
        list(APPEND faults "src/${folder}: a folder with no row in the table of layers")
        continue()
    endif()
    file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
        foreach(line IN LISTS includes)
            string(REGEX MATCH "\"([a-z]+)/" _ "${line}")
            set(target "${CMAKE_MATCH_1}")
            if(NOT target IN_LIST allowed_${folder})
                file(RELATIVE_PATH where "${SRC}" "${file}")
                list(APPEND faults "src/${where}: ${folder} may not include ${target} (${line})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes that break the layers (see the table in CheckLayers.cmake):\n  ${text}")
endif()
message(STATUS "Layers: every include stays within its folder's row")
