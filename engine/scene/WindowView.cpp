/*
 * Makes autoreleased named views and keeps one set of context attributes for the whole program,
 * not one per view.
 */
#include "engine/scene/WindowView.h"

namespace engine {
namespace {

// Built at first use, so reading before a set gives the struct's defaults.
WindowView::ContextAttributes& contextAttributes()
{
    static WindowView::ContextAttributes attributes;
    return attributes;
}

} // namespace

WindowView* WindowView::create(const std::string& name)
{
    auto* view = new WindowView(name);
    view->autorelease();
    return view;
}

void WindowView::setContextAttributes(const ContextAttributes& attributes) { contextAttributes() = attributes; }

WindowView::ContextAttributes WindowView::getContextAttributes() { return contextAttributes(); }

} // namespace engine
