#pragma once

#include "app/settings/system_settings.h"
#include "tui/program/program.h"

namespace fileops {

// Marks the program as busy for a scope, and suspends its idle work unless the user has set the option to keep it.
class JobScope {
public:
    explicit JobScope(app::MultitaskOption keepsIdleWork) : program_(tui::Application()) {
        if (!program_) return;
        wasSuspended_ = program_->idleSuspended;
        if (!app::GetSystemSettings().multitask.Has(keepsIdleWork)) program_->SuspendIdle();
    }

    ~JobScope() {
        if (program_ && !wasSuspended_) program_->ResumeIdle();
    }

private:
    tui::BusyScope busy_;
    tui::ViewRef<tui::TProgram> program_;
    bool wasSuspended_ = false;
};

}  // namespace fileops
