/*
 * Creates empty, autoreleased table cells, which show no row until given an index.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create()
{
    auto* cell = new TableViewCell();
    return autoreleaseIfInitialised(cell, cell->init());
}

TableViewCell::TableViewCell() = default;

} // namespace engine
