#include "maintenance/SetEditor.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "maintenance/TitleRules.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

SetEditor::SetEditor(const GameSetFiles &files)
    : m_files(files)
{
}

int SetEditor::firstEmptyTile() const
{
    const auto empty =
        std::find_if(m_set.names.begin(), m_set.names.end(), [](const QString &name) { return name.isEmpty(); });
    return empty == m_set.names.end() ? -1 : int(empty - m_set.names.begin());
}

bool SetEditor::anyTileFilled() const
{
    return std::any_of(m_set.names.begin(), m_set.names.end(), [](const QString &name) { return !name.isEmpty(); });
}

void SetEditor::startNew()
{
    m_set.tiles.fill(QImage());
    m_set.names.fill(QString());
    // A set may be started without a new title (Load Image after Get Game Set); its unfilled
    // squares must not carry the pictures of the set read last.
    m_set.composite = TileGrid::blankComposite();
    m_settledTitle.clear();
}

void SetEditor::load(const QString &title)
{
    m_set = m_files.read(title);
    m_set.composite = standardComposite(m_set.composite);
    // A stored set is edited under its own title.
    m_settledTitle = title;
}

QString SetEditor::titleRefusal(const QString &title) const
{
    // A stored set keeps its own title, whatever characters another system allowed in it.
    if (!m_settledTitle.isEmpty() && title == m_settledTitle)
        return {};
    if (!GameSetFiles::isSafeName(title))
        return TitleRules::unsafeMessage();
    QStringList stored = m_files.list(GameSetFiles::Listing::All);
    stored << BuiltInNames::Adult << BuiltInNames::Child;
    const QString taken = TitleRules::takenBy(title, stored);
    return taken.isEmpty() ? QString() : TitleRules::takenMessage(taken);
}

SetEditor::Added SetEditor::add(const QString &title, const QImage &picture, const QString &name)
{
    const int tile = firstEmptyTile();
    if (tile < 0)
        return {Result::Full};
    const QImage composite = withTile(m_set.composite, tile, picture);
    if (!m_files.writeComposite(title, composite))
        return {Result::WriteFailed};
    // The composite on disk now holds the picture; until the names file says so the square
    // counts as unfilled, which is why the composite may follow the file even if the names fail.
    m_set.composite = composite;
    TileNames names = m_set.names;
    names[tile] = name;
    if (!m_files.writeNames(title, names))
        return {Result::WriteFailed};
    m_set.tiles[tile] = picture;
    m_set.names[tile] = name;
    return {Result::Done, tile};
}

SetEditor::Result SetEditor::rename(const QString &title, int tile, const QString &name)
{
    TileNames names = m_set.names;
    names[tile] = name;
    // A set is never left as a names file alone: under a title whose files were deleted,
    // the composite goes first.
    const bool pictureMissing = !QFileInfo::exists(m_files.picturePath(title));
    if ((pictureMissing && !m_files.writeComposite(title, m_set.composite)) || !m_files.writeNames(title, names))
        return Result::WriteFailed;
    m_set.names[tile] = name;
    return Result::Done;
}

SetEditor::Result SetEditor::remove(const QString &title, int tile)
{
    const QImage blank = TileGrid::blankTile();
    const QImage composite = withTile(m_set.composite, tile, blank);
    TileNames names = m_set.names;
    names[tile].clear();
    if (!m_files.writeComposite(title, composite))
        return Result::WriteFailed;
    if (!m_files.writeNames(title, names)) {
        // The tile is still named on disk, so its picture goes back into the composite.
        m_files.writeComposite(title, m_set.composite);
        return Result::WriteFailed;
    }
    m_set.tiles[tile] = blank;
    m_set.names[tile].clear();
    m_set.composite = composite;
    return Result::Done;
}

QImage SetEditor::standardComposite(const QImage &read)
{
    // New tiles are drawn into it and it is saved whole.
    if (read.size() == QSize(TileGrid::CompositeWidth, TileGrid::CompositeHeight)
        && read.format() == QImage::Format_RGB32)
        return read;
    QImage composite = TileGrid::blankComposite();
    if (!read.isNull()) {
        QPainter painter(&composite);
        painter.drawImage(QPoint(0, 0), read);
    }
    return composite;
}

QImage SetEditor::withTile(const QImage &composite, int tile, const QImage &picture)
{
    QImage result = composite;
    QPainter painter(&result);
    painter.drawImage(QRect(TileGrid::origin(tile), QSize(TileGrid::Side, TileGrid::Side)), picture);
    return result;
}
