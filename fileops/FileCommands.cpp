/*
 * Maps each file command from the key table onto CopyCommand, MakeDirectoryCommand or
 * DeleteCommand. The flags passed to CopyCommand choose between copy and move, and whether the
 * entry is renamed in place.
 */
#include "fileops/FileCommands.h"

#include "fileops/CopyCommand.h"
#include "fileops/DeleteCommand.h"
#include "fileops/MakeDirectoryCommand.h"
#include "panels/TPanel.h"

void FileCommands::copy(TPanel& active, TPanel& other) {
    CopyCommand::run(active, other, 0);
}

void FileCommands::copyBeside(TPanel& active, TPanel& other) {
    CopyCommand::run(active, other, CopyCommand::kRenameInPlace);
}

void FileCommands::move(TPanel& active, TPanel& other) {
    CopyCommand::run(active, other, CopyCommand::kMove);
}

void FileCommands::rename(TPanel& active, TPanel& other) {
    CopyCommand::run(active, other, CopyCommand::kMove | CopyCommand::kRenameInPlace);
}

void FileCommands::makeDirectory(TPanel& active, TPanel& other) {
    // Only after a zero result, and only when the other panel shows the same directory, is that
    // panel marked to reread and redraw, so the new directory appears there too.
    if (MakeDirectoryCommand::run(active) == 0 && other.path.sameAs(active.path))
        other.reread = other.redraw = true;
}

void FileCommands::remove(TPanel& active, TPanel& other) {
    DeleteCommand::run(active, other);
}

void FileCommands::removeNamed(TPanel& active, TPanel& other) {
    DeleteCommand::runNamed(active, other);
}
