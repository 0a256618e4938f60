import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "关于我们": the app, how to reach us and the legal pages.
Rectangle {
    objectName: "aboutScreen"
    color: AppTheme.background

    AboutViewModel {
        id: vm
        objectName: "aboutViewModel"
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "关于我们"
    }

    BusyIndicator {
        objectName: "aboutSpinner"
        anchors.centerIn: parent
        running: vm.loading
        visible: running
    }

    TextEdit {
        objectName: "aboutError"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: !vm.loading && vm.errorText !== ""
        text: vm.errorText
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        horizontalAlignment: TextEdit.AlignHCenter
        color: AppTheme.red600
        font.pixelSize: 15
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Flickable {
        id: flick
        objectName: "aboutCards"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        visible: !vm.loading && vm.errorText === ""
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 16

            AppInfoCard {
                Layout.fillWidth: true
                appName: vm.appName
                versionLine: vm.versionLine
            }
            ContactInfoCard {
                Layout.fillWidth: true
                customerEmail: vm.customerEmail
                businessEmail: vm.businessEmail
                officialSite: vm.officialSite
                onCopyCustomer: vm.copyCustomerEmail()
                onCopyBusiness: vm.copyBusinessEmail()
                onCopyOfficial: vm.copyOfficialSite()
                onOpenOfficial: vm.openOfficialSite()
            }
            LegalInfoCard {
                Layout.fillWidth: true
                onOpenAgreement: vm.openAgreement()
                onOpenPrivacy: vm.openPrivacy()
            }
        }
    }
}
