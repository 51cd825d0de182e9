#pragma once
// Launch-time database setup: the player tables are created (or upgraded) before anything
// else touches the database, and every table object is pointed at the same file.

namespace DatabaseSetup {

/// Creates the six player tables in order, then gives the registry objects and the master
/// table objects the player table's database path (and the registry objects their table
/// names). No master table is created here: they come with the master-data import.
void initSqlite();

} // namespace DatabaseSetup
