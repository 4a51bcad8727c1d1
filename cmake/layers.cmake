# korvalith_layer(<folder> [ON <layers>...])
#
# Makes one library of every source below a folder; `tools/resc` becomes the target `tools_resc`. A file named main.cpp
# is a program's entry and stays out of the library.
function(korvalith_layer folder)
    cmake_parse_arguments(LAYER "" "" "ON" ${ARGN})
    string(REPLACE "/" "_" target ${folder})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

    if(sources)
        add_library(${target} STATIC ${sources})
        target_link_libraries(${target} PUBLIC ${LAYER_ON})
        add_dependencies(program ${target})
    else()
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${LAYER_ON})
    endif()
endfunction()
