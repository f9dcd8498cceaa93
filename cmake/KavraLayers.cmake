# The program's layers as targets, and the include trees that keep each to the layers it names.
#
# kavra_layer(<name> STATIC|OBJECT DIR <dir under src> SOURCES <files...> [DEPENDS <layers...>])
#   A layer of the sources in src/<dir>; DEPENDS names the layers right below it.
# kavra_app_layer(<name> <dir> DEPENDS <layers...>)
#   An application layer: every source in src/<dir>, compiled once, with the shared precompiled
#   headers; its objects go whole into whatever links it.
# kavra_link_layers(<target> PRIVATE|PUBLIC <layers...>)
#   Links the layers with all they stand on, each once, and gives the target the include tree
#   of exactly those.
# kavra_include_layers(<target> <layers...>)
#   The include tree alone, for a target that takes the objects some other way.

set(KAVRA_SRC_DIR ${CMAKE_SOURCE_DIR}/src)
# Global so that every folder (tests, benchmarks) makes its trees in the same place.
set(KAVRA_INCLUDE_TREES ${CMAKE_BINARY_DIR}/include_trees)

function(kavra_layer_sources out dir)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${KAVRA_SRC_DIR}/${dir}/*.cpp"
         "${KAVRA_SRC_DIR}/${dir}/*.h")
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Records a target as the layer of src/<dir> that stands on the given layers.
function(kavra_register_layer name dir)
    set_property(GLOBAL APPEND PROPERTY KAVRA_LAYERS ${name})
    set_property(GLOBAL PROPERTY KAVRA_LAYER_DIR_${name} ${dir})
    set_property(GLOBAL PROPERTY KAVRA_LAYER_DEPENDS_${name} ${ARGN})
endfunction()

function(kavra_layer name kind)
    cmake_parse_arguments(ARG "" "DIR" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} ${kind} ${ARG_SOURCES})
    kavra_register_layer(${name} ${ARG_DIR} ${ARG_DEPENDS})
    # The usage requirements (Qt, JSON) of the layers below, never their headers: those come
    # with the tree.
    if(ARG_DEPENDS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    endif()
    kavra_include_layers(${name} ${name})
endfunction()

# The precompiled Qt and JSON headers, built once and used by every application layer. Qt's
# headers dominate the build time on small machines. They are named as system headers so that
# the generated header holds no path of this checkout: a clone in another folder then finds the
# precompiled header, and every file compiled with it, in the compiler cache.
function(kavra_app_pch_target)
    if(TARGET kavra_app_pch)
        return()
    endif()
    file(WRITE ${CMAKE_BINARY_DIR}/kavra_app_pch.cpp "// Only carries the precompiled headers.\n")
    add_library(kavra_app_pch OBJECT ${CMAKE_BINARY_DIR}/kavra_app_pch.cpp)
    target_link_libraries(kavra_app_pch PUBLIC kavra_sio kavra_platform
                          nlohmann_json::nlohmann_json)
    target_precompile_headers(kavra_app_pch PRIVATE <QtCore> <QtGui> <QtNetwork> <QtWidgets>
                              <nlohmann/json.hpp>)
endfunction()

function(kavra_use_app_pch target)
    kavra_app_pch_target()
    target_precompile_headers(${target} REUSE_FROM kavra_app_pch)
endfunction()

function(kavra_app_layer name dir)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    kavra_layer_sources(sources ${dir})
    kavra_layer(${name} OBJECT DIR ${dir} SOURCES ${sources} DEPENDS ${ARG_DEPENDS})
    kavra_use_app_pch(${name})
endfunction()

# The layers given and every one below them, each once, the highest first.
function(kavra_layer_closure out)
    set(seen)
    set(order)
    set(todo ${ARGN})
    # A breadth-first walk from the top, which moves a layer met again to the end: each layer
    # then stands after every layer that uses it. Objects link in any order; static libraries
    # must come after what uses them.
    while(todo)
        list(POP_FRONT todo layer)
        if(layer IN_LIST seen)
            list(REMOVE_ITEM order ${layer})
        endif()
        list(APPEND seen ${layer})
        list(APPEND order ${layer})
        get_property(deps GLOBAL PROPERTY KAVRA_LAYER_DEPENDS_${layer})
        list(APPEND todo ${deps})
    endwhile()
    set(${out} ${order} PARENT_SCOPE)
endfunction()

function(kavra_is_layer out name)
    get_property(layers GLOBAL PROPERTY KAVRA_LAYERS)
    if(name IN_LIST layers)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# A tree in the build folder holding a link to the folder of each layer in the closure, and
# nothing else. A layer folder that holds another layer's folder (platform holds platform/fake)
# is linked entry by entry without it. The trees are made once every layer is known, at the end
# of the configure.
function(kavra_include_layers target)
    if(NOT KAVRA_INCLUDE_TREES MATCHES "^${CMAKE_BINARY_DIR}/")
        message(FATAL_ERROR "include trees are made in the build folder only")
    endif()
    set_property(GLOBAL APPEND PROPERTY KAVRA_TREE_TARGETS ${target})
    set_property(GLOBAL APPEND PROPERTY KAVRA_TREE_LAYERS_${target} ${ARGN})
    target_include_directories(${target} PRIVATE ${KAVRA_INCLUDE_TREES}/${target})
endfunction()

# Whether some layer's folder lies below src/<dir>.
function(kavra_holds_layer out dir)
    set(${out} FALSE PARENT_SCOPE)
    foreach(other ${ARGN})
        string(FIND "${other}" "${dir}/" at)
        if(at EQUAL 0)
            set(${out} TRUE PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

function(kavra_make_include_tree target)
    get_property(layers GLOBAL PROPERTY KAVRA_TREE_LAYERS_${target})
    kavra_layer_closure(closure ${layers})
    set(tree ${KAVRA_INCLUDE_TREES}/${target})
    file(REMOVE_RECURSE ${tree})
    file(MAKE_DIRECTORY ${tree})
    get_property(all_layers GLOBAL PROPERTY KAVRA_LAYERS)
    set(all_dirs)
    foreach(layer ${all_layers})
        get_property(d GLOBAL PROPERTY KAVRA_LAYER_DIR_${layer})
        list(APPEND all_dirs ${d})
    endforeach()
    foreach(layer ${closure})
        get_property(dir GLOBAL PROPERTY KAVRA_LAYER_DIR_${layer})
        kavra_holds_layer(nested ${dir} ${all_dirs})
        if(nested)
            file(GLOB entries RELATIVE ${KAVRA_SRC_DIR}/${dir} ${KAVRA_SRC_DIR}/${dir}/*)
            file(MAKE_DIRECTORY ${tree}/${dir})
            foreach(entry ${entries})
                # A folder that is a layer, or holds one, is left to that layer.
                kavra_holds_layer(holds_layer ${dir}/${entry} ${all_dirs})
                if("${dir}/${entry}" IN_LIST all_dirs)
                    set(holds_layer TRUE)
                endif()
                if(NOT holds_layer)
                    file(CREATE_LINK ${KAVRA_SRC_DIR}/${dir}/${entry} ${tree}/${dir}/${entry}
                         SYMBOLIC)
                endif()
            endforeach()
        else()
            get_filename_component(parent ${tree}/${dir} DIRECTORY)
            file(MAKE_DIRECTORY ${parent})
            file(CREATE_LINK ${KAVRA_SRC_DIR}/${dir} ${tree}/${dir} SYMBOLIC)
        endif()
    endforeach()
endfunction()

function(kavra_make_include_trees)
    get_property(targets GLOBAL PROPERTY KAVRA_TREE_TARGETS)
    list(REMOVE_DUPLICATES targets)
    foreach(target ${targets})
        kavra_make_include_tree(${target})
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kavra_make_include_trees)

# Links the layers' closure: an object layer directly, so that its objects are linked (object
# libraries pass their objects only to what links them directly), a static one as usual.
function(kavra_link_layers target scope)
    set(layers)
    set(others)
    foreach(item ${ARGN})
        kavra_is_layer(is ${item})
        if(is)
            list(APPEND layers ${item})
        else()
            list(APPEND others ${item})
        endif()
    endforeach()
    kavra_layer_closure(closure ${layers})
    foreach(layer ${closure})
        target_link_libraries(${target} ${scope} ${layer})
    endforeach()
    if(others)
        target_link_libraries(${target} ${scope} ${others})
    endif()
    if(closure)
        kavra_include_layers(${target} ${closure})
    endif()
endfunction()

# The layers, their folders, their trees and the folders each may see, for the layering test.
function(kavra_write_layer_map file)
    get_property(layers GLOBAL PROPERTY KAVRA_LAYERS)
    set(text)
    foreach(layer ${layers})
        get_property(dir GLOBAL PROPERTY KAVRA_LAYER_DIR_${layer})
        kavra_layer_closure(closure ${layer})
        set(dirs)
        foreach(l ${closure})
            get_property(d GLOBAL PROPERTY KAVRA_LAYER_DIR_${l})
            list(APPEND dirs ${d})
        endforeach()
        list(JOIN dirs "," dirs)
        string(APPEND text "${layer}|${dir}|${KAVRA_INCLUDE_TREES}/${layer}|${dirs}\n")
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()
