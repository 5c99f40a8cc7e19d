#pragma once

#include "save_pdf.h"

#include <QStringList>

namespace rivanta::test {

// Answers every Save As with the same choice and remembers the names it was offered.
class FakeChooser : public FileChooser {
public:
    explicit FakeChooser(std::optional<QString> choice = std::nullopt) : choice(std::move(choice)) {}
    std::optional<QString> chooseSaveFile(const QString &suggestedName) override
    {
        offered << suggestedName;
        return choice;
    }

    std::optional<QString> choice;
    QStringList offered;
};

}  // namespace rivanta::test
