/*
 * Shows the running version and a button that opens the Update window over this window's parent;
 * this window closes, and so deletes itself, once that window reports that it has opened.
 */
#include "update/selfTest.h"

#include "BuildInfo.h"
#include "update/updateWindow.h"
#include "widgets/Controls.h"
#include "widgets/DefaultButton.h"
#include "widgets/MenuBar.h"
#include "widgets/WindowPlacement.h"

#include <QLabel>
#include <QPushButton>

selfTest::selfTest(Services &services, MenuBar &menuBar1, const QUrl &updateServer, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_menuBar1(menuBar1)
    , m_updateServer(updateServer)
{
    setObjectName(QStringLiteral("selfTest"));
    setWindowTitle(QStringLiteral("Self Test"));
    // With this attribute, the close caused by the Update window's opened signal also deletes this
    // window and its controls.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    content->setFixedSize(212, 102);

    StaticText1 = Controls::label(content, QStringLiteral("Version:"), QRect(38, 20, 67, 20), Controls::bold(font()),
                                  Qt::AlignLeft | Qt::AlignVCenter);
    StaticText2 = Controls::label(content, QString::fromUtf8(BuildInfo::LongVersion), QRect(107, 20, 68, 20), font(),
                                  Qt::AlignRight | Qt::AlignVCenter);
    PushButton1 = Controls::button(content, QStringLiteral("Check for Updates"), QRect(28, 61, 157, 21));
    connect(PushButton1, &QPushButton::clicked, this, &selfTest::PushButton1_Action);

    DefaultButton::enableReturnKey(this);
    DefaultButton::make(PushButton1);
    menuBar1.attachTo(this, content);
}

void selfTest::PushButton1_Action()
{
    // Not a child of this window, which closes and deletes itself once the check is under way.
    auto *update = new updateWindow(m_services, m_menuBar1, m_updateServer, parentWidget());
    // The show() below leads to the Update window's first show, which starts the request and emits
    // opened, so this window closes right after the check begins.
    connect(update, &updateWindow::opened, this, &QWidget::close);
    placeOver(*update, *this);
    update->show();
}
