import QtQuick
import QtQuick.Controls
import Kestrel

// The "官方公告" tab.
Item {
    id: official
    property NotificationsViewModel viewModel

    BusyIndicator {
        objectName: "bulletinSpinner"
        anchors.centerIn: parent
        running: official.viewModel.loading
        visible: running
    }

    Column {
        objectName: "bulletinError"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: official.viewModel.errorText !== ""
        spacing: 4
        TextEdit {
            width: parent.width
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            horizontalAlignment: TextEdit.AlignHCenter
            font.pixelSize: 14
            color: AppTheme.onSurface
            text: "加载失败："
        }
        TextEdit {
            objectName: "bulletinErrorText"
            width: parent.width
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            font.pixelSize: 14
            color: AppTheme.error
            text: official.viewModel.errorText
        }
    }

    EmptyNotifications {
        objectName: "bulletinEmpty"
        anchors.centerIn: parent
        visible: official.viewModel.empty
    }

    ListView {
        id: list
        objectName: "bulletinList"
        anchors.fill: parent
        visible: !official.viewModel.loading && official.viewModel.errorText === "" && !official.viewModel.empty
        clip: true
        spacing: 12
        topMargin: 12
        bottomMargin: 12
        model: official.viewModel.bulletins
        delegate: BulletinCard {
            x: 16
            width: list.width - 32
        }
    }
}
