/*
 * WebPage reports each navigation request through a signal and accepts every one. RequestGuard
 * sees each request of the page: a local file whose path the resolver maps elsewhere is
 * redirected, and local schemes pass. Main-frame navigations that are typed, back/forward, reload,
 * or that follow allowProgramNavigation(true) also pass. Any other request is blocked only when
 * the page, its first party or its initiator is a local file; each blocked address is recorded and
 * signalled.
 */
#include "WebPage.h"

#include "Paths.h"

#include <QWebEngineUrlRequestInfo>

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    Q_EMIT navigationRequested(url, isMainFrame);
    return true;
}

RequestGuard::RequestGuard(QWebEnginePage* page)
    : QWebEngineUrlRequestInterceptor(page), page_(page) {}

bool RequestGuard::isLocalScheme(const QString& scheme) {
    static const QStringList local{QStringLiteral("file"),  QStringLiteral("qrc"),
                                   QStringLiteral("data"),  QStringLiteral("blob"),
                                   QStringLiteral("about"), QStringLiteral("filesystem")};
    // The match ignores case, so "FILE" counts as local.
    return local.contains(scheme.toLower());
}

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    if (url.isLocalFile()) {
        // Libraries made on Windows link "Glava1.htm" to a file "glava1.htm": a local address
        // that names no file goes to the file that the library's own path rules find.
        const QString path = url.toLocalFile();
        const QString found = Paths::resolveExisting(path);
        // A redirect happens only when the resolver returns another path; query and fragment are
        // copied, so "Glava1.htm#p2" becomes "glava1.htm#p2".
        if (found != path) {
            QUrl to = QUrl::fromLocalFile(found);
            to.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
            to.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
            info.redirect(to);
        }
        // Requests for local files are never blocked.
        return;
    }
    if (isLocalScheme(url.scheme()))
        return;
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
        const auto type = info.navigationType();
        if (programNavigation_ || type == QWebEngineUrlRequestInfo::NavigationTypeTyped ||
            type == QWebEngineUrlRequestInfo::NavigationTypeBackForward ||
            type == QWebEngineUrlRequestInfo::NavigationTypeReload)
            return;
    }
    const bool fromLocal = page_->url().isLocalFile() || info.firstPartyUrl().isLocalFile() ||
                           info.initiator().scheme() == QLatin1String("file");
    if (!fromLocal)
        return;
    info.block(true);
    // Every blocked address is kept in order, repeats included.
    blocked_.append(url.toString());
    Q_EMIT requestBlocked(url);
}
