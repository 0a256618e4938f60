import QtQuick
import QtWebEngine

// The tutorial's web page; tells the view model when it finished or failed.
WebEngineView {
    id: web
    property var viewModel
    url: viewModel ? viewModel.tutorialUrl : ""
    onLoadingChanged: info => {
        if (!viewModel) return
        if (info.status === WebEngineView.LoadSucceededStatus)
            viewModel.pageFinished()
        else if (info.status === WebEngineView.LoadFailedStatus)
            viewModel.pageFailed(info.errorString)
    }
}
