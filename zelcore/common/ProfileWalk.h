#pragma once
// Where each thread stands in its walk over a profile store (GetFirstProfile, GetNextProfile):
// several threads may walk the same store at once, each from its own position. The store's lock
// guards it; `order` is the store's list of stored profiles at the time of the call.
#include <algorithm>
#include <cstddef>
#include <map>
#include <thread>
#include <vector>

template <class Profile>
class ProfileWalk {
public:
    // Starts the calling thread's walk: the first profile, null when the store is empty.
    Profile* First(const std::vector<Profile*>& order) {
        Cursor& cursor = m_cursors[std::this_thread::get_id()];
        cursor = Cursor{};
        if (order.empty()) return nullptr;
        cursor.last = order.front();
        return cursor.last;
    }

    // The profile after the one last handed to the calling thread; null at the end, or when the
    // thread has not started a walk.
    Profile* Next(const std::vector<Profile*>& order) {
        auto it = m_cursors.find(std::this_thread::get_id());
        if (it == m_cursors.end() || !it->second.last) return nullptr;
        Cursor& cursor = it->second;
        // When the last profile handed out was removed meanwhile, its old place holds the next one.
        // Looked up from its last place first, so that a walk over a store that stays as it is
        // takes one step per profile.
        size_t next = cursor.index;
        if (cursor.index < order.size() && order[cursor.index] == cursor.last) {
            next = cursor.index + 1;
        } else if (const auto last = std::find(order.begin(), order.end(), cursor.last); last != order.end()) {
            next = static_cast<size_t>(last - order.begin()) + 1;
        }
        if (next >= order.size()) return nullptr;
        cursor = Cursor{next, order[next]};
        return cursor.last;
    }

    // Every walk ends (the store was replaced as a whole).
    void Clear() { m_cursors.clear(); }

private:
    struct Cursor {
        size_t index = 0;
        Profile* last = nullptr;
    };
    std::map<std::thread::id, Cursor> m_cursors;
};
