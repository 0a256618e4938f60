import QtQuick
import QtWebEngine
import Kestrel

// The customer-service web page; its events go to the view model, which
// also answers the page's permission requests.
WebEngineView {
    id: web
    objectName: "customerServiceWebView"
    property CustomerServiceViewModel viewModel
    url: viewModel ? viewModel.initialUrl : ""
    settings.javascriptEnabled: true
    // Local content may not read other files.
    settings.localContentCanAccessFileUrls: false

    onLoadingChanged: info => {
        if (!viewModel) return
        if (info.status === WebEngineView.LoadSucceededStatus)
            viewModel.pageFinished()
        else if (info.status === WebEngineView.LoadFailedStatus)
            viewModel.pageFailed(info.errorString)
    }
    onFeaturePermissionRequested: (origin, feature) => {
        if (viewModel) viewModel.permissionRequested(origin, feature)
        else web.grantFeaturePermission(origin, feature, false)
    }

    Connections {
        target: web.viewModel
        function onPermissionAnswered(origin, feature, granted) {
            web.grantFeaturePermission(origin, feature, granted)
        }
    }
}
