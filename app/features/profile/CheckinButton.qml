import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The daily check-in at the card's top right, by `checkinState`: "loading",
// "error", "todo" (the only one that reacts to a tap) or "done".
AbstractButton {
    id: button
    property string checkinState: "loading"
    signal activated()

    readonly property bool todo: checkinState === "todo"
    implicitWidth: row.implicitWidth + 16
    implicitHeight: Math.max(40, row.implicitHeight + 12)
    hoverEnabled: todo
    Accessible.role: Accessible.Button
    Accessible.name: checkinState === "todo" ? "每日签到，领取奖励"
                   : checkinState === "done" ? "今日已签到"
                   : checkinState === "error" ? "签到状态异常" : "加载中"
    onClicked: if (todo) activated()

    background: Rectangle {
        radius: 12
        color: button.pressed && button.todo ? "#F3F4F6" : "white"
        opacity: 0.95
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 5

            BusyIndicator {
                objectName: "checkinSpinner"
                visible: button.checkinState === "loading"
                running: visible
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
            }
            ProfileIcon {
                visible: button.checkinState !== "loading"
                name: button.checkinState === "error" ? "error" : button.checkinState === "done" ? "check" : "calendar"
                color: button.checkinState === "error" ? "#DC2626" : button.checkinState === "done" ? "#9CA3AF" : "#16A34A"
                size: 20
            }
            Column {
                visible: button.todo
                Label {
                    text: "每日签到"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#111827"
                }
                Label {
                    text: "领取奖励"
                    font.pixelSize: 11
                    color: "#16A34A"
                }
            }
            Label {
                objectName: "checkinLabel"
                visible: !button.todo
                text: button.checkinState === "done" ? "今日已签到" : button.checkinState === "error" ? "异常" : "加载中"
                font.pixelSize: 13
                color: button.checkinState === "error" ? "#DC2626" : button.checkinState === "done" ? "#6B7280" : "#374151"
            }
            ProfileIcon {
                visible: button.todo
                name: "chevron"
                size: 14
                color: "#9CA3AF"
            }
        }
    }
}
