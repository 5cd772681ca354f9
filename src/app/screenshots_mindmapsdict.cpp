// Screenshots of the mind-map pages and the dictionaries: the list of mind maps, a map zoomed in, the
// package manager while it downloads, the dictionary menu and both dictionaries with an entry open.

#include "screenshots_mindmapsdict.h"

#include "core/config/services.h"
#include "core/mindmaps/mindmappackage.h"
#include "core/mindmaps/mindmapsearch.h"
#include "core/mindmaps/mindmapsmanager.h"
#include "core/net/httpclient.h"
#include "core/storage/statefile.h"
#include "testhttpserver.h"
#include "ui/dict/dictionarypage.h"
#include "ui/dict/dictselect.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/typeaheadfield.h"
#include "ui/mindmaps/uniquemindmapsearchpage.h"
#include "ui/mindmaps/updatemindmaps.h"
#include "ui/mindmaps/zoompanviewer.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace tolvanex::screenshots {

bool shootMindmapsAndDictionaries(Services& services, QWidget* window, Navigator* nav, const SaveShot& save,
                                  const QString& prefix) {
    bool ok = true;
    // The sample package as the manager would have stored it.
    const QByteArray package = readAll(QStringLiteral(TOLVANEX_SAMPLE_MINDMAPS));
    ok &= statefile::write(mindmaps::packagePath(), package);
    HttpClient& http = services.http();

    QApplication::setActiveWindow(window); // the suggestions show only under the keyboard focus
    auto* page = new UniqueMindmapSearchPage(http, nullptr, 0, 0);
    nav->push(page);
    settleUntil([] { return !globalMindmapLoading; });
    page->searchField()->setFocus();
    page->searchField()->setText(QStringLiteral("a"));
    page->searchField()->refreshSuggestions();
    ok &= save(window, prefix + "mindmaps-list");
    page->searchField()->hidePopup();
    page->chooseTitle(QStringLiteral("Cardiology: Heart Failure"));
    settleUntil([] { return false; }, 150);
    page->viewer()->zoomBy(2.5, QPointF(page->viewer()->width() * 0.7, page->viewer()->height() * 0.3));
    ok &= save(window, prefix + "mindmaps-zoomed");

    // The manager halfway through a slow download from a local server.
    TestHttpServer server;
    if (server.listen()) {
        // The settings of the run, with the repository's web address at the local server.
        AppConfig config = services.config();
        config.dataWebBase = server.baseUrl();
        const Services local(config, services.http(), services.urlLauncher(), services.clock(), nullptr);
        server.setBody(QStringLiteral("/raw/refs/heads/main/set.json"),
                       QByteArray("{\"mindmaps\":\"") + server.url("/mindmaps/package.json").toEncoded() +
                           "\"}");
        server.setBody(QStringLiteral("/mindmaps/package.json"), QByteArray(400 * 1024, 'A'));
        TestHttpServer::Behaviour slow;
        slow.chunkBytes = 8 * 1024;
        slow.chunkDelayMs = 30;
        server.setBehaviour(QStringLiteral("/mindmaps/package.json"), slow);
        auto* manager = new UpdateMindmaps(http);
        nav->pushReplacement(manager);
        QDir(mindmaps::folder()).removeRecursively(); // an empty folder downloads without asking
        manager->manager()->confirmDownload();
        settleUntil([&] { return manager->manager()->progress() > 0.4; }, 10000);
        ok &= save(window, prefix + "mindmaps-manager-downloading");
        for (ModalOverlay* dialog : ModalOverlay::openDialogs(window))
            dialog->dismiss();
        nav->popToFirst();
        settleUntil([] { return false; }, 100);
    }

    nav->push(new dictselect);
    ok &= save(window, prefix + "dict-menu");
    for (DictionaryPage* dict :
         {static_cast<DictionaryPage*>(new dict_rps), static_cast<DictionaryPage*>(new dict_abbr)}) {
        const bool words = qobject_cast<dict_rps*>(dict) != nullptr;
        nav->push(dict);
        settleUntil([&] { return !dict->dictData().isEmpty(); });
        dict->searchField()->setText(words ? QStringLiteral("cardi") : QStringLiteral("BP"));
        dict->choose(words ? QStringLiteral("cardi/o") : QStringLiteral("BP"));
        ok &= save(window, prefix + (words ? "dict-word-parts" : "dict-abbreviations"));
        dict->searchField()->setFocus();
        dict->searchField()->refreshSuggestions();
        ok &=
            save(window, prefix + (words ? "dict-word-parts-suggestions" : "dict-abbreviations-suggestions"));
        dict->searchField()->hidePopup();
        nav->pop();
        settleUntil([] { return false; }, 100);
    }
    nav->popToFirst();
    return ok;
}

} // namespace tolvanex::screenshots
