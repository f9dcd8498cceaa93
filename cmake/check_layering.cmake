# The layering test (ctest: build_layering). Run with -DMAP=<layer map> -DCXX=<compiler>
# -DCOMMANDS=<compile_commands.json> -DSRC=<src folder>.
#
# It proves three things: that each layer's include tree holds the folders of the layers it
# names and of theirs, and none other; that an include running up a layer really fails to
# compile; and that nothing gets round the trees, by a relative path out of its folder or by an
# include path to the whole source folder.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${MAP} rows)
set(failures)
set(all_dirs)
foreach(row ${rows})
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 1 dir)
    list(APPEND all_dirs ${dir})
endforeach()

# 1. Each tree against its layer's closure. A folder is seen through a header in it.
foreach(row ${rows})
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 layer)
    list(GET fields 2 tree)
    list(GET fields 3 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
    foreach(dir ${all_dirs})
        file(GLOB headers ${SRC}/${dir}/*.h)
        if(NOT headers)
            continue()
        endif()
        list(GET headers 0 header)
        file(RELATIVE_PATH rel ${SRC} ${header})
        if(dir IN_LIST allowed)
            if(NOT EXISTS ${tree}/${rel})
                list(APPEND failures "${layer} does not see ${rel}, which it may use")
            endif()
        elseif(EXISTS ${tree}/${rel})
            list(APPEND failures "${layer} sees ${rel}, which lies above it or beside it")
        endif()
    endforeach()
endforeach()

# 2. An include up a layer, compiled as the live channel's folder would compile it.
foreach(row ${rows})
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 layer)
    if(layer STREQUAL "kavra_net")
        list(GET fields 2 net_tree)
    endif()
endforeach()
set(probe ${CMAKE_CURRENT_BINARY_DIR}/layering_probe.cpp)
file(WRITE ${probe} "#include \"app/shell/audio.h\"\n")
execute_process(COMMAND ${CXX} -fsyntax-only -I${net_tree} ${probe}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0 OR NOT err MATCHES "app/shell/audio.h")
    list(APPEND failures "an include of the shell from the net layer compiled (${rc}): ${err}")
endif()

# 3. No way round the trees.
file(GLOB_RECURSE sources ${SRC}/*.cpp ${SRC}/*.h)
foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^#include \"\\.\\.?/")
    if(lines)
        file(RELATIVE_PATH rel ${SRC} ${source})
        list(APPEND failures "${rel} includes by a relative path: ${lines}")
    endif()
endforeach()
# The program that hosts the library is the top and may see it all; every layer's file must
# compile with its tree alone.
file(READ ${COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    if(NOT file MATCHES "^${SRC}/" OR file MATCHES "^${SRC}/host/")
        continue()
    endif()
    string(JSON command GET "${commands}" ${i} command)
    if(command MATCHES "-I${SRC}( |$)" OR command MATCHES "-isystem ${SRC}( |$)")
        file(RELATIVE_PATH rel ${SRC} ${file})
        list(APPEND failures "${rel} compiles with the whole source folder on its include path")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "layering broken:\n  ${text}")
endif()
list(LENGTH rows n)
message(STATUS "${n} layers, each sees only the layers below it")
