#pragma once

#include <QFuture>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rivanta {

// A text made of pieces in order, written out piece by piece so that a large document is never
// held as one text. Immutable, and read on the writer's thread.
class TextPieces {
public:
    virtual ~TextPieces() = default;
    virtual void forEach(const std::function<void(std::string_view)> &piece) const = 0;

    std::string joined() const
    {
        std::string out;
        forEach([&out](std::string_view piece) { out.append(piece); });
        return out;
    }
};

// A text as it was read: in parts, in order (one part for all but a long text read on several
// threads), so that it is never copied whole.
using TextParts = std::vector<std::shared_ptr<const std::string>>;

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

    // The value as pieces: a store that can write them one by one never joins them.
    virtual QFuture<bool> setPieces(const std::string &key, std::shared_ptr<const TextPieces> pieces)
    {
        return setString(key, Producer([pieces] { return pieces->joined(); }));
    }

    // The value without a copy, for a large one that the reader keeps parts of.
    virtual std::shared_ptr<const std::string> getShared(const std::string &key) const
    {
        auto value = getString(key);
        return value ? std::make_shared<const std::string>(std::move(*value)) : nullptr;
    }

    // The value in the parts it was read in, without joining them; empty when absent.
    virtual TextParts getParts(const std::string &key) const
    {
        auto value = getShared(key);
        return value ? TextParts{std::move(value)} : TextParts{};
    }
};

// The preferences themselves could not be opened: the file exists but is unreadable or corrupt.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rivanta
