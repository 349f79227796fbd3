# cmake -DSRC=<src folder> -P check_layers.cmake
# Fails when a folder of src/ includes a folder above it. The layers, lowest first; folders that
# share a layer are peers, and peers do not include each other either.
set(KOBU_LAYERS
    "resources"
    "platform"
    "core"
    "engine"
    "ui"
    "options about"
    "app")

get_filename_component(SRC "${SRC}" ABSOLUTE)
set(rank 0)
foreach(layer IN LISTS KOBU_LAYERS)
    string(REPLACE " " ";" members "${layer}")
    foreach(folder IN LISTS members)
        set(rank_of_${folder} ${rank})
    endforeach()
    math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB folders RELATIVE "${SRC}" "${SRC}/*")
set(faults "")
foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${SRC}/${folder}")
        continue()
    endif()
    if(NOT DEFINED rank_of_${folder})
        string(APPEND faults "  src/${folder}/ has no layer\n")
        continue()
    endif()
    file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp" "${SRC}/${folder}/*.rc")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/.*" "\\1" target "${line}")
            if(target STREQUAL folder)
                continue()
            endif()
            file(RELATIVE_PATH shown "${SRC}/.." "${file}")
            if(NOT DEFINED rank_of_${target})
                string(APPEND faults "  ${shown}: ${target}/ has no layer\n")
            elseif(NOT rank_of_${target} LESS rank_of_${folder})
                string(APPEND faults "  ${shown}: ${folder}/ includes ${target}/, which is not below it\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes against the layers:\n${faults}")
endif()
set(shown_layers "")
foreach(layer IN LISTS KOBU_LAYERS)
    list(APPEND shown_layers "${layer}")
endforeach()
list(JOIN shown_layers " < " shown_layers)
message(STATUS "layers hold: ${shown_layers}")
