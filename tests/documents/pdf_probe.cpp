#include "pdf_probe.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace rivanta::test {

namespace {

bool isDirectionMark(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F;
}

std::u32string squeezed(const std::string &text)
{
    std::u32string out;
    for (const char32_t c : QString::fromStdString(text).toStdU32String())
        if (!isDirectionMark(c) && !QChar::isSpace(c))
            out += c;
    return out;
}

bool matchesAt(const std::u32string &text, std::size_t at, const std::u32string &expected, std::size_t i)
{
    if (i == expected.size())
        return true;
    if (at >= text.size())
        return false;
    if (text[at] == expected[i] && matchesAt(text, at + 1, expected, i + 1))
        return true;
    return i + 1 < expected.size() && at + 1 < text.size() && text[at] == expected[i + 1] &&
           text[at + 1] == expected[i] && matchesAt(text, at + 2, expected, i + 2);
}

QString unescapeHtml(QString text)
{
    return text.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&apos;", "'")
        .replace("&amp;", "&");
}

}  // namespace

std::string run(const std::vector<std::string> &arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        // zbarimg talks about D-Bus on stderr; nothing there is wanted.
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        close(pipeEnds[0]);
        std::vector<char *> argv;
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[8192];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments.front() + " failed with status " + std::to_string(status));
    return output;
}

std::map<std::string, std::string> pdfInfo(const std::string &pdf)
{
    std::map<std::string, std::string> fields;
    const QString output = QString::fromStdString(run({RIVANTA_PDFINFO, pdf}));
    for (const QString &line : output.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            fields[line.left(colon).toStdString()] = line.mid(colon + 1).trimmed().toStdString();
    }
    return fields;
}

std::vector<PdfFont> pdfFonts(const std::string &pdf)
{
    // name, type (may hold spaces), encoding, emb, sub, uni, object number, generation
    std::vector<PdfFont> fonts;
    const QStringList rows = QString::fromStdString(run({RIVANTA_PDFFONTS, pdf})).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < rows.size(); ++i) {
        const QStringList columns = rows[i].split(' ', Qt::SkipEmptyParts);
        if (columns.size() >= 7)
            fonts.push_back({columns.front().toStdString(), columns[columns.size() - 5] == "yes"});
    }
    return fonts;
}

std::string pdfText(const std::string &pdf)
{
    std::u32string text;
    for (const char32_t c :
         QString::fromStdString(run({RIVANTA_PDFTOTEXT, "-enc", "UTF-8", pdf, "-"})).toStdU32String())
        if (!isDirectionMark(c))
            text += c;
    return QString::fromStdU32String(text).toStdString();
}

std::vector<PdfLine> pdfLines(const std::string &pdf)
{
    struct Word {
        double left, top, right, bottom;
        QString text;
    };
    static const QRegularExpression wordPattern(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    const QString html = QString::fromStdString(run({RIVANTA_PDFTOTEXT, "-bbox", "-enc", "UTF-8", pdf, "-"}));
    for (auto it = wordPattern.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        words.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
                         match.captured(4).toDouble(), unescapeHtml(match.captured(5))});
    }
    // Words of one line share their bottom (a raised mark such as tanween changes only the top).
    std::stable_sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return a.bottom != b.bottom ? a.bottom < b.bottom : a.right > b.right;
    });
    std::vector<PdfLine> lines;
    for (const Word &word : words) {
        if (lines.empty() || std::abs(lines.back().bottom - word.bottom) > 0.05)
            lines.push_back({word.left, word.top, word.right, word.bottom, {}});
        PdfLine &line = lines.back();
        line.left = std::min(line.left, word.left);
        line.top = std::min(line.top, word.top);
        line.right = std::max(line.right, word.right);
        line.text += word.text.toStdString();
    }
    return lines;
}

const PdfLine *findLine(const std::vector<PdfLine> &lines, const std::string &expected)
{
    for (const PdfLine &line : lines)
        if (containsLoosely(line.text, expected))
            return &line;
    return nullptr;
}

std::string qrText(const std::string &pdf, const std::string &workDir)
{
    const std::string image = workDir + "/page";
    run({RIVANTA_PDFTOPPM, "-r", "150", "-png", "-singlefile", pdf, image});
    std::string text = run({RIVANTA_ZBARIMG, "-q", "--raw", image + ".png"});
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::size_t findLoosely(const std::string &text, const std::string &expected, std::size_t from)
{
    const std::u32string haystack = squeezed(text);
    const std::u32string needle = squeezed(expected);
    for (std::size_t at = from; at + needle.size() <= haystack.size(); ++at)
        if (matchesAt(haystack, at, needle, 0))
            return at;
    return std::string::npos;
}

}  // namespace rivanta::test
