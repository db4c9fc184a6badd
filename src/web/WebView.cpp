#include "WebView.h"

#include "Cp1251.h"
#include "FindBar.h"
#include "IoError.h"
#include "TextFile.h"
#include "WebPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>
#include <utility>

// Resources of a static library must be registered by hand, from the global namespace.
static void initWebResources() {
    Q_INIT_RESOURCE(web);
}

namespace {

// Our scripts run in a world of their own, out of reach of the pages' scripts.
constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;
// How long SaveDocument waits for the engine to hand over the document.
constexpr int kSaveTimeoutMs = 15000;

// One profile for all views of the process: nothing is kept on disk.
QWebEngineProfile* sharedProfile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        // The engine guesses the encoding of a page without a charset from its bytes, with the
        // interface language as a hint; only when it cannot tell does it use the default
        // encoding. With the Russian hint the short Cyrillic texts of library pages (a frame
        // holding a title and a line) come out as 1251, not as a Chinese or Western code page.
        // The flags are read when the engine starts, that is at the first profile.
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--lang=")) {
            flags += flags.isEmpty() ? "--lang=ru" : " --lang=ru";
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        }
        profile = new QWebEngineProfile(QCoreApplication::instance());
        QWebEngineSettings* s = profile->settings();
        // Library pages carry no charset: they are Windows-1251.
        s->setDefaultTextEncoding(QStringLiteral("windows-1251"));
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    }
    return profile;
}

QString readResource(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("web view: resource %s is missing", qPrintable(name));
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

QWebEngineScript reporterScript() {
    initWebResources();
    QWebEngineScript script;
    script.setName(QStringLiteral("dedeved-reporter"));
    script.setSourceCode(readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) +
                         QStringLiteral("\n") + readResource(QStringLiteral(":/web/reporter.js")));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(true);
    script.setWorldId(kWorld);
    return script;
}

// A full local path (optionally with "#anchor") or an address with a scheme.
QUrl addressToUrl(const QString& address) {
    // Two letters at least, so that a drive letter is no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(address).hasMatch())
        return QUrl(address, QUrl::TolerantMode);
    const QString path = QFileInfo(address).absoluteFilePath();
    const qsizetype hash = address.lastIndexOf(u'#');
    if (hash > 0 && !QFileInfo::exists(address)) {
        QUrl url = QUrl::fromLocalFile(QFileInfo(address.left(hash)).absoluteFilePath());
        url.setFragment(address.mid(hash + 1));
        return url;
    }
    return QUrl::fromLocalFile(path);
}

// How the program sees an address: a local file as its local path. The "#anchor" of a local
// address is left out ("book.htm#Lp3" is reported as ".../book.htm"), so that the address still
// ends with the page's extension.
QString reportAddress(const QUrl& url) {
    if (url.isLocalFile())
        return url.toLocalFile();
    return url.toString();
}

QString jsArgs(const QJsonArray& args) {
    const QByteArray json = QJsonDocument(args).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString toCrLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

bool sameDocument(const QUrl& a, const QUrl& b) {
    return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
}

const char* kCollectScript = R"JS((function () {
    var links = [];
    for (var i = 0; i < document.links.length; ++i)
        links.push(String(document.links[i].href));
    var frames = [];
    for (var j = 0; j < window.frames.length; ++j) {
        var title = null;
        try { title = String(window.frames[j].document.title); } catch (e) {}
        frames.push(title);
    }
    return {address: String(location.href), title: String(document.title), links: links,
            frameTitles: frames,
            designMode: String(document.designMode).toLowerCase() === "on"};
})())JS";

const char* kFrameNavigateScript = R"JS((function (name, url) {
    function find(w) {
        for (var i = 0; i < w.frames.length; ++i) {
            var n = null;
            try { n = w.frames[i].name; } catch (e) {}
            if (n === name)
                return w.frames[i];
        }
        for (var k = 0; k < w.frames.length; ++k) {
            try {
                var found = find(w.frames[k]);
                if (found)
                    return found;
            } catch (e) {}
        }
        return null;
    }
    var frame = find(window);
    if (frame) {
        // Only the anchor differs: the frame scrolls without loading.
        var same = false;
        try {
            same = url.indexOf("#") >= 0 &&
                   String(frame.location.href).split("#")[0] === url.split("#")[0];
        } catch (e) {}
        frame.location.href = url;
        return same ? "same" : "load";
    }
    var elements = document.querySelectorAll("frame, iframe");
    for (var m = 0; m < elements.length; ++m) {
        if (elements[m].name === name) {
            elements[m].src = url;
            return "load";
        }
    }
    return false;
})(%1))JS";

// The view's own look goes into a style sheet adopted by the document, not into its markup, so
// that SaveDocument never writes it into the page's file.
const char* kBodyStyleScript = R"JS((function (css) {
    var sheet = window.__dedevedSheet;
    if (!sheet) {
        sheet = window.__dedevedSheet = new CSSStyleSheet();
        document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
    }
    sheet.replaceSync(css);
})(%1))JS";

// A CSS value from the settings (a colour, "none"): only the characters such values use.
QString cssValue(const QString& value) {
    QString out;
    for (QChar c : value)
        if (c.isLetterOrNumber() || QStringView(u"#(),.% -").contains(c))
            out += c;
    return out.trimmed();
}

QString arrowImage(const QString& colour, const QString& points) {
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='16' "
                                       "height='16'><polygon points='") +
                        points + QStringLiteral("' fill='") + colour + QStringLiteral("'/></svg>");
    return QStringLiteral("url(\"data:image/svg+xml,") +
           QString::fromLatin1(QUrl::toPercentEncoding(svg)) + QStringLiteral("\")");
}

// Scrollbar colours as the engine's scrollbar style sheet: the base colour for the track,
// thumb and buttons, the shadow colour for their edges, the arrow colour for the arrows.
QString scrollbarCss(const QString& arrow, const QString& base, const QString& shadow) {
    if (arrow.isEmpty() && base.isEmpty() && shadow.isEmpty())
        return {};
    const QString face = base.isEmpty() ? QStringLiteral("#f0f0f0") : base;
    const QString edge = shadow.isEmpty() ? QStringLiteral("#a0a0a0") : shadow;
    const QString glyph = arrow.isEmpty() ? QStringLiteral("#000000") : arrow;
    QString css;
    css += QStringLiteral("::-webkit-scrollbar{width:16px;height:16px;background-color:") + face +
           QStringLiteral(";}");
    css +=
        QStringLiteral("::-webkit-scrollbar-track{background-color:") + face + QStringLiteral(";}");
    css += QStringLiteral("::-webkit-scrollbar-corner{background-color:") + face +
           QStringLiteral(";}");
    css += QStringLiteral("::-webkit-scrollbar-thumb{background-color:") + face +
           QStringLiteral(";border:1px solid ") + edge + QStringLiteral(";}");
    css += QStringLiteral("::-webkit-scrollbar-button:single-button{display:block;width:16px;"
                          "height:16px;background-color:") +
           face + QStringLiteral(";border:1px solid ") + edge +
           QStringLiteral(";background-repeat:no-repeat;background-position:center;}");
    const struct {
        const char* selector;
        const char* points;
    } arrows[] = {
        {"vertical:decrement", "4,10 12,10 8,5"},
        {"vertical:increment", "4,6 12,6 8,11"},
        {"horizontal:decrement", "10,4 10,12 5,8"},
        {"horizontal:increment", "6,4 6,12 11,8"},
    };
    for (const auto& a : arrows)
        css += QStringLiteral("::-webkit-scrollbar-button:single-button:") +
               QLatin1String(a.selector) + QStringLiteral("{background-image:") +
               arrowImage(glyph, QLatin1String(a.points)) + QStringLiteral(";}");
    return css;
}

} // namespace

struct WebView::Impl {
    QWebEngineView* view = nullptr;
    WebPage* page = nullptr;
    RequestGuard* guard = nullptr;
    PageBridge* bridge = nullptr;
    FindBar* findBar = nullptr;

    QUrl url; // of the top-level document, as last reported
    bool hasDocument = false;
    bool loading = false;
    bool designMode = false;
    // The title below was read from the loaded document (the engine's own title falls back to
    // the address when the document has none).
    bool titleKnown = false;
    QString title;
    QStringList links;
    QStringList frameTitles;
    QString bodyBorder, arrowColour, baseColour, shadowColour;
    // Frame navigations asked for while the frameset was still loading.
    QList<QPair<QString, QUrl>> pendingFrameLoads;

    void resetDocument() {
        titleKnown = false;
        title.clear();
        links.clear();
        frameTitles.clear();
        designMode = false;
    }

    // Frame titles from the top document: the count always, a title where one could be read.
    void takeFrameTitles(const QVariantList& titles, bool overwrite) {
        while (frameTitles.size() > titles.size())
            frameTitles.removeLast();
        while (frameTitles.size() < titles.size())
            frameTitles.append(QString());
        for (qsizetype i = 0; i < titles.size(); ++i) {
            if (titles[i].isNull())
                continue;
            if (overwrite || frameTitles[i].isEmpty())
                frameTitles[i] = titles[i].toString();
        }
    }
};

namespace {
// The view that most recently reported a complete document.
QPointer<WebView> lastCompletedView;
} // namespace

WebView* WebView::lastCompleted() {
    return lastCompletedView.data();
}

WebView::WebView(QWidget* parent) : QWidget(parent), d(new Impl) {
    // Connected first, so the handlers of the event already see this view as the last one.
    connect(this, &WebView::DocumentComplete, this, [this] { lastCompletedView = this; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->view = new QWebEngineView(this);
    d->view->setObjectName(QStringLiteral("EngineView"));
    d->page = new WebPage(sharedProfile(), d->view);
    d->guard = new RequestGuard(d->page);
    d->page->setUrlRequestInterceptor(d->guard);
    d->bridge = new PageBridge(d->page);
    auto* channel = new QWebChannel(d->page);
    channel->registerObject(QStringLiteral("dedevedBridge"), d->bridge);
    d->page->setWebChannel(channel, kWorld);
    d->page->scripts().insert(reporterScript());
    d->view->setPage(d->page);
    layout->addWidget(d->view, 1);
    setFocusProxy(d->view);

    connect(d->page, &WebPage::navigationRequested, this,
            [this](const QUrl& url, bool) { Q_EMIT BeforeNavigate2(reportAddress(url)); });
    connect(d->page, &QWebEnginePage::loadStarted, this, [this] {
        d->loading = true;
        d->resetDocument();
    });
    connect(d->page, &QWebEnginePage::loadFinished, this, [this](bool ok) { loadFinished(ok); });
    connect(d->page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        const QUrl previous = std::exchange(d->url, url);
        emitHistoryState();
        if (!d->loading && d->hasDocument && sameDocument(url, previous) && url != previous)
            anchorNavigated(url);
    });
    connect(d->page, &QWebEnginePage::titleChanged, this, [this] {
        if (!d->titleKnown)
            return;
        d->page->runJavaScript(QStringLiteral("String(document.title)"), kWorld,
                               [self = QPointer(this)](const QVariant& v) {
                                   if (self && v.isValid())
                                       self->d->title = v.toString();
                               });
    });
    connect(d->bridge, &PageBridge::reported, this,
            [this](const QVariantMap& state) { takeReport(state); });
}

WebView::~WebView() {
    // The page goes before the shared profile, with the view.
    delete d->view;
    delete d;
}

void WebView::loadFinished(bool ok) {
    d->loading = false;
    d->guard->allowProgramNavigation(false);
    emitHistoryState();
    if (!ok) {
        Q_EMIT DownloadComplete();
        runPendingFrameLoads();
        return;
    }
    d->hasDocument = true;
    // The document is complete: read what the getters answer before telling the program.
    d->page->runJavaScript(
        QLatin1String(kCollectScript), kWorld, [self = QPointer(this)](const QVariant& v) {
            if (!self)
                return;
            const QVariantMap state = v.toMap();
            if (!state.isEmpty() &&
                sameDocument(QUrl(state.value(QStringLiteral("address")).toString()),
                             self->d->page->url())) {
                self->d->title = state.value(QStringLiteral("title")).toString();
                self->d->titleKnown = true;
                self->d->links = state.value(QStringLiteral("links")).toStringList();
                self->d->takeFrameTitles(state.value(QStringLiteral("frameTitles")).toList(), true);
                self->d->designMode = state.value(QStringLiteral("designMode")).toBool();
            }
            // A handler may close the view.
            Q_EMIT self->DownloadComplete();
            if (self)
                Q_EMIT self->DocumentComplete(true);
            if (self)
                self->runPendingFrameLoads();
        });
}

void WebView::takeReport(const QVariantMap& state) {
    const QUrl current = d->page->url();
    const QUrl address(state.value(QStringLiteral("address")).toString());
    if (state.value(QStringLiteral("isTop")).toBool()) {
        if (!sameDocument(address, current))
            return; // from a document that is gone
        d->title = state.value(QStringLiteral("title")).toString();
        d->titleKnown = true;
        d->links = state.value(QStringLiteral("links")).toStringList();
        d->takeFrameTitles(state.value(QStringLiteral("frameTitles")).toList(), false);
        return;
    }
    const QString top = state.value(QStringLiteral("topAddress")).toString();
    if (!top.isEmpty() && !sameDocument(QUrl(top), current))
        return;
    if (address.scheme() == QLatin1String("about"))
        return; // the empty document a frame holds before its page arrives
    const int index = state.value(QStringLiteral("index")).toInt();
    if (index >= 0) {
        while (d->frameTitles.size() <= index)
            d->frameTitles.append(QString());
        d->frameTitles[index] = state.value(QStringLiteral("title")).toString();
    }
    if (state.value(QStringLiteral("complete")).toBool()) {
        Q_EMIT DocumentComplete(false);
        // A frame loaded into a complete frameset ends a download of its own.
        if (!d->loading)
            Q_EMIT DownloadComplete();
    }
}

// A jump to an anchor of the loaded document makes neither a request nor a load; for the program
// it is a navigation like any other.
void WebView::anchorNavigated(const QUrl& url) {
    Q_EMIT BeforeNavigate2(reportAddress(url));
    Q_EMIT DownloadComplete();
    Q_EMIT DocumentComplete(true);
}

void WebView::emitHistoryState() {
    Q_EMIT CommandStateChange(1, CanGoForward());
    Q_EMIT CommandStateChange(2, CanGoBack());
}

void WebView::runPendingFrameLoads() {
    const auto pending = std::exchange(d->pendingFrameLoads, {});
    for (const auto& [frame, url] : pending)
        navigateFrame(frame, url);
}

void WebView::navigateFrame(const QString& frame, const QUrl& url) {
    const QString script = QLatin1String(kFrameNavigateScript)
                               .arg(jsArgs(QJsonArray{frame, url.toString(QUrl::FullyEncoded)}));
    d->page->runJavaScript(script, kWorld, [self = QPointer(this), url](const QVariant& result) {
        if (!self)
            return;
        const QString how = result.toString();
        if (how == QLatin1String("same")) {
            // The engine reports no navigation for a jump inside the frame's document.
            Q_EMIT self->BeforeNavigate2(reportAddress(url));
            if (self)
                Q_EMIT self->DocumentComplete(false);
            if (self)
                Q_EMIT self->DownloadComplete();
        } else if (how != QLatin1String("load")) {
            self->d->page->load(url); // no such frame: the page goes to the whole view
        }
    });
}

void WebView::Navigate(const QString& address, const QString& targetFrame) {
    if (address.isEmpty())
        return;
    const QUrl url = addressToUrl(address);
    if (!targetFrame.isEmpty() && (d->hasDocument || d->loading)) {
        // While the frameset is still loading, its frames do not exist yet.
        if (d->loading)
            d->pendingFrameLoads.append({targetFrame, url});
        else
            navigateFrame(targetFrame, url);
        return;
    }
    d->guard->allowProgramNavigation(!RequestGuard::isLocalScheme(url.scheme()));
    // A jump to an anchor of the loaded document only scrolls; anything else is a load, under
    // way from now on (frame navigations asked for next wait for it).
    const bool jump =
        !d->loading && d->hasDocument && url.hasFragment() && sameDocument(url, d->url);
    if (!jump)
        d->loading = true;
    d->page->load(url);
    if (jump && url == d->url)
        anchorNavigated(url); // the address does not change: the engine tells nothing
}

void WebView::GoBack() {
    if (d->page->history()->canGoBack()) {
        d->guard->allowProgramNavigation(true);
        d->page->triggerAction(QWebEnginePage::Back);
    }
}

void WebView::GoForward() {
    if (d->page->history()->canGoForward()) {
        d->guard->allowProgramNavigation(true);
        d->page->triggerAction(QWebEnginePage::Forward);
    }
}

void WebView::Refresh() {
    if (d->page->url().isEmpty())
        return;
    d->guard->allowProgramNavigation(true);
    d->page->triggerAction(QWebEnginePage::Reload);
}

bool WebView::HasDocument() const {
    return d->hasDocument;
}

QString WebView::Title() const {
    if (d->titleKnown)
        return d->title;
    // Until the document has told its title, the engine's one, unless that is the address it
    // shows in place of a missing title.
    const QString t = d->page->title();
    const QUrl url = d->page->url();
    if (t == url.toString() || t == url.toDisplayString() || t == LocationName() ||
        t == url.toString(QUrl::RemoveScheme).mid(2))
        return {};
    return t;
}

QString WebView::LocationName() const {
    const QUrl url = d->page->url();
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).fileName();
    return url.toString();
}

QString WebView::LocationPath() const {
    return reportAddress(d->page->url());
}

int WebView::FrameCount() const {
    return int(d->frameTitles.size());
}

QString WebView::FrameTitle(int i) const {
    return d->frameTitles.value(i);
}

int WebView::LinkCount() const {
    return int(d->links.size());
}

QString WebView::LinkHref(int i) const {
    return d->links.value(i);
}

void WebView::ClickLink(int i) {
    if (i < 0 || i >= d->links.size())
        return;
    d->page->runJavaScript(
        QStringLiteral("(function (i) { var l = document.links[i]; if (l) l.click(); })(%1)")
            .arg(i),
        kWorld);
}

void WebView::SetBodyStyle(const QString& border, const QString& arrow, const QString& base,
                           const QString& shadow) {
    auto keep = [](QString& stored, const QString& given) {
        if (!cssValue(given).isEmpty())
            stored = cssValue(given);
    };
    keep(d->bodyBorder, border);
    keep(d->arrowColour, arrow);
    keep(d->baseColour, base);
    keep(d->shadowColour, shadow);
    QString css = scrollbarCss(d->arrowColour, d->baseColour, d->shadowColour);
    if (!d->bodyBorder.isEmpty())
        css +=
            QStringLiteral("body{border-style:") + d->bodyBorder + QStringLiteral(" !important;}");
    d->page->runJavaScript(QLatin1String(kBodyStyleScript).arg(jsArgs(QJsonArray{css})), kWorld);
}

QString WebView::SelectedText() const {
    return d->page->selectedText();
}

void WebView::ShowFindDialog() {
    if (!d->findBar) {
        d->findBar = new FindBar(d->page, this);
        layout()->addWidget(d->findBar);
        connect(d->findBar, &FindBar::closed, this, [this] { Focus(); });
    }
    d->findBar->open(d->page->selectedText().trimmed().section(u'\n', 0, 0));
}

bool WebView::SaveDocument(const QString& file) {
    if (!d->hasDocument)
        return false;
    QString target = file;
    if (target.isEmpty()) {
        const QUrl url = d->page->url();
        if (!url.isLocalFile())
            return false;
        target = url.toLocalFile();
    }
    // The engine hands the document over asynchronously: wait for it here.
    struct Result {
        bool done = false;
        QString html;
    };
    auto result = std::make_shared<Result>();
    QEventLoop loop;
    QPointer<QEventLoop> loopGuard(&loop);
    d->page->toHtml([result, loopGuard](const QString& html) {
        result->done = true;
        result->html = html;
        if (loopGuard)
            loopGuard->quit();
    });
    if (!result->done) {
        QTimer::singleShot(kSaveTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!result->done)
        return false;
    try {
        TextFile::writeBytes(target, Cp1251::encode(toCrLf(result->html)));
    } catch (const IoError&) {
        return false;
    }
    return true;
}

void WebView::Focus() {
    d->view->setFocus(Qt::OtherFocusReason);
}

void WebView::SetDesignMode(const QString& onOff) {
    const bool on = onOff.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0;
    if (!d->hasDocument)
        return;
    d->designMode = on;
    d->page->runJavaScript(QStringLiteral("document.designMode = \"%1\";")
                               .arg(on ? QLatin1String("on") : QLatin1String("off")),
                           kWorld);
}

bool WebView::DesignMode() const {
    return d->designMode;
}

bool WebView::CanGoBack() const {
    return d->page->history()->canGoBack();
}

bool WebView::CanGoForward() const {
    return d->page->history()->canGoForward();
}

QWebEngineView* WebView::engineView() const {
    return d->view;
}

FindBar* WebView::findBar() const {
    return d->findBar;
}

QStringList WebView::blockedRequests() const {
    return d->guard->blockedUrls();
}
