#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fileops/copy/copy_job.h"

namespace test {

// Answers a copy job's questions as told, and keeps what it was told.
class ScriptedCopyUser final : public fileops::CopyObserver {
public:
    // Stops the job at this poll, counted from 0.
    std::optional<std::size_t> cancelAtPoll;
    fileops::OverwriteAnswer overwrite{fileops::OverwriteAnswer::Choice::Skip};
    // Given, in turn, before `overwrite`.
    std::vector<fileops::OverwriteAnswer> firstOverwrites;
    std::optional<std::string> newName;
    fileops::UnreadableAnswer unreadable = fileops::UnreadableAnswer::Skip;
    bool goOnWithoutRoom = false;
    RoomAnswer noRoomForFile = RoomAnswer::Skip;

    std::size_t polls = 0;
    std::size_t overwriteQuestions = 0;
    std::size_t ownTargetQuestions = 0;  // about a file that the same job wrote
    std::size_t roomQuestions = 0;
    std::vector<std::string> unreadableSources;
    std::vector<fileops::CopyFailure> failures;
    std::vector<std::string> done;           // the long names
    std::vector<std::int64_t> fileProgress;  // how much of the file each report counts as done

    bool PollCopyCancel() override { return cancelAtPoll && polls++ == *cancelAtPoll; }
    void ShowCopyProgress(const fileops::CopyProgress& progress) override { fileProgress.push_back(progress.fileDone); }
    void ShowCopyStatus(fileops::CopyStatus) override {}
    fileops::OverwriteAnswer AskOverwrite(const fileops::ExistingTarget& existing) override {
        if (existing.writtenByJob) ++ownTargetQuestions;
        if (overwriteQuestions++ < firstOverwrites.size()) return firstOverwrites[overwriteQuestions - 1];
        return overwrite;
    }
    std::optional<std::string> AskNewName(std::string_view) override { return newName; }
    fileops::UnreadableAnswer AskUnreadable(std::string_view source, host::DosError) override {
        unreadableSources.emplace_back(source);
        return unreadable;
    }
    bool AskNoRoomForJob(char) override {
        ++roomQuestions;
        return goOnWithoutRoom;
    }
    RoomAnswer AskNoRoomForFile(char, std::string_view) override {
        ++roomQuestions;
        return noRoomForFile;
    }
    void Report(const fileops::CopyFailure& failure) override { failures.push_back(failure); }
    void EntryDone(const panels::FileRecPtr& rec) override { done.push_back(rec->longName); }

    bool Failed(fileops::CopyFailure::Kind kind) const {
        for (const auto& failure : failures) {
            if (failure.kind == kind) return true;
        }
        return false;
    }
};

}  // namespace test
