// The panes of the shell, made from rows of a pane table: the set creates them in the main window
// and passes the core's epoch signal and the shell's display settings on to each of them.
#pragma once

#include "base/Pane.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

class PaneSet;
class SkyView;
struct FixValues;
struct SkyData;

// What a row builds its pane from.
struct PaneSources {
    // Held by the shell rather than made by its row: the port and the receiver commands clear it.
    SkyView& skyView;
    const SkyData& sky;
    // The numbers of the epoch under way, beside the texts of the sky data.
    const FixValues& fixValues;
};

struct PaneRow {
    // The row's pane: one that sources holds, or one made into set with PaneSet::Make.
    Pane& (*attach)(const PaneSources& sources, PaneSet& set);
};

// A table of rows, the program's own or a test's.
class PaneRows {
public:
    PaneRows() = default;
    template <size_t Count> PaneRows(const PaneRow (&rows)[Count]) : first(rows), count(Count) {}

    const PaneRow* begin() const { return first; }
    const PaneRow* end() const { return first + count; }

private:
    const PaneRow* first = nullptr;
    size_t count = 0;
};

class PaneSet {
public:
    // A row's attach for a pane built from the decoded state, with the fix numbers beside it
    // when the pane takes them, or from nothing when the epoch records are all it shows.
    template <typename Kind> static Pane& Make(const PaneSources& sources, PaneSet& set) {
        if constexpr (std::is_default_constructible_v<Kind>) {
            set.made.push_back(std::make_unique<Kind>());
        } else if constexpr (std::is_constructible_v<Kind, const SkyData&, const FixValues&>) {
            set.made.push_back(std::make_unique<Kind>(sources.sky, sources.fixValues));
        } else {
            set.made.push_back(std::make_unique<Kind>(sources.sky));
        }
        return *set.made.back();
    }

    // Adds the rows' panes after those already in the set.
    void Attach(PaneRows rows, const PaneSources& sources);
    // Creates every pane's window in owner, in the rows' order; false at the first that fails.
    bool Create(HWND owner, const RECT& area);

    void EpochChanged();
    void EpochEnded(const EpochRecord& record);
    void SessionStarted(bool replay);
    void Refresh();
    void SetDisplay(const DisplaySettings& settings);
    // Offers command to the panes in order until one takes it.
    void Command(int command);
    // Offers a private message to the panes in order until one takes it.
    void Deliver(UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::vector<std::unique_ptr<Pane>> made;
    std::vector<Pane*> panes; // in the rows' order, made or held
};
