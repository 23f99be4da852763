#pragma once

#include "TestPlatform.h"
#include "app/MenuBars.h"
#include "info/InfoWindows.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

// The Help window and About box as the application holds them, on test doubles.
struct InfoFixture
{
    TestPlatform platform;
    CommandRouter router;
    MenuBar menuBar1{MenuBars::menuBar1(), router};
    InfoWindows windows{platform.services(), router, menuBar1, MenuBars::menuBar2()};
};
