#include "maintenance/GameSets.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "maintenance/BatchImport.h"
#include "maintenance/ImageImport.h"
#include "maintenance/ImageNameValidator.h"
#include "maintenance/ImportRequest.h"
#include "maintenance/PictureBatch.h"
#include "maintenance/TileRecordings.h"
#include "maintenance/TitleRules.h"
#include "platform/BackgroundWork.h"
#include "platform/FileDialog.h"
#include "platform/FileType.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "widgets/Board.h"
#include "widgets/BorderFrame.h"
#include "widgets/Controls.h"
#include "widgets/DefaultButton.h"
#include "widgets/MenuBar.h"
#include "widgets/PictureCanvas.h"
#include "widgets/SingleWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

const QString GameSets::LoadImageCaption = QStringLiteral("Load Image");
const QString GameSets::DeleteImageCaption = QStringLiteral("Delete image");
const QString GameSets::AddCaption = QStringLiteral("Add to Game Set");
const QString GameSets::UpdateCaption = QStringLiteral("Update");

namespace {

const QString FullMessage =
    QStringLiteral("This Game Set is full!  You must delete an Image if you want to add an Image");
const QString NoNameMessage = QStringLiteral("You need to enter the name of this Image");
const QString NoTitleMessage = QStringLiteral("First, you need to enter a Game Set Name!");
const QString DefaultSetMessage =
    QStringLiteral("Sorry, you do not have permission to delete any Pictures in a Default Set!");
const QString DeletedSetMessage =
    QStringLiteral("The Game Set of these Images has been deleted.  Please choose a Game Set with Get Game Set, "
                   "or start one with New Game Set.");
const QString BadNameMessage = QStringLiteral("An Image name cannot contain commas or control characters.");
// A box appears only for a batch that takes longer than this, so a few pictures never flash one.
constexpr int ProgressDelayMs = 500;

// Holds back what the user does with the mouse and the keyboard, in every window, while a batch
// is written: the writes take a moment on a slow disk, and nothing may change the set meanwhile.
class InputBlock : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
};

// Files are copied into the set, never moved: a source told "moved" may delete its originals.
bool acceptAsCopy(QDropEvent *event)
{
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}

QLineEdit *makeField(QWidget *parent, const QRect &geometry, const QString &accessibleName)
{
    QLineEdit *field = Controls::largeField(parent, geometry, accessibleName);
    field->setMaxLength(GameSets::TextLimit);
    field->setEnabled(false);
    // A disabled field still shows the set's title or the tile's name; keep it legible.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    field->setPalette(palette);
    return field;
}
}

GameSets::GameSets(Services &services, const GameSetFiles &files, MenuBar &menuBar1, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_files(files)
    , m_editor(files)
    , m_recordings(new TileRecordings(services, files, *this))
{
    setObjectName(QStringLiteral("GameSets"));
    setWindowTitle(QStringLiteral("Game Maintenance"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    content->setFixedSize(800, 600);
    menuBar1.attachTo(this, content);
    buildControls(content);
    DefaultButton::enableReturnKey(this);

    setAcceptDrops(true);
    PictureName->installEventFilter(this);
    GameSetName->installEventFilter(this);
    m_import = new BatchImport(this);
    // Made once, with the window, and used for every batch: a dialog shown for the first time is
    // laid out and polished, which would hold up the window just when it should stay smooth.
    m_progress = new QProgressDialog(this);
    m_progress->setWindowTitle(windowTitle());
    m_progress->setCancelButtonText(QStringLiteral("Cancel"));
    // Once shown, it keeps the board as it is until the pictures are in or the user cancels.
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setLabelText(QStringLiteral("Adding pictures to the Game Set"));
    m_progress->ensurePolished();
    m_progress->adjustSize();
    m_progress->reset();
    m_progress->hide();
    connect(m_progress, &QProgressDialog::canceled, this, [this] {
        if (!m_importing)
            return;
        // Nothing has been written yet, and now nothing will be.
        m_import->cancel();
        endImportProgress();
    });
    connect(m_import, &BatchImport::progress, this, [this](int done, int total) {
        if (!m_importing)
            return;
        m_progress->setMaximum(total);
        m_progress->setValue(done);
    });
    connect(m_import, &BatchImport::finished, this, &GameSets::importFinished);

    // There is no set being edited yet.
    m_editor.startNew();
}

void GameSets::buildControls(QWidget *content)
{
    // Row 0's labels start right under their frames, one pixel lower than on the Game Window.
    m_board = new Board(content, {115, 226, 339}, QStringLiteral("tile %1"));
    connect(m_board, &Board::cellPressed, this, &GameSets::Canvas1_MouseDown);
    connect(m_board, &Board::cellReleased, this, &GameSets::Canvas1_MouseUp);
    for (int i = 0; i < TileGrid::Count; ++i) {
        PictureCanvas *cell = m_board->canvas(i);
        cell->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(cell, &QWidget::customContextMenuRequested, this,
                [this, i, cell](const QPoint &at) { Canvas1_ContextMenu(i, cell->mapToGlobal(at)); });
    }

    Info = Controls::label(content, QStringLiteral("click on an image to delete it or edit its name"),
                           QRect(276, 358, 323, 20), Controls::bold(content->font()), Qt::AlignCenter);
    Controls::setTextColour(Info, QColor(0xff, 0x00, 0x00));
    Info->hide();

    Rectangle2 = new BorderFrame(content);
    Rectangle2->setGeometry(20, 378, 202, 202);
    Canvas2 = new PictureCanvas(content);
    Canvas2->setGeometry(21, 379, 200, 200);
    Rectangle2->holdCanvas(Canvas2);
    Canvas2->setAccessibleName(QStringLiteral("Image preview"));

    LoadJPG = Controls::button(content, LoadImageCaption, QRect(334, 388, 130, 20));
    LoadJPG->setEnabled(false);
    GetGameSet = Controls::button(content, QStringLiteral("Get Game Set"), QRect(650, 388, 130, 20));
    StaticText1 = Controls::heading(content, QStringLiteral("Image Name"), QRect(305, 422, 188, 28));
    PictureName = makeField(content, QRect(305, 451, 188, 28), QStringLiteral("Image Name"));
    PictureName->setValidator(new ImageNameValidator(PictureName));
    SaveSet = Controls::button(content, AddCaption, QRect(334, 495, 130, 20));
    SaveSet->setEnabled(false);
    NewSet = Controls::button(content, QStringLiteral("New Game Set"), QRect(649, 495, 130, 20));
    StaticText3 = Controls::heading(content, QStringLiteral("Game Set Name"), QRect(305, 522, 188, 28));
    GameSetName = makeField(content, QRect(305, 551, 188, 28), QStringLiteral("Game Set Name"));

    LB1 = new QListWidget(content);
    LB1->setGeometry(528, 425, 100, 98);
    LB1->setAccessibleName(QStringLiteral("Stored Game Set titles"));
    LB1->hide();

    setTabOrder(PictureName, SaveSet);
    setTabOrder(SaveSet, GameSetName);
    setTabOrder(GameSetName, LoadJPG);
    setTabOrder(LoadJPG, NewSet);
    setTabOrder(NewSet, GetGameSet);

    connect(NewSet, &QPushButton::clicked, this, &GameSets::NewSet_Action);
    connect(LoadJPG, &QPushButton::clicked, this, &GameSets::LoadJPG_Action);
    connect(SaveSet, &QPushButton::clicked, this, &GameSets::SaveSet_Action);
    connect(GetGameSet, &QPushButton::clicked, this, &GameSets::GetGameSet_Action);
    connect(GameSetName, &QLineEdit::textChanged, this, &GameSets::GameSetName_TextChange);
    connect(PictureName, &QLineEdit::textChanged, this, &GameSets::PictureName_TextChange);
}

bool GameSets::isReady() const
{
    return Canvas2->hasPicture() && !PictureName->text().isEmpty() && !GameSetName->text().isEmpty();
}

void GameSets::GameSetName_TextChange()
{
    if (isReady()) {
        SaveSet->setEnabled(true);
        DefaultButton::make(SaveSet);
    } else {
        SaveSet->setEnabled(false);
        DefaultButton::takeAway(SaveSet);
    }
    LoadJPG->setEnabled(true);
    DefaultButton::make(LoadJPG);
}

void GameSets::PictureName_TextChange()
{
    if (isReady()) {
        SaveSet->setEnabled(true);
        return;
    }
    SaveSet->setEnabled(false);
    DefaultButton::takeAway(SaveSet);
    DefaultButton::make(LoadJPG);
}

void GameSets::NewSet_Action()
{
    clearImageAtHand();
    setFieldText(PictureName, QString());
    setFieldText(GameSetName, QString());
    LoadJPG->setEnabled(false);
    m_board->clear();
    m_editor.startNew();
    GameSetName->setEnabled(true);
    setFieldText(PictureName, QString());
    PictureName->setEnabled(false);
    setMode(Mode::Adding);
    GameSetName->setFocus();
    Info->hide();

    getListOfGameSetFiles();
    QStringList titles;
    for (int k = 0; k < LB1->count(); ++k)
        titles.append(LB1->item(k)->text());
    m_services.messages.showMessage(this, TitleRules::namingMessage(titles));
}

void GameSets::LoadJPG_Action()
{
    if (m_mode == Mode::Editing)
        deleteImage();
    else
        loadImage();
}

void GameSets::SaveSet_Action()
{
    if (PictureName->text().isEmpty()) {
        m_services.messages.showMessage(this, NoNameMessage);
        return;
    }
    // The field refuses such characters as they are typed; this guards texts put there otherwise.
    if (!ImageNameValidator::isAcceptable(PictureName->text())) {
        m_services.messages.showMessage(this, BadNameMessage);
        return;
    }
    if (m_mode == Mode::Editing)
        updateName();
    else
        addImage();
}

void GameSets::loadImage()
{
    if (TitleRules::isMissing(GameSetName->text())) {
        m_services.messages.showMessage(this, NoTitleMessage);
        setFieldText(GameSetName, QString());
        GameSetName->setEnabled(true);
        GameSetName->setFocus();
        return;
    }
    if (!acceptTitle(GameSetName->text()))
        return;
    setFieldText(PictureName, QString());
    const QString path = m_services.fileDialog.openFile(this, FileTypes1);
    if (path.isEmpty())
        return;
    const ImageImport::Result imported = ImageImport::load(path);
    if (imported.failure != ImageImport::Failure::None) {
        m_services.messages.showMessage(this, ImageImport::message(imported.failure, QFileInfo(path).fileName()));
        return;
    }
    showImageAtHand(imported.picture);
    setFieldText(PictureName, QString());
    PictureName->setEnabled(true);
    GameSetName->setEnabled(false);
    SaveSet->setEnabled(true);
    PictureName->setFocus();
}

void GameSets::addImage()
{
    if (m_editor.firstEmptyTile() < 0) {
        m_services.messages.showMessage(this, FullMessage);
        return;
    }
    if (!acceptTitleForWrite())
        return;
    const QString title = GameSetName->text();
    const SetEditor::Added added = m_editor.add(title, m_imageAtHand, PictureName->text());
    if (added.result != SetEditor::Result::Done) {
        reportFailedWrite(title);
        return;
    }
    // A recording left from a picture that was in this tile before would call the wrong name.
    m_recordings->forgetTile(title, added.tile);
    m_board->showCell(added.tile, editedSet().tiles[added.tile], editedSet().names[added.tile]);
    finishSave();
}

void GameSets::updateName()
{
    if (!acceptTitleForWrite())
        return;
    const QString title = GameSetName->text();
    const int tile = m_imageClicked;
    if (m_editor.rename(title, tile, PictureName->text()) != SetEditor::Result::Done) {
        reportFailedWrite(title);
        return;
    }
    m_board->setName(tile, editedSet().names[tile]);
    finishSave();
}

void GameSets::deleteImage()
{
    if (!acceptTitleForWrite())
        return;
    const QString title = GameSetName->text();
    const bool confirmed = m_services.messages.confirm(this, QStringLiteral("Do you really want to delete image of ")
                                                                 + PictureName->text() + QLatin1Char('?'));
    if (confirmed) {
        const int tile = m_imageClicked;
        if (m_editor.remove(title, tile) != SetEditor::Result::Done) {
            reportFailedWrite(title);
            return;
        }
        m_recordings->forgetTile(title, tile);
        m_board->clearCell(tile);
        clearImageAtHand();
        setFieldText(PictureName, QString());
        setMode(Mode::Adding);
        LoadJPG->setEnabled(true);
        DefaultButton::make(LoadJPG);
        PictureName->setEnabled(false);
    } else {
        setMode(Mode::Adding);
        LoadJPG->setEnabled(false);
        DefaultButton::takeAway(LoadJPG);
        SaveSet->setEnabled(false);
        PictureName->setEnabled(false);
        offerFirstEmptyTile();
    }
    showInfoIfAnyFilled();
}

void GameSets::finishSave()
{
    // A title typed over a board whose set was deleted becomes that board's set once written.
    GameSetName->setEnabled(false);
    SaveSet->setEnabled(false);
    LoadJPG->setEnabled(false);
    PictureName->setEnabled(false);
    DefaultButton::takeAway(LoadJPG);
    offerFirstEmptyTile();
    showInfoIfAnyFilled();
    clearImageAtHand();
    setFieldText(PictureName, QString());
    setMode(Mode::Adding);
}

bool GameSets::acceptTitle(const QString &title)
{
    const QString refusal = m_editor.titleRefusal(title);
    if (refusal.isEmpty()) {
        m_editor.settle(title);
        return true;
    }
    m_services.messages.showMessage(this, refusal);
    if (GameSetName->isEnabled()) {
        GameSetName->setFocus();
        GameSetName->selectAll();
    }
    return false;
}

bool GameSets::acceptTitleForWrite()
{
    // The set manager empties the title when it deletes the set on the board; the board stays
    // but there is nothing left to write to.
    if (GameSetName->text().isEmpty()) {
        m_services.messages.showMessage(this, DeletedSetMessage);
        return false;
    }
    return acceptTitle(GameSetName->text());
}

void GameSets::reportFailedWrite(const QString &title)
{
    m_services.messages.showMessage(
        this, QStringLiteral("Sorry, the Game Set ") + title
                  + QStringLiteral(" could not be saved.  Please check that the Game Sets folder can be written "
                                   "to and that the disk is not full."));
}

void GameSets::Canvas1_MouseDown(int)
{
    // The canvas accepts the press so that the release comes back to it.
}

void GameSets::Canvas1_MouseUp(int tile)
{
    if (tile < 0 || tile >= TileGrid::Count)
        return;
    if (BuiltInNames::isBuiltIn(GameSetName->text())) {
        m_services.messages.showMessage(this, DefaultSetMessage);
        return;
    }
    m_imageClicked = tile;
    if (!editedSet().names[tile].isEmpty()) {
        DefaultButton::takeAway(LoadJPG);
        showImageAtHand(editedSet().tiles[tile]);
        setFieldText(PictureName, editedSet().names[tile]);
        setMode(Mode::Editing);
        LoadJPG->setEnabled(true);
        DefaultButton::make(LoadJPG);
        PictureName->setEnabled(true);
    } else {
        setMode(Mode::Adding);
        DefaultButton::takeAway(SaveSet);
        DefaultButton::make(LoadJPG);
        clearImageAtHand();
        setFieldText(PictureName, QString());
    }
}

void GameSets::Canvas1_ContextMenu(int tile, const QPoint &globalPosition)
{
    if (tile < 0 || tile >= TileGrid::Count)
        return;
    if (QMenu *menu =
            m_recordings->menuFor(GameSetName->text(), tile, editedSet().tiles[tile], editedSet().names[tile]))
        menu->popup(globalPosition);
}

void GameSets::GetGameSet_Action()
{
    Q_EMIT setManagerRequested();
    endTileSelection();
    GameSetName->setEnabled(false);
    PictureName->setEnabled(false);
    LoadJPG->setEnabled(false);
    if (m_editor.firstEmptyTile() >= 0)
        LoadJPG->setEnabled(true);
    showInfoIfAnyFilled();
}

void GameSets::LoadNewGameSet()
{
    // A tile selected after the set manager was opened belongs to the board being replaced;
    // renaming or deleting it would hit the same tile of the loaded set.
    if (m_mode == Mode::Editing)
        endTileSelection();
    m_editor.load(m_selectedGameSet);
    for (int i = 0; i < TileGrid::Count; ++i)
        m_board->showCell(i, editedSet().tiles[i], editedSet().names[i]);
    // A stored set is edited under its own title, which cannot be changed here.
    GameSetName->setEnabled(false);
    LoadJPG->setEnabled(false);
    DefaultButton::takeAway(LoadJPG);
    offerFirstEmptyTile();
    showInfoIfAnyFilled();
}

void GameSets::getListOfGameSetFiles()
{
    LB1->clear();
    if (!m_files.folderExists())
        return;
    LB1->addItems(m_files.list(GameSetFiles::Listing::All));
}

void GameSets::setGameSetNameText(const QString &title)
{
    setFieldText(GameSetName, title);
}

void GameSets::editSet(const QString &title)
{
    m_selectedGameSet = title;
    setGameSetNameText(title);
    LoadNewGameSet();
    bringToFront(*this);
}

void GameSets::forgetDeletedSet(const QString &title)
{
    // Only the set on the board loses its title; the board itself stays as it is.
    if (GameSetName->text().compare(title, Qt::CaseInsensitive) == 0)
        setGameSetNameText(QString());
}

QString GameSets::editedSetTitle() const
{
    return GameSetName->text();
}

void GameSets::showImageAtHand(const QImage &picture)
{
    m_imageAtHand = picture;
    Canvas2->setPicture(picture);
}

void GameSets::clearImageAtHand()
{
    m_imageAtHand = QImage();
    Canvas2->removePicture();
}

void GameSets::setMode(Mode mode)
{
    m_mode = mode;
    LoadJPG->setText(mode == Mode::Editing ? DeleteImageCaption : LoadImageCaption);
    SaveSet->setText(mode == Mode::Editing ? UpdateCaption : AddCaption);
}

void GameSets::endTileSelection()
{
    setFieldText(PictureName, QString());
    clearImageAtHand();
    setMode(Mode::Adding);
}

void GameSets::offerFirstEmptyTile()
{
    if (m_editor.firstEmptyTile() < 0)
        return;
    LoadJPG->setEnabled(true);
    DefaultButton::make(LoadJPG);
    LoadJPG->setFocus();
}

void GameSets::showInfoIfAnyFilled()
{
    Info->setVisible(m_editor.anyTileFilled());
}

void GameSets::setFieldText(QLineEdit *field, const QString &text)
{
    // QLineEdit cuts a text that is set to its length limit; a stored title or name that is
    // longer must still be shown, and written back, as it is.
    const int limit = std::max<int>(TextLimit, text.size());
    // Raised before and lowered after, so that the limit never cuts the text on the way.
    if (limit > field->maxLength())
        field->setMaxLength(limit);
    const bool changed = field->text() != text;
    field->setText(text);
    // A title or name too long for the field is shown from its beginning, as it is read.
    field->setCursorPosition(0);
    if (limit != field->maxLength())
        field->setMaxLength(limit);
    // Qt reports no change when the text stays the same, but the field's rule looks at the rest
    // of the window too (the preview, the other field), which may have changed since it last ran.
    if (!changed) {
        if (field == PictureName)
            PictureName_TextChange();
        else if (field == GameSetName)
            GameSetName_TextChange();
    }
}

bool GameSets::isImporting() const
{
    return m_import->isRunning() || m_writing;
}

bool GameSets::importPictures(const ImportRequest &request)
{
    if (request.isEmpty())
        return false;
    if (isImporting()) {
        m_services.messages.beep();
        return true;
    }
    if (!acceptImportTarget())
        return true;
    int emptyTiles = 0;
    for (const QString &name : editedSet().names)
        emptyTiles += name.isEmpty() ? 1 : 0;

    m_progress->reset();
    m_progress->setLabelText(QStringLiteral("Adding pictures to the Game Set ") + GameSetName->text()
                             + QStringLiteral("..."));
    m_progress->setRange(0, 0);
    // Starts the count to its showing, from now.
    m_progress->setMinimumDuration(ProgressDelayMs);
    m_progress->setValue(0);
    m_importing = true;
    m_import->start(request, emptyTiles);
    return true;
}

bool GameSets::acceptImportTarget()
{
    const QString title = GameSetName->text();
    if (TitleRules::isMissing(title)) {
        m_services.messages.showMessage(this, NoTitleMessage);
        return false;
    }
    if (m_editor.firstEmptyTile() < 0) {
        m_services.messages.showMessage(this, FullMessage);
        return false;
    }
    return acceptTitle(title);
}

void GameSets::importFinished(const PictureBatch::Outcome &outcome)
{
    endImportProgress();
    // The board may have changed while the files were read (a set chosen, a picture added): the
    // pictures go where there is room now, under the title shown now.
    if (!acceptImportTarget())
        return;
    const QString title = GameSetName->text();
    const PictureBatch::Plan plan = PictureBatch::plan(outcome, editedSet().names, TextLimit);
    if (plan.placements.isEmpty()) {
        m_services.messages.showMessage(this, PictureBatch::nothingToAdd(title, plan));
        return;
    }
    if (!m_services.messages.confirmAction(this, PictureBatch::confirmation(title, plan), AddCaption))
        return;
    const std::optional<SetEditor::Batch> batch = m_editor.prepareBatch(title, plan.placements);
    if (!batch) {
        m_services.messages.showMessage(this, FullMessage);
        return;
    }
    writeBatch(*batch);
}

void GameSets::writeBatch(const SetEditor::Batch &batch)
{
    m_writing = true;
    auto *block = new InputBlock(this);
    qApp->installEventFilter(block);
    using Written = std::pair<SetEditor::Result, QList<QImage>>;
    auto *watcher = new QFutureWatcher<Written>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, block, batch] {
        watcher->deleteLater();
        qApp->removeEventFilter(block);
        block->deleteLater();
        m_writing = false;
        const Written written = watcher->result();
        batchWritten(batch, written.first, written.second);
    });
    // The task has its own copies; if the window goes meanwhile, the files are still written whole.
    watcher->setFuture(BackgroundWork::run([files = m_files, batch]() -> Written {
        const SetEditor::Result result = SetEditor::writeBatch(files, batch);
        QList<QImage> thumbnails;
        if (result == SetEditor::Result::Done) {
            for (const SetEditor::Placement &placement : batch.placements)
                thumbnails.append(TileGrid::thumbnail(placement.picture));
        }
        return {result, thumbnails};
    }));
}

void GameSets::batchWritten(const SetEditor::Batch &batch, SetEditor::Result result, const QList<QImage> &thumbnails)
{
    if (result != SetEditor::Result::Done) {
        reportFailedWrite(batch.title);
    } else {
        m_editor.commitBatch(batch);
        for (qsizetype k = 0; k < batch.placements.size(); ++k) {
            const int tile = batch.placements[k].tile;
            m_board->showCell(tile, thumbnails[k], editedSet().tiles[tile], editedSet().names[tile]);
        }
        // As after "Add to Game Set": the title is settled, the next empty tile offered.
        finishSave();
    }
    if (m_closeAsked)
        close();
}

void GameSets::endImportProgress()
{
    if (!m_importing)
        return;
    m_importing = false;
    // It may be in the middle of its own setValue, which runs the event loop once it is shown;
    // reset hides it and stops the count to its showing.
    m_progress->reset();
    m_progress->hide();
}

bool GameSets::pasteClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !ImportRequest::mayHold(*data))
        return false;
    return importPictures(ImportRequest::fromMimeData(*data));
}

void GameSets::dragEnterEvent(QDragEnterEvent *event)
{
    if (isImporting() || !ImportRequest::mayHold(*event->mimeData()) || !acceptAsCopy(event))
        event->ignore();
}

void GameSets::dragMoveEvent(QDragMoveEvent *event)
{
    if (isImporting() || !ImportRequest::mayHold(*event->mimeData()) || !acceptAsCopy(event))
        event->ignore();
}

void GameSets::dropEvent(QDropEvent *event)
{
    // The data is the source's only while the drop lasts.
    const ImportRequest request = ImportRequest::fromMimeData(*event->mimeData());
    if (request.isEmpty() || !acceptAsCopy(event)) {
        event->ignore();
        return;
    }
    // Boxes are shown once the drop has ended: a source waits for the answer to its drop, and
    // some give up on it while a box is open.
    QTimer::singleShot(0, this, [this, request] { importPictures(request); });
}

bool GameSets::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && pasteClipboard())
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (ImportRequest::mayHold(*drag->mimeData())) {
            if (isImporting() || !acceptAsCopy(drag))
                drag->ignore();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (ImportRequest::mayHold(*drop->mimeData())) {
            dropEvent(drop);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void GameSets::closeEvent(QCloseEvent *event)
{
    // A batch being written is finished first; the window closes right after.
    if (m_writing) {
        m_closeAsked = true;
        event->ignore();
        return;
    }
    if (isImporting()) {
        m_import->cancel();
        endImportProgress();
    }
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
}
