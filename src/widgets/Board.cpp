#include "widgets/Board.h"

#include "data/TileGrid.h"
#include "widgets/BorderFrame.h"
#include "widgets/Controls.h"
#include "widgets/PictureCanvas.h"

#include <QLabel>

void Board::build(QWidget *content, const std::array<int, 3> &labelTops, const QString &cellNamePattern)
{
    const QFont plain = content->font();
    for (int i = 0; i < TileGrid::Count; ++i) {
        const int left = 20 + 95 * TileGrid::column(i);
        const int top = 20 + 111 * TileGrid::row(i);
        frames[i] = new BorderFrame(content);
        frames[i]->setGeometry(left, top, 95, 95);
        canvases[i] = new PictureCanvas(content);
        canvases[i]->setGeometry(left + 1, top + 1, 93, 93);
        frames[i]->holdCanvas(canvases[i]);
        canvases[i]->setAccessibleName(cellNamePattern.arg(i + 1));
        labels[i] = Controls::label(content, QString(), QRect(left, labelTops[TileGrid::row(i)], 95, 16), plain,
                                    Qt::AlignLeft | Qt::AlignVCenter);
        labels[i]->setAccessibleDescription(QStringLiteral("name under ") + cellNamePattern.arg(i + 1));
    }
}
