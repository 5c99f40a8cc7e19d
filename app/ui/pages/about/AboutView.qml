import QtQuick
import Rivanta

// The about page: the maker's presentation, its three contact channels and the rights line.
PageList {
    id: page
    objectName: "about-page"

    readonly property AboutPage about: HotelApp.about
    readonly property bool roomy: !HotelApp.home.compactWidth

    // qmllint disable unqualified
    heading: Component {
        Panel {
            width: parent.width
            padding: page.roomy ? 30 : 20
            implicitHeight: aboutColumn.implicitHeight + 2 * padding
            Column {
                id: aboutColumn
                width: parent.width
                HotelText {
                    width: parent.width
                    text: page.about.heading
                    size: 24
                    font.weight: Font.Black
                    color: HotelApp.theme.accentText
                    horizontalAlignment: Text.AlignLeft
                    Accessible.role: Accessible.Heading
                }
                Item { width: 1; height: 12 }
                Column {
                    width: parent.width
                    spacing: 14
                    Repeater {
                        model: page.about.paragraphs
                        HotelText {
                            required property string modelData
                            width: parent.width
                            text: modelData
                            size: 12.5
                            factor: 1.9
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
                Item { width: 1; height: 28 }
                Column {
                    id: contact
                    readonly property real inset: page.roomy ? 8 : 0
                    x: inset
                    width: parent.width - 2 * inset
                    HotelText {
                        width: parent.width
                        text: "Contact Us"
                        size: 21
                        font.weight: Font.Black
                        horizontalAlignment: Text.AlignLeft
                        Accessible.role: Accessible.Heading
                    }
                    Item { width: 1; height: 3 }
                    HotelText {
                        width: parent.width
                        text: page.about.invitation
                        size: 12
                        color: HotelApp.theme.label
                        horizontalAlignment: Text.AlignLeft
                    }
                    Item { width: 1; height: 17 }
                    Grid {
                        id: channels
                        readonly property bool inRow: HotelApp.about.sideBySide(contact.width)
                        width: parent.width
                        columns: inRow ? 3 : 1
                        spacing: 10
                        Repeater {
                            model: page.about.contacts
                            ContactButton {
                                required property var modelData
                                required property int index
                                width: channels.inRow ? (channels.width - 20) / 3 : channels.width
                                service: modelData.service
                                detail: modelData.detail
                                accessibleName: modelData.accessibleName
                                link: modelData.link
                                logo: modelData.logo
                                colors: HotelApp.theme.contactGradient(index)
                                vertical: index === 2
                            }
                        }
                    }
                    Item { width: 1; height: 24 }
                    Muted {
                        objectName: "rights-line"
                        width: parent.width
                        text: page.about.rights
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
