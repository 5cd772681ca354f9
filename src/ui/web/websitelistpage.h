#pragma once

// The catalogue of useful websites: nested categories (collapsed at first, keys sorted) of sites, each
// with its description behind an info button. Choosing a site closes the page with its address as the
// result, which the browser opens in its current tab.

#include "core/web/websitelist.h"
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

    // The catalogue as loaded, or why it is not there ("Error: ..." is on the page then).
    const Result<std::vector<websites::Entry>>& catalogue() const { return _catalogue; }
    // Closes the page with address as its result.
    void choose(const QString& address);
    // The description dialog of a site ("Info" or "Info Not Found"); nothing when the info file cannot be
    // read.
    void showInfo(const QString& siteName);

private:
    QWidget* _entryWidget(const websites::Entry& entry, int level);

    QString _infoPath;
    Result<std::vector<websites::Entry>> _catalogue;
};

} // namespace tolvanex
