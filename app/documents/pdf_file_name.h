#pragma once

#include <QString>

namespace rivanta {

// A name that is safe to put into a folder as one file: no path, no "..", none of the characters
// that Windows refuses, no control or direction-override characters, ending in ".pdf", not empty
// ("document.pdf" instead) and short enough for any file system. Other letters (Arabic too) stay.
QString plainPdfName(const QString &suggested);

}  // namespace rivanta
