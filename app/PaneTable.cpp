// Every view that follows the decoded state, made in this order and told of each epoch in it. A
// new view is its folder, a row here and a build line; a window of its own that the main window
// owns joins the same way as a child pane.
#include "app/PaneTable.h"

#include "analysis/AnalysisWindow.h"
#include "compare/CompareWindow.h"
#include "skyview/SkyView.h"

namespace {

Pane& HeldSkyView(const PaneSources& sources, PaneSet&) {
    return sources.skyView;
}

const PaneRow kProgramPanes[] = {
    {HeldSkyView},                   // the lower pane of the main window
    {PaneSet::Make<AnalysisWindow>}, // its own window, opened from the menu
    {PaneSet::Make<CompareWindow>},  // likewise
};

} // namespace

PaneRows ProgramPanes() {
    return kProgramPanes;
}
