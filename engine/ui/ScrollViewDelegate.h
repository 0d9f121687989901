#pragma once

namespace engine {

class ScrollView;

/// Told about a scroll view's content moving. Not owned by the view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// The content offset changed: set, dragged, flung or animated (once per frame while it moves by itself).
    virtual void scrollViewDidScroll(ScrollView* /*view*/) { }
};

} // namespace engine
