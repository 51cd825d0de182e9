#pragma once
// What every fuzz target needs before its first input: a quiet log (lines cost time and
// say nothing to the fuzzer) and, for the targets that read files or a database, a fresh
// directory of its own that is set as the engine's writable directory.
#include <string>

namespace fuzz_support {

/// Drops the engine's log lines, unless MORAVI_FUZZ_LOG is set in the environment (then
/// they go to standard error: run a crashing input that way to see what the code said).
void quietLog();

/// A directory created for this process under the temporary folder, set as the
/// engine's writable directory, removed when the process ends normally. Ends in '/'.
const std::string& workDir();

} // namespace fuzz_support
