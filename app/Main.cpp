// Entry point: one main window for the life of the process, then the accelerator loop.
#include "app/MainWindow.h"
#include "app/MessageLoop.h"
#include "res/resource.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    MainWindow mainWindow;
    if (!mainWindow.Create(instance, showCommand)) {
        return 0;
    }
    return RunMessageLoop(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS)));
}
