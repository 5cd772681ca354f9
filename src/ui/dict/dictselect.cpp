/*
 * Puts two tiles on a menu body, each with a function that makes a new dictionary page. A page,
 * and the load its constructor starts, comes into being only when that function runs, and each run
 * gives a fresh one.
 */
#include "ui/dict/dictselect.h"

#include "ui/dict/dictionarypage.h"
#include "ui/kit/glassmenu.h"

namespace tolvanex {

dictselect::dictselect(QWidget* parent)
    : Page(parent) {
    setObjectName("dictselect");
    setTitle(QStringLiteral("Select "));
    auto* body = new GlassMenuBody(this); // built from the page down: each widget styled once
    body->setObjectName("dictionaryMenuBody");
    body->addTile(QStringLiteral("Medical Word Parts"), QStringLiteral("wordPartsTile"),
                  [] { return new dict_rps; });
    body->addTile(QStringLiteral("Medical abbreviations"), QStringLiteral("abbreviationsTile"),
                  [] { return new dict_abbr; });
    setBody(body);
}

dictselect::~dictselect() = default;

} // namespace tolvanex
