#pragma once
// Tells the library's thread when the world file may have changed, through inotify on the file's
// folder (so a file renamed over it or newly created is seen as well as one written in place).
// While the folder does not exist the nearest existing folder above it is watched until it
// appears. Without inotify (or with no watch to be had), Watching() is false and the caller looks
// at the file itself.
#include <cstdint>
#include <string>

class SimWorldWatch {
public:
    enum class Change {
        None,
        Writing,  // the file is being written: look once the writer has been quiet a moment
        Settled,  // written and closed, renamed, removed, or the watch moved: look now
    };

    SimWorldWatch();
    ~SimWorldWatch();
    SimWorldWatch(const SimWorldWatch&) = delete;
    SimWorldWatch& operator=(const SimWorldWatch&) = delete;

    // Watches for changes of folder/fileName from now on (replacing the previous watch).
    void Watch(const std::string& folder, const std::string& fileName);
    bool Watching() const { return m_wd >= 0; }
    // Readable when notifications wait; -1 without inotify.
    int Fd() const { return m_fd; }
    // Reads every waiting notification; the strongest change among them.
    Change TakeChanges();
    // The folder watched now: the file's folder, or the nearest one above it while it is missing.
    const std::string& WatchedFolder() const { return m_watched; }

private:
    void AddWatch();
    void RemoveWatch();

    int m_fd = -1;
    int m_wd = -1;
    std::string m_folder;
    std::string m_name;
    std::string m_watched;
    std::string m_child;  // while above the folder: the name of the next folder on the way down
};
