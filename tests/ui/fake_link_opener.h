#pragma once

#include "common/futures.h"
#include "ui/pages/about/about_page.h"

#include <QList>
#include <QUrl>

namespace rivanta::test {

// Records the links it is asked to open and answers as told.
class FakeLinkOpener : public LinkOpener {
public:
    QFuture<bool> open(const QUrl &link) override
    {
        opened << link;
        return readyFuture(answer);
    }
    bool answer = true;
    QList<QUrl> opened;
};

}  // namespace rivanta::test
