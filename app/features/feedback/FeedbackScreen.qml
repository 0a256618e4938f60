import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

Rectangle {
    id: screen
    objectName: "feedbackScreen"
    color: AppTheme.background

    FeedbackViewModel {
        id: vm
        objectName: "feedbackViewModel"
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "反馈建议"
        trailing: ToolButton {
            objectName: "historyButton"
            width: 44
            height: 44
            Accessible.name: "历史反馈"
            onClicked: vm.openHistory()
            contentItem: Item {
                FeedbackIcon {
                    anchors.centerIn: parent
                    name: "history"
                    color: AppTheme.onSurface
                }
            }
        }
    }

    Flickable {
        id: flick
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 16

            FeedbackTypeSelector {
                Layout.fillWidth: true
                selected: vm.selectedType
                labels: vm.typeLabels
                icons: vm.typeIcons
                onPicked: index => vm.selectType(index)
            }

            FeedbackContentInput {
                id: input
                Layout.fillWidth: true
                viewModel: vm
            }

            AppButton {
                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: "提交反馈"
                onClicked: {
                    // Hands the field's text over before the check reads it.
                    input.releaseFocus()
                    vm.submit()
                }
            }
        }
    }
}
