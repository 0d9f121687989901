/*
 * Shows prebuilt icons in a scrolling table and passes a tap on a cell to the icon of the same
 * index. `setListView` must run first: it stores the icons, creates the table with this object as
 * data source and delegate, and fills it; the table then calls back for count, sizes and cells.
 * The roll-in methods work on that table. Icons arrive with an extra reference, which the list
 * gives up on leaving the scene or on destruction, whichever comes first.
 */
#include "game/lists/ListMediator.h"

#include "game/lists/ListIconMediator.h"

#include <algorithm>
#include <cassert>

using engine::Size;
using engine::TableView;
using engine::TableViewCell;

namespace {

uint64_t nextListId()
{
    // Incremented before it is returned, so the first list gets 1 and no list gets 0.
    static uint64_t last = 0;
    return ++last;
}

} // namespace

ListMediator* ListMediator::create()
{
    auto* list = new ListMediator();
    return engine::autoreleaseIfInitialised(list, list->init());
}

ListMediator::ListMediator()
    : listId_(nextListId())
{
}

ListMediator::~ListMediator()
{
    // Covers a list that was set up but never left a scene; after `onExit` this call does nothing.
    releaseIconReferences();
    // The table is a child and normally dies with the list; one kept alive elsewhere must not call back here.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void ListMediator::setListView(const std::vector<ListIconMediator*>& icons, bool vertical, const Size& viewSize)
{
    assert(!tableView_ && "a list is set up once");
    assert(std::find(icons.begin(), icons.end(), nullptr) == icons.end());
    icons_.assign(icons.begin(), icons.end());
    holdsIconReferences_ = true;
    vertical_ = vertical;
    // Must precede `reloadData`, since `getIconSize` takes the cell's extent across the scroll
    // direction from this size.
    setContentSize(viewSize);

    tableView_ = TableView::create(this, viewSize);
    tableView_->setDirection(vertical ? TableView::Direction::Vertical : TableView::Direction::Horizontal);
    tableView_->setPosition(0, 0);
    tableView_->setDelegate(this);
    tableView_->setVerticalFillOrder(TableView::FillOrder::TopDown);
    addChild(tableView_);
    tableView_->setScrollTouch(true);
    // Whole from the start, also for a list shown without a roll-in.
    tableView_->reloadData();
}

void ListMediator::runSlideEnd(const engine::Vec2& offset)
{
    assert(tableView_ && "setListView first");
    tableView_->reloadData();
    // Only a vertical list uses the `offset` argument; a horizontal one goes to its minimum
    // offset.
    if (vertical_) {
        tableView_->setContentOffset(offset);
        tableView_->setContentOffsetInDuration(tableView_->maxContainerOffset(), 0);
    } else {
        tableView_->setContentOffset(tableView_->minContainerOffset());
        tableView_->setContentOffsetInDuration(tableView_->minContainerOffset(), 0);
    }
}

void ListMediator::runEndSlideStart()
{
    assert(tableView_ && "setListView first");
    tableView_->reloadData();
    // The jump has to come before the timed move, which scrolls from wherever the container stands
    // at that moment.
    tableView_->setContentOffset(tableView_->maxContainerOffset());
    tableView_->setContentOffsetInDuration(tableView_->minContainerOffset(), kRollInSeconds);
}

Size ListMediator::getIconSize(ssize_t idx) const
{
    assert(idx >= 0 && static_cast<size_t>(idx) < icons_.size());
    const Size& icon = icons_[static_cast<size_t>(idx)]->getContentSize();
    const Size& list = getContentSize();
    // Along the scroll direction the icon decides, but never below `kMinCellLength`; across it the
    // cell fills the list. In a vertical list 200 wide, an icon 100 x 110 gets a cell 200 wide and
    // 110 high, or higher if the minimum is larger.
    return vertical_ ? Size(list.width, std::max(icon.height, kMinCellLength))
                     : Size(std::max(icon.width, kMinCellLength), list.height);
}

bool ListMediator::isRolling() const
{
    return tableView_ && tableView_->getContainer()->getNumberOfRunningActions() > 0;
}

ListMediator* ListMediator::getShownList(engine::Node* listArea)
{
    return listArea ? dynamic_cast<ListMediator*>(listArea->getChildByTag(kListTag)) : nullptr;
}

Size ListMediator::tableCellSizeForIndex(TableView*, ssize_t idx) { return getIconSize(idx); }

TableViewCell* ListMediator::tableCellAtIndex(TableView* table, ssize_t idx)
{
    // A cell already in the table is handed back as it is; building another would pull the icon
    // out of the one on show.
    if (TableViewCell* inUse = table->cellAtIndex(idx)) {
        return inUse;
    }
    // Never from the reuse queue: each icon is built once and follows its index into a fresh cell.
    TableViewCell* cell = TableViewCell::create();
    const Size size = getIconSize(idx);
    cell->setContentSize(size);
    ListIconMediator* icon = icons_[static_cast<size_t>(idx)].get();
    // A node has one parent at a time, so the icon must leave its earlier cell before it is added
    // to the new one.
    if (icon->getParent()) {
        // Keeps its actions: a flashing icon goes on flashing in its new cell.
        icon->removeFromParentAndCleanup(false);
    }
    icon->setPosition(size.width / 2, size.height / 2);
    cell->addChild(icon);
    return cell;
}

ssize_t ListMediator::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(icons_.size()); }

void ListMediator::tableCellTouched(TableView*, TableViewCell* cell)
{
    const ssize_t idx = cell->getIdx();
    if (idx < 0 || static_cast<size_t>(idx) >= icons_.size()) {
        return;
    }
    // Held across the call: the room may take the list down while it handles the choice.
    const engine::RefPtr<ListIconMediator> icon = icons_[static_cast<size_t>(idx)];
    icon->onClick();
}

void ListMediator::onExit()
{
    releaseIconReferences();
    engine::Layer::onExit();
}

void ListMediator::releaseIconReferences()
{
    if (!holdsIconReferences_) {
        return;
    }
    // Cleared before the loop, so that `onExit` followed by the destructor releases once; a second
    // release would take away a reference the list does not own.
    holdsIconReferences_ = false;
    // `icons_` holds references of its own, so the icons survive this and can still be shown if
    // the list enters a scene again.
    for (const auto& icon : icons_) {
        icon->release();
    }
}
