#include "game/lists/ListIconMediator.h"

ListIconMediator* ListIconMediator::create()
{
    auto* icon = new ListIconMediator();
    return engine::autoreleaseIfInitialised(icon, icon->init());
}

void ListIconMediator::onClick() { }

// Past GameMediator on purpose: the list's table view takes every touch on the icons.
void ListIconMediator::onEnter() { engine::Layer::onEnter(); }

void ListIconMediator::onExit() { engine::Layer::onExit(); }
