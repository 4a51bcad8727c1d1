#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/text/format.h"
#include "tui/views/view.h"

namespace tui {

struct WrappedLine {
    std::string_view text;
    bool centred;
};

// The lines in which a static text of this width shows a text.
std::vector<WrappedLine> WrapText(std::string_view text, int width);

// A text wrapped at its blanks. A CR ends a paragraph, and character 3 at the start of one centres it.
class TStaticText : public TView {
public:
    TStaticText(const core::TRect& bounds, std::string shownText);
    explicit TStaticText(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    virtual std::string GetText() const { return text; }
    void SetText(std::string shownText);

    void Draw() override;
    Palette GetPalette() const override;

    std::string text;
};

// A static text that is a format: `counts->SetParams({files, name})`.
class TParamText : public TStaticText {
public:
    TParamText(const core::TRect& bounds, std::string format);
    explicit TParamText(core::TStream& stream);

    void Store(core::TStream& stream) const override;

    // Fills the format in, and redraws.
    void SetParams(FormatArgs params);

    std::string GetText() const override { return formatted_; }

    // One from the dialog file may take one parameter, a text, from the dialog's data.
    int DataSize() const override { return paramCount_; }
    void GetData(DialogData& data) const override;
    void SetData(DialogData& data) override;

private:
    std::uint16_t paramCount_ = 0;
    std::string param_;
    std::string formatted_;
};

}  // namespace tui
