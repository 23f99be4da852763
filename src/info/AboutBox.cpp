/*
 * Builds the About window from fixed-size bold Arial labels and two buttons, then replaces the
 * literal version label with the build's long version. The two buttons hand a mail address or a
 * web address from BuildInfo to the platform's URL opener; nothing else in the window acts. It
 * deletes itself when closed.
 */
#include "info/AboutBox.h"

#include "BuildInfo.h"
#include "platform/Services.h"
#include "platform/UrlOpener.h"
#include "widgets/Controls.h"
#include "widgets/MenuBar.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
QFont arial(int pixelSize)
{
    // No style hint: it would make the font system skip Arial's metric-compatible stand-ins
    // and take a wider face, which the fixed label widths were not made for.
    QFont font(QStringLiteral("Arial"));
    // Bold at a pixel size, so the text height is set in the same units as the label rectangles.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QFont &font,
                  Qt::Alignment alignment)
{
    QLabel *label = Controls::label(parent, text, geometry, font, alignment);
    // Object names let each control be looked up with findChild by name.
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    QPushButton *button = Controls::button(parent, caption, geometry);
    button->setObjectName(QLatin1String(name));
    return button;
}
}

AboutBox::AboutBox(Services &services, MenuBar &menuBar1, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_services(services)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About..."));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget(this);
    // Fixed size: the label and button rectangles below are absolute positions inside it.
    content->setFixedSize(264, 258);

    StaticText1 = makeLabel(content, "StaticText1", QStringLiteral("Marvelo"), QRect(20, 20, 224, 45), arial(30),
                            Qt::AlignHCenter | Qt::AlignTop);
    StaticText3 = makeLabel(content, "StaticText3", QStringLiteral("Version:"), QRect(72, 60, 56, 20), arial(12),
                            Qt::AlignLeft | Qt::AlignVCenter);
    StaticText4 = makeLabel(content, "StaticText4", QStringLiteral("1.1.0 Intel"), QRect(131, 60, 61, 20), arial(12),
                            Qt::AlignRight | Qt::AlignVCenter);
    const QString credits = QStringLiteral("Developed by\n") + QString::fromUtf8(BuildInfo::Maker)
                            + QStringLiteral("\n\nSr. Beta Tester\nMarvelo Testers");
    // The credits use the window's own font, not Arial, and break at their newlines.
    StaticText2 =
        makeLabel(content, "StaticText2", credits, QRect(80, 86, 104, 87), font(), Qt::AlignHCenter | Qt::AlignTop);
    PushButton1 = makeButton(content, "PushButton1", QStringLiteral("Email Author"), QRect(72, 180, 120, 21));
    PushButton2 = makeButton(content, "PushButton2", QStringLiteral("Visit Web Site"), QRect(72, 217, 120, 21));
    connect(PushButton1, &QPushButton::clicked, this, &AboutBox::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &AboutBox::PushButton2_Action);

    menuBar1.attachTo(this, content);
    // The version text set above is replaced at once with BuildInfo's long version.
    StaticText4_Open();
}

void AboutBox::StaticText4_Open()
{
    StaticText4->setText(QString::fromUtf8(BuildInfo::LongVersion));
}

void AboutBox::PushButton1_Action()
{
    // Built from scheme and path, so the address is not parsed as a full URL string.
    QUrl address;
    address.setScheme(QStringLiteral("mailto"));
    address.setPath(QString::fromUtf8(BuildInfo::AuthorEmail));
    m_services.urls.openUrl(address);
}

void AboutBox::PushButton2_Action()
{
    // The web address is taken as a whole URL string.
    m_services.urls.openUrl(QUrl(QString::fromUtf8(BuildInfo::WebSite)));
}
