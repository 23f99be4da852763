/*
 * Builds the texts the maintenance window shows about Game Set titles, and the checks behind them.
 * A clash with a stored title is found with letter case ignored, and the stored spelling is the
 * one reported.
 */
#include "maintenance/TitleRules.h"

namespace TitleRules {

QString listText(const QStringList &titles)
{
    QString text;
    // Each title except the last is followed by ", ". Titles A, B, C give "A, B, and C."; a single
    // title A gives "and A.".
    for (qsizetype k = 0; k + 1 < titles.size(); ++k)
        text += titles[k] + QStringLiteral(", ");
    text += QStringLiteral("and ");
    if (!titles.isEmpty())
        text += titles.last();
    text += QLatin1Char('.');
    return text;
}

QString namingMessage(const QStringList &titles)
{
    return QStringLiteral("You currently have ") + QString::number(titles.size())
           + QStringLiteral(" Game Sets.  Their titles are:  ") + listText(titles)
           + QStringLiteral("  Please choose a new Game Set title.");
}

bool isMissing(const QString &title)
{
    // A title made of a single space counts as no title at all.
    return title.isEmpty() || title == QLatin1String(" ");
}

QString takenBy(const QString &title, const QStringList &storedTitles)
{
    for (const QString &stored : storedTitles) {
        // The first match wins, and its own spelling is returned for takenMessage.
        if (stored.compare(title, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return {};
}

QString unsafeMessage()
{
    return QStringLiteral("A Game Set title cannot contain the characters / \\ : * ? \" < > | or control "
                          "characters, and cannot begin with a dot.  Please choose another Game Set title.");
}

QString takenMessage(const QString &storedTitle)
{
    return QStringLiteral("There is already a Game Set named ") + storedTitle
           + QStringLiteral(".  Please choose a new Game Set title.");
}

}
