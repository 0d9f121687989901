#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <cstdint>
#include <vector>

class ListIconMediator;

/// The scrolling strip of item icons in a room's side panel: one table-view cell per icon, index = item number.
/// The list takes over the one extra reference each icon carries from `GameListIconMediator::initSprite` and gives
/// it up once, the first time the list leaves the scene (or when it is destroyed without having left it); it
/// also keeps icons of its own until it is destroyed, so a list shown again still has them. Icons are never made
/// or destroyed by the list; each moves into whichever new cell shows its index.
class ListMediator : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    /// The tag under which a room's list area holds its list.
    static constexpr int kListTag = 100;
    /// Cells are never shorter than this along the scrolling axis (points).
    static constexpr float kMinCellLength = 100;
    /// Seconds the roll-in from the last items to the first takes.
    static constexpr float kRollInSeconds = 0.5f;

    /// An autoreleased, empty list; `setListView` sets it up.
    static ListMediator* create();

    /// The one set-up call, made once right after `create`: the icons (none null, each with its extra reference,
    /// see the class note), the direction and the view size (points), which becomes the list's content size. Builds the
    /// table view at (0, 0), top-down, scroll touch on, and loads the cells.
    void setListView(const std::vector<ListIconMediator*>& icons, bool vertical, const engine::Size& viewSize);
    /// Before the roll-in. Vertical: the content jumps to `offset`, then moves to the maximum offset (0, 0) at the
    /// next frame. Horizontal: it sits at the minimum offset; `offset` is not used.
    void runSlideEnd(const engine::Vec2& offset);
    /// The roll-in: the content jumps to the maximum offset and moves to the minimum over 0.5 s, so a vertical
    /// list rolls from its last items to its first. The move is the table container's one running action.
    void runEndSlideStart();
    /// The cell size of item `idx`: across, the list's size; along, the icon's size, at least 100.
    engine::Size getIconSize(ssize_t idx) const;

    /// Null until `setListView`. Rooms switch its scroll touch (`setScrollTouch`) around the roll-in.
    engine::TableView* getTableView() const { return tableView_.get(); }
    /// True while the content runs an action (a roll-in or an animated scroll); rooms refuse to swap lists then.
    bool isRolling() const;
    const std::vector<engine::RefPtr<ListIconMediator>>& getIcons() const { return icons_; }
    /// Unique among all lists of the run, so that a delayed call can tell its own list from a later one shown in
    /// the same list area (a removed list's address may be reused).
    uint64_t getListId() const { return listId_; }
    /// The list a room's list area shows (its child tagged kListTag), or null.
    static ListMediator* getShownList(engine::Node* listArea);

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    /// The cell in use for `idx` if there is one, else a new cell holding icon `idx` at its centre.
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    /// Calls `onClick` of the tapped cell's icon; a cell with no index (scrolled away) is ignored.
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    /// Gives up the icons' extra references (the first time only), then leaves like any node.
    void onExit() override;

protected:
    ListMediator();
    ~ListMediator() override;

private:
    void releaseIconReferences();

    /// One per cell, index = item number; these references last as long as the list.
    std::vector<engine::RefPtr<ListIconMediator>> icons_;
    bool vertical_ = true;
    /// A child of the list.
    engine::RefPtr<engine::TableView> tableView_;
    /// Whether the icons' extra references are still the list's to give up.
    bool holdsIconReferences_ = false;
    uint64_t listId_;
};
