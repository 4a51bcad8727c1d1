#pragma once

#include <memory>

#include "app/open/file_tools.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/window.h"

namespace desk {

class TDbfView;

// A scroll bar of the database window, over its records or its fields.
class TDbfScrollBar : public tui::TScrollBar {
public:
    enum class Kind : std::uint8_t { Fields, Records };

    TDbfScrollBar(const core::TRect& bounds, Kind kind) : TScrollBar(bounds), kind_(kind) {}

    void SetView(TDbfView* view) { view_ = view; }

    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

private:
    Kind kind_;
    TDbfView* view_ = nullptr;
};

// The line on the bottom frame: the record, the type and size of the field, and the code page.
class TDbfInfoLine : public tui::TView {
public:
    TDbfInfoLine(const core::TRect& bounds, const TDbfView& view) : TView(bounds), view_(view) {}

    void Draw() override;

private:
    const TDbfView& view_;
};

// A window on one DBF table.
class TDbfWindow : public tui::TWindow {
public:
    TDbfWindow(const core::TRect& bounds, const app::ViewedFile& file, std::unique_ptr<TDbfView> view);
    // The table is opened again; a window whose table has gone is left out, silently.
    explicit TDbfWindow(core::TStream& stream);
    ~TDbfWindow() override;
    void Store(core::TStream& stream) const override;
    bool Valid(tui::CommandId command) override;

    const TDbfView& View() const { return *view_; }

    void Close() override;
    void ChangeBounds(const core::TRect& bounds) override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;
    void SetState(tui::State bit, bool enable) override;

private:
    void BuildViews(std::unique_ptr<TDbfView> view);

    app::ViewedFile file_;
    TDbfView* view_ = nullptr;
    TDbfScrollBar* fieldBar_ = nullptr;
    TDbfInfoLine* infoLine_ = nullptr;
};

// The window on a table, or null when it cannot be shown: a damaged table is reported, an empty one shows its fields.
std::unique_ptr<tui::TView> NewDbfWindow(const app::ViewRequest<app::DbfViewState>& request);

void RegisterDbf();

}  // namespace desk
