// The web view on pages written as 1251 bytes into a temp folder, driven through its API.
#include "WebView.h"
#include "Cp1251.h"
#include "FindBar.h"
#include "TempLibrary.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Milliseconds every wait in these tests allows before it fails.
constexpr int kTimeout = 20000;

// A page as the library has them: no charset, 1251 bytes, CR LF.
QByteArray html(const QString& title, const QString& body) {
    QString text = QStringLiteral("<html>\r\n<head>\r\n");
    // A null title leaves out the title element altogether, which the untitled-page case relies
    // on; an empty but non-null title would still write an empty element.
    if (!title.isNull())
        text += QStringLiteral("<title>") + title + QStringLiteral("</title>\r\n");
    text += QStringLiteral("</head>\r\n<body>\r\n") + body +
            QStringLiteral("\r\n</body>\r\n</html>\r\n");
    // No meta charset is written, so the view has to decode these bytes as 1251 on its own.
    return Cp1251::encode(text);
}

// Fixture giving each test its own temp library and its own shown 800x600 view, with helpers that
// wait on the view's signals and run scripts in its page.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<WebView>();
        view->resize(800, 600);
        view->show();
    }

    // Navigates and waits until the top-level document is complete.
    bool load(const QString& address) {
        // The spy is attached before Navigate so that a completion arriving quickly is still
        // recorded.
        QSignalSpy done(view.get(), &WebView::DocumentComplete);
        view->Navigate(address);
        return waitTop(done);
    }

    // Succeeds once any recorded DocumentComplete has true as its first argument, which marks the
    // top-level document; frame completions carry false. Emissions recorded earlier count as well,
    // so callers clear the spy before reusing it.
    static bool waitTop(QSignalSpy& spy) {
        auto seen = [&] {
            for (const auto& args : spy)
                if (args.at(0).toBool())
                    return true;
            return false;
        };
        return QTest::qWaitFor([&] { return seen(); }, kTimeout);
    }

    // Runs a script in the page's own world and returns its result.
    QVariant js(const QString& script) {
        QVariant result;
        bool done = false;
        // runJavaScript answers through a callback, so the event loop runs until the callback has
        // set done. On a timeout the test fails with the script printed, and an invalid QVariant
        // comes back.
        view->engineView()->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kTimeout)) << qPrintable(script);
        return result;
    }

    // The first argument of each recorded emission, as text, in emission order.
    static QStringList addresses(const QSignalSpy& spy) {
        QStringList out;
        for (const auto& args : spy)
            out << args.at(0).toString();
        return out;
    }

    // Declared before view, so the view is destroyed first, while the files it shows still exist.
    TempLibrary lib;
    std::unique_ptr<WebView> view;
};

TEST_F(WebViewTest, ShowsPageWithoutCharsetAs1251) {
    const QString book =
        lib.write(QStringLiteral("lib/book.htm"),
                  html(QStringLiteral("Книга"), QStringLiteral("<p id=t>Ёлка и щука</p>")));
    const QString untitled = lib.write(QStringLiteral("lib/untitled.html"),
                                       html(QString(), QStringLiteral("<p>Без заглавия</p>")));
    // Before the first navigation there is no document.
    EXPECT_FALSE(view->HasDocument());

    QSignalSpy before(view.get(), &WebView::BeforeNavigate2);
    QSignalSpy download(view.get(), &WebView::DownloadComplete);
    ASSERT_TRUE(load(book));
    EXPECT_TRUE(view->HasDocument());
    EXPECT_EQ(view->Title(), QStringLiteral("Книга"));
    EXPECT_EQ(js(QStringLiteral("document.getElementById('t').textContent")).toString(),
              QStringLiteral("Ёлка и щука"));
    // LocationName is only the file name; LocationPath is the full local path as written.
    EXPECT_EQ(view->LocationName(), QStringLiteral("book.htm"));
    EXPECT_EQ(view->LocationPath(), book);
    // BeforeNavigate2 reports the plain local path, not a file URL.
    EXPECT_TRUE(addresses(before).contains(book));
    EXPECT_GE(download.size(), 1);

    // No title element: the title is empty (the caller then shows LocationName).
    ASSERT_TRUE(load(untitled));
    EXPECT_EQ(view->Title(), QString());
    EXPECT_EQ(view->LocationName(), QStringLiteral("untitled.html"));

    // An anchor reaches the page; the event reports the path without it.
    before.clear();
    ASSERT_TRUE(load(book + QStringLiteral("#Lp3")));
    EXPECT_EQ(view->Title(), QStringLiteral("Книга"));
    EXPECT_EQ(view->engineView()->page()->url().fragment(), QStringLiteral("Lp3"));
    // The fragment reaches the engine's URL but is left out of the reported address.
    EXPECT_TRUE(addresses(before).contains(book)) << qPrintable(addresses(before).join(u' '));

    // Jumps inside the loaded document (the engine only scrolls) are navigations all the same,
    // also to the anchor already shown.
    for (const QString& anchor : {QStringLiteral("#Lp4"), QStringLiteral("#Lp4")}) {
        before.clear();
        ASSERT_TRUE(load(book + anchor)) << qPrintable(anchor);
        // Each jump sends exactly one BeforeNavigate2, carrying the path without the anchor. Since
        // load also needs a top-level DocumentComplete, a jump that only scrolls must still send
        // one.
        EXPECT_EQ(addresses(before), QStringList{book});
    }
    // After both jumps the engine's URL holds the second anchor.
    EXPECT_EQ(view->engineView()->page()->url().fragment(), QStringLiteral("Lp4"));
}

TEST_F(WebViewTest, FramesetFramesReportTitlesAndLoadByName) {
    lib.write(QStringLiteral("bible/top.htm"),
              html(QStringLiteral("Верх"), QStringLiteral("<p>Книги</p>")));
    lib.write(QStringLiteral("bible/ch1.htm"),
              html(QStringLiteral("Глава 1"), QStringLiteral("<p>1</p>")));
    const QString ch2 =
        lib.write(QStringLiteral("bible/ch2.htm"),
                  html(QStringLiteral("Глава 2"), QStringLiteral("<p id=v3>2</p>")));
    const QString frameset =
        lib.write(QStringLiteral("bible/bible.htm"),
                  Cp1251::encode(QStringLiteral("<html><head><title>Библия</title></head>\r\n"
                                                "<frameset rows=\"30%,*\">\r\n"
                                                "<frame name=\"top\" src=\"top.htm\">\r\n"
                                                "<frame name=\"bottom\" src=\"ch1.htm\">\r\n"
                                                "</frameset></html>\r\n")));

    // Attached before the load so that the frames' completions are recorded alongside the
    // top-level one.
    QSignalSpy complete(view.get(), &WebView::DocumentComplete);
    ASSERT_TRUE(load(frameset));
    // Frames are numbered in document order from 0; an index past the last gives an empty title.
    EXPECT_EQ(view->FrameCount(), 2);
    EXPECT_EQ(view->FrameTitle(0), QStringLiteral("Верх"));
    EXPECT_EQ(view->FrameTitle(1), QStringLiteral("Глава 1"));
    EXPECT_EQ(view->FrameTitle(2), QString());
    EXPECT_EQ(view->Title(), QStringLiteral("Библия"));
    // Completions whose flag is false come from frames, one per frame, so exactly two here.
    int frameEvents = 0;
    for (const auto& args : complete)
        frameEvents += args.at(0).toBool() ? 0 : 1;
    EXPECT_EQ(frameEvents, 2);

    complete.clear();
    QSignalSpy before(view.get(), &WebView::BeforeNavigate2);
    // The second argument names the target frame; only that frame's document changes.
    view->Navigate(ch2 + QStringLiteral("#v3"), QStringLiteral("bottom"));
    // A frame load sends no top-level completion, so the wait is first on the frame's title, then
    // on the frame completion that must follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->FrameTitle(1) == QStringLiteral("Глава 2"); },
                                kTimeout));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !complete.isEmpty(); }, kTimeout));
    ASSERT_FALSE(complete.isEmpty());
    // The first completion after the frame load is a frame one, not the top-level document.
    EXPECT_FALSE(complete.first().at(0).toBool());
    EXPECT_TRUE(addresses(before).contains(ch2)) << qPrintable(addresses(before).join(u' '));
    // Another anchor of the frame's document: the frame only scrolls, the events come all the same.
    complete.clear();
    before.clear();
    view->Navigate(ch2 + QStringLiteral("#v1"), QStringLiteral("bottom"));
    // wait blocks until a new emission arrives, which is why the spy was cleared just before.
    ASSERT_TRUE(complete.wait(kTimeout));
    EXPECT_FALSE(complete.first().at(0).toBool());
    EXPECT_EQ(addresses(before), QStringList{ch2});

    // The frameset itself stays.
    EXPECT_EQ(view->LocationPath(), frameset);
    EXPECT_EQ(view->FrameTitle(0), QStringLiteral("Верх"));

    // A frame asked for right after the frameset is loaded into it once the frameset is there.
    const QString ch3 = lib.write(QStringLiteral("bible/ch3.htm"),
                                  html(QStringLiteral("Глава 3"), QStringLiteral("<p>3</p>")));
    complete.clear();
    // The frame request is made at once, before the new frameset has loaded. The test expects it
    // to take effect in the bottom frame once that frame exists.
    view->Navigate(frameset);
    view->Navigate(ch3, QStringLiteral("bottom"));
    ASSERT_TRUE(waitTop(complete));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->FrameTitle(1) == QStringLiteral("Глава 3"); }, kTimeout))
        << qPrintable(view->FrameTitle(1));
    // The top-level location is still the frameset after the frame has changed.
    EXPECT_EQ(view->LocationPath(), frameset);
}

TEST_F(WebViewTest, LinksAreCountedAndClicked) {
    // A file name with a blank, reached below through a link whose href percent-encodes it.
    const QString target = lib.write(QStringLiteral("lib/part 2.htm"),
                                     html(QStringLiteral("Часть 2"), QStringLiteral("<p>2</p>")));
    const QString page = lib.write(
        QStringLiteral("lib/index.htm"),
        html(QStringLiteral("Оглавление"),
             QStringLiteral("<a href=\"part1.htm\">Часть 1</a> <a href=\"part%202.htm\">Часть 2</a>"
                            " <a name=\"anchor\">не ссылка</a>")));
    ASSERT_TRUE(load(page));
    // The named anchor without an href is not a link, so two are counted.
    EXPECT_EQ(view->LinkCount(), 2);
    // LinkHref gives the resolved URL; as a local file it is the target path with the blank
    // decoded.
    EXPECT_EQ(QUrl(view->LinkHref(1)).toLocalFile(), target);
    // An index past the last link gives an empty string.
    EXPECT_EQ(view->LinkHref(2), QString());
    // A link the page's script adds later is counted too.
    js(QStringLiteral(
        "var a = document.createElement('a'); a.href = 'part3.htm'; a.textContent = '3';"
        "document.body.appendChild(a);"));
    // Polled, since the count may catch up with the page's change only after a while.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->LinkCount() == 3; }, kTimeout));
    // The relative href is resolved against the page's folder.
    EXPECT_TRUE(view->LinkHref(2).endsWith(QStringLiteral("/lib/part3.htm")))
        << qPrintable(view->LinkHref(2));

    QSignalSpy before(view.get(), &WebView::BeforeNavigate2);
    QSignalSpy complete(view.get(), &WebView::DocumentComplete);
    view->ClickLink(1);
    ASSERT_TRUE(waitTop(complete));
    // The click reports exactly one navigation, to the decoded local path.
    EXPECT_EQ(addresses(before), QStringList{target});
    EXPECT_EQ(view->LocationPath(), target);
    EXPECT_EQ(view->Title(), QStringLiteral("Часть 2"));
    // The target page has no links, so the count falls to zero.
    EXPECT_EQ(view->LinkCount(), 0);
}

// A library made on Windows links "Glava1.htm" to a file "glava1.htm", and reformatting lowers
// links: on a case-sensitive disk the link still finds its file, folder by folder, and a frame
// named in another case loads too.
TEST_F(WebViewTest, LinksFindFilesWhoseNameDiffersInCase) {
    const QString first = lib.write(QStringLiteral("lib/glava1.htm"),
                                    html(QStringLiteral("Глава 1"), QStringLiteral("<p>1</p>")));
    const QString second =
        lib.write(QStringLiteral("lib/Книги/Том 2.htm"),
                  html(QStringLiteral("Том 2"), QStringLiteral("<p id=\"x\">2</p>")));
    lib.write(QStringLiteral("lib/frame.htm"), html(QStringLiteral("Рамка"), QString()));
    // Each reference differs in case from the file on disk. These are the file name, the folder
    // name, an upper-case name and extension with a percent-encoded blank and a fragment, and the
    // iframe source.
    const QString page = lib.write(
        QStringLiteral("lib/Index.htm"),
        html(QStringLiteral("Оглавление"),
             QStringLiteral("<a href=\"Glava1.htm\">1</a> <a href=\"книги/ТОМ%202.HTM#x\">2</a>"
                            "<iframe name=\"f\" src=\"FRAME.htm\"></iframe>")));
    ASSERT_TRUE(load(page));
    // The frame's title appears only if the iframe source was matched to frame.htm.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->FrameTitle(0) == QStringLiteral("Рамка"); }, kTimeout))
        << qPrintable(view->FrameTitle(0));

    QSignalSpy complete(view.get(), &WebView::DocumentComplete);
    view->ClickLink(0);
    ASSERT_TRUE(waitTop(complete));
    EXPECT_EQ(view->Title(), QStringLiteral("Глава 1"));
    // LocationPath is the spelling on disk, not the one in the link.
    EXPECT_EQ(view->LocationPath(), first);

    // The page is loaded again because the first click left it.
    ASSERT_TRUE(load(page));
    complete.clear();
    view->ClickLink(1);
    ASSERT_TRUE(waitTop(complete));
    EXPECT_EQ(view->Title(), QStringLiteral("Том 2"));
    EXPECT_EQ(view->LocationPath(), second);
    // The link's fragment survives the case-insensitive lookup.
    EXPECT_EQ(view->engineView()->page()->url().fragment(), QStringLiteral("x"));
}

TEST_F(WebViewTest, SelectedTextFollowsTheSelection) {
    const QString page =
        lib.write(QStringLiteral("lib/sel.htm"),
                  html(QStringLiteral("Выбор"), QStringLiteral("<p id=p>Слово Божие</p>")));
    ASSERT_TRUE(load(page));
    // Nothing is selected right after loading.
    EXPECT_EQ(view->SelectedText(), QString());
    js(QStringLiteral(
        "var r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
        "window.getSelection().removeAllRanges(); window.getSelection().addRange(r);"));
    // Polled, since SelectedText follows the page's selection but not necessarily at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view->SelectedText() == QStringLiteral("Слово Божие"); }, kTimeout))
        << qPrintable(view->SelectedText());
    js(QStringLiteral("window.getSelection().removeAllRanges();"));
    // Clearing the selection in the page empties SelectedText again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->SelectedText().isEmpty(); }, kTimeout));
}

TEST_F(WebViewTest, SaveDocumentWrites1251WithCrLf) {
    const QString saved = lib.path(QStringLiteral("out/copy.htm"));
    // The output folder exists, so the first failure can come only from the missing document.
    lib.mkdir(QStringLiteral("out"));
    EXPECT_FALSE(view->SaveDocument(saved)); // no document yet

    // The paragraph holds a bare LF, which the saved file must turn into CR LF.
    const QString page =
        lib.write(QStringLiteral("lib/save.htm"),
                  html(QStringLiteral("Книга"), QStringLiteral("<p id=p>Текст\nстрока</p>")));
    ASSERT_TRUE(load(page));
    // A character 1251 cannot hold becomes a numeric reference.
    js(QStringLiteral("document.getElementById('p').textContent += ' \\u03A9';"));
    ASSERT_TRUE(view->SaveDocument(saved));
    const QByteArray bytes = lib.read(QStringLiteral("out/copy.htm"));
    EXPECT_TRUE(bytes.contains(Cp1251::encode(QStringLiteral("<title>Книга</title>"))))
        << bytes.constData();
    // The bare LF has become CR LF, and the appended character is written as &#937;.
    EXPECT_TRUE(bytes.contains(Cp1251::encode(QStringLiteral("Текст\r\nстрока &#937;"))))
        << bytes.constData();
    // Every LF and every CR in the file belongs to a CR LF pair.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));

    // The view's own look stays out of the file.
    view->SetBodyStyle(QStringLiteral("none"), QStringLiteral("#ff0000"));
    ASSERT_TRUE(view->SaveDocument(saved));
    EXPECT_FALSE(lib.read(QStringLiteral("out/copy.htm")).contains("scrollbar"));
    EXPECT_FALSE(lib.read(QStringLiteral("out/copy.htm")).contains("border"));

    // Edited in design mode, then saved back to its own file.
    view->SetDesignMode(QStringLiteral("On"));
    js(QStringLiteral("document.getElementById('p').textContent = 'Правка';"));
    // With no argument, SaveDocument writes back to the loaded file.
    ASSERT_TRUE(view->SaveDocument());
    const QByteArray own = lib.read(QStringLiteral("lib/save.htm"));
    // The page source had id=p unquoted. The saved markup comes from the live document, so it
    // shows the edit and a quoted attribute.
    EXPECT_TRUE(own.contains(Cp1251::encode(QStringLiteral("<p id=\"p\">Правка</p>"))))
        << own.constData();

    // A folder that does not exist: the write fails and says so.
    EXPECT_FALSE(view->SaveDocument(lib.path(QStringLiteral("missing/dir/x.htm"))));
}

TEST_F(WebViewTest, DesignModeSwitchesAndEndsWithTheDocument) {
    const QString a =
        lib.write(QStringLiteral("a.htm"), html(QStringLiteral("А"), QStringLiteral("<p>а</p>")));
    const QString b =
        lib.write(QStringLiteral("b.htm"), html(QStringLiteral("Б"), QStringLiteral("<p>б</p>")));
    ASSERT_TRUE(load(a));
    EXPECT_FALSE(view->DesignMode());
    // SetDesignMode takes the words On and Off; the page's designMode reports them in lower case.
    view->SetDesignMode(QStringLiteral("On"));
    EXPECT_TRUE(view->DesignMode());
    EXPECT_EQ(js(QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));
    view->SetDesignMode(QStringLiteral("Off"));
    EXPECT_FALSE(view->DesignMode());
    EXPECT_EQ(js(QStringLiteral("document.designMode")).toString(), QStringLiteral("off"));

    view->SetDesignMode(QStringLiteral("On"));
    // Loading another document ends design mode without any call to switch it off.
    ASSERT_TRUE(load(b));
    EXPECT_FALSE(view->DesignMode());
}

TEST_F(WebViewTest, CommandStateFollowsHistory) {
    const QString a =
        lib.write(QStringLiteral("a.htm"), html(QStringLiteral("А"), QStringLiteral("<p>а</p>")));
    const QString b =
        lib.write(QStringLiteral("b.htm"), html(QStringLiteral("Б"), QStringLiteral("<p>б</p>")));
    // Each emission carries a command number and whether that command is now enabled.
    QSignalSpy state(view.get(), &WebView::CommandStateChange);
    // Latest recorded state of a command: 1 for enabled, 0 for disabled, -1 if the command was
    // never reported.
    auto last = [&](int command) {
        for (qsizetype i = state.size() - 1; i >= 0; --i)
            if (state.at(i).at(0).toInt() == command)
                return state.at(i).at(1).toBool() ? 1 : 0;
        return -1;
    };
    ASSERT_TRUE(load(a));
    // With one page in history, both commands 1 and 2 are reported off. A second page turns 2 on,
    // going back turns 2 off and 1 on, and going forward again reverses that.
    EXPECT_EQ(last(2), 0);
    EXPECT_EQ(last(1), 0);
    ASSERT_TRUE(load(b));
    EXPECT_EQ(last(2), 1);
    EXPECT_EQ(last(1), 0);

    QSignalSpy complete(view.get(), &WebView::DocumentComplete);
    view->GoBack();
    ASSERT_TRUE(waitTop(complete));
    EXPECT_EQ(view->LocationPath(), a);
    EXPECT_EQ(last(2), 0);
    EXPECT_EQ(last(1), 1);
    // The history getters agree with the states reported through the signal.
    EXPECT_TRUE(view->CanGoForward());
    EXPECT_FALSE(view->CanGoBack());
    view->GoBack(); // nothing earlier: ignored

    complete.clear();
    view->GoForward();
    ASSERT_TRUE(waitTop(complete));
    EXPECT_EQ(view->LocationPath(), b);
    EXPECT_EQ(last(1), 0);
    EXPECT_EQ(last(2), 1);
}

// A web server on the loopback that records the paths asked for.
class TinyServer {
public:
    TinyServer() {
        // Listens on a port the system picks; url() reads it back.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Takes every connection that is pending when the signal fires.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The socket is the context object, so the handler goes away with the socket.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Data is collected per socket until the blank line ending the request headers
                    // has arrived, since a request may come in several reads.
                    buffers[socket] += socket->readAll();
                    if (!buffers[socket].contains("\r\n\r\n"))
                        return;
                    // The second blank-separated word of the request line is the path, such as
                    // /img.png.
                    paths << QString::fromLatin1(buffers[socket].split(' ').value(1));
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                                  "<html><head><title>web</title></head><body>web</body></html>");
                    // An HTTP/1.0 response with no Content-Length ends when the connection closes.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    QTcpServer server;
    QStringList paths;
    QHash<QTcpSocket*, QByteArray> buffers;
};

TEST_F(WebViewTest, LocalPageCannotReachTheWeb) {
    TinyServer web;
    ASSERT_TRUE(web.server.isListening());
    // The local page tries the server four ways: an image, an iframe, a script fetch and a link.
    const QString page = lib.write(
        QStringLiteral("lib/net.htm"),
        html(QStringLiteral("Сеть"),
             QStringLiteral("<img src=\"%1\" onerror=\"document.title='refused'\">\r\n"
                            "<iframe src=\"%2\"></iframe>\r\n"
                            "<script>fetch('%3').catch(function () {});</script>\r\n"
                            "<a href=\"%4\">сайт</a>")
                 .arg(web.url(QStringLiteral("/img.png")), web.url(QStringLiteral("/frame.htm")),
                      web.url(QStringLiteral("/fetch")), web.url(QStringLiteral("/link.htm")))));
    ASSERT_TRUE(load(page));
    // The image's error handler renames the page, showing that the request was refused.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->Title() == QStringLiteral("refused"); }, kTimeout))
        << qPrintable(view->Title());

    // A link of the local page to a web site goes nowhere.
    ASSERT_EQ(view->LinkCount(), 1);
    QSignalSpy before(view.get(), &WebView::BeforeNavigate2);
    view->ClickLink(0);
    // The click is still reported as a navigation to the web address, but the view stays on the
    // local page.
    ASSERT_TRUE(before.wait(kTimeout));
    EXPECT_EQ(before.first().at(0).toString(), web.url(QStringLiteral("/link.htm")));
    EXPECT_EQ(view->LocationPath(), page);

    // The program itself may go to the web: that request is the first the server sees.
    ASSERT_TRUE(load(web.url(QStringLiteral("/program.htm"))));
    EXPECT_EQ(view->Title(), QStringLiteral("web"));
    // A favicon request the engine may make on its own is left out of the comparison.
    web.paths.removeAll(QStringLiteral("/favicon.ico"));
    // Only the program's own request arrived; nothing came from the local page's image, iframe or
    // fetch.
    EXPECT_EQ(web.paths, QStringList{QStringLiteral("/program.htm")});
}

TEST_F(WebViewTest, BodyStyleAndFindBar) {
    const QString page = lib.write(
        QStringLiteral("lib/find.htm"),
        html(QStringLiteral("Поиск"), QStringLiteral("<p>Свет и свет, и Свет.</p><p>тьма</p>")));
    ASSERT_TRUE(load(page));

    // The border style comes first, then three colours.
    view->SetBodyStyle(QStringLiteral("none"), QStringLiteral("#ff0000"), QStringLiteral("#00ff00"),
                       QStringLiteral("#0000ff"));
    // Polled, since the new style reaches the page's computed style only after a while.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return js(QStringLiteral("getComputedStyle(document.body).borderTopStyle"))
                       .toString() == QStringLiteral("none");
        },
        kTimeout));
    // Script that joins the text of every rule in the page's first adopted style sheet.
    const QString rules = QStringLiteral(
        "Array.from(document.adoptedStyleSheets[0].cssRules).map(r => r.cssText).join(' ')");
    const QString css = js(rules).toString();
    // The view's style includes scrollbar rules, and the colour #00ff00 appears in them as rgb(0,
    // 255, 0).
    EXPECT_TRUE(css.contains(QStringLiteral("::-webkit-scrollbar"))) << qPrintable(css);
    EXPECT_TRUE(css.contains(QStringLiteral("rgb(0, 255, 0)"))) << qPrintable(css);
    // An empty colour keeps the one set before; a value cannot break out of its rule.
    view->SetBodyStyle(QStringLiteral("none"), QString(),
                       QStringLiteral("#123456;} body{color:red"));
    // The third value replaces #00ff00, so the wait ends when the old colour has left the rules.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !js(rules).toString().contains(QStringLiteral("rgb(0, 255, 0)")); },
        kTimeout));
    const QString css2 = js(rules).toString();
    // The colour given before, #ff0000, is still there in percent-encoded form, because the empty
    // argument kept it.
    EXPECT_TRUE(css2.contains(QStringLiteral("%23ff0000"))) << qPrintable(css2); // arrows kept
    // The text after the brace did not become a rule of its own, so the body's colour is not red.
    EXPECT_NE(js(QStringLiteral("getComputedStyle(document.body).color")).toString(),
              QStringLiteral("rgb(255, 0, 0)"));

    // ShowFindDialog shows the find bar, which findBar then returns.
    view->ShowFindDialog();
    FindBar* bar = view->findBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // Every control of the bar has an accessible name.
    for (QWidget* w :
         {static_cast<QWidget*>(bar->FindEdit), static_cast<QWidget*>(bar->FindNextButton),
          static_cast<QWidget*>(bar->FindPrevButton), static_cast<QWidget*>(bar->MatchCaseBox),
          static_cast<QWidget*>(bar->CloseFindButton)})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << qPrintable(w->objectName());
    EXPECT_EQ(bar->FindNextButton->text(), QStringLiteral("Далее"));
    EXPECT_EQ(bar->FindPrevButton->text(), QStringLiteral("Назад"));
    EXPECT_EQ(bar->MatchCaseBox->text(), QStringLiteral("С учётом регистра"));

    // Setting the text searches at once. Without match case, all three spellings of the word in
    // the paragraph match, and the first is current.
    bar->FindEdit->setText(QStringLiteral("свет"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->FindResultLabel->text() == QStringLiteral("1 из 3"); }, kTimeout))
        << qPrintable(bar->FindResultLabel->text());
    // Next moves to the second match.
    QTest::mouseClick(bar->FindNextButton, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->FindResultLabel->text() == QStringLiteral("2 из 3"); }, kTimeout))
        << qPrintable(bar->FindResultLabel->text());
    QTest::mouseClick(bar->FindPrevButton, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->FindResultLabel->text() == QStringLiteral("1 из 3"); }, kTimeout))
        << qPrintable(bar->FindResultLabel->text());
    QTest::keyClick(bar->FindEdit, Qt::Key_Return, Qt::ShiftModifier); // backwards, wrapping
    // Going back from the first match wraps round to the last.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->FindResultLabel->text() == QStringLiteral("3 из 3"); }, kTimeout))
        << qPrintable(bar->FindResultLabel->text());
    // With match case, only the lower-case occurrence remains.
    bar->MatchCaseBox->setChecked(true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->FindResultLabel->text() == QStringLiteral("1 из 1"); }, kTimeout))
        << qPrintable(bar->FindResultLabel->text());
    bar->FindEdit->setText(QStringLiteral("нет такого"));
    // A text with no match shows the not-found label instead of a count.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->FindResultLabel->text() == QStringLiteral("Не найдено"); }, kTimeout));

    // Escape in the edit hides the bar.
    QTest::keyClick(bar->FindEdit, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
