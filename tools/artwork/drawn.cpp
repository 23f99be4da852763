#include "drawn.h"

#include "emoji.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <array>
#include <utility>
#include <vector>

namespace artwork {
namespace {

// A palette close to the emoji font's own, so drawn tiles sit well beside it.
const QColor kGrass(0x8B, 0xC3, 0x4A);
const QColor kGrassDark(0x68, 0x9F, 0x38);
const QColor kWood(0xC6, 0x8A, 0x4E);
const QColor kWoodDark(0x8D, 0x5A, 0x2B);
const QColor kSteel(0xB0, 0xBE, 0xC5);
const QColor kSteelDark(0x54, 0x6E, 0x7A);
const QColor kCharcoal(0x37, 0x47, 0x4F);
const QColor kRed(0xE5, 0x39, 0x35);
const QColor kBlue(0x1E, 0x88, 0xE5);
const QColor kYellow(0xFD, 0xD8, 0x35);
const QColor kOutline(0x9E, 0x9E, 0x9E);

struct PlacedGlyph
{
    QRectF rect;
    bool mirrored = false;

    // A point given as fractions of the glyph as the font draws it, so features
    // added by hand can be anchored to parts of the glyph.
    QPointF at(qreal fx, qreal fy) const
    {
        const qreal x = mirrored ? 1.0 - fx : fx;
        return {rect.left() + x * rect.width(), rect.top() + fy * rect.height()};
    }
};

PlacedGlyph drawGlyph(QPainter &p, const QImage &glyph, QPointF centre, qreal height, bool mirrored = false,
                      qreal angle = 0)
{
    const qreal width = height * glyph.width() / glyph.height();
    p.save();
    p.translate(centre);
    p.rotate(angle);
    if (mirrored)
        p.scale(-1, 1);
    p.drawImage(QRectF(-width / 2, -height / 2, width, height), glyph);
    p.restore();
    return {QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height), mirrored};
}

void ball(QPainter &p, QPointF centre, qreal radius, const QColor &colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    // A darker lower crescent and a small highlight give the flat disc volume,
    // the way the font shades its round objects.
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath lit;
    lit.addEllipse(centre - QPointF(radius * 0.18, radius * 0.22), radius * 0.92, radius * 0.92);
    p.setBrush(colour.darker(135));
    p.drawPath(disc.subtracted(lit));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(centre + QPointF(-radius * 0.4, -radius * 0.42), radius * 0.28, radius * 0.2);
    p.restore();
}

void stroke(QPainter &p, const QPainterPath &path, const QColor &colour, qreal width,
            Qt::PenCapStyle cap = Qt::RoundCap)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void line(QPainter &p, QPointF from, QPointF to, const QColor &colour, qreal width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPath path(from);
    path.lineTo(to);
    stroke(p, path, colour, width, cap);
}

// ---------------------------------------------------------------------------

void shuttlecock(QPainter &p, QPointF cork, qreal angle, qreal scale)
{
    p.save();
    p.translate(cork);
    p.rotate(angle);
    p.scale(scale, scale);
    // Drawn pointing up: cork at the origin, feathers opening upwards.
    QPainterPath skirt;
    skirt.moveTo(-9, -4);
    skirt.lineTo(-22, -50);
    for (int i = 0; i < 4; ++i)
        skirt.quadTo(-22 + 11 * i + 5.5, -56, -22 + 11 * (i + 1), -50);
    skirt.lineTo(9, -4);
    skirt.closeSubpath();
    p.setPen(QPen(kOutline, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(skirt);
    for (int i = 1; i < 4; ++i)
        line(p, QPointF(-9 + 4.5 * i, -5), QPointF(-22 + 11 * i, -50), kOutline, 1.6);
    // Thread band holding the feathers.
    QPainterPath band;
    band.moveTo(-12.5, -16);
    band.lineTo(12.5, -16);
    stroke(p, band, kRed, 5, Qt::FlatCap);
    // Cork.
    p.setPen(QPen(kOutline, 2.2));
    p.setBrush(QColor(0xF5, 0xF5, 0xF5));
    QPainterPath cork_;
    cork_.moveTo(-10, -5);
    cork_.arcTo(QRectF(-10, -15, 20, 24), 180, 180);
    cork_.closeSubpath();
    p.drawPath(cork_);
    p.restore();
}

}   // namespace

void paintBadminton(QPainter &p)
{
    // The font's badminton and tennis pictures are the same blue racquet; a red
    // racquet and a much larger shuttlecock keep the two tiles apart.
    QImage glyph = recolouredBlue(emojiGlyph(0x1F3F8), 2);
    {
        // The font's own small shuttlecock sits in the upper left corner, clear of
        // the racquet; it is replaced by the drawn one.
        QPainter eraser(&glyph);
        eraser.setCompositionMode(QPainter::CompositionMode_Clear);
        eraser.fillRect(QRectF(0, 0, glyph.width() * 0.42, glyph.height() * 0.36), Qt::transparent);
    }
    drawGlyph(p, glyph, {110, 100}, 170);
    shuttlecock(p, {58, 66}, 135, 1.25);
}

void paintCroquet(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGrassDark);
    p.drawEllipse(QRectF(4, 146, 192, 46));
    p.setBrush(kGrass);
    p.drawEllipse(QRectF(12, 146, 176, 38));

    ball(p, {48, 158}, 16, kBlue);

    QPainterPath hoop(QPointF(24, 172));
    hoop.lineTo(24, 96);
    hoop.arcTo(QRectF(24, 72, 48, 48), 180, -180);
    hoop.lineTo(72, 172);
    stroke(p, hoop, kOutline, 10, Qt::FlatCap);
    stroke(p, hoop, Qt::white, 6, Qt::FlatCap);

    ball(p, {102, 146}, 21, kRed);

    // Mallet: shaft behind the head, grip at the top.
    line(p, {158, 126}, {170, 14}, kWoodDark, 10);
    line(p, {167, 40}, {170, 14}, kCharcoal, 12);
    const QRectF head(124, 118, 72, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(kWood);
    p.drawRoundedRect(head, 9, 9);
    p.setBrush(kWoodDark);
    p.drawRoundedRect(QRectF(head.left(), head.center().y() + 5, head.width(), head.height() / 2 - 5), 7, 7);
    p.setBrush(kBlue);
    p.drawRect(QRectF(head.left() + 9, head.top(), 7, head.height()));
    p.drawRect(QRectF(head.right() - 16, head.top(), 7, head.height()));
}

void paintHorseJumping(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    p.drawRoundedRect(QRectF(0, 176, 200, 12), 6, 6);

    // The upright's posts stand behind the striped poles.
    for (qreal x : {14.0, 176.0}) {
        p.setPen(QPen(kOutline, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x, 96, 10, 84));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(x, 96, 10, 10));
    }
    for (qreal y : {120.0, 148.0}) {
        const QRectF pole(8, y, 184, 10);
        p.setPen(QPen(kRed.darker(130), 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(pole, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        for (qreal x = pole.left() + 1; x < pole.right() - 10; x += 36)
            p.drawRect(QRectF(x, pole.top() + 0.8, 18, pole.height() - 1.6));
    }

    // Nose up and hooves well above the top pole: the horse is in the air.
    drawGlyph(p, emojiGlyph(0x1F3C7), {96, 58}, 118, false, 18);
}

void paintJumpingRope(QPainter &p)
{
    // Shadow below a gap: the feet are off the ground.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawEllipse(QRectF(62, 182, 76, 12));

    const PlacedGlyph person = drawGlyph(p, emojiGlyph(0x1F9CD), {100, 100}, 140);
    const QPointF leftHand = person.at(0.1, 0.58);
    const QPointF rightHand = person.at(0.9, 0.58);

    QPainterPath rope(leftHand);
    rope.cubicTo(leftHand + QPointF(-70, -10), QPointF(30, 2), QPointF(100, 2));
    rope.cubicTo(QPointF(170, 2), rightHand + QPointF(70, -10), rightHand);
    stroke(p, rope, kRed, 5);
    for (const QPointF &hand : {leftHand, rightHand}) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(hand.x() - 4.5, hand.y() - 6, 9, 18), 4, 4);
    }
}

void paintHunting(QPainter &p)
{
    drawGlyph(p, emojiGlyph(0x1F332), {132, 62}, 124);

    // Rifle, drawn along its own axis then tilted.
    p.save();
    p.translate(4, 168);
    p.rotate(-24);
    p.setPen(Qt::NoPen);
    p.setBrush(kCharcoal);
    p.drawRect(QRectF(90, -8, 112, 8));                 // barrel
    p.drawRoundedRect(QRectF(62, -24, 56, 12), 5, 5);   // scope
    p.drawRect(QRectF(72, -14, 6, 8));
    p.drawRect(QRectF(102, -14, 6, 8));
    p.setBrush(kSteelDark);
    p.drawRect(QRectF(62, -10, 34, 14));   // action
    QPainterPath guard(QPointF(68, 3));
    guard.quadTo(76, 18, 86, 3);
    stroke(p, guard, kCharcoal, 3.5);
    QPainterPath stock(QPointF(0, -12));
    stock.lineTo(64, -10);
    stock.lineTo(64, 5);
    stock.lineTo(50, 6);
    stock.quadTo(26, 10, 5, 24);
    stock.lineTo(0, 24);
    stock.closeSubpath();
    p.setBrush(kWood);
    p.drawPath(stock);
    p.drawRoundedRect(QRectF(94, -2, 52, 10), 4, 4);   // fore-end
    p.setBrush(kWoodDark);
    p.drawRect(QRectF(0, -12, 6, 36));   // butt pad
    p.restore();

    // Blaze orange, the hunter's colour; the font's cap is blue.
    drawGlyph(p, recolouredBlue(emojiGlyph(0x1F9E2), 22, 230), {144, 150}, 74);
}

namespace {

// Pip positions on a 3x3 grid, the way dominoes are laid out.
std::vector<std::pair<int, int>> pips(int count)
{
    switch (count) {
    case 1:
        return {{1, 1}};
    case 2:
        return {{0, 0}, {2, 2}};
    case 3:
        return {{0, 0}, {1, 1}, {2, 2}};
    case 4:
        return {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    case 5:
        return {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};
    case 6:
        return {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}};
    default:
        return {};
    }
}

void domino(QPainter &p, QPointF centre, qreal angle, int top, int bottom)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF face(-25, -48, 50, 96);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xBD, 0xBD, 0xBD));
    p.drawRoundedRect(face.translated(5, 5), 9, 9);
    p.setPen(QPen(QColor(0x75, 0x75, 0x75), 2.5));
    p.setBrush(QColor(0xFF, 0xFD, 0xF5));
    p.drawRoundedRect(face, 9, 9);
    line(p, {-16, 0}, {16, 0}, QColor(0x75, 0x75, 0x75), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x32, 0x38));
    for (const auto &[half, count] : std::array{std::pair{-1, top}, std::pair{1, bottom}})
        for (const auto &[col, row] : pips(count))
            p.drawEllipse(QPointF((col - 1) * 13.0, half * 24.0 + (row - 1) * 13.0), 5.2, 5.2);
    p.restore();
}

}   // namespace

void paintDominoes(QPainter &p)
{
    domino(p, {64, 92}, -14, 6, 3);
    domino(p, {132, 90}, 12, 5, 2);
    domino(p, {100, 162}, 90, 4, 1);
}

namespace {

void horseshoe(QPainter &p, QPointF centre, qreal angle, qreal scale, qreal squash = 1)
{
    p.save();
    p.translate(centre);
    // Squashing before turning lays the shoe flat on the ground.
    p.scale(1, squash);
    p.rotate(angle);
    p.scale(scale, scale);
    // Drawn with the toe up and heels down, about 70 units tall.
    QPainterPath centreLine(QPointF(-20, 34));
    centreLine.cubicTo(-32, 6, -28, -28, 0, -28);
    centreLine.cubicTo(28, -28, 32, 6, 20, 34);
    QPainterPathStroker stroker;
    stroker.setWidth(17);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath shoe = stroker.createStroke(centreLine).simplified();
    p.setPen(QPen(kSteelDark, 3));
    p.setBrush(kSteel);
    p.drawPath(shoe);
    p.setPen(Qt::NoPen);
    p.setBrush(kCharcoal);
    for (qreal t : {0.12, 0.25, 0.38, 0.62, 0.75, 0.88})
        p.drawEllipse(centreLine.pointAtPercent(t), 2.6, 2.6);
    p.restore();
}

}   // namespace

void paintHorseshoes(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD4, 0xA5, 0x5A));
    p.drawEllipse(QRectF(56, 150, 140, 40));
    p.setBrush(QColor(0xE6, 0xC0, 0x7E));
    p.drawEllipse(QRectF(64, 150, 124, 32));

    // A ringer lying round the foot of the stake.
    horseshoe(p, {128, 166}, 90, 1.0, 0.42);
    p.setPen(Qt::NoPen);
    p.setBrush(kSteelDark);
    p.drawRoundedRect(QRectF(122, 70, 12, 98), 5, 5);
    p.setBrush(kCharcoal);
    p.drawEllipse(QRectF(122, 66, 12, 8));

    QPainterPath flight(QPointF(80, 30));
    flight.quadTo(112, 16, 126, 58);
    p.save();
    p.setPen(QPen(kOutline, 3.5, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flight);
    p.restore();

    horseshoe(p, {44, 76}, -24, 1.25);
}

namespace {

void disc(QPainter &p, QPointF centre, qreal width, const QColor &colour)
{
    const qreal height = width * 0.55;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(150));
    p.drawEllipse(QRectF(centre.x() - width / 2, centre.y() - height / 2 + 4, width, height));
    p.setBrush(colour);
    p.drawEllipse(QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height));
    p.setBrush(colour.lighter(125));
    p.drawEllipse(QRectF(centre.x() - width / 4, centre.y() - height / 4, width / 2, height / 2));
    p.restore();
}

}   // namespace

void paintShuffleboard(QPainter &p)
{
    // The court recedes towards the top.
    const QPolygonF court({QPointF(8, 190), QPointF(192, 190), QPointF(150, 10), QPointF(50, 10)});
    p.setPen(QPen(QColor(0x00, 0x79, 0x6B), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0x4D, 0xB6, 0xAC));
    p.drawPolygon(court);

    QPainterPath lines;
    lines.moveTo(100, 24);
    lines.lineTo(58, 126);
    lines.lineTo(142, 126);
    lines.closeSubpath();
    lines.moveTo(100, 24);
    lines.lineTo(100, 126);
    lines.moveTo(88, 54);
    lines.lineTo(112, 54);
    lines.moveTo(75, 88);
    lines.lineTo(125, 88);
    lines.moveTo(44, 148);
    lines.lineTo(156, 148);
    stroke(p, lines, Qt::white, 4);

    disc(p, {86, 74}, 32, kYellow);
    disc(p, {120, 104}, 34, kRed);
    disc(p, {82, 166}, 40, kYellow);

    // Cue cupping the disc from behind.
    line(p, {90, 192}, {170, 236}, kWood, 7);
    QPainterPath head(QPointF(56, 176));
    head.quadTo(82, 206, 110, 180);
    stroke(p, head, kSteelDark, 7);
}

void paintPolo(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    p.drawRoundedRect(QRectF(-4, 176, 222, 12), 6, 6);

    // Facing the other way from the show jumper, hooves on the grass.
    const PlacedGlyph rider = drawGlyph(p, emojiGlyph(0x1F3C7), {84, 104}, 148, true);
    const QPointF hand = rider.at(0.34, 0.36);
    const QPointF malletHead(184, 170);
    // Pale cane with a dark edge, so the stick stands out against the brown horse.
    line(p, hand, malletHead, kWoodDark, 8);
    line(p, hand, malletHead, QColor(0xF0, 0xD0, 0x8A), 4.5);
    p.setPen(QPen(kWoodDark, 2));
    p.setBrush(QColor(0xF0, 0xD0, 0x8A));
    p.drawRoundedRect(QRectF(malletHead.x() - 20, malletHead.y() - 5, 40, 12), 6, 6);
    p.setPen(QPen(kOutline, 2.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(212, 168), 10, 10);
}

}   // namespace artwork
