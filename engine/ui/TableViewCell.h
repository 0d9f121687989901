#pragma once

#include "engine/scene/Node.h"

#include <sys/types.h>

namespace engine {

/// A row (or column) of a table view. The table places it by its bottom-left corner and sets its index.
class TableViewCell : public Node {
public:
    /// The index of a cell that shows no row.
    static constexpr ssize_t kInvalidIndex = -1;

    /// An autoreleased empty cell; give it a content size and children.
    static TableViewCell* create();

    /// The index the cell shows, or kInvalidIndex while it waits in the reuse queue.
    ssize_t getIdx() const { return idx_; }
    void setIdx(ssize_t idx) { idx_ = idx; }
    void reset() { idx_ = kInvalidIndex; }

protected:
    TableViewCell();

private:
    ssize_t idx_ = kInvalidIndex;
};

} // namespace engine
