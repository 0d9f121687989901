#include "engine/ui/TableView.h"

#include "engine/input/Touch.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <algorithm>
#include <cassert>

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    auto* table = new TableView();
    return autoreleaseIfInitialised(table, table->initWithDataSource(dataSource, viewSize));
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize)
{
    if (!initWithViewSize(viewSize)) {
        return false;
    }
    dataSource_ = dataSource;
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::reloadData()
{
    dropHighlight();
    while (!cellsUsed_.empty()) {
        recycle(cellsUsed_.back());
    }

    // Lengths 40, 60 and 50 give 0, 40, 100, 150. The leading 0 is there even in an empty table,
    // so contentLength has an entry to read, and negative lengths count as 0 to keep the list
    // sorted for the searches.
    cellStarts_.assign(1, 0);
    const ssize_t count = dataSource_ ? std::max<ssize_t>(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    for (ssize_t idx = 0; idx < count; ++idx) {
        const Size size = dataSource_->tableCellSizeForIndex(this, idx);
        const float length = getDirection() == Direction::Horizontal ? size.width : size.height;
        cellStarts_.push_back(cellStarts_.back() + std::max(0.0f, length));
    }
    getContainer()->setContentSize(getDirection() == Direction::Horizontal
            ? Size(contentLength(), getViewSize().height)
            : Size(getViewSize().width, contentLength()));

    if (laidOutDirection_ != getDirection()) {
        // Recorded before the offset is set, because the callbacks of that call may reload the
        // table and would otherwise enter this branch again.
        laidOutDirection_ = getDirection();
        const bool topDown = getDirection() == Direction::Vertical && fillOrder_ == FillOrder::TopDown;
        // Through the clamp, so content shorter than the view starts where a release would leave it.
        setContentOffset(clampedOffset(topDown ? Vec2(0, minContainerOffset().y) : Vec2()));
    }
    // An unchanged offset triggers no layout of its own, so it is done here; after a jump it finds
    // the cells already in place.
    layOutVisibleCells();
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const
{
    const auto found = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), idx,
        [](const RefPtr<TableViewCell>& cell, ssize_t wanted) { return cell->getIdx() < wanted; });
    return found != cellsUsed_.end() && (*found)->getIdx() == idx ? found->get() : nullptr;
}

TableViewCell* TableView::dequeueCell()
{
    if (cellsFreed_.empty()) {
        return nullptr;
    }
    TableViewCell* cell = cellsFreed_.front().get();
    // The queue's reference goes; the caller has until the end of the frame to keep the cell.
    cell->retain();
    cell->autorelease();
    cellsFreed_.pop_front();
    return cell;
}

Vec2 TableView::cellOrigin(ssize_t idx) const
{
    const auto start = static_cast<size_t>(idx);
    if (getDirection() == Direction::Horizontal) {
        return { cellStarts_[start], 0 };
    }
    if (fillOrder_ == FillOrder::TopDown) {
        // Positions are bottom-left corners with y upwards, so a top-down cell is placed by its
        // end: in a total of 150, cell 0 of height 40 gets y 110.
        return { 0, contentLength() - cellStarts_[start + 1] };
    }
    return { 0, cellStarts_[start] };
}

float TableView::alongFill(const Vec2& containerPoint) const
{
    if (getDirection() == Direction::Horizontal) {
        return containerPoint.x;
    }
    return fillOrder_ == FillOrder::TopDown ? contentLength() - containerPoint.y : containerPoint.y;
}

void TableView::onContentOffsetChanged() { layOutVisibleCells(); }

void TableView::layOutVisibleCells()
{
    // The data source and the cells' leaving steps are foreign code, which may reload the table or move its
    // content; such a change is laid out once the running pass has stopped, from the table as it then is.
    if (layingOut_) {
        layoutStale_ = true;
        return;
    }
    layingOut_ = true;
    do {
        layoutStale_ = false;
        layOutVisibleCellsOnce();
    } while (layoutStale_);
    layingOut_ = false;
}

void TableView::layOutVisibleCellsOnce()
{
    const Rect seen
        = getContainer()->getParentToNodeTransform().apply(Rect(0, 0, getViewSize().width, getViewSize().height));
    const float ends[] = { alongFill(seen.origin), alongFill(Vec2(seen.getMaxX(), seen.getMaxY())) };
    const float low = std::min(ends[0], ends[1]);
    const float high = std::max(ends[0], ends[1]);
    // A cell is seen when it overlaps the view; one that only touches its edge is not.
    const ssize_t first = std::upper_bound(cellStarts_.begin() + 1, cellStarts_.end(), low) - cellStarts_.begin() - 1;
    const ssize_t last = std::lower_bound(cellStarts_.begin(), cellStarts_.end() - 1, high) - cellStarts_.begin() - 1;

    std::vector<RefPtr<TableViewCell>> gone;
    for (const auto& cell : cellsUsed_) {
        if (cell->getIdx() < first || cell->getIdx() > last) {
            gone.push_back(cell);
        }
    }
    for (TableViewCell* cell : gone) {
        recycle(cell);
    }
    for (ssize_t idx = first; idx <= last && !layoutStale_; ++idx) {
        if (!cellAtIndex(idx)) {
            showCell(idx);
        }
    }
}

void TableView::showCell(ssize_t idx)
{
    RefPtr<TableViewCell> cell = dataSource_ ? dataSource_->tableCellAtIndex(this, idx) : nullptr;
    if (!cell) {
        return;
    }
    assert(std::find(cellsUsed_.begin(), cellsUsed_.end(), cell) == cellsUsed_.end()
        && "a data source handed out a cell that shows another row");
    std::erase(cellsFreed_, cell);
    if (layoutStale_) {
        // The data source changed the table while making the cell: the row may be gone, so the cell waits for reuse.
        cell->reset();
        cellsFreed_.push_back(cell);
        return;
    }
    cell->setIdx(idx);
    cell->setAnchorPoint({ 0, 0 });
    cell->setPosition(cellOrigin(idx));
    if (cell->getParent() != getContainer()) {
        cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    const auto place = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), idx,
        [](const RefPtr<TableViewCell>& used, ssize_t wanted) { return used->getIdx() < wanted; });
    cellsUsed_.insert(place, cell);
}

void TableView::recycle(TableViewCell* cell)
{
    RefPtr<TableViewCell> kept(cell);
    // A cell's leaving steps may have recycled it already (a reload from inside them).
    if (std::erase(cellsUsed_, kept) == 0) {
        return;
    }
    cell->reset();
    cellsFreed_.push_back(kept);
    // No cleanup: a cell's children keep their actions (a fading icon goes on fading in its next cell).
    cell->removeFromParentAndCleanup(false);
}

TableViewCell* TableView::cellAtWorldPoint(const Vec2& worldPoint) const
{
    const float along = alongFill(getContainer()->convertToNodeSpace(worldPoint));
    if (along < 0 || along >= contentLength()) {
        return nullptr;
    }
    // A point on a border belongs to the later cell, and zero-length cells are passed over: starts
    // 0, 40, 40, 100 and a point at 40 give cell 2.
    const ssize_t idx = std::upper_bound(cellStarts_.begin(), cellStarts_.end(), along) - cellStarts_.begin() - 1;
    return cellAtIndex(idx);
}

void TableView::unhighlight(TableViewCell* cell)
{
    if (tableDelegate_) {
        tableDelegate_->tableCellUnhighlight(this, cell);
    }
}

void TableView::dropHighlight()
{
    // The field is emptied before the delegate runs, so a delegate that reloads the table from
    // there causes no second unhighlight.
    if (const RefPtr<TableViewCell> cell = std::move(touchedCell_)) {
        unhighlight(cell);
    }
}

bool TableView::onTouchBegan(Touch* touch)
{
    if (!ScrollView::onTouchBegan(touch)) {
        return false;
    }
    touchedCell_ = cellAtWorldPoint(touch->getLocation());
    if (touchedCell_ && tableDelegate_) {
        tableDelegate_->tableCellHighlight(this, touchedCell_);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch)
{
    // With scrollTouch_ off the base does not learn of the move, so it counts no drag and the lift
    // starts no fling.
    if (!scrollTouch_ || !isTrackedTouch(touch)) {
        return;
    }
    ScrollView::onTouchMoved(touch);
    if (isTouchMoved()) {
        dropHighlight();
    }
}

void TableView::onTouchEnded(Touch* touch)
{
    if (!isTrackedTouch(touch)) {
        return;
    }
    // Taken out first, because the base handler calls forgetTouch, which would drop the highlight
    // and lose the tap. After a drag it is already null.
    const RefPtr<TableViewCell> cell = std::move(touchedCell_);
    const bool inside = containsWorldPoint(touch->getLocation());
    // The view is free again before the delegate hears of the tap, which may reload or hide the table.
    ScrollView::onTouchEnded(touch);
    if (!cell) {
        return;
    }
    if (!isShownInTree()) {
        unhighlight(cell);
        return;
    }
    if (inside) {
        unhighlight(cell);
    }
    if (tableDelegate_) {
        tableDelegate_->tableCellTouched(this, cell);
    }
}

void TableView::onTouchCancelled(Touch* touch)
{
    if (!isTrackedTouch(touch)) {
        return;
    }
    const RefPtr<TableViewCell> cell = std::move(touchedCell_);
    ScrollView::onTouchCancelled(touch);
    if (cell) {
        unhighlight(cell);
    }
}

void TableView::forgetTouch()
{
    dropHighlight();
    ScrollView::forgetTouch();
}

} // namespace engine
