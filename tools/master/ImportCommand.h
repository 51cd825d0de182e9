#pragma once
// moravi-master import FILE... --db PATH [--kind N]: imports master documents into a
// database file through the game's own import path (ParseCenter, DataCenter).
#include <iosfwd>

/// argv[0] is "import". Returns 0 when every table of every file was imported, 1 when a
/// table or file failed, 2 for a usage error.
int runImportCommand(int argc, char** argv);
/// The same, writing its report to out and its errors to err.
int runImportCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
