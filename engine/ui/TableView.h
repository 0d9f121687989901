#pragma once

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

#include <deque>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace engine {

class TableViewDataSource;
class TableViewDelegate;

/// A scroll view showing a list of cells along its direction; only the cells that meet the view are in the
/// container, the others wait in a reuse queue. A finger that goes down on a cell highlights it; lifting it
/// without dragging taps it. Cells are placed by the sizes the data source gave at the last reloadData.
class TableView : public ScrollView {
public:
    /// Where item 0 sits in a vertical table; horizontal tables always start at the left.
    enum class FillOrder { TopDown, BottomUp };

    /// An autoreleased table of the given view size (points). Shows nothing until reloadData.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);

    /// Not owned; it must outlive its use by the table.
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    /// Not owned. Also hears of scrolling.
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setDelegate(TableViewDelegate* delegate);
    /// BottomUp by default; takes effect at the next reloadData.
    FillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setVerticalFillOrder(FillOrder order) { fillOrder_ = order; }

    /// Puts every cell in use into the reuse queue, asks the data source for the count and sizes again and
    /// shows the cells that meet the view. The offset stays, except at the first reload (and after a change of
    /// direction), which shows item 0: at the top of a top-down table, else at the left or bottom.
    void reloadData();
    /// The cell in use at that index, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    /// A cell from the reuse queue (autoreleased, so the caller must keep or add it), or null when it is empty.
    TableViewCell* dequeueCell();
    /// Cells waiting in the reuse queue.
    size_t getReusableCellCount() const { return cellsFreed_.size(); }

    /// The scroll-touch switch, on by default. Off, finger moves are ignored: the content does not scroll and
    /// the cell highlighted at touch begin stays highlighted until the touch ends. Either way, a touch that
    /// ends with its cell still highlighted taps it, also when the finger lifts outside the view (the
    /// highlight is dropped only when it lifts inside); a drag drops the highlight and taps nothing, and so
    /// does a touch that ends while the table or a parent is hidden.
    bool isScrollTouch() const { return scrollTouch_; }
    void setScrollTouch(bool enabled) { scrollTouch_ = enabled; }

protected:
    TableView() = default;
    bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void forgetTouch() override;
    void onContentOffsetChanged() override;

private:
    /// Cell i spans [cellStarts_[i], cellStarts_[i + 1]) along the fill direction.
    float contentLength() const { return cellStarts_.back(); }
    ssize_t cellCount() const { return static_cast<ssize_t>(cellStarts_.size()) - 1; }
    Vec2 cellOrigin(ssize_t idx) const;
    /// A point of the container's space, measured along the fill direction.
    float alongFill(const Vec2& containerPoint) const;
    void layOutVisibleCells();
    void layOutVisibleCellsOnce();
    void showCell(ssize_t idx);
    void recycle(TableViewCell* cell);
    TableViewCell* cellAtWorldPoint(const Vec2& worldPoint) const;
    void unhighlight(TableViewCell* cell);
    void dropHighlight();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::BottomUp;
    bool scrollTouch_ = true;
    std::vector<float> cellStarts_ { 0 };
    /// Sorted by index.
    std::vector<RefPtr<TableViewCell>> cellsUsed_;
    std::deque<RefPtr<TableViewCell>> cellsFreed_;
    std::optional<Direction> laidOutDirection_;
    RefPtr<TableViewCell> touchedCell_;
    bool layingOut_ = false;
    /// Set when the table changed during a layout pass, which then starts again.
    bool layoutStale_ = false;
};

} // namespace engine
