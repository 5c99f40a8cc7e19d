#include "json_file_preferences.h"

#include "common/atomic_file.h"
#include "store/json_text.h"
#include "store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QStandardPaths>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <unordered_set>

namespace rivanta {

const QString kDataFolderMoved = QStringLiteral("نُقل مجلد البيانات أو حُذف؛ أعد تشغيل البرنامج");

namespace {

// The file as the writer lays it out: {"key":"value",...} with no space and no key twice. The
// values are read straight out of the bytes, at memory speed. False for any other layout, which
// the full reader then takes.
bool readWriterLayout(std::string_view bytes, JsonFilePreferences::ReadValues &out, const jsontext::ReadStretch &read)
{
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    if (p == end || *p != '{')
        return false;
    ++p;
    std::vector<std::string> parts;
    // Hashed: a file of many keys is read in linear time.
    std::unordered_set<std::string> seen;
    // Its end is found in the same pass; a long one is read on several threads, and kept in the
    // parts they read.
    auto text = [&] {
        if (p >= end || *p != '"')
            return false;
        p = jsontext::unescapeStringParts(p, end, parts, read);
        return p != nullptr;
    };
    while (p < end && *p != '}') {
        if (!text() || p >= end || *p++ != ':')
            return false;
        std::string key;
        for (std::string &part : parts)
            key += part;
        if (!text() || !seen.insert(key).second)
            return false;
        TextParts value;
        for (std::string &part : parts)
            value.push_back(std::make_shared<const std::string>(std::move(part)));
        out.emplace_back(std::move(key), std::move(value));
        if (p < end && *p == ',' && p + 1 < end && p[1] == '"')
            ++p;
        else if (p >= end || *p != '}')
            return false;
    }
    return p + 1 == end;
}

// A value read in parts, written out part by part.
class ReadParts final : public TextPieces {
public:
    explicit ReadParts(TextParts parts) : m_parts(std::move(parts)) {}
    const TextParts &parts() const { return m_parts; }
    void forEach(const std::function<void(std::string_view)> &piece) const override
    {
        for (const auto &part : m_parts)
            piece(*part);
    }

private:
    TextParts m_parts;
};

// Writes through a buffer, so a large value goes to the file in a stream.
class FileSink {
public:
    explicit FileSink(AtomicFile &file) : m_file(file) { m_buffer.reserve(kFlushAt + 4096); }
    std::string &buffer() { return m_buffer; }
    bool step() { return m_buffer.size() < kFlushAt || flush(); }
    bool flush()
    {
        if (!m_file.write(QByteArrayView(m_buffer.data(), qsizetype(m_buffer.size()))))
            return false;
        m_buffer.clear();
        return true;
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    AtomicFile &m_file;
    std::string m_buffer;
};

}  // namespace

JsonFilePreferences::JsonFilePreferences(QString path, SaveFileFactory makeFile)
    : JsonFilePreferences(path, read(path), std::move(makeFile))
{
}

JsonFilePreferences::ReadValues JsonFilePreferences::read(const QString &path)
{
    ReadValues values;
    QFile file(path);
    if (!file.exists())
        return values;
    if (!file.open(QIODevice::ReadOnly))
        throw PreferencesError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    // Mapped rather than read: the bytes are looked at once, straight from the page cache.
    QByteArray bytesRead;
    const qint64 size = file.size();
    const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped) {
        bytesRead = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw PreferencesError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    const std::string_view bytes = mapped ? std::string_view(reinterpret_cast<const char *>(mapped), std::size_t(size))
                                          : std::string_view(bytesRead.constData(), std::size_t(bytesRead.size()));
    // A mapped page that has been read is let go at once, so that the file and what is read
    // from it are not both held whole; should the full reader need it, it comes back from the file.
    jsontext::ReadStretch release;
    if (mapped)
        release = jsontext::releasePages;
    if (!readWriterLayout(bytes, values, release)) {
        values.clear();
        // Its values are texts: a few keys, not millions of values, whatever the file holds.
        ValueBudget budget(1'000'000);
        Json parsed = readDocument(bytes, &budget);
        if (!parsed.is_object())
            throw PreferencesError(path.toStdString() + " is not a JSON object with each key once");
        for (auto &[key, value] : parsed.items()) {
            if (!value.is_string())
                throw PreferencesError(path.toStdString() + ": the value of " + key + " is not text");
            values.emplace_back(key, TextParts{std::make_shared<const std::string>(value.get<std::string>())});
        }
    }
    if (mapped)
        file.unmap(const_cast<uchar *>(mapped));
    return values;
}

JsonFilePreferences::JsonFilePreferences(QString path, ReadValues values, SaveFileFactory makeFile)
    : m_path(std::move(path)), m_makeFile(std::move(makeFile))
{
    for (auto &[key, parts] : values) {
        if (parts.size() == 1)
            m_values.emplace_back(std::move(key), Value{std::move(parts.front()), nullptr});
        else
            m_values.emplace_back(std::move(key), Value{nullptr, std::make_shared<const ReadParts>(std::move(parts))});
    }
    m_folderIdentity = fileIdentity(QFileInfo(m_path).absolutePath());
    m_fileIdentity = fileIdentity(m_path);
    m_worker.moveToThread(&m_thread);
    m_thread.setObjectName("preferences-writer");
    m_thread.start();
}

JsonFilePreferences::~JsonFilePreferences()
{
    // Queued writes run before the quit request, so nothing handed over is lost at exit.
    QMetaObject::invokeMethod(&m_worker, [this] { m_thread.quit(); }, Qt::QueuedConnection);
    m_thread.wait();
}

QString JsonFilePreferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/preferences.json";
}

std::optional<std::string> JsonFilePreferences::getString(const std::string &key) const
{
    const auto value = getShared(key);
    if (!value)
        return std::nullopt;
    return *value;
}

std::shared_ptr<const std::string> JsonFilePreferences::getShared(const std::string &key) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &[name, value] : m_values) {
        if (name == key)
            return value.text ? value.text : std::make_shared<const std::string>(value.pieces->joined());
    }
    return nullptr;
}

TextParts JsonFilePreferences::getParts(const std::string &key) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &[name, value] : m_values) {
        if (name != key)
            continue;
        if (value.text)
            return {value.text};
        if (const auto *read = dynamic_cast<const ReadParts *>(value.pieces.get()))
            return read->parts();
        return {std::make_shared<const std::string>(value.pieces->joined())};
    }
    return {};
}

QFuture<bool> JsonFilePreferences::setString(const std::string &key, Producer produce)
{
    return queueWrite(key, [produce = std::move(produce)] {
        std::string text = produce();
        // Bytes that are not UTF-8 are written as U+FFFD, so the file always reads back.
        if (!jsontext::isValidUtf8(text))
            text = readJson(compactJson(Json(text))).get<std::string>();
        return Value{std::make_shared<const std::string>(std::move(text)), nullptr};
    });
}

QFuture<bool> JsonFilePreferences::setPieces(const std::string &key, std::shared_ptr<const TextPieces> pieces)
{
    return queueWrite(key, [pieces = std::move(pieces)] { return Value{nullptr, pieces}; });
}

QFuture<bool> JsonFilePreferences::queueWrite(const std::string &key, std::function<Value()> make)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    QMetaObject::invokeMethod(
        &m_worker,
        [this, key, make = std::move(make), promise] {
            bool ok = false;
            std::exception_ptr refusal;
            try {
                ok = writeFile(key, make());
            } catch (const StoreError &) {
                refusal = std::current_exception();
            } catch (const std::exception &) {
                ok = false;
            }
            // Completions are delivered on the thread that owns this object, in the order queued.
            QMetaObject::invokeMethod(
                this,
                [promise, ok, refusal] {
                    if (refusal)
                        promise->setException(refusal);
                    else
                        promise->addResult(ok);
                    promise->finish();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return future;
}

bool JsonFilePreferences::writeFile(const std::string &key, Value value)
{
    Values values;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_values.begin(), m_values.end(), [&key](const auto &entry) { return entry.first == key; });
        if (it == m_values.end())
            m_values.emplace_back(key, std::move(value));
        else
            it->second = std::move(value);
        values = m_values;  // pointers only; the texts are shared
    }
    if (!stillInPlace())
        throw WriteError(kDataFolderMoved);
    AtomicFile file(m_path, m_makeFile);
    bool ok = file.open();
    // One JSON object of texts, escaped on the way out: the one pass over the document's bytes.
    FileSink sink(file);
    auto put = [&](std::string_view piece) {
        if (ok) {
            jsontext::appendEscaped(sink.buffer(), piece);
            ok = sink.step();
        }
    };
    sink.buffer() += '{';
    for (std::size_t i = 0; i < values.size() && ok; ++i) {
        if (i)
            sink.buffer() += ',';
        sink.buffer() += '"';
        put(values[i].first);
        sink.buffer() += "\":\"";
        if (values[i].second.text)
            put(*values[i].second.text);
        else
            values[i].second.pieces->forEach(put);
        sink.buffer() += '"';
    }
    sink.buffer() += '}';
    if (!(ok && sink.flush() && file.commit()))
        return false;
    m_fileIdentity = fileIdentity(m_path);
    return true;
}

bool JsonFilePreferences::stillInPlace()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_folderIdentity.exists) {
        // Made at the first write when it was not there at the opening. One that cannot be made
        // shows as the file failing to open.
        QDir().mkpath(folder);
        m_folderIdentity = fileIdentity(folder);
        if (!m_folderIdentity.exists)
            return true;
    }
    // Moved aside, deleted, or replaced by another folder of the same name (where a later start
    // may be keeping its own data): the path no longer leads to what this run read.
    if (fileIdentity(folder) != m_folderIdentity)
        return false;
    return fileIdentity(m_path) == m_fileIdentity;
}

}  // namespace rivanta
