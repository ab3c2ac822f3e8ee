/*
 * Keeps one process-wide, ordered list of resource libraries and looks up strings, menus, icons
 * and bitmaps across it. Loading or adding a library appends it with a rising sequence number.
 * OrderLocked sorts entries with the current library first, then by Rank, then by order of
 * joining, and every lookup walks that order under m_mutex, so the first library that holds an id
 * wins. Formatting and QIcon building happen after the lock is released.
 */
#include "platform/ResourceChain.h"

#include <algorithm>

#include "platform/CheckedFormat.h"

ResourceChain& ResourceChain::Instance() {
    // Never destroyed: libraries unregister from static destructors in any order at exit.
    static ResourceChain* chain = new ResourceChain;
    return *chain;
}

ResourceLibrary* ResourceChain::Join(std::unique_ptr<ResourceLibrary> library) {
    // A failed Open or FromModule arrives as null here and is passed back as nullptr without
    // touching the list.
    if (!library) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    ResourceLibrary* raw = library.get();
    // m_sequence breaks ties between libraries of equal Rank: the one that joined first is
    // searched first.
    m_entries.push_back({std::move(library), m_sequence++});
    return raw;
}

ResourceLibrary* ResourceChain::Load(const std::string& path, std::string* error) {
    return Join(ResourceLibrary::Open(path, error));
}

ResourceLibrary* ResourceChain::AddBuiltIn(const ZelResourceModule* module, std::string* error) {
    return Join(ResourceLibrary::FromModule(module, error));
}

bool ResourceChain::Unload(ResourceLibrary* library) {
    std::unique_ptr<ResourceLibrary> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const Entry& e) { return e.library.get() == library; });
        if (!library || it == m_entries.end()) return false;
        // The library is moved out so that it is destroyed when gone leaves scope, after the mutex
        // is released.
        gone = std::move(it->library);
        m_entries.erase(it);
        // Current is cleared so it never points at a destroyed library.
        if (m_current == library) m_current = nullptr;
    }
    return true;  // the file is closed here, outside the lock
}

bool ResourceChain::SetCurrent(ResourceLibrary* library) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // nullptr is accepted and clears the current library; an unknown pointer is refused and
    // current stays unchanged.
    if (library &&
        std::none_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.library.get() == library; }))
        return false;
    m_current = library;
    return true;
}

ResourceLibrary* ResourceChain::Current() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

bool ResourceChain::Contains(const ResourceLibrary* library) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return library &&
           std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.library.get() == library; });
}

// Caller must hold m_mutex. stable_sort with the sequence as last key gives the same order for the
// same chain.
std::vector<ResourceLibrary*> ResourceChain::OrderLocked() const {
    std::vector<const Entry*> sorted;
    for (const Entry& e : m_entries) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Entry* a, const Entry* b) {
        bool aFirst = a->library.get() == m_current, bFirst = b->library.get() == m_current;
        if (aFirst != bFirst) return aFirst;
        if (a->library->Rank() != b->library->Rank()) return a->library->Rank() < b->library->Rank();
        return a->sequence < b->sequence;
    });
    std::vector<ResourceLibrary*> order;
    for (const Entry* e : sorted) order.push_back(e->library.get());
    return order;
}

std::vector<ResourceLibrary*> ResourceChain::Order() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return OrderLocked();
}

bool ResourceChain::FindString(unsigned id, QString& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ResourceLibrary* library : OrderLocked()) {
        if (const char* text = library->FindString(id)) {
            out = QString::fromUtf8(text);
            return true;
        }
    }
    return false;
}

QString ResourceChain::LoadString(unsigned id) const {
    QString text;
    FindString(id, text);
    return text;
}

std::string ResourceChain::LoadStringUtf8(unsigned id) const { return LoadString(id).toStdString(); }

bool ResourceChain::FindStringIn(const ResourceLibrary* library, unsigned id, QString& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a pointer found in the chain is dereferenced, so a library that has already been
    // unloaded yields false.
    bool known =
        std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.library.get() == library; });
    const char* text = known ? library->FindString(id) : nullptr;
    if (!text) return false;
    out = QString::fromUtf8(text);
    return true;
}

bool ResourceChain::FormatString(unsigned id, std::initializer_list<FormatArg> args, QString& out) const {
    return FormatWith(id, args, out, &CheckedFormat::Format);
}

bool ResourceChain::FormatInserts(unsigned id, std::initializer_list<FormatArg> args, QString& out) const {
    return FormatWith(id, args, out, &CheckedFormat::FormatInserts);
}

QString ResourceChain::FormatInserts(unsigned id, std::initializer_list<FormatArg> args) const {
    QString out;
    FormatInserts(id, args, out);
    return out;
}

bool ResourceChain::FormatWith(unsigned id, std::initializer_list<FormatArg> args, QString& out,
                               Formatter format) const {
    // found is the text from the first library in order; builtIn is the first built-in text, and
    // the search stops there. When that first library is built-in, both hold the same text.
    QString found, builtIn;
    bool haveFound = false, haveBuiltIn = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const ResourceLibrary* library : OrderLocked()) {
            const char* text = library->FindString(id);
            if (!text) continue;
            if (!haveFound) {
                found = QString::fromUtf8(text);
                haveFound = true;
            }
            if (library->IsBuiltIn()) {
                builtIn = QString::fromUtf8(text);
                haveBuiltIn = true;
                break;
            }
        }
    }
    std::span<const FormatArg> list(args.begin(), args.size());
    // If the preferred text does not fit the arguments, the built-in text is tried, so a faulty
    // translation still formats. On total failure, out is cleared.
    if (haveFound && format(found, list, out)) return true;
    if (haveBuiltIn && format(builtIn, list, out)) return true;
    out.clear();
    return false;
}

QString ResourceChain::FormatString(unsigned id, std::initializer_list<FormatArg> args) const {
    QString out;
    FormatString(id, args, out);
    return out;
}

bool ResourceChain::LoadMenu(unsigned id, ResourceMenu& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ResourceLibrary* library : OrderLocked()) {
        if (const ZelResMenu* menu = library->FindMenu(id)) {
            out = ResourceMenu::FromResource(*menu);
            return true;
        }
    }
    return false;
}

QImage ResourceChain::LoadIconImage(unsigned id, int size) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ResourceLibrary* library : OrderLocked()) {
        std::vector<const ZelResImage*> sizes = library->FindIcon(id);
        if (sizes.empty()) continue;
        // Takes the first size whose width reaches the request, otherwise the last entry. Example:
        // for widths 16, 32 and 48, a request of 24 picks 32 and scales it to 24, while 64 picks
        // 48.
        const ZelResImage* pick = sizes.back();
        for (const ZelResImage* candidate : sizes) {
            if (static_cast<int>(candidate->width) >= size) {
                pick = candidate;
                break;
            }
        }
        QImage image = QImage::fromData(pick->data, static_cast<int>(pick->length), "PNG");
        // Only the first library that has the icon is used: a PNG that fails to decode returns a
        // null image without trying the next library. A size of zero or less returns the image at
        // its own size.
        if (image.isNull() || size <= 0 || (image.width() == size && image.height() == size)) return image;
        // KeepAspectRatio fits a non-square image inside size by size, so one side can come out
        // smaller.
        return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QImage();
}

QPixmap ResourceChain::LoadIconPixmap(unsigned id, int size) const {
    return QPixmap::fromImage(LoadIconImage(id, size));
}

QIcon ResourceChain::LoadIcon(unsigned id) const {
    std::vector<QImage> images;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const ResourceLibrary* library : OrderLocked()) {
            std::vector<const ZelResImage*> sizes = library->FindIcon(id);
            if (sizes.empty()) continue;
            // Every size that decodes goes into the icon, and undecodable ones are skipped. Only
            // the first library with this id contributes.
            for (const ZelResImage* picture : sizes) {
                QImage image = QImage::fromData(picture->data, static_cast<int>(picture->length), "PNG");
                if (!image.isNull()) images.push_back(image);
            }
            break;
        }
    }
    QIcon icon;
    for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QImage ResourceChain::LoadBitmapImage(unsigned id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A bitmap that fails to decode gives a null image; later libraries are not tried.
    for (const ResourceLibrary* library : OrderLocked())
        if (const ZelResImage* picture = library->FindBitmap(id))
            return QImage::fromData(picture->data, static_cast<int>(picture->length), "PNG");
    return QImage();
}

QPixmap ResourceChain::LoadBitmap(unsigned id) const { return QPixmap::fromImage(LoadBitmapImage(id)); }
