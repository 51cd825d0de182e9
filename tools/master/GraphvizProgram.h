#pragma once
// Graphviz's dot program, run directly (never through a shell) to lay out and draw a DOT
// graph into a file.
#include <string>

namespace moravi::master {

class GraphvizProgram final {
public:
    /// Draws `dot` into `outPath` in `format` ("svg", "png" ...) with the program `program`
    /// (looked up on PATH). False with `error` when it cannot be run or fails.
    static bool render(const std::string& dot, const std::string& format,
                       const std::string& outPath, std::string& error,
                       const std::string& program = "dot");
};

} // namespace moravi::master
