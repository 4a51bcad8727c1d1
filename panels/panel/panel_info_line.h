#pragma once

#include <cstdint>
#include <string>

#include "panels/window/collapsible_view.h"

namespace panels {

class TFilePanel;

// The rows below a panel's files: the current file, the selection, the totals and the free space. The current file
// and the selection can be dragged from here.
class TPanelInfoLine : public TCollapsibleView {
public:
    static constexpr std::uint16_t kObjType = 3351;

    TPanelInfoLine(const core::TRect& bounds, TFilePanel* filePanel);
    explicit TPanelInfoLine(core::TStream& stream);
    void Store(core::TStream& stream) const override;

    void Draw() override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::TEvent& event) override;

    TFilePanel* panel = nullptr;

private:
    enum class Row : std::uint8_t { Divider, Details, Directory, Selection, Totals, FreeSpace };

    // The rows that the panel's options give, from the top.
    std::basic_string<Row> Layout() const;
    void DrawRow(int y, Row row);
    void DrawDivider(int y);
    void DragFrom(Row row, const tui::TEvent& event);
    void SelectByDragging(tui::TEvent& event);
};

// "~1,024~ bytes in ~2~ files", with the packed size of archived files in brackets.
std::string SelectionSummary(const TFilePanel& panel);
// "Search: ~text~", from its end when it is too wide.
std::string QuickSearchLine(const TFilePanel& panel, int width);
// A long name or a path cut to the width as the settings say.
std::string FitLongName(std::string_view name, int width);

}  // namespace panels
