#pragma once

// A page's copy of one exam state file and its changes on their way there. Each change is kept as its
// own edit, from what the page held when it queued it (base) to what it held after (mine): the
// positions it added and removed, the counts it added, or, for a reset, the whole content. The edits
// are written in the order made, each once, onto the file's content of the moment; what the page
// shows is the file's content as last read or written here with the changes still being saved applied
// on top, in order. An answer takes the oldest change off the queue: written, the file's new content
// is taken in; refused or failed, the change is dropped and the page shows the file without it.

#include <deque>
#include <optional>
#include <utility>

namespace tolvanex {

// T is the page's value (a position list, a statistics map); merge(base, mine, current) is the change
// from base to mine made on current (examstate::mergePositions, mergeStats).
template <class T, T (*merge)(const T&, const T&, const T&)> class PendingCopy {
public:
    struct Change {
        T base;
        T mine;
        bool replace = false; // the whole content, as a reset writes it
        T on(const T& current) const { return replace ? mine : merge(base, mine, current); }
    };

    // The file's content as read (a load, or a look at the file when the page shows again).
    void takeFile(T file) { _file = std::move(file); }
    const T& file() const { return _file; }

    // The file with the changes not yet answered on top: the base of the next change.
    T shown() const {
        T out = _file;
        for (const Change& c : _pending)
            out = c.on(out);
        return out;
    }

    // Queues the change from shown() to mine (the whole of mine for a reset), and gives it to send.
    Change queue(const T& mine, bool replace = false) {
        Change change{shown(), mine, replace};
        _pending.push_back(change);
        return change;
    }

    // The answer of the oldest change: the file's content after it when it was written, nullopt when it
    // was refused or failed.
    void answered(std::optional<T> written) {
        if (!_pending.empty())
            _pending.pop_front();
        if (written)
            _file = std::move(*written);
    }

    // The page's value once what shown() was has become now: its changes not yet queued kept on top.
    static T rebase(const T& before, const T& mine, const T& now) { return merge(before, mine, now); }

    bool saving() const { return !_pending.empty(); }

private:
    T _file{};
    std::deque<Change> _pending;
};

} // namespace tolvanex
