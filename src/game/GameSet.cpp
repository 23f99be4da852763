#include "game/GameSet.h"

#include "data/GameSetFiles.h"
#include "data/prefModule.h"
#include "game/Window1.h"
#include "platform/Controls.h"
#include "platform/DefaultButton.h"
#include "platform/MenuBar.h"
#include "platform/Messages.h"
#include "platform/Services.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

GameSet::GameSet(Services &services, prefModule &prefs, const GameSetFiles &files, MenuBar &menuBar1,
                 Window1 &gameWindow, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_prefs(prefs)
    , m_files(files)
    , m_gameWindow(gameWindow)
{
    setObjectName(QStringLiteral("GameSet"));
    setWindowTitle(QStringLiteral("Game Sets"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(254, 243);

    LB1 = new QListWidget(this);
    LB1->setGeometry(20, 20, 214, 162);
    LB1->setSelectionMode(QAbstractItemView::SingleSelection);
    LB1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LB1->setAccessibleName(QStringLiteral("Game sets"));
    LB1->viewport()->installEventFilter(this);

    ChooseGameSet = Controls::button(this, QStringLiteral("Choose Set"), QRect(20, 203, 100, 20));
    connect(ChooseGameSet, &QPushButton::clicked, this, &GameSet::ChooseGameSet_Action);

    menuBar1.addShortcutsTo(this);
    checkListOGameSetFiles();
}

void GameSet::checkListOGameSetFiles()
{
    m_files.ensureFolder();
    LB1->clear();
    LB1->addItems(m_files.list(GameSetFiles::Listing::Complete));
    LB1->setCurrentRow(-1);
    LB1->clearSelection();
}

void GameSet::ChooseGameSet_Action()
{
    const QList<QListWidgetItem *> selected = LB1->selectedItems();
    if (selected.isEmpty()) {
        m_services.messages.showMessage(this, QStringLiteral("First, select a Game Set!"));
        return;
    }
    m_prefs.CurrentGameSet = selected.constFirst()->text();
    m_gameWindow.ThisGameSet->setText(m_prefs.CurrentGameSet);
    m_gameWindow.LoadNewGameSet();
    m_gameWindow.ScramblePlayArray();
    m_gameWindow.NextCall->setEnabled(true);
    DefaultButton::make(m_gameWindow.NextCall);
    close();
}

void GameSet::LB1_DoubleClick()
{
    ChooseGameSet_Action();
}

bool GameSet::eventFilter(QObject *watched, QEvent *event)
{
    // Any double click in the list counts, on a row or beside the rows. It is acted on once
    // the list has finished with the click, since choosing closes this window.
    if (watched == LB1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        QMetaObject::invokeMethod(this, &GameSet::LB1_DoubleClick, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}
