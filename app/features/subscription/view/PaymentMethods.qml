import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The payment-method card: a two-column grid of channel tiles.
Rectangle {
    id: methods
    objectName: "paymentMethods"
    implicitHeight: body.implicitHeight + 28
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    PaymentMethodsViewModel {
        id: vm
        objectName: "paymentMethodsViewModel"
    }

    ColumnLayout {
        id: body
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        Label {
            text: "支付方式"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }

        BusyIndicator {
            objectName: "channelsSpinner"
            Layout.alignment: Qt.AlignHCenter
            running: vm.loading
            visible: running
        }

        TextEdit {
            objectName: "channelsError"
            Layout.fillWidth: true
            visible: vm.errorText !== ""
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: vm.errorText
            color: AppTheme.error
            font.pixelSize: 14
        }
        AppButton {
            objectName: "channelsRetry"
            visible: vm.errorText !== ""
            tonal: true
            text: "重试"
            onClicked: vm.retry()
        }

        Label {
            objectName: "channelsEmpty"
            visible: vm.empty
            text: "暫无可用支付方式"
            font.pixelSize: 14
            color: AppTheme.slate400
        }

        GridLayout {
            objectName: "channelGrid"
            Layout.fillWidth: true
            visible: !vm.loading && vm.errorText === "" && !vm.empty
            columns: 2
            columnSpacing: 10
            rowSpacing: 10
            Repeater {
                model: vm.channels
                AbstractButton {
                    id: tile
                    required property var model
                    required property int index
                    objectName: "channelTile" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: width / 2.8
                    padding: 0
                    checked: model.selected
                    Accessible.role: Accessible.RadioButton
                    Accessible.checkable: true
                    Accessible.checked: model.selected
                    Accessible.name: model.name
                    onClicked: vm.select(model.key)

                    background: Rectangle {
                        radius: 10
                        color: tile.model.selected ? Qt.rgba(0.23, 0.51, 0.96, 0.06) : AppTheme.slate50
                        border.width: tile.model.selected ? 1.5 : 1
                        border.color: tile.model.selected ? AppTheme.primary : AppTheme.slate200
                    }
                    contentItem: RowLayout {
                        spacing: 8
                        Rectangle {
                            Layout.leftMargin: 10
                            Layout.preferredWidth: 32
                            Layout.preferredHeight: 32
                            radius: 16
                            color: tile.model.discColor
                            Image {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                source: tile.model.icon
                                smooth: true
                                mipmap: true
                            }
                        }
                        PlainLabel {
                            objectName: "channelName" + tile.index
                            Layout.fillWidth: true
                            text: tile.model.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            color: AppTheme.onSurface
                        }
                        Rectangle {
                            objectName: "channelMark" + tile.index
                            Layout.rightMargin: 10
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                            radius: 9
                            color: tile.model.selected ? AppTheme.primary : "transparent"
                            border.width: tile.model.selected ? 0 : 1.5
                            border.color: AppTheme.slate300
                            Rectangle {
                                anchors.centerIn: parent
                                visible: tile.model.selected
                                width: 7
                                height: 7
                                radius: 3.5
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
}
