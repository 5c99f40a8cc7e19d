#include "assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rivanta {

namespace {

// Benchmarks and the fuzzer build documents before (or without) an application object.
QString programDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
#else
    return QString();
#endif
}

}  // namespace

QString assetPath(const QString &relative)
{
    const QString dir = programDir();
    const QString beside = dir + "/assets/" + relative;
    if (QFileInfo::exists(beside))
        return QDir::cleanPath(beside);
    return QDir::cleanPath(dir + "/../share/rivanta/assets/" + relative);
}

}  // namespace rivanta
