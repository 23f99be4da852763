#include "maintenance/GameSet1.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "voice/VoiceStore.h"
#include "widgets/Controls.h"
#include "widgets/MenuBar.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

GameSet1::GameSet1(Services &services, const GameSetFiles &files, MenuBar &menuBar1, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_files(files)
{
    setObjectName(QStringLiteral("GameSet1"));
    setWindowTitle(QStringLiteral("Game Sets"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    content->setFixedSize(254, 243);

    LB1 = Controls::setList(content, QRect(20, 20, 214, 146));
    Controls::onDoubleClick(LB1, this, [this] { LB1_DoubleClick(); });
    connect(LB1, &QListWidget::pressed, this, [this](const QModelIndex &index) { LB1_CellClick(index.row()); });
    // Rows chosen with the keyboard reveal the buttons as a click does.
    connect(LB1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!LB1->selectedItems().isEmpty())
            LB1_CellClick(LB1->row(LB1->selectedItems().constFirst()));
    });

    StaticText1 =
        Controls::label(content, QStringLiteral("select a game set"), QRect(20, 167, 214, 20), font(), Qt::AlignCenter);
    Controls::setTextColour(StaticText1, QColor(0xff, 0x00, 0x00));

    ChooseGameSet = Controls::button(content, QStringLiteral("Choose Set"), QRect(20, 203, 100, 20));
    DeleteGameSet = Controls::button(content, QStringLiteral("Delete Set"), QRect(134, 203, 100, 20));
    ChooseGameSet->hide();
    DeleteGameSet->hide();
    connect(ChooseGameSet, &QPushButton::clicked, this, &GameSet1::ChooseGameSet_Action);
    connect(DeleteGameSet, &QPushButton::clicked, this, &GameSet1::DeleteGameSet_Action);

    menuBar1.attachTo(this, content);
    checkListOGameSetFiles();
}
void GameSet1::checkListOGameSetFiles()
{
    m_files.ensureFolder();
    LB1->clear();
    LB1->addItems(m_files.list(GameSetFiles::Listing::UserSets));
    // Not setCurrentRow: only the view's own setter stops it from making the first row current
    // (and drawing it as if selected) when the list gets the focus.
    LB1->setCurrentIndex(QModelIndex());
    LB1->clearSelection();
}

void GameSet1::LB1_CellClick(int row)
{
    if (row < 0)
        return;
    ChooseGameSet->show();
    DeleteGameSet->show();
}

void GameSet1::LB1_DoubleClick()
{
    ChooseGameSet_Action();
}

QString GameSet1::selectedTitle()
{
    const QList<QListWidgetItem *> selected = LB1->selectedItems();
    if (selected.isEmpty()) {
        m_services.messages.showMessage(this, QStringLiteral("First, select a Game Set!"));
        return {};
    }
    return selected.constFirst()->text();
}

void GameSet1::ChooseGameSet_Action()
{
    const QString title = selectedTitle();
    if (title.isEmpty())
        return;
    Q_EMIT chosen(title);
    close();
}

void GameSet1::DeleteGameSet_Action()
{
    const QString title = selectedTitle();
    if (title.isEmpty())
        return;
    if (BuiltInNames::isBuiltIn(title)) {
        m_services.messages.showMessage(this,
                                        QStringLiteral("Sorry, you do not have permission to delete this Game Set!"));
        return;
    }
    if (!m_services.messages.confirm(this, QStringLiteral("Do you really want to delete the ") + title
                                               + QStringLiteral(" Game Set?")))
        return;
    bool removed = m_files.remove(title);
    // Without its picture the set is gone from every list, whatever became of its names file.
    const bool gone = !QFileInfo::exists(m_files.picturePath(title));
    // Its recorded names go with it; a new set of the same title must not inherit them.
    if (gone)
        removed = VoiceStore(m_files.folder()).removeAll(title) && removed;
    if (!removed)
        m_services.messages.showMessage(this, QStringLiteral("Sorry, the ") + title
                                                  + QStringLiteral(" Game Set could not be deleted completely."));
    if (!gone)
        return;
    delete LB1->selectedItems().constFirst();
    Q_EMIT deleted(title);
    LB1->update();
    // A Game Maintenance window made just now must not hide the dialog that stays open.
    raise();
}
