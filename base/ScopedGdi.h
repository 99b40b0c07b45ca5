// Scoped owners for GDI objects and selections, so that no paint path can leak or leave a
// device context holding a deleted object.
#pragma once

#include <windows.h>

// Owns a GDI handle and hands it to Release at the end of the scope.
template <typename Handle, auto Release> class ScopedGdi {
public:
    explicit ScopedGdi(Handle handle) : handle(handle) {}
    ~ScopedGdi() {
        if (handle) {
            Release(handle);
        }
    }
    ScopedGdi(const ScopedGdi&) = delete;
    ScopedGdi& operator=(const ScopedGdi&) = delete;

    Handle Get() const { return handle; }

private:
    Handle handle;
};

// A pen, brush or bitmap.
template <typename Handle> using ScopedGdiObject = ScopedGdi<Handle, DeleteObject>;
// A memory device context, made with CreateCompatibleDC.
using ScopedMemoryDc = ScopedGdi<HDC, DeleteDC>;

// Selects an object into a device context and puts the previous one back at the end of the scope.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
    ~ScopedSelection() {
        if (previous) {
            SelectObject(dc, previous);
        }
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};
