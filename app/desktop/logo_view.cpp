/*
 * Animates two pictures and a list of credits inside a box. PeriodicUpdate moves through the
 * phases: it lets RevealCell change random cells until the picture is complete, pauses, and at
 * last calls ScrollCredits. Draw asks RowText for each row, and phase_ decides whether that comes
 * from shown_ or from the credits. The Up and Down keys skip straight to the credits.
 */
#include "app/desktop/logo_view.h"

#include "host/clock.h"
#include "resources/app/credits.h"
#include "resources/tui/message_box.h"
#include "tui/program/desktop.h"
#include "tui/resources/strings.h"
#include "tui/text/hot_text.h"
#include "tui/views/updates.h"

using namespace core;
using namespace tui;

namespace app {
namespace {

// '#' stands for a solid cell and ':' for a shaded one.
constexpr std::string_view kPanelsPicture =
    "################################"
    "#              ##              #"
    "# :::::::  ::: ## :::::    ::: #"
    "# :::::     :: ## ::::::::  :: #"
    "# ############ ## ::::::   ::: #"
    "# ::::::    :: ## :::       :: #"
    "# ::::     ::: ## :::::::  ::: #"
    "# :::::::   :: ##              #"
    "#              ##              #"
    "################################";

constexpr std::string_view kNamePicture =
    "                                "
    "                                "
    "# # ### ##  # #  #  #  # ### # #"
    "# # # # # # # # # # #  #  #  # #"
    "##  # # ##  # # ### #  #  #  ###"
    "# # # # # # # # # # #  #  #  # #"
    "# # ### # #  #  # # ## #  #  # #"
    "                                "
    "::::::::::::::::::::::::::::::::"
    "                                ";

constexpr int kRevealTicks = 1;
constexpr int kPauseTicks = 36;
constexpr int kScrollTicks = 9;
constexpr int kMostCredits = 175;

char Glyph(char cell) { return cell == '#' ? '\xDB' : cell == ':' ? '\xB1' : cell; }

std::vector<std::string> LoadCredits() {
    std::vector<std::string> lines;
    // Empty lines between credits are kept, as they space out the text; only those at the end are
    // dropped.
    for (int line = 0; line < kMostCredits; ++line) lines.push_back(GetString(Text::Credit1 + line));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

TLogoView::TLogoView(const TRect& bounds)
    : TView(bounds),
      shown_(kPictureWidth * kPictureHeight, ' '),
      random_(static_cast<unsigned>(host::Ticks())),
      credits_(LoadCredits()) {
    // RevealCell uses positions in either picture as indexes into shown_, so all three must have
    // the same size.
    static_assert(kPanelsPicture.size() == kPictureWidth * kPictureHeight);
    static_assert(kNamePicture.size() == kPanelsPicture.size());
    options.Set(Option::PreProcess);
    updateInterval = kRevealTicks;
    RegisterUpdateView(this);
}

void TLogoView::Draw() {
    const ColorPair colors = owner->GetColors(7, 8);
    for (int y = 0; y < size.y; ++y) {
        const std::string text = RowText(y);
        TDrawBuffer line(colors.normal);
        line.MoveCStr((size.x - CStrLen(text)) / 2, text, colors);
        WriteLine(y, line);
    }
}

void TLogoView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!event.IsKey(Key::Down) && !event.IsKey(Key::Up)) return;
    // phase_ is tested before it changes: the key that opens the credits lets them scroll on after
    // 9 ticks, while a later key holds them for 36.
    updateTimer = NewTimer(phase_ == Phase::Credits ? kPauseTicks : kScrollTicks);
    phase_ = Phase::Credits;
    ScrollCredits(event.IsKey(Key::Down) ? 1 : -1);
    ClearEvent(event);
}

void TLogoView::PeriodicUpdate() {
    if (phase_ == Phase::Credits) return ScrollCredits(1);
    if (!RevealCell()) {
        updateInterval = kPauseTicks;
        phase_ = phase_ == Phase::FirstPicture ? Phase::SecondPicture : Phase::Credits;
        return;
    }
    // Updates reveal one and two cells in turn. The result can be ignored, since the next update
    // finds the picture complete and changes the phase.
    if (twoCells_) RevealCell();
    twoCells_ = !twoCells_;
    updateInterval = kRevealTicks;
    DrawView();
}

bool TLogoView::RevealCell() {
    // The second picture starts from the first one's cells, so only those that differ are redrawn,
    // some of them to blanks.
    const std::string_view target = phase_ == Phase::FirstPicture ? kPanelsPicture : kNamePicture;
    std::vector<std::size_t> differing;
    for (std::size_t cell = 0; cell < target.size(); ++cell) {
        if (shown_[cell] != Glyph(target[cell])) differing.push_back(cell);
    }
    // This must come before the modulo below, which would otherwise divide by zero.
    if (differing.empty()) return false;
    const std::size_t cell = differing[random_() % differing.size()];
    shown_[cell] = Glyph(target[cell]);
    return true;
}

// The credits begin again once their last line has left at the top.
void TLogoView::ScrollCredits(int lines) {
    // With 20 credits and 12 rows the period is 31: at 30 the last line stands in row 1, and one
    // step more gives 0. Adding the period lets a step up from 0 give 30, and the minimum of 1
    // keeps the divisor positive without credits.
    const int period = static_cast<int>(credits_.size()) + std::max(size.y - 1, 1);
    scrolled_ = (scrolled_ + lines + period) % period;
    updateInterval = kScrollTicks;
    DrawView();
}

std::string TLogoView::RowText(int y) const {
    if (phase_ != Phase::Credits) {
        return y >= 1 && y <= kPictureHeight ? shown_.substr((y - 1) * kPictureWidth, kPictureWidth) : "";
    }
    if (y == 0) return GetString(Text::CreditsTitle);
    const int line = scrolled_ - (size.y - y);
    return line >= 0 && line < std::ssize(credits_) ? credits_[line] : "";
}

void ShowLogo() {
    auto* box = dynamic_cast<TGroup*>(Desktop()->TopView());
    if (!box || box->helpCtx != Help::AboutBox) return;
    box->Insert(std::make_unique<TLogoView>(TRect{1, 2, box->size.x - 1, box->size.y - 4}));
    // The new context also makes a second call return early, so a box gets one logo.
    box->helpCtx = Help::AboutLogo;
}

}  // namespace app
