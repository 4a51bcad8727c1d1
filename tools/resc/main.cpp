/*
 * Runs the resource compiler from the command line. It reads the .res files below a folder,
 * compiles them together, and then either writes the headers and language files or prints the
 * sketch of one dialog. Errors go to stderr, and a source error stops the run before anything is
 * written or shown.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/resc/compiler.h"
#include "tools/resc/source/encoding.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: resc SOURCES HEADERS LANGUAGE   writes headers below HEADERS, and LANGUAGE.LNG, .DLG and .HLP\n"
    "       resc --show DIALOG SOURCES      draws a dialog\n";

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A file that would not change keeps its time, so that nothing is rebuilt for its sake.
bool UpdateFile(const fs::path& path, const std::string& contents) {
    if (fs::exists(path) && ReadFile(path) == contents) return true;
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Flushing here makes a failed write show in the state of the stream before it is tested.
    file << contents << std::flush;
    if (!file) std::fprintf(stderr, "resc: cannot write %s\n", path.c_str());
    return file.good();
}

std::vector<resc::Source> ReadSources(const fs::path& root) {
    std::vector<resc::Source> sources;
    for (const fs::path& path : fs::recursive_directory_iterator(root)) {
        // Names are relative to the root, so ROOT/a/b.res becomes resources/a/b.res wherever the
        // root lies.
        if (path.extension() == ".res")
            sources.push_back({"resources" / path.lexically_relative(root), ReadFile(path)});
    }
    // The directory iterator promises no order, so sorting gives the compiler the same sequence on
    // every machine.
    std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return sources;
}

bool Write(const resc::Output& output, const fs::path& headers, const std::string& language) {
    bool ok = true;
    // The &= operator does not cut the evaluation short: after one failure the remaining files are
    // still tried.
    for (const auto& [path, text] : output.headers) ok &= UpdateFile(headers / path, text);
    for (const auto& [extension, bytes] : output.files) ok &= UpdateFile(language + "." + extension, bytes);
    return ok;
}

bool Show(const resc::Output& output, const std::string& dialog) {
    const auto found = output.sketches.find(dialog);
    if (found == output.sketches.end()) {
        std::fprintf(stderr, "resc: there is no dialog named %s\n", dialog.c_str());
        return false;
    }
    std::fputs(resc::ToUtf8(found->second).c_str(), stdout);
    return true;
}

bool Run(const std::vector<std::string>& arguments) {
    const bool show = arguments[0] == "--show";
    // With --show the sources are the third argument, behind the dialog name; otherwise they are
    // the first.
    const resc::Output output = resc::Compile(ReadSources(arguments[show ? 2 : 0]));
    for (const resc::Error& error : output.errors) {
        std::fprintf(stderr, "%s: error: %s\n", error.where.ToString().c_str(), resc::ToUtf8(error.message).c_str());
    }
    if (!output.errors.empty()) return false;
    return show ? Show(output, arguments[1]) : Write(output, arguments[1], arguments[2]);
}

}  // namespace

int main(int argc, char** argv) {
    // Both forms take exactly three arguments, which is why Run may index them unchecked.
    if (argc != 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        // The exit code is 0 for success, 1 for a failed run and 2 for a wrong number of
        // arguments.
        return Run({argv + 1, argv + argc}) ? 0 : 1;
    } catch (const fs::filesystem_error& error) {
        // A SOURCES folder that does not exist ends here, since the directory iterator throws.
        std::fprintf(stderr, "resc: %s\n", error.what());
        return 1;
    }
}
