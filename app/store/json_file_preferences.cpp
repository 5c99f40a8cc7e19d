#include "json_file_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace rivanta {

JsonFilePreferences::JsonFilePreferences(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw PreferencesError("cannot read " + m_path.toStdString() + ": " + file.errorString().toStdString());
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw PreferencesError("cannot read " + m_path.toStdString() + ": " + file.errorString().toStdString());
        Json parsed = readJson(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (!parsed.is_object())
            throw PreferencesError(m_path.toStdString() + " is not a JSON object");
        for (const auto &[key, value] : parsed.items()) {
            if (!value.is_string())
                throw PreferencesError(m_path.toStdString() + ": the value of " + key + " is not text");
        }
        m_values = std::move(parsed);
    }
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
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->get<std::string>();
}

QFuture<bool> JsonFilePreferences::setString(const std::string &key, Producer produce)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    QMetaObject::invokeMethod(
        &m_worker,
        [this, key, produce = std::move(produce), promise] {
            bool ok = false;
            try {
                ok = writeFile(key, produce());
            } catch (const std::exception &) {
                ok = false;
            }
            // Completions are delivered on the thread that owns this object, in the order queued.
            QMetaObject::invokeMethod(
                this,
                [promise, ok] {
                    promise->addResult(ok);
                    promise->finish();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return future;
}

bool JsonFilePreferences::writeFile(const std::string &key, const std::string &value)
{
    std::string text;
    {
        std::lock_guard lock(m_mutex);
        m_values[key] = value;
        text = compactJson(m_values);
    }
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
#ifdef Q_OS_UNIX
    // Guests' identity numbers and phones are in here: owner only, before any byte is written.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        file.cancelWriting();
        return false;
    }
#endif
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace rivanta
