// A stand-in for a file manager in the tests against the real program:
//   dragsource drag FILE...   a window titled "Drag source"; pressing the mouse in it drags the
//                             files as a file manager does (their addresses, and their paths as
//                             text), offering copy and move. Prints the action the drop ended
//                             with, and stays, as a file manager does, until it is killed (a
//                             window that goes makes the window manager raise another one).
//   dragsource copy FILE...   puts the files on the clipboard as a file manager's Copy does
//                             (addresses, paths as text, and GNOME's list of copied files),
//                             prints "copied" and keeps the clipboard until it is killed.

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {
QMimeData *filesData(const QStringList &paths, bool gnomeList)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    QByteArray gnome("copy");
    for (const QString &path : paths) {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        urls.append(url);
        gnome += '\n' + url.toEncoded();
    }
    data->setUrls(urls);
    data->setText(paths.join(QLatin1Char('\n')));
    if (gnomeList)
        data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    return data;
}

class Source : public QWidget
{
public:
    explicit Source(const QStringList &paths)
        : m_paths(paths)
    {
        setWindowTitle(QStringLiteral("Drag source"));
        setFixedSize(200, 200);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        drag->setMimeData(filesData(m_paths, false));
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction ? "copy" : action == Qt::MoveAction ? "move" : "none");
        std::fflush(stdout);
    }

private:
    QStringList m_paths;
};
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() < 2)
        return 2;
    const QString mode = arguments.takeFirst();
    if (mode == QLatin1String("copy")) {
        QApplication::clipboard()->setMimeData(filesData(arguments, true));
        std::printf("copied\n");
        std::fflush(stdout);
        return QApplication::exec();
    }
    Source source(arguments);
    source.move(0, 0);
    source.show();
    return QApplication::exec();
}
