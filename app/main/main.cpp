// `qv`, the program itself. People start it through the loader, `korvalith`.

#include "app/main/program.h"
#include "core/system/run_error.h"

int main(int count, char** arguments) {
    core::InitRunErrorHandler();
    return app_main::RunProgram({arguments + 1, arguments + count});
}
