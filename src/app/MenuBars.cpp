/*
 * Builds both menu bars as plain lists of MenuSpec and MenuItemSpec, made afresh on each call. The
 * helpers in the unnamed namespace differ only in the Kind they give an item. The item names here
 * must stay equal to the names App hands the router for its handlers.
 */
#include "app/MenuBars.h"

namespace MenuBars {

namespace {
using Kind = MenuItemSpec::Kind;

// The shortcut defaults to an empty string, as for "Check Now" and the batch sizes.
MenuItemSpec command(const char *name, const char *caption, const char *shortcut = "")
{
    return {QLatin1String(name), QLatin1String(caption), QLatin1String(shortcut), Kind::Command};
}

MenuItemSpec separator(const char *name)
{
    // A separator's caption is "-"; its name is passed in so each separator has a name of its own,
    // as the two bars' Edit menus do.
    return {QLatin1String(name), QStringLiteral("-"), QString(), Kind::Separator};
}

MenuItemSpec quit()
{
    // Quit is the same item in both bars, under the fixed name "FileQuit" that App registers by
    // hand.
    return {QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Cmd+Q"), Kind::Quit};
}

MenuItemSpec edit(const char *name, const char *caption, const char *shortcut = "")
{
    return {QLatin1String(name), QLatin1String(caption), QLatin1String(shortcut), Kind::Edit};
}

// The Edit menu is the same in both bars but for the names of its separators.
MenuSpec batchSizeMenu()
{
    MenuSpec menu{QStringLiteral("PrintBatchSizeMenu"), QStringLiteral("Print Batch Size"), {}};
    // The items follow BatchSizes in its order; App and MenuMarks read the same table, so
    // captions, handlers and marks agree.
    for (const BatchSizeItem &item : BatchSizes)
        menu.items.append(command(item.name, item.caption));
    return menu;
}

MenuSpec editMenu(const char *firstSeparator, const char *secondSeparator)
{
    return {QStringLiteral("EditMenu"),
            QStringLiteral("&Edit"),
            {edit("EditUndo", "&Undo", "Cmd+Z"), separator(firstSeparator), edit("EditCut", "Cu&t", "Cmd+X"),
             edit("EditCopy", "&Copy", "Cmd+C"), edit("EditPaste", "&Paste", "Cmd+V"), edit("EditClear", "&Delete"),
             separator(secondSeparator), edit("EditSelectAll", "Select &All", "Cmd+A")}};
}
}

QList<MenuSpec> menuBar1()
{
    // Built as a command, then given its own kind; "About..." below is made the same way.
    MenuItemSpec checkNow = command("CheckforUpdateCheckNow", "Check Now");
    checkNow.kind = Kind::ApplicationMenu;
    MenuItemSpec about = command("HelpAbout", "About...");
    about.kind = Kind::About;
    MenuSpec update{QStringLiteral("CheckforUpdateMenu"), QStringLiteral("Check for Update"), {checkNow}};
    update.applicationMenu = true;
    return {
        {QStringLiteral("FileMenu"),
         QStringLiteral("&File"),
         {command("FilePrintCardBatchPortrait", "Print Card Batch (Portrait)"),
          command("FilePrintCardBatchLandscape", "Print Card Batch (Landscape)"),
          command("FilePrintHelp", "Print Help...", "Cmd+P"), separator("UntitledSeparator"), quit()}},
        editMenu("UntitledMenu1", "UntitledMenu0"),
        batchSizeMenu(),
        {QStringLiteral("MaintainGameSetsMenu"),
         QStringLiteral("Maintain Game Sets"),
         {command("MaintainGameSetsOpenGameSetsWindow", "Open Game Maintenance Window")}},
        {QStringLiteral("SoundMenu"),
         QStringLiteral("Sound"),
         {command("SoundSoundOn", "Sound On"), command("SoundSoundOff", "Sound Off")}},
        update,
        {QStringLiteral("HelpMenu"), QStringLiteral("Help "), {command("HelpShow", "Show"), about}},
    };
}

QList<MenuSpec> menuBar2()
{
    return {
        {QStringLiteral("FileMenu"),
         QStringLiteral("&File"),
         {command("FilePrintHelp", "Print Help", "Cmd+P"), quit()}},
        editMenu("EditSeparator1", "EditSeparator2"),
    };
}

}
