// The program's pane table.
#pragma once

#include "app/PaneSet.h"

PaneRows ProgramPanes();
