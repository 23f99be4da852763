#pragma once

class QPainter;

namespace artwork {

// Pictures without a ready-made emoji. Each paints freely around a 200x200
// logical square; the caller crops to what was painted and fits that into the
// tile, so only the proportions inside one picture matter here.
void paintBadminton(QPainter &painter);
void paintCroquet(QPainter &painter);
void paintHorseJumping(QPainter &painter);
void paintJumpingRope(QPainter &painter);
void paintHunting(QPainter &painter);
void paintDominoes(QPainter &painter);
void paintHorseshoes(QPainter &painter);
void paintShuffleboard(QPainter &painter);
void paintPolo(QPainter &painter);

}   // namespace artwork
