#pragma once

#include <QString>

#include <stdexcept>

namespace rivanta {

// A refusal of a store operation. The message is Arabic and is shown to the user unchanged.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The change was made in memory but writing it failed: unlike a refusal, it has happened and
// shows on screen; the next successful write stores it.
class WriteError : public StoreError {
public:
    using StoreError::StoreError;
};

// The saved data cannot be read; the detail is for developers, the user sees a fixed message.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rivanta
