#pragma once
// The wait cursor for as long as the object lives, so no way out of a step leaves it on.
class WmWaitCursor {
public:
    WmWaitCursor();
    ~WmWaitCursor();
    WmWaitCursor(const WmWaitCursor&) = delete;
    WmWaitCursor& operator=(const WmWaitCursor&) = delete;
};
