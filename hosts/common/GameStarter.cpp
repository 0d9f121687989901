#include "hosts/common/GameStarter.h"

#include "hosts/common/DemoScene.h"
#include "hosts/common/TableDemoScene.h"

namespace host {

GameStarter makeGameStarter() { return makeDemoGameStarter(); }

GameStarter makeGameStarter(const std::string& demo)
{
    return demo == "table" ? makeTableDemoGameStarter() : makeGameStarter();
}

} // namespace host
