import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The daily check-in at the card's top right, by `checkinState`
// (ProfileHeaderViewModel.Loading, .Error, .Todo (the only one that reacts
// to a tap) or .Done).
AbstractButton {
    id: button
    property int checkinState: ProfileHeaderViewModel.Loading
    signal activated()

    readonly property bool todo: checkinState === ProfileHeaderViewModel.Todo
    implicitWidth: row.implicitWidth + 16
    implicitHeight: Math.max(40, row.implicitHeight + 12)
    hoverEnabled: todo
    Accessible.role: Accessible.Button
    Accessible.name: checkinState === ProfileHeaderViewModel.Todo ? "每日签到，领取奖励"
                   : checkinState === ProfileHeaderViewModel.Done ? "今日已签到"
                   : checkinState === ProfileHeaderViewModel.Error ? "签到状态异常" : "加载中"
    onClicked: if (todo) activated()

    background: Rectangle {
        radius: 12
        color: button.pressed && button.todo ? AppTheme.gray100 : "white"
        opacity: 0.95
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 5

            BusyIndicator {
                objectName: "checkinSpinner"
                visible: button.checkinState === ProfileHeaderViewModel.Loading
                running: visible
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
            }
            ProfileIcon {
                visible: button.checkinState !== ProfileHeaderViewModel.Loading
                name: button.checkinState === ProfileHeaderViewModel.Error ? "error" : button.checkinState === ProfileHeaderViewModel.Done ? "check" : "calendar"
                color: button.checkinState === ProfileHeaderViewModel.Error ? AppTheme.red600 : button.checkinState === ProfileHeaderViewModel.Done ? AppTheme.gray400 : AppTheme.green600
                size: 20
            }
            Column {
                visible: button.todo
                Label {
                    text: "每日签到"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: AppTheme.gray900
                }
                Label {
                    text: "领取奖励"
                    font.pixelSize: 11
                    color: AppTheme.green600
                }
            }
            Label {
                objectName: "checkinLabel"
                visible: !button.todo
                text: button.checkinState === ProfileHeaderViewModel.Done ? "今日已签到" : button.checkinState === ProfileHeaderViewModel.Error ? "异常" : "加载中"
                font.pixelSize: 13
                color: button.checkinState === ProfileHeaderViewModel.Error ? AppTheme.red600 : button.checkinState === ProfileHeaderViewModel.Done ? AppTheme.gray500 : AppTheme.gray700
            }
            ProfileIcon {
                visible: button.todo
                name: "chevron"
                size: 14
                color: AppTheme.gray400
            }
        }
    }
}
