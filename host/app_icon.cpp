/*
 * Gathers the program's icon from one embedded PNG per size, such as 16x16/rivanta.png for 16.
 */
#include "app_icon.h"

#include <QString>

namespace rivanta {

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        icon.addFile(QStringLiteral(":/rivanta/icons/%1x%1/rivanta.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace rivanta
