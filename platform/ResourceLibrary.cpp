/*
 * Wraps one resource table, either taken from a shared library opened with dlopen or compiled into
 * the program, and answers lookups by number. Open and FromModule both run Validate before a
 * ResourceLibrary is built, so the Find methods can rely on non-null table pointers, bounded
 * counts and tables sorted by id, and can use binary search. A library opened from a file keeps
 * its dlopen handle and closes it when destroyed; a built-in table has a null handle and nothing
 * to close.
 */
#include "platform/ResourceLibrary.h"

#include <dlfcn.h>

#include <algorithm>

namespace {

// Bounds that no real table comes near; they keep a hostile library from sending lookups astray.
constexpr uint32_t MAX_ENTRIES = 1u << 20;
// Upper bound on an image's width and height, checked in ValidImages.
constexpr uint32_t MAX_PICTURE_SIDE = 4096;

// Always returns false, so a check can be written as "return Refuse(...)"; error may be null, and
// then only the false result reports the refusal.
bool Refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Besides the per-image checks, entries must be sorted by id, and within one id by strictly rising
// width. For example, id 5 with widths 16 then 32 passes, while 32 then 16, or 16 twice, is
// refused. FindIcon depends on this to return one icon's sizes together and smallest first.
bool ValidImages(const ZelResImage* images, uint32_t count, const char* what, std::string* error) {
    if (count > MAX_ENTRIES || (count && !images)) return Refuse(error, std::string("bad ") + what + " table");
    for (uint32_t i = 0; i < count; ++i) {
        const ZelResImage& image = images[i];
        // Each image needs data, a non-zero length and sides from 1 to MAX_PICTURE_SIDE.
        if (!image.data || image.length == 0 || image.width == 0 || image.height == 0 ||
            image.width > MAX_PICTURE_SIDE || image.height > MAX_PICTURE_SIDE)
            return Refuse(error, std::string("bad ") + what + " " + std::to_string(image.id));
        if (i > 0) {
            const ZelResImage& before = images[i - 1];
            if (before.id > image.id || (before.id == image.id && before.width >= image.width))
                return Refuse(error, std::string(what) + " table not sorted");
        }
    }
    return true;
}

}  // namespace

ResourceLibrary::ResourceLibrary(void* handle, const ZelResourceModule* module, std::string path)
    : m_handle(handle), m_module(module), m_path(std::move(path)) {}

ResourceLibrary::~ResourceLibrary() {
    if (m_handle) dlclose(m_handle);
}

std::unique_ptr<ResourceLibrary> ResourceLibrary::Open(const std::string& path, std::string* error) {
    // RTLD_NOW resolves every symbol now, so a broken library fails here rather than at a later
    // lookup. RTLD_LOCAL keeps its symbols from resolving symbols in libraries loaded after it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror's text is preferred because it names the cause; the path message is used only
        // when it gives none.
        const char* why = dlerror();
        Refuse(error, why ? why : "cannot load " + path);
        return nullptr;
    }
    // A library without the entry symbol gets its own message. One whose entry returns null is
    // refused by Validate with "no resource table".
    auto get = reinterpret_cast<ZelResourceModuleGetFn>(dlsym(handle, ZEL_RESOURCE_ENTRY));
    const ZelResourceModule* module = get ? get() : nullptr;
    if (!get) Refuse(error, path + " is not a resource library");
    if (!get || !Validate(module, error)) {
        // The handle is closed on every refusal, so a rejected file stays loaded only for the
        // length of this call.
        dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<ResourceLibrary>(new ResourceLibrary(handle, module, path));
}

std::unique_ptr<ResourceLibrary> ResourceLibrary::FromModule(const ZelResourceModule* module, std::string* error) {
    if (!Validate(module, error)) return nullptr;
    // The null handle marks a built-in table and keeps the destructor from calling dlclose.
    return std::unique_ptr<ResourceLibrary>(new ResourceLibrary(nullptr, module, std::string()));
}

// Checks the header first (magic, version, name, rank no higher than ZEL_RANK_LIBRARY), then each
// table. A non-zero count needs a non-null pointer, and no count may exceed MAX_ENTRIES.
bool ResourceLibrary::Validate(const ZelResourceModule* m, std::string* error) {
    if (!m) return Refuse(error, "no resource table");
    if (m->magic != ZEL_RESOURCE_MAGIC || m->version != ZEL_RESOURCE_VERSION)
        return Refuse(error, "unknown resource table version");
    if (!m->name || m->rank > ZEL_RANK_LIBRARY) return Refuse(error, "bad resource table header");
    if (m->stringCount > MAX_ENTRIES || (m->stringCount && !m->strings)) return Refuse(error, "bad string table");
    for (uint32_t i = 0; i < m->stringCount; ++i) {
        if (!m->strings[i].text) return Refuse(error, "string " + std::to_string(m->strings[i].id) + " has no text");
        // Ids must strictly rise, which also rules out duplicates, so lower_bound in FindString
        // finds the only match.
        if (i > 0 && m->strings[i - 1].id >= m->strings[i].id) return Refuse(error, "string table not sorted");
    }
    if (m->menuCount > MAX_ENTRIES || (m->menuCount && !m->menus)) return Refuse(error, "bad menu table");
    for (uint32_t i = 0; i < m->menuCount; ++i) {
        const ZelResMenu& menu = m->menus[i];
        if (i > 0 && m->menus[i - 1].id >= menu.id) return Refuse(error, "menu table not sorted");
        if (menu.count > MAX_ENTRIES || (menu.count && !menu.entries))
            return Refuse(error, "bad menu " + std::to_string(menu.id));
        // Depth counts the popups still open; each END must close one. For example, POPUP,
        // COMMAND, END, END is refused at the second END because depth is already 0.
        int depth = 0;
        for (uint32_t e = 0; e < menu.count; ++e) {
            const ZelResMenuEntry& entry = menu.entries[e];
            // Kinds above ZEL_MENU_END are refused; commands and popups must also carry text.
            bool ok = entry.kind <= ZEL_MENU_END;
            if (entry.kind == ZEL_MENU_COMMAND || entry.kind == ZEL_MENU_POPUP) ok = ok && entry.text;
            if (entry.kind == ZEL_MENU_POPUP) ++depth;
            if (entry.kind == ZEL_MENU_END) ok = ok && depth-- > 0;
            if (!ok) return Refuse(error, "bad menu " + std::to_string(menu.id));
        }
        // A popup left open at the end of the entries is refused, so FromResource never sees an
        // unbalanced menu.
        if (depth != 0) return Refuse(error, "menu " + std::to_string(menu.id) + " not closed");
    }
    return ValidImages(m->icons, m->iconCount, "icon", error) &&
           ValidImages(m->bitmaps, m->bitmapCount, "bitmap", error);
}

// Binary search on the sorted ids; null when no entry has exactly that id.
const char* ResourceLibrary::FindString(unsigned id) const {
    const ZelResString* begin = m_module->strings;
    const ZelResString* end = begin + m_module->stringCount;
    auto it = std::lower_bound(begin, end, id, [](const ZelResString& s, unsigned key) { return s.id < key; });
    return it != end && it->id == id ? it->text : nullptr;
}

const ZelResMenu* ResourceLibrary::FindMenu(unsigned id) const {
    const ZelResMenu* begin = m_module->menus;
    const ZelResMenu* end = begin + m_module->menuCount;
    auto it = std::lower_bound(begin, end, id, [](const ZelResMenu& m, unsigned key) { return m.id < key; });
    return it != end && it->id == id ? it : nullptr;
}

// Collects every entry with this id. Because of ValidImages' ordering they come out in rising
// width; the vector is empty when the icon is absent.
std::vector<const ZelResImage*> ResourceLibrary::FindIcon(unsigned id) const {
    std::vector<const ZelResImage*> sizes;
    const ZelResImage* begin = m_module->icons;
    const ZelResImage* end = begin + m_module->iconCount;
    auto it = std::lower_bound(begin, end, id, [](const ZelResImage& i, unsigned key) { return i.id < key; });
    for (; it != end && it->id == id; ++it) sizes.push_back(it);
    return sizes;
}

const ZelResImage* ResourceLibrary::FindBitmap(unsigned id) const {
    const ZelResImage* begin = m_module->bitmaps;
    const ZelResImage* end = begin + m_module->bitmapCount;
    auto it = std::lower_bound(begin, end, id, [](const ZelResImage& i, unsigned key) { return i.id < key; });
    return it != end && it->id == id ? it : nullptr;
}
