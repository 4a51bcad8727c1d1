#pragma once

namespace app {

// A window that can hold work which is in no file yet derives from this too.
class UnsavedWork {
public:
    virtual bool HasUnsavedChanges() const = 0;

protected:
    ~UnsavedWork() = default;
};

// What follows an hour without input: the command in QVIDLE runs or, if there is none, the program ends. Neither
// happens while a dialog is open or a window has unsaved changes, since nobody is there to be asked.
void RunIdleProgram();

}  // namespace app
