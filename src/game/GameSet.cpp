/*
 * A small window listing the complete game sets. A choice, by button or double-click, is checked
 * for a selection, emitted as chosen with the item's text and followed by closing the window,
 * which deletes it. The list is filled once, from the constructor, after the menu bar is attached.
 */
#include "game/GameSet.h"

#include "data/GameSetFiles.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "widgets/Controls.h"
#include "widgets/MenuBar.h"

#include <QListWidget>
#include <QPushButton>

GameSet::GameSet(Services &services, const GameSetFiles &files, MenuBar &menuBar1, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_files(files)
{
    setObjectName(QStringLiteral("GameSet"));
    setWindowTitle(QStringLiteral("Game Sets"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    content->setFixedSize(254, 243);

    LB1 = Controls::setList(content, QRect(20, 20, 214, 162));
    Controls::onDoubleClick(LB1, this, [this] { LB1_DoubleClick(); });

    ChooseGameSet = Controls::button(content, QStringLiteral("Choose Set"), QRect(20, 203, 100, 20));
    connect(ChooseGameSet, &QPushButton::clicked, this, &GameSet::ChooseGameSet_Action);

    menuBar1.attachTo(this, content);
    checkListOGameSetFiles();
}

void GameSet::checkListOGameSetFiles()
{
    m_files.ensureFolder();
    LB1->clear();
    LB1->addItems(m_files.list(GameSetFiles::Listing::Complete));
    // Not setCurrentRow: only the view's own setter stops it from making the first row current
    // (and drawing it as if selected) when the list gets the focus.
    LB1->setCurrentIndex(QModelIndex());
    LB1->clearSelection();
}

void GameSet::ChooseGameSet_Action()
{
    const QList<QListWidgetItem *> selected = LB1->selectedItems();
    // With nothing selected the host is told so and the window stays open.
    if (selected.isEmpty()) {
        m_services.messages.showMessage(this, QStringLiteral("First, select a Game Set!"));
        return;
    }
    // Emitted before close, since WA_DeleteOnClose deletes the window once it closes.
    Q_EMIT chosen(selected.constFirst()->text());
    close();
}

void GameSet::LB1_DoubleClick()
{
    // A double-click selects its row first, so the same check passes and that row is chosen.
    ChooseGameSet_Action();
}
