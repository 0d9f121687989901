#pragma once

#include "engine/base/Vec2.h"

#include <sys/types.h>

namespace engine {

class TableView;
class TableViewCell;

/// Supplies a table view's cells. Not owned by the table; asked only during reloadData and scrolling.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// The cell's size in points; only its extent along the scrolling axis places cells.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) = 0;
    /// A cell to show row idx, new or from table->dequeueCell(); the table sets its index and position.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    /// Read once per reloadData.
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace engine
