/*
 * Supplies the user guide as one plain string, which the Help window loads with setPlainText and
 * then emphasises by the fixed ranges in HelpText::Emphasis; HelpPrinter prints that window's
 * document, so the emphasis is printed too.
 */
#include "info/HelpText.h"

namespace HelpText {

// Nothing is searched for at run time, so the emphasis depends only on where the headings sit in
// this string.
QString text()
{
    // Every character here counts toward the positions in HelpText::Emphasis. For example, the
    // opening sentence starts at 0 and runs 101 characters; the "\n\n" after it puts "Game
    // Window:" at 103, 12 characters long. Each "\n" becomes one paragraph break in the window's
    // document and takes one position there, so offsets counted in this string hold there too.
    // Adding or removing a word before a heading moves that heading and every later one, and the
    // window then emphasises the wrong characters. It skips a range only when the range starts
    // past the end of the text.
    return QStringLiteral(
        "Marvelo was made for players who would rather play a bingo-like game with pictures than with "
        "numbers.\n\n"
        "Game Window:\n"
        "The Game Window opens when Marvelo starts. It holds a board of 24 boxes, a large frame for "
        "the picture called last, its name and the name of the game set in play. Press \"Get Game Set\" "
        "to open a small chooser that lists the game sets ready for play; select one and press "
        "\"Choose Set\", or double-click it, to start a new game with that set.\n\n"
        "Press \"Call\" (or Return) to call a random picture: it appears in the large frame with its "
        "name and fills the next box of the board, and when \"Sound On\" is chosen in the Sound menu "
        "its name is spoken aloud. \"Call\" rests for two seconds after each call, and after all 24 "
        "pictures the game is over. \"New Game\" asks first, then plays the same pictures again in a "
        "new order. Click a called picture on the board to see it again in the large frame.\n\n"
        "Two game sets, \"Default Adult\" and \"Default Child\", come with Marvelo, and you can make your "
        "own. The built-in pictures are made from Noto Color Emoji glyphs (Copyright 2022 Google "
        "Inc., SIL Open Font License 1.1) and from drawings by the Marvelo project.\n\n"
        "Game Maintenance Window:\n"
        "Choose \"Open Game Maintenance Window\" in the \"Maintain Game Sets\" menu. To make a set, press "
        "\"New Game Set\" and type a title of up to 13 characters that no other set has; the characters "
        "/ \\ : * ? \" < > | and a leading dot are not allowed. Press \"Load Image\" and choose a JPEG "
        "picture: it is stretched to fill the large frame, so square pictures look best. Type a short "
        "name for it (up to 13 characters, no commas) and press \"Add to Game Set\": the picture fills "
        "the first free frame from the top left and is saved at once.\n\n"
        "Click a small frame to select its picture, then press \"Delete image\" to remove it, or change "
        "its name and press \"Update\". A set may be kept with free frames, but only sets with all 24 "
        "pictures can be played. \"Get Game Set\" lists your own sets: select one and press \"Choose "
        "Set\" (or double-click it) to edit it, or \"Delete Set\" to delete it. The built-in sets cannot "
        "be changed. Every change is saved as soon as it is made. Close both windows with their close "
        "boxes; the Game Window then goes on with its own set.\n\n"
        "Marvelo Cards:\n"
        "Every player needs a card. Choose how many sheets to print in the \"Print Batch Size\" menu "
        "(1, 5, 10, 20, 50 or 100), then choose \"Print Card Batch (Portrait)\" in the File menu for "
        "one card per sheet or \"Print Card Batch (Landscape)\" for two cards per sheet. Each card is a "
        "five-by-five grid holding all 24 pictures of the set in play in a random order around a free "
        "centre square. Printing cards starts a new game with a fresh call order. The game host "
        "decides the winning pattern: a row, a column, a diagonal, the four corners or a full card.\n\n"
        "Help Information:\n"
        "Choose \"Show\" in the Help menu to open this window. To print the help text, choose \"Print "
        "Help...\" in the File menu, or \"Print Help\" in this window's File menu (Ctrl+P, or Command+P "
        "on a Mac); every page shows its number and the time of printing, and the Help window closes "
        "afterwards. \"About...\" shows the version of Marvelo and links to its web site, and \"Check "
        "Now\" in the \"Check for Update\" menu tells you whether a newer version is available.\n\n"
        "Icon Credit:\n"
        "The Marvelo icon was made by the Marvelo project.");
}

}
