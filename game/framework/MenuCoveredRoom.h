#pragma once

/// A room whose own controls the open menu covers (the dress-up room's category bar and item panel): the menu
/// moves them away when it opens and brings them back when it closes. The room sets `current` while its
/// controller is in the scene and clears it when the controller leaves or dies.
class MenuCoveredRoom {
public:
    /// The live room, or null; the menu calls nothing while it is null.
    static MenuCoveredRoom* current;

    /// The menu has closed: the room's buttons rise into view.
    virtual void funcButtonShow() = 0;
    /// The menu is opening: the room closes its panel.
    virtual void funcButtonHide() = 0;

protected:
    ~MenuCoveredRoom() = default;
};
