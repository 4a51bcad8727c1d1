#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "resources/tui/commands.h"
#include "tui/dialogs/dialog.h"
#include "tui/resources/record.h"

// The entries of the dialog file. resources/README.md shows their use.

namespace tui {

// A new object from an entry; null when the file has none. A missing or damaged file is fatal.
std::unique_ptr<core::TObject> LoadResource(DialogId id);
// The entry of the dialog file beside the program, when the user's own file came first; null otherwise.
std::unique_ptr<core::TObject> LoadShippedResource(DialogId id);

// Null also when the object is of another type.
template <std::derived_from<core::TObject> T>
std::unique_ptr<T> LoadResource(DialogId id) {
    std::unique_ptr<core::TObject> object = LoadResource(id);
    return std::unique_ptr<T>(dynamic_cast<T*>(object.get()) ? static_cast<T*>(object.release()) : nullptr);
}

// Closes the dialog file, so that the next entry comes from that of the language that is active then.
void CloseResourceFile();

// Whether `place` holds the dialog whole. A dialog that it cannot hold is not run, since its hidden controls could not
// be reached: the user is told how large a screen it needs instead.
bool FitsOrSaysWhyNot(const TView& dialog, const TGroup& place);

namespace detail {

inline void Add(DialogData& data, const std::string& text) { data.AddText(text); }
inline void Take(DialogData& data, std::string& text) { text = data.TakeText(); }
inline void Add(DialogData& data, const ListData& list) { data.AddList(list); }
inline void Take(DialogData& data, ListData& list) { list = data.TakeList(); }

template <class Bit>
void Add(DialogData& data, host::Flags<Bit> flags) {
    data.AddNumber(flags.Bits());
}

template <class Bit>
void Take(DialogData& data, host::Flags<Bit>& flags) {
    flags = static_cast<Bit>(data.TakeNumber());
}

template <class Number>
requires std::is_scalar_v<Number>
void Add(DialogData& data, Number number) { data.AddNumber(static_cast<std::int64_t>(number)); }

template <class Number>
requires std::is_scalar_v<Number>
void Take(DialogData& data, Number& number) { number = static_cast<Number>(data.TakeNumber()); }

// Null when the entry is no dialog, or one that is not fit to be shown.
std::unique_ptr<TDialog> LoadValidDialog(DialogId id);
std::unique_ptr<TDialog> LoadValidShippedDialog(DialogId id);
CommandId ExecOnDesktop(TDialog& dialog);
// The dialog file then belongs to another version of the program. While the user may have work open, the dialog is
// only refused, with a message; before that, and where the code needs one of its controls, this is fatal.
void RefuseMismatch(DialogId id);
[[noreturn]] void ReportMismatch(DialogId id);

}  // namespace detail

// Shows a record in a dialog's controls, and reads it back. Values of controls that the code has added are passed over.
template <class Record>
void SetRecord(TView& dialog, const Record& record) {
    DialogData data;
    Record::VisitFields(record, [&](const auto&... fields) { (detail::Add(data, fields), ...); });
    dialog.SetData(data);
}

template <class Record>
void GetRecord(const TView& dialog, Record& record) {
    DialogData data;
    dialog.GetData(data);
    Record::VisitFields(record, [&](auto&... fields) { (detail::Take(data, fields), ...); });
}

// A named control of a dialog that came from the dialog file; null when that is another dialog.
template <class View>
View* FindControl(const TGroup& dialog, Control<View> control) {
    return dynamic_cast<View*>(dialog.At(dialog.Count() - control.position));
}

// A dialog that can be adjusted and extended before it runs. It is empty, and answers Cancel, when it was not loaded or
// does not fit its record.
template <class Record>
class LoadedDialog {
public:
    // A dialog file of the user's from another version may hold the dialog in another shape; the one beside the
    // program then serves in its place.
    explicit LoadedDialog(DialogFor<Record> id) : id_(id.Id()), dialog_(detail::LoadValidDialog(id_)) {
        if (!dialog_ || FitsRecord()) return;
        dialog_ = detail::LoadValidShippedDialog(id_);
        if (dialog_ && FitsRecord()) return;
        dialog_.reset();
        detail::RefuseMismatch(id_);
    }

    explicit operator bool() const { return dialog_ != nullptr; }
    TDialog& operator*() const { return *dialog_; }
    TDialog* operator->() const { return dialog_.get(); }

    // Hands the dialog over, as for `InsertWindow`.
    std::unique_ptr<TDialog> Release() { return std::move(dialog_); }

    template <class View>
    View& Find(Control<View> control) const {
        View* view = FindControl(*dialog_, control);
        if (!view) detail::ReportMismatch(id_);
        return *view;
    }

    // Runs it modally on the desktop, with whatever its controls hold.
    CommandId Exec() { return dialog_ ? detail::ExecOnDesktop(*dialog_) : Cmd::Cancel; }

    // Runs it with the record, which takes the user's values unless the answer is Cancel.
    CommandId Exec(Record& record) {
        if (!dialog_) return Cmd::Cancel;
        SetRecord(*dialog_, record);
        const CommandId answer = Exec();
        if (answer != Cmd::Cancel) GetRecord(*dialog_, record);
        return answer;
    }

private:
    bool FitsRecord() const {
        DialogData data;
        dialog_->GetData(data);
        Record record;
        Record::VisitFields(record, [&](auto&... fields) { (detail::Take(data, fields), ...); });
        return data.Matched();
    }

    DialogId id_;
    std::unique_ptr<TDialog> dialog_;
};

template <class Record>
LoadedDialog<Record> LoadDialog(DialogFor<Record> id) {
    return LoadedDialog<Record>(id);
}

// Runs a dialog and gives the command that ended it. Unless that is Cancel, the record takes the user's values.
template <class Record>
CommandId ExecResource(DialogFor<Record> id, Record& record) {
    return LoadDialog(id).Exec(record);
}

// For a dialog that only asks a question.
template <class Record>
requires std::is_empty_v<Record> CommandId ExecResource(DialogFor<Record> id) { return LoadDialog(id).Exec(); }

}  // namespace tui
