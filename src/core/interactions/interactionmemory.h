#pragma once

// What the interaction checker remembers for the whole run, shared by every checker page: the name each
// name under check was handed over as, the matches made for components, the names picked from the
// database list and the severity filter. Entries are added and removed one by one; nothing empties it
// as a whole. UI thread only.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tolvanex {

// A text → text map that keeps the order in which keys were first added (the review dialog lists
// matches in that order).
class OrderedTextMap {
public:
    bool contains(const QString& key) const { return _values.contains(key); }
    QString value(const QString& key) const { return _values.value(key); }
    const QStringList& keys() const { return _keys; }
    bool isEmpty() const { return _keys.isEmpty(); }
    void insert(const QString& key, const QString& value);
    void remove(const QString& key);

private:
    QStringList _keys;
    QHash<QString, QString> _values;
};

struct InteractionMemory {
    // A name the checker works with (cleaned, canonical or database name) → the name as received.
    QHash<QString, QString> originalPureActiveNames;
    // A component → the database name it was matched to, automatically or by the user.
    OrderedTextMap finalizedMatches;
    // What a text said, read otherwise than a database name is written (an abbreviation, a label word,
    // another name, a salt's or ester's rule, a co- name) → the database names it was read as, joined by
    // " + "; and how it was read ("abbreviation", ...). The review lists them beside the matches.
    OrderedTextMap readings;
    QHash<QString, QString> readingKinds;
    // Database names the user picked from the list: never cleaned up or matched.
    QSet<QString> drugsAddedFromListView;
    // The severity filter; empty shows every result.
    QSet<QString> selectedSeverities;
};

// The process-wide memory that every checker page uses.
InteractionMemory& interactionMemory();

} // namespace tolvanex
