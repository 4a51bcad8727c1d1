/*
 * Collects the includes and definitions of a generated header and prints them. Ids and dialogs
 * become typed constants, grouped by namespace.
 */
#include "tools/resc/header.h"

namespace resc {
namespace {

struct IdType {
    const char* space;
    const char* type;
};

// In the order of `Kind`.
constexpr IdType kIdTypes[] = {{"Text", "TextId"}, {"Cmd", "CommandId"}, {"Help", "HelpId"}, {"Dlg", "DialogId"}};

// For "TextId", "Open" and 3 this gives "inline constexpr tui::TextId Open{3};" on a line of its
// own.
std::string Constant(const std::string& type, const std::string& name, int number) {
    return "inline constexpr tui::" + type + " " + name + "{" + std::to_string(number) + "};\n";
}

}  // namespace

void Header::AddId(Kind kind, const std::string& name, int number) {
    // The kind is used as an index, so a new kind needs its row in the table.
    const IdType& id = kIdTypes[static_cast<int>(kind)];
    AddDefinition(id.space, Constant(id.type, name, number));
}

void Header::AddDialog(const std::string& name, int number, const std::string& recordName) {
    Include("tui/resources/record.h");
    AddDefinition("Dlg", Constant("DialogFor<" + recordName + ">", name, number));
}

std::string Header::Text(const std::string& sourceName) const {
    std::string text = "// Made by the resource compiler from " + sourceName + ".\n#pragma once\n\n";
    for (const std::string& path : includes_) text += "#include \"" + path + "\"\n";
    // The set and the map are sorted, so the order of paths and namespaces does not depend on the
    // order of the calls. Definitions within one namespace keep theirs.
    for (const auto& [space, code] : namespaces_) text += "\nnamespace " + space + " {\n" + code + "}\n";
    return text;
}

}  // namespace resc
