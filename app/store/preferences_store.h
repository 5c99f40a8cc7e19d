#pragma once

#include <QFuture>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace rivanta {

// Text values under text keys, read from memory once opened. A write hands over a producer of the
// text, which runs off the user-interface thread, so a large document is serialised there; the
// result (true when stored) completes on the user-interface thread, in call order.
class PreferencesStore {
public:
    using Producer = std::function<std::string()>;

    virtual ~PreferencesStore() = default;
    virtual std::optional<std::string> getString(const std::string &key) const = 0;
    virtual QFuture<bool> setString(const std::string &key, Producer produce) = 0;

    QFuture<bool> setString(const std::string &key, std::string value)
    {
        return setString(key, Producer([v = std::move(value)] { return v; }));
    }
};

// The preferences themselves could not be opened: the file exists but is unreadable or corrupt.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rivanta
