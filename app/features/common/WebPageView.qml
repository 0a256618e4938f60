import QtQuick
import QtWebEngine

// The only file that imports the web engine, so the engine starts when the
// first page opens rather than with the app.
WebEngineView {
    id: web
    required property var viewModel

    url: viewModel.address
    settings.javascriptEnabled: true
    // Pages never read local files, and local content never reaches out.
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false

    onLoadingChanged: info => {
        if (info.status === WebEngineView.LoadSucceededStatus || info.status === WebEngineView.LoadFailedStatus)
            web.viewModel.pageFinished()
    }
}
