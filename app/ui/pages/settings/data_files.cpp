#include "data_files.h"

#include "store/numbers.h"
#include "store/time_stamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSaveFile>
#include <QWindow>

namespace rivanta {

namespace {

// Far beyond any hotel's data (35 000 stays take about 55 MB); a larger file is not a backup.
constexpr qint64 kMaxBackupBytes = qint64(1) << 30;

std::optional<QString> runDialog(QFileDialog &dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    if (QWindow *window = QGuiApplication::focusWindow()) {
        // The main window is a Quick window, not a widget: the dialog's window is tied to it.
        dialog.winId();
        if (QWindow *handle = dialog.windowHandle())
            handle->setTransientParent(window);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

void prepare(QFileDialog &dialog, const QString &filter)
{
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Qt's own dialog asks before replacing a file also when the suffix was appended for the user.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
#endif
    // The user's documents, not whatever folder the program was started in.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(QFileInfo::exists(documents) ? documents : QDir::homePath());
    const QStringList filters{filter, QStringLiteral("All files (*.*)")};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filter);
}

QString stampText(const Json &value)
{
    if (!value.is_string())
        return {};
    const auto micros = parseTimeStamp(value.get_ref<const std::string &>());
    return micros ? localDateTime(*micros).toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

QString numberText(const Json &number) { return number.is_number() ? QString::fromStdString(number.dump()) : "0"; }

// Paid = total - remaining, kept whole when both are.
Json difference(const Json &a, const Json &b)
{
    if (a.is_number_integer() && b.is_number_integer()) {
        const auto x = a.get<std::int64_t>(), y = b.get<std::int64_t>();
        if ((y >= 0 && x >= std::numeric_limits<std::int64_t>::min() + y) ||
            (y < 0 && x <= std::numeric_limits<std::int64_t>::max() + y))
            return x - y;
    }
    return (a.is_number() ? a.get<double>() : 0.0) - (b.is_number() ? b.get<double>() : 0.0);
}

void appendField(QString &line, const QString &text)
{
    if (!line.isEmpty())
        line += ',';
    QString quoted = text;
    quoted.replace('"', QStringLiteral("\"\""));
    line += '"' + quoted + '"';
}

}  // namespace

DataFileDialogs::~DataFileDialogs() = default;

std::optional<QString> QtDataFileDialogs::chooseSaveFile(const QString &suggestedName, const QString &filter,
                                                         const QString &suffix)
{
    QFileDialog dialog;
    prepare(dialog, filter);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggestedName);
    return runDialog(dialog);
}

std::optional<QString> QtDataFileDialogs::chooseOpenFile(const QString &filter)
{
    QFileDialog dialog;
    prepare(dialog, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runDialog(dialog);
}

std::unique_ptr<DetachedStore> readBackup(const QString &path, const Clock &clock)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LoadError("the file cannot be opened");
    if (file.size() > kMaxBackupBytes)
        throw LoadError("the file is too large to be a backup");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw LoadError("the file cannot be read");
    auto candidate = std::make_unique<DetachedStore>(clock, std::map<std::string, std::string>{{kDataKey, bytes.toStdString()}});
    candidate->store.load();
    return candidate;
}

bool writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString backupFileName(QDate day)
{
    return QStringLiteral("Rivanta-backup-") + day.toString(Qt::ISODate) + QStringLiteral(".json");
}

QString exportFileName(QDate day)
{
    return QStringLiteral("Rivanta-reservations-") + day.toString(Qt::ISODate) + QStringLiteral(".csv");
}

QString spreadsheetText(const QString &value)
{
    if (!value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front()))
        return '\'' + value;
    return value;
}

QByteArray reservationsCsv(const HotelStore &store, const std::function<void(double)> &progress)
{
    static const QStringList titles{
        QStringLiteral("رقم الحجز"),   QStringLiteral("النزيل"),      QStringLiteral("رقم الهوية"),
        QStringLiteral("الهاتف"),      QStringLiteral("الغرفة"),      QStringLiteral("الطابق"),
        QStringLiteral("تاريخ الدخول"), QStringLiteral("تاريخ المغادرة"), QStringLiteral("الحالة"),
        QStringLiteral("عدد الأيام"),  QStringLiteral("سعر اليوم"),   QStringLiteral("المجموع"),
        QStringLiteral("المدفوع"),     QStringLiteral("المتبقي"),     QStringLiteral("رقم الوصل"),
        QStringLiteral("رقم الفاتورة")};
    const RecordList &stays = store.reservations();
    QByteArray out("\xEF\xBB\xBF");
    out.reserve(qsizetype(stays.size()) * 220 + 256);
    QString line;
    for (const QString &title : titles)
        appendField(line, title);
    out += line.toUtf8() + "\r\n";

    auto text = [](const Record &r, const char *key) { return QString::fromStdString(textOf(r[key])); };
    auto documentNumber = [](const Record &r, const char *type) {
        const auto number = HotelStore::documentNumber(r, QString::fromLatin1(type));
        return number ? QString::fromStdString(*number) : QString();
    };
    size_t done = 0;
    for (const RecordPtr &stay : stays) {
        const Record &r = *stay;
        const Json total = store.total(r), remaining = store.remaining(r);
        line.clear();
        appendField(line, spreadsheetText(QString::fromStdString(store._bookingNumber(r.json()))));
        appendField(line, spreadsheetText(text(r, "guest")));
        appendField(line, spreadsheetText(text(r, "idno")));
        appendField(line, spreadsheetText(text(r, "phone")));
        appendField(line, spreadsheetText(text(r, "room")));
        appendField(line, QString::number(store.reservationFloorNumber(r)));
        appendField(line, stampText(r["checkin"]));
        appendField(line, stampText(r["checkout"]));
        appendField(line, r["status"] == "checked-in" ? QStringLiteral("داخل الفندق")
                                                      : QStringLiteral("تم تسجيل المغادرة"));
        appendField(line, QString::number(store.days(r)));
        appendField(line, numberText(store.rate(r)));
        appendField(line, numberText(total));
        appendField(line, numberText(difference(total, remaining)));
        appendField(line, numberText(remaining));
        appendField(line, spreadsheetText(documentNumber(r, "receipt")));
        appendField(line, spreadsheetText(documentNumber(r, "invoice")));
        out += line.toUtf8() + "\r\n";
        if (progress && ++done % 2000 == 0)
            progress(double(done) / double(stays.size()));
    }
    if (progress)
        progress(1.0);
    return out;
}

}  // namespace rivanta
