/*
 * Shows a table of coloured rows and keeps track of the last one tapped. init() builds the table
 * with this layer as both data source and delegate, so the table asks the layer for its cells and
 * reports taps to it. Taps update the index and counter that stateJson() writes out along with the
 * scroll offset. Entering and leaving the stage maintain a static pointer, through which the game
 * starter finds the layer.
 */
#include "hosts/common/TableDemoScene.h"

#include "engine/base/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "hosts/common/DecimalNumbers.h"
#include "hosts/common/DemoParts.h"

#include <string>

namespace host {
namespace {

// A gap between cells shows where one ends and the next begins.
constexpr float kCellGap = 4;

// One shade per row, lighter down the list, so a screenshot shows how far it scrolled.
engine::Color4B shadeOf(ssize_t idx)
{
    // Row 7 has step 112, giving green 232 and blue 216. Green would wrap past 255 from row 9 on
    // (120 + 144 = 264), so a longer table needs a smaller step.
    const auto step = static_cast<uint8_t>(idx * 16);
    return { 255, static_cast<uint8_t>(120 + step), static_cast<uint8_t>(160 + step / 2), 255 };
}

} // namespace

TableDemoScene* TableDemoScene::running_ = nullptr;

engine::Scene* TableDemoScene::createScene() { return sceneHolding(create()); }

TableDemoScene* TableDemoScene::create()
{
    auto* layer = new TableDemoScene();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool TableDemoScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    setName("tabledemo");
    const engine::Size window = getContentSize();

    addBackdrop(*this, { 240, 246, 255, 255 });

    table_ = engine::TableView::create(this, { kViewWidth, kViewHeight });
    table_->setName(kTableName);
    table_->setDirection(engine::ScrollView::Direction::Vertical);
    table_->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
    table_->setDelegate(this);
    table_->setPosition((window.width - kViewWidth) / 2, (window.height - kViewHeight) / 2);
    addChild(table_);
    // The data source methods use only constants and their arguments, so the table can load before
    // tappedNode_ exists.
    table_->reloadData();

    tappedNode_ = engine::Node::create();
    tappedNode_->setName(kTappedName);
    addChild(tappedNode_);
    return true;
}

void TableDemoScene::onEnter()
{
    Layer::onEnter();
    running_ = this;
}

void TableDemoScene::onExit()
{
    // Another demo layer may have entered before this one leaves; the pointer is then that layer's
    // and must stay.
    if (running_ == this) {
        running_ = nullptr;
    }
    Layer::onExit();
}

engine::Size TableDemoScene::tableCellSizeForIndex(engine::TableView*, ssize_t) { return { kViewWidth, kCellHeight }; }

engine::TableViewCell* TableDemoScene::tableCellAtIndex(engine::TableView* table, ssize_t idx)
{
    // A reused cell still carries the name and swatch of its former row, so both are replaced
    // below. Its size is set only on creation, as all rows are equally high.
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = engine::TableViewCell::create();
        cell->setContentSize({ kViewWidth, kCellHeight });
    }
    cell->setName("cell" + std::to_string(idx));
    cell->removeAllChildren();
    engine::Sprite* face = makeSwatch(shadeOf(idx), { kViewWidth, kCellHeight - kCellGap });
    face->setAnchorPoint({ 0, 0 });
    // The face is 96 points high in a cell of 100, so raising it by 2 leaves 2 free at each edge
    // and 4 between neighbours.
    face->setPosition(0, kCellGap / 2);
    cell->addChild(face);
    return cell;
}

ssize_t TableDemoScene::numberOfCellsInTableView(engine::TableView*) { return kCellCount; }

void TableDemoScene::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // A cell with a negative index stands for no row; the last valid tap is kept.
    if (cell->getIdx() < 0) {
        return;
    }
    tapped_ = cell->getIdx();
    ++taps_;
    tappedNode_->setUserValue(std::to_string(tapped_));
    engine::log("TABLE: tapped %zd", tapped_);
}

std::string TableDemoScene::stateJson() const
{
    engine::JsonWriter writer;
    writer.beginObject();
    writer.key("tapped").value(tapped_).key("taps").value(taps_);
    // Needs table_, which init() sets, so this must not be called on a layer that has not been
    // initialised.
    const engine::Vec2 offset = table_->getContentOffset();
    writer.key("offset").beginArray().value(shortestDouble(offset.x)).value(shortestDouble(offset.y)).endArray();
    writer.endObject();
    return writer.str();
}

GameStarter makeTableDemoGameStarter()
{
    // The layer is looked up on each call and not captured, so the state is "{}" while no demo
    // layer is on stage.
    return makeDemoStarter(&TableDemoScene::createScene,
        [] { return TableDemoScene::getRunning() ? TableDemoScene::getRunning()->stateJson() : std::string("{}"); });
}

} // namespace host
