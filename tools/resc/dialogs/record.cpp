/*
 * Builds the text of a C++ struct piece by piece. The Add methods append to four strings, for
 * enumerations, fields, field names and constants, and Definition joins them. A choice or a set of
 * flags adds an enumeration and a field of that type, while controls, spaces and history ids
 * become constants.
 */
#include "tools/resc/dialogs/record.h"

#include <cctype>

namespace resc {
namespace {

// Makes the type name "Size" from the field name "size", so that both can stand in one struct. The
// name must have at least one character.
std::string Capitalized(std::string name) {
    name.front() = static_cast<char>(std::toupper(name.front()));
    return name;
}

}  // namespace

void Record::AddField(const std::string& type, const std::string& name) {
    fields_ += "    " + type + " " + name + "{};\n";
    // After the fields "a" and "b" this holds "data.a, data.b", the argument list for visit.
    fieldNames_ += (fieldNames_.empty() ? "data." : ", data.") + name;
}

void Record::AddChoice(const std::string& name, const std::vector<std::string>& items) {
    std::string enumerators;
    for (const std::string& item : items) enumerators += "        " + item + ",\n";
    AddEnumeration(name, enumerators);
    AddField(Capitalized(name), name);
}

void Record::AddFlags(const std::string& name, const std::vector<std::string>& items) {
    std::string enumerators;
    int bit = 0;
    // Every item gets its own bit: the third is "1 << 2", which is 4. The 16-bit enumeration has
    // room for sixteen items.
    for (const std::string& item : items) enumerators += "        " + item + " = 1 << " + std::to_string(bit++) + ",\n";
    AddEnumeration(name, enumerators);
    AddField("host::Flags<" + Capitalized(name) + ">", name);
}

void Record::AddEnumeration(const std::string& name, const std::string& enumerators) {
    enumerations_ += "    enum class " + Capitalized(name) + " : std::uint16_t {\n" + enumerators + "    };\n";
}

void Record::AddControl(const std::string& className, const std::string& name, int position) {
    AddConstant("tui::Control<tui::" + className + ">", name, std::to_string(position));
}

void Record::AddSpace(const std::string& name, const Box& box) {
    AddConstant("core::TRect", name,
                std::to_string(box.x) + ", " + std::to_string(box.y) + ", " + std::to_string(box.Right()) + ", " +
                    std::to_string(box.Bottom()));
}

void Record::AddHistory(const std::string& name, int id) {
    AddConstant("std::uint16_t", name + "History", std::to_string(id));
}

void Record::AddConstant(const std::string& type, const std::string& name, const std::string& value) {
    constants_ += "    static constexpr " + type + " k" + Capitalized(name) + "{" + value + "};\n";
}

std::string Record::Definition(const std::string& structName) const {
    // Without fields the body never uses the parameter, so it stays unnamed and visit gets no
    // arguments.
    const std::string parameter = fieldNames_.empty() ? "auto&" : "auto& data";
    // Enumerations come first because the fields use them as types.
    return "struct " + structName + " {\n" + enumerations_ + fields_ + constants_ + "    static void VisitFields(" +
           parameter + ", auto visit) { visit(" + fieldNames_ + "); }\n};\n";
}

}  // namespace resc
