#pragma once

#include "MainWindow.h"
#include "ScriptedDialogs.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>
#include <memory>

// A temp library with two catalogs and a few sections, and the real main window on it.
class WindowTest : public ::testing::Test {
protected:
    TempLibrary lib;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    // Catalog "01,Первый" with sections "01,Раздел А" (two books, settings file) and
    // "02,Раздел Б" (one book, no settings file); catalog "02,Второй" with one section.
    void buildLibrary();
    // Builds the window, shows it and waits for the deferred start.
    void start();
    // Closes the window as a user would; true when it closed.
    bool closeWindow();
    // Selects a catalog / section by folder name and runs its click.
    void selectCatalog(const QString& folderName);
    void selectSection(const QString& folderName);
    BookPanel& book() { return *window->book; }
};
