import QtQuick

// A dialog's action row: buttons 8 apart, wrapping, gathered at the end side (left), the first
// nearest the start.
Item {
    id: root

    default property alias buttons: flow.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: flow.implicitHeight

    Flow {
        id: flow
        anchors.right: parent.right  // the end side once mirrored
        width: {
            let sum = 0;
            for (let i = 0; i < children.length; ++i)
                if (children[i].visible)
                    sum += children[i].width + (sum > 0 ? spacing : 0);
            return Math.min(root.width, sum);
        }
        spacing: 8
    }
}
