#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "hosts/common/GameStarter.h"

#include <string>

namespace engine {
class Node;
class Scene;
class TableView;
} // namespace engine

namespace host {

/// The table view demo (`--demo table`): a vertical, top-down table ("table") of eight coloured cells
/// ("cell0" to "cell7", 100 points high) in the middle of the window. A tapped cell's index goes into the user
/// value of the node "tapped" and the dump's "game" value, so a script can check where a scroll and a tap landed.
class TableDemoScene : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr const char* kTableName = "table";
    static constexpr const char* kTappedName = "tapped";
    static constexpr int kCellCount = 8;
    static constexpr float kCellHeight = 100;
    /// Points; the view shows three cells.
    static constexpr float kViewWidth = 200;
    static constexpr float kViewHeight = 300;

    /// A scene holding a new table demo layer.
    static engine::Scene* createScene();
    static TableDemoScene* create();
    /// The table demo layer in the running scene, or null.
    static TableDemoScene* getRunning() { return running_; }

    /// The index of the last tapped cell, -1 before the first tap.
    ssize_t getTappedIndex() const { return tapped_; }
    /// The dump's "game" value: {"tapped","taps","offset"}.
    std::string stateJson() const;

    void onEnter() override;
    void onExit() override;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

protected:
    TableDemoScene() = default;
    bool init() override;

private:
    static TableDemoScene* running_;
    engine::TableView* table_ = nullptr;
    engine::Node* tappedNode_ = nullptr;
    ssize_t tapped_ = -1;
    int taps_ = 0;
};

/// The table demo as a game, like the plain demo but running the table scene.
GameStarter makeTableDemoGameStarter();

} // namespace host
