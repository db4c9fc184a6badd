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
    // One favourite: "Псалмы" by "Давид", the book of section "02,Раздел Б".
    void writeFavourite();
    // Builds the window, shows it and waits for the deferred start.
    void start();
    // Closes the window as a user would; true when it closed.
    bool closeWindow();
    // Selects a catalog / section by folder name and runs its click.
    void selectCatalog(const QString& folderName);
    void selectSection(const QString& folderName);
    BookPanel& book() { return *window->book; }
    // Writes a file into the folder and makes the folder undeletable: the immutable flag on
    // the file stops root, a read-only folder stops everyone else. False when neither works
    // here (the test then skips).
    bool lockFolder(const QString& folderRel, const QString& fileName, const QByteArray& bytes);
    void unlockFolder(const QString& folderRel, const QString& fileName);
};
