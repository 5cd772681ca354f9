#pragma once

// The catalogue of useful websites: nested categories (collapsed at first, keys sorted) of sites, each
// with its description behind an info button. Choosing a site closes the page with its address as the
// result, which the browser opens in its current tab. Both files are read on a worker: the catalogue as
// the page opens, a description when its button is pressed.

#include "core/web/websitelist.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

class QVBoxLayout;

namespace tolvanex {

class WebsiteListPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebsiteListPage)
public:
    static constexpr int indentPerLevel = 16;

    explicit WebsiteListPage(const QString& websitesPath = websites::kWebsitesAsset,
                             const QString& infoPath = websites::kInfoAsset, QWidget* parent = nullptr);
    ~WebsiteListPage() override;

    // The catalogue as loaded, or why it is not there ("Error: ..." is on the page then); a failure with
    // no text until the read has ended (loaded tells when).
    const Result<std::vector<websites::Entry>>& catalogue() const { return _catalogue; }
    const PageLoad<std::vector<websites::Entry>>& pageLoad() const { return _load; }
    // Closes the page with address as its result.
    void choose(const QString& address);
    // The description dialog of a site ("Info" or "Info Not Found"), once the info file is read; nothing
    // when it cannot be read.
    void showInfo(const QString& siteName);

Q_SIGNALS:
    void loaded(bool ok);

private:
    QWidget* _entryWidget(const websites::Entry& entry, int level);
    void _showCatalogue(QWidget* ground);

    QString _infoPath;
    Result<std::vector<websites::Entry>> _catalogue = Failure{};
    PageLoad<std::vector<websites::Entry>> _load{this};
    PageLoad<std::optional<QString>> _info{this};
};

} // namespace tolvanex
