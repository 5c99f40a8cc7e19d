import QtQuick
import Rivanta

// A page whose content comes later: the heading alone.
PageList {
}
