#include "data_files.h"

#include "ui/shared/booking_ahead.h"

#include "store/numbers.h"
#include "store/time_stamp.h"
#include "ui/shared/file_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rivanta {

namespace {

// Far beyond any hotel's data (35 000 stays take about 55 MB); a larger file is not a backup.
constexpr qint64 kMaxBackupBytes = qint64(1) << 30;

// Opens in `folder` when it exists, else in the user's documents rather than whatever folder the
// program was started in.
void startIn(QFileDialog &dialog, const QString &folder = {})
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(QFileInfo(folder).isDir()      ? folder
                        : QFileInfo::exists(documents) ? documents
                                                       : QDir::homePath());
}

QString stampText(const Json &value)
{
    if (!value.is_string())
        return {};
    const auto micros = parseTimeStamp(value.get_ref<const std::string &>());
    return micros ? localDateTime(*micros).toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

QString numberText(const Json &number) { return number.is_number() ? QString::fromStdString(number.dump()) : "0"; }

// A figure of `days` at `rate`; one too large for a double is worked out from the rate's digits
// rather than written as JSON's null.
QString amountText(const Json &figure, std::int64_t days, const Json &rate)
{
    if (figure.is_number_float() && !std::isfinite(figure.get<double>()))
        return QString::fromStdString(exactProductText(days, rate));
    return numberText(figure);
}

// Paid = total - remaining, kept whole when both are.
Json difference(const Json &a, const Json &b)
{
    if (a.is_number_integer() && b.is_number_integer()) {
        const auto x = a.get<std::int64_t>(), y = b.get<std::int64_t>();
        if ((y >= 0 && x >= std::numeric_limits<std::int64_t>::min() + y) ||
            (y < 0 && x <= std::numeric_limits<std::int64_t>::max() + y))
            return x - y;
    }
    return numberOrZero(a) - numberOrZero(b);
}

void appendField(QString &line, const QString &text)
{
    if (!line.isEmpty())
        line += ',';
    QString quoted = text;
    quoted.replace('"', QStringLiteral("\"\""));
    // A NUL ends the text for many programs that read CSV.
    quoted.replace(QChar(0), QChar::ReplacementCharacter);
    line += '"' + quoted + '"';
}

}  // namespace

DataFileDialogs::~DataFileDialogs() = default;

std::optional<QString> QtDataFileDialogs::chooseSaveFile(const QString &suggestedName, const QString &filter,
                                                         const QString &suffix)
{
    QFileDialog dialog;
    prepareFileDialog(dialog, QFileDialog::AcceptSave, {filter, QStringLiteral("كل الملفات (*)")});
    startIn(dialog);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggestedName);
    return runFileDialog(dialog);
}

std::optional<TypedFile> DataFileDialogs::chooseTypedSaveFile(const QString &baseName, const QList<FileType> &types)
{
    const FileType &type = types.last();
    const auto path = chooseSaveFile(baseName + u'.' + type.suffix, type.filter, type.suffix);
    if (!path)
        return std::nullopt;
    return typedFile(*path, types.size() - 1, types);
}

namespace {

// The name in the box follows the type chosen; a name without one of the types' suffixes gets the
// chosen one's before Qt asks about replacing a file, so the question is about the file written.
class TypedSaveDialog : public QFileDialog {
public:
    explicit TypedSaveDialog(const QList<rivanta::FileType> &types) : m_types(types)
    {
        QStringList filters;
        for (const rivanta::FileType &type : types)
            filters.append(type.filter);
        prepareFileDialog(*this, QFileDialog::AcceptSave, filters);
        startIn(*this);
        connect(this, &QFileDialog::filterSelected, this, [this](const QString &filter) {
            const qsizetype chosen = chosenType(filter);
            const QStringList files = selectedFiles();
            if (files.isEmpty())
                return;
            QString name = QFileInfo(files.first()).fileName();
            for (const rivanta::FileType &type : m_types) {
                if (name.endsWith(u'.' + type.suffix, Qt::CaseInsensitive)) {
                    name = name.chopped(type.suffix.size()) + m_types[chosen].suffix;
                    break;
                }
            }
            selectFile(name);
        });
    }

    void accept() override
    {
        // The desktop's dialog has already asked about the name as typed; the written one is asked
        // about after it closes.
        const QStringList files = usesDesktopDialog(*this) ? QStringList() : selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.first()).fileName().isEmpty()) {
            const TypedFile file = typedFile(files.first(), chosenType(selectedNameFilter()), m_types);
            if (file.path != files.first())
                selectFile(QFileInfo(file.path).fileName());
        }
        QFileDialog::accept();
    }

    qsizetype chosenType(const QString &filter) const
    {
        for (qsizetype i = 0; i < m_types.size(); ++i)
            if (m_types[i].filter == filter)
                return i;
        return 0;
    }

private:
    QList<rivanta::FileType> m_types;
};

}  // namespace

std::optional<TypedFile> QtDataFileDialogs::chooseTypedSaveFile(const QString &baseName, const QList<FileType> &types)
{
    TypedSaveDialog dialog(types);
    dialog.selectFile(baseName + u'.' + types.first().suffix);
    const auto chosenType = [&dialog] { return dialog.chosenType(dialog.selectedNameFilter()); };
    const auto path = runFileDialog(dialog, nullptr, [&](const QString &chosen) {
        return typedFile(chosen, chosenType(), types).path;
    });
    if (!path)
        return std::nullopt;
    return typedFile(*path, chosenType(), types);
}

std::optional<QString> QtDataFileDialogs::chooseOpenFile(const QString &filter, const QString &folder)
{
    QFileDialog dialog;
    prepareFileDialog(dialog, QFileDialog::AcceptOpen, {filter, QStringLiteral("كل الملفات (*)")});
    startIn(dialog, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

std::optional<QString> QtDataFileDialogs::chooseFolder(const QString &current)
{
    QFileDialog dialog;
    prepareFileDialog(dialog, QFileDialog::AcceptOpen);
    // A folder not made yet (the default before the first copy) opens at its parent.
    startIn(dialog, QFileInfo(current).isDir() ? current : QFileInfo(current).absolutePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return runFileDialog(dialog);
}

std::unique_ptr<DetachedStore> readBackup(const QString &path, const Clock &clock)
{
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting (a pipe would wait for a writer), then taken only when what the path
    // leads to, links followed, is a plain file: a device or a pipe has no end to read to.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw LoadError("the file cannot be opened");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw LoadError("the file is not a plain file");
    }
#else
    file.setFileName(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw LoadError("the file cannot be opened");
#endif
    // The size is only a hint (a file may grow while it is read): the limit is on what is read.
    std::string bytes;
    bytes.reserve(std::size_t(std::clamp<qint64>(file.size(), 0, kMaxBackupBytes)) + 1);
    constexpr qint64 kChunk = qint64(1) << 20;
    for (;;) {
        const std::size_t had = bytes.size();
        const qint64 want = std::min<qint64>(kChunk, kMaxBackupBytes + 1 - qint64(had));
        bytes.resize(had + std::size_t(want));
        const qint64 got = file.read(bytes.data() + had, want);
        if (got < 0)
            throw LoadError("the file cannot be read");
        bytes.resize(had + std::size_t(got));
        if (qint64(bytes.size()) > kMaxBackupBytes)
            throw LoadError("the file is too large to be a backup");
        if (got == 0)
            break;
    }
    std::map<std::string, std::string> values;
    values.emplace(kDataKey, std::move(bytes));
    auto candidate = std::make_unique<DetachedStore>(clock, std::move(values));
    candidate->store.load();
    return candidate;
}

QString backupFileName(QDate day)
{
    return QStringLiteral("Rivanta-backup-") + day.toString(Qt::ISODate) + QStringLiteral(".json");
}

QString exportBaseName(QDate day)
{
    return QStringLiteral("Rivanta-reservations-") + day.toString(Qt::ISODate);
}

TypedFile typedFile(const QString &path, qsizetype chosenType, const QList<FileType> &types)
{
    for (qsizetype i = 0; i < types.size(); ++i)
        if (path.endsWith(u'.' + types[i].suffix, Qt::CaseInsensitive))
            return {path, i};
    const qsizetype type = std::clamp<qsizetype>(chosenType, 0, types.size() - 1);
    return {path + u'.' + types[type].suffix, type};
}

QString spreadsheetText(const QString &value)
{
    // Where a spreadsheet may start a cell: the value's start, and (when told to split at another
    // separator, or at line ends) after any of those. A leading tab or return may be dropped.
    auto guardAt = [&value](qsizetype i) {
        static const QString formula = QStringLiteral("=+-@");
        static const QString separators = QStringLiteral(",;\t\r\n");
        if (i == 0)
            return formula.contains(value[0]) || value[0] == '\t' || value[0] == '\r';
        return formula.contains(value[i]) && separators.contains(value[i - 1]);
    };
    qsizetype i = 0;
    while (i < value.size() && !guardAt(i))
        ++i;
    if (i == value.size())
        return value;
    QString guarded = value.left(i);
    for (; i < value.size(); ++i) {
        if (guardAt(i))
            guarded += '\'';
        guarded += value[i];
    }
    return guarded;
}

QByteArray reservationsCsv(const HotelStore &store, const std::function<void(double)> &progress)
{
    static const QStringList titles{
        QStringLiteral("رقم الحجز"),   QStringLiteral("النزيل"),      QStringLiteral("رقم الهوية"),
        QStringLiteral("الهاتف"),      QStringLiteral("الغرفة"),      QStringLiteral("الطابق"),
        QStringLiteral("تاريخ الدخول"), QStringLiteral("تاريخ المغادرة"), QStringLiteral("الحالة"),
        QStringLiteral("عدد الأيام"),  QStringLiteral("سعر اليوم"),   QStringLiteral("المجموع"),
        QStringLiteral("المدفوع"),     QStringLiteral("المتبقي"),     QStringLiteral("رقم الوصل"),
        QStringLiteral("رقم الفاتورة"), QStringLiteral("تاريخ الوصول"), QStringLiteral("المغادرة المتوقعة")};
    const RecordList &stays = store.reservations();
    QByteArray out("\xEF\xBB\xBF");
    out.reserve(qsizetype(stays.size()) * 220 + 256);
    QString line;
    for (const QString &title : titles)
        appendField(line, title);
    out += line.toUtf8() + "\r\n";

    auto documentNumber = [](const Record &r, const char *type) {
        const auto number = HotelStore::documentNumber(r, QString::fromLatin1(type));
        return number ? QString::fromStdString(*number) : QString();
    };
    size_t done = 0;
    for (const RecordPtr &stay : stays) {
        const Record &r = *stay;
        const ReservationView view(r);
        const Json total = store.total(r), remaining = store.remaining(r), rate = store.rate(r);
        const auto days = store.days(r), paidDays = std::int64_t(store.paidDays(r).size());
        line.clear();
        appendField(line, spreadsheetText(displayText(view.bookingNumber())));
        appendField(line, spreadsheetText(displayText(view.guest())));
        appendField(line, spreadsheetText(displayText(view.idno())));
        appendField(line, spreadsheetText(displayText(view.phone())));
        appendField(line, spreadsheetText(displayText(view.room())));
        appendField(line, QString::number(store.reservationFloorNumber(r)));
        appendField(line, stampText(view.checkin()));
        appendField(line, stampText(view.checkout()));
        appendField(line, exportedStatus(HotelStore::status(r)));
        appendField(line, QString::number(days));
        appendField(line, numberText(rate));
        appendField(line, amountText(total, days, rate));
        appendField(line, amountText(difference(total, remaining), paidDays, rate));
        appendField(line, amountText(remaining, days - paidDays, rate));
        appendField(line, spreadsheetText(documentNumber(r, "receipt")));
        appendField(line, spreadsheetText(documentNumber(r, "invoice")));
        appendField(line, exportedArrival(r));
        appendField(line, exportedDeparture(r));
        out += line.toUtf8() + "\r\n";
        if (progress && ++done % 2000 == 0)
            progress(double(done) / double(stays.size()));
    }
    if (progress)
        progress(1.0);
    return out;
}

}  // namespace rivanta
