import QtQuick
import QtWebChannel
import QtWebEngine
import Kestrel

// The invite web page. The view model decides what the page is handed;
// this file wires the web view's events, scripts and channel to it.
WebEngineView {
    id: web
    objectName: "inviteWebView"
    property InviteViewModel viewModel

    webChannel: WebChannel { id: channel }

    function install() {
        // The channel's client library, then the page object, both at
        // document start in the main frame only.
        const library = WebEngine.script()
        library.name = "webchannel"
        library.sourceUrl = "qrc:///qtwebchannel/qwebchannel.js"
        library.injectionPoint = WebEngineScript.DocumentCreation
        library.worldId = WebEngineScript.MainWorld
        library.runsOnSubFrames = false
        const shim = WebEngine.script()
        shim.name = "bridge"
        shim.sourceCode = viewModel.shimSource
        shim.injectionPoint = WebEngineScript.DocumentCreation
        shim.worldId = WebEngineScript.MainWorld
        shim.runsOnSubFrames = false
        web.userScripts.insert(library)
        web.userScripts.insert(shim)
        channel.registerObject(viewModel.bridgeName, viewModel.bridge)
        web.url = viewModel.inviteUrl
    }

    onViewModelChanged: if (viewModel) install()
    onUrlChanged: if (viewModel) viewModel.pageUrlChanged(url)
    onLoadingChanged: info => {
        if (!viewModel) return
        if (info.status === WebEngineView.LoadSucceededStatus)
            viewModel.pageFinished(info.url)
        else if (info.status === WebEngineView.LoadFailedStatus)
            viewModel.pageFailed(info.errorString)
    }

    Connections {
        target: web.viewModel
        function onEvaluate(script) { web.runJavaScript(script) }
    }
}
