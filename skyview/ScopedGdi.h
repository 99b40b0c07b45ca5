// Scoped owners for GDI objects and selections, so that no paint path can leak or leave a
// device context holding a deleted object.
#pragma once

#include <windows.h>

// Owns a pen, brush or bitmap and deletes it at the end of the scope.
template <typename Handle> class ScopedGdiObject {
  public:
    explicit ScopedGdiObject(Handle handle) : handle(handle) {}
    ~ScopedGdiObject() {
        if (handle) {
            DeleteObject(handle);
        }
    }
    ScopedGdiObject(const ScopedGdiObject&) = delete;
    ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;

    Handle Get() const { return handle; }

  private:
    Handle handle;
};

// Owns a memory device context made compatible with another one.
class ScopedMemoryDc {
  public:
    explicit ScopedMemoryDc(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
    ~ScopedMemoryDc() {
        if (dc) {
            DeleteDC(dc);
        }
    }
    ScopedMemoryDc(const ScopedMemoryDc&) = delete;
    ScopedMemoryDc& operator=(const ScopedMemoryDc&) = delete;

    HDC Get() const { return dc; }

  private:
    HDC dc;
};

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
