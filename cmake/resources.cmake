# The resource compiler, and the target `resources`, which runs it over resources/ (see the README there).

set(KORVALITH_RESOURCE_DIR ${PROJECT_BINARY_DIR}/lib/korvalith)
set(KORVALITH_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
include_directories(${KORVALITH_GENERATED_DIR})

# Every layer from tui/ up waits for the compiler, so it takes just two tables from host/ and links no layer.
korvalith_layer(tools/resc)
target_sources(tools_resc PRIVATE host/keys.cpp host/text/cp866.cpp)
add_executable(resc tools/resc/main.cpp)
target_link_libraries(resc PRIVATE tools_resc)
set_target_properties(resc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)

function(korvalith_resources)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} resources/*)
    set(language ${KORVALITH_RESOURCE_DIR}/English)
    set(products ${language}.LNG ${language}.DLG ${language}.HLP)
    set(sources)
    set(defaults)
    foreach(file IN LISTS files)
        if(file MATCHES "/defaults/(.+)$")
            set(copy ${KORVALITH_RESOURCE_DIR}/defaults/${CMAKE_MATCH_1})
            add_custom_command(OUTPUT ${copy} DEPENDS ${file} VERBATIM
                               COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${file} ${copy})
            list(APPEND defaults ${copy})
            get_filename_component(folder lib/korvalith/defaults/${CMAKE_MATCH_1} DIRECTORY)
            install(FILES ${file} DESTINATION ${folder})
        elseif(file MATCHES "^(.+)\\.res$")
            list(APPEND sources ${file})
            list(APPEND products ${KORVALITH_GENERATED_DIR}/${CMAKE_MATCH_1}.h)
        endif()
    endforeach()

    # The list changes when a source is removed, which no other time stamp would tell.
    set(list ${KORVALITH_GENERATED_DIR}/sources.txt)
    file(CONFIGURE OUTPUT ${list} CONTENT "${sources}")

    set(stamp ${KORVALITH_GENERATED_DIR}/resources.stamp)
    add_custom_command(
        OUTPUT ${stamp}
        BYPRODUCTS ${products}
        DEPENDS resc ${list} ${sources}
        COMMAND resc ${PROJECT_SOURCE_DIR}/resources ${KORVALITH_GENERATED_DIR} ${language}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        COMMENT "Compiling resources"
        VERBATIM)
    add_custom_target(resources DEPENDS ${stamp} ${defaults})
    install(FILES ${language}.LNG ${language}.DLG ${language}.HLP DESTINATION lib/korvalith)
    add_dependencies(program resources)
endfunction()

korvalith_resources()
