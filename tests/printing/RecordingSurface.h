#pragma once

#include "printing/PageSurface.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

// Records every drawing call with the font and text size in effect at that moment.
class RecordingSurface : public PageSurface
{
public:
    enum class Kind {
        Font,
        Size,
        Text,
        Rect,
        Image,
        NewPage,
        Shuffle
    };

    struct Call
    {
        Kind kind;
        QString text;   // font family or text
        QPoint at;
        int width = 0;   // wrap width, rectangle width or logical image width
        int height = 0;
        int size = 0;     // text size set by this call, or in effect for a text
        QString family;   // family in effect for a text
        qint64 imageKey = 0;
    };

    QList<Call> calls;

    void setTextFont(const QString &family) override
    {
        m_family = family;
        calls.append({Kind::Font, family, {}, 0, 0, 0, {}, 0});
    }
    void setTextSize(int points) override
    {
        m_size = points;
        calls.append({Kind::Size, {}, {}, 0, 0, points, {}, 0});
    }
    void drawText(const QString &text, int x, int y, int wrapWidth) override
    {
        calls.append({Kind::Text, text, {x, y}, wrapWidth, 0, m_size, m_family, 0});
    }
    void drawRect(int x, int y, int width, int height) override
    {
        calls.append({Kind::Rect, {}, {x, y}, width, height, 0, {}, 0});
    }
    void drawImage(const QImage &image, int x, int y) override
    {
        const QSize logical = image.deviceIndependentSize().toSize();
        calls.append({Kind::Image, {}, {x, y}, logical.width(), logical.height(), 0, {}, image.cacheKey()});
    }
    bool newPage() override
    {
        calls.append({Kind::NewPage, {}, {}, 0, 0, 0, {}, 0});
        return true;
    }
    // Marks where the arrangement was reshuffled, for checking the order of steps.
    void markShuffle() { calls.append({Kind::Shuffle, {}, {}, 0, 0, 0, {}, 0}); }

    QList<Call> ofKind(Kind kind) const
    {
        QList<Call> result;
        for (const Call &call : calls) {
            if (call.kind == kind)
                result.append(call);
        }
        return result;
    }
    // Index of the first call matching the predicate from the given index on, or -1.
    template<typename Predicate> int indexOf(Predicate predicate, int from = 0) const
    {
        for (int i = from; i < calls.size(); ++i) {
            if (predicate(calls[i]))
                return i;
        }
        return -1;
    }

private:
    QString m_family;
    int m_size = 0;
};
