#pragma once

#include <QString>

#include <array>

// The program's user guide as the Help window shows and prints it.
namespace HelpText {

struct Range
{
    int start = 0;
    int length = 0;
};

// Paragraphs are separated by empty lines; each section opens with a heading line ending in ":".
QString text();

// The opening sentence and the five section headings, colon included, line breaks excluded.
// Fixed numbers rather than a search: whoever rewords the guide sets them anew.
inline constexpr std::array<Range, 6> Emphasis{{
    {0, 101},     // opening sentence
    {103, 12},    // "Game Window:"
    {1459, 24},   // "Game Maintenance Window:"
    {2706, 14},   // "Marvelo Cards:"
    {3266, 17},   // "Help Information:"
    {3733, 12},   // "Icon Credit:"
}};

}
