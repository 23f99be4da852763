#include "update/selfTest.h"

#include "BuildInfo.h"
#include "platform/DefaultButton.h"
#include "platform/MenuBar.h"
#include "update/updateWindow.h"

#include <QLabel>
#include <QPushButton>

selfTest::selfTest(Services &services, MenuBar &menuBar1, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("selfTest"));
    setWindowTitle(QStringLiteral("Self Test"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(212, 102);

    QFont bold = font();
    bold.setBold(true);

    StaticText1 = new QLabel(QStringLiteral("Version:"), this);
    StaticText1->setGeometry(38, 20, 67, 20);
    StaticText1->setFont(bold);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    StaticText2 = new QLabel(QString::fromUtf8(BuildInfo::LongVersion), this);
    StaticText2->setGeometry(107, 20, 68, 20);
    StaticText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    PushButton1 = new QPushButton(QStringLiteral("Check for Updates"), this);
    PushButton1->setGeometry(28, 61, 157, 21);
    PushButton1->setFont(bold);
    connect(PushButton1, &QPushButton::clicked, this, &selfTest::PushButton1_Action);

    DefaultButton::enableReturnKey(this);
    DefaultButton::make(PushButton1);
    menuBar1.addShortcutsTo(this);
}

void selfTest::PushButton1_Action()
{
    // Not a child of this window, which closes and deletes itself once the check is under way.
    auto *update = new updateWindow(m_services, parentWidget());
    connect(update, &updateWindow::opened, this, &QWidget::close);
    update->show();
}
