#pragma once

#include "game/framework/GameMediator.h"

#include <string>

/// An entry of an item list: a small layer that the list puts into one of its cells. It takes no touches of its
/// own (no listener, unlike other controllers); the list tells it of a tap through `onClick`.
class ListIconMediator : public GameMediator {
public:
    static ListIconMediator* create();

    /// The item was tapped; nothing in the base.
    virtual void onClick();
    /// The name of the picture the icon was made from (the rooms name their pictures by file path).
    virtual std::string getFileName() { return FileName; }
    virtual void setFileName(const std::string& name) { FileName = name; }

    /// A plain node's entering and leaving: no touch listener.
    void onEnter() override;
    void onExit() override;

protected:
    ListIconMediator() = default;
    ~ListIconMediator() override = default;

private:
    std::string FileName;
};
