#include "assets.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace rivanta {

QString assetPath(const QString &relative)
{
    QStringList roots;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        roots << dir + "/assets" << dir + "/../assets" << dir + "/../share/rivanta/assets";
    }
    roots << QStringLiteral(RIVANTA_SOURCE_ASSETS);
    for (const QString &root : roots) {
        const QString candidate = root + '/' + relative;
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return QStringLiteral(RIVANTA_SOURCE_ASSETS) + '/' + relative;
}

}  // namespace rivanta
