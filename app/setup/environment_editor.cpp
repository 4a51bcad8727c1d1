/*
 * Edits environment variables through a list of names and one input line that holds the value of
 * the focused variable. EditEnvironment fills the list with a copy of the environment, and
 * TEnvVarListBox turns broadcasts and the Ins and Del keys into changes of that copy.
 * TDetailListOf moves values between the items and the line as the focus moves. After OK,
 * WriteChanges compares the copy with the state from before the dialog and sets or unsets what
 * differs.
 */
#include "app/setup/environment_editor.h"

#include <algorithm>
#include <limits>
#include <map>

#include "app/dialog_list.h"
#include "app/setup/detail_list.h"
#include "core/text/strings.h"
#include "host/environment.h"
#include "resources/app/environment.h"
#include "tui/input/input_line.h"
#include "tui/program/input_box.h"
#include "tui/program/message_box.h"
#include "tui/resources/dialogs.h"
#include "tui/resources/strings.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

using TEnvVarItem = host::EnvironmentVariable;

constexpr HistoryId kVariableHistory = 141;
// Limits the input boxes but not the value line, so a new variable's name, sign and value share
// 255 characters, and a longer value can still be typed in the line.
constexpr int kMaxTypedLength = 255;

// Splits at the first sign: "A=b=c" gives the name "A" and the value "b=c", and "A" alone gives an
// empty value. Spaces in the value are kept.
TEnvVarItem ParseVariable(std::string_view text) {
    const std::size_t sign = std::min(text.find('='), text.size());
    return {DelSpacesCopy(text.substr(0, sign)), std::string(text.substr(std::min(sign + 1, text.size())))};
}

class TEnvVarListBox : public TDetailListOf<TEnvVarItem> {
public:
    TEnvVarListBox(const TRect& bounds, TScrollBar* bar, TInputLine& valueLine)
        : TDetailListOf(bounds, 1, bar, &TEnvVarItem::name), valueLine_(valueLine) {
        // However long a value is, the line must give it back whole.
        valueLine_.maxLen = std::numeric_limits<int>::max();
    }

    void HandleEvent(TEvent& event) override {
        TDetailListOf::HandleEvent(event);
        if (event.IsBroadcast(Cmd::AddVariable) || event.IsKey(Key::Ins)) {
            Add();
        } else if (event.IsBroadcast(Cmd::RenameVariable) && FocusedItem()) {
            Rename(*FocusedItem());
        } else if ((event.IsBroadcast(Cmd::DeleteVariable) || event.IsKey(Key::Del)) && FocusedItem()) {
            // Rearrange drops its pointer to the shown item before the removal; otherwise the next
            // KeepDetails would write the line's text through a stale pointer.
            if (Confirm(Text::DeleteVariableQuestion, FocusedItem()->name)) Rearrange([this] { RemoveFocused(); });
        } else {
            return;
        }
        ClearEvent(event);
    }

private:
    void ShowItem(const TEnvVarItem* item) override { valueLine_.SetText(item ? item->value : ""); }
    void KeepItem(TEnvVarItem& item) override { item.value = valueLine_.GetText(); }

    // Names from Add are already cut at the sign, so the test for '=' matters for Rename. Names
    // that differ in case count as different.
    bool AcceptNewName(const std::string& name) const {
        if (name.empty() || name.find('=') != std::string::npos) {
            ShowError(Text::BadVariableName);
            return false;
        }
        const bool taken = std::any_of(Items().begin(), Items().end(), [&](auto& item) { return item.name == name; });
        if (taken) ShowError(Text::VariableExists, name);
        return !taken;
    }

    void Add() {
        std::string text;
        do {
            const CommandId answer = InputBox(GetString(Text::AddVariableTitle), GetString(Text::AddVariableLabel),
                                              text, kMaxTypedLength, kVariableHistory);
            if (answer != Cmd::Ok) return;
        } while (!AcceptNewName(ParseVariable(text).name));
        Rearrange([&] { InsertItem(focused, ParseVariable(text)); });
    }

    void Rename(TEnvVarItem& item) {
        std::string name = item.name;
        do {
            const CommandId answer = InputBox(Format(Text::RenameVariableTitle, item.name),
                                              GetString(Text::NewNameLabel), name, kMaxTypedLength, kVariableHistory);
            // An unchanged name ends the loop here, since AcceptNewName would find the item itself
            // and report the name as taken.
            if (answer != Cmd::Ok || name == item.name) return;
        } while (!AcceptNewName(name));
        item.name = name;
        DrawView();
    }

    TInputLine& valueLine_;
};

// With A=1 and B=2 before, and A=1 and C=2 after, A is skipped, C is set, and B, left in the map,
// is unset. A rename is thus a set and an unset.
void WriteChanges(const std::vector<TEnvVarItem>& before, const std::vector<TEnvVarItem>& after) {
    std::map<std::string, std::string> remaining;
    for (const TEnvVarItem& item : before) remaining.emplace(item.name, item.value);
    for (const TEnvVarItem& item : after) {
        const auto old = remaining.extract(item.name);
        if (!old || old.mapped() != item.value) host::SetEnv(item.name, item.value);
    }
    for (const auto& [name, value] : remaining) host::UnsetEnv(name);
}

}  // namespace

void EditEnvironment() {
    auto dialog = LoadDialog(Dlg::Environment);
    if (!dialog) return;
    auto* list =
        InsertLabelledList<TEnvVarListBox>(*dialog, Dlg::EnvironmentData::kVariables, GetString(Text::VariablesLabel),
                                           dialog.Find(Dlg::EnvironmentData::kValue));
    const std::vector<TEnvVarItem> before = host::ListEnvironment();
    list->Rearrange([&] { list->NewList(before); });
    if (dialog.Exec() != Cmd::Ok) return;
    // The value typed last is still only in the input line, because no change of focus has stored
    // it.
    list->KeepDetails();
    WriteChanges(before, list->Items());
}

}  // namespace app
