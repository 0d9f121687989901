#include "hosts/common/GameStarter.h"

#include "hosts/common/DemoScene.h"

namespace host {

GameStarter makeGameStarter() { return makeDemoGameStarter(); }

} // namespace host
