#pragma once
// Rebuilds one master table from what ParseCenter parsed.
#include "Data/ParseCenter.h"

#include <string>

template <typename T> class DataCenter final {
public:
    /// Declares the document's columns on table and rebuilds it with the parsed rows in
    /// one transaction (drop, create, insert). A table the document did not carry, a
    /// column name that is not a plain identifier, or a type other than the four master
    /// types refuses the rebuild with a log line; the table then keeps its rows. Returns 0
    /// on success; `reason` (when given) receives why it failed.
    static int dataRegister(T table, const std::string& name, const ParseCenter::ParsedMap& parsed,
                            std::string* reason = nullptr);
};

extern template class DataCenter<sqliteDAO*>;
