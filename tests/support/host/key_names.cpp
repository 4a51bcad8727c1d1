/*
 * Splits the text at white space and turns each name into key strokes, in order. The first unknown
 * name throws, and no strokes are returned.
 */
#include "tests/support/host/key_names.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "host/terminal/keyboard.h"

namespace test {

using namespace host;

std::vector<KeyStroke> ParseKeys(std::string_view names) {
    std::vector<KeyStroke> strokes;
    std::istringstream words{std::string(names)};
    for (std::string name; words >> name;) {
        // The taps are told apart here because each gives two strokes, while PressByName gives at
        // most one.
        if (name == "AltTap") {
            strokes.insert(strokes.end(), {PressKey(Scan::Alt, Modifier::Alt), ReleaseKey(kScanAlt)});
        } else if (name == "CtrlTap") {
            strokes.insert(strokes.end(), {PressKey(Scan::Ctrl, Modifier::Ctrl), ReleaseKey(kScanCtrl)});
        } else if (const auto stroke = PressByName(name)) {
            strokes.push_back(*stroke);
        } else {
            throw std::invalid_argument("No key is named " + name);
        }
    }
    return strokes;
}

}  // namespace test
