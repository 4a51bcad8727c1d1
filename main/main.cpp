// `qv`, the program itself. People start it through the loader, `korvalith`.

#include "core/system/run_error.h"
#include "main/program.h"

int main(int count, char** arguments) {
    core::InitRunErrorHandler();
    return korvalith::RunProgram({arguments + 1, arguments + count});
}
