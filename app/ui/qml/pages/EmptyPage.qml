import QtQuick

// A page whose content comes later: nothing under its header yet.
Item {
    implicitHeight: 1
}
