#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sqlite/SqlValue.h"

namespace platform {

// The rows a statement returned, with the names of its result columns.
struct SqlRows {
    std::vector<std::string> columns;
    std::vector<std::vector<SqlValue>> rows;

    // The position of a column by name (as the statement spelled it), or -1.
    int column(std::string_view name) const {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // A row's value in the named column; null when there is no such column.
    const SqlValue& at(size_t row, std::string_view name) const {
        static const SqlValue kNull;
        int index = column(name);
        return index < 0 ? kNull : rows.at(row)[static_cast<size_t>(index)];
    }
    size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
};

}  // namespace platform
