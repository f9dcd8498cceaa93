# kavra_add_test(<name> SOURCES <files...> [LIBS <layers and targets...>] [LABELS <labels...>] [TIMEOUT <s>]
#                [SCALES <factors...>] [SHARDS <n>])
# One Qt Test executable per unit, registered with CTest and run offscreen.
function(kavra_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS;SCALES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    # A test links the smallest layers that hold its unit, with what they stand on, and sees only
    # their headers (and the test support), so that a test cannot lean on a layer its unit does
    # not use.
    if("app" IN_LIST ARG_LIBS)
        message(FATAL_ERROR "${name}: name the layers the test needs in LIBS, not the whole app")
    endif()
    kavra_link_layers(${name} PRIVATE Qt6::Test kavra_platform_fakes ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set(env "QT_QPA_PLATFORM=offscreen;KAVRA_ASSETS_DIR=${KAVRA_ASSETS_DIR};KAVRA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    # SCALES runs the program once per display scale (a process's scale is fixed at its start).
    if(ARG_SCALES)
        foreach(scale IN LISTS ARG_SCALES)
            string(REPLACE "." "_" suffix "${scale}")
            add_test(NAME ${name}_x${suffix} COMMAND ${name})
            set_tests_properties(${name}_x${suffix} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                COST ${ARG_TIMEOUT} LABELS "${ARG_LABELS}"
                ENVIRONMENT "${env};QT_SCALE_FACTOR=${scale}")
        endforeach()
        return()
    endif()
    # SHARDS splits a long table of cases over n programs run side by side, each taking the
    # rows whose index leaves its number (KAVRA_TEST_SHARD=i/n, see support/shard.h): the
    # cases mostly wait on clocks, so the suite's longest path shortens.
    if(ARG_SHARDS)
        foreach(i RANGE 1 ${ARG_SHARDS})
            add_test(NAME ${name}_${i}of${ARG_SHARDS} COMMAND ${name})
            set_tests_properties(${name}_${i}of${ARG_SHARDS} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                COST ${ARG_TIMEOUT} LABELS "${ARG_LABELS}"
                ENVIRONMENT "${env};KAVRA_TEST_SHARD=${i}/${ARG_SHARDS}")
        endforeach()
        return()
    endif()
    add_test(NAME ${name} COMMAND ${name})
    # A clean build has no record of how long each test ran: the allowance stands in for it, so
    # that parallel runs start the long tests first and the short ones fill in beside them.
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        COST ${ARG_TIMEOUT}
        LABELS "${ARG_LABELS}"
        ENVIRONMENT "${env}")
endfunction()
