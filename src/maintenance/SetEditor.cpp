#include "maintenance/SetEditor.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "maintenance/TitleRules.h"

#include <QFile>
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
    TileNames names = m_set.names;
    names[tile] = name;
    if (!m_files.writeSet(title, composite, names))
        return {Result::WriteFailed};
    m_set.composite = composite;
    m_set.tiles[tile] = picture;
    m_set.names[tile] = name;
    return {Result::Done, tile};
}

SetEditor::Result SetEditor::addBatch(const QString &title, const QList<Placement> &placements)
{
    const std::optional<Batch> batch = prepareBatch(title, placements);
    if (!batch)
        return Result::Full;
    const Result result = writeBatch(m_files, *batch);
    if (result == Result::Done)
        commitBatch(*batch);
    return result;
}

std::optional<SetEditor::Batch> SetEditor::prepareBatch(const QString &title, const QList<Placement> &placements) const
{
    Batch batch{title, placements, m_set.composite, m_set.names};
    for (const Placement &placement : placements) {
        if (placement.tile < 0 || placement.tile >= TileGrid::Count || !batch.names[placement.tile].isEmpty()
            || placement.name.isEmpty())
            return std::nullopt;
        batch.names[placement.tile] = placement.name;
    }
    QPainter painter(&batch.composite);
    for (const Placement &placement : placements)
        painter.drawImage(QRect(TileGrid::origin(placement.tile), QSize(TileGrid::Side, TileGrid::Side)),
                          placement.picture);
    return batch;
}

SetEditor::Result SetEditor::writeBatch(const GameSetFiles &files, const Batch &batch)
{
    // Both files as one change: a kill in between leaves neither new pictures without names nor
    // names without pictures.
    return files.writeSet(batch.title, batch.composite, batch.names) ? Result::Done : Result::WriteFailed;
}

void SetEditor::commitBatch(const Batch &batch)
{
    m_set.composite = batch.composite;
    for (const Placement &placement : batch.placements)
        m_set.tiles[placement.tile] = placement.picture;
    m_set.names = batch.names;
}

SetEditor::Result SetEditor::rename(const QString &title, int tile, const QString &name)
{
    TileNames names = m_set.names;
    names[tile] = name;
    // A set is never left as a names file alone: under a title whose files were deleted, the
    // composite is written with it.
    const bool pictureMissing = !QFileInfo::exists(m_files.picturePath(title));
    if (pictureMissing ? !m_files.writeSet(title, m_set.composite, names) : !m_files.writeNames(title, names))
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
    // One change of both files: a blank square must never keep its name.
    if (!m_files.writeSet(title, composite, names))
        return Result::WriteFailed;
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
