# The two programs, laid out in the build tree as they are when installed: bin/korvalith and lib/korvalith/.

function(korvalith_program name entry library directory)
    add_executable(${name} ${entry})
    target_link_libraries(${name} PRIVATE ${library})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${directory})
    # Both start anew for every command, and loading the shared C++ run time would be most of that time.
    target_link_options(${name} PRIVATE $<$<CONFIG:Release>:-static-libstdc++ -static-libgcc>)
    add_dependencies(program ${name})
endfunction()

korvalith_program(korvalith loader/main.cpp loader bin)
korvalith_program(qv main/main.cpp main lib/korvalith)

# The loader finds lib/korvalith beside its own bin/, so an installed copy may be moved as a whole.

# A build that nobody installs lets tests record commands instead of running them (KORVALITH_RECORD_COMMANDS).
if(KORVALITH_SANITIZE)
    target_compile_definitions(loader PRIVATE KORVALITH_COMMAND_RECORDER)
endif()

install(TARGETS korvalith DESTINATION bin)
install(TARGETS qv DESTINATION lib/korvalith)

# The adapter that the supplied ARCHIVER.INI names, which calls the archivers of this system.
set(archive_adapter ${PROJECT_BINARY_DIR}/lib/korvalith/qvarc)
add_custom_command(OUTPUT ${archive_adapter} DEPENDS archives/adapter/qvarc VERBATIM
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/archives/adapter/qvarc ${archive_adapter})
add_custom_target(archive_adapter DEPENDS ${archive_adapter})
add_dependencies(program archive_adapter)
install(PROGRAMS archives/adapter/qvarc DESTINATION lib/korvalith)
