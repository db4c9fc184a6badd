#pragma once

// The pieces behind WebView: its page, the guard that keeps local pages off the network, and the
// object the script in every frame reports to.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// Tells the view of every navigation request (the whole page and its frames); never refuses one.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    WebPage(QWebEngineProfile* profile, QObject* parent);

Q_SIGNALS:
    void navigationRequested(const QUrl& url, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

// Sends a request for a local file that is not there to the file the library's path rules find
// (exact names first, then ignoring case, per folder). Refuses every request for a non-local
// address (http, https, ftp, ws, ...) while the page shows a local file, or that a local file asks
// for. A navigation of the whole view that the program itself starts (Navigate, Back, Forward,
// Refresh) may go to the web.
class RequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit RequestGuard(QWebEnginePage* page);

    // The next navigations of the whole view, until the page has committed the next document,
    // come from the program.
    void allowProgramNavigation(bool allow) { programNavigation_ = allow; }
    int blockedCount() const { return blocked_.size(); }
    const QStringList& blockedUrls() const { return blocked_; }
    static bool isLocalScheme(const QString& scheme);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

Q_SIGNALS:
    void requestBlocked(const QUrl& url);

private:
    QWebEnginePage* page_;
    bool programNavigation_ = false;
    QStringList blocked_;
};

// Registered on the page's web channel; the script in each frame calls report().
class PageBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void report(const QVariantMap& state) { Q_EMIT reported(state); }

Q_SIGNALS:
    void reported(const QVariantMap& state);
};
