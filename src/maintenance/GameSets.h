#pragma once

#include "maintenance/SetEditor.h"
#include "widgets/StandardEdit.h"

#include <QMainWindow>
#include <QString>

class BatchImport;
class Board;
class BorderFrame;
class GameSetFiles;
class MenuBar;
class PictureCanvas;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressDialog;
struct ImportRequest;
namespace PictureBatch {
struct Outcome;
}
class QPushButton;
class TileRecordings;
struct Services;

// The Game Maintenance window: start a set, load a JPEG, name it and add it to the first
// empty tile, rename or delete a tile. It edits a set of its own (SetEditor) and writes each
// change to the set's files at once; when it closes, the Game Window reads its own set again.
// LoadJPG and SaveSet have two meanings each, which the window's mode says.
// Files, folders and pictures dropped on it or pasted into it fill the empty tiles in one go,
// after one box has said what will happen.
class GameSets : public QMainWindow, public PasteTarget
{
    Q_OBJECT
public:
    static const QString LoadImageCaption;
    static const QString DeleteImageCaption;
    static const QString AddCaption;
    static const QString UpdateCaption;
    // How many characters a user may type into either text field.
    static constexpr int TextLimit = 13;

    // Adding: "Load Image" and "Add to Game Set". Editing a selected tile: "Delete image" and "Update".
    enum class Mode {
        Adding,
        Editing
    };

    GameSets(Services &services, const GameSetFiles &files, MenuBar &menuBar1, QWidget *parent = nullptr);

    void NewSet_Action();
    // "Load Image" or "Delete image", whichever the caption says.
    void LoadJPG_Action();
    // "Add to Game Set" or "Update", whichever the caption says.
    void SaveSet_Action();
    void GetGameSet_Action();
    void Canvas1_MouseDown(int tile);
    void Canvas1_MouseUp(int tile);
    // A right-click on a tile: the menu of its recorded name.
    void Canvas1_ContextMenu(int tile, const QPoint &globalPosition);
    // The two text-change rules; they run on every change of the text, typed or not.
    void GameSetName_TextChange();
    void PictureName_TextChange();

    // Loads the set named by SelectedGameSet onto the board for editing (the set manager's
    // hand-over, after it has put the name into GameSetName).
    void LoadNewGameSet();
    // Fills LB1 with the titles of all stored sets, the built-in ones included.
    void getListOfGameSetFiles();
    // Puts a set title into GameSetName; a stored title may be longer than a user may type.
    void setGameSetNameText(const QString &title);

    // The set manager's hand-over: the set becomes SelectedGameSet, its title is shown and the
    // set is loaded onto the board, with this window in front.
    void editSet(const QString &title);
    // The set manager deleted a set: if it is the one on the board, the board keeps its tiles
    // but no longer has a title to be written under.
    void forgetDeletedSet(const QString &title);
    // The title shown in GameSetName.
    QString editedSetTitle() const;
    // The tiles' recorded names.
    TileRecordings &recordings() const { return *m_recordings; }

    Mode mode() const { return m_mode; }
    // The set on the board: tiles and names as the set's files now hold them.
    const GameSetContents &editedSet() const { return m_editor.set(); }
    // The 200 by 200 picture waiting to be added, shown in the preview.
    const QImage &imageAtHand() const { return m_imageAtHand; }
    // The tile clicked last.
    int imageClicked() const { return m_imageClicked; }
    // The set the set manager handed over last.
    const QString &selectedGameSet() const { return m_selectedGameSet; }
    Board &board() const { return *m_board; }

    // Pictures from a drop or a paste into the empty tiles, as "Add to Game Set" would add them
    // one by one: decoded off the user-interface thread, then one box says what will happen, and
    // both files are written once. False when the request holds nothing of the kind.
    bool importPictures(const ImportRequest &request);
    // Files or a picture on the clipboard, whatever control has the focus; plain text is left to
    // the focused field.
    bool pasteClipboard() override;
    bool isImporting() const;

    QLabel *Info = nullptr;
    BorderFrame *Rectangle2 = nullptr;
    PictureCanvas *Canvas2 = nullptr;
    QPushButton *LoadJPG = nullptr;
    QPushButton *GetGameSet = nullptr;
    QLabel *StaticText1 = nullptr;
    QLineEdit *PictureName = nullptr;
    QPushButton *SaveSet = nullptr;
    QPushButton *NewSet = nullptr;
    QLabel *StaticText3 = nullptr;
    QLineEdit *GameSetName = nullptr;
    QListWidget *LB1 = nullptr;

Q_SIGNALS:
    // "Get Game Set": the set manager dialog is to be shown, without waiting for it.
    void setManagerRequested();
    // The window has closed.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The two text fields take text drops and Ctrl+V themselves; files and pictures are the window's.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(QWidget *content);
    bool isReady() const;

    void loadImage();
    void addImage();
    void updateName();
    void deleteImage();
    // The closing steps shared by adding and renaming, once the names file is written.
    void finishSave();

    // Refuses, with a message, a title that cannot be written under: none at all, one that
    // is not a safe file name, or a newly typed one that another stored set already has.
    bool acceptTitle(const QString &title);
    bool acceptTitleForWrite();
    void reportFailedWrite(const QString &title);
    // Whether pictures may be added now, with the message that says why not.
    bool acceptImportTarget();
    void importFinished(const PictureBatch::Outcome &outcome);
    void endImportProgress();
    // Both files written on the background pool, the user's input held back meanwhile; the board
    // and the set in memory change once the files hold the batch.
    void writeBatch(const SetEditor::Batch &batch);
    void batchWritten(const SetEditor::Batch &batch, SetEditor::Result result, const QList<QImage> &thumbnails);

    // The mode and the captions that show it.
    void setMode(Mode mode);
    void endTileSelection();
    // At the first empty tile: enable LoadJPG, make it the default and give it the focus.
    void offerFirstEmptyTile();
    void showInfoIfAnyFilled();
    // The image at hand and the preview that shows it always change together.
    void showImageAtHand(const QImage &picture);
    void clearImageAtHand();
    // Sets a text field's text, and its text-change rule runs whether or not the text changed;
    // the program may show a stored text longer than the limit.
    void setFieldText(QLineEdit *field, const QString &text);

    Services &m_services;
    const GameSetFiles &m_files;
    Board *m_board = nullptr;
    Mode m_mode = Mode::Adding;
    QImage m_imageAtHand;
    int m_imageClicked = 0;
    // The set chosen in the set manager for editing.
    QString m_selectedGameSet;
    // Writes the set on the board and knows the title it is written under: the set chosen for
    // editing, or a typed title once it has passed the checks. Any other text in GameSetName
    // is checked again.
    SetEditor m_editor;
    BatchImport *m_import = nullptr;
    QProgressDialog *m_progress = nullptr;
    bool m_importing = false;   // the progress dialog stands for a batch being read
    bool m_writing = false;
    bool m_closeAsked = false;
    TileRecordings *m_recordings = nullptr;
};
