// Making the table's panes and telling each of them what the shell and the core report.
#include "app/PaneSet.h"

void PaneSet::Attach(PaneRows rows, const PaneSources& sources) {
    for (const PaneRow& row : rows) {
        panes.push_back(&row.attach(sources, *this));
    }
}

bool PaneSet::Create(HWND owner, const RECT& area) {
    for (Pane* pane : panes) {
        if (!pane->CreateIn(owner, area)) {
            return false;
        }
    }
    return true;
}

void PaneSet::EpochChanged() {
    for (Pane* pane : panes) {
        pane->OnEpoch();
    }
}

void PaneSet::EpochEnded(const EpochRecord& record) {
    for (Pane* pane : panes) {
        pane->OnEpochEnded(record);
    }
}

void PaneSet::SessionStarted(bool replay) {
    for (Pane* pane : panes) {
        pane->OnSessionStarted(replay);
    }
}

void PaneSet::Refresh() {
    for (Pane* pane : panes) {
        pane->Refresh();
    }
}

void PaneSet::Command(int command) {
    for (Pane* pane : panes) {
        if (pane->OnCommand(command)) {
            return;
        }
    }
}

void PaneSet::Deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    for (Pane* pane : panes) {
        if (pane->OnMessage(message, wParam, lParam)) {
            return;
        }
    }
}

void PaneSet::SetDisplay(const DisplaySettings& settings) {
    for (Pane* pane : panes) {
        pane->SetDisplay(settings);
    }
}
