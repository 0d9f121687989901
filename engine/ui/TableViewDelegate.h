#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

/// Told about taps on a table view's cells. Not owned by the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A tap on the cell ended (its index may be kInvalidIndex if it scrolled away meanwhile).
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    /// A finger went down on the cell.
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) { }
    /// The finger on the cell scrolled, was cancelled or lifted on the view.
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) { }
};

} // namespace engine
