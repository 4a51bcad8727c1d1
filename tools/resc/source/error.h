#pragma once

#include <string>

namespace resc {

struct Location {
    std::string file;
    int line = 0;

    std::string ToString() const { return file + ":" + std::to_string(line); }
};

// Abandons the declaration that is being compiled. The compiler reports it and goes on with the next one.
struct Error {
    Location where;
    std::string message;
};

[[noreturn]] inline void Fail(const Location& where, const std::string& message) { throw Error{where, message}; }

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace resc
