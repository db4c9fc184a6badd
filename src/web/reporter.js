// Runs in every frame of a web view, in the view's own script world, once the document is
// parsed. It tells the view the document's title, its links and, for a frame, that the frame
// finished loading, so the view can answer the program's questions at once.
(function () {
    "use strict";
    var isTop = window === window.top;

    function frameIndex() {
        if (isTop || window.parent !== window.top)
            return -1;
        var frames = window.top.frames;
        for (var i = 0; i < frames.length; ++i) {
            if (frames[i] === window)
                return i;
        }
        return -1;
    }

    function topAddress() {
        try {
            return String(window.top.location.href);
        } catch (e) {
            return "";
        }
    }

    function links() {
        var out = [];
        var list = document.links;
        for (var i = 0; i < list.length; ++i)
            out.push(String(list[i].href));
        return out;
    }

    function frameTitles() {
        var out = [];
        for (var i = 0; i < window.frames.length; ++i) {
            var title = null;
            try {
                title = String(window.frames[i].document.title);
            } catch (e) {
            }
            out.push(title);
        }
        return out;
    }

    // Only the top document talks to the program; frames hand their reports to it (the frames
    // of a local frameset are of the same origin as the frameset). A frame that reports before
    // the top document's script has run leaves its report in a queue there.
    var deliver;
    if (isTop) {
        var bridge = null;
        var pending = window.__dedevedQueue || [];
        window.__dedevedQueue = null;
        deliver = function (state) {
            if (bridge)
                bridge.report(state);
            else
                pending.push(state);
        };
        window.__dedevedRelay = deliver;
        if (typeof qt !== "undefined" && qt.webChannelTransport) {
            new QWebChannel(qt.webChannelTransport, function (channel) {
                bridge = channel.objects.dedevedBridge || null;
                if (bridge) {
                    var queued = pending;
                    pending = [];
                    queued.forEach(function (state) { bridge.report(state); });
                }
            });
        }
    } else {
        deliver = function (state) {
            try {
                var top = window.top;
                if (typeof top.__dedevedRelay === "function")
                    top.__dedevedRelay(state);
                else
                    (top.__dedevedQueue = top.__dedevedQueue || []).push(state);
            } catch (e) {
                // a top document of another origin hears nothing of this frame
            }
        };
    }

    function report(complete) {
        deliver({
            isTop: isTop,
            index: frameIndex(),
            name: String(window.name || ""),
            title: String(document.title),
            links: isTop ? links() : [],
            frameTitles: isTop ? frameTitles() : [],
            address: String(location.href),
            topAddress: topAddress(),
            complete: complete
        });
    }

    if (document.readyState === "complete") {
        report(true);
    } else {
        report(false);
        window.addEventListener("load", function () { report(true); });
    }
    // Links a page's script adds later (a generated book list) count as well.
    if (isTop && window.MutationObserver && document.documentElement) {
        var linkCount = document.links.length;
        new MutationObserver(function () {
            if (document.links.length !== linkCount) {
                linkCount = document.links.length;
                report(false);
            }
        }).observe(document.documentElement, {childList: true, subtree: true});
    }
    var titleElement = document.querySelector("title");
    if (titleElement && window.MutationObserver) {
        new MutationObserver(function () { report(false); })
            .observe(titleElement, {childList: true, characterData: true, subtree: true});
    }
})();
