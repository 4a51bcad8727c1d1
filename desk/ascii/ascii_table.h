#pragma once

#include <memory>

#include "tui/views/window.h"

namespace desk {

// The 256 character codes as 32 columns by 8 rows; its cursor is the chosen code, its data that one number.
class TAsciiTableGrid : public tui::TView {
public:
    static constexpr int kColumns = 32;
    static constexpr int kRows = 8;

    explicit TAsciiTableGrid(const core::TRect& bounds);
    explicit TAsciiTableGrid(core::TStream& stream);

    int DataSize() const override { return 1; }
    void Draw() override;
    void GetData(tui::DialogData& data) const override;
    void HandleEvent(tui::TEvent& event) override;
    void SetData(tui::DialogData& data) override;

    int Code() const { return cursor.y * kColumns + cursor.x; }
    void SelectCode(int code);

private:
    void MoveTo(int column, int row);
    bool HandleKey(tui::Key key);
};

// The chosen code in decimal and hexadecimal, with a sample of it as a colour attribute.
class TAsciiTableStatus : public tui::TView {
public:
    explicit TAsciiTableStatus(const core::TRect& bounds);
    explicit TAsciiTableStatus(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    void HandleEvent(tui::TEvent& event) override;

    std::int32_t code = 0;
};

// A modal window that ends with `Cmd::Ok` to take the chosen character, `Cmd::Yes` to take it and stay open, or
// `Cmd::Cancel`. A typed character is chosen at once.
class TAsciiTableWindow : public tui::TWindow {
public:
    TAsciiTableWindow();
    explicit TAsciiTableWindow(core::TStream& stream);

    tui::CommandId Execute() override;
    void HandleEvent(tui::TEvent& event) override;

    TAsciiTableGrid* Grid() const { return grid_; }

private:
    // Turns the keys that end the window into its answers.
    void Translate(tui::TEvent& event);

    TAsciiTableGrid* grid_ = nullptr;
};

std::unique_ptr<tui::TView> NewAsciiTable();
// Types the chosen character into the view with the focus, as if it had been typed.
void RunAsciiTable();

void RegisterAsciiTable();

}  // namespace desk
