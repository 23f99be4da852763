#include "maintenance/SetEditor.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/Module1.h"
#include "maintenance/TitleRules.h"

#include <QFileInfo>
#include <QPainter>

SetEditor::SetEditor(const GameSetFiles &files, Module1 &set)
    : m_files(files)
    , m_set(set)
{
}

void SetEditor::startNew()
{
    m_set.clearTiles();
    // A set may be started without a new title (Load Image after Get Game Set); its unfilled
    // squares must not carry the pictures of the set read last.
    m_set.MP = TileGrid::blankComposite();
    m_settledTitle.clear();
}

void SetEditor::load(const QString &title)
{
    m_set.takeSet(m_files.read(title));
    m_set.MP = standardComposite(m_set.MP);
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
    const int tile = m_set.firstEmptyTile();
    if (tile < 0)
        return {Result::Full};
    const QImage composite = withTile(m_set.MP, tile, picture);
    TileNames names = m_set.MatrixNames;
    names[tile] = name;
    if (!m_files.writeSet(title, composite, names))
        return {Result::WriteFailed};
    m_set.MP = composite;
    m_set.Matrix[tile] = picture;
    m_set.MatrixNames[tile] = name;
    return {Result::Done, tile};
}

SetEditor::Result SetEditor::rename(const QString &title, int tile, const QString &name)
{
    TileNames names = m_set.MatrixNames;
    names[tile] = name;
    // A set is never left as a names file alone: under a title whose files were deleted, the
    // composite is written with it.
    const bool pictureMissing = !QFileInfo::exists(m_files.picturePath(title));
    if (pictureMissing ? !m_files.writeSet(title, m_set.MP, names) : !m_files.writeNames(title, names))
        return Result::WriteFailed;
    m_set.MatrixNames[tile] = name;
    return Result::Done;
}

SetEditor::Result SetEditor::remove(const QString &title, int tile)
{
    const QImage blank = TileGrid::blankTile();
    const QImage composite = withTile(m_set.MP, tile, blank);
    TileNames names = m_set.MatrixNames;
    names[tile].clear();
    // One change of both files: a blank square must never keep its name.
    if (!m_files.writeSet(title, composite, names))
        return Result::WriteFailed;
    m_set.Matrix[tile] = blank;
    m_set.MatrixNames[tile].clear();
    m_set.MP = composite;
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
