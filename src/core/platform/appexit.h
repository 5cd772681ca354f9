#pragma once

namespace tolvanex {

// Ends the program. A seam so that tests of the update flow can see the exit instead of suffering it.
class AppExit {
public:
    virtual ~AppExit() = default;
    virtual void quit(int code) = 0;
};

// Leaves the event loop with the code, or ends the process when no loop runs yet.
class SystemAppExit : public AppExit {
public:
    void quit(int code) override;
};

} // namespace tolvanex
