/*
 * Reads printed PDFs back by running the poppler tools pdftotext, pdffonts and pdftoppm as child
 * processes and parsing what they print. run() is the one place a tool is started; it yields empty
 * output on a timeout or a nonzero exit, so each reader returns an empty result instead of
 * failing. pages() splits the -bbox XHTML output at each page end and picks out word boxes with
 * regular expressions, fonts() takes the first field of each row of the font table, and render()
 * writes one page as a PNG into a temporary folder and loads it.
 */
#include "PdfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

namespace PdfReader {

namespace {
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // findExecutable gives an empty path when the tool is not on PATH; the start then fails and
    // the wait below returns false.
    process.start(QStandardPaths::findExecutable(program), arguments);
    // Each tool gets up to 60 seconds; standard error is not read.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QString unescape(const QString &html)
{
    // Ligatures such as "fi" come back as one character; compare letters, not glyphs.
    return QTextDocumentFragment::fromHtml(html).toPlainText().normalized(QString::NormalizationForm_KC);
}
}

QString Page::text() const
{
    QStringList all;
    for (const Word &word : words)
        all.append(word.text);
    return all.join(QLatin1Char(' '));
}

QList<Word> Page::wordsBelow(double y) const
{
    QList<Word> found;
    for (const Word &word : words) {
        // A word counts only if its top edge is at or below y, so a word straddling y is left out.
        if (word.box.top() >= y)
            found.append(word);
    }
    return found;
}

bool available()
{
    // All three tools are required, since each reader uses a different one.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QList<Page> pages(const QString &pdfPath)
{
    const QString xhtml =
        QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}));
    // Static, so each pattern is compiled once for all calls.
    static const QRegularExpression pageTag(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Page> result;
    // Splitting at each page end leaves one page per chunk; the piece after the last page has no
    // page tag and is skipped below.
    const QStringList chunks = xhtml.split(QStringLiteral("</page>"));
    for (const QString &chunk : chunks) {
        const auto page = pageTag.match(chunk);
        if (!page.hasMatch())
            continue;
        Page p;
        p.size = QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
        // Word tags are searched only after the page tag, within this page's chunk.
        for (auto it = wordTag.globalMatch(chunk, page.capturedEnd()); it.hasNext();) {
            const auto word = it.next();
            const QPointF topLeft(word.captured(1).toDouble(), word.captured(2).toDouble());
            const QPointF bottomRight(word.captured(3).toDouble(), word.captured(4).toDouble());
            // The box runs from (xMin, yMin) to (xMax, yMax), in points from the top-left corner.
            p.words.append({unescape(word.captured(5)), QRectF(topLeft, bottomRight)});
        }
        result.append(p);
    }
    return result;
}

QStringList fonts(const QString &pdfPath)
{
    // Two heading lines, then one font a line with its name first.
    QStringList names;
    const QStringList lines = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdfPath})).split(QLatin1Char('\n'));
    // mid(2) drops the two heading lines; blank lines, such as the one after the final newline,
    // are skipped.
    for (const QString &line : lines.mid(2)) {
        if (!line.trimmed().isEmpty())
            names.append(line.section(QLatin1Char(' '), 0, 0));
    }
    return names;
}

QImage render(const QString &pdfPath, int page, int dpi)
{
    // The temporary folder is removed on return, but the QImage has already read the file by then.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // -singlefile leaves out the page number from the output name, so the file is exactly prefix
    // plus ".png".
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"), QString::number(dpi),
         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdfPath, prefix});
    // Gives a null image when the tool failed and no file was written.
    return QImage(prefix + QStringLiteral(".png"));
}

}
